#pragma once

#include <QString>
#include <QVariantList>

// Bench-only: sees the text and values of every statement as they go to the engine, on any
// connection, so that a benchmark can send the very same statements through the engine's own C client
// beside the program. The program never sets it; unset it costs one test of a null pointer per
// statement. Kept apart from database.h so that setting it touches no other code.
namespace StatementRecorder {

using Fn = void (*)(const QString& sql, const QVariantList& args);
void set(Fn recorder);

}  // namespace StatementRecorder
