#pragma once

#include <optional>
#include <string>

// The value of the process environment's variable Name (UTF-8 on Windows too, whatever
// the code page); none when it is not set. Windows matches the name without regard to
// case, POSIX byte for byte.
std::optional<std::string> ProcessEnvironmentValue(const std::string& Name);
