#pragma once

#include <QBasicTimer>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>

#include "LineControl.h"
#include "TripleClick.h"

class QMenu;
class TLineView;
class QStyleOptionFrame;

// A single-line edit for lines of any length: the library path line of a big tree runs
// to megabytes, and QLineEdit lays out its whole text on every change and paint (about
// a second each for 3.4 MB). This edit keeps the text as one QString but lays out only
// the characters around the visible part, so setting, painting, scrolling and typing
// cost the same for a hundred characters and for millions, apart from copying or
// moving the string itself.
//
// As QLineEdit leaves its editing rules to a line control, this widget leaves the text,
// the caret, the selection, undo and the key bindings to a TLineControl, and what part
// of the line shows (the laid-out slices, keeping the caret in view, x to position and
// back) to a TLineView; it keeps the frame and where the line goes in it, painting,
// mouse, key and focus events and the accessibility interface. It tells the view of
// every change of the text, the caret, the width and the font as it happens, so that
// its const getters only read. The names follow QLineEdit wherever it has one.
//
// Not offered, compared with QLineEdit: right-to-left layout and right or centred
// alignment (text runs left to right; a right-to-left run inside it is shaped but
// the caret moves logically), placeholder text, maxLength, validators, input masks,
// echo modes, clear button and actions, completer, drag and drop of text, overwrite
// mode, preedit display of input methods (only committed text is inserted). Tabs and
// line breaks show as spaces. The text is centred on the font's height, where QLineEdit
// centres on its whole text's ink height when that is taller (a pixel higher with some
// fonts and texts). Words are a path's names (PathWords.h), not Unicode words, so
// Ctrl+arrows and double clicks step through a path's folders. Screen readers get
// character rectangles only for the laid-out part of the line around the view, and
// every look-up within 1,024 characters of the offset (TextAccessible.h).
class TLongLineEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition)
    Q_PROPERTY(bool hasSelectedText READ hasSelectedText)
    Q_PROPERTY(QString selectedText READ selectedText)
    Q_PROPERTY(bool modified READ isModified WRITE setModified DESIGNABLE false)
    Q_PROPERTY(bool undoAvailable READ isUndoAvailable)
    Q_PROPERTY(bool redoAvailable READ isRedoAvailable)

  public:
    explicit TLongLineEdit(QWidget* parent = nullptr);
    explicit TLongLineEdit(const QString& text, QWidget* parent = nullptr);
    ~TLongLineEdit() override;

    // The editing state; its signals are also this widget's.
    TLineControl& control() { return *FControl; }
    const TLineControl& control() const { return *FControl; }

    QString text() const { return FControl->text(); }

    int cursorPosition() const { return static_cast<int>(FControl->cursor()); }
    void setCursorPosition(int pos) { FControl->setCursorPosition(pos); }
    // Position (0..length) nearest to the point, in widget coordinates.
    int cursorPositionAt(const QPoint& pos) const;
    // The caret's rectangle in widget coordinates, whether or not it is being drawn.
    QRect cursorRect() const;
    // The rectangle of the character at pos in widget coordinates, for characters in
    // the laid-out part of the line (the view and a little around it); empty elsewhere.
    QRect characterRect(qsizetype pos) const;

    void cursorForward(bool mark, int steps = 1) { FControl->cursorForward(mark, steps); }
    void cursorBackward(bool mark, int steps = 1) { FControl->cursorForward(mark, -steps); }
    void cursorWordForward(bool mark) { FControl->cursorWordForward(mark); }
    void cursorWordBackward(bool mark) { FControl->cursorWordBackward(mark); }
    void backspace() { FControl->backspace(); }
    void del() { FControl->del(); }
    void home(bool mark) { FControl->home(mark); }
    void end(bool mark) { FControl->end(mark); }
    void insert(const QString& newText) { FControl->insert(newText); }

    bool hasSelectedText() const { return FControl->hasSelectedText(); }
    QString selectedText() const { return FControl->selectedText(); }
    int selectionStart() const;  // -1 without a selection
    int selectionEnd() const;    // -1 without a selection
    int selectionLength() const;
    // Selects length characters from start (backwards for a negative length); the caret
    // ends at start + length.
    void setSelection(int start, int length) { FControl->setSelection(start, length); }

    bool isReadOnly() const { return FControl->isReadOnly(); }
    void setReadOnly(bool readOnly);
    bool isModified() const { return FControl->isModified(); }
    void setModified(bool modified) { FControl->setModified(modified); }
    bool isUndoAvailable() const { return FControl->isUndoAvailable(); }
    bool isRedoAvailable() const { return FControl->isRedoAvailable(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The menu a right click opens (Undo, Redo, Cut, Copy, Paste, Delete, Select All),
    // in QLineEdit's words and so in its translations; the caller owns it.
    QMenu* createStandardContextMenu();

  public slots:
    // Replaces the whole text, clears the undo history, puts the caret at the end.
    void setText(const QString& text) { FControl->setText(text); }
    void clear() { FControl->clear(); }
    void selectAll() { FControl->selectAll(); }
    void deselect() { FControl->deselect(); }
    void undo() { FControl->undo(); }
    void redo() { FControl->redo(); }
    void cut() { FControl->cut(); }
    void copy() const { FControl->copy(); }
    void paste() { FControl->paste(); }

  signals:
    void textChanged(const QString& text);  // every change, programmatic ones too
    void textEdited(const QString& text);   // changes made through editing, not setText/clear
    void cursorPositionChanged(int oldPos, int newPos);
    void selectionChanged();
    void returnPressed();
    void editingFinished();

  protected:
    void initStyleOption(QStyleOptionFrame* option) const;

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

  private:
    void onChange(const TLineChange& change);
    void notifyAccessibility(const TLineChange& change);

    QRect lineRect() const;
    void fitViewWidth();
    qsizetype positionAtPoint(const QPointF& p, bool onCharacter = false) const;

    void restartBlink();
    void stopBlink();
    void autoScroll();

    TLineControl* FControl;
    std::unique_ptr<TLineView> FView;  // what part of the line shows; follows FControl

    QBasicTimer FBlinkTimer;
    bool FCaretOn = false;

    QBasicTimer FScrollTimer;  // scrolls while a drag stays past an edge
    TTripleClick FTripleClick;
    QPointF FDragPoint;
    bool FSelecting = false;
    bool FWordSelecting = false;
    qsizetype FWordStart = 0;
    qsizetype FWordEnd = 0;
};
