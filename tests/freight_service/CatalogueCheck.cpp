#include "CatalogueCheck.h"
#include "main/TestLocations.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace zorva::freight::test {

using nlohmann::json;

namespace {

const std::vector<std::string> kPorts = {"ICargas", "INFe", "ICTe", "IMDFe"};

// The service's published figures.
constexpr int kRecords = 295;
constexpr int kEnvelopes = 49;
constexpr int kPages = 19;
constexpr int kEnumerations = 105;
constexpr int kArrays = 109;
constexpr int kArraysOfRecords = 104;

const std::map<std::string, int> kFieldsByType = {
    {"string", 1141}, {"int", 294}, {"long", 5}, {"double", 6}, {"boolean", 208}, {"decimal", 224},
    {"dateTime", 50}, {"anyType", 2}, {"enum", 139}, {"record", 328}, {"array", 142},
};

// Occurrence flags: 1 optional, 5 optional and nillable, 4 nillable only, 0 required.
const std::map<int, int> kFieldsByOccurs = {{1, 832}, {5, 1651}, {4, 31}, {0, 25}};

struct NamespaceFigures {
    std::string ns;
    int records;
    int enumerations;
    int arrays;
    std::set<std::string> ports;
};

const std::vector<NamespaceFigures> kNamespaces = {
    {"Dominio.Enumeradores", 0, 24, 0, {"ICargas", "INFe", "ICTe", "IMDFe"}},
    {"Dominio.ObjetosDeValor", 5, 0, 1, {"ICargas", "INFe", "ICTe", "IMDFe"}},
    {"Dominio.ObjetosDeValor.CTe", 1, 0, 1, {"ICargas", "ICTe"}},
    {"Dominio.ObjetosDeValor.Embarcador.CTe", 34, 0, 19, {"ICargas", "ICTe"}},
    {"Dominio.ObjetosDeValor.Embarcador.Carga", 33, 0, 17, {"ICargas", "INFe", "ICTe", "IMDFe"}},
    {"Dominio.ObjetosDeValor.Embarcador.Carga.MontagemCarga", 1, 0, 1, {"ICargas"}},
    {"Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil", 2, 0, 1, {"ICargas", "ICTe"}},
    {"Dominio.ObjetosDeValor.Embarcador.Documentos", 2, 0, 2, {"ICargas"}},
    {"Dominio.ObjetosDeValor.Embarcador.Enumeradores", 0, 80, 1, {"ICargas", "INFe", "ICTe", "IMDFe"}},
    {"Dominio.ObjetosDeValor.Embarcador.Escrituracao", 1, 0, 0, {"ICTe"}},
    {"Dominio.ObjetosDeValor.Embarcador.Filial", 1, 0, 0, {"ICargas", "INFe"}},
    {"Dominio.ObjetosDeValor.Embarcador.Financeiro", 3, 0, 0, {"ICargas", "INFe", "ICTe", "IMDFe"}},
    {"Dominio.ObjetosDeValor.Embarcador.Frete", 4, 0, 1, {"ICargas", "INFe", "ICTe"}},
    {"Dominio.ObjetosDeValor.Embarcador.Frota", 8, 0, 2, {"ICargas", "INFe", "ICTe", "IMDFe"}},
    {"Dominio.ObjetosDeValor.Embarcador.ICMS", 1, 0, 0, {"ICargas", "INFe", "ICTe"}},
    {"Dominio.ObjetosDeValor.Embarcador.ISS", 1, 0, 0, {"ICargas", "INFe", "ICTe"}},
    {"Dominio.ObjetosDeValor.Embarcador.Localidade", 4, 0, 0, {"ICargas", "INFe", "ICTe", "IMDFe"}},
    {"Dominio.ObjetosDeValor.Embarcador.Logistica", 2, 0, 1, {"ICargas"}},
    {"Dominio.ObjetosDeValor.Embarcador.NFe", 9, 0, 7, {"ICargas", "INFe"}},
    {"Dominio.ObjetosDeValor.Embarcador.Pedido", 12, 0, 5, {"ICargas", "INFe"}},
    {"Dominio.ObjetosDeValor.Embarcador.Pessoas", 6, 0, 1, {"ICargas", "INFe", "ICTe", "IMDFe"}},
    {"Dominio.ObjetosDeValor.Embarcador.Produtos", 1, 0, 0, {"ICargas", "INFe"}},
    {"Dominio.ObjetosDeValor.Embarcador.Usuarios", 1, 0, 0, {"ICargas"}},
    {"Dominio.ObjetosDeValor.Enumerador", 0, 1, 0, {"ICargas", "INFe", "ICTe", "IMDFe"}},
    {"Dominio.ObjetosDeValor.MDFe", 2, 0, 2, {"INFe", "IMDFe"}},
    {"Dominio.ObjetosDeValor.WebService", 5, 0, 0, {"ICargas", "INFe", "ICTe", "IMDFe"}},
    {"Dominio.ObjetosDeValor.WebService.CTe", 17, 0, 11, {"ICargas", "ICTe"}},
    {"Dominio.ObjetosDeValor.WebService.Carga", 40, 0, 12, {"ICargas", "INFe", "ICTe"}},
    {"Dominio.ObjetosDeValor.WebService.Carga.Agrupamento", 3, 0, 2, {"ICargas"}},
    {"Dominio.ObjetosDeValor.WebService.Carga.Resumo", 3, 0, 2, {"ICargas"}},
    {"Dominio.ObjetosDeValor.WebService.CargaCancelamento", 5, 0, 3, {"ICargas"}},
    {"Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira", 3, 0, 2, {"ICargas"}},
    {"Dominio.ObjetosDeValor.WebService.GestaoPatio", 1, 0, 1, {"ICargas"}},
    {"Dominio.ObjetosDeValor.WebService.MDFe", 4, 0, 1, {"IMDFe"}},
    {"Dominio.ObjetosDeValor.WebService.NFe", 1, 0, 1, {"INFe"}},
    {"Dominio.ObjetosDeValor.WebService.Ocorrencia", 2, 0, 1, {"ICTe"}},
    {"Dominio.ObjetosDeValor.WebService.Pedido", 4, 0, 3, {"ICargas", "INFe"}},
    {"Dominio.ObjetosDeValor.WebService.Rest", 3, 0, 2, {"ICargas"}},
    {"Dominio.ObjetosDeValor.WebService.Rest.Quorvane", 2, 0, 2, {"ICargas"}},
    {"ZOD.WebService", 68, 0, 0, {"ICargas", "INFe", "ICTe", "IMDFe"}},
    {"@arrays", 0, 0, 3, {"ICargas", "INFe", "ICTe", "IMDFe"}},
    {"@message", 0, 0, 1, {"INFe", "ICTe", "IMDFe"}},
};

struct PortFigures {
    std::string port;
    int operations;
    int parameters;
    int registrations; // parameters registered, results included
    int records;
    int enumerations;
    int arrays;
    int itemNames;
};

const std::vector<PortFigures> kPortFigures = {
    {"ICargas", 101, 157, 187, 234, 91, 89, 117},
    {"INFe", 34, 76, 82, 87, 50, 30, 32},
    {"ICTe", 42, 115, 110, 119, 62, 49, 53},
    {"IMDFe", 11, 30, 28, 47, 32, 17, 21},
};

struct EnumerationFigures {
    std::string ns; // without the leading "Dominio."
    std::string name;
    int values;
};

const std::vector<EnumerationFigures> kEnumerationValues = {
    {"Enumeradores", "FormaAverbacaoCTE", 2},
    {"Enumeradores", "IntegradoraAverbacao", 6},
    {"Enumeradores", "OpcaoSimNao", 3},
    {"Enumeradores", "StatusAverbacaoCTe", 8},
    {"Enumeradores", "StatusCCe", 5},
    {"Enumeradores", "StatusMDFe", 13},
    {"Enumeradores", "TipoAmbiente", 3},
    {"Enumeradores", "TipoAverbacaoCTe", 2},
    {"Enumeradores", "TipoCampoCCe", 5},
    {"Enumeradores", "TipoCompraValePedagio", 4},
    {"Enumeradores", "TipoCTE", 5},
    {"Enumeradores", "TipoDocumentoAnulacao", 3},
    {"Enumeradores", "TipoDocumentoAverbacao", 2},
    {"Enumeradores", "TipoDocumentoCTe", 3},
    {"Enumeradores", "TipoImpressao", 2},
    {"Enumeradores", "TipoPagamento", 3},
    {"Enumeradores", "TipoPessoa", 2},
    {"Enumeradores", "TipoPropostaFeeder", 4},
    {"Enumeradores", "TipoProprietarioVeiculo", 3},
    {"Enumeradores", "TipoRateioProdutos", 3},
    {"Enumeradores", "TipoSeguro", 6},
    {"Enumeradores", "TipoServico", 8},
    {"Enumeradores", "TipoTomador", 7},
    {"Enumeradores", "UnidadeMedida", 7},
    {"ObjetosDeValor.Enumerador", "OrgaoEmissorRG", 17},
    {"ObjetosDeValor.Embarcador.Enumeradores", "AcondicionamentoCarga", 6},
    {"ObjetosDeValor.Embarcador.Enumeradores", "ClassificacaoNFe", 9},
    {"ObjetosDeValor.Embarcador.Enumeradores", "DiaSemana", 7},
    {"ObjetosDeValor.Embarcador.Enumeradores", "DirecaoViagemMultimodal", 5},
    {"ObjetosDeValor.Embarcador.Enumeradores", "Escolaridade", 7},
    {"ObjetosDeValor.Embarcador.Enumeradores", "EstadoCivil", 6},
    {"ObjetosDeValor.Embarcador.Enumeradores", "FerroviaResponsavel", 2},
    {"ObjetosDeValor.Embarcador.Enumeradores", "FretePrepaid", 3},
    {"ObjetosDeValor.Embarcador.Enumeradores", "IndicadorIE", 3},
    {"ObjetosDeValor.Embarcador.Enumeradores", "IndicativoColetaEntrega", 3},
    {"ObjetosDeValor.Embarcador.Enumeradores", "InformacaoManuseio", 16},
    {"ObjetosDeValor.Embarcador.Enumeradores", "ModalidadePagamentoFrete", 4},
    {"ObjetosDeValor.Embarcador.Enumeradores", "ModalPropostaMultimodal", 5},
    {"ObjetosDeValor.Embarcador.Enumeradores", "ModeloNotaFiscal", 2},
    {"ObjetosDeValor.Embarcador.Enumeradores", "ModoCompraValePedagioTarget", 4},
    {"ObjetosDeValor.Embarcador.Enumeradores", "PagamentoMaritimo", 4},
    {"ObjetosDeValor.Embarcador.Enumeradores", "ParametroRateioFormula", 12},
    {"ObjetosDeValor.Embarcador.Enumeradores", "RegimeTributario", 4},
    {"ObjetosDeValor.Embarcador.Enumeradores", "ResponsavelSeguro", 2},
    {"ObjetosDeValor.Embarcador.Enumeradores", "RetornoSolicitacaoCancelamento", 4},
    {"ObjetosDeValor.Embarcador.Enumeradores", "SeguradoraAverbacao", 6},
    {"ObjetosDeValor.Embarcador.Enumeradores", "SituacaoAlteracaoPedido", 4},
    {"ObjetosDeValor.Embarcador.Enumeradores", "SituacaoAverbacaoFechamento", 4},
    {"ObjetosDeValor.Embarcador.Enumeradores", "SituacaoCancelamentoCarga", 14},
    {"ObjetosDeValor.Embarcador.Enumeradores", "SituacaoCanhoto", 9},
    {"ObjetosDeValor.Embarcador.Enumeradores", "SituacaoCarga", 17},
    {"ObjetosDeValor.Embarcador.Enumeradores", "SituacaoCTeSefaz", 18},
    {"ObjetosDeValor.Embarcador.Enumeradores", "SituacaoDigitalizacaoCanhoto", 6},
    {"ObjetosDeValor.Embarcador.Enumeradores", "SituacaoDocumento", 4},
    {"ObjetosDeValor.Embarcador.Enumeradores", "SituacaoFatura", 9},
    {"ObjetosDeValor.Embarcador.Enumeradores", "SituacaoFilial", 9},
    {"ObjetosDeValor.Embarcador.Enumeradores", "SituacaoNFeSefaz", 3},
    {"ObjetosDeValor.Embarcador.Enumeradores", "SituacaoRetornoFreteRota", 6},
    {"ObjetosDeValor.Embarcador.Enumeradores", "SituacaoTrackingDocumentacao", 3},
    {"ObjetosDeValor.Embarcador.Enumeradores", "StatusEXP", 8},
    {"ObjetosDeValor.Embarcador.Enumeradores", "StatusNfe", 2},
    {"ObjetosDeValor.Embarcador.Enumeradores", "StatusPedidoEmbarcador", 8},
    {"ObjetosDeValor.Embarcador.Enumeradores", "StatusTitulo", 7},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoArea", 3},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoCalculoCargaFracionada", 3},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoCancelamentoCarga", 2},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoCanhoto", 5},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoCarroceria", 8},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoCobrancaMultimodal", 6},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoComercial", 9},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoComponenteFrete", 13},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoContaBanco", 4},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoDocumentoRetorno", 4},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoEmbarcacao", 56},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoEmissaoCTeDocumentos", 6},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoFavorecidoCIOT", 2},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoFilial", 3},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoIMO", 3},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoInclusaoPedagioBaseCalculoICMS", 3},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoIntegracao", 117},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoModal", 7},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoModalMDFe", 3},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoModeloVeicularCarga", 5},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoMotorista", 3},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoNotaFiscalIntegrada", 2},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoOperacaoNotaFiscal", 2},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoOutroDocumento", 3},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoPagamentoCIOT", 4},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoParentesco", 18},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoPedido", 3},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoProbe", 3},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoPropostaMultimodal", 9},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoPropriedadeContainer", 3},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoPropriedadeVeiculo", 2},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoRodado", 7},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoServicoCarga", 9},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoServicoMultimodal", 7},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoTipoSubareaCliente", 6},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoTrackingDocumentacao", 3},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoTrafego", 4},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoUltimoPontoRoteirizacao", 4},
    {"ObjetosDeValor.Embarcador.Enumeradores", "TipoVeiculo", 2},
    {"ObjetosDeValor.Embarcador.Enumeradores", "UnidadeDeMedidaCTeAereo", 5},
    {"ObjetosDeValor.Embarcador.Enumeradores", "UsoMaterial", 4},
    {"ObjetosDeValor.Embarcador.Enumeradores", "Vazio", 3},
};

