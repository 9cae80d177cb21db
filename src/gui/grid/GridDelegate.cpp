/*
 * Draws the grid's cells and carries the user's edits from the cell back to the grid. Painting
 * works in layers: background, content by column kind, button, grid lines and focus frame, with
 * the window's drawing hook last. Editing starts from the stored value, and both editor text and
 * check box toggles end in Grid::acceptEdit, so nothing here writes to the model directly. Hooks
 * and grid calls get the flat row, which is read from the model through a role.
 */
#include "grid/GridDelegate.h"

#include "grid/Grid.h"
#include "grid/GridModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

namespace {

// Blank pixels on each side of a text. paintText draws with it and helpEvent measures with it, so
// a change reaches both.
constexpr int TextMargin = 3;

// QModelIndex::row() counts within the parent row, so it would name the wrong row for child rows;
// the grid and its hooks expect the flat index.
int flatRow(const QModelIndex& index)
{
    return index.data(GridModel::FlatRowRole).toInt();
}

} // namespace

GridDelegate::GridDelegate(Grid& grid)
    : QStyledItemDelegate(&grid), m_grid(grid)
{
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    const int row = flatRow(index);
    const int columnIndex = index.column();
    const GridColumn& column = m_grid.model()->column(columnIndex);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const bool showSelection = selected && !m_grid.hideSelection();

    // The hook gets the real selection state even when the grid hides its selection; that is how a
    // window can show the selection in its own way.
    QColor background = m_grid.onCellColouring ? m_grid.onCellColouring(columnIndex, row, selected)
                                               : QColor();
    // A selected cell drawn in a selection colour (the standard highlight,
    // or the colouring hook's own) writes its text in the highlighted-text
    // colour, readable on it; the formatting hook may still change it.
    bool highlighted = showSelection;
    // The first valid colour wins: the hook's, the highlight of a shown selection, the column's,
    // the grid's, then the palette's base.
    if (!background.isValid()) {
        background = showSelection ? option.palette.color(QPalette::Highlight)
                     : column.colour.isValid() ? column.colour
                     : m_grid.gridColour().isValid() ? m_grid.gridColour()
                                                     : option.palette.color(QPalette::Base);
    } else if (selected) {
        // Asking again as if unselected tells whether the hook has a selection colour of its own.
        // Yellow both times keeps the normal text colour; blue when selected and white otherwise
        // gives the highlighted one. The hook therefore runs twice for a selected cell and must
        // answer the same for the same arguments.
        highlighted = background != m_grid.onCellColouring(columnIndex, row, false);
    }
    QColor textColour = option.palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text);
    QFont font = option.font;
    // The font and colour are local copies, so what the hook changes applies to this cell only.
    if (m_grid.onCellFormatting)
        m_grid.onCellFormatting(columnIndex, row, selected, font, textColour);

    // The view uses one painter for many cells; pen, brush, font and render hints set below must
    // not leak into the next one.
    painter->save();
    paintBackground(*painter, option.rect, background);
    const QVariant value = index.data(GridModel::ValueRole);
    switch (column.kind()) {
    case GridColumn::Kind::CheckBox:
        paintCheckBox(*painter, option, value.toBool());
        break;
    case GridColumn::Kind::Image:
        if (const QVariant icon = index.data(Qt::DecorationRole); icon.isValid())
            icon.value<QIcon>().paint(painter, option.rect.adjusted(1, 1, -1, -1), column.alignment);
        break;
    case GridColumn::Kind::Graphic:
        paintPixmap(*painter, option.rect, value.value<QPixmap>());
        break;
    case GridColumn::Kind::Progress:
        paintProgress(*painter, option.rect, column, value.toDouble(), font, textColour);
        break;
    case GridColumn::Kind::Text:
    case GridColumn::Kind::Number:
    case GridColumn::Kind::ComboBox:
    case GridColumn::Kind::Tree:
    case GridColumn::Kind::Increment:
        // The text gives up the button's width, so a long text is cut with an ellipsis before it
        // reaches the button.
        paintText(*painter, column.cellButton ? option.rect.adjusted(0, 0, -buttonRect(option.rect).width(), 0)
                                              : option.rect,
                  column, column.displayText(value), font, textColour);
        break;
    }
    if (column.cellButton)
        paintButton(*painter, option.rect);
    if (m_grid.gridLines())
        paintGridLines(*painter, option.rect);
    if (option.state.testFlag(QStyle::State_HasFocus) && !m_grid.hideFocus()) {
        QStyleOptionFocusRect focus;
        focus.rect = option.rect;
        focus.state = option.state;
        focus.backgroundColor = background;
        QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
    }
    painter->restore();
    // Runs after the restore and inside its own save and restore: the hook starts from the painter
    // as the view passed it, and its changes end with this cell.
    if (m_grid.onDrawCell) {
        painter->save();
        m_grid.onDrawCell(*painter, option.rect, columnIndex, row);
        painter->restore();
    }
}

