#pragma once

#include <string>
#include <string_view>
#include <vector>

// The library path line as the IDE reads it: split at every ';', each entry trimmed of
// the characters of code 0 to 32 at either end, the empty entry after the final ';'
// dropped. What the line targets check the line's entries against.
inline std::vector<std::string> IdeEntries(std::string_view Line) {
    std::vector<std::string> Entries;
    std::size_t Begin = 0;
    while (Begin < Line.size()) {
        std::size_t End = Line.find(';', Begin);
        if (End == std::string_view::npos) End = Line.size();
        std::string_view Entry = Line.substr(Begin, End - Begin);
        while (!Entry.empty() && static_cast<unsigned char>(Entry.front()) <= 32)
            Entry.remove_prefix(1);
        while (!Entry.empty() && static_cast<unsigned char>(Entry.back()) <= 32)
            Entry.remove_suffix(1);
        Entries.emplace_back(Entry);
        Begin = End + 1;
    }
    return Entries;
}
