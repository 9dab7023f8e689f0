#pragma once
// Shared by the SOAP tests: an echo service that answers a call with its own "valor" argument as the
// result, and sample records holding every value type.
#include "SampleContract.h"

#include "fakes/FakeServer.h"

#include "fakes/QtPrinters.h"

#include <gtest/gtest.h>

namespace sample {

// Turns the request into its answer: the operation element becomes "<operation>Response" and the
// "valor" argument its result element, so that the reader gets back exactly what the writer wrote.
zorva::fakes::FakeAnswer echo(const zorva::fakes::FakeRequest& request, const QString& resultName);

// Records that together hold the extremes of every value type.
std::vector<std::pair<const char*, std::unique_ptr<Amostra>>> samples();

void expectSame(const Amostra& expected, const Amostra& actual);

} // namespace sample
