#include "edoc/printing/U_LayoutNotaFiscalDetalhe.h"

#include "edoc/printing/NotaFiscalFormulario.h"
#include "edoc/printing/U_LayoutNotaFiscal.h"

#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "shell/U_Designer.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Report.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>

namespace zorva {

namespace {

const QString kPipelineRetencao = QStringLiteral("RBpp_Imprime_Comprovante_Retencao");

const QString kSqlComprovanteRetencao = QStringLiteral(
    "SELECT C.NUMERO_COMPROVANTE, C.DATA_PAGAMENTO, ENT.NOME NOME_FORNECEDOR, ENT.CPF_CNPJ RUC_FORNECEDOR,\n"
    "       TRUNC(C.DATA_CRIACAO) DATA_COMPROVANTE,\n"
    "       ZORVA_FIS.PKG_COMPROVANTE_RETENCAO_IVA.RETORNA_TITULOS_COMPROVANTE(C.ID_RELACIONAMENTO_RETENCAO_IVA) TITULOS,\n"
    "       C.VALOR_TRANSACAO, C.IVA_INCLUIDO, C.VALOR_TOTAL_TRANSACAO, C.RETENCAO_5, C.RETENCAO_10,\n"
    "       NVL(C.RETENCAO_5, 0) + NVL(C.RETENCAO_10, 0) TOTAL_RETENCAO,\n"
    "       ZORVA.EXTENSO_ESPANHOL(NVL(C.RETENCAO_5, 0) + NVL(C.RETENCAO_10, 0), C.CODIGO_INDICE) TOTAL_RETENCAO_EXTENSO,\n"
    "       P.LAYOUT_RETENCAO, P.PERCENTUAL_RETENCAO_5, P.PERCENTUAL_RETENCAO_10, I.CIFRA\n"
    "  FROM ZORVA_FIS.COMPROVANTE_RETENCAO_IVA C\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = C.ID_ENTIDADE_FORNECEDOR\n"
    "  LEFT JOIN ZORVA_FIS.PARAMETRO_RETENCAO_IVA P ON P.CODIGO_EMPRESA = C.CODIGO_EMPRESA\n"
    "  LEFT JOIN ZORVA_FIN.INDICE I ON I.CODIGO_INDICE = C.CODIGO_INDICE\n"
    " WHERE C.ID_RELACIONAMENTO_RETENCAO_IVA = :ID_RELACIONAMENTO_RETENCAO_IVA");

} // namespace

TF_LayoutNotaFiscalDetalhe::TF_LayoutNotaFiscalDetalhe(TF_LayoutNotaFiscal& lista)
    : TF_DetailGrid5(&lista, QStringLiteral("F_LayoutNotaFiscalDetalhe")), lista_(lista)
{
    setCaption(QStringLiteral("Detalhes Layout Nota Fiscal"));
    FichaCampos campos = FichaCampos::DoFormulario(*this);
    QWidget* painel = campos.painel();
    DBEditCodigo = CampoDados(painel, QStringLiteral("DBEditCodigo"), lista.DS_MainTable, QStringLiteral("ID_LAYOUT_NOTA_FISCAL"));
    DBEditCodigo->setReadOnly(true);
    DBEditCodigo->setTabStop(false);
    DBEditCodigo->setColor(ui::clBtnFace);
    DBEditDescricao = CampoDados(painel, QStringLiteral("DBEditDescricao"), lista.DS_MainTable, QStringLiteral("DESCRICAO"));
    DBEditDescricao->setCharCase(ui::ecUpperCase);
    DBEditDescricao->setMaxLength(40);
    campos.linha(QStringLiteral("Código"), {DBEditCodigo});
    campos.linha(QStringLiteral("Descrição"), {DBEditDescricao});
    GroupBox1 = new ui::TGroupBox(painel, QStringLiteral("GroupBox1"), QStringLiteral("Layout"));
    auto* linha = new QHBoxLayout(GroupBox1);
    B_AbrirArquivo = new ui::TSpeedButton(GroupBox1, QStringLiteral("B_AbrirArquivo"));
    B_AbrirArquivo->setText(QStringLiteral("A&brir Arquivo"));
    B_AbrirArquivo->OnClick = ui::handler(this, &TF_LayoutNotaFiscalDetalhe::B_AbrirArquivoClick);
    linha->addWidget(B_AbrirArquivo);
    linha->addStretch(1);
    campos.inteira(GroupBox1);

    ppQ_Reports = CriaConsultaTela(this, QStringLiteral("ppQ_Reports"),
                                   QStringLiteral("SELECT * FROM ZORVA_FIS.LAYOUT_NOTA_FISCAL WHERE DESCRICAO = :NOME"));
    Q_NotaFiscal = CriaConsultaTela(this, QStringLiteral("Q_NotaFiscal"), SqlNotaFiscalFormulario());
    Q_ItemNota = CriaConsultaTela(this, QStringLiteral("Q_ItemNota"), SqlItemNotaFormulario());
    Q_Imprime_Comprovante_Retencao = CriaConsultaTela(this, QStringLiteral("Q_Imprime_Comprovante_Retencao"), kSqlComprovanteRetencao);

    DBEditDescricao->setFocus();
    FormCreate(this);
}

TF_LayoutNotaFiscalDetalhe::~TF_LayoutNotaFiscalDetalhe()
{
    if (F_LayoutNotaFiscalDetalhe == this)
        F_LayoutNotaFiscalDetalhe = nullptr;
}

void TF_LayoutNotaFiscalDetalhe::B_AbrirArquivoClick(QObject*)
{
    db::Dataset& linha = *lista_.MainTable;
    if (linha.State() == db::DatasetState::Insert || linha.State() == db::DatasetState::Edit) {
        Grava();
        linha.Edit();
    }
    if (linha.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty()) {
        ui::MessageDlg(QStringLiteral("É necessário preencher o campo Descrição! Por favor, verifique!"), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    DesignReport();
}

void TF_LayoutNotaFiscalDetalhe::DesignReport()
{
    LoadReport();
    TppDesigner designer(this, QStringLiteral("RB_Designer"));
    designer.setCaption(QStringLiteral("Gerador de Relatórios"));
    designer.AllowSaveToFile = true;
    designer.OnCloseQuery = [this](QObject* sender, bool& podeFechar) { DesignerClose(sender, podeFechar); };
    designer.setReport(CurrentReport.get());
    RB_Designer = &designer;
    try {
        designer.ShowModal();
    } catch (...) {
        RB_Designer = nullptr;
        throw;
    }
    RB_Designer = nullptr;
}

void TF_LayoutNotaFiscalDetalhe::LoadReport()
{
    NewReport();
    DestroiFonteDados();
    AtualizaQuerysReport();
    const QString descricao = lista_.MainTable->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    ppQ_Reports->Close();
    ppQ_Reports->ParamByName(QStringLiteral("NOME")).SetValue(descricao);
    ppQ_Reports->Open();
    CurrentReport->name = descricao;
    const db::Field& layout = ppQ_Reports->FieldByName(QStringLiteral("LAYOUT"));
    if (!ppQ_Reports->IsEmpty() && !layout.IsNull()) {
        try {
            CurrentReport->loadTemplate(layout.AsString().toUtf8());
        } catch (const report::ReportError& e) {
            ui::MessageDlg(e.message(), ui::mtError, ui::mbOK);
            throw ui::Abort();
        }
        CurrentReport->name = descricao;
    }
}

void TF_LayoutNotaFiscalDetalhe::NewReport()
{
    CurrentReport = std::make_unique<report::Report>();
    CurrentReport->dataset = kPipelineNotaFiscal;
}

void TF_LayoutNotaFiscalDetalhe::AtualizaQuerysReport()
{
    // The preview shows the latest invoice printed with this layout, when there is one.
    const QVariant exemplo = db::Query::scalar(
        BaseDados(),
        QStringLiteral("SELECT MAX(NS.ID_NOTA_FISCAL) FROM ZORVA_MAT.NOTA_SAIDA NS "
                       "JOIN ZORVA_VEN.PEDIDO P ON P.NUMERO_PEDIDO = NS.NUMERO_PEDIDO "
                       "JOIN ZORVA_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO "
                       "WHERE CP.ID_LAYOUT_NOTA_FISCAL = :id"),
        {{QStringLiteral("id"), lista_.MainTable->FieldByName(QStringLiteral("ID_LAYOUT_NOTA_FISCAL")).Value()}});
    Q_NotaFiscal->Close();
    Q_NotaFiscal->ParamByName(QStringLiteral("id_nota_fiscal")).SetValue(exemplo);
    Q_NotaFiscal->Open();
    Q_ItemNota->Close();
    Q_ItemNota->ParamByName(QStringLiteral("id_nota_fiscal")).SetValue(exemplo);
    Q_ItemNota->Open();
    report::bindDataset(*CurrentReport, kPipelineNotaFiscal, *Q_NotaFiscal);
    report::bindDataset(*CurrentReport, kPipelineItemNota, *Q_ItemNota);
    Q_Imprime_Comprovante_Retencao->Close();
    report::bindDataset(*CurrentReport, kPipelineRetencao, *Q_Imprime_Comprovante_Retencao);
}

void TF_LayoutNotaFiscalDetalhe::DestroiFonteDados()
{
    for (db::Dataset* q : {Q_NotaFiscal, Q_ItemNota, Q_Imprime_Comprovante_Retencao})
        q->Close();
}

void TF_LayoutNotaFiscalDetalhe::DesignerClose(QObject*, bool& CanClose)
{
    if (!RB_Designer || !RB_Designer->Modified())
        return;
    if (CurrentReport->name.isEmpty())
        CurrentReport->name = lista_.MainTable->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    switch (ui::MessageDlg(QStringLiteral("Deseja salvar as alterações?"), ui::mtConfirmation, ui::mbYesNoCancel)) {
    case ui::mrYes:
        CanClose = GravaLayout();
        if (CanClose)
            RB_Designer->setModified(false);
        break;
    case ui::mrNo:
        break;
    default:
        CanClose = false;
    }
}

bool TF_LayoutNotaFiscalDetalhe::GravaLayout()
{
    const QString descricao = lista_.MainTable->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    try {
        db::Connection& c = BaseDados();
        db::TransactionGuard transacao(c);
        const int linhas = db::Query::run(
            c, QStringLiteral("UPDATE ZORVA_FIS.LAYOUT_NOTA_FISCAL SET LAYOUT = :LAYOUT WHERE DESCRICAO = :NOME"),
            {{QStringLiteral("LAYOUT"), QString::fromUtf8(CurrentReport->saveTemplate())}, {QStringLiteral("NOME"), descricao}});
        if (linhas == 0)
            throw db::DbError(QStringLiteral("Layout %1 não encontrado!").arg(descricao));
        transacao.commit();
    } catch (const std::exception& e) {
        ui::MessageDlg(QString::fromUtf8(e.what()), ui::mtError, ui::mbOK);
        return false;
    }
    return true;
}

} // namespace zorva
