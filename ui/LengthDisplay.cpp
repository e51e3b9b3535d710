#include "LengthDisplay.h"

#include <QLabel>
#include <QLocale>

#include "Application.h"
#include "LineLength.h"
#include "LongLineEdit.h"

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

std::size_t EntriesStartingWith(const QString& Line, const QString& Prefix) {
    if (Prefix.isEmpty()) return 0;
    const QStringView Text(Line);
    std::size_t Count = 0;
    qsizetype Start = 0;
    while (Start < Text.size()) {
        qsizetype Begin = Start;
        while (Begin < Text.size() && Text[Begin] == u' ') ++Begin;
        if (Text.sliced(Begin).startsWith(Prefix)) ++Count;
        const qsizetype End = Text.indexOf(u';', Begin);
        if (End < 0) break;
        Start = End + 1;
    }
    return Count;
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
                              const QString& Prefix, const QString& Folder) {
    // The scan's own count stands; the change of text that brought it needs no other.
    FPause.stop();
    FPrefix = Prefix;
    FBuildMorePerEntry = 0;
    if (!Prefix.isEmpty()) {
        const std::size_t Entries = EntriesStartingWith(FLine->text(), Prefix);
        // Every entry of a scanned line holds the prefix once; lacking any, the folder
        // typed stands for what the build adds in its place.
        FBuildMorePerEntry =
            Entries != 0
                ? (static_cast<long long>(BuildLength) - static_cast<long long>(LineLength)) /
                      static_cast<long long>(Entries)
                : static_cast<long long>(Folder.size()) - Prefix.size();
    }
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
    const long long Build =
        static_cast<long long>(LineLength) +
        static_cast<long long>(EntriesStartingWith(Text, FPrefix)) * FBuildMorePerEntry;
    Show(LineLength, static_cast<std::size_t>(std::max(0LL, Build)));
}

void TLengthDisplay::Show(std::size_t LineLength, std::size_t BuildLength) {
    FLength->setText(LengthText(LineLength, BuildLength, !FPrefix.isEmpty()));
    FLength->show();
    const QString Warning = LengthWarningText(BuildLength, TWarningForm::Shown);
    FWarning->setText(Warning);
    FWarning->setToolTip(LengthWarningText(BuildLength, TWarningForm::Whole));
    FWarning->setAccessibleDescription(FWarning->toolTip());
    FWarning->setVisible(!Warning.isEmpty());
}
