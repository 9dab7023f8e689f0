// The generated contract code of the freight service: what each port registers, how records are
// written (set flags, wire order, nil, the booking records' fixed orders) and how answers are read.
#include "ContractsSupport.h"

#include "main/CaseName.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/TypeRegistry.h"
#include "platform/xml/Xml.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace zorva::frete::test {
namespace {

namespace xml = zorva::xml;
using soap::RemClassRegistry;
using soap::InvRegistry;

// GoogleTest runs SetUpTestSuite once before the first test of the suite. Other suites here do the
// same, and registerOnce lets them run in whatever order or alone.
class FreightRegistration : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerOnce(); }
};

// A name alone does not identify a contract type. Protocolos is a record in two namespaces, and
// UnidadeMedida is an enumeration in one and a record in another, so look-ups need both parts.
TEST_F(FreightRegistration, SameNamedTypesAreFoundByNamespaceAndName)
{
    const auto* documentos = RemClassRegistry().find(contractNs("Dominio.ObjetosDeValor.Embarcador.Documentos"), "Protocolos");
    const auto* carga = RemClassRegistry().find(contractNs("Dominio.ObjetosDeValor.WebService.Carga"), "Protocolos");
    ASSERT_NE(documentos, nullptr);
    ASSERT_NE(carga, nullptr);
    // Comparing the C++ type shows that each look-up reached its own class; two non-null results
    // could still be the same entry.
    EXPECT_EQ(documentos->type, std::type_index(typeid(Documentos::Protocolos)));
    EXPECT_EQ(carga->type, std::type_index(typeid(WSCarga::Protocolos)));

    const auto* unidadeEnum = RemClassRegistry().find(contractNs("Dominio.Enumeradores"), "UnidadeMedida");
    const auto* unidadeRecord = RemClassRegistry().find(contractNs("Dominio.ObjetosDeValor.Embarcador.CTe"), "UnidadeMedida");
    ASSERT_NE(unidadeEnum, nullptr);
    ASSERT_NE(unidadeRecord, nullptr);
    EXPECT_EQ(unidadeEnum->kind, soap::RemotableTypeRegistry::Kind::Enumeration);
    EXPECT_EQ(unidadeRecord->kind, soap::RemotableTypeRegistry::Kind::Record);

    // A record and its element class share the XML type; the record class answers a look-up.
    EXPECT_EQ(RemClassRegistry().xmlType(typeid(WSCarga::ProtocolosElemento)), RemClassRegistry().xmlType(typeid(WSCarga::Protocolos)));
}

TEST_F(FreightRegistration, PortsTravelAsDocumentLiteralUnderTheServiceNamespace)
{
    const soap::InterfaceInfo cargas = InvRegistry().interfaceInfo("ICargas");
    EXPECT_EQ(cargas.ns, NamespacesFrete::servico());
    EXPECT_EQ(cargas.style, soap::Style::Document);
    EXPECT_EQ(cargas.encoding, "utf-8");
    // The exact number of operations of ICargas; adding or removing one in the contract changes
    // this figure.
    EXPECT_EQ(cargas.methods.size(), 101);
    // The action is the service namespace, the port, a slash and the operation. Nothing is put
    // between namespace and port, so the namespace has to end in its own separator.
    EXPECT_EQ(cargas.soapAction("AdicionarCarga"), NamespacesFrete::servico() + "ICargas/AdicionarCarga");
    EXPECT_EQ(cargas.returnName("AdicionarCarga"), "AdicionarCargaResult");
    EXPECT_EQ(InvRegistry().interfaceInfo("IMDFe").soapAction("BuscarMDFes"), NamespacesFrete::servico() + "IMDFe/BuscarMDFes");

    // Parameter options are asked for by operation and parameter name. This array's items are
    // named int and belong to the arrays namespace, not to the contract or service namespace.
    const soap::ParamOptions protocolos = cargas.paramOptions("AgruparCargas", "ProtocoloCargas");
    EXPECT_EQ(protocolos.ns, NamespacesFrete::arrays());
    EXPECT_EQ(protocolos.itemName, "int");
    EXPECT_EQ(protocolos.flags, 4);
    // A plain int is not registered: it is never nil.
    EXPECT_EQ(cargas.method("AgruparCargas")->params.size(), 2); // the array and the result
    // The stream parameter belongs to the message namespace, a third one beside those of the
    // service and the arrays.
    const soap::ParamOptions imagem = InvRegistry().interfaceInfo("INFe").paramOptions("EnviarStreamImagemCanhoto", "imagem");
    EXPECT_EQ(imagem.ns, NamespacesFrete::mensagem());
    EXPECT_EQ(imagem.flags, 0);
}

