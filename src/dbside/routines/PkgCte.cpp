// ZORVA_FIS.PKG_CTE: captions of the CT-e states and emission modes, the equipment
// description, the carrier route of two postal codes and the release of a CT-e for emission.
#include "PkgCte.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

namespace {

using db::Query;

struct StateCaption {
    const char* letter;
    const char* caption;
    const char* colour; // the colour the screens paint the state in
};

// "D" (and an empty state) is a CT-e in typing. The console paints its rows by these captions,
// so "Autorizado", "Cancelado" and "Denegado" must stay exactly so.
const StateCaption kStates[] = {
    {"D", "Digitação", "clBlack"},
    {"P", "Processamento", "clNavy"},
    {"A", "Autorizado", "clGreen"},
    {"C", "Cancelado", "clRed"},
    {"G", "Denegado", "clPurple"},
};

const StateCaption* stateOf(const QVariant& letter)
{
    const QString code = letter.toString().trimmed().isEmpty() ? QStringLiteral("D") : letter.toString().trimmed();
    for (const StateCaption& s : kStates) {
        if (code == QLatin1String(s.letter))
            return &s;
    }
    return nullptr;
}

// Caption of a state letter; NULL for a letter that is no CT-e state.
QVariant descricaoSituacao(db::Connection&, db::RoutineArgs& a)
{
    const StateCaption* s = stateOf(db::argument(a, 0));
    return s ? QVariant(QString::fromUtf8(s->caption)) : QVariant();
}

// SITUACAO (in out): a state letter in, its caption out; COR_LABEL (out): the state's colour.
// An unknown letter comes back as it went in, in black.
QVariant descricaoSituacaoTelas(db::Connection&, db::RoutineArgs& a)
{
    a.resize(std::max<size_t>(a.size(), 2));
    const StateCaption* s = stateOf(a[0]);
    if (s)
        a[0] = QString::fromUtf8(s->caption);
    a[1] = QString::fromLatin1(s ? s->colour : "clBlack");
    return {};
}

// Caption of an emission mode (FORMA_EMISSAO); NULL for an unknown code.
QVariant descricaoFormaEmissao(db::Connection&, db::RoutineArgs& a)
{
    static const std::map<qint64, const char*> modes = {
        {1, "Normal"}, {3, "SCAN"}, {4, "EPEC"}, {5, "FS-DA"}, {6, "SVC-AN"}, {7, "SVC-RS"}, {8, "SVC-SP"},
    };
    const QVariant code = db::argument(a, 0);
    const auto it = code.isNull() ? modes.end() : modes.find(code.toLongLong());
    return it == modes.end() ? QVariant() : QVariant(QString::fromLatin1(it->second));
}

// ZORVA_FRO.DESCRICAO_EQUIPAMENTO: the equipment's description followed by " - " and its plate
// when it has one; NULL for an unknown code.
QVariant descricaoEquipamento(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant code = db::argument(a, 0);
    if (code.isNull())
        return {};
    return Query::scalar(c, QStringLiteral(
        "SELECT CONCAT(DESCRICAO, NVL2(NUMERO_PLACA, ' - ' || NUMERO_PLACA, NULL)) FROM ZORVA_FRO.EQUIPAMENTO "
        "WHERE CODIGO_EQUIPAMENTO = :codigo"), {{QStringLiteral("codigo"), code}});
}

// busca_rota_transportadora(-, -, origin CEP, destination CEP): the active carrier route between
// the cities of the two postal codes, in either direction; a route registered in the asked
// direction first, then the lowest id. NULL when either code has no city or no route fits.
// Postal codes match with or without their hyphen.
QVariant buscaRotaTransportadora(db::Connection& c, db::RoutineArgs& a)
{
    return Query::scalar(c, QStringLiteral(
        "SELECT R.ID_ROTA_TRANSPORTADORA "
        "  FROM ZORVA_FIS.ROTA_TRANSPORTADORA R, ZORVA_FIN.CEP O, ZORVA_FIN.CEP D "
        " WHERE REPLACE(O.CEP, '-', '') = REPLACE(:origem, '-', '') "
        "   AND REPLACE(D.CEP, '-', '') = REPLACE(:destino, '-', '') "
        "   AND NVL(R.ATIVO, 1) = 1 "
        "   AND ((R.ID_CIDADE_ORIGEM = O.CODIGO_CIDADE AND R.ID_CIDADE_DESTINO = D.CODIGO_CIDADE) "
        "     OR (R.ID_CIDADE_ORIGEM = D.CODIGO_CIDADE AND R.ID_CIDADE_DESTINO = O.CODIGO_CIDADE)) "
        " ORDER BY DECODE(R.ID_CIDADE_ORIGEM, O.CODIGO_CIDADE, 0, 1), R.ID_ROTA_TRANSPORTADORA"),
        {{QStringLiteral("origem"), db::argument(a, 2)}, {QStringLiteral("destino"), db::argument(a, 3)}});
}

// fechar_reabrir_cte(id): closes an open CT-e (FECHADO empty or 0 becomes 1) and reopens a
// closed one (1 becomes 0). An unknown id is an error.
QVariant fecharReabrirCte(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant id = db::argument(a, 0);
    const int changed = Query::run(c, QStringLiteral(
        "UPDATE ZORVA_FIS.CTE SET FECHADO = DECODE(NVL(FECHADO, 0), 0, 1, 0) WHERE ID_CTE = :id"),
        {{QStringLiteral("id"), id}});
    if (changed == 0)
        throw db::DbError(QStringLiteral("ORA-20001: CT-e %1 não encontrado.").arg(id.toString()));
    return {};
}

} // namespace

void pkg_cte::registerLookups(db::RoutineRegistry& r)
{
    r.add("ZORVA_FIS.PKG_CTE.DESCRICAO_SITUACAO", descricaoSituacao);
    r.add("ZORVA_FIS.PKG_CTE.DESCRICAO_SITUACAO_TELAS", descricaoSituacaoTelas,
          {db::ParamMode::InOut, db::ParamMode::Out});
    r.add("ZORVA_FIS.PKG_CTE.DESCRICAO_FORMA_EMISSAO", descricaoFormaEmissao);
    r.add("ZORVA_FRO.DESCRICAO_EQUIPAMENTO", descricaoEquipamento);
    r.add("ZORVA_FIS.PKG_CTE.BUSCA_ROTA_TRANSPORTADORA", buscaRotaTransportadora);
    r.add("ZORVA_FIS.PKG_CTE.FECHAR_REABRIR_CTE", db::RoutineAccess::Writes, fecharReabrirCte);
}

void registerPkgCte(db::RoutineRegistry& r)
{
    pkg_cte::registerLookups(r);
    pkg_cte::registerNumbering(r);
    pkg_cte::registerPartyData(r);
    pkg_cte::registerCalculation(r);
    pkg_cte::registerTitles(r);
    pkg_cte::registerCopy(r);
    pkg_cte::registerCorrection(r);
    pkg_cte::registerCancellation(r);
    pkg_cte::registerInvoicingUndo(r);
}

} // namespace zorva::dbside
