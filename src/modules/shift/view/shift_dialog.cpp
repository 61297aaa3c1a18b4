/*
 * Shows the cashier's own shift and offers three actions as buttons built from one table of object
 * name, label and slot. The cash and closing actions build the next dialog on this dialog's
 * parent, accept this one, then open the new one, so the new dialog outlives this one. The X
 * report is fetched again from ShiftController by shift id, then both printed and sent.
 */
#include "modules/shift/view/shift_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/widget/dialog_parts.h"
#include "core/widget/notice.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"
#include "modules/shift/controller/laporan_shift_teks.h"
#include "modules/shift/controller/shift_controller.h"
#include "modules/shift/view/hitung_laci_dialog.h"
#include "modules/shift/view/kas_shift_dialog.h"
#include "modules/shift/view/laporan_shift_aksi.h"

ShiftDialog::ShiftDialog(const ShiftModel& shift, QWidget* parent) : QDialog(parent), m_shift(shift) {
    setObjectName(QStringLiteral("shiftDialog"));
    setWindowTitle(QStringLiteral("Shift Saya"));
    setModal(true);
    auto* col = new QVBoxLayout(this);
    DialogParts::addTitleBar(this, col, QStringLiteral("SHIFT SAYA"));
    auto* info = new QLabel(QStringLiteral("Kasir: %1\nKomputer: %2\nMulai: %3\nModal awal: Rp %4")
                                .arg(shift.namaKasir, shift.komputer, LaporanShiftTeks::waktu(shift.mulai),
                                     shift.modalAwal.grouped()));
    info->setObjectName(QStringLiteral("shiftInfoLabel"));
    col->addWidget(info);
    // The loop below compares each entry's slot to decide which buttons stay enabled for a shift
    // that is no longer open.
    struct Aksi {
        const char* name;
        QString text;
        void (ShiftDialog::*slot)();
    };
    const Aksi aksi[] = {
        {"kasShiftButton", QStringLiteral("Kas Masuk / Kas Keluar"), &ShiftDialog::_kasMasukKeluar},
        {"laporanXButton", QStringLiteral("Laporan X (cetak && WA)"), &ShiftDialog::_laporanX},
        {"tutupShiftMenuButton", QStringLiteral("Tutup Shift (hitung laci)"), &ShiftDialog::_tutupShift},
    };
    for (const Aksi& a : aksi) {
        auto* b = new QPushButton(a.text);
        b->setObjectName(QString::fromLatin1(a.name));
        b->setMinimumHeight(40);
        // A counted shift takes no more cash entries; its closing is what is left.
        b->setEnabled(shift.terbuka() || a.slot == &ShiftDialog::_tutupShift);
        connect(b, &QPushButton::clicked, this, a.slot);
        col->addWidget(b);
    }
    setMinimumWidth(340);
}

void ShiftDialog::_kasMasukKeluar() {
    // Parented to this dialog's parent rather than to this, so it survives when this dialog is
    // closed and deleted by its opener's delete-on-close.
    auto* d = new KasShiftDialog(parentWidget());
    d->setAttribute(Qt::WA_DeleteOnClose);
    accept();
    d->open();
}

void ShiftDialog::_laporanX() {
    QString error;
    const auto x = ShiftController::instance().laporan(m_shift.id, &error);
    if (!x) {
        Notice::error(this, error);
        return;
    }
    // Printing and sending are independent. A failed print still goes on to WhatsApp, and each
    // step shows its own notice.
    LaporanShiftAksi::cetak(this, *x);
    LaporanShiftAksi::kirimWA(this, *x);
}

void ShiftDialog::_tutupShift() {
    const QVariantMap p = PengaturanController::instance().data();
    // The denominations are built from the pecahan_kertas and pecahan_logam settings, read when
    // the closing is opened.
    auto* d = new HitungLaciDialog(m_shift,
                                   Pecahan::daftar(p.value(QStringLiteral("pecahan_kertas")).toString(),
                                                   p.value(QStringLiteral("pecahan_logam")).toString()),
                                   parentWidget());
    d->setAttribute(Qt::WA_DeleteOnClose);
    accept();
    d->open();
}
