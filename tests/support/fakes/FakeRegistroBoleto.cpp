/*
 * Keeps boletos, scripted outcomes and print lots in memory and serves them by path. A
 * registration turns each item of the posted array into a stored boleto or a listed failure, as
 * scripted for its nosso número, and a consultation reads the stored ones back. A print request
 * turns a list of ids into a lot whose position is its protocol, and the path ending in that
 * number renders the lot as a PDF. An outcome has to be scripted before the registration it
 * steers. Setters and handlers share all this under mutex_.
 */
#include "FakeRegistroBoleto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zorva::fakes {

namespace {

// Also the highest protocol that can be downloaded, since install gives each lot its own path up
// front; imprime answers an error beyond it.
constexpr int kLotes = 50;

FakeAnswer json(const QJsonObject& objeto, int status = 200)
{
    FakeAnswer answer;
    answer.status = status;
    answer.contentType = "application/json; charset=utf-8";
    answer.body = QJsonDocument(objeto).toJson(QJsonDocument::Compact);
    return answer;
}

FakeAnswer erroHttp(int status, const QString& mensagem)
{
    return json({{"_status", "erro"}, {"_mensagem", mensagem}}, status);
}

QJsonObject comoConsulta(const FakeBoleto& b)
{
    return {{"idintegracao", b.idIntegracao}, {"situacao", b.situacao}, {"motivo", b.motivo}, {"TituloNossoNumero", b.nossoNumero}};
}

} // namespace

FakeRegistroBoleto::FakeRegistroBoleto(Protocol protocol) : FakeServer(protocol)
{
    install();
}

FakeRegistroBoleto::FakeRegistroBoleto(Protocol protocol, int port) : FakeServer(protocol, port)
{
    install();
}

// Each download handler captures its lot number by value, because the protocol is known from the
// path alone. The paths exist before any lot does, and baixa answers 404 until the lot is
// requested.
void FakeRegistroBoleto::install()
{
    handle(PathLote, [this](const FakeRequest& r) { return registra(r); });
    handle(PathConsulta, [this](const FakeRequest& r) { return consulta(r); });
    handle(PathImpressao, [this](const FakeRequest& r) { return imprime(r); });
    for (int lote = 1; lote <= kLotes; ++lote)
        handle(QByteArray(PathImpressao) + "/" + QByteArray::number(lote), [this, lote](const FakeRequest&) { return baixa(lote); });
}

// The outcome is not used up: each later registration of this nosso número meets it again until it
// is set anew.
void FakeRegistroBoleto::setOutcome(const QString& nossoNumero, const FakeBoletoOutcome& outcome)
{
    std::lock_guard lock(mutex_);
    outcomes_[nossoNumero] = outcome;
}

void FakeRegistroBoleto::addBoleto(const FakeBoleto& boleto)
{
    std::lock_guard lock(mutex_);
    boletos_ << boleto;
}

QList<FakeBoleto> FakeRegistroBoleto::boletos() const
{
    std::lock_guard lock(mutex_);
    return boletos_;
}

// Gives a copy of the first match, so the caller holds nothing that a later registration could
// change.
std::optional<FakeBoleto> FakeRegistroBoleto::boleto(const QString& idIntegracao) const
{
    std::lock_guard lock(mutex_);
    for (const FakeBoleto& b : boletos_)
        if (b.idIntegracao == idIntegracao)
            return b;
    return std::nullopt;
}

void FakeRegistroBoleto::setPrintAnswer(const FakeAnswer& answer)
{
    std::lock_guard lock(mutex_);
    printAnswer_ = answer;
}

void FakeRegistroBoleto::setDownloadAnswer(const FakeAnswer& answer)
{
    std::lock_guard lock(mutex_);
    downloadAnswer_ = answer;
}

QList<QStringList> FakeRegistroBoleto::lots() const
{
    std::lock_guard lock(mutex_);
    return lots_;
}

