// varnel-line: the library path line of Varnel's window, for build scripts.

#include <cstddef>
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

// Names on standard error every folder the scan could not read, as it meets them, and
// remembers that there was one: the line then lacks what is inside it.
class TUnreadableFolders final : public TScanObserver {
  public:
    void FolderEntered(const std::string&, std::size_t) override {}
    bool StopRequested() const override { return false; }
    void FolderNotRead(const std::string& Folder, const std::string& Reason) override {
        Complain("cannot read " + ShownName(Folder) + ": " + Reason);
        FAny = true;
    }
    bool Any() const { return FAny; }

  private:
    bool FAny = false;
};

int Run(int Argc, char** Argv) {
    TLineOptions Options;
    std::string Error;
    bool ScanFailed = false;  // a folder could not be read: what is printed is incomplete
    if (!ParseLineOptions(ProgramArguments(Argc, Argv), Options, Error)) {
        Complain(Error);
        Write(stderr, LineUsage);
        return ExitUsage;
    }
    if (Options.Help) {
        Write(stdout, LineUsage);
    } else if (Options.Version) {
        Write(stdout, "varnel-line " VARNEL_VERSION "\n");
    } else if (const std::string Folder = TypedFolder(Options.Folder); !DirectoryExists(Folder)) {
        Complain("no such folder: " + ShownName(Folder) + QuoteHint(Folder));
        return ExitNoFolder;
    } else {
        // Only the text to be printed is built, and it is printed a piece at a time: it
        // is tens of megabytes for a million folders.
        TUnreadableFolders Unreadable;
        TScanTexts Results =
            RunScanCommandInPieces(Folder, Options.Filter, &Unreadable,
                                   Options.List ? TScanTextsWanted::Lines : TScanTextsWanted::Line);
        ScanFailed = Unreadable.Any();
        if (Options.List) {
            // Every folder, bytes as they are, one per line.
            const bool Any = !Results.Lines.Empty();
            while (!Results.Lines.Empty()) Write(stdout, Results.Lines.TakeFront());
            if (Any) Write(stdout, "\n");
        } else {
            while (!Results.Line.Empty()) Write(stdout, Results.Line.TakeFront());
            Write(stdout, "\n");
            for (const std::string& Path : Results.NotInLine)
                Complain("left out of the line, the name is not UTF-8: " + ShownName(Path));
        }
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Complain("cannot write the output");
        return ExitFailed;
    }
    return ScanFailed ? ExitFailed : ExitDone;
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
