/*
 * Checks a shown window for texts that are cut off or in the wrong language and for controls that
 * stick out. The constructor builds a set of foreign texts from the language file and the
 * catalogue's defaults, and the checks then read it. A check walks the visible child widgets,
 * turns them into texts with measured widths and appends a line per problem to one list. An
 * available width of zero switches the fit test off, while the language test still runs. The
 * window has to be shown first, because invisible children are skipped.
 */
#include "ScreenChecker.h"

#include "config/Language.h"
#include "config/TextCatalogue.h"
#include "uikit/FramedText.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace {

// Qt's own texts of its standard dialogs (file, folder, colour, message,
// input) as they show when no translation is loaded.
const char* const QtEnglishTexts[] = {
    "Open", "Save", "Cancel", "Choose", "Close", "Yes", "No", "Apply", "Reset", "Help", "Discard",
    "Look in", "File name", "Files of type", "Directory", "Folder", "Name", "Size", "Type", "Kind",
    "Date Modified", "Back", "Forward", "Parent Directory", "Create New Folder", "List View", "Detail View",
    "Select Color", "Basic colors", "Custom colors", "Add to Custom Colors", "Pick Screen Color",
    "Hue", "Sat", "Val", "Red", "Green", "Blue", "Alpha channel", "HTML", "Cursor at %1, %2",
    "All Files (*)", "Show Details...", "Hide Details...", "Save All", "Yes to All", "No to All",
    "Abort", "Retry", "Ignore", "Restore Defaults", "Recent Places", "My Computer", "Computer",
};

// The text as compared: no accelerator marks, no trailing colon or blanks.
QString bare(QString text)
{
    // Both sides of a comparison pass through here, so "&File name:" and "File name" count as the
    // same text. The second trim catches a blank before the colon, as in "Name :".
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

QString plainText(QString text)
{
    // "&&" shows one ampersand; a single "&" marks the accelerator.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // The control character holds the place of a doubled ampersand while the single ones go: "Save
    // && &Close" becomes "Save & Close".
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int textWidth(const QFont& font, const QString& text)
{
    return QFontMetrics(font).size(Qt::TextSingleLine, plainText(text)).width();
}

bool isElided(const QString& text)
{
    // Three points are a text's own ("Save as..."); elision draws "…".
    return text.contains(QChar(0x2026));
}

// An elided text that names its whole text in the tool tip is meant.
bool elisionExplained(const QWidget* widget, const QString& text)
{
    if (!isElided(text))
        return false;
    // What is left after removing the elision mark and trailing full stops has to occur in the
    // tool tip: "Long na…" is explained by the tip "Long name".
    QString head = text;
    head.remove(QChar(0x2026));
    while (head.endsWith(QLatin1Char('.')))
        head.chop(1);
    return !widget->toolTip().isEmpty() && widget->toolTip().contains(head.trimmed());
}

// How wide the widget's text must be drawn, and how wide it may be; a zero
// available width means the widget has no text to fit.
struct Fit {
    int needed = 0;
    int available = 0;
};

Fit labelFit(const QLabel* label)
{
    const QString text = label->text();
    // Rich text is not measured, since plain font metrics would count its markup as visible
    // characters. Its language is still checked.
    if (text.isEmpty() || label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return {};
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                      -label->margin());
    const QFontMetrics metrics(label->font());
    if (label->wordWrap()) {
        // The rectangle is as wide as the label but practically unlimited in height, so the result
        // tells how tall the wrapped text wants to be.
        const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000),
                                                  Qt::TextWordWrap | int(label->alignment()), plainText(text));
        // Height against height: the texts that fit report their width.
        return {needed.height() > room.height() + 1 ? room.width() + 1 : 0, room.width()};
    }
    // Without word wrap the longest line decides, so explicit line breaks are measured separately.
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, textWidth(label->font(), line));
    // A negative indent leaves the amount to Qt and counts as none here.
    const int indent = label->indent() > 0 ? label->indent() : 0;
    return {widest + indent, room.width()};
}

