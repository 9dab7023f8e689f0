#include "U_Titulo_Pagar_Detalhe_Custo.h"

#include "ConsultasPagar.h"
#include "SateliteTitulo.h"
#include "U_Titulo_Pagar.h"

#include "cte/DialogosCte.h"
#include "cte/LinhasCte.h"
#include "shell/C_PesquisaGlobal2.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QScopeGuard>

namespace zorva {

namespace {

using titulo_pagar::Configuracao;
using titulo_pagar::Inteiro;
using titulo_pagar::Valor;

using titulo_pagar::campo;

// The cost objects of the session user's employee row.
const QString kObjetosUsuario = QStringLiteral(
    "SELECT OF.CODIGO_OBJETO_CUSTO FROM ZORVA_GER.OBJETO_CUSTO_FUNCIONARIO OF\n"
    "  JOIN ZORVA_RH.FUNCIONARIO FU ON FU.CODIGO_FUNCIONARIO = OF.CODIGO_FUNCIONARIO WHERE FU.USERNAME = USER");
// Active financial commitments of an expense or non-operating group.
const QString kEmpenhoValido = QStringLiteral(
    "E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1\n"
    " AND EXISTS (SELECT 1 FROM ZORVA_GER.GRUPO_EMPENHO G WHERE G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO AND G.TIPO IN ('D', 'I'))");

// A ledger account of the title's company, or of the company it is a branch of (`empresa` is a
// bound parameter or a number).
QString contaDaEmpresa(const QString& empresa)
{
    return QStringLiteral("(C.CODIGO_EMPRESA = %1 OR C.CODIGO_EMPRESA IN\n"
                          "       (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = %1))")
        .arg(empresa);
}

// A commitment that is a ledger account without children, visible to the finance module.
QString contaFolha(const QString& empresa)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM ZORVA_FIS.CONTA_CONTABIL C WHERE C.CONTA = E.CODIGO_EMPENHO AND ")
           + contaDaEmpresa(empresa)
           + QStringLiteral("\n   AND ZORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CONTA, C.CODIGO_EMPRESA) = 0)");
}

// An active cost object the ledger account :conta of the company :empresa_conta carries.
const QString kObjetoDaConta = QStringLiteral(
    "SELECT 1 FROM ZORVA_GER.OBJETO_CUSTO O WHERE O.CODIGO_OBJETO_CUSTO = :objeto AND O.ATIVO = 1\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO WHERE CO.CONTA = :conta\n"
    "                 AND CO.CODIGO_EMPRESA = :empresa_conta AND CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO)");

const QString kNotaDaDistribuicao = QStringLiteral(
    "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de Entrada, é "
    "necessário ajustar a Distribuição Financeira da Nota!");

// The value, the commitment or the cost object of a row differs from what was read.
bool alterado(db::Field& campoLinha)
{
    const QVariant antes = campoLinha.OldValue();
    if (campoLinha.IsNull() || antes.isNull())
        return campoLinha.IsNull() != antes.isNull();
    return campoLinha.AsFloat() != antes.toDouble();
}

[[noreturn]] void avisa(const QString& mensagem, QWidget* controle)
{
    ui::MessageDlg(mensagem, ui::mtWarning, ui::mbOK);
    FocaDepois(controle);
    throw ui::Abort();
}

class CustoTitulo : public CustoTituloPagar {
public:
    explicit CustoTitulo(TF_Titulo_Pagar_Detalhe& editor) : editor_(editor), dialogo_(new TF_Titulo_Pagar_Detalhe_Custo(editor)) {}
    ~CustoTitulo() override { dialogo_->Free(); }
    bool PossuiRateio() override { return editor_.Q_Custo->Active() && !editor_.Q_Custo->IsEmpty(); }
    void GeraCustoTituloPagar() override { dialogo_->GeraCustoTituloPagar(); }
    void Verifica_Rateio() override { dialogo_->Verifica_Rateio(); }
    void MostraTotais() override { dialogo_->ReabreTotais(); }
    void Adiciona() override { dialogo_->Adiciona(); }
    void Modifica() override { dialogo_->Modifica(); }
    void Exclui() override { dialogo_->Exclui(); }

private:
    TF_Titulo_Pagar_Detalhe& editor_;
    TF_Titulo_Pagar_Detalhe_Custo* dialogo_;
};

} // namespace

void RegistraCustoTituloPagar()
{
    RegistraSateliteTitulo<CustoTituloPagar, CustoTitulo>();
}

