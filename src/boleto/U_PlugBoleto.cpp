/*
 * Registers receivable titles as boletos at a web service, then has the service print them and
 * stores, opens or prints the PDF. Registration walks the titles, asks whether the service already
 * holds each one, posts the missing ones singly and writes the returned id to the title. That id
 * links the two halves: the print functions skip titles without it, consult the service, request a
 * print, wait, and download the PDF with the protocol they were given. The address and headers
 * come from the settings each time a public operation starts. Answers are read by the Le
 * functions, which raise ErroRetornoPlugBoleto when the expected structure is missing.
 */
#include "U_PlugBoleto.h"

#include "FMXUtils.h"
#include "PastaTela.h"
#include "TDadosBoleto.h"
#include "U_MapeamentoDadosPlugBoleto.h"

#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "shell/U_Rotinas.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/net/HttpClient.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QDir>
#include <QSaveFile>
#include <QUuid>

namespace zorva {

namespace {

using json = nlohmann::ordered_json;

// The paths start with a slash and are appended to addresses whose trailing slashes have been cut.
const char* const kCaminhoBoletos = "/api/v1/boletos";
const char* const kCaminhoLote = "/api/v1/boletos/lote";
// Used in two ways: a POST to this path asks for a print, and a GET with "/" and the protocol
// after it fetches the PDF.
const char* const kCaminhoImpressao = "/api/v1/boletos/impressao/lote";

// Ids and protocols may come as text or as a number: both "123" and 123 give the string 123. Null,
// booleans, lists and objects are refused.
QString textoJson(const json& valor)
{
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    if (valor.is_number())
        return QString::fromStdString(valor.dump());
    throw ErroRetornoPlugBoleto("campo de texto esperado na resposta do serviço de boletos");
}

// Turns the parser's exception into ErroRetornoPlugBoleto, so that callers handle one type for
// garbage and for missing fields alike.
json leJson(const QByteArray& corpo)
{
    try {
        return json::parse(corpo.constData(), corpo.constData() + corpo.size());
    } catch (const json::exception& e) {
        throw ErroRetornoPlugBoleto(std::string("resposta do serviço de boletos ilegível: ") + e.what());
    }
}

// The result points into the object passed in, which must outlive it. The presence test has to
// come first, because operator[] on a const json object may not be used with a missing key.
const json& membro(const json& objeto, const char* nome)
{
    if (!objeto.is_object() || !objeto.contains(nome))
        throw ErroRetornoPlugBoleto(std::string("a resposta do serviço de boletos não traz \"") + nome + "\"");
    return objeto[nome];
}

// Takes its own copy of the text, so the caller's string stays as it was.
QString semChaves(QString texto)
{
    return texto.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
}

// A column the dataset lacks reads as empty text, which lets the same code run on full rows and on
// datasets that carry only keys.
QString campoTexto(const db::Dataset& dados, const char* nome)
{
    const db::Field* campo = dados.FindField(QLatin1String(nome));
    return campo ? campo->AsString() : QString();
}

// A missing column and a null both count as 0, which the callers treat as "no rebate" or "no
// protest days".
double campoNumero(const db::Dataset& dados, const char* nome)
{
    const db::Field* campo = dados.FindField(QLatin1String(nome));
    return campo && !campo->IsNull() ? campo->AsFloat() : 0.0;
}

// The service's address and headers, from the settings.
struct Servico {
    QString url;
    // Used only to download the PDF; the print request itself goes to url.
    QString urlImpressao;
    net::HttpHeaders cabecalhos;
    net::HttpClient http;

    // Throws ui::Abort after its own message when no address is set, so an operation that builds
    // this first stops before touching a title.
    Servico()
    {
        const auto config = [](const char* nome) { return ValorConfiguracao(QLatin1String(nome)).toString().trimmed(); };
        url = config("plugboleto_url");
        urlImpressao = config("plugboleto_url_impressao");
        // Cuts every trailing slash, since the paths bring their own. A setting made only of
        // slashes becomes empty and is caught by the test below.
        while (url.endsWith(QLatin1Char('/')))
            url.chop(1);
        while (urlImpressao.endsWith(QLatin1Char('/')))
            urlImpressao.chop(1);
        if (url.isEmpty()) {
            ui::MessageDlg(QStringLiteral("O endereço do serviço de registro de boletos (plugboleto_url) não está configurado!"),
                           ui::mtWarning, ui::mbOK);
            throw ui::Abort();
        }
        // The print address is optional; without it downloads use the main one.
        if (urlImpressao.isEmpty())
            urlImpressao = url;
        // The token goes with every request: never over plain http to another machine.
        http.setSendsCredentials(QStringLiteral("plugboleto_url e plugboleto_url_impressao"));
        cabecalhos = {{"cnpj-sh", config("plugboleto_cnpj_sh").toUtf8()},
                      {"token-sh", config("plugboleto_token_sh").toUtf8()},
                      {"cnpj-cedente", config("plugboleto_cnpj_cedente").toUtf8()}};
    }

    // Returns the answer whatever its HTTP status, so each caller must test the status itself. The
    // body is used for POST only.
    net::HttpResponse envia(net::HttpMethod metodo, const QString& endereco, const QByteArray& corpo = {})
    {
        net::HttpRequest pedido;
        pedido.method = metodo;
        pedido.url = endereco;
        pedido.headers = cabecalhos;
        if (metodo == net::HttpMethod::Post)
            pedido.setJson(corpo);
        else
            pedido.setHeader("Content-Type", "application/json");
        return http.send(pedido);
    }

