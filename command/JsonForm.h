#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FormEntries.h"
#include "LineEntry.h"

// The JSON form: one document that names every listed folder with what became of it, then
// the line and its lengths, for programs that take the folders further. Its field names
// stay as they are; later fields are only added.

// The JSON form's word for why an entry would name another folder: "not-utf8", ...
std::string_view EntryFaultWord(TEntryFault Fault);

// The document, ending in a line break, for Folders and their Entries; Line is the line
// as the line form writes it (without its line break).
std::string JsonDocument(const std::vector<TFormFolder>& Folders, const TFormEntries& Entries,
                         std::string_view Line);
