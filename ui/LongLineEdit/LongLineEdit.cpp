#include "LongLineEdit.h"

#include <QAccessible>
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
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "LongLineEditAccessible.h"

namespace {

// QLineEdit's fixed spacing between the style's contents rectangle and the text.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

// Characters on each side of the caret that input methods get as surrounding text.
constexpr qsizetype kSurroundingReach = 512;

// Milliseconds between scroll steps while a drag selection stays past an edge.
constexpr int kScrollInterval = 40;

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
// Anchor is the first visible character the slice was made for.
struct TLongLineEdit::TRun {
    TRun(qsizetype from, qsizetype to, const QString& shown, const QFont& font,
         const QPaintDevice* device, quint64 revision)
        : From(from), To(to), Revision(revision), Layout(shown, font, device) {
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
    quint64 Revision;
    QTextLayout Layout;
    QTextLine Line;
    qreal Width = 0;
};

TLongLineEdit::TLongLineEdit(QWidget* parent) : QWidget(parent), FControl(new TLineControl(this)) {
    InstallLongLineEditAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    connect(FControl, &TLineControl::changed, this, &TLongLineEdit::onChange);
    connect(FControl, &TLineControl::textChanged, this, &TLongLineEdit::textChanged);
    connect(FControl, &TLineControl::textEdited, this, &TLongLineEdit::textEdited);
    connect(FControl, &TLineControl::cursorPositionChanged, this,
            &TLongLineEdit::cursorPositionChanged);
    connect(FControl, &TLineControl::selectionChanged, this, &TLongLineEdit::selectionChanged);
}

TLongLineEdit::TLongLineEdit(const QString& text, QWidget* parent) : TLongLineEdit(parent) {
    setText(text);
}

TLongLineEdit::~TLongLineEdit() = default;

// ---- following the control ---------------------------------------------------------

void TLongLineEdit::onChange(const TLineChange& change) {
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
    if (change.TextChanged) ++FRevision;
    restartBlink();
    if (change.TextChanged || change.CursorMoved || change.SelectionChanged) {
        FViewDirty = true;
        update();
        updateMicroFocus();
    }
    notifyAccessibility(change);
}

// The events QLineEdit sends for the same changes, so that screen readers follow.
void TLongLineEdit::notifyAccessibility(const TLineChange& change) {
    if (!QAccessible::isActive()) return;
    if (change.TextChanged) {
        if (change.Reset) {
            QAccessibleTextUpdateEvent event(this, 0, change.Removed, change.Inserted);
            QAccessible::updateAccessibility(&event);
        } else {
            if (!change.Removed.isEmpty()) {
                QAccessibleTextRemoveEvent event(this, static_cast<int>(change.From),
                                                 change.Removed);
                QAccessible::updateAccessibility(&event);
            }
            if (!change.Inserted.isEmpty()) {
                QAccessibleTextInsertEvent event(this, static_cast<int>(change.From),
                                                 change.Inserted);
                QAccessible::updateAccessibility(&event);
            }
        }
    }
    if (change.SelectionChanged) {
        QAccessibleTextSelectionEvent event(this, static_cast<int>(FControl->selectionStart()),
                                            static_cast<int>(FControl->selectionEnd()));
        event.setCursorPosition(cursorPosition());
        QAccessible::updateAccessibility(&event);
    }
    if (change.CursorMoved) {
        QAccessibleTextCursorEvent event(this, cursorPosition());
        QAccessible::updateAccessibility(&event);
    }
}

int TLongLineEdit::selectionStart() const {
    return hasSelectedText() ? static_cast<int>(FControl->selectionStart()) : -1;
}

int TLongLineEdit::selectionEnd() const {
    return hasSelectedText() ? static_cast<int>(FControl->selectionEnd()) : -1;
}

int TLongLineEdit::selectionLength() const {
    return static_cast<int>(FControl->selectionEnd() - FControl->selectionStart());
}

void TLongLineEdit::setReadOnly(bool readOnly) {
    if (isReadOnly() == readOnly) return;
    FControl->setReadOnly(readOnly);
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    updateMicroFocus();
    update();
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.readOnly = true;
        changed.editable = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

// ---- keyboard -------------------------------------------------------------------------

bool TLongLineEdit::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride &&
        FControl->claimsShortcut(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    return QWidget::event(e);
}

void TLongLineEdit::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Reported and passed on to the window, as QLineEdit does; the form has no default
        // button, so Return in the line presses nothing.
        emit returnPressed();
        emit editingFinished();
        e->ignore();
        return;
    }
    e->setAccepted(FControl->processKeyEvent(e));
}

// ---- geometry and view ------------------------------------------------------------

void TLongLineEdit::initStyleOption(QStyleOptionFrame* option) const {
    option->initFrom(this);
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    if (isReadOnly()) option->state |= QStyle::State_ReadOnly;
    option->features = QStyleOptionFrame::None;
}

QSize TLongLineEdit::sizeHint() const {
    ensurePolished();
    const QFontMetrics fm(font());
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const int h = std::max(fm.height(), std::max(14, iconSize - 2)) + 2 * kVerticalMargin;
    const int w = fm.horizontalAdvance(u'x') * 17 + 2 * kHorizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, h), this);
}

