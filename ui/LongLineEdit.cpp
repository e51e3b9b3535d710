/*
 * Edits and shows one line of text of any length by laying out just the slice around the view, so
 * a repaint or caret step costs about the widget's width, not the length of the text. FText,
 * FCursor and FAnchor are the state proper; they change in setText, moveCaret and applyReplace,
 * which mark the view dirty before they emit signals. updateView later settles FFirstVisible and
 * FScrollOffset, and has to run before viewRun is used to paint or to turn pixels into positions.
 * viewRun keeps one laid-out slice, recognised by FRevision and FFirstVisible, so whatever changes
 * the text or the font has to raise FRevision. User edits go through replace, which records them
 * for undo and hands them to applyReplace; undo and redo call applyReplace directly.
 */
#include "LongLineEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// QLineEdit's fixed spacing between the style's contents rectangle and the text.
constexpr int kHorizontalMargin = 2;
// Counts in the size hints only; lineRect centres the text in whatever height the style leaves.
constexpr int kVerticalMargin = 1;

// No character cluster is taken to be longer than this, so cluster boundaries are
// looked for within this many code units on either side instead of in the whole line.
constexpr qsizetype kClusterReach = 64;

// Characters on each side of the caret that input methods get as surrounding text.
constexpr qsizetype kSurroundingReach = 512;

// Undo steps kept; past this, replace drops the oldest. A merged run of typing counts as one step.
constexpr std::size_t kHistoryLimit = 1000;

// Milliseconds between scroll steps while a drag selection stays past an edge.
constexpr int kScrollInterval = 40;

// Sub-pixel differences between slices laid out from different starting characters
// must not make the view creep.
constexpr qreal kSlack = 0.5;

// Besides blanks, the semicolon and both slashes part words, so word moves and double clicks stop
// at each name in a list of paths.
bool isWordSeparator(QChar c) {
    return c.isSpace() || c == u';' || c == u'\\' || c == u'/';
}

// End of the cluster that starts at pos. The result is greater than pos unless pos is already at
// the end, which loops over clusters rely on to finish; when no boundary turns up within the
// reach, the end of the window serves as one.
qsizetype nextGrapheme(QStringView text, qsizetype pos) {
    if (pos >= text.size()) return text.size();
    const qsizetype end = std::min(text.size(), pos + kClusterReach);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.sliced(pos, end - pos));
    const qsizetype next = finder.toNextBoundary();
    return next > 0 ? pos + next : end;
}

// Start of the cluster that ends at pos, found in the text before pos alone. The result is less
// than pos unless pos is 0.
qsizetype previousGrapheme(QStringView text, qsizetype pos) {
    if (pos <= 0) return 0;
    const qsizetype begin = std::max<qsizetype>(0, pos - kClusterReach);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.sliced(begin, pos - begin));
    finder.toEnd();
    const qsizetype previous = finder.toPreviousBoundary();
    return previous >= 0 ? begin + previous : begin;
}

// pos when it lies between two clusters, else the start of the cluster it cuts (never
// between the halves of a surrogate pair).
qsizetype graphemeStart(QStringView text, qsizetype pos) {
    // Positions outside the text come back as its nearer end, so callers may pass pos plus or
    // minus some distance unchecked.
    if (pos <= 0) return 0;
    if (pos >= text.size()) return text.size();
    const qsizetype begin = std::max<qsizetype>(0, pos - kClusterReach);
    const qsizetype end = std::min(text.size(), pos + kClusterReach);
    // The window spans both sides of pos because whether pos is a boundary depends on the
    // characters on either side. For a letter followed by a combining accent at indices 0 and 1,
    // pos 1 is no boundary and the result is 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.sliced(begin, end - begin));
    finder.setPosition(pos - begin);
    if (finder.isAtBoundary()) return pos;
    const qsizetype previous = finder.toPreviousBoundary();
    return previous >= 0 ? begin + previous : begin;
}

// The characters a slice shows: line and paragraph breaks and tabs would break or
// stretch a one-line layout (and tab stops depend on where a slice starts), so they
// show as spaces, one for one, keeping indices.
QString displayText(QStringView slice) {
    QString shown = slice.toString();
    for (QChar& c : shown) {
        const char16_t u = c.unicode();
        // The object replacement character is in the list because a text layout takes it for an
        // embedded object instead of a glyph.
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == QChar::LineSeparator ||
            u == QChar::ParagraphSeparator || u == QChar::ObjectReplacementCharacter)
            c = QChar(u' ');
    }
    return shown;
}

// Whether a key press types text rather than commanding.
bool isTypedText(const QKeyEvent* e) {
    const QString text = e->text();
    // Arrow, function and modifier keys carry no text.
    if (text.isEmpty()) return false;
    const QChar first = text.front();
    // Joiners and direction marks, which some layouts type with Ctrl+Shift.
    if (first.category() == QChar::Other_Format) return true;
    // Shift and the keypad flag say nothing about typing versus commanding, so they are masked out
    // before the comparison.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    // AltGr arrives as Ctrl+Alt and types; Ctrl, Alt or Meta alone command.
    if (mods != Qt::NoModifier && mods != (Qt::ControlModifier | Qt::AltModifier)) return false;
    // Half of a surrogate pair is not printable by itself, so a character beyond the basic plane
    // is recognised by its two halves together.
    return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
           (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

bool isRedoAlias(const QKeyEvent* e) {
    // Ctrl+Y and Ctrl+Shift+Z redo whichever key scheme the platform follows.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    // The modifiers have to match exactly: Ctrl+Alt+Y may be AltGr typing a character and must not
    // redo.
    return (e->key() == Qt::Key_Y && mods == Qt::ControlModifier) ||
           (e->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier));
}

}  // namespace

// A slice of the text laid out as one line. From/To are indices into the whole text;
// Anchor is the first visible character the slice was made for.
struct TLongLineEdit::TRun {
    // Lays the slice out at once; shown must hold one code unit for each unit of the range
    // from..to, or x() and at() would map to the wrong characters.
    TRun(qsizetype from, qsizetype to, const QString& shown, const QFont& font,
         const QPaintDevice* device, quint64 revision)
        : From(from), To(to), Revision(revision), Layout(shown, font, device) {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        // A fixed base direction keeps the line starting at x = 0 whatever script the slice
        // happens to begin with.
        option.setTextDirection(Qt::LeftToRight);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        Layout.setTextOption(option);
        Layout.setCacheEnabled(true);
        Layout.beginLayout();
        Line = Layout.createLine();
        Layout.endLayout();
        Line.setPosition(QPointF(0, 0));
        // Measured last, because the line has its final shape and place only after endLayout and
        // setPosition.
        Width = x(To);
    }

