// The file-search layer in force (the native one, or the portable one in the suite run
// over it): directory test, enumeration, attributes, mask, identity, relative opening,
// refused names and the open-file limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "FileSearch.h"
#include "TempTree.h"

#ifndef _WIN32
#include <cstdio>

#include "HandleTree.h"
#include "OpenFileLimit.h"
#endif

namespace {

// Every entry of Folder with its attributes, under the given mask.
std::map<std::string, unsigned> Enumerate(const std::string& Folder, unsigned Mask) {
    std::map<std::string, unsigned> Entries;
    TFileSearch& Layer = CurrentFileSearch();
    TSearchRec Rec;
    for (int Result = Layer.FindFirst(Folder + PathDelim + "*.*", Mask, Rec); Result == 0;
         Result = Layer.FindNext(Rec))
        Entries[Rec.Name] = Rec.Attr;
    return Entries;
}

TEST(FileSearchLayer, DirectoryTestAcceptsOnlyExistingFolders) {
    TTempTree Tree;
    Tree.Folder("dir");
    Tree.File("file.txt");
    EXPECT_TRUE(DirectoryExists(Tree.Root()));
    EXPECT_TRUE(DirectoryExists(Tree.Path("dir")));
    EXPECT_TRUE(DirectoryExists(Tree.Path("dir") + PathDelim));
    EXPECT_FALSE(DirectoryExists(Tree.Path("file.txt")));
    EXPECT_FALSE(DirectoryExists(Tree.Path("missing")));
    EXPECT_FALSE(DirectoryExists(""));
}

TEST(FileSearchLayer, EnumerationReportsNamesAndDirectoryAttribute) {
    TTempTree Tree;
    Tree.Folder("dir");
    Tree.Folder(".hidden");
    Tree.File("file.txt");
    const auto Entries = Enumerate(Tree.Root(), faAnyFile);
    ASSERT_EQ(Entries.count("dir"), 1u);
    ASSERT_EQ(Entries.count(".hidden"), 1u);
    ASSERT_EQ(Entries.count("file.txt"), 1u);
    EXPECT_TRUE(Entries.at("dir") & faDirectory);
    EXPECT_TRUE(Entries.at(".hidden") & faDirectory);
    EXPECT_FALSE(Entries.at("file.txt") & faDirectory);
    EXPECT_FALSE(Entries.at("dir") & faSymLink);
}

TEST(FileSearchLayer, NamesBeginningWithADotAreHidden) {
    TTempTree Tree;
    Tree.Folder(".svn");
#ifdef _WIN32
    // Windows marks nothing hidden by its name alone; Wine does, Windows needs the bit.
    ::SetFileAttributesA(Tree.Path(".svn").c_str(),
                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
#endif
    EXPECT_TRUE(Enumerate(Tree.Root(), faAnyFile).at(".svn") & faHidden);
}

TEST(FileSearchLayer, MaskHoldsBackHiddenAndDirectoriesItDoesNotName) {
    TTempTree Tree;
    Tree.Folder("dir");
    Tree.Folder(".hidden");
    Tree.File("file.txt");
    Tree.File(".hidden-file");
    const auto Plain = Enumerate(Tree.Root(), faReadOnly | faArchive);
    EXPECT_EQ(Plain.count("file.txt"), 1u);
    EXPECT_EQ(Plain.count("dir"), 0u);
    EXPECT_EQ(Plain.count(".hidden"), 0u);
    EXPECT_EQ(Plain.count(".hidden-file"), 0u);
    const auto WithFolders = Enumerate(Tree.Root(), faDirectory | faArchive);
    EXPECT_EQ(WithFolders.count("dir"), 1u);
    EXPECT_EQ(WithFolders.count(".hidden"), 0u);
}

TEST(FileSearchLayer, LinksToFoldersCarryTheDirectoryAttribute) {
    TTempTree Tree;
    Tree.Folder("target");
    if (!Tree.FolderLink("to-target", Tree.Path("target")) ||
        !Tree.FolderLink("dangling", Tree.Path("gone")))
        GTEST_SKIP() << "no folder links on this system";
    const auto Entries = Enumerate(Tree.Root(), faAnyFile);
    EXPECT_EQ(Entries.at("to-target") & (faDirectory | faSymLink), faDirectory | faSymLink);
    // Only a link whose target exists as a folder is a folder.
    EXPECT_FALSE(Entries.at("dangling") & faDirectory);
}

TEST(FileSearchLayer, FailuresAreNonZeroCodes) {
    TTempTree Tree;
    TFileSearch& Layer = CurrentFileSearch();
    TSearchRec Rec;
    EXPECT_NE(Layer.FindFirst(Tree.Path("missing") + PathDelim + "*.*", faAnyFile, Rec), 0);
    EXPECT_EQ(Rec.FindHandle, nullptr);

    Tree.File("only.txt");
    ASSERT_EQ(Layer.FindFirst(Tree.Root() + PathDelim + "only.*", faAnyFile, Rec), 0);
    EXPECT_EQ(Rec.Name, "only.txt");
    // Running out of entries is an error, and stays one.
    EXPECT_NE(Layer.FindNext(Rec), 0);
    EXPECT_NE(Layer.FindNext(Rec), 0);
}

// The identity of the folder Path names, from an enumeration of it of its own; false when
// it cannot be had.
bool FolderIdByPath(TFileSearch& Layer, const std::string& Path, TFileId& Id) {
    TSearchRec Rec;
    return Layer.FindFirst(FolderPathWithDelimiter(Path) + "*.*", faAnyFile, Rec) == 0 &&
           Layer.FolderIdOf(Rec, Id);
}

TEST(FileSearchLayer, FolderIdentityFollowsLinks) {
    TTempTree Tree;
    Tree.Folder("a/b");
    Tree.Folder("c");
    TFileSearch& Layer = CurrentFileSearch();
    TFileId A, AgainA, C, Unused;
    ASSERT_TRUE(FolderIdByPath(Layer, Tree.Path("a"), A));
    ASSERT_TRUE(FolderIdByPath(Layer, Tree.Path("a/b/..") + PathDelim, AgainA));
    ASSERT_TRUE(FolderIdByPath(Layer, Tree.Path("c"), C));
    EXPECT_EQ(A, AgainA);
    EXPECT_FALSE(A == C);
    EXPECT_FALSE(FolderIdByPath(Layer, Tree.Path("missing"), Unused));
    if (Tree.FolderLink("link", Tree.Path("a"))) {
        TFileId Linked;
        ASSERT_TRUE(FolderIdByPath(Layer, Tree.Path("link"), Linked));
        EXPECT_EQ(Linked, A);
    }
}

TEST(FileSearchLayer, FolderIsOpenedFromItsParentsEnumeration) {
    TTempTree Tree;
    Tree.Folder("a/inner");
    Tree.File("a/file.txt");
    TFileSearch& Layer = CurrentFileSearch();
    TSearchRec Top;
    ASSERT_EQ(Layer.FindFirst(Tree.Root() + PathDelim + "*.*", faAnyFile, Top), 0);
    while (Top.Name != "a") ASSERT_EQ(Layer.FindNext(Top), 0);
    TSearchRec Child;
    ASSERT_EQ(Layer.FindFirstIn(Top, "a", faAnyFile, Child), 0);
    std::map<std::string, unsigned> Entries;
    do Entries[Child.Name] = Child.Attr;
    while (Layer.FindNext(Child) == 0);
    EXPECT_EQ(Entries.count("inner"), 1u);
    EXPECT_EQ(Entries.count("file.txt"), 1u);
    EXPECT_TRUE(Entries.at("inner") & faDirectory);
    // The identity from the enumeration is the folder's own.
    TFileId FromHandle, ByPath;
    ASSERT_TRUE(Layer.FolderIdOf(Child, FromHandle));
    ASSERT_TRUE(FolderIdByPath(Layer, Tree.Path("a"), ByPath));
    EXPECT_EQ(FromHandle, ByPath);

    TSearchRec Missing;
    EXPECT_NE(Layer.FindFirstIn(Top, "missing", faAnyFile, Missing), 0);
    EXPECT_EQ(Missing.FindHandle, nullptr);
    EXPECT_NE(Layer.FindFirstIn(Missing, "a", faAnyFile, Child), 0);  // no parent enumeration
    EXPECT_EQ(Child.FindHandle, nullptr);
}

// A NUL byte ends the text for the system: a layer that passed such a text on would open
// a shorter path than the one it was given. Every call refuses it instead.
TEST(FileSearchLayer, TextsHoldingANulAreRefusedByEveryCall) {
    TTempTree Tree;
    Tree.Folder("a/b");
    TFileSearch& Layer = CurrentFileSearch();
    const std::string Nul(1, '\0');
    for (const std::string& Folder : {Tree.Root() + Nul, Tree.Root() + Nul + PathDelim + "a",
                                      Tree.Path("a") + Nul + "x", Nul + Tree.Root()}) {
        SCOPED_TRACE(testing::PrintToString(Folder));
        EXPECT_FALSE(Layer.DirectoryExists(Folder));
        TSearchRec Rec;
        EXPECT_NE(Layer.FindFirst(Folder + PathDelim + "*.*", faAnyFile, Rec), 0);
        EXPECT_EQ(Rec.FindHandle, nullptr);
    }
    TSearchRec Top;
    ASSERT_EQ(Layer.FindFirst(Tree.Root() + PathDelim + "*.*", faAnyFile, Top), 0);
    for (const std::string& Name : {"a" + Nul, "a" + Nul + "b", Nul}) {
        TSearchRec Rec;
        EXPECT_NE(Layer.FindFirstIn(Top, Name, faAnyFile, Rec), 0);
        EXPECT_EQ(Rec.FindHandle, nullptr);
    }
}

#ifndef _WIN32
// Nested enumerations, all kept open, many more than the process may open at once: the
// oldest give their descriptors back and still deliver every entry, and a folder inside
// one of them is still opened from it.
TEST(FileSearchLayer, MoreOpenEnumerationsThanTheOpenFileLimit) {
    TTempTree Tree;
    constexpr std::size_t Levels = 150;
    ASSERT_TRUE(MakeChain(Tree.Root(), Levels, "d", {"x", "y"}));
    TFileSearch& Layer = CurrentFileSearch();
    {
        TOpenFileLimit Limit(40);
        ASSERT_TRUE(Limit.Set());
        std::vector<TSearchRec> Chain(Levels + 1);
        ASSERT_EQ(Layer.FindFirst(Tree.Root() + "/*.*", faAnyFile, Chain[0]), 0);
        std::vector<std::vector<std::string>> Seen(Levels + 1);
        for (std::size_t I = 0; I < Levels; ++I) {
            while (Chain[I].Name != "d") {
                Seen[I].push_back(Chain[I].Name);
                ASSERT_EQ(Layer.FindNext(Chain[I]), 0) << "level " << I;
            }
            Seen[I].push_back("d");
            ASSERT_EQ(Layer.FindFirstIn(Chain[I], "d", faAnyFile, Chain[I + 1]), 0)
                << "level " << I;
        }
        Seen[Levels].push_back(Chain[Levels].Name);
        // Every level gives the rest of its entries, and opens its x from where it stands.
        for (std::size_t I = 0; I <= Levels; ++I) {
            while (Layer.FindNext(Chain[I]) == 0) Seen[I].push_back(Chain[I].Name);
            std::sort(Seen[I].begin(), Seen[I].end());
            const std::vector<std::string> Expected =
                I < Levels ? std::vector<std::string>{".", "..", "d", "x", "y"}
                           : std::vector<std::string>{".", ".."};
            ASSERT_EQ(Seen[I], Expected) << "level " << I;
            if (I == Levels) continue;
            TSearchRec X;
            ASSERT_EQ(Layer.FindFirstIn(Chain[I], "x", faAnyFile, X), 0) << "level " << I;
            TFileId Id;
            EXPECT_TRUE(Layer.FolderIdOf(Chain[I], Id)) << "level " << I;
        }
    }
    RemoveBelow(Tree.Root());
}

// The whole chain walked down first, every level kept open, then a sibling folder read
// at a level far up: every level above it gave its descriptor back, so the sibling is
// reached by opening that whole chain again from the top, and it lists its own entries.
// The order of the reads is the test's, not the file system's.
TEST(FileSearchLayer, SiblingFarUpIsReadAfterTheDescentThroughTheReopenedChain) {
    TTempTree Tree;
    constexpr std::size_t Levels = 400;
    ASSERT_TRUE(MakeChain(Tree.Root(), Levels, "d", {"x"}));
    // A folder of its own inside each x read below, so that reading the wrong one shows.
    const std::vector<std::size_t> Read = {Levels - 40, Levels / 2, 3};
    for (const std::size_t Level : Read) {
        std::string Rel;
        for (std::size_t I = 0; I < Level; ++I) Rel += "d/";
        Tree.Folder(Rel + "x/m" + std::to_string(Level));
    }
    TFileSearch& Layer = CurrentFileSearch();
    {
        TOpenFileLimit Limit(32);
        ASSERT_TRUE(Limit.Set());
        std::vector<TSearchRec> Chain(Levels + 1);
        ASSERT_EQ(Layer.FindFirst(Tree.Root() + "/*.*", faAnyFile, Chain[0]), 0);
        for (std::size_t I = 0; I < Levels; ++I) {
            while (Chain[I].Name != "d") ASSERT_EQ(Layer.FindNext(Chain[I]), 0) << "level " << I;
            ASSERT_EQ(Layer.FindFirstIn(Chain[I], "d", faAnyFile, Chain[I + 1]), 0)
                << "level " << I;
        }
        for (const std::size_t Level : Read) {
            SCOPED_TRACE("x at level " + std::to_string(Level));
            TSearchRec X;
            ASSERT_EQ(Layer.FindFirstIn(Chain[Level], "x", faAnyFile, X), 0);
            std::vector<std::string> Names{X.Name};
            while (Layer.FindNext(X) == 0) Names.push_back(X.Name);
            std::sort(Names.begin(), Names.end());
            EXPECT_EQ(Names, (std::vector<std::string>{".", "..", "m" + std::to_string(Level)}));
        }
        // The chain still gives the rest of every level's entries.
        for (std::size_t I = 0; I < Levels; ++I) {
            std::vector<std::string> Rest;
            while (Layer.FindNext(Chain[I]) == 0) Rest.push_back(Chain[I].Name);
            for (const std::string& Name : Rest) EXPECT_NE(Name, "d") << "level " << I;
        }
    }
    RemoveBelow(Tree.Root());
}

// A folder that gave its descriptor back and was then replaced by another of the same
// name: opening it again finds the other folder and refuses it.
TEST(FileSearchLayer, ReleasedFolderReplacedMeanwhileIsNotOpenedAgain) {
    TTempTree Tree;
    constexpr std::size_t Levels = 60;
    ASSERT_TRUE(MakeChain(Tree.Root(), Levels, "d", {"x"}));
    TFileSearch& Layer = CurrentFileSearch();
    {
        TOpenFileLimit Limit(24);
        ASSERT_TRUE(Limit.Set());
        std::vector<TSearchRec> Chain(Levels + 1);
        ASSERT_EQ(Layer.FindFirst(Tree.Root() + "/*.*", faAnyFile, Chain[0]), 0);
        for (std::size_t I = 0; I < Levels; ++I) {
            while (Chain[I].Name != "d") ASSERT_EQ(Layer.FindNext(Chain[I]), 0);
            ASSERT_EQ(Layer.FindFirstIn(Chain[I], "d", faAnyFile, Chain[I + 1]), 0);
        }
        // The top's first folder gave its descriptor back long ago; swap in another.
        ASSERT_EQ(std::rename(Tree.Path("d").c_str(), Tree.Path("d-old").c_str()), 0);
        Tree.Folder("d/x");
        TSearchRec X;
        EXPECT_NE(Layer.FindFirstIn(Chain[1], "x", faAnyFile, X), 0);
        EXPECT_EQ(X.FindHandle, nullptr);
        // Deeper folders that kept their descriptors are unaffected.
        EXPECT_EQ(Layer.FindFirstIn(Chain[Levels - 1], "x", faAnyFile, X), 0);
    }
    RemoveBelow(Tree.Root());
}

// The identity taken from an open enumeration stays the folder's own when the folder is
// renamed: a lookup by the old path finds nothing.
TEST(FileSearchLayer, IdentityFromTheEnumerationSurvivesARename) {
    TTempTree Tree;
    Tree.Folder("old/inner");
    TFileSearch& Layer = CurrentFileSearch();
    TFileId Before;
    ASSERT_TRUE(FolderIdByPath(Layer, Tree.Path("old"), Before));
    TSearchRec Rec;
    ASSERT_EQ(Layer.FindFirst(Tree.Path("old") + "/*.*", faAnyFile, Rec), 0);
    ASSERT_EQ(std::rename(Tree.Path("old").c_str(), Tree.Path("new").c_str()), 0);
    TFileId Id;
    EXPECT_FALSE(FolderIdByPath(Layer, Tree.Path("old"), Id));
    ASSERT_TRUE(Layer.FolderIdOf(Rec, Id));
    EXPECT_EQ(Id, Before);
    // Folders inside are still reached from the enumeration.
    while (Rec.Name != "inner") ASSERT_EQ(Layer.FindNext(Rec), 0);
    TSearchRec Inner;
    EXPECT_EQ(Layer.FindFirstIn(Rec, "inner", faAnyFile, Inner), 0);
}
#endif

}  // namespace
