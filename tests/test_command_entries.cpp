// Folder names through the whole command: what the list shows, what the line holds and
// which notes tell why, under a reader that takes paths as they are and under one that
// normalises them as Windows does; with a portable prefix; and the folders that could
// not be read.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeFileSearch.h"
#include "LineEntry.h"
#include "ScanCommand.h"
#include "TempTree.h"
#include "WholeResults.h"

namespace {

using F = TEntryFault;

std::vector<std::string> Split(const std::string& Text, char At) {
    std::vector<std::string> Parts;
    std::size_t Begin = 0;
    while (Begin < Text.size()) {
        std::size_t End = Text.find(At, Begin);
        if (End == std::string::npos) End = Text.size();
        Parts.push_back(Text.substr(Begin, End - Begin));
        Begin = End + 1;
    }
    return Parts;
}

bool Holds(const std::vector<std::string>& Parts, const std::string& Part) {
    return std::find(Parts.begin(), Parts.end(), Part) != Parts.end();
}

// What ShownPath must give for Root, a delimiter and Tail (written as shown): with
// anything escaped, the root's backslashes (and the delimiter, on Windows) are doubled.
std::string ShownUnder(const std::string& Root, const std::string& ShownTail, bool Escaped) {
    std::string Shown;
    for (const char C : Root + PathDelim) {
        Shown += C;
        if (C == '\\' && Escaped) Shown += '\\';
    }
    return Shown + ShownTail;
}

struct TNameCase {
    const char* Name;
    TPathRules Rules;
    TEntryFault Fault;  // of the folder itself
    bool InsideInLine;  // its folder "in" goes into the line
    const char* Shown;  // the name as the list's one-line form shows it
};

TEST(CommandEntries, OddNamesAreListedAndKeptOutOfTheLine) {
    constexpr auto P = TPathRules::Posix;
    constexpr auto W = TPathRules::Windows;
    const TNameCase Cases[] = {
        {"a;b", P, F::Semicolon, false, "a;b"},
        {"$(X)", P, F::Variable, false, "$(X)"},
        {"\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0", P, F::None, true,
         "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0"},
        {"a b", P, F::None, true, "a b"},
        {"a.b", P, F::None, true, "a.b"},
        {"a;b", W, F::Semicolon, false, "a;b"},
        {"a b", W, F::None, true, "a b"},
#ifndef _WIN32  // names the Windows file system cannot hold, or reads otherwise
        {" lead", P, F::None, true, " lead"},  // the blank is not at the path's start
        {"end ", P, F::BlankAtEnd, true, "end\\x20"},
        {"tab\there", P, F::ControlCharacter, false, "tab\\x09here"},
        {"x\ny", P, F::ControlCharacter, false, "x\\x0Ay"},
        {"...", P, F::None, true, "..."},
        {"a.", P, F::None, true, "a."},
        // A reader that normalises as Windows does, on the same names.
        {"a.", W, F::DotOrBlankAtPathEnd, false, "a."},
        {"b ", W, F::BlankAtEnd, true, "b\\x20"},
        {"c. ", W, F::BlankAtEnd, true, "c.\\x20"},
        {"CON", W, F::DeviceName, false, "CON"},
        {"con.txt", W, F::DeviceName, false, "con.txt"},
        {"...", W, F::DotOrBlankAtPathEnd, true, "..."},
        {"a..", W, F::DotOrBlankAtPathEnd, true, "a.."},
#endif
    };
    for (const TNameCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Name) +
                     (Case.Rules == TPathRules::Windows ? " (Windows)" : " (POSIX)"));
        TTempTree Tree;
        Tree.Folder(std::string(Case.Name) + "/in");
        Tree.Folder("plain");
        TScanOptions Options;
        Options.Rules = Case.Rules;
        const TWholeResults Results = WholeScan(Tree.Root(), Options);
        const std::string Folder = Tree.Path(Case.Name);
        const std::string Inside = Folder + PathDelim + "in";
        // Everything is listed, as found, the odd folder and what is below it too: the
        // folder right after its own (post-order), "plain" before or after them. A name
        // may hold a line break, so the list is not split at them.
        const std::vector<std::string> Odd{Inside, Folder, Tree.Path("plain")};
        const std::vector<std::string> PlainFirst{Tree.Path("plain"), Inside, Folder};
        const std::vector<std::string>& Lines =
            Results.Lines.rfind(Tree.Path("plain") + "\n", 0) == 0 ? PlainFirst : Odd;
        EXPECT_EQ(Results.Lines, Lines[0] + "\n" + Lines[1] + "\n" + Lines[2]);
        const std::vector<std::string> Entries = Split(Results.Line, ';');
        EXPECT_TRUE(Holds(Entries, Tree.Path("plain")));
        EXPECT_EQ(Holds(Entries, Folder), Case.Fault == F::None);
        EXPECT_EQ(Holds(Entries, Inside), Case.InsideInLine);
        EXPECT_EQ(Entries.size() + Results.NotInLine.size(), Lines.size());
        // One note for each folder kept out, on its line, with the reason.
        std::size_t Noted = 0;
        for (const TNote& Note : Results.Notes) {
            ASSERT_LT(Note.Index, Lines.size());
            EXPECT_EQ(Lines[Note.Index], Note.Path);
            EXPECT_FALSE(Note.InLine);
            EXPECT_FALSE(Note.NotRead);
            EXPECT_NE(Note.Fault, F::None);
            if (Note.Path == Folder) {
                EXPECT_EQ(Note.Fault, Case.Fault);
                ++Noted;
            }
        }
        EXPECT_EQ(Noted, Case.Fault == F::None ? 0u : 1u);
        EXPECT_EQ(Results.Notes.size(),
                  (Case.Fault == F::None ? 0u : 1u) + (Case.InsideInLine ? 0u : 1u));
        const bool Escaped = std::string(Case.Shown) != Case.Name;
        EXPECT_EQ(ShownPath(Folder), ShownUnder(Tree.Root(), Case.Shown, Escaped));
        EXPECT_EQ(ShownPath(Folder).find('\n'), std::string::npos);
    }
}

