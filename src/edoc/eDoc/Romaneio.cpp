// The loading-list and purchase-order pages: the invoices of loading lists handed over under key
// 14, or of the settlements of one cattle purchase order, sent, resolved, printed and cancelled
// with the NF-e commands; their observations, the loading list's spreadsheet export, and the
// queries of the shipping files.
#include "edoc/eDoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Control.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"

#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zorva {

namespace {

constexpr int kChaveRomaneios = 14;

// The invoice columns both pages show, over ZORVA_NFE.NOTA_FISCAL nf.
const char* const kColunasNota =
    "CASE WHEN NVL(nf.situacao, 'D') IN ('P','D') THEN 1 ELSE 0 END SEL,\n"
    "       m.codigo MODELO_DOCUMENTO_FISCAL, nf.especie, nf.serie, nf.numero_documento,\n"
    "       substr(zorva_nfe.descricao_situacao(nf.situacao), 1, 100) DESCRICAO_SITUACAO,\n"
    "       substr(zorva_fis.pkg_cte.descricao_forma_emissao(nf.forma_emissao), 1, 100) MODO,\n"
    "       nf.categoria, nf.id_entidade_dest, ent.codigo_entidade CODIGO_DEST, nf.nome_dest,\n"
    "       nf.data_emissao, nf.data_saida_entrada, nf.valor_total,\n"
    "       nf.id_nota_fiscal, nf.chave_acesso, nf.situacao, nf.codigo_empresa, nf.tipo_documento, nf.forma_emissao,\n";

const char* const kSqlRomaneio =
    "SELECT %1"
    "       ns.usuario_criacao,\n"
    "       (SELECT MIN(ec.descricao) FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER rt\n"
    "          JOIN ZORVA_FIN.TITULO_RECEBER t ON t.sequencial_titulo_receber = rt.sequencial_titulo_receber\n"
    "          JOIN ZORVA_FIN.ESPECIE_COBRANCA ec ON ec.codigo_especie = t.codigo_especie_cobranca\n"
    "         WHERE rt.sequencial_nota = ns.sequencial_nota\n"
    "            OR (rt.sequencial_nota IS NULL AND rt.numero_pedido = ns.numero_pedido)) ESPECIE_COBRANCA,\n"
    "       (SELECT MIN(b.nome) FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER rt\n"
    "          JOIN ZORVA_FIN.TITULO_RECEBER t ON t.sequencial_titulo_receber = rt.sequencial_titulo_receber\n"
    "          JOIN ZORVA_FIN.BANCO b ON b.codigo_banco = t.codigo_banco\n"
    "         WHERE rt.sequencial_nota = ns.sequencial_nota\n"
    "            OR (rt.sequencial_nota IS NULL AND rt.numero_pedido = ns.numero_pedido)) BANCO,\n"
    "       nf.peso_bruto, r.codigo_empresa EMPRESA_ROMANEIO, r.sequencial_romaneio, r.distribuir,\n"
    "       (SELECT COUNT(DISTINCT p2.numero_pedido) FROM ZORVA_MAT.NOTA_SAIDA ns2\n"
    "          JOIN ZORVA_VEN.PEDIDO p2 ON p2.numero_pedido = ns2.numero_pedido\n"
    "          JOIN ZORVA_FIN.ESPECIE_COMISSAO c2 ON c2.sequencial_especie_comissao = p2.sequencial_especie_comissao\n"
    "         WHERE ns2.sequencial_romaneio = r.sequencial_romaneio\n"
    "           AND p2.id_entidade_representante = p2.id_entidade_cliente AND c2.composicao = 'R') VOVUVORU,\n"
    "       CASE WHEN ecp.tipo = 'CA' THEN 'S' ELSE 'N' END DUPLICATA,\n"
    "       ns.sequencial_nota SEQUENCIAL_NOTA_SAIDA,\n"
    "       NVL(p.numero_pedido_remessa, ns.numero_pedido) SEQUENCIAL_PEDIDO,\n"
    "       nf.nome_dest NOME_DESTINATARIO, nf.xnome_trans NOME_TRANSPORTADORA, '' LINHA_DIGITAVEL,\n"
    "       CASE WHEN NVL(p.reentrega, 0) = 1 THEN 'Sim' ELSE 'Não' END REENTREGA,\n"
    "       (SELECT COUNT(DISTINCT p3.numero_pedido) FROM ZORVA_MAT.NOTA_SAIDA ns3\n"
    "          JOIN ZORVA_VEN.PEDIDO p3 ON p3.numero_pedido = ns3.numero_pedido\n"
    "         WHERE ns3.sequencial_romaneio = r.sequencial_romaneio AND NVL(p3.reentrega, 0) = 1) QTDE_REENTREGA,\n"
    "       ns.numero_pedido\n"
    "  FROM ZORVA_VEN.ROMANEIO r\n"
    "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.sequencial_romaneio = r.sequencial_romaneio\n"
    "  JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.id_nota_fiscal = ns.id_nota_fiscal\n"
    "  LEFT JOIN ZORVA_VEN.PEDIDO p ON p.numero_pedido = ns.numero_pedido\n"
    "  LEFT JOIN ZORVA_FIN.ESPECIE_COBRANCA ecp ON ecp.codigo_especie = p.especie_cobranca\n"
    "  LEFT JOIN ZORVA_FIS.MODELO_DOCUMENTO_EFD m ON m.id_modelo_documento_efd = nf.id_modelo_documento_efd\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE ent ON ent.id_entidade = nf.id_entidade_dest\n"
    " WHERE r.sequencial_romaneio IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 14)\n"
    "   AND (NVL(p.reentrega, 0) = 0\n"
    "        OR EXISTS (SELECT 1 FROM ZORVA_VEN.CONTROLE_PEDIDO_ENTREGAS ce\n"
    "                    WHERE ce.numero_pedido = p.numero_pedido AND ce.sequencial_romaneio = r.sequencial_romaneio\n"
    "                      AND ce.situacao = 'F'))\n"
    " ORDER BY nf.numero_documento";

// The invoices of the settlements of one cattle purchase order, from the six places a
// settlement keeps them; each kept when the settlement is closed or the invoice is authorised,
// cancelled or denied.
const char* const kSqlOrdemCompra =
    "SELECT %1"
    "       o.tipo, NVL(ns.usuario_criacao, ne.usuario_criacao) USUARIO_CRIACAO\n"
    "  FROM (SELECT 'E' tipo, a.id_acerto, e.id_nota_fiscal, e.sequencial_nota_entrada, NULL sequencial_nota\n"
    "          FROM ZORVA_PEC.ACERTO a\n"
    "          JOIN ZORVA_PEC.ACERTO_NOTA_FISCAL anf ON anf.id_acerto = a.id_acerto AND anf.tipo_nota IN ('F','P')\n"
    "          JOIN ZORVA_MAT.NOTA_ENTRADA e ON e.sequencial_nota_entrada = anf.sequencial_nota_entrada\n"
    "         WHERE a.id_ordem_compra_gado = :id_ordem_compra_gado\n"
    "        UNION ALL\n"
    "        SELECT 'S', a.id_acerto, s.id_nota_fiscal, NULL, s.sequencial_nota\n"
    "          FROM ZORVA_PEC.ACERTO a JOIN ZORVA_MAT.NOTA_SAIDA s ON s.sequencial_nota = a.seq_nota_saida_devolucao\n"
    "         WHERE a.id_ordem_compra_gado = :id_ordem_compra_gado\n"
    "        UNION ALL\n"
    "        SELECT 'S', a.id_acerto, s.id_nota_fiscal, NULL, s.sequencial_nota\n"
    "          FROM ZORVA_PEC.ACERTO a\n"
    "          JOIN ZORVA_PEC.ACERTO_NOTA_CANCELADA c ON c.id_acerto = a.id_acerto\n"
    "          JOIN ZORVA_MAT.NOTA_SAIDA s ON s.sequencial_nota = c.sequencial_nota_saida\n"
    "         WHERE a.id_ordem_compra_gado = :id_ordem_compra_gado\n"
    "        UNION ALL\n"
    "        SELECT 'E', a.id_acerto, e.id_nota_fiscal, e.sequencial_nota_entrada, NULL\n"
    "          FROM ZORVA_PEC.ACERTO a JOIN ZORVA_MAT.NOTA_ENTRADA e ON e.sequencial_nota_entrada = a.seq_nota_entrada_devolucao\n"
    "         WHERE a.id_ordem_compra_gado = :id_ordem_compra_gado\n"
    "        UNION ALL\n"
    "        SELECT 'E', a.id_acerto, c.id_nota_fiscal, c.sequencial_nota_entrada, NULL\n"
    "          FROM ZORVA_PEC.ACERTO a\n"
    "          JOIN ZORVA_PEC.ACERTO_NOTA_FISCAL anf ON anf.id_acerto = a.id_acerto AND anf.tipo_nota = 'F'\n"
    "          JOIN ZORVA_MAT.NOTA_ENTRADA f ON f.sequencial_nota_entrada = anf.sequencial_nota_entrada\n"
    "          JOIN ZORVA_MAT.NOTA_ENTRADA c ON c.nota_complemento = f.nota_entrada AND c.serie = f.serie\n"
    "                                        AND c.codigo_fornecedor = f.codigo_fornecedor AND c.codigo_empresa = f.codigo_empresa\n"
    "         WHERE a.id_ordem_compra_gado = :id_ordem_compra_gado\n"
    "        UNION ALL\n"
    "        SELECT 'E', a.id_acerto, e.id_nota_fiscal, e.sequencial_nota_entrada, NULL\n"
    "          FROM ZORVA_PEC.ACERTO a\n"
    "          JOIN ZORVA_PEC.ACERTO_NOTA_CANCELADA c ON c.id_acerto = a.id_acerto\n"
    "          JOIN ZORVA_MAT.NOTA_ENTRADA e ON e.sequencial_nota_entrada = c.sequencial_nota_entrada\n"
    "         WHERE a.id_ordem_compra_gado = :id_ordem_compra_gado) o\n"
    "  JOIN ZORVA_PEC.ACERTO ac ON ac.id_acerto = o.id_acerto\n"
    "  JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.id_nota_fiscal = o.id_nota_fiscal\n"
    "  LEFT JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.sequencial_nota = o.sequencial_nota\n"
    "  LEFT JOIN ZORVA_MAT.NOTA_ENTRADA ne ON ne.sequencial_nota_entrada = o.sequencial_nota_entrada\n"
    "  LEFT JOIN ZORVA_FIS.MODELO_DOCUMENTO_EFD m ON m.id_modelo_documento_efd = nf.id_modelo_documento_efd\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE ent ON ent.id_entidade = nf.id_entidade_dest\n"
    " WHERE NVL(ac.encerrado, 0) = 1 OR nf.situacao IN ('A','C','G')\n"
    " ORDER BY o.tipo, nf.id_nota_fiscal";

const char* const kSqlLayoutArquivoCampos =
    "SELECT CAMPO, DESCRICAO, FORMATO FROM ZORVA_VEN.V_ARQUIVO_EXPEDICAO\n"
    " WHERE ID_LAYOUT_ARQUIVO_EXP_REC = :ID_LAYOUT\n"
    " ORDER BY ORDEM, ID_LAYOUT_EXP_REC_CAMPOS";

// A page's grid of invoices with the tick column.
ui::TcxGrid* gradeNotas(ui::TTabSheet* aba, const QString& nome, db::DataSource* fonte,
                        std::initializer_list<std::tuple<const char*, const char*, int>> extras)
{
    auto* layout = new QVBoxLayout(aba);
    auto* grade = new ui::TcxGrid(aba, nome);
    grade->setDataSource(fonte);
    grade->AddColumn(QStringLiteral("SEL"), QStringLiteral(" "), 24).setCheckBox(true, QStringLiteral("1"), QStringLiteral("0"));
    const std::tuple<const char*, const char*, int> colunas[] = {
        {"MODELO_DOCUMENTO_FISCAL", "Mod", 40}, {"ESPECIE", "Esp", 40}, {"SERIE", "Série", 45},
        {"NUMERO_DOCUMENTO", "Documento", 80}, {"DESCRICAO_SITUACAO", "Situação", 110}, {"MODO", "Modo", 80},
        {"CATEGORIA", "Categoria", 70}, {"CODIGO_DEST", "Destinatário", 80}, {"NOME_DEST", "Razão Social", 200},
        {"DATA_EMISSAO", "Emissão", 80}, {"VALOR_TOTAL", "Valor Total", 90}, {"USUARIO_CRIACAO", "Usuário Criação", 100}};
    for (const auto& [campo, titulo, largura] : colunas)
        grade->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura).setReadOnly(true);
    for (const auto& [campo, titulo, largura] : extras)
        grade->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura).setReadOnly(true);
    grade->AddColumn(QStringLiteral("ID_NOTA_FISCAL"), QStringLiteral("ID"), 60).setReadOnly(true);
    grade->AddColumn(QStringLiteral("CHAVE_ACESSO"), QStringLiteral("Chave Acesso"), 300).setReadOnly(true);
    grade->setMultiSelect(true);
    layout->addWidget(grade);
    return grade;
}