json readJson(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return json::parse(in);
}

std::string key(const json& type)
{
    return type.at("ns").get<std::string>() + "|" + type.at("name").get<std::string>();
}

std::string join(const std::set<std::string>& items)
{
    std::string out;
    for (const std::string& port : kPorts) // ports in port order, then anything else
        if (items.count(port))
            out += (out.empty() ? "" : ",") + port;
    for (const std::string& item : items)
        if (std::find(kPorts.begin(), kPorts.end(), item) == kPorts.end())
            out += (out.empty() ? "" : ",") + item;
    return out;
}

std::set<std::string> asSet(const json& list)
{
    std::set<std::string> out;
    for (const json& item : list)
        out.insert(item.get<std::string>());
    return out;
}

class Checker {
public:
    explicit Checker(const Catalogue& c) : c_(c)
    {
        for (const json& r : c_.records)
            records_[key(r)] = &r;
    }

    std::vector<std::string> run()
    {
        totals();
        fields();
        reach();
        declaredFor();
        namespaces();
        ports();
        enumerationValues();
        fieldOrder();
        genericNames();
        return problems_;
    }

private:
    template<class A, class B>
    void expect(const std::string& what, const A& found, const B& published)
    {
        if (!(found == published)) {
            std::ostringstream line;
            line << what << ": " << found << " in the catalogue, " << published << " published";
            problems_.push_back(line.str());
        }
    }

