// "Instruções" as the wizard opens it over the returned order's titles: the instruction the
// operation presets and the one the collection species proposes, the complement the return's
// values give, the link of each confirmed instruction to the return, and the closing check of a
// full return that keeps every instruction the return did not give.
#include "FixtureDevolucao.h"

#include "receivables/U_Instrucao_Titulo.h"
#include "receivables/U_Instrucao_Titulo_Detalhe.h"

namespace zorva::devolucao_test {
namespace {

class InstrucaoDevolucao : public Devolucao {
protected:
    void SetUp() override
    {
        Devolucao::SetUp();
        const std::pair<int, const char*> instrucoes[] = {
            {71, "ABATIMENTO PARCIAL"}, {72, "ABATIMENTO INTEGRAL"},   {73, "CLASSIFICAÇÃO SEM ENVIO"},
            {74, "BONIFICAÇÃO"},        {75, "OUTRA VENDA SEM ENVIO"}, {76, "CLASSIFICAÇÃO COM ENVIO"},
            {77, "PARCIAL EM DEPÓSITO"}, {78, "INTEGRAL EM DEPÓSITO"},  {79, "OUTRA VENDA COM ENVIO"}};
        for (const auto& [codigo, descricao] : instrucoes)
            db.insert("ZORVA_FIN.INSTRUCAO_COBRANCA", {{"CODIGO_INSTRUCAO_COBRANCA", codigo}, {"DESCRICAO", descricao},
                                                       {"COMPLEMENTO", 1}, {"TIPO_COMPLEMENTO", "N"}});
        db.insert("ZORVA_FIN.INSTRUCAO_COBRANCA", {{"CODIGO_INSTRUCAO_COBRANCA", 80}, {"DESCRICAO", "ALTERAÇÃO DE ESPÉCIE"},
                                                   {"CAMPO_MODIFICACAO", "I"}, {"COMPLEMENTO", 0}});
        db.insert("ZORVA_FIN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"CODIGO_INSTRUCAO_PARCIAL", 71},
                                           {"CODIGO_INSTRUCAO_INTEGRAL", 72}, {"CLASSIFICACAO_SEM_ENVIO", 73},
                                           {"CODIGO_BONIFICACAO", 74}, {"DEVOLUCAO_OUTRA_VENDA_S_ENVIO", 75},
                                           {"CLASSIFICACAO_COM_ENVIO", 76}, {"INSTRUCAO_PARCIAL_DEPOSITO", 77},
                                           {"INSTRUCAO_INTEGRAL_DEPOSITO", 78}, {"DEVOLUCAO_OUTRA_VENDA_C_ENVIO", 79}});
        db.insert("ZORVA_FIN.ESPECIE_COBRANCA", {{"CODIGO_ESPECIE", 501}, {"DESCRICAO", "ESCRITURAL"}, {"TIPO", "CA"},
                                                 {"COBRANCA_ELETRONICA", 1}});
        db.insert("ZORVA_FIN.ESPECIE_COBRANCA", {{"CODIGO_ESPECIE", 502}, {"DESCRICAO", "DEPÓSITO"}, {"TIPO", "CA"},
                                                 {"COBRANCA_ELETRONICA", 0}});
        db.insert("ZORVA_FIN.CLIENTE", {{"CODIGO_CLIENTE", 46010}, {"RAZAO_SOCIAL", "MERCADO BOM PREÇO LTDA"}});
        const std::tuple<int, const char*, double> titulos[] = {{46070, "4601-1", 3000}, {46071, "4601-2", 200}};
        for (const auto& [chave, numero, valor] : titulos) {
            db.insert("ZORVA_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", chave}, {"NUMERO_TITULO", numero},
                                                   {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 46010}, {"VALOR", valor},
                                                   {"ABATIMENTO", 0}, {"ORIGEM", "D"}});
            db.insert("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", chave}, {"NUMERO_PEDIDO", 46001}});
        }
        db.insert("ZORVA_VEN.DEVOLUCAO_PEDIDO", {{"ID_DEVOLUCAO_PEDIDO", 46099}, {"SEQUENCIAL_PEDIDO", 46001}});
        tela->v_IdDevolucaoPedido = 46099;
        tela->composicaoRepresentante = "V";
    }
    // The totals the host's returned items carry.
    void totais(double desconto, double desconto2, double geral, double icms, double sobrepreco)
    {
        db.exec("UPDATE ZORVA_VEN.TEMP_ITEM_PEDIDO SET TOTAL_DESCONTO = :d, TOTAL_DESCONTO_2 = :d2, TOTAL_GERAL = :g,"
                " TOTAL_VALOR_ICMS_ST = :i, DESCONTO_SOBREPRECO = :s",
                {{"d", desconto}, {"d2", desconto2}, {"g", geral}, {"i", icms}, {"s", sobrepreco}});
        tela->itens.Close();
        tela->itens.Open();
    }
    // The wizard's instruction hand-over, the screen driven; the database is looked at before
    // the wizard goes (its transaction goes with it).
    void instrucao(const std::function<void(FormDriver&, TF_Instrucao_Titulo&)>& conduz,
                   const std::function<void()>& confere = {})
    {
        TF_DevolucaoMercadoriaAssistente assistente(*tela);
        script.onModal("F_Instrucao_Titulo", [&](FormDriver& f) { conduz(f, static_cast<TF_Instrucao_Titulo&>(f.form())); });
        assistente.B_InstrucaoClick(nullptr);
        if (confere)
            confere();
    }
    // Adds the current title; the complement the dialog shows is returned, `digitado` replaces it.
    QString adiciona(FormDriver& f, const QString& digitado = {})
    {
        QString proposto;
        script.onModal("F_Instrucao_Titulo_Detalhe", [&](FormDriver& d) {
            proposto = d.find<ui::TDBEdit>("DBEdit1").text();
            if (!digitado.isEmpty()) {
                d.find<ui::TDBEdit>("DBEdit1").clear();
                d.type("DBEdit1", digitado);
            }
            d.click("B_OK");
        });
        f.click("B_Adiciona");
        return proposto;
    }
};

