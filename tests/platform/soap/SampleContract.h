#pragma once
// A small contract written the way the module's contract units are: records with one field of every
// value type, an enumeration, arrays, and one port in each envelope style.
#include "platform/soap/Port.h"

namespace sample {

using namespace zorva::soap;

inline const QString ServiceNs = QStringLiteral("urn:zorva:teste:servico");
inline const QString TypesNs = QStringLiteral("urn:zorva:teste:tipos");
inline const QString ArraysNs = QStringLiteral("urn:zorva:teste:arrays");
inline const QString RpcNs = QStringLiteral("urn:ZorvaTeste-IAmostraRpc");

enum class TCor { Azul, Verde, Vermelho };

class TParte : public Record<TParte> {
public:
    Optional<QString> Nome;
    qint32 Quantidade = 0;

    static void fields(Fields<TParte>& f) { f("Nome", &TParte::Nome)("Quantidade", &TParte::Quantidade); }
};

class Amostra : public Record<Amostra> {
public:
    Optional<QString> Texto;
    qint32 Inteiro = 0;
    qint64 Longo = 0;
    double Real = 0;
    bool Logico = false;
    std::unique_ptr<TXSDecimal> Decimal;
    std::unique_ptr<TXSDateTime> DataHora;
    QByteArray Binario;
    QVariant Variante;
    TCor Cor = TCor::Azul;
    std::unique_ptr<TParte> Parte;
    Optional<std::vector<std::unique_ptr<TParte>>> Partes;
    Optional<std::vector<QString>> Codigos;
    Optional<qint32> Opcional;

    static void fields(Fields<Amostra>& f)
    {
        f("Texto", &Amostra::Texto, {.flags = Occurs::Nillable})
         ("Inteiro", &Amostra::Inteiro)
         ("Longo", &Amostra::Longo)
         ("Real", &Amostra::Real)
         ("Logico", &Amostra::Logico)
         ("Decimal", &Amostra::Decimal, {.flags = Occurs::Nillable})
         ("DataHora", &Amostra::DataHora, {.flags = Occurs::Nillable})
         ("Binario", &Amostra::Binario)
         ("Variante", &Amostra::Variante, {.flags = Occurs::Nillable})
         ("Cor", &Amostra::Cor)
         ("Parte", &Amostra::Parte, {.flags = Occurs::Nillable})
         ("Partes", &Amostra::Partes, {.flags = Occurs::Nillable})
         ("Codigos", &Amostra::Codigos, {.flags = Occurs::Nillable, .itemNamespace = ArraysNs})
         ("Opcional", &Amostra::Opcional);
    }
};

// The global element of the same XML type.
class AmostraElement : public Amostra {};

// The shape of a postal-code answer, as RPC services with multi-reference values send it.
class CepStruct : public Record<CepStruct> {
public:
    QString cod_munic, cep, endereco, uf, nome_munic, bairro;

    static void fields(Fields<CepStruct>& f)
    {
        f("cod_munic", &CepStruct::cod_munic)("cep", &CepStruct::cep)("endereco", &CepStruct::endereco)
         ("uf", &CepStruct::uf)("nome_munic", &CepStruct::nome_munic)("bairro", &CepStruct::bairro);
    }
};
using CepStructArray = std::vector<std::unique_ptr<CepStruct>>;

// Registers the sample types and the ports "IAmostraDoc" (document/literal) and "IAmostraRpc"
// (RPC/encoded, ISO-8859-1); safe to call any number of times.
void registerContract();

class AmostraPort : public Port {
public:
    using Port::Port;

    std::unique_ptr<Amostra> Ecoar(const Amostra& valor) { return call<std::unique_ptr<Amostra>>("Ecoar", {{"valor", valor}}); }
};

} // namespace sample
