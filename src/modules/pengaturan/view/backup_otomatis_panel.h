#pragma once

#include <QFutureWatcher>
#include <QList>
#include <QWidget>

#include "modules/pengaturan/controller/auto_backup.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The automatic backups on the settings page: the backup folder and the optional second one, the
// list of backups (date, size, number of sales) and the restore of the chosen one, which the page
// runs through the same checked restore as "Restore DB".
class BackupOtomatisPanel : public QWidget {
    Q_OBJECT
public:
    explicit BackupOtomatisPanel(QWidget* parent = nullptr);

    // Reads the list again, off the window thread (each backup is opened for its sales count).
    void muatDaftar();
    QPushButton* restoreButton() const { return m_restore; }

Q_SIGNALS:
    void restoreDiminta(const QString& path);
    // The list is shown (for tests and the page).
    void daftarDimuat();

private:
    void _simpanFolder();
    void _tampilkanDaftar();
    void _periksaFolderKedua();

    QLineEdit* m_folder;
    QLineEdit* m_folderKedua;
    QLabel* m_peringatan;
    QTableView* m_table;
    QStandardItemModel* m_model;
    QPushButton* m_restore;
    QFutureWatcher<QList<AutoBackup::Entry>> m_watcher;
};
