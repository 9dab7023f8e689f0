#include "FakeJson.h"

namespace zorva::fakes {

FakeAnswer jsonAnswer(int status, const QByteArray& body)
{
    FakeAnswer answer;
    answer.status = status;
    answer.body = body;
    answer.contentType = "application/json; charset=utf-8";
    return answer;
}

} // namespace zorva::fakes
