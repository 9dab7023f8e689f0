// The editor's own tabs around the title's lists: the invoices of the invoice tab with the paid
// value of the title's own due date, an advance's compensations and the titles it paid, the
// observation of an occurrence, and the cost split taken from an apportionment table.
#include "FixturePagar.h"
#include "main/CaseName.h"

#include "platform/ui/Control.h"
#include "database/FaultInjector.h"

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

QStringList coluna(const ui::TDBGrid& grade, const char* campo)
{
    QStringList valores;
    for (int i = 0; i < grade.RowCount(); ++i)
        valores << grade.Row(i).DisplayText(QString::fromLatin1(campo));
    return valores;
}

class AbasSublistas : public FixturePagar {
protected:
    void nota(qint64 chave, double total)
    {
        db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"),
                  {{"SEQUENCIAL_NOTA_ENTRADA", chave}, {"NOTA_ENTRADA", chave + 4000}, {"SERIE", "1"}, {"VALOR_TOTAL", total}});
    }
    void vencimento(qint64 nota, qint64 titulo, double pago)
    {
        db.insert(QStringLiteral("ZORVA_MAT.VENCIMENTOS_NOTA"),
                  {{"SEQUENCIAL_NOTA_ENTRADA", nota}, {"SEQUENCIAL_TITULO_PAGAR", titulo}, {"VALOR", pago}, {"VALOR_PAGO", pago}});
    }
};

TEST_F(AbasSublistas, EachTitleListsTheInvoiceOnceWithItsOwnDueDate)
{
    nota(77, 100.0);
    db.insert(QStringLiteral("ZORVA_MAT.ORDEM_COMPRA_ENTREGUE"), {{"SEQUENCIAL_NOTA_ENTRADA", 77}, {"NUMERO_ORDEM_COMPRA", 912}});
    db.insert(QStringLiteral("ZORVA_MAT.ORDEM_COMPRA_ENTREGUE"), {{"SEQUENCIAL_NOTA_ENTRADA", 77}, {"NUMERO_ORDEM_COMPRA", 35}});
    titulo(1, 10, {{"ORIGEM", "M"}, {"SEQUENCIAL_NOTA_ENTRADA", 77}, {"VALOR", 60.0}});
    titulo(2, 40, {{"ORIGEM", "M"}, {"SEQUENCIAL_NOTA_ENTRADA", 77}, {"VALOR", 40.0}});
    vencimento(77, 1, 60.0);
    vencimento(77, 2, 40.0);
    editaNaAba(2, &TF_Titulo_Pagar_Detalhe::TabSheet6, [&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
        EXPECT_EQ(editor.TabSheet6->Caption(), QStringLiteral("Nota Entrada"));
        EXPECT_EQ(coluna(*editor.DBGridNotas, "NOTA_ENTRADA"), QStringList{"4077"});
        EXPECT_EQ(coluna(*editor.DBGridNotas, "VALOR_PAGO"), QStringList{"40,00"});
        EXPECT_EQ(coluna(*editor.DBGridNotas, "VALOR_TOTAL"), QStringList{"100,00"});
        EXPECT_EQ(coluna(*editor.DBGridNotas, "ORDEM_COMPRA"), QStringList{"35, 912"});
        EXPECT_TRUE(editor.b_AnexosNota->isEnabled());
        EXPECT_FALSE(editor.pnlCompensacao->isVisibleTo(editor.TabSheet6)) << "not an advance";
    });
}

TEST_F(AbasSublistas, AnInvoiceWithoutDueDatesIsListedByTheTitleThatPointsToIt)
{
    nota(78, 321.0);
    titulo(1, 10, {{"ORIGEM", "M"}, {"SEQUENCIAL_NOTA_ENTRADA", 78}, {"VALOR", 321.0}});
    titulo(2, 10, {{"ORIGEM", "M"}});
    editaNaAba(1, &TF_Titulo_Pagar_Detalhe::TabSheet6, [&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
        EXPECT_EQ(coluna(*editor.DBGridNotas, "VALOR_PAGO"), QStringList{"321,00"});
        EXPECT_EQ(editor.DBGridNotas->FooterText(7), QStringLiteral("321,00"));
    });
    editaNaAba(2, &TF_Titulo_Pagar_Detalhe::TabSheet6, [&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
        EXPECT_EQ(editor.DBGridNotas->RowCount(), 0);
        EXPECT_FALSE(editor.b_AnexosNota->isEnabled());
    });
}

