// varnel-line run as a real process: exit codes, usage, help and version, and its output
// on a folder tree. The Windows build runs these under Wine.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
        for (const char* Named : {"--filter", "--having", "--prefix", "--max-length",
                                  "--format NAME", "--relative-to DIR", "--fold-platforms",
                                  "--list", "-0, --null", "-h, --help", "--version"})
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
    EXPECT_EQ(Run.Err.find('\n'), Run.Err.find("\nUsage: varnel-line [OPTION]... FOLDER"))
        << Run.Err;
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
        TUsageCase{
            "HavingTwice", {"--having=*.pas", "--having", "*.inc", "ROOT"}, "--having given twice"},
        TUsageCase{"PrefixWithoutText", {"ROOT", "--prefix"}, "--prefix needs a text"},
        TUsageCase{
            "MaxLengthWithoutNumber", {"ROOT", "--max-length"}, "--max-length needs a number"},
        TUsageCase{"MaxLengthNotANumber",
                   {"--max-length", "8k", "ROOT"},
                   "--max-length needs a whole number of UTF-16 code units, not '8k'"},
        TUsageCase{"MaxLengthNegative",
                   {"--max-length=-1", "ROOT"},
                   "--max-length needs a whole number of UTF-16 code units, not '-1'"},
        TUsageCase{"MaxLengthTooLarge",
                   {"--max-length=99999999999999999999999", "ROOT"},
                   "--max-length needs a whole number of UTF-16 code units, not "},
        TUsageCase{"NullWithoutList", {"-0", "ROOT"}, "--null works with --list only"},
        TUsageCase{"MaxLengthWithList",
                   {"--list", "--max-length=10", "ROOT"},
                   "--max-length holds the line, which --list does not print"},
        // A prefix that cannot start an entry of the line is refused before any scan.
        TUsageCase{
            "PrefixWithSemicolon",
            {"--prefix", "$(A);x", "ROOT"},
            "the prefix $(A);x holds a ';', which would split every entry of the line in two"},
        TUsageCase{"PrefixWithBlankAtItsStart",
                   {"--prefix= $(A)", "ROOT"},
                   "the prefix \\x20$(A) begins or ends with a blank, which the IDE trims from "
                   "every entry"},
        TUsageCase{"PrefixWithATab",
                   {"--prefix=$(A)\t", "ROOT"},
                   "the prefix $(A)\\x09 holds a control character"},
        TUsageCase{
            "FilterNamedByAPrefixOfItsName", {"--filt", "x", "ROOT"}, "unknown option --filt"},
        TUsageCase{"FormNamedWrongly",
                   {"--format", "xml", "ROOT"},
                   "--format xml names no form; the forms: line dcc dproj lazarus fpc gcc json"},
        TUsageCase{"FormInUpperCase", {"--format=DCC", "ROOT"}, "--format DCC names no form"},
        TUsageCase{"FormWithoutName", {"ROOT", "--format"}, "--format needs a text"},
        TUsageCase{"FormWithList",
                   {"--list", "--format=json", "ROOT"},
                   "--format, --relative-to and --fold-platforms write the line, which --list "
                   "does not print"},
        TUsageCase{"FoldWithList",
                   {"--fold-platforms", "--list", "ROOT"},
                   "--format, --relative-to and --fold-platforms write the line"},
        TUsageCase{"RelativeToNothing", {"--relative-to=", "ROOT"}, "--relative-to needs a folder"},
        TUsageCase{"RelativeToWithPrefix",
                   {"--relative-to", "ROOT", "--prefix=$(A)", "ROOT"},
                   "--relative-to and --prefix both say how an entry starts; give one of them"}),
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

// --having keeps the folders that directly hold a matching file (any case); --prefix
// writes its text in place of the folder in the line, while the list keeps the paths.
TEST_F(VarnelLineOnTree, MasksKeepFoldersWithUnitsAndAPrefixReplacesTheFolder) {
    Tree.File("proj/Lib/Sub/Unit1.PAS");
    Tree.File("proj/Lib/defs.inc");
    Tree.File("proj/Lib/Sub/Deep/readme.txt");
    Tree.File("proj/unit.pas.bak");
    const std::string Root = P("proj");
    const std::string D(1, PathDelim);
    const TProgramRun Masked = Line({"--having", "*.pas;*.inc", Root});
    EXPECT_EQ(Masked.Exit, 0) << Masked.Err;
    EXPECT_EQ(Masked.Out, P("proj/Lib/Sub") + ";" + P("proj/Lib") + ";\n");
    EXPECT_EQ(Masked.Err, "");

    const TProgramRun Prefixed = Line({"--having=*.pas,*.inc", "--prefix=$(ACME)", Root});
    EXPECT_EQ(Prefixed.Exit, 0) << Prefixed.Err;
    EXPECT_EQ(Prefixed.Out, "$(ACME)" + D + "Lib" + D + "Sub;$(ACME)" + D + "Lib;\n");

    const TProgramRun Listed = Line({"--list", "--prefix", "$(ACME)", "--filter", ".svn", Root});
    EXPECT_EQ(Listed.Exit, 0) << Listed.Err;
    EXPECT_EQ(Listed.Out,
              P("proj/Lib/Sub/Deep") + "\n" + P("proj/Lib/Sub") + "\n" + P("proj/Lib") + "\n");
}

