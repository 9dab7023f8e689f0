#include "U_CartaCorrecaoEletronicaDetalheCTe.h"

#include "ServicosItemCCe.h"
#include "U_CartaCorrecaoEletronicaCTe.h"

#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "shell/U_FuncoesBD.h"
#include "platform/ui/Abort.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/StdCtrls.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

QPointer<TF_CartaCorrecaoEletronicaDetalheCTe> F_CartaCorrecaoEletronicaDetalheCTe;

std::unique_ptr<TelaItemCartaCorrecao> TelaItemCartaCorrecao::Indisponivel(QWidget*)
{
    TelaNaoDisponivel(QStringLiteral("Carta de Correcao Eletrônica CTe Item"));
}

namespace {

const QString kSqlItens = QStringLiteral(
    "SELECT I.ID_CTE_CCE_ITEM, I.ID_CTE_CCE, I.DATA_CRIACAO, I.USUARIO_CRIACAO, I.ID_TAG_CCE_CTE, I.VALOR_ALTERADO,\n"
    "       I.NUMERO_ITEM_ALTERADO, I.VALOR_OLD, I.ID_ITEM_ALTERADO, T.DESCRICAO CAMPO_ALTERADO, T.GRUPO_SEFAZ,\n"
    "       T.CAMPO_SEFAZ, T.GRUPO_CTE, NVL(I.ENVIA_TAG_SEFAZ, 0) ENVIA_TAG_SEFAZ,\n"
    "       NVL(T.EXISTE_DEPENDECIA_GRUPO_CTE, 0) EXISTE_DEPENDECIA_GRUPO_CTE, T.NOME_GRUPO_CTE_DEPENDENCIA\n"
    "  FROM ZORVA_FIS.CTE_CCE_ITEM I JOIN ZORVA_FIS.TAG_CCE_CTE T ON T.ID_TAG_CCE_CTE = I.ID_TAG_CCE_CTE\n"
    " WHERE I.ID_CTE_CCE = :id_cte_cce");

// The columns the mirror copies, in the order the check reads them.
const QStringList kCamposEspelho = {
    "ID_CTE_CCE_ITEM", "ID_CTE_CCE",       "ID_TAG_CCE_CTE", "VALOR_ALTERADO", "NUMERO_ITEM_ALTERADO",
    "VALOR_OLD",       "CAMPO_ALTERADO",   "GRUPO_SEFAZ",    "GRUPO_CTE",      "CAMPO_SEFAZ",
    "ID_ITEM_ALTERADO", "ENVIA_TAG_SEFAZ", "EXISTE_DEPENDECIA_GRUPO_CTE", "NOME_GRUPO_CTE_DEPENDENCIA",
};

db::Dataset* criaListaItens(QObject* dono, const QString& nome)
{
    db::Dataset* lista = CriaConsultaTela(dono, nome, kSqlItens);
    lista->SetCachedUpdates(true);
    return lista;
}

} // namespace

