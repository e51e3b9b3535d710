// The walk that reads folders ahead on several threads, against the walk of one thread:
// whatever order the folders come in from the file system (some of them kept waiting),
// it hands on the same records and tells the observer the same, stops at once, holds
// no more folders than its limit, and throws what the walk of one thread throws.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "FakeFileSearch.h"
#include "ForwardingFileSearch.h"
#include "ReadAheadWalk.h"
#include "ScanThreads.h"
#include "SlowFileSearch.h"
#include "TamoScanDirectory.h"

namespace {

using namespace std::chrono_literals;

// Keeps some folders waiting: opening a folder whose name's hash falls in a class waits
// that class's time, and now and then a fetch of an entry waits too; so the folders of a
// scan on several threads are read to their end in another order than the walk's.
class TDelayingFileSearch final : public TForwardingFileSearch {
  public:
    TDelayingFileSearch(TFileSearch& Inner, std::uint32_t Seed)
        : TForwardingFileSearch(Inner), FSeed(Seed) {}

    int FindFirstIn(const TSearchRec& Parent, const std::string& Name, unsigned Attr,
                    TSearchRec& Rec) override {
        std::this_thread::sleep_for(std::chrono::microseconds(Delay(Name) % 4 * 700));
        return TForwardingFileSearch::FindFirstIn(Parent, Name, Attr, Rec);
    }
    int FindNext(TSearchRec& Rec) override {
        if (Delay(Rec.Name) % 7 == 0) std::this_thread::sleep_for(300us);
        return TForwardingFileSearch::FindNext(Rec);
    }

  private:
    std::uint32_t Delay(const std::string& Name) const {
        std::uint32_t Hash = FSeed * 2654435761u;
        for (const char C : Name) Hash = (Hash ^ static_cast<unsigned char>(C)) * 16777619u;
        return Hash >> 8;
    }

    const std::uint32_t FSeed;
};

// Logs everything a scan hands on and tells, in one list, each line standing for a call:
// what the walk of one thread does is the oracle for the walk on several.
class TScanLog final : public TScanSink, public TScanObserver {
  public:
    explicit TScanLog(bool Masks) : FMasks(Masks) {}

    void Hear(const TScanRecord& Record) override {
        Log.push_back("hear " + std::string(Record.Path) + (Record.Folder ? " folder" : "") +
                      (Record.Top ? " top" : "") + (Record.Listed ? " listed" : "") + " " +
                      std::to_string(static_cast<int>(Record.Reading)) + " " +
                      std::string(Record.Reason) + (Record.HoldsWantedFile ? " holds" : ""));
    }
    // Folders named "skip" are not read below.
    bool WantsPathsBelow(const std::string& Folder) const override {
        return Folder.find("skip") == std::string::npos;
    }
    bool LooksAtFiles() const override { return FMasks; }
    bool FileWanted(std::string_view Name) const override {
        return Name.size() > 4 && Name.substr(Name.size() - 4) == ".pas";
    }
    void FolderEntered(const std::string& Folder, std::size_t Listed) override {
        Log.push_back("enter " + Folder + " " + std::to_string(Listed));
        if (OnEntered) OnEntered(Folder);
    }
    bool StopRequested() const override { return Stop; }

    TStringList Log;
    std::function<void(const std::string&)> OnEntered;
    bool Stop = false;

