#include "FakeManager.h"
#include "FakeManagerCte.h"
#include "FakeManagerImpressos.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace zorva::fakes {

namespace {

const QStringList kKinds{QStringLiteral("nfe"), QStringLiteral("nfce"), QStringLiteral("cte"), QStringLiteral("mdfe"),
                         QStringLiteral("nfse")};

using Params = QList<QPair<QString, QString>>;

// name=value pairs of a query or form, each value decoded; a name without "=" has an empty value.
Params parsePairs(const QByteArray& text)
{
    Params pairs;
    for (const QByteArray& part : text.split('&')) {
        if (part.isEmpty())
            continue;
        const qsizetype eq = part.indexOf('=');
        if (eq < 0)
            pairs.append({decodeFormValue(part), QString()});
        else
            pairs.append({decodeFormValue(part.left(eq)), decodeFormValue(part.mid(eq + 1))});
    }
    return pairs;
}

QString value(const Params& params, const QString& name)
{
    for (const auto& [n, v] : params)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool has(const Params& params, const QString& name)
{
    for (const auto& pair : params)
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Params requestParams(const FakeRequest& request)
{
    const qsizetype q = request.target.indexOf('?');
    Params params = q < 0 ? Params{} : parsePairs(request.target.mid(q + 1));
    if (request.method == "POST")
        params += parsePairs(request.body);
    return params;
}

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString wrap(const QString& xml)
{
    return xml.isEmpty() ? QString() : QStringLiteral("<![CDATA[") + xml + QStringLiteral("]]>");
}

QString tag(const QStringList& lines, const QString& name)
{
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

} // namespace

QString decodeFormValue(const QByteArray& value)
{
    QByteArray plain = value;
    plain.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(plain));
}

const QStringList& FakeManager::operations()
{
    static const QStringList ops{
        QStringLiteral("envia"), QStringLiteral("consulta"), QStringLiteral("status"), QStringLiteral("modo"),
        QStringLiteral("resolve"), QStringLiteral("descarta"), QStringLiteral("cancela"), QStringLiteral("email"),
        QStringLiteral("imprime"), QStringLiteral("xml"), QStringLiteral("exportaxml"), QStringLiteral("inutiliza"),
        QStringLiteral("encerra"), QStringLiteral("inccond")};
    return ops;
}

FakeManager::FakeManager(Protocol protocol) : FakeManager(protocol, 0) {}

FakeManager::FakeManager(Protocol protocol, int port) : FakeServer(protocol, port)
{
    setUp();
}

void FakeManager::setUp()
{
    for (const QString& kind : kKinds)
        for (const QString& op : operations())
            handle(("/ManagerAPIWeb/" + kind + "/" + op).toUtf8(),
                   [this, kind, op](const FakeRequest& request) { return answer(kind, op, request); });
    handle("/ManagerAPIWeb/printmanager",
           [this](const FakeRequest& request) { return answer(QStringLiteral("*"), QStringLiteral("printmanager"), request); });
}

void FakeManager::setDelimiter(const QString& delimiter)
{
    std::lock_guard lock(mutex_);
    delimiter_ = delimiter;
}

QString FakeManager::delimiter() const
{
    std::lock_guard lock(mutex_);
    return delimiter_;
}

void FakeManager::requireCookie(const QString& cnpj, const QString& grupo, const QString& usuario, const QString& senha)
{
    std::lock_guard lock(mutex_);
    cookie_ = QStringList{cnpj, grupo, usuario, senha};
}

void FakeManager::setOutcome(const QString& chave, const FakeManagerDocument& outcome)
{
    std::lock_guard lock(mutex_);
    outcomes_.insert(chave, outcome);
}

void FakeManager::put(const FakeManagerDocument& document)
{
    std::lock_guard lock(mutex_);
    if (!store_.contains(document.chave))
        order_ << document.chave;
    store_.insert(document.chave, document);
}

std::optional<FakeManagerDocument> FakeManager::document(const QString& chave) const
{
    std::lock_guard lock(mutex_);
    if (!store_.contains(chave))
        return std::nullopt;
    return store_.value(chave);
}

QList<FakeManagerDocument> FakeManager::documents() const
{
    std::lock_guard lock(mutex_);
    QList<FakeManagerDocument> all;
    for (const QString& chave : order_)
        all << store_.value(chave);
    return all;
}

void FakeManager::inject(const QString& kind, const QString& op, const FakeAnswer& answer)
{
    std::lock_guard lock(mutex_);
    injected_[kind + QLatin1Char('/') + op].append(answer);
}

void FakeManager::injectException(const QString& kind, const QString& op, const QString& className,
                                  const QString& message)
{
    inject(kind, op, exception(className, message));
}

void FakeManager::injectForField(const QString& kind, const QString& op, const QString& campo, const FakeAnswer& answer)
{
    std::lock_guard lock(mutex_);
    injectedForField_.append({kind + QLatin1Char('/') + op, campo, answer});
}

void FakeManager::setNumeroAutomatico(bool on)
{
    std::lock_guard lock(mutex_);
    numeroAutomatico_ = on;
}

void FakeManager::setMode(const QString& mode)
{
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

QStringList FakeManager::lots() const
{
    std::lock_guard lock(mutex_);
    return lots_;
}

FakeAnswer FakeManager::text(const QString& body) const
{
    FakeAnswer a;
    a.body = body.toUtf8();
    a.contentType = "text/html; charset=utf-8";
    return a;
}

FakeAnswer FakeManager::exception(const QString& className, const QString& message) const
{
    const QString d = delimiter();
    return text(QStringLiteral("EXCEPTION") + d + className + d + message);
}

FakeAnswer FakeManager::answer(const QString& kind, const QString& op, const FakeRequest& request)
{
    {
        std::lock_guard lock(mutex_);
        const QStringList campos = value(requestParams(request), QStringLiteral("Campos")).split(QLatin1Char(','));
        for (qsizetype i = 0; i < injectedForField_.size(); ++i)
            if (injectedForField_[i].key == kind + QLatin1Char('/') + op
                && campos.contains(injectedForField_[i].campo, Qt::CaseInsensitive))
                return injectedForField_.takeAt(i).answer;
        for (const QString& key : {kind + QLatin1Char('/') + op, QStringLiteral("*/") + op}) {
            auto queued = injected_.find(key);
            if (queued != injected_.end() && !queued->isEmpty())
                return queued->takeFirst();
        }
    }
    if (std::optional<QStringList> expected = [this] {
            std::lock_guard lock(mutex_);
            return cookie_;
        }()) {
        const QByteArray cookie = request.header("Cookie");
        const QString prefix = QStringLiteral("ManagerAPIWeb=");
        const QString raw = QString::fromLatin1(cookie);
        const Params got = parsePairs(raw.mid(prefix.size()).chopped(raw.endsWith(QLatin1Char(';')) ? 1 : 0).toLatin1());
        if (!raw.startsWith(prefix) || value(got, QStringLiteral("cnpj")) != expected->at(0)
            || value(got, QStringLiteral("grupo")) != expected->at(1)
            || value(got, QStringLiteral("usuario")) != expected->at(2)
            || value(got, QStringLiteral("senha")) != expected->at(3))
            return exception(QStringLiteral("EspdManAutenticacaoException"), QStringLiteral("Usuário ou senha inválidos"));
    }
    return dispatch(kind, op, request);
}

namespace {

// The class of the manager's answer for a key it does not hold, named after the document's
// handler: the NF-e and NFC-e handlers have their own, the CT-e's serves the others.
QString notFoundClass(const QString& kind)
{
    if (kind == QLatin1String("nfe"))
        return QStringLiteral("EspdManNFeHandleNotFoundException");
    if (kind == QLatin1String("nfce"))
        return QStringLiteral("EspdManNFCeHandleNotFoundException");
    return QStringLiteral("EspdManCTeHandleNotFoundException");
}

} // namespace

FakeAnswer FakeManager::dispatch(const QString& kind, const QString& op, const FakeRequest& request)
{
    if (kind == QLatin1String("mdfe"))
        if (std::optional<FakeAnswer> a = dispatchMDFe(op, request))
            return *a;
    const Params params = requestParams(request);
    const QString chave = value(params, QStringLiteral("ChaveNota"));
    if (op == QLatin1String("inutiliza")) {
        // The manager's answer to a voiding: the authority's protocol, its code 102 and its text.
        std::lock_guard lock(mutex_);
        const QString protocolo = QStringLiteral("1422500") + QString::number(++voidings_).rightJustified(8, QLatin1Char('0'));
        return text(protocolo + QStringLiteral("|102|Inutilizacao de numero homologado"));
    }
    if (op == QLatin1String("envia"))
        return send(kind, value(params, QStringLiteral("arquivo")));
    if (op == QLatin1String("consulta"))
        return consult(kind, request);
    if (op == QLatin1String("status")) {
        std::lock_guard lock(mutex_);
        // The state words follow the three-digit status code and its separator; the blanks after
        // them let a reader that skips four characters and one that skips thirteen read the same.
        return text(QStringLiteral("AMBIENTE=2|MODOATUAL=") + mode_
                    + QStringLiteral("|SCAN=107|         Servico em Operacao|NORMAL=107|         Servico em Operacao|"
                                     "[Estatística]|Enviados=") + QString::number(store_.size()));
    }
    if (op == QLatin1String("modo")) {
        std::lock_guard lock(mutex_);
        if (has(params, QStringLiteral("GetConfig")))
            return text(QStringLiteral("NumeroAutomatico=") + (numeroAutomatico_ ? QStringLiteral("1") : QStringLiteral("0"))
                        + QStringLiteral("\r\nMODOOPERACAO=") + mode_ + QStringLiteral("\r\nAMBIENTE=2\r\n"));
        if (has(params, QStringLiteral("GETVENCIMENTOCERTIFICADO")))
            return text(QStringLiteral("31/12/2099"));
        if (has(params, QStringLiteral("Modo"))) {
            mode_ = value(params, QStringLiteral("Modo"));
            return text(QStringLiteral("Modo alterado para ") + mode_);
        }
        return text(mode_);
    }
    if (op == QLatin1String("resolve")) {
        resolvesTo(chave);
        const auto d = document(chave);
        if (!d)
            return exception(notFoundClass(kind), QStringLiteral("Documento não foi encontrado"));
        return text(QStringLiteral("Documento resolvido: ") + d->situacao);
    }
    if (op == QLatin1String("descarta")) {
        std::lock_guard lock(mutex_);
        if (!store_.remove(chave))
            return exception(notFoundClass(kind),
                             QStringLiteral("Documento não foi encontrado no Manager"));
        order_.removeAll(chave);
        return text(QStringLiteral("Documento descartado"));
    }
    if (op == QLatin1String("cancela") && kind == QLatin1String("cte"))
        return cancelCTe(chave);
    if (op == QLatin1String("cancela")) {
        std::lock_guard lock(mutex_);
        auto d = store_.find(chave);
        if (d == store_.end())
            return exception(notFoundClass(kind), QStringLiteral("Documento não foi encontrado"));
        markCancelled(*d);
        return text(QStringLiteral("135") + delimiter_ + d->motivo);
    }
    if (op == QLatin1String("email"))
        return text(QStringLiteral("OK,E-mail enviado"));
    if (op == QLatin1String("imprime")) {
        if (value(params, QStringLiteral("url")) == QLatin1String("1")) {
            // The correction letter's print has a name of its own beside the document's.
            const bool carta = value(params, QStringLiteral("DOCUMENTO")).compare(QLatin1String("CCE"), Qt::CaseInsensitive) == 0;
            const QString caminho = QStringLiteral("/pdf/") + chave + (carta ? QStringLiteral("-CCe.pdf") : QStringLiteral(".pdf"));
            if (std::lock_guard lock(mutex_); servePdfs_)
                handle(caminho.toUtf8(), [this, chave, carta](const FakeRequest&) {
                    FakeAnswer a;
                    a.body = impresso(chave, carta);
                    a.contentType = "application/pdf";
                    return a;
                });
            return text(baseUrl() + caminho);
        }
        return text(QStringLiteral("OK"));
    }
    if (op == QLatin1String("xml")) {
        const auto d = document(chave);
        if (!d)
            return exception(notFoundClass(kind), QStringLiteral("Documento não foi encontrado"));
        return text(d->xml);
    }
    return text(QStringLiteral("OK"));
}

void FakeManager::setEventOutcome(const QString& chave, const FakeManagerEvent& outcome)
{
    std::lock_guard lock(mutex_);
    eventOutcomes_.insert(chave, outcome);
}

void FakeManager::clearEventOutcome(const QString& chave)
{
    std::lock_guard lock(mutex_);
    eventOutcomes_.remove(chave);
}

QList<FakeManagerEvent> FakeManager::events() const
{
    std::lock_guard lock(mutex_);
    return events_;
}

// The correction event answers its state, the protocol, the status code and the reason, each
// closed by the delimiter except the last.
FakeAnswer FakeManager::correctionEvent(const QStringList& lines)
{
    std::lock_guard lock(mutex_);
    FakeManagerEvent e;
    e.chave = tag(lines, QStringLiteral("chavenota"));
    e.sequencia = tag(lines, QStringLiteral("SEQEVENTO")).toInt();
    e.tx2 = lines.join(QStringLiteral("\r\n"));
    const auto accepted = [&](int sequencia) {
        for (const FakeManagerEvent& old : events_)
            if (old.chave == e.chave && old.sequencia == sequencia && !old.protocolo.isEmpty())
                return true;
        return false;
    };
    const auto refuse = [&](const QString& cstat, const QString& motivo) {
        e.situacao = QStringLiteral("REJEITADA");
        e.cstat = cstat;
        e.motivo = motivo;
    };
    bool valuesOk = true;
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String("valorAlterado_5="), Qt::CaseInsensitive)) {
            const qsizetype size = line.size() - 16;
            valuesOk = valuesOk && size >= 1 && size <= 500;
        }
    const auto d = store_.find(e.chave);
    if (eventOutcomes_.contains(e.chave)) {
        const FakeManagerEvent& o = eventOutcomes_[e.chave];
        e.situacao = o.situacao;
        e.cstat = o.cstat;
        e.motivo = o.motivo;
        e.protocolo = o.protocolo;
    } else if (d == store_.end() || d->situacao != QLatin1String("AUTORIZADA"))
        refuse(QStringLiteral("217"), QStringLiteral("Rejeição: CT-e não consta na base de dados da SEFAZ"));
    else if (e.sequencia < 1 || accepted(e.sequencia))
        refuse(QStringLiteral("631"), QStringLiteral("Rejeição: Duplicidade de evento"));
    else if (!valuesOk)
        refuse(QStringLiteral("215"), QStringLiteral("Rejeição: Falha no schema XML"));
    const bool ok = e.situacao == QLatin1String("AUTORIZADA");
    if (ok && e.protocolo.isEmpty())
        e.protocolo = QStringLiteral("3%1").arg(nextProtocol_++, 14, 10, QLatin1Char('0'));
    if (!ok)
        e.protocolo.clear();
    events_ << e;
    const QString& dl = delimiter_;
    if (ok)
        return text(e.situacao + dl + e.protocolo + dl + e.cstat + dl + e.motivo);
    return text(e.situacao + dl + dl + e.cstat + dl + e.motivo);
}

// Filtro "chave=K and tpevento=110110 and nseqevento=N": the accepted event of that sequence
// (state, protocol, reason, each closed by the delimiter), or an empty answer.
FakeAnswer FakeManager::consultEvent(const QString& filter)
{
    QString chave;
    QString tipo;
    int sequencia = 0;
    for (const QString& c : filter.split(QRegularExpression(QStringLiteral("\\s+and\\s+"), QRegularExpression::CaseInsensitiveOption))) {
        const qsizetype eq = c.indexOf(QLatin1Char('='));
        const QString name = c.left(eq).trimmed();
        if (name.compare(QLatin1String("chave"), Qt::CaseInsensitive) == 0)
            chave = c.mid(eq + 1).trimmed();
        else if (name.compare(QLatin1String("tpevento"), Qt::CaseInsensitive) == 0)
            tipo = c.mid(eq + 1).trimmed();
        else if (name.compare(QLatin1String("nseqevento"), Qt::CaseInsensitive) == 0)
            sequencia = c.mid(eq + 1).trimmed().toInt();
    }
    // The events kept here are correction letters (type 110110): a consult of another type, or
    // of none, finds none of them, as the authority's own events of other types would answer.
    if (tipo != QLatin1String("110110"))
        return text(QString());
    std::lock_guard lock(mutex_);
    for (const FakeManagerEvent& e : events_)
        if (e.chave == chave && e.sequencia == sequencia && !e.protocolo.isEmpty())
            return text(e.situacao + delimiter_ + e.protocolo + delimiter_ + e.motivo + delimiter_);
    return text(QString());
}

void FakeManager::setResolveOutcome(const QString& chave, const FakeManagerDocument& outcome)
{
    std::lock_guard lock(mutex_);
    resolveOutcomes_.insert(chave, outcome);
}

bool FakeManager::resolvesTo(const QString& chave)
{
    std::lock_guard lock(mutex_);
    auto o = resolveOutcomes_.find(chave);
    if (o == resolveOutcomes_.end() || !store_.contains(chave))
        return false;
    FakeManagerDocument d = *o;
    d.kind = store_.value(chave).kind;
    d.chave = chave;
    store_.insert(chave, d);
    resolveOutcomes_.erase(o);
    return true;
}

void FakeManager::markCancelled(FakeManagerDocument& d)
{
    d.situacao = QStringLiteral("CANCELADA");
    d.cstat = QStringLiteral("135");
    d.motivo = QStringLiteral("Evento registrado e vinculado a CT-e");
    d.dtCancelamento = now();
    d.protocoloCancelamento = QStringLiteral("9%1").arg(nextProtocol_++, 14, 10, QLatin1Char('0'));
    d.xmlCancelamento = QStringLiteral("<procEventoCTe versao=\"4.00\"><eventoCTe><chCTe>") + d.chave
                        + QStringLiteral("</chCTe></eventoCTe></procEventoCTe>");
}

// The CT-e cancellation answers its protocol, code and message.
FakeAnswer FakeManager::cancelCTe(const QString& chave)
{
    std::lock_guard lock(mutex_);
    auto d = store_.find(chave);
    if (d == store_.end())
        return exception(QStringLiteral("EspdManCTeHandleNotFoundException"), QStringLiteral("Documento não foi encontrado"));
    markCancelled(*d);
    return text(d->protocoloCancelamento + delimiter_ + d->cstat + delimiter_ + d->motivo);
}

FakeAnswer FakeManager::send(const QString& kind, const QString& arquivo)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = arquivo.split(breaks, Qt::SkipEmptyParts);
    if (tag(lines, QStringLiteral("documento")).compare(QLatin1String("CCE"), Qt::CaseInsensitive) == 0)
        return correctionEvent(lines);
    std::lock_guard lock(mutex_);
    lots_ << arquivo;
    QString lote = tag(lines, QStringLiteral("idLote"));
    if (lote.isEmpty())
        lote = tag(lines, QStringLiteral("NumLote"));
    if (lote.isEmpty())
        lote = QString::number(nextLot_++);

