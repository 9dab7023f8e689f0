// "Detalhes da Devolução": the goods return behind a receivable title, read-only, from the payables
// approval screen (with its order and its title for viewing) and from the return order entry's
// "&Devolução" over the host's title history.
#include "FixtureDevolucao.h"

#include "receivables/U_Devolucao/U_AprovacaoTituloPagarDetalhe.h"
#include "receivables/U_Devolucao/U_DevolucaoDigitacaoPedido/U_DevolucaoDigitacaoPedido.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe/U_Titulo_Receber_Novo_Detalhe.h"

namespace zorva::devolucao_test {
namespace {

class AprovacaoFake : public TF_AprovacaoTituloPagar {
public:
    QVariant SequencialTituloReceber() override { return titulo; }
    QVariant CodigoEmpresa() override { return 1; }
    void setTimer1Enabled(bool ligado) override { timer = ligado; }
    QVariant titulo;
    bool timer = false;
};

class HistoricoFake : public TelaHistoricoTituloReceber {
public:
    QVariant SequencialTituloReceber() override { return titulo; }
    QVariant titulo;
};

class Detalhes : public Pedido {
protected:
    void SetUp() override
    {
        Pedido::SetUp();
        db.exec("UPDATE ZORVA_FIN.REPRESENTANTE SET RAZAO_SOCIAL = 'JOÃO AGENTE COMERCIAL'");
        db.insert("ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 46054}, {"CODIGO_PRODUTO", "4654"}, {"DESCRICAO", "PICANHA"}});
        db.insert("ZORVA_FIN.CLIENTE", {{"CODIGO_CLIENTE", 46011}, {"RAZAO_SOCIAL", "OUTRO CLIENTE"}});
        for (const auto& [chave, numero] : {std::pair{46070, "4601-1"}, std::pair{46071, "4601-2"}})
            db.insert("ZORVA_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", chave}, {"NUMERO_TITULO", numero},
                                                   {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 46010},
                                                   {"CODIGO_REPRESENTANTE", 46020}, {"VALOR", 3092}});
        db.insert("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 46070}, {"NUMERO_PEDIDO", 46001}});
        for (const int nota : {4602, 4601})
            db.insert("ZORVA_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA", nota + 50000}, {"NUMERO_PEDIDO", 46001}, {"NOTA_SAIDA", nota}});
        db.insert("ZORVA_FIN.INSTRUCAO_COBRANCA", {{"CODIGO_INSTRUCAO_COBRANCA", 71}, {"DESCRICAO", "ABATIMENTO"}});
        db.insert("ZORVA_FIN.INSTRUCAO_TITULO", {{"SEQUENCIAL_INSTRUCAO_RECEBER", 1}, {"SEQUENCIAL_TITULO_RECEBER", 46070},
                                                 {"CODIGO_INSTRUCAO_COBRANCA", 71}, {"COMPLEMENTO", "279"},
                                                 {"USUARIO_CRIACAO", "DEMO"}, {"OBSERVACAO", QString(300, QLatin1Char('x'))}});
        db.insert("ZORVA_VEN.MOTIVO_DEVOLUCAO_VENDA", {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", 46043}, {"DESCRICAO", "AVARIA"}});
        // The returned items with their discounts and type letters, one of them unknown, and an
        // item that came back without a discount.
        const std::tuple<int, int, double, double, const char*> itens[] = {
            {1, 46051, 10, 215, "D"}, {2, 46052, 5, 64, "Q"}, {3, 46053, 1, 90, "X"}, {4, 46054, 0, 0, "D"}};
        for (const auto& [item, produto, devolvida, desconto, tipo] : itens)
            db.insert("ZORVA_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", item}, {"NUMERO_PEDIDO", 46001},
                                                {"SEQUENCIAL_PRODUTO", produto}, {"QUANTIDADE", 100},
                                                {"QUANTIDADE_DEVOLVIDA", devolvida}, {"DESCONTO", desconto},
                                                {"CODIGO_MOTIVO_DEVOLUCAO", 46043}, {"TIPO_DEVOLUCAO", tipo}});
        db.insert("ZORVA_FIN.ESPECIE_COMISSAO", {{"SEQUENCIAL_ESPECIE_COMISSAO", 1}, {"NOME", "VENDA"}, {"OPERACAO", "C"}});
        db.insert("ZORVA_FIN.ESPECIE_COMISSAO", {{"SEQUENCIAL_ESPECIE_COMISSAO", 2}, {"NOME", "ESTORNO"}, {"OPERACAO", "D"}});
        db.insert("ZORVA_FIN.CONTA_CORRENTE_AGENTE", {{"ID_CONTA_CORRENTE_AGENTE", 1}, {"SEQUENCIAL_PEDIDO", 46001},
                                                      {"SEQUENCIAL_ESPECIE_COMISSAO", 1}, {"TIPO_LIBERACAO", "F"},
                                                      {"VALOR", 92.76}, {"VALOR_BASE", 3092}, {"ALIQUOTA_COMISSAO", 3}});
        db.insert("ZORVA_FIN.CONTA_CORRENTE_AGENTE", {{"ID_CONTA_CORRENTE_AGENTE", 2}, {"SEQUENCIAL_PEDIDO", 46001},
                                                      {"SEQUENCIAL_PRODUTO", 46051}, {"SEQUENCIAL_ESPECIE_COMISSAO", 2},
                                                      {"TIPO_LIBERACAO", "D"}, {"VALOR", 6.45}, {"VALOR_BASE", 215}});
        F_AprovacaoTituloPagar = &aprovacao;
        F_HistoricoTituloReceber = &historico;
    }
    void TearDown() override
    {
        F_AprovacaoTituloPagar = nullptr;
        F_HistoricoTituloReceber = nullptr;
        Pedido::TearDown();
    }
    void mostra(bool historicoModo, const std::function<void(FormDriver&, TF_AprovacaoTituloPagarDetalhe&)>& conduz)
    {
        auto* tela = new TF_AprovacaoTituloPagarDetalhe();
        tela->titulo_historico = historicoModo;
        script.onModal("F_AprovacaoTituloPagarDetalhe", [&](FormDriver& f) {
            conduz(f, *tela);
            if (f.isOpen())
                f.close();
        });
        tela->ShowModal();
        tela->Free();
    }
    static QStringList linhas(ui::TDBGrid& grade)
    {
        QStringList todas;
        for (int linha = 0; linha < grade.RowCount(); ++linha) {
            QStringList celulas;
            for (int coluna = 0; coluna < grade.ColumnCount(); ++coluna)
                celulas << grade.CellText(linha, coluna);
            todas << celulas.join('|');
        }
        return todas;
    }
    AprovacaoFake aprovacao;
    HistoricoFake historico;
};

