#include "LineMessages.h"

#include "Utf8Text.h"

std::string QuoteHint([[maybe_unused]] const std::string& Folder) {
#ifdef _WIN32
    if (Folder.empty() || Folder.back() != '"') return {};
    std::string Meant = Folder.substr(0, Folder.find_last_not_of("\"\\") + 1);
    if (!IsUtf8(Meant) || Meant.empty()) Meant = "C:\\My Projects";
    return " (a backslash before a closing quote is read as a quote: write \"" + Meant +
           "\" or \"" + Meant + "\\\\\")";
#else
    return {};
#endif
}
