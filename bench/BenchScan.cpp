// Times ScanDirectory (folders only, recursive) on generated source-like trees against
// a minimal one-thread walker, GNU find and fd, and prints a table per tree size.
// Extra modes make a tree or run one scan alone, so strace can count system calls.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "CountArgument.h"
#include "ExternalCommand.h"
#include "Interrupt.h"
#include "MinimalWalker.h"
#include "PeakMemory.h"
#include "TamoScanDirectory.h"
#include "TempFolder.h"
#include "TreeMaker.h"

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kDefaultRuns = 5;

double MillisecondsSince(TClock::time_point Start) {
    return std::chrono::duration<double, std::milli>(TClock::now() - Start).count();
}

// ---- the contenders ----------------------------------------------------------------

void ScanFolders(const std::string& Root, TStringList& List) {
    ScanDirectory(Root, KRecursive, &List, KAnyExtension, KAnyName, KDirectoriesOnly);
}

using TLister = void (*)(const std::string& Root, std::vector<std::string>& List);

struct TContender {
    std::string Label;
    TLister Lister = nullptr;            // runs in this process, or
    std::vector<std::string> Argv{};     // runs as a program, Argv[0] looked up on PATH
    std::size_t RootLines = 0;           // output lines naming the root, not a folder below it
    std::optional<std::size_t> Found{};  // folders listed, from the warm-up
    std::vector<double> Samples{};       // milliseconds
    bool Installed = true;
};

// Positions in MakeContenders' list.
enum : std::size_t { kScanner, kWalker, kFind, kFd };

std::vector<TContender> MakeContenders(const std::string& Root) {
    return {
        {.Label = "a  ScanDirectory, folders only", .Lister = ScanFolders},
        {.Label = "b  minimal walker, 1 thread", .Lister = WalkFolders},
        {.Label = "c  find ROOT -type d", .Argv = {"find", Root, "-type", "d"}, .RootLines = 1},
        {.Label = "d  fdfind -t d -H -I -u . ROOT",
         .Argv = {"fdfind", "-t", "d", "-H", "-I", "-u", ".", Root}},
    };
}

// The list is destroyed after the clock stops, as a caller would keep it.
double TimeListing(TLister Lister, const std::string& Root) {
    std::vector<std::string> List;
    const auto Start = TClock::now();
    Lister(Root, List);
    return MillisecondsSince(Start);
}

std::optional<double> TimeCommand(const std::vector<std::string>& Argv) {
    const auto Start = TClock::now();
    const std::optional<int> Status = RunDiscardingOutput(Argv);
    const double Ms = MillisecondsSince(Start);
    if (!Status) return std::nullopt;
    if (*Status != 0)
        std::fprintf(stderr, "warning: %s exited with %d\n", Argv[0].c_str(), *Status);
    return Ms;
}

// Milliseconds of one run; nullopt when the program is not installed.
std::optional<double> TimeOnce(const TContender& Contender, const std::string& Root) {
    if (Contender.Lister) return TimeListing(Contender.Lister, Root);
    return TimeCommand(Contender.Argv);
}

// ---- measuring -----------------------------------------------------------------------

struct TTimings {
    double Median = 0;
    double Fastest = 0;
    double Slowest = 0;
};

TTimings Summarize(std::vector<double> Samples) {
    std::sort(Samples.begin(), Samples.end());
    const std::size_t Mid = Samples.size() / 2;
    const double Median = Samples.size() % 2 ? Samples[Mid] : (Samples[Mid - 1] + Samples[Mid]) / 2;
    return {Median, Samples.front(), Samples.back()};
}

// Runs are interleaved (a b c d, a b c d, ...) so a slow spell of the machine hits
// every contender alike instead of one of them.
void TimeAll(std::vector<TContender>& Contenders, const std::string& Root, int Runs) {
    for (int Run = 0; Run < Runs; ++Run) {
        for (TContender& Contender : Contenders) {
            ThrowIfInterrupted();
            if (!Contender.Installed) continue;
            if (const std::optional<double> Ms = TimeOnce(Contender, Root))
                Contender.Samples.push_back(*Ms);
            else
                Contender.Installed = false;
        }
    }
}

// The untimed warm-up: brings the tree into the page and dentry caches and records how
// many folders each contender lists. Scanned and Walked are kept for comparison.
void WarmUp(std::vector<TContender>& Contenders, const std::string& Root, TStringList& Scanned,
            std::vector<std::string>& Walked) {
    ScanFolders(Root, Scanned);
    Contenders[kScanner].Found = Scanned.size();
    WalkFolders(Root, Walked);
    Contenders[kWalker].Found = Walked.size();
    for (TContender& Contender : Contenders) {
        if (Contender.Argv.empty()) continue;
        if (const auto Lines = CountOutputLines(Contender.Argv))
            Contender.Found = *Lines - std::min(*Lines, Contender.RootLines);
        else
            Contender.Installed = false;
    }
}

