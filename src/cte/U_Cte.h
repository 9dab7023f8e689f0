#pragma once
// The CT-e console, the screen through which the module is entered: the CT-es of one company and
// one issuing carrier, filtered by emission period, state, freight letter, CT-e number, vehicle
// and shipped invoice. From the list the user creates, alters and deletes CT-es through the one
// document editor, copies a CT-e, releases the marked CT-es and hands them to the
// electronic-document manager, opens the correction letters of a CT-e and exports the grid.
//
// The list MainTable is also the dataset the document editor edits: its columns are the working
// fields of every CT-e screen. The console further offers the editor and its row dialogs the
// issuer parameters, the observations of the CT-e being edited, the CPF and CNPJ masks and three
// routines for their code fields (ApertaF3, btnPesquisa, DBEditOnExit), and offers callers that
// open it on one CT-e a few public entries (abrirCTeRetorno, setarSubstituto, ...).
//
// The marks of the list (column SEL) live only in the loaded list: marking writes nothing and
// is lost when the list reloads.
#include "ServicosCteDetalhe.h"
#include "shell/C_EntryGrid5.h"
#include "shell/NumEdit.h"
#include "platform/ui/DBCtrls.h"

namespace zorva {

class TF_CteDetalhe;

class TF_Cte : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_Cte(QWidget* owner = nullptr);
    ~TF_Cte() override;

    // Search panel.
    ui::TPanel* pnlPesquisa;
    ui::TDBLookupComboBox* dblEmpresa;
    TNumEdit* edtEmitente;
    ui::TSpeedButton* b_emitente;
    ui::TLabel* lblEmitenteNome;
    TNumEdit* edtCarta;
    ui::TSpeedButton* btnCarta;
    ui::TLabel* lbnCarta;
    TNumEdit* edtCTe;
    ui::TSpeedButton* btnCTe;
    ui::TLabel* lbnCTe;
    TNumEdit* edtVeiculo;
    ui::TSpeedButton* btnVeiculo;
    ui::TLabel* lbnVeiculo;
    TNumEdit* edtNotaEmbarcada;
    ui::TCheckBox* CkbEmEmissao;
    ui::TCheckBox* CkbEmitidas;
    ui::TCheckBox* CkbDenegado;
    ui::TCheckBox* CkbCancelado;
    ui::TPanel* pnlPeriodo;
    ui::TCheckBox* ckbPeriodo;
    ui::TcxDateEdit* edtDataInicial;
    ui::TcxDateEdit* edtDataFinal;

    ui::TcxGrid* cxgCTe;

    ui::TPanel* pnlBotoesSelecao;
    ui::TSpeedButton* b_SelecionarTodos;
    ui::TSpeedButton* b_DesmarcarTodos;
    ui::TSpeedButton* b_InverterSelecao;
    ui::TSpeedButton* btnExportaExcel;

    ui::TSpeedButton* B_eDoc;
    ui::TSpeedButton* btnCopiar;
    ui::TSpeedButton* btnCartaCorrecaoCTe;

    // The companies the user may see (CODIGO_EMPRESA, RAZAO_SOCIAL as "( 01) NAME",
    // RAZAO_SOCIAL2, UF); the list reads the current row.
    db::Dataset* Q_Empresa;
    db::DataSource* DS_Empresa;
    // The issuer parameters of a company (parameter codigo_empresa).
    db::Dataset* Q_Parametros;
    // Exactly one row for the parameter ID_CTE; a post is applied at once.
    db::Dataset* Q_Observacoes;
    db::DataSource* DS_Observacoes;
    db::UpdateSql* UPD_Observacoes;
    // The insert of a delivery place.
    db::Dataset* QryLocalEntrega;

    // The document editor, created with the console.
    std::unique_ptr<EditorCte> F_CteDetalhe;

