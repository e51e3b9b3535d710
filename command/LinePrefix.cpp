#include "LinePrefix.h"

#include "PathDelimiters.h"

std::string PrefixedEntry(std::string_view Prefix, std::string_view Rest) {
    std::string Entry(Prefix);
    if (Rest.empty()) {
        if (Entry.size() > 1 && IsPathDelimiter(Entry.back())) Entry.pop_back();
        return Entry;
    }
    if (Entry.empty() || !IsPathDelimiter(Entry.back())) Entry += PathDelim;
    Entry.append(Rest);
    return Entry;
}
