#include "receivables/U_Devolucao/U_AprovacaoTituloPagarDetalhe.h"

#include "receivables/U_Devolucao/ConsultasDevolucao.h"
#include "receivables/U_Devolucao/U_DevolucaoDigitacaoPedido/U_DevolucaoDigitacaoPedido.h"
#include "receivables/U_Devolucao/U_DevolucaoMercadoriaAssistente/U_DevolucaoMercadoriaAssistente.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe/U_Titulo_Receber_Novo_Detalhe.h"

#include "cte/DialogosCte.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

TF_AprovacaoTituloPagarDetalhe* F_AprovacaoTituloPagarDetalhe = nullptr;
TelaHistoricoTituloReceber* F_HistoricoTituloReceber = nullptr;
TF_AprovacaoTituloPagar* F_AprovacaoTituloPagar = nullptr;

namespace {

const QString kValor = QStringLiteral("##,###,##0.00");

db::Dataset* consulta(QObject* dono, const char* nome, const QString& sql)
{
    auto* q = new db::Dataset(dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL.SetText(sql);
    return q;
}

ui::TDBGrid* grade(QWidget* pagina, const char* nome, db::DataSource* fonte,
                   std::initializer_list<std::pair<const char*, const char*>> colunas)
{
    auto* g = new ui::TDBGrid(pagina, QString::fromLatin1(nome));
    g->setDataSource(fonte);
    g->setReadOnly(true);
    g->setRowSelect(true);
    for (const auto& [campo, titulo] : colunas)
        g->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
    g->setFitColumnsToContent(true);
    return g;
}

void reabre(db::Dataset& q, const char* parametro, const QVariant& valor)
{
    q.Close();
    q.ParamByName(QString::fromLatin1(parametro)).SetValue(valor);
    q.Open();
}

// The goods-return screen behind a viewed order: the order's company, no returned items.
class TelaConsultaPedido : public TelaDevolucaoMercadoria {
public:
    db::Dataset& Q_WorkItemPedido() override { return itens_; }
    void RemoveItem() override {}
    QVariant Parametro(const QString&) override { return {}; }

private:
    db::Dataset itens_;
};

} // namespace

void VisualizaTituloReceberSomenteLeitura(const QVariant& empresa, const QVariant& titulo)
{
    const FormTemporario<TF_Titulo_Receber_Novo> lista(new TF_Titulo_Receber_Novo());
    db::Dataset& titulos = *lista->Q_Titulo_Receber;
    titulos.Close();
    titulos.ParamByName(QStringLiteral("empresa")).SetValue(empresa);
    titulos.ParamByName(QStringLiteral("chave")).SetValue(titulo);
    for (const char* situacao : {"aberto", "liquidado", "vencido"})
        titulos.ParamByName(QString::fromLatin1(situacao)).SetValue(QStringLiteral("S"));
    titulos.Open();
    TF_Titulo_Receber_Novo_Detalhe& editor = *lista->Detalhe();
    HabilitaControles(&editor, false);
    editor.B_Sair->setEnabled(true);
    editor.Novo1->setVisible(false);
    editor.Grava1->setVisible(false);
    editor.b_parcela->setVisible(false);
    editor.rgOrigem->setReadOnly(true);
    lista->B_AlteraClick(lista->B_Altera);
}

void TF_AprovacaoTituloPagar::VisualizaTituloReceber()
{
    struct Religa {
        TF_AprovacaoTituloPagar& tela;
        ~Religa() { tela.setTimer1Enabled(true); }
    } religa{*this};
    VisualizaTituloReceberSomenteLeitura(CodigoEmpresa().toInt(), SequencialTituloReceber());
}

TF_AprovacaoTituloPagarDetalhe::TF_AprovacaoTituloPagarDetalhe(QWidget* owner)
    : TF_Consult_Form(owner, QStringLiteral("F_AprovacaoTituloPagarDetalhe"))
{
    using D = TF_AprovacaoTituloPagarDetalhe;
    F_AprovacaoTituloPagarDetalhe = this;
    setCaption(QStringLiteral("Detalhes da Devolução"));
    b_detalhe->setCaption(QStringLiteral("&Título Receber"));
    b_imprime->setCaption(QStringLiteral("&Pedido"));
    b_detalhe->OnClick = ui::handler(this, &D::b_detalheClick);
    b_imprime->OnClick = ui::handler(this, &D::b_imprimeClick);

    Q_Detalhes = consulta(this, "Q_Detalhes", QStringLiteral(
        "SELECT /* PRG #5123 */ X.SEQUENCIAL_TITULO_RECEBER, X.NUMERO_TITULO, X.SEQUENCIAL_PEDIDO, X.REPRESENTANTE,\n"
        "       SUBSTR(ZORVA_VEN.NOTAS_PEDIDO(X.SEQUENCIAL_PEDIDO), 1, 100) NOTA_SAIDA\n"
        "  FROM (SELECT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO,\n"
        "               (SELECT MAX(R.NUMERO_PEDIDO) FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER R\n"
        "                 WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER) SEQUENCIAL_PEDIDO,\n"
        "               DECODE(T.CODIGO_REPRESENTANTE, NULL, NULL,\n"
        "                      TO_CHAR(T.CODIGO_REPRESENTANTE, 'FM00000000') || ' - ' || REP.RAZAO_SOCIAL) REPRESENTANTE\n"
        "          FROM ZORVA_FIN.TITULO_RECEBER T\n"
        "          LEFT JOIN ZORVA_FIN.REPRESENTANTE REP ON REP.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE\n"
        "         WHERE T.SEQUENCIAL_TITULO_RECEBER = :sequencial_titulo_receber) X"));
    Q_Instrucao = consulta(this, "Q_Instrucao", QStringLiteral(
        "SELECT /* PRG #5123 */ I.SEQUENCIAL_INSTRUCAO_RECEBER, I.DATA, I.COMPLEMENTO, C.DESCRICAO, I.USUARIO_CRIACAO USERNAME,\n"
        "       I.NUMERO_REMESSA, I.DATA_REMESSA, I.DATA_RETORNO, I.SEQUENCIAL_RETORNO,\n"
        "       SUBSTR(I.OBSERVACAO, 1, 250) OBSERVACAO_MOSTRAR\n"
        "  FROM ZORVA_FIN.INSTRUCAO_TITULO I\n"
        "  LEFT JOIN ZORVA_FIN.INSTRUCAO_COBRANCA C ON C.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA\n"
        " WHERE I.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER\n"
        " ORDER BY I.DATA, I.SEQUENCIAL_INSTRUCAO_RECEBER"));
    Q_Comissao = consulta(this, "Q_Comissao", QStringLiteral(
        "SELECT /* PRG #5123 */ X.*, SUM(X.DESCONTO) OVER () DESCONTO_TOTAL\n"
        "  FROM (SELECT P.CODIGO_PRODUTO PRODUTO, I.QUANTIDADE_DEVOLVIDA, I.DESCONTO, M.DESCRICAO MOTIVO,\n"
        "               NVL(CA.VALOR, 0) DESC_COMISSAO,\n"
        "               DECODE(I.TIPO_DEVOLUCAO, 'D', 'Devolução', 'B', 'Bonificação', 'Q', 'Quebra de Peso',\n"
        "                      'R', 'Refaturamento', NULL) TIPO\n"
        "          FROM ZORVA_VEN.ITEM_PEDIDO I\n"
        "          LEFT JOIN ZORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
        "          LEFT JOIN ZORVA_VEN.MOTIVO_DEVOLUCAO_VENDA M ON M.CODIGO_MOTIVO_DEVOLUCAO_VENDA = I.CODIGO_MOTIVO_DEVOLUCAO\n"
        "          LEFT JOIN (SELECT A.SEQUENCIAL_PEDIDO, A.SEQUENCIAL_PRODUTO, A.VALOR\n"
        "                       FROM ZORVA_FIN.CONTA_CORRENTE_AGENTE A\n"
        "                       LEFT JOIN ZORVA_FIN.ESPECIE_COMISSAO E ON E.SEQUENCIAL_ESPECIE_COMISSAO = A.SEQUENCIAL_ESPECIE_COMISSAO\n"
        "                      WHERE NVL(E.OPERACAO, 'D') = 'D') CA\n"
        "            ON CA.SEQUENCIAL_PEDIDO = I.NUMERO_PEDIDO AND CA.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
        "         WHERE I.NUMERO_PEDIDO = :sequencial_pedido AND NVL(I.DESCONTO, 0) <> 0) X\n"
        " ORDER BY X.PRODUTO"));
    Q_Comissao->AfterOpen = [this](db::Dataset& ds) { Q_ComissaoAfterOpen(ds); };
    Q_ContaCorrente = consulta(this, "Q_ContaCorrente", QStringLiteral(
        "SELECT /* PRG #5123 */ A.*, DECODE(A.TIPO_LIBERACAO, 'D', 'D', 'C') TIPO,\n"
        "       SUM(CASE WHEN NVL(A.TIPO_LIBERACAO, ' ') <> 'D' THEN A.VALOR_BASE END) OVER () VALOR_PEDIDO,\n"
        "       SUM(CASE WHEN NVL(A.TIPO_LIBERACAO, ' ') <> 'D' THEN A.VALOR END) OVER () VALOR_COMISSAO,\n"
        "       SUM(CASE WHEN A.TIPO_LIBERACAO = 'D' THEN A.VALOR END) OVER () EXTORNO_COMISSAO\n"
        "  FROM ZORVA_FIN.CONTA_CORRENTE_AGENTE A\n"
        " WHERE A.SEQUENCIAL_PEDIDO = :sequencial_pedido\n"
        " ORDER BY A.DATA_CRIACAO, A.ID_CONTA_CORRENTE_AGENTE"));
    Q_ContaCorrente->AfterOpen = [this](db::Dataset& ds) { Q_ContaCorrenteAfterOpen(ds); };
    DS_Detalhes = new db::DataSource(this);
    DS_Detalhes->SetDataSet(Q_Detalhes);
    DS_Instrucao = new db::DataSource(this);
    DS_Instrucao->SetDataSet(Q_Instrucao);
    DS_Comissao = new db::DataSource(this);
    DS_Comissao->SetDataSet(Q_Comissao);
    DS_ContaCorrente = new db::DataSource(this);
    DS_ContaCorrente->SetDataSet(Q_ContaCorrente);

    auto* cabecalho = new QWidget(this);
    auto* g = new QGridLayout(cabecalho);
    dbPedido = TextoDados(cabecalho, QStringLiteral("dbPedido"), DS_Detalhes, QStringLiteral("SEQUENCIAL_PEDIDO"));
    dbNotaFiscal = TextoDados(cabecalho, QStringLiteral("dbNotaFiscal"), DS_Detalhes, QStringLiteral("NOTA_SAIDA"));
    dbTitulo = TextoDados(cabecalho, QStringLiteral("dbTitulo"), DS_Detalhes, QStringLiteral("NUMERO_TITULO"));
    dbAgente = TextoDados(cabecalho, QStringLiteral("dbAgente"), DS_Detalhes, QStringLiteral("REPRESENTANTE"));
    const std::pair<const char*, ui::TDBText*> campos[] = {
        {"Pedido", dbPedido}, {"Nota Fiscal", dbNotaFiscal}, {"Título", dbTitulo}, {"Agente", dbAgente}};
    int linha = 0;
    for (const auto& [rotulo, texto] : campos) {
        g->addWidget(new ui::TLabel(cabecalho, QString(), QString::fromUtf8(rotulo)), linha, 0);
        g->addWidget(texto, linha++, 1);
    }
    g->setColumnStretch(1, 1);

    PageControl1 = new ui::TPageControl(this, QStringLiteral("PageControl1"));
    tsInstrucoes = new ui::TTabSheet(PageControl1, QStringLiteral("tsInstrucoes"), QStringLiteral("Instruções"));
    tsItensDevolvidos = new ui::TTabSheet(PageControl1, QStringLiteral("tsItensDevolvidos"), QStringLiteral("Itens Devolvidos"));
    tsContaCorrente = new ui::TTabSheet(PageControl1, QStringLiteral("tsContaCorrente"), QStringLiteral("Conta Corrente"));
    DBGrid1 = grade(tsInstrucoes, "DBGrid1", DS_Instrucao,
                    {{"DATA", "Data"}, {"USERNAME", "Usuário"}, {"DESCRICAO", "Descrição"}, {"COMPLEMENTO", "Complemento"},
                     {"OBSERVACAO_MOSTRAR", "Observação"}});
    (new QVBoxLayout(tsInstrucoes))->addWidget(DBGrid1);
    DBGrid2 = grade(tsItensDevolvidos, "DBGrid2", DS_Comissao,
                    {{"PRODUTO", "Produto"}, {"QUANTIDADE_DEVOLVIDA", "Qtde Devolvida"}, {"DESCONTO", "Desconto"},
                     {"MOTIVO", "Motivo"}, {"TIPO", "Tipo"}});
    (new QVBoxLayout(tsItensDevolvidos))->addWidget(DBGrid2);
    DBGrid3 = grade(tsContaCorrente, "DBGrid3", DS_ContaCorrente,
                    {{"TIPO", "Tipo"}, {"DATA_CRIACAO", "Data Criação"}, {"USUARIO_CRIACAO", "Usuário"}, {"DATA", "Liberação"},
                     {"DOCUMENTO", "Documento"}, {"VALOR", "Comissão"}, {"VALOR_BASE", "Valor Base"},
                     {"ALIQUOTA_COMISSAO", "Alíquota"}});
    auto* conta = new QVBoxLayout(tsContaCorrente);
    conta->addWidget(DBGrid3);
    auto* totais = new QHBoxLayout;
    lbTotalValorBase = new ui::TLabel(tsContaCorrente, QStringLiteral("lbTotalValorBase"));
    lbComissao = new ui::TLabel(tsContaCorrente, QStringLiteral("lbComissao"));
    lbExtornoComissao = new ui::TLabel(tsContaCorrente, QStringLiteral("lbExtornoComissao"));
    for (const auto& [rotulo, valor] : {std::pair{"Total Valor Base", lbTotalValorBase}, std::pair{"Comissão", lbComissao},
                                       std::pair{"Extorno Comissão", lbExtornoComissao}}) {
        totais->addWidget(new ui::TLabel(tsContaCorrente, QString(), QString::fromUtf8(rotulo)));
        totais->addWidget(valor);
        totais->addSpacing(16);
    }
    totais->addStretch(1);
    conta->addLayout(totais);

    PopupMenu1 = new ui::TPopupMenu(this, QStringLiteral("PopupMenu1"));
    TituloReceber1 = PopupMenu1->addItem(QStringLiteral("TituloReceber1"), QStringLiteral("Título Receber"));
    Pedido1 = PopupMenu1->addItem(QStringLiteral("Pedido1"), QStringLiteral("Pedido"));
    QObject::connect(TituloReceber1, &QAction::triggered, this, [this] { ui::guarded([&] { b_detalheClick(TituloReceber1); }); });
    for (ui::TDBGrid* g : {DBGrid1, DBGrid2, DBGrid3})
        PopupMenu1->attachTo(g);

    auto& coluna = FormColumn(*this);
    coluna.addWidget(cabecalho);
    coluna.addWidget(PageControl1, 1);
    resize(820, 520);
    OnShow = ui::handler(this, &D::FormShow);
}

TF_AprovacaoTituloPagarDetalhe::~TF_AprovacaoTituloPagarDetalhe()
{
    if (F_AprovacaoTituloPagarDetalhe == this)
        F_AprovacaoTituloPagarDetalhe = nullptr;
}

void TF_AprovacaoTituloPagarDetalhe::AbreDetalhes(const QVariant& titulo, const QVariant& pedido)
{
    reabre(*Q_Detalhes, "sequencial_titulo_receber", titulo);
    reabre(*Q_Instrucao, "SEQUENCIAL_TITULO_RECEBER", titulo);
    reabre(*Q_Comissao, "sequencial_pedido", pedido);
    reabre(*Q_ContaCorrente, "sequencial_pedido", pedido);
}

void TF_AprovacaoTituloPagarDetalhe::FormShow(QObject* Sender)
{
    TF_Consult_Form::FormShow(Sender);
    if (titulo_historico) {
        const QVariant titulo = F_HistoricoTituloReceber ? F_HistoricoTituloReceber->SequencialTituloReceber() : QVariant();
        const QVariant pedido = F_DevolucaoDigitacaoPedido && F_DevolucaoDigitacaoPedido->MainTable
                                    ? F_DevolucaoDigitacaoPedido->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).Value()
                                    : QVariant();
        AbreDetalhes(titulo, pedido);
        b_imprime->setEnabled(false);
    } else {
        reabre(*Q_Detalhes, "sequencial_titulo_receber",
               F_AprovacaoTituloPagar ? F_AprovacaoTituloPagar->SequencialTituloReceber() : QVariant());
        const QVariant pedido = Q_Detalhes->FieldByName(QStringLiteral("sequencial_pedido")).Value();
        reabre(*Q_Instrucao, "SEQUENCIAL_TITULO_RECEBER", Q_Detalhes->FieldByName(QStringLiteral("sequencial_titulo_receber")).Value());
        reabre(*Q_Comissao, "sequencial_pedido", pedido);
        reabre(*Q_ContaCorrente, "sequencial_pedido", pedido);
        b_imprime->setEnabled(true);
    }
    PageControl1->setActivePage(tsInstrucoes);
}

