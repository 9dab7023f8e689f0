// The first tab of the settlement screen: the criteria that fill the open-title list, their
// messages, and the values that follow the base date.
#include "Recebimento.h"

#include "main/CaseName.h"
#include "platform/ui/ExtCtrls.h"

#include <QHeaderView>

namespace zorva::test {
namespace {

struct Criterio {
    const char* name;
    int criterio;               // index of "&Critério"
    const char* entrada;        // the control typed into
    QStringList valores;        // typed one after the other, each followed by leaving the control
    QStringList listados;       // keys the list shows afterwards
    const char* mensagem;       // the message of the last value ("" none)
};

void PrintTo(const Criterio& c, std::ostream* os)
{
    *os << c.name;
}

const Criterio kCriterios[] = {
    {"ChaveGathersSeveralTitles", 0, "Edit1", {"101", "103", "102"}, {"101", "102", "103"}, ""},
    {"ChaveOfASettledTitle", 0, "Edit1", {"101", "105"}, {"101"}, "Título receber inexistente nesta empresa ou já liquidado !"},
    {"ChaveOfAnotherLocalCompany", 0, "Edit1", {"104"}, {}, "Título receber inexistente nesta empresa ou já liquidado !"},
    {"ChaveZeroDoesNothing", 0, "Edit1", {"0"}, {}, ""},
    {"TitleNumber", 1, "Edit4", {"A-102", " B-103 "}, {"102", "103"}, ""},
    {"TitleNumberOfASettledTitle", 1, "Edit4", {"A-105"}, {}, "Título receber inexistente nesta empresa ou já liquidado!"},
    {"BarCodeOfAnOpenTitle", 4, "Edit4", {"BB-103"}, {"103"}, ""},
    // Found, but the list reads the open titles only.
    {"BarCodeOfASettledTitle", 4, "Edit4", {"BB-105"}, {}, ""},
    {"BarCodeOfNoTitle", 4, "Edit4", {"XX-1"}, {}, "Título receber inexistente nesta empresa!"},
    {"ClientEveryMonth", 2, "Edit2", {"10"}, {"101", "102"}, ""},
};

QString kCriteriosTexto(int i)
{
    static const QStringList textos = {QStringLiteral("Chave"), QStringLiteral("Número Título"), QStringLiteral("Cliente"),
                                       QStringLiteral("Período"), QStringLiteral("Código Barras"),
                                       QStringLiteral("Representante")};
    return textos[i];
}

class Criterios : public Recebimento, public ::testing::WithParamInterface<Criterio> {};

TEST_P(Criterios, FillTheOpenTitleList)
{
    const Criterio& caso = GetParam();
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        f.choose(QStringLiteral("ComboBox1"), kCriteriosTexto(caso.criterio));
        for (int i = 0; i < caso.valores.size(); ++i) {
            if (i == caso.valores.size() - 1 && *caso.mensagem)
                script.acknowledge(QString::fromUtf8(caso.mensagem));
            f.type(QLatin1String(caso.entrada), caso.valores[i]);
            f.focus(QStringLiteral("DataBase"));
        }
        if (caso.criterio == 2)
            f.click(QStringLiteral("b_executa"));
        QStringList listados = chavesListadas(tela);
        listados.sort();
        EXPECT_EQ(listados, caso.listados);
        EXPECT_EQ(tela.b_detalhes->isEnabled(), !caso.listados.isEmpty());
    });
    if (*caso.mensagem) {
        ASSERT_FALSE(script.prompts().empty());
        EXPECT_EQ(script.prompts().back().type, ui::mtError);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Criterios, ::testing::ValuesIn(kCriterios), CaseName());

TEST_F(Recebimento, ClientWithAMonthListsTheTitlesDueInThatMonthOnly)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        f.choose(QStringLiteral("ComboBox1"), QStringLiteral("Cliente"));
        f.type(QStringLiteral("Edit2"), QStringLiteral("10"));
        f.focus(QStringLiteral("Edit_Mes"));
        EXPECT_EQ(tela.Label2->Caption(), QStringLiteral("MERCADO BOM PRECO"));
        f.find<ui::TEdit>(QStringLiteral("Edit_Mes")).clear();
        f.type(QStringLiteral("Edit_Mes"), QStringLiteral("3"));
        f.focus(QStringLiteral("DataBase"));
        EXPECT_EQ(chavesListadas(tela), QStringList{QStringLiteral("102")});
    });
}

