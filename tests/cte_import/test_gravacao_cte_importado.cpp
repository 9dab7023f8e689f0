// Saving a reviewed import: the CT-e with its cargo, documents and trip order, the refusal of a
// CT-e already registered, and that the save is one unit of work.
#include "FixtureImportacao.h"

#include "cte_import/GravacaoCTeImportado.h"
#include "database/FaultInjector.h"
#include "dbside/Database.h"
#include "main/CaseName.h"
#include "platform/db/Query.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace zorva::cte_import_test {
namespace {

using cte_import::DestinoViagem;

// The number 700 is also written out in the expected rows and in the trip-order count of the
// two-session test, so a change here has to be made there too.
constexpr qint64 kViagem = 700;

// A trip being planned, and a staged CT-e of cte_rodoviario.xml for it (on the registers the
// caller gives).
qint64 estagiaParaViagem(db::Connection& c, double idCteViagemPedido = 0)
{
    // The trip goes in on each call under the same id. Tests that need a second staged CT-e in one
    // database therefore call ImportaXMLCTe directly instead of coming back through this helper.
    db::Query::run(c, QStringLiteral("INSERT INTO ZORVA_FIS.CTE_VIAGEM (id_cte_viagem, situacao) VALUES (:id, 'P')"),
                   {{QStringLiteral("id"), kViagem}});
    auto importacao = vincula(arquivo(QStringLiteral("cte_rodoviario.xml")));
    cte_import::ImportaXMLCTe(*importacao, c, 1);
    // The import knows nothing of the trip, so the staged row is tied to it afterwards. An
    // idCteViagemPedido of 0 means no trip order was chosen, and the save then creates one.
    db::Query::run(c, QStringLiteral("UPDATE ZORVA_FIS.TEMP_CTE SET id_cte_viagem = :v, id_cte_viagem_pedido = :p WHERE id_temp_cte = :id"),
                   {{QStringLiteral("v"), kViagem}, {QStringLiteral("p"), idCteViagemPedido},
                    {QStringLiteral("id"), importacao->vIdTempCTe}});
    // Only the id leaves the helper. The import object ends here, and the save works from the
    // staged rows.
    return importacao->vIdTempCTe;
}

qint64 preparaGravacao(db::Connection& c, double idCteViagemPedido = 0)
{
    registros(c);
    return estagiaParaViagem(c, idCteViagemPedido);
}

// Turns a result into one string, columns parted by a bar and rows by a line break, in the order
// the query returns them. An empty column leaves nothing between its bars, so "|700|" at the start
// of a row means an empty first column and 700 in the second. No rows give an empty string.
std::string linhas(db::Connection& c, const QString& sql)
{
    db::Query q(c, sql);
    q.exec();
    QStringList resultado;
    while (q.next()) {
        QStringList valores;
        for (int i = 0; i < q.columnCount(); ++i)
            valores << texto(q.value(i));
        resultado << valores.join(u'|');
    }
    return resultado.join(u'\n').toStdString();
}

// Joins the expected rows just as linhas joins the real ones, so a missing, extra or misplaced row
// makes the comparison fail as well as a wrong value.
std::string juntas(const QStringList& esperadas)
{
    return esperadas.join(u'\n').toStdString();
}

class GravacaoCTeImportado : public ::testing::Test {
protected:
    test::TestDatabase db;
};

TEST_F(GravacaoCTeImportado, WritesAnAuthorisedCteWithCargoDocumentsAndANewTripOrder)
{
    const qint64 id = preparaGravacao(db);
    // The default destination names no trip order. The returned id is generated by the save, so
    // the expected rows below are built from it rather than from a fixed number.
    const double idCte = cte_import::GravaCTeImportado(db, id, DestinoViagem{});
    EXPECT_EQ(linhas(db, QStringLiteral(
                             "SELECT id_cte, situacao, cte_importado_terceiro, id_cte_viagem_pedido, origem, chave_acesso,\n"
                             "       numero_documento, valor_prestacao_servico_total, icms_cst, tomador_id_entidade,\n"
                             "       id_cte_viagem, sequencial_nota_saida FROM ZORVA_FIS.CTE")),
              juntas({QStringLiteral("%1|A|1||I|42170311222333000181570010000012341000012345|1234|1500.5|000||700|")
                               .arg(idCte)}))
        << "a payer that is not a party of its own stays empty";
    EXPECT_EQ(linhas(db, QStringLiteral("SELECT id_cte, codigo_unidade_medida, quantidade, tipo_medida FROM ZORVA_FIS.CTE_CARGA "
                                        "ORDER BY id_cte_carga")),
              juntas({QStringLiteral("%1|01|32000|PESO BRUTO").arg(idCte), QStringLiteral("%1|03|1500|UNIDADES").arg(idCte),
                           QStringLiteral("%1|00|45.5|M3").arg(idCte)}));
    EXPECT_EQ(linhas(db, QStringLiteral("SELECT id_cte, modelo_documento, numero, valor_total FROM ZORVA_FIS.CTE_DOCUMENTO")),
              juntas({QStringLiteral("%1|99|778|4200").arg(idCte)}))
        << "the sender's model names the other documents";
    // The quantity is the plain sum of the three cargo rows whatever their units: 32000 + 1500 +
    // 45.5 = 33545.5. The value is the service total of the CT-e, 1500.5, and at 100 percent the
    // used value is the same. The order id at the front is empty because the destination gave
    // none.
    EXPECT_EQ(linhas(db, QStringLiteral("SELECT id_cte_pedido, id_cte_viagem, quantidade_carga, valor_carga,\n"
                                        "       percentual_utilizado, valor_cte_utilizado, id_cte FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO")),
              juntas({QStringLiteral("|700|33545.5|1500.5|100|1500.5|%1").arg(idCte)}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT existe_cte_importacao FROM ZORVA_FIS.CTE_VIAGEM")).toInt(), 1);
    // An order created by the save gets no copy of the documents; only an existing order does, as
    // the next test shows.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO_DOCUMENTO")), 0);
    // A successful save uses up the staged rows, so the staged id cannot be saved again
    // afterwards. After a refusal or a failure they have to be still there.
    for (const char* tabela : {"ZORVA_FIS.TEMP_CTE", "ZORVA_FIS.TEMP_CTE_CARGA", "ZORVA_FIS.TEMP_CTE_DOCUMENTO",
                               "ZORVA_FIN.INCONSISTENCIA_IMPORTACAO_CTE"})
        EXPECT_EQ(db.count(QLatin1String(tabela)), 0) << tabela;
}

TEST_F(GravacaoCTeImportado, LinksTheStagedTripOrderAndCopiesTheDocumentsIntoIt)
{
    // The order must exist before the save, and it starts with id_cte_pedido 5 so that the 6 given
    // in the destination can be seen to replace it.
    db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO"),
              {{"ID_CTE_PEDIDO", 5}, {"ID_CTE_VIAGEM", kViagem}, {"ID_CTE_VIAGEM_PEDIDO", 40}});
    const qint64 id = preparaGravacao(db, 40);
    const double idCte = cte_import::GravaCTeImportado(db, id, DestinoViagem{true, 6, 40});
    EXPECT_EQ(linhas(db, QStringLiteral("SELECT id_cte_viagem_pedido FROM ZORVA_FIS.CTE")), juntas({"40"}));
    // A single row also shows that the save updated order 40 and did not add a second one.
    EXPECT_EQ(linhas(db, QStringLiteral("SELECT id_cte_pedido, id_cte_viagem_pedido, id_cte FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO")),
              juntas({QStringLiteral("6|40|%1").arg(idCte)}))
        << "the order the import was started for";
    EXPECT_EQ(linhas(db, QStringLiteral("SELECT id_cte_viagem_pedido, modelo_documento, numero FROM "
                                        "ZORVA_FIS.CTE_VIAGEM_PEDIDO_DOCUMENTO")),
              juntas({"40|99|778"}));
}

TEST_F(GravacaoCTeImportado, RefusesATripOrderThatNoLongerExists)
{
    // Order 41 is named only by the staged row and has no row of its own. The destination passed
    // below is the default one, so the refusal must come from the staged id.
    const qint64 id = preparaGravacao(db, 41);
    // Taken after staging, so the comparison also demands that the refused save keeps the staged
    // CT-e.
    const auto antes = test::snapshot(db);
    try {
        cte_import::GravaCTeImportado(db, id, DestinoViagem{});
        // FAIL returns from the test and is not caught below, so a save that goes through cannot
        // pass as a refusal.
        FAIL() << "saved into a missing trip order";
    } catch (const cte_import::ErroImportacaoCTe& e) {
        EXPECT_EQ(e.mensagem().toStdString(), QStringLiteral("O pedido da viagem 41 não foi encontrado. Verifique!").toStdString());
    }
    const QString sobra = test::diff(antes, test::snapshot(db));
    EXPECT_TRUE(sobra.isEmpty()) << sobra.toStdString();
}

// Which CT-es already registered keep the staged one from being saved.
struct CasoExistente {
    const char* nome;
    QVariant situacao;
    // Compared with company 1, which the test asks about.
    double empresa;
    bool existe;
};

class CTeExistente : public GravacaoCTeImportado, public ::testing::WithParamInterface<CasoExistente> {};

TEST_P(CTeExistente, CountsEveryStateButCancelled)
{
    const CasoExistente& caso = GetParam();
    // Issuer, number and access key match the question asked below in every case, so only the
    // state and the company decide the answer.
    db.insert(QStringLiteral("ZORVA_FIS.CTE"), {{"ID_CTE", 90}, {"CODIGO_EMPRESA", caso.empresa}, {"EMITENTE_ID_ENTIDADE", 7},
                                                {"NUMERO_DOCUMENTO", 1234}, {"CHAVE_ACESSO", "4217"}, {"SITUACAO", caso.situacao}});
    EXPECT_EQ(cte_import::CTE_Existe(db, 1, 7, 1234, QStringLiteral("4217")), caso.existe);
}

// A cancelled CT-e does not block a new registration, and neither does one of another company,
// even when authorised. The empty state is covered by the next test.
INSTANTIATE_TEST_SUITE_P(Situacoes, CTeExistente,
                         ::testing::Values(CasoExistente{"autorizado", QStringLiteral("A"), 1, true},
                                           CasoExistente{"em_processamento", QStringLiteral("P"), 1, true},
                                           CasoExistente{"cancelado", QStringLiteral("C"), 1, false},
                                           CasoExistente{"outra_empresa", QStringLiteral("A"), 2, false}),
                         test::CaseName());

TEST_F(GravacaoCTeImportado, RefusesASecondSaveOfTheSameCteAlsoOverARowWithoutState)
{
    const qint64 primeira = preparaGravacao(db);
    cte_import::GravaCTeImportado(db, primeira, DestinoViagem{});
    // In SQL a comparison of NULL with 'C' is neither true nor false, so a bare "not cancelled"
    // condition would pass over this row. It has to count as registered all the same.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET situacao = NULL"));
    // This second copy is staged without a trip, and the refusal is expected nonetheless.
    auto importacao = vincula(arquivo(QStringLiteral("cte_rodoviario.xml")));
    cte_import::ImportaXMLCTe(*importacao, db, 1);
    const auto antes = test::snapshot(db);
    try {
        cte_import::GravaCTeImportado(db, importacao->vIdTempCTe, DestinoViagem{});
        FAIL() << "saved twice";
    } catch (const cte_import::CTeJaCadastrado& e) {
        // The issuer's id is not known beforehand, so it is read from the first saved CT-e. The
        // carriage returns and the trailing space belong to the message and are compared exactly.
        const QString emitente = db.scalar(QStringLiteral("SELECT emitente_id_entidade FROM ZORVA_FIS.CTE")).toString();
        EXPECT_EQ(e.mensagem().toStdString(), QStringLiteral("Já existe a Chave de Acesso 42170311222333000181570010000012341000012345\r"
                                               "com o Número CTe 1234\rcom a Data de Emissão 15/03/2017\r"
                                               "Cadastrado no sistema para o Emitente %1. Por Favor verifique! ")
                                    .arg(emitente)
                                    .toStdString());
    }
    EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty());
}

// Every write of the save failing in turn: the database as before, and a retry writes what an
// undisturbed save writes.
TEST(FalhasGravacaoCTeImportado, AnyWriteFailingLeavesTheDatabaseAsItWas)
{
    struct Destino {
        const char* nome;
        double idCteViagemPedido;
    };
    // The two destinations write different things: one creates a trip order, the other updates
    // order 40 and copies documents into it. Each therefore has its own number of writes and its
    // own reference snapshot.
    for (const Destino destino : {Destino{"novo_pedido", 0}, Destino{"pedido_da_viagem", 40}}) {
        SCOPED_TRACE(destino.nome);
        auto prepara = [&](test::TestDatabase& db) {
            if (destino.idCteViagemPedido > 0)
                db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO"),
                          {{"ID_CTE_PEDIDO", 5}, {"ID_CTE_VIAGEM", kViagem}, {"ID_CTE_VIAGEM_PEDIDO", destino.idCteViagemPedido}});
            return preparaGravacao(db, destino.idCteViagemPedido);
        };
        const DestinoViagem viagem{destino.idCteViagemPedido > 0, 5, destino.idCteViagemPedido};
        test::Snapshot semFalha;
        int pontos = 0;
        {
            test::TestDatabase db;
            const qint64 id = prepara(db);
            // The injector is attached after the preparation, so the count covers the writes of
            // the save alone. The snapshot and the count are declared outside this block because
            // they outlive its database.
            test::FaultInjector falhas(db);
            cte_import::GravaCTeImportado(db, id, viagem);
            pontos = falhas.writes();
            semFalha = test::snapshot(db);
        }
        // Without a lower bound, a count of zero would skip the loop and the test would pass
        // having checked nothing.
        ASSERT_GT(pontos, 8);
        // Writes are numbered from 1, and each one gets a newly prepared database so that no round
        // inherits anything from the one before.
        for (int ponto = 1; ponto <= pontos; ++ponto) {
            SCOPED_TRACE("write " + std::to_string(ponto));
            test::TestDatabase db;
            const qint64 id = prepara(db);
            const auto antes = test::snapshot(db);
            test::FaultInjector falhas(db);
            falhas.failAt(ponto);
            EXPECT_ANY_THROW(cte_import::GravaCTeImportado(db, id, viagem));
            const QString sobra = test::diff(antes, test::snapshot(db));
            EXPECT_TRUE(sobra.isEmpty()) << sobra.toStdString();
            falhas.clear();
            // The retry uses the same staged id. It can only succeed if the failed save left the
            // staged rows in place and no CT-e that would count as already registered.
            cte_import::GravaCTeImportado(db, id, viagem);
            // The snapshots come from two databases. They can be compared because both went
            // through the same preparation and the same destination.
            const QString diferenca = test::diff(semFalha, test::snapshot(db));
            EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
        }
    }
}

