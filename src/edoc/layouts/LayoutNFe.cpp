#include "LayoutNFe.h"

#include "edoc/manager/DocumentoTX2.h"

#include <QStringList>

namespace zorva::layout_nfe {

const QString kIndFinal = QStringLiteral(
    "CASE WHEN c.consumidor_final = 1 OR TO_NUMBER(n.VALOR_ICMS_INTER_UF_DESTINO) > 0 OR n.inscricao_estadual_dest IS NULL\n"
    "              OR n.identificacao_ie_destinatario IN (9, 2) THEN 1 ELSE 0 END");
const QString kIdDest = QStringLiteral("CASE WHEN n.uf_dest = 'EX' THEN 3 WHEN n.uf_dest = n.uf_emit THEN 1 ELSE 2 END");

void partesPorLinha(QStringList& t, db::Dataset& q, const QString& parte)
{
    for (q.First(); !q.Eof(); q.Next()) {
        t << QStringLiteral("INCLUIRPARTE=") + parte;
        gerarTagsTX2(t, q);
        t << QStringLiteral("SALVARPARTE=") + parte;
    }
}

Tag tag(const char* nome, const QString& expressao)
{
    return {QString::fromLatin1(nome), expressao, expressao};
}

Tag tag(const char* nome, const QString& v400, const QString& v310)
{
    return {QString::fromLatin1(nome), v400, v310};
}

QString colunas(const QList<Tag>& tags, const QString& versao310)
{
    QStringList lista;
    for (const Tag& t : tags) {
        const QString expressao = t.v400 == t.v310
                                      ? t.v400
                                      : QStringLiteral("CASE WHEN ") + versao310 + QStringLiteral(" THEN ") + t.v310
                                            + QStringLiteral(" ELSE ") + t.v400 + QStringLiteral(" END");
        lista << expressao + QLatin1Char(' ') + t.nome;
    }
    return lista.join(QStringLiteral(",\n       "));
}

QString vigente(const char* nota, const char* versao, const QString& empresa, const QString& modelo)
{
    return QStringLiteral("TRUNC(SYSDATE) >= ZORVA_PDV.DATAVIGENCIANOTATECNICA('%1', %2, NVL(%3, '55'), %4, :AMBIENTE)")
        .arg(QLatin1String(nota), empresa, modelo, QLatin1String(versao));
}

QString numero(const QString& texto)
{
    return QStringLiteral("TO_NUMBER(") + texto + QLatin1Char(')');
}

QString valor(const QString& expressao)
{
    return QStringLiteral("TO_CHAR(") + expressao + QStringLiteral(", 'FM999999999999990.00')");
}

QString taxa(const QString& expressao)
{
    return QStringLiteral("TO_CHAR(") + expressao + QStringLiteral(", 'FM99990.0000')");
}

} // namespace zorva::layout_nfe
