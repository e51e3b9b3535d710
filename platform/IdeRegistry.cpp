#include "IdeRegistry.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>

#include "WideText.h"

namespace {

const char* const KCompanies[] = {"Embarcadero", "CodeGear", "Borland"};

// An open key, closed when it goes.
class TKey {
  public:
    TKey() = default;
    ~TKey() {
        if (FKey != nullptr) ::RegCloseKey(FKey);
    }
    TKey(const TKey&) = delete;
    TKey& operator=(const TKey&) = delete;

    HKEY* Out() { return &FKey; }
    HKEY Get() const { return FKey; }

  private:
    HKEY FKey = nullptr;
};

// A key by the name a message gives it, and how to open it.
struct TPlace {
    HKEY Hive;
    REGSAM View;
    std::string Shown;  // "HKEY_CURRENT_USER\Software\..."
    std::string Path;   // below the hive
};

TPlace PlaceOf(std::string_view Root) {
    const std::size_t Split = Root.find('\\');
    const std::string_view Hive = Root.substr(0, Split);
    const std::string Rest(Split == std::string_view::npos ? "" : Root.substr(Split + 1));
    if (Hive == "HKCU") return {HKEY_CURRENT_USER, 0, "HKEY_CURRENT_USER\\" + Rest, Rest};
    if (Hive == "HKLM")
        return {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "HKEY_LOCAL_MACHINE\\" + Rest, Rest};
    throw std::invalid_argument("not a registry root: " + std::string(Root));
}

TPlace Below(const TPlace& Place, std::string_view Name) {
    TPlace Child = Place;
    Child.Shown.append("\\").append(Name);
    if (!Child.Path.empty()) Child.Path += '\\';
    Child.Path.append(Name);
    return Child;
}

TWideText Wide(const std::string& Text) {
    TWideText Result;
    TextToWide(Text, Result);
    return Result;
}

// Opens Place for reading; false when it does not exist (or cannot be opened).
bool Open(const TPlace& Place, TKey& Key) {
    return ::RegOpenKeyExW(Place.Hive, Wide(Place.Path).c_str(), 0, KEY_READ | Place.View,
                           Key.Out()) == ERROR_SUCCESS;
}

std::vector<std::string> SubkeyNames(const TKey& Key) {
    std::vector<std::string> Names;
    for (DWORD Index = 0;; ++Index) {
        wchar_t Name[256];  // the longest a key's name can be, and its NUL
        DWORD Length = 256;
        const LONG Status =
            ::RegEnumKeyExW(Key.Get(), Index, Name, &Length, nullptr, nullptr, nullptr, nullptr);
        if (Status != ERROR_SUCCESS) break;
        Names.push_back(WideToText(std::wstring_view(Name, Length)));
    }
    return Names;
}

std::string ValueShown(const TPlace& Place, std::string_view Value) {
    return Place.Shown + " \"" + std::string(Value) + "\"";
}

// A value's data as text, or none when the value does not exist. Throws when it exists
// but is no text that can be used.
std::optional<std::string> TextValue(const TKey& Key, const TPlace& Place,
                                     const std::string& Value) {
    const TWideText Name = Wide(Value);
    DWORD Type = 0;
    DWORD Bytes = 0;
    LONG Status = ::RegQueryValueExW(Key.Get(), Name.c_str(), nullptr, &Type, nullptr, &Bytes);
    if (Status == ERROR_FILE_NOT_FOUND) return std::nullopt;
    const auto Fail = [&](const std::string& Why) {
        throw TRegistryError(ValueShown(Place, Value) + ": " + Why);
    };
    if (Status != ERROR_SUCCESS) Fail("cannot be read (error " + std::to_string(Status) + ")");
    if (Type != REG_SZ && Type != REG_EXPAND_SZ)
        Fail("is not text (its type is " + std::to_string(Type) + ", not REG_SZ or REG_EXPAND_SZ)");
    if (Bytes > KLongestRegistryValue)
        Fail("is " + std::to_string(Bytes) + " bytes long, longer than a setting can be (" +
             std::to_string(KLongestRegistryValue) + ")");
    if (Bytes % 2 != 0) Fail("is not text (an odd number of bytes, no UTF-16)");
    std::vector<wchar_t> Data(Bytes / 2 + 1, L'\0');
    Status = ::RegQueryValueExW(Key.Get(), Name.c_str(), nullptr, &Type,
                                reinterpret_cast<BYTE*>(Data.data()), &Bytes);
    if (Status != ERROR_SUCCESS) Fail("cannot be read (error " + std::to_string(Status) + ")");
    std::size_t Length = Bytes / 2;
    if (Length > 0 && Data[Length - 1] == L'\0') --Length;  // the text's own NUL
    const std::wstring_view Text(Data.data(), Length);
    if (Text.find(L'\0') != std::wstring_view::npos) Fail("is not text (it holds a NUL)");
    for (std::size_t At = 0; At < Text.size(); ++At) {
        const auto High = [&](std::size_t I) { return Text[I] >= 0xD800 && Text[I] < 0xDC00; };
        const auto Low = [&](std::size_t I) { return Text[I] >= 0xDC00 && Text[I] <= 0xDFFF; };
        if (High(At) && At + 1 < Text.size() && Low(At + 1))
            ++At;
        else if (High(At) || Low(At))
            Fail("is not text (it holds half of a UTF-16 pair)");
    }
    return WideToText(Text);
}

// The version number of a key's name "N.0"; none for another name.
std::optional<int> VersionNumber(std::string_view Name) {
    int Major = 0;
    const auto [End, Error] = std::from_chars(Name.data(), Name.data() + Name.size(), Major);
    if (Error != std::errc{} || End == Name.data() ||
        std::string_view(End, Name.data() + Name.size()) != ".0")
        return std::nullopt;
    return Major;
}

// Before 9.0 the library path stands in the Library key itself, for Win32 alone.
constexpr int KFirstVersionWithPlatforms = 9;
constexpr const char KOnlyPlatform[] = "Win32";

std::string DocumentsFolder(int Folder) {
    wchar_t Path[MAX_PATH];
    if (::SHGetFolderPathW(nullptr, Folder, nullptr, SHGFP_TYPE_CURRENT, Path) != S_OK) return {};
    return WideToText(Path);
}

}  // namespace

