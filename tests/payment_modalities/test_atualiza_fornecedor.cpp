// "Atualizar Fornecedor": the row's favoured account, or its PIX key, written into the title's
// supplier after asking; agency and account kept as typed (leading zeros included); a refused
// key or a failed write leaves the supplier as it was, and a retry stores what an undisturbed
// run stores.
#include "FixtureModalidade.h"
#include "main/CaseName.h"

#include "database/FaultInjector.h"

namespace zorva::modalidade_test {
namespace {

const QString kPergunta = QStringLiteral("Confirma a atualização dos dados referente \r\n a banco, agência e "
                                         "conta-corrente no cadastro do fornecedor?");
const QString kNaoAtualizou = QStringLiteral("Não foi possível atualizar os dados no cad. do forncedor!");

class AtualizaFornecedor : public Modalidades {
protected:
    // A stored row with these columns, in edit in the editor.
    void linha(const test::Values& colunas)
    {
        insereModalidade(901, test::Com({{"VALOR", 100.0}, {"CODIGO_BANCO_FORNECEDOR", 341},
                                         {"CODIGO_AGENCIA_FORNECEDOR", "0123"}, {"DIGITO_AGENCIA_FORNECEDOR", "4"},
                                         {"CONTA_CORRENTE_FORNECEDOR", "0045678"}, {"DIGITO_CONTA_FORNECEDOR", "9"}},
                                        colunas));
        abre();
        criaEditor();
        modalidades->Edit();
        tela->MainTable = modalidades.get();
    }
    // The fixture's supplier row again.
    void restauraFornecedor()
    {
        db.exec(QStringLiteral("UPDATE ZORVA_MAT.FORNECEDOR SET CODIGO_BANCO = 237, CODIGO_AGENCIA = '1234',"
                               " DIGITO_AGENCIA = '3', CONTA_CORRENTE_FORNECEDOR = '1234567', DIGITO_CONTA_CORRENTE = '0',"
                               " TIPO_CHAVE = '02', CHAVE_PIX = 'financeiro@pecas.com.br'"));
    }
    QString fornecedor(const char* coluna)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 100")
                             .arg(QLatin1String(coluna)))
            .toString();
    }
};

TEST_F(AtualizaFornecedor, ContaComZerosAEsquerda)
{
    linha({{"CODIGO_BANCO_MODALIDADE", 1}, {"MODALIDADE_PAGAMENTO", "01"}});
    script.answer(ui::mrYes, kPergunta);
    script.acknowledge(QStringLiteral("Dados atualizados!"));
    tela->B_AtualizaCadFornClick(nullptr);
    EXPECT_EQ(fornecedor("CODIGO_BANCO"), QStringLiteral("341"));
    EXPECT_EQ(fornecedor("CODIGO_AGENCIA"), QStringLiteral("0123"));
    EXPECT_EQ(fornecedor("DIGITO_AGENCIA"), QStringLiteral("4"));
    EXPECT_EQ(fornecedor("CONTA_CORRENTE_FORNECEDOR"), QStringLiteral("0045678"));
    EXPECT_EQ(fornecedor("DIGITO_CONTA_CORRENTE"), QStringLiteral("9"));
    EXPECT_EQ(fornecedor("CHAVE_PIX"), QStringLiteral("financeiro@pecas.com.br")) << "the key is not touched";
    EXPECT_TRUE(db::IsEditState(modalidades->State())) << "the row is not saved by the write-back";
}

TEST_F(AtualizaFornecedor, NaoNaPerguntaNaoMudaNada)
{
    linha({{"CODIGO_BANCO_MODALIDADE", 1}, {"MODALIDADE_PAGAMENTO", "01"}});
    const test::Snapshot antes = test::snapshot(db);
    script.answer(ui::mrNo, kPergunta);
    tela->B_AtualizaCadFornClick(nullptr);
    EXPECT_EQ(test::diff(antes, test::snapshot(db)), QString());
}

struct CasoPix {
    const char* nome;
    qint64 banco;
    const char* modalidade;
    bool soChave; // the PIX key only, no confirmation
};

const CasoPix kPix[] = {
    {"BradescoPix", 237, "45", true},
    {"ItauQrCode", 341, "47", true},
    {"BanrisulPix", 41, "45", true},
    {"SofisaPix", 637, "45", true},
    {"BancoDoBrasilCodigo45GravaAConta", 1, "45", false},
    {"ItauTedGravaAConta", 341, "41", false},
};

class AtualizaPix : public AtualizaFornecedor, public ::testing::WithParamInterface<CasoPix> {};

