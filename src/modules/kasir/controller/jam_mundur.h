#pragma once

#include <QString>

// A clock set back (a flat CMOS battery is common in shops) dates every sale in the past: today's recap
// comes out wrong once the clock is put right. The newest stored sale tells: the clock can never
// honestly read earlier than that.
namespace JamMundur {

// The warning to show, naming the clock's time and the newest sale's; empty when the clock is not
// behind (or there is no sale, or the file cannot be read).
QString peringatan();

}  // namespace JamMundur
