// The coupon's send to the manager as NFC-e or NF-e: the point of sale's manager settings, the
// send with its states, the consult read back into an answer, the contingency adjustments, the
// state setters and the operation log stored on the coupon.
//
// The coupon tables live in the point of sale's database (the connection kConexaoPDV). Each state
// setter is one unit of work committed on its own, so that a state written before a request
// survives a later failure.
#include "edoc/eDoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace zorva {

namespace {

const char* const kSqlParametrosPDV =
    "SELECT p.edoc_usuario, p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_senha, p.edoc_serie_scan,\n"
    "       p.edoc_motivos_contingencia, p.edoc_delimitador, p.versao_xml_nfce, p.versao_xml, p.impressoras_edoc,\n"
    "       ZORVA_PDV.SO_NUMERO(e.cgc) cnpj, pdv.nfce_impressora, pdv.forma_impressao, pdv.serie_nota,\n"
    "       pdv.contingencia_forma,\n"
    "       DECODE(NVL(pdv.tipo_emissao_contingencia, 0), 0, 9, pdv.tipo_emissao_contingencia) tipo_emissao_contingencia,\n"
    "       NVL(pdv.contingencia_motivo, 'Contingência OFFLINE configurada automaticamente pelo sistema') contingencia_motivo,\n"
    "       pv.serie serie_nfe\n"
    "  FROM ZORVA_PDV.PARAMETROS p\n"
    "  JOIN ZORVA_PDV.EMPRESA e ON e.codigo_empresa = p.codigo_empresa\n"
    "  LEFT JOIN ZORVA_PDV.PDV pdv ON pdv.codigo_empresa = p.codigo_empresa\n"
    "                             AND (pdv.sequencial_pdv = :sequencial_pdv OR NVL(:sequencial_pdv, 0) = 0)\n"
    "  LEFT JOIN ZORVA_PDV.PARAMETROS_VENDA pv ON pv.codigo_empresa = p.codigo_empresa\n"
    " WHERE p.codigo_empresa = :codigo_empresa\n"
    " ORDER BY pdv.sequencial_pdv";

const char* const kSqlNFCe =
    "SELECT situacao, chave_acesso, numero_cupom, criacao_user, tipo_emissao_nfce, situacao_cupom_ignorado, id_cupom\n"
    "  FROM ZORVA_PDV.CUPOM WHERE id_cupom = :id_cupom";

const char* const kSqlCancelamentoNFCe =
    "SELECT cancelamento_data, situacao, cancelamento_motivo, numero_cupom, data_emissao, chave_acesso, id_cupom\n"
    "  FROM ZORVA_PDV.CUPOM WHERE id_cupom = :id_cupom";

db::Dataset* consultaPDV(QObject* dono, const char* nome, const char* sql)
{
    db::Dataset* q = CriaConsultaTela(dono, QString::fromLatin1(nome), QString::fromUtf8(sql));
    q->SetDatabaseName(kConexaoPDV);
    return q;
}

QVariant idCupom(double id)
{
    return qint64(id);
}

QString palavraDocumento(TTipoEnvioNFCe tipo)
{
    return tipo == teNFCE ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}

void linhaColorida(ui::TRichEdit* fita, const QString& texto, ui::TColor cor)
{
    if (fita)
        fita->AddLine(texto, cor, cor != ui::clBlack);
}

QString mensagem(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

void TF_eDoc::CriaConsultasPDV()
{
    Q_Parametros_NFCe_DBE = consultaPDV(this, "Q_Parametros_NFCe_DBE", kSqlParametrosPDV);
    Q_NFCe = consultaPDV(this, "Q_NFCe", kSqlNFCe);
    Q_Cancelamento_NFCe = consultaPDV(this, "Q_Cancelamento_NFCe", kSqlCancelamentoNFCe);
}

db::Connection& TF_eDoc::conexaoPDV() const
{
    if (db::Connection* c = db::Connection::byName(kConexaoPDV))
        return *c;
    throw db::DbError(QStringLiteral("Database '%1' not found").arg(kConexaoPDV));
}

// One unit of work on the point of sale's database; a failure is raised with the prefix before
// the database's text.
void TF_eDoc::gravarPDV(const QString& prefixo, const QString& sql, const std::vector<std::pair<QString, QVariant>>& p)
{
    try {
        db::Connection& c = conexaoPDV();
        db::TransactionGuard transacao(c);
        db::Query::run(c, sql, p);
        transacao.commit();
    } catch (const std::exception& e) {
        if (prefixo.isEmpty())
            throw;
        throw std::runtime_error((prefixo + mensagem(e)).toStdString());
    }
}

// ---- Settings ----

void TF_eDoc::setarParametrosEDocNFCe(int empresa, TTipoConexao tipoConexao, double Sequencial_PDV,
                                      TOrigemEnvio_Log Origem_Envio_log)
{
    FtipoConexao = tipoConexao;
    db::Dataset* q = Q_Parametros;
    q->Close();
    if (tipoConexao == tcDBE) {
        q = Q_Parametros_NFCe_DBE;
        q->Close();
        q->ParamByName(QStringLiteral("sequencial_pdv")).SetValue(qint64(Sequencial_PDV));
    }
    q->ParamByName(QStringLiteral("codigo_empresa")).SetValue(empresa);
    q->Open();
    if (q->IsEmpty())
        return;
    auto texto = [q](const char* coluna) { return q->FieldByName(QString::fromLatin1(coluna)).AsString().trimmed(); };
    const struct {
        const char* coluna;
        const char* mensagem;
    } obrigatorios[] = {
        {"edoc_host", "Atenção! Host não configurado!"},
        {"edoc_porta", "Atenção! Porta não configurada!"},
        {"edoc_grupo", "Atenção! Grupo não configurado!"},
        {"edoc_usuario", "Atenção! Usuario não configurado!"},
        {"edoc_senha", "Atenção! Senha não configurada!"},
        {"edoc_delimitador", "Atenção! Delimitador não configurado!"},
    };
    for (const auto& o : obrigatorios)
        if (texto(o.coluna).isEmpty())
            throw std::runtime_error(o.mensagem);
    ParametrosManager p;
    p.host = texto("edoc_host");
    p.porta = texto("edoc_porta");
    p.grupo = texto("edoc_grupo");
    p.usuario = texto("edoc_usuario");
    p.senha = q->FieldByName(QStringLiteral("edoc_senha")).AsString();
    p.delimitador = q->FieldByName(QStringLiteral("edoc_delimitador")).AsString();
    p.cnpj = texto("cnpj");
    IdHTTP1.configurar(p);
    ServerURL = IdHTTP1.ServerURL();
    delimitador = p.delimitador;
    fOrigemEnvioNota = Origem_Envio_log;
}

// ---- Send ----

void TF_eDoc::abrirNFCe(double id)
{
    Q_NFCe->Close();
    Q_NFCe->ParamByName(QStringLiteral("id_cupom")).SetValue(idCupom(id));
    Q_NFCe->Open();
}

bool TF_eDoc::EnviarNFCe(double idCupom_, ui::TRichEdit* mmFita, const TFormaEmissao& FormaEmissaoSelecionada,
                         TTipoEnvioNFCe TipoEnvio)
{
    abrirNFCe(idCupom_);
    const QVariant id = idCupom(idCupom_);
    if (Q_NFCe->FieldByName(QStringLiteral("tipo_emissao_nfce")).AsInteger() != FormaEmissaoSelecionada.codigo)
        gravarPDV({}, QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET tipo_emissao_nfce = :codigo\n"
                                     " WHERE id_cupom = :id AND NVL(id_transmitido, 0) = 0"),
                  {{QStringLiteral("codigo"), int(FormaEmissaoSelecionada.codigo)}, {QStringLiteral("id"), id}});
    gravarPDV({}, QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET data_emissao = SYSDATE\n"
                                 " WHERE id_cupom = :id AND data_autorizacao IS NULL\n"
                                 "   AND TO_CHAR(data_emissao, 'MM/YYYY') = TO_CHAR(SYSDATE, 'MM/YYYY')"),
              {{QStringLiteral("id"), id}});
    if (!validarSituacaoNFCe(idCupom_, QStringLiteral("E"), FormaEmissaoSelecionada))
        return false;
    if (TipoEnvio != TeCFE) {
        const QString falha = validarConteudoNFCe(idCupom_);
        if (!falha.isEmpty()) {
            RegistrarLogNFCe(falha, mmFita, idCupom_);
            RegistrarLogNFCe(QStringLiteral("Gravar"), mmFita, idCupom_);
            return false;
        }
    }

