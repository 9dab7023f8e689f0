/*
 * Models one trip as a single tree of owned objects that goes out in one call, with a small flat
 * answer coming back. A caller builds a Viagem from the top down, moves its deliveries, invoices
 * and items into the nested lists, and hands it to the port's ImportarViagem with the login.
 * Integers and flags have defaults, while the other values start out unset. Sums, counts and
 * sequence numbers are plain members that nothing here derives or keeps in step, so the code that
 * fills the tree must make the levels agree. The remaining records follow the same conventions for
 * the service's other messages.
 */
#pragma once
// The trip-monitoring service's SOAP contract (document style, utf-8): the port
// SiviraFullWebServiceSoap, the trip types the sender fills (Viagem, Entrega, NotaFiscal, Item)
// and the answer Retorno2, registered with the SOAP runtime at load, and the getter of a port.
//
// Deployment settings, read from the environment:
//   ZORVA_MONITORAMENTO_URL        the service's default address (".../sivirafull/Service.asmx"),
//                                  used when a company's settings name none
//   ZORVA_MONITORAMENTO_NAMESPACE  the service's target namespace, as it publishes it (read at load)
#include "platform/soap/Port.h"

#include <QString>
#include <memory>
#include <vector>

namespace zorva::ravex {

// Leaf of the trip tree, owned by the Itens list of a NotaFiscal. The unique_ptr members make it
// impossible to copy, so an item is built once and its pointer moved into the list. Passing the
// class to its own Record base lets the base reach the static fields function without a virtual
// call.
class Item : public soap::Record<Item> {
public:
    // Holds 0 to 255, narrower than the 16-bit Sequencia of invoices and deliveries. A larger
    // number wraps silently on assignment: 256 is stored as 0 and 257 as 1.
    quint8 Sequencia = 0;
    soap::Optional<QString> Codigo;
    soap::Optional<QString> Descricao;
    soap::Optional<QString> Unidade;
    // The decimals start as null pointers, so an object must be created before a value can be
    // written through them. Null means no value was given, which differs from a decimal holding 0.
    std::unique_ptr<soap::TXSDecimal> Quantidade;
    std::unique_ptr<soap::TXSDecimal> ValorUnitario;
    std::unique_ptr<soap::TXSDecimal> PesoUnitario;
    std::unique_ptr<soap::TXSDecimal> PesoTotalBruto;
    std::unique_ptr<soap::TXSDecimal> PesoTotalLiquido;
    std::unique_ptr<soap::TXSDecimal> PesoLiquidoUnitario;
    // Unit and total figures are separate members. Changing Quantidade from 2 to 3 leaves
    // PesoTotalBruto at its old value until the filler recomputes it.
    std::unique_ptr<soap::TXSDecimal> CubagemUnitaria;
    soap::Optional<QString> Lote;
    std::unique_ptr<soap::TXSDateTime> ValidoAte;
    std::unique_ptr<soap::TXSDateTime> FabricadoEm;
    // Not tied to ValidoAte or FabricadoEm: it stays 0 when those dates are set, and 0 cannot be
    // told apart from a value that was not filled in.
    qint32 DiasValidade = 0;

