#pragma once

#include <QByteArray>
#include <QString>
#include <string>

#include "LineEntry.h"
#include "TextPieces.h"
#include "Utf8Text.h"
#include "WideText.h"

// Texts are UTF-8 bytes; widgets hold QStrings. These convert at the widget boundary and
// nowhere else. A typed or dropped name that holds an unpaired surrogate (possible on
// Windows) keeps it, in the form the file-search layer turns back into the same name
// (WideText.h): Qt's own conversion would make it U+FFFD, which names no folder.
inline std::string ToText(const QString& Text) {
#ifdef _WIN32
    return WideToText(Text.toStdWString());  // wchar_t is a UTF-16 unit there
#else
    return WideToText(Text.toStdU16String());
#endif
}

inline QString FromText(const std::string& Text) {
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

// A long text converted a piece at a time, each piece freed once converted, so that the
// text never exists whole in both forms.
inline QString FromText(TTextPieces&& Text) {
    QString Converted;
    // UTF-16 never takes more code units than UTF-8 takes bytes.
    Converted.reserve(static_cast<qsizetype>(Text.Size()));
    while (!Text.Empty()) Converted += FromText(Text.TakeFront());
    return Converted;
}

// What the list shows after a folder whose name is not UTF-8: that folder is not in the
// library path line (no text names it), and its odd bytes are shown as \xHH.
inline const char* const NotInLineNotice = "  [имя не в UTF-8: в строку не вошла]";

// The list's text from the scan's lines (one folder per line). A line that is not UTF-8 is
// shown escaped, with the notice after it, so that it still names its folder to the reader
// and two such folders never look the same.
inline QString ListFromText(const std::string& Lines) {
    if (IsUtf8(Lines)) return FromText(Lines);
    std::string Shown;
    Shown.reserve(Lines.size() + 64);
    std::size_t Begin = 0;
    while (Begin <= Lines.size()) {
        std::size_t End = Lines.find('\n', Begin);
        if (End == std::string::npos) End = Lines.size();
        const std::string Line = Lines.substr(Begin, End - Begin);
        if (IsUtf8(Line)) {
            Shown += Line;
        } else {
            Shown += ShownPath(Line);
            Shown += NotInLineNotice;
        }
        if (End == Lines.size()) break;
        Shown += '\n';
        Begin = End + 1;
    }
    return FromText(Shown);
}
