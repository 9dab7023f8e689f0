// The demo installation's payable title opened in the modality editor: each of its two
// modalities shows its bank's page with its forma de lançamento chosen, and looking at them
// stores nothing.
#include "FixtureModalidade.h"

#include "database/FaultInjector.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/demo/DemoModalidades.h"
#include "dbside/demo/DemoPagar.h"
#include "interaction/FormDriver.h"
#include "platform/ui/StdCtrls.h"
#include "payment_modalities/ChavePix.h"
#include "payment_modalities/U_Banco.h"
#include "payment_modalities/U_Banco_Detalhe.h"
#include "payables/ServicosBanco.h"
#include "payables/TelasTituloPagar.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe/U_Titulo_Pagar_Detalhe.h"
#include "payment_modalities/ModalidadesTituloPagar.h"
#include "shell/C_PesquisaGlobal.h"
#include "platform/ui/DBGrids.h"
#include "payment_modalities/CodigoBarrasArrecadacao.h"
#include "payment_modalities/U_Titulo_Pagar_Detalhe_Modalidade/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "cte/U_CteApoio.h"
#include "shell/U_Rotinas.h"

namespace zorva::modalidade_test {
namespace {

// Builds the modality editor by hand around the demo title, without the payables screens, and
// shows it once for each modality. The datasets, rules and data source are locals that the form
// keeps using, so the form is freed before they go out of scope.
TEST(DemoModalidades, TituloDaDemonstracaoAbreNasPaginasDosSeusBancos)
{
    test::TestDatabase db;
    test::ScriptedInteraction script;
    // The general demo data goes in first, then the CT-e data and then the modalities; the other
    // tests here load them in the same order.
    db.loadDemoData();
    dbside::loadCteDemoData(db);
    dbside::loadModalidadesDemoData(db);

    db::Dataset titulo;
    titulo.SetDatabaseName(QStringLiteral("Data_Base"));
    titulo.SQL.SetText(kSqlTitulo);
    titulo.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(dbside::kDemoTituloModalidades);
    titulo.Open();
    db::Dataset modalidades;
    db::UpdateSql atualizacao;
    ConfiguraConsultaModalidades(modalidades, atualizacao);
    EditorTituloModalidades editor;
    editor.titulo = &titulo;
    // The rules get the title's net value through this function, which reads the open dataset when
    // it is called. `titulo` is captured by reference and must outlive `editor`.
    editor.ValorLiquidoCalculado = [&titulo] { return titulo.FieldByName(QStringLiteral("VALOR_LIQUIDO")).AsFloat(); };
    // Nothing is paid outside the modalities, so the uncovered amount checked below depends on the
    // net value and the modalities alone.
    editor.TotalPagoSemModalidade = [] { return 0.0; };
    RegrasModalidade regras(editor, modalidades);
    db::DataSource fonte;
    fonte.SetDataSet(&modalidades);
    auto* tela = new TF_Titulo_Pagar_Detalhe_Modalidade(
        ContextoModalidade{editor, &modalidades, &fonte, &regras, [] { return false; }});

    // Taken once the demo data is complete and before the modalities are opened, so the comparison
    // at the end covers opening the query, both looks at the form and closing it.
    const test::Snapshot antes = test::snapshot(db);
    modalidades.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(dbside::kDemoTituloModalidades);
    modalidades.Open();
    // Zero means that the modalities add up to the title's net value.
    EXPECT_EQ(regras.ValorCarteira(), 0.0) << "the two modalities cover the title";

    struct Esperado {
        const char* pagina;
        const char* lista;
        int item;
    };
    // The cases follow the order of the rows in the query: the first is shown, then Next moves on
    // to the second. A change in that order would open the wrong bank's page for both.
    for (const Esperado& esperado : {Esperado{"TabItau", "dbFormaLancamentoItau", 18},
                                     Esperado{"TabBradescoCNAB240", "DBCBFormaLancamentoBradesco", 8}}) {
        SCOPED_TRACE(esperado.pagina);
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& f) {
            EXPECT_TRUE(f.find<ui::TTabSheet>(QLatin1String(esperado.pagina)).TabVisible());
            // The position in the combo's list, counted from 0. It depends on the order of the
            // items, so a new item placed above the chosen one changes the expected number.
            EXPECT_EQ(f.find<ui::TComboBox>(QLatin1String(esperado.lista)).ItemIndex(), esperado.item);
            f.close();
        });
        // Shows the form modally with the steps just registered and returns once they have closed
        // it; the cursor may move only after that.
        tela->ConsultaRegistro(modalidades);
        modalidades.Next();
    }
    // An empty text means that the two snapshots have no difference.
    EXPECT_EQ(test::diff(antes, test::snapshot(db)), QString());
    EXPECT_TRUE(script.scriptDone());
    tela->Free();
}

