// Instalments of a payable title being entered: numbers, due dates in the three modes, the last
// instalment taking the rest of the inbound invoice or of the contract, the copied cost split,
// and the series written whole or not at all.
#include "FixturePagar.h"
#include "main/CaseName.h"

#include "payables/U_GerarParcelasContasPagar.h"
#include "platform/text/Format.h"

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

struct CasoNumero {
    const char* nome;
    QString numero;
    QStringList esperados;
};

void PrintTo(const CasoNumero& c, std::ostream* os)
{
    *os << c.nome;
}

class NumeroDaParcela : public ::testing::TestWithParam<CasoNumero> {};

TEST_P(NumeroDaParcela, FollowsTheTitlesNumber)
{
    const CasoNumero& caso = GetParam();
    const NumeroParcela partes = NumeroParcela::Separa(caso.numero);
    const int base = partes.parcelaInteira ? partes.parcela : 1;
    QStringList numeros;
    for (int k = 1; k <= caso.esperados.size(); ++k)
        numeros << partes.Parcela(base, k);
    EXPECT_EQ(numeros, caso.esperados);
}

const CasoNumero kNumeros[] = {
    {"PrefixAndInstalment", QStringLiteral("100-1"), {QStringLiteral("100-2"), QStringLiteral("100-3")}},
    {"WithSuffix", QStringLiteral("NF10-1/3"), {QStringLiteral("NF10-2/3"), QStringLiteral("NF10-3/3")}},
    {"SlashAsSeparator", QStringLiteral("NF10/4"), {QStringLiteral("NF10-5")}},
    {"NoSeparatorKeepsAPlainNumber", QStringLiteral("2001"), {QStringLiteral("2002"), QStringLiteral("2003")}},
    {"EmptyInstalmentCountsAsOne", QStringLiteral("NF-"), {QStringLiteral("NF-2")}},
    {"InstalmentNotANumberStartsFromOne", QStringLiteral("NF-A/9"), {QStringLiteral("NF-2/9")}},
};

INSTANTIATE_TEST_SUITE_P(Casos, NumeroDaParcela, ::testing::ValuesIn(kNumeros), test::CaseName());

QString dia(const QDate& data)
{
    return text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), QDateTime(data, QTime()));
}

