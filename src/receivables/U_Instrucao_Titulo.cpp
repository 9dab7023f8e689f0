#include "U_Instrucao_Titulo.h"

#include "U_Instrucao_Titulo_Detalhe.h"
#include "cte/U_CteApoio.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QGridLayout>
#include <functional>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

TF_Instrucao_Titulo* F_Instrucao_Titulo = nullptr;

namespace {

const QString kAtencao = QStringLiteral(".:: Atenção ::.");
const QString kNenhum = QStringLiteral("< Nenhum >");

// Open titles with the columns the search offers; the markers frame the search's condition.
const QString kSqlTitulos = QStringLiteral(
    "SELECT /*PRG #4104*/ T.SEQUENCIAL_TITULO_RECEBER \"Chave\", T.NUMERO_TITULO \"Numero\",\n"
    "       T.CODIGO_EMPRESA \"Codigo Empresa\", T.SEQUENCIAL_ESPECIE_TITULO \"Especie\",\n"
    "       SUBSTR(NVL(E.NOME, EMP.DESCRICAO), 1, 40) \"Favorecido\", T.DATA_VENCIMENTO \"Vencimento\",\n"
    "       T.VALOR \"Valor\", T.CODIGO_CLIENTE \"Codigo Cliente\", T.DATA_EMISSAO \"Data Emissão\",\n"
    "       T.ORIGEM \"Origem\", T.CODIGO_BANCO \"Codigo Banco\", T.ABATIMENTO, T.NUMERO_TITULO_BANCO,\n"
    "       T.SEQUENCIAL_BORDERO \"Borderô\",\n"
    "       ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO\n"
    "  FROM ZORVA_FIN.TITULO_RECEBER T\n"
    "  LEFT JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE\n"
    "  LEFT JOIN ZORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_GER.EMPENHO EMP ON EMP.CODIGO_EMPENHO = T.CODIGO_EMPENHO\n"
    " WHERE T.DATA_BAIXA IS NULL\n"
    "   AND (:empresa = 0 OR T.CODIGO_EMPRESA = :empresa)\n"
    "   AND (:codigo_empresa_local = 0 OR T.CODIGO_EMPRESA_LOCAL = :codigo_empresa_local)\n");
const QString kPeriodoVencimento = QStringLiteral(
    "   AND TRUNC(T.DATA_VENCIMENTO) BETWEEN TRUNC(:data_inicial) AND TRUNC(:data_final)\n");
const QString kPeriodoEmissao = QStringLiteral(
    "   AND TRUNC(T.DATA_EMISSAO) BETWEEN TRUNC(:data_inicial) AND TRUNC(:data_final)\n");

// Open titles of orders whose loading-list folder is closed, of a species charged through a bank
// remittance and a boleto collection species, that have no instruction going to the bank yet.
const QString kSqlPastasFechadas = QStringLiteral(
    "SELECT /*PRG #4104*/ T.SEQUENCIAL_TITULO_RECEBER \"Chave\", T.NUMERO_TITULO \"Numero\",\n"
    "       T.CODIGO_EMPRESA \"Codigo Empresa\", E.CODIGO_ESPECIE \"Especie\",\n"
    "       SUBSTR(ZORVA_FIN.DESCRICAO_TITULO_RECEBER(T.SEQUENCIAL_TITULO_RECEBER), 1, 40) \"Favorecido\",\n"
    "       T.DATA_VENCIMENTO \"Vencimento\", T.VALOR \"Valor\", T.CODIGO_CLIENTE \"Codigo Cliente\",\n"
    "       T.DATA_EMISSAO \"Data Emissão\", T.ORIGEM \"Origem\", T.CODIGO_BANCO \"Codigo Banco\", T.ABATIMENTO,\n"
    "       T.NUMERO_TITULO_BANCO, T.SEQUENCIAL_BORDERO \"Borderô\",\n"
    "       ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO\n"
    "  FROM ZORVA_FIN.TITULO_RECEBER T\n"
    "  JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
    "  JOIN ZORVA_FIN.ESPECIE_COBRANCA C ON C.CODIGO_ESPECIE = T.ID_ESPECIE_COBRANCA\n"
    " WHERE T.DATA_BAIXA IS NULL\n"
    "   AND (:empresa = 0 OR T.CODIGO_EMPRESA = :empresa)\n"
    "   AND (:codigo_empresa_local = 0 OR T.CODIGO_EMPRESA_LOCAL = :codigo_empresa_local)\n"
    "   AND E.REMESSA_BANCARIA = 1 AND C.TIPO = 'CO'\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER R\n"
    "                 JOIN ZORVA_VEN.ITEM_ROMANEIO I ON I.NUMERO_PEDIDO = R.NUMERO_PEDIDO\n"
    "                 JOIN ZORVA_VEN.ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = I.SEQUENCIAL_ROMANEIO\n"
    "                WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND RO.DATA_BAIXA IS NOT NULL)\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZORVA_FIN.INSTRUCAO_TITULO IT\n"
    "                     JOIN ZORVA_FIN.INSTRUCAO_COBRANCA IC ON IC.CODIGO_INSTRUCAO_COBRANCA = IT.CODIGO_INSTRUCAO_COBRANCA\n"
    "                    WHERE IT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND IC.GERA_REMESSA = 1)\n");
const QString kEspeciePastas = QStringLiteral("   AND E.CODIGO_ESPECIE = :CODIGO_ESPECIE\n");

const QString kMarcaWhere = QStringLiteral("/* Clausula WHERE */");
const QString kMarcaOrderBy = QStringLiteral("/* Clausula ORDER BY */");
const QString kMarcaOrderByT = QStringLiteral("/* Clausula ORDER BY T */");

const QString kSqlInstrucao = QStringLiteral(
    "SELECT /*PRG #4104*/ DESCRICAO, CAMPO_MODIFICACAO, NVL(COMPLEMENTO, 0) COMPLEMENTO, TIPO_COMPLEMENTO,\n"
    "       ZORVA_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) PERMISSAO\n"
    "  FROM ZORVA_FIN.INSTRUCAO_COBRANCA WHERE CODIGO_INSTRUCAO_COBRANCA = :codigo");

const QString kSqlContas = QStringLiteral(
    "SELECT /*PRG #4104*/ C.NUMERO_CONTA \"Número\", C.NOME \"Descrição\", B.CODIGO_BANCO \"Banco\", B.NOME \"Nome Banco\",\n"
    "       A.SEQUENCIAL_AGENCIA \"Agência\", A.NOME \"Nome Agência\", C.SEQUENCIAL_CONTA_CORRENTE \"Chave\"\n"
    "  FROM ZORVA_FIN.CONTA_CORRENTE C\n"
    "  JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
    "  JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO\n"
    " WHERE B.CODIGO_BANCO = :banco\n"
    "   AND (C.CODIGO_EMPRESA = :local\n"
    "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :local))\n");

// Who gave the instruction and when, as the title editor's instruction tab writes them: the tab
// shows the creating user and deletes the title-updating instructions by their creation order.
const QString kSqlInsereInstrucao = QStringLiteral(
    "INSERT INTO ZORVA_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, CODIGO_INSTRUCAO_COBRANCA,\n"
    "  SEQUENCIAL_TITULO_RECEBER, DATA, USUARIO, COMPLEMENTO, OBSERVACAO, SEQ_CONTA_CORRENTE, DATA_CRIACAO, USUARIO_CRIACAO)\n"
    "VALUES (:chave, :instrucao, :titulo, TRUNC(:data), UID, :complemento, :observacao, :conta, SYSDATE, USER)");

void erro(const QString& texto, QWidget* foco)
{
    ui::MessageDlg(texto, ui::mtError, ui::mbOK);
    if (foco && foco->isEnabled())
        foco->setFocus();
    throw ui::Abort();
}

void aviso(const QString& texto, QWidget* foco, ui::TMsgDlgType tipo = ui::mtWarning)
{
    ui::MessageBox(texto, kAtencao, ui::mbOK, tipo);
    if (foco && foco->isEnabled())
        foco->setFocus();
}

QString semPermissao(const QString& descricao)
{
    return QStringLiteral("Operação não permitida! Usuário: \"") + UsuarioBanco()
           + QStringLiteral("\", não tem permissão na instrução de cobrança: \"") + descricao
           + QStringLiteral("\".  Por favor, verifique");
}

ui::TSpeedButton* botao(QWidget* pai, const char* nome, const QString& titulo)
{
    auto* b = new ui::TSpeedButton(pai, QString::fromLatin1(nome));
    b->setCaption(titulo);
    return b;
}

db::Dataset* consulta(QObject* dono, const char* nome)
{
    auto* q = new db::Dataset(dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->SetConnection(&BaseDados());
    return q;
}

// Binds the parameters a title statement uses, from the values the screen holds.
void atribui(db::Dataset& q, const QString& nome, const QVariant& valor)
{
    if (q.GetParams().FindParam(nome))
        q.ParamByName(nome).SetValue(valor);
}

// The older lookup over `sql` (the typed word is :WordSearch when `palavra`); the chosen row's
// column goes into the edit. True when a row was chosen.
bool escolhe(ui::TEdit* edit, const QString& sql, int coluna, bool palavra,
             const std::function<void(db::Dataset&)>& parametros = {})
{
    F_PesquisaGlobal->Query->Close();
    F_PesquisaGlobal->Query->SQL.SetText(sql);
    if (parametros)
        parametros(*F_PesquisaGlobal->Query);
    F_PesquisaGlobal->ResultField = coluna;
    F_PesquisaGlobal->WordSearch = palavra;
    const QVariant escolhido = F_PesquisaGlobal->Open();
    if (escolhido.isNull())
        return false;
    edit->setText(escolhido.toString());
    return true;
}

} // namespace

void TContaCorrente::carregaDados(const QVariant& chave)
{
    db::Query q(BaseDados(), QStringLiteral(
        "SELECT /*PRG #4104*/ C.NUMERO_CONTA, C.NOME, B.CODIGO_BANCO, B.NOME NOME_BANCO, A.SEQUENCIAL_AGENCIA, A.NOME NOME_AGENCIA\n"
        "  FROM ZORVA_FIN.CONTA_CORRENTE C\n"
        "  JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
        "  JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO\n"
        " WHERE C.SEQUENCIAL_CONTA_CORRENTE = :conta"));
    q.bind(QStringLiteral("conta"), chave);
    q.exec();
    if (!q.next()) {
        limpaDados();
        return;
    }
    sequencialContaCorrente = chave.toDouble();
    numeroConta = q.value(0).toString();
    descricaoConta = q.value(1).toString();
    codigoBanco = q.value(2).toDouble();
    nomeBanco = q.value(3).toString();
    codigoAgencia = q.value(4).toString();
    nomeAgencia = q.value(5).toString();
}

void TContaCorrente::limpaDados()
{
    *this = TContaCorrente();
}

TF_Instrucao_Titulo::TF_Instrucao_Titulo(QWidget* owner)
    : TF_Single_Form(owner, QStringLiteral("F_Instrucao_Titulo"))
{
    setCaption(QStringLiteral("Instruções"));
    OnShow = ui::handler(this, &TF_Instrucao_Titulo::FormShow);
    OnCloseQuery = [this](QObject* s, bool& podeFechar) { ui::guarded([&] { FormCloseQuery(s, podeFechar); }); };

    // Instruction, species and account.
    auto* topo = new ui::TPanel(this, QStringLiteral("pnlInstrucao"));
    auto* g = new QGridLayout(topo);
    cbEmpresa = new ui::TComboBox(topo, QStringLiteral("cbEmpresa"));
    Edit_Instrucao = new ui::TEdit(topo, QStringLiteral("Edit_Instrucao"));
    b_instrucao = botao(topo, "b_instrucao", QStringLiteral("..."));
    lbl_Instrucao = new ui::TLabel(topo, QStringLiteral("lbl_Instrucao"), kNenhum);
    Edit_Especie = new ui::TEdit(topo, QStringLiteral("Edit_Especie"));
    b_especie = botao(topo, "b_especie", QStringLiteral("..."));
    lbl_Especie = new ui::TLabel(topo, QStringLiteral("lbl_Especie"), kNenhum);
    g->addWidget(new ui::TLabel(topo, {}, QStringLiteral("Empresa")), 0, 0);
    g->addWidget(cbEmpresa, 0, 1, 1, 3);
    g->addWidget(new ui::TLabel(topo, {}, QStringLiteral("Instrução")), 1, 0);
    g->addWidget(Edit_Instrucao, 1, 1);
    g->addWidget(b_instrucao, 1, 2);
    g->addWidget(lbl_Instrucao, 1, 3);
    g->addWidget(new ui::TLabel(topo, {}, QStringLiteral("Espécie Cobrança")), 2, 0);
    g->addWidget(Edit_Especie, 2, 1);
    g->addWidget(b_especie, 2, 2);
    g->addWidget(lbl_Especie, 2, 3);
    g->setColumnStretch(3, 1);

    pnlContaCorrente = new ui::TPanel(this, QStringLiteral("pnlContaCorrente"));
    auto* gc = new QGridLayout(pnlContaCorrente);
    EdtEmpresaLocal = new ui::TEdit(pnlContaCorrente, QStringLiteral("EdtEmpresaLocal"));
    btnEmpresaLocal = botao(pnlContaCorrente, "btnEmpresaLocal", QStringLiteral("..."));
    lblEmpresaLocal = new ui::TLabel(pnlContaCorrente, QStringLiteral("lblEmpresaLocal"));
    EdtContaCorrente = new ui::TEdit(pnlContaCorrente, QStringLiteral("EdtContaCorrente"));
    btnContaCorrente = botao(pnlContaCorrente, "btnContaCorrente", QStringLiteral("..."));
    lblContaCorrente = new ui::TLabel(pnlContaCorrente, QStringLiteral("lblContaCorrente"));
    lblBanco = new ui::TLabel(pnlContaCorrente, QStringLiteral("lblBanco"));
    lblAgencia = new ui::TLabel(pnlContaCorrente, QStringLiteral("lblAgencia"));
    gc->addWidget(new ui::TLabel(pnlContaCorrente, {}, QStringLiteral("Local")), 0, 0);
    gc->addWidget(EdtEmpresaLocal, 0, 1);
    gc->addWidget(btnEmpresaLocal, 0, 2);
    gc->addWidget(lblEmpresaLocal, 0, 3);
    gc->addWidget(new ui::TLabel(pnlContaCorrente, {}, QStringLiteral("Conta Corrente")), 1, 0);
    gc->addWidget(EdtContaCorrente, 1, 1);
    gc->addWidget(btnContaCorrente, 1, 2);
    gc->addWidget(lblContaCorrente, 1, 3);
    gc->addWidget(new ui::TLabel(pnlContaCorrente, {}, QStringLiteral("Banco")), 2, 0);
    gc->addWidget(lblBanco, 2, 1, 1, 3);
    gc->addWidget(new ui::TLabel(pnlContaCorrente, {}, QStringLiteral("Agência")), 3, 0);
    gc->addWidget(lblAgencia, 3, 1, 1, 3);
    gc->setColumnStretch(3, 1);

    // The title search.
    auto* filtro = new ui::TPanel(this, QStringLiteral("pnlPesquisa"));
    auto* gf = new QGridLayout(filtro);
    cbCampo = new ui::TComboBox(filtro, QStringLiteral("cbCampo"));
    cbOperador = new ui::TComboBox(filtro, QStringLiteral("cbOperador"));
    cbOperador->setItems({QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("="),
                          QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")});
    rgCaixa = new ui::TRadioGroup(filtro, QStringLiteral("rgCaixa"));
    rgCaixa->setItems({QStringLiteral("Maiúsculas"), QStringLiteral("Minúsculas"), QStringLiteral("Idêntico")});
    rgCaixa->setItemIndex(0);
    Edit_Pesquisa = new ui::TEdit(filtro, QStringLiteral("Edit_Pesquisa"));
    cbPeriodo = new ui::TCheckBox(filtro, QStringLiteral("cbPeriodo"), QStringLiteral("Período"));
    dtInicial = new ui::TcxDateEdit(filtro, QStringLiteral("dtInicial"));
    dtFinal = new ui::TcxDateEdit(filtro, QStringLiteral("dtFinal"));
    rgData = new ui::TRadioGroup(filtro, QStringLiteral("rgData"));
    rgData->setItems({QStringLiteral("Vencimento"), QStringLiteral("Emissão")});
    rgData->setItemIndex(0);
    cbPastasFechadas = new ui::TCheckBox(filtro, QStringLiteral("cbPastasFechadas"),
                                         QStringLiteral("Todos os Títulos de Pastas Fechadas"));
    cbEspecieTitulo = new ui::TCheckBox(filtro, QStringLiteral("cbEspecieTitulo"), QStringLiteral("Espécie"));
    Edit_EspecieTitulo = new ui::TEdit(filtro, QStringLiteral("Edit_EspecieTitulo"));
    b_especie_titulo = botao(filtro, "b_especie_titulo", QStringLiteral("..."));
    lbl_EspecieTitulo = new ui::TLabel(filtro, QStringLiteral("lbl_EspecieTitulo"));
    B_Pesquisar = botao(filtro, "B_Pesquisar", QStringLiteral("&Pesquisar"));
    B_PesquisarIncluir = botao(filtro, "B_PesquisarIncluir", QStringLiteral("Pesquisar e &Incluir"));
    B_SelecionarTodos = botao(filtro, "B_SelecionarTodos", QStringLiteral("Selecionar &Todos"));
    gf->addWidget(cbCampo, 0, 0);
    gf->addWidget(cbOperador, 0, 1);
    gf->addWidget(Edit_Pesquisa, 0, 2);
    gf->addWidget(rgCaixa, 0, 3);
    gf->addWidget(B_Pesquisar, 0, 4);
    gf->addWidget(B_PesquisarIncluir, 0, 5);
    gf->addWidget(cbPeriodo, 1, 0);
    gf->addWidget(dtInicial, 1, 1);
    gf->addWidget(dtFinal, 1, 2);
    gf->addWidget(rgData, 1, 3);
    gf->addWidget(B_SelecionarTodos, 1, 5);
    auto* pastas = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cbPastasFechadas, cbEspecieTitulo, Edit_EspecieTitulo, b_especie_titulo,
                                                      lbl_EspecieTitulo})
        pastas->addWidget(w);
    pastas->addStretch(1);
    gf->addLayout(pastas, 2, 0, 1, 6);
    gf->setColumnStretch(2, 1);

    Q_Titulo = consulta(this, "Q_Titulo");
    Q_Auxiliar = consulta(this, "Q_Auxiliar");
    DS_Titulo = new db::DataSource(this);
    DS_Titulo->SetDataSet(Q_Titulo);
    DBGrid_Titulo = new ui::TDBGrid(this, QStringLiteral("DBGrid_Titulo"));
    DBGrid_Titulo->setFitColumnsToContent(true);
    DBGrid_Titulo->setDataSource(DS_Titulo);
    DBGrid_Titulo->setReadOnly(true);
    DBGrid_Titulo->setRowSelect(true);
    DBGrid_Titulo->setMultiSelect(true);
    DBGrid_Titulo->OnTitleClick = [this](ui::TColumn& c) { ui::guarded([&] { OrdenaTitulos(c); }); };
    db::Dataset::Chain(Q_Titulo->AfterOpen, [](db::Dataset& d) {
        if (auto* valor = d.FindField(QStringLiteral("Valor")))
            valor->SetDisplayFormat(QStringLiteral(",0.00"));
    });

    // The work list: titles with the instruction they get, kept here until confirmed.
    Q_Instrucao = new db::MemDataset(this);
    Q_Instrucao->setObjectName(QStringLiteral("Q_Instrucao"));
    Q_Instrucao->AddField(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), db::FieldType::Float);
    Q_Instrucao->AddField(QStringLiteral("NUMERO_TITULO"), db::FieldType::String, 30);
    Q_Instrucao->AddField(QStringLiteral("NUMERO_TITULO_BANCO"), db::FieldType::String, 30);
    Q_Instrucao->AddField(QStringLiteral("DATA_VENCIMENTO"), db::FieldType::DateTime);
    Q_Instrucao->AddField(QStringLiteral("VALOR"), db::FieldType::Float).SetDisplayFormat(QStringLiteral(",0.00"));
    Q_Instrucao->AddField(QStringLiteral("FAVORECIDO"), db::FieldType::String, 40);
    Q_Instrucao->AddField(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA"), db::FieldType::Float);
    Q_Instrucao->AddField(QStringLiteral("DATA"), db::FieldType::DateTime).SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Q_Instrucao->AddField(QStringLiteral("USUARIO"), db::FieldType::Float);
    Q_Instrucao->AddField(QStringLiteral("COMPLEMENTO"), db::FieldType::String, 30);
    Q_Instrucao->AddField(QStringLiteral("DESCRICAO_INSTRUCAO"), db::FieldType::String, 40);
    Q_Instrucao->AddField(QStringLiteral("ID_ESPECIE_COBRANCA"), db::FieldType::Float);
    Q_Instrucao->AddField(QStringLiteral("OBSERVACAO"), db::FieldType::String, 1024);
    Q_Instrucao->AddField(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), db::FieldType::Float);
    DS_Instrucao = new db::DataSource(this);
    DS_Instrucao->SetDataSet(Q_Instrucao);
    DBGrid_Instrucao = new ui::TDBGrid(this, QStringLiteral("DBGrid_Instrucao"));
    DBGrid_Instrucao->setFitColumnsToContent(true);
    DBGrid_Instrucao->setDataSource(DS_Instrucao);
    DBGrid_Instrucao->setReadOnly(true);
    DBGrid_Instrucao->setRowSelect(true);
    DBGrid_Instrucao->AddColumn(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), QStringLiteral("Chave"));
    DBGrid_Instrucao->AddColumn(QStringLiteral("NUMERO_TITULO"), QStringLiteral("Número"));
    DBGrid_Instrucao->AddColumn(QStringLiteral("NUMERO_TITULO_BANCO"), QStringLiteral("Número Banco"));
    DBGrid_Instrucao->AddColumn(QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("Vencimento"));
    DBGrid_Instrucao->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"));
    DBGrid_Instrucao->AddColumn(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA"), QStringLiteral("Instrução"));
    DBGrid_Instrucao->AddColumn(QStringLiteral("COMPLEMENTO"), QStringLiteral("Complemento"));
    DBGrid_Instrucao->AddColumn(QStringLiteral("OBSERVACAO"), QStringLiteral("Observação"), 200);

    auto* botoes = new ui::TPanel(this, QStringLiteral("pnlBotoes"));
    auto* hb = new QHBoxLayout(botoes);
    B_Adiciona = botao(botoes, "B_Adiciona", QStringLiteral("&Adiciona"));
    B_Remove = botao(botoes, "B_Remove", QStringLiteral("&Remove"));
    B_Confirmar = botao(botoes, "B_Confirmar", QStringLiteral("&Confirmar"));
    lbl_Total = new ui::TLabel(botoes, QStringLiteral("lbl_Total"), QStringLiteral("0.00"));
    hb->addWidget(B_Adiciona);
    hb->addWidget(B_Remove);
    hb->addWidget(B_Confirmar);
    hb->addStretch(1);
    hb->addWidget(new ui::TLabel(botoes, {}, QStringLiteral("Total")));
    hb->addWidget(lbl_Total);

    auto& coluna = FormColumn(*this);
    coluna.addWidget(topo);
    coluna.addWidget(pnlContaCorrente);
    coluna.addWidget(filtro);
    coluna.addWidget(DBGrid_Titulo, 1);
    coluna.addWidget(botoes);
    coluna.addWidget(DBGrid_Instrucao, 1);
    resize(1100, 820);

    Edit_Instrucao->OnExit = ui::handler(this, &TF_Instrucao_Titulo::Edit_InstrucaoExit);
    b_instrucao->OnClick = ui::handler(this, &TF_Instrucao_Titulo::b_instrucaoClick);
    Edit_Especie->OnExit = ui::handler(this, &TF_Instrucao_Titulo::Edit_EspecieExit);
    b_especie->OnClick = ui::handler(this, &TF_Instrucao_Titulo::b_especieClick);
    EdtEmpresaLocal->OnExit = ui::handler(this, &TF_Instrucao_Titulo::EdtEmpresaLocalExit);
    btnEmpresaLocal->OnClick = ui::handler(this, &TF_Instrucao_Titulo::btnEmpresaLocalClick);
    EdtContaCorrente->OnExit = ui::handler(this, &TF_Instrucao_Titulo::EdtContaCorrenteExit);
    btnContaCorrente->OnClick = ui::handler(this, &TF_Instrucao_Titulo::btnContaCorrenteClick);
    cbPeriodo->OnClick = ui::handler(this, &TF_Instrucao_Titulo::cbPeriodoClick);
    cbPastasFechadas->OnClick = ui::handler(this, &TF_Instrucao_Titulo::cbPastasFechadasClick);
    cbEspecieTitulo->OnClick = ui::handler(this, &TF_Instrucao_Titulo::cbEspecieTituloClick);
    Edit_EspecieTitulo->OnExit = ui::handler(this, &TF_Instrucao_Titulo::Edit_EspecieTituloExit);
    b_especie_titulo->OnClick = ui::handler(this, &TF_Instrucao_Titulo::b_especie_tituloClick);
    B_Pesquisar->OnClick = ui::handler(this, &TF_Instrucao_Titulo::B_PesquisarClick);
    B_PesquisarIncluir->OnClick = ui::handler(this, &TF_Instrucao_Titulo::B_PesquisarIncluirClick);
    B_SelecionarTodos->OnClick = ui::handler(this, &TF_Instrucao_Titulo::B_SelecionarTodosClick);
    B_Adiciona->OnClick = ui::handler(this, &TF_Instrucao_Titulo::B_AdicionaClick);
    B_Remove->OnClick = ui::handler(this, &TF_Instrucao_Titulo::B_RemoveClick);
    B_Confirmar->OnClick = ui::handler(this, &TF_Instrucao_Titulo::B_ConfirmarClick);
    auto f3 = [](ui::TSpeedButton* alvo) {
        return [alvo](QObject*, int& k, Qt::KeyboardModifiers) {
            if (k == Qt::Key_F3 && alvo->isEnabled())
                alvo->Click();
        };
    };
    KeyPreview = true;
    OnKeyDown = [this](QObject*, int& k, Qt::KeyboardModifiers m) {
        ui::TSpeedButton* botao = k == Qt::Key_Insert                                      ? B_Adiciona
                                  : k == Qt::Key_Delete && (m & Qt::ControlModifier) != 0 ? B_Remove
                                                                                          : nullptr;
        if (botao && botao->isEnabled()) {
            k = 0;
            botao->Click();
        }
    };
    Edit_Instrucao->OnKeyDown = f3(b_instrucao);
    Edit_Especie->OnKeyDown = f3(b_especie);
    EdtEmpresaLocal->OnKeyDown = f3(btnEmpresaLocal);
    EdtContaCorrente->OnKeyDown = f3(btnContaCorrente);
    Edit_EspecieTitulo->OnKeyDown = f3(b_especie_titulo);

    // Creation: the base statement is kept, the companies the user may see are listed.
    sql_anterior_titulo = kSqlTitulos;
    sql_apos_pesquisa = sql_anterior_titulo;
    F_Detalhe = new TF_Instrucao_Titulo_Detalhe(*this);
    db::Query empresas(BaseDados(), QStringLiteral(
        "SELECT /*PRG #4104*/ CODIGO_EMPRESA, TEXTO FROM (\n"
        "  SELECT 0 CODIGO_EMPRESA, '<Todas>' TEXTO FROM DUAL\n"
        "  UNION ALL\n"
        "  SELECT CODIGO_EMPRESA, '(' || LPAD(CODIGO_EMPRESA, 2, '0') || ') ' || RAZAO_SOCIAL\n"
        "    FROM ZORVA_FIS.EMPRESA WHERE ZORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1)\n"
        " ORDER BY TEXTO"));
    empresas.exec();
    while (empresas.next())
        cbEmpresa->addItem(empresas.value(1).toString(), empresas.value(0).toInt());
    cbEmpresa->setCurrentIndex(qMax(cbEmpresa->findData(0), 0));
    cbEmpresa->OnChange = [this](QObject*) { ui::guarded([&] { Montar_SQL_Titulo(); }); };
}

