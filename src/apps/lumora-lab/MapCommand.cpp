#include "LabCommands.h"
#include "LabOutput.h"

#include "catalogue/MapFile.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace {

int dump(const QString& file)
{
    QString error;
    const auto text = MapFile::readText(file, true, &error);
    if (!text)
        return LabOutput::fail(QStringLiteral("cannot read map file: ") + error);
    const QByteArray utf8 = text->toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout);
    return 0;
}

int build(const QString& source, const QString& target)
{
    QFile in(source);
    if (in.size() > MapFile::MaxTextBytes || !in.open(QIODevice::ReadOnly))
        return LabOutput::fail(QStringLiteral("cannot read map text: ") + source);
    const QString text = QString::fromUtf8(in.readAll());
    QString error;
    if (!MapFile::parse(text, &error))
        return LabOutput::fail(QStringLiteral("not a valid map: ") + error);
    QSaveFile out(target);
    const QByteArray bytes = MapFile::build(text);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return LabOutput::fail(QStringLiteral("cannot write ") + target);
    return 0;
}

}

int runMapCommand(const QStringList& args)
{
    QStringList words = args;
    const QString target = LabOutput::takeOption(words, QStringLiteral("-o"));
    if (words.size() == 2 && words.first() == QStringLiteral("dump") && target.isEmpty())
        return dump(words.at(1));
    if (words.size() == 2 && words.first() == QStringLiteral("build") && !target.isEmpty())
        return build(words.at(1), target);
    return LabOutput::usage(QStringLiteral("map dump FILE | map build INI -o FILE"));
}