    QString MASK_CPF;
    QString MASK_CNPJ;
    QString chaveAcessoReferenciada;
    bool emProcessoSubstituicao = false;
    double idCteSubstituido = 0;
    // "N", or "S" once setarSubstituto ran.
    QString v_origem = QStringLiteral("N");

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);

    void MainTableBeforeOpen(db::Dataset& DataSet);
    void MainTableAfterOpen(db::Dataset& DataSet);
    void Q_ObservacoesAfterPost(db::Dataset& DataSet);

    // What a new CT-e contains and what every write of a CT-e row must satisfy. A post that only
    // changes the list's mark is no write of the CT-e and runs none of the save rules.
    void MainTableAfterInsert(db::Dataset& DataSet);
    void MainTableBeforePost(db::Dataset& DataSet);
    void MainTableBeforeDelete(db::Dataset& DataSet);
    // Refuses, with its message, a CT-e that is no longer in typing or is closed.
    void exigeCteEmDigitacao(const db::Dataset& cte);
    // False, after its warning, for a new CT-e whose issuer's CNPJ is that of exactly one company
    // other than the chosen one. A stored CT-e keeps its company.
    bool validaEmpresaEmitente();
    // Refuses, after its warning and a reload of the list, a CFOP whose nature does not fit the
    // states where the service starts and ends. An authorised CT-e is not checked.
    void validarCFOP(const QString& cfop);
    // Registers a party's typed address as a new delivery place and gives its id; null when the
    // CEP is empty. A failure raises.
    QVariant novoLocalEntrega(double idEntidade, int idLocalEntrega, const QString& cep, const QString& endereco,
                              const QString& numero, const QString& bairro, const QString& cidade, const QString& uf);
    // A service that neither starts nor ends in the issuer's state takes the carrier's
    // out-of-state series, kind "CTe" and a number of that series, while the CT-e is open.
    void atualizaSerieNumeroCTeForaEstado();

    void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    void cxgCTeDBTableView1CellDblClick(QObject* Sender);
    // Reloads the list once a pending exit check of a filter box has passed.
    void B_LocalizaClick(QObject* Sender);
    // The e-Doc button: releases the marked CT-es still in typing and hands the marked CT-es to
    // the electronic-document manager through the key list.
    void B_PrintClick(QObject* Sender);
    void btnCopiarClick(QObject* Sender);
    void btnCartaCorrecaoCTeClick(QObject* Sender);
    // Not on any control: the CT-e XML import for the chosen company, then the list reloads.
    void btnImportarXMLClick(QObject* Sender);

    void CkbEmEmissaoClick(QObject* Sender);
    void CkbEmitidasClick(QObject* Sender);
    void CkbDenegadoClick(QObject* Sender);
    void CkbCanceladoClick(QObject* Sender);
    void ckbPeriodoClick(QObject* Sender);
    void dblEmpresaCloseUp(QObject* Sender);

    void b_emitenteClick(QObject* Sender);
    void btnCartaClick(QObject* Sender);
    void btnCTeClick(QObject* Sender);
    void btnVeiculoClick(QObject* Sender);
    void edtEmitenteExit(QObject* Sender);
    void edtCartaExit(QObject* Sender);
    void edtCTeExit(QObject* Sender);
    void edtVeiculoExit(QObject* Sender);
    void edtEmitenteKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtCartaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtCTeKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtVeiculoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

    // The row's font colour follows its state caption: that of the box listing the state.
    void cxgCTeDBTableView1CustomDrawCell(const ui::GridRow& Row, ui::TColumn& Column, ui::TCellStyle& Style);

    void b_SelecionarTodosClick(QObject* Sender);
    void b_DesmarcarTodosClick(QObject* Sender);
    void b_InverterSelecaoClick(QObject* Sender);
    void btnExportaExcelClick(QObject* Sender);

    // Reloads the list and sets every mark to Valor (1 or 0).
    void SelecionarCTes(int Valor);
    // Flips every mark of the loaded list, without reloading it.
    void InverterSelecaoRomaneios();

    // Closes ("F") an open CT-e or reopens ("R") a closed one through the database; any other
    // combination of operation and the CT-e's FECHADO in the list does nothing. A database
    // failure becomes "Problemas ao Fechar CTe!" and the database's text.
    void fecharReabrirCTe(const QString& Operacao, qint64 id_cte);

    // Services for the editor's code fields.

    // F3 (Qt::Key_F3 here) runs btnPesquisa's click handler; any other key nothing.
    void ApertaF3(int Key, ui::TSpeedButton* btnPesquisa);
    // The lookup dialog over SQL (result column 1, search in column 2 "Contendo"); the focus to
    // DBEdit; a chosen value into DBEdit's field and, with ExecOnExit, DBEdit's exit handler.
    void btnPesquisa(const QString& SQL, ui::TDBEdit* DBEdit, bool ExecOnExit);
    // Code to description into DBText's field: vSQL with its parameter named `chave` bound to
    // valor (column campo of its first row), or BuscaValorCampo when vSQL is empty. An empty
    // valor or nothing found clears the field.
    void DBEditOnExit(const QString& tabela, const QString& campo, const QString& chave, const QString& criterio,
                      const QVariant& valor, ui::TDBText* DBText, const QString& vSQL);

    // Entries for a caller that opens the console on one CT-e.

    // The list then holds at most that CT-e: alters it when there, else starts a new one.
    void abrirCTeRetorno(double p_id_cte, double p_id_emitente, double p_codigo_empresa);
    // Starts a CT-e substituting p_idCteSubstituido (access key chaveAcesso).
    void setarSubstituto(double p_id_cte, double p_id_emitente, double p_codigo_empresa, double p_idCteSubstituido,
                         const QString& chaveAcesso);
    // Chooses the company and its issuer, as a change of the company box does.
    void setCodigoEmpresa(double p_codigo_empresa);
    double getCodigoEmpresa() const { return v_codigo_empresa_cte_retorno; }
    double getIdCTeRetorno() const { return v_id_cte_retorno; }
    void setIdCTeRetorno(double valor) { v_id_cte_retorno = valor; }
    double getIdEmitenteCTeRetorno() const { return v_id_emitente_cte_retorno; }
    void setIdEmitenteCTeRetorno(double valor) { v_id_emitente_cte_retorno = valor; }
    double getCodigoEmitenteCteRetorno() const { return v_codigo_emitente_cte_retorno; }
    void setCodigoEmitenteCteRetorno(double valor) { v_codigo_emitente_cte_retorno = valor; }
    // The next value of the CT-e sequence.
    double gerarIdCTeRetorno();
    // The receiver's (shipper's) snapshot in the current list row from the entity of that code;
    // 0 clears it.
    void setarDadosRecebedor(qint64 p_codigo_entidade);
    void setarDadosExpedidor(qint64 p_codigo_entidade);

