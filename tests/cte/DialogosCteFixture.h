#pragma once
// The row dialogs of the CT-e editor on the test database: one stored CT-e (id 100, company 1,
// issued by entity 10) held in edit state as the editor holds it, the console that offers the
// code-field services, and each dialog's group query as the editor builds it, opened on the CT-e.
#include "cte/LinhasCte.h"
#include "cte/U_Cte.h"
#include "database/TestDatabase.h"
#include "fakes/QtPrinters.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "shell/C_PesquisaGlobal.h"
#include "platform/ui/DBGrids.h"

#include <gtest/gtest.h>
#include <memory>

namespace zorva::cte_test {

using test::FormDriver;
using test::Values;

// One child group of the editor: its query, write statements and source.
struct GrupoCte {
    using Configura = void (*)(db::Dataset&, db::UpdateSql&);
    explicit GrupoCte(Configura configura)
    {
        configura(consulta, atualizacao);
        fonte.SetDataSet(&consulta);
    }
    void abre(qint64 idCte = 100)
    {
        consulta.Close();
        consulta.ParamByName(QStringLiteral("ID_CTE")).SetValue(idCte);
        consulta.Open();
    }
    db::Dataset consulta;
    db::UpdateSql atualizacao;
    db::DataSource fonte;
};

// The record editor's question when a dialog closes over unsaved changes.
inline const QString kDadosAlterados = QStringLiteral("Dados alterados. Deseja gravar o registro?");

class DialogosCte : public ::testing::Test {
protected:
    void SetUp() override
    {
        CriaPesquisasGlobais();
        db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "TRANSPORTES DEMO"}});
        cteGravado(100, {});
        console = std::make_unique<TF_Cte>();
        cte.SetDatabaseName(QStringLiteral("Data_Base"));
        cte.SQL.SetText(QStringLiteral("SELECT * FROM ZORVA_FIS.CTE WHERE ID_CTE = :ID_CTE"));
        cte.SetCachedUpdates(true);
        abreCte(100);
        contexto.console = console.get();
        contexto.cte = &cte;
        contexto.empresa = [] { return QVariant(1); };
    }

    void TearDown() override
    {
        console.reset();
        LiberaPesquisasGlobais();
    }

    // A stored CT-e of company 1 issued by entity 10, in typing.
    void cteGravado(qint64 id, const Values& extra)
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE"),
                  test::Com({{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"EMITENTE_ID_ENTIDADE", 10}, {"SITUACAO", "D"},
                             {"FECHADO", 0}, {"REMETENTE_MODELO_DOCUMENTO", 1}},
                            extra));
    }

    // The CT-e as the editor holds it while a row dialog is open: in edit state.
    void abreCte(qint64 id)
    {
        cte.Close();
        cte.ParamByName(QStringLiteral("ID_CTE")).SetValue(id);
        cte.Open();
        cte.Edit();
    }

    // The CT-e's rows of a table in key order, each as its columns' texts joined by '|'.
    QStringList gravados(const QString& tabela, const QString& colunas, const QString& chave)
    {
        QStringList linhasTexto;
        db::Dataset linhas;
        linhas.SetDatabaseName(QStringLiteral("Data_Base"));
        linhas.SQL.SetText(QStringLiteral("SELECT %1 FROM %2 WHERE ID_CTE = 100 ORDER BY %3").arg(colunas, tabela, chave));
        linhas.Open();
        for (; !linhas.Eof(); linhas.Next()) {
            QStringList valores;
            for (int i = 0; i < linhas.FieldCount(); ++i)
                valores << linhas.Fields(i).AsString();
            linhasTexto << valores.join(u'|');
        }
        return linhasTexto;
    }

    // The messages shown since `antes` of them had been.
    QStringList mensagensDesde(qsizetype antes) const { return script.messages().mid(antes); }
    // The kind of the last message box that showed this text.
    ui::TMsgDlgType tipoDaMensagem(const QString& texto) const
    {
        for (auto prompt = script.prompts().rbegin(); prompt != script.prompts().rend(); ++prompt)
            if (prompt->kind == test::PromptKind::Message && prompt->text == texto)
                return prompt->type;
        ADD_FAILURE() << "no message " << texto.toStdString();
        return ui::mtCustom;
    }

    // Types over what the edit shows, as a user who selected it first (a masked edit from its
    // first position on).
    static void redigita(FormDriver& f, const QString& nome, const QString& texto)
    {
        auto& edit = f.find<ui::TMaskEdit>(nome);
        f.focus(nome);
        if (edit.EditMask().isEmpty())
            edit.selectAll();
        else
            edit.home(false);
        f.type(nome, texto);
    }

    // The lookup dialog: types the text into the search box and searches; a single hit is
    // chosen at once.
    void escolheNaPesquisa(const QString& texto)
    {
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [texto](FormDriver& f) {
            f.type(QStringLiteral("Word_Search"), texto);
            f.pressKey(Qt::Key_F3);
        });
    }

    test::ScriptedInteraction script;
    test::TestDatabase db;
    std::unique_ptr<TF_Cte> console;
    db::Dataset cte;
    ContextoLinhasCte contexto;
};

} // namespace zorva::cte_test
