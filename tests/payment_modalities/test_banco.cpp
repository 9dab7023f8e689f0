// The bank register: a new bank's defaults and the remittance start number, the identification
// locked once a boleto homologation refers to one of the bank's accounts, the code that brings a
// stored bank's name, the cheque positions, the statement-history mappings, the financial
// products, and the bank's save failing at each of its writes.
#include "FixtureBanco.h"
#include "main/CaseName.h"

#include "database/FaultInjector.h"
#include "payment_modalities/ChequeBanco.h"
#include "shell/C_PesquisaGlobal5.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/StdCtrls.h"

namespace zorva::banco_test {
namespace {

// Replaces the text of an edit as a user would: everything selected, then typed over.
void digita(test::FormDriver& f, const char* edit, const QString& texto)
{
    ASSERT_TRUE(f.focus(QLatin1String(edit)));
    f.pressKey(Qt::Key_A, Qt::ControlModifier);
    f.type(QLatin1String(edit), texto);
}

void mostraAba(test::FormDriver& d, const char* aba)
{
    auto& paginas = d.find<ui::TPageControl>(QStringLiteral("PageControl1"));
    paginas.setActivePage(&d.find<ui::TTabSheet>(QLatin1String(aba)));
}

TEST_F(Bancos, NovoBancoNasceComOsPadroesEGravaRemessaInicialAoMenosUm)
{
    lista([&](test::FormDriver& f) {
        script.onModal(QStringLiteral("F_Banco_Detalhe"), [&](test::FormDriver& d) {
            EXPECT_FALSE(d.find<ui::TDBEdit>(QStringLiteral("DBEdit1")).ReadOnly());
            EXPECT_TRUE(d.find<ui::TDBCheckBox>(QStringLiteral("DBCheckBox1")).isEnabled());
            EXPECT_EQ(d.find<ui::TDBComboBox>(QStringLiteral("cbLeiaute")).Text(), QStringLiteral("CNAB 240"));
            digita(d, "DBEdit1", QStringLiteral("999"));
            digita(d, "DBEdit2", QStringLiteral("BANCO NOVO S.A."));
            digita(d, "edtRemessa", QStringLiteral("Remessa.EXE"));
            digita(d, "edtCodigoISPB", QStringLiteral("12a34-5678x90"));
            EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("edtCodigoISPB")).text(), QStringLiteral("12345678"))
                << "digits only, eight at most";
            digita(d, "edtNumeroInicialRemessa", QStringLiteral("0"));
            d.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("B_Novo"));
        f.close();
    });
    const std::pair<const char*, QVariant> esperados[] = {
        {"NOME", QStringLiteral("BANCO NOVO S.A.")}, {"BANCO_CORRESPONDENTE", 0}, {"TIPO_NUMERACAO_BOLETO", QStringLiteral("B")},
        {"NUMERO_DOCUMENTO_BOLETO", QStringLiteral("T")}, {"LINHA_VALOR", 0}, {"COLUNA_EXTENSO2_CHEQUE3", 0},
        {"QUANTIDADE_CHEQUES", 0}, {"LARGURA", 0}, {"IMPRESSAO_OITAVOS", 0}, {"ANO_QUANTIDADE_CASAS", 4},
        {"DESCRICAO_VENCIMENTO", QStringLiteral("BOM PARA ")}, {"LEIAUTE_PAGFOR", QStringLiteral("CNAB 240")},
        {"NUMERO_INICIAL_REMESSA_PAGFOR", QStringLiteral("1")}, {"CODIGO_ISPB", QStringLiteral("12345678")},
        {"REMESSA_PAGAMENTO_ELETRONICO", QStringLiteral("remessa.exe")},
    };
    for (const auto& [coluna, valor] : esperados)
        EXPECT_EQ(banco(999, coluna).toString(), valor.toString()) << coluna;
    EXPECT_TRUE(banco(999, "LINHA_VENCIMENTO").isNull()) << "the due date's position starts empty";
    EXPECT_TRUE(banco(999, "COLUNA_VENCIMENTO").isNull());
}

TEST_F(Bancos, RemessaInicialVaziaGravaUm)
{
    editaBanco(237, [&](test::FormDriver& d) {
        ASSERT_TRUE(d.focus(QStringLiteral("edtNumeroInicialRemessa")));
        d.pressKey(Qt::Key_A, Qt::ControlModifier);
        d.pressKey(Qt::Key_Delete);
        d.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(banco(237, "NUMERO_INICIAL_REMESSA_PAGFOR").toString(), QStringLiteral("1"));
}

struct CasoHomologacao {
    const char* nome;
    int contaHomologada;  // 0: none
    int bancoEditado;
    bool travado;
};

const CasoHomologacao kHomologacoes[] = {
    {"SemHomologacao", 0, 237, false},
    {"ContaDeUmaAgenciaDoBanco", 700, 237, true},
    {"ContaCujaCorrespondenteEDoBanco", 800, 237, true},
    {"HomologacaoDeOutroBanco", 700, 341, false},
};

class Identificacao : public Bancos, public ::testing::WithParamInterface<CasoHomologacao> {};

TEST_P(Identificacao, TravadaQuandoUmaContaDoBancoTemHomologacao)
{
    const CasoHomologacao& caso = GetParam();
    // Account 800 (of no agency of 237) has 700 as its correspondent account.
    db.insert(QStringLiteral("ZORVA_FIN.AGENCIA"), {{"SEQUENCIAL_AGENCIA", 80}, {"CODIGO_BANCO", 999}});
    db.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
              {{"SEQUENCIAL_CONTA_CORRENTE", 800}, {"SEQUENCIAL_AGENCIA", 80}, {"SEQ_CONTA_CORRESPONDENTE", 700}});
    if (caso.contaHomologada)
        db.insert(QStringLiteral("ZORVA_FIN.HOMOLOGACAO_BOLETO"),
                  {{"ID_ESPECIE_COBRANCA", 1}, {"SEQUENCIAL_CONTA_CORRENTE", caso.contaHomologada}, {"HOMOLOGADO", 1}});
    editaBanco(caso.bancoEditado, [&](test::FormDriver& d) {
        EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("DBEdit1")).ReadOnly(), caso.travado);
        EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("DBEdit2")).ReadOnly(), caso.travado);
        EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("DBEdit2")).Color(), caso.travado ? ui::clMenu : ui::clWindow);
        EXPECT_EQ(d.find<ui::TDBCheckBox>(QStringLiteral("DBCheckBox1")).isEnabled(), !caso.travado);
        d.close();
    });
    // A new bank is never locked, whatever the other banks' homologations.
    lista([&](test::FormDriver& f) {
        script.onModal(QStringLiteral("F_Banco_Detalhe"), [&](test::FormDriver& d) {
            EXPECT_FALSE(d.find<ui::TDBEdit>(QStringLiteral("DBEdit1")).ReadOnly());
            EXPECT_TRUE(d.find<ui::TDBCheckBox>(QStringLiteral("DBCheckBox1")).isEnabled());
            script.answer(ui::mrNo);
            d.close();
        });
        f.click(QStringLiteral("B_Novo"));
        f.close();
    });
}

