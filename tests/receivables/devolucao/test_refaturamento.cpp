// A whole re-invoicing return on the demo database, as the host's menu runs it and as the user
// types it: the reason, the registration, the new order with its items, prices and load list,
// the shipped boxes moved to it, the abatement on the returned order's title and its settlement.
// Every write fails in turn inside the return's one transaction; "Cancelar" at the end leaves the
// database as it was before the wizard, "&Concluir" keeps the return.
#include "FixtureDevolucao.h"

#include "dbside/demo/DemoDevolucao.h"
#include "dbside/demo/DemoLiquidacao.h"
#include "dbside/demo/DemoTitulos.h"
#include "receivables/U_Devolucao/DevolucaoDemonstracao.h"
#include "receivables/U_Devolucao/U_DevolucaoDigitacaoPedido/U_DevolucaoDigitacaoPedido.h"
#include "receivables/U_Instrucao_Titulo.h"
#include "receivables/U_Recebimento_Titulo/U_Recebimento_Titulo.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <map>

namespace zorva::devolucao_test {
namespace {

class Refaturamento : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.loadDemoData();
        dbside::loadTitulosDemoData(db);
        dbside::loadLiquidacaoDemoData(db);
        dbside::loadDevolucaoDemoData(db);
    }
    test::Snapshot estado()
    {
        db.exec("UPDATE ZORVA_VEN.ROMANEIO SET DATA = TRUNC(DATA)");
        // An instruction's creation moment differs from run to run as the load list's does.
        db.exec("UPDATE ZORVA_FIN.INSTRUCAO_TITULO SET DATA_CRIACAO = TRUNC(DATA_CRIACAO)");
        return test::snapshot(db, {QStringLiteral("ZORVA_VEN.TEMP_ITEM_PEDIDO")});
    }

    // One step that writes: undisturbed it counts its writes; when the write point falls in it,
    // it fails there (the action is told so, to expect the failure's message where it comes; the
    // database is as before the step) and is done again.
    void passo(const QString& nome, const std::function<void(bool falha)>& acao, const std::function<void()>& deNovo = {})
    {
        if (ponto == 0) {
            falhas.clear();
            acao(false);
            escritas[nome] = falhas.writes();
            return;
        }
        const int n = escritas[nome];
        if (ponto > feitas && ponto <= feitas + n) {
            const test::Snapshot antes = estado();
            falhas.failAt(ponto - feitas);
            acao(true);
            EXPECT_TRUE(falhas.fired()) << nome.toStdString();
            falhas.clear();
            if (!deNovo) {
                const test::Snapshot depois = estado();
                EXPECT_TRUE(test::diff(antes, depois).isEmpty()) << nome.toStdString() << test::diff(antes, depois).toStdString();
                acao(false);
            } else {
                deNovo();
            }
        } else {
            falhas.clear();
            acao(false);
        }
        feitas += n;
    }
    void mensagemDaFalha() { script.acknowledge(test::FaultInjector::message()); }

    // The rows of the returned order's items: key, quantity and shipped quantity.
    QString itensDoPedido(int pedido)
    {
        QStringList linhas;
        db::Query q(db, QStringLiteral("SELECT SEQUENCIAL_ITEM_PEDIDO || ':' || QUANTIDADE || ':' || QUANTIDADE_EXPEDIDA"
                                       " FROM ZORVA_VEN.ITEM_PEDIDO WHERE NUMERO_PEDIDO = :p ORDER BY SEQUENCIAL_ITEM_PEDIDO"));
        q.bind(QStringLiteral("p"), pedido);
        q.exec();
        while (q.next())
            linhas << q.value(0).toString();
        return linhas.join(' ');
    }

