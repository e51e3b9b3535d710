#include "FormFolders.h"

#include "TypedFolder.h"

std::vector<TFormFolder> FormFoldersOf(const TFolderRecords& Records, const std::string& Folder) {
    const std::string Root = FolderPathWithDelimiter(Folder);
    std::vector<TFormFolder> Folders;
    Folders.reserve(Records.Size());
    Records.ForEach([&](const TFolderRecord& Record) {
        const std::string_view Path = Record.Path;
        // Below the typed folder; the typed folder itself (listed last with masks) has
        // nothing below it.
        std::size_t Below = 0;
        if (Path.substr(0, Root.size()) == Root)
            Below = Root.size();
        else if (std::string_view(Root).substr(0, Path.size()) == Path)
            Below = Path.size();
        Folders.push_back({std::string(Path), Below, Record.InLine, Record.Fault, Record.NotRead,
                           std::string(Record.Reason)});
    });
    return Folders;
}
