// Settlement by conversion: open titles of one client replaced by new titles made in the dialog
// once they add up to the converted ones; the conversion listed, printed and cancelled; "Cancelar",
// the close box and a failure leave no new title behind.
#include "Recebimento.h"
#include "receivables/U_Recebimento_Titulo/U_Recebimento_Titulo_Conversao.h"
#include "receivables/U_Recebimento_Titulo/U_Recebimento_Titulo_Conversao_Detalhe.h"

#include "database/FaultInjector.h"
#include "dbside/demo/DemoRows.h"
#include "main/CaseName.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "shell/U_Preview.h"

#include <QItemSelectionModel>
#include <QProcess>
#include <QTemporaryDir>

namespace zorva::test {
namespace {

constexpr int kConversao = 8;
constexpr int kTrezentos = 201;
constexpr int kSetecentos = 202;
// The titles of the fixture: the others are new.
const QString kDoFixture = QStringLiteral("(101, 102, 103, 104, 105, 201, 202)");
const QString kNovos = QStringLiteral("SEQUENCIAL_TITULO_RECEBER NOT IN ") + kDoFixture;

const QString kNovosTitulos = QStringLiteral(
    "SELECT CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, ORIGEM, E.CODIGO_ESPECIE, TO_CHAR(VALOR, 'FM9990.00'),"
    " TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY'), TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY'), CODIGO_EMPENHO, NUMERO_TITULO_BANCO,"
    " CASE WHEN NUMERO_TITULO = TO_CHAR(SEQUENCIAL_TITULO_RECEBER) THEN 'chave' ELSE NUMERO_TITULO END"
    "  FROM ZORVA_FIN.TITULO_RECEBER T LEFT JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO"
    " WHERE ") + kNovos + QStringLiteral(" ORDER BY VALOR DESC, DATA_VENCIMENTO");
// Each item as O (a converted title) or D (a new one); an item with both sides or none shows "?".
const QString kItens = QStringLiteral(
    "SELECT I.TIPO, CASE WHEN I.") + kNovos + QStringLiteral(" THEN 'novo' ELSE TO_CHAR(I.SEQUENCIAL_TITULO_RECEBER) END"
    "  FROM (SELECT CASE WHEN SEQUENCIAL_TITULO_DESTINO IS NULL AND SEQUENCIAL_TITULO_ORIGEM IS NOT NULL THEN 'O'"
    "                    WHEN SEQUENCIAL_TITULO_ORIGEM IS NULL AND SEQUENCIAL_TITULO_DESTINO IS NOT NULL THEN 'D' ELSE '?' END TIPO,"
    "               NVL(SEQUENCIAL_TITULO_ORIGEM, SEQUENCIAL_TITULO_DESTINO) SEQUENCIAL_TITULO_RECEBER"
    "          FROM ZORVA_FIN.ITEM_CONVERSAO_RECEBER) I ORDER BY 1 DESC, 2");
const QString kLiquidacoes = QStringLiteral(
    "SELECT SEQUENCIAL_TITULO_RECEBER, CODIGO_TIPO_BAIXA, TO_CHAR(VALOR_BRUTO, 'FM9990.00'), TO_CHAR(VALOR_LIQUIDO, 'FM9990.00'),"
    " TO_CHAR(DATA, 'DD/MM/YYYY') FROM ZORVA_FIN.RECEBIMENTO_FATURA ORDER BY 1");
const QString kSituacao = QStringLiteral(
    "SELECT SEQUENCIAL_TITULO_RECEBER, NVL(TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY'), 'aberto') FROM ZORVA_FIN.TITULO_RECEBER"
    " WHERE SEQUENCIAL_TITULO_RECEBER IN (201, 202) ORDER BY 1");

// The fixture's rows, a conversion type, the promissory-note species, revenue and expense cost
// items, and two titles of one client of 300,00 and 700,00 booked to revenue.
void preencheConversao(db::Connection& c)
{
    Recebimento::preenche(c);
    const QString usuario = db::Query::scalar(c, QStringLiteral("SELECT USER FROM DUAL")).toString();
    const auto insere = [&](const char* tabela, const Values& linha) { dbside::insertRow(c, QLatin1String(tabela), linha); };
    insere("ZORVA_FIN.TIPO_BAIXA", {{"CODIGO_TIPO_BAIXA", kConversao}, {"DESCRICAO", "CONVERSAO"}, {"TIPO", "V"}, {"RECEBER", 1}});
    insere("ZORVA_FIN.TIPO_BAIXA_USUARIO", {{"CODIGO_TIPO_BAIXA", kConversao}, {"USERNAME", usuario}});
    insere("ZORVA_FIN.ESPECIE_TITULO", {{"SEQUENCIAL_ESPECIE_TITULO", 2}, {"CODIGO_ESPECIE", "NPR"}, {"DESCRICAO", "NOTA PROMISSORIA"}});
    insere("ZORVA_GER.GRUPO_EMPENHO", {{"CODIGO_GRUPO_EMPENHO", 1}, {"DESCRICAO", "RECEITAS"}, {"TIPO", "R"}});
    insere("ZORVA_GER.GRUPO_EMPENHO", {{"CODIGO_GRUPO_EMPENHO", 2}, {"DESCRICAO", "DESPESAS"}, {"TIPO", "D"}});
    insere("ZORVA_GER.EMPENHO", {{"CODIGO_EMPENHO", 3101}, {"DESCRICAO", "RECEITA DE FRETES"}, {"CODIGO_GRUPO_EMPENHO", 1},
                                 {"ATIVO", 1}, {"TIPO_EMPENHO_FINANCEIRO", 1}});
    insere("ZORVA_GER.EMPENHO", {{"CODIGO_EMPENHO", 4101}, {"DESCRICAO", "DESPESAS GERAIS"}, {"CODIGO_GRUPO_EMPENHO", 2},
                                 {"ATIVO", 1}, {"TIPO_EMPENHO_FINANCEIRO", 1}});
    for (const auto& [chave, numero, valor, vencimento] :
         {std::tuple{kTrezentos, "C-201", 300.0, QDate(2027, 1, 20)}, {kSetecentos, "C-202", 700.0, QDate(2027, 2, 20)}})
        insere("ZORVA_FIN.TITULO_RECEBER",
               {{"SEQUENCIAL_TITULO_RECEBER", chave}, {"CODIGO_EMPRESA", 1}, {"CODIGO_EMPRESA_LOCAL", 1}, {"CODIGO_CLIENTE", 10},
                {"SEQUENCIAL_ESPECIE_TITULO", 1}, {"NUMERO_TITULO", numero}, {"VALOR", valor}, {"CODIGO_EMPENHO", 3101},
                {"CODIGO_INDICE", 1}, {"DATA_EMISSAO", QDateTime(QDate(2026, 11, 5), QTime())},
                {"DATA_VENCIMENTO", QDateTime(vencimento, QTime())}, {"ID_ESPECIE_COBRANCA", 1}});
}

// Gathers the titles, marks them and settles them by conversion; `dialogo` acts on the dialog.
void baixaPorConversao(ScriptedInteraction& script, FormDriver& f, TF_Recebimento_Titulo& tela, const QList<int>& chaves,
                       const std::function<void(FormDriver&, TF_Recebimento_Titulo_Conversao&)>& dialogo)
{
    Recebimento::reuneChaves(f, chaves);
    Recebimento::tipoBaixa(f, kConversao);
    const QStringList listadas = Recebimento::chavesListadas(tela);
    for (int chave : chaves)
        tela.DBGrid3->selectionModel()->select(tela.DBGrid3->model()->index(int(listadas.indexOf(QString::number(chave))), 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (dialogo)
        script.onModal(QStringLiteral("F_Recebimento_Titulo_Conversao"),
                       [&](FormDriver& d) { dialogo(d, dynamic_cast<TF_Recebimento_Titulo_Conversao&>(d.form())); });
    f.click(QStringLiteral("b_baixar"));
}

// One new title typed into the editor and saved: its due date and its value (the proposed one
// when empty). `proposto` is the value the editor must propose.
void digitaTitulo(ScriptedInteraction& script, FormDriver& d, const QString& vencimento, const QString& valor,
                  const QString& proposto = {})
{
    script.onModal(QStringLiteral("F_Recebimento_Titulo_Conversao_Detalhe"), [=](FormDriver& e) {
        if (!proposto.isEmpty()) {
            EXPECT_EQ(e.find<ui::TDBEdit>(QStringLiteral("DBEdit4")).text(), proposto);
        }
        e.type(QStringLiteral("DBDateEdit2"), vencimento);
        e.focus(QStringLiteral("DBEdit4"));
        if (!valor.isEmpty()) {
            e.find<ui::TDBEdit>(QStringLiteral("DBEdit4")).selectAll();
            e.type(QStringLiteral("DBEdit4"), valor);
        }
        e.focus(QStringLiteral("DBEdit5"));
        e.click(QStringLiteral("B_Grava"));
    });
    // "&Adiciona" of the new titles' popup (Insert).
    d.focus(QStringLiteral("DBGrid2"));
    d.pressKey(Qt::Key_Insert);
}

// The Part's example: 300,00 and 700,00 into 400,00, 300,00 and 300,00. Gives the dialog's
// totals as it showed them before OK.
void converteTrezentosESetecentos(ScriptedInteraction& script, FormDriver& f, TF_Recebimento_Titulo& tela)
{
    baixaPorConversao(script, f, tela, {kTrezentos, kSetecentos}, [&](FormDriver& d, TF_Recebimento_Titulo_Conversao& c) {
        digitaTitulo(script, d, QStringLiteral("10/01/2027"), QStringLiteral("400"), QStringLiteral("1.000,00"));
        digitaTitulo(script, d, QStringLiteral("10/02/2027"), QStringLiteral("300"), QStringLiteral("600,00"));
        digitaTitulo(script, d, QStringLiteral("10/03/2027"), {}, QStringLiteral("300,00"));
        EXPECT_EQ(c.lbTotalTitulo->Caption(), QStringLiteral("1.000,00"));
        d.click(QStringLiteral("B_OK"));
    });
}

class Conversao : public ::testing::Test {
protected:
    Conversao()
    {
        script.setNow(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        preencheConversao(db);
        db.insert(QStringLiteral("ZORVA_RH.FUNCIONARIO"), {{"CODIGO_FUNCIONARIO", 1}, {"USERNAME", "DEMO"}, {"CANCELAR_LIQUIDACAO", 1}});
    }

    QStringList linhas(const QString& sql) { return LinhasDe(db, sql); }

    // The second tab on 18/12/2026, on the conversion's line.
    static void naConversao(FormDriver& f, TF_Recebimento_Titulo& tela)
    {
        tela.PageControl1->setActivePage(tela.TabSheet2);
        tela.PageControl1Change(tela.PageControl1);
        tela.DateEdit3->setDate(QDate(2026, 12, 18));
        tela.DateEdit4->setDate(QDate(2026, 12, 18));
        f.click(QStringLiteral("SpeedButton1"));
    }

    ScriptedInteraction script;
    TestDatabase db;
};

TEST_F(Conversao, DoisTitulosViramTresComUmaConversaoECincoItens)
{
    NaTelaDeLiquidacao(script, [&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        baixaPorConversao(script, f, tela, {kTrezentos, kSetecentos}, [&](FormDriver& d, TF_Recebimento_Titulo_Conversao& c) {
            EXPECT_EQ(c.lbCliente->Caption(), QStringLiteral("10 - MERCADO BOM PRECO"));
            EXPECT_EQ(CelulasDe(*c.DBGrid1), (QStringList{QStringLiteral("1|201|DP|C-201|20/01/2027|300,00"),
                                                      QStringLiteral("1|202|DP|C-202|20/02/2027|700,00")}));
            EXPECT_EQ(c.lbTotalOrigem->Caption(), QStringLiteral("1.000,00"));
            script.onModal(QStringLiteral("F_Recebimento_Titulo_Conversao_Detalhe"), [&](FormDriver& e) {
                auto& editor = dynamic_cast<TF_Recebimento_Titulo_Conversao_Detalhe&>(e.form());
                EXPECT_EQ(e.find<ui::TDBEdit>(QStringLiteral("DBEdit12")).text(), QStringLiteral("NPR"));
                EXPECT_EQ(editor.lbCliente->Caption(), QStringLiteral("MERCADO BOM PRECO"));
                EXPECT_EQ(editor.Label_Empenho->Caption(), QStringLiteral("Empenho"));
                // The due date follows the original one and stays locked.
                e.type(QStringLiteral("DBDateEdit2"), QStringLiteral("10/01/2027"));
                e.focus(QStringLiteral("DBEdit4"));
                EXPECT_EQ(e.find<ui::TDBDateEdit>(QStringLiteral("DBDateEdit3")).Date(), QDate(2027, 1, 10));
                EXPECT_FALSE(e.find<QWidget>(QStringLiteral("DBDateEdit3")).isEnabled());
                e.find<ui::TDBEdit>(QStringLiteral("DBEdit4")).selectAll();
                e.type(QStringLiteral("DBEdit4"), QStringLiteral("400"));
                // No discount, no discount date.
                e.focus(QStringLiteral("DBEdit7"));
                e.focus(QStringLiteral("DBDateEdit4"));
                EXPECT_FALSE(e.find<QWidget>(QStringLiteral("DBDateEdit4")).isEnabled());
                e.click(QStringLiteral("B_Grava"));
            });
            d.click(QStringLiteral("b_adiciona"));
            digitaTitulo(script, d, QStringLiteral("10/02/2027"), QStringLiteral("300"), QStringLiteral("600,00"));
            digitaTitulo(script, d, QStringLiteral("10/03/2027"), {}, QStringLiteral("300,00"));
            EXPECT_EQ(c.lbTotalTitulo->Caption(), QStringLiteral("1.000,00"));
            EXPECT_EQ(c.DBGrid2->RowCount(), 3);
            d.click(QStringLiteral("B_OK"));
        });
        EXPECT_TRUE(Recebimento::chavesListadas(tela).isEmpty());
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.CONVERSAO_TITULO_RECEBER"), QStringLiteral("CODIGO_CLIENTE = 10 AND CODIGO_TIPO_BAIXA = 8")), 1);
    EXPECT_EQ(linhas(kItens), (QStringList{QStringLiteral("O|201"), QStringLiteral("O|202"), QStringLiteral("D|novo"),
                                           QStringLiteral("D|novo"), QStringLiteral("D|novo")}));
    EXPECT_EQ(linhas(kNovosTitulos), (QStringList{QStringLiteral("1|1|10|D|NPR|400.00|18/12/2026|10/01/2027|3101|.|chave"),
                                                  QStringLiteral("1|1|10|D|NPR|300.00|18/12/2026|10/02/2027|3101|.|chave"),
                                                  QStringLiteral("1|1|10|D|NPR|300.00|18/12/2026|10/03/2027|3101|.|chave")}));
    EXPECT_EQ(linhas(kLiquidacoes), (QStringList{QStringLiteral("201|8|300.00|300.00|18/12/2026"),
                                                 QStringLiteral("202|8|700.00|700.00|18/12/2026")}));
    EXPECT_EQ(linhas(kSituacao), (QStringList{QStringLiteral("201|18/12/2026"), QStringLiteral("202|18/12/2026")}));
}

QString rodar(const QString& programa, const QStringList& argumentos)
{
    QProcess processo;
    processo.start(programa, argumentos);
    processo.waitForFinished(60000);
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// The text of the report the preview shows, and the preview closed.
void notasNaPrevia(ScriptedInteraction& script, QString& texto)
{
    script.onModal(QStringLiteral("F_Preview"), [&](FormDriver& p) {
        QTemporaryDir pasta;
        const QString pdf = pasta.filePath(QStringLiteral("notas.pdf"));
        F_Preview->ppViewer1->Report()->exportPdf(pdf);
        texto = rodar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        p.close();
    });
}

TEST_F(Conversao, ListadaImpressaECanceladaReabreOsTitulos)
{
    NaTelaDeLiquidacao(script, [&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        converteTrezentosESetecentos(script, f, tela);
        naConversao(f, tela);
        const QString chave = db.scalar(QStringLiteral("SELECT SEQUENCIAL_CONVERSAO FROM ZORVA_FIN.CONVERSAO_TITULO_RECEBER")).toString();
        EXPECT_EQ(CelulasDe(*tela.DBGrid1),
                  QStringList{QStringLiteral("18/12/2026|8|CONV.|%1|CONVERSÃO DE TÍTULOS|1.000,00").arg(chave)});
        EXPECT_EQ(CelulasDe(*tela.DBGrid2), (QStringList{QStringLiteral("DP|C-201|10|MERCADO BOM PRECO|300,00|0,00|0,00|300,00"),
                                                     QStringLiteral("DP|C-202|10|MERCADO BOM PRECO|700,00|0,00|0,00|700,00")}));
        EXPECT_FALSE(tela.b_modifica->isEnabled());
        EXPECT_FALSE(tela.SpeedButton2->isEnabled());
        EXPECT_TRUE(tela.B_Imprime->isVisibleTo(&tela));
        QString texto;
        notasNaPrevia(script, texto);
        f.click(QStringLiteral("B_Imprime"));
        EXPECT_EQ(texto.count(QStringLiteral("NOTA PROMISSÓRIA")), 3) << texto.toStdString();
        script.answer(ui::mrYes, QStringLiteral("Deseja Realmente Cancelar a Baixa ?"));
        f.click(QStringLiteral("b_cancelar"));
        EXPECT_TRUE(CelulasDe(*tela.DBGrid1).isEmpty());
        EXPECT_FALSE(tela.B_Imprime->isVisibleTo(&tela));
        // Both titles are open again in the first tab.
        EXPECT_EQ(Recebimento::chavesListadas(tela), (QStringList{QStringLiteral("201"), QStringLiteral("202")}));
    });
    EXPECT_EQ(linhas(kSituacao), (QStringList{QStringLiteral("201|aberto"), QStringLiteral("202|aberto")}));
    for (const char* tabela : {"ZORVA_FIN.CONVERSAO_TITULO_RECEBER", "ZORVA_FIN.ITEM_CONVERSAO_RECEBER", "ZORVA_FIN.RECEBIMENTO_FATURA"})
        EXPECT_EQ(db.count(QLatin1String(tabela)), 0) << tabela;
    EXPECT_TRUE(linhas(kNovosTitulos).isEmpty());
}

TEST_F(Conversao, ComUmNovoTituloJaRecebidoOCancelamentoERecusado)
{
    NaTelaDeLiquidacao(script, [&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        converteTrezentosESetecentos(script, f, tela);
        // The first new title is received in cash.
        const QVariant novo = db.scalar(QStringLiteral("SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM ZORVA_FIN.TITULO_RECEBER"
                                                       " WHERE ") + kNovos);
        db.insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA"),
                  {{"ID_RECEBIMENTO_FATURA", 90}, {"SEQUENCIAL_RECEBIMENTO_FATURA", 90}, {"SEQUENCIAL_TITULO_RECEBER", novo},
                   {"CODIGO_TIPO_BAIXA", kAVista}, {"VALOR_BRUTO", 100.0}, {"VALOR_LIQUIDO", 100.0},
                   {"DATA", QDateTime(QDate(2026, 12, 18), QTime())}});
        const Snapshot antes = snapshot(db);
        naConversao(f, tela);
        while (!tela.Q_Baixa->Eof() && tela.Q_Baixa->FieldByName(QStringLiteral("ESPECIE")).AsString() != QLatin1String("CONV."))
            tela.Q_Baixa->Next();
        script.answer(ui::mrYes, QStringLiteral("Deseja Realmente Cancelar a Baixa ?"));
        script.acknowledge(QStringLiteral("A conversão não pode ser cancelada: o(s) título(s) %1 gerado(s) por ela já possui(em) baixa !")
                               .arg(novo.toString()));
        f.click(QStringLiteral("b_cancelar"));
        const QString sobra = diff(antes, snapshot(db));
        EXPECT_TRUE(sobra.isEmpty()) << sobra.toStdString();
    });
}

TEST_F(Conversao, TitulosDeDoisClientesNaoSeConvertem)
{
    NaTelaDeLiquidacao(script, [&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        script.acknowledge(QStringLiteral("ATENÇÃO: Os titulos devem ser do mesmo cliente !"));
        baixaPorConversao(script, f, tela, {kTrezentos, kOutroCliente}, nullptr);
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.CONVERSAO_TITULO_RECEBER")), 0);
}

TEST_F(Conversao, ExcluirUmTituloDeOrigemBaixaOTotalEAProposta)
{
    NaTelaDeLiquidacao(script, [&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        baixaPorConversao(script, f, tela, {kTrezentos, kSetecentos}, [&](FormDriver& d, TF_Recebimento_Titulo_Conversao& c) {
            script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
            d.click(QStringLiteral("b_exclui_origem"));
            EXPECT_EQ(c.lbTotalOrigem->Caption(), QStringLiteral("700,00"));
            EXPECT_EQ(c.DBGrid1->RowCount(), 1);
            digitaTitulo(script, d, QStringLiteral("10/01/2027"), {}, QStringLiteral("700,00"));
            d.click(QStringLiteral("B_OK"));
        });
        // The title taken out stays open.
        EXPECT_EQ(Recebimento::chavesListadas(tela), QStringList{QString::number(kTrezentos)});
    });
    EXPECT_EQ(linhas(kItens), (QStringList{QStringLiteral("O|202"), QStringLiteral("D|novo")}));
    EXPECT_EQ(linhas(kSituacao), (QStringList{QStringLiteral("201|aberto"), QStringLiteral("202|18/12/2026")}));
}

class ConversaoNaoConfirmada : public Conversao, public ::testing::WithParamInterface<Saida> {};

TEST_P(ConversaoNaoConfirmada, DiferencaDeUmCentavoRecusadaENenhumTituloNovoFica)
{
    const Snapshot antes = snapshot(db);
    NaTelaDeLiquidacao(script, [&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        baixaPorConversao(script, f, tela, {kTrezentos, kSetecentos}, [&](FormDriver& d, TF_Recebimento_Titulo_Conversao& c) {
            digitaTitulo(script, d, QStringLiteral("10/01/2027"), QStringLiteral("500"));
            digitaTitulo(script, d, QStringLiteral("10/02/2027"), QStringLiteral("499,99"));
            EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), kNovos), 2);
            script.acknowledge(QStringLiteral("Valores do(s) Recebimento(s) e do(s) Títulos(s) não podem ser diferentes !\n"
                                              "Processamento Cancelado."));
            d.click(QStringLiteral("B_OK"));
            EXPECT_TRUE(d.isOpen());
            EXPECT_EQ(c.lbTotalTitulo->Caption(), QStringLiteral("999,99"));
            Sai(d, GetParam());
        });
        EXPECT_EQ(Recebimento::chavesListadas(tela), (QStringList{QStringLiteral("201"), QStringLiteral("202")}));
    });
    const QString sobra = diff(antes, snapshot(db, {QStringLiteral("ZORVA_SEQUENCE")}));
    EXPECT_TRUE(sobra.isEmpty()) << sobra.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Saidas, ConversaoNaoConfirmada, ::testing::Values(Saida::Cancelar, Saida::FecharJanela),
                         NomeDaSaida);

// A new title whose cost item does not fit is refused with the message of the chart in use.
struct CasoEmpenho {
    const char* nome;
    int empenho;
    int unificado;
    bool contaComFilhos;
    const char* mensagem;
};

class NovoTituloRecusado : public Conversao, public ::testing::WithParamInterface<CasoEmpenho> {};

TEST_P(NovoTituloRecusado, PeloEmpenho)
{
    const CasoEmpenho& caso = GetParam();
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET PLANO_CONTAS_UNIFICADO = :u"), {{"u", caso.unificado}});
    if (caso.contaComFilhos)
        db.insert(QStringLiteral("ZORVA_FIS.CONTA_CONTABIL"),
                  {{"CONTA", 31011}, {"CODIGO_EMPRESA", 1}, {"CONTA_PAI", 3101}, {"CODIGO_CONTA_CONTABIL", 511}, {"DESCRICAO", "FILHA"}});
    NaTelaDeLiquidacao(script, [&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        baixaPorConversao(script, f, tela, {kTrezentos}, [&](FormDriver& d, TF_Recebimento_Titulo_Conversao&) {
            script.onModal(QStringLiteral("F_Recebimento_Titulo_Conversao_Detalhe"), [&](FormDriver& e) {
                auto& editor = dynamic_cast<TF_Recebimento_Titulo_Conversao_Detalhe&>(e.form());
                EXPECT_EQ(editor.Label_Empenho->Caption(), caso.unificado ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
                e.type(QStringLiteral("DBDateEdit2"), QStringLiteral("10/01/2027"));
                e.focus(QStringLiteral("DBEdit3"));
                e.pressKey(Qt::Key_A, Qt::ControlModifier);
                e.pressKey(Qt::Key_Delete);
                if (caso.empenho)
                    e.type(QStringLiteral("DBEdit3"), QString::number(caso.empenho));
                e.focus(QStringLiteral("DBEdit4"));
                script.acknowledge(QString::fromUtf8(caso.mensagem));
                e.click(QStringLiteral("B_Grava"));
                EXPECT_TRUE(e.isOpen());
                e.find<ui::TDBEdit>(QStringLiteral("DBEdit3")).clear();
                script.answer(ui::mrNo, QStringLiteral("Deseja gravar"));
                e.close();
            });
            d.click(QStringLiteral("b_adiciona"));
            EXPECT_EQ(d.find<ui::TDBGrid>(QStringLiteral("DBGrid2")).RowCount(), 0);
            d.click(QStringLiteral("B_Cancela"));
        });
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), kNovos), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NovoTituloRecusado,
    ::testing::Values(
        CasoEmpenho{"DespesaSemPlanoUnificado", 4101, 0, false,
                    "O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !"},
        CasoEmpenho{"VazioSemPlanoUnificado", 0, 0, false,
                    "O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !"},
        CasoEmpenho{"DespesaComPlanoUnificado", 4101, 1, false,
                    "A conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não Operacionais' !"},
        CasoEmpenho{"ContaComFilhas", 3101, 1, true,
                    "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                    "É necessário configurá-la no cadastro de Plano de Contas! "}),
    zorva::test::CaseName());

// One conversion of the two titles into three. With `ponto` > 0 that write of the confirmation
// fails: the user is told once and cancels. Gives the confirmation's writes.
int converte(ScriptedInteraction& script, db::Connection& base, int ponto)
{
    int escritas = 0;
    NaTelaDeLiquidacao(script, [&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        baixaPorConversao(script, f, tela, {kTrezentos, kSetecentos}, [&](FormDriver& d, TF_Recebimento_Titulo_Conversao&) {
            digitaTitulo(script, d, QStringLiteral("10/01/2027"), QStringLiteral("400"));
            digitaTitulo(script, d, QStringLiteral("10/02/2027"), QStringLiteral("300"));
            digitaTitulo(script, d, QStringLiteral("10/03/2027"), {});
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

// What a conversion stores, without the keys drawn from sequences (a failed try draws some too).
QStringList guardado(db::Connection& base)
{
    QStringList resultado;
    for (const QString& sql : {kNovosTitulos, kItens, kLiquidacoes,
                               QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER, TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY'), VALOR_RECEBIDO,"
                                              " CODIGO_TIPO_BAIXA FROM ZORVA_FIN.TITULO_RECEBER WHERE NOT ")
                                   + kNovos + QStringLiteral(" ORDER BY 1"),
                               QStringLiteral("SELECT TO_CHAR(DATA, 'DD/MM/YYYY'), CODIGO_TIPO_BAIXA, CODIGO_CLIENTE"
                                              " FROM ZORVA_FIN.CONVERSAO_TITULO_RECEBER")})
        resultado << LinhasDe(base, sql);
    return resultado;
}

TEST(ConversaoFalha, CadaEscritaDaConfirmacaoDesfazTudoEORetornoGravaOMesmo)
{
    ScriptedInteraction script;
    script.setNow(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    FalhaEmCadaEscrita(
        script, preencheConversao, [&](db::Connection& base, int ponto) { return converte(script, base, ponto); }, guardado, 1, 6);
}

} // namespace
} // namespace zorva::test
