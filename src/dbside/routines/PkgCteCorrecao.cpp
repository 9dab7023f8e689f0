// What the correction letters of a CT-e call in the database:
//
// ZORVA_FIS.PKG_FECHAMENTO.CONSULTA_FECHAMENTO(company, date, document kind, document id, book):
// 'S' when the company's period of the date is closed for the book ('I' fiscal, 'C'
// accounting: a row of ZORVA_FIS.FECHAMENTO_PERIODO for its month "MM/YYYY"), 'N' otherwise.
//
// ZORVA_FIS.PKG_CTE.GERAR_CORRECAO_CTE(letter id): applies the stored items of the letter to its
// CT-e, in the items' order. The item's field (TAG_CCE_CTE) says where the new value goes:
//   - "Veículo", "Motorista", "Seguro", "Documentos": the column of the CT-e's vehicle, driver,
//     insurance or document row whose key is the item's ID_ITEM_ALTERADO; vehicle items with key 0
//     add a vehicle to the CT-e, one row per item number (the CNPJ and CPF of the owner share
//     CNPJ_CPF_PROPRIETARIO; the property type "1"/"2" is stored "P"/"T");
//   - the three place groups: the CT-e's city (ID_CIDADE_LOCAL_EMISSAO, ID_CIDADE_INICIO_PRESTACAO,
//     ID_CIDADE_FIM_PRESTACAO) becomes the item's ID_ITEM_ALTERADO; the issuer's city columns take
//     their values;
//   - every other field (plain fields, addresses, parties, service type) names a column of the
//     CT-e row (the receiver's rural property is RECEBEDOR_ID_PROPRIEDADE).
// Numbers come in the items' fixed form (decimal comma), dates as "yyyy-mm-dd"; a negative id,
// property or city code stands for none and is stored empty. A letter that is not stored has no
// items and changes nothing; an item whose field has no row, or a field that names no column of
// its table, is an error, and nothing of the letter is applied.
#include "PkgCte.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"

#include <QDateTime>
#include <QMap>
#include <QRegularExpression>

