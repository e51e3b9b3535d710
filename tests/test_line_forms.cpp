// The forms of the line: each form's exact text for folders with awkward names, what each
// keeps out, entries relative to a folder, and platform and configuration folders folded.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "AwkwardFolders.h"
#include "LineForms.h"
#include "PlatformFolding.h"

namespace {

// Makes folders that all stand in the line, with no fault and no read error, so a test sees just
// what forms, relative paths or folding do to them. Below is the offset in the path where the part
// under the typed folder begins: 9 for "/s/Win32/Release" under "/s/Win32/". It applies to every
// path given, so they must share that beginning.
std::vector<TFormFolder> InLine(const std::vector<std::string>& Paths, std::size_t Below = 0) {
    std::vector<TFormFolder> Folders;
    for (const std::string& Path : Paths)
        Folders.push_back({Path, Below, true, TEntryFault::None, false, ""});
    return Folders;
}

// Keeps the order of the entries but drops their folder indexes; a test that cares which folder an
// entry came from has to look at EntryOf or Folder.
std::vector<std::string> EntryTexts(const TFormEntries& Entries) {
    std::vector<std::string> Texts;
    for (const TFormEntry& Entry : Entries.Entries) Texts.push_back(Entry.Text);
    return Texts;
}

// The path rules come from the test and not from the system it runs on, so Windows and POSIX paths
// can be tried side by side. With the defaults an entry is neither relative, nor folded, nor
// prefixed.
TFormEntries Entries(const std::vector<TFormFolder>& Folders, TPathRules Rules,
                     std::optional<std::string> RelativeTo = std::nullopt, bool Fold = false,
                     std::string Prefix = "") {
    TEntryOptions Options;
    Options.Rules = Rules;
    Options.RelativeTo = std::move(RelativeTo);
    Options.FoldPlatforms = Fold;
    Options.Prefix = std::move(Prefix);
    return MakeFormEntries(Folders, Options);
}

// KeptOut lists what one form refuses on its own account. A folder that never entered the line,
// such as the one at index 5 whose name is not UTF-8, does not appear there.
struct TFormCase {
    TLineForm Form;
    std::string Expected;
    std::vector<std::size_t> KeptOut;  // folders, by index into AwkwardFolders()
};

// Has to match the parent folder that AwkwardFolders() uses, since the expected texts are built
// from it. Its 12 characters take 18 bytes, which is why lengths counted in bytes would not fit
// the JSON test below.
const std::string P = "/src/Проект/";

// The folders by index: 0 "a b", 1 "R&D <x>", 2 the one with double quotes, 3 the one with an
// apostrophe, percent, at sign and backslash, 4 the Cyrillic one, 5 the one that is not UTF-8, 6
// "$FPCTARGET". A change to AwkwardFolders() shifts the KeptOut indexes here.
std::vector<TFormCase> AwkwardCases() {
    // Folder 2 is absent because this form puts the path between double quotes and keeps out a
    // name that holds one.
    const std::string Dcc = "\"" + P + "a b\"\n" + "\"" + P + "R&D <x>\"\n" + "\"" + P +
                            "it's 100%@home\\x\"\n" + "\"" + P + "Модуль\"\n" + "\"" + P +
                            "$FPCTARGET\"\n";
    std::string DccAll;
    // The whole list is repeated under one option before the next option starts, so five folders
    // give twenty lines, grouped by option and not by folder.
    for (const char* Option : {"-U", "-I", "-R", "-O"}) {
        std::size_t Begin = 0;
        // Takes the text line by line. The + 1 in the substr keeps the line break with its line,
        // and Begin then moves past it. A last line without a line break would be dropped, so the
        // list must end in one.
        for (std::size_t End; (End = Dcc.find('\n', Begin)) != std::string::npos; Begin = End + 1)
            DccAll += Option + Dcc.substr(Begin, End - Begin + 1);
    }
    // Paths stand here without quotes, blanks included. Folders 2 and 6 are missing: the first for
    // its quotes, the other because "$FPC" begins a macro.
    const std::string FpcLines =
        P + "a b\n" + P + "R&D <x>\n" + P + "it's 100%@home\\x\n" + P + "Модуль\n";
    std::string Fpc;
    for (const char* Option : {"-Fu", "-Fi"}) {
        std::size_t Begin = 0;
        for (std::size_t End; (End = FpcLines.find('\n', Begin)) != std::string::npos;
             Begin = End + 1)
            Fpc += Option + FpcLines.substr(Begin, End - Begin + 1);
    }
    // The forms differ in what they escape. Dproj turns "%" into "%25" and "@" into "%40" besides
    // the XML entities, while Lazarus uses the entities alone. Gcc puts a backslash before blanks,
    // both kinds of quote and the backslash itself, but leaves "&" and "<" as they are. The JSON
    // form has a test of its own.
    return {
        {TLineForm::Line,
         P + "a b;" + P + "R&D <x>;" + P + "say \"hi\";" + P + "it's 100%@home\\x;" + P +
             "Модуль;" + P + "$FPCTARGET;\n",
         {}},
        {TLineForm::Dcc, DccAll, {2}},
        {TLineForm::Dproj,
         "<PropertyGroup Condition=\"'$(Base)'!=''\">\n"
         "    <DCC_UnitSearchPath>" +
             P + "a b;" + P + "R&amp;D &lt;x&gt;;" + P + "say &quot;hi&quot;;" + P +
             "it&apos;s 100%25%40home\\x;" + P + "Модуль;" + P +
             "$FPCTARGET;$(DCC_UnitSearchPath)</DCC_UnitSearchPath>\n"
             "</PropertyGroup>\n",
         {}},
        {TLineForm::Lazarus,
         "<OtherUnitFiles Value=\"" + P + "a b;" + P + "R&amp;D &lt;x&gt;;" + P +
             "say &quot;hi&quot;;" + P + "it&apos;s 100%@home\\x;" + P + "Модуль;" + P +
             "$FPCTARGET\"/>\n",
         {}},
        {TLineForm::Fpc, Fpc, {2, 6}},
        {TLineForm::Gcc,
         "-I" + P + "a\\ b\n-I" + P + "R&D\\ <x>\n-I" + P + "say\\ \\\"hi\\\"\n-I" + P +
             "it\\'s\\ 100%@home\\\\x\n-I" + P + "Модуль\n-I" + P + "$FPCTARGET\n",
         {}},
    };
}

// The entries are made once and every form writes from the same set, so a difference between two
// forms comes from the writing and not from the choice of entries.
TEST(LineForms, EachFormWritesTheAwkwardNamesAsItsReaderReadsThem) {
    const std::vector<TFormFolder> Folders = AwkwardFolders();
    // POSIX rules, under which the backslash in "home\x" belongs to the name and does not divide
    // the path.
    const TFormEntries Made = Entries(Folders, TPathRules::Posix);
    for (const TFormCase& Case : AwkwardCases()) {
        SCOPED_TRACE(std::string(LineFormName(Case.Form)));
        const TFormText Written = WriteLineForm(Case.Form, Folders, Made);
        EXPECT_EQ(Written.Text, Case.Expected);
        std::vector<std::size_t> KeptOut;
        for (const TFormKeptOut& Out : Written.KeptOut) KeptOut.push_back(Out.Folder);
        EXPECT_EQ(KeptOut, Case.KeptOut);
    }
}

// Five names chosen so that each form's own limits show: Dcc refuses the quote alone, Fpc also the
// macro and the wildcard. "plain$fp" stops one letter short of "$fpc" and passes, while
// "$fpcVersion" shows that the macro is found in any case and with letters after it.
TEST(LineForms, KeptOutEntriesSayWhy) {
    const std::vector<TFormFolder> Folders =
        InLine({"/a/say \"x\"", "/a/$fpcVersion", "/a/st*r", "/a/plain$fp", "/a/$FPC"});
    const TFormEntries Made = Entries(Folders, TPathRules::Posix);
    const TFormText Dcc = WriteLineForm(TLineForm::Dcc, Folders, Made);
    // ASSERT and not EXPECT: the indexing below would read past the end if fewer entries were kept
    // out.
    ASSERT_EQ(Dcc.KeptOut.size(), 1u);
    EXPECT_EQ(Dcc.KeptOut[0].Fault, TFormFault::Quote);
    const TFormText Fpc = WriteLineForm(TLineForm::Fpc, Folders, Made);
    ASSERT_EQ(Fpc.KeptOut.size(), 4u);
    EXPECT_EQ(Fpc.KeptOut[0].Fault, TFormFault::LinkerQuote);
    EXPECT_EQ(Fpc.KeptOut[1].Fault, TFormFault::FpcMacro);
    EXPECT_EQ(Fpc.KeptOut[1].Folder, 1u);
    EXPECT_EQ(Fpc.KeptOut[2].Fault, TFormFault::Wildcard);
    EXPECT_EQ(Fpc.KeptOut[3].Folder, 4u);
    EXPECT_EQ(Fpc.Text, "-Fu/a/plain$fp\n-Fi/a/plain$fp\n");
}

TEST(LineForms, JsonNamesEveryListedFolderWithWhatBecameOfIt) {
    const std::vector<TFormFolder> Folders = AwkwardFolders();
    const TFormEntries Made = Entries(Folders, TPathRules::Posix);
    // Path must already be escaped for JSON. It serves as both path and entry, which holds here
    // because there is no prefix, relative folder or folding to make them differ.
    const auto Folder = [](const std::string& Path, const std::string& Tail) {
        return " {\"path\":\"" + Path + "\",\"path_bytes\":null,\"in_line\":true,\"entry\":\"" +
               Path + "\",\"not_in_line_because\":null," + Tail + "}";
    };
    // The usual tail. The Cyrillic folder has another one: it could not be read, yet it keeps its
    // place in the line.
    const std::string Unread = "\"not_read\":false,\"not_read_because\":null";
    // A name that is not UTF-8 cannot be a JSON string, so its path is null and its bytes are
    // given as decimal numbers, ending in 255. Both lengths are 128 UTF-16 units: 16 + 20 + 21 +
    // 29 + 19 + 23 for the six entries, each with its semicolon.
    const std::string Expected =
        "{\"folders\":[\n" + Folder(P + "a b", Unread) + ",\n" + Folder(P + "R&D <x>", Unread) +
        ",\n" + Folder(P + "say \\\"hi\\\"", Unread) + ",\n" +
        Folder(P + "it's 100%@home\\\\x", Unread) + ",\n" +
        Folder(P + "Модуль", "\"not_read\":true,\"not_read_because\":\"Permission denied\"") +
        ",\n" +
        " {\"path\":null,\"path_bytes\":[47,115,114,99,47,208,159,209,128,208,190,208,181,208,"
        "186,209,130,47,98,97,100,255],\"in_line\":false,\"entry\":null,"
        "\"not_in_line_because\":\"not-utf8\"," +
        Unread + "},\n" + Folder(P + "$FPCTARGET", Unread) + "\n],\n\"line\":\"" + P + "a b;" + P +
        "R&D <x>;" + P + "say \\\"hi\\\";" + P + "it's 100%@home\\\\x;" + P + "Модуль;" + P +
        "$FPCTARGET;\",\n\"line_length\":128,\n\"build_line_length\":128}\n";
    const TFormText Written = WriteLineForm(TLineForm::Json, Folders, Made);
    EXPECT_EQ(Written.Text, Expected);
    // JSON can escape any entry that is in the line, so this form keeps none out; the folder
    // outside the line is reported in the list instead.
    EXPECT_TRUE(Written.KeptOut.empty());
}

TEST(LineForms, NamesGoBothWays) {
    for (const TLineForm Form : LineForms()) {
        TLineForm Found = TLineForm::Line;
        ASSERT_TRUE(LineFormByName(LineFormName(Form), Found)) << LineFormName(Form);
        EXPECT_EQ(Found, Form);
    }
    // Has to be raised when a form is added, a reminder to extend the tests for the forms too.
    EXPECT_EQ(LineForms().size(), 7u);
    // A failed lookup must leave the caller's value alone. Names are matched with their case, so
    // "Dcc" is not found.
    TLineForm Unchanged = TLineForm::Gcc;
    EXPECT_FALSE(LineFormByName("Dcc", Unchanged));
    EXPECT_FALSE(LineFormByName("", Unchanged));
    EXPECT_EQ(Unchanged, TLineForm::Gcc);
}

// No folders is valid input. The line form still ends in a line break, and the Dproj form still
// carries the inherited $(DCC_UnitSearchPath), so pasting it does not wipe the paths set
// elsewhere.
TEST(LineForms, AnEmptyLineGivesEachFormItsEmptyShape) {
    const std::vector<TFormFolder> None;
    const TFormEntries Made = Entries(None, TPathRules::Posix);
    EXPECT_EQ(WriteLineForm(TLineForm::Line, None, Made).Text, "\n");
    EXPECT_EQ(WriteLineForm(TLineForm::Dcc, None, Made).Text, "");
    EXPECT_EQ(WriteLineForm(TLineForm::Dproj, None, Made).Text,
              "<PropertyGroup Condition=\"'$(Base)'!=''\">\n"
              "    <DCC_UnitSearchPath>$(DCC_UnitSearchPath)</DCC_UnitSearchPath>\n"
              "</PropertyGroup>\n");
    EXPECT_EQ(WriteLineForm(TLineForm::Lazarus, None, Made).Text, "<OtherUnitFiles Value=\"\"/>\n");
    EXPECT_EQ(WriteLineForm(TLineForm::Json, None, Made).Text,
              "{\"folders\":[\n],\n\"line\":\"\",\n\"line_length\":0,\n\"build_line_length\":0}\n");
}

// Dir is the folder to count from, Path the listed folder, Entry the text expected in the line.
struct TRelativeCase {
    const char* Name;
    TPathRules Rules;
    std::string Dir;
    std::string Path;
    std::string Entry;
};

TEST(RelativeEntries, CountFromTheChosenFolder) {
    // Leading segments that agree are dropped, and every segment left in Dir becomes "..": from
    // "/src/proj/app/x" to "/src" three are left, hence "../../..". Dots and doubled delimiters in
    // Dir are resolved first. Windows rules compare without case but keep the path's own spelling.
    // Where the two share no root, as with another drive or share, the path stays as it is.
    const std::vector<TRelativeCase> Cases = {
        {"below", TPathRules::Posix, "/src/proj", "/src/proj/lib/a", "lib/a"},
        {"beside", TPathRules::Posix, "/src/proj/app", "/src/proj/lib", "../lib"},
        {"above", TPathRules::Posix, "/src/proj/app/x", "/src", "../../.."},
        {"the folder itself", TPathRules::Posix, "/src/proj/", "/src/proj", "."},
        {"dots in the folder", TPathRules::Posix, "/src/./proj/app/../app//", "/src/proj/lib",
         "../lib"},
        {"case counts on POSIX", TPathRules::Posix, "/Src/app", "/src/lib", "../../src/lib"},
        {"both relative", TPathRules::Posix, "app", "lib/a", "../lib/a"},
        {"one relative", TPathRules::Posix, "app", "/src/lib", "/src/lib"},
        {"Windows beside", TPathRules::Windows, "C:\\Src\\Proj\\App", "c:\\src\\proj\\Lib\\Sub",
         "..\\Lib\\Sub"},
        {"Windows either delimiter", TPathRules::Windows, "C:/src/app/", "C:\\src/lib", "..\\lib"},
        {"another drive", TPathRules::Windows, "C:\\src\\app", "D:\\src\\lib", "D:\\src\\lib"},
        {"drive-relative", TPathRules::Windows, "C:\\src", "C:src\\lib", "C:src\\lib"},
        {"same share", TPathRules::Windows, "\\\\srv\\Share\\app", "\\\\SRV\\share\\lib",
         "..\\lib"},
        {"another share", TPathRules::Windows, "\\\\srv\\one\\app", "\\\\srv\\two\\lib",
         "\\\\srv\\two\\lib"},
        {"verbatim path", TPathRules::Windows, "C:\\src", "\\\\?\\C:\\src\\lib",
         "\\\\?\\C:\\src\\lib"},
        {"Cyrillic", TPathRules::Windows, "C:\\Проект\\app", "C:\\Проект\\Модуль", "..\\Модуль"},
    };
    for (const TRelativeCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TFormEntries Made = Entries(InLine({Case.Path}), Case.Rules, Case.Dir);
        EXPECT_EQ(EntryTexts(Made), std::vector<std::string>{Case.Entry});
    }
}

// In full "/src/ b" is a fine entry, since its blank is inside the path. Counted from "/src" it
// becomes " b", and the reader would trim that to another name.
TEST(RelativeEntries, AnEntryTheReaderWouldTrimIsKeptOutWithWhy) {
    const std::vector<TFormFolder> Folders = InLine({"/src/ b", "/src/c"});
    const TFormEntries Made = Entries(Folders, TPathRules::Posix, "/src");
    EXPECT_EQ(EntryTexts(Made), std::vector<std::string>{"c"});
    // RelativeFault and EntryOf are indexed by folder, not by entry, so a folder without an entry
    // still has its slot, marked KNoEntry.
    EXPECT_EQ(Made.RelativeFault[0], TEntryFault::BlankAtEnd);
    EXPECT_EQ(Made.EntryOf[0], TFormEntries::KNoEntry);
    // Just "c;" is counted.
    EXPECT_EQ(Made.LineLength, 2u);
    // The folder came in marked as in the line; the JSON must report what became of it afterwards.
    const std::string Json = WriteLineForm(TLineForm::Json, Folders, Made).Text;
    EXPECT_NE(
        Json.find("\"in_line\":false,\"entry\":null,\"not_in_line_because\":\"blank-at-end\""),
        std::string::npos);
}

// A prefix stands for the typed folder and a relative entry starts from another one, so the two
// together are refused with an exception, though each is valid alone.
TEST(RelativeEntries, TakeNoPrefix) {
    EXPECT_THROW(Entries(InLine({"/a/b"}, 3), TPathRules::Posix, "/a", false, "$(X)"),
                 std::invalid_argument);
}

// A component library as it ships: units per platform and configuration, in the order
// the scan lists them (each subtree before its folder).
std::vector<std::string> ComponentLibrary(const std::string& Root) {
    // Ten platforms with three paths each. Platform n has its Debug folder at index 3n, Release at
    // 3n + 1 and its own folder at 3n + 2; "lib" is 30 and "source" 31. The indexes in the folding
    // test rely on this order.
    const std::vector<std::string> Platforms = {"Win32",       "Win64",      "Win64x",  "Linux64",
                                                "OSX64",       "OSXARM64",   "Android", "Android64",
                                                "iOSDevice64", "iOSSimARM64"};
    std::vector<std::string> Paths;
    for (const std::string& Platform : Platforms) {
        Paths.push_back(Root + "/lib/" + Platform + "/Debug");
        Paths.push_back(Root + "/lib/" + Platform + "/Release");
        Paths.push_back(Root + "/lib/" + Platform);
    }
    Paths.push_back(Root + "/lib");
    Paths.push_back(Root + "/source");
    return Paths;
}

TEST(PlatformFolding, AComponentLibraryFoldsIntoOneEntryPerShape) {
    const std::string Root = "/c/Acme";
    // The + 1 steps over the delimiter after the root, so the part below begins at "lib".
    const std::vector<TFormFolder> Folders = InLine(ComponentLibrary(Root), Root.size() + 1);
    const TFormEntries Made = Entries(Folders, TPathRules::Posix, std::nullopt, true);
    const std::vector<std::string> Expected = {"/c/Acme/lib/$(Platform)/$(Config)",
                                               "/c/Acme/lib/$(Platform)", "/c/Acme/lib",
                                               "/c/Acme/source"};
    EXPECT_EQ(EntryTexts(Made), Expected);
    // Every folder has the entry its path folds to; each entry stands where its first was.
    EXPECT_EQ(Made.EntryOf[0], 0u);
    EXPECT_EQ(Made.EntryOf[1], 0u);
    EXPECT_EQ(Made.EntryOf[2], 1u);
    // 27 is 3 * 9, the Debug folder of the last platform, and shares the entry made by the first.
    EXPECT_EQ(Made.EntryOf[27], 0u);
    EXPECT_EQ(Made.EntryOf[29], 1u);
    EXPECT_EQ(Made.EntryOf[30], 2u);
    // An entry points back to a folder by its index in the full list, so the fourth entry gives
    // 31, not 3.
    EXPECT_EQ(Made.Entries[3].Folder, 31u);
    // 33 + 23 + 11 + 14 characters, and a ';' after each; the build counts iOSDevice64 (as
    // long as "$(Platform)") and Release (two shorter than "$(Config)").
    EXPECT_EQ(Made.LineLength, 34u + 24u + 12u + 15u);
    EXPECT_EQ(Made.BuildLineLength, Made.LineLength - 2);
    EXPECT_EQ(WriteLineForm(TLineForm::Line, Folders, Made).Text,
              "/c/Acme/lib/$(Platform)/$(Config);/c/Acme/lib/$(Platform);/c/Acme/lib;"
              "/c/Acme/source;\n");
    const TFormEntries Plain = Entries(Folders, TPathRules::Posix);
    // Without folding all 32 folders keep an entry of their own.
    EXPECT_EQ(Plain.Entries.size(), Folders.size());
}

// A name folds when the whole segment matches, in any case: "WIN64" does, "Win32Utils",
// "Release.old" and "Android64x" do not. The 11 passed as Below covers "C:\Release\", so the typed
// folder's own "Release" is left alone.
TEST(PlatformFolding, OnlyWholeSegmentsBelowTheTypedFolderFold) {
    const std::vector<std::string> Paths = {
        "C:\\Release\\Win32Utils",           "C:\\Release\\MyRelease",
        "C:\\Release\\Release.old",          "C:\\Release\\lib\\WIN64\\debug",
        "C:\\Release\\lib/osxarm64/RELEASE", "C:\\Release\\Win32.dcp",
        "C:\\Release\\x\\Android64x"};
    const TFormEntries Made = Entries(InLine(Paths, 11), TPathRules::Windows, std::nullopt, true);
    // The delimiters stay as they were written, so the path with mixed slashes does not merge with
    // the one above it that folds to the same names.
    const std::vector<std::string> Expected = {"C:\\Release\\Win32Utils",
                                               "C:\\Release\\MyRelease",
                                               "C:\\Release\\Release.old",
                                               "C:\\Release\\lib\\$(Platform)\\$(Config)",
                                               "C:\\Release\\lib/$(Platform)/$(Config)",
                                               "C:\\Release\\Win32.dcp",
                                               "C:\\Release\\x\\Android64x"};
    EXPECT_EQ(EntryTexts(Made), Expected);
    // On POSIX a backslash is part of a name.
    const TFormEntries Posix =
        Entries(InLine({"/r/a\\Win32", "/r/Win32"}, 3), TPathRules::Posix, std::nullopt, true);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro's arguments at the comma in the list.
    EXPECT_EQ(EntryTexts(Posix), (std::vector<std::string>{"/r/a\\Win32", "/r/$(Platform)"}));
}

TEST(PlatformFolding, FoldsAfterThePrefixAndTheRelativeSteps) {
    // All three lie under "/s/Win32/", nine characters. The first two differ in the platform alone
    // and fold into one entry.
    const std::vector<TFormFolder> Folders =
        InLine({"/s/Win32/lib/Win64/Debug", "/s/Win32/lib/Win32/Debug", "/s/Win32/Release"}, 9);
    const TFormEntries Prefixed =
        Entries(Folders, TPathRules::Posix, std::nullopt, true, "$(ACME)/");
    EXPECT_EQ(EntryTexts(Prefixed),
              (std::vector<std::string>{"$(ACME)/lib/$(Platform)/$(Config)", "$(ACME)/$(Config)"}));
    // The build sees the typed folder in the prefix's place, and the longest names.
    EXPECT_EQ(Prefixed.BuildLineLength, std::string("/s/Win32/lib/iOSDevice64/Release;").size() +
                                            std::string("/s/Win32/Release;").size());
    // Here the typed folder's "Win32" does appear in the entry, yet it stays as it is: what may
    // fold is decided by the place in the listed path, not by the entry's text.
    const TFormEntries Relative = Entries(Folders, TPathRules::Posix, "/s/app", true);
    EXPECT_EQ(EntryTexts(Relative), (std::vector<std::string>{"../Win32/lib/$(Platform)/$(Config)",
                                                              "../Win32/$(Config)"}));
}

TEST(PlatformFolding, TheBuildCountsTheLongestNames) {
    // The length is checked and not the name, because iOSDevice64 and iOSSimARM64 both have 11
    // characters.
    EXPECT_EQ(LongestPlatformName().size(), 11u);
    EXPECT_EQ(LongestConfigName(), "Release");
    EXPECT_TRUE(NamesPlatform("ioSSimarm64"));
    // The beginning of a platform's name is no match, and in the last check a blank at the end is
    // not trimmed away.
    EXPECT_FALSE(NamesPlatform("Win"));
    EXPECT_TRUE(NamesConfig("DEBUG"));
    EXPECT_FALSE(NamesConfig("Debug "));
}

}  // namespace
