/*
 * Runs the screen that finds open receivable titles, shows their values at a base date and
 * prepares their settlement. Each criterion ends in abreTitulos, which appends a condition to the
 * base query saved by the constructor, binds the company, local company and base date, and reopens
 * the grid. Titles picked one by one are gathered in the key list table under a reserved key until
 * the criterion changes. Receipts being prepared live in a work table reached through
 * AbreTrabalho, edited with cached updates, and their account numbers are turned into account keys
 * just before a row is posted. Return mode, set through devolucao, skips the defaults and takes
 * the local company from the current title.
 */
#include "U_Recebimento_Titulo.h"

#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe/U_Titulo_Receber_Novo_Detalhe.h"
#include "shell/U_FuncoesTela.h"
#include "shell/C_EntryGrid2.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/C_PesquisaGlobal2.h"
#include "shell/U_Preview.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/text/Format.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace zorva {

TF_Recebimento_Titulo* F_Recebimento_Titulo = nullptr;

namespace {

// The open titles with the fine, the interest and the updated value at the base date. The
// criteria append one condition; return mode passes LOCAL 0 for any local company. The title
// row itself, joined by its key, is what the value routines are given: they are computed from
// that row in the statement, not read again title by title.
const QString kSqlTitulos = QStringLiteral(
    "SELECT V.*, GREATEST(TRUNC(:DATA_BASE) - TRUNC(V.DATA_VENCIMENTO), 0) DIAS_ATRASO,\n"
    "       ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_MULTA(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_MULTA,\n"
    "       ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_MORA(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_MORA,\n"
    "       ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ATUALIZADO\n"
    "  FROM ZORVA_FIN.V_TITULO_RECEBER_ABERTO V\n"
    "  JOIN ZORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = V.SEQUENCIAL_TITULO_RECEBER\n"
    " WHERE (V.CODIGO_EMPRESA = :EMPRESA OR :EMPRESA = 0)\n"
    "   AND (V.CODIGO_EMPRESA_LOCAL = :LOCAL OR :LOCAL = 0)\n"
    "   AND ZORVA.PERMISSAO_EMPRESA(V.CODIGO_EMPRESA) = 1\n");

// The work rows of the connection with their titles, species and account numbers.
const QString kSqlTrabalho = QStringLiteral(
    "SELECT WORK_RECEBIMENTO.*, T.CODIGO_CLIENTE, T.CODIGO_EMPENHO, T.CODIGO_EMPRESA, T.CODIGO_EMPRESA_LOCAL,\n"
    "       T.CODIGO_INDICE, T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.DATA_DESCONTO, T.DESCONTO, T.VALOR,\n"
    "       T.CODIGO_REPRESENTANTE, T.ID_ESPECIE_COBRANCA, ES.CODIGO_ESPECIE,\n"
    "       CA1.CONTA CONTA_CA1, CA2.CONTA CONTA_CA2, CD1.CONTA CONTA_CD1, CD2.CONTA CONTA_CD2,\n"
    "       ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO,\n"
    "       NVL(WORK_RECEBIMENTO.ACRESCIMO1, 0) + NVL(WORK_RECEBIMENTO.ACRESCIMO2, 0) ACRESCIMOS,\n"
    "       NVL(WORK_RECEBIMENTO.DESCONTO1, 0) + NVL(WORK_RECEBIMENTO.DESCONTO2, 0) DESCONTOS\n"
    "  FROM ZORVA.WORK_RECEBIMENTO WORK_RECEBIMENTO\n"
    "  JOIN ZORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER\n"
    "  LEFT JOIN ZORVA_FIN.ESPECIE_TITULO ES ON ES.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
    "  LEFT JOIN ZORVA_FIS.CONTA_CONTABIL CA1 ON CA1.CODIGO_CONTA_CONTABIL = WORK_RECEBIMENTO.CONTA_ACRESCIMO1\n"
    "  LEFT JOIN ZORVA_FIS.CONTA_CONTABIL CA2 ON CA2.CODIGO_CONTA_CONTABIL = WORK_RECEBIMENTO.CONTA_ACRESCIMO2\n"
    "  LEFT JOIN ZORVA_FIS.CONTA_CONTABIL CD1 ON CD1.CODIGO_CONTA_CONTABIL = WORK_RECEBIMENTO.CONTA_DESCONTO1\n"
    "  LEFT JOIN ZORVA_FIS.CONTA_CONTABIL CD2 ON CD2.CODIGO_CONTA_CONTABIL = WORK_RECEBIMENTO.CONTA_DESCONTO2\n"
    " WHERE WORK_RECEBIMENTO.SEQUENCIAL_MOVIMENTO_BANCARIO > 0 AND WORK_RECEBIMENTO.SEQUENCIAL_CHEQUE_PRE > 0\n"
    "   AND WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER > 0\n");

// An account is kept only for an amount that is not 0.
const QString kValoresTrabalho = QStringLiteral(
    "CASE WHEN NVL(:ACRESCIMO1, 0) = 0 THEN NULL ELSE :CONTA_ACRESCIMO1 END, :CODIGO_TIPO_BAIXA, :VALOR_BRUTO,\n"
    " :VALOR_LIQUIDO, :ACRESCIMO1, :ACRESCIMO2, :DESCONTO1, :DESCONTO2, TRUNC(:DATA),\n"
    " CASE WHEN NVL(:ACRESCIMO2, 0) = 0 THEN NULL ELSE :CONTA_ACRESCIMO2 END,\n"
    " CASE WHEN NVL(:DESCONTO1, 0) = 0 THEN NULL ELSE :CONTA_DESCONTO1 END,\n"
    " CASE WHEN NVL(:DESCONTO2, 0) = 0 THEN NULL ELSE :CONTA_DESCONTO2 END, :OBSERVACAO");

// The three columns together identify a work row. The OLD_ parameters carry the key as it was
// read, so the update and the delete still find the row when the key was edited in memory.
const QString kChaveTrabalho = QStringLiteral(
    " WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO\n"
    "   AND SEQUENCIAL_CHEQUE_PRE = :OLD_SEQUENCIAL_CHEQUE_PRE\n"
    "   AND SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER");

const QString kSqlMovimento = QStringLiteral(
    "SELECT M.* FROM ZORVA_FIN.MOVIMENTO_BANCARIO M WHERE M.SEQUENCIAL_MOVIMENTO_BANCARIO = :sequencial_movimento_bancario");

// The movement is also written under the key and names the bank history of a title reads.
const QString kInsereMovimento = QStringLiteral(
    "INSERT INTO ZORVA_FIN.MOVIMENTO_BANCARIO (SEQUENCIAL_MOVIMENTO, SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_COBRANCA,\n"
    "  CODIGO_OBJETO_CUSTO, SEQUENCIAL_CONTA_CORRENTE, DATA, DATA_MOVIMENTO, CODIGO_EMPENHO, CODIGO_HISTORICO,\n"
    "  CODIGO_ESPECIE_MOVIMENTO, ESPECIE, DOCUMENTO, COMPLEMENTO, NOMINAL, VALOR, DATA_CONCILIACAO, ORIGEM,\n"
    "  USUARIO_ESTORNO, JUSTIFICATIVA_ESTORNO, DATA_ESTORNO, CODIGO_EMPRESA)\n"
    "VALUES (:SEQUENCIAL_MOVIMENTO_BANCARIO, :SEQUENCIAL_MOVIMENTO_BANCARIO, :SEQUENCIAL_COBRANCA, :CODIGO_OBJETO_CUSTO,\n"
    "  :SEQUENCIAL_CONTA_CORRENTE, TRUNC(:DATA), TRUNC(:DATA), :CODIGO_EMPENHO, :CODIGO_HISTORICO,\n"
    "  :CODIGO_ESPECIE_MOVIMENTO, :CODIGO_ESPECIE_MOVIMENTO, :DOCUMENTO, :COMPLEMENTO, :NOMINAL, :VALOR,\n"
    "  TRUNC(:DATA_CONCILIACAO), :ORIGEM, :USUARIO_ESTORNO, :JUSTIFICATIVA_ESTORNO, TRUNC(:DATA_ESTORNO), :CODIGO_EMPRESA)");

// DATA with DATA_MOVIMENTO, and CODIGO_ESPECIE_MOVIMENTO with ESPECIE, are pairs fed from one
// parameter each and must stay equal, as in the insert. CODIGO_EMPRESA is not among the updated
// columns: it keeps the value given when the movement was inserted.
const QString kAlteraMovimento = QStringLiteral(
    "UPDATE ZORVA_FIN.MOVIMENTO_BANCARIO SET SEQUENCIAL_COBRANCA = :SEQUENCIAL_COBRANCA,\n"
    "  CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO, SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE,\n"
    "  DATA = TRUNC(:DATA), DATA_MOVIMENTO = TRUNC(:DATA), CODIGO_EMPENHO = :CODIGO_EMPENHO,\n"
    "  CODIGO_HISTORICO = :CODIGO_HISTORICO, CODIGO_ESPECIE_MOVIMENTO = :CODIGO_ESPECIE_MOVIMENTO,\n"
    "  ESPECIE = :CODIGO_ESPECIE_MOVIMENTO, DOCUMENTO = :DOCUMENTO, COMPLEMENTO = :COMPLEMENTO, NOMINAL = :NOMINAL,\n"
    "  VALOR = :VALOR, DATA_CONCILIACAO = TRUNC(:DATA_CONCILIACAO), ORIGEM = :ORIGEM,\n"
    "  USUARIO_ESTORNO = :USUARIO_ESTORNO, JUSTIFICATIVA_ESTORNO = :JUSTIFICATIVA_ESTORNO,\n"
    "  DATA_ESTORNO = TRUNC(:DATA_ESTORNO)\n"
    " WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO");

// Company 3 is listed as "(03) " and its name, so sorting by the text also sorts two-digit codes
// by number. The text ends in a line break because the constructor appends ORDER BY to it, and
// puts a UNION in front for the list with the entry for all companies.
const QString kSqlEmpresasRecebimento = QStringLiteral(
    "SELECT CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA, 'FM09') || ') ' || RAZAO_SOCIAL NOME\n"
    "  FROM ZORVA_FIS.EMPRESA WHERE ZORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1\n");

// Key of the key list that holds the titles gathered by "Chave", "Número Título" and "Código
// Barras" while the criterion stays.
const int kChaveTitulosReunidos = 44;

// The position in this list is the criterion number used throughout: 0 and 1 and 4 gather single
// titles, 2 and 5 select by person, 3 by period. mostraCriterio, adicionaTitulo, b_executaClick
// and others test these numbers, so a new criterion belongs at the end.
const QStringList kCriterios = {QStringLiteral("Chave"), QStringLiteral("Número Título"), QStringLiteral("Cliente"),
                                QStringLiteral("Período"), QStringLiteral("Código Barras"),
                                QStringLiteral("Representante")};

ui::TSpeedButton* botao(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* b = new ui::TSpeedButton(pai, nome);
    b->setText(texto);
    return b;
}

// A caption whose accelerator (&) moves the focus to its control, shown underlined; it keeps
// the room of its text beside the boxes that stretch.
ui::TLabel* rotuloDe(QWidget* pai, const QString& texto, QWidget* controle)
{
    auto* rotulo = new ui::TLabel(pai, {}, texto);
    rotulo->setBuddy(controle);
    rotulo->setMinimumWidth(rotulo->sizeHint().width());
    return rotulo;
}

} // namespace