struct CasoCompensacao {
    const char* nome;
    double pagoComAdiantamento; // a title the advance paid (0: none)
    const char* compensado;
    const char* saldo;
};

class Compensacao : public AbasSublistas, public ::testing::WithParamInterface<CasoCompensacao> {};

TEST_P(Compensacao, TheAdvanceShowsWhatCompensatedIt)
{
    const CasoCompensacao& caso = GetParam();
    db.insert(QStringLiteral("ZORVA_GER.EMPENHO"), {{"CODIGO_EMPENHO", 53501}, {"DESCRICAO", "ADIANTAMENTOS"}});
    titulo(10, -10, {{"ORIGEM", "A"}, {"VALOR", 200.0}, {"NUMERO_TITULO", "AD-10"}});
    db.insert(QStringLiteral("ZORVA_FIN.CUSTO_TITULO_PAGAR"),
              {{"ID_CUSTO_TITULO_PAGAR", 53501}, {"SEQUENCIAL_TITULO_PAGAR", 10}, {"CODIGO_EMPENHO", 53501}, {"VALOR", 200.0}});
    nota(77, 100.0);
    nota(78, 50.0);
    vencimento(77, 10, 100.0);
    vencimento(78, 10, 50.0);
    if (caso.pagoComAdiantamento > 0) {
        titulo(11, 5, {{"NUMERO_TITULO", "NF-11"}, {"DATA_BAIXA", hoje(-1)}});
        db.insert(QStringLiteral("ZORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO"),
                  {{"ID_PAGAMENTO_TIT_ADIANTAMENTO", 1}, {"SEQUENCIAL_TITULO_PAGAR", 11}, {"SEQUENCIAL_TITULO_ADIANTAMENTO", 10},
                   {"VALOR_PAGO", caso.pagoComAdiantamento}});
    }
    listaOculta();
    editaNaAba(10, &TF_Titulo_Pagar_Detalhe::TabSheet6, [&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
        EXPECT_EQ(editor.TabSheet6->Caption(), QStringLiteral("Compensação"));
        EXPECT_TRUE(editor.pnlCompensacao->isVisibleTo(editor.TabSheet6));
        EXPECT_TRUE(editor.gbTipoBaixa->isVisibleTo(editor.TabSheet6));
        EXPECT_EQ(editor.lblValorAdiantamento->Caption(), QStringLiteral("200,00"));
        EXPECT_EQ(editor.lblCompensado->Caption(), QString::fromUtf8(caso.compensado));
        EXPECT_EQ(editor.lblRessarcido->Caption(), QStringLiteral("0,00"));
        EXPECT_EQ(editor.lblSaldo->Caption(), QString::fromUtf8(caso.saldo));
        EXPECT_EQ(coluna(*editor.DBGridNotas, "VALOR_PAGO"), (QStringList{"100,00", "50,00"}));
        if (caso.pagoComAdiantamento > 0) {
            EXPECT_EQ(coluna(*editor.DBGridTipoBaixa, "NUMERO_TITULO"), QStringList{"NF-11"});
            EXPECT_EQ(coluna(*editor.DBGridTipoBaixa, "RAZAO_SOCIAL"), QStringList{"FORNECEDOR ALFA"});
        } else {
            EXPECT_EQ(editor.DBGridTipoBaixa->RowCount(), 0);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Casos, Compensacao,
                         ::testing::Values(CasoCompensacao{"TwoInvoices", 0, "150,00", "50,00"},
                                           CasoCompensacao{"TwoInvoicesAndAPaidTitle", 30, "180,00", "20,00"}),
                         test::CaseName());

class ObservacaoOcorrencia : public AbasSublistas {
protected:
    ObservacaoOcorrencia()
    {
        titulo(1, 10);
        db.insert(QStringLiteral("ZORVA_FIN.OCORRENCIA_PAGAR"), {{"ID_OCORRENCIA_PAGAR", 53501}, {"DESCRICAO", "PRORROGAÇÃO"}});
        db.insert(QStringLiteral("ZORVA_FIN.HISTORICO_OCORRENCIA"),
                  {{"ID_HISTORICO_OCORRENCIA", 53501}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"ID_OCORRENCIA_PAGAR", 53501},
                   {"DATA_CRIACAO", hoje(-1)}, {"COMPLEMENTO", "."}, {"OBSERVACAO", observacao}});
    }
    const QString observacao = QStringLiteral("Prorrogado a pedido do fornecedor;\nnova data combinada por telefone.");
};

TEST_F(ObservacaoOcorrencia, AClickOnTheDescriptionShowsTheObservation)
{
    editaNaAba(1, &TF_Titulo_Pagar_Detalhe::TabSheet5, [&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Ocorrencia"), [&](FormDriver& v) {
            EXPECT_EQ(v.form().windowTitle(), QStringLiteral("Observação"));
            EXPECT_EQ(v.find<ui::TMemo>(QStringLiteral("Memo1")).toPlainText(), observacao);
            v.close();
        });
        editor.DBGridOcorrencia->setCurrentIndex(editor.DBGridOcorrencia->model()->index(0, 4));
        emit editor.DBGridOcorrencia->clicked(editor.DBGridOcorrencia->model()->index(0, 4));
        EXPECT_TRUE(script.scriptDone());
        // Another column shows nothing.
        emit editor.DBGridOcorrencia->clicked(editor.DBGridOcorrencia->model()->index(0, 2));
    });
}

