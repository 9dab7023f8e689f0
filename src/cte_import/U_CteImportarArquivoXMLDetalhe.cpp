#include "U_CteImportarArquivoXMLDetalhe.h"

#include "GravacaoCTeImportado.h"
#include "ImportacaoParcialCTe.h"
#include "InconsistenciasCTe.h"
#include "U_CteImportarArquivoXMLDetalheInconsistencias.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/C_Global_Form5.h"
#include "shell/U_FuncoesBD.h"
#include "shell/C_PesquisaGlobal5.h"

#include <QFormLayout>
#include <QHBoxLayout>

namespace zorva {

namespace {

const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");

const char* const kSqlPrincipal = "SELECT t.*, cat.DESCRICAO DESC_CATEGORIA_CTE\n"
                                  "  FROM ZORVA_FIS.TEMP_CTE t\n"
                                  "  LEFT JOIN ZORVA_FIS.CATEGORIA_CTE cat ON cat.ID_CATEGORIA_CTE = t.ID_CATEGORIA_CTE\n"
                                  " WHERE t.id_temp_cte = :ID_TEMP_CTE";

const char* const kSqlFormaPagamento = "SELECT 0 CODIGO_PAGAMENTO, 'Pago' DESCRICAO_PAGAMENTO FROM DUAL\n"
                                       "UNION ALL SELECT 1, 'A Pagar' FROM DUAL\n"
                                       "UNION ALL SELECT 2, 'Outros' FROM DUAL";

// The columns the form lets the user change, written back over the staged row keyed by its
// original key.
const char* const kSqlAtualizaTempCTe = "UPDATE ZORVA_FIS.TEMP_CTE\n"
                                        "   SET ID_CTE_VIAGEM = :ID_CTE_VIAGEM,\n"
                                        "       ID_CATEGORIA_CTE = :ID_CATEGORIA_CTE,\n"
                                        "       FORMA_PAGAMENTO = :FORMA_PAGAMENTO,\n"
                                        "       DATA_SAIDA = :DATA_SAIDA\n"
                                        " WHERE ID_TEMP_CTE = :OLD_ID_TEMP_CTE";

ui::TDBEdit* campo(QWidget* dono, QFormLayout& grade, const QString& nome, const QString& rotulo, db::DataSource* origem,
                   const QString& coluna, bool somenteLeitura)
{
    auto* edit = new ui::TDBEdit(dono, nome);
    edit->setDataSource(origem);
    edit->setDataField(coluna);
    edit->setReadOnly(somenteLeitura);
    grade.addRow(rotulo, edit);
    return edit;
}

} // namespace

TF_CteImportarArquivoXMLDetalhe::TF_CteImportarArquivoXMLDetalhe(QWidget* owner)
    : TF_Single_Form5(owner, QStringLiteral("F_CteImportarArquivoXMLDetalhe"))
{
    setCaption(QStringLiteral("Importação de XML CTe 3.00"));
    B_Grava = AddToolButton(*ToolBar1, QStringLiteral("B_Grava"), QStringLiteral("&Grava"), QStringLiteral("Grava"));
    B_Grava->OnClick = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::B_GravaClick);
    B_Incosistencias = AddToolButton(*ToolBar1, QStringLiteral("B_Incosistencias"), QStringLiteral("&Inconsistências"),
                                      QStringLiteral("Inconsistências"));
    B_Incosistencias->OnClick = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::B_IncosistenciasClick);

    Q_PrincipalTMP_CTE = CriaConsultaTela(this, QStringLiteral("Q_PrincipalTMP_CTE"), QString::fromUtf8(kSqlPrincipal));
    UPD_CTE = new db::UpdateSql(this);
    UPD_CTE->setObjectName(QStringLiteral("UPD_CTE"));
    UPD_CTE->ModifySQL.SetLines(QString::fromUtf8(kSqlAtualizaTempCTe).split(u'\n'));
    // Edits stay on the form until they are written back with a check or the save, so that a
    // failed save keeps them.
    Q_PrincipalTMP_CTE->SetCachedUpdates(true);
    Q_PrincipalTMP_CTE->SetUpdateObject(UPD_CTE);
    DS_PrincipalTMP_CTE = new db::DataSource(this);
    DS_PrincipalTMP_CTE->setObjectName(QStringLiteral("DS_PrincipalTMP_CTE"));
    DS_PrincipalTMP_CTE->SetDataSet(Q_PrincipalTMP_CTE);
    Q_Inconsistencias = CriaConsultaTela(this, QStringLiteral("Q_Inconsistencias"),
                                         QString::fromUtf8(cte_import::kSqlInconsistencias));
    DS_Inconsistencias = new db::DataSource(this);
    DS_Inconsistencias->setObjectName(QStringLiteral("DS_Inconsistencias"));
    DS_Inconsistencias->SetDataSet(Q_Inconsistencias);
    Q_FormaPagamento = CriaConsultaTela(this, QStringLiteral("Q_FormaPagamento"), QString::fromUtf8(kSqlFormaPagamento));
    DS_FormaPagamento = new db::DataSource(this);
    DS_FormaPagamento->setObjectName(QStringLiteral("DS_FormaPagamento"));
    DS_FormaPagamento->SetDataSet(Q_FormaPagamento);

    auto* painel = new QWidget(this);
    auto* grade = new QFormLayout(painel);
    edtChaveAcesso = campo(painel, *grade, QStringLiteral("edtChaveAcesso"), QStringLiteral("Chave de Acesso"),
                           DS_PrincipalTMP_CTE, QStringLiteral("CHAVE_ACESSO"), true);
    edtNumeroDocumento = campo(painel, *grade, QStringLiteral("edtNumeroDocumento"), QStringLiteral("Número"),
                               DS_PrincipalTMP_CTE, QStringLiteral("NUMERO_DOCUMENTO"), true);
    edtViagem = campo(painel, *grade, QStringLiteral("edtViagem"), QStringLiteral("Viagem"), DS_PrincipalTMP_CTE,
                      QStringLiteral("ID_CTE_VIAGEM"), false);
    edtViagem->OnExit = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::edtViagemExit);
    auto* categoria = new QWidget(painel);
    auto* linhaCategoria = new QHBoxLayout(categoria);
    linhaCategoria->setContentsMargins(0, 0, 0, 0);
    edtCodigoCategoria = new ui::TDBEdit(categoria, QStringLiteral("edtCodigoCategoria"));
    edtCodigoCategoria->setDataSource(DS_PrincipalTMP_CTE);
    edtCodigoCategoria->setDataField(QStringLiteral("ID_CATEGORIA_CTE"));
    edtCodigoCategoria->OnExit = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::edtCodigoCategoriaExit);
    edtCodigoCategoria->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        edtCodigoCategoriaKeyDown(sender, key, shift);
    };
    btnPesquisaCategoria = new ui::TSpeedButton(categoria, QStringLiteral("btnPesquisaCategoria"), QStringLiteral("..."));
    btnPesquisaCategoria->OnClick = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::btnPesquisaCategoriaClick);
    edtDescCategoria = new ui::TDBEdit(categoria, QStringLiteral("edtDescCategoria"));
    edtDescCategoria->setDataSource(DS_PrincipalTMP_CTE);
    edtDescCategoria->setDataField(QStringLiteral("DESC_CATEGORIA_CTE"));
    edtDescCategoria->setReadOnly(true);
    edtDescCategoria->setTabStop(false);
    linhaCategoria->addWidget(edtCodigoCategoria);
    linhaCategoria->addWidget(btnPesquisaCategoria);
    linhaCategoria->addWidget(edtDescCategoria, 1);
    grade->addRow(QStringLiteral("Categoria"), categoria);
    dbeFormaPagamento = new ui::TDBLookupComboBox(painel, QStringLiteral("dbeFormaPagamento"));
    dbeFormaPagamento->setListSource(DS_FormaPagamento);
    dbeFormaPagamento->setKeyField(QStringLiteral("CODIGO_PAGAMENTO"));
    dbeFormaPagamento->setListField(QStringLiteral("DESCRICAO_PAGAMENTO"));
    dbeFormaPagamento->setDataSource(DS_PrincipalTMP_CTE);
    dbeFormaPagamento->setDataField(QStringLiteral("FORMA_PAGAMENTO"));
    dbeFormaPagamento->OnExit = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::dbeFormaPagamentoExit);
    grade->addRow(QStringLiteral("Forma Pagamento"), dbeFormaPagamento);
    edtDataSaida = campo(painel, *grade, QStringLiteral("edtDataSaida"), QStringLiteral("Data Saída"), DS_PrincipalTMP_CTE,
                         QStringLiteral("DATA_SAIDA"), false);
    edtDataSaida->OnExit = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::edtDataSaidaExit);
    FormColumn(*this).addWidget(painel);
    FormColumn(*this).addStretch(1);
    resize(720, 420);
    FormCreate(this);
}