double Centavos(double valor)
{
    return Arredonda(2, valor);
}

qint64 SomaCentavos(db::Dataset& dados, const char* campo)
{
    if (!dados.Active())
        return 0;
    qint64 total = 0;
    const int atual = dados.RecNo();
    // llround matters after the multiplication: 1.15 * 100 is 114.99999999999999 in a double, and
    // a plain cast would cut it to 114 cents.
    for (dados.First(); !dados.Eof(); dados.Next())
        total += qint64(std::llround(Centavos(dados.FieldByName(QLatin1String(campo)).AsFloat()) * 100));
    // Puts the cursor back where the user had it; an empty dataset has no record to return to.
    if (atual > 0)
        dados.SetRecNo(atual);
    return total;
}

// The inverse of the cent sum, for display: 123456 cents is shown as the value 1234.56 with a
// thousands separator.
QString FormataCentavos(qint64 centavos)
{
    return text::FormatFloat(QStringLiteral(",0.00"), double(centavos) / 100);
}

// Builds a context menu whose entries press existing buttons, so that a shortcut and its button
// share one handler and one enabled state.
ui::TPopupMenu* MenuDosBotoes(QWidget* dono, const QString& nome, QWidget* controle, std::initializer_list<ItemDoBotao> itens)
{
    auto* menu = new ui::TPopupMenu(dono, nome);
    for (const ItemDoBotao& i : itens) {
        ui::TMenuItem* item = menu->addItem(QLatin1String(i.nome), QString::fromUtf8(i.texto), i.atalho);
        // The button pointer is copied into the handler because the item list lives only as long
        // as the call. The enabled test is made at the click and not while building, so an entry
        // follows the state its button has at that moment. The buttons must outlive the menu.
        item->OnClick = [botao = i.botao](QObject*) {
            if (botao->isEnabled())
                botao->Click();
        };
        // Callers that need to change an entry later pass the address of a pointer to receive it;
        // the others leave it null.
        if (i.item)
            *i.item = item;
    }
    menu->attachTo(controle);
    return menu;
}

// Turns the account number a user types into the key the tables store. An empty account or the
// number 0 means "no account" and gives null without a query; a number with no match also gives
// null, so a caller that must tell the two apart has to look at the input, as
// Q_Recebimento_TituloBeforePost does. The account may belong to the given company or to a company
// that has it as a branch.
QVariant ChaveContaContabil(db::Connection& conexao, const QVariant& conta, int empresaLocal)
{
    if (conta.isNull() || conta.toString().trimmed().isEmpty() || conta.toDouble() == 0)
        return {};
    return db::Query::scalar(conexao,
                             QStringLiteral("SELECT CODIGO_CONTA_CONTABIL FROM ZORVA_FIS.CONTA_CONTABIL WHERE CONTA = :conta"
                                            " AND (CODIGO_EMPRESA = :empresa OR CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA"
                                            " FROM ZORVA_FIS.FILIAL WHERE CODIGO_EMPRESA_FILIAL = :empresa))"),
                             {{QStringLiteral("conta"), conta}, {QStringLiteral("empresa"), empresaLocal}});
}

// Uses the same company rule as ChaveContaContabil, so a description is found for the accounts
// that can be stored. An empty or unmatched number gives an empty text, ready for a caption.
QString DescricaoContaContabil(db::Connection& conexao, const QVariant& conta, int empresaLocal)
{
    if (conta.isNull() || conta.toString().trimmed().isEmpty())
        return {};
    return db::Query::scalar(conexao,
                             QStringLiteral("SELECT DESCRICAO FROM ZORVA_FIS.CONTA_CONTABIL WHERE CONTA = :conta"
                                            " AND (CODIGO_EMPRESA = :empresa OR CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA"
                                            " FROM ZORVA_FIS.FILIAL WHERE CODIGO_EMPRESA_FILIAL = :empresa))"),
                             {{QStringLiteral("conta"), conta}, {QStringLiteral("empresa"), empresaLocal}})
        .toString();
}

