/*
 * Makes keys under which different spellings of one folder compare equal. FolderKey trims the
 * entry, expands its macros, sets the root apart and resolves "." and ".." in the text alone, then
 * passes the joined path to NameKey. Under Windows rules NameKey folds the text to upper case, one
 * character at a time, by decoding, mapping and encoding it again; under POSIX rules it returns
 * the bytes as they are.
 */
#include "FolderKey.h"

#include <cstdint>
#include <vector>

#include "Blanks.h"
#include "Utf8Text.h"

namespace {

// Covers the ranges listed here; a code point outside them comes back unchanged, so letters of
// other scripts keep their case in the key.
std::uint32_t UpperCodePoint(std::uint32_t C) {
    // First must be an upper-case letter of a run that alternates upper and lower case, so an odd
    // distance from it means lower case: 0x101 is 1 past 0x100 and maps to 0x100.
    const auto Odd = [&](std::uint32_t First, std::uint32_t Last) {
        return C >= First && C <= Last && (C - First) % 2 == 1;
    };
    if (C >= 'a' && C <= 'z') return C - 32;
    // 0xF7 is the division sign, which has no case although it sits among the letters.
    if (C >= 0xE0 && C <= 0xFE && C != 0xF7) return C - 32;
    if (C == 0xFF) return 0x178;
    // Latin Extended-A: pairs, upper case first.
    if (Odd(0x100, 0x137) || Odd(0x14A, 0x177)) return C - 1;
    // These runs start at an odd code point, so here the even ones are lower case: 0x13A maps to
    // 0x139.
    if (Odd(0x139, 0x148) || Odd(0x179, 0x17E)) return C - 1;
    // Greek.
    if ((C >= 0x3B1 && C <= 0x3C1) || (C >= 0x3C3 && C <= 0x3CB)) return C - 32;
    // Both small sigmas must give the same capital: 0x3C3 reaches 0x3A3 through the subtraction
    // above.
    if (C == 0x3C2) return 0x3A3;  // final sigma
    if (C == 0x3AC) return 0x386;
    if (C >= 0x3AD && C <= 0x3AF) return C - 37;
    if (C == 0x3CC) return 0x38C;
    if (C == 0x3CD || C == 0x3CE) return C - 63;
    // Cyrillic.
    if (C >= 0x430 && C <= 0x44F) return C - 32;
    if (C >= 0x450 && C <= 0x45F) return C - 80;
    if (Odd(0x460, 0x481) || Odd(0x48A, 0x4BF) || Odd(0x4D0, 0x52F)) return C - 1;
    if (Odd(0x4C1, 0x4CE)) return C - 1;
    if (C == 0x4CF) return 0x4C0;
    // Full-width Latin.
    if (C >= 0xFF41 && C <= 0xFF5A) return C - 32;
    return C;
}

// Length must be 2, 3 or 4 and the sequence must lie wholly inside Text; the default branch reads
// four bytes.
std::uint32_t Decoded(std::string_view Text, std::size_t At, std::size_t Length) {
    const auto Byte = [&](std::size_t I) { return static_cast<unsigned char>(Text[At + I]); };
    switch (Length) {
        case 2:
            return (Byte(0) & 0x1Fu) << 6 | (Byte(1) & 0x3Fu);
        case 3:
            return (Byte(0) & 0x0Fu) << 12 | (Byte(1) & 0x3Fu) << 6 | (Byte(2) & 0x3Fu);
        default:
            return (Byte(0) & 0x07u) << 18 | (Byte(1) & 0x3Fu) << 12 | (Byte(2) & 0x3Fu) << 6 |
                   (Byte(3) & 0x3Fu);
    }
}

// Has no one-byte form, so C must be 0x80 or more. NameKey handles ASCII itself, and
// UpperCodePoint maps nothing from above that bound to below it.
void AppendUtf8(std::string& Text, std::uint32_t C) {
    const auto Byte = [&](std::uint32_t Value) { Text.push_back(static_cast<char>(Value)); };
    if (C < 0x800) {
        Byte(0xC0 | (C >> 6));
    } else if (C < 0x10000) {
        Byte(0xE0 | (C >> 12));
        Byte(0x80 | ((C >> 6) & 0x3F));
    } else {
        Byte(0xF0 | (C >> 18));
        Byte(0x80 | ((C >> 12) & 0x3F));
        Byte(0x80 | ((C >> 6) & 0x3F));
    }
    Byte(0x80 | (C & 0x3F));
}

bool IsDriveLetter(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}

}  // namespace

