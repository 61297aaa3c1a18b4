#pragma once

// Hands the heap that closed pages freed back to the system. glibc keeps freed memory for reuse and
// returns it only when asked, so after a page that held a year's history or thousands of rows the
// process would stay as large as at its peak; elsewhere this does nothing.
namespace Heap {
void kembalikan();
}
