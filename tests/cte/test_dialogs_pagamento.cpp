// The freight payment dialog: a new payment's defaults, the rules of a payment's channel and
// values, the sums it must agree with before it closes, the bank, IPEF and responsible fields,
// the switch back to cash payment, and the deletion of a payment with its children.
#include "test_dialogs_pagamento_fixture.h"

#include "platform/ui/Guard.h"

namespace zorva::cte_test {
namespace {

// Drives the payment dialog through scripted modals against real table rows. A test seeds rows
// with pagamento, componente and parcela, calls reabreLista when lista has to see stored payments,
// queues a handler with script.onModal and then calls ExecutaPagamentoFrete. The handler runs
// inside that call, so the order is fixed: the handler before the call, and the answer to a prompt
// before the action that raises it. While the dialog is open the checks read its controls and the
// fields of the payment being edited; afterwards they count rows in the tables.
class DialogoPagamento : public PagamentosDoCte {};

// Starts without a stored payment: the dialog's own defaults are checked first, then a cash
// payment is filled in and saved, and one row is looked for in the table.
TEST_F(DialogoPagamento, ANewPaymentIsTheIssuersAndIsWrittenWithZerosForItsEmptyValues)
{
    // Written ahead of its payment, which is expected to receive the id 1. The grid then shows one
    // row at once, and the component's 1000 equals the contract typed below, so saving passes the
    // sum check.
    componente(1, 1, 1000); // of the payment about to be created
    script.onModal(QStringLiteral("F_PagamentoFreteCTe_Detalhe"), [&](FormDriver& f) {
        auto& tela = dialogo(f);
        EXPECT_EQ(tela.Caption(), QStringLiteral("Detalhes Pagamento de Frete"));
        EXPECT_EQ(campo("ID_RESPONSAVEL_PAGAMENTO").AsInteger(), 10);
        EXPECT_EQ(tela.DBTResponsavel->Caption(), QStringLiteral("DEMO"));
        EXPECT_EQ(campo("VALOR_CONTRATO").AsFloat(), 0.0);
        EXPECT_EQ(tela.pgcPagamento->ActivePage(), tela.tbsComponentes);
        EXPECT_EQ(tela.grdComponentes->RowCount(), 1);
        EXPECT_TRUE(tela.B_ModPagFrete->isEnabled());
        f.choose(QStringLiteral("DBLK_TipoPagamento"), QStringLiteral("0 - Pagamento a Vista"));
        // A cash payment has no instalments, so choosing the type hides their page.
        EXPECT_FALSE(tela.tbsParcelas->TabVisible());
        // The total of 1500 differs from the contract of 1000 and is accepted all the same: the
        // components are compared with the contract, not with the total.
        digita(f, QStringLiteral("DBEValorTotalFrete"), QStringLiteral("1500,00"));
        digita(f, QStringLiteral("DBEBanco"), QStringLiteral("237"));
        digita(f, QStringLiteral("DBEAgencia"), QStringLiteral("0456"));
        EXPECT_EQ(tela.DBTBanco->Caption(), QStringLiteral("BRADESCO"));
        digita(f, QStringLiteral("DBEValorContrato"), QStringLiteral("1000,00"));
        // Empties the advance on purpose. The row must come out with VALOR_ADIANTAMENTO = 0, a
        // condition that a NULL in the column would not meet.
        campo("VALOR_ADIANTAMENTO").Clear();
        f.click(QStringLiteral("B_Grava"));
    });
    ExecutaPagamentoFrete(nullptr, lista, {}, TComandoRegistro::Novo);
    // The global form pointer has to be null again once the dialog has closed.
    EXPECT_EQ(F_PagamentoFreteCTe_Detalhe, nullptr);
    // One count checks the whole row: a single wrong or NULL column among those compared makes it
    // 0. The agency is compared as text, so its leading zero has to survive.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_FRETE"),
                       QStringLiteral("ID_CTE_PAGAMENTO_FRETE = 1 AND ID_CTE = 100 AND ID_RESPONSAVEL_PAGAMENTO = 10 "
                                      "AND TIPO_PAGAMENTO = 0 AND VALOR_TOTAL_FRETE = 1500 AND CODIGO_BANCO = 237 "
                                      "AND AGENCIA = '0456' AND VALOR_CONTRATO = 1000 AND VALOR_ADIANTAMENTO = 0 "
                                      "AND TRANSPORTE_ALTO_DESEMPENHO = 0 AND PERMITE_ANTECIPAR_ADIANTAMENTO = 0 "
                                      "AND ANTECIPACAO_PARCELA = '0'")),
              1);
    // An assertion that stops the test, since the reads below need a current record.
    ASSERT_EQ(lista.RecordCount(), 1);
    EXPECT_EQ(campo("DESC_PAGAMENTO").AsString(), QStringLiteral("Pagamento a Vista"));
    EXPECT_EQ(campo("NOME_BANCO").AsString(), QStringLiteral("BRADESCO"));
    EXPECT_EQ(campo("FANTASIA").AsString(), QStringLiteral("DEMO"));
}

