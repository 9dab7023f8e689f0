// The shipping files sent with the invoices of a loading list: each layout form written from the
// boxes the scanner read, byte for byte as the client receives it (the attachment of the queued
// notification); the layout and client checks, each with its red line; a layout naming a column
// that does not exist; the message and its file queued together or not at all.
#include "TelaNFeFixture.h"
#include "edoc/eDoc/U_eDoc.h"

#include "database/FaultInjector.h"
#include "database/TestDatabase.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/demo/DemoNFe.h"
#include "dbside/demo/DemoRows.h"
#include "interaction/ScriptedInteraction.h"
#include "main/CaseName.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace zorva::edoc_test {
namespace {

using dbside::insertRow;

struct Campo {
    const char* campo;
    const char* formato;
};

// Three boxes of invoice 1001 (recipient 201, two billing addresses) read by the scanner, the
// shipping auto text of company 1 and client 201 as a client row.
void dadosExpedicao(test::TestDatabase& db)
{
    insertRow(db, "ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 70}, {"CODIGO_PRODUTO", "OLEO900"}});
    const struct {
        int id;
        const char* barras;
        QVariant peso;
    } caixas[] = {{1, "ABC", 1.5}, {2, "7891234567895XYZ", 12.25}, {3, "1,5", QVariant()}};
    for (const auto& c : caixas)
        insertRow(db, "ZORVA_VEN.EXPEDICAO_LEITORA",
                  {{"ID_EXPEDICAO_LEITORA", c.id}, {"ID_NOTA_FISCAL", 1001}, {"SEQUENCIAL_PRODUTO", 70},
                   {"CODIGO_BARRAS", c.barras}, {"PESO_LIQUIDO", c.peso},
                   {"DATA_PRODUCAO", QDateTime(QDate(2026, 3, 5), QTime(0, 0))},
                   {"DATA_LEITURA", QDateTime(QDate(2026, 3, 10), QTime(14, 7, 30))}});
    insertRow(db, "ZORVA.PROCESSO_NOTIFICACAO", {{"ID_PROCESSO_NOTIFICACAO", 7}, {"REMETENTE_DEFAULT", "expedicao@demo.com.br"}});
    insertRow(db, "ZORVA.AUTO_TEXTO", {{"ID_AUTO_TEXTO", 70}, {"ID_PROCESSO_NOTIFICACAO", 7},
                                        {"ASSUNTO", "Arquivo do pedido <numero_pedido>"},
                                        {"MENSAGEM", "Segue o arquivo do pedido <NUMERO_PEDIDO>."}});
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET ID_AUTO_TEXTO_EXPED_FAT_EMAIL = 70 WHERE CODIGO_EMPRESA = 1"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.CLIENTE WHERE ID_ENTIDADE = 201")).toInt() == 0)
        insertRow(db, "ZORVA_FIN.CLIENTE", {{"CODIGO_CLIENTE", 201}, {"ID_ENTIDADE", 201}});
}

// Layout 5 of this form and fields, chosen by client 201.
void layoutExpedicao(test::TestDatabase& db, const char* forma, const std::vector<Campo>& campos, int ativo = 1,
                     int expedicao = 1, int enviar = 1)
{
    insertRow(db, "ZORVA_VEN.LAYOUT_ARQUIVO_EXP_REC",
              {{"ID_LAYOUT_ARQUIVO_EXP_REC", 5}, {"DESCRICAO", "CLIENTE"}, {"ATIVO", ativo}, {"EXPEDICAO", expedicao},
               {"FORMATO", forma}});
    int ordem = 0;
    for (const Campo& c : campos) {
        ++ordem;
        insertRow(db, "ZORVA_VEN.LAYOUT_EXP_REC_CAMPOS",
                  {{"ID_LAYOUT_EXP_REC_CAMPOS", 100 - ordem}, {"ID_LAYOUT_ARQUIVO_EXP_REC", 5}, {"CAMPO", c.campo},
                   {"FORMATO", c.formato}, {"ORDEM", ordem * 10}});
    }
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.CLIENTE SET ENVIAR_ARQUIVO_EXPEDICAO_EMAIL = :e, ID_LAYOUT_ARQUIVO_EXP_REC = 5 "
                           "WHERE ID_ENTIDADE = 201"),
            {{"e", enviar}});
}

