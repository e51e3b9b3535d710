// varnel-line: the library path line of Varnel's window, for build scripts.

#include <cstdio>
#include <exception>
#include <string>

#include "FileSearch.h"
#include "LineMessages.h"
#include "LineOptions.h"
#include "ProgramArguments.h"
#include "ScanCommand.h"
#include "TextOutput.h"
#include "Utf8Text.h"

namespace {

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitNoFolder = 2;
constexpr int ExitUsage = 64;  // EX_USAGE of sysexits.h

void Write(std::FILE* Stream, const std::string& Text) {
    WriteText(Stream, Text);
}

// A folder named in a message: as it is, or escaped, as the window's list shows it, when
// it is not UTF-8.
std::string ShownName(const std::string& Path) {
    return IsUtf8(Path) ? Path : EscapeNonUtf8(Path);
}

void Complain(const std::string& Message) {
    Write(stderr, "varnel-line: " + Message + "\n");
}

int Run(int Argc, char** Argv) {
    TLineOptions Options;
    std::string Error;
    if (!ParseLineOptions(ProgramArguments(Argc, Argv), Options, Error)) {
        Complain(Error);
        Write(stderr, LineUsage);
        return ExitUsage;
    }
    if (Options.Help) {
        Write(stdout, LineUsage);
    } else if (Options.Version) {
        Write(stdout, "varnel-line " VARNEL_VERSION "\n");
    } else if (!DirectoryExists(Options.Folder)) {
        Complain("no such folder: " + ShownName(Options.Folder) + QuoteHint(Options.Folder));
        return ExitNoFolder;
    } else {
        const TScanResults Results = RunScanCommand(Options.Folder, Options.Filter);
        if (Options.List) {
            // Every folder, bytes as they are, one per line.
            Write(stdout, Results.Lines);
            if (!Results.Lines.empty()) Write(stdout, "\n");
        } else {
            Write(stdout, Results.Line);
            Write(stdout, "\n");
            for (const std::string& Path : Results.NotInLine)
                Complain("left out of the line, the name is not UTF-8: " + ShownName(Path));
        }
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Complain("cannot write the output");
        return ExitFailed;
    }
    return ExitDone;
}

}  // namespace

int main(int Argc, char** Argv) {
    UseBinaryOutput();
    try {
        return Run(Argc, Argv);
    } catch (const std::exception& Failure) {
        Complain(Failure.what());
        return ExitFailed;
    }
}
