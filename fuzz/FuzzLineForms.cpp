// The line's forms: each form's text, read back by a reader of the target's own that
// follows the consumer's rules, gives the entries exactly, on any bytes: GCC's splitting
// and unquoting of an @file, XML's entities in the lazarus attribute and the dproj
// element (then MSBuild's %XX), dcc's quoted options (a folder with '"' kept out), and a
// JSON string's escapes. Entries relative to a folder lead there: the folder, the
// relative path and the steps it takes read as the path itself. Folding keeps every
// segment's place and changes only whole names of the IDE's platforms and configurations.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FormEscapes.h"
#include "FuzzCheck.h"
#include "LineForms.h"
#include "PlatformFolding.h"
#include "ReferenceUtf8.h"
#include "RelativePath.h"

namespace {

// GCC's reader of @file (libiberty's buildargv).
std::vector<std::string> SplitResponseFile(std::string_view Text) {
    std::vector<std::string> Args;
    std::string Current;
    char Quote = 0;
    // Started tells an argument that has begun from none at all while Current is still empty, so a
    // pair of quotes with nothing between them gives an empty argument and a run of blanks gives
    // none.
    bool Escape = false, Started = false;
    for (const char C : Text) {
        if (Escape) {
            Current += C;
            Escape = false;
        } else if (C == '\\') {
            // The backslash is tested before the quotes, so it escapes inside both kinds as well:
            // 'a\'b' reads as a'b.
            Escape = Started = true;
        } else if (Quote) {
            if (C == Quote)
                Quote = 0;
            else
                Current += C;
        } else if (C == '\'' || C == '"') {
            Quote = C;
            Started = true;
        } else if (C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f') {
            if (Started) Args.push_back(Current);
            Current.clear();
            Started = false;
        } else {
            Current += C;
            Started = true;
        }
    }
    // The text may end without a blank after the last argument, so the one still open is added
    // here.
    if (Started) Args.push_back(Current);
    return Args;
}

// XML's five predefined entities back to their characters; false on a stray '&' or '<'.
bool XmlUnescaped(std::string_view Text, std::string& Out) {
    static const std::pair<std::string_view, char> KEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    // CheckForms hands the same string to one reader after another, so what an earlier one left
    // must go first.
    Out.clear();
    for (std::size_t At = 0; At < Text.size();) {
        if (Text[At] == '<') return false;
        if (Text[At] != '&') {
            Out += Text[At++];
            continue;
        }
        bool Known = false;
        for (const auto& [Entity, C] : KEntities)
            if (Text.substr(At, Entity.size()) == Entity) {
                Out += C;
                // Stepping over the whole entity keeps its result from being read again: &amp;lt;
                // gives &lt; and not <.
                At += Entity.size();
                Known = true;
                break;
            }
        // Numeric references such as &#10; end here too, as only the five names are known.
        if (!Known) return false;
    }
    return true;
}

// Takes either case and gives -1 for any other character, which both readers below use as their
// test for a digit.
int HexValue(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    return -1;
}

// MSBuild reads %XX as the byte XX.
std::string MsBuildUnescaped(std::string_view Text) {
    std::string Out;
    for (std::size_t At = 0; At < Text.size(); ++At) {
        // Both digits must be there, so a '%' near the end or before other characters stays as it
        // is. The result is not read again: %2541 gives %41, not A.
        if (Text[At] == '%' && At + 2 < Text.size() && HexValue(Text[At + 1]) >= 0 &&
            HexValue(Text[At + 2]) >= 0) {
            Out += static_cast<char>(HexValue(Text[At + 1]) * 16 + HexValue(Text[At + 2]));
            At += 2;
        } else {
            Out += Text[At];
        }
    }
    return Out;
}

// A JSON string (quotes included) back to UTF-8; false when it is not one JSON reads.
bool JsonUnescaped(std::string_view Json, std::string& Out) {
    Out.clear();
    // The size is tested first because a lone '"' would pass as both the opening and the closing
    // quote.
    if (Json.size() < 2 || Json.front() != '"' || Json.back() != '"') return false;
    const std::string_view Body = Json.substr(1, Json.size() - 2);
    for (std::size_t At = 0; At < Body.size(); ++At) {
        const auto Byte = static_cast<unsigned char>(Body[At]);
        if (Byte < 0x20 || Byte == '"') return false;
        if (Byte != '\\') {
            Out += Body[At];
            continue;
        }
        // A backslash as the last byte of the body escapes nothing, so the string is refused
        // before Body[At] could reach past the end.
        if (++At == Body.size()) return false;
        const char E = Body[At];
        if (E == '"' || E == '\\' || E == '/') {
            Out += E;
        } else if (E == 'u' && At + 4 < Body.size()) {
            // At stands on the 'u' and the digits are at At + 1 to At + 4. After At += 4 it stands
            // on the last digit, and the loop's own step moves past it.
            unsigned Value = 0;
            for (int I = 1; I <= 4; ++I) {
                const int Digit = HexValue(Body[At + static_cast<std::size_t>(I)]);
                if (Digit < 0) return false;
                Value = Value * 16 + static_cast<unsigned>(Digit);
            }
            At += 4;
            if (Value < 0x80) {
                Out += static_cast<char>(Value);
            } else if (Value < 0x800) {
                Out += static_cast<char>(0xC0 | (Value >> 6));
                Out += static_cast<char>(0x80 | (Value & 0x3F));
            } else {
                Out += static_cast<char>(0xE0 | (Value >> 12));
                Out += static_cast<char>(0x80 | ((Value >> 6) & 0x3F));
                Out += static_cast<char>(0x80 | (Value & 0x3F));
            }
        } else {
            return false;
        }
    }
    return true;
}

// Text with every byte that is not part of well-formed UTF-8 as U+FFFD.
std::string Replaced(std::string_view Text) {
    std::string Out;
    for (std::size_t At = 0; At < Text.size();) {
        const std::size_t Length = Reference::SequenceAt(Text, At).Length;
        if (Length == 0) {
            // One U+FFFD stands for one byte, and reading goes on at the very next: 'a', FF, FE,
            // 'b' gives 'a', two U+FFFD and 'b'.
            Out += "\xEF\xBF\xBD";
            ++At;
        } else {
            Out.append(Text.substr(At, Length));
            At += Length;
        }
    }
    return Out;
}

// Puts ';' between entries and none after the last; no entries give an empty text.
std::string Joined(const std::vector<std::string>& Entries) {
    std::string Out;
    for (std::size_t I = 0; I < Entries.size(); ++I) {
        if (I > 0) Out += ';';
        Out += Entries[I];
    }
    return Out;
}

// Makes the entries once, writes them in each form and compares what is read back with those same
// entries. The JSON check at the end works on the raw paths instead.
void CheckForms(const std::vector<std::string>& Paths) {
    std::vector<TFormFolder> Folders;
    // The paths are handed over with TEntryFault::None and without asking EntryFault, so bytes
    // such as ';', '"' or a line break are tried on the writers too.
    for (const std::string& Path : Paths)
        Folders.push_back({Path, 0, true, TEntryFault::None, false, ""});
    TEntryOptions Options;
    Options.Rules = TPathRules::Posix;
    const TFormEntries Entries = MakeFormEntries(Folders, Options);
    std::vector<std::string> Expected;
    // The expected texts come from MakeFormEntries itself, so the checks below test how entries
    // are written, not how they are made.
    for (const TFormEntry& Entry : Entries.Entries) Expected.push_back(Entry.Text);
    std::string Details;
    for (const std::string& Path : Paths) Details += Quoted(Path) + "\n";

    const TFormText Gcc = WriteLineForm(TLineForm::Gcc, Folders, Entries);
    std::vector<std::string> Read;
    // Whole lists are compared afterwards, so order, repeats and empty entries count: a bare -I
    // reads as an empty entry.
    for (const std::string& Arg : SplitResponseFile(Gcc.Text)) {
        if (Arg.substr(0, 2) != "-I") FuzzFailed("gcc: an -I argument", Details + Quoted(Arg));
        Read.push_back(Arg.substr(2));
    }
    if (Read != Expected) FuzzFailed("gcc: the entries read back", Details + Quoted(Gcc.Text));

    std::string Value;
    const std::string Lazarus = WriteLineForm(TLineForm::Lazarus, Folders, Entries).Text;
    const std::string_view Head = "<OtherUnitFiles Value=\"", Tail = "\"/>\n";
    // The order of the tests matters: the size is known to cover Head and Tail before it is used
    // in subtractions, which would wrap round on a shorter text. Nothing may stand before or after
    // the element.
    if (Lazarus.substr(0, Head.size()) != Head || Lazarus.size() < Head.size() + Tail.size() ||
        Lazarus.substr(Lazarus.size() - Tail.size()) != Tail ||
        !XmlUnescaped(std::string_view(Lazarus).substr(Head.size(),
                                                       Lazarus.size() - Head.size() - Tail.size()),
                      Value) ||
        Value != Joined(Expected))
        FuzzFailed("lazarus: the attribute read back", Details + Quoted(Lazarus));

    const std::string Dproj = WriteLineForm(TLineForm::Dproj, Folders, Entries).Text;
    const std::string_view Open = "<DCC_UnitSearchPath>", Close = "</DCC_UnitSearchPath>";
    const std::size_t Begin = Dproj.find(Open) + Open.size();
    const std::size_t End = Dproj.find(Close);
    std::string Path = Joined(Expected);
    // The project's own value comes last, with a ';' only when entries precede it: /a and /b give
    // /a;/b;$(DCC_UnitSearchPath).
    Path += Expected.empty() ? "$(DCC_UnitSearchPath)" : ";$(DCC_UnitSearchPath)";
    // XML is the outer layer and is undone first: %26lt; must end as &lt;, while the other order
    // would turn it into <. XmlUnescaped also fills Value before MsBuildUnescaped reads it.
    if (End == std::string::npos || End < Begin ||
        !XmlUnescaped(std::string_view(Dproj).substr(Begin, End - Begin), Value) ||
        MsBuildUnescaped(Value) != Path)
        FuzzFailed("dproj: the search path read back", Details + Quoted(Dproj));

    const TFormText Dcc = WriteLineForm(TLineForm::Dcc, Folders, Entries);
    std::string Lines;
    std::size_t KeptOut = 0;
    // The lines are grouped by option, not by folder: all entries for -U, then all for -I, -R and
    // -O.
    for (const char* Option : {"-U", "-I", "-R", "-O"})
        for (const std::string& Entry : Expected)
            if (Entry.find('"') == std::string::npos) Lines += Option + ("\"" + Entry + "\"\n");
    // A folder kept out counts once, not once for each of the four options.
    for (const std::string& Entry : Expected) KeptOut += Entry.find('"') != std::string::npos;
    if (Dcc.Text != Lines || Dcc.KeptOut.size() != KeptOut)
        FuzzFailed("dcc: quoted options, a folder with '\"' kept out", Details + Quoted(Dcc.Text));

    for (const std::string& Text : Paths)
        if (!JsonUnescaped(JsonString(Text), Value) || Value != Replaced(Text))
            FuzzFailed("json: the string read back", Quoted(Text) + " " + Quoted(JsonString(Text)));
}

// Dir and Path made of segments from a few names, "." and ".." among them.
std::string SomePath(FuzzedDataProvider& Data) {
    // The empty name makes doubled or trailing slashes: "a", "" and ".." give /a//.. as the path.
    static const char* const KNames[] = {"a", "b", "..", ".", "", "Lib", "c d"};
    std::string Path = "/";
    const int Count = Data.ConsumeIntegralInRange(0, 6);
    for (int I = 0; I < Count; ++I) {
        if (I > 0) Path += '/';
        Path += KNames[Data.ConsumeIntegralInRange<std::size_t>(0, std::size(KNames) - 1)];
    }
    return Path;
}

// A POSIX path read the plain way: "." and empty segments dropped, ".." back one.
std::vector<std::string> Normal(std::string_view Path) {
    std::vector<std::string> Segments;
    std::size_t Begin = 0;
    // Begin may equal the size, which reads the empty segment after a trailing '/'; the step after
    // it ends the loop.
    while (Begin <= Path.size()) {
        std::size_t End = Path.find('/', Begin);
        if (End == std::string_view::npos) End = Path.size();
        const std::string_view Segment = Path.substr(Begin, End - Begin);
        if (Segment == "..") {
            // At the root ".." stays there, so /a/../../b gives just b.
            if (!Segments.empty()) Segments.pop_back();
        } else if (!Segment.empty() && Segment != ".") {
            Segments.emplace_back(Segment);
        }
        Begin = End + 1;
    }
    return Segments;
}

void CheckRelative(FuzzedDataProvider& Data) {
    const std::string Dir = SomePath(Data);
    const std::string Path = SomePath(Data);
    const TRelativePath Relative = RelativePathFrom(Path, Dir, TPathRules::Posix);
    if (!Relative.Relative) FuzzFailed("relative: two absolute paths relate", Dir + " " + Path);
    // Both sides are compared as segments, so the spelling of the relative path is left free: from
    // /a/b, ../c reads as a, c, the same as /a/c.
    if (Normal(Dir + "/" + Relative.Text) != Normal(Path))
        FuzzFailed("relative: leads to the path", Dir + " " + Path + " -> " + Relative.Text);
}

// Builds the folded text segment by segment and compares it whole: Lib/Win64/Debug must give
// Lib/$(Platform)/$(Config), while Win64old stays.
void CheckFolding(std::string_view Entry) {
    const std::string Folded = FoldedEntry(Entry, 0, TPathRules::Posix);
    const std::vector<std::string_view> Platforms = {
        "win32",    "win64",   "win64x",    "linux64",     "osx64",
        "osxarm64", "android", "android64", "iosdevice64", "iossimarm64"};
    std::string Expected;
    std::size_t Begin = 0;
    while (true) {
        std::size_t End = Entry.find('/', Begin);
        const bool Last = End == std::string_view::npos;
        if (Last) End = Entry.size();
        const std::string_view Segment = Entry.substr(Begin, End - Begin);
        std::string Lower(Segment);
        // Only ASCII letters are lowered, and only in the copy used for comparing; a segment that
        // matches no name is added with its own case.
        for (char& C : Lower)
            if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
        bool Platform = false;
        for (const std::string_view Name : Platforms) Platform = Platform || Lower == Name;
        if (Platform)
            Expected += "$(Platform)";
        else if (Lower == "debug" || Lower == "release")
            Expected += "$(Config)";
        else
            Expected += Segment;
        // Leaving before the '/' is added gives the result as many delimiters as the entry has, a
        // trailing one included.
        if (Last) break;
        Expected += '/';
        Begin = End + 1;
    }
    if (Folded != Expected) FuzzFailed("fold: whole segments only", Quoted(Entry) + " " + Folded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Bytes, std::size_t Size) {
    FuzzedDataProvider Data(Bytes, Size);
    CheckRelative(Data);
    std::vector<std::string> Paths;
    // No paths at all is a case too: CheckForms then expects each form to hold no entries.
    const int Count = Data.ConsumeIntegralInRange(0, 4);
    for (int I = 0; I < Count; ++I) Paths.push_back(Data.ConsumeRandomLengthString(64));
    for (const std::string& Path : Paths) CheckFolding(Path);
    CheckForms(Paths);
    return 0;
}
