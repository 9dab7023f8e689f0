// What single bank pages do beyond their tables: the Pagfor DOC/TED and DDA details, the HSBC
// editability, the Banrisul and Safra clearing radios and PIX, the PIX rows cleared when shown,
// and the favoured party of a title that names its own.
#include "FixtureModalidade.h"
#include "main/CaseName.h"

#include "interaction/FormDriver.h"
#include "payables/ServicosBanco.h"
#include "shell/C_PesquisaGlobal.h"
#include "platform/ui/Colors.h"
#include "platform/ui/StdCtrls.h"

namespace zorva::modalidade_test {
namespace {

class PaginasBancos : public Modalidades {
protected:
    // A stored row of the bank with these values, in edit in the editor (not shown).
    void editaLinha(qint64 banco, const test::Values& colunas, const QString& leiaute = {})
    {
        insereModalidade(901, test::Com({{"CODIGO_BANCO_MODALIDADE", banco}, {"VALOR", 100.0}}, colunas));
        abre();
        criaEditor();
        modalidades->Edit();
        mostra(leiaute);
    }
    // A new row of the bank with these values (not shown).
    void novaLinhaDoBanco(qint64 banco, const test::Values& colunas, const QString& leiaute = {})
    {
        abre();
        criaEditor();
        novaLinha();
        define("CODIGO_BANCO_MODALIDADE", banco);
        for (const auto& [coluna, v] : colunas)
            define(coluna.toUtf8().constData(), v);
        mostra(leiaute);
    }
    void mostra(const QString& leiaute)
    {
        tela->leiaute_pagfor = leiaute;
        if (!leiaute.isEmpty())
            define("LEIAUTE_PAGFOR", leiaute);
        tela->MainTable = modalidades.get();
        tela->FormShow(nullptr);
    }
    template <class T = QWidget>
    T& w(const char* nome)
    {
        auto* achado = ui::FindControl<T>(tela, QLatin1String(nome));
        if (!achado)
            throw std::runtime_error(std::string("no control ") + nome);
        return *achado;
    }
};

TEST_F(PaginasBancos, HsbcPoupancaTravaAgencia)
{
    editaLinha(399, {{"MODALIDADE_PAGAMENTO", "05"}});
    EXPECT_EQ(w<ui::TTabSheet>("TabSheet1").Caption(), QStringLiteral("Crédito em Conta Poupança"));
    EXPECT_TRUE(w<ui::TTabSheet>("TabSheet1").TabVisible());
    EXPECT_FALSE(w<ui::TTabSheet>("TabSheet2").TabVisible());
    EXPECT_TRUE(w<ui::TDBEdit>("DBEdit7").ReadOnly());
    EXPECT_TRUE(w<ui::TDBEdit>("DBEdit9").ReadOnly());
    EXPECT_EQ(w<ui::TDBEdit>("DBEdit7").Color(), ui::clMenu);
    EXPECT_FALSE(w<ui::TDBEdit>("DBEdit8").ReadOnly());
    EXPECT_TRUE(w("DBEdit11").isHidden()) << "the INSS code shows for federal taxes only";
}

TEST_F(PaginasBancos, HsbcTributosFederaisMostraCodigoInss)
{
    editaLinha(399, {{"MODALIDADE_PAGAMENTO", "34"}});
    EXPECT_FALSE(w("DBEdit11").isHidden());
    EXPECT_TRUE(w<ui::TRadioGroup>("rgFinalidadeHSBC").ReadOnly());
    EXPECT_TRUE(w<ui::TDBEdit>("DBEdit8").ReadOnly());
}

struct CasoDda {
    const char* nome;
    QVariant banco;
    bool painel;
};

class DdaPagfor : public PaginasBancos, public ::testing::WithParamInterface<CasoDda> {};

TEST_P(DdaPagfor, DetalhesDoBoletoSoDeOutroBanco)
{
    editaLinha(237, {{"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BANCO_FORNECEDOR", GetParam().banco}}, QStringLiteral("PAGFOR"));
    test::FormDriver(*tela).choose(QStringLiteral("DBComboBox1"), QStringLiteral("Rastreamento de Titulo (DDA)"));
    EXPECT_EQ(valor("MODALIDADE_PAGAMENTO").toString(), QStringLiteral("30"));
    EXPECT_TRUE(w<ui::TTabSheet>("TabDDA").TabVisible());
    EXPECT_EQ(w<ui::TTabSheet>("TabDDA").Caption(), QStringLiteral("Rastreamento de Titulos (DDA)"));
    EXPECT_EQ(!w("Panel14").isHidden(), GetParam().painel);
}

INSTANTIATE_TEST_SUITE_P(Pagfor, DdaPagfor,
                         ::testing::Values(CasoDda{"Bradesco", 237, false}, CasoDda{"Itau", 341, true},
                                           CasoDda{"SemBanco", QVariant(), false}),
                         test::CaseName());

TEST_F(PaginasBancos, PagforHoraDeSaldoCompletaOTipoDocTed)
{
    editaLinha(237, {{"MODALIDADE_PAGAMENTO", "08"}, {"CAMPO_LIVRE", "D"}}, QStringLiteral("PAGFOR"));
    EXPECT_FALSE(w("edtHoraConsultaSaldoDoc").isHidden()) << "TED STR consults the balance";
    EXPECT_FALSE(w("rgFinalidadeDocJudicial").isHidden()) << "same ownership shows the judicial purposes";
    EXPECT_TRUE(w("cxDBRadioGroup10").isHidden());
    tela->edtHoraConsultaSaldoDocExit(nullptr);
    EXPECT_EQ(valor("CAMPO_LIVRE").toString(), QStringLiteral("D"));
    define("CAMPO_LIVRE", "X");
    tela->edtHoraConsultaSaldoDocExit(nullptr);
    EXPECT_EQ(valor("CAMPO_LIVRE").toString(), QStringLiteral("C"));
}

TEST_F(PaginasBancos, PagforPrimeiraFinalidadeCompletaTipoConta)
{
    editaLinha(237, {{"MODALIDADE_PAGAMENTO", "03"}, {"TIPO_CONTA", "2"}, {"FINALIDADE_DOC", QVariant()}},
               QStringLiteral("PAGFOR"));
    EXPECT_TRUE(w("edtHoraConsultaSaldoDoc").isHidden()) << "a DOC consults no balance";
    tela->rgTipoDocTedExit(nullptr);
    EXPECT_EQ(valor("FINALIDADE_DOC").toString(), QStringLiteral("1"));
    tela->cxDBRadioGroup10Exit(nullptr);
    EXPECT_EQ(valor("TIPO_CONTA").toString(), QStringLiteral("01"));
}

TEST_F(PaginasBancos, PagforCreditoNovoTipoDocumentoOutros)
{
    novaLinhaDoBanco(237, {{"INSTRUCAO", "ENTREGAR NA PORTARIA"}}, QStringLiteral("PAGFOR"));
    EXPECT_EQ(valor("TIPO_DOCUMENTO").toString(), QStringLiteral("05"));
    EXPECT_TRUE(valor("INSTRUCAO").isNull());
    EXPECT_FALSE(w("rgTipoDocumentoCC").isHidden());
    EXPECT_TRUE(w("edtHoraConsultaSaldoCC").isHidden());
}

struct CasoCompensacao {
    const char* nome;
    qint64 banco;
    const char* modalidade;
    const char* codigo;
};

class CamaraCompensacao : public PaginasBancos, public ::testing::WithParamInterface<CasoCompensacao> {};

TEST_P(CamaraCompensacao, ModalidadeEditadaTomaSeuCodigo)
{
    const CasoCompensacao& caso = GetParam();
    editaLinha(caso.banco, {{"MODALIDADE_PAGAMENTO", caso.modalidade}, {"CODIGO_COMPENSACAO", "999"}});
    EXPECT_EQ(valor("CODIGO_COMPENSACAO").toString(), QLatin1String(caso.codigo));
}

INSTANTIATE_TEST_SUITE_P(
    NovosBancos, CamaraCompensacao,
    ::testing::Values(CasoCompensacao{"BanrisulDoc", 41, "03", "700"}, CasoCompensacao{"BanrisulTed", 41, "43", "018"},
                      CasoCompensacao{"BanrisulPix", 41, "45", "009"}, CasoCompensacao{"SofisaDoc", 637, "03", "700"},
                      CasoCompensacao{"SofisaTed", 637, "44", "018"}, CasoCompensacao{"SofisaCredito", 637, "01", ""},
                      CasoCompensacao{"SicoobTed", 756, "41", "018"}, CasoCompensacao{"SicoobPoupanca", 756, "05", ""},
                      CasoCompensacao{"SafraTed", 422, "TED", "02"}, CasoCompensacao{"SafraContaCorrente", 422, "CC", "03"}),
    test::CaseName());

TEST_F(PaginasBancos, SafraTedFixaARadioNoSegundoItem)
{
    editaLinha(422, {{"MODALIDADE_PAGAMENTO", "TED"}});
    auto& radio = w<ui::TRadioGroup>("rgpSafraCamaraCompensacao");
    EXPECT_EQ(radio.ItemIndex(), 1);
    EXPECT_FALSE(radio.isEnabled());
    EXPECT_EQ(w<ui::TTabSheet>("tabSafraContaCorrente").Caption(), QStringLiteral("DOC / TED / Crédito em Conta"));
}

TEST_F(PaginasBancos, BanrisulPixSoNaTransferenciaPix)
{
    editaLinha(41, {{"MODALIDADE_PAGAMENTO", "01"}, {"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "a@b.com"}});
    auto& radio = w<ui::TRadioGroup>("rgpBanrisulCamaraCompensacao");
    ASSERT_TRUE(radio.isEnabled());
    script.acknowledge(QStringLiteral("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\""));
    EXPECT_THROW(radio.setItemIndex(2), ui::Abort);
    EXPECT_TRUE(valor("CHAVE_PIX").isNull());
    EXPECT_TRUE(valor("TIPO_CHAVE").isNull());
    EXPECT_EQ(script.prompts().back().title, QStringLiteral(".:: Opção Não Disponível ::."));
}

TEST_F(PaginasBancos, BanrisulPixNaTransferenciaHabilitaAChave)
{
    editaLinha(41, {{"MODALIDADE_PAGAMENTO", "45"}});
    EXPECT_TRUE(w("pnlBanrisulPix").isEnabled());
    EXPECT_TRUE(w("edt_Banrisul_chave_pix").isEnabled());
    EXPECT_EQ(valor("CODIGO_COMPENSACAO").toString(), QStringLiteral("009"));
}

// A code chosen in the Banrisul list is what the page is configured for at once: PIX shows the
// current-account sub-page with its PIX clearing, a bill code its bar-code sub-page.
TEST_F(PaginasBancos, BanrisulEscolhaConfiguraAPaginaDoCodigoEscolhido)
{
    abre();
    criaEditor();
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [this](test::FormDriver& f) {
        f.type(QStringLiteral("DBEdit2"), QStringLiteral("41"));
        f.pressKey(Qt::Key_Tab);
        f.choose(QStringLiteral("cmbBanrisulModalidade"), QStringLiteral("45"));
        EXPECT_EQ(valor("MODALIDADE_PAGAMENTO").toString(), QStringLiteral("45"));
        EXPECT_TRUE(w<ui::TTabSheet>("tabBanrisulContaCorrente").TabVisible());
        EXPECT_EQ(valor("CODIGO_COMPENSACAO").toString(), QStringLiteral("009"));
        EXPECT_TRUE(w("edt_Banrisul_chave_pix").isEnabled());
        f.choose(QStringLiteral("cmbBanrisulModalidade"), QStringLiteral("11"));
        EXPECT_TRUE(w<ui::TTabSheet>("tabBanrisulContasTributosComCodigoBarras").TabVisible());
        EXPECT_FALSE(w<ui::TTabSheet>("tabBanrisulContaCorrente").TabVisible());
        script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
        f.close();
    });
    tela->NovoRegistro(*modalidades);
}

TEST_F(PaginasBancos, BanrisulGravaPixSoParaTransferenciaPix)
{
    insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", 41}, {"MODALIDADE_PAGAMENTO", "41"}, {"VALOR", 100.0}});
    abre();
    criaEditor();
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [this](test::FormDriver& f) {
        f.find<ui::TRadioGroup>(QStringLiteral("rgpBanrisulCamaraCompensacao")).setEnabled(true);
        script.acknowledge(QStringLiteral("Somente é permitido PIX"));
        f.choose(QStringLiteral("rgpBanrisulCamaraCompensacao"), QStringLiteral("PIX"));
        script.acknowledge(QStringLiteral("Somente é permitido PIX"));
        f.click(QStringLiteral("B_Grava"));
        EXPECT_TRUE(f.isOpen());
        script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
        f.close();
    });
    tela->AlteraRegistro(*modalidades);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT MODALIDADE_PAGAMENTO FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE")).toString(),
              QStringLiteral("41"));
}

TEST_F(PaginasBancos, BanrisulDadosBancariosGravaSemChave)
{
    insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", 41}, {"MODALIDADE_PAGAMENTO", "45"}, {"VALOR", 100.0},
                           {"TIPO_CHAVE", "05"}});
    abre();
    criaEditor();
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [](test::FormDriver& f) {
        f.click(QStringLiteral("B_Grava"));
    });
    tela->AlteraRegistro(*modalidades);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CODIGO_COMPENSACAO FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE")).toString(),
              QStringLiteral("009"));
}

