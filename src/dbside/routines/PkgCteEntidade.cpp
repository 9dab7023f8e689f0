// ZORVA_FIS.PKG_CTE.BUSCADADOSENTIDADE: the registration data of an entity and the address a
// CT-e party uses, taken from the entity register, a delivery place or a rural property.
#include "PkgCte.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace zorva::dbside {

namespace {

using db::Query;

enum Param {
    IdEntidade, RazaoSocial, Fantasia, Cnpj, Cpf, Inscricao, Rg, Endereco, Bairro, NomeCidade, Cep,
    Uf, Numero, Complemento, UfIbge, NomePais, PaisIbge, Fone, CidadeIbge, TipoEndereco,
    IdLocalEntrega, IdPropriedadeRural, Email, ParamCount
};

enum TipoEnderecoCodigo { Principal = 0, LocalEntrega = 1, PropriedadeRural = 2 };

QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar ch : text) {
        if (ch.isDigit())
            digits += ch;
    }
    return digits;
}

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A state registration as the document carries it: its digits, or the word it holds ("ISENTO").
QVariant inscricaoOf(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    const QString digits = digitsOf(text);
    return textOrNull(digits.isEmpty() ? text.toUpper() : digits);
}

// One row of a statement as name -> value; empty when there is no row.
std::map<QString, QVariant> firstRow(db::Connection& c, const QString& sql, const QVariant& key)
{
    Query q(c, sql);
    q.bind(QStringLiteral("chave"), key);
    q.exec();
    std::map<QString, QVariant> row;
    if (q.next()) {
        for (int i = 0; i < q.columnCount(); ++i)
            row[q.columnName(i)] = q.value(i);
    }
    return row;
}

void fillRegistration(db::Connection& c, db::RoutineArgs& a, const QVariant& idEntidade)
{
    auto e = firstRow(c, QStringLiteral(
        "SELECT E.NOME, E.FANTASIA, E.CPF_CNPJ, E.RG_INSCRICAO, E.ENDERECO, E.NUMERO, E.COMPLEMENTO, "
        "       E.BAIRRO, E.CIDADE, E.CEP, E.UF, E.FONE, E.EMAIL, P.DESCRICAO PAIS, P.CODIGO_BACEN "
        "  FROM ZORVA_VEN.ENTIDADE E LEFT JOIN ZORVA_FIS.PAIS P ON P.ID_PAIS = E.ID_PAIS "
        " WHERE E.ID_ENTIDADE = :chave"), idEntidade);
    if (e.empty())
        throw db::DbError(QStringLiteral("ORA-20002: Entidade %1 não cadastrada.").arg(idEntidade.toString()));
    // The document as the register holds it, as the editor writes the issuer's: the number of
    // its digits only tells a person from a company.
    const QString document = e["CPF_CNPJ"].toString();
    const bool pessoaFisica = digitsOf(document).size() == 11;
    a[RazaoSocial] = e["NOME"];
    a[Fantasia] = e["FANTASIA"];
    a[Cnpj] = pessoaFisica ? QVariant() : textOrNull(document);
    a[Cpf] = pessoaFisica ? textOrNull(document) : QVariant();
    a[Inscricao] = pessoaFisica ? QVariant() : inscricaoOf(e["RG_INSCRICAO"]);
    a[Rg] = pessoaFisica ? e["RG_INSCRICAO"] : QVariant();
    a[Endereco] = e["ENDERECO"];
    a[Numero] = e["NUMERO"];
    a[Complemento] = e["COMPLEMENTO"];
    a[Bairro] = e["BAIRRO"];
    a[NomeCidade] = e["CIDADE"];
    a[Cep] = e["CEP"];
    a[Uf] = e["UF"];
    a[Fone] = e["FONE"];
    a[Email] = e["EMAIL"];
    a[NomePais] = e["PAIS"];
    a[PaisIbge] = e["CODIGO_BACEN"];
}

// The address of a place (delivery place or rural property) with its city, over the entity's.
// False when the place does not exist.
bool fillPlaceAddress(db::Connection& c, db::RoutineArgs& a, const QString& sql, const QVariant& id)
{
    auto p = firstRow(c, sql, id);
    if (p.empty())
        return false;
    for (const auto& [column, param] : {std::pair{"CEP", Cep}, {"ENDERECO", Endereco}, {"NUMERO", Numero},
                                        {"BAIRRO", Bairro}, {"CIDADE", NomeCidade}, {"UF", Uf}}) {
        a[param] = p[QLatin1String(column)];
    }
    a[Complemento] = QVariant();
    if (!p["TELEFONE"].isNull())
        a[Fone] = p["TELEFONE"];
    if (!p["INSCRICAO_ESTADUAL"].isNull())
        a[Inscricao] = inscricaoOf(p["INSCRICAO_ESTADUAL"]);
    return true;
}

