#pragma once

#include <QString>
#include <cstddef>
#include <string>

#include "FolderRecords.h"

// What the list shows after a folder it notes: why it is not in the line, and that it
// could not be read, with the system's reason. UTF-8, starting with the blanks that part
// it from the path.
std::string FolderNotice(const TFolderRecord& Folder);

// The notice under the list after a scan that could not read Count folders (none: an
// empty text). With one folder it gives that folder's reason; Listed tells whether that
// folder has a line of its own in the list (the typed folder itself has none).
QString UnreadNotice(std::size_t Count, const std::string& Reason, bool Listed);
