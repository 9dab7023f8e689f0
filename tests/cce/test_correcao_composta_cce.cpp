// The database's correction of a stored letter with items of composite groups: each group's
// rows changed as the items say, the refusals that leave the CT-e untouched, and every write of
// the correction failing once.
#include "FixtureItemCCe.h"

#include "database/FaultInjector.h"
#include "main/CaseName.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace zorva::cce_test {
namespace {

struct ItemGravado {
    int tag;
    QString valor;
    int numero;
    int idItem;
};

class CorrecaoComposta : public ItemEditor {
protected:
    void carta(const QList<ItemGravado>& itens)
    {
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.CTE_CCE (ID_CTE_CCE, ID_CTE, SEQUENCIAL_EVENTO) VALUES (70, 10, 0)"));
        int id = 700;
        for (const ItemGravado& i : itens)
            db.insert(QStringLiteral("ZORVA_FIS.CTE_CCE_ITEM"),
                      {{"ID_CTE_CCE_ITEM", id++}, {"ID_CTE_CCE", 70}, {"ID_TAG_CCE_CTE", i.tag}, {"VALOR_ALTERADO", i.valor},
                       {"NUMERO_ITEM_ALTERADO", i.numero}, {"ID_ITEM_ALTERADO", i.idItem}, {"ENVIA_TAG_SEFAZ", 1}});
    }
    void corrige() { db.exec(QStringLiteral("BEGIN ZORVA_FIS.PKG_CTE.GERAR_CORRECAO_CTE(70); END;")); }
    // The CT-e's rows the composite groups change.
    QStringList linhas()
    {
        QStringList todas;
        for (const char* sql :
             {"SELECT ID_CTE_VEICULO, CODIGO_EQUIPAMENTO, PLACA_VEICULO, TARA_KG, TIPO_PROPRIEDADE_VEICULO, "
              "CNPJ_CPF_PROPRIETARIO FROM ZORVA_FIS.CTE_VEICULO ORDER BY 1",
              "SELECT ID_CTE_MOTORISTA, CPF, NOME FROM ZORVA_FIS.CTE_MOTORISTA",
              "SELECT ID_CTE_DOCUMENTO, NFE_CHAVE_ACESSO, NFE_PIN, SERIE, NUMERO, TO_CHAR(DATA_EMISSAO, 'YYYY-MM-DD'), VALOR_ICMS "
              "FROM ZORVA_FIS.CTE_DOCUMENTO ORDER BY 1",
              "SELECT ID_CIDADE_INICIO_PRESTACAO, REMETENTE_CEP, REMETENTE_CIDADE_CODIGO_IBGE, REMETENTE_ID_PROPRIEDADE_RURAL, "
              "EXPEDIDOR_ID_ENTIDADE, TIPO_SERVICO FROM ZORVA_FIS.CTE"}) {
            db::Query q(db.connection(), QString::fromLatin1(sql));
            q.exec();
            while (q.next()) {
                QStringList valores;
                for (int i = 0; i < q.columnCount(); ++i)
                    valores << q.value(i).toString();
                todas << valores.join(QLatin1Char('|'));
            }
        }
        return todas;
    }
};

const QList<ItemGravado> kCarta = {
    {20, "503", 2, 12},           {3, "DEF-5678", 2, 12},          {23, "7100", 2, 12},
    {20, "504", 4, 0},            {3, "XYZ9876", 4, 0},            {23, "7500,5", 4, 0},
    {26, "2", 4, 0},              {28, "52998224725", 4, 0},       {40, "529.982.247-25", 1, 21},
    {4, "JOAO DA SILVA", 1, 21},  {52, "2", 2, 32},                {53, "456", 2, 32},
    {54, "2025-01-10", 2, 32},    {55, "10,5", 2, 32},             {60, "4106902", 1, 2},
    {75, "80020-310", 6, 0},      {73, "4106902", 4, 0},           {77, "-1", 8, 0},
    {85, "400", 1, 0},            {110, "2", 1, 0},
};

// TARA_KG holds whole kilograms: 7500,5 is stored rounded.
const QStringList kCorrigido = {"1|504|XYZ9876|7501|T|52998224725", "11|501|AAA-1111|9000|P|",
                                "12|503|DEF5678|7100|P|", "13|503|DEF-5678|7100|P|",
                                "21|529.982.247-25|JOAO DA SILVA",
                                "31|" + kChaveDoc1 + "|111||||", "32|" + kChaveDoc1 + "|222|2|456|2025-01-10|10.5",
                                "2|80020-310|4106902||400|2"};

TEST_F(CorrecaoComposta, CadaGrupoMudaSuasLinhas)
{
    carta(kCarta);
    corrige();
    EXPECT_EQ(linhas(), kCorrigido) << linhas().join(u'\n').toStdString();
}

struct CasoRecusa {
    const char* nome;
    ItemGravado item;
    const char* erro;
};

class Recusa : public CorrecaoComposta, public testing::WithParamInterface<CasoRecusa> {};

TEST_P(Recusa, NadaDaCartaEAplicado)
{
    db.insert(QStringLiteral("ZORVA_FIS.CTE_VEICULO"), {{"ID_CTE_VEICULO", 99}, {"ID_CTE", 11}, {"CODIGO_EQUIPAMENTO", 501}});
    carta({{20, "504", 2, 12}, GetParam().item});
    const QStringList antes = linhas();
    try {
        corrige();
        ADD_FAILURE() << "the correction went through";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().erro))) << e.message().toStdString();
    }
    EXPECT_EQ(linhas(), antes);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Recusa,
    testing::Values(CasoRecusa{"VeiculoDeOutroCTe", {20, "504", 2, 99}, "não pertence ao CTe"},
                    CasoRecusa{"MotoristaSemLinha", {40, "529.982.247-25", 1, 0}, "não indica a linha do CTe"},
                    CasoRecusa{"DataForaDoFormato", {54, "10/01/2025", 2, 32}, "Data \"10/01/2025\" inválida"},
                    CasoRecusa{"NumeroInvalido", {55, "dez", 2, 32}, "Valor \"dez\" inválido"}),
    test::CaseName());

// Each write of the correction fails once (points past the last write run undisturbed): the
// CT-e's rows as before, and the retry stores what an undisturbed correction stores.
class FalhaNaEscrita : public CorrecaoComposta, public testing::WithParamInterface<int> {};

TEST_P(FalhaNaEscrita, NadaMudaEORetornoCorrige)
{
    carta(kCarta);
    const QStringList antes = linhas();
    test::FaultInjector falhas(db);
    falhas.failAt(GetParam());
    try {
        corrige();
        EXPECT_FALSE(falhas.fired());
    } catch (const db::DbError&) {
        ASSERT_TRUE(falhas.fired());
        EXPECT_EQ(linhas(), antes);
        falhas.clear();
        corrige();
    }
    EXPECT_EQ(linhas(), kCorrigido);
}

INSTANTIATE_TEST_SUITE_P(Pontos, FalhaNaEscrita, testing::Range(1, 31));

TEST_F(CorrecaoComposta, AsEscritasCabemNosPontosTestados)
{
    carta(kCarta);
    test::FaultInjector contagem(db);
    corrige();
    EXPECT_LT(contagem.writes(), 31);
}

} // namespace
} // namespace zorva::cce_test
