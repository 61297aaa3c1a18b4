#pragma once

#include <QString>
#include <QVariantMap>

// The edited columns of the settings row as the settings page holds them: texts as typed, the
// two numbers as grouped text. Turning it back into a row parses the numbers; one that does not
// parse is stored as its default.
struct PengaturanForm {
    static constexpr double kKelipatanPoinBawaan = 100000;
    static constexpr double kNilaiTukarPoinBawaan = 100;

    QString namaToko;
    QString alamatToko;
    QString noWaToko;
    QString noWaBos;
    QString kelipatanPoin;
    QString pesanStruk;
    QString nilaiTukarPoin;
    QString tglAwalTukar;
    QString tglAkhirTukar;
    // The notes and the coins the drawer count asks for, as typed (empty: the usual Rupiah list).
    QString pecahanKertas;
    QString pecahanLogam;

    // No settings row: the two numbers show their defaults, the other fields keep what they hold.
    void isiBawaan();
    // Every field from the row; an absent value gives "" (the numbers: their defaults).
    void isiDari(const QVariantMap& row);
    // Loads the stored row (isiDari), or the defaults when there is none (isiBawaan). A read failure
    // logs "ERROR DATA TOKO: ", leaves the fields as they were and answers false with the message.
    bool muat(QString* error = nullptr);
    // The edited columns: the texts exactly as typed, the numbers parsed.
    QVariantMap toMap() const;
    // The first thing that must not be saved, as the message to show; empty when the form may be
    // saved. A point rule of 0 or less would earn or redeem nothing (the cashier then offers no
    // points), and one beyond Rp 1.000.000.000.000 is a slip of the keyboard.
    QString periksa() const;

    // Every "." removed, then read as a number; the default when that fails or gives no finite number
    // ("nan", "inf").
    static double parseAngka(const QString& text, double bawaan);
};
