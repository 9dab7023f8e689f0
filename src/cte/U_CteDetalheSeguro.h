#pragma once
// "Detalhes CT-e Seguro": one cargo insurance of the CT-e: who answers for it, the insurer and
// the policy and endorsement numbers. When the CT-e's issuer answers for it (responsible 4), a
// save checks the issuer's valid contract with the insurer: a cargo value within the policy
// limit authorises the row; a greater one saves it unauthorised, until a user allowed to
// authorise insurance logs in and authorises it (AutorizaSeguro). Rows of other responsibles are
// saved authorised. An authorised issuer row keeps its responsible, insurer and policy.
//
//     TF_CteDetalheSeguro::ConfiguraConsulta(*Q_CteSeguro, *UPD_CteSeguro);
//     F_CteDetalheSeguro = new TF_CteDetalheSeguro(contexto, *DS_CteSeguro);
//     F_CteDetalheSeguro->NovoRegistro(*Q_CteSeguro);
//     F_CteDetalheSeguro->AutorizaSeguro(this);                 // "Autorizar Seguro"
//     TF_CteDetalheSeguro::SeguroDoEmitente(*Q_CteSeguro);      // after scroll: authorisation shown
#include "LinhasCte.h"
#include "shell/C_DetailGrid5.h"
#include "platform/ui/DBCtrls.h"

namespace zorva {

class TF_CteDetalheSeguro : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // Binds the dialog to the editor's insurance list and gives the list the rules of its rows.
    TF_CteDetalheSeguro(const ContextoLinhasCte& contexto, db::DataSource& DS_CteSeguro);

    // The editor's insurance list: the CT-e's rows (:ID_CTE) with the captions of the
    // responsible and of the endorsement's origin.
    static void ConfiguraConsulta(db::Dataset& Q_CteSeguro, db::UpdateSql& UPD_CteSeguro);
    // The caption of a responsible code; empty outside 0 to 5.
    static QString DescricaoResponsavel(qint64 codigo);
    // True when the current row is the issuer's insurance: the editor shows its authorisation
    // columns and button only then.
    static bool SeguroDoEmitente(const db::Dataset& Q_CteSeguro);

    ui::TDBLookupComboBox* lcbResponsavelSeguro;
    ui::TDBEdit* edtSeguradora;
    ui::TSpeedButton* btnSeguradora;
    ui::TDBText* txtNomeSeguradora;
    ui::TDBEdit* edtNumeroApolice;
    ui::TDBEdit* edtNumeroAverbacao;
    // The responsibles the dialog offers: the issuer (4) and the payer (5).
    db::Dataset* Q_ResponsavelSeguro;

    void Q_CteSeguroAfterOpen(db::Dataset& DataSet);
    void Q_CteSeguroAfterInsert(db::Dataset& DataSet);
    void Q_CteSeguroBeforePost(db::Dataset& DataSet);
    // The posted row is written at once.
    void Q_CteSeguroAfterPost(db::Dataset& DataSet);

    void FormShow(QObject* Sender);
    // Another responsible than the row had takes its authorisation away.
    void lcbResponsavelSeguroCloseUp(QObject* Sender);
    void btnSeguradoraClick(QObject* Sender);
    void edtSeguradoraExit(QObject* Sender);
    void edtSeguradoraKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

    // The editor's "Autorizar Seguro" on the list's current row: a supervisor logs in (the login
    // form owned by `editor`), must hold the company's switch to authorise insurance and confirm;
    // the row is then written authorised by that user at the database's clock.
    void AutorizaSeguro(QWidget* editor);

private:
    void criaControles(QWidget& painel);
    // The issuer's valid contract with the insurer decides the authorisation of an issuer row.
    void verificaContrato(db::Dataset& seguro);
    // Who logged in on the login form; empty when nobody did or the login failed.
    QString usuarioAutorizador(QWidget* editor);
    db::Field& campo(const char* nome) const;

    ContextoLinhasCte contexto_;
    db::Dataset* seguros_;
    // The row's responsible when the dialog was shown, or as last chosen.
    QVariant responsavel_;
};

extern TF_CteDetalheSeguro* F_CteDetalheSeguro;

} // namespace zorva
