/*
 * Tells the shared type and port registries how the sample records, enumeration, arrays and
 * interfaces appear in SOAP messages. registerContract() enters the types first and then the
 * ports, and has to run before a port is used. The document port also describes its method and
 * parameter; the RPC port relies on defaults.
 */
#include "SampleContract.h"

namespace sample {

namespace {

void registerTypes()
{
    RemotableTypeRegistry& types = RemClassRegistry();
    types.registerXSClass<TParte>(TypesNs, "TParte", "Parte");
    types.registerXSClass<Amostra>(TypesNs, "Amostra");
    types.registerXSClass<AmostraElement>(TypesNs, "AmostraElement", "Amostra");
    // The texts stand in the order of the enumerators: Azul, Verde, Vermelho.
    types.registerXSInfo<TCor>(TypesNs, "TCor", "Cor", {"Azul", "Verde", "Vermelho"});
    types.registerXSInfo<std::vector<std::unique_ptr<TParte>>>(TypesNs, "ArrayOfParte");
    types.registerXSClass<CepStruct>("urn:ActionWebService", "CepStruct");
    types.registerXSInfo<CepStructArray>("urn:ActionWebService", "CepStructArray");
}

void registerPorts()
{
    InvokableRegistry& ports = InvRegistry();
    ports.registerInterface("IAmostraDoc", ServiceNs, "utf-8");
    ports.registerDefaultSOAPAction("IAmostraDoc", ServiceNs + "/IAmostraDoc/%operationName%");
    ports.registerInvokeOptions("IAmostraDoc", Style::Document);
    ports.registerMethodInfo("IAmostraDoc", "Ecoar", {.returnName = "EcoarResult", .returnFlags = 5});
    ports.registerParamInfo("IAmostraDoc", "Ecoar", "valor", {.ns = TypesNs, .flags = Occurs::Nillable});

    ports.registerInterface("IAmostraRpc", RpcNs, "ISO-8859-1");
    ports.registerDefaultSOAPAction("IAmostraRpc", RpcNs + "#%operationName%");
}

} // namespace

void registerContract()
{
    registerTypes();
    registerPorts();
}

} // namespace sample
