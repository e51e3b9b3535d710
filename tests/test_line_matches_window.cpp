// The window and varnel-line build the same line and the same list: a real click in the
// window, then the program on the same tree and filter.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <string>

#include "ExactFolders.h"
#include "ResultTexts.h"
#include "RunProgram.h"
#include "ScanHelpers.h"
#include "TempTree.h"

namespace {

using LineMatchesWindow = WindowAfterScan;

// The folders below proj that each filter keeps, and those of them in the line (all but
// KTrail, whose blank the IDE would trim), "/"-separated and sorted byte for byte.
// Windows drops a name's final blank when it makes the folder: there it is "trail", in
// the line like the others.
#ifdef _WIN32
const std::string KTrail = "trail";
constexpr bool KTrailNoted = false;
#else
const std::string KTrail = "trail ";
constexpr bool KTrailNoted = true;
#endif
struct TFixtureCase {
    std::string Filter;
    TStringList Listed;
    TStringList InLine;
};

TStringList InLine(TStringList List) {
    if (KTrailNoted) List.erase(std::remove(List.begin(), List.end(), KTrail), List.end());
    return List;
}

TEST_F(LineMatchesWindow, SameLineAndListOnAFixtureTree) {
    TTempTree Tree;
    const std::string NoBreak =
        "no\xC2\xA0"
        "break";
    for (const std::string& Folder :
         TStringList{"proj/.svn/text-base", "proj/Lib/Sub", "proj/Lib/.svn", "proj/Папка/Вложенная",
                     "proj/trail ", "proj/ lead/x", "proj/" + NoBreak, "proj/.hidden/deep/deeper"})
        Tree.Folder(Folder);
    const TStringList KeptBySvn = {
        " lead",   " lead/x", ".hidden", ".hidden/deep", ".hidden/deep/deeper", "Lib",
        "Lib/Sub", NoBreak,   KTrail,    "Папка",        "Папка/Вложенная"};
    const TStringList Everything = {
        " lead", " lead/x",        ".hidden", ".hidden/deep",   ".hidden/deep/deeper",
        ".svn",  ".svn/text-base", "Lib",     "Lib/.svn",       "Lib/Sub",
        NoBreak, KTrail,           "Папка",   "Папка/Вложенная"};
    const TStringList KeptByThree = {
        ".hidden", ".hidden/deep", ".hidden/deep/deeper", "Lib", "Lib/Sub", NoBreak, KTrail};
    const TFixtureCase Cases[] = {
        {".svn", KeptBySvn, InLine(KeptBySvn)},
        {"", Everything, InLine(Everything)},
        {".svn,Папка, lead", KeptByThree, InLine(KeptByThree)},
    };
    const std::string Folder = Tree.Path("proj");
    // "trail " as the window shows it: its final blank as \x20.
    const std::string ShownTrail = Tree.Path("proj/trail") + "\\x20";
    for (const TFixtureCase& Case : Cases) {
        SCOPED_TRACE(Case.Filter);
        ASSERT_TRUE(ScanAndWait(Folder, Case.Filter));

        const TProgramRun Line = RunProgram(VarnelLineProgram(), {"--filter", Case.Filter, Folder});
        EXPECT_EQ(Line.Exit, 0);
        EXPECT_EQ(Line.Out, ToText(LibraryLine()) + "\n");
        TStringList Entries;
        for (const QString& Entry : LibraryLine().split(';', Qt::SkipEmptyParts))
            Entries.push_back(ToText(Entry));
        EXPECT_EQ(RelativeSorted(Entries, Folder), Case.InLine);

        const TProgramRun List =
            RunProgram(VarnelLineProgram(), {"--list", "--filter", Case.Filter, Folder});
        EXPECT_EQ(List.Exit, 0);
        // The window's list adds why a folder is not in the line, and shows it escaped
        // ("trail\x20"); the folder is the same, in the same place.
        QStringList Shown = this->Memo().split('\n', Qt::SkipEmptyParts);
        for (QString& Line : Shown)
            Line.remove(QRegularExpression(QStringLiteral("(  \\[[^\\]]*\\])+$")));
        const QStringList Printed = FromText(List.Out).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(Shown.size(), Printed.size());
        TStringList Folders;
        for (qsizetype I = 0; I < Shown.size(); ++I) {
            const std::string Path = ToText(Printed[I]);
            Folders.push_back(Path);
            const bool Noted = KTrailNoted && Path == Tree.Path("proj/" + KTrail);
            EXPECT_EQ(ToText(Shown[I]), Noted ? ShownTrail : Path);
        }
        EXPECT_EQ(RelativeSorted(Folders, Folder), Case.Listed);
    }
}

// A typed folder ending in a space or a dot names the same folder in both. On Windows that
// is the folder without them, as Windows' own dialogs open it ("b" for "b "), and the
// paths begin with it; elsewhere the name is taken as it is.
TEST_F(LineMatchesWindow, SameFolderForATypedTrailingSpaceOrDot) {
    TTempTree Tree;
    TExactFolders Made(Tree.Root());
    for (const char* Folder : {"b", "b/in-b", "b ", "b /in-b-space", "b.", "b./in-b-dot"})
        ASSERT_TRUE(Made.Folder(Folder)) << Folder;
    const std::string B = Tree.Path("b");
#ifdef _WIN32
    const std::pair<std::string, std::string> Cases[] = {
        {B + " ", B + "\\in-b;"}, {B + ".", B + "\\in-b;"}, {B + " \\", B + " \\in-b-space;"}};
#else
    const std::pair<std::string, std::string> Cases[] = {{B + " ", B + " /in-b-space;"},
                                                         {B + ".", B + "./in-b-dot;"}};
#endif
    for (const auto& [Typed, Expected] : Cases) {
        ASSERT_TRUE(ScanAndWait(Typed)) << Typed;
        EXPECT_EQ(ToText(LibraryLine()), Expected) << Typed;
        const TProgramRun Line = RunProgram(VarnelLineProgram(), {Typed});
        EXPECT_EQ(Line.Exit, 0) << Typed;
        EXPECT_EQ(Line.Out, Expected + "\n") << Typed;
    }
#ifdef _WIN32
    // "c " with no "c" beside it: the typed "c " names "c", which is no folder.
    ASSERT_TRUE(Made.Folder("c "));
    ASSERT_TRUE(Made.Folder("c /x"));
    EXPECT_FALSE(Form.ErrorLabel->isVisible());
    ClickScan(Form, Tree.Path("c "), "");
    EXPECT_TRUE(Form.ErrorLabel->isVisible());
    EXPECT_EQ(RunProgram(VarnelLineProgram(), {Tree.Path("c ")}).Exit, 2);
#endif
}

}  // namespace
