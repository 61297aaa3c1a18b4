#pragma once

#include <QColor>
#include <QList>
#include <QStyledItemDelegate>

class QListView;

// Draws one row of a list as a card: a round badge, a bold title over a coloured subtitle, a value at
// the right and the card's buttons at its end. The rows come from a model through the roles below, so
// a list of thousands of cards builds nothing for the rows off screen; a click on a drawn button is
// reported with the row and the button's name.
class KartuDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Qt::DisplayRole is the title.
    enum Role {
        SubjudulRole = Qt::UserRole + 100,
        SubjudulWarnaRole,  // QColor; grey without one
        SubjudulTebalRole,  // bool
        NilaiRole,          // the text at the right
        NilaiWarnaRole,     // QColor
        LencanaRole,        // the badge's text; no badge without one
        LencanaWarnaRole,   // QColor of the disc
        LencanaTeksRole,    // QColor of the text on it
        LencanaUkuranRole,  // diameter; 40 without one
        LencanaIkonRole,    // a sign of the program's resources drawn on the disc instead of a text
        NilaiJudulRole,     // a small grey caption over the value
    };

    // A card, or a plain row under a thin rule whose selection is tinted (a list to pick from).
    enum class Bentuk { Kartu, Baris };

    struct Tombol {
        QString name;  // reported by tombolDiklik
        QString text;
        QColor background;
        QString toolTip;
        int width = 40;
        // Outlined: the colour draws the border and the text on white instead of filling the button.
        bool garis = false;
        // A role whose QColor, when the row gives one, replaces `background` for that row (a button
        // that greys out when it has nothing to do).
        int warnaRole = 0;
    };

    explicit KartuDelegate(QList<Tombol> tombol = {}, QObject* parent = nullptr, int tinggi = 64);

    void setBentuk(Bentuk bentuk) { m_bentuk = bentuk; }
    // The tint of a selected plain row.
    void setWarnaPilihan(const QColor& color) { m_warnaPilihan = color; }

    // Where a card's button is drawn, in the view's viewport, for the card at `cardRect`.
    QRect tombolRect(const QRect& cardRect, const QString& name) const;
    // A list view set up for cards: one height for every row (nothing off screen is measured),
    // scrolled by the pixel, no frame.
    static QListView* buatList(const QString& objectName, KartuDelegate* delegate, QWidget* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

Q_SIGNALS:
    void tombolDiklik(const QModelIndex& index, const QString& name);

private:
    QRect kartu(const QRect& rowRect) const;
    QList<QRect> tombolRects(const QRect& card) const;

    QList<Tombol> m_tombol;
    int m_tinggi;
    Bentuk m_bentuk = Bentuk::Kartu;
    QColor m_warnaPilihan;
};