// The search window is one shared object, so query, result column and word search are all set on
// each call; otherwise the previous caller's settings would remain. The SQL goes in before the
// parameters because they are looked up by the names in that text.
QVariant PesquisaGlobal(const QString& sql, const std::vector<std::pair<QString, QVariant>>& parametros, int coluna,
                        bool palavra)
{
    F_PesquisaGlobal->Query->Close();
    F_PesquisaGlobal->Query->SQL.SetText(sql);
    for (const auto& [nome, valor] : parametros)
        F_PesquisaGlobal->Query->ParamByName(nome).SetValue(valor);
    F_PesquisaGlobal->ResultField = coluna;
    F_PesquisaGlobal->WordSearch = palavra;
    return F_PesquisaGlobal->Open();
}

// Makes F3 in the box press its search button, unless the button is disabled. It takes over the
// box's OnKeyDown, so a handler assigned there afterwards replaces it.
void LigaF3(ui::TEdit* edit, ui::TSpeedButton* botao)
{
    edit->OnKeyDown = [botao](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3 && botao->isEnabled())
            botao->Click();
    };
}

// The order of the steps matters: datasets first, since the grids attach to them, then the
// controls, then ligaEventos, which touches controls from all the build methods. Saving the base
// queries comes before any condition has been appended.
TF_Recebimento_Titulo::TF_Recebimento_Titulo(QWidget* owner, const QString& conexao)
    : TF_Single_Form(owner, QStringLiteral("F_Recebimento_Titulo")), conexao_(conexao)
{
    setCaption(QStringLiteral("Liquidação de Títulos"));
    db::Connection* base = &Conexao();
    // The datasets get the form as parent, so Qt destroys them with it.
    const auto consulta = [&](const QString& nome, const QString& sql) {
        auto* d = new db::Dataset(this);
        d->setObjectName(nome);
        d->SetConnection(base);
        d->SQL.SetText(sql);
        return d;
    };
    Q_Titulo_Aberto = consulta(QStringLiteral("Q_Titulo_Aberto"), kSqlTitulos);
    DS_Titulo_Aberto = new db::DataSource(this);
    DS_Titulo_Aberto->SetDataSet(Q_Titulo_Aberto);
    Q_Recebimento_Titulo = consulta(QStringLiteral("Q_Recebimento_Titulo"), kSqlTrabalho);
    // Edits to the work rows stay in memory until they are applied, and then go through the
    // statements of Upd_Recebimento_Titulo. These write only columns of the work table; the title,
    // species and account number columns come from joins and are there for reading.
    Q_Recebimento_Titulo->SetCachedUpdates(true);
    Upd_Recebimento_Titulo = new db::UpdateSql(this);
    Upd_Recebimento_Titulo->setObjectName(QStringLiteral("Upd_Recebimento_Titulo"));
    Upd_Recebimento_Titulo->InsertSQL.SetText(
        QStringLiteral("INSERT INTO ZORVA.WORK_RECEBIMENTO (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CHEQUE_PRE,\n"
                       " SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO,\n"
                       " ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, DATA, CONTA_ACRESCIMO2, CONTA_DESCONTO1,\n"
                       " CONTA_DESCONTO2, OBSERVACAO)\n"
                       "VALUES (:SEQUENCIAL_MOVIMENTO_BANCARIO, :SEQUENCIAL_CHEQUE_PRE, :SEQUENCIAL_TITULO_RECEBER, ")
        + kValoresTrabalho + u')');
    // The four account cases repeat the rule of the insert values and have to change together with
    // them: with DESCONTO1 at 0 or null, CONTA_DESCONTO1 is stored as null even if the row holds
    // an account.
    Upd_Recebimento_Titulo->ModifySQL.SetText(
        QStringLiteral("UPDATE ZORVA.WORK_RECEBIMENTO SET\n"
                       " CONTA_ACRESCIMO1 = CASE WHEN NVL(:ACRESCIMO1, 0) = 0 THEN NULL ELSE :CONTA_ACRESCIMO1 END,\n"
                       " CODIGO_TIPO_BAIXA = :CODIGO_TIPO_BAIXA, VALOR_BRUTO = :VALOR_BRUTO, VALOR_LIQUIDO = :VALOR_LIQUIDO,\n"
                       " ACRESCIMO1 = :ACRESCIMO1, ACRESCIMO2 = :ACRESCIMO2, DESCONTO1 = :DESCONTO1, DESCONTO2 = :DESCONTO2,\n"
                       " DATA = TRUNC(:DATA),\n"
                       " CONTA_ACRESCIMO2 = CASE WHEN NVL(:ACRESCIMO2, 0) = 0 THEN NULL ELSE :CONTA_ACRESCIMO2 END,\n"
                       " CONTA_DESCONTO1 = CASE WHEN NVL(:DESCONTO1, 0) = 0 THEN NULL ELSE :CONTA_DESCONTO1 END,\n"
                       " CONTA_DESCONTO2 = CASE WHEN NVL(:DESCONTO2, 0) = 0 THEN NULL ELSE :CONTA_DESCONTO2 END,\n"
                       " OBSERVACAO = :OBSERVACAO\n")
        + kChaveTrabalho);
    Upd_Recebimento_Titulo->DeleteSQL.SetText(QStringLiteral("DELETE FROM ZORVA.WORK_RECEBIMENTO") + kChaveTrabalho);
    Q_Recebimento_Titulo->SetUpdateObject(Upd_Recebimento_Titulo);
    DS_Recebimento_Titulo = new db::DataSource(this);
    DS_Recebimento_Titulo->setObjectName(QStringLiteral("DS_Recebimento_Titulo"));
    DS_Recebimento_Titulo->SetDataSet(Q_Recebimento_Titulo);
    Q_Movimento = consulta(QStringLiteral("Q_Movimento"), kSqlMovimento);
    Q_Movimento->SetCachedUpdates(true);
    Upd_Movimento = new db::UpdateSql(this);
    Upd_Movimento->setObjectName(QStringLiteral("Upd_Movimento"));
    Upd_Movimento->InsertSQL.SetText(kInsereMovimento);
    Upd_Movimento->ModifySQL.SetText(kAlteraMovimento);
    Upd_Movimento->DeleteSQL.SetText(QStringLiteral(
        "DELETE FROM ZORVA_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO"));
    Q_Movimento->SetUpdateObject(Upd_Movimento);
    // Code 0 is the entry for all companies, matching the ":EMPRESA = 0" test in the title query.
    // ORDER BY 2 sorts the whole union, that entry included.
    Q_Empresa = consulta(QStringLiteral("Q_Empresa"),
                         QStringLiteral("SELECT 0 CODIGO_EMPRESA, '<Todas>' NOME FROM DUAL UNION ALL\n") + kSqlEmpresasRecebimento
                             + QStringLiteral("ORDER BY 2"));
    Q_Local = consulta(QStringLiteral("Q_Local"), kSqlEmpresasRecebimento + QStringLiteral("ORDER BY 2"));

    PageControl1 = new ui::TPageControl(this, QStringLiteral("PageControl1"));
    TabSheet1 = new ui::TTabSheet(PageControl1, QStringLiteral("TabSheet1"), QStringLiteral("Títulos Pendentes"));
    TabSheet2 = new ui::TTabSheet(PageControl1, QStringLiteral("TabSheet2"), QStringLiteral("Títulos Liquidados"));
    FormColumn(*this).addWidget(PageControl1);
    // buildPendentes must run before buildTipoBaixa, which adds its panel to the layout the first
    // one puts on TabSheet1.
    buildPendentes();
    buildTipoBaixa();
    buildLiquidados();
    buildCheques();
    ligaEventos();

    // These are the texts without any criterion. abreTitulos and AbreTrabalho start from them each
    // time, so conditions replace one another and do not pile up.
    sql_anterior_titulo = Q_Titulo_Aberto->SQL.Text();
    sql_anterior = Q_Recebimento_Titulo->SQL.Text();
    // The work table belongs to this connection: whatever an earlier screen left there goes.
    db::Query::run(Conexao(), QStringLiteral("DELETE FROM ZORVA.WORK_RECEBIMENTO"));
}

