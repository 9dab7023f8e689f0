#include "U_TipoCodBar.h"

#include "U_Banco_Detalhe.h"
#include "U_Config_Boleto.h"

#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QBoxLayout>
#include <QScopeGuard>

namespace zorva {

TF_TipoCodBar::TF_TipoCodBar(TF_Banco_Detalhe& banco)
    : TF_DetailGrid2(&banco, QStringLiteral("F_TipoCodBar")), banco_(banco)
{
    setCaption(QStringLiteral("Tipo de CodBar"));
    db::DataSource* fonte = banco.DS_TipoCodBar;
    auto* corpo = new QWidget(this);
    auto* coluna = new QVBoxLayout(corpo);
    FormColumn(*this).addWidget(corpo, 1);
    auto* painel = new QWidget(corpo);
    coluna->addWidget(painel);
    FichaCampos ficha(*painel);
    DBText1 = TextoDados(painel, QStringLiteral("DBText1"), fonte, QStringLiteral("ID_TIPO_CODBAR"));
    DBEdit1 = CampoDados(painel, QStringLiteral("DBEdit1"), fonte, QStringLiteral("DESCRICAO"));
    DBCheckBox1 = MarcaDados(painel, QStringLiteral("DBCheckBox1"), QStringLiteral("Padrão"), fonte,
                             QStringLiteral("CODIGO_BARRA_PADRAO"));
    ficha.linha(QStringLiteral("Código"), {DBText1});
    ficha.linha(QStringLiteral("Descrição"), {DBEdit1, DBCheckBox1});

    Q_Config_Boleto = new db::Dataset(this);
    Q_Config_Boleto->setObjectName(QStringLiteral("Q_Config_Boleto"));
    Q_Config_Boleto->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Config_Boleto->SQL.SetText(QStringLiteral(
        "SELECT SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, ORDEM, NOME_CAMPO, DESCRICAO, POSICAO, TAMANHO, TIPO,\n"
        "       DESCRICAO_TIPO\n"
        "  FROM ZORVA_FIN.V_CONFIG_BOLETO\n"
        " WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR\n"
        " ORDER BY TIPO, ORDEM"));
    // The older rows carry their key in ID_CONFIG_BOLETO only; a new row gets both.
    UpdateConfig = new db::UpdateSql(this);
    UpdateConfig->InsertSQL.SetText(QStringLiteral(
        "INSERT INTO ZORVA_FIN.CONFIG_BOLETO (ID_CONFIG_BOLETO, SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, ORDEM,\n"
        "  NOME_CAMPO, DESCRICAO, POSICAO, TAMANHO, TIPO)\n"
        "VALUES (:SEQUENCIAL_CONFIG_BOLETO, :SEQUENCIAL_CONFIG_BOLETO, :ID_TIPO_CODBAR, :ORDEM, :NOME_CAMPO, :DESCRICAO,\n"
        "  :POSICAO, :TAMANHO, :TIPO)"));
    UpdateConfig->ModifySQL.SetText(QStringLiteral(
        "UPDATE ZORVA_FIN.CONFIG_BOLETO SET ORDEM = :ORDEM, NOME_CAMPO = :NOME_CAMPO, DESCRICAO = :DESCRICAO,\n"
        "  POSICAO = :POSICAO, TAMANHO = :TAMANHO, TIPO = :TIPO\n"
        " WHERE ID_CONFIG_BOLETO = :OLD_SEQUENCIAL_CONFIG_BOLETO"));
    UpdateConfig->DeleteSQL.SetText(
        QStringLiteral("DELETE FROM ZORVA_FIN.CONFIG_BOLETO WHERE ID_CONFIG_BOLETO = :OLD_SEQUENCIAL_CONFIG_BOLETO"));
    Q_Config_Boleto->SetCachedUpdates(true);
    Q_Config_Boleto->SetUpdateObject(UpdateConfig);
    DS_Config_Boleto = new db::DataSource(this);
    DS_Config_Boleto->SetDataSet(Q_Config_Boleto);

    // The rows come grouped by their kind: the kind's text leads each row.
    cxGrid1 = new ui::TcxGrid(corpo, QStringLiteral("cxGrid1"));
    cxGrid1->setDataSource(DS_Config_Boleto);
    cxGrid1->setReadOnly(true);
    cxGrid1->setRowSelect(true);
    cxGrid1->AddColumn(QStringLiteral("DESCRICAO_TIPO"), QStringLiteral("Tipo"), 110);
    cxGrid1->AddColumn(QStringLiteral("ORDEM"), QStringLiteral("Ordem"), 60);
    cxGrid1->AddColumn(QStringLiteral("NOME_CAMPO"), QStringLiteral("Campo"), 200);
    cxGrid1->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição Campo"), 200);
    cxGrid1->AddColumn(QStringLiteral("POSICAO"), QStringLiteral("Posição"), 70);
    cxGrid1->AddColumn(QStringLiteral("TAMANHO"), QStringLiteral("Tamanho"), 70);
    cxGrid1->OnDblClick = [this](QObject*) { B_Modifica->Click(); };
    coluna->addWidget(cxGrid1, 1);
    auto* linha = new QHBoxLayout;
    coluna->addLayout(linha);
    B_Adiciona = new ui::TSpeedButton(corpo, QStringLiteral("B_Adiciona"), QStringLiteral("Adiciona"));
    B_Modifica = new ui::TSpeedButton(corpo, QStringLiteral("B_Modifica"), QStringLiteral("Modifica"));
    B_ExcluiCampo = new ui::TSpeedButton(corpo, QStringLiteral("B_ExcluiCampo"), QStringLiteral("Exclui"));
    for (ui::TSpeedButton* botao : {B_Adiciona, B_Modifica, B_ExcluiCampo}) {
        linha->addWidget(botao);
        botao->OnClick = ui::handler(this, &TF_TipoCodBar::B_AdicionaClick);
    }
    linha->addStretch(1);
    resize(760, 480);

    ligaEventos(this);
    OnShow = ui::handler(this, &TF_TipoCodBar::FormShow);
    FirstTabField = DBEdit1;
    FormCreate(this);
    OnCommit = [this](int operacao) {
        if (operacao == 1 && !tipoExcluido_.isNull())
            db::Query::run(BaseDados(), QStringLiteral("DELETE FROM ZORVA_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = :ID"),
                           {{QStringLiteral("ID"), tipoExcluido_}});
    };
    F_Config_Boleto = new TF_Config_Boleto(*this);
}

TF_TipoCodBar::~TF_TipoCodBar()
{
    delete std::exchange(F_Config_Boleto, nullptr);
}

void TF_TipoCodBar::ReabreCampos()
{
    Q_Config_Boleto->Close();
    Q_Config_Boleto->ParamByName(QStringLiteral("ID_TIPO_CODBAR"))
        .SetValue(banco_.Q_TipoCodBar->FieldByName(QStringLiteral("ID_TIPO_CODBAR")).Value());
    Q_Config_Boleto->Open();
}

void TF_TipoCodBar::FormShow(QObject* Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    ReabreCampos();
}

void TF_TipoCodBar::B_AdicionaClick(QObject* Sender)
{
    db::Dataset& tipo = *banco_.Q_TipoCodBar;
    if (Sender == B_ExcluiCampo) {
        if (Q_Config_Boleto->IsEmpty())
            return;
        F_Config_Boleto->ExcluiRegistro(*Q_Config_Boleto);
        if (tipo.State() == db::DatasetState::Browse)
            tipo.Edit();
        return;
    }
    if (db::IsEditState(tipo.State()))
        Grava();
    if (tipo.State() == db::DatasetState::Browse)
        tipo.Edit();
    const QVariant atual = Q_Config_Boleto->IsEmpty()
                               ? QVariant()
                               : Q_Config_Boleto->FieldByName(QStringLiteral("SEQUENCIAL_CONFIG_BOLETO")).Value();
    if (Sender == B_Adiciona)
        F_Config_Boleto->NovoRegistro(*Q_Config_Boleto);
    else if (!Q_Config_Boleto->IsEmpty())
        F_Config_Boleto->AlteraRegistro(*Q_Config_Boleto);
    ReabreCampos();
    if (!atual.isNull())
        Q_Config_Boleto->Locate(QStringLiteral("SEQUENCIAL_CONFIG_BOLETO"), atual);
}

void TF_TipoCodBar::ExcluiTipo(db::Dataset& tipos, const QVariant& idTipo)
{
    tipoExcluido_ = idTipo;
    const auto esquece = qScopeGuard([this] { tipoExcluido_ = QVariant(); });
    ExcluiRegistro(tipos);
}

} // namespace zorva
