// The components and instalments of a freight payment: their dialogs, opened from the payment
// dialog, and the rules of their rows.
#include "test_dialogs_pagamento_fixture.h"

#include "cte/U_CompPagFreteCTe.h"
#include "cte/U_InfoPagPrazoCTe.h"
#include "platform/ui/Abort.h"

namespace zorva::cte_test {
namespace {

// Tests payment children in two ways. Some tests nest the scripts: the handler for the child
// dialog is queued inside the payment dialog's handler, before the click on the button that opens
// it. The table-driven ones need no screen: dialogoSobrePagamento opens the child datasets on the
// current payment and recusada posts rows to them. In both ways the rows left in the tables decide
// the result.
const QDate kMaio10(2024, 5, 10);
const QDate kMaio20(2024, 5, 20);

// Gives the tests a payment dialog that is never shown and a way to post a child row and learn
// whether it was refused. Needs a current payment in lista, so reabreLista comes first.
class FilhosPagamento : public PagamentosDoCte {
protected:
    // The payment dialog on the current payment, not shown: its children open on the payment.
    std::unique_ptr<TF_PagamentoFreteCTe_Detalhe> dialogoSobrePagamento()
    {
        auto tela = std::make_unique<TF_PagamentoFreteCTe_Detalhe>(nullptr, lista, QString());
        // The two queries name the payment's id differently, so each is paired with its own
        // parameter. The value is set before Open, as it selects the rows that are read.
        for (auto [filhos, parametro] : {std::pair{tela->Q_ComponentesPagFrete, "ID_PAGAMENTO_FRETE"},
                                         std::pair{tela->Q_InformacoesPagPrazo, "ID_CTE_PAGAMENTO_FRETE"}}) {
            filhos->ParamByName(QLatin1String(parametro)).SetValue(campo("ID_CTE_PAGAMENTO_FRETE").Value());
            filhos->Open();
        }
        return tela;
    }

    // Posts the row: its refusal shown (and true), or written at once.
    bool recusada(db::Dataset& linha, const QString& mensagem)
    {
        // Queued before Post, because the message appears while the row is being posted.
        if (!mensagem.isEmpty())
            script.acknowledge(mensagem);
        // A refusal arrives as ui::Abort after its message was shown. Other exceptions are not
        // caught here and fail the test.
        try {
            linha.Post();
        } catch (const ui::Abort&) {
            // Leaves the insert or edit, so that the next case starts from a dataset without a
            // pending row.
            linha.Cancel();
            return true;
        }
        // Post alone leaves the row among the dataset's pending updates. ApplyUpdates sends it to
        // the database, where the counts look, and CommitUpdates then clears what was pending.
        linha.ApplyUpdates();
        linha.CommitUpdates();
        return false;
    }
};

// Switches one new component from type 99, which needs a description, to type 04, which must not
// keep the one already typed.
TEST_F(FilhosPagamento, AnOtherComponentNeedsADescriptionThatAnyOtherTypeDrops)
{
    pagamento(1);
    reabreLista();
    script.onModal(QStringLiteral("F_PagamentoFreteCTe_Detalhe"), [&](FormDriver& f) {
        auto& tela = dialogo(f);
        // The payment has no components yet, so there is nothing to alter; the button is enabled
        // once the first one is added.
        EXPECT_FALSE(tela.B_ModPagFrete->isEnabled());
        script.onModal(QStringLiteral("F_CompPagFreteCTe"), [&](FormDriver& c) {
            // The driver hands over the form by its base type. The cast holds because this handler
            // is queued for F_CompPagFreteCTe.
            auto& componente = static_cast<TF_CompPagFreteCTe&>(c.form());
            EXPECT_EQ(componente.Caption(), QStringLiteral("Detalhes Componentes do Pagamento do Frete"));
            EXPECT_FALSE(componente.DBEDescricao->isEnabled());
            c.choose(QStringLiteral("DBLK_Tipo"), QStringLiteral("99 - Outros"));
            EXPECT_TRUE(componente.DBEDescricao->isEnabled());
            digita(c, QStringLiteral("DBEValor"), QStringLiteral("1000,00"));
            // The first attempt has the type 99 and a value but no description, so it is refused
            // and the dialog stays open.
            script.acknowledge(QStringLiteral("É necessário informar a Descrição. Por favor, verifique!"));
            c.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(c.isOpen());
            digita(c, QStringLiteral("DBEDescricao"), QStringLiteral("ESTADIA"));
            // Changing the type disables the description and also nulls its field, so ESTADIA does
            // not reach the row.
            c.choose(QStringLiteral("DBLK_Tipo"), QStringLiteral("04 - Frete"));
            EXPECT_FALSE(componente.DBEDescricao->isEnabled());
            EXPECT_TRUE(componente.DBEDescricao->Field()->IsNull());
            c.click(QStringLiteral("B_Grava"));
        });
        // The inner handler runs within this click; when it returns, the component dialog is gone
        // and the grid already shows the new row.
        f.click(QStringLiteral("B_AddCompPag"));
        EXPECT_EQ(F_CompPagFreteCTe, nullptr);
        EXPECT_EQ(tela.grdComponentes->RowCount(), 1);
        EXPECT_EQ(tela.grdComponentes->CellText(0, 0), QStringLiteral("04 - Frete"));
        EXPECT_TRUE(tela.B_ModPagFrete->isEnabled());
        // Closes without a prompt, since the new component of 1000 equals the payment's contract.
        f.close();
    });
    ExecutaPagamentoFrete(nullptr, lista, {}, TComandoRegistro::Altera);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE"),
                       QStringLiteral("ID_CTE_COMPONENTES_PAG = 1 AND ID_CTE_PAGAMENTO_FRETE = 1 AND "
                                      "TIPO_COMPONENTE = '04' AND VALOR_COMPONENTE = 1000 AND DESCRICAO IS NULL AND "
                                      "TRANSP_ALTO_DESEMPENHO = 0")),
              1);
}

