/*
 * Keeps one owner for a POSIX file descriptor: moving hands the number over and leaves -1 behind,
 * and copying is deleted.
 */
#pragma once

#include <unistd.h>

#include <utility>

// Owns a file descriptor and closes it when it goes out of scope.
class TUniqueFd {
  public:
    TUniqueFd() = default;
    explicit TUniqueFd(int Fd) : FFd(Fd) {}
    ~TUniqueFd() { Reset(); }
    TUniqueFd(TUniqueFd&& Other) noexcept : FFd(std::exchange(Other.FFd, -1)) {}
    TUniqueFd& operator=(TUniqueFd&& Other) noexcept {
        if (this != &Other) Reset(std::exchange(Other.FFd, -1));
        return *this;
    }
    TUniqueFd(const TUniqueFd&) = delete;
    TUniqueFd& operator=(const TUniqueFd&) = delete;

    int Get() const { return FFd; }
    bool Valid() const { return FFd >= 0; }
    // Closes the held descriptor before storing Fd, so Fd must not be the one already held.
    void Reset(int Fd = -1) {
        if (FFd >= 0) ::close(FFd);
        FFd = Fd;
    }

  private:
    int FFd = -1;
};