TEST_P(AtualizaPix, ChaveOuConta)
{
    const CasoPix& caso = GetParam();
    linha({{"CODIGO_BANCO_MODALIDADE", caso.banco}, {"MODALIDADE_PAGAMENTO", caso.modalidade}, {"TIPO_CHAVE", "04"},
           {"CHAVE_PIX", "123E4567-E89B-12D3-A456-426614174000"}});
    script.answer(ui::mrYes, kPergunta);
    if (!caso.soChave)
        script.acknowledge(QStringLiteral("Dados atualizados!"));
    tela->B_AtualizaCadFornClick(nullptr);
    if (caso.soChave) {
        EXPECT_EQ(fornecedor("TIPO_CHAVE"), QStringLiteral("04"));
        EXPECT_EQ(fornecedor("CHAVE_PIX"), QStringLiteral("123e4567-e89b-12d3-a456-426614174000"));
        EXPECT_EQ(fornecedor("CODIGO_AGENCIA"), QStringLiteral("1234")) << "the account is not touched";
    } else {
        EXPECT_EQ(fornecedor("CHAVE_PIX"), QStringLiteral("financeiro@pecas.com.br"));
        EXPECT_EQ(fornecedor("CODIGO_AGENCIA"), QStringLiteral("0123"));
    }
}

INSTANTIATE_TEST_SUITE_P(Bancos, AtualizaPix, ::testing::ValuesIn(kPix), zorva::test::CaseName());

struct CasoRecusa {
    const char* nome;
    test::Values colunas;
    QString mensagemAntes; // the key check's own message, when there is one
};

const CasoRecusa kRecusas[] = {
    {"AgenciaComLetra", {{"CODIGO_BANCO_MODALIDADE", 1}, {"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_AGENCIA_FORNECEDOR", "01A3"}},
     {}},
    {"ContaComLetra", {{"CODIGO_BANCO_MODALIDADE", 1}, {"MODALIDADE_PAGAMENTO", "01"}, {"CONTA_CORRENTE_FORNECEDOR", "45X78"}},
     {}},
    {"ChaveCpfComDigitoErrado",
     {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "03"}, {"CHAVE_PIX", "52998224726"}},
     "Tipo Chave CPF/CNPJ com dígito verificador inválido!\r\nFavor verificar."},
};

class RecusaAtualizacao : public AtualizaFornecedor, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(RecusaAtualizacao, FornecedorComoEstava)
{
    const CasoRecusa& caso = GetParam();
    linha(caso.colunas);
    const test::Snapshot antes = test::snapshot(db);
    script.answer(ui::mrYes, kPergunta);
    if (!caso.mensagemAntes.isEmpty())
        script.acknowledge(caso.mensagemAntes);
    script.acknowledge(kNaoAtualizou);
    EXPECT_THROW(tela->B_AtualizaCadFornClick(nullptr), ui::Abort);
    EXPECT_EQ(test::diff(antes, test::snapshot(db)), QString());
}

INSTANTIATE_TEST_SUITE_P(Entradas, RecusaAtualizacao, ::testing::ValuesIn(kRecusas), zorva::test::CaseName());

TEST_F(AtualizaFornecedor, FalhaNaEscritaEDepoisRepeticao)
{
    for (const auto& [banco, modalidade, confirma] : {std::tuple{1, "01", true}, {237, "45", false}}) {
        SCOPED_TRACE(banco);
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE"));
        restauraFornecedor();
        if (tela)
            std::exchange(tela, nullptr)->Free();
        linha({{"CODIGO_BANCO_MODALIDADE", banco}, {"MODALIDADE_PAGAMENTO", modalidade}, {"TIPO_CHAVE", "02"},
               {"CHAVE_PIX", "Novo@Pecas.com.br"}});
        const test::Snapshot antes = test::snapshot(db);
        const auto atualiza = [&, confirma = confirma] {
            script.answer(ui::mrYes, kPergunta);
            if (confirma)
                script.acknowledge(QStringLiteral("Dados atualizados!"));
            tela->B_AtualizaCadFornClick(nullptr);
        };
        test::Snapshot esperado;
        int pontos = 0;
        {
            test::FaultInjector contagem(db);
            atualiza();
            pontos = contagem.writes();
            esperado = test::snapshot(db);
        }
        ASSERT_EQ(pontos, 1);
        ASSERT_NE(test::diff(antes, esperado), QString());
        restauraFornecedor();
        ASSERT_EQ(test::diff(antes, test::snapshot(db)), QString());

        test::FaultInjector falhas(db);
        falhas.failAt(1);
        script.answer(ui::mrYes, kPergunta);
        script.acknowledge(kNaoAtualizou);
        EXPECT_THROW(tela->B_AtualizaCadFornClick(nullptr), ui::Abort);
        EXPECT_TRUE(falhas.fired());
        EXPECT_EQ(test::diff(antes, test::snapshot(db)), QString());
        EXPECT_FALSE(db.connection().inTransaction());
        EXPECT_TRUE(db::IsEditState(modalidades->State()));
        falhas.clear();
        atualiza();
        EXPECT_EQ(test::diff(esperado, test::snapshot(db)), QString());
    }
}

} // namespace
} // namespace zorva::modalidade_test
