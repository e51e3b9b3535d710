#include "UnitsFoundTwice.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "FileSearch.h"
#include "FolderKey.h"
#include "PathDelimiters.h"

namespace {

std::string_view WithoutExtension(std::string_view Name) {
    const std::size_t Dot = Name.rfind('.');
    return Dot == std::string_view::npos || Dot == 0 ? Name : Name.substr(0, Dot);
}

}  // namespace

std::vector<TUnitFoundTwice> UnitsFoundTwice(const std::vector<TFolderFiles>& Folders,
                                             const TFileMasks& Masks, TPathRules Rules) {
    const TMacroValues NoMacros;
    struct TFound {
        std::size_t First;  // the index of its first folder
        TUnitFoundTwice Unit;
    };
    std::map<std::string, TFound> Units;  // by the unit's key
    std::set<std::string> FoldersSeen;
    for (std::size_t Index = 0; Index < Folders.size(); ++Index) {
        const TFolderFiles& Folder = Folders[Index];
        if (!FoldersSeen.insert(FolderKey(Folder.Folder, NoMacros, Rules)).second) continue;
        std::set<std::string> Here;  // a unit's .pas and .dcu side by side are one
        for (const std::string& Name : Folder.Files) {
            if (!Masks.Matches(Name)) continue;
            const std::string_view Unit = WithoutExtension(Name);
            std::string Key = NameKey(Unit, Rules);
            if (!Here.insert(Key).second) continue;
            const auto [Found, New] = Units.try_emplace(
                std::move(Key), TFound{Index, {std::string(Unit), Folder.Folder, {}}});
            if (!New) Found->second.Unit.Hidden.push_back(Folder.Folder);
        }
    }
    std::vector<std::pair<std::size_t, TUnitFoundTwice>> Twice;
    for (auto& [Key, Found] : Units)
        if (!Found.Unit.Hidden.empty()) Twice.emplace_back(Found.First, std::move(Found.Unit));
    // The map gave them by name; the stable sort keeps that within one folder.
    std::stable_sort(Twice.begin(), Twice.end(),
                     [](const auto& A, const auto& B) { return A.first < B.first; });
    std::vector<TUnitFoundTwice> Result;
    Result.reserve(Twice.size());
    for (auto& Item : Twice) Result.push_back(std::move(Item.second));
    return Result;
}

std::vector<std::string> FolderFileNames(const std::string& Folder) {
    TFileSearch& Layer = CurrentFileSearch();
    std::string Pattern = Folder;
    if (Pattern.empty() || !IsPathDelimiter(Pattern.back())) Pattern += PathDelim;
    Pattern += "*.*";
    std::vector<std::string> Names;
    TSearchRec Rec;
    if (Layer.FindFirst(Pattern, faAnyFile, Rec) != 0) return Names;
    do {
        if (!(Rec.Attr & faDirectory) && Layer.IsFile(Rec)) Names.push_back(Rec.Name);
    } while (Layer.FindNext(Rec) == 0);
    Layer.FindClose(Rec);
    return Names;
}