    TRetornoManager retorno;
    if (TipoEnvio == teNFCE || TipoEnvio == TeNFE)
        retorno = enviarNFCeManager(idCupom_, mmFita, FormaEmissaoSelecionada, TipoEnvio);
    if (retorno.descricaoRetorno.contains(QLatin1String("Exception")))
        return false;
    const QString situacao = db::Query::scalar(conexaoPDV(), QStringLiteral("SELECT situacao FROM ZORVA_PDV.CUPOM WHERE id_cupom = :id"),
                                               {{QStringLiteral("id"), id}})
                                 .toString();
    if (situacao == QLatin1String("A") || situacao == QLatin1String("G"))
        return true;
    return FormaEmissaoSelecionada.codigo != 1;
}

// A coupon the manager cannot take: without items, or paid less than its total. Empty when it
// can be sent.
QString TF_eDoc::validarConteudoNFCe(double id)
{
    db::Connection& c = conexaoPDV();
    const std::vector<std::pair<QString, QVariant>> p{{QStringLiteral("id"), idCupom(id)}};
    const double total = db::Query::scalar(c,
        QStringLiteral("SELECT ROUND(NVL(SUM(NVL(valor_bruto, 0) - NVL(valor_desconto, 0) - NVL(valor_desconto_venda, 0)\n"
                       "           + NVL(icms_st_valor, 0) + NVL(valor_acrescimo, 0) + NVL(valor_acrescimo_venda, 0)\n"
                       "           + NVL(ipi_valor, 0)), -1), 2)\n"
                       "  FROM ZORVA_PDV.CUPOM_ITEM WHERE id_cupom = :id"), p).toDouble();
    if (total < 0)
        return QStringLiteral("Atenção! O cupom não possui itens e não pode ser enviado!");
    const double pago = db::Query::scalar(c,
        QStringLiteral("SELECT ROUND(NVL(SUM(valor), 0), 2) FROM ZORVA_PDV.CUPOM_RECEBIMENTO WHERE id_cupom = :id"), p).toDouble();
    if (pago + 0.005 < total)
        return QStringLiteral("Atenção! A soma dos recebimentos (%1) é menor que o total do cupom (%2)!")
            .arg(QString::number(pago, 'f', 2), QString::number(total, 'f', 2));
    return {};
}

