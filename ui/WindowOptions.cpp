#include "WindowOptions.h"

#include <QStringList>

#include "TextBoundary.h"

QString OptionsSummary(const TWindowOptions& Options) {
    QStringList Parts;
    if (Options.OnlyWithFiles) Parts << QString::fromUtf8("Маски: ") + FromText(Options.Masks);
    if (!Options.Prefix.empty()) Parts << QString::fromUtf8("Префикс: ") + FromText(Options.Prefix);
    if (Options.FoldPlatforms) Parts << QString::fromUtf8("Платформы: $(Platform), $(Config)");
    return Parts.join(KOptionsApart);
}
