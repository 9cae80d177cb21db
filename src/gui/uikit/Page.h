#pragma once

#include <QPointer>
#include <QWidget>

class PageControl;
class PageTab;

// One page of a PageControl with its own tab. The tab lives in the page
// control's header while the page belongs to a control; the page deletes it.
class Page : public QWidget {
    Q_OBJECT

public:
    // With a page control, the page is added to it at once (and becomes active).
    explicit Page(PageControl* pageCtrl = nullptr, const QString& caption = QString());
    ~Page() override;

    QString caption() const;
    void setCaption(const QString& caption);
    // The page's fill; also the active page's colour in the header band and the tab strips.
    QColor color() const { return m_color; }
    void setColor(const QColor& colour);
    PageControl* pageCtrl() const { return m_pageCtrl; }
    void setPageCtrl(PageControl* pageCtrl);
    PageTab* tab() const { return m_tab; }

Q_SIGNALS:
    // The page's tab was clicked and the page is now the active page.
    void shown();

private:
    friend class PageControl;

    PageTab* m_tab;
    QPointer<PageControl> m_pageCtrl;
    QColor m_color;
};