bool TF_eDoc::validarSituacaoNFCe(double id, const QString& operacao, const TFormaEmissao& forma)
{
    const QString situacao = db::Query::scalar(conexaoPDV(), QStringLiteral("SELECT situacao FROM ZORVA_PDV.CUPOM WHERE id_cupom = :id"),
                                               {{QStringLiteral("id"), idCupom(id)}})
                                 .toString();
    bool valido = true;
    auto aviso = [&](const QString& texto) {
        ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
        valido = false;
    };
    if (operacao == QLatin1String("E") && situacao != QLatin1String("D"))
        aviso(QStringLiteral("Atenção! Somente é permitido enviar NFCe em Digitação!\n"
                             "Utilize o botão resolver caso tenha NFCe em Processamento."));
    if (operacao == QLatin1String("R") && situacao != QLatin1String("P"))
        aviso(QStringLiteral("Atenção! Somente é permitido resolver NFCe em Processamento!\n"
                             "Utilize o botão enviar caso tenha NFCe em Digitação."));
    if (forma.codigo != 1 && forma.MotivoContingencia.trimmed().isEmpty())
        aviso(QStringLiteral("Atenção! Informe o motivo da Contingência para prosseguir! "));
    return valido;
}

TRetornoManager TF_eDoc::enviarNFCeManager(double id, ui::TRichEdit* fita, const TFormaEmissao& forma, TTipoEnvioNFCe tipo)
{
    const bool nfe = tipo == TeNFE;
    const QString palavra = palavraDocumento(tipo);
    const TipoDocumentoManager documento = nfe ? TipoDocumentoManager::NFe : TipoDocumentoManager::NFCe;
    const QString traco = QStringLiteral("----------------------------------------");
    auto log = [&](const QString& texto) { RegistrarLogNFCe(texto, fita, id); };
    TRetornoManager retorno;
    if (nfe)
        RichProgresso->Clear();
    try {
        if (valorConfiguracaoManager(IdHTTP1.executar(CatalogoManager::configuracao(documento)), QStringLiteral("NumeroAutomatico"))
            == QLatin1String("1"))
            throw std::runtime_error(QStringLiteral("Atenção! Operação não permitida!\n    O ducumento %1 está com numeração\n"
                                                    "      automática ativa no ManagerEdoc.")
                                         .arg(nfe ? QStringLiteral("NF-e") : QStringLiteral("NFC-e"))
                                         .toStdString());
        QStringList requisicao{QStringLiteral("Formato=tx2"),
                               QStringLiteral("NumLote=") + QString::number(qint64(GerarNFCeNumeroLote(tipo)))};
        if (!nfe)
            log(QString());
        log(traco);
        log(QStringLiteral("Início do Envio da %1 a SEFAZ").arg(palavra));
        log(QStringLiteral(" "));
        setarSituacaoNFCeProcessamento(id);

        TNFCe nfce;
        nfce.id_NFCe = id;
        nfce.TipoEnvio = tipo;
        gerarTX2NFCe(nfce, fita);
        requisicao += nfce.NFCe;
        const QString chave = Q_NFCe->FieldByName(QStringLiteral("chave_acesso")).AsString();
        if (!nfe && chave.mid(34, 1) == QLatin1String("9") && forma.codigo != 9)
            requisicao << QStringLiteral("ignorarmodo=true");
        const QString texto = textoTX2(requisicao);
        try {
            gravarPDV({}, QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET txt2 = :texto WHERE id_cupom = :id"),
                      {{QStringLiteral("texto"), texto}, {QStringLiteral("id"), idCupom(id)}});
        } catch (const std::exception&) {
            // The stored text is what the support sees of the last attempt: it never stops a send.
        }

        log(QStringLiteral("   Enviando arquivo..."));
        log(QStringLiteral("   Aguardando retorno da SEFAZ..."));
        const QString respostaEnvio = IdHTTP1.executar(CatalogoManager::envia(documento, urlEncodeTX2(texto)));
        const QString consulta = IdHTTP1.executar(CatalogoManager::consultaNFeXmlPorChave(documento, chave, true));

        log(QStringLiteral("   Processando retorno da SEFAZ..."));
        retorno = processarRetornoNFCe(chave, consulta, forma.descricao, tipo, id);
        GravarXMLRetornoSefaz(retorno.xmlDestinatario, consulta, id);
        tratarRetornoNFCe(retorno, fita, tipo);

        if (retorno.situacao == QLatin1String("A"))
            validaExceptionSemRetornarExcecao(nfe ? retorno.descricaoRetorno : respostaEnvio);
        else
            validaException(nfe ? retorno.descricaoRetorno + respostaEnvio : respostaEnvio);

        const bool registrada = retorno.situacao == QLatin1String("R") || retorno.situacao == QLatin1String("ENVIADA")
                                || retorno.situacao == QLatin1String("REGISTRADA");
        if (retorno.situacao == QLatin1String("A")) {
            linhaColorida(fita, QStringLiteral("   Autorizado o uso da %1").arg(palavra), ui::clGreen);
            ImprimirNFe_NFCeManagerEdoc(QString(), retorno.chaveAcesso, tipo, QStringLiteral("I"));
        } else if (forma.codigo != 1 && registrada) {
            linhaColorida(fita, QStringLiteral("   ") + retorno.descricaoRetorno, ui::clGreen);
            ImprimirNFe_NFCeManagerEdoc(QString(), retorno.chaveAcesso, tipo, QStringLiteral("I"));
        } else {
            linhaColorida(fita, QStringLiteral("   ") + retorno.descricaoRetorno, ui::clRed);
        }
    } catch (const std::exception& e) {
        const QString texto = mensagem(e);
        try {
            linhaColorida(fita, QStringLiteral("   ") + texto, ui::clRed);
        } catch (const std::exception&) {
        }
        if (nfe)
            retorno = TRetornoManager();
        retorno.descricaoRetorno = texto;
        exceptionStandBy = texto.contains(QLatin1String("EspdManNFCeStandByException"), Qt::CaseInsensitive);
    }
    log(QStringLiteral(" "));
    log(QStringLiteral("Término do Envio da %1 a SEFAZ").arg(palavra));
    log(traco);
    return retorno;
}

