#include "LineOptions.h"

const char* const LineUsage =
    "Usage: varnel-line [--filter TEXT] [--list] FOLDER\n"
    "Prints every folder below FOLDER, hidden ones included, each followed by ';',\n"
    "as one line for an IDE's library path: the line that Varnel's window builds.\n"
    "\n"
    "  --filter TEXT  leave out every folder whose path contains one of the\n"
    "                 comma-separated substrings of TEXT (byte for byte,\n"
    "                 case-sensitive); also --filter=TEXT\n"
    "  --list         print the folders one per line instead of the line\n"
    "  --help         print this text\n"
    "  --version      print the version\n"
    "  --             ends the options: FOLDER may then begin with '-'\n"
    "\n"
    "A folder that cannot be read is named on standard error with the reason;\n"
    "everything else is still printed, and the exit status is then 1.\n"
    "\n"
    "Exit status: 0 done, 1 a folder could not be read or the scan or the output\n"
    "failed, 2 FOLDER is not a folder, 64 wrong usage.\n";

bool ParseLineOptions(const std::vector<std::string>& Args, TLineOptions& Options,
                      std::string& Error) {
    static const std::string FilterEquals = "--filter=";
    bool Folders = false;  // whether a folder was given yet
    bool OptionsEnded = false;
    bool FilterGiven = false;
    const auto TakeFilter = [&](std::string Text) {
        if (FilterGiven) {
            Error = "--filter given twice";
            return false;
        }
        FilterGiven = true;
        Options.Filter = std::move(Text);
        return true;
    };
    for (std::size_t I = 0; I < Args.size(); ++I) {
        const std::string& Arg = Args[I];
        if (!OptionsEnded && Arg.size() > 1 && Arg[0] == '-') {
            if (Arg == "--") {
                OptionsEnded = true;
            } else if (Arg == "--help") {
                Options.Help = true;
            } else if (Arg == "--version") {
                Options.Version = true;
            } else if (Arg == "--list") {
                Options.List = true;
            } else if (Arg == "--filter") {
                if (I + 1 == Args.size()) {
                    Error = "--filter needs a text";
                    return false;
                }
                if (!TakeFilter(Args[++I])) return false;
            } else if (Arg.compare(0, FilterEquals.size(), FilterEquals) == 0) {
                if (!TakeFilter(Arg.substr(FilterEquals.size()))) return false;
            } else {
                Error = "unknown option " + Arg;
                return false;
            }
            continue;
        }
        if (Folders) {
            Error = "more than one folder: " + Arg;
            return false;
        }
        Options.Folder = Arg;
        Folders = true;
    }
    if (Options.Help || Options.Version) return true;
    if (!Folders) {
        Error = "no folder given";
        return false;
    }
    return true;
}
