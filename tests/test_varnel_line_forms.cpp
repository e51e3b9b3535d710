// varnel-line's forms run as a real process: entries relative to a folder above, beside,
// below and on another drive, platform folders folded on a component library, the
// length held against --max-length, and what a form keeps out named on standard error.
// The Windows build runs these under Wine.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "TempTree.h"

namespace {

TProgramRun Line(const std::vector<std::string>& Args) {
    return RunProgram(VarnelLineProgram(), Args);
}

// The entries of a printed line, in order.
std::vector<std::string> Entries(const std::string& Out) {
    std::vector<std::string> Found;
    EXPECT_TRUE(!Out.empty() && Out.back() == '\n') << Out;
    std::size_t Begin = 0;
    for (std::size_t End; (End = Out.find(';', Begin)) != std::string::npos; Begin = End + 1)
        Found.push_back(Out.substr(Begin, End - Begin));
    EXPECT_EQ(Out.substr(Begin), "\n") << Out;
    return Found;
}

std::string Native(std::string Rel) {
    std::replace(Rel.begin(), Rel.end(), '/', PathDelim);
    return Rel;
}

TEST(VarnelLineForms, EntriesCountFromTheFolderGiven) {
    TTempTree Tree;
    Tree.Folder("proj/Lib/Sub");
    Tree.Folder("app");
    const std::string Proj = Tree.Path("proj");
    struct TCase {
        const char* Title;
        std::string Dir;
        std::vector<std::string> Expected;
    };
    const TCase Cases[] = {
        {"beside", Tree.Path("app"), {Native("../proj/Lib/Sub"), Native("../proj/Lib")}},
        {"above", Tree.Root(), {Native("proj/Lib/Sub"), Native("proj/Lib")}},
        {"the folder itself, with a delimiter", Proj + PathDelim, {Native("Lib/Sub"), "Lib"}},
        {"below", Tree.Path("proj/Lib/Sub"), {".", ".."}},
    };
    for (const TCase& Case : Cases) {
        const TProgramRun Run = Line({"--relative-to", Case.Dir, Proj});
        EXPECT_EQ(Run.Exit, 0) << Case.Title << ": " << Run.Err;
        EXPECT_EQ(Entries(Run.Out), Case.Expected) << Case.Title;
        EXPECT_EQ(Run.Err, "") << Case.Title;
    }
}

#ifdef _WIN32
// A folder on another drive cannot be reached by "..": its entries stay as they are.
TEST(VarnelLineForms, AnotherDriveKeepsTheEntriesAbsolute) {
    TTempTree Tree;
    Tree.Folder("proj/Lib");
    const std::string Proj = Tree.Path("proj");
    const std::string Other =
        (Proj[0] == 'C' || Proj[0] == 'c') ? "Z:\\elsewhere" : "C:\\elsewhere";
    const TProgramRun Run = Line({"--relative-to", Other, Proj});
    EXPECT_EQ(Run.Exit, 0) << Run.Err;
    EXPECT_EQ(Entries(Run.Out), std::vector<std::string>{Tree.Path("proj/Lib")});
    // The same drive written in the other case is the same drive.
    std::string Lower = Proj.substr(0, Proj.rfind('\\'));
    Lower[0] = static_cast<char>(Lower[0] | 0x20);
    const TProgramRun Same = Line({"--relative-to", Lower, Proj});
    EXPECT_EQ(Entries(Same.Out), std::vector<std::string>{"proj\\Lib"});
}
#endif

// A component library ships its units for every platform and both configurations; the
// folded line names each shape once, and leaves names that only look like platforms.
TEST(VarnelLineForms, FoldsAComponentLibrary) {
    TTempTree Tree;
    const char* const Platforms[] = {"Win32",       "Win64",      "Win64x",  "Linux64",
                                     "OSX64",       "OSXARM64",   "Android", "Android64",
                                     "iOSDevice64", "iOSSimARM64"};
    for (const char* Platform : Platforms)
        for (const char* Config : {"Debug", "Release"})
            Tree.Folder(std::string("Acme/lib/") + Platform + "/" + Config);
    Tree.Folder("Acme/lib/Win32Utils");
    Tree.Folder("Acme/lib/MyRelease");
    const std::string Acme = Tree.Path("Acme");
    const TProgramRun Plain = Line({Acme});
    EXPECT_EQ(Entries(Plain.Out).size(), 10u * 3u + 3u);
    const TProgramRun Folded = Line({"--fold-platforms", Acme});
    EXPECT_EQ(Folded.Exit, 0) << Folded.Err;
    EXPECT_EQ(Folded.Err, "");
    const std::vector<std::string> Got = Entries(Folded.Out);
    const std::set<std::string> Expected = {
        Acme + Native("/lib/$(Platform)/$(Config)"), Acme + Native("/lib/$(Platform)"),
        Acme + Native("/lib/Win32Utils"), Acme + Native("/lib/MyRelease"), Acme + Native("/lib")};
    EXPECT_EQ(std::set<std::string>(Got.begin(), Got.end()), Expected);
    EXPECT_EQ(Got.size(), Expected.size()) << "each folded entry once";
    EXPECT_EQ(Got.back(), Acme + Native("/lib")) << "each entry where its first folder was";

    // The build sees the longest names: iOSDevice64 as long as "$(Platform)", Release two
    // shorter than "$(Config)".
    std::size_t Length = 0;
    for (const std::string& Entry : Got) Length += Entry.size() + 1;
    const std::size_t Build = Length - 2;
    const TProgramRun Fits =
        Line({"--fold-platforms", "--max-length", std::to_string(Build), Acme});
    EXPECT_EQ(Fits.Exit, 0) << Fits.Err;
    EXPECT_EQ(Fits.Out, Folded.Out);
    const TProgramRun Over =
        Line({"--fold-platforms", "--format=dcc", "--max-length", std::to_string(Build - 1), Acme});
    EXPECT_EQ(Over.Exit, 3);
    EXPECT_EQ(Over.Out, "");
    EXPECT_NE(Over.Err.find(std::to_string(Build) + " UTF-16 code units"), std::string::npos)
        << Over.Err;
}

#ifndef _WIN32
// What a form cannot hold is named with why, beside what the line keeps out, and the
// exit status stays that of the line.
TEST(VarnelLineForms, EachFormNamesWhatItKeepsOut) {
    TTempTree Tree;
    Tree.Folder("proj/say \"hi\"");
    Tree.Folder("proj/st*r");
    Tree.Folder("proj/semi;colon");
    const std::string Quote = Tree.Path("proj/say \"hi\"");
    const std::string Star = Tree.Path("proj/st*r");
    const std::string Semi =
        "varnel-line: left out of the line, the path holds a ';', which "
        "splits the entry in two: " +
        Tree.Path("proj/semi;colon") + "\n";
    const TProgramRun Dcc = Line({"--format", "dcc", Tree.Path("proj")});
    EXPECT_EQ(Dcc.Exit, 0);
    EXPECT_EQ(Dcc.Out,
              "-U\"" + Star + "\"\n-I\"" + Star + "\"\n-R\"" + Star + "\"\n-O\"" + Star + "\"\n");
    EXPECT_EQ(Dcc.Err, Semi +
                           "varnel-line: left out of the dcc form, a '\"' would end the quotes "
                           "around the folder: " +
                           Quote + "\n");
    const TProgramRun Fpc = Line({"--format", "fpc", Tree.Path("proj")});
    EXPECT_EQ(Fpc.Exit, 0);
    EXPECT_EQ(Fpc.Out, "");
    EXPECT_NE(Fpc.Err.find(
                  "left out of the fpc form, a '*' stands for every folder there: " + Star + "\n"),
              std::string::npos)
        << Fpc.Err;
    EXPECT_NE(Fpc.Err.find("left out of the fpc form, a '\"' would end the folder's quotes in "
                           "the script fpc hands its linker: " +
                           Quote + "\n"),
              std::string::npos)
        << Fpc.Err;
    const TProgramRun Gcc = Line({"--format", "gcc", Tree.Path("proj")});
    EXPECT_EQ(Gcc.Err, Semi);
}
#endif

}  // namespace
