// The shipping files of the loading-list page: for each sent invoice whose client asks for it,
// the boxes the shipping scanner read are written in the client's layout (text with commas or
// semicolons, fixed width, a semicolon table with a header, or a JSON array) and queued as an
// e-mail attachment in the notification tables, one notification per address.
//
// The layout's rows only choose columns of the data view: each field must name one of its
// columns (checked against the view, case aside), and the descriptions are never part of the
// statement; the columns are read by position and named by their descriptions here.
#include "edoc/eDoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/EditMask.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace zorva {

namespace {

const char* const kViewDados = "ZORVA_VEN.V_DADOS_LAYOUT_ARQUIVO_EXP_REC";

// A field of the layout as the file writer sees it: the view's column, its description (the
// column's name in the file and the field's kind) and its format.
struct CampoLayout {
    QString coluna;
    QString descricao;
    QString formato;
};

enum class Regras { LarguraFixa, Virgula };

bool ehTextoFixo(const QString& descricao) { return descricao.startsWith(QLatin1String("Texto Fixo")); }
bool ehData(const QString& descricao) { return descricao.startsWith(QLatin1String("Data")); }
bool ehZeros(const QString& descricao) { return descricao.startsWith(QLatin1String("Zeros")); }
bool ehHora(const QString& descricao) { return descricao.contains(QLatin1String("HORA"), Qt::CaseInsensitive); }

// A value of the semicolon table: one holding the separator, a quote or a line break is quoted,
// its quotes doubled, so that a spreadsheet reads it as one cell.
QString celulaTabela(const QString& texto)
{
    static const QRegularExpression especiais(QStringLiteral("[;\"\r\n]"));
    if (!texto.contains(especiais))
        return texto;
    return QLatin1Char('"') + QString(texto).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

bool ehNumerico(const db::Field& f)
{
    return f.DataType() == db::FieldType::Float || f.DataType() == db::FieldType::Integer;
}

// The date a text reads as, with the platform's date reading (a date, or a date and a time).
bool leData(const QString& texto, QDateTime& data)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || !t.contains(QLatin1Char('/')))
        return false;
    return text::TryStrToDateTime(t, data);
}

// The date step: a text that reads as a date takes the layout's date format.
bool passoData(QString& texto, const QString& formato)
{
    QDateTime data;
    if (!leData(texto, data))
        return false;
    texto = text::FormatDateTime(formato, data);
    return true;
}

// The mask step: a format holding a "9" is an edit mask with a blank for the empty positions.
void passoMascara(QString& texto, const QString& formato, bool textoFixo)
{
    if (formato.contains(QLatin1Char('9')) && !textoFixo)
        texto = text::EditMask(formato + QStringLiteral("; ")).apply(texto);
}

// The file, lines ended by CR LF: the text forms in the workstations' 8-bit code page, the JSON
// form in UTF-8 (the only encoding JSON readers are bound to accept).
void gravarTexto(const QString& arquivo, const QStringList& linhas, bool utf8 = false)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(QStringLiteral("Não foi possível criar o arquivo %1. %2").arg(arquivo, f.errorString()).toStdString());
    for (const QString& linha : linhas) {
        f.write(utf8 ? linha.toUtf8() : linha.toLatin1());
        f.write("\r\n");
    }
    if (!f.flush())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1. %2").arg(arquivo, f.errorString()).toStdString());
}

QStringList emailsFaturamento(const QVariant& entidade)
{
    QStringList emails;
    db::Query q(BaseDados(), QStringLiteral("SELECT EMAIL FROM ZORVA_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = :ID_ENTIDADE "
                                            "AND TIPO_MAIL = 'FA' GROUP BY ID_ENTIDADE, EMAIL, TIPO_MAIL ORDER BY EMAIL"));
    q.bind(QStringLiteral("ID_ENTIDADE"), entidade);
    q.exec();
    while (q.next())
        if (!q.value(0).toString().trimmed().isEmpty())
            emails << q.value(0).toString().trimmed();
    return emails;
}

} // namespace