TEST_F(PaginasBancos, BanrisulChaveVaziaNaoGrava)
{
    db.exec(QStringLiteral("UPDATE ZORVA_MAT.FORNECEDOR SET CHAVE_PIX = NULL"));
    insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", 41}, {"MODALIDADE_PAGAMENTO", "45"}, {"VALOR", 100.0},
                           {"TIPO_CHAVE", "02"}});
    abre();
    criaEditor();
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [this](test::FormDriver& f) {
        script.acknowledge(QStringLiteral("Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o "
                                          "campo \"CHAVE PIX\" prenchido! Por favor verifique"));
        f.click(QStringLiteral("B_Grava"));
        EXPECT_TRUE(f.isOpen());
        script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
        f.close();
    });
    tela->AlteraRegistro(*modalidades);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT CODIGO_COMPENSACAO FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE")).isNull());
}

TEST_F(PaginasBancos, CitibankFilialSoNoChequeAdministrativo)
{
    editaLinha(745, {{"MODALIDADE_PAGAMENTO", "073"}});
    EXPECT_FALSE(w("pnlFilialCCCtb").isHidden());
    modalidades->FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).SetAsString(QStringLiteral("071"));
    tela->ConfiguraTelaModalidade();
    EXPECT_TRUE(w("pnlFilialCCCtb").isHidden());
}

