#include "core/platform/widgets/dialog_print_service.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

bool DialogPrintService::pasangHalaman(QPrinter& printer, const PrintDocument& document) {
    const QPageSize page(document.pageSizePt, QPageSize::Point, document.title, QPageSize::ExactMatch);
    return printer.setPageLayout(
        QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
}

bool DialogPrintService::print(const PrintDocument& document, QString* error) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.title);
    pasangHalaman(printer, document);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Cetak ") + document.title);
    // Cancelled: nothing printed, and nothing failed either.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return cetakDi(printer, document, error);
}

bool DialogPrintService::cetakDi(QPrinter& printer, const PrintDocument& document, QString* error) {
    // A driver that knows no custom sizes keeps its own roll size: the receipt still prints from the
    // top-left corner, as it would on that paper anyway.
    pasangHalaman(printer, document);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("Printer tidak dapat dibuka");
        return false;
    }
    // The layout draws in points; scale to the printer's resolution.
    const qreal scale = printer.resolution() / 72.0;
    painter.scale(scale, scale);
    if (!document.paintAll(painter, [&printer] { return printer.newPage(); })) {
        // Stopped by the user: the job is dropped whole rather than half a queue printed.
        const bool stopped = document.progress && document.progress->stopped;
        printer.abort();
        painter.end();
        if (error)
            *error = stopped ? QString() : QStringLiteral("Halaman baru tidak dapat dimulai");
        return false;
    }
    painter.end();
    return true;
}