TEST(CommandEntries, APrefixTakesThePlaceOfTheTypedFolder) {
    TTempTree Tree;
    const std::string Typed = Tree.Path("r;x");  // the typed folder's own ';' stays out
    Tree.Folder("r;x/ok/deep");
    Tree.Folder("r;x/a;b/in");
    const std::string D(1, PathDelim);
    const TWholeResults Plain = WholeScan(Typed, TScanOptions{});
    EXPECT_EQ(Plain.Line, "");  // every entry would split at the typed folder's ';'
    EXPECT_EQ(Plain.Notes.size(), 4u);

    TScanOptions Options;
    Options.Prefix = "$(ACME)";
    const TWholeResults Results = WholeScan(Typed, Options);
    // The list keeps the real paths; the line's entries start with the prefix.
    EXPECT_EQ(Results.Lines, Plain.Lines);
    const std::vector<std::string> Entries = Split(Results.Line, ';');
    EXPECT_EQ(std::set<std::string>(Entries.begin(), Entries.end()),
              (std::set<std::string>{"$(ACME)" + D + "ok" + D + "deep", "$(ACME)" + D + "ok"}));
    ASSERT_EQ(Results.Notes.size(), 2u);
    for (const TNote& Note : Results.Notes) EXPECT_EQ(Note.Fault, F::Semicolon);
    // The line's own length, and the build's, which sees the typed folder again.
    EXPECT_EQ(Results.LineLength, Results.Line.size());
    const std::size_t Build = (Typed + D + "ok" + D + "deep;").size() + (Typed + D + "ok;").size();
    EXPECT_EQ(Results.BuildLineLength, Build);

    // A prefix that ends in a delimiter gets no second one.
    Options.Prefix = "$(ACME)/";
    const std::vector<std::string> Slashed = Split(WholeScan(Typed, Options).Line, ';');
    EXPECT_TRUE(Holds(Slashed, "$(ACME)/ok")) << WholeScan(Typed, Options).Line;
}

