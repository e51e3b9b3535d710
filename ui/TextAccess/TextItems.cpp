#include "TextItems.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

#include "PathWords.h"

namespace {

bool IsLineBreak(QChar Char) {
    return Char == u'\n' || Char == u'\r' || Char == QChar::LineSeparator ||
           Char == QChar::ParagraphSeparator;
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
    } else if (Type == QAccessible::WordBoundary) {
        for (qsizetype At = From + 1; At < To; ++At)
            if (IsPathSeparator(Text[At]) != IsPathSeparator(Text[At - 1])) Add(At);
    } else if (Type == QAccessible::NoBoundary) {
        // One item: the whole piece.
    } else {
        const QTextBoundaryFinder::BoundaryType Kind = Type == QAccessible::CharBoundary
                                                           ? QTextBoundaryFinder::Grapheme
                                                           : QTextBoundaryFinder::Sentence;
        const QStringView Window = Text.sliced(From, To - From);
        QTextBoundaryFinder Finder(Kind, Window.data(), static_cast<int>(Window.size()));
        for (qsizetype Edge = Finder.toNextBoundary(); Edge > 0; Edge = Finder.toNextBoundary())
            Add(From + Edge);
    }
    if (To > Edges.back()) Edges.push_back(To);
    return Edges;
}

}  // namespace

TTextItem FindTextItem(QStringView Text, qsizetype Offset, QAccessible::TextBoundaryType Type,
                       TItemPlace Place) {
    const qsizetype Size = Text.size();
    Offset = std::clamp<qsizetype>(Offset, 0, Size);
    const std::vector<qsizetype> Edges = ItemEdges(Text, 0, Size, Type);
    // Items: [Edges[i], Edges[i + 1]). An empty text has none.
    const qsizetype Items = static_cast<qsizetype>(Edges.size()) - 1;
    if (Items == 0) return {Offset, Offset};
    const auto Item = [&](qsizetype Index) { return TTextItem{Edges[Index], Edges[Index + 1]}; };

    // The item holding the offset; at the end, the last one, or for characters none
    // (index Items, an empty item at the end).
    qsizetype Index;
    if (Offset >= Size) {
        Index = Type == QAccessible::CharBoundary ? Items : Items - 1;
    } else {
        Index = std::upper_bound(Edges.begin(), Edges.end(), Offset) - Edges.begin() - 1;
    }
    const TTextItem Here = Index < Items ? Item(Index) : TTextItem{Size, Size};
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
