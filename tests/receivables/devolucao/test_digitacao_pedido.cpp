// The return order entry over the wizard's new order: panels by the company's filter, the
// discounts tab by the representative's and the client's rights, the client's derived fields
// and credit, the refused codes, and the order stored by "&Grava".
#include "FixtureDevolucao.h"

#include "receivables/U_Devolucao/U_DevolucaoDigitacaoPedido/U_DevolucaoDigitacaoPedido.h"
#include "shell/C_PesquisaGlobal2.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Colors.h"

#include <QApplication>

namespace zorva::devolucao_test {
namespace {

class Digitacao : public Pedido {
protected:
    // The entry on a new order of the wizard, driven.
    void digita(const std::function<void(FormDriver&, TF_DevolucaoDigitacaoPedido&)>& conduz)
    {
        assistente->AbrePedido(46001);
        auto* entrada = new TF_DevolucaoDigitacaoPedido(*assistente);
        script.onModal("F_DevolucaoDigitacaoPedido", [&](FormDriver& f) { conduz(f, *entrada); });
        entrada->NovoRegistro(*assistente->Q_Pedido);
        entrada->Free();
    }
    static void sai(FormDriver& f, test::ScriptedInteraction& script)
    {
        script.answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
        f.close();
    }
};

struct Direitos {
    const char* name;
    int promocional, concedido, especial, permiteCliente;
    bool aba, vePromocional, veFinanceiro, veEspecial;
};

void PrintTo(const Direitos& d, std::ostream* os)
{
    *os << d.name;
}

const Direitos kDireitos[] = {
    {"None", 0, 0, 0, 0, false, false, false, false},
    {"PromotionalOnly", 1, 0, 0, 0, true, true, false, false},
    {"GrantedOnly", 0, 1, 0, 0, true, false, true, false},
    {"SpecialNeedsTheClientToo", 0, 0, 1, 0, false, false, false, false},
    {"SpecialWithClientPermission", 0, 0, 1, 1, true, false, false, true},
    {"Everything", 1, 1, 1, 1, true, true, true, true},
};

class DescontosPorDireito : public Digitacao, public ::testing::WithParamInterface<Direitos> {};

TEST_P(DescontosPorDireito, AbaECamposDeDesconto)
{
    const Direitos& d = GetParam();
    db.exec("UPDATE ZORVA_FIN.REPRESENTANTE SET DESCONTO_PROMOCIONAL = :p, DESCONTO_CONCEDIDO = :c, DESCONTO_ESPECIAL = :e",
            {{"p", d.promocional}, {"c", d.concedido}, {"e", d.especial}});
    db.exec("UPDATE ZORVA_FIN.CLIENTE SET PERMITIR_DESCONTO_ESPECIAL = :x", {{"x", d.permiteCliente}});
    digita([&](FormDriver& f, TF_DevolucaoDigitacaoPedido& e) {
        EXPECT_FALSE(e.tsDescontos->TabVisible()); // a new order starts without the tab
        db::Dataset& p = *assistente->Q_Pedido;
        for (const char* desconto : {"DESCONTO_PROMOCIONAL", "DESCONTO_DUPLICATA", "DESCONTO_ESPECIAL"})
            p.FieldByName(desconto).SetValue(5);
        p.FieldByName("CODIGO_REPRESENTANTE").SetValue(46020);
        p.FieldByName("CODIGO_CLIENTE").SetValue(46010);
        e.Visualiza_Descontos();
        EXPECT_EQ(e.tsDescontos->TabVisible(), d.aba);
        if (d.aba) {
            EXPECT_EQ(!e.dbDescontoPromocional->isHidden(), d.vePromocional);
            EXPECT_EQ(!e.dbDescontoFinanceiro->isHidden(), d.veFinanceiro);
            EXPECT_EQ(!e.dbDescontoEspecial->isHidden(), d.veEspecial);
            EXPECT_EQ(p.FieldByName("DESCONTO_PROMOCIONAL").AsFloat(), d.vePromocional ? 5 : 0);
            EXPECT_EQ(p.FieldByName("DESCONTO_DUPLICATA").AsFloat(), d.veFinanceiro ? 5 : 0);
            EXPECT_EQ(p.FieldByName("DESCONTO_ESPECIAL").AsFloat(), d.veEspecial ? 5 : 0);
        }
        sai(f, script);
    });
}

INSTANTIATE_TEST_SUITE_P(Digitacao, DescontosPorDireito, ::testing::ValuesIn(kDireitos), test::CaseName());

TEST_F(Digitacao, FiltroDaEmpresaEscolheEquipeOuRegiao)
{
    for (const char* filtro : {"E", "R", "X"}) {
        SCOPED_TRACE(filtro);
        db.exec("UPDATE ZORVA_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = :f", {{"f", filtro}});
        digita([&](FormDriver& f, TF_DevolucaoDigitacaoPedido& e) {
            const bool equipe = QString::fromLatin1(filtro) == "E";
            EXPECT_EQ(e.pnlEquipeVenda->isVisibleTo(&e), equipe);
            EXPECT_EQ(e.pnlRegiaoVenda->isVisibleTo(&e), !equipe);
            sai(f, script);
        });
    }
}

TEST_F(Digitacao, ClienteDerivaCodigoNomeCondicaoUnicaECredito)
{
    db.exec("UPDATE ZORVA_FIN.CLIENTE SET LIMITE_CREDITO = 12500, LIMITE_PEDIDO = 3000");
    db.insert("ZORVA_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 46073}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 46010},
                                           {"VALOR", 2500.5}});
    digita([&](FormDriver& f, TF_DevolucaoDigitacaoPedido& e) {
        db::Dataset& p = *assistente->Q_Pedido;
        f.type("dbRepresentante", "46020");
        f.type("dbCliente", "46010");
        f.focus("dbCategoria");
        EXPECT_EQ(p.FieldByName("CODIGO_CLIENTE").AsInteger(), 46010);
        EXPECT_EQ(e.dbNomeCliente->text(), "BOM PREÇO");
        // The only condition of the client's situation is filled in.
        EXPECT_EQ(p.FieldByName("CODIGO_CONDICAO_PAGAMENTO").AsInteger(), 5);
        EXPECT_EQ(p.FieldByName("DESCRICAO_CONDICAO_PAGAMENTO").AsString(), "30 DIAS");
        EXPECT_EQ(e.dbLimiteCredito->text(), "12.500,00");
        EXPECT_EQ(e.dbLimitePedido->text(), "3.000,00");
        EXPECT_EQ(e.dbSituacao->text(), "NORMAL");
        sai(f, script);
    });
}

TEST_F(Digitacao, ClienteDeOutroRepresentanteERecusado)
{
    db.exec("DELETE FROM ZORVA_FIN.CLIENTE_REPRESENTANTE");
    digita([&](FormDriver& f, TF_DevolucaoDigitacaoPedido&) {
        f.type("dbRepresentante", "46020");
        f.type("dbCliente", "46010");
        script.acknowledge("Esse Cliente não é desse Representante!");
        EXPECT_FALSE(f.focus("dbCategoria"));
        EXPECT_TRUE(assistente->Q_Pedido->FieldByName("CODIGO_CLIENTE").IsNull());
        sai(f, script);
    });
}

TEST_F(Digitacao, GravaOPedidoDigitado)
{
    // Representatives by region: the agent works the client's region, and so does the user.
    db.exec("UPDATE ZORVA_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'R'");
    db.insert("ZORVA_FIN.REGIAO_REPRESENTANTE", {{"SEQUENCIAL_REGIAO_VENDA", 46025}, {"CODIGO_REPRESENTANTE", 46020}});
    db.insert("ZORVA_FIN.REGIAO_USUARIO", {{"SEQUENCIAL_REGIAO_VENDA", 46025}, {"USUARIO", "DEMO"}});
    digita([&](FormDriver& f, TF_DevolucaoDigitacaoPedido&) {
        f.type("dbRepresentante", "46020");
        f.type("dbCliente", "46010");
        f.type("dbCategoria", "46030");
        f.type("dbTabelaPreco", "7");
        f.type("dbEspeciePagamento", "46029");
        f.focus("dbCondicaoPagamento");
        f.click("b_adiciona");
        f.click("B_Grava");
    });
    EXPECT_EQ(db.scalar("SELECT CODIGO_CLIENTE || '/' || CODIGO_REPRESENTANTE || '/' || SEQUENCIAL_TABELA_PRECO || '/' || "
                        "SEQUENCIAL_CONDICAO_PAGAMENTO || '/' || ID_ESPECIE_COBRANCA FROM ZORVA_VEN.PEDIDO "
                        "WHERE SEQUENCIAL_PEDIDO = 460100").toString(),
              "46010/46020/46028/46027/46029");
}

TEST_F(Digitacao, FalhaAoGravarOPedidoNaoDeixaNadaEORetentaGrava)
{
    db.exec("UPDATE ZORVA_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'R'");
    db.insert("ZORVA_FIN.REGIAO_REPRESENTANTE", {{"SEQUENCIAL_REGIAO_VENDA", 46025}, {"CODIGO_REPRESENTANTE", 46020}});
    db.insert("ZORVA_FIN.REGIAO_USUARIO", {{"SEQUENCIAL_REGIAO_VENDA", 46025}, {"USUARIO", "DEMO"}});
    test::FaultInjector falhas(db);
    digita([&](FormDriver& f, TF_DevolucaoDigitacaoPedido&) {
        f.type("dbRepresentante", "46020");
        f.type("dbCliente", "46010");
        f.type("dbCategoria", "46030");
        f.type("dbTabelaPreco", "7");
        f.type("dbEspeciePagamento", "46029");
        f.focus("dbCondicaoPagamento");
        f.click("b_adiciona");
        falhas.failAt(1);
        falhaAoClicar(f, falhas, "B_Grava");
        f.click("B_Grava");
    });
    EXPECT_EQ(script.messages().size(), 1);
    EXPECT_EQ(db.count("ZORVA_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 460100 AND CODIGO_CLIENTE = 46010"), 1);
}

struct ModoCategoria {
    const char* name;
    int modo;
    const char* linhas; // "Código" of the rows offered, in order
};

void PrintTo(const ModoCategoria& m, std::ostream* os)
{
    *os << m.name;
}

const ModoCategoria kModos[] = {
    {"ByAgent", 0, "46033 46030"},
    {"ByClient", 1, "46032"},
    {"AgentFirst", 2, "46033 46030 46032"},
    {"ClientFirst", 3, "46032 46033 46030"},
};

class PesquisaCategoria : public Digitacao, public ::testing::WithParamInterface<ModoCategoria> {
protected:
    void TearDown() override
    {
        if (F_PesquisaGlobal2)
            std::exchange(F_PesquisaGlobal2, nullptr)->Free();
        Digitacao::TearDown();
    }
};

TEST_P(PesquisaCategoria, OfereceAsCategoriasPeloModoDaEmpresa)
{
    db.exec("UPDATE ZORVA_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = :m", {{"m", GetParam().modo}});
    db.exec("UPDATE ZORVA_VEN.CATEGORIA_PEDIDO SET CATEGORIA_DEFAULT = 0 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 46030");
    db.insert("ZORVA_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 46032}, {"DESCRICAO", "DO CLIENTE"}, {"CATEGORIA_DEFAULT", 0}});
    db.insert("ZORVA_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 46033}, {"DESCRICAO", "PADRÃO"}, {"CATEGORIA_DEFAULT", 1}});
    // Allowed to another company only: never offered.
    db.insert("ZORVA_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 46034}, {"DESCRICAO", "FILIAL"}, {"PERMISSAO_EMPRESA", 1}});
    db.insert("ZORVA_VEN.CATEGORIA_PEDIDO_EMPRESA", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 46034}, {"CODIGO_EMPRESA", 2}});
    db.insert("ZORVA_VEN.CATEGORIA_PEDIDO_REPRESENTANTE", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 46033}, {"CODIGO_REPRESENTANTE", 46020}});
    db.insert("ZORVA_VEN.CATEGORIA_PEDIDO_REPRESENTANTE", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 46034}, {"CODIGO_REPRESENTANTE", 46020}});
    db.insert("ZORVA_VEN.CATEGORIA_PEDIDO_CLIENTE", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 46032}, {"CODIGO_CLIENTE", 46010}});
    QString oferecidas;
    digita([&](FormDriver& f, TF_DevolucaoDigitacaoPedido&) {
        db::Dataset& p = *assistente->Q_Pedido;
        p.FieldByName("CODIGO_REPRESENTANTE").SetValue(46020);
        p.FieldByName("CODIGO_CLIENTE").SetValue(46010);
        script.onModal("F_PesquisaGlobal2", [&](FormDriver& l) {
            auto& grade = l.find<ui::TDBGrid>("DBGrid1");
            QStringList codigos;
            for (int linha = 0; linha < grade.RowCount(); ++linha)
                codigos << grade.CellText(linha, 0);
            oferecidas = codigos.join(' ');
            l.click("B_OK");
        });
        f.focus("dbCategoria");
        f.pressKey(Qt::Key_F3);
        // The first row offered is chosen and its exit fills the description.
        const QString primeira = oferecidas.section(' ', 0, 0);
        EXPECT_EQ(p.FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").AsString(), primeira);
        EXPECT_FALSE(p.FieldByName("DESCRICAO_CATEGORIA").AsString().isEmpty());
        sai(f, script);
    });
    EXPECT_EQ(oferecidas, QString::fromLatin1(GetParam().linhas));
}

