#include "FixtureBanco.h"

#include "shell/C_PesquisaGlobal.h"

namespace zorva::banco_test {

void Bancos::SetUp()
{
    db.loadDemoData();
    db.insert(QStringLiteral("ZORVA_FIN.BANCO"),
              {{"CODIGO_BANCO", 237}, {"NOME", "BANCO BRADESCO S.A."}, {"HOME_PAGE", "www.bradesco.com.br"},
               {"LEIAUTE_PAGFOR", "CNAB 240"}, {"NUMERO_INICIAL_REMESSA_PAGFOR", "7"}, {"LINHA_ANO", 3},
               {"ANO_QUANTIDADE_CASAS", 4}});
    db.insert(QStringLiteral("ZORVA_FIN.BANCO"), {{"CODIGO_BANCO", 341}, {"NOME", "ITAÚ UNIBANCO S.A."}});
    db.insert(QStringLiteral("ZORVA_FIN.AGENCIA"), {{"SEQUENCIAL_AGENCIA", 70}, {"CODIGO_BANCO", 237}, {"NOME", "CENTRO"}});
    db.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
              {{"SEQUENCIAL_CONTA_CORRENTE", 700}, {"SEQUENCIAL_AGENCIA", 70}, {"NUMERO_CONTA", "12345-6"}});
    for (const auto& [codigo, descricao, tipo] :
         {std::tuple{"CR", "CRÉDITO", "C"}, {"DB", "DÉBITO", "D"}})
        db.insert(QStringLiteral("ZORVA_FIN.ESPECIE_MOVIMENTO"),
                  {{"CODIGO_ESPECIE_MOVIMENTO", codigo}, {"DESCRICAO", QString::fromUtf8(descricao)}, {"TIPO", tipo}});
    for (const auto& [codigo, descricao, especie] :
         {std::tuple{10, "DEPÓSITO EM CONTA", "CR"}, {20, "TARIFA BANCÁRIA", "DB"}})
        db.insert(QStringLiteral("ZORVA_FIN.HISTORICO_BANCARIO"),
                  {{"CODIGO_HISTORICO_BANCARIO", codigo}, {"DESCRICAO", QString::fromUtf8(descricao)},
                   {"CODIGO_ESPECIE_MOVIMENTO", especie}});
    for (const auto& [id, descricao] : {std::pair{1, "APLICAÇÃO CDB"}, {2, "FUNDO DI"}})
        db.insert(QStringLiteral("ZORVA_FIN.PRODUTO_FINANCEIRO"),
                  {{"ID_PRODUTO_FINANCEIRO", id}, {"DESCRICAO", QString::fromUtf8(descricao)}});
    db.insert(QStringLiteral("ZORVA_FIN.BANCO_PRODUTO_FINANCEIRO"),
              {{"ID_BANCO_PRODUTO_FINANCEIRO", 1}, {"ID_PRODUTO_FINANCEIRO", 1}, {"CODIGO_BANCO", 237}});
    db.insert(QStringLiteral("ZORVA_FIN.TIPO_CODBAR"),
              {{"ID_TIPO_CODBAR", 5}, {"CODIGO_BANCO", 237}, {"DESCRICAO", "PADRÃO FEBRABAN"}, {"CODIGO_BARRA_PADRAO", 1}});
    db.insert(QStringLiteral("ZORVA_FIN.TIPO_CODBAR"), {{"ID_TIPO_CODBAR", 6}, {"CODIGO_BANCO", 237}, {"DESCRICAO", "CONVÊNIO"}});
    for (const auto& [id, tipo, ordem, campo, posicao, tamanho] :
         {std::tuple{50, 0, 1, "CODIGO_BANCO", 1, 3}, {51, 0, 2, "VALOR_DOCUMENTO", 10, 10}})
        db.insert(QStringLiteral("ZORVA_FIN.CONFIG_BOLETO"),
                  {{"ID_CONFIG_BOLETO", id}, {"ID_TIPO_CODBAR", 5}, {"TIPO", tipo}, {"ORDEM", ordem}, {"NOME_CAMPO", campo},
                   {"POSICAO", posicao}, {"TAMANHO", tamanho}, {"DESCRICAO", campo}});
    CriaPesquisasGlobais();
}

void Bancos::TearDown()
{
    LiberaPesquisasGlobais();
    EXPECT_TRUE(script.scriptDone());
}

void Bancos::lista(const std::function<void(test::FormDriver&)>& conduz)
{
    script.onModal(QStringLiteral("F_Banco"), conduz);
    MostraCadastroBancos();
    EXPECT_EQ(F_Banco, nullptr);
}

void Bancos::editaBanco(int codigo, const std::function<void(test::FormDriver&)>& conduz)
{
    lista([&](test::FormDriver& f) {
        ASSERT_TRUE(F_Banco->Q_Banco->Locate(QStringLiteral("CODIGO_BANCO"), codigo));
        script.onModal(QStringLiteral("F_Banco_Detalhe"), conduz);
        f.click(QStringLiteral("B_Altera"));
        f.close();
    });
}

QVariant Bancos::banco(int codigo, const char* coluna)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = :b").arg(QLatin1String(coluna)),
                     {{"b", codigo}});
}

} // namespace zorva::banco_test
