#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

void InstallQtTranslations(const QLocale& Language) {
    auto* Translator = new QTranslator(QCoreApplication::instance());
    if (Translator->load(Language, "qtbase", "_", ":/translations"))
        QCoreApplication::installTranslator(Translator);
    else
        delete Translator;
}