TF_Titulo_Pagar_Detalhe_Custo::TF_Titulo_Pagar_Detalhe_Custo(TF_Titulo_Pagar_Detalhe& editor)
    : TF_DetailGrid2(&editor, QStringLiteral("F_Titulo_Pagar_Detalhe_Custo")), editor_(editor)
{
    setCaption(QStringLiteral("Distribuição Financeira"));
    db::DataSource* fonte = editor.DS_Custo;
    FichaCampos campos = FichaCampos::DoFormulario(*this);
    QWidget* painel = campos.painel();
    DBEdit1 = CampoDados(painel, QStringLiteral("DBEdit1"), fonte, QStringLiteral("VALOR"));
    DBEdit2 = CampoDados(painel, QStringLiteral("DBEdit2"), fonte, QStringLiteral("CODIGO_OBJETO_CUSTO"));
    btnObjetoCusto = BotaoPesquisa(painel, QStringLiteral("btnObjetoCusto"));
    DBText2 = TextoDados(painel, QStringLiteral("DBText2"), fonte, QStringLiteral("DESCRICAO_OBJETO_CUSTO"));
    DBEdit3 = CampoDados(painel, QStringLiteral("DBEdit3"), fonte, QStringLiteral("CODIGO_EMPENHO"));
    btnEmpenho = BotaoPesquisa(painel, QStringLiteral("btnEmpenho"));
    DBText3 = TextoDados(painel, QStringLiteral("DBText3"), fonte, QStringLiteral("DESCRICAO_EMPENHO"));
    lblConta = new ui::TLabel(painel, QStringLiteral("lblConta"));
    DBMemo1 = ControleDados<ui::TDBMemo>(painel, QStringLiteral("DBMemo1"), fonte, QStringLiteral("OBSERVACAO"));
    pnlHistorico = new ui::TPanel(painel, QStringLiteral("pnlHistorico"));
    auto* historico = new QHBoxLayout(pnlHistorico);
    DBEdit4 = CampoDados(pnlHistorico, QStringLiteral("DBEdit4"), fonte, QStringLiteral("CODIGO_HISTORICO"));
    btnHistorico = BotaoPesquisa(pnlHistorico, QStringLiteral("btnHistorico"));
    DBText4 = TextoDados(pnlHistorico, QStringLiteral("DBText4"), fonte, QStringLiteral("DESCRICAO_HISTORICO"));
    for (QWidget* controle : std::initializer_list<QWidget*>{new ui::TLabel(pnlHistorico, {}, QStringLiteral("Histórico Contábil")),
                                                             DBEdit4, btnHistorico, DBText4})
        historico->addWidget(controle);
    lblDistribuido = new ui::TLabel(painel, QStringLiteral("lblDistribuido"));
    lblADistribuir = new ui::TLabel(painel, QStringLiteral("lblADistribuir"));
    campos.linha(QStringLiteral("Valor"), {DBEdit1});
    campos.linha(QStringLiteral("Objeto Custo"), {DBEdit2, btnObjetoCusto, DBText2});
    lblEmpenho = campos.linha(QStringLiteral("Empenho"), {DBEdit3, btnEmpenho, DBText3});
    campos.linha(QString(), {lblConta});
    lblEmpenho->setObjectName(QStringLiteral("lblEmpenho"));
    campos.linha(QStringLiteral("Observaçâo"), {DBMemo1});
    campos.inteira(pnlHistorico);
    campos.linha(QStringLiteral("Distribuído"), {lblDistribuido});
    campos.linha(QStringLiteral("A Distribuir"), {lblADistribuir});

    // The cost objects offered depend on the commitment (or account): the keyboard takes the
    // commitment first, then the object.
    QWidget::setTabOrder(DBEdit1, DBEdit3);
    QWidget::setTabOrder(DBEdit3, DBEdit2);
    QWidget::setTabOrder(DBEdit2, DBMemo1);
    TeclaF3(DBEdit2, btnObjetoCusto, true);
    TeclaF3(DBEdit3, btnEmpenho, false);
    TeclaF3(DBEdit4, btnHistorico, true);
    btnEmpenho->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Custo::btnEmpenhoClick);
    btnObjetoCusto->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Custo::btnObjetoCustoClick);
    btnHistorico->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Custo::btnHistoricoClick);
    DBEdit3->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit);
    DBEdit2->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit);
    DBEdit4->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Custo::DBEdit4Exit);
    B_Grava->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Custo::B_GravaClick);
    OnShow = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Custo::FormShow);

    db::Dataset& lista = custos();
    lista.AfterInsert = [this](db::Dataset& ds) { Q_CustoAfterInsert(ds); };
    lista.BeforePost = [this](db::Dataset& ds) { Q_CustoBeforePost(ds); };
    lista.AfterPost = [this](db::Dataset& ds) { Q_CustoAfterPost(ds); };
    lista.BeforeDelete = [this](db::Dataset& ds) { Q_CustoBeforeDelete(ds); };
    // Moving through the rows reads the totals again; so does a list opened without rows.
    lista.AfterScroll = [this](db::Dataset&) { ReabreTotais(); };
    lista.AfterOpen = [this, formata = lista.AfterOpen](db::Dataset& ds) {
        if (formata)
            formata(ds);
        if (ds.IsEmpty())
            ReabreTotais();
    };
    FirstTabField = DBEdit1;
    // Room for the commitment's and the account's names beside their codes.
    resize(660, 460);
}

db::Dataset& TF_Titulo_Pagar_Detalhe_Custo::custos() const
{
    return *editor_.Q_Custo;
}

db::Dataset& TF_Titulo_Pagar_Detalhe_Custo::titulo() const
{
    return *F_Titulo_Pagar->Q_TituloPagar;
}

double TF_Titulo_Pagar_Detalhe_Custo::aDistribuir()
{
    db::Dataset& totais = *editor_.Q_TotalCusto;
    return totais.IsEmpty() ? campo(titulo(), "VALOR").AsFloat() : campo(totais, "A_DISTRIBUIR").AsFloat();
}

void TF_Titulo_Pagar_Detalhe_Custo::ReabreTotais()
{
    db::Dataset& totais = *editor_.Q_TotalCusto;
    totais.Close();
    totais.ParamByName(QStringLiteral("CHAVE")).SetValue(campo(titulo(), "SEQUENCIAL_TITULO_PAGAR").Value());
    totais.Open();
    const QString mascara = QStringLiteral("##,###,##0.00");
    const QString distribuido = totais.IsEmpty() ? text::FormatFloat(mascara, 0)
                                                 : text::FormatFloat(mascara, campo(totais, "VALOR_DISTRIBUIDO").AsFloat());
    const QString resta = text::FormatFloat(mascara, aDistribuir());
    lblDistribuido->setText(distribuido);
    lblADistribuir->setText(resta);
    editor_.lblDistribuido->setText(distribuido);
    editor_.lblADistribuir->setText(resta);
}

