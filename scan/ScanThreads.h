#pragma once

// How many threads a scan runs on. One is the walk of a single thread, reading each
// folder as it comes to it; with more, one walks and hands everything on in the same
// order while the others, a pool, read folders ahead.

// The machine's cores (at least one).
unsigned MachineThreads();

// The threads scans run on from now on; 0 means the machine's cores. Any thread may look
// the setting up meanwhile; a scan takes it once, at its start.
void SetScanThreads(unsigned Threads);
unsigned ScanThreads();

// Puts another thread count in force for its lifetime (tests run a scan with several).
class TScanThreadsOverride {
  public:
    explicit TScanThreadsOverride(unsigned Threads);
    ~TScanThreadsOverride();
    TScanThreadsOverride(const TScanThreadsOverride&) = delete;
    TScanThreadsOverride& operator=(const TScanThreadsOverride&) = delete;

  private:
    unsigned FPrevious;
};
