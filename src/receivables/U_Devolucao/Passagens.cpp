// The wizard's hand-overs to other screens, and how its buttons stand once each screen is gone.
#include "U_DevolucaoMercadoriaAssistente.h"

#include "U_DevolucaoDigitacaoPedido.h"
#include "U_DevolucaoExportacaoProdutosManual.h"

#include "shell/U_FuncoesBD.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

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

void TF_DevolucaoMercadoriaAssistente::B_InstrucaoClick(QObject*)
{
    SpeedButton37->setEnabled(false);
    passaEDepois([this] { Passagens().Instrucao(*this, PedidoInstrucao(), InstrucaoPreDefinida(false), false); },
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
    passaEDepois([this] { Passagens().Instrucao(*this, tela_.v_PedidoDevolvido, InstrucaoPreDefinida(true), true); },
                 [this] {
                     SpeedButton9->setEnabled(false);
                     SpeedButton7->setEnabled(true);
                 });
}

void TF_DevolucaoMercadoriaAssistente::B_BaixaTituloClick(QObject*)
{
    const bool integral = (tela_.operacao == 0 || tela_.operacao == 1) && tela_.extensao == 1;
    passaEDepois([&] { Passagens().BaixaTitulo(*this, integral); },
                 [this] {
                     SpeedButton12->setEnabled(false);
                     SpeedButton10->setEnabled(true);
                 });
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton20Click(QObject*)
{
    titulo_devolucao = true;
    Passagens().TituloReceber(*this);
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
    const QVariant titulo = Passagens().TituloPagar(*this);
    gerou_titulo = titulo.isNull() ? QVariant(0) : titulo;
    const bool gerou = gerou_titulo.toLongLong() != 0;
    if (gerou) {
        // The link only for a title the payables screen reports as new.
        db::Query::run(base(), QStringLiteral(
            "INSERT INTO /*PRG #5123*/ zorva_ven.devolucao_pedido_pagar (id_devolucao_pedido_pagar, id_devolucao_pedido,\n"
            "  sequencial_titulo_pagar)\n"
            "VALUES (zorva_ven.sq_devolucao_pedido_pagar.NEXTVAL, :id_devolucao_pedido, :sequencial_titulo_pagar)"),
            {{QStringLiteral("id_devolucao_pedido"), tela_.v_IdDevolucaoPedido},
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
    passaEDepois([this] {
                     AbrePedido(tela_.v_PedidoDevolvido);
                     LimpaClausulaIn(0);
                     auto* digitacao = new TF_DevolucaoDigitacaoPedido(*this);
                     struct Libera {
                         TF_DevolucaoDigitacaoPedido* form;
                         ~Libera() { form->Free(); }
                     } libera{digitacao};
                     digitacao->NovoRegistro(*Q_Pedido);
                 },
                 [this] {
                     SpeedButton16->setEnabled(false);
                     SpeedButton15->setEnabled(true);
                 });
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton22Click(QObject*)
{
    Passagens().ExportacaoProdutos(*this);
}

void TF_DevolucaoMercadoriaAssistente::b_ExpManualClick(QObject*)
{
    auto* manual = new TF_DevolucaoExportacaoProdutosManual(this);
    struct Libera {
        TF_DevolucaoExportacaoProdutosManual* form;
        ~Libera() { form->Free(); }
    } libera{manual};
    manual->ShowModal();
}

} // namespace zorva
