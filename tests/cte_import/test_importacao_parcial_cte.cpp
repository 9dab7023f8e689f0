// The partial import into a trip order: what the order receives from each file, the refusals,
// and that it is one unit of work.
#include "FixtureImportacao.h"

#include "cte_import/ImportacaoParcialCTe.h"
#include "database/FaultInjector.h"
#include "main/CaseName.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

namespace zorva::cte_import_test {
namespace {

// The SQL conditions, the expected rows and the duplicate message below spell out 31 as well, so
// they change together with it.
constexpr double kPedido = 31;

class ImportacaoParcial : public ::testing::Test {
protected:
    // The database is declared at the end of the class but is already built when this body runs,
    // as members are initialised before it. Each test gets its own.
    ImportacaoParcial() { registros(db); }

    // Inserts no trip, so a test may call it repeatedly on one database, each call returning the
    // id of a new staged copy.
    qint64 estagia(const QString& arquivoXml)
    {
        auto importacao = vincula(arquivo(arquivoXml));
        cte_import::ImportaXMLCTe(*importacao, db, 1);
        return importacao->vIdTempCTe;
    }

    // Gives one text per row with the columns parted by bars, an empty column leaving nothing
    // between them. The list keeps the order of the query and is empty when there are no rows.
    QStringList linhas(const QString& sql)
    {
        db::Query q(db, sql);
        q.exec();
        QStringList resultado;
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < q.columnCount(); ++i)
                valores << texto(q.value(i));
            resultado << valores.join(u'|');
        }
        return resultado;
    }

    test::TestDatabase db;
};

// Which documents each file gives its trip order, by the sender's document model.
struct CasoParcial {
    const char* nome;
    const char* arquivo;
    int documentos;
    const char* primeiro; // MODELO|NUMERO|NFE_CHAVE_ACESSO|VALOR_TOTAL of the first document
    int cargas;
};

class DocumentosParciais : public ImportacaoParcial, public ::testing::WithParamInterface<CasoParcial> {};

TEST_P(DocumentosParciais, GoToTheTripOrderByTheSendersModel)
{
    const CasoParcial& caso = GetParam();
    const qint64 id = estagia(QString::fromLatin1(caso.arquivo));
    cte_import::GravaCTeViagemImportacaoParcial(db, id, kPedido);
    // Sorting by the generated id makes the first entry the first document written, which the case
    // describes.
    const QStringList docs = linhas(QStringLiteral(
        "SELECT MODELO_DOCUMENTO, NUMERO, NFE_CHAVE_ACESSO, VALOR_TOTAL FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO_DOCUMENTO\n"
        " WHERE ID_CTE_VIAGEM_PEDIDO = 31 ORDER BY ID_CTE_VIAGEM_PEDIDO_DOC"));
    // Has to stop the test on a mismatch, because taking the first element of an empty list is not
    // allowed.
    ASSERT_EQ(docs.size(), caso.documentos);
    EXPECT_EQ(docs.first().toStdString(), caso.primeiro);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO_CARGA"), QStringLiteral("ID_CTE_VIAGEM_PEDIDO = 31")),
              caso.cargas);
    // The CT-e itself is recorded as a previous document of the order. All three files are
    // expected to give the same access key, so this row is the same in every case.
    EXPECT_EQ(linhas(QStringLiteral("SELECT ID_CTE_VIAGEM_PEDIDO, CHAVE_ACESSO, ORIGEM FROM ZORVA_FIS.VIAGEM_PEDIDO_DOCANTERIOR")),
              QStringList({"31|42170311222333000181570010000012341000012345|A"}));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE")), 0) << "no CT-e is written";
}

// The NF-e case has a key but neither number nor value, hence the two bars before the key and the
// one at the end. The other two have number and value but no key.
INSTANTIATE_TEST_SUITE_P(
    Arquivos, DocumentosParciais,
    ::testing::Values(CasoParcial{"outros_documentos", "cte_rodoviario.xml", 1, "99|778||4200", 3},
                      CasoParcial{"nota_fiscal", "cte_toma4.xml", 1, "1|4521||8000", 1},
                      CasoParcial{"nfe", "cte_assinado.xml", 60, "55||42170322334455000186550010000000011000000001|", 3}),
    test::CaseName());

