// The boleto log of the generator, the e-mail notification of a title's boleto and the opening
// or printing of stored boletos.
#include "U_EdocImpressaoBoleto.h"

#include "boleto/PastaTela.h"

#include "boleto/TDadosBoleto.h"

#include "cte/U_CteApoio.h"
#include "edoc/eDoc/U_eDoc.h"
#include "shell/U_FuncoesTela.h"
#include "shell/U_Notify.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace zorva {

namespace {

// Reads the whole file into memory. A file that cannot be opened raises an exception instead of
// giving an empty array, so a boleto without content is not stored in its place. The message
// carries the path.
QByteArray conteudo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1.").arg(caminho).toStdString());
    return arquivo.readAll();
}

} // namespace

// The PDF's bytes go straight into the row: no copy of the file is written anywhere.
void GravaBoletoPlugBoleto(const TDadosBoleto& dados, const QString& origem, const QString& justificativa)
{
    // Both values stay null unless the boleto comes from one of the two origins below. FINANCEIRO
    // is stored as "M" and GESTAO_VENDAS as "A"; with another origin the justification passed in
    // is dropped too.
    QVariant origemLog;
    QVariant justificativaLog;
    if (origem == QLatin1String("FINANCEIRO") || origem == QLatin1String("GESTAO_VENDAS")) {
        origemLog = origem == QLatin1String("FINANCEIRO") ? QStringLiteral("M") : QStringLiteral("A");
        justificativaLog = justificativa;
    }
    try {
        // The sequence and the row together: a failed insert uses up no id.
        db::TransactionGuard transacao(BaseDados());
        // Only the file name goes into NOME_ARQUIVO, without its folder. The content comes from
        // dados.arquivoBoleto, already in memory, so the file itself is not read here.
        db::Query::run(BaseDados(),
                       QStringLiteral(" INSERT INTO ZORVA_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER,\n"
                                      "  NOME_ARQUIVO, BOLETO_IMPRESSO, USUARIO_CRIACAO, DATA_CRIACAO, ORIGEM, VALOR_BOLETO, JUSTIFICATIVA)\n"
                                      "VALUES (ZORVA_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL, :TITULO, :NOME, :BOLETO, USER, SYSDATE, :ORIGEM,\n"
                                      "  :VALOR, :JUSTIFICATIVA)"),
                       {{QStringLiteral("TITULO"), qint64(dados.sequencialTitulo)},
                        {QStringLiteral("NOME"), QFileInfo(dados.nomeArquivo).fileName()},
                        {QStringLiteral("BOLETO"), dados.arquivoBoleto},
                        {QStringLiteral("ORIGEM"), origemLog},
                        {QStringLiteral("VALOR"), dados.valorBoleto},
                        {QStringLiteral("JUSTIFICATIVA"), justificativaLog}});
        // Reached only when the insert raised no exception.
        transacao.commit();
    } catch (const std::exception&) {
        // The error ends here as a message box. The function returns nothing, so the caller goes
        // on as after a successful insert.
        ui::MessageDlg(ui::exceptionMessage(std::current_exception()), ui::mtError, ui::mbOK);
    }
}

