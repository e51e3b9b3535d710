// varnel-line run as a real process: exit codes, usage, help and version, and its output
// on a folder tree. The Windows build runs these under Wine.

#include <gtest/gtest.h>

#include "RunProgram.h"
#include "TempTree.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

TProgramRun Line(const std::vector<std::string>& Args) {
    return RunProgram(VarnelLineProgram(), Args);
}

bool StartsWith(const std::string& Text, const std::string& Start) {
    return Text.compare(0, Start.size(), Start) == 0;
}

TEST(VarnelLine, HelpAndVersionGoToStandardOutput) {
    for (const char* Option : {"--help", "-h"}) {
        const TProgramRun Help = Line({Option});
        EXPECT_EQ(Help.Exit, 0) << Option;
        EXPECT_TRUE(StartsWith(Help.Out, "Usage: varnel-line [OPTION]... FOLDER\n")) << Help.Out;
        for (const char* Named : {"--filter", "--having", "--prefix", "--max-length", "--list",
                                  "-0, --null", "-h, --help", "--version"})
            EXPECT_NE(Help.Out.find(Named), std::string::npos) << Named;
        EXPECT_EQ(Help.Err, "") << Option;
    }

    const TProgramRun Version = Line({"--version"});
    EXPECT_EQ(Version.Exit, 0);
    EXPECT_EQ(Version.Out, "varnel-line " VARNEL_VERSION "\n");
    EXPECT_EQ(Version.Err, "");
}

struct TUsageCase {
    const char* Title;
    std::vector<std::string> Args;
    std::string Reason;
};

