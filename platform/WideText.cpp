#include "WideText.h"

#include <cstdint>

namespace {

constexpr std::uint32_t KHighFirst = 0xD800;
constexpr std::uint32_t KLowFirst = 0xDC00;
constexpr std::uint32_t KLowLast = 0xDFFF;

bool IsHigh(std::uint32_t Unit) {
    return Unit >= KHighFirst && Unit < KLowFirst;
}
bool IsLow(std::uint32_t Unit) {
    return Unit >= KLowFirst && Unit <= KLowLast;
}

void AppendCodePoint(std::string& Text, std::uint32_t Point) {
    const auto Byte = [&](std::uint32_t Value) { Text.push_back(static_cast<char>(Value)); };
    if (Point < 0x80) {
        Byte(Point);
    } else if (Point < 0x800) {
        Byte(0xC0 | (Point >> 6));
        Byte(0x80 | (Point & 0x3F));
    } else if (Point < 0x10000) {
        Byte(0xE0 | (Point >> 12));
        Byte(0x80 | ((Point >> 6) & 0x3F));
        Byte(0x80 | (Point & 0x3F));
    } else {
        Byte(0xF0 | (Point >> 18));
        Byte(0x80 | ((Point >> 12) & 0x3F));
        Byte(0x80 | ((Point >> 6) & 0x3F));
        Byte(0x80 | (Point & 0x3F));
    }
}

// The code point whose sequence starts at Text[At], and the sequence's length in Length;
// false when no sequence of the accepted form starts there. Surrogates are accepted, as
// their three-byte form is how WideToText writes an unpaired one.
bool DecodeAt(std::string_view Text, std::size_t At, std::uint32_t& Point, std::size_t& Length) {
    const auto Byte = [&](std::size_t I) { return static_cast<unsigned char>(Text[I]); };
    const unsigned char Lead = Byte(At);
    unsigned char Low = 0x80;   // the allowed range of the second byte
    unsigned char High = 0xBF;  // excludes overlong forms and values past U+10FFFF
    if (Lead < 0x80) {
        Point = Lead;
        Length = 1;
        return true;
    }
    if (Lead >= 0xC2 && Lead <= 0xDF) {
        Length = 2;
        Point = Lead & 0x1Fu;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Length = 3;
        Point = Lead & 0x0Fu;
        if (Lead == 0xE0) Low = 0xA0;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Length = 4;
        Point = Lead & 0x07u;
        if (Lead == 0xF0) Low = 0x90;
        if (Lead == 0xF4) High = 0x8F;
    } else {
        return false;
    }
    if (At + Length > Text.size()) return false;
    if (Byte(At + 1) < Low || Byte(At + 1) > High) return false;
    for (std::size_t I = 1; I < Length; ++I) {
        if (Byte(At + I) < 0x80 || Byte(At + I) > 0xBF) return false;
        Point = (Point << 6) | (Byte(At + I) & 0x3Fu);
    }
    return true;
}

}  // namespace

std::string WideToText(std::basic_string_view<TWideChar> Wide) {
    std::string Text;
    Text.reserve(Wide.size() * 3 / 2 + 8);
    for (std::size_t I = 0; I < Wide.size(); ++I) {
        const auto Unit = static_cast<std::uint32_t>(Wide[I]);
        if (IsHigh(Unit) && I + 1 < Wide.size() && IsLow(static_cast<std::uint32_t>(Wide[I + 1]))) {
            const auto Next = static_cast<std::uint32_t>(Wide[++I]);
            AppendCodePoint(Text, 0x10000 + ((Unit - KHighFirst) << 10) + (Next - KLowFirst));
        } else {
            AppendCodePoint(Text, Unit);  // unpaired surrogates too, in their three-byte form
        }
    }
    return Text;
}

bool TextToWide(std::string_view Text, TWideText& Wide) {
    Wide.clear();
    Wide.reserve(Text.size());
    bool AfterHigh = false;  // the last unit came from a high surrogate's own form
    for (std::size_t At = 0; At < Text.size();) {
        std::uint32_t Point = 0;
        std::size_t Length = 0;
        if (!DecodeAt(Text, At, Point, Length)) {
            Wide.clear();
            return false;
        }
        // A pair written as two forms would convert to the same units as its four-byte
        // form: refused, so that one wide name has one text.
        if (AfterHigh && IsLow(Point)) {
            Wide.clear();
            return false;
        }
        AfterHigh = IsHigh(Point);
        if (Point >= 0x10000) {
            Wide.push_back(static_cast<TWideChar>(KHighFirst + ((Point - 0x10000) >> 10)));
            Wide.push_back(static_cast<TWideChar>(KLowFirst + ((Point - 0x10000) & 0x3FF)));
        } else {
            Wide.push_back(static_cast<TWideChar>(Point));
        }
        At += Length;
    }
    return true;
}
