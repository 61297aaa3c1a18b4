/*
 * Warns that an item's stock is too low, naming the item and its remaining stock rounded to a
 * whole number, with one OK button. Return, Enter and Escape close it both through the dialog's
 * key handler and through an event filter on the button, which sees keys first while the button
 * has focus. The filter also puts focus back on the button whenever it loses it while the dialog
 * is visible.
 */
#include "modules/kasir/view/stok_habis_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

StokHabisDialog::StokHabisDialog(const QString& namaBarang, double stok, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("stokHabisDialog"));
    setWindowTitle(QStringLiteral("⚠ STOK TIDAK CUKUP"));
    setModal(true);
    setMinimumWidth(340);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("⚠ STOK TIDAK CUKUP"));
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setStyleSheet(QStringLiteral("color: #C62828; font-size: 18px; font-weight: bold;"));
    layout->addWidget(title);
    auto* barang = new QLabel(QStringLiteral("Barang: ") + namaBarang);
    barang->setObjectName(QStringLiteral("barangLabel"));
    layout->addWidget(barang);
    // Rounded to whole pieces: a stock of 2.6 shows as 3.
    auto* sisa = new QLabel(QStringLiteral("Sisa Stok: ") + QString::number(std::round(stok), 'f', 0) +
                            QStringLiteral(" Pcs (Base Unit)"));
    sisa->setObjectName(QStringLiteral("sisaLabel"));
    sisa->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(sisa);
    m_ok = new QPushButton(QStringLiteral("OK, Mengerti"));
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setAutoDefault(false);
    m_ok->setStyleSheet(
        QStringLiteral("QPushButton { background: #C62828; color: white; padding: 10px;"
                       " border-radius: 6px; font-weight: bold; }"));
    layout->addWidget(m_ok);
    // Every way of closing accepts, Escape included, so the caller always gets the same result.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    m_ok->installEventFilter(this);
    // Deferred until the event loop runs, after the dialog has been shown.
    QTimer::singleShot(0, m_ok, [this] { m_ok->setFocus(); });
}

void StokHabisDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

bool StokHabisDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ok && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            accept();
            // Consumed so the button does not also act on the same key.
            return true;
        }
    }
    // Refocusing is deferred, and the dialog's visibility is checked again since it may have
    // closed meanwhile.
    if (watched == m_ok && event->type() == QEvent::FocusOut && isVisible())
        QTimer::singleShot(0, m_ok, [this] {
            if (isVisible())
                m_ok->setFocus();
        });
    return QDialog::eventFilter(watched, event);
}