    // Each document runs from its opening word ("incluirCTe", "INCLUIR", ...) to its closing one.
    const QString opening = QStringLiteral("incluir") + kind;
    QList<QStringList> docs;
    for (const QString& line : lines) {
        if (line.compare(opening, Qt::CaseInsensitive) == 0 || line.compare(QLatin1String("INCLUIR")) == 0)
            docs.append(QStringList());
        if (!docs.isEmpty())
            docs.last() << line;
    }
    int sent = 0;
    for (const QStringList& doc : docs) {
        QString chave;
        for (const QString& line : doc) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0 && line.left(eq).startsWith(QLatin1String("id_"), Qt::CaseInsensitive)) {
                chave = line.mid(eq + 1).remove(QRegularExpression(QStringLiteral("^[A-Za-z]+")));
                break;
            }
        }
        if (chave.isEmpty())
            continue;
        FakeManagerDocument d = outcomeSequences_.value(chave).isEmpty() ? outcomes_.value(chave, FakeManagerDocument())
                                                                          : outcomeSequences_[chave].takeFirst();
        d.kind = kind;
        d.chave = chave;
        d.lote = lote;
        // An NF-e authorised without a scripted outcome reads as an NF-e's authorisation.
        if (kind == QLatin1String("nfe") && d.motivo == FakeManagerDocument().motivo)
            d.motivo = QStringLiteral("Autorizado o uso da NF-e");
        d.handle = QString::number(order_.size() + 1);
        d.numero = tag(doc, QStringLiteral("nCT_12"));
        d.serie = tag(doc, QStringLiteral("serie_11"));
        if (kind == QLatin1String("nfe")) {
            d.numero = tag(doc, QStringLiteral("nNF_B08"));
            d.serie = tag(doc, QStringLiteral("serie_B07"));
        }
        d.email = tag(lines, QStringLiteral("emaildestinatario"));
        d.tx2 = doc.join(QStringLiteral("\r\n"));
        if (d.protocolo.isEmpty() && d.situacao.compare(QLatin1String("AUTORIZADA"), Qt::CaseInsensitive) == 0)
            d.protocolo = QStringLiteral("1%1").arg(nextProtocol_++, 14, 10, QLatin1Char('0'));
        if (d.dtAutorizacao.isEmpty() && !d.protocolo.isEmpty())
            d.dtAutorizacao = now();
        if (d.xml.isEmpty() && !d.protocolo.isEmpty() && kind == QLatin1String("nfe"))
            d.xml = QStringLiteral("<nfeProc versao=\"4.00\"><NFe><infNFe Id=\"NFe") + chave
                    + QStringLiteral("\"/></NFe><protNFe><infProt><chNFe>") + chave + QStringLiteral("</chNFe><nProt>")
                    + d.protocolo + QStringLiteral("</nProt></infProt></protNFe></nfeProc>");
        if (d.xml.isEmpty() && !d.protocolo.isEmpty())
            d.xml = cteProcDoTx2(doc, d);
        put(d);
        ++sent;
    }
    return text(QStringLiteral("Lote ") + lote + QStringLiteral(" recebido: ") + QString::number(sent)
                + QStringLiteral(" documento(s)"));
}

