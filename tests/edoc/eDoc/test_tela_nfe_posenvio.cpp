// What follows the NF-e send, resolve and cancellation: the carrier e-mails queued in
// ZORVA.NOTIFICACAO (at most ten invoices each), the card pre-authorisation check and the card
// capture, the Supplier Pay pre-authorisation before the lot, invoicing after the resolve and
// cancellation after the NF-e's, and the small formatting routines of the shipping file.
#include "TelaNFeFixture.h"

#include "cte/ServicoTela.h"
#include "fakes/FakeIntegracoes.h"
#include "main/CaseName.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RoutineRegistry.h"

namespace zorva::edoc_test {
namespace {

// The expected texts repeat this number ("Carga 7 placa MKZ4B21", "Romaneio (7)"), and the
// two-list test uses kRomaneio + 1 = 8 for its second list, so changing it means changing those
// texts too.
constexpr int kRomaneio = 7;
constexpr int kTransportadora = 2; // entity 101

// Outgoing note 1 (NF-e 1001, order 4512) billed to client 1 with this credit-analysis form.
void clienteDaNota(test::TestDatabase& db, int formaAnaliseCredito)
{
    db.exec(QStringLiteral("UPDATE ZORVA_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = 1 WHERE SEQUENCIAL_NOTA = 1"));
    // The client row is inserted only when it is absent. The UPDATE that follows sets the credit
    // form whether the row was already there or has just been created.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.CLIENTE WHERE CODIGO_CLIENTE = 1")).toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE) VALUES (1, 201)"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.CLIENTE SET FORMA_ANALISE_CREDITO = :f WHERE CODIGO_CLIENTE = 1"), {{"f", formaAnaliseCredito}});
}

// Order 4512 collected through the card checkout.
void vendaNoCartao(test::TestDatabase& db)
{
    // The collection type has to exist before the order is pointed at it by code 77. Its TIPO is
    // 'CT' and its API integration is '1'.
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIN.ESPECIE_COBRANCA (CODIGO_ESPECIE, DESCRICAO, TIPO, TIPO_INTEGRACAO_API) "
                           "VALUES (77, 'CARTAO', 'CT', '1')"));
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET ESPECIE_COBRANCA = 77 WHERE NUMERO_PEDIDO = 4512"));
    // Form 0 differs from the 2 that the Supplier Pay tests use, so the card cases run with a
    // client outside that credit route.
    clienteDaNota(db, 0);
}

// A Supplier Pay block of the package that the credit service refuses.
void supplierPayRecusa(test::TestDatabase& db, const char* bloco)
{
    // The routine is registered under its full package name and throws when it is called, so the
    // refusal reaches the screen as a database error. Call this before the click that triggers the
    // routine. The message is the text the tests look for in the log.
    db.connection().routines().add(QStringLiteral("ZORVA_VEN.PKG_SUPPLIER_PAY.") + QLatin1String(bloco), db::RoutineAccess::Writes,
                                   [](db::Connection&, db::RoutineArgs&) -> QVariant {
                                       throw db::DbError(QStringLiteral("ORA-20100: Cliente sem limite na Supplier Pay"));
                                   });
}

