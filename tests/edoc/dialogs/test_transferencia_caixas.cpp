// The shipped-box transfer between two orders, each in the local database or in the master
// reached through the link MASTER (an attached database file): the boxes, the target items, the
// control rows and the key lists for each of the four pairs; a failure at any write leaves both
// databases as they were; the cancellation mode of the form (all boxes on show, back by undo).
#include "database/FaultInjector.h"
#include "database/TestDatabase.h"
#include "dbside/routines/StandIns.h"
#include "dbside/SchemaLoader.h"
#include "edoc/dialogs/TransferenciaCaixas.h"
#include "edoc/dialogs/U_ExportacaoProdutosExpedidos.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "main/CaseName.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "shell/U_FuncoesBD.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace zorva::edoc_test {
namespace {

using Linhas = std::vector<std::pair<QString, QVariant>>;

// Both databases as a scenario left them, and what they held: a fault loop builds its scenario
// once and starts each point from a copy.
struct Imagens {
    QByteArray local;
    QByteArray master;
    test::Snapshot antesLocal;
    test::Snapshot antesMaster;
};

// The local test database with a master database file attached as MASTER.
struct Bases {
    Bases()
    {
        master = db::Connection::open(pasta.filePath(QStringLiteral("master.db")), QStringLiteral("Master"));
        dbside::loadSchema(*master);
        local.connection().attachLink(QStringLiteral("MASTER"), pasta.filePath(QStringLiteral("master.db")));
    }

    // A copy of the databases of `imagens`, the master again a file of its own.
    explicit Bases(const Imagens& imagens)
    {
        const QString arquivo = pasta.filePath(QStringLiteral("master.db"));
        QFile copia(arquivo);
        if (!copia.open(QIODevice::WriteOnly) || copia.write(imagens.master) != imagens.master.size())
            throw std::runtime_error("master.db não gravado");
        copia.close();
        master = db::Connection::open(arquivo, QStringLiteral("Master"));
        local.restore(imagens.local);
        local.connection().attachLink(QStringLiteral("MASTER"), arquivo);
    }

    Imagens imagens()
    {
        return {local.connection().image(), master->image(), test::snapshot(local), test::snapshot(*master)};
    }

    db::Connection& base(const QString& link) { return link == transferencia::kRemoto ? *master : local.connection(); }

    void inserir(const QString& link, const QString& tabela, const Linhas& valores)
    {
        QStringList colunas;
        QStringList marcas;
        for (const auto& [coluna, valor] : valores) {
            colunas << coluna;
            marcas << QLatin1Char(':') + coluna;
        }
        db::Query::run(base(link), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas.join(u','), marcas.join(u',')),
                       valores);
    }

    // An order with one item of product 1 (and, with caixas, that many boxes of it).
    void pedido(const QString& link, int numero, int item, int caixas)
    {
        inserir(link, QStringLiteral("ZORVA_VEN.PEDIDO"), {{"NUMERO_PEDIDO", numero}, {"SITUACAO", "A"}, {"CODIGO_EMPRESA", 1}});
        inserir(link, QStringLiteral("ZORVA_VEN.ITEM_PEDIDO"),
                {{"SEQUENCIAL_ITEM_PEDIDO", item}, {"NUMERO_PEDIDO", numero}, {"SEQUENCIAL_PRODUTO", 1}, {"MODO_EMBARQUE", "L"}});
        for (int i = 1; i <= caixas; ++i)
            inserir(link, QStringLiteral("ZORVA_VEN.ITEM_PEDIDO_LOTE"),
                    {{"ID_ITEM_PEDIDO_LOTE", item * 10 + i}, {"SEQUENCIAL_ITEM_PEDIDO", item}, {"NUMERO_CAIXA", item * 100 + i},
                     {"SEQUENCIAL_PRODUTO", 1}, {"PESO", 12.5}, {"QUANTIDADE", 1}, {"ID_LOTE", 7}});
    }

