// Accounts flagged for the CobreBemX component: the title is numbered and handed to the component
// with the document's fields, and the run ends there; without the component the user is told and
// the title keeps no number.
#include "GeradorFixture.h"

#include "boleto/CobreBemX.h"

#include "main/CaseName.h"

namespace zorva::boleto_test {
namespace {

// Takes the component's place and keeps what it is handed. The fields are static because the run
// gets its own instance through the registered factory, and the test holds no pointer to it.
struct Gravador : TCobreBemX {
    int MascaraNossoNumero() const override { return 10; }
    void ImprimeBoletosSemPreview(const TContaCobreBemX& c, const std::vector<TDocumentoCobreBemX>& d) override
    {
        conta = c;
        documentos = d;
    }
    static inline TContaCobreBemX conta;
    static inline std::vector<TDocumentoCobreBemX> documentos;
};

class CobreBemX : public GeradorFixture {
protected:
    CobreBemX()
    {
        // Static data outlives a test, so documents of an earlier case must go before this one
        // counts its own.
        Gravador::documentos.clear();
        ServicoTela<TCobreBemX>::Registra([](QWidget*) { return std::make_unique<Gravador>(); });
        // The path is stored without a final backslash; the case expects it to arrive with one.
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.PARAMETROS SET CAMINHO_IMAGENS_COBREBEMX = 'C:\\CBX' WHERE CODIGO_EMPRESA = 1"));
        // Without a WHERE, the accounts of all seven seeded banks are flagged.
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.CONTA_CORRENTE SET UTILIZA_COBREBEMX = 1"));
        // Bank 104's numbers open with the wallet's digit, which its component does not take.
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.BANCO SET NOSSO_NUMERO_INI = 1400000100 WHERE CODIGO_BANCO IN (104, 341)"));
    }
    // An empty factory replaces the recorder, so tests that follow do not get it.
    ~CobreBemX() override { ServicoTela<TCobreBemX>::Registra({}); }

    QString nossoNumero(int titulo)
    {
        return db.scalar(QStringLiteral("SELECT NUMERO_TITULO_BANCO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t"), {{"t", titulo}})
            .toString();
    }
};

struct CasoBanco {
    const char* nome;
    int banco;
    // Leading characters of the stored number that the component must not receive.
    int cortados;
};

class NossoNumeroDoComponente : public CobreBemX, public ::testing::WithParamInterface<CasoBanco> {};

TEST_P(NossoNumeroDoComponente, Banco104PerdeOPrimeiroCaractere)
{
    titulo(31, GetParam().banco);
    titulo(32, GetParam().banco);
    naLista({31, 32});

    // The abort is the expected end even when the document was handed over, so the checks come
    // after it.
    EXPECT_THROW(gera(), ui::Abort);

    // ASSERT rather than EXPECT, since front() on an empty vector is undefined.
    ASSERT_EQ(Gravador::documentos.size(), 1u) << "the run ends at the first title";
    const TDocumentoCobreBemX& d = Gravador::documentos.front();
    // With cortados 1, a stored 1400000100 would be expected as 400000100; with 0, mid returns the
    // whole number.
    EXPECT_EQ(d.NossoNumero, nossoNumero(31).mid(GetParam().cortados));
    // titulo stored NF31/1; the slash must arrive as a hyphen.
    EXPECT_EQ(d.NumeroDocumento, QStringLiteral("NF31-1"));
    EXPECT_EQ(d.NomeSacado, QStringLiteral("CLIENTE EXEMPLO S.A."));
    EXPECT_EQ(d.CNPJSacado, QStringLiteral("01222333000181"));
    EXPECT_EQ(d.ValorDocumento, 1500.25);
    EXPECT_EQ(d.DataVencimento, QStringLiteral("15/01/2027"));
    EXPECT_EQ(d.LayoutBoleto, QStringLiteral("CarnetReciboTopo"));
    EXPECT_EQ(Gravador::conta.CaminhoImagensCodigoBarras, QStringLiteral("C:\\CBX\\"));
    EXPECT_EQ(Gravador::conta.ArquivoLogotipo, QStringLiteral("C:\\CBX\\BannerCBX.gif"));
    EXPECT_EQ(Gravador::conta.InicioNossoNumero + Gravador::conta.FimNossoNumero + Gravador::conta.ProximoNossoNumero, QStringLiteral("142"));
    EXPECT_FALSE(nossoNumero(31).isEmpty()) << "the printed title keeps its number";
    // Title 32 was on the list too, but the run must end before numbering it.
    EXPECT_TRUE(nossoNumero(32).isEmpty());
    EXPECT_EQ(logs(31), 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, NossoNumeroDoComponente,
                         ::testing::Values(CasoBanco{"Banco104", 104, 1}, CasoBanco{"Banco341", 341, 0}), test::CaseName());

TEST_F(CobreBemX, SemOComponenteNadaENumerado)
{
    // Undoes the constructor's registration, leaving the run without a component.
    ServicoTela<TCobreBemX>::Registra({});
    titulo(31, 341);
    naLista({31});

    EXPECT_THROW(gera(), std::runtime_error);

    EXPECT_TRUE(nossoNumero(31).isEmpty());
    EXPECT_EQ(logs(31), 0);
}

} // namespace
} // namespace zorva::boleto_test
