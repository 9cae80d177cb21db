#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The borderless start-up window (326 x 217, centred on the screen): the
// splash bitmap, the version at the top right and four status lines whose
// newest line is the bottom one.
class SplashScreen : public QWidget {
    Q_OBJECT

public:
    explicit SplashScreen(QWidget* parent = nullptr);

    // Shifts the lines up by one and puts `text` at the bottom.
    void addLine(const QString& text);
    // Replaces the bottom line.
    void setLastLine(const QString& text);
    // Line 1 (top) to 4 (bottom).
    QString line(int number) const;

private:
    static constexpr int LineCount = 4;
    void refresh();

    QLabel* m_versionLabel = nullptr;
    QLabel* m_lines[LineCount] = {};
};
