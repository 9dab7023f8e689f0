#pragma once
// The integrations the NF-e road of the manager screen tells: the reclassification webhook of a
// loading list (TReclassificacao) and the card checkout of an order (TCieloCheckout). Each
// integration registers itself at load (ServicoTela<...>::Registra); until then the stand-in
// answers that the service is not part of this build, which the callers treat as a failure.
#include <QString>
#include <memory>

class QWidget;

namespace zorva {

class ServicoReclassificacao {
public:
    virtual ~ServicoReclassificacao() = default;
    // Posts a loading list's reclassification; resultado is "OK" when posted, the error otherwise.
    virtual void Post_Reclassificacao(double romaneio, const QString& operacao, QString& resultado,
                                      const QString& retornoJson, const QString& tipoReclassificacao) = 0;

    static std::unique_ptr<ServicoReclassificacao> Indisponivel(QWidget* dono);
};

class ServicoCieloCheckout {
public:
    virtual ~ServicoCieloCheckout() = default;
    // Both answer "OK" in resultado on success, the error text otherwise; neither raises.
    virtual void ConsultarPagamentoCheckoutOrderNumber(const QString& pedido, QString& json, QString& resultado) = 0;
    virtual void CapturarTransacao(const QString& pedido, QString& json, QString& resultado) = 0;

    static std::unique_ptr<ServicoCieloCheckout> Indisponivel(QWidget* dono);
};

} // namespace zorva
