// Every folder name as Windows has it: the exact form in which the layer hands paths to
// the system, names that Win32's path rules would change ("a.", "b "), names with
// unpaired surrogates, the faster find call and its fallback, and what a typed folder
// with dots or spaces at its end names. Wine takes every path as it is, so the forms are
// checked where the layer hands them over, and the rest on Wine's real file system too.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ExactFolders.h"
#include "FileSearchWin32.h"
#include "RunProgram.h"
#include "ScanCommand.h"
#include "ScanHelpers.h"
#include "TempTree.h"
#include "WholeResults.h"
#include "WideText.h"
#include "Win32Fakes.h"

namespace {

std::wstring Wide(const std::string& Text) {
    std::wstring Result;
    EXPECT_TRUE(TextToWide(Text, Result)) << Text;
    return Result;
}

std::vector<std::wstring> Sorted(std::vector<std::wstring> Items) {
    std::sort(Items.begin(), Items.end());
    return Items;
}

bool StartsWith(const std::wstring& Text, const std::wstring& Start) {
    return Text.compare(0, Start.size(), Start) == 0;
}

// The results of the Scan command on Folder through Layer.
TWholeResults ScanThrough(TFileSearch& Layer, const std::string& Folder) {
    const TFileSearchOverride Using(Layer);
    return WholeScan(Folder, "");
}

// --- The form handed to the system -------------------------------------------------

struct TSystemPathCase {
    const char* Title;
    std::string Path;
    std::wstring System;
};

void PrintTo(const TSystemPathCase& Case, std::ostream* Out) {
    *Out << Case.Title;
}

class SystemPathOf : public ::testing::TestWithParam<TSystemPathCase> {};

TEST_P(SystemPathOf, TypedPath) {
    std::wstring System;
    ASSERT_TRUE(SystemPath(GetParam().Path, System));
    EXPECT_EQ(System, GetParam().System);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemPathOf,
    ::testing::Values(
        TSystemPathCase{"Drive", "C:\\src", L"\\\\?\\C:\\src"},
        TSystemPathCase{"DriveRoot", "C:\\", L"\\\\?\\C:\\"},
        TSystemPathCase{"FinalDelimiterStays", "C:\\src\\", L"\\\\?\\C:\\src\\"},
        TSystemPathCase{"ForwardSlashes", "C:/src/lib", L"\\\\?\\C:\\src\\lib"},
        TSystemPathCase{"Cyrillic", "C:\\Папка", L"\\\\?\\C:\\\x041F\x0430\x043F\x043A\x0430"},
        TSystemPathCase{"ParentAndSelf", "C:\\src\\lib\\..\\.\\x", L"\\\\?\\C:\\src\\x"},
        TSystemPathCase{"ParentAtTheEnd", "C:\\src\\lib\\..", L"\\\\?\\C:\\src"},
        // Windows drops dots and spaces at the end of a typed path.
        TSystemPathCase{"TrailingSpace", "C:\\src\\b ", L"\\\\?\\C:\\src\\b"},
        TSystemPathCase{"TrailingDot", "C:\\src\\a.", L"\\\\?\\C:\\src\\a"},
        TSystemPathCase{"TrailingDotsAndSpaces", "C:\\src\\a. . ", L"\\\\?\\C:\\src\\a"},
        // A delimiter after them makes them part of the name.
        TSystemPathCase{"SpaceBeforeDelimiter", "C:\\src\\b \\", L"\\\\?\\C:\\src\\b \\"},
        TSystemPathCase{"Network", "\\\\server\\share\\x", L"\\\\?\\UNC\\server\\share\\x"},
        TSystemPathCase{"NetworkWithSlashes", "//server/share/x", L"\\\\?\\UNC\\server\\share\\x"},
        TSystemPathCase{"DeviceNamespace", "\\\\.\\C:\\src", L"\\\\?\\C:\\src"},
        // The \\?\ form is the system's own: taken as it is, dots and all.
        TSystemPathCase{"AlreadyInSystemForm", "\\\\?\\C:\\src\\a.", L"\\\\?\\C:\\src\\a."},
        TSystemPathCase{"NetworkInSystemForm", "\\\\?\\UNC\\server\\share\\b ",
                        L"\\\\?\\UNC\\server\\share\\b "}),
    [](const ::testing::TestParamInfo<TSystemPathCase>& Info) { return Info.param.Title; });

TEST(SystemPathOf, TextsThatNameNoPath) {
    std::wstring System;
    for (const std::string& Path : {std::string(), std::string("..."), std::string(" . "),
                                    std::string("C:\\a\0b", 6), std::string("C:\\caf\xE9")})
        EXPECT_FALSE(SystemPath(Path, System)) << Path;
}

// Relative paths are made absolute from the current folder, drive-relative ones from the
// drive's current folder.
TEST(SystemPathOf, RelativePathsAreMadeAbsoluteFirst) {
    TTempTree Tree;
    wchar_t Previous[MAX_PATH * 4];
    ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH * 4, Previous), 0u);
    ASSERT_TRUE(::SetCurrentDirectoryW(Wide(Tree.Root()).c_str()));
    const std::wstring Root = L"\\\\?\\" + Wide(Tree.Root());
    const std::string Drive = Tree.Root().substr(0, 2);
    ASSERT_EQ(Drive[1], ':');
    const std::pair<std::string, std::wstring> Cases[] = {
        {"sub\\x", Root + L"\\sub\\x"},
        {".", Root},
        {"sub\\b ", Root + L"\\sub\\b"},
        {Drive + "sub", Root + L"\\sub"},
        {"..\\" + Tree.Root().substr(Tree.Root().find_last_of('\\') + 1), Root},
    };
    for (const auto& [Typed, Expected] : Cases) {
        std::wstring System;
        EXPECT_TRUE(SystemPath(Typed, System)) << Typed;
        EXPECT_EQ(System, Expected) << Typed;
    }
    ::SetCurrentDirectoryW(Previous);
}