    // C++ does not list a class's members by itself, so a member added above stays unknown to the
    // SOAP runtime until it is named to it explicitly. The function is static because it describes
    // the type, not one object.
    static void fields(soap::Fields<Item>& f);
};

// Middle level of the tree: owned by an Entrega and itself the owner of its items. Item is
// declared first because the implicit destructor must see the complete type in order to delete the
// pointers in Itens.
class NotaFiscal : public soap::Record<NotaFiscal> {
public:
    // Signed 16-bit, so the highest usable number is 32767. It is not taken from the position in
    // the parent's list; reordering that list leaves the numbers as they were.
    qint16 Sequencia = 0;
    soap::Optional<QString> Numero;
    qint32 Serie = 0;
    soap::Optional<QString> TipoOperacao;
    soap::Optional<QString> Referencia;
    // Start and end are independent pointers. One may be set without the other, and nothing checks
    // that the start comes first.
    std::unique_ptr<soap::TXSDateTime> EstimativaInicio;
    std::unique_ptr<soap::TXSDateTime> EstimativaFim;
    std::unique_ptr<soap::TXSDecimal> Peso;
    std::unique_ptr<soap::TXSDecimal> PesoLiquido;
    std::unique_ptr<soap::TXSDecimal> Cubagem;
    std::unique_ptr<soap::TXSDecimal> Valor;
    soap::Optional<QString> Observacoes;
    soap::Optional<QString> CodigoVendedor;
    soap::Optional<QString> CodigoPromotor;
    soap::Optional<QString> CodigoSupervisor;
    soap::Optional<QString> CodigoGerente;
    soap::Optional<QString> IdVendedor;
    soap::Optional<QString> NomeVendedor;
    soap::Optional<QString> FoneVendedor;
    soap::Optional<QString> EmailVendedor;
    // The supervisor has a code, name, phone and e-mail but no Id member, unlike the seller,
    // promoter and manager. Code that treats the four roles alike has to allow for that gap.
    soap::Optional<QString> NomeSupervisor;
    soap::Optional<QString> FoneSupervisor;
    soap::Optional<QString> EmailSupervisor;
    soap::Optional<QString> IdPromotor;
    soap::Optional<QString> NomePromotor;
    soap::Optional<QString> FonePromotor;
    soap::Optional<QString> EmailPromotor;
    soap::Optional<QString> IdGerente;
    soap::Optional<QString> NomeGerente;
    soap::Optional<QString> FoneGerente;
    soap::Optional<QString> EmailGerente;
    // Each element is a separately allocated Item owned by this list, so add one with std::move
    // and do not delete it elsewhere. The wrapper around the vector leaves room for a list that is
    // absent as well as one that is present but empty.
    soap::Optional<std::vector<std::unique_ptr<Item>>> Itens;
    qint32 DivisaoEmpresarial = 0;
    soap::Optional<QString> NumeroOrdem;
    qint32 QtdCaixas = 0;
    // Applies to this invoice alone. Setting it does not raise PossuiOrdemEspecial on the trip,
    // which has to be set separately.
    bool OrdemEspecial = false;
    // An empty optional means there is no order number, whereas QtdCaixas and DivisaoEmpresarial
    // fall back to 0. Test has_value() before reading it, since dereferencing an empty
    // std::optional is undefined.
    std::optional<qint32> NumeroPedido;

    static void fields(soap::Fields<NotaFiscal>& f);
};

// One stop of a trip, owned by the Entregas list of a Viagem and owning its invoices in turn.
// Destroying the stop destroys its invoices and their items, so raw pointers into that subtree
// must not outlive it.
class Entrega : public soap::Record<Entrega> {
public:
    qint16 Sequencia = 0;
    soap::Optional<QString> Codigo;
    soap::Optional<QString> Referencia;
    // Null stands for an unknown position. A coordinate of 0 is a real place, so do not write 0
    // for a missing one, and set Latitude and Longitude together because the type does not tie
    // them.
    std::unique_ptr<soap::TXSDecimal> Latitude;
    std::unique_ptr<soap::TXSDecimal> Longitude;
    std::unique_ptr<soap::TXSDateTime> EstimativaInicio;
    std::unique_ptr<soap::TXSDateTime> EstimativaFim;
    std::unique_ptr<soap::TXSDecimal> Peso;
    std::unique_ptr<soap::TXSDecimal> Cubagem;
    // Peso, Cubagem and Valor appear again on the invoices and on the trip. They are independent
    // copies at each level, with no total computed from the level below.
    std::unique_ptr<soap::TXSDecimal> Valor;
    soap::Optional<QString> Endereco;
    soap::Optional<QString> Bairro;
    soap::Optional<QString> Cidade;
    soap::Optional<QString> TipoCliente;
    soap::Optional<std::vector<std::unique_ptr<NotaFiscal>>> NotasFiscais;
    qint32 QtdCaixas = 0;
    std::optional<qint32> TempoEntrega;
    // The four receiving times are text, unlike the TXSDateTime estimates above, so the type does
    // not check their format. Whoever fills them must write the form the service expects.
    soap::Optional<QString> IniRecebManha;
    soap::Optional<QString> FimRecebManha;
    soap::Optional<QString> IniRecebTarde;
    soap::Optional<QString> FimRecebTarde;

