#pragma once

#include <QDialog>

#include "modules/barang/controller/label_harga_controller.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class AntrianLabelModel;

// "Antrian Label Harga": the items whose shelf label is out of date, with the tier, unit and paper to
// print them on. "Cetak Terpilih" prints the chosen rows, "Cetak Semua" the whole queue; printed labels
// leave the list. Asks the controller to print; holds no rule of its own.
class LabelHargaDialog : public QDialog {
    Q_OBJECT
public:
    explicit LabelHargaDialog(QWidget* parent = nullptr);

private:
    LabelHargaController::Pilihan _pilihan() const;
    void _muat();
    void _cetakTerpilih();
    void _cetakSemua();
    void _cetak(const QList<qint64>& ids);

    AntrianLabelModel* m_model;
    QTableView* m_table;
    QLabel* m_jumlah;
    QComboBox* m_tingkat;
    QComboBox* m_unit;
    QComboBox* m_kertas;
    QPushButton* m_cetakTerpilih;
    QPushButton* m_cetakSemua;
};
