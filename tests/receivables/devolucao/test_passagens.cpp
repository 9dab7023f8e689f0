// The wizard's hand-overs: each screen is opened in its return mode with the fields the return
// fixes, filled and locked, and what it gives back sets the wizard's next step.
#include "FixtureDevolucao.h"

#include "receivables/U_Devolucao/U_DevolucaoExportacaoProdutosManual.h"
#include "receivables/U_Instrucao_Titulo.h"
#include "receivables/U_Recebimento_Titulo/U_Recebimento_Titulo.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe/U_Titulo_Receber_Novo_Detalhe.h"

#include "edoc/dialogs/U_ExportacaoProdutosExpedidos.h"

namespace zorva::devolucao_test {
namespace {

class Passagens : public Devolucao {
protected:
    void SetUp() override
    {
        Devolucao::SetUp();
        db.insert("ZORVA_FIN.CLIENTE", {{"CODIGO_CLIENTE", 46010}, {"RAZAO_SOCIAL", "MERCADO BOM PREÇO LTDA"}});
        db.insert("ZORVA_FIN.INSTRUCAO_COBRANCA", {{"CODIGO_INSTRUCAO_COBRANCA", 72}, {"DESCRICAO", "ABATIMENTO INTEGRAL"}});
        assistente = std::make_unique<TF_DevolucaoMercadoriaAssistente>(*tela);
    }
    void TearDown() override
    {
        assistente.reset();
        Devolucao::TearDown();
    }
    bool habilitado(const char* botao) const
    {
        return assistente->findChild<QWidget*>(QString::fromLatin1(botao))->isEnabled();
    }
    std::unique_ptr<TF_DevolucaoMercadoriaAssistente> assistente;
};

TEST_F(Passagens, InstrucaoDaDevolucaoIntegralTravaSoAsListasEAPesquisa)
{
    tela->extensao = 1;
    // The return's discount is given whole, so the closing check lets the screen go.
    db.exec("UPDATE ZORVA_VEN.TEMP_ITEM_PEDIDO SET TOTAL_DESCONTO = 0");
    tela->itens.Close();
    tela->itens.Open();
    script.onModal("F_Instrucao_Titulo", [&](FormDriver& f) {
        auto& t = static_cast<TF_Instrucao_Titulo&>(f.form());
        EXPECT_EQ(t.devolucao, 1);
        for (const char* travado : {"cbCampo", "cbOperador", "B_Pesquisar"})
            EXPECT_FALSE(f.find<QWidget>(travado).isEnabled()) << travado;
        for (const char* livre : {"cbPeriodo", "cbEmpresa", "B_SelecionarTodos"})
            EXPECT_TRUE(f.find<QWidget>(livre).isEnabled()) << livre;
        // The full return's instruction and its description, from the host's parameters.
        EXPECT_EQ(t.Edit_Instrucao->text(), "72");
        EXPECT_EQ(t.lbl_Instrucao->text(), QStringLiteral("ABATIMENTO INTEGRAL"));
        EXPECT_EQ(t.Q_Titulo->ParamByName("SEQUENCIAL_PEDIDO").Value().toInt(), 46001);
        f.close();
    });
    assistente->SpeedButton6Click(nullptr);
    EXPECT_FALSE(habilitado("SpeedButton9"));
    EXPECT_TRUE(habilitado("SpeedButton7"));
    EXPECT_TRUE(assistente->TransacaoAberta());
    EXPECT_TRUE(script.scriptDone());
}

// Settlement of the returned order's titles: full exactly for a full return or re-invoicing.
struct Baixa {
    const char* name;
    int operacao, extensao;
    bool integral;
};

void PrintTo(const Baixa& b, std::ostream* os)
{
    *os << b.name;
}

class Baixas : public Passagens, public ::testing::WithParamInterface<Baixa> {};

TEST_P(Baixas, BaixaAbreComOClienteTravado)
{
    tela->operacao = GetParam().operacao;
    tela->extensao = GetParam().extensao;
    script.onModal("F_Recebimento_Titulo", [&](FormDriver& f) {
        auto& t = static_cast<TF_Recebimento_Titulo&>(f.form());
        EXPECT_TRUE(t.devolucao);
        EXPECT_EQ(t.devolucao_integral, GetParam().integral);
        EXPECT_EQ(t.DataBase->Date(), ui::Now().date());
        EXPECT_EQ(t.ComboBox1->currentIndex(), 2);
        EXPECT_EQ(t.Edit2->text(), "46010");
        EXPECT_EQ(t.Label2->text(), QStringLiteral("MERCADO BOM PREÇO LTDA"));
        for (const char* travado : {"DBLookupComboBox1", "DBLookupComboBox3", "DataBase", "ComboBox1", "Edit2", "Edit_Mes", "b_cliente"})
            EXPECT_FALSE(f.find<QWidget>(travado).isEnabled()) << travado;
        f.close();
    });
    assistente->B_BaixaTituloClick(nullptr);
    EXPECT_FALSE(habilitado("SpeedButton12"));
    EXPECT_TRUE(habilitado("SpeedButton10"));
    EXPECT_TRUE(script.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Passagens, Baixas,
                         ::testing::Values(Baixa{"FullReturn", 0, 1, true}, Baixa{"FullReinvoicing", 1, 1, true},
                                           Baixa{"PartialReturn", 0, 0, false}, Baixa{"FullClassification", 6, 1, false}),
                         test::CaseName());

TEST_F(Passagens, TituloAReceberNovoNaListaDaPrimeiraEmpresa)
{
    script.onModal("F_Titulo_Receber_Novo_Detalhe", [&](FormDriver& t) {
        auto* lista = assistente->findChild<TF_Titulo_Receber_Novo*>();
        ASSERT_NE(lista, nullptr);
        db::Dataset& titulos = *lista->Q_Titulo_Receber;
        // The first company of the list's own query: "<Todas>".
        EXPECT_EQ(titulos.ParamByName("empresa").Value().toInt(), 0);
        EXPECT_EQ(titulos.ParamByName("chave").Value().toInt(), 0);
        for (const char* situacao : {"aberto", "liquidado", "vencido"})
            EXPECT_EQ(titulos.ParamByName(situacao).Value().toString(), "S");
        EXPECT_EQ(titulos.State(), db::DatasetState::Insert);
        EXPECT_TRUE(assistente->titulo_devolucao);
        auto& editor = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(t.form());
        EXPECT_TRUE(editor.TituloDevolucao());
        t.close();
    });
    assistente->SpeedButton20Click(nullptr);
    EXPECT_TRUE(habilitado("SpeedButton18"));
    EXPECT_EQ(assistente->findChild<TF_Titulo_Receber_Novo*>(), nullptr); // released
    EXPECT_TRUE(script.scriptDone());
}

// The title of a goods return is typed inside the wizard's transaction: leaving it, by "&Sair"
// or by the window's close, asks nothing and stores nothing, and the instruction tab gives the
// typed title an instruction without saving it first.
TEST_F(Passagens, TituloAReceberDaDevolucaoSaiSemPerguntarENadaGrava)
{
    const test::Snapshot antes = estado();
    for (const bool peloBotao : {true, false}) {
        SCOPED_TRACE(peloBotao ? "Sair" : "close");
        script.onModal("F_Titulo_Receber_Novo_Detalhe", [&](FormDriver& t) {
            t.type("dbeNumero", "4777-1");
            t.type("dbeValor", "150");
            if (peloBotao)
                t.click("B_Sair");
            else
                t.close();
            EXPECT_FALSE(t.isOpen());
        });
        assistente->SpeedButton20Click(nullptr);
        EXPECT_TRUE(script.scriptDone());
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join('|').toStdString();
        const QString diferenca = test::diff(antes, estado());
        EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
    }

    script.onModal("F_Titulo_Receber_Novo_Detalhe", [&](FormDriver& t) {
        t.type("dbeNumero", "4777-1");
        auto& editor = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(t.form());
        editor.PageControl1->setActivePage(editor.tsInstrucoes);
        script.onModal("F_Titulo_Receber_Novo_Detalhe_Instrucao", [&](FormDriver& d) {
            // The instruction dialog's own question over its new row.
            script.answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
            d.close();
        });
        t.click("btAdicionaInstrucao");
        EXPECT_EQ(editor.Lista().Q_Titulo_Receber->State(), db::DatasetState::Insert) << "not saved before";
        t.click("B_Sair");
    });
    assistente->SpeedButton20Click(nullptr);
    EXPECT_TRUE(script.scriptDone());
    const QString diferenca = test::diff(antes, estado());
    EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
}

// The payable title from each page that offers it, saved or left without saving.
struct Pagar {
    const char* name;
    int operacao;
    int pagina;
    bool salvo;
    const char* botoes; // "name=1" enabled, "name=0" disabled, "name:caption"
};

void PrintTo(const Pagar& p, std::ostream* os)
{
    *os << p.name;
}

const Pagar kPagar[] = {
    {"Page0Saved", 7, 0, true, "SpeedButton2:&Concluir SpeedButton2=1 SpeedButton1=0 SpeedButton25=0 B_GerarPedido=0"},
    {"Page0NotSaved", 7, 0, false, "SpeedButton2:&Avançar SpeedButton2=1 SpeedButton1=1 SpeedButton25=1 B_GerarPedido=1"},
    {"Page9Saved", 6, 9, true, "SpeedButton33=0 SpeedButton35=0 SpeedButton34=1 SpeedButton25=0 B_GerarPedido=0"},
    {"Page9NotSaved", 6, 9, false, "SpeedButton33=0 SpeedButton35=1 SpeedButton34=1 SpeedButton25=1 B_GerarPedido=1"},
    {"Page11Saved", 1, 11, true, "SpeedButton42:&Concluir SpeedButton42=1 SpeedButton43=0 SpeedButton44=1"},
    {"Page11NotSaved", 1, 11, false, "SpeedButton42:&Avançar SpeedButton42=1 SpeedButton43=1 SpeedButton44=1"},
};

class Pagaveis : public Passagens, public ::testing::WithParamInterface<Pagar> {};

TEST_P(Pagaveis, TituloAPagarDaDevolucao)
{
    const Pagar& p = GetParam();
    tela->operacao = p.operacao;
    tela->v_IdDevolucaoPedido = 46099;
    db.insert("ZORVA_VEN.DEVOLUCAO_PEDIDO", {{"ID_DEVOLUCAO_PEDIDO", 46099}, {"SEQUENCIAL_PEDIDO", 46001}});
    tituloPagar = p.salvo ? QVariant(46090) : QVariant();
    if (p.pagina == 0)
        assistente->SpeedButton2Click(nullptr);
    else if (p.pagina == 9)
        assistente->SpeedButton37Click(nullptr);
    else {
        assistente->cxRadioGroup1->setItemIndex(1);
        assistente->SpeedButton42Click(nullptr);
    }
    // The payables list got the return's company, the client's supplier code and the value.
    EXPECT_EQ(passagensVistas(), "TituloPagar(1,1,46011,150)");
    EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO_PAGAR", "ID_DEVOLUCAO_PEDIDO = 46099 AND SEQUENCIAL_TITULO_PAGAR = 46090"),
              p.salvo ? 1 : 0);
    EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO_PAGAR"), p.salvo ? 1 : 0);
    EXPECT_EQ(assistente->gerou_titulo.toInt(), p.salvo ? 46090 : 0);
    for (const QString& botao : QString::fromUtf8(p.botoes).split(' ')) {
        if (botao.contains(':')) {
            EXPECT_EQ(assistente->findChild<ui::TSpeedButton*>(botao.section(':', 0, 0))->Caption(), botao.section(':', 1)) << botao.toStdString();
        } else {
            EXPECT_EQ(habilitado(botao.section('=', 0, 0).toLatin1().constData()), botao.endsWith("=1")) << botao.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Passagens, Pagaveis, ::testing::ValuesIn(kPagar), test::CaseName());

TEST_F(Passagens, TituloAPagarSemAsTelasDePagarDizQueNaoEstaDisponivel)
{
    ServicoTela<TelaTituloPagar>::Registra(nullptr);
    tela->operacao = 6;
    script.acknowledge("A tela \"Títulos a Pagar\" não está disponível nesta versão.");
    EXPECT_THROW(assistente->SpeedButton37Click(nullptr), ui::Abort);
    EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO_PAGAR"), 0);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Passagens, ExportacaoParcialAbreATransferenciaEmModoDevolucao)
{
    tela->operacao = 1;
    assistente->pedido = 460100;
    db.insert("ZORVA_VEN.PEDIDO", {{"NUMERO_PEDIDO", 460100}, {"SEQUENCIAL_PEDIDO", 460100}, {"SITUACAO", "A"},
                                   {"CODIGO_CLIENTE", 46010}});
    script.onModal("F_ExportacaoProdutosExpedidos", [&](FormDriver& f) {
        auto& t = static_cast<TF_ExportacaoProdutosExpedidos&>(f.form());
        EXPECT_TRUE(t.executandoDevolucao);
        // The invoiced origin is taken: the return moves the boxes it gave back.
        EXPECT_EQ(t.nedtPedOrigem->Value(), 46001);
        EXPECT_EQ(t.nedtPedDestino->Value(), 460100);
        EXPECT_EQ(t.pedidoOrigemAntigo, 46001);
        f.close();
    });
    assistente->SpeedButton22Click(nullptr);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Passagens, ExportacaoIntegralRespondidaNaoNaoAbreTela)
{
    tela->operacao = 1;
    tela->extensao = 1;
    assistente->pedido = 460100;
    script.answer(ui::mrNo, "Deseja exportar todas as caixas do pedido origem (46001) para o pedido destino (460100) gerado?");
    assistente->SpeedButton22Click(nullptr);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Passagens, ExportacaoManualAbreComOsPedidosDaDevolucao)
{
    db.insert("ZORVA_VEN.PEDIDO", {{"NUMERO_PEDIDO", 460100}, {"SEQUENCIAL_PEDIDO", 460100}, {"CODIGO_CLIENTE", 46010}});
    db.insert("ZORVA.CLAUSULA_IN", {{"CHAVE", 0}, {"NUMERO", 460100}});
    script.onModal("F_DevolucaoExportacaoProdutosManual", [&](FormDriver& f) {
        EXPECT_EQ(static_cast<TF_DevolucaoExportacaoProdutosManual&>(f.form()).EditPedido->Value(), 460100);
        f.close();
    });
    assistente->b_ExpManualClick(nullptr);
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::devolucao_test
