// The IDE's settings read from the registry, in keys that Wine's own reg writes: several
// versions and platforms, the layout before 9.0, the user's keys before the machine's,
// macros, and every value that cannot be used.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "IdeRegistry.h"
#include "RunProgram.h"
#include "TempTree.h"

namespace {

// Keys of the test's own in place of HKCU\Software and HKLM\Software, both in the user's
// hive (a test may not write the machine's), removed when the test ends.
class IdeRegistry : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string Base =
            "HKCU\\Software\\VarnelTests\\" + std::to_string(::GetCurrentProcessId());
        FUser = Base + "\\User";
        FMachine = Base + "\\Machine";
        FBase = Base;
        Import();
    }
    void TearDown() override { Reg({"delete", FBase, "/f"}); }

    std::vector<std::string> Roots() const { return {FUser, FMachine}; }

    static void Reg(const std::vector<std::string>& Args) {
        const TProgramRun Run = RunProgram("reg.exe", Args);
        ASSERT_EQ(Run.Exit, 0) << Run.Out << Run.Err;
    }
    void Add(const std::string& Key, const std::string& Value, const std::string& Type,
             const std::string& Data) const {
        Reg({"add", Key, "/v", Value, "/t", Type, "/d", Data, "/f"});
    }

    // The bulk of the keys in one .reg file (UTF-16, as reg import reads it), with a
    // value of more than a megabyte no command line would carry.
    void Import() {
        const std::string User = "HKEY_CURRENT_USER" + FUser.substr(4);
        const std::string Machine = "HKEY_CURRENT_USER" + FMachine.substr(4);
        std::string Text = "Windows Registry Editor Version 5.00\r\n\r\n";
        const auto Key = [&](const std::string& Name) { Text += "[" + Name + "]\r\n"; };
        const auto Value = [&](const std::string& Name, const std::string& Data) {
            Text += "\"" + Name + "\"=" + Data + "\r\n";
        };
        const std::string Studio = User + "\\Embarcadero\\BDS";
        Key(Studio + "\\23.0");
        Value("RootDir", "\"C:\\\\Program Files (x86)\\\\Embarcadero\\\\Studio\\\\23.0\\\\\"");
        Key(Studio + "\\23.0\\Environment Variables");
        Value("ACME", "\"D:\\\\acme\"");
        Value("SHARED", "\"from the user\"");
        Key(Studio + "\\23.0\\Library\\Win32");
        Value("Search Path", "\"$(BDSLIB)\\\\$(Platform)\\\\release;$(BDS)\\\\Imports\"");
        Key(Studio + "\\23.0\\Library\\Win64");
        Value("Search Path", "\"$(BDSLIB)\\\\$(Platform)\\\\release;$(ACME)\\\\lib;\"");
        Key(Studio + "\\23.0\\Library\\Android64");
        Value("Search Path", "\"\"");
        Key(Studio + "\\22.0\\Library\\Win32");
        Value("Search Path", "\"C:\\\\old\"");
        Key(Studio + "\\22.0\\Library\\Unreadable");
        Value("Search Path", "dword:00000005");
        Key(Studio + "\\22.0\\Library\\Binary");
        Value("Search Path", "hex:43,00,3a,00");
        Key(Studio + "\\22.0\\Library\\HalfPair");
        Value("Search Path", "hex(1):43,00,00,d8,61,00,00,00");  // C, a lone high surrogate, a
        Key(Studio + "\\22.0\\Library\\InnerNul");
        Value("Search Path", "hex(1):43,00,00,00,61,00,00,00");
        Key(Studio + "\\22.0\\Library\\OddBytes");
        Value("Search Path", "hex(1):43,00,61");
        Key(Studio + "\\22.0\\Library\\Long");
        Value("Search Path", Repeated(KLongestRegistryValue / 2, 'x'));
        Key(Studio + "\\22.0\\Library\\LongEnough");
        Value("Search Path", Repeated(KLongestRegistryValue / 2 - 1, 'y'));
        Key(Studio + "\\22.0\\Library\\NoValue");
        Key(Studio + "\\21.0");  // installed once, no library key left
        Value("RootDir", "\"C:\\\\Studio\\\\21.0\"");
        Key(Studio + "\\Tools");  // no version
        // CodeGear's 7.0 (RAD Studio 2010) keeps the value in Library itself.
        Key(User + "\\CodeGear\\BDS\\7.0\\Library");
        Value("Search Path", "\"$(BDS)\\\\lib;C:\\\\vcl\"");
        // The machine's keys: a RootDir the user's key lacks, Borland's 5.0, and a variable
        // the user's keys set already.
        Key(Machine + "\\Embarcadero\\BDS\\22.0");
        Value("RootDir", "\"C:\\\\Studio\\\\22.0\"");
        Key(Machine + "\\Embarcadero\\BDS\\23.0\\Environment Variables");
        Value("SHARED", "\"from the machine\"");
        Value("MACHINE", "\"M:\\\\\"");
        Key(Machine + "\\Embarcadero\\BDS\\23.0\\Library\\Win64");
        Value("Search Path", "\"not read: the user's comes first\"");
        Key(Machine + "\\Embarcadero\\BDS\\23.0\\Library\\Linux64");
        Value("Search Path", "\"/usr/lib\"");
        Key(Machine + "\\Borland\\BDS\\5.0\\Library");
        Value("Search Path", "\"$(BDS)\\\\lib\"");
        TTempTree Folder;
        const std::string File = Folder.Path("keys.reg");
        TWideText Wide;
        ASSERT_TRUE(TextToWide(Text, Wide));
        std::ofstream Out(FsPath(File), std::ios::binary);
        Out.write("\xFF\xFE", 2);
        Out.write(reinterpret_cast<const char*>(Wide.data()),
                  static_cast<std::streamsize>(Wide.size() * 2));
        Out.close();
        Reg({"import", File});
        // Written by reg add: a REG_EXPAND_SZ, whose %NAME% stays as it stands.
        Add(FUser + "\\Embarcadero\\BDS\\22.0\\Library\\Expand", "Search Path", "REG_EXPAND_SZ",
            "%ACME%\\lib;$(BDS)\\x");
        Add(FUser + "\\Embarcadero\\BDS\\20.0\\Library\\Win32", "Search Path", "REG_SZ", "C:\\x");
        Add(FUser + "\\Embarcadero\\BDS\\20.0\\Environment Variables", "COUNT", "REG_DWORD", "3");
    }

    // A .reg file's text value of Count times C.
    static std::string Repeated(std::size_t Count, char C) {
        std::string Text(Count + 2, C);
        Text.front() = '"';
        Text.back() = '"';
        return Text;
    }

    void ExpectError(const TIdeChoice& Choice, const std::vector<std::string>& Parts) const {
        try {
            ReadIdeLibrary(Choice, Roots());
            ADD_FAILURE() << Choice.Version << "/" << Choice.Platform << " was read";
        } catch (const TRegistryError& Error) {
            for (const std::string& Part : Parts)
                EXPECT_NE(std::string(Error.what()).find(Part), std::string::npos)
                    << Error.what() << " lacks " << Part;
        }
    }

    std::string FUser, FMachine, FBase;
};

