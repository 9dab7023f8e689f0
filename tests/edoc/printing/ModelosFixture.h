#pragma once
// As telas de modelos de documento sobre a instalação de demonstração: os dois modelos dela
// (contrato em layout de relatório, declaração em .docx), CT-es para a declaração, a pasta
// temporária própria do teste e a interação roteirizada.
#include "database/TestDatabase.h"
#include "dbside/demo/DemoModelos.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/DatasetParams.h"
#include "interaction/FormDriver.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/U_Preview.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorva::edoc_test {

class ModelosFixture : public testing::Test {
protected:
    ModelosFixture()
    {
        db.loadDemoData();
        dbside::loadModelosDemoData(db);
        CriaPesquisasGlobais();
    }
    ~ModelosFixture() override { LiberaPesquisasGlobais(); }

    void cte(qint64 id, int numero, const QString& situacao = QStringLiteral("A"), int forma = 1)
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE"),
                  {{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"NUMERO_DOCUMENTO", numero}, {"SITUACAO", situacao},
                   {"FORMA_EMISSAO", forma}, {"TIPO_CTE", 0}, {"TOMADOR_PAPEL", 0}, {"REMETENTE_ID_ENTIDADE", 500},
                   {"DATA_EMISSAO", QDateTime(QDate(2024, 3, 5), QTime())}, {"EMITENTE_CIDADE", "JOINVILLE"}});
    }

    void consultaModelo(int id, int modelo, const QString& nome, const QString& sql, int master = 0)
    {
        db.insert(QStringLiteral("ZORVA.MODELO_DOCUMENTO_QUERY"),
                  {{"ID_MODELO_DOCUMENTO_QUERY", id}, {"ID_MODELO_DOCUMENTO", modelo}, {"NOME", nome}, {"COMANDO_SQL", sql},
                   {"ID_QUERY_MASTER", master ? QVariant(master) : QVariant()}});
    }

    static db::Params parametros(const std::vector<std::pair<QString, QVariant>>& itens)
    {
        db::Params lista;
        QStringList nomes;
        for (const auto& item : itens)
            nomes << item.first;
        lista.Rebuild(nomes);
        for (size_t i = 0; i < itens.size(); ++i)
            lista[int(i)].SetValue(itens[i].second);
        return lista;
    }

    QString arquivo(const QString& nome) const { return pasta.path() + QStringLiteral("/") + nome; }

    static QString textoPdf(const QString& pdf)
    {
        QProcess processo;
        processo.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        processo.waitForFinished(60000);
        return QString::fromUtf8(processo.readAllStandardOutput());
    }

    // Os textos de todas as páginas mostradas pela janela de visualização, que então fecha.
    void guardaVisualizacao(QStringList& textos)
    {
        ui.onModal(QStringLiteral("F_Preview"), [&textos](test::FormDriver& f) {
            const report::Document& documento = f.find<TppViewer>(QStringLiteral("ppViewer1")).Document();
            for (int pagina = 0; pagina < documento.pageCount(); ++pagina)
                for (const report::Primitive& p : documento.page(pagina))
                    if (p.kind == report::Primitive::Kind::Text)
                        textos << p.text;
            f.close();
        });
    }

    test::TestDatabase db;
    test::ScriptedInteraction ui;
    QTemporaryDir pasta;
};

} // namespace zorva::edoc_test
