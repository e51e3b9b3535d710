#include "FormEntries.h"

#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "Blanks.h"
#include "FileSearch.h"
#include "LineLength.h"
#include "LinePrefix.h"
#include "PlatformFolding.h"
#include "RelativePath.h"

namespace {

// An entry as the line writes it, and where the folder's own part of it starts (what
// folding may change).
struct TEntryForm {
    std::string Line;
    std::size_t OwnFrom = 0;
    bool Relative = false;
};

TEntryForm EntryForm(const TFormFolder& Folder, const TEntryOptions& Options) {
    const std::string_view Path = Folder.Path;
    const std::size_t Below = Folder.Below < Path.size() ? Folder.Below : Path.size();
    if (Options.RelativeTo) {
        TRelativePath Relative = RelativePathFrom(Path, *Options.RelativeTo, Options.Rules, Below);
        if (Relative.Relative) return {std::move(Relative.Text), Relative.OwnFrom, true};
    }
    if (!Options.Prefix.empty()) {
        const std::string_view Rest = Path.substr(Below);
        std::string Line = PrefixedEntry(Options.Prefix, Rest);
        const std::size_t OwnFrom = Line.size() - Rest.size();
        return {std::move(Line), OwnFrom, false};
    }
    const std::string_view Line = TrimmedBlanks(Path);
    const std::size_t Lead = static_cast<std::size_t>(Line.data() - Path.data());
    return {std::string(Line), Below > Lead ? Below - Lead : 0, false};
}

// The folder path a prefix stands for in Folder's entry: the typed folder with its
// delimiter.
std::string PrefixRoot(const TFormFolder& Folder) {
    if (Folder.Below > 0 && Folder.Below < Folder.Path.size())
        return Folder.Path.substr(0, Folder.Below);
    std::string Root = Folder.Path;
    if (Root.empty() || !IsPathDelimiter(Root.back())) Root += PathDelim;
    return Root;
}

}  // namespace

TFormEntries MakeFormEntries(const std::vector<TFormFolder>& Folders,
                             const TEntryOptions& Options) {
    if (Options.RelativeTo && !Options.Prefix.empty())
        throw std::invalid_argument("a prefix and a folder the entries are relative to");
    TFormEntries Made;
    Made.EntryOf.assign(Folders.size(), TFormEntries::KNoEntry);
    Made.RelativeFault.assign(Folders.size(), TEntryFault::None);
    std::unordered_map<std::string, std::size_t> Folded;  // entry text to its index
    for (std::size_t Index = 0; Index < Folders.size(); ++Index) {
        const TFormFolder& Folder = Folders[Index];
        if (!Folder.InLine) continue;
        TEntryForm Forms = EntryForm(Folder, Options);
        if (Forms.Relative) {
            const TEntryFault Fault = EntryFault(Forms.Line, 0, Options.Rules);
            if (Fault != TEntryFault::None) {
                Made.RelativeFault[Index] = Fault;
                continue;
            }
        }
        // As the build reads it: the longest names in place of the variables, and the
        // typed folder in place of the prefix.
        const std::string Build =
            Options.FoldPlatforms
                ? FoldedEntry(Forms.Line, Forms.OwnFrom, Options.Rules, LongestFoldWords())
                : Forms.Line;
        const std::size_t BuildLength =
            Options.Prefix.empty() ? Utf16Length(Build)
                                   : EntryLengthForBuild(Build, Options.Prefix, PrefixRoot(Folder));
        if (Options.FoldPlatforms) {
            Forms.Line = FoldedEntry(Forms.Line, Forms.OwnFrom, Options.Rules);
            const auto [Earlier, New] = Folded.emplace(Forms.Line, Made.Entries.size());
            if (!New) {
                Made.EntryOf[Index] = Earlier->second;
                continue;
            }
        }
        Made.LineLength += Utf16Length(Forms.Line) + 1;
        Made.BuildLineLength += BuildLength + 1;
        Made.EntryOf[Index] = Made.Entries.size();
        Made.Entries.push_back({std::move(Forms.Line), Index});
    }
    return Made;
}
