/*
 * Builds lumora-lab's help text from one static table with a row per command. The same rows feed
 * the full list, the page of a single command, the list of a group and the sub-command names in
 * the error for an unknown word, so a new row appears in each of them without further code. A
 * command is looked up by its exact two-word name, and its group is the first of those words. Help
 * is written to standard output by printText, while unknownCommand reports through LabOutput::fail
 * and hands back the exit code.
 */
#include "LabHelp.h"

#include "LabOutput.h"
#include "version/ProgramVersion.h"

#include <cstdio>
#include <span>

namespace LabHelp {

namespace {

// One row of the help table. The members point at string literals, so nothing is owned or freed.
// The printers add the line breaks around synopsis and summary themselves, but none after details.
struct Entry {
    // Group and sub-command with one space between them, e.g. "order dump". printCommand compares
    // the whole string with the first two words typed, so a name of three words could never match.
    // It is read as Latin-1, unlike the other three members, which are read as UTF-8; plain ASCII
    // suits both.
    const char* command;
    // What follows the command's name on its usage line; it does not appear in the lists.
    const char* synopsis;
    // Shown both in the lists and on the command's own page. It carries no line break, since both
    // places add one.
    const char* summary;
    // Printed last on the command's page just as it stands, so each text brings its own
    // indentation and its final line break.
    const char* details;
};

// The order of the rows is the order of the output: nothing sorts them, and the loops below walk
// the table from the top. Rows of one group stand together so that the full list reads group by
// group. The columns inside the details are aligned by hand with spaces.
const Entry entries[] = {
    { "pricelist dump", "FILE [--designs DIR]", "print a price list (lumora.zq3) as JSON",
        "  FILE           the price list, e.g. lumora.zq3 of a program folder\n"
        "  --designs DIR  a program folder holding albums/ and calendars/: the designs are\n"
        "                 read too, and album and calendar types without designs are left\n"
        "                 out as orderdesk does\n" },
    { "pricelist build", "SRC.json -o FILE", "write a price list from its JSON form (the inverse of dump)",
        "  SRC.json  a price list as \"pricelist dump\" prints it\n"
        "  -o FILE   the price list to write (folders are created)\n" },
    { "design dump", "FILE", "print an album (.zqat) or calendar (.zqct) design as JSON",
        "  FILE  a design file, e.g. from albums/ or calendars/ of a program folder\n" },
    { "design build", "SRC.json -o FILE", "write a design file from its JSON form (the inverse of dump)",
        "  SRC.json  a design as \"design dump\" prints it\n"
        "  -o FILE   the design file to write\n" },
    { "map dump", "FILE", "print the map of delivery regions (hungary.map) as its INI text",
        "  FILE  the map file of a program folder (a zlib stream of windows-1250 text)\n"
        "The text goes to standard output as UTF-8.\n" },
    { "map build", "INI -o FILE", "write a map file from its INI text (the inverse of dump)",
        "  INI      the map's INI text in UTF-8, as \"map dump\" prints it\n"
        "  -o FILE  the map file to write\n" },
    { "lang check", "FILE", "list the keys a language file lacks and the keys no program looks up",
        "  FILE  a language file such as languages/hungarian.lang (windows-1250 INI text)\n"
        "Exit 0 when no key is missing.\n" },
    { "code check", "TEXT [--kind coupon|credit]", "check and decode a coupon or credit account code",
        "  TEXT    the code as typed; 11 or 13 characters is a credit account code, else a coupon\n"
        "  --kind  coupon or credit, when the length should not decide\n"
        "Prints the result as its number and a word: coupon 0 valid, 1 wrong_length,\n"
        "2 wrong_length_without_dashes, 3 check_symbol_mismatch; credit account 0 valid,\n"
        "10 valid_with_prefix, 1, 2, 3 as for coupons, 4 missing_r_prefix.\n"
        "Exit 0 when the code is valid.\n" },
    { "code coupon", "(--percent P | --amount A) (--expiry YYYY-MM-DD | --uses N)", "issue a coupon code",
        "  --percent P            a discount of P per cent\n"
        "  --amount A             a discount of A in the price list's currency\n"
        "  --expiry YYYY-MM-DD    valid until that day (today or later)\n"
        "  --uses N               valid for N uses instead of until a date\n" },
    { "code credit", "--account N [--r]", "issue a credit account code",
        "  --account N  the account number, 0 to 1023\n"
        "  --r          the 13-character form beginning with \"R-\"\n" },
    { "order dump", "PATH", "print an order folder or a saved order (.zqs) as JSON",
        "  PATH  a packaged order folder (orders.data, pictures.data, customer.data)\n"
        "        or a saved order file (.zqs)\n" },
    { "order verify", "FOLDER [--app-dir DIR]", "check a packaged order folder; exit 0 when it is valid",
        "  FOLDER         a packaged order folder; the JSON names the error code (10001-10006)\n"
        "                 or the further check that failed\n"
        "  --app-dir DIR  also price the packaged items with this program folder's price list:\n"
        "                 exit 1 when customer.data's order total differs (check \"order_total\",\n"
        "                 with \"order_total\" and \"computed_order_total\") or an item is not in\n"
        "                 the price list (check \"price_list_entries\", \"unknown\")\n" },
    { "order extract", "FOLDER -o DIR", "write the pictures of an order folder as files",
        "  FOLDER  a packaged order folder\n"
        "  -o DIR  where the pictures of its pictures.data are written\n" },
    { "order price", "SAVED.zqs --app-dir DIR [--transport ID] [--allow-missing]",
        "price a saved order with a program folder's price list",
        "  SAVED.zqs        a saved order: orderdesk writes one with \"Save order\" on its\n"
        "                   Products page, into ~/.local/share/Lumora 3\n"
        "  --app-dir DIR    the program folder whose lumora.zq3 and designs price it\n"
        "  --transport ID   add the transport with this id\n"
        "  --allow-missing  go on without products whose pictures or types are missing\n" },
    { "order package",
        "SAVED.zqs --app-dir DIR --customer C.json --out PARENT [--ziptype 0|1|2] [--name NAME] [--allow-missing]",
        "package a saved order into a new order folder, as orderdesk's \"Order\" does",
        "  SAVED.zqs        a saved order: orderdesk writes one with \"Save order\" on its\n"
        "                   Products page, into ~/.local/share/Lumora 3\n"
        "  --app-dir DIR    the program folder whose lumora.zq3 and designs price it\n"
        "  --customer C.json  the customer, a JSON object with the keys name, email, phone,\n"
        "                   zip, city, street, delivery {name, zip, city, street},\n"
        "                   invoice {name, zip, city, street}, bill (true/false),\n"
        "                   transport_id (number), coupon, credit_id; missing keys are empty\n"
        "  --out PARENT     the folder that receives the new order folder\n"
        "  --ziptype T      pictures in pictures.data: 0 always compressed (the default),\n"
        "                   1 never compressed, 2 compressed where it pays (BMP, TIFF)\n"
        "  --name NAME      the order's name in the orders list\n"
        "  --allow-missing  go on without products whose pictures or types are missing\n"
        "Prints the new folder and order id; on failure exit 1 with the error code.\n" },
    { "order upload", "FOLDER --host H --port P --user U --password-file F [--active] [--attempts N]",
        "upload a packaged order folder to the lab's FTP server",
        "  FOLDER            a packaged order folder\n"
        "  --host H          the lab's FTP server\n"
        "  --port P          its port (21 when absent)\n"
        "  --user U          the FTP user\n"
        "  --password-file F a file whose first line is the password (never on the command line)\n"
        "  --active          active FTP (the server opens the data connections)\n"
        "  --attempts N      retries after a broken transfer (3 when absent)\n"
        "Exit 0 only when the order was uploaded.\n" },
    { "disc status", "--drive DRIVE", "show a drive and the medium in it",
        "  --drive DRIVE  a libburn drive name, e.g. /dev/sr0 or stdio:/path/to/image\n" },
    { "disc write", "--drive DRIVE [--verify] FOLDER ID [FOLDER ID ...]", "write packaged orders to a disc",
        "  --drive DRIVE  a libburn drive name, e.g. /dev/sr0 or stdio:/path/to/image\n"
        "  --verify       read the disc back and compare\n"
        "  FOLDER ID      a packaged order folder and its order id, once per order\n" },
    { "disc iso", "-o FILE.iso FOLDER ID [...]", "write packaged orders into an ISO image",
        "  -o FILE.iso  the image to write\n"
        "  FOLDER ID    a packaged order folder and its order id, once per order\n" },
    { "update check", "--app-dir DIR [--host H] [--port P]", "show what the lab's servers offer as an update",
        "  --app-dir DIR  a program folder (its lumora.zq3 names the servers; UpdateTemp is made)\n"
        "  --host H       ask this server instead of every server the price list names\n"
        "  --port P       and this port\n"
        "Prints the rows the update window would show, as JSON; exit 1 when a server could\n"
        "not be asked.\n" },
    { "update install", "--app-dir DIR [--host H] [--port P]", "install everything the lab's servers offer",
        "  --app-dir DIR  a program folder (its lumora.zq3 names the servers)\n"
        "  --host H       ask this server instead of every server the price list names\n"
        "  --port P       and this port\n"
        "Each file must match the digest published beside it, and a price list or design\n"
        "must read whole; then all files are put in place at once. Exit 1, with nothing\n"
        "changed, when any file fails (the JSON names it and the reason).\n" },
    { "picture info", "FILE", "show what orderdesk sees of a picture file",
        "  FILE  a picture (JPEG, TIFF, BMP, HEIC/HEIF, AVIF, WebP, PNG, JPEG XL)\n"
        "Prints its format, its pixel size after orientation, its colour profile, whether\n"
        "an order takes it (else why not) and whether the lab gets it as it is or as a\n"
        "JPEG.\n" },
    { "picture convert", "FILE -o OUT.jpg", "write the JPEG that packaging sends for a picture",
        "  FILE        a picture of a converted format (HEIC/HEIF, AVIF, WebP, PNG, JPEG XL)\n"
        "  -o OUT.jpg  the JPEG to write: the bytes pictures.data would hold\n"
        "Exit 1 when an order would not take the file; a JPEG, TIFF or BMP is sent as it is\n"
        "and is not converted.\n" },
};

// Encodes as UTF-8 whatever the locale is and passes the length explicitly, so the text is never
// taken for a format string. The flush puts the help out before anything that is written to
// standard error afterwards.
void printText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

// Takes what stands before the first space: "order dump" gives "order".
QString groupOf(const Entry& entry)
{
    return QString::fromLatin1(entry.command).section(QLatin1Char(' '), 0, 0);
}

// The width of -16 pads the name on the right, so with the two spaces on either side each summary
// starts after 20 characters: "map dump" gets eight spaces of padding. The longest names, such as
// "pricelist build", have 15 characters. A name over 16 would not be cut but would push its
// summary out of the column.
QString overviewLine(const Entry& entry)
{
    return QStringLiteral("  %1  %2\n").arg(QString::fromLatin1(entry.command), -16).arg(QString::fromUtf8(entry.summary));
}

}

// Joins the whole text before printing it, so it leaves in a single write.
void printOverview()
{
    // The version is filled in before the rows are appended, so arg() does not search the table's
    // texts for place markers.
    QString text = QStringLiteral("lumora-lab %1: the lab's files, codes and orders from the shell\n\n"
                                  "usage: lumora-lab COMMAND [ARGUMENTS]\n\n")
                       .arg(ProgramVersion::Text);
    // Each row is listed, with no heading between the groups.
    for (const Entry& entry : entries)
        text += overviewLine(entry);
    // These two entries are not rows of the table, so printCommand does not find them and the loop
    // above does not list them. Their spaces are counted to match the 20 characters that
    // overviewLine puts before a summary; a change of the width there has to be repeated here.
    text += QStringLiteral("\n  help COMMAND      the options and arguments of a command (or COMMAND --help)\n"
                           "  --version         the version\n\n"
                           "JSON goes to standard output, errors to standard error. Exit 0 on success,\n"
                           "1 when the command failed, 2 when the command line is wrong.\n");
    printText(text);
}

// Tries the exact command first and the group second. Because the second step looks at the first
// word alone, "order" and "order nonsense" both print the list of the order group and return true.
// An empty list of words matches nothing and returns false.
bool printCommand(const QStringList& words)
{
    // Words after the second are ignored, so "order package --out x" still finds "order package".
    // mid() accepts a shorter list: a single word is compared as it is and then falls through to
    // the group search.
    const QString asked = words.mid(0, 2).join(QLatin1Char(' '));
    for (const Entry& entry : entries) {
        if (asked == QLatin1String(entry.command)) {
            // The four texts go in with one call of arg(), which replaces the markers in a single
            // pass. With chained calls, a percent sign followed by a digit in an inserted text
            // would be taken for a marker by the next call.
            printText(QStringLiteral("usage: lumora-lab %1 %2\n\n%3\n%4")
                          .arg(QString::fromLatin1(entry.command), QString::fromUtf8(entry.synopsis),
                              QString::fromUtf8(entry.summary), QString::fromUtf8(entry.details)));
            return true;
        }
    }
    // value() gives an empty string for an empty list, where first() would need an element. No row
    // has an empty group, so that case ends in the false below.
    const QString group = words.value(0);
    QString text;
    // The same loop as in printOverview, limited to one group, so the lines look alike in both
    // lists.
    for (const Entry& entry : entries)
        if (groupOf(entry) == group)
            text += overviewLine(entry);
    // Each matching row adds at least its line break, so an empty text means that no row belongs
    // to the group.
    if (text.isEmpty())
        return false;
    // arg() is applied to the heading and the closing line separately, before they are joined with
    // the rows, so the summaries are not searched for markers.
    printText(QStringLiteral("usage: lumora-lab %1 COMMAND [ARGUMENTS]\n\n").arg(group) + text
        + QStringLiteral("\nlumora-lab %1 COMMAND --help explains a command.\n").arg(group));
    return true;
}

// Compares whole words at any position, so "order dump --help" and "--help order dump" both count,
// while "--helpful" does not. A word that stands where an option's value would be counts as well.
bool asksForHelp(const QStringList& words)
{
    return words.contains(QStringLiteral("--help")) || words.contains(QStringLiteral("-h"));
}

// Removes each occurrence from a copy and leaves the caller's list alone. What remains can be
// given to printCommand: "order --help dump" becomes "order dump", which matches a row, while the
// unstripped words would be compared as "order --help".
QStringList withoutHelp(const QStringList& words)
{
    QStringList rest = words;
    rest.removeAll(QStringLiteral("--help"));
    rest.removeAll(QStringLiteral("-h"));
    return rest;
}

// Collects what follows the first space of each command in the group, in table order: "disc" gives
// "status, write, iso". A group without rows gives an empty string.
QString subCommandsOf(const QString& group)
{
    QStringList names;
    for (const Entry& entry : entries)
        if (groupOf(entry) == group)
            names << QString::fromLatin1(entry.command).section(QLatin1Char(' '), 1);
    return names.join(QStringLiteral(", "));
}

// Called when the word after the group selects no action. For the group "lang" and an empty word
// the message is: lumora-lab lang: missing command (check).
int unknownCommand(const QString& group, const QString& word)
{
    // An empty word stands for an absent one, since callers such as runMapCommand pass
    // args.value(0), which is empty when nothing was typed.
    const QString problem = word.isEmpty() ? QStringLiteral("missing command")
                                           : QStringLiteral("unknown command \"%1\"").arg(word);
    // Exit code 2 is what printOverview promises for a wrong command line. The three values go in
    // with one arg() call, so a typed word such as "%3" is shown as typed and not replaced by the
    // sub-commands.
    return LabOutput::fail(QStringLiteral("lumora-lab %1: %2 (%3)").arg(group, problem, subCommandsOf(group)), 2);
}

}
