#pragma once

#include <QString>
#include <optional>
#include <string>

#include "IdeSettings.h"
#include "PathInUse.h"

// The choices the window offers beside the folder and the filter. They live as long
// as the window: nothing is stored between runs.
struct TWindowOptions {
    // The list of file masks a user of this IDE wants most: the files its compiler reads.
    static constexpr const char* KDefaultMasks = "*.pas;*.inc;*.dfm;*.fmx;*.res;*.dcu";

    bool OnlyWithFiles = false;         // keep only folders holding files that match Masks
    std::string Masks = KDefaultMasks;  // typed in already, used only when OnlyWithFiles
    std::string Prefix;                 // replaces the typed folder in the line; empty: none
    // The library path in use, pasted or read from an IDE's settings, which the line
    // follows; empty: none. Ide is the installation it was read from, for its macros.
    std::string PathInUse;
    std::optional<TIdeLibrary> Ide;
    bool FoldPlatforms = false;  // platform and configuration folders as variables

    // The masks the scan applies: none while the option is off.
    std::string MasksInUse() const { return OnlyWithFiles ? Masks : std::string(); }
    // The path in use as the scan and the count take it, with the macros of its IDE and
    // of the process environment.
    TPathInUse PathInUseForScan() const;
};

// What parts one option's note from the next in OptionsSummary.
inline const QString KOptionsApart = QString::fromUtf8(" · ");

// At a glance, which options are on ("Маски: ... · Префикс: ... · $(Platform), $(Config)");
// empty when none is.
QString OptionsSummary(const TWindowOptions& Options);