TEST_F(PaginasBancos, Cnab240PixHabilitaChaveOuQrCode)
{
    editaLinha(237, {{"MODALIDADE_PAGAMENTO", "45"}}, QStringLiteral("CNAB 240"));
    EXPECT_TRUE(w<ui::TTabSheet>("TabPix").TabVisible());
    EXPECT_FALSE(w<ui::TTabSheet>("TabCreditoCCBradesco").TabVisible());
    EXPECT_TRUE(w("DBM_chave_pix").isEnabled());
    EXPECT_FALSE(w("DBM_pix_qrcode").isEnabled());
    modalidades->FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).SetAsString(QStringLiteral("47"));
    tela->ConfiguraTelaModalidade();
    EXPECT_FALSE(w("DBM_chave_pix").isEnabled());
    EXPECT_TRUE(w("DBM_pix_qrcode").isEnabled());
}

TEST_F(PaginasBancos, PixTransferenciaPerdeContaEQrCodeAoMostrar)
{
    editaLinha(341, {{"MODALIDADE_PAGAMENTO", "45"}, {"CODIGO_BANCO_FORNECEDOR", 1}, {"PIX_QRCODE", "000201"},
                     {"CHAVE_PIX", "a@b.com"}});
    EXPECT_TRUE(valor("CODIGO_BANCO_FORNECEDOR").isNull());
    EXPECT_TRUE(valor("PIX_QRCODE").isNull());
    EXPECT_EQ(valor("CHAVE_PIX").toString(), QStringLiteral("a@b.com"));
}