Fit gradientButtonFit(const GradientButton* button)
{
    if (button->text().isEmpty())
        return {};
    const GradientButtonGlyph& glyph = button->glyph();
    int needed = textWidth(button->font(), button->text()) + 2 * button->border().width;
    const bool hasGlyph = !glyph.bitmap.isNull();
    // A centred glyph takes no space beside the text, so the button is left out of the fit test.
    if (hasGlyph && glyph.align == GradientButtonGlyph::Align::Centre)
        return {};
    if (hasGlyph
        && (glyph.align == GradientButtonGlyph::Align::Left || glyph.align == GradientButtonGlyph::Align::Right))
        needed += glyph.width + glyph.left + glyph.right;
    return {needed, button->width()};
}

Fit buttonFit(const QAbstractButton* button)
{
    // This test comes first because a GradientButton is also a QAbstractButton and would otherwise
    // be measured with the style's metrics instead of its own border and glyph.
    if (auto* gradient = qobject_cast<const GradientButton*>(button))
        return gradientButtonFit(gradient);
    if (button->text().isEmpty())
        return {};
    const QStyle* style = button->style();
    const int text = textWidth(button->font(), button->text());
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
        // Check boxes and radio buttons have an indicator and a gap in place of the push button's
        // margins and frame; both values come from the widget's own style.
        const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
            + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
        return {text + icon + indicator, button->width()};
    }
    // An icon-only tool button does not draw its text, so there is no width to compare.
    if (auto* tool = qobject_cast<const QToolButton*>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return {};
    const int margins = 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
        + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    return {text + icon + margins, button->width()};
}

Fit checkBoxFit(const GradientCheckBox* box)
{
    if (box->text().isEmpty())
        return {};
    // The caption starts 17 pixels right of the box's left edge.
    return {box->boxRect().x() + 17 + QFontMetrics(box->faceNormal().font).horizontalAdvance(box->text()), box->width()};
}

Fit framedTextFit(const FramedText* framed)
{
    if (framed->text().isEmpty())
        return {};
    // The room runs from where the caption starts to the right edge, not over the whole width.
    return {textWidth(framed->faceStandard().font, framed->text()), framed->width() - framed->captionLeft()};
}

Fit groupFit(const QGroupBox* group)
{
    if (group->title().isEmpty())
        return {};
    return {textWidth(group->font(), group->title()) + 16, group->width()};
}

// A button or field a person has to reach.
bool isControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget)
        || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const GradientCheckBox*>(widget);
}

// Whether the widget lies wholly inside every ancestor up to the window; a
// scroll area's viewport ends the walk (scrolling reaches what lies beyond).
bool insideWindow(const QWidget* window, const QWidget* widget)
{
    QRect rect(QPoint(0, 0), widget->size());
    const QWidget* child = widget;
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        // Moves the rectangle into the parent's coordinates before comparing. A button 80 wide at
        // x = 30 in a panel 100 wide spans 30 to 109, beyond the last column 99, and fails.
        rect.translate(child->pos());
        // This has to come before the containment test: scrolled content may lie outside the
        // viewport, and that is allowed. Containers between the widget and the viewport have been
        // tested by then.
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()); area && area->viewport() == parent)
            return true;
        if (!QRect(QPoint(0, 0), parent->size()).contains(rect))
            return false;
        if (parent == window)
            return true;
        child = parent;
    }
    return true;
}

}

struct ScreenChecker::Shown {
    QString text;
    Fit fit;
};

