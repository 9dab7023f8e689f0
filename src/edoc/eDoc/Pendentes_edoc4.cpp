// Stand-ins for members of the manager screen that come with the NF-e and MDF-e pages: the
// selections read the documents already written under key 1 while their page is in view (none
// otherwise), and the NF-e resolve is not available yet.
#include "edoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

db::Dataset* selecaoPendente(TF_eDoc& tela, const char* nome, const char* sql, bool paginaAtiva)
{
    auto* consulta = tela.findChild<db::Dataset*>(QString::fromLatin1(nome));
    if (!consulta)
        consulta = CriaConsultaTela(&tela, QString::fromLatin1(nome), QString::fromLatin1(sql));
    consulta->Close();
    consulta->ParamByName(QStringLiteral("ativa")).SetValue(paginaAtiva ? 1 : 0);
    consulta->Open();
    return consulta;
}

} // namespace

db::Dataset* TF_eDoc::selecionarNFe()
{
    return selecaoPendente(*this, "Q_NFeSelecionadaPendente",
                           "SELECT nf.id_nota_fiscal, nf.situacao, nf.numero_documento, nf.serie, nf.codigo_empresa,"
                           "       nf.chave_acesso, nf.tipo_documento"
                           "  FROM ZORVA_NFE.NOTA_FISCAL nf"
                           " WHERE nf.id_nota_fiscal IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1)"
                           "   AND :ativa = 1 ORDER BY nf.numero_documento",
                           PageControl1->ActivePage() == TabSheetNFe || PageControl1->ActivePage() == TabSheetNFSe
                               || PageControl1->ActivePage() == TabSheetRomaneio
                               || PageControl1->ActivePage() == TabSheetOrdemCompra);
}

db::Dataset* TF_eDoc::selecionarMDFe()
{
    return selecaoPendente(*this, "Q_MDFeSelecionadoPendente",
                           "SELECT m.id_mdfe, m.situacao FROM ZORVA_FIS.MDFE m"
                           " WHERE m.id_mdfe IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1)"
                           "   AND :ativa = 1 ORDER BY m.id_mdfe",
                           PageControl1->ActivePage() == TabSheetMDFe);
}

void TF_eDoc::resolverNFeFacade()
{
    ui::MessageDlg(QStringLiteral("Não disponível nesta versão."), ui::mtWarning, ui::mbOK);
}

} // namespace zorva
