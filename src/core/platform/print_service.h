#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPainter;

// How far a long document's drawing has come, and the way to stop it. A document of thousands of labels
// takes seconds to draw: whoever prints it hears done of total steps (pages, or labels on a roll) and
// answers false to stop; the print is then dropped whole, so nothing of it reaches the paper.
struct PrintProgress {
    std::function<bool(int done, int total)> report;
    bool stopped = false;

    // False once stopped (and from then on).
    bool step(int done, int total) {
        if (!stopped && report && !report(done, total))
            stopped = true;
        return !stopped;
    }
};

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

    // Shared with the drawing functions, which may report from inside a long page themselves.
    std::shared_ptr<PrintProgress> progress = std::make_shared<PrintProgress>();

    // Draws every page, reporting after each; false when the progress was stopped (the output is then to
    // be dropped) or a new page could not be started.
    bool paintAll(QPainter& painter, const std::function<bool()>& newPage) const;
};

namespace PdfWriter {
// Writes the document as a PDF (one page, or the pages of paintPage); false with *error set when the file
// cannot be written or its page size cannot be made exact, so a broken file is never reported as written.
// A drawing stopped through its progress leaves no file and answers false with *error empty.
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
