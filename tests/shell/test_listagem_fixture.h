#pragma once
// What the report-screen tests share: a grid over a few typed fields, the texts a generated page
// shows, and a look into PDF files through pdftotext and qpdf.
#include "platform/db/DataSource.h"
#include "platform/db/MemDataset.h"
#include "platform/report/Document.h"
#include "platform/ui/DBGrids.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace zorva::test {

// CODIGO (integer), NOME (text), VALOR (float shown ",0.00") and EMISSAO (date) shown in a grid;
// rows "Cliente 001", "Cliente 002", ...
template <class Grade = ui::TDBGrid>
struct GradeClientes {
    db::MemDataset dados;
    db::DataSource fonte;
    Grade grade{nullptr, QStringLiteral("DBGrid1")};

    GradeClientes()
    {
        dados.AddField(QStringLiteral("CODIGO"), db::FieldType::Integer);
        dados.AddField(QStringLiteral("NOME"), db::FieldType::String, 40);
        dados.AddField(QStringLiteral("VALOR"), db::FieldType::Float).SetDisplayFormat(QStringLiteral(",0.00"));
        dados.AddField(QStringLiteral("EMISSAO"), db::FieldType::DateTime);
        dados.CreateDataSet();
        fonte.SetDataSet(&dados);
        grade.setDataSource(&fonte);
    }

    static QString nome(int linha) { return QStringLiteral("Cliente %1").arg(linha, 3, 10, QChar(u'0')); }

    void linhas(int quantidade)
    {
        for (int i = 1; i <= quantidade; ++i)
            dados.AppendRecord({i, nome(i), i * 1000.5, QDateTime(QDate(2024, 3, 1), QTime())});
    }
};

// The texts painted on a page, system values without their value.
inline QStringList textosPagina(const report::Document& documento, int pagina)
{
    QStringList textos;
    for (const report::Primitive& p : documento.page(pagina))
        if (p.kind == report::Primitive::Kind::Text)
            textos << p.text;
    return textos;
}

inline QString executa(const QString& programa, const QStringList& argumentos, int* saida = nullptr)
{
    QProcess processo;
    processo.start(programa, argumentos);
    processo.waitForFinished(60000);
    if (saida)
        *saida = processo.exitCode();
    return QString::fromUtf8(processo.readAllStandardOutput() + processo.readAllStandardError());
}

// The text of one page (from 1) of a PDF file, as pdftotext lays it out.
inline QString textoPdf(const QString& arquivo, int pagina)
{
    const QString numero = QString::number(pagina);
    return executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), numero,
                                                 QStringLiteral("-l"), numero, arquivo, QStringLiteral("-")});
}

inline int paginasPdf(const QString& arquivo)
{
    const QString info = executa(QStringLiteral("pdfinfo"), {arquivo});
    const QRegularExpressionMatch paginas = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return paginas.hasMatch() ? paginas.captured(1).toInt() : 0;
}

// Empty when qpdf finds the file sound, else what it says.
inline QString defeitosPdf(const QString& arquivo)
{
    int saida = 0;
    const QString texto = executa(QStringLiteral("qpdf"), {QStringLiteral("--check"), arquivo}, &saida);
    return saida == 0 ? QString() : texto;
}

} // namespace zorva::test
