// Utility and tax bar codes: the collection code checked and split (value, due date, the four
// blocks with their digits), and the sub-page that takes the code or the typeable line.
#include "FixtureModalidade.h"
#include "main/CaseName.h"

#include "interaction/FormDriver.h"
#include "payment_modalities/CodigoBarrasArrecadacao.h"

namespace zorva::modalidade_test {
namespace {

// Segment 2, value identifier 6 (modulus 10), 123,45, due 31/12/2026 at positions 20-27.
const QString kAgua = QStringLiteral("82610000001234500012026123100000000000000000");
const QString kAguaLinha = QStringLiteral("826100000015234500012021612310000007000000000000");
// Segment 6, value identifier 8 (modulus 11), CNPJ root at 16-23, due 15/11/2026 at 24-31.
const QString kTributo = QStringLiteral("86890000009876512345678202611150000000000000");
const QString kTributoLinha = QStringLiteral("868900000090876512345679820261115001000000000000");
// Value identifier 7 (modulus 10), due 01/01/2026.
const QString kTelefone = QStringLiteral("82720000000010000012026010111111111111111111");
// Value identifier 9 (modulus 11), no date where the date should be.
const QString kSemData = QStringLiteral("83980000005000000029999999900000000000000000");

QString trocaPosicao(QString codigo, int posicao)
{
    codigo[posicao - 1] = QChar(u'0' + (codigo[posicao - 1].digitValue() + 1) % 10);
    return codigo;
}

struct CasoCodigo {
    const char* nome;
    QString codigo;
    QDate emissao;
    FalhaCodBarFEBRABAN falha;
    double valor = 0;
    QDate vencimento = {};
    QString linha = {};
};

const CasoCodigo kCasos[] = {
    {"AguaModulo10", kAgua, QDate(2026, 12, 1), FalhaCodBarFEBRABAN::Nenhuma, 123.45, QDate(2026, 12, 31), kAguaLinha},
    {"TributoSegmento6Modulo11", kTributo, QDate(2026, 11, 1), FalhaCodBarFEBRABAN::Nenhuma, 987.65,
     QDate(2026, 11, 15), kTributoLinha},
    {"TelefoneIdentificador7SemEmissao", kTelefone, QDate(), FalhaCodBarFEBRABAN::Nenhuma, 1.00, QDate(2026, 1, 1)},
    {"DataIlegivel", kSemData, QDate(2026, 1, 1), FalhaCodBarFEBRABAN::Nenhuma, 500.00, QDate()},
    {"VencimentoAntesDaEmissao", kAgua, QDate(2027, 1, 1), FalhaCodBarFEBRABAN::Nenhuma, 123.45, QDate()},
    {"VencimentoNaEmissao", kAgua, QDate(2026, 12, 31), FalhaCodBarFEBRABAN::Nenhuma, 123.45, QDate(2026, 12, 31)},
    {"DigitoGeralErrado", trocaPosicao(kAgua, 4), QDate(), FalhaCodBarFEBRABAN::Digito},
    {"ValorAlterado", trocaPosicao(kAgua, 10), QDate(), FalhaCodBarFEBRABAN::Digito},
    {"DataAlteradaModulo11", trocaPosicao(kTributo, 30), QDate(), FalhaCodBarFEBRABAN::Digito},
    {"UltimaPosicao", trocaPosicao(kTributo, 44), QDate(), FalhaCodBarFEBRABAN::Digito},
    {"QuarentaETresDigitos", kAgua.left(43), QDate(), FalhaCodBarFEBRABAN::Quantidade},
    {"QuarentaECincoDigitos", kAgua + u'0', QDate(), FalhaCodBarFEBRABAN::Quantidade},
    {"LetraNoCodigo", kAgua.left(20) + u'A' + kAgua.mid(21), QDate(), FalhaCodBarFEBRABAN::NaoNumerico},
};

class CodigoArrecadacao : public ::testing::TestWithParam<CasoCodigo> {};

TEST_P(CodigoArrecadacao, ConfereEDecompoe)
{
    const CasoCodigo& caso = GetParam();
    const AnaliseCodBarFEBRABAN analise =
        AnalisaCodBarFEBRABAN(caso.codigo, caso.emissao.isValid() ? QDateTime(caso.emissao, QTime()) : QDateTime());
    EXPECT_EQ(analise.falha, caso.falha);
    if (caso.falha != FalhaCodBarFEBRABAN::Nenhuma)
        return;
    EXPECT_DOUBLE_EQ(analise.codigo.Valor, caso.valor);
    EXPECT_EQ(analise.codigo.DataVencimento.date(), caso.vencimento);
    const QString linha = analise.codigo.linhaDigitavelBloco1 + analise.codigo.linhaDigitavelBloco2
                          + analise.codigo.linhaDigitavelBloco3 + analise.codigo.linhaDigitavelBloco4;
    EXPECT_EQ(linha.size(), 48);
    if (!caso.linha.isEmpty()) {
        EXPECT_EQ(linha, caso.linha);
    }
    EXPECT_EQ(TemVencimentoCodBar(caso.codigo, caso.emissao.isValid() ? QDateTime(caso.emissao, QTime()) : QDateTime()),
              caso.vencimento.isValid());
}

INSTANTIATE_TEST_SUITE_P(Arrecadacao, CodigoArrecadacao, ::testing::ValuesIn(kCasos), test::CaseName());

TEST(CodigoArrecadacaoMensagens, CadaFalhaTemSuaMensagem)
{
    EXPECT_EQ(MensagemFalhaCodBar(FalhaCodBarFEBRABAN::Quantidade),
              QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!"));
    EXPECT_EQ(MensagemFalhaCodBar(FalhaCodBarFEBRABAN::Digito), QStringLiteral("Atenção! Dígito Verificador não confere!"));
    EXPECT_FALSE(MensagemFalhaCodBar(FalhaCodBarFEBRABAN::NaoNumerico).isEmpty());
    EXPECT_TRUE(MensagemFalhaCodBar(FalhaCodBarFEBRABAN::Nenhuma).isEmpty());
}

class SubpaginaArrecadacao : public Modalidades {
protected:
    void SetUp() override
    {
        Modalidades::SetUp();
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET DATA_EMISSAO = TO_DATE('01/12/2026', 'DD/MM/YYYY')"));
        insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", 756}, {"MODALIDADE_PAGAMENTO", "11"}, {"VALOR", 10.0},
                               {"DATA_VENCIMENTO_BOLETO", QDateTime(QDate(2026, 12, 20), QTime())},
                               {"DATA_PAGAMENTO_BOLETO", QDateTime(QDate(2026, 12, 20), QTime())}});
        abre();
        criaEditor();
    }
    // Edits the stored Sicoob row in the editor, driving it, then saves.
    void edita(const std::function<void(test::FormDriver&)>& acoes)
    {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& f) {
            acoes(f);
            f.click(QStringLiteral("B_Grava"));
        });
        tela->AlteraRegistro(*modalidades);
    }
};

