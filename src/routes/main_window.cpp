#include "routes/main_window.h"

#include <QTimer>

#include "core/util/heap.h"
#include "modules/laporan/view/tutup_kasir_dialog.h"
#include "routes/navigator.h"
#include "routes/route_generator.h"

MainWindow::MainWindow(const QString& initialRoute, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Lumera App"));
    setObjectName(QStringLiteral("mainWindow"));
    resize(1366, 768);
    TutupKasirDialog::pasangDiFrame();
    connect(&Navigator::instance(), &Navigator::replaceRequested, this, &MainWindow::showRoute);
    showRoute(initialRoute);
}

void MainWindow::showRoute(const QString& route) {
    QWidget* old = takeCentralWidget();
    m_route = route;
    m_page = RouteGenerator::generateRoute(route);
    setCentralWidget(m_page);
    m_page->setFocus();
    // The old page may be the one whose button asked for this: let it return first. What it held goes
    // back to the system once it is gone.
    if (old) {
        connect(old, &QObject::destroyed, this, [] { QTimer::singleShot(0, [] { Heap::kembalikan(); }); });
        old->deleteLater();
    }
}
