// "Atualizar" on the title editor's boleto tab, pressed as a clerk presses it on a copy of the demo
// installation: a title of the Banco do Brasil account is generated here and its boleto opened; the
// title of the "PA" account is registered once at the boleto-registration service, consulted the
// next time, and its boleto opened. Each time the editor's list shows the new boleto at once.
#include "ArquivoEntregue.h"
#include "GeradorFixture.h"

#include "boleto/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "dbside/Database.h"
#include "fakes/FakeRegistroBoleto.h"
#include "receivables/ServicoBoletoTitulo.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe/U_Titulo_Receber_Novo_Detalhe.h"

#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <QUrl>

namespace zorva::boleto_test {
namespace {

using test::FormDriver;

// The demo's settings take the registration service's port from the environment when the demo
// database is made.
class PortaDoServico {
public:
    explicit PortaDoServico(int porta)
        : antes_(qgetenv("ZORVA_PLUGBOLETO_DEMO_PORTA")), tinha_(qEnvironmentVariableIsSet("ZORVA_PLUGBOLETO_DEMO_PORTA"))
    {
        qputenv("ZORVA_PLUGBOLETO_DEMO_PORTA", QByteArray::number(porta));
    }
    ~PortaDoServico()
    {
        if (tinha_)
            qputenv("ZORVA_PLUGBOLETO_DEMO_PORTA", antes_);
        else
            qunsetenv("ZORVA_PLUGBOLETO_DEMO_PORTA");
    }

private:
    QByteArray antes_;
    bool tinha_;
};

class EditorDemo : public ::testing::Test {
protected:
    EditorDemo()
    {
        ui.setNow(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        {
            PortaDoServico porta(QUrl(servico.baseUrl()).port());
            base = dbside::createDatabase(pasta.filePath(QStringLiteral("demo.db")), QStringLiteral("Data_Base"));
        }
        base->setSessionUser(QStringLiteral("DEMO"));
        registraBoletoTitulo();
        lista = std::make_unique<TF_Titulo_Receber_Novo>();
        F_Titulo_Receber_Novo = lista.get();
    }
    ~EditorDemo() override
    {
        lista.reset();
        ServicoTela<ServicoBoletoTitulo>::Registra({});
        for (const QString& arquivo : ui.opened())
            QFile::remove(arquivo);
    }

    // Opens the title in the editor, presses "Atualizar" and previews the boleto in the dialog,
    // acknowledging `aviso` when given; gives the number of boletos the editor's list shows
    // afterwards.
    int atualiza(const QString& numero, const QString& aviso = {})
    {
        lista->B_Pesquisa->Click();
        EXPECT_TRUE(lista->Q_Titulo_Receber->Locate(QStringLiteral("NUMERO_TITULO"), numero)) << numero.toStdString();
        int mostrados = -1;
        ui.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"), [&](FormDriver& t) {
            auto& editor = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(t.form());
            auto* abas = editor.PageControl1->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
            for (int i = 0; i < abas->count(); ++i)
                if (abas->tabText(i) == editor.tsBoleto->Caption())
                    abas->setCurrentIndex(i);
            ui.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto"), [&](FormDriver& d) {
                d.type(QStringLiteral("mmJustificativa"), QStringLiteral("pedido do cliente"));
                if (!aviso.isEmpty())
                    ui.acknowledge(aviso);
                d.click(QStringLiteral("B_Visualiza"));
                if (!ui.opened().isEmpty())
                    entregues.push_back(entregue(ui.opened().last()));
                d.click(QStringLiteral("B_Sair"));
            });
            t.click(QStringLiteral("btAtualizarBoleto"));
            mostrados = editor.qryTituloReceberBoleto->RecordCount();
            t.click(QStringLiteral("B_Sair"));
        });
        ui::guarded([&] { lista->B_Altera->Click(); });
        return mostrados;
    }

    QVariant doTitulo(const char* coluna, const QString& numero)
    {
        return db::Query::scalar(*base, QStringLiteral("SELECT %1 FROM ZORVA_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :n").arg(QLatin1String(coluna)),
                                 {{QStringLiteral("n"), numero}});
    }

    int registros() const
    {
        int n = 0;
        for (const fakes::FakeRequest& r : servico.requests())
            n += r.method == "POST" && r.path == fakes::FakeRegistroBoleto::PathLote ? 1 : 0;
        return n;
    }

    ChaveCodificacao chave;
    test::ScriptedInteraction ui;
    // The files previewed, as the desktop found them while the dialog was open.
    std::vector<ArquivoEntregue> entregues;
    fakes::FakeRegistroBoleto servico;
    QTemporaryDir pasta;
    std::unique_ptr<db::Connection> base;
    std::unique_ptr<TF_Titulo_Receber_Novo> lista;
};

TEST_F(EditorDemo, TituloDoBancoDoBrasilGeraOBoletoQueOEditorMostra)
{
    EXPECT_EQ(atualiza(QStringLiteral("9101/1"), QStringLiteral("ATENÇÃO! Conta Corrente em Homologação!")), 1);

    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(doTitulo("LINHA_DIGITAVEL_BOLETO", QStringLiteral("9101/1")).toString(),
              QStringLiteral("00190.00009 01234.567004 00000.001172 3 16870000125040"));
    ASSERT_EQ(ui.opened().size(), 1);
    ASSERT_EQ(entregues.size(), 1u);
    EXPECT_TRUE(entregues[0].texto.contains(QStringLiteral("00190.00009 01234.567004 00000.001172 3 16870000125040")));
    // In the dialog's private folder while it was open, gone with it once it closed.
    EXPECT_TRUE(entregues[0].pastaPrivada) << entregues[0].caminho.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ui.opened().first()));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(ui.opened().first()).absolutePath()));
    EXPECT_TRUE(servico.requests().isEmpty());
}

TEST_F(EditorDemo, TituloDaContaPARegistradoUmaVezEOEditorMostraOBoletoDoServico)
{
    EXPECT_EQ(atualiza(QStringLiteral("39010/1")), 1);

    EXPECT_TRUE(doTitulo("ID_INTEGRACAO_PLUGBOLETO", QStringLiteral("39010/1")).toString().startsWith(QStringLiteral("PB")));
    EXPECT_EQ(registros(), 1);
    EXPECT_EQ(ui.opened().size(), 1);

    EXPECT_EQ(atualiza(QStringLiteral("39010/1")), 2);

    EXPECT_EQ(registros(), 1) << "consulted, never registered twice";
    EXPECT_EQ(ui.opened().size(), 2);
    ASSERT_EQ(entregues.size(), 2u);
    for (const ArquivoEntregue& a : entregues) {
        EXPECT_TRUE(a.pastaPrivada) << a.caminho.toStdString();
        EXPECT_TRUE(a.verificacao.contains(QStringLiteral("No syntax or stream encoding errors"))) << a.caminho.toStdString();
        EXPECT_FALSE(QFileInfo::exists(a.caminho));
    }
    EXPECT_TRUE(ui.scriptDone());
}

} // namespace
} // namespace zorva::boleto_test