// The writer of one file: the data rows of one invoice, the layout's fields in order, and the
// field in hand for the error message.
class EscritorExpedicao {
public:
    EscritorExpedicao(TF_eDoc& tela, db::Dataset& dados, QList<CampoLayout> campos)
        : tela_(tela), dados_(dados), campos_(std::move(campos))
    {
    }

    QString campoEmMao;

    QString valorLarguraFixa(int i, bool aparar)
    {
        const db::Field& f = campo(i);
        const CampoLayout& c = campos_[i];
        QString texto;
        if (ehNumerico(f)) {
            texto = numero(c.formato, f);
        } else {
            if (ehTextoFixo(c.descricao))
                texto = c.formato;
            else if (ehData(c.descricao))
                texto = f.AsString();
            else if (ehHora(c.descricao))
                texto = tela_.formatarDataCampo(f.AsString(), c.formato);
            else if (c.formato.startsWith(QLatin1Char('0')) || c.formato.startsWith(QLatin1Char('9')))
                texto = tela_.formatarNumeroCampo(c.formato, f.IsNull() ? QVariant(0) : QVariant(f.AsFloat()));
            else
                texto = tela_.completarCampoExpedicao(c.formato, f.IsNull() ? QVariant() : QVariant(f.AsString()));
            if (!passoData(texto, c.formato))
                passoMascara(texto, c.formato, ehTextoFixo(c.descricao));
        }
        return aparar ? texto.trimmed() : texto;
    }

    QString valorVirgula(int i, bool pontoEVirgula)
    {
        const db::Field& f = campo(i);
        const CampoLayout& c = campos_[i];
        QString texto;
        if (ehNumerico(f)) {
            texto = numero(c.formato, f);
        } else {
            const bool fixo = ehTextoFixo(c.descricao);
            if (fixo)
                texto = pontoEVirgula ? QString(c.formato).replace(QLatin1Char(';'), QLatin1Char(' ')) : c.formato;
            else if (ehZeros(c.descricao))
                texto = c.formato;
            else if (ehHora(c.descricao))
                texto = tela_.formatarDataCampo(f.AsString(), c.formato);
            else
                texto = f.AsString().replace(QLatin1Char(','), QLatin1Char('.'));
            if (!passoData(texto, c.formato) && pontoEVirgula)
                passoMascara(texto, c.formato, fixo);
        }
        if (pontoEVirgula)
            return texto.trimmed();
        return texto.replace(QLatin1Char(','), QLatin1Char('.')).trimmed();
    }

    QJsonObject objetoJson()
    {
        QJsonObject o;
        for (int i = 0; i < campos_.size(); ++i) {
            const db::Field& f = campo(i);
            const CampoLayout& c = campos_[i];
            if (ehNumerico(f)) {
                o.insert(c.descricao, f.IsNull() ? QJsonValue() : QJsonValue(f.AsFloat()));
                continue;
            }
            QString texto = ehTextoFixo(c.descricao) ? c.formato : f.AsString();
            if (!ehTextoFixo(c.descricao))
                passoData(texto, c.formato);
            o.insert(c.descricao, texto);
        }
        return o;
    }

    QStringList linhas(QChar forma)
    {
        QStringList linhas;
        if (forma == QLatin1Char('E')) {
            QStringList nomes;
            for (const CampoLayout& c : campos_)
                nomes << celulaTabela(c.descricao);
            linhas << nomes.join(QLatin1Char(';'));
        }
        for (dados_.First(); !dados_.Eof(); dados_.Next()) {
            QString linha;
            for (int i = 0; i < campos_.size(); ++i) {
                switch (forma.toLatin1()) {
                case 'F':
                    linha += valorLarguraFixa(i, false);
                    break;
                case 'E':
                    linha += (i ? QStringLiteral(";") : QString()) + celulaTabela(valorLarguraFixa(i, true));
                    break;
                case 'P':
                    linha += i ? QLatin1Char(';') + valorVirgula(i, true) : valorLarguraFixa(i, true);
                    break;
                default: // 'T'
                    linha += (i ? QStringLiteral(",") : QString()) + valorVirgula(i, false);
                    break;
                }
            }
            linhas << (forma == QLatin1Char('P') ? linha.trimmed() : linha);
        }
        return linhas;
    }

