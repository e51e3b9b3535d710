// The system's words for an error code of the native layers, in UTF-8 on every system.
#include <string>
#include <system_error>

#include "FileSearch.h"

#ifdef _WIN32
#include <windows.h>

#include "WideText.h"
#endif

std::string TFileSearch::SystemErrorText(int Code) {
#ifdef _WIN32
    // The wide text, so that it does not depend on the ANSI code page.
    wchar_t* Wide = nullptr;
    const DWORD Length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(Code), 0, reinterpret_cast<wchar_t*>(&Wide), 0, nullptr);
    std::string Text;
    if (Length > 0 && Wide) Text = WideToText(std::wstring_view(Wide, Length));
    if (Wide) ::LocalFree(Wide);
    // The system's texts end with a line break (and often a full stop before it).
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r' || Text.back() == ' '))
        Text.pop_back();
    if (!Text.empty() && Text.back() == '.') Text.pop_back();
    return Text.empty() ? "error " + std::to_string(Code) : Text;
#else
    return std::generic_category().message(Code);
#endif
}
