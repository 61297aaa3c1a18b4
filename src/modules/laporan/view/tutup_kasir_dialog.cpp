/*
 * Shows the drawer recap as a frameless popup over the page that opened it. The constructor puts
 * only a spinner in the body. The first show reads the recap through muatRekap. On success,
 * muatRekap clears the body and lays out the header, the cashier's name, the figure rows and the
 * send button, then centres the popup again. pasangDiFrame registers with BaseLayout an opener
 * that makes a new dialog for each request. Sending builds the message from the recap held since
 * it was read, and from the settings.
 */
#include "modules/laporan/view/tutup_kasir_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/config/app_color.h"
#include "core/config/session_manager.h"
#include "core/platform/clock.h"
#include "core/util/format.h"
#include "core/widget/base_layout.h"
#include "core/widget/busy_spinner.h"
#include "core/widget/dialog_parts.h"
#include "core/widget/notice.h"
#include "modules/laporan/controller/laporan_controller.h"
#include "modules/laporan/controller/laporan_teks.h"
#include "modules/pengaturan/controller/auto_backup.h"
#include "modules/pengaturan/controller/pengaturan_controller.h"

namespace {
const QColor kBiru = QColor::fromRgba(0xFF1565C0);
const QColor kMerah = QColor::fromRgba(0xFFC62828);
const QColor kHijau = QColor::fromRgba(0xFF2E7D32);
}  // namespace

TutupKasirDialog::TutupKasirDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("tutupKasirDialog"));
    setWindowTitle(QStringLiteral("TUTUP KASIR"));
    // No close button: like a popup it goes away with a click anywhere outside it, or with Escape.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setFixedWidth(450);
    setStyleSheet(QStringLiteral("#tutupKasirDialog { background: white; border-radius: 16px; }"));
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(0, 0, 0, 16);
    // This placeholder stays in place when the read fails, since only a successful read clears the
    // body.
    auto* loading = new QWidget;
    loading->setObjectName(QStringLiteral("rekapLoading"));
    loading->setFixedHeight(200);
    auto* l = new QVBoxLayout(loading);
    l->addWidget(new BusySpinner(AppColor::primary(), 32), 0, Qt::AlignCenter);
    m_body->addWidget(loading);
}

void TutupKasirDialog::pasangDiFrame() {
    // Each request makes a new dialog on that page, and WA_DeleteOnClose frees it when it closes,
    // so each opening reads its own recap.
    BaseLayout::setTutupKasirOpener([](QWidget* page) {
        auto* dialog = new TutupKasirDialog(page);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // open() shows the dialog without blocking the caller; the read then happens in showEvent.
        dialog->open();
    });
}

void TutupKasirDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The recap is read only while none is held, so a dialog shown again after a good read keeps
    // its figures, while one whose read failed tries again.
    if (m_rekap.isEmpty())
        muatRekap();
    // Centring comes after the read, because the read swaps the spinner for the taller recap.
    _tengahkan();
}

