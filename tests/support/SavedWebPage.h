#pragma once

#include <QByteArray>
#include <QString>

// Saved web archives (MHTML) as the many tools of the labs write them.
namespace SavedWebPage {
// Every byte once, carriage returns and line feeds among them: the picture
// part of archive().
QByteArray pictureBytes();

// A page saved with its HTML part in `charset` and `encoding` ("8bit",
// "7bit", "binary", "quoted-printable" with soft line breaks every 60
// characters, "base64"), a picture part in base64 and every line ending in
// `lineEnd`; the archive's type header folded over three lines, as one
// widespread browser writes it. The parts' original addresses are
// `location` + "info.html" and `location` + "logo.png".
QByteArray archive(const QString& html, const QByteArray& charset, const QByteArray& encoding,
                   const QByteArray& lineEnd, const QByteArray& location = "http://lab.example/");

// The boundary between the parts of archive().
QByteArray boundary();
}
