// The header's code fields as they are left: each checks the typed code, fills its description
// and, for the client and the representative, derives the fields that follow from them.
#include "receivables/U_Devolucao/U_DevolucaoDigitacaoPedido/U_DevolucaoDigitacaoPedido.h"

#include "receivables/U_Devolucao/ConsultasDevolucao.h"

#include "cte/DialogosCte.h"
#include "shell/U_FuncoesBD.h"
#include "platform/ui/Colors.h"

namespace zorva {

using devolucao::base;
using devolucao::nuloOuZero;
using devolucao::recusa;
using devolucao::valor;

// Exits of the header's code fields.

void TF_DevolucaoDigitacaoPedido::dbEmpresaExit(QObject*)
{
    campo("RAZAO_SOCIAL").SetValue(BuscaValorCampo(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                                   QStringLiteral("CODIGO_EMPRESA"), QString(), campo("CODIGO_EMPRESA").Value())
                                       .toString());
}

void TF_DevolucaoDigitacaoPedido::dbSecaoExit(QObject*)
{
    if (campo("ID_SECAO_COMERCIAL").IsNull() || !alterado())
        return;
    db::Query secao(base(), QStringLiteral(
        "SELECT /*PRG #5122*/ S.DESCRICAO, T.NUMERO_TABELA, T.DESCRICAO\n"
        "  FROM ZORVA_VEN.SECAO_COMERCIAL S, ZORVA_VEN.SECAO_COMERCIAL_CLIENTE SC, ZORVA_VEN.TABELA_PRECO T\n"
        " WHERE SC.ID_SECAO_COMERCIAL = S.ID_SECAO_COMERCIAL AND T.SEQUENCIAL_TABELA_PRECO = SC.SEQUENCIAL_TABELA_PRECO\n"
        "   AND SC.CODIGO_CLIENTE = :cliente AND S.ID_SECAO_COMERCIAL = :secao"));
    secao.bind(QStringLiteral("cliente"), campo("CODIGO_CLIENTE").Value());
    secao.bind(QStringLiteral("secao"), campo("ID_SECAO_COMERCIAL").Value());
    secao.exec();
    if (!secao.next())
        return;
    campo("DESCRICAO_SECAO_COMERCIAL").SetValue(secao.value(0));
    campo("NUMERO_TABELA").SetValue(secao.value(1));
    campo("DESCRICAO_TABELA_PRECO").SetValue(secao.value(2));
}

void TF_DevolucaoDigitacaoPedido::dbCategoriaExit(QObject*)
{
    if (nuloOuZero(campo("SEQUENCIAL_CATEGORIA_PEDIDO")) || !alterado())
        return;
    const QString porAgente = QStringLiteral(
        "SELECT SEQUENCIAL_CATEGORIA_PEDIDO FROM ZORVA_VEN.CATEGORIA_PEDIDO_REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :agente");
    const QString porCliente = QStringLiteral(
        "SELECT SEQUENCIAL_CATEGORIA_PEDIDO FROM ZORVA_VEN.CATEGORIA_PEDIDO_CLIENTE WHERE CODIGO_CLIENTE = :cliente");
    const QString conjunto = vFiltroCategoriaVenda == 1 ? porCliente
                             : vFiltroCategoriaVenda >= 2 ? porAgente + QStringLiteral(" UNION ") + porCliente
                                                          : porAgente;
    const QVariant descricao = valor(QStringLiteral(
        "SELECT /*PRG#270*/ DESCRICAO FROM ZORVA_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :categoria\n"
        "   AND SEQUENCIAL_CATEGORIA_PEDIDO IN (%1)").arg(conjunto),
        {{QStringLiteral("categoria"), campo("SEQUENCIAL_CATEGORIA_PEDIDO").Value()},
         {QStringLiteral("agente"), campo("CODIGO_REPRESENTANTE").Value()},
         {QStringLiteral("cliente"), campo("CODIGO_CLIENTE").Value()}});
    if (descricao.isNull()) {
        ui::MessageDlg(QStringLiteral("Essa Categoria não pertence a este Cliente ou Representante!"), ui::mtWarning, ui::mbOK);
        FocaDepois(dbCategoria);
        throw ui::Abort();
    }
    campo("DESCRICAO_CATEGORIA").SetValue(descricao);
}

void TF_DevolucaoDigitacaoPedido::dbTabelaPrecoExit(QObject*)
{
    if (nuloOuZero(campo("NUMERO_TABELA")) || !alterado())
        return;
    const QString daEmpresa = tabela_preco_descentralizada == 1 ? QStringLiteral(" AND T.CODIGO_EMPRESA = :empresa") : QString();
    const std::vector<std::pair<QString, QVariant>> parametros = {
        {QStringLiteral("numero"), campo("NUMERO_TABELA").Value()},
        {QStringLiteral("agente"), campo("CODIGO_REPRESENTANTE").Value()},
        {QStringLiteral("empresa"), campo("CODIGO_EMPRESA").Value()}};
    if (valor(QStringLiteral("SELECT /*PRG #5122*/ 1 FROM ZORVA_VEN.TABELA_PRECO T, ZORVA_VEN.TABELA_PRECO_REPRESENTANTE R\n"
                             " WHERE R.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND T.NUMERO_TABELA = :numero\n"
                             "   AND R.CODIGO_REPRESENTANTE = :agente") + daEmpresa,
              parametros).isNull())
        recusa(QStringLiteral("Essa Tabela de Preço não pertence a este Representante!"), ui::mtError);
    campo("DESCRICAO_TABELA_PRECO").SetValue(valor(QStringLiteral(
        "SELECT /*PRG #5122*/ T.DESCRICAO FROM ZORVA_VEN.TABELA_PRECO T WHERE T.NUMERO_TABELA = :numero AND T.CODIGO_EMPRESA = :empresa"),
        parametros));
}

void TF_DevolucaoDigitacaoPedido::dbCondicaoPagamentoExit(QObject*)
{
    if (nuloOuZero(campo("CODIGO_CONDICAO_PAGAMENTO")))
        return;
    const QVariant descricao = valor(QStringLiteral(
        "SELECT /*PRG #5122*/ CP.DESCRICAO FROM ZORVA_VEN.CONDICAO_PAGAMENTO CP, ZORVA_FIN.CONDICAO_SITUACAO CS, ZORVA_FIN.CLIENTE C\n"
        " WHERE CS.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
        "   AND CS.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE\n"
        "   AND C.CODIGO_CLIENTE = :cliente AND CP.CODIGO_CONDICAO_PAGAMENTO = :condicao"),
        {{QStringLiteral("cliente"), campo("CODIGO_ENTIDADE_CLIENTE").Value()},
         {QStringLiteral("condicao"), campo("CODIGO_CONDICAO_PAGAMENTO").Value()}});
    if (descricao.isNull())
        recusa(QStringLiteral("Esta Condição de Pagamento não é autorizada para este Cliente!"), ui::mtError);
    campo("DESCRICAO_CONDICAO_PAGAMENTO").SetValue(descricao);
}

void TF_DevolucaoDigitacaoPedido::dbEspeciePagamentoExit(QObject*)
{
    if (nuloOuZero(campo("ID_ESPECIE_COBRANCA")) || !alterado())
        return;
    const QVariant especie = campo("ID_ESPECIE_COBRANCA").Value();
    if (especie_pagamento_cliente != 0) {
        if (valor(QStringLiteral("SELECT /*PRG #5122*/ 1 FROM ZORVA_FIN.ESPECIE_COBRANCA_CLIENTE\n"
                                 " WHERE ID_ESPECIE_COBRANCA = :especie AND CODIGO_CLIENTE = :cliente"),
                  {{QStringLiteral("especie"), especie}, {QStringLiteral("cliente"), campo("CODIGO_ENTIDADE_CLIENTE").Value()}})
                .isNull())
            recusa(QStringLiteral("Essa Espécie de Pagamento não é autorizada para este Cliente!"), ui::mtError);
    } else if (valor(QStringLiteral("SELECT /*PRG #5122*/ 1 FROM ZORVA_FIN.ESPECIE_COBRANCA_REPRES\n"
                                    " WHERE ID_ESPECIE_COBRANCA = :especie AND CODIGO_REPRESENTANTE = :agente"),
                     {{QStringLiteral("especie"), especie}, {QStringLiteral("agente"), campo("CODIGO_ENTIDADE_REPRESENTANTE").Value()}})
                   .isNull()) {
        recusa(QStringLiteral("Essa Espécie de Pagamento não é desse Representante!"), ui::mtError);
    }
    campo("DESCRICAO_ESPECIE_COBRANCA").SetValue(BuscaValorCampo(QStringLiteral("ZORVA_FIN.ESPECIE_COBRANCA"), QStringLiteral("DESCRICAO"),
                                                                 QStringLiteral("CODIGO_ESPECIE"), QString(), especie));
}

void TF_DevolucaoDigitacaoPedido::dbClienteExit(QObject*)
{
    if (campo("CODIGO_ENTIDADE_CLIENTE").IsNull() || !alterado() || sair)
        return;
    const QVariant entidade = campo("CODIGO_ENTIDADE_CLIENTE").Value();
    // The client is looked up by the typed entity code.
    if (!valor(QStringLiteral("SELECT /*PRG #5122*/ 1 FROM ZORVA_VEN.PEDIDO WHERE CODIGO_CLIENTE = :cliente "
                              "AND DATA_EMISSAO = :agora"),
               {{QStringLiteral("cliente"), entidade}, {QStringLiteral("agora"), DataHoraServidor()}}).isNull()
        && ui::MessageDlg(QStringLiteral("Já existe pedido para este Cliente nesta mesma data! Deseja continuar?"),
                          ui::mtConfirmation, ui::mbYes | ui::mbNo)
               != ui::mrYes)
        throw ui::Abort();
    if (valor(QStringLiteral("SELECT /*PRG #5122*/ TIPO FROM ZORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE H WHERE H.CODIGO_CLIENTE = :cliente\n"
                             "   AND H.DATA = (SELECT MAX(DATA) FROM ZORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE CODIGO_CLIENTE = :cliente)"),
              {{QStringLiteral("cliente"), entidade}}).toString()
        == QLatin1String("B"))
        recusa(QStringLiteral("Não é possível realizar esta operação com um Cliente Bloqueado!"), ui::mtError);
    if (valor(QStringLiteral("SELECT /*PRG #5122*/ 1 FROM ZORVA_FIN.CLIENTE_REPRESENTANTE\n"
                             " WHERE CODIGO_CLIENTE = :cliente AND CODIGO_REPRESENTANTE = :agente"),
              {{QStringLiteral("cliente"), entidade}, {QStringLiteral("agente"), campo("CODIGO_ENTIDADE_REPRESENTANTE").Value()}})
            .isNull())
        recusa(QStringLiteral("Esse Cliente não é desse Representante!"), ui::mtError);

    db::Query cliente(base(), QStringLiteral(
        "SELECT /*PRG #5122*/ C.CODIGO_CLIENTE, E.FANTASIA, C.SEQUENCIAL_TABELA_PRECO,\n"
        "       (SELECT COUNT(*) FROM ZORVA_VEN.SECAO_COMERCIAL_CLIENTE S WHERE S.CODIGO_CLIENTE = C.CODIGO_CLIENTE) TEM_SECAO\n"
        "  FROM ZORVA_VEN.ENTIDADE E LEFT JOIN ZORVA_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE\n"
        " WHERE E.CODIGO_ENTIDADE = :entidade"));
    cliente.bind(QStringLiteral("entidade"), entidade);
    cliente.exec();
    if (!cliente.next())
        return;
    const QVariant codigoCliente = cliente.value(0);
    campo("CODIGO_CLIENTE").SetValue(codigoCliente);
    campo("NOME_FANTASIA_CLIENTE").SetValue(cliente.value(1));
    const int temSecao = cliente.value(3).toInt();
    Visualiza_Descontos();
    abreCredito();

    if (temSecao <= 0 && campo("NUMERO_TABELA").IsNull()) {
        const QVariant numero = valor(QStringLiteral(
            "SELECT /*PRG #5122*/ T.NUMERO_TABELA FROM ZORVA_VEN.TABELA_PRECO T\n"
            " WHERE T.SEQUENCIAL_TABELA_PRECO = :tabela AND NVL(T.CANCELADO, 0) <> 1"),
            {{QStringLiteral("tabela"), cliente.value(2)}});
        if (!numero.isNull()) {
            campo("NUMERO_TABELA").SetValue(numero);
            campo("DESCRICAO_TABELA_PRECO").SetValue(valor(QStringLiteral(
                "SELECT DESCRICAO FROM ZORVA_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :numero AND CODIGO_EMPRESA = :empresa"),
                {{QStringLiteral("numero"), numero}, {QStringLiteral("empresa"), campo("CODIGO_EMPRESA").Value()}}));
            trancaTabelaPreco(true);
        } else {
            trancaTabelaPreco(false);
        }
    }
    if (campo("CODIGO_CONDICAO_PAGAMENTO").IsNull()) {
        db::Query condicoes(base(), QStringLiteral(
            "SELECT /*PRG #5122*/ CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO\n"
            "  FROM ZORVA_VEN.CONDICAO_PAGAMENTO CP, ZORVA_FIN.CONDICAO_SITUACAO CS, ZORVA_FIN.CLIENTE C\n"
            " WHERE CS.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
            "   AND CS.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE AND C.CODIGO_CLIENTE = :cliente"));
        condicoes.bind(QStringLiteral("cliente"), codigoCliente);
        condicoes.exec();
        QList<QVariantList> linhas;
        while (condicoes.next())
            linhas << QVariantList{condicoes.value(0), condicoes.value(1)};
        if (linhas.size() == 1) {
            campo("CODIGO_CONDICAO_PAGAMENTO").SetValue(linhas[0][0]);
            campo("DESCRICAO_CONDICAO_PAGAMENTO").SetValue(linhas[0][1]);
        }
    }
    if (campo("ID_ESPECIE_COBRANCA").IsNull()) {
        db::Query especies(base(), QStringLiteral(
            "SELECT /*PRG #5122*/ EC.ID_ESPECIE_COBRANCA, E.DESCRICAO, NVL(EC.PADRAO, 0)\n"
            "  FROM ZORVA_FIN.ESPECIE_COBRANCA_CLIENTE EC, ZORVA_FIN.ESPECIE_COBRANCA E\n"
            " WHERE E.CODIGO_ESPECIE = EC.ID_ESPECIE_COBRANCA AND EC.CODIGO_CLIENTE = :cliente"));
        especies.bind(QStringLiteral("cliente"), codigoCliente);
        especies.exec();
        QList<QVariantList> padroes;
        bool temPropria = false;
        while (especies.next()) {
            temPropria = true;
            if (especies.value(2).toInt() == 1)
                padroes << QVariantList{especies.value(0), especies.value(1)};
        }
        especie_pagamento_cliente = temPropria ? 1 : 0;
        if (padroes.size() == 1) {
            campo("ID_ESPECIE_COBRANCA").SetValue(padroes[0][0]);
            campo("DESCRICAO_ESPECIE_COBRANCA").SetValue(padroes[0][1]);
        }
    }
    publicaDigitacao();
    if (pnlSecao->isVisibleTo(this) && dbSecao->isEnabled())
        FocaDepois(dbSecao);
    else if (dbCategoria->isEnabled())
        FocaDepois(dbCategoria);
}

void TF_DevolucaoDigitacaoPedido::dbRepresentanteExit(QObject*)
{
    if (nuloOuZero(campo("CODIGO_ENTIDADE_REPRESENTANTE")) || !alterado() || sair)
        return;
    const QVariant entidade = campo("CODIGO_ENTIDADE_REPRESENTANTE").Value();
    if (vFiltro_digitacao_pedido == QLatin1String("E")) {
        const bool comEquipe = !campo("CODIGO_EQUIPE_VENDA").IsNull() && campo("CODIGO_EQUIPE_VENDA").AsString() != QLatin1String("0");
        db::Query membro(base(), QStringLiteral(
            "SELECT /*PRG #5122*/ R.CODIGO_REPRESENTANTE, E.FANTASIA\n"
            "  FROM ZORVA_FIN.REPRESENTANTE R, ZORVA_VEN.ENTIDADE E, ZORVA_VEN.EQUIPE_VENDA_MEMBRO M,\n"
            "       ZORVA_VEN.EQUIPE_VENDA_USUARIO U, ZORVA_VEN.EQUIPE_VENDA EV\n"
            " WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
            "   AND U.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA AND EV.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA AND U.USERNAME = USER\n"
            "   AND E.CODIGO_ENTIDADE = :entidade%1")
                                       .arg(comEquipe ? QStringLiteral(" AND EV.CODIGO_EQUIPE_VENDA = :equipe") : QString()));
        membro.bind(QStringLiteral("entidade"), entidade);
        if (comEquipe)
            membro.bind(QStringLiteral("equipe"), campo("CODIGO_EQUIPE_VENDA").Value());
        membro.exec();
        if (!membro.next()) {
            ui::MessageDlg(QStringLiteral("Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !"),
                           ui::mtWarning, ui::mbOK);
            if (!vRepresentanteDigitando) {
                try {
                    FocaDepois(dbRepresentante);
                } catch (const std::exception&) {
                }
            }
            throw ui::Abort();
        }
        campo("CODIGO_REPRESENTANTE").SetValue(membro.value(0));
        campo("NOME_FANTASIA_REPRESENTANTE").SetValue(membro.value(1));
    } else if (vFiltro_digitacao_pedido == QLatin1String("R")) {
        db::Query agente(base(), QStringLiteral(
            "SELECT /*PRG #5122*/ R.CODIGO_REPRESENTANTE, E.FANTASIA FROM ZORVA_FIN.REPRESENTANTE R, ZORVA_VEN.ENTIDADE E\n"
            " WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND E.CODIGO_ENTIDADE = :entidade"));
        agente.bind(QStringLiteral("entidade"), entidade);
        agente.exec();
        const bool achou = agente.next();
        campo("CODIGO_REPRESENTANTE").SetValue(achou ? agente.value(0) : QVariant());
        campo("NOME_FANTASIA_REPRESENTANTE").SetValue(achou ? agente.value(1) : QVariant());
    }
    campo("FORMA_PEDIDO").SetValue(valor(QStringLiteral(
        "SELECT /*PRG #5122*/ VENDA_PADRAO FROM ZORVA_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :agente"),
        {{QStringLiteral("agente"), campo("CODIGO_REPRESENTANTE").Value()}}).toString());
    Visualiza_Descontos();
}

void TF_DevolucaoDigitacaoPedido::dbEquipeVendaExit(QObject*)
{
    if (campo("CODIGO_EQUIPE_VENDA").IsNull() || !alterado())
        return;
    db::Query equipe(base(), QStringLiteral(
        "SELECT /*PRG #5122*/ E.DESCRICAO, E.ID_EQUIPE_VENDA FROM ZORVA_VEN.EQUIPE_VENDA E, ZORVA_VEN.EQUIPE_VENDA_USUARIO U\n"
        " WHERE U.ID_EQUIPE_VENDA = E.ID_EQUIPE_VENDA AND U.USERNAME = USER AND E.CODIGO_EQUIPE_VENDA = :codigo"));
    equipe.bind(QStringLiteral("codigo"), campo("CODIGO_EQUIPE_VENDA").Value());
    equipe.exec();
    const bool achou = equipe.next();
    campo("DESCRICAO_EQUIPE_VENDA").SetValue(achou ? equipe.value(0) : QVariant());
    campo("ID_EQUIPE_VENDA").SetValue(achou ? equipe.value(1) : QVariant());
}

void TF_DevolucaoDigitacaoPedido::dbRegiaoVendaExit(QObject*)
{
    const QVariant regiao = campo("SEQUENCIAL_REGIAO_VENDA").Value();
    const auto nome = [&](bool doUsuario) {
        return valor(QStringLiteral("SELECT /*PRG #5122*/ RV.NOME FROM ZORVA_FIN.REGIAO_VENDA RV WHERE RV.SEQUENCIAL_REGIAO_VENDA = :regiao")
                         + (doUsuario ? QStringLiteral(" AND EXISTS (SELECT 1 FROM ZORVA_FIN.REGIAO_USUARIO U\n"
                                                       " WHERE U.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA AND U.USUARIO = USER)")
                                      : QString()),
                     {{QStringLiteral("regiao"), regiao}});
    };
    if (visualizarPedidos() != 0) {
        campo("REGIAO_VENDA").SetValue(nome(false));
        return;
    }
    if (nuloOuZero(campo("SEQUENCIAL_REGIAO_VENDA"))) {
        campo("REGIAO_VENDA").Clear();
        return;
    }
    const QVariant doUsuario = nome(true);
    campo("REGIAO_VENDA").SetValue(doUsuario);
    if (doUsuario.isNull())
        FocaDepois(dbRegiaoVenda);
}

} // namespace zorva
