#pragma once

#include <cstddef>
#include <string_view>

// Letters compared without regard to case, as Windows compares the names of drives and
// folders and as the IDE compares its platforms' names: only A to Z, so that no byte of a
// UTF-8 sequence is ever changed.

inline char AsciiLower(char C) {
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

inline bool EqualsIgnoringAsciiCase(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (std::size_t I = 0; I < A.size(); ++I)
        if (AsciiLower(A[I]) != AsciiLower(B[I])) return false;
    return true;
}

// True when Text holds Part somewhere, letters in any case.
inline bool HoldsIgnoringAsciiCase(std::string_view Text, std::string_view Part) {
    for (std::size_t At = 0; At + Part.size() <= Text.size(); ++At)
        if (EqualsIgnoringAsciiCase(Text.substr(At, Part.size()), Part)) return true;
    return false;
}
