#include "LinePrefix.h"

#include "Blanks.h"
#include "PathDelimiters.h"

std::string PrefixedEntry(std::string_view Prefix, std::string_view Rest) {
    std::string Entry(Prefix);
    if (Rest.empty()) {
        // "lib /" keeps its delimiter: without it the entry would end in a blank, which
        // the reader trims, and name "lib" instead.
        if (Entry.size() > 1 && IsPathDelimiter(Entry.back()) && !IsBlank(Entry[Entry.size() - 2]))
            Entry.pop_back();
        return Entry;
    }
    if (Entry.empty() || !IsPathDelimiter(Entry.back())) Entry += PathDelim;
    Entry.append(Rest);
    return Entry;
}
