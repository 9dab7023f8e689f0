#include "FakeWebhook.h"

#include "fakes/FakeJson.h"

namespace zorva::fakes {

FakeWebhook::FakeWebhook(int port) : FakeServer(Protocol::Https, port) {}

FakeWebhook::FakeWebhook(Protocol protocol, int port) : FakeServer(protocol, port) {}

void FakeWebhook::recebeTudo(const QByteArray& path)
{
    script(path, jsonAnswer(200, R"({"status":"OK","message":"Recebido"})"));
}

void FakeWebhook::responde(const QByteArray& path, int status, const QByteArray& corpo)
{
    script(path, jsonAnswer(status, corpo));
}

} // namespace zorva::fakes
