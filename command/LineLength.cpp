#include "LineLength.h"

#include "Utf8Text.h"

std::size_t Utf16Length(std::string_view Utf8Text) {
    std::size_t Units = 0;
    for (std::size_t At = 0; At < Utf8Text.size();) {
        const auto Byte = static_cast<unsigned char>(Utf8Text[At]);
        if (Byte < 0x80) {
            ++Units;
            ++At;
            continue;
        }
        const std::size_t Length = Utf8SequenceLength(Utf8Text, At);
        Units += Length == 4 ? 2 : 1;
        At += Length == 0 ? 1 : Length;
    }
    return Units;
}