// Applies each case to a freshly stored payment and tries to save it. A refused case must show its
// message as an error, keep the dialog open and leave the row unwritten.
TEST_F(DialogoPagamento, APaymentNamesItsChannelAndValuesBeforeItIsSaved)
{
    struct Caso {
        const char* nome;
        Values campos;  // set on the stored payment (bank 1, agency 1234, contract 1000)
        QString recusa; // empty: saved
    };
    const QVariant nulo;
    // Each case changes just the columns it lists and keeps the rest of the valid stored payment.
    // "bank, agency and IPEF" therefore needs no bank of its own, while the PIX and IPEF cases
    // have to null the bank and agency first. An agency of two blanks counts as missing, and the
    // invalid CNPJ fails on its last check digit, 82 where 81 would be right.
    const Caso casos[] = {
        {"no responsible", {{"ID_RESPONSAVEL_PAGAMENTO", nulo}},
         QStringLiteral("É necessário informar o Responsável Pagamento. Por favor, verifique!")},
        {"no type", {{"TIPO_PAGAMENTO", nulo}}, QStringLiteral("É necessário informar o Tipo do Pagamento. Por favor, verifique!")},
        {"no total", {{"VALOR_TOTAL_FRETE", nulo}},
         QStringLiteral("É necessário informar o Valor Total do Frete. Por favor, verifique!")},
        {"PIX key alone", {{"CODIGO_BANCO", nulo}, {"AGENCIA", nulo}, {"CHAVE_PIX", "pix@demo.com.br"}},
         QStringLiteral("É necessário informar o CNPJ da IPEF. Por favor, verifique!")},
        {"bank, agency and IPEF", {{"CNPJ_EPEF", kCnpjIpef}, {"CHAVE_PIX", "pix@demo.com.br"}},
         QStringLiteral("Atenção! O Campo \"CNPJ da IPEF\" só deverá ser informado quando os campo \"Banco\" e "
                        "\"Agencia\" não forem informados. ")},
        {"IPEF without PIX key", {{"CODIGO_BANCO", nulo}, {"AGENCIA", nulo}, {"CNPJ_EPEF", kCnpjIpef}},
         QStringLiteral("Atenção! Quando o campo \"CNPJ da IPEF\" for informado é necessário informar o campo "
                        "\"Chave PIX\".")},
        {"bank without agency", {{"AGENCIA", "  "}},
         QStringLiteral("É obrigatório informar a Agência. Por favor, verifique!")},
        {"agency without bank", {{"CODIGO_BANCO", nulo}},
         QStringLiteral("É obrigatório informar o Código do Banco. Por favor, verifique!")},
        {"invalid IPEF", {{"CODIGO_BANCO", nulo}, {"AGENCIA", nulo}, {"CNPJ_EPEF", "11.222.333/0001-82"},
                          {"CHAVE_PIX", "pix@demo.com.br"}},
         QStringLiteral("CNPJ Inválido. Por favor, verifique!")},
        {"contract of zero", {{"VALOR_CONTRATO", 0}},
         QStringLiteral("É necessário que o Valor Contrato seja Maior que Zero. Por favor, verifique!")},
        {"no contract", {{"VALOR_CONTRATO", nulo}},
         QStringLiteral("É necessário informar o Valor Contrato. Por favor, verifique!")},
        {"PIX key with bank and agency", {{"CHAVE_PIX", "pix@demo.com.br"}}, {}},
        {"IPEF with PIX key", {{"CODIGO_BANCO", nulo}, {"AGENCIA", nulo}, {"CNPJ_EPEF", kCnpjIpef},
                               {"CHAVE_PIX", "pix@demo.com.br"}}, {}},
    };
    // Stays in place for the whole loop, which deletes payments alone. Its 1000 matches the
    // contract, so the accepted cases are not stopped by the sum check.
    componente(1, 1, 1000);
    for (const Caso& caso : casos) {
        // Payment 1 is made anew for each case, as a saved case would otherwise pass its PIX key
        // or IPEF on to the next one. The list is reopened after that, because it still holds the
        // earlier row.
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_PAGAMENTO_FRETE"));
        pagamento(1);
        reabreLista();
        script.onModal(QStringLiteral("F_PagamentoFreteCTe_Detalhe"), [&](FormDriver& f) {
            // The values go straight into the fields instead of being typed, so a combination that
            // the controls themselves block, such as a bank together with an IPEF, still reaches
            // the check made on saving.
            for (const auto& [coluna, valor] : caso.campos)
                campo(coluna.toLatin1().constData()).SetValue(valor);
            if (caso.recusa.isEmpty()) {
                f.click(QStringLiteral("B_Grava"));
                return;
            }
            script.acknowledge(caso.recusa);
            f.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(f.isOpen()) << caso.nome;
            EXPECT_EQ(script.prompts().back().type, ui::mtError) << caso.nome;
            // Drops the refused edit before leaving. With changes pending, B_Sair would ask about
            // them, and no answer to that is queued here.
            lista.Cancel();
            f.click(QStringLiteral("B_Sair"));
        });
        ExecutaPagamentoFrete(nullptr, lista, {}, TComandoRegistro::Altera);
        // Both accepted cases set a PIX key, and the stored payment starts without a PIX key or an
        // IPEF. A count of 1 therefore means that the case was written, and 0 that the table kept
        // the old row.
        const bool gravado = db.count(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_FRETE"),
                                      QStringLiteral("CHAVE_PIX IS NOT NULL OR CNPJ_EPEF IS NOT NULL")) == 1;
        EXPECT_EQ(gravado, caso.recusa.isEmpty()) << caso.nome;
    }
}

