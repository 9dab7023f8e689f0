// The receivable titles of a CT-e on the page "Cobrança": added and changed through the
// receivables list (a fake of it: the real one is tested in tests/receivables), deleted with their link, and
// the title generation that selecting the page runs, failing at each of its writes.
#include "BaseRecriada.h"
#include "FakeListaTitulos.h"
#include "FakesTelasCte.h"
#include "SnapshotSemRelogio.h"

namespace zorva::cte_test {
namespace {

class Titulos : public Editor {
protected:
    void SetUp() override
    {
        Editor::SetUp();
        ServicoTela<ListaTitulosReceber>::Registra(
            [this](QWidget*) { return std::make_unique<ListaTitulosFalsa>(registro); });
        registro.digita = [this](db::Dataset& titulo) {
            const auto define = [&titulo](const char* coluna, const QVariant& v) {
                titulo.FieldByName(QLatin1String(coluna)).SetValue(v);
            };
            define("SEQUENCIAL_ESPECIE_TITULO", 2);
            define("DATA_EMISSAO", hoje);
            define("DATA_VENCIMENTO", hoje.addDays(30));
            define("VALOR", valorDigitado);
        };
    }

    void TearDown() override
    {
        ServicoTela<ListaTitulosReceber>::Registra({});
        Editor::TearDown();
    }

    QVariant doTitulo(const QString& numero, const char* coluna)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :n")
                             .arg(QLatin1String(coluna)),
                         {{"n", numero}});
    }

    int links(qint64 id) { return db.count(QStringLiteral("ZORVA_FIS.CTE_TITULO_RECEBER"), QStringLiteral("ID_CTE = :id"), {{"id", id}}); }

    RegistroTitulos registro;
    double valorDigitado = 400;
};

TEST_F(Titulos, TitlesAreAddedForThePayersClientChangedThroughTheListAndDeletedWithTheirLink)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        escolhe(e.pcPrincipal, e.TabSheetCobranca);
        f.click(QStringLiteral("btInsereCobranca"));
        valorDigitado = 250;
        f.click(QStringLiteral("btInsereCobranca"));
        EXPECT_EQ(e.grdCobrancaDBTV->RowCount(), 2) << "the list is read again after an insert";
        EXPECT_EQ(registro.vivas, 0) << "the receivables list lives for one click";

        // The first title, changed.
        ASSERT_TRUE(e.Q_CteTituloReceber->Locate(QStringLiteral("NUMERO_TITULO"), QStringLiteral("9001-1")));
        const qint64 primeiro = e.Q_CteTituloReceber->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsInteger();
        valorDigitado = 432.1;
        f.click(QStringLiteral("btAlteraCobranca"));
        EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "VALOR").toDouble(), 432.1);
        EXPECT_EQ(e.Q_CteTituloReceber->FieldByName(QStringLiteral("VALOR")).AsFloat(), 400.0)
            << "a change is not read back until the page is read again";

        // Deleting asks first.
        script.answer(ui::mrNo, QStringLiteral("Deseja excluir este Título a receber?"));
        f.click(QStringLiteral("btExcluiCobranca"));
        EXPECT_EQ(links(9001), 2);
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir este Título a receber?"));
        f.click(QStringLiteral("btExcluiCobranca"));
        EXPECT_EQ(e.grdCobrancaDBTV->RowCount(), 1);
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER = :k"),
                           {{"k", primeiro}}),
                  0);
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_TITULO_RECEBER"),
                           QStringLiteral("SEQUENCIAL_TITULO_RECEBER = :k"), {{"k", primeiro}}),
                  0);
        f.click(QStringLiteral("B_Sair"));
    });
    EXPECT_TRUE(registro.chamadas.startsWith(QStringLiteral("B_Novo chave -1")));
    ASSERT_EQ(registro.chamadas.size(), 3);
    EXPECT_TRUE(registro.chamadas.at(2).startsWith(QStringLiteral("B_Altera chave ")));
    // Paid by the addressee (201): its client, company 1, the CT-e's number and the count.
    for (const char* numero : {"9001-2"}) {
        EXPECT_EQ(doTitulo(QLatin1String(numero), "CODIGO_CLIENTE").toLongLong(), 201);
        EXPECT_EQ(doTitulo(QLatin1String(numero), "CODIGO_EMPRESA").toLongLong(), 1);
        EXPECT_EQ(doTitulo(QLatin1String(numero), "ORIGEM").toString(), QStringLiteral("D"));
        EXPECT_EQ(doTitulo(QLatin1String(numero), "VALOR").toDouble(), 250.0);
    }
    EXPECT_EQ(links(9001), 1);
}

