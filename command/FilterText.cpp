/*
 * Splits a filter text into substrings and rejects paths that contain one of them.
 */
#include "FilterText.h"

#include "DelimitedText.h"

TStringList ExclusionList(const std::string& FilterText) {
    // The text a, b becomes "a"," b", so the second item keeps its blank.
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
    // An empty item would be found in every path.
    for (const std::string& Item : FilterList)
        if (!Item.empty() && Path.find(Item) != std::string_view::npos) return false;
    return true;
}
