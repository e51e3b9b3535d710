// What the file masks cost and what they save. First the cost: the Scan command with
// masks against the plain command on a tree with 40 files in every folder, half the
// folders holding one unit made last (so that, where the file system lists in the order
// of making, it comes last) and half holding none (every name is matched). Then what
// they save: the line's length on a tree shaped like a shelf of installed components
// (sources, packages per IDE version, documentation, samples, the IDE's backup folders),
// plain, with masks, and with masks and the prefix $(ACME).

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "ComponentShelf.h"
#include "CountArgument.h"
#include "Interrupt.h"
#include "LineLength.h"
#include "ScanCommand.h"
#include "TempFolder.h"
#include "TreeMaker.h"

namespace {

using TClock = std::chrono::steady_clock;

constexpr const char* KMasks = "*.pas,*.inc,*.dfm,*.fmx,*.res,*.dcu";
constexpr int KFilesPerFolder = 40;

// ---- the cost -------------------------------------------------------------------------

// Creates the folders of a source-like tree of Count folders, each with 39 other files
// and, in every other folder, a unit made last.
void MakeCostTree(const std::string& Root, std::size_t Count) {
    const TTreePlan Plan = PlanSourceTree(Count);
    std::vector<std::string> Paths;
    Paths.reserve(Plan.Folders.size());
    for (std::size_t I = 0; I < Plan.Folders.size(); ++I) {
        ThrowIfInterrupted();
        const TPlannedFolder& Folder = Plan.Folders[I];
        Paths.push_back((Folder.Parent == kTreeRoot ? Root : Paths[Folder.Parent]) + "/" +
                        Folder.Name);
        MakeFolder(Paths.back());
        for (int N = 1; N < KFilesPerFolder; ++N)
            MakeFile(Paths.back() + "/notes" + std::to_string(N) + ".txt");
        if (I % 2 == 0) MakeFile(Paths.back() + "/Unit" + std::to_string(I) + ".pas");
    }
}

// Where the file system lists a folder's unit among its 40 entries, on average (1 = first).
double AverageUnitPlace(const std::string& Root) {
    std::vector<std::string> Folders{Root};
    double Sum = 0;
    std::size_t Units = 0;
    while (!Folders.empty()) {
        const std::string Folder = Folders.back();
        Folders.pop_back();
        DIR* Dir = ::opendir(Folder.c_str());
        if (!Dir) continue;
        int Place = 0;
        while (const dirent* Entry = ::readdir(Dir)) {
            const std::string Name = Entry->d_name;
            if (Name == "." || Name == "..") continue;
            if (Entry->d_type == DT_DIR) {
                Folders.push_back(Folder + "/" + Name);
                continue;
            }
            ++Place;
            if (Name.size() > 4 && Name.compare(Name.size() - 4, 4, ".pas") == 0) {
                Sum += Place;
                ++Units;
            }
        }
        ::closedir(Dir);
    }
    return Units ? Sum / static_cast<double>(Units) : 0;
}

double Milliseconds(const std::string& Root, const TScanOptions& Options, std::size_t& Listed) {
    const auto Start = TClock::now();
    const TScanResults Results = RunScanCommand(Root, Options);
    const double Elapsed = std::chrono::duration<double, std::milli>(TClock::now() - Start).count();
    Listed = Results.Folders.Size();
    return Elapsed;
}

double Median(std::vector<double> Samples) {
    std::sort(Samples.begin(), Samples.end());
    return Samples[Samples.size() / 2];
}

void ReportCost(std::size_t Count, std::size_t Runs) {
    TTempFolder Temp("varnel-bench-masks-");
    std::printf("The masks' cost: %zu folders, %d files in each, a unit in every other one\n",
                Count, KFilesPerFolder);
    MakeCostTree(Temp.Path(), Count);
    std::printf("  a unit's place among its folder's %d files, as listed: %.1f on average\n",
                KFilesPerFolder, AverageUnitPlace(Temp.Path()));
    TScanOptions Plain;
    TScanOptions Masked;
    Masked.Masks = KMasks;
    std::size_t PlainListed = 0;
    std::size_t MaskedListed = 0;
    Milliseconds(Temp.Path(), Plain, PlainListed);  // warm the caches
    Milliseconds(Temp.Path(), Masked, MaskedListed);
    std::vector<double> PlainTimes;
    std::vector<double> MaskedTimes;
    for (std::size_t Run = 0; Run < Runs; ++Run) {
        ThrowIfInterrupted();
        PlainTimes.push_back(Milliseconds(Temp.Path(), Plain, PlainListed));
        MaskedTimes.push_back(Milliseconds(Temp.Path(), Masked, MaskedListed));
    }
    const double PlainMedian = Median(PlainTimes);
    const double MaskedMedian = Median(MaskedTimes);
    std::printf("  plain scan           %8.1f ms  (median of %zu)  %zu folders listed\n",
                PlainMedian, Runs, PlainListed);
    std::printf("  with masks %-9s %8.1f ms  (median of %zu)  %zu folders listed\n", "",
                MaskedMedian, Runs, MaskedListed);
    std::printf("  masks / plain: %.2fx  (goal: at most 1.10x)\n", MaskedMedian / PlainMedian);
    std::printf("  masks: %s\n\n", KMasks);
}

// ---- the line's length ----------------------------------------------------------------

void ReportLength() {
    TTempFolder Temp("varnel-bench-shelf-");
    const std::string Root = Temp.Path() + "/Acme Components";
    MakeFolder(Root);
    TComponentShelf Shelf(Root);
    Shelf.Make();
    std::printf("The line's length on a shelf of components: %zu folders, %zu of them with units\n",
                Shelf.Folders(), Shelf.FoldersWithUnits());
    std::printf("  typed folder: %s (%zu characters)\n", Root.c_str(), Utf16Length(Root));
    TScanOptions Options;
    const TScanResults Plain = RunScanCommand(Root, Options);
    Options.Masks = KMasks;
    const TScanResults Masked = RunScanCommand(Root, Options);
    Options.Prefix = "$(ACME)";
    const TScanResults Prefixed = RunScanCommand(Root, Options);
    const auto Line = [](const char* Label, std::size_t Length) {
        std::printf("  %-34s %8zu UTF-16 units%s\n", Label, Length,
                    Length > KBuildCommandLimit   ? "  (past 32,000: MSBuild fails)"
                    : Length > KBatchCommandLimit ? "  (past 8,191: a batch command fails)"
                                                  : "");
    };
    Line("plain", Plain.LineLength);
    Line("with masks", Masked.LineLength);
    Line("with masks and $(ACME): the line", Prefixed.LineLength);
    Line("with masks and $(ACME): the build", Prefixed.BuildLineLength);
    std::printf("  masks: %s\n", KMasks);
}

const char* const KUsage =
    "usage: bench_masks [FOLDERS [RUNS]]\n"
    "  FOLDERS  folders of the tree the masks' cost is measured on (default 4000)\n"
    "  RUNS     timed scans of each kind (default 7)\n";

int Run(const std::vector<std::string>& Args) {
    if (Args.size() > 2) throw TUsageError("too many arguments");
    const std::size_t Count = Args.size() > 0 ? ParseCount(Args[0]) : 4000;
    const std::size_t Runs = Args.size() > 1 ? ParseCount(Args[1]) : 7;
    InstallInterruptHandler();
    ReportCost(Count, Runs);
    ReportLength();
    return 0;
}

}  // namespace

int main(int Argc, char** Argv) {
    return RunWithArguments("bench_masks", KUsage, Argc, Argv, Run);
}
