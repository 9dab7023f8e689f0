/*
 * Describes the messages of a trip-monitoring web service to the SOAP layer, registers them under
 * one XML namespace and creates the proxy that calls it. Each fields method pairs XML element
 * names with the members of a message class. RegistraSiviraFullWebService enters the interfaces,
 * classes and list types in the shared registries, and ObterServicoMonitoramento builds a proxy
 * bound to the main interface by name. Registration belongs before the first call, since the proxy
 * is given no namespace or SOAP action of its own. A trip then goes out through ImportarViagem or
 * is withdrawn through CancelarViagem, and both answer with a Retorno2.
 */
#include "WSIntegracaoRavex.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/TypeRegistry.h"

namespace zorva {

namespace {

// Short name for the option that marks an element as nillable, so that a missing value can be told
// from a zero or an empty text. Fields listed without it are not declared that way.
constexpr int kNil = soap::Occurs::Nillable;

// Key shared by the registration and the proxy: both must use the same text, or the proxy would
// name an interface that was never registered. As a QString at namespace scope it is built during
// static initialization, so neither function should run from another source file's static
// initializer.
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
// One list serves both the HttpGet and the HttpPost interface. Its eleven names all occur in the
// SOAP list too, but ImportarViagem is not among them, so a trip can be sent only through the SOAP
// interface.
const char* const kOperacoesHttp[] = {
    "sgrCancelaProgramacao", "sgrRetornaReservasCliente", "Autenticar", "GravarLog", "RetornarViagemDevolucao",
    "CancelarViagem", "RetornarAnomalias", "RetornarNFsEntregues", "RetornarStatusVeiculo", "ConsultarPlacaDisponivel",
    "CancelarViagemPlanejada"};

// Address used when the caller gives none. It is read from the environment on each call, unlike
// the namespace, which is kept after the first reading; an unset variable gives an empty string.
QString enderecoPadrao()
{
    return qEnvironmentVariable("ZORVA_MONITORAMENTO_URL");
}

// Enters one interface and its operation names in the shared registry. The array arrives as a bare
// pointer, so quantas must be its true length; the callers take it from std::size, which keeps the
// two in step when a name is added.
void registraInterface(const QString& nome, const QString& ns, const QString& acao, const char* const* operacoes,
                       size_t quantas, bool documento)
{
    soap::InvokableRegistry& interfaces = soap::InvRegistry();
    // When the registry answers false, nothing more is recorded for this interface: no action, no
    // style and no operations. The caller is not told and goes on with its next registration.
    if (!interfaces.registerInterface(nome, ns, QStringLiteral("utf-8")))
        return;
    // An empty acao is passed on as it is; that is the case of the two HTTP interfaces.
    interfaces.registerDefaultSOAPAction(nome, acao);
    // Document style puts the message parts in the body as the schema defines them, instead of the
    // RPC wrapping. All three registrations ask for it.
    if (documento)
        interfaces.registerInvokeOptions(nome, soap::Style::Document);
    // Only the names are registered, with an empty last argument; the parameters of the two
    // operations in use are named where they are called. fromLatin1 is enough because the names
    // are plain ASCII.
    for (size_t i = 0; i < quantas; ++i)
        interfaces.registerMethodInfo(nome, QString::fromLatin1(operacoes[i]), {});
}

} // namespace

namespace ravex {

// Innermost level of a trip: one product line of an invoice. As in the other fields methods, each
// chained call works on the result of the one before, so the elements are declared in the order
// written. The compiler checks the member pointer but not the text beside it, so a misspelt
// element name shows up only in the XML.
void Item::fields(soap::Fields<Item>& f)
{
    // Just the two dates, ValidoAte and FabricadoEm, are nillable; quantities, prices and weights
    // are not, so a zero there is a value and not a gap.
    f("Sequencia", &Item::Sequencia)("Codigo", &Item::Codigo)("Descricao", &Item::Descricao)("Unidade", &Item::Unidade)
     ("Quantidade", &Item::Quantidade)("ValorUnitario", &Item::ValorUnitario)("PesoUnitario", &Item::PesoUnitario)
     ("PesoTotalBruto", &Item::PesoTotalBruto)("PesoTotalLiquido", &Item::PesoTotalLiquido)
     ("PesoLiquidoUnitario", &Item::PesoLiquidoUnitario)("CubagemUnitaria", &Item::CubagemUnitaria)("Lote", &Item::Lote)
     ("ValidoAte", &Item::ValidoAte, {.flags = kNil})("FabricadoEm", &Item::FabricadoEm, {.flags = kNil})
     ("DiasValidade", &Item::DiasValidade);
}

// An invoice within a delivery, holding its product lines in Itens. The seller, promoter,
// supervisor and manager are flat groups of elements in the invoice itself, not nested Pessoa
// objects.
void NotaFiscal::fields(soap::Fields<NotaFiscal>& f)
{
    using N = NotaFiscal;
    // The nillable elements are Serie, the two weights, Cubagem, Valor, DivisaoEmpresarial and
    // NumeroPedido. For the list, itemName gives the name of the repeated child, so two product
    // lines become one Itens element holding two Item elements.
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

// One stop of a trip, holding the invoices delivered there. The list element is the plural
// NotasFiscais and its children are NotaFiscal; both texts belong to the message format and change
// together with the service, not with the C++ names.
void Entrega::fields(soap::Fields<Entrega>& f)
{
    using E = Entrega;
    // Latitude and Longitude are nillable, so a stop with no known position need not be sent as 0,
    // 0, which is a real point on the map. The totals and TempoEntrega are nillable as well, while
    // the four receiving-window elements are not.
    f("Sequencia", &E::Sequencia)("Codigo", &E::Codigo)("Referencia", &E::Referencia)
     ("Latitude", &E::Latitude, {.flags = kNil})("Longitude", &E::Longitude, {.flags = kNil})
     ("EstimativaInicio", &E::EstimativaInicio)("EstimativaFim", &E::EstimativaFim)("Peso", &E::Peso, {.flags = kNil})
     ("Cubagem", &E::Cubagem, {.flags = kNil})("Valor", &E::Valor, {.flags = kNil})("Endereco", &E::Endereco)
     ("Bairro", &E::Bairro)("Cidade", &E::Cidade)("TipoCliente", &E::TipoCliente)
     ("NotasFiscais", &E::NotasFiscais, {.itemName = QStringLiteral("NotaFiscal")})("QtdCaixas", &E::QtdCaixas)
     ("TempoEntrega", &E::TempoEntrega, {.flags = kNil})("IniRecebManha", &E::IniRecebManha)
     ("FimRecebManha", &E::FimRecebManha)("IniRecebTarde", &E::IniRecebTarde)("FimRecebTarde", &E::FimRecebTarde);
}

// Root of the message sent by ImportarViagem. The nesting runs Viagem, Entregas, Entrega,
// NotasFiscais, NotaFiscal, Itens, Item, each list being declared by the class that holds it.
void Viagem::fields(soap::Fields<Viagem>& f)
{
    using V = Viagem;
    // The five Id elements are nillable but CNPJUnidade is not. The temperature limits are
    // nillable too, which matters because 0 degrees is a meaningful limit and cannot stand for
    // "none". The same holds for the loading and pre-cooling times, which may not have happened
    // yet.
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

// Answer to both sending and cancelling a trip. The class is registered under the XML name
// Retorno, so the 2 exists only on the C++ side.
void Retorno2::fields(soap::Fields<Retorno2>& f)
{
    f("Id", &Retorno2::Id)("Mensagem", &Retorno2::Mensagem)("Identificador", &Retorno2::Identificador);
}

// A loading schedule with its list of recipients. Unlike the trip classes, its element names begin
// in lower case, and XML names are case-sensitive, so they must not be adjusted to match the
// others.
void programacao::fields(soap::Fields<programacao>& f)
{
    f("nrProgramacao", &programacao::nrProgramacao)
     ("cdProduto", &programacao::cdProduto)
     ("vlPeso", &programacao::vlPeso, {.flags = kNil})
     ("cdTipoCarga", &programacao::cdTipoCarga)
     ("nrCGCCPFLocalCarregamento", &programacao::nrCGCCPFLocalCarregamento)
     ("dtPrevIniCarreg", &programacao::dtPrevIniCarreg)
     ("dtPrevFimCarreg", &programacao::dtPrevFimCarreg)
     ("dtConfirmacao", &programacao::dtConfirmacao)
     ("destinatarios", &programacao::destinatarios, {.itemName = QStringLiteral("DestinatarioProgramacao")});
}

// One recipient of a programacao. The product value is its one nillable element, as vlPeso is in
// the parent.
void DestinatarioProgramacao::fields(soap::Fields<DestinatarioProgramacao>& f)
{
    f("nrCGCCPFLocalDescarga", &DestinatarioProgramacao::nrCGCCPFLocalDescarga)
     ("dsCliDestino", &DestinatarioProgramacao::dsCliDestino)
     ("cdCidDestino", &DestinatarioProgramacao::cdCidDestino)
     ("dtPrevChegada", &DestinatarioProgramacao::dtPrevChegada)
     ("cdProdutoDestinatario", &DestinatarioProgramacao::cdProdutoDestinatario)
     ("vlProdutoDestinatario", &DestinatarioProgramacao::vlProdutoDestinatario, {.flags = kNil})
     ("nrControleProgramacao1", &DestinatarioProgramacao::nrControleProgramacao1)
     ("Observacao", &DestinatarioProgramacao::Observacao)
     ("flTrocaNota", &DestinatarioProgramacao::flTrocaNota);
}

// Maps the schema element alone; rows that might accompany it in a dataset have no member here to
// be read into.
void ReturnDataset::fields(soap::Fields<ReturnDataset>& f)
{
    f("schema", &ReturnDataset::schema);
}

// Same content as ReturnDataset in a separate C++ class, registered under the same XML name. A
// change to one mapping usually has to be made in the other.
void ReturnDataset2::fields(soap::Fields<ReturnDataset2>& f)
{
    f("schema", &ReturnDataset2::schema);
}

// The member ReturnDataset_ ends in an underscore to keep it apart from the class ReturnDataset;
// the element name has no underscore.
void sgrAdicionarProgramacaoResult::fields(soap::Fields<sgrAdicionarProgramacaoResult>& f)
{
    f("ReturnID", &sgrAdicionarProgramacaoResult::ReturnID)
     ("ReturnDescription", &sgrAdicionarProgramacaoResult::ReturnDescription)
     ("ReturnDataset", &sgrAdicionarProgramacaoResult::ReturnDataset_);
}

// Mirrors sgrAdicionarProgramacaoResult element for element, including the underscore on the
// member alone.
void sgrEditarProgramacaoResult::fields(soap::Fields<sgrEditarProgramacaoResult>& f)
{
    f("ReturnID", &sgrEditarProgramacaoResult::ReturnID)
     ("ReturnDescription", &sgrEditarProgramacaoResult::ReturnDescription)
     ("ReturnDataset", &sgrEditarProgramacaoResult::ReturnDataset_);
}

// Uses Codigo and Mensagem where the add and edit results use ReturnID and ReturnDescription, so
// code handling the three answers cannot treat them alike.
void sgrCancelaProgramacaoResult2::fields(soap::Fields<sgrCancelaProgramacaoResult2>& f)
{
    f("Codigo", &sgrCancelaProgramacaoResult2::Codigo)
     ("Mensagem", &sgrCancelaProgramacaoResult2::Mensagem);
}

// One row of the reservations answer. The element names are all capitals and must stay so. The
// control numbers run 1, 2, 3, 4 and 6: there is no element ending in 5, so a loop over
// consecutive numbers would not fit.
void Table1::fields(soap::Fields<Table1>& f)
{
    f("CDMONIT", &Table1::CDMONIT)
     ("CDPROGRAMACAO", &Table1::CDPROGRAMACAO)
     ("NRPLACA", &Table1::NRPLACA)
     ("CARRETA1", &Table1::CARRETA1)
     ("NRCPFMOT", &Table1::NRCPFMOT)
     ("DSMOT", &Table1::DSMOT)
     ("FLSITUACAO", &Table1::FLSITUACAO)
     ("DSFLSITUACAO", &Table1::DSFLSITUACAO)
     ("CDCIDORIG", &Table1::CDCIDORIG)
     ("DSNOMECIDORIG", &Table1::DSNOMECIDORIG)
     ("CDCIDDEST", &Table1::CDCIDDEST)
     ("DSNOMECIDDEST", &Table1::DSNOMECIDDEST)
     ("NRCONTROLEPROGRAMACAO1", &Table1::NRCONTROLEPROGRAMACAO1)
     ("NRCONTROLEPROGRAMACAO2", &Table1::NRCONTROLEPROGRAMACAO2)
     ("NRCONTROLEPROGRAMACAO3", &Table1::NRCONTROLEPROGRAMACAO3)
     ("NRCONTROLEPROGRAMACAO4", &Table1::NRCONTROLEPROGRAMACAO4)
     ("NRCONTROLEPROGRAMACAO6", &Table1::NRCONTROLEPROGRAMACAO6)
     ("DTINCL", &Table1::DTINCL)
     ("CARACTERISTICAVEICULO", &Table1::CARACTERISTICAVEICULO)
     ("DSNOMEDESTINATARIO", &Table1::DSNOMEDESTINATARIO)
     ("DTPREVORIG", &Table1::DTPREVORIG)
     ("DTPREVCHEGADA", &Table1::DTPREVCHEGADA)
     ("DTULTPOS", &Table1::DTULTPOS)
     ("PROGRAMADORINCLUSAO", &Table1::PROGRAMADORINCLUSAO);
}

// The wrapper element is Table and each row in it is Table1, so three reservations give one Table
// with three Table1 children.
void sgrRetornaReservasCliente::fields(soap::Fields<sgrRetornaReservasCliente>& f)
{
    f("Table", &sgrRetornaReservasCliente::Table, {.itemName = QStringLiteral("Table1")});
}

// Outer layer of the reservations answer: a row is reached through sgrRetornaReservasCliente, then
// Table, then Table1. The underscore separates the member from the class of the same name.
void sgrRetornaReservasClienteResult2::fields(soap::Fields<sgrRetornaReservasClienteResult2>& f)
{
    f("sgrRetornaReservasCliente", &sgrRetornaReservasClienteResult2::sgrRetornaReservasCliente_);
}

// A returned product line within an Anomalia. The returned quantity and the two weights are
// nillable, so an unstated amount differs from a return of zero; the reason, sector and area are
// given for each line.
void ItemAnomalia::fields(soap::Fields<ItemAnomalia>& f)
{
    f("Codigo", &ItemAnomalia::Codigo)
     ("QtdeDevolvida", &ItemAnomalia::QtdeDevolvida, {.flags = kNil})
     ("PesoBrutoDevolvido", &ItemAnomalia::PesoBrutoDevolvido, {.flags = kNil})
     ("PesoLiquidoDevolvido", &ItemAnomalia::PesoLiquidoDevolvido, {.flags = kNil})
     ("NFDevolucao", &ItemAnomalia::NFDevolucao)
     ("SerieNFDevolucao", &ItemAnomalia::SerieNFDevolucao)
     ("CodigoMotivo", &ItemAnomalia::CodigoMotivo)
     ("Motivo", &ItemAnomalia::Motivo)
     ("IdSetor", &ItemAnomalia::IdSetor)
     ("Setor", &ItemAnomalia::Setor)
     ("IdArea", &ItemAnomalia::IdArea)
     ("Area", &ItemAnomalia::Area);
}

// A delivery problem reported for an invoice. Reason, sector and area appear here for the whole
// invoice and again in each ItemAnomalia, so the two levels can differ. None of the elements is
// nillable.
void Anomalia::fields(soap::Fields<Anomalia>& f)
{
    f("TipoRetorno", &Anomalia::TipoRetorno)
     ("SenhaControle", &Anomalia::SenhaControle)
     ("CodigoMotivo", &Anomalia::CodigoMotivo)
     ("Motivo", &Anomalia::Motivo)
     ("IdSetor", &Anomalia::IdSetor)
     ("Setor", &Anomalia::Setor)
     ("IdArea", &Anomalia::IdArea)
     ("Area", &Anomalia::Area)
     ("Observacao", &Anomalia::Observacao)
     ("IdUsuario", &Anomalia::IdUsuario)
     ("IdOperador", &Anomalia::IdOperador)
     ("LoginUsuario", &Anomalia::LoginUsuario)
     ("Operador", &Anomalia::Operador)
     ("NumeroViagem", &Anomalia::NumeroViagem)
     ("CNPJUnidade", &Anomalia::CNPJUnidade)
     ("NumeroNF", &Anomalia::NumeroNF)
     ("SerieNF", &Anomalia::SerieNF)
     ("Placa", &Anomalia::Placa)
     ("IdViagem", &Anomalia::IdViagem)
     ("DevolucaoContabil", &Anomalia::DevolucaoContabil)
     ("ItensDevolvidos", &Anomalia::ItensDevolvidos, {.itemName = QStringLiteral("ItemAnomalia")});
}

// Counterpart of ItemAnomalia for RetornoDevolucao: it adds the returned value and volume but
// carries no reason, sector or area. All five amounts are nillable.
void ItemDevolucao::fields(soap::Fields<ItemDevolucao>& f)
{
    f("Codigo", &ItemDevolucao::Codigo)
     ("QtdeDevolvida", &ItemDevolucao::QtdeDevolvida, {.flags = kNil})
     ("ValorDevolvido", &ItemDevolucao::ValorDevolvido, {.flags = kNil})
     ("PesoBrutoDevolvido", &ItemDevolucao::PesoBrutoDevolvido, {.flags = kNil})
     ("PesoLiquidoDevolvido", &ItemDevolucao::PesoLiquidoDevolvido, {.flags = kNil})
     ("CubagemDevolida", &ItemDevolucao::CubagemDevolida, {.flags = kNil})
     ("NFDevolucao", &ItemDevolucao::NFDevolucao)
     ("SerieNFDevolucao", &ItemDevolucao::SerieNFDevolucao);
}

// Its list element is called ItensDevolvidos, as in Anomalia, but the children here are
// ItemDevolucao and not ItemAnomalia. The two lists are therefore not interchangeable despite the
// shared name.
void RetornoDevolucao::fields(soap::Fields<RetornoDevolucao>& f)
{
    f("TipoRetorno", &RetornoDevolucao::TipoRetorno)
     ("SenhaControle", &RetornoDevolucao::SenhaControle)
     ("CodigoMotivo", &RetornoDevolucao::CodigoMotivo)
     ("Motivo", &RetornoDevolucao::Motivo)
     ("NumeroViagem", &RetornoDevolucao::NumeroViagem)
     ("CNPJUnidade", &RetornoDevolucao::CNPJUnidade)
     ("NumeroNF", &RetornoDevolucao::NumeroNF)
     ("Placa", &RetornoDevolucao::Placa)
     ("IdViagem", &RetornoDevolucao::IdViagem)
     ("ItensDevolvidos", &RetornoDevolucao::ItensDevolvidos, {.itemName = QStringLiteral("ItemDevolucao")});
}

// A point of a planned route. The coordinates are not nillable here, unlike those of Entrega,
// since a point without a position would say nothing.
void CoordenadaRoteiro::fields(soap::Fields<CoordenadaRoteiro>& f)
{
    f("Latitude", &CoordenadaRoteiro::Latitude)
     ("Longitude", &CoordenadaRoteiro::Longitude)
     ("Orderm", &CoordenadaRoteiro::Orderm);
}

// Route of a trip as a list: Coordenadas holds one CoordenadaRoteiro child for each point.
void RoteiroViagem::fields(soap::Fields<RoteiroViagem>& f)
{
    f("Identificador", &RoteiroViagem::Identificador)
     ("Placa", &RoteiroViagem::Placa)
     ("Coordenadas", &RoteiroViagem::Coordenadas, {.itemName = QStringLiteral("CoordenadaRoteiro")})
     ("Observacoes", &RoteiroViagem::Observacoes);
}

// Performance figures of one trip, tied to it by TripId. No element is nillable, so a figure of
// zero cannot be told from one that was not measured.
void Indicadores::fields(soap::Fields<Indicadores>& f)
{
    f("TripId", &Indicadores::TripId)
     ("EfetividadeNF", &Indicadores::EfetividadeNF)
     ("Devolucao", &Indicadores::Devolucao)
     ("Reentrega", &Indicadores::Reentrega)
     ("ViagensAprovadasFrio", &Indicadores::ViagensAprovadasFrio)
     ("Homologacao", &Indicadores::Homologacao)
     ("Largada", &Indicadores::Largada)
     ("Motivo", &Indicadores::Motivo);
}

// A stop of a planned trip. It is not a variant of Entrega: the names differ, as in PesoTotal
// against Peso, the totals are not nillable, and there is no list of invoices.
void EntregaPlanejada::fields(soap::Fields<EntregaPlanejada>& f)
{
    f("Id", &EntregaPlanejada::Id)
     ("DataCriacao", &EntregaPlanejada::DataCriacao)
     ("CodigoCliente", &EntregaPlanejada::CodigoCliente)
     ("IdReferencia", &EntregaPlanejada::IdReferencia)
     ("PesoTotal", &EntregaPlanejada::PesoTotal)
     ("PesoLiquidoTotal", &EntregaPlanejada::PesoLiquidoTotal)
     ("CubagemTotal", &EntregaPlanejada::CubagemTotal)
     ("ValorTotal", &EntregaPlanejada::ValorTotal)
     ("QtdCaixas", &EntregaPlanejada::QtdCaixas)
     ("Sequencia", &EntregaPlanejada::Sequencia)
     ("Observacoes", &EntregaPlanejada::Observacoes)
     ("Status", &EntregaPlanejada::Status)
     ("EstimativaInicio", &EntregaPlanejada::EstimativaInicio)
     ("EstimativaFim", &EntregaPlanejada::EstimativaFim);
}

// A planned trip. Its list is called Entregas as in Viagem, but the children are EntregaPlanejada,
// so the two kinds of stop cannot be exchanged.
void ViagemPlanejada::fields(soap::Fields<ViagemPlanejada>& f)
{
    // DataConfirmacao is nillable because a plan can exist before it is confirmed; DataCriacao and
    // DataEstimada are not. Four of the Id elements are nillable too, but Id itself and IdVeiculo
    // are not.
    f("Id", &ViagemPlanejada::Id)
     ("Identificador", &ViagemPlanejada::Identificador)
     ("DataCriacao", &ViagemPlanejada::DataCriacao)
     ("DataEstimada", &ViagemPlanejada::DataEstimada)
     ("CodigoRota", &ViagemPlanejada::CodigoRota)
     ("IdVeiculo", &ViagemPlanejada::IdVeiculo)
     ("PesoTotal", &ViagemPlanejada::PesoTotal)
     ("PesoLiquidoTotal", &ViagemPlanejada::PesoLiquidoTotal)
     ("CubagemTotal", &ViagemPlanejada::CubagemTotal)
     ("ValorTotal", &ViagemPlanejada::ValorTotal)
     ("QtdCaixas", &ViagemPlanejada::QtdCaixas)
     ("QtdEntregas", &ViagemPlanejada::QtdEntregas)
     ("DataConfirmacao", &ViagemPlanejada::DataConfirmacao, {.flags = kNil})
     ("Observacoes", &ViagemPlanejada::Observacoes)
     ("IdEmbarcador", &ViagemPlanejada::IdEmbarcador, {.flags = kNil})
     ("IdUnidade", &ViagemPlanejada::IdUnidade, {.flags = kNil})
     ("IdCooperativa", &ViagemPlanejada::IdCooperativa, {.flags = kNil})
     ("IdTransportadora", &ViagemPlanejada::IdTransportadora, {.flags = kNil})
     ("Status", &ViagemPlanejada::Status)
     ("Placa", &ViagemPlanejada::Placa)
     ("CNPJUnidade", &ViagemPlanejada::CNPJUnidade)
     ("OrdemEmbarque", &ViagemPlanejada::OrdemEmbarque)
     ("Doca", &ViagemPlanejada::Doca)
     ("Entregas", &ViagemPlanejada::Entregas, {.itemName = QStringLiteral("EntregaPlanejada")});
}

// Registered under the XML name StatusVeiculo, without the 2. It carries the status both as text
// and as a code.
void StatusVeiculo2::fields(soap::Fields<StatusVeiculo2>& f)
{
    f("Placa", &StatusVeiculo2::Placa)
     ("Status", &StatusVeiculo2::Status)
     ("CodigoStatus", &StatusVeiculo2::CodigoStatus);
}

// The element NotaFiscal maps to the member NotaFiscal_, whose underscore keeps it apart from the
// class NotaFiscal used in the trips.
void NotaEntregue::fields(soap::Fields<NotaEntregue>& f)
{
    f("Identificador", &NotaEntregue::Identificador)
     ("IdViagem", &NotaEntregue::IdViagem)
     ("Placa", &NotaEntregue::Placa)
     ("NotaFiscal", &NotaEntregue::NotaFiscal_)
     ("Serie", &NotaEntregue::Serie)
     ("InicioEntrega", &NotaEntregue::InicioEntrega)
     ("ConclusaoEntrega", &NotaEntregue::ConclusaoEntrega)
     ("EntregaManual", &NotaEntregue::EntregaManual)
     ("IdOperador", &NotaEntregue::IdOperador)
     ("Operador", &NotaEntregue::Operador);
}

// Contact data of a person, with no nillable element: a missing phone or e-mail can only appear as
// empty text.
void Pessoa::fields(soap::Fields<Pessoa>& f)
{
    f("Cargo", &Pessoa::Cargo)
     ("Celular", &Pessoa::Celular)
     ("Codigo", &Pessoa::Codigo)
     ("Email", &Pessoa::Email)
     ("Fone", &Pessoa::Fone)
     ("Nome", &Pessoa::Nome);
}

// The five dates are nillable, since a driver still employed has no DataDemissao and an empty date
// has no natural value. The text elements are not.
void Motorista::fields(soap::Fields<Motorista>& f)
{
    f("Apelido", &Motorista::Apelido)
     ("Nome", &Motorista::Nome)
     ("Endereco", &Motorista::Endereco)
     ("Complemento", &Motorista::Complemento)
     ("Cep", &Motorista::Cep)
     ("Cidade", &Motorista::Cidade)
     ("Estado", &Motorista::Estado)
     ("RG", &Motorista::RG)
     ("CPF", &Motorista::CPF)
     ("CNH", &Motorista::CNH)
     ("Categoria", &Motorista::Categoria)
     ("TelefoneCasa", &Motorista::TelefoneCasa)
     ("Celular", &Motorista::Celular)
     ("Email", &Motorista::Email)
     ("DataAdmissao", &Motorista::DataAdmissao, {.flags = kNil})
     ("DataDemissao", &Motorista::DataDemissao, {.flags = kNil})
     ("Ativo", &Motorista::Ativo)
     ("LicencaMotoristaVencimento", &Motorista::LicencaMotoristaVencimento, {.flags = kNil})
     ("DataLicenca", &Motorista::DataLicenca, {.flags = kNil})
     ("NomePai", &Motorista::NomePai)
     ("NomeMae", &Motorista::NomeMae)
     ("TempoServico", &Motorista::TempoServico)
     ("DataValidadeCNH", &Motorista::DataValidadeCNH, {.flags = kNil})
     ("TelefoneTrabalho", &Motorista::TelefoneTrabalho);
}

// Latitude and Longitude are not nillable here, unlike in Entrega, so a client without a known
// position has no separate way to say so.
void Cliente::fields(soap::Fields<Cliente>& f)
{
    f("Latitude", &Cliente::Latitude)
     ("Longitude", &Cliente::Longitude)
     ("Nome", &Cliente::Nome)
     ("Cidade", &Cliente::Cidade)
     ("Codigo", &Cliente::Codigo)
     ("Endereco", &Cliente::Endereco)
     ("Email", &Cliente::Email)
     ("Telefone", &Cliente::Telefone)
     ("Cep", &Cliente::Cep)
     ("Bairro", &Cliente::Bairro);
}

// The postal code is CEP in capitals here but Cep in Cliente and Motorista. XML tells the two
// apart, so a shared helper cannot assume one spelling.
void Transportadora::fields(soap::Fields<Transportadora>& f)
{
    f("Nome", &Transportadora::Nome)
     ("NomeFantasia", &Transportadora::NomeFantasia)
     ("CNPJ", &Transportadora::CNPJ)
     ("Endereco", &Transportadora::Endereco)
     ("Complemento", &Transportadora::Complemento)
     ("CEP", &Transportadora::CEP)
     ("Cidade", &Transportadora::Cidade)
     ("Estado", &Transportadora::Estado)
     ("Fone", &Transportadora::Fone)
     ("Fax", &Transportadora::Fax)
     ("Celular", &Transportadora::Celular)
     ("Fone2", &Transportadora::Fone2)
     ("Email", &Transportadora::Email)
     ("Skype", &Transportadora::Skype)
     ("Email2", &Transportadora::Email2)
     ("EmailsPanico", &Transportadora::EmailsPanico)
     ("Observacoes", &Transportadora::Observacoes)
     ("Website", &Transportadora::Website)
     ("Unidade", &Transportadora::Unidade)
     ("Cooperativa", &Transportadora::Cooperativa);
}

// Weight, volume and value are nillable, so a product can be described before these are known.
void Produto::fields(soap::Fields<Produto>& f)
{
    f("Codigo", &Produto::Codigo)
     ("Descricao", &Produto::Descricao)
     ("Peso", &Produto::Peso, {.flags = kNil})
     ("Cubagem", &Produto::Cubagem, {.flags = kNil})
     ("Valor", &Produto::Valor, {.flags = kNil})
     ("Unidade", &Produto::Unidade)
     ("Status", &Produto::Status);
}

// Sends a whole trip in one request. The texts in braces are the parameter names on the wire,
// which is why the argument viagem goes out as Viagem. The login and password travel with every
// call; no earlier call to Autenticar is made here.
Retorno2 SiviraFullWebServiceSoap::ImportarViagem(const QString& Login, const QString& Senha, const Viagem& viagem)
{
    return call<Retorno2>("ImportarViagem", {{"Login", Login}, {"Senha", Senha}, {"Viagem", viagem}});
}

// Cancels a trip. All six values go out as given: nothing here chooses between IdViagem and
// Identificador or checks for empty ones, so the caller decides what identifies the trip.
Retorno2 SiviraFullWebServiceSoap::CancelarViagem(const QString& Login, const QString& Senha, qint32 IdViagem,
                                                  const QString& Identificador, const QString& Cnpj,
                                                  const QString& Anomalia)
{
    return call<Retorno2>("CancelarViagem", {{"Login", Login}, {"Senha", Senha}, {"IdViagem", IdViagem},
                                             {"Identificador", Identificador}, {"Cnpj", Cnpj}, {"Anomalia", Anomalia}});
}

} // namespace ravex

// The XML namespace of the service, used for the interfaces and the types alike so that they
// agree.
QString NamespaceMonitoramento()
{
    // A local static is set once, at the first call, even with several threads. Changing the
    // variable afterwards has no effect until the program restarts, so it must be set before
    // registration.
    static const QString ns = [] {
        const QString configurado = qEnvironmentVariable("ZORVA_MONITORAMENTO_NAMESPACE");
        // A variable that is set but empty counts as not set and gives the default.
        return configurado.isEmpty() ? QStringLiteral("http://localhost/sivirafull/Service.asmx") : configurado;
    }();
    return ns;
}

// Fills both registries: first the three interfaces, then the types. The type registrations run
// even if an interface was refused, because registraInterface returns without reporting it.
void RegistraSiviraFullWebService()
{
    using namespace ravex;
    const QString ns = NamespaceMonitoramento();
    // The SOAP action is the namespace, a slash and the operation name put in place of the marker,
    // so ImportarViagem yields the namespace followed by /ImportarViagem. The slash is added
    // without a check, so a configured namespace ending in one would give two.
    registraInterface(kInterface, ns, ns + QStringLiteral("/%operationName%"), kOperacoesSoap, std::size(kOperacoesSoap), true);
    // The HTTP interfaces are registered with an empty action, as SOAPAction is a header of SOAP
    // requests.
    registraInterface(QStringLiteral("SiviraFullWebServiceHttpGet"), ns, QString(), kOperacoesHttp, std::size(kOperacoesHttp),
                      true);
    registraInterface(QStringLiteral("SiviraFullWebServiceHttpPost"), ns, QString(), kOperacoesHttp, std::size(kOperacoesHttp),
                      true);
    soap::RemotableTypeRegistry& tipos = soap::RemClassRegistry();
    tipos.registerXSClass<Viagem>(ns, QStringLiteral("Viagem"));
    tipos.registerXSClass<Entrega>(ns, QStringLiteral("Entrega"));
    tipos.registerXSClass<NotaFiscal>(ns, QStringLiteral("NotaFiscal"));
    tipos.registerXSClass<Item>(ns, QStringLiteral("Item"));
    // The third argument is the XML name when it differs from the class name. Retorno2 and
    // StatusVeiculo2 use it to take the names of Retorno and StatusVeiculo, which are registered
    // at the end.
    tipos.registerXSClass<Retorno2>(ns, QStringLiteral("Retorno2"), QStringLiteral("Retorno"));
    // Lists are plain vectors with no fields method, so they are registered as type information
    // under an ArrayOf name. The type must match the member's declaration exactly: a vector of
    // objects instead of unique_ptr would be a different C++ type and a different entry.
    tipos.registerXSInfo<std::vector<std::unique_ptr<Entrega>>>(ns, QStringLiteral("ArrayOfEntrega"));
    tipos.registerXSInfo<std::vector<std::unique_ptr<NotaFiscal>>>(ns, QStringLiteral("ArrayOfNotaFiscal"));
    tipos.registerXSInfo<std::vector<std::unique_ptr<Item>>>(ns, QStringLiteral("ArrayOfItem"));
    tipos.registerXSClass<programacao>(ns, QStringLiteral("programacao"));
    tipos.registerXSClass<DestinatarioProgramacao>(ns, QStringLiteral("DestinatarioProgramacao"));
    tipos.registerXSClass<ReturnDataset>(ns, QStringLiteral("ReturnDataset"));
    // Two classes share the XML name ReturnDataset, and here the class without the 2 comes first,
    // the reverse of Retorno2 and Retorno. Keep this order when adding or sorting entries.
    tipos.registerXSClass<ReturnDataset2>(ns, QStringLiteral("ReturnDataset2"), QStringLiteral("ReturnDataset"));
    tipos.registerXSClass<sgrAdicionarProgramacaoResult>(ns, QStringLiteral("sgrAdicionarProgramacaoResult"));
    tipos.registerXSClass<sgrEditarProgramacaoResult>(ns, QStringLiteral("sgrEditarProgramacaoResult"));
    // The 2 is dropped in the XML name, but no class without it is registered, so this name has a
    // single owner. The same is true of sgrRetornaReservasClienteResult2.
    tipos.registerXSClass<sgrCancelaProgramacaoResult2>(ns, QStringLiteral("sgrCancelaProgramacaoResult2"), QStringLiteral("sgrCancelaProgramacaoResult"));
    tipos.registerXSClass<Table1>(ns, QStringLiteral("Table1"));
    tipos.registerXSClass<sgrRetornaReservasCliente>(ns, QStringLiteral("sgrRetornaReservasCliente"));
    tipos.registerXSClass<sgrRetornaReservasClienteResult2>(ns, QStringLiteral("sgrRetornaReservasClienteResult2"), QStringLiteral("sgrRetornaReservasClienteResult"));
    tipos.registerXSClass<ItemAnomalia>(ns, QStringLiteral("ItemAnomalia"));
    tipos.registerXSClass<Anomalia>(ns, QStringLiteral("Anomalia"));
    tipos.registerXSClass<ItemDevolucao>(ns, QStringLiteral("ItemDevolucao"));
    tipos.registerXSClass<RetornoDevolucao>(ns, QStringLiteral("RetornoDevolucao"));
    tipos.registerXSClass<CoordenadaRoteiro>(ns, QStringLiteral("CoordenadaRoteiro"));
    tipos.registerXSClass<RoteiroViagem>(ns, QStringLiteral("RoteiroViagem"));
    tipos.registerXSClass<Indicadores>(ns, QStringLiteral("Indicadores"));
    tipos.registerXSClass<EntregaPlanejada>(ns, QStringLiteral("EntregaPlanejada"));
    tipos.registerXSClass<ViagemPlanejada>(ns, QStringLiteral("ViagemPlanejada"));
    tipos.registerXSClass<StatusVeiculo2>(ns, QStringLiteral("StatusVeiculo2"), QStringLiteral("StatusVeiculo"));
    tipos.registerXSClass<NotaEntregue>(ns, QStringLiteral("NotaEntregue"));
    tipos.registerXSClass<Pessoa>(ns, QStringLiteral("Pessoa"));
    tipos.registerXSClass<Motorista>(ns, QStringLiteral("Motorista"));
    tipos.registerXSClass<Cliente>(ns, QStringLiteral("Cliente"));
    tipos.registerXSClass<Transportadora>(ns, QStringLiteral("Transportadora"));
    tipos.registerXSClass<Produto>(ns, QStringLiteral("Produto"));
    // Each list declared with an itemName in the fields methods needs its entry here or among the
    // three above. The lists of Anomalia, NotaEntregue, Indicadores and RetornoDevolucao belong to
    // no mapped member in those methods.
    tipos.registerXSInfo<std::vector<std::unique_ptr<Table1>>>(ns, QStringLiteral("ArrayOfTable1"));
    tipos.registerXSInfo<std::vector<std::unique_ptr<DestinatarioProgramacao>>>(ns, QStringLiteral("ArrayOfDestinatarioProgramacao"));
    tipos.registerXSInfo<std::vector<std::unique_ptr<Anomalia>>>(ns, QStringLiteral("ArrayOfAnomalia"));
    tipos.registerXSInfo<std::vector<std::unique_ptr<ItemAnomalia>>>(ns, QStringLiteral("ArrayOfItemAnomalia"));
    tipos.registerXSInfo<std::vector<std::unique_ptr<CoordenadaRoteiro>>>(ns, QStringLiteral("ArrayOfCoordenadaRoteiro"));
    tipos.registerXSInfo<std::vector<std::unique_ptr<EntregaPlanejada>>>(ns, QStringLiteral("ArrayOfEntregaPlanejada"));
    tipos.registerXSInfo<std::vector<std::unique_ptr<NotaEntregue>>>(ns, QStringLiteral("ArrayOfNotaEntregue"));
    tipos.registerXSInfo<std::vector<std::unique_ptr<Indicadores>>>(ns, QStringLiteral("ArrayOfIndicadores"));
    tipos.registerXSInfo<std::vector<std::unique_ptr<ItemDevolucao>>>(ns, QStringLiteral("ArrayOfItemDevolucao"));
    tipos.registerXSInfo<std::vector<std::unique_ptr<RetornoDevolucao>>>(ns, QStringLiteral("ArrayOfRetornoDevolucao"));
    // The element classes after the classes whose XML names they share: answers read as those.
    tipos.registerXSClass<Retorno>(ns, QStringLiteral("Retorno"));
    tipos.registerXSClass<StatusVeiculo>(ns, QStringLiteral("StatusVeiculo"));
}

// Builds a new proxy, owned by the caller, and contacts nothing while choosing the address. With
// neither an argument nor the environment variable, the address passed on is empty.
std::unique_ptr<SiviraFullWebServiceSoap> ObterServicoMonitoramento(bool usarWSDL, const QString& endereco,
                                                                    net::HttpClient* clienteHTTP)
{
    QString destino = endereco.isEmpty() ? enderecoPadrao() : endereco;
    // A WSDL address is the service address plus a query, so the query is cut to get the place to
    // call: in Service.asmx?WSDL the mark is at 12, and truncating there leaves Service.asmx. This
    // also applies to the address from the environment. Without usarWSDL a query is kept.
    if (usarWSDL) {
        const qsizetype consulta = destino.indexOf(u'?');
        // indexOf gives -1 when there is no question mark, and the address then stays whole.
        if (consulta >= 0)
            destino.truncate(consulta);
    }
    // The name must be the one registered above, as it is the proxy's link to the namespace,
    // action and style held in the registry.
    return std::make_unique<SiviraFullWebServiceSoap>(kInterface, destino, clienteHTTP);
}

} // namespace zorva
