#include "OptionsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "FileMasks.h"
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

    // Masks and prefixes are path-like: the keys and clicks step by their words.
    UsePathWordsIn(this);

    OnlyWithFilesBox->setChecked(Options.OnlyWithFiles);
    MasksEdit->setEnabled(Options.OnlyWithFiles);
    MasksEdit->setText(FromText(Options.Masks));
    PrefixEdit->setText(FromText(Options.Prefix));
    FoldPlatformsBox->setChecked(Options.FoldPlatforms);
    OnlyWithFilesBox->setFocus();
}

TWindowOptions TOptionsDialog::Options() const {
    TWindowOptions Options;
    Options.OnlyWithFiles = OnlyWithFilesBox->isChecked();
    Options.Masks = ToText(MasksEdit->text());
    Options.Prefix = ToText(PrefixEdit->text());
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
    for (QLineEdit* Edit : {MasksEdit, PrefixEdit}) {
        if (!Edit->property("fault").toBool()) continue;
        Edit->setProperty("fault", false);
        Edit->setAccessibleDescription(Edit == MasksEdit ? FMasksHint : FPrefixHint);
    }
}