double TF_eDoc::GerarNFCeNumeroLote(TTipoEnvioNFCe TipoEnvio)
{
    return db::Query::scalar(conexaoPDV(), TipoEnvio == teNFCE
                                               ? QStringLiteral("SELECT ZORVA_PDV.SQ_NUMERO_LOTE_NFCE.NEXTVAL FROM DUAL")
                                               : QStringLiteral("SELECT ZORVA_PDV.SQ_NUMERO_LOTE_NFE.NEXTVAL FROM DUAL"))
        .toDouble();
}

// ---- Answers ----

TRetornoManager TF_eDoc::lerRetornoConsultaNFCe(const QString& retorno, double id)
{
    TRetornoManager r = lerLinhaConsultaNFCe(retorno, delimitador, id);
    if (r.situacao.isEmpty())
        return r;
    try {
        r.descricaoSituacao = db::Query::scalar(conexaoPDV(), QStringLiteral("SELECT ZORVA_PDV.DESCRICAO_SITUACAO(:s) FROM DUAL"),
                                                {{QStringLiteral("s"), r.situacao}})
                                  .toString()
                                  .left(100);
    } catch (const std::exception& e) {
        ui::MessageDlg(QStringLiteral("Ocorreu o seguinte erro ao buscar a situação da NFCe:") + mensagem(e), ui::mtWarning,
                       ui::mbOK);
    }
    return r;
}