// Saving and closing apply the same sum rules. Each refused case is turned down twice, once
// through B_Grava and once through closing, then repaired in the database and closed.
TEST_F(DialogoPagamento, TheDialogClosesOnlyWhenTheSumsAgree)
{
    struct Caso {
        const char* nome;
        // 0 is a cash payment and 1 a payment in instalments.
        int tipo;
        double adiantamento;
        QList<double> componentes;
        QList<double> parcelas;
        QString recusa;        // empty: closes at once
        const char* conserta;  // what makes the sums agree
    };
    // The contract is 1000 throughout. Components of 600 + 400.01 are one cent over and pass; 600
    // + 400.02 are two cents over and do not. With instalments the advance counts too: 200 + 400 +
    // 400 = 1000 agrees, while 200 + 400 + 300 = 900 is short. The repairs bring the sums back to
    // 1000, for example by inserting an instalment of 800 beside the advance of 200.
    const Caso casos[] = {
        {"components within a cent", 0, 0, {600, 400.01}, {}, {}, ""},
        {"components two cents off", 0, 0, {600, 400.02}, {}, kComponentesDiferentes,
         "UPDATE ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE SET VALOR_COMPONENTE = 400 WHERE ID_CTE_COMPONENTES_PAG = 2"},
        {"instalments and advance", 1, 200, {1000}, {400, 400}, {}, ""},
        {"instalments missing", 1, 200, {1000}, {},
         QStringLiteral("Quando o Tipo Pagamento for a Prazo é Necessário ter Pelo Menos uma Parcela. "
                        "Por favor, verifique!"),
         "INSERT INTO ZORVA_FIS.CTE_PAGAMENTO_PRAZO VALUES (9, 1, TRUNC(SYSDATE), 800)"},
        {"instalments short", 1, 200, {1000}, {400, 300},
         QStringLiteral("Quando o Tipo Pagamento for a Prazo é Necessário que a Somatória do Valor Parcelas mais o "
                        "Adiantamento ser igual ao Valor do Contrato. Por favor, verifique!"),
         "UPDATE ZORVA_FIS.CTE_PAGAMENTO_PRAZO SET VALOR_CONTRATO = 400"},
    };
    for (const Caso& caso : casos) {
        // The ids start at 1 again in each case, and rows left from the case before would be added
        // to its sums, so the three tables are emptied.
        for (const char* tabela : {"CTE_PAGAMENTO_FRETE", "CTE_COMPONENTES_PAG_FRETE", "CTE_PAGAMENTO_PRAZO"})
            db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.") + QLatin1String(tabela));
        pagamento(1, {{"TIPO_PAGAMENTO", caso.tipo}, {"VALOR_ADIANTAMENTO", caso.adiantamento}});
        for (int i = 0; i < caso.componentes.size(); ++i)
            componente(i + 1, 1, caso.componentes[i]);
        for (int i = 0; i < caso.parcelas.size(); ++i)
            parcela(i + 1, 1, QDate(2024, 5, 10 + i), caso.parcelas[i]);
        reabreLista();
        script.onModal(QStringLiteral("F_PagamentoFreteCTe_Detalhe"), [&](FormDriver& f) {
            if (!caso.recusa.isEmpty()) {
                script.acknowledge(caso.recusa);
                f.click(QStringLiteral("B_Grava"));
                EXPECT_TRUE(f.isOpen()) << caso.nome;
                // The refusal leaves the payment in edit, so the user can go on correcting it.
                EXPECT_EQ(lista.State(), db::DatasetState::Edit) << caso.nome;
                EXPECT_EQ(script.prompts().back().type, ui::mtError) << caso.nome;
                // The message has to be queued a second time, because the attempt to close runs
                // into the same rule.
                script.acknowledge(caso.recusa);
                f.close();
                EXPECT_TRUE(f.isOpen()) << caso.nome;
                // The repair goes past the open dialog, straight to the table. The close that
                // follows can succeed just because the check takes its sums from the database
                // again.
                db.exec(QLatin1String(caso.conserta));
            }
            // For a case without a refusal this is the first action: the dialog must close with no
            // prompt at all.
            f.close();
        });
        ExecutaPagamentoFrete(nullptr, lista, {}, TComandoRegistro::Altera);
        // Fails when a queued handler or prompt was never used, for example a refusal that did not
        // appear.
        EXPECT_TRUE(script.scriptDone()) << caso.nome;
    }
}