private:
    void criaConsultas();
    void criaPesquisa();
    void criaGrade();
    void criaBotoes();
    void ligaEventos();
    // The issuer box from the parameters of the company chosen in the company box.
    void leEmitenteDaEmpresa();
    void selecionaEmpresa(qint64 empresa);
    qint64 codigoEmpresa() const;
    void mostraSituacoes();
    void reabreLista();
    // Runs the action, then reloads the list, also when the action fails.
    void comRecarga(const std::function<void()>& acao);
    // False, after "Atenção! Informe o Emitente!", when the issuer box is 0.
    bool temEmitente();
    void marca(const std::function<int(int atual)>& novaMarca);
    // Lookup of a freight-letter or vehicle box (word search "Contendo" in column `coluna`), only
    // while its button is enabled: the focus to the box, a chosen code into it, then its exit.
    void pesquisaFiltro(ui::TSpeedButton* botao, TNumEdit* caixa, const QString& sql, int coluna,
                        void (TF_Cte::*saida)(QObject*));
    void setarDadosParte(const QString& parte, qint64 codigoEntidade, const QString& naoLocalizado);
    void abreRetorno(double p_id_cte, double p_id_emitente, double p_codigo_empresa);

    // The save rules on the list, and the editor's hooks into them.
    void criaRegras();
    // The document editor as built by this module; nullptr for a stand-in.
    TF_CteDetalhe* editorDetalhe() const;
    QVariant ambienteCte() const;
    void renumeraSeRepetido(db::Dataset& cte);
    void exigeParte(db::Dataset& cte, const char* coluna, int papel, const QString& mensagem, QWidget* campo);
    void criaLocaisEntrega(db::Dataset& cte, std::initializer_list<const char*> partes);
    void exigeEntidadesAtivas(db::Dataset& cte);
    void gravaDocumentosAnteriores();
    void travaValorCargaSegurado(db::Dataset& cte);

    double v_id_cte_retorno = 0;
    double v_id_emitente_cte_retorno = 0;
    double v_codigo_empresa_cte_retorno = 0;
    double v_codigo_emitente_cte_retorno = 0;
};

// The open console (F_Cte) as what it is; nullptr when none is open.
TF_Cte* ConsoleCte();

} // namespace zorva
