#pragma once

#include <string>
#include <vector>

// What the command line of varnel-line asks for.
struct TLineOptions {
    std::string Folder;
    std::string Filter;
    bool List = false;
    bool Help = false;
    bool Version = false;
};

// Reads Args (without the program name) into Options. False, with Error saying why, when
// the arguments do not fit: an unknown option, --filter without its text, no folder or
// more than one. --help and --version need nothing else.
bool ParseLineOptions(const std::vector<std::string>& Args, TLineOptions& Options,
                      std::string& Error);

// The text --help prints and wrong usage prints on standard error.
extern const char* const LineUsage;