// The demo's bar codes are codes the editor takes: a boleto whose check digit is right and which
// the bank's default layout splits into the stored columns, and a utility bill.
TEST(DemoModalidades, CodigosDaDemonstracaoConferem)
{
    // No form is opened here: the stored texts go straight to the functions that judge such codes.
    test::TestDatabase db;
    db.loadDemoData();
    dbside::loadCteDemoData(db);
    dbside::loadModalidadesDemoData(db);
    // Modality 31 holds the boleto and modality 11, further down, the utility bill. Both keep
    // their code in the same column, but each kind has its own check.
    const QString boleto = db.scalar(QStringLiteral("SELECT CODIGO_BARRA_BOLETO FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE"
                                                    " WHERE MODALIDADE_PAGAMENTO = '31'"))
                               .toString();
    EXPECT_TRUE(ValidaCodigoBarrasBoleto(boleto));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TIPO_CODBAR"), QStringLiteral("CODIGO_BANCO = 341")), 1)
        << "one default layout type per bank";
    const QString conta = db.scalar(QStringLiteral("SELECT CODIGO_BARRA_BOLETO FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE"
                                                   " WHERE MODALIDADE_PAGAMENTO = '11'"))
                              .toString();
    const AnaliseCodBarFEBRABAN analise = AnalisaCodBarFEBRABAN(conta, QDateTime());
    // ASSERT, since the parts of the code read below mean something only when the analysis found
    // no failure.
    ASSERT_EQ(analise.falha, FalhaCodBarFEBRABAN::Nenhuma);
    // The four blocks joined must give the line stored beside the code, so the demo's two texts
    // are shown to describe the same bill.
    EXPECT_EQ(analise.codigo.linhaDigitavelBloco1 + analise.codigo.linhaDigitavelBloco2 + analise.codigo.linhaDigitavelBloco3
                  + analise.codigo.linhaDigitavelBloco4,
              db.scalar(QStringLiteral("SELECT LINHA_DIGITAVEL_BOLETO FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE"
                                       " WHERE MODALIDADE_PAGAMENTO = '11'"))
                  .toString());
    EXPECT_EQ(analise.codigo.Valor, 123.00);
}

// The demo's suppliers carry a PIX key of each kind that the key check keeps as it is, an agency
// with its leading zero, and every demo paying bank has its default layout type.
TEST(DemoModalidades, ChavesPixDeCadaTipoEAgenciaComZero)
{
    test::TestDatabase db;
    db.loadDemoData();
    dbside::loadCteDemoData(db);
    dbside::loadModalidadesDemoData(db);
    // Ordered by key type, so that the list of types collected in the loop can be compared as a
    // whole.
    const auto fornecedores = AbreConsultaParametros(
        QStringLiteral("SELECT TIPO_CHAVE, CHAVE_PIX, CODIGO_AGENCIA FROM ZORVA_MAT.FORNECEDOR"
                       " WHERE CODIGO_FORNECEDOR BETWEEN 52001 AND 52099 ORDER BY TIPO_CHAVE"),
        {});
    QStringList tipos;
    for (fornecedores->First(); !fornecedores->Eof(); fornecedores->Next()) {
        const QString tipo = fornecedores->FieldByName(QStringLiteral("TIPO_CHAVE")).AsString();
        const QString chave = fornecedores->FieldByName(QStringLiteral("CHAVE_PIX")).AsString();
        tipos << tipo;
        const VerificacaoChavePix v = VerificaChavePix(TipoChavePixDoCodigo(tipo), chave);
        EXPECT_EQ(v.erro, QString()) << chave.toStdString();
        // The key must come back unchanged: a demo key that the check had to rewrite would not be
        // in its final form.
        EXPECT_EQ(v.chave, chave);
        // Compared as text, because as a number 0123 would read as 123.
        EXPECT_EQ(fornecedores->FieldByName(QStringLiteral("CODIGO_AGENCIA")).AsString(), QStringLiteral("0123"));
    }
    // One supplier for each of the four types, no more and no fewer. This also keeps the loop
    // honest: with no rows found, its checks would not run at all.
    EXPECT_EQ(tipos, QStringList({"01", "02", "03", "04"}));
    // In the demo data the default type carries the bank's own code as its id, so the function
    // must return the number it was given.
    for (const int banco : {1, 33, 41, 237, 341, 356, 399, 409, 422, 637, 745, 756})
        EXPECT_EQ(TipoCodBarPadrao(banco), banco);
    EXPECT_GT(db.count(QStringLiteral("ZORVA_FIN.V_FINALIDADE_DOC_PAGTO"), QStringLiteral("CODIGO_BANCO = 756")), 0);
    // The GPS row's code is one of the GPS list and its social-security parameter exists.
    const auto gps = AbreConsultaParametros(QStringLiteral("SELECT COUNT(*) N FROM (") + ListaCodigosGps()
                                                + QStringLiteral(") WHERE \"Código\" = 2100 AND \"Tipo documento\" = 3"),
                                            {});
    EXPECT_EQ(gps->Fields(0).AsInteger(), 1);
    // The modality and its parameter are checked in one condition, so a row with code 2100 whose
    // parameter does not exist counts as 0.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_MODALIDADE M"),
                       QStringLiteral("M.SEQUENCIAL_TITULO_PAGAR = 52010 AND M.CODIGO_RECEITA_TRIBUTO = '2100' AND EXISTS"
                                      " (SELECT 1 FROM ZORVA_RH.PARAMETRO_PAGAMENTO_INSS P"
                                      "   WHERE P.ID_PARAMETRO_PAGAMENTO_INSS = M.ID_PARAMETRO_PAGAMENTO_INSS)")),
              1);
}

