#include "LinePrefix.h"

#include "FileSearch.h"
#include "LineEntry.h"
#include "Utf8Text.h"

TPrefixFault PrefixFault(std::string_view Prefix) {
    if (Prefix.empty()) return TPrefixFault::None;
    if (HoldsControlCharacter(Prefix)) return TPrefixFault::ControlCharacter;
    if (Prefix.find(';') != std::string_view::npos) return TPrefixFault::Semicolon;
    if (static_cast<unsigned char>(Prefix.front()) <= 32 ||
        static_cast<unsigned char>(Prefix.back()) <= 32)
        return TPrefixFault::BlankAtEnd;
    if (!IsUtf8(Prefix)) return TPrefixFault::NotUtf8;
    return TPrefixFault::None;
}

bool IsPathDelimiter(char C) {
    return C == '/' || C == PathDelim;
}

std::string PrefixedEntry(std::string_view Prefix, std::string_view Rest) {
    std::string Entry(Prefix);
    if (Rest.empty()) {
        // "lib /" keeps its delimiter: without it the entry would end in a blank, which
        // the reader trims, and name "lib" instead.
        if (Entry.size() > 1 && IsPathDelimiter(Entry.back()) &&
            static_cast<unsigned char>(Entry[Entry.size() - 2]) > 32)
            Entry.pop_back();
        return Entry;
    }
    if (Entry.empty() || !IsPathDelimiter(Entry.back())) Entry += PathDelim;
    Entry.append(Rest);
    return Entry;
}