// ---- reporting -----------------------------------------------------------------------

const char* Agreement(const TStringList& Scanned, const std::vector<std::string>& Walked) {
    if (Scanned == Walked) return "same paths in the same order";
    std::vector<std::string> A = Scanned;
    std::vector<std::string> B = Walked;
    std::sort(A.begin(), A.end());
    std::sort(B.begin(), B.end());
    return A == B ? "same paths, different order" : "DIFFERENT PATHS";
}

void ReportCounts(const TStringList& Scanned, const std::vector<std::string>& Walked,
                  std::size_t Planned) {
    if (Scanned.size() != Walked.size())
        std::printf("!!!! MISMATCH: ScanDirectory found %zu folders, the minimal walker %zu !!!!\n",
                    Scanned.size(), Walked.size());
    else
        std::printf("a and b agree: %zu folders each, %s\n", Scanned.size(),
                    Agreement(Scanned, Walked));
    if (Walked.size() != Planned)
        std::printf("!!!! MISMATCH: the tree has %zu folders, the minimal walker found %zu !!!!\n",
                    Planned, Walked.size());
}

void PrintTable(const std::vector<TContender>& Contenders, std::size_t Folders) {
    std::printf("%-34s %10s %19s %10s %10s %9s\n", "", "median ms", "fastest..slowest", "vs walker",
                "ns/folder", "folders");
    const double Walker = Summarize(Contenders[kWalker].Samples).Median;
    for (const TContender& Contender : Contenders) {
        if (!Contender.Installed) {
            std::printf("%-34s %s: not installed\n", Contender.Label.c_str(),
                        Contender.Argv[0].c_str());
            continue;
        }
        const TTimings Time = Summarize(Contender.Samples);
        const std::string Found = Contender.Found ? std::to_string(*Contender.Found) : "?";
        std::printf("%-34s %10.2f %8.2f..%-9.2f %9.2fx %10.0f %9s\n", Contender.Label.c_str(),
                    Time.Median, Time.Fastest, Time.Slowest, Time.Median / Walker,
                    Time.Median * 1e6 / static_cast<double>(Folders), Found.c_str());
    }
}

// Round by round (the contenders ran one after another in each): the scanner's worst
// ratio to the walker, and in how many rounds it beat fd.
void PrintRounds(const std::vector<TContender>& Contenders) {
    const auto& Scan = Contenders[kScanner].Samples;
    const auto& Walk = Contenders[kWalker].Samples;
    double Worst = 0;
    for (std::size_t I = 0; I < Scan.size() && I < Walk.size(); ++I)
        Worst = std::max(Worst, Scan[I] / Walk[I]);
    std::printf("per round: a/b at most %.2fx", Worst);
    const TContender& Fd = Contenders[kFd];
    if (Fd.Installed) {
        std::size_t Faster = 0;
        for (std::size_t I = 0; I < Scan.size() && I < Fd.Samples.size(); ++I)
            Faster += Scan[I] < Fd.Samples[I] ? 1 : 0;
        std::printf("; a faster than d in %zu of %zu rounds", Faster, Scan.size());
    }
    std::printf("\n");
}

std::string Mebibytes(std::optional<std::int64_t> Bytes) {
    if (!Bytes) return "n/a";
    char Text[32];
    std::snprintf(Text, sizeof Text, "%.1f MiB", static_cast<double>(*Bytes) / (1024.0 * 1024.0));
    return Text;
}

void ReportMemory(const std::string& Root) {
    const auto Scan = MeasurePeakGrowth([&Root] {
        TStringList List;
        ScanFolders(Root, List);
    });
    const auto Walk = MeasurePeakGrowth([&Root] {
        std::vector<std::string> List;
        WalkFolders(Root, List);
    });
    std::printf(
        "peak memory of one scan, list included (growth of peak RSS in a forked child, "
        "peak reset via /proc/self/clear_refs): a %s, b %s\n",
        Mebibytes(Scan).c_str(), Mebibytes(Walk).c_str());
}

void DescribeTree(const TTreePlan& Plan, const std::string& Root, double Ms) {
    const std::size_t Total = Plan.Folders.size();
    std::printf(
        "tree: %zu folders below the root (%zu in .git, %zu in .svn, %zu others; %zu "
        "checkouts; %d levels), %zu files; made in %.0f ms in %s\n",
        Total, Plan.GitFolders, Plan.SvnFolders, Total - Plan.GitFolders - Plan.SvnFolders,
        Plan.Checkouts, Plan.DeepestLevel, (Total + 1) * kFilesPerFolder, Ms, Root.c_str());
}

// ---- one tree size -------------------------------------------------------------------

struct TGrowthLine {
    std::size_t Folders;
    double ScanMs;
    double WalkMs;
};

