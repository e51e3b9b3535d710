#include "LineEditLayout.h"

#include <QLineEdit>
#include <algorithm>

TLineEditLayout::TLineEditLayout(const QLineEdit* Edit)
    : FLayout(Edit->displayText(), Edit->font()),
      FCaret(Edit->inputMethodQuery(Qt::ImCursorRectangle).toRect()) {
    FLayout.beginLayout();
    FLine = FLayout.createLine();
    FLayout.endLayout();
    FShift = FCaret.left() + FCaret.width() / 2 - FLine.cursorToX(Edit->cursorPosition());
}

int TLineEditLayout::CharacterAt(const QPoint& Point) const {
    return FLine.xToCursor(Point.x() - FShift, QTextLine::CursorOnCharacter);
}

QRect TLineEditLayout::CharacterBox(qsizetype At) const {
    if (At < 0 || At >= FLayout.text().size()) return {};
    const int Position = static_cast<int>(At);
    const int Left = qRound(FLine.cursorToX(Position) + FShift);
    const int Right = qRound(FLine.cursorToX(FLayout.nextCursorPosition(Position)) + FShift);
    return QRect(Left, FCaret.top(), std::max(1, Right - Left), FCaret.height());
}