// A bare drive ("C:") and a drive-relative path ("C:src") name the drive's current
// folder and a folder below it, for the check and for the scan alike: the listed paths
// begin as typed.
TEST(WindowsNames, ADriveAloneIsItsCurrentFolder) {
    TTempTree Tree;
    Tree.Folder("src/lib");
    wchar_t Previous[MAX_PATH * 4];
    ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH * 4, Previous), 0u);
    ASSERT_TRUE(::SetCurrentDirectoryW(Wide(Tree.Root()).c_str()));
    const std::string Drive = Tree.Root().substr(0, 2);
    ASSERT_EQ(Drive[1], ':');
    EXPECT_TRUE(DirectoryExists(Drive));
    EXPECT_EQ(WholeScan(Drive, "").Lines, Drive + "src\\lib\n" + Drive + "src");
    EXPECT_TRUE(DirectoryExists(Drive + "src"));
    EXPECT_EQ(WholeScan(Drive + "src", "").Lines, Drive + "src\\lib");
    EXPECT_FALSE(DirectoryExists(Drive + "missing"));
    ::SetCurrentDirectoryW(Previous);
}

// Names that Win32's rules would change, and a name with no UTF-8 form, each listed with
// its own folders: every folder is opened by its parent's system path and its name as
// the listing gave it.
TEST(WindowsNames, EveryFolderIsOpenedByItsOwnName) {
    const std::wstring Root = L"\\\\?\\C:\\fake\\";
    TMemoryWin32 System(Root);
    const std::wstring Surrogate = std::wstring(L"s") + wchar_t(0xD800);
    for (const std::wstring& Rel :
         {std::wstring(L"a"), std::wstring(L"a\\in-a"), std::wstring(L"a."),
          std::wstring(L"a.\\in-a-dot"), std::wstring(L"b "), std::wstring(L"b \\in-b-space"),
          std::wstring(L"b"), Surrogate, Surrogate + L"\\in-s", std::wstring(L"...")})
        System.Folder(Rel);
    const auto Layer = MakeWin32FileSearch(System);
    const TWholeResults Results = ScanThrough(*Layer, "C:\\fake");

    const std::string S = WideToText(Surrogate);
    EXPECT_EQ(Results.Lines,
              "C:\\fake\\a\\in-a\nC:\\fake\\a\nC:\\fake\\a.\\in-a-dot\nC:\\fake\\a.\n"
              "C:\\fake\\b \\in-b-space\nC:\\fake\\b \nC:\\fake\\b\nC:\\fake\\" +
                  S + "\\in-s\nC:\\fake\\" + S + "\nC:\\fake\\...");
    // Listed all the same; out of the line each one whose entry Windows would read as
    // another folder: a dot that ends a segment or the path, a blank that ends the path,
    // dots that end it ("..." reads as C:\fake), and the name with no UTF-8 form.
    EXPECT_EQ(Results.NotInLine,
              (TStringList{"C:\\fake\\a.\\in-a-dot", "C:\\fake\\a.", "C:\\fake\\b ",
                           "C:\\fake\\" + S + "\\in-s", "C:\\fake\\" + S, "C:\\fake\\..."}));
    EXPECT_EQ(Sorted(System.Record.Patterns),
              Sorted({Root + L"*.*", Root + L"a\\*", Root + L"a\\in-a\\*", Root + L"a.\\*",
                      Root + L"a.\\in-a-dot\\*", Root + L"b \\*", Root + L"b \\in-b-space\\*",
                      Root + L"b\\*", Root + Surrogate + L"\\*", Root + Surrogate + L"\\in-s\\*",
                      Root + L"...\\*"}));
    EXPECT_EQ(System.OpenFinds(), 0u);
}

