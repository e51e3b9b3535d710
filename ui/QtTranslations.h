#pragma once

class QLocale;

// Installs Qt's own texts (the edits' context menus, the message box buttons) in the
// given language, from the copy the program carries as a resource; does nothing for a
// language the program carries none for.
void InstallQtTranslations(const QLocale& Language);
