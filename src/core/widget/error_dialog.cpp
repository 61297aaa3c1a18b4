/*
 * Builds a small error box with a red warning heading, the message with every "Exception: "
 * removed, and a default "Tutup" button. showError creates the box on the heap and opens it
 * without waiting; the box deletes itself when closed.
 */
#include "core/widget/error_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ErrorDialog::ErrorDialog(const QString& message, const QString& title, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("errorDialog"));
    setWindowTitle(title);
    // With this attribute the dialog frees itself once closed, so a pointer returned by showError
    // must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(QStringLiteral("⚠"));
    icon->setStyleSheet(QStringLiteral("color: #C62828; font-size: 28px;"));
    auto* heading = new QLabel(title);
    heading->setStyleSheet(QStringLiteral("color: #C62828; font-weight: bold; font-size: 16px;"));
    head->addWidget(icon);
    head->addWidget(heading, 1);
    layout->addLayout(head);

    auto* text = new QLabel(cleanMessage(message));
    text->setObjectName(QStringLiteral("errorMessage"));
    text->setWordWrap(true);
    // The text can be selected with the mouse, so the message can be copied.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);

    auto* close = new QPushButton(QStringLiteral("Tutup"));
    close->setObjectName(QStringLiteral("closeButton"));
    // As the default button it also closes the box on Enter.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    setMinimumWidth(360);
}

ErrorDialog* ErrorDialog::showError(QWidget* parent, const QString& message, const QString& title) {
    auto* dialog = new ErrorDialog(message, title, parent);
    // open() returns at once and the dialog shows window-modal, so the caller carries on.
    dialog->open();
    return dialog;
}

QString ErrorDialog::cleanMessage(QString message) {
    // Every occurrence is removed, not just a leading one: "Exception: out of stock" becomes "out
    // of stock".
    return message.remove(QStringLiteral("Exception: "));
}
