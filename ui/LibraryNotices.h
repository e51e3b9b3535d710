#pragma once

#include <QStringList>
#include <cstddef>
#include <string>
#include <vector>

#include "UnitsFoundTwice.h"

// What the window says after a scan of the library path in use and of units found twice,
// one short part each, in the order given here; none when there is nothing to say.
// AlreadyThere: scanned folders the path in use names already, left out of the line;
// Missing: its entries that name no existing folder (the IDE greys them); Unresolved:
// macros counted as written; Units: what the line holds twice.
QStringList LibraryNotices(std::size_t AlreadyThere, const std::vector<std::string>& Missing,
                           const std::vector<std::string>& Unresolved,
                           const std::vector<TUnitFoundTwice>& Units);