    // Pixels from the slice's left end to pos, an index into the whole text. pos has to lie within
    // From..To, so callers compare with To first where the caret may be beyond it.
    qreal x(qsizetype pos) const { return Line.cursorToX(static_cast<int>(pos - From)); }
    // The reverse of x(): the gap between characters nearest to x, or with onCharacter the
    // character that x falls on. A double click needs the latter, a caret the former.
    qsizetype at(qreal x, bool onCharacter) const {
        return From + Line.xToCursor(x, onCharacter ? QTextLine::CursorOnCharacter
                                                    : QTextLine::CursorBetweenCharacters);
    }

    qsizetype From;
    qsizetype To;
    // Set by viewRun alone; -1 equals no FFirstVisible, so a run from runBefore could never pass
    // for the view's slice.
    qsizetype Anchor = -1;
    // FRevision at the time of layout; a difference means that the text or the font has changed
    // since.
    quint64 Revision;
    QTextLayout Layout;
    // A handle into Layout, usable no longer than Layout lives.
    QTextLine Line;
    // x of To, that is, how many pixels the slice covers.
    qreal Width = 0;
};

TLongLineEdit::TLongLineEdit(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // With key compression a press may bring several characters at once, so keyPressEvent treats
    // the event's text as a string.
    setAttribute(Qt::WA_KeyCompression);
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::IBeamCursor);
    // Grows sideways only; the LineEdit control type lets a style space it like a QLineEdit.
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
}

TLongLineEdit::TLongLineEdit(const QString& text, QWidget* parent) : TLongLineEdit(parent) {
    setText(text);
}

// Defined here, below TRun, because destroying the slice held by FRun needs the complete type.
TLongLineEdit::~TLongLineEdit() = default;

// ---- geometry and view ------------------------------------------------------------

void TLongLineEdit::initStyleOption(QStyleOptionFrame* option) const {
    // The size hints, lineRect and paintEvent all fill their option here, so the frame that is
    // measured is the frame that is painted.
    option->initFrom(this);
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    if (FReadOnly) option->state |= QStyle::State_ReadOnly;
    option->features = QStyleOptionFrame::None;
}

QSize TLongLineEdit::sizeHint() const {
    // Polishing may change the font, for example through a style sheet, so it has to come before
    // the font is measured.
    ensurePolished();
    const QFontMetrics fm(font());
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    // A small font still gets the height of a small icon: with a font 12 high and icons of 16,
    // max(12, max(14, 14)) + 2 gives 16.
    const int h = std::max(fm.height(), std::max(14, iconSize - 2)) + 2 * kVerticalMargin;
    const int w = fm.horizontalAdvance(u'x') * 17 + 2 * kHorizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, h), this);
}

QSize TLongLineEdit::minimumSizeHint() const {
    ensurePolished();
    const QFontMetrics fm(font());
    // At the least, one line of text and its widest character fit; the line's leading replaces the
    // vertical margins when it is the larger.
    const int h = fm.height() + std::max(2 * kVerticalMargin, fm.leading());
    const int w = fm.maxWidth() + 2 * kHorizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, h), this);
}

// Where the text line goes: the style's contents rectangle less the margins, one font
// height tall and centred vertically.
QRect TLongLineEdit::lineRect() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int h = fontMetrics().height();
    // The + 1 puts an odd spare pixel above the text: with 21 pixels for a font 16 high, (21 - 16
    // + 1) / 2 leaves 3 above and 2 below.
    return QRect(r.x() + kHorizontalMargin, r.y() + (r.height() - h + 1) / 2,
                 r.width() - 2 * kHorizontalMargin, h);
}

qreal TLongLineEdit::viewWidth() const {
    // A widget squeezed narrower than its margins would give zero or less; one pixel keeps the
    // layout requests positive.
    return std::max(1, lineRect().width());
}

// How many characters surely fill width: most fonts have nothing narrower than half
// their average character, and a slice that falls short is simply laid out again.
qreal TLongLineEdit::guessChars(qreal width) const {
    // With an average width of 8 pixels, 400 pixels give 400 / 4 + 8 = 108 characters. The 8 also
    // keeps the guess above zero for tiny widths; the loops in viewRun and runBefore double it and
    // would not get anywhere from zero.
    const qreal narrow = std::max<qreal>(1, QFontMetricsF(font()).averageCharWidth() / 2);
    return width / narrow + 8;
}

// Callers pass cluster boundaries, so that a slice neither starts nor ends within a character. The
// run carries the current FRevision, by which viewRun later tells whether it still holds.
std::unique_ptr<TLongLineEdit::TRun> TLongLineEdit::layOut(qsizetype from, qsizetype to) const {
    return std::make_unique<TRun>(from, to, displayText(QStringView(FText).sliced(from, to - from)),
                                  font(), this, FRevision);
}

// The slice the view shows: from a couple of clusters before the first visible
// character (they show in the margin left of the line) to at least need pixels past
// that character's left edge, or to the end of the text.
const TLongLineEdit::TRun& TLongLineEdit::viewRun(qreal need) const {
    const qsizetype n = FText.size();
    // The kept slice serves again if the text, font and first visible character are the same and
    // it reaches far enough, or cannot reach farther because the text ends. The returned reference
    // lasts until a later call lays out a new slice or changeEvent drops this one.
    if (FRun && FRun->Revision == FRevision && FRun->Anchor == FFirstVisible &&
        (FRun->To == n || FRun->Width - FRun->x(FFirstVisible) >= need))
        return *FRun;
    // Near the start of the text this simply becomes 0.
    const qsizetype lead = previousGrapheme(FText, previousGrapheme(FText, FFirstVisible));
    auto count = static_cast<qsizetype>(guessChars(need));
    for (;;) {
        qsizetype to = n;
        if (FFirstVisible + count < n) {
            // The cut moves back to a cluster start; if that leaves nothing after the first
            // visible character, its whole cluster is taken instead, so the slice shows at least
            // one.
            to = graphemeStart(FText, FFirstVisible + count);
            if (to <= FFirstVisible) to = nextGrapheme(FText, FFirstVisible);
        }
        auto run = layOut(lead, to);
        // Pixels are counted from the first visible character, not from the slice's left end,
        // since the leading clusters lie outside the line.
        if (to == n || run->Width - run->x(FFirstVisible) >= need) {
            run->Anchor = FFirstVisible;
            FRun = std::move(run);
            return *FRun;
        }
        // Doubling soon reaches the end of the text, so the loop finishes, and the short tries
        // together cost no more than about the last one. A guess of 108 that falls short becomes
        // 216.
        count *= 2;
    }
}

