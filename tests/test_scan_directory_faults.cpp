// The scanner over an in-memory file-search layer: exact order, and what happens when
// the file system fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <mutex>
#include <stdexcept>

#include "FakeFileSearch.h"
#include "NotReadHeard.h"
#include "ScanHelpers.h"
#include "ScanThreads.h"

#ifndef _WIN32
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <iterator>
#include <system_error>

#include "HandleTree.h"
#include "OpenFileLimit.h"
#include "TempTree.h"
#endif

namespace {

std::string P(const std::string& Path) {
    return NativePath(Path);
}

class ScanOverFake : public ::testing::Test {
  protected:
    TFakeFileSearch Fake;
    TFileSearchOverride Use{Fake};
};

// A sink that wants the files ending in ".pas", and logs what the scan asks and tells.
// Files are asked about on the threads that read folders: those questions are logged
// under a lock, in Log while one thread reads, else in Asked.
class TUnitSink final : public TScanSink {
  public:
    void Hear(const TScanRecord& Record) override {
        Log.push_back(std::string(Record.Path) + (Record.Top ? " top" : "") +
                      (Record.HoldsWantedFile ? " yes" : " no"));
    }
    bool LooksAtFiles() const override { return true; }
    bool FileWanted(std::string_view Name) const override {
        const std::lock_guard<std::mutex> Held(FLock);
        (ScanThreads() == 1 ? Log : Asked).push_back("ask " + std::string(Name));
        return Name.size() > 4 && Name.substr(Name.size() - 4) == ".pas";
    }
    mutable TStringList Log;
    mutable TStringList Asked;

