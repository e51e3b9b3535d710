#pragma once

// Runs a program as its own process and collects what it wrote and its exit code.

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "TempTree.h"
#include "WideText.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

struct TProgramRun {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

namespace RunProgramDetail {

inline std::string ReadWhole(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

#ifdef _WIN32
inline std::wstring Wide(const std::string& Text) {
    TWideText Result;
    (void)TextToWide(Text, Result);
    return Result;
}

// One argument quoted so that CommandLineToArgvW gives it back unchanged.
inline std::wstring Quoted(const std::wstring& Arg) {
    std::wstring Result = L"\"";
    std::size_t Backslashes = 0;
    for (const wchar_t C : Arg) {
        if (C == L'\\') {
            ++Backslashes;
            continue;
        }
        Result.append(C == L'"' ? Backslashes * 2 + 1 : Backslashes, L'\\');
        Backslashes = 0;
        Result += C;
    }
    Result.append(Backslashes * 2, L'\\');
    return Result + L"\"";
}

inline HANDLE InheritableFile(const std::string& Path) {
    SECURITY_ATTRIBUTES Inherit{sizeof(Inherit), nullptr, TRUE};
    return ::CreateFileW(Wide(Path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &Inherit,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

}  // namespace RunProgramDetail

#ifdef _WIN32
// Runs a whole command line, the program named by its first word, the way a console
// hands it over; Exit is -1 when the program could not be started.
inline TProgramRun RunCommandLine(std::wstring CommandLine) {
    using namespace RunProgramDetail;
    TTempTree Outputs;
    const std::string OutPath = Outputs.Path("out");
    const std::string ErrPath = Outputs.Path("err");
    TProgramRun Run;
    const HANDLE Out = InheritableFile(OutPath);
    const HANDLE Err = InheritableFile(ErrPath);
    STARTUPINFOW Startup{};
    Startup.cb = sizeof(Startup);
    Startup.dwFlags = STARTF_USESTDHANDLES;
    Startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    Startup.hStdOutput = Out;
    Startup.hStdError = Err;
    PROCESS_INFORMATION Process{};
    if (::CreateProcessW(nullptr, CommandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                         &Startup, &Process)) {
        ::WaitForSingleObject(Process.hProcess, INFINITE);
        DWORD Code = 0;
        ::GetExitCodeProcess(Process.hProcess, &Code);
        Run.Exit = static_cast<int>(Code);
        ::CloseHandle(Process.hThread);
        ::CloseHandle(Process.hProcess);
    }
    ::CloseHandle(Out);
    ::CloseHandle(Err);
    Run.Out = ReadWhole(OutPath);
    Run.Err = ReadWhole(ErrPath);
    return Run;
}
#endif

// Args are texts (UTF-8 on Windows). Exit is -1 when the program could not be started.
inline TProgramRun RunProgram(const std::string& Program, const std::vector<std::string>& Args) {
    using namespace RunProgramDetail;
#ifdef _WIN32
    std::wstring CommandLine = Quoted(Wide(Program));
    for (const std::string& Arg : Args) CommandLine += L" " + Quoted(Wide(Arg));
    return RunCommandLine(std::move(CommandLine));
#else
    TTempTree Outputs;
    const std::string OutPath = Outputs.Path("out");
    const std::string ErrPath = Outputs.Path("err");
    TProgramRun Run;
    std::vector<char*> Argv{const_cast<char*>(Program.c_str())};
    for (const std::string& Arg : Args) Argv.push_back(const_cast<char*>(Arg.c_str()));
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 1, OutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&Actions, 2, ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t Child = 0;
    const int Failed =
        posix_spawn(&Child, Program.c_str(), &Actions, nullptr, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    int Status = 0;
    if (!Failed && waitpid(Child, &Status, 0) == Child && WIFEXITED(Status))
        Run.Exit = WEXITSTATUS(Status);
    Run.Out = ReadWhole(OutPath);
    Run.Err = ReadWhole(ErrPath);
    return Run;
#endif
}

#ifdef VARNEL_LINE_PROGRAM
// The built varnel-line. A cross build names it by its Linux path; under Wine the Unix
// root is drive Z:.
inline std::string VarnelLineProgram() {
    std::string Path = VARNEL_LINE_PROGRAM;
#ifdef _WIN32
    if (!Path.empty() && Path[0] == '/') {
        for (char& C : Path)
            if (C == '/') C = '\\';
        Path = "Z:" + Path;
    }
#endif
    return Path;
}
#endif
