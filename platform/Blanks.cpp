#include "Blanks.h"

std::string_view TrimmedBlanks(std::string_view Text) {
    std::size_t Begin = 0;
    std::size_t End = Text.size();
    while (Begin < End && IsBlank(Text[Begin])) ++Begin;
    while (End > Begin && IsBlank(Text[End - 1])) --End;
    return Text.substr(Begin, End - Begin);
}
