/*
 * The members page: a searchable table on the left and a detail form on the right, both fed from
 * MemberController's shared list. The table model is refilled on each membersChanged, and each
 * keystroke in the search asks the controller to narrow the list. The form has three states held
 * by m_selected, m_editing and m_new: viewing a member, editing a stored one, or adding a new one,
 * and _applyMode runs after each change of them to lock fields and show buttons. Saving and
 * deleting go through the controller, after which the form shows the stored copy from the reloaded
 * list.
 */
#include "modules/member/view/member_view.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/config/app_color.h"
#include "core/config/hak_akses.h"
#include "core/config/page_titles.h"
#include "core/util/format.h"
#include "core/widget/base_layout.h"
#include "core/widget/error_dialog.h"
#include "core/widget/kolom_lentur.h"
#include "core/widget/konfirmasi_hapus_dialog.h"
#include "core/widget/notice.h"
#include "modules/member/controller/member_controller.h"
#include "modules/member/view/member_table_model.h"

namespace {

// Indices of the detail stack's pages, in the order they are added: the hint label first, then the
// form.
enum DetailPage { NothingSelected, Detail };

// Locked fields look like plain text; editable ones get a grey field with a border.
const QString kLockedStyle =
    QStringLiteral("color: #757575; font-weight: bold; border: none; background: transparent;");
const QString kEditableStyle =
    QStringLiteral("color: #212121; background: #F5F5F5; border: 1px solid black;");
// A disabled category selector shows no arrow, like the locked text fields beside it.
const QString kComboLockedStyle = QStringLiteral(
    "QComboBox { color: #757575; font-weight: bold; border: none; background: transparent; }"
    "QComboBox::drop-down { width: 0px; border: none; } QComboBox::down-arrow { image: none; }");
const QString kComboEditableStyle =
    QStringLiteral("QComboBox { color: #212121; background: #F5F5F5; border: 1px solid black; }");

QString primaryName() {
    return AppColor::primary().name();
}

// The magnifier in front of the search hint: a sign every desktop font carries, drawn once.
QIcon searchIcon() {
    // An 18 by 18 transparent pixmap: a 10 pixel circle with a handle drawn down to the lower
    // right.
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppColor::kTextGrey, 2));
    p.drawEllipse(QRectF(2, 2, 10, 10));
    p.drawLine(QPointF(11, 11), QPointF(16, 16));
    return QIcon(pixmap);
}

QLabel* fieldLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
    return label;
}

QLabel* sectionLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-weight: bold; color: #212121; margin-top: 8px;"));
    return label;
}

// Locks both the input and the look, so read-only fields never appear editable.
void setLocked(QLineEdit* field, bool locked) {
    field->setReadOnly(locked);
    field->setStyleSheet(locked ? kLockedStyle : kEditableStyle);
}

}  // namespace

MemberView::MemberView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("memberView"));
    // Created before the panels are built, because the table panel attaches this model.
    m_model = new MemberTableModel(this);

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // The table and detail panels share the row 13 to 7.
    row->addWidget(_buildTablePanel(), 13);
    row->addWidget(_buildDetailPanel(), 7);

    const PageTitle t = PageTitles::forRoute(QStringLiteral("/member"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new BaseLayout(t.title, t.subtitle, content, QStringLiteral("/member")));

    // The table is filled from the controller's list after the load, whether the load succeeded or
    // not.
    auto& controller = MemberController::instance();
    connect(&controller, &MemberController::membersChanged, this, &MemberView::_onMembersChanged);
    QString error;
    if (!controller.loadMembers(&error))
        Notice::error(this, error);
    _onMembersChanged();
    // Nothing is selected yet, so this hides the detail panel.
    _applyMode();
    // Once the first frame is up, typing goes straight into the search.
    QTimer::singleShot(0, m_searchField, [field = m_searchField] { field->setFocus(); });
}