void formatoValores(db::Dataset& q)
{
    if (db::Field* f = q.FindField(QStringLiteral("VALOR_TOTAL")))
        f->SetDisplayFormat(QStringLiteral("#,0.00"));
    if (db::Field* f = q.FindField(QStringLiteral("PESO_BRUTO")))
        f->SetDisplayFormat(QStringLiteral("#,0.000"));
}

} // namespace

void TF_eDoc::CriaPaginasRomaneio()
{
    Q_LayoutArquivoCampos =
        CriaConsultaTela(this, QStringLiteral("Q_LayoutArquivoCampos"), QString::fromLatin1(kSqlLayoutArquivoCampos));

    const QString colunas = QString::fromLatin1(kColunasNota);
    Q_Romaneio->SQL.SetText(QString::fromUtf8(kSqlRomaneio).arg(colunas));
    Q_Romaneio->SetCachedUpdates(true);
    // The first loading list is the one in view: a scroll to another one offers its tabs.
    Q_Romaneio->AfterOpen = [this](db::Dataset& q) {
        formatoValores(q);
        const db::Field* romaneio = q.FindField(QStringLiteral("sequencial_romaneio"));
        v_sequencial_romaneio_selecionado = romaneio && !q.IsEmpty() ? int(romaneio->AsFloat()) : 0;
    };
    DS_Romaneio = new db::DataSource(this);
    DS_Romaneio->SetDataSet(Q_Romaneio);
    cxGrid2 = gradeNotas(TabSheetRomaneio, QStringLiteral("cxGrid2"), DS_Romaneio,
                         {{"SEQUENCIAL_ROMANEIO", "Romaneio", 70}, {"NUMERO_PEDIDO", "Pedido", 70},
                          {"ESPECIE_COBRANCA", "Espécie Cobrança", 110}, {"BANCO", "Banco", 110},
                          {"NOME_TRANSPORTADORA", "Transportadora", 160}, {"PESO_BRUTO", "Peso Bruto", 80},
                          {"REENTREGA", "Reentrega", 60}});

    Q_OrdemCompra->SQL.SetText(QString::fromUtf8(kSqlOrdemCompra).arg(colunas));
    Q_OrdemCompra->SetCachedUpdates(true);
    Q_OrdemCompra->AfterOpen = formatoValores;
    DS_OrdemCompra = new db::DataSource(this);
    DS_OrdemCompra->SetDataSet(Q_OrdemCompra);
    cxGridOrdemCompra = gradeNotas(TabSheetOrdemCompra, QStringLiteral("cxGridOrdemCompra"), DS_OrdemCompra, {{"TIPO", "Tipo", 40}});

    btnExportaRomaneioExcel = AddToolButton(*ToolBar1, QStringLiteral("btnExportaRomaneioExcel"), QStringLiteral("Excel"));
    ui::setHint(btnExportaRomaneioExcel, QStringLiteral("Exportar para Excel"));
    btnExportaRomaneioExcel->setVisible(false);
    btnExportaRomaneioExcel->OnClick = ui::handler(this, &TF_eDoc::btnExportaRomaneioExcelClick);
    // Each page's observations button shows with its page only.
    btnObservacoesRomaneio->setVisible(false);
    btnObservacoesCompraGado->setVisible(false);
    btnObservacoesRomaneio->OnClick = ui::handler(this, &TF_eDoc::btnObservacoesRomaneioClick);
    btnObservacoesCompraGado->OnClick = ui::handler(this, &TF_eDoc::btnObservacoesCompraGadoClick);

}

