/*
 * Shows a modal message with an icon and one to three buttons, and returns the result of the
 * button chosen. The constructor does all the layout once: it measures the text and the captions,
 * fixes the window size from them, and only then places the text, icon and button panel, which are
 * positioned from that size. A button click or Escape ends in done(), whose value exec() hands
 * back through ask(). Positions are worked out for left-to-right layouts and mirrored by
 * visualRect() for the others.
 */
#include "dialogs/MessageDialog.h"

#include "config/Language.h"
#include "imaging/WinColor.h"
#include "uikit/GradientButton.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>

namespace {

constexpr int DialogColour = 14014643;
constexpr int PanelColour = 12773117;
constexpr int TextLeft = 50;
constexpr int TextTop = 15;
constexpr int IconLeft = 9;
constexpr int IconSize = 32;
constexpr int PanelHeight = 33;
constexpr int ButtonTop = 7;
constexpr int ButtonWidth = 74;
constexpr int ButtonHeight = 21;
constexpr int ButtonGap = 22;
constexpr int ButtonMargin = 12;
// Room beside a caption inside its button (the rounded face and the focus).
constexpr int CaptionPadding = 16;
constexpr int MinimumWidthForGroups = 214;
constexpr int HeightBelowText = 59;
constexpr int WidthBesideText = 100;

// Rounded on every corner, a cream face that turns white to grey-blue when
// focused, the gradient running across.
GradientButtonFace buttonFace()
{
    GradientButtonFace face;
    face.standardFace = { WinColor::toColor(15793151), WinColor::toColor(0xF0FBFF) };
    face.focusedFace = { WinColor::toColor(0xFFFFFF), WinColor::toColor(12632971) };
    face.style = AllCorners;
    face.gradientType = GradientButtonFace::GradientType::Horizontal;
    return face;
}

QStyle::StandardPixmap standardPixmap(MessageDialog::Icon icon)
{
    switch (icon) {
    case MessageDialog::Icon::Error: return QStyle::SP_MessageBoxCritical;
    case MessageDialog::Icon::Question: return QStyle::SP_MessageBoxQuestion;
    case MessageDialog::Icon::Warning: return QStyle::SP_MessageBoxWarning;
    case MessageDialog::Icon::Information: break;
    }
    return QStyle::SP_MessageBoxInformation;
}

QScreen* screenOf(QWidget* owner)
{
    // Without an owner the primary screen decides how wide the text may run.
    if (owner && owner->screen())
        return owner->screen();
    return QGuiApplication::primaryScreen();
}

}

MessageDialog::MessageDialog(QWidget* owner, const Language& language, const QString& title,
                         const QString& text, Icon icon, Buttons buttons)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowStaysOnTopHint)
    , m_escapeResult(escapeResult(buttons))
{
    setWindowTitle(title);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, WinColor::toColor(DialogColour));
    setPalette(colours);

    const QList<ButtonChoice> choices = buttonChoices(language, buttons);
    const QSize textSize = layoutText(text);
    const int buttonWidth = buttonWidthFor(choices);
    // The wider of text and buttons wins. Two buttons of 74 need 2 * 74 + 22 + 2 * 12 = 194
    // pixels, and a text 100 wide needs 200; the minimum for groups then raises the width to 214.
    int clientWidth = std::max(textSize.width() + WidthBesideText, groupWidth(choices, buttonWidth) + 2 * ButtonMargin);
    if (choices.size() > 1)
        clientWidth = std::max(clientWidth, MinimumWidthForGroups);
    // The button panel takes 33 of the 59 pixels below the text, which leaves a gap of 26 above
    // it.
    const int clientHeight = TextTop + textSize.height() + HeightBelowText;
    // Must come before the placing below, which reads rect() and height().
    setFixedSize(clientWidth, clientHeight);

    m_textLabel->setGeometry(QStyle::visualRect(layoutDirection(), rect(),
                                          QRect(QPoint(TextLeft, TextTop), textSize)));
    createIcon(icon);
    createButtons(choices, clientWidth, buttonWidth);
    centreOver(owner);
}

int MessageDialog::ask(QWidget* owner, const Language& language, const QString& title,
                     const QString& text, Icon icon, Buttons buttons)
{
    // The dialog lives on the stack, so it and its child widgets are gone when the result is
    // returned.
    MessageDialog dialog(owner, language, title, text, icon, buttons);
    return dialog.exec();
}

void MessageDialog::reject()
{
    // QDialog calls this for Escape. Its own version would return Rejected, which need not match a
    // result that the shown buttons can give.
    done(m_escapeResult);
}

void MessageDialog::closeEvent(QCloseEvent* event)
{
    // The window has no close button: a close request (window manager,
    // Alt+F4) is refused; only the buttons and Escape answer.
    event->ignore();
}

