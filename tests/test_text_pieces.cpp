// Long texts held in pieces: what goes in comes out byte for byte, each piece made of
// whole entries. And the Scan command's results built folder by folder, as the scan
// finds them, are the results built from the whole list of folders afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FakeFileSearch.h"
#include "FolderRecords.h"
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
    std::size_t MinPieces;
};

TEST(TextPieces, GiveBackWhatWentInAsPiecesOfWholeEntries) {
    const std::string Long(TTextPieces::KPieceBytes + 10, 'L');
    const TPiecesCase Cases[] = {
        {"Nothing", {}, 0},
        {"OneEntry", {"/p/a"}, 1},
        {"EmptyEntries", {"", "", "x"}, 1},
        {"SeveralPieces", Numbered(3000, 1000), 3},
        {"EntryLongerThanAPiece", {"a", Long, "b"}, 3},
        {"EntryLongerThanAPieceLast", {"a", Long}, 2},
    };
    for (const TPiecesCase& Case : Cases) {
        SCOPED_TRACE(Case.Title);
        TTextPieces Text;
        std::string Expected;
        for (const std::string& Entry : Case.Entries) {
            Text.Append(Entry, '\n');
            Expected += Entry + '\n';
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
            // Whole entries: every piece ends with an entry's end.
            EXPECT_EQ(Piece.back(), '\n');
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

// Records come back as they went in, in order, a piece at a time and whole alike: paths
// of every length (a length takes one, two or three bytes), faults, reasons, and bytes
// of any value.
TEST(FolderRecords, GiveBackWhatWentIn) {
    const std::string Long(TTextPieces::KPieceBytes + 10, 'L');
    const TFolderRecord Kinds[] = {
        {"/p/a", TEntryFault::None, false, {}, true},
        {std::string_view("/p/\0\n\xFF;", 8), TEntryFault::Semicolon, false, {}, false},
        {"/p/locked", TEntryFault::None, true, "Permission denied", false},
        {"/p/both$(", TEntryFault::Variable, true, "", false},
    };
    std::vector<std::string> Paths;
    for (std::size_t I = 0; I < 3000; ++I) Paths.push_back("/p/" + std::string(I % 300, 'n'));
    Paths.push_back(std::string(20000, 'm'));
    Paths.push_back(Long);
    TFolderRecords Records;
    std::vector<TFolderRecord> Expected;
    for (std::size_t I = 0; I < Paths.size(); ++I) {
        TFolderRecord Record = Kinds[I % 4];
        if (I % 5 == 0 || I >= 3000) Record.Path = Paths[I];
        Records.Append(Record);
        Expected.push_back(Record);
    }
    EXPECT_EQ(Records.Size(), Expected.size());
    const auto Same = [](const TFolderRecord& A, const TFolderRecord& B) {
        return A.Path == B.Path && A.Fault == B.Fault && A.NotRead == B.NotRead &&
               A.Reason == B.Reason && A.InLine == B.InLine;
    };
    std::size_t Seen = 0;
    Records.ForEach([&](const TFolderRecord& Record) {
        ASSERT_LT(Seen, Expected.size());
        EXPECT_TRUE(Same(Record, Expected[Seen])) << Seen;
        ++Seen;
    });
    EXPECT_EQ(Seen, Expected.size());
    Seen = 0;
    std::size_t Pieces = 0;
    while (!Records.Empty()) {
        const std::string Piece = Records.TakeFront();
        ++Pieces;
        TFolderRecords::ForEachRecord(Piece, [&](const TFolderRecord& Record) {
            ASSERT_LT(Seen, Expected.size());
            EXPECT_TRUE(Same(Record, Expected[Seen])) << Seen;
            ++Seen;
        });
    }
    EXPECT_EQ(Seen, Expected.size());
    EXPECT_GE(Pieces, 2u);
    EXPECT_TRUE(Kinds[1].Noted() && Kinds[2].Noted() && !Kinds[0].Noted());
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

        const TWholeResults Whole = ResultsOfFolderList(ListEveryFolder("r"), Case.Filter);
        const TWholeResults AsFound = WholeScan("r", Case.Filter);
        EXPECT_EQ(AsFound.Line, Whole.Line);
        EXPECT_EQ(AsFound.Lines, Whole.Lines);
        EXPECT_EQ(AsFound.NotInLine, Whole.NotInLine);

        TScanOptions Options;
        Options.Filter = Case.Filter;
        TScanResults Pieces = RunScanCommand("r", Options);
        if (Case.Folders.size() > 1000) {
            ASSERT_GT(Pieces.Line.Size(), 2 * TTextPieces::KPieceBytes);
        }
        const auto Breaks = std::count(Whole.Lines.begin(), Whole.Lines.end(), '\n');
        EXPECT_EQ(Pieces.Folders.Size(),
                  Whole.Lines.empty() ? 0u : static_cast<std::size_t>(Breaks) + 1);
        EXPECT_EQ(Joined(Pieces.Line), Whole.Line);
        // The records a piece at a time, each piece of whole records.
        std::string Lines;
        std::size_t Taken = 0;
        while (!Pieces.Folders.Empty()) {
            const std::string Piece = Pieces.Folders.TakeFront();
            ++Taken;
            TFolderRecords::ForEachRecord(Piece, [&](const TFolderRecord& Folder) {
                if (!Lines.empty()) Lines += '\n';
                Lines += Folder.Path;
            });
        }
        EXPECT_EQ(Lines, Whole.Lines);
        if (Case.Folders.size() > 1000) {
            EXPECT_GT(Taken, 2u);
        }
    }
}

}  // namespace