TEST_F(FreightRegistration, RegisteringAgainChangesNothing)
{
    // The address of the entry is kept, so the later comparison fails if registering again
    // replaces the entry, even with an equal one.
    const auto* before = RemClassRegistry().find(contractNs("Dominio.ObjetosDeValor.Embarcador.Frota"), "Veiculo");
    // Held by value, so this is the state before the second registration and does not change with
    // the registry.
    const soap::InterfaceInfo cargasBefore = InvRegistry().interfaceInfo("ICargas");

    registraServicoFrete();
    // A port's own registration is called on top of the one for the whole service, so both ways in
    // are covered.
    registraWSCargas();

    EXPECT_EQ(RemClassRegistry().find(contractNs("Dominio.ObjetosDeValor.Embarcador.Frota"), "Veiculo"), before);
    const soap::InterfaceInfo cargasAfter = InvRegistry().interfaceInfo("ICargas");
    // Must stop the test on a mismatch, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(cargasAfter.methods.size(), cargasBefore.methods.size());
    for (qsizetype i = 0; i < cargasBefore.methods.size(); ++i) {
        EXPECT_EQ(cargasAfter.methods[i].name, cargasBefore.methods[i].name);
        EXPECT_EQ(cargasAfter.methods[i].params.size(), cargasBefore.methods[i].params.size());
    }
}

// ---------------------------------------------------------------- writing

struct WriteCase {
    // Names the case; the members after it are given by position in the table, and those left out
    // at the end stay empty.
    std::string name;
    // A factory and not a record: GoogleTest copies its parameters, and a unique_ptr cannot be
    // copied. Each call builds a fresh record.
    std::function<std::unique_ptr<soap::TRemotable>()> build;
    // Compared as a whole list, so an extra, missing or misplaced field fails the case.
    QStringList children;                 // local names of the written fields, in order
    std::map<QString, QString> texts{};   // text of some of them
    // Works in both directions: a field listed here must be nil, and a written field not listed
    // must not be.
    QStringList nil{};                    // those written as xsi:nil
    std::map<QString, QStringList> items{}; // item element names of array fields
};

// Turns a filling function into a factory for records of type T. T is named by the case and F is
// deduced, so the table can pass lambdas taking auto&. Filling happens when the factory is called,
// not when the table is built.
template<class T, class F>
std::function<std::unique_ptr<soap::TRemotable>()> record(F fill)
{
    return [fill] {
        auto r = std::make_unique<T>();
        fill(*r);
        return std::unique_ptr<soap::TRemotable>(std::move(r));
    };
}