    // Asks for several boletos in one request. Each value is encoded alone and the commas are
    // added afterwards, so they remain separators: ids 12 and 34 give "IdIntegracao=12,34".
    net::HttpResponse consulta(const QString& parametro, const QStringList& valores)
    {
        QStringList codificados;
        for (const QString& v : valores)
            codificados << QString::fromLatin1(net::urlEncode(v));
        return envia(net::HttpMethod::Get,
                     url + QLatin1String(kCaminhoBoletos) + QLatin1Char('?') + parametro + QLatin1Char('=') + codificados.join(QLatin1Char(',')));
    }
};

// Status 404 with reason "Not Found" gives "HTTP 404 Not Found"; with no reason the trim removes
// the space left at the end.
QString statusHttp(const net::HttpResponse& resposta)
{
    return QStringLiteral("HTTP %1 %2").arg(resposta.status).arg(QString::fromUtf8(resposta.reason)).trimmed();
}

// Looks for the PDF signature at the very first byte, so an error page or JSON sent with status
// 200 is not taken for a document.
bool ehPdf(const QByteArray& bytes)
{
    return bytes.startsWith("%PDF-");
}

// Failures and successes of a registration: to the log when there is one, else shown.
class Relato {
public:
    explicit Relato(ui::TRichEdit* log) : log_(log) {}