// Asks for the change to cash twice, answering No and then Yes, on a payment whose sums agree: 200
// in advance plus two instalments of 400 make the contract of 1000.
TEST_F(DialogoPagamento, BackToCashPaymentAsksBeforeTheInstalmentsGo)
{
    pagamento(1, {{"TIPO_PAGAMENTO", 1}, {"VALOR_ADIANTAMENTO", 200}});
    componente(1, 1, 1000);
    parcela(1, 1, QDate(2024, 5, 10), 400);
    parcela(2, 1, QDate(2024, 6, 10), 400);
    reabreLista();
    const QString pergunta = QStringLiteral("Deseja realmente Mudar o Tipo Pagamento? Pois Existe Lançamentos de "
                                            "Parcela. Se Continuar Será Apagada.");
    script.onModal(QStringLiteral("F_PagamentoFreteCTe_Detalhe"), [&](FormDriver& f) {
        auto& tela = dialogo(f);
        EXPECT_TRUE(tela.tbsParcelas->TabVisible());
        EXPECT_FALSE(tela.DBEVALORADIANTAMENTO->ReadOnly());

        // No has to undo the choice completely: the type returns to 1, the page stays visible, and
        // both instalments and the advance are kept.
        script.answer(ui::mrNo, pergunta);
        f.choose(QStringLiteral("DBLK_TipoPagamento"), QStringLiteral("0 - Pagamento a Vista"));
        EXPECT_EQ(campo("TIPO_PAGAMENTO").AsInteger(), 1);
        EXPECT_TRUE(tela.tbsParcelas->TabVisible());
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_PRAZO")), 2);
        EXPECT_EQ(campo("VALOR_ADIANTAMENTO").AsFloat(), 200.0);

        script.answer(ui::mrYes, pergunta);
        f.choose(QStringLiteral("DBLK_TipoPagamento"), QStringLiteral("0 - Pagamento a Vista"));
        EXPECT_EQ(campo("TIPO_PAGAMENTO").AsInteger(), 0);
        // Counted before B_Grava is clicked: the instalments leave the table as soon as the
        // question is answered with Yes, not when the payment is saved.
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_PRAZO")), 0);
        EXPECT_EQ(tela.grdParcelas->RowCount(), 0);
        EXPECT_FALSE(tela.B_ModPagPrazo->isEnabled());
        // A cash payment carries no advance, so the value returns to zero and its field is locked.
        EXPECT_EQ(campo("VALOR_ADIANTAMENTO").AsFloat(), 0.0);
        EXPECT_FALSE(tela.tbsParcelas->TabVisible());
        EXPECT_TRUE(tela.DBEVALORADIANTAMENTO->ReadOnly());
        // Saving raises no message, since for a cash payment the component of 1000 is enough to
        // match the contract.
        f.click(QStringLiteral("B_Grava"));
    });
    ExecutaPagamentoFrete(nullptr, lista, {}, TComandoRegistro::Altera);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_FRETE"),
                       QStringLiteral("TIPO_PAGAMENTO = 0 AND VALOR_ADIANTAMENTO = 0")),
              1);
}

