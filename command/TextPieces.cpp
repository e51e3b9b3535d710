#include "TextPieces.h"

#include <algorithm>

void TTextPieces::Append(std::string_view Entry, char End) {
    const std::size_t Bytes = Entry.size() + 1;
    if (FPieces.empty() || FPieces.back().capacity() - FPieces.back().size() < Bytes) {
        // A new piece rather than a longer one: growing would copy what is already held.
        FPieces.emplace_back().reserve(std::max(KPieceBytes, Bytes));
    }
    FPieces.back().append(Entry).push_back(End);
    FSize += Bytes;
    ++FEntries;
}

void TTextPieces::DropLastByte() {
    if (FPieces.empty()) return;
    FPieces.back().pop_back();
    --FSize;
    if (FPieces.back().empty()) FPieces.pop_back();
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
