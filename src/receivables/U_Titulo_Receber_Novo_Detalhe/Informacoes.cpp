// The tabs that show what happened to the title: its settlement history, its cancelled
// settlements, and the collection staff's follow-up comments; and the tab change.
#include "U_Titulo_Receber_Novo_Detalhe.h"

#include "receivables/U_Acompanhamento_Titulo_Receber.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/ServicoBoletoTitulo.h"

#include "cte/DialogosCte.h"
#include "cte/ServicoTela.h"
#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "platform/text/Format.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

namespace {

// One row per receipt of the title: bank receipts with their movement, pre-dated cheques,
// invoice receipts (approved, and those waiting in the workflow), and the title itself when it
// was settled without any receipt row. Every row carries the title's total received
// (VALOR_RECEBIDO): bank and cheque receipts, and invoice receipts when their sum is positive;
// without profit-and-loss control (:controla 0) only invoice receipts of money or invoice types.
const QString kSqlBaixa = QStringLiteral(
    "SELECT /*PRG #4050*/ B.*,\n"
    "       (SELECT NVL(SUM(X.VALOR_LIQUIDO), 0) FROM ZORVA_FIN.RECEBIMENTO_TITULO X WHERE X.SEQUENCIAL_TITULO_RECEBER = :titulo)\n"
    "     + (SELECT CASE WHEN NVL(SUM(X.VALOR_LIQUIDO), 0) > 0 THEN SUM(X.VALOR_LIQUIDO) ELSE 0 END\n"
    "          FROM ZORVA_FIN.RECEBIMENTO_FATURA X LEFT JOIN ZORVA_FIN.TIPO_BAIXA XT ON XT.CODIGO_TIPO_BAIXA = X.CODIGO_TIPO_BAIXA\n"
    "         WHERE X.SEQUENCIAL_TITULO_RECEBER = :titulo AND (NVL(:controla, 0) <> 0 OR XT.TIPO IN ('D', 'F')))\n"
    "     + (SELECT NVL(SUM(X.VALOR_LIQUIDO), 0) FROM ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE X\n"
    "         WHERE X.SEQUENCIAL_TITULO_RECEBER = :titulo) VALOR_RECEBIDO\n"
    "  FROM (\n"
    "SELECT R.DATA_RECEBIMENTO, NVL(M.DATA_MOVIMENTO, R.DATA_RECEBIMENTO) DATA_LIQUIDACAO, R.CODIGO_TIPO_BAIXA,\n"
    "       TB.DESCRICAO DESCRICAO_TIPO_BAIXA, M.ESPECIE, NVL(M.DOCUMENTO, 0) DOCUMENTO,\n"
    "       NVL(A.CODIGO_BANCO, 0) BANCO, NVL(C.SEQUENCIAL_AGENCIA, 0) AGENCIA, NVL(C.NUMERO_CONTA, '0') CONTA,\n"
    "       'Aprovação' SITUACAO, I.CIFRA MOEDA, R.VALOR, NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0) ACRESCIMOS,\n"
    "       NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0) DESCONTOS, R.VALOR_LIQUIDO, R.COTACAO, R.USUARIO, R.DATA_CRIACAO,\n"
    "       NULL COMPROVANTE_RETENCAO, NULL DATA_PAGAMENTO, NULL FATURA, NULL OBSERVACAO,\n"
    "       ZORVA_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO(R.SEQUENCIAL_TITULO_RECEBER, TB.TIPO) CODIGO_TRANSACAO\n"
    "  FROM ZORVA_FIN.RECEBIMENTO_TITULO R\n"
    "  LEFT JOIN ZORVA_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO = R.SEQUENCIAL_MOVIMENTO\n"
    "  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE\n"
    "  LEFT JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
    "  LEFT JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA\n"
    "  LEFT JOIN ZORVA_FIN.INDICE I ON I.CODIGO_INDICE = R.CODIGO_INDICE\n"
    " WHERE R.SEQUENCIAL_TITULO_RECEBER = :titulo\n"
    "UNION ALL\n"
    "SELECT R.DATA_RECEBIMENTO, R.DATA_RECEBIMENTO, R.CODIGO_TIPO_BAIXA, TB.DESCRICAO, 'PRE', R.NUMERO_CHEQUE,\n"
    "       R.CODIGO_BANCO, R.CODIGO_AGENCIA, R.NUMERO_CONTA, 'Aprovação', NULL, R.VALOR,\n"
    "       NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0), NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0), R.VALOR_LIQUIDO,\n"
    "       NULL, R.USUARIO, R.DATA_CRIACAO, NULL, NULL, NULL, NULL,\n"
    "       ZORVA_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO(R.SEQUENCIAL_TITULO_RECEBER, TB.TIPO)\n"
    "  FROM ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE R\n"
    "  LEFT JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA\n"
    " WHERE R.SEQUENCIAL_TITULO_RECEBER = :titulo\n"
    "UNION ALL\n"
    "SELECT R.DATA_RECEBIMENTO, R.DATA_RECEBIMENTO, R.CODIGO_TIPO_BAIXA, TB.DESCRICAO, 'FAT', T.NUMERO_TITULO,\n"
    "       0, 0, '0', 'Aprovação', NULL, R.VALOR,\n"
    "       NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0), NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0), R.VALOR_LIQUIDO,\n"
    "       NULL, R.USUARIO, R.DATA_CRIACAO, R.NUMERO_COMPROVANTE_RETENCAO, R.DATA_PAGAMENTO, R.NUMERO_FATURA,\n"
    "       SUBSTR(R.OBSERVACAO, 1, 240), ZORVA_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO(R.SEQUENCIAL_TITULO_RECEBER, TB.TIPO)\n"
    "  FROM ZORVA_FIN.RECEBIMENTO_FATURA R JOIN ZORVA_FIN.TITULO_RECEBER T\n"
    "    ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER\n"
    "  LEFT JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA\n"
    " WHERE R.SEQUENCIAL_TITULO_RECEBER = :titulo\n"
    "UNION ALL\n"
    "SELECT R.DATA_RECEBIMENTO, R.DATA_RECEBIMENTO, R.CODIGO_TIPO_BAIXA, TB.DESCRICAO, 'FAT', T.NUMERO_TITULO,\n"
    "       0, 0, '0', 'Aguardando Aprovação', NULL, R.VALOR,\n"
    "       NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0), NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0), R.VALOR_LIQUIDO,\n"
    "       NULL, R.USUARIO, R.DATA_CRIACAO, R.NUMERO_COMPROVANTE_RETENCAO, R.DATA_PAGAMENTO, R.NUMERO_FATURA,\n"
    "       SUBSTR(R.OBSERVACAO, 1, 240), ZORVA_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO(R.SEQUENCIAL_TITULO_RECEBER, TB.TIPO)\n"
    "  FROM ZORVA_GER.RECEBIMENTO_FATURA_WF R JOIN ZORVA_FIN.TITULO_RECEBER T\n"
    "    ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER\n"
    "  LEFT JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA\n"
    " WHERE R.SEQUENCIAL_TITULO_RECEBER = :titulo AND R.SITUACAO = 'P'\n"
    "UNION ALL\n"
    "SELECT T.DATA_BAIXA, T.DATA_BAIXA, T.CODIGO_TIPO_BAIXA, TB.DESCRICAO, 'BAI', T.NUMERO_TITULO,\n"
    "       0, 0, '0', 'Aprovação', NULL, T.VALOR, 0, 0, NVL(T.VALOR_RECEBIDO, 0), NULL, T.USUARIO_BAIXA, T.DATA_BAIXA,\n"
    "       NULL, NULL, NULL, NULL, ZORVA_FIN.PKG_TITULO_RECEBER.CODIGO_TRANSACAO(T.SEQUENCIAL_TITULO_RECEBER, TB.TIPO)\n"
    "  FROM ZORVA_FIN.TITULO_RECEBER T\n"
    "  LEFT JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = T.CODIGO_TIPO_BAIXA\n"
    " WHERE T.SEQUENCIAL_TITULO_RECEBER = :titulo AND T.DATA_BAIXA IS NOT NULL\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZORVA_FIN.RECEBIMENTO_TITULO X WHERE X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE X\n"
    "                    WHERE X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZORVA_FIN.RECEBIMENTO_FATURA X WHERE X.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)\n"
    ") B ORDER BY B.DATA_RECEBIMENTO, B.BANCO");

// The full COMENTARIO is fetched besides its first 200 characters because the cached updates write
// the whole text back, while the grid shows only COMENTARIO_RESUMIDO. The newest comment comes
// first. COMENTARIO_RESUMIDO is an expression and is absent from kColunasComentario, so no INSERT
// or UPDATE tries to store it.
const QString kSqlComentario = QStringLiteral(
    "SELECT /*PRG #4050*/ C.ID_COMENTARIO_TITULO_RECEBER, C.SEQUENCIAL_TITULO_RECEBER, C.COMENTARIO,\n"
    "       SUBSTR(C.COMENTARIO, 1, 200) COMENTARIO_RESUMIDO, C.ID_OCORRENCIA_TITULO_RECEBER, C.DATA_OCORRENCIA,\n"
    "       C.USUARIO, C.SEQUENCIAL_CHEQUE_PRE, C.DATA_PROX_OCORRENCIA\n"
    "  FROM ZORVA_FIN.COMENTARIO_TITULO_RECEBER C\n"
    " WHERE C.SEQUENCIAL_TITULO_RECEBER = :titulo\n"
    " ORDER BY C.DATA_OCORRENCIA DESC");

// The conversions in which the title is origin or destination.
const QString kSqlConversoes = QStringLiteral(
    "SELECT /*PRG #4050*/ DISTINCT I.SEQUENCIAL_CONVERSAO FROM ZORVA_FIN.ITEM_CONVERSAO_RECEBER I\n"
    " WHERE I.SEQUENCIAL_TITULO_ORIGEM = :titulo OR I.SEQUENCIAL_TITULO_DESTINO = :titulo ORDER BY I.SEQUENCIAL_CONVERSAO");

// The titles of the conversions listed under key 50, of one side (the item's column
// SEQUENCIAL_TITULO_ORIGEM or SEQUENCIAL_TITULO_DESTINO).
QString sqlTitulosConversao(const QString& lado)
{
    // A column name cannot be a bind parameter, so the side is joined into the text; the two
    // callers pass fixed literals, and nothing typed by a user may come in this way. A null
    // :conversao lets through every conversion listed under key 50, and a number narrows the
    // result to that one conversion. LeConversoes uses both forms.
    return QStringLiteral(
               "SELECT /*PRG #4050*/ T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_RECEBER CHAVE, IX.DESCRICAO INDICE,\n"
               "       E.CODIGO_ESPECIE, T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR\n"
               "  FROM ZORVA_FIN.ITEM_CONVERSAO_RECEBER I JOIN ZORVA_FIN.TITULO_RECEBER T\n"
               "    ON T.SEQUENCIAL_TITULO_RECEBER = I.")
        + lado
        + QStringLiteral("\n"
                         "  LEFT JOIN ZORVA_FIN.INDICE IX ON IX.CODIGO_INDICE = T.CODIGO_INDICE\n"
                         "  LEFT JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
                         " WHERE I.SEQUENCIAL_CONVERSAO IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 50)\n"
                         "   AND (:conversao IS NULL OR I.SEQUENCIAL_CONVERSAO = :conversao)\n"
                         " ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_RECEBER");
}

// The new titles of the conversions of this title whose settlement type moves the commission.
const QString kSqlComissaoTransferida = QStringLiteral(
    "SELECT /*PRG #4050*/ T.NUMERO_TITULO, T.SEQUENCIAL_TITULO_RECEBER\n"
    "  FROM ZORVA_FIN.ITEM_CONVERSAO_RECEBER O\n"
    "  JOIN ZORVA_FIN.CONVERSAO_TITULO_RECEBER C ON C.SEQUENCIAL_CONVERSAO = O.SEQUENCIAL_CONVERSAO\n"
    "  JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = C.CODIGO_TIPO_BAIXA\n"
    "  JOIN ZORVA_FIN.ITEM_CONVERSAO_RECEBER D ON D.SEQUENCIAL_CONVERSAO = O.SEQUENCIAL_CONVERSAO\n"
    "  JOIN ZORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = D.SEQUENCIAL_TITULO_DESTINO\n"
    " WHERE O.SEQUENCIAL_TITULO_ORIGEM = :titulo AND NVL(TB.GERAR_ESTORNO_COMISSAO, 0) = 2\n"
    "   AND T.SEQUENCIAL_TITULO_RECEBER <> :titulo\n"
    " ORDER BY T.SEQUENCIAL_TITULO_RECEBER");

// The title's bordero: who received it (bank and agency, else factoring, else affiliated company,
// else the agent), its charges (0 when empty), how many titles it holds and the portfolio the
// title stands in now.
const QString kSqlBordero = QStringLiteral(
    "SELECT /*PRG #4050*/ B.SEQUENCIAL_BORDERO, B.DATA_BORDERO,\n"
    "       (SELECT COUNT(*) FROM ZORVA_FIN.TITULO_RECEBER X WHERE X.SEQUENCIAL_BORDERO = B.SEQUENCIAL_BORDERO) QUANTIDADE,\n"
    "       'Agência: ' || A.SEQUENCIAL_AGENCIA || ', ' || A.NOME AGENCIA, C.NUMERO_CONTA,\n"
    "       B.ID_PRODUTO_FINANCEIRO || ' - ' || B.DESCRICAO_PRODUTO PRODUTO,\n"
    "       NVL(B.VALOR_BRUTO, 0) VALOR_BRUTO, NVL(B.JUROS, 0) JUROS, NVL(B.TARIFA, 0) TARIFA, NVL(B.RECOMPRA, 0) RECOMPRA,\n"
    "       NVL(B.OUTROS, 0) OUTROS, NVL(B.VALOR_LIQUIDO, 0) VALOR_LIQUIDO, B.TAXA, B.CUSTO_REGISTRO, B.NOME_FACTORING,\n"
    "       B.CODIGO_BANCO, B.CODIGO_EMPRESA_COLIGADA, ZORVA_FIN.CARTEIRA_ATUAL(T.SEQUENCIAL_TITULO_RECEBER) CARTEIRA_ATUAL,\n"
    "       K.DESCRICAO DESCRICAO_CARTEIRA,\n"
    "       CASE WHEN B.CODIGO_BANCO IS NOT NULL THEN TO_CHAR(B.CODIGO_BANCO)\n"
    "            WHEN B.NOME_FACTORING IS NOT NULL THEN NULL\n"
    "            WHEN B.CODIGO_EMPRESA_COLIGADA IS NOT NULL THEN TO_CHAR(B.CODIGO_EMPRESA_COLIGADA)\n"
    "            ELSE TO_CHAR(T.CODIGO_REPRESENTANTE) END CODIGO_DESTINO,\n"
    "       CASE WHEN B.CODIGO_BANCO IS NOT NULL THEN BC.NOME\n"
    "            WHEN B.NOME_FACTORING IS NOT NULL THEN B.NOME_FACTORING\n"
    "            WHEN B.CODIGO_EMPRESA_COLIGADA IS NOT NULL THEN EC.RAZAO_SOCIAL\n"
    "            ELSE ER.NOME END DESCRICAO_DESTINO\n"
    "  FROM ZORVA_FIN.BORDERO B JOIN ZORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_BORDERO = B.SEQUENCIAL_BORDERO\n"
    "  LEFT JOIN ZORVA_FIN.CARTEIRA K ON K.CODIGO_CARTEIRA = ZORVA_FIN.CARTEIRA_ATUAL(T.SEQUENCIAL_TITULO_RECEBER)\n"
    "  LEFT JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = B.SEQUENCIAL_AGENCIA\n"
    "  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE\n"
    "  LEFT JOIN ZORVA_FIN.BANCO BC ON BC.CODIGO_BANCO = B.CODIGO_BANCO\n"
    "  LEFT JOIN ZORVA_FIS.EMPRESA EC ON EC.CODIGO_EMPRESA = B.CODIGO_EMPRESA_COLIGADA\n"
    "  LEFT JOIN ZORVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE\n"
    "  LEFT JOIN ZORVA_VEN.V_ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE\n"
    " WHERE B.SEQUENCIAL_BORDERO = :bordero AND T.SEQUENCIAL_TITULO_RECEBER = :titulo");

// The single list from which buildInformacoes makes the column list, the VALUES list and the SET
// list of the comment statements. The separator must stay exactly a comma and one space, also
// across the break between the two literals, because the code replaces and splits on that text. A
// column added here must also be selected by kSqlComentario, since the parameters are named after
// its fields.
const QString kColunasComentario = QStringLiteral(
    "ID_COMENTARIO_TITULO_RECEBER, SEQUENCIAL_TITULO_RECEBER, COMENTARIO, ID_OCORRENCIA_TITULO_RECEBER, DATA_OCORRENCIA, "
    "USUARIO, SEQUENCIAL_CHEQUE_PRE, DATA_PROX_OCORRENCIA");

} // namespace