TEST_F(PaginasBancos, PixQrCodeNovoGuardaAChave)
{
    novaLinhaDoBanco(341, {{"MODALIDADE_PAGAMENTO", "47"}, {"CHAVE_PIX", "a@b.com"}});
    EXPECT_EQ(valor("CHAVE_PIX").toString(), QStringLiteral("a@b.com")) << "only an edited QR-code row loses its key";
    EXPECT_FALSE(valor("CODIGO_BANCO_FORNECEDOR").isNull()) << "the supplier's bank of a new row";
}

TEST_F(PaginasBancos, TituloComFavorecidoProprioTravaOFavorecido)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET CODIGO_FAVORECIDO = 7"));
    editaLinha(1, {{"MODALIDADE_PAGAMENTO", "01"}});
    EXPECT_FALSE(tela->B_AtualizaCadForn->isEnabled());
    EXPECT_TRUE(w<ui::TDBEdit>("dbAgFornBB").ReadOnly());
    EXPECT_EQ(w<ui::TDBEdit>("dbAgFornBB").Color(), ui::clBtnFace);
    EXPECT_TRUE(w<ui::TRadioGroup>("rgTipoPessoaBB").ReadOnly());
    EXPECT_FALSE(w("psqBancoBB1").isEnabled());
}

TEST_F(PaginasBancos, TituloSemFavorecidoProprioAtualizaFornecedor)
{
    editaLinha(1, {{"MODALIDADE_PAGAMENTO", "01"}});
    EXPECT_TRUE(tela->B_AtualizaCadForn->isEnabled());
    EXPECT_FALSE(w<ui::TDBEdit>("dbAgFornBB").ReadOnly());
}