    static void fields(soap::Fields<Entrega>& f);
};

// Root of the tree passed to ImportarViagem. It owns everything beneath it and cannot be copied,
// so functions should take it by reference or receive it by move.
class Viagem : public soap::Record<Viagem> {
public:
    soap::Optional<QString> Identificador;
    std::unique_ptr<soap::TXSDateTime> EstimativaInicio;
    std::unique_ptr<soap::TXSDateTime> EstimativaFim;
    // The optional ids keep "not given" apart from an id of 0. Assigning 0 makes the value
    // present; leave the member untouched or use std::nullopt to mean absent.
    std::optional<qint32> IdCliente;
    std::optional<qint32> IdEmbarcador;
    std::optional<qint32> IdUnidade;
    soap::Optional<QString> CNPJUnidade;
    std::optional<qint32> IdCooperativa;
    std::optional<qint32> IdTransportadora;
    soap::Optional<QString> CodigoOrigem;
    soap::Optional<QString> Origem;
    soap::Optional<QString> CodigoDestino;
    soap::Optional<QString> Destino;
    // Whole numbers only: 2.5 assigned here would be cut to 2. Both limits are optional because 0
    // and negative values such as -18 are valid temperatures, so no number could serve as the
    // "unset" mark. Nothing enforces that the minimum is below the maximum.
    std::optional<qint32> TemperaturaMinima;
    std::optional<qint32> TemperaturaMaxima;
    // Produto here, and Motorista below, are text members that share their names with record
    // classes declared later. Inside Viagem the plain names mean these strings; the classes would
    // have to be written with their namespace.
    soap::Optional<QString> Produto;
    soap::Optional<QString> Observacoes;
    soap::Optional<QString> Motorista;
    soap::Optional<QString> Placa;
    soap::Optional<QString> FoneMotorista;
    soap::Optional<QString> Tipo;
    std::unique_ptr<soap::TXSDecimal> Peso;
    std::unique_ptr<soap::TXSDecimal> Valor;
    std::unique_ptr<soap::TXSDecimal> Cubagem;
    // An integer rather than a bool, unlike PossuiOrdemEspecial. Assigning a bool converts it to 0
    // or 1.
    qint32 ViagemPrioritaria = 0;
    // The vector keeps insertion order, but Sequencia on each delivery is a separate number.
    // Sorting or removing entries therefore calls for renumbering if the two are meant to match.
    soap::Optional<std::vector<std::unique_ptr<Entrega>>> Entregas;
    soap::Optional<QString> NumeroOrdemCarregamento;
    // Not derived from the deliveries: two stops with 3 and 4 boxes leave this at 0 until the
    // filler writes 7.
    qint32 QtdCaixas = 0;
    bool PossuiOrdemEspecial = false;
    // The loading and pre-cooling times are separate from EstimativaInicio and EstimativaFim, and
    // each may be null on its own.
    std::unique_ptr<soap::TXSDateTime> InicioCarregamento;
    std::unique_ptr<soap::TXSDateTime> FimCarregamento;
    std::unique_ptr<soap::TXSDateTime> InicioPreFrio;

    static void fields(soap::Fields<Viagem>& f);
};

// The answer of the port's operations (XML type "Retorno").
class Retorno2 : public soap::Record<Retorno2> {
public:
    // Starts at 0, so a 0 read here does not by itself tell a value sent by the service from a
    // member that was never set. Look at Mensagem as well before drawing a conclusion.
    qint32 Id = 0;
    soap::Optional<QString> Mensagem;
    // Has the same name as the text identifier on Viagem and the Identificador argument of
    // CancelarViagem, and is separate from the numeric Id.
    soap::Optional<QString> Identificador;