TF_Recebimento_Titulo::~TF_Recebimento_Titulo()
{
    if (F_Recebimento_Titulo == this)
        F_Recebimento_Titulo = nullptr;
}

// Looks the connection up by name on each call and throws when it is not registered, so callers
// can use the reference without testing for null.
db::Connection& TF_Recebimento_Titulo::Conexao() const
{
    db::Connection* c = db::Connection::byName(conexao_);
    if (!c)
        throw db::DbError(QStringLiteral("Conexão %1 inexistente.").arg(conexao_));
    return *c;
}

// Creates the inputs of all the criteria side by side in one row. mostraCriterio later shows just
// those of the chosen criterion, and the hidden ones give up their room in the layout.
void TF_Recebimento_Titulo::buildPendentes()
{
    auto* coluna = new QVBoxLayout(TabSheet1);
    auto* painel = new ui::TPanel(TabSheet1, QStringLiteral("Panel1"));
    // The companies and the base date above, the criterion with its inputs below.
    auto* linhas = new QVBoxLayout(painel);
    auto* linha = new QHBoxLayout;
    auto* linhaCriterio = new QHBoxLayout;
    linhas->addLayout(linha);
    linhas->addLayout(linhaCriterio);
    DBLookupComboBox3 = new ui::TComboBox(painel, QStringLiteral("DBLookupComboBox3"));
    DBLookupComboBox1 = new ui::TComboBox(painel, QStringLiteral("DBLookupComboBox1"));
    DataBase = new ui::TcxDateEdit(painel, QStringLiteral("DataBase"));
    ComboBox1 = new ui::TComboBox(painel, QStringLiteral("ComboBox1"));
    ComboBox1->addItems(kCriterios);
    Edit1 = new ui::TEdit(painel, QStringLiteral("Edit1"));
    Edit4 = new ui::TEdit(painel, QStringLiteral("Edit4"));
    Edit2 = new ui::TEdit(painel, QStringLiteral("Edit2"));
    b_cliente = botao(painel, QStringLiteral("b_cliente"), QStringLiteral("..."));
    Label2 = new ui::TLabel(painel, QStringLiteral("Label2"));
    LabelMes = new ui::TLabel(painel, QStringLiteral("LabelMes"), QStringLiteral("Mês &Vencimento"));
    Edit_Mes = new ui::TEdit(painel, QStringLiteral("Edit_Mes"));
    LabelMes->setBuddy(Edit_Mes);
    // Month 0 means no month filter; see the DECODE in b_executaClick.
    Edit_Mes->setText(QStringLiteral("0"));
    DateEdit1 = new ui::TcxDateEdit(painel, QStringLiteral("DateEdit1"));
    DateEdit2 = new ui::TcxDateEdit(painel, QStringLiteral("DateEdit2"));
    b_executa = botao(painel, QStringLiteral("b_executa"), QStringLiteral("&Executa"));
    linha->addWidget(rotuloDe(painel, QStringLiteral("&Empresa"), DBLookupComboBox3));
    linha->addWidget(DBLookupComboBox3, 1);
    linha->addWidget(rotuloDe(painel, QStringLiteral("&Local"), DBLookupComboBox1));
    linha->addWidget(DBLookupComboBox1, 1);
    linha->addWidget(rotuloDe(painel, QStringLiteral("Da&ta Base"), DataBase));
    linha->addWidget(DataBase);
    linhaCriterio->addWidget(rotuloDe(painel, QStringLiteral("&Critério"), ComboBox1));
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox1, Edit1, Edit4, Edit2, b_cliente})
        linhaCriterio->addWidget(w);
    // The client's or agent's name takes the room left.
    linhaCriterio->addWidget(Label2, 1);
    LabelMes->setMinimumWidth(LabelMes->sizeHint().width());
    for (QWidget* w : std::initializer_list<QWidget*>{LabelMes, Edit_Mes, DateEdit1, DateEdit2, b_executa})
        linhaCriterio->addWidget(w);
    linhaCriterio->addStretch();
    // Widths are counted in digits of the current font, here 12, so the boxes keep their capacity
    // when the font changes.
    for (ui::TEdit* e : {Edit1, Edit2})
        e->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0")) * 12);
    Edit4->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0")) * 24);
    Edit_Mes->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0")) * 4);
    coluna->addWidget(painel);
    DBGrid3 = new ui::TDBGrid(TabSheet1, QStringLiteral("DBGrid3"));
    DBGrid3->setDataSource(DS_Titulo_Aberto);
    DBGrid3->setReadOnly(true);
    DBGrid3->setFitColumnsToContent(true);
    DBGrid3->setRowSelect(true);
    const std::pair<const char*, const char*> colunas[] = {
        {"CODIGO_EMPRESA", "Empresa"}, {"SEQUENCIAL_TITULO_RECEBER", "Chave"}, {"CODIGO_ESPECIE", "Espécie"},
        {"NUMERO_TITULO", "Título"}, {"DESCRICAO", "Favorecido"}, {"DATA_VENCIMENTO", "Vencimento"},
        {"VALOR", "Valor"}, {"VALOR_ABERTO", "Valor Aberto"}, {"VALOR_ATUALIZADO", "Valor Atualizado"}};
    // The field names are plain ASCII, but the titles hold accented letters and have to be read as
    // UTF-8.
    for (const auto& [campo, titulo] : colunas)
        DBGrid3->AddColumn(QLatin1String(campo), QString::fromUtf8(titulo));
    coluna->addWidget(DBGrid3);
}

void TF_Recebimento_Titulo::buildTipoBaixa()
{
    // The settlement type and "&Baixar" belong to the open titles.
    auto* painel = new ui::TPanel(TabSheet1, QStringLiteral("Panel2"));
    auto* linha = new QHBoxLayout(painel);
    Edit3 = new ui::TEdit(painel, QStringLiteral("Edit3"));
    b_tipobaixa = botao(painel, QStringLiteral("b_tipobaixa"), QStringLiteral("..."));
    Label4 = new ui::TLabel(painel, QStringLiteral("Label4"));
    b_baixar = botao(painel, QStringLiteral("b_baixar"), QStringLiteral("&Baixar"));
    b_detalhes = botao(painel, QStringLiteral("b_detalhes"), QStringLiteral("&Detalhes"));
    linha->addWidget(rotuloDe(painel, QStringLiteral("T&ipo Baixa"), Edit3));
    Edit3->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0")) * 8);
    linha->addWidget(Edit3);
    linha->addWidget(b_tipobaixa);
    // The type's name takes the room left.
    linha->addWidget(Label4, 1);
    linha->addWidget(b_baixar);
    linha->addWidget(b_detalhes);
    // The cast relies on the vertical layout made by buildPendentes; the panel lands below the
    // grid because it is added after it.
    qobject_cast<QVBoxLayout*>(TabSheet1->layout())->addWidget(painel);
}