TEST_F(Recebimento, APeriodEndingBeforeItStartsIsRefusedAndLeavesTheListClosed)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        f.choose(QStringLiteral("ComboBox1"), QStringLiteral("Período"));
        tela.DateEdit1->setDate(QDate(2026, 12, 31));
        tela.DateEdit2->setDate(QDate(2026, 1, 1));
        script.acknowledge(QStringLiteral("Data Inicial não pode ser maior que Data Final !"));
        f.click(QStringLiteral("b_executa"));
        EXPECT_FALSE(tela.Q_Titulo_Aberto->Active());
        EXPECT_FALSE(tela.DateEdit1->Date().isValid());
        tela.DateEdit1->setDate(QDate(2026, 11, 1));
        tela.DateEdit2->setDate(QDate(2026, 12, 31));
        f.click(QStringLiteral("b_executa"));
        // The list has no order of its own (a period reads the titles by their due date).
        QStringList chaves = chavesListadas(tela);
        chaves.sort();
        EXPECT_EQ(chaves, (QStringList{QStringLiteral("101"), QStringLiteral("103")}));
    });
}

TEST_F(Recebimento, TheUpdatedValueFollowsTheBaseDate)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        reuneChaves(f, {kVencido, kAberto});
        // 300,00 + 2% fine + 283 days of 0,10.
        EXPECT_EQ(celula(tela, kVencido, QStringLiteral("Valor Atualizado")), QStringLiteral("334,30"));
        EXPECT_EQ(celula(tela, kAberto, QStringLiteral("Valor Atualizado")), QStringLiteral("495,00"));
        f.focus(QStringLiteral("DataBase"));
        tela.DataBase->setDate(QDate(2026, 3, 20));
        f.focus(QStringLiteral("Edit3"));
        EXPECT_EQ(celula(tela, kVencido, QStringLiteral("Valor Atualizado")), QStringLiteral("307,00"));
        EXPECT_EQ(celula(tela, kVencido, QStringLiteral("Valor Aberto")), QStringLiteral("300,00"));
    });
}

} // namespace
} // namespace zorva::test