TEST_F(VarnelLineOnTree, NoFilterListsHiddenFoldersToo) {
    const TProgramRun Run = Line({P("proj/Lib/Sub/.svn")});
    EXPECT_EQ(Run.Exit, 0);
    EXPECT_EQ(Run.Out, P("proj/Lib/Sub/.svn/text-base") + ";\n");
}

// The folders of a tree whose line is exactly Units UTF-16 code units long: folders
// directly below Top, each adding its path and a ';'. Counted here by hand: the tree's
// path is ASCII, each name ASCII apart from, with Wide, one character outside the BMP
// (four bytes, two code units) in the first name.
class TLineOfLength {
  public:
    TLineOfLength(const TTempTree& Tree, std::size_t Units, bool Wide) : Top(Tree.Path("top")) {
        Tree.Folder("top");
        const std::size_t PerFolder = Top.size() + 2;  // the delimiter and the ';'
        std::size_t Left = Units;
        for (std::size_t I = 0; Left > 0; ++I) {
            std::size_t Name = 200;
            if (Left - PerFolder <= 240)
                Name = Left - PerFolder;  // the last one
            else if (Left - PerFolder - Name < PerFolder + 8)
                Name = 100;
            std::string Text = std::to_string(10000 + I);    // five ASCII characters
            if (Wide && I == 0) Text += "\xF0\x9F\x93\x81";  // U+1F4C1, two code units
            Text += std::string(Name - (Wide && I == 0 ? 7 : 5), 'x');
            Tree.Folder("top/" + Text);
            Left -= PerFolder + Name;
        }
    }
    std::string Top;
};

std::string LengthWarning(std::size_t Units) {
    return "varnel-line: warning: the line is " + std::to_string(Units) +
           " UTF-16 code units long as the build sees it; MSBuild fails on command lines "
           "longer than 32000\n";
}

std::string TooLong(std::size_t Units, std::size_t Max) {
    return "varnel-line: the line is " + std::to_string(Units) +
           " UTF-16 code units long as the build sees it, longer than --max-length " +
           std::to_string(Max) + "; nothing printed\n";
}

