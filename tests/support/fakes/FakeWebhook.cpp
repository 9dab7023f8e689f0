#include "FakeWebhook.h"

#include "fakes/FakeJson.h"

namespace zorva::fakes {

FakeWebhook::FakeWebhook(int port) : FakeServer(Protocol::Https, port) {}

void FakeWebhook::responde(const QByteArray& path, int status, const QByteArray& corpo)
{
    script(path, jsonAnswer(status, corpo));
}

} // namespace zorva::fakes
