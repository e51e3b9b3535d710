#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

#ifdef _WIN32

// Windows ships Tahoma. The Linux paths below would be read against the program's current
// drive there, so the Windows program never looks for them: it has the fonts an installed
// copy has, wherever it is started from.
void ProvideTahoma() {}

#else

void ProvideTahoma() {
    if (QFontDatabase::families().contains("Tahoma")) return;
    for (const char* File :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(File));
}

#endif
