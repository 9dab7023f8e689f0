// "Impressão Boleto" as the receivable-title editor opens it: a title of a registration account
// ("PA") is numbered, registered once and consulted afterwards; a title of any other account is
// generated here once and its stored file reused; the input checks and the value lock.
#include "RegistroFixture.h"

#include "boleto/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "receivables/ServicoBoletoTitulo.h"

#include "main/CaseName.h"

#include <QLayout>

namespace zorva::boleto_test {
namespace {

using test::FormDriver;

class Dialogo : public RegistroFixture {
protected:
    Dialogo() { registraBoletoTitulo(); }
    ~Dialogo() override { ServicoTela<ServicoBoletoTitulo>::Registra({}); }

    // The dialog as the title editor's "Atualizar" opens it, driven by `digita`; it leaves by
    // "Sair". Messages the dialog shows are scripted after this.
    void roteiro(const std::function<void(FormDriver&)>& digita)
    {
        ui.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto"), [digita](FormDriver& f) {
            digita(f);
            f.click(QStringLiteral("B_Sair"));
        });
    }

    bool mostra(int titulo, bool trava = false) { return ServicoTela<ServicoBoletoTitulo>::Cria(nullptr)->AbreImpressaoBoleto(titulo, trava); }

    bool abre(int titulo, const std::function<void(FormDriver&)>& digita, bool trava = false)
    {
        roteiro(digita);
        return mostra(titulo, trava);
    }

    static void visualiza(FormDriver& f)
    {
        f.type(QStringLiteral("mmJustificativa"), QStringLiteral("pedido do cliente"));
        f.click(QStringLiteral("B_Visualiza"));
    }
};

TEST_F(Dialogo, ContaPARegistraUmaVezEDepoisSoConsulta)
{
    tituloRegistro(61, QStringLiteral("."), {{"VALOR", 1234.5}});

    abre(61, visualiza);

    ASSERT_EQ(servico.boletos().size(), 1);
    const QString nossoNumero =
        db.scalar(QStringLiteral("SELECT NUMERO_TITULO_BANCO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 61")).toString();
    EXPECT_NE(nossoNumero, QStringLiteral("."));
    EXPECT_EQ(servico.boletos().first().nossoNumero, nossoNumero);
    EXPECT_EQ(idDe(61), servico.boletos().first().idIntegracao);
    EXPECT_EQ(logs(61), 1);
    EXPECT_EQ(ui.opened().size(), 1);
    EXPECT_EQ(ui.slept(), 5000 + 6000);

    abre(61, visualiza);

    EXPECT_EQ(pedidos("POST", fakes::FakeRegistroBoleto::PathLote), 1) << "consulted, not registered again";
    EXPECT_EQ(logs(61), 2);
    EXPECT_EQ(ui.opened().size(), 2);
    EXPECT_TRUE(ui.scriptDone());
}

// The numbering routine fails: the title is not sent with "." and the user is told.
TEST_F(Dialogo, NossoNumeroQueNaoSaiParaOTitulo)
{
    tituloRegistro(61, QStringLiteral("."));
    db.replaceRoutine(QStringLiteral("ZORVA_FIN.PKG_TITULO_RECEBER.GERANOSSONUMERO"),
                      [](auto&, auto&) -> QVariant { throw std::runtime_error("ORA-20001: faixa esgotada"); });
    roteiro(visualiza);
    ui.acknowledge(QStringLiteral("Não foi possível gerar o nosso número do título NF61/1"));

    mostra(61);

    EXPECT_TRUE(servico.requests().isEmpty());
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Dialogo, ContaSemRegistroGeraUmaVezEReabreOArquivo)
{
    titulo(71, 341);
    const bool gerado = abre(71, [](FormDriver& f) {
        visualiza(f);
        f.click(QStringLiteral("B_Visualiza"));
    });

    EXPECT_TRUE(gerado);
    EXPECT_EQ(logs(71), 1) << "the second preview opens the stored file";
    EXPECT_EQ(ui.opened().size(), 2);
    EXPECT_TRUE(servico.requests().isEmpty());
}

