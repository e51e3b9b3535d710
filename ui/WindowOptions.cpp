/*
 * Turns the option values into a one-line note and into the path object a scan takes.
 */
#include "WindowOptions.h"

#include <QStringList>

#include "TextBoundary.h"

QString OptionsSummary(const TWindowOptions& Options) {
    QStringList Parts;
    // Masks holds default text even while the option is off, so the flag decides here.
    if (Options.OnlyWithFiles) Parts << QString::fromUtf8("Маски: ") + FromText(Options.Masks);
    if (!Options.Prefix.empty()) Parts << QString::fromUtf8("Префикс: ") + FromText(Options.Prefix);
    if (!Options.PathInUse.empty())
        Parts << QString::fromUtf8("Путь среды: папок %1")
                     .arg(LibraryPathEntries(Options.PathInUse).size());
    if (Options.FoldPlatforms) Parts << QString::fromUtf8("Платформы: $(Platform), $(Config)");
    return Parts.join(KOptionsApart);
}

TPathInUse TWindowOptions::PathInUseForScan() const {
    // Ide may be unset; dereferencing it then is undefined, so a null pointer is passed.
    return TPathInUse(PathInUse, LibraryMacroValues(Ide ? &*Ide : nullptr), NativePathRules());
}