TTreePlan MakeTree(std::size_t Folders, const std::string& Root) {
    const auto Start = TClock::now();
    TTreePlan Plan = PlanSourceTree(Folders);
    CreateTree(Root, Plan);
    DescribeTree(Plan, Root, MillisecondsSince(Start));
    return Plan;
}

TGrowthLine BenchOneSize(std::size_t Folders, int Runs) {
    std::printf("\n== %zu folders ==\n", Folders);
    const TTempFolder Temp("varnel-bench-");
    const std::string& Root = Temp.Path();
    const std::size_t Planned = MakeTree(Folders, Root).Folders.size();

    std::vector<TContender> Contenders = MakeContenders(Root);
    {
        TStringList Scanned;
        std::vector<std::string> Walked;
        WarmUp(Contenders, Root, Scanned, Walked);
        ReportCounts(Scanned, Walked, Planned);
    }
    TimeAll(Contenders, Root, Runs);
    PrintTable(Contenders, Planned);
    PrintRounds(Contenders);
    ReportMemory(Root);
    std::printf("removing the tree (ext4 takes a while)...\n");
    std::fflush(stdout);
    return {Planned, Summarize(Contenders[kScanner].Samples).Median,
            Summarize(Contenders[kWalker].Samples).Median};
}

void PrintGrowth(const std::vector<TGrowthLine>& Lines) {
    if (Lines.size() < 2) return;
    std::printf("\n== growth (flat ns/folder = linear) ==\n%10s %14s %12s %14s %12s\n", "folders",
                "a median ms", "a ns/folder", "b median ms", "b ns/folder");
    for (const TGrowthLine& Line : Lines) {
        const double PerFolder = 1e6 / static_cast<double>(Line.Folders);
        std::printf("%10zu %14.2f %12.0f %14.2f %12.0f\n", Line.Folders, Line.ScanMs,
                    Line.ScanMs * PerFolder, Line.WalkMs, Line.WalkMs * PerFolder);
    }
}

int RunBenchmark(const std::vector<std::size_t>& Sizes, int Runs) {
    std::printf(
        "Varnel folder-scan benchmark: median of %d timed runs after one untimed warm-up "
        "walk; %u CPUs\n",
        Runs, std::thread::hardware_concurrency());
    std::vector<TGrowthLine> Growth;
    for (const std::size_t Size : Sizes) Growth.push_back(BenchOneSize(Size, Runs));
    PrintGrowth(Growth);
    return 0;
}

// ---- the single-job modes, for strace ------------------------------------------------

int MakeTreeOnly(std::size_t Folders, const std::string& Dir) {
    if (::mkdir(Dir.c_str(), 0755) != 0)
        throw std::system_error(errno, std::generic_category(), "mkdir " + Dir);
    MakeTree(Folders, Dir);
    return 0;
}

int ScanOnly(const std::string& Root) {
    TStringList List;
    ScanFolders(Root, List);
    std::printf("ScanDirectory: %zu folders\n", List.size());
    return 0;
}

int WalkOnly(const std::string& Root) {
    std::vector<std::string> List;
    WalkFolders(Root, List);
    std::printf("minimal walker: %zu folders\n", List.size());
    return 0;
}

// ---- command line --------------------------------------------------------------------

const char* const kUsage =
    "usage: bench_scan [--runs K] [N ...]   benchmark on trees of N folders (default 10000 "
    "100000)\n"
    "       bench_scan --make-tree N DIR    only create a tree of N folders in the new folder DIR\n"
    "       bench_scan --scan-only ROOT     only run ScanDirectory once on ROOT\n"
    "       bench_scan --walk-only ROOT     only run the minimal walker once on ROOT\n";

int Run(const std::vector<std::string>& Args) {
    if (Args.size() == 3 && Args[0] == "--make-tree")
        return MakeTreeOnly(ParseCount(Args[1]), Args[2]);
    if (Args.size() == 2 && Args[0] == "--scan-only") return ScanOnly(Args[1]);
    if (Args.size() == 2 && Args[0] == "--walk-only") return WalkOnly(Args[1]);
    int Runs = kDefaultRuns;
    std::vector<std::size_t> Sizes;
    for (std::size_t I = 0; I < Args.size(); ++I) {
        if (Args[I] == "--runs" && I + 1 < Args.size())
            Runs = static_cast<int>(ParseCount(Args[++I]));
        else if (!Args[I].empty() && Args[I][0] != '-')
            Sizes.push_back(ParseCount(Args[I]));
        else
            throw TUsageError("unknown argument: " + Args[I]);
    }
    if (Sizes.empty()) Sizes = {10000, 100000};
    return RunBenchmark(Sizes, Runs);
}

}  // namespace

int main(int Argc, char** Argv) {
    InstallInterruptHandler();
    return RunWithArguments("bench_scan", kUsage, Argc, Argv, Run);
}
