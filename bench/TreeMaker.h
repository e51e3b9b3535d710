#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Parent index of the folders directly below the tree's root.
constexpr std::uint32_t kTreeRoot = UINT32_MAX;

// Deepest level a planned folder sits at (1 = directly below the root).
constexpr int kMaxTreeDepth = 8;

// Empty files CreateTree puts in every folder, the root included.
constexpr int kFilesPerFolder = 3;

struct TPlannedFolder {
    std::string Name;
    std::uint32_t Parent;  // index into TTreePlan::Folders, or kTreeRoot
    int Depth;             // 1 for a child of the root
};

// Folders of a tree, every parent before its children (pre-order), and what they are.
struct TTreePlan {
    std::vector<TPlannedFolder> Folders;
    std::size_t Checkouts = 0;   // folders directly below the root
    std::size_t GitFolders = 0;  // .git and everything below it
    std::size_t SvnFolders = 0;  // .svn and everything below them
    int DeepestLevel = 0;
};

// Plans exactly Count folders below the root, shaped like a shelf of source
// checkouts: uneven fan-out, up to kMaxTreeDepth levels, .git stores at some checkout
// roots and a .svn in every folder of others. The same Count always gives the same
// tree, and a smaller tree is the beginning of a larger one.
TTreePlan PlanSourceTree(std::size_t Count);

// Creates Plan below the existing, empty folder Root, with kFilesPerFolder empty files
// in every folder, Root included. Throws std::system_error when the file system refuses.
void CreateTree(const std::string& Root, const TTreePlan& Plan);
