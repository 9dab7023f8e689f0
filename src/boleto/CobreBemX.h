#pragma once
// The CobreBemX boleto component ("CobreBemX.ContaCorrente") as the generator drives it: an
// account with its e-mail and print defaults and the documents it prints without preview. The
// component is a Windows ActiveX server; on this system the stand-in says it is not available,
// and tests register a recorder.
#include "cte/ServicoTela.h"

#include <QString>
#include <vector>

namespace zorva {

struct TDocumentoCobreBemX {
    QString NumeroDocumento;
    QString NomeSacado;
    QString CPFSacado;
    QString CNPJSacado;
    QString EnderecoSacado;
    QString BairroSacado;
    QString CidadeSacado;
    QString EstadoSacado;
    QString CepSacado;
    QString DataDocumento;
    QString DataVencimento;
    QString DataProcessamento;
    double ValorDocumento = 0;
    double ValorJurosDiaAtraso = 0;
    double PercentualJurosDiaAtraso = 0;
    double valorMultaAtraso = 0;
    double PercentualMultaAtraso = 0;
    double ValorDesconto = 0;
    double ValorOutrosAcrescimos = 0;
    QString LayoutBoleto;
    QString HTMLReciboPersonalizado;
    QString Demonstrativo;
    QString InstrucoesCaixa;
    QString EmailSacadoNome;
    QString EmailSacadoEndereco;
    int Imprime = 0;
    int EnviaEmail = 0;
    int GravaRemessa = 0;
    QString NossoNumero;
    bool CalculaDacNossoNumero = false;
};

struct TContaCobreBemX {
    QString CodigoAgencia;
    QString NumeroContaCorrente;
    QString CodigoCedente;
    QString InicioNossoNumero;
    QString FimNossoNumero;
    QString ProximoNossoNumero;
    QString SmtpServidor;
    int SmtpPorta = 0;
    QString SmtpUsuario;
    QString SmtpSenha; // handed to the component only; never logged
    QString URLImagensCodigoBarras;
    QString URLLogotipo;
    QString Assunto;
    QString EmailFromEndereco;
    QString EmailFromNome;
    int FormaEnvio = 0;
    QString CaminhoImagensCodigoBarras;
    QString ArquivoLogotipo;
    int MargemSuperior = 0;
};

class TCobreBemX {
public:
    virtual ~TCobreBemX() = default;
    // The length of the component's nosso-número mask.
    virtual int MascaraNossoNumero() const = 0;
    virtual void ImprimeBoletosSemPreview(const TContaCobreBemX& conta, const std::vector<TDocumentoCobreBemX>& documentos) = 0;

    // Creating the component on this system fails with a message naming it.
    static std::unique_ptr<TCobreBemX> Indisponivel(QWidget* dono);
};

} // namespace zorva