class EmailTransportadora : public TelaNFeFixture {
protected:
    EmailTransportadora()
    {
        // CHR(10) puts a bare line feed after the greeting, while the invoice lines generated for
        // <lista_dados_notas> end in CR LF. The expected message in DezNotasPorEmail depends on
        // that difference. The subject and body mix upper-case and lower-case placeholders.
        db.exec(QStringLiteral("INSERT INTO ZORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, ASSUNTO, MENSAGEM) VALUES "
                               "(50, 3, 'Carga <SEQUENCIAL_ROMANEIO> placa <placa_veiculo>', "
                               "'Prezados <razao_social_transportadora>,' || CHR(10) || '<lista_dados_notas>' || '<razao_social_empresa>')"));
        // The carrier needs both the flag and the text id. TransportadoraSemTexto keeps this row
        // and deletes the text behind it.
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.TRANSPORTADORA SET ENVIAR_EMAIL_TRANSPORTADORA = 1, ID_AUTO_TEXTO = 50 "
                               "WHERE SEQUENCIAL_TRANSPORTADORA = :t"),
                {{"t", kTransportadora}});
        // Two addresses of the carrier's entity, so each e-mail becomes two rows in the queue.
        // This is why the count expected by DezNotasPorEmail is twice the number of e-mails.
        for (const auto& [id, email] : {std::pair{950, "expedicao@transsul.com.br"}, {951, "frota@transsul.com.br"}})
            db.exec(QStringLiteral("INSERT INTO ZORVA_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL) "
                                   "VALUES (:id, 101, 'FA', :e)"),
                    {{"id", id}, {"e", email}});
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET MAIL_FATURAMENTO_SAIDA = 'faturamento@demo.com.br' WHERE CODIGO_EMPRESA = 1"));
    }

    // A loading list of authorised invoices (ids from `primeiro`), its carrier asking for e-mails.
    QList<qint64> romaneio(int lista, int quantas, qint64 primeiro)
    {
        db.exec(QStringLiteral("INSERT INTO ZORVA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, SEQUENCIAL_TRANSPORTADORA, PLACA_VEICULO) "
                               "VALUES (:r, :t, 'MKZ4B21')"),
                {{"r", lista}, {"t", kTransportadora}});
        QList<qint64> ids;
        for (int i = 0; i < quantas; ++i) {
            // Consecutive ids carry the other values: id 2000 gives document 8000 and order 72000.
            // The document number uses only id % 1000, so id 3000 also gives 8000, and two lists
            // starting at 2000 and 3000 can be told apart by order or access key but not by
            // invoice number.
            const qint64 id = primeiro + i;
            // The access key is 25 fixed digits followed by the id zero-padded to 19, which makes
            // 44 characters. Id 2000 therefore ends in 0000000000000002000, and the tests can
            // recognise a note by its key.
            db.exec(QStringLiteral("INSERT INTO ZORVA_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, SITUACAO, ESPECIE, SERIE, "
                                   "NUMERO_DOCUMENTO, FORMA_EMISSAO, CHAVE_ACESSO, DATA_EMISSAO) "
                                   "VALUES (:id, 1, 'A', 'NFE', '1', :n, 1, :c, :d)"),
                    {{"id", id}, {"n", 8000 + id % 1000}, {"c", QStringLiteral("4225031122233300018155001%1").arg(id, 19, 10, QLatin1Char('0'))},
                     {"d", QDateTime(QDate(2025, 3, 12), QTime(8, 0))}});
            // The weight 1250.5 and the total 980 are what the message must show as "1250,5 Kg"
            // and "R$ 980". The outgoing note takes the NF-e's id as its own sequence, and its
            // loading-list number ties it to the row inserted above.
            db.exec(QStringLiteral("INSERT INTO ZORVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA, ID_NOTA_FISCAL, NUMERO_PEDIDO, "
                                   "SEQUENCIAL_ROMANEIO, NOTA_SAIDA, PESO_BRUTO, VALOR_TOTAL) VALUES (:s, :id, :p, :r, :ns, 1250.5, 980)"),
                    {{"s", id}, {"id", id}, {"p", 70000 + id}, {"r", lista}, {"ns", 8000 + id % 1000}});
            ids << id;
        }
        return ids;
    }

    // Opens the loading-list page on the given notes and calls the e-mail routine directly,
    // without a button. The log and the last selected id are kept in members for the assertions
    // that run after the page callback has returned.
    void enviarEmails(const QList<qint64>& ids)
    {
        abrirRomaneio(ids, [&](test::FormDriver&) {
            db::Dataset& selecao = *tela->selecionarNFe();
            // The cursor goes to the last row so that its id can be noted before sending. That id
            // is the one expected in CHAVE on the queued rows.
            selecao.Last();
            idUltimaSelecionada = selecao.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger();
            tela->EnviarEmailTransportadora(selecao);
            log = tela->RichProgresso->Lines();
        });
    }

    // Returns the bodies queued for one address in id order, so index 0 is the first e-mail queued
    // and a continuation comes after it. An address with no rows gives an empty list.
    QStringList mensagens(const QString& destino)
    {
        QStringList r;
        db::Query q(db.connection(), QStringLiteral("SELECT MENSAGEM FROM ZORVA.NOTIFICACAO WHERE DESTINATARIO = :d ORDER BY ID_NOTIFICACAO"));
        q.bind(QStringLiteral("d"), destino);
        q.exec();
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

    QStringList log;
    qint64 idUltimaSelecionada = 0;
};

