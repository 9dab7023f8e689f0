#pragma once
// The document editor as the console opens it, on the demo carrier: company 1 and its issuer 100,
// the demo's cities (1 CHAPECO/SC ... 4 CURITIBA/PR), categories (1 generates receivables, 2 is
// subcontracted, 3 numbers manual documents in series 900 "CTM"), routes and clients, plus the
// CT-es of today that each test writes itself (ids from 9001), ready to be released: places,
// route, parties that are clients.
#include "DigitacaoCteNovo.h"
#include "cte/ServicoTela.h"
#include "cte/U_Cte.h"
#include "cte/CteDetalhe/U_CteDetalhe.h"
#include "database/TestDatabase.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/routines/PkgCte.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QTabBar>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace zorva::cte_test {

using test::FormDriver;
using test::Values;

class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.loadDemoData();
        db.loadCteDemoData();
        hoje = db.scalar(QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")).toDateTime();
        CriaPesquisasGlobais();
        registraCteDetalhe();
        abreConsole();
    }

    // A console, and with it an editor, that no earlier case has used.
    void abreConsole()
    {
        console.reset();
        console = std::make_unique<TF_Cte>();
        // The console's own insert rules, where the console has none yet: the columns a save of a
        // new CT-e needs.
        if (!console->MainTable->AfterInsert)
            console->MainTable->AfterInsert = [this](db::Dataset& novo) { padroesNovoCte(novo); };
        console->Show();
    }

    void TearDown() override
    {
        console.reset();
        ServicoTela<EditorCte>::Registra({});
        LiberaPesquisasGlobais();
    }

    void padroesNovoCte(db::Dataset& novo)
    {
        const Values padroes{{"ID_CTE", ProximoValorSequencia(QStringLiteral("ZORVA_FIS.SQ_CTE"))},
                             {"CODIGO_EMPRESA", 1}, {"SITUACAO", "D"}, {"ORIGEM", "M"}, {"TIPO_CTE", 0},
                             {"TIPO_SERVICO", 0}, {"FORMA_PAGAMENTO", 0}, {"MODAL", "01"},
                             {"MODELO_DOCUMENTO_FISCAL", 57}, {"REMETENTE_MODELO_DOCUMENTO", 55},
                             {"TOMADOR_PAPEL", 0}, {"DATA_EMISSAO", hoje}, {"DATA_PRESTACAO_SERVICO", hoje}};
        for (const auto& [coluna, valor] : padroes)
            novo.FieldByName(coluna).SetValue(valor);
    }

    // A CT-e of today issued by 100 from CHAPECO (sender 200) to CURITIBA (addressee 201) on
    // route 1, category 1, in typing, open, paid by the sender; `extra` replaces or adds columns.
    void cte(qint64 id, const Values& extra = {})
    {
        Values linha{{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"ORIGEM", "M"}, {"ESPECIE", "CTe"}, {"SERIE", 1},
                     {"NUMERO_DOCUMENTO", id}, {"SITUACAO", "D"}, {"FECHADO", 0}, {"TIPO_CTE", 0}, {"TIPO_SERVICO", 0},
                     {"FORMA_PAGAMENTO", 0}, {"MODAL", "01"}, {"MODELO_DOCUMENTO_FISCAL", 57},
                     {"DATA_EMISSAO", hoje.addSecs(10 * 3600)}, {"DATA_PRESTACAO_SERVICO", hoje.addSecs(10 * 3600)},
                     {"ID_CATEGORIA_CTE", 1}, {"ID_CIDADE_LOCAL_EMISSAO", 1}, {"ID_CIDADE_INICIO_PRESTACAO", 1},
                     {"ID_CIDADE_FIM_PRESTACAO", 4}, {"ID_ROTA_TRANSPORTADORA", 1}, {"TOMADOR_PAPEL", 0},
                     {"REMETENTE_MODELO_DOCUMENTO", 55}, {"ICMS_CST", "000"}, {"ICMS_ALIQUOTA", 12.0},
                     {"ICMS_ALIQUOTA_REDUCAO", 0.0}, {"SITUACAO_TRIBUTARIA_PIS_COFINS", "01"}, {"ALIQUOTA_PIS", 1.65},
                     {"ALIQUOTA_COFINS", 7.6}, {"FORMA_CALCULO_DIFAL", "U"}};
        for (const auto& [coluna, valor] : extra) {
            const auto mesma
                = std::find_if(linha.begin(), linha.end(), [&coluna = coluna](const auto& p) { return p.first == coluna; });
            if (mesma != linha.end())
                mesma->second = valor;
            else
                linha.emplace_back(coluna, valor);
        }
        db.insert(QStringLiteral("ZORVA_FIS.CTE"), linha);
        using dbside::pkg_cte::Parte;
        dbside::pkg_cte::atualizarParte(db, id, Parte::Emitente, dbside::kDemoEmitente);
        dbside::pkg_cte::atualizarParte(db, id, Parte::Remetente, 200);
        dbside::pkg_cte::atualizarParte(db, id, Parte::Destinatario, 201);
    }

    void componente(qint64 idCte, double valor)
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE_SERVICO_COMPONENTE"),
                  {{"ID_CTE_SERVICO", ProximoValorSequencia(QStringLiteral("ZORVA_FIS.SQ_CTE_SERVICO_COMPONENTE"))},
                   {"ID_CTE", idCte}, {"ID_COMPONENTE_TRANSPORTE", 1}, {"VALOR", valor}});
    }

    // Opens the editor on a listed CT-e, as the console's alter button does, and drives it.
    void altera(qint64 id, std::function<void(FormDriver&, TF_CteDetalhe&)> conduz)
    {
        console->B_Localiza->Click();
        ASSERT_TRUE(console->MainTable->Locate(QStringLiteral("ID_CTE"), id)) << "CT-e " << id << " not listed";
        script.onModal(QStringLiteral("F_CteDetalhe"), [conduz](FormDriver& f) {
            conduz(f, dynamic_cast<TF_CteDetalhe&>(f.form()));
        });
        console->B_Altera->Click();
        EXPECT_TRUE(script.scriptDone());
    }

    void novo(std::function<void(FormDriver&, TF_CteDetalhe&)> conduz)
    {
        script.onModal(QStringLiteral("F_CteDetalhe"), [conduz](FormDriver& f) {
            conduz(f, dynamic_cast<TF_CteDetalhe&>(f.form()));
        });
        console->B_Novo->Click();
        EXPECT_TRUE(script.scriptDone());
    }

    // Chooses a page by its tab, as a click does.
    static void escolhe(ui::TPageControl* controle, ui::TTabSheet* pagina) { escolheAba(controle, pagina); }

    // Leaves the editor without saving what the test typed.
    void descarta(FormDriver& f)
    {
        script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
        f.click(QStringLiteral("B_Sair"));
    }

    // A column of the CT-e the editor has open.
    QVariant valor(const char* coluna) const { return console->MainTable->FieldByName(QLatin1String(coluna)).Value(); }
    void define(const char* coluna, const QVariant& v)
    {
        console->MainTable->FieldByName(QLatin1String(coluna)).SetValue(v);
    }

    // A column of the stored CT-e.
    QVariant gravado(qint64 id, const char* coluna)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_FIS.CTE WHERE ID_CTE = :id").arg(QLatin1String(coluna)),
                         {{"id", id}});
    }

    // The number the next CT-e of the issuer, series and kind gets.
    qint64 proximoNumero(qint64 serie, const char* especie)
    {
        return db.scalar(QStringLiteral("SELECT NVL(MAX(N), 0) + 1 FROM ("
                                        " SELECT NUMERO_DOCUMENTO N FROM ZORVA_FIS.CTE WHERE EMITENTE_ID_ENTIDADE = 100"
                                        "    AND SERIE = :s AND ESPECIE = :e"
                                        " UNION ALL SELECT NUMERO_DOCUMENTO FROM ZORVA_FIS.CTE_NUMERO_RESERVADO"
                                        "  WHERE EMITENTE_ID_ENTIDADE = 100 AND SERIE = :s AND ESPECIE = :e)"),
                         {{"s", serie}, {"e", especie}})
            .toLongLong();
    }

    test::ScriptedInteraction script;
    test::TestDatabase db;
    QDateTime hoje;
    std::unique_ptr<TF_Cte> console;
};

} // namespace zorva::cte_test