struct CasoJustificativa {
    const char* nome;
    const char* texto;
    bool aceita;
};

class Justificativa : public Dialogo, public ::testing::WithParamInterface<CasoJustificativa> {};

TEST_P(Justificativa, DezCaracteresNoMinimo)
{
    tituloRegistro(61, QStringLiteral("000061"));
    roteiro([](FormDriver& f) {
        f.type(QStringLiteral("mmJustificativa"), QString::fromUtf8(GetParam().texto));
        f.click(QStringLiteral("B_Visualiza"));
    });
    if (!GetParam().aceita)
        ui.acknowledge(QStringLiteral("ATENÇÃO: A justificativa deverá conter ao menos dez (10) caracteres. Por favor verifique."));
    mostra(61);
    EXPECT_EQ(servico.boletos().size(), GetParam().aceita ? 1 : 0);
    EXPECT_TRUE(ui.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Casos, Justificativa,
                         ::testing::Values(CasoJustificativa{"NoveCaracteres", "123456789", false},
                                           CasoJustificativa{"DezCaracteres", "1234567890", true}),
                         test::CaseName());

TEST_F(Dialogo, ValorTravadoEEmailEscondido)
{
    tituloRegistro(61, QStringLiteral("000061"));
    abre(
        61,
        [](FormDriver& f) {
            EXPECT_EQ(f.find<ui::TcxDateEdit>(QStringLiteral("edtDataBase")).Date(), DataHoraServidor().date());
            EXPECT_TRUE(f.find<ui::TcxDateEdit>(QStringLiteral("edtDataBase")).ReadOnly());
            EXPECT_FALSE(f.find<ui::TRadioGroup>(QStringLiteral("rdgValorDocumento")).isEnabled());
            EXPECT_EQ(f.find<ui::TRadioGroup>(QStringLiteral("rdgValorDocumento")).ItemIndex(), 0);
            EXPECT_FALSE(f.find<ui::TSpeedButton>(QStringLiteral("B_Envia")).isVisible());
        },
        true);
}

// The divider stands in the tool bar between the print and exit buttons, never over the form.
TEST_F(Dialogo, DivisorNaBarraAntesDeSair)
{
    tituloRegistro(61, QStringLiteral("000061"));
    abre(61, [](FormDriver& f) {
        auto& divisor = f.find<ui::TBevel>(QStringLiteral("ToolButton1"));
        auto& imprime = f.find<ui::TSpeedButton>(QStringLiteral("B_Imprime"));
        auto& sair = f.find<ui::TSpeedButton>(QStringLiteral("B_Sair"));
        f.form().layout()->activate();
        ASSERT_EQ(divisor.parentWidget(), sair.parentWidget());
        EXPECT_LT(imprime.geometry().right(), divisor.geometry().left());
        EXPECT_LE(divisor.geometry().right(), sair.geometry().left());
    });
}

TEST_F(Dialogo, ValorAtualizadoComVencimentoPassadoUsaHoje)
{
    const QDate hoje = DataHoraServidor().date();
    tituloRegistro(61, QStringLiteral("000061"), {{"DATA_VENCIMENTO_ORIGINAL", QDateTime(hoje.addDays(-30), {})}});
    roteiro([&](FormDriver& f) {
        f.choose(QStringLiteral("rdgValorDocumento"), QStringLiteral("Valor Atualizado"));
        EXPECT_EQ(f.find<ui::TcxDateEdit>(QStringLiteral("edtDataBase")).Date(), hoje);
        f.find<ui::TcxDateEdit>(QStringLiteral("edtDataBase")).setDate(hoje.addDays(-1));
        visualiza(f);
    });
    ui.acknowledge(QStringLiteral("A Data Base não pode ser menor que a data corrente!"));
    mostra(61);
    EXPECT_TRUE(servico.requests().isEmpty());
    EXPECT_TRUE(ui.scriptDone());
}

} // namespace
} // namespace zorva::boleto_test