class TabelaRateio : public AbasSublistas {
protected:
    TabelaRateio()
    {
        db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"PLANO_CONTAS_UNIFICADO", 1}});
        db.insert(QStringLiteral("ZORVA_GER.EMPENHO"), {{"CODIGO_EMPENHO", 53501}, {"DESCRICAO", "ADMINISTRAÇÃO"}});
        db.insert(QStringLiteral("ZORVA_GER.EMPENHO"), {{"CODIGO_EMPENHO", 53502}, {"DESCRICAO", "OPERAÇÃO"}});
        db.insert(QStringLiteral("ZORVA_GER.TABELA_RATEIO"), {{"ID_TABELA_RATEIO", 7}, {"DESCRICAO", "RATEIO ADM"}});
        db.insert(QStringLiteral("ZORVA_GER.TABELA_RATEIO_ITEM"),
                  {{"ID_TABELA_RATEIO_ITEM", 1}, {"ID_TABELA_RATEIO", 7}, {"CODIGO_EMPENHO", 53501}, {"PERCENTUAL", 60.0}});
        db.insert(QStringLiteral("ZORVA_GER.TABELA_RATEIO_ITEM"),
                  {{"ID_TABELA_RATEIO_ITEM", 2}, {"ID_TABELA_RATEIO", 7}, {"CODIGO_EMPENHO", 53502}, {"PERCENTUAL", 40.0}});
        titulo(1, 10, {{"VALOR", 100.01}});
    }
    void aplica(ui::TModalResult resposta)
    {
        editaNaAba(1, &TF_Titulo_Pagar_Detalhe::TabSheet2, [&](FormDriver& f, TF_Titulo_Pagar_Detalhe& editor) {
            EXPECT_TRUE(editor.pnlTabelaRateio->isVisibleTo(editor.TabSheet2));
            f.type(QStringLiteral("edtTabelaRateio"), QStringLiteral("7"));
            f.focus(QStringLiteral("b_AplicaTabelaRateio"));
            EXPECT_EQ(editor.lblDescricaoTabelaRateio->Caption(), QStringLiteral("RATEIO ADM"));
            script.answer(resposta, QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela RATEIO ADM?"));
            f.click(QStringLiteral("b_AplicaTabelaRateio"));
            EXPECT_EQ(editor.DBGridCusto->RowCount(), resposta == ui::mrYes ? 2 : 0);
            lista->Q_TituloPagar->Cancel();
        });
    }
};

