#include "LineOptions.h"

#include <charconv>
#include <string>
#include <string_view>

const char* const LineUsage =
    "Usage: varnel-line [OPTION]... FOLDER\n"
    "Prints every folder below FOLDER, hidden ones included, each followed by ';',\n"
    "as one line for an IDE's library path: the line that Varnel's window builds.\n"
    "\n"
    "  --filter TEXT     leave out every folder whose path contains one of the\n"
    "                    comma-separated substrings of TEXT (byte for byte,\n"
    "                    case-sensitive)\n"
    "  --having MASKS    keep only the folders that directly hold a file matching\n"
    "                    one of MASKS, separated by ',' or ';' (* any run of\n"
    "                    characters, ? one character; letters in any case), for\n"
    "                    example '*.pas;*.inc;*.dcu'\n"
    "  --prefix TEXT     write TEXT in place of FOLDER at the start of every entry\n"
    "                    of the line, for example '$(ACME)'; the list keeps the real\n"
    "                    paths\n"
    "  --existing TEXT   the library path already in use: the line is TEXT, kept\n"
    "                    exactly as it stands, followed by every folder it does not\n"
    "                    name yet (compared as the system compares folders, its\n"
    "                    macros such as $(BDS) expanded); --existing @FILE reads\n"
    "                    TEXT from FILE\n"
    "  --ide N.0/PLATFORM  on Windows, the library path in use of that version and\n"
    "                    platform of the IDE, read from the registry, for example\n"
    "                    --ide 23.0/Win64; --ide list prints every one found\n"
    "  --max-length N    fail, printing nothing, when the line alone as the build\n"
    "                    sees it (with FOLDER in place of the prefix) is longer than\n"
    "                    N UTF-16 code units; this is not the build command's length\n"
    "  --max-command N   fail, printing nothing, when the build command the line\n"
    "                    makes is longer than N (see below)\n"
    "  --threads N       scan on N threads (default: one for each core), one\n"
    "                    handing the folders on while the others read ahead; 1\n"
    "                    reads one folder after another. The output is the same\n"
    "  --format NAME     write the line's folders in the form NAME (see Forms\n"
    "                    below): line (the default), dcc, dproj, lazarus, fpc,\n"
    "                    gcc or json\n"
    "  --relative-to DIR\n"
    "                    write every entry relative to the folder DIR, with '..'\n"
    "                    where needed, for a project file whose search path counts\n"
    "                    from its own folder; an entry on another drive stays as it\n"
    "                    is\n"
    "  --fold-platforms  write a part of a path that names one of the IDE's\n"
    "                    platforms (Win32, Win64, Win64x, Linux64, OSX64, OSXARM64,\n"
    "                    Android, Android64, iOSDevice64, iOSSimARM64; in any case)\n"
    "                    as $(Platform), and Debug or Release as $(Config), below\n"
    "                    FOLDER; folders that then read the same are one entry,\n"
    "                    where the first of them stood\n"
    "  --list            print the folders one per line instead of the line; a\n"
    "                    name holding a line break is shown escaped (\\x0A)\n"
    "  -0, --null        with --list, end each folder with a NUL byte instead of a\n"
    "                    line break, every name exactly as it is\n"
    "  -h, --help        print this text\n"
    "  --version         print the version\n"
    "  --                ends the options: FOLDER may then begin with '-'\n"
    "Options that take a value also take it as --option=VALUE.\n"
    "\n"
    "A folder whose entry in the line would name another folder (a ';', a control\n"
    "character or '$(' in its path, a blank at either end, a name that is not\n"
    "UTF-8; on Windows also a part that ends in a dot or names a device) is kept\n"
    "out of the line and named on standard error with the reason. A folder that\n"
    "cannot be read is named there with the system's reason; everything else is\n"
    "still printed.\n"
    "\n"
    "The build command is counted as the build expands it: the path in use followed\n"
    "by the line, with FOLDER in place of the prefix and known macros replaced. On\n"
    "Windows MSBuild puts that path into the compiler's command four times (after\n"
    "-U, -I, -O and -R), with about 1000 characters more, and fails past 32000\n"
    "UTF-16 code units; the IDE's own compiler has no such limit. Elsewhere Free\n"
    "Pascal takes it as one argument (fpc -Fu...), which the system limits to\n"
    "131072 bytes. When the line makes a longer command, or (on Windows) the line\n"
    "alone passes the 8191 characters of a command in a batch file, a warning on\n"
    "standard error says so; masks (--having), a shorter folder, fewer libraries in\n"
    "the path in use or a response file shorten it. A macro that is not known, an\n"
    "entry of the path in use that names no folder and, with --having, every unit\n"
    "found in more than one folder of the line are named there too.\n"
    "\n"
    "Example: the path in use saved from the IDE, followed by the folders of\n"
    "/srv/acme that hold units and that it lacks, failing past what MSBuild takes:\n"
    "  varnel-line --having '*.pas;*.dcu' --existing @libpath.txt \\\n"
    "    --max-command 32000 /srv/acme\n"
    "and on standard error, for a unit that stands in two of the line's folders:\n"
    "  varnel-line: unit Json is found twice: the compiler takes /srv/acme/old;\n"
    "  also in /srv/acme/new\n"
    "\n"
    "Forms (an example for the folders /src/a b and /src/R&D):\n"
    "  line     /src/a b;/src/R&D;\n"
    "  dcc      -U\"/src/a b\" and -U\"/src/R&D\", one a line, then the same with\n"
    "           -I, -R and -O: a response file for dcc32 @FILE (a folder holding\n"
    "           '\"' is kept out)\n"
    "  dproj    <DCC_UnitSearchPath>/src/a b;/src/R&amp;D;$(DCC_UnitSearchPath)\n"
    "           </DCC_UnitSearchPath> in <PropertyGroup Condition=\"'$(Base)'!=''\">,\n"
    "           to paste into a .dproj ('%' and '@' written %25 and %40)\n"
    "  lazarus  <OtherUnitFiles Value=\"/src/a b;/src/R&amp;D\"/>, for a .lpi or .lpk\n"
    "  fpc      -Fu/src/a b and -Fu/src/R&D, one a line, then the same with -Fi,\n"
    "           for fpc.cfg or fpc @FILE (a folder holding '\"', '*' or '$FPC' is\n"
    "           kept out)\n"
    "  gcc      -I/src/a\\ b and -I/src/R&D, one a line, for gcc @FILE\n"
    "  json     {\"folders\":[{\"path\":\"/src/a b\",...},...],\"line\":\"/src/a b;\n"
    "           /src/R&D;\",\"line_length\":18,\"build_line_length\":18}: every\n"
    "           listed folder with what became of it\n"
    "A folder a form cannot hold is named on standard error with the reason.\n"
    "\n"
    "Exit status: 0 done, 1 a folder could not be read or the scan or the output\n"
    "failed, 2 FOLDER is not a folder or the path in use cannot be read, 3 the\n"
    "line is longer than --max-length or its command than --max-command, 64 wrong\n"
    "usage.\n";

