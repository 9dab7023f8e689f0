// The banks of the favoured party. The bank that issued a boleto, left on a boleto sub-page: its
// name beside the edit, and the layout type: another bank brings its default type (when it has
// one), the same bank keeps a type chosen by hand, an empty type takes the bank's default. The
// bank of an account sub-page: its name, and what each page says of a bank it does not know.
#include "FixtureModalidade.h"
#include "main/CaseName.h"

#include "payables/ServicosBanco.h"
#include "payment_modalities/U_Banco.h"
#include "interaction/FormDriver.h"
#include "platform/ui/Abort.h"
#include "platform/ui/StdCtrls.h"

namespace zorva::modalidade_test {
namespace {

struct CasoBanco {
    const char* nome;
    qint64 banco;
    QVariant tipoAntes;
    QVariant tipoDepois;
    QString rotulo;
    bool tipoDoBanco; // the type belongs to the bank, so its name shows
};

const CasoBanco kBancos[] = {
    {"MesmoBancoGuardaTipoEscolhido", 341, 7, 7, "ITAÚ UNIBANCO S.A.", true},
    {"MesmoBancoSemTipoTomaOPadrao", 341, QVariant(), 8, "ITAÚ UNIBANCO S.A.", true},
    {"OutroBancoTomaSeuPadrao", 1, 7, 10, "BANCO DO BRASIL S.A.", true},
    {"OutroBancoSemPadraoGuardaOTipo", 237, 7, 7, "BANCO BRADESCO S.A.", false},
};

class BancoDoBoleto : public Modalidades, public ::testing::WithParamInterface<CasoBanco> {};

TEST_P(BancoDoBoleto, SaidaDoBanco)
{
    const CasoBanco& caso = GetParam();
    for (const auto& [id, banco, padrao] : {std::tuple{7, 341, 0}, {8, 341, 1}, {9, 237, 0}, {10, 1, 1}})
        db.insert(QStringLiteral("ZORVA_FIN.TIPO_CODBAR"),
                  {{"ID_TIPO_CODBAR", id}, {"CODIGO_BANCO", banco}, {"DESCRICAO", QStringLiteral("TIPO %1").arg(id)},
                   {"CODIGO_BARRA_PADRAO", padrao}});
    insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", 341}, {"MODALIDADE_PAGAMENTO", "31"}, {"VALOR", 10.0},
                           {"CODIGO_BANCO_FORNECEDOR", 341}});
    abre();
    criaEditor();
    modalidades->Edit();
    tela->MainTable = modalidades.get();
    tela->FormShow(nullptr);
    EXPECT_EQ(tela->NovoCodBanco, 341.0);
    define("ID_TIPO_CODBAR", caso.tipoAntes);
    define("CODIGO_BANCO_FORNECEDOR", caso.banco);
    auto* edit = ui::FindControl<ui::TDBEdit>(tela, QStringLiteral("dbtCodBancoFornItau"));
    ASSERT_NE(edit, nullptr);
    tela->BancoBoletoExit(edit);
    EXPECT_EQ(valor("ID_TIPO_CODBAR").toInt(), caso.tipoDepois.toInt());
    EXPECT_EQ(ui::FindControl<ui::TLabel>(tela, QStringLiteral("lblBancoFornItau"))->Caption(), caso.rotulo);
    EXPECT_EQ(ui::FindControl<ui::TLabel>(tela, QStringLiteral("lblTipoCodBarItau"))->Caption(),
              caso.tipoDoBanco ? QStringLiteral("TIPO %1").arg(caso.tipoDepois.toInt()) : QString())
        << "the layout-type rule ran";
}

INSTANTIATE_TEST_SUITE_P(Itau, BancoDoBoleto, ::testing::ValuesIn(kBancos), zorva::test::CaseName());

struct CasoConta {
    const char* nome;
    qint64 pagina;
    const char* edit;
    QVariant banco;
    QVariant nomeBanco;    // BANCO_CREDITO after leaving
    QString mensagem;      // shown, when any
    bool recusa = false;   // the silent abort keeps the focus
    QVariant compensacao = QStringLiteral("700");
};

