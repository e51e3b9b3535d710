// The library path in use and its macros: ExpandMacros gives what a plain reading of the
// macro rule gives ("$(NAME)" replaced by the first value given for NAME, ASCII letters in
// either case; one with no value stays as written and is named once; "$()" and a "$("
// with no ")" after it are no macros), ExpandedLength counts what ExpandMacros makes, and
// the path's entries are its pieces between ';', none empty, exactly as they stand.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "LibraryMacros.h"
#include "PathInUse.h"
#include "ReferenceUtf8.h"

namespace {

std::string Upper(std::string_view Text) {
    std::string Out(Text);
    for (char& C : Out)
        if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
    return Out;
}

struct TReferenceMacros {
    std::vector<std::pair<std::string, std::string>> Values;  // in the order given

    std::optional<std::string> Find(std::string_view Name) const {
        for (const auto& [Given, Value] : Values)
            if (Upper(Given) == Upper(Name)) return Value;
        return std::nullopt;
    }

    std::string Expand(std::string_view Text, std::vector<std::string>& Unresolved) const {
        std::string Out;
        std::size_t At = 0;
        while (At < Text.size()) {
            if (Text.substr(At, 2) != "$(") {
                Out += Text[At++];
                continue;
            }
            const std::size_t Close = Text.find(')', At + 2);
            if (Close == std::string_view::npos || Close == At + 2) {
                // No macro: a "$(" that nothing closes, or "$()".
                const std::size_t End = Close == std::string_view::npos ? Text.size() : Close + 1;
                Out.append(Text.substr(At, End - At));
                At = End;
                continue;
            }
            const std::string_view Written = Text.substr(At, Close + 1 - At);
            if (const std::optional<std::string> Value =
                    Find(Written.substr(2, Written.size() - 3))) {
                Out += *Value;
            } else {
                Out.append(Written);
                bool Known = false;
                for (const std::string& Name : Unresolved)
                    Known = Known || Upper(Name) == Upper(Written);
                if (!Known) Unresolved.emplace_back(Written);
            }
            At = Close + 1;
        }
        return Out;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    FuzzedDataProvider Input(Data, Size);
    TMacroValues Values;
    TReferenceMacros Expected;
    for (int Count = Input.ConsumeIntegralInRange(0, 4); Count > 0; --Count) {
        const std::string Name = Input.ConsumeRandomLengthString(12);
        const std::string Value = Input.ConsumeRandomLengthString(24);
        Values.Add(Name, Value);
        Expected.Values.emplace_back(Name, Value);
    }
    const std::string Text = Input.ConsumeRemainingBytesAsString();
    const auto Details = [&] {
        std::string Out = "text " + Quoted(Text);
        for (const auto& [Name, Value] : Expected.Values)
            Out += "\n " + Quoted(Name) + " = " + Quoted(Value);
        return Out;
    };

    TUnresolvedMacros Unresolved;
    const std::string Expanded = ExpandMacros(Text, Values, Unresolved);
    std::vector<std::string> ExpectedUnresolved;
    const std::string ExpectedText = Expected.Expand(Text, ExpectedUnresolved);
    FUZZ_CHECK(Expanded == ExpectedText, Details() + "\n expanded " + Quoted(Expanded) +
                                             "\n expected " + Quoted(ExpectedText));
    FUZZ_CHECK(Unresolved.Names() == ExpectedUnresolved, Details() + "\n unresolved otherwise");

    TUnresolvedMacros Ignored;
    FUZZ_CHECK(ExpandedLength(Text, Values, TLengthUnit::Bytes, Ignored) == Expanded.size(),
               Details());
    const std::size_t Units = ExpandedLength(Text, Values, TLengthUnit::Utf16, Ignored);
    FUZZ_CHECK(Units == Reference::Utf16Length(Expanded),
               Details() + "\n counted " + std::to_string(Units) + " units of " + Quoted(Expanded));

    std::vector<std::string_view> Entries;
    for (std::size_t Begin = 0; Begin <= Text.size();) {
        std::size_t End = Text.find(';', Begin);
        if (End == std::string::npos) End = Text.size();
        if (End > Begin) Entries.push_back(std::string_view(Text).substr(Begin, End - Begin));
        Begin = End + 1;
    }
    FUZZ_CHECK(LibraryPathEntries(Text) == Entries, Details() + "\n entries otherwise");
    return 0;
}