TEST_F(PaginasBancos, BancoDoBrasilTributoEsvaziaFavorecidoDaLinhaNova)
{
    novaLinhaDoBanco(1, {});
    EXPECT_EQ(valor("RAZAO_SOCIAL_FAVORECIDO").toString(), QStringLiteral("FORNECEDORA DE PEÇAS LTDA"));
    modalidades->FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).SetAsString(QStringLiteral("16"));
    tela->ConfiguraTelaModalidade();
    EXPECT_TRUE(w("pnlFavorecidoBB").isHidden());
    EXPECT_TRUE(valor("RAZAO_SOCIAL_FAVORECIDO").isNull());
    EXPECT_TRUE(valor("CNPJ_CPF_FAVORECIDO").isNull());
}

} // namespace
} // namespace zorva::modalidade_test

namespace zorva::modalidade_test {
namespace {

// The favoured party's bank on the Pagfor and HSBC sub-pages: its name on leaving the edit (HSBC
// keeps the name of an emptied code), the DDA details only for another bank's boleto, and the DOC
// look-up that names the bank through the credit sub-page's edit.
struct CasoBancoPagforHsbc {
    const char* nome;
    qint64 pagina;
    const char* leiaute;
    const char* modalidade;
    const char* edit;
    QVariant banco;
    QVariant nomeAntes;
    QString nomeDepois;
    int painel14; // -1: not looked at
};

const CasoBancoPagforHsbc kBancosPagforHsbc[] = {
    {"PagforCredito", 237, "PAGFOR", "01", "DBEdit19", 341, QVariant(), "ITAÚ UNIBANCO S.A.", -1},
    {"PagforCreditoDesconhecido", 237, "PAGFOR", "01", "DBEdit19", 999, "ANTIGO", "", -1},
    {"PagforDdaOutroBanco", 237, "PAGFOR", "30", "DBEdit115", 341, QVariant(), "ITAÚ UNIBANCO S.A.", 1},
    {"PagforDdaProprioBanco", 237, "PAGFOR", "30", "DBEdit115", 237, QVariant(), "BANCO BRADESCO S.A.", 0},
    {"HsbcCredito", 399, "", "01", "DBEdit6", 1, QVariant(), "BANCO DO BRASIL S.A.", -1},
    {"HsbcCodigoVazioGuardaONome", 399, "", "01", "DBEdit6", QVariant(), "ANTIGO", "ANTIGO", -1},
};

class BancoPagforHsbc : public PaginasBancos, public ::testing::WithParamInterface<CasoBancoPagforHsbc> {};

TEST_P(BancoPagforHsbc, SaidaDoBancoDoFavorecido)
{
    const CasoBancoPagforHsbc& caso = GetParam();
    editaLinha(caso.pagina, {{"MODALIDADE_PAGAMENTO", caso.modalidade}}, QLatin1String(caso.leiaute));
    define("CODIGO_BANCO_FORNECEDOR", caso.banco);
    define("BANCO_CREDITO", caso.nomeAntes);
    tela->BancoContaExit(&w<ui::TDBEdit>(caso.edit));
    EXPECT_EQ(valor("BANCO_CREDITO").toString(), caso.nomeDepois);
    if (caso.painel14 >= 0) {
        EXPECT_EQ(!w("Panel14").isHidden(), caso.painel14 == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Paginas, BancoPagforHsbc, ::testing::ValuesIn(kBancosPagforHsbc), test::CaseName());

TEST_F(PaginasBancos, PesquisaDoDocNomeiaPeloCredito)
{
    editaLinha(237, {{"MODALIDADE_PAGAMENTO", "03"}}, QStringLiteral("PAGFOR"));
    CriaPesquisasGlobais();
    script.onModal(QStringLiteral("F_PesquisaGlobal"), [](test::FormDriver& p) {
        p.type(QStringLiteral("Word_Search"), QStringLiteral("ITA"));
        p.click(QStringLiteral("B_Pesquisa"));
        p.click(QStringLiteral("B_OK"));
    });
    w<ui::TSpeedButton>("SpeedButton3").Click();
    LiberaPesquisasGlobais();
    EXPECT_EQ(valor("CODIGO_BANCO_FORNECEDOR").toInt(), 341);
    EXPECT_EQ(valor("BANCO_CREDITO").toString(), QStringLiteral("ITAÚ UNIBANCO S.A."));
    EXPECT_TRUE(script.scriptDone());
}

// Every "Cadastrar Bancos" button opens the bank register.
TEST_F(PaginasBancos, CadaBotaoCadastrarBancosAbreOCadastro)
{
    editaLinha(341, {{"MODALIDADE_PAGAMENTO", "01"}});
    int mostras = 0;
    struct Cadastro : CadastroBancos {
        int& n;
        explicit Cadastro(int& contador) : n(contador) {}
        void Mostra() override { ++n; }
    };
    ServicoTela<CadastroBancos>::Registra([&mostras](QWidget*) { return std::make_unique<Cadastro>(mostras); });
    const char* const botoes[] = {"cadBanco",      "SpeedButton5",  "SpeedButton7",  "SpeedButton11", "SpeedButton14",
                                  "SpeedButton15", "SpeedButton17", "SpeedButton19", "SpeedButton21", "SpeedButton25",
                                  "SpeedButton31", "SpeedButton35", "SpeedButton36", "btnCadastraBancoSafra"};
    for (const char* botao : botoes) {
        SCOPED_TRACE(botao);
        EXPECT_EQ(w<ui::TSpeedButton>(botao).toolTip(), QStringLiteral("Cadastrar Bancos"));
        w<ui::TSpeedButton>(botao).Click();
    }
    ServicoTela<CadastroBancos>::Registra({});
    EXPECT_EQ(mostras, int(std::size(botoes)));
}

} // namespace
} // namespace zorva::modalidade_test

namespace zorva::modalidade_test {
namespace {

// The service-type and clearing groups of the credit and boleto sub-pages: which items the
// modality leaves enabled ("1" enabled, "0" disabled, item by item), and the code a click on an
// enabled item stores.
struct CasoGrupoServico {
    const char* nome;
    qint64 banco;
    const char* leiaute;
    const char* modalidade;
    const char* grupo;
    const char* habilitados;
    int clicado;        // the item the user clicks
    const char* campo;
    const char* gravado; // the code it stores
};

const CasoGrupoServico kGruposServico[] = {
    {"BancoDoBrasilCredito", 1, "", "01", "rgTipoServicoBB", "1111111111", 0, "FINALIDADE_DOC", "20"},
    {"BancoDoBrasilCreditoReal", 1, "", "05", "rgTipoServicoBB", "0111111111", 9, "FINALIDADE_DOC", "22"},
    {"BancoDoBrasilTituloDeOutroBanco", 1, "", "11", "rgTipoServicoDupBB", "1111", 2, "FINALIDADE_DOC", "90"},
    {"Cnab240CreditoReal", 237, "CNAB 240", "05", "rgTipoServicoBradesco", "10100100111111111", 8, "FINALIDADE_DOC", "09"},
    {"Cnab240Cheque", 237, "CNAB 240", "04", "rgTipoServicoBradesco", "00001000011111111", 4, "FINALIDADE_DOC", "05"},
    {"Cnab240Tributo", 237, "CNAB 240", "16", "rgTipoServicoBradesco", "00010000011111111", 3, "FINALIDADE_DOC", "04"},
    {"Cnab240TituloProprio", 237, "CNAB 240", "30", "rgTipoServicoDupBradesco", "110", 1, "FINALIDADE_DOC", "98"},
    {"Cnab240TituloDeOutroBanco", 237, "CNAB 240", "19", "rgTipoServicoDupBradesco", "001", 2, "FINALIDADE_DOC", "22"},
    {"ItauCreditoReal", 341, "", "05", "rgTipoServicoItau", "10100100111", 5, "FINALIDADE_DOC", "40"},
    {"ItauSalarioDoc", 341, "", "60", "rgTipoServicoItau", "00001000011", 4, "FINALIDADE_DOC", "30"},
    {"ItauTituloNoItau", 341, "", "13", "rgTipoServicoDupItau", "110", 1, "FINALIDADE_DOC", "98"},
    {"ItauTituloDeOutroBanco", 341, "", "28", "rgTipoServicoDupItau", "001", 2, "FINALIDADE_DOC", "22"},
    {"UnibancoCredito", 409, "", "01", "rgTipoServicoUnb", "111100", 3, "FINALIDADE_DOC", "4"},
    {"UnibancoCreditoTedEspecial", 409, "", "01", "rgCamaraCompensacaoUnb", "111", 2, "CODIGO_COMPENSACAO", "8"},
    {"UnibancoCheque", 409, "", "04", "rgTipoServicoUnb", "000011", 5, "FINALIDADE_DOC", "8"},
    {"UnibancoChequeSemTedEspecial", 409, "", "04", "rgCamaraCompensacaoUnb", "110", 1, "CODIGO_COMPENSACAO", "7"},
};

class GrupoServico : public PaginasBancos, public ::testing::WithParamInterface<CasoGrupoServico> {};

TEST_P(GrupoServico, ItensDaModalidadeEOCodigoGravado)
{
    const CasoGrupoServico& caso = GetParam();
    editaLinha(caso.banco, {{"MODALIDADE_PAGAMENTO", caso.modalidade}}, QString::fromLatin1(caso.leiaute));
    auto& grupo = w<ui::TRadioGroup>(caso.grupo);
    QString habilitados;
    for (int i = 0; i < grupo.Items().size(); ++i)
        habilitados += grupo.Buttons(i)->isEnabled() ? u'1' : u'0';
    EXPECT_EQ(habilitados, QLatin1String(caso.habilitados));
    grupo.Buttons(caso.clicado)->click();
    EXPECT_EQ(valor(caso.campo).toString(), QLatin1String(caso.gravado));
}

INSTANTIATE_TEST_SUITE_P(Paginas, GrupoServico, ::testing::ValuesIn(kGruposServico), test::CaseName());

// The whole group goes with the page's rule: the Banco do Brasil boleto group is off for its
// own boletos, the credit group's panel is hidden for the cheque.
TEST_F(PaginasBancos, BancoDoBrasilGruposPelaModalidade)
{
    editaLinha(1, {{"MODALIDADE_PAGAMENTO", "30"}});
    EXPECT_FALSE(w("rgTipoServicoDupBB").isEnabled());
    modalidades->Cancel();
    modalidades->Edit();
    define("MODALIDADE_PAGAMENTO", "04");
    tela->ConfiguraTelaModalidade();
    EXPECT_TRUE(w("pnlTipoServPagBB").isHidden());
    define("MODALIDADE_PAGAMENTO", "31");
    tela->ConfiguraTelaModalidade();
    EXPECT_FALSE(w("rgTipoServicoDupBB").isEnabled());
    EXPECT_FALSE(w("pnlTipoServPagBB").isHidden());
    define("MODALIDADE_PAGAMENTO", "11");
    tela->ConfiguraTelaModalidade();
    EXPECT_TRUE(w("rgTipoServicoDupBB").isEnabled());
    EXPECT_EQ(w<ui::TRadioGroup>("rgTipoServicoDupBB").Value(), QStringLiteral("98")) << "the purpose an FGTS-less bill gets";
}

} // namespace
} // namespace zorva::modalidade_test
