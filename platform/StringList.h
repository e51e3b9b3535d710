#pragma once

#include <string>
#include <vector>

// Ordered list of byte texts: insertion order kept, nothing sorted, duplicates stay,
// items numbered from 0. Whoever creates one owns it.
using TStringList = std::vector<std::string>;
