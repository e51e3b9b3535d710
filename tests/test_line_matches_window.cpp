// The window and varnel-line build the same line and the same list: a real click in the
// window, then the program on the same tree and filter.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "ExactFolders.h"
#include "LineEntry.h"
#include "ResultTexts.h"
#include "RunProgram.h"
#include "TempTree.h"

namespace {

using LineMatchesWindow = WindowAfterScan;

TEST_F(LineMatchesWindow, SameLineAndListOnAFixtureTree) {
    TTempTree Tree;
    for (const char* Folder : {"proj/.svn/text-base", "proj/Lib/Sub", "proj/Lib/.svn",
                               "proj/Папка/Вложенная", "proj/trail ", "proj/ lead/x",
                               "proj/no\xC2\xA0"
                               "break",
                               "proj/.hidden/deep/deeper"})
        Tree.Folder(Folder);
    for (const std::string Filter : {".svn", "", ".svn,Папка, lead"}) {
        const std::string Folder = Tree.Path("proj");
        ASSERT_TRUE(ScanAndWait(Folder, Filter)) << Filter;

        const TProgramRun Line = RunProgram(VarnelLineProgram(), {"--filter", Filter, Folder});
        EXPECT_EQ(Line.Exit, 0) << Filter;
        EXPECT_EQ(Line.Out, ToText(LibraryLine()) + "\n") << Filter;

        const TProgramRun List =
            RunProgram(VarnelLineProgram(), {"--list", "--filter", Filter, Folder});
        EXPECT_EQ(List.Exit, 0) << Filter;
        // The window's list adds why a folder is not in the line, and shows it escaped
        // ("trail\x20"); the folder is the same.
        QStringList Shown = this->Memo().split('\n', Qt::SkipEmptyParts);
        for (QString& Line : Shown)
            Line.remove(QRegularExpression(QStringLiteral("(  \\[[^\\]]*\\])+$")));
        const QStringList Printed = FromText(List.Out).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(Shown.size(), Printed.size()) << Filter;
        for (qsizetype I = 0; I < Shown.size(); ++I)
            EXPECT_TRUE(Shown[I] == Printed[I] ||
                        Shown[I] == FromText(ShownPath(ToText(Printed[I]))))
                << ToText(Shown[I]) << " / " << ToText(Printed[I]);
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
