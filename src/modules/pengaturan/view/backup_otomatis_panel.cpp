/*
 * Builds the automatic-backup section: two folder fields with a warning label, a save button, a
 * three-column backup table and a restore button. The list comes from AutoBackup::list on a pool
 * thread through QtConcurrent, and m_watcher's finished signal fills the table on the window
 * thread. Saving checks the main folder, hands both folders to AutoBackup, shows the stored folder
 * back and reloads the list. Restore only emits the chosen path for the page to act on.
 */
#include "modules/pengaturan/view/backup_otomatis_panel.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "core/widget/notice.h"

namespace {

// 1048576 bytes or more shows as MB with one decimal; anything smaller shows as whole KB, both in
// Indonesian number format. For example 1572864 bytes gives "1,5 MB" and 51200 gives "50 KB".
QString ukuran(qint64 bytes) {
    const QLocale id(QLocale::Indonesian, QLocale::Indonesia);
    if (bytes >= 1024 * 1024)
        return id.toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
    return id.toString(double(bytes) / 1024.0, 'f', 0) + QStringLiteral(" KB");
}

QLabel* label(const QString& text) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #757575; font-weight: bold;"));
    return l;
}

}  // namespace

BackupOtomatisPanel::BackupOtomatisPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("backupOtomatisPanel"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 8, 0, 0);
    auto* heading = new QLabel(QStringLiteral("Backup Otomatis"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold; color: #424242;"));
    col->addWidget(heading);
    auto* note = new QLabel(
        QStringLiteral("Dibuat sendiri saat tutup kasir, saat program ditutup, dan tiap jam bila ada "
                       "perubahan. Simpan salinan kedua di flashdisk atau folder yang tersinkron."));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #757575; font-size: 11px; font-style: italic;"));
    col->addWidget(note);

    AutoBackup& backup = AutoBackup::instance();
    col->addWidget(label(QStringLiteral("Folder Backup")));
    m_folder = new QLineEdit(backup.folder());
    m_folder->setObjectName(QStringLiteral("backupFolderField"));
    // The default folder appears only as a placeholder, visible while the field is empty.
    m_folder->setPlaceholderText(AutoBackup::defaultFolder());
    col->addWidget(m_folder);
    col->addWidget(label(QStringLiteral("Folder Backup Kedua (flashdisk / folder sinkron, boleh kosong)")));
    m_folderKedua = new QLineEdit(backup.secondFolder());
    m_folderKedua->setObjectName(QStringLiteral("backupFolderKeduaField"));
    col->addWidget(m_folderKedua);
    m_peringatan = new QLabel;
    m_peringatan->setObjectName(QStringLiteral("backupFolderWarning"));
    m_peringatan->setWordWrap(true);
    m_peringatan->setStyleSheet(QStringLiteral("color: #E65100; font-size: 11px;"));
    col->addWidget(m_peringatan);
    auto* simpan = new QPushButton(QStringLiteral("Simpan Folder Backup"));
    simpan->setObjectName(QStringLiteral("simpanFolderBackupButton"));
    connect(simpan, &QPushButton::clicked, this, &BackupOtomatisPanel::_simpanFolder);
    col->addWidget(simpan);

    // Column 0 holds the date text and, under Qt::UserRole, the backup's path, which the restore
    // button reads back.
    m_model = new QStandardItemModel(0, 3, this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("Tanggal"), QStringLiteral("Ukuran"), QStringLiteral("Jumlah Transaksi")});
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("backupList"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setMinimumHeight(140);
    col->addWidget(m_table);
    m_restore = new QPushButton(QStringLiteral("Restore Backup Terpilih"));
    m_restore->setObjectName(QStringLiteral("restoreBackupButton"));
    m_restore->setStyleSheet(QStringLiteral("color: #C62828;"));
    connect(m_restore, &QPushButton::clicked, this, [this] {
        const QModelIndex index = m_table->currentIndex();
        // With no current row the button only warns. Otherwise it emits the path stored in that
        // row's first cell, not the date shown.
        if (!index.isValid()) {
            Notice::error(this, QStringLiteral("Pilih backup yang akan di-restore."));
            return;
        }
        Q_EMIT restoreDiminta(m_model->item(index.row(), 0)->data(Qt::UserRole).toString());
    });
    col->addWidget(m_restore);

    // Connected before the first muatDaftar, so the first result is already routed to the table.
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &BackupOtomatisPanel::_tampilkanDaftar);
    // Run once while building, so a stored second folder that no longer exists is flagged as soon
    // as the page opens.
    _periksaFolderKedua();
    muatDaftar();
}

void BackupOtomatisPanel::muatDaftar() {
    // A load already running is not restarted; a second call while busy is dropped, and its result
    // arrives with the running load.
    if (m_watcher.isRunning())
        return;
    // list(true) runs on the global thread pool, so the lambda must not touch any widget.
    m_watcher.setFuture(QtConcurrent::run([] { return AutoBackup::instance().list(true); }));
}

void BackupOtomatisPanel::_tampilkanDaftar() {
    const QList<AutoBackup::Entry> entries = m_watcher.result();
    const QLocale id(QLocale::Indonesian, QLocale::Indonesia);
    // Old rows are cleared first, so the table mirrors only the latest result.
    m_model->removeRows(0, m_model->rowCount());
    for (const AutoBackup::Entry& entry : entries) {
        auto* tanggal = new QStandardItem(entry.waktu.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")));
        tanggal->setData(entry.path, Qt::UserRole);
        auto* size = new QStandardItem(ukuran(entry.size));
        // A negative count marks a backup that could not be read; it shows as text instead of a
        // number.
        auto* jumlah = new QStandardItem(entry.jumlahTransaksi < 0 ? QStringLiteral("rusak / tidak terbaca")
                                                                   : id.toString(entry.jumlahTransaksi));
        m_model->appendRow({tanggal, size, jumlah});
    }
    Q_EMIT daftarDimuat();
}

void BackupOtomatisPanel::_periksaFolderKedua() {
    const QString kedua = m_folderKedua->text().trimmed();
    // An empty second folder is allowed and clears the warning. A non-empty one that is not an
    // existing directory sets it.
    m_peringatan->setText(!kedua.isEmpty() && !QFileInfo(kedua).isDir()
                              ? QStringLiteral("Folder backup kedua tidak ditemukan: %1. Backup tetap "
                                               "disimpan di folder utama.")
                                    .arg(kedua)
                              : QString());
}

void BackupOtomatisPanel::_simpanFolder() {
    const QString folder = m_folder->text().trimmed();
    // An empty main folder passes; a relative one such as "Backup" is refused before anything is
    // stored.
    if (!folder.isEmpty() && QFileInfo(folder).isRelative()) {
        Notice::error(this, QStringLiteral("Folder backup harus ditulis lengkap (misalnya D:\\Backup)."));
        return;
    }
    // The second folder goes to AutoBackup untrimmed. The main field is then refilled from
    // folder(), so it shows what was actually stored.
    AutoBackup::instance().setFolders(folder, m_folderKedua->text());
    m_folder->setText(AutoBackup::instance().folder());
    _periksaFolderKedua();
    Notice::success(this, QStringLiteral("Folder backup disimpan."));
    muatDaftar();
}