  private:
    mutable std::mutex FLock;
};

// The files of a folder are asked about until one is wanted, folders never; each folder's
// record tells whether it holds one, and the top folder's comes last. Read on several
// threads, the same questions are asked, in any order.
TEST_F(ScanOverFake, FilesAreLookedAtUntilOneIsWanted) {
    Fake.File("src/A/a.txt");
    Fake.File("src/A/u1.pas");
    Fake.File("src/A/u2.pas");
    Fake.Folder("src/A/x.pas");
    Fake.File("src/B/b.txt");
    Fake.File("src/top.pas");
    TUnitSink Sink;
    WalkDirectory(P("src"), TWalkOptions{}, Sink);
    const std::string D(1, PathDelim);
    TStringList Expected{"ask a.txt",
                         "ask u1.pas",
                         P("src/A/x.pas") + D + " no",
                         P("src/A") + D + " yes",
                         "ask b.txt",
                         P("src/B") + D + " no",
                         "ask top.pas",
                         P("src") + D + " top yes"};
    if (ScanThreads() > 1) {
        const auto IsAsk = [](const std::string& Line) { return Line.rfind("ask ", 0) == 0; };
        TStringList Asks;
        std::copy_if(Expected.begin(), Expected.end(), std::back_inserter(Asks), IsAsk);
        Expected.erase(std::remove_if(Expected.begin(), Expected.end(), IsAsk), Expected.end());
        std::sort(Asks.begin(), Asks.end());
        std::sort(Sink.Asked.begin(), Sink.Asked.end());
        EXPECT_EQ(Sink.Asked, Asks);
    }
    EXPECT_EQ(Sink.Log, Expected);
    // Looking at files changes nothing of what is listed.
    EXPECT_EQ(ScanFolders("src"), (TStringList{P("src/A/x.pas"), P("src/A"), P("src/B")}));
}

TEST_F(ScanOverFake, SubtreesPrecedeTheirFolderInDeliveryOrder) {
    Fake.Folder("src/A/A1");
    Fake.Folder("src/A/A2");
    Fake.Folder("src/B");
    Fake.File("src/A/readme.txt");
    EXPECT_EQ(ScanFolders("src"),
              (TStringList{P("src/A/A1"), P("src/A/A2"), P("src/A"), P("src/B")}));
    EXPECT_EQ(Fake.OpenEnumerations(), 0);
}

TEST_F(ScanOverFake, DeliveryOrderIsKeptNotSorted) {
    Fake.Folder("r/zeta");
    Fake.Folder("r/Alpha");
    Fake.Folder("r/beta");
    EXPECT_EQ(ScanFolders("r"), (TStringList{P("r/zeta"), P("r/Alpha"), P("r/beta")}));
}

TEST_F(ScanOverFake, FolderThatCannotBeOpenedIsListedWithoutItsContents) {
    Fake.Folder("r/locked/inner");
    Fake.Folder("r/open/inner");
    Fake.FailStart("r/locked");
    EXPECT_EQ(ScanFolders("r"), (TStringList{P("r/locked"), P("r/open/inner"), P("r/open")}));
    EXPECT_EQ(Fake.OpenEnumerations(), 0);
}

TEST_F(ScanOverFake, TopFolderThatCannotBeOpenedAddsNothing) {
    Fake.Folder("r/a");
    Fake.FailStart("r");
    TStringList List{"kept"};
    ScanDirectory("r", KRecursive, &List, KAnyExtension, KAnyName, KDirectoriesOnly);
    EXPECT_EQ(List, TStringList{"kept"});
}

TEST_F(ScanOverFake, FailedFetchEndsOnlyThatFolder) {
    Fake.Folder("r/a/one");
    Fake.Folder("r/a/two");
    Fake.Folder("r/a/three");
    Fake.Folder("r/b");
    // Entries 0 and 1 are "." and ".."; "one" is 2, the fetch of "two" fails.
    Fake.FailFetch("r/a", 3);
    EXPECT_EQ(ScanFolders("r"), (TStringList{P("r/a/one"), P("r/a"), P("r/b")}));
    EXPECT_EQ(Fake.OpenEnumerations(), 0);
}

TEST_F(ScanOverFake, ExceptionClosesEveryEnumerationAndKeepsWhatWasAdded) {
    Fake.Folder("r/a/b/c");
    Fake.Folder("r/a/b/d");
    Fake.ThrowAtFetch("r/a/b", 3);  // after "c", while three folders are open
    TStringList List;
    EXPECT_THROW(ScanDirectory("r", KRecursive, &List, KAnyExtension, KAnyName, KDirectoriesOnly),
                 std::runtime_error);
    EXPECT_EQ(List, TStringList{P("r/a/b/c")});
    EXPECT_EQ(Fake.OpenEnumerations(), 0);
    EXPECT_EQ(Fake.Started(), 4);
}

TEST_F(ScanOverFake, NonRecursiveScanOpensOnlyTheTopFolder) {
    Fake.Folder("r/a/b");
    Fake.Folder("r/c");
    TStringList List;
    ScanDirectory("r", KTopLevelOnly, &List, KAnyExtension, KAnyName, KDirectoriesOnly);
    EXPECT_EQ(List, (TStringList{P("r/a"), P("r/c")}));
    EXPECT_EQ(Fake.Started(), 1);
}

// The link rule on its own, on every platform: a link to a folder on the current descent
// is listed but not entered, any other link is followed.
TEST_F(ScanOverFake, LinksBackUpTheDescentAreListedButNotEntered) {
    Fake.Folder("r/a/deep");
    Fake.Folder("elsewhere/sub");
    Fake.Link("r/a/back", "r");
    Fake.Link("r/a/self", "r/a");
    Fake.Link("r/out", "elsewhere");
    Fake.Link("elsewhere/up", "r");
    EXPECT_EQ(ScanFolders("r"), (TStringList{P("r/a/deep"), P("r/a/back"), P("r/a/self"), P("r/a"),
                                             P("r/out/sub"), P("r/out/up"), P("r/out")}));
    EXPECT_EQ(Fake.OpenEnumerations(), 0);
}

TEST_F(ScanOverFake, LinkToASiblingIsFollowed) {
    Fake.Folder("r/lib/inner");
    Fake.Link("r/alias", "r/lib");
    EXPECT_EQ(ScanFolders("r"),
              (TStringList{P("r/lib/inner"), P("r/lib"), P("r/alias/inner"), P("r/alias")}));
}

// Every link's identity comes from the folder it opened and every ancestor's from its
// open enumeration (the layer looks no identity up by path, which a rename would fool):
// links back up are recognised.
TEST_F(ScanOverFake, LinksBackUpAreRecognisedWithoutLookingUpPaths) {
    Fake.Folder("r/a/deep");
    Fake.Link("r/a/back", "r");
    Fake.Link("r/a/self", "r/a");
    EXPECT_EQ(ScanFolders("r"),
              (TStringList{P("r/a/deep"), P("r/a/back"), P("r/a/self"), P("r/a")}));
}

TEST_F(ScanOverFake, LinkWhoseIdentityCannotBeHadIsListedButNotEntered) {
    Fake.Folder("r/plain/in");
    Fake.Folder("elsewhere/sub");
    Fake.Link("r/out", "elsewhere");
    Fake.FailIdentity("elsewhere");
    // A folder that is no link needs no identity.
    Fake.FailIdentity("r/plain");
    EXPECT_EQ(ScanFolders("r"), (TStringList{P("r/plain/in"), P("r/plain"), P("r/out")}));
    EXPECT_EQ(Fake.OpenEnumerations(), 0);
}

TEST_F(ScanOverFake, FolderTextHoldingANulAddsNothing) {
    Fake.Folder("r/a");
    TStringList List;
    ScanDirectory(P("r") + std::string(1, '\0') + "x", KRecursive, &List, KAnyExtension, KAnyName,
                  KDirectoriesOnly);
    EXPECT_TRUE(List.empty());
    EXPECT_EQ(Fake.Started(), 0);
}

#ifndef _WIN32
// Below a chain deeper than PATH_MAX: every folder is listed, as `find` lists them.
TEST(ScanDirectory, TreeDeeperThanThePathLimitIsListedWhole) {
    TTempTree Tree;
    const std::string Name(200, 'd');
    const std::size_t Levels = 30;  // paths of over 6,000 bytes
    ASSERT_TRUE(MakeChain(Tree.Root(), Levels, Name, {"x"}));
    const TStringList Expected = FoldersByFind(Tree.Root());
    ASSERT_EQ(Expected.size(), 2 * Levels);
    const auto Longest = std::max_element(
        Expected.begin(), Expected.end(),
        [](const std::string& A, const std::string& B) { return A.size() < B.size(); });
    ASSERT_GT(Longest->size(), static_cast<std::size_t>(PATH_MAX));
    const TStringList List = ScanFolders(Tree.Root());
    TStringList Sorted = List;
    std::sort(Sorted.begin(), Sorted.end());
    EXPECT_EQ(Sorted, Expected);
    EXPECT_TRUE(IsPostOrder(List));
    RemoveBelow(Tree.Root());
}

// A tree deeper than the open-file limit: no folder is lost to it.
TEST(ScanDirectory, TreeDeeperThanTheOpenFileLimitIsListedWhole) {
    TTempTree Tree;
    const std::size_t Levels = 300;
    ASSERT_TRUE(MakeChain(Tree.Root(), Levels, "d", {"x", "y"}));
    const TStringList Expected = FoldersByFind(Tree.Root());
    ASSERT_EQ(Expected.size(), 3 * Levels);
    TStringList List;
    {
        TOpenFileLimit Limit(64);
        ASSERT_TRUE(Limit.Set());
        List = ScanFolders(Tree.Root());
    }
    TStringList Sorted = List;
    std::sort(Sorted.begin(), Sorted.end());
    EXPECT_EQ(Sorted, Expected);
    EXPECT_TRUE(IsPostOrder(List));
    RemoveBelow(Tree.Root());
}

// Renames the tree's top folder when the scan enters a folder named a, and gives up after
// a number of folders (a scan that enters a cycle would otherwise not end).
class TRenameDuringScan final : public TScanObserver {
  public:
    TRenameDuringScan(std::string From, std::string To)
        : FFrom(std::move(From)), FTo(std::move(To)) {}
    void FolderEntered(const std::string& Folder, std::size_t) override {
        ++Entered;
        if (!Renamed && Folder.size() >= 3 && Folder.compare(Folder.size() - 3, 3, "/a/") == 0)
            Renamed = std::rename(FFrom.c_str(), FTo.c_str()) == 0;
    }
    bool StopRequested() const override { return Entered > 100; }

