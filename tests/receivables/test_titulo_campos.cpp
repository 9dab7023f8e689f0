// Bad input in the "Documento" fields: leaving the field shows its message, the focus stays in
// it, and nothing is written.
#include "test_titulo_fixture.h"

#include "shell/C_PesquisaGlobal5.h"

namespace zorva::receivables_test {
namespace {

struct Caso {
    const char* name;
    const char* campo;
    // The text typed; HOJE stands for today's date, ONTEM for yesterday's.
    const char* texto;
    QString mensagem;
    std::function<void(test::TestDatabase&, const QDateTime& hoje)> prepara;
};

void PrintTo(const Caso& caso, std::ostream* os)
{
    *os << caso.name;
}

const auto nada = [](test::TestDatabase&, const QDateTime&) {};

const Caso kCasos[] = {
    {"ClientWithoutRow", "dbeCliente", "999", QStringLiteral("Cliente inválido ou não cadastrado."), nada},
    {"SpeciesWithoutRow", "dbeEspecie", "XYZ", QStringLiteral("Espécie inválida ou não cadastrada."), nada},
    {"BankWithoutRow", "dbeBanco", "777", QStringLiteral("Banco inválido ou não cadastrado."), nada},
    {"AccountWithoutRow", "dbeConta", "9999", QStringLiteral("Empenho inválido ou não cadastrado."), nada},
    {"InactiveAccount", "dbeConta", "3199", QStringLiteral("Empenho Desativado!!"), nada},
    {"InactiveClient", "dbeCliente", "202",
     QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "),
     [](test::TestDatabase& db, const QDateTime&) { db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 202")); }},
    {"DueBeforeEmission", "dbeVencimentoOriginal", "ONTEM", QStringLiteral("O vencimento não pode ser anterior à emissão!"), nada},
    {"ValueOfZero", "dbeValor", "0", QStringLiteral("O valor do título deve ser maior que zero!"), nada},
    {"EmissionInAClosedPeriod", "dbeDataEmissao", "HOJE", QStringLiteral("A data de emissão está em um período contábil fechado!"),
     [](test::TestDatabase& db, const QDateTime& hoje) {
         db.insert(QStringLiteral("ZORVA_FIS.FECHAMENTO_PERIODO"),
                   {{"CODIGO_EMPRESA", 1}, {"TIPO", "C"}, {"MES_ANO", text::FormatDateTime(QStringLiteral("mm/yyyy"), hoje)}});
     }},
};

class Campos : public Titulos, public ::testing::WithParamInterface<Caso> {};

TEST_P(Campos, LeavingTheFieldRefusesItKeepsTheFocusAndWritesNothing)
{
    const Caso& caso = GetParam();
    caso.prepara(db, hoje);
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    test::Snapshot antes;
    incluiCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        antes = test::snapshot(db.connection());
        const QString texto = QString::fromUtf8(caso.texto)
                                  .replace(QStringLiteral("HOJE"), data(hoje))
                                  .replace(QStringLiteral("ONTEM"), data(hoje.addDays(-1)));
        substitui(t, QLatin1String(caso.campo), texto);
        script.acknowledge(caso.mensagem);
        t.focus(QStringLiteral("dbeObservacao"));
        EXPECT_EQ(script.messages().size(), 1) << script.messages().join(u'\n').toStdString();
        ASSERT_TRUE(e.ActiveControl());
        EXPECT_EQ(e.ActiveControl()->objectName(), QLatin1String(caso.campo)) << "the focus stays in the field";
        descartaTitulo(t);
    });
    const QString diferenca = test::diff(antes, test::snapshot(db.connection()));
    EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, Campos, ::testing::ValuesIn(kCasos), test::CaseName());

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

// F3 in a code field opens its lookup; the chosen row's code goes into the field and its exit
// rule shows the name.
TEST_F(Titulos, F3OnTheClientLooksItUpAndTheChosenClientsNameShows)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    incluiCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [&](FormDriver& p) {
            p.type(QStringLiteral("Word_Search"), QStringLiteral("S.A."));
            p.pressKey(Qt::Key_F3);
            // A search that finds one row chooses it.
            if (p.isOpen())
                p.click(QStringLiteral("B_OK"));
        });
        t.focus(QStringLiteral("dbeCliente"));
        t.pressKey(Qt::Key_F3);
        EXPECT_EQ(e.dbeCliente->text(), QStringLiteral("202"));
        EXPECT_EQ(e.dbtCliente->text(), QStringLiteral("INDÚSTRIA DE MÁQUINAS GAÚCHA S.A."));
        EXPECT_EQ(e.lbCNPJ->Caption(), QStringLiteral("44.556.677/0001-86"));
        descartaTitulo(t);
    });
}

} // namespace
} // namespace zorva::receivables_test