// The table is set up during static initialisation, before any registration, which works because
// the records are made only when a test calls build. Some values sit at an edge: 9007199254740993
// is 2^53 + 1, which a double cannot hold, so it shows the protocol never passes through one.
// 11000000000000 has more digits than the six that common number formatting keeps by default.
const WriteCase kWrites[] = {
    {"a new record writes none of its fields", record<WSCarga::CargaIntegracao>([](auto&) {}), {}},
    {"fields go in wire order whatever the order they were set",
     record<WSCarga::CargaIntegracao>([](auto& c) {
         // Assigned against the wire order on purpose: NumeroCarga must still be written first.
         c.ProtocoloCarga = 7;
         c.NumeroCarga = QStringLiteral("N-1");
     }),
     {"NumeroCarga", "ProtocoloCarga"},
     {{"NumeroCarga", "N-1"}, {"ProtocoloCarga", "7"}}},
    {"a field set to its default is written",
     record<WSCarga::CargaIntegracao>([](auto& c) {
         // Assignment is what marks a field as set, not a value that differs from the default. The
         // same record type with nothing assigned writes no fields, as the first case shows.
         c.CFOP = 0;
         c.AntecipacaoICMS = false;
         c.AcondicionamentoCarga = Enumeradores::AcondicionamentoCarga{};
         c.Adicional1 = QString();
     }),
     {"AcondicionamentoCarga", "Adicional1", "AntecipacaoICMS", "CFOP"},
     {{"AntecipacaoICMS", "false"}, {"CFOP", "0"}}},
    {"a record field set to no object is nil",
     record<WSCarga::CargaIntegracao>([](auto& c) { c.Averbacao = nullptr; }),
     {"Averbacao"},
     {},
     {"Averbacao"}},
    {"lower-case names come last",
     record<WSCarga::Protocolos>([](auto& p) {
         // Also assigned against the wire order. The expected order is that of the character
         // codes: D, then R, then lower-case p (0x70), and among the last two Carga before Pedido.
         p.protocoloIntegracaoPedido = 2;
         p.protocoloIntegracaoCarga = 1;
         p.RastreamentoPedido = QStringLiteral("R");
         p.Destinatario = nullptr;
     }),
     {"Destinatario", "RastreamentoPedido", "protocoloIntegracaoCarga", "protocoloIntegracaoPedido"},
     {},
     {"Destinatario"}},
    {"a new booking writes every field in its own order",
     record<WSCarga::Booking>([](auto&) {}),
     {"ProtocolReferenceIntegration", "ClientReference", "Reference", "ModeOfTransport", "TypeOfTransport", "Status",
      "Portage", "Container"},
     {{"ModeOfTransport", "0"}, {"TypeOfTransport", "0"}},
     {"ProtocolReferenceIntegration", "ClientReference", "Reference", "Status", "Portage", "Container"}},
    {"a booking date-time keeps its fraction and offset",
     record<WSCarga::BookingStatusAir>([](auto& s) {
         // The offset is given in seconds: -3 * 3600 is -10800, written as -03:00, and the 250
         // milliseconds become .250. The two fields left unassigned are still written, as nil,
         // unlike those of the cargo records.
         s.StatusDateTime = std::make_unique<soap::TXSDateTime>(QDate(2026, 3, 1), QTime(8, 5, 9, 250), -3 * 3600);
         s.StatusCode = QStringLiteral("DEP");
     }),
     {"StatusCode", "StatusDateTime", "UTCTimeDifference", "StatusLocation"},
     {{"StatusCode", "DEP"}, {"StatusDateTime", "2026-03-01T08:05:09.250-03:00"}},
     {"UTCTimeDifference", "StatusLocation"}},
    {"an enumeration value keeps its letter outside ASCII",
     record<Pessoas::DadosBancarios>([](auto& d) { d.TipoContaBanco = Enumeradores::TipoContaBanco(2); }),
     {"TipoContaBanco"},
     {{"TipoContaBanco", "Poupança"}}},
    {"the fiftieth vessel type",
     record<Carga::Navio>([](auto& n) { n.TipoEmbarcacao = Enumeradores::TipoEmbarcacao(50); }),
     {"TipoEmbarcacao"},
     {{"TipoEmbarcacao", "LançamentoDeLinhas"}}},
    {"a fourteen-digit code held as double keeps all its digits",
     record<CTe::CTeSubstituicao>([](auto& s) { s.Emitente = 11000000000000.0; }),
     {"Emitente"},
     {{"Emitente", "11000000000000"}}},
    {"an array of an enumeration writes one item per value",
     record<WSCarga::CargaIntegracao>([](auto& c) {
         // Three values give three items, each named after the enumeration and not after the
         // field.
         c.DiasRestricaoEntrega = std::vector<Enumeradores::DiaSemana>{Enumeradores::DiaSemana(0), Enumeradores::DiaSemana(1),
                                                                        Enumeradores::DiaSemana(2)};
     }),
     {"DiasRestricaoEntrega"},
     {},
     {},
     {{"DiasRestricaoEntrega", {"DiaSemana", "DiaSemana", "DiaSemana"}}}},
    {"a text array writes string items",
     record<WSCarga::CargaIntegracao>([](auto& c) {
         c.ChavesCTes = std::vector<QString>{QStringLiteral("1"), QStringLiteral("2")};
     }),
     {"ChavesCTes"},
     {},
     {},
     {{"ChavesCTes", {"string", "string"}}}},
    {"a 64-bit protocol keeps values beyond 32 bits",
     record<WSCarga::CargaIntegracao>([](auto& c) { c.ProtocoloCotacao = qint64(9007199254740993LL); }),
     {"ProtocoloCotacao"},
     {{"ProtocoloCotacao", "9007199254740993"}}},
    {"a cargo quantity carries its unit as an enumeration and as a record",
     record<CTe::QuantidadeCarga>([](auto& q) {
         // The two fields draw on types of different namespaces: value 1 of the enumeration is
         // written as KG, while UnidadeMedida holds an object of the CTe record.
         q.Unidade = C::Dominio::Enumeradores::UnidadeMedida(1);
         auto unidade = std::make_unique<CTe::UnidadeMedida>();
         unidade->Codigo = 1;
         q.UnidadeMedida = std::move(unidade);
     }),
     {"Unidade", "UnidadeMedida"},
     {{"Unidade", "KG"}}},
    {"a correction letter's field, item type and item element share one name",
     record<C::Dominio::ObjetosDeValor::WebService::CTe::CCe>([](auto& c) {
         // The vector is filled with push_back because an initialiser list would have to copy its
         // unique_ptr elements. It is then moved into the field, which takes over the objects.
         std::vector<std::unique_ptr<C::Dominio::ObjetosDeValor::WebService::CTe::CampoCCe>> campos;
         campos.push_back(std::make_unique<C::Dominio::ObjetosDeValor::WebService::CTe::CampoCCe>());
         c.CampoCCe = std::move(campos);
     }),
     {"CampoCCe"},
     {},
     {},
     {{"CampoCCe", {"CampoCCe"}}}},
    {"trailers are vehicles, an empty one written nil",
     record<Frota::Veiculo>([](auto& v) {
         std::vector<std::unique_ptr<Frota::Veiculo>> reboques;
         reboques.push_back(std::make_unique<Frota::Veiculo>());
         // A null entry still takes its place in the array: two entries give two Veiculo items.
         reboques.push_back(nullptr);
         v.Reboques = std::move(reboques);
     }),
     {"Reboques"},
     {},
     {},
     {{"Reboques", {"Veiculo", "Veiculo"}}}},
    {"a cancellation date of the cancellation namespace may be nil",
     record<C::Dominio::ObjetosDeValor::WebService::CargaCancelamento::CargaCancelamento>(
         [](auto& c) { c.DataCancelamento = nullptr; }),
     {"DataCancelamento"},
     {},
     {"DataCancelamento"}},
    {"a nillable boolean is written as its value",
     record<C::Dominio::ObjetosDeValor::Empresa>([](auto& e) { e.OptanteSimplesNacional = false; }),
     {"OptanteSimplesNacional"},
     {{"OptanteSimplesNacional", "false"}}},
    {"names stay as the service spells them",
     record<Frota::Equipamento>([](auto& e) { e.Renavan = QStringLiteral("123"); }),
     {"Renavan"},
     {{"Renavan", "123"}}},
};

