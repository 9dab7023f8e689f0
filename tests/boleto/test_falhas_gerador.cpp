// One title's generation fails at each of its writes in turn: the database stays exactly as
// before (the title is not left numbered without its boleto), the user is told once, and the
// retry stores what an undisturbed run stores.
#include "GeradorFixture.h"

#include "database/FaultInjector.h"

#include "platform/db/DbError.h"
#include "platform/ui/Guard.h"

#include <QFile>

namespace zorva::boleto_test {
namespace {

// A title of an account under homologation: numbering, key, history, log and typeable line.
struct Geracao : CenarioGerador {
    Geracao()
    {
        emHomologacao(341);
        titulo(11, 341);
        naLista({11});
    }

    // The run as the screens start it: an error reaches the error dialog.
    // A stored boleto is followed by the warning that the account is under homologation.
    QStringList rodaGuardado(bool guarda)
    {
        QStringList erros;
        const ui::ErrorHandler anterior = ui::setErrorHandler([&erros](std::exception_ptr e) { erros << ui::exceptionMessage(e); });
        if (guarda)
            ui.acknowledge(QStringLiteral("ATENÇÃO! Conta Corrente em Homologação!"));
        ui::guarded([this] { gera(); });
        ui::setErrorHandler(anterior);
        for (const QString& arquivo : ui.opened())
            QFile::remove(arquivo);
        return erros;
    }

    // What the run stores, without the clock's columns.
    QStringList estado()
    {
        QStringList linhas;
        for (const char* sql :
             {"SELECT NUMERO_TITULO_BANCO || '/' || LINHA_DIGITAVEL_BOLETO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 11",
              "SELECT NUMERO_BOLETO FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = 341",
              "SELECT COUNT(*) || '/' || MAX(NOME_ARQUIVO) || '/' || MAX(LINHA_INSTRUCAO_1) || '/' || MAX(ORIGEM) || '/' || MAX(LENGTH(BOLETO_IMPRESSO)) "
              "FROM ZORVA_FIN.TITULO_RECEBER_BOLETO",
              "SELECT HOMOLOGADO || '/' || VERSAO_CHAVE_BOLETO || '/' || LENGTH(CHAVE_BOLETO) FROM ZORVA_FIN.HOMOLOGACAO_BOLETO",
              "SELECT COUNT(*) || '/' || MAX(SEQUENCIAL_TITULO_RECEBER) FROM ZORVA_FIN.HISTORICO_HOMOLOGACAO"})
            linhas << db.scalar(QString::fromLatin1(sql)).toString();
        return linhas;
    }
};

QStringList estadoNaoPerturbado(int& escritas)
{
    Geracao g;
    test::FaultInjector contagem(g.db);
    EXPECT_TRUE(g.rodaGuardado(true).isEmpty());
    escritas = contagem.writes();
    return g.estado();
}

TEST(FalhasDaGeracao, CadaEscritaDeixaOTituloIntactoEORetornoCompleta)
{
    int escritas = 0;
    const QStringList completo = estadoNaoPerturbado(escritas);
    ASSERT_GE(escritas, 6) << "numbering, key, history, log and line are all written";
    for (int ponto = 1; ponto <= escritas; ++ponto) {
        SCOPED_TRACE(ponto);
        Geracao g;
        const test::Snapshot antes = test::snapshot(g.db);
        test::FaultInjector falhas(g.db);
        falhas.failAt(ponto);
        const QStringList erros = g.rodaGuardado(false);
        ASSERT_TRUE(falhas.fired());
        EXPECT_EQ(erros.size(), 1);
        EXPECT_TRUE(test::diff(antes, test::snapshot(g.db)).isEmpty()) << test::diff(antes, test::snapshot(g.db)).toStdString();
        EXPECT_TRUE(g.ui.scriptDone());
        falhas.clear();
        EXPECT_TRUE(g.rodaGuardado(true).isEmpty());
        EXPECT_EQ(g.estado(), completo);
    }
}

} // namespace
} // namespace zorva::boleto_test
