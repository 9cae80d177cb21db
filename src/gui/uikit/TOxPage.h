#pragma once

#include <QPointer>
#include <QWidget>

class TOxPageControl;
class TOxPageTab;

// One page of a TOxPageControl with its own tab. The tab lives in the page
// control's header while the page belongs to a control; the page deletes it.
class TOxPage : public QWidget {
    Q_OBJECT

public:
    // With a page control, the page is added to it at once (and becomes active).
    explicit TOxPage(TOxPageControl* pageCtrl = nullptr, const QString& caption = QString());
    ~TOxPage() override;

    QString caption() const;
    void setCaption(const QString& caption);
    // The page's fill; also the active page's colour in the header band and the tab strips.
    QColor color() const { return m_color; }
    void setColor(const QColor& colour);
    TOxPageControl* pageCtrl() const { return m_pageCtrl; }
    void setPageCtrl(TOxPageControl* pageCtrl);
    TOxPageTab* tab() const { return m_tab; }

Q_SIGNALS:
    // The page's tab was clicked and the page is now the active page.
    void shown();

private:
    friend class TOxPageControl;

    TOxPageTab* m_tab;
    QPointer<TOxPageControl> m_pageCtrl;
    QColor m_color;
};