    void totals()
    {
        int envelopes = 0, pages = 0, arraysOfRecords = 0;
        for (const json& r : c_.records) {
            envelopes += r.at("kind") == "envelope";
            pages += r.at("kind") == "page";
        }
        for (const json& a : c_.arrays)
            arraysOfRecords += a.at("item").at("kind") == "record";
        expect("records", int(c_.records.size()), kRecords);
        expect("envelopes", envelopes, kEnvelopes);
        expect("pages", pages, kPages);
        expect("enumerations", int(c_.enumerations.size()), kEnumerations);
        expect("array types", int(c_.arrays.size()), kArrays);
        expect("arrays of records", arraysOfRecords, kArraysOfRecords);
    }

    void fields()
    {
        std::map<std::string, int> byType;
        std::map<int, int> byOccurs;
        for (const json& r : c_.records) {
            for (const json& f : r.at("fields")) {
                ++byType[f.at("type").at("kind").get<std::string>()];
                ++byOccurs[f.at("occurs").get<int>()];
                const int occurs = f.at("occurs").get<int>();
                const bool fixed = r.at("fixedOrder").get<bool>();
                // Only the fixed-order booking records carry fields that are always written.
                if (fixed != (occurs == 0 || occurs == 4))
                    problems_.push_back("field " + key(r) + "." + f.at("name").get<std::string>() +
                                        ": occurrence " + std::to_string(occurs) + " in a " +
                                        (fixed ? "booking" : "ordinary") + " record");
            }
        }
        for (const auto& [type, count] : kFieldsByType)
            expect("fields of type " + type, byType[type], count);
        for (const auto& [occurs, count] : kFieldsByOccurs)
            expect("fields of occurrence " + std::to_string(occurs), byOccurs[occurs], count);
    }

