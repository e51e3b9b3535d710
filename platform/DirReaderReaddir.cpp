// The portable reader: readdir on a DIR made from the descriptor.
#include <dirent.h>
#include <unistd.h>

#include <cerrno>

#include "DirReader.h"

namespace {

class TReaddirReader final : public TDirReader {
  public:
    explicit TReaddirReader(DIR* Dir) : FDir(Dir) {}
    ~TReaddirReader() override { ::closedir(FDir); }
    TReaddirReader(const TReaddirReader&) = delete;
    TReaddirReader& operator=(const TReaddirReader&) = delete;

    int Fd() const override { return ::dirfd(FDir); }

    int Next(TRawEntry& Entry) override {
        errno = 0;
        const struct dirent* Found = ::readdir(FDir);
        if (!Found) return errno ? errno : -1;
        Entry.Name = Found->d_name;
#ifdef DT_UNKNOWN
        Entry.Type = Found->d_type;
#else
        Entry.Type = 0;  // no d_type here: every entry is looked up
#endif
        return 0;
    }

  private:
    DIR* FDir;
};

}  // namespace

std::unique_ptr<TDirReader> MakeReaddirReader(int Fd) {
    DIR* Dir = ::fdopendir(Fd);
    if (!Dir) {
        const int Error = errno;
        ::close(Fd);
        errno = Error;
        return nullptr;
    }
    return std::make_unique<TReaddirReader>(Dir);
}
