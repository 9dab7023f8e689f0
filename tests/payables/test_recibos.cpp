// Payment receipts of the titles selected in the payables list: the selection rule, the refusal of
// an unpaid title, layout B per supplier with today's date and the amount in words, layout A per
// title, layouts C and D with the payment date asked for and the payments of that day, layout F
// with every payment and its closing sentence by settlement state.
#include "FixturePagar.h"
#include "PdfProbe.h"
#include "main/CaseName.h"

#include "payables/U_Titulo_Pagar_DataPagamento.h"
#include "shell/U_Preview.h"

#include "platform/ui/Abort.h"

#include <QItemSelectionModel>
#include <QTemporaryDir>

#include <optional>

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

class Recibos : public FixturePagar {
protected:
    Recibos()
    {
        db.exec(QStringLiteral("UPDATE ZORVA_MAT.FORNECEDOR SET ENDERECO = 'RUA DAS PALMEIRAS', NUMERO = '45',"
                               " CIDADE = 'CAMPINAS', UF = 'SP' WHERE CODIGO_FORNECEDOR = 10"));
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET CIDADE = 'SOROCABA', INSCRICAO_ESTADUAL = '123456'"
                               " WHERE CODIGO_EMPRESA = 1"));
        titulo(1, -5, {{"VALOR", 1345.5}, {"DATA_BAIXA", hoje(-1)}, {"VALOR_PAGO", 1345.5}});
        titulo(2, 10, {{"VALOR", 200.0}, {"NUMERO_TITULO", "NF-2"}});
        db.insert(QStringLiteral("ZORVA_FIN.PAGAMENTO_TITULO"),
                  {{"SEQUENCIAL_PAGAMENTO_TITULO", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"DATA_PAGAMENTO", hoje(-1)},
                   {"VALOR_LIQUIDO", 1345.5}});
    }
    void layout(const char* nome)
    {
        db.exec(QStringLiteral("DELETE ZORVA.CONFIG_ZORVA"));
        db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"IMPRIME_RECIBO_PAGAR", nome}});
    }
    // The list on every title, `atual` the current row and `selecionadas` the selected ones.
    TF_Titulo_Pagar& seleciona(int atual, std::initializer_list<int> selecionadas)
    {
        TF_Titulo_Pagar& tela = listaOculta();
        tela.Q_TituloPagar->SetRecNo(atual + 1);
        auto* selecao = tela.DBGrid1->selectionModel();
        selecao->clearSelection();
        for (int linha : selecionadas)
            selecao->select(tela.DBGrid1->model()->index(linha, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        return tela;
    }
    // The texts of the receipt the preview shows.
    QStringList imprime(TF_Titulo_Pagar& tela)
    {
        QStringList textos;
        script.onModal(QStringLiteral("F_Preview"), [&](FormDriver& f) {
            const report::Document& documento = f.find<TppViewer>(QStringLiteral("ppViewer1")).Document();
            paginas = documento.pageCount();
            for (int pagina = 0; pagina < documento.pageCount(); ++pagina)
                for (const report::Primitive& p : documento.page(pagina))
                    if (p.kind == report::Primitive::Kind::Text)
                        textos << p.text;
            f.close();
        });
        tela.B_ReciboClick(nullptr);
        EXPECT_TRUE(script.scriptDone());
        return textos;
    }
    // The place and date line of a receipt of the fixture's company.
    static QString dataEm(const QDate& data)
    {
        static const char* const meses[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO",
                                            "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
        return QStringLiteral("SOROCABA, %1 de %2 de %3")
            .arg(data.day(), 2, 10, QLatin1Char('0'))
            .arg(QString::fromUtf8(meses[data.month() - 1]))
            .arg(data.year());
    }
    // The receipt of the current title printed to a PDF file (the prompt, where the layout has
    // one, answered with the date it proposes): the file's path.
    QString imprimeEmPdf(TF_Titulo_Pagar& tela, bool perguntaData)
    {
        if (perguntaData)
            script.onModal(QStringLiteral("F_Titulo_Pagar_DataPagamento"), [](FormDriver& f) { f.click(QStringLiteral("B_OK")); });
        const QString pdf = pasta.filePath(QStringLiteral("recibo.pdf"));
        script.onModal(QStringLiteral("F_Preview"), [&](FormDriver& f) {
            f.find<TppViewer>(QStringLiteral("ppViewer1")).Document().writePdf(pdf);
            f.close();
        });
        tela.B_ReciboClick(nullptr);
        return pdf;
    }
    QTemporaryDir pasta;
    int paginas = 0;
    static void contem(const QStringList& textos, std::initializer_list<QString> esperados)
    {
        for (const QString& esperado : esperados)
            EXPECT_TRUE(textos.contains(esperado)) << esperado.toStdString() << " not in " << textos.join('|').toStdString();
    }
};

TEST_F(Recibos, TheCurrentRowMustBeAmongTheSelected)
{
    layout("LAYOUT_B");
    TF_Titulo_Pagar& tela = seleciona(1, {0});
    script.acknowledge(QStringLiteral("ATENÇÃO: É necessário selecionar o(s) Título(s) !"));
    EXPECT_THROW(tela.B_ReciboClick(nullptr), ui::Abort);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Recibos, AnUnpaidTitleHasNoReceipt)
{
    layout("LAYOUT_B");
    TF_Titulo_Pagar& tela = seleciona(1, {1});
    script.acknowledge(QStringLiteral("Não existe pagamento para o título NF-2!"));
    EXPECT_THROW(tela.B_ReciboClick(nullptr), ui::Abort);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Recibos, LayoutBPrintsTheSuppliersReceiptDatedToday)
{
    layout("LAYOUT_B");
    // The prompt holds a date from some earlier receipt: layout B does not ask for it.
    seleciona(0, {0}).F_Titulo_Pagar_DataPagamento->data_pagamento->setDate(QDate(2020, 3, 3));
    static const char* const meses[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO",
                                        "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
    const QDate hojeData = QDate::currentDate();
    const QString data = QStringLiteral("SOROCABA, %1 de %2 de %3")
                             .arg(hojeData.day(), 2, 10, QLatin1Char('0'))
                             .arg(QString::fromUtf8(meses[hojeData.month() - 1]))
                             .arg(hojeData.year());
    const QStringList textos = imprime(*lista);
    contem(textos, {QStringLiteral("  Recibo"), QStringLiteral("Valor Recebido"), QStringLiteral("1.345,50"),
                    QStringLiteral("(mil trezentos e quarenta e cinco reais e cinquenta centavos)"),
                    QStringLiteral("DECLARO, para os devidos fins de direito, ter recebido da firma"),
                    QStringLiteral("TRANSPORTES UM"), QStringLiteral("Título(s):"), QStringLiteral("NF-1"),
                    QStringLiteral("RUA DAS PALMEIRAS, 45"), QStringLiteral("FORNECEDOR ALFA"), data,
                    QStringLiteral("Inscr. Est."), QStringLiteral("123456"), QStringLiteral("ª Via")});
    EXPECT_FALSE(textos.contains(QStringLiteral("Vencimento(s):")));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.CLAUSULA_IN"), QStringLiteral("CHAVE = 0 AND NUMERO = 1")), 1);
}

TEST_F(Recibos, LayoutEAddsTheDueDates)
{
    layout("LAYOUT_E");
    contem(imprime(seleciona(0, {0})), {QStringLiteral("Vencimento(s):")});
}

TEST_F(Recibos, AnyOtherLayoutPrintsOneReceiptPerTitle)
{
    layout("OUTRO");
    const QStringList textos = imprime(seleciona(0, {0, 1}));
    EXPECT_EQ(textos.count(QStringLiteral("R E C I B O")), 2);
    contem(textos, {QStringLiteral("Recebemos de TRANSPORTES UM"), QStringLiteral("NF-1"), QStringLiteral("NF-2"),
                    QStringLiteral("(duzentos reais)"), QStringLiteral("A Importância de :"),
                    QStringLiteral("VALOR ....................."), QStringLiteral("200,00")});
}

// Title 3 of 300,00 paid in two parts, the second one settling it two days ago; a deposit of
// title 1 through a bank account.
class RecibosPorData : public Recibos {
protected:
    RecibosPorData()
    {
        db.insert(QStringLiteral("ZORVA_FIN.TIPO_BAIXA"), {{"CODIGO_TIPO_BAIXA", 5}, {"DESCRICAO", "CHEQUE"}, {"TIPO", "D"}, {"PAGAR", 1}});
        db.insert(QStringLiteral("ZORVA_FIN.TIPO_BAIXA"), {{"CODIGO_TIPO_BAIXA", 29}, {"DESCRICAO", "DEPÓSITO"}, {"TIPO", "B"}, {"PAGAR", 1}});
        db.insert(QStringLiteral("ZORVA_FIN.TIPO_BAIXA"), {{"CODIGO_TIPO_BAIXA", 6}, {"DESCRICAO", "RECEBIDO"}, {"TIPO", "D"}, {"PAGAR", 0}});
        db.exec(QStringLiteral("DELETE ZORVA_FIN.BANCO WHERE CODIGO_BANCO = 237"));
        db.insert(QStringLiteral("ZORVA_FIN.BANCO"), {{"CODIGO_BANCO", 237}, {"NOME", "BRADESCO"}});
        db.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"), {{"SEQUENCIAL_CONTA_CORRENTE", 53501}, {"CODIGO_BANCO", 237}});
        db.insert(QStringLiteral("ZORVA_FIN.MOVIMENTO_BANCARIO"),
                  {{"SEQUENCIAL_MOVIMENTO", 53501}, {"SEQUENCIAL_CONTA_CORRENTE", 53501}, {"DOCUMENTO", "CH-55"}, {"ESPECIE", "CH"}});
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.PAGAMENTO_TITULO SET CODIGO_TIPO_BAIXA = 29, SEQUENCIAL_MOVIMENTO = 53501"
                               " WHERE SEQUENCIAL_PAGAMENTO_TITULO = 1"));
        titulo(3, 20, {{"VALOR", 300.0}, {"NUMERO_TITULO", "NF-3"}, {"DATA_BAIXA", hoje(-2)}});
        pagamento(2, 3, -10, 100.0, 5, "primeira parte");
        pagamento(3, 3, -2, 200.0, 5, "segunda parte");
        pagamento(4, 3, -2, 999.0, 6, {});
    }
    void pagamento(int id, int titulo, int dias, double valor, int tipo, const char* observacao)
    {
        db.insert(QStringLiteral("ZORVA_FIN.PAGAMENTO_TITULO"),
                  {{"SEQUENCIAL_PAGAMENTO_TITULO", id}, {"SEQUENCIAL_TITULO_PAGAR", titulo}, {"DATA_PAGAMENTO", hoje(dias)},
                   {"VALOR_LIQUIDO", valor}, {"CODIGO_TIPO_BAIXA", tipo}, {"SEQUENCIAL_MOVIMENTO", 53501},
                   {"OBSERVACAO", observacao ? QVariant(QString::fromUtf8(observacao)) : QVariant()}});
    }
    // The receipt of the current title with the prompt answered: its date, or the one it came with.
    QStringList imprimeNaData(TF_Titulo_Pagar& tela, std::optional<QDate> data, QDate* proposta = nullptr)
    {
        script.onModal(QStringLiteral("F_Titulo_Pagar_DataPagamento"), [&](FormDriver& f) {
            auto& campoData = f.find<ui::TcxDateEdit>(QStringLiteral("data_pagamento"));
            if (proposta)
                *proposta = campoData.Date();
            if (data)
                campoData.setDate(*data);
            f.click(QStringLiteral("B_OK"));
        });
        return imprime(tela);
    }
};

struct CasoData {
    const char* nome;
    int dias; // the date typed in the prompt, days from today
    const char* frase;
    const char* valor;
    const char* extenso;
};

class FraseDoRecibo : public RecibosPorData, public ::testing::WithParamInterface<CasoData> {};

TEST_P(FraseDoRecibo, TellsWhichPartOfTheTitleThatDayPaid)
{
    const CasoData& caso = GetParam();
    layout("LAYOUT_C");
    const QStringList textos = imprimeNaData(seleciona(2, {2}), QDate::currentDate().addDays(caso.dias));
    contem(textos, {QString::fromUtf8(caso.frase), QString::fromUtf8(caso.valor), QString::fromUtf8(caso.extenso),
                    QStringLiteral("CHEQUE Nº CH-55 do Banco 237 - BRADESCO"), QStringLiteral("Através das formas de pagamento:"),
                    QStringLiteral("Observações:")});
    EXPECT_FALSE(textos.contains(QStringLiteral("referente ao pagamento do(s):")));
}

INSTANTIATE_TEST_SUITE_P(Recibos, FraseDoRecibo,
                         ::testing::Values(CasoData{"DayThatSettledIt", -2, "referente ao pagamento final do(s):", "200,00",
                                                    "(duzentos reais)"},
                                           CasoData{"EarlierPart", -10, "referente ao pagamento parcial do(s):", "100,00",
                                                    "(cem reais)"}),
                         test::CaseName());

TEST_F(RecibosPorData, LayoutCProposesTheLatestPaymentAndListsItsObservation)
{
    layout("LAYOUT_C");
    QDate proposta;
    const QStringList textos = imprimeNaData(seleciona(2, {2}), std::nullopt, &proposta);
    EXPECT_EQ(proposta, QDate::currentDate().addDays(-2));
    contem(textos, {QStringLiteral("Título No. NF-3: "), QStringLiteral("segunda parte")});
    EXPECT_EQ(paginas, 1) << "both copies of one receipt on one sheet";
    // The settlement type that does not pay is no payment of the receipt.
    EXPECT_FALSE(textos.join('|').contains(QStringLiteral("999")));
    EXPECT_FALSE(textos.contains(QStringLiteral("primeira parte")));
}

TEST_F(RecibosPorData, ASinglePaymentThatSettledTheTitleIsTheTotal)
{
    layout("LAYOUT_D");
    const QStringList textos = imprimeNaData(seleciona(0, {0}), std::nullopt);
    contem(textos, {QStringLiteral("referente ao pagamento total do(s):"), QStringLiteral("DEPÓSITO do Banco 237 - BRADESCO"),
                    QStringLiteral("1.345,50")});
}

TEST_F(RecibosPorData, TwoPaymentsOnOneDayCarryTheirAmounts)
{
    pagamento(5, 3, -2, 50.0, 29, {});
    db.insert(QStringLiteral("ZORVA_FIN.INDICE"), {{"CODIGO_INDICE", 53501}, {"CIFRA", "R$"}});
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET CODIGO_INDICE = 53501 WHERE SEQUENCIAL_TITULO_PAGAR = 3"));
    layout("LAYOUT_D");
    const QStringList textos = imprimeNaData(seleciona(2, {2}), std::nullopt);
    contem(textos, {QStringLiteral("CHEQUE Nº CH-55 do Banco 237 - BRADESCO no valor de R$200,00"),
                    QStringLiteral("DEPÓSITO do Banco 237 - BRADESCO no valor de R$50,00"), QStringLiteral("250,00")});
}

TEST_F(RecibosPorData, CancellingThePromptPrintsNothing)
{
    layout("LAYOUT_C");
    TF_Titulo_Pagar& tela = seleciona(2, {2});
    script.onModal(QStringLiteral("F_Titulo_Pagar_DataPagamento"), [](FormDriver& f) { f.close(); });
    EXPECT_THROW(tela.B_ReciboClick(nullptr), ui::Abort);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(RecibosPorData, ATitleWithoutPaymentsHasNoDateToAskFor)
{
    layout("LAYOUT_D");
    TF_Titulo_Pagar& tela = seleciona(1, {1});
    script.acknowledge(QStringLiteral("Não existe Pagamento nesta data!"));
    EXPECT_THROW(tela.B_ReciboClick(nullptr), ui::Abort);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(RecibosPorData, LayoutFListsEveryPaymentAndClosesBySettlementState)
{
    layout("LAYOUT_F");
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET CGC = '11222333000181' WHERE CODIGO_EMPRESA = 1"));
    const QStringList textos = imprime(seleciona(2, {2}));
    const QString todos = textos.join('|');
    contem(textos, {QStringLiteral("DECLARO, para os devidos fins de direito, ter recebido da empresa "),
                    QStringLiteral("Data de Emissão:"), QStringLiteral("Observação:"),
                    QStringLiteral("Através das formas de Pagamento:"), QStringLiteral("Inscrição Estadual"),
                    QStringLiteral("11.222.333/0001-81"), QStringLiteral("(trezentos reais)")});
    // The closing sentence wraps onto a second line.
    EXPECT_TRUE(textos.join(' ').contains(QStringLiteral(
        "Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável quitação, nada mais tendo a receber. ")));
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(todos.contains(QStringLiteral("Documento: (CH) CH-55"))) << todos.toStdString();
    EXPECT_TRUE(todos.contains(QStringLiteral("Valor : 100,00"))) << todos.toStdString();
    EXPECT_TRUE(todos.contains(QStringLiteral("Data: ") + QDate::currentDate().addDays(-10).toString(QStringLiteral("dd/MM/yyyy"))));
}

TEST_F(RecibosPorData, LayoutFForAnOpenTitleHasTheShortClosing)
{
    layout("LAYOUT_F");
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET DATA_BAIXA = NULL WHERE SEQUENCIAL_TITULO_PAGAR = 3"));
    const QStringList textos = imprime(seleciona(2, {2}));
    contem(textos, {QStringLiteral("Por ser verdade, firmo o presente recibo. ")});
}

TEST_F(RecibosPorData, LayoutsAfterADatedReceiptStillPrintToday)
{
    layout("LAYOUT_C");
    const QDate antes = QDate::currentDate().addDays(-10);
    EXPECT_TRUE(imprimeNaData(seleciona(2, {2}), antes).contains(dataEm(antes)));
    layout("LAYOUT_F");
    EXPECT_TRUE(imprime(seleciona(2, {2})).contains(dataEm(QDate::currentDate())));
}

// Each layout as the printed page reads: the receipt of title 3, paid in two parts, the second
// one (two days ago) settling it.
struct ReciboEmPdf {
    const char* nome;
    const char* layout;
    bool perguntaData;
    QStringList linhas; // lines of the page, blanks made one
    friend void PrintTo(const ReciboEmPdf& caso, std::ostream* os) { *os << caso.nome; }
};

class RecibosEmPdf : public RecibosPorData, public ::testing::WithParamInterface<ReciboEmPdf> {};

TEST_P(RecibosEmPdf, ThePrintedReceiptCarriesItsAmountInWordsAndItsPhrases)
{
    const ReciboEmPdf& caso = GetParam();
    layout(caso.layout);
    const QString pdf = imprimeEmPdf(seleciona(2, {2}), caso.perguntaData);
    ASSERT_TRUE(script.scriptDone());
    // The page's text with its ligatures ("ﬁ") read as their letters.
    QStringList linhas;
    for (const QString& linha : report::testing::pdfWords(pdf))
        linhas << QString(linha).replace(QChar(0xFB01), QStringLiteral("fi")).replace(QChar(0xFB02), QStringLiteral("fl"));
    for (const QString& esperada : caso.linhas)
        EXPECT_TRUE(linhas.contains(esperada)) << esperada.toStdString() << " not in " << linhas.join('|').toStdString();
    EXPECT_TRUE(report::testing::qpdfFaults(pdf).isEmpty());
}

const ReciboEmPdf kRecibosEmPdf[] = {
    {"layout_b", "LAYOUT_B", false,
     {QStringLiteral("(trezentos reais)"), QStringLiteral("referente ao pagamento do(s):"), QStringLiteral("Título(s): NF-3"),
      QStringLiteral("TRANSPORTES UM")}},
    {"layout_c", "LAYOUT_C", true,
     {QStringLiteral("(duzentos reais)"), QStringLiteral("referente ao pagamento final do(s):"),
      QStringLiteral("Através das formas de pagamento:"), QStringLiteral("Observações:")}},
    {"layout_d", "LAYOUT_D", true,
     {QStringLiteral("(duzentos reais)"), QStringLiteral("referente ao pagamento final do(s):"),
      QStringLiteral("CHEQUE Nº CH-55 do Banco 237 - BRADESCO")}},
    {"layout_e", "LAYOUT_E", false, {QStringLiteral("(trezentos reais)"), QStringLiteral("Título(s): NF-3")}},
    {"layout_f", "LAYOUT_F", false,
     {QStringLiteral("(trezentos reais)"), QStringLiteral("Através das formas de Pagamento:"),
      QStringLiteral("DECLARO, para os devidos fins de direito, ter recebido da empresa")}},
    {"layout_a", "OUTRO", false,
     {QStringLiteral("Recebemos de TRANSPORTES UM"), QStringLiteral("A Importância de : (trezentos reais)"),
      QStringLiteral("Referente a: NF-3"), QStringLiteral("VALOR ..................... R$ 300,00")}},
};

INSTANTIATE_TEST_SUITE_P(Layouts, RecibosEmPdf, ::testing::ValuesIn(kRecibosEmPdf), test::CaseName());

// The largest amount an amount field holds, 9.999.999.999.999,99, paid on one day: every line of
// each copy prints whole, the amount in words (wrapped over two lines) and the supplier's
// CPF/CNPJ, the last line of a copy, once per copy.
struct ReciboMaior {
    const char* nome;
    const char* layout;
    bool perguntaData;
    int vias;
};

class RecibosDoMaiorValor : public RecibosPorData, public ::testing::WithParamInterface<ReciboMaior> {};

TEST_P(RecibosDoMaiorValor, CadaViaSaiInteira)
{
    const ReciboMaior& caso = GetParam();
    db.exec(QStringLiteral("DELETE ZORVA_FIN.PAGAMENTO_TITULO WHERE SEQUENCIAL_PAGAMENTO_TITULO IN (2, 4)"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.PAGAMENTO_TITULO SET VALOR_LIQUIDO = 9999999999999.99"
                           " WHERE SEQUENCIAL_PAGAMENTO_TITULO = 3"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET VALOR = 9999999999999.99 WHERE SEQUENCIAL_TITULO_PAGAR = 3"));
    layout(caso.layout);
    const QString pdf = imprimeEmPdf(seleciona(2, {2}), caso.perguntaData);
    ASSERT_TRUE(script.scriptDone());
    const QString texto = report::testing::pdfWords(pdf).join(u' ');
    const QString extenso = QStringLiteral(
        "(nove trilhões novecentos e noventa e nove bilhões novecentos e noventa e nove milhões novecentos e noventa e "
        "nove mil novecentos e noventa e nove reais e noventa e nove centavos)");
    EXPECT_EQ(texto.count(extenso), caso.vias) << texto.toStdString();
    EXPECT_GE(texto.count(QStringLiteral("9.999.999.999.999,99")), caso.vias) << texto.toStdString();
    // The supplier's block closes each copy.
    const QString ultima = QStringLiteral("11.222.333/0001-81");
    EXPECT_EQ(texto.count(ultima), caso.vias) << texto.toStdString();
    const QStringList linhas = report::testing::pdfLines(pdf);
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_TRUE(linhas.back().contains(caso.vias == 2 || QLatin1String(caso.layout) != QLatin1String("OUTRO")
                                           ? ultima
                                           : QStringLiteral("FONE:")))
        << linhas.back().toStdString();
}

const ReciboMaior kRecibosMaiores[] = {
    {"layout_b", "LAYOUT_B", false, 2}, {"layout_c", "LAYOUT_C", true, 2}, {"layout_d", "LAYOUT_D", true, 1},
    {"layout_e", "LAYOUT_E", false, 2}, {"layout_f", "LAYOUT_F", false, 2}, {"layout_a", "OUTRO", false, 1},
};

INSTANTIATE_TEST_SUITE_P(Layouts, RecibosDoMaiorValor, ::testing::ValuesIn(kRecibosMaiores), test::CaseName());

} // namespace
} // namespace zorva::pagar_test
