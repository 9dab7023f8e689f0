// The NFS-e key typed by hand, written into the NFS-e manager's own database through a real ODBC
// connection (unixODBC's SQLite driver over a database file of the test, as the data source
// "EdocNFSe"); and the delivery-receipt options dialog.
#include "database/TestDatabase.h"
#include "edoc/dialogs/U_eDocSetaChaveNFSe.h"
#include "edoc/printing/U_eDoc_Impressao_Comprovantes.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "main/Sanitizers.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#if ZORVA_ASAN
#include <sanitizer/lsan_interface.h>
#endif
#include <gtest/gtest.h>

namespace zorva::edoc_test {
namespace {

// unixODBC frees its tables of drivers and data sources only when it is unloaded, which happens
// when Qt lets its ODBC plugin go; the leak check at exit would then count them as lost memory
// of a module that is gone. What these tests allocate is therefore left out of the leak check.
#if ZORVA_ASAN
struct ForaDaContagemDeVazamentos {
    ForaDaContagemDeVazamentos() { __lsan_disable(); }
    ~ForaDaContagemDeVazamentos() { __lsan_enable(); }
};
#else
struct ForaDaContagemDeVazamentos {};
#endif

class ChaveNFSe : public testing::Test {
protected:
    ForaDaContagemDeVazamentos foraDaContagem;

    ChaveNFSe()
    {
        base = pasta.filePath(QStringLiteral("nfse.db"));
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("preparo"));
            c.setDatabaseName(direto());
            c.open();
            QSqlQuery q(c);
            q.exec(QStringLiteral("CREATE TABLE \"TspdNFSe\" (nrps TEXT, nprotocolo TEXT, dtautorizacao DATE, nnota TEXT, "
                                  "codverificacao TEXT, situacao TEXT)"));
            q.exec(QStringLiteral("INSERT INTO \"TspdNFSe\" VALUES ('1234', NULL, NULL, NULL, 'X1', 'REJEITADA')"));
            q.exec(QStringLiteral("INSERT INTO \"TspdNFSe\" VALUES ('1235', NULL, NULL, NULL, 'X2', 'REJEITADA')"));
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("preparo"));
        fonte(QStringLiteral("EdocNFSe"));
        interacao.setNow(QDateTime(QDate(2024, 3, 5), QTime(15, 40)));
    }
    ~ChaveNFSe() override { qunsetenv("ODBCINI"); }

    // The test's own reach to the file, without a data source.
    QString direto() const { return QStringLiteral("DRIVER=SQLite3;Database=") + base; }

    // A user data source of this name over the test's file.
    void fonte(const QString& nome)
    {
        const QString ini = pasta.filePath(QStringLiteral("odbc.ini"));
        QFile f(ini);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\n").arg(nome, base).toUtf8());
        f.close();
        qputenv("ODBCINI", ini.toLocal8Bit());
    }

    QStringList linha(const QString& rps)
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("leitura"));
        c.setDatabaseName(direto());
        c.open();
        QStringList r;
        {
            QSqlQuery q(c);
            q.prepare(QStringLiteral("SELECT nprotocolo, dtautorizacao, nnota, codverificacao, situacao FROM \"TspdNFSe\" WHERE nrps = ?"));
            q.addBindValue(rps);
            q.exec();
            if (q.next())
                for (int i = 0; i < 5; ++i)
                    r << q.value(i).toString();
        }
        c.close();
        c = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("leitura"));
        return r;
    }

    void aplicar(const QString& rps, const QString& chave, const std::function<void()>& mensagens)
    {
        TF_eDocSetaChaveNFSe dialogo;
        dialogo.edNFSe->setText(rps);
        interacao.onModal(QStringLiteral("F_eDocSetaChaveNFSe"), [&](test::FormDriver& d) {
            d.type(QStringLiteral("edChave"), chave);
            mensagens();
            d.click(QStringLiteral("B_OK"));
            if (d.isOpen())
                d.click(QStringLiteral("B_Cancela"));
        });
        resultado = dialogo.ShowModal();
    }

    QTemporaryDir pasta;
    QString base;
    test::TestDatabase db;
    test::ScriptedInteraction interacao;
    int resultado = 0;
};

