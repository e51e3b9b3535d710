#pragma once

#include <cstddef>
#include <string_view>

#include "LibraryMacros.h"
#include "LineEntry.h"

// How long the command is that a build makes of the library path, and which limit of it
// bites first. Counted with the path rules of the system the line is for.
//
// Windows: MSBuild's Delphi targets make the compiler's unit search path from the
// project's own search path followed by the IDE's library path, and use that same list
// for the include, object and resource folders, so a logged compiler command carries it
// four times, after -U, -I, -O and -R. MSBuild refuses a command past 32,000 characters
// (KBuildCommandLimit). The IDE's own compiler runs inside the IDE and has no such
// limit. A command in a batch file stops at 8,191 characters (KBatchCommandLimit), and
// there the line stands alone.
//
// POSIX: Free Pascal takes the path as one argument (fpc -Fu<line>), and the kernel takes
// at most 131,072 bytes for one argument, its final NUL included.

// The rest of the compiler command besides the four copies of the path, in a logged
// MSBuild command of a plain VCL project: the compiler's own path (about 70
// characters), its switches (about 60), the unit aliases (about 190) and namespaces
// (about 130), the output and package folders (-E, -NU, -NO, -LE, -LN, -NB, -NH: about
// 400), the quotes and names of the four switches, and the project's file name. A
// project that names more namespaces or a longer output folder has more.
constexpr std::size_t KCompilerCommandRest = 1000;
// The bytes the kernel takes for one argument (MAX_ARG_STRLEN), its final NUL included.
constexpr std::size_t KArgumentLimit = 131072;
// Bytes of Free Pascal's switch before the path ("-Fu"); the argument's final NUL counts
// one more.
constexpr std::size_t KFpcSwitchBytes = 3;

// What the build makes of the line: the line, and the entries a prefix stands for.
struct TBuildLine {
    // The library path already in use, which the line follows in the build; empty for
    // none. When the line already begins with it (a merged line), leave it empty.
    std::string_view PathInUse;
    std::string_view Line;
    // A prefix that starts entries of Line in place of the typed folder, and that folder:
    // the build sees the folder there. Empty for none.
    std::string_view Prefix;
    std::string_view PrefixFolder;
};

// Which limit the counted command passes first; None within all.
enum class TCommandLimit {
    None,
    Batch,     // Windows: the line alone past 8,191 characters, as a batch file holds it
    MSBuild,   // Windows: the compiler command past 32,000
    Argument,  // POSIX: the one argument past 131,072 bytes
};

struct TCommandCount {
    TPathRules Rules = TPathRules::Windows;
    std::size_t Line = 0;      // the line as the build sees it (units of Rules' system)
    std::size_t UnitPath = 0;  // the path in use followed by the line, as the build sees it
    // MSBuild's compiler command (Windows) or Free Pascal's argument (POSIX).
    std::size_t Command = 0;
    TUnresolvedMacros Unresolved;  // macros counted as written
};

// The bytes of Entry's start that Prefix takes: the prefix without its final delimiter,
// when the entry starts with it and a delimiter or the entry's end follows; 0 otherwise.
std::size_t PrefixAtStart(std::string_view Entry, std::string_view Prefix);

// Counts the command of Build: the prefix at an entry's start replaced by its folder, and
// every macro Values gives replaced by its value. Windows counts UTF-16 code units (a
// character outside the Basic Multilingual Plane counts two), POSIX bytes.
TCommandCount CountBuildCommand(const TBuildLine& Build, const TMacroValues& Values,
                                TPathRules Rules);

// The length Text (a line, or a part of one cut after a ';') has as the build sees it, in
// the units of Rules, counted as CountBuildCommand counts Build's line: so a line counted
// a part at a time counts as much as the whole. Build's path in use and line are not read.
std::size_t LengthAsBuilt(std::string_view Text, const TBuildLine& Build, const TMacroValues& Values,
                          TPathRules Rules, TUnresolvedMacros& Unresolved);

// The count of a unit search path of UnitPath, whose line alone is Line long, as the
// build sees them.
TCommandCount CountOfPath(std::size_t UnitPath, std::size_t Line, TPathRules Rules,
                          TUnresolvedMacros Unresolved = {});

// The limit Count passes, the one that bites first for a user: MSBuild's before the
// batch file's.
TCommandLimit PassedLimit(const TCommandCount& Count);
