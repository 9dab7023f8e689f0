// Settlement by pre-dated cheques: cheques recorded in the dialog pay the titles once they add up
// to the titles' net total; "Cancelar", the close box and a failure leave no cheque behind.
#include "Recebimento.h"
#include "receivables/U_Recebimento_Titulo/U_Recebimento_Titulo_Cheque.h"
#include "receivables/U_Recebimento_Titulo/U_Recebimento_Titulo_Cheque_Detalhe.h"

#include "database/FaultInjector.h"
#include "dbside/demo/DemoRows.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/db/Query.h"
#include "main/CaseName.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace zorva::test {
namespace {

constexpr int kCheque = 7;

const QString kLiquidacoes = QStringLiteral(
    "SELECT SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, TO_CHAR(VALOR_BRUTO, 'FM9990.00'), TO_CHAR(VALOR_LIQUIDO, 'FM9990.00'),"
    " TO_CHAR(DATA, 'DD/MM/YYYY') FROM ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE ORDER BY 1");
const QString kCheques = QStringLiteral(
    "SELECT CODIGO_BANCO, CODIGO_AGENCIA, NUMERO_CONTA, NUMERO_CHEQUE, TO_CHAR(VALOR, 'FM9990.00'),"
    " TO_CHAR(VENCIMENTO, 'DD/MM/YYYY'), CODIGO_CLIENTE, SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, CODIGO_EMPRESA"
    "  FROM ZORVA_FIN.CHEQUE_PRE ORDER BY NUMERO_CHEQUE");
const QString kLinks = QStringLiteral(
    "SELECT R.SEQUENCIAL_TITULO_RECEBER, C.NUMERO_CHEQUE FROM ZORVA_FIN.LINK_RECEBIMENTO_CHEQUE L"
    "  JOIN ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE R ON R.ID_RECEBIMENTO_TITULO_CHEQUE = L.ID_RECEBIMENTO_TITULO_CHEQUE"
    "  JOIN ZORVA_FIN.CHEQUE_PRE C ON C.SEQUENCIAL_CHEQUE_PRE = L.SEQUENCIAL_CHEQUE_PRE ORDER BY 1, 2");

// The fixture's rows and a settlement type of cheques crediting the movement account.
void preencheCheques(db::Connection& c)
{
    Recebimento::preenche(c);
    const QString usuario = db::Query::scalar(c, QStringLiteral("SELECT USER FROM DUAL")).toString();
    dbside::insertRow(c, QStringLiteral("ZORVA_FIN.TIPO_BAIXA"), {{"CODIGO_TIPO_BAIXA", kCheque}, {"DESCRICAO", "CHEQUE PRE"},
                                                                  {"TIPO", "C"}, {"RECEBER", 1}, {"SEQUENCIAL_CONTA_CORRENTE", 21},
                                                                  {"PERMITE_ALTERAR_CONTA", 1}});
    dbside::insertRow(c, QStringLiteral("ZORVA_FIN.TIPO_BAIXA_USUARIO"), {{"CODIGO_TIPO_BAIXA", kCheque}, {"USERNAME", usuario}});
    db::Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.AGENCIA SET CODIGO_AGENCIA = '0101' WHERE SEQUENCIAL_AGENCIA = 7"));
}

class Cheques : public ::testing::Test {
protected:
    Cheques()
    {
        script.setNow(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        preencheCheques(db);
    }

    QStringList linhas(const QString& sql) { return LinhasDe(db, sql); }

    ScriptedInteraction script;
    TestDatabase db;
};

// One cheque typed into the editor and saved.
void digitaCheque(FormDriver& e, const QString& numero, const QString& valor)
{
    e.type(QStringLiteral("DBEdit1"), QStringLiteral("237"));
    e.type(QStringLiteral("DBEdit7"), QStringLiteral("0101"));
    e.type(QStringLiteral("DBEdit2"), QStringLiteral("7788"));
    e.type(QStringLiteral("DBEdit3"), numero);
    e.type(QStringLiteral("DBDateEdit1"), QStringLiteral("20/01/2027"));
    // The value may come proposed: the typed one replaces it.
    e.focus(QStringLiteral("DBEdit9"));
    e.find<ui::TDBEdit>(QStringLiteral("DBEdit9")).selectAll();
    e.type(QStringLiteral("DBEdit9"), valor);
    e.click(QStringLiteral("B_Grava"));
}

// Gathers the titles, marks them and settles them by cheque; `dialogo` acts on the dialog.
void baixaPorCheque(ScriptedInteraction& script, FormDriver& f, TF_Recebimento_Titulo& tela, const QList<int>& chaves,
                    const std::function<void(FormDriver&, TF_Recebimento_Titulo_Cheque&)>& dialogo)
{
    Recebimento::reuneChaves(f, chaves);
    Recebimento::tipoBaixa(f, kCheque);
    const QStringList listadas = Recebimento::chavesListadas(tela);
    for (int chave : chaves)
        tela.DBGrid3->selectionModel()->select(tela.DBGrid3->model()->index(int(listadas.indexOf(QString::number(chave))), 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    script.onModal(QStringLiteral("F_Recebimento_Titulo_Cheque"),
                   [&](FormDriver& d) { dialogo(d, dynamic_cast<TF_Recebimento_Titulo_Cheque&>(d.form())); });
    f.click(QStringLiteral("b_baixar"));
}

TEST_F(Cheques, DoisChequesPagamUmTitulo)
{
    NaTelaDeLiquidacao(script, [&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        baixaPorCheque(script, f, tela, {kAberto}, [&](FormDriver& d, TF_Recebimento_Titulo_Cheque& c) {
            EXPECT_EQ(c.Edit3->text(), QStringLiteral("12345"));
            EXPECT_EQ(c.lbTotalTitulo->Caption(), QStringLiteral("495,00"));
            script.onModal(QStringLiteral("F_Recebimento_Titulo_Cheque_Detalhe"), [&](FormDriver& e) {
                // The first cheque is proposed with the titles' net total.
                EXPECT_EQ(e.find<ui::TDBEdit>(QStringLiteral("DBEdit9")).text(), QStringLiteral("495,00"));
                digitaCheque(e, QStringLiteral("1001"), QStringLiteral("300"));
            });
            d.click(QStringLiteral("SpeedButton1"));
            script.onModal(QStringLiteral("F_Recebimento_Titulo_Cheque_Detalhe"),
                           [&](FormDriver& e) { digitaCheque(e, QStringLiteral("1002"), QStringLiteral("195")); });
            d.click(QStringLiteral("SpeedButton1"));
            EXPECT_EQ(c.lbTotalCheque->Caption(), QStringLiteral("495,00"));
            EXPECT_EQ(c.DBGrid2->RowCount(), 2);
            EXPECT_TRUE(c.SpeedButton1->isEnabled());
            d.click(QStringLiteral("B_OK"));
        });
    });
    EXPECT_EQ(linhas(kCheques), (QStringList{QStringLiteral("237|0101|7788|1001|300.00|20/01/2027|10|21|7|1"),
                                             QStringLiteral("237|0101|7788|1002|195.00|20/01/2027|10|21|7|1")}));
    EXPECT_EQ(linhas(kLiquidacoes), QStringList{QStringLiteral("101|7|495.00|495.00|18/12/2026")});
    EXPECT_EQ(linhas(kLinks), (QStringList{QStringLiteral("101|1001"), QStringLiteral("101|1002")}));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), QStringLiteral("DATA_BAIXA IS NOT NULL AND SEQUENCIAL_TITULO_RECEBER = 101")), 1);
}

TEST_F(Cheques, DoisTitulosUmChequeSo)
{
    NaTelaDeLiquidacao(script, [&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        baixaPorCheque(script, f, tela, {kAberto, kOutroCliente}, [&](FormDriver& d, TF_Recebimento_Titulo_Cheque& c) {
            EXPECT_EQ(c.lbTotalTitulo->Caption(), QStringLiteral("695,00"));
            script.onModal(QStringLiteral("F_Recebimento_Titulo_Cheque_Detalhe"),
                           [&](FormDriver& e) { digitaCheque(e, QStringLiteral("2001"), QStringLiteral("695")); });
            d.click(QStringLiteral("SpeedButton1"));
            EXPECT_FALSE(c.SpeedButton1->isEnabled());
            d.click(QStringLiteral("B_OK"));
        });
    });
    EXPECT_EQ(linhas(kLinks), (QStringList{QStringLiteral("101|2001"), QStringLiteral("103|2001")}));
}

TEST_F(Cheques, ChequeListadoComoPreECanceladoPorInteiro)
{
    db.insert(QStringLiteral("ZORVA_RH.FUNCIONARIO"), {{"CODIGO_FUNCIONARIO", 1}, {"USERNAME", "DEMO"}, {"CANCELAR_LIQUIDACAO", 1}});
    NaTelaDeLiquidacao(script, [&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        baixaPorCheque(script, f, tela, {kAberto, kOutroCliente}, [&](FormDriver& d, TF_Recebimento_Titulo_Cheque&) {
            script.onModal(QStringLiteral("F_Recebimento_Titulo_Cheque_Detalhe"),
                           [&](FormDriver& e) { digitaCheque(e, QStringLiteral("2001"), QStringLiteral("695")); });
            d.click(QStringLiteral("SpeedButton1"));
            d.click(QStringLiteral("B_OK"));
        });
        tela.PageControl1->setActivePage(tela.TabSheet2);
        tela.PageControl1Change(tela.PageControl1);
        tela.DateEdit3->setDate(QDate(2026, 12, 18));
        tela.DateEdit4->setDate(QDate(2026, 12, 18));
        f.click(QStringLiteral("SpeedButton1"));
        EXPECT_EQ(CelulasDe(*tela.DBGrid1), QStringList{QStringLiteral("18/12/2026|7|P R E|2001|CHEQUE PRE|695,00")});
        EXPECT_EQ(CelulasDe(*tela.DBGrid2), (QStringList{QStringLiteral("DP|A-101|10|MERCADO BOM PRECO|495,00|0,00|14,90|495,00"),
                                                     QStringLiteral("DP|B-103|20|PADARIA CENTRAL|200,00|0,00|0,00|200,00")}));
        EXPECT_TRUE(tela.b_modifica->isEnabled());
        EXPECT_FALSE(tela.SpeedButton2->isEnabled());
        script.answer(ui::mrYes, QStringLiteral("Deseja Realmente Cancelar a Baixa ?"));
        f.click(QStringLiteral("b_cancelar"));
        EXPECT_TRUE(CelulasDe(*tela.DBGrid1).isEmpty());
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.CHEQUE_PRE")), 0);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE")), 0);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.LINK_RECEBIMENTO_CHEQUE")), 0);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), QStringLiteral("DATA_BAIXA IS NULL AND SEQUENCIAL_TITULO_RECEBER IN (101, 103)")), 2);
}

