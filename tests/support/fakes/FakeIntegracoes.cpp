#include "FakeIntegracoes.h"

namespace zorva::fakes {

namespace {

class Reclassificacao : public ServicoReclassificacao {
public:
    explicit Reclassificacao(FakeReclassificacao& fake) : fake_(fake) {}
    void Post_Reclassificacao(double romaneio, const QString& operacao, QString& resultado, const QString& retornoJson,
                              const QString& tipo) override
    {
        const ChamadaReclassificacao chamada{romaneio, operacao, retornoJson, tipo};
        fake_.chamadas << chamada;
        if (fake_.aoChamar)
            fake_.aoChamar(chamada);
        resultado = fake_.resposta;
    }

private:
    FakeReclassificacao& fake_;
};

class Checkout : public ServicoCieloCheckout {
public:
    explicit Checkout(FakeCieloCheckout& fake) : fake_(fake) {}
    void ConsultarPagamentoCheckoutOrderNumber(const QString& pedido, QString&, QString& resultado) override
    {
        responder(QStringLiteral("consulta"), pedido, resultado);
    }
    void CapturarTransacao(const QString& pedido, QString&, QString& resultado) override
    {
        responder(QStringLiteral("captura"), pedido, resultado);
    }

private:
    void responder(const QString& operacao, const QString& pedido, QString& resultado)
    {
        fake_.chamadas << ChamadaCheckout{operacao, pedido};
        resultado = fake_.respostaPorPedido.value(pedido, fake_.resposta);
    }
    FakeCieloCheckout& fake_;
};

} // namespace

std::function<std::unique_ptr<ServicoReclassificacao>(QWidget*)> FakeReclassificacao::fabrica()
{
    return [this](QWidget*) { return std::make_unique<Reclassificacao>(*this); };
}

std::function<std::unique_ptr<ServicoCieloCheckout>(QWidget*)> FakeCieloCheckout::fabrica()
{
    return [this](QWidget*) { return std::make_unique<Checkout>(*this); };
}

} // namespace zorva::fakes
