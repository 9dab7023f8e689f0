#pragma once
// The copy dialog: makes a new CT-e out of an existing one of the console's company and issuer.
// The user picks the origin (by number, or by lookup), sees its data, and may override the
// category, the service type, the purpose, any of the five parties, ask for the vehicle to be
// informed by hand and give the declaration date of an annulment. The database does the copy
// (ZORVA_FIS.PKG_CTE.COPIAR_CTE, children included); the dialog only checks the choices, takes
// the new id and number and hands everything over.
//
// It stands on the record editor but edits no dataset: "&Copiar" copies and keeps the dialog
// open, ready for the next origin.
//
//     TF_CteCopiar copia;
//     copia.AbreOrigem(idCte, codigoEmpresa, codigoEmitente);
//     copia.ShowModal();
#include "shell/C_DetailGrid5.h"
#include "shell/NumEdit.h"
#include "platform/ui/DBCtrls.h"

#include <array>
#include <optional>

namespace zorva {

class TF_CteCopiar : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_CteCopiar(QWidget* owner = nullptr);

    // Origin.
    ui::TLabel* txtEmpresa;
    ui::TLabel* txtEmitente;
    TNumEdit* edtCTe;
    ui::TSpeedButton* btnCTe;
    ui::TDBText* txtSerie;
    ui::TDBText* txtDataEmissao;
    ui::TDBText* txtDestinatario;
    ui::TDBText* txtChave;
    ui::TDBText* txtTipoServico;
    ui::TDBText* txtFinalidadeEmissao;

    // Overrides of the copy.
    ui::TCheckBox* chkCategoria;
    TNumEdit* edtCategoria;
    ui::TSpeedButton* btnCategoria;
    ui::TLabel* txtCategoria;
    ui::TCheckBox* chkTipoServico;
    ui::TDBLookupComboBox* dbeTipoServico;
    ui::TCheckBox* chkFinalidadeEmissao;
    ui::TDBLookupComboBox* dbeFinalidadeEmissao;
    ui::TCheckBox* chkRemetente;
    TNumEdit* edtRemetente;
    ui::TSpeedButton* btnRemetente;
    ui::TLabel* txtRemetente;
    ui::TCheckBox* chkDestinatario;
    TNumEdit* edtDestinatario;
    ui::TSpeedButton* btnDestinatario;
    ui::TLabel* txtDestinatarioP;
    ui::TCheckBox* chkExpedidor;
    TNumEdit* edtExpedidor;
    ui::TSpeedButton* btnExpedidor;
    ui::TLabel* txtExpedidor;
    ui::TCheckBox* chkRecebedor;
    TNumEdit* edtRecebedor;
    ui::TSpeedButton* btnRecebedor;
    ui::TLabel* txtRecebedor;
    ui::TCheckBox* chkTomador;
    TNumEdit* edtTomador;
    ui::TSpeedButton* btnTomador;
    ui::TLabel* txtTomador;
    ui::TCheckBox* chkVeiculo;
    ui::TLabel* lblDataDeclaracao;
    ui::TcxDateEdit* edtDataDeclaracao;

    // The origin (one CT-e of the company and issuer, parameters EMPRESA, EMITENTE, ID_CTE).
    db::Dataset* Q_DadosCte;
    db::DataSource* DS_DadosCte;
    // The fixed choices of the two combos; 4 stands for none.
    db::Dataset* Q_TipoServico;
    db::DataSource* DS_TipoServico;
    db::Dataset* Q_FinalidadeEmissao;
    db::DataSource* DS_FinalidadeEmissao;
    db::Dataset* Q_NumeroDocumento;
    db::Dataset* Q_Copiar;

    // 1 right after the origin was picked in the lookup, while the number box holds its id.
    double modoPesquisa = 0;
    // Series and kind of the new number, from the category in edtCategoria.
    double serie = 0;
    QString especie;

    // The console's company and issuer (its entity code), and the CT-e to start from: its
    // number goes into the number box. Called before the dialog is shown.
    void AbreOrigem(qint64 idCte, qint64 codigoEmpresa, qint64 codigoEmitente);

    void FormShow(QObject* Sender);
    void B_GravaClick(QObject* Sender);