  private:
    const bool FMasks;
};

const std::vector<std::string> KNames = {"a", "b", "c", "skip", ".svn", "lib", "x.pas", "d e"};

// A tree of up to 60 folders below r, with files, links to siblings and back up the tree,
// and a few folders that cannot be opened or whose listing fails part-way.
void MakeRandomTree(std::mt19937& Random, TFakeFileSearch& Fake) {
    const auto Pick = [&Random](std::size_t Count) {
        return std::uniform_int_distribution<std::size_t>(0, Count - 1)(Random);
    };
    std::vector<std::string> Folders = {"r"};
    Fake.Folder("r");
    const std::size_t Count = 1 + Pick(60);
    for (std::size_t I = 0; I < Count; ++I) {
        const std::string Path =
            Folders[Pick(Folders.size())] + "/" + KNames[Pick(KNames.size())] + std::to_string(I);
        switch (Pick(12)) {
            case 0:
                Fake.File(Path + ".pas");
                break;
            case 1:
                Fake.File(Path + ".txt");
                break;
            case 2:
                Fake.Link(Path + "-link", Folders[Pick(Folders.size())]);
                break;
            case 3:
                Fake.Folder(Path);
                Fake.FailStart(Path);
                break;
            case 4:
                Fake.Folder(Path + "/inner");
                Fake.FailFetch(Path, 3);
                Folders.push_back(Path);
                break;
            default:
                Fake.Folder(Path);
                Folders.push_back(Path);
        }
    }
}

TStringList ScanLogged(TFileSearch& Layer, unsigned Threads, bool Masks, TScanLog* Log = nullptr) {
    const TFileSearchOverride Use(Layer);
    const TScanThreadsOverride UseThreads(Threads);
    TScanLog Own(Masks);
    TScanLog& Heard = Log ? *Log : Own;
    WalkDirectory("r", TWalkOptions{}, Heard, &Heard);
    return Heard.Log;
}

struct TThreadCase {
    const char* Title;
    unsigned Threads;
    bool Masks;
};

void PrintTo(const TThreadCase& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class ReadAhead : public ::testing::TestWithParam<TThreadCase> {};

TEST_P(ReadAhead, FoldersKeptWaitingStillComeInTheOrderOfOneThread) {
    constexpr std::uint32_t KTrees = 60;
    for (std::uint32_t Seed = 1; Seed <= KTrees; ++Seed) {
        std::mt19937 Random(Seed);
        TFakeFileSearch Fake;
        MakeRandomTree(Random, Fake);
        const TStringList Expected = ScanLogged(Fake, 1, GetParam().Masks);
        ASSERT_EQ(Fake.OpenEnumerations(), 0);
        TDelayingFileSearch Delaying(Fake, Seed);
        EXPECT_EQ(ScanLogged(Delaying, GetParam().Threads, GetParam().Masks), Expected)
            << "seed " << Seed;
        EXPECT_EQ(Fake.OpenEnumerations(), 0) << "seed " << Seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadAhead,
                         ::testing::Values(TThreadCase{"TwoThreads", 2, false},
                                           TThreadCase{"ThreeThreadsWithMasks", 3, true},
                                           TThreadCase{"EightThreads", 8, false},
                                           TThreadCase{"SixteenThreadsWithMasks", 16, true}),
                         [](const ::testing::TestParamInfo<TThreadCase>& Info) {
                             return Info.param.Title;
                         });

// A wide tree: r with Count folders, each holding one.
void MakeWideTree(TFakeFileSearch& Fake, int Count) {
    for (int I = 0; I < Count; ++I) Fake.Folder("r/f" + std::to_string(I) + "/inner");
}

// A stop asked for while the threads are busy: what was handed on is what one thread
// hands on up to there, the top folder is never heard, every enumeration is closed, and
// the threads end after the reads under way.
TEST(ReadAheadStop, EndsAtOnceWithWhatOneThreadHadHandedOn) {
    constexpr unsigned KThreads = 4;
    TFakeFileSearch Fake;
    MakeWideTree(Fake, 60);
    const TStringList Whole = ScanLogged(Fake, 1, false);
    TSlowFileSearch Slow(Fake, 3ms);
    TScanLog Log(false);
    int Entered = 0;
    int ReadsAtStop = 0;
    Log.OnEntered = [&](const std::string&) {
        if (++Entered != 20) return;
        Log.Stop = true;
        ReadsAtStop = Slow.Reads();
    };
    const TStringList Stopped = ScanLogged(Slow, KThreads, false, &Log);
    ASSERT_TRUE(Log.Stop);
    ASSERT_LT(Stopped.size(), Whole.size());
    EXPECT_EQ(Stopped, TStringList(Whole.begin(), Whole.begin() + Stopped.size()));
    for (const std::string& Line : Stopped) EXPECT_EQ(Line.find(" top"), std::string::npos);
    EXPECT_EQ(Fake.OpenEnumerations(), 0);
    // Each thread finishes the read under way and may begin one or two more before it
    // hears of the stop.
    EXPECT_LE(Slow.Reads() - ReadsAtStop, static_cast<int>(3 * KThreads));
}

// However long the walk dwells on a folder, the threads read no more than their limit
// ahead of it.
TEST(ReadAheadLimit, FoldersReadAheadStayWithinTheLimit) {
    constexpr unsigned KThreads = 3;  // the walk's own and two that read ahead
    constexpr std::size_t KLimit = KFoldersAheadPerThread * (KThreads - 1);
    TFakeFileSearch Fake;
    MakeWideTree(Fake, static_cast<int>(4 * KLimit));
    TScanLog Log(false);
    int Entered = 0;
    int MostAhead = 0;
    Log.OnEntered = [&](const std::string&) {
        ++Entered;
        if (Entered % 40 == 5) std::this_thread::sleep_for(30ms);  // the threads run on
        MostAhead = std::max(MostAhead, Fake.Started() - Entered);
    };
    const TStringList Heard = ScanLogged(Fake, KThreads, false, &Log);
    EXPECT_EQ(Heard, ScanLogged(Fake, 1, false));
    EXPECT_GT(MostAhead, 0);
    // Besides the limit, the one the walk waits for.
    EXPECT_LE(MostAhead, static_cast<int>(KLimit + 1));
}

// A failure while a folder is read on a thread of the pool reaches the caller where the
// walk of one thread throws it: after the same records, every enumeration closed.
TEST(ReadAheadFailure, IsThrownWhereOneThreadThrowsIt) {
    const auto Run = [](unsigned Threads, TStringList& Heard) {
        TFakeFileSearch Fake;
        MakeWideTree(Fake, 30);
        Fake.Folder("r/f12/inner/deeper");
        Fake.ThrowAtFetch("r/f12/inner", 3);
        TDelayingFileSearch Delaying(Fake, 7);
        TScanLog Log(true);
        EXPECT_THROW(ScanLogged(Delaying, Threads, true, &Log), std::runtime_error);
        EXPECT_EQ(Fake.OpenEnumerations(), 0);
        Heard = Log.Log;
    };
    TStringList One, Many;
    Run(1, One);
    Run(6, Many);
    EXPECT_FALSE(One.empty());
    EXPECT_EQ(Many, One);
}

}  // namespace
