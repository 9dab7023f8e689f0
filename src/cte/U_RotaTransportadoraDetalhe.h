#pragma once
// "Rota Transportadora Detalhe": one route of the register: its name, origin and destination
// cities by the code the users type (the city's name beside each), distance and whether it is
// active. Saving re-reads the register's list.
#include "DialogosCte.h"

namespace zorva {

class TF_RotaTransportadora;

class TF_RotaTransportadoraDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_RotaTransportadoraDetalhe(TF_RotaTransportadora& registro);

    ui::TDBEdit* DBECodigo;
    ui::TDBEdit* DBEDescricao;
    ui::TDBEdit* DBECidadeOrigem;
    ui::TSpeedButton* btnCidadeOrigem;
    ui::TDBText* DBTCidadeOrigem;
    ui::TDBEdit* DBECidadeDestino;
    ui::TSpeedButton* btnCidadeDestino;
    ui::TDBText* DBTCidadeDestino;
    ui::TDBEdit* DBEKm;
    ui::TDBCheckBox* chkAtivo;

    void B_GravaClick(QObject* Sender);
    void btnCidadeOrigemClick(QObject* Sender);
    void btnCidadeDestinoClick(QObject* Sender);
    // The city's "NAME/UF" beside its code; cleared for an empty or unknown code.
    void DBECidadeOrigemExit(QObject* Sender);
    void DBECidadeDestinoExit(QObject* Sender);

private:
    ui::TDBEdit* cidade(QWidget* painel, const QString& nome, const QString& campo, ui::TSpeedButton*& botao,
                        ui::TDBText*& texto, const QString& campoTexto);
    void descreveCidade(ui::TDBEdit* codigo, ui::TDBText* texto);
    TF_RotaTransportadora& registro_;
};

} // namespace zorva