// The cheques one cent short of the titles' 495,00, or one cent over: refused alike.
struct ChequeDiferente {
    const char* name;
    const char* valor;
    Saida saida;
};

void PrintTo(const ChequeDiferente& c, std::ostream* os)
{
    *os << c.name;
}

class ChequeNaoConfirmado : public Cheques, public ::testing::WithParamInterface<ChequeDiferente> {};

TEST_P(ChequeNaoConfirmado, DiferencaDeUmCentavoRecusadaENenhumChequeFica)
{
    const Snapshot antes = snapshot(db);
    NaTelaDeLiquidacao(script, [&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        baixaPorCheque(script, f, tela, {kAberto}, [&](FormDriver& d, TF_Recebimento_Titulo_Cheque&) {
            script.onModal(QStringLiteral("F_Recebimento_Titulo_Cheque_Detalhe"),
                           [&](FormDriver& e) { digitaCheque(e, QStringLiteral("1001"), QLatin1String(GetParam().valor)); });
            d.click(QStringLiteral("SpeedButton1"));
            script.acknowledge(QStringLiteral("Valores do(s) Recebimento(s) e do(s) Cheque(s) não podem ser diferentes !\n"
                                              "Processamento Cancelado."));
            d.click(QStringLiteral("B_OK"));
            EXPECT_TRUE(d.isOpen());
            Sai(d, GetParam().saida);
        });
        EXPECT_EQ(Recebimento::chavesListadas(tela), QStringList{QString::number(kAberto)});
    });
    const QString sobra = diff(antes, snapshot(db, {QStringLiteral("ZORVA_SEQUENCE")}));
    EXPECT_TRUE(sobra.isEmpty()) << sobra.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Saidas, ChequeNaoConfirmado,
                         ::testing::Values(ChequeDiferente{"OneCentShortCancelar", "494,99", Saida::Cancelar},
                                           ChequeDiferente{"OneCentShortFecharJanela", "494,99", Saida::FecharJanela},
                                           ChequeDiferente{"OneCentOverCancelar", "495,01", Saida::Cancelar},
                                           ChequeDiferente{"OneCentOverFecharJanela", "495,01", Saida::FecharJanela}),
                         CaseName());

