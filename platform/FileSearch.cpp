#include "FileSearch.h"

namespace {
TFileSearch* GCurrent = nullptr;
}

TFileSearch& CurrentFileSearch() {
    return GCurrent ? *GCurrent : NativeFileSearch();
}

TFileSearchOverride::TFileSearchOverride(TFileSearch& Layer) : FPrevious(GCurrent) {
    GCurrent = &Layer;
}

TFileSearchOverride::~TFileSearchOverride() {
    GCurrent = FPrevious;
}
