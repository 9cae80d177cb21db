#pragma once

#include "editors/CalendarSettings.h"
#include "editors/ProductEditor.h"

#include <QHash>
#include <QImage>
#include <QStringList>

#include <functional>

class Calendar;
class CalendarDesign;
class CalendarPage;
class CompositePage;
class Effect;
class FramedText;
class Picture;
class QLabel;
class QScrollArea;

// The calendar page of the order: the calendars in one grid (incomplete
// ones in red, left out of the totals), the pages of the selected calendar
// in a second grid, and a preview of the selected page as its design lays it
// out. Pictures are dropped onto page rows or the preview, or added into the
// empty pages; the tool box sets effect and correction for new pictures, the
// selected pages or every page. Pictures decode on the loader's threads and
// the preview shows the display image once it arrives. Interface thread
// only.
class CalendarEditor : public ProductEditor {
    Q_OBJECT

public:
    enum class Choice { New, Selected, All };

    CalendarEditor(Order& order, const Language& language, QWidget* parent = nullptr);
    ~CalendarEditor() override;

    // After start-up and a price list update: effects, settings, texts.
    void initCatalogue() override;
    // One row per calendar of the order; the first is selected.
    void rebuildFromOrder() override;
    // Forgets every row and hides the preview (a new order).
    void clearEditor() override;
    // The calendars' rows and the totals of the complete calendars.
    void showTotals() override;

    // A calendar of the type and design (indexes as the new calendar dialog
    // gives them), 1 copy, selected.
    Calendar* addCalendar(int typeIndex, int designIndex);
    // Opens the new calendar dialog; tests answer it.
    void newCalendarFromDialog();
    void copyRow() override;
    // Asks first; Yes removes the selected calendar.
    void deleteSelected() override;
    void selectCalendar(int row);
    void selectPage(int row);

    // Files dropped onto page row `row`: one file replaces that page's
    // picture, several fill the empty pages. When any file is no picture, a
    // folder or gone, nothing changes and the refusal is shown; false then.
    bool dropFiles(int row, const QStringList& files);
    // The supported files, in order, onto the empty pages from the first;
    // surplus files are left out. Returns how many were placed.
    int fillEmptyPages(const QStringList& files);
    // The supported files onto the shown calendar's empty pages.
    void addFiles(const QStringList& paths) override;
    // The selected pages lose their pictures.
    void removePictures();
    // The focused page to `to` as the calendar moves pages (exchange with an
    // empty page, else shift the pages between).
    void movePicture(int from, int to);
    void rotate(bool right);

    void choose(Choice choice);
    void chooseNew() override;
    Choice choice() const;
    const CalendarSettings& settings(Choice choice) const;
    void applyEffect(Effect* effect);
    void applyCorrection(bool correction);

    Calendar* currentCalendar() const { return m_calendar; }
    CalendarPage* selectedPage() const { return m_page; }
    Grid* pageGrid() const { return m_pages; }
    CompositePage* compositePage() const { return m_view; }
    QWidget* previewBox() const;
    QMenu* effectMenu() const { return m_effectMenu; }
    // How often the preview was laid out anew (its cache missed).
    int previewBuilds() const { return m_previewBuilds; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void applyLanguage() override;
    void refreshRow(int row) override;
    void afterRowsChange() override;

private:
    // What the preview shows; it is laid out again only when one differs.
    struct PreviewKey {
        const Calendar* calendar = nullptr;
        const void* layout = nullptr;
        const Picture* picture = nullptr;
        int rotation = -1;
        int effect = -1;
        bool operator==(const PreviewKey&) const = default;
    };

    void createWidgets();
    void createToolBar(QWidget* bar);
    void createCalendarGrid();
    void createPageGrid();
    void refreshPageRow(int row);
    void fillPageRows();
    void afterPageRows();
    void selectRow(int row);
    void showPreview();
    void buildPreview(CalendarPage* page);
    void fitPreview();
    QImage designImage(const CalendarDesign* design, int which);
    QImage pageBackground(const CalendarPage* page);
    void displayImageReady(Picture* picture);
    bool acceptPageEdit(int column, int row, QString& value);
    void pageEdited(int column, int row, const QString& value);
    void calendarEdited(int column, int row, const QString& value);
    void gridDropped(const QMimeData* mime, QObject* source, int row);
    void showSettings(const CalendarSettings& settings);
    // The settings of the checked choice.
    CalendarSettings& current();
    void forTargets(const std::function<void(CalendarPage&)>& apply);
    void refreshCalendar();

    Calendar* m_calendar = nullptr;
    CalendarPage* m_page = nullptr;
    CalendarSettings m_newProps;
    CalendarSettings m_selectedProps;
    CalendarSettings m_allProps;
    PreviewKey m_shown;
    int m_previewBuilds = 0;
    QHash<QPair<const CalendarDesign*, int>, QImage> m_designImages;

    Grid* m_pages = nullptr;
    QScrollArea* m_scroll = nullptr;
    CompositePage* m_view = nullptr;
    // Beside the calendars; the footer's add and delete act on pages.
    GradientButton* m_newButton = nullptr;
    GradientButton* m_deleteCalendarButton = nullptr;
    // New, selected, all.
    GradientCheckBox* m_choices[3] = {};
    GradientCheckBox* m_correctionCheck = nullptr;
    QLabel* m_effectLabel = nullptr;
    FramedText* m_effectText = nullptr;
    GradientButton* m_effectButton = nullptr;
    QMenu* m_effectMenu = nullptr;
    GradientButton* m_upButton = nullptr;
    GradientButton* m_rotateLeftButton = nullptr;
    GradientButton* m_rotateRightButton = nullptr;
    GradientButton* m_downButton = nullptr;
};
