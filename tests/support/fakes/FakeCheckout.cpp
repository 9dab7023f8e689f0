#include "FakeCheckout.h"

#include "fakes/FakeJson.h"

namespace zorva::fakes {

FakeCheckout::FakeCheckout(int port) : FakeServer(Protocol::Https, port) {}

void FakeCheckout::responde(const QByteArray& path, int status, const QByteArray& corpo)
{
    script(path, jsonAnswer(status, corpo));
}

} // namespace zorva::fakes
