// Whether two entries name the same folder: a table of the rules, then random spellings of
// random folders against the folder each was made from.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "FolderKey.h"
#include "LibraryMacros.h"

namespace {

TMacroValues TestMacros() {
    TMacroValues Values;
    Values.Add("ROOT", "C:\\Root");
    Values.Add("UP", "/up");
    return Values;
}

struct TKeyCase {
    const char* Entry;
    const char* Windows;
    const char* Posix;
};

TEST(FolderKey, Rules) {
    const TKeyCase Cases[] = {
        {"C:\\Src\\Lib", "C:\\SRC\\LIB", "C:\\Src\\Lib"},
        {"c:/src//lib/", "C:\\SRC\\LIB", "c:/src/lib"},
        {"C:\\", "C:\\", "C:\\"},
        {"C:\\a\\..\\..\\b", "C:\\B", "C:\\a\\..\\..\\b"},
        {"C:\\a\\.\\b\\.", "C:\\A\\B", "C:\\a\\.\\b\\."},
        {"\\\\srv\\shr\\x\\", "\\\\SRV\\SHR\\X", "\\\\srv\\shr\\x\\"},
        {"\\\\srv\\shr\\..\\..\\x", "\\\\SRV\\SHR\\X", "\\\\srv\\shr\\..\\..\\x"},
        {"//srv/shr", "\\\\SRV\\SHR", "/srv/shr"},
        {"\\a\\\\b", "\\A\\B", "\\a\\\\b"},
        {"..\\a\\..\\..\\b", "..\\..\\B", "..\\a\\..\\..\\b"},
        {"../a/../../b", "..\\..\\B", "../../b"},
        {"/a/../../b", "\\B", "/b"},
        {"C:..\\x", "C:..\\X", "C:..\\x"},  // the drive's current folder, not its root
        {"  $(ROOT)\\x  ", "C:\\ROOT\\X", "C:\\Root\\x"},
        {"$(UP)/a/..", "\\UP", "/up"},
        {"$(NONE)\\x", "$(NONE)\\X", "$(NONE)\\x"},
        {"", ".", "."},
        {".", ".", "."},
        {"a/..", ".", "."},
        {"\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0", "\xD0\x9F\xD0\x90\xD0\x9F\xD0\x9A\xD0\x90",
         "\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0"},  // папка: ПАПКА
        {"\xFF/x", "\xFF\\X", "\xFF/x"},               // a byte that is not UTF-8 stays
    };
    const TMacroValues Values = TestMacros();
    for (const auto& Case : Cases) {
        EXPECT_EQ(FolderKey(Case.Entry, Values, TPathRules::Windows), Case.Windows) << Case.Entry;
        EXPECT_EQ(FolderKey(Case.Entry, Values, TPathRules::Posix), Case.Posix) << Case.Entry;
    }
}

TEST(FolderKey, NamesInEachCase) {
    struct TCase {
        const char* Lower;
        const char* Upper;
    } Cases[] = {
        {"abc", "ABC"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},  // été
        {"\xC3\xBF", "\xC5\xB8"},                    // ÿ
        {"\xC5\x82\xC3\xB3"
         "d\xC5\xBA",
         "\xC5\x81\xC3\x93"
         "D\xC5\xB9"},                             // łódź
        {"\xCE\xB1\xCF\x82", "\xCE\x91\xCE\xA3"},  // ας
        {"\xD1\x91\xD0\xB6", "\xD0\x81\xD0\x96"},  // ёж
        {"\xD1\x97\xD2\x91", "\xD0\x87\xD2\x90"},  // її ґ
        {"\xEF\xBD\x81", "\xEF\xBC\xA1"},          // full-width a
        {"\xC3\x9F", "\xC3\x9F"},                  // ß has no one upper form
        {"\xE4\xB8\xAD", "\xE4\xB8\xAD"},          // 中
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(NameKey(Case.Lower, TPathRules::Windows), Case.Upper) << Case.Lower;
        EXPECT_EQ(NameKey(Case.Upper, TPathRules::Windows), Case.Upper) << Case.Upper;
        EXPECT_EQ(NameKey(Case.Lower, TPathRules::Posix), Case.Lower) << Case.Lower;
    }
}

// A folder made for the random test: its root and names, and how the system writes its
// one form, written out here by hand rather than derived.
struct TName {
    std::vector<const char*> Spellings;  // the same name in several cases; the first as is
    const char* Key;                     // the system's form of it under Windows rules
};

const std::vector<TName>& Names() {
    static const std::vector<TName> List = {
        {{"src", "Src", "SRC"}, "SRC"},
        {{"lib", "Lib", "LIB", "lIb"}, "LIB"},
        {{"Delphi.Lib", "delphi.lib", "DELPHI.LIB"}, "DELPHI.LIB"},
        {{"\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0", "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0",
          "\xD0\x9F\xD0\x90\xD0\x9F\xD0\x9A\xD0\x90"},
         "\xD0\x9F\xD0\x90\xD0\x9F\xD0\x9A\xD0\x90"},
        {{"caf\xC3\xA9", "CAF\xC3\x89", "Caf\xC3\xA9"}, "CAF\xC3\x89"},
        {{"a b", "A B"}, "A B"},
        {{"x1"}, "X1"},
    };
    return List;
}

struct TFolder {
    int Root;  // 0 relative, 1 "C:\", 2 "\\srv\shr", 3 "\", 4 $(ROOT) = C:\Root
    std::vector<int> Names;
};

std::string WindowsKey(const TFolder& Folder) {
    static const char* const Roots[] = {"", "C:\\", "\\\\SRV\\SHR", "\\", "C:\\ROOT"};
    std::string Key = Roots[Folder.Root];
    for (std::size_t I = 0; I < Folder.Names.size(); ++I) {
        if (!(I == 0 && (Folder.Root == 0 || Folder.Root == 1 || Folder.Root == 3))) Key += '\\';
        Key += Names()[Folder.Names[I]].Key;
    }
    return Key.empty() ? "." : Key;
}

// Folder written one random way: names in random case (Windows) or as they are (POSIX),
// either delimiter, doubled ones, "." and "name\..", a final delimiter, blanks around.
std::string Spelled(const TFolder& Folder, TPathRules Rules, std::mt19937& Random) {
    const bool Windows = Rules == TPathRules::Windows;
    const auto Chance = [&](int Percent) { return static_cast<int>(Random() % 100) < Percent; };
    const auto Delimiter = [&] {
        std::string D(1, Windows && Chance(50) ? '/' : (Windows ? '\\' : '/'));
        if (Chance(20)) D += D;
        return D;
    };
    const auto Name = [&](int Index) {
        const auto& Spellings = Names()[Index].Spellings;
        return std::string(Windows ? Spellings[Random() % Spellings.size()] : Spellings[0]);
    };
    std::string Text;
    if (Chance(20)) Text += "  ";
    switch (Folder.Root) {
        case 1:
            Text += Chance(50) ? "C:" : "c:";
            Text += Windows && Chance(50) ? "/" : "\\";
            break;
        case 2:
            Text += Chance(50) ? "\\\\srv" : "//SRV";
            Text += Delimiter() + (Chance(50) ? "shr" : "Shr");
            break;
        case 3:
            Text += Windows ? "\\" : "/";
            break;
        case 4:
            Text += "$(ROOT)";
            break;
        default:
            break;
    }
    // After a root that ends in its delimiter (or none, for a relative folder) the first
    // name follows at once: one more delimiter there would make a root or a share of it.
    bool AfterDelimiter = Folder.Root == 0 || Folder.Root == 1 || Folder.Root == 3;
    const auto Join = [&] {
        if (!AfterDelimiter) Text += Delimiter();
        AfterDelimiter = false;
    };
    for (int Index : Folder.Names) {
        if (Chance(15)) {
            Join();
            Text += ".";
        }
        if (Chance(15)) {
            Join();
            Text += Name(static_cast<int>(Random() % Names().size()));
            Join();
            Text += "..";
        }
        Join();
        Text += Name(Index);
    }
    if (Chance(30) && !Folder.Names.empty()) Text += Delimiter();
    if (Chance(20)) Text += " ";
    return Text;
}

TEST(FolderKey, RandomSpellingsOfRandomFolders) {
    std::mt19937 Random(20261219);
    const TMacroValues Values = TestMacros();
    std::vector<TFolder> Folders;
    for (int I = 0; I < 400; ++I) {
        TFolder Folder{static_cast<int>(Random() % 5), {}};
        const int Depth = static_cast<int>(Random() % 4);
        for (int D = 0; D < Depth; ++D)
            Folder.Names.push_back(static_cast<int>(Random() % Names().size()));
        Folders.push_back(Folder);
    }
    for (const TFolder& Folder : Folders) {
        const std::string Expected = WindowsKey(Folder);
        for (int Try = 0; Try < 5; ++Try) {
            const std::string Text = Spelled(Folder, TPathRules::Windows, Random);
            EXPECT_EQ(FolderKey(Text, Values, TPathRules::Windows), Expected) << Text;
        }
    }
    // Two folders are the same exactly when they were made the same.
    for (std::size_t A = 0; A < 60; ++A)
        for (std::size_t B = 0; B < 60; ++B) {
            const bool Same = WindowsKey(Folders[A]) == WindowsKey(Folders[B]);
            EXPECT_EQ(FolderKey(Spelled(Folders[A], TPathRules::Windows, Random), Values,
                                TPathRules::Windows) ==
                          FolderKey(Spelled(Folders[B], TPathRules::Windows, Random), Values,
                                    TPathRules::Windows),
                      Same);
        }
}

TEST(FolderKey, PosixComparesNamesByteForByte) {
    std::mt19937 Random(42);
    const TMacroValues Values;
    for (int I = 0; I < 300; ++I) {
        TFolder Folder{Random() % 2 == 0 ? 0 : 3, {}};
        const int Depth = 1 + static_cast<int>(Random() % 3);
        for (int D = 0; D < Depth; ++D)
            Folder.Names.push_back(static_cast<int>(Random() % Names().size()));
        std::string Expected = Folder.Root == 3 ? "/" : "";
        for (std::size_t N = 0; N < Folder.Names.size(); ++N) {
            if (N != 0) Expected += '/';
            Expected += Names()[Folder.Names[N]].Spellings[0];
        }
        const std::string Text = Spelled(Folder, TPathRules::Posix, Random);
        EXPECT_EQ(FolderKey(Text, Values, TPathRules::Posix), Expected) << Text;
        // Another case is another folder.
        const auto& Spellings = Names()[Folder.Names.back()].Spellings;
        if (Spellings.size() > 1) {
            const std::string Other =
                Expected.substr(0, Expected.size() - std::string(Spellings[0]).size()) +
                Spellings[1];
            EXPECT_NE(FolderKey(Other, Values, TPathRules::Posix), Expected) << Other;
        }
    }
}

}  // namespace
