#pragma once

#include <QWidget>
#include <optional>

#include "models/member_model.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class MemberTableModel;

// "/member": the searchable members table and the detail panel that adds, changes and deletes a member.
// The page never writes a member's totals, points, kasbon, limit or creation time: they come from the
// stored member (or are 0 for a new one) and are shown locked.
class MemberView : public QWidget {
    Q_OBJECT
public:
    explicit MemberView(QWidget* parent = nullptr);

private:
    QWidget* _buildTablePanel();
    QWidget* _buildDetailPanel();

    void _onMembersChanged();
    void _onSearchChanged(const QString& text);
    void _onRowSelected(int row);
    void _select(const MemberModel& member);
    void _onTambahBaru();
    void _onUbah();
    void _onBatal();
    void _saveMember();
    void _hapus();
    // Shows the panel for the current flags: which fields are locked and which buttons are offered.
    void _applyMode();

    // Screen state.
    std::optional<MemberModel> m_selected;
    bool m_editing = false;
    bool m_new = false;
    QString m_kategori = QStringLiteral("Ecer");

    MemberTableModel* m_model;
    QLineEdit* m_searchField;
    QTableView* m_table;
    QStackedWidget* m_detailStack;
    QLineEdit* m_noWaField;
    QLineEdit* m_namaField;
    QComboBox* m_kategoriField;
    QPlainTextEdit* m_alamatField;
    QLineEdit* m_totalBelanjaField;
    QLineEdit* m_poinField;
    QLineEdit* m_kasbonField;
    QPushButton* m_ubahButton;
    QPushButton* m_hapusButton;
    QPushButton* m_batalButton;
    QPushButton* m_simpanButton;
};