    QByteArray json()
    {
        QJsonArray a;
        for (dados_.First(); !dados_.Eof(); dados_.Next())
            a.append(objetoJson());
        return QJsonDocument(a).toJson(QJsonDocument::Compact);
    }

private:
    const db::Field& campo(int i)
    {
        campoEmMao = QString::number(i + 1) + QStringLiteral(" - ") + campos_[i].descricao;
        return dados_.Fields(i);
    }

    QString numero(const QString& formato, const db::Field& f)
    {
        if (f.IsNull() && formato.startsWith(QLatin1Char('9')))
            return QStringLiteral(" ");
        return tela_.formatarNumeroCampo(formato, f.IsNull() ? QVariant() : QVariant(f.AsFloat()));
    }

    TF_eDoc& tela_;
    db::Dataset& dados_;
    QList<CampoLayout> campos_;
};

void TF_eDoc::enviarEmailsRomaneio()
{
    EnviarEmailTransportadora(*selecionarNFe());
    enviarArquivosExpedicao(*selecionarNFe());
}

void TF_eDoc::enviarArquivosExpedicao(db::Dataset& selecao)
{
    bool primeira = true;
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        FcontrolaExibicaoMSGExpedicao = 0;
        const QVariant entidade = selecao.FieldByName(QStringLiteral("ID_ENTIDADE_DEST")).Value();
        db::Query cliente(BaseDados(),
                          QStringLiteral("SELECT NVL(ENVIAR_ARQUIVO_EXPEDICAO_EMAIL, 0) ENVIAR, ID_LAYOUT_ARQUIVO_EXP_REC "
                                         "FROM ZORVA_FIN.CLIENTE WHERE ID_ENTIDADE = :ID_ENTIDADE"));
        cliente.bind(QStringLiteral("ID_ENTIDADE"), entidade);
        cliente.exec();
        const bool temCliente = cliente.next();
        const QVariant layout = temCliente ? cliente.value(1) : QVariant();

        // The layout's checks run whatever the client's send flag says.
        bool layoutExiste = false;
        const QString inicio = QStringLiteral("Arquivo Expedição não enviado porque o Layout ") + layout.toString()
            + QStringLiteral(" parametrizado nas Preferências do Cliente ") + entidade.toString();
        if (!layout.isNull()) {
            db::Query verifica(BaseDados(), QStringLiteral("SELECT NVL(ATIVO, 0), NVL(EXPEDICAO, 0) FROM ZORVA_VEN.LAYOUT_ARQUIVO_EXP_REC "
                                                           "WHERE ID_LAYOUT_ARQUIVO_EXP_REC = :ID"));
            verifica.bind(QStringLiteral("ID"), layout);
            verifica.exec();
            layoutExiste = verifica.next();
            if (layoutExiste) {
                if (verifica.value(0).toInt() == 0) {
                    exibirLog(inicio + QStringLiteral(" não está Ativo."), ui::clRed);
                    continue;
                }
                if (verifica.value(1).toInt() == 0) {
                    exibirLog(inicio + QStringLiteral(" não é do tipo Expedição."), ui::clRed);
                    continue;
                }
            }
        }

        if (!temCliente || cliente.value(0).toInt() != 1)
            continue;
        // A client that asks for the file without a usable layout is told, not skipped.
        if (layout.isNull()) {
            exibirLog(QStringLiteral("Arquivo Expedição não enviado porque o Cliente ") + entidade.toString()
                          + QStringLiteral(" não possui Layout parametrizado nas Preferências do Cliente."),
                      ui::clRed);
            continue;
        }
        if (!layoutExiste) {
            exibirLog(inicio + QStringLiteral(" não existe."), ui::clRed);
            continue;
        }
        if (primeira) {
            exibirLog(QStringLiteral("Configurando Layout Da Expedição para envio de email..."));
            exibirLog(QStringLiteral("Carregando parâmetros..."));
            primeira = false;
        }
        Q_LayoutArquivoCampos->Close();
        Q_LayoutArquivoCampos->ParamByName(QStringLiteral("ID_LAYOUT")).SetValue(layout);
        Q_LayoutArquivoCampos->Open();
        if (Q_LayoutArquivoCampos->IsEmpty()) {
            exibirLog(inicio + QStringLiteral(" não possui campos."), ui::clRed);
            continue;
        }
        gerarArquivoExpedicao(*Q_LayoutArquivoCampos, selecao.FieldByName(QStringLiteral("NUMERO_DOCUMENTO")).AsString(),
                              selecao.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat(),
                              selecao.FieldByName(QStringLiteral("NOME_DEST")).AsString(), layout.toDouble(),
                              selecao.FieldByName(QStringLiteral("ID_NOTA_FISCAL")).AsFloat(), entidade.toDouble());
    }
    if (FcontrolaExibicaoMSGExpedicao == 1 && vExisteAutoTexto)
        exibirLog(QStringLiteral("Envio de email com o Layout da Expedição finalizado."));
}

