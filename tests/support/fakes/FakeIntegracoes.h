#pragma once
// The integrations the NF-e road of the manager screen tells, as tests see them: the loading
// list's reclassification webhook and the card checkout. Each records its calls and answers from
// a script; a test registers it in place of the stand-in:
//
//     fakes::FakeReclassificacao webhook;
//     ServicoTela<ServicoReclassificacao>::Registra(webhook.fabrica());
//
// `aoChamar` runs inside each call, so a test can look at what the database holds at that moment
// (whether the caller's work was committed before it was told).
#include "edoc/services/ServicosIntegracao.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <functional>
#include <memory>

namespace zorva::fakes {

struct ChamadaReclassificacao {
    double romaneio = 0;
    QString operacao;
    QString retornoJson;
    QString tipo;
};

class FakeReclassificacao {
public:
    QString resposta = QStringLiteral("OK");
    std::function<void(const ChamadaReclassificacao&)> aoChamar;
    QList<ChamadaReclassificacao> chamadas;

    std::function<std::unique_ptr<ServicoReclassificacao>(QWidget*)> fabrica();
};

struct ChamadaCheckout {
    QString operacao; // "consulta" or "captura"
    QString pedido;
};

class FakeCieloCheckout {
public:
    // The answer per order (the default one for any other order).
    QString resposta = QStringLiteral("OK");
    QMap<QString, QString> respostaPorPedido;
    QList<ChamadaCheckout> chamadas;

    std::function<std::unique_ptr<ServicoCieloCheckout>(QWidget*)> fabrica();
};

} // namespace zorva::fakes