INSTANTIATE_TEST_SUITE_P(Bancos, Identificacao, ::testing::ValuesIn(kHomologacoes), zorva::test::CaseName());

TEST_F(Bancos, CodigoDeUmBancoGravadoTrazNomeEPaginaEUmCodigoDesconhecidoOsApaga)
{
    lista([&](test::FormDriver& f) {
        script.onModal(QStringLiteral("F_Banco_Detalhe"), [&](test::FormDriver& d) {
            digita(d, "DBEdit1", QStringLiteral("237"));
            ASSERT_TRUE(d.focus(QStringLiteral("DBEdit2")));
            EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("DBEdit2")).text(), QStringLiteral("BANCO BRADESCO S.A."));
            EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("DBEdit3")).text(), QStringLiteral("www.bradesco.com.br"));
            digita(d, "DBEdit1", QStringLiteral("555"));
            ASSERT_TRUE(d.focus(QStringLiteral("DBEdit3")));
            EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("DBEdit2")).text(), QString());
            EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("DBEdit3")).text(), QString());
            script.answer(ui::mrNo);
            d.close();
        });
        f.click(QStringLiteral("B_Novo"));
        f.close();
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.BANCO")), 2);
}

TEST_F(Bancos, PosicoesDoChequeGravadasComOBanco)
{
    editaBanco(237, [&](test::FormDriver& d) {
        mostraAba(d, "TabCheque");
        EXPECT_EQ(d.find<ui::TButton>(QStringLiteral("btnExtenso2")).text(),
                  QStringLiteral("&Oito Centavos)") + QString(81, u'*'));
        script.onModal(QStringLiteral("F_Detalhe_Banco_Cheque_Ano"), [&](test::FormDriver& c) {
            EXPECT_EQ(c.form().windowTitle(), QStringLiteral("Detalhes do Ano..."));
            EXPECT_EQ(c.find<ui::TDBEdit>(QStringLiteral("edtLinha")).text(), QStringLiteral("3"));
            EXPECT_EQ(c.find<ui::TDBLookupComboBox>(QStringLiteral("cbQuantidadeCasas")).Text(), QStringLiteral("4 - AAAA"));
            digita(c, "edtLinha", QStringLiteral("12"));
            c.type(QStringLiteral("edtColuna"), QStringLiteral("40"));
            c.choose(QStringLiteral("cbQuantidadeCasas"), QStringLiteral("2 - AA"));
            c.click(QStringLiteral("B_Sair"));
        });
        d.click(QStringLiteral("btnAno"));
        script.onModal(QStringLiteral("F_Detalhe_Banco_Cheque_Vencimento"), [&](test::FormDriver& c) {
            EXPECT_EQ(c.form().windowTitle(), QStringLiteral("Detalhes Vencimento"));
            c.type(QStringLiteral("edtLinha"), QStringLiteral("2"));
            c.type(QStringLiteral("edtDescricao"), QStringLiteral("PARA "));
            c.click(QStringLiteral("B_Sair"));
        });
        d.click(QStringLiteral("btnVencimento"));
        d.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(banco(237, "LINHA_ANO").toInt(), 12);
    EXPECT_EQ(banco(237, "COLUNA_ANO").toInt(), 40);
    EXPECT_EQ(banco(237, "ANO_QUANTIDADE_CASAS").toInt(), 2);
    EXPECT_EQ(banco(237, "LINHA_VENCIMENTO").toInt(), 2);
    EXPECT_EQ(banco(237, "DESCRICAO_VENCIMENTO").toString(), QStringLiteral("PARA "));
}

TEST_F(Bancos, MapeamentoDoExtratoConfereOTipoDosHistoricos)
{
    editaBanco(237, [&](test::FormDriver& d) {
        mostraAba(d, "TabExtrato");
        script.onModal(QStringLiteral("F_Banco_Detalhe_Extrato_Bancario"), [&](test::FormDriver& m) {
            m.type(QStringLiteral("edtDescricao"), QStringLiteral("tar doc"));
            m.type(QStringLiteral("edtHistoricoCredito"), QStringLiteral("20"));
            script.acknowledge(QStringLiteral("Histórico Bancário não é do tipo 'Crédito'."));
            EXPECT_FALSE(m.focus(QStringLiteral("edtHistoricoDebito"))) << "the focus stays on the code";
            digita(m, "edtHistoricoCredito", QStringLiteral("99"));
            script.acknowledge(QStringLiteral("Histórico Bancário Inexistente."));
            EXPECT_FALSE(m.focus(QStringLiteral("edtHistoricoDebito")));
            digita(m, "edtHistoricoCredito", QStringLiteral("10"));
            ASSERT_TRUE(m.focus(QStringLiteral("edtHistoricoDebito")));
            EXPECT_EQ(m.find<ui::TDBText>(QStringLiteral("lblHistoricoCredito")).text(), QStringLiteral("DEPÓSITO EM CONTA"));
            m.type(QStringLiteral("edtHistoricoDebito"), QStringLiteral("10"));
            script.acknowledge(QStringLiteral("Histórico Bancário não é do tipo 'Débito'."));
            EXPECT_FALSE(m.focus(QStringLiteral("edtDescricao")));
            digita(m, "edtHistoricoDebito", QStringLiteral("20"));
            m.choose(QStringLiteral("rgFormaBusca"), QStringLiteral("Texto Iniciado Por"));
            m.click(QStringLiteral("B_Grava"));
        });
        d.click(QStringLiteral("B_AdicionaExtrato"));
        auto& grade = d.find<ui::TcxGrid>(QStringLiteral("grdExtrato"));
        ASSERT_EQ(grade.RowCount(), 1);
        EXPECT_EQ(grade.CellText(0, 0), QStringLiteral("TAR DOC"));
        EXPECT_EQ(grade.CellText(0, 4), QStringLiteral("TARIFA BANCÁRIA"));
        d.close();
    });
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "SELECT CODIGO_BANCO || ' ' || HISTORICO_CORRESPONDENTE || ' ' || CODIGO_HISTORICO_BANCARIO || ' ' ||"
                  " CODIGO_HISTORICO_BANCARIO_DEB || ' ' || ATUALIZA_EXTRATO || ' ' || FORMA_BUSCA_HIST_BANCARIO"
                  "  FROM ZORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO"))
                  .toString(),
              QStringLiteral("237 TAR DOC 10 20 1 1"));
}