// Connects the controls and datasets to the methods. It takes for granted that the settled page
// and its menu already exist, which is why the constructor calls it after the build methods.
void TF_Recebimento_Titulo::ligaEventos()
{
    OnShow = ui::handler(this, &TF_Recebimento_Titulo::FormShow);
    ComboBox1->OnChange = ui::handler(this, &TF_Recebimento_Titulo::ComboBox1Change);
    Edit1->OnExit = ui::handler(this, &TF_Recebimento_Titulo::Edit1Exit);
    Edit4->OnExit = ui::handler(this, &TF_Recebimento_Titulo::Edit4Exit);
    Edit2->OnExit = ui::handler(this, &TF_Recebimento_Titulo::Edit2Exit);
    b_executa->OnClick = ui::handler(this, &TF_Recebimento_Titulo::b_executaClick);
    Edit_Mes->OnExit = ui::handler(this, &TF_Recebimento_Titulo::Edit_MesExit);
    DataBase->OnEnter = ui::handler(this, &TF_Recebimento_Titulo::DataBaseEnter);
    DataBase->OnExit = ui::handler(this, &TF_Recebimento_Titulo::DataBaseExit);
    // Both the exit and a change of the local company lead to the same handler, so the company
    // list follows whether the user picks from the list or only passes through it.
    DBLookupComboBox1->OnExit = ui::handler(this, &TF_Recebimento_Titulo::DBLookupComboBox1CloseUp);
    DBLookupComboBox1->OnChange = ui::handler(this, &TF_Recebimento_Titulo::DBLookupComboBox1CloseUp);
    Edit3->OnExit = ui::handler(this, &TF_Recebimento_Titulo::Edit3Exit);
    b_tipobaixa->OnClick = ui::handler(this, &TF_Recebimento_Titulo::b_tipobaixaClick);
    LigaF3(Edit3, b_tipobaixa);
    b_baixar->OnClick = ui::handler(this, &TF_Recebimento_Titulo::b_baixarClick);
    b_detalhes->OnClick = ui::handler(this, &TF_Recebimento_Titulo::b_detalhesClick);
    PageControl1->OnChange = ui::handler(this, &TF_Recebimento_Titulo::PageControl1Change);
    Q_Recebimento_Titulo->BeforePost = [this](db::Dataset& d) { Q_Recebimento_TituloBeforePost(d); };
    // Runs on each open because AbreTrabalho closes the query and changes its text. FindField is
    // used so that a column absent from the result is passed over.
    Q_Recebimento_Titulo->AfterOpen = [](db::Dataset& d) {
        for (const char* campo : {"VALOR_BRUTO", "VALOR_LIQUIDO", "ACRESCIMOS", "DESCONTOS", "VALOR", "VALOR_ABERTO",
                                  "ACRESCIMO1", "ACRESCIMO2", "DESCONTO1", "DESCONTO2"})
            if (db::Field* f = d.FindField(QLatin1String(campo)))
                f->SetDisplayFormat(QStringLiteral(",0.00"));
    };
    Q_Movimento->AfterInsert = [this](db::Dataset& d) { Q_MovimentoAfterInsert(d); };
    Q_Titulo_Aberto->AfterOpen = [this](db::Dataset& d) { Q_Titulo_AbertoAfterOpen(d); };
    b_cliente->OnClick = ui::handler(this, &TF_Recebimento_Titulo::b_clienteClick);
    LigaF3(Edit2, b_cliente);
    PopupMenu1 = new ui::TPopupMenu(this, QStringLiteral("PopupMenu1"));
    InsereTitulos1 = PopupMenu1->addItem(QStringLiteral("InsereTitulos1"), QStringLiteral("Insere Títulos"), QKeySequence(Qt::Key_Insert));
    InsereTitulos1->setToolTip(QStringLiteral("Tecle insert para inserir um título"));
    InsereTitulos1->OnClick = ui::handler(this, &TF_Recebimento_Titulo::InsereTitulos1Click);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3})
        PopupMenu1->attachTo(w);
    PopupMenu2 = new ui::TPopupMenu(this, QStringLiteral("PopupMenu2"));
    InsereTtulos1 = PopupMenu2->addItem(QStringLiteral("InsereTtulos1"), QStringLiteral("Insere Títulos"), QKeySequence(Qt::Key_Insert));
    InsereTtulos1->setToolTip(QStringLiteral("Tecle insert para inserir um título"));
    InsereTtulos1->OnClick = ui::handler(this, &TF_Recebimento_Titulo::InsereTtulos1Click);
    PopupMenu2->attachTo(Edit4);
    // F9 is added to the menu and also to the form itself with a window-wide context, so it works
    // wherever the focus is and not only while the menu is open.
    ExecutaConsulta1 = new ui::TMenuItem(this, QStringLiteral("ExecutaConsulta1"), QStringLiteral("Executa Consulta"),
                                         QKeySequence(Qt::Key_F9));
    PopupMenu3->addAction(ExecutaConsulta1);
    addAction(ExecutaConsulta1);
    ExecutaConsulta1->setShortcutContext(Qt::WindowShortcut);
    ExecutaConsulta1->OnClick = ui::handler(this, &TF_Recebimento_Titulo::ExecutaConsulta1Click);
    DBGrid3->OnTitleClick = [this](ui::TColumn& coluna) { OrdenaGridPorColuna(*DBGrid3, coluna); };
    DBGrid3->OnCellStyle = [this](const ui::GridRow& linha, ui::TColumn& coluna, ui::TCellStyle& estilo) {
        DBGrid3DrawColumnCell(linha, coluna, estilo);
    };
    // Goes through the button and not straight to b_detalhesClick, so a double click does nothing
    // while the button is disabled.
    DBGrid3->OnDblClick = [this](QObject*) {
        if (b_detalhes->isEnabled())
            b_detalhes->Click();
    };
}

// The same box, button and label serve clients (criterion 2) and agents. Both queries list name,
// code and trade name in that order, so one call fits both. The trade name column is spelled
// differently in the two tables, nome_fantazia and nome_fantasia.
void TF_Recebimento_Titulo::b_clienteClick(QObject*)
{
    const bool cliente = ComboBox1->currentIndex() == 2;
    const QVariant codigo = F_PesquisaGlobal2->Open(
        cliente ? QStringLiteral("SELECT razao_social \"Razão Social\", codigo_cliente \"Código\", nome_fantazia \"Fantasia\""
                                 " FROM ZORVA_FIN.Cliente")
                : QStringLiteral("SELECT razao_social \"Razão Social\", codigo_representante \"Código\", nome_fantasia \"Fantasia\""
                                 " FROM ZORVA_FIN.Representante"),
        2, 1, 1, pgWordSearch);
    // A null result means nothing was chosen, and the code already typed stays.
    if (codigo.isNull())
        return;
    Edit2->setText(codigo.toString());
    // Writing the text from code is not leaving the box, so the exit handler is called by hand to
    // refresh the name beside it.
    Edit2Exit(b_cliente);
}

// Does what leaving the box does, then brings the focus back so that keys can be entered one after
// another. When the title is not found, adicionaTitulo throws and this last step is skipped, but
// it has set the focus itself by then.
void TF_Recebimento_Titulo::InsereTitulos1Click(QObject*)
{
    Edit1Exit(Edit1);
    Edit1->setFocus();
}

void TF_Recebimento_Titulo::InsereTtulos1Click(QObject*)
{
    Edit4Exit(Edit4);
    Edit4->setFocus();
}

// Presses the query button of the page in front. With criteria 0, 1 and 4 b_executa is hidden and
// F9 does nothing there, because those run their query as each title is entered.
void TF_Recebimento_Titulo::ExecutaConsulta1Click(QObject*)
{
    if (PageControl1->ActivePage() == TabSheet2) {
        if (SpeedButton1->isVisible())
            SpeedButton1->Click();
    } else if (b_executa->isVisible()) {
        b_executa->Click();
    }
}

