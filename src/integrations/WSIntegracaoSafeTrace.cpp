#include "WSIntegracaoSafeTrace.h"

#include "platform/soap/InvokableRegistry.h"

#include <typeindex>
#include <unordered_map>

namespace zorva {

void loteDesossa::fields(soap::Fields<loteDesossa>& f)
{
    f("inter", &loteDesossa::inter);
}

void caixa::fields(soap::Fields<caixa>& f)
{
    using C = caixa;
    f("codigoArquivo", &C::codigoArquivo)("numeroPedido", &C::numeroPedido)("codigoProduto", &C::codigoProduto)
     ("nomeProduto", &C::nomeProduto)("pesoLiquidoProduto", &C::pesoLiquidoProduto)("idCaixa", &C::idCaixa)
     ("dataDesossa", &C::dataDesossa)("loteDesossa", &C::loteDesossa_)("sifFrigorifico", &C::sifFrigorifico)
     ("numeroNota", &C::numeroNota)("palete", &C::palete)("cnpjDestino", &C::cnpjDestino);
}

void entrada::fields(soap::Fields<entrada>& f)
{
    using E = entrada;
    f("codigoArquivo", &E::codigoArquivo)("numeroPedido", &E::numeroPedido)("dataAbate", &E::dataAbate)
     ("loteAbate", &E::loteAbate)("sequencialAbateLote", &E::sequencialAbateLote)("sexo", &E::sexo)("idBanda", &E::idBanda)
     ("qtdeDentes", &E::qtdeDentes)("acabamento", &E::acabamento)("pesoCarcacaQuente", &E::pesoCarcacaQuente)
     ("dataDesossa", &E::dataDesossa)("loteDesossa", &E::loteDesossa_)("nomeQuarto", &E::nomeQuarto)
     ("sifFrigorifico", &E::sifFrigorifico)("razaosocialFrigorifico", &E::razaosocialFrigorifico)
     ("cnpjFrigorifico", &E::cnpjFrigorifico)("ufFrigorifico", &E::ufFrigorifico)("municipioFrigorifico", &E::municipioFrigorifico)
     ("nomePropriedade", &E::nomePropriedade)("razaoSocialPropriedade", &E::razaoSocialPropriedade)
     ("cnpjPropriedade", &E::cnpjPropriedade)("ufPropriedade", &E::ufPropriedade)("nirfPropriedade", &E::nirfPropriedade)
     ("municipioPropriedade", &E::municipioPropriedade)("latitudePropriedade", &E::latitudePropriedade)
     ("longitudePropriedade", &E::longitudePropriedade)("CAR", &E::CAR)("codPropriedade", &E::codPropriedade)
     ("nfPropriedade", &E::nfPropriedade)("GTA", &E::GTA)("sifDesossa", &E::sifDesossa);
}

void pedido::fields(soap::Fields<pedido>& f)
{
    using P = pedido;
    f("tipoProteina", &P::tipoProteina)("numeroPedido", &P::numeroPedido)("emailRetorno", &P::emailRetorno)
     ("sifFrigorifico", &P::sifFrigorifico)("siglaWebService", &P::siglaWebService)("entradas", &P::entradas)
     ("caixas", &P::caixas);
}

void romaneio::fields(soap::Fields<romaneio>& f)
{
    f("pedidos", &romaneio::pedidos);
}

QString NomeClasseSafeTrace(const soap::TRemotable& objeto)
{
    static const std::unordered_map<std::type_index, QString> nomes{
        {typeid(romaneio), QStringLiteral("romaneio")}, {typeid(pedido), QStringLiteral("pedido")},
        {typeid(entrada), QStringLiteral("entrada")},   {typeid(caixa), QStringLiteral("caixa")},
        {typeid(loteDesossa), QStringLiteral("loteDesossa")}};
    return nomes.at(typeid(objeto));
}

void RegistraLeitorCarnesWS()
{
    const QString configurado = qEnvironmentVariable("ZORVA_SAFETRACE_NAMESPACE");
    const QString ns = configurado.isEmpty() ? QStringLiteral("http://localhost/") : configurado;
    soap::InvokableRegistry& interfaces = soap::InvRegistry();
    if (!interfaces.registerInterface(QStringLiteral("LeitorCarnesWS"), ns, QStringLiteral("UTF-8")))
        return;
    interfaces.registerDefaultSOAPAction(QStringLiteral("LeitorCarnesWS"), QString());
    interfaces.registerInvokeOptions(QStringLiteral("LeitorCarnesWS"), soap::Style::Document);
    interfaces.registerMethodInfo(QStringLiteral("LeitorCarnesWS"), QStringLiteral("xml"), {});
}

} // namespace zorva