QSize TLongLineEdit::minimumSizeHint() const {
    ensurePolished();
    const QFontMetrics fm(font());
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
    return QRect(r.x() + kHorizontalMargin, r.y() + (r.height() - h + 1) / 2,
                 r.width() - 2 * kHorizontalMargin, h);
}

qreal TLongLineEdit::viewWidth() const {
    return std::max(1, lineRect().width());
}

// How many characters surely fill width: most fonts have nothing narrower than half
// their average character, and a slice that falls short is simply laid out again.
qreal TLongLineEdit::guessChars(qreal width) const {
    const qreal narrow = std::max<qreal>(1, QFontMetricsF(font()).averageCharWidth() / 2);
    return width / narrow + 8;
}

std::unique_ptr<TLongLineEdit::TRun> TLongLineEdit::layOut(qsizetype from, qsizetype to) const {
    return std::make_unique<TRun>(
        from, to, displayText(QStringView(FControl->text()).sliced(from, to - from)), font(), this,
        FRevision);
}

// The slice the view shows: from a couple of clusters before the first visible
// character (they show in the margin left of the line) to at least need pixels past
// that character's left edge, or to the end of the text.
const TLongLineEdit::TRun& TLongLineEdit::viewRun(qreal need) const {
    const qsizetype n = FControl->text().size();
    if (FRun && FRun->Revision == FRevision && FRun->Anchor == FFirstVisible &&
        (FRun->To == n || FRun->Width - FRun->x(FFirstVisible) >= need))
        return *FRun;
    const qsizetype lead = FControl->previousCluster(FControl->previousCluster(FFirstVisible));
    auto count = static_cast<qsizetype>(guessChars(need));
    for (;;) {
        qsizetype to = n;
        if (FFirstVisible + count < n) {
            to = FControl->clusterStart(FFirstVisible + count);
            if (to <= FFirstVisible) to = FControl->nextCluster(FFirstVisible);
        }
        auto run = layOut(lead, to);
        if (to == n || run->Width - run->x(FFirstVisible) >= need) {
            run->Anchor = FFirstVisible;
            FRun = std::move(run);
            return *FRun;
        }
        count *= 2;
    }
}

// A slice ending at to and reaching at least need pixels back from it, or to the start.
std::unique_ptr<TLongLineEdit::TRun> TLongLineEdit::runBefore(qsizetype to, qreal need) const {
    auto count = static_cast<qsizetype>(guessChars(need));
    for (;;) {
        const qsizetype from = to - count > 0 ? FControl->clusterStart(to - count) : 0;
        auto run = layOut(from, to);
        if (from == 0 || run->Width >= need) return run;
        count *= 2;
    }
}

