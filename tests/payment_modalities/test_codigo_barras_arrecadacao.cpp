// Utility and tax bar codes: the collection code checked and split (value, due date, the four
// blocks with their digits), and the sub-page that takes the code or the typeable line.
#include "FixtureModalidade.h"
#include "main/CaseName.h"

#include "interaction/FormDriver.h"
#include "payment_modalities/CodigoBarrasArrecadacao.h"

#include <QCoreApplication>

namespace zorva::modalidade_test {
namespace {

// Segment 2, value identifier 6 (modulus 10), 123,45, due 31/12/2026 at positions 20-27.
const QString kAgua = QStringLiteral("82610000001234500012026123100000000000000000");
// Each block is 11 digits of the code plus a check digit of its own, here by modulus 10. For
// 82610000001 with weights 2, 1 from the right, the non-zero products are 2, 1, 12, 2 and 16;
// adding their digits gives 2 + 1 + 3 + 2 + 7 = 15, and 5 more reach the next ten, so the block
// ends in 5.
const QString kAguaLinha = QStringLiteral("826100000015234500012021612310000007000000000000");
// Segment 6, value identifier 8 (modulus 11), CNPJ root at 16-23, due 15/11/2026 at 24-31.
const QString kTributo = QStringLiteral("86890000009876512345678202611150000000000000");
// The same split with modulus 11 digits. Block 1, 86890000009, sums to 18 + 81 + 16 + 18 + 32 =
// 165 = 15 x 11, remainder 0, digit 0. Block 3, 82026111500, sums to 142 = 12 x 11 + 10, digit 1.
const QString kTributoLinha = QStringLiteral("868900000090876512345679820261115001000000000000");
// Value identifier 7 (modulus 10), due 01/01/2026.
const QString kTelefone = QStringLiteral("82720000000010000012026010111111111111111111");
// Value identifier 9 (modulus 11), no date where the date should be.
const QString kSemData = QStringLiteral("83980000005000000029999999900000000000000000");

// Changes one digit so that a check digit must catch it. Positions count from 1, as in the
// comments on the codes, and 9 wraps to 0, so the result always differs and stays numeric. The
// code is taken by value, which leaves the constants intact.
QString trocaPosicao(QString codigo, int posicao)
{
    codigo[posicao - 1] = QChar(u'0' + (codigo[posicao - 1].digitValue() + 1) % 10);
    return codigo;
}

// The members after falha have defaults, so a refused code can stop there. For an accepted one, a
// null vencimento means that no due date may be found, and an empty linha means that only the
// line's length is checked.
struct CasoCodigo {
    const char* nome;
    QString codigo;
    QDate emissao;
    FalhaCodBarFEBRABAN falha;
    double valor = 0;
    QDate vencimento = {};
    QString linha = {};
};

// The altered codes stay plausible on purpose. Position 10 of kAgua turns 123,45 into 1123,45, and
// position 30 of kTributo turns 15/11/2026 into 25/11/2026, so nothing but the check digit gives
// them away. The due date also depends on the title's emission: kAgua, due 31/12/2026, keeps it
// when issued that same day and loses it when issued on 01/01/2027, while the code itself is
// accepted both times.
const CasoCodigo kCasos[] = {
    {"AguaModulo10", kAgua, QDate(2026, 12, 1), FalhaCodBarFEBRABAN::Nenhuma, 123.45, QDate(2026, 12, 31), kAguaLinha},
    {"TributoSegmento6Modulo11", kTributo, QDate(2026, 11, 1), FalhaCodBarFEBRABAN::Nenhuma, 987.65,
     QDate(2026, 11, 15), kTributoLinha},
    // kTributo with its last two digits changed and its general digit (position 4) set by the
    // rule: weights 2 to 9 from the right over the 43 other digits; remainder 0 or 1 gives 0,
    // any other r gives 11 - r.
    // ...13: sum 572 = 52 x 11 + 0, digit 0.
    {"Modulo11RestoZero", QStringLiteral("86800000009876512345678202611150000000000013"), QDate(2026, 11, 1),
     FalhaCodBarFEBRABAN::Nenhuma, 987.65, QDate(2026, 11, 15)},
    {"Modulo11RestoZeroComDigitoOnze", QStringLiteral("86810000009876512345678202611150000000000013"), QDate(),
     FalhaCodBarFEBRABAN::Digito},
    // ...05: sum 573 = 52 x 11 + 1, digit 0 (not 10).
    {"Modulo11RestoUm", QStringLiteral("86800000009876512345678202611150000000000005"), QDate(2026, 11, 1),
     FalhaCodBarFEBRABAN::Nenhuma, 987.65, QDate(2026, 11, 15)},
    {"Modulo11RestoUmComDigitoUm", QStringLiteral("86810000009876512345678202611150000000000005"), QDate(),
     FalhaCodBarFEBRABAN::Digito},
    // ...04: sum 571 = 51 x 11 + 10, digit 1.
    {"Modulo11RestoDez", QStringLiteral("86810000009876512345678202611150000000000004"), QDate(2026, 11, 1),
     FalhaCodBarFEBRABAN::Nenhuma, 987.65, QDate(2026, 11, 15)},
    {"Modulo11RestoDezComDigitoZero", QStringLiteral("86800000009876512345678202611150000000000004"), QDate(),
     FalhaCodBarFEBRABAN::Digito},
    // kAgua with its last digit 5 and its general digit set by the rule: weights 2, 1 from the
    // right, the digits of each product added: sum 60, remainder 0, digit 0 (not 10).
    {"Modulo10RestoZero", QStringLiteral("82600000001234500012026123100000000000000005"), QDate(2026, 12, 1),
     FalhaCodBarFEBRABAN::Nenhuma, 123.45, QDate(2026, 12, 31)},
    {"Modulo10RestoZeroComDigitoUm", QStringLiteral("82610000001234500012026123100000000000000005"), QDate(),
     FalhaCodBarFEBRABAN::Digito},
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
    // A case without an emission passes a null QDateTime, and the due date in the code is then
    // taken without comparison, as the telephone case shows.
    const AnaliseCodBarFEBRABAN analise =
        AnalisaCodBarFEBRABAN(caso.codigo, caso.emissao.isValid() ? QDateTime(caso.emissao, QTime()) : QDateTime());
    EXPECT_EQ(analise.falha, caso.falha);
    // A refused code has no parts to compare, so the case ends with the reason for the refusal.
    if (caso.falha != FalhaCodBarFEBRABAN::Nenhuma)
        return;
    EXPECT_DOUBLE_EQ(analise.codigo.Valor, caso.valor);
    // Two null dates are equal, so this line also proves that an unreadable or too early due date
    // was left out.
    EXPECT_EQ(analise.codigo.DataVencimento.date(), caso.vencimento);
    const QString linha = analise.codigo.linhaDigitavelBloco1 + analise.codigo.linhaDigitavelBloco2
                          + analise.codigo.linhaDigitavelBloco3 + analise.codigo.linhaDigitavelBloco4;
    // Four blocks of 11 digits plus one check digit each. This holds for all accepted codes, also
    // those whose case gives no line to compare.
    EXPECT_EQ(linha.size(), 48);
    if (!caso.linha.isEmpty()) {
        EXPECT_EQ(linha, caso.linha);
    }
    // The separate question whether a code has a due date must agree with the analysis for the
    // same emission; otherwise one would announce a date that the other leaves out.
    EXPECT_EQ(TemVencimentoCodBar(caso.codigo, caso.emissao.isValid() ? QDateTime(caso.emissao, QTime()) : QDateTime()),
              caso.vencimento.isValid());
}

INSTANTIATE_TEST_SUITE_P(Arrecadacao, CodigoArrecadacao, ::testing::ValuesIn(kCasos), test::CaseName());

TEST(CodigoArrecadacaoMensagens, CadaFalhaTemSuaMensagem)
{
    EXPECT_EQ(MensagemFalhaCodBar(FalhaCodBarFEBRABAN::Quantidade),
              QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!"));
    EXPECT_EQ(MensagemFalhaCodBar(FalhaCodBarFEBRABAN::Digito), QStringLiteral("Atenção! Dígito Verificador não confere!"));
    // The wording is left open here; what matters is that the user gets some message, and that a
    // good code gives none.
    EXPECT_FALSE(MensagemFalhaCodBar(FalhaCodBarFEBRABAN::NaoNumerico).isEmpty());
    EXPECT_TRUE(MensagemFalhaCodBar(FalhaCodBarFEBRABAN::Nenhuma).isEmpty());
}

// A stored Sicoob row of modality 11 worth 10,00, with both of its dates at 20/12/2026. None of
// these equals what the sample codes carry, so a test can tell a field that was filled from one
// that was left alone.
class SubpaginaArrecadacao : public Modalidades {
protected:
    void SetUp() override
    {
        Modalidades::SetUp();
        // The emission falls between the two sample due dates: kAgua's 31/12/2026 comes after it
        // and is taken, kTributo's 15/11/2026 comes before it and is ignored.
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
        // Registered before AlteraRegistro opens the form. The save comes after acoes, so the
        // callers check the stored row once this method has returned.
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
        // The code is analysed when its edit is left, so the line, the value and the due date
        // exist only after this move.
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
        // The focus stays in the edit and the analysis hands nothing over: the value is still the
        // 10,00 of the set-up and the line is still null.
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
        // Block n starts at 12 * (n - 1), so block 3 is mid(24, 12), "820261115001". The order
        // matters, since a later block is refused while block 1 is empty; typing in the next edit
        // also leaves the one before it.
        for (int n = 1; n <= 4; ++n)
            f.type(QStringLiteral("EdtLinDig%1SicoobCtaTriComCodigoBarra").arg(n), kTributoLinha.mid(12 * (n - 1), 12));
        // Block 4 has no following block to take the focus from it, so it is left here by hand.
        // With all four in place the code can be put together from the first 11 digits of each.
        EXPECT_TRUE(f.focus(QStringLiteral("EdtLinDig1SicoobCtaTriComCodigoBarra")));
    });
    EXPECT_EQ(gravado("CODIGO_BARRA_BOLETO").toString(), kTributo);
    EXPECT_EQ(gravado("LINHA_DIGITAVEL_BOLETO").toString(), kTributoLinha);
    EXPECT_EQ(gravado("VALOR").toDouble(), 987.65);
    EXPECT_EQ(gravado("DATA_VENCIMENTO_BOLETO").toDateTime().date(), QDate(2026, 12, 20))
        << "a due date before the title's emission is ignored";
}

// A block that must be refused on leaving it, with the message the user sees. The text goes into
// the edit of block number bloco while the others stay empty.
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
// Spelled as the sub-page shows it for a block, which differs from the message for a whole bar
// code. The script compares the text, so the two constants are not interchangeable.
const QString kVerificardo = QStringLiteral("Atenção! Dígito Verificardo não confere!");

// Block n (1 to 4) of the water line with its twelfth character, the check digit, moved on by one:
// block 1 goes from "826100000015" to "826100000016". The length stays at 12, so the refusal can
// come only from the digit.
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

// Takes the row and editor from SubpaginaArrecadacao and adds the parameter through
// WithParamInterface, as that fixture already has a ::testing::Test base.
class BlocoRecusado : public SubpaginaArrecadacao, public ::testing::WithParamInterface<CasoBloco> {};

TEST_P(BlocoRecusado, MostraAMensagemEFicaNoBloco)
{
    const CasoBloco& caso = GetParam();
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& f) {
        f.choose(QStringLiteral("RdGTipoLayoutTributosSicoob"), QStringLiteral("Linha Digitável"));
        const QString nome = QStringLiteral("EdtLinDig%1SicoobCtaTriComCodigoBarra").arg(caso.bloco);
        f.type(nome, caso.texto);
        script.acknowledge(caso.mensagem);
        // The focus must go to a different block, or nothing would be left and no check would run;
        // hence block 4 as the target, and block 1 when block 4 is the one under test.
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
    // Blocks 2 to 4 need a good block 1 before them, or the message about block 1 would come up
    // instead of the one about the digit. That is why they are not cases of kBlocos, whose test
    // fills a single block.
    for (int n = 2; n <= 4; ++n) {
        SCOPED_TRACE(n);
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& f) {
            f.choose(QStringLiteral("RdGTipoLayoutTributosSicoob"), QStringLiteral("Linha Digitável"));
            f.type(QStringLiteral("EdtLinDig1SicoobCtaTriComCodigoBarra"), kAguaLinha.left(12));
            f.type(QStringLiteral("EdtLinDig%1SicoobCtaTriComCodigoBarra").arg(n), blocoErrado(n));
            script.acknowledge(kVerificardo);
            EXPECT_FALSE(f.focus(QStringLiteral("EdtLinDig1SicoobCtaTriComCodigoBarra")));
            // The changes are refused in each round, so the next one starts again from the stored
            // row with its blocks empty.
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
        // Leaving the edit fills the line and its blocks, which gives the two buttons something to
        // clear.
        EXPECT_TRUE(f.focus(QStringLiteral("EdtDataVencimentoSicoobCtaTriComCodigoBarra")));
        EXPECT_EQ(valor("LINHA_DIGITAVEL_BOLETO").toString(), kAguaLinha);
        // Clears the bar code, both in the edit and in the row, but not the line derived from it;
        // the blocks have their own button, SpeedButton32.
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

namespace zorva::modalidade_test {
namespace {

// Banrisul and Sofisa send the focus elsewhere when a block is refused (to the bar code, or to
// block 1): that move does not leave the block again, and a second leave of the block shows the
// message once more, one message each time.
struct CasoBlocoNovoBanco {
    const char* nome;
    qint64 banco;
    const char* sufixo; // the bank's name in the controls
    const char* primeiro; // block 1's edit
    int bloco;
    bool comBloco1;
    bool digitoErrado;
    const char* alvo;
};

// The reason for the refusal decides where the focus goes. With block 1 missing it moves to the
// bar code edit, and with a wrong digit it moves to block 1, which those cases fill beforehand.
const CasoBlocoNovoBanco kBlocosNovosBancos[] = {
    {"BanrisulTerceiroAntesDoPrimeiro", 41, "Banrisul", "EdtLinDig1BanrisulCtaTriComCodigoBarra", 3, false, false,
     "EdtCodBarraBanrisulCtaTriComCodigoBarra"},
    {"BanrisulDigitoDoSegundo", 41, "Banrisul", "EdtLinDig1BanrisulCtaTriComCodigoBarra", 2, true, true,
     "EdtLinDig1BanrisulCtaTriComCodigoBarra"},
    {"SofisaTerceiroAntesDoPrimeiro", 637, "Sofisa", "EdtLinDig1SofisaCtaTriComCodigoBarra", 3, false, false,
     "EdtCodBarraSofisaCtaTriComCodigoBarra"},
    {"SofisaDigitoDoQuarto", 637, "Sofisa", "EdtLinDig1SofisaCtaTriComCodigoBarra", 4, true, true,
     "EdtLinDig1SofisaCtaTriComCodigoBarra"},
};

class BlocoNovoBanco : public Modalidades, public ::testing::WithParamInterface<CasoBlocoNovoBanco> {};

TEST_P(BlocoNovoBanco, UmaMensagemPorSaidaESemVoltarASair)
{
    const CasoBlocoNovoBanco& caso = GetParam();
    insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", caso.banco}, {"MODALIDADE_PAGAMENTO", "11"}, {"VALOR", 10.0}});
    abre();
    criaEditor();
    const QString sufixo = QLatin1String(caso.sufixo);
    // The control names are not uniform: Banrisul's blocks 2 to 4 begin with a small "edt", while
    // its block 1 and all of Sofisa's begin with "Edt". The lookup is by name, so the spelling has
    // to follow the form.
    const QString bloco = caso.bloco == 1 || QLatin1String(caso.sufixo) == QLatin1String("Sofisa")
                              ? QStringLiteral("EdtLinDig%1%2CtaTriComCodigoBarra").arg(caso.bloco).arg(sufixo)
                              : QStringLiteral("edtLinDig%1%2CtaTriComCodigoBarra").arg(caso.bloco).arg(sufixo);
    // In the cases without block 1 the text is a good block, so that its own digit cannot be the
    // reason for the message.
    const QString texto = caso.digitoErrado ? blocoErrado(caso.bloco) : kAguaLinha.mid(12 * (caso.bloco - 1), 12);
    const QString mensagem = caso.digitoErrado ? kVerificardo : kBloco1Antes;
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& f) {
        f.choose(QStringLiteral("RdGTipoLayoutTributos") + sufixo, QStringLiteral("Linha Digitável"));
        if (caso.comBloco1)
            f.type(QLatin1String(caso.primeiro), kAguaLinha.left(12));
        f.type(bloco, texto);
        // Two rounds, because a guard that silences the message during the redirected move must
        // not stay on and also silence the next real leave.
        for (int saida = 1; saida <= 2; ++saida) {
            SCOPED_TRACE(saida);
            // Counted anew in each round, as the list of prompts keeps growing while the editor is
            // open.
            const size_t antes = script.prompts().size();
            script.acknowledge(mensagem);
            EXPECT_FALSE(f.focus(QStringLiteral("edtValor%1CtaTriComCodigoBarra").arg(sufixo)));
            // Focus changes may be queued, so the event loop runs a few times before the count. A
            // second message caused by the redirected move would otherwise come up after the check
            // had passed.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            EXPECT_EQ(script.prompts().size(), antes + 1) << "one message for the leave";
            EXPECT_TRUE(script.scriptDone());
            // Compares addresses: the active control must be the very widget the case names, not
            // merely something other than the refused block.
            EXPECT_EQ(tela->ActiveControl(), &f.find<QWidget>(QLatin1String(caso.alvo)));
            // Goes back to the refused block, whose text is still there, so that the second round
            // leaves it again. After the redirect the focus is elsewhere, and without this step
            // nothing would be left.
            ASSERT_TRUE(f.focus(bloco));
        }
        script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
        f.close();
    });
    tela->AlteraRegistro(*modalidades);
}

INSTANTIATE_TEST_SUITE_P(Linha, BlocoNovoBanco, ::testing::ValuesIn(kBlocosNovosBancos), test::CaseName());

} // namespace
} // namespace zorva::modalidade_test
