#pragma once
// "Detalhe CT-e Motorista": one driver of a road CT-e, with the rules of the editor's driver
// list (the keys of a new row, the checks of a save) and the release check of blocked drivers.
//
// A driver is an employee of the configured driver function, chosen by code, who brings his
// entity's CPF and his name; or a driver typed by hand without a code. A save refuses a blocked
// driver and, as the company's parameters ask, an expired licence or incomplete or expired
// insurance; insurance close to its end only warns.
//
//     TF_CteDetalheMotorista::ConfiguraConsulta(*Q_CteMotorista, *UPD_CteMotorista);
//     F_CteDetalheMotorista = new TF_CteDetalheMotorista(contexto, *DS_CteMotorista);
//     F_CteDetalheMotorista->NovoRegistro(*Q_CteMotorista);
//     VerificaMotoristasBloqueados(*Q_CteMotorista);   // on release
#include "DialogosCte.h"
#include "LinhasCte.h"
#include "shell/C_DetailGrid5.h"
#include "platform/ui/DBCtrls.h"

namespace zorva {

class TF_CteDetalheMotorista : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // Binds the dialog to the editor's driver list and gives the list the rules of its rows.
    TF_CteDetalheMotorista(const ContextoLinhasCte& contexto, db::DataSource& DS_CteMotorista);

    // The editor's driver list: the CT-e's rows (:ID_CTE) with the employee's blocking state.
    static void ConfiguraConsulta(db::Dataset& Q_CteMotorista, db::UpdateSql& UPD_CteMotorista);

    ui::TDBEdit* dbeMotorista;
    ui::TSpeedButton* btnPesquisaMotorista;
    ui::TDBEdit* dbeCPF;
    ui::TDBEdit* dbeNome;

    // The last driver lookup statement.
    QString SQL;

    void Q_CteMotoristaAfterInsert(db::Dataset& DataSet);
    void Q_CteMotoristaBeforePost(db::Dataset& DataSet);

    // Employees of the driver function who are not yet drivers of this CT-e.
    void btnPesquisaMotoristaClick(QObject* Sender);
    // A code new to the row brings the driver's CPF and name; refuses an unknown code, an
    // employee already driving this CT-e, a blocked driver and an inactive entity.
    void dbeMotoristaExit(QObject* Sender);
    void dbeMotoristaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

private:
    db::Field& campo(const char* nome) const;
    // Clears the CPF and the name, brings the focus back to the code and aborts.
    [[noreturn]] void recusaMotorista(const QString& texto, ui::TMsgDlgType tipo);
    void verificaSeguro(const db::Dataset& validacao, const db::Dataset& parametros) const;

    ContextoLinhasCte contexto_;
};

// Release check: reopens the driver list and refuses the release when drivers are blocked,
// naming them all in one message.
void VerificaMotoristasBloqueados(db::Dataset& Q_CteMotorista);

extern TF_CteDetalheMotorista* F_CteDetalheMotorista;

} // namespace zorva
