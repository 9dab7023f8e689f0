// The receivables list "Títulos a Receber" over the demo's titles (1001-1 open, 1002-1 overdue,
// 1003-1 settled, 1004-1 open and sent for approval): the status boxes and the search field
// choose the query's conditions; the list exports what it shows as CSV.
#include "test_titulo_fixture.h"
#include "VisualizacaoTitulo.h"

#include "platform/ui/Guard.h"
#include "receivables/U_GerarParcelasContasReceber.h"

#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QTextStream>

namespace zorva::receivables_test {
namespace {

// One search and its expected outcome. The last two strings are compared whole with what
// trechosAtivos() and numeros() return, so their items must stand in the order those two produce,
// parted by single spaces.
struct Pesquisa {
    const char* name;
    bool abertos, liquidados, vencidos;
    const char* campo;    // the search field; empty: no search word
    const char* operador;
    const char* palavra;
    // Letters come first, then two-digit numbers rising; empty when the search sets no condition.
    const char* trechos;  // the conditions switched on
    // Sorted as text, whatever order the query delivers.
    const char* numeros;  // the titles listed
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name in a
// failure, where it would otherwise dump the bytes of the struct.
void PrintTo(const Pesquisa& p, std::ostream* os)
{
    *os << p.name;
}

// The rows with a search word combine it with the boxes. "NumberStartingWith" shows it best: 100
// begins the number of each of the four titles, but with only "Liquidados" checked 1003-1 alone
// remains. In "ValueAbove" the open titles are 1001-1 and 1004-1, and the limit of 800 leaves the
// first.
const Pesquisa kPesquisas[] = {
    {"OpenOnly", true, false, false, "", "", "", "CRITERIO-A CRITERIO-B", "1001-1 1004-1"},
    {"OverdueOnly", false, false, true, "", "", "", "CRITERIO-A CRITERIO-C", "1002-1"},
    {"SettledOnly", false, true, false, "", "", "", "CRITERIO-D", "1003-1"},
    {"OpenAndOverdue", true, false, true, "", "", "", "CRITERIO-A", "1001-1 1002-1 1004-1"},
    {"OpenAndSettled", true, true, false, "", "", "", "CRITERIO-F", "1001-1 1003-1 1004-1"},
    {"SettledAndOverdue", false, true, true, "", "", "", "CRITERIO-C", "1002-1 1003-1"},
    {"Everything", true, true, true, "", "", "", "", "1001-1 1002-1 1003-1 1004-1"},
    {"PayeeContaining", true, true, true, "Favorecido", "Contendo", "mercado", "CRITERIO-04", "1002-1"},
    {"NumberEqual", true, true, true, "Numero Titulo", "=", "1003-1", "CRITERIO-00", "1003-1"},
    {"NumberStartingWith", false, true, false, "Numero Titulo", "Iniciado", "100", "CRITERIO-D CRITERIO-00", "1003-1"},
    {"ValueAbove", true, false, false, "Valor", ">", "800", "CRITERIO-A CRITERIO-B CRITERIO-11", "1001-1"},
    {"ClientCode", true, true, true, "Código Cliente", "=", "204", "CRITERIO-15", "1004-1"},
};

// Holds a fresh list form for each test, so boxes, search word and query parameters set by one
// test do not reach the next. The form is created but not shown; a test that needs real key
// presses and focus shows it itself.
class Lista : public Titulos {
protected:
    void SetUp() override
    {
        // The base goes first, because the form is built on what it prepares; TearDown() runs in
        // the opposite order.
        Titulos::SetUp();
        lista = std::make_unique<TF_Titulo_Receber_Novo>();
    }
    void TearDown() override
    {
        // The form goes before the base cleans up, so that its open query does not outlive what it
        // reads from.
        lista.reset();
        Titulos::TearDown();
    }

    // Reads the titles from the form's own query and not from the table, so it sees what the list
    // holds since its last search. It leaves the query behind its last row: a test that acts on
    // one title afterwards has to Locate() it again.
    QString numeros() const
    {
        QStringList lidos;
        db::Dataset& q = *lista->Q_Titulo_Receber;
        for (q.First(); !q.Eof(); q.Next())
            lidos << q.FieldByName(QStringLiteral("NUMERO_TITULO")).AsString();
        // Sorting frees the expected strings from the query's order. A title delivered twice stays
        // in twice and makes the comparison fail.
        lidos.sort();
        return lidos.join(u' ');
    }

