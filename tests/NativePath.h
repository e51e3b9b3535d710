#pragma once

#include <string>

#include "FileSearch.h"

// Tests write paths with "/" between components; this gives them the platform's form.
inline std::string NativePath(std::string Path) {
    for (char& C : Path)
        if (C == '/') C = PathDelim;
    return Path;
}