// Follows the blocking in both directions on one payment: the account disables the IPEF field, the
// IPEF disables the account fields, and emptying either side frees the other.
TEST_F(DialogoPagamento, TheBankAndTheIpefExcludeEachOther)
{
    pagamento(1);
    componente(1, 1, 1000);
    reabreLista();
    script.onModal(QStringLiteral("F_PagamentoFreteCTe_Detalhe"), [&](FormDriver& f) {
        auto& tela = dialogo(f);
        EXPECT_EQ(tela.DBTBanco->Caption(), QStringLiteral("BANCO DO BRASIL"));
        // The stored bank 1 and agency 1234 block the IPEF from the moment the dialog opens; the
        // menu colour marks the disabled field.
        EXPECT_FALSE(tela.DBECNPJ->isEnabled());
        EXPECT_EQ(tela.DBECNPJ->Color(), ui::clMenu);

        script.acknowledge(QStringLiteral("Banco não encontrado. Por favor, verifique!"));
        digita(f, QStringLiteral("DBEBanco"), QStringLiteral("999"));
        // Leaving the bank field is what looks the code up, so the message must already be queued.
        // An unknown code such as 999 is cleared together with the name, and the focus is sent
        // back to the bank.
        f.focus(QStringLiteral("DBEAgencia"));
        EXPECT_EQ(tela.ActiveControl(), tela.DBEBanco);
        EXPECT_TRUE(campo("CODIGO_BANCO").IsNull());
        EXPECT_TRUE(campo("NOME_BANCO").IsNull());
        EXPECT_EQ(script.prompts().back().type, ui::mtError);

        // an emptied bank frees the IPEF; leaving the agency digit blocks it again while an agency is
        // there
        f.focus(QStringLiteral("DBEAgencia"));
        EXPECT_TRUE(tela.DBECNPJ->isEnabled());
        // The agency is weighed when the digit field is left, which is why the focus passes
        // through DBEDigito both here and after the agency is emptied. With 1234 still present the
        // IPEF is blocked; with an empty agency it is free again.
        f.focus(QStringLiteral("DBEDigito"));
        f.focus(QStringLiteral("DBEChavePix"));
        EXPECT_FALSE(tela.DBECNPJ->isEnabled());
        digita(f, QStringLiteral("DBEAgencia"), QString());
        f.focus(QStringLiteral("DBEDigito"));
        f.focus(QStringLiteral("DBEChavePix"));
        EXPECT_TRUE(tela.DBECNPJ->isEnabled());
        EXPECT_EQ(tela.DBECNPJ->Color(), ui::clWindow);

        digita(f, QStringLiteral("DBECNPJ"), QStringLiteral("11222333000181"));
        f.focus(QStringLiteral("DBEChavePix"));
        // The IPEF closes the whole account at once, including the search button beside the bank.
        for (QWidget* conta : std::initializer_list<QWidget*>{tela.DBEBanco, tela.DBEAgencia, tela.DBEDigito, tela.B_Banco})
            EXPECT_FALSE(conta->isEnabled()) << conta->objectName().toStdString();
        EXPECT_EQ(tela.DBEBanco->Color(), ui::clMenu);

        digita(f, QStringLiteral("DBECNPJ"), QString());
        f.focus(QStringLiteral("DBEChavePix"));
        // The move of the focus to the bank arrives through the event loop, so pending events are
        // handled before it is checked.
        QApplication::processEvents();
        EXPECT_TRUE(tela.DBEBanco->isEnabled());
        EXPECT_EQ(tela.ActiveControl(), tela.DBEBanco);

        digita(f, QStringLiteral("DBEBanco"), QStringLiteral("237"));
        f.focus(QStringLiteral("DBEAgencia"));
        EXPECT_EQ(tela.DBTBanco->Caption(), QStringLiteral("BRADESCO"));
        EXPECT_FALSE(tela.DBECNPJ->isEnabled());
        // The bank is now 237 instead of 1, so leaving asks about the changed data; the answer has
        // to be queued before the click.
        script.answer(ui::mrNo, kDadosAlterados);
        f.click(QStringLiteral("B_Sair"));
    });
    ExecutaPagamentoFrete(nullptr, lista, {}, TComandoRegistro::Altera);
}

