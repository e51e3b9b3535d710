/*
 * Holds one process-wide thread count, stored raw: 0 becomes the core count only when looked up.
 */
#include "ScanThreads.h"

#include <atomic>
#include <thread>

namespace {
std::atomic<unsigned> GThreads{0};  // 0: the machine's cores
}  // namespace

unsigned MachineThreads() {
    const unsigned Cores = std::thread::hardware_concurrency();
    // The standard library may report 0 cores when it cannot tell.
    return Cores ? Cores : 1;
}

void SetScanThreads(unsigned Threads) {
    GThreads.store(Threads, std::memory_order_relaxed);
}

unsigned ScanThreads() {
    const unsigned Threads = GThreads.load(std::memory_order_relaxed);
    return Threads ? Threads : MachineThreads();
}

TScanThreadsOverride::TScanThreadsOverride(unsigned Threads)
    : FPrevious(GThreads.exchange(Threads, std::memory_order_relaxed)) {}

// Puts back the raw value, 0 included; overlapping overrides must end in reverse order, or a stale
// count stays.
TScanThreadsOverride::~TScanThreadsOverride() {
    GThreads.store(FPrevious, std::memory_order_relaxed);
}
