// What the file masks cost and what they save. First the cost: the Scan command with
// masks against the plain command on a tree with 40 files in every folder, half the
// folders holding one unit made last (so that, where the file system lists in the order
// of making, it comes last) and half holding none (every name is matched). Then what
// they save: the build command the line makes on a tree shaped like a shelf of installed
// components (sources, packages per IDE version, documentation, samples, the IDE's
// backup folders), plain, with masks, with masks and the prefix $(ACME), and merged after
// a realistic library path in use.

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

#include "BuildCommand.h"
#include "ComponentShelf.h"
#include "CountArgument.h"
#include "Interrupt.h"
#include "LibraryMacros.h"
#include "LineLength.h"
#include "PathInUse.h"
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

// The library path an IDE that has been in use for a while holds: its own entries, then
// 30 libraries installed over the years, at the lengths their installers write them.
std::string RealisticPathInUse() {
    std::string Path =
        "$(BDSLIB)\\$(Platform)\\release;$(BDSUSERDIR)\\Imports;$(BDS)\\Imports;"
        "$(BDSCOMMONDIR)\\Dcp\\$(Platform);$(BDS)\\include";
    const char* const Libraries[] = {
        "C:\\Program Files (x86)\\DevExpress VCL\\Library\\RAD Studio 12\\Win32",
        "C:\\Program Files (x86)\\FastReports\\LibD29",
        "C:\\Program Files (x86)\\FastReports\\LibD29\\Win32\\Release",
        "C:\\Program Files (x86)\\TMS Software\\TMS VCL UI Pack\\Delphi12\\Win32\\Release",
        "C:\\Program Files (x86)\\TMS Software\\TMS FNC Core\\Delphi12\\Win32\\Release",
        "C:\\Program Files (x86)\\Steema Software\\TeeChart Pro VCL FMX\\Delphi29\\Win32\\Lib",
        "C:\\Components\\JVCL\\jvcl\\lib\\D29\\win32",
        "C:\\Components\\JVCL\\jvcl\\common",
        "C:\\Components\\JVCL\\jvcl\\Resources",
        "C:\\Components\\JCL\\jcl\\lib\\d29\\win32",
        "C:\\Components\\JCL\\jcl\\source\\include",
        "C:\\Components\\Indy10\\Lib\\Core",
        "C:\\Components\\Indy10\\Lib\\Protocols",
        "C:\\Components\\Indy10\\Lib\\System",
        "C:\\Components\\VirtualTreeView\\Source",
        "C:\\Components\\SynEdit\\Source",
        "C:\\Components\\madCollection\\madExcept\\BDS12\\win32",
        "C:\\Components\\madCollection\\madBasic\\BDS12\\win32",
        "C:\\Components\\madCollection\\madDisAsm\\BDS12\\win32",
        "C:\\Program Files (x86)\\Devart\\UniDAC for RAD Studio 12\\Lib\\Win32",
        "C:\\Program Files (x86)\\Devart\\SecureBridge for RAD Studio 12\\Lib\\Win32",
        "C:\\Program Files (x86)\\EurekaLab\\EurekaLog 7\\Lib\\Win32\\Release\\Studio29",
        "C:\\Program Files (x86)\\Raize\\CS6\\Lib\\RX12\\Win32",
        "C:\\Users\\developer\\Documents\\Embarcadero\\Studio\\23.0\\CatalogRepository\\"
        "Skia4Delphi-6.1\\Library\\RAD Studio 12\\Win32\\Release",
        "C:\\Users\\developer\\Documents\\Embarcadero\\Studio\\23.0\\CatalogRepository\\"
        "Spring4D-2.0\\Library\\Delphi12\\Win32\\Release",
        "C:\\Projects\\Shared\\Common\\Source",
        "C:\\Projects\\Shared\\Common\\Source\\Database",
        "C:\\Projects\\Shared\\Common\\Source\\Reports",
        "C:\\Projects\\Shared\\ThirdParty\\DelphiZXingQRCode\\Source",
        "C:\\Projects\\Shared\\ThirdParty\\OmniThreadLibrary\\src",
    };
    for (const char* Library : Libraries) Path.append(";").append(Library);
    return Path;
}

