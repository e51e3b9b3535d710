// The prefix rule: PrefixFault refuses exactly the prefixes the line's reader would
// change (a ';', a control character, a blank at either end, bytes that are not UTF-8),
// naming a reason that holds; and an accepted prefix joined to a part below the typed
// folder that the entry rule accepts comes back from the IDE's reading as exactly that
// entry, the two joined by one delimiter.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "IdeReading.h"
#include "LineEntry.h"
#include "LinePrefix.h"
#include "PathDelimiters.h"
#include "ReferenceUtf8.h"

namespace {

bool IsBlank(char C) {
    return static_cast<unsigned char>(C) <= 32;
}

bool ReasonHolds(TEntryFault Fault, std::string_view Prefix) {
    switch (Fault) {
        case TEntryFault::None:
            return true;
        case TEntryFault::Semicolon:
            return Prefix.find(';') != std::string_view::npos;
        case TEntryFault::BlankAtEnd:
            return IsBlank(Prefix.front()) || IsBlank(Prefix.back());
        case TEntryFault::ControlCharacter:
            return Reference::HoldsControl(Prefix);
        case TEntryFault::NotUtf8:
            return !Reference::IsUtf8(Prefix);
        default:  // the Windows faults and "$(" are no prefix's
            return false;
    }
}

bool IsDelimiter(char C) {
#ifdef _WIN32
    return C == '/' || C == '\\';
#else
    return C == '/';
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    FuzzedDataProvider Input(Data, Size);
    const std::string Prefix = Input.ConsumeRandomLengthString(256);
    const std::string Rest = Input.ConsumeRemainingBytesAsString();
    const std::string Details = "prefix " + Quoted(Prefix) + " rest " + Quoted(Rest);

    const TEntryFault Fault = PrefixFault(Prefix);
    const bool Sound =
        Prefix.empty() || (Reference::IsUtf8(Prefix) && !Reference::HoldsControl(Prefix) &&
                           Prefix.find(';') == std::string::npos && !IsBlank(Prefix.front()) &&
                           !IsBlank(Prefix.back()));
    FUZZ_CHECK((Fault == TEntryFault::None) == Sound, Details);
    FUZZ_CHECK(ReasonHolds(Fault, Prefix), Details + "\n the reason given does not hold");
    for (const char C : Prefix) FUZZ_CHECK(IsPathDelimiter(C) == IsDelimiter(C), Details);
    if (Prefix.empty() || Fault != TEntryFault::None) return 0;

    // The entry for a folder Rest below the typed folder, as the scan makes it.
    const std::string Entry = PrefixedEntry(Prefix, Rest);
    std::string Expected = Prefix;
    if (Rest.empty()) {
        if (Expected.size() > 1 && IsDelimiter(Expected.back()) &&
            !IsBlank(Expected[Expected.size() - 2]))
            Expected.pop_back();
    } else {
        if (!IsDelimiter(Expected.back())) Expected += '/';
        Expected += Rest;
    }
#ifndef _WIN32
    FUZZ_CHECK(Entry == Expected,
               Details + "\n entry " + Quoted(Entry) + "\n expected " + Quoted(Expected));
#endif
    const std::string Path = "/typed/" + Rest;
    if (EntryFault(Path, Path.size() - Rest.size(), TPathRules::Posix) != TEntryFault::None)
        return 0;
    const std::string Line = Entry + ";" + Entry + ";";
    FUZZ_CHECK(IdeEntries(Line) == (std::vector<std::string>{Entry, Entry}),
               Details + "\n line " + Quoted(Line));
    return 0;
}