TEST_F(IdeRegistry, FindsEveryVersionAndPlatform) {
    const auto Found = FindIdeInstallations(Roots());
    std::vector<std::string> Listed;
    for (const auto& Installation : Found)
        for (const auto& Platform : Installation.Platforms)
            Listed.push_back(Installation.Company + " " + Installation.Version + "/" + Platform);
    const std::vector<std::string> Expected = {
        "Borland 5.0/Win32",         "CodeGear 7.0/Win32",         "Embarcadero 20.0/Win32",
        "Embarcadero 22.0/Binary",   "Embarcadero 22.0/Expand",    "Embarcadero 22.0/HalfPair",
        "Embarcadero 22.0/InnerNul", "Embarcadero 22.0/Long",      "Embarcadero 22.0/LongEnough",
        "Embarcadero 22.0/NoValue",  "Embarcadero 22.0/OddBytes",  "Embarcadero 22.0/Unreadable",
        "Embarcadero 22.0/Win32",    "Embarcadero 23.0/Android64", "Embarcadero 23.0/Linux64",
        "Embarcadero 23.0/Win32",    "Embarcadero 23.0/Win64",
    };
    EXPECT_EQ(Listed, Expected);
}

TEST_F(IdeRegistry, ReadsTheLibraryAndItsMacros) {
    const TIdeLibrary Library = ReadIdeLibrary({"23.0", "Win64"}, Roots());
    EXPECT_EQ(Library.PathInUse, "$(BDSLIB)\\$(Platform)\\release;$(ACME)\\lib;");
    EXPECT_EQ(Library.RootDir, "C:\\Program Files (x86)\\Embarcadero\\Studio\\23.0\\");
    using TVariables = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Library.EnvironmentVariables,
              (TVariables{{"ACME", "D:\\acme"}, {"SHARED", "from the user"}, {"MACHINE", "M:\\"}}));
    EXPECT_FALSE(Library.UserDocuments.empty());
    EXPECT_FALSE(Library.PublicDocuments.empty());

    EXPECT_EQ(ReadIdeLibrary({"23.0", "Android64"}, Roots()).PathInUse, "");
    EXPECT_EQ(ReadIdeLibrary({"23.0", "Linux64"}, Roots()).PathInUse, "/usr/lib");  // the machine's
    const TIdeLibrary Older = ReadIdeLibrary({"22.0", "Win32"}, Roots());
    EXPECT_EQ(Older.PathInUse, "C:\\old");
    EXPECT_EQ(Older.RootDir, "C:\\Studio\\22.0");  // the machine's
    EXPECT_EQ(ReadIdeLibrary({"7.0", "Win32"}, Roots()).PathInUse, "$(BDS)\\lib;C:\\vcl");
    EXPECT_EQ(ReadIdeLibrary({"5.0", "Win32"}, Roots()).PathInUse, "$(BDS)\\lib");
    EXPECT_EQ(ReadIdeLibrary({"22.0", "LongEnough"}, Roots()).PathInUse,
              std::string(KLongestRegistryValue / 2 - 1, 'y'));
}

