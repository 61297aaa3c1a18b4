#pragma once

#include <QColor>
#include <QWidget>

#include "modules/pengaturan/model/pengaturan_form.h"

class QLineEdit;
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

    // Screen state.
    bool m_loading = true;

    QStackedWidget* m_stack;
    QLineEdit* m_namaToko;
    QLineEdit* m_alamatToko;
    QLineEdit* m_noWaToko;
    QLineEdit* m_noWaBos;
    QLineEdit* m_kelipatanPoin;
    QLineEdit* m_nilaiTukarPoin;
    QLineEdit* m_tglAwalTukar;
    QLineEdit* m_tglAkhirTukar;
    QPlainTextEdit* m_pesanStruk;
};