    // Learns the active conditions from the SQL text: a condition that is switched on shows there
    // as a comment mark ending in "(I)". The marks are therefore part of what the tests rely on,
    // and rewording them in the query breaks this method even when the search still works.
    QString trechosAtivos() const
    {
        QStringList ativos;
        const QString sql = lista->Q_Titulo_Receber->SQL.Text();
        for (int i = 0; i < CamposPesquisaTitulos().size(); ++i)
            if (sql.contains(QStringLiteral("/*CRITERIO-%1(I)*/").arg(i, 2, 10, QLatin1Char('0'))))
                ativos << QStringLiteral("CRITERIO-%1").arg(i, 2, 10, QLatin1Char('0'));
        // The lettered conditions are gathered apart so that they can be put ahead of the numbered
        // ones, as in "CRITERIO-A CRITERIO-B CRITERIO-11".
        QStringList letras;
        for (const char* letra : {"A", "B", "C", "D", "E", "F"})
            if (sql.contains(QStringLiteral("/*CRITERIO-%1(I)*/").arg(QLatin1String(letra))))
                letras << QStringLiteral("CRITERIO-") + QLatin1String(letra);
        return (letras + ativos).join(u' ');
    }

    std::unique_ptr<TF_Titulo_Receber_Novo> lista;
};

// Joins the fixture with the table above: each row runs on its own form and its own prepared data.
class Pesquisas : public Lista, public ::testing::WithParamInterface<Pesquisa> {};

TEST_P(Pesquisas, TheBoxesAndTheSearchFieldChooseTheConditions)
{
    const Pesquisa& p = GetParam();
    // Checked first, then unchecked: at least one box always stays checked.
    const std::pair<ui::TCheckBox*, bool> caixas[] = {
        {lista->cbAbertos, p.abertos}, {lista->cbLiquidados, p.liquidados}, {lista->cbVencidos, p.vencidos}};
    // For "OverdueOnly", "Vencidos" is checked while "Abertos" is still on, and "Abertos" is
    // cleared after it. Clearing first would leave no box checked for a moment, and the form would
    // then check one by itself.
    for (const auto& [caixa, marcada] : caixas)
        if (marcada)
            caixa->setChecked(true);
    for (const auto& [caixa, marcada] : caixas)
        if (!marcada)
            caixa->setChecked(false);
    // Without a field the search controls stay as the form created them, and only the boxes count.
    if (*p.campo) {
        // Both lookups give -1 for a text they do not find, so the names in the table have to
        // match the form's lists letter for letter. They are read as UTF-8 because of accents, as
        // in "Código Cliente".
        lista->ComboBox1->setCurrentIndex(CamposPesquisaTitulos().indexOf(QString::fromUtf8(p.campo)));
        lista->ComboBox2->setCurrentIndex(lista->ComboBox2->findText(QString::fromUtf8(p.operador)));
        lista->Word_Search->setText(QString::fromUtf8(p.palavra));
    }
    lista->B_Pesquisa->Click();
    // The conditions are checked before the titles: when both fail, the first message tells
    // whether a wrong condition explains the wrong rows.
    EXPECT_EQ(trechosAtivos(), QLatin1String(p.trechos));
    EXPECT_EQ(numeros(), QLatin1String(p.numeros));
}

INSTANTIATE_TEST_SUITE_P(Casos, Pesquisas, ::testing::ValuesIn(kPesquisas), test::CaseName());

// The word " silva " has to arrive trimmed, in upper case and between wildcards. No operator is
// chosen here, so the test also holds the form to "containing" as the operator in force once the
// payee field is selected.
TEST_F(Lista, ContainingOnThePayeeComparesTheUpperCaseWordWithLike)
{
    lista->ComboBox1->setCurrentIndex(CamposPesquisaTitulos().indexOf(QStringLiteral("Favorecido")));
    lista->Word_Search->setText(QStringLiteral(" silva "));
    lista->B_Pesquisa->Click();
    EXPECT_TRUE(lista->Q_Titulo_Receber->SQL.Text().contains(QStringLiteral("CLIENTE.RAZAO_SOCIAL LIKE :FAVORECIDO")));
    // The word reaches the database as a bound value, so the SQL text shows the parameter's name
    // and the value must be looked up in the parameter.
    EXPECT_EQ(lista->Q_Titulo_Receber->ParamByName(QStringLiteral("FAVORECIDO")).Value().toString(), QStringLiteral("%SILVA%"));
}

// Sets the query's parameters by hand, past the search button. The conditions must therefore
// follow from the parameters themselves: with a key given, the key condition stands alone,
// although three boxes at "N" would otherwise list nothing useful.
TEST_F(Lista, AKeySearchIgnoresTheStatusBoxes)
{
    // The key is looked up by the title's number, so the test does not depend on which keys the
    // demo data received.
    const qint64 chave = db.scalar(QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER FROM ZORVA_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = '1003-1'"))
                             .toLongLong();
    db::Dataset& q = *lista->Q_Titulo_Receber;
    // Closed before the parameters change, because an open query keeps the rows of its last run;
    // Open() then searches with the new values.
    q.Close();
    q.ParamByName(QStringLiteral("chave")).SetValue(chave);
    for (const char* caixa : {"aberto", "liquidado", "vencido"})
        q.ParamByName(QLatin1String(caixa)).SetValue(QStringLiteral("N"));
    q.Open();
    EXPECT_EQ(trechosAtivos(), QStringLiteral("CRITERIO-01"));
    EXPECT_EQ(numeros(), QStringLiteral("1003-1"));
    EXPECT_EQ(lista->ComboBox2->currentText(), QStringLiteral("="));
}

// The same search runs twice on one form with only the employee's right changed in between. The
// second result shows that the right is read again at a search and not kept from the opening of
// the form.
TEST_F(Lista, AUserWhoMayNotSeeEveryTitleSeesOnlyHisOwn)
{
    // The title now belongs to someone else; of the two open titles only 1004-1 is left for this
    // user.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET USUARIO_CRIACAO = 'OUTRO' WHERE NUMERO_TITULO = '1001-1'"));
    lista->B_Pesquisa->Click();
    EXPECT_EQ(numeros(), QStringLiteral("1004-1"));
    // USER is the name of the database session, so this grants the right to the employee the test
    // is logged in as.
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET VISUALIZAR_TITULO_RECEBER = 1 WHERE USERNAME = USER"));
    lista->B_Pesquisa->Click();
    EXPECT_EQ(numeros(), QStringLiteral("1001-1 1004-1"));
}

// Uses click(), which toggles a box as the user would. "Abertos" goes off and brings "Liquidados"
// on; then "Liquidados" goes off and brings "Abertos" back, so a search has a status to go by in
// both directions.
TEST_F(Lista, UncheckingTheLastStatusBoxChecksAnother)
{
    lista->cbAbertos->click();
    EXPECT_TRUE(lista->cbLiquidados->isChecked()) << "\"Abertos\" was the last: \"Liquidados\" takes its place";
    lista->cbLiquidados->click();
    EXPECT_TRUE(lista->cbAbertos->isChecked());
}

// The arguments are the settlement date, the due date and the day to judge by. With 10 March as
// the day, a title due on the 9th is overdue and one due on the 10th is still open. A settlement
// date outweighs the due date.
TEST_F(Lista, RowsAreRedWhenOverdueBlueWhenOpenAndBlackWhenSettled)
{
    // A fixed day keeps the result independent of the clock.
    const QDate dia(2026, 3, 10);
    const QDateTime ontem(dia.addDays(-1), QTime(0, 0));
    EXPECT_EQ(TF_Titulo_Receber_Novo::CorTitulo(QVariant(), ontem, dia), ui::clRed);
    EXPECT_EQ(TF_Titulo_Receber_Novo::CorTitulo(QVariant(), QDateTime(dia, QTime(0, 0)), dia), ui::clBlue);
    // The due date is the one that gave red above; only the settlement date has been added.
    EXPECT_EQ(TF_Titulo_Receber_Novo::CorTitulo(ontem, ontem, dia), ui::clBlack);
}

// RFC 4180 fields of one line: quoted fields may hold separators and doubled quotes.
QStringList camposCsv(const QString& linha)
{
    QStringList campos;
    QString campo;
    bool aspas = false;
    for (int i = 0; i < linha.size(); ++i) {
        const QChar c = linha.at(i);
        if (aspas) {
            // Asked before the closing quote, since both begin with the same character: "MERCADO
            // ""SUL"", ALIMENTOS" in quotes must read as MERCADO "SUL", ALIMENTOS. The length
            // check keeps a quote at the very end of the line from looking past it.
            if (c == u'"' && i + 1 < linha.size() && linha.at(i + 1) == u'"') {
                campo += u'"';
                // Steps over the second quote of the pair, which would otherwise be taken for the
                // closing one.
                ++i;
            } else if (c == u'"') {
                aspas = false;
            } else {
                campo += c;
            }
        } else if (c == u'"') {
            // The opening quote only switches the mode and is not part of the value.
            aspas = true;
        } else if (c == u',') {
            // Reached only outside quotes, so a comma within a quoted name does not end the field.
            campos << campo;
            campo.clear();
        } else {
            campo += c;
        }
    }
    // The last field has no comma after it. A line with 14 commas outside quotes thus gives 15
    // fields, and an empty line gives one empty field.
    campos << campo;
    return campos;
}

TEST_F(Lista, TheExportQuotesANameWithACommaAndAQuoteSoThatTheColumnsHold)
{
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET NOME = 'MERCADO \"SUL\", ALIMENTOS' WHERE ID_ENTIDADE = 201"));
    // Together with "Abertos", which the form starts with, the two boxes bring in all four titles.
    lista->cbLiquidados->setChecked(true);
    lista->cbVencidos->setChecked(true);
    lista->B_Pesquisa->Click();
    // The directory and the file in it vanish with this object, so the file has to be read within
    // this test.
    const QTemporaryDir pasta;
    // Given without an extension: the export adds ".csv" itself, as the opening below expects.
    const QString nome = QDir(pasta.path()).filePath(QStringLiteral("titulos"));
    // The answers are laid down before the click, because the dialogs come up while the click is
    // still running.
    script.chooseOpenFile(nome);
    script.acknowledge(QStringLiteral("Arquivo gerado !"));
    ui::guarded([&] { lista->B_Exportar->Click(); });
    QFile arquivo(nome + QStringLiteral(".csv"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream entrada(&arquivo);
    QStringList linhas;
    while (!entrada.atEnd())
        linhas << entrada.readLine();
    // Stops the test on a wrong count, since the lines are read by index below.
    ASSERT_EQ(linhas.size(), 5) << "a header and the four titles";
    // Compared to the letter, including the blanks before the commas and the different spacing
    // ahead of the last head.
    EXPECT_EQ(linhas.at(0), QStringLiteral("Empresa ,Chave ,Espécie ,Titulo ,Descrição ,Cliente ,Empenho ,Emissão ,Vencimento ,"
                                           "Vencimento Original ,Valor ,Data Baixa ,Valor Baixa ,Tipo Baixa, Espécie Cobrança "));
    // Were the name written without quotes, its comma would give the line of 1002-1 a sixteenth
    // field.
    for (const QString& linha : linhas)
        EXPECT_EQ(camposCsv(linha).size(), 15) << linha.toStdString();
    // Found by its number, because the order of the exported lines is not at issue here.
    const auto mercado = std::find_if(linhas.begin(), linhas.end(), [](const QString& l) { return l.contains(QStringLiteral("1002-1")); });
    ASSERT_NE(mercado, linhas.end());
    const QStringList campos = camposCsv(*mercado);
    EXPECT_EQ(campos.at(4), QStringLiteral("MERCADO \"SUL\", ALIMENTOS"));
    // A decimal comma would split the value in two unless it were quoted.
    EXPECT_EQ(campos.at(10), QStringLiteral("920.50")) << "values with a point";
    EXPECT_EQ(campos.at(14).trimmed(), QStringLiteral("BOLETO ITAÚ"));
}

// Covers the two refusals one after the other on the same form: first rows but no file, then a
// file but no rows. The file is asked for first; only then does the export notice that the list is
// empty.
TEST_F(Lista, TheExportStopsBeforeWritingWithoutAFileOrWithoutRows)
{
    lista->B_Pesquisa->Click();
    // An empty name stands for a file dialog left without a choice.
    script.chooseOpenFile(QString());
    script.acknowledge(QStringLiteral("ATENÇÃO: Escolha um arquivo de saída válido !"));
    ui::guarded([&] { lista->B_Exportar->Click(); });
    lista->Word_Search->setText(QStringLiteral("NENHUM"));
    lista->B_Pesquisa->Click();
    const QTemporaryDir pasta;
    const QString nome = QDir(pasta.path()).filePath(QStringLiteral("vazio"));
    script.chooseOpenFile(nome);
    script.acknowledge(QStringLiteral("Não há dados para serem gerados !"));
    ui::guarded([&] { lista->B_Exportar->Click(); });
    // The file name was valid this time, so this shows that not even an empty file or a lone
    // header is left behind.
    EXPECT_FALSE(QFile::exists(nome + QStringLiteral(".csv")));
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

// Saves the new title just as the editor proposes it, so the values checked below come from the
// reopening and not from typing.
TEST_F(Lista, ReopeningASettledTitleMakesANewOpenTitleThatPointsToTheOldOne)
{
    // A settled title is not in the list at first; without this box Locate() would not find it.
    lista->cbLiquidados->setChecked(true);
    lista->B_Pesquisa->Click();
    ASSERT_TRUE(lista->Q_Titulo_Receber->Locate(QStringLiteral("NUMERO_TITULO"), QStringLiteral("1003-1")));
    // Noted beforehand, because the list may stand on another row once the editor has closed.
    const qint64 antigo = lista->Q_Titulo_Receber->FieldByName(QStringLiteral("CHAVE")).AsInteger();
    script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"), [](FormDriver& t) { t.click(QStringLiteral("B_Grava")); });
    // Called without a sender, so the handler must not make use of one. It works on the row found
    // above.
    ui::guarded([&] { lista->b_reaberturaClick(nullptr); });
    EXPECT_TRUE(script.scriptDone());
    // The new number is the old one with "-1" appended. The value of 3400 is carried over, while
    // the issue date is today's.
    EXPECT_EQ(doTitulo(QStringLiteral("1003-1-1"), "SEQUENCIAL_TITULO_ANTERIOR").toLongLong(), antigo);
    EXPECT_EQ(doTitulo(QStringLiteral("1003-1-1"), "VALOR").toDouble(), 3400.0);
    EXPECT_EQ(doTitulo(QStringLiteral("1003-1-1"), "ORIGEM").toString(), QStringLiteral("D"));
    EXPECT_TRUE(doTitulo(QStringLiteral("1003-1-1"), "DATA_BAIXA").isNull()) << "born open";
    EXPECT_EQ(doTitulo(QStringLiteral("1003-1-1"), "DATA_EMISSAO").toDateTime(), hoje);
    EXPECT_FALSE(lista->b_reabertura->isVisible());
}

} // namespace
} // namespace zorva::receivables_test

#include "shell/U_Preview.h"
#include "platform/report/Document.h"

#include <QFontMetricsF>
#include <QRegularExpression>

namespace zorva::receivables_test {
namespace {

// Reads the texts out of the first page of the preview while it is open, and checks two things
// afterwards: which texts are there, and whether heads and dates fit their boxes. With "Vencidos"
// added to "Abertos", three of the four titles are printed.
TEST_F(Lista, ThePrintedListShowsTheSearchAndTheTotalsOfTheListedTitles)
{
    lista->cbVencidos->setChecked(true);
    lista->B_Pesquisa->Click();
    QStringList textos;
    QStringList cortados;
    // Runs inside the click on the print button, while the preview exists. The findings go into
    // the lists outside, since the preview is closed when they are judged.
    script.onModal(QStringLiteral("F_Preview"), [&](FormDriver& f) {
        for (const report::Primitive& p : F_Preview->ppViewer1->Document().page(0))
            if (p.kind == report::Primitive::Kind::Text) {
                textos << p.text;
                // The column heads and the dates are printed whole.
                static const QStringList cabecalhos = {QStringLiteral("Empresa"), QStringLiteral("Chave"), QStringLiteral("Esp."),
                                                       QStringLiteral("Número"), QStringLiteral("Favorecido"), QStringLiteral("Emissão"),
                                                       QStringLiteral("Vencimento"), QStringLiteral("Vr. Original"),
                                                       QStringLiteral("Recebido"), QStringLiteral("Atualizado")};
                // A date is known by its shape, two digits, two digits and four, so its value does
                // not matter.
                const bool data = QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$")).match(p.text).hasMatch();
                // Turns pixels at 96 to the inch into millimetres, the measure of the box: a text
                // 48 pixels wide takes 12.7 mm.
                const double largura = QFontMetricsF(p.font).horizontalAdvance(p.text) * 25.4 / 96;
                // Other texts, such as long names, may exceed their box without failing the test.
                if ((data || cabecalhos.contains(p.text)) && largura > p.rect.width())
                    cortados << p.text;
            }
        // Leaving the preview lets the click on the print button return.
        f.click(QStringLiteral("B_Sair"));
    });
    ui::guarded([&] { lista->B_Print->Click(); });
    EXPECT_TRUE(script.scriptDone());
    // A list's contains() compares whole entries, so "1001-1" must be printed as a text of its own
    // and not as a part of a longer one.
    for (const char* texto : {"Listagem de Títulos a Receber", "[X] Abertos", "[ ] Liquidados", "[X] Vencidos",
                              "Empresa: <Todas>", "Vr. Original", "Recebido", "Atualizado", "1001-1", "1002-1", "1004-1", "2.382,15"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(texto))) << texto << " in " << textos.join(u'|').toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("1003-1"))) << "the settled title is not listed";
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'|').toStdString();
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

// The flag is set on the list and takes effect in the editor it opens. Fields are locked by being
// read-only, buttons by being disabled, which is why the test asks different questions of them.
TEST_F(Lista, AViewOnlyCallOpensTheEditorWithEveryControlLockedButExit)
{
    lista->B_Pesquisa->Click();
    // The editor opens on the list's current row.
    ASSERT_TRUE(lista->Q_Titulo_Receber->Locate(QStringLiteral("NUMERO_TITULO"), QStringLiteral("1001-1")));
    lista->ConsultaParametrosCobranca = true;
    script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"), [&](FormDriver& t) {
        // A cast to a reference throws when another form has come up, so the test cannot go on
        // with the wrong one.
        auto& e = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(t.form());
        EXPECT_TRUE(e.dbeValor->ReadOnly());
        EXPECT_TRUE(e.dbeCliente->ReadOnly());
        EXPECT_FALSE(e.btCliente->isEnabled());
        EXPECT_FALSE(e.btVisualizaBoleto->isEnabled());
        // Without this button the user could not leave the locked form by its own means.
        EXPECT_TRUE(e.B_Sair->isEnabled());
        test::ConfereSomenteVisualizacao(t, db);
        t.click(QStringLiteral("B_Sair"));
    });
    ui::guarded([&] { lista->B_Altera->Click(); });
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

// After instalments the editor closes onto the list searched again from its first state: all
// companies, only open titles, the first search field; the new instalments are listed.
TEST_F(Lista, ClosingTheEditorAfterInstalmentsSearchesTheOpenTitlesAgain)
{
    // Moves the list away from its first state, with another box and a search word, so that the
    // return to it can be seen at the end.
    lista->cbLiquidados->setChecked(true);
    lista->Word_Search->setText(QStringLiteral("1003"));
    lista->B_Pesquisa->Click();
    ASSERT_EQ(numeros(), QStringLiteral("1003-1"));
    script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"), [&](FormDriver& t) {
        t.type(QStringLiteral("dbeNumero"), QStringLiteral("7700-1"));
        substitui(t, QStringLiteral("dbeCliente"), QStringLiteral("200"));
        digitaTitulo(t, QStringLiteral("300"));
        // Laid down inside the outer handler, before the click on "b_parcela" that opens this
        // second form.
        script.onModal(QStringLiteral("F_GerarParcelasContasReceber"), [&](FormDriver& d) {
            // Two instalments bring 7700-2 and 7700-3 beside the 7700-1 typed above.
            dynamic_cast<TF_GerarParcelasContasReceber&>(d.form()).Edit1->setText(QStringLiteral("2"));
            script.answer(ui::mrYes, QStringLiteral("Confirma a criação das parcelas?"));
            script.acknowledge(QStringLiteral("Parcelas geradas com sucesso !"));
            d.click(QStringLiteral("B_OK"));
            d.click(QStringLiteral("B_Sair"));
        });
        t.click(QStringLiteral("b_parcela"));
        auto& e = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(t.form());
        // Still inside the editor: it is back on the document page, and the list it works with
        // stands on the last instalment.
        EXPECT_EQ(e.PageControl1->ActivePage(), e.tsDocumento);
        EXPECT_EQ(e.Lista().Q_Titulo_Receber->FieldByName(QStringLiteral("NUMERO_TITULO")).AsString(), QStringLiteral("7700-3"));
        t.click(QStringLiteral("B_Sair"));
    });
    ui::guarded([&] { lista->B_Novo->Click(); });
    EXPECT_TRUE(script.scriptDone());
    EXPECT_TRUE(lista->cbAbertos->isChecked());
    EXPECT_FALSE(lista->cbLiquidados->isChecked());
    EXPECT_EQ(lista->Word_Search->text(), QString());
    // 1003-1, found by the earlier search, is gone because it is settled. 1002-1 is missing
    // because only "Abertos" is checked.
    EXPECT_EQ(numeros(), QStringLiteral("1001-1 1004-1 7700-1 7700-2 7700-3"));
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

// An instruction after which nothing is left to pay makes the list search again when the editor
// closes: a title that came in meanwhile is listed.
TEST_F(Lista, AnInstructionThatLeavesNothingToPaySearchesTheListAgainOnClosing)
{
    // The rebate equals the value, so nothing remains to be paid. It is stored before the search,
    // so that the list and the editor read it.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET ABATIMENTO = VALOR WHERE NUMERO_TITULO = '1001-1'"));
    lista->B_Pesquisa->Click();
    ASSERT_TRUE(lista->Q_Titulo_Receber->Locate(QStringLiteral("NUMERO_TITULO"), QStringLiteral("1001-1")));
    script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"), [&](FormDriver& t) {
        auto& e = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(t.form());
        e.PageControl1->setActivePage(e.tsInstrucoes);
        script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Instrucao"), [&](FormDriver& d) {
            d.type(QStringLiteral("DBEdit1"), QStringLiteral("37004"));
            // Takes the focus off DBEdit1, so that whatever happens on leaving that field is done
            // before DBEdit2 is filled.
            d.focus(QStringLiteral("DBMemo1"));
            d.type(QStringLiteral("DBEdit2"), QStringLiteral("CARTORIO 1"));
            d.click(QStringLiteral("B_Grava"));
        });
        t.click(QStringLiteral("btAdicionaInstrucao"));
        EXPECT_TRUE(e.gerou_abatimento_integral);
        // The list read its rows before this change. The new number can appear at the end only if
        // closing the editor ran the query again.
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET NUMERO_TITULO = '7801-1' WHERE NUMERO_TITULO = '1004-1'"));
        t.click(QStringLiteral("B_Sair"));
    });
    ui::guarded([&] { lista->B_Altera->Click(); });
    EXPECT_TRUE(script.scriptDone());
    // 1001-1 stays among the open titles: a full rebate alone does not settle it.
    EXPECT_EQ(numeros(), QStringLiteral("1001-1 7801-1"));
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

