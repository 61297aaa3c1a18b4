#include "core/platform/print_service.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStandardPaths>

bool PdfWriter::write(const PrintDocument& document, const QString& path, QString* error) {
    QPdfWriter writer(path);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Lumera"));
    writer.setResolution(72);  // one device unit per point, so the layout draws in points
    writer.setPageLayout(QPageLayout(QPageSize(document.pageSizePt, QPageSize::Point), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error) *error = QStringLiteral("File PDF tidak dapat ditulis: ") + path;
        return false;
    }
    document.paint(painter);
    painter.end();
    return true;
}

namespace {
std::unique_ptr<PrintService>& slot() {
    static std::unique_ptr<PrintService> service = std::make_unique<PdfFilePrintService>(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return service;
}
}  // namespace

PrintService& PrintService::instance() { return *slot(); }

void PrintService::install(std::unique_ptr<PrintService> service) {
    slot() = service ? std::move(service)
                     : std::make_unique<PdfFilePrintService>(
                           QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

bool PdfFilePrintService::print(const PrintDocument& document, QString* error) {
    if (!m_failure.isEmpty()) {
        if (error) *error = m_failure;
        return false;
    }
    QDir().mkpath(m_folder);
    QString base = document.title.isEmpty() ? QStringLiteral("dokumen") : document.title;
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    const QString path = QDir(m_folder).filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(m_written.size() + 1));
    if (!PdfWriter::write(document, path, error)) return false;
    m_written << path;
    return true;
}
