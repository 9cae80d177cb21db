/*
 * Turns a folder or the basket into a list of paths, has a queue read the files, and fills the
 * picture list from the results. Both sources go through list(), which drops the old listing and
 * starts the queue; receive() then puts the results back into path order before place() makes the
 * items. A result is matched to its file by index alone, so counters, waiting results and items
 * are reset together. The listing is over when m_done reaches m_total.
 */
#include "browser/PictureBrowser.h"

#include "browser/BrowserSplitter.h"
#include "browser/PictureList.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
constexpr int CountPanelWidth = 85;

QIcon drawPlaceholder()
{
    QPixmap pixmap(ThumbnailQueue::Side, ThumbnailQueue::Side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel edges put the 1 pixel pen on whole pixels, which keeps the straight sides
    // sharp: a line centred on 8.5 covers 8 to 9.
    const QRectF frame(8.5, 12.5, 43, 35);
    painter.setPen(QPen(QColor(0x9e9e9e), 1));
    painter.setBrush(QColor(0xf5f5f5));
    painter.drawRoundedRect(frame, 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xbdbdbd));
    painter.drawEllipse(QPointF(20, 23), 4, 4);
    const QPointF hills[] = {{11, 45}, {24, 30}, {32, 38}, {39, 31}, {49, 45}};
    painter.drawPolygon(hills, 5);
    return QIcon(pixmap);
}
}

PictureBrowser::PictureBrowser(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PictureBrowser"));
    m_fileList.setFileType(FileList::Files);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_sourceBox = new QComboBox(this);
    // The entries stand in the order of the Source values, because source() and the captions use
    // those values as positions in the box.
    m_sourceBox->addItem(QStringLiteral("File system"));
    m_sourceBox->addItem(QStringLiteral("Basket"));
    layout->addWidget(m_sourceBox);
    m_splitter = new BrowserSplitter(this);
    createTree();
    createList();
    layout->addWidget(m_splitter, 1);
    layout->addWidget(createStatusBar());
    // Connected last: the first addItem() already changes the current index from -1 to 0, and
    // sourceChosen() needs the tree and the list to exist.
    connect(m_sourceBox, &QComboBox::currentIndexChanged, this, &PictureBrowser::sourceChosen);
    connect(&m_queue, &ThumbnailQueue::delivered, this, &PictureBrowser::receive);
}

void PictureBrowser::createTree()
{
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setReadOnly(true);
    m_folders->setOption(QFileSystemModel::DontWatchForChanges, true);
    m_tree = new QTreeView(m_splitter);
    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setModel(m_folders);
    m_tree->setHeaderHidden(true);
    for (int column = 1; column < m_folders->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setContextMenuPolicy(Qt::NoContextMenu);
    // setModel() gives the view a new selection model, so this connection has to come after it.
    // Keyboard moves and setCurrentIndex() arrive here as well as clicks.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    showFolder(m_folders->filePath(current));
            });
}

// The tree reads its first folders when it is first shown, so that a folder
// read then is already watched when the owner switched automatic refresh on
// after construction; a folder read before watching starts never shows the
// folders made in it later.
void PictureBrowser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_treeRooted)
        rootTree();
}

void PictureBrowser::rootTree()
{
    m_treeRooted = true;
    m_folders->setRootPath(QDir::rootPath());
    // Scrolling opens the parents of the home folder but does not make it current, so nothing is
    // listed until a folder is chosen.
    m_tree->scrollTo(m_folders->index(QDir::homePath()));
}

void PictureBrowser::createList()
{
    m_list = new PictureList(m_splitter);
    m_list->setObjectName(QStringLiteral("pictureList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_menu = new QMenu(m_list);
    m_selectAllAction = m_menu->addAction(QStringLiteral("Select all"), this, &PictureBrowser::selectAll);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { m_menu->popup(m_list->viewport()->mapToGlobal(position)); });
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 2);
}

QWidget* PictureBrowser::createStatusBar()
{
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_gauge = new QProgressBar(bar);
    m_gauge->setTextVisible(true);
    m_gauge->setFixedHeight(16);
    m_gauge->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_gauge->hide();
    // Keeps the gauge's room when it is hidden.
    auto* gaugeRoom = new QWidget(bar);
    auto* roomLayout = new QHBoxLayout(gaugeRoom);
    roomLayout->setContentsMargins(0, 0, 0, 0);
    roomLayout->addWidget(m_gauge);
    gaugeRoom->setFixedHeight(18);
    m_countLabel = new QLabel(bar);
    m_countLabel->setObjectName(QStringLiteral("countPanel"));
    m_countLabel->setFixedWidth(CountPanelWidth);
    m_countLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_countLabel->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(gaugeRoom, 1);
    layout->addWidget(m_countLabel);
    return bar;
}

