#include "U_DevolucaoMercadoriaAssistente.h"

#include "receivables/U_Devolucao/U_MotivoDevolucao.h"

#include "cte/ServicoTela.h"
#include "shell/C_PesquisaGlobal2.h"
#include "shell/NumEdit.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

TF_DevolucaoMercadoriaAssistente* F_DevolucaoMercadoriaAssistente = nullptr;
TelaDevolucaoMercadoria* F_DevolucaoMercadoria = nullptr;

namespace {

db::Connection& base()
{
    return *db::Connection::byName(QStringLiteral("Data_Base"));
}

const char* const kCaptions[12] = {"Pagina0", "Pagina1", "Pagina2", "Pagina3", "Pagina4", "Pagina5",
                                   "Pagina6", "Pagina7", "Pagina8", "Pagina9", "Pagina10", "Pagina11"};

} // namespace

double TelaDevolucaoMercadoria::TotalItens(const QString& campo)
{
    db::Dataset& itens = Q_WorkItemPedido();
    if (!itens.Active() || itens.IsEmpty())
        return 0;
    const db::Field* total = itens.FindField(campo);
    return total ? total->AsFloat() : 0;
}

QString TelaDevolucaoMercadoria::SqlInstrucaoTitulo()
{
    return QStringLiteral(
        "SELECT /* PRG #5123 */ T.SEQUENCIAL_TITULO_RECEBER \"Chave\", T.NUMERO_TITULO \"Numero\",\n"
        "       T.CODIGO_EMPRESA \"Codigo Empresa\", T.SEQUENCIAL_ESPECIE_TITULO \"Especie\",\n"
        "       SUBSTR(C.RAZAO_SOCIAL, 1, 40) \"Favorecido\", T.DATA_VENCIMENTO \"Vencimento\", T.VALOR \"Valor\",\n"
        "       T.CODIGO_CLIENTE \"Codigo Cliente\", T.DATA_EMISSAO \"Data Emissão\", T.ORIGEM \"Origem\",\n"
        "       T.CODIGO_BANCO \"Codigo Banco\", T.ABATIMENTO, T.NUMERO_TITULO_BANCO,\n"
        "       ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) VALOR_ABERTO\n"
        "  FROM ZORVA_FIN.TITULO_RECEBER T\n"
        "  LEFT JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE\n"
        " WHERE T.DATA_BAIXA IS NULL\n"
        "   AND T.SEQUENCIAL_TITULO_RECEBER IN (SELECT R.SEQUENCIAL_TITULO_RECEBER FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER R\n"
        "                                        WHERE R.NUMERO_PEDIDO = :SEQUENCIAL_PEDIDO)\n"
        " ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_RECEBER");
}

std::unique_ptr<TelaTituloPagar> TelaTituloPagar::Indisponivel(QWidget*)
{
    TelaNaoDisponivel(QStringLiteral("Títulos a Pagar"));
}

bool ExecutaAssistenteDevolucao(TelaDevolucaoMercadoria& tela)
{
    auto* assistente = new TF_DevolucaoMercadoriaAssistente(tela);
    struct Libera {
        TF_DevolucaoMercadoriaAssistente* form;
        ~Libera() { form->Free(); }
    } libera{assistente};
    assistente->ShowModal();
    return tela.v_Concluido;
}

