#include "ListAccessible.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "ResultMemo.h"
#include "TextAccessible.h"

namespace {

// The list as the accessible text interface sees it: its document, whose positions are
// the text's offsets (a line separator inside a block and the end of a block are one
// character each).
class TListAdapter : public TTextAdapter {
  public:
    explicit TListAdapter(QPlainTextEdit* List) : FList(List) {}

    qsizetype Length() const override { return Document()->characterCount() - 1; }
    // Only the blocks that hold [From, To) are read.
    QString Piece(qsizetype From, qsizetype To) const override {
        QString Read;
        Read.reserve(To - From);
        for (QTextBlock Block = Document()->findBlock(static_cast<int>(From));
             Block.isValid() && Block.position() < To; Block = Block.next()) {
            const qsizetype Start = Block.position();
            QString Line = Block.text() + u'\n';
            for (QChar& Char : Line)
                if (Char == QChar::LineSeparator) Char = u'\n';
            const qsizetype Begin = std::max<qsizetype>(From - Start, 0);
            const qsizetype End = std::min<qsizetype>(To - Start, Line.size());
            Read += QStringView(Line).sliced(Begin, End - Begin);
        }
        return Read;
    }
    qsizetype Caret() const override { return FList->textCursor().position(); }
    std::pair<qsizetype, qsizetype> Selection() const override {
        const QTextCursor Cursor = FList->textCursor();
        return {Cursor.selectionStart(), Cursor.selectionEnd()};
    }
    void MoveCaret(qsizetype Caret, qsizetype Anchor) override {
        QTextCursor Cursor(Document());
        Cursor.setPosition(static_cast<int>(Anchor));
        Cursor.setPosition(static_cast<int>(Caret), QTextCursor::KeepAnchor);
        FList->setTextCursor(Cursor);
    }
    bool ReadOnly() const override { return FList->isReadOnly(); }
    bool MultiLine() const override { return true; }
    void Replace(qsizetype From, qsizetype To, const QString& With) override {
        QTextCursor Cursor(Document());
        Cursor.setPosition(static_cast<int>(From));
        Cursor.setPosition(static_cast<int>(To), QTextCursor::KeepAnchor);
        Cursor.insertText(With);
    }
    // From the caret's place before the character to the one after it, on its line.
    QRect CharacterBox(qsizetype At) const override {
        QTextCursor Cursor(Document());
        Cursor.setPosition(static_cast<int>(At));
        const QRect Left = FList->cursorRect(Cursor);
        Cursor.movePosition(QTextCursor::NextCharacter);
        const QRect Right = FList->cursorRect(Cursor);
        const int Width = Right.top() == Left.top() ? Right.left() - Left.left() : 1;
        const QPoint Shift = FList->viewport()->pos();
        return QRect(Left.topLeft() + Shift, QSize(std::max(1, Width), Left.height()));
    }
    qsizetype OffsetAt(const QPoint& InControl) const override {
        return FList->cursorForPosition(InControl - FList->viewport()->pos()).position();
    }

  private:
    QTextDocument* Document() const { return FList->document(); }
    QPlainTextEdit* FList;
};

}  // namespace

void InstallListAccessibility() {
    InstallTextAccessible<TResultMemo, TListAdapter>();
}

void BoundListTextEvents(QPlainTextEdit* List) {
    QTextDocument* Document = List->document();
    // Qt's text control is the edit's child that listens to the document's changes.
    for (QObject* Child : List->children())
        if (Child->inherits("QWidgetTextControl"))
            QObject::disconnect(Document, &QTextDocument::contentsChange, Child, nullptr);
    QObject::connect(Document, &QTextDocument::contentsChange, List,
                     [List, Document](int From, int Removed, int Added) {
                         if (!QAccessible::isActive() || List->document() != Document) return;
                         // Qt tells only how many characters went: they stand as blanks, as in Qt's
                         // own.
                         const qsizetype Gone = std::min<qsizetype>(Removed, KEventReach);
                         QTextCursor Cursor(Document);
                         Cursor.setPosition(From);
                         Cursor.setPosition(std::min(Document->characterCount() - 1,
                                                     From + std::min<int>(Added, KEventReach)),
                                            QTextCursor::KeepAnchor);
                         QString Inserted = Cursor.selectedText();
                         Inserted.replace(QChar::ParagraphSeparator, u'\n');
                         Inserted.replace(QChar::LineSeparator, u'\n');
                         SendTextChange(List, From, QString(Gone, u' '), Inserted);
                     });
}
