// The item editor's other groups: plain fields and the validity rule, the driver's licence and
// insurance checks, NF-e keys, the start city, the service type and the insurance row.
#include "FixtureItemCCe.h"

#include "cce/U_CartaCorrecaoEletronicaDetalheCTeItem/U_CartaCorrecaoEletronicaDetalheCTeItem.h"
#include "main/CaseName.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zorva::cce_test {
namespace {

using test::FormDriver;

const QString kCnh =
    QStringLiteral("A validade da CNH está expirada ou não foi preenchida! Por favor, verifique o cadastro do motorista!");

TEST_F(ItemEditor, CampoSimplesSemMudancaDaUmItemEAVigenciaDecideOEnvio)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.TAG_CCE_CTE SET TIPO = 'N' WHERE ID_TAG_CCE_CTE = 5"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.TAG_CCE_CTE SET DATA_FIM_VIGENCIA = TO_DATE('14/01/2025', 'DD/MM/YYYY') "
                           "WHERE ID_TAG_CCE_CTE = 1"));
    incluir([](FormDriver& f) {
        f.choose(QStringLiteral("cbGrupo"), QStringLiteral("Transporte"));
        EXPECT_TRUE(f.find<QWidget>(QStringLiteral("pnlCampoNumericoAtual")).isVisibleTo(&f.form()));
        EXPECT_FALSE(f.find<QWidget>(QStringLiteral("pnlCampoComposto")).isVisibleTo(&f.form()));
        EXPECT_EQ(f.form().height(), 200);
        digita(f, QStringLiteral("edtCampoNumericoNovo"), QStringLiteral("5353"), QStringLiteral("cbGrupo"));
        f.click(QStringLiteral("B_Grava"));
    });
    incluir(
        [](FormDriver& f) {
            f.choose(QStringLiteral("cbGrupo"), QStringLiteral("Observação"));
            EXPECT_EQ(f.find<ui::TMemo>(QStringLiteral("edtCampoTextoAtual")).Text(), QStringLiteral("antes"));
            f.find<ui::TMemo>(QStringLiteral("edtCampoTextoNovo")).setText(QString(600, QLatin1Char('x')));
            f.click(QStringLiteral("B_Grava"));
        },
        {}, false);
    const QStringList lista = itens();
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0], QStringLiteral("CFOP|5353|5353|1|0|1"));
    EXPECT_EQ(lista[1], QStringLiteral("xObs|antes|%1|1|0|0").arg(QString(500, QLatin1Char('x'))));
}

struct CasoMotorista {
    const char* nome;
    const char* cnh; // the employee's licence end, "DD/MM/YYYY", or empty
    bool aceito;
};

class Motorista : public ItemEditor, public testing::WithParamInterface<CasoMotorista> {};

// Replaces the CT-e's driver 600 by the employee 700 and saves; a refused save is left with Sair.
void trocaMotorista(FormDriver& f)
{
    f.choose(QStringLiteral("cbGrupo"), QStringLiteral("Motorista"));
    ItemEditor::digita(f, QStringLiteral("edtValorAtual"), QStringLiteral("600"), QStringLiteral("edtNovoValor"));
    ItemEditor::digita(f, QStringLiteral("edtNovoValor"), QStringLiteral("700"), QStringLiteral("cbGrupo"));
    f.click(QStringLiteral("B_Grava"));
    if (f.isOpen())
        f.click(QStringLiteral("B_Sair"));
}

TEST_P(Motorista, ValidadeDaCnh)
{
    const CasoMotorista& caso = GetParam();
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET DATA_VALIDADE_CNH = TO_DATE(:d, 'DD/MM/YYYY')"),
            {{"d", caso.cnh[0] ? QVariant(QString::fromLatin1(caso.cnh)) : QVariant()}});
    incluir(
        trocaMotorista,
        caso.aceito ? QStringList() : QStringList{kCnh, kCnh});
    const QStringList esperados = caso.aceito ? QStringList{"CPF|111.444.777-35|529.982.247-25|1|21|1",
                                                            "xNome|PEDRO|JOAO DA SILVA|1|21|1"}
                                              : QStringList();
    EXPECT_EQ(itens(), esperados);
    EXPECT_TRUE(script.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Casos, Motorista,
                         testing::Values(CasoMotorista{"SemCnh", "", false}, CasoMotorista{"VenceuNaVespera", "14/01/2025", false},
                                         CasoMotorista{"VenceNoDiaDaEmissao", "15/01/2025", true}),
                         test::CaseName());

