// Stand-ins for members of the manager screen that come with the NF-e page: the selection reads
// the documents already written under key 1 while its page is in view (none otherwise), and the
// NF-e resolve is not available yet.
#include "edoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

db::Dataset* selecaoPendente(TF_eDoc& tela, const char* nome, const char* sql, bool paginaAtiva)
{
    auto* consulta = tela.findChild<db::Dataset*>(QString::fromLatin1(nome));
    if (!consulta) {
        consulta = CriaConsultaTela(&tela, QString::fromLatin1(nome), QString::fromLatin1(sql));
        consulta->SetCachedUpdates(true);
    }
    consulta->Close();
    consulta->ParamByName(QStringLiteral("ativa")).SetValue(paginaAtiva ? 1 : 0);
    consulta->Open();
    return consulta;
}

} // namespace

db::Dataset* TF_eDoc::selecionarNFe()
{
    // The columns the cancellation dialog reads, and those it writes in the cache only.
    db::Dataset* selecao = selecaoPendente(
        *this, "Q_NFeSelecionada",
        "SELECT nf.id_nota_fiscal, nf.situacao, nf.numero_documento, nf.serie, nf.codigo_empresa, nf.chave_acesso,"
        "       nf.tipo_documento, ns.sequencial_nota, ns.numero_pedido sequencial_pedido,"
        "       (SELECT COUNT(DISTINCT ip.numero_pedido) FROM ZORVA_VEN.ITEM_PEDIDO ip"
        "         WHERE ip.numero_pedido = ns.numero_pedido AND ip.modo_embarque = 'L') qtd_itens_leitor,"
        "       CAST(NULL AS NUMBER(10)) id_recepcao_produto, CAST(NULL AS NUMBER(10)) sequencial_pedido_destino,"
        "       CAST(NULL AS NUMBER(1)) finalizada_tranferencia_pedido, CAST(NULL AS NUMBER(1)) botao_tranferencia_pedido"
        "  FROM ZORVA_NFE.NOTA_FISCAL nf"
        "  LEFT JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = nf.id_nota_fiscal"
        " WHERE nf.id_nota_fiscal IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1)"
        "   AND :ativa = 1 ORDER BY nf.numero_documento",
        PageControl1->ActivePage() == TabSheetNFe || PageControl1->ActivePage() == TabSheetNFSe
            || PageControl1->ActivePage() == TabSheetRomaneio || PageControl1->ActivePage() == TabSheetOrdemCompra);
    return selecao;
}

void TF_eDoc::resolverNFeFacade()
{
    ui::MessageDlg(QStringLiteral("Não disponível nesta versão."), ui::mtWarning, ui::mbOK);
}

} // namespace zorva
