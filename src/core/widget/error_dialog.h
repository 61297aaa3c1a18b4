#pragma once

#include <QDialog>
#include <QString>

// A failure that stopped a save: a red warning, the message, and one button "Tutup".
class ErrorDialog : public QDialog {
    Q_OBJECT
public:
    ErrorDialog(const QString& message, const QString& title, QWidget* parent);

    // Opens window-modal without blocking; deletes itself when closed. Every "Exception: " is removed.
    static ErrorDialog* showError(QWidget* parent, const QString& message,
                                  const QString& title = QStringLiteral("Gagal"));
    static QString cleanMessage(QString message);
};