void PrintTo(const TUsageCase& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class VarnelLineUsage : public ::testing::TestWithParam<TUsageCase> {};

TEST_P(VarnelLineUsage, PrintsReasonAndUsageAndExits64) {
    TTempTree Tree;
    std::vector<std::string> Args = GetParam().Args;
    for (std::string& Arg : Args)
        if (Arg == "ROOT") Arg = Tree.Root();
    const TProgramRun Run = Line(Args);
    EXPECT_EQ(Run.Exit, 64);
    EXPECT_EQ(Run.Out, "");
    EXPECT_TRUE(StartsWith(Run.Err, "varnel-line: " + GetParam().Reason)) << Run.Err;
    // One line of reason, then the usage.
    EXPECT_EQ(Run.Err.find('\n'), Run.Err.find("\nUsage: varnel-line [OPTION]... FOLDER")) << Run.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VarnelLineUsage,
    ::testing::Values(
        TUsageCase{"NoArguments", {}, "no folder given"},
        TUsageCase{"OnlyOptions", {"--list", "--filter", ".svn"}, "no folder given"},
        TUsageCase{"UnknownOption", {"--bogus", "ROOT"}, "unknown option --bogus"},
        TUsageCase{"ShortOption", {"-l", "ROOT"}, "unknown option -l"},
        // The arguments arrive as UTF-8 also on Windows, where they are read as wide strings.
        TUsageCase{"CyrillicOption", {"--фильтр", "ROOT"}, "unknown option --фильтр"},
        TUsageCase{"FilterWithoutText", {"ROOT", "--filter"}, "--filter needs a text"},
        TUsageCase{"FilterTwice", {"--filter", "a", "--filter=b", "ROOT"}, "--filter given twice"},
        TUsageCase{"TwoFolders", {"ROOT", "ROOT"}, "more than one folder: "},
        TUsageCase{"HavingWithoutMasks", {"ROOT", "--having"}, "--having needs a text"},
        TUsageCase{"HavingTwice", {"--having=*.pas", "--having", "*.inc", "ROOT"},
                   "--having given twice"},
        TUsageCase{"PrefixWithoutText", {"ROOT", "--prefix"}, "--prefix needs a text"},
        TUsageCase{"MaxLengthWithoutNumber", {"ROOT", "--max-length"}, "--max-length needs a number"},
        TUsageCase{"MaxLengthNotANumber", {"--max-length", "8k", "ROOT"},
                   "--max-length needs a whole number of UTF-16 code units, not '8k'"},
        TUsageCase{"MaxLengthNegative", {"--max-length=-1", "ROOT"},
                   "--max-length needs a whole number of UTF-16 code units, not '-1'"},
        TUsageCase{"MaxLengthTooLarge", {"--max-length=99999999999999999999999", "ROOT"},
                   "--max-length needs a whole number of UTF-16 code units, not "},
        TUsageCase{"NullWithoutList", {"-0", "ROOT"}, "--null works with --list only"},
        TUsageCase{"FilterNamedByAPrefixOfItsName", {"--filt", "x", "ROOT"},
                   "unknown option --filt"}),
    [](const ::testing::TestParamInfo<TUsageCase>& Info) { return Info.param.Title; });

TEST(VarnelLine, NotAFolderIsOneLineOnStandardErrorAndExit2) {
    TTempTree Tree;
    Tree.File("plain");
    for (const std::string& Folder : {Tree.Path("missing"), Tree.Path("plain"), std::string()}) {
        const TProgramRun Run = Line({Folder});
        EXPECT_EQ(Run.Exit, 2) << Folder;
        EXPECT_EQ(Run.Out, "") << Folder;
        EXPECT_EQ(Run.Err, "varnel-line: no such folder: " + Folder + "\n");
    }
}

// One child per folder, so the order of the output does not depend on the file system.
class VarnelLineOnTree : public ::testing::Test {
  protected:
    void SetUp() override {
        Tree.Folder("proj/Lib/Sub/Deep");
        Tree.Folder("proj/Lib/Sub/.svn/text-base");
        Tree.Folder("-dash/Inner");
    }
    std::string P(const std::string& Rel) const { return Tree.Path(Rel); }

    TTempTree Tree;
};

TEST_F(VarnelLineOnTree, PrintsTheLineOrTheList) {
    struct TCase {
        const char* Title;
        std::vector<std::string> Args;
        std::string Out;
    };
    const std::string Root = P("proj");
    const std::string Deep = P("proj/Lib/Sub/Deep");
    const std::string Sub = P("proj/Lib/Sub");
    const std::string Lib = P("proj/Lib");
    const TCase Cases[] = {
        {"Filtered", {"--filter", ".svn", Root}, Deep + ";" + Sub + ";" + Lib + ";\n"},
        {"FilterWithEquals", {"--filter=.svn", Root}, Deep + ";" + Sub + ";" + Lib + ";\n"},
        {"OptionsAfterFolder", {Root, "--filter", ".svn,Deep"}, Sub + ";" + Lib + ";\n"},
        {"List", {"--list", "--filter", ".svn", Root}, Deep + "\n" + Sub + "\n" + Lib + "\n"},
        {"EverythingFilteredLine", {"--filter", "proj", Root}, "\n"},
        {"EverythingFilteredList", {"--list", "--filter", "proj", Root}, ""},
        {"FolderAfterDoubleDash", {"--", P("-dash")}, P("-dash/Inner") + ";\n"},
    };
    for (const TCase& Case : Cases) {
        const TProgramRun Run = Line(Case.Args);
        EXPECT_EQ(Run.Exit, 0) << Case.Title;
        EXPECT_EQ(Run.Out, Case.Out) << Case.Title;
        EXPECT_EQ(Run.Err, "") << Case.Title;
    }
}

TEST_F(VarnelLineOnTree, NoFilterListsHiddenFoldersToo) {
    const TProgramRun Run = Line({P("proj/Lib/Sub/.svn")});
    EXPECT_EQ(Run.Exit, 0);
    EXPECT_EQ(Run.Out, P("proj/Lib/Sub/.svn/text-base") + ";\n");
}

#ifndef _WIN32
// A name that is not UTF-8 is left out of the line, as in the window, and said so on
// standard error; the list prints its bytes as they are, since they name the folder.
TEST(VarnelLine, NameThatIsNotUtf8StaysOutOfTheLineOnly) {
    TTempTree Tree;
    Tree.Folder("proj/caf\xE9");
    const std::string Odd = Tree.Path("proj/caf\xE9");
    const TProgramRun Run = Line({Tree.Path("proj")});
    EXPECT_EQ(Run.Exit, 0);
    EXPECT_EQ(Run.Out, "\n");
    EXPECT_EQ(Run.Err, "varnel-line: left out of the line, the name is not UTF-8: " +
                           Tree.Path("proj/caf") + "\\xE9\n");
    const TProgramRun List = Line({"--list", Tree.Path("proj")});
    EXPECT_EQ(List.Exit, 0);
    EXPECT_EQ(List.Out, Odd + "\n");
    EXPECT_EQ(List.Err, "");
}

// The folders of a tree made unreadable for the test's time: their mode is set to Mode
// and put back, so that the tree can be removed whoever runs the test.
class TUnreadable {
  public:
    TUnreadable(std::string Path, mode_t Mode) : FPath(std::move(Path)) {
        struct stat St;
        FSaved = ::stat(FPath.c_str(), &St) == 0 ? St.st_mode & 07777 : 0755;
        ::chmod(FPath.c_str(), Mode);
    }
    ~TUnreadable() { ::chmod(FPath.c_str(), FSaved); }
    TUnreadable(const TUnreadable&) = delete;
    TUnreadable& operator=(const TUnreadable&) = delete;

  private:
    std::string FPath;
    mode_t FSaved;
};

// varnel-line run by a user whom folder permissions stop: this process's own user, or,
// when the tests run as root (who passes every permission), the user nobody through
// setpriv. Run.Exit is -1 when that cannot be done.
TProgramRun LineAsOrdinaryUser(const std::vector<std::string>& Args) {
    if (::geteuid() != 0) return Line(Args);
    std::vector<std::string> Command = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                        VarnelLineProgram()};
    Command.insert(Command.end(), Args.begin(), Args.end());
    return RunProgram("/usr/bin/setpriv", Command);
}

