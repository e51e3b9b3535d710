#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "LineEntry.h"

// Component libraries ship their compiled units per platform and configuration
// (lib\Win32\Release, lib\Win64\Debug, ...); a line that lists them all lets the build of
// one platform pick up another's units. Folding writes such a folder the way the IDE's own
// entries do, with $(Platform) and $(Config) in those segments, so that the build expands
// them to its own.

inline constexpr std::string_view KPlatformVariable = "$(Platform)";
inline constexpr std::string_view KConfigVariable = "$(Config)";

// True when Segment names one of the IDE's platforms, in any case.
bool NamesPlatform(std::string_view Segment);
// True when Segment names a configuration (Debug or Release), in any case.
bool NamesConfig(std::string_view Segment);

// The longest names the build may put in place of the variables: the line's length as
// the build sees it counts them.
std::string_view LongestPlatformName();
std::string_view LongestConfigName();

// What to write in place of a platform segment and of a configuration segment.
struct TFoldWords {
    std::string_view Platform;
    std::string_view Config;
};

inline constexpr TFoldWords KFoldVariables{KPlatformVariable, KConfigVariable};
// The words the build's longest expansion gives.
TFoldWords LongestFoldWords();

// Entry with every segment from the byte offset From on that names a platform or a
// configuration replaced by Words (segments as Rules delimit them). From lies at the start
// of a segment: the part before it is not the folder's own (the typed folder or a prefix).
std::string FoldedEntry(std::string_view Entry, std::size_t From, TPathRules Rules,
                        TFoldWords Words = KFoldVariables);