// Creates the queries, grids, buttons and handlers of these tabs once. The rows come later:
// reabreInformacoes sets :titulo and opens most of the queries, and LeConversoes opens the two
// conversion queries when their tab is entered. The objects get this form or a tab sheet as their
// owner or parent, so they are not deleted by hand.
void TF_Titulo_Receber_Novo_Detalhe::buildInformacoes()
{
    db::Connection* base = db::Connection::byName(QStringLiteral("Data_Base"));

    // Besides :titulo, kSqlBaixa needs :controla, which only reabreInformacoes sets. Whoever opens
    // this query from another place has to give both.
    Q_Baixa = CriaConsultaTela(this, QStringLiteral("Q_Baixa"), kSqlBaixa);
    // Dates that are expressions (the credit, else the receipt; the payment of invoice receipts
    // alone): only their fields tell them for dates.
    for (const char* data : {"DATA_LIQUIDACAO", "DATA_PAGAMENTO"})
        Q_Baixa->AddField(QLatin1String(data), db::FieldType::DateTime);
    DS_Baixa = new db::DataSource(this);
    DS_Baixa->SetDataSet(Q_Baixa);
    grdBaixa = new ui::TDBGrid(tsHistoricoRecebimento, QStringLiteral("grdBaixa"));
    grdBaixa->setFitColumnsToContent(true);
    grdBaixa->setDataSource(DS_Baixa);
    grdBaixa->setReadOnly(true);
    // The order here is the order of the columns on screen. The names must match the aliases of
    // the first SELECT in kSqlBaixa, because a UNION ALL takes its column names from its first
    // branch.
    const std::pair<const char*, const char*> colunasBaixa[] = {
        {"DATA_RECEBIMENTO", "Recebimento"}, {"DATA_LIQUIDACAO", "Crédito Conta"}, {"CODIGO_TIPO_BAIXA", "Tipo Baixa"},
        {"DESCRICAO_TIPO_BAIXA", "Descrição"}, {"ESPECIE", "Espécie"}, {"DOCUMENTO", "Documento"}, {"BANCO", "Banco"},
        {"AGENCIA", "Agência"}, {"CONTA", "Conta"}, {"SITUACAO", "Situação"}, {"CODIGO_TRANSACAO", "Código Transação"},
        {"MOEDA", "Moeda"}, {"VALOR", "Valor"},
        {"ACRESCIMOS", "Acréscimos"}, {"DESCONTOS", "Descontos"}, {"VALOR_LIQUIDO", "Valor Líquido"},
        {"COTACAO", "Cotação"}, {"USUARIO", "Usuário"}, {"DATA_CRIACAO", "Data Criação"},
        {"COMPROVANTE_RETENCAO", "Comprov. Retenção"}, {"DATA_PAGAMENTO", "Data Pagto"}, {"FATURA", "Fatura"},
        {"OBSERVACAO", "Observação"}};
    // The field names are plain ASCII and can be read as Latin-1, but the titles carry accents, as
    // in "Crédito Conta", and must be read as UTF-8 or they would come out garbled.
    for (const auto& [coluna, titulo] : colunasBaixa)
        grdBaixa->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo));
    (new QVBoxLayout(tsHistoricoRecebimento))->addWidget(grdBaixa);
    // The display formats are set on every opening, when the fields of the result are there to be
    // found by name. The handler works on the dataset it is handed and captures nothing.
    Q_Baixa->AfterOpen = [](db::Dataset& d) {
        // VALOR_RECEBIDO is formatted too although the grid has no column for it: it is the
        // title's total, repeated on each row.
        for (const char* valor : {"VALOR", "ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO", "VALOR_RECEBIDO"})
            d.FieldByName(QLatin1String(valor)).SetDisplayFormat(QStringLiteral(",0.00"));
    };

    Q_Comentario = new db::Dataset(this);
    Q_Comentario->setObjectName(QStringLiteral("Q_Comentario"));
    Q_Comentario->SetConnection(base);
    // With cached updates, inserts, changes and deletions stay in memory until ApplyUpdates sends
    // them through the three statements of Upd_Comentario.
    Q_Comentario->SetCachedUpdates(true);
    Q_Comentario->SQL.SetText(kSqlComentario);
    Upd_Comentario = new db::UpdateSql(this);
    // The first colon stands in the literal and the replacement puts one before each later name.
    // With a list "A, B" the result is "(A, B) VALUES (:A, :B)".
    Upd_Comentario->InsertSQL.SetText(QStringLiteral("INSERT INTO ZORVA_FIN.COMENTARIO_TITULO_RECEBER (") + kColunasComentario
                                      + QStringLiteral(") VALUES (:") + QString(kColunasComentario).replace(QStringLiteral(", "), QStringLiteral(", :"))
                                      + u')');
    // Each name becomes "NAME = :NAME", and the pieces are joined with commas into the SET list,
    // so for "A, B" the text is "A = :A, B = :B". The key is part of the list as well and is
    // written back with its own value.
    QStringList atribuicoes;
    for (const QString& c : kColunasComentario.split(QStringLiteral(", ")))
        atribuicoes << c + QStringLiteral(" = :") + c;
    // The OLD_ parameter carries the key as it was when the row was read, so the WHERE finds the
    // stored row whatever the SET list assigns to the key.
    Upd_Comentario->ModifySQL.SetText(QStringLiteral("UPDATE ZORVA_FIN.COMENTARIO_TITULO_RECEBER SET ") + atribuicoes.join(QStringLiteral(", "))
                                      + QStringLiteral(" WHERE ID_COMENTARIO_TITULO_RECEBER = :OLD_ID_COMENTARIO_TITULO_RECEBER"));
    Upd_Comentario->DeleteSQL.SetText(QStringLiteral(
        "DELETE FROM ZORVA_FIN.COMENTARIO_TITULO_RECEBER WHERE ID_COMENTARIO_TITULO_RECEBER = :OLD_ID_COMENTARIO_TITULO_RECEBER"));
    Q_Comentario->SetUpdateObject(Upd_Comentario);
    // Fills in what the user does not type, as soon as a row is inserted: the key from the
    // sequence, the moment, the database user and the title the comment belongs to. The title must
    // therefore have its CHAVE before a comment is added.
    Q_Comentario->AfterInsert = [this](db::Dataset& d) {
        d.FieldByName(QStringLiteral("ID_COMENTARIO_TITULO_RECEBER"))
            .SetValue(ProximoValorSequencia(QStringLiteral("ZORVA_FIN.SQ_COMENTARIO_TITULO_RECEBER")));
        d.FieldByName(QStringLiteral("DATA_OCORRENCIA")).SetValue(ui::Now());
        // This name decides later who may change the comment: btModificaComentarioClick and
        // PodeExcluirComentario compare it with the current UsuarioBanco().
        d.FieldByName(QStringLiteral("USUARIO")).SetValue(UsuarioBanco());
        d.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetValue(campo("CHAVE").Value());
    };
    DS_Comentario = new db::DataSource(this);
    DS_Comentario->SetDataSet(Q_Comentario);
    grdComentario = new ui::TDBGrid(tsComentarios, QStringLiteral("grdComentario"));
    grdComentario->setFitColumnsToContent(true);
    grdComentario->setDataSource(DS_Comentario);
    // Comments are not typed into the grid. Adding, changing and deleting go through
    // F_Acompanhamento, after the checks in the click handlers.
    grdComentario->setReadOnly(true);
    grdComentario->setToolTip(QStringLiteral("Duplo clique para visualizar o comentário"));
    grdComentario->AddColumn(QStringLiteral("DATA_OCORRENCIA"), QStringLiteral("Data"));
    grdComentario->AddColumn(QStringLiteral("COMENTARIO_RESUMIDO"), QStringLiteral("Comentário"));
    grdComentario->AddColumn(QStringLiteral("DATA_PROX_OCORRENCIA"), QStringLiteral("Próx. Acompanhamento"));
    grdComentario->AddColumn(QStringLiteral("USUARIO"), QStringLiteral("Usuário"));
    btAdicionaComentario = new ui::TSpeedButton(tsComentarios, QStringLiteral("btAdicionaComentario"), QStringLiteral("Adiciona"));
    btModificaComentario = new ui::TSpeedButton(tsComentarios, QStringLiteral("btModificaComentario"), QStringLiteral("Modifica"));
    btModificaComentario->setToolTip(QStringLiteral("O comentário só poderá ser alterado pelo mesmo usuário que criou."));
    btExcluiComentario = new ui::TSpeedButton(tsComentarios, QStringLiteral("btExcluiComentario"), QStringLiteral("Exclui"));
    btExcluiComentario->setToolTip(
        QStringLiteral("A exclusão só será possível caso os paramêtros de venda estejam configurados."));
    // The buttons in one row above the list, as on the other tabs.
    auto* colunaComentarios = new QVBoxLayout(tsComentarios);
    auto* botoesComentario = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btAdicionaComentario, btModificaComentario, btExcluiComentario})
        botoesComentario->addWidget(w);
    // The stretch takes the spare width, which keeps the three buttons together at the start of
    // the row.
    botoesComentario->addStretch(1);
    colunaComentarios->addLayout(botoesComentario);
    colunaComentarios->addWidget(grdComentario);
    btAdicionaComentario->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btAdicionaComentarioClick);
    btModificaComentario->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btModificaComentarioClick);
    btExcluiComentario->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btExcluiComentarioClick);
    // A double click runs the same handler as the Modifica button, so the check on the author
    // holds for both ways in. It can also arrive while the list is empty, which the handler tests
    // first.
    grdComentario->OnDblClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btModificaComentarioClick);

    // The rows come from a database view and are only shown; this query has no update object. Like
    // the other queries of reabreInformacoes, it takes the title in a parameter named :titulo.
    Q_HistCancelamentoBaixa = CriaConsultaTela(
        this, QStringLiteral("Q_HistCancelamentoBaixa"),
        QStringLiteral("SELECT /*PRG #4050*/ TITULO, CANCELAMENTO, USUARIO, BAIXA, VALOR FROM ZORVA_FIN.V_CANCELAMENTO_TIT_RECEBER\n"
                       " WHERE SEQUENCIAL_TITULO_RECEBER = :titulo"));
    Q_HistCancelamentoBaixa->AfterOpen = [](db::Dataset& d) {
        d.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral(",0.00"));
    };
    // No member is kept for this data source: its owner is the form, and nothing outside this
    // method needs to reach it.
    auto* dsCancelamento = new db::DataSource(this);
    dsCancelamento->SetDataSet(Q_HistCancelamentoBaixa);
    grdHistCancelamento = new ui::TDBGrid(tsHistCancelamento, QStringLiteral("grdHistCancelamento"));
    grdHistCancelamento->setFitColumnsToContent(true);
    grdHistCancelamento->setDataSource(dsCancelamento);
    grdHistCancelamento->setReadOnly(true);
    // The first entry is written as std::pair so that the element type of the list can be deduced
    // from it; the plain braces that follow are then converted to that type. Without it the loop
    // would not compile.
    for (const auto& [coluna, titulo] : {std::pair{"TITULO", "Título"}, {"CANCELAMENTO", "Cancelamento"},
                                         {"USUARIO", "Usuário"}, {"BAIXA", "Baixa"}, {"VALOR", "Valor"}})
        grdHistCancelamento->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo));
    (new QVBoxLayout(tsHistCancelamento))->addWidget(grdHistCancelamento);

    // The two conversion queries differ only in the column that joins the item to the title: one
    // lists the titles that went into the conversions, the other those that came out of them.
    Q_ConversaoOrigem = CriaConsultaTela(this, QStringLiteral("Q_ConversaoOrigem"), sqlTitulosConversao(QStringLiteral("SEQUENCIAL_TITULO_ORIGEM")));
    Q_ConversaoDestino =
        CriaConsultaTela(this, QStringLiteral("Q_ConversaoDestino"), sqlTitulosConversao(QStringLiteral("SEQUENCIAL_TITULO_DESTINO")));
    // Both grids go into this one column in the order in which they are made, so the origin titles
    // stand above the destination titles.
    auto* colunaConversao = new QVBoxLayout(tsConversao);
    // Makes one of the two conversion grids and connects it to its query. The captures by
    // reference are sound because the lambda is called only inside this method; the AfterOpen
    // handler within it, which lives as long as the query, captures nothing for that reason.
    const auto gradeConversao = [&](db::Dataset* consulta, const QString& nome, bool local) {
        consulta->AfterOpen = [](db::Dataset& d) {
            d.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral(",0.00"));
        };
        auto* fonte = new db::DataSource(this);
        fonte->SetDataSet(consulta);
        auto* grade = new ui::TDBGrid(tsConversao, nome);
        grade->setFitColumnsToContent(true);
        grade->setDataSource(fonte);
        grade->setReadOnly(true);
        // Only the destination grid asks for this column, although both queries select
        // CODIGO_EMPRESA_LOCAL.
        if (local)
            grade->AddColumn(QStringLiteral("CODIGO_EMPRESA_LOCAL"), QStringLiteral("Local"));
        for (const auto& [coluna, titulo] : {std::pair{"CODIGO_EMPRESA", "Empresa"}, {"CHAVE", "Chave"}, {"INDICE", "Índice"},
                                             {"CODIGO_ESPECIE", "Espécie"}, {"NUMERO_TITULO", "Número Título"},
                                             {"DATA_VENCIMENTO", "Vencimento"}, {"VALOR", "Valor"}})
            grade->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo));
        // The footer adds up VALOR over the listed titles. The origin grid may list the titles of
        // several conversions and the destination grid those of one, so the two sums need not
        // agree.
        grade->ColumnByField(QStringLiteral("VALOR"))->setFooter(ui::fkSum, QStringLiteral(",0.00"));
        colunaConversao->addWidget(grade);
        return grade;
    };
    grdConversaoOrigem = gradeConversao(Q_ConversaoOrigem, QStringLiteral("grdConversaoOrigem"), false);
    grdConversaoDestino = gradeConversao(Q_ConversaoDestino, QStringLiteral("grdConversaoDestino"), true);

    // These calls must be made before reabreInformacoes runs for the first time: it opens
    // Q_Observacao, Q_Bordero and Q_IndiceLucroPerda, which are created in the methods called
    // here, without testing whether they exist.
    buildObservacoes();
    buildNegociacao();
    buildLucrosPerdas();
    buildBoleto();
    buildPefin();
    buildInstrucoes();
    buildComissao();
}

