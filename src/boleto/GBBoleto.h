#pragma once
// The boleto pack: the title object that the generator fills (beneficiary with its bank
// account, payer, guarantor, dates, values, carteira, species, instructions), the per-bank
// layouts that turn it into the nosso número with its check digit, the free field, the bar code
// and the typeable line, and the rendering of the boleto as a PDF in the FEBRABAN layout (payer's
// receipt above, compensation slip with the Interleaved 2 of 5 bar code below).
//
// Banks with a layout: 001, 033, 104, 237 (and 107 and 741, which the generator hands over as
// 237), 341 and 756. Any other bank raises ErroBancoNaoSuportado before anything is computed;
// a sub-layout of a carried bank that the pack does not build (Banco do Brasil agreements of 8
// digits, Caixa's SICOB and SINCO codes, a Sicoob modality other than 01 to 03) raises ErroBoleto
// with a message naming it, never a bar code of another layout.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace zorva::gb {

class ErroBoleto : public std::runtime_error {
public:
    explicit ErroBoleto(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

class ErroBancoNaoSuportado : public ErroBoleto {
public:
    using ErroBoleto::ErroBoleto;
};

// An amount of money in whole cents. A double (a column as the database hands it over) becomes
// the cents its decimal form shows (its first 15 significant digits), rounded half away from zero:
// 0,005 is one cent, 1.234,565 is 123.457 cents, whatever binary value stands behind the double.
class TgbValor {
public:
    TgbValor() = default;
    TgbValor(double valor); // NOLINT: the generator assigns the columns' doubles as they come
    static TgbValor deCentavos(qint64 centavos);

    qint64 centavos() const { return centavos_; }
    double toDouble() const { return double(centavos_) / 100; }
    bool isZero() const { return centavos_ == 0; }

    friend bool operator==(const TgbValor& a, const TgbValor& b) { return a.centavos_ == b.centavos_; }
    friend bool operator<(const TgbValor& a, const TgbValor& b) { return a.centavos_ < b.centavos_; }
    friend bool operator>(const TgbValor& a, const TgbValor& b) { return b < a; }

private:
    qint64 centavos_ = 0;
};

enum TTipoInscricao { tiPessoaFisica, tiPessoaJuridica };
enum TAceiteDocumento { adSim, adNao };
enum TSimNao { aSim, aNao };
enum TEspecieDocumento { edRecibo, edDuplicataMercantil, edDuplicataMercantialIndicacao, edFatura };
enum TTipoOcorrencia { toRemessaRegistrar };
enum TEmissaoBoleto { ebClienteEmite };

struct TgbEndereco {
    QString Rua;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString Estado;
    QString CEP;
};

struct TgbPessoa {
    QString Nome;
    QString RazaoSocial;
    TTipoInscricao TipoInscricao = tiPessoaFisica;
    QString NumeroCPFCGC;
    TgbEndereco Endereco;
};

struct TgbBanco {
    QString Codigo; // padded to three digits by the layouts
};

struct TgbContaBancaria {
    TgbBanco Banco;
    QString CodigoAgencia;
    QString DigitoAgencia;
    QString PostoAgencia;
    QString NumeroConta;
    QString DigitoConta;
    QString BancoCorrespondente;
    QString CodigoAgenciaCorrespondente;
    QString DigitoAgenciaCorrespondente;
    QString NumeroContaCorrespondente;
    QString DigitoContaCorrespondente;
    QString CIP;
    QString TipoConta;
    QString UsoBanco;
    QString TipoContrato;
    QString NumeroContrato;
    QString DigitoContrato;
    int ImprimirDigitoBoleto = 0;
    int NossoNumeroRegraPadrao = 0;
    QString BoletoResponsabilidade;
};

struct TgbCedente : TgbPessoa {
    QString EnderecoCedente;
    QString IdentificacaoEmpresa;
    QString CodigoEmpresaBanco;
    QString CodigoCedente;
    QString DigitoCodigoCedente;
    QString CodigoConvenio;
    QString LinhaDigitavelRecibPagador;
    bool Cedente7posicoes = false;
    TgbContaBancaria ContaBancaria;
};

// The codes of a filled title.
struct TgbCodigoBarra {
    QString Codigo;          // 44 digits
    QString LinhaDigitavel;  // as printed, with dots and blanks
};

class TgbTitulo {
public:
    // Back to the values the generator starts each title from.
    void Limpar();

    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    QString LocalPagamento;
    QDate DataVencimento;
    QString DataJuliana;
    QString Parcela;
    int TipoIdentificadorBoleto = 4;
    int CobrancaRegistrada = 1;
    TgbCedente Cedente;
    TgbPessoa Sacado;
    TgbPessoa SacadoAvalista;
    QString NossoNumero;
    QString NumeroDocumento;
    QDate DataDocumento;
    QDateTime DataProcessamento;
    QString Carteira;
    TAceiteDocumento AceiteDocumento = adNao;
    TEspecieDocumento EspecieDocumento = edRecibo;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    TSimNao ImprimeComprovanteEntrega = aNao;
    TSimNao ImprimeFichaRegistro = aNao;
    TgbValor ValorDocumento;
    TgbValor ValorAbatimento;
    QDate DataAbatimento;
    TgbValor ValorDesconto;
    QDate DataDesconto;
    TgbValor ValorMoraJuros;
    TgbValor DescontoAbatimento;
    QStringList Instrucoes;
    int GeraObsevacaoPadraoVariaveis = 0;

    // The bank code the layouts work with (three digits).
    QString CodigoBanco() const;
    // The bank's check digit as printed beside its code ("001-9").
    QString CodigoBancoComDigito() const;
    // The nosso número as the bank prints it, with its check digit where the bank has one.
    QString NossoNumeroComDigito() const;
    // "agência / código do beneficiário" as the bank prints it.
    QString AgenciaCodigoCedente() const;
    // The 25-digit free field of the bar code.
    QString CampoLivre() const;
    // Bar code and typeable line. Throws ErroBancoNaoSuportado for a bank without layout and
    // ErroBoleto (or ErroCodigoBoleto) when a value does not fit the layout or the code.
    TgbCodigoBarra CodigoBarra() const;
    // The instruction lines printed on the boleto: the given instructions, then the value lines.
    QStringList InstrucoesImpressas() const;

    // Renders the boleto as a PDF in the folder and returns its path; the printed instruction
    // lines are appended to `instrucoes`. The file is named after the document number and the
    // nosso número, made unique in the folder.
    QString GerarPDF(const QString& pasta, QStringList& instrucoes) const;
};

// The banks that have a layout, as three-digit codes.
QStringList BancosSuportados();
bool BancoSuportado(const QString& codigo);

} // namespace zorva::gb