// The length is held against the limits at their exact edges, counted in UTF-16 code
// units as Windows counts them, and as the build sees the line: with a prefix, the
// length once the prefix is the folder again.
TEST(VarnelLine, TheLineIsHeldAgainstTheLimitsAtTheirEdges) {
    struct TCase {
        std::size_t Units;
        std::size_t Max;  // for --max-length
    };
    const TCase Cases[] = {{8191, 8191}, {8192, 8191}, {32000, 32000}, {32001, 32000}};
    for (const bool Wide : {false, true}) {
        for (const TCase& Case : Cases) {
            for (const std::string Prefix : {"", "$(ACME)"}) {
                SCOPED_TRACE(std::to_string(Case.Units) + (Wide ? " wide" : "") + " prefix " +
                             Prefix);
                TTempTree Tree;
                const TLineOfLength Made(Tree, Case.Units, Wide);
                std::vector<std::string> Args = {Made.Top};
                if (!Prefix.empty()) Args.insert(Args.begin(), {"--prefix", Prefix});
                const TProgramRun Plain = Line(Args);
                EXPECT_EQ(Plain.Exit, 0);
                EXPECT_EQ(Plain.Err, Case.Units > 32000 ? LengthWarning(Case.Units) : "");
                // What was printed: the folders, each with its ';', and a line break.
                const std::size_t Entries =
                    static_cast<std::size_t>(std::count(Plain.Out.begin(), Plain.Out.end(), ';'));
                const std::string Start = Prefix.empty() ? Made.Top : Prefix;
                EXPECT_EQ(Plain.Out.compare(0, Start.size(), Start), 0) << Plain.Out.substr(0, 80);
                if (Prefix.empty())
                    EXPECT_EQ(Plain.Out.size(), Case.Units + (Wide ? 2 : 0) + 1);
                else
                    EXPECT_EQ(Plain.Out.size(), Case.Units + (Wide ? 2 : 0) + 1 -
                                                    Entries * (Made.Top.size() - Prefix.size()));

                Args.insert(Args.begin(), "--max-length=" + std::to_string(Case.Max));
                const TProgramRun Held = Line(Args);
                if (Case.Units <= Case.Max) {
                    EXPECT_EQ(Held.Exit, 0);
                    EXPECT_EQ(Held.Out, Plain.Out);
                    EXPECT_EQ(Held.Err, "");
                } else {
                    EXPECT_EQ(Held.Exit, 3);
                    EXPECT_EQ(Held.Out, "");
                    EXPECT_EQ(Held.Err, TooLong(Case.Units, Case.Max));
                }
            }
        }
    }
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

// Every odd name through varnel-line: a folder whose entry in the line would name
// another folder is kept out of it and named on standard error, escaped (control
// characters and a blank at an end as \xHH), with the reason, and the exit status stays
// 0; the folder below it is walked, and kept in the line when its own entry survives.
// --list shows each folder on one line (a line break escaped); -0 gives the bytes exactly.
TEST(VarnelLine, OddNamesAreKeptOutOfTheLineAndNamed) {
    struct TCase {
        const char* Name;
        std::string Shown;   // the name as standard error and --list show it
        const char* Reason;  // why it is out of the line; empty when it is in
        bool InnerInLine;    // whether Name/in goes into the line
    };
    const TCase Cases[] = {
        {"a;b", "a;b", "the path holds a ';', which splits the entry in two", false},
        {"end ", "end\\x20", "the path begins or ends with a blank, which the IDE trims", true},
        {" lead", " lead", "", true},
        {"tab\there", "tab\\x09here", "the path holds a control character", false},
        {"x\ny", "x\\x0Ay", "the path holds a control character", false},
        {"$(X)", "$(X)", "the path holds '$(', which the IDE reads as a variable", false},
        {"a b", "a b", "", true},
        {"a.b", "a.b", "", true},
        {"...", "...", "", true},
        {"a.", "a.", "", true},
        {"CON", "CON", "", true},
        {"Папка", "Папка", "", true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Shown);
        TTempTree Tree;
        Tree.Folder(std::string("top/") + Case.Name + "/in");
        const std::string Top = Tree.Path("top");
        const std::string Odd = Top + "/" + Case.Name;
        const std::string Inner = Odd + "/in";
        const bool Out = *Case.Reason != '\0';
        // The name shown escaped: where it is, with the path's own bytes around it.
        const std::string ShownOdd = Top + "/" + Case.Shown;
        const std::string ShownInner =
            Top + "/" + (Case.Shown == "end\\x20" ? std::string("end ") : Case.Shown) + "/in";

        const TProgramRun Run = Line({Top});
        EXPECT_EQ(Run.Exit, 0);
        std::string Expected = Case.InnerInLine ? Inner + ";" : "";
        if (!Out) Expected += Odd + ";";
        EXPECT_EQ(Run.Out, Expected + "\n");
        std::string Err;
        if (!Case.InnerInLine)
            Err += "varnel-line: left out of the line, " + std::string(Case.Reason) + ": " +
                   ShownInner + "\n";
        if (Out)
            Err += "varnel-line: left out of the line, " + std::string(Case.Reason) + ": " +
                   ShownOdd + "\n";
        EXPECT_EQ(Run.Err, Err);

        const TProgramRun List = Line({"--list", Top});
        EXPECT_EQ(List.Exit, 0);
        const bool Breaks = std::string(Case.Name).find('\n') != std::string::npos;
        EXPECT_EQ(List.Out,
                  Breaks ? ShownInner + "\n" + ShownOdd + "\n" : Inner + "\n" + Odd + "\n");
        EXPECT_EQ(List.Err, "");

        const TProgramRun Null = Line({"--list", "-0", Top});
        EXPECT_EQ(Null.Exit, 0);
        EXPECT_EQ(Null.Out, Inner + '\0' + Odd + '\0');
        EXPECT_EQ(Null.Err, "");
    }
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
        // Too long as well: nothing is printed, and that is what the status says.
        {"UnreadableAndTooLong",
         {"--max-length", "10", P("top")},
         3,
         "",
         "varnel-line: cannot read " + P("top/a/locked/") + Denied + "varnel-line: the line is " +
             std::to_string(P("top/a/locked").size() + P("top/a").size() + 2) +
             " UTF-16 code units long as the build sees it, longer than --max-length 10; "
             "nothing printed\n"},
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
