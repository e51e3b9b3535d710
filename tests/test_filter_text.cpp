// The exclusion filter: from the filter text to the list of substrings, the test of a
// path against it, and the trimming of the library-path line.

#include <gtest/gtest.h>

#include "FilterText.h"
#include "FullScanResults.h"
#include "ScanCommand.h"

namespace {

// Tests the exclusion filter from its text to its effect on a folder list. Two tables drive
// parameterized tests, one for how ExclusionList splits the text and one for whether
// PassesExclusions lets a path through the resulting items. The last test gives whole folder lists
// to ResultsOfFolderList and checks both texts it returns.
struct TFilterCase {
    const char* Title;
    std::string Filter;
    TStringList Items;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside the type; failures
// then show the title instead of raw bytes.
void PrintTo(const TFilterCase& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class ExclusionListFromText : public ::testing::TestWithParam<TFilterCase> {};

// Blanks belong to the items. A quote inside an item is not plain text: x"y gives x and y", while
// a doubled quote gives one quote within a single item.
TEST_P(ExclusionListFromText, SplitsAtCommasOnly) {
    EXPECT_EQ(ExclusionList(GetParam().Filter), GetParam().Items);
}

// The lambda makes each title part of the test's name, so titles must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExclusionListFromText,
    ::testing::Values(TFilterCase{"EmptyGivesOneEmptyItem", "", {""}},
                      TFilterCase{"One", ".svn", {".svn"}},
                      TFilterCase{"Two", ".svn,__history", {".svn", "__history"}},
                      TFilterCase{"SpacesAreKept", "a, b ", {"a", " b "}},
                      TFilterCase{"OnlyCommas", ",,", {"", "", ""}},
                      TFilterCase{"TrailingComma", "a,", {"a", ""}},
                      TFilterCase{"QuoteInside", "x\"y", {"x", "y\""}},
                      TFilterCase{"DoubledQuoteInside", "a\"\"b", {"a\"b"}},
                      TFilterCase{"Cyrillic", "старое,копия", {"старое", "копия"}}),
    [](const ::testing::TestParamInfo<TFilterCase>& Info) { return Info.param.Title; });

struct TPassCase {
    const char* Title;
    std::string Filter;
    std::string Path;
    bool Passes;
};

void PrintTo(const TPassCase& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class PathAgainstFilter : public ::testing::TestWithParam<TPassCase> {};

// Paths are tested against the parsed text, so both steps count. With "a, b" the second item is "
// b", which occurs in "/p/x b" but not in "/p/b". Empty items exclude nothing, although a plain
// substring search would find them everywhere.
TEST_P(PathAgainstFilter, PassesWhenNoItemOccurs) {
    const TPassCase& Case = GetParam();
    EXPECT_EQ(PassesExclusions(ExclusionList(Case.Filter), Case.Path), Case.Passes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathAgainstFilter,
    ::testing::Values(TPassCase{"ItemInTheMiddle", ".svn", "/p/.svn/text-base", false},
                      TPassCase{"ItemAtTheEnd", ".svn", "/p/.svn", false},
                      TPassCase{"NoItem", ".svn", "/p/Lib", true},
                      TPassCase{"CaseSensitive", ".SVN", "/p/.svn", true},
                      TPassCase{"SecondItem", "x,Lib", "/p/Lib", false},
                      TPassCase{"EmptyFilterExcludesNothing", "", "/p/Lib", true},
                      TPassCase{"CommasExcludeNothing", ",,,", "/p/Lib", true},
                      TPassCase{"LeadingSpaceNeedsTheSpace", "a, b", "/p/b", true},
                      TPassCase{"LeadingSpaceMatchesWithIt", "a, b", "/p/x b", false},
                      TPassCase{"CyrillicByBytes", "копия", "/p/копия-1", false},
                      TPassCase{"CyrillicOtherCase", "Копия", "/p/копия-1", true}),
    [](const ::testing::TestParamInfo<TPassCase>& Info) { return Info.param.Title; });

// The two results from a scan's output: order kept, filtered folders left out of both,
// the line ';'-terminated, the list as found and without a final break.
TEST(ResultsOfFolderList, FiltersOrdersAndJoins) {
    // Line and Lines are given separately because they can differ in content, not only in
    // separators.
    struct TCase {
        const char* Title;
        TStringList Folders;
        std::string Filter;
        std::string Line;
        std::string Lines;
    };
    const TCase Cases[] = {
        {"Nothing", {}, "", "", ""},
        {"OrderKept", {"/p/b", "/p/a"}, "", "/p/b;/p/a;", "/p/b\n/p/a"},
        {"Filtered", {"/p/.svn/x", "/p/.svn", "/p/Lib"}, ".svn", "/p/Lib;", "/p/Lib"},
        {"AllFiltered", {"/p/.svn"}, ".svn", "", ""},
        // Trimmed, the entry would name another folder: listed, kept out of the line.
        {"BlankAtEndListedOnly", {"/p/trail ", "/p/a"}, "", "/p/a;", "/p/trail \n/p/a"},
        {"Duplicates", {"/p/a", "/p/a"}, "x", "/p/a;/p/a;", "/p/a\n/p/a"},
    };
    for (const TCase& Case : Cases) {
        // In the last row "x" occurs in neither path, so both copies of "/p/a" must stay:
        // filtering does not remove duplicates.
        const TWholeResults Results = ResultsOfFolderList(Case.Folders, Case.Filter);
        EXPECT_EQ(Results.Line, Case.Line) << Case.Title;
        EXPECT_EQ(Results.Lines, Case.Lines) << Case.Title;
    }
}

}  // namespace