TEST_F(TabelaRateio, TheTableSplitsTheValueToTheCent)
{
    aplica(ui::mrYes);
    const auto parte = [&](int empenho) {
        return db.scalar(QStringLiteral("SELECT VALOR FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1"
                                        " AND CODIGO_EMPENHO = %1").arg(empenho))
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(parte(53501), 60.01);
    EXPECT_DOUBLE_EQ(parte(53502), 40.0) << "the last line takes what rounding left";
}

TEST_F(TabelaRateio, NoLeavesTheSplitAlone)
{
    aplica(ui::mrNo);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.CUSTO_TITULO_PAGAR")), 0);
}

TEST_F(TabelaRateio, AFailedWriteLeavesTheSplitAsItWasAndARetryStoresIt)
{
    // A settled title that did not change is not saved first: the table's writes are the only ones.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET DATA_BAIXA = TRUNC(SYSDATE) - 1"));
    db.insert(QStringLiteral("ZORVA_FIN.CUSTO_TITULO_PAGAR"),
              {{"ID_CUSTO_TITULO_PAGAR", 53501}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"CODIGO_EMPENHO", 53501}, {"VALOR", 100.01}});
    // The split as "commitment=value" pairs in commitment order.
    const auto partes = [&] {
        QStringList linhas;
        for (int empenho : {53501, 53502}) {
            const QVariant valor = db.scalar(QStringLiteral("SELECT SUM(VALOR) FROM ZORVA_FIN.CUSTO_TITULO_PAGAR"
                                                            " WHERE CODIGO_EMPENHO = %1").arg(empenho));
            if (!valor.isNull())
                linhas << QStringLiteral("%1=%2").arg(empenho).arg(valor.toDouble());
        }
        return linhas.join(' ') + QStringLiteral(" (%1 rows)").arg(db.count(QStringLiteral("ZORVA_FIN.CUSTO_TITULO_PAGAR")));
    };
    listaOculta();
    editaNaAba(1, &TF_Titulo_Pagar_Detalhe::TabSheet2, [&](FormDriver& f, TF_Titulo_Pagar_Detalhe& editor) {
        f.type(QStringLiteral("edtTabelaRateio"), QStringLiteral("7"));
        const QString pergunta = QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela RATEIO ADM?");
        int pontos = 0;
        {
            test::FaultInjector contagem(db);
            script.answer(ui::mrYes, pergunta);
            f.click(QStringLiteral("b_AplicaTabelaRateio"));
            pontos = contagem.writes();
            EXPECT_EQ(partes(), QStringLiteral("53501=60.01 53502=40 (2 rows)"));
            // Back to the one row of the fixture, for the faults below.
            db.exec(QStringLiteral("DELETE ZORVA_FIN.CUSTO_TITULO_PAGAR"));
            db.insert(QStringLiteral("ZORVA_FIN.CUSTO_TITULO_PAGAR"), {{"ID_CUSTO_TITULO_PAGAR", 53501}, {"SEQUENCIAL_TITULO_PAGAR", 1},
                                                                      {"CODIGO_EMPENHO", 53501}, {"VALOR", 100.01}});
        }
        ASSERT_GE(pontos, 3) << "the old row out, two rows in";
        for (int ponto = 1; ponto <= pontos; ++ponto) {
            const test::Snapshot antes = test::snapshot(db);
            test::FaultInjector falhas(db);
            falhas.failAt(ponto);
            script.answer(ui::mrYes, pergunta);
            script.acknowledge(test::FaultInjector::message());
            f.click(QStringLiteral("b_AplicaTabelaRateio"));
            EXPECT_TRUE(falhas.fired()) << ponto;
            EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty()) << ponto << test::diff(antes, test::snapshot(db)).toStdString();
            EXPECT_TRUE(script.scriptDone()) << ponto;
            EXPECT_EQ(editor.edtTabelaRateio->text(), QStringLiteral("7"));
        }
        script.answer(ui::mrYes, pergunta);
        f.click(QStringLiteral("b_AplicaTabelaRateio"));
        EXPECT_EQ(partes(), QStringLiteral("53501=60.01 53502=40 (2 rows)"));
        lista->Q_TituloPagar->Cancel();
    });
}

} // namespace
} // namespace zorva::pagar_test
