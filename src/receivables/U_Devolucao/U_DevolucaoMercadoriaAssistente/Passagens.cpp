// The wizard's hand-overs to other screens: each is created owned by the wizard, switched into
// its return mode, filled and locked where the return fixes it, shown modally inside the
// return's transaction and released; then the wizard's buttons are set for the next step.
#include "receivables/U_Devolucao/U_DevolucaoMercadoriaAssistente/U_DevolucaoMercadoriaAssistente.h"

#include "receivables/U_Devolucao/U_DevolucaoDigitacaoPedido/U_DevolucaoDigitacaoPedido.h"
#include "receivables/U_Devolucao/U_DevolucaoExportacaoProdutosManual.h"
#include "receivables/U_Instrucao_Titulo.h"
#include "receivables/U_Recebimento_Titulo/U_Recebimento_Titulo.h"
#include "receivables/U_Titulo_Receber_Novo.h"

#include "cte/DialogosCte.h"
#include "cte/ServicoTela.h"
#include "edoc/dialogs/U_ExportacaoProdutosExpedidos.h"
#include "shell/NumEdit.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

db::Connection& base()
{
    return *db::Connection::byName(QStringLiteral("Data_Base"));
}

// Runs a hand-over; the buttons are set as after a normal end also when it fails.
template <class Passagem, class Depois>
void passaEDepois(Passagem&& passagem, Depois&& depois)
{
    try {
        passagem();
    } catch (...) {
        depois();
        throw;
    }
    depois();
}

void desabilita(std::initializer_list<QWidget*> controles)
{
    for (QWidget* c : controles)
        c->setEnabled(false);
}

} // namespace

QVariant TF_DevolucaoMercadoriaAssistente::PedidoInstrucao() const
{
    if (tipo_devolucao == QLatin1String("O"))
        return sequencial_pedido_abatimento;
    if (tela_.v_PedidoAgrupado != 1)
        return tela_.v_PedidoDevolvido;
    const QVariantList agrupador = pedidoAgrupador().toList();
    return agrupador.isEmpty() ? tela_.v_PedidoDevolvido : agrupador.value(0);
}

QVariant TF_DevolucaoMercadoriaAssistente::InstrucaoPreDefinida(bool integral) const
{
    const int operacao = tela_.operacao;
    if (!integral && (operacao == 6 || (operacao == 0 && tela_.quebraPeso)))
        return tela_.Parametro(QStringLiteral("classificacao_sem_envio"));
    if (operacao == 0 || operacao == 1)
        return tela_.Parametro(tela_.extensao == 0 ? QStringLiteral("codigo_instrucao_parcial")
                                                   : QStringLiteral("codigo_instrucao_integral"));
    if (integral)
        return {};
    if (operacao == 3 || operacao == 4)
        return tela_.Parametro(QStringLiteral("codigo_bonificacao"));
    if (operacao == 8)
        return tela_.Parametro(QStringLiteral("devolucao_outra_venda_s_envio"));
    return {};
}

void TF_DevolucaoMercadoriaAssistente::instrucao(const QVariant& pedidoTitulos, const QVariant& preDefinida, bool integral)
{
    AbreTransacao();
    const FormTemporario<TF_Instrucao_Titulo> tela(new TF_Instrucao_Titulo(this));
    F_Instrucao_Titulo = tela.get();
    tela->devolucao = 1;
    db::Dataset& titulos = *tela->Q_Titulo;
    titulos.Close();
    titulos.SQL.SetText(TelaDevolucaoMercadoria::SqlInstrucaoTitulo());
    titulos.ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetValue(pedidoTitulos);
    titulos.Open();
    // The field and operator lists, the period, the company and the search are the return's.
    desabilita({tela->cbCampo, tela->cbOperador, tela->B_Pesquisar});
    if (!integral)
        desabilita({tela->cbPeriodo, tela->cbEmpresa, tela->B_SelecionarTodos});
    if (!preDefinida.isNull() && !preDefinida.toString().trimmed().isEmpty()) {
        tela->Edit_Instrucao->setText(preDefinida.toString());
        tela->lbl_Instrucao->setCaption(BuscaValorCampo(QStringLiteral("ZORVA_FIN.INSTRUCAO_COBRANCA"), QStringLiteral("DESCRICAO"),
                                                        QStringLiteral("CODIGO_INSTRUCAO_COBRANCA"), QString(), preDefinida)
                                            .toString());
    }
    tela->ShowModal();
    tela->devolucao = 0;
}

