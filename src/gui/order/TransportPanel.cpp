/*
 * Shows one transport as a foldable panel: a title and price row, with address, phone, e-mail and
 * web entries below it. Setting an entry's text fits the labels to the current width and then
 * restyles them, since a new text can turn an entry into a link or back. mailUrl and webUrl decide
 * what counts as a link, and both the styling and the click handling ask them. A left click on a
 * link opens it; one on another label or the bare panel emits chosen.
 */
#include "order/TransportPanel.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QToolButton>
#include <QUrlQuery>

namespace {

// The columns keep a 4 pixel gap: captions run from 4 to 44 with values at 48, and the web caption
// from 252 to 292 with its value at 296.
constexpr int captionLeft = 4;
constexpr int captionWidth = 40;
constexpr int valueLeft = 48;
constexpr int webCaptionLeft = 252;
constexpr int webValueLeft = 296;
constexpr int rowTops[] = { 24, 40, 56 };
constexpr int rowHeight = 16;

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

bool isWebScheme(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

}

TransportPanel::TransportPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TransportPanel"));
    setAttribute(Qt::WA_Hover);
    m_defaultColor = palette().color(QPalette::Button);
    m_textColor = palette().color(QPalette::WindowText);
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(QStringLiteral("bExpand"));
    m_toggle->setAutoRaise(true);
    m_toggle->setGeometry(2, 2, 16, 16);
    QFont bold = font();
    bold.setBold(true);
    m_toggle->setFont(bold);
    connect(m_toggle, &QToolButton::clicked, this, [this] { setExpanded(!isExpanded()); });

    m_title = addLabel(20, 4, 0, Qt::AlignLeft);
    m_title->setObjectName(QStringLiteral("lTitle"));
    m_title->setFont(bold);
    m_price = addLabel(0, 4, 0, Qt::AlignRight);
    m_price->setObjectName(QStringLiteral("lPrice"));
    m_price->setFont(bold);
    m_addressCaption = addLabel(captionLeft, rowTops[0], captionWidth, Qt::AlignRight);
    m_addressValue = addLabel(valueLeft, rowTops[0], 0, Qt::AlignLeft);
    m_phoneCaption = addLabel(captionLeft, rowTops[1], captionWidth, Qt::AlignRight);
    m_phoneValue = addLabel(valueLeft, rowTops[1], 0, Qt::AlignLeft);
    m_emailCaption = addLabel(captionLeft, rowTops[2], captionWidth, Qt::AlignRight);
    m_emailValue = addLabel(valueLeft, rowTops[2], webCaptionLeft - valueLeft - 4, Qt::AlignLeft);
    m_emailValue->setObjectName(QStringLiteral("lEmail"));
    m_webCaption = addLabel(webCaptionLeft, rowTops[2], captionWidth, Qt::AlignRight);
    m_webValue = addLabel(webValueLeft, rowTops[2], 0, Qt::AlignLeft);
    m_webValue->setObjectName(QStringLiteral("lWeb"));
    // Must come after the toggle is created, because it sets the toggle's text.
    setExpanded(false);
    refreshColours();
}

// A width of 0 marks a label that resizeEvent sizes later. The y is raised by 2, so row tops 24,
// 40 and 56 give labels at 22, 38 and 54 that touch without overlapping. The event filter lets the
// panel handle clicks that land on the label.
QLabel* TransportPanel::addLabel(int x, int y, int width, Qt::Alignment alignment)
{
    auto* label = new QLabel(this);
    // Plain text without a buddy: every character, "&" too, shows as given.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setGeometry(x, y - 2, width, rowHeight);
    label->installEventFilter(this);
    return label;
}

void TransportPanel::setTitle(const QString& text)
{
    m_titleText = text;
    elideValues();
    refreshColours();
}

void TransportPanel::setAddress(const QString& text)
{
    m_address = text;
    elideValues();
    refreshColours();
}

void TransportPanel::setPhone(const QString& text)
{
    m_phone = text;
    elideValues();
    refreshColours();
}