TF_CteImportarArquivoXMLDetalhe::~TF_CteImportarArquivoXMLDetalhe() = default;

void TF_CteImportarArquivoXMLDetalhe::AbreTempCTe()
{
    Q_PrincipalTMP_CTE->Close();
    Q_PrincipalTMP_CTE->ParamByName(QStringLiteral("ID_TEMP_CTE")).SetValue(vIdTempCTe);
    Q_PrincipalTMP_CTE->Open();
    Q_PrincipalTMP_CTE->Edit();
}

void TF_CteImportarArquivoXMLDetalhe::AbreTempCTeEVerifica(cte_import::ImportacaoCTe& importacao)
{
    vIdTempCTe = importacao.vIdTempCTe;
    AbreTempCTe();
    Q_FormaPagamento->Open();
    AtualizaBotoesInconsistencia();
}

void TF_CteImportarArquivoXMLDetalhe::AtualizaBotoesInconsistencia()
{
    Q_Inconsistencias->Close();
    Q_Inconsistencias->ParamByName(QStringLiteral("ID_TEMP_CTE")).SetValue(vIdTempCTe);
    Q_Inconsistencias->Open();
    const bool vazia = Q_Inconsistencias->IsEmpty();
    B_Incosistencias->setEnabled(!vazia);
    B_Grava->setEnabled(vazia || Q_Inconsistencias->FieldByName(QStringLiteral("QTDE_OBRIGATORIA")).AsInteger() == 0);
}