    int Entered = 0;
    bool Renamed = false;

  private:
    std::string FFrom, FTo;
};

// Folders are opened from their parents and identities come from open folders: renaming
// the tree during the scan loses nothing and makes no cycle look safe.
TEST(ScanDirectory, RenamingTheTreeDuringTheScanLosesNothing) {
    TTempTree Tree;
    Tree.Folder("r/a/b/c");
    if (!Tree.FolderLink("r/a/up", "..") || !Tree.FolderLink("r/a/self", "."))
        GTEST_SKIP() << "no folder links on this system";
    TRenameDuringScan Observer(Tree.Path("r"), Tree.Path("r2"));
    TStringList List;
    ScanDirectory(Tree.Path("r"), KRecursive, &List, KAnyExtension, KAnyName, KDirectoriesOnly,
                  &Observer);
    EXPECT_TRUE(Observer.Renamed);
    EXPECT_LE(Observer.Entered, 100);
    EXPECT_EQ(RelativeSorted(List, Tree.Path("r")),
              (TStringList{"a", "a/b", "a/b/c", "a/self", "a/up"}));
    EXPECT_TRUE(IsPostOrder(List));
}

// Renames the folder From when the scan enters a folder whose path ends with Deepest,
// and puts another folder under the old name holding a folder named "impostor".
class TRenameDeepDown final : public TScanObserver {
  public:
    TRenameDeepDown(std::string From, std::string To, std::string Deepest)
        : FFrom(std::move(From)), FTo(std::move(To)), FDeepest(std::move(Deepest)) {}
    void FolderEntered(const std::string& Folder, std::size_t) override {
        if (Renamed) ++EnteredAfter;
        if (Renamed || Folder.size() < FDeepest.size() ||
            Folder.compare(Folder.size() - FDeepest.size(), FDeepest.size(), FDeepest) != 0)
            return;
        Renamed = std::rename(FFrom.c_str(), FTo.c_str()) == 0 &&
                  ::mkdir(FFrom.c_str(), 0755) == 0 &&
                  ::mkdir((FFrom + "/impostor").c_str(), 0755) == 0;
    }
    bool StopRequested() const override { return false; }

