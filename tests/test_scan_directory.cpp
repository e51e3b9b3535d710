// The scanner on real folder trees.

#include <gtest/gtest.h>

#include "ScanHelpers.h"
#include "TempTree.h"

namespace {

// A small source tree: folders at several depths, a hidden working-copy folder, files,
// look-alike names that differ only in case or extension.
class ScanTree : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* Folder : {"A/A1", "A/data.old", "A/Lib", ".svn/text-base", "Lib",
                                   "B/Lib/Deep", "OnlyFiles", "lib.bak"})
            Tree.Folder(Folder);
        for (const char* File : {"A/a.pas", "x.pas", "noext", "OnlyFiles/f.pas", "OnlyFiles/g.txt"})
            Tree.File(File);
    }
    TTempTree Tree;
};

TEST_F(ScanTree, ListsEveryFolderBelowHiddenOnesIncludedInPostOrder) {
    const TStringList List = ScanFolders(Tree.Root());
    EXPECT_EQ(RelativeSorted(List, Tree.Root()),
              (TStringList{".svn", ".svn/text-base", "A", "A/A1", "A/Lib", "A/data.old", "B",
                           "B/Lib", "B/Lib/Deep", "Lib", "OnlyFiles", "lib.bak"}));
    EXPECT_TRUE(IsPostOrder(List));
    // Exactly one delimiter between the folder and each name.
    for (const std::string& Path : List)
        EXPECT_EQ(Path.find(std::string(2, PathDelim)), std::string::npos) << Path;
}

struct TFilterCase {
    const char* Title;
    bool Recursive;
    const char* Extension;
    const char* FileName;
    bool DirectoriesOnly;
    TStringList Expected;
};

