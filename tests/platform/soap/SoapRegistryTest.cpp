/*
 * Checks what the SOAP runtime looks up about types, interfaces and record fields. The tests fill
 * the type registry from RemClassRegistry() and the interface registry from InvRegistry(), then
 * query them by C++ type, by namespace plus XML name, or by interface name. A last test walks the
 * field list of a sample record and reads its values through it. The registries are reached
 * through global accessors and keep what they are given, so the registry tests use namespaces and
 * interface names of their own.
 */
#include "SampleContract.h"

#include "fakes/QtPrinters.h"

#include <gtest/gtest.h>

using namespace zorva::soap;

namespace {

class ProtocolosCarga : public Record<ProtocolosCarga> {
public:
    qint32 protocoloIntegracaoCarga = 0;
    static void fields(Fields<ProtocolosCarga>& f) { f("protocoloIntegracaoCarga", &ProtocolosCarga::protocoloIntegracaoCarga); }
};

class ProtocolosDocumentos : public Record<ProtocolosDocumentos> {
public:
    QString numero;
    static void fields(Fields<ProtocolosDocumentos>& f) { f("numero", &ProtocolosDocumentos::numero); }
};
// Adds no field, but is a C++ type of its own with its own typeid, so the registry can map it to
// the same XML name as its base.
class ProtocolosDocumentosElement : public ProtocolosDocumentos {};

class UnidadeMedidaRecord : public Record<UnidadeMedidaRecord> {
public:
    QString sigla;
    static void fields(Fields<UnidadeMedidaRecord>& f) { f("sigla", &UnidadeMedidaRecord::sigla); }
};
enum class UnidadeMedida { KG, TON };

const QString CargaNs = QStringLiteral("urn:registro:Carga");
const QString DocumentosNs = QStringLiteral("urn:registro:Documentos");

TEST(SoapRegistryTest, SameXmlNameInTwoNamespacesStaysTwoTypes)
{
    RemotableTypeRegistry& types = RemClassRegistry();
    // The last argument is the XML name, and the lookups below use that one, not the class name
    // before it.
    types.registerXSClass<ProtocolosCarga>(CargaNs, "ProtocolosCarga", "Protocolos");
    types.registerXSClass<ProtocolosDocumentos>(DocumentosNs, "ProtocolosDocumentos", "Protocolos");
    // Claims a name its base class already holds. Looking the name up must still give the base,
    // registered first, while asking for this class's XML name must give the shared one.
    types.registerXSClass<ProtocolosDocumentosElement>(DocumentosNs, "ProtocolosDocumentosElement", "Protocolos");
    // With {} in place of an XML name the type is found under its plain name. The same name is an
    // enumeration here and a record in CargaNs, so the kind depends on the namespace too.
    types.registerXSInfo<UnidadeMedida>(DocumentosNs, "UnidadeMedida", {}, {"KG", "TON"});
    types.registerXSClass<UnidadeMedidaRecord>(CargaNs, "UnidadeMedidaRecord", "UnidadeMedida");

    EXPECT_EQ(types.find(CargaNs, "Protocolos")->type, std::type_index(typeid(ProtocolosCarga)));
    EXPECT_EQ(types.find(DocumentosNs, "Protocolos")->type, std::type_index(typeid(ProtocolosDocumentos)));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(types.xmlType(typeid(ProtocolosDocumentosElement)), (XmlTypeName{DocumentosNs, "Protocolos"}));
    EXPECT_EQ(types.find(DocumentosNs, "UnidadeMedida")->kind, RemotableTypeRegistry::Kind::Enumeration);
    EXPECT_EQ(types.find(CargaNs, "UnidadeMedida")->kind, RemotableTypeRegistry::Kind::Record);

    // create() hands over a base pointer, so the cast is what proves which class was built. An
    // unknown name gives null, not an exception.
    const std::unique_ptr<TRemotable> created = types.create(CargaNs, "Protocolos");
    ASSERT_NE(created, nullptr);
    EXPECT_NE(dynamic_cast<ProtocolosCarga*>(created.get()), nullptr);
    EXPECT_EQ(types.create(CargaNs, "Inexistente"), nullptr);
}

TEST(SoapRegistryTest, SecondRegistrationChangesNothing)
{
    // Being local to this test, the enumeration cannot have been registered elsewhere, so the
    // first call below really is the first.
    enum class Situacao { Aberta, Fechada };
    RemotableTypeRegistry& types = RemClassRegistry();
    types.registerXSInfo<Situacao>("urn:registro:um", "Situacao", {}, {"Aberta", "Fechada"});
    // Ignored as a whole: the type keeps its first name and value names, and "Estado" does not
    // become an alias. Value 1 therefore reads "Fechada", not "F".
    types.registerXSInfo<Situacao>("urn:registro:dois", "Estado", {}, {"A", "F"});
    EXPECT_EQ(types.xmlType(typeid(Situacao)), (XmlTypeName{"urn:registro:um", "Situacao"}));
    EXPECT_EQ(types.enumName(typeid(Situacao), 1), "Fechada");
    EXPECT_EQ(types.find("urn:registro:dois", "Estado"), nullptr);

    InvokableRegistry& ports = InvRegistry();
    EXPECT_TRUE(ports.registerInterface("IRegistroDuplo", "urn:primeiro", "utf-8"));
    ports.registerDefaultSOAPAction("IRegistroDuplo", "urn:primeiro#%operationName%");
    ports.registerInvokeOptions("IRegistroDuplo", Style::Document);
    ports.registerMethodInfo("IRegistroDuplo", "Consultar", {.returnName = "ConsultarResult"});
    ports.registerParamInfo("IRegistroDuplo", "Consultar", "id", {.flags = Occurs::Nillable});

    // From here each call above is repeated with other values. Only registerInterface reports the
    // repeat, by returning false; the rest are dropped silently.
    EXPECT_FALSE(ports.registerInterface("IRegistroDuplo", "urn:segundo", "ISO-8859-1"));
    ports.registerDefaultSOAPAction("IRegistroDuplo", "urn:segundo/%operationName%");
    ports.registerInvokeOptions("IRegistroDuplo", Style::Rpc);
    ports.registerMethodInfo("IRegistroDuplo", "Consultar", {.returnName = "outro"});
    ports.registerParamInfo("IRegistroDuplo", "Consultar", "id", {.flags = 0});

    const InterfaceInfo info = ports.interfaceInfo("IRegistroDuplo");
    EXPECT_EQ(info.ns, "urn:primeiro");
    EXPECT_EQ(info.encoding, "utf-8");
    EXPECT_EQ(info.style, Style::Document);
    // The placeholder gives way to the operation's name: "urn:primeiro#%operationName%" becomes
    // "urn:primeiro#Consultar".
    EXPECT_EQ(info.soapAction("Consultar"), "urn:primeiro#Consultar");
    EXPECT_EQ(info.returnName("Consultar"), "ConsultarResult");
    EXPECT_EQ(info.paramOptions("Consultar", "id").flags, Occurs::Nillable);
    EXPECT_EQ(info.methods.size(), 1);
}

TEST(SoapRegistryTest, OperationsWithoutRegistrationUseTheStyleDefaults)
{
    InvokableRegistry& ports = InvRegistry();
    ports.registerInterface("IPadraoRpc", "urn:padrao-rpc");
    ports.registerInterface("IPadraoDoc", "urn:padrao-doc");
    ports.registerInvokeOptions("IPadraoDoc", Style::Document);

    // Somar is registered nowhere, so its result name follows from the style alone: "return"
    // without invoke options, the operation name plus "Result" for Document.
    EXPECT_EQ(ports.interfaceInfo("IPadraoRpc").returnName("Somar"), "return");
    EXPECT_EQ(ports.interfaceInfo("IPadraoDoc").returnName("Somar"), "SomarResult");
    EXPECT_EQ(ports.interfaceInfo("IPadraoRpc").soapAction("Somar"), "");
    EXPECT_THROW(ports.interfaceInfo("INuncaRegistrada"), SoapError);
    // An interface must be registered before anything is attached to it; an unknown name throws on
    // this call as it does on lookup.
    EXPECT_THROW(ports.registerDefaultSOAPAction("INuncaRegistrada", "x"), SoapError);
}

TEST(SoapRecordTest, FieldsCanBeWalkedInWireOrder)
{
    sample::registerContract();
    sample::Amostra a;
    a.Texto = QString("texto");
    a.Decimal = std::make_unique<TXSDecimal>(TXSDecimal::fromXS("10.50"));
    a.Cor = sample::TCor::Vermelho;
    a.Partes.edit().push_back(std::make_unique<sample::TParte>());
    // A null entry counts as content of the array but not as a record: records() below returns 1
    // for these two entries.
    a.Partes.edit().push_back(nullptr);
    a.Codigos = std::vector<QString>{"a", "b"};

    QStringList names;
    for (const auto& field : a.remotableInfo().fields())
        names << field->name();
    EXPECT_EQ(names.join(','), "Texto,Inteiro,Longo,Real,Logico,Decimal,DataHora,Binario,Variante,Cor,Parte,Partes,Codigos,Opcional");

    const RecordInfo& info = a.remotableInfo();
    EXPECT_EQ(info.field("Texto")->value(a), QVariant("texto"));
    EXPECT_EQ(info.field("Decimal")->value(a).value<TXSDecimal>().xsValue(), "10.5");
    // DataHora was not assigned, and a null pointer shows as an invalid QVariant.
    EXPECT_FALSE(info.field("DataHora")->value(a).isValid());
    EXPECT_EQ(info.field("Cor")->value(a), QVariant("Vermelho"));
    EXPECT_EQ(info.field("Codigos")->value(a), QVariant(QVariantList{"a", "b"}));
    EXPECT_EQ(info.field("Partes")->kind(), FieldKind::Array);
    EXPECT_EQ(info.field("Partes")->records(a).size(), 1u);
    EXPECT_TRUE(info.field("Partes")->stored(a));
    EXPECT_FALSE(info.field("Opcional")->stored(a));
    EXPECT_TRUE(info.field("Opcional")->isOptional());
    // A plain number has no unset state, so it counts as stored although nothing was assigned,
    // unlike Opcional.
    EXPECT_TRUE(info.field("Inteiro")->stored(a));
}

} // namespace