    void produtos()
    {
        for (const QString& link : {transferencia::kLocal, transferencia::kRemoto})
            inserir(link, QStringLiteral("ZORVA_VEN.PRODUTO"),
                    {{"SEQUENCIAL_PRODUTO", 1}, {"CODIGO_PRODUTO", "123"}, {"DESCRICAO", "COXA DE FRANGO"}});
    }

    // Box numbers of an order's items, in the database the order lives in.
    QStringList caixas(const QString& link, int numero)
    {
        QStringList r;
        db::Query q(base(link), QStringLiteral("SELECT l.numero_caixa || '/' || l.sequencial_item_pedido FROM ZORVA_VEN.ITEM_PEDIDO_LOTE l "
                                               "JOIN ZORVA_VEN.ITEM_PEDIDO i ON i.sequencial_item_pedido = l.sequencial_item_pedido "
                                               "WHERE i.numero_pedido = :p ORDER BY 1"));
        q.bind(QStringLiteral("p"), numero);
        q.exec();
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

    QVariantList chaves(const QString& link, int numero)
    {
        QVariantList r;
        db::Query q(base(link), QStringLiteral("SELECT l.id_item_pedido_lote FROM ZORVA_VEN.ITEM_PEDIDO_LOTE l JOIN ZORVA_VEN.ITEM_PEDIDO i "
                                               "ON i.sequencial_item_pedido = l.sequencial_item_pedido WHERE i.numero_pedido = :p "
                                               "ORDER BY 1"));
        q.bind(QStringLiteral("p"), numero);
        q.exec();
        while (q.next())
            r << q.value(0);
        return r;
    }

    QTemporaryDir pasta;
    test::TestDatabase local;
    std::unique_ptr<db::Connection> master;
};

struct Par {
    const char* nome;
    QString origem;
    QString destino;
};

const Par kPares[] = {
    {"localLocal", transferencia::kLocal, transferencia::kLocal},
    {"localMaster", transferencia::kLocal, transferencia::kRemoto},
    {"masterLocal", transferencia::kRemoto, transferencia::kLocal},
    {"masterMaster", transferencia::kRemoto, transferencia::kRemoto},
};

// Order 10 (item 101, two boxes) on the origin side, order 20 (item 201, none) on the target.
std::unique_ptr<Bases> cenario(const Par& par)
{
    auto b = std::make_unique<Bases>();
    b->local.loadDemoData();
    b->produtos();
    b->pedido(par.origem, 10, 101, 2);
    b->pedido(par.destino, 20, 201, 0);
    return b;
}

transferencia::Pedido pedido(const Par& par, double origem = 10, double destino = 20)
{
    transferencia::Pedido p;
    p.origem = origem;
    p.destino = destino;
    p.linkOrigem = origem == 10 ? par.origem : par.destino;
    p.linkDestino = origem == 10 ? par.destino : par.origem;
    return p;
}

class Transferencia : public testing::TestWithParam<Par> {
protected:
    test::ScriptedInteraction interacao;
};

TEST_P(Transferencia, CaixasVaoEVoltamComControleEItens)
{
    const Par& par = GetParam();
    auto b = cenario(par);
    const auto ida = transferencia::transferirCaixas(b->chaves(par.origem, 10), pedido(par));
    EXPECT_EQ(ida.movidas, 2);
    EXPECT_TRUE(ida.naoTransferidos.isEmpty());
    EXPECT_TRUE(b->caixas(par.origem, 10).isEmpty());
    EXPECT_EQ(b->caixas(par.destino, 20), (QStringList{QStringLiteral("10101/201"), QStringLiteral("10102/201")}));
    // The target item is shipped and sums its boxes; both key lists name the items.
    db::Connection& destino = b->base(par.destino);
    EXPECT_EQ(db::Query::scalar(destino, QStringLiteral("SELECT expedido || '/' || peso_expedido FROM ZORVA_VEN.ITEM_PEDIDO "
                                                        "WHERE sequencial_item_pedido = 201"))
                  .toString(),
              QStringLiteral("1/25"));
    EXPECT_EQ(b->local.scalar(QStringLiteral("SELECT MAX(numero) FROM ZORVA.CLAUSULA_IN WHERE chave = 1")).toInt(), 101);
    EXPECT_EQ(b->local.scalar(QStringLiteral("SELECT MAX(numero) FROM ZORVA.CLAUSULA_IN WHERE chave = 2")).toInt(), 201);
    EXPECT_EQ(b->local.count(QStringLiteral("ZORVA_VEN.CONTROLE_ETIQUETA"),
                             QStringLiteral("sequencial_pedido_origem = 10 AND sequencial_pedido_destino = 20 "
                                            "AND usuario_transferencia = 'DEMO'")),
              2);
    // The copies across databases are the same boxes, released.
    EXPECT_EQ(db::Query::scalar(destino, QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.ITEM_PEDIDO_LOTE WHERE id_lote = 7 AND peso = 12.5"))
                  .toInt(),
              2);
    if (par.origem != par.destino) {
        EXPECT_EQ(db::Query::scalar(destino, QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.ITEM_PEDIDO_LOTE WHERE liberado = 1")).toInt(), 2);
    }

    const auto volta = transferencia::transferirCaixas(b->chaves(par.destino, 20), pedido(par, 20, 10));
    EXPECT_EQ(volta.movidas, 2);
    EXPECT_EQ(b->caixas(par.origem, 10), (QStringList{QStringLiteral("10101/101"), QStringLiteral("10102/101")}));
    // Back where they came from: the control rows go.
    EXPECT_EQ(b->local.count(QStringLiteral("ZORVA_VEN.CONTROLE_ETIQUETA")), 0);
}

// A failure at any write either undoes the transfer (both databases as they were, the error
// raised) or, once the step that decides it committed between the two databases, completes it;
// never a box in both databases or in none. A retry after a failure moves the boxes.
TEST_P(Transferencia, FalhaEmQualquerEscritaDesfazOuConcluiATransferencia)
{
    const Par& par = GetParam();
    int escritas = 0;
    Imagens preparado;
    {
        auto b = cenario(par);
        preparado = b->imagens();
        test::FaultInjector contagem(b->local);
        transferencia::transferirCaixas(b->chaves(par.origem, 10), pedido(par));
        escritas = contagem.writes();
    }
    ASSERT_GT(escritas, 0);
    const test::Snapshot& antesLocal = preparado.antesLocal;
    const test::Snapshot& antesMaster = preparado.antesMaster;
    for (int ponto = 1; ponto <= escritas; ++ponto) {
        SCOPED_TRACE(ponto);
        auto b = std::make_unique<Bases>(preparado);
        test::FaultInjector falhas(b->local);
        falhas.failAt(ponto);
        bool falhou = false;
        try {
            transferencia::transferirCaixas(b->chaves(par.origem, 10), pedido(par));
        } catch (const std::exception&) {
            falhou = true;
        }
        EXPECT_TRUE(falhas.fired());
        falhas.clear();
        EXPECT_EQ(b->local.count(QStringLiteral("ZORVA_VEN.TRANSFERENCIA_CAIXA_PENDENTE")), 0);
        if (!falhou) {
            EXPECT_NE(par.origem, par.destino) << "within one database a failure undoes the transfer";
            EXPECT_TRUE(b->caixas(par.origem, 10).isEmpty());
            EXPECT_EQ(b->caixas(par.destino, 20).size(), 2);
            continue;
        }
        EXPECT_TRUE(test::diff(antesLocal, test::snapshot(b->local)).isEmpty()) << test::diff(antesLocal, test::snapshot(b->local)).toStdString();
        EXPECT_TRUE(test::diff(antesMaster, test::snapshot(*b->master)).isEmpty())
            << test::diff(antesMaster, test::snapshot(*b->master)).toStdString();
        EXPECT_EQ(transferencia::transferirCaixas(b->chaves(par.origem, 10), pedido(par)).movidas, 2);
        EXPECT_EQ(b->caixas(par.destino, 20).size(), 2);
    }
}

// A process killed after any commit of a transfer between the two databases (a child process
// ended there) leaves, after the next start, every box in exactly one database, the pending rows
// gone and a control row for each box that moved.
struct CasoQueda {
    const char* nome;
    bool paraOMaster;
    int passo; // the commit after which the process dies
};

const CasoQueda kQuedas[] = {
    {"ParaOMasterAposPasso1", true, 1},   {"ParaOMasterAposPasso2", true, 2},   {"ParaOMasterAposPasso3", true, 3},
    {"DoMasterAposPasso1", false, 1},     {"DoMasterAposPasso2", false, 2},     {"DoMasterAposPasso3", false, 3},
};

class QuedaNaTransferencia : public testing::TestWithParam<CasoQueda> {
protected:
    // The local and the master database files, the local one as the module's connection.
    std::unique_ptr<db::Connection> abrir()
    {
        auto local = db::Connection::open(pasta.filePath(QStringLiteral("local.db")), QStringLiteral("Data_Base"));
        local->setSessionUser(QStringLiteral("DEMO"));
        local->attachLink(QStringLiteral("MASTER"), pasta.filePath(QStringLiteral("master.db")));
        return local;
    }

    int emCada(const QString& link, int caixa)
    {
        db::Connection& local = *db::Connection::byName(QStringLiteral("Data_Base"));
        return db::Query::scalar(local, QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.ITEM_PEDIDO_LOTE%1 WHERE numero_caixa = :c")
                                            .arg(transferencia::sufixo(link)),
                                 {{QStringLiteral("c"), caixa}})
            .toInt();
    }

    test::ScriptedInteraction interacao;
    QTemporaryDir pasta;
};

TEST_P(QuedaNaTransferencia, CadaCaixaNumaBaseSoDepoisDoReinicio)
{
    const CasoQueda& caso = GetParam();
    const QString origem = caso.paraOMaster ? transferencia::kLocal : transferencia::kRemoto;
    const QString destino = caso.paraOMaster ? transferencia::kRemoto : transferencia::kLocal;
    {
        // The two files, built as the other tests build their databases.
        dbside::registerRoutines();
        auto master = db::Connection::open(pasta.filePath(QStringLiteral("master.db")), QStringLiteral("Master"));
        dbside::loadSchema(*master);
        master.reset();
        auto local = db::Connection::open(pasta.filePath(QStringLiteral("local.db")), QStringLiteral("Data_Base"));
        dbside::loadSchema(*local);
        local.reset();
        auto bases = abrir();
        for (const QString& link : {transferencia::kLocal, transferencia::kRemoto})
            db::Query::run(*bases, QStringLiteral("INSERT INTO ZORVA_VEN.PRODUTO%1 (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) "
                                                  "VALUES (1, '123', 'COXA')").arg(transferencia::sufixo(link)));
        auto pedidoEm = [&](const QString& link, int numero, int item, int caixas) {
            const QString s = transferencia::sufixo(link);
            db::Query::run(*bases, QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO%1 (NUMERO_PEDIDO, SITUACAO, CODIGO_EMPRESA) VALUES (:n, 'A', 1)").arg(s),
                           {{QStringLiteral("n"), numero}});
            db::Query::run(*bases, QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO%1 (SEQUENCIAL_ITEM_PEDIDO, NUMERO_PEDIDO, SEQUENCIAL_PRODUTO) "
                                                  "VALUES (:i, :n, 1)").arg(s),
                           {{QStringLiteral("i"), item}, {QStringLiteral("n"), numero}});
            for (int c = 1; c <= caixas; ++c)
                db::Query::run(*bases, QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO_LOTE%1 (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
                                                      "NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO, QUANTIDADE) VALUES (:id, :i, :c, 1, 10, 1)").arg(s),
                               {{QStringLiteral("id"), item * 10 + c}, {QStringLiteral("i"), item}, {QStringLiteral("c"), item * 100 + c}});
        };
        pedidoEm(origem, 10, 101, 2);
        pedidoEm(destino, 20, 201, 0);
    }

    const pid_t filho = fork();
    ASSERT_NE(filho, -1);
    if (filho == 0) {
        // The child: a fresh session on the files, which ends for good right after the commit.
        int codigo = 3;
        try {
            auto bases = abrir();
            transferencia::definirAposConfirmar([&caso](int passo) {
                if (passo == caso.passo)
                    _exit(0);
            });
            transferencia::Pedido p;
            p.origem = 10;
            p.destino = 20;
            p.linkOrigem = origem;
            p.linkDestino = destino;
            transferencia::transferirCaixas({QVariant(1011), QVariant(1012)}, p);
            codigo = 2; // the commit never came
        } catch (...) {
        }
        _exit(codigo);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado));
    ASSERT_EQ(WEXITSTATUS(estado), 0) << "the child did not reach the commit";

    // The next start.
    auto bases = abrir();
    transferencia::concluirTransferenciasInterrompidas();
    int movidas = 0;
    for (int caixa : {10101, 10102}) {
        SCOPED_TRACE(caixa);
        EXPECT_EQ(emCada(transferencia::kLocal, caixa) + emCada(transferencia::kRemoto, caixa), 1);
        movidas += emCada(destino, caixa);
    }
    EXPECT_EQ(db::Query::scalar(*bases, QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.TRANSFERENCIA_CAIXA_PENDENTE")).toInt(), 0);
    EXPECT_EQ(db::Query::scalar(*bases, QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.CONTROLE_ETIQUETA")).toInt(), movidas);
    // Once the copies committed the transfer is decided: it ends complete.
    if (caso.passo >= 2 || !caso.paraOMaster) {
        EXPECT_EQ(movidas, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Passos, QuedaNaTransferencia, testing::ValuesIn(kQuedas), test::CaseName());

// The reception consistency rows of the moved boxes go with them from the origin order when its
// category generates entry consistency, and stay otherwise.
TEST_P(Transferencia, ConsistenciaSoApagadaQuandoACategoriaAGera)
{
    const Par& par = GetParam();
    for (const int gera : {1, 0}) {
        SCOPED_TRACE(gera);
        auto b = cenario(par);
        b->inserir(par.origem, QStringLiteral("ZORVA_VEN.CATEGORIA_PEDIDO"), {{"SEQUENCIAL_CATEGORIA_PEDIDO", 5}, {"GERA_CONSISTENCIA_ENTRADA", gera}});
        db::Query::run(b->base(par.origem), QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 5 WHERE NUMERO_PEDIDO = 10"));
        for (int caixa : {10101, 10102})
            b->inserir(par.origem, QStringLiteral("ZORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO"),
                       {{"ID_CONSISTENCIA_ITEM_RECEPCAO", caixa}, {"NUMERO_CAIXA", caixa}, {"SEQUENCIAL_PEDIDO", 10}});
        // A row of another order stays whatever the category says.
        b->inserir(par.origem, QStringLiteral("ZORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO"),
                   {{"ID_CONSISTENCIA_ITEM_RECEPCAO", 1}, {"NUMERO_CAIXA", 10101}, {"SEQUENCIAL_PEDIDO", 99}});
        EXPECT_EQ(transferencia::transferirCaixas(b->chaves(par.origem, 10), pedido(par)).movidas, 2);
        const int restantes =
            db::Query::scalar(b->base(par.origem), QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO")).toInt();
        EXPECT_EQ(restantes, gera == 1 ? 1 : 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Pares, Transferencia, testing::ValuesIn(kPares), test::CaseName());

// The master named by the installation setting is reached through the link MASTER; a file that
// cannot be opened is told, naming it, and leaves no link.
struct CasoBaseMaster {
    const char* nome;
    const char* arquivo; // in the test's folder; empty: the setting unset
    bool criar;          // a master database file
    const char* texto;   // written into the file instead; nullptr: none
    const char* mensagem;
};

const CasoBaseMaster kBasesMaster[] = {
    {"SemConfiguracao", "", false, nullptr, ""},
    {"BaseMaster", "master.db", true, nullptr, ""},
    {"ArquivoAusente", "falta.db", false, nullptr, "\": o arquivo não existe"},
    {"ArquivoQueNaoEBase", "texto.db", false, "isto nao e um banco de dados, apenas texto comprido o bastante", "Não foi possível abrir a base master \""},
};

class BaseMaster : public testing::TestWithParam<CasoBaseMaster> {};

TEST_P(BaseMaster, AnexadaNaCargaOuRecusadaComMensagem)
{
    const CasoBaseMaster& caso = GetParam();
    test::ScriptedInteraction interacao;
    test::TestDatabase local;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QString::fromLatin1(caso.arquivo));
    if (caso.criar) {
        auto master = db::Connection::open(arquivo, QStringLiteral("Master"));
        dbside::loadSchema(*master);
    }
    if (caso.texto) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(caso.texto).repeated(100));
    }
    if (*caso.arquivo)
        qputenv("ZORVA_BASE_MASTER", arquivo.toLocal8Bit());
    else
        qunsetenv("ZORVA_BASE_MASTER");
    if (*caso.mensagem)
        interacao.acknowledge(QString::fromUtf8(caso.mensagem));
    transferencia::anexarBaseMaster();
    qunsetenv("ZORVA_BASE_MASTER");
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_EQ(local.connection().hasLink(QStringLiteral("MASTER")), caso.criar);
    if (*caso.mensagem) {
        EXPECT_TRUE(interacao.messages().first().contains(arquivo)) << "the message names the file";
    }
}

INSTANTIATE_TEST_SUITE_P(Configuracoes, BaseMaster, testing::ValuesIn(kBasesMaster), test::CaseName());

TEST(TransferenciaCaixas, ProdutoAusenteFicaEOsOutrosPassam)
{
    test::ScriptedInteraction interacao;
    Par par{"local", transferencia::kLocal, transferencia::kLocal};
    auto b = cenario(par);
    b->inserir(par.origem, QStringLiteral("ZORVA_VEN.PRODUTO"), {{"SEQUENCIAL_PRODUTO", 2}, {"CODIGO_PRODUTO", "9"}, {"DESCRICAO", "ASA"}});
    for (int i = 3; i <= 4; ++i)
        b->inserir(par.origem, QStringLiteral("ZORVA_VEN.ITEM_PEDIDO_LOTE"),
                   {{"ID_ITEM_PEDIDO_LOTE", 1010 + i}, {"SEQUENCIAL_ITEM_PEDIDO", 101}, {"NUMERO_CAIXA", 10100 + i}, {"SEQUENCIAL_PRODUTO", 2}});
    const auto r = transferencia::transferirCaixas(b->chaves(par.origem, 10), pedido(par));
    EXPECT_EQ(r.movidas, 2);
    EXPECT_EQ(r.naoTransferidos, QStringLiteral("Os seguintes produtos não estão cadastrados no pedido destino e não puderam ser "
                                                "transferidos.\n00000009 - ASA"));
    // Every box moved has its control row, also when another stayed.
    EXPECT_EQ(b->local.count(QStringLiteral("ZORVA_VEN.CONTROLE_ETIQUETA")), 2);
}

TEST(TransferenciaCaixas, DentroDaTransacaoDoChamadorSoASuaParteEDesfeita)
{
    test::ScriptedInteraction interacao;
    Par par{"local", transferencia::kLocal, transferencia::kLocal};
    auto b = cenario(par);
    db::TransactionGuard chamador(b->local);
    b->local.exec(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET obs_cont = 'do chamador' WHERE numero_pedido = 10"));
    test::FaultInjector falhas(b->local);
    falhas.failAt(2);
    EXPECT_THROW(transferencia::transferirCaixas(b->chaves(par.origem, 10), pedido(par)), std::exception);
    falhas.clear();
    chamador.commit();
    EXPECT_EQ(b->local.scalar(QStringLiteral("SELECT obs_cont FROM ZORVA_VEN.PEDIDO WHERE numero_pedido = 10")).toString(),
              QStringLiteral("do chamador"));
    EXPECT_EQ(b->caixas(par.origem, 10).size(), 2);
}

TEST(TransferenciaCaixas, PedidoDestinoQueSumiuNaoMoveNada)
{
    test::ScriptedInteraction interacao;
    Par par{"local", transferencia::kLocal, transferencia::kLocal};
    auto b = cenario(par);
    b->local.exec(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET situacao = 'C' WHERE numero_pedido = 20"));
    const test::Snapshot antes = test::snapshot(b->local);
    try {
        transferencia::transferirCaixas(b->chaves(par.origem, 10), pedido(par));
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("O Pedido 20 não existe mais, foi cancelado ou faturado!"));
    }
    EXPECT_TRUE(test::diff(antes, test::snapshot(b->local)).isEmpty());
}

TEST(ExportacaoProdutosExpedidos, CancelamentoMoveTudoAoMostrarEDesfazVolta)
{
    test::ScriptedInteraction interacao;
    Par par{"localMaster", transferencia::kLocal, transferencia::kRemoto};
    auto b = cenario(par);
    {
        auto form = std::make_unique<TF_ExportacaoProdutosExpedidos>();
        F_ExportacaoProdutosExpedidos = form.get();
        interacao.onModal(QStringLiteral("F_ExportacaoProdutosExpedidos"), [&](test::FormDriver& f) {
            EXPECT_FALSE(f.find<ui::TSpeedButton>(QStringLiteral("btnDestinoOrigemTodos")).isEnabled());
            EXPECT_EQ(f.find<ui::TDBGrid>(QStringLiteral("DBGridDestino")).RowCount(), 2);
            f.close();
        });
        form->SetarPedidoOrigemDestino(10, 20);
        EXPECT_TRUE(form->vFinalizadaTransferencia);
        F_ExportacaoProdutosExpedidos = nullptr;
    }
    EXPECT_EQ(b->caixas(par.destino, 20).size(), 2);
    {
        auto form = std::make_unique<TF_ExportacaoProdutosExpedidos>();
        EXPECT_TRUE(form->DesfazerTransferenciaPedidoOrigemDestino(10, 20));
    }
    EXPECT_EQ(b->caixas(par.origem, 10).size(), 2);
    EXPECT_TRUE(b->caixas(par.destino, 20).isEmpty());
    EXPECT_EQ(b->local.count(QStringLiteral("ZORVA_VEN.CONTROLE_ETIQUETA")), 0);
    EXPECT_TRUE(interacao.scriptDone());
}

TEST(ExportacaoProdutosExpedidos, DestinoIgualAOrigemERecusado)
{
    test::ScriptedInteraction interacao;
    Par par{"local", transferencia::kLocal, transferencia::kLocal};
    auto b = cenario(par);
    TF_ExportacaoProdutosExpedidos form;
    interacao.onModal(QStringLiteral("F_ExportacaoProdutosExpedidos"), [&](test::FormDriver& f) {
        f.type(QStringLiteral("nedtPedOrigem"), QStringLiteral("10"));
        f.focus(QStringLiteral("nedtPedDestino"));
        interacao.acknowledge(QStringLiteral("Pedido de Origem e Destino iguais, verifique!"));
        f.type(QStringLiteral("nedtPedDestino"), QStringLiteral("10"));
        f.focus(QStringLiteral("Edt_ItemOrigem"));
        f.close();
    });
    form.ShowModal();
    EXPECT_TRUE(interacao.scriptDone());
}

} // namespace
} // namespace zorva::edoc_test