TEST(CommandEntries, TheTypedFolderHoldingAUnitIsThePrefixItself) {
    TTempTree Tree;
    Tree.File("u.pas");
    Tree.File("Source/Core/c.pas");
    Tree.Folder("Source/Doc");
    TScanOptions Options;
    Options.Masks = "*.pas";
    Options.Prefix = "$(ACME)";
    const TWholeResults Results = WholeScan(Tree.Root(), Options);
    const std::string D(1, PathDelim);
    EXPECT_EQ(Results.Line, "$(ACME)" + D + "Source" + D + "Core;$(ACME);");
    EXPECT_EQ(Results.Lines, Tree.Path("Source/Core") + "\n" + Tree.Root());
    EXPECT_EQ(Results.BuildLineLength, (Tree.Path("Source/Core") + ";" + Tree.Root() + ";").size());
    // Without the prefix the typed folder is named as typed, with or without a final
    // delimiter.
    Options.Prefix.clear();
    EXPECT_EQ(WholeScan(Tree.Root() + D, Options).Line,
              Tree.Path("Source/Core") + ";" + Tree.Root() + ";");
}

// The line's length at the edges of the two limits, on real trees: every entry is the
// root, a delimiter, the folder's name and ';'; the last name begins with a character
// outside the BMP, two UTF-16 units in four bytes.
TEST(CommandEntries, LengthIsCountedInUtf16UnitsAtTheLimitsEdges) {
    for (const std::size_t Target :
         {std::size_t{8191}, std::size_t{8192}, std::size_t{32000}, std::size_t{32001}}) {
        SCOPED_TRACE(Target);
        TTempTree Tree;
        const std::size_t Root = Tree.Root().size();  // ASCII: a unit per byte
        const std::size_t Each = Root + 1 + 100 + 1;
        std::size_t Left = Target;
        for (int N = 0; Left >= Each + Root + 2 + 20; ++N) {
            std::string Name = std::to_string(10000 + N);
            Name.resize(100, 'a');
            Tree.Folder(Name);
            Left -= Each;
        }
        const std::size_t Last = Left - Root - 2;  // units of the last name
        ASSERT_GE(Last, 2u);
        ASSERT_LE(Last + 2, 255u);  // bytes of a name
        Tree.Folder("\xF0\x9F\x98\x80" + std::string(Last - 2, 'b'));
        const TWholeResults Results = WholeScan(Tree.Root(), TScanOptions{});
        EXPECT_EQ(Results.LineLength, Target);
        EXPECT_EQ(Results.BuildLineLength, Target);
        EXPECT_EQ(Results.Line.size(), Target + 2);  // the four bytes of the two units
    }
}

TEST(CommandEntries, APrefixWithAFaultIsRefused) {
    TTempTree Tree;
    for (const char* Prefix : {"$(A);x", " $(A)", "$(A)\n"}) {
        TScanOptions Options;
        Options.Prefix = Prefix;
        EXPECT_THROW(RunScanCommand(Tree.Root(), Options), std::invalid_argument) << Prefix;
    }
}

class NotReadNotes : public ::testing::Test {
  protected:
    void SetUp() override {
        Fake.Folder("r/a/locked/inner");
        Fake.File("r/a/locked/unit.pas");
        Fake.File("r/a/u.pas");
        Fake.Folder("r/b");
        Fake.File("r/top.pas");
        Fake.File("r/more.pas");
    }
    std::string P(const std::string& Rel) const { return NativePath(Rel); }

    TFakeFileSearch Fake;
};

