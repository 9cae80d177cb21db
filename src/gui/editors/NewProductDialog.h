#pragma once

#include <QDialog>

class FramedText;
class GradientButton;
class ImagePanel;
class Language;
class PriceList;
class QGroupBox;
class QLabel;
class QMenu;

// The modal choice of the type and design of a new album or calendar: the
// facts of the chosen type and the preview of the chosen design. On OK the
// caller reads the two indexes of its mode and adds the product itself;
// every index is -1 until a choice. The caller offers the dialog only when
// the price list has a type of the product. Interface thread only.
class NewProductDialog : public QDialog {
    Q_OBJECT

public:
    NewProductDialog(const PriceList& priceList, const Language& language, QWidget* parent = nullptr);

    // Album mode: the album types, starting with the first and its first design.
    void prepareAlbum();
    // Calendar mode: the calendar types, the same way.
    void prepareCalendar();

    void chooseAlbumType(int index);
    void chooseAlbumDesign(int index);
    void chooseCalendarType(int index);
    void chooseCalendarDesign(int index);

    int albumTypeIndex() const { return m_albumType; }
    int albumDesignIndex() const { return m_albumDesign; }
    int calendarTypeIndex() const { return m_calendarType; }
    int calendarDesignIndex() const { return m_calendarDesign; }

    ImagePanel* preview() const { return m_preview; }
    QMenu* typeMenu() const { return m_typeMenu; }
    QMenu* designMenu() const { return m_designMenu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString text(const char* section, const char* key, const char* defaultText) const;
    QString label(const char* section, const char* key, const char* defaultText) const;
    QWidget* createHeader();
    QWidget* createChoosers();
    QWidget* createButtons();
    void setFacts(const QStringList& captions, const QStringList& values);
    void showPreview(const QImage& image);
    void popup(QMenu* menu);
    static QString sizeText(double width, double height);

    const PriceList& m_priceList;
    const Language& m_language;
    int m_albumType = -1;
    int m_albumDesign = -1;
    int m_calendarType = -1;
    int m_calendarDesign = -1;

    QLabel* m_title = nullptr;
    ImagePanel* m_preview = nullptr;
    QLabel* m_typeLabel = nullptr;
    FramedText* m_typeText = nullptr;
    GradientButton* m_typeButton = nullptr;
    QMenu* m_typeMenu = nullptr;
    QLabel* m_designLabel = nullptr;
    FramedText* m_designText = nullptr;
    GradientButton* m_designButton = nullptr;
    QMenu* m_designMenu = nullptr;
    QGroupBox* m_facts = nullptr;
    QLabel* m_factCaptions[4] = {};
    QLabel* m_factValues[4] = {};
    GradientButton* m_ok = nullptr;
    GradientButton* m_cancel = nullptr;
};
