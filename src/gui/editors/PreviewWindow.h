#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;
class FramedText;
class GradientButton;
class GradientCheckBox;
class ImagePanel;
class Picture;
class PhotoPrintsEditor;

// One photo print shown large as it will be printed (the print size's frame,
// fit or fill, the effect), with stepping through the editor's rows,
// deleting, and a copy of the editor's toolbar. It holds no settings: every
// control forwards to the photo prints editor, which applies the change and
// calls refreshPreview(). Keys act on release: Esc closes; Up, Down and
// Delete step back, step on and delete. The large picture is rendered from
// the thumbnail at once and again when the display image arrives from the
// editor's loader.
class PreviewWindow : public QDialog {
    Q_OBJECT

public:
    explicit PreviewWindow(PhotoPrintsEditor& editor);

    // With exactly one selected row in the editor: shows that row's print
    // large. Then the navigation buttons follow the focused row.
    void loadPreview();
    // Copies the editor's toolbar; with a focused row shows its print.
    void refreshPreview();
    void updateNavigation();
    void stepBack();
    void stepOn();
    // Deletes the shown print; closes when no print is left.
    void deleteShown();
    void clearPicture();

    ImagePanel* panel() const { return m_panel; }
    QToolButton* previousButton() const { return m_previousButton; }
    QToolButton* nextButton() const { return m_nextButton; }
    QToolButton* deleteButton() const { return m_deleteButton; }
    QString sizeText() const;
    QString countText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void createToolbar(QWidget* bar);
    void createButtonBar(QWidget* bar);
    void openSizeMenu();
    void openEffectMenu();
    void applyLanguage();
    void showFocusedPrint();
    void displayImageReady(Picture* picture);
    bool handleKey(int key);

    PhotoPrintsEditor& m_editor;
    ImagePanel* m_panel = nullptr;
    QWidget* m_buttonBar = nullptr;
    QToolButton* m_previousButton = nullptr;
    QToolButton* m_nextButton = nullptr;
    QToolButton* m_deleteButton = nullptr;
    GradientButton* m_closeButton = nullptr;
    QLabel* m_sizeLabel = nullptr;
    FramedText* m_sizeText = nullptr;
    GradientButton* m_sizeButton = nullptr;
    QLabel* m_countLabel = nullptr;
    QLineEdit* m_countBox = nullptr;
    GradientButton* m_incButton = nullptr;
    GradientButton* m_decButton = nullptr;
    QLabel* m_effectLabel = nullptr;
    FramedText* m_effectText = nullptr;
    GradientButton* m_effectButton = nullptr;
    GradientCheckBox* m_fitCheck = nullptr;
    GradientCheckBox* m_correctionCheck = nullptr;
};
