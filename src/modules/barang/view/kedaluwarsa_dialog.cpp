/*
 * Lists expired and soon-to-expire purchase lots from KedaluwarsaListModel, filtered by a mode
 * combo and a day window. Any change of the combo or the spin box reloads the model for today's
 * date through _muat, and failures surface as error notices. The window length starts at the
 * controller's saved default, and "Jadikan Bawaan" stores the current value as the new default.
 */
#include "modules/barang/view/kedaluwarsa_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "core/platform/clock.h"
#include "core/widget/notice.h"
#include "modules/barang/model/kedaluwarsa_list_model.h"

KedaluwarsaDialog::KedaluwarsaDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("kedaluwarsaDialog"));
    setWindowTitle(QStringLiteral("Barang Kedaluwarsa"));
    // Fits a 1366x768 screen with the window's frame and the taskbar.
    // On a smaller window it takes what the window has, less a margin.
    const QSize ruang = parent ? parent->window()->size() - QSize(40, 40) : QSize(1000, 600);
    // Example: a parent window of 900x700 leaves 860x660, so the dialog becomes 860x600. Without a
    // parent it is 1000x600.
    resize(qMin(1000, ruang.width()), qMin(600, ruang.height()));
    m_model = new KedaluwarsaListModel(this);
    auto* col = new QVBoxLayout(this);
    auto* judul = new QLabel(QStringLiteral("BARANG KEDALUWARSA"));
    judul->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #C62828;"));
    col->addWidget(judul);

    auto* bar = new QHBoxLayout;
    m_saring = new QComboBox;
    m_saring->setObjectName(QStringLiteral("saringCombo"));
    // Each entry carries its KedaluwarsaController::Saring value as int data, which _muat casts
    // back, so entries can be reordered freely.
    m_saring->addItem(QStringLiteral("Semua (sudah & segera kedaluwarsa)"),
                      int(KedaluwarsaController::Saring::Semua));
    m_saring->addItem(QStringLiteral("Sudah kedaluwarsa"),
                      int(KedaluwarsaController::Saring::SudahKedaluwarsa));
    m_saring->addItem(QStringLiteral("Segera kedaluwarsa"),
                      int(KedaluwarsaController::Saring::SegeraKedaluwarsa));
    bar->addWidget(m_saring);
    bar->addWidget(new QLabel(QStringLiteral("dalam")));
    m_hari = new QSpinBox;
    m_hari->setObjectName(QStringLiteral("hariSpin"));
    // Window is 1 to 3650 days; a saved default outside that range is clamped by the spin box.
    m_hari->setRange(1, 3650);
    m_hari->setValue(KedaluwarsaController::instance().hariBatas());
    bar->addWidget(m_hari);
    bar->addWidget(new QLabel(QStringLiteral("hari")));
    auto* bawaan = new QPushButton(QStringLiteral("Jadikan Bawaan"));
    bawaan->setObjectName(QStringLiteral("simpanHariButton"));
    bawaan->setAutoDefault(false);
    connect(bawaan, &QPushButton::clicked, this, &KedaluwarsaDialog::_simpanBawaan);
    bar->addWidget(bawaan);
    bar->addStretch(1);
    col->addLayout(bar);
    // Connected after the initial values are set, so building the dialog triggers only the
    // explicit load below.
    connect(m_saring, &QComboBox::currentIndexChanged, this, &KedaluwarsaDialog::_muat);
    connect(m_hari, &QSpinBox::valueChanged, this, &KedaluwarsaDialog::_muat);

    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("kedaluwarsaTable"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(30);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(KedaluwarsaListModel::Nama, QHeaderView::Stretch);
    m_table->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { font-weight: bold; }"));
    col->addWidget(m_table, 1);
    m_info =
        new QLabel(QStringLiteral("Sisa stok dihitung first-in-first-out: barang yang paling lama dibeli "
                                  "dianggap terjual lebih dulu."));
    m_info->setObjectName(QStringLiteral("infoLabel"));
    m_info->setStyleSheet(QStringLiteral("color: #616161;"));
    col->addWidget(m_info);
    auto* tutup = new QPushButton(QStringLiteral("Tutup"));
    tutup->setObjectName(QStringLiteral("tutupButton"));
    connect(tutup, &QPushButton::clicked, this, &QDialog::accept);
    col->addWidget(tutup, 0, Qt::AlignRight);
    _muat();
    m_saring->setFocus();
}

// The date comes from Clock at each reload, not from the dialog's opening, so "today" follows the
// clock. A failed reload only shows the error.
void KedaluwarsaDialog::_muat() {
    QString error;
    if (!m_model->reload(Clock::instance().now().date(), m_hari->value(),
                         KedaluwarsaController::Saring(m_saring->currentData().toInt()), &error))
        Notice::error(this, error);
}

// Saves the spin value as the default that the next dialog starts with. The current list is not
// reloaded, since it already uses this value.
void KedaluwarsaDialog::_simpanBawaan() {
    QString error;
    if (!KedaluwarsaController::instance().simpanHariBatas(m_hari->value(), &error)) {
        Notice::error(this, error);
        return;
    }
    Notice::success(this, QStringLiteral("Batas %1 hari disimpan.").arg(m_hari->value()));
}
