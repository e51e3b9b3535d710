#include "CopyAsMenu.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>

#include "FormFolders.h"
#include "LineFormOutput.h"
#include "LongLineEdit.h"
#include "TextBoundary.h"

namespace {

// The form's name on varnel-line's command line.
QString FormName(TLineForm Form) {
    const std::string_view Name = LineFormName(Form);
    return QString::fromLatin1(Name.data(), static_cast<qsizetype>(Name.size()));
}

// What the menu calls each form: what it is for, with its varnel-line name.
QString FormCaption(TLineForm Form) {
    const char* Caption = "";
    switch (Form) {
        case TLineForm::Line:
            Caption = "&Строку библиотек";
            break;
        case TLineForm::Dcc:
            Caption = "Файл ответов &dcc32";
            break;
        case TLineForm::Dproj:
            Caption = "Путь &проекта .dproj";
            break;
        case TLineForm::Lazarus:
            Caption = "Путь &Lazarus (.lpi, .lpk)";
            break;
        case TLineForm::Fpc:
            Caption = "Файл ответов &fpc";
            break;
        case TLineForm::Gcc:
            Caption = "Файл ответов &gcc";
            break;
        case TLineForm::Json:
            Caption = "JSO&N";
            break;
    }
    return QString::fromUtf8(Caption) + QStringLiteral(" (") + FormName(Form) + u')';
}

QString RelativeCaption(const std::string& Folder) {
    if (Folder.empty()) return QString::fromUtf8("&Относительно папки…");
    return QString::fromUtf8("&Относительно папки: ") + FromText(Folder);
}

}  // namespace

TCopyAsMenu::TCopyAsMenu(TLongLineEdit* Line, TFolderChooser Chooser)
    : QObject(Line), FLine(Line), FChooser(std::move(Chooser)) {
    FLine->installEventFilter(this);
}

void TCopyAsMenu::SetScan(TFolderRecords Records, std::string Folder, TEntryOptions Options) {
    FRecords = std::move(Records);
    FFolder = std::move(Folder);
    FOptions = std::move(Options);
    FScanned = true;
}

std::string TCopyAsMenu::FormText(TLineForm Form) const {
    TEntryOptions Options = FOptions;
    if (!FRelativeTo.empty() && Options.Prefix.empty()) Options.RelativeTo = FRelativeTo;
    return FormOfFolders(Form, FormFoldersOf(FRecords, FFolder), Options).Text;
}

void TCopyAsMenu::AddTo(QMenu* Menu) {
    Menu->addSeparator();
    QMenu* Forms = Menu->addMenu(QString::fromUtf8("Копировать &как"));
    Forms->setObjectName("CopyAsMenu");
    Forms->setEnabled(FScanned);
    for (const TLineForm Form : LineForms()) {
        QAction* Action = Forms->addAction(FormCaption(Form));
        Action->setObjectName(QStringLiteral("copy-as-") + FormName(Form));
        connect(Action, &QAction::triggered, this,
                [this, Form] { QGuiApplication::clipboard()->setText(FromText(FormText(Form))); });
    }
    Forms->addSeparator();
    // A prefix already says how every entry starts: the two do not go together.
    QAction* Relative = Forms->addAction(RelativeCaption(FRelativeTo));
    Relative->setObjectName("copy-as-relative-to");
    Relative->setCheckable(true);
    Relative->setChecked(!FRelativeTo.empty());
    Relative->setEnabled(FOptions.Prefix.empty());
    connect(Relative, &QAction::triggered, this, [this, Relative] { ChooseFolder(Relative); });
}

void TCopyAsMenu::ChooseFolder(QAction* Choice) {
    if (!FRelativeTo.empty()) {
        FRelativeTo.clear();
    } else {
        FRelativeTo = ToText(FChooser(FLine->window()));
    }
    Choice->setChecked(!FRelativeTo.empty());
    Choice->setText(RelativeCaption(FRelativeTo));
}

bool TCopyAsMenu::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched != FLine || Event->type() != QEvent::ContextMenu) return false;
    QMenu* Menu = FLine->createStandardContextMenu();
    AddTo(Menu);
    Menu->setAttribute(Qt::WA_DeleteOnClose);
    Menu->popup(static_cast<QContextMenuEvent*>(Event)->globalPos());
    return true;
}
