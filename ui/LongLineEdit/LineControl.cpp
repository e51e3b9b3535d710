#include "LineControl.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTextBoundaryFinder>
#include <algorithm>

#include "PathWords.h"

namespace {

// No character cluster is taken to be longer than this, so cluster boundaries are
// looked for within this many code units on either side instead of in the whole line.
constexpr qsizetype kClusterReach = 64;

constexpr std::size_t kHistoryLimit = 1000;

using TAction = TLineControl::TAction;

// The key table: the first binding whose key sequence matches decides. Claimed keys
// are taken by the edit even where a window shortcut uses them.
// A binding names either one of the platform's standard keys, or (as UnknownKey) one key
// with exactly its modifiers, the keypad aside.
struct TBinding {
    QKeySequence::StandardKey Key;
    TAction Action;
    bool Claimed;
    Qt::Key PlainKey = Qt::Key_unknown;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;

    bool Matches(const QKeyEvent* e) const {
        if (Key != QKeySequence::UnknownKey) return e->matches(Key);
        return e->key() == PlainKey && (e->modifiers() & ~Qt::KeypadModifier) == Modifiers;
    }
};

const TBinding kBindings[] = {
    {QKeySequence::Undo, TAction::Undo, true},
    {QKeySequence::Redo, TAction::Redo, true},
    {QKeySequence::SelectAll, TAction::SelectAll, true},
    {QKeySequence::Copy, TAction::Copy, true},
    {QKeySequence::Paste, TAction::Paste, true},
    {QKeySequence::Cut, TAction::Cut, true},
    {QKeySequence::DeleteEndOfLine, TAction::DeleteEndOfLine, true},
    {QKeySequence::MoveToStartOfLine, TAction::Home, true},
    {QKeySequence::MoveToStartOfBlock, TAction::Home, true},
    {QKeySequence::MoveToStartOfDocument, TAction::Home, false},
    {QKeySequence::MoveToEndOfLine, TAction::End, true},
    {QKeySequence::MoveToEndOfBlock, TAction::End, true},
    {QKeySequence::MoveToEndOfDocument, TAction::End, false},
    {QKeySequence::SelectStartOfLine, TAction::SelectHome, true},
    {QKeySequence::SelectStartOfBlock, TAction::SelectHome, true},
    {QKeySequence::SelectStartOfDocument, TAction::SelectHome, false},
    {QKeySequence::SelectEndOfLine, TAction::SelectEnd, true},
    {QKeySequence::SelectEndOfBlock, TAction::SelectEnd, true},
    {QKeySequence::SelectEndOfDocument, TAction::SelectEnd, false},
    {QKeySequence::MoveToNextChar, TAction::Right, true},
    {QKeySequence::MoveToPreviousChar, TAction::Left, true},
    {QKeySequence::SelectNextChar, TAction::SelectRight, true},
    {QKeySequence::SelectPreviousChar, TAction::SelectLeft, true},
    {QKeySequence::MoveToNextWord, TAction::WordRight, true},
    {QKeySequence::MoveToPreviousWord, TAction::WordLeft, true},
    {QKeySequence::SelectNextWord, TAction::SelectWordRight, true},
    {QKeySequence::SelectPreviousWord, TAction::SelectWordLeft, true},
    {QKeySequence::Delete, TAction::Delete, true},
    {QKeySequence::DeleteStartOfWord, TAction::DeleteWordBack, true},
    {QKeySequence::DeleteEndOfWord, TAction::DeleteWordForward, true},
    {QKeySequence::Backspace, TAction::Backspace, true},
    // Redo by Ctrl+Y and Ctrl+Shift+Z whichever key scheme the platform follows, and
    // delete backwards by Backspace with Shift too.
    {QKeySequence::UnknownKey, TAction::Redo, true, Qt::Key_Y, Qt::ControlModifier},
    {QKeySequence::UnknownKey, TAction::Redo, true, Qt::Key_Z,
     Qt::ControlModifier | Qt::ShiftModifier},
    {QKeySequence::UnknownKey, TAction::Backspace, true, Qt::Key_Backspace, Qt::NoModifier},
    {QKeySequence::UnknownKey, TAction::Backspace, true, Qt::Key_Backspace, Qt::ShiftModifier},
};

bool isEdit(TAction action) {
    switch (action) {
        case TAction::Undo:
        case TAction::Redo:
        case TAction::Paste:
        case TAction::Cut:
        case TAction::DeleteEndOfLine:
        case TAction::Delete:
        case TAction::DeleteWordBack:
        case TAction::DeleteWordForward:
        case TAction::Backspace:
        case TAction::Type:
            return true;
        default:
            return false;
    }
}

// Whether a key press types text rather than commanding.
bool isTypedText(const QKeyEvent* e) {
    const QString text = e->text();
    if (text.isEmpty()) return false;
    const QChar first = text.front();
    // Joiners and direction marks, which some layouts type with Ctrl+Shift.
    if (first.category() == QChar::Other_Format) return true;
    const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    // AltGr arrives as Ctrl+Alt and types; Ctrl, Alt or Meta alone command.
    if (mods != Qt::NoModifier && mods != (Qt::ControlModifier | Qt::AltModifier)) return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
           (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

}  // namespace

TLineControl::TLineControl(QObject* parent) : QObject(parent) {}

// ---- clusters and words -----------------------------------------------------------

qsizetype TLineControl::nextCluster(qsizetype pos) const {
    const QStringView text(FText);
    if (pos >= text.size()) return text.size();
    const qsizetype end = std::min(text.size(), pos + kClusterReach);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.sliced(pos, end - pos));
    const qsizetype next = finder.toNextBoundary();
    return next > 0 ? pos + next : end;
}

qsizetype TLineControl::previousCluster(qsizetype pos) const {
    const QStringView text(FText);
    if (pos <= 0) return 0;
    const qsizetype begin = std::max<qsizetype>(0, pos - kClusterReach);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.sliced(begin, pos - begin));
    finder.toEnd();
    const qsizetype previous = finder.toPreviousBoundary();
    return previous >= 0 ? begin + previous : begin;
}