// The stored row holds both sides, the default bank 1 and agency 1234 as well as an IPEF. Showing
// the dialog has to settle the conflict by clearing the account.
TEST_F(DialogoPagamento, AStoredIpefWinsOverTheAccountWhenShown)
{
    pagamento(1, {{"CNPJ_EPEF", kCnpjIpef}, {"DIGITO_AGENCIA", "7"}, {"CHAVE_PIX", "pix"}});
    componente(1, 1, 1000);
    reabreLista();
    script.onModal(QStringLiteral("F_PagamentoFreteCTe_Detalhe"), [&](FormDriver& f) {
        auto& tela = dialogo(f);
        for (const char* conta : {"CODIGO_BANCO", "NOME_BANCO", "AGENCIA", "DIGITO_AGENCIA"})
            EXPECT_TRUE(campo(conta).IsNull()) << conta;
        EXPECT_FALSE(tela.DBEBanco->isEnabled());
        EXPECT_TRUE(tela.DBECNPJ->isEnabled());
        // Nothing was typed, yet the prompt about changed data is expected: clearing the account
        // on opening already altered the row.
        script.answer(ui::mrNo, kDadosAlterados);
        f.click(QStringLiteral("B_Sair"));
    });
    ExecutaPagamentoFrete(nullptr, lista, {}, TComandoRegistro::Altera);
}

// The reverse of the opening rule: with an IPEF stored and no bank or agency, a digit entered
// later wins and empties the IPEF.
TEST_F(DialogoPagamento, AnAgencyDigitClearsTheIpef)
{
    pagamento(1, {{"CODIGO_BANCO", QVariant()}, {"AGENCIA", QVariant()}, {"CNPJ_EPEF", kCnpjIpef}, {"CHAVE_PIX", "pix"}});
    componente(1, 1, 1000);
    reabreLista();
    script.onModal(QStringLiteral("F_PagamentoFreteCTe_Detalhe"), [&](FormDriver& f) {
        auto& tela = dialogo(f);
        // The digit control is disabled while an IPEF is present, so it can't be typed into. The
        // field is set directly and the control's exit handler is called by hand, as leaving the
        // control would do.
        campo("DIGITO_AGENCIA").SetValue(QStringLiteral("7"));
        tela.DBEDigitoExit(tela.DBEDigito);
        EXPECT_TRUE(campo("CNPJ_EPEF").IsNull());
        EXPECT_FALSE(tela.DBECNPJ->isEnabled());
        script.answer(ui::mrNo, kDadosAlterados);
        f.click(QStringLiteral("B_Sair"));
    });
    ExecutaPagamentoFrete(nullptr, lista, {}, TComandoRegistro::Altera);
}

