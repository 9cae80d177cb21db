#pragma once

#include <QColor>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

// One delivery option under the order form's map: title and price on a
// collapsed line of 22 pixels; expanded (73 pixels) also address, phone,
// e-mail and web page, the last two as links. A click anywhere but on a
// link emits chosen().
class TransportPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int CollapsedHeight = 22;
    static constexpr int ExpandedHeight = 73;

    explicit TransportPanel(QWidget* parent = nullptr);

    void setTitle(const QString& text);
    void setAddress(const QString& text);
    void setPhone(const QString& text);
    void setEmail(const QString& text);
    void setWebText(const QString& text);
    // The page the web value opens; only http and https addresses are taken.
    void setWebAddress(const QString& address);
    void setPrice(const QString& text);
    void setCaptions(const QString& address, const QString& phone, const QString& email, const QString& web);
    void setLinkHints(const QString& email, const QString& web);
    void setSubject(const QString& subject) { m_subject = subject; }
    void setDefaultColor(const QColor& colour);
    void setOverColor(const QColor& colour) { m_overColor = colour; }
    void setColoring(bool on) { m_coloring = on; }

    qint32 transportId() const { return m_transportId; }
    void setTransportId(qint32 id) { m_transportId = id; }

    bool isExpanded() const { return height() == ExpandedHeight; }
    void setExpanded(bool expanded);

    // The mailto: link of the e-mail value; empty without an e-mail.
    QUrl mailUrl() const;
    // The web value's page; empty unless both its text and a web address are set.
    QUrl webUrl() const;

    // Opens a link; QDesktopServices::openUrl unless replaced.
    std::function<void(const QUrl&)> openUrl;

Q_SIGNALS:
    void chosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addLabel(int x, int y, int width, Qt::Alignment alignment);
    void layoutRows();
    void placeWebEntry();
    // Fits the title and the values into their places again.
    void elideValues();
    // Shows `full` in `label`, ending in "…" when too long for it; the tool
    // tip then shows the whole text before `hint`.
    static void showElided(QLabel* label, const QString& full, const QString& hint);
    void refreshColours();
    void styleLink(QLabel* label, bool isLink);

    QToolButton* m_toggle;
    QLabel* m_title;
    QLabel* m_price;
    QLabel* m_addressCaption;
    QLabel* m_addressValue;
    QLabel* m_phoneCaption;
    QLabel* m_phoneValue;
    QLabel* m_emailCaption;
    QLabel* m_emailValue;
    QLabel* m_webCaption;
    QLabel* m_webValue;
    QString m_titleText;
    QString m_address;
    QString m_phone;
    QString m_email;
    QString m_emailHint;
    QString m_webText;
    QUrl m_webAddress;
    QString m_subject;
    QColor m_defaultColor;
    QColor m_overColor;
    QColor m_tagColor = QColor(0x80, 0, 0);
    QColor m_textColor;
    QColor m_linkColor = Qt::blue;
    // Pixels the caption column grew beyond 40 for the longest caption.
    int m_captionExtra = 0;
    bool m_coloring = false;
    bool m_hovered = false;
    qint32 m_transportId = -1;
};