// One settlement of the overdue title by two cheques. With `ponto` > 0 that write of the
// confirmation fails: the user is told once and cancels. Gives the confirmation's writes.
int liquidaPorCheque(ScriptedInteraction& script, db::Connection& base, int ponto)
{
    int escritas = 0;
    NaTelaDeLiquidacao(script, [&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        baixaPorCheque(script, f, tela, {kVencido}, [&](FormDriver& d, TF_Recebimento_Titulo_Cheque&) {
            script.onModal(QStringLiteral("F_Recebimento_Titulo_Cheque_Detalhe"),
                           [&](FormDriver& e) { digitaCheque(e, QStringLiteral("1001"), QStringLiteral("200")); });
            d.click(QStringLiteral("SpeedButton1"));
            script.onModal(QStringLiteral("F_Recebimento_Titulo_Cheque_Detalhe"),
                           [&](FormDriver& e) { digitaCheque(e, QStringLiteral("1002"), QStringLiteral("134,30")); });
            d.click(QStringLiteral("SpeedButton1"));
            FaultInjector falhas(base);
            falhas.failAt(ponto);
            if (ponto > 0)
                script.acknowledge(FaultInjector::message());
            d.click(QStringLiteral("B_OK"));
            escritas = falhas.writes();
            if (ponto > 0) {
                EXPECT_TRUE(falhas.fired());
                EXPECT_TRUE(d.isOpen());
                d.click(QStringLiteral("B_Cancela"));
            }
        });
    });
    return escritas;
}