TF_Instrucao_Titulo::~TF_Instrucao_Titulo()
{
    if (F_Instrucao_Titulo == this)
        F_Instrucao_Titulo = nullptr;
}

QString TF_Instrucao_Titulo::Truncar(const QString& texto, int tamanho)
{
    return texto.left(tamanho);
}

void TF_Instrucao_Titulo::FormShow(QObject* Sender)
{
    TF_Single_Form::FormShow(Sender);
    filtro_pesquisar_incluir.clear();
    pnlContaCorrente->setVisible(false);
    LimpaClausulaIn(0);
    LimpaClausulaIn(5);
    if (devolucao == 0) {
        lbl_Instrucao->setCaption(kNenhum);
        Montar_SQL_Titulo();
    } else {
        mostraDevolucao();
    }
    lbl_Especie->setCaption(kNenhum);
    Edit_Especie->setEnabled(false);
    b_especie->setEnabled(false);
    cbPeriodoClick(cbPeriodo);
    cbPastasFechadasClick(cbPastasFechadas);
    cbCampo->clear();
    cbCampo->addItems(Q_Titulo->FieldNames());
    cbCampo->setCurrentIndex(qMin(4, cbCampo->count() - 1));
    cbOperador->setCurrentIndex(0);
    Q_Instrucao->CreateDataSet();
    Q_Instrucao->EmptyTable();
    valor_total = 0;
    atualizaTotal();
    codigo_instrucao_parametro = db::Query::scalar(
        BaseDados(), QStringLiteral("SELECT CODIGO_INSTRUCAO_COBRANCA FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"),
        {{QStringLiteral("empresa"), EmpresaAtual()}});
}

