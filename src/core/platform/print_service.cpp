#include "core/platform/print_service.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

// Qt's PDF engine writes the page box rounded to whole points, and 58 mm roll paper is 164.4 points
// wide. The box is rewritten in place with the exact size: the text is padded to its old length so
// the file's cross-reference offsets stay valid. The page keeps its top edge where the content was
// placed; a height that was rounded up is taken off at the bottom.
QString PdfWriter::setExactPageBox(QByteArray& pdf, const QSizeF& size) {
    const QByteArray key = "/MediaBox [";
    const qsizetype start = pdf.indexOf(key);
    if (start < 0)
        return QStringLiteral("File PDF tidak memiliki ukuran halaman.");
    if (pdf.indexOf(key, start + 1) >= 0)
        return QStringLiteral("File PDF memiliki lebih dari satu halaman.");
    const qsizetype open = start + key.size();
    const qsizetype close = pdf.indexOf(']', open);
    if (close < 0)
        return QStringLiteral("Ukuran halaman PDF tidak terbaca.");
    const QList<QByteArray> parts = pdf.mid(open, close - open).simplified().split(' ');
    bool ok = parts.size() == 4;
    const double top = ok ? parts[3].toDouble(&ok) : 0;
    if (!ok)
        return QStringLiteral("Ukuran halaman PDF tidak terbaca.");
    auto number = [](double v) {
        QByteArray text = QByteArray::number(v, 'f', 4);
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
        return text == "-0" ? QByteArray("0") : text;
    };
    QByteArray box = "0 " + number(top - size.height()) + ' ' + number(size.width()) + ' ' + number(top);
    if (box.size() > close - open)
        return QStringLiteral("Ukuran halaman PDF tidak muat di tempatnya.");
    box.append(QByteArray(close - open - box.size(), ' '));
    pdf.replace(open, box.size(), box);
    return QString();
}

bool PdfWriter::write(const PrintDocument& document, const QString& path, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("File PDF tidak dapat ditulis: ") + path + QStringLiteral(" (") + why +
                     QLatin1Char(')');
        return false;
    };
    {
        QPdfWriter writer(path);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Lumera"));
        writer.setResolution(72);  // one device unit per point, so the layout draws in points
        writer.setPageLayout(QPageLayout(QPageSize(document.pageSizePt, QPageSize::Point),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(QStringLiteral("tidak dapat dibuka"));
        const bool utuh = document.paintAll(painter, [&writer] { return writer.newPage(); });
        const bool selesai = painter.end();
        if (document.progress && document.progress->stopped) {
            QFile::remove(path);
            if (error)
                error->clear();
            return false;
        }
        if (!utuh || !selesai)
            return fail(QStringLiteral("gagal menyelesaikan halaman"));
    }
    // Sheets come in a standard size, which the engine writes as it is; only a roll is cut exactly.
    if (document.paintPage)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return fail(file.errorString());
    QByteArray pdf = file.readAll();
    const QString boxError = setExactPageBox(pdf, document.pageSizePt);
    if (!boxError.isEmpty())
        return fail(boxError);
    if (!file.seek(0) || file.write(pdf) != pdf.size() || !file.flush())
        return fail(file.errorString());
    return true;
}

bool PrintDocument::paintAll(QPainter& painter, const std::function<bool()>& newPage) const {
    if (!paintPage) {
        if (paint)
            paint(painter);
        return !progress || !progress->stopped;
    }
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0 && !newPage())
            return false;
        painter.save();
        paintPage(painter, page);
        painter.restore();
        if (progress && !progress->step(page + 1, pageCount))
            return false;
    }
    return true;
}

namespace {
// Until the window side installs its printer dialog there is nothing to print on.
class NoPrintService : public PrintService {
public:
    bool print(const PrintDocument&, QString* error) override {
        if (error)
            *error = QStringLiteral("Printer belum disiapkan.");
        return false;
    }
};

std::unique_ptr<PrintService>& slot() {
    static std::unique_ptr<PrintService> service = std::make_unique<NoPrintService>();
    return service;
}
}  // namespace

PrintService& PrintService::instance() {
    return *slot();
}

void PrintService::install(std::unique_ptr<PrintService> service) {
    slot() = service ? std::move(service) : std::make_unique<NoPrintService>();
}