// "Cadastrar Bancos" beside the paying bank opens the demo's bank register: every paying bank is
// set up for electronic-payment files, Itaú offers its products and maps a statement text, and
// a bank whose account has a homologated boleto layout keeps its code and name.
TEST(DemoModalidades, CadastroDeBancosDaDemonstracao)
{
    // Reaches the bank register through the button of the modality editor. That form is created
    // but not shown, so the title and the functions of `editor` are left unset.
    test::TestDatabase db;
    test::ScriptedInteraction script;
    db.loadDemoData();
    dbside::loadCteDemoData(db);
    dbside::loadModalidadesDemoData(db);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.BANCO"), QStringLiteral("REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL"
                                                                          " AND LEIAUTE_PAGFOR IS NOT NULL")),
              12);
    // Goes from the homologated layout to its account, on to the account's agency and from there
    // to the bank. MIN picks one bank when several qualify; with none the result is null, which
    // toInt turns into 0 and the ASSERT below refuses.
    const int homologado = db.scalar(QStringLiteral(
                                         "SELECT MIN(A.CODIGO_BANCO) FROM ZORVA_FIN.HOMOLOGACAO_BOLETO H, ZORVA_FIN.CONTA_CORRENTE C,"
                                         " ZORVA_FIN.AGENCIA A WHERE C.SEQUENCIAL_CONTA_CORRENTE = H.SEQUENCIAL_CONTA_CORRENTE"
                                         " AND A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA"))
                               .toInt();
    ASSERT_GT(homologado, 0) << "the demo has a homologated account";
    // The button opens the screen through a registered service, so the registration has to come
    // before the click.
    RegistraCadastroBancos();
    db::Dataset modalidades;
    db::UpdateSql atualizacao;
    ConfiguraConsultaModalidades(modalidades, atualizacao);
    EditorTituloModalidades editor;
    RegrasModalidade regras(editor, modalidades);
    db::DataSource fonte;
    fonte.SetDataSet(&modalidades);
    auto* tela = new TF_Titulo_Pagar_Detalhe_Modalidade(
        ContextoModalidade{editor, &modalidades, &fonte, &regras, [] { return false; }});
    script.onModal(QStringLiteral("F_Banco"), [&](test::FormDriver& f) {
        db::Dataset& bancos = *F_Banco->Q_Banco;
        // 341 is checked for its products and statement text, and the homologated bank for its
        // locked code. If they are the same bank, the flag of the first pair is true as well, and
        // the second pass repeats the first.
        for (const std::pair<int, bool>& caso : {std::pair{341, homologado == 341}, {homologado, true}}) {
            const int banco = caso.first;
            const bool travado = caso.second;
            SCOPED_TRACE(banco);
            // The detail form opens on the current bank, so a failed Locate must stop the steps
            // before another bank is opened and compared.
            ASSERT_TRUE(bancos.Locate(QStringLiteral("CODIGO_BANCO"), banco));
            // A modal form inside a modal form: its steps are registered before the click on
            // B_Altera, which opens it and waits for it to close.
            script.onModal(QStringLiteral("F_Banco_Detalhe"), [&](test::FormDriver& d) {
                // Read-only is expected exactly for the bank with a homologated layout; an
                // unconditional lock would fail on 341 whenever that is another bank.
                EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("DBEdit1")).ReadOnly(), travado);
                EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("edtRemessa")).text(), QStringLiteral("pagamentos.exe"));
                if (banco == 341) {
                    EXPECT_EQ(d.find<ui::TcxGrid>(QStringLiteral("grdProduto")).RowCount(), 2);
                    EXPECT_EQ(d.find<ui::TcxGrid>(QStringLiteral("grdExtrato")).CellText(0, 4), QStringLiteral("TARIFA BANCÁRIA"));
                }
                EXPECT_EQ(d.find<ui::TcxGrid>(QStringLiteral("grdTipoCodBar")).RowCount(), 1);
                d.close();
            });
            f.click(QStringLiteral("B_Altera"));
        }
        f.close();
    });
    tela->SpeedButton7->Click();
    // Puts an empty service in place of the one registered above, so that it does not stay behind
    // for the tests that run later in the same process.
    ServicoTela<CadastroBancos>::Registra({});
    EXPECT_TRUE(script.scriptDone());
    tela->Free();
}

