/*
 * Fills a combo box with a fixed table of colours, each entry holding its colour value as item
 * data, and reads the chosen colour back from that data. The first sixteen positions match the
 * table's order, which renaming by language and the test for a named colour both rely on. One
 * further entry at most follows them and is reused for whatever other colour has to be shown.
 */
#include "editors/ColourPicker.h"

#include "config/Language.h"
#include "imaging/WinColor.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <array>

namespace {

struct NamedColour {
    // Red is the lowest byte, so 0x000080 is Maroon and 0x800000 is Navy.
    quint32 value;       // Windows colour value
    const char* key;     // "frmAlbum" key of its name
    const char* name;    // the built-in English name
};

// The standard colours of the classic sixteen-colour palette.
constexpr std::array<NamedColour, 16> NamedColours {{
    {0x000000, "105.016", "Black"},
    {0x000080, "105.017", "Maroon"},
    {0x008000, "105.018", "Green"},
    {0x008080, "105.019", "Olive"},
    {0x800000, "105.020", "Navy"},
    {0x800080, "105.021", "Purple"},
    {0x808000, "105.022", "Teal"},
    {0x808080, "105.023", "Gray"},
    {0xC0C0C0, "105.024", "Silver"},
    {0x0000FF, "105.025", "Red"},
    {0x00FF00, "105.026", "Lime"},
    {0x00FFFF, "105.027", "Yellow"},
    {0xFF0000, "105.028", "Blue"},
    {0xFF00FF, "105.029", "Fuchsia"},
    {0xFFFF00, "105.030", "Aqua"},
    {0xFFFFFF, "105.031", "White"},
}};

constexpr int SwatchSide = 14;

QPixmap swatch(qint32 colour)
{
    QPixmap bitmap(SwatchSide, SwatchSide);
    // The grey shows as a one-pixel frame around the 12 by 12 inner square, which keeps a white
    // swatch visible on a white list.
    bitmap.fill(Qt::darkGray);
    QPixmap inner(SwatchSide - 2, SwatchSide - 2);
    inner.fill(WinColor::toColor(static_cast<quint32>(colour)));
    QPainter(&bitmap).drawPixmap(1, 1, inner);
    return bitmap;
}

}

ColourPicker::ColourPicker(QWidget* parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("nxColorPicker"));
    setIconSize(QSize(SwatchSide, SwatchSide));
    for (const NamedColour& named : NamedColours)
        addSwatch(static_cast<qint32>(named.value), QString::fromLatin1(named.name));
    // activated comes only from a person's choice, so showColour can set the index without a
    // signal going out.
    connect(this, &QComboBox::activated, this, [this] { Q_EMIT colourChosen(colour()); });
}

void ColourPicker::applyLanguage(const Language& language)
{
    for (int i = 0; i < static_cast<int>(NamedColours.size()); ++i) {
        const NamedColour& named = NamedColours[static_cast<size_t>(i)];
        setItemText(i, language.text(QStringLiteral("frmAlbum"), QString::fromLatin1(named.key),
                                     QString::fromLatin1(named.name)));
    }
}

void ColourPicker::showColour(qint32 colour)
{
    const int named = findData(colour);
    // The extra entry's own colour is found at position 16, fails this test and is simply written
    // and selected again below.
    if (named >= 0 && named < static_cast<int>(NamedColours.size())) {
        setCurrentIndex(named);
        return;
    }
    showOtherColour(colour);
}

qint32 ColourPicker::colour() const
{
    return currentData().toInt();
}

void ColourPicker::addSwatch(qint32 colour, const QString& name)
{
    addItem(QIcon(swatch(colour)), name, colour);
}

void ColourPicker::showOtherColour(qint32 colour)
{
    const QString code = WinColor::toColor(static_cast<quint32>(colour)).name();
    // With only the named colours present the entry is added; afterwards it is overwritten, so the
    // list never grows past seventeen.
    if (count() == static_cast<int>(NamedColours.size()))
        addSwatch(colour, code);
    else {
        setItemIcon(count() - 1, QIcon(swatch(colour)));
        setItemText(count() - 1, code);
        setItemData(count() - 1, colour);
    }
    setCurrentIndex(count() - 1);
}
