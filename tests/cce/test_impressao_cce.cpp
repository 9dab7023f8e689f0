// The letter's print dialog and preview: the manager's printer list with the user's preferred
// printer, the request on a printer of the manager's machine, and the PDF printed or opened by
// the workstation.
#include "FixtureCCe.h"

#include "cce/U_CartaCorrecaoEletronicaImpressao.h"
#include "main/CaseName.h"
#include "platform/ui/StdCtrls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorva::cce_test {
namespace {

class Impressao : public CartaCorrecao {
protected:
    void preferencia(int usaEdoc, const char* impressora)
    {
        db.insert(QStringLiteral("ZORVA_RH.FUNCIONARIO"), {{"CODIGO_FUNCIONARIO", 1}, {"USERNAME", usuario.toLower() + "  "},
                                                           {"ID_ENTIDADE", 300}});
        db.insert(QStringLiteral("ZORVA.USUARIO_PREFERENCIAS"), {{"ID_USUARIO_PREFERENCIAS", 1}, {"ID_ENTIDADE", 300},
                                                                 {"UTILIZA_IMPRESSAO_EDOC", usaEdoc}, {"IMPRESSORA", impressora}});
    }
    // Opens the dialog from the screen's "&Imprime", lets `drive` act on it and closes it.
    void imprime(const std::function<void(TF_CartaCorrecaoEletronicaImpressao&)>& drive)
    {
        script.onModal(QStringLiteral("F_CartaCorrecaoEletronicaImpressao"), [&](test::FormDriver& f) {
            auto& dialogo = static_cast<TF_CartaCorrecaoEletronicaImpressao&>(f.form());
            EXPECT_EQ(dialogo.v_cte, 1);
            drive(dialogo);
            if (f.isOpen())
                f.close();
        });
        tela->B_Pesquisa_Principal->Click();
    }
};

TEST_F(Impressao, PreferidaDepoisDeUmaPecaVaziaFicaSelecionadaEVaiNoPedido)
{
    preferencia(1, "EXPEDICAO");
    abre();
    imprime([&](TF_CartaCorrecaoEletronicaImpressao& d) {
        EXPECT_TRUE(d.CheckUtilizaImpressaoEdoc->isChecked());
        EXPECT_TRUE(d.ComboBoxImpressoras->isVisibleTo(&d));
        EXPECT_EQ(d.ComboBoxImpressoras->Items(), (QStringList{"LASER01", "EXPEDICAO"}));
        EXPECT_EQ(d.ComboBoxImpressoras->ItemIndex(), 1);
        script.acknowledge(QStringLiteral("Documento impresso na impressora padrão!"));
        d.B_Print->Click();
    });
    const auto pedidosImpressao = pedidos("/ManagerAPIWeb/cte/imprime");
    ASSERT_EQ(pedidosImpressao.size(), 1);
    EXPECT_EQ(pedidosImpressao[0].target, "/ManagerAPIWeb/cte/imprime?DOCUMENTO=CCE&ChaveNota=" + kChave.toLatin1()
                                              + "&Impressora=EXPEDICAO&ModoImpressao=Impressora&quantidade=1&Url=0");
    EXPECT_EQ(pedidosImpressao[0].header("Cookie"), "ManagerAPIWeb=cnpj=11222333000181&grupo=MATRIZ&usuario=transmissor&senha=s3nh@;");
}

TEST_F(Impressao, PrimeiraImpressoraEhAPadraoDoManager)
{
    preferencia(1, "LASER01");
    abre();
    imprime([&](TF_CartaCorrecaoEletronicaImpressao& d) {
        EXPECT_EQ(d.ComboBoxImpressoras->ItemIndex(), 0);
        script.acknowledge(QStringLiteral("Documento impresso na impressora padrão!"));
        d.B_Print->Click();
    });
    ASSERT_EQ(pedidos("/ManagerAPIWeb/cte/imprime").size(), 1);
    EXPECT_TRUE(pedidos("/ManagerAPIWeb/cte/imprime")[0].target.contains("&Impressora=&ModoImpressao=Impressora"));
}

TEST_F(Impressao, SemGerenciadorImprimeOPdfNaEstacao)
{
    preferencia(0, "LASER01");
    abre();
    manager.handle("/pdf/" + kChave.toLatin1() + "-CCe.pdf", [](const fakes::FakeRequest&) {
        fakes::FakeAnswer a;
        a.body = "%PDF-1.4 carta";
        a.contentType = "application/pdf";
        return a;
    });
    imprime([&](TF_CartaCorrecaoEletronicaImpressao& d) {
        EXPECT_FALSE(d.CheckUtilizaImpressaoEdoc->isChecked());
        EXPECT_FALSE(d.ComboBoxImpressoras->isVisibleTo(&d));
        script.acknowledge(QStringLiteral("Documento impresso na impressora padrão!"));
        d.B_Print->Click();
    });
    // Not the DACTE's "<key>.pdf".
    const QString arquivo = QDir(tela->TempDir).filePath(kChave + QStringLiteral("-CCe.pdf"));
    EXPECT_EQ(script.printed(), QStringList{arquivo});
    QFile pdf(arquivo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.readAll(), "%PDF-1.4 carta");
    EXPECT_TRUE(pedidos("/ManagerAPIWeb/cte/imprime")[0].target.endsWith("&url=1&ModoImpressao=PDF"));

    tela->B_Filtro->Click();
    EXPECT_EQ(script.opened(), QStringList{arquivo}) << "the preview opens the same file";
    QFile::remove(arquivo);
}

TEST_F(Impressao, DownloadQueFalhaNaoAbreNadaEAvisa)
{
    abre();
    // The error goes to the error dialog (the click's guard shows what the handler raises).
    QString erro;
    try {
        tela->B_Filtro->Click();
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    EXPECT_TRUE(script.opened().isEmpty());
    EXPECT_EQ(erro, QStringLiteral("Não foi possível baixar o PDF da carta de correção (HTTP 404)."));
}

TEST_F(Impressao, ArquivoQueNaoAbreAvisaComOCaminho)
{
    abre();
    manager.handle("/pdf/" + kChave.toLatin1() + "-CCe.pdf", [](const fakes::FakeRequest&) {
        fakes::FakeAnswer a;
        a.body = "%PDF-1.4 carta";
        a.contentType = "application/pdf";
        return a;
    });
    script.setShellResult(false);
    const QString arquivo = QDir(tela->TempDir).filePath(kChave + QStringLiteral("-CCe.pdf"));
    script.acknowledge(QStringLiteral("Não foi possível abrir o arquivo:\n") + arquivo);
    tela->B_Filtro->Click();
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(script.opened(), QStringList{arquivo});
}


// The letter's PDF is named by the key's digits only: a key holding "../", "/" or a NUL keeps it
// inside the screen's folder.
struct CasoChaveCarta {
    const char* nome;
    const char* antes;
    const char* depois;
    int tamanhoDepois; // it may hold a NUL
};

class ChaveDaCarta : public Impressao, public testing::WithParamInterface<CasoChaveCarta> {};

const CasoChaveCarta kChavesDaCarta[] = {
    {"SubindoDePasta", "../../", "", 0},
    {"CaminhoAbsoluto", "/tmp/", "", 0},
    {"ComNul", "", "\0/../../fora", 12},
};

TEST_P(ChaveDaCarta, PdfSoNaPastaDaTela)
{
    const CasoChaveCarta& c = GetParam();
    abre();
    const QString hostil = QString::fromLatin1(c.antes) + kChave + QString::fromLatin1(c.depois, c.tamanhoDepois);
    fakes::FakeAnswer endereco;
    endereco.body = (manager.baseUrl() + QStringLiteral("/pdf/carta.pdf")).toUtf8();
    manager.inject(QStringLiteral("cte"), QStringLiteral("imprime"), endereco);
    manager.handle("/pdf/carta.pdf", [](const fakes::FakeRequest&) {
        fakes::FakeAnswer a;
        a.body = "%PDF-1.4 carta";
        a.contentType = "application/pdf";
        return a;
    });
    const QString ingenuo = QDir(tela->TempDir).filePath(hostil.section(QChar(0), 0, 0) + QStringLiteral("-CCe.pdf"));
    const QString arquivo = tela->baixarPDF(hostil);
    EXPECT_EQ(arquivo, QDir(tela->TempDir).filePath(kChave + QStringLiteral("-CCe.pdf")));
    EXPECT_TRUE(QFile::exists(arquivo));
    if (QFileInfo(ingenuo).absolutePath() != QFileInfo(arquivo).absolutePath()) {
        EXPECT_FALSE(QFile::exists(ingenuo)) << ingenuo.toStdString();
    }
    QFile::remove(arquivo);
}

INSTANTIATE_TEST_SUITE_P(Chaves, ChaveDaCarta, testing::ValuesIn(kChavesDaCarta), test::CaseName());
} // namespace
} // namespace zorva::cce_test
