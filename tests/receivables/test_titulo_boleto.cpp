// The boleto tab's buttons: "Atualizar" opens the boleto dialog for the title once its account and
// species are homologated, with the value locked when the company gives abatements on the boleto;
// "Visualiza" opens the title's stored boleto; "Envia" hands it to the e-mail composer;
// "Complementar" and "Substituir" refuse what the title does not allow; and the PEFIN tab's boleto
// is made on a temporary title that never outlives the click.
#include "test_titulo_fixture.h"

#include "receivables/ServicoBoletoTitulo.h"
#include "shell/U_Notify.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorva::receivables_test {
namespace {

struct BoletoGravado : ServicoBoletoTitulo {
    bool AbreImpressaoBoleto(double titulo, bool trava) override
    {
        chamadas << QStringLiteral("dialogo %1 %2").arg(titulo).arg(trava ? QStringLiteral("travado") : QStringLiteral("livre"));
        return true;
    }
    bool ImprimeBoletoGerado(double titulo, bool visualizar) override
    {
        chamadas << QStringLiteral("visualiza %1 %2").arg(titulo).arg(visualizar);
        return temBoleto;
    }
    // Records the titles of key 10 it was handed.
    bool GerarBoletoPefin(double item, double empresa, const QDate& dataBase) override
    {
        db::Connection& c = *db::Connection::byName(QStringLiteral("Data_Base"));
        const QVariant titulo = db::Query::scalar(c, QStringLiteral("SELECT MAX(NUMERO) FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 10"));
        const int linhas = db::Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 10")).toInt();
        const int existe = db::Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.TITULO_RECEBER WHERE "
                                                               "SEQUENCIAL_TITULO_RECEBER = :t"),
                                             {{QStringLiteral("t"), titulo}})
                               .toInt();
        chamadas << QStringLiteral("pefin %1 %2 %3 chave10=%4x%5 existe=%6")
                        .arg(item)
                        .arg(empresa)
                        .arg(dataBase.toString(Qt::ISODate))
                        .arg(titulo.toLongLong())
                        .arg(linhas)
                        .arg(existe);
        if (falhaPefin)
            throw std::runtime_error("boleto falhou");
        return true;
    }
    static inline QStringList chamadas;
    static inline bool temBoleto = true;
    static inline bool falhaPefin = false;
};

// The demo's boleto species (type "CO"): its titles may have boletos.
constexpr int kEspecieBoleto = 12;

class BotoesBoleto : public Titulos {
protected:
    void SetUp() override
    {
        Titulos::SetUp();
        BoletoGravado::chamadas.clear();
        BoletoGravado::temBoleto = true;
        BoletoGravado::falhaPefin = false;
        ServicoTela<ServicoBoletoTitulo>::Registra([](QWidget*) { return std::make_unique<BoletoGravado>(); });
        cte(9001, {{"TOMADOR_PAPEL", 3}});
        titulo = tituloDoCte(9001, QStringLiteral("9001-1"), {{"SEQUENCIAL_CONTA_CORRENTE", 2}, {"CODIGO_ESPECIE_COBRANCA", kEspecieBoleto},
                                                            {"ID_ESPECIE_COBRANCA", kEspecieBoleto}});
    }
    void TearDown() override
    {
        ServicoTela<ServicoBoletoTitulo>::Registra({});
        Titulos::TearDown();
    }

    // Clicks the button on the boleto tab; `mensagem`, when given, is the message it shows.
    void clica(const char* botao, const char* mensagem = nullptr)
    {
        alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
            escolhe(e.PageControl1, e.tsBoleto);
            if (mensagem)
                script.acknowledge(QString::fromUtf8(mensagem));
            t.click(QLatin1String(botao));
            t.click(QStringLiteral("B_Sair"));
        });
    }

    // A boleto of the title in the log, under the file name given.
    void boletoGerado(const QString& nome = QStringLiteral("boleto.pdf"), qint64 chave = 0)
    {
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_BOLETO"),
                  {{"ID_TITULO_RECEBER_BOLETO", db.scalar(QStringLiteral("SELECT NVL(MAX(ID_TITULO_RECEBER_BOLETO), 0) + 1 "
                                                                         "FROM ZORVA_FIN.TITULO_RECEBER_BOLETO"))},
                   {"SEQUENCIAL_TITULO_RECEBER", chave ? chave : titulo}, {"NOME_ARQUIVO", nome},
                   {"BOLETO_IMPRESSO", QByteArray("%PDF-1.4 boleto")}, {"USUARIO_CRIACAO", "ZORVA"},
                   {"DATA_CRIACAO", hoje}, {"ORIGEM", "M"}, {"VALOR_BOLETO", 500.0}});
    }

    qint64 titulo = 0;
};