namespace {

// Shows only one page of the screen.
void mostrarSoAba(TF_eDoc& tela, ui::TTabSheet* aba)
{
    for (ui::TTabSheet* outra : {tela.TabSheetMDFe, tela.TabSheetCTe, tela.TabSheetNFSe, tela.TabSheetOrdemCompra,
                                 tela.TabSheetRomaneio, tela.TabSheetViagem, tela.TabSheetNFe})
        outra->setTabVisible(outra == aba);
    tela.PageControl1->setActivePage(aba);
    tela.btnObservacoesRomaneio->setVisible(aba == tela.TabSheetRomaneio);
    tela.btnObservacoesCompraGado->setVisible(aba == tela.TabSheetOrdemCompra);
    tela.btnDesfazer->setVisible(aba == tela.TabSheetRomaneio);
}

// The layout of a company with or without NF-e: the manager's panel or the paper-invoice panel.
void paineisPorEmpresa(TF_eDoc& tela, bool utilizaNFe)
{
    tela.Panel1->setVisible(utilizaNFe);
    tela.Pnl_Impressao->setVisible(!utilizaNFe);
    if (utilizaNFe) {
        tela.pnlVerificaCertificado->setVisible(true);
        tela.resize(tela.width(), 600);
    } else {
        tela.pnlVerificaCertificado->setVisible(false);
        tela.resize(tela.width(), 607 - tela.Panel1->height());
        tela.BtnCancelaFormulario->setEnabled(false);
    }
}

void prepararEDocNFe(TF_eDoc& tela)
{
    tela.configurarParametrosEDoc(QVariant());
    tela.VerificaVencimentoCertificado(QStringLiteral("nfe"));
    if (tela.Q_Parametros->Active())
        tela.carregarMotivosContingencia(tela.Q_Parametros->FieldByName(QStringLiteral("edoc_motivos_contingencia")).AsString());
}

} // namespace