// The macros of a Delphi 12 (BDS 23.0) installation for Win32, where it installs them.
TMacroValues Delphi12Macros() {
    TMacroValues Values;
    AddIdeMacros(Values, {"C:\\Program Files (x86)\\Embarcadero\\Studio\\23.0", "Win32",
                          "C:\\Users\\developer\\Documents\\Embarcadero\\Studio\\23.0",
                          "C:\\Users\\Public\\Documents\\Embarcadero\\Studio\\23.0"});
    return Values;
}

void ReportLength() {
    TTempFolder Temp("varnel-bench-shelf-");
    const std::string Root = Temp.Path() + "/Acme Components";
    MakeFolder(Root);
    TComponentShelf Shelf(Root);
    Shelf.Make();
    std::printf(
        "The line's build command on a shelf of components: %zu folders, %zu of them with units\n",
        Shelf.Folders(), Shelf.FoldersWithUnits());
    std::printf("  typed folder: %s (%zu characters)\n", Root.c_str(), Utf16Length(Root));
    const TMacroValues Values = Delphi12Macros();
    const std::string PathInUse = RealisticPathInUse();
    const TPathInUse InUse(PathInUse, Values, TPathRules::Windows);
    std::printf("  path in use: the IDE's own 5 entries and 30 libraries, %zu characters\n",
                Utf16Length(PathInUse));
    std::printf("  %-30s %9s %9s %10s %10s\n", "", "written", "built", "MSBuild", "fpc -Fu");
    // The line's length, MSBuild's compiler command (Windows rules) and Free Pascal's one
    // argument (POSIX rules, bytes), each against the limit that holds it.
    const auto Show = [&](const char* Label, const std::string& Line, const std::string& Prefix) {
        const TBuildLine Build{{}, Line, Prefix, Root};
        const TCommandCount Windows = CountBuildCommand(Build, Values, TPathRules::Windows);
        const TCommandCount Posix = CountBuildCommand(Build, Values, TPathRules::Posix);
        const char* Verdict =
            PassedLimit(Windows) == TCommandLimit::MSBuild ? "  past 32,000: MSBuild fails"
            : PassedLimit(Windows) == TCommandLimit::Batch ? "  past 8,191: a batch command fails"
                                                           : "";
        std::printf(
            "  %-30s %9zu %9zu %10zu %10zu%s%s\n", Label, Utf16Length(Line), Windows.Line,
            Windows.Command, Posix.Command, Verdict,
            PassedLimit(Posix) == TCommandLimit::Argument ? "; past 131,072: fpc fails" : "");
    };
    TScanOptions Options;
    TScanResults Plain = RunScanCommand(Root, Options);
    Show("plain", Plain.Line.TakeWhole(), "");
    Options.Masks = KMasks;
    TScanResults Masked = RunScanCommand(Root, Options);
    Show("with masks", Masked.Line.TakeWhole(), "");
    Options.Prefix = "$(ACME)";
    TScanResults Prefixed = RunScanCommand(Root, Options);
    const std::string PrefixedLine = Prefixed.Line.TakeWhole();
    Show("with masks and $(ACME)", PrefixedLine, Options.Prefix);
    const TMergedLine Merged = MergedLine(InUse, PrefixedLine, Options.Prefix, Root);
    Show("merged after the path in use", Merged.Line, Options.Prefix);
    Show("the path in use alone", PathInUse, "");
    std::printf(
        "  (written: the line's UTF-16 units; built: the same as the build expands it;\n"
        "   MSBuild: 4 x the path + %zu;\n"
        "   fpc: bytes of -Fu, the path and its NUL; masks: %s)\n",
        KCompilerCommandRest, KMasks);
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
