#include "FormEntries.h"

#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "FilterText.h"
#include "LineLength.h"
#include "LinePrefix.h"
#include "PlatformFolding.h"
#include "RelativePath.h"

namespace {

// An entry as the line writes it and as the build reads it, and where the folder's own
// part of it starts (what folding may change).
struct TEntryForms {
    std::string Line;
    std::string Build;
    std::size_t OwnFrom = 0;  // in Line; the part from there on ends Build too
    bool Relative = false;
};

TEntryForms EntryForms(const TFormFolder& Folder, const TEntryOptions& Options) {
    const std::string_view Path = Folder.Path;
    const std::size_t Below = Folder.Below < Path.size() ? Folder.Below : Path.size();
    if (Options.RelativeTo) {
        TRelativePath Relative = RelativePathFrom(Path, *Options.RelativeTo, Options.Rules, Below);
        if (Relative.Relative) return {Relative.Text, Relative.Text, Relative.OwnFrom, true};
    }
    if (!Options.Prefix.empty()) {
        const std::string_view Rest = Path.substr(Below);
        std::string Line = PrefixedEntry(Options.Prefix, Rest);
        const std::size_t OwnFrom = Line.size() - Rest.size();
        return {std::move(Line), std::string(TrimmedBlanks(Path)), OwnFrom, false};
    }
    const std::string Line(TrimmedBlanks(Path));
    const std::size_t Lead = TrimmedBlanks(Path).data() - Path.data();
    return {Line, Line, Below > Lead ? Below - Lead : 0, false};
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
        TEntryForms Forms = EntryForms(Folder, Options);
        if (Forms.Relative) {
            const TEntryFault Fault = EntryFault(Forms.Line, 0, Options.Rules);
            if (Fault != TEntryFault::None) {
                Made.RelativeFault[Index] = Fault;
                continue;
            }
        }
        if (Options.FoldPlatforms) {
            const std::size_t BuildFrom = Forms.Build.size() - (Forms.Line.size() - Forms.OwnFrom);
            Forms.Build = FoldedEntry(Forms.Build, BuildFrom, Options.Rules, LongestFoldWords());
            Forms.Line = FoldedEntry(Forms.Line, Forms.OwnFrom, Options.Rules);
            const auto [Earlier, New] = Folded.emplace(Forms.Line, Made.Entries.size());
            if (!New) {
                Made.EntryOf[Index] = Earlier->second;
                continue;
            }
        }
        Made.LineLength += Utf16Length(Forms.Line) + 1;
        Made.BuildLineLength += Utf16Length(Forms.Build) + 1;
        Made.EntryOf[Index] = Made.Entries.size();
        Made.Entries.push_back({std::move(Forms.Line), Index});
    }
    return Made;
}