void TF_eDoc::gerenciarRomaneio()
{
    const auto limpa = qScopeGuard([] { LimpaClausulaIn(kChaveRomaneios); });
    mostrarSoAba(*this, TabSheetRomaneio);
    btnExportaRomaneioExcel->setVisible(true);
    btnComprovante->setVisible(true);

    Q_Romaneio->Close();
    Q_Romaneio->Open();
    Panel4->setVisible(true);

    Q_ParametrosVendas->Close();
    Q_ParametrosVendas->ParamByName(QStringLiteral("codigo_empresa"))
        .SetValue(Q_Romaneio->IsEmpty() ? QVariant() : Q_Romaneio->FieldByName(QStringLiteral("codigo_empresa")).Value());
    Q_ParametrosVendas->Open();
    utilizaSistemaMonitoramento = !Q_ParametrosVendas->IsEmpty()
        && Q_ParametrosVendas->FieldByName(QStringLiteral("UTILIZA_MONITORAMENTO_VIAGEM")).AsInteger() == 1;
    utilizaIntegracaoSafeTrace = !Q_ParametrosVendas->IsEmpty()
        && Q_ParametrosVendas->FieldByName(QStringLiteral("INTEGRA_SAFE_TRACE")).AsInteger() == 1;

    if (Q_Romaneio->IsEmpty())
        return;
    const bool utilizaNFe = Q_ParametrosVendas->FieldByName(QStringLiteral("UTILIZA_NFE")).AsInteger() == 1;
    if (utilizaNFe)
        prepararEDocNFe(*this);
    paineisPorEmpresa(*this, utilizaNFe);
    verificarViagemRomaneio(Q_Romaneio->FieldByName(QStringLiteral("sequencial_romaneio")).AsFloat());
    verificarMDFeViagem(0);
    carregarModosNFe();
    ShowModal();
}

