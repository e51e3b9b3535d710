#include "RelativePath.h"

#include <vector>

#include "AsciiCase.h"

namespace {

struct TSegment {
    std::string_view Text;
    std::size_t At;  // its byte offset in the path
};

// A path split into the root it starts from and its segments.
struct TSplitPath {
    std::string Root;  // "/" or "" on POSIX; "C:\", "C:", "\", "\\server\share\" on Windows
    std::vector<TSegment> Segments;
    bool Verbatim = false;  // Windows' \\?\ form
};

bool Delimits(char C, TPathRules Rules) {
    return C == '/' || (Rules == TPathRules::Windows && C == '\\');
}

bool SameName(std::string_view A, std::string_view B, TPathRules Rules) {
    return Rules == TPathRules::Posix ? A == B : EqualsIgnoringAsciiCase(A, B);
}

// The length of Path's root under Rules, with the root written in one form (delimiters as
// the rules write them) into Root.
std::size_t RootLength(std::string_view Path, TPathRules Rules, std::string& Root) {
    const char Delim = Rules == TPathRules::Windows ? '\\' : '/';
    std::size_t Length = 0;
    if (Rules == TPathRules::Windows && Path.size() >= 2 && Path[1] == ':') {
        Length = 2;
    } else if (Rules == TPathRules::Windows && Path.size() >= 2 && Delimits(Path[0], Rules) &&
               Delimits(Path[1], Rules)) {
        // \\server\share: two segments make the root.
        Length = 2;
        for (int Part = 0; Part < 2; ++Part) {
            while (Length < Path.size() && !Delimits(Path[Length], Rules)) ++Length;
            if (Part == 0 && Length < Path.size()) ++Length;
        }
    }
    for (std::size_t I = 0; I < Length; ++I)
        Root += Delimits(Path[I], Rules) ? Delim : AsciiLower(Path[I]);
    if (Length < Path.size() && Delimits(Path[Length], Rules)) {
        Root += Delim;
        ++Length;
    }
    return Length;
}

TSplitPath Split(std::string_view Path, TPathRules Rules) {
    TSplitPath Split;
    if (Rules == TPathRules::Windows && Path.size() >= 4 && Delimits(Path[0], Rules) &&
        Delimits(Path[1], Rules) && Path[2] == '?' && Delimits(Path[3], Rules)) {
        Split.Verbatim = true;
        return Split;
    }
    std::size_t Begin = RootLength(Path, Rules, Split.Root);
    while (Begin <= Path.size()) {
        std::size_t End = Begin;
        while (End < Path.size() && !Delimits(Path[End], Rules)) ++End;
        const std::string_view Segment = Path.substr(Begin, End - Begin);
        if (Segment == "..") {
            if (!Split.Segments.empty() && Split.Segments.back().Text != "..")
                Split.Segments.pop_back();
            else if (Split.Root.empty())
                Split.Segments.push_back({Segment, Begin});
        } else if (!Segment.empty() && Segment != ".") {
            Split.Segments.push_back({Segment, Begin});
        }
        Begin = End + 1;
    }
    return Split;
}

}  // namespace

TRelativePath RelativePathFrom(std::string_view Path, std::string_view Dir, TPathRules Rules,
                               std::size_t OwnFrom) {
    const TSplitPath To = Split(Path, Rules);
    const TSplitPath From = Split(Dir, Rules);
    if (To.Verbatim || From.Verbatim || To.Root != From.Root)
        return {std::string(Path), OwnFrom < Path.size() ? OwnFrom : Path.size(), false};
    std::size_t Common = 0;
    while (Common < To.Segments.size() && Common < From.Segments.size() &&
           SameName(To.Segments[Common].Text, From.Segments[Common].Text, Rules))
        ++Common;
    // A ".." that Dir climbs out of its own start by cannot be walked back.
    for (std::size_t I = Common; I < From.Segments.size(); ++I)
        if (From.Segments[I].Text == "..")
            return {std::string(Path), OwnFrom < Path.size() ? OwnFrom : Path.size(), false};
    const char Delim = Rules == TPathRules::Windows ? '\\' : '/';
    TRelativePath Relative;
    Relative.Relative = true;
    for (std::size_t I = Common; I < From.Segments.size(); ++I) {
        if (!Relative.Text.empty()) Relative.Text += Delim;
        Relative.Text += "..";
    }
    Relative.OwnFrom = std::string::npos;
    for (std::size_t I = Common; I < To.Segments.size(); ++I) {
        if (!Relative.Text.empty()) Relative.Text += Delim;
        if (Relative.OwnFrom == std::string::npos && To.Segments[I].At >= OwnFrom)
            Relative.OwnFrom = Relative.Text.size();
        Relative.Text += To.Segments[I].Text;
    }
    if (Relative.Text.empty()) Relative.Text.push_back('.');
    if (Relative.OwnFrom == std::string::npos) Relative.OwnFrom = Relative.Text.size();
    return Relative;
}
