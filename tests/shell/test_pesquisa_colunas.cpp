// The lookup dialogs size their columns to what they show, and themselves to their columns: a long
// name is never cut.
#include "test_filtro_tabela.h"
#include "test_forms_telas.h"

#include "shell/C_PesquisaGlobal.h"
#include "shell/C_PesquisaGlobal2.h"
#include "shell/C_PesquisaGlobal5.h"

#include <gtest/gtest.h>

namespace zorva {
namespace {

TEST(LookupColumns, EachGenerationFitsASixtyCharacterNameAndItsKey)
{
    test::ScriptedInteraction script;
    test::TestDatabase db;
    db.exec("CREATE TABLE ZORVA.TESTE_NOMES (CODIGO NUMBER(10) NOT NULL PRIMARY KEY, NOME VARCHAR2(60))");
    const QString nome = QStringLiteral("TRANSPORTADORA RODOVIÁRIA DE CARGAS INTERESTADUAIS DO BRASIL");
    ASSERT_EQ(nome.size(), 60);
    db.insert("ZORVA.TESTE_NOMES", {{"CODIGO", 1234567890}, {"NOME", nome}});
    db.insert("ZORVA.TESTE_NOMES", {{"CODIGO", 2}, {"NOME", "PERA"}});
    CriaPesquisasGlobais();
    const QString sql = QStringLiteral("SELECT CODIGO, NOME FROM ZORVA.TESTE_NOMES");
    const std::vector<std::pair<const char*, std::function<void()>>> geracoes = {
        {"F_PesquisaGlobal5", [&] { F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgSingle, "CODIGO"); }},
        {"F_PesquisaGlobal2", [&] { F_PesquisaGlobal2->Open(sql, 1, 2, 1, pgSingle); }},
        {"F_PesquisaGlobal", [&] {
             F_PesquisaGlobal->Query->SQL.SetText(sql);
             F_PesquisaGlobal->ResultField = 1;
             F_PesquisaGlobal->WordSearch = false;
             F_PesquisaGlobal->Open();
         }},
    };
    for (const auto& [nomeTela, abre] : geracoes) {
        script.onModal(nomeTela, [&, nomeTela = nomeTela](test::FormDriver& f) {
            auto& grade = f.find<ui::TDBGrid>("DBGrid1");
            const QFontMetrics medida(grade.font());
            EXPECT_GT(grade.columnWidth(1), medida.horizontalAdvance(nome)) << nomeTela;
            EXPECT_GT(grade.columnWidth(0), medida.horizontalAdvance("1234567890")) << nomeTela;
            EXPECT_LT(grade.columnWidth(0), grade.columnWidth(1)) << nomeTela << ": a key column stays narrow";
            EXPECT_GE(f.form().width(), grade.columnWidth(0) + grade.columnWidth(1))
                << nomeTela << ": the dialog opens wide enough to show every column";
            f.close();
        });
        abre();
    }
    LiberaPesquisasGlobais();
}

} // namespace
} // namespace zorva