// Lays out the bordero of the title for display only. The texts follow the fields of Q_Bordero by
// themselves, but the radio group and the check box are not bound to a field, so LeBordero has to
// set them whenever the title changes.
void TF_Titulo_Receber_Novo_Detalhe::buildNegociacao()
{
    Q_Bordero = CriaConsultaTela(this, QStringLiteral("Q_Bordero"), kSqlBordero);
    Q_Bordero->AfterOpen = [](db::Dataset& d) {
        // TAXA is left out on purpose of the two-decimal list: it is a rate and not an amount of
        // money, and this format would hide its further decimals.
        for (const char* valor : {"VALOR_BRUTO", "JUROS", "TARIFA", "RECOMPRA", "OUTROS", "VALOR_LIQUIDO", "CUSTO_REGISTRO"})
            d.FieldByName(QLatin1String(valor)).SetDisplayFormat(QStringLiteral(",0.00"));
    };
    auto* fonte = new db::DataSource(this);
    fonte->SetDataSet(Q_Bordero);
    FichaCampos linhas(*tsNegociacao);
    QWidget* p = linhas.painel();
    // A shorthand for one bound text: the name of the control and the column of Q_Bordero it
    // shows. The panel and the data source are the same for all of them, and the column must be an
    // alias in kSqlBordero.
    const auto texto = [&](const char* nome, const char* coluna) {
        return TextoDados(p, QLatin1String(nome), fonte, QLatin1String(coluna));
    };
    linhas.linha(QStringLiteral("Borderô"), {texto("dbtBordero", "SEQUENCIAL_BORDERO"), texto("dbtDataBordero", "DATA_BORDERO"),
                                             texto("dbtQuantidade", "QUANTIDADE")});
    linhas.linha(QStringLiteral("Carteira"), {texto("dbtCarteiraAtual", "CARTEIRA_ATUAL"), texto("dbtDescricaoCarteira", "DESCRICAO_CARTEIRA")});
    rgDestinoBordero = new ui::TRadioGroup(p, QStringLiteral("rgDestinoBordero"));
    // The positions matter: LeBordero selects 0 for a bank and 1 for factoring. A bordero that
    // went to an affiliated company or to the agent has no item here and leaves the group without
    // a selection; its name still appears in DESCRICAO_DESTINO.
    rgDestinoBordero->setItems({QStringLiteral("Banco"), QStringLiteral("Factoring")});
    rgDestinoBordero->setEnabled(false);
    linhas.inteira(rgDestinoBordero);
    linhas.linha(QStringLiteral("Destino"), {texto("dbtCodigoDestino", "CODIGO_DESTINO"), texto("dbtDescricaoDestino", "DESCRICAO_DESTINO")});
    linhas.linha(QStringLiteral("Agência"), {texto("dbtAgenciaBordero", "AGENCIA"), texto("dbtContaBordero", "NUMERO_CONTA")});
    linhas.linha(QStringLiteral("Produto"), {texto("dbtProduto", "PRODUTO")});
    linhas.linha(QStringLiteral("Valores"), {texto("dbtValorBruto", "VALOR_BRUTO"), texto("dbtJuros", "JUROS"), texto("dbtTarifa", "TARIFA"),
                                             texto("dbtRecompra", "RECOMPRA"), texto("dbtOutros", "OUTROS"),
                                             texto("dbtValorLiquidoBordero", "VALOR_LIQUIDO")});
    linhas.linha(QStringLiteral("Taxa"), {texto("dbtTaxaBordero", "TAXA"), texto("dbtCustoRegistro", "CUSTO_REGISTRO")});
    cbRetornadoCarteira = new ui::TCheckBox(p, QStringLiteral("cbRetornadoCarteira"),
                                            QStringLiteral("Título retornado para a Carteira de Cobrança"));
    cbRetornadoCarteira->setEnabled(false);
    linhas.inteira(cbRetornadoCarteira);
}