struct Caso {
    const char* nome;
    bool homologado;
    int descontoNoBoleto;
    const char* esperado; // the call the dialog gets, "" for none
};

class Atualizar : public BotoesBoleto, public ::testing::WithParamInterface<Caso> {};

TEST_P(Atualizar, AbreODialogoDoTitulo)
{
    const Caso& caso = GetParam();
    if (caso.homologado)
        db.insert(QStringLiteral("ZORVA_FIN.HOMOLOGACAO_BOLETO"),
                  {{"ID_HOMOLOGACAO_BOLETO", 1}, {"ID_ESPECIE_COBRANCA", kEspecieBoleto}, {"SEQUENCIAL_CONTA_CORRENTE", 2}});
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET DESCONTO_ABATIMENTO_BOLETO = :d WHERE CODIGO_EMPRESA = 1"),
            {{"d", caso.descontoNoBoleto}});

    clica("btAtualizarBoleto", caso.homologado ? nullptr : "ATENÇÃO: Não está homologada a impressão de boleto para a conta ");

    const QString esperado = QString::fromUtf8(caso.esperado).arg(titulo);
    EXPECT_EQ(BoletoGravado::chamadas.join(QLatin1Char('|')), esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, Atualizar,
                         ::testing::Values(Caso{"Homologado", true, 0, "dialogo %1 livre"},
                                           Caso{"DescontoNoBoleto", true, 1, "dialogo %1 travado"},
                                           Caso{"SemHomologacao", false, 0, ""}),
                         test::CaseName());

TEST_F(BotoesBoleto, VisualizaAbreOBoletoGuardado)
{
    boletoGerado();
    clica("btVisualizaBoleto");
    EXPECT_EQ(BoletoGravado::chamadas.join(QLatin1Char('|')), QStringLiteral("visualiza %1 1").arg(titulo));
}

TEST_F(BotoesBoleto, VisualizaSemArquivoAvisa)
{
    boletoGerado();
    BoletoGravado::temBoleto = false;
    clica("btVisualizaBoleto", "Não há boleto gerado para este título!");
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(BotoesBoleto, OLogMostraOBoletoMaisNovoPrimeiro)
{
    boletoGerado(QStringLiteral("antigo.pdf"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER_BOLETO SET DATA_CRIACAO = DATA_CRIACAO - 2, ORIGEM = 'A'"));
    boletoGerado(QStringLiteral("novo.pdf"));
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        escolhe(e.PageControl1, e.tsBoleto);
        db::Dataset& log = *e.qryTituloReceberBoleto;
        ASSERT_EQ(log.RecordCount(), 2);
        log.First();
        EXPECT_EQ(log.FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString(), QStringLiteral("novo.pdf"));
        EXPECT_EQ(log.FieldByName(QStringLiteral("DESCRICAO_ORIGEM")).AsString(), QStringLiteral("Manual"));
        EXPECT_EQ(log.FieldByName(QStringLiteral("VALOR_BOLETO")).DisplayText(), QStringLiteral("500,00"));
        log.Next();
        EXPECT_EQ(log.FieldByName(QStringLiteral("DESCRICAO_ORIGEM")).AsString(), QStringLiteral("Faturamento"));
        t.click(QStringLiteral("B_Sair"));
    });
}

// Without a boleto, "Visualiza" and "Envia" offer to generate one; "No" does nothing.
TEST_F(BotoesBoleto, SemBoletoOfereceGerar)
{
    for (const char* botao : {"btVisualizaBoleto", "btEnviaBoleto"}) {
        SCOPED_TRACE(botao);
        BoletoGravado::chamadas.clear();
        alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
            escolhe(e.PageControl1, e.tsBoleto);
            script.answer(ui::mrNo, QStringLiteral("ATENÇÃO: Não existe Boleto Gerado. Deseja gerar?"));
            t.click(QLatin1String(botao));
            t.click(QStringLiteral("B_Sair"));
        });
        EXPECT_TRUE(script.scriptDone());
        EXPECT_TRUE(BoletoGravado::chamadas.isEmpty());
    }
}

