// The one conversion between Windows' UTF-16 names and texts: every name, an unpaired
// surrogate too, goes to bytes and back unchanged, and a name with no UTF-8 form falls
// under the rule for names that are not UTF-8.

#include <gtest/gtest.h>

#include "FullScanResults.h"
#include "LineEntry.h"
#include "ScanCommand.h"
#include "Utf8Text.h"
#include "WideText.h"

namespace {

// Takes UTF-16 code units as they are, paired or not, so a character above U+FFFF is given as its
// two halves: U+1F4C1 as 0xD83D, 0xDCC1.
TWideText W(std::initializer_list<unsigned> Units) {
    TWideText Text;
    for (const unsigned Unit : Units) Text.push_back(static_cast<TWideChar>(Unit));
    return Text;
}

struct TWideCase {
    const char* Title;
    TWideText Wide;
    // A std::string, since the "Nul" case holds a zero byte in the middle and needs its length
    // given.
    std::string Text;
    // False where Text holds the three-byte form of an unpaired surrogate: 0xD800 becomes ED A0
    // 80, which strict UTF-8 forbids but TextToWide still takes back.
    bool Utf8;
};

// GoogleTest finds this through the namespace of the type, so it has to stay beside it; a failure
// then shows the title.
void PrintTo(const TWideCase& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class WideNames : public ::testing::TestWithParam<TWideCase> {};

TEST_P(WideNames, ConvertBothWaysExactly) {
    const TWideCase& Case = GetParam();
    EXPECT_EQ(WideToText(Case.Wide), Case.Text);
    TWideText Back;
    // Stops here on a refusal, as Back would then have nothing worth comparing.
    ASSERT_TRUE(TextToWide(Case.Text, Back));
    EXPECT_EQ(Back, Case.Wide);
    EXPECT_EQ(IsUtf8(Case.Text), Case.Utf8);
}

// The titles become parts of test names: unique, and letters, digits or underscores only. Some
// literals are split because a hex escape runs on through every hex digit: "\xBFb" would read the
// "b" as part of the number.
INSTANTIATE_TEST_SUITE_P(
    Cases, WideNames,
    ::testing::Values(TWideCase{"Empty", W({}), "", true},
                      TWideCase{"Ascii", W({'L', 'i', 'b', '.'}), "Lib.", true},
                      TWideCase{"Cyrillic", W({0x041F, 0x0430}), "\xD0\x9F\xD0\xB0", true},
                      TWideCase{"Chinese", W({0x6E90}), "\xE6\xBA\x90", true},
                      TWideCase{"LastBeforeSurrogates", W({0xD7FF}), "\xED\x9F\xBF", true},
                      TWideCase{"PairIsFourBytes", W({0xD83D, 0xDCC1}), "\xF0\x9F\x93\x81", true},
                      TWideCase{"HighestPair", W({0xDBFF, 0xDFFF}), "\xF4\x8F\xBF\xBF", true},
                      TWideCase{"LoneHighAtEnd", W({'a', 0xD800}), "a\xED\xA0\x80", false},
                      TWideCase{"LoneHighBeforeText", W({0xDBFF, 'b'}),
                                "\xED\xAF\xBF"
                                "b",
                                false},
                      TWideCase{"LoneLow", W({0xDC00, 'c'}),
                                "\xED\xB0\x80"
                                "c",
                                false},
                      TWideCase{"LowThenHighAreTwoLoneOnes", W({0xDFFF, 0xD800}),
                                "\xED\xBF\xBF\xED\xA0\x80", false},
                      TWideCase{"PairAfterLoneHigh", W({0xD800, 0xD83D, 0xDCC1}),
                                "\xED\xA0\x80\xF0\x9F\x93\x81", false},
                      TWideCase{"Nul", W({'a', 0, 'b'}), std::string("a\0b", 3), true}),
    [](const ::testing::TestParamInfo<TWideCase>& Info) { return Info.param.Title; });

struct TRefusedCase {
    const char* Title;
    std::string Text;
};

void PrintTo(const TRefusedCase& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class TextsWithoutWideForm : public ::testing::TestWithParam<TRefusedCase> {};

TEST_P(TextsWithoutWideForm, AreRefused) {
    // Filled beforehand, so the check below shows that a refusal empties the output and does not
    // just leave it alone.
    TWideText Wide = W({'x'});
    EXPECT_FALSE(TextToWide(GetParam().Text, Wide));
    EXPECT_TRUE(Wide.empty());
}

// Each text breaks a different rule: E9 opens a sequence that never continues, C0 AF spells "/" in
// two bytes instead of one, and F4 90 80 80 would be U+110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextsWithoutWideForm,
    ::testing::Values(TRefusedCase{"Latin1Byte", "caf\xE9"},
                      TRefusedCase{"StrayContinuation", "\x80"},
                      TRefusedCase{"Truncated", "a\xE6\xBA"}, TRefusedCase{"Overlong", "\xC0\xAF"},
                      TRefusedCase{"AboveUnicode", "\xF4\x90\x80\x80"},
                      TRefusedCase{"ByteFF", "\xFF"},
                      // A pair has one form, four bytes: its two halves written apart would
                      // give a second text for the same name.
                      TRefusedCase{"PairWrittenAsTwoHalves", "\xED\xA0\xBD\xED\xB3\x81"}),
    [](const ::testing::TestParamInfo<TRefusedCase>& Info) { return Info.param.Title; });

// Names that differ only in their unpaired surrogates never look alike, and stay out of
// the line like names that are not UTF-8.
TEST(WideNames, UnpairedSurrogatesAreShownApartAndKeptOutOfTheLine) {
    const std::string High = WideToText(W({'s', 'r', 'c', 0xD800}));
    const std::string OtherHigh = WideToText(W({'s', 'r', 'c', 0xD801}));
    const std::string Low = WideToText(W({'s', 'r', 'c', 0xDC00}));
    // U+FFFD is what a lossy conversion puts in place of an unpaired surrogate, so here it is a
    // real name the other three must not be mistaken for.
    const std::string Replaced = WideToText(W({'s', 'r', 'c', 0xFFFD}));
    // Only the three bytes of the surrogate are escaped; "src" stays readable.
    EXPECT_EQ(ShownPath(High), "src\\xED\\xA0\\x80");
    const std::string Shown[] = {ShownPath(High), ShownPath(OtherHigh), ShownPath(Low),
                                 ShownPath(Replaced)};
    // J starts after I, so each pair is compared once: six comparisons for four names.
    for (std::size_t I = 0; I < std::size(Shown); ++I)
        for (std::size_t J = I + 1; J < std::size(Shown); ++J) EXPECT_NE(Shown[I], Shown[J]);

    const TWholeResults Results = ResultsOfFolderList({High, Replaced}, "");
    // Replaced is valid UTF-8 and stays in the line.
    EXPECT_EQ(Results.Line, Replaced + ";");
    // The path is kept here with its raw bytes, not in the escaped form ShownPath gives.
    EXPECT_EQ(Results.NotInLine, (TStringList{High}));
}

}  // namespace
