#include "WebhooksAPIConn.h"

#include "BaseDadosIntegracoes.h"

#include "platform/db/Query.h"

namespace zorva {

namespace {

// An API matches when its upper-cased name contains the upper-cased name asked for.
const char* const kSqlRecurso =
    "SELECT r.nome_recurso, r.stored_procedure FROM ZORVA_MAT.integracao_api api\n"
    "  JOIN ZORVA_MAT.integracao_recurso r ON r.id_integracao_api = api.id_integracao_api\n"
    " WHERE instr(upper(api.nome), upper(:api)) > 0 AND api.url IS NOT NULL AND %1\n"
    " ORDER BY r.id_integracao_recurso";

QString valorParametro(const QStringList& linhas, const QString& nome)
{
    for (const QString& linha : linhas)
        if (linha.section(u'=', 0, 0).trimmed().compare(nome, Qt::CaseInsensitive) == 0)
            return linha.section(u'=', 1);
    return {};
}

struct DadosAPI {
    bool existe = false;
    QString url;
    QString usuario;
    QString senha;
};

DadosAPI lerAPI(db::Connection& c, const QString& nome)
{
    db::Query q(c, QStringLiteral("SELECT url, usuario, senha FROM ZORVA_MAT.integracao_api WHERE upper(nome) = :nome"));
    q.bind(QStringLiteral("nome"), nome.toUpper());
    q.exec();
    DadosAPI api;
    if (!q.next() || q.value(0).isNull())
        return api;
    api.existe = true;
    api.url = q.value(0).toString();
    if (api.url.endsWith(u'/'))
        api.url.chop(1);
    api.usuario = q.value(1).toString().trimmed();
    api.senha = q.value(2).toString().trimmed();
    return api;
}

} // namespace

QString LerRespostaWebhook(QString& resposta, const QString& AJsonRetorno, QString& retida)
{
    const qsizetype chave = resposta.indexOf(QLatin1String("\"mensagem\""));
    if (chave >= 0)
        resposta.replace(chave, 10, QStringLiteral("\"message\""));
    if (!resposta.contains(QLatin1String("status")) || !resposta.contains(QLatin1String("message"))) {
        retida = resposta;
        throw ErroIntegracao("Atenção Json fora do padrão esperado pelo Tramonde ERP! Campos esperados: status e message, por "
                             "favor verifique!");
    }
    if (AJsonRetorno != QLatin1String("N"))
        return resposta;
    const nlohmann::ordered_json lido = nlohmann::ordered_json::parse(resposta.toStdString(), nullptr, false);
    if (!lido.is_object())
        throw ErroIntegracao("A resposta não é um objeto JSON.");
    if (!lido.contains("status"))
        return resposta;
    const auto& status = lido["status"];
    if (status.is_string() && status.get<std::string>() == "OK")
        return QStringLiteral("OK");
    const auto& mensagem = lido.contains("message") ? lido["message"] : nlohmann::ordered_json();
    throw ErroIntegracao(mensagem.is_string() ? mensagem.get<std::string>() : mensagem.dump());
}

TConexao::TConexao()
{
    db::Connection& base = BaseDadosIntegracoes();
    // The role the original enabled here has no counterpart in this database.
    const QStringList linhas = base.params();
    QStringList proprias;
    for (const char* nome : {"SERVER NAME", "USER NAME", "PASSWORD"})
        proprias << QString::fromLatin1(nome) + u'=' + valorParametro(linhas, QString::fromLatin1(nome));
    conexao_ = base.openSession();
    conexao_->setParams(proprias);
    http_.setFollowRedirects(false);
    http_.setUserAgent("Mozilla/3.0 (compatible; Indy Library)");
    http_.setCaFile(AutoridadesIntegracao());
}

TConexao::~TConexao() = default;

bool TConexao::RecursoHabilitado(const QString& ANomeApi, const QString& ANomeRecurso)
{
    db::Query q(BaseDadosIntegracoes(), QString::fromLatin1(kSqlRecurso).arg(QStringLiteral("upper(r.nome_recurso) = upper(:recurso)")));
    q.bind(QStringLiteral("api"), ANomeApi);
    q.bind(QStringLiteral("recurso"), ANomeRecurso);
    q.exec();
    return q.next();
}

QString TConexao::RetornaNomeServico(const QString& ANomeApi, const QString& ANomeRecurso)
{
    db::Query q(BaseDadosIntegracoes(), QString::fromLatin1(kSqlRecurso).arg(QStringLiteral("upper(r.nome_recurso) = upper(:recurso)")));
    q.bind(QStringLiteral("api"), ANomeApi);
    q.bind(QStringLiteral("recurso"), ANomeRecurso);
    q.exec();
    return q.next() ? q.value(1).toString() : ANomeRecurso;
}

QString TConexao::RetornaNomeRecurso(const QString& ANomeApi, const QString& AServico)
{
    db::Query q(BaseDadosIntegracoes(), QString::fromLatin1(kSqlRecurso).arg(QStringLiteral("upper(r.stored_procedure) = upper(:servico)")));
    q.bind(QStringLiteral("api"), ANomeApi);
    q.bind(QStringLiteral("servico"), AServico);
    q.exec();
    return q.next() ? q.value(0).toString() : AServico;
}

QString TConexao::RetornaOperacao(const QString& AOperacao)
{
    if (AOperacao.startsWith(u'D'))
        return QStringLiteral("delete");
    if (AOperacao.startsWith(u'I'))
        return QStringLiteral("insert");
    return QStringLiteral("update");
}

nlohmann::ordered_json TConexao::RetornaHeadJson(const QString& ADocumento, const QString& AOperacao, double Aid_integracao)
{
    nlohmann::ordered_json cabecalho;
    cabecalho["documento"] = ADocumento.toStdString();
    cabecalho["operacao"] = AOperacao.toStdString();
    cabecalho["id_integracao"] = Aid_integracao;
    return cabecalho;
}

void TConexao::GravaLogIntegracao(const QString& servico, const QString& codigoLog, int status, const QString& chave,
                                  const QString& jsonEnvio, const QString& jsonRetorno, const QString& nomeApi,
                                  const QString& erro)
{
    const QString recurso = RetornaNomeRecurso(nomeApi, servico);
    const QVariant idRecurso = db::Query::scalar(
        *conexao_,
        QStringLiteral("SELECT MIN(id_integracao_recurso) FROM ZORVA_MAT.integracao_recurso\n"
                       " WHERE upper(nome_recurso) = upper(:recurso) AND instr(upper(stored_procedure), upper(:servico)) > 0"),
        {{QStringLiteral("recurso"), recurso}, {QStringLiteral("servico"), servico}});
    GravarLogIntegracao(*conexao_, idRecurso, Operacao(codigoLog).rotulo, chave, status, jsonEnvio, jsonRetorno,
                        erro.isEmpty() ? jsonRetorno : erro);
}

QString TConexao::RequestJson(const QString& ANomeApi, const QString& AOperacao, const QString& AServico,
                              const QString& Aid_integracao, const nlohmann::ordered_json& AJson, int& AStatusCode,
                              const QString& AMetodoLog, const QString& AJsonRetorno)
{
    const QString envio = TextoJson(AJson);
    const DadosAPI api = lerAPI(*conexao_, ANomeApi);
    if (!api.existe)
        return TextoJson(RetornaJsonErro(QStringLiteral("URL API não informado.")));

    net::HttpRequest pedido;
    pedido.method = Operacao(AOperacao).metodo;
    pedido.url = api.url + u'/' + AServico;
    if (pedido.method != net::HttpMethod::Get)
        pedido.setBody(envio.toUtf8(), "application/json; charset=UTF-8");
    pedido.setHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    pedido.setBasicAuth(api.usuario, api.senha);
    http_.setSendsCredentials(QStringLiteral("URL da API \"%1\" (ZORVA_MAT.INTEGRACAO_API)").arg(ANomeApi));
    const Segredos segredos = Segredos().comBasic(api.usuario, api.senha);

    QString resposta;
    QString retida; // an answer of the wrong form, kept as the result
    try {
        const net::HttpResponse http = http_.send(pedido);
        AStatusCode = http.status;
        resposta = segredos.mascara(http.text());
        if (!http.isSuccess()) {
            const QString resultado = http.status == 403 && resposta.trimmed().isEmpty()
                                          ? TextoJson(RetornaJsonErro(QStringLiteral("403 : Permissão negada")))
                                          : resposta;
            GravaLogIntegracao(AServico, AMetodoLog, http.status, Aid_integracao, envio, resultado, ANomeApi, QString());
            return resultado;
        }
        const QString resultado = LerRespostaWebhook(resposta, AJsonRetorno, retida);
        GravaLogIntegracao(AServico, AMetodoLog, AStatusCode, Aid_integracao, envio, resposta, ANomeApi, QString());
        return resultado;
    } catch (const std::exception& e) {
        const auto* transporte = dynamic_cast<const net::HttpError*>(&e);
        const QString motivo = segredos.mascara(QString::fromUtf8(e.what()));
        const QString falha = transporte ? TextoSemResposta(*transporte, motivo) : motivo;
        const QString resultado = retida.isEmpty() ? TextoJson(RetornaJsonErro(falha)) : retida;
        const int status = transporte ? StatusSemResposta(*transporte, 404) : 404;
        GravaLogIntegracao(AServico, AMetodoLog, status, Aid_integracao, envio, resultado, ANomeApi,
                           retida.isEmpty() ? resultado : falha);
        throw ErroIntegracao(falha.toStdString());
    }
}

} // namespace zorva
