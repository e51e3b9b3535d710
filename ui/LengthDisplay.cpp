#include "LengthDisplay.h"

#include <QLabel>
#include <QLocale>
#include <QStringEncoder>
#include <algorithm>

#include "Application.h"
#include "LineLength.h"
#include "LongLineEdit.h"
#include "TypedFolder.h"

namespace {

QString Number(std::size_t Value) {
    return QLocale(QLocale::Russian).toString(static_cast<qulonglong>(Value));
}

}  // namespace

QString LengthText(std::size_t LineLength, std::size_t BuildLength, bool Prefixed) {
    QString Text = QString::fromUtf8("Длина строки: %1").arg(Number(LineLength));
    if (Prefixed) Text += QString::fromUtf8(", для сборки: %1").arg(Number(BuildLength));
    return Text;
}

QString LengthWarningText(std::size_t BuildLength, TWarningForm Form) {
    const bool Short = Form == TWarningForm::Shown;
    QString Broken;
    if (BuildLength > KBuildCommandLimit)
        Broken = QString::fromUtf8(Short ? "Длиннее %1: MSBuild не соберёт."
                                         : "Строка для сборки длиннее %1 знаков: сборка через "
                                           "MSBuild не пройдёт.")
                     .arg(Number(KBuildCommandLimit));
    else if (BuildLength > KBatchCommandLimit)
        Broken = QString::fromUtf8(Short ? "Длиннее %1: пакетный файл не выполнит."
                                         : "Строка для сборки длиннее %1 знака: команда в "
                                           "пакетном файле не пройдёт.")
                     .arg(Number(KBatchCommandLimit));
    else
        return {};
    // The form above the Scan button has room for three short lines; the whole sentence
    // is its tooltip and what a screen reader hears.
    return Broken + QString::fromUtf8(Short ? " Предел — на всю команду, рядом тоже риск. "
                                              "Сократят маски или путь короче."
                                            : " Предел — на всю команду, так что и строка "
                                              "рядом с ним уже под угрозой. Короче её сделают "
                                              "маски файлов (Параметры…) или папка с более "
                                              "коротким путём.");
}

std::size_t BuildLengthOf(QStringView Line, const std::string& Prefix, const std::string& Root) {
    // A piece of about KPiece characters at a time, each ending after a ';' (or where
    // the line does), so that a line of millions is never held whole in UTF-8 too.
    constexpr qsizetype KPiece = 64 * 1024;
    // Stateless: an unpaired surrogate at the end becomes one replacement character, as
    // everywhere else, instead of waiting for a next piece.
    QStringEncoder ToUtf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    std::string Bytes;
    std::size_t Length = 0;
    for (qsizetype Begin = 0; Begin < Line.size();) {
        qsizetype End = std::min(Line.size(), Begin + KPiece);
        if (End < Line.size()) {
            const qsizetype Apart = Line.lastIndexOf(u';', End - 1);
            const qsizetype Next = Apart >= Begin ? Apart : Line.indexOf(u';', End);
            End = Next < 0 ? Line.size() : Next + 1;
        }
        const QStringView Piece = Line.sliced(Begin, End - Begin);
        // UTF-8 takes at most three bytes for a UTF-16 code unit.
        Bytes.resize(static_cast<std::size_t>(3 * Piece.size()));
        const char* const Written = ToUtf8.appendToBuffer(Bytes.data(), Piece);
        Length += LineLengthForBuild(
            std::string_view(Bytes.data(), static_cast<std::size_t>(Written - Bytes.data())),
            Prefix, Root);
        Begin = End;
    }
    return Length;
}

TLengthDisplay::TLengthDisplay(TLongLineEdit* Line, QLabel* Length, QLabel* Warning)
    : QObject(Line), FLine(Line), FLength(Length), FWarning(Warning) {
    FPause.setSingleShot(true);
    FPause.setInterval(KRecountPauseMs);
    // Every change, typed, pasted or undone, starts the pause again.
    connect(FLine, &TLongLineEdit::textChanged, &FPause, qOverload<>(&QTimer::start));
    connect(&FPause, &QTimer::timeout, this, GuardedHandler([this] { Recount(); }));
}

void TLengthDisplay::ShowScan(std::size_t LineLength, std::size_t BuildLength,
                              const std::string& Prefix, const std::string& Folder) {
    // The scan's own count stands; the change of text that brought it needs no other.
    FPause.stop();
    FPrefix = Prefix;
    FRoot = FolderPathWithDelimiter(Folder);
    Show(LineLength, BuildLength);
}

QString TLengthDisplay::Spoken() const {
    QString Text = FLength->text() + '.';
    if (!FWarning->isHidden()) Text += ' ' + FWarning->toolTip();
    return Text;
}

void TLengthDisplay::Recount() {
    const QString Text = FLine->text();
    // A QString counts UTF-16 code units, as Windows does.
    const auto LineLength = static_cast<std::size_t>(Text.size());
    Show(LineLength, FPrefix.empty() ? LineLength : BuildLengthOf(Text, FPrefix, FRoot));
}

void TLengthDisplay::Show(std::size_t LineLength, std::size_t BuildLength) {
    FLength->setText(LengthText(LineLength, BuildLength, !FPrefix.empty()));
    FLength->show();
    const QString Warning = LengthWarningText(BuildLength, TWarningForm::Shown);
    FWarning->setText(Warning);
    FWarning->setToolTip(LengthWarningText(BuildLength, TWarningForm::Whole));
    FWarning->setAccessibleDescription(FWarning->toolTip());
    FWarning->setVisible(!Warning.isEmpty());
}
