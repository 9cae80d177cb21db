// The peer of orderdesk's start-up benchmark: a bare Qt main window of the
// same size and caption, shown maximized, with nothing else.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lumora"));
    window.setMinimumSize(1020, 700);
    window.showMaximized();
    return QApplication::exec();
}
