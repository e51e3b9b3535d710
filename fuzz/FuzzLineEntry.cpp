// The entry rule and the shown path.
// - ShownPath holds no control character and is UTF-8, and reading its escapes back (as
//   the list documents them, written out here) gives the path's bytes again; a path with
//   nothing odd is shown as it is.
// - Every entry EntryFault lets into the line comes back from the IDE's reading of the
//   line (split at ';', trimmed) as exactly itself, holds no variable, and with Windows'
//   rules is left as it is by Windows' reading of a plain path.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "IdeReading.h"
#include "LineEntry.h"
#include "LinePrefix.h"
#include "ReferenceUtf8.h"
#include "TypedFolder.h"

namespace {

bool IsUpperHex(char C) {
    return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'F');
}

int HexValue(char C) {
    return C <= '9' ? C - '0' : C - 'A' + 10;
}

bool HoldsEscapeForm(std::string_view Text) {
    for (std::size_t At = 0; At + 3 < Text.size(); ++At)
        if (Text[At] == '\\' && Text[At + 1] == 'x' && IsUpperHex(Text[At + 2]) &&
            IsUpperHex(Text[At + 3]))
            return true;
    return false;
}

// The list's form read back: a text with no \xHH anywhere is the path itself; otherwise
// every "\\" stands for one backslash and every \xHH for the byte HH. Nothing when the
// text is not of that form.
std::optional<std::string> Unescaped(std::string_view Shown) {
    if (!HoldsEscapeForm(Shown)) return std::string(Shown);
    std::string Path;
    for (std::size_t At = 0; At < Shown.size();) {
        if (Shown[At] != '\\') {
            Path += Shown[At++];
        } else if (At + 1 < Shown.size() && Shown[At + 1] == '\\') {
            Path += '\\';
            At += 2;
        } else if (At + 3 < Shown.size() && Shown[At + 1] == 'x' && IsUpperHex(Shown[At + 2]) &&
                   IsUpperHex(Shown[At + 3])) {
            Path += static_cast<char>(HexValue(Shown[At + 2]) * 16 + HexValue(Shown[At + 3]));
            At += 4;
        } else {
            return std::nullopt;
        }
    }
    return Path;
}

void CheckShown(const std::string& Path) {
    const std::string Shown = ShownPath(Path);
    const std::string Details = "path " + Quoted(Path) + "\n shown " + Quoted(Shown);
    FUZZ_CHECK(!Reference::HoldsControl(Shown), Details);
    FUZZ_CHECK(Reference::IsUtf8(Shown), Details);
    const std::optional<std::string> Back = Unescaped(Shown);
    FUZZ_CHECK(Back && *Back == Path,
               Details + "\n read back " + (Back ? Quoted(*Back) : "(not of the form)"));
    const bool Plain = Reference::IsUtf8(Path) && !Reference::HoldsControl(Path) &&
                       !HoldsEscapeForm(Path) &&
                       (Path.empty() || (Path.front() != ' ' && Path.back() != ' '));
    if (Plain) FUZZ_CHECK(Shown == Path, Details + "\n nothing to escape");
}

// No "." step, and ".." only at the start of a relative path: what a listed path can be.
bool HoldsNoInnerStep(std::string_view Path) {
    bool Leading = true;
    std::size_t Begin = 0;
    for (std::size_t At = 0; At <= Path.size(); ++At) {
        if (At < Path.size() && Path[At] != '\\' && Path[At] != '/') continue;
        const std::string_view Segment = Path.substr(Begin, At - Begin);
        if (Segment == "." || (Segment == ".." && !Leading)) return false;
        if (Segment != "..") Leading = false;
        Begin = At + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    FuzzedDataProvider Input(Data, Size);
    const TPathRules Rules = Input.ConsumeBool() ? TPathRules::Windows : TPathRules::Posix;
    std::vector<std::string> Entries;
    std::string Line;
    while (Input.remaining_bytes() > 0 && Entries.size() < 4) {
        const std::string Path = Input.ConsumeRandomLengthString(512);
        CheckShown(Path);
        // A prefix of the user's own takes the place of a typed folder the first bytes
        // name; then only the rest is held to the rule.
        const std::size_t Below =
            Input.ConsumeBool() ? Input.ConsumeIntegralInRange<std::size_t>(0, Path.size()) : 0;
        if (EntryFault(Path, Below, Rules) != TEntryFault::None) continue;
        const std::string_view Rest = std::string_view(Path).substr(Below);
        const std::string Entry = Below == 0 ? Path : PrefixedEntry("$(P)", Rest);
        FUZZ_CHECK(Rest.find("$(") == std::string_view::npos,
                   "path " + Quoted(Path) + " holds a variable");
        if (Rules == TPathRules::Windows && Below == 0 && HoldsNoInnerStep(Path))
            FUZZ_CHECK(
                WindowsTrimmedPath(Path) == Path,
                "path " + Quoted(Path) + "\n Windows reads " + Quoted(WindowsTrimmedPath(Path)));
        Entries.push_back(Entry);
        Line += Entry + ";";
    }
    const std::vector<std::string> Read = IdeEntries(Line);
    std::string Details = "line " + Quoted(Line) + "\n read as";
    for (const std::string& Entry : Read) Details += " " + Quoted(Entry);
    FUZZ_CHECK(Read == Entries, Details);
    return 0;
}