const CasoConta kContas[] = {
    {"ItauNomeDoBanco", 341, "dbeCodBancoFornItau", 1, "BANCO DO BRASIL S.A.", {}},
    {"ItauVazioEsvaziaONome", 341, "dbeCodBancoFornItau", QVariant(), QVariant(), {}},
    {"BancoDoBrasilProprioEsvaziaACamara", 1, "dbeCodBancoForn", 1, "BANCO DO BRASIL S.A.", {}, false, QVariant()},
    {"BancoDoBrasilVazioGuardaONome", 1, "dbeCodBancoForn", QVariant(), "ANTES", {}},
    {"BradescoDesconhecidoAvisa", 237, "dbeCodBancoFornBradesco", 999, QVariant(), "Banco não encontrado. Verifique!"},
    {"SicoobDesconhecidoRecusa", 756, "DBEdit156", 999, QVariant(),
     "Banco do Fornecedor não Localizado! Por favor, verifique!", true},
    {"SicoobVazioNaoFazNada", 756, "DBEdit156", QVariant(), "ANTES", {}},
    {"BanrisulConhecido", 41, "edtBanrisulBancoFornecedor", 341, "ITAÚ UNIBANCO S.A.", {}},
};

class BancoDaConta : public Modalidades, public ::testing::WithParamInterface<CasoConta> {};

TEST_P(BancoDaConta, SaidaDoBanco)
{
    const CasoConta& caso = GetParam();
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 237"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.BANCO SET NOME = 'BANRISUL' WHERE CODIGO_BANCO = 41"));
    insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", caso.pagina}, {"MODALIDADE_PAGAMENTO", "01"}, {"VALOR", 10.0}});
    abre();
    criaEditor();
    modalidades->Edit();
    tela->MainTable = modalidades.get();
    if (caso.pagina == 237) {
        tela->leiaute_pagfor = QStringLiteral("CNAB 240");
        define("LEIAUTE_PAGFOR", "CNAB 240");
    }
    tela->FormShow(nullptr);
    define("BANCO_CREDITO", "ANTES");
    define("CODIGO_COMPENSACAO", "700");
    define("CODIGO_BANCO_FORNECEDOR", caso.banco);
    auto* edit = ui::FindControl<ui::TDBEdit>(tela, QLatin1String(caso.edit));
    ASSERT_NE(edit, nullptr);
    if (!caso.mensagem.isEmpty())
        script.acknowledge(caso.mensagem);
    if (caso.recusa)
        EXPECT_THROW(tela->BancoContaExit(edit), ui::Abort);
    else
        tela->BancoContaExit(edit);
    EXPECT_EQ(valor("BANCO_CREDITO"), caso.nomeBanco);
    EXPECT_EQ(valor("CODIGO_BANCO_FORNECEDOR"), caso.banco) << "the code stays";
    EXPECT_EQ(valor("CODIGO_COMPENSACAO"), caso.compensacao);
}

INSTANTIATE_TEST_SUITE_P(Paginas, BancoDaConta, ::testing::ValuesIn(kContas), zorva::test::CaseName());

// "Cadastrar Bancos" opens the registered bank register; without one the user is told the screen
// is not available.
class CadastroFalso : public CadastroBancos {
public:
    explicit CadastroFalso(int& mostras) : mostras_(mostras) {}
    void Mostra() override { ++mostras_; }

private:
    int& mostras_;
};

TEST_F(Modalidades, CadastrarBancosAbreOCadastro)
{
    insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", 341}, {"VALOR", 10.0}});
    abre();
    criaEditor();
    ServicoTela<CadastroBancos>::Registra({});
    script.acknowledge(QStringLiteral("Banco"));
    EXPECT_THROW(tela->SpeedButton7->Click(), ui::Abort);
    int mostras = 0;
    ServicoTela<CadastroBancos>::Registra([&mostras](QWidget*) { return std::make_unique<CadastroFalso>(mostras); });
    tela->SpeedButton7->Click();
    ServicoTela<CadastroBancos>::Registra({});
    EXPECT_EQ(mostras, 1);
}