void TF_Titulo_Pagar_Detalhe_Custo::FormShow(QObject* Sender)
{
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
    plano_contas_unificado = Configuracao(QStringLiteral("plano_contas_unificado"));
    const bool travado = campo(custos(), "ORIGEM").AsString() == QLatin1String("A");
    DBEdit2->setReadOnly(false);
    for (QWidget* controle : std::initializer_list<QWidget*>{DBEdit2, btnObjetoCusto, DBEdit3, btnEmpenho})
        controle->setEnabled(!travado);
    B_Novo->setEnabled(F_Titulo_Pagar->utiliza_devolucao != 1);
    if (custos().State() == db::DatasetState::Insert)
        lblConta->clear();
    else
        mostraConta();
    if (custos().State() == db::DatasetState::Edit && plano_contas_unificado == 1)
        verifica_conta_contabil(campo(custos(), "CODIGO_EMPENHO").Value());
    lblEmpenho->setText(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    lblConta->setVisible(plano_contas_unificado != 1);
    pnlHistorico->setVisible(Inteiro(QStringLiteral(
        "SELECT NVL(MAX(VALOR_N), 0) FROM ZORVA_FIS.PARAMETRO_CONTABIL WHERE NOME = 'p$_visualiza_historico_titulo_pagar'")) == 1);
    ReabreTotais();
}

void TF_Titulo_Pagar_Detalhe_Custo::B_GravaClick(QObject* Sender)
{
    ExecutaOnExit();
    if (campo(custos(), "CODIGO_EMPENHO").IsNull()) {
        ui::MessageDlg(QStringLiteral("Cadastre um empenho válido!"), ui::mtInformation, ui::mbOK);
        FocaDepois(DBEdit3);
        throw ui::Abort();
    }
    TF_DetailGrid2::B_GravaClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Custo::btnEmpenhoClick(QObject*)
{
    const QString empresa = QString::number(campo(titulo(), "CODIGO_EMPRESA").AsInteger());
    const QString sql =
        plano_contas_unificado == 1
            ? QStringLiteral("SELECT DISTINCT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Conta Contábil\" FROM ZORVA_GER.EMPENHO E\n"
                             " WHERE ") + kEmpenhoValido + QStringLiteral("\n   AND ") + contaFolha(empresa)
            : QStringLiteral("SELECT DISTINCT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código Empenho\" FROM ZORVA_GER.EMPENHO E\n"
                             "  JOIN ZORVA_GER.EMPENHO_CONTA EC ON EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO\n WHERE ")
                  + kEmpenhoValido + QStringLiteral("\n   AND EC.CODIGO_EMPRESA = ") + empresa
                  + QStringLiteral("\n   AND EC.CODIGO_OBJETO_CUSTO IN (") + kObjetosUsuario + QStringLiteral(")");
    const QVariant escolhido = F_PesquisaGlobal2->Open(sql, 2, 1, 1, pgWordSearch);
    if (escolhido.isNull())
        return;
    campo(custos(), "CODIGO_EMPENHO").SetValue(escolhido);
    DBEdit3Exit(DBEdit3);
}

void TF_Titulo_Pagar_Detalhe_Custo::btnObjetoCustoClick(QObject*)
{
    const QString empresa = QString::number(campo(titulo(), "CODIGO_EMPRESA").AsInteger());
    QString sql = QStringLiteral("SELECT O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\" FROM ZORVA_GER.OBJETO_CUSTO O\n"
                                 " WHERE O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO IN (") + kObjetosUsuario + QStringLiteral(")");
    if (plano_contas_unificado == 1) {
        verifica_conta_contabil(campo(custos(), "CODIGO_EMPENHO").Value());
        if (conta_.objetos > 1)
            sql += QStringLiteral("\n   AND EXISTS (SELECT 1 FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO WHERE CO.CONTA = ")
                   + QString::number(conta_.conta.toLongLong()) + QStringLiteral(" AND CO.CODIGO_EMPRESA = ")
                   + QString::number(conta_.empresa.toLongLong())
                   + QStringLiteral(" AND CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO)");
    } else {
        sql += QStringLiteral("\n   AND EXISTS (SELECT 1 FROM ZORVA_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                              " AND EC.CODIGO_EMPENHO = ")
               + QString::number(campo(custos(), "CODIGO_EMPENHO").AsInteger()) + QStringLiteral(" AND EC.CODIGO_EMPRESA = ")
               + empresa + QStringLiteral(")");
    }
    const QVariant escolhido = F_PesquisaGlobal2->Open(sql, 2, 1, 1, pgWordSearch);
    if (escolhido.isNull())
        return;
    campo(custos(), "CODIGO_OBJETO_CUSTO").SetValue(escolhido);
    DBEdit2Exit(DBEdit2);
}

void TF_Titulo_Pagar_Detalhe_Custo::btnHistoricoClick(QObject*)
{
    const QVariant escolhido = F_PesquisaGlobal2->Open(
        QStringLiteral("SELECT CODIGO_HISTORICO \"Código\", DESCRICAO \"Descrição\" FROM ZORVA_FIS.HISTORICO ORDER BY DESCRICAO"), 1, 2,
        3, pgWordSearch);
    if (escolhido.isNull())
        return;
    campo(custos(), "CODIGO_HISTORICO").SetValue(escolhido);
    DBEdit4Exit(DBEdit4);
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit(QObject*)
{
    db::Dataset& ds = custos();
    if (!DBEdit3->isEnabled() || DBEdit3->text().trimmed().isEmpty() || !db::IsEditState(ds.State()))
        return;
    const QVariant empenho = campo(ds, "CODIGO_EMPENHO").Value();
    const QVariant empresa = campo(titulo(), "CODIGO_EMPRESA").Value();
    QVariant descricao;
    if (plano_contas_unificado == 1) {
        verifica_conta_contabil(empenho);
        descricao = Valor(QStringLiteral("SELECT MAX(E.DESCRICAO) FROM ZORVA_GER.EMPENHO E WHERE E.CODIGO_EMPENHO = :empenho AND ")
                              + kEmpenhoValido + QStringLiteral("\n   AND ") + contaFolha(QStringLiteral(":empresa")),
                          {{QStringLiteral("empenho"), empenho}, {QStringLiteral("empresa"), empresa}});
        if (descricao.isNull())
            avisa(QStringLiteral("Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada como "
                                 "visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!"),
                  DBEdit3);
    } else {
        descricao = Valor(QStringLiteral(
            "SELECT MAX(E.DESCRICAO) FROM ZORVA_GER.EMPENHO E JOIN ZORVA_GER.EMPENHO_CONTA EC ON EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO\n"
            " WHERE E.CODIGO_EMPENHO = :empenho AND EC.CODIGO_EMPRESA = :empresa AND ") + kEmpenhoValido
                              + QStringLiteral("\n   AND EC.CODIGO_OBJETO_CUSTO IN (") + kObjetosUsuario + QStringLiteral(")"),
                          {{QStringLiteral("empenho"), empenho}, {QStringLiteral("empresa"), empresa}});
        if (descricao.isNull())
            avisa(QStringLiteral("Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não estar "
                                 "ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!"),
                  DBEdit3);
    }
    campo(ds, "DESCRICAO_EMPENHO").SetValue(QStringLiteral("(") + campo(ds, "CODIGO_EMPENHO").AsString()
                                            + QStringLiteral(") ") + descricao.toString().trimmed());
    mostraConta();
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit(QObject*)
{
    db::Dataset& ds = custos();
    if (!DBEdit2->isEnabled()) {
        mostraConta();
        return;
    }
    if (DBEdit2->text().trimmed().isEmpty() || !db::IsEditState(ds.State()))
        return;
    QVariant descricao;
    if (plano_contas_unificado == 1) {
        verifica_conta_contabil(campo(ds, "CODIGO_EMPENHO").Value());
        const QVariant objeto = campo(ds, "CODIGO_OBJETO_CUSTO").Value();
        if (objeto.isNull())
            return;
        descricao = Valor(QStringLiteral("SELECT O.DESCRICAO FROM ZORVA_GER.OBJETO_CUSTO O WHERE O.CODIGO_OBJETO_CUSTO = :objeto"
                                         "   AND O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO IN (") + kObjetosUsuario + QStringLiteral(")"),
                          {{QStringLiteral("objeto"), objeto}});
        if (descricao.isNull() || (conta_.objetos > 1 && !objetoDoUsuarioNaConta(conta_, objeto)))
            avisa(QStringLiteral("Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode "
                                 "não estar ativo ou não pertencer a esta conta contábil! Verifique no cadastro de Conta Contábil!"),
                  DBEdit2);
    } else {
        descricao = Valor(QStringLiteral(
            "SELECT O.DESCRICAO FROM ZORVA_GER.OBJETO_CUSTO O\n"
            " WHERE O.CODIGO_OBJETO_CUSTO = :objeto AND O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO IN (") + kObjetosUsuario
                              + QStringLiteral(")\n   AND EXISTS (SELECT 1 FROM ZORVA_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                                               " AND EC.CODIGO_EMPENHO = :empenho AND EC.CODIGO_EMPRESA = :empresa)"),
                          {{QStringLiteral("objeto"), campo(ds, "CODIGO_OBJETO_CUSTO").Value()},
                           {QStringLiteral("empenho"), campo(ds, "CODIGO_EMPENHO").Value()},
                           {QStringLiteral("empresa"), campo(titulo(), "CODIGO_EMPRESA").Value()}});
        if (descricao.isNull())
            avisa(QStringLiteral("Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode "
                                 "não estar ativo ou não pertencer a este empenho! Verifique no cadastro de empenho!"),
                  DBEdit2);
    }
    campo(ds, "DESCRICAO_OBJETO_CUSTO").SetValue(descricao);
    mostraConta();
}

TF_Titulo_Pagar_Detalhe_Custo::ContaContabil TF_Titulo_Pagar_Detalhe_Custo::contaDoEmpenho(const QVariant& empenho) const
{
    ContaContabil conta;
    db::Query q(custos().GetConnection(),
                QStringLiteral("SELECT C.CONTA, C.CODIGO_EMPRESA, NVL(C.POSSUI_CENTRO_CUSTO, 0), C.CODIGO_CONTA_CONTABIL,\n"
                               "       (SELECT COUNT(*) FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO O\n"
                               "         WHERE O.CONTA = C.CONTA AND O.CODIGO_EMPRESA = C.CODIGO_EMPRESA),\n"
                               "       (SELECT MIN(O.CODIGO_OBJETO_CUSTO) FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO O\n"
                               "         WHERE O.CONTA = C.CONTA AND O.CODIGO_EMPRESA = C.CODIGO_EMPRESA)\n"
                               "  FROM ZORVA_FIS.CONTA_CONTABIL C WHERE C.CONTA = :conta AND ")
                    + contaDaEmpresa(QStringLiteral(":empresa"))
                    + QStringLiteral("\n ORDER BY CASE WHEN C.CODIGO_EMPRESA = :empresa THEN 0 ELSE 1 END"));
    q.bind(QStringLiteral("conta"), empenho);
    q.bind(QStringLiteral("empresa"), campo(titulo(), "CODIGO_EMPRESA").Value());
    q.exec();
    if (empenho.isNull() || !q.next())
        return conta;
    conta.existe = true;
    conta.conta = q.value(0);
    conta.empresa = q.value(1);
    conta.centroCusto = q.value(2).toInt();
    conta.codigo = q.value(3);
    conta.objetos = q.value(4).toInt();
    if (conta.objetos == 1)
        conta.objeto = q.value(5);
    return conta;
}

bool TF_Titulo_Pagar_Detalhe_Custo::objetoDoUsuarioNaConta(const ContaContabil& conta, const QVariant& objeto) const
{
    return !Valor(kObjetoDaConta + QStringLiteral("\n   AND O.CODIGO_OBJETO_CUSTO IN (") + kObjetosUsuario + QStringLiteral(")"),
                  {{QStringLiteral("objeto"), objeto}, {QStringLiteral("conta"), conta.conta},
                   {QStringLiteral("empresa_conta"), conta.empresa}})
                .isNull();
}

void TF_Titulo_Pagar_Detalhe_Custo::travaObjeto(bool travado)
{
    DBEdit2->setReadOnly(travado);
    if (!travado)
        DBEdit2->setEnabled(true);
    btnObjetoCusto->setEnabled(!travado);
}

void TF_Titulo_Pagar_Detalhe_Custo::verifica_conta_contabil(const QVariant& empenho)
{
    db::Dataset& ds = custos();
    conta_ = contaDoEmpenho(empenho);
    if (!db::IsEditState(ds.State()))
        ds.Edit();
    if (conta_.centroCusto == 1 && conta_.objetos == 1) {
        campo(ds, "CODIGO_OBJETO_CUSTO").SetValue(conta_.objeto);
        campo(ds, "DESCRICAO_OBJETO_CUSTO")
            .SetValue(BuscaValorCampo(QStringLiteral("ZORVA_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
                                      QStringLiteral("CODIGO_OBJETO_CUSTO"), QString(), conta_.objeto));
        travaObjeto(true);
    } else if (conta_.centroCusto != 0) {
        travaObjeto(campo(ds, "ORIGEM").AsString() == QLatin1String("A"));
    } else {
        campo(ds, "CODIGO_OBJETO_CUSTO").Clear();
        campo(ds, "DESCRICAO_OBJETO_CUSTO").Clear();
        travaObjeto(true);
    }
}

void TF_Titulo_Pagar_Detalhe_Custo::mostraConta()
{
    db::Dataset& ds = custos();
    if (!ds.Active() || ds.IsEmpty() || campo(ds, "CODIGO_EMPENHO").IsNull()) {
        lblConta->clear();
        return;
    }
    lblConta->setText(Valor(QStringLiteral(
        "SELECT C.CONTA || ' - ' || C.DESCRICAO FROM ZORVA_FIS.CONTA_CONTABIL C\n"
        " WHERE C.CONTA = ZORVA_FIN.PROCURA_CONTA_EMPENHO(:empenho, :empresa, :objeto) AND ")
                                + contaDaEmpresa(QStringLiteral(":empresa"))
                                + QStringLiteral("\n ORDER BY CASE WHEN C.CODIGO_EMPRESA = :empresa THEN 0 ELSE 1 END"),
                            {{QStringLiteral("empenho"), campo(ds, "CODIGO_EMPENHO").Value()},
                             {QStringLiteral("empresa"), campo(titulo(), "CODIGO_EMPRESA").Value()},
                             {QStringLiteral("objeto"), campo(ds, "CODIGO_OBJETO_CUSTO").Value()}})
                          .toString());
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit4Exit(QObject*)
{
    db::Dataset& ds = custos();
    if (!db::IsEditState(ds.State()))
        return;
    campo(ds, "DESCRICAO_HISTORICO").SetValue(Valor(QStringLiteral("SELECT MAX(DESCRICAO) FROM ZORVA_FIS.HISTORICO WHERE CODIGO_HISTORICO = :c"),
                                                    {{QStringLiteral("c"), campo(ds, "CODIGO_HISTORICO").Value()}}));
}

void TF_Titulo_Pagar_Detalhe_Custo::Q_CustoAfterInsert(db::Dataset& DataSet)
{
    campo(DataSet, "ID_CUSTO_TITULO_PAGAR").SetValue(ProximoValorSequencia(QStringLiteral("ZORVA_FIN.SQ_CUSTO_TITULO_PAGAR")));
    campo(DataSet, "SEQUENCIAL_TITULO_PAGAR").SetValue(campo(titulo(), "SEQUENCIAL_TITULO_PAGAR").Value());
    ReabreTotais();
    campo(DataSet, "VALOR").SetValue(aDistribuir());
}

void TF_Titulo_Pagar_Detalhe_Custo::Q_CustoBeforePost(db::Dataset& DataSet)
{
    plano_contas_unificado = Configuracao(QStringLiteral("plano_contas_unificado"));
    const QVariant empenho = campo(DataSet, "CODIGO_EMPENHO").Value();
    const QVariant empresa = campo(titulo(), "CODIGO_EMPRESA").Value();
    const auto existe = [](const QString& sql, const titulo_pagar::Parametros& parametros) {
        return !Valor(sql, parametros).isNull();
    };
    if (plano_contas_unificado == 1) {
        regrasPlanoUnificado(DataSet);
    } else {
        const QVariant objeto = campo(DataSet, "CODIGO_OBJETO_CUSTO").Value();
        const titulo_pagar::Parametros doEmpenho = {{QStringLiteral("empenho"), empenho}, {QStringLiteral("empresa"), empresa}};
        const titulo_pagar::Parametros doObjeto = {{QStringLiteral("empenho"), empenho},
                                                   {QStringLiteral("objeto"), objeto},
                                                   {QStringLiteral("empresa"), empresa}};
        const QString objetoDoUsuario = QStringLiteral(
            "SELECT 1 FROM ZORVA_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_EMPENHO = :empenho AND EC.CODIGO_EMPRESA = :empresa\n"
            "   AND EC.CODIGO_OBJETO_CUSTO = :objeto AND EC.CODIGO_OBJETO_CUSTO IN (") + kObjetosUsuario + QStringLiteral(")");
        if (ValorConfiguracao(QStringLiteral("calculo_faturamento")).toString() != QLatin1String("METODO_C")) {
            if (!existe(QStringLiteral("SELECT 1 FROM ZORVA_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_EMPENHO = :empenho"
                                       " AND EC.CODIGO_EMPRESA = :empresa AND EC.CODIGO_OBJETO_CUSTO IN (") + kObjetosUsuario
                            + QStringLiteral(")"),
                        doEmpenho))
                avisa(QStringLiteral("Empenho Inexistente ou não permitido para o usuário!"), DBEdit3);
            if (!objeto.isNull() && !existe(objetoDoUsuario, doObjeto))
                avisa(QStringLiteral("Objeto Custo Inexistente ou não permitido para o usuário!"), DBEdit2);
        }
        if (!existe(QStringLiteral("SELECT 1 FROM ZORVA_GER.EMPENHO_CONTA EC JOIN ZORVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = EC.CODIGO_EMPENHO\n"
                                   " WHERE EC.CODIGO_EMPENHO = :empenho AND EC.CODIGO_EMPRESA = :empresa AND EC.CODIGO_OBJETO_CUSTO = :objeto\n"
                                   "   AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1"),
                    doObjeto))
            avisa(QStringLiteral("Empenho não cadastrado ou não permitido para o objeto de custo!"), DBEdit3);
        if (!objeto.isNull() && !existe(objetoDoUsuario, doObjeto))
            avisa(QStringLiteral("Objeto Custo não cadastrado ou não permitido para o usuário!"), DBEdit2);
    }
    if (!existe(QStringLiteral("SELECT 1 FROM ZORVA_GER.EMPENHO E JOIN ZORVA_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO\n"
                               " WHERE E.CODIGO_EMPENHO = :empenho AND G.TIPO IN ('D', 'I')"),
                {{QStringLiteral("empenho"), empenho}}))
        Recusa(QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !"),
               ui::mtError);
    db::Dataset& t = titulo();
    int minimo = Inteiro(QStringLiteral("SELECT NVL(MAX(DIAS_MINIMO_VENCIMENTO), 0) FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :local"),
                         {{QStringLiteral("local"), campo(t, "CODIGO_EMPRESA_LOCAL").Value()}});
    const QVariant minimoEmpenho = Valor(QStringLiteral(
        "SELECT MIN(DIAS_MINIMO_VENCIMENTO) FROM ZORVA_FIN.PARAMETROS_EMPENHO WHERE CODIGO_EMPENHO = :empenho"
        " AND CODIGO_EMPRESA = :empresa"),
                                         {{QStringLiteral("empenho"), empenho}, {QStringLiteral("empresa"), empresa}});
    if (!minimoEmpenho.isNull() && minimoEmpenho.toInt() >= 0)
        minimo = minimoEmpenho.toInt();
    const QDateTime emissao = campo(t, "DATA_EMISSAO").AsDateTime();
    const QDateTime vencimento = campo(t, "DATA_VENCIMENTO").AsDateTime();
    const qint64 prazo = emissao.isValid() && vencimento.isValid() ? emissao.date().daysTo(vencimento.date()) : 0;
    if (minimo > 0 && prazo < minimo)
        Recusa(QStringLiteral("O prazo de vencimento deve ser maior que ") + QString::number(minimo) + QStringLiteral(" dias!"),
               ui::mtInformation);
    if (plano_contas_unificado == 1) {
        verifica_conta_contabil(empenho);
        const QVariant objeto = campo(DataSet, "CODIGO_OBJETO_CUSTO").Value();
        if (conta_.objetos >= 1
            && !existe(kObjetoDaConta, {{QStringLiteral("objeto"), objeto}, {QStringLiteral("conta"), conta_.conta},
                                        {QStringLiteral("empresa_conta"), conta_.empresa}}))
            Recusa(QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "), ui::mtError);
        if (conta_.centroCusto == 0) {
            campo(DataSet, "CODIGO_OBJETO_CUSTO").Clear();
            campo(DataSet, "DESCRICAO_OBJETO_CUSTO").Clear();
        }
        if (!empenho.isNull()
            && !existe(QStringLiteral("SELECT 1 FROM ZORVA_GER.EMPENHO E WHERE E.CODIGO_EMPENHO = :empenho AND ") + kEmpenhoValido
                           + QStringLiteral("\n   AND ") + contaFolha(QStringLiteral(":empresa")),
                       {{QStringLiteral("empenho"), empenho}, {QStringLiteral("empresa"), empresa}}))
            Recusa(QStringLiteral("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no "
                                  "cadastro de Plano de Contas! "),
                   ui::mtError);
    }
    if (rateioDaNota()
        && (DataSet.State() == db::DatasetState::Insert || alterado(campo(DataSet, "CODIGO_EMPENHO"))
            || alterado(campo(DataSet, "CODIGO_OBJETO_CUSTO"))))
        Recusa(kNotaDaDistribuicao, ui::mtError);
    campo(DataSet, "ID_HISTORICO").SetValue(Valor(QStringLiteral("SELECT MAX(ID_HISTORICO) FROM ZORVA_FIS.HISTORICO WHERE CODIGO_HISTORICO = :c"),
                                                  {{QStringLiteral("c"), campo(DataSet, "CODIGO_HISTORICO").Value()}}));
}

// The unified chart's checks of who may use the account and its cost object: an account that
// carries several cost objects holds the row to those of the user's it carries.
void TF_Titulo_Pagar_Detalhe_Custo::regrasPlanoUnificado(db::Dataset& DataSet)
{
    const ContaContabil conta = contaDoEmpenho(campo(DataSet, "CODIGO_EMPENHO").Value());
    const QVariant objeto = campo(DataSet, "CODIGO_OBJETO_CUSTO").Value();
    const bool varios = conta.objetos > 1;
    const titulo_pagar::Parametros daConta = {{QStringLiteral("objeto"), objeto}, {QStringLiteral("conta"), conta.conta},
                                              {QStringLiteral("empresa_conta"), conta.empresa}};
    if (ValorConfiguracao(QStringLiteral("calculo_faturamento")).toString() != QLatin1String("METODO_C")) {
        const bool usuarioNaConta = !Valor(QStringLiteral(
            "SELECT 1 FROM ZORVA_GER.OBJETO_CUSTO O WHERE O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO IN (") + kObjetosUsuario
                                               + QStringLiteral(")\n   AND EXISTS (SELECT 1 FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO"
                                                                " WHERE CO.CONTA = :conta AND CO.CODIGO_EMPRESA = :empresa_conta"
                                                                " AND CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO)"),
                                           daConta)
                                         .isNull();
        if (!usuarioNaConta && varios)
            avisa(QStringLiteral("Conta Contábil Inexistente ou não permitida para o usuário!"), DBEdit3);
        if (!objeto.isNull() && varios && !objetoDoUsuarioNaConta(conta, objeto))
            avisa(QStringLiteral("Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a conta, "
                                 "verifique no Plano de Contas Unificado, aba Objeto Custo!"),
                  DBEdit2);
    }
    if (varios && Valor(QStringLiteral("SELECT 1 FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO WHERE CO.CONTA = :conta"
                                       " AND CO.CODIGO_EMPRESA = :empresa_conta AND CO.CODIGO_OBJETO_CUSTO = :objeto"),
                        daConta)
                      .isNull())
        avisa(QStringLiteral("Conta Contábil não cadastrada ou não permitida para o objeto de custo!"), DBEdit3);
    if (!objeto.isNull() && varios && !objetoDoUsuarioNaConta(conta, objeto))
        avisa(QStringLiteral("Objeto Custo não cadastrado ou não permitido para o usuário!"), DBEdit2);
}

void TF_Titulo_Pagar_Detalhe_Custo::Q_CustoAfterPost(db::Dataset&)
{
    GeraCustoTituloPagar();
}

void TF_Titulo_Pagar_Detalhe_Custo::Q_CustoBeforeDelete(db::Dataset&)
{
    if (rateioDaNota())
        Recusa(kNotaDaDistribuicao, ui::mtError);
}

bool TF_Titulo_Pagar_Detalhe_Custo::rateioDaNota() const
{
    db::Dataset& t = titulo();
    const QVariant nota = campo(t, "SEQUENCIAL_NOTA_ENTRADA").Value();
    const QVariant corte = ValorConfiguracao(QStringLiteral("DATA_SISTEMA_CUSTO_NE"));
    if (nota.isNull() || campo(t, "ORIGEM").AsString() != QLatin1String("M") || corte.isNull())
        return false;
    return !Valor(QStringLiteral("SELECT 1 FROM ZORVA_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND ORIGEM = 'M'"
                                 "   AND DATA_ENTRADA IS NOT NULL AND TRUNC(DATA_ENTRADA) >= TRUNC(:corte)"),
                  {{QStringLiteral("nota"), nota}, {QStringLiteral("corte"), corte}})
                .isNull();
}

void TF_Titulo_Pagar_Detalhe_Custo::GeraCustoTituloPagar()
{
    if (gerandoCusto_)
        return;
    db::Dataset& t = titulo();
    db::Dataset& linhas = custos();
    const QVariant nota = campo(t, "SEQUENCIAL_NOTA_ENTRADA").Value();
    if (nota.isNull())
        return;
    // The value edit's exit runs first, so that the value compared is the one typed.
    if (editor_.DBEdit7->hasFocus() && ui::CanFocus(editor_.dbMultaPerc))
        editor_.dbMultaPerc->setFocus();
    const QVariant corte = ValorConfiguracao(QStringLiteral("DATA_SISTEMA_CUSTO_NE"));
    // Rows on their way to the database are never replaced under the user.
    if (corte.isNull() || linhas.UpdatesPending()
        || corte.toDateTime().date() > campo(t, "DATA_EMISSAO").AsDateTime().date())
        return;
    const QVariant chave = campo(t, "SEQUENCIAL_TITULO_PAGAR").Value();
    const auto valorArmazenado = [&] {
        return Valor(QStringLiteral("SELECT VALOR FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :chave"),
                     {{QStringLiteral("chave"), chave}});
    };
    const auto outroValor = [&](const QVariant& armazenado) {
        return armazenado.isNull() || qRound64(armazenado.toDouble() * 100) != qRound64(campo(t, "VALOR").AsFloat() * 100);
    };
    if (linhas.Active() && !linhas.IsEmpty() && !outroValor(valorArmazenado()))
        return;
    gerandoCusto_ = true;
    const auto fim = qScopeGuard([this] { gerandoCusto_ = false; });
    if (db::IsEditState(t.State()))
        editor_.Gravar(t);
    db::Connection& conexao = t.GetConnection();
    // One unit of work: a failure leaves the split it would have replaced.
    db::TransactionGuard guarda(conexao);
    if (outroValor(valorArmazenado()))
        db::Query::run(conexao, QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET VALOR = :valor WHERE SEQUENCIAL_TITULO_PAGAR = :chave"),
                       {{QStringLiteral("valor"), campo(t, "VALOR").Value()}, {QStringLiteral("chave"), chave}});
    db::Query::run(conexao,
                   QStringLiteral("BEGIN ZORVA_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(:nota, :titulo, :vencimento); END;"),
                   {{QStringLiteral("nota"), nota}, {QStringLiteral("titulo"), chave},
                    {QStringLiteral("vencimento"), campo(t, "DATA_VENCIMENTO").Value()}});
    guarda.commit();
    Reabre(linhas);
}

void TF_Titulo_Pagar_Detalhe_Custo::Adiciona()
{
    editor_.VerificaPermissaoDistribuicao(0);
    db::Dataset& t = titulo();
    const bool valorMudou = campo(t, "VALOR").Value() != campo(t, "VALOR").OldValue();
    if (t.State() == db::DatasetState::Browse && !valorMudou) {
        t.Edit();
        editor_.desabilita_origem_avulso();
        return;
    }
    editor_.Gravar(t);
    if (F_Titulo_Pagar->utiliza_devolucao == 1) {
        custos().Insert();
        ShowModal();
    } else {
        NovoRegistro(custos());
    }
    if (!db::IsEditState(t.State()))
        t.Edit();
    editor_.desabilita_origem_avulso();
    Reabre(custos());
    ReabreTotais();
}

void TF_Titulo_Pagar_Detalhe_Custo::Modifica()
{
    editor_.VerificaPermissaoDistribuicao(1);
    if (custos().IsEmpty())
        return;
    db::Dataset& t = titulo();
    if (t.State() == db::DatasetState::Insert || campo(t, "VALOR").Value() != campo(t, "VALOR").OldValue())
        editor_.Gravar(t);
    if (F_Titulo_Pagar->utiliza_devolucao == 1) {
        custos().Edit();
        ShowModal();
    } else {
        AlteraRegistro(custos());
    }
    Reabre(custos());
    ReabreTotais();
}

void TF_Titulo_Pagar_Detalhe_Custo::Exclui()
{
    editor_.VerificaPermissaoDistribuicao(2);
    if (custos().IsEmpty())
        return;
    if (F_Titulo_Pagar->utiliza_devolucao == 1)
        custos().Delete();
    else
        ExcluiRegistro(custos());
    Reabre(custos());
    ReabreTotais();
    if (aDistribuir() > 0)
        ui::MessageDlg(QStringLiteral("Atenção! Faltam ") + text::FloatToStr(aDistribuir())
                           + QStringLiteral(" a serem distribuídos na apuração dos custos!!!"),
                       ui::mtWarning, ui::mbOK);
}

void TF_Titulo_Pagar_Detalhe_Custo::Verifica_Rateio()
{
    db::Dataset& t = titulo();
    if (!editor_.AtivaOuDesativa || campo(t, "VALOR").AsFloat() == 0)
        return;
    if (Inteiro(QStringLiteral("SELECT NVL(MAX(OBRIGATORIO_RATEIO_CUSTO_PAGAR), 0) FROM ZORVA_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = :e"),
                {{QStringLiteral("e"), campo(t, "CODIGO_ESPECIE").Value()}})
        != 1)
        return;
    const QString mascara = QStringLiteral("##,###,###,##0.00");
    const double soma = Valor(QStringLiteral("SELECT NVL(SUM(VALOR), 0) FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :chave"),
                              {{QStringLiteral("chave"), campo(t, "SEQUENCIAL_TITULO_PAGAR").Value()}})
                            .toDouble();
    const QString textoSoma = text::FormatFloat(mascara, soma);
    const QString textoValor = text::FormatFloat(mascara, campo(t, "VALOR").AsFloat());
    if (textoSoma == textoValor)
        return;
    if (!db::IsEditState(t.State()))
        t.Edit();
    Recusa(QStringLiteral("O total do rateio custo ( ") + textoSoma + QStringLiteral(" ) não confere com o \r\nvalor do título ( ")
               + textoValor + QStringLiteral(" ) !"),
           ui::mtError);
}

} // namespace zorva
