#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>
#include <functional>
#include <optional>

#include "modules/barang/controller/backup_controller.h"

#include "modules/pengaturan/model/pengaturan_form.h"

class BackupOtomatisPanel;
class LabelTimbanganPanel;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;
class QStackedWidget;

// "/pengaturan": the shop's identity, the receipt footer and the point rules stored in the settings
// row, the theme colour of this run, and the database buttons.
class PengaturanView : public QWidget {
    Q_OBJECT
public:
    explicit PengaturanView(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _buildForm();
    QWidget* _buildTema();
    QWidget* _buildDatabase();

    void _loadData();
    void _tampilkanForm(const PengaturanForm& form);
    PengaturanForm _bacaForm() const;
    void _simpanPengaturan();
    void _ubahTema(const QColor& color);
    void _pilihTanggal(QLineEdit* field);
    void _tampilkanPesan(const QString& text);
    // Runs one of the six database operations with a progress dialog and shows its message.
    void _jalankanOperasiDatabase(
        const QString& label,
        const std::function<std::optional<QString>(const BackupController::Progress&)>& operasi);
    void _tampilkanKemajuan(qint64 done, qint64 total);
    // Asks before a restore replaces the shop's data, naming the backup's date and its sales.
    bool _konfirmasiRestore(const BackupController::RestoreInfo& info);
    void _restoreDari(const QString& path);

    // Screen state.
    bool m_loading = true;

    QStackedWidget* m_stack;
    QLineEdit* m_namaToko;
    QLineEdit* m_alamatToko;
    QLineEdit* m_noWaToko;
    QLineEdit* m_noWaBos;
    QLineEdit* m_pecahanKertas;
    QLineEdit* m_pecahanLogam;
    QLineEdit* m_kelipatanPoin;
    QLineEdit* m_nilaiTukarPoin;
    QLineEdit* m_tglAwalTukar;
    QLineEdit* m_tglAkhirTukar;
    QPlainTextEdit* m_pesanStruk;
    QList<QPushButton*> m_databaseButtons;
    QPointer<QProgressDialog> m_progress;
    QString m_progressLabel;
    BackupOtomatisPanel* m_backupPanel = nullptr;
    LabelTimbanganPanel* m_labelTimbangan = nullptr;
};
