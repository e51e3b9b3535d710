// The filter's split: the items of ExclusionList (and of the string list's delimited-text
// split beneath it, on the raw input as well) equal those of the split rules applied by
// a plain reading, character by character, kept in this file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "DelimitedText.h"
#include "FilterText.h"
#include "FuzzCheck.h"

namespace {

bool IsBlank(char C) {
    const auto Code = static_cast<unsigned char>(C);
    return Code >= 1 && Code <= 32;
}

// The rules, followed step by step. The runtime's texts end at their first NUL, so the
// text is cut there first: a NUL is no character of it.
TStringList ReferenceSplit(std::string_view Text, char Delimiter, char Quote) {
    Text = Text.substr(0, Text.find('\0'));
    TStringList List;
    std::size_t P = 0;
    const auto SkipBlanks = [&] {
        while (P < Text.size() && IsBlank(Text[P])) ++P;
    };
    SkipBlanks();
    while (P < Text.size()) {
        std::string Item;
        if (Text[P] == Quote) {
            // To the next quote not followed by a second one; a pair stands for one quote.
            std::size_t Q = P + 1;
            bool Closed = false;
            while (Q < Text.size()) {
                if (Text[Q] == Quote) {
                    if (Q + 1 < Text.size() && Text[Q + 1] == Quote) {
                        Item += Quote;
                        Q += 2;
                        continue;
                    }
                    Closed = true;
                    break;
                }
                Item += Text[Q++];
            }
            if (Closed) {
                P = Q + 1;
            } else {
                // The rest, pairs collapsed, without its final character.
                if (!Item.empty()) Item.erase(Item.size() - 1);
                P = Text.size();
            }
        } else {
            std::size_t Q = P;
            while (Q < Text.size() && static_cast<unsigned char>(Text[Q]) > 32 &&
                   Text[Q] != Delimiter)
                ++Q;
            Item.assign(Text.substr(P, Q - P));
            P = Q;
        }
        List.push_back(Item);
        SkipBlanks();
        if (P < Text.size() && Text[P] == Delimiter) {
            if (P + 1 == Text.size()) List.push_back("");
            ++P;
            SkipBlanks();
        }
    }
    return List;
}

std::string Shown(const TStringList& List) {
    std::string Out = "[";
    for (const std::string& Item : List) Out += Quoted(Item) + " ";
    return Out + "]";
}

void CheckSplit(const std::string& Text, char Delimiter, char Quote) {
    TStringList Got{"left over"};  // the split empties the list first
    SetDelimitedText(Got, Text, Delimiter, Quote);
    const TStringList Expected = ReferenceSplit(Text, Delimiter, Quote);
    FUZZ_CHECK(Got == Expected, "text " + Quoted(Text) + " delimiter " +
                                    Quoted(std::string(1, Delimiter)) + " quote " +
                                    Quoted(std::string(1, Quote)) + "\n got      " + Shown(Got) +
                                    "\n expected " + Shown(Expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string Text(reinterpret_cast<const char*>(Data), Size);

    // The filter as the window and varnel-line build it: every comma quoted around.
    std::string QuotedFilter = "\"";
    for (const char C : Text) QuotedFilter += C == ',' ? std::string("\",\"") : std::string(1, C);
    QuotedFilter += '"';
    const TStringList Filter = ExclusionList(Text);
    const TStringList Expected = ReferenceSplit(QuotedFilter, ',', '"');
    FUZZ_CHECK(Filter == Expected, "filter " + Quoted(Text) + "\n got      " + Shown(Filter) +
                                       "\n expected " + Shown(Expected));

    // The split itself on the raw bytes, with the default settings and with the first two
    // bytes as the delimiter and the quote.
    CheckSplit(Text, ',', '"');
    if (Size >= 2 && Data[0] != 0 && Data[1] != 0 && Data[0] != Data[1])
        CheckSplit(Text.substr(2), static_cast<char>(Data[0]), static_cast<char>(Data[1]));

    // PassesExclusions against the plain definition: no non-empty item is a substring.
    const std::size_t Half = Text.size() / 2;
    const std::string Path = Text.substr(Half);
    const TStringList Items = ExclusionList(Text.substr(0, Half));
    bool Passes = true;
    for (const std::string& Item : Items)
        for (std::size_t At = 0; !Item.empty() && At + Item.size() <= Path.size(); ++At)
            if (Path.compare(At, Item.size(), Item) == 0) Passes = false;
    FUZZ_CHECK(PassesExclusions(Items, Path) == Passes,
               "filter " + Quoted(Text.substr(0, Half)) + " path " + Quoted(Path));
    return 0;
}
