#pragma once

#include <string>
#include <string_view>

#include "StringList.h"

// The exclusion substrings of the filter text: the pieces between its commas, blanks
// kept, each quoted before the split so that only the commas divide.
TStringList ExclusionList(const std::string& FilterText);

// True when Path contains none of the non-empty items of FilterList, byte for byte.
bool PassesExclusions(const TStringList& FilterList, std::string_view Path);
