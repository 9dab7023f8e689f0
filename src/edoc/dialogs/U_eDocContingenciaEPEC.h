#pragma once
// "Documentos em Contingência EPEC não Autorizados" (TF_eDocContingenciaEPEC): the NF-es issued in
// EPEC contingency that are still processing or were rejected, of the companies the user may
// see. The user ticks them, optionally has their NF-e data built again in the database, and hands
// them to the manager screen's NF-e resolve, following its progress in the counters and its log.
//
// The list is a record editor's screen shown on its own: no caller's dataset, the ticks kept in
// the list's cache only. Every NF-e processed while the screen is open is kept under key 2 of
// the key list, so that it stays listed after its state changed.
#include "shell/C_DetailGrid5.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_eDocContingenciaEPEC : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_eDocContingenciaEPEC(QWidget* owner = nullptr);

    db::Dataset* Q_Nota;
    db::DataSource* DS_Nota;
    ui::TcxGrid* cxGrid1;
    ui::TPanel* pnlContadores;
    ui::TLabel* lblTransmQTD;
    ui::TLabel* lblAutorizadosQTD;
    ui::TLabel* lblErrosQTD;
    ui::TGroupBox* GroupBoxProgresso;
    ui::TRichEdit* RichProgresso;
    ui::TSpeedButton* SpeedButton1;
    ui::TSpeedButton* b_Resolver;
    ui::TSpeedButton* b_localiza;
    ui::TSpeedButton* SpeedButton2;
    ui::TSpeedButton* b_SelecionarTodos;
    ui::TSpeedButton* b_DesmarcarTodos;
    ui::TSpeedButton* b_InverterSelecao;
    ui::TSpeedButton* btnExportaRomaneioExcel;

    // True while a selection is being processed; the rows the processing passed so far.
    bool vEnviandoSefaz = false;
    int qtdEnvio = 0;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void B_GravaClick(QObject* Sender);
    void b_ResolverClick(QObject* Sender);
    void b_localizaClick(QObject* Sender);
    void b_SelecionarTodosClick(QObject* Sender);
    void b_DesmarcarTodosClick(QObject* Sender);
    void b_InverterSelecaoClick(QObject* Sender);
    void btnExportaRomaneioExcelClick(QObject* Sender);
    void Q_NotaAfterOpen(db::Dataset& DataSet);
    void Q_NotaAfterScroll(db::Dataset& DataSet);

    // The ticked NF-es under keys 1 and 2, built again first when regenerar, then the manager's
    // resolve over the whole list.
    void processaSelecionados(bool regenerar);
    // The NF-e and its items built again from the note they came from, in one unit of work.
    void gerarNFe(double idNotaFiscal);
    // Modo 0 unticks, 1 ticks, 2 inverts the rows the grid shows.
    void marcaSelecao(int modo);
    void habilitaControles(bool habilitar);
    void adicionaProgresso(const QString& texto, ui::TColor cor);
    // The manager's log, whole, into this screen's log.
    void copiaLogGerenciador();

private:
    void atualizaContador();
    void focaProgresso();
};

extern TF_eDocContingenciaEPEC* F_eDocContingenciaEPEC;

} // namespace zorva