void TF_AprovacaoTituloPagarDetalhe::Q_ComissaoAfterOpen(db::Dataset& DataSet)
{
    for (const char* campo : {"QUANTIDADE_DEVOLVIDA", "DESCONTO", "DESC_COMISSAO"})
        DataSet.FieldByName(QString::fromLatin1(campo)).SetDisplayFormat(kValor);
}

void TF_AprovacaoTituloPagarDetalhe::Q_ContaCorrenteAfterOpen(db::Dataset& DataSet)
{
    for (const char* campo : {"VALOR", "VALOR_BASE", "ALIQUOTA_COMISSAO", "VALOR_PEDIDO", "VALOR_COMISSAO", "EXTORNO_COMISSAO"})
        DataSet.FieldByName(QString::fromLatin1(campo)).SetDisplayFormat(kValor);
    const auto total = [&DataSet](const char* campo) {
        return text::FormatFloat(kValor, DataSet.IsEmpty() ? 0 : DataSet.FieldByName(QString::fromLatin1(campo)).AsFloat());
    };
    lbTotalValorBase->setCaption(total("VALOR_PEDIDO"));
    lbComissao->setCaption(total("VALOR_COMISSAO"));
    lbExtornoComissao->setCaption(total("EXTORNO_COMISSAO"));
}

