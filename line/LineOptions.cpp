#include "LineOptions.h"

#include <charconv>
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
    "  --max-length N    fail, printing nothing, when the line as the build sees it\n"
    "                    (with FOLDER in place of the prefix) is longer than N UTF-16\n"
    "                    code units\n"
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
    "still printed. A line longer than 32000 UTF-16 code units as the build sees\n"
    "it (MSBuild fails on longer command lines; a batch command stops at 8191) is\n"
    "printed with a warning on standard error.\n"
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
    "failed, 2 FOLDER is not a folder, 3 the line is longer than --max-length,\n"
    "64 wrong usage.\n";

namespace {

// An option that takes a value: its name and where the value goes.
struct TValueOption {
    std::string_view Name;
    std::string TLineOptions::*Text;
};

constexpr TValueOption KTextOptions[] = {
    {"--filter", &TLineOptions::Filter},          {"--having", &TLineOptions::Masks},
    {"--prefix", &TLineOptions::Prefix},          {"--format", &TLineOptions::FormName},
    {"--relative-to", &TLineOptions::RelativeTo},
};
constexpr std::string_view KMaxLength = "--max-length";

// A whole number of code units: digits only, no sign, no room for more than fits.
bool ReadCount(std::string_view Text, std::size_t& Count) {
    if (Text.empty()) return false;
    const auto [End, Fault] = std::from_chars(Text.data(), Text.data() + Text.size(), Count);
    return Fault == std::errc() && End == Text.data() + Text.size();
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
            Error = std::string(Name) + (Name == KMaxLength ? " needs a number" : " needs a text");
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
        } else if (Names(Arg, KMaxLength)) {
            std::string Value;
            if (!TakeValue(KMaxLength, Value)) return false;
            std::size_t Count = 0;
            if (!ReadCount(Value, Count)) {
                Error =
                    "--max-length needs a whole number of UTF-16 code units, not '" + Value + "'";
                return false;
            }
            Options.MaxLength = Count;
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
    if (Options.Null && !Options.List) {
        Error = "--null works with --list only";
        return false;
    }
    if (Options.MaxLength && Options.List) {
        Error = "--max-length holds the line, which --list does not print";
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
