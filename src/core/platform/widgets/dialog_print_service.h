#pragma once

#include "core/platform/print_service.h"

class QPrinter;

// The real printing path: the system print dialog, then the same layout drawn on the chosen printer.
class DialogPrintService : public PrintService {
public:
    bool print(const PrintDocument& document, QString* error) override;

    // What follows an accepted dialog: the document's own page (the dialog puts the printer's default,
    // Letter or A4, back in place when the user picks a printer or "Print to File"), then the drawing.
    static bool cetakDi(QPrinter& printer, const PrintDocument& document, QString* error);
    // The document's page on the printer, with no margins; false when the printer refuses the size.
    static bool pasangHalaman(QPrinter& printer, const PrintDocument& document);
};
