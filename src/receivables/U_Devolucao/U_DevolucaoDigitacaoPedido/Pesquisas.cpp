// The header's lookups: each button (or F3 in its edit) offers the rows its code may take, by
// the company's filters and the user's rights; a chosen row's code goes into the field and the
// field's exit runs.
#include "receivables/U_Devolucao/U_DevolucaoDigitacaoPedido/U_DevolucaoDigitacaoPedido.h"

#include "receivables/U_Devolucao/U_DevolucaoMercadoriaAssistente/U_DevolucaoMercadoriaAssistente.h"

#include "shell/C_PesquisaGlobal2.h"
#include "platform/ui/Guard.h"

namespace zorva {

namespace {

// A number written into a lookup's text: whole numbers read from the order's own fields.
QString numero(const db::Field& campo)
{
    return QString::number(campo.AsFloat() == 0 && campo.AsString().trimmed().isEmpty() ? 0 : qint64(campo.AsFloat()));
}

} // namespace

void TF_DevolucaoDigitacaoPedido::pesquisa(ui::TDBEdit* edit, const char* coluna, const QString& sql, int resultado, int busca,
                                           void (TF_DevolucaoDigitacaoPedido::*saida)(QObject*))
{
    edit->setFocus();
    if (!F_PesquisaGlobal2)
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
    const QVariant escolhido = F_PesquisaGlobal2->Open(sql, resultado, busca, 1, pgWordSearch);
    if (escolhido.isNull())
        return;
    campo(coluna).SetValue(escolhido);
    (this->*saida)(edit);
}

void TF_DevolucaoDigitacaoPedido::ligaPesquisas()
{
    using D = TF_DevolucaoDigitacaoPedido;
    SpeedButton1->OnClick = ui::handler(this, &D::SpeedButton1Click);
    b_secao->OnClick = ui::handler(this, &D::b_secaoClick);
    B_Categoria->OnClick = ui::handler(this, &D::B_CategoriaClick);
    B_TabelaPreco->OnClick = ui::handler(this, &D::B_TabelaPrecoClick);
    B_CondicaoPagamento->OnClick = ui::handler(this, &D::B_CondicaoPagamentoClick);
    B_EspeciePagamento->OnClick = ui::handler(this, &D::B_EspeciePagamentoClick);
    b_Cliente->OnClick = ui::handler(this, &D::b_ClienteClick);
    b_representante->OnClick = ui::handler(this, &D::b_representanteClick);
    b_EquipeVenda->OnClick = ui::handler(this, &D::b_EquipeVendaClick);
    SpeedButton2->OnClick = ui::handler(this, &D::SpeedButton2Click);
    const std::pair<ui::TDBEdit*, ui::TSpeedButton*> pares[] = {
        {dbEmpresa, SpeedButton1}, {dbSecao, b_secao}, {dbCategoria, B_Categoria}, {dbTabelaPreco, B_TabelaPreco},
        {dbCondicaoPagamento, B_CondicaoPagamento}, {dbEspeciePagamento, B_EspeciePagamento}, {dbCliente, b_Cliente},
        {dbRepresentante, b_representante}, {dbEquipeVenda, b_EquipeVenda}, {dbRegiaoVenda, SpeedButton2}};
    for (const auto& [edit, botao] : pares) {
        // Company, section, sales team and region open their lookup only while its button is on.
        const bool soHabilitado = edit == dbEmpresa || edit == dbSecao || edit == dbEquipeVenda || edit == dbRegiaoVenda;
        edit->OnKeyDown = [this, e = edit, b = botao, soHabilitado](QObject*, int& Key, Qt::KeyboardModifiers) {
            if (Key == Qt::Key_F3) {
                if (!soHabilitado || b->isEnabled())
                    b->Click();
            } else if (Key == Qt::Key_Escape && e == dbCliente) {
                dbRepresentante->setFocus();
            } else if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && e == dbEspeciePagamento) {
                b_adiciona->Click();
                Key = 0; // spent: the grid the click focuses does not take it as a move
            }
        };
    }
}

void TF_DevolucaoDigitacaoPedido::SpeedButton1Click(QObject*)
{
    pesquisa(dbEmpresa, "CODIGO_EMPRESA", QStringLiteral(
        "SELECT /*PRG #5122*/ E.CODIGO_EMPRESA \"Código Empresa\",\n"
        "       '(' || TO_CHAR(E.CODIGO_EMPRESA, 'FM09') || ') ' || E.RAZAO_SOCIAL \"Razão Social\"\n"
        "  FROM ZORVA_FIS.EMPRESA E WHERE ZORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1"),
        1, 2, &TF_DevolucaoDigitacaoPedido::dbEmpresaExit);
}