    bool Renamed = false;
    int EnteredAfter = 0;

  private:
    std::string FFrom, FTo, FDeepest;
};

// Deeper than the open-file limit lets the whole descent stay open, a folder that had to
// close and is renamed before a folder inside it is reached: exactly the contents of
// the folders then reached through it are left out, each of those folders is told with
// the system's reason, and the folder put in its place under the old name is never
// listed.
TEST(ScanDirectory, RenamingAClosedFolderDeepDownLosesOnlyWhatIsToldOf) {
    TTempTree Tree;
    constexpr std::size_t Levels = 100;
    // Every level holds the folders a to h, made in that order; the chain goes on
    // through the one the file system delivers in the middle (its order is the same for
    // the same names made the same way), so that half of them are read after the
    // descent. Each of the others holds a folder, so that what is not read shows.
    std::vector<std::string> Letters;
    for (char C = 'a'; C <= 'h'; ++C) Letters.push_back(std::string(1, C));
    Tree.Folder("probe");
    for (const std::string& Letter : Letters) Tree.Folder("probe/" + Letter);
    std::string Chain;
    {
        const int Probe = ::open(Tree.Path("probe").c_str(), KTreeOpenFlags);
        ASSERT_GE(Probe, 0);
        const std::vector<std::string> Order = NamesIn(Probe);
        ::close(Probe);
        ASSERT_EQ(Order.size(), Letters.size());
        Chain = Order[Order.size() / 2];
    }
    std::filesystem::remove_all(FsPath(Tree.Path("probe")));
    {
        int Fd = ::open(Tree.Root().c_str(), KTreeOpenFlags);
        for (std::size_t I = 0; I < Levels && Fd >= 0; ++I) {
            for (const std::string& Letter : Letters) {
                ASSERT_EQ(::mkdirat(Fd, Letter.c_str(), 0755), 0);
                if (Letter == Chain) continue;
                const int Side = ::openat(Fd, Letter.c_str(), KTreeOpenFlags);
                ASSERT_GE(Side, 0);
                ASSERT_EQ(::mkdirat(Side, "inner", 0755), 0);
                ::close(Side);
            }
            const int Child = ::openat(Fd, Chain.c_str(), KTreeOpenFlags);
            ::close(Fd);
            Fd = Child;
        }
        if (Fd >= 0) ::close(Fd);
    }
    const TStringList Before = FoldersByFind(Tree.Root());
    std::string Deepest;
    for (std::size_t I = 0; I < Levels; ++I) Deepest += "/" + Chain;
    TRenameDeepDown Observer(Tree.Path(Chain), Tree.Path("moved"), Deepest + "/");
    TNotReadHeard Sink;
    {
        TOpenFileLimit Limit(40);
        ASSERT_TRUE(Limit.Set());
        WalkDirectory(Tree.Root(), TWalkOptions{}, Sink, &Observer);
    }
    const TStringList& List = Sink.Listed;
    ASSERT_TRUE(Observer.Renamed);
    if (Sink.NotRead.empty() && Observer.EnteredAfter == 0)
        GTEST_SKIP() << "this file system delivered every folder beside the chain before it";
    for (const std::string& Path : List) EXPECT_EQ(Path.find("impostor"), std::string::npos);
    TStringList Missing;
    TStringList Sorted = List;
    std::sort(Sorted.begin(), Sorted.end());
    std::set_difference(Before.begin(), Before.end(), Sorted.begin(), Sorted.end(),
                        std::back_inserter(Missing));
    // Exactly what lies below the folders told of is missing.
    TStringList Told;
    for (const std::string& Path : Before)
        for (const std::string& Folder : Sink.NotRead)
            if (Path.compare(0, Folder.size(), Folder) == 0) {
                Told.push_back(Path);
                break;
            }
    EXPECT_FALSE(Sink.NotRead.empty());
    EXPECT_EQ(Missing, Told);
    // Read ahead on other threads, a folder may be reached while the observer renames,
    // before the impostor is in place: then it is missing.
    const std::string Stale = std::generic_category().message(ESTALE);
    const std::string Gone = ScanThreads() > 1 ? std::generic_category().message(ENOENT) : Stale;
    for (const std::string& Reason : Sink.Reasons)
        EXPECT_TRUE(Reason == Stale || Reason == Gone) << Reason;
    RemoveBelow(Tree.Root());
}

TEST(ScanDirectory, FolderTextHoldingANulAddsNothing) {
    TTempTree Tree;
    Tree.Folder("a/b");
    for (const std::string& Text :
         {Tree.Root() + std::string(1, '\0'), Tree.Root() + std::string(1, '\0') + "/a"}) {
        TStringList List;
        ScanDirectory(Text, KRecursive, &List, KAnyExtension, KAnyName, KDirectoriesOnly);
        EXPECT_TRUE(List.empty());
    }
}
#endif

}  // namespace