// Refills both lists from the database. The text shown is the name, and the company code travels
// as item data, which EscolheEmpresa, EmpresaEscolhida and EmpresaLocal rely on.
void TF_Recebimento_Titulo::abreEmpresas()
{
    const auto enche = [](ui::TComboBox* lista, db::Dataset* consulta) {
        consulta->Close();
        consulta->Open();
        lista->clear();
        for (consulta->First(); !consulta->Eof(); consulta->Next())
            lista->addItem(consulta->FieldByName(QStringLiteral("NOME")).AsString(),
                           consulta->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
    };
    enche(DBLookupComboBox3, Q_Empresa);
    // In return mode the caller gives the local list the entry 0 of the company list.
    enche(DBLookupComboBox1, devolucao ? Q_Empresa : Q_Local);
}

// findData gives -1 for a company that is not in the list, for instance one the user has no
// permission for; qMax turns that into 0, the first entry.
void TF_Recebimento_Titulo::EscolheEmpresa(ui::TComboBox* lista, int empresa)
{
    lista->setCurrentIndex(qMax(lista->findData(empresa), 0));
}

// With nothing selected the answer is 0, which the queries take as all companies.
int TF_Recebimento_Titulo::EmpresaEscolhida() const
{
    return DBLookupComboBox3->currentIndex() < 0 ? 0 : DBLookupComboBox3->currentData().toInt();
}

// In return mode the answer depends on the cursor of the title grid: it is the local company of
// the current row, and 0 when the query is closed or empty. Otherwise it is the entry selected in
// the list.
int TF_Recebimento_Titulo::EmpresaLocal() const
{
    if (devolucao)
        return Q_Titulo_Aberto->Active() && !Q_Titulo_Aberto->IsEmpty()
                   ? Q_Titulo_Aberto->FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).AsInteger()
                   : 0;
    return DBLookupComboBox1->currentIndex() < 0 ? 0 : DBLookupComboBox1->currentData().toInt();
}

// Brings the screen to its starting state. The lists have to be filled before a company can be
// selected in them.
void TF_Recebimento_Titulo::FormShow(QObject* Sender)
{
    TF_Single_Form::FormShow(Sender);
    PageControl1->setActivePage(TabSheet1);
    abreEmpresas();
    // The aggregate gives a row even for a user without an employee record, and NVL makes that
    // case 0, so no right to cancel is the default.
    const QVariant funcionario = db::Query::scalar(
        Conexao(), QStringLiteral("SELECT NVL(MAX(cancelar_liquidacao), 0) FROM ZORVA_RH.FUNCIONARIO WHERE UPPER(username) = UPPER(USER)"));
    permite_cancelar = funcionario.toInt();
    B_Imprime->setVisible(false);
    // Return mode opens with all companies and runs the query at once. The defaults below are
    // skipped, so the base date, criterion and inputs are used as the caller left them.
    if (devolucao) {
        EscolheEmpresa(DBLookupComboBox3, 0);
        EscolheEmpresa(DBLookupComboBox1, 0);
        b_executaClick(this);
        return;
    }
    // The order counts: the change handler of the local list copies its company into
    // DBLookupComboBox3, so setting that list to 0 has to come afterwards.
    EscolheEmpresa(DBLookupComboBox1,
                   db::Query::scalar(Conexao(), QStringLiteral("SELECT ZORVA.PKG_ZORVA.Get_Empresa FROM DUAL")).toInt());
    EscolheEmpresa(DBLookupComboBox3, 0);
    DataBase->setDate(ui::Now().date());
    v_data_base = DataBase->Date();
    ComboBox1->setCurrentIndex(0);
    // Called directly because the handler also empties the gathered titles and closes the query,
    // which is needed even when the list already stood on entry 0.
    ComboBox1Change(this);
    b_detalhes->setEnabled(false);
    b_baixar->setEnabled(false);
    DataBase->setFocus();
}

// The run button is shown for the criteria that need several inputs (2, 3 and 5). The single-title
// criteria share no button, since leaving their box is what starts the search. Edit4 serves both 1
// and 4.
void TF_Recebimento_Titulo::mostraCriterio(int criterio)
{
    const bool pessoa = criterio == 2 || criterio == 5;
    Edit1->setVisible(criterio == 0);
    Edit4->setVisible(criterio == 1 || criterio == 4);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit2, b_cliente, Label2, LabelMes, Edit_Mes})
        w->setVisible(pessoa);
    DateEdit1->setVisible(criterio == 3);
    DateEdit2->setVisible(criterio == 3);
    b_executa->setVisible(pessoa || criterio == 3);
}

// Deletes only the rows under this screen's key, so lists kept under other keys, such as the
// promissory notes' key 0, are left alone.
void TF_Recebimento_Titulo::limpaTitulosReunidos()
{
    db::Query::run(Conexao(), QStringLiteral("DELETE FROM ZORVA.CLAUSULA_IN WHERE CHAVE = :chave"),
                   {{QStringLiteral("chave"), kChaveTitulosReunidos}});
}

// A new criterion starts from nothing: gathered titles are deleted and the grid is closed, so
// results of two criteria never mix.
void TF_Recebimento_Titulo::ComboBox1Change(QObject*)
{
    criterioAtual_ = ComboBox1->currentIndex();
    limpaTitulosReunidos();
    Q_Titulo_Aberto->Close();
    b_detalhes->setEnabled(false);
    mostraCriterio(criterioAtual_);
}

// The one place that builds the title query. The condition is glued after the WHERE of the base
// text, so it has to begin with AND and name columns through V. Condition and parameters are also
// remembered in members, and a filled condicaoTitulos_ tells Reativa_Sql that there is a query to
// repeat.
void TF_Recebimento_Titulo::abreTitulos(const QString& condicao, const std::vector<std::pair<QString, QVariant>>& parametros)
{
    Q_Titulo_Aberto->Close();
    Q_Titulo_Aberto->SQL.SetText(sql_anterior_titulo + condicao);
    condicaoTitulos_ = condicao;
    parametrosTitulos_ = parametros;
    parametrosTitulos_.push_back({QStringLiteral("EMPRESA"), EmpresaEscolhida()});
    // In return mode EmpresaLocal() would read the dataset closed a few lines above, so 0, any
    // local company, is passed outright.
    parametrosTitulos_.push_back({QStringLiteral("LOCAL"), devolucao ? 0 : EmpresaLocal()});
    // With a base date of 15/03 a title due on 10/03 shows 5 days late, and one due on 20/03 shows
    // 0, since the query cuts negative differences off at 0.
    parametrosTitulos_.push_back({QStringLiteral("DATA_BASE"), QDateTime(DataBase->Date(), QTime(0, 0))});
    for (const auto& [nome, valor] : parametrosTitulos_)
        Q_Titulo_Aberto->ParamByName(nome).SetValue(valor);
    Q_Titulo_Aberto->Open();
}

