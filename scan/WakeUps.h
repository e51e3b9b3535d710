#pragma once

// Wake-ups counted for threads that sleep until told: one told before it sleeps does not
// sleep at all, so that no wake-up is lost between looking for work and sleeping.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

class TWakeUps {
  public:
    void Give(std::size_t Count = 1) {
        if (!Count) return;
        {
            const std::lock_guard<std::mutex> Held(FLock);
            FCount += Count;
        }
        if (Count == 1)
            FWoken.notify_one();
        else
            FWoken.notify_all();
    }

    // Sleeps until a wake-up is given, and takes it.
    void Take() {
        std::unique_lock<std::mutex> Held(FLock);
        FWoken.wait(Held, [this] { return FCount > 0; });
        --FCount;
    }

    // The same for at most Time; false when none came.
    template <class TDuration>
    bool TakeWithin(TDuration Time) {
        std::unique_lock<std::mutex> Held(FLock);
        if (!FWoken.wait_for(Held, Time, [this] { return FCount > 0; })) return false;
        --FCount;
        return true;
    }

  private:
    std::mutex FLock;
    std::condition_variable FWoken;
    std::size_t FCount = 0;
};
