#pragma once

// A lock for critical sections of a few instructions that many threads enter often: a
// thread that finds it held looks again, then yields, and never sleeps in the system, so
// that handing the lock over costs no wake-up. The thread that holds it may take it again.

#include <atomic>
#include <thread>

// Tells the processor that this thread waits on a value another thread will change.
inline void CpuPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

class TRecursiveSpinLock {
  public:
    void lock() {
        const std::thread::id Self = std::this_thread::get_id();
        if (FOwner.load(std::memory_order_relaxed) == Self) {
            ++FDepth;
            return;
        }
        for (unsigned Looks = 0; FHeld.exchange(true, std::memory_order_acquire);) {
            while (FHeld.load(std::memory_order_relaxed)) {
                if (++Looks < KLooksBeforeYielding)
                    CpuPause();
                else
                    std::this_thread::yield();
            }
        }
        FOwner.store(Self, std::memory_order_relaxed);
        FDepth = 1;
    }

    void unlock() {
        if (--FDepth) return;
        FOwner.store(std::thread::id(), std::memory_order_relaxed);
        FHeld.store(false, std::memory_order_release);
    }

  private:
    static constexpr unsigned KLooksBeforeYielding = 200;

    std::atomic<bool> FHeld{false};
    std::atomic<std::thread::id> FOwner{};
    unsigned FDepth = 0;  // how often the holder took it
};
