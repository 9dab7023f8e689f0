#include "U_MotivoDevolucaoDetalhe.h"

#include "U_MotivoDevolucao.h"

#include "cte/DialogosCte.h"
#include "platform/ui/Guard.h"

namespace zorva {

TF_MotivoDevolucaoDetalhe* F_MotivoDevolucaoDetalhe = nullptr;

TF_MotivoDevolucaoDetalhe::TF_MotivoDevolucaoDetalhe(TF_MotivoDevolucao& lista)
    : TF_DetailGrid2(&lista, QStringLiteral("F_MotivoDevolucaoDetalhe")), lista_(lista)
{
    setCaption(QStringLiteral("Motivo Devolução Detalhe"));
    Q_SetorOcorrencia = new db::Dataset(this);
    Q_SetorOcorrencia->setObjectName(QStringLiteral("Q_SetorOcorrencia"));
    Q_SetorOcorrencia->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_SetorOcorrencia->SQL.SetText(QStringLiteral(
        "SELECT /* PRG #5134 */ ID_SETOR_OCORRENCIA_DEVOLUCAO CODIGO, DESCRICAO\n"
        "  FROM ZORVA_VEN.SETOR_OCORRENCIA_DEVOLUCAO\n"
        " ORDER BY DESCRICAO"));
    DS_SetorOcorrencia = new db::DataSource(this);
    DS_SetorOcorrencia->SetDataSet(Q_SetorOcorrencia);

    db::DataSource* fonte = lista.DataSource1;
    FichaCampos campos = FichaCampos::DoFormulario(*this);
    QWidget* painel = campos.painel();
    DBText1 = TextoDados(painel, QStringLiteral("DBText1"), fonte, QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"));
    DBEdit1 = CampoDados(painel, QStringLiteral("DBEdit1"), fonte, QStringLiteral("DESCRICAO"));
    ckbQuebraPeso = MarcaDados(painel, QStringLiteral("ckbQuebraPeso"), QStringLiteral("Quebra de Peso"), fonte,
                               QStringLiteral("QUEBRA_PESO"));
    ckbConfirmar = MarcaDados(painel, QStringLiteral("ckbConfirmar"), QStringLiteral("Confirmar Motivo na Recepção Física"),
                              fonte, QStringLiteral("CONFIRMAR_MOTIVO"));
    ckbAtivo = MarcaDados(painel, QStringLiteral("ckbAtivo"), QStringLiteral("Ativo"), fonte, QStringLiteral("ATIVO"));
    cmbSetorOcorrenciaDevolucao = ListaDados(painel, QStringLiteral("cmbSetorOcorrenciaDevolucao"), fonte,
                                             QStringLiteral("ID_SETOR_OCORRENCIA_DEVOLUCAO"), DS_SetorOcorrencia);
    campos.linha(QStringLiteral("Código"), {DBText1});
    campos.linha(QStringLiteral("Descrição"), {DBEdit1});
    campos.linha(QString(), {ckbQuebraPeso, ckbConfirmar, ckbAtivo});
    campos.linha(QStringLiteral("Setor Ocorrência"), {cmbSetorOcorrenciaDevolucao});

    OnShow = ui::handler(this, &TF_MotivoDevolucaoDetalhe::FormShow);
    OnClose = [this](QObject* sender, ui::TCloseAction& action) { FormClose(sender, action); };
    FirstTabField = DBEdit1;
    F_MotivoDevolucaoDetalhe = this;
}

TF_MotivoDevolucaoDetalhe::~TF_MotivoDevolucaoDetalhe()
{
    if (F_MotivoDevolucaoDetalhe == this)
        F_MotivoDevolucaoDetalhe = nullptr;
}

void TF_MotivoDevolucaoDetalhe::FormShow(QObject* Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    db::Dataset& motivo = *lista_.Q_MotivoDevolucao;
    // A reason stored as a weight break stays one: the returns already registered under it count
    // their weight differences by it.
    ckbQuebraPeso->setReadOnly(motivo.State() != db::DatasetState::Insert
                               && motivo.FieldByName(QStringLiteral("QUEBRA_PESO")).AsInteger() == 1);
    Q_SetorOcorrencia->Close();
    Q_SetorOcorrencia->Open();
}

void TF_MotivoDevolucaoDetalhe::FormClose(QObject* Sender, ui::TCloseAction& Action)
{
    TF_DetailGrid2::FormClose(Sender, Action);
    if (Action == ui::caNone)
        return;
    Q_SetorOcorrencia->Close();
    lista_.Reabre();
    if (ui::CanFocus(lista_.DBGrid1))
        lista_.DBGrid1->setFocus();
}

} // namespace zorva