    void erro(const QString& texto) { erros_ << texto; }
    void sucesso(const QString& texto) { sucessos_ << texto; }
    // Shown at once, and only when there is no log. With a log the same failure already reaches
    // the user through the lines given to erro.
    void aviso(const QString& texto)
    {
        if (!log_)
            ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
    }
    // Nothing collected appears until this is called, so it belongs after the last title. Errors
    // are written before successes, and without a log the successes are not shown at all.
    void fecha()
    {
        if (log_) {
            if (!erros_.isEmpty())
                AdicionaLinhaLog(log_, erros_.join(QLatin1Char('\n')), ui::clRed);
            if (!sucessos_.isEmpty())
                AdicionaLinhaLog(log_, sucessos_.join(QLatin1Char('\n')), ui::clGreen);
        } else if (!erros_.isEmpty()) {
            ui::MessageDlg(erros_.join(QLatin1Char('\n')), ui::mtWarning, ui::mbOK);
        }
    }
    bool comLog() const { return log_ != nullptr; }

private:
    // Not owned; null means that messages go to dialogs.
    ui::TRichEdit* log_;
    QStringList erros_;
    QStringList sucessos_;
};

// Stores the id on the title; a database error is reported and nothing is half stored.
bool guardaIntegracao(Relato& relato, const QString& id, qint64 titulo, const QVariant& conta, const QString& nossoNumero)
{
    // The account's remittance type is looked up inside the try as well, so a failed look-up is
    // reported like a failed update. False tells the caller not to announce success. The title
    // then stays without an id, and the next run finds the boleto through idJaRegistrado instead
    // of posting it twice.
    try {
        GravaIntegracaoPlugBoleto(id, titulo, TipoRemessaConta(conta));
        return true;
    } catch (const std::exception&) {
        relato.erro(QStringLiteral("Boleto com título nosso número ") + nossoNumero
                    + QStringLiteral(" foi incluído, mas não foi possível gravar sua identificação: ")
                    + ui::exceptionMessage(std::current_exception()));
        return false;
    }
}

// The registration row of a title, for datasets that carry only the titles' keys.
std::unique_ptr<db::Dataset> linhaInclusao(const db::Dataset& titulos)
{
    auto linha = std::make_unique<db::Dataset>();
    linha->SetDatabaseName(QStringLiteral("Data_Base"));
    linha->SQL.SetText(SqlParametrosPlugBoleto());
    // Must come before Open, so that the field is declared when the rows are read.
    DeclaraCamposParametrosPlugBoleto(*linha);
    linha->ParamByName(QStringLiteral("TITULO_RECEBER")).SetValue(titulos.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value());
    // Option 0 takes the title's own value and due date. The base date does not influence the row
    // in that case, but the SQL names the parameter and it still has to be bound.
    linha->ParamByName(QStringLiteral("OPCAO_VALOR")).SetValue(0);
    linha->ParamByName(QStringLiteral("DATA_BASE")).SetValue(QDateTime(DataHoraServidor().date(), QTime()));
    linha->Open();
    // The row is empty when the title already has a settlement date, so callers test IsEmpty
    // before using it.
    return linha;
}

// Builds one title's JSON object: the mapped fields first, then the bank's or account's
// observation cut into numbered messages.
json objetoInclusao(const db::Dataset& linha, const TMapaCampos& mapa, db::Dataset* observacao)
{
    json objeto = json::object();
    EscreveLinhaJSON(linha, mapa, objeto);
    QString texto;
    if (observacao) {
        // Closed and opened for every title, so that its query runs again instead of returning the
        // text read for the previous one.
        observacao->Close();
        observacao->Open();
        texto = observacao->IsEmpty() ? QString() : observacao->FieldByName(QStringLiteral("OBSERVACAO_BOLETO")).AsString();
    } else {
        // Without a dataset from the caller, the text is looked up by the row's bank and account.
        texto = db::Query::scalar(BaseDados(), SqlObservacaoBancoPlugBoleto(),
                                  {{QStringLiteral("BANCO"), linha.FieldByName(QStringLiteral("CODIGO_BANCO")).Value()},
                                   {QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"),
                                    linha.FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value()}})
                    .toString();
    }
    const QStringList mensagens = MensagensObservacao(linha, texto);
    // The number comes from the position, padded to two digits: the first message becomes
    // TituloMensagem01 and the eighth TituloMensagem08. An empty message would be left out without
    // renumbering the later ones.
    for (int i = 0; i < mensagens.size(); ++i)
        if (!mensagens[i].isEmpty())
            objeto[QStringLiteral("TituloMensagem%1").arg(i + 1, 2, 10, QLatin1Char('0')).toStdString()] = mensagens[i].toStdString();
    return objeto;
}

// The boleto the service already holds for this nosso número and account: its id, '' when none.
QString idJaRegistrado(Servico& servico, const db::Dataset& linha)
{
    const QString url = servico.url + QLatin1String(kCaminhoBoletos) + QStringLiteral("?TituloNossoNumero=")
                        + QString::fromLatin1(net::urlEncode(campoTexto(linha, "NUMERO_TITULO_BANCO")))
                        + QStringLiteral("&CedenteContaNumero=")
                        + QString::fromLatin1(net::urlEncode(campoTexto(linha, "CONTA_CORRENTE_DEFAULT")));
    const net::HttpResponse resposta = servico.envia(net::HttpMethod::Get, url);
    // A failed consultation must not pass for "none found", because the caller would then post a
    // boleto the service may already hold.
    if (resposta.status != 200)
        throw ErroRetornoPlugBoleto(statusHttp(resposta).toStdString());
    const QList<BoletoPlugBoleto> boletos = LeRetornoConsulta(resposta.body);
    return boletos.isEmpty() ? QString() : boletos.first().idIntegracao;
}

// The registration was posted and no answer could be read (garbage, a server error): the service
// may hold the boleto, so it is consulted on the next attempt, never called not registered.
QString semRespostaLegivel(const QString& nossoNumero, const QString& motivo)
{
    return QStringLiteral("Boleto com título nosso número ") + nossoNumero
           + QStringLiteral(": não foi possível ler a resposta do serviço de boletos; será consultado na próxima tentativa: ") + motivo;
}

// Settles one title in a fixed order: refuse it without a number, consult, post, and store the id.
// Transport errors and an unreadable consultation leave as exceptions for incluiTitulo; problems
// after the post are reported here.
void registraTitulo(Servico& servico, Relato& relato, const db::Dataset& linha, db::Dataset* observacao)
{
    const QString nossoNumero = campoTexto(linha, "NUMERO_TITULO_BANCO");
    const qint64 titulo = linha.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsInteger();
    const QVariant conta = linha.FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value();
    // A lone "." counts as no number, like an empty field. Without a number the consultation below
    // would have nothing to identify the boleto by.
    if (nossoNumero.trimmed().isEmpty() || nossoNumero.trimmed() == QLatin1String(".")) {
        relato.erro(QStringLiteral("O título ") + campoTexto(linha, "NUMERO_TITULO")
                    + QStringLiteral(" está sem nosso número e não foi incluído."));
        return;
    }
    // An earlier attempt may have reached the service without its id being stored here, after a
    // timeout or a database error. Consulting first recovers that id and avoids a second
    // registration.
    const QString existente = idJaRegistrado(servico, linha);
    if (!existente.isEmpty()) {
        if (guardaIntegracao(relato, existente, titulo, conta, nossoNumero))
            relato.sucesso(QStringLiteral("Boleto com título nosso número ") + nossoNumero + QStringLiteral(" já estava incluído."));
        return;
    }
    // The path takes a list, but it is sent with a single object, so the first entry of the answer
    // belongs to this title.
    const QByteArray corpo = QByteArray::fromStdString(json::array({objetoInclusao(linha, MapaInclusaoPlugBoleto(), observacao)}).dump());
    const net::HttpResponse resposta = servico.envia(net::HttpMethod::Post, servico.url + QLatin1String(kCaminhoLote), corpo);
    if (resposta.status == 200) {
        RetornoInclusaoPlugBoleto retorno;
        // Caught here and not left to incluiTitulo: the boleto may exist by now, while the handler
        // there says that it was not included.
        try {
            retorno = LeRetornoInclusao(resposta.body);
        } catch (const ErroRetornoPlugBoleto& e) {
            relato.erro(semRespostaLegivel(nossoNumero, QString::fromUtf8(e.what())));
            return;
        }
        // The service answered 200 and still refused the title; its own error text is passed on.
        if (!retorno.sucesso) {
            relato.erro(QStringLiteral("Ocorreu um erro:") + retorno.erros);
            return;
        }
        if (guardaIntegracao(relato, retorno.idIntegracao, titulo, conta, nossoNumero))
            relato.sucesso(QStringLiteral("Boleto com título nosso número ") + nossoNumero + QStringLiteral(" foi incluído."));
    } else if (resposta.status == 400) {
        // Both lines join the report closed at the end of the run; the warning that follows
        // appears immediately when there is no log.
        relato.erro(QStringLiteral("Boleto com o título nosso número ") + nossoNumero + QStringLiteral(" não foi incluído. "));
        relato.erro(QStringLiteral("Verifique os campos Cedente Conta Número, Cedente Código Banco e/ou Cedente Convenio Número. "
                                   "Campos Obrigatórios. "));
        relato.aviso(QStringLiteral(" Boleto ") + nossoNumero + QStringLiteral(" não Gerado, Verifique os campos Cedente Conta Número, ")
                     + QStringLiteral("Cedente Código Banco e/ou Cedente Convenio Número. Campos Obrigatórios."));
    } else if (resposta.status == 403) {
        relato.erro(QStringLiteral("Boleto com título nosso número ") + nossoNumero + QStringLiteral(" não foi incluído. "));
        relato.erro(QStringLiteral("Número do Banco, Conta e/ou Dígito Verificador Inválidos. "));
        relato.aviso(QStringLiteral(" Boleto ") + nossoNumero + QStringLiteral(" não Gerado, Número do Banco, Conta e/ou Dígito Verificador Inválidos. "));
    } else if (resposta.status >= 500) {
        // A server error leaves the outcome open, so the message promises a consultation and does
        // not say that the boleto was refused.
        relato.erro(semRespostaLegivel(nossoNumero, statusHttp(resposta)));
    } else {
        relato.erro(QStringLiteral("Boleto com título nosso número ") + nossoNumero + QStringLiteral(" não foi incluído: ")
                    + statusHttp(resposta));
    }
}

// A title that already has a boleto at the service is consulted, never registered again. A
// missing answer or one that cannot be read is told and leaves the title as it was.
void incluiTitulo(Servico& servico, Relato& relato, const db::Dataset& linha, db::Dataset* observacao)
{
    // Repeated although the loop over the titles has the same test, because a row fetched by
    // linhaInclusao carries the id as the database holds it now.
    if (!campoTexto(linha, "ID_INTEGRACAO_PLUGBOLETO").trimmed().isEmpty())
        return;
    const QString nossoNumero = campoTexto(linha, "NUMERO_TITULO_BANCO");
    try {
        registraTitulo(servico, relato, linha, observacao);
    } catch (const net::HttpError& e) {
        // Only when the request surely never arrived can the title be called not included;
        // otherwise the service may have acted on it.
        if (!e.requestMayHaveArrived())
            relato.erro(QStringLiteral("Boleto com título nosso número ") + nossoNumero + QStringLiteral(" não foi incluído: ")
                        + QString::fromUtf8(e.what()));
        else
            relato.erro(QStringLiteral("Boleto com título nosso número ") + nossoNumero
                        + QStringLiteral(" sem resposta do serviço de boletos; será consultado na próxima tentativa: ")
                        + QString::fromUtf8(e.what()));
    } catch (const ErroRetornoPlugBoleto& e) {
        // Reached when the consultation before the post could not be read. Nothing was posted yet,
        // so "não foi incluído" is accurate here.
        relato.erro(QStringLiteral("Boleto com título nosso número ") + nossoNumero + QStringLiteral(" não foi incluído: ")
                    + QString::fromUtf8(e.what()));
    }
}

// The consultation answer of one id; any status but 200 is an error the caller sees.
QList<BoletoPlugBoleto> consultaId(Servico& servico, const QString& parametro, const QString& id)
{
    // The caller passes the query parameter's name along with the id. An empty list is a normal
    // result and means that the service returned no boleto for it.
    const net::HttpResponse resposta = servico.consulta(parametro, {id});
    if (resposta.status != 200)
        throw std::runtime_error(
            (QStringLiteral("Erro ao consultar o boleto ") + id + QStringLiteral(" no serviço de boletos: ") + statusHttp(resposta)).toStdString());
    return LeRetornoConsulta(resposta.body);
}

// Fetches the PDF of a print request by its protocol. Both the status and the content are checked,
// and either failure raises an exception, so the caller receives only bytes that begin like a PDF.
QByteArray baixaLote(Servico& servico, const QString& protocolo)
{
    const net::HttpResponse resposta = servico.envia(
        net::HttpMethod::Get, servico.urlImpressao + QLatin1String(kCaminhoImpressao) + QLatin1Char('/') + QString::fromLatin1(net::urlEncode(protocolo)));
    if (resposta.status != 200)
        throw std::runtime_error((QStringLiteral("Erro ao baixar os boletos do serviço de boletos: ") + statusHttp(resposta)).toStdString());
    if (!ehPdf(resposta.body))
        throw std::runtime_error("O arquivo recebido do serviço de boletos não é um PDF.");
    return resposta.body;
}

// Never returns: it tells the user and then throws. Callers rely on this and go on without a
// return of their own.
void avisoLote()
{
    ui::MessageDlg(QStringLiteral("Ocorreu algum Erro ao Solicitar o Processo de Geração de Boletos. "), ui::mtWarning, ui::mbOK);
    throw ui::Abort();
}

} // namespace

// Expects "_dados" to hold a "_sucesso" list, even when it is empty, and optionally a "_falha"
// list. A missing or malformed part raises an error, which is different from a refusal returned
// with its text in erros.
RetornoInclusaoPlugBoleto LeRetornoInclusao(const QByteArray& corpo)
{
    const json resposta = leJson(corpo);
    const json& dados = membro(resposta, "_dados");
    RetornoInclusaoPlugBoleto retorno;
    const json& sucesso = membro(dados, "_sucesso");
    if (!sucesso.is_array())
        throw ErroRetornoPlugBoleto("\"_sucesso\" não é uma lista");
    // A filled success list decides the result, and "_falha" is then not looked at. Only the first
    // entry is read, as one title is posted per request.
    if (!sucesso.empty()) {
        retorno.sucesso = true;
        retorno.idIntegracao = textoJson(membro(sucesso.front(), "idintegracao"));
        // An empty id stored on the title would make it look unregistered to every later test.
        if (retorno.idIntegracao.trimmed().isEmpty())
            throw ErroRetornoPlugBoleto("identificação vazia na resposta do serviço de boletos");
        return retorno;
    }
    if (dados.contains("_falha") && dados["_falha"].is_array() && !dados["_falha"].empty()) {
        const json& erros = membro(membro(dados["_falha"].front(), "_erro"), "erros");
        // Written on one line without braces, so {"campo":"motivo"} becomes "campo":"motivo". The
        // replace handler substitutes invalid UTF-8, where the default would throw and hide the
        // service's message.
        retorno.erros = semChaves(QString::fromStdString(erros.dump(-1, ' ', false, json::error_handler_t::replace)));
    }
    return retorno;
}

// Here "_dados" is a list, unlike the object in a registration answer. An empty list is valid.
// Each item must have an id, and one item without it makes the whole answer fail.
QList<BoletoPlugBoleto> LeRetornoConsulta(const QByteArray& corpo)
{
    const json resposta = leJson(corpo);
    const json& dados = membro(resposta, "_dados");
    if (!dados.is_array())
        throw ErroRetornoPlugBoleto("\"_dados\" não é uma lista");
    QList<BoletoPlugBoleto> boletos;
    for (const json& item : dados) {
        BoletoPlugBoleto boleto;
        boleto.idIntegracao = textoJson(membro(item, "idintegracao"));
        // Situation and reason are optional: absent or null leaves the field as constructed.
        if (item.contains("situacao") && !item["situacao"].is_null())
            boleto.situacao = textoJson(item["situacao"]);
        if (item.contains("motivo") && !item["motivo"].is_null())
            boleto.motivo = textoJson(item["motivo"]);
        boletos << boleto;
    }
    return boletos;
}

QString LeProtocoloImpressao(const QByteArray& corpo)
{
    // The nested calls return references into a temporary, which lives until the end of this
    // statement; textoJson makes a copy before that. Splitting the line needs a named variable for
    // the parsed answer.
    const QString protocolo = textoJson(membro(membro(leJson(corpo), "_dados"), "protocolo"));
    // An empty protocol would turn the download address into the bare print path.
    if (protocolo.trimmed().isEmpty())
        throw ErroRetornoPlugBoleto("protocolo vazio na resposta do serviço de boletos");
    return protocolo;
}

bool RetornoImpressaoFalhou(const QByteArray& corpo)
{
    // Searches the raw bytes, in capitals only, without parsing, so it also works on an answer
    // that is not readable JSON.
    return corpo.contains("FALHA");
}

// Gives the full registration row of one unsettled title, with the aliases MapaInclusaoPlugBoleto
// reads. OPCAO_VALOR chooses the amount: 0 the title's value, 1 the open balance, anything else
// the value updated to DATA_BASE; option 2 also makes DATA_BASE the due date. No row comes back
// for a title with DATA_BAIXA set or without a collection type, which is the one inner join.
QString SqlParametrosPlugBoleto()
{
    // The document number is the order for 'P', the invoice for 'N', and falls back to the title's
    // own number. The account is the title's, else the bank's default; the print type is always
    // read from the default account. VALOR_MULTA is a percentage of the value: 1000 at 2 gives
    // 20.00. The quoted alias keeps the mixed case that the map looks for.
    return QStringLiteral(R"(SELECT /*PRG# 9070*/ t.SEQUENCIAL_TITULO_RECEBER, t.DATA_EMISSAO,
       CASE NVL(b.NUMERO_DOCUMENTO_BOLETO, ' ')
            WHEN 'P' THEN NVL((SELECT TO_CHAR(MAX(r.NUMERO_PEDIDO)) FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER r
                                WHERE r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER), t.NUMERO_TITULO)
            WHEN 'N' THEN NVL((SELECT TO_CHAR(MAX(ns.NOTA_SAIDA)) FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER r
                                 JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.SEQUENCIAL_NOTA = r.SEQUENCIAL_NOTA
                                WHERE r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER), t.NUMERO_TITULO)
            ELSE t.NUMERO_TITULO END NUMERO_TITULO,
       t.NUMERO_TITULO_BANCO,
       TO_DATE(CASE WHEN :OPCAO_VALOR = 2 THEN :DATA_BASE
                    WHEN e.IMPRESSAO_VENCIMENTO_FAT = 'O' THEN NVL(t.DATA_VENCIMENTO_ORIGINAL, t.DATA_VENCIMENTO)
                    ELSE t.DATA_VENCIMENTO END + 0.0) DATA_VENCIMENTO,
       NVL(CASE WHEN :OPCAO_VALOR = 0 THEN t.VALOR
                WHEN :OPCAO_VALOR = 1 THEN ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(t.SEQUENCIAL_TITULO_RECEBER,
                                             CASE WHEN NVL(t.CODIGO_INDICE, 1) = 1 THEN SYSDATE ELSE :DATA_BASE END)
                ELSE ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(t.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) END, 0) VALOR,
       t.DESCONTO, t.DATA_DESCONTO,
       REPLACE(REPLACE(REPLACE(en.CPF_CNPJ, '.', ''), '/', ''), '-', '') CNPJ_CLIENTE,
       en.NOME NOME_CLIENTE,
       CASE WHEN TRIM(cli.ENDERECO_COBRANCA) IS NOT NULL THEN cli.ENDERECO_COBRANCA
            ELSE TRIM(en.ENDERECO || ' ' || en.NUMERO) END ENDERECO,
       en.BAIRRO, REPLACE(REPLACE(en.CEP, '-', ''), '.', '') CEP, en.CIDADE, en.UF,
       TRIM(NVL(empc.CEP, emp.CEP) || ' ' || NVL2(empc.CEP, empc.CIDADE, emp.CIDADE) || ' ' || NVL2(empc.CEP, empc.UF, emp.UF)) COMPLEMENTO_CEDENTE,
       t.CODIGO_BANCO,
       CASE WHEN t.SEQ_CONTA_CORRESPONDENTE IS NOT NULL THEN bc.LOCAL_PAGAMENTO ELSE b.LOCAL_PAGAMENTO END LOCAL_PAGAMENTO,
       e.ACEITE_COBRANCA,
       cc.SEQUENCIAL_CONTA_CORRENTE SEQ_CONTA_CORRENTE_DEFAULT, cc.NUMERO_CONTA CONTA_CORRENTE_DEFAULT,
       cc.DIGITO DIGITO_CONTA_CORRENTE_DEFAULT,
       t.CODIGO_ESPECIE_COBRANCA ID_ESPECIE_COBRANCA, emp.EMAIL_FINANCEIRO, e.MULTA, e.DIAS_PROTESTO,
       ROUND(t.VALOR * NVL(t.MULTA, 0) / 100, 2) VALOR_MULTA, 0 DESCONTO_ABATIMENTO,
       NVL(ccd.TIPO_IMPRESSAO_PLUGBOLETO, 0) TIPO_IMPRESSAO_PLUGBOLETO,
       'Brasil' "SacadoEnderecoPais", t.ID_INTEGRACAO_PLUGBOLETO
  FROM ZORVA_FIN.TITULO_RECEBER t
  JOIN ZORVA_FIN.ESPECIE_COBRANCA e ON e.CODIGO_ESPECIE = t.CODIGO_ESPECIE_COBRANCA
  LEFT JOIN ZORVA_FIN.BANCO b ON b.CODIGO_BANCO = t.CODIGO_BANCO
  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE cc ON cc.SEQUENCIAL_CONTA_CORRENTE = NVL(t.SEQUENCIAL_CONTA_CORRENTE, b.SEQ_CONTA_CORRENTE_DEFAULT)
  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE ccd ON ccd.SEQUENCIAL_CONTA_CORRENTE = b.SEQ_CONTA_CORRENTE_DEFAULT
  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE ccc ON ccc.SEQUENCIAL_CONTA_CORRENTE = t.SEQ_CONTA_CORRESPONDENTE
  LEFT JOIN ZORVA_FIN.BANCO bc ON bc.CODIGO_BANCO = ccc.CODIGO_BANCO
  LEFT JOIN ZORVA_FIN.CLIENTE cli ON cli.CODIGO_CLIENTE = t.CODIGO_CLIENTE
  LEFT JOIN ZORVA_VEN.ENTIDADE en ON en.ID_ENTIDADE = cli.ID_ENTIDADE
  LEFT JOIN ZORVA_FIS.EMPRESA emp ON emp.CODIGO_EMPRESA = t.CODIGO_EMPRESA
  LEFT JOIN ZORVA_FIS.EMPRESA empc ON empc.CODIGO_EMPRESA = cc.CODIGO_EMPRESA
 WHERE t.SEQUENCIAL_TITULO_RECEBER = :TITULO_RECEBER
   AND t.DATA_BAIXA IS NULL)");
}

// Adds VALOR as a floating-point field only when the dataset lacks it, so calling it twice does
// not declare the field again.
void DeclaraCamposParametrosPlugBoleto(db::Dataset& parametros)
{
    if (!parametros.FindField(QStringLiteral("VALOR")))
        parametros.AddField(QStringLiteral("VALOR"), db::FieldType::Float);
}

// Selecting from DUAL with a left join returns a row even when the account is null or unknown; the
// flag is then null and the bank's text is used. An account with the flag at 1 uses its own text,
// even an empty one.
QString SqlObservacaoBancoPlugBoleto()
{
    return QStringLiteral("SELECT CASE WHEN cc.UTILIZA_OBSERVACAO_BOLETO = 1 THEN cc.OBSERVACAO_BOLETO\n"
                          "            ELSE (SELECT b.OBSERVACAO_BOLETO FROM ZORVA_FIN.BANCO b WHERE b.CODIGO_BANCO = :BANCO) END OBSERVACAO_BOLETO\n"
                          "  FROM DUAL\n"
                          "  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE cc ON cc.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE");
}

// Fills the placeholders of the observation for the current title and cuts the result into at most
// eight messages, each ending at a full stop.
QStringList MensagensObservacao(const db::Dataset& titulos, const QString& observacao)
{
    const qint64 titulo = titulos.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsInteger();
    QString texto = observacao;
    // A look-up that fails leaves the text as it stood.
    const auto troca = [&](const char* marca, const QString& sql) {
        if (!texto.contains(QLatin1String(marca)))
            return;
        try {
            texto = SubstituiTexto(texto, QLatin1String(marca),
                                   db::Query::scalar(BaseDados(), sql, {{QStringLiteral("titulo"), titulo}}).toString());
        } catch (const std::exception&) {
        }
    };
    // MAX reduces a title linked to several invoices to one number; the order look-up below does
    // the same.
    troca("<numero nota>", QStringLiteral("SELECT MAX(ns.NOTA_SAIDA) FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER r "
                                          "JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.SEQUENCIAL_NOTA = r.SEQUENCIAL_NOTA "
                                          "WHERE r.SEQUENCIAL_TITULO_RECEBER = :titulo"));
    troca("<numero pedido>", QStringLiteral("SELECT MAX(r.NUMERO_PEDIDO) FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER r "
                                            "WHERE r.SEQUENCIAL_TITULO_RECEBER = :titulo"));
    troca("<codigo cliente>", QStringLiteral("SELECT CODIGO_CLIENTE FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :titulo"));
    troca("<codigo agente>",
          QStringLiteral("SELECT CODIGO_REPRESENTANTE FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :titulo"));
    // Without a rebate the marker is removed and no sentence is written. Rows from
    // SqlParametrosPlugBoleto have 0 here, so for them it always disappears.
    const double abatimento = campoNumero(titulos, "DESCONTO_ABATIMENTO");
    texto = SubstituiTexto(texto, QStringLiteral("<valor abatimento>"),
                           abatimento > 0 ? QStringLiteral(" Conceder Abatimento de R$") + text::FormatFloat(QStringLiteral(",0.00"), abatimento)
                                                + QStringLiteral(" sobre o Valor do Título")
                                          : QString());
    // Unlike the markers around it, this one is replaced even at zero, by the amount with two
    // decimals and no thousands separator.
    texto = SubstituiTexto(texto, QStringLiteral("<valor_multa>"), text::FormatFloat(QStringLiteral("####0.00"), campoNumero(titulos, "VALOR_MULTA")));
    const double dias = campoNumero(titulos, "DIAS_PROTESTO");
    // Format 'g' prints a whole number of days without decimals, 5 and not 5.00; at zero the
    // marker is removed.
    texto = SubstituiTexto(texto, QStringLiteral("<dias protesto>"),
                           dias > 0 ? QStringLiteral("Sujeito a Protesto após ") + QString::number(dias, 'g', 15) + QStringLiteral(" dias do Vencimento")
                                    : QString());
    QStringList mensagens;
    if (texto.trimmed().isEmpty())
        return mensagens;
    // Line breaks do not divide messages. They are removed before the split, with nothing put in
    // their place.
    texto.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // "Pagar no banco. Multa de 2%. Obs" gives "Pagar no banco." and "Multa de 2%."; the rest has
    // no full stop and is not sent. The loop also ends after eight messages, whatever text is
    // left.
    for (int n = 0; n < 8; ++n) {
        const qsizetype ponto = texto.indexOf(QLatin1Char('.'));
        if (ponto < 0)
            break;
        // The cut to 70 characters comes after the trim, so leading spaces do not use up the
        // limit. What lies beyond 70 is dropped, because the whole sentence is removed from the
        // text next.
        mensagens << TFMXUtils::RemoveAcento(texto.left(ponto + 1).trimmed().left(70));
        texto.remove(0, ponto + 1);
    }
    return mensagens;
}

// Puts every row into one list, where registraTitulo sends a list of one. An empty dataset gives
// "[]", and the dataset is left past its last row.
QByteArray MontaJSONInclusao(db::Dataset& titulos, const TMapaCampos& mapa, db::Dataset* observacao)
{
    json lista = json::array();
    for (titulos.First(); !titulos.Eof(); titulos.Next())
        lista.push_back(objetoInclusao(titulos, mapa, observacao));
    return QByteArray::fromStdString(lista.dump());
}

// The mapped fields come from the row the dataset stands on, so one print type applies to all the
// ids of the request.
QByteArray MontaJSONImpressao(const db::Dataset& titulos, const TMapaCampos& mapa, const QStringList& ids)
{
    json objeto = json::object();
    EscreveLinhaJSON(titulos, mapa, objeto);
    json boletos = json::array();
    for (const QString& id : ids) {
        bool numero = false;
        const qint64 valor = id.toLongLong(&numero);
        // An id goes as a number only if converting it back gives the same text. "123" becomes
        // 123, while "007" would come back as "7" and so stays text, as does anything with letters
        // or too large for 64 bits.
        if (numero && QString::number(valor) == id)
            boletos.push_back(valor);
        else
            boletos.push_back(id.toStdString());
    }
    objeto["Boletos"] = boletos;
    return QByteArray::fromStdString(objeto.dump());
}

// Sets the id and the remittance type in one update, so a title never gets one without the other.
// The commit is the last step, and an exception from the update leaves before it.
void GravaIntegracaoPlugBoleto(const QString& idIntegracao, qint64 titulo, const QString& tipoRemessa)
{
    db::TransactionGuard transacao(BaseDados());
    db::Query::run(BaseDados(),
                   QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER "
                                  "SET ID_INTEGRACAO_PLUGBOLETO = :ID_INTEGRACAO, "
                                  "TIPO_REMESSA = :TIPO_REMESSA "
                                  " WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER "),
                   {{QStringLiteral("ID_INTEGRACAO"), idIntegracao},
                    {QStringLiteral("TIPO_REMESSA"), tipoRemessa},
                    {QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), titulo}});
    transacao.commit();
}

