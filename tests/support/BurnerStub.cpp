/*
 * Changes PATH for the whole test process until the destructor restores it; the script and
 * arguments() exchange the words through arguments.txt.
 */
#include "BurnerStub.h"

#include <QDir>
#include <QFile>

BurnerStub::BurnerStub()
    : m_oldPath(qgetenv("PATH"))
{
    QFile script(m_folder.filePath(QStringLiteral("vexoburner")));
    if (!script.open(QIODevice::WriteOnly))
        return;
    // The script empties the file before it appends, so only the latest start is kept.
    script.write("#!/bin/sh\n: > \"$(dirname \"$0\")/arguments.txt\"\n"
                 "for word in \"$@\"; do printf '%s\\n' \"$word\" >> \"$(dirname \"$0\")/arguments.txt\"; done\n");
    script.close();
    m_ready = script.setPermissions(script.permissions() | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(m_folder.path()) + ':' + m_oldPath);
}

BurnerStub::~BurnerStub()
{
    qputenv("PATH", m_oldPath);
}

QStringList BurnerStub::arguments() const
{
    QFile file(m_folder.filePath(QStringLiteral("arguments.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return { QStringLiteral("<not run>") };
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Each word ends in a newline, so splitting leaves one empty piece at the end.
    lines.removeLast();
    return lines;
}
