// The database side of the NF-e road of the manager screen: the emission-mode setter, the
// carrier rule check, the denial, the cancellation, the regeneration and the boleto's typeable
// line of ZORVA_NFE.PKG_NOTA_FISCAL (its items' through PKG_ITEM_NOTA), the invoicing
// undo of ZORVA_VEN.PKG_NOTA_SAIDA and the Supplier Pay steps of ZORVA_VEN.PKG_SUPPLIER_PAY.
#include "StandIns.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QHash>

namespace zorva::dbside {

namespace {

using db::Query;

QVariant id(db::RoutineArgs& a, int i = 0)
{
    return db::argument(a, i);
}

void exigirNota(db::Connection& c, const QVariant& nota)
{
    if (Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id"),
                      {{QStringLiteral("id"), nota}})
            .toInt()
        == 0)
        throw db::DbError(QStringLiteral("ORA-20001: Nota fiscal %1 não encontrada.").arg(nota.toString()));
}

// setarformaemissao(p_id_nota, p_forma_emissao, p_justificativa): the NF-e's mode; a contingency
// mode keeps the moment and the reason, the normal mode clears them.
QVariant setarFormaEmissao(db::Connection& c, db::RoutineArgs& a)
{
    exigirNota(c, id(a));
    const bool normal = db::argument(a, 1).toInt() == 1;
    Query::run(c,
               QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET FORMA_EMISSAO = :forma, "
                              "DATA_CONTINGENCIA = CASE WHEN :normal = 1 THEN NULL ELSE SYSDATE END, "
                              "JUSTIFICATIVA_CONTINGENCIA = CASE WHEN :normal = 1 THEN NULL ELSE :justificativa END "
                              "WHERE ID_NOTA_FISCAL = :id"),
               {{QStringLiteral("forma"), db::argument(a, 1)},
                {QStringLiteral("normal"), normal ? 1 : 0},
                {QStringLiteral("justificativa"), db::argument(a, 2)},
                {QStringLiteral("id"), id(a)}});
    return {};
}

// validaregratransportadora(id_nota): an exit NF-e whose freight is paid by the issuer or the
// recipient (modes 0 and 1) names its carrier.
QVariant validaRegraTransportadora(db::Connection& c, db::RoutineArgs& a)
{
    const QVariant falta = Query::scalar(
        c,
        QStringLiteral("SELECT COUNT(*) FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id AND TIPO_DOCUMENTO = 1 "
                       "AND MODALIDADE_FRETE IN (0, 1) AND CPF_CNPJ_TRANS IS NULL AND SEQUENCIAL_TRANSPORTADORA IS NULL"),
        {{QStringLiteral("id"), id(a)}});
    if (falta.toInt() > 0)
        throw db::DbError(QStringLiteral("ORA-20010: Informe a transportadora da nota fiscal."));
    return {};
}

// denegar_nfe_facade(id_nota): the NF-e is denied ("G").
QVariant denegarNFe(db::Connection& c, db::RoutineArgs& a)
{
    exigirNota(c, id(a));
    Query::run(c, QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'G' WHERE ID_NOTA_FISCAL = :id"),
               {{QStringLiteral("id"), id(a)}});
    return {};
}

// cancelar_nfe(id_nota, reimprime_nota, justificativa, data_cancelamento, motivo_cancelamento,
// id_recepcao_fisica, sequencia_pedido_destino): the NF-e keeps its justification and
// cancellation date; the stock, ledger and order reversals of the real package lie outside the
// module. Its state is written by the caller.
QVariant cancelarNFe(db::Connection& c, db::RoutineArgs& a)
{
    exigirNota(c, id(a));
    Query::run(c,
               QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET JUSTIFICATIVA_CANCELAMENTO = :justificativa, "
                              "DATA_CANCELAMENTO = NVL(DATA_CANCELAMENTO, :data) WHERE ID_NOTA_FISCAL = :id"),
               {{QStringLiteral("justificativa"), db::argument(a, 2)},
                {QStringLiteral("data"), db::argument(a, 3)},
                {QStringLiteral("id"), id(a)}});
    return {};
}

// linha_digitavel_nota(id_nota): the typeable line of the boleto of the NF-e's receivable title
// (a title of its outgoing note, or of the note's order when raised on the order); NULL while no
// boleto was generated.
QVariant linhaDigitavelNota(db::Connection& c, db::RoutineArgs& a)
{
    return Query::scalar(c,
                         QStringLiteral("SELECT MAX(t.linha_digitavel_boleto) FROM ZORVA_MAT.NOTA_SAIDA ns\n"
                                        "  JOIN ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER rt ON rt.sequencial_nota = ns.sequencial_nota\n"
                                        "    OR (rt.sequencial_nota IS NULL AND rt.numero_pedido = ns.numero_pedido)\n"
                                        "  JOIN ZORVA_FIN.TITULO_RECEBER t ON t.sequencial_titulo_receber = rt.sequencial_titulo_receber\n"
                                        " WHERE ns.id_nota_fiscal = :id"),
                         {{QStringLiteral("id"), id(a)}});
}

