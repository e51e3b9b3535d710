#include "FileSearch.h"

#include <atomic>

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
