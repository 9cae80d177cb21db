#pragma once

#include "editors/PosterSettings.h"
#include "editors/ProductEditor.h"

class QLabel;
class QLineEdit;
class FramedText;
class ImagePanel;
class Picture;
class Poster;

// The poster page of the order: one grid row per poster of the order's
// poster list, a large preview of the selected poster with its effect, and
// a toolbox that acts on new pictures or on the selected poster. A poster
// keeps its picture's side ratio within its medium's largest sides; the
// posters' setters do that and price them, the editor shows what they give.
// Interface thread only.
class PosterEditor : public ProductEditor {
    Q_OBJECT

public:
    enum class Choice { New, Selected };

    PosterEditor(Order& order, const Language& language, QWidget* parent = nullptr);
    ~PosterEditor() override;

    void initCatalogue() override;
    void rebuildFromOrder() override;
    void clearEditor() override;
    void showTotals() override;
    void deleteSelected() override;
    // Adds the supported files in order with the "new" settings.
    void addFiles(const QStringList& paths) override;
    void copyRow() override;

    void chooseNew() override;
    void chooseSelected();
    void applyMedium(PosterMedium* medium);
    void applyEffect(Effect* effect);
    void applyCorrection(bool correction);
    // Typed sides and count: text that reads as a number is applied (below
    // 1 shows and applies 1); other text is replaced by the stored value.
    void typeWidth(const QString& text);
    void typeHeight(const QString& text);
    void typeCount(const QString& text);
    void incrementCount();
    void decrementCount();

    Choice choice() const;
    const PosterSettings& newProps() const { return m_newProps; }
    const PosterSettings& selectedProps() const { return m_selectedProps; }
    Poster* rowPoster(int row) const;
    ImagePanel* preview() const { return m_preview; }
    QMenu* mediumMenu() const { return m_mediumMenu; }
    QMenu* effectMenu() const { return m_effectMenu; }
    QString widthText() const;
    QString heightText() const;
    QString countText() const;
    QString areaText() const;
    QString mediumText() const;

protected:
    void addFromDialog() override;

private:
    void createToolbox(QWidget* box);
    void createGrid();
    void applyLanguage() override;
    void showProps(const PosterSettings& props);
    void showArea();
    void applyChange(const std::function<void(PosterSettings&)>& store,
                     const std::function<void(Poster*, const PosterSettings&)>& set);
    void applySide(bool width, const QString& typed);
    void showSelectedSides();
    void refreshRow(int row) override;
    void afterRowsChange() override;
    void cellSelected(int row);
    bool acceptCell(int column, QString& value);
    void cellEdited(int column, int row, const QString& value);
    void showInPreview(Poster* poster);
    void paintPreview(const Poster& poster);
    void displayImageReady(Picture* picture);

    PosterSettings m_newProps;
    PosterSettings m_selectedProps;
    PosterSettings* m_currentProps = &m_newProps;
    const Poster* m_shownPoster = nullptr;

    ImagePanel* m_preview = nullptr;
    QLabel* m_mediumLabel = nullptr;
    FramedText* m_mediumText = nullptr;
    GradientButton* m_mediumButton = nullptr;
    QLabel* m_effectLabel = nullptr;
    FramedText* m_effectText = nullptr;
    GradientButton* m_effectButton = nullptr;
    GradientCheckBox* m_correctionCheck = nullptr;
    QLabel* m_widthLabel = nullptr;
    QLineEdit* m_widthBox = nullptr;
    QLabel* m_heightLabel = nullptr;
    QLineEdit* m_heightBox = nullptr;
    QLabel* m_areaLabel = nullptr;
    QLabel* m_area = nullptr;
    QLabel* m_countLabel = nullptr;
    QLineEdit* m_countBox = nullptr;
    GradientButton* m_incButton = nullptr;
    GradientButton* m_decButton = nullptr;
    QLabel* m_countCaption = nullptr;
    QMenu* m_mediumMenu = nullptr;
    QMenu* m_effectMenu = nullptr;
};
