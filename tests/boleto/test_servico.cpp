// The generator as the manager screen reaches it: registered as the boleto service, it makes
// the boletos of the invoices under key 9 and prints them as one document.
#include "GeradorFixture.h"

#include "cte/ServicoTela.h"

#include <QFile>

namespace zorva::boleto_test {
namespace {

class ServicoDoGerenciador : public GeradorFixture {
protected:
    ServicoDoGerenciador() { registraBoleto(); }
    ~ServicoDoGerenciador() override
    {
        ServicoTela<ServicoBoleto>::Registra({});
        for (const QString& arquivo : ui.printed())
            QFile::remove(arquivo);
    }
};

TEST_F(ServicoDoGerenciador, BoletosDasNotasDaChave9)
{
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", 701}, {"NOTA_SAIDA", 5001}});
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", 702}, {"NOTA_SAIDA", 5002}});
    int relacao = 1;
    for (const auto& [titulo_, nota] : {std::pair{41, 701}, std::pair{42, 701}, std::pair{43, 702}}) {
        titulo(titulo_, 341);
        db.insert(QStringLiteral("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"),
                  {{"ID_RELACIONAMENTO_TITULO_REC", relacao++}, {"SEQUENCIAL_TITULO_RECEBER", titulo_}, {"SEQUENCIAL_NOTA", nota}});
    }
    LimpaClausulaIn(9);
    GravaClausulaIn(9, 701.0);

    EXPECT_TRUE(ServicoTela<ServicoBoleto>::Cria(nullptr)->GerenciarGeracaoBoleto(1, false, opEnviar, false, false));

    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_BOLETO"), QStringLiteral("ORIGEM = 'A'")), 2);
    EXPECT_EQ(logs(43), 0);
    ASSERT_EQ(ui.printed().size(), 1);
    EXPECT_EQ(rodar(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), ui.printed().first()}).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(F_eDocImpressaoBoleto, nullptr) << "released after the run";
}

TEST_F(ServicoDoGerenciador, BoletoJaGeradoSoSeguePorEmailQuandoPedidoApenasSeNaoExistir)
{
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", 701}, {"NOTA_SAIDA", 5001}});
    titulo(41, 341);
    db.insert(QStringLiteral("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"),
              {{"ID_RELACIONAMENTO_TITULO_REC", 1}, {"SEQUENCIAL_TITULO_RECEBER", 41}, {"SEQUENCIAL_NOTA", 701}});
    boletoGuardado(41, QByteArrayLiteral("%PDF-1.4"));
    LimpaClausulaIn(9);
    GravaClausulaIn(9, 701.0);

    EXPECT_TRUE(ServicoTela<ServicoBoleto>::Cria(nullptr)->GerenciarGeracaoBoleto(1, true, opReenviar, true, false));

    EXPECT_EQ(logs(41), 1);
    EXPECT_TRUE(ui.printed().isEmpty());
    EXPECT_TRUE(ui.opened().isEmpty());
}

} // namespace
} // namespace zorva::boleto_test
