#pragma once
// The cargo-insurance endorsement of a CT-e at its insurer (the integrations' AverbarCTe): the
// manager screen endorses the CT-es it sends, resolves and cancels. The integration registers
// itself at load; until then the stand-in answers that the insurer uses no web service, so
// nothing is endorsed and nothing is stored.
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace zorva {

enum TTipoRetorno { trAverbado, trErroAverbacao, trTeste, trNaoUtilizaWebService, trNaoPossuiSeguradora };

struct TXMLAverbacao {
    QString XML;
    QString NumDoc;
    QString SerieDoc;
    QString FilialDoc;
    QString CNPJEmissor;
    QString DataAverbacao;
    QString HoraAverbacao;
    QString ProtocoloAverbacao;
    QString CodigoErro;
    QString ValorEnviado;
    QString ValorEsperado;
    QString Limite;
    QString DescCompletaErro;
    TTipoRetorno tipoRetorno = trNaoUtilizaWebService;
};

class ServicoAverbacao {
public:
    virtual ~ServicoAverbacao() = default;
    // modo 0 endorses the emission, 1 its cancellation; the reply goes into retorno.
    virtual void AverbarCTe(int modo, TXMLAverbacao& retorno, double idCte) = 0;

    // The stand-in of a build without the integration.
    static std::unique_ptr<ServicoAverbacao> Indisponivel(QWidget* dono);
};

} // namespace zorva
