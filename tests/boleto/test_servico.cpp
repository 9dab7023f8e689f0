// The generator as the manager screen reaches it: registered as the boleto service, it makes
// the boletos of the invoices under key 9 and prints them as one document.
#include "GeradorFixture.h"

#include "cte/ServicoTela.h"

#include <QFile>
#include <QTemporaryDir>

#include "platform/report/Report.h"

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

TEST_F(ServicoDoGerenciador, DuplicataPadraoDasNotasDaChave8)
{
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", 701}, {"NOTA_SAIDA", 5001}, {"VALOR_TOTAL", 3000.50}});
    titulo(41, 341, {{"VALOR", 1500.25}, {"NUMERO_TITULO", "5001/1"}});
    titulo(42, 341, {{"VALOR", 1500.25}, {"NUMERO_TITULO", "5001/2"}, {"DATA_VENCIMENTO", QDateTime(QDate(2027, 2, 15), {})}});
    int relacao = 1;
    for (int t : {41, 42})
        db.insert(QStringLiteral("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"),
                  {{"ID_RELACIONAMENTO_TITULO_REC", relacao++}, {"SEQUENCIAL_TITULO_RECEBER", t}, {"SEQUENCIAL_NOTA", 701}});
    LimpaClausulaIn(8);
    GravaClausulaIn(8, 701.0);
    QString texto;
    ui.onModal(QStringLiteral("F_Preview"), [&](test::FormDriver& p) {
        QTemporaryDir pasta;
        const QString pdf = pasta.filePath(QStringLiteral("duplicata.pdf"));
        F_Preview->ppViewer1->Report()->exportPdf(pdf);
        texto = rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.close();
    });

    ServicoTela<ServicoBoleto>::Cria(nullptr)->visualizarDuplicataPadrao(1);

    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(texto.count(QStringLiteral("1ª Via")), 2) << texto.toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("2ª Via")), 2);
    // The spaced box titles come back from the PDF's text with their letters joined or apart.
    const QString junto = QString(texto).remove(u' ');
    EXPECT_EQ(junto.count(QStringLiteral("FATURA")), 4);
    EXPECT_EQ(junto.count(QStringLiteral("DUPLICATA")) - junto.count(QStringLiteral("DUPLICATADEVENDA")), 4);
    EXPECT_TRUE(texto.contains(QStringLiteral("5001/2")));
    EXPECT_TRUE(texto.contains(QStringLiteral("3.000,50")));
    EXPECT_TRUE(texto.contains(QStringLiteral("15/02/2027")));
    EXPECT_TRUE(texto.contains(QStringLiteral("**")));
    EXPECT_TRUE(texto.contains(QStringLiteral("pagarei à TRANSPORTES ZORVA LTDA.")));
}

} // namespace
} // namespace zorva::boleto_test
