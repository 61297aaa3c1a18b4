/*
 * Helpers shared by dialogs: a title row whose close button rejects the dialog, the style for a
 * row of choice buttons, a resize held within the window underneath, and a recursive emptying of a
 * layout.
 */
#include "core/widget/dialog_parts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "core/config/app_color.h"

namespace DialogParts {

QString choiceButtonStyle(bool chosen) {
    return chosen ? QStringLiteral(
                        "background: %1; color: white; border: none; border-radius: 8px; "
                        "font-weight: bold;")
                        .arg(AppColor::primary().name())
                  : QStringLiteral(
                        "background: white; color: #212121; border: 1px solid #E0E0E0; "
                        "border-radius: 8px;");
}

QLabel* addTitleBar(QDialog* dialog, QBoxLayout* layout, const QString& title, int fontPx) {
    auto* header = new QHBoxLayout;
    auto* label = new QLabel(title);
    label->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: bold;").arg(fontPx));
    header->addWidget(label, 1);
    auto* close = new QPushButton(QStringLiteral("✕"));
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFlat(true);
    close->setFocusPolicy(Qt::NoFocus);
    // Wired to reject, so the cross counts as a cancel, the same as Escape.
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    header->addWidget(close);
    layout->addLayout(header);
    return label;
}

void resizeWithin(QDialog* dialog, const QSize& wanted) {
    QSize room = wanted;
    // With no parent the wanted size is used as it is. For example, 800×600 wanted over a 1024×560
    // window gives 800×528.
    if (QWidget* parent = dialog->parentWidget())
        room = room.boundedTo(parent->window()->size() - QSize(32, 32));
    dialog->resize(room);
}

void clearLayout(QLayout* layout) {
    // Nested layouts are emptied first. Then the item's widget is deleted, which does nothing when
    // the item is a spacer or layout and its widget is null. Last, the item itself is deleted.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QLayout* inner = item->layout())
            clearLayout(inner);
        delete item->widget();
        delete item;
    }
}

}  // namespace DialogParts
