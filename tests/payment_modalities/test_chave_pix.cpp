// PIX keys: what each kind takes when typed, the check on leaving the key (the Central Bank's
// formats: phone "+55" with area code, CPF/CNPJ check digits, e-mail and random keys in lower
// case), the QR-code text reader, and the PIX controls of the pages driven as the user does.
#include "FixtureModalidade.h"
#include "main/CaseName.h"

#include "interaction/FormDriver.h"
#include "payment_modalities/ChavePix.h"
#include "platform/ui/StdCtrls.h"

namespace zorva::modalidade_test {
namespace {

// Ends the refusal messages that the tests compare whole, so its leading line break matters as
// much as its words. It stands above kChaves because objects in one source file are initialised in
// order and that table concatenates it.
const QString kFavor = QStringLiteral("\r\nFavor verificar.");

// One key as it stands when the user leaves the field. A case expects either erro or gravada: the
// test reads gravada only when erro is empty, so a refused case leaves it blank.
struct CasoChave {
    const char* nome;
    const char* tipo;
    QString chave;
    QString erro;     // empty when the key passes
    QString gravada;  // the key as stored when it passes
};

// The cases sit on both sides of each limit. "+5511987654321" is 3 + 2 + 9 = 14 characters and
// passes; "+5501987654321" is just as long and fails on the zero of its area code. "@pecas.com.br"
// has 13 characters, so 64 letters before it make 77, the longest e-mail taken, and 65 make 78.
// The CPF 529982247 has check digits 25, so ending it in 26 spoils the last digit alone. A key of
// blanks passes and comes back untouched.
const CasoChave kChaves[] = {
    {"TelefoneCompleto", "01", "+5511987654321", {}, "+5511987654321"},
    {"TelefoneFixo", "01", "+555132104567", {}, "+555132104567"},
    {"TelefoneSemPrefixo", "01", "11987654321", "Tipo Chave Telefone precisa conter +55, DDD e número!" + kFavor, {}},
    {"TelefoneCurto", "01", "+55119876", "Tipo Chave Telefone precisa conter +55, DDD e número!" + kFavor, {}},
    // +55, the two digits of the area code and 8 (a landline) or 9 (a mobile) digits: 10 or 11
    // digits after +55, the key at most 14 characters.
    {"TelefoneNoveDigitosAposOPais", "01", "+55513210456", "Tipo Chave Telefone precisa conter +55, DDD e número!" + kFavor, {}},
    {"TelefoneDezDigitosAposOPais", "01", "+551198765432", {}, "+551198765432"},
    {"TelefoneDozeDigitosAposOPais", "01", "+55119876543210", "Tipo Chave Telefone precisa conter +55, DDD e número!" + kFavor, {}},
    {"TelefoneDddComZero", "01", "+5501987654321", "Tipo Chave Telefone precisa conter +55, DDD e número!" + kFavor, {}},
    {"EmailEmMinusculas", "02", "Financeiro@Pecas.COM.br", {}, "financeiro@pecas.com.br"},
    {"EmailSemArroba", "02", "financeiro.pecas.com.br", "O padrão do Tipo Chave E-mail está incorreto" + kFavor, {}},
    {"EmailNoLimite", "02", QString(64, u'a') + QStringLiteral("@pecas.com.br"), {},
     QString(64, u'a') + QStringLiteral("@pecas.com.br")},
    {"EmailAlemDoLimite", "02", QString(65, u'a') + QStringLiteral("@pecas.com.br"),
     "O padrão do Tipo Chave E-mail está incorreto" + kFavor, {}},
    {"CpfValido", "03", "52998224725", {}, "52998224725"},
    {"CnpjValido", "03", "11222333000181", {}, "11222333000181"},
    {"CpfDigitoErrado", "03", "52998224726", "Tipo Chave CPF/CNPJ com dígito verificador inválido!" + kFavor, {}},
    {"CnpjDigitoErrado", "03", "11222333000182", "Tipo Chave CPF/CNPJ com dígito verificador inválido!" + kFavor, {}},
    {"CpfCom10Digitos", "03", "5299822472", "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!" + kFavor, {}},
    {"AleatoriaEmMinusculas", "04", "123E4567-E89B-12D3-A456-426614174000", {}, "123e4567-e89b-12d3-a456-426614174000"},
    {"AleatoriaSemHifens", "04", "123e4567e89b12d3a456426614174000",
     "Tipo Chave Aleatória precisa estar no formato xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx!" + kFavor, {}},
    {"AleatoriaComLetraForaDoHexa", "04", "123e4567-e89b-12d3-a456-42661417400g",
     "Tipo Chave Aleatória precisa estar no formato xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx!" + kFavor, {}},
    {"DadosBancariosEmMaiusculas", "05", "conta 1234", {}, "CONTA 1234"},
    {"VaziaPassa", "02", "  ", {}, "  "},
};

// Needs neither the database nor the editor: the check is called directly with a kind and a text.
class ChavePix : public ::testing::TestWithParam<CasoChave> {};

TEST_P(ChavePix, SaidaDaChave)
{
    const CasoChave& caso = GetParam();
    // The kind comes from its two-digit code, as the row stores it, so the mapping of codes to
    // kinds is exercised along with the check.
    const VerificacaoChavePix v = VerificaChavePix(TipoChavePixDoCodigo(QLatin1String(caso.tipo)), caso.chave);
    EXPECT_EQ(v.erro, caso.erro);
    // For a refused key only the message is compared; what v.chave holds then is left open here.
    if (caso.erro.isEmpty()) {
        EXPECT_EQ(v.chave, caso.gravada);
    }
}

INSTANTIATE_TEST_SUITE_P(Tipos, ChavePix, ::testing::ValuesIn(kChaves), zorva::test::CaseName());

// A key typed one character at a time: teclas is what the user presses, with QChar(8) as the
// backspace, and chave is what the field must hold at the end.
struct CasoDigitacao {
    const char* nome;
    const char* tipo;
    QString teclas;
    QString chave;
};

// Characters that do not belong to the kind are dropped, and typing past the limit adds nothing.
// "1198765432199" has 13 digits and would make 16 characters with "+55", so the last two nines are
// lost and the key stays at 14. In the same way the 15th digit of the CNPJ case is ignored, and 40
// letters of a random key end as 36.
const CasoDigitacao kDigitacoes[] = {
    {"TelefoneGanhaPrefixoNoSegundoDigito", "01", "11987654321", "+5511987654321"},
    {"TelefoneParaNoLimite", "01", "1198765432199", "+5511987654321"},
    {"TelefoneSoDigitos", "01", "(11) 98765-4321", "+5511987654321"},
    {"CpfSoDigitos", "03", "529.982.247-25", "52998224725"},
    {"CnpjParaEm14", "03", "112223330001819", "11222333000181"},
    {"EmailLivre", "02", "a.b@c.d", "a.b@c.d"},
    {"AleatoriaAte36", "04", QString(40, u'f'), QString(36, u'f')},
    {"ApagarTiraOUltimo", "02", QStringLiteral("abc") + QChar(8), "ab"},
    // Erasing a phone back to its first digit takes the country prefix with it, so the next
    // digits start the key again ("+5" alone was left before).
    {"TelefoneApagadoAteOPrefixo", "01", QStringLiteral("11") + QString(3, QChar(8)) + QStringLiteral("47"), "+5547"},
};

class DigitacaoPix : public ::testing::TestWithParam<CasoDigitacao> {};

TEST_P(DigitacaoPix, TeclaATecla)
{
    const CasoDigitacao& caso = GetParam();
    const TipoChavePix tipo = TipoChavePixDoCodigo(QLatin1String(caso.tipo));
    QString chave;
    // Each result is fed back as the text for the next key. The phone prefix and the limits depend
    // on what has been typed so far, so passing the whole text at once would not test the same
    // thing.
    for (QChar c : caso.teclas)
        chave = DigitaChavePix(tipo, chave, c);
    EXPECT_EQ(chave, caso.chave);
}

INSTANTIATE_TEST_SUITE_P(Tipos, DigitacaoPix, ::testing::ValuesIn(kDigitacoes), zorva::test::CaseName());

TEST(LimiteChavePix, PorTipo)
{
    // "+55" plus an area code and a nine-digit mobile: 3 + 2 + 9.
    EXPECT_EQ(LimiteChavePix(TipoChavePix::Telefone), 14);
    EXPECT_EQ(LimiteChavePix(TipoChavePix::Email), 77);
    EXPECT_EQ(LimiteChavePix(TipoChavePix::CpfCnpj), 14);
    EXPECT_EQ(LimiteChavePix(TipoChavePix::Aleatoria), 36);
    EXPECT_EQ(LimiteChavePix(TipoChavePix::DadosBancarios), 36);
    // A row whose kind is still null gives an empty code, which must yield a usable limit: the
    // same 36 as bank details.
    EXPECT_EQ(LimiteChavePix(TipoChavePixDoCodigo(QString())), 36);
}

// A static PIX payload of the supplier's e-mail key, its CRC computed over the text up to "6304".
const QString kQRCode = QStringLiteral("00020126450014br.gov.bcb.pix0123financeiro@pecas.com.br5204000053039865802BR"
                                       "5917FORNECEDORA PECAS6009SAO PAULO62070503***6304A6AC");

// The payload is a chain of fields, each with two digits of identifier, two of length and then the
// value. Field 26 announces 45 characters, which hold two inner fields: 0014 with "br.gov.bcb.pix"
// (4 + 14) and 0123 with the key (4 + 23).
TEST(QRCodePix, LeChaveECrc)
{
    QRCodePix qrcode;
    QString erro;
    ASSERT_TRUE(LeQRCodePix(kQRCode, qrcode, erro)) << erro.toStdString();
    EXPECT_EQ(qrcode.chave, QStringLiteral("financeiro@pecas.com.br"));
    // From field 59, whose length 17 covers the space inside the name; the city comes from field
    // 60 with length 09.
    EXPECT_EQ(qrcode.nome, QStringLiteral("FORNECEDORA PECAS"));
    EXPECT_EQ(qrcode.cidade, QStringLiteral("SAO PAULO"));
    // The payload has no field 54, so the amount comes back empty and not as zero.
    EXPECT_TRUE(qrcode.valor.isEmpty());
}

struct CasoQRCode {
    const char* nome;
    QString texto;
};

// The QString(kQRCode) copies are needed because replace() changes its own object. "financeirx" is
// as long as the original word, so all the lengths still fit and only the CRC can tell. The first
// 60 characters end inside field 52, which announces four characters and has one left. Taking 8
// off the end removes the whole CRC field, "6304" and its four digits.
const CasoQRCode kQRCodesRuins[] = {
    {"CrcErrado", QString(kQRCode).replace(QStringLiteral("A6AC"), QStringLiteral("A6AD"))},
    {"ChaveAlteradaSemNovoCrc", QString(kQRCode).replace(QStringLiteral("financeiro"), QStringLiteral("financeirx"))},
    {"Cortado", kQRCode.left(60)},
    {"SemCrc", kQRCode.left(kQRCode.size() - 8)},
    {"OutroFormato", QStringLiteral("https://pix.exemplo.com.br/qr/123")},
    {"TamanhoNaoNumerico", QStringLiteral("0002010X")},
};

class QRCodeRuim : public ::testing::TestWithParam<CasoQRCode> {};

TEST_P(QRCodeRuim, Recusado)
{
    QRCodePix qrcode;
    QString erro;
    EXPECT_FALSE(LeQRCodePix(GetParam().texto, qrcode, erro));
    // Only the start is compared, because the message goes on with a word in parentheses for what
    // was wrong, such as "(campo)" in the page test below.
    EXPECT_TRUE(erro.startsWith(QStringLiteral("O texto do QR Code PIX está incorreto"))) << erro.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Textos, QRCodeRuim, ::testing::ValuesIn(kQRCodesRuins), zorva::test::CaseName());

// The Itaú PIX sub-page of a stored row driven through its controls.
class PaginaPix : public Modalidades {
protected:
    // An override replaces the base set-up, so it is called first; the database and the script
    // used below come from it. Tests that change the row by SQL afterwards call abre() again
    // before they open the editor.
    void SetUp() override
    {
        Modalidades::SetUp();
        // The kind is CPF/CNPJ but the key is null, and the editor then puts in the supplier's
        // e-mail key. The tests that type a key therefore empty the memo first, or their text
        // would mix with that one.
        insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", 341}, {"MODALIDADE_PAGAMENTO", "45"}, {"VALOR", 100.0},
                               {"TIPO_CHAVE", "03"}, {"CHAVE_PIX", QVariant()}});
        abre();
        criaEditor();
    }
    // Runs acoes inside the open editor and then gives the changes up. The handler has to be
    // registered before AlteraRegistro, which opens the modal form and returns after it closes;
    // that is also why capturing acoes by reference holds.
    void naTela(const std::function<void(test::FormDriver&)>& acoes)
    {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& f) {
            acoes(f);
            // Queued before close(), since the question about changed data comes up while the form
            // is closing. Answering no means these tests check the row being edited and leave
            // nothing saved.
            script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
            f.close();
        });
        tela->AlteraRegistro(*modalidades);
    }
};