// Two workstations saving the same file at the same moment: one CT-e is written, the other save
// is refused and leaves nothing.
TEST(GravacoesSimultaneas, WriteTheCteOnce)
{
    // Declared first so that it is destroyed last: both sessions are closed before the folder is
    // removed.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const auto primeira = dbside::createDatabase(pasta.filePath(QStringLiteral("zorva.db")));
    const auto segunda = primeira->openSession();
    const qint64 idPrimeira = estagiaParaViagem(*primeira);
    auto importacao = vincula(arquivo(QStringLiteral("cte_rodoviario.xml")));
    // Staged through the second session, which relies on the trip that the first one has already
    // inserted.
    cte_import::ImportaXMLCTe(*importacao, *segunda, 1);
    db::Query::run(*segunda, QStringLiteral("UPDATE ZORVA_FIS.TEMP_CTE SET id_cte_viagem = :v WHERE id_temp_cte = :id"),
                   {{QStringLiteral("v"), kViagem}, {QStringLiteral("id"), importacao->vIdTempCTe}});
    // An exception leaving a thread's function would end the whole program, so it is turned into
    // text here. An empty text means the save succeeded.
    auto grava = [](db::Connection& c, qint64 id, QString& erro) {
        try {
            cte_import::GravaCTeImportado(c, id, DestinoViagem{});
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
    };
    QString erroPrimeira;
    QString erroSegunda;
    std::thread outra([&] { grava(*segunda, importacao->vIdTempCTe, erroSegunda); });
    grava(*primeira, idPrimeira, erroPrimeira);
    // Each thread writes only its own error text, and both are read only after the join, so they
    // need no lock.
    outra.join();
    // Either session may win. The test fails if both texts are empty or both are filled, that is,
    // if both saves pass or both are refused.
    EXPECT_NE(erroPrimeira.isEmpty(), erroSegunda.isEmpty()) << "one save only is refused";
    EXPECT_EQ(db::Query::scalar(*primeira, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CTE WHERE cte_importado_terceiro = 1")).toInt(), 1);
    EXPECT_EQ(db::Query::scalar(*primeira, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO WHERE id_cte_viagem = 700")).toInt(), 1);
    // One copy of the file has three cargo rows; two registered copies would give six.
    EXPECT_EQ(db::Query::scalar(*primeira, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CTE_CARGA c, ZORVA_FIS.CTE t\n"
                                                   " WHERE c.id_cte = t.id_cte AND t.cte_importado_terceiro = 1")).toInt(),
              3);
}

} // namespace
} // namespace zorva::cte_import_test
