#include "UDeDadosParaJSON.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/text/Format.h"

namespace zorva {

namespace {

using json = nlohmann::ordered_json;

std::string utf8(const QString& texto)
{
    return texto.toStdString();
}

json valorPresente(const db::Field& campo, TJSONTipoCampo tipo, bool& poe)
{
    const bool flutuante = campo.DataType() == db::FieldType::Float;
    switch (tipo) {
    case tpString:
        return utf8(campo.AsString().replace(QStringLiteral("Á"), QStringLiteral("A")));
    case tpNumeric:
        if (flutuante)
            return utf8(campo.AsString());
        if (campo.DataType() == db::FieldType::Integer)
            return campo.AsInteger();
        poe = false;
        return nullptr;
    case tpInteger:
        return campo.AsInteger();
    case tpBoolean:
        return campo.AsBoolean();
    case tpDate:
        if (campo.AsString().trimmed().isEmpty())
            return nullptr;
        return utf8(text::FormatDateTime(QStringLiteral("dd-mm-yyyy"), campo.AsDateTime()));
    case tpDateTime:
        if (campo.AsString().trimmed().isEmpty())
            return nullptr;
        return utf8(text::FormatDateTime(QStringLiteral("dd-mm-yyyy\"T\"hh:nn:ss.zzz"), campo.AsDateTime()));
    case tpMoney:
        if (!flutuante) {
            poe = false;
            return nullptr;
        }
        return utf8(text::FormatFloat(QStringLiteral("#,##0.00"), campo.AsFloat()));
    }
    poe = false;
    return nullptr;
}

json valorAusente(TJSONTipoCampo tipo)
{
    switch (tipo) {
    case tpString:
        return "";
    case tpNumeric:
    case tpInteger:
    case tpMoney:
        return 0;
    case tpBoolean:
        return false;
    case tpDate:
    case tpDateTime:
        return nullptr;
    }
    return nullptr;
}

} // namespace

void EscreveLinhaJSON(const db::Dataset& dados, const TMapaCampos& mapa, json& objeto)
{
    for (const TDeDadosParaJSON& entrada : mapa) {
        const db::Field* campo = entrada.NomeColunaDataSet().isEmpty() ? nullptr : dados.FindField(entrada.NomeColunaDataSet());
        bool poe = true;
        const json valor = campo ? valorPresente(*campo, entrada.TipoDoCampoJSON(), poe) : valorAusente(entrada.TipoDoCampoJSON());
        if (poe)
            objeto[utf8(entrada.NomeColunaAPI())] = valor;
    }
}

} // namespace zorva