TEST_F(PaginaPix, CpfSoDigitosETelefoneComPrefixoAoTrocarOTipo)
{
    naTela([&](test::FormDriver& f) {
        EXPECT_TRUE(f.find<ui::TTabSheet>(QStringLiteral("tbPIX")).TabVisible());
        EXPECT_EQ(valor("CHAVE_PIX").toString(), QStringLiteral("financeiro@pecas.com.br")) << "the supplier's key";
        f.find<ui::TMemo>(QStringLiteral("memoChave")).setText(QString());
        f.type(QStringLiteral("memoChave"), QStringLiteral("529.982.247-25"));
        // Moving the focus is what runs the check on leaving the memo, so the field is read after
        // this line. The target is just another control of the page.
        EXPECT_TRUE(f.focus(QStringLiteral("dbValorItau")));
        EXPECT_EQ(valor("CHAVE_PIX").toString(), QStringLiteral("52998224725"));
        // The kind changes while a complete CPF is in the memo. Eleven digits could also be taken
        // for a phone without its prefix, so the key must be emptied and not carried over.
        f.choose(QStringLiteral("cxTipoChave"), QStringLiteral("Telefone"));
        EXPECT_TRUE(valor("CHAVE_PIX").isNull()) << "the Itaú page empties the key when the kind changes";
        EXPECT_EQ(tela->LimiteChavePixDe(QStringLiteral("memoChave")), 14);
        f.type(QStringLiteral("memoChave"), QStringLiteral("11987654321"));
        EXPECT_TRUE(f.focus(QStringLiteral("dbValorItau")));
        EXPECT_EQ(valor("CHAVE_PIX").toString(), QStringLiteral("+5511987654321"));
        EXPECT_EQ(valor("TIPO_CHAVE").toString(), QStringLiteral("01"));
    });
}

