// The child groups of a CT-e, each typed through its row dialog.
#include "Comum.h"

#include "cte/U_Cte.h"
#include "cte/U_CteDetalheCarga.h"
#include "cte/U_CteDetalheImportarDoc.h"
#include "cte/U_CteDetalheSeguro.h"
#include "cte/U_PagamentoFreteCTe_Detalhe.h"
#include "cte/U_RotaTransportadora.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

namespace zorva {

using namespace cte_detalhe;
using campos::numeroOuZero;
using campos::vazio;

// ---- Child groups ----

void TF_CteDetalhe::executaGrupo(GrupoFilhoCte& grupo, int operacao)
{
    // The operation number indexes botoes and gravaAntes alike, so both arrays must keep the order
    // of Operacao. A disabled button ends the call here, before anything is saved or opened.
    if (!grupo.botoes[operacao]->isEnabled())
        return;
    if (grupo.gravaAntes[operacao])
        gravaCteSeEditando();
    // The dialog is fetched after the save, so a save that throws leaves no row dialog open and
    // skips the depois step as well.
    TF_DetailGrid5* dialogo = grupo.dialogo();
    switch (operacao) {
    case opInsere:
        dialogo->NovoRegistro(*grupo.consulta);
        break;
    case opAltera:
        dialogo->AlteraRegistro(*grupo.consulta);
        break;
    default:
        dialogo->ExcluiRegistro(*grupo.consulta, true, 0);
    }
    if (grupo.depois)
        grupo.depois();
}

// These rows have no row dialog: the new row is opened directly in Q_documentoAnterior, after any
// pending edit of the CT-e has been stored.
void TF_CteDetalhe::btinseredocClick(QObject*)
{
    if (!btinseredoc->isEnabled())
        return;
    if (editando())
        gravaCte();
    Altera();
    Q_documentoAnterior->Insert();
}

void TF_CteDetalhe::btdeletedocClick(QObject*)
{
    if (!btdeletedoc->isEnabled())
        return;
    if (editando())
        gravaCte();
    Altera();
    // The emptiness test comes after the save, so a click on an empty list still stores a CT-e
    // being edited.
    if (Q_documentoAnterior->IsEmpty())
        return;
    Q_documentoAnterior->Delete();
    AplicaJa(*Q_documentoAnterior);
}

void TF_CteDetalhe::btnImportarXMLClick(QObject*)
{
    if (!btnImportarXML->isEnabled())
        return;
    gravaCteSeEditando();
    ImportarChavesAcessoXML({leitorCte(*this), Q_CteDocumentosNFe});
}

void TF_CteDetalhe::btnAutorizarSeguroClick(QObject*)
{
    if (btnAutorizarSeguro->isEnabled() && F_CteDetalheSeguro)
        F_CteDetalheSeguro->AutorizaSeguro(this);
}

void TF_CteDetalhe::Q_CteSeguroAfterScroll(db::Dataset& DataSet)
{
    // The three authorization columns and the button follow the current insurance row together, so
    // they are decided again on each scroll.
    const bool doEmitente = TF_CteDetalheSeguro::SeguroDoEmitente(DataSet);
    for (const char* coluna : {"AUTORIZADO", "DATA_AUTORIZACAO", "USUARIO_AUTORIZACAO"})
        grdSeguro->ColumnByField(QLatin1String(coluna))->setVisible(doEmitente);
    btnAutorizarSeguro->setVisible(doEmitente);
}

void TF_CteDetalhe::B_AddPagFreteClick(QObject*)
{
    if (!B_AddPagFrete->isEnabled())
        return;
    // Adding a payment needs a stored CT-e to hang on, so pending edits are saved first; the alter
    // and delete handlers below go straight to the dialog.
    gravaCteSeEditando();
    ExecutaPagamentoFrete(this, *Q_PagamentoFrete, MASK_CNPJ, TComandoRegistro::Novo);
}

void TF_CteDetalhe::B_ModPagFreteClick(QObject*)
{
    if (B_ModPagFrete->isEnabled())
        ExecutaPagamentoFrete(this, *Q_PagamentoFrete, MASK_CNPJ, TComandoRegistro::Altera);
}

void TF_CteDetalhe::B_ExcluiPagFreteClick(QObject*)
{
    if (B_ExcluiPagFrete->isEnabled())
        ExecutaPagamentoFrete(this, *Q_PagamentoFrete, MASK_CNPJ, TComandoRegistro::Exclui);
}

void TF_CteDetalhe::btnNovaRotaClick(QObject*)
{
    if (!btnNovaRota->isEnabled())
        return;
    // A null result means no route was created, and the route already on the CT-e is then left
    // alone.
    const QVariant rota = TF_RotaTransportadora::IncluirNovaRota();
    if (rota.isNull())
        return;
    campo("ID_ROTA_TRANSPORTADORA").SetValue(rota);
    // Setting the column by code does not fire the field's exit event, so the exit handler is
    // called by hand to treat the new route like a typed one.
    edtRotaExit(btnNovaRota);
}

} // namespace zorva
