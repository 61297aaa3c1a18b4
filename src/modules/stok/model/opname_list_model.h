#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariantList>

// The two lists of a stock take, read a page at a time as the view scrolls (a session over a whole shop
// of 100 000 items is never read at once): the items counted, the latest count first, with the stock
// stored when they were counted and the difference; or the items of the scope not counted yet, by name.
class OpnameListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Jenis { Dihitung, BelumDihitung };
    enum KolomDihitung { DKode, DNama, DSatuan, DHitung, DStokTercatat, DSelisih, DStokSekarang, DKolom };
    enum KolomBelum { BKode, BNama, BSatuan, BStok, BKolom };
    static constexpr int IdBarangRole = Qt::UserRole + 1;
    static constexpr int kPageSize = 200;

    struct Baris {
        qint64 idBarang = 0;
        QString kodeItem;  // "-" for an item no longer stored
        QString namaBarang;
        QString satuan;
        double qtyHitung = 0;
        double stokSaatHitung = 0;
        double stok = 0;  // stored now
        QString updatedAt;
        qint64 id = 0;  // the count's row (Dihitung) or the item (BelumDihitung): the keyset's last key
    };

    explicit OpnameListModel(Jenis jenis, QObject* parent = nullptr, int pageSize = kPageSize);

    // Reads the first page of this session's list again (nothing for id 0).
    bool reload(qint64 idOpname, QString* error = nullptr);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    const Baris& at(int row) const { return m_rows.at(row); }
    // The text of one cell, as the view shows it.
    QString cell(const Baris& b, int column) const;

private:
    bool readPage(QString* error);

    Jenis m_jenis;
    int m_pageSize;
    qint64 m_idOpname = 0;
    QString m_syarat;  // the session's scope condition on `barang b`
    QVariantList m_argsLingkup;
    QList<Baris> m_rows;
    bool m_atEnd = true;
};
