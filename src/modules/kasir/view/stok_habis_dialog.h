#pragma once

#include <QDialog>

class QPushButton;

// "STOK TIDAK CUKUP": the one button keeps the keyboard focus, so a scanner's next Enter closes the
// dialog instead of landing in a field behind it. Enter or Escape (key-down) or the button close it.
class StokHabisDialog : public QDialog {
    Q_OBJECT
public:
    StokHabisDialog(const QString& namaBarang, double stok, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* m_ok;
};
