#pragma once

#include <functional>

class QWidget;

// The cashier page asks here before it takes a sale: a sale belongs to the shift of whoever rings it
// up, so without an open shift there is none.
namespace ShiftGate {

// True when the logged-in user's shift on this computer takes sales. Otherwise opens what is missing
// over the page (the float of a new shift, or the closing of a shift whose count is stored) and
// answers false. `selesai` runs when what was opened closes (the page takes the keyboard back).
bool pastikan(QWidget* page, const std::function<void()>& selesai = {});
// The cashier's shift menu (or the float, when no shift is open yet).
void bukaMenu(QWidget* page, const std::function<void()>& selesai = {});

}  // namespace ShiftGate