// Delivery place or rural property, as the address type asks; the entity's own address when
// the type is 0 or the place is 0 or unknown.
void fillAddress(db::Connection& c, db::RoutineArgs& a)
{
    const qint64 tipo = a[TipoEndereco].toLongLong();
    const QVariant local = a[IdLocalEntrega].toLongLong() > 0 ? a[IdLocalEntrega] : QVariant();
    const QVariant propriedade = a[IdPropriedadeRural].toLongLong() > 0 ? a[IdPropriedadeRural] : QVariant();
    const bool localFound = tipo == LocalEntrega && !local.isNull()
        && fillPlaceAddress(c, a, QStringLiteral(
               "SELECT L.CEP, L.ENDERECO, L.NUMERO, L.BAIRRO, NVL(L.CIDADE, CI.DESCRICAO) CIDADE, "
               "       NVL(L.UF, CI.UF) UF, L.TELEFONE, NULL INSCRICAO_ESTADUAL "
               "  FROM ZORVA_FIN.LOCAL_ENTREGA L LEFT JOIN ZORVA_FIN.CIDADE CI ON CI.ID_CIDADE = L.CODIGO_CIDADE "
               " WHERE L.SEQUENCIAL_LOCAL_ENTREGA = :chave"), local);
    const bool propriedadeFound = tipo == PropriedadeRural && !propriedade.isNull()
        && fillPlaceAddress(c, a, QStringLiteral(
               "SELECT P.CEP, P.ENDERECO, P.NUMERO, P.BAIRRO, CI.DESCRICAO CIDADE, CI.UF, P.TELEFONE, "
               "       P.INSCRICAO_ESTADUAL "
               "  FROM ZORVA_PEC.PROPRIEDADE_RURAL P LEFT JOIN ZORVA_FIN.CIDADE CI ON CI.ID_CIDADE = P.ID_CIDADE "
               " WHERE P.ID_PROPRIEDADE_RURAL = :chave"), propriedade);
    a[TipoEndereco] = tipo;
    a[IdLocalEntrega] = localFound ? local.toLongLong() : 0;
    a[IdPropriedadeRural] = propriedadeFound ? propriedade.toLongLong() : 0;
}

// Official codes of the address's city and state.
void fillIbgeCodes(db::Connection& c, db::RoutineArgs& a)
{
    a[CidadeIbge] = Query::scalar(c, QStringLiteral(
        "SELECT MIN(CODIGO_MUNICIPIO_IBGE) FROM ZORVA_FIN.CIDADE WHERE UPPER(DESCRICAO) = UPPER(:cidade) AND UF = :uf"),
        {{QStringLiteral("cidade"), a[NomeCidade]}, {QStringLiteral("uf"), a[Uf]}});
    a[UfIbge] = Query::scalar(c, QStringLiteral("SELECT CODIGO_ORGAO_SEFAZ FROM ZORVA_MAT.ESTADO WHERE UF = :uf"),
                              {{QStringLiteral("uf"), a[Uf]}});
}

} // namespace

// In the entity id, the address type (0 own, 1 delivery place, 2 rural property) and the two
// place ids; out, in the same parameters, the entity's data and the address of that type, with
// the type and the place ids that apply (0: none). Text comes back as the register holds it,
// CNPJ and CPF included. An unknown entity is an error.
QVariant pkg_cte::buscaDadosEntidade(db::Connection& c, db::RoutineArgs& a)
{
    a.resize(std::max<size_t>(a.size(), ParamCount));
    fillRegistration(c, a, a[IdEntidade]);
    fillAddress(c, a);
    fillIbgeCodes(c, a);
    return {};
}

const QStringList& buscaDadosEntidadeParametros()
{
    static const QStringList names = {
        QStringLiteral("p_idEntidade"), QStringLiteral("p_RazaoSocial"), QStringLiteral("p_Fantasia"),
        QStringLiteral("p_CNPJ"), QStringLiteral("p_CPF"), QStringLiteral("p_Inscricao"), QStringLiteral("p_RG"),
        QStringLiteral("p_endereco"), QStringLiteral("p_bairro"), QStringLiteral("p_NomeCidade"),
        QStringLiteral("p_cep"), QStringLiteral("p_uf"), QStringLiteral("p_numero"), QStringLiteral("p_complemento"),
        QStringLiteral("p_uf_ibge"), QStringLiteral("p_nome_pais"), QStringLiteral("p_pais_ibge"),
        QStringLiteral("p_fone"), QStringLiteral("p_cidade_ibge"), QStringLiteral("p_tipo_endereco"),
        QStringLiteral("p_id_local_entrega"), QStringLiteral("p_id_propriedade_rural"), QStringLiteral("p_email"),
    };
    return names;
}

void pkg_cte::registerPartyData(db::RoutineRegistry& r)
{
    r.add("ZORVA_FIS.PKG_CTE.BUSCADADOSENTIDADE", buscaDadosEntidade,
          std::vector<db::ParamMode>(ParamCount, db::ParamMode::InOut));
}

} // namespace zorva::dbside
