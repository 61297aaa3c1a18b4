#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;

// The phone-sized preview of the cashier: fixed sample content, nothing read or written. Its one
// working control is the customer badge, which holds a typed name for as long as the page is shown.
class MobileKasirPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileKasirPage(QWidget* parent = nullptr);

    QString namaPelanggan() const { return m_namaPelanggan; }

private:
    QWidget* buildHeader();
    QWidget* buildPelanggan();
    QWidget* buildEntryRow();
    QWidget* buildKeranjang();
    QWidget* buildBottomBar();
    void setPelanggan(const QString& nama);

    QString m_namaPelanggan;
    QFrame* m_badge = nullptr;
    QLabel* m_badgeName = nullptr;
    QFrame* m_searchBox = nullptr;
    QLineEdit* m_searchMember = nullptr;
};
