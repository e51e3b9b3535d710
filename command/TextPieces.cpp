#include "TextPieces.h"

#include <algorithm>

std::string& TTextPieces::Room(std::size_t Bytes) {
    if (FPieces.empty() || FPieces.back().capacity() - FPieces.back().size() < Bytes) {
        // A new piece rather than a longer one: growing would copy what is already held.
        FPieces.emplace_back().reserve(std::max(KPieceBytes, Bytes));
    }
    FSize += Bytes;
    ++FEntries;
    return FPieces.back();
}

void TTextPieces::Append(std::string_view Entry, char End) {
    Room(Entry.size() + 1).append(Entry).push_back(End);
}

std::string TTextPieces::TakeFront() {
    std::string Piece = std::move(FPieces.front());
    FPieces.pop_front();
    FSize -= Piece.size();
    return Piece;
}

std::string TTextPieces::TakeWhole() {
    std::string Whole;
    Whole.reserve(FSize);
    while (!Empty()) Whole += TakeFront();
    return Whole;
}