// x of pos relative to the left end of the line, for a run made for the current view.
qreal TLongLineEdit::viewX(const TRun& run, qsizetype pos) const {
    return run.x(pos) - run.x(FFirstVisible) - FScrollOffset;
}

// Brings the view in line with the caret and the text, as QLineEdit does: a caret
// left of the view becomes its first character, a caret right of it ends up one pixel
// inside the right end, and no empty room is left at the right while text is hidden
// on the left.
void TLongLineEdit::updateView() const {
    if (!FViewDirty) return;
    FViewDirty = false;
    const qsizetype n = FControl->text().size();
    FFirstVisible = FControl->clusterStart(std::clamp<qsizetype>(FFirstVisible, 0, n));
    if (FControl->cursor() < FFirstVisible ||
        (FControl->cursor() == FFirstVisible && FScrollOffset > 0)) {
        FFirstVisible = FControl->cursor();
        FScrollOffset = 0;
    }
    const qreal width = viewWidth();
    const qreal edge = width - 1;
    const TRun& run = viewRun(FScrollOffset + width);
    if (FControl->cursor() > run.To || viewX(run, FControl->cursor()) > edge + kSlack) {
        putAtRightEdge(FControl->cursor());
        return;
    }
    if (run.To == n && (FFirstVisible > 0 || FScrollOffset > 0) && viewX(run, n) < edge - kSlack)
        putAtRightEdge(n);
}

// Scrolls so that position pos sits one pixel inside the right end of the line, or to
// the start when everything up to pos fits.
void TLongLineEdit::putAtRightEdge(qsizetype pos) const {
    const qreal edge = std::max<qreal>(0, viewWidth() - 1);
    const auto run = runBefore(pos, edge);
    const qreal end = run->x(pos);
    if (run->From == 0 && end <= edge) {
        FFirstVisible = 0;
        FScrollOffset = 0;
        return;
    }
    const qreal left = end - edge;
    qsizetype first = std::clamp(run->at(left, true), run->From, pos);
    while (first > run->From && run->x(first) > left) first = FControl->previousCluster(first);
    FFirstVisible = first;
    FScrollOffset = std::max<qreal>(0, left - run->x(first));
}

// The position nearest to x pixels right of the left end of the line (x may lie
// outside the line); with onCharacter, the start of the character under x.
qsizetype TLongLineEdit::positionAtViewX(qreal x, bool onCharacter) const {
    updateView();
    const qreal fromFirst = x + FScrollOffset;
    if (fromFirst >= 0) {
        const TRun& run = viewRun(fromFirst + 1);
        return std::min(run.at(run.x(FFirstVisible) + fromFirst, onCharacter), run.To);
    }
    const auto run = runBefore(FFirstVisible, -fromFirst);
    const qreal local = run->Width + fromFirst;
    return local <= 0 ? run->From : run->at(local, onCharacter);
}

qsizetype TLongLineEdit::positionAtPoint(const QPointF& p, bool onCharacter) {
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
    const qreal x = FControl->cursor() <= run.To ? viewX(run, FControl->cursor()) : width;
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    return QRect(line.x() + qRound(x), line.y(), std::max(1, caretWidth), line.height());
}

QRect TLongLineEdit::characterRect(qsizetype pos) const {
    if (pos < 0 || pos >= FControl->size()) return {};
    updateView();
    const TRun& run = viewRun(FScrollOffset + viewWidth());
    if (pos < run.From || pos >= run.To) return {};
    const qsizetype next = std::min(FControl->nextCluster(pos), run.To);
    const QRect line = lineRect();
    const int left = line.x() + qRound(viewX(run, pos));
    const int right = line.x() + qRound(viewX(run, next));
    return QRect(left, line.y(), std::max(1, right - left), line.height());
}

// ---- painting -----------------------------------------------------------------------

void TLongLineEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setClipRect(style()->subElementRect(QStyle::SE_LineEditContents, &panel, this));

    updateView();
    const QRect line = lineRect();
    const TRun& run = viewRun(FScrollOffset + viewWidth());
    const QPalette& pal = palette();

    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        const qsizetype from = std::max(std::min(FControl->anchor(), FControl->cursor()), run.From);
        const qsizetype to = std::min(std::max(FControl->anchor(), FControl->cursor()), run.To);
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
    run.Layout.draw(&painter, QPointF(line.x() - FScrollOffset - run.x(FFirstVisible), line.y()),
                    selections);

    const bool caretShown =
        FCaretOn && hasFocus() && !isReadOnly() &&
        (!hasSelectedText() ||
         style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &panel, this));
    if (caretShown) painter.fillRect(cursorRect(), pal.text());
}

void TLongLineEdit::restartBlink() {
    if (!hasFocus()) return;
    FCaretOn = true;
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

void TLongLineEdit::inputMethodEvent(QInputMethodEvent* e) {
    if (isReadOnly()) {
        e->ignore();
        return;
    }
    const TLineControl& c = *FControl;
    qsizetype from = c.selectionStart();
    qsizetype to = c.selectionEnd();
    if (from == to && (e->replacementStart() != 0 || e->replacementLength() != 0)) {
        from = std::clamp<qsizetype>(c.cursor() + e->replacementStart(), 0, c.size());
        to = std::clamp<qsizetype>(from + e->replacementLength(), from, c.size());
    }
    FControl->replace(from, to, e->commitString());
    e->accept();
}

// Input methods see only the text around the caret: handing them the whole line on
// every caret move would cost its length each time.
QVariant TLongLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    const qsizetype n = FControl->text().size();
    const qsizetype begin =
        FControl->clusterStart(std::max<qsizetype>(0, FControl->cursor() - kSurroundingReach));
    const qsizetype end =
        FControl->clusterStart(std::min(n, FControl->cursor() + kSurroundingReach));
    const auto local = [&](qsizetype pos) {
        return static_cast<int>(std::clamp(pos, begin, end) - begin);
    };
    switch (query) {
        case Qt::ImEnabled:
            return isEnabled() && !isReadOnly();
        case Qt::ImCursorRectangle:
            return cursorRect();
        case Qt::ImFont:
            return font();
        case Qt::ImCursorPosition:
            return local(FControl->cursor());
        case Qt::ImAnchorPosition:
            return local(FControl->anchor());
        case Qt::ImSurroundingText:
            return FControl->text().mid(begin, end - begin);
        case Qt::ImTextBeforeCursor:
            return FControl->text().mid(begin, FControl->cursor() - begin);
        case Qt::ImTextAfterCursor:
            return FControl->text().mid(FControl->cursor(), end - FControl->cursor());
        case Qt::ImCurrentSelection: {
            const qsizetype from =
                std::clamp(std::min(FControl->anchor(), FControl->cursor()), begin, end);
            const qsizetype to =
                std::clamp(std::max(FControl->anchor(), FControl->cursor()), begin, end);
            return FControl->text().mid(from, to - from);
        }
        case Qt::ImReadOnly:
            return isReadOnly();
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
    if (FTripleClickTimer.isActive() &&
        (e->position().toPoint() - FTripleClickPoint).manhattanLength() <
            QApplication::startDragDistance()) {
        FTripleClickTimer.stop();
        selectAll();
        return;
    }
    FControl->moveCursor(positionAtPoint(e->position()), bool(e->modifiers() & Qt::ShiftModifier));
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
        if (!FScrollTimer.isActive()) FScrollTimer.start(kScrollInterval, this);
    } else {
        FScrollTimer.stop();
    }
    const qsizetype pos = positionAtPoint(FDragPoint);
    if (!FWordSelecting) {
        FControl->moveCursor(pos, true);
        return;
    }
    // After a double click the selection grows by whole words.
    if (pos < FWordStart)
        FControl->moveCaret(FControl->wordStartAt(pos), FWordEnd);
    else if (pos > FWordEnd)
        FControl->moveCaret(FControl->wordEndAt(pos), FWordStart);
    else
        FControl->moveCaret(FWordEnd, FWordStart);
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
    if (!FSelecting || beyond == 0) {
        FScrollTimer.stop();
        return;
    }
    const int steps = 1 + static_cast<int>(std::abs(beyond) / 8);
    cursorForward(true, beyond > 0 ? steps : -steps);
}

