#include "FakeWebhook.h"

namespace zorva::fakes {

FakeWebhook::FakeWebhook(int port) : FakeServer(Protocol::Https, port) {}

void FakeWebhook::responde(const QByteArray& path, int status, const QByteArray& corpo)
{
    FakeAnswer resposta;
    resposta.status = status;
    resposta.body = corpo;
    resposta.contentType = "application/json; charset=utf-8";
    script(path, resposta);
}

} // namespace zorva::fakes