// What each button refuses, and the message it gives; none of them reaches the boleto screens.
class Recusas;
struct Recusa {
    const char* nome;
    const char* botao;
    std::function<void(Recusas&)> prepara;
    const char* mensagem;
};

class Recusas : public BotoesBoleto, public ::testing::WithParamInterface<Recusa> {
public:
    using BotoesBoleto::boletoGerado;
    using BotoesBoleto::titulo;
    test::TestDatabase& base() { return db; }
    QDateTime dia() const { return hoje; }
};

void recebido(Recusas& f)
{
    f.base().insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO"),
                    {{"SEQUENCIAL_RECEBIMENTO", 1}, {"SEQUENCIAL_TITULO_RECEBER", f.titulo}, {"DATA_RECEBIMENTO", f.dia()},
                     {"CODIGO_TIPO_BAIXA", 1}, {"VALOR", 100.0}, {"VALOR_LIQUIDO", 100.0}});
}

void notaNaoAutorizada(Recusas& f)
{
    f.base().insert(QStringLiteral("ZORVA_NFE.NOTA_FISCAL"), {{"ID_NOTA_FISCAL", 7701}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "D"}, {"NUMERO_DOCUMENTO", 4321}});
    f.base().insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", 7701}, {"ID_NOTA_FISCAL", 7701}, {"NOTA_SAIDA", 4321}});
    f.base().insert(QStringLiteral("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"),
                    {{"SEQUENCIAL_TITULO_RECEBER", f.titulo}, {"SEQUENCIAL_NOTA", 7701}});
}

void instrucao(Recusas& f, int codigo, const char* campo, const char* complemento, int atualiza)
{
    f.base().insert(QStringLiteral("ZORVA_FIN.INSTRUCAO_COBRANCA"),
                    {{"CODIGO_INSTRUCAO_COBRANCA", codigo}, {"DESCRICAO", "INSTRUÇÃO"}, {"CAMPO_MODIFICACAO", campo},
                     {"TIPO_COMPLEMENTO", complemento}, {"ATUALIZA_TITULO", atualiza}});
    f.base().insert(QStringLiteral("ZORVA_FIN.INSTRUCAO_TITULO"),
                    {{"SEQUENCIAL_INSTRUCAO_RECEBER", codigo}, {"SEQUENCIAL_TITULO_RECEBER", f.titulo},
                     {"CODIGO_INSTRUCAO_COBRANCA", codigo}, {"DATA", f.dia()}});
}

void retiradaDoBanco(Recusas& f)
{
    instrucao(f, 9902, "X", "N", 0);
    f.base().exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET CODIGO_INSTRUCAO_CANCELAMENTO = 9902 WHERE CODIGO_EMPRESA = 1"));
}