void TransportPanel::setEmail(const QString& text)
{
    m_email = text;
    elideValues();
    refreshColours();
}

void TransportPanel::setWebText(const QString& text)
{
    m_webText = text;
    m_webValue->setText(text);
    placeWebEntry();
    refreshColours();
}

void TransportPanel::setWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    m_webAddress = url.isValid() && isWebScheme(url) ? url : QUrl();
    refreshColours();
}

void TransportPanel::setPrice(const QString& text)
{
    m_price->setText(text);
    // A new price changes the label's width and so the room left for the title. The handler
    // doesn't use its event, so null is fine.
    resizeEvent(nullptr);
    refreshColours();
}

void TransportPanel::setCaptions(const QString& address, const QString& phone, const QString& email,
                                 const QString& web)
{
    m_addressCaption->setText(address);
    m_phoneCaption->setText(phone);
    m_emailCaption->setText(email);
    m_webCaption->setText(web);
    layoutRows();
}

void TransportPanel::layoutRows()
{
    // The caption column is 40 pixels unless a caption needs more.
    int captions = captionWidth;
    for (QLabel* caption : { m_addressCaption, m_phoneCaption, m_emailCaption, m_webCaption })
        captions = std::max(captions, caption->fontMetrics().horizontalAdvance(caption->text()) + 2);
    // With a widest caption text of 50 pixels the column becomes 52 and the extra 12, which moves
    // the values from 48 to 60.
    m_captionExtra = captions - captionWidth;
    for (QLabel* caption : { m_addressCaption, m_phoneCaption, m_emailCaption })
        caption->setGeometry(captionLeft, caption->y(), captions, rowHeight);
    for (QLabel* value : { m_addressValue, m_phoneValue, m_emailValue })
        value->move(valueLeft + m_captionExtra, value->y());
    // Runs after the moves, because the value widths are worked out from each label's x.
    resizeEvent(nullptr);
}

void TransportPanel::setLinkHints(const QString& email, const QString& web)
{
    m_emailHint = email;
    elideValues();
    // Kept on the label until refreshColours, which shows it only while the web entry is a link.
    m_webValue->setProperty("linkHint", web);
    refreshColours();
}

void TransportPanel::setDefaultColor(const QColor& colour)
{
    m_defaultColor = colour;
    update();
}

// No label is hidden or shown here; they keep their places, and the fixed height alone decides how
// much of the panel is visible.
void TransportPanel::setExpanded(bool expanded)
{
    m_toggle->setText(expanded ? QStringLiteral("-") : QStringLiteral("+"));
    setFixedHeight(expanded ? ExpandedHeight : CollapsedHeight);
}

// An empty result means that there is no link. The address comes from the stored e-mail, not from
// the label, whose text may be shortened.
QUrl TransportPanel::mailUrl() const
{
    if (m_email.isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(m_email);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QLatin1Char('"') + m_subject + QLatin1Char('"'));
    url.setQuery(query);
    return url;
}

QUrl TransportPanel::webUrl() const
{
    // An address without a text gives no link, as there would be nothing to click.
    return m_webText.isEmpty() ? QUrl() : m_webAddress;
}

void TransportPanel::styleLink(QLabel* label, bool isLink)
{
    QFont font = label->font();
    font.setUnderline(isLink);
    label->setFont(font);
    setTextColour(label, isLink ? m_linkColor : m_textColor);
    label->setCursor(isLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TransportPanel::refreshColours()
{
    for (QLabel* value : { m_title, m_addressValue, m_phoneValue })
        setTextColour(value, m_textColor);
    for (QLabel* tag : { m_addressCaption, m_phoneCaption, m_emailCaption, m_webCaption, m_price })
        setTextColour(tag, m_tagColor);
    styleLink(m_emailValue, !mailUrl().isEmpty());
    const bool webLink = !webUrl().isEmpty();
    styleLink(m_webValue, webLink);
    m_webValue->setToolTip(webLink ? m_webValue->property("linkHint").toString() : QString());
}

void TransportPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_coloring && m_hovered ? m_overColor : m_defaultColor);
    if (isExpanded()) {
        painter.setPen(Qt::gray);
        // Runs between the title row, which ends at 18, and the first entry at 22.
        painter.drawLine(1, 20, width() - 1, 20);
    }
}

