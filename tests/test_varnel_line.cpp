// varnel-line run as a real process: exit codes, usage, help and version, and its output
// on a folder tree. The Windows build runs these under Wine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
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
        for (const char* Named :
             {"--filter", "--having", "--prefix", "--existing TEXT", "--existing @FILE",
              "--ide N.0/PLATFORM", "--ide list", "--max-length", "--max-command", "--threads",
              "--format NAME", "--relative-to DIR", "--fold-platforms", "--list", "-0, --null",
              "-h, --help", "--version"})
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
        TUsageCase{"ThreadsWithoutNumber", {"ROOT", "--threads"}, "--threads needs a number"},
        TUsageCase{"ThreadsNone",
                   {"--threads=0", "ROOT"},
                   "--threads needs a whole number from 1 to 1024, not '0'"},
        TUsageCase{"ThreadsTooMany",
                   {"--threads", "1025", "ROOT"},
                   "--threads needs a whole number from 1 to 1024, not '1025'"},
        TUsageCase{"ThreadsNotANumber",
                   {"--threads", "all", "ROOT"},
                   "--threads needs a whole number from 1 to 1024, not 'all'"},
        TUsageCase{"ThreadsTwice", {"--threads=2", "--threads=3", "ROOT"}, "--threads given twice"},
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
        TUsageCase{"MaxCommandNotANumber",
                   {"--max-command", "32k", "ROOT"},
                   "--max-command needs a whole number, not '32k'"},
        TUsageCase{"MaxCommandWithList",
                   {"--list", "--max-command=10", "ROOT"},
                   "--max-command holds the line's command, which --list does not print"},
        TUsageCase{"ExistingWithoutText", {"ROOT", "--existing"}, "--existing needs a text"},
        TUsageCase{
            "ExistingTwice", {"--existing", "a", "--existing=b", "ROOT"}, "--existing given twice"},
        TUsageCase{"ExistingWithList",
                   {"--list", "--existing", "a", "ROOT"},
                   "the path in use goes into the line, which --list does not print"},
        TUsageCase{"ExistingAndIde",
                   {"--existing", "a", "--ide", "23.0/Win32", "ROOT"},
                   "--existing and --ide each give the path in use: only one of them"},
        TUsageCase{"IdeListWithAFolder",
                   {"--ide", "list", "ROOT"},
                   "--ide list prints the versions found, and takes no folder"},
        TUsageCase{"NoFolderWithExisting", {"--existing", "a"}, "no folder given"},
        TUsageCase{"ExistingWithAForm",
                   {"--existing", "a", "--format=dcc", "ROOT"},
                   "the path in use is merged into the line form only, not into --format dcc"},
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

// --ide takes a version and a platform, and only where there is a registry to read.
TEST(VarnelLine, IdeNeedsItsFormAndTheRegistry) {
#ifdef _WIN32
    const std::vector<std::string> Args = {"--ide", "23.0", "ROOT"};
    const std::string Reason =
        "--ide takes a version and a platform, such as 23.0/Win64, or list; not '23.0'";
#else
    const std::vector<std::string> Args = {"--ide", "23.0/Win64", "ROOT"};
    const std::string Reason =
        "--ide reads the IDE's settings from the Windows registry, which this system has not";
#endif
    TTempTree Tree;
    std::vector<std::string> WithFolder = Args;
    WithFolder.back() = Tree.Root();
    const TProgramRun Run = Line(WithFolder);
    EXPECT_EQ(Run.Exit, 64);
    EXPECT_EQ(Run.Out, "");
    EXPECT_TRUE(StartsWith(Run.Err, "varnel-line: " + Reason + "\nUsage: varnel-line")) << Run.Err;
#ifndef _WIN32
    const TProgramRun List = Line({"--ide", "list"});
    EXPECT_EQ(List.Exit, 64);
    EXPECT_TRUE(StartsWith(List.Err, "varnel-line: " + Reason + "\n")) << List.Err;
#endif
}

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

