#pragma once
// The review form "Importação de XML CTe 3.00" (TF_CteImportarArquivoXMLDetalhe): shows the
// staged CT-e of one import with its inconsistencies, takes the user's corrections (each written
// back to the staged row and checked again) and saves the CT-e, enabled only while no mandatory
// inconsistency is left. For an import into a trip order it runs the partial import unshown.
#include "cte_import/U_CteImportarArquivoXML.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/UpdateSql.h"
#include "cte/U_CteImpostos.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"

#include <functional>

namespace zorva {

class TF_CteImportarArquivoXMLDetalhe : public TF_Single_Form5, public TelaCteImportarArquivoXMLDetalhe {
    Q_OBJECT
public:
    explicit TF_CteImportarArquivoXMLDetalhe(QWidget* owner = nullptr);
    ~TF_CteImportarArquivoXMLDetalhe() override;

    ui::TSpeedButton* B_Grava;
    ui::TSpeedButton* B_Incosistencias;
    ui::TDBEdit* edtChaveAcesso;
    ui::TDBEdit* edtPedido;
    ui::TSpeedButton* B_Pedido;
    ui::TDBEdit* edtViagem;
    ui::TSpeedButton* B_Viagem;
    ui::TDBEdit* edtCodigoCategoria;
    ui::TSpeedButton* btnPesquisaCategoria;
    ui::TDBEdit* edtDescCategoria;
    // The pages: "Dados" ("Geral" and "Carga"), the parties ("Remetente" with its documents),
    // "Impostos" and "Observação".
    ui::TPageControl* PgC_Principal;
    ui::TTabSheet* tbsDados;
    ui::TPageControl* PgC_Dados;
    ui::TTabSheet* tbsGeral;
    ui::TTabSheet* tbsCarga;
    ui::TTabSheet* tbsRemetente;
    ui::TPageControl* PgC_Remetente;
    ui::TTabSheet* tbsDadosRemetente;
    ui::TTabSheet* tbsDocumentos;
    ui::TTabSheet* tbsImpostos;
    ui::TTabSheet* tbsObservacao;
    ui::TDBLookupComboBox* dbeFormaPagamento;
    ui::TcxDBDateEdit* edtDataSaida;
    // Page "Impostos".
    ui::TDBEdit* edtImpCfop;
    ui::TSpeedButton* btnPesquisaCfop;
    ui::TDBEdit* edtNomeCfop;
    ui::TDBEdit* edtImpSituacaoTributaria;
    ui::TSpeedButton* btnPesquisaSituacaoTributaria;
    ui::TDBEdit* edtDescSituacaoTributaria;
    ui::TDBEdit* edtImpBaseCalculo;
    ui::TDBEdit* edtImpAliquota;
    ui::TDBEdit* edtImpValorImposto;
    ui::TDBEdit* edtImpAliquotaReducao;
    ui::TDBEdit* edtCodigoSituacaoPisCofins;
    ui::TSpeedButton* btnPesquisaSituacaoPIS;
    ui::TDBEdit* edtDescSituacaoPisCofins;
    ui::TDBEdit* edtBasePisCofins;
    ui::TDBEdit* edtAliquotaPis;
    ui::TDBEdit* edtAliquotaCofins;
    ui::TDBEdit* edtValorPis;
    ui::TDBEdit* edtValorCofins;
    // The cargo and the documents the sender's document model names.
    ui::TcxGrid* grdCarga;
    ui::TPageControl* PgC_Documentos;
    ui::TTabSheet* tbsNFe;
    ui::TTabSheet* tbsNotaFiscal;
    ui::TTabSheet* tbsOutros;
    ui::TcxGrid* grdNFe;
    ui::TcxGrid* grdNotaFiscal;
    ui::TcxGrid* grdOutros;
    // Page "Observação".
    ui::TDBMemo* mmoObservacoesGerais;
    ui::TDBMemo* mmoInformacoesAdicionais;

    // The staged header of this import, written back through UPD_CTE.
    db::Dataset* Q_PrincipalTMP_CTE;
    db::UpdateSql* UPD_CTE;
    db::DataSource* DS_PrincipalTMP_CTE;
    // The import's inconsistency list, mandatory entries first.
    db::Dataset* Q_Inconsistencias;
    db::DataSource* DS_Inconsistencias;
    db::Dataset* Q_Carga_TMP_Cte;
    db::Dataset* Q_CteDocumentosNFe;
    db::Dataset* Q_CteDocumentosNotaFiscal;
    db::Dataset* Q_CteDocumentosOutros;
    // The payment forms: 0 "Pago", 1 "A Pagar", 2 "Outros".
    db::Dataset* Q_FormaPagamento;
    db::DataSource* DS_FormaPagamento;

