// "Instruções" in return mode: the goods-return wizard shows the screen over the titles of the
// returned order. The instruction follows the collection species, the complement the return's
// values, each confirmed instruction is linked to the return, and a full return's instructions
// must add up to its discount before the screen closes.
#include "U_Instrucao_Titulo.h"

#include "receivables/U_Devolucao/TelaDevolucaoMercadoria.h"
#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "platform/ui/Interaction.h"

#include <cmath>

namespace zorva {

namespace {

TelaDevolucaoMercadoria& devolucaoAtual()
{
    if (!F_DevolucaoMercadoria)
        throw std::runtime_error("Nenhuma devolução em andamento.");
    return *F_DevolucaoMercadoria;
}

QVariant parametro(db::Dataset* parametros, const char* coluna)
{
    return parametros && parametros->Active() && !parametros->IsEmpty()
               ? parametros->FieldByName(QString::fromLatin1(coluna)).Value()
               : QVariant();
}

// A complement as the database wrote it: a decimal comma, perhaps thousands dots.
double numeroComplemento(const QString& texto)
{
    QString limpo = texto.trimmed();
    limpo.remove(QLatin1Char('.'));
    return text::StrToFloatDef(limpo, 0);
}

// The titles related to the returned order.
const QString kTitulosDoPedido = QStringLiteral(
    "SELECT R.SEQUENCIAL_TITULO_RECEBER FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER R WHERE R.NUMERO_PEDIDO = :pedido");

} // namespace

double TF_Instrucao_Titulo::Truncar(double valor)
{
    const double inteiro = std::trunc(valor);
    const double fracao = valor - inteiro;
    const double centesimos = std::floor(fracao * 100 + 0.0001);
    const int milesimo = int(std::floor(fracao * 1000 + 0.0001)) % 10;
    const double resultado = inteiro + centesimos / 100 + (milesimo >= 5 ? 0.01 : 0);
    return std::round(resultado * 100) / 100;
}

void TF_Instrucao_Titulo::mostraDevolucao()
{
    if (!Q_Parametros_Financeiro) {
        Q_Parametros_Financeiro = new db::Dataset(this);
        Q_Parametros_Financeiro->setObjectName(QStringLiteral("Q_Parametros_Financeiro"));
        Q_Parametros_Financeiro->SetConnection(&BaseDados());
        Q_Parametros_Financeiro->SQL.SetText(QStringLiteral(
            "SELECT /*PRG #4104*/ CODIGO_INSTRUCAO_PARCIAL, CODIGO_INSTRUCAO_INTEGRAL, INSTRUCAO_PARCIAL_DEPOSITO,\n"
            "       INSTRUCAO_INTEGRAL_DEPOSITO, CLASSIFICACAO_SEM_ENVIO, CLASSIFICACAO_COM_ENVIO,\n"
            "       DEVOLUCAO_OUTRA_VENDA_C_ENVIO, DEVOLUCAO_OUTRA_VENDA_S_ENVIO\n"
            "  FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"));
    }
    Q_Parametros_Financeiro->Close();
    Q_Parametros_Financeiro->ParamByName(QStringLiteral("empresa")).SetValue(EmpresaAtual());
    Q_Parametros_Financeiro->Open();
    B_Adiciona->setEnabled(!Q_Titulo->IsEmpty());
}

void TF_Instrucao_Titulo::instrucaoDevolucao()
{
    const TelaDevolucaoMercadoria& d = devolucaoAtual();
    const bool eletronica = db::Query::scalar(BaseDados(), QStringLiteral(
                                "SELECT COBRANCA_ELETRONICA FROM ZORVA_FIN.ESPECIE_COBRANCA WHERE CODIGO_ESPECIE = :especie"),
                                {{QStringLiteral("especie"), Edit_Especie->text().trimmed()}})
                                .toInt()
                            == 1;
    const bool classificacao = d.operacao == 6 || (d.operacao == 0 && d.quebraPeso);
    const char* coluna = nullptr;
    if (classificacao)
        coluna = eletronica ? "CLASSIFICACAO_COM_ENVIO" : "CLASSIFICACAO_SEM_ENVIO";
    else if (d.operacao == 0 || d.operacao == 1)
        coluna = d.extensao == 0 ? (eletronica ? "CODIGO_INSTRUCAO_PARCIAL" : "INSTRUCAO_PARCIAL_DEPOSITO")
                                 : (eletronica ? "CODIGO_INSTRUCAO_INTEGRAL" : "INSTRUCAO_INTEGRAL_DEPOSITO");
    if (d.operacao == 8)
        coluna = eletronica ? "DEVOLUCAO_OUTRA_VENDA_C_ENVIO" : "DEVOLUCAO_OUTRA_VENDA_S_ENVIO";
    if (!coluna)
        return;
    const QVariant codigo = parametro(Q_Parametros_Financeiro, coluna);
    Edit_Instrucao->setText(codigo.toString());
    lbl_Instrucao->setCaption(BuscaValorCampo(QStringLiteral("ZORVA_FIN.INSTRUCAO_COBRANCA"), QStringLiteral("DESCRICAO"),
                                              QStringLiteral("CODIGO_INSTRUCAO_COBRANCA"), QString(), codigo)
                                  .toString());
}

QVariant TF_Instrucao_Titulo::complementoDevolucao()
{
    TelaDevolucaoMercadoria& d = devolucaoAtual();
    const auto titulo = [this](const char* campo) { return Q_Titulo->FieldByName(QString::fromLatin1(campo)).AsFloat(); };
    if (d.composicaoRepresentante == QLatin1String("O"))
        return text::FloatToStr(Truncar(d.TotalItens(QStringLiteral("DESCONTO_SOBREPRECO"))));
    if (d.v_PedidoAgrupado != 1) {
        if (d.extensao == 1 || d.operacao == 3 || d.operacao == 6) {
            const double total = d.TotalItens(QStringLiteral("TOTAL_DESCONTO_2")) + d.TotalItens(QStringLiteral("TOTAL_VALOR_ICMS_ST"));
            // A complement above the title's open value is cut down to it. Two decimals without
            // thousands separators: a numeric complement must read back as a number.
            if (titulo("VALOR_ABERTO") >= total)
                return text::FormatFloat(QStringLiteral("0.00"), total);
            return text::FloatToStr(titulo("VALOR_ABERTO"));
        }
        return text::FloatToStr(d.TotalItens(QStringLiteral("TOTAL_GERAL")));
    }
    const double desconto = d.TotalItens(QStringLiteral("TOTAL_DESCONTO"));
    if (titulo("Valor") < titulo("ABATIMENTO") + desconto)
        return text::FloatToStr(titulo("Valor") - titulo("ABATIMENTO"));
    return text::FloatToStr(desconto);
}

void TF_Instrucao_Titulo::relacionaDevolucao(const QVariant& instrucao, const QVariant& titulo)
{
    db::Query::run(BaseDados(),
                   QStringLiteral("BEGIN zorva_ven.pkg_devolucao_pedido.relaciona_instrucao(:id_devolucao_pedido, "
                                  ":sequencial_instrucao_receber); END;"),
                   {{QStringLiteral("id_devolucao_pedido"), devolucaoAtual().v_IdDevolucaoPedido},
                    {QStringLiteral("sequencial_instrucao_receber"), instrucao}});
    GravaClausulaIn(5, titulo);
}

void TF_Instrucao_Titulo::confirmaDevolucao()
{
    // The instruction edit keeps its code for the next titles.
    const QString instrucao = Edit_Instrucao->text();
    Q_Instrucao->EmptyTable();
    for (auto* e : {Edit_Especie, EdtEmpresaLocal, EdtContaCorrente})
        e->clear();
    lbl_Instrucao->setCaption({});
    lbl_Especie->setCaption({});
    for (auto* l : {lblEmpresaLocal, lblContaCorrente, lblBanco, lblAgencia})
        l->setCaption({});
    contaCorrenteSelecionada.limpaDados();
    Edit_Instrucao->setText(instrucao);
    valor_total = 0;
    atualizaTotal();
    // The titles just done leave the list.
    const QVariant pedido = Q_Titulo->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).Value();
    QString sql = Q_Titulo->SQL.Text();
    if (!sql.contains(QLatin1String("CHAVE = 5)"))) {
        const int ordem = sql.lastIndexOf(QLatin1String(" ORDER BY "));
        const QString condicao = QStringLiteral(
            "\n   AND T.SEQUENCIAL_TITULO_RECEBER NOT IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 5)");
        sql = ordem >= 0 ? sql.left(ordem) + condicao + sql.mid(ordem) : sql + condicao;
    }
    Q_Titulo->Close();
    Q_Titulo->SQL.SetText(sql);
    Q_Titulo->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetValue(pedido);
    Q_Titulo->Open();
    B_Adiciona->setEnabled(!Q_Titulo->IsEmpty());
    ui::MessageDlg(QStringLiteral("Operação confirmada !"), ui::mtInformation, ui::mbOK);
}