QWidget* MemberView::_buildTablePanel() {
    auto* panel = new QWidget;
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(QStringLiteral("Cari Nama Member / No WA..."));
    m_searchField->addAction(searchIcon(), QLineEdit::LeadingPosition);
    m_searchField->setMinimumHeight(36);
    // Every keystroke goes to the controller, which replaces the list and so refills the table.
    connect(m_searchField, &QLineEdit::textChanged, this, &MemberView::_onSearchChanged);
    top->addWidget(m_searchField, 1);
    auto* tambah = new QPushButton(QStringLiteral("+  Tambah Baru"));
    tambah->setObjectName(QStringLiteral("tambahBaruButton"));
    tambah->setMinimumHeight(36);
    tambah->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; "
                                         "border: none; border-radius: 4px; padding: 0 14px; }")
                              .arg(primaryName()));
    connect(tambah, &QPushButton::clicked, this, &MemberView::_onTambahBaru);
    top->addWidget(tambah);
    col->addLayout(top);

    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("memberTable"));
    m_table->setModel(m_model);
    // Our own tint marks the chosen member, so that it survives a search that drops its row.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // No item rule in the style sheet: it would paint over the selected row's tint.
    m_table->setStyleSheet(QStringLiteral(
        "QTableView { background: white; border: 1px solid #E0E0E0; gridline-color: #EEEEEE; }"));
    // Fixed row heights keep a reset of 20 000 rows from measuring each one.
    QHeaderView* rows = m_table->verticalHeader();
    rows->setVisible(false);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(36);
    QHeaderView* header = m_table->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: white; font-weight: bold; "
                       "border: none; padding: 6px 4px; }")
            .arg(primaryName()));
    // Fixed widths taken from the model, before the name column is made to stretch.
    for (int c = 0; c < MemberTableModel::ColumnCount; ++c)
        header->resizeSection(c, MemberTableModel::columnWidth(MemberTableModel::Column(c)));
    // The name takes what the figures leave, so points and credit stay in view.
    KolomLentur::pasang(m_table, MemberTableModel::Nama, 120);
    // A click and activation (such as Enter on a row) both choose the member.
    connect(m_table, &QTableView::clicked, this,
            [this](const QModelIndex& index) { _onRowSelected(index.row()); });
    connect(m_table, &QTableView::activated, this,
            [this](const QModelIndex& index) { _onRowSelected(index.row()); });
    col->addWidget(m_table, 1);
    return panel;
}