QIcon PictureBrowser::placeholder()
{
    // Drawn on the first call, since a QPixmap needs the running application, and shared by all
    // later calls.
    static const QIcon icon = drawPlaceholder();
    return icon;
}

void PictureBrowser::setFileMasks(const QStringList& masks)
{
    m_fileMasks = masks.isEmpty() ? QStringList {QStringLiteral("*.*")} : masks;
    if (source() == Source::FileSystem && !m_shownFolder.isEmpty())
        showFolder(m_shownFolder);
}

void PictureBrowser::setForceThumbnail(bool force)
{
    if (force == m_forceThumbnail)
        return;
    m_forceThumbnail = force;
    if (source() == Source::FileSystem && !m_shownFolder.isEmpty())
        showFolder(m_shownFolder);
}

void PictureBrowser::setMultiSelect(bool multiSelect)
{
    m_list->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
}

void PictureBrowser::setFileSystemCaption(const QString& caption)
{
    m_sourceBox->setItemText(int(Source::FileSystem), caption);
}

void PictureBrowser::setBasketCaption(const QString& caption)
{
    m_sourceBox->setItemText(int(Source::Basket), caption);
}

void PictureBrowser::setThreadCount(int threads)
{
    m_queue.setThreadCount(threads);
}

PictureBrowser::Source PictureBrowser::source() const
{
    return m_sourceBox->currentIndex() == int(Source::Basket) ? Source::Basket : Source::FileSystem;
}

void PictureBrowser::setSource(Source source)
{
    // The box signals only a real change, so choosing the source already shown lists nothing anew.
    m_sourceBox->setCurrentIndex(int(source));
}

void PictureBrowser::sourceChosen(int index)
{
    const bool basket = index == int(Source::Basket);
    m_tree->setVisible(!basket);
    if (basket) {
        showBasket();
        return;
    }
    const QModelIndex current = m_tree->currentIndex();
    if (current.isValid())
        showFolder(m_folders->filePath(current));
    else
        clearList();
}

void PictureBrowser::addToBasket(const QString& path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(file).isFile() || m_basketFiles.contains(file))
        return;
    m_basketFiles.append(file);
    if (source() != Source::Basket)
        return;
    // Raising the total reopens the listing: with 3 of 3 files done it becomes 3 of 4, isListing()
    // is true again, and listed() follows once the new file is read.
    ++m_total;
    m_gauge->setMaximum(m_total);
    m_queue.append({file});
}

void PictureBrowser::clearBasket()
{
    m_basketFiles.clear();
    clearList();
}

// Leaves m_shownFolder alone, so refresh() can list the folder again. The queue is cancelled first
// because the indexes restart at 0, and an old result would be taken for the new file of the same
// index.
void PictureBrowser::clearList()
{
    m_queue.cancel();
    m_list->clear();
    m_items.clear();
    m_waiting.clear();
    m_earlyThumbnails.clear();
    m_nextIndex = 0;
    m_total = 0;
    m_done = 0;
    m_pictureCount = 0;
    m_gauge->hide();
    m_countLabel->clear();
}

void PictureBrowser::showFolder(const QString& folder)
{
    m_shownFolder = folder;
    // Auto-prepare is off in this file list, so the setters only store and the folder is scanned
    // once, by prepare().
    m_fileList.setFileMasks(m_fileMasks);
    m_fileList.setDirectory(folder);
    m_fileList.prepare();
    list(m_fileList.paths(), true, m_forceThumbnail);
}

// The basket holds a few pictures the customer chose: each gets its real
// thumbnail, embedded in the file or not.
void PictureBrowser::showBasket()
{
    list(m_basketFiles, false, true);
}

