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
    std::string FormName = "line";         // --format, as given
    TLineForm Form = TLineForm::Line;      // the form it names
    std::string RelativeTo;                // --relative-to: entries relative to it; empty: none
    bool FoldPlatforms = false;            // --fold-platforms
    bool List = false;
    bool Null = false;  // --list ends each folder with a NUL byte
    bool Help = false;
    bool Version = false;
};

// Reads Args (without the program name) into Options. False, with Error saying why, when
// the arguments do not fit: an unknown option, an option without its value or given
// twice, a --max-length that is no number or comes with --list, --null without --list,
// a --format that names no form, --format, --relative-to or --fold-platforms with
// --list, --relative-to with --prefix or empty, no folder or more than one. --help and
// --version need nothing else.
bool ParseLineOptions(const std::vector<std::string>& Args, TLineOptions& Options,
                      std::string& Error);

// The text --help prints and wrong usage prints on standard error.
extern const char* const LineUsage;