QWidget* MemberView::_buildDetailPanel() {
    m_detailStack = new QStackedWidget;
    m_detailStack->setObjectName(QStringLiteral("detailPanel"));
    m_detailStack->setStyleSheet(
        QStringLiteral("#detailPanel { background: white; border: 1px solid #E0E0E0; }"));

    auto* empty = new QLabel(QStringLiteral("Pilih member untuk melihat detail"));
    empty->setObjectName(QStringLiteral("emptyDetailLabel"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: #757575; font-size: 14px;"));
    m_detailStack->addWidget(empty);

    auto* form = new QWidget;
    auto* col = new QVBoxLayout(form);
    col->setContentsMargins(16, 16, 16, 16);
    auto* heading = new QLabel(QStringLiteral("☺  DETAIL MEMBER"));
    heading->setStyleSheet(
        QStringLiteral("color: %1; font-size: 18px; font-weight: bold;").arg(primaryName()));
    col->addWidget(heading);
    auto* sub = new QLabel(QStringLiteral("Data master pelanggan"));
    sub->setStyleSheet(QStringLiteral("color: #757575;"));
    col->addWidget(sub);

    col->addWidget(sectionLabel(QStringLiteral("Informasi Dasar")));
    col->addWidget(fieldLabel(QStringLiteral("Nomor WA (ID Utama)")));
    m_noWaField = new QLineEdit;
    m_noWaField->setObjectName(QStringLiteral("noWaField"));
    // Asks input methods for a dial pad; the handler below still strips anything else.
    m_noWaField->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Digits only: anything else typed or pasted is dropped, so "0812-33" keeps "081233".
    connect(m_noWaField, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Built once for every edit, not on each keystroke.
        static const QRegularExpression nonDigit(QStringLiteral("[^0-9]"));
        QString digits = text;
        digits.remove(nonDigit);
        if (digits != text) {
            // The caret stays after the digit it followed.
            QString beforeCaret = text.left(m_noWaField->cursorPosition());
            // "0812-3" with the caret after the last 3 gives "08123", five digits, so the caret
            // lands at 5 in "081233".
            const int cursor = int(beforeCaret.remove(nonDigit).size());
            m_noWaField->setText(digits);
            m_noWaField->setCursorPosition(cursor);
        }
    });
    col->addWidget(m_noWaField);
    col->addWidget(fieldLabel(QStringLiteral("Nama Member")));
    m_namaField = new QLineEdit;
    m_namaField->setObjectName(QStringLiteral("namaField"));
    col->addWidget(m_namaField);
    col->addWidget(fieldLabel(QStringLiteral("Kategori Harga")));
    m_kategoriField = new QComboBox;
    m_kategoriField->setObjectName(QStringLiteral("kategoriField"));
    m_kategoriField->addItems({QStringLiteral("Ecer"), QStringLiteral("Warung"), QStringLiteral("Grosir")});
    // m_kategori follows only a real choice; the empty text of no selection (index -1) leaves the
    // stored category in place.
    connect(m_kategoriField, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            m_kategori = text;
    });
    col->addWidget(m_kategoriField);
    col->addWidget(fieldLabel(QStringLiteral("Alamat")));
    m_alamatField = new QPlainTextEdit;
    m_alamatField->setObjectName(QStringLiteral("alamatField"));
    // Tab moves to the next control instead of typing a tab into the address.
    m_alamatField->setTabChangesFocus(true);
    // Tall enough for three lines of the field's font plus room for its frame.
    m_alamatField->setFixedHeight(m_alamatField->fontMetrics().lineSpacing() * 3 + 14);
    col->addWidget(m_alamatField);

    col->addWidget(sectionLabel(QStringLiteral("Statistik (Otomatis & Terkunci)")));
    // The figures are filled by the program only: always locked and never given focus.
    const auto statField = [&](const QString& label, const QString& name) {
        col->addWidget(fieldLabel(label));
        auto* field = new QLineEdit;
        field->setObjectName(name);
        setLocked(field, true);
        field->setFocusPolicy(Qt::NoFocus);
        col->addWidget(field);
        return field;
    };
    m_totalBelanjaField =
        statField(QStringLiteral("Total Belanja (Rp)"), QStringLiteral("totalBelanjaField"));
    m_poinField = statField(QStringLiteral("Total Poin"), QStringLiteral("poinField"));
    m_kasbonField = statField(QStringLiteral("Total Kasbon / Hutang (Rp)"), QStringLiteral("kasbonField"));
    col->addStretch(1);

    auto* bar = new QHBoxLayout;
    const auto button = [&](const QString& text, const QString& name, const QString& style) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        b->setMinimumHeight(36);
        b->setStyleSheet(style);
        bar->addWidget(b, 1);
        return b;
    };
    const QString outline = QStringLiteral("QPushButton { border: 1px solid #9E9E9E; border-radius: 4px; }");
    const QString filled = QStringLiteral(
        "QPushButton { background: %1; color: white; font-weight: bold; "
        "border: none; border-radius: 4px; }");
    m_batalButton = button(QStringLiteral("✕  Batal"), QStringLiteral("batalButton"), outline);
    m_simpanButton =
        button(QStringLiteral("▣  Simpan"), QStringLiteral("simpanButton"), filled.arg(primaryName()));
    m_ubahButton = button(QStringLiteral("✎  Ubah"), QStringLiteral("ubahButton"), outline);
    // The delete button is the one filled in dark red.
    m_hapusButton = button(QStringLiteral("⊗  Hapus"), QStringLiteral("hapusButton"), filled.arg("#C62828"));
    connect(m_batalButton, &QPushButton::clicked, this, &MemberView::_onBatal);
    connect(m_simpanButton, &QPushButton::clicked, this, &MemberView::_saveMember);
    connect(m_ubahButton, &QPushButton::clicked, this, &MemberView::_onUbah);
    connect(m_hapusButton, &QPushButton::clicked, this, &MemberView::_hapus);
    col->addLayout(bar);

    m_detailStack->addWidget(form);
    return m_detailStack;
}