void GridDelegate::paintBackground(QPainter& painter, const QRect& rect, const QColor& colour) const
{
    painter.fillRect(rect, colour);
}

void GridDelegate::paintText(QPainter& painter, const QRect& rect, const GridColumn& column,
                                const QString& text, const QFont& font, const QColor& colour) const
{
    const QRect area = rect.adjusted(TextMargin, 0, -TextMargin, 0);
    painter.setFont(font);
    painter.setPen(colour);
    // Measured with the font that draws the text, which the formatting hook may have changed; the
    // option's font could cut at the wrong place.
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width());
    painter.drawText(area, static_cast<int>(column.alignment.toInt()) | Qt::TextSingleLine, shown);
}

void GridDelegate::paintCheckBox(QPainter& painter, const QStyleOptionViewItem& option,
                                    bool checked) const
{
    QStyle* style = QApplication::style();
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    // The style decides how large the indicator is. Only that size is used, centred in the cell
    // whatever the column's alignment.
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box);
    box.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, indicator.size(), option.rect);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter);
}

void GridDelegate::paintProgress(QPainter& painter, const QRect& rect, const GridColumn& column,
                                    double value, const QFont& font, const QColor& textColour) const
{
    // Clamped once for both bar and text, so a stored 120 gives a full bar and "100%".
    const double clamped = column.clampProgress(value);
    const QRectF frame = QRectF(rect).adjusted(2, 2, -3, -3);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QColor(160, 160, 160));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 3, 3);
    // At zero only the frame is drawn, since the bar would have no width.
    if (clamped > 0.0) {
        QRectF bar = frame.adjusted(1, 1, -1, -1);
        // In a cell 104 pixels wide the frame takes 99 and the full bar 97, so a value of 50 gives
        // a bar of 48.5.
        bar.setWidth(bar.width() * clamped / 100.0);
        // The limit itself counts as high: with highValue 80, a value of 80 already changes the
        // colour.
        const QColor colour = clamped >= column.highValue ? column.highValueColour : column.barColour;
        QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
        gradient.setColorAt(0.0, colour.lighter(140));
        gradient.setColorAt(1.0, colour);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawRoundedRect(bar, 2, 2);
    }
    if (column.showText) {
        painter.setFont(font);
        painter.setPen(textColour);
        painter.drawText(rect, Qt::AlignCenter, column.displayText(clamped));
    }
}

void GridDelegate::paintPixmap(QPainter& painter, const QRect& rect, const QPixmap& pixmap) const
{
    if (pixmap.isNull())
        return;
    // Fits the picture into the cell less one pixel on each side. The bound below stops
    // enlargement: in a 102 by 52 cell, a 200 by 100 picture shrinks to 100 by 50, while a 32 by
    // 32 one keeps its size.
    const QSize size = pixmap.size().scaled(rect.size() - QSize(2, 2), Qt::KeepAspectRatio);
    const QRect target = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                             size.boundedTo(pixmap.size()), rect);
    painter.drawPixmap(target, pixmap);
}

QRect GridDelegate::buttonRect(const QRect& cell)
{
    // A square that follows low rows and stops growing at 18: a cell 16 high gets 14, one 30 high
    // gets 18 with 6 pixels above it.
    const int side = std::min(cell.height() - 2, 18);
    return QRect(cell.right() - side - 1, cell.top() + (cell.height() - side) / 2, side, side);
}

void GridDelegate::paintButton(QPainter& painter, const QRect& cell) const
{
    // Only a picture of a button in its raised state; no widget is created for the cell.
    QStyleOptionButton button;
    button.rect = buttonRect(cell);
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.text = QStringLiteral("...");
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, &painter);
}

