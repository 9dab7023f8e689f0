#pragma once
// Oracle's meaning of the operators where SQLite's differs, applied to a statement's tokens
// before the translator's other rules:
// - `a || b`: a NULL operand counts as empty text ('a' || NULL || 'b' is 'ab'); all of them
//   NULL (or empty) gives NULL. `||` binds like + and -, as in Oracle.
// - `+` and `-` in an expression that holds a date (SYSDATE, TO_DATE(...), DATE '...', ...):
//   a date plus or minus days stays a date; a date minus a date is a number of days.
// - ORDER BY: NULLs last in ascending order and first in descending order, unless the item
//   says NULLS FIRST or NULLS LAST.
#include "SqlTokenizer.h"

struct sqlite3_context;
struct sqlite3_value;

namespace zorva::db {

sql::Tokens oracleOperators(const sql::Tokens& tokens);

// The SQL functions the rewritten operators call.
inline constexpr const char* kConcatFunction = "zorva_concat";
inline constexpr const char* kAddFunction = "zorva_add";
inline constexpr const char* kSubtractFunction = "zorva_subtract";
void concatenate(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void add(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void subtract(sqlite3_context* ctx, int argc, sqlite3_value** argv);

} // namespace zorva::db
