#pragma once
// "Rota Transportadora": the register of the carrier's routes, each a named pair of cities with
// its distance, active or not. The CT-e editor uses it without showing it, to create a route and
// put it on the CT-e:
//
//     const QVariant rota = TF_RotaTransportadora::IncluirNovaRota();
//     if (!rota.isNull()) ... ID_ROTA_TRANSPORTADORA := rota
#include "DialogosCte.h"

#include "shell/C_EntryGrid5.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_RotaTransportadoraDetalhe;

class TF_RotaTransportadora : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_RotaTransportadora(QWidget* owner = nullptr);

    ui::TRadioGroup* rdgAtivo;
    ui::TcxGrid* cxGridRota;
    // Created with the register, one for every route it edits.
    TF_RotaTransportadoraDetalhe* F_RotaTransportadoraDetalhe;

    // The route saved last through the detail dialog; null before any.
    QVariant UltimaRotaGravada;

    void FormShow(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    void B_LocalizaClick(QObject* Sender);
    // "Ativas" lists the active routes, "Inativas" the others.
    void rdgAtivoClick(QObject* Sender);
    void cxGridRotaDblClick(QObject* Sender);

    void MainTableAfterInsert(db::Dataset& DataSet);
    void MainTableBeforePost(db::Dataset& DataSet);

    // The register's own versions of the console's services for the code fields of its dialog.

    // F3 runs the field's search button.
    void ApertaF3(int Key, ui::TSpeedButton* btnPesquisa);
    // The lookup dialog over SQL, word search; the focus to DBEdit; a chosen value into its
    // field and, with ExecOnExit, its exit handler.
    void btnPesquisa(const QString& SQL, ui::TDBEdit* DBEdit, bool ExecOnExit);
    // Code to description into DBText's field: column `campo` of vSQL's first row (its
    // parameter `chave` bound to valor), or of the table's row by key when vSQL is empty. An
    // empty valor or nothing found clears it.
    void DBEditOnExit(const QString& tabela, const QString& campo, const QString& chave, const QString& criterio,
                      const QVariant& valor, ui::TDBText* DBText, const QString& vSQL);

    // "Incluir Nova Rota" of the CT-e editor: the register, never shown, runs its new-route
    // command; the id of the new route when the list of active routes grew, else null.
    static QVariant IncluirNovaRota();

private:
    void criaGrade();
};

} // namespace zorva
