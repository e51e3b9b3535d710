/*
 * Shows one line of text in a widget by joining a TLineControl, which holds text, caret and
 * selection, to a TLineView, which lays out the visible slice. Keys, mouse, input methods and menu
 * entries turn into calls on the control. Its changed signal comes back to onChange, which brings
 * the view up to date before repainting and before input methods and screen readers are told.
 * Painting, the caret rectangle and mouse hits share lineRect as the origin of the view's x, so
 * they agree on where a character lies. Two timers run beside this: one blinks the caret, the
 * other keeps a drag selection scrolling past an edge.
 */
#include "LongLineEdit.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextCharFormat>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "LineView.h"
#include "LongLineEditAccessible.h"
#include "TextAccessible.h"

namespace {

// QLineEdit's fixed spacing between the style's contents rectangle and the text.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

// Characters on each side of the caret that input methods get as surrounding text.
constexpr qsizetype kSurroundingReach = 512;

// Milliseconds between scroll steps while a drag selection stays past an edge.
constexpr int kScrollInterval = 40;

}  // namespace

// The view keeps a reference to the control, so the control has to be created first and die last.
// As a child object it is deleted by QObject's destructor, after the members of this class are
// gone.
TLongLineEdit::TLongLineEdit(QWidget* parent)
    : QWidget(parent),
      FControl(new TLineControl(this)),
      FView(std::make_unique<TLineView>(*FControl)) {
    InstallLongLineEditAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Lets Qt merge quick key presses into one event, so the text of a key event can hold more
    // than one character.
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
    // Until these two calls the view works with Qt's default font and a width of one pixel.
    FView->setFont(font(), this);
    fitViewWidth();
}

TLongLineEdit::TLongLineEdit(const QString& text, QWidget* parent) : TLongLineEdit(parent) {
    setText(text);
}

// Defaulted here, where LineView.h has made TLineView a complete type, which deleting it requires.
TLongLineEdit::~TLongLineEdit() = default;

// ---- following the control ---------------------------------------------------------

void TLongLineEdit::onChange(const TLineChange& change) {
    // Must come first: after a text change the laid-out slice still belongs to the old text, and
    // the caret rectangle that input methods may ask for below is read from that slice.
    FView->follow(change);
    // Each change starts the blink with the caret on, so it doesn't vanish while someone types or
    // moves it.
    restartBlink();
    if (change.TextChanged || change.CursorMoved || change.SelectionChanged) {
        update();
        updateMicroFocus();
    }
    notifyAccessibility(change);
}

// The events QLineEdit sends for the same changes, so that screen readers follow; the
// texts in them are bounded (TextAccessible.h), so a scan's new line does not go out whole.
void TLongLineEdit::notifyAccessibility(const TLineChange& change) {
    if (change.TextChanged)
        SendTextChange(this, change.From, change.Removed, change.Inserted, change.Reset);
    if (change.SelectionChanged)
        SendSelectionChange(this, FControl->selectionStart(), FControl->selectionEnd(),
                            FControl->cursor());
    if (change.CursorMoved) SendCaretMove(this, FControl->cursor());
}

int TLongLineEdit::selectionStart() const {
    // The control reports the caret's position when nothing is selected, so that case has to be
    // turned into -1 here.
    return hasSelectedText() ? static_cast<int>(FControl->selectionStart()) : -1;
}

int TLongLineEdit::selectionEnd() const {
    return hasSelectedText() ? static_cast<int>(FControl->selectionEnd()) : -1;
}

int TLongLineEdit::selectionLength() const {
    // Gives 0 without a selection, since anchor and caret are then equal.
    return static_cast<int>(FControl->selectionEnd() - FControl->selectionStart());
}

void TLongLineEdit::setReadOnly(bool readOnly) {
    if (isReadOnly() == readOnly) return;
    FControl->setReadOnly(readOnly);
    // Without the attribute Qt sends the widget no input method events; inputMethodEvent refuses
    // them as well while read-only.
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    updateMicroFocus();
    // The caret isn't drawn in a read-only line, and the style sees a different state for the
    // panel.
    update();
    SendReadOnlyChange(this);
}

// ---- keyboard -------------------------------------------------------------------------

bool TLongLineEdit::event(QEvent* e) {
    // Qt sends this event before it looks for a matching shortcut. Accepting it makes the key
    // arrive as an ordinary key press, so a window shortcut on the same keys doesn't take it away
    // from the line.
    if (e->type() == QEvent::ShortcutOverride &&
        FControl->claimsShortcut(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    return QWidget::event(e);
}

void TLongLineEdit::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Reported through the signals and left unaccepted, so that it goes on to the
        // parent widgets, as QLineEdit does. TMainForm is a plain widget that connects to
        // neither signal and has no default button and no key handling of its own, so in
        // the window Return in the line does nothing.
        emit returnPressed();
        emit editingFinished();
        e->ignore();
        return;
    }
    // A key the control doesn't handle stays unaccepted and travels on to the parent widget.
    e->setAccepted(FControl->processKeyEvent(e));
}