// A component needs the id of a stored payment, so adding one to a new payment has to write the
// payment first, although B_Grava was not clicked.
TEST_F(FilhosPagamento, AComponentOfANewPaymentFindsThePaymentWritten)
{
    script.onModal(QStringLiteral("F_PagamentoFreteCTe_Detalhe"), [&](FormDriver& f) {
        f.choose(QStringLiteral("DBLK_TipoPagamento"), QStringLiteral("0 - Pagamento a Vista"));
        digita(f, QStringLiteral("DBEValorTotalFrete"), QStringLiteral("500"));
        digita(f, QStringLiteral("DBEBanco"), QStringLiteral("1"));
        digita(f, QStringLiteral("DBEAgencia"), QStringLiteral("99"));
        digita(f, QStringLiteral("DBEValorContrato"), QStringLiteral("500"));
        script.onModal(QStringLiteral("F_CompPagFreteCTe"), [&](FormDriver& c) {
            // Checked while the component dialog is open: the payment's row must already be in the
            // table at this point.
            EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_FRETE"), QStringLiteral("VALOR_CONTRATO = 500")), 1);
            c.choose(QStringLiteral("DBLK_Tipo"), QStringLiteral("01 - Vale Pedágio"));
            digita(c, QStringLiteral("DBEValor"), QStringLiteral("500"));
            c.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("B_AddCompPag"));
        // The payment now exists in the database, so the list goes on in Edit, not in Insert.
        EXPECT_EQ(lista.State(), db::DatasetState::Edit);
        // The component of 500 matches the contract of 500, so closing meets no refusal.
        f.close();
    });
    ExecutaPagamentoFrete(nullptr, lista, {}, TComandoRegistro::Novo);
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE"),
                       QStringLiteral("ID_CTE_PAGAMENTO_FRETE = 1 AND TIPO_COMPONENTE = '01'")),
              1);
    // One record in the list: writing the payment early must not lead to a second one.
    EXPECT_EQ(lista.RecordCount(), 1);
}

