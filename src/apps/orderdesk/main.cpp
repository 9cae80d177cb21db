#include "shell/GuiEnvironment.h"
#include "shell/OrderdeskStartup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    GuiEnvironment::prepare();
    QApplication app(argc, argv);
    return OrderdeskStartup::run(QApplication::arguments());
}