// The three controls are bound to the data source of the title list and not to a query of this
// tab, so what is typed here goes straight into the title's own record. Q_IndiceLucroPerda only
// supplies the choices.
void TF_Titulo_Receber_Novo_Detalhe::buildLucrosPerdas()
{
    db::DataSource* fonte = lista_.DS_Titulo_Receber;
    // The index code is given the alias CODIGO, while the chosen code is kept in the title's field
    // CODIGO_INDICE_LUCRO_PERDA.
    Q_IndiceLucroPerda = CriaConsultaTela(
        this, QStringLiteral("Q_IndiceLucroPerda"),
        QStringLiteral("SELECT /*PRG #4050*/ CODIGO_INDICE CODIGO, DESCRICAO FROM ZORVA_FIN.INDICE ORDER BY DESCRICAO"));
    auto* indices = new db::DataSource(this);
    indices->SetDataSet(Q_IndiceLucroPerda);
    FichaCampos linhas(*tsLucrosPerdas);
    QWidget* p = linhas.painel();
    cbIndiceLucroPerda = ListaDados(p, QStringLiteral("cbIndiceLucroPerda"), fonte, QStringLiteral("CODIGO_INDICE_LUCRO_PERDA"), indices);
    linhas.linha(QStringLiteral("Índice"), {cbIndiceLucroPerda});
    dbeDataLucroPerda = CampoDados(p, QStringLiteral("dbeDataLucroPerda"), fonte, QStringLiteral("DATA_LUCRO_PERDA"));
    linhas.linha(QStringLiteral("Data"), {dbeDataLucroPerda});
    dbeValorLucroPerda = CampoDados(p, QStringLiteral("dbeValorLucroPerda"), fonte, QStringLiteral("VALOR_LUCRO_PERDA"));
    linhas.linha(QStringLiteral("Valor"), {dbeValorLucroPerda});
    // The value is calculated when the focus leaves the index list, not at each selection, so
    // moving through the choices does not run the database functions every time.
    cbIndiceLucroPerda->OnExit = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::IndiceLucroPerdaExit);
}

