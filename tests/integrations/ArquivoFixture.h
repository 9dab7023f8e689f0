/*
 * Creates a database file in a temporary folder, loads the schema into it and lends a second
 * connection's session to a data module published through the global DataModule_Library. Tests
 * then write and read through the module's connection.
 */
#pragma once
// The schema in a database file, adopted as the module's shared connection: the connectors and
// senders that open sessions of their own need a database another session can reach.
#include "integrations/Integracoes.h"

#include "dbside/SchemaLoader.h"
#include "dbside/routines/StandIns.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/Query.h"
#include "shell/U_Datamodule_Library.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorva::integracoes_test {

class ArquivoFixture : public testing::Test {
protected:
    ArquivoFixture()
    {
        RegistraIntegracoes();
        dbside::registerRoutines();
        const QString arquivo = pasta.filePath(QStringLiteral("erp.db"));
        {
            // The scope closes the seeding connection before the host connection opens the same
            // file.
            auto semente = db::Connection::open(arquivo);
            dbside::loadSchema(*semente);
        }
        host = db::Connection::open(arquivo, QStringLiteral("host"));
        modulo.adoptHostConnection(host->sessionHandle());
        DataModule_Library = &modulo;
    }
    ~ArquivoFixture() override
    {
        DataModule_Library = nullptr;
        modulo.Database1().release();
    }

    db::Connection& c() { return modulo.Database1(); }
    void insere(const QString& tabela, const std::vector<std::pair<QString, QVariant>>& linha)
    {
        QStringList colunas, valores;
        for (const auto& [coluna, valor] : linha) {
            colunas << coluna;
            // Each column name doubles as its placeholder: columns A and B give "(A,B) VALUES
            // (:A,:B)", bound by name from the same row.
            valores << QLatin1Char(':') + coluna;
        }
        db::Query::run(c(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas.join(','), valores.join(',')), linha);
    }
    void executa(const QString& sql) { db::Query::run(c(), sql); }
    QString valor(const QString& sql) { return db::Query::scalar(c(), sql).toString(); }

    // Declared first and so destroyed last: the folder outlives the connections to the file in it.
    QTemporaryDir pasta;
    std::unique_ptr<db::Connection> host;
    TDataModule_Library modulo;
    test::ScriptedInteraction interacao;
};

} // namespace zorva::integracoes_test