void PrintTo(const TFilterCase& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class ScanFilters : public ScanTree, public ::testing::WithParamInterface<TFilterCase> {};

TEST_P(ScanFilters, AddOnlyMatchingEntries) {
    const TFilterCase& Case = GetParam();
    TStringList List;
    ScanDirectory(Tree.Root(), Case.Recursive, &List, Case.Extension, Case.FileName,
                  Case.DirectoriesOnly);
    EXPECT_EQ(RelativeSorted(List, Tree.Root()), Case.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanFilters,
    ::testing::Values(
        TFilterCase{"DirectChildrenOnly",
                    false,
                    "",
                    "",
                    true,
                    {".svn", "A", "B", "Lib", "OnlyFiles", "lib.bak"}},
        TFilterCase{"DirectChildrenAndFiles",
                    false,
                    "",
                    "",
                    false,
                    {".svn", "A", "B", "Lib", "OnlyFiles", "lib.bak", "noext", "x.pas"}},
        TFilterCase{"ExtensionOfAFolder", true, ".old", "", true, {"A/data.old"}},
        TFilterCase{
            "ExtensionOfFiles", true, ".pas", "", false, {"A/a.pas", "OnlyFiles/f.pas", "x.pas"}},
        TFilterCase{"ExtensionIsCaseSensitive", true, ".PAS", "", false, {}},
        TFilterCase{"HiddenFolderNameIsAnExtension", true, ".svn", "", true, {".svn"}},
        TFilterCase{
            "NameAtAnyDepthCaseSensitive", true, "", "Lib", true, {"A/Lib", "B/Lib", "Lib"}},
        TFilterCase{"NameInOtherCase", true, "", "lib", true, {}},
        TFilterCase{"NameIsTheWholeName", true, "", "lib.bak", true, {"lib.bak"}},
        TFilterCase{"NameOfAFileIsNoFolder", true, "", "noext", true, {}},
        TFilterCase{"NameOfAFile", true, "", "noext", false, {"noext"}},
        TFilterCase{"NameAndExtensionTogether", true, ".pas", "x.pas", false, {"x.pas"}}),
    [](const ::testing::TestParamInfo<TFilterCase>& Info) { return Info.param.Title; });

TEST(ScanDirectory, FoldersWithoutSubfoldersAddNothing) {
    TTempTree Tree;
    EXPECT_TRUE(ScanFolders(Tree.Root()).empty());
    Tree.File("a.pas");
    Tree.File("b.txt");
    EXPECT_TRUE(ScanFolders(Tree.Root()).empty());
}

TEST(ScanDirectory, MissingFolderPlainFileAndAbsentListAddNothing) {
    TTempTree Tree;
    Tree.Folder("sub");
    Tree.File("plain.txt");
    EXPECT_TRUE(ScanFolders(Tree.Path("missing")).empty());
    EXPECT_TRUE(ScanFolders(Tree.Path("plain.txt")).empty());
    ScanDirectory(Tree.Root(), KRecursive, nullptr, KAnyExtension, KAnyName,
                  KDirectoriesOnly);  // must simply return
}

TEST(ScanDirectory, TrailingDelimiterGivesTheSameOutput) {
    TTempTree Tree;
    Tree.Folder("a/b");
    Tree.Folder("c");
    EXPECT_EQ(ScanFolders(Tree.Root()), ScanFolders(Tree.Root() + PathDelim));
    // A doubled delimiter that the caller typed stays doubled.
    const std::string Doubled = Tree.Root() + PathDelim + PathDelim;
    for (const std::string& Path : ScanFolders(Doubled))
        EXPECT_EQ(Path.compare(0, Doubled.size(), Doubled), 0) << Path;
}

TEST(ScanDirectory, AppendsBehindWhatTheListHolds) {
    TTempTree Tree;
    Tree.Folder("only");
    TStringList List{"first", "second"};
    ScanDirectory(Tree.Root(), KRecursive, &List, KAnyExtension, KAnyName, KDirectoriesOnly);
    EXPECT_EQ(List, (TStringList{"first", "second", Tree.Path("only")}));
}

TEST(ScanDirectory, RelativePathIsTakenFromTheCurrentFolder) {
    TTempTree Tree;
    Tree.Folder("rel/inner");
    const auto Previous = std::filesystem::current_path();
    std::filesystem::current_path(Tree.Root());
    const TStringList List = ScanFolders("rel");
    std::filesystem::current_path(Previous);
    EXPECT_EQ(List, (TStringList{std::string("rel") + PathDelim + "inner"}));
}

// Links back up the tree are listed but not entered; other links are followed.
TEST(ScanDirectory, LinksBackUpTheTreeAreListedButNotEntered) {
    TTempTree Tree;
    Tree.Folder("root/a/deep");
    Tree.Folder("elsewhere/sub");
    if (!Tree.FolderLink("root/a/back", Tree.Path("root")) ||
        !Tree.FolderLink("root/a/back2", Tree.Path("root")) ||
        !Tree.FolderLink("root/a/self", Tree.Path("root/a")) ||
        !Tree.FolderLink("root/out", Tree.Path("elsewhere")))
        GTEST_SKIP() << "no folder links on this system";
    const TStringList List = ScanFolders(Tree.Path("root"));
    EXPECT_EQ(RelativeSorted(List, Tree.Path("root")),
              (TStringList{"a", "a/back", "a/back2", "a/deep", "a/self", "out", "out/sub"}));
    EXPECT_TRUE(IsPostOrder(List));
}

TEST(ScanDirectory, LinkCycleThroughAFolderElsewhereEnds) {
    TTempTree Tree;
    Tree.Folder("root");
    Tree.Folder("other");
    if (!Tree.FolderLink("root/to-other", Tree.Path("other")) ||
        !Tree.FolderLink("other/to-root", Tree.Path("root")))
        GTEST_SKIP() << "no folder links on this system";
    EXPECT_EQ(RelativeSorted(ScanFolders(Tree.Path("root")), Tree.Path("root")),
              (TStringList{"to-other", "to-other/to-root"}));
}

}  // namespace