namespace {

// Records what the scan reports and asks it to stop after a number of folders.
class TStopAfter final : public TScanObserver {
  public:
    explicit TStopAfter(std::size_t Folders) : FLimit(Folders) {}
    void FolderEntered(const std::string& Folder, std::size_t Listed) override {
        Entered.push_back(Folder);
        ListedSoFar.push_back(Listed);
    }
    bool StopRequested() const override { return Entered.size() >= FLimit; }

    TStringList Entered;
    std::vector<std::size_t> ListedSoFar;

  private:
    std::size_t FLimit;
};

TEST_F(ScanOverFake, ObserverIsToldOfEveryFolderRead) {
    Fake.Folder("src/A/A1");
    Fake.Folder("src/B");
    TStopAfter Observer(100);
    TStringList List;
    ScanDirectory(P("src"), KRecursive, &List, KAnyExtension, KAnyName, KDirectoriesOnly,
                  &Observer);
    EXPECT_EQ(List, (TStringList{P("src/A/A1"), P("src/A"), P("src/B")}));
    const std::string D(1, PathDelim);
    EXPECT_EQ(Observer.Entered,
              (TStringList{P("src") + D, P("src/A") + D, P("src/A/A1") + D, P("src/B") + D}));
    EXPECT_EQ(Observer.ListedSoFar, (std::vector<std::size_t>{0, 0, 0, 2}));
    // What the list held before counts as listed.
    TStopAfter Appending(100);
    TStringList Kept{"kept"};
    ScanDirectory(P("src"), KRecursive, &Kept, KAnyExtension, KAnyName, KDirectoriesOnly,
                  &Appending);
    EXPECT_EQ(Appending.ListedSoFar, (std::vector<std::size_t>{1, 1, 1, 3}));
}

// Keeps what a scan hands on.
class TCollectingSink final : public TScanSink {
  public:
    void Hear(const TScanRecord& Record) override {
        if (Record.Listed) Paths.emplace_back(Record.ListedPath());
    }
    TStringList Paths;
};

// A scan that hands its paths to a sink, rather than appending them to a list, hands on
// the same paths in the same order, tells its observer the same, and a stop keeps what
// was handed on; a missing folder hands on nothing.
TEST_F(ScanOverFake, SinkIsHandedWhatAListWouldHold) {
    Fake.Folder("src/A/A1");
    Fake.Folder("src/A/A2");
    Fake.Folder("src/B");
    Fake.File("src/A/readme.txt");
    struct TCase {
        std::size_t StopAfter;
        TStringList Expected;
    };
    const TCase Cases[] = {{100, {P("src/A/A1"), P("src/A/A2"), P("src/A"), P("src/B")}},
                           {4, {P("src/A/A1")}}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.StopAfter);
        TStopAfter ToList(Case.StopAfter);
        TStringList List;
        ScanDirectory(P("src"), KRecursive, &List, KAnyExtension, KAnyName, KDirectoriesOnly,
                      &ToList);
        TStopAfter ToSink(Case.StopAfter);
        TCollectingSink Sink;
        WalkDirectory(P("src"), TWalkOptions{}, Sink, &ToSink);
        EXPECT_EQ(Sink.Paths, Case.Expected);
        EXPECT_EQ(Sink.Paths, List);
        EXPECT_EQ(ToSink.Entered, ToList.Entered);
        EXPECT_EQ(ToSink.ListedSoFar, ToList.ListedSoFar);
        EXPECT_EQ(Fake.OpenEnumerations(), 0);
    }
    TCollectingSink Nothing;
    WalkDirectory(P("missing"), TWalkOptions{}, Nothing);
    EXPECT_TRUE(Nothing.Paths.empty());
}

