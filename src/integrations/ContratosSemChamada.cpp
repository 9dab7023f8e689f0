/*
 * Loads the SOAP runtime's registries from a static table of four contracts. The registration
 * walks the table and gives the runtime each interface with its default SOAPAction, calling style
 * and operations, then registers the records and arrays those operations exchange. The fields
 * functions tie each member to its element name, so a member renamed in C++ keeps its name on the
 * wire as long as the text beside it stays. The table keeps addresses of the namespace constants
 * instead of copies, so those constants must already be constructed when the registration runs.
 */
#include "ContratosSemChamada.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/TypeRegistry.h"

namespace zorva {

namespace {

// The hosts of these services are not configured in the module; their namespaces keep the
// services' default form.
const QString kNamespaceVisilog = QStringLiteral("http://tempuri.org/");
const QString kNamespaceInvoiceCare = QStringLiteral("http://tempuri.org/");
const QString kNamespaceMDE = QStringLiteral("urn:U_QVD-IQVD");
const QString kNamespaceTiposMDE = QStringLiteral("urn:U_QVD");
const QString kNamespacePamCard = QStringLiteral("http://localhost/WSTransacional");

// One row of the table. The rows are filled by position, so reordering these members means
// reordering the values in contratos() as well.
struct Contrato {
    const char* interface;
    const QString* ns;
    // Default SOAPAction: the namespace followed by this text and the operation's name.
    const char* acao;
    // When true, the default action is registered as an empty text and acao is not read.
    bool semAcao;
    soap::Style estilo;
    const char* codificacao;
    std::vector<const char*> operacoes;
};

// Built on the first call and kept until the program ends, so the reference handed out stays
// valid.
const std::vector<Contrato>& contratos()
{
    static const std::vector<Contrato> tabela{
        {"VisiLog_Rotas_PRO_WSSoap", &kNamespaceVisilog, "", false, soap::Style::Document, "utf-8",
         {"getRotas", "deletePedidosLote", "getRotasPer"}},
        {"InvoiceCareServicesSoap", &kNamespaceInvoiceCare, "", false, soap::Style::Document, "utf-8",
         {"ObterDadosNFe", "ObterListagemNFe"}},
        {"IQVD", &kNamespaceMDE, "#", false, soap::Style::Rpc, "utf-8",
         {"AS_ApplyUpdates", "AS_GetRecords", "AS_DataRequest", "AS_GetProviderNames", "AS_GetParams", "AS_RowRequest",
          "AS_Execute", "XmlArmazenado", "ConsultaNotasDestinadas"}},
        {"WSTransacional", &kNamespacePamCard, "", true, soap::Style::Document, "", {"execute"}},
    };
    return tabela;
}

} // namespace

void NFeStruct::fields(soap::Fields<NFeStruct>& f)
{
    using N = NFeStruct;
    f("chave", &N::chave)("situacao", &N::situacao)("serie", &N::serie)("dtautorizacao", &N::dtautorizacao)
     ("dtemissao", &N::dtemissao)("dtcancelamento", &N::dtcancelamento)("docdestinatario", &N::docdestinatario)
     ("nomedestinatario", &N::nomedestinatario)("cnpj", &N::cnpj)("nnf", &N::nnf)("codnf", &N::codnf)
     ("xmldestinatario", &N::xmldestinatario)("eventos", &N::eventos)("email", &N::email);
}

void fieldTO::fields(soap::Fields<fieldTO>& f)
{
    f("key", &fieldTO::key)("value", &fieldTO::value);
}

// The member ends in an underscore because the static function already takes the name fields; the
// element itself is called "fields". The same name is given to the list's items, so the outer
// element and each item inside it are spelled alike.
void requestTO::fields(soap::Fields<requestTO>& f)
{
    f("context", &requestTO::context)
     ("fields", &requestTO::fields_, {.flags = soap::Occurs::Nillable, .itemName = QStringLiteral("fields")});
}

void RegistraContratosSemChamada()
{
    soap::InvokableRegistry& interfaces = soap::InvRegistry();
    for (const Contrato& c : contratos()) {
        const QString nome = QString::fromLatin1(c.interface);
        // A false answer skips the action, style and operations of this contract alone; the loop
        // goes on with the next one, and the types after the loop are registered either way.
        if (!interfaces.registerInterface(nome, *c.ns, QString::fromLatin1(c.codificacao)))
            continue;
        // For IQVD the parts join as "urn:U_QVD-IQVD" + "#" + "%operationName%". The namespaces
        // that already end in a slash need no separator, hence their empty acao.
        interfaces.registerDefaultSOAPAction(
            nome, c.semAcao ? QString() : *c.ns + QString::fromLatin1(c.acao) + QStringLiteral("%operationName%"));
        interfaces.registerInvokeOptions(nome, c.estilo);
        // The card service's only operation answers in an unqualified element "return" whose
        // items are named "fields".
        if (nome == QLatin1String("WSTransacional")) {
            interfaces.registerMethodInfo(nome, QStringLiteral("execute"),
                                          {.returnName = QStringLiteral("return"), .returnFlags = soap::Occurs::Optional});
            interfaces.registerParamInfo(nome, QStringLiteral("execute"), QStringLiteral("return"),
                                         {.itemName = QStringLiteral("fields")});
        }
        for (const char* operacao : c.operacoes)
            interfaces.registerMethodInfo(nome, QString::fromLatin1(operacao), {});
    }

    // The NF-e types go under "urn:U_QVD", not under the "urn:U_QVD-IQVD" of the interface that
    // uses them. Records are registered as classes, while the two arrays are aliases of
    // std::vector and go through registerXSInfo.
    soap::RemotableTypeRegistry& tipos = soap::RemClassRegistry();
    tipos.registerXSClass<NFeStruct>(kNamespaceTiposMDE, QStringLiteral("NFeStruct"));
    tipos.registerXSInfo<NFeStructArray>(kNamespaceTiposMDE, QStringLiteral("NFeStructArray"));
    tipos.registerXSInfo<responseTO>(kNamespacePamCard, QStringLiteral("responseTO"));
    tipos.registerXSClass<requestTO>(kNamespacePamCard, QStringLiteral("requestTO"));
    tipos.registerXSClass<fieldTO>(kNamespacePamCard, QStringLiteral("fieldTO"));
}

} // namespace zorva