void MemberView::_onMembersChanged() {
    // The model takes its own copy, so later changes to the controller's list don't touch rows
    // already on show.
    m_model->setMembers(MemberController::instance().members());
}

void MemberView::_onSearchChanged(const QString& text) {
    QString error;
    // On failure the notice shows the message and the table keeps what the controller last handed
    // out.
    if (!MemberController::instance().search(text, &error))
        Notice::error(this, error);
}

void MemberView::_onRowSelected(int row) {
    // Guards against a row index that no longer exists after the list was replaced.
    if (row < 0 || row >= m_model->rowCount())
        return;
    _select(m_model->memberAt(row));
}

void MemberView::_select(const MemberModel& member) {
    // Choosing a member always leaves editing and adding modes.
    m_selected = member;
    m_editing = false;
    m_new = false;
    m_noWaField->setText(member.noWa);
    m_namaField->setText(member.nama);
    m_alamatField->setPlainText(member.alamat);
    m_kategori = member.kategori;
    {
        // A category outside the three (an imported one) stays as stored unless the user picks another.
        const QSignalBlocker block(m_kategoriField);
        // Blocking signals keeps the change handler from overwriting m_kategori; findText gives -1
        // for an unknown category, which leaves the selector blank.
        m_kategoriField->setCurrentIndex(m_kategoriField->findText(member.kategori));
    }
    m_totalBelanjaField->setText(Format::ribuan(member.totalBelanja));
    m_poinField->setText(Format::ribuan(member.poin));
    m_kasbonField->setText(Format::ribuan(member.kasbon));
    m_model->setSelectedNoWa(member.noWa);
    _applyMode();
}

void MemberView::_onTambahBaru() {
    // With no selection, Batal afterwards falls back to the first row of the table.
    m_selected.reset();
    m_editing = true;
    m_new = true;
    m_noWaField->clear();
    m_namaField->clear();
    m_alamatField->clear();
    m_kategori = QStringLiteral("Ecer");
    {
        const QSignalBlocker block(m_kategoriField);
        m_kategoriField->setCurrentIndex(0);
    }
    // A new member starts with every figure at zero.
    for (QLineEdit* stat : {m_totalBelanjaField, m_poinField, m_kasbonField})
        stat->setText(QStringLiteral("0"));
    // Adding a member untints any row chosen before.
    m_model->setSelectedNoWa(QString());
    _applyMode();
    m_noWaField->setFocus();
}

void MemberView::_onUbah() {
    // Editing needs a chosen member; with m_new false the number stays locked, as it is the
    // member's key.
    if (!m_selected)
        return;
    m_editing = true;
    m_new = false;
    _applyMode();
    m_namaField->setFocus();
}

void MemberView::_onBatal() {
    m_editing = false;
    m_new = false;
    if (m_selected) {
        // Back to the stored values: the fresh copy in the list when it is there.
        const MemberModel* stored = MemberController::instance().findByNoWa(m_selected->noWa);
        _select(stored ? *stored : *m_selected);
        return;
    }
    // Cancelling a new member with nothing chosen before picks the table's first row, if there is
    // one.
    if (m_model->rowCount() > 0) {
        _onRowSelected(0);
        return;
    }
    _applyMode();
}

