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

db::Dataset* TF_eDoc::selecionarMDFe()
{
    return selecaoPendente(*this, "Q_MDFeSelecionadoPendente",
                           "SELECT m.id_mdfe, m.situacao FROM ZORVA_FIS.MDFE m"
                           " WHERE m.id_mdfe IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1)"
                           "   AND :ativa = 1 ORDER BY m.id_mdfe",
                           PageControl1->ActivePage() == TabSheetMDFe);
}


} // namespace zorva
