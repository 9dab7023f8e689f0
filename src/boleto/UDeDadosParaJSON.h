#pragma once
// Field maps from a dataset row to the JSON objects the boleto-registration service reads: each
// entry names a dataset column, the member it fills and how its value is written.
#include <nlohmann/json.hpp>

#include <QString>
#include <vector>

namespace zorva {

namespace db {
class Dataset;
}

enum TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(const QString& NomeColunaDataSet, const QString& NomeColunaAPI, TJSONTipoCampo TipoDoCampoJSON)
        : FNomeColunaDataSet(NomeColunaDataSet), FNomeColunaAPI(NomeColunaAPI), FTipoDoCampoJSON(TipoDoCampoJSON)
    {
    }

    const QString& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void setNomeColunaDataSet(const QString& valor) { FNomeColunaDataSet = valor; }
    const QString& NomeColunaAPI() const { return FNomeColunaAPI; }
    void setNomeColunaAPI(const QString& valor) { FNomeColunaAPI = valor; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void setTipoDoCampoJSON(TJSONTipoCampo valor) { FTipoDoCampoJSON = valor; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

using TMapaCampos = std::vector<TDeDadosParaJSON>;

// Puts one member per entry, in the map's order, from the dataset's current row (columns looked up
// by name, any case); a column the dataset lacks, or an entry without one, sends the type's empty
// value.
void EscreveLinhaJSON(const db::Dataset& dados, const TMapaCampos& mapa, nlohmann::ordered_json& objeto);

} // namespace zorva