#include "shell/C_PesquisaGlobal.h"

namespace zorva::receivables_test {
namespace {

TEST_F(Titulos, WithTheAgentFilterTheLookupOffersOnlyTheAgentsOfTheTitlesClient)
{
    db.insert(QStringLiteral("ZORVA_FIN.REPRESENTANTE"), {{"CODIGO_REPRESENTANTE", 2}, {"ID_ENTIDADE", 102}});
    db.insert(QStringLiteral("ZORVA_FIN.CLIENTE_REPRESENTANTE"), {{"CODIGO_CLIENTE", 201}, {"CODIGO_REPRESENTANTE", 2}});
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET FILTRA_AGENTE_TITULO_RECEBER = 1"));
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    incluiCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        QStringList oferecidos;
        script.onModal(QStringLiteral("F_PesquisaGlobal"), [&](FormDriver& p) {
            p.pressKey(Qt::Key_F3);
            for (F_PesquisaGlobal->Query->First(); !F_PesquisaGlobal->Query->Eof(); F_PesquisaGlobal->Query->Next())
                oferecidos << F_PesquisaGlobal->Query->Fields(0).AsString();
            F_PesquisaGlobal->Query->First();
            if (p.isOpen())
                p.click(QStringLiteral("B_OK"));
        });
        t.click(QStringLiteral("btAgente"));
        EXPECT_EQ(oferecidos, QStringList{QStringLiteral("2")}) << "agent 1 serves no client";
        EXPECT_EQ(e.dbeAgente->text(), QStringLiteral("2"));
        EXPECT_EQ(e.dbtAgente->text(), QStringLiteral("RODOVIÁRIO PARCEIRO LTDA"));
        descartaTitulo(t);
    });
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

// Beside its dates the title shows who created and who approved it and its invoice; a title of
// invoicing shows the document it came from.
TEST_F(Titulos, TheDocumentTabShowsCreatorApproverInvoiceAndSourceDocument)
{
    // The user sees titles others created.
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET VISUALIZAR_TITULO_RECEBER = 1 WHERE USERNAME = USER"));
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const qint64 titulo = tituloDoCte(9001, QStringLiteral("9001-1"),
                                      {{"ORIGEM", "F"}, {"MANUAL", 0}, {"USUARIO_CRIACAO", "CAIXA"},
                                       {"DATA_CRIACAO", hoje.addDays(-2)}, {"SITUACAO_APROVACAO", "A"},
                                       {"USUARIO_APROVACAO", "GERENTE"}, {"DATA_APROVACAO", hoje.addDays(-1)}});
    db.insert(QStringLiteral("ZORVA_NFE.NOTA_FISCAL"), {{"ID_NOTA_FISCAL", 7701}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "A"},
                                                        {"NUMERO_DOCUMENTO", 4321}, {"ESPECIE", "NF-e"}, {"SERIE", "1"}});
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", 7701}, {"ID_NOTA_FISCAL", 7701}, {"NOTA_SAIDA", 4321}});
    db.insert(QStringLiteral("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"), {{"SEQUENCIAL_TITULO_RECEBER", titulo}, {"SEQUENCIAL_NOTA", 7701}});
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_EQ(e.dbtUsuarioCriacao->text(), QStringLiteral("CAIXA"));
        EXPECT_EQ(e.dbtDataCriacao->text(), data(hoje.addDays(-2)));
        EXPECT_EQ(e.dbtUsuarioAprovacao->text(), QStringLiteral("GERENTE"));
        EXPECT_EQ(e.dbtDataAprovacao->text(), data(hoje.addDays(-1)));
        EXPECT_EQ(e.dbtNotaSaida->text(), QStringLiteral("4321"));
        EXPECT_EQ(e.dbtEspecieNota->text(), QStringLiteral("NF-e"));
        EXPECT_EQ(e.dbtSerieNota->text(), QStringLiteral("1"));
        EXPECT_FALSE(e.dbtDocumentoOrigem->isHidden()) << "a title of invoicing shows its source";
        EXPECT_EQ(e.dbtDocumentoOrigem->text(), QStringLiteral("4321"));
        t.click(QStringLiteral("B_Sair"));
    });
}

} // namespace
} // namespace zorva::receivables_test
