/*
 * Edits one instalment of a freight payment, due date and value, directly in the current row of
 * the payment dialog's DS_InformacoesPagPrazo. The constructor binds both edits to that source, so
 * the payment dialog has to exist before this one and outlive it. Nothing is validated here: the
 * instalment query's BeforePost, set up by the payment dialog, checks the date and the value.
 */
#include "U_InfoPagPrazoCTe.h"

#include "U_PagamentoFreteCTe_Detalhe.h"

#include "platform/ui/Interaction.h"

namespace zorva {

TF_InfoPagPrazoCTe* F_InfoPagPrazoCTe = nullptr;

TF_InfoPagPrazoCTe::TF_InfoPagPrazoCTe(QWidget* owner, TF_PagamentoFreteCTe_Detalhe& pagamento)
    : TF_DetailGrid5(owner, QStringLiteral("F_InfoPagPrazoCTe"))
{
    setCaption(QStringLiteral("Detalhes Informações do Pagamento a Prazo"));
    FichaCampos campos = FichaCampos::DoFormulario(*this);
    QWidget* painel = campos.painel();
    db::DataSource* fonte = pagamento.DS_InformacoesPagPrazo;
    DBEDataVencimento = ControleDados<ui::TcxDBDateEdit>(painel, QStringLiteral("DBEDataVencimento"), fonte,
                                                         QStringLiteral("DATA_VENCIMENTO"));
    btnHoje = new ui::TSpeedButton(painel, QStringLiteral("btnHoje"), QStringLiteral("Hoje"));
    btnHoje->OnClick = ui::handler(this, &TF_InfoPagPrazoCTe::btnHojeClick);
    btnLimpar = new ui::TSpeedButton(painel, QStringLiteral("btnLimpar"), QStringLiteral("Limpar"));
    btnLimpar->OnClick = ui::handler(this, &TF_InfoPagPrazoCTe::btnLimparClick);
    DBEValorParcela = CampoDados(painel, QStringLiteral("DBEValorParcela"), fonte, QStringLiteral("VALOR_CONTRATO"));
    campos.linha(QStringLiteral("Data Vencimento"), {DBEDataVencimento, btnHoje, btnLimpar});
    campos.linha(QStringLiteral("Valor Parcela"), {DBEValorParcela});

    DBEDataVencimento->setFocus();
    FormCreate(this);
}

void TF_InfoPagPrazoCTe::btnHojeClick(QObject*)
{
    DBEDataVencimento->setDate(ui::Now().date());
}

void TF_InfoPagPrazoCTe::btnLimparClick(QObject*)
{
    // A default QDate is null and empties the edit; the instalment is then refused on post until a
    // date is entered.
    DBEDataVencimento->setDate(QDate());
}

} // namespace zorva
