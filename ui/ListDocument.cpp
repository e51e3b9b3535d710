#include "ListDocument.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

#include "FolderNotices.h"
#include "LineEntry.h"
#include "TextBoundary.h"

namespace {

// Piece, whose lines are numbered from First, with every line that has notes shown as
// they say. Note is the first note not used yet; it moves past the notes used.
std::string WithNotes(const std::string& Piece, std::size_t First,
                      std::vector<TFolderNote>::const_iterator& Note,
                      std::vector<TFolderNote>::const_iterator End) {
    std::string Shown;
    Shown.reserve(Piece.size() + 256);
    std::size_t Begin = 0;
    for (std::size_t Line = First;; ++Line) {
        std::size_t Stop = Piece.find('\n', Begin);
        if (Stop == std::string::npos) Stop = Piece.size();
        if (Note != End && Note->Index == Line) {
            Shown += ShownPath(Note->Path);
            for (; Note != End && Note->Index == Line; ++Note) Shown += FolderNotice(*Note);
        } else {
            Shown.append(Piece, Begin, Stop - Begin);
        }
        if (Stop == Piece.size()) break;
        Shown += '\n';
        Begin = Stop + 1;
        if (Begin == Piece.size()) break;  // the next line starts the next piece
    }
    return Shown;
}

}  // namespace

std::unique_ptr<QTextDocument> BuildListDocument(TTextPieces Lines,
                                                 const std::vector<TFolderNote>& Notes,
                                                 const std::function<bool()>& Stop) {
    auto Document = std::make_unique<QTextDocument>();
    Document->setUndoRedoEnabled(false);
    const std::size_t PerBlock = Lines.Entries() > KOneLinePerBlockUpTo ? KLinesPerBlock : 1;
    QTextCursor Cursor(Document.get());
    std::size_t Line = 0;       // line breaks met so far
    std::size_t FirstLine = 0;  // the number of the piece's first line
    auto Note = Notes.begin();
    // A piece at a time, so that a stop is heard within a piece; pieces hold whole lines,
    // so no name is cut.
    while (!Lines.Empty()) {
        if (Stop && Stop()) return nullptr;
        std::string Piece = Lines.TakeFront();
        // Every line of a piece but the list's last ends in its line break.
        const std::size_t NextFirst =
            FirstLine + static_cast<std::size_t>(std::count(Piece.begin(), Piece.end(), '\n')) +
            (Piece.back() == '\n' ? 0 : 1);
        if (Note != Notes.end() && Note->Index < NextFirst)
            Piece = WithNotes(Piece, FirstLine, Note, Notes.end());
        FirstLine = NextFirst;
        QString Slice = FromText(Piece);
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
    if (PreviousIsOurs) delete Previous;
}
