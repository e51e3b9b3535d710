#include "TreeMaker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iterator>
#include <optional>
#include <system_error>

#include "Interrupt.h"
#include "UniqueFd.h"

namespace {

constexpr std::uint64_t kSeed = 0x5661726e656c3031;  // fixed: every run builds the same tree

// splitmix64: small, fast, and the same sequence with every compiler and standard
// library (the std distributions are not portable).
class TRandom {
  public:
    explicit TRandom(std::uint64_t Seed) : FState(Seed) {}

    std::uint64_t Next() {
        std::uint64_t Z = (FState += 0x9e3779b97f4a7c15);
        Z = (Z ^ (Z >> 30)) * 0xbf58476d1ce4e5b9;
        Z = (Z ^ (Z >> 27)) * 0x94d049bb133111eb;
        return Z ^ (Z >> 31);
    }
    // Uniform in [Low, High].
    std::size_t Between(std::size_t Low, std::size_t High) {
        return Low + static_cast<std::size_t>(Next() % (High - Low + 1));
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

  private:
    std::uint64_t FState;
};

const char* const kFolderWords[] = {
    "src",       "include",  "lib",        "tests",       "docs",     "source",  "common",
    "utils",     "core",     "net",        "ui",          "forms",    "dialogs", "resources",
    "images",    "icons",    "packages",   "components",  "examples", "demos",   "tools",
    "build",     "runtime",  "design",     "data",        "db",       "xml",     "json",
    "http",      "crypto",   "graphics",   "controls",    "platform", "win32",   "win64",
    "linux",     "macos",    "android",    "ios",         "generics", "system",  "classes",
    "internal",  "private",  "public",     "api",         "client",   "server",  "model",
    "view",      "vendor",   "legacy",     "experiments", "help",     "locale",  "fonts",
    "templates", "fixtures", "benchmarks", "scripts",     "config",   "plugins", "widgets",
    "parsers",   "streams",  "threads",    "memory",      "io",       "math",    "text",
};
constexpr std::size_t kWordCount = std::size(kFolderWords);

enum class TCheckoutKind { Git, Svn, Plain };

class TTreePlanner {
  public:
    explicit TTreePlanner(std::size_t Count) : FRandom(kSeed), FCount(Count) {}

    TTreePlan Run() {
        FPlan.Folders.reserve(FCount);
        while (!Full()) PlanCheckout(FPlan.Checkouts++);
        return std::move(FPlan);
    }

  private:
    TRandom FRandom;
    std::size_t FCount;
    TTreePlan FPlan;

    bool Full() const { return FPlan.Folders.size() >= FCount; }

    int DepthOf(std::uint32_t Index) const {
        return Index == kTreeRoot ? 0 : FPlan.Folders[Index].Depth;
    }

    // Appends a folder unless the tree is complete; the planner stops descending on
    // nullopt, which is how the last checkout gets cut to the exact count.
    std::optional<std::uint32_t> Add(std::uint32_t Parent, std::string Name) {
        if (Full()) return std::nullopt;
        const int Depth = DepthOf(Parent) + 1;
        FPlan.Folders.push_back({std::move(Name), Parent, Depth});
        FPlan.DeepestLevel = std::max(FPlan.DeepestLevel, Depth);
        return static_cast<std::uint32_t>(FPlan.Folders.size() - 1);
    }

    // Distinct names for the children of one folder, starting at a random word.
    static std::string SiblingName(std::size_t First, std::size_t Index) {
        std::string Name = kFolderWords[(First + Index) % kWordCount];
        if (Index >= kWordCount) {
            Name += '_';
            Name += std::to_string(Index / kWordCount);
        }
        return Name;
    }

    TCheckoutKind PickKind() {
        const double Draw = FRandom.Unit();
        if (Draw < 0.45) return TCheckoutKind::Git;
        if (Draw < 0.70) return TCheckoutKind::Svn;
        return TCheckoutKind::Plain;
    }

    // Checkout sizes spread over two orders of magnitude, like real libraries do.
    std::size_t CheckoutBudget() {
        return static_cast<std::size_t>(40.0 * std::pow(2.0, 7.0 * FRandom.Unit()));
    }

    void PlanCheckout(std::size_t Index) {
        std::string Name = "checkout_" + SiblingName(Index, 0);
        Name += '_';
        Name += std::to_string(Index);
        const auto Root = Add(kTreeRoot, std::move(Name));
        if (!Root) return;
        const TCheckoutKind Kind = PickKind();
        if (Kind == TCheckoutKind::Git) PlanGitStore(*Root);
        PlanSources(*Root, CheckoutBudget(), Kind == TCheckoutKind::Svn);
    }

    // A .git with the usual skeleton and a share of the 256 loose-object folders.
    void PlanGitStore(std::uint32_t Parent) {
        const std::size_t Before = FPlan.Folders.size();
        if (const auto Git = Add(Parent, ".git")) {
            Add(*Git, "hooks");
            Add(*Git, "info");
            if (const auto Logs = Add(*Git, "logs")) PlanRefs(*Logs);
            PlanRefs(*Git);
            if (const auto Objects = Add(*Git, "objects")) PlanObjectFolders(*Objects);
        }
        FPlan.GitFolders += FPlan.Folders.size() - Before;
    }

    void PlanRefs(std::uint32_t Parent) {
        const auto Refs = Add(Parent, "refs");
        if (!Refs) return;
        Add(*Refs, "heads");
        Add(*Refs, "tags");
        if (const auto Remotes = Add(*Refs, "remotes")) Add(*Remotes, "origin");
    }

