/*
 * Turns a route name into a newly built page by walking a fixed table of factories and comparing
 * each name exactly, case included. A name that matches no entry gets a centred not-found message
 * instead. Every call builds a new widget with no parent, so whoever asks owns it. Pages made from
 * the table carry their route name as a dynamic property.
 */
#include "routes/route_generator.h"

#include <QLabel>
#include <QVBoxLayout>
#include <functional>

#include "core/widget/responsive_layout.h"
#include "modules/analitik/view/analitik_view.h"
#include "modules/auth/view/login_view.h"
#include "modules/barang/view/barang_view.h"
#include "modules/kasbon/view/kasbon_view.h"
#include "modules/kasir/view/kasir_view.h"
#include "modules/laporan/view/laporan_view.h"
#include "modules/member/view/member_view.h"
#include "modules/pembelian/view/pembelian_view.h"
#include "modules/pengaturan/view/pengaturan_view.h"
#include "modules/stok/view/stok_view.h"
#include "modules/supplier/view/supplier_view.h"
#include "modules/user/view/data_user_view.h"
#include "modules/welcome/view/welcome_view.h"
#include "ui/mobile/mobile_kasir_page.h"

// The not-found page gets no "route" property, unlike pages built from the table.
QWidget* RouteGenerator::notFoundPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("notFoundPage"));
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(QStringLiteral("Route tidak ditemukan"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}

QWidget* RouteGenerator::generateRoute(const QString& name) {
    using Factory = std::function<QWidget*()>;
    // A function-local static, built on the first call and reused afterwards. Since the loop
    // returns on the first match, the earlier of two entries sharing a name would win.
    static const QList<QPair<QString, Factory>> table = {
        {QStringLiteral("/login"), [] { return new LoginView; }},
        {QStringLiteral("/kasir"),
         [] {
             // The cashier route builds neither page itself: it passes both factories, unbuilt, to
             // ResponsiveLayout, the narrow MobileKasirPage first and the desktop KasirView
             // second.
             return new ResponsiveLayout([] { return new MobileKasirPage; }, [] { return new KasirView; });
         }},
        {QStringLiteral("/barang"), [] { return new BarangView; }},
        {QStringLiteral("/stok"), [] { return new StokView; }},
        {QStringLiteral("/pembelian"), [] { return new PembelianView; }},
        {QStringLiteral("/member"), [] { return new MemberView; }},
        {QStringLiteral("/supplier"), [] { return new SupplierView; }},
        {QStringLiteral("/laporan"), [] { return new LaporanView; }},
        {QStringLiteral("/kasbon"), [] { return new KasbonView; }},
        {QStringLiteral("/analitik"), [] { return new AnalitikView; }},
        {QStringLiteral("/data-user"), [] { return new DataUserView; }},
        {QStringLiteral("/pengaturan"), [] { return new PengaturanView; }},
        // One first-run page at every width: it narrows itself, so a narrow window still sets up the shop.
        {QStringLiteral("/welcome"), [] { return new WelcomeView; }},
    };
    for (const auto& [route, factory] : table) {
        if (route == name) {
            QWidget* page = factory();
            // Set on whatever the factory returned, which for the cashier route is the
            // ResponsiveLayout wrapper rather than either cashier page.
            page->setProperty("route", name);
            return page;
        }
    }
    return notFoundPage();
}