// "Favorecido" is the client of a title, its account only when it has none; and the approval
// beside the dates is a date, also when the list holds many titles (sorted, as the list is).
TEST_F(Lista, ThePayeeIsTheClientOrElseTheAccountAndTheApprovalShowsAsADate)
{
    // Inserts titles that differ only in number and client. An empty QVariant stores no client,
    // and the key comes from the sequence, so it does not clash with a title already there.
    const auto titulo = [&](const char* numero, const QVariant& cliente) {
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
                  {{"SEQUENCIAL_TITULO_RECEBER", db.scalar(QStringLiteral("SELECT ZORVA_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL"))},
                   {"NUMERO_TITULO", numero}, {"CODIGO_EMPRESA", 1}, {"CODIGO_EMPRESA_LOCAL", 1}, {"CODIGO_CLIENTE", cliente},
                   {"CODIGO_EMPENHO", dbside::kDemoContaReceita}, {"DATA_EMISSAO", hoje}, {"DATA_VENCIMENTO", diaUtil(20)},
                   {"VALOR", 100.0}, {"ORIGEM", "D"}, {"MANUAL", 1}, {"USUARIO_CRIACAO", "CAIXA"},
                   {"DATA_CRIACAO", hoje.addDays(-3)}});
    };
    // The user sees titles others created.
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET VISUALIZAR_TITULO_RECEBER = 1 WHERE USERNAME = USER"));
    // Has no client, so the account's name, "RECEITA DE FRETES", must appear as the payee.
    titulo("1005-1", QVariant());
    // A client the entity register does not know has no name to show.
    db.insert(QStringLiteral("ZORVA_FIN.CLIENTE"), {{"CODIGO_CLIENTE", 299}});
    // Has a client without a name. The payee stays empty and does not fall back to the account,
    // since the rule asks whether a client is set and not whether a name was found.
    titulo("1006-1", 299);
    lista->cbLiquidados->setChecked(true);
    lista->cbVencidos->setChecked(true);
    lista->B_Pesquisa->Click();
    ui::TDBGrid& grade = *lista->DBGrid1;
    // Columns are found by field, so moving them in the grid does not disturb the test.
    const int numero = grade.ColumnByField(QStringLiteral("NUMERO_TITULO"))->Index();
    const int favorecido = grade.ColumnByField(QStringLiteral("DESCRICAO_TITULO"))->Index();
    QStringList favorecidos;
    // Goes through the grid's cells and not the query's fields, because the text the user sees is
    // what counts.
    for (int linha = 0; linha < grade.RowCount(); ++linha)
        favorecidos << grade.CellText(linha, numero) + QStringLiteral(": ") + grade.CellText(linha, favorecido);
    favorecidos.sort();
    EXPECT_EQ(favorecidos, (QStringList{QStringLiteral("1001-1: COOPERATIVA AGROINDUSTRIAL OESTE"),
                                        QStringLiteral("1002-1: MERCADO SUL ALIMENTOS LTDA"),
                                        QStringLiteral("1003-1: INDÚSTRIA DE MÁQUINAS GAÚCHA S.A."),
                                        QStringLiteral("1004-1: ATACADISTA PAULISTA LTDA"), QStringLiteral("1005-1: RECEITA DE FRETES"),
                                        QStringLiteral("1006-1: ")}));

    // Neither is approved nor pending: creator and creation date stand for the approval.
    ASSERT_TRUE(lista->Q_Titulo_Receber->Locate(QStringLiteral("NUMERO_TITULO"), QStringLiteral("1005-1")));
    script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"), [&](FormDriver& t) {
        auto& e = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(t.form());
        EXPECT_EQ(e.dbtUsuarioAprovacao->text(), QStringLiteral("CAIXA"));
        // Created three days ago, so a wrongly inserted current date would show.
        EXPECT_EQ(e.dbtDataAprovacao->text(), data(hoje.addDays(-3)));
        EXPECT_EQ(e.dbtCliente->text(), QString());
        t.click(QStringLiteral("B_Sair"));
    });
    // Fires the grid's double-click event directly; it opens the editor on the title located
    // above, where the handler is waiting.
    ui::notify(grade.OnDblClick, &grade);
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

