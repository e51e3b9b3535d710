// varnel-line's command line: ParseLineOptions accepts exactly the command lines its
// --help text describes, and an accepted one means what that text says. The reading
// of --help written out here: "--" ends the options; any other argument that starts with
// '-' and is longer than "-" is an option; FILTER, HAVING, PREFIX, EXISTING, IDE,
// MAX-LENGTH, MAX-COMMAND, THREADS, FORMAT and RELATIVE-TO take a value, from
// "--option=VALUE" or the next argument, once each; --max-length and --max-command a
// whole number, --threads one from 1 to 1024; --format one of the forms named; --null
// only with --list; --max-length, --max-command, the path in use (--existing, --ide),
// --format, --relative-to and --fold-platforms not with it; --existing not with --ide;
// the path in use only with the line form; --relative-to not empty
// and not with a prefix; exactly one FOLDER, unless --help or --version asks for
// nothing else, or --ide list, which takes none. Every option named appears in the text.
// The program's own argument list (ProgramArguments) is argv without the program.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "LineOptions.h"
#include "ProgramArguments.h"

namespace {

constexpr std::string_view KValueOptions[] = {
    "--filter",     "--having",      "--prefix",  "--existing", "--ide",
    "--max-length", "--max-command", "--threads", "--format",   "--relative-to"};
constexpr std::string_view KFlags[] = {"--list", "-0",        "--null",          "-h",
                                       "--help", "--version", "--fold-platforms"};
constexpr std::string_view KForms[] = {"line", "dcc", "dproj", "lazarus", "fpc", "gcc", "json"};

std::optional<TLineOptions> ReferenceParse(const std::vector<std::string>& Args) {
    TLineOptions Options;
    int Folders = 0;
    bool Ended = false;
    std::vector<std::string_view> Given;
    for (std::size_t I = 0; I < Args.size(); ++I) {
        const std::string_view Arg = Args[I];
        if (Ended || Arg.size() < 2 || Arg[0] != '-') {
            if (++Folders > 1) return std::nullopt;
            Options.Folder = Arg;
            continue;
        }
        if (Arg == "--") {
            Ended = true;
            continue;
        }
        if (Arg == "--list") {
            Options.List = true;
            continue;
        }
        if (Arg == "-0" || Arg == "--null") {
            Options.Null = true;
            continue;
        }
        if (Arg == "-h" || Arg == "--help") {
            Options.Help = true;
            continue;
        }
        if (Arg == "--version") {
            Options.Version = true;
            continue;
        }
        if (Arg == "--fold-platforms") {
            Options.FoldPlatforms = true;
            continue;
        }
        const std::string_view Name = Arg.substr(0, Arg.find('='));
        bool Known = false;
        for (const std::string_view Option : KValueOptions) Known = Known || Name == Option;
        if (!Known) return std::nullopt;
        for (const std::string_view Seen : Given)
            if (Seen == Name) return std::nullopt;
        Given.push_back(Name);
        std::string Value;
        if (Name.size() < Arg.size()) {
            Value = Arg.substr(Name.size() + 1);
        } else {
            if (I + 1 == Args.size()) return std::nullopt;
            Value = Args[++I];
        }
        if (Name == "--filter") Options.Filter = Value;
        if (Name == "--having") Options.Masks = Value;
        if (Name == "--prefix") Options.Prefix = Value;
        if (Name == "--format") Options.FormName = Value;
        if (Name == "--relative-to") Options.RelativeTo = Value;
        if (Name == "--existing") Options.Existing = Value;
        if (Name == "--ide") Options.Ide = Value;
        if (Name == "--max-length" || Name == "--max-command" || Name == "--threads") {
            std::size_t Count = 0;
            for (const char C : Value)
                if (C < '0' || C > '9') return std::nullopt;
            const auto [End, Fault] =
                std::from_chars(Value.data(), Value.data() + Value.size(), Count);
            if (Value.empty() || Fault != std::errc() || End != Value.data() + Value.size())
                return std::nullopt;
            if (Name == "--max-length") Options.MaxLength = Count;
            if (Name == "--max-command") Options.MaxCommand = Count;
            if (Name == "--threads") {
                if (Count < 1 || Count > 1024) return std::nullopt;
                Options.Threads = static_cast<unsigned>(Count);
            }
        }
    }
    if (Options.Help || Options.Version) return Options;
    if (Options.Ide == "list") {
        if (Folders == 0) return Options;
        return std::nullopt;
    }
    const bool InUse = Options.Existing || !Options.Ide.empty();
    if (Options.Null && !Options.List) return std::nullopt;
    if ((Options.MaxLength || Options.MaxCommand || InUse) && Options.List) return std::nullopt;
    if (Options.Existing && !Options.Ide.empty()) return std::nullopt;
    bool Form = false;
    for (const std::string_view Name : KForms) Form = Form || Options.FormName == Name;
    if (!Form) return std::nullopt;
    bool Relative = false, Formed = false;
    for (const std::string_view Seen : Given) {
        Relative = Relative || Seen == "--relative-to";
        Formed = Formed || Seen == "--format";
    }
    if (Options.List && (Formed || Relative || Options.FoldPlatforms)) return std::nullopt;
    if (InUse && Options.FormName != "line") return std::nullopt;
    if (Relative && Options.RelativeTo.empty()) return std::nullopt;
    if (!Options.RelativeTo.empty() && !Options.Prefix.empty()) return std::nullopt;
    if (Folders != 1) return std::nullopt;
    return Options;
}

bool Same(const TLineOptions& A, const TLineOptions& B) {
    return A.Folder == B.Folder && A.Filter == B.Filter && A.Masks == B.Masks &&
           A.Prefix == B.Prefix && A.MaxLength == B.MaxLength && A.List == B.List &&
           A.Null == B.Null && A.Help == B.Help && A.Version == B.Version &&
           A.FormName == B.FormName && A.RelativeTo == B.RelativeTo &&
           A.FoldPlatforms == B.FoldPlatforms && A.MaxCommand == B.MaxCommand &&
           A.Existing == B.Existing && A.Ide == B.Ide && A.Threads == B.Threads;
}

std::string Shown(const std::vector<std::string>& Args) {
    std::string Out;
    for (const std::string& Arg : Args) Out += " " + Quoted(Arg);
    return Out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    static const bool HelpNamesAll = [] {
        const std::string_view Usage = LineUsage;
        for (const std::string_view Option : KValueOptions)
            if (Usage.find(Option) == std::string_view::npos) return false;
        for (const std::string_view Flag : KFlags)
            if (Usage.find(Flag) == std::string_view::npos) return false;
        return Usage.find("--option=VALUE") != std::string_view::npos;
    }();
    FUZZ_CHECK(HelpNamesAll, std::string("--help:\n") + LineUsage);

    // The arguments are the input's pieces between NUL bytes, as argv holds them.
    std::vector<std::string> Args;
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    for (std::size_t Begin = 0; Begin <= Text.size() && Args.size() < 16;) {
        std::size_t End = Text.find('\0', Begin);
        if (End == std::string::npos) End = Text.size();
        Args.push_back(Text.substr(Begin, End - Begin));
        Begin = End + 1;
    }
    if (Size == 0) Args.clear();

    std::vector<char*> Argv{const_cast<char*>("varnel-line")};
    for (std::string& Arg : Args) Argv.push_back(Arg.data());
    Argv.push_back(nullptr);
    FUZZ_CHECK(ProgramArguments(static_cast<int>(Argv.size() - 1), Argv.data()) == Args,
               Shown(Args));

    TLineOptions Options;
    std::string Error;
    const bool Accepted = ParseLineOptions(Args, Options, Error);
    const std::optional<TLineOptions> Expected = ReferenceParse(Args);
    FUZZ_CHECK(Accepted == Expected.has_value(),
               "arguments" + Shown(Args) + (Accepted ? "\n accepted" : "\n refused: " + Error));
    FUZZ_CHECK(Accepted || !Error.empty(),
               "arguments" + Shown(Args) + "\n refused without a reason");
    if (Accepted)
        FUZZ_CHECK(Same(Options, *Expected), "arguments" + Shown(Args) + "\n read otherwise");
    return 0;
}
