#include "TripleClick.h"

#include <QApplication>

void TTripleClick::DoubleClicked(const QPoint& At) {
    FSinceDoubleClick.start();
    FDoubleClickPoint = At;
}

bool TTripleClick::ThirdPress(const QPoint& At) {
    if (!FSinceDoubleClick.isValid() ||
        FSinceDoubleClick.elapsed() > QApplication::doubleClickInterval() ||
        (At - FDoubleClickPoint).manhattanLength() >= QApplication::startDragDistance())
        return false;
    FSinceDoubleClick.invalidate();
    return true;
}
