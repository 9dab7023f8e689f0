#include "Inutilizacao.h"

#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QRegularExpression>

namespace zorva::inutilizacao {

namespace {

void recusa(const QString& texto, ui::TMsgDlgType tipo = ui::mtError)
{
    ui::MessageDlg(texto, tipo, ui::mbOK);
    throw ui::Abort();
}

// The answer's words: trimmed, "|" and ";" as blanks; the first word and the rest after its blank.
std::pair<QString, QString> primeiraPalavra(const QString& retorno)
{
    QString texto = retorno.trimmed();
    texto.replace(QLatin1Char('|'), QLatin1Char(' ')).replace(QLatin1Char(';'), QLatin1Char(' '));
    const qsizetype branco = texto.indexOf(QLatin1Char(' '));
    if (branco < 0)
        return {texto, QString()};
    return {texto.left(branco), texto.mid(branco + 1)};
}

QString aposVirgula(const QString& texto)
{
    const qsizetype virgula = texto.indexOf(QLatin1Char(','));
    return virgula < 0 ? texto : texto.mid(virgula + 1);
}

} // namespace

void prepararBarra(TF_DetailGrid5& dialogo)
{
    dialogo.B_Novo->setVisible(false);
    dialogo.Novo1->setVisible(false);
    dialogo.B_Grava->setCaption(QStringLiteral("&Inutilizar"));
    dialogo.B_Grava->setToolTip(QStringLiteral("Inutiliza faixa de numeração"));
}

bool confirmaInutilizacao()
{
    return ui::MessageDlg(QStringLiteral("Deseja realmente Inutilizar essa faixa de numeração?"), ui::mtConfirmation,
                          ui::mbYesNo)
           == ui::mrYes;
}

CamposFaixa criarCamposFaixa(QWidget* painel, QGridLayout& grade, int linha, db::DataSource* fonte)
{
    auto edit = [&](const char* nome, const char* campo, const char* rotulo, int l, int c) {
        auto* e = new ui::TDBEdit(painel, QString::fromLatin1(nome));
        e->setDataSource(fonte);
        e->setDataField(QString::fromLatin1(campo));
        grade.addWidget(new ui::TLabel(painel, {}, QString::fromUtf8(rotulo)), l, c);
        grade.addWidget(e, l, c + 1, 1, c == 0 && l != linha + 1 ? 3 : 1);
        return e;
    };
    CamposFaixa campos;
    campos.serie = edit("DBEdit1", "SERIE", "Série", linha, 0);
    campos.inicial = edit("DBEdit2", "NUMERO_INICIAL", "Faixa Inicial", linha + 1, 0);
    campos.final_ = edit("DBEdit3", "NUMERO_FINAL", "Faixa Final", linha + 1, 2);
    campos.motivo = edit("DBEdit4", "MOTIVO", "Motivo", linha + 2, 0);
    // The motive is read as its first 60 characters.
    campos.motivo->setMaxLength(60);
    return campos;
}

ui::TDBGrid* criarLista(QWidget* dono, db::DataSource* fonte, bool operacao)
{
    auto* grade = new ui::TDBGrid(dono, QStringLiteral("DBGrid1"));
    grade->setDataSource(fonte);
    grade->setReadOnly(true);
    grade->AddColumn(QStringLiteral("SERIE"), QStringLiteral("Série"), 50);
    grade->AddColumn(QStringLiteral("NUMERO_INICIAL"), QStringLiteral("Faixa Inicial"), 80);
    grade->AddColumn(QStringLiteral("NUMERO_FINAL"), QStringLiteral("Faixa Final"), 80);
    grade->AddColumn(QStringLiteral("MOTIVO_FORMATADO"), QStringLiteral("Motivo"), 220);
    // The date and the protocol are read whole.
    grade->AddColumn(QStringLiteral("DATA_CRIACAO"), QStringLiteral("Data"));
    grade->AddColumn(QStringLiteral("NUMERO_PROTOCOLO"), QStringLiteral("Protocolo"));
    grade->AddColumn(QStringLiteral("USUARIO_CRIACAO"), QStringLiteral("Usuário"), 80);
    if (operacao)
        grade->AddColumn(QStringLiteral("OPERACAO"), QStringLiteral("Operação"), 90);
    grade->setFitColumnsToContent(true);
    return grade;
}

void validarFaixa(const db::Dataset& linha, const QString& motivo, const std::function<void()>& emitente)
{
    const db::Field& inicial = linha.FieldByName(QStringLiteral("numero_inicial"));
    const db::Field& final_ = linha.FieldByName(QStringLiteral("numero_final"));
    if (inicial.IsNull() || inicial.AsString().isEmpty())
        recusa(QStringLiteral("O Campo faixa inicial deve ser preenchido!"));
    if (final_.IsNull() || final_.AsString().isEmpty())
        recusa(QStringLiteral("O Campo faixa final deve ser preenchido!"));
    const db::Field& serie = linha.FieldByName(QStringLiteral("serie"));
    if (serie.IsNull() || serie.AsString().isEmpty())
        recusa(QStringLiteral("O Campo Série deve ser preenchido!"));
    if (emitente)
        emitente();
    if (final_.AsFloat() < inicial.AsFloat())
        recusa(QStringLiteral("O campo faixa inicial não pode ser maior que o campo faixa final!"), ui::mtWarning);
    // The motive goes to the authority as the justification: 15 to 255 characters of text.
    const qsizetype tamanho = motivo.trimmed().size();
    if (tamanho < 15)
        recusa(QStringLiteral("O Campo motivo deve ser preenchido e ter mais de 15 caracteres!"));
    if (tamanho > 255)
        recusa(QStringLiteral("A justificativa deve conter no máximo 255 caracteres!"));
}

bool confirmada(const QString& retorno)
{
    return retorno.contains(QStringLiteral("|102|")) && !retorno.contains(QStringLiteral("EXCEPTION"))
           && !retorno.contains(QStringLiteral("REJEICAO"), Qt::CaseInsensitive)
           && !retorno.contains(QStringLiteral("Rejeição"), Qt::CaseInsensitive);
}

QString causaRecusa(const QString& retorno)
{
    return aposVirgula(aposVirgula(retorno));
}

void validaException(const QString& retorno)
{
    if (!confirmada(retorno))
        throw std::runtime_error(causaRecusa(retorno).toStdString());
}

RetornoInutilizacao lerRetornoCTe(const QString& retorno)
{
    const auto [protocolo, resto] = primeiraPalavra(retorno);
    const qsizetype branco = resto.indexOf(QLatin1Char(' '));
    return {protocolo, branco < 0 ? QString() : resto.mid(branco + 1)};
}

RetornoInutilizacao lerRetornoEDoc(const QString& retorno)
{
    const auto [protocolo, resto] = primeiraPalavra(retorno);
    return {protocolo, aposVirgula(resto)};
}

std::optional<Configuracao> lerConfiguracao(const QString& sql, const std::vector<std::pair<QString, QVariant>>& parametros)
{
    db::Query q(BaseDados(), sql);
    for (const auto& [nome, valor] : parametros)
        q.bind(nome, valor);
    q.exec();
    if (!q.next())
        return std::nullopt;
    const QString ano = q.value(QStringLiteral("ano")).toString();
    if (!QRegularExpression(QStringLiteral("^\\d{2}$")).match(ano).hasMatch())
        throw std::runtime_error(("Ano inválido para a inutilização: " + ano).toStdString());
    Configuracao c;
    c.ano = ano.toInt();
    c.parametros.host = q.value(QStringLiteral("edoc_host")).toString();
    c.parametros.porta = q.value(QStringLiteral("edoc_porta")).toString();
    c.parametros.grupo = q.value(QStringLiteral("edoc_grupo")).toString();
    c.parametros.usuario = q.value(QStringLiteral("edoc_usuario")).toString();
    c.parametros.senha = q.value(QStringLiteral("edoc_senha")).toString();
    c.parametros.cnpj = q.value(QStringLiteral("cnpj")).toString();
    return c;
}

ErroRegistro::ErroRegistro(const QString& protocolo_, const QString& causa)
    : std::runtime_error(QStringLiteral("A faixa foi inutilizada com o protocolo %1, mas a gravação do protocolo falhou: %2")
                             .arg(protocolo_, causa)
                             .toStdString())
    , protocolo(protocolo_)
{
}

namespace {

bool existeLinha(db::Connection& c, const Pedido& pedido, const QVariant& id)
{
    return db::Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :id").arg(pedido.tabela, pedido.chave),
                             {{QStringLiteral("id"), id}})
               .toInt()
           > 0;
}

QVariant coluna(const Pedido& pedido, const QString& nome)
{
    for (const auto& [coluna, valor] : pedido.colunas)
        if (coluna.compare(nome, Qt::CaseInsensitive) == 0)
            return valor;
    return {};
}

// The other rows of the same range still waiting for an answer that never came.
const char* const kFiltroPendentes = "%1 WHERE %2 <> :id AND numero_protocolo IS NULL AND serie = :serie"
                                     " AND numero_inicial = :inicial AND numero_final = :final AND codigo_empresa = :empresa";

std::vector<std::pair<QString, QVariant>> parametrosPendentes(const Pedido& pedido, const QVariant& id)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("serie"), coluna(pedido, QStringLiteral("serie"))},
            {QStringLiteral("inicial"), coluna(pedido, QStringLiteral("numero_inicial"))},
            {QStringLiteral("final"), coluna(pedido, QStringLiteral("numero_final"))},
            {QStringLiteral("empresa"), coluna(pedido, QStringLiteral("codigo_empresa"))}};
}