namespace zorva::dbside {

namespace {

using db::Query;

QVariant consultaFechamento(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant fechado = Query::scalar(c, QStringLiteral(
        "SELECT 'S' FROM ZORVA_FIS.FECHAMENTO_PERIODO "
        " WHERE CODIGO_EMPRESA = :empresa AND TIPO = :tipo AND MES_ANO = TO_CHAR(:data, 'MM/YYYY')"),
        {{QStringLiteral("empresa"), db::argument(a, 0)}, {QStringLiteral("data"), db::argument(a, 1)},
         {QStringLiteral("tipo"), db::argument(a, 4)}});
    return fechado.isNull() ? QStringLiteral("N") : QStringLiteral("S");
}

[[noreturn]] void falha(const QString& texto)
{
    throw db::DbError(QStringLiteral("ORA-20001: ") + texto);
}

struct Item {
    QVariant idItem, grupo, tabela, campo, valor, numero, idAlterado;
};

// Fields stored as numbers, by the end of their code.
bool campoNumerico(const QString& campo)
{
    static const QRegularExpression numerico(QStringLiteral(
        "(CODIGO_IBGE|COD_IBGE|_CMUN|ID_PROPRIEDADE|ID_PROPRIEDADE_RURAL|TIPO_ENDERECO|ID_ENTIDADE|^TIPO_SERVICO|"
        "^CODIGO_EQUIPAMENTO|^TARA_KG|^CAPACIDADE_KG|^CAPACIDADE_M3|^RESPONSAVEL_SEGURO|^VALOR_CARGA|"
        "BASE_CALCULO_ICMS|^VALOR_ICMS|^VALOR_TOTAL|^CODIGO_NATUREZA_OPERACAO|^CFOP)$"));
    return numerico.match(campo).hasMatch();
}

QVariant valorDoItem(const QString& campo, const QVariant& valor)
{
    const QString texto = valor.toString().trimmed();
    if (texto.isEmpty())
        return {};
    if (campo == QLatin1String("DATA_EMISSAO")) {
        const QDate data = QDate::fromString(texto, QStringLiteral("yyyy-MM-dd"));
        if (!data.isValid())
            falha(QStringLiteral("Data \"%1\" inválida para o campo %2.").arg(texto, campo));
        return QDateTime(data, {});
    }
    if (!campoNumerico(campo))
        return texto;
    bool ok = false;
    const double numero = QString(texto).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        falha(QStringLiteral("Valor \"%1\" inválido para o campo %2.").arg(texto, campo));
    if (numero < 0)
        return {};
    return numero;
}

const QRegularExpression& nomeDeColuna()
{
    static const QRegularExpression coluna(QStringLiteral("^[A-Z][A-Z0-9_]{0,29}$"));
    return coluna;
}

void atualiza(db::Connection& c, const QString& tabela, const QString& chave, const QVariant& id, const QString& coluna,
              const QVariant& valor, const Item& item)
{
    if (!nomeDeColuna().match(coluna).hasMatch())
        falha(QStringLiteral("Campo \"%1\" do item %2 não existe no CTe.").arg(coluna, item.idItem.toString()));
    try {
        Query::run(c, QStringLiteral("UPDATE ZORVA_FIS.%1 SET %2 = :valor WHERE %3 = :id").arg(tabela, coluna, chave),
                   {{QStringLiteral("valor"), valor}, {QStringLiteral("id"), id}});
    } catch (const db::DbError& e) {
        if (e.message().contains(QLatin1String("no such column"), Qt::CaseInsensitive))
            falha(QStringLiteral("Campo \"%1\" do item %2 não existe no CTe.").arg(coluna, item.idItem.toString()));
        throw;
    }
}

// The CT-e's child row an item of a composite group changes: its table, key column and column.
struct Filho {
    QString tabela, chave, coluna;
};

bool filhoDoItem(const Item& item, Filho& filho)
{
    const QString grupo = item.grupo.toString();
    const QString campo = item.campo.toString();
    if (grupo == QStringLiteral("Veículo")) {
        const bool dono = campo == QLatin1String("CNPJ_PROPRIETARIO") || campo == QLatin1String("CPF_PROPRIETARIO");
        filho = {QStringLiteral("CTE_VEICULO"), QStringLiteral("ID_CTE_VEICULO"),
                 dono ? QStringLiteral("CNPJ_CPF_PROPRIETARIO") : campo};
    } else if (grupo == QLatin1String("Motorista")) {
        filho = {QStringLiteral("CTE_MOTORISTA"), QStringLiteral("ID_CTE_MOTORISTA"), campo};
    } else if (grupo == QLatin1String("Seguro")) {
        filho = {QStringLiteral("CTE_SEGURO"), QStringLiteral("ID_CTE_SEGURO"), campo};
    } else if (grupo == QLatin1String("Documentos")) {
        filho = {QStringLiteral("CTE_DOCUMENTO"), QStringLiteral("ID_CTE_DOCUMENTO"), campo};
    } else {
        return false;
    }
    return true;
}

// The CT-e's city column a place item sets, or empty when the item is no place item.
QString cidadeDoItem(const Item& item)
{
    const QString grupo = item.grupo.toString();
    if (grupo == QStringLiteral("Local Emissão"))
        return QStringLiteral("ID_CIDADE_LOCAL_EMISSAO");
    if (grupo == QStringLiteral("Local Início da Prestação"))
        return QStringLiteral("ID_CIDADE_INICIO_PRESTACAO");
    if (grupo == QStringLiteral("Local Final da Prestação"))
        return QStringLiteral("ID_CIDADE_FIM_PRESTACAO");
    return {};
}

void aplicaFilho(db::Connection& c, const QVariant& idCte, const Item& item, const Filho& filho,
                 QMap<qint64, qint64>& veiculosNovos)
{
    QVariant valor = valorDoItem(filho.coluna, item.valor);
    if (filho.coluna == QLatin1String("TIPO_PROPRIEDADE_VEICULO"))
        valor = valor.toString() == QLatin1String("2") ? QStringLiteral("T") : QStringLiteral("P");
    if (filho.coluna == QLatin1String("PLACA_VEICULO"))
        valor = valor.toString().remove(QLatin1Char('-')).remove(QLatin1Char(' ')).toUpper();
    QVariant id = item.idAlterado;
    if (filho.tabela == QLatin1String("CTE_VEICULO") && id.toLongLong() <= 0) {
        const qint64 numero = item.numero.toLongLong();
        if (!veiculosNovos.contains(numero)) {
            const qint64 novo = Query::scalar(c, QStringLiteral("SELECT ZORVA_FIS.SQ_CTE_VEICULO.NEXTVAL FROM DUAL")).toLongLong();
            Query::run(c, QStringLiteral("INSERT INTO ZORVA_FIS.CTE_VEICULO (ID_CTE_VEICULO, ID_CTE) VALUES (:id, :cte)"),
                       {{QStringLiteral("id"), novo}, {QStringLiteral("cte"), idCte}});
            veiculosNovos.insert(numero, novo);
        }
        id = veiculosNovos.value(numero);
    }
    if (id.toLongLong() <= 0)
        falha(QStringLiteral("O item %1 não indica a linha do CTe que corrige.").arg(item.idItem.toString()));
    const int mudadas = Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.%1 WHERE %2 = :id AND ID_CTE = :cte")
                                             .arg(filho.tabela, filho.chave),
                                      {{QStringLiteral("id"), id}, {QStringLiteral("cte"), idCte}})
                            .toInt();
    if (mudadas == 0)
        falha(QStringLiteral("A linha %1 corrigida pelo item %2 não pertence ao CTe.").arg(id.toString(), item.idItem.toString()));
    atualiza(c, filho.tabela, filho.chave, id, filho.coluna, valor, item);
}

QVariant gerarCorrecaoCte(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant idCce = db::argument(a, 0);
    const QVariant idCte = Query::scalar(c, QStringLiteral("SELECT ID_CTE FROM ZORVA_FIS.CTE_CCE WHERE ID_CTE_CCE = :id"),
                                         {{QStringLiteral("id"), idCce}});
    if (idCte.isNull())
        return {};

    std::vector<Item> itens;
    Query q(c, QStringLiteral(
        "SELECT I.ID_CTE_CCE_ITEM, T.ID_TAG_CCE_CTE, T.GRUPO_CTE, UPPER(TRIM(T.TABELA_CTE)) TABELA, "
        "       UPPER(TRIM(T.CAMPO_CTE)) CAMPO, I.VALOR_ALTERADO, I.NUMERO_ITEM_ALTERADO, I.ID_ITEM_ALTERADO "
        "  FROM ZORVA_FIS.CTE_CCE_ITEM I LEFT JOIN ZORVA_FIS.TAG_CCE_CTE T ON T.ID_TAG_CCE_CTE = I.ID_TAG_CCE_CTE "
        " WHERE I.ID_CTE_CCE = :id ORDER BY I.ID_CTE_CCE_ITEM"));
    q.bind(QStringLiteral("id"), idCce);
    q.exec();
    while (q.next()) {
        if (q.value(1).isNull())
            falha(QStringLiteral("Campo de correção do item %1 não cadastrado.").arg(q.value(0).toString()));
        itens.push_back({q.value(0), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6), q.value(7)});
    }