// Hears, as "<folder> <reason>", every folder the command's scan could not read.
class TNotReadTold final : public TScanCommandObserver {
  public:
    void FolderEntered(const std::string&, std::size_t) override {}
    bool StopRequested() const override { return false; }
    void Heard(const TScanRecord& Record) override {
        if (Record.Reading == TFolderReading::Partly)
            Told.push_back(std::string(Record.Path) + " " + std::string(Record.Reason));
    }
    TStringList Told;
};

TEST_F(NotReadNotes, EveryFolderNotReadIsNotedOnItsLine) {
    Fake.FailStart("r/a/locked");
    TFileSearchOverride Use(Fake);
    TNotReadTold Observer;
    const TWholeResults Results = WholeScan("r", TScanOptions{}, &Observer);
    // Listed, and in the line as before: the folder exists, only its contents are unknown.
    EXPECT_EQ(Results.Lines, P("r/a/locked") + "\n" + P("r/a") + "\n" + P("r/b"));
    EXPECT_EQ(Results.Line, P("r/a/locked") + ";" + P("r/a") + ";" + P("r/b") + ";");
    ASSERT_EQ(Results.Notes.size(), 1u);
    const TNote& Note = Results.Notes[0];
    EXPECT_EQ(Note.Index, 0u);
    EXPECT_EQ(Note.Path, P("r/a/locked"));
    EXPECT_TRUE(Note.NotRead);
    EXPECT_EQ(Note.Reason, "fake error 3");
    EXPECT_EQ(Note.Fault, F::None);
    EXPECT_TRUE(Note.InLine);
    // The caller's observer still hears it.
    EXPECT_EQ(Observer.Told, (TStringList{P("r/a/locked/") + " fake error 3"}));
}

TEST_F(NotReadNotes, WithMasksAFolderNotReadIsListedButNotInTheLine) {
    Fake.FailStart("r/a/locked");
    TFileSearchOverride Use(Fake);
    TScanOptions Options;
    Options.Masks = "*.pas";
    const TWholeResults Results = WholeScan("r", Options);
    EXPECT_EQ(Results.Lines, P("r/a/locked") + "\n" + P("r/a") + "\n" + P("r"));
    EXPECT_EQ(Results.Line, P("r/a") + ";" + P("r") + ";");
    ASSERT_EQ(Results.Notes.size(), 1u);
    EXPECT_EQ(Results.Notes[0].Index, 0u);
    EXPECT_TRUE(Results.Notes[0].NotRead);
    EXPECT_FALSE(Results.Notes[0].InLine);
}

TEST_F(NotReadNotes, TheTypedFolderNotReadIsNotedApart) {
    Fake.FailStart("r");
    TFileSearchOverride Use(Fake);
    for (const char* Masks : {"", "*.pas"}) {
        SCOPED_TRACE(Masks);
        TScanOptions Options;
        Options.Masks = Masks;
        const TWholeResults Results = WholeScan("r", Options);
        EXPECT_EQ(Results.Lines, "");
        EXPECT_TRUE(Results.Notes.empty());
        EXPECT_EQ(Results.TypedFolderNotRead, std::optional<std::string>("fake error 3"));
    }
}

TEST_F(NotReadNotes, TheTypedFolderReadPartWayKeepsWhatMatched) {
    // Entries of r: ".", "..", "a", "b", "top.pas", "more.pas": the fetch of "more.pas"
    // fails after "top.pas" matched.
    Fake.FailFetch("r", 5);
    TFileSearchOverride Use(Fake);
    TScanOptions Options;
    Options.Masks = "*.pas";
    const TWholeResults Results = WholeScan("r", Options);
    EXPECT_EQ(Results.Lines, P("r/a/locked") + "\n" + P("r/a") + "\n" + P("r"));
    ASSERT_EQ(Results.Notes.size(), 1u);
    EXPECT_EQ(Results.Notes[0].Index, 2u);
    EXPECT_EQ(Results.Notes[0].Reason, "fake error 5");
    EXPECT_TRUE(Results.Notes[0].InLine);
}

}  // namespace