// A slice ending at to and reaching at least need pixels back from it, or to the start.
std::unique_ptr<TLongLineEdit::TRun> TLongLineEdit::runBefore(qsizetype to, qreal need) const {
    // Used where the right end is known and the left one is sought: scrolling to the caret and
    // hits left of the view. The run is not kept, so viewRun's slice survives.
    auto count = static_cast<qsizetype>(guessChars(need));
    for (;;) {
        const qsizetype from = to - count > 0 ? graphemeStart(FText, to - count) : 0;
        auto run = layOut(from, to);
        if (from == 0 || run->Width >= need) return run;
        count *= 2;
    }
}

// x of pos relative to the left end of the line, for a run made for the current view.
qreal TLongLineEdit::viewX(const TRun& run, qsizetype pos) const {
    // FFirstVisible has to be inside the run. With the first visible character at 14, pos at 50
    // and 3 pixels scrolled off, the result is 33; positions left of the view come out negative.
    return run.x(pos) - run.x(FFirstVisible) - FScrollOffset;
}

// Brings the view in line with the caret and the text, as QLineEdit does: a caret
// left of the view becomes its first character, a caret right of it ends up one pixel
// inside the right end, and no empty room is left at the right while text is hidden
// on the left.
void TLongLineEdit::updateView() const {
    // Changes just set the flag, so several in a row cost one layout, done when painting, a hit
    // test or cursorRect next asks.
    if (!FViewDirty) return;
    FViewDirty = false;
    const qsizetype n = FText.size();
    // An edit may have left the first visible position past the end or in the middle of a cluster.
    FFirstVisible = graphemeStart(FText, std::clamp<qsizetype>(FFirstVisible, 0, n));
    // A caret at the first visible character is still hidden when part of that character is
    // scrolled off, hence the second condition.
    if (FCursor < FFirstVisible || (FCursor == FFirstVisible && FScrollOffset > 0)) {
        FFirstVisible = FCursor;
        FScrollOffset = 0;
    }
    const qreal width = viewWidth();
    const qreal edge = width - 1;
    const TRun& run = viewRun(FScrollOffset + width);
    // The comparison with run.To comes first, because the run has no x for positions after it. The
    // slack lets a caret that was put exactly at the edge stay there when another slice measures
    // it a fraction of a pixel farther right.
    if (FCursor > run.To || viewX(run, FCursor) > edge + kSlack) {
        putAtRightEdge(FCursor);
        return;
    }
    // Room at the right can be judged only when the slice reaches the end of the text. It appears
    // after text is deleted at the end or the widget is widened; the view then slides back to fill
    // it.
    if (run.To == n && (FFirstVisible > 0 || FScrollOffset > 0) && viewX(run, n) < edge - kSlack)
        putAtRightEdge(n);
}

// Scrolls so that position pos sits one pixel inside the right end of the line, or to
// the start when everything up to pos fits.
void TLongLineEdit::putAtRightEdge(qsizetype pos) const {
    const qreal edge = std::max<qreal>(0, viewWidth() - 1);
    const auto run = runBefore(pos, edge);
    const qreal end = run->x(pos);
    // A short run is not enough: only one that starts at 0 shows that nothing is left to hide.
    if (run->From == 0 && end <= edge) {
        FFirstVisible = 0;
        FScrollOffset = 0;
        return;
    }
    // Where the view's left end falls within the run. With pos at 500 and the edge at 399, left is
    // 101; if the character under it starts at 96, that one becomes the first visible, with 5
    // pixels scrolled off.
    const qreal left = end - edge;
    qsizetype first = std::clamp(run->at(left, true), run->From, pos);
    while (first > run->From && run->x(first) > left) first = previousGrapheme(FText, first);
    FFirstVisible = first;
    // The offset is kept from going negative, since updateView and viewX take it as pixels hidden
    // on the left.
    FScrollOffset = std::max<qreal>(0, left - run->x(first));
}

// The position nearest to x pixels right of the left end of the line (x may lie
// outside the line); with onCharacter, the start of the character under x.
qsizetype TLongLineEdit::positionAtViewX(qreal x, bool onCharacter) const {
    updateView();
    // Distance from the left edge of the first visible character, part of which may be scrolled
    // off.
    const qreal fromFirst = x + FScrollOffset;
    if (fromFirst >= 0) {
        // Asks for one pixel more than the point, so the slice covers it even when it lies far
        // right of the line, as in a drag past the edge.
        const TRun& run = viewRun(fromFirst + 1);
        return std::min(run.at(run.x(FFirstVisible) + fromFirst, onCharacter), run.To);
    }
    // Left of the view the text is laid out backwards, just as far as the point is away. With a
    // slice 130 wide and the point 120 to the left, local is 10; a point before the slice gives
    // its start.
    const auto run = runBefore(FFirstVisible, -fromFirst);
    const qreal local = run->Width + fromFirst;
    return local <= 0 ? run->From : run->at(local, onCharacter);
}

qsizetype TLongLineEdit::positionAtPoint(const QPointF& p, bool onCharacter) {
    // Only x counts, so a drag that strays above or below the line still follows the mouse.
    return positionAtViewX(p.x() - lineRect().x(), onCharacter);
}

int TLongLineEdit::cursorPositionAt(const QPoint& pos) {
    return static_cast<int>(positionAtPoint(pos));
}

QRect TLongLineEdit::cursorRect() const {
    updateView();
    const QRect line = lineRect();
    const qreal width = viewWidth();
    const TRun& run = viewRun(FScrollOffset + width);
    // A caret that the slice does not reach has no x in it and is placed at the right end.
    const qreal x = FCursor <= run.To ? viewX(run, FCursor) : width;
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    return QRect(line.x() + qRound(x), line.y(), std::max(1, caretWidth), line.height());
}

// ---- painting -----------------------------------------------------------------------

void TLongLineEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    // The clip is the style's contents rectangle, a little wider than lineRect, so the clusters
    // before the first visible one can show in the left margin.
    painter.setClipRect(style()->subElementRect(QStyle::SE_LineEditContents, &panel, this));

    // Has to come before viewRun, as it may change FFirstVisible and FScrollOffset, which pick the
    // slice.
    updateView();
    const QRect line = lineRect();
    const TRun& run = viewRun(FScrollOffset + viewWidth());
    const QPalette& pal = palette();

    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        // The selection may reach far beyond the slice, so it is cut to it and then made relative
        // to From. With a slice of 100..220 and a selection of 50..150, the range starts at 0 and
        // is 50 long.
        const qsizetype from = std::max(std::min(FAnchor, FCursor), run.From);
        const qsizetype to = std::min(std::max(FAnchor, FCursor), run.To);
        if (from < to) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(from - run.From);
            range.length = static_cast<int>(to - from);
            range.format.setBackground(pal.brush(QPalette::Highlight));
            range.format.setForeground(pal.brush(QPalette::HighlightedText));
            selections.append(range);
        }
    }
    painter.setPen(pal.text().color());
    // The origin is shifted as in viewX, so the painted text, the caret and mouse hits agree.
    run.Layout.draw(&painter, QPointF(line.x() - FScrollOffset - run.x(FFirstVisible), line.y()),
                    selections);

    const bool caretShown =
        FCaretOn && hasFocus() && !FReadOnly &&
        (!hasSelectedText() ||
         style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &panel, this));
    if (caretShown) painter.fillRect(cursorRect(), pal.text());
}

void TLongLineEdit::restartBlink() {
    // Also called after each caret move and edit: the caret shows at once and a full half period
    // passes before it goes dark.
    if (!hasFocus()) return;
    FCaretOn = true;
    // The flash time covers on and off together, so 1000 means a change every 500 ms. Below 2 the
    // half would round to 0, and the caret stays lit instead.
    const int flash = QApplication::cursorFlashTime();
    if (flash >= 2)
        FBlinkTimer.start(flash / 2, this);
    else
        FBlinkTimer.stop();
}

void TLongLineEdit::stopBlink() {
    FBlinkTimer.stop();
    FCaretOn = false;
}

// ---- caret and selection -------------------------------------------------------------

void TLongLineEdit::moveCaret(qsizetype cursor, qsizetype anchor) {
    // Takes the new caret and the fixed end of the selection; equal values mean no selection. Both
    // are clamped, so callers need not check the range.
    const qsizetype n = FText.size();
    cursor = std::clamp<qsizetype>(cursor, 0, n);
    anchor = std::clamp<qsizetype>(anchor, 0, n);
    // Moving the caret ends the current run of typing, even if it lands where it was: what is
    // typed next is an undo step of its own.
    FMergeTyping = false;
    const qsizetype oldCursor = FCursor;
    const bool hadSelection = FAnchor != FCursor;
    const bool hasSelection = anchor != cursor;
    // Compared as ordered ranges and before the fields are overwritten: swapping the ends of 3..7
    // selects the same text and is no change, and neither is moving a bare caret.
    const bool selectionMoved = (hadSelection || hasSelection) &&
                                std::minmax(FAnchor, FCursor) != std::minmax(anchor, cursor);
    FCursor = cursor;
    FAnchor = anchor;
    restartBlink();
    if (oldCursor != cursor || selectionMoved) {
        FViewDirty = true;
        update();
        updateMicroFocus();
    }
    // Signals go out last, when fields and view flag agree, as a slot may read or change the edit.
    if (selectionMoved) emit selectionChanged();
    if (oldCursor != cursor)
        emit cursorPositionChanged(static_cast<int>(oldCursor), static_cast<int>(cursor));
}

void TLongLineEdit::setCursorPosition(int pos) {
    // A position past the end is ignored, a negative one means 0, and one within a cluster goes to
    // its start.
    if (pos > FText.size()) return;
    moveCursor(graphemeStart(FText, std::max(0, pos)), false);
}

void TLongLineEdit::cursorForward(bool mark, int steps) {
    qsizetype pos = FCursor;
    // Negative steps go backwards through the second loop; one of the two loops runs at most. At
    // the ends of the text further steps stay put.
    for (; steps > 0; --steps) pos = nextGrapheme(FText, pos);
    for (; steps < 0; ++steps) pos = previousGrapheme(FText, pos);
    moveCursor(pos, mark);
}

void TLongLineEdit::cursorBackward(bool mark, int steps) {
    cursorForward(mark, -steps);
}

qsizetype TLongLineEdit::nextWordStart(qsizetype pos) const {
    // Skips the rest of the word, then the separators after it: in "C:\Tools;D:" position 0 leads
    // to 3, the T.
    const qsizetype n = FText.size();
    while (pos < n && !isWordSeparator(FText.at(pos))) ++pos;
    while (pos < n && isWordSeparator(FText.at(pos))) ++pos;
    return pos;
}

qsizetype TLongLineEdit::previousWordStart(qsizetype pos) const {
    while (pos > 0 && isWordSeparator(FText.at(pos - 1))) --pos;
    while (pos > 0 && !isWordSeparator(FText.at(pos - 1))) --pos;
    // The mirror image, separators first: from the end of "C:\Tools;D:", 11, it leads to 9, the D.
    return pos;
}

void TLongLineEdit::cursorWordForward(bool mark) {
    moveCursor(nextWordStart(FCursor), mark);
}

void TLongLineEdit::cursorWordBackward(bool mark) {
    moveCursor(previousWordStart(FCursor), mark);
}

void TLongLineEdit::home(bool mark) {
    moveCursor(0, mark);
}

void TLongLineEdit::end(bool mark) {
    moveCursor(FText.size(), mark);
}

QString TLongLineEdit::selectedText() const {
    if (!hasSelectedText()) return {};
    const qsizetype from = std::min(FAnchor, FCursor);
    return FText.mid(from, std::max(FAnchor, FCursor) - from);
}

int TLongLineEdit::selectionStart() const {
    // Like selectionEnd, gives -1 when nothing is selected, since 0 is a real position.
    return hasSelectedText() ? static_cast<int>(std::min(FAnchor, FCursor)) : -1;
}

int TLongLineEdit::selectionEnd() const {
    return hasSelectedText() ? static_cast<int>(std::max(FAnchor, FCursor)) : -1;
}

int TLongLineEdit::selectionLength() const {
    return hasSelectedText()
               ? static_cast<int>(std::max(FAnchor, FCursor) - std::min(FAnchor, FCursor))
               : 0;
}

void TLongLineEdit::setSelection(int start, int length) {
    const qsizetype n = FText.size();
    if (start < 0 || start > n) return;
    // Widened before adding, so a huge length cannot overflow int. A negative length selects
    // backwards: start 5 and length -3 leave the anchor at 5 and the caret at 2.
    const qsizetype end = std::clamp<qsizetype>(qsizetype(start) + length, 0, n);
    moveCaret(graphemeStart(FText, end), graphemeStart(FText, start));
}

void TLongLineEdit::selectAll() {
    // The caret goes to the end, so a long text is then shown from its end.
    moveCaret(FText.size(), qsizetype(0));
}

void TLongLineEdit::deselect() {
    moveCaret(FCursor, FCursor);
}

