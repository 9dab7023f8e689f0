/*
 * Makes the sample records the SOAP tests send, the reply that echoes them, and the comparison of
 * a record read back with the one sent. In a round trip, samples() supplies a record, echo() turns
 * the request carrying it into a response, and expectSame() compares the two ends. The builders
 * cover extremes, empty values and one variant type at a time, and the comparison tells an empty
 * value from one that was not given. Callers own the records they receive.
 */
#include "SoapTestSupport.h"

#include "platform/xml/Xml.h"

namespace sample {

namespace xml = zorva::xml;

zorva::fakes::FakeAnswer echo(const zorva::fakes::FakeRequest& request, const QString& resultName)
{
    const xml::Document doc = xml::parse(request.body);
    pugi::xml_node operation = xml::child(xml::child(doc->document_element(), "Body"));
    // The name includes its prefix, so ns1:Ecoar becomes ns1:EcoarResponse and stays in its
    // namespace.
    operation.set_name((std::string(operation.name()) + "Response").c_str());
    for (pugi::xml_node argument : xml::children(operation)) {
        if (xml::localName(argument) != QLatin1String("valor")) {
            operation.remove_child(argument);
            continue;
        }
        // The prefix is put back for the same reason: ns1:valor becomes ns1:EcoarResult, and a
        // bare valor becomes EcoarResult. Only the name changes; attributes such as a nil mark and
        // the content stay as the client wrote them.
        const QString prefix = xml::prefix(argument);
        argument.set_name((prefix.isEmpty() ? resultName : prefix + ':' + resultName).toStdString().c_str());
    }
    zorva::fakes::FakeAnswer answer;
    answer.body = xml::toUtf8(*doc);
    answer.contentType = "text/xml; charset=utf-8";
    return answer;
}

namespace {

// No nome leaves the field unspecified, which differs from passing an empty string.
std::unique_ptr<TParte> parte(std::optional<QString> nome, qint32 quantidade)
{
    auto p = std::make_unique<TParte>();
    if (nome)
        p->Nome = *nome;
    p->Quantidade = quantidade;
    return p;
}

std::unique_ptr<Amostra> extremes()
{
    auto a = std::make_unique<Amostra>();
    // Holds the characters XML must escape, both quotes, a line break, and "]]>", which may not
    // stand unescaped in text.
    a->Texto = QStringLiteral("a & b < c > \"d\" 'e' ]]> \n fim");
    a->Inteiro = std::numeric_limits<qint32>::min();
    a->Longo = std::numeric_limits<qint64>::max();
    a->Real = -1.7976931348623157e308;
    a->Logico = true;
    a->Decimal = std::make_unique<TXSDecimal>(TXSDecimal::fromXS("-1234567890.12345678"));
    a->DataHora = std::make_unique<TXSDateTime>(TXSDateTime::fromXS("2024-02-29T23:59:59.999-03:00"));
    // Every byte value once, zero included.
    for (int b = 0; b < 256; ++b)
        a->Binario.append(char(b));
    a->Variante = QVariant::fromValue(std::numeric_limits<qint64>::min());
    a->Cor = TCor::Vermelho;
    a->Parte = parte(QStringLiteral("eixo"), 7);
    // The three entries differ on purpose: a part without a name, a null entry, and a part whose
    // name is empty.
    a->Partes.edit().push_back(parte(std::nullopt, -1));
    a->Partes.edit().push_back(nullptr);
    a->Partes.edit().push_back(parte(QString(""), 0));
    a->Codigos = std::vector<QString>{"", "um", QStringLiteral("ação €")};
    // Zero is assigned explicitly, so the field must travel although it equals the default of a
    // number.
    a->Opcional = 0;
    return a;
}

std::unique_ptr<Amostra> accentsAndEmpties()
{
    auto a = std::make_unique<Amostra>();
    // The emoji lies beyond 16 bits: two QChars in memory, four bytes in UTF-8.
    a->Texto = QStringLiteral("São João – ação € 😀");
    a->Inteiro = std::numeric_limits<qint32>::max();
    a->Longo = std::numeric_limits<qint64>::min();
    // The smallest positive double; a writer with too few digits or a reader that rounds would
    // lose it.
    a->Real = 5e-324;
    a->Decimal = std::make_unique<TXSDecimal>();
    a->DataHora = std::make_unique<TXSDateTime>(TXSDateTime::fromXS("0001-01-01T00:00:00"));
    a->Variante = QStringLiteral("  texto com espaços  ");
    a->Cor = TCor::Verde;
    // An empty list that was given, as opposed to Codigos here, which is left unassigned.
    a->Partes = std::vector<std::unique_ptr<TParte>>{};
    return a;
}

std::unique_ptr<Amostra> variant(const QVariant& value)
{
    auto a = std::make_unique<Amostra>();
    a->Variante = value;
    a->Real = 0.1;
    a->DataHora = std::make_unique<TXSDateTime>(TXSDateTime::fromXS("2024-05-10T11:30:00Z"));
    return a;
}

void expectSame(const TParte* expected, const TParte* actual)
{
    // Stops when just one side is null, so past the next check both pointers can be followed.
    ASSERT_EQ(expected == nullptr, actual == nullptr);
    if (!expected)
        return;
    EXPECT_EQ(expected->Nome.specified(), actual->Nome.specified());
    EXPECT_EQ(expected->Nome.value(), actual->Nome.value());
    EXPECT_EQ(expected->Quantidade, actual->Quantidade);
}

// Compares by lexical form, so T needs an xsValue().
template<class T>
void expectSameObject(const std::unique_ptr<T>& expected, const std::unique_ptr<T>& actual)
{
    ASSERT_EQ(expected == nullptr, actual == nullptr);
    if (expected) {
        EXPECT_EQ(expected->xsValue(), actual->xsValue());
    }
}

} // namespace

std::vector<std::pair<const char*, std::unique_ptr<Amostra>>> samples()
{
    std::vector<std::pair<const char*, std::unique_ptr<Amostra>>> all;
    all.emplace_back("extremes", extremes());
    all.emplace_back("accents and empties", accentsAndEmpties());
    all.emplace_back("nothing assigned", std::make_unique<Amostra>());
    all.emplace_back("variant int", variant(42));
    all.emplace_back("variant bool", variant(true));
    all.emplace_back("variant double", variant(0.1));
    all.emplace_back("variant decimal", variant(QVariant::fromValue(TXSDecimal::fromXS("0.10"))));
    all.emplace_back("variant dateTime", variant(QVariant::fromValue(TXSDateTime::fromXS("2024-01-02T03:04:05.006+05:30"))));
    // The length is passed because the data starts with a zero byte, where a plain C string would
    // end.
    all.emplace_back("variant base64", variant(QByteArray("\x00\xff", 2)));
    return all;
}

void expectSame(const Amostra& expected, const Amostra& actual)
{
    EXPECT_EQ(expected.Texto.specified(), actual.Texto.specified());
    EXPECT_EQ(expected.Texto.value(), actual.Texto.value());
    EXPECT_EQ(expected.Inteiro, actual.Inteiro);
    EXPECT_EQ(expected.Longo, actual.Longo);
    // Exact comparison on purpose: the text form must bring back the very same double.
    EXPECT_EQ(expected.Real, actual.Real);
    EXPECT_EQ(expected.Logico, actual.Logico);
    expectSameObject(expected.Decimal, actual.Decimal);
    expectSameObject(expected.DataHora, actual.DataHora);
    EXPECT_TRUE(expected.Binario == actual.Binario);
    // Checked separately because QVariant can call numbers of different types equal, so an int 42
    // returned as a 64-bit 42 would go unnoticed.
    EXPECT_EQ(expected.Variante.metaType(), actual.Variante.metaType());
    EXPECT_EQ(expected.Variante, actual.Variante);
    EXPECT_EQ(expected.Cor, actual.Cor);
    expectSame(expected.Parte.get(), actual.Parte.get());
    EXPECT_EQ(expected.Partes.specified(), actual.Partes.specified());
    // Must stop on a mismatch, since the loop indexes both lists by the expected size.
    ASSERT_EQ(expected.Partes.value().size(), actual.Partes.value().size());
    for (size_t i = 0; i < expected.Partes.value().size(); ++i)
        expectSame(expected.Partes.value()[i].get(), actual.Partes.value()[i].get());
    EXPECT_EQ(expected.Codigos.specified(), actual.Codigos.specified());
    EXPECT_EQ(expected.Codigos.value(), actual.Codigos.value());
    EXPECT_EQ(expected.Opcional.specified(), actual.Opcional.specified());
    EXPECT_EQ(expected.Opcional.value(), actual.Opcional.value());
}

} // namespace sample
