#pragma once
// The transport rows of one CT-e (vehicles, drivers, subcontracting expenses): CT-e 100 of
// company 1, dated today, on the fleet category 1 (category 2 is a subcontracting one), opened
// as the console's list opens one CT-e; a console that offers the lookups; and the row dialog
// under test bound to its list, as the document editor binds it.
#include "FakesTelasCte.h"

#include "cte/CteListQuery.h"
#include "cte/LinhasCte.h"
#include "cte/U_Cte.h"
#include "database/TestDatabase.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/DbError.h"
#include "platform/ui/Abort.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/C_PesquisaGlobal5.h"

#include <QLineEdit>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace zorva::cte_test {

using test::FormDriver;
using test::Com;
using test::Values;

constexpr qint64 kCte = 100;
constexpr qint64 kCategoriaFrota = 1;
constexpr qint64 kCategoriaSubContratacao = 2;


class LinhasTransporte : public ::testing::Test {
protected:
    void SetUp() override
    {
        CriaPesquisasGlobais();
        hoje = db.scalar(QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")).toDateTime();
        db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "TRANSPORTES DEMO"}});
        db.insert(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"), {{"ID_CATEGORIA_CTE", kCategoriaFrota},
                                                              {"DESCRICAO", "FROTA PROPRIA"},
                                                              {"GERAR_CONTA_CORRENTE_ENTIDADE", 0}});
        db.insert(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"), {{"ID_CATEGORIA_CTE", kCategoriaSubContratacao},
                                                              {"DESCRICAO", "SUBCONTRATACAO"},
                                                              {"GERAR_CONTA_CORRENTE_ENTIDADE", 1}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE"),
                  {{"ID_CTE", kCte}, {"CODIGO_EMPRESA", 1}, {"ESPECIE", "CTe"}, {"SERIE", 1},
                   {"NUMERO_DOCUMENTO", 4321}, {"SITUACAO", "D"}, {"FECHADO", 0},
                   {"DATA_EMISSAO", hoje.addSecs(10 * 3600)}, {"ID_CATEGORIA_CTE", kCategoriaFrota}});
        console = std::make_unique<TF_Cte>();
        cte.SetDatabaseName(QStringLiteral("Data_Base"));
        cte.SQL.SetLines(CteListQuery::SQL());
        abreCte();
    }

    void TearDown() override
    {
        console.reset();
        LiberaPesquisasGlobais();
    }

    // The CT-e row as the console's list reads it.
    void abreCte()
    {
        cte.Close();
        CteListaFiltro filtro;
        filtro.idCteRetorno = kCte;
        CteListQuery::SetParams(cte, filtro);
        cte.Open();
    }

    void categoriaDoCte(const QVariant& categoria)
    {
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET ID_CATEGORIA_CTE = :c WHERE ID_CTE = :id"),
                {{"c", categoria}, {"id", kCte}});
        abreCte();
    }

    ContextoLinhasCte contexto() { return {console.get(), &cte, {}, {}, {}}; }

    // A child list of the CT-e, configured as the editor configures it, and its source.
    struct Lista {
        db::Dataset query;
        db::UpdateSql atualizacao;
        db::DataSource fonte;

        void abre()
        {
            query.Close();
            query.ParamByName(QStringLiteral("ID_CTE")).SetAsInteger(kCte);
            query.Open();
        }
        QVariant valor(const char* campo) const { return query.FieldByName(QLatin1String(campo)).Value(); }
    };

    // Replaces the text of an edit as the user would: everything selected, then typed over (an
    // empty text deletes it).
    static void substitui(FormDriver& f, const QString& nome, const QString& texto)
    {
        f.focus(nome);
        f.find<QLineEdit>(nome).selectAll();
        if (texto.isEmpty())
            f.pressKey(Qt::Key_Delete);
        else
            f.type(nome, texto);
    }

    const test::Prompt& ultimaMensagem() const { return script.prompts().back(); }

    // The lookup dialog the console opened: the rows of its statement, one line of text each
    // (the columns joined by "|"), in the order shown.
    static QStringList linhasPesquisa(FormDriver& f)
    {
        db::Dataset& consulta = *static_cast<TF_PesquisaBase&>(f.form()).Query;
        QStringList linhas;
        for (consulta.First(); !consulta.Eof(); consulta.Next()) {
            QStringList colunas;
            for (int i = 0; i < consulta.FieldCount(); ++i)
                colunas << consulta.Fields(i).AsString();
            linhas << colunas.join(u'|');
        }
        return linhas;
    }

    static QStringList titulosPesquisa(FormDriver& f) { return static_cast<TF_PesquisaBase&>(f.form()).Query->FieldNames(); }

    // Chooses the row of the lookup whose first column is `codigo`.
    static void escolhe(FormDriver& f, const QVariant& codigo)
    {
        db::Dataset& consulta = *static_cast<TF_PesquisaBase&>(f.form()).Query;
        ASSERT_TRUE(consulta.Locate(consulta.Fields(0).FieldName(), codigo));
        f.click(QStringLiteral("B_OK"));
    }

    test::ScriptedInteraction script;
    test::TestDatabase db;
    Registrada<EditorCte> editor{[](QWidget* dono) { return EditorCte::Indisponivel(dono); }};
    std::unique_ptr<TF_Cte> console;
    db::Dataset cte;
    QDateTime hoje;
};

} // namespace zorva::cte_test
