#pragma once

#include <QElapsedTimer>
#include <QPoint>

// The platform's triple click on a text control: a press soon after a double click (within
// the double-click interval), where it was (within the drag distance), selects everything.
class TTripleClick {
  public:
    // A double click at At: a third press may follow.
    void DoubleClicked(const QPoint& At);
    // True when a press of the left button at At is that third press; it then ends the
    // wait, so a fourth is a press of its own.
    bool ThirdPress(const QPoint& At);

  private:
    QElapsedTimer FSinceDoubleClick;
    QPoint FDoubleClickPoint;
};
