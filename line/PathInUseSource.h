#pragma once

#include <optional>
#include <string>

#include "IdeSettings.h"
#include "LineOptions.h"

// Where varnel-line takes the library path in use from: --existing TEXT, --existing @FILE
// or, on Windows, --ide N.0/PLATFORM from the registry.

enum class TPathInUseFault {
    None,
    Unreadable,  // a file or a registry key or value that cannot be used (exit 2)
    Usage,       // --ide on a system without the registry, or a choice not in its form
};

struct TPathInUseSource {
    std::string Text;                    // empty when none was asked for
    std::optional<TIdeLibrary> Library;  // with --ide
    TPathInUseFault Fault = TPathInUseFault::None;
    std::string Error;  // then why, naming the file, key or value
};

TPathInUseSource LoadPathInUse(const TLineOptions& Options);

// What --ide list prints: every version and platform found, one a line, as --ide takes
// them. False, with Error, on a system without the registry.
bool IdeListText(std::string& Text, std::string& Error);