TEST_P(Recusas, MostraAMensagemENaoChamaOBoleto)
{
    const Recusa& caso = GetParam();
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET CODIGO_INSTRUCAO_CANCELAMENTO = 9902 WHERE CODIGO_EMPRESA = 1"));
    caso.prepara(*this);
    const test::Snapshot antes = test::snapshot(db);
    clica(caso.botao, caso.mensagem);
    EXPECT_TRUE(script.scriptDone());
    EXPECT_TRUE(BoletoGravado::chamadas.isEmpty()) << BoletoGravado::chamadas.join(QLatin1Char('|')).toStdString();
    const QString diferenca = test::diff(antes, test::snapshot(db));
    EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Recusas,
    ::testing::Values(
        Recusa{"AtualizarComRecebimento", "btAtualizarBoleto", recebido,
               "Operação não permitida porque o título já possui histórico de recebimento. Por favor utilize a opção "
               "Complementar!"},
        Recusa{"AtualizarComValorModificado", "btAtualizarBoleto",
               [](Recusas& f) {
                   f.boletoGerado();
                   instrucao(f, 9901, "V", "N", 1);
               },
               "Operação não permitida porque o valor original do título já foi modificado. Por favor utilize a opção "
               "Substituir ou Complementar!"},
        Recusa{"AtualizarComNotaNaoAutorizada", "btAtualizarBoleto", notaNaoAutorizada,
               "Só é possível visualizar o boleto se a Nota Fiscal 4321 estiver Autorizada! Por favor, verifique!"},
        Recusa{"VisualizaComNotaNaoAutorizada", "btVisualizaBoleto",
               [](Recusas& f) {
                   f.boletoGerado();
                   notaNaoAutorizada(f);
               },
               "Só é possível visualizar o boleto se a Nota Fiscal 4321 estiver Autorizada! Por favor, verifique!"},
        Recusa{"ComplementarSemBoleto", "btComplementar", [](Recusas&) {},
               "Não é permitido gerar um complemento se não foi gerado boleto! Por favor, verifique!"},
        Recusa{"SubstituirSemBoleto", "btSubstituir", [](Recusas&) {},
               "Não é permitido gerar um complemento se não foi gerado boleto! Por favor, verifique!"},
        Recusa{"ComplementarSemRecebimento", "btComplementar", [](Recusas& f) { f.boletoGerado(); },
               "Operação não permitida porque o título não possui histórico de recebimento! Por favor utilize a opção "
               "Substituir!"},
        Recusa{"SubstituirComRecebimento", "btSubstituir",
               [](Recusas& f) {
                   f.boletoGerado();
                   recebido(f);
               },
               "Operação não permitida porque o título já possui histórico de recebimento. Por favor utilize a opção "
               "Complementar!"},
        Recusa{"ComplementarSemRetirada", "btComplementar",
               [](Recusas& f) {
                   f.boletoGerado();
                   recebido(f);
               },
               "Operação não permitida! O título não possui a instrução (9902) de retirada do banco, ou já está baixado. "
               "Por favor verifique!"},
        Recusa{"SubstituirSemRetirada", "btSubstituir", [](Recusas& f) { f.boletoGerado(); },
               "Operação não permitida! O título não possui a instrução (9902) de retirada do banco. Por favor verifique!"},
        Recusa{"SubstituirBaixado", "btSubstituir",
               [](Recusas& f) {
                   f.boletoGerado();
                   retiradaDoBanco(f);
                   f.base().exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET ABATIMENTO = VALOR"));
               },
               "Operação não permitida porque o título já foi baixado. Por favor verifique!"},
        Recusa{"SubstituirDeUmSubstituto", "btSubstituir",
               [](Recusas& f) {
                   f.boletoGerado();
                   f.base().insert(QStringLiteral("ZORVA_FIN.CONVERSAO_TITULO_RECEBER"), {{"SEQUENCIAL_CONVERSAO", 71}, {"ORIGEM", "B"}});
                   f.base().insert(QStringLiteral("ZORVA_FIN.ITEM_CONVERSAO_RECEBER"),
                                   {{"SEQUENCIAL_CONVERSAO", 71}, {"SEQUENCIAL_TITULO_DESTINO", f.titulo}});
               },
               "Não é permitido gerar um Boleto Substituto de um Título que foi originado de um Boleto Substituto ou "
               "Complementar! "}),
    test::CaseName());

