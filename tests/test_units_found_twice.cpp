// Units that stand in more than one folder of the path: on a tree with .pas and .dcu
// pairs in several folders, and on names alone for the system's rules of comparison.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempTree.h"
#include "UnitsFoundTwice.h"

namespace {

const TFileMasks KUnitMasks("*.pas;*.dcu;*.inc");

std::vector<std::string> Sorted(std::vector<std::string> Names) {
    std::sort(Names.begin(), Names.end());
    return Names;
}

TEST(UnitsFoundTwice, OnATree) {
    TTempTree Tree;
    // Old/ holds an older copy of a library: the compiler takes its units, as it comes
    // first, and New/ is hidden.
    for (const char* File :
         {"Old/Json.pas", "Old/Json.dcu", "Old/Http.dcu", "Old/readme.txt", "New/Json.pas",
          "New/Json.dcu", "New/Http.pas", "New/Only.pas", "New/readme.txt", "Third/Http.dcu",
          "Third/Sub/Json.pas", "Empty/x.bak"})
        Tree.File(File);
    const std::vector<std::string> Folders = {Tree.Path("Old"), Tree.Path("Empty"),
                                              Tree.Path("New"), Tree.Path("Third")};
    EXPECT_EQ(Sorted(FolderFileNames(Tree.Path("Old"))),
              (std::vector<std::string>{"Http.dcu", "Json.dcu", "Json.pas", "readme.txt"}));
    EXPECT_TRUE(FolderFileNames(Tree.Path("Missing")).empty());
    std::vector<TFolderFiles> Listed;
    for (const std::string& Folder : Folders) Listed.push_back({Folder, FolderFileNames(Folder)});
    const auto Twice = UnitsFoundTwice(Listed, KUnitMasks, NativePathRules());
    ASSERT_EQ(Twice.size(), 2u);
    EXPECT_EQ(Twice[0].Unit, "Http");
    EXPECT_EQ(Twice[0].Taken, Tree.Path("Old"));
    EXPECT_EQ(Twice[0].Hidden, (std::vector<std::string>{Tree.Path("New"), Tree.Path("Third")}));
    EXPECT_EQ(Twice[1].Unit, "Json");  // only the folder's own files: not Third/Sub
    EXPECT_EQ(Twice[1].Taken, Tree.Path("Old"));
    EXPECT_EQ(Twice[1].Hidden, std::vector<std::string>{Tree.Path("New")});
}

struct TNamesCase {
    const char* Title;
    TPathRules Rules;
    std::vector<TFolderFiles> Folders;
    std::vector<TUnitFoundTwice> Expected;
};

void ExpectSame(const std::vector<TUnitFoundTwice>& Found,
                const std::vector<TUnitFoundTwice>& Expected, const char* Title) {
    ASSERT_EQ(Found.size(), Expected.size()) << Title;
    for (std::size_t I = 0; I < Found.size(); ++I) {
        EXPECT_EQ(Found[I].Unit, Expected[I].Unit) << Title;
        EXPECT_EQ(Found[I].Taken, Expected[I].Taken) << Title;
        EXPECT_EQ(Found[I].Hidden, Expected[I].Hidden) << Title;
    }
}

TEST(UnitsFoundTwice, NamesAsTheSystemComparesThem) {
    const TNamesCase Cases[] = {
        {"case counts under POSIX",
         TPathRules::Posix,
         {{"/a", {"Json.pas"}}, {"/b", {"json.pas", "Json.dcu"}}},
         {{"Json", "/a", {"/b"}}}},
        {"case does not under Windows",
         TPathRules::Windows,
         {{"C:\\a", {"Json.pas"}}, {"C:\\b", {"JSON.DCU"}}, {"C:\\c", {"json.Pas"}}},
         {{"Json", "C:\\a", {"C:\\b", "C:\\c"}}}},
        {"Cyrillic names in either case",
         TPathRules::Windows,
         {{"C:\\a", {"\xD0\x9C\xD0\xBE\xD0\xB4.pas"}}, {"C:\\b", {"\xD0\xBC\xD0\xBE\xD0\xB4.dcu"}}},
         {{"\xD0\x9C\xD0\xBE\xD0\xB4", "C:\\a", {"C:\\b"}}}},
        {"a folder twice in the path counts once",
         TPathRules::Windows,
         {{"C:\\a", {"X.pas"}}, {"c:/A/", {"X.pas"}}},
         {}},
        {"files the masks do not match are no units",
         TPathRules::Windows,
         {{"C:\\a", {"X.txt", "Y.pas"}}, {"C:\\b", {"X.txt", "Y.bak"}}},
         {}},
        {"in the order of their first folders, then by name",
         TPathRules::Posix,
         {{"/a", {"Z.pas"}}, {"/b", {"Y.pas", "B.pas", "Z.dcu"}}, {"/c", {"Y.dcu", "B.inc"}}},
         {{"Z", "/a", {"/b"}}, {"B", "/b", {"/c"}}, {"Y", "/b", {"/c"}}}},
    };
    for (const auto& Case : Cases)
        ExpectSame(UnitsFoundTwice(Case.Folders, KUnitMasks, Case.Rules), Case.Expected,
                   Case.Title);
}

}  // namespace
