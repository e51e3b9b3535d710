#pragma once

// A file-search layer that takes its time: every read of an enumeration sleeps first, so
// that a scan of a small tree lasts long enough to be watched, stopped and closed on.
// Counts reads and how many scans read at the same time; safe from any thread.

#include <atomic>
#include <chrono>
#include <thread>

#include "FileSearch.h"

class TSlowFileSearch final : public TFileSearch {
  public:
    TSlowFileSearch(TFileSearch& Inner, std::chrono::milliseconds Delay)
        : FInner(Inner), FDelay(Delay) {}

    int Reads() const { return FReads.load(); }
    int MostReadingAtOnce() const { return FMostAtOnce.load(); }

    bool DirectoryExists(const std::string& Path) override { return FInner.DirectoryExists(Path); }
    int FindFirst(const std::string& Pattern, unsigned Attr, TSearchRec& Rec) override {
        const TReading Reading(*this);
        return FInner.FindFirst(Pattern, Attr, Rec);
    }
    int FindFirstIn(const TSearchRec& Parent, const std::string& Name, unsigned Attr,
                    TSearchRec& Rec) override {
        const TReading Reading(*this);
        return FInner.FindFirstIn(Parent, Name, Attr, Rec);
    }
    int FindNext(TSearchRec& Rec) override {
        const TReading Reading(*this);
        return FInner.FindNext(Rec);
    }
    void FindClose(TSearchRec& Rec) override { FInner.FindClose(Rec); }
    bool FolderIdOf(const TSearchRec& Rec, TFileId& Id) override {
        return FInner.FolderIdOf(Rec, Id);
    }
    bool NoMoreEntries(int Code) const override { return FInner.NoMoreEntries(Code); }
    std::string ErrorText(int Code) const override { return FInner.ErrorText(Code); }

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

    TFileSearch& FInner;
    const std::chrono::milliseconds FDelay;
    std::atomic<int> FReads{0};
    std::atomic<int> FReading{0};
    std::atomic<int> FMostAtOnce{0};
};