// A title of a supplier's authorisation can only show and send its boleto.
TEST_F(BotoesBoleto, AutorizacaoDeFornecedorSoVisualizaEEnvia)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET SUPPLIER_CODIGO_AUTORIZACAO = 'AUT-1'"));
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        escolhe(e.PageControl1, e.tsBoleto);
        EXPECT_TRUE(e.btVisualizaBoleto->isEnabled());
        EXPECT_TRUE(e.btEnviaBoleto->isEnabled());
        EXPECT_FALSE(e.btAtualizarBoleto->isEnabled());
        EXPECT_FALSE(e.btComplementar->isEnabled());
        EXPECT_FALSE(e.btSubstituir->isEnabled());
        t.click(QStringLiteral("B_Sair"));
    });
}

// "Envia": the newest boleto goes to the composer as an attachment written under its base name
// in a private folder, removed once the composer closes; the subject and message come from the
// company's stock text when it sends boletos by e-mail.
TEST_F(BotoesBoleto, EnviaAnexaOBoletoNumaPastaPropria)
{
    boletoGerado(QStringLiteral("../x.pdf"));
    db.insert(QStringLiteral("ZORVA.AUTO_TEXTO"), {{"ID_AUTO_TEXTO", 77}, {"ID_PROCESSO_NOTIFICACAO", 1}, {"ASSUNTO", "Seu boleto"},
                                                   {"MENSAGEM", "Segue o boleto <LISTA_ANEXO>."}});
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.PARAMETROS SET ENVIAR_EMAIL_BOLETO = 1, ID_AUTO_TEXTO = 77 WHERE CODIGO_EMPRESA = 1"));
    QString caminho;
    QByteArray conteudo;
    QString assunto;
    QString mensagem;
    const auto compositor = [&](FormDriver& n) {
        auto& notify = dynamic_cast<TF_Notify&>(n.form());
        ASSERT_EQ(notify.ListaAnexos().Count(), 1);
        caminho = notify.ListaAnexos().Objects(0)->caminhoArquivo.toString();
        QFile arquivo(caminho);
        if (arquivo.open(QIODevice::ReadOnly))
            conteudo = arquivo.readAll();
        assunto = notify.edtAssunto->text();
        mensagem = notify.meMensagens->toPlainText();
        n.close();
    };
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        escolhe(e.PageControl1, e.tsBoleto);
        script.answer(ui::mrYes, QStringLiteral("Deseja Gerar Notificação para o Título Selecionado?"));
        script.onModal(QStringLiteral("F_Notify"), compositor);
        t.click(QStringLiteral("btEnviaBoleto"));
        t.click(QStringLiteral("B_Sair"));
    });
    const QFileInfo arquivo(caminho);
    EXPECT_EQ(arquivo.fileName(), QStringLiteral("x.pdf"));
    EXPECT_FALSE(caminho.contains(QStringLiteral("..")));
    EXPECT_TRUE(conteudo.startsWith("%PDF"));
    EXPECT_FALSE(arquivo.exists());
    EXPECT_FALSE(arquivo.dir().exists());
    EXPECT_EQ(assunto, QStringLiteral("Seu boleto"));
    EXPECT_EQ(mensagem, QStringLiteral("Segue o boleto <LISTA_ANEXO>."));
}

class Pefin : public BotoesBoleto {
protected:
    void SetUp() override
    {
        BotoesBoleto::SetUp();
        db.insert(QStringLiteral("ZORVA_FIN.SERASA_PEFIN"),
                  {{"ID_SERASA_PEFIN", 5}, {"NUMERO_REMESSA", 88}, {"DATA_FECHAMENTO", hoje}, {"USUARIO_FECHAMENTO", "ZORVA"}});
        db.insert(QStringLiteral("ZORVA_FIN.SERASA_PEFIN_ITEM"),
                  {{"ID_SERASA_PEFIN_ITEM", 61}, {"ID_SERASA_PEFIN", 5}, {"INDICADOR_TIPO_COMUNICADO", "B"},
                   {"CODIGO_EMPRESA", 1}, {"DATA_EMISSAO", hoje}, {"DATA_VENCIMENTO", diaUtil(10)}, {"VALOR_BOLETO", 512.5},
                   {"NUMERO_TITULO", "PEFIN-61"}, {"DATA_BASE", QDateTime(QDate(2026, 12, 1), QTime(0, 0))}});
        db.insert(QStringLiteral("ZORVA_FIN.SERASA_PEFIN_ITEM_DOCUMENTO"),
                  {{"ID_SERASA_PEFIN_ITEM_DOCUMENTO", 1}, {"ID_SERASA_PEFIN_ITEM", 61}, {"SEQUENCIAL_TITULO_RECEBER", titulo}});
    }

