// Times varnel-line as a whole process with one, two and every core's thread reading
// folders, against the minimal walker of one thread and fd with the same thread counts:
// 1. on a source-like tree, warm in the caches;
// 2. on a small tree seen through a file system whose every call waits a millisecond
//    (FUSE, made here; skipped, saying why, where FUSE is not to be had).
// Prints the figures and whether the goals are met: with every thread at or below fd
// with every thread (warm), at least 4x faster than one thread on the waiting file
// system, and one thread no slower than today (varnel-line from before the pool, given
// with --today, or else the ratio to the walker that one thread had then).
// Runs are interleaved, so a slow spell of the busy machine hits every contender alike.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CountArgument.h"
#include "ExternalCommand.h"
#include "Interrupt.h"
#include "PeakMemory.h"
#include "ProcessMedians.h"
#include "ScanThreads.h"
#include "SlowMount.h"
#include "TamoScanDirectory.h"
#include "TempFolder.h"
#include "TreeMaker.h"

namespace {

using TClock = std::chrono::steady_clock;

// varnel-line --threads 1 against the minimal walker before the pool (bench_line, 100,000
// folders, warm): 0.73 s against 0.68 s.
constexpr double KOneThreadToWalkerBefore = 0.73 / 0.68;

struct TContender {
    std::string Label;
    std::vector<std::string> Argv;
    std::vector<TProcessTimes> Samples{};
    bool Installed = true;
    double PeakMiB = 0;  // of a run of its own, after the timed ones
};

template <class TField>
double MedianOf(const TContender& Contender, TField Field) {
    return MedianOf(Contender.Samples, Field);
}

double Wall(const TContender& Contender) {
    return MedianOf(Contender, &TProcessTimes::WallMs);
}

struct TField {
    std::vector<TContender> Contenders;
    std::size_t Walker = 0, One = 0, Two = 0, All = 0, FdOne = 0, FdAll = 0;
    std::size_t Today = 0;  // 0 when not given
};

// The contenders over Root: the walker, varnel-line and fd at 1, 2 and Cores threads,
// and today's varnel-line when given.
TField MakeField(const std::string& Root, unsigned Cores, const std::string& TodayProgram) {
    TField Field;
    auto& C = Field.Contenders;
    const std::string N = std::to_string(Cores);
    C.push_back({"minimal walker program, 1 thread", {MINIMAL_LINE_PROGRAM, Root}});
    C.push_back({"varnel-line --threads 1", {VARNEL_LINE_PROGRAM, "--threads", "1", Root}});
    C.push_back({"varnel-line --threads 2", {VARNEL_LINE_PROGRAM, "--threads", "2", Root}});
    C.push_back({"varnel-line --threads " + N, {VARNEL_LINE_PROGRAM, "--threads", N, Root}});
    const std::vector<std::string> Fd = {"fdfind", "-t", "d", "-H", "-I", "-u"};
    for (const std::string& Jobs : {std::string("1"), std::string("2"), N}) {
        std::vector<std::string> Argv = Fd;
        Argv.insert(Argv.begin() + 1, {"-j", Jobs});
        Argv.insert(Argv.end(), {".", Root});
        C.push_back({"fdfind -j " + Jobs, Argv});
    }
    Field.Walker = 0;
    Field.One = 1;
    Field.Two = 2;
    Field.All = 3;
    Field.FdOne = 4;
    Field.FdAll = 6;
    if (!TodayProgram.empty()) {
        C.push_back({"today's varnel-line (before the pool)", {TodayProgram, Root}});
        Field.Today = C.size() - 1;
    }
    return Field;
}

// The peak resident set of one run of Argv, from GNU time (its own process is small and
// forks the program: the figure is the program's alone, unlike the maximum the kernel
// reports for a child started from this large process); nullopt without GNU time.
std::optional<double> MeasurePeakMiB(const std::vector<std::string>& Argv) {
    const TTempFolder Temp("varnel-bench-rss-");
    const std::string Report = Temp.Path() + "/rss";
    std::vector<std::string> Timed = {"/usr/bin/time", "-f", "%M", "-o", Report};
    Timed.insert(Timed.end(), Argv.begin(), Argv.end());
    if (::access(Timed[0].c_str(), X_OK) != 0 || RunDiscardingOutput(Timed) != 0)
        return std::nullopt;
    std::ifstream In(Report);
    double KiB = 0;
    if (!(In >> KiB)) return std::nullopt;
    return KiB / 1024.0;
}

// With Peak, one more run of each measures its peak memory.
void TimeAll(std::vector<TContender>& Contenders, int Runs, bool Peak) {
    for (TContender& Contender : Contenders)
        Contender.Installed = RunDiscardingOutput({Contender.Argv[0], "--version"}).has_value();
    for (int Run = 0; Run < Runs; ++Run) {
        for (TContender& Contender : Contenders) {
            ThrowIfInterrupted();
            if (!Contender.Installed) continue;
            // varnel-line warns of the line's length every time.
            const TProcessTimes Times = RunTimed(Contender.Argv, true);
            if (Times.Status != 0)
                std::fprintf(stderr, "warning: %s exited with %d\n", Contender.Label.c_str(),
                             Times.Status);
            Contender.Samples.push_back(Times);
        }
        std::fflush(stdout);
    }
    for (TContender& Contender : Contenders)
        if (Peak && Contender.Installed)
            Contender.PeakMiB = MeasurePeakMiB(Contender.Argv).value_or(0);
}

void PrintTable(const TField& Field, std::size_t Folders) {
    std::printf("%-40s %9s %9s %9s %11s %9s %11s\n", "", "wall ms", "user ms", "sys ms",
                "vs walker", "peak MiB", "wall us/f");
    // (peak MiB: of the whole process, by GNU time; 0 where not measured)
    const double Walker = Wall(Field.Contenders[Field.Walker]);
    for (const TContender& Contender : Field.Contenders) {
        if (!Contender.Installed) {
            std::printf("%-40s not installed\n", Contender.Label.c_str());
            continue;
        }
        const double W = Wall(Contender);
        std::printf("%-40s %9.1f %9.1f %9.1f %10.2fx %9.1f %11.1f\n", Contender.Label.c_str(), W,
                    MedianOf(Contender, &TProcessTimes::UserMs),
                    MedianOf(Contender, &TProcessTimes::SystemMs), W / Walker, Contender.PeakMiB,
                    W * 1e3 / static_cast<double>(Folders));
    }
}

void Goal(const char* What, bool Met, const std::string& Figures) {
    std::printf("goal: %-62s %s (%s)\n", What, Met ? "met" : "NOT MET", Figures.c_str());
}

std::string Ratio(const char* Format, double A, double B) {
    char Text[128];
    std::snprintf(Text, sizeof Text, Format, A, B, A / B);
    return Text;
}

// The outputs of varnel-line with every thread count and of the walker, compared.
void CompareOutputs(const TField& Field) {
    const auto Output = [&Field](std::size_t I) {
        return CaptureOutput(Field.Contenders[I].Argv, true);
    };
    const std::string One = Output(Field.One);
    bool Same = Output(Field.Walker) == One;
    for (const std::size_t I : {Field.Two, Field.All}) Same = Same && Output(I) == One;
    std::printf("varnel-line at 1, 2 and all threads and the walker: %s (%zu bytes)\n",
                Same ? "the same bytes" : "OUTPUTS DIFFER", One.size());
}

std::size_t MakeSourceTree(const std::string& Root, std::size_t Folders) {
    const auto Start = TClock::now();
    const TTreePlan Plan = PlanSourceTree(Folders);
    CreateTree(Root, Plan);
    std::printf("tree: %zu folders, %zu files, made in %.0f ms\n", Plan.Folders.size(),
                (Plan.Folders.size() + 1) * kFilesPerFolder,
                std::chrono::duration<double, std::milli>(TClock::now() - Start).count());
    return Plan.Folders.size();
}

std::string Mebibytes(std::optional<std::int64_t> Bytes) {
    if (!Bytes) return "n/a";
    char Text[32];
    std::snprintf(Text, sizeof Text, "%.1f MiB", static_cast<double>(*Bytes) / (1024.0 * 1024.0));
    return Text;
}

// ScanDirectory's own peak memory, the list it fills included, with 1 and Cores threads.
void ReportScanMemory(const std::string& Root, unsigned Cores) {
    const auto Measure = [&Root](unsigned Threads) {
        return MeasurePeakGrowth([&Root, Threads] {
            const TScanThreadsOverride Use(Threads);
            TStringList List;
            ScanDirectory(Root, KRecursive, &List, KAnyExtension, KAnyName, KDirectoriesOnly);
        });
    };
    const std::string One = Mebibytes(Measure(1));
    const std::string All = Mebibytes(Measure(Cores));
    std::printf(
        "ScanDirectory's peak memory, its list included (growth of peak RSS in a forked "
        "child): 1 thread %s, %u threads %s\n",
        One.c_str(), Cores, All.c_str());
}

// ---- 1. warm -----------------------------------------------------------------------

void BenchWarm(std::size_t Folders, int Runs, unsigned Cores, const std::string& Today) {
    std::printf("\n== warm: %zu folders ==\n", Folders);
    const TTempFolder Temp("varnel-bench-threads-");
    const std::size_t Made = MakeSourceTree(Temp.Path(), Folders);
    TField Field = MakeField(Temp.Path(), Cores, Today);
    CompareOutputs(Field);  // also the warm-up
    TimeAll(Field.Contenders, Runs, true);
    PrintTable(Field, Made);
    ReportScanMemory(Temp.Path(), Cores);
    const auto& C = Field.Contenders;
    if (C[Field.FdAll].Installed)
        Goal("every thread at or below fd with every thread",
             Wall(C[Field.All]) <= Wall(C[Field.FdAll]),
             Ratio("%.1f ms against %.1f ms: %.2fx", Wall(C[Field.All]), Wall(C[Field.FdAll])));
    if (Field.Today) {
        Goal("one thread no slower than today", Wall(C[Field.One]) <= Wall(C[Field.Today]) * 1.02,
             Ratio("%.1f ms against %.1f ms: %.2fx, 2%% allowed for noise", Wall(C[Field.One]),
                   Wall(C[Field.Today])));
    } else {
        const double ToWalker = Wall(C[Field.One]) / Wall(C[Field.Walker]);
        char Figures[160];
        std::snprintf(Figures, sizeof Figures,
                      "%.2fx the walker, against %.2fx before the pool; --today PROGRAM times "
                      "both",
                      ToWalker, KOneThreadToWalkerBefore);
        Goal("one thread no slower than today", ToWalker <= KOneThreadToWalkerBefore * 1.02,
             Figures);
    }
    std::printf("removing the tree...\n");
    std::fflush(stdout);
}

// ---- 2. a file system whose every call waits -----------------------------------------

void BenchWaiting(std::size_t Folders, int Runs, unsigned Cores, double DelayMs) {
    std::printf("\n== every call of the file system waits %.1f ms (FUSE): %zu folders ==\n",
                DelayMs, Folders);
    const TTempFolder Source("varnel-bench-slow-source-");
    const std::size_t Made = MakeSourceTree(Source.Path(), Folders);
    const TTempFolder Mount("varnel-bench-slow-mount-");
    const TSlowMount Slow(Source.Path(), Mount.Path(), DelayMs);  // unmounted before Mount goes
    if (!Slow.Mounted()) {
        std::printf("skipped: %s\n", Slow.Why().c_str());
        return;
    }
    TField Field = MakeField(Mount.Path(), Cores, "");
    CompareOutputs(Field);
    TimeAll(Field.Contenders, Runs, false);
    PrintTable(Field, Made);
    const auto& C = Field.Contenders;
    Goal("every thread at least 4x faster than one thread",
         Wall(C[Field.One]) >= 4 * Wall(C[Field.All]),
         Ratio("%.1f ms against %.1f ms: %.2fx", Wall(C[Field.One]), Wall(C[Field.All])));
    std::printf("unmounting, removing the tree...\n");
    std::fflush(stdout);
}

const char* const KUsage =
    "usage: bench_threads [--runs K] [--folders N] [--slow-folders M] [--delay-ms D]\n"
    "                     [--today PROGRAM]\n"
    "  N folders warm (default 100000); M folders (default 5000) through a file system\n"
    "  whose every call waits D ms (default 1); PROGRAM: varnel-line from before the\n"
    "  pool, to time one thread against.\n";

int Run(const std::vector<std::string>& Args) {
    int Runs = 5;
    std::size_t Folders = 100000;
    std::size_t SlowFolders = 5000;
    double DelayMs = 1;
    std::string Today;
    for (std::size_t I = 0; I < Args.size(); I += 2) {
        if (I + 1 == Args.size()) throw TUsageError("missing value after " + Args[I]);
        const std::string& Value = Args[I + 1];
        if (Args[I] == "--runs")
            Runs = static_cast<int>(ParseCount(Value));
        else if (Args[I] == "--folders")
            Folders = ParseCount(Value);
        else if (Args[I] == "--slow-folders")
            SlowFolders = ParseCount(Value);
        else if (Args[I] == "--delay-ms")
            DelayMs = static_cast<double>(ParseCount(Value));
        else if (Args[I] == "--today")
            Today = Value;
        else
            throw TUsageError("unknown argument: " + Args[I]);
    }
    const unsigned Cores = MachineThreads();
    std::printf(
        "varnel-line's reading threads as whole processes: medians of %d interleaved runs "
        "(%d on the waiting file system); %u cores\n",
        Runs, std::max(1, Runs / 2), Cores);
    BenchWarm(Folders, Runs, Cores, Today);
    BenchWaiting(SlowFolders, std::max(1, Runs / 2), Cores, DelayMs);
    return 0;
}

}  // namespace

int main(int Argc, char** Argv) {
    InstallInterruptHandler();
    return RunWithArguments("bench_threads", KUsage, Argc, Argv, Run);
}
