#include "LineView.h"

#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QStringView>
#include <QTextCharFormat>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "LineControl.h"

namespace {

// Sub-pixel differences between slices laid out from different starting characters
// must not make the view creep.
constexpr qreal kSlack = 0.5;

// The characters a slice shows: line and paragraph breaks and tabs would break or
// stretch a one-line layout (and tab stops depend on where a slice starts), so they
// show as spaces, one for one, keeping indices.
QString displayText(QStringView slice) {
    QString shown = slice.toString();
    for (QChar& c : shown) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == QChar::LineSeparator ||
            u == QChar::ParagraphSeparator || u == QChar::ObjectReplacementCharacter)
            c = QChar(u' ');
    }
    return shown;
}

}  // namespace

// A slice of the text laid out as one line. From/To are indices into the whole text;
// Anchor is the first visible character the slice was made for (-1: none).
struct TLineView::TRun {
    TRun(qsizetype from, qsizetype to, const QString& shown, const QFont& font,
         const QPaintDevice* device)
        : From(from), To(to), Layout(shown, font, device) {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        Layout.setTextOption(option);
        Layout.setCacheEnabled(true);
        Layout.beginLayout();
        Line = Layout.createLine();
        Layout.endLayout();
        Line.setPosition(QPointF(0, 0));
        Width = x(To);
    }

    qreal x(qsizetype pos) const { return Line.cursorToX(static_cast<int>(pos - From)); }
    qsizetype at(qreal x, bool onCharacter) const {
        return From + Line.xToCursor(x, onCharacter ? QTextLine::CursorOnCharacter
                                                    : QTextLine::CursorBetweenCharacters);
    }

    qsizetype From;
    qsizetype To;
    qsizetype Anchor = -1;
    QTextLayout Layout;
    QTextLine Line;
    qreal Width = 0;
};

TLineView::TLineView(const TLineControl& control) : FControl(control) {
    keepCaretInView();
}

TLineView::~TLineView() = default;

// ---- what moves the view ----------------------------------------------------------------

void TLineView::setFont(const QFont& font, const QPaintDevice* device) {
    FFont = font;
    FDevice = device;
    FRun.reset();
    keepCaretInView();
}

void TLineView::setWidth(qreal width) {
    FWidth = std::max<qreal>(1, width);
    keepCaretInView();
}

void TLineView::follow(const TLineChange& change) {
    if (change.Reset) {
        FFirstVisible = 0;
        FScrollOffset = 0;
    } else if (change.TextChanged && change.From < FFirstVisible) {
        // A change before the view keeps the view on the same characters.
        const qsizetype removedEnd = change.From + change.Removed.size();
        if (removedEnd <= FFirstVisible) {
            FFirstVisible += change.Inserted.size() - change.Removed.size();
        } else {
            FFirstVisible = change.From;
            FScrollOffset = 0;
        }
    }
    if (change.TextChanged) FRun.reset();
    // Also after setText of the same text, which moves nothing but starts the view anew.
    keepCaretInView();
}

// Brings the view in line with the caret and the text, as QLineEdit does: a caret
// left of the view becomes its first character, a caret right of it ends up one pixel
// inside the right end, and no empty room is left at the right while text is hidden
// on the left. Ends with the view's slice laid out.
void TLineView::keepCaretInView() {
    const qsizetype n = FControl.size();
    const qsizetype caret = FControl.cursor();
    FFirstVisible = FControl.clusterStart(std::clamp<qsizetype>(FFirstVisible, 0, n));
    if (caret < FFirstVisible || (caret == FFirstVisible && FScrollOffset > 0)) {
        FFirstVisible = caret;
        FScrollOffset = 0;
    }
    const qreal edge = FWidth - 1;
    layOutView();
    if (caret > FRun->To || viewX(*FRun, caret) > edge + kSlack)
        putAtRightEdge(caret);
    else if (FRun->To == n && (FFirstVisible > 0 || FScrollOffset > 0) &&
             viewX(*FRun, n) < edge - kSlack)
        putAtRightEdge(n);
    layOutView();
}