// The open value of the title in the chosen index, at the index's value on the due date.
void TF_Titulo_Receber_Novo_Detalhe::IndiceLucroPerdaExit(QObject*)
{
    // Leaving the list while the title is only being viewed must not write to its record, and
    // without an index there is nothing to convert; in both cases VALOR_LUCRO_PERDA keeps what it
    // had.
    if (!editando() || campo("CODIGO_INDICE_LUCRO_PERDA").IsNull())
        return;
    // The database multiplies the open value by the index value: 1000 open at an index value of
    // 1.25 gives 1250. A null from either function counts as 0, so an index without a value on the
    // due date gives 0. The result replaces any amount typed before, each time the list is left
    // during editing.
    campo("VALOR_LUCRO_PERDA")
        .SetValue(db::Query::scalar(lista_.Q_Titulo_Receber->GetConnection(),
                                    QStringLiteral("SELECT /*PRG #4050*/ NVL(ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(:titulo), 0)"
                                                   " * NVL(ZORVA_FIN.VALOR_INDICE(:indice, :vencimento), 0) FROM DUAL"),
                                    {{QStringLiteral("titulo"), campo("CHAVE").Value()},
                                     {QStringLiteral("indice"), campo("CODIGO_INDICE_LUCRO_PERDA").Value()},
                                     {QStringLiteral("vencimento"), campo("DATA_VENCIMENTO").Value()}})
                      .toDouble());
}

