#include "routes/main_window.h"

#include <QLabel>
#include <QTimer>

#include "core/util/heap.h"
#include "database/database_helper.h"
#include "database/read_worker.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/laporan/view/tutup_kasir_dialog.h"
#include "routes/navigator.h"
#include "routes/route_generator.h"

namespace {

// The default style draws a scroll bar's handle lighter than its groove, so the grey rest of the
// groove reads as the handle: a table showing its first columns seemed scrolled to the far end.
// Every scroll bar in the window gets a dark handle on a pale groove instead.
const QString kScrollBars = QStringLiteral(
    "QScrollBar:horizontal { background: #EEEEEE; height: 12px; margin: 0; border: none; }"
    "QScrollBar:vertical { background: #EEEEEE; width: 12px; margin: 0; border: none; }"
    "QScrollBar::handle:horizontal { background: #9E9E9E; min-width: 32px; border-radius: 4px;"
    " margin: 2px 0; }"
    "QScrollBar::handle:vertical { background: #9E9E9E; min-height: 32px; border-radius: 4px;"
    " margin: 0 2px; }"
    "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: #616161; }"
    "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }"
    "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");

}  // namespace

MainWindow::MainWindow(const QString& initialRoute, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Lumera App"));
    setObjectName(QStringLiteral("mainWindow"));
    setStyleSheet(kScrollBars);
    resize(1366, 768);
    TutupKasirDialog::pasangDiFrame();
    connect(&Navigator::instance(), &Navigator::replaceRequested, this, &MainWindow::showRoute);
    showRoute(initialRoute);
    // Once the start has settled (the cashier's catalogue and search index are in, the read worker is
    // idle), this year's report figures are read there: the first yearly report of the run finds them
    // kept, and the start does not share the processor with them.
    auto* nanti = new QTimer(this);
    nanti->setInterval(2000);
    connect(nanti, &QTimer::timeout, this, [this, nanti] {
        if (ReadWorker::instance().busy() ||
            (m_route == QLatin1String("/kasir") && !BarangController::instance().catalogueLoaded()))
            return;
        nanti->stop();
        nanti->deleteLater();
        LaporanController::instance().siapkanTahunIni();
    });
    nanti->start();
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