// A word is a run of characters other than separators; a separator is selected alone.
void TLongLineEdit::selectWordAt(qsizetype pos) {
    const qsizetype n = FText.size();
    if (n == 0) return;
    // A click past the last character picks the last word.
    pos = std::clamp<qsizetype>(pos, 0, n - 1);
    if (isWordSeparator(FText.at(pos))) {
        // FWordStart and FWordEnd outlive this call: mouseMoveEvent keeps the word selected while
        // a drag grows the selection around it.
        FWordStart = pos;
        FWordEnd = pos + 1;
    } else {
        FWordStart = pos;
        while (FWordStart > 0 && !isWordSeparator(FText.at(FWordStart - 1))) --FWordStart;
        FWordEnd = pos;
        while (FWordEnd < n && !isWordSeparator(FText.at(FWordEnd))) ++FWordEnd;
    }
    moveCaret(FWordEnd, FWordStart);
}

// ---- editing --------------------------------------------------------------------------

void TLongLineEdit::setText(const QString& text) {
    // Compared before assigning, to tell whether textChanged is due. The rest is reset even for
    // equal text: caret at the end, no undo steps, not modified.
    const bool changed = text != FText;
    const qsizetype oldCursor = FCursor;
    const bool hadSelection = hasSelectedText();
    FText = text;
    FCursor = FAnchor = FText.size();
    // The view starts over at the left; updateView then scrolls to the caret at the end if the
    // text does not fit.
    FFirstVisible = 0;
    FScrollOffset = 0;
    FHistory.clear();
    FHistoryPos = 0;
    FMergeTyping = false;
    FModified = false;
    ++FRevision;
    FViewDirty = true;
    restartBlink();
    update();
    updateMicroFocus();
    // textEdited is not sent, as the new text does not come from the user.
    if (changed) emit textChanged(FText);
    if (hadSelection) emit selectionChanged();
    if (oldCursor != FCursor)
        emit cursorPositionChanged(static_cast<int>(oldCursor), static_cast<int>(FCursor));
}

// Records the change for undo, then makes it; consecutive typing is one undo step.
void TLongLineEdit::replace(qsizetype from, qsizetype to, const QString& with, TChange how) {
    if (from == to && with.isEmpty()) return;
    const bool typing = how == TChange::Typing;
    // Typing joins the last step only as a pure insertion right where that step ended, with
    // nothing left to redo. After "a" typed at 4, a "b" at 5 fits, since 4 + 1 = 5, and the step
    // becomes "ab".
    const bool merge = typing && FMergeTyping && from == to && FHistoryPos == FHistory.size() &&
                       !FHistory.empty() && FHistory.back().Typing &&
                       FHistory.back().From + FHistory.back().Inserted.size() == from;
    if (merge) {
        FHistory.back().Inserted += with;
    } else {
        // A new edit after an undo drops the steps that could have been redone.
        FHistory.resize(FHistoryPos);
        // The removed text, caret and anchor have to be taken before applyReplace changes them;
        // undo restores all three.
        FHistory.push_back(TEdit{from, FText.mid(from, to - from), with, FCursor, FAnchor, typing});
        if (FHistory.size() > kHistoryLimit) FHistory.erase(FHistory.begin());
        FHistoryPos = FHistory.size();
    }
    const qsizetype caret = from + with.size();
    // A change by the program can be undone like others but neither marks the text modified nor
    // sends textEdited.
    applyReplace(from, to, with, caret, caret, how != TChange::Program);
    // Any other kind of edit closes the step, so typing after it starts a new one.
    FMergeTyping = typing;
}

void TLongLineEdit::applyReplace(qsizetype from, qsizetype to, const QString& with,
                                 qsizetype cursor, qsizetype anchor, bool edited) {
    // Makes the change without recording it, which is why undo and redo can share it with replace.
    // The caller gives the range within the text and the caret and anchor to end up with.
    const qsizetype oldCursor = FCursor;
    const bool hadSelection = hasSelectedText();
    const qsizetype removed = to - from;
    FText.replace(from, removed, with);
    // A change before the view keeps the view on the same characters.
    if (from < FFirstVisible) {
        if (to <= FFirstVisible) {
            // With the view starting at 100, replacing 10..20 by 5 characters moves its start to
            // 95, the same character as before.
            FFirstVisible += with.size() - removed;
        } else {
            // The first visible character itself was replaced, so the view starts where the change
            // does.
            FFirstVisible = from;
            FScrollOffset = 0;
        }
    }
    FCursor = std::clamp<qsizetype>(cursor, 0, FText.size());
    FAnchor = std::clamp<qsizetype>(anchor, 0, FText.size());
    // Makes the kept slice stale; without it viewRun could go on showing the old text.
    ++FRevision;
    FViewDirty = true;
    if (edited) FModified = true;
    restartBlink();
    update();
    updateMicroFocus();
    if (edited) emit textEdited(FText);
    emit textChanged(FText);
    if (hadSelection || hasSelectedText()) emit selectionChanged();
    if (oldCursor != FCursor)
        emit cursorPositionChanged(static_cast<int>(oldCursor), static_cast<int>(FCursor));
}

void TLongLineEdit::removeSelection(TChange how) {
    if (hasSelectedText())
        replace(std::min(FAnchor, FCursor), std::max(FAnchor, FCursor), QString(), how);
}

void TLongLineEdit::insert(const QString& newText) {
    // Replacing the selection in one call makes it one undo step. FReadOnly is not looked at here;
    // paste and the middle click check it first.
    if (hasSelectedText())
        replace(std::min(FAnchor, FCursor), std::max(FAnchor, FCursor), newText, TChange::Edit);
    else
        replace(FCursor, FCursor, newText, TChange::Edit);
}

void TLongLineEdit::clear() {
    // Unlike setText(QString()), this keeps the history, so the cleared text can be brought back.
    replace(0, FText.size(), QString(), TChange::Program);
}

// Backspace takes one code point (so an accent typed after a letter goes alone), Delete
// a whole cluster, as QLineEdit does.
void TLongLineEdit::backspace() {
    if (FReadOnly) return;
    if (hasSelectedText()) {
        removeSelection(TChange::Edit);
        return;
    }
    if (FCursor == 0) return;
    qsizetype from = FCursor - 1;
    // A character stored as a surrogate pair loses both halves, as one left alone would be no
    // valid text.
    if (from > 0 && FText.at(from).isLowSurrogate() && FText.at(from - 1).isHighSurrogate()) --from;
    replace(from, FCursor, QString(), TChange::Edit);
}

