#include "WSIntegracaoRavex.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/TypeRegistry.h"

namespace zorva {

namespace {

constexpr int kNil = soap::Occurs::Nillable;

const QString kInterface = QStringLiteral("SiviraFullWebServiceSoap");

// The operations of the port and of the service's two HTTP interfaces, in the service's order;
// only ImportarViagem and CancelarViagem are called.
const char* const kOperacoesSoap[] = {
    "sgrImportarProgramacao", "sgrAdicionarProgramacao", "sgrCancelaProgramacao", "sgrEditarProgramacao",
    "sgrRetornaReservasCliente", "Autenticar", "ImportarViagem", "ImportarVendedor", "ImportarGerente",
    "ImportarSupervisor", "ImportarPromotor", "ImportarMotorista", "GravarLog", "ImportarCliente",
    "ImportarTransportadora", "ImportarProduto", "RetornarViagemDevolucao", "CancelarViagem", "ConsultaIndicadores",
    "ImportarRoteiroViagem", "RetornarAnomalias", "RetornarNFsEntregues", "RetornarStatusVeiculo",
    "ConsultarPlacaDisponivel", "ImportarViagemFaturada", "ImportarViagemPlanejada", "CancelarViagemPlanejada"};
const char* const kOperacoesHttp[] = {
    "sgrCancelaProgramacao", "sgrRetornaReservasCliente", "Autenticar", "GravarLog", "RetornarViagemDevolucao",
    "CancelarViagem", "RetornarAnomalias", "RetornarNFsEntregues", "RetornarStatusVeiculo", "ConsultarPlacaDisponivel",
    "CancelarViagemPlanejada"};

QString enderecoPadrao()
{
    return qEnvironmentVariable("ZORVA_MONITORAMENTO_URL");
}

void registraInterface(const QString& nome, const QString& ns, const QString& acao, const char* const* operacoes,
                       size_t quantas, bool documento)
{
    soap::InvokableRegistry& interfaces = soap::InvRegistry();
    if (!interfaces.registerInterface(nome, ns, QStringLiteral("utf-8")))
        return;
    interfaces.registerDefaultSOAPAction(nome, acao);
    if (documento)
        interfaces.registerInvokeOptions(nome, soap::Style::Document);
    for (size_t i = 0; i < quantas; ++i)
        interfaces.registerMethodInfo(nome, QString::fromLatin1(operacoes[i]), {});
}

} // namespace

void Item::fields(soap::Fields<Item>& f)
{
    f("Sequencia", &Item::Sequencia)("Codigo", &Item::Codigo)("Descricao", &Item::Descricao)("Unidade", &Item::Unidade)
     ("Quantidade", &Item::Quantidade)("ValorUnitario", &Item::ValorUnitario)("PesoUnitario", &Item::PesoUnitario)
     ("PesoTotalBruto", &Item::PesoTotalBruto)("PesoTotalLiquido", &Item::PesoTotalLiquido)
     ("PesoLiquidoUnitario", &Item::PesoLiquidoUnitario)("CubagemUnitaria", &Item::CubagemUnitaria)("Lote", &Item::Lote)
     ("ValidoAte", &Item::ValidoAte, {.flags = kNil})("FabricadoEm", &Item::FabricadoEm, {.flags = kNil})
     ("DiasValidade", &Item::DiasValidade);
}

void NotaFiscal::fields(soap::Fields<NotaFiscal>& f)
{
    using N = NotaFiscal;
    f("Sequencia", &N::Sequencia)("Numero", &N::Numero)("Serie", &N::Serie, {.flags = kNil})("TipoOperacao", &N::TipoOperacao)
     ("Referencia", &N::Referencia)("EstimativaInicio", &N::EstimativaInicio)("EstimativaFim", &N::EstimativaFim)
     ("Peso", &N::Peso, {.flags = kNil})("PesoLiquido", &N::PesoLiquido, {.flags = kNil})("Cubagem", &N::Cubagem, {.flags = kNil})
     ("Valor", &N::Valor, {.flags = kNil})("Observacoes", &N::Observacoes)("CodigoVendedor", &N::CodigoVendedor)
     ("CodigoPromotor", &N::CodigoPromotor)("CodigoSupervisor", &N::CodigoSupervisor)("CodigoGerente", &N::CodigoGerente)
     ("IdVendedor", &N::IdVendedor)("NomeVendedor", &N::NomeVendedor)("FoneVendedor", &N::FoneVendedor)
     ("EmailVendedor", &N::EmailVendedor)("NomeSupervisor", &N::NomeSupervisor)("FoneSupervisor", &N::FoneSupervisor)
     ("EmailSupervisor", &N::EmailSupervisor)("IdPromotor", &N::IdPromotor)("NomePromotor", &N::NomePromotor)
     ("FonePromotor", &N::FonePromotor)("EmailPromotor", &N::EmailPromotor)("IdGerente", &N::IdGerente)
     ("NomeGerente", &N::NomeGerente)("FoneGerente", &N::FoneGerente)("EmailGerente", &N::EmailGerente)
     ("Itens", &N::Itens, {.itemName = QStringLiteral("Item")})("DivisaoEmpresarial", &N::DivisaoEmpresarial, {.flags = kNil})
     ("NumeroOrdem", &N::NumeroOrdem)("QtdCaixas", &N::QtdCaixas)("OrdemEspecial", &N::OrdemEspecial)
     ("NumeroPedido", &N::NumeroPedido, {.flags = kNil});
}

void Entrega::fields(soap::Fields<Entrega>& f)
{
    using E = Entrega;
    f("Sequencia", &E::Sequencia)("Codigo", &E::Codigo)("Referencia", &E::Referencia)
     ("Latitude", &E::Latitude, {.flags = kNil})("Longitude", &E::Longitude, {.flags = kNil})
     ("EstimativaInicio", &E::EstimativaInicio)("EstimativaFim", &E::EstimativaFim)("Peso", &E::Peso, {.flags = kNil})
     ("Cubagem", &E::Cubagem, {.flags = kNil})("Valor", &E::Valor, {.flags = kNil})("Endereco", &E::Endereco)
     ("Bairro", &E::Bairro)("Cidade", &E::Cidade)("TipoCliente", &E::TipoCliente)
     ("NotasFiscais", &E::NotasFiscais, {.itemName = QStringLiteral("NotaFiscal")})("QtdCaixas", &E::QtdCaixas)
     ("TempoEntrega", &E::TempoEntrega, {.flags = kNil})("IniRecebManha", &E::IniRecebManha)
     ("FimRecebManha", &E::FimRecebManha)("IniRecebTarde", &E::IniRecebTarde)("FimRecebTarde", &E::FimRecebTarde);
}

void Viagem::fields(soap::Fields<Viagem>& f)
{
    using V = Viagem;
    f("Identificador", &V::Identificador)("EstimativaInicio", &V::EstimativaInicio)("EstimativaFim", &V::EstimativaFim)
     ("IdCliente", &V::IdCliente, {.flags = kNil})("IdEmbarcador", &V::IdEmbarcador, {.flags = kNil})
     ("IdUnidade", &V::IdUnidade, {.flags = kNil})("CNPJUnidade", &V::CNPJUnidade)
     ("IdCooperativa", &V::IdCooperativa, {.flags = kNil})("IdTransportadora", &V::IdTransportadora, {.flags = kNil})
     ("CodigoOrigem", &V::CodigoOrigem)("Origem", &V::Origem)("CodigoDestino", &V::CodigoDestino)("Destino", &V::Destino)
     ("TemperaturaMinima", &V::TemperaturaMinima, {.flags = kNil})("TemperaturaMaxima", &V::TemperaturaMaxima, {.flags = kNil})
     ("Produto", &V::Produto)("Observacoes", &V::Observacoes)("Motorista", &V::Motorista)("Placa", &V::Placa)
     ("FoneMotorista", &V::FoneMotorista)("Tipo", &V::Tipo)("Peso", &V::Peso, {.flags = kNil})
     ("Valor", &V::Valor, {.flags = kNil})("Cubagem", &V::Cubagem, {.flags = kNil})("ViagemPrioritaria", &V::ViagemPrioritaria)
     ("Entregas", &V::Entregas, {.itemName = QStringLiteral("Entrega")})
     ("NumeroOrdemCarregamento", &V::NumeroOrdemCarregamento)("QtdCaixas", &V::QtdCaixas)
     ("PossuiOrdemEspecial", &V::PossuiOrdemEspecial)("InicioCarregamento", &V::InicioCarregamento, {.flags = kNil})
     ("FimCarregamento", &V::FimCarregamento, {.flags = kNil})("InicioPreFrio", &V::InicioPreFrio, {.flags = kNil});
}

void Retorno2::fields(soap::Fields<Retorno2>& f)
{
    f("Id", &Retorno2::Id)("Mensagem", &Retorno2::Mensagem)("Identificador", &Retorno2::Identificador);
}

Retorno2 SiviraFullWebServiceSoap::ImportarViagem(const QString& Login, const QString& Senha, const Viagem& viagem)
{
    return call<Retorno2>("ImportarViagem", {{"Login", Login}, {"Senha", Senha}, {"Viagem", viagem}});
}

Retorno2 SiviraFullWebServiceSoap::CancelarViagem(const QString& Login, const QString& Senha, qint32 IdViagem,
                                                  const QString& Identificador, const QString& Cnpj,
                                                  const QString& Anomalia)
{
    return call<Retorno2>("CancelarViagem", {{"Login", Login}, {"Senha", Senha}, {"IdViagem", IdViagem},
                                             {"Identificador", Identificador}, {"Cnpj", Cnpj}, {"Anomalia", Anomalia}});
}

QString NamespaceMonitoramento()
{
    static const QString ns = [] {
        const QString configurado = qEnvironmentVariable("ZORVA_MONITORAMENTO_NAMESPACE");
        return configurado.isEmpty() ? QStringLiteral("http://localhost/sivirafull/Service.asmx") : configurado;
    }();
    return ns;
}

void RegistraSiviraFullWebService()
{
    const QString ns = NamespaceMonitoramento();
    registraInterface(kInterface, ns, ns + QStringLiteral("/%operationName%"), kOperacoesSoap, std::size(kOperacoesSoap), true);
    registraInterface(QStringLiteral("SiviraFullWebServiceHttpGet"), ns, QString(), kOperacoesHttp, std::size(kOperacoesHttp),
                      true);
    registraInterface(QStringLiteral("SiviraFullWebServiceHttpPost"), ns, QString(), kOperacoesHttp, std::size(kOperacoesHttp),
                      true);
    soap::RemotableTypeRegistry& tipos = soap::RemClassRegistry();
    tipos.registerXSClass<Viagem>(ns, QStringLiteral("Viagem"));
    tipos.registerXSClass<Entrega>(ns, QStringLiteral("Entrega"));
    tipos.registerXSClass<NotaFiscal>(ns, QStringLiteral("NotaFiscal"));
    tipos.registerXSClass<Item>(ns, QStringLiteral("Item"));
    tipos.registerXSClass<Retorno2>(ns, QStringLiteral("Retorno2"), QStringLiteral("Retorno"));
    tipos.registerXSInfo<std::vector<std::unique_ptr<Entrega>>>(ns, QStringLiteral("ArrayOfEntrega"));
    tipos.registerXSInfo<std::vector<std::unique_ptr<NotaFiscal>>>(ns, QStringLiteral("ArrayOfNotaFiscal"));
    tipos.registerXSInfo<std::vector<std::unique_ptr<Item>>>(ns, QStringLiteral("ArrayOfItem"));
}

std::unique_ptr<SiviraFullWebServiceSoap> ObterServicoMonitoramento(bool usarWSDL, const QString& endereco,
                                                                    net::HttpClient* clienteHTTP)
{
    QString destino = endereco.isEmpty() ? enderecoPadrao() : endereco;
    if (usarWSDL) {
        const qsizetype consulta = destino.indexOf(u'?');
        if (consulta >= 0)
            destino.truncate(consulta);
    }
    return std::make_unique<SiviraFullWebServiceSoap>(kInterface, destino, clienteHTTP);
}

} // namespace zorva