// Lays out the slice the view shows, unless the one there already covers it.
void TLineView::layOutView() {
    const qreal need = FScrollOffset + FWidth;
    if (!FRun || !reaches(*FRun, need)) FRun = runFromFirst(need);
}

// Scrolls so that position pos sits one pixel inside the right end of the line, or to
// the start when everything up to pos fits.
void TLineView::putAtRightEdge(qsizetype pos) {
    const qreal edge = std::max<qreal>(0, FWidth - 1);
    const auto run = runBefore(pos, edge);
    const qreal end = run->x(pos);
    if (run->From == 0 && end <= edge) {
        FFirstVisible = 0;
        FScrollOffset = 0;
        return;
    }
    const qreal left = end - edge;
    qsizetype first = std::clamp(boundaryAt(*run, left, true), run->From, pos);
    while (first > run->From && run->x(first) > left) first = FControl.previousCluster(first);
    FFirstVisible = first;
    FScrollOffset = std::max<qreal>(0, left - run->x(first));
}

// ---- laying out slices ----------------------------------------------------------------

// How many characters surely fill width: most fonts have nothing narrower than half
// their average character, and a slice that falls short is simply laid out again.
qreal TLineView::guessChars(qreal width) const {
    const qreal narrow = std::max<qreal>(1, QFontMetricsF(FFont).averageCharWidth() / 2);
    return width / narrow + 8;
}

std::unique_ptr<TLineView::TRun> TLineView::layOut(qsizetype from, qsizetype to) const {
    return std::make_unique<TRun>(from, to,
                                  displayText(QStringView(FControl.text()).sliced(from, to - from)),
                                  FFont, FDevice);
}

// Whether run is the view's slice and reaches need pixels past the first visible
// character's left edge (or the end of the text).
bool TLineView::reaches(const TRun& run, qreal need) const {
    return run.Anchor == FFirstVisible &&
           (run.To == FControl.size() || run.Width - run.x(FFirstVisible) >= need);
}

// A slice from a couple of clusters before the first visible character (they show in
// the margin left of the line) to at least need pixels past that character's left
// edge, or to the end of the text.
std::unique_ptr<TLineView::TRun> TLineView::runFromFirst(qreal need) const {
    const qsizetype n = FControl.size();
    const qsizetype lead = FControl.previousCluster(FControl.previousCluster(FFirstVisible));
    auto count = static_cast<qsizetype>(guessChars(need));
    for (;;) {
        qsizetype to = n;
        if (FFirstVisible + count < n) {
            to = FControl.clusterStart(FFirstVisible + count);
            if (to <= FFirstVisible) to = FControl.nextCluster(FFirstVisible);
        }
        auto run = layOut(lead, to);
        run->Anchor = FFirstVisible;
        if (to == n || run->Width - run->x(FFirstVisible) >= need) return run;
        count *= 2;
    }
}

// The view's slice when it reaches need pixels, else one laid out into spare.
const TLineView::TRun& TLineView::runReaching(qreal need, std::unique_ptr<TRun>& spare) const {
    if (reaches(*FRun, need)) return *FRun;
    spare = runFromFirst(need);
    return *spare;
}

// A slice ending at to and reaching at least need pixels back from it, or to the start.
std::unique_ptr<TLineView::TRun> TLineView::runBefore(qsizetype to, qreal need) const {
    auto count = static_cast<qsizetype>(guessChars(need));
    for (;;) {
        const qsizetype from = to - count > 0 ? FControl.clusterStart(to - count) : 0;
        auto run = layOut(from, to);
        if (from == 0 || run->Width >= need) return run;
        count *= 2;
    }
}