// The instruction the operation presets when the wizard opens the screen.
struct PreDefinida {
    const char* name;
    int operacao, extensao;
    bool quebraPeso;
    bool integral; // the full return's page
    const char* instrucao;
};

void PrintTo(const PreDefinida& p, std::ostream* os)
{
    *os << p.name;
}

const PreDefinida kPreDefinidas[] = {
    {"PartialReturn", 0, 0, false, false, "71"},
    {"FullReturn", 0, 1, false, false, "72"},
    {"WeightBreak", 0, 0, true, false, "73"},
    {"WeightBreakOnFullReturnPage", 0, 1, true, true, "72"},
    {"PartialReinvoicing", 1, 0, false, false, "71"},
    {"Bonus", 3, 0, false, false, "74"},
    {"ReturnOfBonus", 4, 0, false, false, "74"},
    {"BonusOnFullReturnPage", 3, 0, false, true, ""},
    {"Classification", 6, 0, false, false, "73"},
    {"AbatementOnOtherSale", 8, 0, false, false, "75"},
    {"InstructionsOnly", 2, 0, false, false, ""},
    {"PayableTitle", 7, 0, false, false, ""},
};

class PreDefinidas : public InstrucaoDevolucao, public ::testing::WithParamInterface<PreDefinida> {};

TEST_P(PreDefinidas, InstrucaoDaOperacao)
{
    const PreDefinida& p = GetParam();
    tela->operacao = p.operacao;
    tela->extensao = p.extensao;
    tela->quebraPeso = p.quebraPeso;
    tela->parametros = {{"codigo_instrucao_parcial", 71}, {"codigo_instrucao_integral", 72}, {"classificacao_sem_envio", 73},
                        {"codigo_bonificacao", 74}, {"devolucao_outra_venda_s_envio", 75}};
    TF_DevolucaoMercadoriaAssistente assistente(*tela);
    EXPECT_EQ(assistente.InstrucaoPreDefinida(p.integral).toString(), QString::fromLatin1(p.instrucao));
}

INSTANTIATE_TEST_SUITE_P(Instrucao, PreDefinidas, ::testing::ValuesIn(kPreDefinidas), test::CaseName());

// The instruction the species proposes when the species is left, by electronic collection.
struct PorEspecie {
    const char* name;
    int operacao, extensao;
    bool quebraPeso;
    int especie;
    const char* instrucao; // the code in the instruction edit afterwards
};