// One loading list: how many notes it holds, how many e-mails each address must receive, and
// whether the first e-mail must announce a continuation.
struct CasoLista {
    const char* nome;
    int notas;
    int emails;
    bool continua;
};

class EmailPorLista : public EmailTransportadora, public testing::WithParamInterface<CasoLista> {};

TEST_P(EmailPorLista, DezNotasPorEmail)
{
    const CasoLista& c = GetParam();
    enviarEmails(romaneio(kRomaneio, c.notas, 2000));

    // One row per e-mail and address.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZORVA.NOTIFICACAO")).toInt(), c.emails * 2);
    const QStringList primeiro = mensagens(QStringLiteral("expedicao@transsul.com.br"));
    // A fatal assertion, because the checks below index the list and would read past its end if no
    // message had been queued.
    ASSERT_EQ(primeiro.size(), c.emails);
    EXPECT_EQ(primeiro, mensagens(QStringLiteral("frota@transsul.com.br")));
    // With 11 notes the first message holds 10 "Pedido" blocks and the second holds the remaining
    // 1. With 10 or fewer they all fit in the first.
    EXPECT_EQ(primeiro[0].count(QStringLiteral("     Pedido: ")), qMin(c.notas, 10));
    EXPECT_EQ(primeiro[0].contains(QStringLiteral("CONTINUE...")), c.continua);
    if (c.emails > 1) {
        EXPECT_EQ(primeiro[1].count(QStringLiteral("     Pedido: ")), c.notas - 10);
    }
    // Checks the whole first block byte for byte: the greeting, the field order, the line endings
    // and the Brazilian decimal comma. It also fixes that the list starts with the lowest id,
    // 2000.
    EXPECT_TRUE(primeiro[0].startsWith(QStringLiteral("Prezados TRANSPORTADORA DEMONSTRAÇÃO LTDA - FILIAL,\n     Pedido: 72000\r\n     Nota: 8000\r\n"
                                                      "     Data: 12/03/2025\r\n     Chave de Acesso: "
                                                      "42250311222333000181550010000000000000002000\r\n"
                                                      "     Peso Bruto: 1250,5 Kg \r\n     Valor Total: R$ 980\r\n\r\n")))
        << primeiro[0].left(400).toStdString();
    // Reads one column of the earliest queued row. The column name is pasted into the SQL because
    // a bind variable can carry a value but not an identifier.
    const auto linha = [&](const char* coluna) {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA.NOTIFICACAO WHERE ID_NOTIFICACAO = (SELECT MIN(ID_NOTIFICACAO) "
                                        "FROM ZORVA.NOTIFICACAO)").arg(QLatin1String(coluna))).toString();
    };
    EXPECT_EQ(linha("ASSUNTO"), QStringLiteral("Carga 7 placa MKZ4B21"));
    EXPECT_EQ(linha("REMETENTE"), QStringLiteral("faturamento@demo.com.br"));
    EXPECT_EQ(linha("TIPO"), QStringLiteral("E"));
    EXPECT_EQ(linha("ENVIADO"), QStringLiteral("0"));
    EXPECT_EQ(linha("TABELA"), QStringLiteral("ZORVA_NFE.NOTA_FISCAL"));
    EXPECT_EQ(linha("ID_PROCESSO_NOTIFICACAO"), QStringLiteral("3"));
    // One NF-e id, the selection's last, on every row: the 100-character column never overflows.
    EXPECT_EQ(linha("CHAVE"), QString::number(idUltimaSelecionada));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT CHAVE) FROM ZORVA.NOTIFICACAO")).toInt(), 1);
    EXPECT_EQ(log.last(), QStringLiteral("Envio de email para Transportadora finalizado."));
    EXPECT_TRUE(log.contains(QStringLiteral("E-mail do Romaneio (7) enviado para Transportadora (2).")));
}

// Eleven is the first size that needs a second e-mail. Ten fills one exactly and must produce
// neither an empty second message nor the continuation mark.
INSTANTIATE_TEST_SUITE_P(Casos, EmailPorLista,
                         testing::Values(CasoLista{"Onze", 11, 2, true}, CasoLista{"Dez", 10, 1, false},
                                         CasoLista{"Uma", 1, 1, false}),
                         test::CaseName());

