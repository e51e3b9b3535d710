#include "OptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "FileMasks.h"
#ifdef _WIN32
#include "IdeRegistry.h"
#endif
#include "LineEditWords.h"
#include "LineEntry.h"
#include "TextBoundary.h"

namespace {

QString PrefixFaultText(TEntryFault Fault) {
    switch (Fault) {
        case TEntryFault::None:
            break;
        case TEntryFault::Semicolon:
            return QString::fromUtf8(
                "В префиксе не может быть «;»: этим знаком строка отделяет папки друг от друга.");
        case TEntryFault::BlankAtEnd:
            return QString::fromUtf8(
                "Префикс не может начинаться или кончаться пробелом: среда отрезает пробелы по "
                "краям каждой папки строки.");
        case TEntryFault::ControlCharacter:
            return QString::fromUtf8(
                "В префиксе не может быть управляющих знаков (табуляции, перевода строки).");
        case TEntryFault::NotUtf8:
            return QString::fromUtf8(
                "В префиксе есть знак, который нельзя записать в UTF-8 (одиночная половина "
                "суррогатной пары).");
        case TEntryFault::Variable:  // a prefix is checked for none of these
        case TEntryFault::DeviceName:
        case TEntryFault::DotAtSegmentEnd:
        case TEntryFault::DotOrBlankAtPathEnd:
            break;
    }
    return {};
}

#ifdef _WIN32
// The product a version of the IDE was sold as, for the list of installations.
QString IdeName(const std::string& Version) {
    static const std::pair<const char*, const char*> Names[] = {
        {"3.0", "Delphi 2005"},
        {"4.0", "Borland Developer Studio 2006"},
        {"5.0", "RAD Studio 2007"},
        {"6.0", "RAD Studio 2009"},
        {"7.0", "RAD Studio 2010"},
        {"8.0", "RAD Studio XE"},
        {"9.0", "RAD Studio XE2"},
        {"10.0", "RAD Studio XE3"},
        {"11.0", "RAD Studio XE4"},
        {"12.0", "RAD Studio XE5"},
        {"14.0", "RAD Studio XE6"},
        {"15.0", "RAD Studio XE7"},
        {"16.0", "RAD Studio XE8"},
        {"17.0", "RAD Studio 10 Seattle"},
        {"18.0", "RAD Studio 10.1 Berlin"},
        {"19.0", "RAD Studio 10.2 Tokyo"},
        {"20.0", "RAD Studio 10.3 Rio"},
        {"21.0", "RAD Studio 10.4 Sydney"},
        {"22.0", "RAD Studio 11 Alexandria"},
        {"23.0", "RAD Studio 12 Athens"},
        {"37.0", "RAD Studio 13 Florence"},
    };
    for (const auto& [Number, Name] : Names)
        if (Version == Number)
            return QString::fromUtf8("%1 (%2)").arg(QString::fromUtf8(Name), FromText(Version));
    return QString::fromUtf8("BDS %1").arg(FromText(Version));
}

#endif

QLabel* Hint(const QString& Text, QWidget* Parent) {
    auto* Label = new QLabel(Text, Parent);
    Label->setWordWrap(true);
    Label->setStyleSheet(QStringLiteral("color: #808080;"));
    return Label;
}

// A field under its label; the label names the field for screen readers too.
QLineEdit* Field(const QString& Caption, const char* Name, QVBoxLayout* Layout, QWidget* Parent) {
    auto* Label = new QLabel(Caption, Parent);
    auto* Edit = new QLineEdit(Parent);
    Edit->setObjectName(Name);
    Edit->setMaxLength(32767);
    Label->setBuddy(Edit);
    Edit->setAccessibleName(Caption);
    Layout->addWidget(Label);
    Layout->addWidget(Edit);
    return Edit;
}

}  // namespace

