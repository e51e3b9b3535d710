#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstddef>
#include <string>

class QLabel;
class TLongLineEdit;

// How long the library-path line is, in UTF-16 code units as Windows counts it, and as
// the build sees it (a prefix replaced by the typed folder again), with a warning once
// that passes a limit of the commands the line goes into. Shown after every scan from
// the command's own count, and followed while the user edits the line: counted again by
// the command's own rule (LineLength.h) once typing pauses, so that a line of millions
// of characters is not counted on every key.
class TLengthDisplay final : public QObject {
    Q_OBJECT

  public:
    static constexpr int KRecountPauseMs = 150;

    TLengthDisplay(TLongLineEdit* Line, QLabel* Length, QLabel* Warning);

    // After a scan that set the line: the command's figures; the scan's Prefix and Folder
    // (as the command had them) say how an edited line is counted for the build.
    void ShowScan(std::size_t LineLength, std::size_t BuildLength, const std::string& Prefix,
                  const std::string& Folder);
    // Length and warning as one text, for the announcement after a scan.
    QString Spoken() const;

  private:
    void Recount();
    void Show(std::size_t LineLength, std::size_t BuildLength);

    TLongLineEdit* const FLine;
    QLabel* const FLength;
    QLabel* const FWarning;
    QTimer FPause;
    std::string FPrefix;
    std::string FRoot;  // the folder path the scan listed under
};

// "Длина строки: N" and, with a prefix, ", для сборки: M".
QString LengthText(std::size_t LineLength, std::size_t BuildLength, bool Prefixed);
// What a line of BuildLength breaks, that the limit holds for the whole command, and what
// would shorten it; empty within both limits. Shown: the short form the form has room
// for; Whole: the full sentence, for the tooltip and screen readers.
enum class TWarningForm { Shown, Whole };
QString LengthWarningText(std::size_t BuildLength, TWarningForm Form);
// Line's length as the build sees it (LineLengthForBuild, LineLength.h), for the line of
// a scan with Prefix (not empty) that listed under Root.
std::size_t BuildLengthOf(QStringView Line, const std::string& Prefix, const std::string& Root);