TRetornoManager TF_eDoc::consultarNFCePorChave(const QString& chave, double id, TTipoEnvioNFCe tipo)
{
    const TipoDocumentoManager documento = tipo == teNFCE ? TipoDocumentoManager::NFCe : TipoDocumentoManager::NFe;
    TRetornoManager r = lerRetornoConsultaNFCe(IdHTTP1.executar(CatalogoManager::consultaNFeXmlPorChave(documento, chave)), id);
    if (r.descricaoRetorno == QLatin1String("100") || r.codigoRetorno == QLatin1String("100")
        || r.codigoRetorno == QLatin1String("150")) {
        if (tipo != teNFCE)
            r.descricaoRetorno = QStringLiteral("Autorizado o uso da NFe");
        else if (r.codigoRetorno == QLatin1String("150"))
            r.descricaoRetorno = QStringLiteral("Autorizado o uso da NFCe, Autorização Fora Do Prazo");
        else
            r.descricaoRetorno = QStringLiteral("Autorizado o uso da NFCe");
    }
    return r;
}

TRetornoManager TF_eDoc::processarRetornoNFCe(const QString& chave, const QString& retorno, const QString& descricaoForma,
                                              TTipoEnvioNFCe tipo, double id)
{
    Q_UNUSED(chave);
    TRetornoManager r;
    try {
        const QString maiusculo = retorno.toUpper();
        QString modo;
        if (descricaoForma == QLatin1String("FS-DA") && maiusculo.contains(QLatin1String("REGISTRADA"))
            && maiusculo.contains(QLatin1String("999")))
            modo = descricaoForma;
        else if (descricaoForma == QLatin1String("DPEC") && maiusculo.contains(QLatin1String("DPEC"))
                 && maiusculo.contains(QLatin1String("124")) && maiusculo.contains(QLatin1String("RECEBIDO")))
            modo = descricaoForma;
        else if (descricaoForma == QLatin1String("OFFLINE") && maiusculo.contains(QLatin1String("REGISTRADA")))
            modo = descricaoForma;
        else if (descricaoForma == QLatin1String("FSDA") || descricaoForma == QLatin1String("Contingencia Offline"))
            modo = descricaoForma;

        r = lerRetornoConsultaNFCe(retorno, id);
        r.protocoloCancelamento.clear();
        r.descricaoFormaEmissao = descricaoForma;
        if (modo.isEmpty())
            return r;
        if (modo == QLatin1String("FS-DA"))
            r.codigoRetorno = QStringLiteral("999");
        else if (modo == QLatin1String("DPEC"))
            r.codigoRetorno = QStringLiteral("124");
        else if (modo == QLatin1String("OFFLINE")) {
            r.situacao = QStringLiteral("R");
            r.descricaoSituacao = QStringLiteral("Em Digitação");
        } else if (r.situacao != QLatin1String("REGISTRADA")) {
            r.situacao = QStringLiteral("P");
            r.descricaoSituacao = QStringLiteral("Processamento");
        }
        r.descricaoRetorno = (tipo == TeNFE ? QStringLiteral("NFe emitida em Contingência ")
                                            : QStringLiteral("NFCe emitida em Contingência "))
                             + modo;
        r.descricaoFormaEmissao = modo;
        return r;
    } catch (const std::exception& e) {
        throw std::runtime_error(
            (QStringLiteral("Atenção! O Manager eDoc encontrou problemas com esta NFCe! Verifique! \n") + mensagem(e)).toStdString());
    }
}

