/*
 * Loads Qt's Indonesian catalogue from the program's resources once per process, and supplies the
 * calendar locale.
 */
#include "core/widget/terjemahan_qt.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

bool TerjemahanQt::pasang(QCoreApplication* app) {
    // Only a success is remembered, so a failed load is tried again on the next call.
    static QTranslator* terpasang = nullptr;
    if (terpasang)
        return true;
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral(":/i18n/qt_id.qm")) || !app->installTranslator(translator)) {
        delete translator;
        return false;
    }
    terpasang = translator;
    return true;
}

QLocale TerjemahanQt::lokalKalender() {
    return QLocale(QLocale::Indonesian, QLocale::Indonesia);
}
