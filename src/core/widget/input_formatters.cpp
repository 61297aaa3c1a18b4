#include "core/widget/input_formatters.h"

#include <QLineEdit>
#include <memory>

#include "core/util/format.h"

namespace InputFormatters {

void attach(QLineEdit* field, Kind kind) {
    // textEdited fires for user edits only, so setting the regrouped text does not loop.
    auto previous = std::make_shared<QString>(field->text());
    QObject::connect(field, &QLineEdit::textEdited, field, [field, kind, previous](const QString& text) {
        QString input = text;
        if (kind == Kind::Ribuan) {
            // The digits-only filter runs first, so anything but 0-9 (the group dots too) drops out.
            input.clear();
            for (QChar c : text) {
                if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                    input.append(c);
            }
        }
        QString shown;
        switch (kind) {
            case Kind::Thousands:
                shown = Format::thousandsFormatter(*previous, input);
                break;
            case Kind::DigitsThousands:
                shown = Format::digitsThousandsFormatter(*previous, input);
                break;
            case Kind::Ribuan:
                shown = Format::formatRibuan(*previous, input);
                break;
        }
        *previous = shown;
        if (shown != text)
            field->setText(shown);
        field->setCursorPosition(shown.size());
    });
    // The text as it is now: a regrouped keystroke's own change arrives after the regrouped one.
    QObject::connect(field, &QLineEdit::textChanged, field, [field, previous] { *previous = field->text(); });
}

}  // namespace InputFormatters
