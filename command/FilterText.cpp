#include "FilterText.h"

#include "DelimitedText.h"

TStringList ExclusionList(const std::string& FilterText) {
    std::string Quoted = "\"";
    for (const char C : FilterText) {
        if (C == ',')
            Quoted += "\",\"";
        else
            Quoted += C;
    }
    Quoted += '"';
    TStringList List;
    SetDelimitedText(List, Quoted);
    return List;
}

bool PassesExclusions(const TStringList& FilterList, std::string_view Path) {
    for (const std::string& Item : FilterList)
        if (!Item.empty() && Path.find(Item) != std::string_view::npos) return false;
    return true;
}

std::string TrimBlanks(const std::string& Text) {
    return std::string(TrimmedBlanks(Text));
}

std::string_view TrimmedBlanks(std::string_view Text) {
    const auto IsBlank = [](char C) { return static_cast<unsigned char>(C) <= 32; };
    std::size_t Begin = 0;
    std::size_t End = Text.size();
    while (Begin < End && IsBlank(Text[Begin])) ++Begin;
    while (End > Begin && IsBlank(Text[End - 1])) --End;
    return Text.substr(Begin, End - Begin);
}
