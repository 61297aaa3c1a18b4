#pragma once

class Database;

// The warehouse's later tables and columns: the stock-take sessions with their counted lines, and the
// expiry date and batch of a purchase line. Not part of the file's first shape, so they are made at
// every open when missing: a new file gets them right after its creation, an older file at its next
// open, and both in the open's one transaction.
namespace SkemaGudang {

void pastikan(Database& db);

// The setting "kedaluwarsa dalam N hari" when the shop has not chosen one.
constexpr int kHariKedaluwarsaBawaan = 30;

}  // namespace SkemaGudang