// A folder typed in the \\?\ form is the folder it names, dots and all.
TEST(WindowsNames, AFolderTypedInTheSystemFormIsTakenAsItIs) {
    TMemoryWin32 System(L"\\\\?\\C:\\fake\\");
    System.Folder(L"a.");
    System.Folder(L"a.\\in-a-dot");
    const auto Layer = MakeWin32FileSearch(System);
    const TFileSearchOverride Using(*Layer);
    for (const std::string& Typed :
         {std::string("\\\\?\\C:\\fake\\a."), std::string("\\\\?\\C:\\fake\\a.\\")}) {
        EXPECT_TRUE(DirectoryExists(Typed)) << Typed;
        EXPECT_EQ(WholeScan(Typed, "").Line, "\\\\?\\C:\\fake\\a.\\in-a-dot;") << Typed;
    }
}

struct TTrimCase {
    const char* Typed;
    const char* Folder;  // the folder path the scan lists under
};

// What the scan lists under for a typed folder: what Windows reads, with one delimiter.
TEST(WindowsNames, FolderPathWithDelimiterDropsWhatWindowsDrops) {
    const TTrimCase Cases[] = {
        {"C:\\src\\b ", "C:\\src\\b\\"},
        {"C:\\src\\b.", "C:\\src\\b\\"},
        {"C:\\src\\b . .", "C:\\src\\b\\"},
        {"C:\\src\\b \\", "C:\\src\\b \\"},
        {"C:\\src\\..", "C:\\"},
        {"C:\\src\\.", "C:\\src\\"},
        {"C:..", "C:..\\"},
        {"src/b /", "src/b /"},
        {"src/b. ", "src/b\\"},
        {"\\\\?\\C:\\b.", "\\\\?\\C:\\b.\\"},
        {".x.", ".x\\"},
    };
    for (const TTrimCase& Case : Cases)
        EXPECT_EQ(FolderPathWithDelimiter(Case.Typed), Case.Folder) << Case.Typed;
}

TEST(WindowsNames, EveryPathLookedUpIsInTheSystemForm) {
    TMemoryWin32 System(L"\\\\?\\C:\\fake\\");
    System.Folder(L"a.");
    const auto Layer = MakeWin32FileSearch(System);
    EXPECT_TRUE(Layer->DirectoryExists("C:\\fake"));
    EXPECT_TRUE(Layer->DirectoryExists("\\\\?\\C:\\fake\\a."));
    EXPECT_FALSE(Layer->DirectoryExists("C:\\fake\\a."));  // as typed: names "a"
    TSearchRec Rec;
    ASSERT_EQ(Layer->FindFirst("C:/fake/*.*", faAnyFile, Rec), 0);
    TFileId Id;
    EXPECT_TRUE(Layer->FolderIdOf(Rec, Id));
    EXPECT_EQ(System.Record.Paths,
              (std::vector<std::wstring>{L"\\\\?\\C:\\fake", L"\\\\?\\C:\\fake\\a.",
                                         L"\\\\?\\C:\\fake\\a", L"\\\\?\\C:\\fake\\"}));
}

// --- The faster find call -------------------------------------------------------------

TEST(WindowsFind, AskesForTheBasicLevelAndLargeFetches) {
    TMemoryWin32 System(L"\\\\?\\C:\\fake\\");
    System.Folder(L"a");
    System.Folder(L"a\\b");
    const auto Layer = MakeWin32FileSearch(System);
    EXPECT_EQ(ScanThrough(*Layer, "C:\\fake").Lines, "C:\\fake\\a\\b\nC:\\fake\\a");
    EXPECT_EQ(System.Record.PlainFinds, 0u);
    ASSERT_EQ(System.Record.FasterFinds.size(), 3u);
    for (const auto& [Level, Flags] : System.Record.FasterFinds) {
        EXPECT_EQ(Level, FindExInfoBasic);
        EXPECT_EQ(Flags, static_cast<DWORD>(FIND_FIRST_EX_LARGE_FETCH));
    }
}

