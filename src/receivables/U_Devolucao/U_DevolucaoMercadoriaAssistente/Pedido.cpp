// The return order: the sales order the return order entry types, its numbering and defaults
// when a new one is inserted, and the rules it must meet before each post.
#include "U_DevolucaoMercadoriaAssistente.h"

#include "receivables/U_Devolucao/ConsultasDevolucao.h"

#include "shell/U_FuncoesBD.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

namespace zorva {

using devolucao::base;
using devolucao::existe;
using devolucao::nuloOuZero;
using devolucao::recusa;
using devolucao::valor;

namespace {

// One branch of the order select; the order with a sales team or the one without.
QString ramoPedido(bool comEquipe)
{
    return QStringLiteral(
        "SELECT /* PRG #5123 */ P.*, TRUNC(P.DATA_EMISSAO) EMISSAO, RV.NOME REGIAO_VENDA,\n"
        "       EC.CODIGO_ENTIDADE CODIGO_ENTIDADE_CLIENTE, EC.CPF_CNPJ CGC_CLIENTE, EC.FANTASIA NOME_FANTASIA_CLIENTE,\n"
        "       EC.NOME RAZAO_SOCIAL_CLIENTE, C.SEQUENCIAL_SITUACAO_CLIENTE, C.SEQUENCIAL_TABELA_PRECO TABELA_CLIENTE,\n"
        "       SC.DESCRICAO DESCRICAO_SITUACAO_CLIENTE, TP.NUMERO_TABELA, TP.DESCRICAO DESCRICAO_TABELA_PRECO,\n"
        "       CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO,\n"
        "       ER.CODIGO_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE, ER.NOME RAZAO_SOCIAL_REPRESENTANTE,\n"
        "       ER.FANTASIA NOME_FANTASIA_REPRESENTANTE, ESP.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,\n"
        "       CAT.DESCRICAO DESCRICAO_CATEGORIA,\n"
        "       (SELECT COUNT(*) FROM ZORVA_VEN.ITEM_PEDIDO I WHERE I.NUMERO_PEDIDO = P.NUMERO_PEDIDO) QUANTIA_ITENS,\n"
        "       NVL((SELECT SUM(I.QUANTIDADE * I.VALOR_UNITARIO * DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', NVL(PR.PESO_LIQUIDO, 0), 1))\n"
        "              FROM ZORVA_VEN.ITEM_PEDIDO I LEFT JOIN ZORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
        "             WHERE I.NUMERO_PEDIDO = P.NUMERO_PEDIDO), 0) VALOR_TOTAL,\n"
        "       NVL((SELECT ECR.PEDIDO_MINIMO FROM ZORVA_FIN.ESPECIE_COBRANCA_REPRES ECR\n"
        "             WHERE ECR.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA AND ECR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE), 0)\n"
        "         PEDIDO_MINIMO,\n"
        "       NVL((SELECT SUM(DECODE(I.TIPO_UNIDADE_MEDIDA, 'P', I.QUANTIDADE, NVL(PR.PESO_LIQUIDO, 0) * I.QUANTIDADE))\n"
        "              FROM ZORVA_VEN.ITEM_PEDIDO I LEFT JOIN ZORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
        "             WHERE I.NUMERO_PEDIDO = P.NUMERO_PEDIDO), 0) PESO,\n"
        "       ROM.NUMERO_LACRE,\n"
        "       (SELECT COUNT(*) FROM ZORVA_MAT.NOTA_SAIDA N WHERE N.NUMERO_PEDIDO = P.NUMERO_PEDIDO) NOTA_SAIDA,\n"
        "       EMP.RAZAO_SOCIAL, SEC.DESCRICAO DESCRICAO_SECAO_COMERCIAL, R.PERCENTUAL_LIMITE_PEDIDO,\n"
        "       %1,\n"
        "       DECODE((SELECT COUNT(*) FROM ZORVA_MAT.NOTA_SAIDA N WHERE N.NUMERO_PEDIDO = P.NUMERO_PEDIDO), 0,\n"
        "              DECODE(P.SEQUENCIAL_ROMANEIO, NULL, 'ABERTO', 'EXPEDIDO'), 'FATURADO') CONDICAO_PEDIDO\n"
        "  FROM ZORVA_VEN.PEDIDO P\n"
        "  LEFT JOIN ZORVA_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA\n"
        "  LEFT JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE\n"
        "  LEFT JOIN ZORVA_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE\n"
        "  LEFT JOIN ZORVA_FIN.SITUACAO_CLIENTE SC ON SC.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE\n"
        "  LEFT JOIN ZORVA_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO\n"
        "  LEFT JOIN ZORVA_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
        "  LEFT JOIN ZORVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE\n"
        "  LEFT JOIN ZORVA_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE\n"
        "  LEFT JOIN ZORVA_FIN.ESPECIE_COBRANCA ESP ON ESP.CODIGO_ESPECIE = P.ID_ESPECIE_COBRANCA\n"
        "  LEFT JOIN ZORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO\n"
        "  LEFT JOIN ZORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
        "  LEFT JOIN ZORVA_VEN.SECAO_COMERCIAL SEC ON SEC.ID_SECAO_COMERCIAL = P.ID_SECAO_COMERCIAL\n"
        "  LEFT JOIN ZORVA_VEN.ROMANEIO ROM ON ROM.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO\n"
        "%2"
        " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\n"
        "   AND P.SEQUENCIAL_PEDIDO > 0\n"
        "   AND NVL(P.SITUACAO, ' ') <> 'C'\n"
        "   AND P.ID_EQUIPE_VENDA IS %3")
        .arg(comEquipe ? QStringLiteral("EV.CODIGO_EQUIPE_VENDA, EV.DESCRICAO DESCRICAO_EQUIPE_VENDA")
                       : QStringLiteral("TO_NUMBER(NULL) CODIGO_EQUIPE_VENDA, TO_CHAR(NULL) DESCRICAO_EQUIPE_VENDA"),
             comEquipe ? QStringLiteral("  JOIN ZORVA_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = P.ID_EQUIPE_VENDA\n")
                       : QString(),
             comEquipe ? QStringLiteral("NOT NULL") : QStringLiteral("NULL"));
}

} // namespace

void TF_DevolucaoMercadoriaAssistente::criaPedido()
{
    Q_Pedido = new db::Dataset(this);
    Q_Pedido->setObjectName(QStringLiteral("Q_Pedido"));
    Q_Pedido->SetDatabaseName(QStringLiteral("Data_Base"));
    // The order's state and condition, and the totals over the result.
    Q_Pedido->SQL.SetText(QStringLiteral(
                              "SELECT /* PRG #5123 */ X.*,\n"
                              "       DECODE(SIGN(X.QUANTIA_ITENS), 1, DECODE(SIGN(X.VALOR_TOTAL - X.PEDIDO_MINIMO), -1, 'E', 'C'), 'E')\n"
                              "         SITUACAO_PEDIDO,\n"
                              "       SUM(X.VALOR_TOTAL) OVER () VALOR_TOTAL_GERAL, SUM(X.PESO) OVER () TOTAL_PESO,\n"
                              "       COUNT(*) OVER () TOTAL_PEDIDO\n"
                              "  FROM (\n")
                          + ramoPedido(false) + QStringLiteral("\nUNION ALL\n") + ramoPedido(true) + QStringLiteral(") X"));
    UPD_Pedido = new db::UpdateSql(this);
    UPD_Pedido->setObjectName(QStringLiteral("UPD_Pedido"));
    UPD_Pedido->InsertSQL.SetText(QStringLiteral(
        "INSERT INTO /* PRG #5123 */ ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, DATA_EMISSAO,\n"
        "  SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO,\n"
        "  CODIGO_REPRESENTANTE, DATA_CHEGADA, DESCONTO_PROMOCIONAL, DESCONTO_CONCEDIDO, DESCONTO_DUPLICATA,\n"
        "  DESCONTO_ESPECIAL, PEDIDO_CLIENTE, OBSERVACAO, OBSERVACAO_NOTA, USUARIO_DIGITACAO, FORMA_PEDIDO,\n"
        "  ID_ESPECIE_COBRANCA, SITUACAO, MERCADO, ORDEM_CARREGAMENTO, SEQUENCIAL_REGIAO_VENDA, DATA_CANCELAMENTO,\n"
        "  DATA_ENTREGA, ID_SECAO_COMERCIAL, ID_EQUIPE_VENDA)\n"
        "VALUES (:SEQUENCIAL_PEDIDO, :NUMERO_PEDIDO, :CODIGO_EMPRESA, :DATA_EMISSAO, :SEQUENCIAL_CATEGORIA_PEDIDO,\n"
        "  :CODIGO_CLIENTE, :SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_CONDICAO_PAGAMENTO, :CODIGO_REPRESENTANTE, :DATA_CHEGADA,\n"
        "  NVL(:DESCONTO_PROMOCIONAL, 0), NVL(:DESCONTO_CONCEDIDO, 0), NVL(:DESCONTO_DUPLICATA, 0), NVL(:DESCONTO_ESPECIAL, 0),\n"
        "  NVL(:PEDIDO_CLIENTE, 'S/N'), :OBSERVACAO, :OBSERVACAO_NOTA, :USUARIO_DIGITACAO, :FORMA_PEDIDO,\n"
        "  :ID_ESPECIE_COBRANCA, :SITUACAO, :MERCADO, :ORDEM_CARREGAMENTO, :SEQUENCIAL_REGIAO_VENDA, :DATA_CANCELAMENTO,\n"
        "  :DATA_ENTREGA, :ID_SECAO_COMERCIAL, :ID_EQUIPE_VENDA)"));
    UPD_Pedido->ModifySQL.SetText(QStringLiteral(
        "UPDATE /* PRG #5123 */ ZORVA_VEN.PEDIDO SET DATA_EMISSAO = :DATA_EMISSAO,\n"
        "  SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE = :CODIGO_CLIENTE,\n"
        "  SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO,\n"
        "  CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE, COMISSAO = NVL(:COMISSAO, 0), DATA_CHEGADA = :DATA_CHEGADA,\n"
        "  SEQUENCIAL_COTA = :SEQUENCIAL_COTA, SEQUENCIAL_REDESPACHO = :SEQUENCIAL_REDESPACHO,\n"
        "  DESCONTO_PROMOCIONAL = NVL(:DESCONTO_PROMOCIONAL, 0), DESCONTO_CONCEDIDO = NVL(:DESCONTO_CONCEDIDO, 0),\n"
        "  DESCONTO_DUPLICATA = NVL(:DESCONTO_DUPLICATA, 0), DESCONTO_ESPECIAL = NVL(:DESCONTO_ESPECIAL, 0),\n"
        "  PEDIDO_CLIENTE = NVL(:PEDIDO_CLIENTE, 'S/N'), PREFERENCIA_FATURAMENTO = :PREFERENCIA_FATURAMENTO,\n"
        "  MERCADO = NVL(:MERCADO, 'I'), OBSERVACAO = :OBSERVACAO, OBSERVACAO_NOTA = :OBSERVACAO_NOTA,\n"
        "  VALOR_FRETE = :VALOR_FRETE, CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO,\n"
        "  CODIGO_NATUREZA_REMESSA = :CODIGO_NATUREZA_REMESSA, USUARIO_DIGITACAO = :USUARIO_DIGITACAO,\n"
        "  FORMA_PEDIDO = :FORMA_PEDIDO, ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA,\n"
        "  SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA, DATA_CANCELAMENTO = :DATA_CANCELAMENTO,\n"
        "  DATA_ENTREGA = :DATA_ENTREGA, ID_SECAO_COMERCIAL = :ID_SECAO_COMERCIAL, ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA\n"
        " WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO"));
    UPD_Pedido->DeleteSQL.SetText(QStringLiteral(
        "DELETE FROM /* PRG #5123 */ ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO"));
    Q_Pedido->SetCachedUpdates(true);
    Q_Pedido->SetUpdateObject(UPD_Pedido);
    Q_Pedido->AfterOpen = [this](db::Dataset& ds) { Q_PedidoAfterOpen(ds); };
    Q_Pedido->AfterInsert = [this](db::Dataset& ds) { Q_PedidoAfterInsert(ds); };
    Q_Pedido->BeforePost = [this](db::Dataset& ds) { Q_PedidoBeforePost(ds); };
    DS_Pedido = new db::DataSource(this);
    DS_Pedido->setObjectName(QStringLiteral("DS_Pedido"));
    DS_Pedido->SetDataSet(Q_Pedido);
}

void TF_DevolucaoMercadoriaAssistente::AbrePedido(const QVariant& sequencialPedido)
{
    Q_Pedido->Close();
    Q_Pedido->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetValue(sequencialPedido);
    Q_Pedido->Open();
}

void TF_DevolucaoMercadoriaAssistente::Q_PedidoAfterOpen(db::Dataset& ds)
{
    ds.FieldByName(QStringLiteral("VALOR_TOTAL")).SetDisplayFormat(QStringLiteral(",0.00"));
    ds.FieldByName(QStringLiteral("VALOR_TOTAL_GERAL")).SetDisplayFormat(QStringLiteral(",0.00"));
    ds.FieldByName(QStringLiteral("TOTAL_PESO")).SetDisplayFormat(QStringLiteral(",0.0"));
}

void TF_DevolucaoMercadoriaAssistente::Q_PedidoAfterInsert(db::Dataset& ds)
{
    const QVariant empresa = tela_.empresa;
    QString sequencia = valor(QStringLiteral(" select /* PRG #5123 */ sq_pedido from zorva_ven.parametros "
                                             "  where codigo_empresa = :codigo_empresa "),
                              {{QStringLiteral("codigo_empresa"), empresa}})
                            .toString()
                            .trimmed();
    if (sequencia.isEmpty())
        sequencia = QStringLiteral("Zorva_Ven.SQ_Pedido");
    pedido = ProximoValorSequencia(sequencia);
    const auto define = [&ds](const char* campo, const QVariant& v) { ds.FieldByName(QString::fromLatin1(campo)).SetValue(v); };
    const QDateTime hoje(ui::Now().date(), QTime(0, 0));
    define("SEQUENCIAL_PEDIDO", pedido);
    define("CODIGO_EMPRESA", empresa);
    define("USUARIO_DIGITACAO", UsuarioBanco());
    define("MERCADO", QStringLiteral("I"));
    define("SITUACAO", QStringLiteral("A"));
    define("DATA_CHEGADA", hoje);
    define("DATA_EMISSAO", hoje);
    define("PERCENTUAL_FATURAMENTO", QStringLiteral("0"));
    define("PERCENTUAL_RECEBIMENTO", QStringLiteral("0"));
    define("NUMERO_PEDIDO", pedido.toString());
    define("ORDEM_CARREGAMENTO", 0);

    v_controla_numeracao_pedido =
        valor(QStringLiteral(" select /* PRG #5123 */ controla_numeracao_pedido from zorva.config_zorva"), {}).toInt();
    if (v_controla_numeracao_pedido == 1)
        db::Query::run(base(), QStringLiteral(
            "BEGIN INSERT INTO zorva_ven.ocorrencia_pedido (id_ocorrencia_pedido, sequencial_pedido, codigo_empresa,\n"
            "  data_ult_alteracao, status_pedido, usuario_ult_alt_pedido, status_faturamento, DATA_PEDIDO)\n"
            "VALUES (:id_ocorrencia_pedido, :sequencial_pedido, :codigo_empresa, SYSDATE, 0, :usuario_ult_alt_pedido, 0,\n"
            "  SYSDATE); END;"),
            {{QStringLiteral("id_ocorrencia_pedido"), ProximoValorSequencia(QStringLiteral("ZORVA_VEN.SQ_OCORRENCIA_PEDIDO"))},
             {QStringLiteral("sequencial_pedido"), pedido},
             {QStringLiteral("codigo_empresa"), empresa},
             {QStringLiteral("usuario_ult_alt_pedido"), UsuarioBanco()}});
}

void TF_DevolucaoMercadoriaAssistente::Q_PedidoBeforePost(db::Dataset& ds)
{
    const auto campo = [&ds](const char* nome) -> db::Field& { return ds.FieldByName(QString::fromLatin1(nome)); };
    const QVariant cliente = campo("CODIGO_CLIENTE").Value();
    const QVariant agente = campo("CODIGO_REPRESENTANTE").Value();
    const QVariant empresa = campo("CODIGO_EMPRESA").Value();
    const QString usuario = UsuarioBanco();

    // 1. The sale kind of the agent.
    campo("FORMA_PEDIDO").SetValue(valor(QStringLiteral(
        "SELECT /* PRG #5123 */ VENDA_PADRAO FROM ZORVA_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :agente"),
        {{QStringLiteral("agente"), agente}}).toString());

    // 2. Another order of the client today.
    if (ds.State() == db::DatasetState::Insert
        && existe(QStringLiteral("SELECT /* PRG #5123 */ 1 FROM ZORVA_VEN.PEDIDO WHERE CODIGO_CLIENTE = :cliente "
                                 "AND TRUNC(DATA_EMISSAO) = TRUNC(:hoje)"),
                  {{QStringLiteral("cliente"), cliente}, {QStringLiteral("hoje"), DataHoraServidor()}})
        && ui::MessageDlg(QStringLiteral("Já existe pedido para este Cliente nesta mesma data! Deseja continuar?"),
                          ui::mtConfirmation, ui::mbYes | ui::mbNo)
               != ui::mrYes)
        throw ui::Abort();

    // 3. A blocked client.
    if (valor(QStringLiteral("SELECT /* PRG #5123 */ TIPO FROM ZORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE H\n"
                             " WHERE H.CODIGO_CLIENTE = :cliente\n"
                             "   AND H.DATA = (SELECT MAX(DATA) FROM ZORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE\n"
                             "                  WHERE CODIGO_CLIENTE = :cliente)"),
              {{QStringLiteral("cliente"), cliente}}).toString()
        == QLatin1String("B"))
        recusa(QStringLiteral("Não é possível realizar esta operação com um Cliente Bloqueado!"), ui::mtError);

    // 4. The client must be one of the agent's.
    if (!existe(QStringLiteral("SELECT /* PRG #5123 */ 1 FROM ZORVA_FIN.CLIENTE_REPRESENTANTE\n"
                               " WHERE CODIGO_CLIENTE = :cliente AND CODIGO_REPRESENTANTE = :agente"),
                {{QStringLiteral("cliente"), cliente}, {QStringLiteral("agente"), agente}}))
        recusa(QStringLiteral("Esse Cliente não é desse Representante!"), ui::mtError);

    // 5. The sales region, the client's when none was typed.
    if (nuloOuZero(campo("SEQUENCIAL_REGIAO_VENDA"))) {
        const QVariant regiao = valor(QStringLiteral(
            "SELECT /* PRG #5123 */ SEQUENCIAL_REGIAO_VENDA FROM ZORVA_FIN.CLIENTE WHERE CODIGO_CLIENTE = :cliente"),
            {{QStringLiteral("cliente"), cliente}});
        if (regiao.isNull())
            recusa(QStringLiteral(" Este cliente não tem uma região de venda cadastrada.\r"
                                  " Cadastre uma região para o cliente ou informe uma região \r"
                                  " na tela de seleção de pedidos."),
                   ui::mtInformation);
        campo("SEQUENCIAL_REGIAO_VENDA").SetValue(regiao);
    }

    // 6. The sales team.
    if (digitacao.vFiltro_digitacao_pedido != QLatin1String("E")) {
        campo("ID_EQUIPE_VENDA").Clear();
    } else {
        const QString semPermissao = QStringLiteral("O usuário \"%1\" não possui permissão de cadastro de pedidos\r").arg(usuario);
        const auto focaEquipe = [this] {
            try {
                if (digitacao.focaEquipeVenda)
                    digitacao.focaEquipeVenda();
            } catch (const std::exception&) {
            }
        };
        const QString equipes = QStringLiteral(
            "SELECT /* PRG #5123 */ E.ID_EQUIPE_VENDA, E.CODIGO_EQUIPE_VENDA, E.DESCRICAO\n"
            "  FROM ZORVA_VEN.EQUIPE_VENDA E, ZORVA_VEN.EQUIPE_VENDA_USUARIO U\n"
            " WHERE U.ID_EQUIPE_VENDA = E.ID_EQUIPE_VENDA AND U.USERNAME = USER%1\n"
            " ORDER BY E.CODIGO_EQUIPE_VENDA");
        if (!nuloOuZero(campo("CODIGO_EQUIPE_VENDA"))) {
            db::Query equipe(base(), equipes.arg(QStringLiteral(" AND E.CODIGO_EQUIPE_VENDA = :codigo")));
            equipe.bind(QStringLiteral("codigo"), campo("CODIGO_EQUIPE_VENDA").Value());
            equipe.exec();
            if (!equipe.next()) {
                ui::MessageDlg(semPermissao + QStringLiteral("na Equipe de Venda informada ou a equipe de venda não existe.\r\r"
                                                             "Informe uma Equipe de Venda válida!"),
                               ui::mtInformation, ui::mbOK);
                focaEquipe();
                throw ui::Abort();
            }
            campo("ID_EQUIPE_VENDA").SetValue(equipe.value(0));
            campo("DESCRICAO_EQUIPE_VENDA").SetValue(equipe.value(2));
        } else {
            db::Query equipe(base(), equipes.arg(QString()));
            equipe.exec();
            QList<QVariantList> linhas;
            while (equipe.next())
                linhas << QVariantList{equipe.value(0), equipe.value(1), equipe.value(2)};
            if (linhas.isEmpty())
                recusa(semPermissao + QStringLiteral("em nenhuma Equipe de Venda. Complemente o cadastro de Equipe de Vendas por usuários."),
                       ui::mtInformation);
            if (linhas.size() > 1) {
                ui::MessageDlg(QStringLiteral("O usuário \"%1\" possui permissão de cadastro de pedidos \r"
                                              "em várias Equipes de Vendas. Informe a Equipe de Vendas para continuar.")
                                   .arg(usuario),
                               ui::mtInformation, ui::mbOK);
                focaEquipe();
                throw ui::Abort();
            }
            campo("ID_EQUIPE_VENDA").SetValue(linhas[0][0]);
            campo("CODIGO_EQUIPE_VENDA").SetValue(linhas[0][1]);
            campo("DESCRICAO_EQUIPE_VENDA").SetValue(linhas[0][2]);
        }
    }

    // 7. The category, by the company's setting. A setting outside 0 to 3 counts as 0.
    const int filtroCategoria = valor(QStringLiteral(
        "SELECT /* PRG #5123 */ FILTRO_CATEGORIA_PEDIDO FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"),
        {{QStringLiteral("empresa"), empresa}}).toInt();
    const QString porAgente = QStringLiteral(
        "SELECT C.SEQUENCIAL_CATEGORIA_PEDIDO FROM ZORVA_VEN.CATEGORIA_PEDIDO C, ZORVA_VEN.CATEGORIA_PEDIDO_REPRESENTANTE R\n"
        " WHERE R.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO AND R.CODIGO_REPRESENTANTE = :agente");
    const QString porCliente = QStringLiteral(
        "SELECT C.SEQUENCIAL_CATEGORIA_PEDIDO FROM ZORVA_VEN.CATEGORIA_PEDIDO C, ZORVA_VEN.CATEGORIA_PEDIDO_CLIENTE L\n"
        " WHERE L.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO AND L.CODIGO_CLIENTE = :cliente");
    QString conjunto = porAgente;
    QString recusaCategoria = QStringLiteral("Esta não é uma Categoria válida para o Agente, ou não permitida para a Empresa do Pedido!");
    if (filtroCategoria == 1) {
        conjunto = porCliente;
        recusaCategoria = QStringLiteral("Esta não é uma Categoria válida para o Cliente, ou não permitida para a Empresa do Pedido!!");
    } else if (filtroCategoria == 2 || filtroCategoria == 3) {
        conjunto = porAgente + QStringLiteral("\nUNION\n") + porCliente;
        recusaCategoria = QStringLiteral("Esta não é uma Categoria válida para o Agente/Cliente, ou não permitida para a Empresa do Pedido!!");
    }
    if (!existe(QStringLiteral(
                    "SELECT /* PRG #0263 */ 1 FROM ZORVA_VEN.CATEGORIA_PEDIDO K\n"
                    " WHERE K.SEQUENCIAL_CATEGORIA_PEDIDO = :categoria\n"
                    "   AND K.SEQUENCIAL_CATEGORIA_PEDIDO IN (%1)\n"
                    "   AND (NVL(K.PERMISSAO_EMPRESA, 0) = 0\n"
                    "        OR (K.PERMISSAO_EMPRESA = 1 AND EXISTS (SELECT 1 FROM ZORVA_VEN.CATEGORIA_PEDIDO_EMPRESA E\n"
                    "             WHERE E.SEQUENCIAL_CATEGORIA_PEDIDO = K.SEQUENCIAL_CATEGORIA_PEDIDO\n"
                    "               AND E.CODIGO_EMPRESA = :empresa)))")
                    .arg(conjunto),
                {{QStringLiteral("categoria"), campo("SEQUENCIAL_CATEGORIA_PEDIDO").Value()},
                 {QStringLiteral("agente"), agente},
                 {QStringLiteral("cliente"), cliente},
                 {QStringLiteral("empresa"), empresa}}))
        recusa(recusaCategoria, ui::mtInformation);

    // 8. The price table by its number.
    const bool descentralizada = valor(QStringLiteral(
        "SELECT /* PRG #5123 */ TABELA_PRECO_DESCENTRALIZADA FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"),
        {{QStringLiteral("empresa"), empresa}}).toInt() == 1;
    const QString daEmpresa = descentralizada ? QStringLiteral(" AND T.CODIGO_EMPRESA = :empresa") : QString();
    campo("SEQUENCIAL_TABELA_PRECO").SetValue(valor(QStringLiteral(
        "SELECT /* PRG #5123 */ T.SEQUENCIAL_TABELA_PRECO FROM ZORVA_VEN.TABELA_PRECO T WHERE T.NUMERO_TABELA = :numero")
            + daEmpresa,
        {{QStringLiteral("numero"), campo("NUMERO_TABELA").Value()}, {QStringLiteral("empresa"), empresa}}));
    if (digitacao.tabelaPrecoHabilitada
        && !existe(QStringLiteral("SELECT /* PRG #5123 */ 1 FROM ZORVA_VEN.TABELA_PRECO T, ZORVA_VEN.TABELA_PRECO_REPRESENTANTE R\n"
                                  " WHERE R.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"
                                  "   AND T.SEQUENCIAL_TABELA_PRECO = :tabela AND R.CODIGO_REPRESENTANTE = :agente")
                       + daEmpresa,
                   {{QStringLiteral("tabela"), campo("SEQUENCIAL_TABELA_PRECO").Value()},
                    {QStringLiteral("agente"), agente},
                    {QStringLiteral("empresa"), empresa}}))
        recusa(QStringLiteral("Essa Tabela de Preço não pertence a este Representante!"), ui::mtError);

    // 9. The payment condition, allowed for the client's situation.
    campo("SEQUENCIAL_CONDICAO_PAGAMENTO").SetValue(valor(QStringLiteral(
        "SELECT /* PRG #5123 */ SEQUENCIAL_CONDICAO_PAGAMENTO FROM ZORVA_VEN.CONDICAO_PAGAMENTO\n"
        " WHERE CODIGO_CONDICAO_PAGAMENTO = :codigo"),
        {{QStringLiteral("codigo"), campo("CODIGO_CONDICAO_PAGAMENTO").Value()}}));
    if (!existe(QStringLiteral("SELECT /* PRG #5123 */ 1 FROM ZORVA_FIN.CLIENTE C, ZORVA_FIN.CONDICAO_SITUACAO S\n"
                               " WHERE S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE\n"
                               "   AND C.CODIGO_CLIENTE = :cliente AND S.SEQUENCIAL_CONDICAO_PAGAMENTO = :condicao"),
                {{QStringLiteral("cliente"), cliente},
                 {QStringLiteral("condicao"), campo("SEQUENCIAL_CONDICAO_PAGAMENTO").Value()}}))
        recusa(QStringLiteral("Esta Condição de Pagamento não é autorizada para este Cliente!"), ui::mtError);

    // 10. The collection species: the client's own, or the agent's.
    if (digitacao.especie_pagamento_cliente != 0) {
        if (!existe(QStringLiteral("SELECT /* PRG #5123 */ 1 FROM ZORVA_FIN.ESPECIE_COBRANCA_CLIENTE\n"
                                   " WHERE ID_ESPECIE_COBRANCA = :especie AND CODIGO_CLIENTE = :cliente"),
                    {{QStringLiteral("especie"), campo("ID_ESPECIE_COBRANCA").Value()}, {QStringLiteral("cliente"), cliente}}))
            recusa(QStringLiteral("Essa Espécie de Pagamento não é autorizada para este Cliente!"), ui::mtError);
    } else if (!existe(QStringLiteral("SELECT /* PRG #5123 */ 1 FROM ZORVA_FIN.ESPECIE_COBRANCA_REPRES\n"
                                      " WHERE ID_ESPECIE_COBRANCA = :especie AND CODIGO_REPRESENTANTE = :agente"),
                       {{QStringLiteral("especie"), campo("ID_ESPECIE_COBRANCA").Value()}, {QStringLiteral("agente"), agente}})) {
        recusa(QStringLiteral("Essa Espécie de Pagamento não é desse Representante!"), ui::mtError);
    }

    // 11. With the region filter, the agent must work the order's region (and the user's).
    if (digitacao.vFiltro_digitacao_pedido == QLatin1String("R")
        && !existe(QStringLiteral(
                       "SELECT /* PRG #5123 */ 1 FROM ZORVA_FIN.REPRESENTANTE R, ZORVA_VEN.ENTIDADE E,\n"
                       "       ZORVA_FIN.REGIAO_REPRESENTANTE RR, ZORVA_FIN.REGIAO_VENDA RV\n"
                       " WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
                       "   AND RV.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA\n"
                       "   AND E.CODIGO_ENTIDADE = :entidade AND RV.SEQUENCIAL_REGIAO_VENDA = :regiao\n"
                       "   AND (:todas <> 0 OR EXISTS (SELECT 1 FROM ZORVA_FIN.REGIAO_USUARIO U\n"
                       "         WHERE U.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA AND U.USUARIO = USER))"),
                   {{QStringLiteral("entidade"), campo("CODIGO_ENTIDADE_REPRESENTANTE").Value()},
                    {QStringLiteral("regiao"), campo("SEQUENCIAL_REGIAO_VENDA").Value()},
                    {QStringLiteral("todas"), digitacao.VISUALIZAR_PEDIDOS}}))
        recusa(QStringLiteral("Este não é um agente válido! "), ui::mtInformation);

    // 12. The client entity must be a client of the agent.
    if (!existe(QStringLiteral("SELECT /* PRG #5123 */ 1 FROM ZORVA_FIN.CLIENTE_REPRESENTANTE CR, ZORVA_FIN.CLIENTE C,\n"
                               "       ZORVA_VEN.ENTIDADE E\n"
                               " WHERE C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE AND E.ID_ENTIDADE = C.ID_ENTIDADE\n"
                               "   AND E.CODIGO_ENTIDADE = :entidade AND CR.CODIGO_REPRESENTANTE = :agente"),
                {{QStringLiteral("entidade"), campo("CODIGO_ENTIDADE_CLIENTE").Value()}, {QStringLiteral("agente"), agente}}))
        recusa(QStringLiteral("Este Cliente não pertence ao Agente informado! "), ui::mtInformation);

    // 13. The orders posted during the return.
    GravaClausulaIn(0, campo("SEQUENCIAL_PEDIDO").AsInteger());

    // 14. The commercial section, only for a client that has sections.
    const bool temSecao = existe(QStringLiteral(
        "SELECT /* PRG #5123 */ 1 FROM zorva_ven.secao_comercial_cliente WHERE codigo_cliente = :cliente"),
        {{QStringLiteral("cliente"), cliente}});
    if (temSecao && !campo("ID_SECAO_COMERCIAL").IsNull()) {
        if (!existe(QStringLiteral("SELECT /* PRG #5123 */ 1 FROM zorva_ven.secao_comercial_cliente\n"
                                   " WHERE codigo_cliente = :cliente AND id_secao_comercial = :secao"),
                    {{QStringLiteral("cliente"), cliente}, {QStringLiteral("secao"), campo("ID_SECAO_COMERCIAL").Value()}}))
            recusa(QStringLiteral("Seção inválida para o cliente informado !"), ui::mtError);
    } else {
        campo("ID_SECAO_COMERCIAL").Clear();
    }
}

} // namespace zorva
