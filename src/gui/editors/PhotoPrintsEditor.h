#pragma once

#include "editors/PrintSettings.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class FramedText;
class GradientButton;
class GradientCheckBox;
class Grid;
class Language;
class Order;
class PhotoPrint;
class Picture;
class PictureLoader;
class PreviewWindow;

// The photo prints page of the order: one grid row per photo print of the
// order's photo list, a toolbar of settings that acts on new pictures, the
// selected rows or every print, adding pictures (open dialog, dropped
// files), copying and deleting rows, and the totals. Every change goes
// through the photos' setters, which price them; the editor shows what they
// give. Thumbnails come from a PictureLoader: rows show a stand-in until
// theirs arrives. Interface thread only.
class PhotoPrintsEditor : public QWidget {
    Q_OBJECT

public:
    enum class Choice { New, Selected, All };

    PhotoPrintsEditor(Order& order, const Language& language, QWidget* parent = nullptr);
    ~PhotoPrintsEditor() override;

    // Menus, drop-down lists and the "new" and "all" settings from the
    // price list; "new" checked; texts and totals shown. Run after each
    // price list load.
    void initCatalogue();
    // One row per photo of the order, in list order; the last selected.
    void rebuildFromOrder();
    // Removes every row; "new" checked and shown.
    void clearEditor();
    void showTotals();
    // Deletes the selected rows with their photos; the row that takes the
    // focused index is selected, else the last row.
    void deleteSelected();
    // Adds the files in order with the "new" settings, under the progress
    // window; unsupported files are skipped. Cancel stops before the next
    // file; added photos stay.
    void addFiles(const QStringList& paths);
    // A new photo of the focused row's picture with the same settings.
    void copyRow();
    // Opens the preview window on the focused print (modal).
    void showPreview();
    // Marks rows whose picture file is gone.
    void checkFiles();

    // Toolbar changes, as the controls (and the preview window) make them.
    void chooseNew();
    void chooseSelected();
    void chooseAll();
    void applySize(PhotoSize* size);
    void applyEffect(Effect* effect);
    void applyCount(qint32 count);
    void applyFit(bool fit);
    void applyCorrection(bool correction);
    void incrementCount();
    void decrementCount();
    // A typed count: a whole number is applied (below 1 shows and applies
    // 1); other text is replaced by the stored count.
    void typeCount(const QString& text);
    // Toggles the FIT or correction box and applies it.
    void toggleFit();
    void toggleCorrection();
    // The file paths of a drop; empty when it carries none.
    static QStringList droppedPaths(const QMimeData* mime);

    Choice choice() const;
    const PrintSettings& newProps() const { return m_newProps; }
    const PrintSettings& selectedProps() const { return m_selectedProps; }
    const PrintSettings& allProps() const { return m_allProps; }
    const PrintSettings* currentProps() const { return m_currentProps; }
    Grid* grid() const { return m_grid; }
    PhotoPrint* rowPhoto(int row) const;
    QMenu* sizeMenu() const { return m_sizeMenu; }
    QMenu* effectMenu() const { return m_effectMenu; }
    QMenu* contextMenu() const { return m_contextMenu; }
    PictureLoader& loader() const { return *m_loader; }
    PreviewWindow* previewWindow() const { return m_preview; }
    Order& order() const { return m_order; }
    const Language& language() const { return m_language; }
    // What the toolbar shows.
    QString sizeText() const;
    QString effectText() const;
    QString countText() const;
    bool fitChecked() const;
    bool correctionChecked() const;
    QString totalCountText() const;
    QString totalPriceText() const;
    // The open dialog (replaced by tests); returns the chosen files.
    std::function<QStringList()> openDialog;
    // Enables the row-dependent items of the context menu for a row (-1:
    // none), as a right click does before showing it.
    void prepareContextMenu(int row);

Q_SIGNALS:
    void rowsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString text(const char* section, const char* key, const char* defaultText) const;
    void createToolbar();
    void createGrid();
    void createButtons();
    void createMenus();
    void applyLanguage();
    void showProps(const PrintSettings& props);
    void showEmptyProps();
    void setCountBox(qint32 count);
    void applyChange(const std::function<void(PrintSettings&)>& store,
                     const std::function<void(PhotoPrint*, const PrintSettings&)>& set);
    int appendRow(PhotoPrint* photo);
    void refreshRow(int row);
    void refreshPhotoRow(PhotoPrint* photo);
    void refreshThumbnails(Picture* picture);
    QPixmap thumbnailOf(PhotoPrint* photo, bool missing);
    void selectLastRow();
    void afterRowsChange();
    void refreshPreview();
    void cellSelected(int row);
    void cellEdited(int column, int row, const QString& value);
    bool acceptCell(int column, int row, QString& value);
    void prepareSizeIcons(int row);
    void sizeMenuShown();
    void addFromDialog();
    void popupMenu(QMenu* menu, QWidget* field);

    Order& m_order;
    const Language& m_language;
    PictureLoader* m_loader;
    PrintSettings m_newProps;
    PrintSettings m_selectedProps;
    PrintSettings m_allProps;
    PrintSettings* m_currentProps = &m_newProps;
    PreviewWindow* m_preview = nullptr;

    GradientCheckBox* m_newCheck = nullptr;
    GradientCheckBox* m_selectedCheck = nullptr;
    GradientCheckBox* m_allCheck = nullptr;
    QLabel* m_sizeLabel = nullptr;
    FramedText* m_sizeText = nullptr;
    GradientButton* m_sizeButton = nullptr;
    QLabel* m_countLabel = nullptr;
    QLineEdit* m_countBox = nullptr;
    GradientButton* m_incButton = nullptr;
    GradientButton* m_decButton = nullptr;
    QLabel* m_effectLabel = nullptr;
    FramedText* m_effectText = nullptr;
    GradientButton* m_effectButton = nullptr;
    GradientCheckBox* m_fitCheck = nullptr;
    GradientCheckBox* m_correctionCheck = nullptr;
    Grid* m_grid = nullptr;
    GradientButton* m_addButton = nullptr;
    GradientButton* m_deleteButton = nullptr;
    GradientButton* m_previewButton = nullptr;
    GradientButton* m_copyButton = nullptr;
    QLabel* m_sumLabel = nullptr;
    QLabel* m_countTotal = nullptr;
    QLabel* m_valueLabel = nullptr;
    QLabel* m_priceTotal = nullptr;
    QMenu* m_sizeMenu = nullptr;
    QMenu* m_effectMenu = nullptr;
    QMenu* m_contextMenu = nullptr;
    QAction* m_addAction = nullptr;
    QAction* m_previewAction = nullptr;
    QAction* m_deleteAction = nullptr;
};
