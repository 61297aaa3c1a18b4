#include "routes/main_window.h"

#include <QLabel>
#include <QTimer>

#include "core/util/heap.h"
#include "database/database_helper.h"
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
    // Said at once, before anyone rings up a sale that could not be stored.
    setPeringatan(DatabaseHelper::instance().periksaTulis());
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

void MainWindow::setPeringatan(const QString& sebab) {
    if (sebab.isEmpty()) {
        setMenuWidget(nullptr);
        m_peringatan = nullptr;
        return;
    }
    if (!m_peringatan) {
        m_peringatan = new QLabel;
        m_peringatan->setObjectName(QStringLiteral("peringatanBanner"));
        m_peringatan->setWordWrap(true);
        m_peringatan->setStyleSheet(
            QStringLiteral("background: #C62828; color: white; font-weight: bold; padding: 8px 16px;"));
        // Above the page, outside it: a page swap keeps it.
        setMenuWidget(m_peringatan);
    }
    m_peringatan->setText(QStringLiteral("PERHATIAN: transaksi tidak bisa disimpan, ") + sebab +
                          QStringLiteral(". Perbaiki dulu lalu buka ulang program."));
}
