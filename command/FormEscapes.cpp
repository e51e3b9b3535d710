#include "FormEscapes.h"

#include "Utf8Text.h"

std::string XmlEscaped(std::string_view Text) {
    std::string Escaped;
    Escaped.reserve(Text.size());
    for (const char C : Text) {
        switch (C) {
            case '&':
                Escaped += "&amp;";
                break;
            case '<':
                Escaped += "&lt;";
                break;
            case '>':
                Escaped += "&gt;";
                break;
            case '"':
                Escaped += "&quot;";
                break;
            case '\'':
                Escaped += "&apos;";
                break;
            default:
                Escaped += C;
        }
    }
    return Escaped;
}

std::string MsBuildEscaped(std::string_view Text) {
    std::string Escaped;
    Escaped.reserve(Text.size());
    for (const char C : Text) {
        if (C == '%')
            Escaped += "%25";
        else if (C == '@')
            Escaped += "%40";
        else
            Escaped += C;
    }
    return Escaped;
}

std::string ResponseFileQuoted(std::string_view Text) {
    std::string Quoted;
    Quoted.reserve(Text.size());
    for (const char C : Text) {
        if (static_cast<unsigned char>(C) <= 32 || C == '"' || C == '\'' || C == '\\')
            Quoted += '\\';
        Quoted += C;
    }
    return Quoted;
}

std::string JsonString(std::string_view Text) {
    static constexpr char KHex[] = "0123456789abcdef";
    std::string Json = "\"";
    Json.reserve(Text.size() + 2);
    for (std::size_t At = 0; At < Text.size();) {
        const auto Byte = static_cast<unsigned char>(Text[At]);
        if (Byte == '"' || Byte == '\\') {
            Json += '\\';
            Json += static_cast<char>(Byte);
        } else if (Byte < 0x20) {
            Json += "\\u00";
            Json += KHex[Byte >> 4];
            Json += KHex[Byte & 0x0F];
        } else if (Byte >= 0x80) {
            const std::size_t Length = Utf8SequenceLength(Text, At);
            if (Length == 0) {
                Json += "\\ufffd";
                ++At;
            } else {
                Json.append(Text, At, Length);
                At += Length;
            }
            continue;
        } else {
            Json += static_cast<char>(Byte);
        }
        ++At;
    }
    Json += '"';
    return Json;
}
