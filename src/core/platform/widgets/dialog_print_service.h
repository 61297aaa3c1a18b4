#pragma once

#include "core/platform/print_service.h"

// The real printing path: the system print dialog, then the same layout drawn on the chosen printer.
class DialogPrintService : public PrintService {
public:
    bool print(const PrintDocument& document, QString* error) override;
};