TF_Instrucao_Titulo::Instrucao TF_Instrucao_Titulo::leInstrucao()
{
    db::Query q(BaseDados(), kSqlInstrucao);
    q.bind(QStringLiteral("codigo"), Edit_Instrucao->text().trimmed());
    q.exec();
    if (!q.next())
        erro(QStringLiteral("Instrução cobrança inválida !"), Edit_Instrucao);
    Instrucao i{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString()};
    if (q.value(4).toInt() == 0) {
        ui::MessageDlg(semPermissao(i.descricao), ui::mtInformation, ui::mbOK);
        throw ui::Abort();
    }
    return i;
}

void TF_Instrucao_Titulo::Edit_InstrucaoExit(QObject*)
{
    lbl_Instrucao->setCaption(kNenhum);
    if (Edit_Instrucao->text().trimmed().isEmpty())
        return;
    const Instrucao i = leInstrucao();
    lbl_Instrucao->setCaption(i.descricao);
    if (i.campoModificacao == QLatin1String("I")) {
        Edit_Especie->setEnabled(true);
        b_especie->setEnabled(true);
        Edit_Especie->setFocus();
        return;
    }
    Edit_Especie->setEnabled(false);
    b_especie->setEnabled(false);
    for (auto* e : {Edit_Especie, EdtEmpresaLocal, EdtContaCorrente})
        e->clear();
    lbl_Especie->setCaption(kNenhum);
    for (auto* l : {lblEmpresaLocal, lblContaCorrente, lblBanco, lblAgencia})
        l->setCaption({});
    contaCorrenteSelecionada.limpaDados();
    pnlContaCorrente->setVisible(false);
    if (cbCampo->isEnabled())
        cbCampo->setFocus();
}