// Posts three components straight to the dataset. The first lacks a type, the second a value, and
// the third is complete and is the one row expected at the end.
TEST_F(FilhosPagamento, AComponentNeedsItsTypeAndValue)
{
    pagamento(1);
    reabreLista();
    const auto tela = dialogoSobrePagamento();
    db::Dataset& componentes = *tela->Q_ComponentesPagFrete;
    struct Caso {
        QVariant tipo;
        QVariant valor;
        QString recusa;
    };
    const Caso casos[] = {
        {QVariant(), 10, QStringLiteral("É necessário informar o Tipo do Componente. Por favor, verifique!")},
        {"02", QVariant(), QStringLiteral("É necessário informar o Valor do Componente. Por favor, verifique!")},
        {"02", 10, {}},
    };
    for (const Caso& caso : casos) {
        componentes.Insert();
        componentes.FieldByName(QStringLiteral("TIPO_COMPONENTE")).SetValue(caso.tipo);
        componentes.FieldByName(QStringLiteral("VALOR_COMPONENTE")).SetValue(caso.valor);
        EXPECT_EQ(recusada(componentes, caso.recusa), !caso.recusa.isEmpty()) << caso.recusa.toStdString();
    }
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE")), 1);
}

// The limit is the latest due date among the instalments of the same payment, 20 May here. If
// payment 2's date in December counted, the accepted dates below would be refused.
TEST_F(FilhosPagamento, AnInstalmentFallsDueNoEarlierThanTheLatestOne)
{
    pagamento(1, {{"TIPO_PAGAMENTO", 1}});
    pagamento(2, {{"TIPO_PAGAMENTO", 1}});
    parcela(101, 1, kMaio10, 400);
    parcela(102, 1, kMaio20, 300);
    parcela(103, 2, QDate(2024, 12, 1), 1000); // another payment's instalments do not count
    reabreLista();
    const auto tela = dialogoSobrePagamento();
    db::Dataset& parcelas = *tela->Q_InformacoesPagPrazo;
    const QString anterior = QStringLiteral("A Data de Vencimento da Parcela precisa ser Maior que o Vencimento "
                                            "Anterior. Por favor, verifique!");
    struct Caso {
        const char* nome;
        qint64 parcela; // 0: a new one
        QVariant vencimento;
        QVariant valor;
        QString recusa;
    };
    // Marks a column that the case leaves alone. A null QVariant can't serve for that, as it means
    // emptying the field.
    const QVariant inalterado = QStringLiteral("=");
    // The latest date is 20 May. A new instalment on 19 May is refused, and so is moving 101 from
    // 10 to 15 May, but one on 20 May itself passes. Altering just the value of 101 is accepted
    // although its date lies before the latest, so an unchanged date is not checked again.
    // Accepted rows stay for the cases after them.
    const Caso casos[] = {
        {"no due date", 0, QVariant(), 100,
         QStringLiteral("É necessário informar a Data de Vencimento. Por favor, verifique!")},
        {"no value", 0, QDateTime(kMaio20, {}), QVariant(),
         QStringLiteral("É necessário informar o Valor Parcela. Por favor, verifique!")},
        {"value of zero", 0, QDateTime(kMaio20, {}), 0,
         QStringLiteral("O Valor Parcela deve ser maior que Zero. Por favor, verifique!")},
        {"a day before the latest", 0, QDateTime(kMaio20.addDays(-1), {}), 100, anterior},
        {"the earlier one moved, still before the latest", 101, QDateTime(QDate(2024, 5, 15), {}), inalterado, anterior},
        {"the earlier one's value only", 101, inalterado, 450, {}},
        {"the same day as the latest", 0, QDateTime(kMaio20, {}), 100, {}},
        {"the latest moved later", 102, QDateTime(QDate(2024, 6, 1), {}), inalterado, {}},
    };
    for (const Caso& caso : casos) {
        if (caso.parcela == 0) {
            parcelas.Insert();
        } else {
            // Stops the test when the row is missing, as Edit would otherwise change whichever
            // instalment is current.
            ASSERT_TRUE(parcelas.Locate(QStringLiteral("ID_CTE_PAGAMENTO_PRAZO"), caso.parcela)) << caso.nome;
            parcelas.Edit();
        }
        if (caso.vencimento != inalterado)
            parcelas.FieldByName(QStringLiteral("DATA_VENCIMENTO")).SetValue(caso.vencimento);
        if (caso.valor != inalterado)
            parcelas.FieldByName(QStringLiteral("VALOR_CONTRATO")).SetValue(caso.valor);
        EXPECT_EQ(recusada(parcelas, caso.recusa), !caso.recusa.isEmpty()) << caso.nome;
    }
    // The two seeded instalments plus the one accepted insertion make 3; the refused ones left
    // nothing behind.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_PRAZO"), QStringLiteral("ID_CTE_PAGAMENTO_FRETE = 1")), 3);
    // Shows that the accepted alteration of 101 reached the table and replaced its 400.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT VALOR_CONTRATO FROM ZORVA_FIS.CTE_PAGAMENTO_PRAZO "
                                       "WHERE ID_CTE_PAGAMENTO_PRAZO = 101")),
              QVariant(450));
}

