// The Linux reader: getdents64 into a buffer, so that a folder costs its open, the
// reads and its close, with no per-entry work beyond decoding.
#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <vector>

#include "DirReader.h"

namespace {

constexpr std::size_t KBufferSize = 32 * 1024;
// Buffers kept for reuse: a walk opens and closes one folder after another, and a fresh
// 32 KiB per folder would cost an allocation each.
constexpr std::size_t KPooledBuffers = 8;

class TBufferPool {
  public:
    ~TBufferPool() {
        for (char* Buffer : FFree) delete[] Buffer;
    }
    char* Take() {
        if (FFree.empty()) return new char[KBufferSize];
        char* Buffer = FFree.back();
        FFree.pop_back();
        return Buffer;
    }
    void Give(char* Buffer) {
        if (FFree.size() < KPooledBuffers)
            FFree.push_back(Buffer);
        else
            delete[] Buffer;
    }

  private:
    std::vector<char*> FFree;
};

TBufferPool& Pool() {
    thread_local TBufferPool ThePool;
    return ThePool;
}

class TGetdentsReader final : public TDirReader {
  public:
    explicit TGetdentsReader(int Fd) : FFd(Fd), FBuffer(Pool().Take()) {}
    ~TGetdentsReader() override {
        if (FBuffer) Pool().Give(FBuffer);
        ::close(FFd);
    }
    TGetdentsReader(const TGetdentsReader&) = delete;
    TGetdentsReader& operator=(const TGetdentsReader&) = delete;

    int Fd() const override { return FFd; }

    int Next(TRawEntry& Entry) override {
        if (FOffset >= FFilled) {
            if (!FBuffer) return -1;
            const long Got = ::syscall(SYS_getdents64, FFd, FBuffer, KBufferSize);
            if (Got < 0) return errno;
            if (Got == 0) {
                // Back to the pool of the thread that read, at once: a folder read to its
                // end may stay open a while, as a base for opening the folders inside.
                Pool().Give(FBuffer);
                FBuffer = nullptr;
                return -1;
            }
            FFilled = Got;
            FOffset = 0;
        }
        // glibc's dirent64 has the layout of the kernel's records; fields are copied out
        // rather than read through a cast pointer.
        const char* Record = FBuffer + FOffset;
        unsigned short Length;
        std::memcpy(&Length, Record + offsetof(struct dirent64, d_reclen), sizeof Length);
        Entry.Type = static_cast<unsigned char>(Record[offsetof(struct dirent64, d_type)]);
        Entry.Name = Record + offsetof(struct dirent64, d_name);
        FOffset += Length;
        return 0;
    }

  private:
    int FFd;
    char* FBuffer;
    long FFilled = 0;
    long FOffset = 0;
};

}  // namespace

std::unique_ptr<TDirReader> MakeGetdentsReader(int Fd) {
    try {
        return std::make_unique<TGetdentsReader>(Fd);
    } catch (...) {
        ::close(Fd);
        throw;
    }
}
