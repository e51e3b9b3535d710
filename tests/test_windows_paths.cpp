// Windows paths end to end in the core: names outside the ANSI code page, paths longer
// than MAX_PATH, and the forms a typed folder may take.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "ScanCommand.h"
#include "ScanHelpers.h"
#include "WholeResults.h"
#include "TempTree.h"
#include "WideText.h"

namespace {

std::wstring Wide(const std::string& Text) {
    std::wstring Out;
    EXPECT_TRUE(TextToWide(Text, Out)) << Text;
    return Out;
}

// True when the ANSI code page has no character for some of Text (UTF-8).
bool OutsideAnsiCodePage(const std::string& Text) {
    const std::wstring W = Wide(Text);
    BOOL Lost = FALSE;
    char Buffer[256];
    ::WideCharToMultiByte(CP_ACP, 0, W.c_str(), static_cast<int>(W.size()), Buffer, sizeof Buffer,
                          nullptr, &Lost);
    return Lost != FALSE;
}

// Cyrillic and Chinese names under a Western code page: the ANSI functions would turn
// them into question marks; the paths listed must name the folders.
TEST(WindowsPaths, NamesOutsideTheAnsiCodePageAreListedAsTheyAre) {
    EXPECT_EQ(::GetACP(), 1252u) << "the test means a Western ANSI code page";
    const std::string Cyrillic = "Папка";
    const std::string Chinese = "源代码";
    ASSERT_TRUE(OutsideAnsiCodePage(Cyrillic));
    ASSERT_TRUE(OutsideAnsiCodePage(Chinese));
    TTempTree Tree;
    Tree.Folder(Cyrillic + "/" + Chinese);
    Tree.Folder("lib");
    const TStringList List = ScanFolders(Tree.Root());
    EXPECT_EQ(RelativeSorted(List, Tree.Root()),
              (TStringList{"lib", Cyrillic, Cyrillic + "/" + Chinese}));
    for (const std::string& Path : List) {
        EXPECT_TRUE(DirectoryExists(Path)) << Path;
        EXPECT_EQ(::GetFileAttributesW(Wide(Path).c_str()) & FILE_ATTRIBUTE_DIRECTORY,
                  static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY))
            << Path;
    }
}

// A chain of folders made and removed through the \\?\ form, as the plain form stops at
// MAX_PATH.
class TLongChain {
  public:
    TLongChain(const std::string& Top, std::size_t Levels, const std::string& Name) {
        std::wstring Path = L"\\\\?\\" + Wide(Top);
        for (std::size_t I = 0; I < Levels; ++I) {
            Path += L"\\" + Wide(Name);
            if (!::CreateDirectoryW(Path.c_str(), nullptr)) break;
            FMade.push_back(Path);
        }
    }
    ~TLongChain() {
        for (auto It = FMade.rbegin(); It != FMade.rend(); ++It) ::RemoveDirectoryW(It->c_str());
    }
    TLongChain(const TLongChain&) = delete;
    TLongChain& operator=(const TLongChain&) = delete;
    std::size_t Levels() const { return FMade.size(); }

  private:
    std::vector<std::wstring> FMade;
};

TEST(WindowsPaths, FoldersPastMaxPathAreListed) {
    TTempTree Tree;
    const std::string Name(60, 'n');
    TLongChain Chain(Tree.Root(), 8, Name);
    ASSERT_EQ(Chain.Levels(), 8u);
    const TStringList List = ScanFolders(Tree.Root());
    ASSERT_EQ(List.size(), 8u);
    std::string Expected = Tree.Root();
    for (std::size_t I = List.size(); I-- > 0;) {
        Expected += "\\" + Name;
        EXPECT_EQ(List[I], Expected);
    }
    EXPECT_GT(List.front().size(), static_cast<std::size_t>(MAX_PATH));
    EXPECT_TRUE(DirectoryExists(List.front()));
    // A long folder typed with forward slashes is still found.
    std::string Forward = List.front();
    std::replace(Forward.begin(), Forward.end(), '\\', '/');
    EXPECT_TRUE(DirectoryExists(Forward));
}

struct TTypedCase {
    const char* Title;
    // The typed folder and the folder part of each line item, from the tree's src folder
    // written with backslashes.
    std::string (*Typed)(const std::string& Src);
    std::string (*Listed)(const std::string& Src);
};

std::string Forward(std::string Path) {
    std::replace(Path.begin(), Path.end(), '\\', '/');
    return Path;
}

void PrintTo(const TTypedCase& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class TypedFolder : public ::testing::TestWithParam<TTypedCase> {};

// Only a missing final delimiter is added to the typed folder ("\" and "/" both end it);
// nothing else is rewritten.
TEST_P(TypedFolder, LineKeepsTheTypedFormAndBackslashesBelowIt) {
    TTempTree Tree;
    Tree.Folder("src/lib/sub");
    const std::string Src = Tree.Path("src");
    ASSERT_EQ(Src.substr(1, 2), ":\\") << "a drive path: " << Src;
    const TWholeResults Results = WholeScan(GetParam().Typed(Src), "");
    const std::string Folder = GetParam().Listed(Src);
    EXPECT_EQ(Results.Line, Folder + "lib\\sub;" + Folder + "lib;");
    EXPECT_EQ(Results.Lines, Folder + "lib\\sub\n" + Folder + "lib");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedFolder,
    ::testing::Values(TTypedCase{"Plain", [](const std::string& S) { return S; },
                                 [](const std::string& S) { return S + "\\"; }},
                      TTypedCase{"TrailingBackslash", [](const std::string& S) { return S + "\\"; },
                                 [](const std::string& S) { return S + "\\"; }},
                      TTypedCase{"DoubledBackslashStays",
                                 [](const std::string& S) { return S + "\\\\"; },
                                 [](const std::string& S) { return S + "\\\\"; }},
                      TTypedCase{"ForwardSlashes", [](const std::string& S) { return Forward(S); },
                                 [](const std::string& S) { return Forward(S) + "\\"; }},
                      TTypedCase{"TrailingForwardSlashGetsNoSecondDelimiter",
                                 [](const std::string& S) { return Forward(S) + "/"; },
                                 [](const std::string& S) { return Forward(S) + "/"; }}),
    [](const ::testing::TestParamInfo<TTypedCase>& Info) { return Info.param.Title; });

}  // namespace
