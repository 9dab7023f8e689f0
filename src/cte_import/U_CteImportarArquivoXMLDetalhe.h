#pragma once
// The review form "Importação de XML CTe 3.00" (TF_CteImportarArquivoXMLDetalhe): shows the
// staged CT-e of one import with its inconsistencies, takes the user's corrections (each written
// back to the staged row and checked again) and saves the CT-e, enabled only while no mandatory
// inconsistency is left. For an import into a trip order it runs the partial import unshown.
#include "U_CteImportarArquivoXML.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBCtrls.h"

namespace zorva {

class TF_CteImportarArquivoXMLDetalhe : public TF_Single_Form5, public TelaCteImportarArquivoXMLDetalhe {
    Q_OBJECT
public:
    explicit TF_CteImportarArquivoXMLDetalhe(QWidget* owner = nullptr);
    ~TF_CteImportarArquivoXMLDetalhe() override;

    ui::TSpeedButton* B_Grava;
    ui::TSpeedButton* B_Incosistencias;
    ui::TDBEdit* edtChaveAcesso;
    ui::TDBEdit* edtNumeroDocumento;
    ui::TDBEdit* edtViagem;
    ui::TDBEdit* edtCodigoCategoria;
    ui::TSpeedButton* btnPesquisaCategoria;
    ui::TDBEdit* edtDescCategoria;
    ui::TDBLookupComboBox* dbeFormaPagamento;
    ui::TDBEdit* edtDataSaida;

    // The staged header of this import, written back through UPD_CTE.
    db::Dataset* Q_PrincipalTMP_CTE;
    db::UpdateSql* UPD_CTE;
    db::DataSource* DS_PrincipalTMP_CTE;
    // The import's inconsistency list, mandatory entries first.
    db::Dataset* Q_Inconsistencias;
    db::DataSource* DS_Inconsistencias;
    // The payment forms: 0 "Pago", 1 "A Pagar", 2 "Outros".
    db::Dataset* Q_FormaPagamento;
    db::DataSource* DS_FormaPagamento;

    qint64 vIdTempCTe = 0;

    void AbreTempCTeEVerifica(cte_import::ImportacaoCTe& importacao) override;
    int ShowModal() override { return TF_Single_Form5::ShowModal(); }
    void GravaCTeViagemImportacaoParcial() override;

    void B_GravaClick(QObject* Sender);
    void B_IncosistenciasClick(QObject* Sender);
    void edtViagemExit(QObject* Sender);
    void edtCodigoCategoriaExit(QObject* Sender);
    void edtCodigoCategoriaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btnPesquisaCategoriaClick(QObject* Sender);
    void dbeFormaPagamentoExit(QObject* Sender);
    void edtDataSaidaExit(QObject* Sender);

    // Writes the user's pending changes back to the staged row and checks it again.
    void AplicaSeAlterado();
    // Reopens the list and sets the buttons by it: the save is locked by a mandatory entry, the
    // list's button by an empty list.
    void AtualizaBotoesInconsistencia();

private:
    void AbreTempCTe();
    // The staged row as the form holds it, written back within the caller's unit of work.
    void EscreveTempCTe();
};

// Registers the import dialog and its review form for the console.
void registraImportacaoCTe();

} // namespace zorva