TEST_F(PaginaPix, ChaveRecusadaGuardaOFoco)
{
    naTela([&](test::FormDriver& f) {
        f.find<ui::TMemo>(QStringLiteral("memoChave")).setText(QString());
        f.type(QStringLiteral("memoChave"), QStringLiteral("52998224726"));
        // The answer is queued first because the message appears during the focus() call on the
        // next line.
        script.acknowledge(QStringLiteral("Tipo Chave CPF/CNPJ com dígito verificador inválido!") + kFavor);
        EXPECT_FALSE(f.focus(QStringLiteral("dbValorItau")));
        EXPECT_EQ(valor("CHAVE_PIX").toString(), QStringLiteral("52998224726")) << "the key stays as typed";
        // An empty key passes the check, so clearing the memo lets the user out of a field that
        // would not release the focus.
        f.find<ui::TMemo>(QStringLiteral("memoChave")).setText(QString());
        EXPECT_TRUE(f.focus(QStringLiteral("dbValorItau")));
    });
}

TEST_F(PaginaPix, QRCodeQueNaoEPixGuardaOFoco)
{
    // There is no WHERE, so the statement reaches all rows of the table, among them the 901 that
    // SetUp stored with modality 45.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR_MODALIDADE SET MODALIDADE_PAGAMENTO = '47'"));
    abre();
    naTela([&](test::FormDriver& f) {
        // Begins with a good first field, 00 with length 02 and value 01. What follows, " nao",
        // cannot be read as an identifier and a length, so the text is refused as a bad field
        // before a CRC matters.
        f.type(QStringLiteral("memoQRCode"), QStringLiteral("000201 nao e um QR Code"));
        script.acknowledge(QStringLiteral("O texto do QR Code PIX está incorreto (campo)") + kFavor);
        EXPECT_FALSE(f.focus(QStringLiteral("dbValorItau")));
        f.find<ui::TMemo>(QStringLiteral("memoQRCode")).setText(kQRCode);
        EXPECT_TRUE(f.focus(QStringLiteral("dbValorItau")));
        EXPECT_EQ(valor("PIX_QRCODE").toString(), kQRCode);
    });
}