QString FakeManager::field(const FakeManagerDocument& d, const QString& name) const
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("nprotenvio") || n == QLatin1String("nprotocolo"))
        return d.protocolo;
    if (n == QLatin1String("chave"))
        return d.chave;
    if (n == QLatin1String("cstat"))
        return d.cstat;
    if (n == QLatin1String("xmotivo") || n == QLatin1String("motivo"))
        return d.motivo;
    if (n == QLatin1String("situacao"))
        return d.situacao;
    if (n == QLatin1String("envemail"))
        return d.envEmail;
    if (n == QLatin1String("emailtomador") || n == QLatin1String("email"))
        return d.email;
    if (n == QLatin1String("dtcancelamento"))
        return d.dtCancelamento;
    if (n == QLatin1String("dtautorizacao"))
        return d.dtAutorizacao;
    if (n == QLatin1String("nct") || n == QLatin1String("nnf") || n == QLatin1String("numero")
        || n == QLatin1String("nmdf") || n == QLatin1String("nrps"))
        return d.numero;
    if (n == QLatin1String("serie"))
        return d.serie;
    if (n == QLatin1String("nprotcanc"))
        return d.protocoloCancelamento;
    if (n == QLatin1String("dtencerramento"))
        return d.dtEncerramento;
    if (n == QLatin1String("nprotenc"))
        return d.protocoloEncerramento;
    if (n == QLatin1String("nlote"))
        return d.lote;
    if (n == QLatin1String("handle"))
        return d.handle;
    // An NFS-e is kept under its integration id.
    if (n == QLatin1String("idintegracao"))
        return d.kind == QLatin1String("nfse") ? d.chave : QString();
    if (n == QLatin1String("xmlcteautorizado") || n == QLatin1String("xmldestinatario") || n == QLatin1String("xml"))
        return wrap(d.xml);
    if (n == QLatin1String("xmlctecancelamento") || n == QLatin1String("xmlcancdestinatario"))
        return wrap(d.xmlCancelamento);
    return {};
}

