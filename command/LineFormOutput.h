#pragma once

#include <vector>

#include "FormEntries.h"
#include "LineForms.h"

// A form of the line, written from the folders of a scan with the entries' options: the
// one way varnel-line and the window's "Копировать как" make it, so the two copy alike.
TFormText FormOfFolders(TLineForm Form, const std::vector<TFormFolder>& Folders,
                        const TEntryOptions& Options);
