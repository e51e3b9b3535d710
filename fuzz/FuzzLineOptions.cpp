// varnel-line's command line: ParseLineOptions accepts exactly the command lines its
// --help text describes, and an accepted one means what that text says. The reading
// of --help written out here: "--" ends the options; any other argument that starts with
// '-' and is longer than "-" is an option; FILTER, HAVING, PREFIX and MAX-LENGTH take a
// value, from "--option=VALUE" or the next argument, once each; --max-length a whole
// number; --null only with --list, --max-length not with it; exactly one FOLDER, unless
// --help or --version asks for nothing else. Every option named appears in the text.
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

constexpr std::string_view KValueOptions[] = {"--filter", "--having", "--prefix", "--max-length"};
constexpr std::string_view KFlags[] = {"--list", "-0", "--null", "-h", "--help", "--version"};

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
        if (Name == "--max-length") {
            std::size_t Count = 0;
            for (const char C : Value)
                if (C < '0' || C > '9') return std::nullopt;
            const auto [End, Fault] =
                std::from_chars(Value.data(), Value.data() + Value.size(), Count);
            if (Value.empty() || Fault != std::errc() || End != Value.data() + Value.size())
                return std::nullopt;
            Options.MaxLength = Count;
        }
    }
    if (Options.Help || Options.Version) return Options;
    if (Options.Null && !Options.List) return std::nullopt;
    if (Options.MaxLength && Options.List) return std::nullopt;
    if (Folders != 1) return std::nullopt;
    return Options;
}

bool Same(const TLineOptions& A, const TLineOptions& B) {
    return A.Folder == B.Folder && A.Filter == B.Filter && A.Masks == B.Masks &&
           A.Prefix == B.Prefix && A.MaxLength == B.MaxLength && A.List == B.List &&
           A.Null == B.Null && A.Help == B.Help && A.Version == B.Version;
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
