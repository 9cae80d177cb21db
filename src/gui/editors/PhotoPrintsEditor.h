#pragma once

#include "editors/PrintSettings.h"
#include "editors/ProductEditor.h"

#include <QSet>
#include <QTimer>

class QAction;
class QLabel;
class QLineEdit;
class FramedText;
class PhotoPrint;
class Picture;
class PreviewWindow;

// The photo prints page of the order: one grid row per photo print of the
// order's photo list, a toolbar of settings that acts on new pictures, the
// selected rows or every print, adding pictures (open dialog, dropped
// files), copying and deleting rows, and the totals. Every change goes
// through the photos' setters, which price them; the editor shows what they
// give. Thumbnails come from a PictureLoader: rows show a stand-in until
// theirs arrives. Interface thread only.
class PhotoPrintsEditor : public ProductEditor {
    Q_OBJECT

public:
    enum class Choice { New, Selected, All };

    PhotoPrintsEditor(Order& order, const Language& language, QWidget* parent = nullptr);
    ~PhotoPrintsEditor() override;

    // Menus, drop-down lists and the "new" and "all" settings from the
    // price list; "new" checked; texts and totals shown. Run after each
    // price list load.
    void initCatalogue() override;
    // One row per photo of the order, in list order; the last selected.
    void rebuildFromOrder() override;
    // Removes every row; "new" checked and shown.
    void clearEditor() override;
    void showTotals() override;
    // Deletes the selected rows with their photos; the row that takes the
    // focused index is selected, else the last row.
    void deleteSelected() override;
    // Adds the files in order with the "new" settings, under the progress
    // window; unsupported files are skipped. Cancel stops before the next
    // file; added photos stay.
    void addFiles(const QStringList& paths) override;
    // A new photo of the focused row's picture with the same settings.
    void copyRow() override;
    // Opens the preview window on the focused print (modal).
    void showPreview();
    // Marks rows whose picture file is gone.
    void checkFiles();

    // Toolbar changes, as the controls (and the preview window) make them.
    void chooseNew() override;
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

    Choice choice() const;
    const PrintSettings& newProps() const { return m_newProps; }
    const PrintSettings& selectedProps() const { return m_selectedProps; }
    const PrintSettings& allProps() const { return m_allProps; }
    const PrintSettings* currentProps() const { return m_currentProps; }
    PhotoPrint* rowPhoto(int row) const;
    QMenu* sizeMenu() const { return m_sizeMenu; }
    QMenu* effectMenu() const { return m_effectMenu; }
    QMenu* contextMenu() const { return m_contextMenu; }
    PreviewWindow* previewWindow() const { return m_preview; }
    // What the toolbar shows.
    QString sizeText() const;
    QString effectText() const;
    QString countText() const;
    bool fitChecked() const;
    bool correctionChecked() const;
    // Enables the row-dependent items of the context menu for a row (-1:
    // none), as a right click does before showing it.
    void prepareContextMenu(int row);

Q_SIGNALS:
    void rowsChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createToolbar();
    void createGrid();
    void createMenus();
    void applyLanguage() override;
    void showProps(const PrintSettings& props);
    void showEmptyProps();
    void setCountBox(qint32 count);
    void applyChange(const std::function<void(PrintSettings&)>& store,
                     const std::function<void(PhotoPrint*, const PrintSettings&)>& set);
    void refreshRow(int row) override;
    void refreshPhotoRow(PhotoPrint* photo);
    // Rows whose picture got its thumbnail, gathered while thumbnails arrive
    // and shown in one pass over the rows (one pass per arrival would cost
    // rows x pictures for a large drop).
    void noteThumbnail(Picture* picture);
    void refreshThumbnails();
    QPixmap thumbnailOf(PhotoPrint* photo, bool missing);
    void afterRowsChange() override;
    void refreshPreview();
    void cellSelected(int row);
    void cellEdited(int column, int row, const QString& value);
    bool acceptCell(int column, int row, QString& value);
    void prepareSizeIcons(int row);
    void sizeMenuShown();

    PrintSettings m_newProps;
    PrintSettings m_selectedProps;
    PrintSettings m_allProps;
    PrintSettings* m_currentProps = &m_newProps;
    PreviewWindow* m_preview = nullptr;
    QSet<const Picture*> m_readyThumbnails;
    QTimer m_thumbnailTimer;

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
    GradientButton* m_previewButton = nullptr;
    QMenu* m_sizeMenu = nullptr;
    QMenu* m_effectMenu = nullptr;
    QMenu* m_contextMenu = nullptr;
    QAction* m_addAction = nullptr;
    QAction* m_previewAction = nullptr;
    QAction* m_deleteAction = nullptr;
};
