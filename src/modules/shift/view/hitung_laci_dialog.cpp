/*
 * Two-step closing dialog on a QStackedWidget. Page 0 is the blind count, with a spin box per
 * denomination and a running total. Page 1 shows the expected, counted and difference figures and
 * takes the reason. Saving calls simpanHitungan and swaps m_shift for the stored result before
 * switching pages. Closing calls tutupShift, prints and sends the Z report, shows a notice, emits
 * shiftDitutup and accepts. m_pecahan, m_jumlah and m_subtotal share one index.
 */
#include "modules/shift/view/hitung_laci_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/config/app_color.h"
#include "core/widget/dialog_parts.h"
#include "core/widget/notice.h"
#include "modules/shift/controller/laporan_shift_teks.h"
#include "modules/shift/controller/shift_controller.h"
#include "modules/shift/view/laporan_shift_aksi.h"

namespace {

QLabel* tebal(const QString& text, const QString& name, int px = 14) {
    auto* l = new QLabel(text);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("font-weight: bold; font-size: %1px;").arg(px));
    return l;
}

QPushButton* tombol(const QString& text, const QString& name, const QString& warna) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setMinimumHeight(42);
    b->setStyleSheet(
        QStringLiteral("background: %1; color: white; font-weight: bold; border-radius: 8px;").arg(warna));
    return b;
}

}  // namespace

