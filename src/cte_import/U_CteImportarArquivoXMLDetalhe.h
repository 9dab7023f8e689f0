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
    ui::TSpeedButton* B_Inconsistencias;
    ui::TDBEdit* edtChaveAcesso;
    ui::TDBEdit* edtNumeroDocumento;
    ui::TDBEdit* edtViagem;
    ui::TDBEdit* edtCategoria;
    ui::TDBEdit* edtFormaPagamento;
    ui::TDBEdit* edtDataSaida;

    // The staged header of this import, written back through UPD_CTE.
    db::Dataset* Q_PrincipalTMP_CTE;
    db::UpdateSql* UPD_CTE;
    db::DataSource* DS_PrincipalTMP_CTE;
    // The import's inconsistency list, mandatory entries first.
    db::Dataset* Q_Inconsistencias;
    db::DataSource* DS_Inconsistencias;

    qint64 vIdTempCTe = 0;

    void AbreTempCTeEVerifica(cte_import::ImportacaoCTe& importacao) override;
    int ShowModal() override { return TF_Single_Form5::ShowModal(); }
    void GravaCTeViagemImportacaoParcial() override;

    void B_GravaClick(QObject* Sender);
    void B_InconsistenciasClick(QObject* Sender);
    void edtViagemExit(QObject* Sender);
    void edtCategoriaExit(QObject* Sender);
    // Fields without a check of their own: written back and checked again on leaving.
    void CampoExit(QObject* Sender);

    // Writes the user's pending changes back to the staged row and checks it again.
    void AplicaSeAlterado();
    // Reopens the list and sets the buttons by it.
    void AtualizaInconsistencias();

private:
    void AbreTempCTe();
    // The staged row as the form holds it, written back within the caller's unit of work.
    void EscreveTempCTe();
};

// Registers the import dialog and its review form for the console.
void registraImportacaoCTe();

} // namespace zorva