std::string NameKey(std::string_view Name, TPathRules Rules) {
    if (Rules == TPathRules::Posix) return std::string(Name);
    std::string Key;
    Key.reserve(Name.size());
    for (std::size_t At = 0; At < Name.size();) {
        const auto Byte = static_cast<unsigned char>(Name[At]);
        if (Byte < 0x80) {
            Key.push_back(Byte >= 'a' && Byte <= 'z' ? static_cast<char>(Byte - 32) : Name[At]);
            ++At;
            continue;
        }
        const std::size_t Length = Utf8SequenceLength(Name, At);
        // A byte outside a valid sequence is copied as it is, so names that differ only in such
        // bytes keep different keys.
        if (Length == 0) {
            Key.push_back(Name[At]);
            ++At;
            continue;
        }
        // The bytes C3 A9 decode to 0xE9, map to 0xC9 and are written as C3 89.
        AppendUtf8(Key, UpperCodePoint(Decoded(Name, At, Length)));
        At += Length;
    }
    return Key;
}

std::string FolderKey(std::string_view Entry, const TMacroValues& Values, TPathRules Rules) {
    TUnresolvedMacros Unresolved;
    std::string Path = ExpandMacros(TrimmedBlanks(Entry), Values, Unresolved);
    const bool Windows = Rules == TPathRules::Windows;
    const char Delimiter = Windows ? '\\' : '/';
    if (Windows)
        for (char& C : Path)
            if (C == '/') C = '\\';

    // The part no ".." takes away: a share's server and name, a drive, the root. It
    // stands at the path's start as it is.
    std::size_t RootLength = 0;
    std::size_t Fixed = 0;  // segments that belong to the root (a share's two)
    if (Windows && Path.starts_with("\\\\")) {
        RootLength = 2;
        Fixed = 2;
    } else if (Windows && Path.size() >= 2 && IsDriveLetter(Path[0]) && Path[1] == ':') {
        // "C:x" has the root "C:" without a delimiter and counts as relative, so it never shares a
        // key with "C:\x".
        RootLength = Path.size() > 2 && Path[2] == Delimiter ? 3 : 2;
    } else if (!Path.empty() && Path.front() == Delimiter) {
        RootLength = 1;
    }
    // Root, Rest and the segments are views into Path, which must stay unchanged until Key is
    // built.
    const std::string_view Root = std::string_view(Path).substr(0, RootLength);
    const std::string_view Rest = std::string_view(Path).substr(RootLength);
    const bool Absolute = !Root.empty() && Root.back() == Delimiter;

    std::vector<std::string_view> Segments;
    std::size_t From = 0;
    while (From <= Rest.size()) {
        std::size_t End = Rest.find(Delimiter, From);
        if (End == std::string_view::npos) End = Rest.size();
        const std::string_view Segment = Rest.substr(From, End - From);
        From = End + 1;
        // Dropping empty segments removes doubled and final delimiters: "C:\a\\b\" ends as
        // "C:\A\B".
        if (Segment.empty() || Segment == ".") continue;
        // A share's server and name cannot be popped: "\\srv\share\.." stays "\\srv\share" before
        // folding.
        if (Segment == ".." && Segments.size() >= Fixed) {
            if (Segments.size() > Fixed && Segments.back() != "..") {
                Segments.pop_back();
                continue;
            }
            if (Absolute) continue;  // nothing above the root
        }
        // A relative path keeps the ".." it cannot resolve: "a\..\..\b" becomes "..\b".
        Segments.push_back(Segment);
    }

    std::string Key(Root);
    for (std::size_t I = 0; I < Segments.size(); ++I) {
        if (I != 0) Key += Delimiter;
        Key.append(Segments[I]);
    }
    // An empty entry, "." and "a/.." all end with nothing left and share the key ".".
    return Key.empty() ? std::string(".") : NameKey(Key, Rules);
}
