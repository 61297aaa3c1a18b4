#pragma once

#include <QWidget>

// The phone-sized preview of the first-run setup: fixed content; what is typed is not used.
class MobileWelcomePage : public QWidget {
    Q_OBJECT
public:
    explicit MobileWelcomePage(QWidget* parent = nullptr);
};
