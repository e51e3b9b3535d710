#include "LengthDisplay.h"

#include <QLabel>
#include <QLocale>
#include <QStringEncoder>
#include <algorithm>

#include "Application.h"
#include "LineLength.h"
#include "LongLineEdit.h"

namespace {

QString Number(std::size_t Value) {
    return QLocale(QLocale::Russian).toString(static_cast<qulonglong>(Value));
}

// The warning's first sentence: the short form names the limit alone (%1), the whole one
// the length (%1) and the limit (%2).
QString Broken(TWarningForm Form, const char* Shown, const char* Whole, std::size_t Length,
               std::size_t Limit) {
    if (Form == TWarningForm::Shown) return QString::fromUtf8(Shown).arg(Number(Limit));
    return QString::fromUtf8(Whole).arg(Number(Length), Number(Limit));
}

}  // namespace

QString LengthText(std::size_t LineLength, const TCommandCount& Count) {
    const QString Line = QString::fromUtf8("Длина строки: %1").arg(Number(LineLength));
    if (Count.Rules == TPathRules::Windows)
        return Line + QString::fromUtf8("; команда MSBuild: %1").arg(Number(Count.Command));
    return Line + QString::fromUtf8("; аргумент fpc -Fu: %1 байт").arg(Number(Count.Command));
}

QString LengthWarningText(const TCommandCount& Count, TWarningForm Form) {
    const bool Short = Form == TWarningForm::Shown;
    // The form above the Scan button has room for three short lines; the whole sentence
    // is its tooltip and what a screen reader hears.
    const QString Shorter = QString::fromUtf8(
        Short ? " Сократят маски, путь короче, меньше библиотек."
              : " Сократят: маски файлов (Параметры…), папка с более коротким путём, меньше "
                "библиотек в пути среды или файл ответов.");
    switch (PassedLimit(Count)) {
        case TCommandLimit::None:
            return {};
        case TCommandLimit::MSBuild:
            return Broken(Form, "Команда MSBuild длиннее %1: путь в ней четыре раза.",
                          "Команда компилятора, которую составит MSBuild, займёт %1 знаков, "
                          "больше %2: путь библиотек входит в неё четыре раза (после -U, -I, -O "
                          "и -R). Сборка через MSBuild не пройдёт — из командной строки, на "
                          "сервере сборки и в установщиках; компилятор самой среды такого "
                          "предела не знает.",
                          Count.Command, KBuildCommandLimit) +
                   Shorter;
        case TCommandLimit::Batch:
            return Broken(Form, "Длиннее %1: пакетный файл не выполнит.",
                          "Строка для сборки займёт %1 знаков, больше %2: команда в пакетном "
                          "файле не пройдёт.",
                          Count.Line, KBatchCommandLimit) +
                   Shorter;
        case TCommandLimit::Argument:
            return Broken(Form, "Аргумент fpc -Fu длиннее %1 байт.",
                          "Путь библиотек одним аргументом Free Pascal (fpc -Fu…) займёт %1 "
                          "байт, больше %2, которые система принимает в одном аргументе: сборка "
                          "не запустится.",
                          Count.Command, KArgumentLimit) +
                   Shorter;
    }
    return {};
}

TCommandCount CountOfLine(QStringView Line, const TLengthBasis& Basis) {
    const TPathRules Rules = NativePathRules();
    const TBuildLine Build{{}, {}, Basis.Prefix, Basis.Folder};
    // A piece of about KPiece characters at a time, each ending after a ';' (or where
    // the line does), so that a line of millions is never held whole in UTF-8 too.
    constexpr qsizetype KPiece = 64 * 1024;
    // Stateless: an unpaired surrogate at the end becomes one replacement character, as
    // everywhere else, instead of waiting for a next piece.
    QStringEncoder ToUtf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    std::string Bytes;
    std::size_t Length = 0;
    TUnresolvedMacros Unresolved;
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
        Length += LengthAsBuilt(
            std::string_view(Bytes.data(), static_cast<std::size_t>(Written - Bytes.data())), Build,
            Basis.Values, Rules, Unresolved);
        Begin = End;
    }
    return CountOfPath(Length, Length, Rules, std::move(Unresolved));
}

TLengthDisplay::TLengthDisplay(TLongLineEdit* Line, QLabel* Length, QLabel* Warning)
    : QObject(Line), FLine(Line), FLength(Length), FWarning(Warning) {
    FPause.setSingleShot(true);
    FPause.setInterval(KRecountPauseMs);
    // Every change, typed, pasted or undone, starts the pause again.
    connect(FLine, &TLongLineEdit::textChanged, &FPause, qOverload<>(&QTimer::start));
    connect(&FPause, &QTimer::timeout, this, GuardedHandler([this] { Recount(); }));
}

void TLengthDisplay::ShowScan(std::size_t LineLength, const TCommandCount& Count,
                              TLengthBasis Basis) {
    // The scan's own count stands; the change of text that brought it needs no other.
    FPause.stop();
    FBasis = std::move(Basis);
    Show(LineLength, Count);
}

QString TLengthDisplay::Spoken() const {
    QString Text = FLength->text() + '.';
    if (!FWarning->isHidden()) Text += ' ' + FWarning->toolTip();
    return Text;
}

void TLengthDisplay::Recount() {
    const QString Text = FLine->text();
    // A QString counts UTF-16 code units, as Windows does.
    Show(static_cast<std::size_t>(Text.size()), CountOfLine(Text, FBasis));
}

void TLengthDisplay::Show(std::size_t LineLength, const TCommandCount& Count) {
    FLength->setText(LengthText(LineLength, Count));
    FLength->show();
    const QString Warning = LengthWarningText(Count, TWarningForm::Shown);
    FWarning->setText(Warning);
    FWarning->setToolTip(LengthWarningText(Count, TWarningForm::Whole));
    FWarning->setAccessibleDescription(FWarning->toolTip());
    FWarning->setVisible(!Warning.isEmpty());
}
