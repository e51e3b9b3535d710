// The typed folder read as Windows reads it (WindowsTrimmedPath): reading it again changes
// nothing, it never grows, it keeps the root it was typed with and never climbs above it,
// and what is left holds no step ("." or "..") but the ".." a relative path starts with.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "TypedFolder.h"

namespace {

bool IsDelimiter(char C) {
    return C == '\\' || C == '/';
}

bool IsLetter(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}

// The part of a path no ".." leaves, read from Microsoft's description of the forms: a
// UNC path's \\server\share\, a device path's \\.\, a drive's "C:\" or "C:", or a lone
// delimiter. Absolute when the path starts at a root of its own.
struct TRoot {
    std::string Text;
    bool Absolute = false;
};

TRoot RootOf(std::string_view Path) {
    if (Path.size() >= 2 && IsDelimiter(Path[0]) && IsDelimiter(Path[1])) {
        if (Path.size() >= 4 && Path[2] == '.' && IsDelimiter(Path[3]))
            return {std::string(Path.substr(0, 4)), true};
        std::size_t End = 2;
        for (int Segments = 0; Segments < 2 && End < Path.size(); ++Segments) {
            while (End < Path.size() && !IsDelimiter(Path[End])) ++End;
            if (End < Path.size()) ++End;  // the delimiter after server, and after share
        }
        return {std::string(Path.substr(0, End)), true};
    }
    if (Path.size() >= 2 && IsLetter(Path[0]) && Path[1] == ':') {
        if (Path.size() >= 3 && IsDelimiter(Path[2])) return {std::string(Path.substr(0, 3)), true};
        return {std::string(Path.substr(0, 2)), false};
    }
    if (!Path.empty() && IsDelimiter(Path[0])) return {std::string(Path.substr(0, 1)), true};
    return {"", false};
}

std::vector<std::string_view> Segments(std::string_view Path) {
    std::vector<std::string_view> Out;
    std::size_t Begin = 0;
    for (std::size_t At = 0; At <= Path.size(); ++At)
        if (At == Path.size() || IsDelimiter(Path[At])) {
            Out.push_back(Path.substr(Begin, At - Begin));
            Begin = At + 1;
        }
    return Out;
}

void Check(const std::string& Path) {
    const std::string Once = WindowsTrimmedPath(Path);
    const std::string Twice = WindowsTrimmedPath(Once);
    const std::string Details =
        "typed " + Quoted(Path) + "\n once  " + Quoted(Once) + "\n twice " + Quoted(Twice);
    FUZZ_CHECK(Twice == Once, Details);
    // "." for a relative path whose steps cancel out is the one result that may be as
    // long as an input (".", or a lone blank or dot after a step).
    FUZZ_CHECK(Once.size() <= Path.size() || Once == ".", Details);
    if (Path.substr(0, 4) == "\\\\?\\") {
        FUZZ_CHECK(Once == Path, Details);
        return;
    }
    const TRoot Root = RootOf(Path);
    FUZZ_CHECK(Once.substr(0, Root.Text.size()) == Root.Text, Details);
    if (Once == ".") return;
    const std::vector<std::string_view> Rest =
        Segments(std::string_view(Once).substr(Root.Text.size()));
    bool Leading = !Root.Absolute;  // a relative path keeps the ".." it starts with
    for (std::size_t I = 0; I < Rest.size(); ++I) {
        const std::string_view Segment = Rest[I];
        if (Leading && Segment == "..") continue;
        Leading = false;
        FUZZ_CHECK(Segment != "." && Segment != "..", Details + "\n a step is left");
        if (I + 1 < Rest.size())
            FUZZ_CHECK(!EndsInSingleDot(Segment), Details + "\n a segment keeps its single dot");
    }
    const char Last = Once.empty() ? '\\' : Once.back();
    if (!IsDelimiter(Last) && Once.size() > Root.Text.size() && Rest.back() != "..")
        FUZZ_CHECK(Last != '.' && Last != ' ', Details + "\n ends in a dot or blank");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    Check(std::string(reinterpret_cast<const char*>(Data), Size));
    return 0;
}