void TF_Instrucao_Titulo::b_instrucaoClick(QObject*)
{
    QString sql = QStringLiteral(
        "SELECT /*PRG #4104*/ UPPER(DESCRICAO) \"Descrição\", CODIGO_INSTRUCAO_COBRANCA \"Código\"\n"
        "  FROM ZORVA_FIN.INSTRUCAO_COBRANCA\n"
        " WHERE ZORVA_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) = 1\n"
        "   AND UPPER(DESCRICAO) LIKE :WordSearch\n");
    if (!codigo_instrucao_parametro.isNull())
        sql += QStringLiteral("   AND CODIGO_INSTRUCAO_COBRANCA <= :limite\n");
    if (escolhe(Edit_Instrucao, sql + QStringLiteral(" ORDER BY 1"), 2, true, [this](db::Dataset& q) {
            if (!codigo_instrucao_parametro.isNull())
                q.ParamByName(QStringLiteral("limite")).SetValue(codigo_instrucao_parametro);
        }))
        Edit_InstrucaoExit(Edit_Instrucao);
}

void TF_Instrucao_Titulo::Edit_EspecieExit(QObject*)
{
    if (Edit_Especie->text().trimmed().isEmpty()) {
        ui::MessageDlg(QStringLiteral("É necessário selecionar uma Espécie Cobrança!"), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    db::Query q(BaseDados(), QStringLiteral("SELECT DESCRICAO, TIPO FROM ZORVA_FIN.ESPECIE_COBRANCA WHERE CODIGO_ESPECIE = :especie"));
    q.bind(QStringLiteral("especie"), Edit_Especie->text().trimmed());
    q.exec();
    const bool existe = q.next();
    lbl_Especie->setCaption(existe ? q.value(0).toString() : kNenhum);
    pnlContaCorrente->setVisible(existe && q.value(1).toString() == QLatin1String("CO"));
    if (!pnlContaCorrente->isVisible())
        contaCorrenteSelecionada.limpaDados();
    if (devolucao == 1)
        instrucaoDevolucao();
}

void TF_Instrucao_Titulo::b_especieClick(QObject*)
{
    if (escolhe(Edit_Especie, QStringLiteral(
        "SELECT /*PRG #4104*/ CODIGO_ESPECIE \"Código\", DESCRICAO \"Descrição\" FROM ZORVA_FIN.ESPECIE_COBRANCA"
        " WHERE UPPER(DESCRICAO) LIKE :WordSearch ORDER BY 1"), 1, true))
        Edit_EspecieExit(Edit_Especie);
}

void TF_Instrucao_Titulo::EdtEmpresaLocalExit(QObject*)
{
    if (EdtEmpresaLocal->text().trimmed().isEmpty()) {
        lblEmpresaLocal->setCaption({});
        return;
    }
    const QVariant nome = db::Query::scalar(BaseDados(),
                                            QStringLiteral("SELECT RAZAO_SOCIAL FROM ZORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :empresa"),
                                            {{QStringLiteral("empresa"), EdtEmpresaLocal->text().trimmed()}});
    if (nome.isNull()) {
        lblEmpresaLocal->setCaption({});
        aviso(QStringLiteral("Empresa Local não cadastrada!"), EdtEmpresaLocal);
        throw ui::Abort();
    }
    lblEmpresaLocal->setCaption(nome.toString());
    Montar_SQL_Titulo();
}

void TF_Instrucao_Titulo::btnEmpresaLocalClick(QObject*)
{
    if (escolhe(EdtEmpresaLocal, QStringLiteral(
        "SELECT /*PRG #4104*/ CODIGO_EMPRESA \"Código\", RAZAO_SOCIAL \"Razão Social\" FROM ZORVA_FIS.EMPRESA"
        " WHERE UPPER(RAZAO_SOCIAL) LIKE :WordSearch ORDER BY CODIGO_EMPRESA"), 1, true))
        EdtEmpresaLocalExit(EdtEmpresaLocal);
}

void TF_Instrucao_Titulo::EdtContaCorrenteExit(QObject*)
{
    if (!EdtContaCorrente->text().trimmed().isEmpty())
        ValidaContaCorrente(false);
}

void TF_Instrucao_Titulo::btnContaCorrenteClick(QObject*)
{
    ValidaContaCorrente(true);
}

bool TF_Instrucao_Titulo::ValidaContaCorrente(bool botao)
{
    const QString especie = Edit_Especie->text().trimmed();
    if (especie.isEmpty()) {
        aviso(QStringLiteral("Informe a Epécie de Cobrança!"), Edit_Especie);
        return false;
    }
    db::Query q(BaseDados(), QStringLiteral("SELECT CODIGO_BANCO FROM ZORVA_FIN.ESPECIE_COBRANCA WHERE CODIGO_ESPECIE = :especie"));
    q.bind(QStringLiteral("especie"), especie);
    q.exec();
    if (!q.next()) {
        aviso(QStringLiteral("Espécie de Cobrança não cadastrada!"), Edit_Especie);
        return false;
    }
    const QVariant banco = q.value(0);
    if (banco.isNull()) {
        aviso(QStringLiteral("Banco não informado na Epécie de Cobrança!"), Edit_Especie);
        return false;
    }
    if (EdtEmpresaLocal->text().trimmed().isEmpty()) {
        aviso(QStringLiteral("Informe a Empresa Local!"), EdtEmpresaLocal, ui::mtInformation);
        return false;
    }
    const QString numero = EdtContaCorrente->text().trimmed();
    if (numero.isEmpty() && !botao) {
        aviso(QStringLiteral("Conta Corrente não Informada!\nPreenchimento obrigatório para Instruções de alteração de Espécie de Cobrança."),
              EdtContaCorrente);
        return false;
    }
    QString sql = kSqlContas;
    if (!numero.isEmpty() && !botao)
        sql += QStringLiteral("   AND C.NUMERO_CONTA = :numero\n");
    sql += QStringLiteral(" ORDER BY B.CODIGO_BANCO, C.NUMERO_CONTA");
    auto preparaPesquisa = [&](db::Dataset& d) {
        d.Close();
        d.SQL.SetText(sql);
        d.ParamByName(QStringLiteral("banco")).SetValue(banco);
        d.ParamByName(QStringLiteral("local")).SetValue(EdtEmpresaLocal->text().trimmed());
        if (d.GetParams().FindParam(QStringLiteral("numero")))
            d.ParamByName(QStringLiteral("numero")).SetValue(numero);
    };
    QVariant escolhida;
    db::Dataset contas;
    contas.SetConnection(&BaseDados());
    preparaPesquisa(contas);
    contas.Open();
    const int achadas = contas.RecordCount();
    if (achadas == 1) {
        escolhida = contas.FieldByName(QStringLiteral("Chave")).Value();
    } else if (achadas > 1) {
        preparaPesquisa(*F_PesquisaGlobal->Query);
        F_PesquisaGlobal->ResultField = 7;
        F_PesquisaGlobal->WordSearch = false;
        escolhida = F_PesquisaGlobal->Open();
        if (escolhida.isNull())
            return false;
    }
    if (escolhida.isNull()) {
        contaCorrenteSelecionada.limpaDados();
        for (auto* l : {lblContaCorrente, lblBanco, lblAgencia})
            l->setCaption({});
        aviso(QStringLiteral("Conta Corrente não cadastrada ou não pertence ao banco da Espécie de Cobrança!"), EdtContaCorrente);
        return false;
    }
    contaCorrenteSelecionada.carregaDados(escolhida);
    lblContaCorrente->setCaption(contaCorrenteSelecionada.descricaoConta);
    lblBanco->setCaption(QString::number(contaCorrenteSelecionada.codigoBanco, 'f', 0) + QStringLiteral(" - ")
                         + contaCorrenteSelecionada.nomeBanco);
    lblAgencia->setCaption(contaCorrenteSelecionada.codigoAgencia + QStringLiteral(" - ") + contaCorrenteSelecionada.nomeAgencia);
    EdtContaCorrente->setText(contaCorrenteSelecionada.numeroConta);
    return true;
}

void TF_Instrucao_Titulo::cbPeriodoClick(QObject*)
{
    const bool periodo = cbPeriodo->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{dtInicial, dtFinal, rgData})
        w->setVisible(periodo);
    if (periodo) {
        const QDate hoje = ui::Now().date();
        dtInicial->setDate(hoje);
        dtFinal->setDate(hoje);
        if (cbPastasFechadas->isChecked()) {
            cbPastasFechadas->setChecked(false);
            cbPastasFechadasClick(cbPastasFechadas);
        }
    }
}

void TF_Instrucao_Titulo::cbPastasFechadasClick(QObject*)
{
    const bool pastas = cbPastasFechadas->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{cbEspecieTitulo, Edit_EspecieTitulo, b_especie_titulo, lbl_EspecieTitulo})
        w->setVisible(pastas);
    if (!pastas)
        return;
    cbEspecieTitulo->setChecked(false);
    cbEspecieTituloClick(cbEspecieTitulo);
    if (cbPeriodo->isChecked()) {
        cbPeriodo->setChecked(false);
        cbPeriodoClick(cbPeriodo);
    }
}

