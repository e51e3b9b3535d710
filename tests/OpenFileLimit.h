#pragma once

// Lowers the process's open-file limit for a test and puts it back afterwards. POSIX only.

#include <sys/resource.h>

class TOpenFileLimit {
  public:
    explicit TOpenFileLimit(rlim_t Soft) {
        FSet = ::getrlimit(RLIMIT_NOFILE, &FSaved) == 0;
        struct rlimit Lowered = FSaved;
        Lowered.rlim_cur = Soft;
        FSet = FSet && ::setrlimit(RLIMIT_NOFILE, &Lowered) == 0;
    }
    ~TOpenFileLimit() {
        if (FSet) ::setrlimit(RLIMIT_NOFILE, &FSaved);
    }
    TOpenFileLimit(const TOpenFileLimit&) = delete;
    TOpenFileLimit& operator=(const TOpenFileLimit&) = delete;

    bool Set() const { return FSet; }

  private:
    struct rlimit FSaved {};
    bool FSet = false;
};