    db::TransactionGuard guard(c);
    QMap<qint64, qint64> veiculosNovos;
    for (const Item& item : itens) {
        Filho filho;
        if (filhoDoItem(item, filho)) {
            aplicaFilho(c, idCte, item, filho, veiculosNovos);
            continue;
        }
        const QString cidade = cidadeDoItem(item);
        if (!cidade.isEmpty()) {
            atualiza(c, QStringLiteral("CTE"), QStringLiteral("ID_CTE"), idCte, cidade,
                     item.idAlterado.toLongLong() > 0 ? item.idAlterado : QVariant(), item);
            if (cidade == QLatin1String("ID_CIDADE_LOCAL_EMISSAO"))
                atualiza(c, QStringLiteral("CTE"), QStringLiteral("ID_CTE"), idCte, item.campo.toString(),
                         valorDoItem(item.campo.toString(), item.valor), item);
            continue;
        }
        if (item.tabela.toString() != QLatin1String("CTE") && item.grupo.toString().left(8) != QStringLiteral("Endereço")
            && item.grupo.toString() != QLatin1String("Expedidor") && item.grupo.toString() != QLatin1String("Recebedor")
            && QString(item.grupo.toString()).remove(QLatin1Char(' ')) != QStringLiteral("TipodoServiço"))
            continue;
        QString coluna = item.campo.toString();
        if (coluna == QLatin1String("RECEBEDOR_ID_PROPRIEDADE_RURAL"))
            coluna = QStringLiteral("RECEBEDOR_ID_PROPRIEDADE");
        atualiza(c, QStringLiteral("CTE"), QStringLiteral("ID_CTE"), idCte, coluna, valorDoItem(coluna, item.valor), item);
    }
    guard.commit();
    return {};
}

} // namespace

void pkg_cte::registerCorrection(db::RoutineRegistry& r)
{
    r.add("ZORVA_FIS.PKG_FECHAMENTO.CONSULTA_FECHAMENTO", consultaFechamento);
    r.add("ZORVA_FIS.PKG_CTE.GERAR_CORRECAO_CTE", db::RoutineAccess::Writes, gerarCorrecaoCte);
}

} // namespace zorva::dbside
