#include "Utf8Text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

std::size_t Utf8SequenceLength(std::string_view Text, std::size_t At) {
    const auto Byte = [&](std::size_t I) { return static_cast<unsigned char>(Text[I]); };
    const unsigned char Lead = Byte(At);
    if (Lead < 0x80) return 1;
    std::size_t Length;
    unsigned char Low = 0x80;   // the allowed range of the second byte
    unsigned char High = 0xBF;  // excludes overlong forms, surrogates and values past U+10FFFF
    if (Lead >= 0xC2 && Lead <= 0xDF) {
        Length = 2;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Length = 3;
        if (Lead == 0xE0) Low = 0xA0;
        if (Lead == 0xED) High = 0x9F;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Length = 4;
        if (Lead == 0xF0) Low = 0x90;
        if (Lead == 0xF4) High = 0x8F;
    } else {
        return 0;
    }
    if (At + Length > Text.size()) return 0;
    if (Byte(At + 1) < Low || Byte(At + 1) > High) return 0;
    for (std::size_t I = 2; I < Length; ++I)
        if (Byte(At + I) < 0x80 || Byte(At + I) > 0xBF) return 0;
    return Length;
}

bool IsUtf8(std::string_view Text) {
    constexpr std::uint64_t KHighBits = 0x8080808080808080u;
    for (std::size_t At = 0; At < Text.size();) {
        // ASCII runs are the common case (most paths are ASCII throughout): skip them
        // eight bytes at a time, then a byte at a time, without the table.
        std::uint64_t Eight;
        if (Text.size() - At >= sizeof Eight) {
            std::memcpy(&Eight, Text.data() + At, sizeof Eight);
            if ((Eight & KHighBits) == 0) {
                At += sizeof Eight;
                continue;
            }
        }
        if (static_cast<unsigned char>(Text[At]) < 0x80) {
            ++At;
            continue;
        }
        const std::size_t Length = Utf8SequenceLength(Text, At);
        if (Length == 0) return false;
        At += Length;
    }
    return true;
}
