#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstddef>

class QLabel;
class TLongLineEdit;

// How long the library-path line is, in UTF-16 code units as Windows counts it, and as
// the build sees it (a prefix replaced by the typed folder again), with a warning once
// that passes a limit of the commands the line goes into. Shown after every scan from
// the command's own count, and followed while the user edits the line: counted again
// once typing pauses, so that a line of millions of characters is not counted on every key.
class TLengthDisplay final : public QObject {
    Q_OBJECT

  public:
    static constexpr int KRecountPauseMs = 150;

    TLengthDisplay(TLongLineEdit* Line, QLabel* Length, QLabel* Warning);

    // After a scan that set the line: the command's figures; Prefix and Folder say how
    // an edited line is counted for the build.
    void ShowScan(std::size_t LineLength, std::size_t BuildLength, const QString& Prefix,
                  const QString& Folder);
    // Length and warning as one text, for the announcement after a scan.
    QString Spoken() const;

  private:
    void Recount();
    void Show(std::size_t LineLength, std::size_t BuildLength);

    TLongLineEdit* const FLine;
    QLabel* const FLength;
    QLabel* const FWarning;
    QTimer FPause;
    QString FPrefix;
    long long FBuildMorePerEntry = 0;  // what the build adds to each entry holding the prefix
};

// "Длина строки: N" and, with a prefix, ", для сборки: M".
QString LengthText(std::size_t LineLength, std::size_t BuildLength, bool Prefixed);
// What a line of BuildLength breaks, that the limit holds for the whole command, and what
// would shorten it; empty within both limits. Shown: the short form the form has room
// for; Whole: the full sentence, for the tooltip and screen readers.
enum class TWarningForm { Shown, Whole };
QString LengthWarningText(std::size_t BuildLength, TWarningForm Form);
// Entries of Line (parted by ';', blanks before an entry skipped) that begin with Prefix.
std::size_t EntriesStartingWith(const QString& Line, const QString& Prefix);