class FreightWrite : public ::testing::TestWithParam<WriteCase> {
protected:
    static void SetUpTestSuite() { registerOnce(); }
};

// Builds the case's record, writes it and walks the direct children of its element once, gathering
// their names while checking each child's namespace, nil mark, text and items. Contents nested
// deeper than an array's items are not looked at.
TEST_P(FreightWrite, WritesWhatTheServiceExpects)
{
    const WriteCase& c = GetParam();
    const std::unique_ptr<soap::TRemotable> r = c.build();
    const Written w = writeRecord(*r);
    const QString ns = RemClassRegistry().xmlTypeOf(*r).ns;
    QStringList names;
    for (const pugi::xml_node& child : xml::children(w.element)) {
        const QString name = xml::localName(child);
        names << name;
        // Fields belong to the namespace of the record that declares them, here taken from the
        // registry and not spelled out in the table.
        EXPECT_EQ(xml::namespaceUri(child), ns) << name.toStdString();
        // A missing attribute reads as false, so fields with no nil mark need no case of their
        // own.
        const bool nil = xml::attribute(child, "nil", soap::ns::Xsi).as_bool();
        EXPECT_EQ(nil, c.nil.contains(name)) << name.toStdString();
        // Texts and items are checked only where the case gives them. The case is const, so at()
        // is used, and it would throw for a name that is absent; hence the count first.
        if (c.texts.count(name)) {
            EXPECT_EQ(xml::text(child), c.texts.at(name)) << name.toStdString();
        }
        if (c.items.count(name)) {
            QStringList items;
            for (const pugi::xml_node& item : xml::children(child))
                items << xml::localName(item);
            EXPECT_EQ(items, c.items.at(name));
        }
    }
    // Checked after the loop, with the whole element printed on failure so the difference can be
    // seen in its context.
    EXPECT_EQ(names, c.children) << xml::toString(w.element).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Records, FreightWrite, ::testing::ValuesIn(kWrites), zorva::test::CaseName());

