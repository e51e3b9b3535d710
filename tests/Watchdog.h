#pragma once

// Ends the test program with a message naming the call when a watched call does not
// return in time. A call that loops cannot fail its test case from inside, and would
// hang the run until the suite's time limit, without a word on what hung.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class TWatchdog {
  public:
    explicit TWatchdog(std::chrono::seconds Limit) : FLimit(Limit), FThread([this] { Run(); }) {}
    ~TWatchdog() {
        {
            std::lock_guard Lock(FMutex);
            FStop = true;
        }
        FWake.notify_one();
        FThread.join();
    }
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

    // Watches the calls made while the returned object lives; What names them.
    class TWatch {
      public:
        TWatch(TWatchdog& Dog, std::string What) : FDog(Dog) { FDog.Arm(std::move(What)); }
        ~TWatch() { FDog.Disarm(); }
        TWatch(const TWatch&) = delete;
        TWatch& operator=(const TWatch&) = delete;

      private:
        TWatchdog& FDog;
    };
    TWatch Watch(std::string What) { return TWatch(*this, std::move(What)); }

  private:
    using TClock = std::chrono::steady_clock;

    void Arm(std::string What) {
        {
            std::lock_guard Lock(FMutex);
            FWhat = std::move(What);
            FDeadline = TClock::now() + FLimit;
            FArmed = true;
        }
        FWake.notify_one();
    }
    void Disarm() {
        std::lock_guard Lock(FMutex);
        FArmed = false;
    }

    void Run() {
        std::unique_lock Lock(FMutex);
        while (!FStop) {
            if (!FArmed) {
                FWake.wait(Lock);
                continue;
            }
            const TClock::time_point Deadline = FDeadline;
            FWake.wait_until(Lock, Deadline);
            if (FArmed && FDeadline == Deadline && TClock::now() >= Deadline) {
                std::fprintf(stderr, "\nFAILED: no answer within %lld s from %s\n",
                             static_cast<long long>(FLimit.count()), FWhat.c_str());
                std::fflush(stderr);
                std::_Exit(EXIT_FAILURE);
            }
        }
    }

    const std::chrono::seconds FLimit;
    std::mutex FMutex;
    std::condition_variable FWake;
    std::string FWhat;
    TClock::time_point FDeadline;
    bool FArmed = false;
    bool FStop = false;
    std::thread FThread;  // last: it starts once the rest is ready
};
