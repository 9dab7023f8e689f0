/*
 * Four paths lead to dispatch, which branches on the operation's name. A send stores a CF-e by
 * integration id, a consultation reads it by that id, a cancellation finds it by its key, and a
 * print in PDF mode adds a new path that serves the page. Answers queued by inject go out before
 * any of this and leave the stored CF-es alone. The scripts, the store and the logs are shared
 * under mutex_.
 */
#include "FakeSat.h"

#include "FakeManager.h"

#include <QRegularExpression>
#include <QUrl>
#include <utility>

namespace zorva::fakes {

namespace {

// The first line with this name wins, whatever its case, and the value is everything after the
// "=": "IdIntegracao=77" gives "77". Empty when no line has the name.
QString lineValue(const QString& text, const QString& name)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    for (const QString& line : text.split(breaks, Qt::SkipEmptyParts))
        if (line.startsWith(name + QLatin1Char('='), Qt::CaseInsensitive))
            return line.mid(name.size() + 1);
    return {};
}

} // namespace

FakeSat::FakeSat()
{
    for (const char* op : {"envia", "consultaoffline", "cancela", "imprime"}) {
        const QString name = QString::fromLatin1(op);
        handle(QByteArray("/ManagerAPIWeb/nfce/") + op, [this, name](const FakeRequest& r) { return dispatch(name, r); });
    }
}

void FakeSat::setDelimiter(const QString& delimiter)
{
    std::lock_guard lock(mutex_);
    delimiter_ = delimiter;
}

void FakeSat::setSendStatus(const QString& stat)
{
    std::lock_guard lock(mutex_);
    sendStatus_ = stat;
}

void FakeSat::inject(const QString& op, const FakeAnswer& answer)
{
    std::lock_guard lock(mutex_);
    injected_[op].append(answer);
}

void FakeSat::injectText(const QString& op, const QString& body)
{
    inject(op, text(body));
}

void FakeSat::loseNextSendAnswer()
{
    std::lock_guard lock(mutex_);
    loseSendAnswer_ = true;
}

// Three states come of this: unset leaves the answer whole, true cancels and then cuts it, false
// cuts it with nothing cancelled.
void FakeSat::loseNextCancelAnswer(bool acted)
{
    std::lock_guard lock(mutex_);
    loseCancelAnswer_ = acted;
}

void FakeSat::onNextSend(std::function<void()> hook)
{
    std::lock_guard lock(mutex_);
    onSend_ = std::move(hook);
}

void FakeSat::put(const FakeSatCfe& cfe)
{
    std::lock_guard lock(mutex_);
    store_.insert(cfe.idIntegracao, cfe);
}

std::optional<FakeSatCfe> FakeSat::cfe(const QString& idIntegracao) const
{
    std::lock_guard lock(mutex_);
    if (!store_.contains(idIntegracao))
        return std::nullopt;
    return store_.value(idIntegracao);
}

QStringList FakeSat::sends() const
{
    std::lock_guard lock(mutex_);
    return sends_;
}

QStringList FakeSat::cancellations() const
{
    std::lock_guard lock(mutex_);
    return cancellations_;
}

FakeAnswer FakeSat::text(const QString& body) const
{
    FakeAnswer a;
    a.body = body.toUtf8();
    a.contentType = "text/html; charset=utf-8";
    return a;
}