// With a library path in use the line is that path as it stands, then the scanned
// folders it lacks; what the build would not find, and units found twice, are named.
TEST_F(VarnelLineOnTree, MergesAfterThePathInUse) {
    const std::string Root = P("proj");
    const std::string Sub = P("proj/Lib/Sub");
    const std::string Lib = P("proj/Lib");
    const std::string Deep = P("proj/Lib/Sub/Deep");
    // The same folder as Lib, written another way the system takes as the same.
#ifdef _WIN32
    std::string Same = Lib + "\\";
    for (char& C : Same) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
#else
    const std::string Same = P("proj/./Lib") + "/";
#endif
    const std::string InUse =
        "$(VARNEL_NOWHERE)" + std::string(1, PathDelim) + "x;" + Same + ";" + P("gone");
    const TProgramRun Run = Line({"--filter", ".svn", "--existing", InUse, Root});
    EXPECT_EQ(Run.Exit, 0) << Run.Err;
    EXPECT_EQ(Run.Out, InUse + ";" + Deep + ";" + Sub + ";\n");
    EXPECT_EQ(Run.Err,
              "varnel-line: note: $(VARNEL_NOWHERE) is a macro Varnel does not know; counted as "
              "written\n"
              "varnel-line: note: the path in use names no folder here: " +
                  P("gone") +
                  "\n"
                  "varnel-line: note: 1 of the scanned folders are in the path in use already, not "
                  "added again\n");

    // From a file, its final line break no part of it.
    TTempTree Files;
    Files.File("path.txt");
    {
        std::ofstream Out(FsPath(Files.Path("path.txt")), std::ios::binary);
        Out << InUse << "\r\n";
    }
    const TProgramRun FromFile =
        Line({"--filter", ".svn", "--existing", "@" + Files.Path("path.txt"), Root});
    EXPECT_EQ(FromFile.Exit, 0) << FromFile.Err;
    EXPECT_EQ(FromFile.Out, Run.Out);

    const TProgramRun NoFile = Line({"--existing", "@" + Files.Path("none.txt"), Root});
    EXPECT_EQ(NoFile.Exit, 2);
    EXPECT_EQ(NoFile.Out, "");
    EXPECT_EQ(NoFile.Err,
              "varnel-line: cannot read the path in use from " + Files.Path("none.txt") + "\n");
}

TEST_F(VarnelLineOnTree, NamesUnitsFoundTwice) {
    Tree.File("proj/Lib/Sub/Json.pas");
    Tree.File("proj/Lib/Sub/Json.dcu");
    Tree.File("proj/Lib/Json.dcu");
    Tree.File("proj/Lib/Http.pas");
    Tree.File("other/Http.dcu");
    const TProgramRun Run = Line({"--having", "*.pas;*.dcu", "--existing", P("other"), P("proj")});
    EXPECT_EQ(Run.Exit, 0) << Run.Err;
    EXPECT_EQ(Run.Out, P("other") + ";" + P("proj/Lib/Sub") + ";" + P("proj/Lib") + ";\n");
    EXPECT_EQ(Run.Err, "varnel-line: unit Http is found twice: the compiler takes " + P("other") +
                           "; also in " + P("proj/Lib") + "\n" +
                           "varnel-line: unit Json is found twice: the compiler takes " +
                           P("proj/Lib/Sub") + "; also in " + P("proj/Lib") + "\n");
}

#ifdef _WIN32
// --ide reads the library path from a key that Wine's own reg writes, under a version no
// IDE has, removed at the end.
TEST_F(VarnelLineOnTree, TakesThePathInUseFromTheRegistry) {
    const std::string Key = "HKCU\\Software\\Embarcadero\\BDS\\90.0";
    ASSERT_EQ(RunProgram("reg.exe", {"add", Key + "\\Library\\VarnelTest", "/v", "Search Path",
                                     "/t", "REG_SZ", "/d", "$(BDS)\\lib", "/f"})
                  .Exit,
              0);
    ASSERT_EQ(
        RunProgram("reg.exe", {"add", Key, "/v", "RootDir", "/t", "REG_SZ", "/d", P("proj"), "/f"})
            .Exit,
        0);
    const TProgramRun Listed = Line({"--ide", "list"});
    const TProgramRun Read = Line({"--ide", "90.0/VarnelTest", "--filter", ".svn", P("proj")});
    const TProgramRun Missing = Line({"--ide", "90.0/Nowhere", P("proj")});
    RunProgram("reg.exe", {"delete", Key, "/f"});
    EXPECT_EQ(Listed.Exit, 0);
    EXPECT_NE(Listed.Out.find("90.0/VarnelTest\n"), std::string::npos) << Listed.Out;
    EXPECT_EQ(Read.Exit, 0) << Read.Err;
    // $(BDS)\lib is the scanned Lib: it is not added again.
    EXPECT_EQ(Read.Out, "$(BDS)\\lib;" + P("proj/Lib/Sub/Deep") + ";" + P("proj/Lib/Sub") + ";\n");
    EXPECT_EQ(Missing.Exit, 2);
    EXPECT_EQ(Missing.Out, "");
    EXPECT_EQ(Missing.Err,
              "varnel-line: HKEY_CURRENT_USER\\Software\\Embarcadero\\BDS\\90.0\\Library\\Nowhere: "
              "no such key\n");
}
#endif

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

