#pragma once
// What the document state setters of the manager screen share: one committed unit per setter, a
// statement run on the unit's connection, and the manager's date-time texts.
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace zorva {

namespace db {
class Connection;
}

// One committed unit: the statement (or statements) of a setter; a failure is raised with the
// setter's prefix, a line break and the database's text (the bare error without a prefix).
void gravarSituacao(const QString& prefixo, const std::function<void(db::Connection&)>& escrever);
void executar(db::Connection& c, const char* sql, const std::vector<std::pair<QString, QVariant>>& parametros);
// The manager's date-time texts ("dd/MM/yyyy HH:mm:ss"); a text that is no date stores null.
QVariant dataManager(const QString& texto);

} // namespace zorva
