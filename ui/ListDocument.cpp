#include "ListDocument.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "FolderNotices.h"
#include "LineEntry.h"
#include "ListAccessible.h"
#include "TextBoundary.h"

namespace {

// Piece with every folder that has notes shown as they say. Folder is the number of the
// piece's first folder; Note is the first note not used yet. Both move past the piece.
// A noted folder is skipped by its path's length, not up to the next line break: a path
// may hold line breaks of its own, which only its shown form escapes.
std::string WithNotes(const std::string& Piece, std::size_t& Folder,
                      std::vector<TFolderNote>::const_iterator& Note,
                      std::vector<TFolderNote>::const_iterator End) {
    std::string Shown;
    Shown.reserve(Piece.size() + 256);
    std::size_t Begin = 0;
    while (Begin < Piece.size()) {
        if (Note != End && Note->Index == Folder) {
            Shown += ShownPath(Note->Path);
            Begin += Note->Path.size();
            for (; Note != End && Note->Index == Folder; ++Note) Shown += FolderNotice(*Note);
        } else {
            std::size_t Stop = Piece.find('\n', Begin);
            if (Stop == std::string::npos) Stop = Piece.size();
            Shown.append(Piece, Begin, Stop - Begin);
            Begin = Stop;
        }
        if (Begin < Piece.size()) {
            Shown += '\n';
            ++Begin;
        }
        ++Folder;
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
    std::size_t Line = 0;    // line breaks met so far
    std::size_t Folder = 0;  // the number of the next piece's first folder
    auto Note = Notes.begin();
    // A piece at a time, so that a stop is heard within a piece; pieces hold whole lines,
    // so no name is cut.
    while (!Lines.Empty()) {
        if (Stop && Stop()) return nullptr;
        std::string Piece = Lines.TakeFront();
        // Once the notes are used up, the pieces go as they are.
        if (Note != Notes.end() && Note->Index != TFolderNote::KNotListed)
            Piece = WithNotes(Piece, Folder, Note, Notes.end());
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
    BoundListTextEvents(Edit);
    if (PreviousIsOurs) delete Previous;
}
