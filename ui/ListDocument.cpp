#include "ListDocument.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

#include "TextBoundary.h"

namespace {

// Converted and inserted a slice at a time, so that the whole text never exists twice
// and a stop is heard within a slice.
constexpr std::size_t KSliceBytes = 1 << 20;

}  // namespace

std::unique_ptr<QTextDocument> BuildListDocument(const std::string& Lines,
                                                 const std::function<bool()>& Stop) {
    auto Document = std::make_unique<QTextDocument>();
    Document->setUndoRedoEnabled(false);
    const std::size_t LineCount =
        Lines.empty() ? 0 : std::count(Lines.begin(), Lines.end(), '\n') + 1;
    const std::size_t PerBlock = LineCount > KOneLinePerBlockUpTo ? KLinesPerBlock : 1;
    QTextCursor Cursor(Document.get());
    std::size_t Line = 0;
    for (std::size_t Start = 0; Start < Lines.size();) {
        if (Stop && Stop()) return nullptr;
        // Slices end just after a line break, so no name is cut.
        std::size_t End = std::min(Lines.size(), Start + KSliceBytes);
        if (End < Lines.size()) {
            const std::size_t Break = Lines.find('\n', End);
            End = Break == std::string::npos ? Lines.size() : Break + 1;
        }
        QString Slice = ListFromText(Lines.substr(Start, End - Start));
        for (QChar& Char : Slice)
            if (Char == u'\n' && ++Line % PerBlock != 0) Char = QChar::LineSeparator;
        Cursor.insertText(Slice);
        Start = End;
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
