// The trip and MDF-e tabs beside a loading list or a trip: a loading list whose invoices were
// carried on a trip shows that trip's CT-es, and the MDF-es of the loading list (or of its master
// list) and of the trip show on the MDF-e tab, each tab only when it has documents.
//
// Both lists keep the shape of their own pages (the CT-e list and the MDF-e list): only their
// key-list condition gives way to the loading list's or the trip's.
#include "edoc/eDoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "shell/U_FuncoesBD.h"

#include <stdexcept>

namespace zorva {

namespace {

const char* const kCondicaoListaCTe = "c.id_cte IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = :chave)";
const char* const kCondicaoListaMDFe = "m.id_mdfe IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 16)";

// The CT-es of the trip orders whose exit invoice belongs to the loading list.
const char* const kCondicaoViagemCteNfe =
    "c.id_cte IN (SELECT p.id_cte FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO p\n"
    "               JOIN ZORVA_FIS.CTE x ON x.id_cte = p.id_cte\n"
    "               JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.sequencial_nota = x.sequencial_nota_saida\n"
    "              WHERE ns.sequencial_romaneio = :sequencial_romaneio)";

// The trip of a loading list (Q_VerificaFat_NFe_CTe of the linking).
const char* const kSqlViagemRomaneio =
    "SELECT MIN(p.id_cte_viagem) FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO p\n"
    "  JOIN ZORVA_FIS.CTE x ON x.id_cte = p.id_cte\n"
    "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.sequencial_nota = x.sequencial_nota_saida\n"
    " WHERE ns.sequencial_romaneio = :sequencial_romaneio";

// The MDF-es of the loading list (of its master list when it has one) and of the trip.
const char* const kCondicaoMDFeRomaneioViagem =
    "(m.sequencial_romaneio IN (SELECT NVL(r.sequencial_romaneio_mestre, r.sequencial_romaneio) FROM ZORVA_VEN.ROMANEIO r\n"
    "                            WHERE r.sequencial_romaneio = :sequencial_romaneio)\n"
    "    OR m.id_mdfe IN (SELECT d.id_mdfe FROM ZORVA_FIS.MDFE_DOCUMENTO d\n"
    "                       JOIN ZORVA_FIS.CTE c ON c.id_cte = d.id_cte\n"
    "                      WHERE c.id_cte_viagem = :id_cte_viagem))";

// A page's list text with its key-list condition replaced by the linking one (once: a text
// already linked keeps its condition and takes new parameters).
void ligarLista(db::Dataset& lista, const char* condicaoPagina, const char* condicaoLigacao)
{
    QString texto = lista.SQL.Text();
    const QString ligacao = QString::fromUtf8(condicaoLigacao);
    if (texto.contains(ligacao))
        return;
    const QString pagina = QString::fromUtf8(condicaoPagina);
    if (!texto.contains(pagina))
        throw std::logic_error("a linked list has lost its key-list condition");
    lista.Close();
    lista.SQL.SetText(texto.replace(pagina, ligacao));
}

} // namespace

void TF_eDoc::verificarViagemRomaneio(double sequencialRomaneio)
{
    const QVariant viagem = db::Query::scalar(BaseDados(), QString::fromUtf8(kSqlViagemRomaneio),
                                              {{QStringLiteral("sequencial_romaneio"), qint64(sequencialRomaneio)}});
    if (viagem.isNull())
        return;
    v_id_viagem_romaneio = viagem.toInt();
    v_sequencial_romaneio_viagem = int(sequencialRomaneio);

    // habilitaEdoc_Nfe_Cte: the trip list takes the CT-e list's text for this loading list.
    if (Q_Viagem->SQL.Text().trimmed().isEmpty())
        Q_Viagem->SQL.SetText(Q_Cte->SQL.Text());
    ligarLista(*Q_Viagem, kCondicaoListaCTe, kCondicaoViagemCteNfe);
    Q_Viagem->Close();
    Q_Viagem->ParamByName(QStringLiteral("sequencial_romaneio")).SetValue(qint64(sequencialRomaneio));
    Q_Viagem->Open();
    if (!Q_Viagem->IsEmpty())
        TabSheetViagem->setTabVisible(true);
}

void TF_eDoc::verificarMDFeViagem(double idViagem)
{
    // The loading list in view, while its tab shows; from a trip alone, none.
    const qint64 romaneio = TabSheetRomaneio->TabVisible() && Q_Romaneio->Active() && !Q_Romaneio->IsEmpty()
        ? qint64(Q_Romaneio->FieldByName(QStringLiteral("sequencial_romaneio")).AsFloat())
        : 0;
    const std::vector<std::pair<QString, QVariant>> parametros = {{QStringLiteral("sequencial_romaneio"), romaneio},
                                   {QStringLiteral("id_cte_viagem"), qint64(idViagem)}};
    // Q_VerificaFatVia_MDFe: any MDF-e of the loading list or of the trip.
    const int mdfes = db::Query::scalar(BaseDados(),
                                        QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.MDFE m WHERE ")
                                            + QString::fromUtf8(kCondicaoMDFeRomaneioViagem),
                                        parametros)
                          .toInt();
    if (mdfes == 0)
        return;

    // habilitaEdocViagem: the MDF-e list for the same loading list and trip.
    ligarLista(*Q_MDFe, kCondicaoListaMDFe, kCondicaoMDFeRomaneioViagem);
    Q_MDFe->Close();
    Q_MDFe->ParamByName(QStringLiteral("sequencial_romaneio")).SetValue(romaneio);
    Q_MDFe->ParamByName(QStringLiteral("id_cte_viagem")).SetValue(qint64(idViagem));
    Q_MDFe->Open();
    if (!Q_MDFe->IsEmpty())
        TabSheetMDFe->setTabVisible(true);
}

} // namespace zorva