void TF_DevolucaoMercadoriaAssistente::B_InstrucaoClick(QObject*)
{
    SpeedButton37->setEnabled(false);
    passaEDepois([this] { instrucao(PedidoInstrucao(), InstrucaoPreDefinida(false), false); },
                 [this] {
                     SpeedButton35->setEnabled(false);
                     SpeedButton34->setEnabled(true);
                     SpeedButton5->setEnabled(false);
                     SpeedButton3->setEnabled(true);
                     SpeedButton8->setEnabled(true);
                 });
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton6Click(QObject*)
{
    passaEDepois([this] { instrucao(tela_.v_PedidoDevolvido, InstrucaoPreDefinida(true), true); },
                 [this] {
                     SpeedButton9->setEnabled(false);
                     SpeedButton7->setEnabled(true);
                 });
}

void TF_DevolucaoMercadoriaAssistente::B_BaixaTituloClick(QObject*)
{
    passaEDepois(
        [this] {
            AbreTransacao();
            const FormTemporario<TF_Recebimento_Titulo> tela(new TF_Recebimento_Titulo(this));
            tela->devolucao = true;
            tela->devolucao_integral = (tela_.operacao == 0 || tela_.operacao == 1) && tela_.extensao == 1;
            tela->DataBase->setDate(ui::Now().date());
            tela->ComboBox1->setCurrentIndex(2);
            tela->ComboBox1Change(tela->ComboBox1);
            tela->Edit2->setText(tela_.v_CodigoCliente.toString());
            tela->Label2->setCaption(BuscaValorCampo(QStringLiteral("ZORVA_FIN.CLIENTE"), QStringLiteral("RAZAO_SOCIAL"),
                                                     QStringLiteral("CODIGO_CLIENTE"), QString(), tela_.v_CodigoCliente)
                                         .toString());
            desabilita({tela->DBLookupComboBox1, tela->DBLookupComboBox3, tela->DataBase, tela->ComboBox1, tela->Edit2,
                        tela->Edit_Mes, tela->b_cliente});
            tela->ShowModal();
            tela->devolucao = false;
        },
        [this] {
            SpeedButton12->setEnabled(false);
            SpeedButton10->setEnabled(true);
        });
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton20Click(QObject*)
{
    AbreTransacao();
    const FormTemporario<TF_Titulo_Receber_Novo> lista(new TF_Titulo_Receber_Novo(this));
    lista->Q_Empresa->Close();
    lista->Q_Empresa->Open();
    db::Dataset& titulos = *lista->Q_Titulo_Receber;
    titulos.Close();
    titulos.ParamByName(QStringLiteral("empresa")).SetValue(lista->Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    titulos.ParamByName(QStringLiteral("chave")).SetValue(0);
    for (const char* situacao : {"aberto", "liquidado", "vencido"})
        titulos.ParamByName(QString::fromLatin1(situacao)).SetValue(QStringLiteral("S"));
    titulos.Open();
    titulo_devolucao = true;
    lista->B_NovoClick(lista->B_Novo);
    SpeedButton18->setEnabled(true);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton37Click(QObject*)
{
    tituloPagar(9);
}

void TF_DevolucaoMercadoriaAssistente::tituloPagar(int paginaOrigem)
{
    if (paginaOrigem == 9)
        SpeedButton33->setEnabled(false);
    AbreTransacao();
    const std::unique_ptr<TelaTituloPagar> lista = ServicoTela<TelaTituloPagar>::Cria(this);
    lista->utiliza_devolucao = 1;
    lista->v_EmpresaDevolucao = tela_.empresa;
    lista->v_ClienteDevolucao = tela_.v_FornecedorCliente;
    lista->v_ValorDevolucao = tela_.v_ValorTotalDevolucao;
    const QVariant titulo = lista->InsereTitulo();
    gerou_titulo = titulo.isNull() ? QVariant(0) : titulo;
    const bool gerou = gerou_titulo.toLongLong() != 0;
    if (gerou) {
        // The link only for a title the payables screen reports as saved.
        db::Query::run(base(), QStringLiteral(
            "INSERT INTO /*PRG #5123*/ zorva_ven.devolucao_pedido_pagar (id_devolucao_pedido_pagar, id_devolucao_pedido,\n"
            "  sequencial_titulo_pagar)\n"
            "VALUES (:id_devolucao_pedido_pagar, :id_devolucao_pedido, :sequencial_titulo_pagar)"),
            {{QStringLiteral("id_devolucao_pedido_pagar"), ProximoValorSequencia(QStringLiteral("zorva_ven.sq_devolucao_pedido_pagar"))},
             {QStringLiteral("id_devolucao_pedido"), tela_.v_IdDevolucaoPedido},
             {QStringLiteral("sequencial_titulo_pagar"), gerou_titulo}});
    }
    switch (paginaOrigem) {
    case 0:
        SpeedButton2->setCaption(gerou ? QStringLiteral("&Concluir") : QStringLiteral("&Avançar"));
        SpeedButton2->setEnabled(true);
        SpeedButton1->setEnabled(!gerou);
        SpeedButton25->setEnabled(!gerou);
        B_GerarPedido->setEnabled(!gerou);
        break;
    case 9:
        SpeedButton35->setEnabled(!gerou);
        SpeedButton34->setEnabled(true);
        SpeedButton25->setEnabled(!gerou);
        B_GerarPedido->setEnabled(!gerou);
        break;
    case 11:
        SpeedButton42->setCaption(gerou ? QStringLiteral("&Concluir") : QStringLiteral("&Avançar"));
        SpeedButton42->setEnabled(true);
        SpeedButton43->setEnabled(!gerou);
        SpeedButton44->setEnabled(true);
        break;
    default:
        break;
    }
}

void TF_DevolucaoMercadoriaAssistente::b_PedidoClick(QObject*)
{
    passaEDepois(
        [this] {
            AbreTransacao();
            AbrePedido(tela_.v_PedidoDevolvido);
            LimpaClausulaIn(0);
            const FormTemporario<TF_DevolucaoDigitacaoPedido> digitacao(new TF_DevolucaoDigitacaoPedido(*this));
            F_DevolucaoDigitacaoPedido = digitacao.get();
            digitacao->NovoRegistro(*Q_Pedido);
        },
        [this] {
            SpeedButton16->setEnabled(false);
            SpeedButton15->setEnabled(true);
        });
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton22Click(QObject*)
{
    AbreTransacao();
    const double origem = tela_.v_PedidoDevolvido.toDouble();
    const double destino = pedido.toDouble();
    if (tela_.operacao == 1 && tela_.extensao == 1) {
        if (ui::MessageDlg(QStringLiteral("Deseja exportar todas as caixas do pedido origem (") + text::FloatToStr(origem)
                               + QStringLiteral(") para o pedido destino (") + text::FloatToStr(destino)
                               + QStringLiteral(") gerado?"),
                           ui::mtConfirmation, ui::mbYes | ui::mbNo)
            != ui::mrYes)
            return;
        const FormTemporario<TF_ExportacaoProdutosExpedidos> exportacao(new TF_ExportacaoProdutosExpedidos(this));
        exportacao->executandoDevolucao = true;
        exportacao->nedtPedOrigem->setValue(origem);
        exportacao->nedtPedOrigemExit(exportacao->nedtPedOrigem);
        exportacao->nedtPedDestino->setValue(destino);
        exportacao->nedtPedDestinoExit(exportacao->nedtPedDestino);
        // Every box of the origin, whatever its item, and the destination's items.
        exportacao->Edt_ItemOrigemExit(exportacao->Edt_ItemOrigem);
        exportacao->Edt_ItemDestinoExit(exportacao->Edt_ItemDestino);
        exportacao->Show();
        exportacao->hide();
        exportacao->btnOrigemDestinoTodosClick(exportacao->btnOrigemDestinoTodos);
        return;
    }
    const FormTemporario<TF_ExportacaoProdutosExpedidos> exportacao(new TF_ExportacaoProdutosExpedidos(this));
    exportacao->executandoDevolucao = true;
    exportacao->nedtPedOrigem->setValue(origem);
    exportacao->nedtPedDestino->setValue(destino);
    exportacao->ShowModal();
}

void TF_DevolucaoMercadoriaAssistente::b_ExpManualClick(QObject*)
{
    AbreTransacao();
    const FormTemporario<TF_DevolucaoExportacaoProdutosManual> manual(new TF_DevolucaoExportacaoProdutosManual(this));
    manual->ShowModal();
}

} // namespace zorva