// Looks one title up by key, number or barcode, adds its key to the gathered list and reopens the
// grid with the list so far. An unknown title shows a message and throws Abort, which also ends
// the handler that called it.
void TF_Recebimento_Titulo::adicionaTitulo(ui::TEdit* entrada, int criterio)
{
    const QString texto = entrada->text().trimmed();
    // This runs on each exit from the box, so an empty one has to pass quietly. For a key, text
    // that is not a number converts to 0 and is ignored in the same way.
    if (texto.isEmpty() || (criterio == 0 && texto.toLongLong() == 0))
        return;
    QString condicao;
    QString mensagem;
    QVariant valor = texto;
    switch (criterio) {
    case 0:
        condicao = QStringLiteral("sequencial_titulo_receber = :valor AND data_baixa IS NULL");
        mensagem = QStringLiteral("Título receber inexistente nesta empresa ou já liquidado !");
        valor = texto.toLongLong();
        break;
    case 1:
        condicao = QStringLiteral("numero_titulo = :valor AND data_baixa IS NULL");
        mensagem = QStringLiteral("Título receber inexistente nesta empresa ou já liquidado!");
        break;
    // Unlike the other two, the barcode search does not ask for an empty data_baixa, and so its
    // message says nothing of settled titles. A settled one is accepted here, and the view behind
    // the grid decides whether it is shown.
    default:
        condicao = QStringLiteral("numero_titulo_banco = :valor");
        mensagem = QStringLiteral("Título receber inexistente nesta empresa!");
        break;
    }
    // MIN always gives one row: null when nothing matches, and the lowest key when several titles
    // share a number, so keys 120 and 135 give 120. The local company must match exactly; 0 has no
    // special meaning for it here, while for the company it still means all.
    const QVariant chave = db::Query::scalar(
        Conexao(),
        QStringLiteral("SELECT MIN(sequencial_titulo_receber) FROM ZORVA_FIN.TITULO_RECEBER WHERE ") + condicao
            + QStringLiteral(" AND (codigo_empresa = :empresa OR :empresa = 0) AND codigo_empresa_local = :local"),
        {{QStringLiteral("valor"), valor}, {QStringLiteral("empresa"), EmpresaEscolhida()}, {QStringLiteral("local"), EmpresaLocal()}});
    if (chave.isNull()) {
        ui::MessageDlg(mensagem, ui::mtError, ui::mbOK);
        entrada->setFocus();
        throw ui::Abort();
    }
    db::Query::run(Conexao(), QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:chave, :numero)"),
                   {{QStringLiteral("chave"), kChaveTitulosReunidos}, {QStringLiteral("numero"), chave}});
    // IN tests membership, so a key that stands twice in the list still gives one row in the grid.
    abreTitulos(QStringLiteral("AND V.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = :REUNIDOS)"),
                {{QStringLiteral("REUNIDOS"), kChaveTitulosReunidos}});
    // The box is emptied before the focus returns. If the text stayed, the next exit would look up
    // and add the same title again.
    entrada->clear();
    entrada->setFocus();
}

void TF_Recebimento_Titulo::Edit1Exit(QObject*)
{
    adicionaTitulo(Edit1, 0);
}

// One box serves two criteria, so the number has to be taken from the list: 1 searches the title
// number, anything else the barcode.
void TF_Recebimento_Titulo::Edit4Exit(QObject*)
{
    adicionaTitulo(Edit4, ComboBox1->currentIndex() == 1 ? 1 : 4);
}

// Shows the name for the typed code. A code that is empty or not numeric is searched as 0, and no
// match leaves the label empty.
void TF_Recebimento_Titulo::Edit2Exit(QObject*)
{
    const bool cliente = ComboBox1->currentIndex() == 2;
    Label2->setCaption(
        db::Query::scalar(Conexao(),
                          cliente ? QStringLiteral("SELECT razao_social FROM ZORVA_FIN.Cliente WHERE codigo_cliente = :codigo")
                                  : QStringLiteral("SELECT razao_social FROM ZORVA_FIN.Representante WHERE codigo_representante = :codigo"),
                          {{QStringLiteral("codigo"), Edit2->text().trimmed().toLongLong()}})
            .toString());
}

// Called for each cell; it turns the text white on selected rows and leaves the other rows with
// the style they came with.
void TF_Recebimento_Titulo::DBGrid3DrawColumnCell(const ui::GridRow& Row, ui::TColumn&, ui::TCellStyle& Style)
{
    if (DBGrid3->selectionModel()->isRowSelected(Row.Index(), QModelIndex()))
        Style.FontColor = ui::clWhite;
}