TF_DevolucaoMercadoriaAssistente::TF_DevolucaoMercadoriaAssistente(TelaDevolucaoMercadoria& tela, QWidget* owner)
    : ui::TForm(owner, QStringLiteral("F_DevolucaoMercadoriaAssistente")), tela_(tela), anterior_(F_DevolucaoMercadoria)
{
    setCaption(QStringLiteral("Assistente - Devolução Mercadoria"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    F_DevolucaoMercadoriaAssistente = this;
    F_DevolucaoMercadoria = &tela;
    criaPaginas();
    criaPedido();
    resize(600, 200);
    OnShow = ui::handler(this, &TF_DevolucaoMercadoriaAssistente::FormShow);
}

TF_DevolucaoMercadoriaAssistente::~TF_DevolucaoMercadoriaAssistente()
{
    // Leaving without "&Concluir" takes the return back.
    transacao_.reset();
    if (F_DevolucaoMercadoriaAssistente == this)
        F_DevolucaoMercadoriaAssistente = nullptr;
    if (F_DevolucaoMercadoria == &tela_)
        F_DevolucaoMercadoria = anterior_;
}

ui::TTabSheet* TF_DevolucaoMercadoriaAssistente::pagina(int indice, const QString& texto)
{
    // A page: its prompt, the row of what the step does, and the wizard's buttons at the foot.
    auto* folha = new ui::TTabSheet(Notebook1, QString::fromLatin1(kCaptions[indice]), QString::fromLatin1(kCaptions[indice]));
    folha->setTabVisible(false);
    auto* coluna = new QVBoxLayout(folha);
    if (!texto.isEmpty())
        coluna->addWidget(new ui::TLabel(folha, QString(), texto));
    auto* conteudo = new QWidget(folha);
    conteudo->setObjectName(QStringLiteral("conteudo"));
    (new QHBoxLayout(conteudo))->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(conteudo);
    coluna->addStretch(1);
    auto* navegacao = new QWidget(folha);
    navegacao->setObjectName(QStringLiteral("navegacao"));
    auto* linha = new QHBoxLayout(navegacao);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addStretch(1);
    coluna->addWidget(navegacao);
    Pagina[indice] = folha;
    return folha;
}

namespace {

QLayout* linhaDe(QWidget* folha, const char* nome)
{
    return folha->findChild<QWidget*>(QString::fromLatin1(nome), Qt::FindDirectChildrenOnly)->layout();
}

// The page's own widgets go on its content row.
void conteudo(QWidget* folha, QWidget* controle)
{
    linhaDe(folha, "conteudo")->addWidget(controle);
}

} // namespace

ui::TSpeedButton* TF_DevolucaoMercadoriaAssistente::botao(QWidget* folha, const QString& nome, const QString& texto,
                                                           void (TF_DevolucaoMercadoriaAssistente::*clique)(QObject*))
{
    // The wizard's buttons in their usual order, whatever the order they are made in.
    static const QStringList navegacao = {QStringLiteral("< &Voltar"), QStringLiteral("&Avançar >"), QStringLiteral("&Avançar>"),
                                          QStringLiteral("&Concluir"), QStringLiteral("&Cancelar")};
    const auto ordem = [](const QString& t) { return t == QLatin1String("< &Voltar") ? 0 : t == QLatin1String("&Cancelar") ? 2 : 1; };
    auto* b = new ui::TSpeedButton(folha, nome, texto);
    b->OnClick = ui::handler(this, clique);
    if (texto != QLatin1String("..."))
        b->setMinimumWidth(90);
    if (!navegacao.contains(texto)) {
        linhaDe(folha, "conteudo")->addWidget(b);
        return b;
    }
    auto* linha = static_cast<QBoxLayout*>(linhaDe(folha, "navegacao"));
    int posicao = linha->count();
    for (int i = 0; i < linha->count(); ++i) {
        auto* outro = qobject_cast<ui::TSpeedButton*>(linha->itemAt(i)->widget());
        if (outro && ordem(outro->text()) > ordem(texto)) {
            posicao = i;
            break;
        }
    }
    linha->insertWidget(posicao, b);
    return b;
}

void TF_DevolucaoMercadoriaAssistente::criaPaginas()
{
    using A = TF_DevolucaoMercadoriaAssistente;
    Notebook1 = new ui::TPageControl(this, QStringLiteral("Notebook1"));
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(Notebook1);
    const QString cancelar = QStringLiteral("&Cancelar");
    const QString voltar = QStringLiteral("< &Voltar");
    const QString avancar = QStringLiteral("&Avançar >");
    const QString concluir = QStringLiteral("&Concluir");

    QWidget* p = pagina(0, {});
    B_GerarPedido = botao(p, QStringLiteral("B_GerarPedido"), QStringLiteral("&Atualiza Pedido Devolvido"), &A::B_GerarPedidoClick);
    SpeedButton1 = botao(p, QStringLiteral("SpeedButton1"), voltar, &A::SpeedButton1Click);
    SpeedButton2 = botao(p, QStringLiteral("SpeedButton2"), avancar, &A::SpeedButton2Click);
    SpeedButton25 = botao(p, QStringLiteral("SpeedButton25"), cancelar, &A::CancelarClick);

    p = pagina(1, {});
    B_Instrucao = botao(p, QStringLiteral("B_Instrucao"), QStringLiteral("&Instrução"), &A::B_InstrucaoClick);
    SpeedButton3 = botao(p, QStringLiteral("SpeedButton3"), concluir, &A::SpeedButton3Click);
    SpeedButton5 = botao(p, QStringLiteral("SpeedButton5"), voltar, &A::SpeedButton5Click);
    SpeedButton26 = botao(p, QStringLiteral("SpeedButton26"), cancelar, &A::CancelarClick);

    p = pagina(2, {});
    SpeedButton6 = botao(p, QStringLiteral("SpeedButton6"), QStringLiteral("&Instrução"), &A::SpeedButton6Click);
    SpeedButton7 = botao(p, QStringLiteral("SpeedButton7"), avancar, &A::SpeedButton7Click);
    SpeedButton9 = botao(p, QStringLiteral("SpeedButton9"), voltar, &A::SpeedButton9Click);
    SpeedButton28 = botao(p, QStringLiteral("SpeedButton28"), cancelar, &A::CancelarClick);

    p = pagina(3, {});
    B_BaixaTitulo = botao(p, QStringLiteral("B_BaixaTitulo"), QStringLiteral("&Baixa Título"), &A::B_BaixaTituloClick);
    SpeedButton10 = botao(p, QStringLiteral("SpeedButton10"), concluir, &A::SpeedButton10Click);
    SpeedButton12 = botao(p, QStringLiteral("SpeedButton12"), voltar, &A::SpeedButton12Click);
    SpeedButton29 = botao(p, QStringLiteral("SpeedButton29"), cancelar, &A::CancelarClick);

    p = pagina(4, {});
    b_Pedido = botao(p, QStringLiteral("b_Pedido"), QStringLiteral("&Gerar Pedido"), &A::b_PedidoClick);
    SpeedButton15 = botao(p, QStringLiteral("SpeedButton15"), avancar, &A::SpeedButton15Click);
    SpeedButton16 = botao(p, QStringLiteral("SpeedButton16"), voltar, &A::SpeedButton16Click);
    SpeedButton27 = botao(p, QStringLiteral("SpeedButton27"), cancelar, &A::CancelarClick);

    p = pagina(5, {});
    SpeedButton4 = botao(p, QStringLiteral("SpeedButton4"), QStringLiteral("&Instrução"), &A::B_InstrucaoClick);
    SpeedButton8 = botao(p, QStringLiteral("SpeedButton8"), concluir, &A::SpeedButton8Click);
    SpeedButton11 = botao(p, QStringLiteral("SpeedButton11"), voltar, &A::SpeedButton5Click);
    SpeedButton30 = botao(p, QStringLiteral("SpeedButton30"), cancelar, &A::CancelarClick);

    p = pagina(6, QStringLiteral("Informe o motivo da Devolução:"));
    CurrencyEdit1 = new TNumEdit(p, QStringLiteral("CurrencyEdit1"));
    CurrencyEdit1->setDecimals(0);
    CurrencyEdit1->OnExit = ui::handler(this, &A::CurrencyEdit1Exit);
    CurrencyEdit1->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { CurrencyEdit1KeyDown(s, k, m); };
    conteudo(p, CurrencyEdit1);
    SpeedButton17 = botao(p, QStringLiteral("SpeedButton17"), QStringLiteral("..."), &A::SpeedButton17Click);
    Label16 = new ui::TLabel(p, QStringLiteral("Label16"));
    conteudo(p, Label16);
    SpeedButton21 = botao(p, QStringLiteral("SpeedButton21"), QStringLiteral("Motivos"), &A::SpeedButton21Click);
    SpeedButton13 = botao(p, QStringLiteral("SpeedButton13"), cancelar, &A::SpeedButton13Click);
    SpeedButton14 = botao(p, QStringLiteral("SpeedButton14"), QStringLiteral("&Avançar>"), &A::SpeedButton14Click);

    p = pagina(7, {});
    SpeedButton20 = botao(p, QStringLiteral("SpeedButton20"), QStringLiteral("&Título a Receber"), &A::SpeedButton20Click);
    SpeedButton18 = botao(p, QStringLiteral("SpeedButton18"), concluir, &A::SpeedButton18Click);
    SpeedButton19 = botao(p, QStringLiteral("SpeedButton19"), voltar, &A::SpeedButton19Click);
    SpeedButton31 = botao(p, QStringLiteral("SpeedButton31"), cancelar, &A::CancelarClick);

    p = pagina(8, {});
    SpeedButton22 = botao(p, QStringLiteral("SpeedButton22"), QStringLiteral("Exportação dos Produtos Expedidos"), &A::SpeedButton22Click);
    b_ExpManual = botao(p, QStringLiteral("b_ExpManual"), QStringLiteral("Exportação dos Produtos - Manual"), &A::b_ExpManualClick);
    SpeedButton23 = botao(p, QStringLiteral("SpeedButton23"), avancar, &A::SpeedButton23Click);
    SpeedButton24 = botao(p, QStringLiteral("SpeedButton24"), voltar, &A::SpeedButton24Click);
    SpeedButton32 = botao(p, QStringLiteral("SpeedButton32"), cancelar, &A::CancelarClick);

    p = pagina(9, {});
    SpeedButton33 = botao(p, QStringLiteral("SpeedButton33"), QStringLiteral("&Instrução"), &A::B_InstrucaoClick);
    SpeedButton37 = botao(p, QStringLiteral("SpeedButton37"), QStringLiteral("&Título Pagar"), &A::SpeedButton37Click);
    SpeedButton34 = botao(p, QStringLiteral("SpeedButton34"), concluir, &A::SpeedButton34Click);
    SpeedButton35 = botao(p, QStringLiteral("SpeedButton35"), voltar, &A::SpeedButton5Click);
    SpeedButton36 = botao(p, QStringLiteral("SpeedButton36"), cancelar, &A::CancelarClick);

    p = pagina(10, QStringLiteral("Informe o Pedido de Venda para Abatimento:"));
    CurrencyEdit2 = new TNumEdit(p, QStringLiteral("CurrencyEdit2"));
    CurrencyEdit2->setDecimals(0);
    CurrencyEdit2->setReadOnly(true);
    CurrencyEdit2->OnExit = ui::handler(this, &A::CurrencyEdit2Exit);
    CurrencyEdit2->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { CurrencyEdit2KeyDown(s, k, m); };
    conteudo(p, CurrencyEdit2);
    SpeedButton38 = botao(p, QStringLiteral("SpeedButton38"), QStringLiteral("..."), &A::SpeedButton38Click);
    SpeedButton39 = botao(p, QStringLiteral("SpeedButton39"), avancar, &A::SpeedButton39Click);
    SpeedButton40 = botao(p, QStringLiteral("SpeedButton40"), voltar, &A::SpeedButton40Click);
    SpeedButton41 = botao(p, QStringLiteral("SpeedButton41"), cancelar, &A::CancelarClick);

    p = pagina(11, {});
    cxRadioGroup1 = new ui::TcxRadioGroup(p, QStringLiteral("cxRadioGroup1"));
    cxRadioGroup1->setItems({QStringLiteral("Instrução"), QStringLiteral("Título a Pagar")});
    cxRadioGroup1->setItemIndex(0);
    conteudo(p, cxRadioGroup1);
    SpeedButton42 = botao(p, QStringLiteral("SpeedButton42"), avancar, &A::SpeedButton42Click);
    SpeedButton43 = botao(p, QStringLiteral("SpeedButton43"), voltar, &A::SpeedButton43Click);
    SpeedButton44 = botao(p, QStringLiteral("SpeedButton44"), cancelar, &A::CancelarClick);
    for (ui::TTabSheet* folha : Pagina)
        static_cast<QHBoxLayout*>(linhaDe(folha, "conteudo"))->addStretch(1);
    CurrencyEdit1->setMaximumWidth(120);
    CurrencyEdit2->setMaximumWidth(120);
}

void TF_DevolucaoMercadoriaAssistente::mostra(int indice)
{
    Notebook1->setActivePage(Pagina[indice]);
}

void TF_DevolucaoMercadoriaAssistente::FormShow(QObject*)
{
    sequencial_pedido_abatimento = 0;
    atualiza_item = false;
    if (op() == 2) {
        mostra(5);
        SpeedButton11->setEnabled(false);
        SpeedButton8->setCaption(QStringLiteral("&Concluir"));
        SpeedButton8->setEnabled(false);
    } else {
        mostra(6);
        SpeedButton14->setEnabled(false);
    }
    SpeedButton1->setEnabled(false);
    tela_.v_AssistenteAtivo = 1;
}

void TF_DevolucaoMercadoriaAssistente::AbreTransacao()
{
    if (!transacao_)
        transacao_ = std::make_unique<db::TransactionGuard>(base());
}

void TF_DevolucaoMercadoriaAssistente::conclui()
{
    if (transacao_) {
        transacao_->commit();
        transacao_.reset();
    }
    tela_.v_Concluido = true;
    setModalResult(ui::mrOk);
}

void TF_DevolucaoMercadoriaAssistente::cancela()
{
    transacao_.reset();
    db::Dataset& itens = tela_.Q_WorkItemPedido();
    // A host action that leaves the item in place would keep the wizard here for good.
    for (int restantes = itens.RecordCount(); !itens.IsEmpty(); ) {
        tela_.RemoveItem();
        itens.Next();
        if (itens.RecordCount() >= restantes)
            break;
        restantes = itens.RecordCount();
    }
    tela_.v_Concluido = false;
    setModalResult(ui::mrCancel);
}

void TF_DevolucaoMercadoriaAssistente::CancelarClick(QObject*)
{
    if (ui::MessageDlg(QStringLiteral("Todo processo já realizado será desfeito! Deseja Continuar o Cancelamento? "),
                       ui::mtWarning, ui::mbYes | ui::mbNo)
        != ui::mrYes)
        return;
    cancela();
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton13Click(QObject*)
{
    cancela();
}

// Page 6, the reason.

void TF_DevolucaoMercadoriaAssistente::CurrencyEdit1Exit(QObject*)
{
    const qint64 codigo = qint64(CurrencyEdit1->Value());
    if (codigo == 0) {
        ui::MessageDlg(QStringLiteral("É necessário informar o motivo da Devolução! "), ui::mtInformation, ui::mbOK);
        CurrencyEdit1->setFocus();
        throw ui::Abort();
    }
    Label16->setText(BuscaValorCampo(QStringLiteral("ZORVA_VEN.MOTIVO_DEVOLUCAO_VENDA"), QStringLiteral("DESCRICAO"),
                                     QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), QString(), codigo)
                         .toString());
    SpeedButton14->setEnabled(true);
}

void TF_DevolucaoMercadoriaAssistente::CurrencyEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        SpeedButton17->Click();
    else if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        CurrencyEdit1Exit(Sender);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton17Click(QObject*)
{
    CurrencyEdit1->setFocus();
    const QVariant codigo = F_PesquisaGlobal2->Open(
        QStringLiteral("select /* PRG #5123 */ codigo_motivo_devolucao_venda \"Código\", descricao \"Descrição\" "
                       "from zorva_ven.motivo_devolucao_venda"),
        1, 2, 1, pgWordSearch);
    if (codigo.isNull())
        return;
    CurrencyEdit1->setValue(codigo.toDouble());
    CurrencyEdit1Exit(CurrencyEdit1);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton21Click(QObject*)
{
    auto* motivos = new TF_MotivoDevolucao(this);
    struct Libera {
        TF_MotivoDevolucao* form;
        ~Libera() { form->Free(); }
    } libera{motivos};
    motivos->ShowModal();
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton14Click(QObject*)
{
    switch (op()) {
    case 0: case 1: case 3: case 4: case 6: case 7:
        mostra(0);
        SpeedButton1->setEnabled(true);
        SpeedButton2->setEnabled(false);
        break;
    case 8:
        mostra(10);
        SpeedButton39->setEnabled(false);
        SpeedButton40->setEnabled(true);
        SpeedButton41->setEnabled(true);
        break;
    default: // a rejected return goes no further
        break;
    }
}

// Page 10, the order that takes the abatement.

namespace {

const char* const kPedidosAbatimento =
    "select /* PRG #5123 */ p.numero_pedido \"Pedido\", p.codigo_empresa \"Empresa\", p.sequencial_romaneio \"Romaneio\",\n"
    "       p.data_emissao \"Emissão\"\n"
    "  from zorva_ven.pedido p\n"
    " where p.codigo_cliente = %1\n"
    "   and p.codigo_representante = %2\n"
    "   and exists (select 1 from zorva_fin.relacionamento_titulo_receber r, zorva_fin.titulo_receber t\n"
    "                where r.numero_pedido = p.numero_pedido\n"
    "                  and t.sequencial_titulo_receber = r.sequencial_titulo_receber\n"
    "                  and t.data_baixa is null)";

QVariant agenteDoPedido(const QVariant& pedido)
{
    return BuscaValorCampo(QStringLiteral("ZORVA_VEN.PEDIDO"), QStringLiteral("CODIGO_REPRESENTANTE"),
                           QStringLiteral("NUMERO_PEDIDO"), QString(), pedido);
}

// A number written into the lookup's text: only whole numbers reach it, read from the database.
QString numeroSql(const QVariant& valor)
{
    return QString::number(valor.toLongLong());
}

} // namespace

void TF_DevolucaoMercadoriaAssistente::SpeedButton38Click(QObject*)
{
    CurrencyEdit2->setFocus();
    const QVariant escolhido = F_PesquisaGlobal2->Open(
        QString::fromUtf8(kPedidosAbatimento)
            .arg(numeroSql(tela_.v_CodigoCliente), numeroSql(agenteDoPedido(tela_.v_PedidoDevolvido))),
        1, 1, 1, pgWordSearch);
    if (escolhido.isNull())
        return;
    CurrencyEdit2->setValue(escolhido.toDouble());
    CurrencyEdit2Exit(CurrencyEdit2);
}

void TF_DevolucaoMercadoriaAssistente::CurrencyEdit2KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        SpeedButton38->Click();
}

void TF_DevolucaoMercadoriaAssistente::CurrencyEdit2Exit(QObject*)
{
    const qint64 escolhido = qint64(CurrencyEdit2->Value());
    if (escolhido <= 0)
        return;
    const QVariant valido = db::Query::scalar(base(), QStringLiteral(
        "SELECT /* PRG #5123 */ COUNT(*) FROM ZORVA_VEN.PEDIDO P\n"
        " WHERE P.NUMERO_PEDIDO = :sequencial_pedido AND P.CODIGO_CLIENTE = :codigo_cliente\n"
        "   AND P.CODIGO_REPRESENTANTE = :codigo_representante\n"
        "   AND EXISTS (SELECT 1 FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER R, ZORVA_FIN.TITULO_RECEBER T\n"
        "                WHERE R.NUMERO_PEDIDO = P.NUMERO_PEDIDO\n"
        "                  AND T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER\n"
        "                  AND T.DATA_BAIXA IS NULL)"),
        {{QStringLiteral("sequencial_pedido"), escolhido},
         {QStringLiteral("codigo_cliente"), tela_.v_CodigoCliente},
         {QStringLiteral("codigo_representante"), agenteDoPedido(tela_.v_PedidoDevolvido)}});
    if (valido.toInt() > 0) {
        sequencial_pedido_abatimento = escolhido;
        SpeedButton39->setEnabled(true);
    } else {
        SpeedButton39->setEnabled(false);
    }
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton40Click(QObject*)
{
    mostra(6);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton39Click(QObject*)
{
    mostra(0);
    SpeedButton1->setEnabled(true);
    SpeedButton2->setEnabled(false);
}

// Page 0, the returned order.

void TF_DevolucaoMercadoriaAssistente::SpeedButton1Click(QObject*)
{
    mostra(6);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton2Click(QObject*)
{
    const auto pagina1 = [this](const QString& texto) {
        mostra(1);
        SpeedButton5->setEnabled(true);
        SpeedButton3->setCaption(texto);
        SpeedButton3->setEnabled(false);
    };
    switch (op()) {
    case 0:
    case 3:
        pagina1(QStringLiteral("&Concluir"));
        return;
    case 1:
        mostra(4);
        SpeedButton16->setEnabled(true);
        SpeedButton15->setCaption(QStringLiteral("&Avançar >"));
        SpeedButton15->setEnabled(false);
        return;
    case 6:
        mostra(9);
        SpeedButton35->setEnabled(true);
        SpeedButton34->setEnabled(false);
        SpeedButton33->setEnabled(true);
        SpeedButton37->setEnabled(true);
        return;
    case 4: {
        const QString operacao = db::Query::scalar(base(), QStringLiteral(
            "SELECT /* PRG #5123 */ C.OPERACAO FROM ZORVA_VEN.PEDIDO P, ZORVA_VEN.CATEGORIA_PEDIDO C\n"
            " WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO AND P.NUMERO_PEDIDO = :SEQUENCIAL_PEDIDO"),
            {{QStringLiteral("SEQUENCIAL_PEDIDO"), tela_.v_PedidoDevolvido}}).toString();
        if (operacao == QLatin1String("B")) {
            conclui();
            return;
        }
        pagina1(QStringLiteral("&Avançar >"));
        return;
    }
    case 7:
        if (SpeedButton2->Caption() == QLatin1String("&Concluir"))
            conclui();
        else
            tituloPagar(0);
        return;
    case 8:
        mostra(5);
        SpeedButton11->setEnabled(true);
        SpeedButton8->setCaption(QStringLiteral("&Concluir"));
        SpeedButton8->setEnabled(false);
        return;
    default:
        return;
    }
}

// Pages 1, 5 and 9.

void TF_DevolucaoMercadoriaAssistente::SpeedButton3Click(QObject*)
{
    if (SpeedButton3->Caption() == QLatin1String("&Concluir")) {
        conclui();
        return;
    }
    mostra(7);
    SpeedButton18->setEnabled(false);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton5Click(QObject*)
{
    if (op() == 1)
        mostra(11);
    else if (op() != 2 && op() != 5)
        mostra(0);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton8Click(QObject*)
{
    if (SpeedButton8->Caption() == QLatin1String("&Concluir")) {
        conclui();
        return;
    }
    mostra(4);
    SpeedButton16->setEnabled(true);
    SpeedButton15->setEnabled(false);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton34Click(QObject*)
{
    conclui();
}

// Pages 2 and 3, the full return.

void TF_DevolucaoMercadoriaAssistente::SpeedButton7Click(QObject*)
{
    mostra(3);
    SpeedButton12->setEnabled(true);
    SpeedButton10->setEnabled(false);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton9Click(QObject*)
{
    if (op() == 1 && extensao() == 1)
        mostra(4);
    else if (op() == 0 && extensao() == 1)
        mostra(0);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton12Click(QObject*)
{
    mostra(2);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton10Click(QObject*)
{
    conclui();
}

// Page 4, the new order, and page 8, the shipped goods.

void TF_DevolucaoMercadoriaAssistente::SpeedButton16Click(QObject*)
{
    if (op() == 1)
        mostra(0);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton15Click(QObject*)
{
    mostra(8);
    b_ExpManual->setVisible(ValorConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString()
                            == QLatin1String("METODO_E"));
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton24Click(QObject*)
{
    mostra(4);
    SpeedButton16->setEnabled(false);
    SpeedButton15->setEnabled(true);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton23Click(QObject*)
{
    if (op() == 1) {
        mostra(11);
        SpeedButton42->setEnabled(true);
        SpeedButton43->setEnabled(true);
        SpeedButton44->setEnabled(true);
    } else if (op() == 0 && extensao() == 1) {
        mostra(2);
        SpeedButton9->setEnabled(true);
        SpeedButton7->setEnabled(false);
    } else if (op() == 7) {
        mostra(1);
        SpeedButton5->setEnabled(true);
        SpeedButton3->setCaption(QStringLiteral("&Concluir"));
        SpeedButton3->setEnabled(false);
    }
}

// Page 7, the receivable title.

void TF_DevolucaoMercadoriaAssistente::SpeedButton19Click(QObject*)
{
    mostra(1);
    SpeedButton5->setEnabled(true);
    SpeedButton3->setEnabled(false);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton18Click(QObject*)
{
    conclui();
}

// Page 11, instruction or payable title after a re-invoicing.

void TF_DevolucaoMercadoriaAssistente::SpeedButton43Click(QObject*)
{
    mostra(8);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton42Click(QObject*)
{
    if (SpeedButton42->Caption() == QLatin1String("&Concluir")) {
        conclui();
        tela_.v_AssistenteAtivo = 0;
        return;
    }
    if (op() != 1)
        return;
    if (cxRadioGroup1->ItemIndex() == 0) {
        mostra(1);
        SpeedButton5->setEnabled(true);
        SpeedButton3->setCaption(QStringLiteral("&Concluir"));
        SpeedButton3->setEnabled(false);
    } else {
        tituloPagar(11);
    }
}

} // namespace zorva
