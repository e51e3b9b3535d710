// The native file-search layer: directory test, enumeration, attributes, mask, identity.

#include <gtest/gtest.h>

#include <map>

#ifdef _WIN32
#include <windows.h>
#endif

#include "FileSearch.h"
#include "TempTree.h"

namespace {

// Every entry of Folder with its attributes, under the given mask.
std::map<std::string, unsigned> Enumerate(const std::string& Folder, unsigned Mask) {
    std::map<std::string, unsigned> Entries;
    TFileSearch& Layer = NativeFileSearch();
    TSearchRec Rec;
    TFindGuard Guard(Layer, Rec);
    for (int Result = Layer.FindFirst(Folder + PathDelim + "*.*", Mask, Rec); Result == 0;
         Result = Layer.FindNext(Rec))
        Entries[Rec.Name] = Rec.Attr;
    return Entries;
}

TEST(NativeFileSearch, DirectoryTestAcceptsOnlyExistingFolders) {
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

TEST(NativeFileSearch, EnumerationReportsNamesAndDirectoryAttribute) {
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

TEST(NativeFileSearch, NamesBeginningWithADotAreHidden) {
    TTempTree Tree;
    Tree.Folder(".svn");
#ifdef _WIN32
    // Windows marks nothing hidden by its name alone; Wine does, Windows needs the bit.
    ::SetFileAttributesA(Tree.Path(".svn").c_str(),
                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
#endif
    EXPECT_TRUE(Enumerate(Tree.Root(), faAnyFile).at(".svn") & faHidden);
}

TEST(NativeFileSearch, MaskHoldsBackHiddenAndDirectoriesItDoesNotName) {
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

TEST(NativeFileSearch, LinksToFoldersCarryTheDirectoryAttribute) {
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

TEST(NativeFileSearch, FailuresAreNonZeroCodes) {
    TTempTree Tree;
    TFileSearch& Layer = NativeFileSearch();
    TSearchRec Rec;
    TFindGuard Guard(Layer, Rec);
    EXPECT_NE(Layer.FindFirst(Tree.Path("missing") + PathDelim + "*.*", faAnyFile, Rec), 0);
    EXPECT_EQ(Rec.FindHandle, nullptr);

    Tree.File("only.txt");
    ASSERT_EQ(Layer.FindFirst(Tree.Root() + PathDelim + "only.*", faAnyFile, Rec), 0);
    EXPECT_EQ(Rec.Name, "only.txt");
    // Running out of entries is an error, and stays one.
    EXPECT_NE(Layer.FindNext(Rec), 0);
    EXPECT_NE(Layer.FindNext(Rec), 0);
}

TEST(NativeFileSearch, FolderIdentityFollowsLinks) {
    TTempTree Tree;
    Tree.Folder("a/b");
    Tree.Folder("c");
    TFileSearch& Layer = NativeFileSearch();
    TFileId A, AgainA, C, Unused;
    ASSERT_TRUE(Layer.FolderId(Tree.Path("a"), A));
    ASSERT_TRUE(Layer.FolderId(Tree.Path("a/b/..") + PathDelim, AgainA));
    ASSERT_TRUE(Layer.FolderId(Tree.Path("c"), C));
    EXPECT_EQ(A, AgainA);
    EXPECT_FALSE(A == C);
    EXPECT_FALSE(Layer.FolderId(Tree.Path("missing"), Unused));
    if (Tree.FolderLink("link", Tree.Path("a"))) {
        TFileId Linked;
        ASSERT_TRUE(Layer.FolderId(Tree.Path("link"), Linked));
        EXPECT_EQ(Linked, A);
    }
}

}  // namespace
