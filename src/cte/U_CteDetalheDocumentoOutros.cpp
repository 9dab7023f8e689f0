/*
 * Runs the dialog and the row rules for carried documents recorded by number, date and total
 * value. ConfiguraConsulta gives the list its statements, and the constructor builds and binds the
 * controls and hooks the rules on the list's dataset, which must already be assigned to the data
 * source. An insert then sets keys and defaults, a post is refused while number, issue date or
 * total is lacking, and the document pages are set up again after an opening, post or delete.
 */
#include "U_CteDetalheDocumentoOutros.h"

#include "shell/U_FuncoesBD.h"
#include "platform/text/Format.h"

namespace zorva {

TF_CteDetalheDocumentoOutros* F_CteDetalheDocumentoOutros = nullptr;

namespace {

// The number is text: one that reads as the number 0 ("0", "000") counts as not given.
bool NumeroAusente(const db::Field& numero)
{
    double valor = 0;
    const QString texto = numero.AsString().trimmed();
    // Text that does not parse as a number, such as "A-12", counts as given; only blank text and a
    // numeric zero are taken as absent.
    return texto.isEmpty() || (text::TryStrToFloat(texto, valor) && valor == 0);
}

} // namespace

// The controls are created without a data source, so LigaControles has to follow the last of them.
// The handlers hooked below hold this dialog's address, so it must live as long as the dataset can
// fire them.
TF_CteDetalheDocumentoOutros::TF_CteDetalheDocumentoOutros(const ContextoLinhasCte& contexto,
                                                           db::DataSource& DS_CteDocumentosOutros)
    : TF_DetailGrid5(nullptr, QStringLiteral("F_CteDetalheDocumentoOutros")), contexto_(contexto)
{
    setCaption(QStringLiteral("Detalhes CT-e Documentos"));
    FichaCampos ficha = FichaCampos::DoFormulario(*this);
    QWidget* painel = ficha.painel();
    edtNumero = CampoDados(painel, QStringLiteral("edtNumero"), QStringLiteral("NUMERO"));
    edtDataEmissao = ControleDados<ui::TcxDBDateEdit>(painel, QStringLiteral("edtDataEmissao"), nullptr,
                                                      QStringLiteral("DATA_EMISSAO"));
    edtValorTotal = CampoDados(painel, QStringLiteral("edtValorTotal"), QStringLiteral("VALOR_TOTAL"));
    edtDataPrevisaoEntrega = ControleDados<ui::TcxDBDateEdit>(painel, QStringLiteral("edtDataPrevisaoEntrega"),
                                                              nullptr, QStringLiteral("DATA_PREVISAO_ENTREGA"));
    ficha.linha(QStringLiteral("Número"), {edtNumero});
    ficha.linha(QStringLiteral("Data Emissão"), {edtDataEmissao});
    ficha.linha(QStringLiteral("Valor Total"), {edtValorTotal});
    ficha.linha(QStringLiteral("Data Previsão Entrega"), {edtDataPrevisaoEntrega});
    LigaControles(*this, DS_CteDocumentosOutros);

    db::Dataset& outros = *DS_CteDocumentosOutros.DataSet();
    const auto depois = [this](db::Dataset& d) { Q_CteDocumentosOutrosAfterChange(d); };
    db::Dataset::Chain(outros.AfterOpen, depois);
    db::Dataset::Chain(outros.AfterPost, depois);
    db::Dataset::Chain(outros.AfterDelete, depois);
    db::Dataset::Chain(outros.AfterInsert, [this](db::Dataset& d) { Q_CteDocumentosOutrosAfterInsert(d); });
    db::Dataset::Chain(outros.BeforePost, [this](db::Dataset& d) { Q_CteDocumentosOutrosBeforePost(d); });
    FirstTabField = edtNumero;
}

// Selects the same rows as the list in TF_CteDetalheDocumento, those of the CT-e without an access
// key, but with fewer columns. DATA_PREVISAO_ENTREGA is written here, while that list only reads
// it.
void TF_CteDetalheDocumentoOutros::ConfiguraConsulta(db::Dataset& Q_CteDocumentosOutros,
                                                     db::UpdateSql& UPD_CteDocumentosOutros)
{
    DefineGrupo(Q_CteDocumentosOutros, UPD_CteDocumentosOutros,
                EscritaPorChave({QStringLiteral("SELECT ID_CTE_DOCUMENTO, ID_CTE, MODELO_DOCUMENTO, NUMERO, DATA_EMISSAO,"),
                                 QStringLiteral("       VALOR_TOTAL, DATA_PREVISAO_ENTREGA"),
                                 QStringLiteral("  FROM ZORVA_FIS.CTE_DOCUMENTO"),
                                 QStringLiteral(" WHERE ID_CTE = :ID_CTE"),
                                 QStringLiteral("   AND NFE_CHAVE_ACESSO IS NULL"),
                                 QStringLiteral(" ORDER BY ID_CTE_DOCUMENTO")},
                                QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"), QStringLiteral("ID_CTE_DOCUMENTO"),
                                {QStringLiteral("MODELO_DOCUMENTO"), QStringLiteral("NUMERO"),
                                 QStringLiteral("DATA_EMISSAO"), QStringLiteral("VALOR_TOTAL"),
                                 QStringLiteral("DATA_PREVISAO_ENTREGA")}));
}

void TF_CteDetalheDocumentoOutros::Q_CteDocumentosOutrosAfterInsert(db::Dataset& DataSet)
{
    ChavesNovaLinha(DataSet, *contexto_.cte, QStringLiteral("ID_CTE_DOCUMENTO"), QStringLiteral("ZORVA_FIS.sq_cte_documento"));
    DataSet.FieldByName(QStringLiteral("MODELO_DOCUMENTO"))
        .SetValue(contexto_.cte->FieldByName(QStringLiteral("REMETENTE_MODELO_DOCUMENTO")).Value());
    // Only the day is kept: a server time of 14:35 becomes 00:00 of the same date. The user can
    // still change it in the dialog.
    DataSet.FieldByName(QStringLiteral("DATA_EMISSAO")).SetAsDateTime(DataHoraServidor().date().startOfDay());
}

// The checks run in the order number, date, total, and the first that fails decides the message.
// The total is compared with exactly 0, so any other value passes, a negative one included.
void TF_CteDetalheDocumentoOutros::Q_CteDocumentosOutrosBeforePost(db::Dataset& DataSet)
{
    if (NumeroAusente(DataSet.FieldByName(QStringLiteral("NUMERO"))))
        Recusa(QStringLiteral("Atenção! O Numero do documento deve ser informado."), ui::mtWarning);
    if (DataSet.FieldByName(QStringLiteral("DATA_EMISSAO")).IsNull())
        Recusa(QStringLiteral("Atenção! A Data Emissão do documento deve ser informada."), ui::mtWarning);
    if (DataSet.FieldByName(QStringLiteral("VALOR_TOTAL")).AsFloat() == 0)
        Recusa(QStringLiteral("Atenção! O Valor Total do documento deve ser Informado."), ui::mtWarning);
}

void TF_CteDetalheDocumentoOutros::Q_CteDocumentosOutrosAfterChange(db::Dataset&)
{
    // The callback is optional, and calling an empty std::function would throw.
    if (contexto_.configuraAbasDocumentos)
        contexto_.configuraAbasDocumentos();
}

} // namespace zorva
