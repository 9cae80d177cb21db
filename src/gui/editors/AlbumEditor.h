#pragma once

#include "composite/FontList.h"
#include "editors/AlbumSettings.h"
#include "editors/ProductEditor.h"

#include <QHash>
#include <QImage>
#include <QStringList>

#include <functional>

class Album;
class ColourPicker;
class AlbumDesign;
class AlbumPage;
class AlbumPicture;
class AlbumText;
class QComboBox;
class QLayout;
class QDropEvent;
class FramedText;
class CompositePage;
class Picture;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;

// The album page of the order: the albums in a grid (unfinished ones in
// red), the pages of the selected album as thumbnails, the layouts of its
// type, and the shown page on a composite page where pictures are dropped
// onto places and texts typed into the selected text places. Pages are
// added per click up to the type's largest page count and deleted down to
// its least. Pictures decode on the loader's threads; a page shows each
// picture as its display image arrives. Interface thread only.
class AlbumEditor : public ProductEditor {
    Q_OBJECT

public:
    // The tool box acts on what is placed next, on the selected places, or
    // on every place of the shown page.
    enum class Mode { New, Selected, WholePage };

    AlbumEditor(Order& order, const Language& language, QWidget* parent = nullptr);
    ~AlbumEditor() override;

    // After start-up and a price list update: captions, texts, totals.
    void initCatalogue() override;
    // One row per album of the order; the first is selected.
    void rebuildFromOrder() override;
    // Forgets every row, page and thumbnail (a new order).
    void clearEditor() override;
    // Totals and the shown album's row.
    void showTotals() override;

    // An album of the type and design (indexes as the new album dialog
    // gives them), 1 copy, the type's least pages of its first layout.
    Album* addAlbum(int typeIndex, int designIndex);
    void copyRow() override;
    // Asks first; Yes removes the selected album.
    void deleteSelected() override;
    void selectAlbum(int row);
    void showPage(int index);
    // The selected layout (the first without one) as many times as the
    // pages-per-click value; stops with "Max pagecount!" at the limit.
    void addPages();
    // The selected pages while more than the type's least remain.
    void deletePages();
    // Pages per click: numbers are kept within 1..15, other text restores.
    void typePageCount(const QString& text);
    // Into the selected text places of the shown page, cut at 255.
    void typeText(const QString& text);
    // Places the files into the shown page's place `index` (first file).
    bool placeFiles(int index, const QStringList& files);
    // A picture dropped on page `pageIndex`'s thumbnail: into its first
    // empty place (the first file). Non-pictures, folders and vanished
    // files are refused with a message and nothing changes.
    bool placeOnPage(int pageIndex, const QStringList& files);

    void chooseMode(Mode mode);
    void chooseNew() override;
    Mode mode() const { return m_mode; }
    const AlbumSettings& settings(Mode mode) const;
    void applyFit(bool fit);
    // Quarter turns of the pictures the mode acts on.
    void rotatePictures(bool right);
    // Half turn of the texts the mode acts on.
    void turnTexts();
    // Bold, italic or underline on or off; in whole-page mode on every text
    // of every page of the album.
    void applyStyleBit(int bit, bool on);
    void applyAlignment(int alignment);
    void applyCorrection(bool correction);
    // An effect of the price list, by its position there.
    void applyEffect(int index);
    // A Windows colour value for the texts.
    void applyColour(qint32 colour);
    // A font of the price list's font list, by its position there.
    void chooseFont(int index);
    // Whole numbers set the size (below 1 shows 1); other text shows the
    // design's default size again.
    void typeFontSize(const QString& text);

    // Moves the page at `from` to `to` and shows it there.
    void movePage(int from, int to);
    // Gives the shown page the type's layout at `index` (entries kept as far
    // as the new layout has rectangles).
    void changeLayout(int index);
    // The add-picture rule: a selected page fills its places from the first
    // (replacing pictures); without selected places the files fill the
    // empty places of every page in order; else the selected places.
    // Surplus files are left out. Returns how many were placed.
    int addPictures(const QStringList& files);
    // The add-picture rule for the files of the open dialog.
    void addFiles(const QStringList& paths) override;
    // Clears the pictures and texts of the places the mode acts on.
    void clearPlaces();

