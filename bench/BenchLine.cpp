// Times varnel-line as a whole process, the way a build script runs it:
// 1. against the minimal walker program printing the same line, on a source-like tree;
// 2. with a filter that leaves most of a tree unread against no filter, on a working
//    copy whose .svn holds most of the folders;
// 3. with a filter on a package store that fans out through links, which without the
//    filter would be walked for minutes.
// Runs are interleaved, so a slow spell of the busy machine hits every contender alike;
// user and system time come from the kernel's accounting of each child.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <system_error>
#include <vector>

#include "CountArgument.h"
#include "ExternalCommand.h"
#include "Interrupt.h"
#include "ProcessMedians.h"
#include "TempFolder.h"
#include "TreeMaker.h"

namespace {

using TClock = std::chrono::steady_clock;

struct TContender {
    std::string Label;
    std::vector<std::string> Argv;
    std::vector<TProcessTimes> Samples{};
};

template <class TField>
double MedianOf(const TContender& Contender, TField Field) {
    return MedianOf(Contender.Samples, Field);
}

void TimeAll(std::vector<TContender>& Contenders, int Runs) {
    for (int Run = 0; Run < Runs; ++Run) {
        for (TContender& Contender : Contenders) {
            ThrowIfInterrupted();
            const TProcessTimes Times = RunTimed(Contender.Argv);
            if (Times.Status != 0)
                std::fprintf(stderr, "warning: %s exited with %d\n", Contender.Label.c_str(),
                             Times.Status);
            Contender.Samples.push_back(Times);
        }
    }
}

// Medians of wall, user and system time, and each against the first contender.
void PrintTable(const std::vector<TContender>& Contenders, std::size_t Folders) {
    std::printf("%-40s %9s %9s %9s %9s %9s %11s\n", "", "wall ms", "user ms", "sys ms", "wall x",
                "cpu x", "user ns/f");
    const TContender& First = Contenders.front();
    const double FirstWall = MedianOf(First, &TProcessTimes::WallMs);
    const double FirstCpu =
        MedianOf(First, &TProcessTimes::UserMs) + MedianOf(First, &TProcessTimes::SystemMs);
    for (const TContender& Contender : Contenders) {
        const double Wall = MedianOf(Contender, &TProcessTimes::WallMs);
        const double User = MedianOf(Contender, &TProcessTimes::UserMs);
        const double System = MedianOf(Contender, &TProcessTimes::SystemMs);
        std::printf("%-40s %9.1f %9.1f %9.1f %8.2fx %8.2fx %11.0f\n", Contender.Label.c_str(), Wall,
                    User, System, Wall / FirstWall, (User + System) / FirstCpu,
                    User * 1e6 / static_cast<double>(Folders));
    }
}

// Round by round: the ratio of contender B's time to contender A's, lowest, median and
// highest, by wall time and by user plus system time.
void PrintRatios(const TContender& A, const TContender& B) {
    std::vector<double> Wall;
    std::vector<double> Cpu;
    for (std::size_t I = 0; I < A.Samples.size() && I < B.Samples.size(); ++I) {
        Wall.push_back(B.Samples[I].WallMs / A.Samples[I].WallMs);
        Cpu.push_back((B.Samples[I].UserMs + B.Samples[I].SystemMs) /
                      (A.Samples[I].UserMs + A.Samples[I].SystemMs));
    }
    std::sort(Wall.begin(), Wall.end());
    std::sort(Cpu.begin(), Cpu.end());
    std::printf("per round, %s / %s: wall %.2f..%.2f (median %.2f), cpu %.2f..%.2f (median %.2f)\n",
                B.Label.c_str(), A.Label.c_str(), Wall.front(), Wall.back(), Median(Wall),
                Cpu.front(), Cpu.back(), Median(Cpu));
}

// ---- 1. varnel-line against the minimal walker -----------------------------------------

void BenchLineAgainstWalker(std::size_t Folders, int Runs) {
    std::printf("\n== varnel-line against the minimal walker program, %zu folders ==\n", Folders);
    const TTempFolder Temp("varnel-bench-line-");
    const auto Start = TClock::now();
    const TTreePlan Plan = PlanSourceTree(Folders);
    CreateTree(Temp.Path(), Plan);
    std::printf("tree made in %.0f ms\n",
                std::chrono::duration<double, std::milli>(TClock::now() - Start).count());
    std::vector<TContender> Contenders = {
        {"minimal walker program (getdents64)", {MINIMAL_LINE_PROGRAM, Temp.Path()}},
        {"varnel-line ROOT", {VARNEL_LINE_PROGRAM, Temp.Path()}},
    };
    const std::string Walked = CaptureOutput(Contenders[0].Argv);
    const std::string Lined = CaptureOutput(Contenders[1].Argv);
    std::printf("outputs %s (%zu bytes)\n", Walked == Lined ? "byte for byte the same" : "DIFFER",
                Lined.size());
    TimeAll(Contenders, Runs);
    PrintTable(Contenders, Plan.Folders.size());
    PrintRatios(Contenders[0], Contenders[1]);
    std::printf("removing the tree...\n");
    std::fflush(stdout);
}

// ---- 2. a filter that prunes -----------------------------------------------------------

// A working copy: Projects folders of code (groups of 100 below the root) and a .svn at
// the root holding Svn folders (groups of 1,000 below it).
TTreePlan PlanWorkingCopy(std::size_t Projects, std::size_t Svn) {
    TTreePlan Plan;
    const auto Add = [&Plan](std::string Name, std::uint32_t Parent, int Depth) {
        Plan.Folders.push_back({std::move(Name), Parent, Depth});
        Plan.DeepestLevel = std::max(Plan.DeepestLevel, Depth);
        return static_cast<std::uint32_t>(Plan.Folders.size() - 1);
    };
    std::uint32_t Group = 0;
    for (std::size_t I = 0; I < Projects; ++I) {
        if (I % 101 == 0)
            Group = Add("project" + std::to_string(I / 101), kTreeRoot, 1);
        else
            Add("unit" + std::to_string(I % 101), Group, 2);
    }
    const std::uint32_t Store = Add(".svn", kTreeRoot, 1);
    for (std::size_t I = 1; I < Svn; ++I) {
        if (I % 1001 == 1)
            Group = Add("pristine" + std::to_string(I / 1001), Store, 2);
        else
            Add(std::to_string(I % 1001), Group, 3);
    }
    Plan.SvnFolders = Svn;
    return Plan;
}

void BenchPruning(std::size_t Projects, std::size_t Svn, int Runs) {
    std::printf("\n== --filter .svn against no filter: %zu project folders, %zu in .svn ==\n",
                Projects, Svn);
    const TTempFolder Temp("varnel-bench-prune-");
    const TTreePlan Plan = PlanWorkingCopy(Projects, Svn);
    CreateTree(Temp.Path(), Plan);
    std::vector<TContender> Contenders = {
        {"varnel-line ROOT", {VARNEL_LINE_PROGRAM, Temp.Path()}},
        {"varnel-line --filter .svn ROOT", {VARNEL_LINE_PROGRAM, "--filter", ".svn", Temp.Path()}},
    };
    TimeAll(Contenders, Runs);
    PrintTable(Contenders, Plan.Folders.size());
    PrintRatios(Contenders[0], Contenders[1]);
    std::printf("removing the tree...\n");
    std::fflush(stdout);
}

// ---- 3. a link fan-out below an excluded folder ----------------------------------------

[[noreturn]] void ThrowErrno(const std::string& What) {
    throw std::system_error(errno, std::generic_category(), What);
}

// node_modules/.pnpm/l0 ... l<Levels>, each level holding two links to the next: a walk
// that follows links meets 2^Levels paths through it.
void MakeFanOut(const std::string& Root, int Levels) {
    const std::string Store = Root + "/node_modules/.pnpm";
    for (const std::string& Folder : {Root + "/src", Root + "/node_modules", Store})
        if (::mkdir(Folder.c_str(), 0755) != 0) ThrowErrno("mkdir " + Folder);
    for (int Level = 0; Level <= Levels; ++Level) {
        const std::string Here = Store + "/l" + std::to_string(Level);
        if (::mkdir(Here.c_str(), 0755) != 0) ThrowErrno("mkdir " + Here);
        if (Level == Levels) break;
        const std::string Next = "../l" + std::to_string(Level + 1);
        for (const char* Link : {"/one", "/two"})
            if (::symlink(Next.c_str(), (Here + Link).c_str()) != 0) ThrowErrno("symlink");
    }
}

void BenchFanOut(int Levels, int Runs) {
    std::printf("\n== --filter node_modules over a link fan-out of %d levels, 2 links each ==\n",
                Levels);
    const TTempFolder Temp("varnel-bench-fanout-");
    MakeFanOut(Temp.Path(), Levels);
    std::vector<TContender> Contenders = {
        {"varnel-line --filter node_modules ROOT",
         {VARNEL_LINE_PROGRAM, "--filter", "node_modules", Temp.Path()}},
    };
    TimeAll(Contenders, Runs);
    PrintTable(Contenders, 1);
    std::printf("(without the filter the walk would meet 2^%d paths)\n", Levels);
    std::fflush(stdout);
}

// ---- command line ----------------------------------------------------------------------

const char* const KUsage =
    "usage: bench_line [--runs K] [--folders N] [--projects P] [--svn S]\n"
    "  N folders for varnel-line against the minimal walker (default 100000); a working\n"
    "  copy of P project folders (default 5050) and S folders in .svn (default 100000)\n"
    "  for the pruning filter.\n";

int Run(const std::vector<std::string>& Args) {
    int Runs = 5;
    std::size_t Folders = 100000;
    std::size_t Projects = 5050;
    std::size_t Svn = 100000;
    for (std::size_t I = 0; I < Args.size(); ++I) {
        if (I + 1 == Args.size()) throw TUsageError("missing value after " + Args[I]);
        const std::size_t Value = ParseCount(Args[I + 1]);
        if (Args[I] == "--runs")
            Runs = static_cast<int>(Value);
        else if (Args[I] == "--folders")
            Folders = Value;
        else if (Args[I] == "--projects")
            Projects = Value;
        else if (Args[I] == "--svn")
            Svn = Value;
        else
            throw TUsageError("unknown argument: " + Args[I]);
        ++I;
    }
    std::printf("varnel-line as a process: medians of %d interleaved runs; cpu = user + system\n",
                Runs);
    BenchLineAgainstWalker(Folders, Runs);
    BenchPruning(Projects, Svn, Runs);
    BenchFanOut(22, Runs);
    return 0;
}

}  // namespace

int main(int Argc, char** Argv) {
    InstallInterruptHandler();
    return RunWithArguments("bench_line", KUsage, Argc, Argv, Run);
}
