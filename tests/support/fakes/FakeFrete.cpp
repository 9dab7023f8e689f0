#include "FakeFrete.h"

#include "FakeSoap.h"

namespace zorva::fakes {

namespace {

const QStringList kPorts = {QStringLiteral("ICargas"), QStringLiteral("INFe"), QStringLiteral("ICTe"),
                            QStringLiteral("IMDFe")};

} // namespace

FakeFrete::FakeFrete(const QString& serviceNs, const QString& resultNs) : serviceNs_(serviceNs), resultNs_(resultNs)
{
    for (const QString& port : kPorts)
        handle(pathOf(port), [this, port](const FakeRequest& request) { return reply(port, request); });
}

QByteArray FakeFrete::pathOf(const QString& port)
{
    return "/Frete/" + port.toUtf8() + ".svc";
}

void FakeFrete::answer(const QString& operation, const QByteArray& resultContent)
{
    std::lock_guard lock(mutex_);
    results_.insert(operation, resultContent);
}

void FakeFrete::answerWith(const FakeAnswer& answer)
{
    std::lock_guard lock(mutex_);
    scripted_ = answer;
}

QList<FakeFreteCall> FakeFrete::calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

QList<QByteArray> FakeFrete::answersSent() const
{
    std::lock_guard lock(mutex_);
    return sent_;
}

FakeAnswer FakeFrete::reply(const QString& port, const FakeRequest& request)
{
    const QString operation = soapOperation(request);
    std::lock_guard lock(mutex_);
    calls_.append({port, operation, soapAction(request), request.body});
    FakeAnswer answer;
    if (scripted_) {
        answer = *scripted_;
    } else {
        const QByteArray op = operation.toUtf8();
        const QByteArray content = results_.value(operation, "<a:Status>true</a:Status>");
        answer = soapAnswer("<" + op + "Response xmlns=\"" + serviceNs_.toUtf8() + "\"><" + op + "Result xmlns:a=\""
                            + resultNs_.toUtf8() + "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" + content
                            + "</" + op + "Result></" + op + "Response>");
    }
    sent_.append(answer.body);
    return answer;
}

} // namespace zorva::fakes