void PrintTo(const PorEspecie& p, std::ostream* os)
{
    *os << p.name;
}

const PorEspecie kPorEspecie[] = {
    {"ElectronicPartial", 0, 0, false, 501, "71"},      {"DepositPartial", 0, 0, false, 502, "77"},
    {"ElectronicFull", 1, 1, false, 501, "72"},         {"DepositFull", 0, 1, false, 502, "78"},
    {"ElectronicWeightBreak", 0, 0, true, 501, "76"},   {"DepositClassification", 6, 0, false, 502, "73"},
    {"ElectronicOtherSale", 8, 0, false, 501, "79"},    {"DepositOtherSale", 8, 0, false, 502, "75"},
    {"BonusKeepsTheInstruction", 3, 0, false, 501, "80"},
};

class InstrucaoPorEspecie : public InstrucaoDevolucao, public ::testing::WithParamInterface<PorEspecie> {};

TEST_P(InstrucaoPorEspecie, AEspeciePropoeAInstrucao)
{
    const PorEspecie& p = GetParam();
    totais(0, 0, 0, 0, 0);
    tela->operacao = p.operacao;
    tela->extensao = p.extensao;
    tela->quebraPeso = p.quebraPeso;
    instrucao([&](FormDriver& f, TF_Instrucao_Titulo& t) {
        // A species-change instruction opens the species edit; leaving it proposes the return's.
        t.Edit_Instrucao->clear();
        f.type("Edit_Instrucao", "80");
        f.focus("DBGrid_Titulo");
        f.type("Edit_Especie", QString::number(p.especie));
        f.focus("Edit_Instrucao");
        EXPECT_EQ(t.Edit_Instrucao->text(), QString::fromLatin1(p.instrucao));
        if (QString::fromLatin1(p.instrucao) != "80") {
            EXPECT_EQ(t.lbl_Instrucao->text(),
                      db.scalar("SELECT DESCRICAO FROM ZORVA_FIN.INSTRUCAO_COBRANCA WHERE CODIGO_INSTRUCAO_COBRANCA = :c",
                                {{"c", p.instrucao}}).toString());
        }
        f.close();
    });
}

INSTANTIATE_TEST_SUITE_P(Instrucao, InstrucaoPorEspecie, ::testing::ValuesIn(kPorEspecie), test::CaseName());

// The complement the dialog proposes for the first title (open value 3.000,00).
struct Complemento {
    const char* name;
    int operacao, extensao, agrupado;
    const char* composicao;
    double desconto, desconto2, geral, icms, sobrepreco;
    double abatimento; // already on the title
    const char* proposto;
};

void PrintTo(const Complemento& c, std::ostream* os)
{
    *os << c.name;
}

const Complemento kComplementos[] = {
    {"OverpriceAgentTruncatesTheOverprice", 0, 0, 0, "O", 0, 0, 0, 0, 16.005, 0, "16,01"},
    {"FullReturnWithinOpenValue", 0, 1, 0, "V", 0, 100, 0, 20, 0, 0, "120,00"},
    {"FullReturnAboveOpenValueIsCutToIt", 0, 1, 0, "V", 0, 4000, 0, 0, 0, 0, "3000"},
    {"ClassificationAboveAThousand", 6, 0, 0, "V", 0, 1234.5, 0, 0, 0, 0, "1234,50"},
    {"PartialReturnTakesTheGrandTotal", 0, 0, 0, "V", 0, 0, 279.5, 0, 0, 0, "279,5"},
    {"GroupedOrderBelowTheRebate", 0, 0, 1, "V", 100, 0, 0, 0, 0, 2950, "50"},
    {"GroupedOrderTakesTheDiscount", 0, 0, 1, "V", 100, 0, 0, 0, 0, 0, "100"},
};

class Complementos : public InstrucaoDevolucao, public ::testing::WithParamInterface<Complemento> {};

