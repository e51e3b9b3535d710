// What the line's forms do to its length on a shelf of components that ship compiled
// units per platform and configuration (lib/<platform>/<config> per library): the line
// plain and with platform folders folded, each for all folders and with the file masks,
// and the response file that takes the folders off the command line instead. Also the
// time each form takes to write from the scan's folders.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ComponentShelf.h"
#include "CountArgument.h"
#include "FormFolders.h"
#include "Interrupt.h"
#include "LineFormOutput.h"
#include "LineLength.h"
#include "ScanCommand.h"
#include "TempFolder.h"

namespace {

using TClock = std::chrono::steady_clock;

constexpr const char* KMasks = "*.pas,*.inc,*.dfm,*.fmx,*.res,*.dcu";
// The response file as a build names it on the compiler's command line.
constexpr const char* KResponseFile = "@\"C:\\Projects\\Acme\\units.rsp\"";

const char* Limit(std::size_t Length) {
    return Length > KBuildCommandLimit   ? "  (past 32,000: MSBuild fails)"
           : Length > KBatchCommandLimit ? "  (past 8,191: a batch command fails)"
                                         : "";
}

void ReportShelf(const std::string& Root, const char* Masks, const char* Title) {
    TScanOptions Scan;
    Scan.Masks = Masks;
    Scan.Wanted = TResultsWanted::List;
    TScanResults Results = RunScanCommand(Root, Scan);
    const std::vector<TFormFolder> Folders = FormFoldersOf(Results.Folders, Root);
    std::printf("  %s: %zu folders listed\n", Title, Folders.size());
    for (const bool Fold : {false, true}) {
        TEntryOptions Options;
        Options.FoldPlatforms = Fold;
        const TFormEntries Entries = MakeFormEntries(Folders, Options);
        std::printf("    %-8s %6zu entries, line %8zu UTF-16 units, as the build sees it %8zu%s\n",
                    Fold ? "folded" : "plain", Entries.Entries.size(), Entries.LineLength,
                    Entries.BuildLineLength, Limit(Entries.BuildLineLength));
        const TFormText Dcc = WriteLineForm(TLineForm::Dcc, Folders, Entries);
        // MSBuild hands the compiler the path four times, after -U"...", -I"...", -O"..."
        // and -R"..."; from a response file the command names only the file.
        const std::size_t FromLine = 4 * (Entries.BuildLineLength + 4);
        const std::size_t FromFile = std::string_view(KResponseFile).size() + 1;
        std::printf(
            "             dcc response file %zu bytes, %zu kept out; the compiler "
            "command's part for the folders: %zu from the line, %zu from the file%s\n",
            Dcc.Text.size(), Dcc.KeptOut.size(), FromLine, FromFile, Limit(FromLine));
    }
}

void ReportTimes(const std::string& Root, std::size_t Runs) {
    TScanOptions Scan;
    Scan.Wanted = TResultsWanted::List;
    TScanResults Results = RunScanCommand(Root, Scan);
    const std::vector<TFormFolder> Folders = FormFoldersOf(Results.Folders, Root);
    TEntryOptions Options;
    Options.FoldPlatforms = true;
    std::printf("  writing each form of %zu folders, folded (best of %zu):\n", Folders.size(),
                Runs);
    for (const TLineForm Form : LineForms()) {
        double Best = 1e300;
        std::size_t Bytes = 0;
        for (std::size_t Run = 0; Run < Runs; ++Run) {
            ThrowIfInterrupted();
            const auto Start = TClock::now();
            const TFormText Text = FormOfFolders(Form, Folders, Options);
            const double Ms =
                std::chrono::duration<double, std::milli>(TClock::now() - Start).count();
            Bytes = Text.Text.size();
            if (Ms < Best) Best = Ms;
        }
        std::printf("    %-8s %8.2f ms  %9zu bytes\n", std::string(LineFormName(Form)).c_str(),
                    Best, Bytes);
    }
}

const char* const KUsage =
    "usage: bench_forms [RUNS]\n"
    "  RUNS  timed writes of each form (default 5)\n";

int Run(const std::vector<std::string>& Args) {
    if (Args.size() > 1) throw TUsageError("too many arguments");
    const std::size_t Runs = Args.empty() ? 5 : ParseCount(Args[0]);
    InstallInterruptHandler();
    TTempFolder Temp("varnel-bench-forms-");
    const std::string Root = Temp.Path() + "/Acme Components";
    MakeFolder(Root);
    TComponentShelf Shelf(Root, true);
    Shelf.Make();
    std::printf(
        "The line's forms on a shelf of %zu component libraries with lib/<platform>/"
        "<config>: %zu folders\n",
        Shelf.Products(), Shelf.Folders());
    std::printf("  typed folder: %s (%zu characters)\n", Root.c_str(), Utf16Length(Root));
    ReportShelf(Root, "", "all folders");
    ReportShelf(Root, KMasks, "with masks");
    ReportTimes(Root, Runs);
    return 0;
}

}  // namespace

int main(int Argc, char** Argv) {
    return RunWithArguments("bench_forms", KUsage, Argc, Argv, Run);
}
