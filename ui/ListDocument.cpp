#include "ListDocument.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "FolderNotices.h"
#include "LineEntry.h"
#include "ListAccessible.h"
#include "TextBoundary.h"

namespace {

// The lines of the records of Piece, each ended by a line break.
std::string Shown(const std::string& Piece, const TFolderMarks& Marks) {
    std::string Lines;
    Lines.reserve(Piece.size() + 256);
    TFolderRecords::ForEachRecord(Piece, [&](const TFolderRecord& Folder) {
        const std::string Mark = Marks ? Marks(Folder) : std::string();
        if (Folder.Noted() || !Mark.empty())
            Lines.append(ShownPath(Folder.Path)).append(FolderNotice(Folder)).append(Mark);
        else
            Lines.append(Folder.Path);
        Lines.push_back('\n');
    });
    return Lines;
}

}  // namespace

std::unique_ptr<QTextDocument> BuildListDocument(TFolderRecords Folders,
                                                 const std::function<bool()>& Stop,
                                                 const TFolderMarks& Marks) {
    auto Document = std::make_unique<QTextDocument>();
    Document->setUndoRedoEnabled(false);
    const std::size_t PerBlock = Folders.Size() > KOneLinePerBlockUpTo ? KLinesPerBlock : 1;
    QTextCursor Cursor(Document.get());
    std::size_t Line = 0;  // line breaks met so far
    // A piece at a time, so that a stop is heard within a piece; pieces hold whole
    // records, so no name is cut.
    while (!Folders.Empty()) {
        if (Stop && Stop()) return nullptr;
        std::string Lines = Shown(Folders.TakeFront(), Marks);
        if (Folders.Empty()) Lines.pop_back();  // no empty line after the last folder
        QString Slice = FromText(Lines);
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
