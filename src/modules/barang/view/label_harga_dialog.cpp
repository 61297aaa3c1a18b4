/*
 * Shows the queue of items whose price label needs reprinting and prints all of it or the selected
 * rows. Tier and unit changes reformat the table rows through the model, while the paper choice is
 * only read at print time via _pilihan. Printing goes through LabelHargaController::cetak with a
 * progress callback that lazily opens a cancellable bar. After a successful print the queue and
 * its count are reloaded, so printed items drop out.
 */
#include "modules/barang/view/label_harga_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/widget/notice.h"
#include "modules/barang/model/antrian_label_model.h"

LabelHargaDialog::LabelHargaDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("labelHargaDialog"));
    setWindowTitle(QStringLiteral("Antrian Label Harga"));
    resize(860, 520);
    auto* col = new QVBoxLayout(this);

    m_jumlah = new QLabel;
    m_jumlah->setObjectName(QStringLiteral("jumlahAntrianLabel"));
    m_jumlah->setStyleSheet(QStringLiteral("font-weight: bold;"));
    col->addWidget(m_jumlah);

    auto* pilihan = new QHBoxLayout;
    // Each label is the buddy of its combo, so the & mnemonics (Alt+H, Alt+S, Alt+K) move focus to
    // the matching combo.
    auto combo = [&](const QString& label, const QString& name, const QStringList& items) {
        auto* text = new QLabel(label);
        auto* c = new QComboBox;
        c->setObjectName(name);
        c->addItems(items);
        text->setBuddy(c);
        pilihan->addWidget(text);
        pilihan->addWidget(c);
        return c;
    };
    m_tingkat = combo(QStringLiteral("&Harga:"), QStringLiteral("tingkatCombo"),
                      {QStringLiteral("Ecer"), QStringLiteral("Warung"), QStringLiteral("Grosir")});
    m_unit = combo(QStringLiteral("&Satuan:"), QStringLiteral("unitCombo"),
                   {QStringLiteral("Satuan Dasar"), QStringLiteral("Pak"), QStringLiteral("Dus")});
    m_kertas = combo(QStringLiteral("&Kertas:"), QStringLiteral("kertasCombo"),
                     {QStringLiteral("A4 Label (3 x 8)"), QStringLiteral("Rol 58 mm")});
    pilihan->addStretch(1);
    col->addLayout(pilihan);

    m_model = new AntrianLabelModel(this);
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("antrianTable"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(AntrianLabelModel::Kode, 110);
    m_table->setColumnWidth(AntrianLabelModel::Nama, 260);
    m_table->setColumnWidth(AntrianLabelModel::Harga, 100);
    m_table->setColumnWidth(AntrianLabelModel::Satuan, 70);
    m_table->setColumnWidth(AntrianLabelModel::Barcode, 130);
    col->addWidget(m_table, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cetakTerpilih = new QPushButton(QStringLiteral("Cetak &Terpilih"));
    m_cetakTerpilih->setObjectName(QStringLiteral("cetakTerpilihButton"));
    m_cetakSemua = new QPushButton(QStringLiteral("Cetak S&emua"));
    m_cetakSemua->setObjectName(QStringLiteral("cetakSemuaButton"));
    m_cetakSemua->setDefault(true);
    auto* tutup = new QPushButton(QStringLiteral("Tutup"));
    tutup->setObjectName(QStringLiteral("tutupButton"));
    buttons->addWidget(m_cetakTerpilih);
    buttons->addWidget(m_cetakSemua);
    buttons->addWidget(tutup);
    col->addLayout(buttons);

    // Paper is left out here: it changes nothing in the rows and is read only when printing.
    auto repilih = [this] {
        const LabelHargaController::Pilihan p = _pilihan();
        m_model->setPilihan(p.tingkat, p.unit);
    };
    connect(m_tingkat, &QComboBox::currentIndexChanged, this, repilih);
    connect(m_unit, &QComboBox::currentIndexChanged, this, repilih);
    connect(m_cetakTerpilih, &QPushButton::clicked, this, &LabelHargaDialog::_cetakTerpilih);
    connect(m_cetakSemua, &QPushButton::clicked, this, &LabelHargaDialog::_cetakSemua);
    connect(tutup, &QPushButton::clicked, this, &QDialog::reject);
    _muat();
    m_table->setFocus();
}

// The combo index is cast straight to the enum, so item order in each combo must follow enum
// order. std::max maps the -1 of an empty combo to the first value.
LabelHargaController::Pilihan LabelHargaDialog::_pilihan() const {
    LabelHargaController::Pilihan p;
    p.tingkat = static_cast<LabelHarga::Tingkat>(std::max(0, m_tingkat->currentIndex()));
    p.unit = static_cast<LabelHarga::Unit>(std::max(0, m_unit->currentIndex()));
    p.kertas = static_cast<LabelHarga::Kertas>(std::max(0, m_kertas->currentIndex()));
    return p;
}

void LabelHargaDialog::_muat() {
    QString error;
    if (!m_model->muatUlang(&error))
        Notice::error(this, QStringLiteral("Gagal memuat antrian label: ") + error);
    // The count comes from the controller, not the model's row count, and it alone decides both
    // buttons and the heading.
    const qint64 jumlah = LabelHargaController::instance().jumlahAntrian();
    m_jumlah->setText(jumlah > 0 ? QStringLiteral("%1 barang menunggu label harga baru").arg(jumlah)
                                 : QStringLiteral("Tidak ada label yang perlu dicetak"));
    m_cetakTerpilih->setEnabled(jumlah > 0);
    m_cetakSemua->setEnabled(jumlah > 0);
    // Preselecting the first row gives "Cetak Terpilih" something to print without a click.
    if (m_model->rowCount() > 0)
        m_table->selectRow(0);
}

void LabelHargaDialog::_cetakTerpilih() {
    QList<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    // selectedRows follows the selection order, so sorting makes the labels print in table order.
    // An empty selection passes an empty id list.
    std::sort(rows.begin(), rows.end());
    QList<qint64> ids;
    for (int row : rows)
        ids << m_model->idAt(row);
    _cetak(ids);
}

void LabelHargaDialog::_cetakSemua() {
    QList<qint64> ids;
    QString error;
    // The whole queue is fetched from the controller rather than read from the table rows.
    if (!LabelHargaController::instance().antrian(&ids, &error)) {
        Notice::error(this, QStringLiteral("Gagal memuat antrian label: ") + error);
        return;
    }
    _cetak(ids);
}

void LabelHargaDialog::_cetak(const QList<qint64>& ids) {
    QString error;
    // A queue after an import runs to thousands of sheets: their drawing shows how far it has come and
    // can be stopped, and the window keeps painting between sheets. The bar appears once the print
    // has started (after the printer was chosen).
    QPointer<QProgressDialog> progress;
    // The callback returns false once Batal is pressed, telling cetak to stop. The dialog is
    // created on the first call, and total is reapplied on each call.
    auto kemajuan = [this, &progress](int done, int total) {
        if (!progress) {
            progress = new QProgressDialog(QStringLiteral("Mencetak label harga ..."),
                                           QStringLiteral("Batal"), 0, total, this);
            progress->setObjectName(QStringLiteral("cetakLabelProgress"));
            progress->setWindowTitle(QStringLiteral("Cetak Label Harga"));
            progress->setWindowModality(Qt::WindowModal);
            // Shows only if the print runs longer than 500 ms; autoReset and autoClose are off so
            // reaching the maximum does not hide or reset it before it is deleted below.
            progress->setMinimumDuration(500);
            progress->setAutoReset(false);
            progress->setAutoClose(false);
        }
        progress->setMaximum(total);
        progress->setValue(done);  // a modal bar takes the pending events here
        return !progress->wasCanceled();
    };
    const bool ok = LabelHargaController::instance().cetak(ids, _pilihan(), &error, kemajuan);
    // QPointer becomes null if the bar was already destroyed, so it is deleted only while it still
    // exists.
    if (progress)
        delete progress.data();
    if (!ok) {
        // A failure with an empty error text shows no notice.
        if (!error.isEmpty())
            Notice::error(this, error);
        return;
    }
    // The count is the number of ids requested. Reloading afterwards drops printed items and
    // refreshes the heading and buttons.
    Notice::success(this, QStringLiteral("%1 label harga dicetak.").arg(ids.size()));
    _muat();
}
