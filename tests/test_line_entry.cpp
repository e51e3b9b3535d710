// The rule for what the library path line may hold, the one form in which a folder is
// shown on one line, the portable prefix and the line's length.

#include <gtest/gtest.h>

#include <string>

#include "FileSearch.h"
#include "LineEntry.h"
#include "LineLength.h"
#include "LinePrefix.h"

namespace {

using F = TEntryFault;

struct TEntryCase {
    const char* Title;
    std::string Path;
    std::size_t Below;
    TEntryFault Posix;    // read by a program that takes a path as it is
    TEntryFault Windows;  // read by one that normalises it as Windows does
};

void PrintTo(const TEntryCase& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class EntryRule : public ::testing::TestWithParam<TEntryCase> {};

TEST_P(EntryRule, UnderBothReaders) {
    const TEntryCase& Case = GetParam();
    EXPECT_EQ(EntryFault(Case.Path, Case.Below, TPathRules::Posix), Case.Posix);
    EXPECT_EQ(EntryFault(Case.Path, Case.Below, TPathRules::Windows), Case.Windows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryRule,
    ::testing::Values(
        // Names that are fine everywhere.
        TEntryCase{"Plain", "/src/lib", 0, F::None, F::None},
        TEntryCase{"BlankInside", "/src/a b", 0, F::None, F::None},
        TEntryCase{"DotInside", "C:\\src\\a.b", 0, F::None, F::None},
        TEntryCase{"Cyrillic", "/src/Папка", 0, F::None, F::None},
        TEntryCase{"NoBreakSpaceIsNoControl",
                   "/src/a\xC2\xA0"
                   "b",
                   0, F::None, F::None},
        TEntryCase{"DollarWithoutParenthesis", "/src/$x(y)", 0, F::None, F::None},
        TEntryCase{"TwoDotsMidPath", "C:\\src\\a..\\x", 0, F::None, F::None},
        TEntryCase{"ThreeDotsMidPath", "C:\\src\\...\\x", 0, F::None, F::None},
        TEntryCase{"BlankEndsSegmentBeforeDelimiter", "C:\\src\\b \\x", 0, F::None, F::None},
        TEntryCase{"DeviceNameInsideName", "C:\\src\\CONSOLE\\COM10\\NULL", 0, F::None, F::None},
        // What the reader's split, trim and variables change.
        TEntryCase{"Semicolon", "/src/a;b", 0, F::Semicolon, F::Semicolon},
        TEntryCase{"Variable", "/src/$(X)", 0, F::Variable, F::Variable},
        TEntryCase{"BlankAtEnd", "/src/end ", 0, F::BlankAtEnd, F::BlankAtEnd},
        TEntryCase{"BlankAtStart", " lead/x", 0, F::BlankAtEnd, F::BlankAtEnd},
        TEntryCase{"DotThenBlankAtEnd", "C:\\src\\c. ", 0, F::BlankAtEnd, F::BlankAtEnd},
        TEntryCase{"Tab", "/src/a\tb", 0, F::ControlCharacter, F::ControlCharacter},
        TEntryCase{"TabAtEnd", "/src/a\t", 0, F::ControlCharacter, F::ControlCharacter},
        TEntryCase{"LineBreak", "/src/x\ny", 0, F::ControlCharacter, F::ControlCharacter},
        TEntryCase{"Delete", "/src/x\x7F", 0, F::ControlCharacter, F::ControlCharacter},
        TEntryCase{"C1NextLine", "/src/x\xC2\x85", 0, F::ControlCharacter, F::ControlCharacter},
        TEntryCase{"C1Last",
                   "/src/x\xC2\x9F"
                   "y",
                   0, F::ControlCharacter, F::ControlCharacter},
        TEntryCase{"NotUtf8", "/src/caf\xE9", 0, F::NotUtf8, F::NotUtf8},
        // What only Windows' normalisation changes.
        TEntryCase{"SingleDotMidPath", "C:\\src\\a.\\x", 0, F::None, F::DotAtSegmentEnd},
        TEntryCase{"SingleDotMidPathSlashes", "C:/src/a./x", 0, F::None, F::DotAtSegmentEnd},
        TEntryCase{"DotAtPathEnd", "C:\\src\\a.", 0, F::None, F::DotOrBlankAtPathEnd},
        TEntryCase{"DotsAtPathEnd", "C:\\src\\...", 0, F::None, F::DotOrBlankAtPathEnd},
        TEntryCase{"Device", "C:\\src\\CON", 0, F::None, F::DeviceName},
        TEntryCase{"DeviceAnyCase", "C:\\src\\nUl\\x", 0, F::None, F::DeviceName},
        TEntryCase{"DeviceWithExtension", "C:\\src\\con.txt\\x", 0, F::None, F::DeviceName},
        TEntryCase{"DeviceNumbered", "C:\\src\\com1", 0, F::None, F::DeviceName},
        TEntryCase{"DeviceZero", "C:\\src\\LPT0", 0, F::None, F::DeviceName},
        TEntryCase{"DeviceSuperscript", "C:\\src\\LPT\xC2\xB9", 0, F::None, F::DeviceName},
        TEntryCase{"DeviceSuperscriptThree", "C:\\src\\com\xC2\xB3.x", 0, F::None, F::DeviceName},
        TEntryCase{"DeviceFirstSegment", "aux/x", 0, F::None, F::DeviceName},
        // The \\?\ form is taken as it is; the reader's own rules still hold.
        TEntryCase{"SystemFormKeepsDots", "\\\\?\\C:\\src\\a.\\CON\\b.", 0, F::None, F::None},
        TEntryCase{"SystemFormSemicolon", "\\\\?\\C:\\src\\a;b", 0, F::Semicolon, F::Semicolon},
        // With a prefix, only the part below the typed folder reaches the line.
        TEntryCase{"PrefixHidesTypedSemicolon", "/t/my;proj/x", 11, F::None, F::None},
        TEntryCase{"PrefixHidesTypedDot", "C:\\t\\a.\\x", 8, F::None, F::None},
        TEntryCase{"PrefixBlankAfterDelimiter", "/t/proj/ lead", 8, F::None, F::None},
        TEntryCase{"PrefixBlankAtEnd", "/t/proj/end ", 8, F::BlankAtEnd, F::BlankAtEnd},
        TEntryCase{"PrefixSemicolonBelow", "/t/proj/a;b", 8, F::Semicolon, F::Semicolon},
        TEntryCase{"PrefixTypedFolderItself", "/t/a;b", 6, F::None, F::None},
        TEntryCase{"PrefixSystemFormNormalisedBelow", "\\\\?\\C:\\t\\a.", 9, F::None,
                   F::DotOrBlankAtPathEnd}),
    [](const ::testing::TestParamInfo<TEntryCase>& Info) { return Info.param.Title; });

TEST(EntryRule, NativeRulesAreTheSystems) {
#ifdef _WIN32
    EXPECT_EQ(NativePathRules(), TPathRules::Windows);
#else
    EXPECT_EQ(NativePathRules(), TPathRules::Posix);
#endif
}

struct TShownCase {
    const char* Title;
    std::string Path;
    std::string Shown;
};

void PrintTo(const TShownCase& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class ShownOnOneLine : public ::testing::TestWithParam<TShownCase> {};

TEST_P(ShownOnOneLine, OddBytesVisible) {
    EXPECT_EQ(ShownPath(GetParam().Path), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownOnOneLine,
    ::testing::Values(TShownCase{"Plain", "/src/lib", "/src/lib"},
                      TShownCase{"WindowsPathAsItIs", "C:\\src\\Lib", "C:\\src\\Lib"},
                      TShownCase{"BlankInsideAsItIs", "/src/a b", "/src/a b"},
                      TShownCase{"CyrillicAsItIs", "/src/Папка", "/src/Папка"},
                      TShownCase{"BlankAtEnd", "/src/end ", "/src/end\\x20"},
                      TShownCase{"BlankAtStart", " lead", "\\x20lead"},
                      TShownCase{"OnlyBlank", " ", "\\x20"},
                      TShownCase{"Tab", "/src/a\tb", "/src/a\\x09b"},
                      TShownCase{"LineBreak", "/src/x\ny", "/src/x\\x0Ay"},
                      TShownCase{"Delete", "/src/\x7F", "/src/\\x7F"},
                      TShownCase{"C1", "/src/\xC2\x85", "/src/\\xC2\\x85"},
                      TShownCase{"NotUtf8", "/src/caf\xE9", "/src/caf\\xE9"},
                      TShownCase{"EscapedWindowsPathDoublesBackslashes", "C:\\src\\end ",
                                 "C:\\\\src\\\\end\\x20"},
                      // A name of its own that reads like an escape is told apart by the doubling.
                      TShownCase{"LooksLikeAnEscape", "/src/a\\xE9", "/src/a\\\\xE9"},
                      TShownCase{"LowerCaseHexIsNoEscape", "/src/a\\xe9", "/src/a\\xe9"}),
    [](const ::testing::TestParamInfo<TShownCase>& Info) { return Info.param.Title; });

TEST(ShownOnOneLine, NeverOnTwoLinesAndNeverTwoPathsAlike) {
    const std::string Paths[] = {"/t/\xE9",   "/t/\\xE9", "/t/\\\\xE9",  "/t/x\n",
                                 "/t/x\\x0A", "/t/x ",    "/t/x",        "/t/x\\x20",
                                 "C:\\a",     "C:\\\\a",  "/t/\xC2\x85", "/t/\\xC2\\x85"};
    for (const std::string& A : Paths) {
        EXPECT_EQ(ShownPath(A).find('\n'), std::string::npos) << A;
        for (const std::string& B : Paths)
            if (A != B) {
                EXPECT_NE(ShownPath(A), ShownPath(B)) << A << " / " << B;
            }
    }
}

TEST(LinePrefix, FaultsOfThePrefix) {
    const struct {
        std::string Prefix;
        TEntryFault Fault;
    } Cases[] = {
        {"", TEntryFault::None},  // no prefix
        {"$(ACME)", TEntryFault::None},
        {"..\\lib", TEntryFault::None},
        {"$(ACME)\\Source", TEntryFault::None},
        {"$(A);C:\\x", TEntryFault::Semicolon},
        {" $(A)", TEntryFault::BlankAtEnd},
        {"$(A) ", TEntryFault::BlankAtEnd},
        {"$(A)\t", TEntryFault::ControlCharacter},
        {"a\nb", TEntryFault::ControlCharacter},
        {"caf\xE9", TEntryFault::NotUtf8},
    };
    for (const auto& Case : Cases) EXPECT_EQ(PrefixFault(Case.Prefix), Case.Fault) << Case.Prefix;
}

// A text with more than one fault is told the first of one order, as a prefix and as an
// entry alike: not UTF-8, a control character, a ';', a blank at an end.
TEST(LinePrefix, ManyFaultsToldInTheEntrysOrder) {
    const struct {
        std::string Text;
        TEntryFault First;
    } Cases[] = {
        {"caf\xE9\tx", TEntryFault::NotUtf8},     {"caf\xE9;x ", TEntryFault::NotUtf8},
        {"a;b\n", TEntryFault::ControlCharacter}, {" a\x7F", TEntryFault::ControlCharacter},
        {" a;b", TEntryFault::Semicolon},         {"a;b ", TEntryFault::Semicolon},
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(PrefixFault(Case.Text), Case.First) << Case.Text;
        EXPECT_EQ(EntryFault(Case.Text, 0, TPathRules::Posix), Case.First) << Case.Text;
    }
}

TEST(LinePrefix, JoinedToTheRestByExactlyOneDelimiter) {
    const std::string D(1, PathDelim);
    EXPECT_EQ(PrefixedEntry("$(ACME)", "Source"), "$(ACME)" + D + "Source");
    EXPECT_EQ(PrefixedEntry("$(ACME)/", "a/b"), "$(ACME)/a/b");
    EXPECT_EQ(PrefixedEntry("$(ACME)" + D, "a"), "$(ACME)" + D + "a");
    // The typed folder's own entry is the prefix itself.
    EXPECT_EQ(PrefixedEntry("$(ACME)", ""), "$(ACME)");
    EXPECT_EQ(PrefixedEntry("../lib/", ""), "../lib");
    EXPECT_EQ(PrefixedEntry("/", ""), "/");
    // Without its delimiter "lib /" would end in a blank, which the IDE trims away.
    EXPECT_EQ(PrefixedEntry("lib /", ""), "lib /");
    EXPECT_EQ(PrefixedEntry("= /", ""), "= /");
#ifdef _WIN32
    EXPECT_EQ(PrefixedEntry("..\\lib\\", "x"), "..\\lib\\x");
#else
    // A backslash is a character of a name here.
    EXPECT_EQ(PrefixedEntry("a\\", "x"), "a\\/x");
#endif
}

TEST(LineLength, CountsUtf16CodeUnits) {
    const struct {
        std::string Text;
        std::size_t Units;
    } Cases[] = {
        {"", 0},
        {"C:\\src;", 7},
        {"Папка;", 6},            // two bytes, one unit each
        {"\xE2\x82\xAC", 1},      // three bytes, one unit
        {"\xF0\x9F\x93\x81", 2},  // outside the BMP: a surrogate pair
        {"a\xF0\x9F\x93\x81"
         "b\xF0\x9F\x98\x80",
         6},
        {"caf\xE9", 4},  // a stray byte: one unit
        // Runs of ASCII longer than eight bytes around and across the others.
        {"abcdefgh\xF0\x9F\x93\x81ijklmnopq", 19},
        {"abcdefg\xD0\x9F"
         "abcdefghijklmnop",
         24},
        {"abcdefghi\xE9jklmnopqrstuvw", 24},
        {std::string(1000, 'x') + "\xE2\x82\xAC", 1001},
    };
    for (const auto& Case : Cases) EXPECT_EQ(Utf16Length(Case.Text), Case.Units) << Case.Text;
}

// The build expands the prefix to the typed folder: an entry the scan wrote, or one
// written by hand, counts as the path it then names.
TEST(LineLength, TheBuildSeesTheTypedFolderInThePrefixsPlace) {
    const std::string D(1, PathDelim);
    const std::string Root = "/src/acme" + D;  // as the scan listed under it
    const struct {
        const char* Title;
        std::string Line;
        std::string Prefix;
        std::size_t Build;
    } Cases[] = {
        {"NoPrefix", "$(ACME)" + D + "a;", "", 10},
        {"Entry", "$(ACME)" + D + "a;", "$(ACME)", std::string("/src/acme/a;").size()},
        {"TypedFolder", "$(ACME);", "$(ACME)", std::string("/src/acme;").size()},
        {"PrefixWithItsDelimiter", "$(ACME)" + D + "a;$(ACME);", "$(ACME)" + D,
         std::string("/src/acme/a;/src/acme;").size()},
        {"CyrillicInUnits", "$(ACME)" + D + "Папка;", "$(ACME)",
         std::string("/src/acme/").size() + 6},
        {"OtherEntriesAsTheyAre", "C:\\x;$(ACME)" + D + "a;ab", "$(ACME)",
         std::string("C:\\x;/src/acme/a;ab").size()},
        // The reader trims an entry before it expands it; the blanks still count.
        {"BlanksAround", " \t$(ACME)" + D + "a ;", "$(ACME)",
         std::string(" \t/src/acme/a ;").size()},
        // By hand with no delimiter after the prefix: one name with the typed folder's.
        {"NoDelimiterAfter", "$(ACME)x;", "$(ACME)", std::string("/src/acmex;").size()},
        {"PrefixInside", "a$(ACME);", "$(ACME)", 9},
        {"NoEntries", "", "$(ACME)", 0},
        {"NoFinalSemicolon", "$(ACME)" + D + "a", "$(ACME)", std::string("/src/acme/a").size()},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(LineLengthForBuild(Case.Line, Case.Prefix, Root), Case.Build) << Case.Title;

    // A root is all there is of the typed folder: "/" lists "/a".
    EXPECT_EQ(LineLengthForBuild("$(R)" + D + "a;$(R);", "$(R)", D), std::string("/a;/;").size());
    // A typed folder that starts with a blank: the reader trims the path the entry names.
    EXPECT_EQ(EntryLengthForBuild("$(A)" + D + "b", "$(A)", " x" + D), std::string("x/b").size());
    EXPECT_EQ(EntryLengthForBuild("$(A)", "$(A)", " x " + D), std::string("x").size());
    EXPECT_EQ(EntryLengthForBuild("$(A)b", "$(A)", " x " + D), std::string("x b").size());
    // An entry counts as the reader trims it.
    EXPECT_EQ(EntryLengthForBuild(" $(A)" + D + "b\n", "$(A)", "/r" + D),
              std::string("/r/b").size());
    EXPECT_EQ(EntryLengthForBuild(" b ", "$(A)", "/r" + D), 1u);
}

}  // namespace
