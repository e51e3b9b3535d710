#include "FolderDrop.h"

#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace {

QString NativePath(const QUrl& Url) {
    return QDir::toNativeSeparators(Url.toLocalFile());
}

// The path of the first local file or folder a drop names, in the platform's form; empty
// when it names none. A file is taken too: a scan of it shows the notice of a missing
// folder. Explorer offers a list of files alone; Linux file managers add the URLs as text
// too.
QString DroppedPath(const QMimeData* Data) {
    if (!Data) return {};
    if (Data->hasUrls()) {
        for (const QUrl& Url : Data->urls())
            if (Url.isLocalFile()) return NativePath(Url);
    }
    if (Data->hasText()) {
        const QString FirstLine = Data->text().section(QLatin1Char('\n'), 0, 0).trimmed();
        const QUrl Url(FirstLine, QUrl::StrictMode);
        if (Url.isValid() && Url.isLocalFile()) return NativePath(Url);
    }
    return {};
}

// A copy when the source allows it, else a link; never a move, which would have the
// source delete the folder it offered.
Qt::DropAction HarmlessAction(Qt::DropActions Possible) {
    if (Possible & Qt::CopyAction) return Qt::CopyAction;
    if (Possible & Qt::LinkAction) return Qt::LinkAction;
    return Qt::IgnoreAction;
}

class TFolderDropFilter : public QObject {
  public:
    explicit TFolderDropFilter(QLineEdit* Edit) : QObject(Edit), FEdit(Edit) {}

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched != FEdit) return false;
        switch (Event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
                break;
            default:
                return false;
        }
        // A drag enter is a drag move, and a drag move a drop, to Qt.
        auto* Drop = static_cast<QDropEvent*>(Event);
        const Qt::DropAction Action = HarmlessAction(Drop->possibleActions());
        if (FEdit->isReadOnly() || Action == Qt::IgnoreAction) return false;
        const QString Path = DroppedPath(Drop->mimeData());
        if (Path.isEmpty()) return false;
        Drop->setDropAction(Action);
        Drop->accept();
        if (Event->type() == QEvent::Drop) {
            // Replacing the selection keeps the typed text on the undo stack.
            FEdit->selectAll();
            FEdit->insert(Path);
        }
        return true;
    }

  private:
    QLineEdit* FEdit;
};

}  // namespace

void AcceptFolderDrops(QLineEdit* Edit) {
    Edit->setAcceptDrops(true);
    Edit->installEventFilter(new TFolderDropFilter(Edit));
}