void GridDelegate::paintGridLines(QPainter& painter, const QRect& rect) const
{
    // paintProgress leaves antialiasing on, which could blur these one-pixel lines.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(0xD0, 0xD0, 0xD0));
    // Only the right and bottom edges are drawn; the neighbouring cells supply the other two, so
    // shared borders stay one line thick.
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A set row height wins even when it is smaller than the font needs. Otherwise the height is
    // at least the font's plus 6 pixels.
    if (m_grid.rowHeight() > 0)
        size.setHeight(m_grid.rowHeight());
    else
        size.setHeight(std::max(size.height(), option.fontMetrics.height() + 6));
    return size;
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // Forgotten before the base class disposes of the editor, so the pointer does not dangle. The
    // comparison keeps the record when a different editor is destroyed.
    if (editor == m_openEditor)
        m_openEditor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const
{
    m_openEditor = newEditor(parent, index);
    m_openIndex = index;
    return m_openEditor;
}

QWidget* GridDelegate::newEditor(QWidget* parent, const QModelIndex& index) const
{
    const GridColumn& column = m_grid.model()->column(index.column());
    switch (column.kind()) {
    case GridColumn::Kind::Number: {
        // Free text, read by the grid with a decimal comma or point: a
        // spin box would read "75,5" by its own locale's rules.
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        // Keeps the number at the side where the cell shows it; only the horizontal part of the
        // alignment is passed on.
        line->setAlignment(column.alignment & Qt::AlignHorizontal_Mask);
        return line;
    }
    case GridColumn::Kind::ComboBox: {
        auto* combo = new QComboBox(parent);
        // Images that match the items one to one mark them (the editors'
        // quality marks per print size).
        const bool marked = column.images.size() == column.items.size();
        // The equal counts make images.at(i) valid for each item; with 3 items and 2 images, no
        // item gets a picture.
        for (int i = 0; i < column.items.size(); ++i)
            combo->addItem(marked ? column.images.at(i) : QIcon(), column.items.at(i));
        combo->setEditable(column.acceptsInput);
        return combo;
    }
    default: {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        return line;
    }
    }
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Starts from the stored value, not the display text, so a number's unit text does not end up
    // in the editor. A combo box without free input keeps its current item when the value matches
    // none.
    const QVariant value = index.data(GridModel::ValueRole);
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentText(value.toString());
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(m_grid.model()->column(index.column()).editText(value));
}

QString GridDelegate::editorText(const QWidget* editor)
{
    // Reads the text rather than the item index, so free text typed into an editable combo box
    // counts too.
    if (const auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->currentText();
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        return line->text();
    return QString();
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    // The model argument is bypassed so that the grid's hooks and number reading apply to the
    // edit. The result is not used here.
    m_grid.acceptEdit(index.column(), flatRow(index), editorText(editor));
}

bool GridDelegate::toggleCheckBox(const QModelIndex& index) const
{
    const int row = flatRow(index);
    // No editor opens for a check box, so permission is asked here, before the toggle. True then
    // means the event was used, even if the grid refuses the new value.
    if (!m_grid.canEdit(index.column(), row))
        return false;
    const bool checked = index.data(GridModel::ValueRole).toBool();
    // Passed as text because acceptEdit takes text; these are words that GridColumn::valueFromText
    // reads as booleans.
    m_grid.acceptEdit(index.column(), row, checked ? QStringLiteral("False") : QStringLiteral("True"));
    return true;
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                  const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const GridColumn& column = m_grid.model()->column(index.column());
    if (column.kind() != GridColumn::Kind::CheckBox)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The toggle happens on release and only inside the cell, so dragging the pointer out
        // before letting go cancels it.
        if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint()))
            return toggleCheckBox(index);
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;   // each click of a double click toggles on its release; nothing more
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
        return toggleCheckBox(index);
    // Unused keys and mouse events are reported as unhandled, which leaves them to the view.
    return false;
}

bool GridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // The view asks about the empty area below the rows and right of the
    // columns too, with an invalid index: there is no cell to explain.
    if (!index.isValid()) {
        if (event->type() == QEvent::ToolTip)
            QToolTip::hideText();
        return false;
    }
    const GridColumn& column = m_grid.model()->column(index.column());
    if (event->type() != QEvent::ToolTip || !column.fitHint)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The text as displayed, with unit and decimals, because that is what may have been cut.
    const QString text = index.data(Qt::DisplayRole).toString();
    // A cell 80 pixels wide has room for 74: a text of 74 fits and gets no hint, one of 75 does.
    const int room = option.rect.width() - 2 * TextMargin;
    if (text.isEmpty() || option.fontMetrics.horizontalAdvance(text) <= room) {
        // Removes a hint still showing from another cell; returning true marks the request as
        // handled.
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), text, view);
    return true;
}