// List 7 has two notes and list 8 has one, yet the message of list 8 must come first, so the order
// follows the list number and not the number of notes.
TEST_F(EmailTransportadora, DuasListasAMaiorPrimeiro)
{
    QList<qint64> ids = romaneio(kRomaneio, 2, 2000);
    ids += romaneio(kRomaneio + 1, 1, 3000);
    enviarEmails(ids);
    const QStringList emails = mensagens(QStringLiteral("frota@transsul.com.br"));
    ASSERT_EQ(emails.size(), 2);
    EXPECT_TRUE(emails[0].contains(QStringLiteral("Chave de Acesso: 42250311222333000181550010000000000000003000")));
    EXPECT_EQ(emails[1].count(QStringLiteral("     Pedido: ")), 2);
}

TEST_F(EmailTransportadora, SemNotaAutorizadaNadaNoLog)
{
    const QList<qint64> ids = romaneio(kRomaneio, 2, 2000);
    // The state changes after the lists are built, so the notes keep their carrier and loading
    // list and differ from the sending case only in not being authorised. The limit of 2000 leaves
    // NF-e 1001 alone.
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL >= 2000"));
    enviarEmails(ids);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZORVA.NOTIFICACAO")).toInt(), 0);
    // With nothing to send even the closing "finalizado" line must be absent, so the log is
    // compared with empty and not searched for a single text.
    EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char('|')).toStdString();
}

// The carrier still asks for e-mails and still points to text 50, which no longer exists. Nothing
// may be queued, and the log must name the carrier whose text is missing.
TEST_F(EmailTransportadora, TransportadoraSemTexto)
{
    db.exec(QStringLiteral("DELETE FROM ZORVA.AUTO_TEXTO"));
    enviarEmails(romaneio(kRomaneio, 1, 2000));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZORVA.NOTIFICACAO")).toInt(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("Texto de E-mail da Transportadora (2) não configurado!")));
}

// The card pre-authorisation of an authorised NF-e collected through the checkout.
struct CasoCartao {
    const char* nome;
    int status;         // 0: no history row
    double valor;       // pre-authorised amount
    int diasVigencia;   // validity after the server's clock
    const char* linha;  // the red line; null: none, the NF-e stays authorised
};

// The screen talking to the fake card checkout.
class ComCheckout : public TelaNFeFixture {
protected:
    ComCheckout() { ServicoTela<ServicoCieloCheckout>::Registra(checkout.fabrica()); }
    // The registration belongs to the service class and outlives the test, so it is cleared here.
    // The destructor body runs before the checkout member is destroyed, so the registered factory
    // is dropped while the fake still exists.
    ~ComCheckout() override { ServicoTela<ServicoCieloCheckout>::Registra({}); }
    fakes::FakeCieloCheckout checkout;
};

class PreAutorizacaoCartao : public ComCheckout, public testing::WithParamInterface<CasoCartao> {};

TEST_P(PreAutorizacaoCartao, ConfereAPreAutorizacao)
{
    const CasoCartao& c = GetParam();
    situacao(1001, "A");
    vendaNoCartao(db);
    // Status 0 skips the insert and leaves the order without any card history, which must be
    // reported like an expired authorisation. Otherwise the validity is counted from the database
    // clock, so -1 is already past and 2 is still ahead.
    if (c.status)
        db.exec(QStringLiteral("INSERT INTO ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, NUMERO_PEDIDO, "
                               "OPERACAO, DATA, VIGENCIA_AUTORIZACAO, VALOR, STATUS) VALUES (1, 4512, 'F', SYSDATE - 1, SYSDATE + :dias, :v, :s)"),
                {{"dias", c.diasVigencia}, {"v", c.valor}, {"s", c.status}});
    QStringList vermelho;
    abrirNFe(1001, [&](test::FormDriver&) {
        // verificarPagamentosCartao receives no dataset, so the selection is made first and its
        // result is not needed here.
        tela->selecionarNFe();
        tela->verificarPagamentosCartao();
        vermelho = linhas(ui::clRed);
    });
    // The checkout must be consulted exactly once in each case, including the one with no history
    // row. The fatal assertion also guards the index below.
    ASSERT_EQ(checkout.chamadas.size(), 1);
    EXPECT_EQ(checkout.chamadas[0].pedido, QStringLiteral("4512"));
    if (c.linha) {
        // The full list is compared, so a second red line would fail the test as well as a wrong
        // one. A reported problem also has to move the NF-e from authorised back to processing.
        EXPECT_EQ(vermelho, QStringList{QString::fromUtf8(c.linha)});
        EXPECT_EQ(nota(1001, "SITUACAO"), QStringLiteral("P"));
    } else {
        EXPECT_TRUE(vermelho.isEmpty());
        EXPECT_EQ(nota(1001, "SITUACAO"), QStringLiteral("A"));
    }
}

