#pragma once

#include <string>
#include <string_view>

// How each reader of the line's forms wants a path written so that it reads the same
// bytes back.

// For XML text and attribute values alike: & < > " ' as entities.
std::string XmlEscaped(std::string_view Text);

// For an MSBuild property: '%' and '@' as MSBuild's %XX escapes (MSBuild reads %XX back
// as that byte, and '@(' as a list of items).
std::string MsBuildEscaped(std::string_view Text);

// For one argument of a GCC response file: a backslash before every blank (codes 0 to 32),
// quote and backslash, as GCC's reader of @file splits and unquotes.
std::string ResponseFileQuoted(std::string_view Text);

// For a JSON string, quotes included: '"', '\' and control characters escaped; well-formed
// UTF-8 as it is, and every byte that is not part of it as U+FFFD.
std::string JsonString(std::string_view Text);