void TF_Instrucao_Titulo::cbEspecieTituloClick(QObject*)
{
    const bool especie = cbEspecieTitulo->isChecked();
    Edit_EspecieTitulo->setEnabled(especie);
    Edit_EspecieTitulo->setColor(especie ? ui::clWhite : ui::clBtnFace);
    b_especie_titulo->setEnabled(especie);
}

void TF_Instrucao_Titulo::Edit_EspecieTituloExit(QObject*)
{
    const QString codigo = Edit_EspecieTitulo->text().trimmed();
    lbl_EspecieTitulo->setCaption(
        codigo.isEmpty() ? QString()
                         : db::Query::scalar(BaseDados(), QStringLiteral("SELECT DESCRICAO FROM ZORVA_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = :codigo"),
                                             {{QStringLiteral("codigo"), codigo}})
                               .toString());
}

void TF_Instrucao_Titulo::b_especie_tituloClick(QObject*)
{
    if (escolhe(Edit_EspecieTitulo, QStringLiteral(
        "SELECT /*PRG #4104*/ DESCRICAO \"Descrição\", CODIGO_ESPECIE \"Código\" FROM ZORVA_FIN.ESPECIE_TITULO ORDER BY DESCRICAO"), 2, false))
        Edit_EspecieTituloExit(Edit_EspecieTitulo);
}

