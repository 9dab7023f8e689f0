// The tab "Histórico Pagamento": the five kinds of payment rows with their documents, the
// settled and open totals, the paid total outside the modalities, the print; the tabs of
// cancelled electronic payments and settlements; and the list's payment columns.
#include "FixturePagar.h"
#include "PdfProbe.h"
#include "main/CaseName.h"

#include "shell/U_Preview.h"

#include <QTemporaryDir>

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

// Tests add rows and then open title 1's editor through naAba, checking the history tab inside the
// callback. The constructor seeds two currencies, two bank accounts and two titles. Title 1 owns
// the payments; title 2 serves as the invoice that pays part of title 1 and, in the list test, as
// the title with several payments.
class HistoricoPagamento : public FixturePagar {
protected:
    HistoricoPagamento()
    {
        // National currency is code 1 and the first foreign one is code 2. The INDICE rows below
        // supply the symbols that the captions put in brackets, as in "Liquidado (US$) ".
        db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"MOEDA_NACIONAL", 1}, {"MOEDA_ESTRANGEIRA1", 2}});
        db.insert(QStringLiteral("ZORVA_FIN.INDICE"), {{"CODIGO_INDICE", 1}, {"DESCRICAO", "REAL"}, {"CIFRA", "R$"}});
        db.insert(QStringLiteral("ZORVA_FIN.INDICE"), {{"CODIGO_INDICE", 2}, {"DESCRICAO", "DOLAR"}, {"CIFRA", "US$"}});
        // The two accounts differ in bank, agency and number, so a title paid from both has no
        // single value to show in any of those columns.
        db.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
                  {{"SEQUENCIAL_CONTA_CORRENTE", 7}, {"CODIGO_BANCO", 341}, {"CODIGO_AGENCIA", "0123"}, {"NUMERO_CONTA", "4455"}});
        db.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
                  {{"SEQUENCIAL_CONTA_CORRENTE", 8}, {"CODIGO_BANCO", 237}, {"CODIGO_AGENCIA", "0999"}, {"NUMERO_CONTA", "7788"}});
        // VALOR_PAGO is set on the title itself and does not come from the payment rows. The open
        // amount is therefore 1000 - 500 = 500 in these tests, even when the rows add up to 455 or
        // there are none.
        titulo(1, -5, {{"VALOR", 1000.0}, {"CODIGO_INDICE", 1}, {"VALOR_PAGO", 500.0}});
        titulo(2, 5, {{"VALOR", 80.0}, {"CODIGO_INDICE", 1}});
    }
    // Without a situacao the column is stored as NULL, not as an empty text, because an invalid
    // QVariant is bound.
    void movimento(qint64 chave, qint64 conta, const char* especie, qint64 documento, const char* situacao = nullptr)
    {
        db.insert(QStringLiteral("ZORVA_FIN.MOVIMENTO_BANCARIO"),
                  {{"SEQUENCIAL_MOVIMENTO", chave}, {"SEQUENCIAL_CONTA_CORRENTE", conta}, {"ESPECIE", especie},
                   {"DOCUMENTO", documento}, {"SITUACAO", situacao ? QVariant(situacao) : QVariant()}});
    }
    // Always pays title 1. The additions and the discount are fixed, so the net is the gross + 2 +
    // 1 - 0.5: a gross of 300 gives 302.50. Leaving out modalidade stores NULL, which puts the
    // payment among those outside the modalities.
    void pagamento(qint64 chave, qint64 movimentoPago, double valor, int dia, const QVariant& modalidade = {})
    {
        db.insert(QStringLiteral("ZORVA_FIN.PAGAMENTO_TITULO"),
                  {{"SEQUENCIAL_PAGAMENTO_TITULO", chave}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"SEQUENCIAL_MOVIMENTO", movimentoPago},
                   {"DATA_PAGAMENTO", hoje(dia)}, {"DATA_CRIACAO", hoje(dia)}, {"CODIGO_TIPO_BAIXA", 1}, {"VALOR_BRUTO", valor},
                   {"ACRESCIMO1", 2.0}, {"ACRESCIMO2", 1.0}, {"DESCONTO1", 0.5}, {"VALOR_LIQUIDO", valor + 2.5},
                   {"MOEDA_PAGAMENTO", 1}, {"USUARIO", "CAIXA"}, {"ID_TITULO_PAGAR_MODALIDADE", modalidade}});
    }
    // A settlement, an invoice payment, one awaiting approval, and a reversed settlement.
    void todosOsPagamentos()
    {
        // The "C" is what makes the rows of this movement show an asterisk under CONCILIADO.
        movimento(1, 7, "CH", 1001, "C");
        // Both payments use movement 1, so they share the document "(CH) 1001" and the account.
        // They differ in modality: only the second counts in TotalPagoSemModalidade.
        pagamento(1, 1, 300.0, -4, 55);
        pagamento(2, 1, 100.0, -3);
        // An invoice payment has no bank movement. Its document is the number of title 2, shown as
        // "(TIT) NF-2", and its account column reads 0.
        db.insert(QStringLiteral("ZORVA_FIN.PAGAMENTO_FATURA"),
                  {{"SEQUENCIAL_PAGAMENTO_FATURA", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"SEQUENCIAL_FATURA", 2},
                   {"DATA_PAGAMENTO", hoje(-2)}, {"DATA_CRIACAO", hoje(-2)}, {"VALOR_BRUTO", 50.0}, {"VALOR_LIQUIDO", 50.0},
                   {"USUARIO", "FATURA"}});
        // The awaiting row reaches this note through its key 4 and shows the note's number,
        // "(DEV-NF: 812)", as its document.
        db.insert(QStringLiteral("ZORVA_MAT.NOTA_DEVOLUCAO_ABATIMENTO"), {{"ID_NOTA_DEVOLUCAO_ABATIMENTO", 4}, {"NUMERO_NOTA", 812}});
        db.insert(QStringLiteral("ZORVA_GER.PAGAMENTO_FATURA_WF"),
                  {{"ID_PAGAMENTO_FATURA_WF", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"ID_NOTA_DEVOLUCAO_ABATIMENTO", 4},
                   {"SITUACAO", "P"}, {"DATA_PAGAMENTO", hoje(-1)}, {"DATA_CRIACAO", hoje(-1)}, {"VALOR_BRUTO", 20.0},
                   {"VALOR_LIQUIDO", 20.0}});
        // This row must stay out of the history because its SITUACAO is not "P". It would
        // otherwise be a seventh line, and its 999 would stand out in a total.
        db.insert(QStringLiteral("ZORVA_GER.PAGAMENTO_FATURA_WF"),
                  {{"ID_PAGAMENTO_FATURA_WF", 2}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"SITUACAO", "A"},
                   {"DATA_PAGAMENTO", hoje(-1)}, {"VALOR_LIQUIDO", 999.0}});
        // Movement 2 belongs to the settlement that was reversed and movement 3 to the reversal
        // itself, so the two lines show different documents.
        movimento(2, 8, "TED", 2002);
        movimento(3, 8, "EST", 3003);
        // One reversal yields two history lines: the old settlement of 40, dated six days back,
        // and the reversal of -40, dated yesterday. They cancel out in the totals. The settlement
        // is kept in ESTORNO_PAGAMENTO_TITULO alone; no PAGAMENTO_TITULO row is inserted for it.
        db.insert(QStringLiteral("ZORVA_FIN.ESTORNO_PAGAMENTO"),
                  {{"SEQUENCIAL_ESTORNO", 1}, {"SEQUENCIAL_MOVIMENTO", 3}, {"DATA_ESTORNO", hoje(-1)},
                   {"DATA_CRIACAO", hoje(0)}, {"USUARIO", "GERENTE"}});
        db.insert(QStringLiteral("ZORVA_FIN.ESTORNO_PAGAMENTO_TITULO"),
                  {{"SEQUENCIAL_ESTORNO_TITULO", 1}, {"SEQUENCIAL_ESTORNO", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1},
                   {"SEQUENCIAL_MOVIMENTO", 2}, {"DATA_PAGAMENTO", hoje(-6)}, {"DATA_CRIACAO", hoje(-6)}, {"USUARIO", "CAIXA"},
                   {"VALOR_BRUTO", 40.0}, {"VALOR_LIQUIDO", 40.0}, {"MOEDA_PAGAMENTO", 1}});
    }
    // Runs the search again before opening the editor, so rows inserted since the last opening are
    // taken in. A test that needs something after the editor has closed copies it into a local of
    // its own, as the print tests do.
    void naAba(const std::function<void(FormDriver&, TF_Titulo_Pagar_Detalhe&)>& age)
    {
        CheckBox();
        editaNaAba(1, &TF_Titulo_Pagar_Detalhe::TabSheet3, age);
    }
    // Title 1 is five days overdue, and a search with only CheckBox1 ticked leaves overdue titles
    // out. Clearing the box removes that limit; it has to happen before the search button is
    // clicked.
    void CheckBox()
    {
        mostraLista();
        lista->CheckBox1->setChecked(false);
        lista->B_Pesquisa->Click();
    }
};