// Tries an unknown entity, then one without a trade name, and at last one picked in the search
// window.
TEST_F(DialogoPagamento, TheResponsibleMustBeAnEntity)
{
    pagamento(1);
    componente(1, 1, 1000);
    reabreLista();
    script.onModal(QStringLiteral("F_PagamentoFreteCTe_Detalhe"), [&](FormDriver& f) {
        auto& tela = dialogo(f);
        script.acknowledge(QStringLiteral("Entidade não encontrada. Por favor, verifique!"));
        digita(f, QStringLiteral("DBEResponsavel"), QStringLiteral("99"));
        // Asking for another field triggers the lookup of entity 99. The focus must come back, and
        // both the id and the name are cleared so that no half-valid responsible remains.
        f.focus(QStringLiteral("DBEValorTotalFrete"));
        EXPECT_EQ(tela.ActiveControl(), tela.DBEResponsavel);
        EXPECT_TRUE(campo("ID_RESPONSAVEL_PAGAMENTO").IsNull());
        EXPECT_TRUE(campo("FANTASIA").IsNull());

        // an entity without a trade name is an entity all the same
        digita(f, QStringLiteral("DBEResponsavel"), QStringLiteral("20"));
        f.focus(QStringLiteral("DBEValorTotalFrete"));
        EXPECT_EQ(tela.ActiveControl(), tela.DBEValorTotalFrete);
        EXPECT_EQ(campo("ID_RESPONSAVEL_PAGAMENTO").AsInteger(), 20);

        // The search window opens inside the click on B_Entidade, so its handler is queued first.
        // Typing DEMO and pressing F3 must end with entity 10 chosen.
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [](FormDriver& pesquisa) {
            pesquisa.type(QStringLiteral("Word_Search"), QStringLiteral("DEMO"));
            pesquisa.pressKey(Qt::Key_F3);
        });
        f.click(QStringLiteral("B_Entidade"));
        EXPECT_EQ(campo("ID_RESPONSAVEL_PAGAMENTO").AsInteger(), 10);
        EXPECT_EQ(tela.DBTResponsavel->Caption(), QStringLiteral("DEMO"));
        f.click(QStringLiteral("B_Grava"));
    });
    ExecutaPagamentoFrete(nullptr, lista, {}, TComandoRegistro::Altera);
    // The whole message list is compared: neither the entity without a trade name nor the final
    // save may add a second message.
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Entidade não encontrada. Por favor, verifique!")});
}