void TF_AprovacaoTituloPagarDetalhe::b_detalheClick(QObject*)
{
    if (!titulo_historico) {
        if (F_AprovacaoTituloPagar)
            F_AprovacaoTituloPagar->VisualizaTituloReceber();
        return;
    }
    VisualizaTituloReceberSomenteLeitura(EmpresaAtual(),
                                         F_HistoricoTituloReceber ? F_HistoricoTituloReceber->SequencialTituloReceber() : QVariant());
}

void TF_AprovacaoTituloPagarDetalhe::b_imprimeClick(QObject*)
{
    const QVariant pedido = Q_Detalhes->FieldByName(QStringLiteral("sequencial_pedido")).Value();
    TelaConsultaPedido tela;
    tela.empresa = devolucao::valor(QStringLiteral("SELECT CODIGO_EMPRESA FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :pedido"),
                                    {{QStringLiteral("pedido"), pedido}});
    // Released in this order: the entry, then the wizard.
    const FormTemporario<TF_DevolucaoMercadoriaAssistente> assistente(new TF_DevolucaoMercadoriaAssistente(tela, this));
    const FormTemporario<TF_DevolucaoDigitacaoPedido> digitacao(new TF_DevolucaoDigitacaoPedido(*assistente));
    assistente->AbrePedido(pedido);
    HabilitaControles(digitacao.get(), false);
    digitacao->B_Sair->setEnabled(true);
    digitacao->AlteraRegistro(*assistente->Q_Pedido);
}

} // namespace zorva
