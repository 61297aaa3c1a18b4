/*
 * Builds a delete confirmation with a bold title, the question, and two buttons pushed to the
 * right by a stretch. "TIDAK" rejects the dialog directly, while "YA" only emits confirmed, so the
 * dialog stays open until whoever receives that signal closes it.
 */
#include "core/widget/konfirmasi_hapus_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Delegates to the full constructor with the default title and the labels "TIDAK" and "YA".
KonfirmasiHapusDialog::KonfirmasiHapusDialog(const QString& question, QWidget* parent)
    : KonfirmasiHapusDialog(question, QStringLiteral("Konfirmasi Hapus"), QStringLiteral("TIDAK"),
                            QStringLiteral("YA"), parent) {}

KonfirmasiHapusDialog::KonfirmasiHapusDialog(const QString& question, const QString& judul,
                                             const QString& tidakLabel, const QString& yaLabel,
                                             QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("konfirmasiHapusDialog"));
    setWindowTitle(judul);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(judul);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    layout->addWidget(title);
    auto* text = new QLabel(question);
    text->setObjectName(QStringLiteral("konfirmasiText"));
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* tidak = new QPushButton(tidakLabel);
    tidak->setObjectName(QStringLiteral("tidakButton"));
    auto* ya = new QPushButton(yaLabel);
    // yaSebagaiBawaan finds both buttons by these object names, so the names must stay in step
    // with it.
    ya->setObjectName(QStringLiteral("yaButton"));
    ya->setStyleSheet(
        QStringLiteral("QPushButton { background: #C62828; color: white; font-weight: bold; "
                       "border: none; border-radius: 4px; padding: 6px 18px; }"));
    buttons->addWidget(tidak);
    buttons->addWidget(ya);
    layout->addLayout(buttons);
    connect(tidak, &QPushButton::clicked, this, &QDialog::reject);
    connect(ya, &QPushButton::clicked, this, &KonfirmasiHapusDialog::confirmed);
    setMinimumWidth(320);
}

void KonfirmasiHapusDialog::yaSebagaiBawaan() {
    auto* ya = findChild<QPushButton*>(QStringLiteral("yaButton"));
    // An auto-default button becomes the default when it takes focus, so "TIDAK" loses that role
    // here and Enter always reaches "YA".
    findChild<QPushButton*>(QStringLiteral("tidakButton"))->setAutoDefault(false);
    ya->setDefault(true);
    ya->setFocus();
}