QString TF_Instrucao_Titulo::Predicado(const QString& operador)
{
    if (operador == QLatin1String("Contendo"))
        return QStringLiteral(" LIKE '%' || :valor || '%'");
    if (operador == QLatin1String("Iniciado"))
        return QStringLiteral(" LIKE :valor || '%'");
    if (operador == QLatin1String("Finalizado"))
        return QStringLiteral(" LIKE '%' || :valor");
    static const QStringList comparacoes = {QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
                                            QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    if (comparacoes.contains(operador))
        return QLatin1Char(' ') + operador + QStringLiteral(" :valor");
    return QStringLiteral(" LIKE '%' || :valor || '%'");
}

QString TF_Instrucao_Titulo::filtroPesquisa() const
{
    // The column is one of the list's own names, quoted as an identifier; the value is bound.
    const QString coluna = cbCampo->currentText();
    if (coluna.isEmpty() || !Q_Titulo->FieldNames().contains(coluna))
        return {};
    return QStringLiteral("WHERE \"") + coluna + QLatin1Char('"') + Predicado(cbOperador->currentText());
}

void TF_Instrucao_Titulo::abreComParametros(db::Dataset& q, const QString& sql)
{
    q.Close();
    q.SQL.SetText(sql);
    atribui(q, QStringLiteral("empresa"), cbEmpresa->currentIndex() < 0 ? 0 : cbEmpresa->currentData().toInt());
    const bool local = pnlContaCorrente->isVisible() && !EdtEmpresaLocal->text().trimmed().isEmpty();
    atribui(q, QStringLiteral("codigo_empresa_local"), local ? QVariant(EdtEmpresaLocal->text().trimmed().toInt()) : QVariant(0));
    if (cbPeriodo->isChecked()) {
        atribui(q, QStringLiteral("data_inicial"), QDateTime(dtInicial->Date(), QTime(0, 0)));
        atribui(q, QStringLiteral("data_final"), QDateTime(dtFinal->Date(), QTime(0, 0)));
    }
    if (cbPastasFechadas->isChecked() && cbEspecieTitulo->isChecked())
        atribui(q, QStringLiteral("CODIGO_ESPECIE"), Edit_EspecieTitulo->text().trimmed());
    QString valor = Edit_Pesquisa->text();
    if (rgCaixa->ItemIndex() == 0)
        valor = valor.toUpper();
    else if (rgCaixa->ItemIndex() == 1)
        valor = valor.toLower();
    atribui(q, QStringLiteral("valor"), valor.isEmpty() ? QVariant(QString()) : QVariant(valor));
    q.Open();
}

void TF_Instrucao_Titulo::Montar_SQL_Titulo()
{
    QString sql = QStringLiteral("SELECT * FROM ( ") + sql_apos_pesquisa + QStringLiteral(" ) ");
    if (Q_Instrucao->Active() && !Q_Instrucao->IsEmpty()) {
        QStringList chaves;
        for (int i = 0; i < Q_Instrucao->RecordCount(); ++i)
            chaves << QString::number(Q_Instrucao->RowValue(i, 0).toLongLong());
        // The keys are the work list's own numbers, never typed text.
        sql += QStringLiteral(" WHERE \"Chave\" NOT IN (") + chaves.join(QLatin1Char(',')) + QStringLiteral(") ");
    }
    abreComParametros(*Q_Titulo, sql);
    B_Adiciona->setEnabled(!Q_Titulo->IsEmpty());
}

void TF_Instrucao_Titulo::B_PesquisarClick(QObject*)
{
    if (devolucao == 1)
        return;
    QString base = sql_anterior_titulo;
    if (cbPeriodo->isChecked())
        base += rgData->ItemIndex() == 1 ? kPeriodoEmissao : kPeriodoVencimento;
    else if (cbPastasFechadas->isChecked())
        base = kSqlPastasFechadas + (cbEspecieTitulo->isChecked() ? kEspeciePastas : QString());
    const QString condicao = filtroPesquisa();
    sql_apos_pesquisa = QStringLiteral("SELECT * FROM (") + base + QStringLiteral(") ") + kMarcaWhere + QLatin1Char(' ')
                        + (Edit_Pesquisa->text().isEmpty() && cbOperador->currentText() == QLatin1String("Contendo") ? QString() : condicao)
                        + QLatin1Char(' ') + kMarcaOrderBy;
    Montar_SQL_Titulo();
}

void TF_Instrucao_Titulo::B_PesquisarIncluirClick(QObject* Sender)
{
    if (devolucao == 1)
        return;
    B_PesquisarClick(Sender);
    QString sql = QStringLiteral("SELECT * FROM ( ") + sql_apos_pesquisa + QStringLiteral(" ) ");
    sql_apos_pesquisa2 = sql;
    abreComParametros(*Q_Auxiliar, sql);
    QList<qint64> ja;
    for (int i = 0; i < (Q_Instrucao->Active() ? Q_Instrucao->RecordCount() : 0); ++i)
        ja << Q_Instrucao->RowValue(i, 0).toLongLong();
    bool achou = false;
    for (Q_Auxiliar->First(); !Q_Auxiliar->Eof(); Q_Auxiliar->Next()) {
        const QVariant chave = Q_Auxiliar->FieldByName(QStringLiteral("Chave")).Value();
        if (ja.contains(chave.toLongLong()))
            continue;
        GravaClausulaIn(0, chave);
        achou = true;
    }
    Q_Auxiliar->Close();
    sql_apos_pesquisa = QStringLiteral("SELECT * FROM (") + sql_anterior_titulo
                        + QStringLiteral(") WHERE \"Chave\" IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 0)");
    Montar_SQL_Titulo();
    if (achou)
        B_AdicionaClick(B_Adiciona);
}

void TF_Instrucao_Titulo::B_SelecionarTodosClick(QObject*)
{
    DBGrid_Titulo->selectAll();
}

void TF_Instrucao_Titulo::OrdenaTitulos(ui::TColumn& Column)
{
    QString sql = Q_Titulo->SQL.Text();
    const int marca = sql.indexOf(kMarcaOrderByT);
    sql = marca >= 0 ? sql.left(marca) : QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") X ");
    sql += kMarcaOrderByT + QStringLiteral(" ORDER BY \"") + Column.FieldName() + QLatin1Char('"');
    ui::WaitCursor ampulheta;
    abreComParametros(*Q_Titulo, sql);
}

