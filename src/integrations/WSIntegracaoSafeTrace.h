#pragma once
// The meat-traceability tree of one order (romaneio > pedido > entrada and caixa > loteDesossa):
// class and field names are the XML's element names, fields in the XML's order. The service's
// SOAP interface LeitorCarnesWS is registered at load; nothing calls it.
#include "platform/soap/Remotable.h"

#include <QString>
#include <memory>
#include <vector>

namespace zorva {

class loteDesossa : public soap::Record<loteDesossa> {
public:
    QString inter;
    static void fields(soap::Fields<loteDesossa>& f);
};

class caixa : public soap::Record<caixa> {
public:
    qint32 codigoArquivo = 2;
    QString numeroPedido;
    qint64 codigoProduto = 0;
    QString nomeProduto;
    QString pesoLiquidoProduto;
    QString idCaixa;
    QString dataDesossa;
    std::unique_ptr<loteDesossa> loteDesossa_;
    QString sifFrigorifico;
    QString numeroNota;
    QString palete;
    qint64 cnpjDestino = 0;
    static void fields(soap::Fields<caixa>& f);
};

class entrada : public soap::Record<entrada> {
public:
    qint32 codigoArquivo = 1;
    QString numeroPedido;
    QString dataAbate;
    QString loteAbate;
    QString sequencialAbateLote;
    QString sexo;
    QString idBanda;
    qint32 qtdeDentes = 0;
    QString acabamento;
    QString pesoCarcacaQuente;
    QString dataDesossa;
    QString loteDesossa_;
    QString nomeQuarto;
    QString sifFrigorifico;
    QString razaosocialFrigorifico;
    qint64 cnpjFrigorifico = 0;
    QString ufFrigorifico;
    QString municipioFrigorifico;
    QString nomePropriedade;
    QString razaoSocialPropriedade;
    qint64 cnpjPropriedade = 0;
    QString ufPropriedade;
    QString nirfPropriedade;
    QString municipioPropriedade;
    QString latitudePropriedade;
    QString longitudePropriedade;
    QString CAR;
    QString codPropriedade;
    QString nfPropriedade;
    QString GTA;
    QString sifDesossa;
    static void fields(soap::Fields<entrada>& f);
};

class pedido : public soap::Record<pedido> {
public:
    QString tipoProteina;
    QString numeroPedido;
    QString emailRetorno;
    QString sifFrigorifico;
    QString siglaWebService = QStringLiteral("SAFETRACE");
    soap::Optional<std::vector<std::unique_ptr<entrada>>> entradas;
    soap::Optional<std::vector<std::unique_ptr<caixa>>> caixas;
    static void fields(soap::Fields<pedido>& f);
};

class romaneio : public soap::Record<romaneio> {
public:
    soap::Optional<std::vector<std::unique_ptr<pedido>>> pedidos;
    static void fields(soap::Fields<romaneio>& f);
};

// The element name of a tree object: its class's name.
QString NomeClasseSafeTrace(const soap::TRemotable& objeto);

// Registers LeitorCarnesWS (ZORVA_SAFETRACE_NAMESPACE, else "http://localhost/"); a second call
// changes nothing.
void RegistraLeitorCarnesWS();

} // namespace zorva
