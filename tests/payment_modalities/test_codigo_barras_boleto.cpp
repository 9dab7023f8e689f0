// Boleto codes on the boleto sub-pages: the checks of the entry, the split of the code into the
// modality columns by the row's layout type, and the field grid.
#include "FixtureModalidade.h"
#include "main/CaseName.h"

#include "interaction/FormDriver.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/CodigosBoleto.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <QCoreApplication>

namespace zorva::modalidade_test {
namespace {

// An Itaú boleto of 150,75, due factor 9876.
const QString kCodigo = QStringLiteral("34199987600000150751091234567801234567890001");
// The same boleto as its 47-digit line: 3419, free digits 1 to 5 and field digit 3 (positions 1 to
// 10); free digits 6 to 15 and field digit 7 (11 to 21); free digits 16 to 25 and field digit 5
// (22 to 32); general digit 9 (33); factor 9876 (34 to 37); value 0000015075 (38 to 47). The free
// field is positions 20 to 44 of kCodigo. The tests compare the two constants, so they have to
// change together.
const QString kLinha = QStringLiteral("34191091233456780123745678900015998760000015075");

// Makes a wrong digit without changing the length, so that a case fails on the digit and not on
// the count. Positions count from 1, as in the boleto layout, and must lie inside the text.
QString troca(QString texto, int posicao)
{
    // One more, with 9 going round to 0: troca(kCodigo, 5) turns the general digit 9 into 0, and
    // troca(kCodigo, 15) turns the 1 of 0000015075 into 2, a value of 250,75. The result differs
    // from the digit that was there, whichever digit it was.
    texto[posicao - 1] = QChar(u'0' + (texto[posicao - 1].digitValue() + 1) % 10);
    return texto;
}

// Replaces one character by a chosen one, with the same 1-based positions as troca. It takes
// characters that are not digits too, for the entries the editor has to refuse, and puts in the
// recalculated general digit where a changed line has to pass.
QString poe(QString texto, int posicao, QChar c)
{
    texto[posicao - 1] = c;
    return texto;
}

// The general digit of kCodigo (position 5, "9"): modulus 11 over the other 43 digits, weights
// 2 to 9 from the right and again: the weighted sum is 937 = 85 x 11 + 2, 11 - 2 = 9. The line's
// field digits cover the free field only; its last field (due factor and value) is checked by
// that general digit alone:
// - the value's last digit (bar-code position 19, weight 3) one more: 940 = 85 x 11 + 5, digit 6;
// - the factor's last digit (bar-code position 9, weight 5) one more: 942 = 85 x 11 + 7, digit 4.
const QString kLinhaValorMudado = troca(kLinha, 47);
// Position 37 closes the factor, so 9876 becomes 9877, as position 47 above turns 150,75 into
// 150,76. Both constants are built from kLinha and used again in kEntradas; globals of one source
// file are initialised in the order they are written, so they must stay between the two.
const QString kLinhaFatorMudado = troca(kLinha, 37);
// The line as the boleto prints it.
const QString kLinhaImpressa = QStringLiteral("34191.09123 34567.801237 45678.900015 9 98760000015075");

// Adds to the modality fixture one layout type with its cuts, and a way to run a test's steps
// inside the modal editor. A test calls edita with the steps as a lambda, looks at the columns and
// the grid while the form is open, and reads the stored row once edita has returned.
class Boleto : public Modalidades {
protected:
    // The base set-up goes first, since it provides the database that the statements below fill.
    void SetUp() override
    {
        Modalidades::SetUp();
        // With no WHERE clause, the titles already in the table all take the boleto's amount, the
        // same 150.75 that edita gives the modality.
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET VALOR = 150.75"));
        // The type belongs to bank 237, the supplier's bank in edita, and not to 341, which pays:
        // the layout types offered are those of the supplier's bank.
        db.insert(QStringLiteral("ZORVA_FIN.TIPO_CODBAR"), {{"ID_TIPO_CODBAR", 1}, {"CODIGO_BANCO", 237}, {"DESCRICAO", "PADRÃO FEBRABAN"}});
        int id = 0;
        // One cut of the layout: `tamanho` characters from the 1-based `posicao`, written to the
        // column `nome`. Tipo 0 cuts the bar code and tipo 1 the typed line. The ids run from 1 to
        // 10 here, which is why tests that add a cut of their own take ids such as 50 and 99.
        const auto campo = [&](int tipo, int ordem, const char* nome, int posicao, int tamanho, const char* descricao) {
            db.insert(QStringLiteral("ZORVA_FIN.CONFIG_BOLETO"),
                      {{"ID_CONFIG_BOLETO", ++id}, {"ID_TIPO_CODBAR", 1}, {"TIPO", tipo}, {"ORDEM", ordem},
                       {"NOME_CAMPO", nome}, {"POSICAO", posicao}, {"TAMANHO", tamanho}, {"DESCRICAO", descricao}});
        };
        campo(0, 1, "CODIGO_BANCO", 1, 3, "Banco");
        campo(0, 2, "MOEDA", 4, 1, "Moeda");
        campo(0, 3, "DIGITO_CODIGO_BARRA", 5, 1, "Dígito");
        campo(0, 4, "FATOR_VENCIMENTO", 6, 4, "Fator de Vencimento");
        campo(0, 5, "VALOR_DOCUMENTO", 10, 10, "Valor");
        // Two cuts feed this one column and are joined by ORDEM: positions 20 to 24 give 10912 and
        // positions 30 to 33 give 8012, so the column gets 109128012. The second cut is also the
        // one that reaches furthest, to 30 + 4 - 1 = 33.
        campo(0, 6, "NOSSO_NUMERO", 20, 5, "Nosso Número");
        campo(0, 7, "NOSSO_NUMERO", 30, 4, "Nosso Número");
        campo(0, 8, "CARTEIRA", 25, 3, "Carteira");
        // The typed line has cuts of its own, as the same data sits elsewhere in it: the value is
        // at 38 to 47 here and at 10 to 19 in the bar code.
        campo(1, 1, "CODIGO_BANCO", 1, 3, "Banco");
        campo(1, 2, "VALOR_DOCUMENTO", 38, 10, "Valor");
    }

