#pragma once

class Language;

// Makes the whole process speak the language of a language file: numbers
// and dates in the file's locale ("standards"/"locale"), and Qt's own texts
// (the standard file, folder, colour and message dialogs) from Qt's
// translations for that locale (Debian's qt6-translations-l10n). A file
// that names no locale means the built-in English texts: Qt's texts stay
// English and numbers follow the system. Follows the program's chosen
// language, never the system's; calling it again switches. GUI thread only.
class ScreenLanguage {
public:
    static void apply(const Language& language);
};