FakeAnswer FakeManager::consult(const QString& kind, const FakeRequest& request)
{
    const Params params = requestParams(request);
    const QStringList campos = value(params, QStringLiteral("Campos")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Filtro: conditions name=value joined by " and " ("+and+" before decoding).
    QList<QPair<QString, QString>> conditions;
    for (const QString& c : value(params, QStringLiteral("Filtro")).split(QRegularExpression(QStringLiteral("\\s+and\\s+"),
                                                                                               QRegularExpression::CaseInsensitiveOption))) {
        const qsizetype eq = c.indexOf(QLatin1Char('='));
        if (eq > 0)
            conditions.append({c.left(eq).trimmed(), c.mid(eq + 1).trimmed()});
    }
    const int limit = value(params, QStringLiteral("limite")).toInt();
    if (value(params, QStringLiteral("Visao")).compare(QLatin1String("TspdEventoCTe"), Qt::CaseInsensitive) == 0)
        return consultEvent(value(params, QStringLiteral("Filtro")));
    std::lock_guard lock(mutex_);
    QStringList lines;
    for (const QString& chave : order_) {
        const FakeManagerDocument& d = store_[chave];
        if (d.kind != kind)
            continue;
        bool match = true;
        for (const auto& [name, wanted] : conditions)
            if (field(d, name).compare(wanted, Qt::CaseInsensitive) != 0 && name.compare(QLatin1String("lote"), Qt::CaseInsensitive) != 0)
                match = false;
            else if (name.compare(QLatin1String("lote"), Qt::CaseInsensitive) == 0 && d.lote != wanted)
                match = false;
        if (!match)
            continue;
        QStringList values;
        for (const QString& campo : campos)
            values << field(d, campo);
        lines << values.join(delimiter_);
        if (limit > 0 && lines.size() >= limit)
            break;
    }
    return text(lines.join(QStringLiteral("\r\n")));
}

// ---- NF-e road ----

void FakeManager::setOutcomeSequence(const QString& chave, const QList<FakeManagerDocument>& outcomes)
{
    std::lock_guard lock(mutex_);
    outcomeSequences_.insert(chave, outcomes);
}

// ---- MDF-e ----

QList<FakeManager::DriverEvent> FakeManager::driverEvents() const
{
    std::lock_guard lock(mutex_);
    return driverEvents_;
}

std::optional<FakeAnswer> FakeManager::dispatchMDFe(const QString& op, const FakeRequest& request)
{
    const Params params = requestParams(request);
    const QString chave = value(params, QStringLiteral("ChaveNota"));
    if (op == QLatin1String("envia"))
        return sendMDFe(value(params, QStringLiteral("arquivo")));
    if (op != QLatin1String("cancela") && op != QLatin1String("encerra") && op != QLatin1String("inccond"))
        return std::nullopt;
    std::lock_guard lock(mutex_);
    auto d = store_.find(chave);
    if (d == store_.end())
        return exception(QStringLiteral("EspdManMDFeHandleNotFoundException"), QStringLiteral("Documento não foi encontrado"));
    if (d->situacao != QLatin1String("AUTORIZADA"))
        return exception(QStringLiteral("EspdManMDFeEventoException"), QStringLiteral("Rejeição: MDF-e não autorizado"));
    if (op == QLatin1String("cancela")) {
        markCancelled(*d);
        d->xmlCancelamento = QStringLiteral("<procCancMDFe><chMDFe>") + chave + QStringLiteral("</chMDFe></procCancMDFe>");
        d->motivo = QStringLiteral("Evento registrado e vinculado a MDF-e");
        return text(d->protocoloCancelamento + delimiter_ + QStringLiteral("135") + delimiter_ + d->motivo);
    }
    if (op == QLatin1String("encerra")) {
        if (value(params, QStringLiteral("CodMunicipioEncerramento")).isEmpty())
            return exception(QStringLiteral("EspdManMDFeEventoException"), QStringLiteral("Rejeição: Município de encerramento inválido"));
        d->situacao = QStringLiteral("ENCERRADA");
        d->cstat = QStringLiteral("135");
        d->motivo = QStringLiteral("Evento registrado e vinculado a MDF-e");
        d->dtEncerramento = value(params, QStringLiteral("DataEncerramento"));
        d->dtEncerramento = QDate::fromString(d->dtEncerramento, QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("dd/MM/yyyy"))
                            + QStringLiteral(" 00:00:00");
        d->protocoloEncerramento = QStringLiteral("8%1").arg(nextProtocol_++, 14, 10, QLatin1Char('0'));
        return text(d->protocoloEncerramento + delimiter_ + d->cstat + delimiter_ + d->motivo);
    }
    DriverEvent e{chave, value(params, QStringLiteral("SequenciaEvento")).toInt(), value(params, QStringLiteral("NomeCondutor")),
                  value(params, QStringLiteral("CPFCondutor"))};
    for (const DriverEvent& old : driverEvents_)
        if (old.chave == chave && old.sequencia == e.sequencia)
            return exception(QStringLiteral("EspdManMDFeEventoException"), QStringLiteral("Rejeição: Duplicidade de evento"));
    driverEvents_ << e;
    return text(QStringLiteral("7%1").arg(nextProtocol_++, 14, 10, QLatin1Char('0')) + delimiter_ + QStringLiteral("135")
                + delimiter_ + QStringLiteral("Evento registrado e vinculado a MDF-e"));
}

// Each manifest runs from "incluirenviMDFe" to the next one; its key follows "MDFe" in id_3.
FakeAnswer FakeManager::sendMDFe(const QString& arquivo)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = arquivo.split(breaks, Qt::SkipEmptyParts);
    std::lock_guard lock(mutex_);
    lots_ << arquivo;
    QList<QStringList> docs;
    for (const QString& line : lines) {
        if (line == QLatin1String("incluirenviMDFe"))
            docs.append(QStringList());
        if (!docs.isEmpty())
            docs.last() << line;
    }
    QStringList answer;
    for (const QStringList& doc : docs) {
        FakeManagerDocument d;
        d.chave = tag(doc, QStringLiteral("id_3")).mid(4);
        if (d.chave.isEmpty())
            continue;
        FakeManagerDocument autorizado;
        autorizado.motivo = QStringLiteral("Autorizado o uso do MDF-e");
        d = outcomes_.value(d.chave, autorizado);
        d.kind = QStringLiteral("mdfe");
        d.chave = tag(doc, QStringLiteral("id_3")).mid(4);
        d.lote = tag(doc, QStringLiteral("idLote"));
        d.numero = tag(doc, QStringLiteral("nMDF_10"));
        d.serie = tag(doc, QStringLiteral("serie_9"));
        d.tx2 = doc.join(QStringLiteral("\r\n"));
        d.handle = QString::number(order_.size() + 1);
        if (d.protocolo.isEmpty() && d.situacao == QLatin1String("AUTORIZADA"))
            d.protocolo = QStringLiteral("9%1").arg(nextProtocol_++, 14, 10, QLatin1Char('0'));
        if (d.dtAutorizacao.isEmpty() && !d.protocolo.isEmpty())
            d.dtAutorizacao = now();
        if (d.xml.isEmpty() && !d.protocolo.isEmpty())
            d.xml = QStringLiteral("<mdfeProc versao=\"3.00\"><MDFe><infMDFe Id=\"MDFe") + d.chave
                    + QStringLiteral("\"/></MDFe><protMDFe><infProt><nProt>") + d.protocolo
                    + QStringLiteral("</nProt></infProt></protMDFe></mdfeProc>");
        if (!store_.contains(d.chave))
            order_ << d.chave;
        store_.insert(d.chave, d);
        answer << (d.situacao == QLatin1String("REGISTRADA")
                       ? d.chave + delimiter_ + QStringLiteral("999") + delimiter_ + QStringLiteral("Emitido em CONTINGÊNCIA")
                       : d.lote + delimiter_ + d.chave + delimiter_ + d.situacao);
    }
    return text(answer.join(QStringLiteral("\r\n")));
}

