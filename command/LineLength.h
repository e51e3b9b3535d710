#pragma once

#include <cstddef>
#include <string_view>

// The line's length as Windows counts it, as the build sees it, and the limits a build
// holds it against. The limits are for the whole command a build starts, the line being
// only part of it, so a line near one is already at risk.

// MSBuild warns past this many characters of a command line, and starting it fails soon
// after (CreateProcess takes 32,767).
constexpr std::size_t KBuildCommandLimit = 32000;
// cmd.exe stops a command at this many characters after expansion.
constexpr std::size_t KBatchCommandLimit = 8191;

// The UTF-16 code units of Utf8Text: one per character, two for one outside the Basic
// Multilingual Plane (four UTF-8 bytes), and one per byte that is not part of a UTF-8
// sequence (Windows names such a byte with one unit).
std::size_t Utf16Length(std::string_view Utf8Text);

// The line as the build sees it, with a prefix (LinePrefix.h) in place of the typed folder:
// the build expands the prefix to the typed folder again. Root is the folder path the scan
// listed under (FolderPathWithDelimiter of the typed folder). An entry is read as the
// reader reads it, trimmed of its blanks (Blanks.h); one that starts with Prefix, or is
// the typed folder's own (Prefix without its final delimiter), then names the folder
// below Root that its part after the prefix names (the typed folder itself when none),
// and counts as that path trimmed of its blanks; any other entry counts as it is.

// The UTF-16 code units of Entry (one entry, no ';') as the build sees it.
std::size_t EntryLengthForBuild(std::string_view Entry, std::string_view Prefix,
                                std::string_view Root);
// The UTF-16 code units of Line as the build sees it: the blanks around its entries and
// its ';' as they are, each entry as EntryLengthForBuild counts it. Without a prefix, the
// line's own length. A line cut after a ';' counts as much as its two parts.
std::size_t LineLengthForBuild(std::string_view Line, std::string_view Prefix,
                               std::string_view Root);
