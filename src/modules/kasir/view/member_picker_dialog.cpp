/*
 * A modal dialog for picking a member, by typing a filter and moving with the keyboard or
 * clicking. MemberFilterModel reads the member list from MemberController once, when it is
 * constructed, and each filter narrows that list to row indices into it. MemberDelegate paints
 * each row as a name, a number and a coloured category tag. The dialog's event filter watches both
 * the search field and the list: Down moves into the list, Up past the top returns to the search
 * field, and Enter picks a row. choose() stores the member in m_chosen and accepts the dialog.
 */
#include "modules/kasir/view/member_picker_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "core/widget/dialog_parts.h"
#include "modules/member/controller/member_controller.h"

namespace {

// A row: the name in bold over the number, the category as a coloured tag at the right.
class MemberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Two text lines plus 16 px: 6 px of inset above and below in paint() and 4 px between the
    // lines. With a 14 px font this gives 44 px rows, and setUniformItemSizes lets the list reuse
    // that size for every row.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), 2 * option.fontMetrics.height() + 16};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Only the background and highlight come from the style: its own paint() would fill the text
        // in again from the model and the name would be drawn twice, once over the other.
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
        // The name and the number share this inset rectangle: the name is aligned to the top and
        // the number to the bottom.
        const QRect r = option.rect.adjusted(12, 6, -12, -6);
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        QFont bold = option.font;
        bold.setBold(true);
        p->setFont(bold);
        p->setPen(selected ? option.palette.highlightedText().color() : QColor(0x212121));
        p->drawText(r, Qt::AlignLeft | Qt::AlignTop, index.data().toString());
        p->setFont(option.font);
        p->setPen(selected ? option.palette.highlightedText().color() : QColor(0x757575));
        p->drawText(r, Qt::AlignLeft | Qt::AlignBottom, index.data(MemberFilterModel::NoWaRole).toString());
        const QString kategori = index.data(MemberFilterModel::KategoriRole).toString();
        // Warung is drawn blue, Grosir red, and any other category, including an empty one, grey.
        const QColor tag = kategori == QLatin1String("Warung")   ? QColor(0x1565C0)
                           : kategori == QLatin1String("Grosir") ? QColor(0xC62828)
                                                                 : QColor(0x757575);
        // The tag is the text width plus 8 px on each side, right-aligned in r and centred
        // vertically, 2 px taller than the font above and below. An empty category still draws a
        // 16 px grey box.
        const int w = option.fontMetrics.horizontalAdvance(kategori) + 16;
        const QRect tagRect(r.right() - w, r.center().y() - option.fontMetrics.height() / 2 - 2, w,
                            option.fontMetrics.height() + 4);
        p->setPen(Qt::NoPen);
        p->setBrush(tag);
        p->drawRoundedRect(tagRect, 4, 4);
        p->setPen(Qt::white);
        p->drawText(tagRect, Qt::AlignCenter, kategori);
        p->restore();
    }
};

}  // namespace

// Members are read only here, so later calls to setFilter work on this list alone.
MemberFilterModel::MemberFilterModel(QObject* parent)
    : QAbstractListModel(parent), m_all(MemberController::instance().members()) {
    // An empty filter matches everyone, because contains() on an empty string is true. The list
    // therefore opens showing all members.
    setFilter(QString());
}

// Rows keep the original member order. Names match case-insensitively and numbers as a plain
// substring. The reset drops any selection, so callers set the highlight again.
void MemberFilterModel::setFilter(const QString& text) {
    beginResetModel();
    m_rows.clear();
    for (qsizetype i = 0; i < m_all.size(); ++i) {
        const MemberModel& m = m_all.at(i);
        if (m.nama.contains(text, Qt::CaseInsensitive) || m.noWa.contains(text))
            m_rows.append(i);
    }
    endResetModel();
}

// There is no range check here; data() and choose() check the row before calling.
const MemberModel& MemberFilterModel::memberAt(int row) const {
    return m_all.at(m_rows.at(row));
}

int MemberFilterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MemberFilterModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const MemberModel& m = memberAt(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return m.nama;
        case NoWaRole:
            return m.noWa;
        case KategoriRole:
            return m.kategori;
        default:
            return {};
    }
}

MemberPickerDialog::MemberPickerDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("memberPickerDialog"));
    setWindowTitle(QStringLiteral("Pilih Pelanggan (Member)"));
    setModal(true);
    resize(600, 450);

    auto* layout = new QVBoxLayout(this);
    DialogParts::addTitleBar(this, layout, QStringLiteral("Pilih Pelanggan (Member)"), 16);

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("memberSearchField"));
    m_search->setPlaceholderText(QStringLiteral("Cari Nama / WA..."));
    m_search->installEventFilter(this);
    layout->addWidget(m_search);

    m_model = new MemberFilterModel(this);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("memberList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new MemberDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1);

    // Each keystroke refilters and clears the highlight, so Enter in the search field then takes
    // the first match.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model->setFilter(text);
        setHighlight(-1);
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    setHighlight(-1);
    m_search->setFocus();
}

int MemberPickerDialog::highlighted() const {
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void MemberPickerDialog::setHighlight(int row) {
    if (row < 0) {
        m_list->selectionModel()->clear();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    // ClearAndSelect leaves exactly one selected index, which is what highlighted() reads back.
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(index);
}

// Out-of-range rows are ignored, so a click or an Enter on an empty list does nothing.
void MemberPickerDialog::choose(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_chosen = m_model->memberAt(row);
    accept();
}

bool MemberPickerDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only Up, Down and Enter are consumed; every other key passes on, so typing still reaches the
    // search field.
    if ((watched == m_search || watched == m_list) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = highlighted();
        const int count = m_model->rowCount();
        switch (key) {
            case Qt::Key_Down:
                if (count > 0) {
                    // From no highlight (-1), Down goes to row 0. At the last of 3 rows, min(3, 2)
                    // keeps row 2.
                    setHighlight(std::min(row + 1, count - 1));
                    m_list->setFocus();
                }
                return true;
            case Qt::Key_Up:
                // Up from row 0 or from no highlight clears the selection and gives focus back to
                // the search field.
                if (row <= 0) {
                    setHighlight(-1);
                    m_search->setFocus();
                } else {
                    setHighlight(row - 1);
                }
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // With nothing highlighted, Enter picks the first match only from the search
                // field; in the list it is swallowed without a choice.
                if (row >= 0)
                    choose(row);
                else if (watched == m_search && count > 0)
                    choose(0);
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