void TLongLineEdit::del() {
    if (FReadOnly) return;
    if (hasSelectedText())
        removeSelection(TChange::Edit);
    else
        replace(FCursor, nextGrapheme(FText, FCursor), QString(), TChange::Edit);
}

void TLongLineEdit::undo() {
    if (FReadOnly || FHistoryPos == 0) return;
    // A copy, because applyReplace sends signals and a slot that calls setText clears FHistory.
    const TEdit edit = FHistory[--FHistoryPos];
    FMergeTyping = false;
    // Puts the removed text back in place of the inserted one: if "abc" at 2 had become "x", then
    // 2..3 becomes "abc" again, with the caret and selection from before the edit.
    applyReplace(edit.From, edit.From + edit.Inserted.size(), edit.Removed, edit.CursorBefore,
                 edit.AnchorBefore, true);
}

void TLongLineEdit::redo() {
    // Steps from FHistoryPos on are the undone ones; the position moves past a step as it is made
    // again.
    if (FReadOnly || FHistoryPos >= FHistory.size()) return;
    const TEdit edit = FHistory[FHistoryPos++];
    FMergeTyping = false;
    const qsizetype caret = edit.From + edit.Inserted.size();
    applyReplace(edit.From, edit.From + edit.Removed.size(), edit.Inserted, caret, caret, true);
}

void TLongLineEdit::copy() const {
    if (hasSelectedText()) QGuiApplication::clipboard()->setText(selectedText());
}

void TLongLineEdit::cut() {
    if (FReadOnly || !hasSelectedText()) return;
    // Copied first, since removing the text also ends the selection.
    copy();
    removeSelection(TChange::Edit);
}

void TLongLineEdit::paste() {
    if (FReadOnly) return;
    const QString clip = QGuiApplication::clipboard()->text();
    if (clip.isEmpty() && !hasSelectedText()) return;
    // Line breaks in the clip stay in the text; displayText just shows them as blanks.
    FMergeTyping = false;
    insert(clip);
}

void TLongLineEdit::setReadOnly(bool readOnly) {
    if (FReadOnly == readOnly) return;
    FReadOnly = readOnly;
    // Input methods are switched off along with editing, and updateMicroFocus tells them so.
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    updateMicroFocus();
    update();
}

void TLongLineEdit::copyToSelectionClipboard() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

// ---- keyboard -------------------------------------------------------------------------

// Keys this edit uses even where a window shortcut claims them.
bool TLongLineEdit::isEditShortcut(const QKeyEvent* e) const {
    // Keys that move, select or copy, useful in a read-only edit too. Those in the second list
    // change the text and are claimed only when it can be changed, so otherwise a window shortcut
    // still gets them.
    static const QKeySequence::StandardKey anywhere[] = {
        QKeySequence::Copy,
        QKeySequence::SelectAll,
        QKeySequence::MoveToNextChar,
        QKeySequence::MoveToPreviousChar,
        QKeySequence::SelectNextChar,
        QKeySequence::SelectPreviousChar,
        QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::MoveToStartOfLine,
        QKeySequence::MoveToEndOfLine,
        QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine,
        QKeySequence::MoveToStartOfBlock,
        QKeySequence::MoveToEndOfBlock,
        QKeySequence::SelectStartOfBlock,
        QKeySequence::SelectEndOfBlock,
    };
    static const QKeySequence::StandardKey editing[] = {
        QKeySequence::Paste,
        QKeySequence::Cut,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::Delete,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::Backspace,
    };
    for (QKeySequence::StandardKey key : anywhere)
        if (e->matches(key)) return true;
    if (FReadOnly) return false;
    for (QKeySequence::StandardKey key : editing)
        if (e->matches(key)) return true;
    return isRedoAlias(e) || isTypedText(e) ||
           (e->key() == Qt::Key_Backspace &&
            !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
}

bool TLongLineEdit::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride && isEditShortcut(static_cast<QKeyEvent*>(e))) {
        // Accepting the override makes Qt deliver the key as an ordinary press instead of firing
        // the shortcut. A key added to keyPressEvent needs a place in isEditShortcut as well if
        // shortcuts may claim it.
        e->accept();
        return true;
    }
    return QWidget::event(e);
}

void TLongLineEdit::keyPressEvent(QKeyEvent* e) {
    const qsizetype n = FText.size();
    const qsizetype selFrom = std::min(FAnchor, FCursor);
    const qsizetype selTo = std::max(FAnchor, FCursor);
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    // The first match below wins, so standard keys come before typed text. What stays unhandled is
    // ignored at the end and passes to the parent widget.
    bool handled = true;
    // Edits a read-only edit passes on.
    auto edit = [&](auto&& action) {
        if (FReadOnly)
            handled = false;
        else
            action();
    };

    if (e->matches(QKeySequence::Undo)) {
        edit([&] { undo(); });
    } else if (e->matches(QKeySequence::Redo) || isRedoAlias(e)) {
        edit([&] { redo(); });
    } else if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (e->matches(QKeySequence::Copy)) {
        copy();
    } else if (e->matches(QKeySequence::Paste)) {
        edit([&] { paste(); });
    } else if (e->matches(QKeySequence::Cut)) {
        edit([&] { cut(); });
    } else if (e->matches(QKeySequence::DeleteEndOfLine)) {
        edit([&] {
            // Selecting to the end and cutting puts the deleted text on the clipboard. At the end
            // of the text the selection is empty and nothing happens.
            moveCaret(n, FCursor);
            cut();
        });
    } else if (e->matches(QKeySequence::MoveToStartOfLine) ||
               e->matches(QKeySequence::MoveToStartOfBlock) ||
               e->matches(QKeySequence::MoveToStartOfDocument)) {
        home(false);
    } else if (e->matches(QKeySequence::MoveToEndOfLine) ||
               e->matches(QKeySequence::MoveToEndOfBlock) ||
               e->matches(QKeySequence::MoveToEndOfDocument)) {
        end(false);
    } else if (e->matches(QKeySequence::SelectStartOfLine) ||
               e->matches(QKeySequence::SelectStartOfBlock) ||
               e->matches(QKeySequence::SelectStartOfDocument)) {
        home(true);
    } else if (e->matches(QKeySequence::SelectEndOfLine) ||
               e->matches(QKeySequence::SelectEndOfBlock) ||
               e->matches(QKeySequence::SelectEndOfDocument)) {
        end(true);
    } else if (e->matches(QKeySequence::MoveToNextChar)) {
        // With a selection, Right goes to its right end rather than one past the caret.
        if (hasSelectedText())
            moveCursor(selTo, false);
        else
            cursorForward(false);
    } else if (e->matches(QKeySequence::MoveToPreviousChar)) {
        if (hasSelectedText())
            moveCursor(selFrom, false);
        else
            cursorBackward(false);
    } else if (e->matches(QKeySequence::SelectNextChar)) {
        cursorForward(true);
    } else if (e->matches(QKeySequence::SelectPreviousChar)) {
        cursorBackward(true);
    } else if (e->matches(QKeySequence::MoveToNextWord)) {
        cursorWordForward(false);
    } else if (e->matches(QKeySequence::MoveToPreviousWord)) {
        cursorWordBackward(false);
    } else if (e->matches(QKeySequence::SelectNextWord)) {
        cursorWordForward(true);
    } else if (e->matches(QKeySequence::SelectPreviousWord)) {
        cursorWordBackward(true);
    } else if (e->matches(QKeySequence::Delete)) {
        edit([&] { del(); });
    } else if (e->matches(QKeySequence::DeleteStartOfWord)) {
        edit([&] {
            // An existing selection goes instead of the word, as with plain Delete and Backspace.
            if (hasSelectedText())
                removeSelection(TChange::Edit);
            else
                replace(previousWordStart(FCursor), FCursor, QString(), TChange::Edit);
        });
    } else if (e->matches(QKeySequence::DeleteEndOfWord)) {
        edit([&] {
            if (hasSelectedText())
                removeSelection(TChange::Edit);
            else
                replace(FCursor, nextWordStart(FCursor), QString(), TChange::Edit);
        });
    } else if (e->matches(QKeySequence::Backspace) ||
               (e->key() == Qt::Key_Backspace &&
                !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))) {
        edit([&] { backspace(); });
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Left to the dialog, whose default button it presses.
        emit returnPressed();
        emit editingFinished();
        handled = false;
    } else if (isTypedText(e)) {
        edit([&] {
            QString typed = e->text();
            // Control characters are stripped rather than inserted; if nothing else was typed, the
            // key still counts as handled.
            typed.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
            if (typed.isEmpty()) return;
            // Recorded as typing, so the characters that follow join this step and one undo brings
            // the selected text back.
            if (hasSelectedText())
                replace(selFrom, selTo, typed, TChange::Typing);
            else
                replace(FCursor, FCursor, typed, TChange::Typing);
        });
    } else {
        handled = false;
    }
    e->setAccepted(handled);
}