    void PlanObjectFolders(std::uint32_t Objects) {
        Add(Objects, "info");
        Add(Objects, "pack");
        // An odd stride walks all 256 values before repeating: distinct names.
        const std::size_t Count = FRandom.Between(16, 256);
        const std::size_t Start = FRandom.Between(0, 255);
        const std::size_t Stride = FRandom.Between(0, 127) * 2 + 1;
        static const char kHex[] = "0123456789abcdef";
        for (std::size_t I = 0; I < Count; ++I) {
            const std::size_t Byte = (Start + I * Stride) % 256;
            if (!Add(Objects, {kHex[Byte / 16], kHex[Byte % 16]})) return;
        }
    }

    // An old-style working copy keeps a .svn with its own subfolders in every folder.
    void PlanSvnStore(std::uint32_t Parent) {
        if (DepthOf(Parent) + 2 > kMaxTreeDepth) return;
        const std::size_t Before = FPlan.Folders.size();
        if (const auto Svn = Add(Parent, ".svn")) {
            for (const char* Name : {"prop-base", "props", "text-base"}) Add(*Svn, Name);
        }
        FPlan.SvnFolders += FPlan.Folders.size() - Before;
    }

    // Gives Parent Budget ordinary descendants (plus .svn stores when Svn).
    void PlanSources(std::uint32_t Parent, std::size_t Budget, bool Svn) {
        if (Svn) PlanSvnStore(Parent);
        const int Depth = DepthOf(Parent);
        if (Budget == 0 || Depth >= kMaxTreeDepth) return;
        const std::size_t Children = PickFanOut(Budget, Depth);
        const std::vector<std::size_t> Shares = SplitBudget(Budget - Children, Children);
        const std::size_t First = FRandom.Between(0, kWordCount - 1);
        for (std::size_t I = 0; I < Children; ++I) {
            const auto Child = Add(Parent, SiblingName(First, I));
            if (!Child) return;
            PlanSources(*Child, Shares[I], Svn);
        }
    }

    // Wide enough that the budget fits in the levels left, with a random spread so
    // folders range from one subfolder to a few dozen.
    std::size_t PickFanOut(std::size_t Budget, int Depth) {
        const int LevelsLeft = kMaxTreeDepth - Depth;
        if (LevelsLeft == 1) return Budget;
        // The 2.5th root puts most folders four to six levels down, as in real trees.
        const double RootDegree = std::min(static_cast<double>(LevelsLeft), 2.5);
        const double Typical = std::pow(static_cast<double>(Budget), 1.0 / RootDegree);
        const double Spread = 0.4 + 1.6 * FRandom.Unit();
        const auto FanOut = static_cast<std::size_t>(std::lround(Typical * Spread));
        return std::clamp<std::size_t>(FanOut, 1, Budget);
    }

    // Squared weights: a few children get most of the subtree, most get little or none.
    std::vector<std::size_t> SplitBudget(std::size_t Budget, std::size_t Parts) {
        std::vector<double> Weights(Parts);
        double Total = 0;
        for (double& Weight : Weights) {
            const double Draw = FRandom.Unit();
            Weight = Draw * Draw;
            Total += Weight;
        }
        std::vector<std::size_t> Shares(Parts, 0);
        std::size_t Given = 0;
        for (std::size_t I = 0; I < Parts && Total > 0; ++I) {
            Shares[I] = static_cast<std::size_t>(static_cast<double>(Budget) * Weights[I] / Total);
            Given += Shares[I];
        }
        // Rounding leftovers go to the heaviest child so the total stays exact.
        const auto Heaviest = std::max_element(Weights.begin(), Weights.end()) - Weights.begin();
        Shares[static_cast<std::size_t>(Heaviest)] += Budget - Given;
        return Shares;
    }
};

[[noreturn]] void ThrowErrno(const std::string& What, const std::string& Name) {
    throw std::system_error(errno, std::generic_category(), What + " " + Name);
}

TUniqueFd OpenFolder(int ParentFd, const std::string& Name) {
    TUniqueFd Fd(::openat(ParentFd, Name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!Fd.Valid()) ThrowErrno("open folder", Name);
    return Fd;
}

// A folder scan only meets the files' directory entries, so the files stay empty:
// with content, ext4 took 53 s instead of 19 s to delete a 100k-folder tree here.
void CreateFiles(int FolderFd) {
    static const char* const kNames[kFilesPerFolder] = {"readme.txt", "main.cpp", "main.h"};
    for (const char* Name : kNames) {
        const TUniqueFd File(
            ::openat(FolderFd, Name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (!File.Valid()) ThrowErrno("create file", Name);
    }
}

}  // namespace

TTreePlan PlanSourceTree(std::size_t Count) {
    return TTreePlanner(Count).Run();
}

void CreateTree(const std::string& Root, const TTreePlan& Plan) {
    // Handles of the folders on the path to the current one, by depth: each folder is
    // made relative to its parent's handle, so the kernel never re-resolves a path.
    std::vector<TUniqueFd> OpenByDepth(kMaxTreeDepth + 1);
    OpenByDepth[0] = OpenFolder(AT_FDCWD, Root);
    CreateFiles(OpenByDepth[0].Get());
    for (std::size_t I = 0; I < Plan.Folders.size(); ++I) {
        ThrowIfInterrupted();
        const TPlannedFolder& Folder = Plan.Folders[I];
        const int ParentFd = OpenByDepth[static_cast<std::size_t>(Folder.Depth - 1)].Get();
        if (::mkdirat(ParentFd, Folder.Name.c_str(), 0755) != 0) ThrowErrno("mkdir", Folder.Name);
        TUniqueFd& Own = OpenByDepth[static_cast<std::size_t>(Folder.Depth)];
        Own = OpenFolder(ParentFd, Folder.Name);
        CreateFiles(Own.Get());
    }
}