// The payment dates run -6, -4, -3, -2, -1, -1. The last two tie, and the expected order agrees
// with their creation dates: the awaiting row was created yesterday, the reversal today.
TEST_F(HistoricoPagamento, ShowsEveryKindOfPaymentInDateOrder)
{
    todosOsPagamentos();
    naAba([&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
        ui::TDBGrid& grade = *editor.DBGridHistorico;
        // The reads below address rows 0 to 5, so a wrong count must stop here. A failed ASSERT
        // leaves only this lambda, not the whole test.
        ASSERT_EQ(grade.RowCount(), 6);
        const auto valor = [&](int linha, const char* campo) {
            return grade.Row(linha).Value(QString::fromLatin1(campo)).toString();
        };
        const QStringList documentos = {valor(0, "DOCUMENTO"), valor(1, "DOCUMENTO"), valor(2, "DOCUMENTO"),
                                        valor(3, "DOCUMENTO"), valor(4, "DOCUMENTO"), valor(5, "DOCUMENTO")};
        EXPECT_EQ(documentos, (QStringList{QStringLiteral("(TED) 2002"), QStringLiteral("(CH) 1001"), QStringLiteral("(CH) 1001"),
                                           QStringLiteral("(TIT) NF-2"), QStringLiteral("(DEV-NF: 812)"),
                                           QStringLiteral("(EST) 3003")}));
        EXPECT_EQ(valor(1, "CONCILIADO"), QStringLiteral("*"));
        EXPECT_EQ(valor(1, "NUMERO_CONTA"), QStringLiteral("4455"));
        EXPECT_EQ(valor(3, "NUMERO_CONTA"), QStringLiteral("0")) << "an invoice payment has no account";
        EXPECT_EQ(valor(4, "SITUACAO"), QStringLiteral("Aguardando Aprovação"));
        EXPECT_EQ(valor(5, "USUARIO"), QStringLiteral("GERENTE")) << "a reversal carries the reversal's user";
        // The reversal is set apart in red; an ordinary settlement stays black.
        EXPECT_EQ(grade.CellStyle(5, 1).FontColor, ui::clRed);
        EXPECT_EQ(grade.CellStyle(1, 1).FontColor, ui::clBlack);
        // ACRESCIMOS joins the two additions, 2.00 + 1.00, and the discount is taken off only in
        // the net amount.
        EXPECT_EQ(grade.Row(1).DisplayText(QStringLiteral("ACRESCIMOS")), QStringLiteral("3,00"));
        EXPECT_EQ(grade.Row(1).DisplayText(QStringLiteral("VALOR_LIQUIDO")), QStringLiteral("302,50"));
        // 302.50 + 102.50 + 50 + 40 - 40: what awaits approval is not settled.
        EXPECT_EQ(grade.Row(0).DisplayText(QStringLiteral("VALOR_LIQUIDADO")), QStringLiteral("455,00"));
        // The same total is shown twice, as a field of the history row and in this label, and the
        // two must agree.
        EXPECT_EQ(editor.lblValorLiquidadoN->Caption(), QStringLiteral("455,00"));
        // Taken from the title, 1000 - 500. Subtracting the settled 455 would give 545 instead.
        EXPECT_EQ(editor.lblValorEmAberto->Caption(), QStringLiteral("500,00"));
        EXPECT_EQ(editor.lblMoedaNacional->Caption(), QStringLiteral("Moeda Nacional (R$) "));
        // The caption names the configured foreign currency although none of these payments was
        // made in it.
        EXPECT_EQ(editor.lblLiquidado1E->Caption(), QStringLiteral("Liquidado (US$) "));
        EXPECT_FALSE(editor.pnlMoedaEstrangeira->isVisibleTo(&editor)) << "a title in reais";
    });
}

