/*
 * Shows the editor's focused print large and turns clicks and keys in this window into calls on
 * the photo prints editor. Toolbar changes go to the editor, and the widgets are filled again from
 * its values in refreshPreview(). Moving or deleting changes the editor's grid first and then runs
 * loadPreview(), which reads the selection back from that grid, so both windows share one current
 * row. Pictures take two paths to the panel: at once from whatever the cache holds, and later
 * through displayImageReady(). Key events of the child widgets pass through eventFilter() and end
 * in handleKey(), as do key releases that reach the dialog itself.
 */
#include "editors/PreviewWindow.h"

#include "config/Language.h"
#include "editors/PhotoPrintsEditor.h"
#include "grid/Grid.h"
#include "imaging/ImagePanel.h"
#include "order/PhotoPrint.h"
#include "order/Picture.h"
#include "order/PictureLoader.h"
#include "uikit/FramedText.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The large picture's written size: a print's rendering is made this size
// and shown unscaled.
constexpr QSize PictureSize {650, 487};

// The parent supplies both the style that draws the icon and the ownership, so nothing here needs
// deleting.
QToolButton* flatButton(const char* name, QStyle::StandardPixmap icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(24, 24));
    // Without focus, a click on an arrow leaves the keyboard where it was, for instance in the
    // count box.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The fixed square suits the one-character captions used below; a longer caption would not widen
// the button.
GradientButton* smallButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new GradientButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(22, 22);
    return button;
}

}

PreviewWindow::PreviewWindow(PhotoPrintsEditor& editor)
    : QDialog(&editor, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Lumora - Előnézet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* toolbar = new QWidget(this);
    createToolbar(toolbar);
    layout->addWidget(toolbar);
    m_panel = new ImagePanel(this);
    m_panel->setObjectName(QStringLiteral("iPreview"));
    m_panel->setMinimumSize(PictureSize);
    m_panel->setPosition(5);
    m_panel->setProportional(1);
    m_panel->setBorder(Qt::NoPen);
    layout->addWidget(m_panel, 1);
    m_buttonBar = new QWidget(this);
    m_buttonBar->setObjectName(QStringLiteral("pButton"));
    createButtonBar(m_buttonBar);
    layout->addWidget(m_buttonBar);
    // The texts must be in place before the size is fixed below, since their widths count in
    // sizeHint() and the window cannot grow afterwards.
    applyLanguage();
    // A single border: the window keeps the size that gives the picture
    // its written size below the toolbar.
    setFixedSize(sizeHint());
    // findChildren() searches the whole tree but finds just the widgets that exist now, so this
    // has to follow both bars. A control created later would get its keys without passing the
    // filter.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    connect(&m_editor.loader(), &PictureLoader::displayImageReady, this, &PreviewWindow::displayImageReady);
}

void PreviewWindow::createToolbar(QWidget* bar)
{
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    rows->addLayout(row);
    m_sizeLabel = new QLabel(bar);
    m_sizeText = new FramedText(bar);
    m_sizeText->setObjectName(QStringLiteral("stSize"));
    m_sizeText->setMinimumWidth(110);
    m_sizeButton = smallButton("bSize", QStringLiteral("▼"), bar);
    m_countLabel = new QLabel(bar);
    m_countBox = new QLineEdit(bar);
    m_countBox->setObjectName(QStringLiteral("eCount"));
    m_countBox->setFixedWidth(44);
    m_incButton = smallButton("bIncCount", QStringLiteral("+"), bar);
    m_decButton = smallButton("bDecCount", QStringLiteral("-"), bar);
    m_effectLabel = new QLabel(bar);
    m_effectText = new FramedText(bar);
    m_effectText->setObjectName(QStringLiteral("stEffect"));
    m_effectText->setMinimumWidth(80);
    m_effectButton = smallButton("bEffect", QStringLiteral("▼"), bar);
    m_fitCheck = new GradientCheckBox(bar);
    m_fitCheck->setObjectName(QStringLiteral("cbFit"));
    m_correctionCheck = new GradientCheckBox(bar);
    m_correctionCheck->setObjectName(QStringLiteral("cbCorrection"));
    // This list sets the order from left to right; the two check boxes go into a second row below.
    for (QWidget* control : std::initializer_list<QWidget*> {
             m_sizeLabel, m_sizeText, m_sizeButton, m_countLabel, m_countBox, m_incButton, m_decButton,
             m_effectLabel, m_effectText, m_effectButton})
        row->addWidget(control);
    row->addStretch(1);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_fitCheck);
    checks->addSpacing(12);
    checks->addWidget(m_correctionCheck);
    checks->addStretch(1);
    rows->addLayout(checks);

    connect(m_sizeButton, &QAbstractButton::clicked, this, &PreviewWindow::openSizeMenu);
    connect(m_effectButton, &QAbstractButton::clicked, this, &PreviewWindow::openEffectMenu);
    // The count buttons bypass this window: the box keeps its old number until refreshPreview()
    // writes the new one.
    connect(m_incButton, &QAbstractButton::clicked, &m_editor, &PhotoPrintsEditor::incrementCount);
    connect(m_decButton, &QAbstractButton::clicked, &m_editor, &PhotoPrintsEditor::decrementCount);
    connect(m_fitCheck, &GradientCheckBox::clicked, this, [this] { m_editor.applyFit(m_fitCheck->isChecked()); });
    connect(m_correctionCheck, &GradientCheckBox::clicked, this,
            [this] { m_editor.applyCorrection(m_correctionCheck->isChecked()); });
    // textEdited comes from the user's typing and not from setText(), so the count written by
    // refreshPreview() does not come back as a new entry.
    connect(m_countBox, &QLineEdit::textEdited, this, [this](const QString& typed) {
        bool whole = false;
        // The number itself is dropped; the conversion just tells whether the text is a whole
        // number. "12" and " 12 " go on to the editor as typed, while an empty box or "3x" changes
        // nothing, so the user can clear the field and type again. "-2" passes too, so the range
        // is the editor's matter.
        typed.trimmed().toInt(&whole);
        if (whole)
            m_editor.typeCount(typed);
    });
}

