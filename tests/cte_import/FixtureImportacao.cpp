/*
 * Gives the import tests their input and reads the result back. XML bytes come from the configured
 * directory, as they are or with a text replaced, and are parsed and bound to an import without
 * touching a database. A test that does use one runs registros on it before importing, so that the
 * look-ups have rows to find, and afterwards reads the staged header row as text.
 */
#include "FixtureImportacao.h"

#include "platform/db/Query.h"
#include "main/TestLocations.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

namespace zorva::cte_import_test {

QString caminhoArquivo(const QString& nome)
{
    return zorva::test::location("CTE_IMPORT_FILES_DIR") + '/' + nome;
}

QByteArray arquivo(const QString& nome)
{
    QFile f(caminhoArquivo(nome));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing test file " + nome.toStdString());
    return f.readAll();
}

QByteArray variante(const QString& nome, const QString& de, const QString& para)
{
    QString texto = QString::fromUtf8(arquivo(nome));
    // Without this check a changed test file would leave the text as it was, and the test would
    // run on an unaltered document. The replacement below changes every occurrence, so `de` needs
    // enough context to single out one place.
    if (!texto.contains(de))
        throw std::runtime_error("text not in " + nome.toStdString() + ": " + de.toStdString());
    texto.replace(de, para);
    return texto.toUtf8();
}

std::unique_ptr<cte_import::ImportacaoCTe> vincula(const QByteArray& conteudo)
{
    auto importacao = std::make_unique<cte_import::ImportacaoCTe>();
    importacao->Vincula(std::shared_ptr<pugi::xml_document>(cte_import::CarregaDocumentoCTe(conteudo)));
    return importacao;
}

void registros(db::Connection& c)
{
    const std::vector<std::pair<QString, QVariantList>> linhas = {
        {QStringLiteral("INSERT INTO ZORVA_MAT.ESTADO (UF, DESCRICAO, CODIGO_ORGAO_SEFAZ) VALUES (:1, :2, :3)"),
         {QStringLiteral("SC"), QStringLiteral("SANTA CATARINA"), 42}},
        {QStringLiteral("INSERT INTO ZORVA_MAT.ESTADO (UF, DESCRICAO, CODIGO_ORGAO_SEFAZ) VALUES (:1, :2, :3)"),
         {QStringLiteral("SP"), QStringLiteral("SÃO PAULO"), 35}},
        {QStringLiteral("INSERT INTO ZORVA_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES (:1, :2, :3, :4)"),
         {11, QStringLiteral("CHAPECÓ"), QStringLiteral("SC"), 4204202}},
        {QStringLiteral("INSERT INTO ZORVA_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES (:1, :2, :3, :4)"),
         {12, QStringLiteral("SÃO PAULO"), QStringLiteral("SP"), 3550308}},
        {QStringLiteral("INSERT INTO ZORVA_FIS.PAIS (ID_PAIS, DESCRICAO, CODIGO_BACEN) VALUES (:1, :2, :3)"),
         {1, QStringLiteral("Brasil"), 1058}},
        {QStringLiteral("INSERT INTO ZORVA_FIS.PAIS (ID_PAIS, DESCRICAO, CODIGO_BACEN) VALUES (:1, :2, :3)"),
         {2, QStringLiteral("Argentina"), 639}},
        // The files are of the homologation environment, which company 1 emits in.
        {QStringLiteral("INSERT INTO ZORVA_NFE.PARAMETROS (CODIGO_EMPRESA, IDENTIFICACAO_AMBIENTE_CTE) VALUES (:1, :2)"),
         {1, 2}},
    };
    for (const auto& [sql, valores] : linhas) {
        db::Query q(c, sql);
        // The statements name their placeholders :1, :2 and so on, so the value at index 0 is
        // bound under the name 1.
        for (int i = 0; i < valores.size(); ++i)
            q.bind(QString::number(i + 1), valores[i]);
        q.exec();
    }
}

QString texto(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    if (valor.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = valor.toDateTime();
        // A date-time at exactly midnight can't be told from a plain date here and is written as
        // one: 2017-03-15 00:00:00 gives 2017-03-15.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    // Fifteen significant digits drop trailing zeros and binary noise (1234.50 gives 1234.5), but
    // an integer of more than fifteen digits comes out rounded and in exponent form.
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::LongLong || valor.typeId() == QMetaType::Int)
        return QString::number(valor.toDouble(), 'g', 15);
    return valor.toString();
}

QMap<QString, QString> linhaTempCte(db::Connection& c, qint64 idTempCte)
{
    db::Query q(c, QStringLiteral("SELECT * FROM ZORVA_FIS.TEMP_CTE WHERE id_temp_cte = :id"));
    q.bind(QStringLiteral("id"), idTempCte);
    q.exec();
    QMap<QString, QString> linha;
    // An id without a row gives an empty map; a row of nulls still has its column names as keys.
    if (!q.next())
        return linha;
    for (int i = 0; i < q.columnCount(); ++i)
        linha.insert(q.columnName(i).toUpper(), texto(q.value(i)));
    return linha;
}

} // namespace zorva::cte_import_test
