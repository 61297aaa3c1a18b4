#include "core/util/struk_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace {
constexpr qreal kTinggiGaris = 7;  // vertical room of a dashed rule, the dashes in its middle
constexpr qreal kJarakKolom = 4;   // least room between the two parts of a row
}  // namespace

StrukLayout::StrukLayout(qreal lebar) : m_lebar(lebar), m_y(kMargin) {}

QFont StrukLayout::font(bool bold, int size) {
    QFont f;
    f.setFamilies({QStringLiteral("Helvetica"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setStyleHint(QFont::Helvetica);
    // Pixel sizes: the page is drawn one unit per point, so 9 units are 9 points on the PDF and,
    // through the print service's scaling, on the printer too, whatever the screen's DPI.
    f.setPixelSize(size);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QStringList StrukLayout::wrap(const QString& text, const QFont& font, qreal width) const {
    const QFontMetricsF fm(font);
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        if (fm.horizontalAdvance(paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QString current;
        for (QString word : paragraph.split(QLatin1Char(' '))) {
            const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (fm.horizontalAdvance(candidate) <= width) {
                current = candidate;
                continue;
            }
            if (!current.isEmpty())
                lines << current;
            // A word wider than the line is cut wherever it has to be.
            while (fm.horizontalAdvance(word) > width && word.size() > 1) {
                int n = word.size() - 1;
                while (n > 1 && fm.horizontalAdvance(word.left(n)) > width)
                    --n;
                lines << word.left(n);
                word = word.mid(n);
            }
            current = word;
        }
        lines << current;
    }
    return lines;
}

void StrukLayout::teks(const QString& text, const Gaya& gaya) {
    const QFont f = font(gaya.bold, gaya.size);
    const QFontMetricsF fm(f);
    for (const QString& line : wrap(text, f, contentWidth())) {
        const qreal w = fm.horizontalAdvance(line);
        qreal x = kMargin;
        if (gaya.align & Qt::AlignHCenter)
            x = kMargin + (contentWidth() - w) / 2;
        if (gaya.align & Qt::AlignRight)
            x = m_lebar - kMargin - w;
        m_baris.append({line, QRectF(x, m_y, w, fm.height()), m_y + fm.ascent(), f, gaya.color, false});
        m_y += fm.height();
    }
}

void StrukLayout::teks(const QString& text) {
    teks(text, Gaya());
}

void StrukLayout::kolom(const QString& kiri, const QString& kanan, bool bold, int size) {
    // A row that misses one line by a little (a long invoice number beside the date) is set up to two
    // points smaller so the header keeps its two columns on 58 mm paper.
    for (int kecil = size; kecil >= size - 2 && kecil >= 7 && !kanan.isEmpty(); --kecil) {
        const QFontMetricsF m(font(bold, kecil));
        if (m.horizontalAdvance(kiri) + kJarakKolom + m.horizontalAdvance(kanan) <= contentWidth()) {
            size = kecil;
            break;
        }
    }
    const QFont f = font(bold, size);
    const QFontMetricsF fm(f);
    const qreal wKanan = fm.horizontalAdvance(kanan);
    auto tambah = [&](const QString& text, qreal x, qreal top) {
        m_baris.append({text, QRectF(x, top, fm.horizontalAdvance(text), fm.height()), top + fm.ascent(), f,
                        Qt::black, false});
    };
    // Parts that do not fit side by side even then never overlap: the left part keeps its line and the
    // right part goes below it, still at the right.
    qreal lastRight = kMargin;
    qreal lastTop = m_y;
    for (const QString& line : wrap(kiri, f, contentWidth())) {
        tambah(line, kMargin, m_y);
        lastRight = kMargin + fm.horizontalAdvance(line);
        lastTop = m_y;
        m_y += fm.height();
    }
    if (kanan.isEmpty())
        return;
    if (lastRight + kJarakKolom + wKanan <= m_lebar - kMargin) {
        tambah(kanan, m_lebar - kMargin - wKanan, lastTop);
    } else {
        tambah(kanan, m_lebar - kMargin - wKanan, m_y);
        m_y += fm.height();
    }
}

void StrukLayout::garis() {
    const qreal y = m_y + kTinggiGaris / 2;
    m_baris.append({QString(), QRectF(kMargin, y, contentWidth(), 0), y, QFont(), Qt::black, true});
    m_y += kTinggiGaris;
}

void StrukLayout::jarak(qreal points) {
    m_y += points;
}

void StrukLayout::paint(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    QPen dashed(Qt::black);
    dashed.setWidthF(1.0);
    dashed.setCapStyle(Qt::FlatCap);
    dashed.setDashPattern({3.0, 3.0});  // in pen widths: 3 points on, 3 off
    for (const Baris& b : m_baris) {
        if (b.rule) {
            painter.setPen(dashed);
            painter.drawLine(QPointF(b.rect.left(), b.baseline), QPointF(b.rect.right(), b.baseline));
            continue;
        }
        if (b.text.isEmpty())
            continue;
        painter.setFont(b.font);
        painter.setPen(b.color);
        painter.drawText(QPointF(b.rect.left(), b.baseline), b.text);
    }
}

PrintDocument StrukLayout::dokumen(const QString& title) const {
    const StrukLayout copy = *this;
    return PrintDocument{title, QSizeF(m_lebar, tinggi()),
                         [copy](QPainter& painter) { copy.paint(painter); }};
}
