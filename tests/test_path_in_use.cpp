// The library path in use: its entries as they stand, the line merged after it, the
// entries that name no folder, and where its macros' values come from.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BuildCommand.h"
#include "PathInUse.h"
#include "TempTree.h"

namespace {

// Checks how a library path text is split, merged with a scanned line and counted. Text, macro
// values and path rules build a TPathInUse, which MergedLine uses to drop scanned entries that
// name a folder already present. Comparison works on expanded, normalized paths, while the output
// keeps the spelling it was given. The later tests cover entries missing on disk, the order in
// which macro sources win, and the length of the merged line in the build command.
TEST(PathInUse, EntriesAsTheyStand) {
    const struct {
        const char* Text;
        std::vector<std::string_view> Entries;
    } Cases[] = {
        {"", {}},
        {";;", {}},
        {"a", {"a"}},
        {"a;b;", {"a", "b"}},
        {" a ;;$(BDS)\\x;", {" a ", "$(BDS)\\x"}},
    };
    // Only empty entries are dropped: " a ;;$(BDS)\x;" gives " a " with its blanks and "$(BDS)\x"
    // with its macro unexpanded.
    for (const auto& Case : Cases)
        EXPECT_EQ(LibraryPathEntries(Case.Text), Case.Entries) << Case.Text;
}

// BDS has no final delimiter, so "$(BDS)\Imports" expands to "C:\Studio\23.0\Imports" with a
// single one.
TMacroValues StudioValues() {
    TMacroValues Values;
    Values.Add("BDS", "C:\\Studio\\23.0");
    Values.Add("Platform", "Win32");
    return Values;
}

struct TMergeCase {
    const char* Title;
    TPathRules Rules;
    const char* PathInUse;
    const char* Scanned;
    // Text that scanned entries start with in place of Folder: with "$(ACME)" for "D:\acme\", the
    // entry "$(ACME)\lib" matches "D:\acme\Lib" in use.
    const char* Prefix;
    const char* Folder;
    const char* Line;
    // The scanned entries left out of Line, in the scanned spelling: "/src//Lib/", not the
    // "/src/Lib" it matched.
    std::vector<std::string> AlreadyThere;
};

TEST(PathInUse, MergedLine) {
    const TMergeCase Cases[] = {
        {"no path in use: the line as it is",
         TPathRules::Windows,
         "",
         "C:\\a;C:\\b;",
         "",
         "",
         "C:\\a;C:\\b;",
         {}},
        {"entries of no folder are no path in use",
         TPathRules::Windows,
         ";",
         "C:\\a;",
         "",
         "",
         "C:\\a;",
         {}},
        {"after it, with a ';' between",
         TPathRules::Windows,
         "$(BDS)\\lib",
         "C:\\a;",
         "",
         "",
         "$(BDS)\\lib;C:\\a;",
         {}},
        {"kept exactly, odd spellings too",
         TPathRules::Windows,
         " c:/A/ ;;$(BDS)\\lib;",
         "C:\\a;C:\\b;",
         "",
         "",
         " c:/A/ ;;$(BDS)\\lib;C:\\b;",
         {"C:\\a"}},
        {"a macro names the same folder",
         TPathRules::Windows,
         "$(BDS)\\Imports;",
         "C:\\Studio\\23.0\\imports;C:\\x;",
         "",
         "",
         "$(BDS)\\Imports;C:\\x;",
         {"C:\\Studio\\23.0\\imports"}},
        {"the prefix stands for its folder",
         TPathRules::Windows,
         "D:\\acme\\Lib",
         "$(ACME)\\lib;$(ACME)\\src;",
         "$(ACME)",
         "D:\\acme\\",
         "D:\\acme\\Lib;$(ACME)\\src;",
         {"$(ACME)\\lib"}},
        {"dots and doubled delimiters",
         TPathRules::Windows,
         "C:\\a\\..\\b\\\\c\\.",
         "C:\\b\\c;C:\\b;",
         "",
         "",
         "C:\\a\\..\\b\\\\c\\.;C:\\b;",
         {"C:\\b\\c"}},
        {"a share keeps its two delimiters",
         TPathRules::Windows,
         "\\\\srv\\lib",
         "\\srv\\lib;",
         "",
         "",
         "\\\\srv\\lib;\\srv\\lib;",
         {}},
        {"POSIX: case is another folder",
         TPathRules::Posix,
         "/src/Lib",
         "/src/lib;/src//Lib/;",
         "",
         "",
         "/src/Lib;/src/lib;",
         {"/src//Lib/"}},
    };
    for (const auto& Case : Cases) {
        // The rules come from the row, not from the platform, so Windows and POSIX rows both run
        // everywhere.
        const TPathInUse InUse(Case.PathInUse, StudioValues(), Case.Rules);
        const TMergedLine Merged = MergedLine(InUse, Case.Scanned, Case.Prefix, Case.Folder);
        EXPECT_EQ(Merged.Line, Case.Line) << Case.Title;
        EXPECT_EQ(Merged.AlreadyThere, Case.AlreadyThere) << Case.Title;
    }
}

TEST(PathInUse, MissingEntriesAndUnresolvedMacros) {
    TTempTree Tree;
    Tree.Folder("lib");
    TMacroValues Values;
    Values.Add("TREE", Tree.Root());
    // Two entries exist (lib, plainly and through $(TREE)), two do not, one has an unknown macro
    // and one is relative.
    const std::string Text = Tree.Path("lib") + ";" + Tree.Path("gone") + ";$(TREE)" + PathDelim +
                             "lib;$(TREE)" + PathDelim + "old;$(NOWHERE)" + PathDelim +
                             "x;relative" + PathDelim + "y;";
    const TPathInUse InUse(Text, Values, NativePathRules());
    // Missing entries keep their order and macro spelling. The unresolved and the relative entry
    // are not reported, since neither gives a full path to look up.
    EXPECT_EQ(InUse.MissingEntries(),
              (std::vector<std::string>{Tree.Path("gone"),
                                        "$(TREE)" + std::string(1, PathDelim) + "old"}));
    EXPECT_EQ(InUse.Unresolved().Names(), std::vector<std::string>{"$(NOWHERE)"});
    EXPECT_TRUE(InUse.Holds(Tree.Path("lib")));
    // "lib2" merely begins with the text of an entry, so a match must cover the whole folder name.
    EXPECT_FALSE(InUse.Holds(Tree.Path("lib2")));
}

TEST(PathInUse, MacroValuesOfAnInstallation) {
#ifdef _WIN32
    ASSERT_EQ(_putenv_s("VARNEL_TEST_MACRO", "from the process"), 0);
#else
    ASSERT_EQ(setenv("VARNEL_TEST_MACRO", "from the process", 1), 0);
#endif
    TIdeLibrary Library;
    Library.Choice = {"23.0", "Win64"};
    Library.RootDir = "C:\\Studio\\23.0\\";
    // The BDS given here must lose to RootDir, while ACME, which has no built-in value, is taken
    // from this list.
    Library.EnvironmentVariables = {{"ACME", "D:\\acme"}, {"BDS", "not the IDE's"}};
    Library.UserDocuments = "C:\\Users\\me\\Documents";
    Library.PublicDocuments = "C:\\Users\\Public\\Documents";
    const TMacroValues Values = LibraryMacroValues(&Library);
    TUnresolvedMacros Unresolved;
    // RootDir's final delimiter is gone from $(BDS), and the two documents macros end in the
    // chosen version, "23.0".
    EXPECT_EQ(
        ExpandMacros(
            "$(BDS);$(BDSUSERDIR);$(BDSCOMMONDIR)\\Dcp\\$(Platform);$(ACME);$(VARNEL_TEST_MACRO)",
            Values, Unresolved),
        "C:\\Studio\\23.0;C:\\Users\\me\\Documents\\Embarcadero\\Studio\\23.0;"
        "C:\\Users\\Public\\Documents\\Embarcadero\\Studio\\23.0\\Dcp\\Win64;D:\\acme;from the "
        "process");
    EXPECT_TRUE(Unresolved.Empty());
    // Without an installation only the process environment is asked.
    const TMacroValues Pasted = LibraryMacroValues(nullptr);
    // An unknown macro stays in the text as written. Unresolved was empty before this call, so the
    // name found below comes from here.
    EXPECT_EQ(ExpandMacros("$(BDS);$(VARNEL_TEST_MACRO)", Pasted, Unresolved),
              "$(BDS);from the process");
    EXPECT_EQ(Unresolved.Names(), std::vector<std::string>{"$(BDS)"});
}

TEST(PathInUse, TheMergedLineCountsOnce) {
    // The path in use is already the merged line's start: counted once, not again.
    const TPathInUse InUse("$(BDS)\\Imports", StudioValues(), TPathRules::Windows);
    const TMergedLine Merged = MergedLine(InUse, "D:\\a;", "", "");
    // Macros are expanded before counting: "$(BDS)\Imports;" is 15 characters as written but
    // counts as 23.
    const TCommandCount Count =
        CountBuildCommand({{}, Merged.Line, {}, {}}, InUse.Values(), TPathRules::Windows);
    // "C:\Studio\23.0\Imports;" is 23, "D:\a;" 5.
    EXPECT_EQ(Count.UnitPath, 28u);
    // The unit path enters the command four times, 112 characters here. Counting the path in use
    // again would make it 51 instead of 28 each time.
    EXPECT_EQ(Count.Command, 4 * 28u + KCompilerCommandRest);
}

}  // namespace