    // The stored Itaú row of modality `modalidade` shown in the editor and driven; closed
    // without saving when the driver leaves it open.
    void edita(const char* modalidade, const test::Values& colunas, const std::function<void(test::FormDriver&)>& acoes,
               qint64 banco = 341)
    {
        // The caller's columns are laid over these defaults, so a test can empty one of them by
        // passing a null QVariant, as SemTipoDeLeiauteAvisaENaoDivide does with ID_TIPO_CODBAR.
        insereModalidade(901, test::Com({{"CODIGO_BANCO_MODALIDADE", banco}, {"MODALIDADE_PAGAMENTO", modalidade},
                                         {"VALOR", 150.75}, {"CODIGO_BANCO_FORNECEDOR", 237}, {"ID_TIPO_CODBAR", 1}},
                                        colunas));
        // The row has to be in the table before the query is opened, and the query open before the
        // editor is built on it.
        abre();
        criaEditor();
        // Registered before AlteraRegistro, which shows the modal form and comes back when it has
        // closed. The lambda holds `acoes` by reference, which is enough because it runs while
        // edita is still on the stack.
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& f) {
            acoes(f);
            // A test that clicked B_Grava has already closed the form. Otherwise the pending edit
            // is cancelled first, so that closing finds no change left to ask about or store.
            if (f.isOpen()) {
                modalidades->Cancel();
                f.close();
            }
        });
        tela->AlteraRegistro(*modalidades);
    }
    // The field grid as "description=value" texts, in the order of the rows. The walk leaves the
    // cursor at the end, so a test that goes on to edit a row must Locate it again.
    QStringList grade()
    {
        QStringList linhas;
        // A grid query that is not open counts as no rows, so a test can take a picture of the
        // grid before anything was split.
        if (!tela->Q_Grid->Active())
            return linhas;
        for (tela->Q_Grid->First(); !tela->Q_Grid->Eof(); tela->Q_Grid->Next())
            linhas << tela->Q_Grid->FieldByName(QStringLiteral("DESCRICAO_CAMPO")).AsString() + u'='
                          + tela->Q_Grid->FieldByName(QStringLiteral("VALOR_CAMPO")).AsString();
        return linhas;
    }
};

TEST_F(Boleto, EnterDivideOCodigoNasColunasDoLeiaute)
{
    // The column starts with a value that no cut of kCodigo gives, so finding 345 (positions 25 to
    // 27) shows that the split wrote over it.
    edita("31", {{"CARTEIRA", "XYZ"}}, [&](test::FormDriver& f) {
        f.type(QStringLiteral("edtCodBarItau"), kCodigo);
        f.pressKey(Qt::Key_Return);
        EXPECT_EQ(valor("CODIGO_BANCO").toLongLong(), 341);
        EXPECT_EQ(valor("MOEDA").toString(), QStringLiteral("9"));
        EXPECT_EQ(valor("FATOR_VENCIMENTO").toString(), QStringLiteral("9876"));
        EXPECT_EQ(valor("VALOR_DOCUMENTO").toDouble(), 150.75);
        EXPECT_EQ(valor("NOSSO_NUMERO").toString(), kCodigo.mid(19, 5) + kCodigo.mid(29, 4)) << "the layout's cuts joined in order";
        EXPECT_EQ(valor("CARTEIRA").toString(), kCodigo.mid(24, 3));
        const QStringList linhas = grade();
        // Eight cuts of tipo 0 make seven rows, because the two NOSSO_NUMERO cuts share one.
        EXPECT_EQ(linhas.size(), 7) << linhas.join(u';').toStdString();
        EXPECT_TRUE(linhas.contains(QStringLiteral("Valor=150,75"))) << linhas.join(u';').toStdString();
        f.click(QStringLiteral("B_Grava"));
    });
    // Read after the form has closed, so these come from the table and show that B_Grava stored
    // what the split had put into the columns.
    EXPECT_EQ(gravado("VALOR_DOCUMENTO").toDouble(), 150.75);
    EXPECT_EQ(gravado("NOSSO_NUMERO").toString(), kCodigo.mid(19, 5) + kCodigo.mid(29, 4));
}

