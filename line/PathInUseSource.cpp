#include "PathInUseSource.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "LineEntry.h"
#ifdef _WIN32
#include "IdeRegistry.h"
#endif

namespace {

constexpr const char KNoRegistry[] =
    "--ide reads the IDE's settings from the Windows registry, which this system has not";

// The file's bytes; its text's own end (a line break, a UTF-8 byte order mark) is no part
// of the path.
bool ReadPathFile(const std::string& Name, std::string& Text, std::string& Error) {
    // As UTF-8 on every system: a narrow name on Windows would be read in the code page.
    std::ifstream In(std::filesystem::path(std::u8string(Name.begin(), Name.end())),
                     std::ios::binary);
    if (!In) {
        Error = "cannot read the path in use from " + ShownPath(Name);
        return false;
    }
    Text.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    if (In.bad()) {
        Error = "cannot read the path in use from " + ShownPath(Name);
        return false;
    }
    if (Text.starts_with("\xEF\xBB\xBF")) Text.erase(0, 3);
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r')) Text.pop_back();
    return true;
}

}  // namespace

TPathInUseSource LoadPathInUse(const TLineOptions& Options) {
    TPathInUseSource Source;
    if (Options.Existing) {
        const std::string& Given = *Options.Existing;
        if (!Given.starts_with('@')) {
            Source.Text = Given;
        } else if (!ReadPathFile(Given.substr(1), Source.Text, Source.Error)) {
            Source.Fault = TPathInUseFault::Unreadable;
        }
        return Source;
    }
    if (Options.Ide.empty()) return Source;
#ifdef _WIN32
    const std::size_t Slash = Options.Ide.find('/');
    if (Slash == std::string::npos || Slash == 0 || Slash + 1 == Options.Ide.size()) {
        Source.Fault = TPathInUseFault::Usage;
        Source.Error = "--ide takes a version and a platform, such as 23.0/Win64, or list; not '" +
                       Options.Ide + "'";
        return Source;
    }
    try {
        TIdeLibrary Library = ReadIdeLibrary(
            {Options.Ide.substr(0, Slash), Options.Ide.substr(Slash + 1)}, SystemRegistryRoots());
        Source.Text = Library.PathInUse;
        Source.Library = std::move(Library);
    } catch (const TRegistryError& Error) {
        Source.Fault = TPathInUseFault::Unreadable;
        Source.Error = Error.what();
    }
#else
    Source.Fault = TPathInUseFault::Usage;
    Source.Error = KNoRegistry;
#endif
    return Source;
}

bool IdeListText(std::string& Text, std::string& Error) {
#ifdef _WIN32
    (void)Error;  // the registry, found or not, always gives a list
    for (const TIdeInstallation& Installation : FindIdeInstallations(SystemRegistryRoots()))
        for (const std::string& Platform : Installation.Platforms)
            Text += Installation.Version + "/" + Platform + "\n";
    return true;
#else
    (void)Text;
    Error = KNoRegistry;
    return false;
#endif
}