// pos when it lies between two clusters, else the start of the cluster it cuts (never
// between the halves of a surrogate pair).
qsizetype TLineControl::clusterStart(qsizetype pos) const {
    const QStringView text(FText);
    if (pos <= 0) return 0;
    if (pos >= text.size()) return text.size();
    const qsizetype begin = std::max<qsizetype>(0, pos - kClusterReach);
    const qsizetype end = std::min(text.size(), pos + kClusterReach);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.sliced(begin, end - begin));
    finder.setPosition(pos - begin);
    if (finder.isAtBoundary()) return pos;
    const qsizetype previous = finder.toPreviousBoundary();
    return previous >= 0 ? begin + previous : begin;
}

// A word may start inside a cluster (a combining mark after a separator): the stop is
// then the end of that cluster going forward, its start going back, so that the caret
// never splits it and every move still gets somewhere.
qsizetype TLineControl::clusterEnd(qsizetype pos) const {
    const qsizetype start = clusterStart(pos);
    return start == pos ? pos : nextCluster(start);
}

qsizetype TLineControl::nextWordStart(qsizetype pos) const {
    return clusterEnd(NextPathWordStop(FText, pos));
}

qsizetype TLineControl::previousWordStart(qsizetype pos) const {
    return clusterStart(PreviousPathWordStop(FText, pos));
}

std::pair<qsizetype, qsizetype> TLineControl::wordAt(qsizetype pos) const {
    const TPathRun run = PathRunAt(FText, pos);
    return {run.Start, run.End};
}

qsizetype TLineControl::wordStartAt(qsizetype pos) const {
    while (pos > 0 && !IsPathSeparator(FText.at(pos - 1))) --pos;
    return pos;
}

qsizetype TLineControl::wordEndAt(qsizetype pos) const {
    const qsizetype n = FText.size();
    if (pos > 0 && !IsPathSeparator(FText.at(pos - 1)))
        while (pos < n && !IsPathSeparator(FText.at(pos))) ++pos;
    return pos;
}

// ---- caret and selection ------------------------------------------------------------

QString TLineControl::selectedText() const {
    if (!hasSelectedText()) return {};
    return FText.mid(selectionStart(), selectionEnd() - selectionStart());
}

void TLineControl::moveCaret(qsizetype cursor, qsizetype anchor) {
    cursor = clusterStart(cursor);
    anchor = clusterStart(anchor);
    FMergeTyping = false;
    TLineChange change;
    change.OldCursor = FCursor;
    change.SelectionChanged = (hasSelectedText() || anchor != cursor) &&
                              std::minmax(FAnchor, FCursor) != std::minmax(anchor, cursor);
    FCursor = cursor;
    FAnchor = anchor;
    finish(std::move(change), false);
}

void TLineControl::setCursorPosition(qsizetype pos) {
    if (pos > FText.size()) return;
    moveCursor(clusterStart(std::max<qsizetype>(0, pos)), false);
}