// Read from the account at the moment of storing, so the title keeps the type in force then, even
// if the account changes later.
QString TipoRemessaConta(const QVariant& conta)
{
    return db::Query::scalar(BaseDados(), QStringLiteral(" SELECT TIPO_REMESSA FROM ZORVA_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :SQ"),
                             {{QStringLiteral("SQ"), conta}})
        .toString();
}

// The key arrives as a double, as datasets deliver it, and is bound as a whole number.
bool TituloSemBoletoGravado(double titulo)
{
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = :T"),
                             {{QStringLiteral("T"), qint64(titulo)}})
               .toInt()
           == 0;
}

void AdicionaLinhaLog(ui::TRichEdit* log, const QString& texto, ui::TColor cor)
{
    // A null log is accepted and ignored, so callers need no test of their own.
    if (!log)
        return;
    log->AddLine(texto, cor, cor != ui::clBlack);
    if (log->isEnabled() && log->isVisible())
        log->setFocus();
}

// Every situation the service lists goes to the print request; a boleto in failure is reported
// by the request's answer.
bool SituacaoImprimivel(const QString&)
{
    // Both print functions ask here, so a situation that should not be printed has to be excluded
    // in this one place.
    return true;
}

// Makes an id usable in a file name: "a/b.c" becomes "a-b-c". The result is not unique, as "a.b"
// and "a/b" end up equal.
QString IdParaNomeArquivo(const QString& id)
{
    QString nome;
    // isLetterOrNumber also accepts accented letters, so the limit of 128 is what keeps the name
    // to plain ASCII.
    for (const QChar c : id)
        nome += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') || c == QLatin1Char('_') ? c : QLatin1Char('-');
    return nome.left(80);
}

