/*
 * Paints each list row either as a rounded card or as a flat row with a divider, chosen by
 * m_bentuk, and makes the buttons drawn at its right end clickable. Data roles supply a round
 * badge holding text or an icon, a title and subtitle, and a right-aligned value with an optional
 * caption. The fixed list of Tombol entries defines the buttons. paint, editorEvent, helpEvent and
 * tombolRect all place buttons through tombolRects, so the areas that respond to clicks and
 * tooltips match what is drawn.
 */
#include "core/widget/kartu_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "core/widget/icons.h"

namespace {

constexpr int kJarak = 4;  // between two cards
constexpr int kTepi = 12;  // inside a card
constexpr int kSela = 8;   // between the parts of a card
constexpr int kTinggiTombol = 32;

// Gives the role's colour when the model returns a valid value that converts to QColor, and
// otherwise the fallback, so a model may leave any colour role unset.
QColor warna(const QModelIndex& index, int role, const QColor& otherwise) {
    const QVariant v = index.data(role);
    return v.canConvert<QColor>() && v.isValid() ? v.value<QColor>() : otherwise;
}

}  // namespace

KartuDelegate::KartuDelegate(QList<Tombol> tombol, QObject* parent, int tinggi)
    : QStyledItemDelegate(parent), m_tombol(std::move(tombol)), m_tinggi(tinggi) {}

QListView* KartuDelegate::buatList(const QString& objectName, KartuDelegate* delegate, QWidget* parent) {
    auto* list = new QListView(parent);
    list->setObjectName(objectName);
    list->setItemDelegate(delegate);
    // Reparented onto the list so that deleting the list also deletes the delegate.
    delegate->setParent(list);
    // Uniform sizes hold because sizeHint never looks at the index; Adjust lays the rows out again
    // when the viewport is resized.
    list->setUniformItemSizes(true);
    list->setResizeMode(QListView::Adjust);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFrameShape(QFrame::NoFrame);
    list->setMouseTracking(true);
    list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    return list;
}

QRect KartuDelegate::kartu(const QRect& rowRect) const {
    if (m_bentuk == Bentuk::Baris)
        return rowRect;
    // Kartu rows are kJarak taller than m_tinggi. Half of kJarak is taken from the top and half
    // from the bottom, so the card is m_tinggi tall and neighbours sit kJarak apart. For example,
    // rows 52 high give cards from y 2 to 49.
    return rowRect.adjusted(0, kJarak / 2, -1, -kJarak / 2);
}

QList<QRect> KartuDelegate::tombolRects(const QRect& card) const {
    QList<QRect> rects;
    int right = card.right() - kTepi;
    const int top = card.center().y() - kTinggiTombol / 2;
    // Buttons are placed from the right edge leftwards, inset by kTepi and kSela apart; prepend
    // keeps index i matching m_tombol[i]. For example, with card right 399 and widths 80 and 60,
    // the second button spans 328..387 and the first 240..319.
    for (qsizetype i = m_tombol.size() - 1; i >= 0; --i) {
        const int w = m_tombol[i].width;
        rects.prepend(QRect(right - w + 1, top, w, kTinggiTombol));
        right -= w + kSela;
    }
    return rects;
}

QRect KartuDelegate::tombolRect(const QRect& cardRect, const QString& name) const {
    // The input is a row rect, not a card, so kartu is applied first. When no button has the name,
    // the result is an empty QRect.
    const QList<QRect> rects = tombolRects(kartu(cardRect));
    for (int i = 0; i < m_tombol.size(); ++i)
        if (m_tombol[i].name == name)
            return rects[i];
    return {};
}

// No width of its own: the list stretches each row to its viewport, so the buttons at the right stay
// in view however narrow the window; a width taken from the option, or from an earlier and wider
// layout, would keep the row as wide as the viewport was before a scroll bar took its room.
QSize KartuDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // The row is only 1 wide; the list's stretch to its viewport gives the real width.
    return {1, m_tinggi + (m_bentuk == Bentuk::Kartu ? kJarak : 0)};
}

void KartuDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Saved and restored around the whole paint so that pen, brush and font changes do not leak
    // into the next row's painting.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect card = kartu(option.rect);
    if (m_bentuk == Bentuk::Baris) {
        if (option.state & QStyle::State_Selected)
            p->fillRect(card, m_warnaPilihan.isValid() ? m_warnaPilihan : QColor(0xF5, 0xF5, 0xF5));
        else if (option.state & QStyle::State_MouseOver)
            p->fillRect(card, QColor(0xFA, 0xFA, 0xFA));
        p->setPen(QColor(0xEE, 0xEE, 0xEE));
        p->drawLine(card.bottomLeft(), card.bottomRight());
    } else {
        p->setPen(QColor(0xE0, 0xE0, 0xE0));
        p->setBrush(option.state & QStyle::State_MouseOver ? QColor(0xFA, 0xFA, 0xFA) : QColor(Qt::white));
        // The half-pixel inset puts the 1-pixel border on pixel centres, so the border stays sharp
        // under antialiasing.
        p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

    int left = card.left() + kTepi;
    const QString lencana = index.data(LencanaRole).toString();
    const QString ikon = index.data(LencanaIkonRole).toString();
    if (!lencana.isEmpty() || !ikon.isEmpty()) {
        // The badge diameter comes from LencanaUkuranRole and is 40 when unset; an icon wins over
        // text when both are given.
        const int d = index.data(LencanaUkuranRole).isValid() ? index.data(LencanaUkuranRole).toInt() : 40;
        const QRect disc(left, card.center().y() - d / 2, d, d);
        p->setPen(Qt::NoPen);
        p->setBrush(warna(index, LencanaWarnaRole, QColor(0xFF, 0xEB, 0xEE)));
        p->drawEllipse(disc);
        QFont f = option.font;
        f.setBold(true);
        p->setFont(f);
        const QColor teks = warna(index, LencanaTeksRole, Qt::black);
        if (!ikon.isEmpty()) {
            // The icon fills 5/9 of the disc: 40 gives 22.
            const int s = d * 5 / 9;
            const QRect kotak(disc.center().x() - s / 2, disc.center().y() - s / 2, s, s);
            p->drawPixmap(kotak, Icons::pixmap(ikon, teks, s, p->device()->devicePixelRatioF()));
        } else {
            p->setPen(teks);
            p->drawText(disc, Qt::AlignCenter, lencana);
        }
        // Text starts past the badge plus 12 pixels. For example, a card at x 0 with a 40 disc
        // gives a disc ending at 51, so the text starts at 64.
        left = disc.right() + 1 + kSela + 4;
    }

    const QList<QRect> tombol = tombolRects(card);
    int right = (tombol.isEmpty() ? card.right() - kTepi : tombol.first().left() - kSela);
    QFont tebal = option.font;
    tebal.setBold(true);
    const QString nilai = index.data(NilaiRole).toString();
    if (!nilai.isEmpty()) {
        const QString judulNilai = index.data(NilaiJudulRole).toString();
        const QFontMetrics fmt(tebal), fmk(option.font);
        // The value column is as wide as the wider of the bold value and the plain caption, and it
        // ends just left of the buttons.
        const int w = std::max(fmt.horizontalAdvance(nilai), fmk.horizontalAdvance(judulNilai));
        QRect kotak(right - w, card.top(), w, card.height());
        if (!judulNilai.isEmpty()) {
            // Caption and value as one block centred on the card.
            const int tinggi = fmk.height() + 2 + fmt.height();
            const int atas = card.center().y() - tinggi / 2;
            p->setFont(option.font);
            p->setPen(QColor(0x75, 0x75, 0x75));
            p->drawText(QRect(kotak.left(), atas, w, fmk.height()), Qt::AlignRight | Qt::AlignVCenter,
                        judulNilai);
            kotak = QRect(kotak.left(), atas + fmk.height() + 2, w, fmt.height());
        }
        p->setFont(tebal);
        p->setPen(warna(index, NilaiWarnaRole, Qt::black));
        p->drawText(kotak, Qt::AlignRight | Qt::AlignVCenter, nilai);
        // Leaves twice kSela between the title text and the value column.
        right -= w + kSela * 2;
    }

    // Title over subtitle, each cut with an ellipsis to the room left between badge and value.
    const int width = std::max(0, right - left);
    const QString judul = index.data(Qt::DisplayRole).toString();
    const QString sub = index.data(SubjudulRole).toString();
    const QFontMetrics fm(tebal);
    const int lineH = fm.height();
    // Title and subtitle both use the bold font's line height, with a 2-pixel gap, and are centred
    // as one block.
    const int block = sub.isEmpty() ? lineH : lineH * 2 + 2;
    int y = card.center().y() - block / 2;
    p->setFont(tebal);
    p->setPen(QColor(0x26, 0x32, 0x38));
    p->drawText(QRect(left, y, width, lineH), Qt::AlignLeft | Qt::AlignVCenter,
                fm.elidedText(judul, Qt::ElideRight, width));
    if (!sub.isEmpty()) {
        QFont fs = option.font;
        fs.setBold(index.data(SubjudulTebalRole).toBool());
        p->setFont(fs);
        p->setPen(warna(index, SubjudulWarnaRole, QColor(0x75, 0x75, 0x75)));
        y += lineH + 2;
        p->drawText(QRect(left, y, width, lineH), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(fs).elidedText(sub, Qt::ElideRight, width));
    }

    for (int i = 0; i < m_tombol.size(); ++i) {
        const Tombol& t = m_tombol[i];
        // A button takes its colour per row from warnaRole when that role is set, and otherwise
        // the fixed background.
        const QColor c = t.warnaRole ? warna(index, t.warnaRole, t.background) : t.background;
        // A garis button is white with a coloured border and coloured text; any other button is
        // filled with the colour and has white text.
        if (t.garis) {
            p->setPen(c);
            p->setBrush(Qt::white);
            p->drawRoundedRect(QRectF(tombol[i]).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            p->setPen(c);
        } else {
            p->setPen(Qt::NoPen);
            p->setBrush(c);
            p->drawRoundedRect(tombol[i], 4, 4);
            p->setPen(Qt::white);
        }
        p->setFont(tebal);
        p->drawText(tombol[i], Qt::AlignCenter, t.text);
    }
    p->restore();
}

bool KartuDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                const QModelIndex& index) {
    // Only a left-button release on a button counts. It emits the button's name and returns true
    // so the view does nothing else with the click; every other event goes to the base class.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton) {
            const QList<QRect> rects = tombolRects(kartu(option.rect));
            for (int i = 0; i < rects.size(); ++i) {
                if (rects[i].contains(me->position().toPoint())) {
                    Q_EMIT tombolDiklik(index, m_tombol[i].name);
                    return true;
                }
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool KartuDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                              const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip) {
        const QList<QRect> rects = tombolRects(kartu(option.rect));
        for (int i = 0; i < rects.size(); ++i) {
            // Buttons with no tooltip of their own fall through to the base class, which shows the
            // item's ToolTipRole.
            if (rects[i].contains(event->pos()) && !m_tombol[i].toolTip.isEmpty()) {
                QToolTip::showText(event->globalPos(), m_tombol[i].toolTip, view);
                return true;
            }
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