TEST_F(ChaveNFSe, ChaveAplicadaAoRpsRejeitado)
{
    aplicar(QStringLiteral("1234"), QStringLiteral("abcd-xyzw"), [&] { interacao.acknowledge(QStringLiteral("Ok, chave aplicada!")); });
    EXPECT_EQ(resultado, ui::mrOk);
    EXPECT_EQ(linha(QStringLiteral("1234")),
              (QStringList{QStringLiteral("ABCD-XYZW_05/03/2024 00:00:00_1_2705101"), QStringLiteral("2024-03-05"),
                           QStringLiteral("1234"), QString(), QStringLiteral("ENVIADA")}));
    // The other RPS is left alone.
    EXPECT_EQ(linha(QStringLiteral("1235")).value(4), QStringLiteral("REJEITADA"));
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(ChaveNFSe, SufixoDaConfiguracaoEChaveComAspas)
{
    db.exec(QStringLiteral("INSERT INTO ZORVA.CONFIG_ZORVA (NFSE_SUFIXO_PROTOCOLO) VALUES ('_1_4205407')"));
    aplicar(QStringLiteral("1234"), QStringLiteral("AB'D-XYZW"), [&] { interacao.acknowledge(QStringLiteral("Ok, chave aplicada!")); });
    EXPECT_EQ(linha(QStringLiteral("1234")).value(0), QStringLiteral("AB'D-XYZW_05/03/2024 00:00:00_1_4205407"));
}

TEST_F(ChaveNFSe, ChaveCurtaRpsSemRejeicaoEFonteAusenteNaoMudamNada)
{
    aplicar(QStringLiteral("1234"), QStringLiteral("ABC-XYZ"), [&] { interacao.acknowledge(QStringLiteral("Informe a chave!")); });
    EXPECT_EQ(linha(QStringLiteral("1234")).value(4), QStringLiteral("REJEITADA"));

    aplicar(QStringLiteral("9999"), QStringLiteral("ABCD-XYZW"),
            [&] { interacao.acknowledge(QStringLiteral("Nenhuma NFS-e rejeitada com o RPS 9999 foi encontrada")); });
    EXPECT_NE(resultado, ui::mrOk);

    fonte(QStringLiteral("OutraFonte"));
    aplicar(QStringLiteral("1234"), QStringLiteral("ABCD-XYZW"),
            [&] { interacao.acknowledge(QStringLiteral("base do gerenciador de NFS-e (EdocNFSe)")); });
    EXPECT_EQ(linha(QStringLiteral("1234")).value(4), QStringLiteral("REJEITADA"));
    EXPECT_TRUE(interacao.scriptDone());
}

TEST(ImpressaoComprovantes, OpcoesEModo)
{
    test::ScriptedInteraction interacao;
    struct Caso {
        const char* botao;
        bool entrega;
        bool canhotos;
        int resultado;
        bool visualiza;
    };
    for (const Caso& c : {Caso{"B_Visualiza", true, true, ui::mrOk, true}, Caso{"B_Imprime", false, true, ui::mrOk, false},
                          Caso{"B_Sair", true, true, ui::mrCancel, false}}) {
        SCOPED_TRACE(c.botao);
        TF_eDoc_Impressao_Comprovantes dialogo;
        interacao.onModal(QStringLiteral("F_eDoc_Impressao_Comprovantes"), [&](test::FormDriver& d) {
            if (!c.entrega)
                d.click(QStringLiteral("cbxComprovanteEntrega"));
            d.click(QString::fromLatin1(c.botao));
        });
        EXPECT_EQ(dialogo.ShowModal(), c.resultado);
        EXPECT_EQ(dialogo.vVisualiza, c.visualiza);
        EXPECT_EQ(dialogo.cbxComprovanteEntrega->isChecked(), c.entrega);
    }
    TF_eDoc_Impressao_Comprovantes dialogo;
    interacao.onModal(QStringLiteral("F_eDoc_Impressao_Comprovantes"), [&](test::FormDriver& d) {
        d.click(QStringLiteral("cbxComprovanteEntrega"));
        d.click(QStringLiteral("cbxRelacaoCanhotos"));
        interacao.acknowledge(QStringLiteral("Não foi selecionado uma opção para impressão!"));
        d.click(QStringLiteral("B_Imprime"));
        EXPECT_TRUE(d.isOpen());
        d.close();
    });
    EXPECT_EQ(dialogo.ShowModal(), ui::mrCancel);
    EXPECT_TRUE(interacao.scriptDone());
}

} // namespace
} // namespace zorva::edoc_test