// ---- Printing ----

QByteArray FakeManager::impresso(const QString& chave, bool cartaCorrecao) const
{
    std::lock_guard lock(mutex_);
    const auto d = store_.find(chave);
    const bool cte = d != store_.end() && d->kind == QLatin1String("cte") && d->xml.startsWith(QLatin1String("<cteProc"));
    if (cartaCorrecao) {
        // The last correction the fake accepted for the key.
        for (qsizetype i = events_.size() - 1; i >= 0; --i)
            if (events_[i].chave == chave && !events_[i].protocolo.isEmpty())
                return cartaCorrecaoPdf(events_[i], cte ? d->xml : QString());
    } else if (cte)
        return dacteDoXml(d->xml);
    else if (d != store_.end() && !d->protocolo.isEmpty() && !d->tx2.isEmpty()) {
        if (QByteArray esboco = esbocoPdf(*d); !esboco.isEmpty())
            return esboco;
    }
    // A key the fake holds no print for: a page of the key.
    return onePagePdf(chave);
}

void FakeManager::setServePdfs(bool on)
{
    std::lock_guard lock(mutex_);
    servePdfs_ = on;
}

QByteArray FakeManager::onePagePdf(const QString& text)
{
    QByteArray shown = text.toLatin1();
    shown.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    const QByteArray content = "BT /F1 12 Tf 72 720 Td (" + shown + ") Tj ET";
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << int(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = int(pdf.size());
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace zorva::fakes
