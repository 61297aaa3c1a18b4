/*
 * Builds price labels and lays them out for printing, either on a 58 mm roll or on A4 sheets, with
 * sizes in points. untuk picks an item's unit and prices it for a tier. gambar draws one label
 * into a box: name, price with unit, barcode bars, the barcode's text and the date. dokumen wraps
 * the labels into a PrintDocument: one tall page on the roll, or pages holding a grid of kKolomA4
 * by kBarisA4 labels on A4.
 */
#include "modules/barang/controller/label_harga.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <cmath>

#include "core/util/barcode.h"
#include "core/util/format.h"
#include "core/util/struk_layout.h"
#include "models/member_model.h"
#include "modules/kasir/controller/kasir_controller.h"

namespace LabelHarga {

namespace {
// A roll label is as wide as the receipt paper; its height is fixed.
constexpr qreal kLebarRol = StrukLayout::kLebarKertas;  // 58 mm
constexpr qreal kTinggiRol = 113.4;                     // 40 mm
// Inset in points on every side of each label box.
constexpr qreal kPadding = 7;
}  // namespace

// units() must not be empty, since its first entry is taken without a check. When Pak or Dus is
// asked for but missing, or its pengali is not positive, the base unit stays chosen; if several
// entries match, the last one wins.
Label untuk(const BarangModel& item, Tingkat tingkat, Unit unit) {
    const QList<BarangModel::Unit> units = item.units();
    // units(): the base unit first, then "Pak" and "Dus" when the item has them.
    const BarangModel::Unit* chosen = &units.first();
    const QString want = unit == Unit::Pak ? QStringLiteral("Pak") : QStringLiteral("Dus");
    if (unit != Unit::Dasar) {
        for (const BarangModel::Unit& u : units) {
            if (u.satuan == want && u.pengali > 0)
                chosen = &u;
        }
    }
    // The price tier is passed as a throwaway MemberModel whose kategori names the tier; any tier
    // other than Grosir or Warung prices as Ecer.
    MemberModel kategori;
    kategori.kategori = tingkat == Tingkat::Grosir   ? QStringLiteral("Grosir")
                        : tingkat == Tingkat::Warung ? QStringLiteral("Warung")
                                                     : QStringLiteral("Ecer");
    Label l;
    l.idBarang = item.id.value_or(0);
    l.nama = item.namaBarang;
    l.satuan = chosen->satuan;
    l.barcode = chosen->barcode;
    // The price is for the chosen unit, so a Dus label shows the price of a whole box, not of one
    // base unit.
    l.harga = Rupiah::fromDouble(KasirController::hargaByMember(item, chosen->satuan, &kategori)).toDouble();
    return l;
}

// A4 in PostScript points (1/72 inch).
QSizeF ukuranA4() {
    return QSizeF(595.28, 841.89);
}

QSizeF ukuranLabel(Kertas kertas) {
    if (kertas == Kertas::Rol58)
        return QSizeF(kLebarRol, kTinggiRol);
    // The A4 cells split the page evenly, with no margins: width / kKolomA4 by height / kBarisA4.
    return QSizeF(ukuranA4().width() / kKolomA4, ukuranA4().height() / kBarisA4);
}

int jumlahHalaman(int labels, Kertas kertas) {
    if (kertas == Kertas::Rol58)
        return 1;
    const int perPage = kKolomA4 * kBarisA4;
    // Rounds up, with at least one page: one label more than a full page gives 2 pages, and no
    // labels still gives 1.
    return std::max(1, (labels + perPage - 1) / perPage);
}

// `modules` holds one character per module, with '1' for a bar. Each run of '1's is filled as one
// rectangle, so neighbouring bars leave no seam. For "1101" in a 40-point box, modules are 10 wide
// and the fills cover 0–20 and 30–40.
void gambarBatang(QPainter& painter, const QRectF& box, const QString& modules) {
    if (modules.isEmpty())
        return;
    const qreal module = box.width() / modules.size();
    qsizetype i = 0;
    while (i < modules.size()) {
        if (modules[i] != QLatin1Char('1')) {
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < modules.size() && modules[i + run] == QLatin1Char('1'))
            ++run;
        painter.fillRect(QRectF(box.left() + i * module, box.top(), run * module, box.height()), Qt::black);
        i += run;
    }
}

void gambar(QPainter& painter, const QRectF& box, const Label& label, const QDate& tanggal) {
    // save and restore keep the caller's pen and font unchanged around each label.
    painter.save();
    const QRectF in = box.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    painter.setPen(Qt::black);

    // The name: bold, at most two lines, cut with an ellipsis.
    const QFont nama = StrukLayout::font(true, 8);
    painter.setFont(nama);
    const QFontMetricsF fmNama(nama);
    const QRectF namaBox(in.left(), in.top(), in.width(), fmNama.lineSpacing() * 2);
    QString namaTeks = label.nama.toUpper();
    // The name may wrap onto two lines, so it is measured against twice the width, less two
    // average characters for space lost at the wrap. Longer text is cut to that length with an
    // ellipsis.
    if (fmNama.horizontalAdvance(namaTeks) > in.width() * 2 - fmNama.averageCharWidth() * 2)
        namaTeks =
            fmNama.elidedText(namaTeks, Qt::ElideRight, in.width() * 2 - fmNama.averageCharWidth() * 2);
    painter.drawText(namaBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, namaTeks);
    // y tracks the top of the next free band as the label fills downwards.
    qreal y = namaBox.bottom() + 1;

    // The price, large, with its unit.
    const QFont harga = StrukLayout::font(true, 15);
    const QFontMetricsF fmHarga(harga);
    painter.setFont(harga);
    const QString hargaTeks = QStringLiteral("Rp ") + Format::rupiah(label.harga);
    painter.drawText(QPointF(in.left(), y + fmHarga.ascent()), hargaTeks);
    const QFont satuan = StrukLayout::font(false, 8);
    painter.setFont(satuan);
    // The unit shares the price's baseline, 3 points after the price text.
    painter.drawText(QPointF(in.left() + fmHarga.horizontalAdvance(hargaTeks) + 3, y + fmHarga.ascent()),
                     QStringLiteral("/ ") + label.satuan.toUpper());
    y += fmHarga.lineSpacing() + 1;

    // The bars over the rest, minus a line for the digits under them and the date.
    const QFont kecil = StrukLayout::font(false, 6);
    const QFontMetricsF fmKecil(kecil);
    const QString modules = Barcode::modules(label.barcode);
    // The bars take the height left after a line for the digits and a 1-point gap, but never less
    // than 8 points, even where that runs past the padding.
    const qreal tinggiBatang = std::max<qreal>(8, in.bottom() - y - fmKecil.lineSpacing() - 1);
    // Quiet zones of ten modules either side; a module never wider than 1.5 points.
    const qreal module = modules.isEmpty() ? 0 : std::min<qreal>(1.5, in.width() / (modules.size() + 20));
    const qreal lebarBatang = module * modules.size();
    // The bars are centred across the inner width.
    const QRectF batang(in.left() + (in.width() - lebarBatang) / 2, y, lebarBatang, tinggiBatang);
    gambarBatang(painter, batang, modules);

    painter.setFont(kecil);
    const qreal yTeks = batang.bottom() + 1 + fmKecil.ascent();
    // The digits' box is at least half the inner width, so a narrow barcode does not clip its own
    // text.
    painter.drawText(QRectF(batang.left(), batang.bottom() + 1, std::max(lebarBatang, in.width() / 2),
                            fmKecil.lineSpacing()),
                     Qt::AlignLeft | Qt::AlignTop, label.barcode);
    const QString tgl = tanggal.toString(QStringLiteral("dd-MM-yyyy"));
    // The date is right-aligned on the same baseline as the digits.
    painter.drawText(QPointF(in.right() - fmKecil.horizontalAdvance(tgl), yTeks), tgl);
    painter.restore();
}

PrintDocument dokumen(const QList<Label>& labels, Kertas kertas, const QDate& tanggal) {
    PrintDocument doc;
    doc.title = QStringLiteral("Label Harga");
    const QSizeF label = ukuranLabel(kertas);
    if (kertas == Kertas::Rol58) {
        // The page is one label tall per label, and one label tall even for an empty list.
        doc.pageSizePt = QSizeF(label.width(), label.height() * std::max<qsizetype>(1, labels.size()));
        // One long page: it reports every sheet's worth of labels itself.
        doc.paint = [labels, label, tanggal, progress = doc.progress](QPainter& p) {
            for (qsizetype i = 0; i < labels.size(); ++i) {
                // Progress is reported once per A4 page's worth of labels; when step answers
                // false, painting stops early.
                if (i > 0 && i % (kKolomA4 * kBarisA4) == 0 && !progress->step(int(i), int(labels.size())))
                    return;
                const QRectF box(QPointF(0, label.height() * i), label);
                gambar(p, box, labels.at(i), tanggal);
                // A dashed line to cut along.
                if (i + 1 < labels.size()) {
                    QPen pen(Qt::black, 0.5, Qt::DashLine);
                    p.setPen(pen);
                    p.drawLine(QPointF(box.left() + 4, box.bottom()), QPointF(box.right() - 4, box.bottom()));
                }
            }
            progress->step(int(labels.size()), int(labels.size()));
        };
        return doc;
    }
    doc.pageSizePt = ukuranA4();
    // With A4, pages are painted one at a time through paintPage instead of the roll's single
    // paint.
    doc.pageCount = jumlahHalaman(int(labels.size()), kertas);
    doc.paintPage = [labels, label, tanggal](QPainter& p, int page) {
        const int perPage = kKolomA4 * kBarisA4;
        for (int k = 0; k < perPage; ++k) {
            const qsizetype i = qsizetype(page) * perPage + k;
            if (i >= labels.size())
                return;
            // Slot k fills row by row: column k % kKolomA4, row k / kKolomA4. Page 1, slot 0 holds
            // label index perPage, and the last page stops where the list ends.
            const QRectF box(QPointF(label.width() * (k % kKolomA4), label.height() * (k / kKolomA4)), label);
            gambar(p, box, labels.at(i), tanggal);
        }
    };
    return doc;
}

}  // namespace LabelHarga
