// The command a build makes of the library path: its macros, the four copies MSBuild
// passes, Free Pascal's one argument, and the limits at their edges.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "BuildCommand.h"
#include "LibraryMacros.h"

namespace {

// The process environment's stand-in: two names set.
std::optional<std::string> TestEnvironment(const std::string& Name) {
    if (Name == "FROMENV") return std::string("E:\\env");
    if (Name == "BDS") return std::string("E:\\not-this-one");
    return std::nullopt;
}

TMacroValues IdeValues() {
    TMacroValues Values;
    AddIdeMacros(Values, {"C:\\Studio\\23.0\\", "Win64",
                          "C:\\Users\\me\\Documents\\Embarcadero\\Studio\\23.0",
                          "C:\\Users\\Public\\Documents\\Embarcadero\\Studio\\23.0"});
    Values.Add("ACME", "D:\\acme");        // the IDE's Environment Variables come next
    Values.Add("BDSLIB", "D:\\shadowed");  // one of the IDE's own names stays the IDE's
    Values.UseEnvironment(&TestEnvironment);
    return Values;
}

struct TExpandCase {
    const char* Text;
    const char* Expanded;
    std::vector<std::string> Unresolved;
};

TEST(LibraryMacros, ExpandInTheSourcesOrder) {
    const TExpandCase Cases[] = {
        {"$(BDS)\\Imports", "C:\\Studio\\23.0\\Imports", {}},
        {"$(bds)\\Imports", "C:\\Studio\\23.0\\Imports", {}},  // names in any ASCII case
        {"$(BDSLIB)\\$(Platform)\\release", "C:\\Studio\\23.0\\lib\\Win64\\release", {}},
        {"$(BDSINCLUDE);$(BDSBIN)", "C:\\Studio\\23.0\\include;C:\\Studio\\23.0\\bin", {}},
        {"$(BDSUSERDIR)\\Imports",
         "C:\\Users\\me\\Documents\\Embarcadero\\Studio\\23.0\\Imports",
         {}},
        {"$(BDSCOMMONDIR)\\Dcp",
         "C:\\Users\\Public\\Documents\\Embarcadero\\Studio\\23.0\\Dcp",
         {}},
        {"$(ACME)\\lib", "D:\\acme\\lib", {}},
        {"$(FROMENV)\\x", "E:\\env\\x", {}},
        {"$(NOWHERE)\\x;$(nowhere)\\y;$(ELSE)",
         "$(NOWHERE)\\x;$(nowhere)\\y;$(ELSE)",
         {"$(NOWHERE)", "$(ELSE)"}},  // each named once, as first written
        {"$(BDS", "$(BDS", {}},       // no closing parenthesis: no macro
        {"$()\\x", "$()\\x", {}},     // no name: no macro
        {"a$(BDS)$(BDS)b", "aC:\\Studio\\23.0C:\\Studio\\23.0b", {}},
        {"", "", {}},
    };
    const TMacroValues Values = IdeValues();
    for (const auto& Case : Cases) {
        TUnresolvedMacros Unresolved;
        EXPECT_EQ(ExpandMacros(Case.Text, Values, Unresolved), Case.Expanded) << Case.Text;
        EXPECT_EQ(Unresolved.Names(), Case.Unresolved) << Case.Text;
        TUnresolvedMacros Counted;
        EXPECT_EQ(ExpandedLength(Case.Text, Values, TLengthUnit::Bytes, Counted),
                  std::string(Case.Expanded).size())
            << Case.Text;
        EXPECT_EQ(Counted.Names(), Case.Unresolved) << Case.Text;
    }
}

TEST(LibraryMacros, AnEmptyPlaceAddsNothing) {
    TMacroValues Values;
    AddIdeMacros(Values, {});
    for (const char* Name :
         {"BDS", "BDSLIB", "BDSINCLUDE", "BDSBIN", "BDSUSERDIR", "BDSCOMMONDIR", "Platform"})
        EXPECT_FALSE(Values.Find(Name).has_value()) << Name;
}

TEST(LibraryMacros, DocumentsFolderOfEachVersion) {
    const std::pair<const char*, const char*> Cases[] = {
        {"23.0", "Embarcadero\\Studio\\23.0"},
        {"14.0", "Embarcadero\\Studio\\14.0"},
        {"12.0", "RAD Studio\\12.0"},
        {"5.0", "RAD Studio\\5.0"},
        {"4.0", ""},
        {"23.1", ""},
        {"x", ""},
        {"", ""},
    };
    for (const auto& [Version, Folder] : Cases)
        EXPECT_EQ(IdeDocumentsFolder(Version), Folder) << Version;
}

// A line of exactly Length characters: entries of ten, each followed by ';'.
std::string LineOf(std::size_t Length) {
    std::string Line;
    while (Line.size() + 10 <= Length) Line += "C:\\lib\\ab;";
    Line.append(Length - Line.size(), 'x');
    return Line;
}

struct TLimitCase {
    const char* Title;
    TPathRules Rules;
    std::size_t LineLength;
    std::size_t Command;
    TCommandLimit Passed;
};

TEST(BuildCommand, LimitsAtTheirEdges) {
    // Windows: 4 x the path + 1,000; 7,750 characters make exactly 32,000.
    // POSIX: "-Fu", the path and the NUL; 131,068 bytes make exactly 131,072.
    const TLimitCase Cases[] = {
        {"empty", TPathRules::Windows, 0, 1000, TCommandLimit::None},
        {"MSBuild's last", TPathRules::Windows, 7750, 32000, TCommandLimit::None},
        {"MSBuild's first past", TPathRules::Windows, 7751, 32004, TCommandLimit::MSBuild},
        {"past the batch file too", TPathRules::Windows, 8192, 33768, TCommandLimit::MSBuild},
        {"one argument's last", TPathRules::Posix, 131068, 131072, TCommandLimit::None},
        {"one argument's first past", TPathRules::Posix, 131069, 131073, TCommandLimit::Argument},
        {"no MSBuild under POSIX", TPathRules::Posix, 20000, 20004, TCommandLimit::None},
    };
    const TMacroValues None;
    for (const auto& Case : Cases) {
        const std::string Line = LineOf(Case.LineLength);
        const TCommandCount Count = CountBuildCommand({{}, Line, {}, {}}, None, Case.Rules);
        EXPECT_EQ(Count.Line, Case.LineLength) << Case.Title;
        EXPECT_EQ(Count.UnitPath, Case.LineLength) << Case.Title;
        EXPECT_EQ(Count.Command, Case.Command) << Case.Title;
        EXPECT_EQ(PassedLimit(Count), Case.Passed) << Case.Title;
    }
}

TEST(BuildCommand, TheBatchFileHoldsTheLineAlone) {
    // Only a path in use short enough for MSBuild leaves the batch limit to bite first:
    // never with four copies of a line past 8,191, so the line alone is what it counts.
    TCommandCount Count;
    Count.Rules = TPathRules::Windows;
    Count.Line = 8192;
    Count.Command = 32000;
    EXPECT_EQ(PassedLimit(Count), TCommandLimit::Batch);
    Count.Line = 8191;
    EXPECT_EQ(PassedLimit(Count), TCommandLimit::None);
}

TEST(BuildCommand, ThePathInUseComesFirst) {
    const TMacroValues Values = IdeValues();
    struct TCase {
        const char* Title;
        const char* PathInUse;
        const char* Line;
        std::size_t UnitPath;
    } Cases[] = {
        // "C:\Studio\23.0\Imports" is 22; "D:\src\a;" is 9.
        {"joined by a ';'", "$(BDS)\\Imports", "D:\\src\\a;", 22 + 1 + 9},
        {"ending in one already", "$(BDS)\\Imports;", "D:\\src\\a;", 22 + 1 + 9},
        {"no line", "$(BDS)\\Imports", "", 22},
        {"no path in use", "", "D:\\src\\a;", 9},
    };
    for (const auto& Case : Cases) {
        const TCommandCount Count =
            CountBuildCommand({Case.PathInUse, Case.Line, {}, {}}, Values, TPathRules::Windows);
        EXPECT_EQ(Count.UnitPath, Case.UnitPath) << Case.Title;
        EXPECT_EQ(Count.Line, std::string(Case.Line).size()) << Case.Title;
        EXPECT_EQ(Count.Command, 4 * Case.UnitPath + 1000) << Case.Title;
        EXPECT_TRUE(Count.Unresolved.Empty()) << Case.Title;
    }
}

TEST(BuildCommand, ThePrefixCountsAsItsFolder) {
    const TMacroValues None;
    struct TCase {
        const char* Title;
        const char* Line;
        const char* Prefix;
        std::size_t Line16;
    } Cases[] = {
        // The folder "D:\projects\acme" (16) stands where "$(ACME)" (7) is written.
        {"entries below it", "$(ACME)\\a;$(ACME)\\b\\c;", "$(ACME)", 16 + 2 + 1 + 16 + 4 + 1},
        {"the typed folder itself", "$(ACME);", "$(ACME)", 16 + 1},
        {"a prefix with its delimiter", "$(ACME)\\a;", "$(ACME)\\", 16 + 2 + 1},
        {"only at an entry's start", "x$(ACME)\\a;", "$(ACME)", 11},
        {"a longer name is another", "$(ACMEX)\\a;", "$(ACME)", 11},
        {"a relative prefix", "..\\lib\\a;", "..\\lib", 16 + 2 + 1},
    };
    for (const auto& Case : Cases) {
        const TCommandCount Count = CountBuildCommand(
            {{}, Case.Line, Case.Prefix, "D:\\projects\\acme\\"}, None, TPathRules::Windows);
        EXPECT_EQ(Count.Line, Case.Line16) << Case.Title;
    }
}

TEST(BuildCommand, UnitsOfEachSystem) {
    // U+1F4C1 is four bytes of UTF-8 and two UTF-16 code units; U+00E9 two bytes, one unit.
    const std::string Line = "C:\\\xF0\x9F\x93\x81\\caf\xC3\xA9;";
    const TMacroValues None;
    EXPECT_EQ(CountBuildCommand({{}, Line, {}, {}}, None, TPathRules::Windows).Line,
              3u + 2 + 1 + 4 + 1);
    EXPECT_EQ(CountBuildCommand({{}, Line, {}, {}}, None, TPathRules::Posix).Line, Line.size());
}

TEST(BuildCommand, UnresolvedMacrosCountAsWritten) {
    const TMacroValues Values = IdeValues();
    const TCommandCount Count =
        CountBuildCommand({"$(BDSLIB)\\$(Platform)\\release;$(GONE)\\lib", "$(GONE)\\x;", {}, {}},
                          Values, TPathRules::Windows);
    // "C:\Studio\23.0\lib\Win64\release" is 32, "$(GONE)\lib" 11, "$(GONE)\x;" 10.
    EXPECT_EQ(Count.UnitPath, 32 + 1 + 11 + 1 + 10u);
    EXPECT_EQ(Count.Unresolved.Names(), std::vector<std::string>{"$(GONE)"});
}

}  // namespace

