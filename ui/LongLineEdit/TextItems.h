#pragma once

#include <QAccessible>
#include <QString>
#include <QStringView>

// What screen readers ask of an edit's text: the character, word, sentence, line or
// paragraph at, before or after an offset. Both kinds of single-line edit answer through
// these, never through Qt's own look-up, which (Qt 6.4) never returns for an offset where
// no word starts and none starts before it (offset 0 of " abc" or "/tmp/x") nor at the
// end of a text that ends in a word.
//
// The text is cut into items that cover it without gaps or overlaps: characters (what
// the user sees as one, surrogate pairs and combining marks included); words and each
// run of other characters between them (" abc" is " " and "abc", "C:\src" is "C", ":\"
// and "src"); sentences; lines and paragraphs, each ending after its line break; with no
// boundary, the whole text. The item at an offset holds it; at the end of the text, where
// a caret after the last word stands, it is the last item, except for characters: there
// is no character at the end. The items before and after are its neighbours; where
// there is none, the answer is an empty range where the item at the offset begins or
// ends. Offset -1 means the end of the text; offsets outside the text are moved into it.
// Characters, words and sentences are looked for within KItemReach characters on each
// side of the offset, so that a line of millions of characters answers as fast as a
// short one; a longer item is cut there.

enum class TItemPlace { At, Before, After };

struct TTextItem {
    qsizetype Start = 0;
    qsizetype End = 0;
    bool operator==(const TTextItem&) const = default;
};

constexpr qsizetype KItemReach = 1024;

TTextItem FindTextItem(QStringView Text, qsizetype Offset, QAccessible::TextBoundaryType Type,
                       TItemPlace Place);

// The item's text, its range written to Start and End, as QAccessibleTextInterface's
// look-ups give them.
QString TextItem(QStringView Text, int Offset, QAccessible::TextBoundaryType Type, TItemPlace Place,
                 int* Start, int* End);
