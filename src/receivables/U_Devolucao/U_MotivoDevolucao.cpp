#include "U_MotivoDevolucao.h"

#include "U_MotivoDevolucaoDetalhe.h"

#include "shell/U_FuncoesBD.h"
#include "platform/ui/Guard.h"

#include <QVBoxLayout>

namespace zorva {

TF_MotivoDevolucao* F_MotivoDevolucao = nullptr;

namespace {

QString simNao(const db::Field& flag)
{
    return flag.AsInteger() != 0 ? QStringLiteral("Sim") : QStringLiteral("Não");
}

} // namespace

TF_MotivoDevolucao::TF_MotivoDevolucao(QWidget* owner) : TF_EntryGrid2(owner, QStringLiteral("F_MotivoDevolucao"))
{
    F_MotivoDevolucao = this;
    setCaption(QStringLiteral("Motivo Devolução"));

    Q_MotivoDevolucao = new db::Dataset(this);
    Q_MotivoDevolucao->setObjectName(QStringLiteral("Q_MotivoDevolucao"));
    Q_MotivoDevolucao->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_MotivoDevolucao->SQL.SetText(QStringLiteral(
        "SELECT /* PRG #5134 */ M.CODIGO_MOTIVO_DEVOLUCAO_VENDA, M.DESCRICAO, M.QUEBRA_PESO, M.CONFIRMAR_MOTIVO,\n"
        "       M.ID_SETOR_OCORRENCIA_DEVOLUCAO, M.ATIVO, M.GERA_ENTRADA_ESTOQUE, M.EFETUA_ABATIMENTO_TITULO,\n"
        "       M.CODIGO_BAIXA_DEVOLUCAO, M.DEDUZIR_COTA_VENDA, M.GERA_DEBITO_COMISSAO_AGENTE,\n"
        "       M.INSTRUCAO_COBRANCA_COM_ENVIO, M.INSTRUCAO_COBRANCA_SEM_ENVIO,\n"
        "       DECODE(NVL(M.QUEBRA_PESO, 0), 0, 'Não', 'Sim') DESCRICAO_QUEBRA_PESO,\n"
        "       DECODE(NVL(M.CONFIRMAR_MOTIVO, 0), 0, 'Não', 'Sim') DESCRICAO_CONFIRMAR\n"
        "  FROM ZORVA_VEN.MOTIVO_DEVOLUCAO_VENDA M\n"
        " WHERE M.ATIVO = :ATIVO\n"
        " ORDER BY M.CODIGO_MOTIVO_DEVOLUCAO_VENDA"));
    UpdateSQL1 = new db::UpdateSql(this);
    UpdateSQL1->setObjectName(QStringLiteral("UpdateSQL1"));
    UpdateSQL1->InsertSQL.SetText(QStringLiteral(
        "INSERT INTO ZORVA_VEN.MOTIVO_DEVOLUCAO_VENDA (CODIGO_MOTIVO_DEVOLUCAO_VENDA, DESCRICAO, QUEBRA_PESO,\n"
        "  CONFIRMAR_MOTIVO, ID_SETOR_OCORRENCIA_DEVOLUCAO, ATIVO)\n"
        "VALUES (:CODIGO_MOTIVO_DEVOLUCAO_VENDA, :DESCRICAO, :QUEBRA_PESO, :CONFIRMAR_MOTIVO,\n"
        "  :ID_SETOR_OCORRENCIA_DEVOLUCAO, :ATIVO)"));
    UpdateSQL1->ModifySQL.SetText(QStringLiteral(
        "UPDATE ZORVA_VEN.MOTIVO_DEVOLUCAO_VENDA SET DESCRICAO = :DESCRICAO, QUEBRA_PESO = :QUEBRA_PESO,\n"
        "  CONFIRMAR_MOTIVO = :CONFIRMAR_MOTIVO, ID_SETOR_OCORRENCIA_DEVOLUCAO = :ID_SETOR_OCORRENCIA_DEVOLUCAO,\n"
        "  ATIVO = :ATIVO\n"
        " WHERE CODIGO_MOTIVO_DEVOLUCAO_VENDA = :OLD_CODIGO_MOTIVO_DEVOLUCAO_VENDA"));
    UpdateSQL1->DeleteSQL.SetText(QStringLiteral(
        "DELETE FROM ZORVA_VEN.MOTIVO_DEVOLUCAO_VENDA WHERE CODIGO_MOTIVO_DEVOLUCAO_VENDA = :OLD_CODIGO_MOTIVO_DEVOLUCAO_VENDA"));
    Q_MotivoDevolucao->SetCachedUpdates(true);
    Q_MotivoDevolucao->SetUpdateObject(UpdateSQL1);
    Q_MotivoDevolucao->OnNewRecord = [this](db::Dataset& ds) { Q_MotivoDevolucaoNewRecord(ds); };
    Q_MotivoDevolucao->BeforePost = [this](db::Dataset& ds) { Q_MotivoDevolucaoBeforePost(ds); };
    DataSource1 = new db::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->SetDataSet(Q_MotivoDevolucao);

    rdgAtivos = new ui::TRadioGroup(this, QStringLiteral("rdgAtivos"));
    rdgAtivos->setItems({QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    rdgAtivos->setValues({QStringLiteral("1"), QStringLiteral("0")});
    rdgAtivos->setItemIndex(0);
    rdgAtivos->OnClick = ui::handler(this, &TF_MotivoDevolucao::rdgAtivosClick);
    FormColumn(*this).addWidget(rdgAtivos);

    DBGrid1 = new ui::TDBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->AddColumn(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), QStringLiteral("Código"));
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 260);
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO_QUEBRA_PESO"), QStringLiteral("Quebra de Peso"));
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO_CONFIRMAR"), QStringLiteral("Confirmar Motivo"));
    // The heads and the descriptions are read whole.
    DBGrid1->setFitColumnsToContent(true);
    DBGrid1->OnDblClick = [this](QObject*) { B_Altera->Click(); };
    FormColumn(*this).addWidget(DBGrid1, 1);
    resize(620, 400);

    MainTable = Q_MotivoDevolucao;
    Grid = DBGrid1;
    B_Novo->OnClick = ui::handler(this, &TF_MotivoDevolucao::B_NovoClick);
    B_Altera->OnClick = ui::handler(this, &TF_MotivoDevolucao::B_AlteraClick);
    B_Exclui->OnClick = ui::handler(this, &TF_MotivoDevolucao::B_ExcluiClick);
    OnShow = ui::handler(this, &TF_MotivoDevolucao::FormShow);

    try {
        F_MotivoDevolucaoDetalhe = new TF_MotivoDevolucaoDetalhe(*this);
    } catch (const std::exception&) {
        F_MotivoDevolucaoDetalhe = nullptr;
    }
}

TF_MotivoDevolucao::~TF_MotivoDevolucao()
{
    // The editor follows this list's row: it goes first, while the list is whole.
    delete F_MotivoDevolucaoDetalhe;
    F_MotivoDevolucaoDetalhe = nullptr;
    if (F_MotivoDevolucao == this)
        F_MotivoDevolucao = nullptr;
}

void TF_MotivoDevolucao::Reabre()
{
    Q_MotivoDevolucao->Close();
    Q_MotivoDevolucao->ParamByName(QStringLiteral("ATIVO")).SetValue(rdgAtivos->Value().toInt());
    Q_MotivoDevolucao->Open();
}

void TF_MotivoDevolucao::FormShow(QObject* Sender)
{
    TF_EntryGrid2::FormShow(Sender);
    Reabre();
}

void TF_MotivoDevolucao::rdgAtivosClick(QObject*)
{
    Reabre();
    if (ui::CanFocus(DBGrid1))
        DBGrid1->setFocus();
}

void TF_MotivoDevolucao::B_NovoClick(QObject*)
{
    F_MotivoDevolucaoDetalhe->NovoRegistro(*Q_MotivoDevolucao);
}

void TF_MotivoDevolucao::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    if (Q_MotivoDevolucao->IsEmpty())
        return;
    F_MotivoDevolucaoDetalhe->AlteraRegistro(*Q_MotivoDevolucao);
}