// Registers every title of the dataset that has no id yet. A title refused by the service or left
// without an answer does not stop the ones after it; its message waits for the end.
void IncluirBoletosPlugBoleto(db::Dataset& titulos, db::Dataset* observacao, ui::TRichEdit* log)
{
    Servico servico;
    Relato relato(log);
    // The presence of LOCAL_PAGAMENTO marks a dataset that already has the full registration row.
    // Otherwise the dataset is taken as a list of keys and each row is fetched separately.
    const bool linhaCompleta = titulos.FindField(QStringLiteral("LOCAL_PAGAMENTO")) != nullptr;
    for (titulos.First(); !titulos.Eof(); titulos.Next()) {
        if (!campoTexto(titulos, "ID_INTEGRACAO_PLUGBOLETO").trimmed().isEmpty())
            continue;
        if (linhaCompleta) {
            incluiTitulo(servico, relato, titulos, observacao);
        } else {
            const auto linha = linhaInclusao(titulos);
            // A settled title yields no row and is passed over without a message.
            if (!linha->IsEmpty())
                incluiTitulo(servico, relato, *linha, observacao);
        }
    }
    relato.fecha();
}

// Handles the titles one at a time, each with its own print request and download, because each PDF
// is stored under its own title. Titles without an id are skipped; a refused print ends the run,
// leaving the boletos already stored in place.
void ConsultarBoletoPlugBoleto(db::Dataset& titulos, const QString& origem, const QString& fonte, const QString& justificativa)
{
    Servico servico;
    for (titulos.First(); !titulos.Eof(); titulos.Next()) {
        const QString id = campoTexto(titulos, "ID_INTEGRACAO_PLUGBOLETO").trimmed();
        if (id.isEmpty())
            continue;
        const QList<BoletoPlugBoleto> boletos = consultaId(servico, QStringLiteral("IdIntegracao"), id);
        if (boletos.isEmpty()) {
            ui::MessageDlg(QStringLiteral("O boleto ") + id + QStringLiteral(" não foi encontrado no serviço de boletos."), ui::mtWarning, ui::mbOK);
            // An id unknown to the service costs only this title; the loop goes on.
            continue;
        }
        if (!SituacaoImprimivel(boletos.first().situacao))
            continue;
        const net::HttpResponse pedido =
            servico.envia(net::HttpMethod::Post, servico.url + QLatin1String(kCaminhoImpressao),
                          MontaJSONImpressao(titulos, MapaImpressaoPlugBoleto(), {id}));
        // Tested before the status, so that a reported failure gets its explanation even when it
        // comes with an error status.
        if (RetornoImpressaoFalhou(pedido.body)) {
            // Consulted again after the refused request, since the reason shown to the user is
            // read from this newer answer.
            const QList<BoletoPlugBoleto> falha = consultaId(servico, QStringLiteral("idIntegracao"), id);
            ui::MessageDlg(QStringLiteral("Atenção! Boleto em situação de Falha, por favor, verifique os dados do título."), ui::mtWarning,
                           ui::mbOK);
            ui::MessageDlg(falha.isEmpty() ? QString() : falha.first().motivo, ui::mtError, ui::mbOK);
            throw ui::Abort();
        }
        if (pedido.status != 200)
            throw std::runtime_error(
                (QStringLiteral("Erro ao solicitar a impressão do boleto ") + id + QStringLiteral(": ") + statusHttp(pedido)).toStdString());
        const QString protocolo = LeProtocoloImpressao(pedido.body);
        // The PDF is prepared after the protocol is issued, so the download waits five seconds. It
        // is tried once; a document not ready by then ends in an error from baixaLote.
        ui::Interaction::instance().sleep(5000);
        const QByteArray pdf = baixaLote(servico, protocolo);
        const double titulo = titulos.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsFloat();
        // From "E-DOC" the PDF is stored only when the title has no stored boleto; from
        // "TITULOS_RECEBER" it is stored every time; from any other source it is downloaded but
        // not stored.
        if (fonte == QLatin1String("E-DOC") ? TituloSemBoletoGravado(titulo) : fonte == QLatin1String("TITULOS_RECEBER")) {
            TDadosBoleto dados;
            dados.sequencialTitulo = titulo;
            dados.valorBoleto = campoNumero(titulos, "VALOR");
            // Id 123 gives a name of the form pb_dd-mm-yyyy_123.pdf, with the current day in the
            // middle.
            dados.nomeArquivo = QStringLiteral("pb_%1_%2.pdf").arg(text::FormatDateTime(QStringLiteral("dd-mm-yyyy"), ui::Interaction::instance().now()),
                                                                  IdParaNomeArquivo(id));
            dados.arquivoBoleto = pdf;
            GravaBoletoPlugBoleto(dados, origem, justificativa);
        }
    }
}