// The demo's title PC-1001, which no modality covers yet, opened from the payables list as the
// host's menu opens it: a modality added on the Itaú page and one on the Bradesco page through
// their controls, the keyboard moving from field to field; the title's modality tab lists both
// and its uncovered amount drops by their values.
TEST(DemoModalidades, DuasModalidadesEmDoisBancosPeloEditorDoTitulo)
{
    // Runs the whole way a user goes: list, title editor, modality editor, save, and back to the
    // list. The amounts are checked twice, on the open title editor and then in the tables after
    // the list is gone.
    test::ScriptedInteraction script;
    script.setNow(QDateTime::currentDateTime());
    test::TestDatabase db;
    db.loadDemoData();
    dbside::loadCteDemoData(db);
    dbside::loadModalidadesDemoData(db);
    dbside::loadPagarDemoData(db);
    CriaPesquisasGlobais();
    RegistraTelasTituloPagar();
    RegistraModalidadeTituloPagar();
    // The key is looked up by the title's number, so the test does not depend on the id the demo
    // data gave it.
    const qint64 chave =
        db.scalar(QStringLiteral("SELECT SEQUENCIAL_TITULO_PAGAR FROM ZORVA_FIN.TITULO_PAGAR WHERE NUMERO_TITULO = 'PC-1001'"))
            .toLongLong();
    // Starting from no modality is what makes the exact lists of two rows below a proof that both
    // came from this test.
    ASSERT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_MODALIDADE"),
                       QStringLiteral("SEQUENCIAL_TITULO_PAGAR = %1").arg(chave)),
              0);
    {
        TF_Titulo_Pagar lista;
        lista.Show();
        ASSERT_TRUE(lista.Q_TituloPagar->Locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave));
        // Adds one modality from the open title editor. The controls of the two bank pages differ
        // by their ending, so `sufixo` leads from "dbValor" to dbValorItau or dbValorBradesco,
        // while the bank edit and the save button are common to both.
        const auto adiciona = [&](test::FormDriver& editor, const char* banco, const char* escolha, const char* item,
                                  const char* sufixo, const char* valor) {
            script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& m) {
                m.type(QStringLiteral("DBEdit2"), QLatin1String(banco));
                // Tab leaves the bank edit, and the control chosen next belongs to the page of the
                // bank just typed.
                m.pressKey(Qt::Key_Tab);
                m.choose(QLatin1String(escolha), QString::fromUtf8(item));
                m.pressKey(Qt::Key_Tab);
                // Selects what the field already holds, so that the typing replaces it instead of
                // adding to it; the supplier's fields below are treated the same way.
                m.pressKey(Qt::Key_A, Qt::ControlModifier);
                m.type(QStringLiteral("dbValor") + QLatin1String(sufixo), QLatin1String(valor));
                m.pressKey(Qt::Key_Tab);
                m.pressKey(Qt::Key_Tab);
                // The person type shown beside the supplier's CNPJ is already "Jurídica".
                EXPECT_EQ(itemMarcado(m.find<ui::TRadioGroup>(QStringLiteral("rgTipoPessoa") + QLatin1String(sufixo))),
                          QStringLiteral("Jurídica"))
                    << banco;
                for (const auto& [campo, texto] : {std::pair{"dbAgForn", "0912"}, {"dbDigAgForn", "3"},
                                                   {"dbCcForn", "45120"}, {"dbDigCcForn", "7"}}) {
                    m.focus(QLatin1String(campo) + QLatin1String(sufixo));
                    m.pressKey(Qt::Key_A, Qt::ControlModifier);
                    m.type(QLatin1String(campo) + QLatin1String(sufixo), QLatin1String(texto));
                }
                m.click(QStringLiteral("B_Grava"));
            });
            // Comes last in the lambda, because the click opens the editor and the steps above
            // must be waiting for it by then.
            editor.click(QStringLiteral("b_adicionaModalidade"));
        };
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](test::FormDriver& f) {
            auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
            // The modality button and its grid are on this tab, so it is brought to the front
            // first.
            editor.PageControl1->setActivePage(editor.TabSheet4);
            adiciona(f, "341", "dbFormaLancamentoItau", "CRÉDITO EM CONTA CORRENTE NO ITAÚ", "Itau", "1000");
            // The item's text ends in a tab character, which choose must be given too. The same
            // description is trimmed before it is compared below.
            adiciona(f, "237", "DBCBFormaLancamentoBradesco", "DOC/TED\t", "Bradesco", "500");
            db::Dataset& modalidades = *f.find<ui::TDBGrid>(QStringLiteral("DBGridModalidade")).DataSource()->DataSet();
            QStringList linhas;
            for (modalidades.First(); !modalidades.Eof(); modalidades.Next())
                linhas << modalidades.FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).AsString() + u' '
                              + modalidades.FieldByName(QStringLiteral("DESCRICAO_MODALIDADE")).AsString().trimmed() + u' '
                              + modalidades.FieldByName(QStringLiteral("VALOR")).DisplayText();
            // Rows in the order they were added, with the amount as it is displayed: 1000 typed
            // shows as 1.000,00.
            EXPECT_EQ(linhas, QStringList({QStringLiteral("341 CRÉDITO EM CONTA CORRENTE NO ITAÚ 1.000,00"),
                                           QStringLiteral("237 DOC/TED 500,00")}));
            // 350,00 left after 1.000,00 and 500,00, so the title had 1.850,00 uncovered before.
            EXPECT_EQ(f.find<QLineEdit>(QStringLiteral("DBEdit_ValorCarteira")).text(), QStringLiteral("350,00"));
            f.close();
        });
        // The list stands on the title found above, and the click opens its editor with the steps
        // registered for it.
        lista.B_Altera->Click();
    }
    EXPECT_TRUE(script.scriptDone());
    // Read from the table in the order of the ids, with the columns of a row joined by a slash:
    // 341/01/J/0912/45120 is the bank, the modality, the person type "Jurídica", the agency with
    // its leading zero and the account.
    const auto gravadas = AbreConsultaParametros(
        QStringLiteral("SELECT CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, TIPO_PESSOA_FAVORECIDO,"
                       " CODIGO_AGENCIA_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE"
                       " WHERE SEQUENCIAL_TITULO_PAGAR = :T ORDER BY ID_TITULO_PAGAR_MODALIDADE"),
        {{QStringLiteral("T"), chave}});
    QStringList linhas;
    for (gravadas->First(); !gravadas->Eof(); gravadas->Next()) {
        QStringList colunas;
        for (int i = 0; i < gravadas->FieldCount(); ++i)
            colunas << gravadas->Fields(i).AsString();
        linhas << colunas.join(u'/');
    }
    EXPECT_EQ(linhas, QStringList({QStringLiteral("341/01/J/0912/45120"), QStringLiteral("237/03/J/0912/45120")}));
    // The uncovered amount is a column of the title as well, and it must agree with the 350,00
    // shown on the screen.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT VALOR_CARTEIRA FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = %1")
                            .arg(chave))
                  .toDouble(),
              350.0);
    // Undoes the shared registrations, so that a later test starts without this service and
    // without the search screens.
    ServicoTela<ModalidadeTituloPagar>::Registra({});
    LiberaPesquisasGlobais();
}

} // namespace
} // namespace zorva::modalidade_test