std::vector<std::string> SystemRegistryRoots() {
    return {"HKCU\\Software", "HKLM\\Software"};
}

std::vector<TIdeInstallation> FindIdeInstallations(const std::vector<std::string>& Roots) {
    std::map<int, TIdeInstallation> Found;
    std::map<int, std::set<std::string>> Platforms;
    for (const std::string& Root : Roots)
        for (const char* Company : KCompanies) {
            const TPlace Bds = Below(Below(PlaceOf(Root), Company), "BDS");
            TKey BdsKey;
            if (!Open(Bds, BdsKey)) continue;
            for (const std::string& Version : SubkeyNames(BdsKey)) {
                const auto Number = VersionNumber(Version);
                if (!Number) continue;
                const TPlace Library = Below(Below(Bds, Version), "Library");
                TKey LibraryKey;
                if (!Open(Library, LibraryKey)) continue;
                auto& Names = Platforms[*Number];
                if (*Number < KFirstVersionWithPlatforms)
                    Names.insert(KOnlyPlatform);
                else
                    for (std::string& Platform : SubkeyNames(LibraryKey))
                        Names.insert(std::move(Platform));
                // The first company that has the version is the one read.
                Found.try_emplace(*Number, TIdeInstallation{Version, Company, {}});
            }
        }
    std::vector<TIdeInstallation> List;
    for (auto& [Number, Installation] : Found) {
        const auto& Names = Platforms[Number];
        Installation.Platforms.assign(Names.begin(), Names.end());
        if (!Installation.Platforms.empty()) List.push_back(std::move(Installation));
    }
    return List;
}

TIdeLibrary ReadIdeLibrary(const TIdeChoice& Choice, const std::vector<std::string>& Roots) {
    const auto Number = VersionNumber(Choice.Version);
    if (!Number)
        throw TRegistryError("not a version of the IDE: " + Choice.Version + " (such as 23.0)");
    const bool OwnKeys = *Number >= KFirstVersionWithPlatforms;
    if (!OwnKeys && Choice.Platform != KOnlyPlatform)
        throw TRegistryError("version " + Choice.Version +
                             " has one platform only: " + KOnlyPlatform);

    // The version's key in each root, under the first company that has it.
    std::vector<TPlace> Versions;
    for (const std::string& Root : Roots)
        for (const char* Company : KCompanies) {
            const TPlace Version =
                Below(Below(Below(PlaceOf(Root), Company), "BDS"), Choice.Version);
            TKey Key;
            if (Open(Version, Key)) {
                Versions.push_back(Version);
                break;
            }
        }
    if (Versions.empty())
        throw TRegistryError(
            Below(Below(Below(PlaceOf(Roots.front()), KCompanies[0]), "BDS"), Choice.Version)
                .Shown +
            ": no such key (nor under CodeGear, Borland or the machine's keys)");

    TIdeLibrary Library;
    Library.Choice = Choice;
    bool HasSearchPath = false;
    for (const TPlace& Version : Versions) {
        const TPlace Place =
            OwnKeys ? Below(Below(Version, "Library"), Choice.Platform) : Below(Version, "Library");
        TKey Key;
        if (!Open(Place, Key)) continue;
        if (auto Path = TextValue(Key, Place, "Search Path")) {
            Library.PathInUse = std::move(*Path);
            HasSearchPath = true;
            break;
        }
    }
    if (!HasSearchPath) {
        const TPlace First = OwnKeys ? Below(Below(Versions.front(), "Library"), Choice.Platform)
                                     : Below(Versions.front(), "Library");
        TKey Key;
        throw TRegistryError(Open(First, Key) ? ValueShown(First, "Search Path") + ": no such value"
                                              : First.Shown + ": no such key");
    }

    for (const TPlace& Version : Versions) {
        TKey Key;
        if (!Open(Version, Key)) continue;
        if (auto Root = TextValue(Key, Version, "RootDir")) {
            Library.RootDir = std::move(*Root);
            break;
        }
    }

    std::set<std::string> Named;
    for (const TPlace& Version : Versions) {
        const TPlace Place = Below(Version, "Environment Variables");
        TKey Key;
        if (!Open(Place, Key)) continue;
        for (DWORD Index = 0;; ++Index) {
            wchar_t Name[16384];  // the longest a value's name can be, and its NUL
            DWORD Length = 16384;
            if (::RegEnumValueW(Key.Get(), Index, Name, &Length, nullptr, nullptr, nullptr,
                                nullptr) != ERROR_SUCCESS)
                break;
            std::string Text = WideToText(std::wstring_view(Name, Length));
            if (!Named.insert(Text).second) continue;  // the user's before the machine's
            if (auto Value = TextValue(Key, Place, Text))
                Library.EnvironmentVariables.emplace_back(std::move(Text), std::move(*Value));
        }
    }
    Library.UserDocuments = DocumentsFolder(CSIDL_PERSONAL);
    Library.PublicDocuments = DocumentsFolder(CSIDL_COMMON_DOCUMENTS);
    return Library;
}