void TF_eDoc::gerenciarOrdemCompra(int id_ordem_compra_gado)
{
    const auto limpa = qScopeGuard([this] {
        V_ValidaSigSifApuracaoFechamentoAbate = false;
        V_ExistGuiaRecolhimento = false;
    });
    mostrarSoAba(*this, TabSheetOrdemCompra);
    btnExportaRomaneioExcel->setVisible(false);
    btnComprovante->setVisible(false);
    cxGridOrdemCompra->ColumnByField(QStringLiteral("ID_NOTA_FISCAL"))->setVisible(false);

    Q_OrdemCompra->Close();
    Q_OrdemCompra->ParamByName(QStringLiteral("id_ordem_compra_gado")).SetAsInteger(id_ordem_compra_gado);
    Q_OrdemCompra->Open();
    V_ValidaSigSifApuracaoFechamentoAbate = false;
    V_ExistGuiaRecolhimento = false;
    Panel4->setVisible(true);

    if (Q_OrdemCompra->IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado"), ui::mtWarning, ui::mbOK);
        return;
    }
    prepararEDocNFe(*this);
    V_ValidaSigSifApuracaoFechamentoAbate = existeApuracaoSigSifFechada(id_ordem_compra_gado);
    V_ExistGuiaRecolhimento =
        existeGuiaRecolhimento(id_ordem_compra_gado, Q_OrdemCompra->FieldByName(QStringLiteral("codigo_empresa")).AsFloat());
    carregarModosNFe();
    ShowModal();
}