class BaseExpedicao {
protected:
    BaseExpedicao()
    {
        db.loadDemoData();
        db.loadCteDemoData();
        dbside::loadNFeDemoData(db);
        dadosExpedicao(db);
        selecao.SetConnection(&db.connection());
        selecao.SQL.SetText(QStringLiteral(
            "SELECT ID_NOTA_FISCAL, NUMERO_DOCUMENTO, CODIGO_EMPRESA, NOME_DEST, ID_ENTIDADE_DEST, SITUACAO\n"
            "  FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 1001"));
    }

    void layout(const char* forma, const std::vector<Campo>& campos, int ativo = 1, int expedicao = 1, int enviar = 1)
    {
        layoutExpedicao(db, forma, campos, ativo, expedicao, enviar);
    }

    void enviar()
    {
        selecao.Close();
        selecao.Open();
        tela.enviarArquivosExpedicao(selecao);
    }

    QStringList linhas(ui::TColor cor) const
    {
        QStringList r;
        const QStringList todas = tela.RichProgresso->Lines();
        for (int i = 0; i < todas.size(); ++i)
            if (tela.RichProgresso->LineColor(i) == cor && !todas[i].isEmpty())
                r << todas[i];
        return r;
    }

    // What was queued, without the sequence numbers.
    QStringList fila()
    {
        QStringList r;
        db::Dataset q;
        q.SetConnection(&db.connection());
        q.SQL.SetText(QStringLiteral("SELECT N.DESTINATARIO, N.ASSUNTO, N.MENSAGEM, A.NOME_ARQUIVO, A.ANEXO FROM ZORVA.NOTIFICACAO N "
                                     "JOIN ZORVA.NOTIFICACAO_ANEXO A ON A.ID_NOTIFICACAO = N.ID_NOTIFICACAO ORDER BY N.DESTINATARIO"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList linha;
            for (int i = 0; i < q.FieldCount(); ++i)
                linha << q.Fields(i).AsString();
            r << linha.join(QLatin1Char('|'));
        }
        return r;
    }

    int notificacoes() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZORVA.NOTIFICACAO")).toInt(); }
    int anexos() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZORVA.NOTIFICACAO_ANEXO")).toInt(); }
    QByteArray anexo()
    {
        return db.scalar(QStringLiteral("SELECT ANEXO FROM ZORVA.NOTIFICACAO_ANEXO WHERE ID_NOTIFICACAO_ANEXO = "
                                        "(SELECT MIN(ID_NOTIFICACAO_ANEXO) FROM ZORVA.NOTIFICACAO_ANEXO)"))
            .toByteArray();
    }

    test::TestDatabase db;
    test::ScriptedInteraction interacao;
    TF_eDoc tela;
    db::Dataset selecao;
};

// Each form of the file, from the same three boxes: ABC weighing 1,5; a long bar code weighing
// 12,25; a bar code "1,5" without weight.
struct CasoForma {
    const char* nome;
    const char* forma;
    std::vector<Campo> campos;
    const char* arquivo;
    QByteArray conteudo;
};

const std::vector<Campo> kCampos = {{"CODIGO_BARRAS", "XXXXXXXXXX"},
                                    {"PESO_LIQUIDO", "999990,000"},
                                    {"TEXTO_FIXO", "LOTE;A"},
                                    {"DATA_PRODUCAO", "yyyymmdd"},
                                    {"hora_leitura", "HH24MI"}};

class FormaArquivo : public BaseExpedicao, public testing::TestWithParam<CasoForma> {};

TEST_P(FormaArquivo, WritesTheFileTheClientReceives)
{
    const CasoForma& caso = GetParam();
    layout(caso.forma, caso.campos);
    enviar();
    EXPECT_EQ(linhas(ui::clRed), QStringList());
    ASSERT_EQ(notificacoes(), 2); // one per billing address of the recipient
    ASSERT_EQ(anexos(), 2);
    // The text forms in the 8-bit code page; the JSON in UTF-8, read back by a JSON parser.
    const bool json = QLatin1String(caso.forma) == QLatin1String("J");
    EXPECT_EQ(anexo().toStdString(), (json ? caso.conteudo : QString::fromUtf8(caso.conteudo).toLatin1()).toStdString());
    if (json) {
        QJsonParseError erro;
        const QJsonDocument lido = QJsonDocument::fromJson(anexo(), &erro);
        EXPECT_EQ(erro.error, QJsonParseError::NoError) << erro.errorString().toStdString();
        EXPECT_EQ(lido.array().size(), 3);
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT MIN(NOME_ARQUIVO) FROM ZORVA.NOTIFICACAO_ANEXO")).toString(),
              QString::fromLatin1(caso.arquivo));
    EXPECT_FALSE(QFile::exists(tela.GetNomeDiretorioTemp() + QString::fromLatin1(caso.arquivo)));
    EXPECT_TRUE(linhas(ui::clBlack).contains(QStringLiteral("Envio de email com o Layout da Expedição finalizado.")));
}

INSTANTIATE_TEST_SUITE_P(
    Expedicao, FormaArquivo,
    testing::Values(
        CasoForma{"larguraFixa", "F", kCampos, "EXPEDICAO_NF5001.txt",
                  "ABC       1,500LOTE;A202603051407\r\n"
                  "789123456712,250LOTE;A202603051407\r\n"
                  "1,5        LOTE;A202603051407\r\n"},
        CasoForma{"virgula", "T", kCampos, "EXPEDICAO_NF5001.txt",
                  "ABC,1.500,LOTE;A,20260305,1407\r\n"
                  "7891234567895XYZ,12.250,LOTE;A,20260305,1407\r\n"
                  "1.5,,LOTE;A,20260305,1407\r\n"},
        CasoForma{"pontoEVirgula", "P", kCampos, "EXPEDICAO_NF5001.txt",
                  "ABC;1,500;LOTE A;20260305;1407\r\n"
                  "7891234567;12,250;LOTE A;20260305;1407\r\n"
                  "1,5;;LOTE A;20260305;1407\r\n"},
        CasoForma{"tabela", "E", kCampos, "EXPEDICAO_NF5001.csv",
                  "Código de Barras;Peso Líquido;Texto Fixo;Data de Produção;Hora da Leitura\r\n"
                  "ABC;1,500;\"LOTE;A\";20260305;1407\r\n"
                  "7891234567;12,250;\"LOTE;A\";20260305;1407\r\n"
                  "1,5;;\"LOTE;A\";20260305;1407\r\n"},
        CasoForma{"json", "J", {{"CODIGO_BARRAS", "XXXXXXXXXX"}, {"PESO_LIQUIDO", "999990,000"}, {"TEXTO_FIXO", "LOTE A"},
                                {"DATA_PRODUCAO", "yyyy-mm-dd"}},
                  "EXPEDICAO_NF5001.json",
                  "[{\"Código de Barras\":\"ABC\",\"Data de Produção\":\"2026-03-05\",\"Peso Líquido\":1.5,\"Texto Fixo\":\"LOTE A\"},"
                  "{\"Código de Barras\":\"7891234567895XYZ\",\"Data de Produção\":\"2026-03-05\",\"Peso Líquido\":12.25,\"Texto Fixo\":\"LOTE A\"},"
                  "{\"Código de Barras\":\"1,5\",\"Data de Produção\":\"2026-03-05\",\"Peso Líquido\":null,\"Texto Fixo\":\"LOTE A\"}]\r\n"}),
    test::CaseName());

// A recipient whose name holds a comma, quotes, a semicolon and accents: each form keeps its
// columns (the table quotes the cell, the comma text turns the comma into a point) and the JSON
// reads back as the name.
struct CasoNome {
    const char* nome;
    const char* forma;
    QByteArray conteudo;
};

class NomeComSeparadores : public BaseExpedicao, public testing::TestWithParam<CasoNome> {};

TEST_P(NomeComSeparadores, KeepsTheColumns)
{
    const QString nome = QStringLiteral("Açougue \"Boi Gordo\", Ltda; Filial");
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET NOME_DEST = :n WHERE ID_NOTA_FISCAL = 1001"), {{"n", nome}});
    db.exec(QStringLiteral("DELETE FROM ZORVA_VEN.EXPEDICAO_LEITORA WHERE ID_EXPEDICAO_LEITORA <> 1"));
    layout(GetParam().forma, {{"NOME_DESTINATARIO", "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"}, {"CODIGO_BARRAS", "XXXXXXXXXX"}});
    enviar();
    EXPECT_EQ(linhas(ui::clRed), QStringList());
    const bool json = QLatin1String(GetParam().forma) == QLatin1String("J");
    EXPECT_EQ(anexo().toStdString(),
              (json ? GetParam().conteudo : QString::fromUtf8(GetParam().conteudo).toLatin1()).toStdString());
    if (json) {
        EXPECT_EQ(QJsonDocument::fromJson(anexo()).array().at(0).toObject().value(QStringLiteral("Destinatário")).toString(), nome);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Expedicao, NomeComSeparadores,
    testing::Values(CasoNome{"tabela", "E",
                             "Destinatário;Código de Barras\r\n"
                             "\"Açougue \"\"Boi Gordo\"\", Ltda; Filial\";ABC\r\n"},
                    CasoNome{"virgula", "T", "Açougue \"Boi Gordo\". Ltda; Filial,ABC\r\n"},
                    CasoNome{"json", "J", "[{\"Código de Barras\":\"ABC\",\"Destinatário\":\"Açougue \\\"Boi Gordo\\\", Ltda; Filial\"}]\r\n"}),
    test::CaseName());

class Expedicao : public BaseExpedicao, public testing::Test {};

TEST_F(Expedicao, QueuesTheAutoTextWithTheOrderNumberForEachAddress)
{
    layout("T", {{"CODIGO_BARRAS", "X"}});
    enviar();
    db::Dataset n;
    n.SetConnection(&db.connection());
    n.SQL.SetText(QStringLiteral("SELECT * FROM ZORVA.NOTIFICACAO ORDER BY DESTINATARIO"));
    n.Open();
    ASSERT_EQ(n.RecordCount(), 2);
    EXPECT_EQ(n.FieldByName("DESTINATARIO").AsString(), QStringLiteral("compras@mercadosul.com.br"));
    EXPECT_EQ(n.FieldByName("REMETENTE").AsString(), QStringLiteral("expedicao@demo.com.br"));
    EXPECT_EQ(n.FieldByName("ID_PROCESSO_NOTIFICACAO").AsInteger(), 7);
    EXPECT_EQ(n.FieldByName("TIPO").AsString(), QStringLiteral("E"));
    EXPECT_EQ(n.FieldByName("TABELA").AsString(), QStringLiteral("ZORVA_NFE.NOTA_FISCAL"));
    EXPECT_EQ(n.FieldByName("CHAVE").AsString(), QStringLiteral("1001"));
    EXPECT_EQ(n.FieldByName("ENVIADO").AsInteger(), 0);
    // Outside the loading-list page there is no order: the marker is emptied.
    EXPECT_EQ(n.FieldByName("ASSUNTO").AsString(), QStringLiteral("Arquivo do pedido "));
    EXPECT_EQ(n.FieldByName("MENSAGEM").AsString(), QStringLiteral("Segue o arquivo do pedido ."));
    n.Next();
    EXPECT_EQ(n.FieldByName("DESTINATARIO").AsString(), QStringLiteral("nfe@mercadosul.com.br"));
}

struct CasoRecusa {
    const char* nome;
    std::function<void(BaseExpedicao&)> preparar;
    const char* linhaVermelha;
};

class RecusaExpedicao : public BaseExpedicao, public testing::TestWithParam<CasoRecusa> {
public:
    using BaseExpedicao::db;
    using BaseExpedicao::layout;
};

TEST_P(RecusaExpedicao, LogsInRedAndQueuesNothing)
{
    GetParam().preparar(*this);
    enviar();
    EXPECT_EQ(linhas(ui::clRed), QStringList{QString::fromUtf8(GetParam().linhaVermelha)});
    EXPECT_EQ(notificacoes(), 0);
    EXPECT_EQ(anexos(), 0);
    EXPECT_FALSE(linhas(ui::clBlack).contains(QStringLiteral("Envio de email com o Layout da Expedição finalizado.")));
}

INSTANTIATE_TEST_SUITE_P(
    Expedicao, RecusaExpedicao,
    testing::Values(
        CasoRecusa{"layoutInativoMesmoSemEnvio",
                   [](BaseExpedicao& b) { static_cast<RecusaExpedicao&>(b).layout("T", {{"CODIGO_BARRAS", "X"}}, 0, 1, 0); },
                   "Arquivo Expedição não enviado porque o Layout 5 parametrizado nas Preferências do Cliente 201 não está Ativo."},
        CasoRecusa{"layoutQueNaoEhExpedicao",
                   [](BaseExpedicao& b) { static_cast<RecusaExpedicao&>(b).layout("T", {{"CODIGO_BARRAS", "X"}}, 1, 0); },
                   "Arquivo Expedição não enviado porque o Layout 5 parametrizado nas Preferências do Cliente 201 não é do tipo Expedição."},
        CasoRecusa{"notaSemLeitura",
                   [](BaseExpedicao& b) {
                       auto& t = static_cast<RecusaExpedicao&>(b);
                       t.layout("T", {{"CODIGO_BARRAS", "X"}});
                       t.db.exec(QStringLiteral("DELETE FROM ZORVA_VEN.EXPEDICAO_LEITORA"));
                   },
                   "Arquivo Layout Da Expedição não foi gerado, pois não existe dados de Expedição por Leitora para envio do Arquivo por E-mail!"},
        CasoRecusa{"clienteSemEmail",
                   [](BaseExpedicao& b) {
                       auto& t = static_cast<RecusaExpedicao&>(b);
                       t.layout("T", {{"CODIGO_BARRAS", "X"}});
                       t.db.exec(QStringLiteral("DELETE FROM ZORVA_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = 201"));
                   },
                   "Este cliente não possui email parametrizado no cadastro de entidade, para o recebimento do documento 5001!"},
        CasoRecusa{"clienteSemLayout",
                   [](BaseExpedicao& b) {
                       auto& t = static_cast<RecusaExpedicao&>(b);
                       t.layout("T", {{"CODIGO_BARRAS", "X"}});
                       t.db.exec(QStringLiteral("UPDATE ZORVA_FIN.CLIENTE SET ID_LAYOUT_ARQUIVO_EXP_REC = NULL WHERE ID_ENTIDADE = 201"));
                   },
                   "Arquivo Expedição não enviado porque o Cliente 201 não possui Layout parametrizado nas Preferências do Cliente."},
        CasoRecusa{"layoutQueNaoExiste",
                   [](BaseExpedicao& b) {
                       auto& t = static_cast<RecusaExpedicao&>(b);
                       t.layout("T", {{"CODIGO_BARRAS", "X"}});
                       t.db.exec(QStringLiteral("UPDATE ZORVA_FIN.CLIENTE SET ID_LAYOUT_ARQUIVO_EXP_REC = 9 WHERE ID_ENTIDADE = 201"));
                   },
                   "Arquivo Expedição não enviado porque o Layout 9 parametrizado nas Preferências do Cliente 201 não existe."},
        CasoRecusa{"layoutSemCampos", [](BaseExpedicao& b) { static_cast<RecusaExpedicao&>(b).layout("T", {}); },
                   "Arquivo Expedição não enviado porque o Layout 5 parametrizado nas Preferências do Cliente 201 não possui campos."},
        CasoRecusa{"campoQueNaoExiste",
                   [](BaseExpedicao& b) {
                       static_cast<RecusaExpedicao&>(b).layout("T", {{"CODIGO_BARRAS", "X"}, {"1 FROM DUAL; --", "X"}});
                   },
                   "Este cliente está configurado para enviar arquivo da Expedição por e-mail e o Layout configurado possui o campo "
                   "2 - 1 FROM DUAL; -- que não existe nos dados da Expedição. Por favor, verifique o Cadastro de Layout de Arquivo "
                   "Expedição/Recepção! "}),
    test::CaseName());

TEST_F(Expedicao, WithoutTheAutoTextEveryAddressIsLoggedAndNothingQueued)
{
    layout("T", {{"CODIGO_BARRAS", "X"}});
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET ID_AUTO_TEXTO_EXPED_FAT_EMAIL = NULL"));
    enviar();
    const QString linha = QStringLiteral("Não foi possível enviar o arquivo da Expedição por E-mail, porque o Auto Texto não foi "
                                         "configurado! Por favor, verifique os Parâmetros Comerciais, aba Faturamento / Arquivo Expedição!");
    EXPECT_EQ(linhas(ui::clRed), (QStringList{linha, linha}));
    EXPECT_EQ(notificacoes(), 0);
}

TEST_F(Expedicao, ClientWithoutTheFlagGetsNoFile)
{
    layout("T", {{"CODIGO_BARRAS", "X"}}, 1, 1, 0);
    enviar();
    EXPECT_EQ(tela.RichProgresso->Lines().join(QLatin1Char('\n')).trimmed(), QString());
    EXPECT_EQ(notificacoes(), 0);
}

// The message and its file are written together: a failure at either write leaves the queue as
// it was and says so in red; sending again queues what an undisturbed run does.
TEST_F(Expedicao, AFailedWriteQueuesNothingAndARetryQueuesAll)
{
    layout("F", kCampos);
    const test::Snapshot antes = test::snapshot(db);
    test::FaultInjector falhas(db);
    enviar();
    const int escritas = falhas.writes();
    ASSERT_EQ(escritas, 4); // two addresses, a message and a file each
    const QStringList inteiro = fila();
    for (int ponto = 1; ponto <= 2; ++ponto) {
        SCOPED_TRACE(ponto);
        db.exec(QStringLiteral("DELETE FROM ZORVA.NOTIFICACAO_ANEXO"));
        db.exec(QStringLiteral("DELETE FROM ZORVA.NOTIFICACAO"));
        tela.RichProgresso->Clear();
        falhas.failAt(ponto);
        // The first address fails; the second is queued whole.
        enviar();
        EXPECT_TRUE(falhas.fired());
        EXPECT_EQ(notificacoes(), 1);
        EXPECT_EQ(anexos(), 1);
        ASSERT_EQ(linhas(ui::clRed).size(), 1);
        EXPECT_TRUE(linhas(ui::clRed).first().startsWith(
            QStringLiteral("ocorreu um erro e não foi possível gerar na Notificação o Layout da Expedição Verifique: ")));
        falhas.clear();
        db.exec(QStringLiteral("DELETE FROM ZORVA.NOTIFICACAO_ANEXO"));
        db.exec(QStringLiteral("DELETE FROM ZORVA.NOTIFICACAO"));
        EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty()) << test::diff(antes, test::snapshot(db)).toStdString();
        enviar();
        EXPECT_EQ(fila(), inteiro);
    }
}


// The e-mail re-send button: on the loading-list page the shipping files of the selected NF-es
// are queued after the NF-e e-mails, as after a send, each naming its own invoice's order; on the
// NF-e page there is no loading list and nothing is queued.
struct CasoReenvio {
    const char* nome;
    bool romaneio;
};

class ReenvioDeEmail : public TelaNFeFixture, public testing::WithParamInterface<CasoReenvio> {
protected:
    ReenvioDeEmail()
    {
        dadosExpedicao(db);
        layoutExpedicao(db, "T", {{"CODIGO_BARRAS", "X"}});
        // A box of invoice 1004 (order 4600), sold to the same client.
        db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET ID_ENTIDADE_DEST = 201 WHERE ID_NOTA_FISCAL = 1004"));
        insertRow(db, "ZORVA_VEN.EXPEDICAO_LEITORA",
                  {{"ID_EXPEDICAO_LEITORA", 4}, {"ID_NOTA_FISCAL", 1004}, {"SEQUENCIAL_PRODUTO", 70}, {"CODIGO_BARRAS", "DEF"},
                   {"DATA_LEITURA", QDateTime(QDate(2026, 3, 10), QTime(14, 8))}});
        for (qint64 id : {1001, 1004}) {
            situacao(id, "A");
            noManager(id);
        }
    }
};

TEST_P(ReenvioDeEmail, FilaOArquivoDaExpedicaoSoNoRomaneio)
{
    const auto reenviar = [&](test::FormDriver& f) {
        interacao.answer(ui::mrYes, QStringLiteral("Deseja reenviar o email da nota Fiscal eletrônica?"));
        f.click(QStringLiteral("btnReenvia"));
        EXPECT_TRUE(tela->btnReenvia->isEnabled());
    };
    if (GetParam().romaneio)
        abrirRomaneio({1001, 1004}, reenviar);
    else
        abrirNFe(1001, reenviar);
    // The NF-e e-mails went to the manager either way.
    EXPECT_FALSE(pedidos("/nfe/email").isEmpty());
    QStringList fila;
    db::Query q(db.connection(), QStringLiteral("SELECT N.CHAVE, N.DESTINATARIO, N.ASSUNTO, A.ANEXO\n"
                                                "  FROM ZORVA.NOTIFICACAO N JOIN ZORVA.NOTIFICACAO_ANEXO A ON A.ID_NOTIFICACAO = N.ID_NOTIFICACAO\n"
                                                " WHERE N.ID_PROCESSO_NOTIFICACAO = 7 ORDER BY N.CHAVE, N.DESTINATARIO"));
    q.exec();
    while (q.next())
        fila << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            QString::fromLatin1(q.value(3).toByteArray())}
                    .join(QLatin1Char('|'));
    if (GetParam().romaneio) {
        // The comma form: a comma inside a value becomes a point.
        const QString caixas1001 = QStringLiteral("ABC\r\n7891234567895XYZ\r\n1.5\r\n");
        EXPECT_EQ(fila, (QStringList{
                            QStringLiteral("1001|compras@mercadosul.com.br|Arquivo do pedido 4512|") + caixas1001,
                            QStringLiteral("1001|nfe@mercadosul.com.br|Arquivo do pedido 4512|") + caixas1001,
                            QStringLiteral("1004|compras@mercadosul.com.br|Arquivo do pedido 4600|DEF\r\n"),
                            QStringLiteral("1004|nfe@mercadosul.com.br|Arquivo do pedido 4600|DEF\r\n"),
                        }))
            << fila.join(QLatin1Char('\n')).toStdString();
    } else {
        EXPECT_TRUE(fila.isEmpty()) << fila.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Paginas, ReenvioDeEmail,
                         testing::Values(CasoReenvio{"Romaneio", true}, CasoReenvio{"PaginaNFe", false}), test::CaseName());

} // namespace
} // namespace zorva::edoc_test
