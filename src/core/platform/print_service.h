#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPainter;

// One layout drawn twice: on a PDF page and on the printer the user picks. The page size is in
// points; paint() draws in points with the origin at the page's top-left corner.
struct PrintDocument {
    QString title;
    QSizeF pageSizePt;
    std::function<void(QPainter&)> paint;
    // A document of several pages of the same size (label sheets) draws each page here instead, with
    // its index from 0; paint is then unused.
    int pageCount = 1;
    std::function<void(QPainter&, int page)> paintPage{};

    void paintAll(QPainter& painter, const std::function<bool()>& newPage) const;
};

namespace PdfWriter {
// Writes the document as a PDF (one page, or the pages of paintPage); false with *error set when the file
// cannot be written or its page size cannot be made exact, so a broken file is never reported as written.
bool write(const PrintDocument& document, const QString& path, QString* error = nullptr);
// Sets the page box of a one-page PDF to the exact size in place; the failure as text, empty when done.
QString setExactPageBox(QByteArray& pdf, const QSizeF& size);
}  // namespace PdfWriter

class PrintService {
public:
    virtual ~PrintService() = default;
    // Shows the system print dialog and prints. False when nothing was printed: with *error set when
    // printing failed, with *error left empty when the user cancelled (which is no failure).
    virtual bool print(const PrintDocument& document, QString* error) = 0;

    static PrintService& instance();
    // The window side installs the dialog-backed service at start; tests install a PDF writer. Until
    // then printing fails with a message (nothing is set up to print on).
    static void install(std::unique_ptr<PrintService> service);
};