TEST_F(IdeRegistry, ExpandableTextStaysAsItStands) {
    EXPECT_EQ(ReadIdeLibrary({"22.0", "Expand"}, Roots()).PathInUse, "%ACME%\\lib;$(BDS)\\x");
}

TEST_F(IdeRegistry, NamesWhatCannotBeUsed) {
    const std::string Lib = "\\Embarcadero\\BDS\\22.0\\Library\\";
    const struct {
        TIdeChoice Choice;
        std::vector<std::string> Parts;
    } Cases[] = {
        {{"99.0", "Win32"}, {"Embarcadero\\BDS\\99.0", "no such key"}},
        {{"23.0", "iOSDevice64"}, {"BDS\\23.0\\Library\\iOSDevice64", "no such key"}},
        {{"21.0", "Win32"}, {"BDS\\21.0\\Library\\Win32", "no such key"}},
        {{"22.0", "NoValue"}, {Lib + "NoValue \"Search Path\"", "no such value"}},
        {{"22.0", "Unreadable"}, {Lib + "Unreadable \"Search Path\"", "not text", "REG_SZ"}},
        {{"22.0", "Binary"}, {Lib + "Binary \"Search Path\"", "not text"}},
        {{"22.0", "HalfPair"}, {Lib + "HalfPair \"Search Path\"", "half of a UTF-16 pair"}},
        {{"22.0", "InnerNul"}, {Lib + "InnerNul \"Search Path\"", "NUL"}},
        {{"22.0", "OddBytes"}, {Lib + "OddBytes \"Search Path\"", "odd number of bytes"}},
        {{"22.0", "Long"}, {Lib + "Long \"Search Path\"", "longer than a setting can be"}},
        {{"7.0", "Win64"}, {"7.0", "one platform only", "Win32"}},
        {{"23", "Win32"}, {"not a version", "23.0"}},
    };
    for (const auto& Case : Cases) ExpectError(Case.Choice, Case.Parts);
    // A variable that is no text stops the read too: its macro would count as nothing.
    ExpectError({"20.0", "Win32"}, {"BDS\\20.0\\Environment Variables \"COUNT\"", "not text"});
}

TEST_F(IdeRegistry, WritesNothing) {
    const auto Before = RunProgram("reg.exe", {"query", FBase, "/s"});
    ReadIdeLibrary({"23.0", "Win64"}, Roots());
    FindIdeInstallations(Roots());
    const auto After = RunProgram("reg.exe", {"query", FBase, "/s"});
    ASSERT_EQ(Before.Exit, 0);
    EXPECT_EQ(Before.Out, After.Out);
}

}  // namespace