QList<MessageDialog::ButtonChoice> MessageDialog::buttonChoices(const Language& language, Buttons buttons)
{
    const QString yes = language.text(QStringLiteral("standards"), QStringLiteral("006"), QStringLiteral("Yes"));
    const QString no = language.text(QStringLiteral("standards"), QStringLiteral("007"), QStringLiteral("No"));
    const QString cancel = language.text(QStringLiteral("standards"), QStringLiteral("005"), QStringLiteral("Cancel"));
    // The order counts twice: it is the order on screen, and createButtons() makes the first
    // choice the default button with the focus.
    switch (buttons) {
    case Buttons::Ok: return { { QStringLiteral("OK"), ResultOk } };
    case Buttons::OkCancel: return { { QStringLiteral("OK"), ResultOk }, { QStringLiteral("Mégse"), ResultCancel } };
    case Buttons::YesNoCancel: return { { yes, ResultYes }, { no, ResultNo }, { cancel, ResultCancel } };
    case Buttons::YesNo: break;
    }
    return { { yes, ResultYes }, { no, ResultNo } };
}

int MessageDialog::escapeResult(Buttons buttons)
{
    // Each answer is also that of a button in the same set, so callers have no extra result to
    // handle; with a lone OK button, Escape counts as OK.
    switch (buttons) {
    case Buttons::Ok: return ResultOk;
    case Buttons::YesNo: return ResultNo;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel: break;
    }
    return ResultCancel;
}

void MessageDialog::createIcon(Icon icon)
{
    auto* iIcon = new QLabel(this);
    iIcon->setObjectName(QStringLiteral("iIcon"));
    iIcon->setPixmap(style()->standardIcon(standardPixmap(icon), nullptr, this).pixmap(IconSize, IconSize));
    iIcon->setGeometry(QStyle::visualRect(layoutDirection(), rect(),
                                          QRect(IconLeft, TextTop, IconSize, IconSize)));
}

QSize MessageDialog::layoutText(const QString& text)
{
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("lText"));
    // Keeps markup characters in a message visible as typed instead of having them read as rich
    // text.
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setWordWrap(true);
    m_textLabel->setText(text);
    // Half the screen's width is the wrapping limit, 960 pixels on a screen 1920 wide; a shorter
    // text yields a narrower size.
    const int wrapWidth = screenOf(parentWidget())->geometry().width() / 2;
    // The height of 0 is no limit: the returned rectangle grows downwards with the wrapped lines.
    const QRect measured = QFontMetrics(font()).boundingRect(
        QRect(0, 0, wrapWidth, 0), Qt::TextWordWrap | Qt::TextExpandTabs, text);
    return measured.size();
}

int MessageDialog::buttonWidthFor(const QList<ButtonChoice>& choices) const
{
    // All buttons share the width of the longest caption: 70 pixels of text give 86, while 50 give
    // 66 and stay at the minimum of 74.
    int width = ButtonWidth;
    const QFontMetrics metrics(font());
    for (const ButtonChoice& choice : choices)
        width = std::max(width, metrics.horizontalAdvance(choice.caption) + CaptionPadding);
    return width;
}

int MessageDialog::groupWidth(const QList<ButtonChoice>& choices, int buttonWidth)
{
    const int count = static_cast<int>(choices.size());
    // Gaps lie only between buttons, so three of 74 take 3 * 74 + 2 * 22 = 266 pixels.
    return buttonWidth * count + ButtonGap * (count - 1);
}

void MessageDialog::createButtons(const QList<ButtonChoice>& choices, int clientWidth, int buttonWidth)
{
    m_buttonPanel = new QWidget(this);
    m_buttonPanel->setObjectName(QStringLiteral("pButton"));
    m_buttonPanel->setAutoFillBackground(true);
    QPalette colours = m_buttonPanel->palette();
    colours.setColor(QPalette::Window, WinColor::toColor(PanelColour));
    m_buttonPanel->setPalette(colours);
    m_buttonPanel->setGeometry(0, height() - PanelHeight, clientWidth, PanelHeight);

    // Centres the group: in a window 290 wide, three buttons of 74 start at (290 - 266) / 2 = 12,
    // the margin.
    int left = (clientWidth - groupWidth(choices, buttonWidth)) / 2;
    for (const ButtonChoice& choice : choices) {
        auto* button = new GradientButton(choice.caption, m_buttonPanel);
        button->setFace(buttonFace());
        // Read before the append below, so it is true for the first button alone.
        button->setDefault(m_buttons.isEmpty());
        button->setGeometry(QStyle::visualRect(layoutDirection(), m_buttonPanel->rect(),
                                               QRect(left, ButtonTop, buttonWidth, ButtonHeight)));
        const int result = choice.result;
        // The result is captured by value because the list of choices is gone by the time a button
        // is clicked.
        connect(button, &QAbstractButton::clicked, this, [this, result] { done(result); });
        m_buttons.append(button);
        left += buttonWidth + ButtonGap;
    }
    // Relies on at least one choice, which buttonChoices() gives for every set.
    m_buttons.first()->setFocus();
}

void MessageDialog::centreOver(QWidget* owner)
{
    // The owner may be a widget inside a window, so its top-level window is used; its frame is in
    // screen coordinates, as move() expects for a window.
    const QRect area = owner ? owner->window()->frameGeometry()
                             : screenOf(nullptr)->availableGeometry();
    // Subtracting the dialog's own centre turns the wanted centre into a top-left corner.
    move(area.center() - rect().center());
}