TEST_F(ItemEditor, MotoristaComSeguroVencidoERecusadoNaGravacao)
{
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET DATA_VIGENCIA_SEGURO = TO_DATE('01/01/2025', 'DD/MM/YYYY')"));
    incluir(
        trocaMotorista,
        {QStringLiteral("A validade do Seguro (SEGURADORA UM) está expirada! Por favor, verifique o cadastro Entidade "
                        "Funcionário ou Terceiros!")});
    EXPECT_TRUE(itens().isEmpty());
    EXPECT_EQ(script.prompts().back().type, ui::mtError);
}

TEST_F(ItemEditor, SeguroDoMotoristaPertoDoFimAvisaEGrava)
{
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET DATA_VIGENCIA_SEGURO = TRUNC(SYSDATE) + 15"));
    const QString fim = db.scalar(QStringLiteral("SELECT TO_CHAR(TRUNC(SYSDATE) + 15, 'DD/MM/YYYY') FROM DUAL")).toString();
    incluir(trocaMotorista, {QStringLiteral("ATENÇÃO! O Seguro (SEGURADORA UM) do Motorista irá expirar em ") + fim + "."});
    EXPECT_EQ(itens().size(), 2);
    EXPECT_EQ(script.prompts().back().type, ui::mtWarning);
}

TEST_F(ItemEditor, F3NoNovoVeiculoAbreAPesquisaEAEscolhaPreencheONovoLado)
{
    incluir([this](FormDriver& f) {
        f.choose(QStringLiteral("cbGrupo"), QStringLiteral("Veículo"));
        digita(f, QStringLiteral("edtValorAtual"), QStringLiteral("502"), QStringLiteral("edtNovoValor"));
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [](FormDriver& p) {
            p.type(QStringLiteral("Word_Search"), QStringLiteral("NOVA"));
            p.pressKey(Qt::Key_Return);
        });
        f.pressKey(Qt::Key_F3);
        EXPECT_EQ(f.find<ui::TLabel>(QStringLiteral("lblVeiculoNovoPlaca")).text(), QStringLiteral("XYZ9876"));
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(itens().size(), 3);
    EXPECT_TRUE(script.scriptDone());
}

// Both vehicle look-ups, of the CT-e's vehicles and of the register, one after the other in two
// editors, show each vehicle's wheel and body types ("Não Aplicável" without one).
TEST_F(ItemEditor, PesquisasDeVeiculoMostramTipoRodadoECarroceria)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FRO.EQUIPAMENTO SET TIPO_RODADO = 3, TIPO_CARROCERIA = NULL"));
    struct Pesquisa {
        const char* campo;
        bool novoVeiculo;
        QStringList titulos;
        QStringList linha;
    };
    Pesquisa pesquisas[] = {{"edtValorAtual", false, {}, {}}, {"edtNovoValor", true, {}, {}}};
    bool primeira = true;
    for (Pesquisa& pesquisa : pesquisas) {
        incluir(
            [&](FormDriver& f) {
                f.choose(QStringLiteral("cbGrupo"), QStringLiteral("Veículo"));
                if (pesquisa.novoVeiculo)
                    f.click(QStringLiteral("ckbInserirNovoVeiculo"));
                else
                    digita(f, QStringLiteral("edtValorAtual"), QStringLiteral("502"), QStringLiteral("edtNovoValor"));
                script.onModal(QStringLiteral("F_PesquisaGlobal5"), [&](FormDriver& p) {
                    auto* grade = p.form().findChild<ui::TDBGrid*>();
                    ASSERT_TRUE(grade);
                    for (int i = 0; i < grade->ColumnCount(); ++i)
                        pesquisa.titulos << grade->Columns(i).Title();
                    db::Dataset* dados = grade->DataSource() ? grade->DataSource()->DataSet() : nullptr;
                    ASSERT_TRUE(dados);
                    ASSERT_TRUE(dados->Locate(QStringLiteral("Código"), 502));
                    for (const char* campo : {"Tipo Rodado", "Tipo Carroceria"})
                        pesquisa.linha << dados->FieldByName(QString::fromUtf8(campo)).AsString();
                    p.close();
                });
                ASSERT_TRUE(f.focus(QString::fromLatin1(pesquisa.campo)));
                f.pressKey(Qt::Key_F3);
                f.close();
            },
            {}, primeira);
        primeira = false;
        EXPECT_TRUE(pesquisa.titulos.contains(QStringLiteral("Tipo Rodado")))
            << pesquisa.campo << ": " << pesquisa.titulos.join('|').toStdString();
        EXPECT_TRUE(pesquisa.titulos.contains(QStringLiteral("Tipo Carroceria"))) << pesquisa.campo;
        EXPECT_EQ(pesquisa.linha, (QStringList{QStringLiteral("Cavalo Mecânico"), QStringLiteral("Não Aplicável")}))
            << pesquisa.campo;
    }
    EXPECT_TRUE(pesquisas[1].titulos.contains(QStringLiteral("Situação"))) << "the register's look-up";
    EXPECT_TRUE(script.scriptDone());
}

