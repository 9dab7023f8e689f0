#include "U_Titulo_Pagar_Detalhe_Custo.h"

#include "ConsultasPagar.h"
#include "SateliteTitulo.h"
#include "U_Titulo_Pagar.h"

#include "cte/DialogosCte.h"
#include "cte/LinhasCte.h"
#include "shell/C_PesquisaGlobal2.h"
#include "shell/U_FuncoesBD.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>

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
    void GeraCustoTituloPagar() override {}
    void Verifica_Rateio() override { dialogo_->Verifica_Rateio(); }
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
    lblEmpenho->setObjectName(QStringLiteral("lblEmpenho"));
    campos.linha(QStringLiteral("Observaçâo"), {DBMemo1});
    campos.inteira(pnlHistorico);
    campos.linha(QStringLiteral("Distribuído"), {lblDistribuido});
    campos.linha(QStringLiteral("A Distribuir"), {lblADistribuir});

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
    FirstTabField = DBEdit1;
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
    for (QWidget* controle : std::initializer_list<QWidget*>{DBEdit2, btnObjetoCusto, DBEdit3, btnEmpenho})
        controle->setEnabled(!travado);
    B_Novo->setEnabled(F_Titulo_Pagar->utiliza_devolucao != 1);
    lblEmpenho->setText(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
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
    const QString sql = QStringLiteral(
        "SELECT DISTINCT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código Empenho\" FROM ZORVA_GER.EMPENHO E\n"
        "  JOIN ZORVA_GER.EMPENHO_CONTA EC ON EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO\n WHERE ") + kEmpenhoValido
                        + QStringLiteral("\n   AND EC.CODIGO_EMPRESA = ") + QString::number(campo(titulo(), "CODIGO_EMPRESA").AsInteger())
                        + QStringLiteral("\n   AND EC.CODIGO_OBJETO_CUSTO IN (") + kObjetosUsuario + QStringLiteral(")");
    const QVariant escolhido = F_PesquisaGlobal2->Open(sql, 2, 1, 1, pgWordSearch);
    if (escolhido.isNull())
        return;
    campo(custos(), "CODIGO_EMPENHO").SetValue(escolhido);
    DBEdit3Exit(DBEdit3);
}

void TF_Titulo_Pagar_Detalhe_Custo::btnObjetoCustoClick(QObject*)
{
    const QString sql = QStringLiteral(
        "SELECT O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\" FROM ZORVA_GER.OBJETO_CUSTO O\n"
        " WHERE O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO IN (") + kObjetosUsuario
                        + QStringLiteral(")\n   AND EXISTS (SELECT 1 FROM ZORVA_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                                         " AND EC.CODIGO_EMPENHO = ")
                        + QString::number(campo(custos(), "CODIGO_EMPENHO").AsInteger())
                        + QStringLiteral(" AND EC.CODIGO_EMPRESA = ") + QString::number(campo(titulo(), "CODIGO_EMPRESA").AsInteger())
                        + QStringLiteral(")");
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
    const QVariant descricao = Valor(QStringLiteral(
        "SELECT MAX(E.DESCRICAO) FROM ZORVA_GER.EMPENHO E JOIN ZORVA_GER.EMPENHO_CONTA EC ON EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO\n"
        " WHERE E.CODIGO_EMPENHO = :empenho AND EC.CODIGO_EMPRESA = :empresa AND ") + kEmpenhoValido
                                         + QStringLiteral("\n   AND EC.CODIGO_OBJETO_CUSTO IN (") + kObjetosUsuario + QStringLiteral(")"),
                                     {{QStringLiteral("empenho"), campo(ds, "CODIGO_EMPENHO").Value()},
                                      {QStringLiteral("empresa"), campo(titulo(), "CODIGO_EMPRESA").Value()}});
    if (descricao.isNull())
        avisa(QStringLiteral("Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não estar "
                             "ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!"),
              DBEdit3);
    campo(ds, "DESCRICAO_EMPENHO").SetValue(QStringLiteral("(") + campo(ds, "CODIGO_EMPENHO").AsString()
                                            + QStringLiteral(") ") + descricao.toString().trimmed());
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit(QObject*)
{
    db::Dataset& ds = custos();
    if (!DBEdit2->isEnabled() || DBEdit2->text().trimmed().isEmpty() || !db::IsEditState(ds.State()))
        return;
    const QVariant descricao = Valor(QStringLiteral(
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
    campo(ds, "DESCRICAO_OBJETO_CUSTO").SetValue(descricao);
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
    const QVariant empenho = campo(DataSet, "CODIGO_EMPENHO").Value();
    const QVariant objeto = campo(DataSet, "CODIGO_OBJETO_CUSTO").Value();
    const QVariant empresa = campo(titulo(), "CODIGO_EMPRESA").Value();
    const auto existe = [](const QString& sql, const titulo_pagar::Parametros& parametros) {
        return !Valor(sql, parametros).isNull();
    };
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
                                         doEmpenho);
    if (!minimoEmpenho.isNull() && minimoEmpenho.toInt() >= 0)
        minimo = minimoEmpenho.toInt();
    const QDateTime emissao = campo(t, "DATA_EMISSAO").AsDateTime();
    const QDateTime vencimento = campo(t, "DATA_VENCIMENTO").AsDateTime();
    const qint64 prazo = emissao.isValid() && vencimento.isValid() ? emissao.date().daysTo(vencimento.date()) : 0;
    if (minimo > 0 && prazo < minimo)
        Recusa(QStringLiteral("O prazo de vencimento deve ser maior que ") + QString::number(minimo) + QStringLiteral(" dias!"),
               ui::mtInformation);
    campo(DataSet, "ID_HISTORICO").SetValue(Valor(QStringLiteral("SELECT MAX(ID_HISTORICO) FROM ZORVA_FIS.HISTORICO WHERE CODIGO_HISTORICO = :c"),
                                                  {{QStringLiteral("c"), campo(DataSet, "CODIGO_HISTORICO").Value()}}));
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