// The warning for a build command of Command, as the system's rules count it: MSBuild's
// compiler command on Windows, Free Pascal's one argument elsewhere.
std::string CommandWarning(std::size_t Command) {
    const std::string Shorter =
        "; masks (--having), a shorter folder, fewer libraries in the path in use or a response "
        "file shorten it\n";
#ifdef _WIN32
    return "varnel-line: warning: MSBuild's compiler command would be " + std::to_string(Command) +
           " UTF-16 code units long, past MSBuild's 32000: the library path goes into it four "
           "times (-U, -I, -O, -R), so builds through MSBuild fail, from the command line, in CI "
           "and in installers, while the IDE's own compiler has no such limit" +
           Shorter;
#else
    return "varnel-line: warning: Free Pascal's argument (-Fu and the path) would be " +
           std::to_string(Command) +
           " bytes long, its final NUL included, past the 131072 bytes the system takes for one "
           "argument" +
           Shorter;
#endif
}

std::string TooLong(std::size_t Units, std::size_t Max) {
    return "varnel-line: the line is " + std::to_string(Units) +
           " UTF-16 code units long as the build sees it, longer than --max-length " +
           std::to_string(Max) + "; nothing printed\n";
}

std::string CommandTooLong(std::size_t Command, std::size_t Max) {
#ifdef _WIN32
    const std::string Name = "MSBuild's compiler command would be " + std::to_string(Command) +
                             " UTF-16 code units long";
#else
    const std::string Name = "Free Pascal's argument (-Fu and the path) would be " +
                             std::to_string(Command) + " bytes long, its final NUL included";
#endif
    return "varnel-line: " + Name + ", longer than --max-command " + std::to_string(Max) +
           "; nothing printed\n";
}

// The line and its build command are held against the limits at their exact edges: the
// line in UTF-16 code units as Windows counts them, and as the build sees it (with a
// prefix, once the prefix is the folder again); the command as the system's build makes
// it: on Windows four copies of the line and 1,000 characters more, past 32,000 after a
// line of 7,750; elsewhere "-Fu", the line's bytes and a NUL, past 131,072 after a line
// of 131,068 bytes.
TEST(VarnelLine, TheLineIsHeldAgainstTheLimitsAtTheirEdges) {
    for (const bool Wide : {false, true}) {
        const std::size_t ExtraBytes = Wide ? 2 : 0;  // the one character outside the BMP
        struct TCase {
            std::size_t Units;
            std::size_t Max;  // for --max-length
        };
        std::vector<TCase> Cases = {{7750, 7750}, {7751, 7750}, {8192, 8191}, {32001, 32000}};
#ifndef _WIN32
        Cases.push_back({131068 - ExtraBytes, 131068});
        Cases.push_back({131069 - ExtraBytes, 131068});
#endif
        for (const TCase& Case : Cases) {
            for (const std::string Prefix : {"", "$(ACME)"}) {
                SCOPED_TRACE(std::to_string(Case.Units) + (Wide ? " wide" : "") + " prefix " +
                             Prefix);
                TTempTree Tree;
                const TLineOfLength Made(Tree, Case.Units, Wide);
#ifdef _WIN32
                const std::size_t Command = 4 * Case.Units + 1000;
                const bool Past = Command > 32000;
#else
                const std::size_t Command = 3 + Case.Units + ExtraBytes + 1;
                const bool Past = Command > 131072;
#endif
                std::vector<std::string> Args = {Made.Top};
                if (!Prefix.empty()) Args.insert(Args.begin(), {"--prefix", Prefix});
                const TProgramRun Plain = Line(Args);
                EXPECT_EQ(Plain.Exit, 0);
                EXPECT_EQ(Plain.Err, Past ? CommandWarning(Command) : "");
                // What was printed: the folders, each with its ';', and a line break.
                const std::size_t Entries =
                    static_cast<std::size_t>(std::count(Plain.Out.begin(), Plain.Out.end(), ';'));
                const std::string Start = Prefix.empty() ? Made.Top : Prefix;
                EXPECT_EQ(Plain.Out.compare(0, Start.size(), Start), 0) << Plain.Out.substr(0, 80);
                if (Prefix.empty())
                    EXPECT_EQ(Plain.Out.size(), Case.Units + ExtraBytes + 1);
                else
                    EXPECT_EQ(Plain.Out.size(), Case.Units + ExtraBytes + 1 -
                                                    Entries * (Made.Top.size() - Prefix.size()));

                std::vector<std::string> Held = Args;
                Held.insert(Held.begin(), "--max-length=" + std::to_string(Case.Max));
                const TProgramRun ByLength = Line(Held);
                if (Case.Units <= Case.Max) {
                    EXPECT_EQ(ByLength.Exit, 0);
                    EXPECT_EQ(ByLength.Out, Plain.Out);
                    EXPECT_EQ(ByLength.Err, Plain.Err);
                } else {
                    EXPECT_EQ(ByLength.Exit, 3);
                    EXPECT_EQ(ByLength.Out, "");
                    EXPECT_EQ(ByLength.Err, TooLong(Case.Units, Case.Max));
                }

                // The command at its own edge: exactly its length passes, one less fails.
                for (const std::size_t Max : {Command, Command - 1}) {
                    std::vector<std::string> ByCommand = Args;
                    ByCommand.insert(ByCommand.begin(), {"--max-command", std::to_string(Max)});
                    const TProgramRun Run = Line(ByCommand);
                    if (Max == Command) {
                        EXPECT_EQ(Run.Exit, 0);
                        EXPECT_EQ(Run.Out, Plain.Out);
                    } else {
                        EXPECT_EQ(Run.Exit, 3);
                        EXPECT_EQ(Run.Out, "");
                        EXPECT_EQ(Run.Err, CommandTooLong(Command, Max));
                    }
                }
            }
        }
    }
}

