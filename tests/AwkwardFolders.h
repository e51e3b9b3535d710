#pragma once

// A small list of folders with names that every reader of the line's forms quotes in its
// own way: a blank, '&', '<', '"', '\'', '%', '@', a backslash inside a POSIX name,
// Cyrillic, a name that is not UTF-8, one that was not read, and one that starts an FPC
// macro. The forms' tests check the writers' exact output on it, and
// check-line-forms.py reads what print_line_forms writes for it.

#include <string>
#include <vector>

#include "FormEntries.h"

inline const std::string KAwkwardTyped = "/src/Проект/";

inline std::vector<TFormFolder> AwkwardFolders() {
    const std::string& P = KAwkwardTyped;
    const std::size_t Below = P.size();
    return {
        {P + "a b", Below, true, TEntryFault::None, false, ""},
        {P + "R&D <x>", Below, true, TEntryFault::None, false, ""},
        {P + "say \"hi\"", Below, true, TEntryFault::None, false, ""},
        {P + "it's 100%@home\\x", Below, true, TEntryFault::None, false, ""},
        {P + "Модуль", Below, true, TEntryFault::None, true, "Permission denied"},
        {P + "bad\xFF", Below, false, TEntryFault::NotUtf8, false, ""},
        {P + "$FPCTARGET", Below, true, TEntryFault::None, false, ""},
    };
}