TEST_F(PaginaPix, EmailGuardadoEmMinusculas)
{
    // The row starts as CPF/CNPJ, whose typing rule keeps digits alone; without this change the
    // letters of the address would not reach the memo.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR_MODALIDADE SET TIPO_CHAVE = '02'"));
    abre();
    naTela([&](test::FormDriver& f) {
        f.find<ui::TMemo>(QStringLiteral("memoChave")).setText(QString());
        f.type(QStringLiteral("memoChave"), QStringLiteral("Compras@Pecas.com.br"));
        EXPECT_TRUE(f.focus(QStringLiteral("dbValorItau")));
        EXPECT_EQ(valor("CHAVE_PIX").toString(), QStringLiteral("compras@pecas.com.br"));
    });
}

// The account type and the purpose of each PIX page, chosen through their controls and saved
// with the row; the purposes are the bank's list, caption for caption.
struct CasoPaginaPix {
    const char* nome;
    qint64 banco;
    const char* chave;
    const char* conta;
    const char* finalidade; // none on the Banrisul panel
    QString item;
    QString codigo;
    int itens;
};

// The banks' pages use different control names for the same columns, so the test finds the
// controls through this table. Values may differ for like purposes: Itaú has its own list of 11,
// while Bradesco under CNAB 240 and Sofisa share the list of 17.
const CasoPaginaPix kPaginasPix[] = {
    {"Itau", 341, "memoChave", "rgTipoConta", "cxDBRG_itau_pix", "Tributos", "22", 11},
    {"BradescoCnab240", 237, "DBM_chave_pix", "cxDBRG_tipo_conta", "cxDBRG_tipo_do_pagamento", "Pagamento a Fornecedores", "07", 17},
    {"Sofisa", 637, "edt_Sofisa_chave_pix", "cxDBRadioGroup34", "ckb_sofisa_tipo_do_pagamento",
     "Pagamento de prebenda (Remuneração a padres e sacerdotes)", "19", 17},
    {"Banrisul", 41, "edt_Banrisul_chave_pix", "ckb_Banrisul_tipo_conta_pix", nullptr, {}, {}, 0},
};

