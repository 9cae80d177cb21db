#pragma once

#include "io/AtomicFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <utility>

class Album;
class Calendar;
class Order;

// megrendeles.html: the one-page summary of a packaged order, HTML 4.01
// Transitional in windows-1250 with CR LF after every line. Values taken
// from the order are HTML-escaped so that they show as typed. Dates, times
// and numbers follow `locale` (the system locale in the program).
class OrderHtmlSummary {
public:
    explicit OrderHtmlSummary(const Order& order, const QLocale& locale = QLocale::system());

    // The page's lines for packaging time `now` and program version `version`.
    QStringList lines(const QString& version, const QDateTime& now) const;
    // The lines as windows-1250 bytes, each followed by CR LF.
    QByteArray bytes(const QString& version, const QDateTime& now) const;
    // Replaces `file` with the page of the current time; false, with
    // `failure` saying why, when it cannot be written whole.
    bool write(const QString& file, const QString& version, AtomicFile::Failure* failure = nullptr) const;

    // The general decimal form: shortest text with up to 15 significant
    // digits and the locale's decimal separator.
    static QString number(double value, const QLocale& locale);

private:
    using Substitutions = QList<std::pair<QString, QString>>;

    QStringList headBlock(const QString& version, const QDateTime& now) const;
    void appendPhotos(QStringList& out) const;
    void appendPosters(QStringList& out) const;
    void appendCalendars(QStringList& out) const;
    void appendAlbums(QStringList& out) const;
    void appendProductRow(QStringList& out, int& row, int position, const QString& type,
                          const QString& design, qint32 copies) const;
    void appendPageRow(QStringList& out, int& row, int page, const QString& details) const;
    QString dateTimeText(const QDateTime& now) const;
    QString priceText() const;
    QString number(double value) const { return number(value, m_locale); }

    static QString substitute(const QString& line, const Substitutions& values);
    static void appendRow(QStringList& out, int row, const Substitutions& cells);

    const Order& m_order;
    QLocale m_locale;
};
