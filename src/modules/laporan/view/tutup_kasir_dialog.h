#pragma once

#include <QDialog>
#include <QVariantMap>

class QLabel;
class QVBoxLayout;

// The drawer recap over the current page (F12 in the page frame): today's figures, read each time the
// dialog opens, and the message to the owner. Stores nothing.
class TutupKasirDialog : public QDialog {
    Q_OBJECT
public:
    explicit TutupKasirDialog(QWidget* parent = nullptr);

    // Makes F12 in every framed page open this dialog over that page.
    static void pasangDiFrame();

    // The recap on show; false (and the progress box stays) when it could not be read.
    bool muatRekap();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _rowInfo(const QString& label, const QString& value, const QColor& color, const QString& name,
                  bool akhir = false);
    void _kirimLaporanWABos();
    void _tengahkan();

    QVBoxLayout* m_body = nullptr;
    QVariantMap m_rekap;
};