HitungLaciDialog::HitungLaciDialog(const ShiftModel& shift, const QList<Pecahan>& pecahan, QWidget* parent)
    : QDialog(parent), m_shift(shift), m_pecahan(pecahan) {
    setObjectName(QStringLiteral("hitungLaciDialog"));
    setWindowTitle(QStringLiteral("Tutup Shift"));
    setModal(true);
    auto* col = new QVBoxLayout(this);
    DialogParts::addTitleBar(this, col, QStringLiteral("TUTUP SHIFT - HITUNG UANG LACI"));
    auto* info = new QLabel(QStringLiteral("Kasir: %1   •   Komputer: %2   •   Mulai: %3")
                                .arg(shift.namaKasir.toHtmlEscaped(), shift.komputer.toHtmlEscaped(),
                                     LaporanShiftTeks::waktu(shift.mulai)));
    info->setObjectName(QStringLiteral("shiftInfoLabel"));
    info->setStyleSheet(QStringLiteral("color: #616161;"));
    col->addWidget(info);

    m_langkah = new QStackedWidget;
    col->addWidget(m_langkah);

    // Step 1: the count. Notes at the left, coins at the right, so the list fits a small screen.
    auto* hitung = new QWidget;
    auto* hitungCol = new QVBoxLayout(hitung);
    hitungCol->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    // baris keeps the next free row for notes [0] and coins [1]. Notes use columns 0–2 and coins
    // columns 4–6, with column 3 as a 16-pixel gap. Row 0 of each side holds its heading. Example:
    // the third coin has sisi 1, r 2 and c 4, so it lands on grid row 3, columns 4–6.
    int baris[2] = {0, 0};
    for (int i = 0; i < m_pecahan.size(); ++i) {
        const Pecahan& p = m_pecahan.at(i);
        const int sisi = p.logam ? 1 : 0;
        const int r = baris[sisi]++;
        const int c = sisi * 4;
        if (r == 0)
            grid->addWidget(
                tebal(p.logam ? QStringLiteral("Logam") : QStringLiteral("Kertas"), QString(), 12), 0, c, 1,
                3);
        auto* label = new QLabel(QStringLiteral("Rp ") + p.nilai.grouped());
        auto* spin = new QSpinBox;
        // Field names use the index in m_pecahan, which runs across notes and coins together.
        spin->setObjectName(QStringLiteral("jumlahPecahan_%1").arg(i));
        spin->setRange(0, 100000);
        spin->setAccelerated(true);
        spin->setMinimumWidth(80);
        auto* sub = new QLabel(QStringLiteral("0"));
        sub->setObjectName(QStringLiteral("subtotalPecahan_%1").arg(i));
        sub->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sub->setMinimumWidth(90);
        grid->addWidget(label, r + 1, c);
        grid->addWidget(spin, r + 1, c + 1);
        grid->addWidget(sub, r + 1, c + 2);
        // Every change of any field recomputes all subtotals and the total.
        connect(spin, &QSpinBox::valueChanged, this, &HitungLaciDialog::_hitungUlang);
        m_jumlah << spin;
        m_subtotal << sub;
    }
    grid->setColumnMinimumWidth(3, 16);
    hitungCol->addLayout(grid);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(tebal(QStringLiteral("TOTAL DIHITUNG"), QString(), 16));
    totalRow->addStretch();
    m_total = tebal(QStringLiteral("Rp 0"), QStringLiteral("totalHitungLabel"), 20);
    totalRow->addWidget(m_total);
    hitungCol->addLayout(totalRow);
    // The expected figure is fetched only for a reader bolehLihatSeharusnya allows. It is shown
    // only when the report actually carries kas, so on a failed read the label is just left out.
    if (ShiftController::bolehLihatSeharusnya(m_shift)) {
        // The owner counts knowing the figure; a cashier never sees it before the count is stored.
        if (const auto l = ShiftController::instance().laporan(m_shift.id); l && l->kas) {
            m_seharusnya = tebal(QStringLiteral("Uang seharusnya: Rp ") + l->kas->seharusnya().grouped(),
                                 QStringLiteral("seharusnyaOwnerLabel"), 13);
            hitungCol->addWidget(m_seharusnya);
        }
    }
    m_simpan = tombol(QStringLiteral("SIMPAN HITUNGAN"), QStringLiteral("simpanHitunganButton"),
                      AppColor::primary().name());
    m_simpan->setDefault(true);
    connect(m_simpan, &QPushButton::clicked, this, &HitungLaciDialog::_simpanHitungan);
    hitungCol->addWidget(m_simpan);
    m_langkah->addWidget(hitung);

    // Step 2: the figures, once the count is stored, and the closing.
    auto* hasil = new QWidget;
    auto* hasilCol = new QVBoxLayout(hasil);
    hasilCol->setContentsMargins(0, 0, 0, 0);
    auto baris2 = [&](const QString& label, QLabel* value) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(label));
        row->addStretch();
        row->addWidget(value);
        hasilCol->addLayout(row);
    };
    m_hasilSeharusnya = tebal(QString(), QStringLiteral("uangSeharusnyaValue"), 16);
    m_hasilDihitung = tebal(QString(), QStringLiteral("uangDihitungValue"), 16);
    m_hasilSelisih = tebal(QString(), QStringLiteral("selisihValue"), 18);
    baris2(QStringLiteral("Uang Seharusnya"), m_hasilSeharusnya);
    baris2(QStringLiteral("Uang Dihitung"), m_hasilDihitung);
    baris2(QStringLiteral("Selisih"), m_hasilSelisih);
    hasilCol->addWidget(new QLabel(QStringLiteral("Alasan selisih (wajib bila selisih tidak 0)")));
    m_alasan = new QLineEdit;
    m_alasan->setObjectName(QStringLiteral("alasanSelisihField"));
    hasilCol->addWidget(m_alasan);
    m_tutup = tombol(QStringLiteral("TUTUP SHIFT & KIRIM LAPORAN Z"), QStringLiteral("tutupShiftButton"),
                     QStringLiteral("#C62828"));
    connect(m_tutup, &QPushButton::clicked, this, &HitungLaciDialog::_tutupShift);
    hasilCol->addWidget(m_tutup);
    hasilCol->addStretch();
    m_langkah->addWidget(hasil);

    m_pesan = new QLabel;
    m_pesan->setObjectName(QStringLiteral("pesanLabel"));
    m_pesan->setStyleSheet(QStringLiteral("color: #C62828;"));
    m_pesan->setWordWrap(true);
    m_pesan->hide();
    col->addWidget(m_pesan);

    // A shift whose count is already stored opens straight on page 1, since its count cannot be
    // entered again.
    if (m_shift.dihitung())
        _tampilkanHasil();
    else if (!m_jumlah.isEmpty())
        m_jumlah.first()->setFocus();
}