namespace {

// An option that takes a value: its name and where the value goes.
struct TValueOption {
    std::string_view Name;
    std::string TLineOptions::*Text;
};

constexpr TValueOption KTextOptions[] = {
    {"--filter", &TLineOptions::Filter},   {"--having", &TLineOptions::Masks},
    {"--prefix", &TLineOptions::Prefix},   {"--ide", &TLineOptions::Ide},
    {"--format", &TLineOptions::FormName}, {"--relative-to", &TLineOptions::RelativeTo},
};
// The options that take a number, and where it goes.
struct TCountOption {
    std::string_view Name;
    std::optional<std::size_t> TLineOptions::*Count;
    std::string_view Unit;
};
constexpr TCountOption KCountOptions[] = {
    {"--max-length", &TLineOptions::MaxLength, "UTF-16 code units"},
    {"--max-command", &TLineOptions::MaxCommand, ""},
};
constexpr std::string_view KExisting = "--existing";
constexpr std::string_view KThreads = "--threads";
// More would gain nothing on any machine and only cost memory.
constexpr std::size_t KMostThreads = 1024;

// A whole number of code units: digits only, no sign, no room for more than fits.
bool ReadCount(std::string_view Text, std::size_t& Count) {
    if (Text.empty()) return false;
    const auto [End, Fault] = std::from_chars(Text.data(), Text.data() + Text.size(), Count);
    return Fault == std::errc() && End == Text.data() + Text.size();
}

// The option that takes a number Arg names, if any.
template <typename TNames>
const TCountOption* CountOptionOf(std::string_view Arg, TNames&& Names) {
    for (const TCountOption& Each : KCountOptions)
        if (Names(Arg, Each.Name)) return &Each;
    return nullptr;
}

}  // namespace