TEST_F(Modalidades, CadastrarBancosMostraOCadastroDeBancosModal)
{
    insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", 341}, {"VALOR", 10.0}});
    abre();
    criaEditor();
    RegistraCadastroBancos();
    QStringList bancos;
    script.onModal(QStringLiteral("F_Banco"), [&](test::FormDriver& f) {
        db::Dataset& lista = *f.find<TF_Banco>(QStringLiteral("F_Banco")).Q_Banco;
        for (lista.First(); !lista.Eof(); lista.Next())
            bancos << lista.FieldByName(QStringLiteral("CODIGO_BANCO")).AsString();
        f.close();
    });
    tela->SpeedButton7->Click();
    ServicoTela<CadastroBancos>::Registra({});
    EXPECT_EQ(F_Banco, nullptr) << "released when it closed";
    EXPECT_EQ(bancos.join(u','), QStringLiteral("1,33,41,237,341,356,399,409,422,637,745,756"));
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::modalidade_test

namespace zorva::modalidade_test {
namespace {

// Leaving the paying bank: only a bank set up for electronic-payment files (remittance program and
// layout) is accepted; the favoured bank comes from the supplier, replacing a changed one on edit
// and filling only an empty one on insert.
struct CasoBancoPagador {
    const char* nome;
    bool insercao;
    QVariant bancoPagador;
    const char* ajusteBanco; // SQL run on the bank table first, or ""
    QVariant favorecidoDigitado;
    QVariant favorecidoDepois;
    bool recusa;
};

const CasoBancoPagador kBancosPagadores[] = {
    {"ZeroNaoConsultaNada", false, 0, "", 1, 1, false},
    {"SemRemessaNaoELocalizado", false, 341, "UPDATE ZORVA_FIN.BANCO SET REMESSA_PAGAMENTO_ELETRONICO = NULL", 1, 341, true},
    {"SemLeiauteNaoELocalizado", false, 341, "UPDATE ZORVA_FIN.BANCO SET LEIAUTE_PAGFOR = ' '", 1, 341, true},
    {"ForaDoCadastroNaoELocalizado", false, 104, "", 1, 341, true},
    {"EdicaoVoltaAoFavorecidoGravado", false, 341, "", 1, 341, false},
    {"InsercaoGuardaOFavorecidoDigitado", true, 341, "", 1, 1, false},
    {"InsercaoVaziaTomaOBancoDoFornecedor", true, 341, "", QVariant(), 237, false},
};

class SaidaBancoPagador : public Modalidades, public ::testing::WithParamInterface<CasoBancoPagador> {};

TEST_P(SaidaBancoPagador, AceitaSoBancoDePagamentoEletronico)
{
    const CasoBancoPagador& caso = GetParam();
    if (*caso.ajusteBanco)
        db.exec(QString::fromUtf8(caso.ajusteBanco));
    insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", 341}, {"MODALIDADE_PAGAMENTO", "01"}, {"VALOR", 10.0},
                           {"CODIGO_BANCO_FORNECEDOR", 341}});
    abre();
    criaEditor();
    if (caso.insercao)
        novaLinha();
    else
        modalidades->Edit();
    tela->MainTable = modalidades.get();
    define("CODIGO_BANCO_MODALIDADE", caso.bancoPagador);
    define("CODIGO_BANCO_FORNECEDOR", caso.favorecidoDigitado);
    if (caso.recusa) {
        script.acknowledge(QStringLiteral("Banco não Localizado! Por favor, verifique!"));
        EXPECT_THROW(tela->DBEdit2Exit(tela->DBEdit2), ui::Abort);
        for (int i = 0; i < tela->PageControl1->PageCount(); ++i)
            EXPECT_FALSE(tela->PageControl1->Pages(i)->TabVisible()) << tela->PageControl1->Pages(i)->objectName().toStdString();
        EXPECT_EQ(valor("CODIGO_BANCO_MODALIDADE"), caso.bancoPagador) << "the code stays";
    } else {
        tela->DBEdit2Exit(tela->DBEdit2);
        if (caso.bancoPagador.toInt() != 0) {
            EXPECT_TRUE(tela->findChild<ui::TTabSheet*>(QStringLiteral("TabItau"))->TabVisible());
        }
    }
    EXPECT_EQ(valor("CODIGO_BANCO_FORNECEDOR").toString(), caso.favorecidoDepois.toString());
    if (caso.bancoPagador.toInt() != 0) {
        EXPECT_EQ(valor("BANCO_CREDITO").toString(),
                  db.scalar(QStringLiteral("SELECT NOME FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = :b"),
                            {{"b", caso.favorecidoDepois}})
                      .toString());
    }
    EXPECT_TRUE(script.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Bancos, SaidaBancoPagador, ::testing::ValuesIn(kBancosPagadores), zorva::test::CaseName());

} // namespace
} // namespace zorva::modalidade_test
