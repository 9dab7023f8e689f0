#pragma once
// The partial import of a staged CT-e into a trip order: no CT-e is written; the trip order
// receives the staged cargo quantities and carried documents, and the CT-e's access key becomes
// one of its previous documents. One unit of work: a failure leaves nothing of it.
#include <QString>

namespace zorva::db {
class Connection;
}

namespace zorva::cte_import {

// Which staged documents a trip order receives, by the sender's document model: "55" the NF-es,
// "1" or "4" the paper invoices, anything else the other documents.
enum class TipoDocumentos { NFe = 0, NotaFiscal = 1, Outros = 2 };
TipoDocumentos TipoDocumentosPorModelo(const QString& modeloRemetente);

// Where staged documents are copied to: the table, its key and the key's sequence, and the
// column naming the row that holds them.
struct DestinoDocumentos {
    QString tabela;
    QString colunaId;
    QString sequencia;
    QString colunaDono;
    double dono = 0;
};
// Copies the staged documents of that kind, in their order.
void CopiaDocumentosTempCTe(db::Connection& conexao, qint64 idTempCte, TipoDocumentos tipo, const DestinoDocumentos& destino);

// Copies the staged cargo rows of quantity above 0 into the trip order.
void GravaViagemPedidoCarga(db::Connection& conexao, qint64 idTempCte, double idCteViagemPedido);
// Copies the staged documents of that kind into the trip order (nothing for an order of 0 or below).
void GravaViagemPedidoDocumentos(db::Connection& conexao, qint64 idTempCte, double idCteViagemPedido,
                                 TipoDocumentos tipo);
// Records the staged CT-e's access key as a previous document of the trip order, origin "A".
void GravaViagemPedidoDocAnterior(db::Connection& conexao, qint64 idTempCte, double idCteViagemPedido);

// The partial import. Refused with ErroImportacaoCTe, before anything is written, for a trip order
// of 0 or below and for a CT-e that already is a previous document of that trip order.
void GravaCTeViagemImportacaoParcial(db::Connection& conexao, qint64 idTempCte, double idCteViagemPedido);

} // namespace zorva::cte_import
