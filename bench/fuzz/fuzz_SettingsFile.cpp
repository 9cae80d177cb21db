// libFuzzer target: a hostile lumora.settings loaded as the program loads it,
// and the same bytes as the store's zlib form. A file that loads must save
// and load again to the same document; a file that does not load must be
// moved aside whole, never replaced or lost.
#include "FuzzInputFile.h"
#include "config/IniFile.h"
#include "config/SecretProtector.h"
#include "config/SettingsFile.h"
#include "config/SettingsSchema.h"

#include <QDateTime>
#include <cstdlib>

namespace {
QStringList xmlOf(const IniFile& ini)
{
    QStringList lines;
    ini.saveXmlText(lines);
    return lines;
}

// Saves `ini` in the given form and loads it again with `load`.
template <typename Load>
void checkSavedAgain(const IniFile& ini, bool compressed, Load load)
{
    const QString saved = QDir(fuzzFolder()).filePath(QStringLiteral("saved.settings"));
    if (!ini.saveXmlFile(saved, compressed))
        return; // over the size bound: refused, nothing to compare
    IniFile again;
    if (!load(again, saved) || xmlOf(again) != xmlOf(ini))
        std::abort();
}

void checkMovedAside(const SettingsFile::LoadResult& result, const QString& path, const QByteArray& bytes)
{
    QFile moved(result.movedTo);
    if (QFile::exists(path) || !moved.open(QIODevice::ReadOnly) || moved.readAll() != bytes)
        std::abort();
    moved.remove();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzzInputBytes(data, size);
    const QString path = fuzzInputFile(QString::fromLatin1(SettingsSchema::fileName), bytes);
    const SecretProtector protector(QDir(fuzzFolder()).filePath(QStringLiteral("secret.key")));
    IniFile ini;
    const auto result = SettingsFile::load(ini, path, protector, QDateTime::currentDateTime());
    if (result.status == SettingsFile::Status::Loaded)
        checkSavedAgain(ini, false, [&protector](IniFile& again, const QString& saved) {
            return SettingsSchema::load(again, saved, protector);
        });
    else if (result.status == SettingsFile::Status::Damaged)
        checkMovedAside(result, path, bytes);
    else
        std::abort();

    IniFile compressed;
    if (compressed.loadXmlFile(fuzzInputFile(QStringLiteral("compressed.settings"), bytes), true))
        checkSavedAgain(compressed, true, [](IniFile& again, const QString& saved) {
            return again.loadXmlFile(saved, true);
        });
    return 0;
}
