// The letters of a CT-e: the console's seam opens the screen, the three entry refusals, the list
// (order, red rows, buttons), the period check, the next event number, and the letter editor's
// checks before a letter is processed.
#include "FixtureCCe.h"

#include "cte/ServicosCCe.h"
#include "platform/ui/Abort.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <QHeaderView>

namespace zorva::cce_test {
namespace {

const QString kNaoAutorizado = QStringLiteral(
    "Somente Poderá Gerar uma Carta de Correção Eletrônica para um CTe Autorizado. Por Favor Verifique.");
const QString kSemPermissao = QStringLiteral(
    "O usúario logado não tem permissão para Cadastrar Carta de Correção para CTe. Parâmetros de Transporte, aba "
    "\"Permissões\", sub-aba \"CCe\". Por favor Verifique.");
const QString kSemCondicao = QStringLiteral(
    "É necessário cadastrar a Condição de Uso de Carta de Correção Eletrônica para CTe. Parâmetros de Transporte, aba "
    "\"CCe\". Por favor Verifique.");

void carta(test::TestDatabase& db, qint64 id, qint64 evento, const QVariant& protocolo, const QVariant& email = {})
{
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.CTE_CCE (ID_CTE_CCE, ID_CTE, DATA_CRIACAO, USUARIO_CRIACAO, SEQUENCIAL_EVENTO, "
                           "NUMERO_PROTOCOLO, DATA_ULTIMO_EMAIL, USUARIO_ULTIMO_EMAIL) VALUES (:id, 10, SYSDATE, 'DEMO', :evento, "
                           ":protocolo, DECODE(:email, NULL, NULL, SYSDATE), :email)"),
            {{"id", id}, {"evento", evento}, {"protocolo", protocolo}, {"email", email}});
}

struct CasoEntrada {
    const char* nome;
    const char* sql;
    int idCte;
    QString mensagem;
};

class EntradaRecusada : public CartaCorrecao, public testing::WithParamInterface<CasoEntrada> {};

TEST_P(EntradaRecusada, PelaCostura)
{
    registraCartaCorrecaoCTe();
    for (const QString& sql : QString::fromUtf8(GetParam().sql).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        db.exec(sql);
    script.acknowledge(GetParam().mensagem);
    qint16 qtde = -1;
    EXPECT_THROW(ServicoTela<TelaCartaCorrecaoCTe>::Cria(nullptr)->gerenciarCCE(GetParam().idCte, qtde), ui::Abort);
    ASSERT_EQ(script.prompts().size(), 1u);
    EXPECT_EQ(script.prompts()[0].title, QStringLiteral("Atenção"));
    EXPECT_EQ(script.prompts()[0].type, ui::mtWarning);
    EXPECT_EQ(script.prompts()[0].text, GetParam().mensagem);
    EXPECT_TRUE(script.scriptDone());
    ServicoTela<TelaCartaCorrecaoCTe>::Registra({});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EntradaRecusada,
    testing::Values(
        CasoEntrada{"EmDigitacao", "UPDATE ZORVA_FIS.CTE SET SITUACAO = 'D', FECHADO = 0", 10, kNaoAutorizado},
        CasoEntrada{"AutorizadoMasAberto", "UPDATE ZORVA_FIS.CTE SET FECHADO = 0", 10, kNaoAutorizado},
        CasoEntrada{"Cancelado", "UPDATE ZORVA_FIS.CTE SET SITUACAO = 'C'", 10, kNaoAutorizado},
        CasoEntrada{"Inexistente", "", 99, kNaoAutorizado},
        CasoEntrada{"SemPermissao", "DELETE FROM ZORVA_VEN.PARAMETROS_USUARIO_CCE_CTE", 10, kSemPermissao},
        CasoEntrada{"PermissaoDeOutraEmpresa", "UPDATE ZORVA_VEN.PARAMETROS_USUARIO_CCE_CTE SET CODIGO_EMPRESA = 2", 10,
                    kSemPermissao},
        CasoEntrada{"SemPermissaoNemCondicao",
                    "DELETE FROM ZORVA_VEN.PARAMETROS_USUARIO_CCE_CTE;UPDATE ZORVA_VEN.PARAMETROS SET CTE_CCE_CONDICAO_USO = NULL",
                    10, kSemPermissao},
        CasoEntrada{"SemCondicaoDeUso", "UPDATE ZORVA_VEN.PARAMETROS SET CTE_CCE_CONDICAO_USO = NULL", 10, kSemCondicao}),
    [](const testing::TestParamInfo<CasoEntrada>& info) { return std::string(info.param.nome); });

TEST_F(CartaCorrecao, CosturaAbreAListaVaziaComAlteraEReenvioDesabilitados)
{
    registraCartaCorrecaoCTe();
    bool mostrada = false;
    script.onModal(QStringLiteral("F_CartaCorrecaoEletronicaCTe"), [&](test::FormDriver& f) {
        auto& t = static_cast<TF_CartaCorrecaoEletronicaCTe&>(f.form());
        mostrada = true;
        EXPECT_EQ(t.Caption(), QStringLiteral("Carta de Correção Eletrônica CTe"));
        EXPECT_EQ(t.DBGridCCe->RowCount(), 0);
        EXPECT_FALSE(t.B_Altera->isEnabled());
        EXPECT_FALSE(t.B_Print->isEnabled());
        EXPECT_TRUE(t.B_Novo->isEnabled());
        EXPECT_TRUE(t.B_Pesquisa_Principal->isVisible());
        EXPECT_EQ(t.B_Pesquisa_Principal->Caption(), QStringLiteral("&Imprime"));
        EXPECT_EQ(t.B_Filtro->Caption(), QStringLiteral("Pre&view"));
        EXPECT_EQ(t.B_Print->Caption(), QStringLiteral("&Reenviar Email"));
        EXPECT_FALSE(t.B_Exclui->isVisible());
        EXPECT_EQ(f.find<ui::TDBText>(QStringLiteral("txtCHAVE_ACESSO")).text(), kChave);
        EXPECT_EQ(f.find<ui::TDBText>(QStringLiteral("txtVALOR_PREST_SERVICO_TOTAL")).text(), QStringLiteral("1.234,50"));
        EXPECT_EQ(f.find<ui::TDBText>(QStringLiteral("txtTMP_RAZAO_SOCIAL_TOMADOR")).text(), QStringLiteral("CLIENTE PAGADOR SA"));
        EXPECT_EQ(f.find<ui::TDBText>(QStringLiteral("txtID_ENTIDADE_EMAIL")).text(), QStringLiteral("200"));
        f.close();
    });
    qint16 qtde = -1;
    ServicoTela<TelaCartaCorrecaoCTe>::Cria(nullptr)->gerenciarCCE(10, qtde);
    EXPECT_TRUE(mostrada);
    EXPECT_EQ(qtde, 0);
    ServicoTela<TelaCartaCorrecaoCTe>::Registra({});
}

TEST_F(CartaCorrecao, ListaPendenteAntesLinhasSemEmailEmVermelhoEProximoEvento)
{
    carta(db, 1, 1, "342250000000001", "DEMO");
    carta(db, 2, 2, "342250000000002");
    carta(db, 3, 0, QVariant());
    TF_CartaCorrecaoEletronicaCTe& t = abre();
    ASSERT_EQ(t.DBGridCCe->RowCount(), 3);
    EXPECT_EQ(t.DBGridCCe->CellText(0, 0), QStringLiteral("0"));
    EXPECT_EQ(t.DBGridCCe->CellText(1, 0), QStringLiteral("1"));
    EXPECT_EQ(t.DBGridCCe->CellText(2, 1), QStringLiteral("342250000000002"));
    EXPECT_EQ(t.DBGridCCe->CellText(0, 5), QStringLiteral("0"));
    t.MainTable->Last();
    EXPECT_EQ(t.DBGridCCe->CellStyle(0, 0).FontColor, ui::clRed) << "pending, never e-mailed";
    EXPECT_EQ(t.DBGridCCe->CellStyle(1, 0).FontColor, ui::clBlack) << "e-mailed";
    EXPECT_EQ(t.DBGridCCe->CellStyle(2, 0).Color, ui::TColor(0x6A240A)) << "selected row";
    EXPECT_EQ(t.DBGridCCe->CellStyle(2, 0).FontColor, ui::clWhite);

    script.onModal(QStringLiteral("F_CartaCorrecaoEletronicaDetalheCTe"), [](test::FormDriver& f) { f.close(); });
    t.B_Novo->Click();
    EXPECT_EQ(t.idEvento, 3);
    EXPECT_EQ(F_CartaCorrecaoEletronicaDetalheCTe->lblCodigoEvento->text(),
              QString::number(qint64(F_CartaCorrecaoEletronicaDetalheCTe->idCTeCCe)));
}

TEST_F(CartaCorrecao, PeriodoFechadoRecusaNovaCarta)
{
    TF_CartaCorrecaoEletronicaCTe& t = abre();
    EXPECT_FALSE(t.ConsultaFechamentoFiscalContabil(10));
    db.insert(QStringLiteral("ZORVA_FIS.FECHAMENTO_PERIODO"), {{"CODIGO_EMPRESA", 1}, {"TIPO", "C"}, {"MES_ANO", "01/2025"}});
    EXPECT_FALSE(t.ConsultaFechamentoFiscalContabil(10)) << "the fiscal book decides for this category";
    db.insert(QStringLiteral("ZORVA_FIS.FECHAMENTO_PERIODO"), {{"CODIGO_EMPRESA", 1}, {"TIPO", "I"}, {"MES_ANO", "01/2025"}});
    EXPECT_TRUE(t.ConsultaFechamentoFiscalContabil(10));
    script.acknowledge(QStringLiteral("O período esta fechado. Por Favor Verifique."));
    EXPECT_THROW(t.B_NovoClick(nullptr), ui::Abort);
    EXPECT_EQ(script.prompts().back().title, QStringLiteral("Atenção"));
    EXPECT_TRUE(script.scriptDone());

    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET ID_CATEGORIA_CTE = NULL"));
    EXPECT_FALSE(t.ConsultaFechamentoFiscalContabil(10)) << "without category the period counts as open";
}

TEST_F(CartaCorrecao, OkSemItensAvisaEFicaAberto)
{
    abre();
    bool aberto = false;
    script.onModal(QStringLiteral("F_CartaCorrecaoEletronicaDetalheCTe"), [&](test::FormDriver& f) {
        script.acknowledge(QStringLiteral("Não possui alterações a serem enviadas! "));
        f.click(QStringLiteral("B_Grava"));
        aberto = f.isOpen();
        f.close();
    });
    F_CartaCorrecaoEletronicaDetalheCTe->gerenciarCCE();
    EXPECT_TRUE(aberto);
    EXPECT_EQ(script.prompts().back().type, ui::mtError);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_CCE")), 0);
}

TEST_F(CartaCorrecao, DependenciaDeGrupoAbreOEditorDeItemNoGrupoQueFalta)
{
    abre();
    itemEditor.fila << QList<ItemCCe>{{3, QStringLiteral("XYZ9A99")}} << QList<ItemCCe>{{4, QStringLiteral("JOSE")}};
    script.onModal(QStringLiteral("F_CartaCorrecaoEletronicaDetalheCTe"), [&](test::FormDriver& f) {
        f.click(QStringLiteral("B_IncluirAlteracao"));
        script.acknowledge(QStringLiteral("Quando alterar o Grupo Veículo é necessário alterar também o Grupo Motorista! Por favor, "
                                          "verifique!"));
        f.click(QStringLiteral("B_Grava"));
        EXPECT_TRUE(f.isOpen()) << "the check fails even after the missing group was added";
        EXPECT_EQ(itemEditor.grupos, (QStringList{QString(), QStringLiteral("Motorista")}));
        EXPECT_EQ(F_CartaCorrecaoEletronicaDetalheCTe->Q_CTeCCeItem->RecordCount(), 2);
        f.close();
    });
    F_CartaCorrecaoEletronicaDetalheCTe->gerenciarCCE();
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_CCE")), 0);
}

TEST_F(CartaCorrecao, DependenciaComCaixaDiferenteNaoESatisfeitaENomeVazioNaoExige)
{
    abre();
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.TAG_CCE_CTE SET GRUPO_CTE = 'MOTORISTA' WHERE ID_TAG_CCE_CTE = 4"));
    novaCarta({{3, QStringLiteral("XYZ9A99")}, {4, QStringLiteral("JOSE")}});
    script.acknowledge(QStringLiteral("é necessário alterar também o Grupo Motorista"));
    EXPECT_FALSE(F_CartaCorrecaoEletronicaDetalheCTe->verificaTagDependencia());

    db.exec(QStringLiteral("UPDATE ZORVA_FIS.TAG_CCE_CTE SET NOME_GRUPO_CTE_DEPENDENCIA = NULL WHERE ID_TAG_CCE_CTE = 3"));
    novaCarta({{3, QStringLiteral("XYZ9A99")}});
    EXPECT_TRUE(F_CartaCorrecaoEletronicaDetalheCTe->verificaTagDependencia());
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(CartaCorrecao, CartaAutorizadaSoLeituraEOkFechaSemMudanca)
{
    carta(db, 1, 1, "342250000000001", "DEMO");
    TF_CartaCorrecaoEletronicaCTe& t = abre();
    bool fechou = false;
    script.onModal(QStringLiteral("F_CartaCorrecaoEletronicaDetalheCTe"), [&](test::FormDriver& f) {
        EXPECT_FALSE(f.find<ui::TSpeedButton>(QStringLiteral("B_IncluirAlteracao")).isEnabled());
        EXPECT_FALSE(f.find<ui::TSpeedButton>(QStringLiteral("B_ExcluiAlteracao")).isEnabled());
        f.click(QStringLiteral("B_Grava"));
        fechou = !f.isOpen();
        if (!fechou)
            f.close();
    });
    const QStringList antes = estado();
    t.B_Altera->Click();
    EXPECT_TRUE(fechou);
    EXPECT_EQ(t.idEvento, 1);
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(pedidos("/ManagerAPIWeb/cte/envia").isEmpty());
}

TEST_F(CartaCorrecao, ExcluirItemGravadoSoTiraDoCache)
{
    abre();
    novaCarta({{2, QStringLiteral("fisco novo")}});
    ASSERT_TRUE(tela->processarAlteracaoCCE());
    TF_CartaCorrecaoEletronicaDetalheCTe& editor = *F_CartaCorrecaoEletronicaDetalheCTe;
    editor.FormShow(&editor);
    ASSERT_EQ(editor.Q_CTeCCeItem->RecordCount(), 1);
    script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
    editor.B_ExcluiAlteracao->Click();
    EXPECT_EQ(editor.Q_CTeCCeItem->RecordCount(), 0);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_CCE_ITEM")), 1);
    editor.FormShow(&editor);
    EXPECT_EQ(editor.Q_CTeCCeItem->RecordCount(), 1) << "reopened, the stored item shows again";
}

} // namespace
} // namespace zorva::cce_test

namespace zorva::cce_test {
namespace {

// The letter's items show the field and the values corrected whole, titles included.
TEST_F(CartaCorrecao, ItensDaCartaMostramCampoEValoresInteiros)
{
    abre();
    itemEditor.fila << QList<ItemCCe>{{2, QStringLiteral("CARGA PALETIZADA E LONADA, ENTREGA AGENDADA")}};
    script.onModal(QStringLiteral("F_CartaCorrecaoEletronicaDetalheCTe"), [&](test::FormDriver& f) {
        f.pressKey(Qt::Key_Insert);
        auto& itens = f.find<ui::TDBGrid>(QStringLiteral("DBGridItens"));
        ASSERT_EQ(itens.RowCount(), 1);
        for (int coluna = 0; coluna < itens.ColumnCount(); ++coluna) {
            const QString titulo = itens.model()->headerData(coluna, Qt::Horizontal).toString();
            SCOPED_TRACE(titulo.toStdString());
            EXPECT_GT(itens.columnWidth(coluna), QFontMetrics(itens.horizontalHeader()->font()).horizontalAdvance(titulo));
            EXPECT_GT(itens.columnWidth(coluna), itens.fontMetrics().horizontalAdvance(itens.CellText(0, coluna)));
        }
        f.close();
    });
    tela->B_Novo->Click();
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(CartaCorrecao, NovaCartaInternaPeloEditorApareceNaLista)
{
    TF_CartaCorrecaoEletronicaCTe& t = abre();
    itemEditor.fila << QList<ItemCCe>{{2, QStringLiteral("fisco novo")}};
    bool fechou = false;
    script.onModal(QStringLiteral("F_CartaCorrecaoEletronicaDetalheCTe"), [&](test::FormDriver& f) {
        f.pressKey(Qt::Key_Insert); // the item grid's "&Adiciona"
        ASSERT_EQ(itemEditor.grupos, QStringList{QString()});
        EXPECT_EQ(f.find<ui::TDBGrid>(QStringLiteral("DBGridItens")).CellText(0, 1), QStringLiteral("Observações Fisco"));
        script.acknowledge(QStringLiteral("Carta de Correção enviada com sucesso! "));
        f.click(QStringLiteral("B_Grava"));
        fechou = !f.isOpen();
        if (!fechou)
            f.close();
    });
    t.B_Novo->Click();
    EXPECT_TRUE(fechou);
    EXPECT_TRUE(script.scriptDone());
    ASSERT_EQ(t.DBGridCCe->RowCount(), 1);
    EXPECT_EQ(t.DBGridCCe->CellText(0, 0), QStringLiteral("0")) << "pending: corrected internally only";
    EXPECT_EQ(t.DBGridCCe->CellText(0, 5), QStringLiteral("1"));
    EXPECT_EQ(t.DBGridCCe->CellStyle(0, 1).Color, ui::TColor(0x6A240A));
    EXPECT_TRUE(t.B_Altera->isEnabled());
    EXPECT_TRUE(manager.requests().isEmpty());
}

} // namespace
} // namespace zorva::cce_test
