/*
 * Draws the start-up picture with a version text and a small scrolling log of status lines.
 * addLine() and setLastLine() change the label texts and then call refresh(), which paints and
 * runs pending events itself, so the lines show even before the application's event loop has
 * started.
 */
#include "shell/SplashScreen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

constexpr int Width = 326;
constexpr int Height = 217;
// With four lines of 16 pixels the tops are 152, 168, 184 and 200; the last ends at 216, just
// inside the height of 217.
constexpr int FirstLineTop = 152;
constexpr int LineStep = 16;

}

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setFixedSize(Width, Height);

    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(QStringLiteral(":/lumora/splash.png")));
    picture->setScaledContents(true);
    picture->setGeometry(rect());

    m_versionLabel = new QLabel(QStringLiteral("Ver: 3.1.3"), this);
    m_versionLabel->setObjectName(QStringLiteral("lVersion"));
    m_versionLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QPalette white = m_versionLabel->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_versionLabel->setPalette(white);
    m_versionLabel->setGeometry(Width - 168, 6, 160, 16);

    for (int i = 0; i < LineCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("l%1").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        QPalette black = label->palette();
        black.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(black);
        label->setGeometry(12, FirstLineTop + i * LineStep, Width - 24, LineStep);
        m_lines[i] = label;
    }

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void SplashScreen::addLine(const QString& text)
{
    // Copies from the top down, so each text is read before it is overwritten; the opposite
    // direction would spread the bottom text over all lines.
    for (int i = 0; i + 1 < LineCount; ++i)
        m_lines[i]->setText(m_lines[i + 1]->text());
    m_lines[LineCount - 1]->setText(text);
    refresh();
}

void SplashScreen::setLastLine(const QString& text)
{
    m_lines[LineCount - 1]->setText(text);
    refresh();
}

QString SplashScreen::line(int number) const
{
    // Numbers count from 1 while m_lines counts from 0; a number outside the range gives a null
    // string.
    if (number < 1 || number > LineCount)
        return {};
    return m_lines[number - 1]->text();
}

void SplashScreen::refresh()
{
    if (isVisible())
        repaint();
    // Pending events run here, so other slots may be called before addLine() or setLastLine()
    // returns.
    QCoreApplication::processEvents();
}
