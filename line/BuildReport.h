#pragma once

#include <cstddef>
#include <string>

#include "BuildCommand.h"

// What varnel-line says on standard error about the command a build makes of the line.

// The warning for a command past one of its limits, saying why and what shortens it;
// empty within them.
std::string CommandWarning(const TCommandCount& Count);

// Why a line whose command is longer than Max is not printed.
std::string CommandTooLong(const TCommandCount& Count, std::size_t Max);