    qint64 vIdTempCTe = 0;

    void AbreTempCTeEVerifica(cte_import::ImportacaoCTe& importacao) override;
    int ShowModal() override { return TF_Single_Form5::ShowModal(); }
    void GravaCTeViagemImportacaoParcial() override;

    void FormShow(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void B_GravaClick(QObject* Sender);
    void B_IncosistenciasClick(QObject* Sender);
    void edtViagemExit(QObject* Sender);
    void B_ViagemClick(QObject* Sender);
    void edtPedidoExit(QObject* Sender);
    void B_PedidoClick(QObject* Sender);
    // The order's trip and trip order, or none: then the user picks a trip.
    void BuscaViagemPedido(double pedido);
    void edtCodigoCategoriaExit(QObject* Sender);
    void edtCodigoCategoriaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btnPesquisaCategoriaClick(QObject* Sender);
    void dbeFormaPagamentoExit(QObject* Sender);
    void dbeFormaPagamentoCloseUp(QObject* Sender);
    void edtDataSaidaExit(QObject* Sender);
    // A day picked in the exit date's calendar.
    void edtDataSaidaPropertiesCloseUp(QObject* Sender);
    // Arriving at the sender's documents reads them again.
    void PgC_RemetenteChange(QObject* Sender);

    void edtImpCfopExit(QObject* Sender);
    void edtImpCfopKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btnPesquisaCfopClick(QObject* Sender);
    void edtImpSituacaoTributariaExit(QObject* Sender);
    void edtImpSituacaoTributariaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btnPesquisaSituacaoTributariaClick(QObject* Sender);
    void edtCodigoSituacaoPisCofinsExit(QObject* Sender);
    void edtCodigoSituacaoPisCofinsKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btnPesquisaSituacaoPISClick(QObject* Sender);
    void edtAliquotaPisExit(QObject* Sender);
    void edtAliquotaCofinsExit(QObject* Sender);
    // The tax and observation edits without a check of their own: written back on leaving.
    void EscreveAoSair(QObject* Sender);
    void Q_PrincipalTMP_CTEAfterOpen();

    // Locks and clears the ICMS and PIS/COFINS edits by the situation's tax type and computes the
    // values again.
    void ConfiguraCamposICMS(const QString& situacao);
    void ConfiguraCamposPISCOFINS(const QString& situacao);
    // Shows the one document page of the sender's document model and reads its documents.
    void ExibeDocumentosPorModelo();
    // The CT-e category of a document model (its code, "57"); 0 when no category has it.
    double Busca_Categoria_Cte(const QString& P_Mod);
    // Takes the tax and value columns back from the staged row as last written.
    void RecarregaValoresImpostos();
    // The carrier's ICMS rule and PIS/COFINS defaults (1 applies the ICMS rule over a situation
    // already given).
    void SetICMS(int vAtualizar);
    void SetPisCofins();

    // Lets the user type or pick a trip, or not.
    void LiberaViagem(bool livre);
    // Writes the user's pending changes back to the staged row and checks it again.
    void AplicaSeAlterado();
    // Reopens the list and sets the buttons by it: the save is locked by a mandatory entry, the
    // list's button by an empty list.
    void AtualizaBotoesInconsistencia();

private:
    using TeclaMembro = void (TF_CteImportarArquivoXMLDetalhe::*)(QObject*, int&, Qt::KeyboardModifiers);
    void criaDados();
    void criaPartes();
    void criaDocumentos(QWidget* pagina);
    void ReabreDocumentos(db::Dataset& documentos);
    void criaImpostos(const std::function<ui::TKeyEvent(TeclaMembro)>& teclas);
    void AbreTempCTe();
    // A rate left: its tax value again, on the PIS/COFINS base, when the rate changed.
    void RecalculaPorAliquota(const QString& colunaAliquota, const QString& colunaValor);
    // The staged row's stored value of a column, as last written back.
    QVariant ValorGravado(const QString& coluna);
    // A look-up of the global search dialog; a choice goes into the column and the edit's exit runs.
    void Pesquisa(const QString& sql, const QString& coluna, ui::TDBEdit* edit, void (TF_CteImportarArquivoXMLDetalhe::*saida)(QObject*));
    // The staged row as the form holds it, written back within the caller's unit of work.
    void EscreveTempCTe();
    // The values the form computed that the write-back leaves out, written for the save.
    void EscreveValoresCalculados();
};

// Registers the import dialog and its review form for the console.
void registraImportacaoCTe();

} // namespace zorva
