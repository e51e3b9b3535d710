#pragma once

#include <sys/types.h>

#include <string>

// A read-only view of a folder through FUSE in which every call of the file system waits
// a fixed time (bench/slow-pass-through.py, run with /usr/bin/python3): a network share
// or a busy disk, made here. Mounted by the constructor, unmounted by the destructor,
// also when an exception or an interrupt passes.
class TSlowMount {
  public:
    // Mounts Source at the empty folder Mount, each call waiting DelayMs. Check
    // Mounted(): when FUSE is not to be had here, Why() says why.
    TSlowMount(const std::string& Source, const std::string& Mount, double DelayMs);
    ~TSlowMount();
    TSlowMount(const TSlowMount&) = delete;
    TSlowMount& operator=(const TSlowMount&) = delete;

    bool Mounted() const { return FMounted; }
    const std::string& Why() const { return FWhy; }

  private:
    bool IsMounted() const;
    void Unmount();

    std::string FMount;
    std::string FLog;  // the server's messages
    pid_t FServer = -1;
    bool FMounted = false;
    std::string FWhy;
};