// Logs every record a walk hands on, and wants nothing below the folders named p.
class TRecordLog final : public TScanSink {
  public:
    void Hear(const TScanRecord& Record) override {
        static const char* const KReadings[] = {"not entered", "whole", "partly"};
        std::string Line(Record.Path);
        Line += Record.Top ? " top" : Record.Listed ? " listed" : " unlisted";
        Line += Record.Folder ? " folder " : " file ";
        Line += KReadings[static_cast<int>(Record.Reading)];
        if (!Record.Reason.empty()) Line += " (" + std::string(Record.Reason) + ")";
        Log.push_back(Line);
    }
    bool WantsPathsBelow(const std::string& Folder) const override {
        return Folder.size() < 2 || Folder.compare(Folder.size() - 2, 1, "p") != 0;
    }
    TStringList Log;
};

// One stream: each entry listed and each folder gone into is heard once, in post-order,
// with how far it was read and why not, whether it is listed, and the top folder last,
// unlisted. A folder below which nothing is wanted is heard, not entered.
TEST(ScanDirectoryFaults, EveryFolderIsHeardOnceWithHowFarItWasRead) {
    TFakeFileSearch Fake;
    Fake.Folder("r/a/locked/inner");
    Fake.Folder("r/a/open");
    Fake.Folder("r/p/below");
    Fake.File("r/unit.x");
    Fake.Folder("r/b.x/inner");
    Fake.FailStart("r/a/locked");
    Fake.FailFetch("r/b.x", 3);
    TFileSearchOverride Use(Fake);
    const std::string D(1, PathDelim);
    struct TCase {
        const char* Title;
        TWalkOptions Options;
        TStringList Heard;
    };
    const TCase Cases[] = {
        {"FoldersOnly",
         {},
         {P("r/a/locked") + D + " listed folder partly (fake error 3)",
          P("r/a/open") + D + " listed folder whole", P("r/a") + D + " listed folder whole",
          P("r/p") + D + " listed folder not entered",
          P("r/b.x/inner") + D + " listed folder whole",
          P("r/b.x") + D + " listed folder partly (fake error 5)",
          P("r") + D + " top folder whole"}},
        {"OnlyTheExtensionListed",
         {.Entries = TWalkEntries::Every, .Extension = ".x"},
         {P("r/a/locked") + D + " unlisted folder partly (fake error 3)",
          P("r/a/open") + D + " unlisted folder whole", P("r/a") + D + " unlisted folder whole",
          P("r/unit.x") + " listed file not entered",
          P("r/b.x/inner") + D + " unlisted folder whole",
          P("r/b.x") + D + " listed folder partly (fake error 5)",
          P("r") + D + " top folder whole"}},
        {"TopLevelOnly",
         {.Depth = TWalkDepth::TopLevelOnly, .Entries = TWalkEntries::Every},
         {P("r/a") + D + " listed folder not entered", P("r/p") + D + " listed folder not entered",
          P("r/unit.x") + " listed file not entered", P("r/b.x") + D + " listed folder not entered",
          P("r") + D + " top folder whole"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Title);
        TRecordLog Sink;
        WalkDirectory("r", Case.Options, Sink);
        EXPECT_EQ(Sink.Log, Case.Heard);
    }
    // The top folder's records too: one that cannot be opened, one below which nothing is
    // wanted.
    Fake.FailStart("r");
    TRecordLog Sink;
    WalkDirectory("r", TWalkOptions{}, Sink);
    WalkDirectory("p", TWalkOptions{}, Sink);
    EXPECT_EQ(Sink.Log, (TStringList{P("r") + D + " top folder partly (fake error 3)"}));
}

// Every folder that cannot be opened, or whose reading fails part-way, is heard as read
// only partly with the layer's words for the reason, the typed folder included; reaching
// the end of a folder's entries is no failure. What is listed is what ScanDirectory
// appends.
TEST(ScanDirectoryFaults, ObserverHearsOfEveryFolderThatCouldNotBeRead) {
    struct TCase {
        const char* Title;
        std::function<void(TFakeFileSearch&)> Break;
        TStringList Heard;
    };
    const std::string D(1, PathDelim);
    const TCase Cases[] = {
        {"Nothing", [](TFakeFileSearch&) {}, {}},
        {"SubfolderNotOpened",
         [](TFakeFileSearch& F) { F.FailStart("r/a/locked"); },
         {P("r/a/locked") + D + " fake error 3"}},
        {"TopFolderNotOpened",
         [](TFakeFileSearch& F) { F.FailStart("r"); },
         {P("r") + D + " fake error 3"}},
        {"ReadingEndsPartWay",
         [](TFakeFileSearch& F) { F.FailFetch("r/a", 3); },
         {P("r/a") + D + " fake error 5"}},
        {"Two",
         [](TFakeFileSearch& F) {
             F.FailStart("r/b");
             F.FailFetch("r/a/locked", 2);
         },
         {P("r/a/locked") + D + " fake error 5", P("r/b") + D + " fake error 3"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Title);
        TFakeFileSearch Fake;
        Fake.Folder("r/a/locked/inner");
        Fake.Folder("r/a/open");
        Fake.Folder("r/b/inner");
        Case.Break(Fake);
        TFileSearchOverride Use(Fake);
        TNotReadHeard Sink;
        WalkDirectory("r", TWalkOptions{}, Sink);
        EXPECT_EQ(Sink.Heard(), Case.Heard);
        EXPECT_EQ(Sink.Listed, ScanFolders("r"));
    }
}

TEST_F(ScanOverFake, StopEndsTheScanAndClosesEveryEnumeration) {
    Fake.Folder("src/A/A1/A2");
    Fake.Folder("src/B");
    TStopAfter Observer(2);
    TStringList List{"kept"};
    ScanDirectory(P("src"), KRecursive, &List, KAnyExtension, KAnyName, KDirectoriesOnly,
                  &Observer);
    EXPECT_EQ(List, TStringList{"kept"});
    EXPECT_EQ(Observer.Entered.size(), 2u);
    EXPECT_EQ(Fake.OpenEnumerations(), 0);
}

}  // namespace
