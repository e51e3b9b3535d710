#include "ListDocument.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "ListAccessible.h"
#include "TextBoundary.h"

std::unique_ptr<QTextDocument> BuildListDocument(TTextPieces Lines,
                                                 const std::function<bool()>& Stop) {
    auto Document = std::make_unique<QTextDocument>();
    Document->setUndoRedoEnabled(false);
    const std::size_t PerBlock = Lines.Entries() > KOneLinePerBlockUpTo ? KLinesPerBlock : 1;
    QTextCursor Cursor(Document.get());
    std::size_t Line = 0;
    // A piece at a time, so that a stop is heard within a piece; pieces hold whole lines,
    // so no name is cut.
    while (!Lines.Empty()) {
        if (Stop && Stop()) return nullptr;
        QString Slice = ListFromText(Lines.TakeFront());
        for (QChar& Char : Slice)
            if (Char == u'\n' && ++Line % PerBlock != 0) Char = QChar::LineSeparator;
        Cursor.insertText(Slice);
    }
    Document->setUndoRedoEnabled(true);
    Document->setModified(false);
    return Document;
}

void ShowListDocument(QPlainTextEdit* Edit, std::unique_ptr<QTextDocument> Document) {
    // setDocument drops only the document the edit made itself; earlier lists are ours.
    QTextDocument* const Previous = Edit->document();
    const bool PreviousIsOurs = Previous->parent() == Edit;
    // The font first: given after the layout, it would lay the whole text out twice.
    Document->setDefaultFont(Edit->font());
    Document->setDocumentLayout(new QPlainTextDocumentLayout(Document.get()));
    Document->setParent(Edit);
    Edit->setDocument(Document.release());
    BoundListTextEvents(Edit);
    if (PreviousIsOurs) delete Previous;
}
