/*
 * Compares a scanned line with the library path already in use and merges the two. The constructor
 * turns each entry of the path into a folder key; Holds makes a key the same way, so different
 * spellings can meet in one key. MergedLine resolves each scanned entry to its real folder with
 * EntryFolder, asks Holds, and appends only the entries not found.
 */
#include "PathInUse.h"

#include "Blanks.h"
#include "BuildCommand.h"
#include "FileSearch.h"
#include "FolderKey.h"
#include "PathDelimiters.h"

namespace {

// On Windows "C:\x" and "\\host\x" pass, but "C:x" and "\x" do not, since they depend on the
// current folder or drive.
bool IsAbsoluteFolder(std::string_view Path, TPathRules Rules) {
    if (Rules == TPathRules::Posix) return Path.starts_with('/');
    if (Path.size() >= 2 && IsWindowsDelimiter(Path[0]) && IsWindowsDelimiter(Path[1])) return true;
    return Path.size() >= 3 && Path[1] == ':' && IsWindowsDelimiter(Path[2]);
}

}  // namespace

// Empty entries are skipped: "a;;b;" gives "a" and "b". The results are views into Text, which
// must outlive them, and keep their blanks.
std::vector<std::string_view> LibraryPathEntries(std::string_view Text) {
    std::vector<std::string_view> Entries;
    std::size_t From = 0;
    while (From <= Text.size()) {
        std::size_t End = Text.find(';', From);
        if (End == std::string_view::npos) End = Text.size();
        if (End > From) Entries.push_back(Text.substr(From, End - From));
        From = End + 1;
    }
    return Entries;
}

TPathInUse::TPathInUse(std::string Text, TMacroValues Values, TPathRules Rules)
    : FText(std::move(Text)), FValues(std::move(Values)), FRules(Rules) {
    for (const std::string_view Entry : LibraryPathEntries(FText)) {
        FKeys.insert(FolderKey(Entry, FValues, FRules));
        // Called only for the macros it records in FUnresolved; the expanded text is dropped.
        ExpandMacros(Entry, FValues, FUnresolved);
    }
}

bool TPathInUse::Holds(std::string_view Folder) const {
    return FKeys.count(FolderKey(Folder, FValues, FRules)) != 0;
}

std::vector<std::string> TPathInUse::MissingEntries() const {
    std::vector<std::string> Missing;
    for (const std::string_view Entry : LibraryPathEntries(FText)) {
        TUnresolvedMacros Unresolved;
        const std::string Folder = EntryFolder(Entry, {}, {}, FValues, &Unresolved);
        // A relative entry is taken from the project's folder, which is not known here.
        if (Unresolved.Empty() && IsAbsoluteFolder(Folder, FRules) && !DirectoryExists(Folder))
            Missing.emplace_back(Entry);
    }
    return Missing;
}

std::string EntryFolder(std::string_view Entry, std::string_view Prefix, std::string_view Folder,
                        const TMacroValues& Values, TUnresolvedMacros* Unresolved) {
    // The cast matters: where char is signed, bytes of non-ASCII UTF-8 letters would be negative
    // and get trimmed too.
    while (!Entry.empty() && static_cast<unsigned char>(Entry.front()) <= 32)
        Entry.remove_prefix(1);
    while (!Entry.empty() && static_cast<unsigned char>(Entry.back()) <= 32) Entry.remove_suffix(1);
    std::string Real;
    if (const std::size_t Taken = PrefixAtStart(Entry, Prefix)) {
        Real.assign(Folder);
        Entry.remove_prefix(Taken);
        // The folder as typed may end in its delimiter, the rest begins with one.
        if (!Real.empty() && !Entry.empty() && IsWindowsDelimiter(Real.back())) Real.pop_back();
    }
    TUnresolvedMacros Ignored;
    // Only what follows the prefix is expanded; a "$(" in Folder itself stays as it is.
    Real.append(ExpandMacros(Entry, Values, Unresolved != nullptr ? *Unresolved : Ignored));
    return Real;
}

std::vector<std::string> LineFolders(std::string_view Line, std::string_view Prefix,
                                     std::string_view Folder, const TMacroValues& Values) {
    std::vector<std::string> Folders;
    for (const std::string_view Entry : LibraryPathEntries(Line))
        Folders.push_back(EntryFolder(Entry, Prefix, Folder, Values));
    return Folders;
}

TMergedLine MergedLine(const TPathInUse& PathInUse, std::string_view ScannedLine,
                       std::string_view Prefix, std::string_view Folder) {
    TMergedLine Merged;
    if (!PathInUse.Given()) {
        Merged.Line = ScannedLine;
        return Merged;
    }
    Merged.Line = PathInUse.Text();
    // Without this ';' the first added entry would run into the last one in use.
    if (Merged.Line.back() != ';') Merged.Line += ';';
    for (const std::string_view Entry : LibraryPathEntries(ScannedLine)) {
        // The comparison uses the real folder, but the entry is appended as written, prefix
        // included. Appended entries do not join the keys, so a new folder that stands twice in
        // ScannedLine is added twice.
        if (PathInUse.Holds(EntryFolder(Entry, Prefix, Folder, PathInUse.Values()))) {
            Merged.AlreadyThere.emplace_back(Entry);
        } else {
            Merged.Line.append(Entry);
            Merged.Line += ';';
        }
    }
    return Merged;
}
