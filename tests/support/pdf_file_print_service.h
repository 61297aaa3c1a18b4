#pragma once

#include <QString>
#include <QStringList>

#include "core/platform/print_service.h"

// Prints into PDF files in a folder, so a test can read what would have been printed.
class PdfFilePrintService : public PrintService {
public:
    explicit PdfFilePrintService(const QString& folder) : m_folder(folder) {}
    bool print(const PrintDocument& document, QString* error) override;
    const QStringList& written() const { return m_written; }
    void setFailure(const QString& failure) { m_failure = failure; }
    // Answers as a user who closes the print dialog without printing.
    void setCancelled(bool cancelled) { m_cancelled = cancelled; }

private:
    QString m_folder;
    QString m_failure;
    bool m_cancelled = false;
    QStringList m_written;
};