void TF_eDoc::gerarArquivoExpedicao(db::Dataset& campos, const QString& numero, double empresa, const QString& nomeDest,
                                    double idLayout, double idNota, double idEntidadeDest)
{
    Q_UNUSED(nomeDest);
    const QStringList emails = emailsFaturamento(qint64(idEntidadeDest));

    // The view's own columns: a layout field must name one of them.
    QStringList colunas;
    {
        db::Query q(BaseDados(), QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(QLatin1String(kViewDados)));
        q.exec();
        for (int i = 0; i < q.columnCount(); ++i)
            colunas << q.columnName(i);
    }
    QList<CampoLayout> lista;
    QStringList selecionadas;
    for (campos.First(); !campos.Eof(); campos.Next()) {
        const QString pedido = campos.FieldByName(QStringLiteral("CAMPO")).AsString().trimmed();
        const auto achada = std::find_if(colunas.cbegin(), colunas.cend(),
                                         [&](const QString& c) { return c.compare(pedido, Qt::CaseInsensitive) == 0; });
        if (achada == colunas.cend()) {
            exibirLog(QStringLiteral("Este cliente está configurado para enviar arquivo da Expedição por e-mail e o Layout configurado possui o campo ")
                          + QString::number(lista.size() + 1) + QStringLiteral(" - ") + pedido
                          + QStringLiteral(" que não existe nos dados da Expedição.")
                          + QStringLiteral(" Por favor, verifique o Cadastro de Layout de Arquivo Expedição/Recepção! "),
                      ui::clRed);
            FcontrolaExibicaoMSGExpedicao = 0;
            return;
        }
        lista << CampoLayout{*achada, campos.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                             campos.FieldByName(QStringLiteral("FORMATO")).AsString()};
        selecionadas << (lista.size() == 1 ? QStringLiteral("  TMP.") : QStringLiteral(" ,TMP.")) + QLatin1Char('"') + *achada
                + QLatin1Char('"');
    }

    db::Dataset dados;
    dados.SetConnection(&BaseDados());
    dados.SQL.SetText(QStringLiteral("SELECT\n") + selecionadas.join(QLatin1Char('\n'))
                      + QStringLiteral("\n  FROM (SELECT V.* FROM %1 V WHERE V.ID_NOTA_FISCAL = :ID_NOTA_FISCAL) TMP")
                            .arg(QLatin1String(kViewDados)));
    dados.ParamByName(QStringLiteral("ID_NOTA_FISCAL")).SetAsFloat(idNota);
    dados.Open();
    if (dados.IsEmpty()) {
        exibirLog(QStringLiteral("Arquivo Layout Da Expedição não foi gerado, pois não existe dados de Expedição por Leitora para envio do Arquivo por E-mail!"),
                  ui::clRed);
        FcontrolaExibicaoMSGExpedicao = 0;
        return;
    }
    FcontrolaExibicaoMSGExpedicao = 1;

    const QString forma = formatoLayoutExpedicao(idLayout);
    QString extensao;
    if (forma == QLatin1String("T") || forma == QLatin1String("P") || forma == QLatin1String("F"))
        extensao = QStringLiteral(".txt");
    else if (forma == QLatin1String("J"))
        extensao = QStringLiteral(".json");
    else if (forma == QLatin1String("E"))
        extensao = QStringLiteral(".csv");
    else
        return;
    // A folder of this run's own, so that two workstations' sessions on one machine never share
    // a file; the attachment keeps the file's plain name.
    QTemporaryDir pasta(GetNomeDiretorioTemp() + QStringLiteral("expedicao-XXXXXX"));
    if (!pasta.isValid()) {
        exibirLog(QStringLiteral("Não foi possível criar a pasta temporária do arquivo da Expedição: ") + pasta.errorString(),
                  ui::clRed);
        FcontrolaExibicaoMSGExpedicao = 0;
        return;
    }
    const QString arquivo = pasta.filePath(QStringLiteral("EXPEDICAO_NF") + numero + extensao);

    EscritorExpedicao escritor(*this, dados, lista);
    try {
        QFile::remove(arquivo);
        if (forma == QLatin1String("J"))
            gravarTexto(arquivo, {QString::fromUtf8(escritor.json())}, true);
        else
            gravarTexto(arquivo, escritor.linhas(forma.at(0)));
    } catch (const std::exception&) {
        QFile::remove(arquivo);
        exibirLog(QStringLiteral("Este cliente está configurado para enviar arquivo da Expedição por e-mail e o Layout configurado possui o campo ")
                      + escritor.campoEmMao + QStringLiteral(" com problema de formato.")
                      + QStringLiteral(" Por favor, verifique o Cadastro de Layout de Arquivo Expedição/Recepção! ")
                      + ui::exceptionMessage(std::current_exception()),
                  ui::clRed);
        FcontrolaExibicaoMSGExpedicao = 0;
        return;
    }
    const auto apagar = qScopeGuard([&] { QFile::remove(arquivo); });

    for (const QString& email : emails)
        enviarEmailArquivoExpedicao(arquivo, email, empresa, numero, text::FloatToStr(idNota));
    if (emails.isEmpty()) {
        exibirLog(QStringLiteral("Este cliente não possui email parametrizado no cadastro de entidade, para o recebimento do documento ")
                      + numero + QStringLiteral("!"),
                  ui::clRed);
        FcontrolaExibicaoMSGExpedicao = 0;
    }
}