void TF_DevolucaoDigitacaoPedido::b_secaoClick(QObject*)
{
    pesquisa(dbSecao, "ID_SECAO_COMERCIAL", QStringLiteral(
        "SELECT /*PRG #5122*/ S.DESCRICAO \"Descrição\", S.ID_SECAO_COMERCIAL \"Código\"\n"
        "  FROM ZORVA_VEN.SECAO_COMERCIAL S, ZORVA_VEN.SECAO_COMERCIAL_CLIENTE C\n"
        " WHERE C.ID_SECAO_COMERCIAL = S.ID_SECAO_COMERCIAL AND C.CODIGO_CLIENTE = %1").arg(numero(campo("CODIGO_CLIENTE"))),
        2, 1, &TF_DevolucaoDigitacaoPedido::dbSecaoExit);
}

void TF_DevolucaoDigitacaoPedido::B_CategoriaClick(QObject*)
{
    const QString permitida = QStringLiteral(
        " AND (NVL(C.PERMISSAO_EMPRESA, 0) = 0 OR (C.PERMISSAO_EMPRESA = 1 AND EXISTS (SELECT 1 FROM ZORVA_VEN.CATEGORIA_PEDIDO_EMPRESA E\n"
        "      WHERE E.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO AND E.CODIGO_EMPRESA = %1)))")
                                  .arg(numero(campo("CODIGO_EMPRESA")));
    const QString porAgente = QStringLiteral(
        "SELECT DISTINCT C.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", C.DESCRICAO \"Descrição\", C.CATEGORIA_DEFAULT \"Default\"%1\n"
        "  FROM ZORVA_VEN.CATEGORIA_PEDIDO C, ZORVA_VEN.CATEGORIA_PEDIDO_REPRESENTANTE R\n"
        " WHERE R.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO AND R.CODIGO_REPRESENTANTE = %2")
                                  .arg(vFiltroCategoriaVenda >= 2 ? QStringLiteral(", 'R' \"Tipo\"") : QString(),
                                       numero(campo("CODIGO_REPRESENTANTE")))
                              + permitida;
    const QString porCliente = QStringLiteral(
        "SELECT DISTINCT C.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", C.DESCRICAO \"Descrição\", C.CATEGORIA_DEFAULT \"Default\"%1\n"
        "  FROM ZORVA_VEN.CATEGORIA_PEDIDO C, ZORVA_VEN.CATEGORIA_PEDIDO_CLIENTE L\n"
        " WHERE L.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO AND L.CODIGO_CLIENTE = %2")
                                   .arg(vFiltroCategoriaVenda >= 2 ? QStringLiteral(", 'C' \"Tipo\"") : QString(),
                                        numero(campo("CODIGO_CLIENTE")))
                               + permitida;
    QString sql;
    switch (vFiltroCategoriaVenda) {
    case 1:
        sql = QStringLiteral("SELECT /*PRG#270*/ * FROM (%1) ORDER BY \"Default\" DESC").arg(porCliente);
        break;
    case 2:
        sql = QStringLiteral("SELECT /*PRG#270*/ * FROM (%1 UNION %2) ORDER BY \"Tipo\" DESC, \"Default\" DESC, \"Código\" DESC")
                  .arg(porAgente, porCliente);
        break;
    case 3:
        sql = QStringLiteral("SELECT /*PRG#270*/ * FROM (%1 UNION %2) ORDER BY \"Tipo\", \"Default\" DESC, \"Código\" DESC")
                  .arg(porAgente, porCliente);
        break;
    default:
        sql = QStringLiteral("SELECT /*PRG#270*/ * FROM (%1) ORDER BY \"Default\" DESC").arg(porAgente);
        break;
    }
    pesquisa(dbCategoria, "SEQUENCIAL_CATEGORIA_PEDIDO", sql, 1, 1, &TF_DevolucaoDigitacaoPedido::dbCategoriaExit);
}

