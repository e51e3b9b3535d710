#pragma once

#include <QFont>
#include <QtGlobal>
#include <memory>
#include <optional>

class QPainter;
class QPaintDevice;
class QPointF;
class QTextCharFormat;
class TLineControl;
struct TLineChange;

// The part of a line of any length that shows in a width of pixels, without a widget:
// the view is "first visible character + how many pixels of it are scrolled out on the
// left". It lays out only a slice of the text around the view, keeps the caret in view
// as the caret, the text, the width or the font change, and turns x into positions and
// back. x is measured in pixels from the left end of the line, where the widget puts
// it. As QLineEdit's line control keeps the layout and cursor-to-x, this leaves its
// widget the events, the frame and where the line goes in it, and the caret's look.
//
// The view moves only in the calls that are not const (follow, setWidth, setFont), which
// also lay out the slice it shows; the const calls read that slice and the view and
// change nothing. A question about x past the laid-out slice lays out a slice of its own
// for that answer and keeps nothing of it.
class TLineView {
  public:
    // What the character at a position covers, in x.
    struct TSpan {
        qreal Left = 0;
        qreal Right = 0;
    };

    // Starts at the start of the control's text, with Qt's default font and a width of
    // one pixel; the control must outlive the view.
    explicit TLineView(const TLineControl& control);
    ~TLineView();
    TLineView(const TLineView&) = delete;
    TLineView& operator=(const TLineView&) = delete;

    // The font the text shows in, measured for device (the widget, for its resolution;
    // null for the screen's).
    void setFont(const QFont& font, const QPaintDevice* device);
    // The line's width in pixels; less than one pixel counts as one.
    void setWidth(qreal width);
    qreal width() const { return FWidth; }
    // Follows one change of the control, before anything asks the view about it: new
    // text (setText) shows from its start, a change before the view keeps the same
    // characters in view, and the caret is kept in view.
    void follow(const TLineChange& change);

    qsizetype firstVisible() const { return FFirstVisible; }
    qreal scrollOffset() const { return FScrollOffset; }

    // x of the caret; the width when it lies past the laid-out slice, which does not
    // happen while the view follows the control.
    qreal caretX() const;
    // x of the caret at pos, for positions in the laid-out slice (the view and a couple
    // of characters before it); none elsewhere.
    std::optional<qreal> xAt(qsizetype pos) const;
    // The character at pos, for characters in the laid-out slice; none elsewhere.
    std::optional<TSpan> characterSpan(qsizetype pos) const;
    // The place for the caret nearest to x (which may lie outside the line), never
    // inside a character cluster; with onCharacter, the start of the character under x.
    qsizetype positionAt(qreal x, bool onCharacter) const;

    // Draws the laid-out slice with the line's left end at origin, the characters from
    // selectionStart to selectionEnd in the selected format.
    void draw(QPainter& painter, const QPointF& origin, qsizetype selectionStart,
              qsizetype selectionEnd, const QTextCharFormat& selected) const;

  private:
    struct TRun;

    qreal guessChars(qreal width) const;
    std::unique_ptr<TRun> layOut(qsizetype from, qsizetype to) const;
    std::unique_ptr<TRun> runFromFirst(qreal need) const;
    const TRun& runReaching(qreal need, std::unique_ptr<TRun>& spare) const;
    std::unique_ptr<TRun> runBefore(qsizetype to, qreal need) const;
    bool reaches(const TRun& run, qreal need) const;
    qreal viewX(const TRun& run, qsizetype pos) const;
    qsizetype boundaryAt(const TRun& run, qreal x, bool onCharacter) const;
    qsizetype characterAt(const TRun& run, qreal x) const;
    void keepCaretInView();
    void layOutView();
    void putAtRightEdge(qsizetype pos);

    const TLineControl& FControl;
    QFont FFont;
    const QPaintDevice* FDevice = nullptr;
    qreal FWidth = 1;

    // FFirstVisible's left edge lies FScrollOffset pixels left of the line.
    qsizetype FFirstVisible = 0;
    qreal FScrollOffset = 0;
    // The slice laid out for the view as it is: from a couple of characters before
    // FFirstVisible to past the right end of the line, or to the end of the text.
    std::unique_ptr<TRun> FRun;
};
