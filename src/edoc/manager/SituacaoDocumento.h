#pragma once
// What the state setters of every document kind share: one committed unit of work per setter, and
// the manager's date-time texts as the rows store them.
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace zorva {

namespace db {
class Connection;
}

// Runs the setter's statements in a unit of work of its own (a savepoint inside an open
// transaction) and commits it. A failure is raised as the prefix, a line break and the database's
// text; an empty prefix raises it unchanged.
void gravarSituacao(const QString& prefixo, const std::function<void(db::Connection&)>& escrever);

// A date-time text of the manager ("dd/MM/yyyy HH:mm:ss") as the row stores it; a text that is no
// date stores null.
QVariant dataManager(const QString& texto);

// A statement of a setter run on the unit's connection.
void executar(db::Connection& c, const char* sql, const std::vector<std::pair<QString, QVariant>>& parametros);

} // namespace zorva