TEST_P(Complementos, ComplementoDaDevolucao)
{
    const Complemento& c = GetParam();
    tela->operacao = c.operacao;
    tela->extensao = c.extensao;
    tela->v_PedidoAgrupado = c.agrupado;
    tela->composicaoRepresentante = c.composicao;
    tela->parametros = {{"codigo_instrucao_parcial", 71}, {"codigo_instrucao_integral", 72}, {"classificacao_sem_envio", 73}};
    totais(c.desconto, c.desconto2, c.geral, c.icms, c.sobrepreco);
    db.exec("UPDATE ZORVA_FIN.TITULO_RECEBER SET ABATIMENTO = :a WHERE SEQUENCIAL_TITULO_RECEBER = 46070", {{"a", c.abatimento}});
    instrucao([&](FormDriver& f, TF_Instrucao_Titulo& t) {
        ASSERT_TRUE(t.Q_Titulo->Locate("Chave", 46070));
        EXPECT_EQ(adiciona(f), QString::fromLatin1(c.proposto));
        f.close();
    });
}

INSTANTIATE_TEST_SUITE_P(Instrucao, Complementos, ::testing::ValuesIn(kComplementos), test::CaseName());

TEST_F(InstrucaoDevolucao, ConfirmarLigaAInstrucaoADevolucaoETiraOTituloDaLista)
{
    instrucao(
        [&](FormDriver& f, TF_Instrucao_Titulo& t) {
            // The search is the return's: the wizard locked it.
            for (const char* travado : {"cbCampo", "cbOperador", "cbPeriodo", "cbEmpresa", "B_Pesquisar", "B_SelecionarTodos"})
                EXPECT_FALSE(f.find<QWidget>(travado).isEnabled()) << travado;
            EXPECT_EQ(t.DBGrid_Titulo->RowCount(), 2);
            ASSERT_TRUE(t.Q_Titulo->Locate("Chave", 46071));
            adiciona(f);
            script.acknowledge("Operação confirmada !");
            f.click("B_Confirmar");
            EXPECT_EQ(t.DBGrid_Titulo->RowCount(), 1);
            EXPECT_EQ(t.DBGrid_Titulo->CellText(0, 0), "46070");
            // The instruction stays for the next titles.
            EXPECT_EQ(t.Edit_Instrucao->text(), "71");
            EXPECT_EQ(db.count("ZORVA.CLAUSULA_IN", "CHAVE = 5 AND NUMERO = 46071"), 1);
            f.close();
        },
        [&] {
            EXPECT_EQ(db.scalar("SELECT I.SEQUENCIAL_TITULO_RECEBER || '/' || I.CODIGO_INSTRUCAO_COBRANCA || '/' || I.COMPLEMENTO"
                                " FROM ZORVA_FIN.INSTRUCAO_TITULO I JOIN ZORVA_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO L"
                                "   ON L.SEQUENCIAL_INSTRUCAO_RECEBER = I.SEQUENCIAL_INSTRUCAO_RECEBER"
                                " WHERE L.ID_DEVOLUCAO_PEDIDO = 46099").toString(),
                      "46071/71/279");
        });
    EXPECT_TRUE(script.scriptDone());
}

// A full return: its confirmed instructions of the full-return code must add up to its discount.
class FechamentoIntegral : public InstrucaoDevolucao {
protected:
    void SetUp() override
    {
        InstrucaoDevolucao::SetUp();
        tela->extensao = 1;
        tela->parametros = {{"codigo_instrucao_integral", 72}};
        totais(120, 100, 0, 20, 0);
        // What another return gave the second title, and another instruction of the first.
        db.insert("ZORVA_VEN.DEVOLUCAO_PEDIDO", {{"ID_DEVOLUCAO_PEDIDO", 46098}, {"SEQUENCIAL_PEDIDO", 46001}});
        db.insert("ZORVA_FIN.INSTRUCAO_TITULO", {{"SEQUENCIAL_INSTRUCAO_RECEBER", 900}, {"SEQUENCIAL_TITULO_RECEBER", 46071},
                                                 {"CODIGO_INSTRUCAO_COBRANCA", 72}, {"COMPLEMENTO", "20"}});
        db.insert("ZORVA_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO", {{"ID_DEVOLUCAO_PEDIDO", 46098}, {"SEQUENCIAL_INSTRUCAO_RECEBER", 900}});
        db.insert("ZORVA_FIN.INSTRUCAO_TITULO", {{"SEQUENCIAL_INSTRUCAO_RECEBER", 901}, {"SEQUENCIAL_TITULO_RECEBER", 46070},
                                                 {"CODIGO_INSTRUCAO_COBRANCA", 71}, {"COMPLEMENTO", "5"}});
    }
    void confirma(FormDriver& f, TF_Instrucao_Titulo& t, const QString& complemento)
    {
        ASSERT_TRUE(t.Q_Titulo->Locate("Chave", 46070));
        adiciona(f, complemento);
        script.acknowledge("Operação confirmada !");
        f.click("B_Confirmar");
    }
};