// The sum uses gross values: the payment without a modality adds 100, not its net 102.50. The one
// with modality 55 is left out. Unlike the settled total, this one includes what awaits approval.
TEST_F(HistoricoPagamento, ThePaidTotalOutsideTheModalitiesCountsReversalsBack)
{
    todosOsPagamentos();
    naAba([&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
        // 100 (no modality) + 50 (invoice) + 20 (awaiting) + 40 (reversed) - 40 (reversal).
        EXPECT_DOUBLE_EQ(editor.TotalPagoSemModalidade(), 170.0);
        // Of the six lines only the one with a modality is filtered away. Code that reads the
        // history after this call sees five lines until the filter is lifted.
        EXPECT_EQ(editor.Q_HistoricoPagamento->RecordCount(), 5) << "the history stays filtered for its caller";
    });
}

// Checks the text pieces that the report places on its pages, without regard to their position.
TEST_F(HistoricoPagamento, ThePrintShowsTheTitleThePaymentsAndTheTotals)
{
    todosOsPagamentos();
    QStringList textos;
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        // Clicking print opens the preview as a modal form, so its handler must be registered
        // before the click.
        script.onModal(QStringLiteral("F_Preview"), [&](FormDriver& previa) {
            // The pages are read while the preview is still open, and each text is copied into
            // textos so that it outlives the viewer.
            const report::Document& documento = previa.find<TppViewer>(QStringLiteral("ppViewer1")).Document();
            for (int pagina = 0; pagina < documento.pageCount(); ++pagina)
                for (const report::Primitive& p : documento.page(pagina))
                    if (p.kind == report::Primitive::Kind::Text)
                        textos << p.text;
            previa.close();
        });
        f.click(QStringLiteral("b_imprimir"));
    });
    // Membership in a QStringList compares whole entries. Each expected text must therefore equal
    // one complete piece, including the trailing space of "Liquidado (US$) ".
    for (const char* esperado : {"Histórico Pagamento", "Empresa:", "TRANSPORTES UM", "N° Título:", "NF-1", "Fornecedor:",
                                 "FORNECEDOR ALFA", "Valor:", "1.000,00", "Conc.", "Acréscimos", "Usuário", "(CH) 1001",
                                 "(DEV-NF: 812)", "302,50", "Original", "Atualizado", "Liquidado", "455,00",
                                 "Liquidado (US$) ", "Em Aberto", "500,00", "ZORVA - Sistemas Corporativos (RB)",
                                 "Emissão :"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado << " not in " << textos.join('|').toStdString();
}

// Complements the previous test by going through the written PDF, where the pieces of one row must
// come out side by side in column order.
TEST_F(HistoricoPagamento, ThePrintedHistoryReadsAsItsLinesOnThePage)
{
    todosOsPagamentos();
    // The folder is deleted with its contents when this object goes out of scope, so it has to
    // live until the PDF has been read and checked.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("historico.pdf"));
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.onModal(QStringLiteral("F_Preview"), [&](FormDriver& previa) {
            previa.find<TppViewer>(QStringLiteral("ppViewer1")).Document().writePdf(pdf);
            previa.close();
        });
        f.click(QStringLiteral("b_imprimir"));
    });
    // Joined by line breaks, so an expected text, having none itself, matches only within a single
    // line of the page.
    const QString pagina = report::testing::pdfWords(pdf).join('\n');
    // The payment date of the first settlement, four days ago, written the way the report prints
    // it.
    const QString ontem = hoje(-4).toString(QStringLiteral("dd/MM/yyyy"));
    // A settlement's line: reconciled, date, type, currency, gross, additions, discounts, net,
    // bank, agency, account, document and user, in the order of the column titles.
    for (const QString& esperado :
         {QStringLiteral("Conc."), QStringLiteral("Tipo"), QStringLiteral("Moeda"), QStringLiteral("Acréscimos"),
          QStringLiteral("Descontos"), QStringLiteral("Agência"), QStringLiteral("Documento"), QStringLiteral("Usuário"),
          QStringLiteral("* ") + ontem + QStringLiteral(" 1 R$ 300,00 3,00 0,50 302,50 341 0123 4455 (CH) 1001 CAIXA"),
          QStringLiteral("(DEV-NF: 812)"), QStringLiteral("Empresa: TRANSPORTES UM"), QStringLiteral("Em Aberto"),
          QStringLiteral("ZORVA - Sistemas Corporativos (RB)")})
        EXPECT_TRUE(pagina.contains(esperado)) << esperado.toStdString() << "\n--- not in ---\n" << pagina.toStdString();
    // Words can be extracted even from a damaged file, so its structure is checked separately.
    EXPECT_TRUE(report::testing::qpdfFaults(pdf).isEmpty());
}

