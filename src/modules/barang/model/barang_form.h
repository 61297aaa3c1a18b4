#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/barang_model.h"

// The texts of the items page's detail form and the rules between them and an item: how each column
// is shown, and how a saved form is read back into the record that is stored.
class BarangForm {
public:
    enum class Kind {
        Text,    // shown as is, read back trimmed
        Stock,   // shown as a grouped whole number, never read back
        Amount,  // shown as a grouped whole number, read back with "." removed (0 when not a number)
        Count,   // shown as an integer, read back as one (0 when not one)
    };
    struct Field {
        QString column;
        QString label;
        Kind kind;
    };
    // The twenty fields, in the order the form shows them.
    static const QList<Field>& fields();

    QHash<QString, QString> texts;  // by column
    bool poin = true;
    QString supplier;  // empty: none chosen

    // The form of a new item: every text empty but the stock, which shows "0"; POIN on; no supplier.
    static BarangForm cleared();
    // The form of a stored item. The supplier is kept only when it is exactly one of supplierNames.
    static BarangForm fromItem(const BarangModel& item, const QStringList& supplierNames);
    // The first thing that must not be stored, as the message to show; empty when the form may be
    // saved. A price beyond Rp 1.000.000.000.000, or contents of a pack or carton that are not a whole
    // number from 0 to 1.000.000 (typed "-5x" would otherwise be stored as 0 and the unit vanish).
    QString periksa() const;
    // The record to store. A new item (no stored one) starts with stock 0, no brand, for sale, no
    // minimum purchase and created now; an edited one keeps those from what is stored, because its
    // stock changes only through stock movements.
    BarangModel toItem(const std::optional<BarangModel>& stored, const QString& now) const;

    static double readAmount(const QString& text);
    static int readCount(const QString& text);
};