// A date column cut from the due factor: the date the factor stands for on the day the code is
// read, on both sides of the factor's restart at 1000 after 9999 (21/02/2025).
struct CasoFator {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters and
    // digits.
    const char* nome;
    // Exactly four digits: the text takes the place of positions 6 to 9, and another length would
    // shift the value and the free field.
    const char* fator;
    // The day the test's clock is set to. It decides between the two dates a factor can mean: 1000
    // read on 01/06/2000 is 03/07/2000, but read on 01/03/2025 it is 22/02/2025.
    QDate lidoEm;
    QDate vencimento; // null: no due date
};

// The cases stand close to the restart, where one day matters: 9999 is 21/02/2025, 1000 is the day
// after and 1001 the next. 9876 lies 123 days before 9999, which gives 21/10/2024. The case read
// at the end of 2026 shows that a date long past is still taken from the second run.
const CasoFator kFatores[] = {
    {"AntesDoReinicio", "9876", {2024, 10, 1}, {2024, 10, 21}},
    {"UltimoFatorDoPrimeiroCiclo", "9999", {2025, 2, 10}, {2025, 2, 21}},
    {"MilDepoisDoReinicio", "1000", {2025, 3, 1}, {2025, 2, 22}},
    {"MilNoPrimeiroCiclo", "1000", {2000, 6, 1}, {2000, 7, 3}},
    {"MilEUmLidoAnosDepois", "1001", {2026, 12, 18}, {2025, 2, 23}},
    {"ZeroSemVencimento", "0000", {2025, 3, 1}, {}},
};

// Inherits the layout and edita from Boleto and takes one CasoFator for each run.
class FatorVencimento : public Boleto, public ::testing::WithParamInterface<CasoFator> {};