// The note is worth 1.345,00. An authorisation of 1344.99 falls one cent short and is refused,
// while exactly 1345 passes. The expired and denied cases authorise 2000, so the amount cannot be
// what fails them.
INSTANTIATE_TEST_SUITE_P(
    Casos, PreAutorizacaoCartao,
    testing::Values(CasoCartao{"SemHistorico", 0, 0, 0, "A Pré Autorização do Cartão de Crédito do Pedido 4512 expirou!"},
                    CasoCartao{"Vencida", 7, 2000, -1, "A Pré Autorização do Cartão de Crédito do Pedido 4512 expirou!"},
                    CasoCartao{"Negada", 3, 2000, 2, "A Pré Autorização do Cartão de Crédito do Pedido 4512 está com status (Negado)"},
                    CasoCartao{"ValorMenor", 2, 1344.99, 2,
                               "O Valor da Nota Fiscal (1.345,00) ultrapassa o valor Pré Autorizado no Cartão de Crédito (1.344,99)"},
                    CasoCartao{"ValorIgual", 7, 1345, 2, nullptr}),
    test::CaseName());

struct CasoNumero {
    const char* nome;
    const char* mascara;
    double valor;
    const char* esperado;
};

class FormatarNumero : public TelaNFeFixture, public testing::WithParamInterface<CasoNumero> {};

TEST_P(FormatarNumero, PeloBanco)
{
    TF_eDoc t;
    EXPECT_EQ(t.formatarNumeroCampo(QString::fromUtf8(GetParam().mascara), GetParam().valor), QString::fromUtf8(GetParam().esperado));
}

// The mask decides the decimal separator: 12.5 becomes "12,50" with a comma and "12.50" with a
// point. The unused 9s must leave no blanks or zeros in front.
INSTANTIATE_TEST_SUITE_P(Casos, FormatarNumero,
                         testing::Values(CasoNumero{"Virgula", "99990,00", 12.5, "12,50"},
                                         CasoNumero{"Ponto", "99990.00", 12.5, "12.50"}),
                         test::CaseName());

TEST_F(EmailTransportadora, FormatarDataPeloBanco)
{
    TF_eDoc t;
    // The input is day first. Day 12 and month 3 are both valid as months, so a swapped reading
    // would give 20251203 instead of 20250312. The time part must be dropped.
    EXPECT_EQ(t.formatarDataCampo(QStringLiteral("12/03/2025 08:05:09"), QStringLiteral("YYYYMMDD")), QStringLiteral("20250312"));
}


// Supplier Pay after the resolve of an NF-e whose client's credit goes through Supplier Pay: the
// invoicing and the boletos per NF-e; an invoicing the service refuses sets the NF-e back to
// processing and its boletos are not asked for.
class SupplierPay : public TelaNFeFixture {
protected:
    // Starts from an NF-e in processing, the state the resolve works on, with the client on credit
    // form 2. A test that wants a refusal adds it afterwards, before calling resolver().
    SupplierPay()
    {
        situacao(1001, "P");
        noManager(1001);
        clienteDaNota(db, 2);
    }

    // Clicks the resolve button on the loading-list page and returns a copy of the progress log,
    // so the tests can check it once the page callback is over.
    QStringList resolver()
    {
        QStringList log;
        abrirRomaneio({1001}, [&](test::FormDriver& f) {
            f.click(QStringLiteral("btnResolve"));
            log = tela->RichProgresso->Lines();
        });
        return log;
    }
};

TEST_F(SupplierPay, FaturamentoEBoletosDepoisDoResolve)
{
    const QStringList log = resolver();
    EXPECT_EQ(nota(1001, "SITUACAO"), QStringLiteral("A"));
    EXPECT_TRUE(log.contains(QStringLiteral("Supplier Pay - Enviando Faturamento ...NFE 5001")));
    EXPECT_TRUE(log.contains(QStringLiteral("Supplier Pay - Faturamento OK")));
    EXPECT_TRUE(log.contains(QStringLiteral("Supplier Pay - Boletos Ok")));
}

