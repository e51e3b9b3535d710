// Linked into a second build of a suite: the suite then runs over the portable
// file-search layer instead of the native one.
#include "FileSearch.h"

namespace {
TFileSearchOverride GPortableLayer(PortableFileSearch());
}