void MemberView::_applyMode() {
    // The form shows while a member is chosen or one is being added.
    const bool shown = m_selected.has_value() || m_new;
    m_detailStack->setCurrentIndex(shown ? Detail : NothingSelected);
    // Nothing to show yet: the table takes the panel's room, so points and credit are in view.
    m_detailStack->setVisible(shown);
    // The number is editable only while adding; a stored member's number stays fixed.
    setLocked(m_noWaField, !(m_editing && m_new));
    setLocked(m_namaField, !m_editing);
    m_alamatField->setReadOnly(!m_editing);
    m_alamatField->setStyleSheet(m_editing ? kEditableStyle : kLockedStyle);
    // A stored member's category is its price tier: only a role that may change prices gets the
    // selector (the controller refuses the change anyway).
    const bool kategoriBisa =
        m_editing && (m_new || HakAkses::bolehSekarang(HakAkses::Operasi::UbahKategoriMember));
    m_kategoriField->setEnabled(kategoriBisa);
    m_kategoriField->setStyleSheet(kategoriBisa ? kComboEditableStyle : kComboLockedStyle);
    m_batalButton->setVisible(m_editing);
    m_simpanButton->setVisible(m_editing);
    m_ubahButton->setVisible(!m_editing);
    // Hapus shows only outside editing and only for a role allowed to delete members.
    m_hapusButton->setVisible(!m_editing && HakAkses::bolehSekarang(HakAkses::Operasi::HapusMember));
}

void MemberView::_saveMember() {
    if (!m_editing)
        return;
    // Both fields are trimmed, so a name of only spaces counts as empty.
    const QString noWa = m_noWaField->text().trimmed();
    const QString nama = m_namaField->text().trimmed();
    if (noWa.isEmpty() || nama.isEmpty()) {
        Notice::error(this, QStringLiteral("Nomor WA dan Nama wajib diisi!"));
        return;
    }
    MemberModel member;
    if (!m_new && m_selected) {
        // The stored totals, points, kasbon, limit and creation time go back as they are.
        member = *m_selected;
    } else {
        // No creation time, so toMap stamps the current time.
        member.createdAt.reset();
    }
    // When updating, the number comes from the chosen member, not from the locked field.
    member.noWa = m_new ? noWa : m_selected->noWa;
    member.nama = nama;
    member.alamat = m_alamatField->toPlainText().trimmed();
    // Taken from m_kategori, not the selector text, so an imported category survives a save that
    // did not touch it.
    member.kategori = m_kategori;

    auto& controller = MemberController::instance();
    QString error;
    const bool ok = m_new ? controller.insertMember(member, &error) : controller.updateMember(member, &error);
    if (!ok) {
        // The panel stays in editing mode with what was typed.
        ErrorDialog::showError(this, error);
        return;
    }
    m_editing = false;
    m_new = false;
    // The controller has reloaded the list, so the stored copy is shown; if the list on show lacks
    // it, the values just sent are shown.
    const MemberModel* stored = controller.findByNoWa(member.noWa);
    _select(stored ? *stored : member);
    Notice::success(this, QStringLiteral("Data berhasil disimpan!"));
}

void MemberView::_hapus() {
    if (!m_selected)
        return;
    // The dialog deletes itself when closed, so nothing here keeps it.
    auto* dialog = new KonfirmasiHapusDialog(QStringLiteral("Yakin ingin menghapus pelanggan ini?"), this);
    dialog->setObjectName(QStringLiteral("confirmDeleteDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Copied now, so the deletion uses the member asked about even if the selection changes while
    // the dialog is open.
    const QString noWa = m_selected->noWa;
    connect(dialog, &KonfirmasiHapusDialog::confirmed, this, [this, dialog, noWa] {
        QString error;
        if (!MemberController::instance().deleteMember(noWa, &error)) {
            // The question stays open: nothing was deleted.
            ErrorDialog::showError(dialog, error);
            return;
        }
        // After a successful delete the dialog closes, the choice is cleared and the detail panel
        // hides again.
        dialog->accept();
        m_selected.reset();
        m_editing = false;
        m_new = false;
        m_model->setSelectedNoWa(QString());
        _applyMode();
    });
    dialog->open();
}
