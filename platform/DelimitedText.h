#pragma once

#include <string>

#include "StringList.h"

// Replaces the items of List with the items of Text, split as the runtime's string list
// splits its delimited text with strict delimiting off: blanks (Blanks.h) around items
// are skipped, an unquoted item ends at a blank or the delimiter, a quoted item may hold
// both and writes a quote as two, a final delimiter adds an empty item. The text ends at
// its first NUL character, as the runtime's texts do, so the blanks it meets are the
// runtime's, codes 1 to 32.
void SetDelimitedText(TStringList& List, const std::string& Text, char Delimiter = ',',
                      char QuoteChar = '"');
