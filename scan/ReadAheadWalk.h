#pragma once

// The walk of a scan with its folders read ahead on a pool of threads, while the caller's
// thread hands everything on in the order of the walk of one thread: the same records,
// the same observer's calls.
//
// A folder is read whole by one thread of the pool: its entries, which of its files the
// sink wants, and, for a link, whether it leads back up the descent. The caller's thread
// walks what has been read, in post-order, and waits only for the folder it comes to
// next; the pool reads the folders the walk will come to soonest (those first in the
// walk's own order). Memory: at most KFoldersAheadPerThread folders for each thread of
// the pool are read and waiting for the walk, besides the folders of the walk's own
// descent; each holds its entries that are handed on or gone into, and stays open as the
// base its subfolders are opened from.

#include <cstddef>
#include <string>

#include "FileSearch.h"
#include "TamoScanDirectory.h"

constexpr std::size_t KFoldersAheadPerThread = 16;

// Root is the normalised folder path (it ends with the delimiter); Listed counts the
// entries listed before, as the observer hears it. Threads: the pool's size, besides the
// caller's thread; at least 1.
// The sink's WantsPathsBelow (below the top folder) and FileWanted are asked on the
// pool's threads, at the same time; everything else is called on the caller's thread.
void WalkReadingAhead(TFileSearch& Layer, const std::string& Root, const TWalkOptions& Options,
                      TScanSink& Sink, TScanObserver* Observer, std::size_t Listed,
                      unsigned Threads);