Rupiah HitungLaciDialog::totalHitung() const {
    Rupiah total;
    // Each field's count times the face value at the same index. Example: 3 × 50.000 plus 4 × 500
    // (logam) gives 152.000.
    for (int i = 0; i < m_jumlah.size(); ++i)
        total += m_pecahan.at(i).nilai * m_jumlah.at(i)->value();
    return total;
}

void HitungLaciDialog::_hitungUlang() {
    // A dozen fields: adding them up again on every change costs nothing.
    for (int i = 0; i < m_jumlah.size(); ++i)
        m_subtotal.at(i)->setText((m_pecahan.at(i).nilai * m_jumlah.at(i)->value()).grouped());
    m_total->setText(QStringLiteral("Rp ") + totalHitung().grouped());
}

void HitungLaciDialog::_simpanHitungan() {
    QList<HitunganPecahan> hitungan;
    // Every denomination is sent, zeros included, in the order of m_pecahan.
    for (int i = 0; i < m_jumlah.size(); ++i)
        hitungan << HitunganPecahan{m_pecahan.at(i), m_jumlah.at(i)->value()};
    QString error;
    ShiftModel hasil;
    if (!ShiftController::instance().simpanHitungan(m_shift.id, hitungan, &hasil, &error)) {
        // On failure the page stays on the count, and the entered numbers are kept for another
        // try.
        m_pesan->setText(error);
        m_pesan->show();
        return;
    }
    // _tampilkanHasil reads only m_shift, so it must first hold the stored expected figure and
    // difference. The shift passed in had none before its count.
    m_shift = hasil;
    m_pesan->hide();
    _tampilkanHasil();
}

void HitungLaciDialog::_tampilkanHasil() {
    // An absent figure shows as 0 rather than leaving the label empty.
    const Rupiah selisih = m_shift.selisih.value_or(Rupiah());
    m_hasilSeharusnya->setText(QStringLiteral("Rp ") + m_shift.uangSeharusnya.value_or(Rupiah()).grouped());
    m_hasilDihitung->setText(QStringLiteral("Rp ") + m_shift.uangDihitung.value_or(Rupiah()).grouped());
    m_hasilSelisih->setText(LaporanShiftTeks::teksSelisih(selisih));
    // The difference is green when 0, red when negative (short) and orange when positive (over).
    m_hasilSelisih->setStyleSheet(
        QStringLiteral("font-weight: bold; font-size: 18px; color: %1;")
            .arg(selisih.isZero()
                     ? QStringLiteral("#2E7D32")
                     : (selisih.isNegative() ? QStringLiteral("#C62828") : QStringLiteral("#EF6C00"))));
    m_langkah->setCurrentIndex(1);
    // Enter now closes the shift (the count is stored; its button is gone).
    m_simpan->setDefault(false);
    m_tutup->setDefault(true);
    // With a non-zero difference the cursor goes to the reason, which tutupShift requires.
    if (selisih.isZero())
        m_tutup->setFocus();
    else
        m_alasan->setFocus();
}

void HitungLaciDialog::_tutupShift() {
    QString error;
    ShiftModel hasil;
    // On refusal, such as a missing reason, the dialog stays on page 1 with the message and the
    // reason field focused.
    if (!ShiftController::instance().tutupShift(m_shift.id, m_alasan->text(), &hasil, &error)) {
        m_pesan->setText(error);
        m_pesan->show();
        m_alasan->setFocus();
        return;
    }
    m_shift = hasil;
    // Printing, sending and the notice use the parent when there is one, because this dialog
    // closes with accept() right after.
    QWidget* context = parentWidget() ? parentWidget() : this;
    // The report is read after the closing, so it is the Z report with its number. If the read
    // fails nothing is printed or sent, but the shift stays closed and the notice still shows.
    if (const auto z = ShiftController::instance().laporan(m_shift.id)) {
        LaporanShiftAksi::cetak(context, *z);
        LaporanShiftAksi::kirimWA(context, *z);
    }
    Notice::success(context,
                    QStringLiteral("Shift ditutup. %1 tersimpan.").arg(LaporanShiftTeks::judul(m_shift)));
    Q_EMIT shiftDitutup(m_shift);
    accept();
}
