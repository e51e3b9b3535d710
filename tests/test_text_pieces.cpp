// Long texts held in pieces: what goes in comes out byte for byte, each piece made of
// whole entries. And the Scan command's results built folder by folder, as the scan
// finds them, are the results built from the whole list of folders afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FakeFileSearch.h"
#include "FullScanResults.h"
#include "ScanCommand.h"
#include "TextPieces.h"

namespace {

// Count entries of about Bytes bytes each, no two alike.
TStringList Numbered(std::size_t Count, std::size_t Bytes) {
    TStringList Entries;
    for (std::size_t I = 0; I < Count; ++I) {
        std::string Entry = "/p/" + std::to_string(I) + "/";
        Entry.resize(std::max(Bytes, Entry.size()), 'n');
        Entries.push_back(Entry);
    }
    return Entries;
}

struct TPiecesCase {
    const char* Title;
    TStringList Entries;
    bool DropLast;
    std::size_t MinPieces;
};

TEST(TextPieces, GiveBackWhatWentInAsPiecesOfWholeEntries) {
    const std::string Long(TTextPieces::KPieceBytes + 10, 'L');
    const TPiecesCase Cases[] = {
        {"Nothing", {}, false, 0},
        {"NothingDropLast", {}, true, 0},
        {"OneEntry", {"/p/a"}, false, 1},
        {"OneEntryDropLast", {"/p/a"}, true, 1},
        {"OnlyAnEmptyEntryDropLast", {""}, true, 0},
        {"EmptyEntries", {"", "", "x"}, false, 1},
        {"SeveralPieces", Numbered(3000, 1000), true, 3},
        {"EntryLongerThanAPiece", {"a", Long, "b"}, false, 3},
        {"EntryLongerThanAPieceLast", {"a", Long}, true, 2},
    };
    for (const TPiecesCase& Case : Cases) {
        SCOPED_TRACE(Case.Title);
        TTextPieces Text;
        std::string Expected;
        for (const std::string& Entry : Case.Entries) {
            Text.Append(Entry, '\n');
            Expected += Entry + '\n';
        }
        if (Case.DropLast) {
            Text.DropLastByte();
            if (!Expected.empty()) Expected.pop_back();
        }
        EXPECT_EQ(Text.Size(), Expected.size());
        EXPECT_EQ(Text.Entries(), Case.Entries.size());
        TTextPieces Copy = Text;
        EXPECT_EQ(Copy.TakeWhole(), Expected);
        EXPECT_TRUE(Copy.Empty());

        std::string Joined;
        std::size_t Pieces = 0;
        while (!Text.Empty()) {
            const std::string Piece = Text.TakeFront();
            ++Pieces;
            ASSERT_FALSE(Piece.empty());
            // Whole entries: every piece ends with an entry's end, but the text's last
            // piece when that end was dropped.
            if (!Text.Empty() || !Case.DropLast) {
                EXPECT_EQ(Piece.back(), '\n');
            }
            // Only an entry that does not fit makes a piece longer than the usual.
            if (Piece.size() > TTextPieces::KPieceBytes) {
                EXPECT_LE(std::count(Piece.begin(), Piece.end(), '\n'), 1);
            }
            Joined += Piece;
        }
        EXPECT_EQ(Joined, Expected);
        EXPECT_GE(Pieces, Case.MinPieces);
        EXPECT_EQ(Text.Size(), 0u);
    }
}

struct TResultsCase {
    const char* Title;
    TStringList Folders;  // declared in this order below the scanned folder "r"
    std::string Filter;
};

// Folders with long names, enough for texts of several pieces, some of them not UTF-8
// and some blank at the ends, scattered so that they fall at piece boundaries too.
TStringList ManyLongFolders() {
    TStringList Folders;
    for (int Outer = 0; Outer < 30; ++Outer) {
        for (int Inner = 0; Inner < 400; ++Inner) {
            std::string Name = "sub" + std::to_string(Inner) + "-" + std::string(180, 'x');
            if (Inner % 97 == 5) Name += "caf\xE9";
            if (Inner % 89 == 7) Name = " " + Name + " ";
            Folders.push_back("r/d" + std::to_string(Outer) + "/" + Name);
        }
    }
    return Folders;
}

std::string Joined(TTextPieces& Text) {
    std::string Whole;
    while (!Text.Empty()) Whole += Text.TakeFront();
    return Whole;
}

// The results built as the scan hands each folder on equal, byte for byte, the results
// built from the whole list of the same scan: taken whole, and taken a piece at a time.
TEST(ScanResultsAsFound, EqualTheResultsOfTheWholeList) {
    const TResultsCase Cases[] = {
        {"NoFolders", {}, ""},
        {"NoFilter", {"r/a/a1", "r/a/a2", "r/b"}, ""},
        {"Filtered", {"r/a/.svn/x", "r/a/lib", "r/.svn", "r/b"}, ".svn"},
        {"TwoFilterItems", {"r/lib/x", "r/src", "r/bin", "r/Lib"}, "lib,bin"},
        {"EverythingFiltered", {"r/a", "r/b"}, "r"},
        {"BlanksAtTheEnds", {"r/ a ", "r/b\t", "r/c"}, ""},
        {"NotUtf8", {"r/caf\xE9/sub", "r/caf\xC3\xA9", "r/old\xE8", "r/\xFF"}, "old"},
        {"SeveralPieces", ManyLongFolders(), "sub3-"},
    };
    for (const TResultsCase& Case : Cases) {
        SCOPED_TRACE(Case.Title);
        TFakeFileSearch Fake;
        Fake.Folder("r");
        for (const std::string& Folder : Case.Folders) Fake.Folder(Folder);
        TFileSearchOverride Use(Fake);

        const TScanResults Whole = ResultsOfFolderList(ListEveryFolder("r"), Case.Filter);
        const TScanResults AsFound = RunScanCommand("r", Case.Filter);
        EXPECT_EQ(AsFound.Line, Whole.Line);
        EXPECT_EQ(AsFound.Lines, Whole.Lines);
        EXPECT_EQ(AsFound.NotInLine, Whole.NotInLine);

        TScanTexts Pieces = RunScanCommandInPieces("r", Case.Filter);
        if (Case.Folders.size() > 1000) {
            ASSERT_GT(Pieces.Lines.Size(), 2 * TTextPieces::KPieceBytes);
        }
        const auto Breaks = std::count(Whole.Lines.begin(), Whole.Lines.end(), '\n');
        EXPECT_EQ(Pieces.Lines.Entries(),
                  Whole.Lines.empty() ? 0u : static_cast<std::size_t>(Breaks) + 1);
        EXPECT_EQ(Joined(Pieces.Line), Whole.Line);
        EXPECT_EQ(Joined(Pieces.Lines), Whole.Lines);
        EXPECT_EQ(Pieces.NotInLine, Whole.NotInLine);
    }
}

}  // namespace