// Reads the bordero of the current title and sets the controls that are not bound. It is also
// called for a title without a bordero: the comparison with a null :bordero finds no row, and that
// empties the texts left by the previous title.
void TF_Titulo_Receber_Novo_Detalhe::LeBordero()
{
    Q_Bordero->Close();
    Q_Bordero->ParamByName(QStringLiteral("bordero")).SetValue(campo("SEQUENCIAL_BORDERO").Value());
    // The bordero alone would give one row for each title it holds; the title narrows the result
    // to the row with this title's portfolio and agent.
    Q_Bordero->ParamByName(QStringLiteral("titulo")).SetValue(campo("CHAVE").Value());
    Q_Bordero->Open();
    // The tests follow the order of the CASE expressions in kSqlBordero, so the selected item
    // agrees with the destination shown beside it. With a bank code and a factoring name both
    // filled the bank wins and the item is 0; with the factoring name alone it is 1; with neither,
    // or with no row, it stays -1 and nothing is selected.
    int destino = -1;
    if (!Q_Bordero->IsEmpty()) {
        if (!Q_Bordero->FieldByName(QStringLiteral("CODIGO_BANCO")).IsNull())
            destino = 0;
        else if (!Q_Bordero->FieldByName(QStringLiteral("NOME_FACTORING")).IsNull())
            destino = 1;
    }
    rgDestinoBordero->setItemIndex(destino);
    // This mark comes from the title and not from the bordero. Only the value 1 checks the box; a
    // null field or another number leaves it clear.
    cbRetornadoCarteira->setChecked(campo("RETORNADO_CARTEIRA_COBRANC_").AsInteger() == 1);
}

// Sets up the observations, which unlike the comments are typed directly into their grid.
// Additions and changes wait in the cache until GravaObservacoes sends them with the title, while
// a deletion by the button is sent at once.
void TF_Titulo_Receber_Novo_Detalhe::buildObservacoes()
{
    Q_Observacao = new db::Dataset(this);
    Q_Observacao->setObjectName(QStringLiteral("Q_Observacao"));
    Q_Observacao->SetConnection(db::Connection::byName(QStringLiteral("Data_Base")));
    Q_Observacao->SetCachedUpdates(true);
    Q_Observacao->SQL.SetText(QStringLiteral(
        "SELECT /*PRG #4050*/ ID_TITULO_RECEBER_OBSERVACAO, SEQUENCIAL_TITULO_RECEBER, OBSERVACAO1, OBSERVACAO2, OBSERVACAO3,\n"
        "       OBSERVACAO4\n"
        "  FROM ZORVA_FIN.TITULO_RECEBER_OBSERVACAO WHERE SEQUENCIAL_TITULO_RECEBER = :titulo\n"
        " ORDER BY ID_TITULO_RECEBER_OBSERVACAO"));
    Upd_Observacao = new db::UpdateSql(this);
    Upd_Observacao->InsertSQL.SetText(QStringLiteral(
        "INSERT INTO ZORVA_FIN.TITULO_RECEBER_OBSERVACAO (ID_TITULO_RECEBER_OBSERVACAO, SEQUENCIAL_TITULO_RECEBER, OBSERVACAO1,\n"
        "  OBSERVACAO2, OBSERVACAO3, OBSERVACAO4)\n"
        "VALUES (:ID_TITULO_RECEBER_OBSERVACAO, :SEQUENCIAL_TITULO_RECEBER, :OBSERVACAO1, :OBSERVACAO2, :OBSERVACAO3, :OBSERVACAO4)"));
    // The key and the title are not in the SET list: an observation keeps both from its creation,
    // and only its four texts can change.
    Upd_Observacao->ModifySQL.SetText(QStringLiteral(
        "UPDATE ZORVA_FIN.TITULO_RECEBER_OBSERVACAO SET OBSERVACAO1 = :OBSERVACAO1, OBSERVACAO2 = :OBSERVACAO2,\n"
        "  OBSERVACAO3 = :OBSERVACAO3, OBSERVACAO4 = :OBSERVACAO4\n"
        " WHERE ID_TITULO_RECEBER_OBSERVACAO = :OLD_ID_TITULO_RECEBER_OBSERVACAO"));
    Upd_Observacao->DeleteSQL.SetText(QStringLiteral(
        "DELETE FROM ZORVA_FIN.TITULO_RECEBER_OBSERVACAO WHERE ID_TITULO_RECEBER_OBSERVACAO = :OLD_ID_TITULO_RECEBER_OBSERVACAO"));
    Q_Observacao->SetUpdateObject(Upd_Observacao);
    // A row without its day or its value is no observation.
    Q_Observacao->AfterPost = [](db::Dataset& d) {
        // Blanks alone count as empty, and the note number and series may be missing. Because this
        // runs after each post, a half-filled row is gone from the dataset before ApplyUpdates. A
        // stored row whose day or value was cleared is deleted in the same way, and the next
        // ApplyUpdates removes it from the table.
        if (d.FieldByName(QStringLiteral("OBSERVACAO1")).AsString().trimmed().isEmpty()
            || d.FieldByName(QStringLiteral("OBSERVACAO4")).AsString().trimmed().isEmpty())
            d.Delete();
    };
    auto* fonte = new db::DataSource(this);
    fonte->SetDataSet(Q_Observacao);
    // This grid is not made read-only, because the button handlers only put the dataset into
    // insert or edit and move the focus here for typing.
    grdObservacao = new ui::TDBGrid(tsObservacoes, QStringLiteral("grdObservacao"));
    grdObservacao->setFitColumnsToContent(true);
    grdObservacao->setDataSource(fonte);
    for (const auto& [coluna, titulo] : {std::pair{"OBSERVACAO1", "Dia"}, {"OBSERVACAO2", "Nota Nº"}, {"OBSERVACAO3", "Série"},
                                         {"OBSERVACAO4", "Valor"}})
        grdObservacao->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo));
    btAdicionaObservacao = new ui::TSpeedButton(tsObservacoes, QStringLiteral("btAdicionaObservacao"), QStringLiteral("Adiciona"));
    btModificaObservacao = new ui::TSpeedButton(tsObservacoes, QStringLiteral("btModificaObservacao"), QStringLiteral("Modifica"));
    btExcluiObservacao = new ui::TSpeedButton(tsObservacoes, QStringLiteral("btExcluiObservacao"), QStringLiteral("Exclui"));
    auto* coluna = new QVBoxLayout(tsObservacoes);
    // The element type is spelled out because the list mixes buttons with a grid, and no common
    // type could be deduced from them.
    for (QWidget* w : std::initializer_list<QWidget*>{btAdicionaObservacao, btModificaObservacao, btExcluiObservacao, grdObservacao})
        coluna->addWidget(w);
    btAdicionaObservacao->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btAdicionaObservacaoClick);
    btModificaObservacao->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btModificaObservacaoClick);
    btExcluiObservacao->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btExcluiObservacaoClick);
}

