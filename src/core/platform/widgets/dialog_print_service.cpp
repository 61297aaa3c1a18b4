#include "core/platform/widgets/dialog_print_service.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

bool DialogPrintService::print(const PrintDocument& document, QString* error) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.title);
    printer.setPageLayout(QPageLayout(QPageSize(document.pageSizePt, QPageSize::Point), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Cetak ") + document.title);
    // Cancelled: nothing printed, and nothing failed either.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("Printer tidak dapat dibuka");
        return false;
    }
    // The layout draws in points; scale to the printer's resolution.
    const qreal scale = printer.resolution() / 72.0;
    painter.scale(scale, scale);
    document.paint(painter);
    painter.end();
    return true;
}
