/*
 * Copies the staged rows of one CT-e into an existing trip order and records its access key there.
 * `GravaCTeViagemImportacaoParcial` is the entry: it checks for a repeat, derives the kind of
 * documents from the sender's model, then runs the three writers inside one transaction that is
 * committed last. The writers open no transaction themselves, so whoever calls one directly has to
 * provide it. `CopiaDocumentosTempCTe` is told its target table by the caller and can therefore
 * fill other tables with the same document columns.
 */
#include "ImportacaoParcialCTe.h"

#include "procCTe_v200.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "shell/U_FuncoesBD.h"

#include <QStringList>

namespace zorva::cte_import {

namespace {

// Serves as select list, insert list and parameter names at once, so each column must exist under
// the same name in the staged table and in every target table. The copy reads values by position
// in this list.
const char* const kColunasDocumento[] = {"NFE_CHAVE_ACESSO",     "NFE_PIN",          "MODELO_DOCUMENTO",
                                         "SERIE",                "INSCRICAO_ESTADUAL", "NUMERO",
                                         "DATA_EMISSAO",         "BASE_CALCULO_ICMS", "VALOR_ICMS",
                                         "BASE_CALCULO_ICMS_ST", "VALOR_ICMS_ST",     "VALOR_TOTAL",
                                         "VALOR_TOTAL_PRODUTOS", "DATA_PREVISAO_ENTREGA", "CODIGO_NATUREZA_OPERACAO"};

// The register keeps the model and the number of a document as texts.
QVariant comoTexto(const QVariant& valor)
{
    // Fifteen digits keep a long number whole: 123456789 gives "123456789", where the default six
    // digits would give "1.23457e+08". A null stays null instead of turning into "0".
    return valor.isNull() ? valor : QVariant(QString::number(valor.toDouble(), 'g', 15));
}

// Gives an empty text when the staged header does not exist or has no key.
QString chaveAcesso(db::Connection& conexao, qint64 idTempCte)
{
    return db::Query::scalar(conexao, QStringLiteral("SELECT CHAVE_ACESSO FROM ZORVA_FIS.TEMP_CTE WHERE ID_TEMP_CTE = :id"),
                             {{QStringLiteral("id"), idTempCte}})
        .toString();
}

} // namespace

// Expects the model as bare digits: "55.0" or "055" would fall into `Outros`.
TipoDocumentos TipoDocumentosPorModelo(const QString& modeloRemetente)
{
    if (modeloRemetente == QLatin1String("55"))
        return TipoDocumentos::NFe;
    if (modeloRemetente == QLatin1String("4") || modeloRemetente == QLatin1String("1"))
        return TipoDocumentos::NotaFiscal;
    return TipoDocumentos::Outros;
}

void GravaViagemPedidoCarga(db::Connection& conexao, qint64 idTempCte, double idCteViagemPedido)
{
    if (idCteViagemPedido <= 0)
        return;
    // Rows with a null or zero quantity are left out, since `NVL` counts null as 0. The order by
    // id keeps the staged sequence in the new rows.
    db::Query carga(conexao, QStringLiteral("SELECT CODIGO_UNIDADE_MEDIDA, QUANTIDADE, TIPO_MEDIDA\n"
                                            "  FROM ZORVA_FIS.TEMP_CTE_CARGA\n"
                                            " WHERE ID_TEMP_CTE = :id AND NVL(QUANTIDADE, 0) > 0\n"
                                            " ORDER BY ID_TEMP_CTE_CARGA"));
    carga.bind(QStringLiteral("id"), idTempCte);
    carga.exec();
    while (carga.next())
        db::Query::run(conexao,
                       QStringLiteral("INSERT INTO ZORVA_FIS.CTE_VIAGEM_PEDIDO_CARGA (id_cte_viagem_pedido_carga,\n"
                                      "       id_cte_viagem_pedido, codigo_unidade_medida, quantidade, tipo_medida)\n"
                                      "VALUES (:id, :pedido, :unidade, :quantidade, :tipo)"),
                       {{QStringLiteral("id"), ProximoValorSequencia(conexao, QStringLiteral("zorva_fis.SQ_CTE_VIAGEM_PEDIDO_CARGA"))},
                        {QStringLiteral("pedido"), idCteViagemPedido},
                        {QStringLiteral("unidade"), carga.value(0)},
                        {QStringLiteral("quantidade"), carga.value(1)},
                        {QStringLiteral("tipo"), carga.value(2)}});
}

void CopiaDocumentosTempCTe(db::Connection& conexao, qint64 idTempCte, TipoDocumentos tipo, const DestinoDocumentos& destino)
{
    QStringList colunas;
    for (const char* coluna : kColunasDocumento)
        colunas << QLatin1String(coluna);
    // The kind decides only whether an access key must be present: `NFe` takes the rows that have
    // one, while `NotaFiscal` and `Outros` both take the rows without.
    db::Query docs(conexao, QStringLiteral("SELECT %1 FROM ZORVA_FIS.TEMP_CTE_DOCUMENTO\n"
                                           " WHERE ID_TEMP_CTE = :id AND NFE_CHAVE_ACESSO IS %2 NULL\n"
                                           " ORDER BY ID_TEMP_CTE_DOCUMENTO")
                                .arg(colunas.join(QStringLiteral(", ")),
                                     tipo == TipoDocumentos::NFe ? QStringLiteral("NOT") : QString()));
    docs.bind(QStringLiteral("id"), idTempCte);
    docs.exec();
    QStringList parametros;
    for (const QString& coluna : colunas)
        parametros << u':' + coluna;
    // Table and column names cannot be bound, so they are put into the statement text and must
    // come from the program, not from user input. The values go through parameters such as
    // :NFE_PIN, plus :ID_DOC and :DONO for the new key and the owning row.
    const QString insercao = QStringLiteral("INSERT INTO %1 (%2,\n       %3, %4)\nVALUES (:ID_DOC, :DONO, %5)")
                                 .arg(destino.tabela, destino.colunaId, destino.colunaDono, colunas.join(QStringLiteral(", ")),
                                      parametros.join(QStringLiteral(", ")));
    while (docs.next()) {
        db::Query q(conexao, insercao);
        q.bind(QStringLiteral("ID_DOC"), ProximoValorSequencia(conexao, destino.sequencia));
        q.bind(QStringLiteral("DONO"), destino.dono);
        for (int i = 0; i < colunas.size(); ++i) {
            // These two are numbers in the staged table and texts in the target, so 55 is bound as
            // "55"; the other columns pass unchanged.
            const bool texto = colunas[i] == QLatin1String("MODELO_DOCUMENTO") || colunas[i] == QLatin1String("NUMERO");
            q.bind(colunas[i], texto ? comoTexto(docs.value(i)) : docs.value(i));
        }
        q.exec();
    }
}

void GravaViagemPedidoDocumentos(db::Connection& conexao, qint64 idTempCte, double idCteViagemPedido, TipoDocumentos tipo)
{
    // Without a trip order there is nothing to fill, so the call ends quietly; the entry method
    // has already refused that case with an error.
    if (idCteViagemPedido <= 0)
        return;
    CopiaDocumentosTempCTe(conexao, idTempCte, tipo,
                           {QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO_DOCUMENTO"), QStringLiteral("ID_CTE_VIAGEM_PEDIDO_DOC"),
                            QStringLiteral("zorva_fis.SQ_CTE_VIAGEM_PEDIDO_DOCUMENTO"), QStringLiteral("ID_CTE_VIAGEM_PEDIDO"),
                            idCteViagemPedido});
}

void GravaViagemPedidoDocAnterior(db::Connection& conexao, qint64 idTempCte, double idCteViagemPedido)
{
    if (idCteViagemPedido <= 0)
        return;
    db::Query::run(conexao,
                   QStringLiteral("INSERT INTO ZORVA_FIS.VIAGEM_PEDIDO_DOCANTERIOR (ID_VIAGEM_PEDIDO_DOCANTERIOR,\n"
                                  "       ID_CTE_VIAGEM_PEDIDO, CHAVE_ACESSO, ORIGEM)\n"
                                  "VALUES (:id, :pedido, :chave, 'A')"),
                   {{QStringLiteral("id"), ProximoValorSequencia(conexao, QStringLiteral("ZORVA_FIS.SQ_VIAGEM_PEDIDO_DOCANTERIOR"))},
                    {QStringLiteral("pedido"), idCteViagemPedido},
                    {QStringLiteral("chave"), chaveAcesso(conexao, idTempCte)}});
}

// The repeat check looks for the row that `GravaViagemPedidoDocAnterior` writes, so a second run
// for the same key and order is refused before it can duplicate cargo and documents. An exception
// from any step leaves before `commit`, which has to stay the last statement.
void GravaCTeViagemImportacaoParcial(db::Connection& conexao, qint64 idTempCte, double idCteViagemPedido)
{
    if (idCteViagemPedido <= 0)
        throw ErroImportacaoCTe(QStringLiteral("Pedido da viagem não informado para a importação parcial."));
    db::TransactionGuard unidade(conexao);
    const QString chave = chaveAcesso(conexao, idTempCte);
    const bool jaImportado = !db::Query::scalar(conexao,
                                                QStringLiteral("SELECT 1 FROM ZORVA_FIS.VIAGEM_PEDIDO_DOCANTERIOR\n"
                                                               " WHERE ID_CTE_VIAGEM_PEDIDO = :pedido AND CHAVE_ACESSO = :chave"),
                                                {{QStringLiteral("pedido"), idCteViagemPedido}, {QStringLiteral("chave"), chave}})
                                  .isNull();
    // The order id is a double, printed with no decimals so that 1234567 does not appear as
    // 1.23457e+06.
    if (jaImportado)
        throw ErroImportacaoCTe(QStringLiteral("O CT-e de Chave de Acesso %1 já foi importado para o pedido %2 da viagem.")
                                    .arg(chave)
                                    .arg(idCteViagemPedido, 0, 'f', 0));
    // The model is read as a number and written back without decimals, the form
    // `TipoDocumentosPorModelo` compares: 55 gives "55". A null model becomes "0" and so counts as
    // `Outros`.
    const QString modelo = QString::number(
        db::Query::scalar(conexao, QStringLiteral("SELECT REMETENTE_MODELO_DOCUMENTO FROM ZORVA_FIS.TEMP_CTE WHERE ID_TEMP_CTE = :id"),
                          {{QStringLiteral("id"), idTempCte}})
            .toDouble(),
        'g', 15);
    GravaViagemPedidoCarga(conexao, idTempCte, idCteViagemPedido);
    GravaViagemPedidoDocumentos(conexao, idTempCte, idCteViagemPedido, TipoDocumentosPorModelo(modelo));
    GravaViagemPedidoDocAnterior(conexao, idTempCte, idCteViagemPedido);
    unidade.commit();
}

} // namespace zorva::cte_import
