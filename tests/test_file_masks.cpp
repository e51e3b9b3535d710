// The file masks: the matcher on names, then the scan that keeps only the folders that
// directly hold a matching file, against a table and against a reference of its own
// (another matcher, another walk) on random trees.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "FileMasks.h"
#include "FileSearch.h"
#include "ScanCommand.h"
#include "WholeResults.h"
#include "TempTree.h"

namespace {

// Tests which file names a mask text matches, and which folders a scan with masks keeps. A table
// checks TFileMasks on single names, then the MaskedScan fixture builds a small tree of awkward
// cases before each of its tests and compares WholeScan's two texts with hand-written lists. The
// last test draws random trees from fixed seeds and works out the expected folders with its own
// matcher and directory walk, sharing no matching code with the scan. SplitSet turns result texts
// into sets, which lose order and duplicates, so order is checked in steps of its own.
struct TMatchCase {
    const char* Masks;
    const char* Name;
    bool Matches;
};

TEST(FileMasks, MatchNames) {
    // Where a name is written as two adjacent literals, the break is needed: a hex escape takes
    // every hex digit after it, so \xA9 followed directly by "e" would be read as one longer
    // escape.
    const TMatchCase Cases[] = {
        {"*.pas", "Unit1.pas", true},
        {"*.pas", "Unit1.PAS", true},  // ASCII letters match in either case
        {"*.PAS", "unit1.pas", true},
        {"*.pas", ".pas", true},  // '*' stands for no character too
        {"*.pas", "Unit1.pas.bak", false},
        {"*.pas", "pas", false},
        {"Unit1.pas", "UNIT1.PAS", true},
        {"Unit1.pas", "Unit1.pa", false},
        {"Unit1.pas", "Unit1.pass", false},
        {"caf?.pas", "caf\xC3\xA9.pas", true},  // '?' is one character of two bytes
        {"caf?.pas", "cafe.pas", true},
        {"caf?.pas", "caf.pas", false},
        {"caf?.pas",
         "caf\xC3\xA9"
         "e.pas",
         false},
        {"caf??.pas", "caf\xC3\xA9.pas", false},
        {"?", "\xF0\x9F\x93\x81", true},  // four bytes, one character
        {"?", "ab", false},
        {"caf?.pas", "caf\xE9.pas", true},  // not UTF-8: a stray byte is one character
        {"*.pas", "\xFF\xFE.pas", true},
        {"??.pas", "\xC3.pas", false},
        // A wildcard takes whole characters: the bytes beside it never split one.
        {"**\xB5\x8B", "\xCD\xB5\x8B", false},  // \xCD\xB5 is one character
        {"*\x8B", "\xCD\xB5\x8B", true},
        {"?\x80", "\xC2\x80", false},
        {"\xC2*", "\xC2\x80", false},
        {"\xC2\x80*", "\xC2\x80", true},
        {"*.\xD0\x9F\xD0\x90\xD0\xA1", "x.\xD0\xBF\xD0\xB0\xD1\x81", false},  // only ASCII folds
        {"*.pas,*.inc", "a.inc", true},  // several masks, both separators
        {"*.pas;*.inc", "a.INC", true},
        {" *.pas ; *.inc ", "a.inc", true},  // trimmed
        {"*.pas,,;", "a.dfm", false},        // empty masks match nothing
        {"*.pas;*.inc", "a.dfm", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"*b?d*", "abcde", true},
        {"a?c*", "abcdef", true},
        {"*", "anything", true},
        {"*x*", "abc", false},
        // Needs going back to a '*' many times: ends without a long search.
        {"*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    // Each row builds its own TFileMasks, so no state passes from one mask text to the next, and
    // the message names the row because all rows share one check.
    for (const TMatchCase& Case : Cases)
        EXPECT_EQ(TFileMasks(Case.Masks).Matches(Case.Name), Case.Matches)
            << Case.Masks << " / " << Case.Name;
}

// Blanks and separators alone leave no mask. Matches gives false both for no masks and for a name
// that fits none, so only Empty tells the two apart; the scan needs that difference, since without
// masks it lists every folder below the typed one.
TEST(FileMasks, EmptyOnlyWithoutAnyMask) {
    EXPECT_TRUE(TFileMasks("").Empty());
    EXPECT_TRUE(TFileMasks(" , ; ").Empty());
    EXPECT_FALSE(TFileMasks("").Matches("a.pas"));
    EXPECT_FALSE(TFileMasks("*.pas").Empty());
}

// A separator at the end adds no empty part, because the loop stops at the text's size: "/a;/b;"
// gives two parts, and an empty text gives none. Two separators in a row would give an empty part.
std::set<std::string> SplitSet(const std::string& Text, char At) {
    std::set<std::string> Parts;
    std::size_t Begin = 0;
    while (Begin < Text.size()) {
        std::size_t End = Text.find(At, Begin);
        if (End == std::string::npos) End = Text.size();
        Parts.insert(Text.substr(Begin, End - Begin));
        Begin = End + 1;
    }
    return Parts;
}

// A tree of folders with and without units: files, a folder named like a unit, links to
// files, a dangling link, a link to a folder, and names that are not UTF-8.
class MaskedScan : public ::testing::Test {
  protected:
    // Each top folder holds one case, so a wrongly kept or lost folder points to its cause. The
    // typed folder counts through top.pas, while G holds only a folder whose name matches.
    void SetUp() override {
        Tree.File("top.pas");
        Tree.File("A/Unit1.PAS");
        Tree.File("B/readme.txt");
        Tree.File("B/Sub/x.inc");
        Tree.Folder("C.pas");
        Tree.File("F/caf\xC3\xA9.pas");
        Tree.Folder("G/units.pas");
        Tree.File("K/Inner.inc.bak");
        Tree.Folder("D");
        Tree.Folder("E");
        Tree.Folder("M");
        // With an error code a refused link does not throw; a system without links still runs the
        // tests, only with fewer cases.
        std::error_code Error;
        std::filesystem::create_symlink(FsPath(Tree.Path("A/Unit1.PAS")),
                                        FsPath(Tree.Path("D/link.pas")), Error);
        Links = !Error;
        // The first link shows whether links can be made at all. E then holds a link with no
        // target and M a link to a folder: both names match *.pas, yet neither folder may be kept.
        if (Links) {
            std::filesystem::create_symlink(FsPath(Tree.Path("E/missing.pas")),
                                            FsPath(Tree.Path("E/dangling.pas")), Error);
            Tree.FolderLink("M/linked.pas", Tree.Path("C.pas"));
        }
#ifndef _WIN32
        // \xE9 alone is not valid UTF-8. H has it in a file name only, N in a folder name, and the
        // two are expected to differ in the results.
        Tree.File("H/caf\xE9.pas");
        Tree.File("N/n\xE9/a.pas");
#endif
    }

    TTempTree Tree;
    // Set by SetUp; D is expected among the kept folders only when this is true.
    bool Links = false;
};

TEST_F(MaskedScan, KeepsTheFoldersThatHoldAMatchingFile) {
    struct TCase {
        const char* Masks;
        std::vector<std::string> Kept;  // "" is the typed folder
    };
    std::vector<std::string> Units{"", "A", "F"};
    std::vector<std::string> Cafe{"F"};
    // D's only entry is a link to a file, which counts as a file under the link's own name.
    if (Links) Units.push_back("D");
#ifndef _WIN32
    Units.push_back("H");
    Units.push_back("N/n\xE9");
    Cafe.push_back("H");
#endif
    // Copied only after the additions for links and for names that are not UTF-8, so this list has
    // them too.
    std::vector<std::string> UnitsAndIncludes = Units;
    UnitsAndIncludes.push_back("B/Sub");
    const TCase Cases[] = {
        {"*.pas", Units},
        {"*.PAS", Units},
        {"*.pas;*.inc", UnitsAndIncludes},
        {"*.inc, *.pas", UnitsAndIncludes},
        {"*.inc", {"B/Sub"}},
        {" *.inc , top.pas ", {"B/Sub", ""}},
        {"caf?.pas", Cafe},
        {"caf??.pas", {}},
        {"units.pas", {}},  // a folder of that name is no file
        {"*.bak", {"K"}},
        {"readme.txt,nothing", {"B"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Masks);
        TScanOptions Options;
        Options.Masks = Case.Masks;
        const TWholeResults Results = WholeScan(Tree.Root(), Options);
        std::set<std::string> Expected;
        std::set<std::string> InLine;
        for (const std::string& Rel : Case.Kept) {
            const std::string Path = Rel.empty() ? Tree.Root() : Tree.Path(Rel);
            Expected.insert(Path);
            // A folder whose own path is not UTF-8 is expected in the list but not in the line.
            // N/n\xE9 is left out here; H stays, since the stray byte is in its file's name and
            // not in its path.
            if (Rel.find('\xE9') == std::string::npos) InLine.insert(Path);
        }
        EXPECT_EQ(SplitSet(Results.Lines, '\n'), Expected);
        EXPECT_EQ(SplitSet(Results.Line, ';'), InLine);
        // The typed folder comes last, where post-order puts it.
        const bool TypedKept = Expected.count(Tree.Root()) != 0;
        std::string Tail(1, '\n');  // appended: GCC 12 warns falsely on a literal + temporary
        Tail += Tree.Root();
        // The typed folder is either the whole list or follows a line break at its end. The size
        // test comes first because the subtraction would wrap around on a shorter text. Comparing
        // with TypedKept also fails when the folder stands last without being expected.
        EXPECT_EQ(TypedKept, Results.Lines == Tree.Root() ||
                                 (Results.Lines.size() > Tail.size() &&
                                  Results.Lines.compare(Results.Lines.size() - Tail.size(),
                                                        Tail.size(), Tail) == 0));
    }
}

// A and F both hold a file that matches *.pas, so only the filter can keep them out; the typed
// folder stays through top.pas.
TEST_F(MaskedScan, FilterStillPrunesAndMasksOffKeepEveryFolder) {
    TScanOptions Options;
    Options.Masks = "*.pas";
    Options.Filter = "A,F";
    const TWholeResults Results = WholeScan(Tree.Root(), Options);
    EXPECT_EQ(SplitSet(Results.Lines, '\n').count(Tree.Path("A")), 0u);
    EXPECT_EQ(SplitSet(Results.Lines, '\n').count(Tree.Path("F")), 0u);
    EXPECT_EQ(SplitSet(Results.Lines, '\n').count(Tree.Root()), 1u);
    // Without masks every folder is listed, the typed one not.
    const TWholeResults Plain = WholeScan(Tree.Root(), TScanOptions{});
    // B holds no unit and C.pas is empty, so either would be missing if unset masks were taken as
    // masks that match nothing.
    EXPECT_EQ(SplitSet(Plain.Lines, '\n').count(Tree.Path("B")), 1u);
    EXPECT_EQ(SplitSet(Plain.Lines, '\n').count(Tree.Path("C.pas")), 1u);
    EXPECT_EQ(SplitSet(Plain.Lines, '\n').count(Tree.Root()), 0u);
}

// ---- The reference: its own matcher (a table over code points) and its own walk.

std::u32string CodePoints(const std::string& Text) {
    std::u32string Points;
    for (std::size_t I = 0; I < Text.size();) {
        const auto Lead = static_cast<unsigned char>(Text[I]);
        // The lead byte alone gives the length. The text must be valid UTF-8, as the names drawn
        // for the random trees are: continuation bytes are read without a check.
        const int Length = Lead < 0x80 ? 1 : Lead < 0xE0 ? 2 : Lead < 0xF0 ? 3 : 4;
        // Keeps the payload bits of the lead byte. For \xC3\xA9 the length is 2, the mask 0xFF >>
        // 3 is 0x1F and the lead gives 3; the next byte adds 0x29, so the point is 3 * 64 + 0x29 =
        // 0xE9.
        char32_t Point = Length == 1 ? Lead : Lead & (0xFF >> (Length + 1));
        for (int K = 1; K < Length; ++K)
            Point = (Point << 6) | (static_cast<unsigned char>(Text[I + K]) & 0x3F);
        Points.push_back(Point);
        I += Length;
    }
    return Points;
}

// Folds ASCII letters only, the same rule the table sets for TFileMasks; folding more here would
// make the two matchers differ on names such as the one beginning with \xC3\x9C.
char32_t Lower(char32_t C) {
    return C >= U'A' && C <= U'Z' ? C + 32 : C;
}

// Matched[i][j]: the first i points of the mask match the first j of the name.
bool ReferenceMatch(const std::u32string& Mask, const std::u32string& Name) {
    // One row and one column more than there are points, for the empty beginnings of mask and
    // name.
    std::vector<std::vector<bool>> Matched(Mask.size() + 1,
                                           std::vector<bool>(Name.size() + 1, false));
    // An empty mask matches an empty name. The rest of row 0 stays false, so it matches no other
    // name.
    Matched[0][0] = true;
    for (std::size_t I = 1; I <= Mask.size(); ++I)
        for (std::size_t J = 0; J <= Name.size(); ++J) {
            const char32_t M = Mask[I - 1];
            // A '*' takes nothing (the row above) or one more point (the cell to the left), which
            // is why J must rise. For "*a" and "ba" row 1 is all true; in row 2 the cell for "b"
            // is false and the one for "ba" true, as 'a' equals the last point and "*" matches
            // "b".
            if (M == U'*')
                Matched[I][J] = Matched[I - 1][J] || (J > 0 && Matched[I][J - 1]);
            else if (J > 0)
                Matched[I][J] =
                    Matched[I - 1][J - 1] && (M == U'?' || Lower(M) == Lower(Name[J - 1]));
        }
    return Matched[Mask.size()][Name.size()];
}

bool ReferenceMatchesAny(const std::vector<std::string>& Masks, const std::string& Name) {
    for (const std::string& Mask : Masks)
        if (ReferenceMatch(CodePoints(Mask), CodePoints(Name))) return true;
    return false;
}

// Looks at direct entries only, as a match deeper down must not keep the folder above it.
bool HoldsMatchingFile(const std::filesystem::path& Folder, const std::vector<std::string>& Masks) {
    for (const auto& Entry : std::filesystem::directory_iterator(Folder)) {
        std::error_code Error;
        // is_regular_file follows links: a link to a file counts, while a folder or a link without
        // a target does not. The error code keeps a failed lookup from throwing.
        if (std::filesystem::is_regular_file(Entry.path(), Error) &&
            ReferenceMatchesAny(Masks, TextOf(Entry.path().filename())))
            return true;
    }
    return false;
}

// Text and Masks must be changed together: the reference does not parse separators or trim blanks,
// so a difference between them shows up as a scan failure.
struct TMaskSet {
    const char* Text;
    std::vector<std::string> Masks;  // the same, one by one, for the reference
    const char* Filter;
};

TEST(MaskedScanDifferential, EqualsAnIndependentReferenceOnRandomTrees) {
    const std::vector<std::string> FolderNames{
        "src", "Lib", "doc", "skip", "x.pas", "\xD0\x9F\xD0\xB0\xD0\xBA\xD0\xB5\xD1\x82",
        "a b", "deep"};
    // Near misses such as "q.pa" and "z.inc.bak" stand beside real matches, and some names begin
    // with a character of two or three bytes, which '?' must take whole.
    const std::vector<std::string> FileNames{
        "a.pas", "B.PAS", "c.Inc",     "readme.txt",      "caf\xC3\xA9.pas", "cafe.dfm",
        "unit",  "q.pa",  "z.inc.bak", "\xC3\x9Cnit.pas", "x y.pas",         "\xE2\x82\xAC.inc"};
    const TMaskSet Sets[] = {
        {"*.pas", {"*.pas"}, ""},
        {"*.PAS;*.inc", {"*.PAS", "*.inc"}, ""},
        {"caf?.pas,*.dfm", {"caf?.pas", "*.dfm"}, ""},
        {"?.inc", {"?.inc"}, ""},
        {"*a*", {"*a*"}, "skip"},
        {"B.PAS, ?nit.pas", {"B.PAS", "?nit.pas"}, "skip,deep"},
    };
    for (unsigned Seed = 1; Seed <= 12; ++Seed) {
        SCOPED_TRACE("tree " + std::to_string(Seed));
        // The seed makes a failing tree repeatable with the same standard library; the
        // distribution may draw other numbers with another one.
        std::mt19937 Random(Seed);
        // Gives an index from 0 to Count - 1. Count must not be 0, as Count - 1 would wrap;
        // Folders starts with one entry, and Files is tested for being empty before it is drawn
        // from.
        const auto Pick = [&Random](std::size_t Count) {
            return std::uniform_int_distribution<std::size_t>(0, Count - 1)(Random);
        };
        TTempTree Tree;
        std::vector<std::string> Folders{""};
        std::vector<std::string> Files;
        for (int N = 0; N < 40; ++N) {
            const std::string& Parent = Folders[Pick(Folders.size())];
            // N makes every folder name unique, as in "3src", so no two draws fall together.
            // Parent refers into Folders and must be used before the push_back below, which may
            // move the elements.
            const std::string Rel = (Parent.empty() ? "" : Parent + "/") + std::to_string(N) +
                                    FolderNames[Pick(FolderNames.size())];
            Tree.Folder(Rel);
            Folders.push_back(Rel);
        }
        for (const std::string& Folder : Folders) {
            const std::size_t Count = Pick(4);
            for (std::size_t K = 0; K < Count; ++K) {
                const std::string Rel =
                    (Folder.empty() ? "" : Folder + "/") + FileNames[Pick(FileNames.size())];
#ifndef _WIN32
                // Some files are links: to a file made before, or to nothing.
                if (!Files.empty() && Pick(6) == 0) {
                    const std::string Target =
                        Pick(2) == 0 ? Tree.Path(Files[Pick(Files.size())]) : Tree.Path("gone");
                    std::error_code Error;
                    // A failure, for instance because the name was drawn before in this folder, is
                    // ignored: the reference reads the finished tree from disk, not the draws.
                    std::filesystem::create_symlink(FsPath(Target), FsPath(Tree.Path(Rel)), Error);
                    continue;
                }
#endif
                Tree.File(Rel);
                Files.push_back(Rel);
            }
        }
        for (const TMaskSet& Set : Sets) {
            SCOPED_TRACE(Set.Text);
            // The reference: every folder found by std::filesystem, kept when its path holds
            // no exclusion item and it holds a matching file.
            std::vector<std::string> Items;
            // An empty Filter must give no items here, because find locates an empty text in every
            // path and would exclude all folders.
            for (const std::string& Item : SplitSet(Set.Filter, ',')) Items.push_back(Item);
            // The whole path is searched, so a folder below "4skip" is excluded with it, whatever
            // its own name.
            const auto Excluded = [&Items](const std::string& Path) {
                return std::any_of(Items.begin(), Items.end(), [&Path](const std::string& Item) {
                    return Path.find(Item) != std::string::npos;
                });
            };
            std::set<std::string> Expected;
            std::size_t ExpectedLength = 0;
            // The recursive iterator does not report the folder it starts from, so the typed
            // folder is put in by hand.
            std::vector<std::filesystem::path> All{FsPath(Tree.Root())};
            for (const auto& Entry :
                 std::filesystem::recursive_directory_iterator(FsPath(Tree.Root())))
                if (Entry.is_directory()) All.push_back(Entry.path());
            for (const std::filesystem::path& Folder : All) {
                const std::string Path = TextOf(Folder);
                if (Excluded(Path) || !HoldsMatchingFile(Folder, Set.Masks)) continue;
                Expected.insert(Path);
                // The length is counted in UTF-16 units, not bytes: a point above 0xFFFF takes
                // two. A folder named "5" and five Cyrillic letters has 11 bytes but adds 6.
                for (const char32_t Point : CodePoints(Path))
                    ExpectedLength += Point > 0xFFFF ? 2 : 1;
                ++ExpectedLength;  // its ';'
            }

            TScanOptions Options;
            Options.Masks = Set.Text;
            Options.Filter = Set.Filter;
            const TWholeResults Results = WholeScan(Tree.Root(), Options);
            EXPECT_EQ(SplitSet(Results.Lines, '\n'), Expected);
            // Both texts hold the same folders here, as every drawn name is valid UTF-8 and none
            // ends in a blank. The length checks below also notice a folder counted twice, which a
            // set would hide.
            EXPECT_EQ(SplitSet(Results.Line, ';'), Expected);
            EXPECT_EQ(Results.LineLength, ExpectedLength);
            EXPECT_EQ(Results.BuildLineLength, ExpectedLength);
            EXPECT_TRUE(Results.Notes.empty());
            // Post-order: no folder before one inside it.
            std::vector<std::string> Listed;
            // Split by hand to keep the order, which SplitSet would lose.
            for (std::size_t Begin = 0; Begin < Results.Lines.size();) {
                std::size_t End = Results.Lines.find('\n', Begin);
                if (End == std::string::npos) End = Results.Lines.size();
                Listed.push_back(Results.Lines.substr(Begin, End - Begin));
                Begin = End + 1;
            }
            // rfind from position 0 can only match at the start, so it tests whether the later
            // path lies inside the earlier one. The delimiter keeps "/t/1a" from passing as the
            // parent of "/t/1ab".
            for (std::size_t I = 0; I < Listed.size(); ++I)
                for (std::size_t J = I + 1; J < Listed.size(); ++J)
                    EXPECT_NE(Listed[J].rfind(Listed[I] + PathDelim, 0), 0u)
                        << Listed[I] << " before " << Listed[J];
        }
    }
}

}  // namespace