TOptionsDialog::TOptionsDialog(const TWindowOptions& Options, QWidget* Parent)
    : QDialog(Parent),
      FMasksHint(QString::fromUtf8(
          "Через «;» или «,». * — любые знаки, ? — один знак; большие и малые латинские буквы "
          "не различаются. Папка остаётся в строке, только если в ней самой есть такой файл.")) {
    setObjectName("OptionsDialog");
    // In the window's own font: as a window of its own it would take the application's.
    // Set before the controls exist: a label with a style sheet takes its font when made.
    if (Parent != nullptr) setFont(Parent->font());
    setWindowTitle(QString::fromUtf8("Параметры"));
    auto* Layout = new QVBoxLayout(this);

    OnlyWithFilesBox =
        new QCheckBox(QString::fromUtf8("Только папки, в которых есть файлы по маскам"), this);
    OnlyWithFilesBox->setObjectName("OnlyWithFilesBox");
    Layout->addWidget(OnlyWithFilesBox);

    MasksEdit = Field(QString::fromUtf8("Маски файлов:"), "MasksEdit", Layout, this);
    MasksEdit->setAccessibleDescription(FMasksHint);
    Layout->addWidget(Hint(FMasksHint, this));

    PrefixEdit =
        Field(QString::fromUtf8("Префикс вместо папки в строке:"), "PrefixEdit", Layout, this);
    FPrefixHint = QString::fromUtf8(
        "Например, $(ACME): в строке он встанет на место введённой папки, список покажет "
        "настоящие пути. Пусто — без префикса.");
    PrefixEdit->setAccessibleDescription(FPrefixHint);
    Layout->addWidget(Hint(FPrefixHint, this));

    PathInUseEdit = Field(QString::fromUtf8("Путь библиотек, уже заданный в среде:"),
                          "PathInUseEdit", Layout, this);
    // As long as a registry value may sensibly be: a path in use of thousands of entries.
    PathInUseEdit->setMaxLength(1 << 19);
    FPathInUseHint = QString::fromUtf8(
        "Вставьте Library path из Tools - Options: строка будет им, как он есть, а за ним — "
        "найденные папки, которых в нём ещё нет. Пусто — без него.");
    PathInUseEdit->setAccessibleDescription(FPathInUseHint);
    Layout->addWidget(Hint(FPathInUseHint, this));
#ifdef _WIN32
    // The installations found, read only: nothing is written to the registry.
    auto* IdeLabel = new QLabel(QString::fromUtf8("Или взять из установленной среды:"), this);
    IdeBox = new QComboBox(this);
    IdeBox->setObjectName("IdeBox");
    IdeLabel->setBuddy(IdeBox);
    IdeBox->setAccessibleName(IdeLabel->text());
    IdeBox->addItem(QString::fromUtf8("(не брать)"));
    for (const TIdeInstallation& Installation : FindIdeInstallations(SystemRegistryRoots()))
        for (const std::string& Platform : Installation.Platforms) {
            IdeBox->addItem(QString::fromUtf8("%1 — %2").arg(IdeName(Installation.Version),
                                                             FromText(Platform)));
            FChoices.push_back({Installation.Version, Platform});
        }
    IdeBox->setEnabled(!FChoices.empty());
    Layout->addWidget(IdeLabel);
    Layout->addWidget(IdeBox);
    connect(IdeBox, &QComboBox::activated, this, [this](int Index) { IdeChosen(Index); });
#endif
    FoldPlatformsBox = new QCheckBox(
        QString::fromUtf8("Папки платформ и конфигураций — как $(Platform) и $(Config)"), this);
    FoldPlatformsBox->setObjectName("FoldPlatformsBox");
    const QString FoldHint = QString::fromUtf8(
        "Win32, Win64, Linux64, OSX64, Android и другие платформы среды станут $(Platform), "
        "Debug и Release — $(Config); папки, которые после этого совпадут, войдут в строку "
        "один раз. Список покажет настоящие папки.");
    FoldPlatformsBox->setAccessibleDescription(FoldHint);
    Layout->addWidget(FoldPlatformsBox);
    Layout->addWidget(Hint(FoldHint, this));

    FaultLabel = new QLabel(this);
    FaultLabel->setObjectName("FaultLabel");
    FaultLabel->setWordWrap(true);
    FaultLabel->setStyleSheet(QStringLiteral("color: #ff0000;"));
    FaultLabel->hide();
    Layout->addWidget(FaultLabel);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("ОК"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("Отмена"));
    Layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &TOptionsDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &TOptionsDialog::reject);

    // The masks count only while the option is on; the field says so by being off too.
    connect(OnlyWithFilesBox, &QCheckBox::toggled, MasksEdit, &QWidget::setEnabled);
    connect(OnlyWithFilesBox, &QCheckBox::toggled, this, [this] { ClearFault(); });
    connect(MasksEdit, &QLineEdit::textEdited, this, [this] { ClearFault(); });
    connect(PrefixEdit, &QLineEdit::textEdited, this, [this] { ClearFault(); });
    connect(PathInUseEdit, &QLineEdit::textEdited, this, [this] { ClearFault(); });

    // Masks and prefixes are path-like: the keys and clicks step by their words.
    UsePathWordsIn(this);

    OnlyWithFilesBox->setChecked(Options.OnlyWithFiles);
    MasksEdit->setEnabled(Options.OnlyWithFiles);
    MasksEdit->setText(FromText(Options.Masks));
    PrefixEdit->setText(FromText(Options.Prefix));
    PathInUseEdit->setText(FromText(Options.PathInUse));
    FIde = Options.Ide;
    FIdeText = PathInUseEdit->text();
    FoldPlatformsBox->setChecked(Options.FoldPlatforms);
    OnlyWithFilesBox->setFocus();
}

