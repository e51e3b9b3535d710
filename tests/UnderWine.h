// Whether a test runs under Wine rather than on Windows or Linux, for the few cases that
// measure what Wine draws differently from Windows: they skip there, and the test run
// names them as skipped.

#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX  // keeps std::min and std::max usable after this header
#endif
#include <windows.h>
#endif

inline bool RunningUnderWine() {
#ifdef _WIN32
    // Wine's ntdll exports its version; Windows' does not.
    const HMODULE Ntdll = GetModuleHandleW(L"ntdll.dll");
    return Ntdll != nullptr && GetProcAddress(Ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}
