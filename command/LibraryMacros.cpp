#include "LibraryMacros.h"

#include <algorithm>
#include <charconv>

#include "LineLength.h"
#include "PathDelimiters.h"
#include "ProcessEnvironment.h"

namespace {

std::string UpperAscii(std::string_view Text) {
    std::string Upper(Text);
    for (char& C : Upper)
        if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
    return Upper;
}

std::string WithoutFinalDelimiter(std::string Folder) {
    while (Folder.size() > 1 && IsWindowsDelimiter(Folder.back())) Folder.pop_back();
    return Folder;
}

// Walks Text, handing each run of plain text to Literal and each macro to Macro (with
// its name and its whole written form).
template <typename TLiteral, typename TMacro>
void WalkMacros(std::string_view Text, TLiteral&& Literal, TMacro&& Macro) {
    std::size_t From = 0;
    while (From < Text.size()) {
        const std::size_t Open = Text.find("$(", From);
        if (Open == std::string_view::npos) break;
        const std::size_t Close = Text.find(')', Open + 2);
        if (Close == std::string_view::npos) break;
        if (Close == Open + 2) {  // "$()" names nothing
            Literal(Text.substr(From, Close + 1 - From));
        } else {
            Literal(Text.substr(From, Open - From));
            Macro(Text.substr(Open + 2, Close - Open - 2), Text.substr(Open, Close + 1 - Open));
        }
        From = Close + 1;
    }
    Literal(Text.substr(From));
}

std::size_t LengthIn(std::string_view Text, TLengthUnit Unit) {
    return Unit == TLengthUnit::Utf16 ? Utf16Length(Text) : Text.size();
}

}  // namespace

void TMacroValues::Add(std::string_view Name, std::string Value) {
    FValues.emplace(UpperAscii(Name), std::move(Value));
}

std::optional<std::string> TMacroValues::Find(std::string_view Name) const {
    const auto Found = FValues.find(UpperAscii(Name));
    if (Found != FValues.end()) return Found->second;
    if (FEnvironment != nullptr) return FEnvironment(std::string(Name));
    return std::nullopt;
}

void AddIdeMacros(TMacroValues& Values, const TIdePlace& Place) {
    const auto AddSet = [&](std::string_view Name, const std::string& Value) {
        if (!Value.empty()) Values.Add(Name, WithoutFinalDelimiter(Value));
    };
    AddSet("BDS", Place.RootDir);
    if (!Place.RootDir.empty()) {
        // The IDE sets these to folders of its installation.
        const std::string Root = WithoutFinalDelimiter(Place.RootDir);
        Values.Add("BDSLIB", Root + "\\lib");
        Values.Add("BDSINCLUDE", Root + "\\include");
        Values.Add("BDSBIN", Root + "\\bin");
    }
    AddSet("BDSUSERDIR", Place.UserDir);
    AddSet("BDSCOMMONDIR", Place.CommonDir);
    AddSet("Platform", Place.Platform);
}

TMacroValues LibraryMacroValues(const TIdeLibrary* Library) {
    TMacroValues Values;
    if (Library != nullptr) {
        const std::string Documents = IdeDocumentsFolder(Library->Choice.Version);
        const auto Below = [&](const std::string& Folder) {
            return Folder.empty() || Documents.empty() ? std::string() : Folder + "\\" + Documents;
        };
        AddIdeMacros(Values, {Library->RootDir, Library->Choice.Platform,
                              Below(Library->UserDocuments), Below(Library->PublicDocuments)});
        for (const auto& [Name, Value] : Library->EnvironmentVariables) Values.Add(Name, Value);
    }
    Values.UseEnvironment(&ProcessEnvironmentValue);
    return Values;
}

std::string IdeDocumentsFolder(std::string_view Version) {
    int Major = 0;
    const auto [End, Error] =
        std::from_chars(Version.data(), Version.data() + Version.size(), Major);
    if (Error != std::errc{} || std::string_view(End, Version.data() + Version.size()) != ".0")
        return {};
    // BDS 5.0 (2007) began keeping its files under "RAD Studio"; 14.0 (XE6) moved them to
    // "Embarcadero\Studio". Earlier versions kept no such folder.
    if (Major >= 14) return "Embarcadero\\Studio\\" + std::string(Version);
    if (Major >= 5) return "RAD Studio\\" + std::string(Version);
    return {};
}

void TUnresolvedMacros::Add(std::string_view Written) {
    const std::string Upper = UpperAscii(Written);
    const bool Known = std::any_of(FNames.begin(), FNames.end(), [&](const std::string& Name) {
        return UpperAscii(Name) == Upper;
    });
    if (!Known) FNames.emplace_back(Written);
}

std::string ExpandMacros(std::string_view Text, const TMacroValues& Values,
                         TUnresolvedMacros& Unresolved) {
    std::string Expanded;
    Expanded.reserve(Text.size());
    WalkMacros(
        Text, [&](std::string_view Plain) { Expanded.append(Plain); },
        [&](std::string_view Name, std::string_view Written) {
            if (const auto Value = Values.Find(Name)) {
                Expanded.append(*Value);
            } else {
                Expanded.append(Written);
                Unresolved.Add(Written);
            }
        });
    return Expanded;
}

std::size_t ExpandedLength(std::string_view Text, const TMacroValues& Values, TLengthUnit Unit,
                           TUnresolvedMacros& Unresolved) {
    std::size_t Length = 0;
    WalkMacros(
        Text, [&](std::string_view Plain) { Length += LengthIn(Plain, Unit); },
        [&](std::string_view Name, std::string_view Written) {
            if (const auto Value = Values.Find(Name)) {
                Length += LengthIn(*Value, Unit);
            } else {
                Length += LengthIn(Written, Unit);
                Unresolved.Add(Written);
            }
        });
    return Length;
}