void TLongLineEdit::inputMethodEvent(QInputMethodEvent* e) {
    if (FReadOnly) {
        e->ignore();
        return;
    }
    const qsizetype n = FText.size();
    qsizetype from = std::min(FAnchor, FCursor);
    qsizetype to = std::max(FAnchor, FCursor);
    // The input method may ask to replace text near the caret, counted from it: with the caret at
    // 10, start -3 and length 3 mean 7..10. A selection takes precedence, and the range is clamped
    // to the text.
    if (from == to && (e->replacementStart() != 0 || e->replacementLength() != 0)) {
        from = std::clamp<qsizetype>(FCursor + e->replacementStart(), 0, n);
        to = std::clamp<qsizetype>(from + e->replacementLength(), from, n);
    }
    replace(from, to, e->commitString(), TChange::Edit);
    e->accept();
}

// Input methods see only the text around the caret: handing them the whole line on
// every caret move would cost its length each time.
QVariant TLongLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    const qsizetype n = FText.size();
    const qsizetype begin =
        graphemeStart(FText, std::max<qsizetype>(0, FCursor - kSurroundingReach));
    const qsizetype end = graphemeStart(FText, std::min(n, FCursor + kSurroundingReach));
    // Positions are told relative to the surrounding text: a caret at 2000 with the window
    // starting at 1488 is reported as 512. An anchor outside the window is reported at its nearer
    // end.
    const auto local = [&](qsizetype pos) {
        return static_cast<int>(std::clamp(pos, begin, end) - begin);
    };
    switch (query) {
        case Qt::ImEnabled:
            return isEnabled() && !FReadOnly;
        case Qt::ImCursorRectangle:
            return cursorRect();
        case Qt::ImFont:
            return font();
        case Qt::ImCursorPosition:
            return local(FCursor);
        case Qt::ImAnchorPosition:
            return local(FAnchor);
        case Qt::ImSurroundingText:
            // Has to start at the same begin that local() subtracts, or the reported caret would
            // point at another character.
            return FText.mid(begin, end - begin);
        case Qt::ImTextBeforeCursor:
            return FText.mid(begin, FCursor - begin);
        case Qt::ImTextAfterCursor:
            return FText.mid(FCursor, end - FCursor);
        case Qt::ImCurrentSelection: {
            const qsizetype from = std::clamp(std::min(FAnchor, FCursor), begin, end);
            const qsizetype to = std::clamp(std::max(FAnchor, FCursor), begin, end);
            return FText.mid(from, to - from);
        }
        case Qt::ImReadOnly:
            return FReadOnly;
        case Qt::ImHints:
            return static_cast<int>(inputMethodHints());
        default:
            return QWidget::inputMethodQuery(query);
    }
}

// ---- mouse ----------------------------------------------------------------------------

void TLongLineEdit::mousePressEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() != Qt::LeftButton) return;
    // The third click is a press that comes soon after a double click and close to it; farther
    // away it is an ordinary click.
    if (FTripleClickTimer.isActive() &&
        (e->position().toPoint() - FTripleClickPoint).manhattanLength() <
            QApplication::startDragDistance()) {
        FTripleClickTimer.stop();
        selectAll();
        return;
    }
    // With Shift the anchor stays, so the click extends the selection.
    moveCursor(positionAtPoint(e->position()), bool(e->modifiers() & Qt::ShiftModifier));
    FDragPoint = e->position();
    FSelecting = true;
    FWordSelecting = false;
}

void TLongLineEdit::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    if (!FSelecting || !(e->buttons() & Qt::LeftButton)) return;
    FDragPoint = e->position();
    const QRect line = lineRect();
    if (FDragPoint.x() < line.left() || FDragPoint.x() > line.right()) {
        // Not restarted while running, or steady mouse moves would keep pushing back the next
        // step.
        if (!FScrollTimer.isActive()) FScrollTimer.start(kScrollInterval, this);
    } else {
        FScrollTimer.stop();
    }
    const qsizetype pos = positionAtPoint(FDragPoint);
    if (!FWordSelecting) {
        moveCursor(pos, true);
        return;
    }
    // After a double click the selection grows by whole words.
    const qsizetype n = FText.size();
    if (pos < FWordStart) {
        // The anchor becomes the far end of the first word, so that word stays selected in
        // whichever direction the drag goes.
        qsizetype start = pos;
        while (start > 0 && !isWordSeparator(FText.at(start - 1))) --start;
        moveCaret(start, FWordEnd);
    } else if (pos > FWordEnd) {
        qsizetype stop = pos;
        // Right after a separator the selection ends there; within a word it grows to the word's
        // end. In "ab;cd;ef" with "ab" double-clicked, position 3 stays 3 and 4 becomes 5.
        if (stop > 0 && !isWordSeparator(FText.at(stop - 1)))
            while (stop < n && !isWordSeparator(FText.at(stop))) ++stop;
        moveCaret(stop, FWordStart);
    } else {
        moveCaret(FWordEnd, FWordStart);
    }
}