FakeAnswer FakeRegistroBoleto::registra(const FakeRequest& request)
{
    if (request.header("token-sh").isEmpty() || request.header("cnpj-sh").isEmpty())
        return erroHttp(401, QStringLiteral("Credenciais ausentes"));
    const QJsonDocument doc = QJsonDocument::fromJson(request.body);
    // The body must be an array even for a single boleto; a lone object gets the 400.
    if (!doc.isArray())
        return erroHttp(400, QStringLiteral("Corpo inválido"));
    QJsonArray sucesso;
    QJsonArray falha;
    FakeAnswer extra;
    std::optional<FakeAnswer> replaced;
    std::optional<Hostilidade> spoiled;
    std::lock_guard lock(mutex_);
    for (const QJsonValue& item : doc.array()) {
        const QJsonObject objeto = item.toObject();
        const QString nossoNumero = objeto.value(QStringLiteral("TituloNossoNumero")).toString();
        // A nosso número without a script gets the default outcome: status 200, no errors,
        // situation "REGISTRADO".
        const FakeBoletoOutcome outcome = outcomes_.value(nossoNumero);
        extra.delayMs = outcome.delayMs;
        // An HTTP error ends the whole request at this item. Items before it in the array are
        // already stored, those after it are not read.
        if (outcome.status != 200)
            return erroHttp(outcome.status, QStringLiteral("Boleto recusado"));
        // A failure is listed but not stored. The script's text is parsed so that it goes out as
        // JSON, not as a quoted string; text that is no JSON object comes out as an empty one.
        if (!outcome.erros.isEmpty()) {
            falha.append(QJsonObject{{"_erro", QJsonObject{{"erros", QJsonDocument::fromJson(outcome.erros.toUtf8()).object()}}},
                                     {"TituloNossoNumero", nossoNumero}});
            continue;
        }
        FakeBoleto b;
        // Made-up ids run PB000001, PB000002 and so on; a scripted id does not advance the
        // counter.
        b.idIntegracao = outcome.idIntegracao.isEmpty() ? QStringLiteral("PB%1").arg(nextId_++, 6, 10, QLatin1Char('0')) : outcome.idIntegracao;
        b.nossoNumero = nossoNumero;
        b.contaNumero = objeto.value(QStringLiteral("CedenteContaNumero")).toString();
        b.situacao = outcome.situacao;
        b.motivo = outcome.motivo;
        // This is the whole request, so two boletos sent in one array both keep the same bytes.
        b.body = request.body;
        boletos_ << b;
        sucesso.append(QJsonObject{{"idintegracao", b.idIntegracao}, {"situacao", b.situacao}, {"TituloNossoNumero", nossoNumero}});
        // One item that asks for the cut is enough to cut the answer for the whole array.
        extra.truncated = extra.truncated || outcome.cutAfterStoring;
        if (outcome.answerAfterStoring)
            replaced = outcome.answerAfterStoring;
        if (outcome.spoiledAfterStoring)
            spoiled = outcome.spoiledAfterStoring;
    }
    // The status is "sucesso" even when items failed: with one good and one scripted failure,
    // "_sucesso" and "_falha" hold one entry each.
    FakeAnswer answer = json({{"_status", "sucesso"}, {"_dados", QJsonObject{{"_sucesso", sucesso}, {"_falha", falha}}}});
    answer.delayMs = extra.delayMs;
    answer.truncated = extra.truncated;
    // A replacement brings its own delay and truncation, so those gathered in the loop go out with
    // the answer it replaces. Spoiling comes last and applies to whichever answer is left.
    if (replaced)
        answer = *replaced;
    return spoiled ? Hostil(*spoiled, answer) : answer;
}