TWindowOptions TOptionsDialog::Options() const {
    TWindowOptions Options;
    Options.OnlyWithFiles = OnlyWithFilesBox->isChecked();
    Options.Masks = ToText(MasksEdit->text());
    Options.Prefix = ToText(PrefixEdit->text());
    Options.PathInUse = ToText(PathInUseEdit->text());
    // The installation's macros count while its text stands as read.
    if (FIde && PathInUseEdit->text() == FIdeText) Options.Ide = FIde;
    Options.FoldPlatforms = FoldPlatformsBox->isChecked();
    return Options;
}

QString TOptionsDialog::Fault(QLineEdit*& AtFault) const {
    const TWindowOptions Chosen = Options();
    if (Chosen.OnlyWithFiles && TFileMasks(Chosen.Masks).Empty()) {
        AtFault = MasksEdit;
        return QString::fromUtf8(
            "Впишите хотя бы одну маску файлов (например, *.pas) или снимите флажок.");
    }
    AtFault = PrefixEdit;
    return PrefixFaultText(PrefixFault(Chosen.Prefix));
}

void TOptionsDialog::accept() {
    QLineEdit* AtFault = nullptr;
    const QString Reason = Fault(AtFault);
    if (!Reason.isEmpty()) {
        ShowFault(Reason, AtFault);
        return;
    }
    QDialog::accept();
}

void TOptionsDialog::IdeChosen(int Index) {
    ClearFault();
    if (Index <= 0 || static_cast<std::size_t>(Index) > FChoices.size()) return;
#ifdef _WIN32
    try {
        TIdeLibrary Library =
            ReadIdeLibrary(FChoices[static_cast<std::size_t>(Index - 1)], SystemRegistryRoots());
        PathInUseEdit->setText(FromText(Library.PathInUse));
        FIdeText = PathInUseEdit->text();
        FIde = std::move(Library);
    } catch (const TRegistryError& Error) {
        // The field keeps what it held: nothing is taken from a key that cannot be used.
        ShowFault(QString::fromUtf8("Настройки среды не прочитать: %1").arg(FromText(Error.what())),
                  PathInUseEdit);
    }
#endif
}

void TOptionsDialog::ShowFault(const QString& Reason, QLineEdit* AtFault) {
    ClearFault();
    FaultLabel->setText(Reason);
    FaultLabel->show();
    AtFault->setAccessibleDescription(Reason);
    AtFault->setProperty("fault", true);
    AtFault->setFocus(Qt::OtherFocusReason);
    AtFault->selectAll();
}

void TOptionsDialog::ClearFault() {
    FaultLabel->hide();
    FaultLabel->clear();
    for (QLineEdit* Edit : {MasksEdit, PrefixEdit, PathInUseEdit}) {
        if (!Edit->property("fault").toBool()) continue;
        Edit->setProperty("fault", false);
        Edit->setAccessibleDescription(Edit == MasksEdit    ? FMasksHint
                                       : Edit == PrefixEdit ? FPrefixHint
                                                            : FPathInUseHint);
    }
}
