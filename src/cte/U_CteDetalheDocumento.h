#pragma once
// "Detalhes CT-e Documentos": one paper invoice (model 1 or 4) the CT-e carries: series, number,
// date, CFOP, ICMS values and totals, the issuer's CNPJ and state registration (shown only where
// the company validates and requires the fiscal data of carried documents), and the pickup place
// when it is not the sender's address. The pickup address comes from a postal-code search or
// lookup (the editor's F_CEP).
//
//     TF_CteDetalheDocumento::ConfiguraConsulta(*Q_CteDocumentosNotaFiscal, *UPD_CteDocumentosNotaFiscal);
//     F_CteDetalheDocumento = new TF_CteDetalheDocumento(contexto, *DS_CteDocumentosNotaFiscal);
//     F_CteDetalheDocumento->NovoRegistro(*Q_CteDocumentosNotaFiscal);
#include "LinhasCte.h"
#include "shell/C_DetailGrid5.h"
#include "platform/ui/DBCtrls.h"

namespace zorva {

struct TDadosCEP;

class TF_CteDetalheDocumento : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // Binds the dialog to the editor's paper-invoice list and gives the list the rules of its
    // rows.
    TF_CteDetalheDocumento(const ContextoLinhasCte& contexto, db::DataSource& DS_CteDocumentosNotaFiscal);

    // The editor's paper-invoice list: the CT-e's documents without access key (:ID_CTE) with
    // the CFOP's name.
    static void ConfiguraConsulta(db::Dataset& Q_CteDocumentosNotaFiscal, db::UpdateSql& UPD_CteDocumentosNotaFiscal);

    ui::TDBEdit* edtSerie;
    ui::TDBEdit* edtNumero;
    ui::TcxDBDateEdit* edtDataEmissao;
    ui::TDBEdit* edtCfop;
    ui::TSpeedButton* btnPesquisaCfop;
    ui::TDBText* txtNomeCfop;
    ui::TDBEdit* edtBaseCalculoIcms;
    ui::TDBEdit* edtValorIcms;
    ui::TDBEdit* edtBaseCalculoIcmsSt;
    ui::TDBEdit* edtValorIcmsSt;
    ui::TDBEdit* edtTotalProdutos;
    ui::TDBEdit* edtTotalNota;
    ui::TLabel* lblCnpj;
    ui::TDBEdit* edtCnpj;
    ui::TLabel* lblInscricaoEstadual;
    ui::TDBEdit* edtInscricaoEstadual;
    ui::TDBCheckBox* ckbRetiradaDiferente;
    ui::TDBEdit* edtRetiradaCnpj;
    ui::TDBEdit* edtRetiradaRazaoSocial;
    ui::TDBEdit* edtRetiradaCep;
    ui::TSpeedButton* btnPesquisaCep;
    ui::TDBEdit* edtRetiradaEndereco;
    ui::TDBEdit* edtRetiradaNumero;
    ui::TDBEdit* edtRetiradaBairro;
    ui::TDBEdit* edtRetiradaCidade;
    ui::TDBComboBox* cbbRetiradaUf;

    void Q_CteDocumentosNotaFiscalAfterOpen(db::Dataset& DataSet);
    void Q_CteDocumentosNotaFiscalAfterInsert(db::Dataset& DataSet);
    void Q_CteDocumentosNotaFiscalBeforePost(db::Dataset& DataSet);
    // After a post or a delete: the document pages follow the list.
    void Q_CteDocumentosNotaFiscalAfterChange(db::Dataset& DataSet);

    void FormShow(QObject* Sender);
    // The pickup box: unmarked while the row is being typed, the pickup address is cleared (the
    // CEP and the city code stay); the pickup fields are typed only while it is marked.
    void ckbRetiradaDiferenteClick(QObject* Sender);
    void btnPesquisaCepClick(QObject* Sender);
    void edtRetiradaCepExit(QObject* Sender);
    void btnPesquisaCfopClick(QObject* Sender);
    void edtCfopExit(QObject* Sender);
    void edtCfopKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

private:
    void criaControles(QWidget& painel);
    QWidget* criaRetirada(QWidget& painel);
    void ligaEventos();
    // Shows the CNPJ and state registration only where the company validates and requires them.
    void exibeDadosFiscais();
    void preencheRetirada(const TDadosCEP& dados);
    // The result of a postal-code search or lookup other than found: its error box, and the focus
    // back on the CEP field.
    void recusaCep(int resultado);
    db::Field& campo(const char* nome) const;

    ContextoLinhasCte contexto_;
    db::Dataset* notas_;
};

extern TF_CteDetalheDocumento* F_CteDetalheDocumento;

} // namespace zorva
