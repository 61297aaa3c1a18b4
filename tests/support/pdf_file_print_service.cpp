/*
 * Writes each document it is asked to print as a PDF file in its folder. A cancel returns false
 * without a message, and a set failure returns false with that message.
 */
#include "support/pdf_file_print_service.h"

#include <QDir>
#include <QRegularExpression>

bool PdfFilePrintService::print(const PrintDocument& document, QString* error) {
    if (m_cancelled)
        return false;
    if (!m_failure.isEmpty()) {
        if (error)
            *error = m_failure;
        return false;
    }
    QDir().mkpath(m_folder);
    QString base = document.title.isEmpty() ? QStringLiteral("dokumen") : document.title;
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    // Numbered by the files written so far, so a second document titled "Struk" becomes
    // Struk-2.pdf instead of overwriting Struk-1.pdf.
    const QString path =
        QDir(m_folder).filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(m_written.size() + 1));
    if (!PdfWriter::write(document, path, error))
        return false;
    m_written << path;
    return true;
}
