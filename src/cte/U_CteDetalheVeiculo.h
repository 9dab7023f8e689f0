#pragma once
// "Detalhe CT-e Veículo": one vehicle of a road CT-e, with the rules of the editor's vehicle
// list (at most four vehicles, the defaults of a new row, the checks of a save) and the release
// check of blocked and written-off vehicles.
//
// A vehicle is either one of the fleet (ZORVA_FRO.EQUIPAMENTO, chosen by its code, which brings
// its plate, measures and owner) or typed by hand without a code. A fleet tractor unit must
// match the CT-e's category: own fleet for a fleet trip, a third party's for a subcontracted one.
//
//     TF_CteDetalheVeiculo::ConfiguraConsulta(*Q_CteVeiculo, *UPD_CteVeiculo);
//     F_CteDetalheVeiculo = new TF_CteDetalheVeiculo(contexto, *DS_CteVeiculo);
//     F_CteDetalheVeiculo->NovoRegistro(*Q_CteVeiculo);
//     VerificaVeiculosBloqueados(*Q_CteVeiculo);   // on release
#include "DialogosCte.h"
#include "LinhasCte.h"
#include "shell/C_DetailGrid5.h"
#include "platform/ui/DBCtrls.h"

namespace zorva {

class TF_CteDetalheVeiculo : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // Binds the dialog to the editor's vehicle list and gives the list the rules of its rows.
    TF_CteDetalheVeiculo(const ContextoLinhasCte& contexto, db::DataSource& DS_CteVeiculo);

    // The editor's vehicle list: the CT-e's rows (:ID_CTE) with the equipment's description,
    // blocking state and write-off date.
    static void ConfiguraConsulta(db::Dataset& Q_CteVeiculo, db::UpdateSql& UPD_CteVeiculo);

    ui::TDBEdit* dbeVeiculo;
    ui::TSpeedButton* btnPesquisaVeiculo;
    ui::TDBText* dbtDescricaoVeiculo;
    ui::TDBEdit* dbePlaca;
    ui::TDBEdit* dbeUF;
    ui::TDBEdit* dbeRenavam;
    ui::TDBEdit* dbeTara;
    ui::TDBEdit* dbeCapacidadeKG;
    ui::TDBEdit* dbeCapacidadeM3;
    ui::TDBRadioGroup* rgTipoPropriedadeVeiculo;
    ui::TGroupBox* gbProprietario;
    ui::TDBRadioGroup* rgTipoProprietario;
    ui::TLabel* lblCnpjCpfProprietario;
    ui::TDBEdit* dbeCnpjCpfProprietario;
    ui::TDBEdit* dbeInscricaoProprietario;
    ui::TDBEdit* dbeRntrcProprietario;
    ui::TLabel* lblRazaoSocialProprietario;
    ui::TDBEdit* dbeRazaoSocialProprietario;
    ui::TDBEdit* dbeUfProprietario;

    // The vehicle code when the code edit was entered or the dialog shown; 0 once a blocked or
    // written-off vehicle was refused, so that leaving the edit checks it again.
    qint64 vCodigoVeiculo = 0;
    // The last vehicle lookup statement.
    QString SQL;

    // Refuses a fifth vehicle.
    void Q_CteVeiculoBeforeInsert(db::Dataset& DataSet);
    void Q_CteVeiculoAfterInsert(db::Dataset& DataSet);
    void Q_CteVeiculoBeforePost(db::Dataset& DataSet);

    void FormShow(QObject* Sender);
    void btnPesquisaVeiculoClick(QObject* Sender);
    void dbeVeiculoEnter(QObject* Sender);
    // Brings a fleet vehicle's data into the row; refuses an unknown code and, for a code new to
    // the row, a blocked or written-off vehicle.
    void dbeVeiculoExit(QObject* Sender);
    void dbeVeiculoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    // Own fleet ("P") or third party ("T"): the owner's data is typed only for a third party's
    // vehicle.
    void rgTipoPropriedadeVeiculoChange(QObject* Sender);
    // Company ("J") or person ("F") owner: captions and edit mask of the owner's document.
    void rgTipoProprietarioChange(QObject* Sender);

private:
    void criaControles(db::DataSource& fonte);
    void ligaEventos(db::Dataset& veiculos);
    db::Field& campo(const char* nome) const;
    [[noreturn]] void recusaVeiculo(const QString& texto);
    void verificaCategoria(const db::Dataset& veiculo) const;

    ContextoLinhasCte contexto_;
};

// Release check: reopens the vehicle list and refuses the release when fleet vehicles are
// blocked or, failing that, written off, naming them all in one message.
void VerificaVeiculosBloqueados(db::Dataset& Q_CteVeiculo);

extern TF_CteDetalheVeiculo* F_CteDetalheVeiculo;

} // namespace zorva