// A project's search path goes into the compiler's command as the line does, and is held
// to --max-command the same way; a response file keeps the folders off the command.
TEST(VarnelLine, FormsOnTheCommandAreHeldToMaxCommand) {
    TTempTree Tree;
    const std::size_t Units = 7751;
    const TLineOfLength Made(Tree, Units, false);
#ifdef _WIN32
    const std::size_t Command = 4 * Units + 1000;
#else
    const std::size_t Command = 3 + Units + 1;
#endif
    const std::string Max = std::to_string(Command - 1);
    const TProgramRun Project = Line({"--format", "dproj", "--max-command", Max, Made.Top});
    EXPECT_EQ(Project.Exit, 3);
    EXPECT_EQ(Project.Out, "");
    EXPECT_EQ(Project.Err, CommandTooLong(Command, Command - 1));
    const TProgramRun Within =
        Line({"--format", "dproj", "--max-command", std::to_string(Command), Made.Top});
    EXPECT_EQ(Within.Exit, 0);
    EXPECT_NE(Within.Out.find("<DCC_UnitSearchPath>"), std::string::npos);
    const TProgramRun Response = Line({"--format", "dcc", "--max-command", Max, Made.Top});
    EXPECT_EQ(Response.Exit, 0);
    EXPECT_EQ(Response.Out.compare(0, 3, "-U\""), 0) << Response.Out.substr(0, 80);
    EXPECT_EQ(Response.Err, "");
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

// However many threads read the folders, varnel-line prints the same bytes, names the
// same unreadable folders in the same order and ends the same way as with one.
TEST(VarnelLine, EveryThreadCountPrintsWhatOneThreadPrints) {
    if (const std::string Why = WhyNoOrdinaryUser(); !Why.empty()) GTEST_SKIP() << Why;
    TTempTree Tree;
    std::size_t Made = 0;
    for (int A = 0; A < 6; ++A)
        for (int B = 0; B < 5; ++B)
            for (int C = 0; C < 4; ++C) {
                const std::string Path = "top/a" + std::to_string(A) + "/b" + std::to_string(B) +
                                         "/c" + std::to_string(C);
                Tree.Folder(Path);
                if ((A + B + C) % 3 == 0) Tree.File(Path + "/unit.pas");
                ++Made;
            }
    Made += 6 * 5 + 6;
    const TUnreadable Locked(Tree.Path("top/a2/b3"), 0);
    const TUnreadable NoSearch(Tree.Path("top/a4"), 0444);
    const std::vector<std::vector<std::string>> Asks = {
        {Tree.Path("top")},
        {"--list", Tree.Path("top")},
        {"--having", "*.pas", "--filter", "b1", Tree.Path("top")},
    };
    for (const std::vector<std::string>& Ask : Asks) {
        std::vector<std::string> Args = {"--threads", "1"};
        Args.insert(Args.end(), Ask.begin(), Ask.end());
        const TProgramRun One = LineAsOrdinaryUser(Args);
        EXPECT_EQ(One.Exit, 1) << Ask.front();
        EXPECT_NE(One.Err.find("cannot read " + Tree.Path("top/a2/b3/")), std::string::npos);
        if (Ask.size() == 1) {  // every folder but those inside the two
            EXPECT_EQ(static_cast<std::size_t>(std::count(One.Out.begin(), One.Out.end(), ';')),
                      Made - 4 - 5 * 4);
        }
        for (const char* Threads : {"2", "3", "16"}) {
            Args[1] = Threads;
            const TProgramRun Many = LineAsOrdinaryUser(Args);
            EXPECT_EQ(Many.Exit, One.Exit) << Threads << " " << Ask.front();
            EXPECT_EQ(Many.Out, One.Out) << Threads << " " << Ask.front();
            EXPECT_EQ(Many.Err, One.Err) << Threads << " " << Ask.front();
        }
    }
}
#endif

}  // namespace