// A system without the faster call refuses it once; the layer then uses the plain call
// and finds the same folders.
TEST(WindowsFind, FallsBackToThePlainCallOnceRefused) {
    TMemoryWin32 System(L"\\\\?\\C:\\fake\\");
    System.Folder(L"a");
    System.Folder(L"a\\b");
    System.Folder(L"c");
    System.RefuseFasterFind = true;
    const auto Layer = MakeWin32FileSearch(System);
    EXPECT_EQ(ScanThrough(*Layer, "C:\\fake").Lines, "C:\\fake\\a\\b\nC:\\fake\\a\nC:\\fake\\c");
    EXPECT_EQ(System.Record.FasterFinds.size(), 1u);
    EXPECT_EQ(System.Record.PlainFinds, 4u);
    EXPECT_EQ(System.OpenFinds(), 0u);
}

// Under Wine's real file system: the same folders with the faster call, with the plain one
// and through the native layer.
TEST(WindowsFind, SameFoldersWithEitherCall) {
    TTempTree Tree;
    for (const char* Rel : {"p/Lib/Sub", "p/.svn/text-base", "p/Папка/源代码", "p/empty"})
        Tree.Folder(Rel);
    const std::string Root = Tree.Path("p");
    const TStringList Native = RelativeSorted(ScanFolders(Root), Root);
    ASSERT_EQ(Native.size(), 7u);
    for (const bool Refuse : {false, true}) {
        TRecordingWin32 System;
        System.RefuseFasterFind = Refuse;
        const auto Layer = MakeWin32FileSearch(System);
        const TFileSearchOverride Using(*Layer);
        EXPECT_EQ(RelativeSorted(ScanFolders(Root), Root), Native) << Refuse;
        EXPECT_EQ(System.Record.PlainFinds, Refuse ? 8u : 0u);
        EXPECT_EQ(System.Record.FasterFinds.size(), Refuse ? 1u : 8u);
    }
}

// --- Wine's real file system ----------------------------------------------------------

// Folders Win32's rules would change, made and listed on the real file system, each with
// its own contents; and every path the layer handed over in the system form.
TEST(WindowsNames, FoldersWithTrailingDotsAndSpacesKeepTheirContents) {
    TTempTree Tree;
    TExactFolders Made(Tree.Root());
    for (const char* Rel :
         {"a", "a/in-a", "a.", "a./in-a-dot", "b ", "b /in-b-space", "x.y.", "x.y./in-xy"})
        ASSERT_TRUE(Made.Folder(Rel)) << Rel;
    TRecordingWin32 System;
    const auto Layer = MakeWin32FileSearch(System);
    const TFileSearchOverride Using(*Layer);
    EXPECT_EQ(RelativeSorted(ScanFolders(Tree.Root()), Tree.Root()),
              (TStringList{"a", "a.", "a./in-a-dot", "a/in-a", "b ", "b /in-b-space", "x.y.",
                           "x.y./in-xy"}));
    const std::wstring Root = L"\\\\?\\" + Wide(Tree.Root()) + L"\\";
    for (const std::wstring& Pattern : System.Record.Patterns)
        EXPECT_TRUE(StartsWith(Pattern, Root)) << WideToText(Pattern);
    const auto Handed = [&](const std::wstring& Pattern) {
        return std::count(System.Record.Patterns.begin(), System.Record.Patterns.end(), Pattern);
    };
    EXPECT_EQ(Handed(Root + L"a.\\*"), 1);
    EXPECT_EQ(Handed(Root + L"b \\*"), 1);
    EXPECT_EQ(Handed(Root + L"x.y.\\*"), 1);
}