// Keeps a drag selection going while the mouse rests past an edge, faster the
// farther past it is.
void TLongLineEdit::autoScroll() {
    const QRect line = lineRect();
    qreal beyond = 0;
    if (FDragPoint.x() > line.right())
        beyond = FDragPoint.x() - line.right();
    else if (FDragPoint.x() < line.left())
        beyond = FDragPoint.x() - line.left();
    // Stops by itself once the button is up or the mouse is back over the line.
    if (!FSelecting || beyond == 0) {
        FScrollTimer.stop();
        return;
    }
    // Resting 20 pixels past the edge gives 1 + 2 = 3 characters per tick; updateView then scrolls
    // after the caret.
    const int steps = 1 + static_cast<int>(std::abs(beyond) / 8);
    cursorForward(true, beyond > 0 ? steps : -steps);
}

void TLongLineEdit::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() == Qt::LeftButton) {
        FSelecting = false;
        FWordSelecting = false;
        FScrollTimer.stop();
        // Where the platform has a selection clipboard, a finished mouse selection can be pasted
        // elsewhere with the middle button.
        copyToSelectionClipboard();
    } else if (e->button() == Qt::MiddleButton && !FReadOnly &&
               QGuiApplication::clipboard()->supportsSelection()) {
        // The caret goes to the click without a selection, so insert adds there and replaces
        // nothing.
        moveCursor(positionAtPoint(e->position()), false);
        insert(QGuiApplication::clipboard()->text(QClipboard::Selection));
    }
}

void TLongLineEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() != Qt::LeftButton) return;
    // Asks for the character under the mouse: the nearest gap could lie past the word when its
    // last letter is hit on the right half.
    selectWordAt(positionAtPoint(e->position(), true));
    FSelecting = true;
    FWordSelecting = true;
    FTripleClickPoint = e->position().toPoint();
    // Opens the time in which a further press counts as the third click.
    FTripleClickTimer.start(QApplication::doubleClickInterval(), this);
}

// ---- focus, menu, state changes ----------------------------------------------------------

void TLongLineEdit::focusInEvent(QFocusEvent* e) {
    const Qt::FocusReason reason = e->reason();
    // Arriving by keyboard selects everything, ready to be typed over, unless a selection is
    // already there.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason) &&
        !hasSelectedText())
        selectAll();
    restartBlink();
    updateMicroFocus();
    QWidget::focusInEvent(e);
}

void TLongLineEdit::focusOutEvent(QFocusEvent* e) {
    const Qt::FocusReason reason = e->reason();
    // The selection stays when the window merely goes inactive or a popup opens, because the
    // context menu acts on it.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) deselect();
    stopBlink();
    // The edit's own menu is its child; opening it does not end the editing, while other popups
    // do.
    const QWidget* popup = QApplication::activePopupWidget();
    if (reason != Qt::PopupFocusReason || !(popup && popup->parentWidget() == this))
        emit editingFinished();
    QWidget::focusOutEvent(e);
}

QMenu* TLongLineEdit::createStandardContextMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    const auto add = [&](const QString& label, QKeySequence::StandardKey key, const char* name,
                         bool enabled, auto slot) {
        QString text = label;
        const QKeySequence shortcut(key);
        // The text after the tab is only shown as the shortcut; the keys themselves are handled by
        // keyPressEvent.
        if (!shortcut.isEmpty()) text += u'\t' + shortcut.toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    const bool selected = hasSelectedText();
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    // The clipboard may have no data object at all, hence the null test.
    const bool clipHasText = clip && clip->hasText();
    add(tr("&Undo"), QKeySequence::Undo, "edit-undo", !FReadOnly && isUndoAvailable(),
        [this] { undo(); });
    add(tr("&Redo"), QKeySequence::Redo, "edit-redo", !FReadOnly && isRedoAvailable(),
        [this] { redo(); });
    menu->addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, "edit-cut", !FReadOnly && selected, [this] { cut(); });
    add(tr("&Copy"), QKeySequence::Copy, "edit-copy", selected, [this] { copy(); });
    add(tr("&Paste"), QKeySequence::Paste, "edit-paste", !FReadOnly && clipHasText,
        [this] { paste(); });
    add(tr("Delete"), QKeySequence::UnknownKey, "edit-delete", !FReadOnly && selected, [this] {
        // Checked again, because the edit may have become read-only while the menu was open.
        if (!FReadOnly) removeSelection(TChange::Edit);
    });
    menu->addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, "select-all",
        !FText.isEmpty() && selectionLength() != FText.size(), [this] { selectAll(); });
    return menu;
}

void TLongLineEdit::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createStandardContextMenu();
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TLongLineEdit::changeEvent(QEvent* e) {
    switch (e->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
            // The text is the same, but slices measured with the old font or style no longer fit;
            // the size hints depend on both too.
            ++FRevision;
            FRun.reset();
            FViewDirty = true;
            updateGeometry();
            update();
            break;
        case QEvent::PaletteChange:
        case QEvent::EnabledChange:
        case QEvent::ActivationChange:
            // Colours are read while painting, so the layout can stay.
            update();
            break;
        default:
            break;
    }
    QWidget::changeEvent(e);
}

void TLongLineEdit::resizeEvent(QResizeEvent* e) {
    // Just marks the view; the new width is taken into account when updateView next runs.
    FViewDirty = true;
    QWidget::resizeEvent(e);
}

void TLongLineEdit::timerEvent(QTimerEvent* e) {
    if (e->timerId() == FBlinkTimer.timerId()) {
        FCaretOn = !FCaretOn;
        // One pixel more on either side covers the rounding of the caret's place.
        update(cursorRect().adjusted(-1, 0, 1, 0));
    } else if (e->timerId() == FScrollTimer.timerId()) {
        autoScroll();
    } else if (e->timerId() == FTripleClickTimer.timerId()) {
        // A basic timer repeats, so its first tick stops it and ends the wait for a third click.
        FTripleClickTimer.stop();
    } else {
        QWidget::timerEvent(e);
    }
}
