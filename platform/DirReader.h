#pragma once

// Readers of one open folder's entries, for the POSIX file-search layer. A reader owns
// its descriptor.

#include <memory>

// One raw entry: its name (valid until the next read) and its d_type, DT_UNKNOWN where
// the system does not tell.
struct TRawEntry {
    const char* Name = nullptr;
    unsigned char Type = 0;
};

class TDirReader {
  public:
    virtual ~TDirReader() = default;
    // The folder's descriptor, for opening and looking up its entries.
    virtual int Fd() const = 0;
    // 0 and the next entry, -1 when there are no more, or an errno value.
    virtual int Next(TRawEntry& Entry) = 0;
};

// Takes the descriptor Fd of an open folder; null (the descriptor closed) on failure,
// with errno set.
using TDirReaderFactory = std::unique_ptr<TDirReader> (*)(int Fd);

// Any POSIX system: fdopendir and readdir.
std::unique_ptr<TDirReader> MakeReaddirReader(int Fd);

#ifdef __linux__
// Linux: getdents64 straight into a buffer, none of readdir's bookkeeping.
std::unique_ptr<TDirReader> MakeGetdentsReader(int Fd);
#endif
