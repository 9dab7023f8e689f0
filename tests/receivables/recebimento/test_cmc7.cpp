// The cheque's CMC-7 line: the cut into bank, agency, number and account, the three check
// digits, and the reader's frames as they arrive over a serial line.
#include "receivables/U_Recebimento_Titulo/LeitorCheque.h"
#include "receivables/U_Recebimento_Titulo/LeituraCheque.h"

#include "main/CaseName.h"
#include "shell/U_Rotinas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace zorva::test {
namespace {

// A valid line: bank 341, agency 1234, compensation 018, cheque 000123, type 5, account
// 0001234567; its check digits are 1 (second group), 2 (first group) and 4 (account).
const QString kLinha = QStringLiteral("<34112341<0180001235>200012345674:");

struct CasoLinha {
    const char* nome;
    QString linha;
    const char* erro; // empty: accepted
};

class LinhaChequeTabela : public ::testing::TestWithParam<CasoLinha> {};

TEST_P(LinhaChequeTabela, CortaOuRecusa)
{
    const CasoLinha& caso = GetParam();
    if (QString::fromUtf8(caso.erro).isEmpty()) {
        const LinhaCheque cheque = CortaLinhaCheque(caso.linha);
        EXPECT_EQ(cheque.banco, QStringLiteral("341"));
        EXPECT_EQ(cheque.agencia, QStringLiteral("1234"));
        EXPECT_EQ(cheque.cheque, QStringLiteral("000123"));
        EXPECT_EQ(cheque.conta, QStringLiteral("0001234567"));
        EXPECT_EQ(cheque.codigoBarra, QStringLiteral("341123410180001235200012345674"));
        return;
    }
    try {
        CortaLinhaCheque(caso.linha);
        ADD_FAILURE() << "accepted " << caso.linha.toStdString();
    } catch (const LinhaChequeInvalida& e) {
        EXPECT_STREQ(e.what(), caso.erro);
    }
}

QString troca(QString linha, int posicao, QChar digito)
{
    linha[posicao] = digito;
    return linha;
}

const char* kDigito = "Código de barras do cheque inválido: dígito verificador não confere !";
const char* kTamanho = "Quantidade de caracteres inválida para o código de barras !";

INSTANTIATE_TEST_SUITE_P(
    Cmc7, LinhaChequeTabela,
    ::testing::Values(CasoLinha{"marcas_do_leitor", kLinha, ""},
                      CasoLinha{"digitada_sem_marcas", LimpaLeituraCheque(kLinha), ""},
                      // A wrong digit in each group: agency, cheque number, account.
                      CasoLinha{"agencia_errada", troca(kLinha, 5, u'9'), kDigito},
                      CasoLinha{"numero_errado", troca(kLinha, 15, u'9'), kDigito},
                      CasoLinha{"conta_errada", troca(kLinha, 25, u'9'), kDigito},
                      CasoLinha{"linha_curta", kLinha.left(30), kTamanho},
                      CasoLinha{"letra_na_linha", troca(kLinha, 12, u'A'), "Código de barras do cheque inválido: só são aceitos dígitos !"}),
    zorva::test::CaseName());

struct CasoQuadro {
    const char* nome;
    QList<QByteArray> leituras;
    QStringList linhas;
};

class QuadrosTabela : public ::testing::TestWithParam<CasoQuadro> {};

TEST_P(QuadrosTabela, LinhasEntreInicioEFim)
{
    QuadrosCmc7 quadros;
    QStringList lidas;
    for (const QByteArray& leitura : GetParam().leituras)
        lidas << quadros.recebe(leitura);
    EXPECT_EQ(lidas, GetParam().linhas);
}

const QByteArray kQuadro = QByteArray("\x02") + kLinha.toLatin1() + "\x03";
const QString kInterior = kLinha.mid(1, kLinha.size() - 2);

INSTANTIATE_TEST_SUITE_P(
    Cmc7, QuadrosTabela,
    ::testing::Values(CasoQuadro{"inteiro", {kQuadro}, {kInterior}},
                      CasoQuadro{"em_duas_leituras", {kQuadro.left(12), kQuadro.mid(12)}, {kInterior}},
                      CasoQuadro{"partido_entre_stx_e_menor", {kQuadro.left(1), kQuadro.mid(1)}, {kInterior}},
                      CasoQuadro{"ruido_antes_do_stx", {QByteArray("lixo<:\x03") + kQuadro}, {kInterior}},
                      CasoQuadro{"cortado_por_outro_inicio", {kQuadro.left(10) + kQuadro}, {kInterior}},
                      CasoQuadro{"sem_fim", {kQuadro.left(20)}, {}},
                      CasoQuadro{"dois_quadros", {kQuadro + kQuadro}, {kInterior, kInterior}}),
    zorva::test::CaseName());

// The reader on one end of a pseudo-terminal pair; the test writes the other end as the reader
// device would.
TEST(Cmc7Leitor, QuadroPartidoEmDuasEscritasChegaInteiro)
{
    const int mestre = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(mestre, 0);
    ASSERT_EQ(grantpt(mestre), 0);
    ASSERT_EQ(unlockpt(mestre), 0);
    const QString escravo = QString::fromLatin1(ptsname(mestre));

    TComPortCheque leitor;
    QStringList lidas;
    QList<bool> ligacoes;
    leitor.OnPacket = [&](const QString& linha) { lidas << linha; };
    leitor.OnConnect = [&](bool ligado) { ligacoes << ligado; };
    PortaLeitorCheque porta;
    porta.porta = escravo;
    porta.dados = QSerialPort::Data8;
    leitor.Abre(porta);
    EXPECT_TRUE(leitor.Connected());

    const auto escreve = [&](const QByteArray& bytes) {
        ASSERT_EQ(::write(mestre, bytes.constData(), size_t(bytes.size())), bytes.size());
    };
    const auto espera = [&](int quantas) {
        QElapsedTimer relogio;
        relogio.start();
        while (lidas.size() < quantas && relogio.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    escreve(kQuadro.left(15));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(lidas.isEmpty());
    escreve(kQuadro.mid(15));
    espera(1);
    EXPECT_EQ(lidas, QStringList{kInterior});
    leitor.Close();
    EXPECT_EQ(ligacoes, (QList<bool>{true, false}));
    ::close(mestre);
}

TEST(Cmc7Leitor, PortaInexistenteRecusada)
{
    TComPortCheque leitor;
    PortaLeitorCheque porta;
    porta.porta = QStringLiteral("/dev/nao-existe-leitor");
    EXPECT_THROW(leitor.Abre(porta), std::runtime_error);
    EXPECT_FALSE(leitor.Connected());
}

} // namespace
} // namespace zorva::test
