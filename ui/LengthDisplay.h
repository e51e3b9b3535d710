#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstddef>
#include <string>

#include "BuildCommand.h"
#include "LibraryMacros.h"

class QLabel;
class TLongLineEdit;

// What a line is counted against for the build: the scan's prefix and the folder it
// stands for, and the macros of the library path in use.
struct TLengthBasis {
    std::string Prefix;
    std::string Folder;  // as the scan had it
    TMacroValues Values;
};

// How long the library-path line is, in UTF-16 code units as Windows counts it, and how
// long the command is that a build makes of it (BuildCommand.h: MSBuild's compiler
// command with Windows rules, Free Pascal's one argument with POSIX rules), with a
// warning once that passes its limit. Shown after every scan from the command's own
// count, and followed while the user edits the line: counted again once typing pauses,
// so that a line of millions of characters is not counted on every key.
class TLengthDisplay final : public QObject {
    Q_OBJECT

  public:
    static constexpr int KRecountPauseMs = 150;

    TLengthDisplay(TLongLineEdit* Line, QLabel* Length, QLabel* Warning);

    // After a scan that set the line: the line's length and its command's count; Basis
    // says how an edited line is counted.
    void ShowScan(std::size_t LineLength, const TCommandCount& Count, TLengthBasis Basis);
    // Length and warning as one text, for the announcement after a scan.
    QString Spoken() const;

  private:
    void Recount();
    void Show(std::size_t LineLength, const TCommandCount& Count);

    TLongLineEdit* const FLine;
    QLabel* const FLength;
    QLabel* const FWarning;
    QTimer FPause;
    TLengthBasis FBasis;
};

// "Длина строки: N; команда MSBuild: M" (Windows rules) or "Длина строки: N; аргумент
// fpc -Fu: M байт" (POSIX rules).
QString LengthText(std::size_t LineLength, const TCommandCount& Count);
// What the line's command breaks and why, and what would shorten it; empty within its
// limits. Shown: the short form the form has room for; Whole: the full sentence, for the
// tooltip and screen readers.
enum class TWarningForm { Shown, Whole };
QString LengthWarningText(const TCommandCount& Count, TWarningForm Form);
// The count of Line (the whole line, the path in use included) as the build sees it, with
// the rules of the system the program runs on.
TCommandCount CountOfLine(QStringView Line, const TLengthBasis& Basis);
