// Which fields of the title editor may change, by the title's state and origin, its approval
// and the user's right to change titles.
#include "test_titulo_fixture.h"

namespace zorva::receivables_test {
namespace {

struct Caso {
    const char* name;
    bool novo;
    Values titulo;      // columns of the stored title
    bool direito;       // the user has alterar_titulo "1"
    const char* editaveis;
};

void PrintTo(const Caso& caso, std::ostream* os)
{
    *os << caso.name;
}

// Every field the table looks at, and what makes it editable on screen.
QString editaveis(TF_Titulo_Receber_Novo_Detalhe& e)
{
    const std::pair<const char*, ui::TDBEdit*> campos[] = {
        {"numero", e.dbeNumero},   {"cliente", e.dbeCliente},   {"valor", e.dbeValor},         {"vencimento", e.dbeVencimento},
        {"banco", e.dbeBanco},     {"especie", e.dbeEspecie},   {"multa", e.dbeMulta},         {"conta", e.dbeConta},
        {"mora", e.dbeMoraDiaria}, {"cobranca", e.dbeEspecieCobranca}, {"indice", e.dbeIndice}};
    QStringList livres;
    for (const auto& [nome, edit] : campos)
        if (edit->isEnabled() && !edit->ReadOnly())
            livres << QLatin1String(nome);
    return livres.join(u' ');
}

const char* const kTodos = "numero cliente valor vencimento banco especie multa conta mora cobranca indice";

const Caso kCasos[] = {
    {"NewTitle", true, {}, false, kTodos},
    {"SavedWithoutTheRight", false, {}, false, "banco especie multa"},
    {"SavedWithTheRight", false, {}, true, kTodos},
    {"ContractWithoutTheRight", false, {{"ORIGEM", "T"}, {"MANUAL", 0}}, false, "banco especie multa"},
    {"Forecast", false, {{"ORIGEM", "P"}, {"MANUAL", 0}}, false, "numero valor vencimento banco especie multa conta mora cobranca indice"},
    {"Invoicing", false, {{"ORIGEM", "F"}, {"MANUAL", 0}}, true, "banco especie multa mora cobranca"},
    {"MonthlyFee", false, {{"ORIGEM", "M"}, {"MANUAL", 0}}, true, "banco especie multa mora cobranca"},
    {"SentForApproval", false, {{"SITUACAO_APROVACAO", "N"}}, true, "banco especie multa mora cobranca"},
    {"Approved", false, {{"SITUACAO_APROVACAO", "A"}}, true, "banco especie multa mora cobranca"},
    {"ApprovalStateEmpty", false, {{"SITUACAO_APROVACAO", QVariant()}}, true, "banco especie multa mora cobranca"},
    {"SettledWithTheRight", false, {{"DATA_BAIXA", QDateTime(QDate(2026, 1, 5), QTime(0, 0))}, {"VALOR_RECEBIDO", 500.0}}, true,
     "numero cliente valor vencimento banco especie multa conta mora cobranca"},
};

class Travas : public Titulos, public ::testing::WithParamInterface<Caso> {};

TEST_P(Travas, TheEditorOpensWithTheFieldsTheTitlesStateAllows)
{
    const Caso& caso = GetParam();
    // The demo's user is an employee.
    if (caso.direito)
        db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET ALTERAR_TITULO = '1' WHERE USERNAME = USER"));
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    if (!caso.novo) {
        const qint64 chave = tituloDoCte(9001, QStringLiteral("9001-1"), caso.titulo);
        // The database gives a manual title written without a state "P"; an empty state is one
        // cleared afterwards.
        for (const auto& [coluna, valor] : caso.titulo)
            if (coluna == QLatin1String("SITUACAO_APROVACAO") && valor.isNull())
                db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET SITUACAO_APROVACAO = NULL"
                                       " WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                        {{"t", chave}});
    }
    const auto olha = [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_EQ(editaveis(e), QLatin1String(caso.editaveis));
        EXPECT_TRUE(e.dbeNumeroBanco->isEnabled() == false) << "the bank number is never typed";
        if (caso.novo)
            descartaTitulo(t);
        else
            t.click(QStringLiteral("B_Sair"));
    };
    if (caso.novo)
        incluiCobranca(9001, olha);
    else
        alteraCobranca(9001, olha);
}

INSTANTIATE_TEST_SUITE_P(Casos, Travas, ::testing::ValuesIn(kCasos), test::CaseName());

TEST_F(Titulos, ANewTitleOffersOnlyMiscellaneousAndForecastAsOrigins)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    incluiCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        QStringList livres;
        for (int i = 0; i < e.rgOrigem->Items().size(); ++i)
            if (e.rgOrigem->Buttons(i)->isEnabled())
                livres << e.rgOrigem->Items().at(i);
        EXPECT_EQ(livres, (QStringList{QStringLiteral("Diversos"), QStringLiteral("Previsões")}));
        EXPECT_EQ(e.rgOrigem->Items().size(), 6) << "no \"Mensalidades\" without the academic setting";
        EXPECT_TRUE(e.dbeDataEmissao->isEnabled()) << "the emission window is positive";
        descartaTitulo(t);
    });
}

} // namespace
} // namespace zorva::receivables_test
