// The Scan command leaves unread every folder whose path holds an exclusion item: its
// results are byte for byte those of filtering a full scan afterwards, over random
// trees and random filters, and what it leaves unread is exactly what nobody keeps.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "FakeFileSearch.h"
#include "FilterText.h"
#include "FullScanResults.h"
#include "ScanCommand.h"

namespace {

// Hears which folders the scan reads, in order.
class TEnteredFolders final : public TScanCommandObserver {
  public:
    void FolderEntered(const std::string& Folder, std::size_t) override {
        Folders.push_back(Folder);
    }
    bool StopRequested() const override { return false; }
    TStringList Folders;
};

// Hears which folders could not be read.
class TNotRead final : public TScanCommandObserver {
  public:
    void FolderEntered(const std::string&, std::size_t) override {}
    bool StopRequested() const override { return false; }
    void Heard(const TScanRecord& Record) override {
        if (Record.Reading == TFolderReading::Partly) Folders.emplace_back(Record.Path);
    }
    TStringList Folders;
};

// Names that filters find pieces of: version-control folders, blanks, commas, quotes,
// names that are not UTF-8, and one that holds an item exactly.
const std::vector<std::string> KNames = {"a",           "b",     "ab",  ".svn", "node_modules",
                                         " a",          "b ",    "a,b", "q\"r", "caf\xE9",
                                         "caf\xC3\xA9", "x.old", "lib", "Lib"};

// Pieces that filters are made of besides pieces of real paths.
const std::vector<std::string> KFilterPieces = {"",   " ",    "a",   ".svn", "node", "b ",
                                                "\"", "\"\"", "old", "\xE9", "zzz",  "Lib"};

struct TRandomTree {
    std::string Root;
    TStringList Folders;  // below the root, "/"-separated, parents first
};

// A tree of up to 40 folders under a root that itself sometimes holds a name filters
// take; a few links, to siblings and back up, and a few files.
TRandomTree MakeRandomTree(std::mt19937& Random, TFakeFileSearch& Fake) {
    const auto Pick = [&Random](std::size_t Count) {
        return std::uniform_int_distribution<std::size_t>(0, Count - 1)(Random);
    };
    TRandomTree Tree;
    Tree.Root = Pick(4) == 0 ? "r" + KNames[Pick(KNames.size())] : "r";
    Fake.Folder(Tree.Root);
    const std::size_t Count = 1 + Pick(40);
    for (std::size_t I = 0; I < Count; ++I) {
        const std::size_t Parent = Pick(Tree.Folders.size() + 1);
        const std::string Base = Parent == Tree.Folders.size() ? Tree.Root : Tree.Folders[Parent];
        const std::string Path = Base + "/" + KNames[Pick(KNames.size())];
        switch (Pick(10)) {
            case 0:
                Fake.File(Path + ".txt");
                break;
            case 1:
                Fake.Link(Path + "-link", Tree.Folders.empty()
                                              ? Tree.Root
                                              : Tree.Folders[Pick(Tree.Folders.size())]);
                break;
            default:
                Fake.Folder(Path);
                Tree.Folders.push_back(Path);
        }
    }
    return Tree;
}

// One to three items: pieces of the tree's paths (delimiters included) or of the list
// above, joined by commas, now and then with a blank after a comma.
std::string MakeRandomFilter(std::mt19937& Random, const TRandomTree& Tree) {
    const auto Pick = [&Random](std::size_t Count) {
        return std::uniform_int_distribution<std::size_t>(0, Count - 1)(Random);
    };
    std::string Filter;
    const std::size_t Items = 1 + Pick(3);
    for (std::size_t I = 0; I < Items; ++I) {
        if (I > 0) Filter += Pick(5) == 0 ? ", " : ",";
        if (Pick(3) == 0 || Tree.Folders.empty()) {
            Filter += KFilterPieces[Pick(KFilterPieces.size())];
            continue;
        }
        const std::string Path =
            NativePath(Tree.Root + "/" + Tree.Folders[Pick(Tree.Folders.size())]);
        const std::size_t Start = Pick(Path.size());
        Filter += Path.substr(Start, 1 + Pick(6));
    }
    return Filter;
}

TEST(PrunedScan, GivesTheResultsOfFilteringAFullScanOverRandomTrees) {
    constexpr std::uint32_t KTrees = 120;
    std::size_t LeftUnread = 0;  // folders the full scan read and the pruned one did not
    for (std::uint32_t Seed = 1; Seed <= KTrees; ++Seed) {
        std::mt19937 Random(Seed);
        TFakeFileSearch Fake;
        const TRandomTree Tree = MakeRandomTree(Random, Fake);
        TFileSearchOverride Use(Fake);
        for (int Round = 0; Round < 5; ++Round) {
            const std::string Filter = MakeRandomFilter(Random, Tree);
            SCOPED_TRACE("seed " + std::to_string(Seed) + ", filter [" + Filter + "], root " +
                         Tree.Root);
            TEnteredFolders FullReads;
            const TWholeResults Expected =
                ResultsOfFolderList(ListEveryFolder(Tree.Root, &FullReads), Filter);
            TEnteredFolders PrunedReads;
            const int StartedBefore = Fake.Started();
            const TWholeResults Pruned = WholeScan(Tree.Root, Filter, &PrunedReads);
            ASSERT_EQ(Pruned.Line, Expected.Line);
            ASSERT_EQ(Pruned.Lines, Expected.Lines);
            ASSERT_EQ(Pruned.NotInLine, Expected.NotInLine);

            // Read: exactly the folders whose paths hold no item, in the full scan's order;
            // and nothing is opened that was not announced.
            const TStringList Items = ExclusionList(Filter);
            TStringList Kept;
            for (const std::string& Folder : FullReads.Folders)
                if (PassesExclusions(Items, Folder)) Kept.push_back(Folder);
            ASSERT_EQ(PrunedReads.Folders, Kept);
            ASSERT_LE(static_cast<std::size_t>(Fake.Started() - StartedBefore),
                      PrunedReads.Folders.size());
            LeftUnread += FullReads.Folders.size() - PrunedReads.Folders.size();
        }
    }
    // The trees and filters did make the scan leave folders unread.
    EXPECT_GT(LeftUnread, KTrees);
}

struct TPruneCase {
    const char* Title;
    std::string Root;
    TStringList Folders;  // "/"-separated, below Root
    std::string Filter;
    TStringList Read;  // the folders read, "/"-separated, with the final delimiter
};

// The cases that matter, one by one: the typed folder holding an item, an item that ends
// with the delimiter (the folder is listed, nothing below it read), an item that spans a
// name and what follows it, and an empty filter.
TEST(PrunedScan, ReadsOnlyFoldersBelowWhichSomethingIsKept) {
    const TPruneCase Cases[] = {
        {"TypedFolderHoldsAnItem", "proj.svn", {"a/b", "c"}, ".svn", {}},
        {"WorkingCopy",
         "r",
         {"a/.svn/x", "a/src", "b"},
         ".svn",
         {"r/", "r/a/", "r/a/src/", "r/b/"}},
        {"ItemEndingInTheDelimiter",
         "r",
         {"lib/x/y", "libs/z"},
         "lib/",
         {"r/", "r/libs/", "r/libs/z/"}},
        {"ItemSpanningANameAndItsChild",
         "r",
         {"ab/cd", "ab/xy"},
         "b/c",
         {"r/", "r/ab/", "r/ab/xy/"}},
        {"EmptyFilter", "r", {"a/b"}, "", {"r/", "r/a/", "r/a/b/"}},
        {"CommasOnly", "r", {"a"}, ",,", {"r/", "r/a/"}},
    };
    for (const TPruneCase& Case : Cases) {
        SCOPED_TRACE(Case.Title);
        TFakeFileSearch Fake;
        Fake.Folder(Case.Root);
        for (const std::string& Folder : Case.Folders) Fake.Folder(Case.Root + "/" + Folder);
        TFileSearchOverride Use(Fake);
        const std::string Filter = NativePath(Case.Filter);
        TEnteredFolders Reads;
        const TWholeResults Pruned = WholeScan(Case.Root, Filter, &Reads);
        TStringList Expected;
        for (const std::string& Folder : Case.Read) Expected.push_back(NativePath(Folder));
        EXPECT_EQ(Reads.Folders, Expected);
        EXPECT_EQ(Fake.Started(), static_cast<int>(Expected.size()));
        const TWholeResults Full = ResultsOfFolderList(ListEveryFolder(Case.Root), Filter);
        EXPECT_EQ(Pruned.Line, Full.Line);
        EXPECT_EQ(Pruned.Lines, Full.Lines);
    }
}

// A package store that fans out through links (two at every level, each to the next
// level) below an excluded folder: the full scan walks every path through it, the pruned
// one does not open it at all.
TEST(PrunedScan, LinkFanOutInsideAnExcludedFolderIsNotWalked) {
    TFakeFileSearch Fake;
    Fake.Folder("app/src");
    constexpr int KLevels = 10;
    for (int Level = 0; Level < KLevels; ++Level) {
        const std::string Here = "app/node_modules/.pnpm/l" + std::to_string(Level);
        const std::string Next = "app/node_modules/.pnpm/l" + std::to_string(Level + 1);
        Fake.Folder(Next);
        Fake.Link(Here + "/one", Next);
        Fake.Link(Here + "/two", Next);
    }
    TFileSearchOverride Use(Fake);
    const TStringList Full = ListEveryFolder("app");
    EXPECT_GT(Full.size(), std::size_t{1} << KLevels);
    const int StartedBefore = Fake.Started();
    const TWholeResults Pruned = WholeScan("app", "node_modules");
    EXPECT_EQ(Fake.Started() - StartedBefore, 2);  // app and app/src
    EXPECT_EQ(Pruned.Line, NativePath("app/src") + ";");
}

// A folder that cannot be read is not reported when it lies below an excluded one: it is
// never opened.
TEST(PrunedScan, UnreadableFolderBelowAnExcludedOneIsNotReported) {
    TFakeFileSearch Fake;
    Fake.Folder("r/.svn/locked/x");
    Fake.Folder("r/locked/x");
    Fake.FailStart("r/.svn/locked");
    Fake.FailStart("r/locked");
    TFileSearchOverride Use(Fake);
    TNotRead Observer;
    WholeScan("r", ".svn", &Observer);
    EXPECT_EQ(Observer.Folders, TStringList{NativePath("r/locked/")});
}

}  // namespace