// What a settlement by cheques stores, without the keys drawn from sequences (a failed try
// draws some too).
QStringList guardado(db::Connection& base)
{
    QStringList resultado;
    for (const QString& sql : {kCheques, kLiquidacoes, kLinks,
                               QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER, TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY'), VALOR_RECEBIDO,"
                                              " CODIGO_TIPO_BAIXA FROM ZORVA_FIN.TITULO_RECEBER ORDER BY 1")})
        resultado << LinhasDe(base, sql);
    return resultado;
}

TEST(ChequeFalha, CadaEscritaDaConfirmacaoDesfazTudoEORetornoGravaOMesmo)
{
    ScriptedInteraction script;
    script.setNow(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    FalhaEmCadaEscrita(
        script, preencheCheques, [&](db::Connection& base, int ponto) { return liquidaPorCheque(script, base, ponto); }, guardado, 1, 3);
}

// A keyboard reader ("L"): the CMC-7 line typed into the barcode field fills bank, agency,
// account and number when it is left, or is refused with a message.
struct CasoLeitura {
    const char* nome;
    QString linha;
    const char* mensagem; // empty: accepted
};

class LeituraDigitada : public Cheques, public ::testing::WithParamInterface<CasoLeitura> {};

TEST_P(LeituraDigitada, PreencheOuRecusa)
{
    const CasoLeitura& caso = GetParam();
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET UTILIZA_LEITOR_CHEQUE = 1"));
    db.insert(QStringLiteral("ZORVA_PCP.PARAMETRO_BALANCA"),
              {{"CODIGO_EMPRESA", EmpresaAtual()}, {"ESTACAO", NomeEstacao().toUpper()}, {"TIPO_LEITOR", "L"}});
    NaTelaDeLiquidacao(script, [&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        baixaPorCheque(script, f, tela, {kAberto}, [&](FormDriver& d, TF_Recebimento_Titulo_Cheque&) {
            script.onModal(QStringLiteral("F_Recebimento_Titulo_Cheque_Detalhe"), [&](FormDriver& e) {
                // Reader mode: the cheque's own fields come from the line only.
                EXPECT_TRUE(e.find<ui::TDBEdit>(QStringLiteral("DBEdit1")).ReadOnly());
                EXPECT_FALSE(e.find<ui::TDBEdit>(QStringLiteral("DBEdit4")).ReadOnly());
                e.type(QStringLiteral("DBEdit4"), caso.linha);
                if (QString::fromUtf8(caso.mensagem).isEmpty()) {
                    e.focus(QStringLiteral("DBDateEdit1"));
                    EXPECT_EQ(e.find<ui::TDBEdit>(QStringLiteral("DBEdit1")).text(), QStringLiteral("341"));
                    EXPECT_EQ(e.find<ui::TDBEdit>(QStringLiteral("DBEdit7")).text(), QStringLiteral("1234"));
                    EXPECT_EQ(e.find<ui::TDBEdit>(QStringLiteral("DBEdit3")).text(), QStringLiteral("123"));
                    EXPECT_EQ(e.find<ui::TDBEdit>(QStringLiteral("DBEdit2")).text(), QStringLiteral("0001234567"));
                    EXPECT_EQ(e.find<ui::TDBEdit>(QStringLiteral("DBEdit4")).text(), QStringLiteral("341123410180001235200012345674"));
                } else {
                    script.acknowledge(QString::fromUtf8(caso.mensagem));
                    e.focus(QStringLiteral("DBDateEdit1"));
                    EXPECT_TRUE(e.find<ui::TDBEdit>(QStringLiteral("DBEdit1")).text().isEmpty());
                }
                e.find<ui::TDBEdit>(QStringLiteral("DBEdit4")).clear();
                tela.Q_Cheque_Pre->Cancel();
                e.close();
            });
            d.click(QStringLiteral("SpeedButton1"));
            d.click(QStringLiteral("B_Cancela"));
        });
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.CHEQUE_PRE")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cmc7, LeituraDigitada,
    ::testing::Values(CasoLeitura{"linha_valida", QStringLiteral("<34112341<0180001235>200012345674:"), ""},
                      CasoLeitura{"vinte_e_nove_digitos", QStringLiteral("34112341018000123520001234567"),
                                  "Quantidade de caracteres inválida para o código de barras !"},
                      CasoLeitura{"digito_errado", QStringLiteral("<34112341<0180001235>200012345675:"),
                                  "Erro na leitura do cheque!\nCódigo de barras do cheque inválido: dígito verificador não confere !"}),
    zorva::test::CaseName());


// A serial reader ("S") on a pseudo-terminal: the station's row names the slave side, the test
// writes the reader's bytes on the master side and lets the port's data-ready handling run once
// they are there.
class ChequeNoTerminal : public Cheques {
protected:
    ChequeNoTerminal()
    {
        char nome[256] = {};
        EXPECT_EQ(openpty(&mestre_, &escravo_, nome, nullptr, nullptr), 0);
        dispositivo_ = QString::fromLatin1(nome);
        db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET UTILIZA_LEITOR_CHEQUE = 1"));
    }
    ~ChequeNoTerminal() override
    {
        ::close(mestre_);
        ::close(escravo_);
    }
    void estacao(const QString& porta)
    {
        db.insert(QStringLiteral("ZORVA_PCP.PARAMETRO_BALANCA"),
                  {{"CODIGO_EMPRESA", EmpresaAtual()}, {"ESTACAO", NomeEstacao().toUpper()}, {"TIPO_LEITOR", "S"},
                   {"PORTA_LEITOR", porta}, {"BITS_SEGUNDOS_LEITOR", 9600}, {"BITS_DADOS_LEITOR", 8},
                   {"BITS_PARADA_LEITOR", 1}, {"PARIDADE_LEITOR", "Par"}, {"CONTROLE_FLUXO_LEITOR", "Nenhum"}});
    }
    // The bytes as the reader sends them; returns once the port's handler has had them.
    void envia(const QByteArray& bytes)
    {
        ASSERT_EQ(::write(mestre_, bytes.constData(), size_t(bytes.size())), bytes.size());
        pollfd pronto{escravo_, POLLIN, 0};
        ASSERT_EQ(::poll(&pronto, 1, -1), 1);
        QCoreApplication::processEvents();
    }
    // Opens the cheque editor of a settlement of the open title and runs `editor` in it.
    void noEditor(const std::function<void(FormDriver&, TF_Recebimento_Titulo_Cheque_Detalhe&)>& editor)
    {
        NaTelaDeLiquidacao(script, [&](FormDriver& f, TF_Recebimento_Titulo& tela) {
            baixaPorCheque(script, f, tela, {kAberto}, [&](FormDriver& d, TF_Recebimento_Titulo_Cheque&) {
                script.onModal(QStringLiteral("F_Recebimento_Titulo_Cheque_Detalhe"), [&](FormDriver& e) {
                    editor(e, dynamic_cast<TF_Recebimento_Titulo_Cheque_Detalhe&>(e.form()));
                    tela.Q_Cheque_Pre->Cancel();
                    e.close();
                });
                if (!avisoAoAbrir.isEmpty())
                    script.acknowledge(avisoAoAbrir);
                d.click(QStringLiteral("SpeedButton1"));
                d.click(QStringLiteral("B_Cancela"));
            });
        });
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.CHEQUE_PRE")), 0);
    }
    QString texto(FormDriver& e, const char* nome) { return e.find<ui::TDBEdit>(QLatin1String(nome)).text(); }

    QString avisoAoAbrir; // the message the editor's opening shows
    int mestre_ = -1;
    int escravo_ = -1;
    QString dispositivo_;
};

TEST_F(ChequeNoTerminal, LinhaComRuidoPreencheOChequeSoComOEditorAtivo)
{
    estacao(dispositivo_);
    noEditor([&](FormDriver& e, TF_Recebimento_Titulo_Cheque_Detalhe& editor) {
        ASSERT_TRUE(editor.ComPort->Connected());
        EXPECT_EQ(editor.ComPort->configuracao().baud, 9600);
        EXPECT_EQ(editor.ComPort->configuracao().dados, QSerialPort::Data8);
        EXPECT_EQ(editor.ComPort->configuracao().paridade, QSerialPort::EvenParity);
        auto& led = e.find<ui::TComLed>(QStringLiteral("ComLed1"));
        EXPECT_TRUE(led.Lit());
        EXPECT_EQ(led.toolTip(), QStringLiteral("Leitor Ativado"));
        EXPECT_TRUE(e.find<ui::TDBEdit>(QStringLiteral("DBEdit4")).ReadOnly()) << "locked until the barcode button";

        const QByteArray quadro("\x02<34112341<0180001235>200012345674:\x03");
        // Another window in front: the line is for no cheque.
        QApplication::setActiveWindow(editor.parentWidget() ? editor.parentWidget()->window() : nullptr);
        envia(quadro);
        EXPECT_TRUE(texto(e, "DBEdit1").isEmpty());
        ui::activateWindow(&editor);

        envia(QByteArray("\x05\x13ru") + quadro.left(12));
        EXPECT_TRUE(texto(e, "DBEdit1").isEmpty()) << "half a frame waits for the rest";
        envia(quadro.mid(12) + QByteArray("do\x02<12"));
        EXPECT_EQ(texto(e, "DBEdit1"), QStringLiteral("341"));
        EXPECT_EQ(texto(e, "DBEdit7"), QStringLiteral("1234"));
        EXPECT_EQ(texto(e, "DBEdit3"), QStringLiteral("123"));
        EXPECT_EQ(texto(e, "DBEdit2"), QStringLiteral("0001234567"));
        EXPECT_EQ(texto(e, "DBEdit4"), QStringLiteral("341123410180001235200012345674"));
    });
}

// "Configurar": the port is closed while its set-up dialog shows what the station's row set;
// OK opens it with the choices, Cancel with what it had.
TEST_F(ChequeNoTerminal, ConfigurarReabreAPortaComOQueODialogoDeixa)
{
    estacao(dispositivo_);
    noEditor([&](FormDriver& e, TF_Recebimento_Titulo_Cheque_Detalhe& editor) {
        auto& led = e.find<ui::TComLed>(QStringLiteral("ComLed1"));
        script.onModal(QStringLiteral("F_ConfiguraPortaLeitor"), [&](FormDriver& f) {
            EXPECT_FALSE(editor.ComPort->Connected());
            EXPECT_EQ(led.toolTip(), QStringLiteral("Leitor Desativado"));
            EXPECT_FALSE(led.Lit());
            EXPECT_EQ(f.find<ui::TComboBox>(QStringLiteral("cbPorta")).Text(), dispositivo_);
            EXPECT_EQ(f.find<ui::TComboBox>(QStringLiteral("cbBaud")).Text(), QStringLiteral("9600"));
            EXPECT_EQ(f.find<ui::TComboBox>(QStringLiteral("cbDados")).Text(), QStringLiteral("8"));
            EXPECT_EQ(f.find<ui::TComboBox>(QStringLiteral("cbParidade")).Text(), QStringLiteral("Even"));
            f.choose(QStringLiteral("cbBaud"), QStringLiteral("19200"));
            f.choose(QStringLiteral("cbDados"), QStringLiteral("7"));
            f.click(QStringLiteral("B_OK"));
        });
        e.click(QStringLiteral("B_Porta"));
        ASSERT_TRUE(editor.ComPort->Connected());
        EXPECT_EQ(editor.ComPort->configuracao().baud, 19200);
        EXPECT_EQ(editor.ComPort->configuracao().dados, QSerialPort::Data7);
        EXPECT_EQ(editor.ComPort->configuracao().paridade, QSerialPort::EvenParity);
        EXPECT_TRUE(led.Lit());
        EXPECT_EQ(led.toolTip(), QStringLiteral("Leitor Ativado"));

        script.onModal(QStringLiteral("F_ConfiguraPortaLeitor"), [&](FormDriver& f) {
            f.choose(QStringLiteral("cbBaud"), QStringLiteral("2400"));
            f.click(QStringLiteral("B_Cancela"));
        });
        e.click(QStringLiteral("B_Porta"));
        EXPECT_TRUE(editor.ComPort->Connected());
        EXPECT_EQ(editor.ComPort->configuracao().baud, 19200) << "a cancelled dialog changes nothing";
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_PCP.PARAMETRO_BALANCA WHERE BITS_SEGUNDOS_LEITOR = 9600")), 1);
    });
}

// A port that cannot be opened: the two-line message, the LED stays off, and the line can still
// be typed after the barcode button.
TEST_F(ChequeNoTerminal, PortaQueNaoAbreAvisaEALinhaAindaEDigitada)
{
    estacao(QStringLiteral("/dev/nao-existe"));
    avisoAoAbrir = QStringLiteral("Problemas ao abrir conexão com o leitor de CodBar!\nVerifique as suas configurações no "
                                  "cadastro de parâmetros ou no botão \"Leitor\" desta Tela!");
    noEditor([&](FormDriver& e, TF_Recebimento_Titulo_Cheque_Detalhe& editor) {
        EXPECT_FALSE(editor.ComPort->Connected());
        auto& led = e.find<ui::TComLed>(QStringLiteral("ComLed1"));
        EXPECT_FALSE(led.Lit());
        EXPECT_EQ(led.toolTip(), QStringLiteral("Leitor Desativado"));
        EXPECT_TRUE(e.find<ui::TDBEdit>(QStringLiteral("DBEdit4")).ReadOnly());
        e.click(QStringLiteral("B_CodigoBarra"));
        EXPECT_FALSE(e.find<ui::TDBEdit>(QStringLiteral("DBEdit4")).ReadOnly());
        e.type(QStringLiteral("DBEdit4"), QStringLiteral("<34112341<0180001235>200012345674:"));
        e.focus(QStringLiteral("DBDateEdit1"));
        EXPECT_EQ(texto(e, "DBEdit1"), QStringLiteral("341"));
    });
}

} // namespace
} // namespace zorva::test
