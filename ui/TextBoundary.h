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