    static void fields(soap::Fields<Retorno2>& f);
};

// The service's other types, declared and registered as it publishes them; nothing fills them.
class DestinatarioProgramacao : public soap::Record<DestinatarioProgramacao> {
public:
    soap::Optional<QString> nrCGCCPFLocalDescarga;
    soap::Optional<QString> dsCliDestino;
    soap::Optional<QString> cdCidDestino;
    std::unique_ptr<soap::TXSDateTime> dtPrevChegada;
    soap::Optional<QString> cdProdutoDestinatario;
    std::unique_ptr<soap::TXSDecimal> vlProdutoDestinatario;
    // Number-like codes are kept as text, which preserves leading zeros: "007" would become 7 in a
    // qint32.
    soap::Optional<QString> nrControleProgramacao1;
    soap::Optional<QString> Observacao;
    soap::Optional<QString> flTrocaNota;
    static void fields(soap::Fields<DestinatarioProgramacao>& f);
};

class programacao : public soap::Record<programacao> {
public:
    soap::Optional<QString> nrProgramacao;
    soap::Optional<QString> cdProduto;
    std::unique_ptr<soap::TXSDecimal> vlPeso;
    soap::Optional<QString> cdTipoCarga;
    soap::Optional<QString> nrCGCCPFLocalCarregamento;
    std::unique_ptr<soap::TXSDateTime> dtPrevIniCarreg;
    std::unique_ptr<soap::TXSDateTime> dtPrevFimCarreg;
    std::unique_ptr<soap::TXSDateTime> dtConfirmacao;
    // Owns its recipients in the same way the trip lists own their elements, and
    // DestinatarioProgramacao has to be complete before this class for the same reason.
    soap::Optional<std::vector<std::unique_ptr<DestinatarioProgramacao>>> destinatarios;
    static void fields(soap::Fields<programacao>& f);
};

class ReturnDataset : public soap::Record<ReturnDataset> {
public:
    soap::Optional<QString> schema;
    static void fields(soap::Fields<ReturnDataset>& f);
};

// Has the same single member as ReturnDataset, yet is an unrelated type: a pointer to one cannot
// be assigned to a pointer to the other.
class ReturnDataset2 : public soap::Record<ReturnDataset2> {
public:
    soap::Optional<QString> schema;
    static void fields(soap::Fields<ReturnDataset2>& f);
};

class sgrAdicionarProgramacaoResult : public soap::Record<sgrAdicionarProgramacaoResult> {
public:
    qint32 ReturnID = 0;
    soap::Optional<QString> ReturnDescription;
    // The trailing underscore keeps the member distinct from the class ReturnDataset, whose name
    // is used as its type on the same line. The pointer may be null, so check it before reading
    // schema.
    std::unique_ptr<ReturnDataset> ReturnDataset_;
    static void fields(soap::Fields<sgrAdicionarProgramacaoResult>& f);
};

class sgrEditarProgramacaoResult : public soap::Record<sgrEditarProgramacaoResult> {
public:
    qint32 ReturnID = 0;
    soap::Optional<QString> ReturnDescription;
    // The member is named as in sgrAdicionarProgramacaoResult, but its type is ReturnDataset2.
    // Code shared between the two results has to be a template or be written twice.
    std::unique_ptr<ReturnDataset2> ReturnDataset_;
    static void fields(soap::Fields<sgrEditarProgramacaoResult>& f);
};

class sgrCancelaProgramacaoResult2 : public soap::Record<sgrCancelaProgramacaoResult2> {
public:
    qint32 Codigo = 0;
    soap::Optional<QString> Mensagem;
    static void fields(soap::Fields<sgrCancelaProgramacaoResult2>& f);
};

// One row of the reservation list held by sgrRetornaReservasCliente. Apart from the four dates,
// the columns are text, including codes and the status, so comparisons are string comparisons and
// "10" sorts before "9".
class Table1 : public soap::Record<Table1> {
public:
    soap::Optional<QString> CDMONIT;
    soap::Optional<QString> CDPROGRAMACAO;
    soap::Optional<QString> NRPLACA;
    soap::Optional<QString> CARRETA1;
    soap::Optional<QString> NRCPFMOT;
    soap::Optional<QString> DSMOT;
    soap::Optional<QString> FLSITUACAO;
    soap::Optional<QString> DSFLSITUACAO;
    soap::Optional<QString> CDCIDORIG;
    soap::Optional<QString> DSNOMECIDORIG;
    soap::Optional<QString> CDCIDDEST;
    soap::Optional<QString> DSNOMECIDDEST;
    soap::Optional<QString> NRCONTROLEPROGRAMACAO1;
    soap::Optional<QString> NRCONTROLEPROGRAMACAO2;
    soap::Optional<QString> NRCONTROLEPROGRAMACAO3;
    soap::Optional<QString> NRCONTROLEPROGRAMACAO4;
    soap::Optional<QString> NRCONTROLEPROGRAMACAO6;
    std::unique_ptr<soap::TXSDateTime> DTINCL;
    soap::Optional<QString> CARACTERISTICAVEICULO;
    soap::Optional<QString> DSNOMEDESTINATARIO;
    std::unique_ptr<soap::TXSDateTime> DTPREVORIG;
    std::unique_ptr<soap::TXSDateTime> DTPREVCHEGADA;
    std::unique_ptr<soap::TXSDateTime> DTULTPOS;
    soap::Optional<QString> PROGRAMADORINCLUSAO;
    static void fields(soap::Fields<Table1>& f);
};

class sgrRetornaReservasCliente : public soap::Record<sgrRetornaReservasCliente> {
public:
    // The member is called Table while its element type is Table1. The rows are owned here and
    // disappear with the container.
    soap::Optional<std::vector<std::unique_ptr<Table1>>> Table;
    static void fields(soap::Fields<sgrRetornaReservasCliente>& f);
};

class sgrRetornaReservasClienteResult2 : public soap::Record<sgrRetornaReservasClienteResult2> {
public:
    // Single owned child that adds a level of nesting: reaching a row means passing this pointer,
    // which may be null, then the optional list, then the row's own pointer.
    std::unique_ptr<sgrRetornaReservasCliente> sgrRetornaReservasCliente_;
    static void fields(soap::Fields<sgrRetornaReservasClienteResult2>& f);
};

// A returned item that carries its own reason, sector and area, so it can differ from the reason
// given on the Anomalia that owns it.
class ItemAnomalia : public soap::Record<ItemAnomalia> {
public:
    soap::Optional<QString> Codigo;
    std::unique_ptr<soap::TXSDecimal> QtdeDevolvida;
    std::unique_ptr<soap::TXSDecimal> PesoBrutoDevolvido;
    std::unique_ptr<soap::TXSDecimal> PesoLiquidoDevolvido;
    soap::Optional<QString> NFDevolucao;
    soap::Optional<QString> SerieNFDevolucao;
    soap::Optional<QString> CodigoMotivo;
    soap::Optional<QString> Motivo;
    // IdSetor and Setor are set independently, as are IdArea and Area. An id of 0 is also the
    // default, so it does not prove that a sector was given.
    qint32 IdSetor = 0;
    soap::Optional<QString> Setor;
    qint32 IdArea = 0;
    soap::Optional<QString> Area;
    static void fields(soap::Fields<ItemAnomalia>& f);
};

class Anomalia : public soap::Record<Anomalia> {
public:
    qint32 TipoRetorno = 0;
    soap::Optional<QString> SenhaControle;
    soap::Optional<QString> CodigoMotivo;
    soap::Optional<QString> Motivo;
    qint32 IdSetor = 0;
    soap::Optional<QString> Setor;
    qint32 IdArea = 0;
    soap::Optional<QString> Area;
    soap::Optional<QString> Observacao;
    qint32 IdUsuario = 0;
    qint32 IdOperador = 0;
    soap::Optional<QString> LoginUsuario;
    soap::Optional<QString> Operador;
    soap::Optional<QString> NumeroViagem;
    soap::Optional<QString> CNPJUnidade;
    soap::Optional<QString> NumeroNF;
    // Text here, whereas Serie on NotaFiscal and NotaEntregue is a qint32. Matching the two needs
    // a conversion: "001" and 1 agree as numbers but not as strings.
    soap::Optional<QString> SerieNF;
    soap::Optional<QString> Placa;
    qint32 IdViagem = 0;
    bool DevolucaoContabil = false;
    // The owned lines of this return. Their quantities and weights are not summed anywhere in
    // Anomalia.
    soap::Optional<std::vector<std::unique_ptr<ItemAnomalia>>> ItensDevolvidos;
    static void fields(soap::Fields<Anomalia>& f);
};

// Differs from ItemAnomalia in having a returned value and volume but no reason, sector or area.
// The reason for these lines is held on the owning RetornoDevolucao.
class ItemDevolucao : public soap::Record<ItemDevolucao> {
public:
    soap::Optional<QString> Codigo;
    std::unique_ptr<soap::TXSDecimal> QtdeDevolvida;
    std::unique_ptr<soap::TXSDecimal> ValorDevolvido;
    std::unique_ptr<soap::TXSDecimal> PesoBrutoDevolvido;
    std::unique_ptr<soap::TXSDecimal> PesoLiquidoDevolvido;
    std::unique_ptr<soap::TXSDecimal> CubagemDevolida;
    soap::Optional<QString> NFDevolucao;
    soap::Optional<QString> SerieNFDevolucao;
    static void fields(soap::Fields<ItemDevolucao>& f);
};

// A narrower relative of Anomalia: it has no sector, area, user, operator or invoice series. The
// two are not related by inheritance, so converting between them means copying member by member
// and moving or rebuilding the items.
class RetornoDevolucao : public soap::Record<RetornoDevolucao> {
public:
    qint32 TipoRetorno = 0;
    soap::Optional<QString> SenhaControle;
    soap::Optional<QString> CodigoMotivo;
    soap::Optional<QString> Motivo;
    soap::Optional<QString> NumeroViagem;
    soap::Optional<QString> CNPJUnidade;
    soap::Optional<QString> NumeroNF;
    soap::Optional<QString> Placa;
    qint32 IdViagem = 0;
    soap::Optional<std::vector<std::unique_ptr<ItemDevolucao>>> ItensDevolvidos;
    static void fields(soap::Fields<RetornoDevolucao>& f);
};

class CoordenadaRoteiro : public soap::Record<CoordenadaRoteiro> {
public:
    std::unique_ptr<soap::TXSDecimal> Latitude;
    std::unique_ptr<soap::TXSDecimal> Longitude;
    // The position is stored as a number beside the point and is independent of its place in
    // Coordenadas. Code that walks the route must decide which of the two orders it follows.
    qint32 Orderm = 0;
    static void fields(soap::Fields<CoordenadaRoteiro>& f);
};

class RoteiroViagem : public soap::Record<RoteiroViagem> {
public:
    soap::Optional<QString> Identificador;
    soap::Optional<QString> Placa;
    soap::Optional<std::vector<std::unique_ptr<CoordenadaRoteiro>>> Coordenadas;
    soap::Optional<QString> Observacoes;
    static void fields(soap::Fields<RoteiroViagem>& f);
};

class Indicadores : public soap::Record<Indicadores> {
public:
    qint32 TripId = 0;
    // The figures are nullable, so a missing indicator stays distinct from a measured 0. Check the
    // pointer before using it in an average, or absent values would be dereferenced as null.
    std::unique_ptr<soap::TXSDecimal> EfetividadeNF;
    std::unique_ptr<soap::TXSDecimal> Devolucao;
    std::unique_ptr<soap::TXSDecimal> Reentrega;
    std::unique_ptr<soap::TXSDecimal> ViagensAprovadasFrio;
    std::unique_ptr<soap::TXSDecimal> Homologacao;
    std::unique_ptr<soap::TXSDecimal> Largada;
    soap::Optional<QString> Motivo;
    static void fields(soap::Fields<Indicadores>& f);
};

class EntregaPlanejada : public soap::Record<EntregaPlanejada> {
public:
    qint32 Id = 0;
    std::unique_ptr<soap::TXSDateTime> DataCriacao;
    soap::Optional<QString> CodigoCliente;
    qint32 IdReferencia = 0;
    std::unique_ptr<soap::TXSDecimal> PesoTotal;
    std::unique_ptr<soap::TXSDecimal> PesoLiquidoTotal;
    std::unique_ptr<soap::TXSDecimal> CubagemTotal;
    std::unique_ptr<soap::TXSDecimal> ValorTotal;
    qint32 QtdCaixas = 0;
    // A 32-bit number here, while Entrega uses 16 bits. Copying a value above 32767 into an
    // Entrega would not preserve it.
    qint32 Sequencia = 0;
    soap::Optional<QString> Observacoes;
    qint32 Status = 0;
    std::unique_ptr<soap::TXSDateTime> EstimativaInicio;
    std::unique_ptr<soap::TXSDateTime> EstimativaFim;
    static void fields(soap::Fields<EntregaPlanejada>& f);
};

class ViagemPlanejada : public soap::Record<ViagemPlanejada> {
public:
    qint32 Id = 0;
    soap::Optional<QString> Identificador;
    std::unique_ptr<soap::TXSDateTime> DataCriacao;
    std::unique_ptr<soap::TXSDateTime> DataEstimada;
    soap::Optional<QString> CodigoRota;
    qint32 IdVeiculo = 0;
    std::unique_ptr<soap::TXSDecimal> PesoTotal;
    std::unique_ptr<soap::TXSDecimal> PesoLiquidoTotal;
    std::unique_ptr<soap::TXSDecimal> CubagemTotal;
    std::unique_ptr<soap::TXSDecimal> ValorTotal;
    qint32 QtdCaixas = 0;
    // Stored apart from the size of Entregas. The object can hold a count of 5 with no list at
    // all, so do not use this as a loop bound over the list.
    qint32 QtdEntregas = 0;
    std::unique_ptr<soap::TXSDateTime> DataConfirmacao;
    soap::Optional<QString> Observacoes;
    // These four ids are optional, whereas IdVeiculo above is a plain integer whose default of 0
    // looks the same as a given 0.
    std::optional<qint32> IdEmbarcador;
    std::optional<qint32> IdUnidade;
    std::optional<qint32> IdCooperativa;
    std::optional<qint32> IdTransportadora;
    qint32 Status = 0;
    soap::Optional<QString> Placa;
    soap::Optional<QString> CNPJUnidade;
    soap::Optional<QString> OrdemEmbarque;
    soap::Optional<QString> Doca;
    soap::Optional<std::vector<std::unique_ptr<EntregaPlanejada>>> Entregas;
    static void fields(soap::Fields<ViagemPlanejada>& f);
};

class StatusVeiculo2 : public soap::Record<StatusVeiculo2> {
public:
    soap::Optional<QString> Placa;
    soap::Optional<QString> Status;
    // Numeric counterpart of the Status text. Both are plain members, so changing one leaves the
    // other as it was.
    qint32 CodigoStatus = 0;
    static void fields(soap::Fields<StatusVeiculo2>& f);
};

class NotaEntregue : public soap::Record<NotaEntregue> {
public:
    soap::Optional<QString> Identificador;
    qint32 IdViagem = 0;
    soap::Optional<QString> Placa;
    // Text, not a NotaFiscal object; the underscore keeps it apart from the class of that name.
    soap::Optional<QString> NotaFiscal_;
    qint32 Serie = 0;
    std::unique_ptr<soap::TXSDateTime> InicioEntrega;
    std::unique_ptr<soap::TXSDateTime> ConclusaoEntrega;
    bool EntregaManual = false;
    qint32 IdOperador = 0;
    soap::Optional<QString> Operador;
    static void fields(soap::Fields<NotaEntregue>& f);
};

class Pessoa : public soap::Record<Pessoa> {
public:
    soap::Optional<QString> Cargo;
    soap::Optional<QString> Celular;
    soap::Optional<QString> Codigo;
    soap::Optional<QString> Email;
    soap::Optional<QString> Fone;
    soap::Optional<QString> Nome;
    static void fields(soap::Fields<Pessoa>& f);
};

class Motorista : public soap::Record<Motorista> {
public:
    soap::Optional<QString> Apelido;
    soap::Optional<QString> Nome;
    soap::Optional<QString> Endereco;
    soap::Optional<QString> Complemento;
    soap::Optional<QString> Cep;
    soap::Optional<QString> Cidade;
    soap::Optional<QString> Estado;
    soap::Optional<QString> RG;
    soap::Optional<QString> CPF;
    soap::Optional<QString> CNH;
    soap::Optional<QString> Categoria;
    soap::Optional<QString> TelefoneCasa;
    soap::Optional<QString> Celular;
    soap::Optional<QString> Email;
    std::unique_ptr<soap::TXSDateTime> DataAdmissao;
    std::unique_ptr<soap::TXSDateTime> DataDemissao;
    // Set independently of DataDemissao: filling in a dismissal date does not clear the flag, and
    // a new object starts as inactive.
    bool Ativo = false;
    std::unique_ptr<soap::TXSDateTime> LicencaMotoristaVencimento;
    std::unique_ptr<soap::TXSDateTime> DataLicenca;
    soap::Optional<QString> NomePai;
    soap::Optional<QString> NomeMae;
    qint32 TempoServico = 0;
    std::unique_ptr<soap::TXSDateTime> DataValidadeCNH;
    soap::Optional<QString> TelefoneTrabalho;
    static void fields(soap::Fields<Motorista>& f);
};

class Cliente : public soap::Record<Cliente> {
public:
    std::unique_ptr<soap::TXSDecimal> Latitude;
    std::unique_ptr<soap::TXSDecimal> Longitude;
    soap::Optional<QString> Nome;
    soap::Optional<QString> Cidade;
    soap::Optional<QString> Codigo;
    soap::Optional<QString> Endereco;
    soap::Optional<QString> Email;
    soap::Optional<QString> Telefone;
    soap::Optional<QString> Cep;
    soap::Optional<QString> Bairro;
    static void fields(soap::Fields<Cliente>& f);
};

class Transportadora : public soap::Record<Transportadora> {
public:
    soap::Optional<QString> Nome;
    soap::Optional<QString> NomeFantasia;
    soap::Optional<QString> CNPJ;
    soap::Optional<QString> Endereco;
    soap::Optional<QString> Complemento;
    soap::Optional<QString> CEP;
    soap::Optional<QString> Cidade;
    soap::Optional<QString> Estado;
    soap::Optional<QString> Fone;
    soap::Optional<QString> Fax;
    soap::Optional<QString> Celular;
    soap::Optional<QString> Fone2;
    soap::Optional<QString> Email;
    soap::Optional<QString> Skype;
    soap::Optional<QString> Email2;
    soap::Optional<QString> EmailsPanico;
    soap::Optional<QString> Observacoes;
    soap::Optional<QString> Website;
    // Both flags start false and are independent, so the type allows either, both or neither to be
    // set.
    bool Unidade = false;
    bool Cooperativa = false;
    static void fields(soap::Fields<Transportadora>& f);
};

class Produto : public soap::Record<Produto> {
public:
    soap::Optional<QString> Codigo;
    soap::Optional<QString> Descricao;
    std::unique_ptr<soap::TXSDecimal> Peso;
    std::unique_ptr<soap::TXSDecimal> Cubagem;
    std::unique_ptr<soap::TXSDecimal> Valor;
    soap::Optional<QString> Unidade;
    qint32 Status = 0;
    static void fields(soap::Fields<Produto>& f);
};


// The element classes of the answers the HTTP interfaces declare: the same fields under the same name.
class Retorno : public Retorno2 {};
// Adds no members and inherits the static fields function, whose parameter still names
// StatusVeiculo2. A StatusVeiculo can be passed where a StatusVeiculo2 reference is expected, but
// not the other way round.
class StatusVeiculo : public StatusVeiculo2 {};

// Client side of the service. It adds no data members to soap::Port and takes over its
// constructors, so whatever connection state there is lives in the base and these methods
// contribute the typed signatures.
class SiviraFullWebServiceSoap : public soap::Port {
public:
    using Port::Port;

