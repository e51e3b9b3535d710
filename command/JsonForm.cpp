#include "JsonForm.h"

#include "FormEscapes.h"
#include "Utf8Text.h"

namespace {

// A folder the line leaves out for a reason other than its entry: with masks, its files
// could not be read, so whether one matches is unknown.
constexpr std::string_view KFilesUnknown = "files-unknown";

std::string PathFields(std::string_view Path) {
    if (IsUtf8(Path)) return "\"path\":" + JsonString(Path) + ",\"path_bytes\":null";
    std::string Fields = "\"path\":null,\"path_bytes\":[";
    for (std::size_t I = 0; I < Path.size(); ++I) {
        if (I > 0) Fields += ',';
        Fields += std::to_string(static_cast<unsigned char>(Path[I]));
    }
    return Fields + ']';
}

std::string OrNull(bool Present, std::string_view Text) {
    return Present ? JsonString(Text) : "null";
}

}  // namespace

std::string_view EntryFaultWord(TEntryFault Fault) {
    switch (Fault) {
        case TEntryFault::None:
            break;
        case TEntryFault::NotUtf8:
            return "not-utf8";
        case TEntryFault::ControlCharacter:
            return "control-character";
        case TEntryFault::Semicolon:
            return "semicolon";
        case TEntryFault::Variable:
            return "variable";
        case TEntryFault::BlankAtEnd:
            return "blank-at-end";
        case TEntryFault::DeviceName:
            return "device-name";
        case TEntryFault::DotAtSegmentEnd:
            return "dot-at-segment-end";
        case TEntryFault::DotOrBlankAtPathEnd:
            return "dot-or-blank-at-path-end";
    }
    return "none";
}

std::string JsonDocument(const std::vector<TFormFolder>& Folders, const TFormEntries& Entries,
                         std::string_view Line) {
    std::string Json = "{\"folders\":[";
    for (std::size_t Index = 0; Index < Folders.size(); ++Index) {
        const TFormFolder& Folder = Folders[Index];
        const std::size_t Entry = Entries.EntryOf[Index];
        const bool InLine = Entry != TFormEntries::KNoEntry;
        std::string_view Why;
        if (Folder.Fault != TEntryFault::None)
            Why = EntryFaultWord(Folder.Fault);
        else if (Entries.RelativeFault[Index] != TEntryFault::None)
            Why = EntryFaultWord(Entries.RelativeFault[Index]);
        else if (!Folder.InLine)
            Why = KFilesUnknown;
        Json += Index == 0 ? "\n" : ",\n";
        Json += " {" + PathFields(Folder.Path);
        Json += ",\"in_line\":";
        Json += InLine ? "true" : "false";
        Json += ",\"entry\":" + OrNull(InLine, InLine ? Entries.Entries[Entry].Text : "");
        Json += ",\"not_in_line_because\":" + OrNull(!InLine, Why);
        Json += ",\"not_read\":";
        Json += Folder.NotRead ? "true" : "false";
        Json += ",\"not_read_because\":" + OrNull(Folder.NotRead, Folder.Reason) + "}";
    }
    Json += "\n],\n\"line\":" + JsonString(Line);
    Json += ",\n\"line_length\":" + std::to_string(Entries.LineLength);
    Json += ",\n\"build_line_length\":" + std::to_string(Entries.BuildLineLength) + "}\n";
    return Json;
}