TEST_F(Detalhes, ModoAprovacaoMostraADevolucaoDoTitulo)
{
    aprovacao.titulo = 46070;
    mostra(false, [&](FormDriver&, TF_AprovacaoTituloPagarDetalhe& t) {
        EXPECT_EQ(t.windowTitle(), QStringLiteral("Detalhes da Devolução"));
        EXPECT_EQ(t.dbPedido->text(), "46001");
        EXPECT_EQ(t.dbNotaFiscal->text(), "4601, 4602");
        EXPECT_EQ(t.dbTitulo->text(), "4601-1");
        EXPECT_EQ(t.dbAgente->text(), QStringLiteral("00046020 - JOÃO AGENTE COMERCIAL"));
        EXPECT_EQ(t.PageControl1->ActivePage(), t.tsInstrucoes);
        EXPECT_TRUE(t.b_imprime->isEnabled());
        for (ui::TDBGrid* grade : {t.DBGrid1, t.DBGrid2, t.DBGrid3})
            EXPECT_TRUE(grade->ReadOnly());
        const QStringList instrucoes = linhas(*t.DBGrid1);
        ASSERT_EQ(instrucoes.size(), 1);
        EXPECT_EQ(instrucoes[0].section('|', 1), QStringLiteral("DEMO|ABATIMENTO|279|") + QString(250, QLatin1Char('x')));
        // Only the items given back with a discount; a letter outside the four shows no type.
        EXPECT_EQ(linhas(*t.DBGrid2), (QStringList{QStringLiteral("4651|10,00|215,00|AVARIA|Devolução"),
                                                   QStringLiteral("4652|5,00|64,00|AVARIA|Quebra de Peso"),
                                                   QStringLiteral("4653|1,00|90,00|AVARIA|")}));
        EXPECT_EQ(t.Q_Comissao->FieldByName("DESC_COMISSAO").DisplayText(), "6,45");
        EXPECT_EQ(linhas(*t.DBGrid3).join(' ').count('|'), 14);
        EXPECT_EQ(t.lbTotalValorBase->text(), "3.092,00");
        EXPECT_EQ(t.lbComissao->text(), "92,76");
        EXPECT_EQ(t.lbExtornoComissao->text(), "6,45");
    });
}

