#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A property that failed: says which and what it was given, then aborts, which libFuzzer
// reports as a finding and keeps the input of.
[[noreturn]] inline void FuzzFailed(const char* Property, const std::string& Details) {
    std::fprintf(stderr, "\nproperty failed: %s\n%s\n", Property, Details.c_str());
    std::fflush(stderr);
    std::abort();
}

// Bytes as a C string literal: every byte outside printable ASCII as \xHH, so that the
// report can be pasted into a test.
inline std::string Quoted(std::string_view Bytes) {
    static constexpr char KHex[] = "0123456789ABCDEF";
    std::string Out = "\"";
    for (const char C : Bytes) {
        const auto Byte = static_cast<unsigned char>(C);
        if (Byte >= 0x20 && Byte < 0x7F && C != '"' && C != '\\') {
            Out += C;
        } else {
            Out += "\\x";
            Out += KHex[Byte >> 4];
            Out += KHex[Byte & 0x0F];
            Out += "\"\"";  // ends the escape: the next character may be a hex digit
        }
    }
    Out += '"';
    return Out;
}

#define FUZZ_CHECK(Condition, Details)                       \
    do {                                                     \
        if (!(Condition)) FuzzFailed(#Condition, (Details)); \
    } while (false)
