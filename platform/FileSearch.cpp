#include "FileSearch.h"

#include <atomic>
#include <string_view>

namespace {
// Read by scans on other threads while a test puts a layer in force or takes it away.
std::atomic<TFileSearch*> GCurrent{nullptr};
}  // namespace

TFileSearch& CurrentFileSearch() {
    TFileSearch* const Current = GCurrent.load(std::memory_order_acquire);
    return Current ? *Current : NativeFileSearch();
}

TFileSearchOverride::TFileSearchOverride(TFileSearch& Layer)
    : FPrevious(GCurrent.exchange(&Layer, std::memory_order_acq_rel)) {}

TFileSearchOverride::~TFileSearchOverride() {
    GCurrent.store(FPrevious, std::memory_order_release);
}

std::string WithoutTrailingDotsAndSpaces(const std::string& Path) {
    if (Path.compare(0, 4, "\\\\?\\") == 0) return Path;  // the system's own form
    const auto Component = Path.find_last_of("\\/:");
    const std::string_view Last =
        std::string_view(Path).substr(Component == std::string::npos ? 0 : Component + 1);
    if (Last == "." || Last == "..") return Path;
    const auto Kept = Path.find_last_not_of(". ");
    return Path.substr(0, Kept == std::string::npos ? 0 : Kept + 1);
}

std::string FolderPathWithDelimiter(const std::string& Path) {
#ifdef _WIN32
    std::string Folder =
        Path.empty() || Path.back() == PathDelim ? Path : WithoutTrailingDotsAndSpaces(Path);
#else
    std::string Folder = Path;
#endif
    if (Folder.empty() || Folder.back() != PathDelim) Folder += PathDelim;
    return Folder;
}