TEST(FreightWriteItems, TextArrayItemsAreOfTheSerializationArraysNamespace)
{
    // A plain TEST has no fixture to register the contracts, so it does so itself.
    registerOnce();
    WSCarga::CargaIntegracao c;
    c.ChavesCTes = std::vector<QString>{QStringLiteral("1")};
    const Written w = writeRecord(c);
    const pugi::xml_node item = xml::child(xml::child(w.element, "ChavesCTes"));
    // The array's own element is in the record's namespace, but the string items inside it are in
    // the arrays namespace.
    EXPECT_EQ(xml::namespaceUri(item), NamespacesFrete::arrays());
}

TEST(FreightWriteItems, AVariantFieldStatesTheXmlSchemaTypeOfItsValue)
{
    registerOnce();
    C::Dominio::ObjetosDeValor::Embarcador::Frete::FreteRota rota;
    rota.rotaSemFrete = QVariant(true);
    // The explicit qint64 decides the result: the type held by the variant selects the schema
    // type, here long.
    rota.tabelas = QVariant(qint64(12));
    const Written w = writeRecord(rota);
    for (const auto& [name, type] : {std::pair{"rotaSemFrete", "boolean"}, std::pair{"tabelas", "long"}}) {
        const pugi::xml_node value = xml::child(w.element, name);
        ASSERT_TRUE(value) << name;
        // The attribute's value is itself a qualified name, whose prefix the writer may choose
        // freely. The test therefore compares only the part after the colon and resolves the
        // prefix at that element: for p:long, section gives p, which must be bound to the XML
        // Schema namespace.
        const QString written = QString::fromUtf8(xml::attribute(value, "type", soap::ns::Xsi).value());
        EXPECT_TRUE(written.endsWith(QStringLiteral(":") + type)) << written.toStdString();
        EXPECT_EQ(xml::lookupNamespace(value, written.section(':', 0, 0)), soap::ns::Xsd);
    }
}

TEST(FreightWriteRequired, ABookingDateNeverAssignedFailsNamingIt)
{
    registerOnce();
    WSCarga::BookingPortageFreight freight;
    // One date is assigned so that the error has to come from a later field and not simply from
    // the first date of an empty record.
    freight.BookingDate = std::make_unique<soap::TXSDateTime>(QDate(2026, 1, 2), QTime(3, 4));
    // Every other date of the record is still unassigned: the first of them is named.
    try {
        writeRecord(freight);
        // Reached only when nothing was thrown. An exception of another type passes the handler
        // below and fails the test too.
        FAIL() << "written without its required dates";
    } catch (const soap::SoapError& e) {
        EXPECT_TRUE(e.message().contains("PortOfLoadingETS")) << e.message().toStdString();
    }
}

// ---------------------------------------------------------------- reading

struct ReadCase {
    std::string name;
    QByteArray content; // children of the envelope element, prefix "a" for the contract namespace
    // Takes the concrete answer type, so the generic lambdas in the table are compiled for it, and
    // gets it const: a check can only look at what was read.
    std::function<void(const ZOD::RetornoOfStatusMDFeCgwIm_SdB&)> check;
};