void PreviewWindow::openSizeMenu()
{
    // The menu is the editor's own, so its actions work as if chosen there. It opens with its
    // corner on the text's top left corner and covers the field.
    m_editor.sizeMenu()->popup(m_sizeText->mapToGlobal(QPoint(0, 0)));
}

void PreviewWindow::openEffectMenu()
{
    m_editor.effectMenu()->popup(m_effectText->mapToGlobal(QPoint(0, 0)));
}

void PreviewWindow::createButtonBar(QWidget* bar)
{
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    m_previousButton = flatButton("sbPrev", QStyle::SP_ArrowBack, bar);
    m_nextButton = flatButton("sbNext", QStyle::SP_ArrowForward, bar);
    m_deleteButton = flatButton("sbDel", QStyle::SP_TrashIcon, bar);
    m_closeButton = new GradientButton(bar);
    m_closeButton->setObjectName(QStringLiteral("bClose"));
    m_closeButton->setMinimumSize(90, 26);
    // The two stretches share the free width, which puts the three arrows and bin in the middle
    // and Close at the right end.
    row->addStretch(1);
    row->addWidget(m_previousButton);
    row->addWidget(m_deleteButton);
    row->addWidget(m_nextButton);
    row->addStretch(1);
    row->addWidget(m_closeButton);
    connect(m_previousButton, &QToolButton::clicked, this, &PreviewWindow::stepBack);
    connect(m_nextButton, &QToolButton::clicked, this, &PreviewWindow::stepOn);
    connect(m_deleteButton, &QToolButton::clicked, this, &PreviewWindow::deleteShown);
    connect(m_closeButton, &QAbstractButton::clicked, this, &QDialog::accept);
}

void PreviewWindow::applyLanguage()
{
    const Language& language = m_editor.language();
    // Sections and keys are plain ASCII, but the English text is read as UTF-8, so it may hold
    // other characters.
    const auto text = [&language](const char* section, const char* key, const char* english) {
        return language.text(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(english));
    };
    m_fitCheck->setText(text("standards", "011", "FIT"));
    m_correctionCheck->setText(text("standards", "012", "autocorrection"));
    m_sizeLabel->setText(text("standards", "014", "size") + u':');
    m_countLabel->setText(text("standards", "015", "count") + u':');
    m_effectLabel->setText(text("standards", "016", "effect") + u':');
    m_closeButton->setText(text("buttons", "005", "Close"));
}

// With no row or several rows selected the panel keeps its present picture, so a caller that wants
// it empty must call clearPicture() first. The buttons are updated in either case.
void PreviewWindow::loadPreview()
{
    if (m_editor.grid()->selectedCount() == 1)
        showFocusedPrint();
    updateNavigation();
}

// Unlike loadPreview(), this does not ask how many rows are selected: a change applied to several
// rows still redraws the focused one. The navigation buttons are left alone.
void PreviewWindow::refreshPreview()
{
    m_sizeText->setText(m_editor.sizeText());
    m_effectText->setText(m_editor.effectText());
    m_fitCheck->setChecked(m_editor.fitChecked());
    m_correctionCheck->setChecked(m_editor.correctionChecked());
    m_countBox->setText(m_editor.countText());
    showFocusedPrint();
}