class Parcelas : public FixturePagar {
protected:
    // A new title typed through the list's "Novo", then its instalments: `prepara` runs once the
    // title is stored (key 1), `gera` drives the generator; the editor is closed afterwards.
    void geraParcelas(const QString& numero, const QString& valor, const QDate& vencimento,
                      const std::function<void()>& prepara, const std::function<void(FormDriver&)>& gera)
    {
        TF_Titulo_Pagar& tela = lista ? *lista : mostraLista();
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
            f.type(QStringLiteral("DBEdit1"), numero);
            f.type(QStringLiteral("DBEdit2"), QString::number(kFornecedor));
            f.type(QStringLiteral("DBDateEdit2"), dia(vencimento));
            f.type(QStringLiteral("DBDateEdit3"), dia(vencimento));
            f.type(QStringLiteral("DBEdit7"), valor);
            // The generator stores the new title before it shows.
            script.onModal(QStringLiteral("F_GerarParcelasContasPagar"), [&](FormDriver& g) {
                EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"), QStringLiteral("SEQUENCIAL_TITULO_PAGAR = 1")), 1);
                if (prepara)
                    prepara();
                gera(g);
                g.close();
            });
            f.click(QStringLiteral("b_parcela"));
            lista->Q_TituloPagar->Cancel();
            f.close();
        });
        tela.B_Novo->Click();
        EXPECT_TRUE(script.scriptDone());
    }
    // The count, the due-date mode, and OK answered with Yes; `fim` is the message that ends it.
    void confirma(FormDriver& g, int parcelas, const QString& prazo, const QString& fim)
    {
        g.find<ui::TEdit>(QStringLiteral("Edit1")).setText(QString::number(parcelas));
        g.choose(QStringLiteral("rgPrazo"), prazo);
        script.answer(ui::mrYes, QStringLiteral("Confirma a criação das parcelas?"));
        script.acknowledge(fim);
        g.click(QStringLiteral("B_OK"));
    }
    // Number, value and due date of the titles after the first, in key order.
    QStringList geradas()
    {
        QStringList linhas;
        db::Dataset q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL.SetText(QStringLiteral("SELECT NUMERO_TITULO, VALOR, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL FROM ZORVA_FIN.TITULO_PAGAR"
                                     " WHERE SEQUENCIAL_TITULO_PAGAR > 1 ORDER BY SEQUENCIAL_TITULO_PAGAR"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            EXPECT_EQ(q.FieldByName(QStringLiteral("DATA_VENCIMENTO")).AsDateTime(),
                      q.FieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).AsDateTime());
            linhas << q.FieldByName(QStringLiteral("NUMERO_TITULO")).AsString() + QLatin1Char(' ')
                          + QString::number(q.FieldByName(QStringLiteral("VALOR")).AsFloat(), 'f', 2)
                          + QLatin1Char(' ') + dia(q.FieldByName(QStringLiteral("DATA_VENCIMENTO")).AsDateTime().date());
        }
        return linhas;
    }
    void rateio(qint64 titulo, std::initializer_list<double> valores)
    {
        qint64 id = 900;
        for (double valor : valores)
            db.insert(QStringLiteral("ZORVA_FIN.CUSTO_TITULO_PAGAR"),
                      {{"ID_CUSTO_TITULO_PAGAR", ++id}, {"SEQUENCIAL_TITULO_PAGAR", titulo}, {"CODIGO_EMPENHO", 7},
                       {"VALOR", valor}, {"ORIGEM", "M"}});
    }
    QStringList rateioDe(qint64 titulo)
    {
        QStringList valores;
        db::Dataset q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL.SetText(QStringLiteral("SELECT VALOR FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :t"
                                     " ORDER BY ID_CUSTO_TITULO_PAGAR"));
        q.ParamByName(QStringLiteral("t")).SetValue(titulo);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            valores << QString::number(q.FieldByName(QStringLiteral("VALOR")).AsFloat(), 'f', 2);
        return valores;
    }
    static inline const QString kSucesso = QStringLiteral("Parcelas geradas com sucesso !");
};

struct CasoPrazo {
    const char* nome;
    QDate base;
    QString prazo;
    QStringList esperadas;
};

void PrintTo(const CasoPrazo& c, std::ostream* os)
{
    *os << c.nome;
}

class PrazoDasParcelas : public Parcelas, public ::testing::WithParamInterface<CasoPrazo> {};

TEST_P(PrazoDasParcelas, GivesEachInstalmentItsDueDate)
{
    const CasoPrazo& caso = GetParam();
    geraParcelas(QStringLiteral("100-1"), QStringLiteral("500"), caso.base, {},
                 [&](FormDriver& g) { confirma(g, 3, caso.prazo, kSucesso); });
    EXPECT_EQ(geradas(), caso.esperadas);
}

const CasoPrazo kPrazos[] = {
    {"ThirtyDays", QDate(2027, 1, 10), QStringLiteral("Projeção Dias"),
     {QStringLiteral("100-2 500.00 09/02/2027"), QStringLiteral("100-3 500.00 11/03/2027"),
      QStringLiteral("100-4 500.00 10/04/2027")}},
    {"FixedDay", QDate(2027, 1, 10), QStringLiteral("Dia Fixo"),
     {QStringLiteral("100-2 500.00 10/02/2027"), QStringLiteral("100-3 500.00 10/03/2027"),
      QStringLiteral("100-4 500.00 10/04/2027")}},
    {"FixedDayAtTheEndOfTheMonth", QDate(2027, 1, 31), QStringLiteral("Dia Fixo"),
     {QStringLiteral("100-2 500.00 28/02/2027"), QStringLiteral("100-3 500.00 31/03/2027"),
      QStringLiteral("100-4 500.00 30/04/2027")}},
    {"FixedDate", QDate(2027, 1, 10), QStringLiteral("Data Fixa"),
     {QStringLiteral("100-2 500.00 10/01/2027"), QStringLiteral("100-3 500.00 10/01/2027"),
      QStringLiteral("100-4 500.00 10/01/2027")}},
};