// The refusal affects only the invoicing block. The state must end as P although the same resolve
// ends as A when the invoicing is accepted, and the boleto request must not even be announced.
TEST_F(SupplierPay, FaturamentoRecusadoVoltaParaProcessamento)
{
    supplierPayRecusa(db, "ENVIARFATURAMENTO");
    const QStringList log = resolver();
    EXPECT_EQ(nota(1001, "SITUACAO"), QStringLiteral("P"));
    EXPECT_TRUE(log.filter(QStringLiteral("Cliente sem limite na Supplier Pay")).size() == 1) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Supplier Pay - Solicitando Boletos ...NFE 5001")));
}

// The card capture after the send of the loading-list page: the NF-e authorised by the lot has
// its order's card transaction captured; a capture the checkout refuses sets it back to
// processing with the checkout's answer in red.
struct CasoCaptura {
    // The answer has two roles: it is what the fake checkout returns and, when refused, also the
    // red line expected in the log. The last field is the state the NF-e must end in.
    const char* nome;
    const char* resposta;
    const char* situacao;
};

class CapturaCartao : public ComCheckout, public testing::WithParamInterface<CasoCaptura> {};

TEST_P(CapturaCartao, DepoisDoEnvio)
{
    const CasoCaptura& c = GetParam();
    situacao(1001, "D");
    vendaNoCartao(db);
    // Set before the page opens, because the capture happens within the click on the send button.
    checkout.resposta = QString::fromUtf8(c.resposta);
    QStringList log, verde, vermelho;
    abrirRomaneio({1001}, [&](test::FormDriver& f) {
        f.click(QStringLiteral("btnEnvia"));
        log = tela->RichProgresso->Lines();
        verde = linhas(ui::clGreen);
        vermelho = linhas(ui::clRed);
    });
    // Before the lot the NF-e was still in typing: the pre-authorisation check found nothing to consult.
    ASSERT_EQ(checkout.chamadas.size(), 1);
    EXPECT_EQ(checkout.chamadas[0].operacao, QStringLiteral("captura"));
    EXPECT_EQ(checkout.chamadas[0].pedido, QStringLiteral("4512"));
    EXPECT_TRUE(log.contains(QStringLiteral("Integração Vendas Cartão - Atualizando valor da transação ...NFE 5001")));
    EXPECT_EQ(nota(1001, "SITUACAO"), QString::fromUtf8(c.situacao));
    // The expected state decides both colour checks. "A" requires the green OK line and no answer
    // in red, and "P" requires the opposite.
    const bool capturada = QString::fromUtf8(c.situacao) == QLatin1String("A");
    EXPECT_EQ(verde.contains(QStringLiteral("Integração Vendas Cartão - Transação OK")), capturada);
    EXPECT_EQ(vermelho.contains(QString::fromUtf8(c.resposta)), !capturada) << vermelho.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, CapturaCartao,
                         testing::Values(CasoCaptura{"Capturada", "OK", "A"},
                                         CasoCaptura{"Recusada", "Transação não encontrada na Cielo", "P"}),
                         test::CaseName());

// The Supplier Pay pre-authorisation before the lot of the loading-list page: revalidated for each
// NF-e whose client's credit goes through Supplier Pay, whatever its state; a refusal stops the
// send before anything goes to the manager.
struct CasoPreAutorizacao {
    const char* nome;
    bool recusada;
};

class PreAutorizacaoSupplierPay : public TelaNFeFixture, public testing::WithParamInterface<CasoPreAutorizacao> {};

