// Linked into every suite of the core: VARNEL_TEST_SCAN_THREADS, when set, is the number
// of threads its scans read on, so that a suite is registered to run with several.
#include <cstdlib>
#include <optional>
#include <string>

#include "ScanThreads.h"

namespace {
std::optional<TScanThreadsOverride> ThreadsFromEnvironment() {
    const char* Text = std::getenv("VARNEL_TEST_SCAN_THREADS");
    if (!Text || !*Text) return std::nullopt;
    return std::optional<TScanThreadsOverride>(std::in_place,
                                               static_cast<unsigned>(std::stoul(Text)));
}
const std::optional<TScanThreadsOverride> GThreads = ThreadsFromEnvironment();
}  // namespace