INSTANTIATE_TEST_SUITE_P(Casos, PrazoDasParcelas, ::testing::ValuesIn(kPrazos), test::CaseName());

TEST_F(Parcelas, TheEditorGoesOnWithTheLastInstalmentAndItsLists)
{
    TF_Titulo_Pagar& tela = mostraLista();
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
        auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
        f.type(QStringLiteral("DBEdit1"), QStringLiteral("100-1"));
        f.type(QStringLiteral("DBEdit2"), QString::number(kFornecedor));
        f.type(QStringLiteral("DBDateEdit2"), dia(QDate(2027, 1, 10)));
        f.type(QStringLiteral("DBDateEdit3"), dia(QDate(2027, 1, 10)));
        f.type(QStringLiteral("DBEdit7"), QStringLiteral("500"));
        script.onModal(QStringLiteral("F_GerarParcelasContasPagar"), [&](FormDriver& g) {
            // An occurrence of the first title, which its instalments do not carry.
            db.insert(QStringLiteral("ZORVA_FIN.OCORRENCIA_PAGAR"), {{"ID_OCORRENCIA_PAGAR", 1}, {"DESCRICAO", "PROTESTO"}});
            db.insert(QStringLiteral("ZORVA_FIN.HISTORICO_OCORRENCIA"),
                      {{"ID_HISTORICO_OCORRENCIA", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"ID_OCORRENCIA_PAGAR", 1},
                       {"COMPLEMENTO", "."}, {"DATA_CRIACAO", hoje()}});
            confirma(g, 2, QStringLiteral("Projeção Dias"), kSucesso);
            g.close();
        });
        f.click(QStringLiteral("b_parcela"));
        EXPECT_EQ(editor.DBEdit1->text(), QStringLiteral("100-3"));
        EXPECT_EQ(editor.Q_Ocorrencia->RecordCount(), 0) << "the occurrences shown are the last instalment's";
        lista->Q_TituloPagar->Cancel();
        f.close();
    });
    tela.B_Novo->Click();
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Parcelas, TheLastInstalmentTakesWhatIsLeftOfTheInvoice)
{
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"), {{"SEQUENCIAL_NOTA_ENTRADA", 77}, {"VALOR_TOTAL", 1600.0}});
    geraParcelas(QStringLiteral("NF-1"), QStringLiteral("500"), QDate(2027, 1, 10),
                 [&] { db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 77")); },
                 [&](FormDriver& g) { confirma(g, 3, QStringLiteral("Data Fixa"), kSucesso); });
    EXPECT_EQ(geradas(), (QStringList{QStringLiteral("NF-2 500.00 10/01/2027"), QStringLiteral("NF-3 500.00 10/01/2027"),
                                      QStringLiteral("NF-4 100.00 10/01/2027")}));
}

TEST_F(Parcelas, TheCopiedCostSplitAddsUpToTheInstalment)
{
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"), {{"SEQUENCIAL_NOTA_ENTRADA", 77}, {"VALOR_TOTAL", 1700.0}});
    geraParcelas(QStringLiteral("NF-1"), QStringLiteral("1000"), QDate(2027, 1, 10),
                 [&] {
                     db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 77"));
                     rateio(1, {600.0, 400.0});
                 },
                 [&](FormDriver& g) { confirma(g, 1, QStringLiteral("Data Fixa"), kSucesso); });
    EXPECT_EQ(geradas(), QStringList{QStringLiteral("NF-2 700.00 10/01/2027")});
    EXPECT_EQ(rateioDe(2), (QStringList{QStringLiteral("600.00"), QStringLiteral("100.00")}));
    EXPECT_EQ(rateioDe(1), (QStringList{QStringLiteral("600.00"), QStringLiteral("400.00")}));
}

TEST_F(Parcelas, ACostSplitThatWouldTurnNegativeStopsTheSeries)
{
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"), {{"SEQUENCIAL_NOTA_ENTRADA", 77}, {"VALOR_TOTAL", 2300.0}});
    geraParcelas(QStringLiteral("NF-1"), QStringLiteral("1000"), QDate(2027, 1, 10),
                 [&] {
                     db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 77"));
                     rateio(1, {600.0, 400.0});
                 },
                 // 1000 and then 300: the second instalment's split would be 600 and -300.
                 [&](FormDriver& g) {
                     confirma(g, 2, QStringLiteral("Data Fixa"),
                              QStringLiteral("A distribuição financeira copiada para a parcela NF-3 ficaria com valor negativo! "
                                             "Nenhuma parcela foi gerada."));
                 });
    EXPECT_TRUE(geradas().isEmpty());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.CUSTO_TITULO_PAGAR")), 2);
}

TEST_F(Parcelas, ADuplicateInTheMiddleWritesNothing)
{
    geraParcelas(QStringLiteral("100-1"), QStringLiteral("500"), QDate(2027, 1, 10),
                 [&] {
                     db.exec(QStringLiteral("INSERT INTO ZORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, CODIGO_EMPRESA,"
                                            " SEQUENCIAL_ESPECIE_TITULO, CODIGO_FORNECEDOR, VALOR)"
                                            " SELECT 50, '100-3', CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_TITULO, CODIGO_FORNECEDOR, 1"
                                            " FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1"));
                 },
                 [&](FormDriver& g) {
                     confirma(g, 3, QStringLiteral("Data Fixa"),
                              QStringLiteral("Operação não permitida! Já existe um título a pagar com este mesmo número, "
                                             "fornecedor, espécie e empresa!"));
                 });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR")), 2) << "only the title that was there";
}

TEST_F(Parcelas, AForecastWithoutLocalCompanyWritesNothing)
{
    geraParcelas(QStringLiteral("100-1"), QStringLiteral("500"), QDate(2027, 1, 10), {}, [&](FormDriver& g) {
        g.choose(QStringLiteral("cxRadioGroup1"), QStringLiteral("Previsão"));
        g.find<ui::TEdit>(QStringLiteral("EditEmpresaLocal")).clear();
        confirma(g, 3, QStringLiteral("Data Fixa"), QStringLiteral("É necessário informar a Empresa Local!  "));
    });
    EXPECT_TRUE(geradas().isEmpty());
}

TEST_F(Parcelas, AFailedWriteAnywhereInTheSeriesLeavesNothing)
{
    geraParcelas(QStringLiteral("100-1"), QStringLiteral("500"), QDate(2027, 1, 10), [&] { rateio(1, {300.0, 200.0}); },
                 [&](FormDriver& g) {
                     g.find<ui::TEdit>(QStringLiteral("Edit1")).setText(QStringLiteral("3"));
                     g.choose(QStringLiteral("rgPrazo"), QStringLiteral("Projeção Dias"));
                     const test::Snapshot antes = test::snapshot(db);
                     test::FaultInjector falhas(db);
                     int ponto = 1;
                     for (;; ++ponto) {
                         falhas.failAt(ponto);
                         script.answer(ui::mrYes, QStringLiteral("Confirma a criação das parcelas?"));
                         script.acknowledge();
                         g.click(QStringLiteral("B_OK"));
                         if (!falhas.fired())
                             break;
                         EXPECT_EQ(script.messages().last(), test::FaultInjector::message()) << "point " << ponto;
                         const QString diferenca = test::diff(antes, test::snapshot(db));
                         EXPECT_TRUE(diferenca.isEmpty()) << "point " << ponto << ": " << diferenca.toStdString();
                         ASSERT_LT(ponto, 40);
                     }
                     EXPECT_GT(ponto, 9) << "three titles and six cost rows at least";
                     EXPECT_EQ(script.messages().last(), kSucesso);
                 });
    EXPECT_EQ(geradas(), (QStringList{QStringLiteral("100-2 500.00 09/02/2027"), QStringLiteral("100-3 500.00 11/03/2027"),
                                      QStringLiteral("100-4 500.00 10/04/2027")}));
    EXPECT_EQ(rateioDe(4), (QStringList{QStringLiteral("300.00"), QStringLiteral("200.00")}));
}

} // namespace
} // namespace zorva::pagar_test
