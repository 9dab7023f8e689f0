// From the console's "Carta Correção" to the letters of the CT-e: the module's registration puts
// the real screen behind the console's seam.
#include "../cte/test_console_fixture.h"

#include "cce/U_CartaCorrecaoEletronicaCTe.h"

namespace zorva::cte_test {
namespace {

class ConsoleCartaCorrecao : public Console {
protected:
    void TearDown() override
    {
        ServicoTela<TelaCartaCorrecaoCTe>::Registra({});
        Console::TearDown();
    }
};

TEST_F(ConsoleCartaCorrecao, BotaoAbreAsCartasDoCTeAtual)
{
    cte(5, {{"SITUACAO", "A"}, {"FECHADO", 1}, {"CHAVE_ACESSO", "42250111222333000181570010000000051000000050"}});
    cte(6, {{"SITUACAO", "A"}, {"FECHADO", 1}, {"CHAVE_ACESSO", "42250111222333000181570010000000061000000060"}});
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET CTE_CCE_CONDICAO_USO = 'Condição de uso'"));
    db.insert(QStringLiteral("ZORVA_VEN.PARAMETROS_USUARIO_CCE_CTE"),
              {{"USUARIO", db.scalar(QStringLiteral("SELECT USER FROM DUAL"))}, {"CODIGO_EMPRESA", 1}});
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.CTE_CCE (ID_CTE_CCE, ID_CTE, SEQUENCIAL_EVENTO, NUMERO_PROTOCOLO) "
                           "VALUES (1, 6, 1, '342250000000001')"));
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.CTE_CCE (ID_CTE_CCE, ID_CTE, SEQUENCIAL_EVENTO) VALUES (2, 5, 0)"));
    registraCartaCorrecaoCTe();
    mostra();
    ASSERT_TRUE(console->MainTable->Locate(QStringLiteral("ID_CTE"), 6));

    QStringList vistos;
    script.onModal(QStringLiteral("F_CartaCorrecaoEletronicaCTe"), [&](test::FormDriver& f) {
        auto& tela = static_cast<TF_CartaCorrecaoEletronicaCTe&>(f.form());
        EXPECT_EQ(tela.chaveAcesso, QStringLiteral("42250111222333000181570010000000061000000060"));
        for (int linha = 0; linha < tela.DBGridCCe->RowCount(); ++linha)
            vistos << tela.DBGridCCe->CellText(linha, 0) + QLatin1Char('/') + tela.DBGridCCe->CellText(linha, 1);
        EXPECT_TRUE(tela.B_Altera->isEnabled());
        EXPECT_TRUE(tela.B_Print->isEnabled());
        f.pressKey(Qt::Key_Escape);
        if (f.isOpen())
            f.close();
    });
    driver().click(QStringLiteral("btnCartaCorrecaoCTe"));
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(vistos, QStringList{"1/342250000000001"});
    EXPECT_TRUE(F_CartaCorrecaoEletronicaCTe.isNull()) << "released when the call returns";
}

} // namespace
} // namespace zorva::cte_test
