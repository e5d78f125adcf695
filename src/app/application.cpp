#include "app/application.h"

#include <QApplication>
#include <QMainWindow>

namespace tonmarra {

int runApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tonmarra"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("A Tonmarra "));
    w.showMaximized();
    return app.exec();
}

} // namespace tonmarra