void TF_Titulo_Receber_Novo_Detalhe::btAdicionaObservacaoClick(QObject*)
{
    db::Dataset& titulo = *lista_.Q_Titulo_Receber;
    // An observation needs the key of its title, so a title still being inserted is saved first,
    // unless TituloDevolucao() holds. This has to come before the Append below, which copies CHAVE
    // into the new row. The qualified call runs the version of Grava in TF_DetailGrid2, past any
    // override in this class.
    if (titulo.State() == db::DatasetState::Insert && !TituloDevolucao()) {
        TF_DetailGrid2::Grava();
        Altera();
    }
    // There is no AfterInsert handler on this dataset, so the key and the title are filled here. A
    // row appended by another route would lack both, and the INSERT needs them.
    Q_Observacao->Append();
    Q_Observacao->FieldByName(QStringLiteral("ID_TITULO_RECEBER_OBSERVACAO"))
        .SetValue(ProximoValorSequencia(QStringLiteral("ZORVA_FIN.SQ_TITULO_RECEBER_OBSERVACAO")));
    Q_Observacao->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetValue(campo("CHAVE").Value());
    FocaDepois(grdObservacao);
}

void TF_Titulo_Receber_Novo_Detalhe::btModificaObservacaoClick(QObject*)
{
    if (Q_Observacao->IsEmpty())
        return;
    // Nothing is written at this point: the change is posted to the cache and reaches the table
    // when GravaObservacoes runs.
    Q_Observacao->Edit();
    FocaDepois(grdObservacao);
}

void TF_Titulo_Receber_Novo_Detalhe::btExcluiObservacaoClick(QObject*)
{
    if (Q_Observacao->IsEmpty())
        return;
    // This removes the row from the cached dataset only; the DELETE statement is sent by the
    // ApplyUpdates below.
    Q_Observacao->Delete();
    {
        // The deletion has a transaction of its own and does not wait for the title to be saved.
        // ApplyUpdates works on the whole cache, so other observations added or changed and not
        // yet stored are written along with it.
        db::TransactionGuard guarda(Q_Observacao->GetConnection());
        Q_Observacao->ApplyUpdates();
        guarda.commit();
    }
    // The cache is told that its changes are stored only after the commit. If ApplyUpdates or the
    // commit throws, this line is not reached and the changes remain pending.
    Q_Observacao->CommitUpdates();
}

// The observations are stored with the title, in its save's transaction.
void TF_Titulo_Receber_Novo_Detalhe::GravaObservacoes()
{
    // A dataset that was never opened holds no changes, and applying updates to it would have
    // nothing to work on.
    if (!Q_Observacao->Active())
        return;
    // Ends an edit that is still open in the grid before the updates are applied; otherwise the
    // row being typed when the user saves would not be in the cache. The post also triggers the
    // AfterPost handler, which drops an incomplete row.
    Q_Observacao->CheckBrowseMode();
    // No transaction is opened and CommitUpdates is not called here, so a failure has to reach the
    // caller, whose transaction covers the title and its observations together.
    Q_Observacao->ApplyUpdates();
}

// Fills the list under key 50 with the conversions of this title and then opens both conversion
// queries, which read that list. The order matters: a query opened before the loop ends would miss
// conversions.
void TF_Titulo_Receber_Novo_Detalhe::LeConversoes()
{
    const QVariant chave = campo("CHAVE").Value();
    // Key 50 may still hold the conversions of the title shown before; without clearing it, their
    // titles would appear in the grids as well.
    LimpaClausulaIn(50);
    QVariant ultima;
    const auto conversoes = AbreConsultaParametros(kSqlConversoes, {{QStringLiteral("titulo"), chave}});
    for (conversoes->First(); !conversoes->Eof(); conversoes->Next()) {
        // kSqlConversoes sorts by number, so after the loop this holds the highest conversion
        // number, or stays null when the title was never converted.
        ultima = conversoes->Fields(0).Value();
        GravaClausulaIn(50, ultima.toDouble());
    }
    // The query is closed first so that the new parameter takes effect: the rows already fetched
    // belong to the previous value.
    const auto abre = [](db::Dataset* consulta, const QVariant& conversao) {
        consulta->Close();
        consulta->ParamByName(QStringLiteral("conversao")).SetValue(conversao);
        consulta->Open();
    };
    // The origins are shown for every listed conversion and the destinations for the last one
    // alone. For a title in conversions 12 and 31, the upper grid lists the origins of both and
    // the lower one only the destinations of 31.
    abre(Q_ConversaoOrigem, QVariant());
    // A null here would mean every conversion, as it does for the origins. When there is none, -1
    // is passed so that the parameter still names a single conversion; the list under key 50 is
    // empty then, and both grids stay empty.
    abre(Q_ConversaoDestino, ultima.isNull() ? QVariant(-1) : ultima);
}

// Names the titles to which the commission of this title moved, one per line, as in "1500, chave
// 320". Each line ends in a carriage return, the last one included. With no such title the label
// is hidden, so nothing of an earlier title stays on screen.
void TF_Titulo_Receber_Novo_Detalhe::LeComissaoTransferida()
{
    const auto titulos = AbreConsultaParametros(kSqlComissaoTransferida, {{QStringLiteral("titulo"), campo("CHAVE").Value()}});
    QString linhas;
    for (titulos->First(); !titulos->Eof(); titulos->Next())
        linhas += titulos->Fields(0).AsString() + QStringLiteral(", chave ") + titulos->Fields(1).AsString() + u'\r';
    lbComissaoTransferida->setCaption(linhas);
    lbComissaoTransferida->setVisible(!linhas.isEmpty());
}