// ---- geometry and view ------------------------------------------------------------

void TLongLineEdit::initStyleOption(QStyleOptionFrame* option) const {
    option->initFrom(this);
    // Takes the contents rectangle in place of the whole widget, so margins set on the widget lie
    // outside the frame.
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    if (isReadOnly()) option->state |= QStyle::State_ReadOnly;
    option->features = QStyleOptionFrame::None;
}

QSize TLongLineEdit::sizeHint() const {
    // Applies the style's polishing first, since it may change the font measured below.
    ensurePolished();
    const QFontMetrics fm(font());
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    // A small font doesn't shrink the line below 14 pixels or the small icon size less 2. With a
    // font height of 13 and icons of 16 this is max(13, max(14, 14)) + 2 = 16, before the style
    // adds its frame.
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
    // The narrowest useful line still has room for the font's widest character.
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
    // An odd leftover pixel goes above the text: with a contents height of 20 and a font height of
    // 15, (20 - 15 + 1) / 2 leaves 3 pixels above and 2 below.
    return QRect(r.x() + kHorizontalMargin, r.y() + (r.height() - h + 1) / 2,
                 r.width() - 2 * kHorizontalMargin, h);
}

// Tells the view the line's width, after the widget's size or style changed (new
// margins come as a resize).
void TLongLineEdit::fitViewWidth() {
    FView->setWidth(lineRect().width());
}

qsizetype TLongLineEdit::positionAtPoint(const QPointF& p, bool onCharacter) const {
    // Only x counts, so a drag that strays above or below the line still selects. A point left of
    // the line gives a negative x, which the view resolves to text scrolled out on that side.
    return FView->positionAt(p.x() - lineRect().x(), onCharacter);
}

int TLongLineEdit::cursorPositionAt(const QPoint& pos) const {
    return static_cast<int>(positionAtPoint(pos));
}

QRect TLongLineEdit::cursorRect() const {
    const QRect line = lineRect();
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    // The width is kept at one pixel or more, so a style that reports 0 still gets a visible
    // caret.
    return QRect(line.x() + qRound(FView->caretX()), line.y(), std::max(1, caretWidth),
                 line.height());
}

QRect TLongLineEdit::characterRect(qsizetype pos) const {
    const auto span = FView->characterSpan(pos);
    // A character outside the laid-out slice has no known place and gives an empty rectangle.
    if (!span) return {};
    const QRect line = lineRect();
    const int left = line.x() + qRound(span->Left);
    const int right = line.x() + qRound(span->Right);
    return QRect(left, line.y(), std::max(1, right - left), line.height());
}

// ---- painting -----------------------------------------------------------------------

void TLongLineEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    // The slice starts a couple of characters before the first visible one and may run past the
    // right end. The clip keeps those parts off the frame, while the small margins beside the line
    // still show them.
    painter.setClipRect(style()->subElementRect(QStyle::SE_LineEditContents, &panel, this));

    const QPalette& pal = palette();
    QTextCharFormat selected;
    selected.setBackground(pal.brush(QPalette::Highlight));
    selected.setForeground(pal.brush(QPalette::HighlightedText));
    painter.setPen(pal.text().color());
    // Without a selection start and end are equal, and the view then adds no selected format.
    FView->draw(painter, lineRect().topLeft(), FControl->selectionStart(), FControl->selectionEnd(),
                selected);

    const bool caretShown =
        FCaretOn && hasFocus() && !isReadOnly() &&
        (!hasSelectedText() ||
         style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &panel, this));
    // Painted last so that the text doesn't cover it.
    if (caretShown) painter.fillRect(cursorRect(), pal.text());
}

