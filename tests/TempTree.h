#pragma once

// A temporary folder tree made by a test and removed with it.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "FileSearch.h"
#include "NativePath.h"

// Texts are UTF-8 bytes on every system; std::filesystem would read a narrow string in
// the ANSI code page on Windows, so they go through char8_t.
inline std::filesystem::path FsPath(const std::string& Text) {
    return std::filesystem::path(std::u8string(Text.begin(), Text.end()));
}

inline std::string TextOf(const std::filesystem::path& Path) {
    const std::u8string Text = Path.u8string();
    return std::string(Text.begin(), Text.end());
}

class TTempTree {
  public:
    TTempTree() {
        static std::atomic<unsigned> Counter{0};
        std::random_device Random;
        const auto Name =
            "varnel-test-" + std::to_string(Random()) + "-" + std::to_string(++Counter);
        FRoot = std::filesystem::temp_directory_path() / Name;
        std::filesystem::create_directories(FRoot);
    }
    ~TTempTree() {
        std::error_code Ignored;
        std::filesystem::remove_all(FRoot, Ignored);
    }
    TTempTree(const TTempTree&) = delete;
    TTempTree& operator=(const TTempTree&) = delete;

    // The root folder, without a final delimiter.
    std::string Root() const { return TextOf(FRoot); }

    // Rel uses "/" between its components; the result uses the platform's delimiter.
    std::string Path(const std::string& Rel) const { return Root() + PathDelim + NativePath(Rel); }

    void Folder(const std::string& Rel) const {
        std::filesystem::create_directories(FsPath(Path(Rel)));
    }
    void File(const std::string& Rel) const {
        std::filesystem::create_directories(FsPath(Path(Rel)).parent_path());
        std::ofstream Empty(FsPath(Path(Rel)), std::ios::binary);
    }
    // A link to a folder; false where the platform or its rights do not allow one.
    bool FolderLink(const std::string& Rel, const std::string& Target) const {
        std::error_code Error;
        std::filesystem::create_directory_symlink(FsPath(Target), FsPath(Path(Rel)), Error);
        return !Error;
    }

  private:
    std::filesystem::path FRoot;
};
