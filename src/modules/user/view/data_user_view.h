#pragma once

#include <QList>
#include <QVariantMap>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
template <typename Row>
class KartuListModel;

// "/data-user": the accounts, newest first, and the detail panel that renames an account, changes
// its role and password, switches it on or off and deletes it. No stored password is ever shown.
class DataUserView : public QWidget {
    Q_OBJECT
public:
    explicit DataUserView(QWidget* parent = nullptr);

private:
    QWidget* _buildListColumn();
    QWidget* _buildDetailColumn();

    void _loadUsers();
    void _selectUser(int row);
    void _clearSelection();
    void _showAddUserDialog();
    void _simpanDetail();
    void _selesaiSimpan();
    void _toggleStatus(bool aktif);
    void _hapus();

    // Screen state.
    QList<QVariantMap> m_users;
    std::optional<QVariantMap> m_selected;

    KartuListModel<QVariantMap>* m_model;
    QListView* m_list;
    QStackedWidget* m_detailStack;
    QLineEdit* m_nama;
    QLineEdit* m_password;
    QComboBox* m_jabatan;
    QCheckBox* m_aktif;
    QPushButton* m_simpan;
};