TEST_F(SubpaginaArrecadacao, CodigoDeBarrasPreencheLinhaValorEVencimento)
{
    edita([&](test::FormDriver& f) {
        EXPECT_TRUE(f.find<ui::TTabSheet>(QStringLiteral("TbSContasTributosComCodigoBarrasSicoob")).TabVisible());
        EXPECT_TRUE(f.find<ui::TDBEdit>(QStringLiteral("EdtLinDig1SicoobCtaTriComCodigoBarra")).ReadOnly());
        f.type(QStringLiteral("EdtCodBarraSicoobCtaTriComCodigoBarra"), kAgua);
        EXPECT_TRUE(f.focus(QStringLiteral("EdtDataVencimentoSicoobCtaTriComCodigoBarra")));
        EXPECT_TRUE(f.find<ui::TDBEdit>(QStringLiteral("EdtDataVencimentoSicoobCtaTriComCodigoBarra")).ReadOnly())
            << "the code gives the due date";
    });
    EXPECT_EQ(gravado("CODIGO_BARRA_BOLETO").toString(), kAgua);
    EXPECT_EQ(gravado("LINHA_DIGITAVEL_BOLETO").toString(), kAguaLinha);
    EXPECT_EQ(gravado("VALOR").toDouble(), 123.45);
    EXPECT_EQ(gravado("DATA_VENCIMENTO_BOLETO").toDateTime().date(), QDate(2026, 12, 31));
}

TEST_F(SubpaginaArrecadacao, CodigoComDigitoErradoFicaNoCampo)
{
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& f) {
        f.type(QStringLiteral("EdtCodBarraSicoobCtaTriComCodigoBarra"), trocaPosicao(kAgua, 4));
        script.acknowledge(QStringLiteral("Atenção! Dígito Verificador não confere!"));
        EXPECT_FALSE(f.focus(QStringLiteral("EdtDataVencimentoSicoobCtaTriComCodigoBarra")));
        EXPECT_EQ(valor("VALOR").toDouble(), 10.0) << "the row keeps its value";
        EXPECT_TRUE(valor("LINHA_DIGITAVEL_BOLETO").isNull());
        script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
        f.close();
    });
    tela->AlteraRegistro(*modalidades);
}

TEST_F(SubpaginaArrecadacao, QuatroBlocosFormamOCodigo)
{
    edita([&](test::FormDriver& f) {
        f.choose(QStringLiteral("RdGTipoLayoutTributosSicoob"), QStringLiteral("Linha Digitável"));
        EXPECT_TRUE(f.find<ui::TDBEdit>(QStringLiteral("EdtCodBarraSicoobCtaTriComCodigoBarra")).ReadOnly());
        for (int n = 1; n <= 4; ++n)
            f.type(QStringLiteral("EdtLinDig%1SicoobCtaTriComCodigoBarra").arg(n), kTributoLinha.mid(12 * (n - 1), 12));
        EXPECT_TRUE(f.focus(QStringLiteral("EdtLinDig1SicoobCtaTriComCodigoBarra")));
    });
    EXPECT_EQ(gravado("CODIGO_BARRA_BOLETO").toString(), kTributo);
    EXPECT_EQ(gravado("LINHA_DIGITAVEL_BOLETO").toString(), kTributoLinha);
    EXPECT_EQ(gravado("VALOR").toDouble(), 987.65);
    EXPECT_EQ(gravado("DATA_VENCIMENTO_BOLETO").toDateTime().date(), QDate(2026, 12, 20))
        << "a due date before the title's emission is ignored";
}

