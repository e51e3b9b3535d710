#pragma once

#include <string>

// What follows "no such folder: FOLDER" when FOLDER may have lost its closing quote: on
// Windows a backslash before a closing quote is read as a quote ("C:\My Projects\" comes
// as C:\My Projects"), so a folder that ends in a quote gets how to write it; empty
// otherwise, and on every other system.
std::string QuoteHint(const std::string& Folder);
