#pragma once
// Row expressions read in the statement that calls them. A call of a routine added with
// RoutineRegistry::addRowExpression, as in
//
//     SELECT ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) ...
//       FROM ZORVA_FIN.TITULO_RECEBER T
//
// gives the expression of the row the statement is already reading: the call becomes
//
//     (CASE WHEN T.SEQUENCIAL_TITULO_RECEBER IS NULL THEN NULL ELSE (<expression>) END)
//
// with the expression's T. columns read through the statement's alias and its :p1, :p2... the
// call's further arguments, each in parentheses. The answer is the routine's own: the row it
// would read by the key is the row the alias stands on, and a NULL key reads no row either way.
//
// A call is read in place only where that is sure: its first argument is alias.KEY, every word
// of the statement that names the alias (outside alias.column) binds it to the routine's own
// table, written with its schema, and the further arguments are plain (parameters, literals,
// columns, TRUNC of these, arithmetic; not the clock), no more of them than the routine takes.
// Any other call stays a call of the routine.
#include "SqlTokenizer.h"

namespace zorva::db {

class RoutineRegistry;

sql::Tokens inlineRowExpressions(const sql::Tokens& tokens, const RoutineRegistry& routines);
// N for the parameter :pN (N >= 1) of a row expression, the call's Nth further argument; else 0.
int furtherArgument(const sql::Token& token);
// The most further arguments `expression` reads (its highest :pN).
int furtherArguments(const QString& expression);

} // namespace zorva::db
