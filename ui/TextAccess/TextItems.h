#pragma once

#include <QAccessible>
#include <QStringView>

// What screen readers ask of a text: the character, word, sentence, line or paragraph at,
// before or after an offset, found in the piece of text given (the accessible interface
// gives the piece around the offset, TextAccessible.h). Never through Qt's own look-up,
// which (Qt 6.4) never returns for an offset where no word starts and none starts before
// it (offset 0 of " abc" or "/tmp/x").
//
// The text is cut into items that cover it without gaps or overlaps: characters (what
// the user sees as one, surrogate pairs and combining marks included); words by the path
// word rule (PathWords.h), each run of separators between them an item too ("C:\src" is
// "C:", "\" and "src"); sentences; lines and paragraphs, each ending after its line break;
// with no boundary, the whole piece. The item at an offset holds it; at the end of the
// text, where a caret after the last word stands, it is the last item, except for
// characters: there is no character at the end. The items before and after are its
// neighbours; where there is none, the answer is an empty range where the item at the
// offset begins or ends. Offsets outside the text are moved into it.

enum class TItemPlace { At, Before, After };

struct TTextItem {
    qsizetype Start = 0;
    qsizetype End = 0;
    bool operator==(const TTextItem&) const = default;
};

TTextItem FindTextItem(QStringView Text, qsizetype Offset, QAccessible::TextBoundaryType Type,
                       TItemPlace Place);