namespace zorva::test {
namespace {

// The database's cancellation of a CT-e cancels its receivable titles that are still open and
// received nothing: they leave the settlement list. A title settled before, or one partly
// received, is left as it was. The cancellation settles with the receiving type of kind "N";
// without one the title is closed as cancelled without a settlement row.
struct CancelamentoCte {
    const char* name;
    bool tipoCancelamento;  // a receiving settlement type of kind "N" exists
    const char* fatura;     // the settlement rows afterwards
};

void PrintTo(const CancelamentoCte& c, std::ostream* os)
{
    *os << c.name;
}

class TitulosDoCteCancelado : public Recebimento, public ::testing::WithParamInterface<CancelamentoCte> {};

TEST_P(TitulosDoCteCancelado, LeaveTheSettlementListAndNothingReceivedIsTouched)
{
    const CancelamentoCte& caso = GetParam();
    if (!caso.tipoCancelamento)
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIN.TIPO_BAIXA WHERE TIPO = 'N'"));
    db.insert(QStringLiteral("ZORVA_FIS.CTE"), {{"ID_CTE", 7001}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", 555}});
    // 101 open (500,00 with an abatement of 5,00), 102 partly received, 105 settled.
    db.insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA"),
              {{"ID_RECEBIMENTO_FATURA", 900}, {"SEQUENCIAL_TITULO_RECEBER", kVencido}, {"CODIGO_TIPO_BAIXA", kAVista},
               {"VALOR_BRUTO", 100.0}, {"DATA", QDateTime(QDate(2026, 12, 1), QTime())}});
    for (const int titulo : {kAberto, kVencido, kLiquidado})
        db.insert(QStringLiteral("ZORVA_FIS.CTE_TITULO_RECEBER"),
                  {{"ID_CTE_TITULO_RECEBER", titulo}, {"ID_CTE", 7001}, {"SEQUENCIAL_TITULO_RECEBER", titulo}});
    const auto listados = [&] {
        QStringList chaves;
        naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
            reuneChaves(f, {kAberto, kVencido});
            chaves = chavesListadas(tela);
        });
        return chaves;
    };
    ASSERT_EQ(listados(), (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
    const QString antes102 = linhas(QStringLiteral("SELECT * FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN (102, 105)")).join(u'\n');

    db.exec(QStringLiteral("BEGIN zorva_fis.pkg_cte.cancelar_cte(:id, :data, 'C'); END;"),
            {{"id", 7001}, {"data", QDateTime(QDate(2026, 12, 18), QTime(15, 30))}});

    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        script.acknowledge(QStringLiteral("Título receber inexistente nesta empresa ou já liquidado !"));
        reuneChaves(f, {kAberto});
        EXPECT_TRUE(chavesListadas(tela).isEmpty());
    });
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        reuneChaves(f, {kVencido});
        EXPECT_EQ(chavesListadas(tela), QStringList{QStringLiteral("102")});
    });
    EXPECT_EQ(linhas(QStringLiteral("SELECT TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY'), USUARIO_BAIXA FROM ZORVA_FIN.TITULO_RECEBER"
                                    " WHERE SEQUENCIAL_TITULO_RECEBER = 101")),
              QStringList{QStringLiteral("18/12/2026|") + db.scalar(QStringLiteral("SELECT USER FROM DUAL")).toString()});
    EXPECT_EQ(linhas(QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, TO_CHAR(VALOR_BRUTO, 'FM9990.00'),"
                                    " TO_CHAR(VALOR_LIQUIDO, 'FM9990.00'), TO_CHAR(DATA, 'DD/MM/YYYY') FROM ZORVA_FIN.RECEBIMENTO_FATURA"
                                    " ORDER BY ID_RECEBIMENTO_FATURA")),
              QString::fromUtf8(caso.fatura).split(u';'));
    EXPECT_EQ(linhas(QStringLiteral("SELECT * FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER IN (102, 105)")).join(u'\n'),
              antes102)
        << "a title that received anything is not touched";
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TitulosDoCteCancelado,
    ::testing::Values(
        // What is open of 101: 500,00 less the abatement of 5,00.
        CancelamentoCte{"SettledWithTheCancellationType", true, "102|1|100.00||01/12/2026;101|3|495.00|495.00|18/12/2026"},
        CancelamentoCte{"ClosedWithoutACancellationType", false, "102|1|100.00||01/12/2026"}),
    CaseName());

// A click on a column title sorts the open-title list by that column.
TEST_F(Recebimento, AClickOnAColumnTitleSortsTheOpenTitles)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        reuneChaves(f, {kAberto, kOutroCliente, kVencido});
        const auto clicaTitulo = [&](const QString& titulo) {
            for (int c = 0; c < tela.DBGrid3->ColumnCount(); ++c)
                if (tela.DBGrid3->Columns(c).Title() == titulo)
                    emit tela.DBGrid3->horizontalHeader()->sectionClicked(c);
        };
        clicaTitulo(QStringLiteral("Vencimento"));
        EXPECT_EQ(chavesListadas(tela), (QStringList{QStringLiteral("102"), QStringLiteral("103"), QStringLiteral("101")}))
            << "10/03, 30/11, 25/12";
        clicaTitulo(QStringLiteral("Chave"));
        EXPECT_EQ(chavesListadas(tela), (QStringList{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")}));
    });
}

// Marked rows are written in white, the others as the grid writes them.
TEST_F(Recebimento, MarkedOpenTitlesAreWrittenInWhite)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        reuneChaves(f, {kAberto, kVencido, kOutroCliente});
        tipoBaixa(f, kBanco);
        ASSERT_TRUE(tela.DBGrid3->MultiSelect());
        tela.DBGrid3->clearSelection();
        const QStringList listadas = chavesListadas(tela);
        for (int chave : {kAberto, kOutroCliente})
            tela.DBGrid3->selectionModel()->select(tela.DBGrid3->model()->index(int(listadas.indexOf(QString::number(chave))), 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        for (int linha = 0; linha < listadas.size(); ++linha) {
            const bool marcada = listadas[linha] != QString::number(kVencido);
            SCOPED_TRACE(listadas[linha].toStdString());
            for (int coluna = 0; coluna < tela.DBGrid3->ColumnCount(); ++coluna)
                EXPECT_EQ(tela.DBGrid3->CellStyle(linha, coluna).FontColor, marcada ? ui::clWhite : ui::clDefault);
        }
    });
}

} // namespace
} // namespace zorva::test