// Prints all the titles in one document and returns its path, or '' when there was nothing to
// print. Service failures are told to the user and end in ui::Abort.
QString ImprimirBoletosPlugBoleto(db::Dataset& titulos, const QString& modo, ui::TRichEdit* log, const QString& pasta)
{
    Servico servico;
    // Opened again so that ids stored by a registration made just before are seen.
    titulos.Close();
    titulos.Open();
    QStringList ids;
    for (titulos.First(); !titulos.Eof(); titulos.Next()) {
        const QString id = campoTexto(titulos, "ID_INTEGRACAO_PLUGBOLETO").trimmed();
        if (!id.isEmpty())
            ids << id;
    }
    // No title is registered, so there is nothing to ask the service; this case returns without a
    // message.
    if (ids.isEmpty())
        return QString();
    const auto semBoletos = [log] {
        if (log)
            AdicionaLinhaLog(log, QStringLiteral("Não foi possível solicitar os Boletos"), ui::clRed);
        else
            ui::MessageDlg(QStringLiteral("Não foi possível solicitar os Boletos"), ui::mtWarning, ui::mbOK);
    };
    // One consultation covers all the ids, unlike ConsultarBoletoPlugBoleto, which asks for each
    // title.
    const net::HttpResponse consulta = servico.consulta(QStringLiteral("IdIntegracao"), ids);
    if (consulta.status != 200)
        avisoLote();
    // The print list is built from the answer and not from the titles, so an id the service did
    // not return is left out of the request.
    QStringList lista;
    for (const BoletoPlugBoleto& boleto : LeRetornoConsulta(consulta.body))
        if (SituacaoImprimivel(boleto.situacao))
            lista << boleto.idIntegracao;
    if (lista.isEmpty()) {
        semBoletos();
        return QString();
    }
    const net::HttpResponse pedido = servico.envia(net::HttpMethod::Post, servico.url + QLatin1String(kCaminhoImpressao),
                                                   MontaJSONImpressao(titulos, MapaImpressaoPlugBoleto(), lista));
    // Either sign is enough: an error status, or a failure reported in the body of a normal
    // answer.
    if (pedido.status != 200 || RetornoImpressaoFalhou(pedido.body))
        avisoLote();
    const QString protocolo = LeProtocoloImpressao(pedido.body);
    // Six seconds for the service to assemble the joint document before the only download attempt.
    ui::Interaction::instance().sleep(6000);
    // Makes the same request as baixaLote, but handles the failures here so that they become
    // dialogs and an Abort instead of exceptions with their own text.
    const net::HttpResponse baixado = servico.envia(net::HttpMethod::Get, servico.urlImpressao + QLatin1String(kCaminhoImpressao) + QLatin1Char('/')
                                                                              + QString::fromLatin1(net::urlEncode(protocolo)));
    if (baixado.status != 200)
        avisoLote();
    if (!ehPdf(baixado.body)) {
        ui::MessageDlg(QStringLiteral("O arquivo recebido do serviço de boletos não é um PDF."), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    // Without a screen's folder, a name of its own in the program's private folder, so that two
    // runs never write over the document the other shows.
    const QString destino = pasta.isEmpty()
                                ? QDir(PastaPrivadaTela(nullptr)).filePath(QStringLiteral("PlugBoleto-%1.pdf").arg(QUuid::createUuid().toString(QUuid::Id128)))
                                : QDir(pasta).filePath(QStringLiteral("TRAMONDEPlugBoleto.pdf"));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier document of the same name intact.
    QSaveFile arquivo(destino);
    // The order matters: open, write every byte, then commit. A short write stops the chain before
    // the commit.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(baixado.body) != baixado.body.size() || !arquivo.commit())
        throw std::runtime_error((QStringLiteral("Não foi possível gravar o arquivo ") + destino).toStdString());
    // Any other mode only writes the file; the caller still gets the path and can decide what to
    // do with it.
    if (modo == QLatin1String("Print"))
        ui::Interaction::instance().shellPrint(destino);
    else if (modo == QLatin1String("Open"))
        ui::Interaction::instance().shellOpen(destino);
    return destino;
}

} // namespace zorva
