#pragma once

#include <string>
#include <string_view>
#include <type_traits>

// Windows names are UTF-16 and may hold a surrogate without its pair, which no UTF-8
// text can carry; texts here are UTF-8 bytes. Every Windows part converts with these two,
// so that a name goes to bytes and back unchanged.
//
// An unpaired surrogate is written as the three bytes its code point would take
// (ED A0..BF 80..BF, as WTF-8 writes it). Those bytes are not UTF-8, so such a name is
// treated like a name that is not UTF-8 on Linux: kept out of the line, shown escaped.

// A UTF-16 code unit: wchar_t where it has 16 bits (Windows), char16_t elsewhere, so that
// the conversion is the same code, and tested, on every system.
using TWideChar = std::conditional_t<sizeof(wchar_t) == 2, wchar_t, char16_t>;
using TWideText = std::basic_string<TWideChar>;

// Wide as bytes: UTF-8, with every unpaired surrogate in its three-byte form. Never
// fails.
std::string WideToText(std::basic_string_view<TWideChar> Wide);

// Text back as UTF-16 in Wide. False, with Wide empty, when Text is not what WideToText
// makes: bytes that are not UTF-8 apart from unpaired surrogates in their three-byte
// form, or a pair of surrogates written as two such forms (a pair has a four-byte form).
bool TextToWide(std::string_view Text, TWideText& Wide);