// DESFAZER_FATURAMENTO(seq_romaneio, sequencial_pedido): the order's outgoing notes of the loading
// list and their NF-es in typing go; the order is no longer invoiced.
QVariant desfazerFaturamento(db::Connection& c, db::RoutineArgs& a)
{
    const std::vector<std::pair<QString, QVariant>> p{{QStringLiteral("romaneio"), db::argument(a, 0)},
                                                      {QStringLiteral("pedido"), db::argument(a, 1)}};
    const QString notas = QStringLiteral(
        "SELECT ID_NOTA_FISCAL FROM ZORVA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :romaneio AND NUMERO_PEDIDO = :pedido");
    Query::run(c, QStringLiteral("DELETE FROM ZORVA_NFE.NOTA_FISCAL WHERE SITUACAO = 'D' AND ID_NOTA_FISCAL IN (") + notas
                      + QLatin1Char(')'),
               p);
    Query::run(c, QStringLiteral("DELETE FROM ZORVA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :romaneio AND NUMERO_PEDIDO = :pedido"),
               p);
    return {};
}

// The Supplier Pay steps talk to the credit service from the database; here each ends without
// error, and the cancellation records its date on the NF-e.
QVariant supplierPayOk(db::Connection& c, db::RoutineArgs& a)
{
    exigirNota(c, id(a));
    return {};
}

QVariant supplierPayCancelar(db::Connection& c, db::RoutineArgs& a)
{
    exigirNota(c, id(a));
    Query::run(c, QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SUPPLIER_PAY_DATA_CANCELADA = SYSDATE WHERE ID_NOTA_FISCAL = :id"),
               {{QStringLiteral("id"), id(a)}});
    return {};
}

// gerar_nfe(sequencial_nota, origem, flag): the NF-e of a note is built again from the note it
// came from. The ERP's notes it reads lie outside the module; here the NF-e must exist and
// nothing the module reads changes.
QVariant gerarNFe(db::Connection& c, db::RoutineArgs& a)
{
    if (Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_NFE.NOTA_FISCAL WHERE SEQUENCIAL_NOTA = :seq AND ORIGEM = :origem"),
                      {{QStringLiteral("seq"), db::argument(a, 0)}, {QStringLiteral("origem"), db::argument(a, 1)}})
            .toInt()
        == 0)
        throw db::DbError(QStringLiteral("ORA-20002: Nota %1 de origem %2 não encontrada.")
                              .arg(db::argument(a, 0).toString(), db::argument(a, 1).toString()));
    return {};
}

} // namespace

void registerPkgNotaFiscal(db::RoutineRegistry& r)
{
    using db::RoutineAccess;
    // The name of an NF-e emission mode code; NULL for a code it does not know.
    r.add("ZORVA_NFE.DESCRICAO_FORMA_EMISSAO", [](db::Connection&, db::RoutineArgs& a) {
        static const QHash<int, QString> nomes{{1, QStringLiteral("Normal")}, {2, QStringLiteral("Contingência FS")},
                                               {3, QStringLiteral("SCAN")},   {4, QStringLiteral("EPEC")},
                                               {5, QStringLiteral("FS-DA")},  {6, QStringLiteral("SVC-AN")},
                                               {7, QStringLiteral("SVC-RS")}};
        const QVariant codigo = db::argument(a, 0);
        return codigo.isNull() || !nomes.contains(codigo.toInt()) ? QVariant() : QVariant(nomes.value(codigo.toInt()));
    });
    r.add("ZORVA_NFE.PKG_NOTA_FISCAL.SETARFORMAEMISSAO", RoutineAccess::Writes, setarFormaEmissao);
    r.add("ZORVA_NFE.PKG_NOTA_FISCAL.VALIDAREGRATRANSPORTADORA", validaRegraTransportadora);
    r.add("ZORVA_NFE.PKG_NOTA_FISCAL.DENEGAR_NFE_FACADE", RoutineAccess::Writes, denegarNFe);
    r.add("ZORVA_NFE.PKG_NOTA_FISCAL.CANCELAR_NFE", RoutineAccess::Writes, cancelarNFe);
    r.add("ZORVA_NFE.PKG_NOTA_FISCAL.GERAR_NFE", RoutineAccess::Writes, gerarNFe);
    r.add("ZORVA_NFE.PKG_NOTA_FISCAL.LINHA_DIGITAVEL_NOTA", linhaDigitavelNota);
    // gerar_item_nfe(id_item, origem, flag): the NF-e item of a note's item, built again with its
    // note; nothing the module reads changes.
    r.add("ZORVA_NFE.PKG_ITEM_NOTA.GERAR_ITEM_NFE", RoutineAccess::Writes, [](db::Connection&, db::RoutineArgs&) { return QVariant(); });
    r.add("ZORVA_VEN.PKG_NOTA_SAIDA.DESFAZER_FATURAMENTO", RoutineAccess::Writes, desfazerFaturamento);
    r.add("ZORVA_VEN.PKG_SUPPLIER_PAY.REVALIDARPREAUTORIZACAO", supplierPayOk);
    r.add("ZORVA_VEN.PKG_SUPPLIER_PAY.ENVIARFATURAMENTO", supplierPayOk);
    r.add("ZORVA_VEN.PKG_SUPPLIER_PAY.SOLICITARBOLETOS", supplierPayOk);
    r.add("ZORVA_VEN.PKG_SUPPLIER_PAY.CANCELARFATURAMENTO", RoutineAccess::Writes, supplierPayCancelar);
}

} // namespace zorva::dbside
