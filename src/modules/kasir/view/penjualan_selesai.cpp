#include "modules/kasir/view/penjualan_selesai.h"

#include <QStringList>

#include "core/widget/konfirmasi_hapus_dialog.h"
#include "core/widget/notice.h"
#include "database/penjaga_server.h"
#include "modules/barang/controller/barang_controller.h"
#include "modules/kasir/controller/kasir_controller.h"
#include "modules/kasir/controller/struk_builder.h"
#include "modules/member/controller/member_controller.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"

bool PenjualanSelesai::proses(QWidget* page, PembayaranDialog* dialog,
                              const PembayaranDialog::Pilihan& pilihan, const QString& catatan) {
    auto& kasir = KasirController::instance();
    const PembayaranCalculator& calc = dialog->calculator();
    const std::optional<MemberModel> member = kasir.selectedMember();

    const SimpanTransaksiInput in = kasir.inputPenjualan(calc, pilihan.potongKasbon, catatan);
    SimpanTransaksiResult stored;
    QString error;
    if (!kasir.simpanTransaksi(in, &stored, &error)) {
        if (kasir.pembayaranKedaluwarsa()) {
            // The member's row is gone or holds fewer points, or another till sold what the cart
            // holds: the dialog's figures no longer hold, and the cart is the cashier's to adjust.
            if (const auto& stok = kasir.stokKurang())
                BarangController::instance().refreshBarang({stok->idBarang});
            dialog->reject();
            Notice::error(page, error);
            return false;
        }
        if (kasir.menggantung() || !PenjagaServer::instance().terhubung()) {
            // Nothing more can be done here until the server answers again; the banner says so.
            dialog->reject();
            Notice::error(page, kasir.menggantung() ? error : kasir.alasanTolakBayar(), 8000);
            return false;
        }
        Notice::error(page, KasirController::pesanGagalSimpan(error), 6000);
        return false;
    }
    const StrukData struk =
        KasirController::strukPenjualan(in, stored, PengaturanController::instance().data());

    // The sale is stored whatever happens to its receipts: a failed receipt is reported beside that,
    // never instead of it, and a print dialog the cashier cancelled is no failure at all.
    QStringList gagal;
    if (pilihan.cetak) {
        QString printError;
        if (!StrukBuilder::cetakStruk(struk, &printError) && !printError.isEmpty())
            gagal << QStringLiteral("Gagal Print PDF: ") + printError;
    }
    if (member && !member->noWa.isEmpty()) {
        if (!StrukBuilder::kirimWA(member->noWa, StrukBuilder::teksWA(struk)))
            gagal << QStringLiteral("Gagal membuka WhatsApp!");
    }

    dialog->accept();
    QList<qint64> sold;
    for (const CartItemModel& line : in.items) {
        if (line.barang.id && !sold.contains(*line.barang.id))
            sold.append(*line.barang.id);
    }
    kasir.clear();
    BarangController::instance().refreshBarang(sold);
    // Only the sale's member changed; 20 000 others need no second read.
    if (member)
        MemberController::instance().refreshMember(member->noWa);
    kasir.searchIndex().ensureBuilt();

    // One notice shows at a time, so a failed receipt shares it with the news that the sale is stored.
    if (gagal.isEmpty())
        Notice::success(page, QStringLiteral("Transaksi berhasil!"));
    else
        Notice::error(page, QStringLiteral("Transaksi berhasil!\n") + gagal.join(QLatin1Char('\n')), 6000);
    return true;
}

bool PenjualanSelesai::bolehBayar(QWidget* page) {
    const QString alasan = KasirController::instance().alasanTolakBayar();
    if (alasan.isEmpty())
        return true;
    Notice::error(page, alasan, 6000);
    return false;
}

void PenjualanSelesai::menggantungTerjawab(QWidget* page, bool tersimpan,
                                           const KasirController::PenjualanMenggantung& penjualan) {
    const QString no = penjualan.hasil.noFaktur;
    if (!tersimpan) {
        Notice::error(page, KasirController::pesanTidakTersimpan(no), 8000);
        return;
    }
    Notice::success(page, KasirController::pesanTersimpan(no));
    auto* tanya = new KonfirmasiHapusDialog(
        KasirController::pesanTersimpan(no) + QStringLiteral(". Cetak struk?"),
        QStringLiteral("Transaksi Tersimpan"), QStringLiteral("TIDAK"), QStringLiteral("CETAK STRUK"), page);
    tanya->setObjectName(QStringLiteral("strukTersimpanDialog"));
    tanya->setAttribute(Qt::WA_DeleteOnClose);
    tanya->yaSebagaiBawaan();
    QObject::connect(tanya, &KonfirmasiHapusDialog::confirmed, page, [page, tanya, penjualan] {
        const StrukData struk = KasirController::strukPenjualan(penjualan.input, penjualan.hasil,
                                                                PengaturanController::instance().data());
        QString printError;
        if (!StrukBuilder::cetakStruk(struk, &printError) && !printError.isEmpty())
            Notice::error(page, QStringLiteral("Gagal Print PDF: ") + printError);
        const auto& member = penjualan.input.member;
        if (member && !member->noWa.isEmpty() &&
            !StrukBuilder::kirimWA(member->noWa, StrukBuilder::teksWA(struk)))
            Notice::error(page, QStringLiteral("Gagal membuka WhatsApp!"));
        tanya->accept();
    });
    tanya->open();
}
