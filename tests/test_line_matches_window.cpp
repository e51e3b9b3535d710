// The window and varnel-line build the same line and the same list: a real click in the
// window, then the program on the same tree and filter.

#include <gtest/gtest.h>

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
        const std::string Memo = ToText(this->Memo());
        EXPECT_EQ(List.Out, Memo.empty() ? "" : Memo + "\n") << Filter;
    }
}

}  // namespace
