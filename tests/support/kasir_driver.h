#pragma once

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "modules/kasir/view/kasir_view.h"

// Drives the cashier page as a cashier does, for the tests of that page.
namespace KasirDriver {

// The page at a laptop's size, on screen, with its catalogue read.
inline bool tampilkan(KasirView& view) {
    view.resize(1280, 800);
    view.show();
    return QTest::qWaitForWindowExposed(&view) && QTest::qWaitFor([&] { return !view.memuatKatalog(); });
}

// A modal dialog of type T, once it is in charge (the active window); nullptr when none comes.
template <typename T>
T* openDialog(QWidget& view) {
    T* dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = view.findChild<T*>()) && dialog->isActiveWindow(); }))
        return nullptr;
    return dialog;
}

// Types a quantity and a code the way a cashier does: quantity, Enter, code, Enter.
inline void ring(KasirView& view, const QString& qty, const QString& code) {
    auto* qtyField = view.findChild<QLineEdit*>("qtyField");
    auto* search = view.findChild<QLineEdit*>("searchField");
    QTRY_VERIFY(qtyField->hasFocus());
    QTRY_COMPARE(qtyField->selectedText(), qtyField->text());
    QTest::keyClicks(qtyField, qty);
    QTest::keyClick(qtyField, Qt::Key_Return);
    QTRY_VERIFY(search->hasFocus());
    QTest::keyClicks(search, code);
    QTest::keyClick(search, Qt::Key_Return);
}

}  // namespace KasirDriver