    // The return of operation 1 (re-invoicing) or 11 (re-invoicing the whole order) up to the
    // last page; `fim` ends it there.
    void refatura(int operacao, const std::function<void(FormDriver&, TF_DevolucaoMercadoriaAssistente&)>& fim)
    {
        feitas = 0;
        script.onModal("F_DevolucaoMercadoriaAssistente", [&](FormDriver& f) {
            auto& assistente = static_cast<TF_DevolucaoMercadoriaAssistente&>(f.form());
            f.type("CurrencyEdit1", "46040");
            f.pressKey(Qt::Key_Return);
            f.click("SpeedButton14");
            passo("registro", [&](bool falha) {
                script.answer(ui::mrYes, "Confirma atualização do pedido? ");
                if (falha)
                    mensagemDaFalha();
                else
                    script.acknowledge("Processamento Concluído!");
                f.click("B_GerarPedido");
            });
            f.click("SpeedButton2");
            script.onModal("F_DevolucaoDigitacaoPedido", [&](FormDriver& e) { digitaPedido(e); });
            f.click("b_Pedido");
            f.click("SpeedButton15");
            if (operacao == 11)
                exporta(f);
            f.click("SpeedButton23");
            f.click("SpeedButton42");
            script.onModal("F_Instrucao_Titulo", [&](FormDriver& i) { abatimento(i); });
            f.click("B_Instrucao");
            // The settlement of the returned order's title, as page 3 offers it.
            script.onModal("F_Recebimento_Titulo", [&](FormDriver& b) { baixa(b); });
            assistente.B_BaixaTituloClick(nullptr);
            fim(f, assistente);
        });
        ExecutaDevolucaoDemonstracao(operacao);
    }

    void digitaPedido(FormDriver& e)
    {
        auto& entrada = static_cast<TF_DevolucaoDigitacaoPedido&>(e.form());
        db::Dataset& pedido = *entrada.MainTable;
        e.type("dbRepresentante", "46020");
        e.type("dbCliente", "46010");
        e.type("dbCategoria", "46030");
        e.type("dbEspeciePagamento", "46029");
        e.type("dbTabelaPreco", "7");
        e.focus("dbCondicaoPagamento");
        EXPECT_EQ(pedido.FieldByName("DESCRICAO_TABELA_PRECO").AsString(), "TABELA VAREJO 2027");
        passo("adiciona", [&](bool falha) {
            if (falha)
                mensagemDaFalha();
            e.click("b_adiciona");
        });
        // The trays came back without a billing unit: their price is typed.
        passo("preco", [&](bool falha) {
            if (falha)
                mensagemDaFalha();
            ui::guarded([&] {
                db::Dataset& itens = *entrada.Q_Item_Pedido;
                if (db::IsEditState(itens.State()))
                    itens.Cancel();
                itens.Locate("SEQUENCIAL_PRODUTO", 46052);
                itens.Edit();
                itens.FieldByName("VALOR_UNITARIO").SetValue(12.80);
                itens.Post();
            });
        });
        passo("grava",
              [&](bool falha) {
                  if (falha)
                      mensagemDaFalha();
                  e.click("B_Grava");
              },
              [&] {
                  // A failed close keeps the entry open; a failed save is saved again.
                  if (e.isOpen() && !db::IsEditState(entrada.MainTable->State()))
                      e.close();
                  else if (e.isOpen())
                      e.click("B_Grava");
              });
    }

    void exporta(FormDriver& f)
    {
        script.answer(ui::mrYes, "Deseja exportar todas as caixas do pedido origem (46001) para o pedido destino (460100) gerado?");
        script.answer(ui::mrYes, "Deseja transferir todas caixas e atualizar as quantidades dos itens de pedido origem/destino ?");
        f.click("SpeedButton22");
    }

    void abatimento(FormDriver& i)
    {
        auto& tela = static_cast<TF_Instrucao_Titulo&>(i.form());
        tela.Q_Titulo->Locate("Chave", dbside::kDemoTituloDevolucao);
        script.onModal("F_Instrucao_Titulo_Detalhe", [](FormDriver& d) { d.click("B_OK"); });
        i.click("B_Adiciona");
        passo("confirma", [&](bool falha) {
            if (falha)
                mensagemDaFalha();
            else
                script.acknowledge("Operação confirmada !");
            i.click("B_Confirmar");
        });
        i.close();
    }