INSTANTIATE_TEST_SUITE_P(Digitacao, PesquisaCategoria, ::testing::ValuesIn(kModos), test::CaseName());

} // namespace
} // namespace zorva::devolucao_test

namespace zorva::devolucao_test {
namespace {

class DigitacaoEntrega : public Pedido {
protected:
    void abre(bool existente, const std::function<void(FormDriver&, TF_DevolucaoDigitacaoPedido&)>& conduz)
    {
        assistente->AbrePedido(46001);
        auto* entrada = new TF_DevolucaoDigitacaoPedido(*assistente);
        script.onModal("F_DevolucaoDigitacaoPedido", [&](FormDriver& f) {
            conduz(f, *entrada);
            if (assistente->Q_Pedido->Modified())
                script.answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
            f.click("B_Sair");
        });
        if (existente)
            entrada->AlteraRegistro(*assistente->Q_Pedido);
        else
            entrada->NovoRegistro(*assistente->Q_Pedido);
        entrada->Free();
    }
};

TEST_F(DigitacaoEntrega, CaixaDaDataDeEntregaLigaELimpaAData)
{
    abre(false, [&](FormDriver& f, TF_DevolucaoDigitacaoPedido& e) {
        EXPECT_FALSE(e.cbDataEntrega->isChecked());
        EXPECT_FALSE(e.dbDataEntrega->isEnabled());
        f.click("cbDataEntrega");
        EXPECT_TRUE(e.dbDataEntrega->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), e.dbDataEntrega);
        assistente->Q_Pedido->FieldByName("DATA_ENTREGA").SetValue(QDateTime(QDate(2027, 1, 15), QTime(0, 0)));
        EXPECT_EQ(e.dbDataEntrega->Date(), QDate(2027, 1, 15));
        f.click("cbDataEntrega");
        // Unticked: the date goes, the editor is greyed and a new order goes on to its agent.
        EXPECT_TRUE(assistente->Q_Pedido->FieldByName("DATA_ENTREGA").IsNull());
        EXPECT_FALSE(e.dbDataEntrega->isEnabled());
        EXPECT_EQ(e.dbDataEntrega->Color(), ui::clMenu);
        EXPECT_EQ(QApplication::focusWidget(), e.dbRepresentante);
    });
}

TEST_F(DigitacaoEntrega, PedidoExistenteMostraSuaDataEItens)
{
    db.exec("UPDATE ZORVA_VEN.PEDIDO SET DATA_ENTREGA = SYSDATE + 3, SEQUENCIAL_TABELA_PRECO = 46028 WHERE NUMERO_PEDIDO = 46001");
    db.insert("ZORVA_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 1}, {"NUMERO_PEDIDO", 46001}, {"SEQUENCIAL_PRODUTO", 46051},
                                        {"QUANTIDADE", 10}, {"VALOR_UNITARIO", 21.5}, {"TIPO_UNIDADE_MEDIDA", "P"}});
    for (const int habilita : {0, 1}) {
        SCOPED_TRACE(habilita);
        db.exec("UPDATE ZORVA_VEN.PARAMETROS SET HABILITA_CRITERIO_FATURAMENTO = :h", {{"h", habilita}});
        abre(true, [&](FormDriver&, TF_DevolucaoDigitacaoPedido& e) {
            EXPECT_TRUE(e.cbDataEntrega->isChecked());
            EXPECT_TRUE(e.dbDataEntrega->isEnabled());
            EXPECT_EQ(e.DBGrid1->RowCount(), 1);
            EXPECT_EQ(e.dbValorTotalPedido->text(), "215,00");
            // The billing columns follow the company's setting.
            for (const char* coluna : {"UNIDADE_MEDIDA_FATURAMENTO", "QUANTIDADE_FATURAMENTO", "VALOR_UNITARIO_FATURAMENTO"})
                EXPECT_EQ(e.DBGrid1->ColumnByField(coluna)->Visible(), habilita == 1) << coluna;
            // An order with items keeps its price table unless the client has none of its own.
            EXPECT_TRUE(e.dbTabelaPreco->isEnabled());
            EXPECT_EQ(e.PageControl1->ActivePage(), e.tsProdutos);
        });
    }
}

} // namespace
} // namespace zorva::devolucao_test