// With an empty history the click brings up a message instead of the preview. No preview handler
// is registered here, only the reply to that message.
TEST_F(HistoricoPagamento, NothingToPrintWithoutPayments)
{
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe& editor) {
        // The reply is queued before the click because the message appears during it. The space
        // after the exclamation mark belongs to the text.
        script.acknowledge(QStringLiteral("Não há Dados para Imprimir! "));
        f.click(QStringLiteral("b_imprimir"));
        EXPECT_EQ(editor.lblValorEmAberto->Caption(), QStringLiteral("500,00")) << "the title's updated value";
    });
}

// The editor is opened twice, before and after an electronic payment is cancelled, to see the tab
// go from hidden to visible.
TEST_F(HistoricoPagamento, CancelledPaymentsHaveTheirTabsOnlyWhenThereAreAny)
{
    // Both rows carry document 1 and differ in TIPO. Only "P" belongs to this editor; filtering by
    // the document alone would also bring in the "R" row with its 9.00.
    db.insert(QStringLiteral("ZORVA_FIN.HISTORICO_CANCELAMENTO_LIQUIDA"),
              {{"ID_HISTORICO_CANCELAMENTO", 1}, {"TIPO", "P"}, {"ID_DOCUMENTO", 1}, {"DATA_BAIXA", hoje(-3)},
               {"VALOR", 1234.5}, {"USUARIO", "CAIXA"}, {"DATA_CRIACAO", hoje(-2)}});
    db.insert(QStringLiteral("ZORVA_FIN.HISTORICO_CANCELAMENTO_LIQUIDA"),
              {{"ID_HISTORICO_CANCELAMENTO", 2}, {"TIPO", "R"}, {"ID_DOCUMENTO", 1}, {"VALOR", 9.0}});
    naAba([&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
        EXPECT_FALSE(editor.TabSheet7->TabVisible());
        ASSERT_EQ(editor.DBGridCancelamentoBaixa->RowCount(), 1) << "only the payable side";
        EXPECT_EQ(editor.DBGridCancelamentoBaixa->Row(0).DisplayText(QStringLiteral("VALOR")), QStringLiteral("1.234,50"));
    });
    // The payment's number, 77, exists only here. The cancellation holds key 9, so the grid has to
    // join the two to show it.
    db.insert(QStringLiteral("ZORVA_FIN.PAGAMENTO_ELETRONICO"), {{"SEQUENCIAL_PAGAMENTO", 9}, {"NUMERO_PAGAMENTO", 77}});
    db.insert(QStringLiteral("ZORVA_FIN.HISTORICO_CANCELAMENTO_PAGFOR"),
              {{"ID_HISTORICO_CANCELAMENTO", 1}, {"SEQUENCIAL_PAGAMENTO", 9}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"RETORNO", "R"},
               {"USUARIO", "TESOURARIA"}, {"DATA_CANCELAMENTO", hoje(-1)}});
    // A second opening is needed for the editor to take in the rows just inserted.
    naAba([&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
        EXPECT_TRUE(editor.TabSheet7->TabVisible());
        ASSERT_EQ(editor.DBGridCancelamentoPagFor->RowCount(), 1);
        // The stored code "R" is translated for display, so the comparison is with the word.
        EXPECT_EQ(editor.DBGridCancelamentoPagFor->Row(0).Value(QStringLiteral("RETORNO")).toString(),
                  QStringLiteral("Rejeitado"));
        EXPECT_EQ(editor.DBGridCancelamentoPagFor->Row(0).Value(QStringLiteral("NUMERO_PAGAMENTO")).toInt(), 77);
    });
}

