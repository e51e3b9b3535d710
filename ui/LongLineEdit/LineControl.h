#pragma once

#include <QClipboard>
#include <QObject>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

class QKeyEvent;

// One change of the line as the widget that shows it needs to hear about it: which
// characters went and came (the whole text for setText), and whether the caret and the
// selection moved. Sent before the public signals, so slots of those see a widget that
// is already up to date.
struct TLineChange {
    bool TextChanged = false;
    bool Reset = false;  // the whole text was replaced by setText
    qsizetype From = 0;
    QString Removed;
    QString Inserted;
    qsizetype OldCursor = 0;
    bool CursorMoved = false;
    bool SelectionChanged = false;
};

// The editing state of a single-line edit, without a widget: the text, the caret and the
// anchor of the selection, character and word moves, undo and redo, the key bindings,
// and the one place that sends the change signals. Positions are indices into the text
// (UTF-16 code units); the caret never stops inside a character cluster. Names follow
// QLineEdit's wherever it has one.
class TLineControl : public QObject {
    Q_OBJECT

  public:
    // What a key does; the table in the .cpp file maps the platform's key sequences here.
    enum class TAction {
        Undo,
        Redo,
        SelectAll,
        Copy,
        Paste,
        Cut,
        DeleteEndOfLine,
        Home,
        End,
        SelectHome,
        SelectEnd,
        Right,
        Left,
        SelectRight,
        SelectLeft,
        WordRight,
        WordLeft,
        SelectWordRight,
        SelectWordLeft,
        Delete,
        DeleteWordBack,
        DeleteWordForward,
        Backspace,
        Type,
    };

    explicit TLineControl(QObject* parent = nullptr);

    const QString& text() const { return FText; }
    qsizetype size() const { return FText.size(); }
    qsizetype cursor() const { return FCursor; }
    qsizetype anchor() const { return FAnchor; }

    bool hasSelectedText() const { return FAnchor != FCursor; }
    qsizetype selectionStart() const { return std::min(FAnchor, FCursor); }
    qsizetype selectionEnd() const { return std::max(FAnchor, FCursor); }
    QString selectedText() const;

    bool isReadOnly() const { return FReadOnly; }
    void setReadOnly(bool readOnly) { FReadOnly = readOnly; }
    bool isModified() const { return FModified; }
    void setModified(bool modified) { FModified = modified; }
    bool isUndoAvailable() const { return FHistoryPos > 0; }
    bool isRedoAvailable() const { return FHistoryPos < FHistory.size(); }

    // Replaces the whole text, forgets the history, puts the caret at the end.
    void setText(const QString& text);
    // Puts the caret at cursor and the anchor at anchor (both moved to cluster starts).
    void moveCaret(qsizetype cursor, qsizetype anchor);
    void moveCursor(qsizetype pos, bool mark) { moveCaret(pos, mark ? FAnchor : pos); }
    void setCursorPosition(qsizetype pos);
    void setSelection(qsizetype start, qsizetype length);
    void selectAll() { moveCaret(FText.size(), 0); }
    void deselect() { moveCaret(FCursor, FCursor); }
    void cursorForward(bool mark, int steps = 1);
    void cursorWordForward(bool mark) { moveCursor(nextWordStart(FCursor), mark); }
    void cursorWordBackward(bool mark) { moveCursor(previousWordStart(FCursor), mark); }
    void home(bool mark) { moveCursor(0, mark); }
    void end(bool mark) { moveCursor(FText.size(), mark); }

    // Edits; a read-only control refuses them all, and typing alone merges into the
    // previous undo step.
    void insert(const QString& newText);
    void type(const QString& typed);
    void replace(qsizetype from, qsizetype to, const QString& with);
    void removeSelection();
    void backspace();
    void del();
    void clear();
    void undo();
    void redo();
    void cut();
    void copy(QClipboard::Mode mode = QClipboard::Clipboard) const;
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);

    // Words follow the path word rule (PathWords.h).
    qsizetype nextWordStart(qsizetype pos) const;
    qsizetype previousWordStart(qsizetype pos) const;
    // The word around the character at pos, or the run of separators there.
    std::pair<qsizetype, qsizetype> wordAt(qsizetype pos) const;
    // pos moved back to the start, or on to the end, of the word it stands in.
    qsizetype wordStartAt(qsizetype pos) const;
    qsizetype wordEndAt(qsizetype pos) const;

    // Cluster boundaries, looked for near pos only.
    qsizetype nextCluster(qsizetype pos) const;
    qsizetype previousCluster(qsizetype pos) const;
    qsizetype clusterStart(qsizetype pos) const;
    // pos when it lies between two clusters, else the end of the cluster it cuts.
    qsizetype clusterEnd(qsizetype pos) const;

    // The action a key press asks for, from the one key table; false when the key is
    // not this control's (or is an edit and the control is read-only). claimed tells
    // whether the key is taken even where a window shortcut uses it.
    bool actionFor(const QKeyEvent* e, TAction* action, bool* claimed = nullptr) const;
    // Does what the key asks; false when the key is not this control's. A handled key
    // leaves the selection in the primary selection, where the platform has one.
    bool processKeyEvent(const QKeyEvent* e);
    // Whether the control takes the key even where a window shortcut claims it.
    bool claimsShortcut(const QKeyEvent* e) const;

  signals:
    // For the widget showing the line; see TLineChange.
    void changed(const TLineChange& change);
    void textChanged(const QString& text);  // every change, programmatic ones too
    void textEdited(const QString& text);   // changes made through editing, not setText/clear
    void cursorPositionChanged(int oldPos, int newPos);
    void selectionChanged();

  private:
    struct TEdit {
        qsizetype From = 0;
        QString Removed;
        QString Inserted;
        qsizetype CursorBefore = 0;
        qsizetype AnchorBefore = 0;
        bool Typing = false;
    };
    enum class TKind { Program, Edit, Typing };

    void record(qsizetype from, qsizetype to, const QString& with, TKind kind);
    void apply(qsizetype from, const QString& removed, const QString& with, qsizetype cursor,
               qsizetype anchor, bool edited);
    void run(TAction action, const QKeyEvent* e);
    void finish(TLineChange change, bool edited);

    QString FText;
    qsizetype FCursor = 0;
    qsizetype FAnchor = 0;
    bool FReadOnly = false;
    bool FModified = false;

    std::vector<TEdit> FHistory;
    std::size_t FHistoryPos = 0;  // edits before it are done, from it on undone
    bool FMergeTyping = false;
};