ScreenChecker::ScreenChecker(Screen screen)
    : m_screen(screen)
{
    Language hungarian;
    // The path is fixed at build time from the source tree. A failed load ends the test program,
    // because the foreign texts cannot be worked out without the translations.
    if (!hungarian.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang")))
        qFatal("ScreenChecker: the Hungarian language file is missing");
    QSet<QString> english;
    QSet<QString> magyar;
    QSet<QString> englishDiffering;
    QSet<QString> magyarDiffering;
    for (const TextCatalogue::Entry& entry : TextCatalogue::entries()) {
        for (const char* fallback : entry.defaults) {
            if (!fallback)
                continue;
            const QString defaultText = QString::fromUtf8(fallback);
            // Looks up the translation of this default under the same section and key, so the two
            // texts compared below belong together.
            const QString translated = hungarian.text(QString::fromLatin1(entry.section),
                                                      QString::fromLatin1(entry.key), defaultText);
            english.insert(bare(defaultText));
            magyar.insert(bare(translated));
            // Texts that read the same in both languages stay out of the differing sets, since
            // they cannot tell which language is on screen.
            if (bare(translated) != bare(defaultText)) {
                englishDiffering.insert(bare(defaultText));
                magyarDiffering.insert(bare(translated));
            }
        }
    }
    // A text that is the other language's text somewhere else is no sign.
    if (screen == Screen::Hungarian) {
        // An English text that also serves as the Hungarian text of another entry is taken out.
        // Qt's texts are added after this subtraction, so they stay foreign even if the catalogue
        // has the same wording in Hungarian. They are inserted as written and must therefore
        // already be in the form bare() returns, without "&" or a trailing colon.
        m_foreign = englishDiffering - magyar;
        for (const char* text : QtEnglishTexts)
            m_foreign.insert(QString::fromLatin1(text));
    } else {
        m_foreign = magyarDiffering - english;
    }
    // Without this a text that is empty once stripped, such as ":", would count as foreign.
    m_foreign.remove(QString());
}

bool ScreenChecker::isForeign(const QString& text) const
{
    // The whole stripped text has to match, including case: "Cancel" is found, "Cancel the order"
    // is not.
    return m_foreign.contains(bare(text));
}

QStringList ScreenChecker::check(const QWidget* window) const
{
    QStringList findings;
    checkText(window, window, window->windowTitle(), findings);
    // findChildren() does not return the window itself, so it is checked separately.
    checkWidget(window, window, findings);
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        // Dialogs owned by the window are among its children too; comparing window() keeps them
        // out, and the visibility tests drop hidden pages.
        if (widget->isVisibleTo(window) && widget->isVisible() && widget->window() == window)
            checkWidget(window, widget, findings);
    }
    return findings;
}

QStringList ScreenChecker::shownTexts(const QWidget* window)
{
    QStringList texts {window->windowTitle()};
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->window() != window)
            continue;
        for (const Shown& shown : textsOf(widget))
            texts << shown.text;
    }
    // Empty texts go, but repeated ones stay, so a caller can count them.
    texts.removeAll(QString());
    return texts;
}

void ScreenChecker::checkWidget(const QWidget* window, const QWidget* widget, QStringList& findings) const
{
    // Qt's own file and colour dialogs are laid out by Qt: only their
    // language is the program's.
    const bool qtsLayout = window->inherits("QFileDialog") || window->inherits("QColorDialog");
    for (const Shown& shown : textsOf(widget)) {
        checkText(window, widget, shown.text, findings);
        if (qtsLayout)
            continue;
        // A text yields at most one of these two findings, with the missing width taking
        // precedence. Texts without a measured width still reach the elision test.
        if (shown.fit.available > 0 && shown.fit.needed > shown.fit.available)
            findings << finding(window, widget,
                                QStringLiteral("text does not fit (%1 px needed, %2 px given)")
                                    .arg(shown.fit.needed).arg(shown.fit.available),
                                shown.text);
        else if (isElided(shown.text) && !elisionExplained(widget, shown.text))
            findings << finding(window, widget, QStringLiteral("elided text without its whole text in a tool tip"),
                                shown.text);
    }
    // Stands outside the loop so that controls without any text are tested as well.
    if (!qtsLayout && widget != window && isControl(widget) && !insideWindow(window, widget))
        findings << finding(window, widget, QStringLiteral("partly outside its window"), QString());
}