// Selects length characters from start (backwards for a negative length); the caret
// ends at start + length.
void TLineControl::setSelection(qsizetype start, qsizetype length) {
    const qsizetype n = FText.size();
    if (start < 0 || start > n) return;
    const qsizetype end = std::clamp<qsizetype>(start + length, 0, n);
    moveCaret(clusterStart(end), clusterStart(start));
}

void TLineControl::cursorForward(bool mark, int steps) {
    qsizetype pos = FCursor;
    for (; steps > 0; --steps) pos = nextCluster(pos);
    for (; steps < 0; ++steps) pos = previousCluster(pos);
    moveCursor(pos, mark);
}

// ---- editing -----------------------------------------------------------------------

void TLineControl::setText(const QString& text) {
    TLineChange change;
    change.TextChanged = text != FText;
    change.Reset = true;
    change.Removed = FText;
    change.Inserted = text;
    change.OldCursor = FCursor;
    change.SelectionChanged = hasSelectedText();
    FText = text;
    FCursor = FAnchor = FText.size();
    FHistory.clear();
    FHistoryPos = 0;
    FMergeTyping = false;
    FModified = false;
    finish(std::move(change), false);
}

// Records the change for undo, then makes it; consecutive typing is one undo step, and
// nothing but typing ever joins it.
void TLineControl::record(qsizetype from, qsizetype to, const QString& with, TKind kind) {
    if (from == to && with.isEmpty()) return;
    const bool typing = kind == TKind::Typing;
    const bool merge = typing && FMergeTyping && from == to && FHistoryPos == FHistory.size() &&
                       !FHistory.empty() && FHistory.back().Typing &&
                       FHistory.back().From + FHistory.back().Inserted.size() == from;
    const QString removed = FText.mid(from, to - from);
    if (merge) {
        FHistory.back().Inserted += with;
    } else {
        FHistory.resize(FHistoryPos);
        FHistory.push_back(TEdit{from, removed, with, FCursor, FAnchor, typing});
        if (FHistory.size() > kHistoryLimit) FHistory.erase(FHistory.begin());
        FHistoryPos = FHistory.size();
    }
    const qsizetype caret = from + with.size();
    apply(from, removed, with, caret, caret, kind != TKind::Program);
    FMergeTyping = typing;
}

// Replaces removed, which stands at from, by with.
void TLineControl::apply(qsizetype from, const QString& removed, const QString& with,
                         qsizetype cursor, qsizetype anchor, bool edited) {
    TLineChange change;
    change.TextChanged = true;
    change.From = from;
    change.Removed = removed;
    change.Inserted = with;
    change.OldCursor = FCursor;
    const bool hadSelection = hasSelectedText();
    FText.replace(from, removed.size(), with);
    // Text put in front of a combining mark takes it into its last cluster: the caret
    // then goes past the mark too.
    FCursor = clusterEnd(cursor);
    FAnchor = clusterEnd(anchor);
    change.SelectionChanged = hadSelection || hasSelectedText();
    if (edited) FModified = true;
    finish(std::move(change), edited);
}

// The one place the signals leave: the widget's first, then the public ones.
void TLineControl::finish(TLineChange change, bool edited) {
    change.CursorMoved = change.OldCursor != FCursor;
    emit changed(change);
    if (change.TextChanged) {
        if (edited) emit textEdited(FText);
        emit textChanged(FText);
    }
    if (change.SelectionChanged) emit selectionChanged();
    if (change.CursorMoved)
        emit cursorPositionChanged(static_cast<int>(change.OldCursor), static_cast<int>(FCursor));
}

void TLineControl::replace(qsizetype from, qsizetype to, const QString& with) {
    if (FReadOnly) return;
    from = std::clamp<qsizetype>(from, 0, FText.size());
    to = std::clamp<qsizetype>(to, from, FText.size());
    record(from, to, with, TKind::Edit);
}

void TLineControl::removeSelection() {
    if (hasSelectedText()) replace(selectionStart(), selectionEnd(), QString());
}

void TLineControl::insert(const QString& newText) {
    replace(selectionStart(), selectionEnd(), newText);
}

void TLineControl::type(const QString& typed) {
    if (FReadOnly || typed.isEmpty()) return;
    record(selectionStart(), selectionEnd(), typed, TKind::Typing);
}

void TLineControl::clear() {
    record(0, FText.size(), QString(), TKind::Program);
}

// Backspace takes one code point (so an accent typed after a letter goes alone), Delete
// a whole cluster, as QLineEdit does.
void TLineControl::backspace() {
    if (FReadOnly) return;
    if (hasSelectedText()) {
        removeSelection();
        return;
    }
    if (FCursor == 0) return;
    qsizetype from = FCursor - 1;
    if (from > 0 && FText.at(from).isLowSurrogate() && FText.at(from - 1).isHighSurrogate()) --from;
    replace(from, FCursor, QString());
}

