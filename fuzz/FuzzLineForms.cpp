// The line's forms: every form written from folders the entry rule lets in, read back by
// the reader its build uses (written out here), gives the line's entries, less those the
// form keeps out, for a reason that holds; and a JSON string gives back its text, every
// byte that is not part of well-formed UTF-8 as one U+FFFD.

#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FormEscapes.h"
#include "FuzzCheck.h"
#include "IdeReading.h"
#include "LineEntry.h"
#include "LineForms.h"
#include "ReferenceUtf8.h"

namespace {

std::vector<std::string> Lines(std::string_view Text) {
    std::vector<std::string> Out;
    for (std::size_t Begin = 0; Begin < Text.size();) {
        std::size_t End = Text.find('\n', Begin);
        if (End == std::string_view::npos) End = Text.size();
        Out.emplace_back(Text.substr(Begin, End - Begin));
        Begin = End + 1;
    }
    return Out;
}

// XML's five entities, as an XML reader turns them back; nothing else may stand after '&'.
std::optional<std::string> XmlUnescaped(std::string_view Text) {
    static constexpr std::pair<std::string_view, char> KEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string Out;
    for (std::size_t At = 0; At < Text.size();) {
        if (Text[At] == '<') return std::nullopt;
        if (Text[At] != '&') {
            Out += Text[At++];
            continue;
        }
        bool Known = false;
        for (const auto& [Entity, C] : KEntities)
            if (Text.substr(At, Entity.size()) == Entity) {
                Out += C;
                At += Entity.size();
                Known = true;
                break;
            }
        if (!Known) return std::nullopt;
    }
    return Out;
}

// MSBuild reads %XX (two hex digits) as that byte.
std::string MsBuildUnescaped(std::string_view Text) {
    const auto Hex = [](char C) -> int {
        if (C >= '0' && C <= '9') return C - '0';
        if (C >= 'a' && C <= 'f') return C - 'a' + 10;
        if (C >= 'A' && C <= 'F') return C - 'A' + 10;
        return -1;
    };
    std::string Out;
    for (std::size_t At = 0; At < Text.size(); ++At) {
        if (Text[At] == '%' && At + 2 < Text.size() && Hex(Text[At + 1]) >= 0 &&
            Hex(Text[At + 2]) >= 0) {
            Out += static_cast<char>(Hex(Text[At + 1]) * 16 + Hex(Text[At + 2]));
            At += 2;
        } else {
            Out += Text[At];
        }
    }
    return Out;
}

// GCC's reader of @file: a backslash takes the next character as it is.
std::string ResponseFileUnquoted(std::string_view Text) {
    std::string Out;
    for (std::size_t At = 0; At < Text.size(); ++At) {
        if (Text[At] == '\\' && At + 1 < Text.size()) ++At;
        Out += Text[At];
    }
    return Out;
}

// A JSON string's text: the escapes of the form, \uXXXX as its code point in UTF-8.
std::optional<std::string> JsonUnquoted(std::string_view Json) {
    if (Json.size() < 2 || Json.front() != '"' || Json.back() != '"') return std::nullopt;
    std::string Out;
    for (std::size_t At = 1; At + 1 < Json.size(); ++At) {
        const char C = Json[At];
        if (static_cast<unsigned char>(C) < 0x20 || C == '"') return std::nullopt;
        if (C != '\\') {
            Out += C;
            continue;
        }
        if (++At + 1 >= Json.size()) return std::nullopt;  // a backslash before the end
        const char E = Json[At];
        if (E == '"' || E == '\\' || E == '/') {
            Out += E;
        } else if (E == 'u' && At + 4 < Json.size()) {
            std::uint32_t Point = 0;
            const char* const Digits = Json.data() + At + 1;
            const auto [End, Fault] = std::from_chars(Digits, Digits + 4, Point, 16);
            if (Fault != std::errc() || End != Digits + 4) return std::nullopt;
            At += 4;
            if (Point < 0x80) {
                Out += static_cast<char>(Point);
            } else if (Point < 0x800) {
                Out += static_cast<char>(0xC0 | (Point >> 6));
                Out += static_cast<char>(0x80 | (Point & 0x3F));
            } else {
                Out += static_cast<char>(0xE0 | (Point >> 12));
                Out += static_cast<char>(0x80 | ((Point >> 6) & 0x3F));
                Out += static_cast<char>(0x80 | (Point & 0x3F));
            }
        } else {
            return std::nullopt;
        }
    }
    return Out;
}

// Text with every byte that is not part of a well-formed sequence as U+FFFD.
std::string Replaced(std::string_view Text) {
    std::string Out;
    for (std::size_t At = 0; At < Text.size();) {
        const std::size_t Length = Reference::SequenceAt(Text, At).Length;
        if (Length == 0) {
            Out += "\xEF\xBF\xBD";
            ++At;
        } else {
            Out.append(Text.substr(At, Length));
            At += Length;
        }
    }
    return Out;
}

bool HoldsFpcMacro(std::string_view Entry) {
    for (std::size_t At = 0; At + 4 <= Entry.size(); ++At) {
        std::string Piece(Entry.substr(At, 4));
        for (char& C : Piece)
            if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
        if (Piece == "$FPC") return true;
    }
    return false;
}

bool FaultHolds(TLineForm Form, TFormFault Fault, std::string_view Entry) {
    switch (Fault) {
        case TFormFault::Quote:
            return Form == TLineForm::Dcc && Entry.find('"') != std::string_view::npos;
        case TFormFault::LinkerQuote:
            return Form == TLineForm::Fpc && Entry.find('"') != std::string_view::npos;
        case TFormFault::FpcMacro:
            return Form == TLineForm::Fpc && HoldsFpcMacro(Entry);
        case TFormFault::Wildcard:
            return Form == TLineForm::Fpc && Entry.find('*') != std::string_view::npos;
    }
    return false;
}

// What the form's reader takes from Text; nothing when Text is not of the form.
std::optional<std::vector<std::string>> ReadBack(TLineForm Form, std::string_view Text) {
    std::vector<std::string> Entries;
    const bool OneALine =
        Form == TLineForm::Dcc || Form == TLineForm::Fpc || Form == TLineForm::Gcc;
    if (Text.empty() && OneALine) return Entries;  // a line for each entry, of none
    if (Text.empty() || Text.back() != '\n') return std::nullopt;
    const std::vector<std::string> All = Lines(Text);
    // Options in turn, each given to every entry: one group of lines per option.
    const auto Grouped = [&](std::initializer_list<std::string_view> Options,
                             std::string_view Before, std::string_view After,
                             bool Unquote) -> std::optional<std::vector<std::string>> {
        if (All.size() % Options.size() != 0) return std::nullopt;
        const std::size_t Each = All.size() / Options.size();
        std::size_t Line = 0;
        std::vector<std::string> First;
        for (const std::string_view Option : Options)
            for (std::size_t I = 0; I < Each; ++I, ++Line) {
                std::string_view Piece = All[Line];
                if (Piece.substr(0, Option.size() + Before.size()) !=
                        std::string(Option) + std::string(Before) ||
                    Piece.size() < Option.size() + Before.size() + After.size() ||
                    Piece.substr(Piece.size() - After.size()) != After)
                    return std::nullopt;
                Piece = Piece.substr(Option.size() + Before.size());
                Piece.remove_suffix(After.size());
                const std::string Read = Unquote ? ResponseFileUnquoted(Piece) : std::string(Piece);
                if (Option == *Options.begin())
                    First.push_back(Read);
                else if (First[I] != Read)
                    return std::nullopt;
            }
        return First;
    };
    switch (Form) {
        case TLineForm::Line:
            if (All.size() != 1) return std::nullopt;
            return IdeEntries(All[0]);
        case TLineForm::Dcc:
            return Grouped({"-U", "-I", "-R", "-O"}, "\"", "\"", false);
        case TLineForm::Fpc:
            return Grouped({"-Fu", "-Fi"}, "", "", false);
        case TLineForm::Gcc:
            return Grouped({"-I"}, "", "", true);
        case TLineForm::Dproj: {
            constexpr std::string_view KOpen = "<DCC_UnitSearchPath>";
            constexpr std::string_view KClose = "$(DCC_UnitSearchPath)</DCC_UnitSearchPath>";
            const std::size_t Open = Text.find(KOpen);
            const std::size_t Close = Text.rfind(KClose);
            if (Open == std::string_view::npos || Close == std::string_view::npos || Close < Open)
                return std::nullopt;
            const std::optional<std::string> Value =
                XmlUnescaped(Text.substr(Open + KOpen.size(), Close - Open - KOpen.size()));
            if (!Value) return std::nullopt;
            return IdeEntries(MsBuildUnescaped(*Value));
        }
        case TLineForm::Lazarus: {
            constexpr std::string_view KOpen = "<OtherUnitFiles Value=\"";
            constexpr std::string_view KClose = "\"/>\n";
            if (Text.substr(0, KOpen.size()) != KOpen ||
                Text.size() < KOpen.size() + KClose.size() ||
                Text.substr(Text.size() - KClose.size()) != KClose)
                return std::nullopt;
            const std::optional<std::string> Value =
                XmlUnescaped(Text.substr(KOpen.size(), Text.size() - KOpen.size() - KClose.size()));
            if (!Value) return std::nullopt;
            if (Value->empty()) return Entries;
            return IdeEntries(*Value + ";");
        }
        case TLineForm::Json:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    FuzzedDataProvider Input(Data, Size);
    const std::string Text = Input.ConsumeRandomLengthString(64);
    {
        const std::optional<std::string> Back = JsonUnquoted(JsonString(Text));
        FUZZ_CHECK(Back && *Back == Replaced(Text),
                   "text " + Quoted(Text) + "\n json " + Quoted(JsonString(Text)));
    }

    std::vector<TFormFolder> Folders;
    while (Input.remaining_bytes() > 0 && Folders.size() < 6) {
        TFormFolder Folder;
        Folder.Path = "/src/" + Input.ConsumeRandomLengthString(48);
        Folder.Fault = EntryFault(Folder.Path, 0, TPathRules::Posix);
        Folder.InLine = Folder.Fault == TEntryFault::None;
        Folders.push_back(Folder);
    }
    TEntryOptions Options;
    Options.Rules = TPathRules::Posix;
    const TFormEntries Entries = MakeFormEntries(Folders, Options);
    std::string Details = "folders";
    for (const TFormFolder& Folder : Folders) Details += " " + Quoted(Folder.Path);

    for (const TLineForm Form : LineForms()) {
        if (Form == TLineForm::Json) continue;
        const TFormText Written = WriteLineForm(Form, Folders, Entries);
        const std::string About =
            Details + "\n form " + std::string(LineFormName(Form)) + ":\n" + Written.Text;
        std::vector<std::string> Held;
        std::size_t Out = 0;
        for (std::size_t Index = 0; Index < Entries.Entries.size(); ++Index) {
            const std::string& Entry = Entries.Entries[Index].Text;
            if (Out < Written.KeptOut.size() && Written.KeptOut[Out].Entry == Index) {
                FUZZ_CHECK(FaultHolds(Form, Written.KeptOut[Out].Fault, Entry),
                           About + "\n kept out without a reason: " + Quoted(Entry));
                ++Out;
            } else {
                Held.push_back(Entry);
            }
        }
        FUZZ_CHECK(Out == Written.KeptOut.size(), About + "\n kept out what is no entry");
        const std::optional<std::vector<std::string>> Read = ReadBack(Form, Written.Text);
        FUZZ_CHECK(Read.has_value(), About + "\n not of the form");
        FUZZ_CHECK(*Read == Held, About + "\n read back otherwise");
    }
    return 0;
}
