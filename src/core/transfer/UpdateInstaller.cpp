#include "transfer/UpdateInstaller.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr qint64 CopyBlock = 1 << 20;

const QString PriceListName = QStringLiteral("lumora.zq3");
const QString HelpName = QStringLiteral("lumora.chm");

}

UpdateInstaller::UpdateInstaller(const QString& appDir)
    : m_appDir(appDir)
{
}

QString UpdateInstaller::tempFolder() const
{
    return m_appDir + QStringLiteral("/UpdateTemp");
}

QString UpdateInstaller::tempFile(const QString& fileName) const
{
    return tempFolder() + QLatin1Char('/') + fileName;
}

bool UpdateInstaller::isPlainFileName(const QString& fileName)
{
    return !fileName.isEmpty() && !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))
        && fileName != QStringLiteral(".") && fileName != QStringLiteral("..");
}

bool UpdateInstaller::installDesign(const QString& fileName) const
{
    const QString suffix = QFileInfo(fileName).suffix().toUpper();
    if (suffix == QStringLiteral("ZQAT"))
        return install(fileName, m_appDir + QStringLiteral("/albums"));
    if (suffix == QStringLiteral("ZQCT"))
        return install(fileName, m_appDir + QStringLiteral("/calendars"));
    return false;
}

bool UpdateInstaller::installPriceList() const
{
    return install(PriceListName, m_appDir);
}

bool UpdateInstaller::installHelp() const
{
    return install(HelpName, m_appDir);
}

bool UpdateInstaller::install(const QString& fileName, const QString& targetFolder) const
{
    if (!isPlainFileName(fileName))
        return false;
    const QString downloaded = tempFile(fileName);
    if (!QFileInfo(downloaded).isFile())
        return false;
    if (!replaceFile(downloaded, targetFolder + QLatin1Char('/') + fileName))
        return false;
    QFile::remove(downloaded);
    return true;
}

bool UpdateInstaller::replaceFile(const QString& source, const QString& target)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    QSaveFile output(target);
    if (!output.open(QIODevice::WriteOnly))
        return false;
    while (!input.atEnd()) {
        const QByteArray block = input.read(CopyBlock);
        if (block.isEmpty() || output.write(block) != block.size()) {
            output.cancelWriting();
            return false;
        }
    }
    return output.commit();
}
