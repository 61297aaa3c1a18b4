/*
 * Builds the screen shown when startup cannot open the shop's data: a title, the cause and the
 * file taken from Startup::HalamanAwal, a piece of advice, and two buttons. "Coba Lagi" closes the
 * shared database connection, runs startup's page choice again, and then either emits berhasil
 * with the chosen route or shows the new cause and file. "Keluar" only emits keluar; closing the
 * program is left to whatever listens to that signal.
 */
#include "routes/gagal_buka_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/database_helper.h"

GagalBukaView::GagalBukaView(const Startup::HalamanAwal& awal, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("gagalBukaView"));
    setWindowTitle(QStringLiteral("Lumera App"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(12);
    layout->addStretch(1);

    auto* judul = new QLabel(QStringLiteral("Data toko tidak dapat dibuka"));
    judul->setObjectName(QStringLiteral("gagalJudul"));
    judul->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: bold; color: #C62828;"));
    judul->setAlignment(Qt::AlignCenter);
    layout->addWidget(judul);

    m_sebab = new QLabel;
    m_sebab->setObjectName(QStringLiteral("gagalSebab"));
    m_sebab->setWordWrap(true);
    m_sebab->setAlignment(Qt::AlignCenter);
    m_sebab->setStyleSheet(QStringLiteral("font-size: 16px; color: #212121;"));
    layout->addWidget(m_sebab);

    m_file = new QLabel;
    m_file->setObjectName(QStringLiteral("gagalFile"));
    m_file->setWordWrap(true);
    m_file->setAlignment(Qt::AlignCenter);
    // The path can be selected with the mouse, so it can be copied out of the window.
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_file->setStyleSheet(QStringLiteral("color: #757575;"));
    layout->addWidget(m_file);

    auto* saran = new QLabel(
        QStringLiteral("Tutup program lain yang sedang memakai file ini (backup, Lumera kedua), lalu tekan"
                       " \"Coba Lagi\". Data toko tidak diubah."));
    saran->setWordWrap(true);
    saran->setAlignment(Qt::AlignCenter);
    saran->setStyleSheet(QStringLiteral("color: #757575;"));
    layout->addWidget(saran);

    auto* tombol = new QHBoxLayout;
    tombol->addStretch(1);
    auto* keluarButton = new QPushButton(QStringLiteral("Keluar"));
    keluarButton->setObjectName(QStringLiteral("keluarButton"));
    auto* cobaButton = new QPushButton(QStringLiteral("Coba Lagi"));
    cobaButton->setObjectName(QStringLiteral("cobaLagiButton"));
    cobaButton->setDefault(true);
    cobaButton->setStyleSheet(
        QStringLiteral("QPushButton { background: #C62828; color: white;"
                       " font-weight: bold; border: none; border-radius: 6px;"
                       " padding: 8px 24px; }"));
    tombol->addWidget(keluarButton);
    tombol->addWidget(cobaButton);
    tombol->addStretch(1);
    layout->addLayout(tombol);
    layout->addStretch(1);

    // Both buttons only emit or re-run startup; the view itself closes nothing and opens no page.
    connect(cobaButton, &QPushButton::clicked, this, &GagalBukaView::_cobaLagi);
    connect(keluarButton, &QPushButton::clicked, this, &GagalBukaView::keluar);
    // The first cause is shown by the same routine that a failed retry uses, so both always show
    // the same layout of text.
    _tampilkan(awal);
}

void GagalBukaView::_tampilkan(const Startup::HalamanAwal& awal) {
    m_sebab->setText(QStringLiteral("Penyebab: ") + awal.sebab);
    m_file->setText(QStringLiteral("File: ") + awal.file);
}

void GagalBukaView::_cobaLagi() {
    // From scratch: a connection left from the failed try would keep what it saw then.
    DatabaseHelper::instance().close();
    // The page choice is made again from the start. On success the view hands over the route and
    // leaves its labels as they were; on failure the labels show the new cause and file, which may
    // differ from the first ones.
    const Startup::HalamanAwal awal = Startup::pilihHalamanAwal();
    if (!awal.gagal()) {
        Q_EMIT berhasil(awal.route);
        return;
    }
    _tampilkan(awal);
}
