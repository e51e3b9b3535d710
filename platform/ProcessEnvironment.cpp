#include "ProcessEnvironment.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>

#include "WideText.h"
#else
#include <cstdlib>
#endif

std::optional<std::string> ProcessEnvironmentValue(const std::string& Name) {
#ifdef _WIN32
    TWideText WideName;
    if (Name.empty() || Name.find('\0') != std::string::npos || !TextToWide(Name, WideName))
        return std::nullopt;
    std::vector<wchar_t> Value(256);
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD Length = ::GetEnvironmentVariableW(WideName.c_str(), Value.data(),
                                                       static_cast<DWORD>(Value.size()));
        if (Length == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        if (Length < Value.size()) return WideToText(std::wstring_view(Value.data(), Length));
        Value.resize(Length);  // the size it needs, its NUL included
    }
#else
    const char* Value = std::getenv(Name.c_str());
    if (Value == nullptr) return std::nullopt;
    return std::string(Value);
#endif
}