// The search runs from the keyboard as from the button: Enter in the search word, the button's
// underlined letter (Alt+P) and F9 anywhere on the screen.
TEST_F(Lista, EnterInTheSearchWordAltPAndF9EachSearch)
{
    // The form has to be on screen for key presses and the focus to work as they do for a user.
    lista->Show();
    FormDriver f(*lista);
    f.choose(QStringLiteral("ComboBox1"), QStringLiteral("Numero Titulo"));
    struct Caso {
        const char* palavra;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificador;
        const char* numeros;
    };
    // Neighbouring cases look for different titles. A key that did nothing would leave the
    // previous result in the list, and the comparison would fail.
    const Caso casos[] = {{"1001", Qt::Key_Return, Qt::NoModifier, "1001-1"},
                          {"1004", Qt::Key_P, Qt::AltModifier, "1004-1"},
                          {"1001", Qt::Key_F9, Qt::NoModifier, "1001-1"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.palavra);
        substitui(f, QStringLiteral("Word_Search"), QString::fromLatin1(c.palavra));
        f.pressKey(c.tecla, c.modificador);
        EXPECT_EQ(numeros(), QLatin1String(c.numeros));
        // The user can type the next word at once, whichever way the search was started.
        EXPECT_EQ(lista->ActiveControl(), lista->Word_Search) << "the search word keeps the focus";
    }
}

} // namespace
} // namespace zorva::receivables_test
