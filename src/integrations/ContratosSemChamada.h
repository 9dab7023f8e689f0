#pragma once
// SOAP contracts of outside services that the module declares and registers at load but never
// calls: the route-planning service (U_RoterizacaoVisilogWS), the NF-e data and listing service
// (InvoiceCareServices1), the ERP's destined-NF-e service (WS_MDE) and the freight-payment-card
// service (WS_PamCard). No endpoint of theirs is configured anywhere.
#include "platform/soap/Remotable.h"

#include <QString>
#include <memory>
#include <vector>

namespace zorva {

// WS_MDE: one destined NF-e.
class NFeStruct : public soap::Record<NFeStruct> {
public:
    QString chave;
    QString situacao;
    QString serie;
    QString dtautorizacao;
    QString dtemissao;
    QString dtcancelamento;
    QString docdestinatario;
    QString nomedestinatario;
    QString cnpj;
    qint32 nnf = 0;
    qint32 codnf = 0;
    QString xmldestinatario;
    qint32 eventos = 0;
    QString email;

    static void fields(soap::Fields<NFeStruct>& f);
};
using NFeStructArray = std::vector<std::unique_ptr<NFeStruct>>;

// WS_PamCard: one key and value of a transaction.
class fieldTO : public soap::Record<fieldTO> {
public:
    soap::Optional<QString> key;
    soap::Optional<QString> value;

    static void fields(soap::Fields<fieldTO>& f);
};
using responseTO = std::vector<std::unique_ptr<fieldTO>>;

class requestTO : public soap::Record<requestTO> {
public:
    soap::Optional<QString> context;
    soap::Optional<responseTO> fields_;

    static void fields(soap::Fields<requestTO>& f);
};

// Registers the four contracts; a second call changes nothing.
void RegistraContratosSemChamada();

} // namespace zorva
