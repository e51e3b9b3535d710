// Names that are not UTF-8: how they are recognised, how they are shown, and that the
// library path line leaves them out.

#include <gtest/gtest.h>

#include "FullScanResults.h"
#include "LineEntry.h"
#include "ScanCommand.h"
#include "Utf8Text.h"

namespace {

struct TUtf8Case {
    const char* Title;
    std::string Text;
    bool Utf8;
    std::string Escaped;
};

void PrintTo(const TUtf8Case& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class Utf8Names : public ::testing::TestWithParam<TUtf8Case> {};

TEST_P(Utf8Names, RecognisedAndEscaped) {
    EXPECT_EQ(IsUtf8(GetParam().Text), GetParam().Utf8);
    EXPECT_EQ(ShownPath(GetParam().Text), GetParam().Escaped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Names,
    ::testing::Values(
        TUtf8Case{"Empty", "", true, ""}, TUtf8Case{"Ascii", "/src/Lib", true, "/src/Lib"},
        TUtf8Case{"CyrillicTwoBytes", "Папка", true, "Папка"},
        TUtf8Case{"ThreeAndFourBytes", "\xE2\x82\xAC\xF0\x9F\x93\x81", true,
                  "\xE2\x82\xAC\xF0\x9F\x93\x81"},
        TUtf8Case{"NoBreakSpace",
                  "a\xC2\xA0"
                  "b",
                  true,
                  "a\xC2\xA0"
                  "b"},
        // Nothing escaped: a Windows path is shown as it is.
        TUtf8Case{"BackslashKeptWhenNothingEscaped", "C:\\src\\Lib", true, "C:\\src\\Lib"},
        TUtf8Case{"Latin1Byte", "caf\xE9", false, "caf\\xE9"},
        TUtf8Case{"OtherLatin1Byte", "caf\xE8", false, "caf\\xE8"},
        TUtf8Case{"StrayContinuation", "a\x80", false, "a\\x80"},
        TUtf8Case{"TruncatedAtEnd", "a\xD0", false, "a\\xD0"},
        TUtf8Case{"LeadWithoutContinuation",
                  "\xD0"
                  "a",
                  false,
                  "\\xD0"
                  "a"},
        TUtf8Case{"Overlong", "\xC0\xAF", false, "\\xC0\\xAF"},
        TUtf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", false, "\\xE0\\x80\\xAF"},
        TUtf8Case{"Surrogate", "\xED\xA0\x80", false, "\\xED\\xA0\\x80"},
        TUtf8Case{"AboveUnicode", "\xF4\x90\x80\x80", false, "\\xF4\\x90\\x80\\x80"},
        TUtf8Case{"ByteFF", "\xFF", false, "\\xFF"},
        // A name may hold a backslash followed by "xE9": the doubled backslash keeps
        // it apart from the byte E9.
        TUtf8Case{"BackslashBesideBadByteIsDoubled", "a\\xE9/\xE9", false, "a\\\\xE9/\\xE9"}),
    [](const ::testing::TestParamInfo<TUtf8Case>& Info) { return Info.param.Title; });

TEST(Utf8Names, TwoNamesDifferingInOneBadByteLookDifferent) {
    EXPECT_NE(ShownPath("/t/caf\xE9"), ShownPath("/t/caf\xE8"));
    EXPECT_NE(ShownPath("/t/\xFF\\xE9"), ShownPath("/t/\xFF\xE9"));
}

TEST(ResultsOfFolderList, KeepsNamesThatAreNotUtf8OutOfTheLineOnly) {
    const TStringList Folders{"/t/caf\xE9/sub", "/t/caf\xE9", "/t/caf\xC3\xA9", "/t/old\xE8"};
    const TWholeResults Results = ResultsOfFolderList(Folders, "old");
    EXPECT_EQ(Results.Line, "/t/caf\xC3\xA9;");
    // The list keeps every folder that passes the filter, bytes as they are.
    EXPECT_EQ(Results.Lines, "/t/caf\xE9/sub\n/t/caf\xE9\n/t/caf\xC3\xA9");
    // A filtered-out name is not reported as left out of the line.
    EXPECT_EQ(Results.NotInLine, (TStringList{"/t/caf\xE9/sub", "/t/caf\xE9"}));
}

}  // namespace