TF_CartaCorrecaoEletronicaDetalheCTe::TF_CartaCorrecaoEletronicaDetalheCTe(QWidget* owner)
    : TF_DetailGrid5(owner, QStringLiteral("F_CartaCorrecaoEletronicaDetalheCTe"))
{
    setCaption(QStringLiteral("Carta de Correção Eletrônica CTe Detalhe"));
    resize(760, 560);
    Q_CTeCCeItem = criaListaItens(this, QStringLiteral("Q_CTeCCeItem"));
    Q_CTeCCeItemEspelho = criaListaItens(this, QStringLiteral("Q_CTeCCeItemEspelho"));
    DS_CTeCCeItem = new db::DataSource(this);
    DS_CTeCCeItem->setObjectName(QStringLiteral("DS_CTeCCeItem"));
    DS_CTeCCeItem->SetDataSet(Q_CTeCCeItem);

    B_Grava->setCaption(QStringLiteral("&OK"));
    B_Sair->setCaption(QStringLiteral("&Cancela"));
    B_Novo->hide();
    Novo1->setVisible(false);
    Modifica1->setVisible(false);
    B_Grava->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTe::B_GravaClick);
    Grava1->OnClick = B_Grava->OnClick;
    B_Sair->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTe::B_SairClick);
    Sair1->OnClick = B_Sair->OnClick;
    B_Novo->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTe::B_NovoClick);
    Novo1->OnClick = B_Novo->OnClick;
    OnShow = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTe::FormShow);
    OnClose = [](QObject*, ui::TCloseAction&) {};

    auto* codigo = new QHBoxLayout;
    codigo->setSpacing(8);
    codigo->addWidget(new ui::TLabel(this, QStringLiteral("lblCodigo"), QStringLiteral("Código")));
    lblCodigoEvento = new ui::TLabel(this, QStringLiteral("lblCodigoEvento"));
    codigo->addWidget(lblCodigoEvento);
    codigo->addStretch(1);
    FormColumn(*this).addLayout(codigo);

    auto* campos = new ui::TGroupBox(this, QStringLiteral("gbCamposAlterados"), QStringLiteral("Campos Alterados"));
    auto* colunaCampos = new QVBoxLayout(campos);
    auto* botoes = new QHBoxLayout;
    B_IncluirAlteracao = new ui::TSpeedButton(campos, QStringLiteral("B_IncluirAlteracao"), QStringLiteral("+"));
    B_IncluirAlteracao->setToolTip(QStringLiteral("Incluir Alteração"));
    B_ExcluiAlteracao = new ui::TSpeedButton(campos, QStringLiteral("B_ExcluiAlteracao"), QStringLiteral("-"));
    B_ExcluiAlteracao->setToolTip(QStringLiteral("Exclui Alteração"));
    B_IncluirAlteracao->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTe::B_IncluirAlteracaoClick);
    B_ExcluiAlteracao->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTe::B_ExcluiAlteracaoClick);
    Adiciona1->OnClick = B_IncluirAlteracao->OnClick;
    Exclui1->OnClick = B_ExcluiAlteracao->OnClick;
    botoes->addWidget(B_IncluirAlteracao);
    botoes->addWidget(B_ExcluiAlteracao);
    botoes->addStretch(1);
    colunaCampos->addLayout(botoes);
    DBGridItens = new ui::TDBGrid(campos, QStringLiteral("DBGridItens"));
    DBGridItens->setDataSource(DS_CTeCCeItem);
    DBGridItens->setReadOnly(true);
    DBGridItens->setRowSelect(true);
    DBGridItens->AddColumn(QStringLiteral("ID_CTE_CCE_ITEM"), QStringLiteral("Código"));
    DBGridItens->AddColumn(QStringLiteral("CAMPO_ALTERADO"), QStringLiteral("Campo Alterado"));
    DBGridItens->AddColumn(QStringLiteral("VALOR_OLD"), QStringLiteral("Valor Antigo"));
    DBGridItens->AddColumn(QStringLiteral("VALOR_ALTERADO"), QStringLiteral("Valor Alterado"));
    DBGridItens->AddColumn(QStringLiteral("NUMERO_ITEM_ALTERADO"), QStringLiteral("Sequência"));
    // The field and the values corrected are read whole.
    DBGridItens->setFitColumnsToContent(true);
    DBGridItens->addActions({Adiciona1, Exclui1});
    DBGridItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    colunaCampos->addWidget(DBGridItens, 1);
    FormColumn(*this).addWidget(campos, 1);

    auto* processo = new ui::TGroupBox(this, QStringLiteral("gbProcesso"), QStringLiteral("Processo da Operação"));
    auto* colunaProcesso = new QVBoxLayout(processo);
    logProgresso = new ui::TRichEdit(processo, QStringLiteral("logProgresso"));
    logProgresso->setReadOnly(true);
    colunaProcesso->addWidget(logProgresso);
    FormColumn(*this).addWidget(processo, 1);

    FirstTabField = DBGridItens;
    FormCreate(this);
    FirstTabField = DBGridItens;
}

void TF_CartaCorrecaoEletronicaDetalheCTe::gerenciarCCE()
{
    idCTeCCe = double(ProximoValorSequencia(QStringLiteral("ZORVA_FIS.SQ_CTE_CCE")));
    ShowModal();
}

void TF_CartaCorrecaoEletronicaDetalheCTe::habilitarControles(bool habilitar)
{
    B_Grava->setEnabled(habilitar);
    Grava1->setEnabled(habilitar);
    B_Sair->setEnabled(habilitar);
    Sair1->setEnabled(habilitar);
}

void TF_CartaCorrecaoEletronicaDetalheCTe::limparFormulario()
{
    logProgresso->Clear();
}

QString TF_CartaCorrecaoEletronicaDetalheCTe::protocoloDaCarta()
{
    return db::Query::scalar(BaseDados(), QStringLiteral("SELECT NUMERO_PROTOCOLO FROM ZORVA_FIS.CTE_CCE WHERE ID_CTE_CCE = :id"),
                             {{QStringLiteral("id"), qint64(idCTeCCe)}})
        .toString();
}

void TF_CartaCorrecaoEletronicaDetalheCTe::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    Q_CTeCCeItem->Close();
    Q_CTeCCeItem->ParamByName(QStringLiteral("id_cte_cce")).SetValue(qint64(idCTeCCe));
    Q_CTeCCeItem->Open();
    lblCodigoEvento->setText(QString::number(qint64(idCTeCCe)));
    const bool autorizada = !protocoloDaCarta().isEmpty();
    B_IncluirAlteracao->setEnabled(!autorizada);
    B_ExcluiAlteracao->setEnabled(!autorizada);
    Adiciona1->setEnabled(!autorizada);
    Exclui1->setEnabled(!autorizada);
    limparFormulario();
}

void TF_CartaCorrecaoEletronicaDetalheCTe::abreItemEditor(const QString& grupo)
{
    struct Limpa {
        TF_CartaCorrecaoEletronicaDetalheCTe& editor;
        ~Limpa() { editor.limparFormulario(); }
    } limpa{*this};
    ServicoTela<TelaItemCartaCorrecao>::Cria(this)->mostrar(*Q_CTeCCeItem, grupo);
}

