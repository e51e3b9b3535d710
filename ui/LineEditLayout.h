#pragma once

#include <QPoint>
#include <QRect>
#include <QTextLayout>

class QLineEdit;

// Where the characters of a QLineEdit show, which it does not tell: its text laid out in
// its font, placed by the caret, whose place the edit gives to input methods.
class TLineEditLayout {
  public:
    explicit TLineEditLayout(const QLineEdit* Edit);
    TLineEditLayout(const TLineEditLayout&) = delete;
    TLineEditLayout& operator=(const TLineEditLayout&) = delete;

    // The character under Point (not the caret place nearest to it), in the edit's
    // coordinates.
    int CharacterAt(const QPoint& Point) const;
    // The box of the character at At, in the edit's coordinates; empty where none shows.
    QRect CharacterBox(qsizetype At) const;

  private:
    QTextLayout FLayout;
    QTextLine FLine;
    QRect FCaret;
    qreal FShift = 0;  // from the layout's x to the edit's
};