void TF_DevolucaoDigitacaoPedido::B_TabelaPrecoClick(QObject*)
{
    pesquisa(dbTabelaPreco, "NUMERO_TABELA", QStringLiteral(
        "SELECT /*PRG #5122*/ T.DESCRICAO \"Descrição\", T.NUMERO_TABELA \"Número\"\n"
        "  FROM ZORVA_VEN.TABELA_PRECO T, ZORVA_VEN.TABELA_PRECO_REPRESENTANTE R\n"
        " WHERE R.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND R.CODIGO_REPRESENTANTE = %1\n"
        "   AND NVL(T.CANCELADO, 0) <> 1%2")
                 .arg(numero(campo("CODIGO_REPRESENTANTE")),
                      tabela_preco_descentralizada == 1
                          ? QStringLiteral(" AND T.CODIGO_EMPRESA = %1").arg(numero(campo("CODIGO_EMPRESA")))
                          : QString()),
             2, 1, &TF_DevolucaoDigitacaoPedido::dbTabelaPrecoExit);
}

void TF_DevolucaoDigitacaoPedido::B_CondicaoPagamentoClick(QObject*)
{
    pesquisa(dbCondicaoPagamento, "CODIGO_CONDICAO_PAGAMENTO", QStringLiteral(
        "SELECT /*PRG #5122*/ CP.DESCRICAO \"Descrição\", CP.CODIGO_CONDICAO_PAGAMENTO \"Código\"\n"
        "  FROM ZORVA_VEN.CONDICAO_PAGAMENTO CP, ZORVA_FIN.CONDICAO_SITUACAO CS, ZORVA_FIN.CLIENTE C\n"
        " WHERE CS.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
        "   AND CS.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE AND C.CODIGO_CLIENTE = %1")
                 .arg(numero(campo("CODIGO_CLIENTE"))),
             2, 1, &TF_DevolucaoDigitacaoPedido::dbCondicaoPagamentoExit);
}

void TF_DevolucaoDigitacaoPedido::B_EspeciePagamentoClick(QObject*)
{
    const QString tipo = QStringLiteral(
        "DECODE(E.TIPO, 'CO', 'Cobrança', 'CA', 'Carteira', 'CH', 'Cheque-Pré', 'AV', 'À Vista', E.TIPO) \"Tipo\"");
    const QString sql = especie_pagamento_cliente != 0
                            ? QStringLiteral("SELECT /*PRG #5122*/ E.DESCRICAO \"Descrição\", E.CODIGO_ESPECIE \"Código\", %1\n"
                                             "  FROM ZORVA_FIN.ESPECIE_COBRANCA E, ZORVA_FIN.ESPECIE_COBRANCA_CLIENTE C\n"
                                             " WHERE C.ID_ESPECIE_COBRANCA = E.CODIGO_ESPECIE AND C.CODIGO_CLIENTE = %2")
                                  .arg(tipo, numero(campo("CODIGO_CLIENTE")))
                            : QStringLiteral("SELECT /*PRG #5122*/ E.DESCRICAO \"Descrição\", E.CODIGO_ESPECIE \"Código\", %1\n"
                                             "  FROM ZORVA_FIN.ESPECIE_COBRANCA E, ZORVA_FIN.ESPECIE_COBRANCA_REPRES R\n"
                                             " WHERE R.ID_ESPECIE_COBRANCA = E.CODIGO_ESPECIE AND R.CODIGO_REPRESENTANTE = %2")
                                  .arg(tipo, numero(campo("CODIGO_REPRESENTANTE")));
    pesquisa(dbEspeciePagamento, "ID_ESPECIE_COBRANCA", sql, 2, 1, &TF_DevolucaoDigitacaoPedido::dbEspeciePagamentoExit);
}

void TF_DevolucaoDigitacaoPedido::b_ClienteClick(QObject*)
{
    QString filtro;
    if (vFiltro_digitacao_pedido == QLatin1String("R"))
        filtro = QStringLiteral(" AND CR.CODIGO_REPRESENTANTE = %1 AND C.SEQUENCIAL_REGIAO_VENDA = %2")
                     .arg(numero(campo("CODIGO_REPRESENTANTE")), numero(campo("SEQUENCIAL_REGIAO_VENDA")));
    else if (!campo("CODIGO_REPRESENTANTE").AsString().trimmed().isEmpty())
        filtro = QStringLiteral(" AND CR.CODIGO_REPRESENTANTE = %1").arg(numero(campo("CODIGO_REPRESENTANTE")));
    pesquisa(dbCliente, "CODIGO_ENTIDADE_CLIENTE", QStringLiteral(
        "SELECT /*PRG #5122*/ DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\",\n"
        "       E.CPF_CNPJ \"CNPJ\"\n"
        "  FROM ZORVA_FIN.CLIENTE C, ZORVA_FIN.CLIENTE_REPRESENTANTE CR, ZORVA_VEN.ENTIDADE E\n"
        " WHERE CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND E.ID_ENTIDADE = C.ID_ENTIDADE%1\n"
        " ORDER BY E.FANTASIA").arg(filtro),
             1, 2, &TF_DevolucaoDigitacaoPedido::dbClienteExit);
}