// Rendered from the display image when it is cached, else from the
// thumbnail while the loader makes the display image.
void PreviewWindow::showFocusedPrint()
{
    PhotoPrint* photo = m_editor.rowPhoto(m_editor.grid()->selectedRow());
    // Without a focused print the panel is not cleared.
    if (!photo)
        return;
    Picture* picture = photo->picture();
    QImage source = picture->cachedDisplayImage();
    // The request is made just on a cache miss, so redrawing after each setting change costs no
    // new load once the display image is there. Its arrival is handled in displayImageReady().
    if (source.isNull()) {
        source = picture->cachedThumbnail();
        m_editor.loader().requestDisplayImage(picture);
    }
    m_panel->setImage(photo->renderPreview(source));
}

// The loader reports pictures by themselves, not by row, and the user may have moved on meanwhile.
// If row 3's image arrives while row 4 is focused, the pictures differ and it is ignored. Two
// prints of one picture both match, as the comparison is on the picture.
void PreviewWindow::displayImageReady(Picture* picture)
{
    PhotoPrint* photo = m_editor.rowPhoto(m_editor.grid()->selectedRow());
    if (!isVisible() || !photo || photo->picture() != picture)
        return;
    // The cache is asked again, because the signal brings no image; the thumbnail stands in when
    // no display image is held.
    const QImage source = picture->cachedDisplayImage().isNull() ? picture->cachedThumbnail()
                                                                  : picture->cachedDisplayImage();
    m_panel->setImage(photo->renderPreview(source));
}

// With three rows, row 0 allows just the step on (0 < 2), row 1 both, and row 2 just the step
// back. A negative row, meaning none is focused, turns both off.
void PreviewWindow::updateNavigation()
{
    const Grid* grid = m_editor.grid();
    const int row = grid->selectedRow();
    m_previousButton->setEnabled(row > 0);
    m_nextButton->setEnabled(row >= 0 && row < grid->rowCount() - 1);
    m_deleteButton->setEnabled(grid->rowCount() > 0);
}

void PreviewWindow::stepBack()
{
    Grid* grid = m_editor.grid();
    // The arrow keys come here without looking at whether the button is enabled, so the limits are
    // tested again. The test covers the first row and no row alike.
    if (grid->selectedRow() <= 0)
        return;
    grid->setSelectedRow(grid->selectedRow() - 1);
    loadPreview();
}

void PreviewWindow::stepOn()
{
    Grid* grid = m_editor.grid();
    const int row = grid->selectedRow();
    // Without the test for a negative row, a step from -1 would select row 0.
    if (row < 0 || row >= grid->rowCount() - 1)
        return;
    // The row moves first, since loadPreview() draws whatever the grid has selected.
    grid->setSelectedRow(row + 1);
    loadPreview();
}

void PreviewWindow::deleteShown()
{
    // Cleared first because loadPreview() leaves the panel untouched unless exactly one row is
    // selected; otherwise the deleted print could stay on show.
    clearPicture();
    m_editor.deleteSelected();
    loadPreview();
    if (m_editor.grid()->rowCount() == 0)
        accept();
}

void PreviewWindow::clearPicture()
{
    m_panel->clear();
}

QString PreviewWindow::sizeText() const
{
    return m_sizeText->text();
}

QString PreviewWindow::countText() const
{
    // While the user types, this may be text that was not passed to the editor, such as an
    // unfinished number.
    return m_countBox->text();
}

// True means the key belongs to this window, even when it had nothing to do, and stops it from
// going on to QDialog. Hiding the button bar switches off stepping and deleting by key but leaves
// Esc working.
bool PreviewWindow::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Up:
        if (m_buttonBar->isVisible())
            stepBack();
        return true;
    case Qt::Key_Down:
        if (m_buttonBar->isVisible())
            stepOn();
        return true;
    case Qt::Key_Delete:
        // deleteShown() has no test of its own for an empty grid, so the button's state is checked
        // here.
        if (m_buttonBar->isVisible() && m_deleteButton->isEnabled())
            deleteShown();
        return true;
    default:
        return false;
    }
}

// The window sees the keys before its controls; they act on release, so
// their press must not reach the controls (or close the dialog) first.
bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the size or effect text opens its menu, as its button does.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The click is not consumed; the field still receives it after the menu was asked to open.
        if (watched == m_sizeText)
            openSizeMenu();
        else if (watched == m_effectText)
            openEffectMenu();
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Delete is left to the count box so that it can erase characters there. Esc, Up and Down
        // are taken from every control.
        const bool ours = key == Qt::Key_Escape || key == Qt::Key_Up || key == Qt::Key_Down
            || (key == Qt::Key_Delete && watched != m_countBox);
        if (ours) {
            // A held key sends repeated press and release pairs marked as auto-repeat. They are
            // swallowed without effect, so holding Down over a control moves one row, when the key
            // is let go.
            if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
                handleKey(key);
            // Returning true also keeps the event from travelling up to the dialog, where the
            // release would be handled a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    // QDialog rejects on the press of Esc. Dropping it here leaves the closing to the release, in
    // handleKey().
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void PreviewWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (!handleKey(event->key()))
        QDialog::keyReleaseEvent(event);
}
