#include "ProgramArguments.h"

#ifdef _WIN32
#include <windows.h>
// shellapi.h needs windows.h first.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "WideText.h"

namespace {

struct TLocalFree {
    void operator()(LPWSTR* Memory) const { ::LocalFree(Memory); }
};

}  // namespace

std::vector<std::string> ProgramArguments(int, char**) {
    int Count = 0;
    const std::unique_ptr<LPWSTR, TLocalFree> Wide(
        ::CommandLineToArgvW(::GetCommandLineW(), &Count));
    if (!Wide) throw std::runtime_error("cannot read the command line");
    std::vector<std::string> Args;
    for (int I = 1; I < Count; ++I) Args.push_back(WideToText(Wide.get()[I]));
    return Args;
}

void UseBinaryOutput() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

#else

std::vector<std::string> ProgramArguments(int Argc, char** Argv) {
    return std::vector<std::string>(Argv + (Argc > 0 ? 1 : 0), Argv + Argc);
}

void UseBinaryOutput() {}

#endif
