/*
 * Binds a small form straight to the component row of the payment dialog, so what is typed lands
 * in that dialog's data and this form holds no copy of the values. The constructor builds the type
 * lookup and the boxes. Showing the form reopens the lookup and then applies the type rule, which
 * opens the description box for type 99 and empties it for the others. The same rule runs again
 * when the type list closes.
 */
#include "U_CompPagFreteCTe.h"

#include "U_CteApoio.h"
#include "U_PagamentoFreteCTe_Detalhe.h"

namespace zorva {

TF_CompPagFreteCTe* F_CompPagFreteCTe = nullptr;

namespace {

const QString kSqlTiposComponente = QStringLiteral(
    "SELECT CODIGO, CODIGO || ' - ' || DESCRICAO DESCRICAO FROM ZORVA_FIS.V_TIPO_COMPONENTE_FRETE ORDER BY CODIGO");
const QString kOutros = QStringLiteral("99");

} // namespace

TF_CompPagFreteCTe::TF_CompPagFreteCTe(QWidget* owner, TF_PagamentoFreteCTe_Detalhe& pagamento)
    : TF_DetailGrid5(owner, QStringLiteral("F_CompPagFreteCTe"))
{
    setCaption(QStringLiteral("Detalhes Componentes do Pagamento do Frete"));
    Q_TipoComponente = CriaConsultaTela(this, QStringLiteral("Q_TipoComponente"), kSqlTiposComponente);
    DS_TipoComponente = new db::DataSource(this);
    DS_TipoComponente->setObjectName(QStringLiteral("DS_TipoComponente"));
    DS_TipoComponente->SetDataSet(Q_TipoComponente);

    FichaCampos campos = FichaCampos::DoFormulario(*this);
    QWidget* painel = campos.painel();
    db::DataSource* fonte = pagamento.DS_ComponentesPagFrete;
    DBLK_Tipo = ListaDados(painel, QStringLiteral("DBLK_Tipo"), fonte, QStringLiteral("TIPO_COMPONENTE"),
                           DS_TipoComponente);
    DBLK_Tipo->OnCloseUp = ui::handler(this, &TF_CompPagFreteCTe::DBLK_TipoCloseUp);
    DBEValor = CampoDados(painel, QStringLiteral("DBEValor"), fonte, QStringLiteral("VALOR_COMPONENTE"));
    DBEDescricao = CampoDados(painel, QStringLiteral("DBEDescricao"), fonte, QStringLiteral("DESCRICAO"));
    DBEDescricao->setMaxLength(60);
    campos.linha(QStringLiteral("Tipo"), {DBLK_Tipo});
    campos.linha(QStringLiteral("Valor"), {DBEValor});
    campos.linha(QStringLiteral("Descrição"), {DBEDescricao});

    OnShow = ui::handler(this, &TF_CompPagFreteCTe::FormShow);
    DBLK_Tipo->setFocus();
    FormCreate(this);
}

void TF_CompPagFreteCTe::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    Reabre(*Q_TipoComponente);
    // Applied on showing as well, since a component opened for change already has a type: with 99
    // its description comes up enabled, with another code it comes up grey.
    DBLK_TipoCloseUp(Sender);
}

void TF_CompPagFreteCTe::DBLK_TipoCloseUp(QObject*)
{
    // Without a bound field the type counts as not 99, so the description stays shut.
    const bool outros = DBLK_Tipo->Field() && DBLK_Tipo->Field()->AsString() == kOutros;
    DBEDescricao->setEnabled(outros);
    DBEDescricao->setColor(outros ? ui::clWindow : ui::clMenu);
    // The null test spares the row a needless write when there is no description to clear.
    if (!outros && DBEDescricao->Field() && !DBEDescricao->Field()->IsNull())
        DefineSeEditando(*DBEDescricao->Field(), QVariant());
}

} // namespace zorva
