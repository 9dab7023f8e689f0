#pragma once
// What the fakes of JSON services share: an answer with a status and a JSON body.
#include "fakes/FakeServer.h"

namespace zorva::fakes {

FakeAnswer jsonAnswer(int status, const QByteArray& body);

} // namespace zorva::fakes
