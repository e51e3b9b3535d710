#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

void ProvideTahoma() {
    if (QFontDatabase::families().contains("Tahoma")) return;
    for (const char* File :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(File));
}