// Runs the query for a person (criteria 2 and 5) or, for any other criterion, for the period. The
// grid is closed first, so if the person branch finds no code the old result is not left on
// screen.
void TF_Recebimento_Titulo::b_executaClick(QObject*)
{
    Q_Titulo_Aberto->Close();
    const int criterio = ComboBox1->currentIndex();
    if (criterio != 2 && criterio != 5) {
        // The order is checked only when both dates are filled in. A start after the end clears
        // the start date, puts the focus there and aborts before any query is run.
        if (DateEdit1->Date().isValid() && DateEdit2->Date().isValid() && DateEdit2->Date() < DateEdit1->Date()) {
            ui::MessageDlg(QStringLiteral("Data Inicial não pode ser maior que Data Final !"), ui::mtError, ui::mbOK);
            DateEdit1->setDate(QDate());
            DateEdit1->setFocus();
            throw ui::Abort();
        }
        abreTitulos(QStringLiteral(" AND (V.DATA_VENCIMENTO BETWEEN :INICIAL AND :FINAL) "),
                    {{QStringLiteral("INICIAL"), QDateTime(DateEdit1->Date(), QTime(0, 0))},
                     {QStringLiteral("FINAL"), QDateTime(DateEdit2->Date(), QTime(0, 0))}});
    } else {
        const qint64 codigo = Edit2->text().trimmed().toLongLong();
        if (codigo != 0) {
            // The month is forced into 0 to 12 and sent as two digits: 3 becomes '03' and finds
            // March of any year, 15 becomes '12', and empty or non-numeric text becomes '00'. For
            // '00' the DECODE compares the month with itself, which lets every due month through.
            const int mes = qBound(0, Edit_Mes->text().trimmed().toInt(), 12);
            abreTitulos((criterio == 2 ? QStringLiteral("AND V.CODIGO_CLIENTE = :codigo ")
                                       : QStringLiteral("AND V.CODIGO_REPRESENTANTE = :codigo "))
                            + QStringLiteral("AND TO_CHAR(V.Data_Vencimento, 'MM') = DECODE( :MES, '00', TO_CHAR(V.Data_Vencimento, 'MM'), :MES ) "),
                        {{QStringLiteral("codigo"), codigo}, {QStringLiteral("MES"), QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'))}});
        }
    }
    PageControl1->setActivePage(TabSheet1);
}

// Leaving the month box is enough to start the query, without pressing the button.
void TF_Recebimento_Titulo::Edit_MesExit(QObject* Sender)
{
    b_executaClick(Sender);
}

// Repeats the last title query for a new base date, so that fine, interest and updated value are
// computed again. Only DATA_BASE is set; companies and criterion keep the values they were bound
// with, and a company chosen since then counts from the next full query. Nothing is opened before
// a first query has been run.
void TF_Recebimento_Titulo::Reativa_Sql()
{
    if (!Q_Titulo_Aberto->SQL.Text().isEmpty() && !condicaoTitulos_.isEmpty()) {
        Q_Titulo_Aberto->Close();
        Q_Titulo_Aberto->ParamByName(QStringLiteral("DATA_BASE")).SetValue(QDateTime(DataBase->Date(), QTime(0, 0)));
        Q_Titulo_Aberto->Open();
    }
    b_detalhes->setEnabled(PageControl1->ActivePage() == TabSheet1 && Q_Titulo_Aberto->Active() && !Q_Titulo_Aberto->IsEmpty());
}

void TF_Recebimento_Titulo::DataBaseEnter(QObject*)
{
    v_data_base = DataBase->Date();
}

// Compares with the date stored on entry, so merely passing through the box does not run the query
// again. The stored date is renewed before the reload, and a second exit with the same date does
// nothing.
void TF_Recebimento_Titulo::DataBaseExit(QObject*)
{
    if (DataBase->Date() == v_data_base)
        return;
    v_data_base = DataBase->Date();
    Reativa_Sql();
}

// Copies the local company into the company list. Return mode is left out, because both lists
// stand on all companies there.
void TF_Recebimento_Titulo::DBLookupComboBox1CloseUp(QObject*)
{
    if (devolucao)
        return;
    // Leaving for one of the dates keeps the company list as it is.
    const QWidget* destino = QApplication::focusWidget();
    // The focus may lie on a part inside a date box and not on the box itself, hence the ancestor
    // test. Without a focused widget the copy goes ahead.
    for (const QWidget* data : std::initializer_list<const QWidget*>{DataBase, DateEdit1, DateEdit2, DateEdit3, DateEdit4})
        if (destino && (destino == data || data->isAncestorOf(destino)))
            return;
    EscolheEmpresa(DBLookupComboBox3, EmpresaLocal());
}

// Runs after every open of the title query, so the details button follows the result whichever
// path opened it. Names absent from the result are passed over by FindField.
void TF_Recebimento_Titulo::Q_Titulo_AbertoAfterOpen(db::Dataset& DataSet)
{
    for (const char* campo : {"VALOR", "VALOR_RECEBIDO", "VALOR_ABERTO", "VALOR_ATUALIZADO", "ACRESCIMO1", "DESCONTO1"})
        if (db::Field* f = DataSet.FindField(QLatin1String(campo)))
            f->SetDisplayFormat(QStringLiteral("##,###,##0.00"));
    b_detalhes->setEnabled(!DataSet.IsEmpty());
}

// Details belong to the open titles, so the button is off on the settled page. On the way there
// the method prepares that page: dates, settlement types and, if possible, a first query.
void TF_Recebimento_Titulo::PageControl1Change(QObject*)
{
    if (PageControl1->ActivePage() == TabSheet1) {
        b_detalhes->setEnabled(Q_Titulo_Aberto->Active() && !Q_Titulo_Aberto->IsEmpty());
        return;
    }
    b_detalhes->setEnabled(false);
    // The period is carried over only while both dates of the settled page are empty and the
    // criterion is the period, so dates the user entered there are not overwritten.
    if (!DateEdit3->Date().isValid() && !DateEdit4->Date().isValid() && ComboBox1->currentIndex() == 3) {
        DateEdit3->setDate(DateEdit1->Date());
        DateEdit4->setDate(DateEdit2->Date());
    }
    // The types are loaded on the first visit; as long as the query stays open, later visits keep
    // the list and the selected entry.
    if (!Q_Tipo_Baixa->Active()) {
        Q_Tipo_Baixa->Open();
        DBLookupComboBox2->clear();
        for (Q_Tipo_Baixa->First(); !Q_Tipo_Baixa->Eof(); Q_Tipo_Baixa->Next())
            DBLookupComboBox2->addItem(Q_Tipo_Baixa->FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                                       Q_Tipo_Baixa->FieldByName(QStringLiteral("CODIGO_TIPO_BAIXA")).AsInteger());
        // Selects the entry with code 0, or the first one if the list has no such code.
        DBLookupComboBox2->setCurrentIndex(qMax(DBLookupComboBox2->findData(0), 0));
    }
    // Starts by itself only when no result is open yet and both dates are known; returning to the
    // page keeps the result already there.
    if (!Q_Baixa->Active() && DateEdit3->Date().isValid() && DateEdit4->Date().isValid())
        SpeedButton1Click(SpeedButton1);
}

// Translates the four account numbers of a work row into keys before it is stored. Throwing Abort
// here stops the post, and the row stays in edit for correction.
void TF_Recebimento_Titulo::Q_Recebimento_TituloBeforePost(db::Dataset& DataSet)
{
    const int local = EmpresaLocal();
    const std::tuple<const char*, const char*, const char*> contas[] = {{"CONTA_CA1", "CONTA_ACRESCIMO1", "ACRESCIMO1"},
                                                                        {"CONTA_CA2", "CONTA_ACRESCIMO2", "ACRESCIMO2"},
                                                                        {"CONTA_CD1", "CONTA_DESCONTO1", "DESCONTO1"},
                                                                        {"CONTA_CD2", "CONTA_DESCONTO2", "DESCONTO2"}};
    for (const auto& [numero, chave, valor] : contas) {
        const QVariant conta = DataSet.FieldByName(QLatin1String(numero)).Value();
        const QVariant resolvida = ChaveContaContabil(Conexao(), conta, local);
        // An amount is never stored on an account number that names no account of the company.
        const bool exigida = modificandoContas_ || DataSet.FieldByName(QLatin1String(valor)).AsFloat() > 0;
        // An unknown account is refused if its amount is above 0 or while modificandoContas_ is
        // set. With DESCONTO1 at 5.00 and a number that does not exist, the post stops; with 0.00
        // and the flag off it goes on without a key. A null, blank or 0 account is not refused
        // here, whatever the amount.
        if (exigida && resolvida.isNull() && !conta.isNull() && !conta.toString().trimmed().isEmpty()
            && conta.toDouble() != 0) {
            ui::MessageDlg(QStringLiteral("Conta contábil %1 inexistente nesta empresa !").arg(conta.toString()), ui::mtError, ui::mbOK);
            throw ui::Abort();
        }
        // Written even when null, so that a key from an earlier account number does not survive
        // after the number was cleared.
        DataSet.FieldByName(QLatin1String(chave)).SetValue(resolvida);
    }
}

// The movement takes its company from the current work row, so Q_Recebimento_Titulo has to be open
// and on the right record before a movement is inserted.
void TF_Recebimento_Titulo::Q_MovimentoAfterInsert(db::Dataset& DataSet)
{
    DataSet.FieldByName(QStringLiteral("CODIGO_EMPRESA"))
        .SetValue(Q_Recebimento_Titulo->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
}

// Opens the work rows with one more condition, which must begin with AND because the base text
// ends inside its WHERE. A condition that uses :TITULO needs the second argument; for a condition
// without it, null leaves the parameter alone.
void TF_Recebimento_Titulo::AbreTrabalho(const QString& condicao, const QVariant& titulo)
{
    Q_Recebimento_Titulo->Close();
    Q_Recebimento_Titulo->SQL.SetText(sql_anterior + condicao);
    Q_Recebimento_Titulo->SetUpdateObject(Upd_Recebimento_Titulo);
    if (!titulo.isNull())
        Q_Recebimento_Titulo->ParamByName(QStringLiteral("TITULO")).SetValue(titulo);
    Q_Recebimento_Titulo->Open();
}

// Shows the current title in the editor of the title list, with its controls disabled before the
// record is loaded. The list form is created only to supply the dataset and the editor, and it
// lasts until this method ends.
void TF_Recebimento_Titulo::b_detalhesClick(QObject*)
{
    if (!Q_Titulo_Aberto->Active() || Q_Titulo_Aberto->IsEmpty())
        return;
    TTemporario<TF_Titulo_Receber_Novo> lista(F_Titulo_Receber_Novo, new TF_Titulo_Receber_Novo(this));
    db::Dataset& titulos = *lista->Q_Titulo_Receber;
    titulos.Close();
    titulos.ParamByName(QStringLiteral("empresa")).SetValue(Q_Titulo_Aberto->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    titulos.ParamByName(QStringLiteral("chave")).SetValue(Q_Titulo_Aberto->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value());
    // All three states are switched on so that the title is found whether it is open, settled or
    // overdue.
    for (const char* situacao : {"aberto", "liquidado", "vencido"})
        titulos.ParamByName(QLatin1String(situacao)).SetValue(QStringLiteral("S"));
    titulos.Open();
    // The list applies its own query, and if that gives no row there is nothing to show.
    if (titulos.IsEmpty())
        return;
    TF_Titulo_Receber_Novo_Detalhe* editor = lista->Detalhe();
    editor->DesabilitaControles();
    editor->AlteraRegistro(titulos);
}

// Opens the screen as a modal window, so the call comes back once the user has closed it; the
// temporary holder ties the form's life to this function and to the global pointer.
void AbreRecebimentoTitulo(QWidget* owner)
{
    TTemporario<TF_Recebimento_Titulo> tela(F_Recebimento_Titulo, new TF_Recebimento_Titulo(owner));
    tela->ShowModal();
}

} // namespace zorva
