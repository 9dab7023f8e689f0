// The modality editor on screen: the page of each paying bank, the sub-pages, panels, captions
// and presets of every (page, modality) row of the bank tables, the modality lists as the user
// sees them, and a modality added and saved through the controls.
#include "FixtureModalidade.h"
#include "main/CaseName.h"

#include "database/FaultInjector.h"
#include "payment_modalities/TabelasModalidade.h"
#include "platform/ui/Control.h"
#include "platform/ui/StdCtrls.h"

#include <QRegularExpression>

namespace zorva::modalidade_test {
namespace {

// One run of the page test: pagina and momento pick the rows out of LinhasTela(), banco and
// leiaute are put into the modality row before the form is shown, and the remaining names tell
// which controls to look at afterwards. A new bank page needs an entry in kPaginas with names that
// match the form's controls exactly.
struct CasoPagina {
    const char* nome;
    // Bank 237 has two keys, one for each layout, so the bank number alone could not pick the
    // rows; the same key also goes to PaginaDaChave to find the page.
    QString pagina;      // key of the page's rows
    // Second half of the row filter, "tela" or "exibicao". The PAGFOR page has an entry for each,
    // with 8 and 7 rows.
    QString momento;
    // Guards the filter: rows that do not match are skipped silently, so without this count a
    // mistyped pagina or momento would pass with nothing checked.
    int linhas;          // rows of the page's table
    qint64 banco;
    // Empty for the banks other than 237; it goes to the bank's record, to the modality row and to
    // the form's own member.
    QString leiaute;
    QString aba;         // the bank page
    // Appended to the panel and label names, so "pnlParcela" with "Itau" is looked up as
    // pnlParcelaItau.
    QString sufixo;      // of the page's label names
    QString subpaginas;  // the page's sub-page control
    // Looked up without a test for an empty name, unlike doc, so an entry that leaves it empty
    // relies on its rows having neither S nor N in that column.
    QString fav;
    QString doc;
    // When true, each panel of kCurtos must exist with this page's suffix, because mostrado fails
    // on a control it cannot find.
    bool tributos = false;
};

const CasoPagina kPaginas[] = {
    {"BancoDoBrasil", "1", "tela", 8, 1, {}, "TabBrasil", "BB", "pgFormaLancBB", "pnlFavorecidoBB", "pnlDadosFavorecidoBB", true},
    {"Santander", "33", "tela", 10, 33, {}, "TabSantander", "Santander", "pgFormaLancSantander", "pnlFavorecidoSantander",
     "pnlDadosFavorecidoSantander", true},
    {"BradescoCnab240", "237-CNAB240", "tela", 10, 237, "CNAB 240", "TabBradescoCNAB240", "Bradesco", "pgFormaLancBradesco",
     "pnlFavorecidoBradesco", "pnlDadosFavorecidoBradesco", true},
    {"BradescoPagfor", "237-PAGFOR", "tela", 8, 237, "PAGFOR", "TabBradesco", "Pagfor", "PageControl2", {}, {}},
    {"BradescoPagforAoMostrar", "237-PAGFOR", "exibicao", 7, 237, "PAGFOR", "TabBradesco", "Pagfor", "PageControl2", {}, {}},
    {"HsbcAoMostrar", "399", "exibicao", 8, 399, {}, "TabHSBC", "HSBC", "PageControl3", {}, {}},
    {"Itau", "341", "tela", 10, 341, {}, "TabItau", "Itau", "pgFormaLancItau", "pnlFavorecidoItau", "pnlDadosFavorecidoItau", true},
    {"BancoReal", "356", "tela", 9, 356, {}, "TabReal", "Real", "pgFormaLancReal", "pnlFavorecidoReal", "pnlDadosFavorecidoReal",
     true},
    {"Unibanco", "409", "tela", 5, 409, {}, "TabUnibanco", "Unb", "pgFormaLancUnb", "pnlFavorecidoUnb", "pnlDadosFavorecidoUnb",
     true},
    {"Citibank", "745", "tela", 2, 745, {}, "TabCitibank", "Ctb", "pgFormaLancCtb", "pnlFavorecidoCtb", "pnlDadosFavorecidoCtb"},
    {"Banrisul", "41", "tela", 4, 41, {}, "tabBanrisul", "Banrisul", "pgcBanrisulTipoDocumentos", "PnlBanrisulFavorecido", {}},
    {"Safra", "422", "tela", 4, 422, {}, "tabSafra", "Safra", "pgcSafraTipoDocumentos", "PnlSafraFavorecido", {}},
    {"Sofisa", "637", "tela", 5, 637, {}, "tabSofisa", "Sofisa", "pgcSofisaTipoDocumentos", "pnlSofisaFavorecido", {}},
    {"Sicoob", "756", "tela", 4, 756, {}, "TbSSicoob", "Sicoob", "PgCSicoob", "PnlFavorecidoSicoob", {}},
};

// Pairs the short name used in the table's panel column with the start of the control's name. A
// row listing "Parcela" on the page with suffix BB expects pnlParcelaBB shown, and the panels it
// leaves out are expected hidden.
const char* const kCurtos[][2] = {{"Data", "pnlDataExercicio"}, {"Parcela", "pnlParcela"}, {"Receita", "pnlReceitaTributo"},
                                  {"Outras", "pnlValorOutrasEntidades"}, {"IE", "pnlInscricaoEstadual"},
                                  {"Dívida", "pnlDividaAtiva"}, {"Honorário", "pnlHonorario"},
                                  {"Código", "pnlCodigoPagamento"}, {"TipoServ", "pnlTipoServ"},
                                  {"NumRef", "pnlNumeroReferencia"}, {"FGTS", "pnlFGTS"}};

// Joins the modality fixture with one kPaginas entry, and adds the lookups by control name that
// the row checks share.
class PaginaDoBanco : public Modalidades, public ::testing::WithParamInterface<CasoPagina> {
protected:
    QWidget* w(const QString& nome) { return ui::FindControl<QWidget>(tela, nome); }
    // A tab sheet answers with the state of its tab, other controls with isHidden, which in Qt
    // reports the widget's own state; isVisible would also be false whenever a parent is not on
    // screen. A missing control fails the test and counts as not shown.
    bool mostrado(const QString& nome)
    {
        // EXPECT rather than ASSERT, since the ASSERT macros return without a value and cannot be
        // used in a function that returns bool; the null is dealt with again in the last return.
        QWidget* alvo = w(nome);
        EXPECT_NE(alvo, nullptr) << nome.toStdString();
        if (auto* aba = qobject_cast<ui::TTabSheet*>(alvo))
            return aba->TabVisible();
        return alvo && !alvo->isHidden();
    }
};

// Every code of every row of the page's table: the editor shows the bank's page alone, the
// row's sub-page active with its caption, the favoured panels and tax panels the row names, its
// period label, and the values the row presets.
TEST_P(PaginaDoBanco, CadaModalidadeMostraOQueATabelaDiz)
{
    const CasoPagina& caso = GetParam();
    // Done before abre and criaEditor so that the bank's record already has the case's layout when
    // they run. It touches bank 237 in every case; for the other banks it merely writes their
    // empty layout there.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.BANCO SET LEIAUTE_PAGFOR = :L WHERE CODIGO_BANCO = 237"), {{"L", caso.leiaute}});
    abre();
    criaEditor();
    int linhas = 0;
    // One editor serves all the rows and codes of the page, so a panel, tab or caption left over
    // from the previous modality shows up as a failure in the next.
    for (const LinhaTela& linha : LinhasTela()) {
        if (linha.pagina != caso.pagina || linha.momento != caso.momento)
            continue;
        // Counts rows, not codes: a row that lists several codes adds one, however many times the
        // inner loop runs.
        ++linhas;
        for (const QString& codigo : linha.codigos) {
            SCOPED_TRACE(codigo.toStdString());
            // Each pass leaves its inserted row unposted, so from the second code on there is one
            // to drop. Without the Cancel the values preset for the previous code would not be
            // discarded first.
            if (modalidades->State() == db::DatasetState::Insert)
                modalidades->Cancel();
            modalidades->Insert();
            // Bank, modality and layout must be in place before FormShow, which lays the page out
            // from them; setting them afterwards would leave the checks looking at the previous
            // code's page.
            define("CODIGO_BANCO_MODALIDADE", caso.banco);
            define("MODALIDADE_PAGAMENTO", codigo);
            define("LEIAUTE_PAGFOR", caso.leiaute);
            tela->leiaute_pagfor = caso.leiaute;
            tela->MainTable = modalidades.get();
            // Called directly instead of opening the form as a modal window, so that the layout
            // can be run again for each code and inspected straight after.
            tela->FormShow(nullptr);

            EXPECT_TRUE(tela->PaginaDaChave(caso.pagina)->TabVisible());
            EXPECT_EQ(tela->PageControl1->ActivePage(), tela->PaginaDaChave(caso.pagina));
            // findChildren goes down through all levels and also returns the sheets of the nested
            // sub-page controls; comparing PageControl() keeps the check to the bank pages.
            for (ui::TTabSheet* outra : tela->findChildren<ui::TTabSheet*>())
                if (outra->PageControl() == tela->PageControl1 && outra != tela->PaginaDaChave(caso.pagina)) {
                    EXPECT_FALSE(outra->TabVisible()) << outra->objectName().toStdString();
                }
            // For PAGFOR code 31 at the "tela" moment only the sub-page's visible tab is checked,
            // not that it is the active one.
            const bool soAba = caso.pagina == QStringLiteral("237-PAGFOR") && codigo == QStringLiteral("31")
                               && caso.momento == QStringLiteral("tela");
            if (!linha.subpagina.isEmpty()) {
                auto* sub = ui::FindControl<ui::TTabSheet>(tela, linha.subpagina);
                // The sheet is dereferenced right below, so a name missing from the form ends this
                // bank's test here instead of crashing it.
                ASSERT_NE(sub, nullptr);
                EXPECT_TRUE(sub->TabVisible());
                if (!soAba) {
                    EXPECT_EQ(sub->PageControl()->ActivePage(), sub);
                }
                EXPECT_FALSE(w(caso.subpaginas)->isHidden());
                // "C" in the caption column means that the sub-page carries the row's own
                // DESCRICAO_MODALIDADE; other text is the literal caption, and an empty column
                // leaves the caption unchecked.
                if (linha.legenda == QStringLiteral("C"))
                    EXPECT_EQ(sub->Caption(), valor("DESCRICAO_MODALIDADE").toString());
                else if (!linha.legenda.isEmpty()) {
                    EXPECT_EQ(sub->Caption(), linha.legenda);
                }
            }
            // S expects the panel shown and N expects it hidden; with other contents the table
            // makes no claim and nothing is checked.
            if (linha.fav == QStringLiteral("S") || linha.fav == QStringLiteral("N")) {
                EXPECT_EQ(mostrado(caso.fav), linha.fav == QStringLiteral("S"));
            }
            // Same S and N rule as above, but pages without this panel have an empty name and are
            // skipped.
            if (!caso.doc.isEmpty() && (linha.doc == QStringLiteral("S") || linha.doc == QStringLiteral("N"))) {
                EXPECT_EQ(mostrado(caso.doc), linha.doc == QStringLiteral("S"));
            }
            if (caso.tributos) {
                // Checked in both directions, so a panel the row does not name must be hidden.
                // FGTS is the exception: its panel is expected hidden even where the row lists it.
                // The short names go through fromUtf8 because some have accents, such as "Dívida",
                // which Latin-1 decoding would garble.
                for (const auto& [curto, painel] : kCurtos)
                    EXPECT_EQ(mostrado(QLatin1String(painel) + caso.sufixo),
                              linha.paineis.contains(QString::fromUtf8(curto)) && QLatin1String(curto) != QLatin1String("FGTS"))
                        << painel;
            }
            if (!linha.rotulo.isEmpty()) {
                EXPECT_EQ(ui::FindControl<ui::TLabel>(tela, QStringLiteral("lblExercicio") + caso.sufixo)->Caption(), linha.rotulo);
            }
            // Finds the presets inside the free text of the column: group 1 is the field, group 2
            // the value, group 4 the digit of an optional condition. `FINALIDADE_DOC` := "20"
            // gives FINALIDADE_DOC, 20 and an empty group 4.
            static const QRegularExpression preset(QStringLiteral("`(\\w+)` := \"([^\"]*)\"( when `PAGAMENTO_FGTS` = (\\d))?"));
            for (auto it = preset.globalMatch(linha.mais); it.hasNext();) {
                const auto achado = it.next();
                // The test does not set PAGAMENTO_FGTS itself, so only presets without a
                // condition, or with the condition 0, are expected; one that asks for 1 is passed
                // over.
                if (achado.captured(4).isEmpty() || achado.captured(4) == QStringLiteral("0")) {
                    EXPECT_EQ(valor(achado.captured(1).toLatin1().constData()).toString(), achado.captured(2));
                }
            }
        }
    }
    EXPECT_EQ(linhas, caso.linhas) << "rows of the page's table";
}

// Each entry of kPaginas becomes a test of its own with a new fixture, so a failed ASSERT for one
// bank does not stop the others.
INSTANTIATE_TEST_SUITE_P(Tabelas, PaginaDoBanco, ::testing::ValuesIn(kPaginas), test::CaseName());

// Bank 104 is inserted as a valid bank without a page in the editor, which is a different case
// from an unknown bank number: every bank page has to stay hidden.
TEST_F(Modalidades, BancoSemPaginaNaoMostraNenhuma)
{
    db.insert(QStringLiteral("ZORVA_FIN.BANCO"), {{"CODIGO_BANCO", 104}, {"NOME", "CAIXA ECONÔMICA FEDERAL"}});
    abre();
    criaEditor();
    novaLinha();
    define("CODIGO_BANCO_MODALIDADE", 104);
    tela->MainTable = modalidades.get();
    tela->FormShow(nullptr);
    // Nested sub-page sheets are left out again; only those belonging to PageControl1 are bank
    // pages.
    for (ui::TTabSheet* aba : tela->findChildren<ui::TTabSheet*>())
        if (aba->PageControl() == tela->PageControl1) {
            EXPECT_FALSE(aba->TabVisible()) << aba->objectName().toStdString();
        }
}

// A new row shows no bank page until its paying bank is typed; a bank that is not set up for
// electronic payments takes the page away again, its controls included.
TEST_F(Modalidades, PaginaSoComBancoPagadorLocalizado)
{
    abre();
    criaEditor();
    // Registered before NovoRegistro, which opens the form; the handler runs while that call is
    // still waiting for the form to close.
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [this](test::FormDriver& f) {
        // The page control still has an active page at this point, so it is the sheet itself that
        // must be hidden.
        EXPECT_TRUE(tela->PageControl1->ActivePage()->isHidden()) << "no paying bank yet";
        f.type(QStringLiteral("DBEdit2"), QStringLiteral("341"));
        f.pressKey(Qt::Key_Tab);
        EXPECT_EQ(tela->PageControl1->ActivePage()->objectName(), QStringLiteral("TabItau"));
        EXPECT_FALSE(tela->PageControl1->ActivePage()->isHidden());
        f.focus(QStringLiteral("DBEdit2"));
        // End puts the cursor after the existing digits, so the 9 typed next turns 341 into 3419
        // instead of replacing it.
        f.pressKey(Qt::Key_End);
        f.type(QStringLiteral("DBEdit2"), QStringLiteral("9"));
        // Scripted before the Tab because the message comes up inside that key press, when the
        // field is left.
        script.acknowledge(QStringLiteral("Banco não Localizado! Por favor, verifique!"));
        f.pressKey(Qt::Key_Tab);
        EXPECT_TRUE(tela->PageControl1->ActivePage()->isHidden()) << "bank 3419 pays no modality";
        // The focus must stay in the bank field so that the user can correct the number.
        EXPECT_EQ(tela->ActiveControl(), tela->DBEdit2);
        // The form closes with unsaved changes and asks about them; the No is what leaves the
        // table empty for the count below.
        script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
        f.close();
    });
    tela->NovoRegistro(*modalidades);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_MODALIDADE")), 0);
}

// Bank 237 is the one with two pages. Both layouts run on the same editor, so the second pass also
// proves that the page shown by the first is taken away.
TEST_F(Modalidades, BradescoMostraAPaginaDoSeuLeiaute)
{
    abre();
    criaEditor();
    for (const auto& [leiaute, pagina, outra] :
         {std::tuple{"CNAB 240", "TabBradescoCNAB240", "TabBradesco"}, {"PAGFOR", "TabBradesco", "TabBradescoCNAB240"}}) {
        if (modalidades->State() == db::DatasetState::Insert)
            modalidades->Cancel();
        novaLinha();
        define("CODIGO_BANCO_MODALIDADE", 237);
        // Only the form's member is set here, without an explicit write to the row's
        // LEIAUTE_PAGFOR column as in the page test.
        tela->leiaute_pagfor = QString::fromLatin1(leiaute);
        tela->MainTable = modalidades.get();
        tela->FormShow(nullptr);
        EXPECT_TRUE(ui::FindControl<ui::TTabSheet>(tela, QLatin1String(pagina))->TabVisible()) << leiaute;
        EXPECT_FALSE(ui::FindControl<ui::TTabSheet>(tela, QLatin1String(outra))->TabVisible()) << leiaute;
    }
}

// The lists as the user sees them: the items of each bank's list are the stored captions byte
// for byte, in their order, and the Bradesco CNAB 240 captions end in their tabs.
TEST_F(Modalidades, ListasMostramAsLegendasGuardadas)
{
    abre();
    criaEditor();
    const QStringList controles = ControlesComLista();
    // The comparison depends on order: names starting with a capital DB come before those with a
    // small db.
    EXPECT_EQ(controles, (QStringList{"DBCBFormaLancamentoBradesco", "DBComboBox1", "DBComboBox2", "dbFormaLancamento",
                                      "dbFormaLancamentoCtb", "dbFormaLancamentoItau", "dbFormaLancamentoReal",
                                      "dbFormaLancamentoSantander", "dbFormaLancamentoUnb"}));
    for (const QString& nome : controles)
        EXPECT_EQ(ui::FindControl<ui::TComboBox>(tela, nome)->Items(), LegendasModalidade(nome)) << nome.toStdString();

    // Written out in full because the loop above only shows that the controls agree with the
    // table. The trailing tabs, and the space before some of them, are part of the stored text;
    // four captions have no tab, and trimming or adding one would break the match with stored
    // descriptions.
    const QStringList bradesco = {
        "Cadastro de favorecidos \t", "Cartão Salário\t", "Cheque Pagamento / Administrativo\t",
        "Crédito em Conta Corrente\t", "Crédito em Conta Poupança\t", "Débito em Conta Corrente\t",
        "Depósito Judicial em Conta Corrente\t", "Depósito Judicial em Poupança\t", "DOC/TED\t",
        "Extrato de Conta Corrente\t", "Extrato de Conta Investimento\t", "Extrato para Gestão de Caixa\t",
        "Liquidação de Títulos do Próprio Banco", "OP à Disposição\t", "Pagamento com Autenticação\t",
        "Pagamento de Contas e Tributos com Código de Barras\t", "Pagamento de Títulos de Outros Bancos",
        "Pix QR-CODE", "Pix Transferência", "TED - Mesma Titularidade \t", "TED - Outra Titularidade \t",
        "TED para Transferência de Conta Investimento\t", "Tributo - DARF Normal\t", "Tributo - DARF Simples\t",
        "Tributo - DARJ\t", "Tributo - DPVAT\t", "Tributo - GARE-SP DR\t", "Tributo - GARE-SP ICMS\t",
        "Tributo - GARE-SP ITCMD\t", "Tributo - GPS (Guia da Previdência Social)\t", "Tributo - IPTU - Prefeituras\t",
        "Tributo - IPVA\t", "Tributo - Licenciamento\t"};
    EXPECT_EQ(LegendasModalidade(QStringLiteral("DBCBFormaLancamentoBradesco")), bradesco);
    // Spot checks on captions that are easily damaged: inner quotation marks, and an item that is
    // a single space. value() returns an empty string for an index out of range, so a shortened
    // list fails here rather than crashing.
    EXPECT_EQ(LegendasModalidade(QStringLiteral("dbFormaLancamentoItau")).value(2), QStringLiteral("DOC \"C\""));
    EXPECT_EQ(LegendasModalidade(QStringLiteral("dbFormaLancamentoSantander")).value(8), QStringLiteral("Caixa \"Autenticação\""));
    EXPECT_EQ(LegendasModalidade(QStringLiteral("DBComboBox2")).value(8), QStringLiteral(" "));
    EXPECT_EQ(LegendasModalidade(QStringLiteral("dbFormaLancamentoCtb")).value(0), QStringLiteral("DOC COMPE"));
}

// The two rows differ only in the final tab of the description. The list matches the whole text,
// so the first selects nothing (-1) and the second selects index 4, the fifth caption of the list.
TEST_F(Modalidades, DescricaoSemOTabNaoEscolheItem)
{
    insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", "05"},
                           {"DESCRICAO_MODALIDADE", "Crédito em Conta Poupança"}, {"VALOR", 10.0}});
    insereModalidade(902, {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", "05"},
                           {"DESCRICAO_MODALIDADE", "Crédito em Conta Poupança\t"}, {"VALOR", 10.0}});
    abre();
    criaEditor();
    auto* lista = ui::FindControl<ui::TComboBox>(tela, QStringLiteral("DBCBFormaLancamentoBradesco"));
    EXPECT_EQ(lista->ItemIndex(), -1);
    // Relies on row 901 being current when the dataset opens, with 902 after it.
    modalidades->Next();
    EXPECT_EQ(lista->ItemIndex(), 4);
}