TEST_F(Titulos, APayerWithoutAClientKeepsTheListsDefaults)
{
    cte(9001, {{"TOMADOR_PAPEL", 4}});
    dbside::pkg_cte::atualizarParte(db, 9001, dbside::pkg_cte::Parte::Tomador, 102);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        escolhe(e.pcPrincipal, e.TabSheetCobranca);
        f.click(QStringLiteral("btInsereCobranca"));
        f.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(links(9001), 1) << "still a title of the CT-e";
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT T.CODIGO_CLIENTE FROM ZORVA_FIN.TITULO_RECEBER T JOIN "
                                         "ZORVA_FIS.CTE_TITULO_RECEBER L ON L.SEQUENCIAL_TITULO_RECEBER = "
                                         "T.SEQUENCIAL_TITULO_RECEBER WHERE L.ID_CTE = 9001"))
                    .isNull());
}

// Selecting the page generates the CT-e's title. A failure at any write leaves the database as
// before with one message; selecting the page again stores what an undisturbed generation does.
class GeracaoTitulos : public BaseRecriada<Titulos> {
protected:
    // A fresh demo and console with CT-e 9001 worth 800: the same ids and sequences every run.
    // The CT-e is as its save leaves it, so that the save the page runs first stores nothing new
    // and the database before the generation is the one the test started with.
    void recomeca()
    {
        recriaBase();
        cte(9001, {{"TIPO_AMBIENTE", 2}, {"DESATIVAR_VALIDACAO_CND_REMET", 0}, {"DESATIVAR_VALIDACAO_CND_DEST", 0},
                   {"CTESUB_TOMADOR_ICMS", 0}});
        componente(9001, 800);
    }

    void naCobranca(const std::function<void(FormDriver&, TF_CteDetalhe&)>& conduz)
    {
        altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
            conduz(f, e);
            f.click(QStringLiteral("B_Sair"));
        });
    }
};

TEST_F(GeracaoTitulos, AFailureAtEachWriteLeavesNothingAndTheRetryStoresTheSame)
{
    recomeca();
    const test::Snapshot inicial = fotoSemRelogio(db.connection());
    int pontos = 0;
    naCobranca([&](FormDriver&, TF_CteDetalhe& e) {
        test::FaultInjector contagem(db.connection());
        escolhe(e.pcPrincipal, e.TabSheetCobranca);
        pontos = contagem.writes();
        EXPECT_EQ(e.grdCobrancaDBTV->RowCount(), 1);
    });
    const test::Snapshot esperado = fotoSemRelogio(db.connection());
    ASSERT_EQ(links(9001), 1);
    ASSERT_GE(pontos, 2) << "the title and its link";

    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE(ponto);
        recomeca();
        naCobranca([&](FormDriver&, TF_CteDetalhe& e) {
            const std::size_t antes = script.prompts().size();
            {
                test::FaultInjector falhas(db.connection());
                falhas.failAt(ponto);
                script.acknowledge(test::FaultInjector::message());
                escolhe(e.pcPrincipal, e.TabSheetCobranca);
                EXPECT_TRUE(falhas.fired());
            }
            EXPECT_EQ(script.prompts().size(), antes + 1) << "one message for one failure";
            EXPECT_EQ(test::diff(inicial, fotoSemRelogio(db.connection())), "");
            EXPECT_FALSE(db.connection().inTransaction());
            escolhe(e.pcPrincipal, e.tbsDados);
            escolhe(e.pcPrincipal, e.TabSheetCobranca);
            EXPECT_EQ(e.grdCobrancaDBTV->RowCount(), 1);
        });
        EXPECT_EQ(test::diff(esperado, fotoSemRelogio(db.connection())), "");
        EXPECT_TRUE(script.scriptDone());
    }
}

} // namespace
} // namespace zorva::cte_test