    // Takes the trip by const reference, so the caller keeps ownership of the tree and must keep
    // it alive and unchanged during the call. The answer comes back by value and does not depend
    // on the trip's lifetime.
    Retorno2 ImportarViagem(const QString& Login, const QString& Senha, const Viagem& viagem);
    // Names the trip by number and by text identifier, and IdViagem, being a plain qint32, has no
    // separate "absent" state. The other five arguments are strings, so two of them swapped would
    // still compile; check the order at each call. Anomalia is text here, not the Anomalia record.
    Retorno2 CancelarViagem(const QString& Login, const QString& Senha, qint32 IdViagem, const QString& Identificador,
                            const QString& Cnpj, const QString& Anomalia);
};

} // namespace zorva::ravex

namespace zorva {

using ravex::SiviraFullWebServiceSoap;

// The namespace the service publishes (ZORVA_MONITORAMENTO_NAMESPACE, read at load).
QString NamespaceMonitoramento();

// Registers the port, the two HTTP interfaces of the service and the trip types; a second call
// changes nothing.
void RegistraSiviraFullWebService();

// Without usarWSDL the port posts to endereco, or to the default address when it is empty. With
// usarWSDL, endereco (or the default address + "?WSDL") is the WSDL location of the service
// "SiviraFullWebService", which publishes the endpoint at the same address.
std::unique_ptr<SiviraFullWebServiceSoap> ObterServicoMonitoramento(bool usarWSDL = false, const QString& endereco = {},
                                                                    net::HttpClient* clienteHTTP = nullptr);

} // namespace zorva
