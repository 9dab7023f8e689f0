#pragma once
// Screens the payable-title editor opens that other units build: the cost split, the payment
// modalities (a later subsystem), the instalment generator, the occurrences and the attachments.
// Each is created through ServicoTela when the editor is created; until its unit registers it,
// its commands tell the user that the screen is not available, and what the editor's own rules
// ask of it quietly finds nothing to do (no cost-split rows, nothing to regenerate).
#include "cte/ServicoTela.h"

#include <memory>

class QWidget;

namespace zorva {

namespace db {
class Dataset;
}

// "Distribuição Financeira": the title's cost split.
class CustoTituloPagar {
public:
    virtual ~CustoTituloPagar() = default;
    virtual bool PossuiRateio() = 0;
    // Builds the split again from the title's links, inside the caller's transaction.
    virtual void GeraCustoTituloPagar() = 0;
    // Shows its message and aborts when the split does not add up to the title's value.
    virtual void Verifica_Rateio() = 0;
    // Shows the split's totals under the editor's grid again, from the title's value as it stands.
    virtual void MostraTotais() {}
    virtual void Adiciona() = 0;
    virtual void Modifica() = 0;
    virtual void Exclui() = 0;

    static std::unique_ptr<CustoTituloPagar> Indisponivel(QWidget* dono);
};

// "Modalidade de Pagamento": the per-bank payment data of the title, edited row by row on the
// editor's modality query, inside the editor's transaction.
class ModalidadeTituloPagar {
public:
    virtual ~ModalidadeTituloPagar() = default;
    virtual void Adiciona(db::Dataset& titulo) = 0;
    virtual void Modifica(db::Dataset& titulo) = 0;
    virtual void Exclui(db::Dataset& titulo) = 0;
    // The title's modality list read again: when the editor shows a title and when its modality
    // tab is chosen.
    virtual void Reabre(db::Dataset& titulo) { (void)titulo; }

    static std::unique_ptr<ModalidadeTituloPagar> Indisponivel(QWidget* dono);
};

// "Gerar Parcelas Contas Pagar": the instalments of a new title. True when instalments were made.
class ParcelasTituloPagar {
public:
    virtual ~ParcelasTituloPagar() = default;
    virtual bool GeraParcelas(db::Dataset& titulo) = 0;

    static std::unique_ptr<ParcelasTituloPagar> Indisponivel(QWidget* dono);
};

// "Detalhes Ocorrências" and "Título Pagar Detalhe Anexos".
class OcorrenciaTituloPagar {
public:
    virtual ~OcorrenciaTituloPagar() = default;
    virtual void Adiciona(db::Dataset& titulo) = 0;
    virtual void Exclui(db::Dataset& titulo) = 0;

    static std::unique_ptr<OcorrenciaTituloPagar> Indisponivel(QWidget* dono);
};

class AnexosTituloPagar {
public:
    virtual ~AnexosTituloPagar() = default;
    virtual void Adiciona(db::Dataset& titulo) = 0;
    virtual void Modifica(db::Dataset& titulo) = 0;
    virtual void Exclui(db::Dataset& titulo) = 0;
    // Writes the attachment where the desktop can open it, and opens it: one of the title's, or
    // with daNota one of its inbound invoice's.
    virtual void Abre(qint64 idAnexo, bool daNota = false) = 0;
    // The files written to open attachments go.
    virtual void Fecha() = 0;

    static std::unique_ptr<AnexosTituloPagar> Indisponivel(QWidget* dono);
};

} // namespace zorva
