// The user's printer preference for manager printing: the printer list from the settings, the
// stored choice selected again, the row stored on close, and a failure of its one write.
#include "TelaEDocFixture.h"

#include "database/FaultInjector.h"

namespace zorva::edoc_test {
namespace {

class Preferencias : public TelaEDocFixture {
protected:
    void SetUp() override
    {
        entregar(emDigitacao(1));
        db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET IMPRESSORAS_EDOC = ' Expedicao ;; Faturamento;'"));
    }
    QString preferencia(const char* coluna)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA.USUARIO_PREFERENCIAS").arg(QLatin1String(coluna))).toString();
    }
};

TEST_F(Preferencias, ListaDosParametrosEEscolhaGuardadaAoFechar)
{
    abrir([&](test::FormDriver& f) {
        EXPECT_FALSE(tela->CheckUtilizaImpressaoEdoc->isChecked());
        EXPECT_FALSE(tela->ComboBoxImpressoras->isVisible());
        f.click(QStringLiteral("CheckUtilizaImpressaoEdoc"));
        EXPECT_EQ(tela->ComboBoxImpressoras->Items(), (QStringList{QStringLiteral("Expedicao"), QStringLiteral("Faturamento")}));
        f.choose(QStringLiteral("ComboBoxImpressoras"), QStringLiteral("Faturamento"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")), 1);
    EXPECT_EQ(preferencia("UTILIZA_IMPRESSAO_EDOC"), QStringLiteral("1"));
    EXPECT_EQ(preferencia("IMPRESSORA"), QStringLiteral("Faturamento"));
    EXPECT_EQ(preferencia("ID_ENTIDADE"), QStringLiteral("0")) << "a user without an employee row is entity 0";

    // The next time the stored printer is selected, and unticking stores 0 without a printer.
    abrir([&](test::FormDriver& f) {
        EXPECT_TRUE(tela->CheckUtilizaImpressaoEdoc->isChecked());
        EXPECT_EQ(tela->ComboBoxImpressoras->Text(), QStringLiteral("Faturamento"));
        f.click(QStringLiteral("CheckUtilizaImpressaoEdoc"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")), 1);
    EXPECT_EQ(preferencia("UTILIZA_IMPRESSAO_EDOC"), QStringLiteral("0"));
    EXPECT_EQ(preferencia("IMPRESSORA"), QString());
}

TEST_F(Preferencias, FalhaAoGravarDeixaOBancoComoEstavaERetomadaGuarda)
{
    abrir([&](test::FormDriver& f) {
        f.click(QStringLiteral("CheckUtilizaImpressaoEdoc"));
        f.choose(QStringLiteral("ComboBoxImpressoras"), QStringLiteral("Expedicao"));
        const test::Snapshot antes = test::snapshot(db);
        {
            test::FaultInjector falhas(db);
            falhas.failAt(1);
            EXPECT_ANY_THROW(tela->gravarPreferenciasUsuario());
            EXPECT_TRUE(falhas.fired());
        }
        EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty());
        EXPECT_EQ(tela->ComboBoxImpressoras->Text(), QStringLiteral("Expedicao")) << "the choice is kept";
        tela->gravarPreferenciasUsuario();
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")), 1);
    EXPECT_EQ(preferencia("IMPRESSORA"), QStringLiteral("Expedicao"));
    EXPECT_EQ(preferencia("ID_USUARIO_PREFERENCIAS"), QStringLiteral("1"));
}

} // namespace
} // namespace zorva::edoc_test