const ReadCase kReads[] = {
    {"an answer without Objeto leaves it unset",
     "<a:Mensagem>ok</a:Mensagem><a:Status>true</a:Status>",
     [](const auto& r) {
         // specified() tells an absent element from one holding a default value, which value()
         // alone could not show.
         EXPECT_FALSE(r.Objeto.specified());
         EXPECT_TRUE(r.Status.specified());
         EXPECT_TRUE(r.Status.value());
         EXPECT_EQ(r.Mensagem.value(), "ok");
     }},
    {"a nil enumeration leaves it unset",
     "<a:Objeto i:nil=\"true\"/><a:Status>false</a:Status>",
     [](const auto& r) {
         EXPECT_FALSE(r.Objeto.specified());
         // The element after the nil one must still be read, so nil skips one field and does not
         // end the record.
         EXPECT_TRUE(r.Status.specified());
     }},
    {"an enumeration value is read by its own list",
     "<a:Objeto>Todos</a:Objeto>",
     [](const auto& r) {
         // An assertion inside a lambda leaves only the lambda. Here that is enough to keep
         // value() from being asked of an unset field.
         ASSERT_TRUE(r.Objeto.specified());
         EXPECT_EQ(int(r.Objeto.value()), 0);
     }},
    {"the answer date is kept as text",
     "<a:DataRetorno>31/12/2026 23:59</a:DataRetorno>",
     [](const auto& r) { EXPECT_EQ(r.DataRetorno.value(), "31/12/2026 23:59"); }},
};

class FreightRead : public ::testing::TestWithParam<ReadCase> {
protected:
    static void SetUpTestSuite() { registerOnce(); }
};

// Reads the case's children into a new, empty answer, so a field can be set only by the XML of
// that case.
TEST_P(FreightRead, ReadsTheEnvelope)
{
    ZOD::RetornoOfStatusMDFeCgwIm_SdB r;
    readRecord(GetParam().content, r);
    GetParam().check(r);
}

INSTANTIATE_TEST_SUITE_P(Answers, FreightRead, ::testing::ValuesIn(kReads), zorva::test::CaseName());

TEST(FreightReadErrors, AValueIsReadThroughItsOwnEnumerationOnly)
{
    registerOnce();
    // "Todos" is the first value of one list and the last of another.
    ZOD::RetornoOfStatusMDFeCgwIm_SdB status;
    readRecord("<a:Objeto>Todos</a:Objeto>", status);
    // The same text gives 0 here and 7 below, so the value must be looked up in the field's own
    // enumeration and not in a list shared by name.
    EXPECT_EQ(int(status.Objeto.value()), 0);
    C::Dominio::ObjetosDeValor::WebService::CargaCancelamento::EnvioCancelamentoAverbacaoCTe averbacao;
    readRecord("<a:Status>Todos</a:Status>", averbacao);
    ASSERT_TRUE(averbacao.Status.specified());
    EXPECT_EQ(int(averbacao.Status.value()), 7);
}

TEST(FreightReadErrors, AnUnknownEnumerationNameIsAClearError)
{
    registerOnce();
    ZOD::RetornoOfStatusMDFeCgwIm_SdB r;
    try {
        // Autorizada is not a name this field's enumeration knows. Reading must throw instead of
        // leaving the field unset, which is what a nil element does.
        readRecord("<a:Objeto>Autorizada</a:Objeto>", r);
        FAIL() << "read an unknown value";
    } catch (const soap::SoapError& e) {
        EXPECT_TRUE(e.message().contains("Autorizada")) << e.message().toStdString();
        // The message has to name the enumeration as well as the text, so that a failed answer can
        // be traced to the type that refused it.
        EXPECT_TRUE(e.message().contains("StatusMDFe")) << e.message().toStdString();
    }
}

TEST(FreightReadErrors, ThePageOfIntegersReadsItsItems)
{
    registerOnce();
    ZOD::RetornoOfPaginacaoOfint51p1vPsU r;
    // The prefix b is bound to a namespace other than the one registered for arrays, and the items
    // are still expected to be read.
    readRecord("<a:Objeto><a:Itens xmlns:b=\"urn:arrays\"><b:int>4</b:int><b:int>-2</b:int></a:Itens>"
               "<a:NumeroTotalDeRegistro>9</a:NumeroTotalDeRegistro></a:Objeto>",
               r);
    ASSERT_TRUE(r.Objeto.specified());
    // A record field can be set and yet hold no object, so the pointer is checked separately
    // before it is followed below.
    ASSERT_NE(r.Objeto.value(), nullptr);
    // Both the order of the items and the negative sign must survive the reading.
    EXPECT_EQ(r.Objeto.value()->Itens.value(), (std::vector<qint32>{4, -2}));
    EXPECT_EQ(r.Objeto.value()->NumeroTotalDeRegistro.value(), 9);
}

} // namespace
} // namespace zorva::frete::test