TEST_F(ImportacaoParcial, SkipsCargoWithoutQuantity)
{
    const qint64 id = estagia(QStringLiteral("cte_rodoviario.xml"));
    // Code 00 is the 45.5 M3 row of this file. With its quantity at zero, two of the three cargo
    // rows should reach the order.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.TEMP_CTE_CARGA SET quantidade = 0 WHERE codigo_unidade_medida = '00'"));
    cte_import::GravaCTeViagemImportacaoParcial(db, id, kPedido);
    EXPECT_EQ(linhas(QStringLiteral("SELECT CODIGO_UNIDADE_MEDIDA, QUANTIDADE, TIPO_MEDIDA FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO_CARGA "
                                    "ORDER BY ID_CTE_VIAGEM_PEDIDO_CARGA")),
              QStringList({"01|32000|PESO BRUTO", "03|1500|UNIDADES"}));
}

TEST_F(ImportacaoParcial, RefusesAnOrderOfZeroAndASecondImportOfTheSameCte)
{
    const qint64 id = estagia(QStringLiteral("cte_rodoviario.xml"));
    const auto antes = test::snapshot(db);
    try {
        cte_import::GravaCTeViagemImportacaoParcial(db, id, 0);
        FAIL() << "imported into order 0";
    } catch (const cte_import::ErroImportacaoCTe& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Pedido da viagem não informado para a importação parcial."));
    }
    EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty());
    // The same staged id is used again, so the refusal for order 0 must not have consumed it.
    cte_import::GravaCTeViagemImportacaoParcial(db, id, kPedido);
    const qint64 outra = estagia(QStringLiteral("cte_rodoviario.xml"));
    // Taken after the second copy is staged, so that the copy counts as part of what the refusal
    // must leave alone.
    const auto comOutra = test::snapshot(db);
    try {
        cte_import::GravaCTeViagemImportacaoParcial(db, outra, kPedido);
        FAIL() << "imported twice";
    } catch (const cte_import::ErroImportacaoCTe& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("O CT-e de Chave de Acesso 42170311222333000181570010000012341000012345 já foi "
                                               "importado para o pedido 31 da viagem."));
    }
    EXPECT_TRUE(test::diff(comOutra, test::snapshot(db)).isEmpty());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO_CARGA")), 3);
    // The duplicate check looks at the CT-e and the order together: the copy refused for 31 is
    // accepted for 32, which gives two previous-document rows, one for each order.
    cte_import::GravaCTeViagemImportacaoParcial(db, outra, 32);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.VIAGEM_PEDIDO_DOCANTERIOR")), 2) << "another order takes it";
}

// Every write failing in turn: the trip order is as before, and a retry writes what an
// undisturbed partial import writes.
TEST(FalhasImportacaoParcial, AnyWriteFailingLeavesTheTripOrderAsItWas)
{
    auto prepara = [](test::TestDatabase& db) {
        registros(db);
        auto importacao = vincula(arquivo(QStringLiteral("cte_rodoviario.xml")));
        cte_import::ImportaXMLCTe(*importacao, db, 1);
        return importacao->vIdTempCTe;
    };
    test::Snapshot semFalha;
    int pontos = 0;
    {
        test::TestDatabase db;
        const qint64 id = prepara(db);
        // Attached after the preparation so that the writes of staging are not counted.
        test::FaultInjector falhas(db);
        cte_import::GravaCTeViagemImportacaoParcial(db, id, kPedido);
        pontos = falhas.writes();
        semFalha = test::snapshot(db);
    }
    // 3 + 1 + 1 = 5 for this file. A write added to the partial import changes this number, and
    // the loop then covers it too.
    ASSERT_EQ(pontos, 5) << "three cargo rows, one document, the previous document";
    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE("write " + std::to_string(ponto));
        test::TestDatabase db;
        const qint64 id = prepara(db);
        const auto antes = test::snapshot(db);
        test::FaultInjector falhas(db);
        falhas.failAt(ponto);
        EXPECT_ANY_THROW(cte_import::GravaCTeViagemImportacaoParcial(db, id, kPedido));
        const QString sobra = test::diff(antes, test::snapshot(db));
        EXPECT_TRUE(sobra.isEmpty()) << sobra.toStdString();
        falhas.clear();
        // If the failed attempt had left its previous-document row behind, this retry would be
        // refused as a second import of the same CT-e.
        cte_import::GravaCTeViagemImportacaoParcial(db, id, kPedido);
        const QString diferenca = test::diff(semFalha, test::snapshot(db));
        EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
    }
}

} // namespace
} // namespace zorva::cte_import_test
