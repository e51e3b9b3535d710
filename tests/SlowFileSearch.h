#pragma once

// A file-search layer that takes its time: every read of an enumeration sleeps first, so
// that a scan of a small tree lasts long enough to be watched, stopped and closed on.
// Counts reads and how many scans read at the same time; safe from any thread.

#include <atomic>
#include <chrono>
#include <thread>

#include "ForwardingFileSearch.h"

class TSlowFileSearch final : public TForwardingFileSearch {
  public:
    TSlowFileSearch(TFileSearch& Inner, std::chrono::milliseconds Delay)
        : TForwardingFileSearch(Inner), FDelay(Delay) {}

    int Reads() const { return FReads.load(); }
    int MostReadingAtOnce() const { return FMostAtOnce.load(); }

    int FindFirst(const std::string& Pattern, unsigned Attr, TSearchRec& Rec) override {
        const TReading Reading(*this);
        return TForwardingFileSearch::FindFirst(Pattern, Attr, Rec);
    }
    int FindFirstIn(const TSearchRec& Parent, const std::string& Name, unsigned Attr,
                    TSearchRec& Rec) override {
        const TReading Reading(*this);
        return TForwardingFileSearch::FindFirstIn(Parent, Name, Attr, Rec);
    }
    int FindNext(TSearchRec& Rec) override {
        const TReading Reading(*this);
        return TForwardingFileSearch::FindNext(Rec);
    }

  private:
    // One read: counted as it starts, then the delay.
    class TReading {
      public:
        explicit TReading(TSlowFileSearch& Layer) : FLayer(Layer) {
            ++FLayer.FReads;
            const int Now = ++FLayer.FReading;
            int Most = FLayer.FMostAtOnce.load();
            while (Now > Most && !FLayer.FMostAtOnce.compare_exchange_weak(Most, Now)) {
            }
            std::this_thread::sleep_for(FLayer.FDelay);
        }
        ~TReading() { --FLayer.FReading; }
        TReading(const TReading&) = delete;
        TReading& operator=(const TReading&) = delete;

      private:
        TSlowFileSearch& FLayer;
    };

    const std::chrono::milliseconds FDelay;
    std::atomic<int> FReads{0};
    std::atomic<int> FReading{0};
    std::atomic<int> FMostAtOnce{0};
};