struct CasoBloco {
    const char* nome;
    int bloco;
    QString texto;
    QString mensagem;
};

const QString kBloco1Antes =
    QStringLiteral("Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor verifique.");
const QString kDozeDigitos =
    QStringLiteral("Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique.");
const QString kVerificardo = QStringLiteral("Atenção! Dígito Verificardo não confere!");

QString blocoErrado(int n)
{
    QString bloco = kAguaLinha.mid(12 * (n - 1), 12);
    bloco[11] = QChar(u'0' + (bloco[11].digitValue() + 1) % 10);
    return bloco;
}

const CasoBloco kBlocos[] = {
    {"TerceiroAntesDoPrimeiro", 3, kAguaLinha.mid(24, 12), kBloco1Antes},
    {"BlocoCurto", 1, kAguaLinha.left(11), kDozeDigitos},
    {"DigitoDoBloco1", 1, blocoErrado(1), kVerificardo},
};

class BlocoRecusado : public SubpaginaArrecadacao, public ::testing::WithParamInterface<CasoBloco> {};

TEST_P(BlocoRecusado, MostraAMensagemEFicaNoBloco)
{
    const CasoBloco& caso = GetParam();
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& f) {
        f.choose(QStringLiteral("RdGTipoLayoutTributosSicoob"), QStringLiteral("Linha Digitável"));
        const QString nome = QStringLiteral("EdtLinDig%1SicoobCtaTriComCodigoBarra").arg(caso.bloco);
        f.type(nome, caso.texto);
        script.acknowledge(caso.mensagem);
        EXPECT_FALSE(f.focus(QStringLiteral("EdtLinDig%1SicoobCtaTriComCodigoBarra").arg(caso.bloco == 4 ? 1 : 4)));
        EXPECT_TRUE(valor("CODIGO_BARRA_BOLETO").isNull());
        script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
        f.close();
    });
    tela->AlteraRegistro(*modalidades);
}

INSTANTIATE_TEST_SUITE_P(Linha, BlocoRecusado, ::testing::ValuesIn(kBlocos), test::CaseName());

TEST_F(SubpaginaArrecadacao, DigitoErradoEmCadaBlocoSeguinte)
{
    for (int n = 2; n <= 4; ++n) {
        SCOPED_TRACE(n);
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& f) {
            f.choose(QStringLiteral("RdGTipoLayoutTributosSicoob"), QStringLiteral("Linha Digitável"));
            f.type(QStringLiteral("EdtLinDig1SicoobCtaTriComCodigoBarra"), kAguaLinha.left(12));
            f.type(QStringLiteral("EdtLinDig%1SicoobCtaTriComCodigoBarra").arg(n), blocoErrado(n));
            script.acknowledge(kVerificardo);
            EXPECT_FALSE(f.focus(QStringLiteral("EdtLinDig1SicoobCtaTriComCodigoBarra")));
            script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
            f.close();
        });
        tela->AlteraRegistro(*modalidades);
    }
}

// The clear buttons of the Sicoob sub-page: the bar code (edit and stored code), then the blocks
// (edits and the stored line).
TEST_F(SubpaginaArrecadacao, BotoesLimpamCodigoELinha)
{
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& f) {
        f.type(QStringLiteral("EdtCodBarraSicoobCtaTriComCodigoBarra"), kAgua);
        EXPECT_TRUE(f.focus(QStringLiteral("EdtDataVencimentoSicoobCtaTriComCodigoBarra")));
        EXPECT_EQ(valor("LINHA_DIGITAVEL_BOLETO").toString(), kAguaLinha);
        f.click(QStringLiteral("SpeedButton30"));
        EXPECT_TRUE(valor("CODIGO_BARRA_BOLETO").isNull());
        EXPECT_TRUE(f.find<ui::TDBEdit>(QStringLiteral("EdtCodBarraSicoobCtaTriComCodigoBarra")).text().isEmpty());
        EXPECT_EQ(valor("LINHA_DIGITAVEL_BLOCO1").toString(), kAguaLinha.left(12)) << "the blocks stay";
        f.click(QStringLiteral("SpeedButton32"));
        EXPECT_TRUE(valor("LINHA_DIGITAVEL_BOLETO").isNull());
        EXPECT_TRUE(valor("LINHA_DIGITAVEL_BLOCO1").isNull());
        EXPECT_TRUE(f.find<ui::TDBEdit>(QStringLiteral("EdtLinDig1SicoobCtaTriComCodigoBarra")).text().isEmpty());
        script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
        f.close();
    });
    tela->AlteraRegistro(*modalidades);
}

} // namespace
} // namespace zorva::modalidade_test