TEST_F(Detalhes, TituloSemPedidoNaoMostraPedidoNemItens)
{
    aprovacao.titulo = 46071;
    mostra(false, [&](FormDriver&, TF_AprovacaoTituloPagarDetalhe& t) {
        EXPECT_EQ(t.dbPedido->text(), "");
        EXPECT_EQ(t.dbNotaFiscal->text(), "");
        EXPECT_EQ(t.dbTitulo->text(), "4601-2");
        EXPECT_EQ(t.DBGrid2->RowCount(), 0);
        EXPECT_EQ(t.DBGrid3->RowCount(), 0);
        EXPECT_EQ(t.lbTotalValorBase->text() + t.lbComissao->text() + t.lbExtornoComissao->text(), "0,000,000,00");
    });
}

TEST_F(Detalhes, PedidoDaAprovacaoAbreADigitacaoSoParaVer)
{
    aprovacao.titulo = 46070;
    const test::Snapshot antes = estado();
    mostra(false, [&](FormDriver& f, TF_AprovacaoTituloPagarDetalhe&) {
        script.onModal("F_DevolucaoDigitacaoPedido", [&](FormDriver& e) {
            auto& entrada = static_cast<TF_DevolucaoDigitacaoPedido&>(e.form());
            EXPECT_EQ(entrada.dbNumeroPedido->text(), "46001");
            EXPECT_TRUE(entrada.dbCliente->isReadOnly());
            EXPECT_FALSE(entrada.B_Grava->isEnabled());
            EXPECT_FALSE(entrada.b_adiciona->isEnabled());
            EXPECT_TRUE(entrada.B_Sair->isEnabled());
            EXPECT_EQ(entrada.DBGrid1->RowCount(), 4);
            e.click("B_Sair");
        });
        f.click("b_imprime");
    });
    // Viewing changes nothing, not even an order whose items have no price.
    EXPECT_TRUE(test::diff(antes, estado()).isEmpty()) << test::diff(antes, estado()).toStdString();
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Detalhes, TituloDaAprovacaoSoParaVerEReligaOTimer)
{
    aprovacao.titulo = 46070;
    mostra(false, [&](FormDriver& f, TF_AprovacaoTituloPagarDetalhe&) {
        script.onModal("F_Titulo_Receber_Novo_Detalhe", [&](FormDriver& t) {
            auto& editor = static_cast<TF_Titulo_Receber_Novo_Detalhe&>(t.form());
            EXPECT_EQ(editor.MainTable->FieldByName("SEQUENCIAL_TITULO_RECEBER").AsInteger(), 46070);
            EXPECT_FALSE(editor.Grava1->isVisible());
            EXPECT_FALSE(editor.Novo1->isVisible());
            EXPECT_TRUE(editor.b_parcela->isHidden());
            EXPECT_TRUE(editor.B_Sair->isEnabled());
            t.click("B_Sair");
        });
        f.click("b_detalhe");
    });
    EXPECT_TRUE(aprovacao.timer);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Detalhes, DevolucaoDaDigitacaoMostraOHistoricoSemPedido)
{
    historico.titulo = 46070;
    assistente->AbrePedido(46001);
    auto* entrada = new TF_DevolucaoDigitacaoPedido(*assistente);
    entrada->Historico_Pedido = true;
    script.onModal("F_DevolucaoDigitacaoPedido", [&](FormDriver& e) {
        EXPECT_TRUE(entrada->b_devolucao->isVisible());
        script.onModal("F_AprovacaoTituloPagarDetalhe", [&](FormDriver& d) {
            auto& t = static_cast<TF_AprovacaoTituloPagarDetalhe&>(d.form());
            EXPECT_TRUE(t.titulo_historico);
            EXPECT_FALSE(t.b_imprime->isEnabled());
            EXPECT_EQ(t.dbTitulo->text(), "4601-1");
            EXPECT_EQ(t.DBGrid2->RowCount(), 3);
            d.close();
        });
        e.click("b_devolucao");
        e.click("B_Sair");
    });
    entrada->AlteraRegistro(*assistente->Q_Pedido);
    entrada->Free();
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Detalhes, DevolucaoEscondidaForaDoHistorico)
{
    assistente->AbrePedido(46001);
    auto* entrada = new TF_DevolucaoDigitacaoPedido(*assistente);
    script.onModal("F_DevolucaoDigitacaoPedido", [&](FormDriver& e) {
        EXPECT_FALSE(entrada->b_devolucao->isVisibleTo(entrada));
        e.click("B_Sair");
    });
    entrada->AlteraRegistro(*assistente->Q_Pedido);
    entrada->Free();
}

} // namespace
} // namespace zorva::devolucao_test