// Raises the advance from nothing to 200 and back to 0, and watches the check box that depends on
// it.
TEST_F(DialogoPagamento, TheAdvanceMayBeAnticipatedOnlyWhileThereIsOne)
{
    pagamento(1, {{"TIPO_PAGAMENTO", 1}});
    componente(1, 1, 1000);
    parcela(1, 1, QDate(2024, 5, 10), 1000);
    reabreLista();
    script.onModal(QStringLiteral("F_PagamentoFreteCTe_Detalhe"), [&](FormDriver& f) {
        auto& tela = dialogo(f);
        EXPECT_FALSE(tela.chkPermiteAnteciparAdiantamento->isEnabled());
        digita(f, QStringLiteral("DBEVALORADIANTAMENTO"), QStringLiteral("200"));
        f.focus(QStringLiteral("DBEValorContrato"));
        // Leaving the advance with 200 in it enables the check box and sends the focus there, not
        // to the contract field that was asked for. That move needs the event loop to run first.
        QApplication::processEvents();
        EXPECT_TRUE(tela.chkPermiteAnteciparAdiantamento->isEnabled());
        EXPECT_EQ(tela.ActiveControl(), tela.chkPermiteAnteciparAdiantamento);
        f.click(QStringLiteral("chkPermiteAnteciparAdiantamento"));
        EXPECT_EQ(campo("PERMITE_ANTECIPAR_ADIANTAMENTO").AsInteger(), 1);

        digita(f, QStringLiteral("DBEVALORADIANTAMENTO"), QStringLiteral("0"));
        f.focus(QStringLiteral("DBEValorContrato"));
        // With the advance back at 0 the box must be cleared as well as disabled; otherwise the
        // row would keep a permission for an advance that no longer exists.
        EXPECT_FALSE(tela.chkPermiteAnteciparAdiantamento->isEnabled());
        EXPECT_FALSE(tela.chkPermiteAnteciparAdiantamento->isChecked());
        EXPECT_EQ(campo("PERMITE_ANTECIPAR_ADIANTAMENTO").AsInteger(), 0);
        // The sums agree again: 0 in advance plus the instalment of 1000. With the advance of 200
        // left in place they would come to 1200.
        f.click(QStringLiteral("B_Grava"));
    });
    ExecutaPagamentoFrete(nullptr, lista, {}, TComandoRegistro::Altera);
    EXPECT_TRUE(script.scriptDone());
}

// Works on two payments, so that it shows both that the children of the deleted one go and that
// those of the other stay.
TEST_F(DialogoPagamento, DeletingAPaymentDeletesItsComponentsAndInstalmentsAtOnce)
{
    pagamento(1);
    pagamento(2);
    componente(1, 1, 600);
    componente(2, 1, 400);
    componente(3, 2, 1000);
    parcela(1, 1, QDate(2024, 5, 10), 1000);
    parcela(2, 2, QDate(2024, 5, 10), 1000);
    reabreLista();
    // Counts payments, components and instalments, in that order; the seeded rows give 2, 3 and 2.
    const auto restantes = [this] {
        return QList<int>{db.count(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_FRETE")),
                          db.count(QStringLiteral("ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE")),
                          db.count(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_PRAZO"))};
    };
    script.answer(ui::mrNo, QStringLiteral("Deseja excluir registro?"));
    // No modal handler is queued for a deletion: it asks its question without showing the payment
    // dialog.
    ExecutaPagamentoFrete(nullptr, lista, {}, TComandoRegistro::Exclui);
    EXPECT_EQ(restantes(), QList<int>({2, 3, 2}));

    script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
    ExecutaPagamentoFrete(nullptr, lista, {}, TComandoRegistro::Exclui);
    // Payment 1 takes components 1 and 2 and instalment 1 with it, leaving one row in each table.
    // The next check makes sure that the remaining component is payment 2's.
    EXPECT_EQ(restantes(), QList<int>({1, 1, 1}));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE"), QStringLiteral("ID_CTE_PAGAMENTO_FRETE = 2")),
              1);
    EXPECT_EQ(lista.RecordCount(), 1);
}

// Makes the database refuse to delete the payment after the user has agreed. No child may be lost
// when its payment stays.
TEST_F(DialogoPagamento, AFailedDeleteKeepsTheChildren)
{
    pagamento(1);
    componente(1, 1, 1000);
    reabreLista();
    // The trigger aborts the deletion of the payment row itself and leaves the child tables alone,
    // so children deleted along the way would be missed by the count below.
    db.exec(QStringLiteral("CREATE TRIGGER ZORVA_FIS.TG_TESTE_RECUSA BEFORE DELETE ON ZORVA_FIS.CTE_PAGAMENTO_FRETE "
                           "FOR EACH ROW BEGIN SELECT RAISE(ABORT, 'pagamento preso'); END"));
    // Two prompts come in turn: the confirmation, then the trigger's text shown as an error.
    script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?")).acknowledge(QStringLiteral("pagamento preso"));
    // as the editor's button runs it
    ui::guarded([&] { ExecutaPagamentoFrete(nullptr, lista, {}, TComandoRegistro::Exclui); });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE")), 1);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_FRETE")), 1);
}

} // namespace
} // namespace zorva::cte_test