FakeAnswer FakeSat::dispatch(const QString& op, const FakeRequest& request)
{
    std::lock_guard lock(mutex_);
    // Taken before the request is looked at, so an injected send or cancellation is not logged,
    // and a pending lost answer or hook waits for the next request that is really handled.
    auto queued = injected_.find(op);
    if (queued != injected_.end() && !queued->isEmpty())
        return queued->takeFirst();
    const QString& d = delimiter_;
    if (op == QLatin1String("envia")) {
        // The body is the whole TX2 text URL-encoded, without a field name.
        const QString tx2 = decodeFormValue(request.body);
        sends_ << tx2;
        const QString id = lineValue(tx2, QStringLiteral("IdIntegracao"));
        // The send is logged even when refused. The two leading delimiters stand for an empty
        // protocol and key, which keeps the status in third place as in an accepted answer.
        if (sendStatus_ != QLatin1String("06000"))
            return text(d + d + sendStatus_ + d + QStringLiteral("Rejeicao: CF-e recusado pelo SAT"));
        // Sending a known id again keeps its key, number and protocol but sets the status back to
        // 06000 and replaces the TX2. A CF-e put with blank fields has them filled in here.
        FakeSatCfe c = store_.value(id);
        c.idIntegracao = id;
        c.stat = QStringLiteral("06000");
        c.tx2 = tx2;
        const int n = next_++;
        // 28 fixed digits and the id padded to 16 make the 44 of an access key; id 77 ends it in
        // 0000000000000077. An id that is not a number counts as 0.
        if (c.chave.isEmpty())
            c.chave = QStringLiteral("3526121122233300018159900000%1").arg(id.toLongLong() % 10000000000000000LL, 16, 10, QLatin1Char('0'));
        // The first accepted send has n = 1, which gives number 1001 and protocol SAT000001.
        if (c.numero.isEmpty())
            c.numero = QString::number(1000 + n);
        if (c.protocolo.isEmpty())
            c.protocolo = QStringLiteral("SAT%1").arg(n, 6, 10, QLatin1Char('0'));
        store_.insert(id, c);
        FakeAnswer answer = text(c.protocolo + d + c.chave + d + c.stat + d + QStringLiteral("Emitido com sucesso + conteudo notas."));
        answer.truncated = std::exchange(loseSendAnswer_, false);
        // Taken out before it runs, so it fires once and may set another. The CF-e is already
        // stored, and since mutex_ is recursive the hook can call this object from the same
        // thread.
        if (auto hook = std::exchange(onSend_, nullptr))
            hook();
        return answer;
    }
    if (op == QLatin1String("consultaoffline")) {
        // "filtro=idintegracao=<id>" as sent (the server library keeps only the last "=" part).
        const QString target = decodeFormValue(request.target);
        // 13 is the length of "idintegracao="; "filtro=idintegracao=77&a=b" gives "77".
        const QString id = target.mid(target.indexOf(QLatin1String("idintegracao="), 0, Qt::CaseInsensitive) + 13)
                               .section(QLatin1Char('&'), 0, 0);
        if (!store_.contains(id))
            return text(QStringLiteral("Nenhum registro foi encontrado"));
        const FakeSatCfe& c = store_[id];
        const QString descricao = c.stat == QLatin1String("07000") ? QStringLiteral("Cancelado") : QStringLiteral("Autorizado");
        // The fields are read by position: key first, status third, number seventh, description
        // tenth. The "x" and "y" only hold places.
        return text(QStringList{c.chave, QStringLiteral("CFe"), c.stat, QStringLiteral("SAT"), c.data, c.hora, c.numero,
                                QStringLiteral("x"), QStringLiteral("y"), descricao, QStringLiteral("fim")}
                        .join(d));
    }
    if (op == QLatin1String("cancela")) {
        const QString body = decodeFormValue(request.body);
        const QString chave = body.section(QLatin1Char('='), 1);
        cancellations_ << chave;
        // Used up by this request even when the key turns out to be unknown.
        const std::optional<bool> perdida = std::exchange(loseCancelAnswer_, std::nullopt);
        for (FakeSatCfe& c : store_)
            if (c.chave == chave) {
                // Only false enters here, so the status stays as it was and a later consultation
                // shows the CF-e not cancelled by this call.
                if (!perdida.value_or(true)) {
                    FakeAnswer cortada = text(QStringLiteral("aguarde") + d + QStringLiteral("processando"));
                    cortada.truncated = true;
                    return cortada;
                }
                c.stat = QStringLiteral("07000");
                FakeAnswer a = text(QStringLiteral("CANC") + c.protocolo + d + c.stat + d + QStringLiteral("Cupom cancelado com sucesso"));
                // A value still present at this point can only be true: cancelled, then cut.
                a.truncated = perdida.has_value();
                return a;
            }
        return text(d + QStringLiteral("07007") + d + QStringLiteral("Chave nao encontrada"));
    }
    if (op == QLatin1String("imprime") && request.param(QStringLiteral("Url")) == QLatin1String("1")) {
        // PDF mode: the answer is the address of the CF-e's PDF, served from here.
        const QString chave = request.param(QStringLiteral("ChaveNota"));
        const QByteArray caminho = "/pdf/" + QUrl::toPercentEncoding(chave) + ".pdf";
        // The handler keeps its own copy of the key, as it runs on a later request, when the
        // client fetches the address.
        handle(caminho, [chave](const FakeRequest&) {
            FakeAnswer a;
            a.body = FakeManager::onePagePdf(chave);
            a.contentType = "application/pdf";
            return a;
        });
        return text(baseUrl() + QString::fromLatin1(caminho));
    }
    return text(QStringLiteral("OK"));
}

} // namespace zorva::fakes
