#pragma once

class QLineEdit;

// Binds one of the amount input formatters to a line edit: on every edit the text is regrouped
// and the caret goes to the end.
namespace InputFormatters {

enum class Kind {
    Thousands,        // ThousandsFormatter: purchasing and supplier payment amounts
    DigitsThousands,  // _ThousandsFormatter: item prices
    Ribuan,           // FormatRibuan: cash and kasbon amounts (a digits-only filter runs first)
};

void attach(QLineEdit* field, Kind kind);

}  // namespace InputFormatters
