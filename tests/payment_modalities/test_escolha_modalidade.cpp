// Choosing a forma de lançamento in a bank's list: the code and the caption stored, and what the
// choice sets or empties at once, as each case's row (new or edited) shows after the choice.
#include "FixtureModalidade.h"
#include "main/CaseName.h"

#include "interaction/FormDriver.h"
#include "platform/ui/DBCtrls.h"

namespace zorva::modalidade_test {
namespace {

// Picks a caption in one of the editor's lists and compares the row, or the page's controls, with
// what the choice should have left. EscolhaModalidade runs the kCasos table through one body:
// layout stored, row opened for insert or edit, columns laid over it, page shown, item picked,
// columns read back. TipoPessoaDaEscolha takes the same path for three documents but reads the
// screen, and the remaining tests cover a warning and the FGTS check box. The dataset has to be in
// insert or edit state, with MainTable set, before the page is shown and the item picked.
struct CasoEscolha {
    const char* nome;
    qint64 banco;
    // Goes both to the stored bank 237 and to the editor's own leiaute_pagfor. The cases of other
    // banks leave it null.
    QString leiaute;
    bool nova;                 // a new row; else a stored row being edited
    // Written after the bank. A null QVariant here empties the column, as the Pix case without a
    // key does with CHAVE_PIX.
    test::Values linha;        // laid over the row before the choice
    QString lista;
    QString item;              // the caption picked
    // Columns left out are not compared, so a case states just what its choice is about.
    test::Values depois;       // the row's values after the choice
    QString mensagem = {};     // a message the choice shows
};

// Shown when account credit is picked while the supplier's bank is 341. The same case expects that
// bank to become 33, so the message goes along with a changed row.
const QString kSantander = QStringLiteral("É necessário que o fornecedor, possua uma conta no Banco Santander");
// Belongs to the title's observation, not to the modality row. The line break between the two
// sentences is part of the text.
const QString kObservacao = QStringLiteral("Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade "
                                           "selecionada não permite o envio.\nPor Favor verificar.");

// Several entries pair up and differ in one input. With HSBC's item for other banks, a supplier
// bank of 399 is emptied while 341 stays. For bank 356, PAGAMENTO_FGTS 1 gives FINALIDADE_DOC 22
// and 0 gives 98. For 409, a new row takes revenue code 6106 while an edited one keeps its 1234.
// The first entry picks in the Banco do Brasil list on a 341 row, and 01 and 77 survive. Captions
// are used as written, including the tab that ends "TED - Outra Titularidade", which is also
// expected in DESCRICAO_MODALIDADE.
const CasoEscolha kCasos[] = {
    {"BancoDoBrasilNoutroBancoNaoMudaNada", 341, {}, true, {{"FINALIDADE_DOC", "77"}}, "dbFormaLancamento",
     "Cartão Salário", {{"MODALIDADE_PAGAMENTO", "01"}, {"FINALIDADE_DOC", "77"}}},
    {"BancoDoBrasilCartaoSalario", 1, {}, true, {{"TIPO_CONTRIBUINTE", 2}}, "dbFormaLancamento", "Cartão Salário",
     {{"MODALIDADE_PAGAMENTO", "04"}, {"DESCRICAO_MODALIDADE", "Cartão Salário"}, {"FINALIDADE_DOC", "30"},
      {"TIPO_CONTRIBUINTE", QVariant()}, {"TIPO_PESSOA_FAVORECIDO", "J"}, {"CNPJ_CPF_FAVORECIDO", "11222333000181"}}},
    {"BancoDoBrasilDarfSimplesNovo", 1, {}, true, {}, "dbFormaLancamento", "Tributo - DARF Simples",
     {{"MODALIDADE_PAGAMENTO", "18"}, {"FINALIDADE_DOC", "98"}, {"CODIGO_RECEITA_TRIBUTO", "6106"}}},
    {"BancoDoBrasilOpADisposicaoLimpaConta", 1, {}, false, {{"CODIGO_BANCO_FORNECEDOR", 237}}, "dbFormaLancamento",
     "OP à disposição", {{"MODALIDADE_PAGAMENTO", "10"}, {"CODIGO_BANCO_FORNECEDOR", QVariant()},
                          {"CONTA_CORRENTE_FORNECEDOR", QVariant()}}},
    {"HsbcItemEmBrancoNaoMudaNada", 399, {}, false, {{"MODALIDADE_PAGAMENTO", "03"}}, "DBComboBox2", " ",
     {{"MODALIDADE_PAGAMENTO", "03"}, {"DESCRICAO_MODALIDADE", " "}}},
    {"HsbcOutrosBancosTiraO399", 399, {}, false, {{"CODIGO_BANCO_FORNECEDOR", 399}}, "DBComboBox2",
     "Liquidação de Títulos em Carteira em outros Bancos",
     {{"MODALIDADE_PAGAMENTO", "31"}, {"CODIGO_BANCO_FORNECEDOR", QVariant()}, {"TIPO_CONTA", "1"}, {"FINALIDADE_DOC", "1"}}},
    {"HsbcOutrosBancosGuardaOutroBanco", 399, {}, false, {{"CODIGO_BANCO_FORNECEDOR", 341}}, "DBComboBox2",
     "Liquidação de Títulos em Carteira em outros Bancos", {{"CODIGO_BANCO_FORNECEDOR", 341}}},
    {"HsbcTributosFederais", 399, {}, false, {{"ID_PARAMETRO_PAGAMENTO_INSS", 4}}, "DBComboBox2",
     "Arrecadação de Tributos Federais", {{"MODALIDADE_PAGAMENTO", "34"}, {"FINALIDADE_DOC", "95"},
                                          {"ID_PARAMETRO_PAGAMENTO_INSS", 4}}},
    {"SantanderCreditoNoSantanderSemAviso", 33, {}, false, {{"CODIGO_BANCO_FORNECEDOR", 33}}, "dbFormaLancamentoSantander",
     "Crédito em Conta Corrente", {{"CODIGO_BANCO_FORNECEDOR", 33}, {"CODIGO_COMPENSACAO", "000"}}},
    {"SantanderCreditoNoutroBancoAvisa", 33, {}, false, {{"CODIGO_BANCO_FORNECEDOR", 341}}, "dbFormaLancamentoSantander",
     "Crédito em Conta Corrente", {{"CODIGO_BANCO_FORNECEDOR", 33}}, kSantander},
    {"SantanderDocVoltaAoBancoDoFornecedor", 33, {}, false, {{"CODIGO_BANCO_FORNECEDOR", QVariant()}},
     "dbFormaLancamentoSantander", "Transferências para outros bancos (DOC, TED CIP e TED STR)",
     {{"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_COMPENSACAO", "700"}, {"CODIGO_BANCO_FORNECEDOR", 237},
      {"BANCO_CREDITO", "BANCO BRADESCO S.A."}}},
    {"ItauPixGuardaAChaveDaLinha", 341, {}, false, {{"TIPO_CHAVE", "04"}, {"CHAVE_PIX", "chave-da-linha"}},
     "dbFormaLancamentoItau", "PIX TRANSFERÊNCIA",
     {{"MODALIDADE_PAGAMENTO", "45"}, {"CHAVE_PIX", "chave-da-linha"}, {"TIPO_CHAVE", "04"}, {"FINALIDADE_DOC", "20"},
      {"CODIGO_BANCO_FORNECEDOR", QVariant()}}},
    {"ItauPixSemChaveTomaADoFornecedor", 341, {}, false, {{"TIPO_CHAVE", QVariant()}, {"CHAVE_PIX", QVariant()}},
     "dbFormaLancamentoItau", "PIX TRANSFERÊNCIA",
     {{"CHAVE_PIX", "financeiro@pecas.com.br"}, {"TIPO_CHAVE", "02"}}},
    {"ItauPixQrCodeEsvaziaAChave", 341, {}, false, {{"TIPO_CHAVE", "04"}, {"CHAVE_PIX", "chave-da-linha"}},
     "dbFormaLancamentoItau", "PIX QR-CODE", {{"MODALIDADE_PAGAMENTO", "47"}, {"CHAVE_PIX", QVariant()}, {"TIPO_CHAVE", QVariant()}}},
    {"RealTributoEsvaziaFavorecido", 356, {}, false,
     {{"RAZAO_SOCIAL_FAVORECIDO", "FULANO"}, {"TIPO_PESSOA_FAVORECIDO", "F"}}, "dbFormaLancamentoReal",
     "Tributo - DARF Normal", {{"RAZAO_SOCIAL_FAVORECIDO", QVariant()}, {"TIPO_PESSOA_FAVORECIDO", QVariant()}}},
    {"RealDocGuardaFavorecido", 356, {}, false, {{"RAZAO_SOCIAL_FAVORECIDO", "FULANO"}}, "dbFormaLancamentoReal",
     "DOC / TED", {{"RAZAO_SOCIAL_FAVORECIDO", "FULANO"}}},
    {"RealContasComFgts", 356, {}, true, {{"PAGAMENTO_FGTS", 1}}, "dbFormaLancamentoReal",
     "Pagamento de Contas e Tributos com Código de Barras", {{"FINALIDADE_DOC", "22"}}},
    {"RealContasSemFgts", 356, {}, true, {{"PAGAMENTO_FGTS", 0}}, "dbFormaLancamentoReal",
     "Pagamento de Contas e Tributos com Código de Barras", {{"FINALIDADE_DOC", "98"}}},
    {"RealDpvat", 356, {}, false, {}, "dbFormaLancamentoReal", "Tributo - DPVAT SP",
     {{"FINALIDADE_DOC", "22"}, {"NUMERO_PARCELA_NOTIFICACAO", "5"}}},
    {"UnibancoTributoEmEdicao", 409, {}, false, {{"CODIGO_RECEITA_TRIBUTO", "1234"}}, "dbFormaLancamentoUnb",
     "Tributo - DARF Simples", {{"MODALIDADE_PAGAMENTO", "05"}, {"TIPO_CONTRIBUINTE", 1}, {"FINALIDADE_DOC", "6"},
                                {"CODIGO_RECEITA_TRIBUTO", "1234"}}},
    {"UnibancoTributoNovo", 409, {}, true, {}, "dbFormaLancamentoUnb", "Tributo - DARF Simples",
     {{"CODIGO_RECEITA_TRIBUTO", "6106"}, {"CODIGO_COMPENSACAO", "5"}}},
    {"UnibancoOctNoUnibanco", 409, {}, false, {{"FINALIDADE_DOC", "2"}}, "dbFormaLancamentoUnb",
     "OCT (Ordem de Créd. por Teleprocessamento)/Cobrança Especial",
     {{"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", 409}, {"FINALIDADE_DOC", QVariant()}}},
    {"CitibankChequeGuardaFilial", 745, {}, false, {{"CODIGO_FILIAL", "03"}, {"FINALIDADE_DOC", "1"}}, "dbFormaLancamentoCtb",
     "Cheque administrativo", {{"MODALIDADE_PAGAMENTO", "073"}, {"CODIGO_FILIAL", "03"}, {"FINALIDADE_DOC", QVariant()}}},
    {"CitibankDocLimpaFilial", 745, {}, false, {{"CODIGO_FILIAL", "03"}}, "dbFormaLancamentoCtb", "DOC COMPE",
     {{"MODALIDADE_PAGAMENTO", "071"}, {"CODIGO_FILIAL", QVariant()}}},
    {"BradescoCnabPixTransferencia", 237, "CNAB 240", true, {{"PIX_QRCODE", "000201"}}, "DBCBFormaLancamentoBradesco",
     "Pix Transferência", {{"MODALIDADE_PAGAMENTO", "45"}, {"DESCRICAO_MODALIDADE", "Pix Transferência"},
                           {"PIX_QRCODE", QVariant()}, {"CHAVE_PIX", "financeiro@pecas.com.br"}, {"FINALIDADE_DOC", "01"},
                           {"TIPO_CONTRIBUINTE", 2}}},
    {"BradescoCnabTedComTab", 237, "CNAB 240", false, {}, "DBCBFormaLancamentoBradesco", "TED - Outra Titularidade \t",
     {{"MODALIDADE_PAGAMENTO", "41"}, {"DESCRICAO_MODALIDADE", "TED - Outra Titularidade \t"}}},
    {"PagforTedCipNovo", 237, "PAGFOR", true, {}, "DBComboBox1", "TED CIP",
     {{"MODALIDADE_PAGAMENTO", "07"}, {"CAMPO_LIVRE", "C"}}},
    {"PagforCreditoNovo", 237, "PAGFOR", true, {{"INSTRUCAO", "ENTREGAR"}}, "DBComboBox1", "Crédito Conta Corrente",
     {{"MODALIDADE_PAGAMENTO", "01"}, {"TIPO_DOCUMENTO", "05"}, {"INSTRUCAO", QVariant()}}},
};

// Modalidades is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class EscolhaModalidade : public Modalidades, public ::testing::WithParamInterface<CasoEscolha> {};

// Traced for BancoDoBrasilOpADisposicaoLimpaConta: row 901 is stored for bank 1 and put in edit,
// supplier bank 237 is laid over it, the pick writes modality 10, and the supplier's bank and
// account must both read empty. Nothing is saved, so the values come from the row still being
// edited.
TEST_P(EscolhaModalidade, GravaOCodigoEOQueAEscolhaDefine)
{
    const CasoEscolha& caso = GetParam();
    // Touches bank 237 alone. For the other banks this stores a null layout that their rows do not
    // refer to.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.BANCO SET LEIAUTE_PAGFOR = :L WHERE CODIGO_BANCO = 237"), {{"L", caso.leiaute}});
    // Stored before abre so that the opened dataset has a row for Edit() to work on. New-row cases
    // skip it and get their row from novaLinha.
    if (!caso.nova)
        insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", caso.banco}, {"VALOR", 100.0}});
    abre();
    criaEditor();
    // Either branch leaves the dataset accepting field writes, which the define calls below depend
    // on.
    if (caso.nova)
        novaLinha();
    else
        modalidades->Edit();
    // The bank comes first and the case's columns after it, so a case can override whatever the
    // row was given up to here.
    define("CODIGO_BANCO_MODALIDADE", caso.banco);
    for (const auto& [coluna, valor] : caso.linha)
        define(coluna.toUtf8().constData(), valor);
    // The editor is not opened through NovoRegistro or AlteraRegistro here, so the test hands it
    // the layout and the dataset itself. Both must be in place before MostraTabBanco, which works
    // from the editor's state to show the bank's page.
    tela->leiaute_pagfor = caso.leiaute;
    tela->MainTable = modalidades.get();
    tela->MostraTabBanco();
    // Has to be queued before the pick, because the message appears while choose is still running.
    if (!caso.mensagem.isEmpty())
        script.acknowledge(caso.mensagem);

    // The columns are read right after this call, with no post or save between, so the effects of
    // a choice must be immediate.
    test::FormDriver(*tela).choose(caso.lista, caso.item);

    // Values are compared as text: a numeric 33 matches whichever type the column has, and a null
    // QVariant becomes an empty string, so it matches a null column and an empty one alike.
    for (const auto& [coluna, esperado] : caso.depois)
        EXPECT_EQ(valor(coluna.toUtf8().constData()).toString(), esperado.toString()) << coluna.toStdString();
}

// Each entry becomes a test of its own, so a failure in one bank's case does not stop the others.
INSTANTIATE_TEST_SUITE_P(Listas, EscolhaModalidade, ::testing::ValuesIn(kCasos), test::CaseName());

// The person type a choice presets on a new row, as the Banco do Brasil page shows it beside the
// favoured party's document: a CNPJ keeps "Jurídica", a CPF gives "Física", and a row without a
// document takes the supplier's, with its type.
struct CasoTipoPessoa {
    const char* nome;
    QVariant documento;     // the favoured party's CPF/CNPJ on the row before the choice
    QString tipoMostrado;   // the person type shown after the choice
    // Equals documento when the row had one. For the row without a document it is the supplier's
    // number, 11222333000181.
    QString documentoMostrado;
};

// Fourteen digits stand for a company and eleven for a person. The first document differs from the
// supplier's in its last digit only, 182 against 181 at the end, so a choice that overwrote the
// row's document would show up.
const CasoTipoPessoa kCasosTipoPessoa[] = {
    {"CnpjFicaJuridica", QStringLiteral("11222333000182"), QStringLiteral("Jurídica"), QStringLiteral("11222333000182")},
    {"CpfFicaFisica", QStringLiteral("52998224725"), QStringLiteral("Física"), QStringLiteral("52998224725")},
    {"SemDocumentoTomaODoFornecedor", QVariant(), QStringLiteral("Jurídica"), QStringLiteral("11222333000181")},
};

class TipoPessoaDaEscolha : public Modalidades, public ::testing::WithParamInterface<CasoTipoPessoa> {};

// Reads the radio group and the document edit instead of the dataset, so it also covers the way
// from the row to the controls.
TEST_P(TipoPessoaDaEscolha, NaoContradizODocumentoMostrado)
{
    const CasoTipoPessoa& caso = GetParam();
    abre();
    criaEditor();
    novaLinha();
    define("CODIGO_BANCO_MODALIDADE", 1);
    tela->MainTable = modalidades.get();
    tela->MostraTabBanco();
    // Both columns are set after the page is shown, so a type or document filled in earlier cannot
    // pass for the result of the choice. In the third case the null leaves the row with no
    // document at all.
    define("TIPO_PESSOA_FAVORECIDO", QVariant());
    define("CNPJ_CPF_FAVORECIDO", caso.documento);
    test::FormDriver f(*tela);

    f.choose(QStringLiteral("dbFormaLancamento"), QStringLiteral("Crédito em Conta Corrente"));

    // Type and document are checked together, since the rule is that the two agree on screen.
    EXPECT_EQ(itemMarcado(f.find<ui::TRadioGroup>(QStringLiteral("rgTipoPessoaBB"))), caso.tipoMostrado);
    EXPECT_EQ(f.find<ui::TDBEdit>(QStringLiteral("dbCnpjCpfFavBB")).text(), caso.documentoMostrado);
}

INSTANTIATE_TEST_SUITE_P(Documentos, TipoPessoaDaEscolha, ::testing::ValuesIn(kCasosTipoPessoa), test::CaseName());

// The warning does not undo the pick: modality 16 is on the row after the message. A second pick
// on the same row then moves it to 05.
TEST_F(Modalidades, SantanderSemObservacaoPermitidaAvisaEGuardaAEscolha)
{
    // Set before abre, with a text other than the one the choice looks for, and on the title
    // rather than on the modality.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET OBSERVACAO_PAGFOR = 'PAGAR ATÉ O MEIO-DIA'"));
    abre();
    criaEditor();
    novaLinha();
    define("CODIGO_BANCO_MODALIDADE", 33);
    tela->MainTable = modalidades.get();
    tela->MostraTabBanco();
    // One acknowledgement for two picks: the tax item raises the message, the savings credit does
    // not.
    script.acknowledge(kObservacao);
    test::FormDriver(*tela).choose(QStringLiteral("dbFormaLancamentoSantander"), QStringLiteral("Tributo - DARF Normal"));
    EXPECT_EQ(valor("MODALIDADE_PAGAMENTO").toString(), QStringLiteral("16"));
    test::FormDriver(*tela).choose(QStringLiteral("dbFormaLancamentoSantander"), QStringLiteral("Crédito em Conta Poupança"));
    EXPECT_EQ(valor("MODALIDADE_PAGAMENTO").toString(), QStringLiteral("05")) << "an item that allows it says nothing";
}

// The counterpart of the new-row test below: ticking the box sets PAGAMENTO_FGTS to 1 in both
// situations, but on a stored row TIPO_CONTRIBUINTE keeps its 1 instead of becoming 2.
TEST_F(Modalidades, FgtsNaLinhaEditadaNaoMudaOContribuinte)
{
    insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", 1}, {"MODALIDADE_PAGAMENTO", "11"}, {"TIPO_CONTRIBUINTE", 1},
                           {"PAGAMENTO_FGTS", 0}, {"VALOR", 100.0}});
    abre();
    criaEditor();
    // Registered before AlteraRegistro, which opens the editor modally; the checks run inside that
    // call, while the row is still in edit.
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [this](test::FormDriver& f) {
        // Taken before the click, so the tab seen afterwards is the click's doing and not the
        // state the page opened with.
        EXPECT_FALSE(f.find<ui::TTabSheet>(QStringLiteral("TabTributoBB")).TabVisible());
        f.click(QStringLiteral("ckPagFGTSBB"));
        EXPECT_EQ(valor("PAGAMENTO_FGTS").toString(), QStringLiteral("1"));
        EXPECT_EQ(valor("TIPO_CONTRIBUINTE").toLongLong(), 1);
        EXPECT_TRUE(f.find<ui::TTabSheet>(QStringLiteral("TabTributoBB")).TabVisible()) << "the FGTS identification shows";
        // isHidden asks about the panel itself, not whether its ancestors are on screen.
        EXPECT_FALSE(f.find<QWidget>(QStringLiteral("pnlFGTSBB")).isHidden());
        // Queued before close, because closing with changed data asks a question. Answering no
        // lets the editor go without saving.
        script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
        f.close();
    });
    tela->AlteraRegistro(*modalidades);
}

// Goes through NovoRegistro and the typed bank, so the row is filled by the editor's own events
// and not by define.
TEST_F(Modalidades, FgtsNaLinhaNovaFazContribuinteDois)
{
    abre();
    criaEditor();
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [this](test::FormDriver& f) {
        // The bank is typed and then left with Tab before the list is used, as the page for bank 1
        // depends on the bank being entered.
        f.type(QStringLiteral("DBEdit2"), QStringLiteral("1"));
        f.pressKey(Qt::Key_Tab);
        f.choose(QStringLiteral("dbFormaLancamento"), QStringLiteral("Pagamento de Contas e Tributos com Código de Barras"));
        // The purpose is 98 while the box is still clear; the contributor type is checked only
        // after the tick.
        EXPECT_EQ(valor("FINALIDADE_DOC").toString(), QStringLiteral("98"));
        f.click(QStringLiteral("ckPagFGTSBB"));
        EXPECT_EQ(valor("TIPO_CONTRIBUINTE").toLongLong(), 2);
        script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
        f.close();
    });
    tela->NovoRegistro(*modalidades);
}

} // namespace
} // namespace zorva::modalidade_test