FakeAnswer FakeRegistroBoleto::consulta(const FakeRequest& request)
{
    QStringList ids;
    QString ids1 = request.param(QStringLiteral("IdIntegracao"));
    if (ids1.isEmpty())
        ids1 = request.param(QStringLiteral("idIntegracao"));
    // Splitting an empty text would give a list with one empty id, which would match a stored
    // boleto that has no id.
    if (!ids1.isEmpty())
        ids = ids1.split(QLatin1Char(','));
    const QString nossoNumero = request.param(QStringLiteral("TituloNossoNumero"));
    const QString conta = request.param(QStringLiteral("CedenteContaNumero"));
    QJsonArray dados;
    std::lock_guard lock(mutex_);
    for (const FakeBoleto& b : boletos_) {
        const bool porId = ids.contains(b.idIntegracao);
        // The account only narrows the search when it is given; without it, equal numbers from
        // different accounts all come back.
        const bool porNumero = !nossoNumero.isEmpty() && b.nossoNumero == nossoNumero && (conta.isEmpty() || b.contaNumero == conta);
        if (porId || porNumero)
            dados.append(comoConsulta(b));
    }
    return json({{"_status", "sucesso"}, {"_dados", dados}});
}

FakeAnswer FakeRegistroBoleto::imprime(const FakeRequest& request)
{
    std::lock_guard lock(mutex_);
    // Returns before a lot is recorded, so a scripted answer leaves lots() as it was. It stays set
    // for later requests.
    if (printAnswer_)
        return *printAnswer_;
    const QJsonObject objeto = QJsonDocument::fromJson(request.body).object();
    QStringList ids;
    // Ids may come as strings or as numbers: 123 and "123" both become "123".
    for (const QJsonValue& v : objeto.value(QStringLiteral("Boletos")).toArray())
        ids << (v.isString() ? v.toString() : QString::number(v.toInteger()));
    // One boleto in "FALHA" refuses the whole lot. The check comes before the lot is added, so a
    // refused request takes no protocol.
    for (const FakeBoleto& b : boletos_)
        if (ids.contains(b.idIntegracao) && b.situacao == QLatin1String("FALHA"))
            return json({{"_status", "erro"}, {"_dados", QJsonObject{{"situacao", "FALHA"}, {"idintegracao", b.idIntegracao}}}});
    lots_ << ids;
    if (lots_.size() > kLotes)
        return erroHttp(500, QStringLiteral("Limite de lotes do serviço de teste"));
    // The protocol is the lot's position counted from 1: the first lot answers "1" and sits at
    // index 0, where baixa finds it.
    return json({{"_status", "sucesso"}, {"_dados", QJsonObject{{"protocolo", QString::number(lots_.size())}, {"situacao", "PROCESSANDO"}}}});
}

FakeAnswer FakeRegistroBoleto::baixa(int lote)
{
    std::lock_guard lock(mutex_);
    if (downloadAnswer_)
        return *downloadAnswer_;
    if (lote > lots_.size())
        return erroHttp(404, QStringLiteral("Protocolo não encontrado"));
    FakeAnswer answer;
    answer.contentType = "application/pdf";
    answer.body = lotPdf(lots_[lote - 1]);
    return answer;
}

QByteArray FakeRegistroBoleto::lotPdf(const QStringList& ids)
{
    QByteArray texto = "Boletos " + ids.join(QLatin1Char(' ')).toLatin1();
    // Backslashes go first; done last, this would double the ones just put before the parentheses.
    texto.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    const QByteArray conteudo = "BT /F1 12 Tf 40 800 Td (" + texto + ") Tj ET";
    // The order matters: an object's number is its index plus 1, and references such as "2 0 R"
    // and the trailer's "/Root 1 0 R" count on it.
    const QList<QByteArray> objetos = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(conteudo.size()) + " >>\nstream\n" + conteudo + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> posicoes;
    for (int i = 0; i < objetos.size(); ++i) {
        // The xref table needs the byte where each object starts, so the size is taken before
        // appending. The header is 9 bytes long, so the first offset is 9.
        posicoes << int(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    const int xref = int(pdf.size());
    // Entry 0 is the free one the format requires, hence a count of 6 for five objects. Each entry
    // must be exactly 20 bytes, which the padding and the blank before the line break give.
    pdf += "xref\n0 " + QByteArray::number(objetos.size() + 1) + "\n0000000000 65535 f \n";
    for (int p : posicoes)
        pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objetos.size() + 1) + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace zorva::fakes