    struct Reach {
        std::set<std::string> records, enumerations, arrays;
        int itemNames = 0;
        int parameters = 0;
        int registrations = 0;
        int operations = 0;
    };

    void noteType(const json& type, Reach& r, std::vector<std::string>& pending)
    {
        const std::string kind = type.at("kind");
        if (kind == "record") {
            pending.push_back(key(type));
        } else if (kind == "enum") {
            r.enumerations.insert(key(type));
        } else if (kind == "array") {
            r.arrays.insert(key(type));
            noteType(type.at("item"), r, pending);
        }
    }

    void reach()
    {
        for (const json& port : c_.ports) {
            Reach r;
            std::vector<std::string> pending;
            for (const json& op : port.at("operations")) {
                ++r.operations;
                ++r.registrations; // the result element
                pending.push_back("ZOD.WebService|" + op.at("result").get<std::string>());
                for (const json& p : op.at("params")) {
                    ++r.parameters;
                    r.registrations += p.at("registered").get<bool>();
                    noteType(p.at("type"), r, pending);
                }
            }
            while (!pending.empty()) {
                const std::string k = pending.back();
                pending.pop_back();
                if (!r.records.insert(k).second)
                    continue;
                const auto found = records_.find(k);
                if (found == records_.end()) {
                    problems_.push_back(port.at("name").get<std::string>() + " reaches " + k +
                                        ", which the catalogue lacks");
                    continue;
                }
                for (const json& f : found->second->at("fields")) {
                    noteType(f.at("type"), r, pending);
                    r.itemNames += f.at("type").at("kind") == "array";
                }
            }
            reach_[port.at("name").get<std::string>()] = std::move(r);
        }
    }