struct CasoChave {
    const char* nome;
    QString chave;
    QString pin;
    QStringList itens;
    QString mensagem;
};

class ChaveNFe : public ItemEditor, public testing::WithParamInterface<CasoChave> {};

TEST_P(ChaveNFe, DoSegundoDocumento)
{
    const CasoChave& caso = GetParam();
    incluir(
        [&caso](FormDriver& f) {
            f.choose(QStringLiteral("cbGrupo"), QStringLiteral("Documentos"));
            EXPECT_TRUE(f.find<QWidget>(QStringLiteral("pnlDocumentoNFeNovo")).isVisibleTo(&f.form()));
            EXPECT_EQ(f.form().height(), 220);
            digita(f, QStringLiteral("edtValorAtual"), QStringLiteral("32"), QStringLiteral("edtNovoDocumentoNFeChave"));
            digita(f, QStringLiteral("edtNovoDocumentoNFeChave"), caso.chave, QStringLiteral("edtNovoDocumentoNFePIN"));
            EXPECT_EQ(f.find<ui::TLabel>(QStringLiteral("lblNovoDocumentoNFeNumero")).text(), caso.chave.mid(25, 9));
            digita(f, QStringLiteral("edtNovoDocumentoNFePIN"), caso.pin, QStringLiteral("cbGrupo"));
            f.click(QStringLiteral("B_Grava"));
            if (f.isOpen())
                f.click(QStringLiteral("B_Sair"));
        },
        caso.mensagem.isEmpty() ? QStringList() : QStringList{caso.mensagem});
    EXPECT_EQ(itens(), caso.itens);
    EXPECT_TRUE(script.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ChaveNFe,
    testing::Values(CasoChave{"ChaveNova", kChaveDoc2, "222", {"NFE_CHAVE_ACESSO|" + kChaveDoc1 + "|" + kChaveDoc2 + "|2|32|1"}, {}},
                    CasoChave{"SoOPin", kChaveDoc1, "333", {"NFE_PIN|222|333|2|32|1"}, {}},
                    CasoChave{"DigitoErrado", kChaveDoc2.left(43) + "8", "222", {},
                              "ATENÇÃO! A Chave de Acesso (" + kChaveDoc2.left(43)
                                  + "8) da NFe é inválida. Por favor verifique."},
                    CasoChave{"Curta", kChaveDoc2.left(40), "222", {},
                              "ATENÇÃO! A Chave de Acesso (" + kChaveDoc2.left(40) + ") da NFe é inválida. Por favor verifique."}),
    test::CaseName());

TEST_F(ItemEditor, CidadeDeInicioDaPrestacaoVemDoCTeEDaTresItens)
{
    incluir([](FormDriver& f) {
        f.choose(QStringLiteral("cbGrupo"), QStringLiteral("Local Início da Prestação"));
        EXPECT_EQ(f.find<ui::TLabel>(QStringLiteral("lblLocalAtualCidade")).text(), QStringLiteral("JOINVILLE"));
        digita(f, QStringLiteral("edtNovoValor"), QStringLiteral("2"), QStringLiteral("cbGrupo"));
        EXPECT_EQ(f.find<ui::TLabel>(QStringLiteral("lblLocalNovoUF")).text(), QStringLiteral("PR"));
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(itens(), (QStringList{"cMunIni|4209102|4106902|1|2|1", "xMunIni|JOINVILLE|CURITIBA|1|2|1", "UFIni|SC|PR|1|2|1"}));
    tela->idEvento = 1;
    ASSERT_TRUE(tela->processarAlteracaoCCE());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ID_CIDADE_INICIO_PRESTACAO FROM ZORVA_FIS.CTE WHERE ID_CTE = 10")).toInt(), 2);
}

TEST_F(ItemEditor, TipoDeServicoESeguro)
{
    db.insert(QStringLiteral("ZORVA_FIS.CTE_SEGURO"), {{"ID_CTE_SEGURO", 41}, {"ID_CTE", 10}, {"RESPONSAVEL_SEGURO", 0},
                                                      {"NOME_SEGURADORA", "SEGURADORA UM"}, {"VALOR_CARGA", 1000}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_SEGURO"), {{"ID_CTE_SEGURO", 42}, {"ID_CTE", 10}, {"RESPONSAVEL_SEGURO", 0},
                                                      {"NOME_SEGURADORA", "SEGURADORA UM"}, {"VALOR_CARGA", 2000}});
    incluir([](FormDriver& f) {
        f.choose(QStringLiteral("cbGrupo"), QStringLiteral("Tipo do Serviço"));
        EXPECT_EQ(f.find<ui::TComboBox>(QStringLiteral("cbb_tiposervicoatual")).Text(), QStringLiteral("Normal"));
        f.choose(QStringLiteral("dblkcbb_tiposerviconovo"), QStringLiteral("Redespacho"));
        f.click(QStringLiteral("B_Grava"));
    });
    incluir(
        [](FormDriver& f) {
            f.choose(QStringLiteral("cbGrupo"), QStringLiteral("Seguro"));
            digita(f, QStringLiteral("edtValorAtual"), QStringLiteral("42"), QStringLiteral("cbNovoSeguroResponsavel"));
            f.choose(QStringLiteral("cbNovoSeguroResponsavel"), QStringLiteral("Expedidor"));
            digita(f, QStringLiteral("edtNovoSeguroSeguradora"), QStringLiteral("1"), QStringLiteral("edtNovoSeguroApolice"));
            f.find<ui::TcxCalcEdit>(QStringLiteral("edtNovoSeguroValorCarga")).setValue(2000.5);
            f.click(QStringLiteral("B_Grava"));
        },
        {}, false);
    EXPECT_EQ(itens(), (QStringList{"tpServ|0|2|1|0|1", "respSeg|0|1|2|42|1", "vCarga|2000|2000,5|2|42|1"}));
    tela->idEvento = 1;
    ASSERT_TRUE(tela->processarAlteracaoCCE());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TIPO_SERVICO FROM ZORVA_FIS.CTE WHERE ID_CTE = 10")).toInt(), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT VALOR_CARGA || '/' || RESPONSAVEL_SEGURO FROM ZORVA_FIS.CTE_SEGURO "
                                       "WHERE ID_CTE_SEGURO = 42"))
                  .toString(),
              QStringLiteral("2000.5/1"));
}

} // namespace
} // namespace zorva::cce_test
