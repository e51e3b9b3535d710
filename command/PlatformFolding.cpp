#include "PlatformFolding.h"

#include <array>

#include "AsciiCase.h"

namespace {

constexpr std::array<std::string_view, 10> KPlatforms = {
    "Win32",    "Win64",   "Win64x",    "Linux64",     "OSX64",
    "OSXARM64", "Android", "Android64", "iOSDevice64", "iOSSimARM64"};
constexpr std::array<std::string_view, 2> KConfigs = {"Debug", "Release"};

template <std::size_t N>
bool NamesOneOf(std::string_view Segment, const std::array<std::string_view, N>& Names) {
    for (const std::string_view Name : Names)
        if (EqualsIgnoringAsciiCase(Segment, Name)) return true;
    return false;
}

template <std::size_t N>
std::string_view Longest(const std::array<std::string_view, N>& Names) {
    std::string_view Found;
    for (const std::string_view Name : Names)
        if (Name.size() > Found.size()) Found = Name;
    return Found;
}

bool Delimits(char C, TPathRules Rules) {
    return C == '/' || (Rules == TPathRules::Windows && C == '\\');
}

}  // namespace

bool NamesPlatform(std::string_view Segment) {
    return NamesOneOf(Segment, KPlatforms);
}

bool NamesConfig(std::string_view Segment) {
    return NamesOneOf(Segment, KConfigs);
}

std::string_view LongestPlatformName() {
    return Longest(KPlatforms);
}

std::string_view LongestConfigName() {
    return Longest(KConfigs);
}

TFoldWords LongestFoldWords() {
    return {LongestPlatformName(), LongestConfigName()};
}

std::string FoldedEntry(std::string_view Entry, std::size_t From, TPathRules Rules,
                        TFoldWords Words) {
    if (From > Entry.size()) From = Entry.size();
    std::string Folded(Entry.substr(0, From));
    for (std::size_t Begin = From;;) {
        std::size_t End = Begin;
        while (End < Entry.size() && !Delimits(Entry[End], Rules)) ++End;
        const std::string_view Segment = Entry.substr(Begin, End - Begin);
        if (NamesPlatform(Segment))
            Folded.append(Words.Platform);
        else if (NamesConfig(Segment))
            Folded.append(Words.Config);
        else
            Folded.append(Segment);
        if (End == Entry.size()) return Folded;
        Folded += Entry[End];
        Begin = End + 1;
    }
}