// A typed folder names what Windows' own dialogs open: the dots and spaces at its end
// are dropped, and the paths listed begin with the folder so named. With a delimiter after
// them they are part of the name.
TEST(WindowsNames, TypedFolderWithTrailingDotsOrSpaces) {
    TTempTree Tree;
    TExactFolders Made(Tree.Root());
    for (const char* Rel : {"b", "b/in-b", "b ", "b /in-b-space", "c ", "c /x"})
        ASSERT_TRUE(Made.Folder(Rel)) << Rel;
    const std::string B = Tree.Path("b");
    for (const std::string& Typed : {B + " ", B + ".", B + ". .", B + "  "}) {
        EXPECT_TRUE(DirectoryExists(Typed)) << Typed;
        EXPECT_EQ(WholeScan(Typed, "").Line, B + "\\in-b;") << Typed;
    }
    EXPECT_EQ(WholeScan(B + " \\", "").Line, B + " \\in-b-space;");
    // "c " exists, "c" does not: the typed "c " names "c", no folder.
    EXPECT_FALSE(DirectoryExists(Tree.Path("c ")));
    EXPECT_TRUE(DirectoryExists(Tree.Path("c ") + "\\"));

    // varnel-line reads it the same way.
    const TProgramRun Line = RunProgram(VarnelLineProgram(), {B + " "});
    EXPECT_EQ(Line.Exit, 0);
    EXPECT_EQ(Line.Out, B + "\\in-b;\n");
    const TProgramRun Missing = RunProgram(VarnelLineProgram(), {Tree.Path("c ")});
    EXPECT_EQ(Missing.Exit, 2);
    // The message names the folder that was looked for.
    EXPECT_EQ(Missing.Err, "varnel-line: no such folder: " + Tree.Path("c") + "\n");
    // Explorer's "Copy as path" wraps it in quotes; a "/" at its end gets no "\" after it.
    const TProgramRun CopiedAsPath = RunProgram(VarnelLineProgram(), {"\"" + B + "\""});
    EXPECT_EQ(CopiedAsPath.Exit, 0) << CopiedAsPath.Err;
    EXPECT_EQ(CopiedAsPath.Out, B + "\\in-b;\n");
    const TProgramRun Slash = RunProgram(VarnelLineProgram(), {B + "/"});
    EXPECT_EQ(Slash.Exit, 0) << Slash.Err;
    EXPECT_EQ(Slash.Out, B + "/in-b;\n");
}

// The names Windows' reading of a plain path would change, through varnel-line: each is
// listed, kept out of the line when its entry would name another folder, and named on
// standard error, escaped (a blank at the end as \x20, the backslashes then doubled).
// Wine does not drop a dot inside a path, so what is checked here is the rule, on names
// Wine's file system holds.
TEST(WindowsNames, NamesWindowsWouldChangeStayOutOfTheLine) {
    const std::string EndsInDotOrBlank = "the path ends in a dot or a blank, which Windows drops";
    const std::string EndsInBlank = "the path begins or ends with a blank, which the IDE trims";
    const std::string DotInside = "a part of the path ends in a single dot, which Windows drops";
    const std::string Device = "a part of the path names a Windows device";
    struct TCase {
        const char* Name;
        std::string OddReason;    // why Top\Name is out of the line
        std::string InnerReason;  // why Top\Name\in is out; empty when it is in
        bool Escaped;             // whether the name shows escaped
        const char* Shown;
    };
    const TCase Cases[] = {
        {"a.", EndsInDotOrBlank, DotInside, false, "a."},
        {"b ", EndsInBlank, "", true, "b\\x20"},
        {"c. ", EndsInBlank, "", true, "c.\\x20"},
        {"CON", Device, Device, false, "CON"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Shown);
        TTempTree Tree;
        TExactFolders Made(Tree.Root());
        ASSERT_TRUE(Made.Folder("top"));
        ASSERT_TRUE(Made.Folder(std::string("top/") + Case.Name));
        ASSERT_TRUE(Made.Folder(std::string("top/") + Case.Name + "/in"));
        const std::string Top = Tree.Path("top");
        const std::string Odd = Top + "\\" + Case.Name;
        const std::string Inner = Odd + "\\in";
        const auto Doubled = [](std::string Text) {
            for (std::size_t At = 0; (At = Text.find('\\', At)) != std::string::npos; At += 2)
                Text.insert(At, 1, '\\');
            return Text;
        };
        const std::string ShownOdd =
            Case.Escaped ? Doubled(Top) + "\\\\" + Case.Shown : Top + "\\" + Case.Shown;

        const TProgramRun Run = RunProgram(VarnelLineProgram(), {Top});
        EXPECT_EQ(Run.Exit, 0);
        EXPECT_EQ(Run.Out, (Case.InnerReason.empty() ? Inner + ";" : std::string()) + "\n");
        std::string Err;
        if (!Case.InnerReason.empty())
            Err += "varnel-line: left out of the line, " + Case.InnerReason + ": " + Inner + "\n";
        Err += "varnel-line: left out of the line, " + Case.OddReason + ": " + ShownOdd + "\n";
        EXPECT_EQ(Run.Err, Err);

        const TProgramRun List = RunProgram(VarnelLineProgram(), {"--list", Top});
        EXPECT_EQ(List.Exit, 0);
        EXPECT_EQ(List.Out, Inner + "\n" + Odd + "\n");
        EXPECT_EQ(List.Err, "");
    }
}

}  // namespace