// Both cases start from the same NF-e in typing and differ only in the refusing routine, so what
// changes after the click comes from the pre-authorisation.
TEST_P(PreAutorizacaoSupplierPay, AntesDoLote)
{
    situacao(1001, "D");
    clienteDaNota(db, 2);
    if (GetParam().recusada)
        supplierPayRecusa(db, "REVALIDARPREAUTORIZACAO");
    QStringList log, vermelho;
    abrirRomaneio({1001}, [&](test::FormDriver& f) {
        f.click(QStringLiteral("btnEnvia"));
        log = tela->RichProgresso->Lines();
        vermelho = linhas(ui::clRed);
        // Checked while the page is still open and in both cases: a refused pre-authorisation must
        // also leave the send button usable for another attempt.
        EXPECT_TRUE(tela->btnEnvia->isEnabled());
    });
    EXPECT_EQ(log.value(0), QStringLiteral("Supplier Pay - Validando Pré-Autorizações...NFE 5001"));
    if (GetParam().recusada) {
        // No lot and an unchanged D show that the refusal came before the send. If the lot had
        // gone out first, the state would have moved on.
        EXPECT_TRUE(manager.lots().isEmpty());
        EXPECT_EQ(nota(1001, "SITUACAO"), QStringLiteral("D"));
        EXPECT_EQ(vermelho.filter(QStringLiteral("Cliente sem limite na Supplier Pay")).size(), 1) << vermelho.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Supplier Pay - Pré-Autorizações - Ok")));
    } else {
        EXPECT_EQ(log.value(2), QStringLiteral("Supplier Pay - Pré-Autorizações - Ok"));
        EXPECT_EQ(manager.lots().size(), 1);
        EXPECT_EQ(nota(1001, "SITUACAO"), QStringLiteral("A"));
        EXPECT_TRUE(log.contains(QStringLiteral("Supplier Pay - Faturamento OK")));
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, PreAutorizacaoSupplierPay,
                         testing::Values(CasoPreAutorizacao{"Valida", false}, CasoPreAutorizacao{"Recusada", true}),
                         test::CaseName());

// The Supplier Pay cancellation after an NF-e is cancelled: asked once the cancellation is
// recorded; a refusal leaves the NF-e in processing with the refusal reported, and the resolve
// records the cancellation and asks again.
class CancelamentoSupplierPay : public TelaNFeFixture {
protected:
    CancelamentoSupplierPay()
    {
        situacao(1001, "A");
        noManager(1001);
        clienteDaNota(db, 2);
        // Gives the order a Supplier Pay transaction code, which the other Supplier Pay tests here
        // do not set.
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET SUPPLIER_CODIGO_TRANSACAO = 'SP-4512' WHERE NUMERO_PEDIDO = 4512"));
    }

    // Cancels NF-e 1001 through the screen. The dialogs open during the click, so their answers
    // are scripted beforehand: the confirmation, then the justification window, then whatever
    // antesDoClique adds, such as the error message of the refusal test.
    QStringList cancelar(const std::function<void()>& antesDoClique = {})
    {
        QStringList log;
        abrirNFe(1001, [&](test::FormDriver& f) {
            interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente Cancelar esta(s) NFe(s)?"));
            interacao.onModal(QStringLiteral("F_eDocCancelamento"), [&](test::FormDriver& d) {
                d.type(QStringLiteral("MemoJustificativaCancelamento"), QStringLiteral("Pedido cancelado pelo cliente"));
                d.click(QStringLiteral("B_Sair"));
            });
            // The default argument is an empty function, and calling one throws, so it is tested
            // first.
            if (antesDoClique)
                antesDoClique();
            f.click(QStringLiteral("btnCancela"));
            log = tela->RichProgresso->Lines();
        });
        return log;
    }
};

TEST_F(CancelamentoSupplierPay, PedidoDepoisDoCancelamento)
{
    const QStringList log = cancelar();
    EXPECT_EQ(nota(1001, "SITUACAO"), QStringLiteral("C"));
    EXPECT_FALSE(nota(1001, "SUPPLIER_PAY_DATA_CANCELADA").isEmpty());
    const qsizetype pedido = log.indexOf(QStringLiteral("Supplier Pay - Solicitando Cancelamento ..."));
    ASSERT_GE(pedido, 0) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(log.value(pedido + 1), QStringLiteral("Supplier Pay - Cancelamento Ok"));
    // Fails if a scripted dialog never appeared, so the confirmation and the justification are
    // shown to have been asked for.
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(CancelamentoSupplierPay, RecusaFicaEmProcessamentoEOResolveRetoma)
{
    supplierPayRecusa(db, "CANCELARFATURAMENTO");
    // The refusal brings up one more dialog after the justification. Its acknowledgement is added
    // through the hook so that it comes last in the script.
    const QStringList log = cancelar([&] { interacao.acknowledge(QStringLiteral("Ocorreu um erro durante o cancelamento da NFe.")); });
    EXPECT_EQ(nota(1001, "SITUACAO"), QStringLiteral("P"));
    EXPECT_TRUE(nota(1001, "SUPPLIER_PAY_DATA_CANCELADA").isEmpty());
    EXPECT_EQ(log.filter(QStringLiteral("Cliente sem limite na Supplier Pay")).size(), 1) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Supplier Pay - Cancelamento Ok")));

    // The credit service takes it now: the resolve records the cancellation and asks again.
    db.connection().routines().add(QStringLiteral("ZORVA_VEN.PKG_SUPPLIER_PAY.CANCELARFATURAMENTO"), db::RoutineAccess::Writes,
                                   [](db::Connection& c, db::RoutineArgs& a) -> QVariant {
                                       // The replacement routine writes the cancellation date
                                       // itself, for the NF-e id received as its first argument.
                                       // The date found at the end therefore shows that the
                                       // resolve called the routine again with the right id.
                                       db::Query::run(c, QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SUPPLIER_PAY_DATA_CANCELADA = SYSDATE "
                                                                        "WHERE ID_NOTA_FISCAL = :id"),
                                                      {{QStringLiteral("id"), db::argument(a, 0)}});
                                       return {};
                                   });
    abrirNFe(1001, [&](test::FormDriver& f) { f.click(QStringLiteral("btnResolve")); });
    EXPECT_EQ(nota(1001, "SITUACAO"), QStringLiteral("C"));
    EXPECT_FALSE(nota(1001, "SUPPLIER_PAY_DATA_CANCELADA").isEmpty());
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(TelaNFeFixture, ObservacoesSoDeNotasEmDigitacaoOuComCancelada)
{
    situacao(1001, "A");
    situacao(1004, "C");
    abrirRomaneio({1001, 1004}, [&](test::FormDriver&) {
        db::Dataset& selecao = *tela->selecionarNFe();
        // An authorised note together with a cancelled one is accepted. The next step marks 1001
        // alone, and the same authorised note is then refused.
        EXPECT_NO_THROW(tela->verificaSelecaoObservacoes(selecao));
        marcarRomaneio({1001});
        interacao.acknowledge(QStringLiteral("Somente é permitido alterar observações de notas fiscais em digitaçao!"));
        EXPECT_THROW(tela->verificaSelecaoObservacoes(*tela->selecionarNFe()), ui::Abort);
        // An empty selection is also aborted, but with its own message. The selection is taken
        // again after each marking, so each call sees the current marks.
        marcarRomaneio({});
        interacao.acknowledge(QStringLiteral("Selecione uma nota para prosseguir!"));
        EXPECT_THROW(tela->verificaSelecaoObservacoes(*tela->selecionarNFe()), ui::Abort);
    });
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(TelaNFeFixture, ImpressaoEmPapelDeCinquentaEUmaRecusada)
{
    QList<qint64> ids;
    // Fifty-one is the smallest count above the limit of 50 named in the message. The ids run from
    // 6000 to 6050, and the notes are paper ones, with ESPECIE 'NF' in place of the 'NFE' used
    // elsewhere.
    for (int i = 0; i < 51; ++i) {
        db.exec(QStringLiteral("INSERT INTO ZORVA_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, SITUACAO, NUMERO_DOCUMENTO, "
                               "FORMA_EMISSAO, SERIE, ESPECIE) VALUES (:id, 1, 'D', :n, 1, '1', 'NF')"),
                {{"id", 6000 + i}, {"n", 100 + i}});
        ids << 6000 + i;
    }
    abrirRomaneio(ids, [&](test::FormDriver&) {
        tela->selecionarNFe();
        interacao.acknowledge(QStringLiteral("Atenção! Envio não permitido, selecione no máximo 50 Notas"));
        // Too many notes give a message and a false result, not an exception, so the caller has to
        // check the return value.
        EXPECT_FALSE(tela->validarSelecaoImpressaoPapel());
        marcarRomaneio({6000});
        tela->selecionarNFe();
        EXPECT_TRUE(tela->validarSelecaoImpressaoPapel());
        // Marking the note as printed takes it from typing straight to authorised, with no send
        // involved. The database is read after the page callback to confirm it.
        tela->setarSituacaoNotaImpressa(6000);
    });
    EXPECT_EQ(nota(6000, "SITUACAO"), QStringLiteral("A"));
    EXPECT_TRUE(interacao.scriptDone());
}

} // namespace
} // namespace zorva::edoc_test
