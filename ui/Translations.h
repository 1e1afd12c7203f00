#pragma once

class QCoreApplication;

// Puts the window into the user's language (QLocale(), which follows LANG,
// LANGUAGE and LC_ALL): Qt's own texts (the standard buttons, the file
// dialogs) where Qt's translations are installed, and the program's, built
// into it. A language with neither stays English.
void InstallTranslations(QCoreApplication& application);