void TransportPanel::resizeEvent(QResizeEvent*)
{
    // The price is placed first, since the title takes what it leaves. On a panel 400 wide, a
    // price text of 52 gives a label of 60 at x 336, and the title gets 312, ending 4 pixels
    // before it.
    const int priceWidth = m_price->fontMetrics().horizontalAdvance(m_price->text()) + 8;
    m_price->setGeometry(width() - priceWidth - 4, m_price->y(), priceWidth, rowHeight);
    m_title->setGeometry(20, m_title->y(), std::max(0, m_price->x() - 24), rowHeight);
    for (QLabel* value : { m_addressValue, m_phoneValue })
        value->resize(std::max(0, width() - value->x() - 4), rowHeight);
    placeWebEntry();
}

void TransportPanel::placeWebEntry()
{
    // On a narrow panel the web entry moves left, over the end of the
    // e-mail column, so that the link shows whole.
    int captionX = webCaptionLeft + m_captionExtra;
    // The extra counts twice: once for the shift of the whole web column and once for its own
    // wider caption. With an extra of 12 the caption runs from 264 to 316 and the value starts at
    // 320.
    int valueX = webValueLeft + 2 * m_captionExtra;
    const int needed = m_webValue->fontMetrics().horizontalAdvance(m_webValue->text()) + 4;
    // On a panel 400 wide without extra, a web text needing 150 overflows by 296 + 150 - 396 = 50.
    // The caption moves to 202 and the value to 246, which leaves exactly 150 for the text and
    // cuts the e-mail to 150.
    const int overflow = valueX + needed - (width() - 4);
    if (overflow > 0) {
        captionX -= overflow;
        valueX -= overflow;
    }
    m_webCaption->setGeometry(captionX, m_webCaption->y(), captionWidth + m_captionExtra, rowHeight);
    m_webValue->setGeometry(valueX, m_webValue->y(), std::max(0, width() - valueX - 4), rowHeight);
    m_emailValue->resize(std::max(0, captionX - m_emailValue->x() - 4), rowHeight);
    // Comes last, because the texts are shortened to the widths just set.
    elideValues();
}

// Works from the stored full texts, so a text shortened on a narrow panel comes back whole when
// the panel widens.
void TransportPanel::elideValues()
{
    // The title names the transport in its tool tip also when it fits.
    showElided(m_title, m_titleText, m_titleText);
    showElided(m_addressValue, m_address, QString());
    showElided(m_phoneValue, m_phone, QString());
    showElided(m_emailValue, m_email, m_emailHint);
}

void TransportPanel::showElided(QLabel* label, const QString& full, const QString& hint)
{
    // Before the first layout the label has no width to fit.
    const QString shown = label->width() > 0 ? label->fontMetrics().elidedText(full, Qt::ElideRight, label->width())
                                             : full;
    label->setText(shown);
    // A text that fits shows only the hint. A shortened one shows the full text, followed by the
    // hint on a second line unless that is empty or would repeat it.
    if (shown == full || hint == full || hint.isEmpty())
        label->setToolTip(shown == full ? hint : full);
    else
        label->setToolTip(full + QLatin1Char('\n') + hint);
}

void TransportPanel::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void TransportPanel::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void TransportPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT chosen();
}

bool TransportPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The type test has to stay first: the cast is valid only for a mouse event.
    if (event->type() != QEvent::MouseButtonRelease
        || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    if (watched == m_emailValue && !mailUrl().isEmpty())
        openUrl(mailUrl());
    else if (watched == m_webValue && !webUrl().isEmpty())
        openUrl(webUrl());
    else
        Q_EMIT chosen();
    // Ends the release here, so that it doesn't go on to mouseReleaseEvent and emit chosen a
    // second time or along with an opened link.
    return true;
}
