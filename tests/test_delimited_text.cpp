// The blank rule, and the string list's delimited-text split.

#include <gtest/gtest.h>

#include "Blanks.h"
#include "DelimitedText.h"

namespace {

TEST(Blanks, TrimmedDropsCodesUpTo32AtBothEndsOnly) {
    EXPECT_EQ(TrimmedBlanks(" \t/p/a b\r\n"), "/p/a b");
    EXPECT_EQ(TrimmedBlanks(std::string_view("\0x\0", 3)), "x");
    EXPECT_EQ(TrimmedBlanks("   "), "");
    // Bytes of Cyrillic letters are above 127 and must not count as blanks.
    EXPECT_EQ(TrimmedBlanks("папка"), "папка");
}

struct TSplitCase {
    const char* Title;
    std::string Text;
    TStringList Expected;
};

void PrintTo(const TSplitCase& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class DelimitedTextSplit : public ::testing::TestWithParam<TSplitCase> {};

TEST_P(DelimitedTextSplit, GivesTheItems) {
    TStringList List{"left over"};
    SetDelimitedText(List, GetParam().Text);
    EXPECT_EQ(List, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelimitedTextSplit,
    ::testing::Values(TSplitCase{"Empty", "", {}}, TSplitCase{"OnlyBlanks", " \t\r\n", {}},
                      TSplitCase{"Plain", "a,b,c", {"a", "b", "c"}},
                      TSplitCase{"BlanksAroundItemsSkipped", "  a  ,\tb ", {"a", "b"}},
                      TSplitCase{"BlankEndsAnUnquotedItem", "a b,c", {"a", "b", "c"}},
                      TSplitCase{"EmptyItemsBetweenDelimiters", "a,,b", {"a", "", "b"}},
                      TSplitCase{"LeadingDelimiter", ",a", {"", "a"}},
                      TSplitCase{"FinalDelimiterAddsAnEmptyItem", "a,", {"a", ""}},
                      TSplitCase{"BlankAfterFinalDelimiterAddsNone", "a, ", {"a"}},
                      TSplitCase{"QuotedKeepsBlanksAndDelimiters", "\" a, b \",c", {" a, b ", "c"}},
                      TSplitCase{"EmptyQuoted", "\"\"", {""}},
                      TSplitCase{"DoubledQuoteIsOneQuote", "\"a\"\"b\"", {"a\"b"}},
                      TSplitCase{"TextAfterClosingQuoteStartsAnItem", "\"x\"y\"", {"x", "y\""}},
                      TSplitCase{"UnterminatedQuoteDropsTheFinalCharacter", "\"abc", {"ab"}},
                      TSplitCase{"UnterminatedAfterDoubledQuote", "\"a\"\"bc", {"a\"b"}},
                      TSplitCase{"LoneQuote", "\"", {""}},
                      TSplitCase{"TextEndsAtNul", std::string("a,b\0,c", 6), {"a", "b"}},
                      TSplitCase{"CyrillicIsNoBlank", "папка,тест", {"папка", "тест"}},
                      TSplitCase{"ControlBytesAreBlanks",
                                 "\x01"
                                 "a\x1f",
                                 {"a"}}),
    [](const ::testing::TestParamInfo<TSplitCase>& Info) { return Info.param.Title; });

TEST(DelimitedText, OtherDelimiterAndQuote) {
    TStringList List;
    SetDelimitedText(List, "'a;b';c", ';', '\'');
    EXPECT_EQ(List, (TStringList{"a;b", "c"}));
}

}  // namespace
