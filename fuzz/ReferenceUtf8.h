#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// UTF-8 read the plain way, for the targets to check the program's own, table-driven
// reading against: the lead byte's bit pattern gives the length, every further byte must
// be 10xxxxxx, and the value decoded must be one the length may carry (no overlong form),
// no surrogate and no more than U+10FFFF.
namespace Reference {

struct TSequence {
    std::size_t Length = 0;  // 0: no well-formed sequence starts here
    std::uint32_t Point = 0;
};

// The sequence at Text[At]; with Surrogates, the three-byte form of a surrogate counts as
// one too (WTF-8's form of a lone half).
inline TSequence SequenceAt(std::string_view Text, std::size_t At, bool Surrogates = false) {
    const auto Byte = [&](std::size_t I) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(Text[I]));
    };
    const std::uint32_t Lead = Byte(At);
    std::size_t Length;
    std::uint32_t Point;
    std::uint32_t Smallest;
    if ((Lead >> 7) == 0) return {1, Lead};
    if ((Lead >> 5) == 0x6) {
        Length = 2, Point = Lead & 0x1F, Smallest = 0x80;
    } else if ((Lead >> 4) == 0xE) {
        Length = 3, Point = Lead & 0x0F, Smallest = 0x800;
    } else if ((Lead >> 3) == 0x1E) {
        Length = 4, Point = Lead & 0x07, Smallest = 0x10000;
    } else {
        return {};
    }
    if (Text.size() - At < Length) return {};
    for (std::size_t I = 1; I < Length; ++I) {
        if ((Byte(At + I) >> 6) != 0x2) return {};
        Point = (Point << 6) | (Byte(At + I) & 0x3F);
    }
    if (Point < Smallest || Point > 0x10FFFF) return {};
    if (!Surrogates && Point >= 0xD800 && Point <= 0xDFFF) return {};
    return {Length, Point};
}

inline bool IsUtf8(std::string_view Text) {
    for (std::size_t At = 0; At < Text.size();) {
        const TSequence Sequence = SequenceAt(Text, At);
        if (Sequence.Length == 0) return false;
        At += Sequence.Length;
    }
    return true;
}

// One character of a name: a well-formed sequence, or else the one byte there.
inline std::size_t CharacterAt(std::string_view Text, std::size_t At) {
    const std::size_t Length = SequenceAt(Text, At).Length;
    return Length == 0 ? 1 : Length;
}

// C0, DEL and the C1 code points.
inline bool IsControl(std::uint32_t Point) {
    return Point < 0x20 || (Point >= 0x7F && Point <= 0x9F);
}

// A control character anywhere in Text: a C0 or DEL byte whatever surrounds it, or a C1
// code point (two bytes).
inline bool HoldsControl(std::string_view Text) {
    for (std::size_t At = 0; At < Text.size();) {
        const TSequence Sequence = SequenceAt(Text, At);
        const std::uint32_t Point =
            Sequence.Length ? Sequence.Point : static_cast<unsigned char>(Text[At]);
        if (Point < 0x20 || Point == 0x7F || (Sequence.Length == 2 && IsControl(Point)))
            return true;
        At += Sequence.Length ? Sequence.Length : 1;
    }
    return false;
}

}  // namespace Reference
