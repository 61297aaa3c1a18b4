#pragma once

#include "database/database_error.h"

// A stored row that cannot become a record (a text in a number column, a required column missing).
// It derives from DatabaseError so that every boundary that already catches database failures
// reports it the same way instead of letting it escape.
class RecordError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};
