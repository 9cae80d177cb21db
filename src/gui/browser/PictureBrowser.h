#pragma once

#include "browser/FileList.h"
#include "imaging/ThumbnailQueue.h"

#include <QAction>
#include <QHash>
#include <QIcon>
#include <QMap>
#include <QStringList>
#include <QWidget>

class PictureList;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidgetItem;
class QMenu;
class QProgressBar;
class BrowserSplitter;
class QTreeView;

// Shows, as 60 x 60 thumbnails, either the pictures of a folder chosen in a
// folder tree or the pictures collected in the basket; its items are dragged
// onto the product editors. Files are read on a thread pool: the list fills
// with placeholders as the sizes come and the thumbnails replace them as
// they are made; choosing another folder drops the rest of the old work.
// Interface thread only.
class PictureBrowser : public QWidget {
    Q_OBJECT

public:
    enum class Source { FileSystem = 0, Basket = 1 };

    explicit PictureBrowser(QWidget* parent = nullptr);

    const QStringList& fileMasks() const { return m_fileMasks; }
    // Lists the folder chosen in the tree again.
    void setFileMasks(const QStringList& masks);
    const QStringList& basketFiles() const { return m_basketFiles; }
    // Real thumbnails for every picture of a folder, not only for those with
    // an embedded one (the basket always has them); lists the shown folder
    // again.
    void setForceThumbnail(bool force);
    void setMultiSelect(bool multiSelect);
    void setPictureCaption(const QString& caption) { m_pictureCaption = caption; }
    void setSelectAllCaption(const QString& caption) { m_selectAllAction->setText(caption); }
    void setFileSystemCaption(const QString& caption);
    void setBasketCaption(const QString& caption);
    // The read threads; the processor's cores by default.
    void setThreadCount(int threads);

    // Appends an existing file that is not in the basket yet; shown at once
    // when the basket is listed. Other paths are ignored.
    void addToBasket(const QString& path);
    // Empties the basket and the list.
    void clearBasket();
    void clearList();
    // Lists the pictures of `folder`; a missing folder lists nothing.
    void showFolder(const QString& folder);
    void showBasket();
    void selectAll();
    // Lists the shown folder or the basket again.
    void refresh();
    // Chooses `folder` in the tree, which lists it.
    void selectFolder(const QString& folder);
    // The tree follows changes of the file system.
    void enableAutoRefresh();

    Source source() const;
    void setSource(Source source);
    // The folder last listed; empty when none.
    const QString& shownFolder() const { return m_shownFolder; }
    // Files of the current listing still being read.
    bool isListing() const { return m_done < m_total; }
    int pictureCount() const { return m_pictureCount; }

    QComboBox* sourceBox() const { return m_sourceBox; }
    QTreeView* folderTree() const { return m_tree; }
    PictureList* pictureList() const { return m_list; }
    QProgressBar* gauge() const { return m_gauge; }
    QLabel* countLabel() const { return m_countLabel; }
    // The placeholder shown until (or instead of) a thumbnail.
    static QIcon placeholder();

Q_SIGNALS:
    // Every file of the current listing was read.
    void listed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createTree();
    void rootTree();
    void createList();
    QWidget* createStatusBar();
    void sourceChosen(int index);
    void list(const QStringList& paths, bool folderProgress, bool forceThumbnails);
    void receive(const QList<ThumbnailQueue::Result>& results);
    void place(const ThumbnailQueue::Result& result);
    void setThumbnail(int index, const QImage& image);
    void fileDone();
    void showCounts();

    QStringList m_fileMasks {QStringLiteral("*.*")};
    QStringList m_basketFiles;
    bool m_forceThumbnail = false;
    QString m_pictureCaption = QStringLiteral("Pictures");
    FileList m_fileList;
    ThumbnailQueue m_queue;

    QComboBox* m_sourceBox = nullptr;
    BrowserSplitter* m_splitter = nullptr;
    QFileSystemModel* m_folders = nullptr;
    QTreeView* m_tree = nullptr;
    bool m_treeRooted = false;
    PictureList* m_list = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_selectAllAction = nullptr;
    QProgressBar* m_gauge = nullptr;
    QLabel* m_countLabel = nullptr;

    // The listing: files given, files finished, pictures among them.
    QString m_shownFolder;
    bool m_folderProgress = false;
    int m_total = 0;
    int m_done = 0;
    int m_pictureCount = 0;
    // Results wait here until every earlier file is placed, so that the
    // list keeps the order the files were found in.
    int m_nextIndex = 0;
    QMap<int, ThumbnailQueue::Result> m_waiting;
    QHash<int, QListWidgetItem*> m_items;
    QHash<int, QImage> m_earlyThumbnails;
};
