#pragma once
// The console's list of CT-es (MainTable): one statement over ZORVA_FIS.CTE with the row's
// stored columns and the descriptive columns joined for the grid and the editor. It lists by
// the console's filters, or reads the one CT-e named by the parameter ID_CTE (a caller that
// opens the console on one CT-e, the CT-e just saved). The same dataset is what the
// document editor edits, so its columns are the working fields of every CT-e screen.
#include "platform/db/Dataset.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zorva {

// The console's filter boxes as the list reads them; numbers are the boxes' values, 0 when
// empty.
struct CteListaFiltro {
    double codigoEmpresa = 0;       // 0: every company the user may see
    double codigoEntidade = 0;      // the issuer's entity code
    QDateTime dataInicial;
    QDateTime dataFinal;
    bool periodo = false;           // the emission period applies
    bool emEmissao = true;          // typing (or no state) and processing
    bool emitidas = true;           // authorised
    bool denegado = true;
    bool cancelado = true;
    double idCteRetorno = 0;        // not 0: only that CT-e, whatever the other filters
    double numeroCartaFrete = 0;
    double numeroDocumento = 0;
    double notaEmbarcada = 0;       // an invoice number carried by the CT-e
    double veiculo = 0;             // an equipment code among the CT-e's vehicles
};

class CteListQuery {
public:
    // The whole statement, every filter a parameter, as the lines of a dataset's SQL.
    static QStringList SQL();
    // The statement for one filter: the same rows and values as SQL() with that filter's
    // parameters, holding only the conditions the filter asks for (the company as an equality,
    // the period only when ticked, each EXISTS only when its box is filled, the just-saved CT-e
    // alone when there is one), so that the company's list for a period is an index range read.
    static QStringList SQL(const CteListaFiltro& filtro);

    // The parameters from the filter (those the dataset's statement has). The emission period
    // runs from the start of the initial day to the end of the final day, whatever their time
    // of day.
    static void SetParams(db::Dataset& mainTable, const CteListaFiltro& filtro);
    // MainTableBeforeOpen: the statement for the filter and its parameters.
    static void Prepare(db::Dataset& mainTable, const CteListaFiltro& filtro);

    // MainTableAfterOpen (after the browse base's): display formats of values and rates, the
    // CNPJ and CEP edit masks, and the mark column SEL as a local-only field (marking a row
    // writes nothing).
    static void SetFieldFormats(db::Dataset& mainTable, const QString& maskCnpj);

    // Formats set by SetFieldFormats.
    static constexpr const char* kFormatoValor = ",0.00";
    static constexpr const char* kFormatoDifalAliquota = "0.00, ;-0.00";
    static constexpr const char* kFormatoDifalValor = "0.00";
    static constexpr const char* kMascaraCep = "99999\\-999;1;_";
};

} // namespace zorva
