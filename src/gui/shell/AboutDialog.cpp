/*
 * Lays the dialog out by fixed coordinates over a splash picture that fills it, with no layout
 * object. The constructor leaves both version labels empty, and setVersion fills them later. The
 * input handlers end the dialog through accept(), while keys other than Return and Enter go on to
 * QDialog, which rejects on Escape.
 */
#include "shell/AboutDialog.h"

#include "config/Language.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int Width = 326;
constexpr int Height = 217;

QLabel* makeLabel(QWidget* parent, const QString& name, const QColor& colour, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

}

AboutDialog::AboutDialog(const Language& language, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
{
    setWindowTitle(language.text(QStringLiteral("frmMain"), QStringLiteral("000.011"), QStringLiteral("About...")));
    setFixedSize(Width, Height);

    // Created before the text labels, because later siblings are stacked on top and the picture
    // would otherwise cover them.
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(QStringLiteral(":/lumora/splash.png")));
    picture->setScaledContents(true);
    picture->setGeometry(rect());

    m_versionLabel = makeLabel(this, QStringLiteral("lVersion"), Qt::white, false);
    m_versionLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The label spans x = 158 to 318 (326 - 168, then 160 wide), which leaves 8 pixels to the
    // right edge.
    m_versionLabel->setGeometry(Width - 168, 6, 160, 16);

    auto* lTitle = makeLabel(this, QStringLiteral("lTitle"), Qt::black, true);
    lTitle->setText(language.text(QStringLiteral("frmMain"), QStringLiteral("000.012"),
        QStringLiteral("Lumora 3 – photo ordering client")));
    lTitle->setGeometry(12, 156, Width - 24, 18);

    m_versionLine = makeLabel(this, QStringLiteral("lVer"), Qt::black, false);
    m_versionLine->setGeometry(12, 178, Width - 24, 18);
}

void AboutDialog::setVersion(const QString& versionLabel, const QString& versionLine)
{
    m_versionLabel->setText(versionLabel);
    m_versionLine->setText(versionLine);
}

void AboutDialog::mouseReleaseEvent(QMouseEvent* event)
{
    // Reacts to the release, not the press, and ignores the other mouse buttons.
    if (event->button() == Qt::LeftButton)
        accept();
}

void AboutDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