// Loads the tabs for the current title and has to run whenever that title changes. The
// conversions, for which there may be more work, are left to PageControl1Change.
void TF_Titulo_Receber_Novo_Detalhe::reabreInformacoes()
{
    const QVariant chave = campo("CHAVE").Value();
    Reabre(*Q_IndiceLucroPerda);
    // The parameter must be set before the loop opens Q_Baixa. A setting that does not convert to
    // a number gives 0, which is the case without profit-and-loss control, where VALOR_RECEBIDO
    // counts only some invoice receipts.
    Q_Baixa->ParamByName(QStringLiteral("controla")).SetValue(ValorConfiguracao(QStringLiteral("CONTROLA_LUCRO_PERDA")).toInt());
    // Every dataset in this list must have a parameter named :titulo. Q_Bordero is not among them
    // because it also needs the bordero, and LeBordero opens it.
    for (db::Dataset* d : {Q_Baixa, Q_Comentario, Q_HistCancelamentoBaixa, Q_Observacao, Q_Instrucao, qryTituloReceberBoleto}) {
        d->Close();
        d->ParamByName(QStringLiteral("titulo")).SetValue(chave);
        d->Open();
    }
    // The tab is hidden when the title has no bordero, but LeBordero is called all the same, so
    // that no values of the previous title remain in its controls.
    tsNegociacao->setTabVisible(!campo("SEQUENCIAL_BORDERO").IsNull());
    LeBordero();
    MostraResumoMoedas();
    MostraCotacao();
}

// Refreshes what the newly chosen tab shows and then applies the rules for the controls, which run
// on every change of tab and not only for the tabs named here. A tab without a branch keeps the
// rows reabreInformacoes loaded.
void TF_Titulo_Receber_Novo_Detalhe::PageControl1Change(QObject*)
{
    ui::TTabSheet* aba = PageControl1->ActivePage();
    if (aba == tsComentarios)
        Reabre(*Q_Comentario);
    else if (aba == tsConversao)
        LeConversoes();
    else if (aba == tsComissao) {
        LeComissaoTransferida();
        LeComissao();
    }
    else if (aba == tsBoleto)
        HabilitaBotoesBoleto();
    else if (aba == tsPefin)
        LePefin();
    else if (aba == tsNegociacao)
        cbRetornadoCarteira->setChecked(campo("RETORNADO_CARTEIRA_COBRANC_").AsInteger() == 1);
    // The rules come after the loading of the tab, and DesabilitaControles comes after the rules,
    // so when the title is only being viewed the disabling has the last word over what the earlier
    // calls did to the controls.
    aplicaRegraDesconto();
    aplicaRegraEmpresaLocal();
    if (visualizacao())
        DesabilitaControles();
    else
        RestringeBoletoFornecedor();
    // A title paid off has nothing left to value at today's rate.
    if (campo("VALOR_ABERTO").AsFloat() == 0
        && (resumo_.VALOR_LIQUIDO_N > 0 || resumo_.VALOR_LIQUIDO_E1 > 0 || resumo_.VALOR_LIQUIDO_E2 > 0)) {
        // Both conditions are needed: a title with nothing open and nothing received keeps its
        // quotation. With VALOR_ABERTO at 0 and 500 received in VALOR_LIQUIDO_N the quotation
        // becomes 0, while a remainder of 0.01 would leave it. The stored value and the caption
        // are changed together so that they agree.
        conversao_.COTACAO_HOJE = 0;
        lbCotacaoHoje->setCaption(text::FormatFloat(QStringLiteral(",0.00"), 0));
    }
}

// The follow-up form receives Q_Comentario itself, so a row it inserts there passes through the
// AfterInsert handler and gets its key, date, user and title. The list is then read again, which
// puts the comment in its place by date.
void TF_Titulo_Receber_Novo_Detalhe::btAdicionaComentarioClick(QObject*)
{
    F_Acompanhamento->NovoRegistro(*Q_Comentario);
    Reabre(*Q_Comentario);
}

void TF_Titulo_Receber_Novo_Detalhe::btModificaComentarioClick(QObject*)
{
    // This test comes before the author is compared, since an empty list has no current row whose
    // USUARIO could be read.
    if (Q_Comentario->IsEmpty())
        return;
    // Blanks at the ends and upper or lower case make no difference, so "maria " and "MARIA" are
    // the same user. Nobody else may change a comment, and no setting lifts this rule, unlike the
    // one for deleting.
    if (Q_Comentario->FieldByName(QStringLiteral("USUARIO")).AsString().trimmed().toUpper()
        != UsuarioBanco().trimmed().toUpper()) {
        ui::MessageBox(QStringLiteral("Não foi possível alterar o comentário. Apenas o usuário de criação poderá altera-lo!"),
                       QStringLiteral("Mensagem do Sistema"), ui::mbOK, ui::mtInformation);
        return;
    }
    F_Acompanhamento->AlteraRegistro(*Q_Comentario);
    Reabre(*Q_Comentario);
}

// Tells whether the current user may delete the current comment, by the sales parameters of the
// title's company. It reads the current row of Q_Comentario, so the caller must first make sure
// that there is one.
bool TF_Titulo_Receber_Novo_Detalhe::PodeExcluirComentario()
{
    // One row brings both permissions, with null taken as 0, and counts the entries of the
    // connected database user among the company's collection users. The count is 0 for a user who
    // is not listed.
    const auto parametros = AbreConsultaParametros(
        QStringLiteral("SELECT NVL(BO_PERMITE_USUARIO_EXCLUIR, 0) PROPRIO, NVL(BO_PERMITE_OUTROS_EXCLUIR, 0) OUTROS,\n"
                       "       (SELECT COUNT(*) FROM ZORVA_VEN.PARAMETROS_USUARIO_COBRANCA U\n"
                       "         WHERE U.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND UPPER(U.USUARIO) = UPPER(TRIM(USER))) COBRANCA\n"
                       "  FROM ZORVA_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :empresa"),
        {{QStringLiteral("empresa"), campo("CODIGO_EMPRESA").Value()}});
    // A company without parameters has granted nothing, so nobody may delete, not even the author.
    if (parametros->IsEmpty())
        return false;
    const bool autor = Q_Comentario->FieldByName(QStringLiteral("USUARIO")).AsString().trimmed().toUpper()
        == UsuarioBanco().trimmed().toUpper();
    // Authors need only PROPRIO at 1 and do not have to be collection users.
    if (autor && parametros->FieldByName(QStringLiteral("PROPRIO")).AsInteger() == 1)
        return true;
    // The second way needs both conditions: OUTROS at 1 and the user listed for collection. It is
    // open to the author as well: with PROPRIO 0, OUTROS 1 and COBRANCA 1 an author may still
    // delete, but with COBRANCA 0 the answer is no.
    return parametros->FieldByName(QStringLiteral("OUTROS")).AsInteger() == 1
        && parametros->FieldByName(QStringLiteral("COBRANCA")).AsInteger() > 0;
}

void TF_Titulo_Receber_Novo_Detalhe::btExcluiComentarioClick(QObject*)
{
    if (Q_Comentario->IsEmpty())
        return;
    // The permission is asked for at each click and read anew from the database, so a change in
    // the parameters counts at once. The button itself is not disabled here; a refusal is
    // explained by the message.
    if (!PodeExcluirComentario()) {
        ui::MessageBox(QStringLiteral("Não foi possível excluir o comentário. Por favor, verifique os parametros de "
                                      "\"Crédito e Cobrança\" nos Parâmetros de Vendas!"),
                       QStringLiteral("Mensagem do Sistema"), ui::mbOK, ui::mtInformation);
        return;
    }
    F_Acompanhamento->ExcluiRegistro(*Q_Comentario, true, 0);
    // The list is read again whatever happened in the follow-up form, so the grid shows the rows
    // as they are stored.
    Reabre(*Q_Comentario);
}

} // namespace zorva