// A new modality through the controls: the paying bank typed and left, the forma de lançamento
// chosen, the value typed, saved; the row is stored with the choice's code and caption, the
// presets and the favoured party of the title's supplier, and the title's uncovered amount
// drops by the value.
TEST_F(Modalidades, NovaModalidadePelosControles)
{
    abre();
    criaEditor();
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [](test::FormDriver& f) {
        f.type(QStringLiteral("DBEdit2"), QStringLiteral("341"));
        f.pressKey(Qt::Key_Tab);
        f.choose(QStringLiteral("dbFormaLancamentoItau"), QStringLiteral("TED - OUTRO TITULAR"));
        EXPECT_TRUE(f.focus(QStringLiteral("dbValorItau")));
        // Selects what the value field already holds, so that 250 replaces it instead of being
        // added to it.
        f.pressKey(Qt::Key_A, Qt::ControlModifier);
        f.type(QStringLiteral("dbValorItau"), QStringLiteral("250"));
        f.click(QStringLiteral("B_Grava"));
    });
    tela->NovoRegistro(*modalidades);

    // ASSERT, since the checks below read the stored row and mean nothing without exactly one.
    ASSERT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_MODALIDADE")), 1);
    EXPECT_EQ(gravado("CODIGO_BANCO_MODALIDADE").toLongLong(), 341);
    // Only the caption was chosen on screen; the code 41 has to come from the editor's own pairing
    // of captions and codes.
    EXPECT_EQ(gravado("MODALIDADE_PAGAMENTO").toString(), QStringLiteral("41"));
    EXPECT_EQ(gravado("DESCRICAO_MODALIDADE").toString(), QStringLiteral("TED - OUTRO TITULAR"));
    EXPECT_EQ(gravado("VALOR").toDouble(), 250.0);
    EXPECT_EQ(gravado("FINALIDADE_DOC").toString(), QStringLiteral("20"));
    EXPECT_EQ(gravado("TIPO_CONTRIBUINTE").toLongLong(), 2);
    EXPECT_EQ(gravado("RAZAO_SOCIAL_FAVORECIDO").toString(), QStringLiteral("FORNECEDORA DE PEÇAS LTDA"));
    EXPECT_EQ(gravado("TIPO_PESSOA_FAVORECIDO").toString(), QStringLiteral("J")) << "the supplier's CNPJ decides it";
    EXPECT_EQ(gravado("CNPJ_CPF_FAVORECIDO").toString(), QStringLiteral("11222333000181"));
    EXPECT_EQ(gravado("CODIGO_BANCO_FORNECEDOR").toLongLong(), 237);
    EXPECT_EQ(gravado("CONTA_CORRENTE_FORNECEDOR").toString(), QStringLiteral("1234567"));
    EXPECT_EQ(gravado("SEQUENCIAL_TITULO_PAGAR").toLongLong(), kTitulo);
    // 750 left after a modality of 250 means that the title starts with 1000 uncovered.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT VALOR_CARTEIRA FROM ZORVA_FIN.TITULO_PAGAR")).toDouble(), 750.0);
}

// Opening a modality for consultation must not write, not even presets or a recalculated title
// amount, so the whole database is compared and not only the modality row.
TEST_F(Modalidades, ConsultarModalidadeNaoGravaNada)
{
    insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", 341}, {"MODALIDADE_PAGAMENTO", "41"}, {"VALOR", 600.0}});
    // Taken after the row is inserted, otherwise the test's own insert would show up as a
    // difference.
    const test::Snapshot antes = test::snapshot(db);
    abre();
    criaEditor();
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [](test::FormDriver& f) {
        EXPECT_FALSE(f.find<QWidget>(QStringLiteral("B_Grava")).isEnabled());
        f.close();
    });
    tela->ConsultaRegistro(*modalidades);
    EXPECT_EQ(test::diff(antes, test::snapshot(db)), QString());
}

} // namespace
} // namespace zorva::modalidade_test