void TLineControl::del() {
    if (hasSelectedText())
        removeSelection();
    else
        replace(FCursor, nextCluster(FCursor), QString());
}

void TLineControl::undo() {
    if (FReadOnly || FHistoryPos == 0) return;
    const TEdit edit = FHistory[--FHistoryPos];
    FMergeTyping = false;
    apply(edit.From, edit.Inserted, edit.Removed, edit.CursorBefore, edit.AnchorBefore, true);
}

void TLineControl::redo() {
    if (FReadOnly || FHistoryPos >= FHistory.size()) return;
    const TEdit edit = FHistory[FHistoryPos++];
    FMergeTyping = false;
    const qsizetype caret = edit.From + edit.Inserted.size();
    apply(edit.From, edit.Removed, edit.Inserted, caret, caret, true);
}

void TLineControl::copy(QClipboard::Mode mode) const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!hasSelectedText()) return;
    if (mode == QClipboard::Selection && !clipboard->supportsSelection()) return;
    clipboard->setText(selectedText(), mode);
}

void TLineControl::cut() {
    if (FReadOnly || !hasSelectedText()) return;
    copy();
    removeSelection();
}

void TLineControl::paste(QClipboard::Mode mode) {
    if (FReadOnly) return;
    const QString clip = QGuiApplication::clipboard()->text(mode);
    if (clip.isEmpty() && !hasSelectedText()) return;
    insert(clip);
}

// ---- keys --------------------------------------------------------------------------

bool TLineControl::actionFor(const QKeyEvent* e, TAction* action, bool* claimed) const {
    bool found = false;
    bool claim = true;
    for (const TBinding& binding : kBindings)
        if (binding.Matches(e)) {
            *action = binding.Action;
            claim = binding.Claimed;
            found = true;
            break;
        }
    // Whatever types text, where no binding claims the key first.
    if (!found && isTypedText(e)) {
        *action = TAction::Type;
        found = true;
    }
    if (claimed) *claimed = claim;
    return found && !(FReadOnly && isEdit(*action));
}

bool TLineControl::processKeyEvent(const QKeyEvent* e) {
    TAction action{};
    if (!actionFor(e, &action)) return false;
    run(action, e);
    copy(QClipboard::Selection);
    return true;
}

bool TLineControl::claimsShortcut(const QKeyEvent* e) const {
    TAction action{};
    bool claimed = false;
    return actionFor(e, &action, &claimed) && claimed;
}

void TLineControl::run(TAction action, const QKeyEvent* e) {
    switch (action) {
        case TAction::Undo:
            return undo();
        case TAction::Redo:
            return redo();
        case TAction::SelectAll:
            return selectAll();
        case TAction::Copy:
            return copy();
        case TAction::Paste:
            return paste();
        case TAction::Cut:
            return cut();
        case TAction::DeleteEndOfLine:
            moveCaret(FText.size(), FCursor);
            return cut();
        case TAction::Home:
            return home(false);
        case TAction::End:
            return end(false);
        case TAction::SelectHome:
            return home(true);
        case TAction::SelectEnd:
            return end(true);
        case TAction::Right:
            // With a selection, Right goes to its right end rather than one past the caret.
            if (hasSelectedText()) return moveCursor(selectionEnd(), false);
            return cursorForward(false);
        case TAction::Left:
            if (hasSelectedText()) return moveCursor(selectionStart(), false);
            return cursorForward(false, -1);
        case TAction::SelectRight:
            return cursorForward(true);
        case TAction::SelectLeft:
            return cursorForward(true, -1);
        case TAction::WordRight:
            return cursorWordForward(false);
        case TAction::WordLeft:
            return cursorWordBackward(false);
        case TAction::SelectWordRight:
            return cursorWordForward(true);
        case TAction::SelectWordLeft:
            return cursorWordBackward(true);
        case TAction::Delete:
            return del();
        case TAction::DeleteWordBack:
            if (hasSelectedText()) return removeSelection();
            return replace(previousWordStart(FCursor), FCursor, QString());
        case TAction::DeleteWordForward:
            if (hasSelectedText()) return removeSelection();
            return replace(FCursor, nextWordStart(FCursor), QString());
        case TAction::Backspace:
            return backspace();
        case TAction::Type: {
            QString typed = e->text();
            typed.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
            return type(typed);
        }
    }
}