// Title 1 has one payment and one modality, and its columns show their values. Title 2 has two of
// each, from different accounts, and its columns show a collective word instead.
TEST_F(HistoricoPagamento, TheListShowsOneBankOrSeveral)
{
    movimento(1, 7, "CH", 1001);
    movimento(2, 8, "TED", 2002);
    pagamento(1, 1, 300.0, -4);
    // Inserted directly because pagamento() writes for title 1 only.
    db.insert(QStringLiteral("ZORVA_FIN.PAGAMENTO_TITULO"),
              {{"SEQUENCIAL_PAGAMENTO_TITULO", 2}, {"SEQUENCIAL_TITULO_PAGAR", 2}, {"SEQUENCIAL_MOVIMENTO", 1}});
    db.insert(QStringLiteral("ZORVA_FIN.PAGAMENTO_TITULO"),
              {{"SEQUENCIAL_PAGAMENTO_TITULO", 3}, {"SEQUENCIAL_TITULO_PAGAR", 2}, {"SEQUENCIAL_MOVIMENTO", 2}});
    for (const auto& [id, descricao] : {std::pair{1, "BOLETO"}, std::pair{2, "TED"}})
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_MODALIDADE"),
                  {{"ID_TITULO_PAGAR_MODALIDADE", id}, {"SEQUENCIAL_TITULO_PAGAR", 2}, {"DESCRICAO_MODALIDADE", descricao}});
    db.insert(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_MODALIDADE"),
              {{"ID_TITULO_PAGAR_MODALIDADE", 3}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"DESCRICAO_MODALIDADE", "PIX"}});
    // The search comes after the inserts so that the list's payment columns are computed from
    // them.
    CheckBox();
    // Moves the list to the title before reading, so the checks below do not depend on which row
    // was current.
    const auto coluna = [&](qint64 chave, const char* campo) {
        posiciona(chave);
        return lista->Q_TituloPagar->FieldByName(QString::fromLatin1(campo)).AsString();
    };
    EXPECT_EQ(coluna(1, "DESCRICAO_MODALIDADE_PAGAMENTO"), QStringLiteral("PIX"));
    EXPECT_EQ(coluna(1, "CODIGO_BANCO_PAGAMENTO"), QStringLiteral("341"));
    EXPECT_EQ(coluna(1, "CODIGO_AGENCIA_PAGAMENTO"), QStringLiteral("0123"));
    EXPECT_EQ(coluna(1, "NUMERO_CONTA_PAGAMENTO"), QStringLiteral("4455"));
    EXPECT_EQ(coluna(1, "DOCUMENTO_PAGAMENTO"), QStringLiteral("(CH) 1001"));
    // The collective word varies by column: bank and document read DIVERSOS, while modality,
    // agency and account read DIVERSAS.
    EXPECT_EQ(coluna(2, "DESCRICAO_MODALIDADE_PAGAMENTO"), QStringLiteral("DIVERSAS"));
    EXPECT_EQ(coluna(2, "CODIGO_BANCO_PAGAMENTO"), QStringLiteral("DIVERSOS"));
    EXPECT_EQ(coluna(2, "CODIGO_AGENCIA_PAGAMENTO"), QStringLiteral("DIVERSAS"));
    EXPECT_EQ(coluna(2, "NUMERO_CONTA_PAGAMENTO"), QStringLiteral("DIVERSAS"));
    EXPECT_EQ(coluna(2, "DOCUMENTO_PAGAMENTO"), QStringLiteral("DIVERSOS"));
}