    void edtCTeExit(QObject* Sender);
    void edtCTeKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btnCTeClick(QObject* Sender);
    void btnCategoriaClick(QObject* Sender);
    void edtCategoriaExit(QObject* Sender);
    void edtCategoriaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

    void btnRemetenteClick(QObject* Sender);
    void edtRemetenteExit(QObject* Sender);
    void edtRemetenteKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btnDestinatarioClick(QObject* Sender);
    void edtDestinatarioExit(QObject* Sender);
    void edtDestinatarioKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btnExpedidorClick(QObject* Sender);
    void edtExpedidorExit(QObject* Sender);
    void edtExpedidorKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btnRecebedorClick(QObject* Sender);
    void edtRecebedorExit(QObject* Sender);
    void edtRecebedorKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void btnTomadorClick(QObject* Sender);
    void edtTomadorExit(QObject* Sender);
    void edtTomadorKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

    void chkCategoriaClick(QObject* Sender);
    void chkTipoServicoClick(QObject* Sender);
    void chkFinalidadeEmissaoClick(QObject* Sender);
    void chkRemetenteClick(QObject* Sender);
    void chkDestinatarioClick(QObject* Sender);
    void chkExpedidorClick(QObject* Sender);
    void chkRecebedorClick(QObject* Sender);
    void chkTomadorClick(QObject* Sender);
    // A pick in the purpose combo: the declaration date follows the picked purpose.
    void dbeFinalidadeEmissaoClick(QObject* Sender);

    void Q_DadosCteAfterOpen(db::Dataset& DataSet);
    void Q_DadosCteAfterClose(db::Dataset& DataSet);

private:
    // One of the five parties the copy may replace, with its messages.
    struct Parte {
        ui::TCheckBox* marca;
        TNumEdit* codigo;
        ui::TSpeedButton* pesquisa;
        ui::TLabel* nome;
        QString naoEncontrado;
        QString inativo;
        QString informe;
    };
    enum { Remetente, Destinatario, Expedidor, Recebedor, Tomador };

    void criaConsultas();
    void criaOrigem();
    void criaDestino();
    void ligaEventos();
    static Parte descreveParte(ui::TCheckBox* marca, TNumEdit* codigo, ui::TSpeedButton* pesquisa, ui::TLabel* nome);

    // Unticks (or ticks) every override; the focus to the first override when there is an
    // origin, else to the number box.
    void marcaOpcoesCopia(bool marca);
    bool validaCopia();
    void copiarCTe();
    void exibeDataDeclaracao(bool exibe);
    void habilitaDataDeclaracao(bool habilita);

    // Closes and opens Q_DadosCte for the CT-e of that id, the company and the issuer.
    void abreDadosCte(qint64 idCte);
    // The CT-e of the typed number; a choice among several; nothing after a cancelled choice.
    std::optional<qint64> idDoNumero(qint64 numero);
    QVariant pesquisa(const QString& sql, const QString& ordem);
    // The value box of an override: editable with its lookup while ticked.
    void liberaCaixa(ui::TCheckBox* marca, TNumEdit* caixa, ui::TSpeedButton* botao);
    void liberaCombo(ui::TCheckBox* marca, ui::TDBLookupComboBox* combo);
    void pesquisaParte(const Parte& parte);
    void saiParte(const Parte& parte);
    void marcaParte(const Parte& parte);
    // Stops the copy with the party's message when the entity of the box's code is inactive.
    void verificaParteAtiva(const Parte& parte);
    // The entity id of a code; a code of no entity cannot be converted.
    qint64 idEntidade(qint64 codigo);
    [[noreturn]] void recusa(const QString& mensagem, ui::TMsgDlgType tipo, QWidget* foco);
    void pressionaF3(int Key, ui::TSpeedButton* botao);
    // The ticks in the order their click handlers run when the origin changes.
    void aplicaMarcas();

    std::array<Parte, 5> partes_{};
    qint64 empresa_ = 0;
    qint64 codigoEmitente_ = 0;
    // The issuer's entity id: CT-es, carriers and numbers are kept by it.
    qint64 idEmitente_ = 0;
};

// The dialog while the console's copy button has it open.
extern TF_CteCopiar* F_CteCopiar;

// Registers the dialog behind the console's copy button.
void RegistraCteCopiar();

} // namespace zorva
