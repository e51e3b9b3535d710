#include "TypedFolder.h"

#include <vector>

#include "PathDelimiters.h"

namespace {

bool IsLetter(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}

bool IsDriveAt(std::string_view Path, std::size_t At) {
    return Path.size() >= At + 2 && IsLetter(Path[At]) && Path[At + 1] == ':';
}

// Where the part a ".." cannot climb out of ends, and whether the path starts at a root
// (a relative path keeps the ".." that leave it).
struct TRoot {
    std::size_t Length = 0;
    bool Absolute = false;
};

TRoot RootOf(std::string_view Path) {
    if (Path.size() >= 2 && IsWindowsDelimiter(Path[0]) && IsWindowsDelimiter(Path[1])) {
        // \\.\device\ (the device namespace: its prefix is the root), or \\server\share\.
        if (Path.size() >= 4 && Path[2] == '.' && IsWindowsDelimiter(Path[3])) return {4, true};
        const std::size_t Server = WindowsSegmentEnd(Path, 2);
        if (Server == Path.size()) return {Path.size(), true};
        const std::size_t Share = WindowsSegmentEnd(Path, Server + 1);
        return {Share == Path.size() ? Share : Share + 1, true};
    }
    if (IsDriveAt(Path, 0)) {
        if (Path.size() > 2 && IsWindowsDelimiter(Path[2])) return {3, true};
        return {2, false};  // "C:x": below the drive's current folder
    }
    if (!Path.empty() && IsWindowsDelimiter(Path[0])) return {1, true};
    return {0, false};
}

// A segment together with the delimiter that followed it (none for the last).
struct TSegment {
    std::string_view Name;
    std::string_view Delimiter;
};

}  // namespace

std::string WindowsTrimmedPath(std::string_view Path) {
    if (Path.substr(0, 4) == "\\\\?\\") return std::string(Path);
    const TRoot Root = RootOf(Path);
    std::vector<TSegment> Kept;
    bool EndsInStep = false;  // the last segment is "." or ".."
    for (std::size_t At = Root.Length; At < Path.size();) {
        const std::size_t End = WindowsSegmentEnd(Path, At);
        const TSegment Segment{Path.substr(At, End - At),
                               Path.substr(End, End < Path.size() ? 1 : 0)};
        At = End + Segment.Delimiter.size();
        EndsInStep = IsRelativeStep(Segment.Name) && Segment.Delimiter.empty();
        if (Segment.Name == ".") continue;
        if (Segment.Name == "..") {
            if (!Kept.empty() && Kept.back().Name != "..") {
                Kept.pop_back();
                continue;
            }
            if (Root.Absolute) continue;  // the root's parent is the root
        }
        Kept.push_back(Segment);
    }
    // A "." or ".." that ends the path takes the delimiter before it along: "C:\a\." reads
    // as "C:\a", so the dots and blanks that end "a" go as well.
    if (EndsInStep && !Kept.empty() && Kept.back().Name != "..") Kept.back().Delimiter = {};
    // Nothing but steps that cancel: the folder the relative path starts from.
    if (Kept.empty() && Root.Length == 0 && !Path.empty()) return ".";

    std::string Trimmed(Path.substr(0, Root.Length));
    for (const TSegment& Segment : Kept) {
        std::string_view Name = Segment.Name;
        if (EndsInSingleDot(Name)) Name.remove_suffix(1);
        Trimmed.append(Name).append(Segment.Delimiter);
    }
    const bool EndsInDelimiter = !Trimmed.empty() && IsWindowsDelimiter(Trimmed.back());
    const bool EndsInParent = !Kept.empty() && Kept.back().Name == ".." && EndsInStep;
    if (!EndsInDelimiter && !EndsInParent) {
        while (Trimmed.size() > Root.Length && (Trimmed.back() == '.' || Trimmed.back() == ' '))
            Trimmed.pop_back();
    }
    return Trimmed;
}

bool EndsInSingleDot(std::string_view Segment) {
    return Segment.size() >= 2 && Segment.back() == '.' && Segment[Segment.size() - 2] != '.';
}

bool IsRelativeStep(std::string_view Segment) {
    return Segment == "." || Segment == "..";
}

std::string WithoutWrappingQuotes(std::string_view Text) {
    if (Text.size() >= 2 && Text.front() == '"' && Text.back() == '"')
        Text = Text.substr(1, Text.size() - 2);
    return std::string(Text);
}

std::string TypedFolder(std::string_view Text) {
#ifdef _WIN32
    return WindowsTrimmedPath(WithoutWrappingQuotes(Text));
#else
    return std::string(Text);
#endif
}

std::string FolderPathWithDelimiter(const std::string& Path) {
#ifdef _WIN32
    std::string Folder = Path.empty() ? Path : WindowsTrimmedPath(Path);
    const bool HasDelimiter = !Folder.empty() && IsWindowsDelimiter(Folder.back());
    const bool BareDrive = Folder.size() == 2 && IsDriveAt(Folder, 0);
    if (!HasDelimiter && !BareDrive) Folder += PathDelim;
#else
    std::string Folder = Path;
    if (Folder.empty() || Folder.back() != PathDelim) Folder += PathDelim;
#endif
    return Folder;
}

std::string_view TypedFolderAsListed(std::string_view Root) {
    if (Root.size() < 2 || Root[Root.size() - 2] == ':') return Root;
    return Root.substr(0, Root.size() - 1);
}