    std::set<std::string> reachingPorts(const std::string& k, std::set<std::string> Reach::*kind) const
    {
        std::set<std::string> out;
        for (const auto& [port, r] : reach_)
            if ((r.*kind).count(k))
                out.insert(port);
        return out;
    }

    void declaredFor()
    {
        for (const json& r : c_.records)
            expect("ports that declare " + r.at("kind").get<std::string>() + " " + key(r),
                   join(reachingPorts(key(r), &Reach::records)), join(asSet(r.at("ports"))));
        for (const json& e : c_.enumerations)
            expect("ports that declare enumeration " + key(e), join(reachingPorts(key(e), &Reach::enumerations)),
                   join(asSet(e.at("ports"))));
    }

    void namespaces()
    {
        std::map<std::string, NamespaceFigures> found;
        auto at = [&](const std::string& ns) -> NamespaceFigures& {
            NamespaceFigures& f = found[ns];
            f.ns = ns;
            return f;
        };
        for (const json& r : c_.records) {
            NamespaceFigures& f = at(r.at("ns"));
            ++f.records;
            for (const std::string& p : reachingPorts(key(r), &Reach::records))
                f.ports.insert(p);
        }
        for (const json& e : c_.enumerations) {
            NamespaceFigures& f = at(e.at("ns"));
            ++f.enumerations;
            for (const std::string& p : reachingPorts(key(e), &Reach::enumerations))
                f.ports.insert(p);
        }
        for (const json& a : c_.arrays) {
            NamespaceFigures& f = at(a.at("ns"));
            ++f.arrays;
            for (const std::string& p : reachingPorts(key(a), &Reach::arrays))
                f.ports.insert(p);
        }
        expect("namespaces", int(found.size()), int(kNamespaces.size()));
        for (const NamespaceFigures& published : kNamespaces) {
            const NamespaceFigures& f = found[published.ns];
            expect("records of " + published.ns, f.records, published.records);
            expect("enumerations of " + published.ns, f.enumerations, published.enumerations);
            expect("arrays of " + published.ns, f.arrays, published.arrays);
            expect("ports of " + published.ns, join(f.ports), join(published.ports));
        }
    }