// x of pos relative to the left end of the line, for a slice made for the view.
qreal TLineView::viewX(const TRun& run, qsizetype pos) const {
    return run.x(pos) - run.x(FFirstVisible) - FScrollOffset;
}

// ---- reading the view -----------------------------------------------------------------

qreal TLineView::caretX() const {
    const qsizetype caret = FControl.cursor();
    if (const auto x = xAt(caret)) return *x;
    return caret < FRun->From ? 0 : FWidth;
}

std::optional<qreal> TLineView::xAt(qsizetype pos) const {
    if (pos < FRun->From || pos > FRun->To) return std::nullopt;
    return viewX(*FRun, pos);
}

std::optional<TLineView::TSpan> TLineView::characterSpan(qsizetype pos) const {
    if (pos < FRun->From || pos >= FRun->To) return std::nullopt;
    const qsizetype next = std::min(FControl.nextCluster(pos), FRun->To);
    return TSpan{viewX(*FRun, pos), viewX(*FRun, next)};
}

qsizetype TLineView::positionAt(qreal x, bool onCharacter) const {
    const qreal fromFirst = x + FScrollOffset;
    if (fromFirst >= 0) {
        std::unique_ptr<TRun> spare;
        const TRun& run = runReaching(fromFirst + 1, spare);
        return std::min(boundaryAt(run, run.x(FFirstVisible) + fromFirst, onCharacter), run.To);
    }
    const auto run = runBefore(FFirstVisible, -fromFirst);
    const qreal local = run->Width + fromFirst;
    return local <= 0 ? run->From : boundaryAt(*run, local, onCharacter);
}

// The place nearest to x in run (x from the run's left end) where the caret can stand;
// with onCharacter, the start of the character under x.
qsizetype TLineView::boundaryAt(const TRun& run, qreal x, bool onCharacter) const {
    const qsizetype start = characterAt(run, x);
    if (onCharacter || start >= run.To) return start;
    const qsizetype next = FControl.nextCluster(start);
    return std::abs(run.x(next) - x) < std::abs(x - run.x(start)) ? next : start;
}

// The start of the character under x; run.From left of the run, run.To right of it.
// Qt's own answer (right-to-left characters included) when the character's edges agree
// with it: Qt 6.4 answers the end of a whole run of one script, or a place between a
// letter and its mark, near a combining mark that the font has no glyph for together
// with its letter (e with U+0301 in Tahoma). Else the character is found by its edges,
// left to right.
qsizetype TLineView::characterAt(const TRun& run, qreal x) const {
    const qsizetype under = FControl.clusterStart(run.at(x, true));
    if (under >= run.To) {
        if (x >= run.Width) return run.To;
    } else if (under >= run.From) {
        const qreal a = run.x(under);
        const qreal b = run.x(FControl.nextCluster(under));
        if ((under == run.From && x < a) || (std::min(a, b) <= x && x <= std::max(a, b)))
            return under;
    }
    qsizetype low = run.From;  // x(low) <= x < x(high)
    qsizetype high = run.To;
    if (x < run.x(low)) return low;
    if (x >= run.Width) return high;
    while (high - low > 1) {
        const qsizetype middle = low + (high - low) / 2;
        (run.x(middle) <= x ? low : high) = middle;
    }
    return FControl.clusterStart(low);
}

void TLineView::draw(QPainter& painter, const QPointF& origin, qsizetype selectionStart,
                     qsizetype selectionEnd, const QTextCharFormat& selected) const {
    const TRun& run = *FRun;
    QList<QTextLayout::FormatRange> selections;
    const qsizetype from = std::max(selectionStart, run.From);
    const qsizetype to = std::min(selectionEnd, run.To);
    if (from < to) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(from - run.From);
        range.length = static_cast<int>(to - from);
        range.format = selected;
        selections.append(range);
    }
    run.Layout.draw(&painter,
                    QPointF(origin.x() - FScrollOffset - run.x(FFirstVisible), origin.y()),
                    selections);
}
