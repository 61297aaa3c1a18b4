#pragma once

#include <QString>

namespace Startup {
// The first page of this run: first-run setup while the shop still carries the new-installation
// name (or the settings cannot be read at all), then the cashier for a logged-in session, else login.
QString chooseInitialRoute();
}  // namespace Startup
