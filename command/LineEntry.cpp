#include "LineEntry.h"

#include <array>

#include "Blanks.h"
#include "PathDelimiters.h"
#include "TypedFolder.h"
#include "Utf8Text.h"

namespace {

bool IsHexDigit(char C) {
    return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'F');
}

// The length of the control character (C0, DEL, or C1 as its two UTF-8 bytes) at Text[At],
// or 0 when none starts there.
std::size_t ControlLength(std::string_view Text, std::size_t At) {
    const auto Byte = static_cast<unsigned char>(Text[At]);
    if (Byte < 0x20 || Byte == 0x7F) return 1;
    if (Byte == 0xC2 && At + 1 < Text.size()) {
        const auto Next = static_cast<unsigned char>(Text[At + 1]);
        if (Next >= 0x80 && Next <= 0x9F) return 2;
    }
    return 0;
}

char AsciiUpper(char C) {
    return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C;
}

bool EqualsIgnoringCase(std::string_view Text, std::string_view Upper) {
    if (Text.size() != Upper.size()) return false;
    for (std::size_t I = 0; I < Text.size(); ++I)
        if (AsciiUpper(Text[I]) != Upper[I]) return false;
    return true;
}

// True when Segment names a DOS device: CON, PRN, AUX, NUL, COM0-9 or LPT0-9 (the digits
// also as the superscripts ¹ ² ³), in any case, also before an extension or blanks.
bool NamesDevice(std::string_view Segment) {
    std::string_view Base = Segment.substr(0, Segment.find('.'));
    while (!Base.empty() && Base.back() == ' ') Base.remove_suffix(1);
    static constexpr std::array<std::string_view, 4> KPlain = {"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view Name : KPlain)
        if (EqualsIgnoringCase(Base, Name)) return true;
    if (Base.size() < 4) return false;
    const std::string_view Stem = Base.substr(0, 3);
    if (!EqualsIgnoringCase(Stem, "COM") && !EqualsIgnoringCase(Stem, "LPT")) return false;
    const std::string_view Digit = Base.substr(3);
    if (Digit.size() == 1) return Digit[0] >= '0' && Digit[0] <= '9';
    return Digit == "\xC2\xB9" || Digit == "\xC2\xB2" || Digit == "\xC2\xB3";
}

// The faults Windows' normalisation of a plain path would cause in Part, the part of the
// path that reaches the line.
TEntryFault WindowsFault(std::string_view Part) {
    std::size_t Begin = 0;
    for (;;) {
        const std::size_t End = WindowsSegmentEnd(Part, Begin);
        const std::string_view Segment = Part.substr(Begin, End - Begin);
        const bool Last = End == Part.size();
        if (NamesDevice(Segment)) return TEntryFault::DeviceName;
        if (!IsRelativeStep(Segment)) {
            if (Last && !Segment.empty() && (Segment.back() == '.' || Segment.back() == ' '))
                return TEntryFault::DotOrBlankAtPathEnd;
            if (!Last && EndsInSingleDot(Segment)) return TEntryFault::DotAtSegmentEnd;
        }
        if (Last) return TEntryFault::None;
        Begin = End + 1;
    }
}

// Where a text stands in an entry, which decides what of it the reader changes.
enum class TTextPlace {
    Entry,        // a whole entry: the reader trims both its ends and expands "$("
    BelowPrefix,  // the part of an entry after a prefix: the prefix stands before its start
    Prefix,       // the start of every entry: its "$(" is meant for the reader to expand
};

// The faults the reader's split, trim and variables cause in Text, in the one order both
// an entry and a prefix are checked in.
TEntryFault ReaderFault(std::string_view Text, TTextPlace Place) {
    if (!IsUtf8(Text)) return TEntryFault::NotUtf8;
    if (HoldsControlCharacter(Text)) return TEntryFault::ControlCharacter;
    if (Text.find(';') != std::string_view::npos) return TEntryFault::Semicolon;
    if (Place != TTextPlace::Prefix && Text.find("$(") != std::string_view::npos)
        return TEntryFault::Variable;
    if (!Text.empty() &&
        ((Place != TTextPlace::BelowPrefix && IsBlank(Text.front())) || IsBlank(Text.back())))
        return TEntryFault::BlankAtEnd;
    return TEntryFault::None;
}

}  // namespace

TPathRules NativePathRules() {
#ifdef _WIN32
    return TPathRules::Windows;
#else
    return TPathRules::Posix;
#endif
}

bool HoldsControlCharacter(std::string_view Text) {
    for (std::size_t At = 0; At < Text.size(); ++At)
        if (ControlLength(Text, At) != 0) return true;
    return false;
}

TEntryFault EntryFault(std::string_view Path, std::size_t Below, TPathRules Rules) {
    const std::string_view Part = Path.substr(Below < Path.size() ? Below : Path.size());
    const TEntryFault Fault =
        ReaderFault(Part, Below == 0 ? TTextPlace::Entry : TTextPlace::BelowPrefix);
    if (Fault != TEntryFault::None) return Fault;
    const bool AsItIs = Below == 0 && Path.substr(0, 4) == "\\\\?\\";
    if (Rules == TPathRules::Windows && !AsItIs) return WindowsFault(Part);
    return TEntryFault::None;
}

TEntryFault PrefixFault(std::string_view Prefix) {
    return ReaderFault(Prefix, TTextPlace::Prefix);
}

std::string ShownPath(std::string_view Path) {
    static constexpr char KHex[] = "0123456789ABCDEF";
    const auto Escaped = [&Path](std::size_t At, std::size_t Length) {
        return Utf8SequenceLength(Path, At) == 0 || ControlLength(Path, At) != 0 ||
               (Path[At] == ' ' && (At == 0 || At + Length == Path.size()));
    };
    // First: does anything need escaping, or look like an escape?
    bool DoubleBackslashes = false;
    for (std::size_t At = 0; At < Path.size() && !DoubleBackslashes;) {
        const std::size_t Length = Utf8SequenceLength(Path, At);
        if (Length == 0 || Escaped(At, Length) ||
            (Path[At] == '\\' && At + 3 < Path.size() && Path[At + 1] == 'x' &&
             IsHexDigit(Path[At + 2]) && IsHexDigit(Path[At + 3])))
            DoubleBackslashes = true;
        At += Length == 0 ? 1 : Length;
    }
    if (!DoubleBackslashes) return std::string(Path);
    std::string Shown;
    Shown.reserve(Path.size() + 16);
    for (std::size_t At = 0; At < Path.size();) {
        const std::size_t Length = Utf8SequenceLength(Path, At);
        const std::size_t Bytes =
            Length == 0 ? 1 : (ControlLength(Path, At) != 0 ? ControlLength(Path, At) : Length);
        if (Escaped(At, Length == 0 ? 1 : Length)) {
            for (std::size_t I = At; I < At + Bytes; ++I) {
                const auto Byte = static_cast<unsigned char>(Path[I]);
                Shown += "\\x";
                Shown += KHex[Byte >> 4];
                Shown += KHex[Byte & 0x0F];
            }
        } else {
            if (Path[At] == '\\') Shown += '\\';
            Shown.append(Path, At, Bytes);
        }
        At += Bytes;
    }
    return Shown;
}