void TF_eDoc::tratarRetornoNFCe(const TRetornoManager& retorno, ui::TRichEdit* mmFita, TTipoEnvioNFCe TipoEnvio)
{
    const QString& s = retorno.situacao;
    const double id = retorno.id_documento;
    if (s == QLatin1String("A"))
        setarSituacaoNFCeAutorizada(retorno);
    else if (s == QLatin1String("G")) {
        setarSituacaoNFCeAutorizada(retorno);
        setarSituacaoNFCeDenegada(id);
    } else if (s == QLatin1String("P"))
        setarSituacaoNFCeProcessamento(id);
    else if (s == QLatin1String("D")) {
        DescartarNFCe(id, retorno.chaveAcesso, mmFita, TipoEnvio);
        setarSituacaoNFCeDigitacao(id);
    } else if (s.isEmpty() || s == QLatin1String("R") || s == QLatin1String("ENVIADA") || s == QLatin1String("RECEBIDA")
               || s == QLatin1String("REGISTRADA"))
        setarSituacaoNFCeDigitacao(id);
}

// ---- State setters ----

void TF_eDoc::setarSituacaoNFCeAutorizada(const TRetornoManager& retorno)
{
    QDateTime data = QDateTime::fromString(retorno.dataAutorizacao.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!data.isValid())
        data = ui::Now();
    gravarPDV(QStringLiteral("Ocorreu o seguinte erro ao atualizar a NFCe com autorizada: "),
              QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET situacao = 'A', numero_protocolo = :protocolo,\n"
                             "       data_autorizacao = :data, chave_acesso = :chave WHERE id_cupom = :id"),
              {{QStringLiteral("protocolo"), retorno.protocolo},
               {QStringLiteral("data"), data},
               {QStringLiteral("chave"), retorno.chaveAcesso},
               {QStringLiteral("id"), idCupom(retorno.id_documento)}});
}

