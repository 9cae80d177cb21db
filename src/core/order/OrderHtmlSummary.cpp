/*
 * Builds the order summary page as a list of text lines, then encodes and saves them. Control runs
 * from write to bytes to lines; lines starts with the head block and then lets each product group
 * append its table, so the call order there is the order on the page. Fixed template lines carry
 * placeholders such as %oi, and the same substitution step fills them in the head and in the table
 * rows. All table rows go through appendRow, which picks one of two background classes from a
 * running row number.
 */
#include "order/OrderHtmlSummary.h"

#include "catalogue/SerialDate.h"
#include "io/Cp1250.h"
#include "order/Order.h"


namespace {
// Lines 1 to 8 of the page; the system identifier is that of HTML 4.01
// Transitional.
const char* const HeadStart[] = {
    R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN")",
    R"("http://www.w3.org/TR/html4/loose.dtd">)",
    "<html>",
    "<head>",
    R"(<meta http-equiv="Content-Type" content="text/html; charset=windows-1250">)",
    "<title>orderdesk megrendelés: %oi</title>",
    R"(<style type="text/css">)",
    "<!--",
};

// One block of the style sheet. headBlock writes the selector, then each property on its own line
// after a tab.
struct StyleRule {
    // Includes the opening brace, because headBlock adds only the closing one.
    const char* selector;
    QList<const char*> properties;
};

// The .row2 and .row3 rules differ only in their background, so the shared properties are kept
// here once. `background` must be a whole declaration with its semicolon. Only the pointer is
// stored, so it must lead to text that outlives the list, such as a literal.
QList<const char*> rowProperties(const char* background)
{
    return {"border-bottom-width: 0px;", "border-bottom-style: none;", "border-top-width: 0px;",
            "border-right-width: 0px;", "border-left-width: 0px;", "border-top-style: none;",
            "border-right-style: none;", "border-left-style: none;",
            "font-family: Arial, Helvetica, sans-serif;", "font-size: 12px;", "font-style: normal;",
            "font-weight: normal;", "color: #000000;", background, "text-align: center;"};
}

// These lines pass through substitute together with the rest of the head. The percent sign in the
// footer's width survives because no placeholder starts with "%;", but a new property must not
// contain text such as %od or %sw.
QList<StyleRule> styleRules()
{
    return {
        {"body,td,th {", {"font-size: 12px;", "color: #000000;", "font-family: Arial, Helvetica, sans-serif;"}},
        {"body {",
         {"background-color: #FFEECE;", "margin-left: 0px;", "margin-top: 20px;", "margin-right: 0px;",
          "margin-bottom: 20px;"}},
        {".tableheader1 {",
         {"font-family: Arial, Helvetica, sans-serif;", "font-size: 14px;", "font-weight: bold;",
          "color: #000000;", "background-color: #FEB114;", "text-align: right;"}},
        {".table1 {", {"border: 1px dotted #FF9900;"}},
        {".row1 {",
         {"border-bottom-width: 1px;", "border-bottom-style: dotted;", "border-bottom-color: #FF9900;",
          "border-top-width: 0px;", "border-right-width: 0px;", "border-left-width: 0px;",
          "border-top-style: none;", "border-right-style: none;", "border-left-style: none;",
          "font-family: Arial, Helvetica, sans-serif;", "font-size: 12px;", "font-style: italic;",
          "font-weight: normal;", "color: #000000;"}},
        {".tableheader2 {",
         {"font-family: Arial, Helvetica, sans-serif;", "font-size: 14px;", "font-weight: bold;",
          "color: #FEB114;", "background-color: #000000;", "text-align: center;"}},
        {".tableheader3 {",
         {"font-family: Arial, Helvetica, sans-serif;", "font-size: 12px;", "font-weight: bold;",
          "color: #000000;", "background-color: #FEB114;", "text-align: center;"}},
        {".row2 {", rowProperties("background-color: #FFF9EE;")},
        {".row3 {", rowProperties("background-color: #FFEECE;")},
        {".footer{", {"width: 100%; text-align: center"}},
    };
}

// Opens the table in the head and every product table. The column widths in each of them add up to
// 758, for example 152 + 606 in the head and 56 + 276 + 267 + 159 for calendars and albums, so
// widening one column means narrowing another to keep that sum.
const char* const TableLine =
    R"(<table width="760" border="0" align="center" cellpadding="0" cellspacing="0" class="table1">)";

// Lines 101 to 154 of the page.
const char* const HeadEnd[] = {
    "-->",
    "</style></head>",
    "",
    "<body>",
    TableLine,
    R"(  <tr align="center" valign="middle" bgcolor="#FEB114">)",
    R"(    <td height="20" colspan="2" class="tableheader1">Megrendelés)",
    " adatai&nbsp;&nbsp; </td>",
    "  </tr>",
    "  <tr>",
    R"(    <td width="152" height="20" class="row1"><div align="right">)",
    "Megrendelés azonosító : </div></td>",
    R"(    <td width="606" height="20" class="row1">&nbsp;&nbsp;%oi</td)",
    ">",
    "  </tr>",
    "  <tr>",
    R"(    <td height="20" class="row1"><div align="right">Összeállítás)",
    " időpontja : </div></td>",
    R"(    <td height="20" class="row1">&nbsp;&nbsp;%od</td>)",
    "  </tr>",
    "  <tr>",
    R"(    <td height="20" colspan="2" class="tableheader1">Szállítási )",
    "adatok&nbsp;&nbsp; </td>",
    "  </tr>",
    "  <tr>",
    R"(    <td height="20" class="row1"><div align="right">Szállítás helye : </div>)",
    "</td>",
    R"(    <td height="20" class="row1">&nbsp;&nbsp;%tr</td>)",
    "  </tr>",
    "  <tr>",
    R"(    <td height="20" class="row1"><div align="right">Megrendelés összege : </div>)",
    "</td>",
    R"(    <td height="20" class="row1">&nbsp;&nbsp;%price</td>)",
    "  </tr>",
    "  <tr>",
    R"(    <td height="20" colspan="2" class="tableheader1">Kiegészítő )",
    "adatok&nbsp;&nbsp; </td>",
    "  </tr>",
    "  <tr>",
    R"(    <td height="20" class="row1"><div align="right">Program)",
    " verzió : </div></td>",
    R"(    <td height="20" class="row1">&nbsp;&nbsp;%sw</td>)",
    "  </tr>",
    "  <tr>",
    R"(    <td height="20" class="row1"><div align="right">Árlista)",
    " lejárata : </div></td>",
    R"(    <td height="20" class="row1">&nbsp;&nbsp;%valid</td>)",
    "  </tr>",
    "  <tr>",
    R"(    <td height="20" class="row1"><div align="right">Csatolt képek)",
    " száma : </div></td>",
    R"(    <td height="20" class="row1">&nbsp;&nbsp;%piccount</td>)",
    "  </tr>",
    "</table>",
};

struct HeadCell {
    int width;
    // UTF-8 text that goes into the page unescaped, so it must already be valid HTML.
    const char* caption;
    // The division tag has a blank before its closing bracket.
    bool spaced;
};

QString indent(int blanks, const QString& text)
{
    return QString(blanks, QLatin1Char(' ')) + text;
}

// Each arg call fills the lowest-numbered marker still left, so the calls must follow the order
// width, blank, caption. The caption comes last, so a percent sign and digit inside it could not
// be taken for a marker.
QString headCell(const HeadCell& cell)
{
    return QStringLiteral(R"(<td width="%1" height="20" class="tableheader3"><div align="center"%2>%3</div></td>)")
        .arg(cell.width)
        .arg(cell.spaced ? QStringLiteral(" ") : QString())
        .arg(QString::fromUtf8(cell.caption));
}

// Differs from appendTableHead in its deeper indentation and its six columns, which the title cell
// spans. The headings must stay in the order in which appendPhotos lists its values.
void appendPhotoHead(QStringList& out)
{
    const HeadCell cells[] = {{150, "fájlnév", true}, {193, "méret", true}, {101, "darabszám", true},
                              {102, "extra", false}, {118, "Fit / Fill ", false}, {94, "korrekció", false}};
    out << indent(8, QStringLiteral("<br>")) << indent(8, QString::fromLatin1(TableLine))
        << indent(10, QStringLiteral(R"(<tr class="tableheader2">)"))
        << indent(12, QStringLiteral(R"(<td height="25" colspan="6"><div align="center" class="tableheader2">)"
                                     "Rendelt papírképek</div></td>"))
        << indent(10, QStringLiteral("</tr>")) << indent(10, QStringLiteral("<tr>"));
    for (const HeadCell& cell : cells)
        out << indent(12, headCell(cell));
    out << indent(10, QStringLiteral("</tr>"));
}

// The title cell spans four columns, so `cells` must hold four headings, in the order of the
// values that the rows later pass to appendRow.
void appendTableHead(QStringList& out, const char* caption, const QList<HeadCell>& cells)
{
    out << indent(2, QStringLiteral("<br>")) << QString::fromLatin1(TableLine)
        << indent(2, QStringLiteral(R"(<tr class="tableheader2">)"))
        << indent(4, QStringLiteral(R"(<td height="25" colspan="4"><div align="center" class="tableheader2">)")
                         + QString::fromUtf8(caption) + QStringLiteral("</div></td>"))
        << indent(2, QStringLiteral("</tr>")) << indent(2, QStringLiteral("<tr>"));
    for (const HeadCell& cell : cells)
        out << indent(4, headCell(cell));
    out << indent(2, QStringLiteral("</tr>"));
}

void appendProductHead(QStringList& out, const char* caption)
{
    appendTableHead(out, caption,
                    {{56, "sorszám", true}, {276, "típus", true}, {267, "design", true},
                     {159, "mennyiség (db)", false}});
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Used for the correction, fit and text rotation values in the page rows.
QString flag(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

// A page or frame without a picture gives an empty name, so its row still appears with its other
// values.
QString packagedName(const Picture* picture)
{
    return picture ? escaped(picture->packagedName()) : QString();
}

// An option that is not set gives an empty cell instead of dropping the row. The name is escaped
// here, so callers must not escape it again, or an ampersand would show as its entity text.
template <typename Entry>
QString nameOf(const Entry* entry)
{
    return entry ? escaped(entry->name) : QString();
}

// An entry that is not set is written as id 0.
template <typename Entry>
qint32 idOf(const Entry* entry)
{
    return entry ? entry->id : 0;
}

const QString TableEnd = QStringLiteral("</table>");
}

// Keeps a reference to the order, so the order must outlive this object, and each call shows the
// order as it is at that moment. The locale is copied.
OrderHtmlSummary::OrderHtmlSummary(const Order& order, const QLocale& locale)
    : m_order(order), m_locale(locale)
{
}

QString OrderHtmlSummary::number(double value, const QLocale& locale)
{
    // Rounding to 15 significant digits hides binary noise: 0.1 + 0.2 gives "0.3", not
    // "0.30000000000000004". From 1e15 upwards the text changes to exponent form.
    QString text = QString::number(value, 'g', 15);
    // QString::number writes a point whatever the locale and no group separators, so 1234.5
    // becomes "1234,5" where the comma is the decimal separator.
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

QStringList OrderHtmlSummary::lines(const QString& version, const QDateTime& now) const
{
    QStringList out = headBlock(version, now);
    // Each of these four calls adds nothing when its group has no copies to show, so an order of
    // posters alone gives the head and one table.
    appendPhotos(out);
    appendPosters(out);
    appendCalendars(out);
    appendAlbums(out);
    out << QStringLiteral(R"(<p class="footer">autogenerated by Lumora</p>)") << QStringLiteral("</body></html>");
    return out;
}

// The encoding must match the charset named in HeadStart, or a browser would show the accented
// letters wrongly. The last line is ended like the others.
QByteArray OrderHtmlSummary::bytes(const QString& version, const QDateTime& now) const
{
    QByteArray page;
    for (const QString& line : lines(version, now))
        page += Cp1250::encode(line) + "\r\n";
    return page;
}

// The clock is read only here. lines and bytes take the time as a parameter, so a page can be
// produced for a chosen time.
bool OrderHtmlSummary::write(const QString& file, const QString& version, AtomicFile::Failure* failure) const
{
    return AtomicFile::write(file, bytes(version, QDateTime::currentDateTime()), failure);
}

QStringList OrderHtmlSummary::headBlock(const QString& version, const QDateTime& now) const
{
    QStringList block;
    for (const char* line : HeadStart)
        block << QString::fromUtf8(line);
    for (const StyleRule& rule : styleRules()) {
        // Style texts are read as Latin-1 but the template lines as UTF-8, so a rule must stay
        // within ASCII to come out right.
        block << QString::fromLatin1(rule.selector);
        for (const char* property : rule.properties)
            block << QLatin1Char('\t') + QString::fromLatin1(property);
        block << QStringLiteral("}");
    }
    for (const char* line : HeadEnd)
        block << QString::fromUtf8(line);

    // Only the date part is shown further down, in the locale's short format.
    const QDateTime validUntil = SerialDate::toDateTime(m_order.priceList().expiryDate);
    const Substitutions values = {
        {QStringLiteral("%oi"), escaped(m_order.customer().orderID())},
        {QStringLiteral("%od"), escaped(dateTimeText(now))},
        {QStringLiteral("%tr"), escaped(m_order.transportName())},
        {QStringLiteral("%sw"), escaped(version)},
        {QStringLiteral("%valid"), escaped(m_locale.toString(validUntil.date(), QLocale::ShortFormat))},
        {QStringLiteral("%piccount"), QString::number(m_order.usedPictureCount())},
        {QStringLiteral("%price"), escaped(priceText())},
    };
    // Runs over the whole block because placeholders are not confined to one part: %oi stands both
    // in the title and in the first table. Every value is escaped before it gets here, except the
    // picture count, which is plain digits.
    for (QString& line : block)
        line = substitute(line, values);
    return block;
}

void OrderHtmlSummary::appendPhotos(QStringList& out) const
{
    const PhotoPrints& photos = m_order.photos();
    // With no copies at all the heading is left out too. Once the table is shown, every item gets
    // a row, even one whose own quantity is 0.
    if (photos.totalQuantity() <= 0)
        return;
    appendPhotoHead(out);
    for (int i = 0; i < photos.count(); ++i) {
        const PhotoPrint* photo = photos.items(i);
        // The order of the pairs is the order of the columns and must match appendPhotoHead. The
        // index doubles as the row number, so the background changes from item to item.
        appendRow(out, i,
                  {{QStringLiteral("%fn"), escaped(photo->picture()->name())},
                   {QStringLiteral("%si"), nameOf(photo->size())},
                   {QStringLiteral("%sc"), QString::number(photo->quantity())},
                   {QStringLiteral("%ex"), nameOf(photo->effect())},
                   {QStringLiteral("%ff"), photo->fit() ? QStringLiteral("igazítás(FIT)") : QStringLiteral("kitöltés(FILL)")},
                   {QStringLiteral("%ac"), photo->correction() ? QStringLiteral("auto") : QStringLiteral("-")}});
    }
    out << TableEnd;
}

void OrderHtmlSummary::appendPosters(QStringList& out) const
{
    const Posters& posters = m_order.posters();
    if (posters.totalQuantity() <= 0)
        return;
    appendTableHead(out, "Rendelt poszterek ",
                    {{206, "fájlnév", true}, {201, "hordozó", true}, {192, "méret (cm) ", true},
                     {159, "mennyiség (db)", false}});
    for (int i = 0; i < posters.count(); ++i) {
        const Poster* poster = posters.items(i);
        // The size is height first, then width: 50 high and 70.5 wide gives "50x70,5" under a
        // locale with a decimal comma. The pairs must follow the four headings passed above.
        appendRow(out, i,
                  {{QStringLiteral("%fn"), escaped(poster->picture()->name())},
                   {QStringLiteral("%sf"), nameOf(poster->medium())},
                   {QStringLiteral("%si"), number(poster->height()) + QLatin1Char('x') + number(poster->width())},
                   {QStringLiteral("%ct"), QString::number(poster->quantity())}});
    }
    out << TableEnd;
}

void OrderHtmlSummary::appendCalendars(QStringList& out) const
{
    const Calendars& calendars = m_order.calendars();
    if (calendars.finishedCopies() <= 0)
        return;
    appendProductHead(out, "Rendelt naptárak ");
    // Counts the rows written, products and pages alike, so the background keeps alternating from
    // one calendar to the next. It cannot be replaced by the item index, which also counts skipped
    // calendars.
    int row = 0;
    for (int n = 0; n < calendars.count(); ++n) {
        const Calendar* calendar = calendars.items(n);
        if (!calendar->finished())
            continue;
        // The number shown is the place in the whole list, counted from 0 and including unfinished
        // calendars: if item 0 is unfinished and item 1 is finished, the first row shows 1.
        appendProductRow(out, row, n, nameOf(calendar->calendarType()), nameOf(calendar->calendarDesign()),
                         calendar->copies());
        // Every page gets a row directly below its calendar, whether or not it has a picture.
        for (int p = 0; p < calendar->pageCount(); ++p) {
            const CalendarPage* page = calendar->pages(p);
            appendPageRow(out, row, p,
                          packagedName(page->picture()) + QStringLiteral("; Forg: ") + QString::number(page->rotation())
                              + QStringLiteral("; Effect:") + QString::number(page->effectId())
                              + QStringLiteral("; Corr: ") + flag(page->correction()));
        }
    }
    out << TableEnd;
}

void OrderHtmlSummary::appendAlbums(QStringList& out) const
{
    const Albums& albums = m_order.albums();
    if (albums.finishedCopies() <= 0)
        return;
    appendProductHead(out, "Rendelt albumok ");
    // As with calendars, one counter runs through all rows of the table, while the number shown
    // for an album is its list index.
    int row = 0;
    for (int n = 0; n < albums.count(); ++n) {
        const Album* album = albums.items(n);
        if (!album->finished())
            continue;
        appendProductRow(out, row, n, nameOf(album->albumType()), nameOf(album->albumDesign()), album->copies());
        for (int p = 0; p < album->pageCount(); ++p) {
            const AlbumPage* page = album->pages(p);
            // A page gives one row per picture and then one per text, all with the same page
            // number: a first page with two pictures and one text gives three rows marked "1.
            // oldal". A page with neither gives no row.
            for (int i = 0; i < page->pictureCount(); ++i) {
                const AlbumPicture* frame = page->pictures(i);
                appendPageRow(out, row, p,
                              packagedName(frame->picture()) + QStringLiteral("; Forg: ")
                                  + QString::number(frame->rotation()) + QStringLiteral("; Effect:")
                                  + QString::number(idOf(frame->effect())) + QStringLiteral("; Corr: ")
                                  + flag(frame->correction()) + QStringLiteral("; Fit: ") + flag(frame->fit()));
            }
            for (int i = 0; i < page->textCount(); ++i) {
                const AlbumText* text = page->texts(i);
                // Text rotation is a yes or no value and appears as -1 or 0, while a picture's
                // rotation above is written as a number. The text and the font name are free
                // strings and need escaping.
                appendPageRow(out, row, p,
                              escaped(text->text()) + QStringLiteral("; Forg: ") + flag(text->rotated())
                                  + QStringLiteral("; Font:") + escaped(text->fontName())
                                  + QStringLiteral("; Size: ") + QString::number(text->fontSize())
                                  + QStringLiteral("; Color: ") + QString::number(text->colour()));
            }
        }
    }
    out << TableEnd;
}

// `type` and `design` must arrive escaped, since they are inserted as they are. `row` is advanced
// for the caller, so the page rows that follow continue the alternation.
void OrderHtmlSummary::appendProductRow(QStringList& out, int& row, int position, const QString& type,
                                        const QString& design, qint32 copies) const
{
    appendRow(out, row++,
              {{QStringLiteral("%ci"), QString::number(position)},
               {QStringLiteral("%ct"), type},
               {QStringLiteral("%cd"), design},
               {QStringLiteral("%cc"), QString::number(copies)}});
}

// Leaves the number and quantity cells empty, which sets page rows apart from product rows. `page`
// is an index from 0, so 0 shows as "1. oldal". `details` must arrive escaped.
void OrderHtmlSummary::appendPageRow(QStringList& out, int& row, int page, const QString& details) const
{
    appendRow(out, row++,
              {{QStringLiteral("%ci"), QString()},
               {QStringLiteral("%ct"), QString::number(page + 1) + QStringLiteral(". oldal")},
               {QStringLiteral("%cd"), details},
               {QStringLiteral("%cc"), QString()}});
}

QString OrderHtmlSummary::dateTimeText(const QDateTime& now) const
{
    // The long time format of a locale may name the time zone ("t"), which
    // the page does not show.
    QString timeFormat = m_locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    // Taking out the zone letter can leave a blank behind: "H:mm:ss t" becomes "H:mm:ss " and is
    // trimmed to "H:mm:ss".
    return m_locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + m_locale.toString(now.time(), timeFormat.trimmed());
}

// Only the last of the four amounts has a label: 1, 2.5, 3 and 4 give "1; 2,5; 3; Végösszeg: 4"
// under a locale with a decimal comma.
QString OrderHtmlSummary::priceText() const
{
    return number(m_order.orderTotal()) + QStringLiteral("; ") + number(m_order.itemsTotal()) + QStringLiteral("; ")
        + number(m_order.transportPrice()) + QStringLiteral("; Végösszeg: ") + number(m_order.grandTotal());
}

// A picture named "%ct.jpg" therefore keeps its name in a poster row and does not get the quantity
// inserted.
QString OrderHtmlSummary::substitute(const QString& line, const Substitutions& values)
{
    // One pass over the template: a value is never searched for placeholders.
    QString result;
    qsizetype at = 0;
    while (at < line.size()) {
        bool replaced = false;
        // The first pair that matches wins, so a placeholder that is the beginning of another
        // would have to come after it. Placeholders must not be empty, because the position
        // advances by their length.
        for (const auto& [placeholder, value] : values) {
            if (QStringView(line).mid(at).startsWith(placeholder)) {
                result += value;
                at += placeholder.size();
                replaced = true;
                break;
            }
        }
        // A percent sign that starts no known placeholder is copied like any other character.
        if (!replaced)
            result += line.at(at++);
    }
    return result;
}

// Even row numbers get class row2 and odd ones row3, so a table starting at row 0 begins with
// row2.
void OrderHtmlSummary::appendRow(QStringList& out, int row, const Substitutions& cells)
{
    const QString cellStart = row % 2 == 0 ? QStringLiteral(R"(    <td height="20" class="row2">)")
                                           : QStringLiteral(R"(    <td height="20" class="row3">)");
    out << QStringLiteral(" <tr>");
    // The template of a cell is just its own placeholder, which substitute looks up again in the
    // full list. Placeholders within one row must therefore differ, or a later cell would show the
    // value of an earlier one.
    for (const auto& cell : cells)
        out << substitute(cellStart + cell.first + QStringLiteral("</td>"), cells);
    out << QStringLiteral("  </tr>");
}