    void baixa(FormDriver& b)
    {
        auto& tela = static_cast<TF_Recebimento_Titulo&>(b.form());
        b.type("Edit3", QString::number(dbside::kDemoTipoBaixaAVista));
        b.focus("DBGrid3");
        for (int linha = 0; linha < tela.DBGrid3->RowCount(); ++linha)
            if (tela.DBGrid3->CellText(linha, 1) == QString::number(dbside::kDemoTituloDevolucao))
                tela.DBGrid3->selectRow(linha);
        passo("baixa", [&](bool falha) {
            script.onModal("F_Recebimento_Titulo_Banco_Detalhe", [](FormDriver& d) { d.click("B_Grava"); });
            if (falha)
                mensagemDaFalha();
            b.click("b_baixar");
        });
        b.close();
    }

    test::TestDatabase db;
    test::ScriptedInteraction script;
    test::FaultInjector falhas{db};
    std::map<QString, int> escritas;
    int ponto = 0;
    int feitas = 0;
};

TEST_F(Refaturamento, CaixasExpedidasVaoParaONovoPedidoSemMexerNosItensDevolvidos)
{
    const QString itensDevolvidos = itensDoPedido(46001);
    refatura(11, [&](FormDriver& f, TF_DevolucaoMercadoriaAssistente&) {
        // The six boxes of the invoiced order now lie on the new order's items of their products.
        EXPECT_EQ(db.count("ZORVA_VEN.ITEM_PEDIDO_LOTE L JOIN ZORVA_VEN.ITEM_PEDIDO I"
                           " ON I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO AND I.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
                           "I.NUMERO_PEDIDO = 460100"),
                  6);
        EXPECT_EQ(db.count("ZORVA_VEN.ITEM_PEDIDO_LOTE L JOIN ZORVA_VEN.ITEM_PEDIDO I"
                           " ON I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO", "I.NUMERO_PEDIDO = 46001"),
                  0);
        EXPECT_EQ(itensDoPedido(46001), itensDevolvidos);
        f.click("SpeedButton3");
    });
    EXPECT_EQ(db.count("ZORVA_VEN.ROMANEIO", "PLACA_VEICULO = 'ABC1D23' AND NUMERO_LACRE = 'LC-46001'"), 1);
    EXPECT_EQ(db.count("ZORVA_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 460100 AND ORDEM_CARREGAMENTO = 0 AND SEQUENCIAL_ROMANEIO IS NOT NULL"), 1);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Refaturamento, FalhaEmCadaEscritaECancelarNoFimDesfazemTudo)
{
    const test::Snapshot antes = estado();
    test::Snapshot esperado;
    // Undisturbed: the write points of every step, and what the whole return stores.
    refatura(1, [&](FormDriver& f, TF_DevolucaoMercadoriaAssistente&) {
        esperado = estado();
        script.answer(ui::mrYes, "Todo processo já realizado será desfeito! Deseja Continuar o Cancelamento? ");
        f.click("SpeedButton26");
    });
    EXPECT_TRUE(test::diff(antes, estado()).isEmpty()) << test::diff(antes, estado()).toStdString();
    int total = 0;
    for (const auto& [nome, n] : escritas)
        total += n;
    for (const char* nome : {"registro", "adiciona", "preco", "grava", "confirma", "baixa"})
        EXPECT_GT(escritas[nome], 0) << nome;

    for (ponto = 1; ponto <= total; ++ponto) {
        SCOPED_TRACE(ponto);
        refatura(1, [&](FormDriver& f, TF_DevolucaoMercadoriaAssistente&) {
            const test::Snapshot fim = estado();
            EXPECT_TRUE(test::diff(esperado, fim).isEmpty()) << test::diff(esperado, fim).toStdString();
            script.answer(ui::mrYes, "Todo processo já realizado será desfeito!");
            f.click("SpeedButton26");
        });
        const test::Snapshot depois = estado();
        EXPECT_TRUE(test::diff(antes, depois).isEmpty()) << test::diff(antes, depois).toStdString();
    }
    // Concluded, the return stays.
    ponto = 0;
    refatura(1, [&](FormDriver& f, TF_DevolucaoMercadoriaAssistente&) { f.click("SpeedButton3"); });
    EXPECT_TRUE(test::diff(esperado, estado()).isEmpty()) << test::diff(esperado, estado()).toStdString();
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::devolucao_test