    void ports()
    {
        expect("ports", int(c_.ports.size()), int(kPortFigures.size()));
        for (const PortFigures& published : kPortFigures) {
            const Reach& r = reach_[published.port];
            expect("operations of " + published.port, r.operations, published.operations);
            expect("parameters of " + published.port, r.parameters, published.parameters);
            expect("parameter registrations of " + published.port, r.registrations, published.registrations);
            expect("records of " + published.port, int(r.records.size()), published.records);
            expect("enumerations of " + published.port, int(r.enumerations.size()), published.enumerations);
            expect("array types of " + published.port, int(r.arrays.size()), published.arrays);
            expect("array item names of " + published.port, r.itemNames, published.itemNames);
        }
    }

    void enumerationValues()
    {
        std::map<std::string, int> found;
        for (const json& e : c_.enumerations)
            found[key(e)] = int(e.at("values").size());
        for (const EnumerationFigures& published : kEnumerationValues) {
            const std::string k = "Dominio." + published.ns + "|" + published.name;
            expect("values of " + k, found.count(k) ? found[k] : -1, published.values);
        }
    }

    void fieldOrder()
    {
        for (const json& r : c_.records) {
            if (r.at("fixedOrder").get<bool>())
                continue;
            const json& fields = r.at("fields");
            for (size_t i = 1; i < fields.size(); ++i) {
                // Ordinal order: byte by byte, so capitals before small letters.
                const std::string before = fields[i - 1].at("name");
                const std::string after = fields[i].at("name");
                if (!(before < after))
                    problems_.push_back("fields of " + key(r) + " out of order: " + before + " before " + after);
            }
        }
    }

    // "RetornoOf" or "PaginacaoOf", the argument's XML name, then the argument namespace's suffix.
    void genericNames()
    {
        const json& suffixes = c_.namespaces.at("genericSuffixes");
        auto suffix = [&](const json& type) -> std::string {
            if (!type.contains("ns"))
                return "";
            const std::string ns = type.at("ns");
            return suffixes.contains(ns) ? suffixes.at(ns).get<std::string>() : "?";
        };
        auto argument = [&](const json& type) -> std::string {
            if (!type.contains("name"))
                return type.at("kind");
            return type.at("name").get<std::string>() + suffix(type);
        };
        for (const json& r : c_.records) {
            const std::string kind = r.at("kind");
            if (kind == "record")
                continue;
            const json& fields = r.at("fields");
            std::string expected;
            if (kind == "envelope") {
                expect("fields of " + key(r), int(fields.size()), 5);
                expected = "RetornoOf" + argument(fields.at(3).at("type"));
            } else {
                expect("fields of " + key(r), int(fields.size()), 2);
                const json& itens = fields.at(0).at("type");
                expected = "PaginacaoOf" + argument(itens.at("item"));
            }
            expect("XML name of " + key(r), r.at("name").get<std::string>(), expected);
        }
    }

    const Catalogue& c_;
    std::map<std::string, const json*> records_;
    std::map<std::string, Reach> reach_;
    std::vector<std::string> problems_;
};

} // namespace

Catalogue Catalogue::load(const std::string& folder)
{
    return {readJson(folder + "/namespaces.json"), readJson(folder + "/enumerations.json"),
            readJson(folder + "/records.json"), readJson(folder + "/arrays.json"), readJson(folder + "/ports.json")};
}

std::string catalogueFolder()
{
    return zorva::test::location("ZORVA_FREIGHT_CATALOGUE").toStdString();
}

std::vector<std::string> checkCatalogue(const Catalogue& catalogue)
{
    return Checker(catalogue).run();
}

} // namespace zorva::freight::test