void TLongLineEdit::restartBlink() {
    if (!hasFocus()) return;
    FCaretOn = true;
    // The flash time covers a whole cycle of on and off, so the timer runs at half of it: 1000
    // gives a toggle every 500 ms. Below 2 the half would be 0, and the caret stays on without a
    // timer.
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
    // The replacement range is relative to the caret and is used only when nothing is selected;
    // otherwise the selection is what gets replaced. With the caret at 10, a start of -3 and a
    // length of 3 replace characters 7 to 10. Clamping keeps a range that runs over either end
    // within the text.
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
    // The window's ends are moved to cluster starts so that the text handed out doesn't split a
    // character.
    const qsizetype begin =
        FControl->clusterStart(std::max<qsizetype>(0, FControl->cursor() - kSurroundingReach));
    const qsizetype end =
        FControl->clusterStart(std::min(n, FControl->cursor() + kSurroundingReach));
    // Positions are given relative to the surrounding text, so both must use the same begin. In a
    // long line with the caret at 10000, begin is about 9488 and the caret is reported near 512;
    // an anchor at 0, far outside the window, is clamped and reported as 0.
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
        // A selection reaching out of the window is cut to the part inside it, in step with the
        // clamped anchor.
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
    // Qt reports the third click of a triple click as an ordinary press, so it is recognised here
    // from the double click noted in mouseDoubleClickEvent. Returning early starts no drag that
    // would alter the full selection.
    if (FTripleClick.ThirdPress(e->position().toPoint())) {
        selectAll();
        return;
    }
    // With Shift the anchor stays and the selection is extended; without it caret and anchor both
    // go to the click.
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
        // Started only when idle: restarting it on each move would keep putting off the next
        // scroll step while the mouse is moving.
        if (!FScrollTimer.isActive()) FScrollTimer.start(kScrollInterval, this);
    } else {
        FScrollTimer.stop();
    }
    const qsizetype pos = positionAtPoint(FDragPoint);
    // Dragging by characters leaves the anchor at the press. Dragging by words swaps the anchor so
    // that the first word stays selected: with that word at 10 to 15, reaching a word at 2 to 6
    // puts the caret at 2 and the anchor at 15, and reaching one at 18 to 23 puts them at 23 and
    // 10.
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
    // The timer ends itself here once the drag is over or the mouse is back within the line.
    if (!FSelecting || beyond == 0) {
        FScrollTimer.stop();
        return;
    }
    // One step, plus one for each full 8 pixels past the edge: 20 pixels away gives 1 + 2 = 3
    // steps per tick.
    const int steps = 1 + static_cast<int>(std::abs(beyond) / 8);
    // Nothing scrolls the view directly: moving the caret does, because the view follows it.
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
        // Moving the caret first drops the selection, so the paste goes in at the click and
        // doesn't replace selected text.
        FControl->moveCursor(positionAtPoint(e->position()), false);
        FControl->paste(QClipboard::Selection);
    }
}

void TLongLineEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() != Qt::LeftButton) return;
    if (FControl->size() > 0) {
        // Asks for the character under the mouse, not the nearest gap: a click on the right half
        // of a word's last letter would otherwise land behind the word and could pick the
        // separators.
        std::tie(FWordStart, FWordEnd) = FControl->wordAt(positionAtPoint(e->position(), true));
        FControl->moveCaret(FWordEnd, FWordStart);
    }
    // Still selecting until the button is released, so a drag from here grows the selection by
    // words.
    FSelecting = true;
    FWordSelecting = true;
    FTripleClick.DoubleClicked(e->position().toPoint());
}

// ---- focus, menu, state changes ----------------------------------------------------------

void TLongLineEdit::focusInEvent(QFocusEvent* e) {
    const Qt::FocusReason reason = e->reason();
    // Arriving by keyboard selects the whole text, ready to be typed over, unless a selection is
    // already there. A mouse click is left out because the press sets the caret itself.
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
    // The selection survives a switch to another window and the opening of a popup; the context
    // menu's Cut and Copy depend on it.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) deselect();
    stopBlink();
    // Opening the line's own context menu, a child of this widget, doesn't count as the end of
    // editing.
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
        // Text after a tab appears in the menu's shortcut column without registering a shortcut,
        // so the keys keep going through keyPressEvent. Delete passes UnknownKey, whose sequence
        // is empty, and shows none.
        if (!shortcut.isEmpty()) text += u'\t' + shortcut.toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    const bool selected = hasSelectedText();
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    const bool clipHasText = clip && clip->hasText();
    // The labels use the QLineEdit translation context, so Qt's own translations apply to them.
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
    // Offered only while there is text that isn't selected yet.
    add(QCoreApplication::translate("QLineEdit", "Select All"), QKeySequence::SelectAll,
        "select-all", !FControl->text().isEmpty() && selectionLength() != FControl->text().size(),
        [this] { selectAll(); });
    return menu;
}

void TLongLineEdit::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createStandardContextMenu();
    // popup returns at once, so the menu can't be deleted here and removes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TLongLineEdit::changeEvent(QEvent* e) {
    switch (e->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
            // The slice was measured in the old font and has to be laid out again. The width
            // follows, since a new style may place the contents differently, and the size hints
            // depend on both.
            FView->setFont(font(), this);
            fitViewWidth();
            updateGeometry();
            update();
            break;
        case QEvent::PaletteChange:
        case QEvent::EnabledChange:
        case QEvent::ActivationChange:
            // These change the colours in use, not the measurements, so repainting is enough.
            update();
            break;
        default:
            break;
    }
    QWidget::changeEvent(e);
}

void TLongLineEdit::resizeEvent(QResizeEvent* e) {
    // Setting the width also scrolls the view where needed to keep the caret visible in a narrower
    // line.
    fitViewWidth();
    QWidget::resizeEvent(e);
}

void TLongLineEdit::timerEvent(QTimerEvent* e) {
    if (e->timerId() == FBlinkTimer.timerId()) {
        FCaretOn = !FCaretOn;
        // A blink repaints just the strip around the caret, not the whole line.
        update(cursorRect().adjusted(-1, 0, 1, 0));
    } else if (e->timerId() == FScrollTimer.timerId()) {
        autoScroll();
    } else {
        QWidget::timerEvent(e);
    }
}
