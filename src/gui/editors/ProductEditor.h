#pragma once

#include <QMenu>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QMimeData;
class GradientButton;
class GradientCheckBox;
class Grid;
class Picture;
class Language;
class Order;
class PictureLoader;
class TotalsBar;

// What the product editors share: the order and language they work on, a
// picture loader, the grid of products (one row each) with its quality
// column and file drops, the "new" / "selected" choice boxes, drop-down menus
// opened from a framed field or its button, the buttons and totals under the
// grid, and the messages shown to the user. The editors add their columns,
// settings and rules. Interface thread only.
class ProductEditor : public QWidget {
    Q_OBJECT

public:
    ProductEditor(Order& order, const Language& language, QWidget* parent);

    // After each price list load (the order was emptied first): menus,
    // settings, texts and totals; "new" chosen.
    virtual void initCatalogue() = 0;
    // The rows of the order's products (after a load).
    virtual void rebuildFromOrder() = 0;
    // Forgets every row (before the order is cleared).
    virtual void clearEditor() = 0;
    // Adds the files in order with the "new" settings.
    virtual void addFiles(const QStringList& paths) = 0;
    virtual void deleteSelected() = 0;
    virtual void copyRow() = 0;
    virtual void chooseNew() = 0;
    virtual void showTotals() = 0;

    Grid* grid() const { return m_grid; }
    PictureLoader& loader() const { return *m_loader; }
    Order& order() const { return m_order; }
    const Language& language() const { return m_language; }
    QString totalCountText() const;
    QString totalPriceText() const;
    // The file paths of a drop; empty when it carries none.
    static QStringList droppedPaths(const QMimeData* mime);
    // The open dialog (replaced by tests); returns the chosen files.
    std::function<QStringList()> openDialog;

Q_SIGNALS:
    // A message the user was shown (for the window's status, and tests).
    void messageShown(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void applyLanguage() = 0;
    // Shows the row's item again after a change.
    virtual void refreshRow(int row) = 0;
    // Enables what needs rows; the editors call it after rows come or go.
    virtual void afterRowsChange() = 0;

    QString text(const char* section, const char* key, const char* defaultText) const;
    static GradientButton* newButton(const char* name, const QString& caption, QWidget* parent);
    static GradientCheckBox* newCheckBox(const char* name, QWidget* parent);
    static GradientCheckBox* newRadioBox(const char* name, QWidget* parent, int group);
    // The "new" and "selected" radio boxes of one choice group.
    void createChoices(QWidget* parent, int group, const char* selectedName);
    // `menu` pops up over `field` when the field or `button` is clicked.
    void attachMenu(QMenu* menu, QWidget* field, GradientButton* button);
    // One menu item per entry of a price list, which applies it; returns the
    // entries' names in list order.
    template <typename Entries, typename Apply>
    QStringList fillMenu(QMenu* menu, const Entries& entries, Apply apply)
    {
        menu->clear();
        QStringList names;
        for (const auto& entry : entries) {
            auto* item = entry.get();
            menu->addAction(item->name, this, [apply, item] { apply(item); });
            names << item->name;
        }
        return names;
    }
    // A grid of whole rows whose columns stay in place.
    Grid* newGrid(const char* name, bool multiSelect);
    static void addQualityColumn(Grid& grid);
    // The quality column's image of a picture: the damaged mark for a file
    // cut short, else its resolution quality.
    static int qualityImage(const Picture& picture, int quality);
    // The grid with its quality column first; the editor adds the others,
    // then finishGrid() colours the rows, takes file drops and lays it out.
    void startGrid(const char* name, bool multiSelect);
    void finishGrid();
    // The file paths a drag carries are read once, when it enters `grid`
    // (a drag of thousands of pictures is asked about at every mouse move);
    // the grid's drag-over and drop hooks take them from draggedPaths().
    void readDragsOnEntry(Grid& grid);
    const QStringList& draggedPaths() const { return m_draggedPaths; }
    // Rows for which `unfinished` holds are drawn in red.
    void markUnfinishedRows(const std::function<bool(int row)>& unfinished);
    // The totals bar, not yet laid out; the editor adds its buttons.
    void createTotals();
    // The row buttons (add, delete, `extraButton` when given, copy) and the
    // totals under the grid; returns the extra button.
    GradientButton* createFooter(const char* extraButton = nullptr);
    void applyTotalsLanguage();
    void applyFooterLanguage();
    void showSums(qint32 count, double price);
    void selectLastRow();
    // A new last row for `item`, shown.
    int appendRow(void* item);
    // One row for each of `count` items in list order; the last selected.
    void appendRows(int count, const std::function<void*(int)>& item);
    // Removes every row and checks "new".
    void clearRows();
    // "new" chosen, texts, totals and controls shown; after a price list load.
    void showCatalogue();
    // Enables `controls` when there are rows; without rows "new" is chosen
    // again. Returns whether there are rows.
    bool enableForRows(std::initializer_list<QWidget*> controls);
    QStringList chosenFiles();
    // The open dialog's filters: all pictures, then one per format.
    QString openFilter() const;
    virtual void addFromDialog();
    // The files the client can open as pictures, in order.
    static QStringList supportedPictures(const QStringList& paths);
    // The files that cannot be placed: no picture, a folder or gone.
    static QStringList refusedFiles(const QStringList& paths);
    // Shows `message` in a box and announces it.
    void showMessage(const QString& message);
    // Tells that the named picture files just added are cut short; nothing
    // without names.
    void reportDamaged(const QStringList& names);
    // Asks `question`; true when answered Yes.
    bool confirm(const QString& question);

    Order& m_order;
    const Language& m_language;
    PictureLoader* m_loader;
    Grid* m_grid = nullptr;
    GradientCheckBox* m_newCheck = nullptr;
    GradientCheckBox* m_selectedCheck = nullptr;
    TotalsBar* m_totals = nullptr;
    GradientButton* m_addButton = nullptr;
    GradientButton* m_deleteButton = nullptr;
    GradientButton* m_copyButton = nullptr;

private:
    void popupMenu(QMenu* menu, QWidget* field);

    std::vector<std::pair<QWidget*, QMenu*>> m_menuFields;
    QStringList m_draggedPaths;
};