void TF_CteImportarArquivoXMLDetalhe::EscreveTempCTe()
{
    if (Q_PrincipalTMP_CTE->State() == db::DatasetState::Edit)
        Q_PrincipalTMP_CTE->Post();
    UPD_CTE->Apply(db::UpdateKind::Modify, *Q_PrincipalTMP_CTE);
}

void TF_CteImportarArquivoXMLDetalhe::AplicaSeAlterado()
{
    if (!Q_PrincipalTMP_CTE->Modified())
        return;
    db::Connection& c = BaseDados();
    db::TransactionGuard unidade(c);
    EscreveTempCTe();
    cte_import::VerificaInconsistencias(c, vIdTempCTe);
    unidade.commit();
    Q_PrincipalTMP_CTE->Edit();
    AtualizaBotoesInconsistencia();
}

void TF_CteImportarArquivoXMLDetalhe::edtViagemExit(QObject*)
{
    const QVariant viagem = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_VIAGEM")).Value();
    if (!viagem.isNull() && !edtViagem->ReadOnly()) {
        const bool encontrada = !db::Query::scalar(BaseDados(),
                                                   QStringLiteral("SELECT v.id_cte_viagem FROM ZORVA_FIS.CTE_VIAGEM v\n"
                                                                  " WHERE v.id_cte_viagem = :id_cte_viagem\n"
                                                                  "   AND v.situacao = 'P'"),
                                                   {{QStringLiteral("id_cte_viagem"), viagem}})
                                     .isNull();
        if (!encontrada) {
            ui::MessageDlg(QStringLiteral("Viagem Não Encontrada, ou Não Cadastrada, Verifique!"), ui::mtWarning, ui::mbOK);
            throw ui::Abort();
        }
    }
    AplicaSeAlterado();
}

void TF_CteImportarArquivoXMLDetalhe::edtCodigoCategoriaExit(QObject*)
{
    const double categoria = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CATEGORIA_CTE")).AsFloat();
    db::Field& descricao = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("DESC_CATEGORIA_CTE"));
    if (categoria == 0) {
        descricao.Clear();
        return;
    }
    const QVariant encontrada = BuscaValorCampo(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"), QStringLiteral("DESCRICAO"),
                                                QStringLiteral("ID_CATEGORIA_CTE"), QString(), categoria);
    if (encontrada.isNull()) {
        ui::MessageDlg(QStringLiteral("Categoria não Cadastrada ou Não Encontrada!"), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    descricao.SetValue(encontrada);
    AplicaSeAlterado();
}

void TF_CteImportarArquivoXMLDetalhe::edtCodigoCategoriaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        btnPesquisaCategoria->Click();
}