namespace {

TEST(BuildCommand, ALineCountedInPartsCountsAsTheWhole) {
    const TMacroValues Values = IdeValues();
    const std::string Line = "$(ACME)\\a;$(BDS)\\x;C:\\caf\xC3\xA9;$(ACME);$(GONE)\\y;";
    const TBuildLine Build{{}, Line, "$(ACME)", "D:\\src\\"};
    for (const TPathRules Rules : {TPathRules::Windows, TPathRules::Posix}) {
        const TCommandCount Whole = CountBuildCommand(Build, Values, Rules);
        for (std::size_t Cut = 0; Cut <= Line.size(); ++Cut) {
            if (Cut != 0 && Line[Cut - 1] != ';') continue;
            TUnresolvedMacros Unresolved;
            const std::size_t Parts =
                LengthAsBuilt(std::string_view(Line).substr(0, Cut), Build, Values, Rules,
                              Unresolved) +
                LengthAsBuilt(std::string_view(Line).substr(Cut), Build, Values, Rules, Unresolved);
            EXPECT_EQ(Parts, Whole.Line) << Cut;
            EXPECT_EQ(Unresolved.Names(), Whole.Unresolved.Names()) << Cut;
            const TCommandCount Counted = CountOfPath(Parts, Parts, Rules);
            EXPECT_EQ(Counted.Command, Whole.Command) << Cut;
        }
    }
}

}  // namespace