    void visualizaPefin(const std::function<void(FormDriver&, TF_Titulo_Receber_Novo_Detalhe&)>& depois = {},
                        const QString& mensagem = {})
    {
        alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
            escolhe(e.PageControl1, e.tsPefin);
            if (!mensagem.isEmpty())
                script.acknowledge(mensagem);
            t.click(QStringLiteral("btVisualizaPefin"));
            if (depois)
                depois(t, e);
            t.click(QStringLiteral("B_Sair"));
        });
    }
};

TEST_F(Pefin, OBoletoEFeitoNumTituloTemporarioQueNaoFica)
{
    const qint64 titulos = db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"));
    visualizaPefin([&](FormDriver&, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_EQ(e.Q_OrigemSerasa->RecordCount(), 1);
        EXPECT_EQ(e.Q_OrigemSerasa->FieldByName(QStringLiteral("CHAVE")).AsInteger(), titulo);
        EXPECT_EQ(e.findChild<ui::TDBText*>(QStringLiteral("dbtValorPefin"))->text(), QStringLiteral("512,50"));
    });
    ASSERT_EQ(BoletoGravado::chamadas.size(), 1);
    EXPECT_TRUE(BoletoGravado::chamadas[0].startsWith(QStringLiteral("pefin 61 1 2026-12-01 chave10=")));
    EXPECT_TRUE(BoletoGravado::chamadas[0].endsWith(QStringLiteral("x1 existe=1")));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER")), titulos);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT SEQUENCIAL_TITULO_GERADO FROM ZORVA_FIN.SERASA_PEFIN_ITEM")).isNull());
}

TEST_F(Pefin, RemessaAbertaRecusa)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.SERASA_PEFIN SET DATA_FECHAMENTO = NULL, USUARIO_FECHAMENTO = NULL"));
    visualizaPefin({}, QStringLiteral("Atenção! Não é possivel visualizar o boleto pois a remessa 88 ainda não foi fechada. "
                                      "Por favor, verifique!"));
    EXPECT_TRUE(script.scriptDone());
    EXPECT_TRUE(BoletoGravado::chamadas.isEmpty());
}

// A failure at any write of the flow, or of the boleto itself, leaves no temporary title and no
// mark on the item; the next click runs whole.
TEST_F(Pefin, UmaFalhaEmQualquerPassoNaoDeixaOTituloTemporario)
{
    const test::Snapshot antes = test::snapshot(db);
    int escritas = 0;
    {
        db::TransactionGuard ensaio(db);
        test::FaultInjector contagem(db);
        visualizaPefin([&](FormDriver&, TF_Titulo_Receber_Novo_Detalhe&) { escritas = contagem.writes(); });
    }
    ASSERT_GE(escritas, 4);
    ASSERT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty());
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        escolhe(e.PageControl1, e.tsPefin);
        for (int ponto = 0; ponto <= escritas; ++ponto) {
            SCOPED_TRACE(ponto);
            test::FaultInjector falhas(db);
            if (ponto == 0)
                BoletoGravado::falhaPefin = true;
            else
                falhas.failAt(ponto);
            script.acknowledge(ponto == 0 ? QStringLiteral("boleto falhou") : test::FaultInjector::message());
            t.click(QStringLiteral("btVisualizaPefin"));
            BoletoGravado::falhaPefin = false;
            const QString diferenca = test::diff(antes, test::snapshot(db));
            EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
        }
        BoletoGravado::chamadas.clear();
        t.click(QStringLiteral("btVisualizaPefin"));
        t.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(BoletoGravado::chamadas.size(), 1);
    const QString diferenca = test::diff(antes, test::snapshot(db));
    EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
}

} // namespace
} // namespace zorva::receivables_test
