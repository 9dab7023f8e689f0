// The item editor's vehicle group: a replaced vehicle, an added one, the four-vehicle cap, the
// register's checks, the public patterns of the new vehicle and a processed letter that changes
// the CT-e's vehicle rows.
#include "FixtureItemCCe.h"

#include "cce/U_CartaCorrecaoEletronicaDetalheCTeItem/U_CartaCorrecaoEletronicaDetalheCTeItem.h"
#include "main/CaseName.h"
#include "platform/db/Query.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zorva::cce_test {
namespace {

using test::FormDriver;

const QString kMaximo =
    QStringLiteral("ATENÇÃO! Já foi adicionado a quantidade máxima (4) de veículos para o CTe. Por favor verifique.");

class Veiculo : public ItemEditor {
protected:
    // Replaces the vehicle `atual` (0: an added vehicle) by `novo` and saves.
    void corrige(int atual, int novo, const QStringList& mensagens = {}, bool abreTela = true)
    {
        incluir([=](FormDriver& f) {
            f.choose(QStringLiteral("cbGrupo"), QStringLiteral("Veículo"));
            if (atual > 0)
                digita(f, QStringLiteral("edtValorAtual"), QString::number(atual), QStringLiteral("edtNovoValor"));
            else
                f.click(QStringLiteral("ckbInserirNovoVeiculo"));
            digita(f, QStringLiteral("edtNovoValor"), QString::number(novo), QStringLiteral("cbGrupo"));
            f.click(QStringLiteral("B_Grava"));
            if (f.isOpen())
                f.click(QStringLiteral("B_Sair"));
        }, mensagens, abreTela);
    }
};

struct CasoVeiculo {
    const char* nome;
    const char* preparo; // SQL run before the screen opens
    int atual;
    int novo;
    QString mensagem; // refusal, or empty
    QStringList itens;
};

class ItensVeiculo : public Veiculo, public testing::WithParamInterface<CasoVeiculo> {};

TEST_P(ItensVeiculo, DoValorNovo)
{
    const CasoVeiculo& caso = GetParam();
    for (const QString& sql : QString::fromUtf8(caso.preparo).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        db.exec(sql);
    corrige(caso.atual, caso.novo, caso.mensagem.isEmpty() ? QStringList() : QStringList{caso.mensagem});
    EXPECT_EQ(itens(), caso.itens);
    EXPECT_TRUE(script.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ItensVeiculo,
    testing::Values(
        // The second of three vehicles replaced by one that differs in code, plate and tare; the
        // plate is written without its dash.
        CasoVeiculo{"Substitui", "", 502, 504, {},
                    {"cInt|502|504|2|12|1", "placa|ABC1234|XYZ9876|2|12|1", "TARA_KG|7000|7500|2|12|1"}},
        // An added vehicle: every field against an empty vehicle, owner fields out of the event
        // because the vehicle is the company's own.
        CasoVeiculo{"Insere", "DELETE FROM ZORVA_FIS.CTE_VEICULO WHERE ID_CTE_VEICULO = 13", 0, 504, {},
                    {"cInt|0|504|3|0|1", "placa||XYZ9876|3|0|1", "UF||SC|3|0|1", "RENAVAM||00639257712|3|0|1",
                     "TARA_KG|0|7500|3|0|1", "CAPACIDADE_KG|0|27000|3|0|1", "CAPACIDADE_M3|0|90|3|0|1",
                     "TIPO_PROPRIEDADE_VEICULO||1|3|0|1", "TIPO_PROPRIETARIO||J|3|0|0"}},
        CasoVeiculo{"QuartoVeiculo", "", 0, 504, {},
                    {"cInt|0|504|4|0|1", "placa||XYZ9876|4|0|1", "UF||SC|4|0|1", "RENAVAM||00639257712|4|0|1",
                     "TARA_KG|0|7500|4|0|1", "CAPACIDADE_KG|0|27000|4|0|1", "CAPACIDADE_M3|0|90|4|0|1",
                     "TIPO_PROPRIEDADE_VEICULO||1|4|0|1", "TIPO_PROPRIETARIO||J|4|0|0"}},
        CasoVeiculo{"QuintoVeiculo",
                    "INSERT INTO ZORVA_FIS.CTE_VEICULO (ID_CTE_VEICULO, ID_CTE, CODIGO_EQUIPAMENTO) VALUES (14, 10, 505)", 0,
                    504, kMaximo, {}},
        CasoVeiculo{"PlacaComMaiusculasIguais", "UPDATE ZORVA_FRO.EQUIPAMENTO SET NUMERO_PLACA = 'abc1234', TARA_KG = 7000 "
                                                "WHERE CODIGO_EQUIPAMENTO = 504",
                    502, 504, {}, {"cInt|502|504|2|12|1"}},
        CasoVeiculo{"PlacaForaDoPadrao", "UPDATE ZORVA_FRO.EQUIPAMENTO SET NUMERO_PLACA = 'XY-98' WHERE CODIGO_EQUIPAMENTO = 504",
                    502, 504, QStringLiteral("ATENÇÃO! A placa (XY98) do Novo Veículo é inválido. Por favor verifique."), {}},
        CasoVeiculo{"RenavamComDigitoErrado",
                    "UPDATE ZORVA_FRO.EQUIPAMENTO SET RENAVAM = '00639257713' WHERE CODIGO_EQUIPAMENTO = 504", 502, 504,
                    QStringLiteral("ATENÇÃO! O RENAVAM (00639257713) do Novo Veículo é inválido. Por favor verifique."), {}},
        CasoVeiculo{"RntrcDeTerceiroForaDoPadrao",
                    "INSERT INTO ZORVA_FRO.PROPRIETARIO (CODIGO_PROPRIETARIO, DESCRICAO, TIPO_PESSOA, CNPJ_CPF, UF) "
                    "VALUES (1, 'AGREGADO', 'F', '529.982.247-25', 'PR');"
                    "UPDATE ZORVA_FRO.EQUIPAMENTO SET CONDICAO_EQUIPAMENTO = 'T', CODIGO_PROPRIETARIO = 1, "
                    "RNTRC = '1234567X' WHERE CODIGO_EQUIPAMENTO = 504",
                    502, 504, QStringLiteral("ATENÇÃO! O RNTRC do proprietário (1234567X) do Novo Veículo é inválido. Por favor verifique."),
                    {}},
        CasoVeiculo{"CpfDoProprietarioComDigitoErrado",
                    "INSERT INTO ZORVA_FRO.PROPRIETARIO (CODIGO_PROPRIETARIO, DESCRICAO, TIPO_PESSOA, CNPJ_CPF, UF) "
                    "VALUES (1, 'AGREGADO', 'F', '529.982.247-26', 'PR');"
                    "UPDATE ZORVA_FRO.EQUIPAMENTO SET CONDICAO_EQUIPAMENTO = 'T', CODIGO_PROPRIETARIO = 1, "
                    "RNTRC = '12345678' WHERE CODIGO_EQUIPAMENTO = 504",
                    502, 504, QStringLiteral("ATENÇÃO! O CPF do proprietário (52998224726) do Novo Veículo é inválido. Por favor verifique."),
                    {}},
        // A third party's vehicle: the owner goes to the authority, on the CPF tag for a person.
        CasoVeiculo{"TerceiroPessoaFisica",
                    "INSERT INTO ZORVA_FRO.PROPRIETARIO (CODIGO_PROPRIETARIO, DESCRICAO, TIPO_PESSOA, CNPJ_CPF, UF) "
                    "VALUES (1, 'agregado', 'F', '529.982.247-25', 'PR');"
                    "UPDATE ZORVA_FRO.EQUIPAMENTO SET CONDICAO_EQUIPAMENTO = 'T', CODIGO_PROPRIETARIO = 1, "
                    "RNTRC = '00123456', TARA_KG = 7000, NUMERO_PLACA = 'ABC-1234' WHERE CODIGO_EQUIPAMENTO = 504",
                    502, 504, {},
                    {"cInt|502|504|2|12|1", "TIPO_PROPRIEDADE_VEICULO|1|2|2|12|1", "TIPO_PROPRIETARIO|J|F|2|12|1",
                     "CPF_PROPRIETARIO||52998224725|2|12|1", "RNTRC_PROPRIETARIO||123456|2|12|1",
                     "RAZAO_SOCIAL_PROPRIETARIO||AGREGADO|2|12|1", "UF_PROPRIETARIO||PR|2|12|1"}}),
    test::CaseName());

TEST_F(Veiculo, CodigoAtualForaDoCTeLimpaOsDoisLados)
{
    incluir([](FormDriver& f) {
        f.choose(QStringLiteral("cbGrupo"), QStringLiteral("Veículo"));
        digita(f, QStringLiteral("edtValorAtual"), QStringLiteral("504"), QStringLiteral("edtNovoValor"));
        auto& form = static_cast<TF_CartaCorrecaoEletronicaDetalheCTeItem&>(f.form());
        EXPECT_EQ(form.rotulo(QStringLiteral("lblVeiculoAtualPlaca"))->text(), QString());
        EXPECT_EQ(form.rVeiculoAtual.idCteVeiculo, 0);
        f.click(QStringLiteral("B_Grava"));
        EXPECT_TRUE(f.isOpen());
        f.click(QStringLiteral("B_Sair"));
    }, {QStringLiteral("ATENÇÃO: Veículo não cadastrado!"),
        QStringLiteral("ATENÇÃO! É necessário informar o Código do Novo Veículo. Por favor verifique.")});
    EXPECT_TRUE(itens().isEmpty());
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Veiculo, InsercaoRecusaVeiculoDoCTeEOJaNaCarta)
{
    // The refused vehicle leaves the new side empty, so the save asks for a new vehicle.
    const QString semNovo = QStringLiteral("ATENÇÃO! É necessário informar o Código do Novo Veículo. Por favor verifique.");
    corrige(0, 502, {QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O Veículo (CARRETA BAU) já está vinculado ao CTe."), semNovo});
    EXPECT_TRUE(itens().isEmpty());

    db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_VEICULO WHERE ID_CTE_VEICULO = 13"));
    corrige(0, 504, {}, false);
    ASSERT_EQ(itens().size(), 9);
    corrige(0, 504, {QStringLiteral("já está adicionado para correção na carta frete"), semNovo}, false);
    EXPECT_EQ(itens().size(), 9);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Veiculo, CartaProcessadaMudaOsVeiculosDoCTe)
{
    db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_VEICULO WHERE ID_CTE_VEICULO = 13"));
    corrige(502, 503);
    corrige(0, 504, {}, false);
    tela->idEvento = 1;
    ASSERT_TRUE(tela->processarAlteracaoCCE()) << F_CartaCorrecaoEletronicaDetalheCTe->logProgresso->Lines().join(u'\n').toStdString();
    QStringList linhas;
    db::Query q(db.connection(), QStringLiteral("SELECT ID_CTE_VEICULO, CODIGO_EQUIPAMENTO, PLACA_VEICULO, UF, RENAVAM, TARA_KG, "
                                                "TIPO_PROPRIEDADE_VEICULO FROM ZORVA_FIS.CTE_VEICULO ORDER BY 1"));
    q.exec();
    while (q.next())
        linhas << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                      .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                           q.value(4).toString(), q.value(5).toString(), q.value(6).toString());
    // The added vehicle takes the sequence's next id, below the fixture's rows.
    EXPECT_EQ(linhas, (QStringList{"1|504|XYZ9876|SC|00639257712|7500|P", "11|501|AAA-1111|SC|00639257712|9000|P",
                                   "12|503|DEF5678|SC|00639257712|7100|P"}));
}

} // namespace
} // namespace zorva::cce_test