bool TF_Instrucao_Titulo::especieAlterada() const
{
    return Edit_Especie->isEnabled();
}

void TF_Instrucao_Titulo::preparaComplemento(const Instrucao& instrucao)
{
    auto* complemento = F_Detalhe->DBEdit1;
    // The edit takes its mask from the field it shows.
    db::Field& campoComplemento = Q_Instrucao->FieldByName(QStringLiteral("COMPLEMENTO"));
    campoComplemento.SetEditMask({});
    if (instrucao.complemento == 1) {
        complemento->setEnabled(true);
        complemento->setColor(ui::clWindow);
        complemento->setReadOnly(false);
        if (instrucao.tipoComplemento == QLatin1String("D"))
            campoComplemento.SetEditMask(QStringLiteral("99/99/0000"));
        else if (instrucao.tipoComplemento == QLatin1String("V")) {
            Q_Instrucao->FieldByName(QStringLiteral("COMPLEMENTO")).SetValue(QStringLiteral("."));
            complemento->setReadOnly(true);
        }
    } else {
        Q_Instrucao->FieldByName(QStringLiteral("COMPLEMENTO")).SetValue(QStringLiteral("."));
        complemento->setEnabled(false);
        complemento->setColor(ui::clMenu);
    }
    complemento->Link().show();
    F_Detalhe->tipo_complemento = instrucao.tipoComplemento;
}

void TF_Instrucao_Titulo::adicionaLinha(const QVariant& data, const QVariant& complemento, const QVariant& observacao)
{
    auto f = [this](const char* nome) -> db::Field& { return Q_Instrucao->FieldByName(QString::fromLatin1(nome)); };
    auto t = [this](const char* nome) { return Q_Titulo->FieldByName(QString::fromUtf8(nome)).Value(); };
    f("SEQUENCIAL_TITULO_RECEBER").SetValue(t("Chave"));
    f("CODIGO_INSTRUCAO_COBRANCA").SetValue(Edit_Instrucao->text().trimmed().toLongLong());
    f("DESCRICAO_INSTRUCAO").SetValue(lbl_Instrucao->Caption());
    f("ID_ESPECIE_COBRANCA").SetValue(especieAlterada() ? QVariant(Edit_Especie->text().trimmed().toLongLong()) : QVariant());
    f("NUMERO_TITULO").SetValue(t("Numero"));
    f("NUMERO_TITULO_BANCO").SetValue(t("NUMERO_TITULO_BANCO"));
    f("DATA_VENCIMENTO").SetValue(t("Vencimento"));
    f("VALOR").SetValue(t("Valor"));
    f("FAVORECIDO").SetValue(t("Favorecido"));
    f("SEQUENCIAL_CONTA_CORRENTE").SetValue(pnlContaCorrente->isVisible() ? QVariant(contaCorrenteSelecionada.getSequencialContaCorrente())
                                                                          : QVariant());
    f("USUARIO").SetValue(CodigoUsuarioBanco());
    if (data.isValid()) {
        f("DATA").SetValue(data);
        f("COMPLEMENTO").SetValue(complemento);
        f("OBSERVACAO").SetValue(observacao);
    }
}

int TF_Instrucao_Titulo::mostraDetalhe()
{
    // The columns were fitted when the row was appended, still empty; the dialog shows over it.
    DBGrid_Instrucao->FitColumnsToContent();
    return F_Detalhe->ShowModal();
}

void TF_Instrucao_Titulo::B_AdicionaClick(QObject*)
{
    if (pnlContaCorrente->isVisible() && !ValidaContaCorrente(false))
        throw ui::Abort();
    const Instrucao instrucao = leInstrucao();
    if (Q_Titulo->IsEmpty())
        return;
    const QDateTime hoje(ui::Now().date(), QTime(0, 0));
    QList<int> selecionados = DBGrid_Titulo->SelectedRows();
    std::sort(selecionados.begin(), selecionados.end());
    F_Detalhe->varios = selecionados.size() > 1;

    if (selecionados.size() <= 1) {
        if (selecionados.size() == 1)
            Q_Titulo->SetRecNo(selecionados.front() + 1);
        Q_Instrucao->Append();
        preparaComplemento(instrucao);
        if (devolucao == 1)
            Q_Instrucao->FieldByName(QStringLiteral("COMPLEMENTO")).SetValue(complementoDevolucao());
        adicionaLinha({}, {}, {});
        Q_Instrucao->FieldByName(QStringLiteral("DATA")).SetValue(hoje);
        if (especieAlterada()) {
            Q_Instrucao->FieldByName(QStringLiteral("COMPLEMENTO")).SetValue(Edit_Especie->text().trimmed());
            Q_Instrucao->FieldByName(QStringLiteral("OBSERVACAO")).SetValue(QStringLiteral("."));
        } else if (mostraDetalhe() != ui::mrOk) {
            Q_Instrucao->Cancel();
            return;
        }
        Q_Instrucao->Post();
        valor_total += Q_Instrucao->FieldByName(QStringLiteral("VALOR")).AsFloat();
    } else {
        QVariant data = hoje, complemento, observacao;
        if (especieAlterada()) {
            complemento = Edit_Especie->text().trimmed();
            observacao = QStringLiteral(".");
        } else {
            // The dialog edits a row of its own; its values go to every selected title.
            Q_Titulo->SetRecNo(selecionados.front() + 1);
            Q_Instrucao->Append();
            preparaComplemento(instrucao);
            if (devolucao == 1)
                Q_Instrucao->FieldByName(QStringLiteral("COMPLEMENTO")).SetValue(complementoDevolucao());
            adicionaLinha({}, {}, {});
            Q_Instrucao->FieldByName(QStringLiteral("DATA")).SetValue(hoje);
            const int resposta = mostraDetalhe();
            data = Q_Instrucao->FieldByName(QStringLiteral("DATA")).Value();
            complemento = Q_Instrucao->FieldByName(QStringLiteral("COMPLEMENTO")).Value();
            observacao = Q_Instrucao->FieldByName(QStringLiteral("OBSERVACAO")).Value();
            Q_Instrucao->Cancel();
            if (resposta != ui::mrOk)
                return;
        }
        for (int linha : selecionados) {
            Q_Titulo->SetRecNo(linha + 1);
            Q_Instrucao->Append();
            adicionaLinha(data, complemento, observacao);
            Q_Instrucao->Post();
            valor_total += Q_Instrucao->FieldByName(QStringLiteral("VALOR")).AsFloat();
        }
    }
    if (devolucao == 0)
        Montar_SQL_Titulo();
    atualizaTotal();
}