void TF_CteImportarArquivoXMLDetalhe::btnPesquisaCategoriaClick(QObject*)
{
    if (edtCodigoCategoria->ReadOnly())
        return;
    const QVariant escolhida =
        F_PesquisaGlobal5->Open(QStringLiteral("SELECT ID_CATEGORIA_CTE \"Código\", DESCRICAO \"Descrição\"\n"
                                               "  FROM ZORVA_FIS.CATEGORIA_CTE"),
                                1, 2, kOperadorContendo, pgWordSearch, QString());
    if (escolhida.isNull())
        return;
    if (Q_PrincipalTMP_CTE->State() != db::DatasetState::Edit)
        Q_PrincipalTMP_CTE->Edit();
    Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CATEGORIA_CTE")).SetValue(escolhida);
    FocaControle(*this, edtCodigoCategoria);
    edtCodigoCategoriaExit(edtCodigoCategoria);
}

void TF_CteImportarArquivoXMLDetalhe::dbeFormaPagamentoExit(QObject*)
{
    if (!dbeFormaPagamento->currentText().isEmpty())
        AplicaSeAlterado();
}

void TF_CteImportarArquivoXMLDetalhe::edtDataSaidaExit(QObject*)
{
    if (!edtDataSaida->text().trimmed().isEmpty())
        AplicaSeAlterado();
}

void TF_CteImportarArquivoXMLDetalhe::B_IncosistenciasClick(QObject*)
{
    TF_CteImportarArquivoXMLDetalheInconsistencias lista(DS_Inconsistencias, this);
    lista.ShowModal();
}

void TF_CteImportarArquivoXMLDetalhe::B_GravaClick(QObject*)
{
    id_cte = 0;
    db::Connection& c = BaseDados();
    const cte_import::DestinoViagem destino{v_importadoPedido, v_codigoPedidoCTE, v_codigoPedidoViagemCTE};
    double novo = 0;
    try {
        db::TransactionGuard unidade(c);
        EscreveTempCTe();
        novo = cte_import::GravaCTeImportado(c, vIdTempCTe, destino);
        unidade.commit();
    } catch (const cte_import::CTeJaCadastrado& e) {
        Q_PrincipalTMP_CTE->Edit();
        ui::MessageDlg(e.mensagem(), ui::mtError, ui::mbOK);
        throw ui::Abort();
    } catch (const std::exception& e) {
        Q_PrincipalTMP_CTE->Edit();
        const auto* erro = dynamic_cast<const cte_import::ErroImportacaoCTe*>(&e);
        ui::MessageBox(erro ? erro->mensagem() : QString::fromUtf8(e.what()), kAdvertencia, ui::mbOK, ui::mtError);
        throw ui::Abort();
    }
    v_ProcessoFinalizado = true;
    id_cte = novo;
    Close();
}

void TF_CteImportarArquivoXMLDetalhe::GravaCTeViagemImportacaoParcial()
{
    v_ImportacaoParcialFinalizada = false;
    id_cte = 0;
    try {
        cte_import::GravaCTeViagemImportacaoParcial(BaseDados(), vIdTempCTe, v_codigoPedidoViagemCTE);
    } catch (const std::exception& e) {
        const auto* erro = dynamic_cast<const cte_import::ErroImportacaoCTe*>(&e);
        ui::MessageBox(erro ? erro->mensagem() : QString::fromUtf8(e.what()), kAdvertencia, ui::mbOK, ui::mtError);
        return;
    }
    v_ImportacaoParcialFinalizada = true;
    v_ProcessoFinalizado = true;
}

void registraImportacaoCTe()
{
    ServicoTela<TelaCteImportarArquivoXML>::Registra(
        [](QWidget* dono) { return std::make_unique<TF_CteImportarArquivoXML>(dono); });
    ServicoTela<TelaCteImportarArquivoXMLDetalhe>::Registra(
        [](QWidget* dono) { return std::make_unique<TF_CteImportarArquivoXMLDetalhe>(dono); });
}

} // namespace zorva
