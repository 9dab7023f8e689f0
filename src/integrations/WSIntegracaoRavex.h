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

namespace zorva {

class Item : public soap::Record<Item> {
public:
    quint8 Sequencia = 0;
    soap::Optional<QString> Codigo;
    soap::Optional<QString> Descricao;
    soap::Optional<QString> Unidade;
    std::unique_ptr<soap::TXSDecimal> Quantidade;
    std::unique_ptr<soap::TXSDecimal> ValorUnitario;
    std::unique_ptr<soap::TXSDecimal> PesoUnitario;
    std::unique_ptr<soap::TXSDecimal> PesoTotalBruto;
    std::unique_ptr<soap::TXSDecimal> PesoTotalLiquido;
    std::unique_ptr<soap::TXSDecimal> PesoLiquidoUnitario;
    std::unique_ptr<soap::TXSDecimal> CubagemUnitaria;
    soap::Optional<QString> Lote;
    std::unique_ptr<soap::TXSDateTime> ValidoAte;
    std::unique_ptr<soap::TXSDateTime> FabricadoEm;
    qint32 DiasValidade = 0;

    static void fields(soap::Fields<Item>& f);
};

class NotaFiscal : public soap::Record<NotaFiscal> {
public:
    qint16 Sequencia = 0;
    soap::Optional<QString> Numero;
    qint32 Serie = 0;
    soap::Optional<QString> TipoOperacao;
    soap::Optional<QString> Referencia;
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
    soap::Optional<std::vector<std::unique_ptr<Item>>> Itens;
    qint32 DivisaoEmpresarial = 0;
    soap::Optional<QString> NumeroOrdem;
    qint32 QtdCaixas = 0;
    bool OrdemEspecial = false;
    std::optional<qint32> NumeroPedido;

    static void fields(soap::Fields<NotaFiscal>& f);
};

class Entrega : public soap::Record<Entrega> {
public:
    qint16 Sequencia = 0;
    soap::Optional<QString> Codigo;
    soap::Optional<QString> Referencia;
    std::unique_ptr<soap::TXSDecimal> Latitude;
    std::unique_ptr<soap::TXSDecimal> Longitude;
    std::unique_ptr<soap::TXSDateTime> EstimativaInicio;
    std::unique_ptr<soap::TXSDateTime> EstimativaFim;
    std::unique_ptr<soap::TXSDecimal> Peso;
    std::unique_ptr<soap::TXSDecimal> Cubagem;
    std::unique_ptr<soap::TXSDecimal> Valor;
    soap::Optional<QString> Endereco;
    soap::Optional<QString> Bairro;
    soap::Optional<QString> Cidade;
    soap::Optional<QString> TipoCliente;
    soap::Optional<std::vector<std::unique_ptr<NotaFiscal>>> NotasFiscais;
    qint32 QtdCaixas = 0;
    std::optional<qint32> TempoEntrega;
    soap::Optional<QString> IniRecebManha;
    soap::Optional<QString> FimRecebManha;
    soap::Optional<QString> IniRecebTarde;
    soap::Optional<QString> FimRecebTarde;

    static void fields(soap::Fields<Entrega>& f);
};

class Viagem : public soap::Record<Viagem> {
public:
    soap::Optional<QString> Identificador;
    std::unique_ptr<soap::TXSDateTime> EstimativaInicio;
    std::unique_ptr<soap::TXSDateTime> EstimativaFim;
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
    std::optional<qint32> TemperaturaMinima;
    std::optional<qint32> TemperaturaMaxima;
    soap::Optional<QString> Produto;
    soap::Optional<QString> Observacoes;
    soap::Optional<QString> Motorista;
    soap::Optional<QString> Placa;
    soap::Optional<QString> FoneMotorista;
    soap::Optional<QString> Tipo;
    std::unique_ptr<soap::TXSDecimal> Peso;
    std::unique_ptr<soap::TXSDecimal> Valor;
    std::unique_ptr<soap::TXSDecimal> Cubagem;
    qint32 ViagemPrioritaria = 0;
    soap::Optional<std::vector<std::unique_ptr<Entrega>>> Entregas;
    soap::Optional<QString> NumeroOrdemCarregamento;
    qint32 QtdCaixas = 0;
    bool PossuiOrdemEspecial = false;
    std::unique_ptr<soap::TXSDateTime> InicioCarregamento;
    std::unique_ptr<soap::TXSDateTime> FimCarregamento;
    std::unique_ptr<soap::TXSDateTime> InicioPreFrio;

    static void fields(soap::Fields<Viagem>& f);
};

// The answer of the port's operations (XML type "Retorno").
class Retorno2 : public soap::Record<Retorno2> {
public:
    qint32 Id = 0;
    soap::Optional<QString> Mensagem;
    soap::Optional<QString> Identificador;

    static void fields(soap::Fields<Retorno2>& f);
};

class SiviraFullWebServiceSoap : public soap::Port {
public:
    using Port::Port;

    Retorno2 ImportarViagem(const QString& Login, const QString& Senha, const Viagem& viagem);
    Retorno2 CancelarViagem(const QString& Login, const QString& Senha, qint32 IdViagem, const QString& Identificador,
                            const QString& Cnpj, const QString& Anomalia);
};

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