    Album* shownAlbum() const { return m_album; }
    AlbumPage* shownPage() const { return m_page; }
    CompositePage* compositePage() const { return m_view; }
    QListWidget* pageList() const { return m_pages; }
    QListWidget* layoutList() const { return m_layouts; }
    int pagesPerClick() const { return m_pagesPerClick; }
    // Opens the new album dialog; tests answer it.
    void newAlbumFromDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void applyLanguage() override;
    void refreshRow(int row) override;
    void afterRowsChange() override;

private:
    void createWidgets();
    void createGrid();
    void createAlbumButtons(QLayout* layout);
    void rebuildPageList();
    void rebuildLayoutList();
    void refreshThumbnail(int index);
    QImage pageThumbnail(AlbumPage* page);
    static void markWorstQuality(QImage& thumbnail, const AlbumPage& page);
    QImage designBackground(const AlbumDesign* design);
    void requestPictures(AlbumPage* page);
    void displayImageReady(Picture* picture);
    void refuseFiles(const QStringList& files);
    void selectedText(int index);
    void selectedPicture(int index);
    void fitShownPage();
    int layoutRowOf(const QDropEvent& drag) const;
    bool dragFilesOverPages(QDropEvent* drag);
    void chooseDesign(int row, const QString& name);
    bool placeOne(AlbumPage* page, int slot, const QString& file);
    void createToolBox(QWidget* box);
    void showSettings(const AlbumSettings& settings);
    void forTargets(const std::function<void(AlbumPicture&)>& onPicture,
                    const std::function<void(AlbumText&)>& onText, bool everyPage = false);
    AlbumSettings& current();
    QString familyOf(const QString& fontName) const;
    void enableStyles(const QString& fontName);

    Album* m_album = nullptr;
    AlbumPage* m_page = nullptr;
    int m_pagesPerClick = 1;
    Mode m_mode = Mode::New;
    AlbumSettings m_settings[3];
    FontList m_fonts;
    QHash<const AlbumDesign*, QImage> m_backgrounds;

    QListWidget* m_pages = nullptr;
    QListWidget* m_layouts = nullptr;
    QScrollArea* m_scroll = nullptr;
    CompositePage* m_view = nullptr;
    CompositePage* m_thumbnailView = nullptr;
    // The footer's new and delete buttons; add and delete act on pages.
    GradientButton* m_newButton = nullptr;
    GradientButton* m_deleteAlbumButton = nullptr;
    QLineEdit* m_pageCount = nullptr;
    GradientButton* m_pageCountUp = nullptr;
    GradientButton* m_pageCountDown = nullptr;
    QLabel* m_pageCountLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QLineEdit* m_text = nullptr;
    // New, selected, whole page.
    GradientCheckBox* m_modeChecks[3] = {};
    GradientCheckBox* m_fitCheck = nullptr;
    GradientCheckBox* m_alignChecks[3] = {};
    GradientCheckBox* m_styleChecks[3] = {};
    GradientButton* m_rotatePicLeft = nullptr;
    GradientButton* m_rotatePicRight = nullptr;
    GradientButton* m_turnText = nullptr;
    GradientCheckBox* m_correctionCheck = nullptr;
    QLabel* m_effectLabel = nullptr;
    FramedText* m_effectText = nullptr;
    GradientButton* m_effectButton = nullptr;
    QMenu* m_effectMenu = nullptr;
    ColourPicker* m_colourPicker = nullptr;
    GradientButton* m_addPictureButton = nullptr;
    GradientButton* m_clearButton = nullptr;
    QComboBox* m_fontBox = nullptr;
    QLineEdit* m_fontSize = nullptr;
};