// One configuration with the payments made under it, and the foreign "Liquidado" rows that must
// then appear.
struct CasoMoedas {
    const char* nome;
    // With 1, the configured foreign currency alone does not bring up a row; a payment in a
    // foreign currency is needed. With 0, the configured one is shown even without payments.
    int contaMoedaInternacional;
    bool comEstrangeira1;            // the configuration names a first foreign currency
    std::vector<int> moedasPagamento; // currencies of the title's settlements, in their order
    const char* liquidado1;          // caption of the first foreign "Liquidado" row; null: hidden
    const char* liquidado2;
};

// Reuses the titles and currencies of the base fixture and only adds the parameter.
class MoedasDaAbertura : public HistoricoPagamento, public ::testing::WithParamInterface<CasoMoedas> {};

TEST_P(MoedasDaAbertura, TheSettledRowsFollowTheCurrenciesPaid)
{
    const CasoMoedas& caso = GetParam();
    // A third currency, which the configuration never names, so a row in euros can only come from
    // a payment.
    db.insert(QStringLiteral("ZORVA_FIN.INDICE"), {{"CODIGO_INDICE", 3}, {"DESCRICAO", "EURO"}, {"CIFRA", "€"}});
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET CONTA_MOEDA_INTERNACIONAL = %1, MOEDA_ESTRANGEIRA1 = %2")
                .arg(caso.contaMoedaInternacional)
                .arg(caso.comEstrangeira1 ? QStringLiteral("2") : QStringLiteral("NULL")));
    // The elements of a braced list are evaluated from left to right, so ++chave takes effect
    // before hoje(-chave) is computed. For {3, 2} the euro payment gets key 1 and yesterday's
    // date, and the dollar payment key 2 and the day before.
    int chave = 0;
    for (int moeda : caso.moedasPagamento)
        db.insert(QStringLiteral("ZORVA_FIN.PAGAMENTO_TITULO"),
                  {{"SEQUENCIAL_PAGAMENTO_TITULO", ++chave}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"DATA_PAGAMENTO", hoje(-chave)},
                   {"VALOR_BRUTO", 10.0}, {"VALOR_LIQUIDO", 10.0}, {"MOEDA_PAGAMENTO", moeda}, {"VALOR_COTACAO", 5.0}});
    naAba([&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
        EXPECT_EQ(editor.lblMoedaNacional->Caption(), QStringLiteral("Moeda Nacional (R$) "));
        // A label and its value must be shown or hidden together. The caption is compared only
        // when the row is expected, so a hidden label may hold any text.
        const auto confere = [&](ui::TLabel* rotulo, ui::TLabel* valor, const char* esperado) {
            EXPECT_EQ(rotulo->isVisibleTo(editor.TabSheet3), esperado != nullptr) << rotulo->objectName().toStdString();
            EXPECT_EQ(valor->isVisibleTo(editor.TabSheet3), esperado != nullptr) << valor->objectName().toStdString();
            if (esperado) {
                EXPECT_EQ(rotulo->Caption(), QString::fromUtf8(esperado));
            }
        };
        confere(editor.lblLiquidado1E, editor.lblValorLiquidado1E, caso.liquidado1);
        confere(editor.lblLiquidado2E, editor.lblValorLiquidado2E, caso.liquidado2);
        EXPECT_FALSE(editor.pnlMoedaEstrangeira->isVisibleTo(editor.TabSheet3)) << "a title in the national currency";
        // The open amount is shown in each case, whichever settled rows are hidden.
        EXPECT_TRUE(editor.lblEmAberto->isVisibleTo(editor.TabSheet3));
    });
}

// In "TwoForeignPayments" the euro takes the first row although the dollar is the configured
// currency and its payment is the older one. In "NationalPaymentsDoNotCount" the payment in
// currency 1 is skipped, so the euro fills the first row and the second stays hidden.
INSTANTIATE_TEST_SUITE_P(
    Casos, MoedasDaAbertura,
    ::testing::Values(CasoMoedas{"NoForeignCurrencyAnywhere", 0, false, {}, nullptr, nullptr},
                      CasoMoedas{"TheConfiguredForeignCurrency", 0, true, {}, "Liquidado (US$) ", nullptr},
                      CasoMoedas{"CountedByPaymentWithoutForeignPayments", 1, true, {}, nullptr, nullptr},
                      CasoMoedas{"TwoForeignPayments", 0, true, {3, 2}, "Liquidado (€) ", "Liquidado (US$) "},
                      CasoMoedas{"NationalPaymentsDoNotCount", 1, true, {1, 3}, "Liquidado (€) ", nullptr}),
    test::CaseName());

} // namespace
} // namespace zorva::pagar_test
