#pragma once

#include <cstddef>
#include <string>

// A tree shaped like a shelf of installed components: per product its sources (a folder
// per module, with folders per platform and the IDE's backups), packages per IDE version
// with their build output, documentation, pictures and samples; and, when asked, the
// compiled units per platform and configuration (lib/<platform>/<config>) that component
// libraries ship. The benchmarks measure the line's length on it.

// mkdir and creat, throwing std::system_error when the file system refuses; an existing
// folder is no failure, and MakeFolder then returns false.
bool MakeFolder(const std::string& Path);
void MakeFile(const std::string& Path);

class TComponentShelf {
  public:
    explicit TComponentShelf(std::string Root, bool CompiledUnits = false)
        : FRoot(std::move(Root)), FCompiledUnits(CompiledUnits) {}

    void Make();

    std::size_t Folders() const { return FFolders; }
    std::size_t FoldersWithUnits() const { return FWithUnits; }
    std::size_t Products() const;

  private:
    std::string Folder(const std::string& Parent, const std::string& Name);
    void File(const std::string& Folder, const std::string& Name) { MakeFile(Folder + "/" + Name); }
    void Units(const std::string& Folder, const std::string& Stem, int Count);
    // The IDE keeps earlier versions of every file it saves in __history; they are no units.
    void Backups(const std::string& Parent) { File(Folder(Parent, "__history"), "Unit.pas.~1~"); }

    std::string FRoot;
    bool FCompiledUnits;
    std::size_t FFolders = 0;
    std::size_t FWithUnits = 0;
};