TEST_F(Bancos, MapeamentoSemDescricaoNaoGrava)
{
    editaBanco(237, [&](test::FormDriver& d) {
        mostraAba(d, "TabExtrato");
        script.onModal(QStringLiteral("F_Banco_Detalhe_Extrato_Bancario"), [&](test::FormDriver& m) {
            m.type(QStringLiteral("edtHistoricoCredito"), QStringLiteral("10"));
            script.acknowledge(QStringLiteral("Campo descrição precisa ser preenchido."));
            m.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(m.isOpen());
            script.answer(ui::mrNo);
            m.close();
        });
        d.click(QStringLiteral("B_AdicionaExtrato"));
        d.close();
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.HISTORICO_CONCILIACAO_EXTRATO")), 0);
}

TEST_F(Bancos, ProdutosFinanceirosLigadosEDesligadosNaHora)
{
    QStringList oferecidos;
    editaBanco(237, [&](test::FormDriver& d) {
        mostraAba(d, "TabProdutos");
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [&](test::FormDriver& p) {
            db::Dataset& q = *F_PesquisaGlobal5->Query;
            for (q.First(); !q.Eof(); q.Next())
                oferecidos << q.Fields(1).AsString();
            q.First();
            p.click(QStringLiteral("B_OK"));
        });
        d.click(QStringLiteral("B_AdicionaProduto"));
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.BANCO_PRODUTO_FINANCEIRO"), QStringLiteral("CODIGO_BANCO = 237")), 2)
            << "written before the bank is saved";
        auto& grade = d.find<ui::TcxGrid>(QStringLiteral("grdProduto"));
        ASSERT_EQ(grade.RowCount(), 2);
        EXPECT_EQ(grade.CellText(1, 1), QStringLiteral("FUNDO DI"));
        script.answer(ui::mrNo, QStringLiteral("Deseja excluir o registro ?"));
        d.click(QStringLiteral("B_ExcluiProduto"));
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.BANCO_PRODUTO_FINANCEIRO")), 2);
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir o registro ?"));
        d.click(QStringLiteral("B_ExcluiProduto"));
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.BANCO_PRODUTO_FINANCEIRO")), 1);
        d.close();
    });
    EXPECT_EQ(oferecidos, QStringList{QStringLiteral("FUNDO DI")}) << "a product the bank has is not offered";
}

TEST_F(Bancos, GravacaoQueFalhaNaoDeixaNadaEARepeticaoGravaOMesmo)
{
    auto altera = [&](const std::function<void(test::FormDriver&)>& grava) {
        editaBanco(237, [&](test::FormDriver& d) {
            digita(d, "DBEdit3", QStringLiteral("bradesco.com.br"));
            digita(d, "edtNumeroInicialRemessa", QStringLiteral("0"));
            grava(d);
        });
    };
    const test::Snapshot inicial = test::snapshot(db);
    int pontos = 0;
    {
        test::FaultInjector contagem(db);
        altera([&](test::FormDriver& d) {
            contagem.clear();
            d.click(QStringLiteral("B_Grava"));
            pontos = contagem.writes();
        });
    }
    const test::Snapshot esperado = test::snapshot(db);
    ASSERT_GT(pontos, 0);
    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE(ponto);
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.BANCO SET HOME_PAGE = 'www.bradesco.com.br', NUMERO_INICIAL_REMESSA_PAGFOR = '7'"
                               " WHERE CODIGO_BANCO = 237"));
        ASSERT_EQ(test::diff(inicial, test::snapshot(db)), QString());
        test::FaultInjector falhas(db);
        altera([&](test::FormDriver& d) {
            falhas.failAt(ponto);
            script.acknowledge(test::FaultInjector::message());
            d.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(falhas.fired());
            EXPECT_TRUE(d.isOpen());
            EXPECT_EQ(test::diff(inicial, test::snapshot(db)), QString());
            EXPECT_FALSE(db.connection().inTransaction());
            EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("DBEdit3")).text(), QStringLiteral("bradesco.com.br"));
            falhas.clear();
            d.click(QStringLiteral("B_Grava"));
        });
        EXPECT_EQ(test::diff(esperado, test::snapshot(db)), QString());
    }
}

} // namespace
} // namespace zorva::banco_test
