#include "TextItems.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace {

bool IsLineBreak(QChar Char) {
    return Char == u'\n' || Char == u'\r' || Char == QChar::LineSeparator ||
           Char == QChar::ParagraphSeparator;
}

// Moves a window edge off the second half of a surrogate pair, so that no character is
// cut in two.
qsizetype OffPairMiddle(QStringView Text, qsizetype Edge, int Direction) {
    while (Edge > 0 && Edge < Text.size() && Text[Edge].isLowSurrogate()) Edge += Direction;
    return Edge;
}

// The edges of the items in [From, To): From, every edge inside, and To.
std::vector<qsizetype> ItemEdges(QStringView Text, qsizetype From, qsizetype To,
                                 QAccessible::TextBoundaryType Type) {
    std::vector<qsizetype> Edges{From};
    const auto Add = [&](qsizetype Edge) {
        if (Edge > Edges.back() && Edge < To) Edges.push_back(Edge);
    };
    if (Type == QAccessible::LineBoundary || Type == QAccessible::ParagraphBoundary) {
        for (qsizetype At = From; At < To; ++At) {
            // "\r\n" is one break.
            if (Text[At] == u'\r' && At + 1 < To && Text[At + 1] == u'\n') continue;
            if (IsLineBreak(Text[At])) Add(At + 1);
        }
    } else {
        const QTextBoundaryFinder::BoundaryType Kind =
            Type == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
            : Type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                : QTextBoundaryFinder::Sentence;
        const QStringView Window = Text.sliced(From, To - From);
        QTextBoundaryFinder Finder(Kind, Window.data(), static_cast<int>(Window.size()));
        // Between words only the edges of words count: the run between two words is one
        // item.
        const bool WordEdgesOnly = Kind == QTextBoundaryFinder::Word;
        for (qsizetype Edge = Finder.toNextBoundary(); Edge > 0; Edge = Finder.toNextBoundary()) {
            const auto Reasons = Finder.boundaryReasons();
            if (!WordEdgesOnly ||
                (Reasons & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)))
                Add(From + Edge);
        }
    }
    if (To > Edges.back()) Edges.push_back(To);
    return Edges;
}

}  // namespace

TTextItem FindTextItem(QStringView Text, qsizetype Offset, QAccessible::TextBoundaryType Type,
                       TItemPlace Place) {
    const qsizetype Size = Text.size();
    if (Offset == -1 || Offset > Size) Offset = Size;
    if (Offset < 0) Offset = 0;

    if (Type == QAccessible::NoBoundary) {
        if (Place == TItemPlace::Before) return {0, 0};
        if (Place == TItemPlace::After) return {Size, Size};
        return {0, Size};
    }

    const bool Local = Type == QAccessible::CharBoundary || Type == QAccessible::WordBoundary ||
                       Type == QAccessible::SentenceBoundary;
    const qsizetype From =
        Local ? OffPairMiddle(Text, std::max<qsizetype>(0, Offset - KItemReach), -1) : 0;
    const qsizetype To =
        Local ? OffPairMiddle(Text, std::min(Size, Offset + KItemReach), +1) : Size;
    const std::vector<qsizetype> Edges = ItemEdges(Text, From, To, Type);
    // Items: [Edges[i], Edges[i + 1]). An empty text has none.
    const qsizetype Items = static_cast<qsizetype>(Edges.size()) - 1;
    if (Items == 0) return {Offset, Offset};
    const auto Item = [&](qsizetype Index) { return TTextItem{Edges[Index], Edges[Index + 1]}; };

    // The item holding the offset; at the end, the last one, or for characters none
    // (index Items, an empty item at the end).
    qsizetype Index;
    if (Offset >= To) {
        Index = Type == QAccessible::CharBoundary ? Items : Items - 1;
    } else {
        Index = std::upper_bound(Edges.begin(), Edges.end(), Offset) - Edges.begin() - 1;
    }
    const TTextItem Here = Index < Items ? Item(Index) : TTextItem{To, To};
    switch (Place) {
        case TItemPlace::At:
            return Here;
        case TItemPlace::Before:
            return Index > 0 ? Item(Index - 1) : TTextItem{Here.Start, Here.Start};
        case TItemPlace::After:
            return Index + 1 < Items ? Item(Index + 1) : TTextItem{Here.End, Here.End};
    }
    return Here;
}

QString TextItem(QStringView Text, int Offset, QAccessible::TextBoundaryType Type, TItemPlace Place,
                 int* Start, int* End) {
    const TTextItem Found = FindTextItem(Text, Offset, Type, Place);
    *Start = static_cast<int>(Found.Start);
    *End = static_cast<int>(Found.End);
    return Text.sliced(Found.Start, Found.End - Found.Start).toString();
}
