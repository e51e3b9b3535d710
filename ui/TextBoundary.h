#pragma once

#include <QFile>
#include <QString>
#include <string>

// Texts are bytes in the file system's encoding; widgets hold QStrings. These two
// convert at the widget boundary and nowhere else.
inline std::string ToText(const QString& Text) {
    return QFile::encodeName(Text).toStdString();
}

inline QString FromText(const std::string& Text) {
    return QFile::decodeName(
        QByteArray::fromRawData(Text.data(), static_cast<qsizetype>(Text.size())));
}