// Stores a generated boleto in one of two places: over the current Serasa item when
// ID_SERASA_PEFIN_ITEM is set, otherwise as a new log row of the title. The result is true on both
// paths; an unreadable file or a database error leaves as an exception, unlike in
// GravaBoletoPlugBoleto, so callers must be ready to catch it.
bool TF_eDocImpressaoBoleto::GravaLogBoleto(const QString& Caminho, const QString& Origem, double Titulo, double Valor,
                                            const QString& Justificativa, const QString& LinhaDigitavel,
                                            const std::array<QString, 8>& Linhas, const QString& LocalPagamento,
                                            const QStringList& Instrucoes)
{
    // The file is read before the first statement, so an unreadable one leaves the tables
    // untouched.
    const QByteArray pdf = conteudo(Caminho);
    const QString nome = QFileInfo(Caminho).fileName();
    std::vector<std::pair<QString, QVariant>> valores{{QStringLiteral("BOLETO"), pdf},
                                                      {QStringLiteral("NOME"), nome},
                                                      {QStringLiteral("LINHA"), LinhaDigitavel}};
    // The array counts from 0 and the parameters from 1: Linhas[0] is bound as L1 and Linhas[7] as
    // L8.
    for (int i = 0; i < 8; ++i)
        valores.emplace_back(QStringLiteral("L%1").arg(i + 1), Linhas[size_t(i)]);
    // The item's row is updated in place, so a second run replaces the earlier boleto. This path
    // returns before the title tables are touched and makes no use of Titulo, Valor, Origem,
    // Instrucoes or Justificativa.
    if (ID_SERASA_PEFIN_ITEM != 0) {
        valores.emplace_back(QStringLiteral("LOCAL"), LocalPagamento);
        valores.emplace_back(QStringLiteral("ITEM"), qint64(ID_SERASA_PEFIN_ITEM));
        db::Query::run(BaseDados(),
                       QStringLiteral("UPDATE ZORVA_FIN.serasa_pefin_item SET BOLETO_IMPRESSO = :BOLETO, NOME_ARQUIVO = :NOME,\n"
                                      "  LINHA_DIGITAVEL = :LINHA, LINHA_INSTRUCAO_1 = :L1, LINHA_INSTRUCAO_2 = :L2,\n"
                                      "  LINHA_INSTRUCAO_3 = :L3, LINHA_INSTRUCAO_4 = :L4, LINHA_INSTRUCAO_5 = :L5,\n"
                                      "  LINHA_INSTRUCAO_6 = :L6, LINHA_INSTRUCAO_7 = :L7, LINHA_INSTRUCAO_8 = :L8,\n"
                                      "  LOCAL_PAGAMENTO = :LOCAL\n"
                                      " WHERE ID_SERASA_PEFIN_ITEM = :ITEM"),
                       valores);
        return true;
    }
    // The title's sequence number arrives as a double and is bound as an integer. Whole numbers up
    // to 2^53 survive this exactly.
    valores.emplace_back(QStringLiteral("TITULO"), qint64(Titulo));
    // The origin is stored just as received. The translation to "M" or "A" done in
    // GravaBoletoPlugBoleto does not happen here.
    valores.emplace_back(QStringLiteral("ORIGEM"), Origem);
    valores.emplace_back(QStringLiteral("VALOR"), Valor);
    // The instructions go into one column, one per line, next to the eight separate lines L1 to
    // L8.
    valores.emplace_back(QStringLiteral("MENSAGEM"), Instrucoes.join(u'\n'));
    valores.emplace_back(QStringLiteral("JUSTIFICATIVA"), Justificativa);
    db::Query::run(BaseDados(),
                   QStringLiteral("INSERT INTO ZORVA_FIN.TITULO_RECEBER_BOLETO ( ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER,\n"
                                  "  NOME_ARQUIVO, BOLETO_IMPRESSO, USUARIO_CRIACAO, DATA_CRIACAO, ORIGEM, VALOR_BOLETO,\n"
                                  "  LINHA_INSTRUCAO_1, LINHA_INSTRUCAO_2, LINHA_INSTRUCAO_3, LINHA_INSTRUCAO_4, LINHA_INSTRUCAO_5,\n"
                                  "  LINHA_INSTRUCAO_6, LINHA_INSTRUCAO_7, LINHA_INSTRUCAO_8, MENSAGEM_COMPLETA, JUSTIFICATIVA)\n"
                                  "VALUES (ZORVA_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL, :TITULO, :NOME, :BOLETO, USER, SYSDATE,\n"
                                  "  :ORIGEM, :VALOR, :L1, :L2, :L3, :L4, :L5, :L6, :L7, :L8, :MENSAGEM, :JUSTIFICATIVA)"),
                   valores);
    // The log gains a row on each call, while the title keeps only the digitable line of the
    // latest boleto.
    db::Query::run(BaseDados(),
                   QStringLiteral("UPDATE zorva_fin.titulo_receber SET LINHA_DIGITAVEL_BOLETO = :LINHA\n"
                                  " WHERE SEQUENCIAL_TITULO_RECEBER = :TITULO"),
                   {{QStringLiteral("LINHA"), LinhaDigitavel}, {QStringLiteral("TITULO"), qint64(Titulo)}});
    return true;
}

// Returns the addresses of the entity joined by semicolons, so two rows A and B give "A;B". An
// entity without rows gives an empty string, which NotificaEnvioBoleto takes as a missing
// recipient.
QString TF_eDocImpressaoBoleto::EmailsFinanceirosEntidade(const QVariant& entidade)
{
    db::Dataset& q = *qryEntidade;
    // The dataset is shared by successive calls. It is closed before the parameter changes, so
    // that Open fetches the rows of the new entity.
    q.Close();
    q.ParamByName(QStringLiteral("id_entidade")).SetValue(entidade);
    q.Open();
    QStringList emails;
    for (q.First(); !q.Eof(); q.Next())
        emails << q.FieldByName(QStringLiteral("EMAIL")).AsString().trimmed();
    q.Close();
    return emails.join(u';');
}

