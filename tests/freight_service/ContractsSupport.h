#pragma once
// Shared by the tests of the freight service's contracts: short names for the contract namespaces,
// the registration, and a record written to or read from XML alone.
#include "Portas.h"
#include "freight_service/ServicoFrete.h"

#include <pugixml.hpp>

#include <memory>

namespace zorva::frete::test {

namespace C = ::zorva::frete::contratos;
namespace WSCarga = C::Dominio::ObjetosDeValor::WebService::Carga;
namespace Carga = C::Dominio::ObjetosDeValor::Embarcador::Carga;
namespace Documentos = C::Dominio::ObjetosDeValor::Embarcador::Documentos;
namespace Enumeradores = C::Dominio::ObjetosDeValor::Embarcador::Enumeradores;
namespace Pessoas = C::Dominio::ObjetosDeValor::Embarcador::Pessoas;
namespace Frota = C::Dominio::ObjetosDeValor::Embarcador::Frota;
namespace CTe = C::Dominio::ObjetosDeValor::Embarcador::CTe;
namespace ZOD = C::ZOD::WebService;

// The four ports, registered under the namespaces the tests use (set before the first
// registration of the process).
void registerOnce();
QString contractNs(const QString& dottedName);

struct Written {
    std::unique_ptr<pugi::xml_document> document;
    pugi::xml_node element; // the record's element, its fields as children
};

// The record as document style writes it, in an element of its own namespace.
Written writeRecord(const soap::TRemotable& record);
// Reads the children into the record, as the reader of an answer does; "a" is bound to the record's
// namespace and "i" to the schema-instance namespace.
void readRecord(const QByteArray& children, soap::TRemotable& record);

} // namespace zorva::frete::test