void TLongLineEdit::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() == Qt::LeftButton) {
        FSelecting = false;
        FWordSelecting = false;
        FScrollTimer.stop();
        FControl->copy(QClipboard::Selection);
    } else if (e->button() == Qt::MiddleButton && !isReadOnly() &&
               QGuiApplication::clipboard()->supportsSelection()) {
        FControl->moveCursor(positionAtPoint(e->position()), false);
        FControl->paste(QClipboard::Selection);
    }
}

void TLongLineEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() != Qt::LeftButton) return;
    if (FControl->size() > 0) {
        std::tie(FWordStart, FWordEnd) = FControl->wordAt(positionAtPoint(e->position(), true));
        FControl->moveCaret(FWordEnd, FWordStart);
    }
    FSelecting = true;
    FWordSelecting = true;
    FTripleClickPoint = e->position().toPoint();
    FTripleClickTimer.start(QApplication::doubleClickInterval(), this);
}

// ---- focus, menu, state changes ----------------------------------------------------------

void TLongLineEdit::focusInEvent(QFocusEvent* e) {
    const Qt::FocusReason reason = e->reason();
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
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) deselect();
    stopBlink();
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
        if (!shortcut.isEmpty()) text += u'\t' + shortcut.toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    const bool selected = hasSelectedText();
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    const bool clipHasText = clip && clip->hasText();
    add(QCoreApplication::translate("QLineEdit", "&Undo"), QKeySequence::Undo, "edit-undo",
        !isReadOnly() && isUndoAvailable(), [this] { undo(); });
    add(QCoreApplication::translate("QLineEdit", "&Redo"), QKeySequence::Redo, "edit-redo",
        !isReadOnly() && isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add(QCoreApplication::translate("QLineEdit", "Cu&t"), QKeySequence::Cut, "edit-cut",
        !isReadOnly() && selected, [this] { cut(); });
    add(QCoreApplication::translate("QLineEdit", "&Copy"), QKeySequence::Copy, "edit-copy",
        selected, [this] { copy(); });
    add(QCoreApplication::translate("QLineEdit", "&Paste"), QKeySequence::Paste, "edit-paste",
        !isReadOnly() && clipHasText, [this] { paste(); });
    add(QCoreApplication::translate("QLineEdit", "Delete"), QKeySequence::UnknownKey, "edit-delete",
        !isReadOnly() && selected, [this] { FControl->removeSelection(); });
    menu->addSeparator();
    add(QCoreApplication::translate("QLineEdit", "Select All"), QKeySequence::SelectAll,
        "select-all", !FControl->text().isEmpty() && selectionLength() != FControl->text().size(),
        [this] { selectAll(); });
    return menu;
}

void TLongLineEdit::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TLongLineEdit::changeEvent(QEvent* e) {
    switch (e->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
            ++FRevision;
            FRun.reset();
            FViewDirty = true;
            updateGeometry();
            update();
            break;
        case QEvent::PaletteChange:
        case QEvent::EnabledChange:
        case QEvent::ActivationChange:
            update();
            break;
        default:
            break;
    }
    QWidget::changeEvent(e);
}

void TLongLineEdit::resizeEvent(QResizeEvent* e) {
    FViewDirty = true;
    QWidget::resizeEvent(e);
}

void TLongLineEdit::timerEvent(QTimerEvent* e) {
    if (e->timerId() == FBlinkTimer.timerId()) {
        FCaretOn = !FCaretOn;
        update(cursorRect().adjusted(-1, 0, 1, 0));
    } else if (e->timerId() == FScrollTimer.timerId()) {
        autoScroll();
    } else if (e->timerId() == FTripleClickTimer.timerId()) {
        FTripleClickTimer.stop();
    } else {
        QWidget::timerEvent(e);
    }
}