// Reduces the detailed result to a yes or no in which only Falhou counts as false. NaoSolicitada,
// NadaEnfileirado and ErroGravacao all give true, so a caller that must tell these apart has to
// use NotificaEnvioBoleto.
bool TF_eDocImpressaoBoleto::GerarNotificacaoEnvioBoleto(const QString& Caminho, bool Enviar, double SequencialTitulo)
{
    return NotificaEnvioBoleto(Caminho, Enviar, SequencialTitulo) != ResultadoNotificacao::Falhou;
}

// The empty path makes NotificaEnvioBoleto fetch the attachment itself through carregarBoleto.
bool TF_eDocImpressaoBoleto::GerarNotificacaoEnvioBoleto(bool Enviar, double SequencialTitulo)
{
    return GerarNotificacaoEnvioBoleto(QString(), Enviar, SequencialTitulo);
}

// Goes through its checks from cheap to costly: the caller's wish, the company's setting, the mail
// data and the addresses. The message is built only after all of them pass. The result tells at
// which stage it stopped, and Enfileirada means that the message was queued, not that it was
// delivered.
ResultadoNotificacao TF_eDocImpressaoBoleto::NotificaEnvioBoleto(const QString& Caminho, bool Enviar, double SequencialTitulo)
{
    if (!Enviar)
        return ResultadoNotificacao::NaoSolicitada;
    const qint64 titulo = qint64(SequencialTitulo);
    // The query gives a row only if the title's company has the setting on. A null result
    // therefore covers a setting that is off, a company without parameters and an unknown title,
    // all treated as not requested.
    if (db::Query::scalar(BaseDados(),
                          QStringLiteral("SELECT 1 FROM ZORVA_FIN.TITULO_RECEBER t\n"
                                         "  JOIN ZORVA_FIN.PARAMETROS p ON p.CODIGO_EMPRESA = t.CODIGO_EMPRESA\n"
                                         " WHERE t.SEQUENCIAL_TITULO_RECEBER = :titulo AND p.ENVIAR_EMAIL_BOLETO = 1"),
                          {{QStringLiteral("titulo"), titulo}})
            .isNull())
        return ResultadoNotificacao::NaoSolicitada;

    db::Dataset& dados = *qryDadosEmail;
    dados.Close();
    dados.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetValue(titulo);
    dados.Open();
    if (dados.IsEmpty()) {
        // With the eDoc window present the text goes to its log, so a batch is not held up by a
        // dialog for each title.
        if (F_eDoc)
            F_eDoc->exibirLog(QStringLiteral("Esta empresa não está com parâmetros de Notificação configurados."), ui::clRed);
        else
            ui::MessageDlg(QStringLiteral("ATENÇÃO! Esta empresa não está com parâmetros de Notificação configurados."),
                           ui::mtWarning, ui::mbOK);
        return ResultadoNotificacao::NadaEnfileirado;
    }
    // Reads from the current row of qryDadosEmail, so that dataset has to stay open and on this
    // row until the last tag is filled. The address lookup below uses a different dataset and does
    // not disturb it.
    const auto campo = [&dados](const char* nome) { return dados.FieldByName(QString::fromLatin1(nome)).Value(); };
    const QString destinatarios = EmailsFinanceirosEntidade(campo("ID_ENTIDADE"));
    const QString remetente = dados.FieldByName(QStringLiteral("REMETENTE_DEFAULT")).AsString();

    if (destinatarios.trimmed().isEmpty() || remetente.trimmed().isEmpty()) {
        // With the eDoc window, only the first title lacking an address is logged in full and
        // returns Falhou. Later ones are just collected for AvisaTitulosSemEmail and return
        // NadaEnfileirado. Of three such titles, the first is logged and the other two end up in
        // semEmail_. Without the window all three are collected.
        if (!F_eDoc || logouEnderecos_) {
            semEmail_ << dados.FieldByName(QStringLiteral("NUMERO_TITULO")).AsString();
            return ResultadoNotificacao::NadaEnfileirado;
        }
        // MAX reduces several invoices of one title to a single text, and gives null when none
        // matches; the log line then ends without a number.
        const QVariant nota = db::Query::scalar(
            BaseDados(),
            QStringLiteral("SELECT MAX(nf.NUMERO_DOCUMENTO || ' série ' || nf.SERIE) FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER r\n"
                           "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.SEQUENCIAL_NOTA = r.SEQUENCIAL_NOTA AND ns.SITUACAO = 'I'\n"
                           "  JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.ID_NOTA_FISCAL = ns.ID_NOTA_FISCAL AND nf.SITUACAO = 'A'\n"
                           " WHERE r.SEQUENCIAL_TITULO_RECEBER = :titulo"),
            {{QStringLiteral("titulo"), titulo}});
        // Two separate tests and not an else, so a title lacking both addresses gets both lines in
        // the log.
        if (remetente.trimmed().isEmpty())
            F_eDoc->exibirLog(QStringLiteral("É necessário informar o email do remetente(Processo Notificação 1) para a NFe ")
                                  + nota.toString(),
                              ui::clRed);
        if (destinatarios.trimmed().isEmpty())
            F_eDoc->exibirLog(QStringLiteral("É necessário informar o email do destinatário(Grupo Financeiro dos emails da Entidade) para a NFe ")
                                  + nota.toString(),
                              ui::clRed);
        // Set only after logging; from here on, further titles take the collecting branch above.
        logouEnderecos_ = true;
        return ResultadoNotificacao::Falhou;
    }

    auto* notify = new TF_Notify(this);
    // Frees the form on each way out, including an exception while the tags are filled or the
    // attachment is loaded.
    const auto libera = qScopeGuard([notify] { notify->Free(); });
    auto notificacao = std::make_unique<TNotificacoes>();
    // Key and table together tie the notification to its row in TITULO_RECEBER.
    notificacao->chave = titulo;
    notificacao->tabela = QStringLiteral("ZORVA_FIN.TITULO_RECEBER");
    notificacao->remetente = remetente;
    notificacao->destinatario = destinatarios;
    notificacao->assunto = campo("ASSUNTO");
    notificacao->mensagem = campo("MENSAGEM");
    notificacao->nome = campo("RAZAO_SOCIAL");
    notificacao->codigoEmpresa = campo("CODIGO_EMPRESA");
    notificacao->idProcesso = campo("ID_PROCESSO_NOTIFICACAO");
    // A reference into the notification, valid for filling the tags below. Once the notification
    // is moved into the list, the local pointer is empty, so new tags belong before that point.
    TEntidade& entidade = *notificacao->Entidade;
    entidade.idEntidade = campo("ID_ENTIDADE");
    // The tag is the column name in angle brackets: the column EMPRESA_UF fills <EMPRESA_UF>. A
    // name added to this list must also exist as a column of qryDadosEmail.
    for (const char* tag : {"EMPRESA_CNPJ", "EMPRESA_RAZAO_SOCIAL", "EMPRESA_ENDERECO", "EMPRESA_CEP", "EMPRESA_UF",
                            "EMPRESA_CIDADE", "CLIENTE_CNPJ"})
        entidade.adicionarTag(QStringLiteral("<%1>").arg(QLatin1String(tag)), campo(tag));
    // Set apart from the loop because tag and column differ: the column is called just
    // RAZAO_SOCIAL.
    entidade.adicionarTag(QStringLiteral("<CLIENTE_RAZAO_SOCIAL>"), campo("RAZAO_SOCIAL"));
    // These tags are registered with empty text, since no balances or lists of titles are worked
    // out for this notification.
    for (const char* tag : {"CLIENTE_LISTA_ATRASADOS", "CLIENTE_TOTAL_ATRASADOS", "CLIENTE_LISTA_VENCER", "CLIENTE_TOTAL_VENCER",
                            "CLIENTE_LISTA_ABERTOS", "CLIENTE_TOTAL_ABERTOS", "CLIENTE_LIMITE_CREDITO",
                            "CLIENTE_SALDO_LIMITE_CREDITO"})
        entidade.adicionarTag(QStringLiteral("<%1>").arg(QLatin1String(tag)), QString());
    // The due date is passed as finished text, day first and without a time, whatever the regional
    // settings are.
    entidade.adicionarTag(QStringLiteral("<TITULO_DATA_VENCIMENTO>"),
                          dados.FieldByName(QStringLiteral("DATA_VENCIMENTO")).AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
    entidade.adicionarTag(QStringLiteral("<TITULO_NUMERO_NOTA>"), campo("NOTA_SAIDA"));
    // A path given by the caller wins over the stored boleto. If neither yields a file, the
    // message is still queued, without an attachment and without the <LISTA_ANEXO> tag.
    const QString anexo = Caminho.isEmpty() ? carregarBoleto(SequencialTitulo) : Caminho;
    if (!anexo.isEmpty()) {
        auto arquivo = std::make_unique<TAnexo>();
        const QString nome = QFileInfo(anexo).fileName();
        arquivo->nomeArquivo = nome;
        arquivo->caminhoArquivo = anexo;
        arquivo->tamanhoArquivo = notify->getTamanhoArquivoFormatado(anexo);
        notificacao->ListaAnexos.AddObject(nome, std::move(arquivo));
        entidade.adicionarTag(QStringLiteral("<LISTA_ANEXO>"), nome);
    }
    TListaNotificacoes lista;
    // The list takes over the notification, filed under the title's number as text.
    lista.AddObject(QString::number(titulo), std::move(notificacao));
    if (!notify->notificar(lista))
        return ResultadoNotificacao::ErroGravacao;
    return ResultadoNotificacao::Enfileirada;
}

// Opens or prints the stored boleto of one title. No stored boleto, a failed copy and an exception
// all return false without a message, so telling the user is up to the caller.
bool TF_eDocImpressaoBoleto::ImprimeBoletoGerado(bool Visualizar, double SequencialTitulo)
{
    try {
        const QString carregado = carregarBoleto(SequencialTitulo);
        if (carregado.isEmpty())
            return false;
        // The desktop's program reads the file after this generator (and its folder) is gone: a
        // copy in the private folder of the screen that asked for the generator.
        const QString caminho = QDir(PastaPrivadaTela(parentWidget()))
                                    .filePath(QStringLiteral("Boleto-%1-%2").arg(QUuid::createUuid().toString(QUuid::Id128), QFileInfo(carregado).fileName()));
        // QFile::copy does not overwrite an existing file and returns false instead. The fresh
        // identifier in the name keeps repeated openings of the same boleto from running into
        // that.
        if (!QFile::copy(carregado, caminho))
            return false;
        // From here on true only means that the file was handed to the desktop; whether it was
        // really shown or printed is not checked.
        if (Visualizar)
            ui::Interaction::instance().shellOpen(caminho);
        else
            ui::Interaction::instance().shellPrint(caminho);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Merges the given files into one PDF, then opens or prints it as a single document. An exception
// at any step, the merge included, gives false without a message.
bool TF_eDocImpressaoBoleto::ImprimeBoletosGerados(const QStringList& Boletos)
{
    try {
        // The mode is looked up by the database user who is logged in. A user without an employee
        // row gives an empty text, which is not "V" and so does not force opening.
        const bool abrir = db::Query::scalar(BaseDados(),
                                             QStringLiteral("select MODO_EMISSAO_DOCUMENTO_EDOC from zorva_rh.funcionario\n"
                                                            " where trim(username) = trim(USER)"))
                               .toString()
                           == QLatin1String("V");
        if (Boletos.isEmpty()) {
            ui::MessageDlg(QStringLiteral("Nenhum Boleto a Ser Impresso!"), ui::mtInformation, ui::mbOK);
            // An empty list is reported to the user but counts as success, and it is caught before
            // a merge without input is tried.
            return true;
        }
        // A name of its own, so that two runs never write over the document the other shows.
        const QString mesclado = MesclaPDFs(Boletos, QStringLiteral("Merge-%1.pdf").arg(QUuid::createUuid().toString(QUuid::Id128)),
                                            PastaPrivadaTela(parentWidget()));
        // Either condition is enough to open the file: mode "V" opens it even when Imprimir is 1,
        // and with Imprimir at 0 it opens whatever the mode. Printing needs another mode and a
        // nonzero Imprimir.
        if (abrir || Imprimir == 0)
            AbreArquivo(mesclado);
        else
            ImprimeArquivo(mesclado);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Closes a batch of notifications with one message for all the titles collected by
// NotificaEnvioBoleto, so it has to be called after the last of them. A title whose addresses were
// already logged in full is not in this list. With nothing collected it does nothing.
void TF_eDocImpressaoBoleto::AvisaTitulosSemEmail()
{
    if (semEmail_.isEmpty())
        return;
    const QString texto = QStringLiteral("Nenhum e-mail foi enfileirado para o(s) título(s) ") + semEmail_.join(QStringLiteral(", "))
                          + QStringLiteral(": falta o email do remetente ou o email financeiro do cliente.");
    // Emptied once the text is built, so the next batch starts clean and does not name these
    // titles again.
    semEmail_.clear();
    if (F_eDoc)
        F_eDoc->exibirLog(texto, ui::clRed);
    else
        ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
}

} // namespace zorva