bool existemPendentes(db::Connection& c, const Pedido& pedido, const QVariant& id)
{
    return db::Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(kFiltroPendentes).arg(pedido.tabela, pedido.chave),
                             parametrosPendentes(pedido, id))
               .toInt()
           > 0;
}

void removerLinha(db::Connection& c, const Pedido& pedido, const QVariant& id)
{
    db::TransactionGuard transacao(c);
    db::Query::run(c, QStringLiteral("DELETE FROM %1 WHERE %2 = :id").arg(pedido.tabela, pedido.chave), {{QStringLiteral("id"), id}});
    transacao.commit();
}

} // namespace

bool jaInutilizada(const QString& retorno)
{
    return retorno.contains(QStringLiteral("ja existente"), Qt::CaseInsensitive)
           || retorno.contains(QStringLiteral("já existente"), Qt::CaseInsensitive);
}

RetornoInutilizacao registrar(const Pedido& pedido)
{
    db::Connection& c = BaseDados();
    // A row of this dialog already stored by an attempt whose answer never came stays as it is:
    // the new attempt is a row of its own.
    QVariant id = pedido.id;
    if (!pedido.sequencia.isEmpty() && existeLinha(c, pedido, id))
        id = ProximoValorSequencia(pedido.sequencia);
    const std::pair<QString, QVariant> chave{QStringLiteral("id"), id};
    {
        QStringList colunas{pedido.chave, QStringLiteral("data_criacao"), QStringLiteral("usuario_criacao")};
        QStringList valores{QStringLiteral(":id"), QStringLiteral("SYSDATE"), QStringLiteral("USER")};
        std::vector<std::pair<QString, QVariant>> parametros{chave};
        for (const auto& [coluna, valor] : pedido.colunas) {
            colunas << coluna;
            valores << QLatin1Char(':') + coluna;
            parametros.emplace_back(coluna, valor);
        }
        db::TransactionGuard transacao(c);
        db::Query::run(c, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(pedido.tabela, colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
                       parametros);
        transacao.commit();
    }
    QString resposta;
    try {
        resposta = pedido.enviar();
    } catch (const ErroManager& e) {
        // The request may have reached the server and the range be voided at the authority: the
        // row stays, without a protocol, until a retry tells.
        if (!e.naoEnviado())
            throw std::runtime_error(
                (e.texto() + QStringLiteral("\nA resposta do servidor não chegou: a faixa pode ter sido inutilizada. "
                                            "A inutilização fica pendente; repita-a para confirmar."))
                    .toStdString());
        removerLinha(c, pedido, id);
        throw;
    } catch (...) {
        removerLinha(c, pedido, id);
        throw;
    }
    RetornoInutilizacao lido;
    try {
        if (!confirmada(resposta) && jaInutilizada(resposta) && existemPendentes(c, pedido, id)) {
            // An earlier attempt whose answer was lost did void the range: its row is the record.
            removerLinha(c, pedido, id);
            throw std::runtime_error((causaRecusa(resposta) + QStringLiteral("\nA inutilização pendente desta faixa fica registrada."))
                                         .toStdString());
        }
        validaException(resposta);
        lido = pedido.ler(resposta);
    } catch (...) {
        if (existeLinha(c, pedido, id))
            removerLinha(c, pedido, id);
        throw;
    }
    try {
        db::TransactionGuard transacao(c);
        db::Query::run(c, QStringLiteral("UPDATE %1 SET numero_protocolo = :protocolo WHERE %2 = :id").arg(pedido.tabela, pedido.chave),
                       {{QStringLiteral("protocolo"), lido.protocolo}, chave});
        // Earlier attempts at this range whose answer was lost are this voiding.
        db::Query::run(c, QStringLiteral("DELETE FROM ") + QString::fromLatin1(kFiltroPendentes).arg(pedido.tabela, pedido.chave),
                       parametrosPendentes(pedido, id));
        transacao.commit();
    } catch (const std::exception& e) {
        throw ErroRegistro(lido.protocolo, QString::fromUtf8(e.what()));
    }
    return lido;
}

void exibirFalha(const std::exception& e)
{
    ui::MessageDlg(QStringLiteral("Problemas ao inutilizar faixa de numeração!\n") + QString::fromUtf8(e.what()), ui::mtError,
                   ui::mbOK);
}

} // namespace zorva::inutilizacao
