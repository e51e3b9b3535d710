// UTF-8 and UTF-16, both ways: IsUtf8 and Utf8SequenceLength agree with a plain decoder
// (the standard's well-formed sequences); TextToWide takes exactly what WideToText makes
// (UTF-8, and lone surrogates in their three-byte form, but no pair written as two) and
// gives the plain decoder's code units; any UTF-16, lone surrogates included, goes to
// bytes and back unchanged; and valid UTF-8 goes to UTF-16 and back unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "ReferenceUtf8.h"
#include "Utf8Text.h"
#include "WideText.h"

namespace {

bool IsHigh(std::uint32_t Point) {
    return Point >= 0xD800 && Point <= 0xDBFF;
}
bool IsLow(std::uint32_t Point) {
    return Point >= 0xDC00 && Point <= 0xDFFF;
}

// What TextToWide should give: the units of every sequence, a lone surrogate's form as
// that one unit; false for anything else, or a high half's form followed by a low one's.
bool ReferenceWide(std::string_view Text, TWideText& Wide) {
    Wide.clear();
    std::uint32_t Previous = 0;
    for (std::size_t At = 0; At < Text.size();) {
        const Reference::TSequence Sequence = Reference::SequenceAt(Text, At, true);
        if (Sequence.Length == 0 || (IsHigh(Previous) && IsLow(Sequence.Point))) return false;
        if (Sequence.Point >= 0x10000) {
            Wide += static_cast<TWideChar>(0xD800 + ((Sequence.Point - 0x10000) >> 10));
            Wide += static_cast<TWideChar>(0xDC00 + ((Sequence.Point - 0x10000) & 0x3FF));
        } else {
            Wide += static_cast<TWideChar>(Sequence.Point);
        }
        Previous = Sequence.Point;
        At += Sequence.Length;
    }
    return true;
}

std::string ShownWide(const TWideText& Wide) {
    static constexpr char KHex[] = "0123456789ABCDEF";
    std::string Out;
    for (const TWideChar Unit : Wide) {
        const auto Value = static_cast<std::uint32_t>(Unit);
        Out += " ";
        for (int Shift = 12; Shift >= 0; Shift -= 4) Out += KHex[(Value >> Shift) & 0xF];
    }
    return Out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    const bool Valid = Reference::IsUtf8(Text);
    FUZZ_CHECK(IsUtf8(Text) == Valid, "text " + Quoted(Text));
    for (std::size_t At = 0; At < Text.size(); ++At)
        FUZZ_CHECK(Utf8SequenceLength(Text, At) == Reference::SequenceAt(Text, At).Length,
                   "text " + Quoted(Text) + " at " + std::to_string(At));

    TWideText Wide;
    TWideText Expected;
    const bool Taken = TextToWide(Text, Wide);
    const bool Takes = ReferenceWide(Text, Expected);
    FUZZ_CHECK(Taken == Takes, "text " + Quoted(Text) + (Taken ? " taken" : " refused"));
    if (!Taken) {
        FUZZ_CHECK(Wide.empty(), "text " + Quoted(Text) + " refused, yet units left");
    } else {
        FUZZ_CHECK(Wide == Expected, "text " + Quoted(Text) + "\n units   " + ShownWide(Wide) +
                                         "\n expected" + ShownWide(Expected));
        FUZZ_CHECK(WideToText(Wide) == Text,
                   "text " + Quoted(Text) + " back " + Quoted(WideToText(Wide)));
    }
    if (Valid) FUZZ_CHECK(Taken, "valid UTF-8 refused: " + Quoted(Text));

    // The bytes as UTF-16 units, two at a time: to bytes and back.
    TWideText Units;
    for (std::size_t I = 0; I + 1 < Size; I += 2)
        Units += static_cast<TWideChar>(Data[I] | (Data[I + 1] << 8));
    const std::string Bytes = WideToText(Units);
    TWideText Back;
    FUZZ_CHECK(
        TextToWide(Bytes, Back) && Back == Units,
        "units" + ShownWide(Units) + "\n bytes " + Quoted(Bytes) + "\n back " + ShownWide(Back));
    bool Lone = false;
    for (std::size_t I = 0; I < Units.size(); ++I) {
        const auto Unit = static_cast<std::uint32_t>(Units[I]);
        if (IsHigh(Unit) && I + 1 < Units.size() && IsLow(static_cast<std::uint32_t>(Units[I + 1])))
            ++I;
        else if (IsHigh(Unit) || IsLow(Unit))
            Lone = true;
    }
    FUZZ_CHECK(Reference::IsUtf8(Bytes) == !Lone,
               "units" + ShownWide(Units) + "\n bytes " + Quoted(Bytes));
    return 0;
}
