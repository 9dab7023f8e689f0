#pragma once
// The save of a reviewed import: the staged CT-e becomes an authorised CT-e ("A") with its cargo
// and documents, linked to its trip order (the staged one, or a new one), its trip marked as
// holding an imported CT-e, and the import's staged rows removed. One unit of work: a failure
// leaves nothing of it, and the same save can simply be run again.
#include "ImportacaoParcialCTe.h"
#include "procCTe_v200.h"

#include <QString>
#include <QVariant>

namespace zorva::db {
class Connection;
}

namespace zorva::cte_import {

// What the import dialog says of the trip the import was started for.
struct DestinoViagem {
    bool v_importadoPedido = false;
    double v_codigoPedidoCTE = 0;
    // The trip order that receives the documents too; 0 or below: none.
    double v_codigoPedidoViagemCTE = 0;
};

// A CT-e of that company, issuer, number and access key that is not cancelled. A CT-e without a
// state counts as registered.
bool CTE_Existe(db::Connection& conexao, double P_Codigo_Empresa, double P_Emitente_Id_Entidade,
                double P_Numero_Documento, const QString& P_chave_acesso);

// The key of a CT-e of that company, not cancelled, that is the same document: the same access
// key, or the same issuer, model, series and number under any key; null when there is none.
QVariant CTE_ChaveRegistrada(db::Connection& conexao, double P_Codigo_Empresa, const QString& P_chave_acesso,
                             double P_Emitente_Id_Entidade, double P_Modelo, double P_Serie, double P_Numero_Documento);

// The staged CT-e is already registered; its text is the message the user sees.
class CTeJaCadastrado : public ErroImportacaoCTe {
public:
    using ErroImportacaoCTe::ErroImportacaoCTe;
};

// Writes the CT-e and everything that goes with it; returns the new CT-e's id. Raises
// CTeJaCadastrado before writing anything for a CT-e that is already registered.
double GravaCTeImportado(db::Connection& conexao, qint64 idTempCte, const DestinoViagem& destino);

// The steps of the save, in its order.
void GravaCTe(db::Connection& conexao, qint64 idTempCte, double idCte);
void GravaCTeCarga(db::Connection& conexao, qint64 idTempCte, double idCte);
void GravaCTeDocumentos(db::Connection& conexao, qint64 idTempCte, double idCte, TipoDocumentos tipo,
                        double idCteViagemPedido);
// Links the staged trip order to the CT-e, or makes a new trip order with the id given; then marks
// the trip.
void GravaCTeViagemPedido(db::Connection& conexao, qint64 idTempCte, double idCte, double idNovoPedidoViagem,
                          const DestinoViagem& destino);

} // namespace zorva::cte_import
