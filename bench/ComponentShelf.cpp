/*
 * Builds on disk a made-up shelf of component libraries: a folder tree per product with sources,
 * packages, optional compiled units, documentation, pictures and samples. Make walks fixed name
 * tables and goes from parent to child, since each folder must exist before anything is put in it.
 * Folder creates and counts directories in FFolders, while FWithUnits grows with each folder given
 * source or compiled units. Failures of mkdir or open surface as std::system_error and leave what
 * was already made in place.
 */
#include "ComponentShelf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <system_error>

namespace {

// Each name here adds a whole product tree, and Products() follows the table's length.
const char* const KProducts[] = {"AcmeGrid", "AcmeCharts",  "AcmeReports", "AcmeNet",
                                 "AcmeDB",   "AcmeEditors", "AcmeCrypto",  "AcmePDF",
                                 "AcmeMaps", "AcmeSync"};
// The IDE's platforms and configurations, as compiled units are shipped for them.
const char* const KPlatforms[] = {"Win32",    "Win64",   "Win64x",    "Linux64",     "OSX64",
                                  "OSXARM64", "Android", "Android64", "iOSDevice64", "iOSSimARM64"};
const char* const KConfigs[] = {"Release", "Debug"};

}  // namespace

// True only when this call made the folder; EEXIST gives false, which lets Folder count without
// keeping a list of paths. One level is made at a time, so a missing parent throws.
bool MakeFolder(const std::string& Path) {
    if (::mkdir(Path.c_str(), 0755) == 0) return true;
    if (errno != EEXIST) throw std::system_error(errno, std::generic_category(), "mkdir " + Path);
    return false;
}

// Without O_TRUNC, a file that already exists keeps its content; a new one is empty.
void MakeFile(const std::string& Path) {
    const int Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (Fd < 0) throw std::system_error(errno, std::generic_category(), "create " + Path);
    ::close(Fd);
}

std::size_t TComponentShelf::Products() const {
    return std::size(KProducts);
}

// Returns the path whether or not the folder is new, so calls nest: the inner call makes the
// parent before the outer one needs it.
std::string TComponentShelf::Folder(const std::string& Parent, const std::string& Name) {
    const std::string Path = Parent + "/" + Name;
    // A folder named again (a platform's with its second configuration) counts once.
    if (MakeFolder(Path)) ++FFolders;
    return Path;
}

// Count 6 with stem Core gives Core0.pas to Core5.pas and Core.inc, seven files. FWithUnits rises
// per call, not per distinct folder, so a folder should be passed here once.
void TComponentShelf::Units(const std::string& Folder, const std::string& Stem, int Count) {
    for (int N = 0; N < Count; ++N) File(Folder, Stem + std::to_string(N) + ".pas");
    File(Folder, Stem + ".inc");
    ++FWithUnits;
}

void TComponentShelf::Make() {
    const char* const Modules[] = {"Core",   "Data",    "Design",  "Export", "Import",
                                   "Print",  "Styles",  "Skins",   "Server", "Client",
                                   "Common", "Effects", "Filters", "Themes"};
    const char* const Versions[] = {"D10.1", "D10.2", "D10.3", "D10.4", "D11", "D12", "XE7", "XE8"};
    const char* const Topics[] = {"Overview", "Classes", "Methods",  "Properties",
                                  "Events",   "Howto",   "Examples", "Types"};
    for (const char* Product : KProducts) {
        const std::string Base = Folder(FRoot, Product);
        // Sources: a folder per module, with folders per platform and the IDE's backups.
        const std::string Source = Folder(Base, "Source");
        for (const char* Module : Modules) {
            const std::string M = Folder(Source, Module);
            Units(M, Module, 6);
            Backups(M);
            for (const char* Platform : {"Win", "Posix", "FMX"}) {
                const std::string P = Folder(M, Platform);
                Units(P, std::string(Module) + Platform, 3);
                Backups(P);
            }
        }
        // Packages: a folder per IDE version with its project files and build output.
        const std::string Packages = Folder(Base, "Packages");
        for (const char* Version : Versions) {
            const std::string V = Folder(Packages, Version);
            File(V, std::string(Product) + ".dpk");
            File(V, std::string(Product) + ".dproj");
            // Win32 and Win64 are each requested twice, so four logs add six folders to the count,
            // not eight.
            for (const char* Platform : {"Win32", "Win64"})
                for (const char* Config : {"Release", "Debug"})
                    File(Folder(Folder(V, Platform), Config), "build.log");
            Backups(V);
        }
        // Compiled units per platform and configuration, as libraries ship them.
        if (FCompiledUnits) {
            // Adds 31 folders per product: lib, 10 platforms and 20 configurations, with four .dcu
            // files in each configuration.
            const std::string Lib = Folder(Base, "lib");
            for (const char* Platform : KPlatforms) {
                const std::string P = Folder(Lib, Platform);
                for (const char* Config : KConfigs) {
                    const std::string C = Folder(P, Config);
                    for (int N = 0; N < 4; ++N)
                        File(C, std::string(Product) + std::to_string(N) + ".dcu");
                    // These folders bypass Units, so they are counted here.
                    ++FWithUnits;
                }
            }
        }
        // Documentation, pictures and samples.
        const std::string Doc = Folder(Folder(Base, "Doc"), "html");
        for (const char* Topic : Topics) {
            const std::string T = Folder(Doc, Topic);
            for (int Page = 0; Page < 6; ++Page)
                File(Folder(T, "page" + std::to_string(Page)), "index.html");
            File(Folder(T, "images"), "figure.png");
        }
        for (const char* Size : {"16", "24", "32", "48", "64"})
            File(Folder(Folder(Base, "Images"), Size), "icon.png");
        const std::string Samples = Folder(Base, "Samples");
        for (int Sample = 0; Sample < 14; ++Sample) {
            const std::string S = Folder(Samples, "Demo" + std::to_string(Sample));
            File(S, "Demo.dpr");
            File(S, "Demo.dproj");
            // Called only to create the chain; __recovery itself gets no file.
            Folder(Folder(Folder(S, "Win32"), "Debug"), "__recovery");
            File(Folder(S, "Screenshots"), "shot.png");
        }
    }
}
