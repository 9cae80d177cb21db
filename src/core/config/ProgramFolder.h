#pragma once

#include <QString>

// The program folder of a start that names none: the executable's folder
// when it holds a price list (a copied or unpacked program), else the
// user's own program folder, "$XDG_DATA_HOME/Lumora 3/program", which the
// first start fills from the catalogue shipped with an installed program
// (<prefix>/share/lumora/demo beside <prefix>/bin). Updates then go into the
// user's folder, which the user may write. Main thread, at start-up.
class ProgramFolder {
public:
    // The folder to use for a program whose executable lies in
    // `executableFolder`, with a trailing slash; the executable's folder
    // when neither holds a price list and nothing was shipped.
    static QString choose(const QString& executableFolder);
    // Where an installed program keeps its shipped catalogue.
    static QString shippedCatalogue(const QString& executableFolder);
    static QString userFolder();

private:
    // Copies the files of `from` that `to` lacks; files already in `to`
    // (an update installed there) are kept.
    static bool fillFrom(const QString& from, const QString& to);
    static bool copyMissing(const QString& file, const QString& target);
};