bool ParseLineOptions(const std::vector<std::string>& Args, TLineOptions& Options,
                      std::string& Error) {
    bool Folders = false;  // whether a folder was given yet
    bool OptionsEnded = false;
    std::vector<std::string_view> Given;  // the value options met so far
    // The value of Name, from "--name=VALUE" or from the argument after "--name"; false
    // (with Error) when it is missing or the option came before.
    std::size_t I = 0;
    const auto TakeValue = [&](std::string_view Name, std::string& Value) {
        const std::string_view Arg = Args[I];
        for (const std::string_view Seen : Given)
            if (Seen == Name) {
                Error = std::string(Name) + " given twice";
                return false;
            }
        Given.push_back(Name);
        if (Arg.size() > Name.size()) {
            Value = std::string(Arg.substr(Name.size() + 1));
            return true;
        }
        if (I + 1 == Args.size()) {
            const bool Counts = Name.starts_with("--max-") || Name == KThreads;
            Error = std::string(Name) + (Counts ? " needs a number" : " needs a text");
            return false;
        }
        Value = Args[++I];
        return true;
    };
    // Arg is Name itself or Name=VALUE.
    const auto Names = [](std::string_view Arg, std::string_view Name) {
        return Arg.substr(0, Name.size()) == Name &&
               (Arg.size() == Name.size() || Arg[Name.size()] == '=');
    };
    for (; I < Args.size(); ++I) {
        const std::string& Arg = Args[I];
        if (OptionsEnded || Arg.size() < 2 || Arg[0] != '-') {
            if (Folders) {
                Error = "more than one folder: " + Arg;
                return false;
            }
            Options.Folder = Arg;
            Folders = true;
            continue;
        }
        if (Arg == "--") {
            OptionsEnded = true;
        } else if (Arg == "--help" || Arg == "-h") {
            Options.Help = true;
        } else if (Arg == "--version") {
            Options.Version = true;
        } else if (Arg == "--list") {
            Options.List = true;
        } else if (Arg == "--null" || Arg == "-0") {
            Options.Null = true;
        } else if (Arg == "--fold-platforms") {
            Options.FoldPlatforms = true;
        } else if (Names(Arg, KExisting)) {
            std::string Value;
            if (!TakeValue(KExisting, Value)) return false;
            Options.Existing = std::move(Value);
        } else if (const TCountOption* Counted = CountOptionOf(Arg, Names)) {
            std::string Value;
            if (!TakeValue(Counted->Name, Value)) return false;
            std::size_t Count = 0;
            if (!ReadCount(Value, Count)) {
                Error = std::string(Counted->Name) + " needs a whole number" +
                        (Counted->Unit.empty() ? "" : " of " + std::string(Counted->Unit)) +
                        ", not '" + Value + "'";
                return false;
            }
            Options.*(Counted->Count) = Count;
        } else if (Names(Arg, KThreads)) {
            std::string Value;
            if (!TakeValue(KThreads, Value)) return false;
            std::size_t Count = 0;
            if (!ReadCount(Value, Count) || Count < 1 || Count > KMostThreads) {
                Error = "--threads needs a whole number from 1 to " + std::to_string(KMostThreads) +
                        ", not '" + Value + "'";
                return false;
            }
            Options.Threads = static_cast<unsigned>(Count);
        } else {
            const TValueOption* Option = nullptr;
            for (const TValueOption& Each : KTextOptions)
                if (Names(Arg, Each.Name)) Option = &Each;
            if (!Option) {
                Error = "unknown option " + Arg;
                return false;
            }
            if (!TakeValue(Option->Name, Options.*(Option->Text))) return false;
        }
    }
    if (Options.Help || Options.Version) return true;
    if (Options.Ide == "list") {
        if (!Folders) return true;
        Error = "--ide list prints the versions found, and takes no folder";
        return false;
    }
    if (Options.Null && !Options.List) {
        Error = "--null works with --list only";
        return false;
    }
    if (Options.MaxLength && Options.List) {
        Error = "--max-length holds the line, which --list does not print";
        return false;
    }
    if (Options.MaxCommand && Options.List) {
        Error = "--max-command holds the line's command, which --list does not print";
        return false;
    }
    if ((Options.Existing || !Options.Ide.empty()) && Options.List) {
        Error = "the path in use goes into the line, which --list does not print";
        return false;
    }
    if (Options.Existing && !Options.Ide.empty()) {
        Error = "--existing and --ide each give the path in use: only one of them";
        return false;
    }
    if (!LineFormByName(Options.FormName, Options.Form)) {
        Error = "--format " + Options.FormName + " names no form; the forms:";
        for (const TLineForm Form : LineForms()) Error.append(" ").append(LineFormName(Form));
        return false;
    }
    const auto WasGiven = [&Given](std::string_view Name) {
        for (const std::string_view Seen : Given)
            if (Seen == Name) return true;
        return false;
    };
    if (Options.List &&
        (WasGiven("--format") || WasGiven("--relative-to") || Options.FoldPlatforms)) {
        Error =
            "--format, --relative-to and --fold-platforms write the line, which --list "
            "does not print";
        return false;
    }
    if ((Options.Existing || !Options.Ide.empty()) &&
        (WasGiven("--format") || WasGiven("--relative-to") || Options.FoldPlatforms) &&
        Options.Form != TLineForm::Line) {
        Error = "the path in use is merged into the line form only, not into --format " +
                Options.FormName;
        return false;
    }
    if (WasGiven("--relative-to") && Options.RelativeTo.empty()) {
        Error = "--relative-to needs a folder";
        return false;
    }
    if (!Options.RelativeTo.empty() && !Options.Prefix.empty()) {
        Error = "--relative-to and --prefix both say how an entry starts; give one of them";
        return false;
    }
    if (!Folders) {
        Error = "no folder given";
        return false;
    }
    return true;
}