void TF_CartaCorrecaoEletronicaDetalheCTe::B_IncluirAlteracaoClick(QObject*)
{
    if (!B_IncluirAlteracao->isEnabled())
        return;
    abreItemEditor({});
}

void TF_CartaCorrecaoEletronicaDetalheCTe::B_ExcluiAlteracaoClick(QObject*)
{
    if (!B_ExcluiAlteracao->isEnabled() || Q_CTeCCeItem->IsEmpty())
        return;
    if (ui::Interaction::instance().messageDlg(siLang->GetText(QStringLiteral("IDS_0")), ui::mtConfirmation, ui::mbYesNo)
        != ui::mrYes)
        return;
    Q_CTeCCeItem->Delete();
    limparFormulario();
}

void TF_CartaCorrecaoEletronicaDetalheCTe::periodoAberto()
{
    const double idCte = F_CartaCorrecaoEletronicaCTe->Q_CTe->FieldByName(QStringLiteral("ID_CTE")).AsFloat();
    if (F_CartaCorrecaoEletronicaCTe->ConsultaFechamentoFiscalContabil(idCte)) {
        ui::Interaction::instance().messageBox(QStringLiteral("O período esta fechado. Por Favor Verifique."),
                                               QStringLiteral("Atenção"), ui::mbOK, ui::mtWarning);
        throw ui::Abort();
    }
}

bool TF_CartaCorrecaoEletronicaDetalheCTe::verificaTagDependencia()
{
    db::Dataset& espelho = *Q_CTeCCeItemEspelho;
    espelho.Close();
    espelho.ParamByName(QStringLiteral("id_cte_cce")).SetValue(0);
    espelho.Open();
    for (Q_CTeCCeItem->First(); !Q_CTeCCeItem->Eof(); Q_CTeCCeItem->Next()) {
        espelho.Append();
        for (const QString& campo : kCamposEspelho)
            espelho.FieldByName(campo).SetValue(Q_CTeCCeItem->FieldByName(campo).Value());
        espelho.Post();
    }
    const auto temGrupo = [this](const QString& grupo) {
        for (int linha = 0; linha < Q_CTeCCeItem->RecordCount(); ++linha)
            if (Q_CTeCCeItem->RowValue(linha, Q_CTeCCeItem->FieldByName(QStringLiteral("GRUPO_CTE")).Index()).toString() == grupo)
                return true;
        return false;
    };
    QString faltante;
    for (espelho.First(); !espelho.Eof(); espelho.Next()) {
        const QString dependencia = espelho.FieldByName(QStringLiteral("NOME_GRUPO_CTE_DEPENDENCIA")).AsString();
        if (espelho.FieldByName(QStringLiteral("EXISTE_DEPENDECIA_GRUPO_CTE")).AsInteger() != 1 || dependencia.isEmpty()
            || temGrupo(dependencia))
            continue;
        ui::Interaction::instance().messageDlg(QStringLiteral("Quando alterar o Grupo ")
                                                   + espelho.FieldByName(QStringLiteral("GRUPO_CTE")).AsString()
                                                   + QStringLiteral(" é necessário alterar também o Grupo ") + dependencia
                                                   + QStringLiteral("! Por favor, verifique!"),
                                               ui::mtError, ui::mbOK);
        faltante = dependencia;
        break;
    }
    espelho.Close();
    if (faltante.isEmpty())
        return true;
    abreItemEditor(faltante);
    return false;
}

void TF_CartaCorrecaoEletronicaDetalheCTe::B_GravaClick(QObject*)
{
    periodoAberto();
    if (!protocoloDaCarta().isEmpty()) {
        Close();
        return;
    }
    if (Q_CTeCCeItem->IsEmpty()) {
        ui::Interaction::instance().messageDlg(QStringLiteral("Não possui alterações a serem enviadas! "), ui::mtError, ui::mbOK);
        return;
    }
    if (!verificaTagDependencia())
        return;
    if (F_CartaCorrecaoEletronicaCTe->processarAlteracaoCCE()) {
        ui::Interaction::instance().messageDlg(QStringLiteral("Carta de Correção enviada com sucesso! "), ui::mtInformation,
                                               ui::mbOK);
        setModalResult(ui::mrOk);
        Close();
    }
}

void TF_CartaCorrecaoEletronicaDetalheCTe::B_SairClick(QObject*)
{
    Close();
    Reabre(*F_CartaCorrecaoEletronicaCTe->MainTable);
    F_CartaCorrecaoEletronicaCTe->Ativa_Desativa_Botoes();
}

void TF_CartaCorrecaoEletronicaDetalheCTe::B_NovoClick(QObject* Sender)
{
    periodoAberto();
    // The letter is no record of the base's protocol: without a caller's query there is nothing
    // to insert.
    if (MainTable)
        TF_DetailGrid5::B_NovoClick(Sender);
}

} // namespace zorva