// Modalidades is already a test fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second ::testing::Test base and make the class ambiguous.
class PaginasPix : public Modalidades, public ::testing::WithParamInterface<CasoPaginaPix> {};

TEST_P(PaginasPix, TipoDeContaEFinalidadePelosControles)
{
    const CasoPaginaPix& caso = GetParam();
    // Bradesco's page depends on the layout recorded for the bank, so this is set before the
    // editor is created. The other cases run the statement too, but it does not touch their banks.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 237"));
    insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", caso.banco}, {"MODALIDADE_PAGAMENTO", "45"}, {"VALOR", 100.0},
                           {"TIPO_CHAVE", "03"}, {"CHAVE_PIX", "52998224725"}, {"CODIGO_COMPENSACAO", "009"}});
    abre();
    criaEditor();
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& f) {
        EXPECT_TRUE(f.focus(QLatin1String(caso.chave))) << "the user is past the paying bank";
        auto& conta = f.find<ui::TRadioGroup>(QLatin1String(caso.conta));
        EXPECT_EQ(conta.Items(), QStringList({"Conta Corrente", "Conta Pagamento", "Conta Poupança"}));
        f.choose(QLatin1String(caso.conta), QStringLiteral("Conta Pagamento"));
        EXPECT_EQ(valor("TIPO_CONTA").toString(), QStringLiteral("02"));
        // Banrisul's null name must not reach find(), so both the choice here and the check of the
        // stored purpose further down are skipped for it.
        if (caso.finalidade) {
            auto& finalidade = f.find<ui::TRadioGroup>(QLatin1String(caso.finalidade));
            EXPECT_EQ(finalidade.Items().size(), caso.itens);
            EXPECT_EQ(finalidade.title(), QStringLiteral("Tipo de serviço"));
            if (caso.itens == 17) {
                EXPECT_EQ(finalidade.Items().value(8), QStringLiteral("Repasse de Arrecadação/Pagamento de Tributos"));
                // Codes 14 and 15 are not in the list, so a code cannot be worked out from its
                // position: index 8 is "09", but index 13 is "16" and the last, index 16, is "19".
                EXPECT_EQ(finalidade.Values(), QStringList({"01", "02", "03", "04", "05", "06", "07", "08", "09", "10",
                                                            "11", "12", "13", "16", "17", "18", "19"}));
            }
            f.choose(QLatin1String(caso.finalidade), caso.item);
            EXPECT_EQ(valor("FINALIDADE_DOC").toString(), caso.codigo);
        }
        f.click(QStringLiteral("B_Grava"));
    });
    tela->AlteraRegistro(*modalidades);
    // Unlike the tests built on naTela, this one saves, so the values are read back from the
    // stored row once the editor is gone.
    EXPECT_EQ(gravado("TIPO_CONTA").toString(), QStringLiteral("02"));
    if (caso.finalidade) {
        EXPECT_EQ(gravado("FINALIDADE_DOC").toString(), caso.codigo);
    }
}

INSTANTIATE_TEST_SUITE_P(Paginas, PaginasPix, ::testing::ValuesIn(kPaginasPix), zorva::test::CaseName());

} // namespace
} // namespace zorva::modalidade_test
