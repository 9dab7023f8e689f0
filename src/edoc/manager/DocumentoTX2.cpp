#include "DocumentoTX2.h"

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Rotinas.h"

namespace zorva {

void gerarTagsTX2(QStringList& linhas, const db::Dataset& consulta, VazioTX2 vazio)
{
    const int colunas = consulta.FieldCount();
    if (colunas < 2)
        return;
    for (int i = 0; i < colunas - 1; ++i) {
        const db::Field& campo = consulta.Fields(i);
        if (campo.IsNull())
            continue;
        const QString valor = JuntaLinhas(campo.AsString()).trimmed();
        if (!valor.isEmpty() || vazio == VazioTX2::Escrito)
            linhas << campo.FieldName() + QLatin1Char('=') + valor;
    }
}

void gerarBlocoTX2(QStringList& linhas, const QString& grupo, const db::Dataset& consulta, VazioTX2 vazio)
{
    linhas << QStringLiteral("incluir") + grupo;
    gerarTagsTX2(linhas, consulta, vazio);
    linhas << QStringLiteral("salvar") + grupo;
}

QString textoTX2(const QStringList& linhas)
{
    QString texto;
    for (const QString& linha : linhas)
        texto += linha + QStringLiteral("\r\n");
    return texto;
}

QByteArray urlEncodeTX2(const QString& texto)
{
    static const QByteArray mantidos("@!$'()*-._");
    static const char hex[] = "0123456789ABCDEF";
    QByteArray saida;
    const QByteArray bytes = texto.toUtf8();
    saida.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || mantidos.contains(c))
            saida += c;
        else if (b == ' ')
            saida += '+';
        else
            saida += '%' + QByteArray(1, hex[b >> 4]) + hex[b & 0xF];
    }
    return saida;
}

QString quando(const QString& condicao, const QString& expressao)
{
    return QStringLiteral("CASE WHEN ") + condicao + QStringLiteral(" THEN ") + expressao + QStringLiteral(" END");
}

void abrir(db::Dataset& consulta, const QString& parametro, const QVariant& valor)
{
    consulta.Close();
    consulta.ParamByName(parametro).SetValue(valor);
    consulta.Open();
}

qint64 gerarCabecalhoLoteCTe(QStringList& requisicao, const QString& versaoCteModal)
{
    const qint64 lote = ProximoValorSequencia(QStringLiteral("zorva_fis.sq_cte_numero_lote"));
    if (versaoCteModal.trimmed() == QLatin1String("4.00"))
        return lote;
    requisicao << QStringLiteral("incluirenviCTe") << QStringLiteral("idLote=") + QString::number(lote)
               << QStringLiteral("versao=") + versaoCteModal << QStringLiteral("salvarenviCTe");
    return lote;
}

QString textoRequisicaoCTe(const QStringList& cabecalho, const QList<QStringList>& documentos)
{
    QString texto = textoTX2(cabecalho) + QStringLiteral("Formato=tx2\r\n");
    for (const QStringList& documento : documentos)
        texto += textoTX2(documento);
    return texto;
}

void gravarTX2CTe(const TCTe& cte)
{
    try {
        db::Connection* conexao = db::Connection::byName(QStringLiteral("Data_Base"));
        if (!conexao)
            return;
        db::Query q(*conexao, QStringLiteral("UPDATE ZORVA_FIS.CTE SET ARQUIVO_TX2 = :ARQUIVO WHERE ID_CTE = :ID_CTE"));
        q.bind(QStringLiteral("ARQUIVO"), textoTX2(cte.CTe));
        q.bind(QStringLiteral("ID_CTE"), qint64(cte.id_cte));
        q.exec();
    } catch (const std::exception&) {
        // The stored text is only a record of the attempt; the send goes on without it.
    }
}

} // namespace zorva