TEST_F(FechamentoIntegral, InstrucoesQueSomamODescontoFechamSemPergunta)
{
    instrucao([&](FormDriver& f, TF_Instrucao_Titulo& t) {
        // 100 now and the 20 the title already had: the 120 of the return.
        confirma(f, t, "100");
        f.close();
        EXPECT_FALSE(f.isOpen());
    });
    EXPECT_TRUE(script.scriptDone());
}

// With the full-return instruction of a type that grants an abatement, confirming it writes the
// amount as the title's abatement; the title given nothing keeps its own.
TEST_F(FechamentoIntegral, AInstrucaoDeAbatimentoGravaOAbatimentoDoTitulo)
{
    db.exec("UPDATE ZORVA_FIN.INSTRUCAO_COBRANCA SET CAMPO_MODIFICACAO = 'V', ATUALIZA_TITULO = 1 WHERE CODIGO_INSTRUCAO_COBRANCA = 72");
    instrucao(
        [&](FormDriver& f, TF_Instrucao_Titulo& t) {
            confirma(f, t, "100");
            f.close();
        },
        [&] {
            EXPECT_EQ(db.scalar("SELECT TO_CHAR(ABATIMENTO, 'FM99990.00') FROM ZORVA_FIN.TITULO_RECEBER"
                                " WHERE SEQUENCIAL_TITULO_RECEBER = 46070").toString(),
                      "100.00");
            EXPECT_EQ(db.scalar("SELECT TO_CHAR(ABATIMENTO, 'FM99990.00') FROM ZORVA_FIN.TITULO_RECEBER"
                                " WHERE SEQUENCIAL_TITULO_RECEBER = 46071").toString(),
                      "0.00") << "its instruction was written before the type granted abatements";
        });
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(FechamentoIntegral, DiferencaPerguntaENaoLevaSoAsInstrucoesDestaDevolucao)
{
    instrucao(
        [&](FormDriver& f, TF_Instrucao_Titulo& t) {
            confirma(f, t, "1050");
            script.answer(ui::mrNo, "Valor da Instrução (R$ 1.070,00) não confere com o Valor Total da Devolução (R$ 120,00). "
                                    "Deseja Continuar!");
            f.close();
            EXPECT_TRUE(f.isOpen());
            EXPECT_EQ(db.count("ZORVA_FIN.INSTRUCAO_TITULO"), 2);
            // Only the other return's 20 is left: asked again, Yes closes.
            script.answer(ui::mrYes, "Valor da Instrução (R$ 20,00) não confere com o Valor Total da Devolução (R$ 120,00).");
            f.close();
        },
        [&] {
            EXPECT_EQ(db.count("ZORVA_FIN.INSTRUCAO_TITULO", "SEQUENCIAL_INSTRUCAO_RECEBER IN (900, 901)"), 2);
            EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO"), 1);
        });
    EXPECT_TRUE(script.scriptDone());
}

struct Truncamento {
    const char* name;
    double valor, esperado;
};

void PrintTo(const Truncamento& t, std::ostream* os)
{
    *os << t.name;
}

class Truncar : public ::testing::TestWithParam<Truncamento> {};

TEST_P(Truncar, DuasCasasComOMilesimoArredondando)
{
    EXPECT_DOUBLE_EQ(TF_Instrucao_Titulo::Truncar(GetParam().valor), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Instrucao, Truncar,
                         ::testing::Values(Truncamento{"ThousandthFiveGoesUp", 12.345, 12.35},
                                           Truncamento{"ThousandthFourIsCut", 12.344, 12.34},
                                           Truncamento{"TenThousandthsAreIgnored", 16.0049, 16.0},
                                           Truncamento{"HalfCentGoesUp", 0.005, 0.01},
                                           Truncamento{"WholeNumber", 10, 10}),
                         test::CaseName());

} // namespace
} // namespace zorva::devolucao_test