void TF_MotivoDevolucao::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid2::B_ExcluiClick(Sender);
    if (Q_MotivoDevolucao->IsEmpty())
        return;
    F_MotivoDevolucaoDetalhe->ExcluiRegistro(*Q_MotivoDevolucao);
}

void TF_MotivoDevolucao::Q_MotivoDevolucaoNewRecord(db::Dataset& ds)
{
    ds.FieldByName(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"))
        .SetValue(ProximoValorSequencia(QStringLiteral("Zorva_Ven.Sq_Motivo_Devolucao_Venda")));
    ds.FieldByName(QStringLiteral("QUEBRA_PESO")).SetValue(0);
    ds.FieldByName(QStringLiteral("CONFIRMAR_MOTIVO")).SetValue(1);
    ds.FieldByName(QStringLiteral("DESCRICAO_CONFIRMAR")).SetValue(QStringLiteral("Sim"));
    ds.FieldByName(QStringLiteral("DESCRICAO_QUEBRA_PESO")).SetValue(QStringLiteral("Não"));
    ds.FieldByName(QStringLiteral("ATIVO")).SetValue(1);
}

void TF_MotivoDevolucao::Q_MotivoDevolucaoBeforePost(db::Dataset& ds)
{
    ds.FieldByName(QStringLiteral("DESCRICAO_QUEBRA_PESO")).SetValue(simNao(ds.FieldByName(QStringLiteral("QUEBRA_PESO"))));
    ds.FieldByName(QStringLiteral("DESCRICAO_CONFIRMAR")).SetValue(simNao(ds.FieldByName(QStringLiteral("CONFIRMAR_MOTIVO"))));
}

} // namespace zorva
