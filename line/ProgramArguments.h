#pragma once

#include <string>
#include <vector>

// The program's arguments as texts (UTF-8 bytes on Windows, the bytes as given elsewhere),
// without the program name. On Windows they are read as wide strings: the narrow argv
// goes through the ANSI code page and loses every character outside it. A name holding
// an unpaired surrogate keeps it (WideText.h), so it still names its folder.
std::vector<std::string> ProgramArguments(int Argc, char** Argv);

// Makes standard output and standard error write bytes as they are: no line-break
// translation on Windows.
void UseBinaryOutput();
