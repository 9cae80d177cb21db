#pragma once

#include <QDialog>
#include <QString>

class Language;
class QLabel;

// The about box (326 x 217, "About..."): the splash bitmap with the
// program's title and the two version texts the main window sets, in the
// language of the other windows. A click anywhere, Escape or Enter closes it.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(const Language& language, QWidget* owner = nullptr);

    void setVersion(const QString& versionLabel, const QString& versionLine);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_versionLabel = nullptr;
    QLabel* m_versionLine = nullptr;
};
