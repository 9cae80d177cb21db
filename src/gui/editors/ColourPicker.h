#pragma once

#include <QComboBox>
#include <QtGlobal>

class Language;

// The drop-down of text colours: the sixteen standard named colours, each
// with its swatch and its name in the screen's language. A colour that is
// none of them (from a loaded order) shows as one more entry, a swatch with
// its "#rrggbb" code. Colours are Windows colour values (red in the low
// byte). Announces a person's choice after the shown entry changed.
class ColourPicker : public QComboBox {
    Q_OBJECT

public:
    explicit ColourPicker(QWidget* parent = nullptr);

    // Names the colours in `language`.
    void applyLanguage(const Language& language);
    // Shows `colour` as the current entry; announces nothing.
    void showColour(qint32 colour);
    qint32 colour() const;

Q_SIGNALS:
    void colourChosen(qint32 colour);

private:
    void addSwatch(qint32 colour, const QString& name);
    // The entry past the named colours, for any other colour.
    void showOtherColour(qint32 colour);
};
