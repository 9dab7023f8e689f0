// The SOAP answer parser on any answer body, read with the SOAP tests' sample contract: as the
// answer of its document/literal operation (a record with a field of every kind) and of an
// RPC/encoded one (an array of records, as multi-reference values), each with a success and an
// error status.
// Property: an answer is either read or refused with SoapError (SoapFault included); nothing
// else escapes and nothing crashes.
#include "SampleContract.h"

#include "platform/soap/Envelope.h"
#include "platform/soap/Port.h"
#include "platform/soap/SoapError.h"

#include <cstdint>

namespace {

using namespace zorva::soap;

struct Contract {
    InterfaceInfo doc;
    InterfaceInfo rpc;
};

const Contract& contract()
{
    static const Contract c = [] {
        sample::registerContract();
        return Contract{InvRegistry().interfaceInfo("IAmostraDoc"), InvRegistry().interfaceInfo("IAmostraRpc")};
    }();
    return c;
}

template<class R>
void read(const QByteArray& body, int status, const InterfaceInfo& iface, const QString& operation)
{
    try {
        AnswerEnvelope answer(body, status, iface, operation);
        answer.read<R>();
    } catch (const SoapError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const Contract& c = contract();
    for (const int status : {200, 500}) {
        read<std::unique_ptr<sample::Amostra>>(body, status, c.doc, QStringLiteral("Ecoar"));
        read<sample::CepStructArray>(body, status, c.rpc, QStringLiteral("ConsultaCep"));
    }
    return 0;
}
