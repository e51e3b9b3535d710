#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "LineEntry.h"
#include "TextPieces.h"

// One folder of the Scan command's list: all that the list, the notes and varnel-line
// show of it.
struct TFolderRecord {
    std::string_view Path;                  // as found (bytes)
    TEntryFault Fault = TEntryFault::None;  // why its entry would name another folder
    bool NotRead = false;                   // could not be read, or not to its end
    std::string_view Reason;                // then the system's words for why
    // In the line: its entry passes the rule and, with masks, one of its files matched.
    bool InLine = false;

    // Kept out of the line for its entry, or not read: the list notes why.
    bool Noted() const { return Fault != TEntryFault::None || NotRead; }
};

// The records of a scan's folders in the scan's order, held as bytes in pieces of about a
// megabyte (TTextPieces): a million folders take tens of megabytes, and a piece can go as
// soon as what it shows exists.
class TFolderRecords {
  public:
    void Append(const TFolderRecord& Record);

    bool Empty() const { return FPieces.Empty(); }
    std::size_t Size() const { return FPieces.Entries(); }

    // Takes the first piece out of records that are not empty; read it with
    // ForEachRecord.
    std::string TakeFront() { return FPieces.TakeFront(); }

    // Calls Visit on every record, in order, keeping them all.
    template <typename TVisit>
    void ForEach(TVisit&& Visit) const {
        FPieces.ForEachPiece([&](const std::string& Piece) { ForEachRecord(Piece, Visit); });
    }

    // Calls Visit on every record of Piece, one that TakeFront gave; the records' texts
    // are valid while Piece is.
    template <typename TVisit>
    static void ForEachRecord(std::string_view Piece, TVisit&& Visit) {
        while (!Piece.empty()) Visit(Read(Piece));
    }

  private:
    // Reads the record at the start of Piece, and moves Piece past it.
    static TFolderRecord Read(std::string_view& Piece);

    TTextPieces FPieces;
};