QString TF_eDoc::completarCampoExpedicao(const QString& formato, const QVariant& valor)
{
    QString texto = valor.isNull() || valor.toString().isEmpty() ? QStringLiteral(" ") : valor.toString();
    return texto.leftJustified(formato.size(), QLatin1Char(' '), true);
}

QString TF_eDoc::formatoLayoutExpedicao(double idLayout)
{
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT FORMATO FROM ZORVA_VEN.LAYOUT_ARQUIVO_EXP_REC WHERE ID_LAYOUT_ARQUIVO_EXP_REC = :ID"),
                             {{QStringLiteral("ID"), idLayout}})
        .toString();
}

void TF_eDoc::enviarEmailArquivoExpedicao(const QString& arquivo, const QString& email, double empresa, const QString& numero,
                                          const QString& idNota)
{
    Q_UNUSED(numero);
    db::Query texto(BaseDados(),
                    QStringLiteral("SELECT A.MENSAGEM, A.ASSUNTO, P.REMETENTE_DEFAULT\n"
                                   "  FROM ZORVA_VEN.PARAMETROS PV\n"
                                   "  JOIN ZORVA.AUTO_TEXTO A ON A.ID_AUTO_TEXTO = PV.ID_AUTO_TEXTO_EXPED_FAT_EMAIL\n"
                                   "  JOIN ZORVA.PROCESSO_NOTIFICACAO P ON P.ID_PROCESSO_NOTIFICACAO = A.ID_PROCESSO_NOTIFICACAO\n"
                                   " WHERE PV.CODIGO_EMPRESA = :EMPRESA AND A.ID_PROCESSO_NOTIFICACAO = 7"));
    texto.bind(QStringLiteral("EMPRESA"), empresa);
    texto.exec();
    vExisteAutoTexto = texto.next();
    if (!vExisteAutoTexto) {
        exibirLog(QStringLiteral("Não foi possível enviar o arquivo da Expedição por E-mail, porque o Auto Texto não foi configurado! Por favor, verifique os Parâmetros Comerciais, aba Faturamento / Arquivo Expedição!"),
                  ui::clRed);
        return;
    }
    // On the loading-list page the marker is the invoice's own order (the row the list stands on
    // may be another invoice's); elsewhere there is no order and the marker is emptied.
    const QString pedido = Q_Romaneio->Active() && !Q_Romaneio->IsEmpty()
        ? db::Query::scalar(BaseDados(),
                            QStringLiteral("SELECT MIN(NUMERO_PEDIDO) FROM ZORVA_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = :ID"),
                            {{QStringLiteral("ID"), qint64(idNota.toDouble())}})
              .toString()
        : QString();
    static const QRegularExpression marca(QStringLiteral("<NUMERO_PEDIDO>"), QRegularExpression::CaseInsensitiveOption);
    const QString mensagem = texto.value(0).toString().replace(marca, pedido);
    const QString assunto = texto.value(1).toString().replace(marca, pedido);
    const QVariant remetente = texto.value(2);

    // The message and its file are queued together or not at all.
    try {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("Não foi possível abrir o arquivo %1. %2").arg(arquivo, f.errorString()).toStdString());
        const QByteArray bytes = f.readAll();
        const qint64 id = ProximoValorSequencia(QStringLiteral("ZORVA.SQ_NOTIFICACAO"));
        db::TransactionGuard transacao(BaseDados());
        db::Query::run(BaseDados(),
                       QStringLiteral("INSERT INTO ZORVA.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, USUARIO_CRIACAO,\n"
                                      "  TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA)\n"
                                      "VALUES (:ID, 7, SYSDATE, TRIM(USER), 'E', :REMETENTE, :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0,\n"
                                      "  'ZORVA_NFE.NOTA_FISCAL', :CHAVE, :EMPRESA)"),
                       {{QStringLiteral("ID"), id}, {QStringLiteral("REMETENTE"), remetente},
                        {QStringLiteral("DESTINATARIO"), email}, {QStringLiteral("ASSUNTO"), assunto},
                        {QStringLiteral("MENSAGEM"), mensagem}, {QStringLiteral("CHAVE"), idNota},
                        {QStringLiteral("EMPRESA"), empresa}});
        db::Query::run(BaseDados(),
                       QStringLiteral("INSERT INTO ZORVA.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, NOME_ARQUIVO) "
                                      "VALUES (ZORVA.SQ_NOTIFICACAO_ANEXO.NEXTVAL, :ID, :ANEXO, :NOME)"),
                       {{QStringLiteral("ID"), id}, {QStringLiteral("ANEXO"), bytes},
                        {QStringLiteral("NOME"), QFileInfo(arquivo).fileName()}});
        transacao.commit();
    } catch (const std::exception&) {
        exibirLog(QStringLiteral("ocorreu um erro e não foi possível gerar na Notificação o Layout da Expedição Verifique: ")
                      + ui::exceptionMessage(std::current_exception()),
                  ui::clRed);
    }
}

} // namespace zorva
