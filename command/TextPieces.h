#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

// A long text held in pieces of about a megabyte, each made of whole entries (an entry
// and the byte that ends it). It grows without ever copying what it holds, and it is
// handed on a piece at a time, so that each piece can go as soon as its next form
// exists: with a million folders a text is tens of megabytes, and it then never exists
// twice over.
class TTextPieces {
  public:
    // A piece is started with room for this many bytes, or for its one longer entry.
    static constexpr std::size_t KPieceBytes = 1 << 20;

    // Appends Entry followed by End; an entry is never split between two pieces.
    void Append(std::string_view Entry, char End);
    // Counts an entry of Bytes bytes (not none) and gives the piece it is to be appended
    // to, with room for it: for entries that say where they end themselves, written in
    // place.
    std::string& Room(std::size_t Bytes);

    bool Empty() const { return FPieces.empty(); }
    std::size_t Size() const { return FSize; }
    // Entries appended so far.
    std::size_t Entries() const { return FEntries; }

    // Takes the first piece out of a text that is not empty; a piece is never empty.
    std::string TakeFront();
    // Takes the whole text out as one string; each piece goes once it has been copied.
    std::string TakeWhole();

    // Calls Visit on every piece, in order, keeping them.
    template <typename TVisit>
    void ForEachPiece(TVisit&& Visit) const {
        for (const std::string& Piece : FPieces) Visit(Piece);
    }

  private:
    std::deque<std::string> FPieces;
    std::size_t FSize = 0;
    std::size_t FEntries = 0;
};
