// Paper invoices: the selected NF-e rows printed with the layout of their category on the paper
// form of the printer ("Custom", 18 x 18 cm), after the user confirmed the number of the first
// blank form; and the panel's two cancellation buttons.
#include "edoc/eDoc/U_eDoc.h"

#include "edoc/printing/NotaFiscalFormulario.h"
#include "edoc/printing/U_LayoutNotaFiscal.h"
#include "edoc/dialogs/U_eDocCancelamento.h"
#include "edoc/printing/U_eDocValidaNumeroNota.h"

#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "shell/U_Preview.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Report.h"
#include "platform/report/Spooler.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QScopeGuard>

namespace zorva {

void TF_eDoc::criaImpressaoFormulario()
{
    // The paper-invoice panel of the NF-e page holds the form cancellation; the printing, the
    // full cancellation and the delivery papers join it.
    auto* linha = qobject_cast<QBoxLayout*>(Pnl_Impressao->layout());
    const auto botao = [&](ui::TSpeedButton*& b, const char* nome, const char* titulo, int posicao) {
        b = new ui::TSpeedButton(Pnl_Impressao, QString::fromLatin1(nome));
        b->setText(QString::fromUtf8(titulo));
        linha->insertWidget(posicao < 0 ? linha->count() : posicao, b);
    };
    botao(btnImprimeNota, "btnImprimeNota", "Imprime", 0);
    botao(BtnCancelaIntegral, "BtnCancelaIntegral", "Integral", 1);
    botao(btnDocumentosPy, "btnDocumentosPy", "Documentos", -1);
    botao(btnComprovantePy, "btnComprovantePy", "Comprovante", -1);
    btnImprimeNota->OnClick = ui::handler(this, &TF_eDoc::btnImprimeNotaClick);
    BtnCancelaIntegral->OnClick = ui::handler(this, &TF_eDoc::BtnCancelaIntegralClick);
    BtnCancelaFormulario->OnClick = ui::handler(this, &TF_eDoc::BtnCancelaFormularioClick);

    Q_NotaFiscal = CriaConsultaTela(this, QStringLiteral("Q_NotaFiscal"), SqlNotaFiscalFormulario());
    Q_ItemNota = CriaConsultaTela(this, QStringLiteral("Q_ItemNota"), SqlItemNotaFormulario());
    ppQ_Reports = CriaConsultaTela(this, QStringLiteral("ppQ_Reports"),
                                   QStringLiteral("SELECT * FROM ZORVA_FIS.LAYOUT_NOTA_FISCAL WHERE ID_LAYOUT_NOTA_FISCAL = :ID_LAYOUT_NOTA_FISCAL"));
    db::Dataset::Chain(Q_NotaFiscal->AfterScroll, [this](db::Dataset& ds) { Q_NotaFiscalAfterScroll(ds); });
}

void TF_eDoc::btnImprimeNotaClick(QObject*)
{
    if (db::Dataset* selecao = selecionarNFe())
        imprimirNotasFormulario(*selecao);
}

void TF_eDoc::imprimirNotasFormulario(db::Dataset& selecao)
{
    const auto aviso = [](const QString& texto) {
        ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
    };
    if (!selecao.Active() || selecao.IsEmpty()) {
        aviso(QStringLiteral("Atenção! Selecione uma nota para prosseguir! "));
        return;
    }
    if (selecao.RecordCount() > 50) {
        aviso(QStringLiteral("Atenção! Envio não permitido, selecione no máximo 50 Notas"));
        return;
    }
    for (selecao.First(); !selecao.Eof(); selecao.Next())
        if (selecao.FieldByName(QStringLiteral("SITUACAO")).AsString() != QLatin1String("D")) {
            aviso(QStringLiteral("Atenção! Somente é permitido imprimir Notas em Digitação!"));
            return;
        }
    // Whatever happens from here (a refused number, a missing layout, a printer error), the
    // list is reloaded with the printed invoices' new state and they are ticked again.
    const auto remarca = qScopeGuard([&] { atualizarListaNFe(selecao); });
    try {
        AtribuiPropriedadesImpressora();
        selecao.First();
        TTemporario<TF_eDocValidaNumeroNota> confirmacao(F_eDocValidaNumeroNota, new TF_eDocValidaNumeroNota(this));
        confirmacao->v_numero_nota = selecao.FieldByName(QStringLiteral("NUMERO_DOCUMENTO")).AsFloat();
        if (confirmacao->ShowModal() != ui::mrOk)
            return;
        for (selecao.First(); !selecao.Eof(); selecao.Next()) {
            const double id = selecao.FieldByName(QStringLiteral("ID_NOTA_FISCAL")).AsFloat();
            CriaNovoReport();
            removerPipelinesNotaFiscal();
            criarPipelinesNotaFiscal(id);
            const QVariant layout = Q_NotaFiscal->FieldByName(QStringLiteral("ID_LAYOUT_NOTA_FISCAL")).Value();
            ppQ_Reports->Close();
            ppQ_Reports->ParamByName(QStringLiteral("ID_LAYOUT_NOTA_FISCAL")).SetValue(layout);
            ppQ_Reports->Open();
            if (!(layout.toDouble() > 0) || ppQ_Reports->IsEmpty()) {
                ui::MessageDlg(QStringLiteral("Layout não cadastrado na Categoria ")
                                   + Q_NotaFiscal->FieldByName(QStringLiteral("DESC_CATEGORIA")).AsString()
                                   + QStringLiteral("! Por favor, verifique!"),
                               ui::mtError, ui::mbOK);
                throw ui::Abort();
            }
            CurrentReport->loadTemplate(ppQ_Reports->FieldByName(QStringLiteral("LAYOUT")).AsString().toUtf8());
            CurrentReport->name = ppQ_Reports->FieldByName(QStringLiteral("DESCRICAO")).AsString();
            const report::Document paginas = CurrentReport->generate();
            report::PrintJob trabalho = report::Printer().job(CurrentReport->name);
            if (!vImpressoraGuardada.trimmed().isEmpty())
                trabalho.printer = vImpressoraGuardada.trimmed();
            report::Spooler::instance().print(paginas, trabalho);
            try {
                db::TransactionGuard impressa(BaseDados());
                db::Query::run(BaseDados(), QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = :id"),
                               {{QStringLiteral("id"), qint64(id)}});
                impressa.commit();
            } catch (const std::exception& e) {
                throw std::runtime_error((QStringLiteral("Problemas ao setar a situação da Nota para Impressa! ") + QLatin1Char('\n')
                                          + QString::fromUtf8(e.what()))
                                             .toStdString());
            }
        }
    } catch (const report::ReportError& e) {
        // A layout that is not one, or a printer that does not exist: said once, nothing more printed.
        ui::MessageDlg(e.message(), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
}

void TF_eDoc::CriaNovoReport()
{
    CurrentReport = std::make_shared<report::Report>();
}

void TF_eDoc::removerPipelinesNotaFiscal()
{
    Q_ItemNota->Close();
    Q_NotaFiscal->Close();
}

void TF_eDoc::criarPipelinesNotaFiscal(double id)
{
    Q_NotaFiscal->Close();
    Q_NotaFiscal->ParamByName(QStringLiteral("id_nota_fiscal")).SetValue(qint64(id));
    Q_NotaFiscal->Open();
    report::bindDataset(*CurrentReport, kPipelineNotaFiscal, *Q_NotaFiscal);
    report::bindDataset(*CurrentReport, kPipelineItemNota, *Q_ItemNota);
}

void TF_eDoc::Q_NotaFiscalAfterScroll(db::Dataset& DataSet)
{
    Q_ItemNota->Close();
    Q_ItemNota->ParamByName(QStringLiteral("id_nota_fiscal")).SetValue(DataSet.FieldByName(QStringLiteral("ID_NOTA_FISCAL")).Value());
    Q_ItemNota->Open();
}

void TF_eDoc::AtribuiPropriedadesImpressora()
{
    TTemporario<TF_LayoutNotaFiscal> layouts(F_LayoutNotaFiscal, new TF_LayoutNotaFiscal(this));
    layouts->SetCustomForm(QStringLiteral("Custom"), 18, 18);
}

void TF_eDoc::cancelarImpressao(int pImprime)
{
    db::Dataset& selecao = *selecionarNFe();
    try {
        verificaSelecaoCancelamento(selecao);
        if (ui::MessageDlg(QStringLiteral("Deseja realmente Cancelar esta(s) Nota(s)?"), ui::mtConfirmation, ui::mbYesNo)
            == ui::mrYes) {
            TTemporario<TF_eDocCancelamento> dialogo(F_eDocCancelamento, new TF_eDocCancelamento(this));
            dialogo->imprime = pImprime;
            vJustificativaCancelamento.clear();
            vCancelamentoNota = false;
            habilitaControlesImpressao(false, false);
            gerenciaCancelamento(selecao);
        }
        if (vCancelamentoNota && PageControl1->ActivePage() == TabSheetNFe) {
            GroupCancelamento->setFixedHeight(50);
            GroupCancelamento->setVisible(true);
        }
    } catch (const ui::Abort&) {
    } catch (const std::exception& e) {
        atualizarListaNFe(selecao);
        exibirLog(QString(), ui::clRed);
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
    habilitaControlesImpressao(true, false);
}

void TF_eDoc::habilitaControlesImpressao(bool habilitar, bool habilitarCasoException)
{
    BtnCancelaIntegral->setEnabled(habilitar);
    btnDocumentosPy->setEnabled(habilitar || habilitarCasoException);
    btnComprovantePy->setEnabled(habilitar || habilitarCasoException);
    BtnCancelaFormulario->setEnabled(habilitar && PageControl1->ActivePage() == TabSheetRomaneio);
}

void TF_eDoc::BtnCancelaIntegralClick(QObject*)
{
    cancelarImpressao(0);
}

void TF_eDoc::BtnCancelaFormularioClick(QObject*)
{
    cancelarImpressao(1);
}

} // namespace zorva