void PictureBrowser::list(const QStringList& paths, bool folderProgress, bool forceThumbnails)
{
    clearList();
    m_folderProgress = folderProgress;
    m_total = int(paths.size());
    // A range of 0 to 0 would turn the bar into a busy indicator, so an empty listing gets 0 to 1.
    m_gauge->setRange(0, qMax(1, m_total));
    m_gauge->setValue(0);
    m_gauge->setVisible(m_total > 0);
    showCounts();
    // Started even without paths: files appended later are read the same way.
    m_queue.start(paths, forceThumbnails);
    // Without paths no result comes to end the listing, so the signal is sent from here, before
    // list() returns.
    if (m_total == 0)
        Q_EMIT listed();
}

// Results may come in any order. With indexes 1, 0, 2 arriving, 1 waits, 0 is placed and releases
// 1, and then 2 is placed at once. Thumbnails skip the wait, as they change an item and not the
// order.
void PictureBrowser::receive(const QList<ThumbnailQueue::Result>& results)
{
    for (const ThumbnailQueue::Result& result : results) {
        if (result.kind == ThumbnailQueue::Result::Kind::Thumbnail) {
            setThumbnail(result.index, result.image);
            continue;
        }
        m_waiting.insert(result.index, result);
        while (m_waiting.contains(m_nextIndex))
            place(m_waiting.take(m_nextIndex++));
    }
    m_gauge->setValue(m_done);
    showCounts();
    if (!isListing()) {
        m_gauge->hide();
        Q_EMIT listed();
    }
}

void PictureBrowser::place(const ThumbnailQueue::Result& result)
{
    // A file that is no picture gets no item but still counts as done, and its turn lets the later
    // ones move up.
    if (result.kind != ThumbnailQueue::Result::Kind::Picture) {
        fileDone();
        return;
    }
    ++m_pictureCount;
    const QString caption = QStringLiteral("%1 (%2x%3)")
                                .arg(QFileInfo(result.path).fileName())
                                .arg(result.size.width())
                                .arg(result.size.height());
    auto* item = new QListWidgetItem(placeholder(), caption);
    item->setData(PictureList::PathRole, result.path);
    item->setToolTip(result.path);
    m_list->addItem(item);
    m_items.insert(result.index, item);
    // place() waits for earlier files, the thumbnail does not, so it may already be here. A file
    // is counted once: by setThumbnail() if a thumbnail came or will follow, otherwise here.
    if (m_earlyThumbnails.contains(result.index))
        setThumbnail(result.index, m_earlyThumbnails.take(result.index));
    else if (!result.thumbnailFollows)
        fileDone();
}

void PictureBrowser::setThumbnail(int index, const QImage& image)
{
    QListWidgetItem* item = m_items.value(index);
    // The item is not placed yet; place() takes the image up later, and the file is counted then.
    if (!item) {
        m_earlyThumbnails.insert(index, image);
        return;
    }
    // A null image leaves the placeholder standing, yet the file is finished.
    if (!image.isNull())
        item->setIcon(QIcon(QPixmap::fromImage(image)));
    fileDone();
}

void PictureBrowser::fileDone()
{
    ++m_done;
}

void PictureBrowser::showCounts()
{
    // While a folder is read, "3/10" means 3 pictures found so far among 10 files, not 3 files
    // read. For the basket the label is left as it is until the end, when both sources show the
    // caption and the number, as in "Pictures: 3".
    if (isListing() && m_folderProgress)
        m_countLabel->setText(QStringLiteral("%1/%2").arg(m_pictureCount).arg(m_total));
    else if (!isListing())
        m_countLabel->setText(m_pictureCaption + QStringLiteral(": ") + QString::number(m_pictureCount));
}

void PictureBrowser::selectAll()
{
    m_list->selectAll();
}

void PictureBrowser::refresh()
{
    if (source() == Source::Basket)
        showBasket();
    else if (!m_shownFolder.isEmpty())
        showFolder(m_shownFolder);
}

void PictureBrowser::selectFolder(const QString& folder)
{
    // If the basket was shown, this first lists the folder current in the tree; the folder asked
    // for replaces that listing below.
    setSource(Source::FileSystem);
    const QModelIndex index = m_folders->index(folder);
    if (!index.isValid()) {
        showFolder(folder);
        return;
    }
    m_tree->scrollTo(index);
    // Setting the index that is already current sends no signal, so the folder is listed directly;
    // in the other case the signal does it, and a call here would read the folder twice.
    if (m_tree->currentIndex() == index)
        showFolder(folder);
    else
        m_tree->setCurrentIndex(index);
}

void PictureBrowser::enableAutoRefresh()
{
    m_folders->setOption(QFileSystemModel::DontWatchForChanges, false);
}
