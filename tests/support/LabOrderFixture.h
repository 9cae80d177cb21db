#pragma once

#include <QString>
#include <QStringList>

class PriceList;

// A saved order ready for `lumora-lab order package` and `order price`,
// built under `root`: a program folder with a catalogue of two photo sizes
// (35 and 120) and a courier transport (id 61, fee 990), two JPEG pictures,
// a saved order of three photo lines, a customer file, and partner 4711 in
// a private configuration folder. Points XDG_DATA_HOME, XDG_CONFIG_HOME and
// XDG_CONFIG_DIRS below `root`, so the order list lands there too.
struct LabOrderFixture {
    QString appDir;
    QStringList pictures;
    QString saved;
    QString customer;
    QString orderList;

    // False (with a test failure recorded) when a file cannot be made.
    bool make(const QString& root);
    // The catalogue of the fixture, for orders built in a test.
    static void fillCatalogue(PriceList& list);
    // The arguments of `order package` for the fixture's order (or the
    // saved order `other`) into `out`.
    QStringList packageArguments(const QString& out, const QString& other = {}) const;
};
