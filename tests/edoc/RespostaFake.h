#pragma once
// A scripted answer of the fake manager in one expression.
#include "fakes/FakeServer.h"

namespace zorva::edoc_test {

inline fakes::FakeAnswer respostaFake(const QByteArray& corpo, int status = 200, int atrasoMs = 0, bool cortada = false)
{
    fakes::FakeAnswer a;
    a.status = status;
    a.body = corpo;
    a.delayMs = atrasoMs;
    a.truncated = cortada;
    return a;
}

} // namespace zorva::edoc_test