void TF_eDoc::gravarSituacaoNFCe(double id, const char* situacao, const QString& falha)
{
    gravarPDV(falha + QLatin1Char('\n'), QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET situacao = :situacao WHERE id_cupom = :id"),
              {{QStringLiteral("situacao"), QString::fromLatin1(situacao)}, {QStringLiteral("id"), idCupom(id)}});
}

void TF_eDoc::setarSituacaoNFCeDenegada(double id)
{
    gravarSituacaoNFCe(id, "G", QStringLiteral("Problemas ao setar a situação da NFCe para Denegada!"));
}

void TF_eDoc::setarSituacaoNFCeDigitacao(double id)
{
    gravarSituacaoNFCe(id, "D", QStringLiteral("Problemas ao setar a situação da NFCe para Digitação"));
}

void TF_eDoc::setarSituacaoNFCeProcessamento(double id)
{
    gravarSituacaoNFCe(id, "P", QStringLiteral("Problemas ao setar a situação da NFCe para Em Processamento!"));
}

void TF_eDoc::setarSituacaoNFCeNaoTransmitida(double id)
{
    gravarSituacaoNFCe(id, "B", QStringLiteral("Problemas ao setar a situação da NFCe para Não Transmitido"));
}

void TF_eDoc::GravarXMLRetornoSefaz(const QString& XMLEnvio_RetornadoSEFAZ, const QString& RetornoSEFAZ, double id_cupom)
{
    gravarPDV(QStringLiteral("Ocorreu o seguinte erro ao gravar o XML de retorno: "),
              QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET xml_sefaz = :xml, retorno_sefaz = :retorno WHERE id_cupom = :id"),
              {{QStringLiteral("xml"), limparXMLRetorno(XMLEnvio_RetornadoSEFAZ)},
               {QStringLiteral("retorno"), RetornoSEFAZ},
               {QStringLiteral("id"), idCupom(id_cupom)}});
}

// ---- Log ----

void TF_eDoc::RegistrarLogNFCe(const QString& Ocorrencia, ui::TRichEdit* mmFita, double idCupom_)
{
    const bool gravar = Ocorrencia == QLatin1String("Gravar");
    const bool armazena = fOrigemEnvioNota == oePDV || fOrigemEnvioNota == oeThreadEnvio || gravar;
    if (armazena && idCupom_ > 0) {
        const QVariant id = idCupom(idCupom_);
        if (mmFita) {
            QString log = mmFita->toHtml();
            if (fOrigemEnvioNota == oeGerenciadoreDOC && gravar) {
                QTextDocument junto;
                junto.setHtml(db::Query::scalar(conexaoPDV(), QStringLiteral("SELECT log_operacao_venda FROM ZORVA_PDV.CUPOM WHERE id_cupom = :id"),
                                                {{QStringLiteral("id"), id}})
                                  .toString());
                QTextCursor fim(&junto);
                fim.movePosition(QTextCursor::End);
                fim.insertFragment(QTextDocumentFragment(mmFita->document()));
                log = junto.toHtml();
            }
            gravarPDV(QStringLiteral("Ocorreu o seguinte erro ao tentar gerar o log no banco de dados: "),
                      QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET log_operacao_venda = :log WHERE id_cupom = :id"),
                      {{QStringLiteral("log"), log}, {QStringLiteral("id"), id}});
        } else {
            gravarPDV(QStringLiteral("Ocorreu o seguinte erro ao tentar gerar o log no banco de dados: "),
                      QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET log_operacao_envio = :log WHERE id_cupom = :id"),
                      {{QStringLiteral("log"), Ocorrencia}, {QStringLiteral("id"), id}});
        }
    }
    if (mmFita && !gravar)
        mmFita->AddLine(QStringLiteral("   ") + Ocorrencia);
}

} // namespace zorva