bool TF_eDoc::existeApuracaoSigSifFechada(int idOrdem)
{
    const QVariant lotes = db::Query::scalar(
        BaseDados(),
        QStringLiteral("SELECT COUNT(*)\n"
                       "  FROM zorva_pec.acerto a\n"
                       "  JOIN zorva_pec.acerto_lote al ON al.id_acerto = a.id_acerto\n"
                       "  JOIN zorva_pec.lote_abate l ON l.id_lote_abate = al.id_lote_abate\n"
                       "  JOIN zorva_pcp.sigsif_apuracao_abate s ON s.data_abate = l.data\n"
                       "  JOIN zorva_pcp.sigsif_apuracao_abate_lote sl ON sl.id_sigsif_apuracao_abate = s.id_sigsif_apuracao_abate\n"
                       "                                              AND sl.id_lote_abate = l.id_lote_abate\n"
                       " WHERE a.id_ordem_compra_gado = :id_ordem\n"
                       "   AND s.fechamento_data IS NOT NULL AND NVL(s.situacao, ' ') <> 'A'"),
        {{QStringLiteral("id_ordem"), idOrdem}});
    return lotes.toInt() > 0;
}

bool TF_eDoc::existeGuiaRecolhimento(double idOrdem, double empresa)
{
    const QVariant informa = db::Query::scalar(
        BaseDados(),
        QStringLiteral("SELECT NVL(INFORMAR_GUIA_RECOLHIMENTO, 0) FROM ZORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO "
                       "WHERE CODIGO_EMPRESA = :empresa"),
        {{QStringLiteral("empresa"), empresa}});
    if (informa.toInt() != 1)
        return false;
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT COUNT(NUMERO_GUIA) FROM ZORVA_PEC.ORDEM_COMPRA_GUIA_REC_ICMS "
                                            "WHERE ID_ORDEM_COMPRA_GADO = :id_ordem"),
                             {{QStringLiteral("id_ordem"), idOrdem}})
               .toInt()
        > 0;
}

void TF_eDoc::btnObservacoesRomaneioClick(QObject*)
{
    observacoes();
}

void TF_eDoc::btnObservacoesCompraGadoClick(QObject*)
{
    observacoes();
}

void TF_eDoc::observacoes()
{
    db::Dataset& selecao = *selecionarNFe();
    verificaSelecaoObservacoes(selecao);
    selecao.First();
    abrirObservacoes(selecao.FieldByName(QStringLiteral("id_nota_fiscal")).Value(), QVariant(), QVariant());
    exibirObservacoes();
}

void TF_eDoc::btnExportaRomaneioExcelClick(QObject*)
{
    if (Q_Romaneio->Active() && !Q_Romaneio->IsEmpty())
        ExportaGridExcel(cxGrid2);
}

} // namespace zorva