void TF_Instrucao_Titulo::B_RemoveClick(QObject*)
{
    if (!Q_Instrucao->Active() || Q_Instrucao->IsEmpty())
        return;
    valor_total -= Q_Instrucao->FieldByName(QStringLiteral("VALOR")).AsFloat();
    Q_Instrucao->Delete();
    // In return mode the list keeps the return's titles as they are.
    if (devolucao == 0)
        Montar_SQL_Titulo();
    atualizaTotal();
}

void TF_Instrucao_Titulo::atualizaTotal()
{
    lbl_Total->setCaption(text::FormatFloat(QStringLiteral(",0.00"), valor_total));
    const bool linhas = Q_Instrucao->Active() && !Q_Instrucao->IsEmpty();
    B_Remove->setEnabled(linhas);
    B_Confirmar->setEnabled(linhas);
}

void TF_Instrucao_Titulo::recalculaEncargos(const QVariant& titulo, const QVariant& especie)
{
    db::Query e(BaseDados(), QStringLiteral(
        "SELECT TIPO, CODIGO_BANCO, NVL(PERCENTUAL_MORA_DIARIA, 0), NVL(MULTA, 0) FROM ZORVA_FIN.ESPECIE_COBRANCA"
        " WHERE CODIGO_ESPECIE = :especie"));
    e.bind(QStringLiteral("especie"), especie);
    e.exec();
    if (!e.next())
        return;
    db::Query t(BaseDados(), QStringLiteral(
        "SELECT ORIGEM, CODIGO_BANCO, NVL(VALOR, 0) FROM ZORVA_FIN.TITULO_RECEBER"
        " WHERE SEQUENCIAL_TITULO_RECEBER = :titulo AND DATA_BAIXA IS NULL"));
    t.bind(QStringLiteral("titulo"), titulo);
    t.exec();
    if (!t.next())
        return;
    if (t.value(0).toString() != QLatin1String("D") || e.value(0).toString() != QLatin1String("CO")
        || t.value(1).toDouble() == e.value(1).toDouble())
        return;
    auto configuracao = [](const char* coluna) {
        try {
            return ValorConfiguracao(QString::fromLatin1(coluna)).toString().toUpper();
        } catch (const db::DbError&) {
            return QString();
        }
    };
    const double valor = t.value(2).toDouble();
    const double percentualMora = e.value(2).toDouble();
    const double multaEspecie = e.value(3).toDouble();
    const double mora = configuracao("CALCULO_MORA") == QLatin1String("METODO_C") ? percentualMora : valor * percentualMora / 100;
    const double multa = configuracao("CALCULO_MULTA") == QLatin1String("METODO_C") ? valor * multaEspecie / 100 : multaEspecie;
    db::Query::run(BaseDados(),
                   QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET MULTA = :multa, MORA_DIARIA = :mora"
                                  " WHERE SEQUENCIAL_TITULO_RECEBER = :titulo"),
                   {{QStringLiteral("multa"), multa}, {QStringLiteral("mora"), mora}, {QStringLiteral("titulo"), titulo}});
}

void TF_Instrucao_Titulo::B_ConfirmarClick(QObject*)
{
    if (!Q_Instrucao->Active() || Q_Instrucao->IsEmpty())
        return;
    {
        // In return mode the rows are written inside the wizard's transaction.
        db::TransactionGuard transacao(BaseDados());
        const int campos = Q_Instrucao->FieldCount();
        auto coluna = [&](int linha, const char* nome) {
            for (int i = 0; i < campos; ++i)
                if (Q_Instrucao->Fields(i).FieldName() == QLatin1String(nome))
                    return Q_Instrucao->RowValue(linha, i);
            return QVariant();
        };
        for (int linha = 0; linha < Q_Instrucao->RecordCount(); ++linha) {
            const QVariant conta = coluna(linha, "SEQUENCIAL_CONTA_CORRENTE");
            const QVariant chave = ProximoValorSequencia(QStringLiteral("zorva_fin.sq_instrucao_titulo"));
            db::Query::run(BaseDados(), kSqlInsereInstrucao,
                           {{QStringLiteral("chave"), chave},
                            {QStringLiteral("instrucao"), coluna(linha, "CODIGO_INSTRUCAO_COBRANCA")},
                            {QStringLiteral("titulo"), coluna(linha, "SEQUENCIAL_TITULO_RECEBER")},
                            {QStringLiteral("data"), coluna(linha, "DATA")},
                            {QStringLiteral("complemento"), coluna(linha, "COMPLEMENTO")},
                            {QStringLiteral("observacao"), coluna(linha, "OBSERVACAO")},
                            {QStringLiteral("conta"), conta.toDouble() > 0 ? conta : QVariant()}});
            const QVariant especie = coluna(linha, "ID_ESPECIE_COBRANCA");
            if (devolucao == 1)
                relacionaDevolucao(chave, coluna(linha, "SEQUENCIAL_TITULO_RECEBER"));
            else if (!especie.isNull())
                recalculaEncargos(coluna(linha, "SEQUENCIAL_TITULO_RECEBER"), especie);
        }
        transacao.commit();
    }
    if (devolucao == 1) {
        confirmaDevolucao();
        return;
    }
    Atualiza_Dados();
    valor_total = 0;
    atualizaTotal();
    if (Edit_Instrucao->isEnabled())
        Edit_Instrucao->setFocus();
    ui::MessageDlg(QStringLiteral("Operação confirmada !"), ui::mtInformation, ui::mbOK);
}

void TF_Instrucao_Titulo::Atualiza_Dados()
{
    Q_Instrucao->EmptyTable();
    for (auto* e : {Edit_Instrucao, Edit_Especie, EdtEmpresaLocal, EdtContaCorrente})
        e->clear();
    lbl_Instrucao->setCaption(kNenhum);
    lbl_Especie->setCaption(kNenhum);
    for (auto* l : {lblEmpresaLocal, lblContaCorrente, lblBanco, lblAgencia})
        l->setCaption({});
    contaCorrenteSelecionada.limpaDados();
    if (devolucao == 0)
        Montar_SQL_Titulo();
}

void AbreInstrucaoTitulo()
{
    auto* tela = new TF_Instrucao_Titulo();
    F_Instrucao_Titulo = tela;
    tela->devolucao = 0;
    tela->ShowModal();
    tela->Release();
}

} // namespace zorva
