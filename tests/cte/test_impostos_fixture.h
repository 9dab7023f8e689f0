#pragma once
// The tax rules of a CT-e on the test database: one stored CT-e (id 100, issued by entity 10,
// category 5, from SC to PR) opened as the console's list holds it, and small rule tables.
//
// ICMS rules of issuer 10 (end state, category -> own values; start-state variants):
//   1: PR, category 5     -> 6353 "000" 12%       ; from SC: 6352 "020" 7% reduction 10%
//   2: PR, every category -> 6351 "040"           ; from SP: 6354 "041"
//   3: MG, every category -> CFOP 0 "000" 18%
// and one rule of issuer 11: PR, category 5 -> 6360 "000" 4%.
#include "database/TestDatabase.h"
#include "platform/db/Dataset.h"

#include <gtest/gtest.h>

namespace zorva::cte_test {

class ImpostosCte : public ::testing::Test {
protected:
    void SetUp() override
    {
        situacoes();
        regras();
        for (const auto& [id, uf] : {std::pair{1, "SC"}, {2, "PR"}})
            db.insert(QStringLiteral("ZORVA_FIN.CIDADE"), {{"ID_CIDADE", id}, {"UF", uf}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE"),
                  {{"ID_CTE", 100}, {"CODIGO_EMPRESA", 1}, {"EMITENTE_ID_ENTIDADE", 10}, {"ID_CATEGORIA_CTE", 5},
                   {"ID_CIDADE_INICIO_PRESTACAO", 1}, {"ID_CIDADE_FIM_PRESTACAO", 2}, {"ORIGEM", "M"},
                   {"FECHADO", 0}, {"TIPO_CTE", 0}, {"ICMS_SIMPLES_NACIONAL", 0}, {"ICMS_BASE_ZERO", 0}});
        cte.SetDatabaseName(QStringLiteral("Data_Base"));
        cte.SQL.SetText(QStringLiteral(
            "SELECT C.*, CIP.UF CIDADE_INICIO_PRESTACAO_UF, CFP.UF CIDADE_FINAL_PRESTACAO_UF, NAT.NOME NOME_CFOP,\n"
            "       ST.DESCRICAO DESCRICAO_SITUACAO_TRIBUTARIA\n"
            "  FROM ZORVA_FIS.CTE C\n"
            "  LEFT JOIN ZORVA_FIN.CIDADE CIP ON CIP.ID_CIDADE = C.ID_CIDADE_INICIO_PRESTACAO\n"
            "  LEFT JOIN ZORVA_FIN.CIDADE CFP ON CFP.ID_CIDADE = C.ID_CIDADE_FIM_PRESTACAO\n"
            "  LEFT JOIN ZORVA_MAT.NATUREZA_OPERACAO NAT ON NAT.CODIGO_NATUREZA_OPERACAO = C.CFOP\n"
            "  LEFT JOIN ZORVA_FIS.SITUACAO_TRIBUTARIA ST ON ST.CODIGO_SITUACAO_TRIBUTARIA = C.ICMS_CST\n"
            " WHERE C.ID_CTE = :ID_CTE"));
        cte.SetCachedUpdates(true);
        abreCte();
    }

    // The CT-e as the editor holds it: in edit state, a service total of 1000.00 and the given
    // values typed over. Typed, not stored: the database recomputes the tax values on saving.
    void abreCte(const test::Values& valores = {})
    {
        cte.Close();
        cte.ParamByName(QStringLiteral("ID_CTE")).SetValue(100);
        cte.Open();
        cte.Edit();
        for (const auto& [nome, valor] : test::Com({{"VALOR_PRESTACAO_SERVICO_TOTAL", 1000.0}}, valores))
            cte.FieldByName(nome).SetValue(valor);
    }

    db::Field& campo(const char* nome) const { return cte.FieldByName(QLatin1String(nome)); }

    test::TestDatabase db;
    db::Dataset cte;

private:
    void situacoes()
    {
        for (const auto& [cst, nome, tipo, reducao] :
             {std::tuple{"000", "TRIBUTADA INTEGRALMENTE", 1, 0}, {"020", "COM REDUÇÃO", 1, 1}, {"040", "ISENTA", 2, 0},
              {"041", "NÃO TRIBUTADA", 3, 0}, {"090", "OUTROS", 9, 0}})
            db.insert(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"), {{"CODIGO_SITUACAO_TRIBUTARIA", cst},
                                                                        {"DESCRICAO", nome},
                                                                        {"CODIGO_TIPO_TRIBUTACAO", tipo},
                                                                        {"CODIGO_TIPO_REDUCAO", reducao}});
        for (const auto& [cst, tipo] : {std::pair{"01", 1}, {"06", 2}, {"07", 3}, {"49", 9}})
            db.insert(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS"),
                      {{"CODIGO_SITUACAO_PIS_COFINS", cst}, {"DESCRICAO", cst}, {"OPERACAO", "S"},
                       {"CODIGO_TIPO_TRIBUTACAO", tipo}});
        for (int cfop : {6351, 6352, 6353, 6354, 6360})
            db.insert(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"),
                      {{"CODIGO_NATUREZA_OPERACAO", cfop}, {"NOME", QStringLiteral("CFOP %1").arg(cfop)}, {"OPERACAO", "S"}});
    }

    void regras()
    {
        regra(1, 10, "PR", 5, 6353, "000", 12);
        origem(1, 1, "SC", 6352, "020", 7, 10);
        regra(2, 10, "PR", QVariant(), 6351, "040", 0);
        origem(2, 2, "SP", 6354, "041", 0, 0);
        regra(3, 10, "MG", QVariant(), 0, "000", 18);
        regra(4, 11, "PR", 5, 6360, "000", 4);
    }

    void regra(int id, int entidade, const char* uf, const QVariant& categoria, int cfop, const char* cst, double aliquota)
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE_PARAMETRO_ICMS"),
                  {{"ID_CTE_PARAMETRO_ICMS", id}, {"ID_ENTIDADE", entidade}, {"UF_DESTINATARIO", uf},
                   {"ID_CATEGORIA_CTE", categoria}, {"CODIGO_NATUREZA_OPERACAO", cfop},
                   {"CODIGO_SITUACAO_TRIBUTARIA", cst}, {"ALIQUOTA", aliquota}, {"ALIQUOTA_REDUCAO", 0}});
    }

    void origem(int id, int regra, const char* uf, int cfop, const char* cst, double aliquota, double reducao)
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE_PARAMETRO_ICMS_ORIGEM"),
                  {{"ID_CTE_PARAMETRO_ICMS_ORIGEM", id}, {"ID_CTE_PARAMETRO_ICMS", regra}, {"UF_ORIGEM", uf},
                   {"CODIGO_NATUREZA_OPERACAO", cfop}, {"CODIGO_SITUACAO_TRIBUTARIA", cst}, {"ALIQUOTA", aliquota},
                   {"ALIQUOTA_REDUCAO", reducao}});
    }
};

} // namespace zorva::cte_test