// Begins with sums that do not agree, 200 in advance plus an instalment of 300 against a contract
// of 1000, and brings them together and apart again through the dialog's buttons.
TEST_F(FilhosPagamento, InstalmentsAreAddedAlteredAndDeletedFromThePaymentDialog)
{
    pagamento(1, {{"TIPO_PAGAMENTO", 1}, {"VALOR_ADIANTAMENTO", 200}});
    componente(1, 1, 1000);
    parcela(101, 1, kMaio10, 300);
    reabreLista();
    // Fixes the clock, so the date that btnHoje fills in is known. The later query looks for 1
    // June without a time, so the 9:30 must not be stored.
    script.setNow(QDateTime(QDate(2024, 6, 1), QTime(9, 30)));
    script.onModal(QStringLiteral("F_PagamentoFreteCTe_Detalhe"), [&](FormDriver& f) {
        auto& tela = dialogo(f);
        tela.pgcPagamento->setActivePage(tela.tbsParcelas);
        script.onModal(QStringLiteral("F_InfoPagPrazoCTe"), [&](FormDriver& p) {
            EXPECT_EQ(p.form().Caption(), QStringLiteral("Detalhes Informações do Pagamento a Prazo"));
            p.click(QStringLiteral("btnHoje"));
            digita(p, QStringLiteral("DBEValorParcela"), QStringLiteral("400"));
            p.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("B_AddInfoPrazo"));
        EXPECT_EQ(tela.grdParcelas->RowCount(), 2);

        // Goes back to the instalment of 10 May before altering it. Raising it from 300 to 400
        // makes 200 + 400 + 400 = 1000.
        tela.Q_InformacoesPagPrazo->First();
        script.onModal(QStringLiteral("F_InfoPagPrazoCTe"), [&](FormDriver& p) {
            digita(p, QStringLiteral("DBEValorParcela"), QStringLiteral("400"));
            p.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("B_ModPagPrazo"));
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_PRAZO"),
                           QStringLiteral("VALOR_CONTRATO = 400 AND DATA_VENCIMENTO IN (:A, :B)"),
                           {{"A", QDateTime(kMaio10, {})}, {"B", QDateTime(QDate(2024, 6, 1), {})}}),
                  2);

        // Selects the instalment of 1 June. Once it is deleted, 200 + 400 = 600 falls short of the
        // contract, and the attempt to close is refused.
        tela.Q_InformacoesPagPrazo->Last();
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
        f.click(QStringLiteral("B_ExcluiPagPrazo"));
        EXPECT_EQ(tela.grdParcelas->RowCount(), 1);
        // One word of the refusal is given here in place of the full message.
        script.acknowledge(QStringLiteral("Somatória"));
        f.close();
        EXPECT_TRUE(f.isOpen());
        // The one instalment left is enough to raise the question. No keeps the payment in
        // instalments, so the same choice asks again, and Yes then removes the row.
        script.answer(ui::mrNo, QStringLiteral("Deseja realmente Mudar o Tipo Pagamento?"));
        f.choose(QStringLiteral("DBLK_TipoPagamento"), QStringLiteral("0 - Pagamento a Vista"));
        script.answer(ui::mrYes, QStringLiteral("Deseja realmente Mudar o Tipo Pagamento?"));
        f.choose(QStringLiteral("DBLK_TipoPagamento"), QStringLiteral("0 - Pagamento a Vista"));
        // As a cash payment it needs no instalments, and its component of 1000 matches the
        // contract, so it can be saved.
        f.click(QStringLiteral("B_Grava"));
    });
    ExecutaPagamentoFrete(nullptr, lista, {}, TComandoRegistro::Altera);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_PRAZO")), 0);
}

} // namespace
} // namespace zorva::cte_test