void TF_Instrucao_Titulo::FormCloseQuery(QObject*, bool& CanClose)
{
    if (devolucao != 1 || !F_DevolucaoMercadoria)
        return;
    TelaDevolucaoMercadoria& d = *F_DevolucaoMercadoria;
    if (d.v_PedidoAgrupado != 0 || (d.operacao != 0 && d.operacao != 1) || d.extensao != 1
        || d.composicaoRepresentante == QLatin1String("O"))
        return;
    CanClose = false;
    db::Query complementos(BaseDados(), QStringLiteral(
        "SELECT /*PRG #4104*/ I.COMPLEMENTO FROM ZORVA_FIN.INSTRUCAO_TITULO I\n"
        " WHERE I.CODIGO_INSTRUCAO_COBRANCA = :instrucao AND I.SEQUENCIAL_TITULO_RECEBER IN (")
        + kTitulosDoPedido + QStringLiteral(")"));
    complementos.bind(QStringLiteral("instrucao"), parametro(Q_Parametros_Financeiro, "CODIGO_INSTRUCAO_INTEGRAL"));
    complementos.bind(QStringLiteral("pedido"), d.v_PedidoDevolvido);
    complementos.exec();
    double soma = 0;
    while (complementos.next())
        soma += numeroComplemento(complementos.value(0).toString());
    const double desconto = d.TotalItens(QStringLiteral("TOTAL_DESCONTO"));
    if (std::round(soma * 100) == std::round(desconto * 100)) {
        CanClose = true;
        return;
    }
    const QString mascara = QStringLiteral("###,###,##0.00");
    if (ui::MessageDlg(QStringLiteral("Valor da Instrução (R$ ") + text::FormatFloat(mascara, soma)
                           + QStringLiteral(") não confere com o Valor Total da Devolução (R$ ")
                           + text::FormatFloat(mascara, desconto) + QStringLiteral("). Deseja Continuar!"),
                       ui::mtConfirmation, ui::mbYes | ui::mbNo)
        == ui::mrYes) {
        CanClose = true;
        return;
    }
    // Only what this return gave the order's titles goes away.
    db::TransactionGuard transacao(BaseDados());
    const std::vector<std::pair<QString, QVariant>> parametros = {{QStringLiteral("id"), d.v_IdDevolucaoPedido},
                                                                  {QStringLiteral("pedido"), d.v_PedidoDevolvido}};
    const QString daDevolucao = QStringLiteral(
        "SELECT L.SEQUENCIAL_INSTRUCAO_RECEBER FROM ZORVA_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO L WHERE L.ID_DEVOLUCAO_PEDIDO = :id");
    db::Query::run(BaseDados(),
                   QStringLiteral("DELETE FROM ZORVA_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_INSTRUCAO_RECEBER IN (") + daDevolucao
                       + QStringLiteral(") AND SEQUENCIAL_TITULO_RECEBER IN (") + kTitulosDoPedido + QStringLiteral(")"),
                   parametros);
    db::Query::run(BaseDados(),
                   QStringLiteral("DELETE FROM ZORVA_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO WHERE ID_DEVOLUCAO_PEDIDO = :id AND "
                                  "SEQUENCIAL_INSTRUCAO_RECEBER NOT IN (SELECT SEQUENCIAL_INSTRUCAO_RECEBER FROM "
                                  "ZORVA_FIN.INSTRUCAO_TITULO)"),
                   {parametros[0]});
    transacao.commit();
}

} // namespace zorva
