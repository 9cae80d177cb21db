#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

// One column of a Grid: what its cells hold (the kind), how they are shown
// and edited, and what its footer shows. Columns are owned by their grid and
// addressed by name or by position.
class GridColumn {
public:
    enum class Kind {
        Text,      // a string
        Number,    // a double with limits, step, decimals and a unit text after it
        CheckBox,  // a boolean
        Image,     // an index into the column's images (-1: none)
        Graphic,   // a picture of its own per cell
        ComboBox,  // one of the column's item texts (free text when it accepts input)
        Progress,  // 0..100
        Tree,      // a string, with the expand/collapse mark of header rows
        Increment  // the running number of the row (flat index + 1), not stored
    };
    enum class SortKind { None, Alphabetic, Numeric, Boolean };
    enum class FooterKind { None, Caption, Sum };

    GridColumn(Kind kind, const QString& name);

    Kind kind() const { return m_kind; }
    QString name() const { return m_name; }

    QString caption;                           // header text
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int width = 80;                            // pixels
    QColor colour;                             // cell background; invalid: the grid's
    bool visible = true;

    // Options.
    bool clickable = true;                     // a header click sorts a sortable column
    bool acceptsInput = true;                  // the editor takes typed text (combo: free text)
    bool editable = false;
    SortKind sortKind = SortKind::None;
    bool fixedSize = false;                    // the user cannot resize it
    bool autoWidth = false;                    // takes the width the other columns leave
    bool fitHint = false;                      // a cut text shows whole in a tool tip
    bool cellButton = false;                   // each cell has a small "..." button

    // Number: limits and step of the editor, shown decimals (-1: the general
    // form of amounts) and the unit text shown right after the number.
    double minimum = -1e12;
    double maximum = 1e12;
    double increment = 1.0;
    int decimals = -1;
    QString textAfter;

    // Image: the pictures a cell's index selects. Combo box: when there are
    // as many as items, each marks its item in the drop-down list.
    QList<QIcon> images;

    // Combo box: the choices.
    QStringList items;

    // Progress: the bar, its text, and the colour from highValue up.
    QColor barColour = QColor(0x39, 0x8B, 0x45);
    QColor highValueColour = Qt::green;
    double highValue = 100.0;
    bool showText = true;

    // Footer.
    FooterKind footerKind = FooterKind::None;
    QString footerCaption;
    QColor footerColour;                       // invalid: the grid's
    int footerImage = -1;                      // index into images; shown before the caption
    bool footerImageOnly = false;              // the image without a caption

    // The text a cell of this column shows for a stored value.
    QString displayText(const QVariant& value) const;
    // The text of a number as this column shows it (decimals, unit).
    QString numberText(double value) const;
    // The text an editor of the cell starts with (numbers without their
    // unit text, with the screen's decimal separator).
    QString editText(const QVariant& value) const;
    // A text turned into the value this column stores (numbers typed with a
    // decimal comma or point); false when it does not
    // read as one (a number that is not a number, a boolean that is not one).
    bool valueFromText(const QString& text, QVariant& value) const;
    // The value of this column's kind that an empty cell holds.
    QVariant emptyValue() const;
    double clampProgress(double value) const;

private:
    Kind m_kind;
    QString m_name;
};
