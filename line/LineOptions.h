#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "LineForms.h"

// What the command line of varnel-line asks for.
struct TLineOptions {
    std::string Folder;
    std::string Filter;
    std::string Masks;   // --having: only folders that hold a file matching one of them
    std::string Prefix;  // --prefix: written in place of the typed folder; empty for none
    std::optional<std::size_t> MaxLength;  // --max-length, in UTF-16 code units
    // --max-command: the longest build command (MSBuild's with Windows rules, Free
    // Pascal's one argument with POSIX rules) the line may make.
    std::optional<std::size_t> MaxCommand;
    // --existing: the library path in use, or "@FILE" to read it from a file; none when
    // not given.
    std::optional<std::string> Existing;
    std::string Ide;                   // --ide: "N.0/PLATFORM", or "list"; empty for none
    std::optional<unsigned> Threads;   // --threads: how many the scan runs on
    std::string FormName = "line";     // --format, as given
    TLineForm Form = TLineForm::Line;  // the form it names
    std::string RelativeTo;            // --relative-to: entries relative to it; empty: none
    bool FoldPlatforms = false;        // --fold-platforms
    bool List = false;
    bool Null = false;  // --list ends each folder with a NUL byte
    bool Help = false;
    bool Version = false;
};

// Reads Args (without the program name) into Options. False, with Error saying why, when
// the arguments do not fit: an unknown option, an option without its value or given
// twice, a --threads that is not from 1 to 1024, a --max-length or --max-command that is
// no number or comes with --list, --null without --list, --existing or --ide with --list
// or with each other, a --format that names no form, --format, --relative-to or
// --fold-platforms with --list, --relative-to with --prefix or empty, no folder or more
// than one. --help, --version and --ide list need nothing else.
bool ParseLineOptions(const std::vector<std::string>& Args, TLineOptions& Options,
                      std::string& Error);

// The text --help prints and wrong usage prints on standard error.
extern const char* const LineUsage;