// The reason varnel-line can be run by an ordinary user here, or empty when it can.
std::string WhyNoOrdinaryUser() {
    const TProgramRun Version = LineAsOrdinaryUser({"--version"});
    if (Version.Exit == 0) return "";
    return "cannot run varnel-line as an ordinary user here (setpriv to nobody: exit " +
           std::to_string(Version.Exit) + ", " + Version.Err + ")";
}

// Every folder that cannot be read is named on standard error with the system's reason,
// the typed folder too; everything that could be read is still printed, and the exit
// status is 1. Folders left out by the filter are not read, so they are not named.
TEST(VarnelLine, NamesEveryFolderItCouldNotReadAndExits1) {
    if (const std::string Why = WhyNoOrdinaryUser(); !Why.empty()) GTEST_SKIP() << Why;
    TTempTree Tree;
    // One child per folder, so that the order does not depend on the file system.
    Tree.Folder("top/a/locked/inner");
    Tree.Folder("wc/.svn/locked/inner");
    Tree.Folder("search/c/d/e");
    const auto P = [&Tree](const std::string& Rel) { return Tree.Path(Rel); };
    const TUnreadable Locked(P("top/a/locked"), 0);
    const TUnreadable SvnLocked(P("wc/.svn/locked"), 0);
    const TUnreadable NoSearch(P("search/c"), 0444);  // its names listed, none entered
    const std::string Denied = ": Permission denied\n";
    struct TCase {
        const char* Title;
        std::vector<std::string> Args;
        int Exit;
        std::string Out;
        std::string Err;
    };
    const TCase Cases[] = {
        {"SubfolderUnreadable",
         {P("top")},
         1,
         P("top/a/locked") + ";" + P("top/a") + ";\n",
         "varnel-line: cannot read " + P("top/a/locked/") + Denied},
        {"SubfolderUnreadableList",
         {"--list", P("top")},
         1,
         P("top/a/locked") + "\n" + P("top/a") + "\n",
         "varnel-line: cannot read " + P("top/a/locked/") + Denied},
        {"TypedFolderUnreadable",
         {P("top/a/locked")},
         1,
         "\n",
         "varnel-line: cannot read " + P("top/a/locked/") + Denied},
        {"TypedFolderUnreadableList",
         {"--list", P("top/a/locked")},
         1,
         "",
         "varnel-line: cannot read " + P("top/a/locked/") + Denied},
        {"ListedButNotSearchable",
         {P("search")},
         1,
         P("search/c/d") + ";" + P("search/c") + ";\n",
         "varnel-line: cannot read " + P("search/c/d/") + Denied},
        {"UnreadableInsideAWorkingCopy",
         {P("wc")},
         1,
         P("wc/.svn/locked") + ";" + P("wc/.svn") + ";\n",
         "varnel-line: cannot read " + P("wc/.svn/locked/") + Denied},
        {"UnreadableButFilteredOut", {"--filter", ".svn", P("wc")}, 0, "\n", ""},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Title);
        const TProgramRun Run = LineAsOrdinaryUser(Case.Args);
        EXPECT_EQ(Run.Exit, Case.Exit);
        EXPECT_EQ(Run.Out, Case.Out);
        EXPECT_EQ(Run.Err, Case.Err);
    }
}
#endif

}  // namespace