void ScreenChecker::checkText(const QWidget* window, const QWidget* widget, const QString& text,
                              QStringList& findings) const
{
    if (text.isEmpty())
        return;
    if (isForeign(text))
        findings << finding(window, widget,
                            m_screen == Screen::Hungarian ? QStringLiteral("English text on the Hungarian screen")
                                                          : QStringLiteral("Hungarian text on the English screen"),
                            text);
    // The first part catches a decimal point before a unit, as in "0.1067 m2"; the second a unit
    // joined to its number, as in "31 715Ft". "0,1067 m2" and "31 715 Ft" pass.
    static const QRegularExpression otherNumber(
        QStringLiteral("(\\d\\.\\d+ ?(m2|Ft|db|cm)\\b)|(\\d(Ft|db|m2)\\b)"));
    if (m_screen == Screen::Hungarian && otherNumber.match(text).hasMatch())
        findings << finding(window, widget, QStringLiteral("number in another form"), text);
}

QList<ScreenChecker::Shown> ScreenChecker::textsOf(const QWidget* widget)
{
    QList<Shown> texts;
    // The first matching type wins, and a widget of none of these types gives an empty list.
    if (auto* label = qobject_cast<const QLabel*>(widget))
        texts.append({label->text(), labelFit(label)});
    else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        texts.append({button->text(), buttonFit(button)});
    else if (auto* box = qobject_cast<const GradientCheckBox*>(widget))
        texts.append({box->text(), checkBoxFit(box)});
    else if (auto* framed = qobject_cast<const FramedText*>(widget))
        texts.append({framed->text(), framedTextFit(framed)});
    else if (auto* group = qobject_cast<const QGroupBox*>(widget))
        texts.append({group->title(), groupFit(group)});
    else if (auto* tabs = qobject_cast<const QTabBar*>(widget)) {
        // Tabs are measured one by one, the style's horizontal padding being added to the text; a
        // text of 50 with a padding of 24 needs a tab of 74 pixels.
        const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->isTabVisible(i))
                texts.append({tabs->tabText(i), {textWidth(tabs->font(), tabs->tabText(i)) + space,
                                                 tabs->tabRect(i).width()}});
        }
    } else if (auto* header = qobject_cast<const QHeaderView*>(widget); header && header->model()) {
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int logical = 0; logical < header->count(); ++logical) {
            // Hidden or zero-sized sections show nothing. Logical indexes are used throughout, so
            // size and text belong to the same section even after sections were moved.
            if (header->isSectionHidden(logical) || header->sectionSize(logical) == 0)
                continue;
            const QString text = header->model()->headerData(logical, header->orientation()).toString();
            if (!text.isEmpty())
                texts.append({text, {textWidth(header->font(), text) + margin, header->sectionSize(logical)}});
        }
    } else if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        texts.append({edit->placeholderText(), {}});
    else if (auto* combo = qobject_cast<const QComboBox*>(widget))
        texts.append({combo->currentText(), {}});
    return texts;
}

QString ScreenChecker::finding(const QWidget* window, const QWidget* widget, const QString& problem,
                               const QString& text)
{
    const auto name = [](const QWidget* w) {
        // An unnamed widget appears under its class name, and its parent is added below to help
        // find it: "QLabel in panel".
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    };
    QString line = name(window) + QStringLiteral(" (") + window->windowTitle() + QStringLiteral(") | ") + name(widget);
    if (widget->parentWidget() && widget->objectName().isEmpty())
        line += QStringLiteral(" in ") + name(widget->parentWidget());
    line += QStringLiteral(" | ") + problem;
    if (!text.isEmpty())
        line += QStringLiteral(" | \"") + text + QLatin1Char('"');
    return line;
}
