/*
 * Lays out one modal dialog that serves both new albums and new calendars. The constructor leaves
 * title, captions and menus blank, so prepareAlbum or prepareCalendar has to run before the dialog
 * is shown. Preparing fills the type menu and chooses the first type; choosing a type fills the
 * facts and the design menu and chooses the first design, which sets the preview. The picks are
 * kept as indexes into the price list, and the menu entries carry such indexes too, so the order
 * of its types and designs must not change meanwhile.
 */
#include "editors/NewProductDialog.h"

#include "catalogue/AmountText.h"
#include "catalogue/PriceList.h"
#include "config/Language.h"
#include "imaging/ImagePanel.h"
#include "uikit/FramedText.h"
#include "uikit/GradientButton.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

constexpr QSize ClientSize {459, 501};
constexpr QSize PreviewSize {425, 300};
// Shared by the text fields and their menus, so a menu opened over its field is no narrower than
// the field's smallest width.
constexpr int MenuWidth = 196;

}

NewProductDialog::NewProductDialog(const PriceList& priceList, const Language& language, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_priceList(priceList)
    , m_language(language)
{
    setObjectName(QStringLiteral("frmNew"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(createHeader());
    m_preview = new ImagePanel(this);
    m_preview->setObjectName(QStringLiteral("iPreview"));
    m_preview->setFixedSize(PreviewSize);
    m_preview->setProportional(1);
    m_preview->setStretch(false);
    m_preview->setPosition(5);
    m_preview->setTransparent(true);
    m_preview->setBorder(QPen(Qt::NoPen));
    m_preview->setAspectRatio(1, 1);
    layout->addWidget(m_preview, 0, Qt::AlignHCenter);
    layout->addWidget(createChoosers());
    layout->addStretch(1);
    layout->addWidget(createButtons());
    layout->setSpacing(4);
    // The client size of the lab's layout, grown where a language's texts
    // need more room.
    resize(ClientSize.expandedTo(layout->minimumSize()));
}

QString NewProductDialog::text(const char* section, const char* key, const char* defaultText) const
{
    // Section and key are plain Latin-1, while the default text is read as UTF-8 and may hold
    // other characters.
    return m_language.text(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

QString NewProductDialog::label(const char* section, const char* key, const char* defaultText) const
{
    return text(section, key, defaultText) + u':';
}

QWidget* NewProductDialog::createHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("pHeader"));
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(palette);
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("lTitle"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    font.setItalic(true);
    m_title->setFont(font);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(m_title);
    return header;
}

QWidget* NewProductDialog::createChoosers()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("pProduct"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(17, 2, 17, 0);
    grid->setVerticalSpacing(4);
    // Builds one row of caption, field, button and menu. The parameters are references to the
    // member pointers, so each call fills four members.
    const auto chooser = [this, box, grid](int row, QLabel*& caption, FramedText*& field, GradientButton*& button,
                                           QMenu*& menu) {
        caption = new QLabel(box);
        field = new FramedText(box);
        field->setMinimumWidth(MenuWidth);
        // The field has no click signal connected here; the filter lets a click on it open the
        // menu just as the button does.
        field->installEventFilter(this);
        button = new GradientButton(QStringLiteral("▼"), box);
        button->setFixedSize(22, 22);
        menu = new QMenu(this);
        menu->setMinimumWidth(MenuWidth);
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(button, row, 2);
        // The captured reference stands for the member pointer passed in, not for a local of this
        // function, so it is still valid when the button is clicked later.
        connect(button, &QAbstractButton::clicked, this, [this, &menu] { popup(menu); });
    };
    chooser(0, m_typeLabel, m_typeText, m_typeButton, m_typeMenu);
    chooser(1, m_designLabel, m_designText, m_designButton, m_designMenu);
    m_facts = new QGroupBox(box);
    auto* facts = new QGridLayout(m_facts);
    for (int i = 0; i < 4; ++i) {
        m_factCaptions[i] = new QLabel(m_facts);
        m_factValues[i] = new QLabel(m_facts);
        // Two facts per row, each a caption and a value: fact 3 lands in row 1 with its caption in
        // column 2 and its value in column 3.
        facts->addWidget(m_factCaptions[i], i / 2, (i % 2) * 2);
        facts->addWidget(m_factValues[i], i / 2, (i % 2) * 2 + 1);
    }
    // The value columns take the spare width, which keeps the captions tight against their values.
    facts->setColumnStretch(1, 1);
    facts->setColumnStretch(3, 1);
    grid->addWidget(m_facts, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* NewProductDialog::createButtons()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pButton"));
    m_ok = new GradientButton(text("buttons", "006", "Ok"), bar);
    m_ok->setObjectName(QStringLiteral("bOk"));
    m_cancel = new GradientButton(text("buttons", "007", "Cancel"), bar);
    m_cancel->setObjectName(QStringLiteral("bCancel"));
    for (GradientButton* button : {m_ok, m_cancel})
        button->setMinimumSize(90, 26);
    connect(m_ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 4, 12, 8);
    layout->addStretch(1);
    layout->addWidget(m_ok);
    layout->addWidget(m_cancel);
    return bar;
}

QString NewProductDialog::sizeText(double width, double height)
{
    // The default number format drops trailing zeros, so 210.0 and 297.5 give "210x297.5 mm".
    return QString::number(width) + u'x' + QString::number(height) + QStringLiteral(" mm");
}

void NewProductDialog::setFacts(const QStringList& captions, const QStringList& values)
{
    // value() yields an empty string past the end of a list, so a shorter list blanks the
    // remaining labels instead of leaving old facts in them.
    for (int i = 0; i < 4; ++i) {
        m_factCaptions[i]->setText(captions.value(i));
        m_factValues[i]->setText(values.value(i));
    }
}

// The design's own preview, shown whole and never enlarged; a design
// without a readable preview shows none.
void NewProductDialog::showPreview(const QImage& image)
{
    if (image.isNull())
        m_preview->clear();
    else
        m_preview->setImage(image);
}

void NewProductDialog::popup(QMenu* menu)
{
    FramedText* field = menu == m_typeMenu ? m_typeText : m_designText;
    // The menu opens on the field's top left corner and covers it. popup returns at once; the
    // choice arrives later through the chosen entry's own handler.
    menu->popup(field->mapToGlobal(QPoint(0, 0)));
}

bool NewProductDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The release is only observed: it is still passed on below, so the field handles it as usual.
    if (event->type() == QEvent::MouseButtonRelease && (watched == m_typeText || watched == m_designText))
        popup(watched == m_typeText ? m_typeMenu : m_designMenu);
    return QDialog::eventFilter(watched, event);
}

void NewProductDialog::prepareAlbum()
{
    m_title->setText(text("frmNew", "110.001", "Add new album"));
    m_typeLabel->setText(label("grids", "018", "Album type"));
    m_designLabel->setText(label("frmNew", "110.002", "Album design"));
    m_facts->setTitle(text("frmNew", "110.003", "Information"));
    // Preparing again starts from an empty menu, so that an entry's position and the index it
    // carries stay the same.
    m_typeMenu->clear();
    for (int i = 0; i < int(m_priceList.albumTypes.size()); ++i)
        m_typeMenu->addAction(m_priceList.albumTypes[i]->name, this, [this, i] { chooseAlbumType(i); });
    if (!m_priceList.albumTypes.empty())
        chooseAlbumType(0);
}

void NewProductDialog::chooseAlbumType(int index)
{
    // An index out of range leaves the earlier type, its facts and its designs as they are.
    if (index < 0 || index >= int(m_priceList.albumTypes.size()))
        return;
    const AlbumType& type = *m_priceList.albumTypes[index];
    m_albumType = index;
    m_typeText->setText(type.name);
    setFacts({label("grids", "004", "Size"), label("frmNew", "110.006", "Pages count"),
              label("frmNew", "110.004", "Base price"), label("frmNew", "110.005", "Price / page")},
             {sizeText(type.pageWidth, type.pageHeight),
              QString::number(type.minimumPages) + QStringLiteral(" - ") + QString::number(type.maximumPages),
              amountText(type.basePrice, m_priceList.currency),
              amountText(type.pricePerPage, m_priceList.currency)});
    // Only the design menu is rebuilt here. The type menu must stay, since one of its entries may
    // be what is running this method.
    m_designMenu->clear();
    for (int i = 0; i < int(type.designs.size()); ++i)
        m_designMenu->addAction(type.designs[i]->name, this, [this, i] { chooseAlbumDesign(i); });
    // Reset before the first design is tried: a type without designs then ends with -1, not with
    // an index that belonged to the previous type.
    m_albumDesign = -1;
    chooseAlbumDesign(0);
}

void NewProductDialog::chooseAlbumDesign(int index)
{
    // A negative type index means that no type is chosen, and there is no design list to look
    // into.
    if (m_albumType < 0)
        return;
    const AlbumType& type = *m_priceList.albumTypes[m_albumType];
    // For a type with no designs the call with 0 ends here, as 0 >= 0, and clears the name and
    // picture left by the previous type.
    if (index < 0 || index >= int(type.designs.size())) {
        m_designText->setText(QString());
        showPreview(QImage());
        return;
    }
    m_designText->setText(type.designs[index]->name);
    showPreview(type.designs[index]->preview());
    m_albumDesign = index;
}

// Reuses the same labels and menus as prepareAlbum, so whichever of the two ran last decides what
// the dialog offers.
void NewProductDialog::prepareCalendar()
{
    m_title->setText(text("frmNew", "110.007", "Add new calendar"));
    m_typeLabel->setText(label("grids", "014", "Calendar type"));
    m_designLabel->setText(label("frmNew", "110.008", "Calendar design"));
    m_facts->setTitle(text("frmNew", "110.009", "Information"));
    m_typeMenu->clear();
    for (int i = 0; i < int(m_priceList.calendarTypes.size()); ++i)
        m_typeMenu->addAction(m_priceList.calendarTypes[i]->name, this, [this, i] { chooseCalendarType(i); });
    if (!m_priceList.calendarTypes.empty())
        chooseCalendarType(0);
}

// Follows the same steps as chooseAlbumType but keeps its own pair of indexes, so a calendar
// choice leaves the album's untouched.
void NewProductDialog::chooseCalendarType(int index)
{
    if (index < 0 || index >= int(m_priceList.calendarTypes.size()))
        return;
    const CalendarType& type = *m_priceList.calendarTypes[index];
    m_calendarType = index;
    m_typeText->setText(type.name);
    // Serves as both page count and photo count, one photo to a page: a type with 13 pages shows
    // 13 twice.
    const QString pages = QString::number(type.pages.size());
    setFacts({label("grids", "004", "Size"), label("frmNew", "110.006", "Pages count"),
              label("frmNew", "110.011", "Photos count"), label("frmNew", "110.010", "Price / page")},
             {sizeText(type.pageWidth, type.pageHeight), pages, pages,
              amountText(type.price, m_priceList.currency)});
    m_designMenu->clear();
    for (int i = 0; i < int(type.designs.size()); ++i)
        m_designMenu->addAction(type.designs[i]->name, this, [this, i] { chooseCalendarDesign(i); });
    // As with albums, -1 remains when the type offers no design.
    m_calendarDesign = -1;
    chooseCalendarDesign(0);
}

void NewProductDialog::chooseCalendarDesign(int index)
{
    if (m_calendarType < 0)
        return;
    const CalendarType& type = *m_priceList.calendarTypes[m_calendarType];
    if (index < 0 || index >= int(type.designs.size())) {
        m_designText->setText(QString());
        showPreview(QImage());
        return;
    }
    m_designText->setText(type.designs[index]->name);
    showPreview(type.designs[index]->image(CalendarDesign::Preview));
    // Recorded only once the index has passed the range test, so a stored design that is not -1
    // belongs to the chosen type.
    m_calendarDesign = index;
}