void TutupKasirDialog::_tengahkan() {
    // A popup opens where it is put: over the middle of the page's window.
    if (!parentWidget())
        return;
    // The size is settled first so the offset uses the real width and height; a 450x400 dialog
    // over a window centred at (960,540) moves to (735,340).
    adjustSize();
    const QRect area = parentWidget()->window()->geometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

bool TutupKasirDialog::muatRekap() {
    const auto rekap = LaporanController::instance().getRekapTutupKasir();
    // Closing the drawer is the day's natural moment for a copy of the shop's data (made on a worker,
    // only when something was written since the last one).
    AutoBackup::instance().request(AutoBackup::Reason::TutupKasir);
    if (!rekap)
        return false;
    m_rekap = *rekap;
    // Clears the spinner, or the rows of an earlier read, before the new rows go in.
    DialogParts::clearLayout(m_body);

    auto* head = new QLabel(QStringLiteral("TUTUP KASIR"));
    head->setAlignment(Qt::AlignCenter);
    head->setStyleSheet(
        QStringLiteral("background: %1; color: white; font-weight: bold; font-size: 18px; "
                       "padding: 16px; border-top-left-radius: 16px; border-top-right-radius: 16px;")
            .arg(AppColor::primary().name()));
    m_body->addWidget(head);
    // Who closes the drawer: the recap is read and sent under their name.
    auto* kasir = new QLabel(QStringLiteral("Kasir: ") + SessionManager::userNama());
    kasir->setObjectName(QStringLiteral("kasirRekapLabel"));
    kasir->setAlignment(Qt::AlignCenter);
    kasir->setStyleSheet(QStringLiteral("color: #757575; font-weight: bold;"));
    m_body->addWidget(kasir);
    // Reads one key of the held recap and formats it as rupiah; a missing key goes to
    // Format::rupiah as an invalid QVariant.
    auto rp = [&](const char* key) { return Format::rupiah(m_rekap.value(QLatin1String(key))); };
    _rowInfo(QStringLiteral("Total Omset"), QStringLiteral("Rp ") + rp("omset"), kBiru,
             QStringLiteral("omsetValue"));
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    m_body->addWidget(rule);
    // The signs are display only; each figure is shown as the recap gives it.
    _rowInfo(QStringLiteral("Kasbon Baru"), QStringLiteral("- Rp ") + rp("kasbon_baru"), kMerah,
             QStringLiteral("kasbonBaruValue"));
    _rowInfo(QStringLiteral("Setoran Cicilan"), QStringLiteral("+ Rp ") + rp("setoran_cicilan"), kHijau,
             QStringLiteral("setoranValue"));
    _rowInfo(QStringLiteral("Pengeluaran"), QStringLiteral("- Rp ") + rp("pengeluaran"), kMerah,
             QStringLiteral("pengeluaranValue"));
    // The expected cash comes ready-made in the recap; nothing is added up here.
    _rowInfo(QStringLiteral("UANG SEHARUSNYA"), QStringLiteral("Rp ") + rp("uang_fisik_seharusnya"),
             Qt::black, QStringLiteral("uangSeharusnyaValue"), true);

    auto* kirim = new QPushButton(QStringLiteral("➤  KIRIM LAPORAN WA"));
    kirim->setObjectName(QStringLiteral("kirimLaporanWaButton"));
    kirim->setFixedHeight(50);
    kirim->setStyleSheet(
        QStringLiteral("background: #2E7D32; color: white; font-weight: bold; border-radius: 8px;"));
    connect(kirim, &QPushButton::clicked, this, &TutupKasirDialog::_kirimLaporanWABos);
    auto* wrap = new QHBoxLayout;
    wrap->setContentsMargins(16, 8, 16, 0);
    wrap->addWidget(kirim);
    m_body->addLayout(wrap);
    // Focus on the send button lets Enter send the report.
    kirim->setFocus();
    // When called again while the dialog is showing, it centres itself, because showEvent does not
    // run then.
    if (isVisible())
        _tengahkan();
    return true;
}

// Each figure row has a label on the left and a value on the right, and the value carries an
// object name for lookups. akhir marks the final total, which gets a larger bold value on a tinted
// box.
void TutupKasirDialog::_rowInfo(const QString& label, const QString& value, const QColor& color,
                                const QString& name, bool akhir) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(20, 6, 20, 6);
    auto* l = new QLabel(label);
    auto* v = new QLabel(value);
    v->setObjectName(name);
    v->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;%2")
                         .arg(color.name(), akhir ? QStringLiteral(" font-size: 18pt;") : QString()));
    if (akhir) {
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        box->setStyleSheet(QStringLiteral("background: #FFF8E1; border-radius: 8px;"));
    }
    row->addWidget(l);
    row->addStretch();
    row->addWidget(v);
    m_body->addWidget(box);
}

void TutupKasirDialog::_kirimLaporanWABos() {
    // The settings are read at click time, so a number changed while the dialog is open is the one
    // used.
    const QVariantMap p = PengaturanController::instance().data();
    const QString bos = p.value(QStringLiteral("no_wa_bos")).toString();
    // With no owner number set, there is no one to send to; the error is shown and nothing opens.
    if (bos.isEmpty()) {
        Notice::error(this, QStringLiteral("WA Bos belum disetting!"));
        return;
    }
    // The dialog says nothing when the link cannot be opened.
    Format::openWhatsApp(bos, LaporanTeks::rekapWA(m_rekap, p, Clock::instance().now().date(), false));
}