TEST_P(FatorVencimento, DataDoFatorNaColunaDeData)
{
    const CasoFator& caso = GetParam();
    // A second cut over the same positions 6 to 9, this time into a date column: the same four
    // digits have to arrive as digits in one column and as a date in the other.
    db.insert(QStringLiteral("ZORVA_FIN.CONFIG_BOLETO"),
              {{"ID_CONFIG_BOLETO", 50}, {"ID_TIPO_CODBAR", 1}, {"TIPO", 0}, {"ORDEM", 9},
               {"NOME_CAMPO", "DATA_VENCIMENTO_BOLETO"}, {"POSICAO", 6}, {"TAMANHO", 4}, {"DESCRICAO", "Vencimento"}});
    script.setNow(QDateTime(caso.lidoEm, QTime(10, 0)));
    // The new factor makes the general digit of kCodigo wrong, so it is worked out again. The
    // digit being replaced still stands in position 5 during the call, which does no harm, as the
    // modulus runs over the other 43 digits.
    QString codigo = kCodigo.left(5) + QLatin1String(caso.fator) + kCodigo.mid(9);
    codigo[4] = QChar(u'0' + DigitoGeralCodigoBarras(codigo));
    // 01/01/2030 is the answer of no case. The column must therefore have been written, and for
    // factor 0000 it must have been emptied, since a null value gives the invalid date that the
    // case expects.
    edita("31", {{"DATA_VENCIMENTO_BOLETO", QDateTime(QDate(2030, 1, 1), QTime(0, 0))}}, [&](test::FormDriver& f) {
        f.type(QStringLiteral("edtCodBarItau"), codigo);
        f.pressKey(Qt::Key_Return);
        EXPECT_EQ(valor("FATOR_VENCIMENTO").toString(), QLatin1String(caso.fator)) << "the digits kept as they are";
        EXPECT_EQ(valor("DATA_VENCIMENTO_BOLETO").toDateTime().date(), caso.vencimento);
        // The grid is compared in the form the user reads, dd/MM/yyyy, and a column without a date
        // shows as a single blank.
        const QStringList linhas = grade();
        EXPECT_TRUE(linhas.contains(QStringLiteral("Vencimento=")
                                    + (caso.vencimento.isValid() ? caso.vencimento.toString(QStringLiteral("dd/MM/yyyy"))
                                                                 : QStringLiteral(" "))))
            << linhas.join(u';').toStdString();
        // The factor's own row reads as the date too; factor 0 (no due date) stays as it is.
        EXPECT_TRUE(linhas.contains(QStringLiteral("Fator de Vencimento=")
                                    + (caso.vencimento.isValid() ? caso.vencimento.toString(QStringLiteral("dd/MM/yyyy"))
                                                                 : QLatin1String(caso.fator))))
            << linhas.join(u';').toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(Leiaute, FatorVencimento, ::testing::ValuesIn(kFatores), test::CaseName());

TEST_F(Boleto, CodigoCurtoParaOLeiauteNaoMudaNada)
{
    // The 32 digits stop one short of the last cut, which ends at 33. The first NOSSO_NUMERO cut
    // (20 to 24) would still fit, so "ANTES" staying shows that the column is not filled by
    // halves.
    edita("31", {{"NOSSO_NUMERO", "ANTES"}}, [&](test::FormDriver& f) {
        f.type(QStringLiteral("edtCodBarItau"), kCodigo.left(32));
        // The answer is queued before the key is pressed, because the message is modal and comes
        // up while pressKey is still running.
        script.acknowledge(QStringLiteral("Existem campos parametrizados que vão até a posição 33 e o código de barras "
                                          "informado possui apenas 32 posições."));
        f.pressKey(Qt::Key_Return);
        EXPECT_EQ(valor("NOSSO_NUMERO").toString(), QStringLiteral("ANTES"));
    });
}

TEST_F(Boleto, ExclamacaoOuVazioNaoDivide)
{
    edita("31", {{"NOSSO_NUMERO", "ANTES"}}, [&](test::FormDriver& f) {
        f.type(QStringLiteral("edtCodBarItau"), QStringLiteral("!"));
        // Taken after the typing and before Enter, so the comparison below covers what Enter does
        // and nothing else.
        const QStringList antes = grade();
        script.acknowledge(QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!"));
        f.pressKey(Qt::Key_Return);
        EXPECT_EQ(valor("NOSSO_NUMERO").toString(), QStringLiteral("ANTES"));
        EXPECT_EQ(grade(), antes) << "the grid is not rebuilt";
    });
}

// A code split without a layout type would fill nothing: the user is sent to the type first.
TEST_F(Boleto, SemTipoDeLeiauteAvisaENaoDivide)
{
    edita("31", {{"ID_TIPO_CODBAR", QVariant()}, {"NOSSO_NUMERO", "ANTES"}}, [&](test::FormDriver& f) {
        f.type(QStringLiteral("edtCodBarItau"), kCodigo);
        script.acknowledge(QStringLiteral("Informe o tipo de código de barras para continuar!"));
        f.pressKey(Qt::Key_Return);
        EXPECT_EQ(valor("NOSSO_NUMERO").toString(), QStringLiteral("ANTES"));
        // The focus may be moved by an event still in the queue; the queue is emptied before the
        // active control is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(tela->ActiveControl(), &f.find<QWidget>(QStringLiteral("dbtTipoCodBarItau")));
        EXPECT_EQ(script.prompts().back().title, QStringLiteral(".:: Advertência ::."));
    });
}

// The clear button beside the code edit shows what it does and empties the edit, which takes
// the focus; the columns already split keep their values.
TEST_F(Boleto, BotaoLimparEsvaziaOCodigo)
{
    edita("31", {}, [&](test::FormDriver& f) {
        f.type(QStringLiteral("edtCodBarItau"), kCodigo);
        f.pressKey(Qt::Key_Return);
        // The split has to have happened, or there would be no value for the clear button to leave
        // alone. A failed ASSERT leaves just this lambda, and edita still cancels and closes the
        // form.
        ASSERT_EQ(valor("VALOR_DOCUMENTO").toDouble(), 150.75);
        auto& limpa = f.find<ui::TSpeedButton>(QStringLiteral("SpeedButton22"));
        EXPECT_EQ(limpa.Caption(), QStringLiteral("Limpar"));
        f.click(QStringLiteral("SpeedButton22"));
        EXPECT_TRUE(f.find<ui::TEdit>(QStringLiteral("edtCodBarItau")).text().isEmpty());
        QCoreApplication::processEvents();
        EXPECT_EQ(tela->ActiveControl(), &f.find<QWidget>(QStringLiteral("edtCodBarItau")));
        EXPECT_EQ(valor("VALOR_DOCUMENTO").toDouble(), 150.75);
    });
}

// A layout is data, and one of its rows can name a column that identifies the modality's title.
// Here a cut would write 341, the first three digits, over the title's key; the message names the
// column and the key stays kTitulo.
TEST_F(Boleto, LeiauteNaoPodeAlterarAChaveDaLinha)
{
    db.insert(QStringLiteral("ZORVA_FIN.CONFIG_BOLETO"),
              {{"ID_CONFIG_BOLETO", 99}, {"ID_TIPO_CODBAR", 1}, {"TIPO", 0}, {"ORDEM", 9},
               {"NOME_CAMPO", "SEQUENCIAL_TITULO_PAGAR"}, {"POSICAO", 1}, {"TAMANHO", 3}, {"DESCRICAO", "Título"}});
    edita("31", {}, [&](test::FormDriver& f) {
        f.type(QStringLiteral("edtCodBarItau"), kCodigo);
        script.acknowledge(QStringLiteral("não pode alterar a coluna SEQUENCIAL_TITULO_PAGAR"));
        f.pressKey(Qt::Key_Return);
        EXPECT_EQ(valor("SEQUENCIAL_TITULO_PAGAR").toLongLong(), kTitulo);
    });
}

TEST_F(Boleto, LinhaDigitavelDivideAoSair)
{
    edita("31", {}, [&](test::FormDriver& f) {
        // Changing the layout radio rebuilds the grid from the cuts of tipo 1, which are two,
        // before a code has been typed. The label above the edit changes with it.
        f.choose(QStringLiteral("rgTipoLayoutItau"), QStringLiteral("Linha Digitável"));
        EXPECT_EQ(f.find<ui::TLabel>(QStringLiteral("lblCodBarItau")).Caption(), QStringLiteral("Linha Digitável"));
        const QStringList antes = grade();
        EXPECT_EQ(antes.size(), 2);
        EXPECT_TRUE(antes.contains(QStringLiteral("Valor=0"))) << antes.join(u';').toStdString();
        EXPECT_TRUE(antes.contains(QStringLiteral("Banco= "))) << "an empty column shows one blank";
        f.type(QStringLiteral("edtCodBarItau"), kLinha);
        // No Enter here: moving the focus away is enough to check the line and split it. Positions
        // 38 to 47, 0000015075, become 150.75 with the last two digits as cents.
        EXPECT_TRUE(f.focus(QStringLiteral("dbtTipoCodBarItau")));
        EXPECT_EQ(valor("VALOR_DOCUMENTO").toDouble(), 150.75);
    });
}

// One text typed into the Itaú code edit and the message it must raise when the edit is left.
struct CasoEntrada {
    const char* nome;
    const char* modalidade;
    // Chooses the layout radio's "Linha Digitável" before typing; false leaves the radio on the
    // bar code.
    bool linha;
    QString texto;
    QString mensagem; // empty: the edit is left
};

// Each wrong entry breaks one rule. The letter, dot, hyphen and slash replace a character, so the
// length stays right and the digits rule answers. Positions 10, 21 and 32 of the line are its
// three field digits, and 33 is its general digit, which the spaces and dots of the printed line
// move to 39. A changed value or factor passes the field digits, and is accepted once position 33
// carries the digit that belongs to it.
const CasoEntrada kEntradas[] = {
    {"CodigoValido", "31", false, kCodigo, {}},
    {"DigitoGeralErrado", "31", false, troca(kCodigo, 5),
     QStringLiteral("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!")},
    {"ValorAlterado", "31", false, troca(kCodigo, 15),
     QStringLiteral("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!")},
    {"CodigoCurto", "31", false, kCodigo.left(43), QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!")},
    {"CodigoComLetra", "31", false, kCodigo.left(20) + u'A' + kCodigo.mid(21),
     QStringLiteral("Atenção! O Código de Barra deve conter somente dígitos!")},
    {"LinhaValida", "31", true, kLinha, {}},
    {"LinhaPrimeiroCampo", "31", true, troca(kLinha, 10),
     QStringLiteral("Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!")},
    {"LinhaSegundoCampo", "31", true, troca(kLinha, 21),
     QStringLiteral("Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!")},
    {"LinhaTerceiroCampo", "31", true, troca(kLinha, 32),
     QStringLiteral("Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!")},
    {"LinhaCurta", "31", true, kLinha.left(46), QStringLiteral("Atenção! Quantidade de dígitos da Linha Digitável Incorreta!")},
    {"LinhaValorMudadoDigitoGeralAntigo", "31", true, kLinhaValorMudado,
     QStringLiteral("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!")},
    {"LinhaValorMudadoDigitoGeralRefeito", "31", true, poe(kLinhaValorMudado, 33, u'6'), {}},
    {"LinhaFatorMudadoDigitoGeralAntigo", "31", true, kLinhaFatorMudado,
     QStringLiteral("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!")},
    {"LinhaFatorMudadoDigitoGeralRefeito", "31", true, poe(kLinhaFatorMudado, 33, u'4'), {}},
    {"LinhaComoImpressa", "31", true, kLinhaImpressa, {}},
    {"LinhaImpressaComDigitoGeralErrado", "31", true, poe(kLinhaImpressa, 39, u'8'),
     QStringLiteral("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!")},
    {"LinhaComHifen", "31", true, poe(kLinha, 12, u'-'), QStringLiteral("Atenção! A Linha Digitável deve conter somente dígitos!")},
    {"LinhaImpressaComBarra", "31", true, poe(kLinhaImpressa, 2, u'/'),
     QStringLiteral("Atenção! A Linha Digitável deve conter somente dígitos!")},
    {"CodigoComPontos", "31", false, kCodigo.left(10) + u'.' + kCodigo.mid(11),
     QStringLiteral("Atenção! O Código de Barra deve conter somente dígitos!")},
};

class EntradaBoleto : public Boleto, public ::testing::WithParamInterface<CasoEntrada> {};

TEST_P(EntradaBoleto, ConfereAoSairDoCodigo)
{
    const CasoEntrada& caso = GetParam();
    edita(caso.modalidade, {}, [&](test::FormDriver& f) {
        if (caso.linha)
            f.choose(QStringLiteral("rgTipoLayoutItau"), QStringLiteral("Linha Digitável"));
        f.type(QStringLiteral("edtCodBarItau"), caso.texto);
        // An answer is queued just for the cases that expect a message; a valid entry must leave
        // without one.
        if (!caso.mensagem.isEmpty())
            script.acknowledge(caso.mensagem);
        // focus tells whether the move succeeded, so a refused entry must give false and a valid
        // one true.
        EXPECT_EQ(f.focus(QStringLiteral("dbtTipoCodBarItau")), caso.mensagem.isEmpty());
    });
}

INSTANTIATE_TEST_SUITE_P(Itau, EntradaBoleto, ::testing::ValuesIn(kEntradas), test::CaseName());

// The exits of the boleto sub-pages that refuse the leave with a message and send the focus to
// the field the message names: the move they ask for does not leave the edit again (which showed
// the message again, for ever), and a second leave of the edit is judged again, one message
// each time.
struct CasoSaidaRecusada {
    // As in CasoFator, the name of the test case.
    const char* nome;
    const char* modalidade;
    // The paying bank. Together with the modality it selects the sub-page whose controls the other
    // fields name: 31 with 341 for Itaú, 30 with 33 for Santander, CAB with 422 for Safra.
    qint64 banco;
    const char* layout; // the layout radio put on "Linha Digitável"; null: left on the bar code
    const char* vazia;  // the column emptied once the edit has the focus
    const char* edit;
    // Empty when the field under test is not the code edit: it is then just given the focus and
    // nothing is typed.
    QString texto;
    const char* rumo; // where the user goes
    const char* mensagem;
    const char* alvo; // where the focus is sent
};

// The first two cases leave a line without a layout type, the third leaves a code without the
// supplier's bank, and the last leaves the type field itself without that bank. In each case
// `alvo` differs from `rumo`, so the test can tell the field the user asked for from the one the
// message sends him to.
const CasoSaidaRecusada kSaidasRecusadas[] = {
    {"LinhaSemTipoDeCodigo", "31", 341, "rgTipoLayoutItau", "ID_TIPO_CODBAR", "edtCodBarItau", kLinha,
     "dbtCodBancoFornItau", "Informe o tipo de código de barras para continuar!", "dbtTipoCodBarItau"},
    {"LinhaSemTipoDeCodigoSantander", "30", 33, "rgTipoLayoutSantander", "ID_TIPO_CODBAR", "edtCodBarSantander", kLinha,
     "dbtCodBancoFornSantander", "Informe o tipo de código de barras para continuar!", "dbtTipoCodBarSantander"},
    {"CodigoSemBancoDoFornecedor", "CAB", 422, nullptr, "CODIGO_BANCO_FORNECEDOR", "edtSafraCodBarraTT", kCodigo,
     "edtSafraTipoCodBarraTT", "Informe o banco do fornecedor/pagamento para continuar!", "edtSafraBancoFornecedorTT"},
    {"TipoSemBancoDoFornecedor", "31", 341, nullptr, "CODIGO_BANCO_FORNECEDOR", "dbtTipoCodBarItau", {},
     "edtCodBarItau", "Informe o banco do fornecedor/pagamento para continuar!", "dbtCodBancoFornItau"},
};

class SaidaRecusada : public Boleto, public ::testing::WithParamInterface<CasoSaidaRecusada> {};

TEST_P(SaidaRecusada, UmaMensagemPorSaidaESemVoltarASair)
{
    const CasoSaidaRecusada& caso = GetParam();
    edita(caso.modalidade, {}, [&](test::FormDriver& f) {
        if (caso.layout)
            f.choose(QLatin1String(caso.layout), QStringLiteral("Linha Digitável"));
        if (caso.texto.isEmpty())
            ASSERT_TRUE(f.focus(QLatin1String(caso.edit)));
        else
            f.type(QLatin1String(caso.edit), caso.texto);
        // Kept so that it can be put back between the leaves: the layout type or the supplier's
        // bank that the row came with.
        const QVariant dado = valor(caso.vazia);
        // Two rounds, since a guard that stopped the repeated message but stayed set would let the
        // second leave pass without a check.
        for (int saida = 1; saida <= 2; ++saida) {
            SCOPED_TRACE(saida);
            define(caso.vazia, QVariant());
            // Counted anew in each round, so that the second leave has to bring exactly one
            // message of its own.
            const size_t antes = script.prompts().size();
            script.acknowledge(QString::fromUtf8(caso.mensagem));
            EXPECT_FALSE(f.focus(QLatin1String(caso.rumo))) << "the leave is refused";
            // Lets the queued focus moves run, together with the exits they could set off. A
            // message repeated by them would show up in the count below.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            EXPECT_EQ(script.prompts().size(), antes + 1) << "one message for the leave";
            EXPECT_TRUE(script.scriptDone());
            EXPECT_EQ(tela->ActiveControl(), &f.find<QWidget>(QLatin1String(caso.alvo)));
            // The user gives what was missing and comes back to the edit, for the second leave.
            define(caso.vazia, dado);
            ASSERT_TRUE(f.focus(QLatin1String(caso.edit)));
        }
    }, caso.banco);
}

INSTANTIATE_TEST_SUITE_P(Boleto, SaidaRecusada, ::testing::ValuesIn(kSaidasRecusadas), test::CaseName());

// A line pasted as printed is taken as its digits: the edit shows them and the split reads them.
TEST_F(Boleto, LinhaImpressaViraDigitosEDivide)
{
    edita("31", {}, [&](test::FormDriver& f) {
        f.choose(QStringLiteral("rgTipoLayoutItau"), QStringLiteral("Linha Digitável"));
        f.type(QStringLiteral("edtCodBarItau"), kLinhaImpressa);
        EXPECT_TRUE(f.focus(QStringLiteral("dbtTipoCodBarItau")));
        // The three dots and four spaces are gone: 54 characters typed, 47 left in the edit.
        EXPECT_EQ(f.find<ui::TEdit>(QStringLiteral("edtCodBarItau")).text(), kLinha);
        EXPECT_EQ(valor("VALOR_DOCUMENTO").toDouble(), 150.75);
    });
}

// A line whose value was mistyped (the field digits still right) stores no bar code.
TEST_F(Boleto, SantanderNaoGuardaCodigoDeLinhaComValorMudado)
{
    // "ANTES" tells a column left alone from one that was emptied or written.
    edita("30", {{"CODIGO_BARRA_BOLETO", "ANTES"}}, [&](test::FormDriver& f) {
        f.choose(QStringLiteral("rgTipoLayoutSantander"), QStringLiteral("Linha Digitável"));
        f.type(QStringLiteral("edtCodBarSantander"), kLinhaValorMudado);
        script.acknowledge(QStringLiteral("Dígito verificador do Código de Barras não confere!"));
        EXPECT_FALSE(f.focus(QStringLiteral("dbtTipoCodBarSantander")));
        EXPECT_EQ(valor("CODIGO_BARRA_BOLETO").toString(), QStringLiteral("ANTES"));
        EXPECT_EQ(valor("VALOR_DOCUMENTO").toDouble(), 0.0) << "nothing split";
    }, 33);
}

// The grid shows the amount with its thousands separator and the due factor as its date; what
// the user writes there in the same forms goes back as the amount and the factor.
TEST_F(Boleto, GradeMostraValorEVencimentoComoOUsuarioLe)
{
    // The clock goes first, because both directions depend on it: the factor shown as a date and
    // the date turned back into a factor.
    script.setNow(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
    // Value 1.234,56 and factor 1000 (22/02/2025, the first day after the restart), kCodigo's
    // free field: the weighted sum of the 43 digits is 763 = 69 x 11 + 4, general digit 11 - 4 = 7.
    const QString codigo = QStringLiteral("34197") + QStringLiteral("1000") + QStringLiteral("0000123456") + kCodigo.mid(19);
    edita("31", {}, [&](test::FormDriver& f) {
        f.type(QStringLiteral("edtCodBarItau"), codigo);
        f.pressKey(Qt::Key_Return);
        const QStringList linhas = grade();
        EXPECT_TRUE(linhas.contains(QStringLiteral("Valor=1.234,56"))) << linhas.join(u';').toStdString();
        EXPECT_TRUE(linhas.contains(QStringLiteral("Fator de Vencimento=22/02/2025"))) << linhas.join(u';').toStdString();
        // Corrects one grid row as the user would: find it by its column name, write the shown
        // value and post. SetaValorCampoBoleto then carries the posted value to the modality's
        // column. Locate is needed because grade() has left the cursor at the end.
        const auto corrige = [&](const char* coluna, const QString& texto) {
            ASSERT_TRUE(tela->Q_Grid->Locate(QStringLiteral("NOME_CAMPO"), QLatin1String(coluna)));
            tela->Q_Grid->Edit();
            tela->Q_Grid->FieldByName(QStringLiteral("VALOR_CAMPO")).SetAsString(texto);
            tela->Q_Grid->Post();
            tela->SetaValorCampoBoleto(false);
        };
        corrige("VALOR_DOCUMENTO", QStringLiteral("2.345,67"));
        EXPECT_DOUBLE_EQ(valor("VALOR_DOCUMENTO").toDouble(), 2345.67);
        // 21/02/2025 is the last day of the first run of the factor: 9999.
        corrige("FATOR_VENCIMENTO", QStringLiteral("21/02/2025"));
        EXPECT_EQ(valor("FATOR_VENCIMENTO").toString(), QStringLiteral("9999"));
        corrige("FATOR_VENCIMENTO", QStringLiteral("23/02/2025"));
        EXPECT_EQ(valor("FATOR_VENCIMENTO").toString(), QStringLiteral("1001"));
        corrige("FATOR_VENCIMENTO", QStringLiteral("1234"));
        EXPECT_EQ(valor("FATOR_VENCIMENTO").toString(), QStringLiteral("1234")) << "digits stay digits";
    });
}

TEST_F(Boleto, SantanderGuardaOCodigoDaLinha)
{
    edita("30", {}, [&](test::FormDriver& f) {
        f.choose(QStringLiteral("rgTipoLayoutSantander"), QStringLiteral("Linha Digitável"));
        f.type(QStringLiteral("edtCodBarSantander"), kLinha);
        EXPECT_TRUE(f.focus(QStringLiteral("dbtTipoCodBarSantander")));
        // The bar code is put together again from the line: 3419, the general digit 9 from
        // position 33, 98760000015075 from 34 to 47, then the free digits 10912, 3456780123 and
        // 4567890001 without their field digits. That gives kCodigo.
        EXPECT_EQ(valor("CODIGO_BARRA_BOLETO").toString(), kCodigo);
    }, 33);
}

TEST_F(Boleto, SafraSemBancoDoFornecedorAvisaAntes)
{
    edita("CAB", {}, [&](test::FormDriver& f) {
        // The edit gets the focus before the bank is emptied, so that the leave under test is the
        // one from the code edit.
        EXPECT_TRUE(f.focus(QStringLiteral("edtSafraCodBarraTT")));
        define("CODIGO_BANCO_FORNECEDOR", QVariant());
        // The general digit is wrong as well, 0 instead of 9. The one message expected is about
        // the bank, which shows that the bank is asked for before the code is checked.
        f.type(QStringLiteral("edtSafraCodBarraTT"), troca(kCodigo, 5));
        script.acknowledge(QStringLiteral("Informe o banco do fornecedor/pagamento para continuar!"));
        EXPECT_FALSE(f.focus(QStringLiteral("edtSafraTipoCodBarraTT")));
    }, 422);
}

TEST_F(Boleto, GradeCorrigeAColunaEColunaVaziaFicaNula)
{
    edita("31", {{"CARTEIRA", QVariant()}}, [&](test::FormDriver& f) {
        f.type(QStringLiteral("edtCodBarItau"), kCodigo);
        f.pressKey(Qt::Key_Return);
        ASSERT_TRUE(tela->Q_Grid->Locate(QStringLiteral("NOME_CAMPO"), QStringLiteral("NOSSO_NUMERO")));
        tela->Q_Grid->Edit();
        tela->Q_Grid->FieldByName(QStringLiteral("VALOR_CAMPO")).SetAsString(QStringLiteral("777"));
        tela->Q_Grid->Post();
        tela->SetaValorCampoBoleto(false);
        EXPECT_EQ(valor("NOSSO_NUMERO").toString(), QStringLiteral("777"));
        ASSERT_TRUE(tela->Q_Grid->Locate(QStringLiteral("NOME_CAMPO"), QStringLiteral("CARTEIRA")));
        tela->Q_Grid->Edit();
        // One blank is how the grid shows an empty column, so writing it back has to mean "no
        // value" and not a text of one space. The split had filled the column with 345.
        tela->Q_Grid->FieldByName(QStringLiteral("VALOR_CAMPO")).SetAsString(QStringLiteral(" "));
        tela->Q_Grid->Post();
        tela->SetaValorCampoBoleto(false);
        EXPECT_TRUE(valor("CARTEIRA").isNull());
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(gravado("NOSSO_NUMERO").toString(), QStringLiteral("777"));
    EXPECT_TRUE(gravado("CARTEIRA").isNull()) << "an empty text column stays null: " << gravado("CARTEIRA").toString().toStdString();
}

TEST_F(Boleto, GradeNaoGanhaLinhas)
{
    edita("31", {}, [&](test::FormDriver& f) {
        f.type(QStringLiteral("edtCodBarItau"), kCodigo);
        f.pressKey(Qt::Key_Return);
        const int linhas = grade().size();
        // The grid's rows come from the layout, so adding one by hand is stopped with ui::Abort,
        // and the count afterwards shows that no half-made row was left.
        EXPECT_THROW(tela->Q_Grid->Append(), ui::Abort);
        EXPECT_EQ(grade().size(), linhas);
    });
}

TEST_F(Boleto, PesquisaEscolheOTipoDoBancoDoFornecedor)
{
    // The search screens are created before the editor opens and released after it has closed, as
    // the button inside the editor needs them.
    CriaPesquisasGlobais();
    // Both new types match "ESP", but the second belongs to bank 1. The single row found shows
    // that the search is limited to bank 237, the supplier's.
    db.insert(QStringLiteral("ZORVA_FIN.TIPO_CODBAR"), {{"ID_TIPO_CODBAR", 2}, {"CODIGO_BANCO", 237}, {"DESCRICAO", "ESPECIAL"}});
    db.insert(QStringLiteral("ZORVA_FIN.TIPO_CODBAR"), {{"ID_TIPO_CODBAR", 3}, {"CODIGO_BANCO", 1}, {"DESCRICAO", "ESPECIAL BB"}});
    edita("31", {}, [&](test::FormDriver& f) {
        // Registered inside the editor's own steps and before the click, which opens the search
        // and returns when it has closed.
        script.onModal(QStringLiteral("F_PesquisaGlobal"), [](test::FormDriver& p) {
            p.type(QStringLiteral("Word_Search"), QStringLiteral("ESP"));
            p.click(QStringLiteral("B_Pesquisa"));
            EXPECT_EQ(p.find<ui::TDBGrid>(QStringLiteral("DBGrid1")).DataSet()->RecordCount(), 1) << "the supplier bank's only";
            p.click(QStringLiteral("B_OK"));
        });
        f.click(QStringLiteral("psqTipoCodBarItau"));
        EXPECT_EQ(valor("ID_TIPO_CODBAR").toLongLong(), 2);
        EXPECT_EQ(f.find<ui::TLabel>(QStringLiteral("lblTipoCodBarItau")).Caption(), QStringLiteral("ESPECIAL"));
    });
    LiberaPesquisasGlobais();
}

TEST_F(Boleto, TipoSemBancoDoFornecedorAvisa)
{
    edita("31", {}, [&](test::FormDriver& f) {
        // Leaving the paying bank brings the supplier's bank back: it is emptied past it.
        EXPECT_TRUE(f.focus(QStringLiteral("dbtTipoCodBarItau")));
        define("CODIGO_BANCO_FORNECEDOR", QVariant());
        script.acknowledge(QStringLiteral("Informe o banco do fornecedor/pagamento para continuar!"));
        // The type field refuses to be left as well, although the code edit, where the user is
        // heading, is still empty.
        EXPECT_FALSE(f.focus(QStringLiteral("edtCodBarItau")));
        EXPECT_EQ(script.prompts().back().title, QStringLiteral(".:: Advertência ::."));
    });
}

} // namespace
} // namespace zorva::modalidade_test
