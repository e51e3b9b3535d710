// The scanner over an in-memory file-search layer: exact order, and what happens when
// the file system fails.

#include <gtest/gtest.h>

#include <stdexcept>

#include "FakeFileSearch.h"
#include "ScanHelpers.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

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
    ScanDirectory("r", true, &List, "", "", true);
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
    EXPECT_THROW(ScanDirectory("r", true, &List, "", "", true), std::runtime_error);
    EXPECT_EQ(List, TStringList{P("r/a/b/c")});
    EXPECT_EQ(Fake.OpenEnumerations(), 0);
    EXPECT_EQ(Fake.Started(), 4);
}

TEST_F(ScanOverFake, NonRecursiveScanOpensOnlyTheTopFolder) {
    Fake.Folder("r/a/b");
    Fake.Folder("r/c");
    TStringList List;
    ScanDirectory("r", false, &List, "", "", true);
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

#ifndef _WIN32
// A chain of folders deeper than the longest path the system opens. Made and removed
// through handles, as no full path reaches the bottom.
class DeepChain {
  public:
    explicit DeepChain(const std::string& Top, std::size_t Levels) {
        Fds.push_back(::open(Top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        for (std::size_t I = 0; I < Levels && Fds.back() >= 0; ++I) {
            if (::mkdirat(Fds.back(), "d", 0755) != 0) break;
            Fds.push_back(::openat(Fds.back(), "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        }
    }
    ~DeepChain() {
        for (std::size_t I = Fds.size(); I-- > 0;) {
            if (Fds[I] < 0) continue;
            if (I + 1 < Fds.size()) ::unlinkat(Fds[I], "d", AT_REMOVEDIR);
            ::close(Fds[I]);
        }
    }
    std::size_t Levels() const { return Fds.size() - 1; }

  private:
    std::vector<int> Fds;
};

TEST(ScanDirectory, TreeDeeperThanThePathLimitEndsAtTheLimit) {
    TTempTree Tree;
    const std::size_t Levels = PATH_MAX / 2 + 100;
    DeepChain Chain(Tree.Root(), Levels);
    ASSERT_EQ(Chain.Levels(), Levels);
    const TStringList List = ScanFolders(Tree.Root());
    ASSERT_FALSE(List.empty());
    EXPECT_LT(List.size(), Levels);
    // A chain: each folder follows its own subfolder, the top's child comes last.
    EXPECT_EQ(List.back(), Tree.Path("d"));
    for (std::size_t I = 0; I + 1 < List.size(); ++I) ASSERT_EQ(List[I], List[I + 1] + "/d") << I;
    // The deepest listed folder is the first that could not be opened: its path with the
    // delimiter no longer fits, its parent's did.
    EXPECT_GE(List.front().size() + 1, static_cast<std::size_t>(PATH_MAX));
    EXPECT_LT(List[1].size() + 1, static_cast<std::size_t>(PATH_MAX));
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
    ScanDirectory(P("src"), true, &List, "", "", true, &Observer);
    EXPECT_EQ(List, (TStringList{P("src/A/A1"), P("src/A"), P("src/B")}));
    const std::string D(1, PathDelim);
    EXPECT_EQ(Observer.Entered,
              (TStringList{P("src") + D, P("src/A") + D, P("src/A/A1") + D, P("src/B") + D}));
    EXPECT_EQ(Observer.ListedSoFar, (std::vector<std::size_t>{0, 0, 0, 2}));
}

TEST_F(ScanOverFake, StopEndsTheScanAndClosesEveryEnumeration) {
    Fake.Folder("src/A/A1/A2");
    Fake.Folder("src/B");
    TStopAfter Observer(2);
    TStringList List{"kept"};
    ScanDirectory(P("src"), true, &List, "", "", true, &Observer);
    EXPECT_EQ(List, TStringList{"kept"});
    EXPECT_EQ(Observer.Entered.size(), 2u);
    EXPECT_EQ(Fake.OpenEnumerations(), 0);
}

}  // namespace
