#include "FakeCheckout.h"

#include "fakes/FakeJson.h"

#include <QDateTime>
#include <QUuid>

namespace zorva::fakes {

FakeCheckout::FakeCheckout(int port) : FakeServer(Protocol::Https, port) {}

FakeCheckout::FakeCheckout(Protocol protocol, int port) : FakeServer(protocol, port) {}

void FakeCheckout::atendePedido(const QByteArray& prefixo, const QByteArray& orderNumber, qint64 centavos)
{
    handle(prefixo + "/oauth/token", [](const FakeRequest& pedido) {
        if (!pedido.header("Authorization").startsWith("Basic "))
            return jsonAnswer(401, R"({"error":"invalid_client"})");
        return jsonAnswer(201, R"({"access_token":")" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces)
                                   + R"(","token_type":"bearer","expires_in":1200})");
    });
    const auto autorizado = [](const FakeRequest& pedido) { return pedido.header("Authorization").startsWith("Bearer "); };
    handle(prefixo + "/orders/" + orderNumber, [autorizado, centavos](const FakeRequest& pedido) {
        if (!autorizado(pedido))
            return jsonAnswer(401, R"({"message":"token"})");
        const QByteArray agora = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8();
        return jsonAnswer(200, R"({"cart":{"items":[{"unitPrice":)" + QByteArray::number(centavos) + R"(}]},"payment":{"createdDate":")"
                                   + agora + R"(","finishedDate":")" + agora
                                   + R"(","status":"PAID","authorizationCode":"DEMO01","brand":"Visa"}})");
    });
    handle(prefixo + "/orders/" + orderNumber + "/capture", [autorizado](const FakeRequest& pedido) {
        return autorizado(pedido) ? jsonAnswer(200, R"({"status":2})") : jsonAnswer(401, R"({"message":"token"})");
    });
    handle(prefixo + "/orders/" + orderNumber + "/void", [autorizado](const FakeRequest& pedido) {
        return autorizado(pedido) ? jsonAnswer(200, R"({"status":5})") : jsonAnswer(401, R"({"message":"token"})");
    });
}

void FakeCheckout::responde(const QByteArray& path, int status, const QByteArray& corpo)
{
    script(path, jsonAnswer(status, corpo));
}

} // namespace zorva::fakes