void TF_DevolucaoDigitacaoPedido::b_representanteClick(QObject*)
{
    QString sql;
    if (vFiltro_digitacao_pedido == QLatin1String("R")) {
        sql = QStringLiteral(
            "SELECT /*PRG #5122*/ DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Nome Fantasia\"\n"
            "  FROM ZORVA_FIN.REPRESENTANTE R, ZORVA_VEN.ENTIDADE E, ZORVA_FIN.REGIAO_REPRESENTANTE RR, ZORVA_FIN.REGIAO_USUARIO U\n"
            " WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
            "   AND U.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA AND RR.SEQUENCIAL_REGIAO_VENDA = %1%2")
                  .arg(numero(campo("SEQUENCIAL_REGIAO_VENDA")),
                       visualizarPedidos() == 0 ? QStringLiteral(" AND U.USUARIO = USER") : QString());
    } else {
        const bool comEquipe = !campo("CODIGO_EQUIPE_VENDA").IsNull() && campo("CODIGO_EQUIPE_VENDA").AsString() != QLatin1String("0");
        sql = QStringLiteral(
            "SELECT /*PRG #5122*/ DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Nome Fantasia\"\n"
            "  FROM ZORVA_FIN.REPRESENTANTE R, ZORVA_VEN.ENTIDADE E, ZORVA_VEN.EQUIPE_VENDA_MEMBRO M,\n"
            "       ZORVA_VEN.EQUIPE_VENDA_USUARIO U, ZORVA_VEN.EQUIPE_VENDA EV\n"
            " WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
            "   AND U.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA AND EV.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA AND U.USERNAME = USER%1")
                  .arg(comEquipe ? QStringLiteral(" AND EV.CODIGO_EQUIPE_VENDA = %1").arg(numero(campo("CODIGO_EQUIPE_VENDA")))
                                 : QString());
    }
    pesquisa(dbRepresentante, "CODIGO_ENTIDADE_REPRESENTANTE", sql, 1, 2, &TF_DevolucaoDigitacaoPedido::dbRepresentanteExit);
}

void TF_DevolucaoDigitacaoPedido::b_EquipeVendaClick(QObject*)
{
    pesquisa(dbEquipeVenda, "CODIGO_EQUIPE_VENDA", QStringLiteral(
        "SELECT /*PRG #5122*/ DISTINCT EV.CODIGO_EQUIPE_VENDA \"Código\", EV.DESCRICAO \"Descrição\"\n"
        "  FROM ZORVA_VEN.EQUIPE_VENDA EV, ZORVA_VEN.EQUIPE_VENDA_USUARIO U\n"
        " WHERE U.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA AND U.USERNAME = USER\n"
        " ORDER BY EV.DESCRICAO"),
             1, 2, &TF_DevolucaoDigitacaoPedido::dbEquipeVendaExit);
}

void TF_DevolucaoDigitacaoPedido::SpeedButton2Click(QObject*)
{
    const QString sql = visualizarPedidos() != 0
                            ? QStringLiteral("SELECT /*PRG #5122*/ RV.SEQUENCIAL_REGIAO_VENDA \"Código\", RV.NOME \"Nome\"\n"
                                             "  FROM ZORVA_FIN.REGIAO_VENDA RV")
                            : QStringLiteral("SELECT /*PRG #5122*/ RV.SEQUENCIAL_REGIAO_VENDA \"Código\", RV.NOME \"Nome\"\n"
                                             "  FROM ZORVA_FIN.REGIAO_VENDA RV, ZORVA_FIN.REGIAO_USUARIO U\n"
                                             " WHERE U.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA AND U.USUARIO = USER");
    pesquisa(dbRegiaoVenda, "SEQUENCIAL_REGIAO_VENDA", sql, 1, 2, &TF_DevolucaoDigitacaoPedido::dbRegiaoVendaExit);
}

} // namespace zorva
