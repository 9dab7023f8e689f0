/*
 * Builds the form for one cargo row of a CT-e and attaches the row rules to the editor's cargo
 * list. One table of six units feeds the lookup, the description column of the list's query and
 * the text saved with the row, so the three agree. A typed code passes through
 * edtUnidadeMedidaExit, which pads it and refreshes the description, and later through
 * Q_CteCargaBeforePost, which checks the row and fills TIPO_MEDIDA. ConfiguraConsulta is static,
 * so the list can be set up before the dialog exists.
 */
#include "U_CteDetalheCarga.h"

#include "U_Cte.h"
#include "platform/text/Format.h"

namespace zorva {

TF_CteDetalheCarga* F_CteDetalheCarga = nullptr;

namespace {

// The codes are text with a leading zero, the form in which the row stores them. The texts are
// pasted into SQL between single quotes with no escaping, so a new unit must not contain a quote.
const std::pair<const char*, const char*> kUnidades[] = {
    {"00", "M3"}, {"01", "KG"}, {"02", "TON"}, {"03", "UNIDADE"}, {"04", "LITROS"}, {"05", "MMBTU"},
};

// The six units as a constant list for the lookup: the code as a number and its text.
QString SqlUnidades()
{
    // The code is offered as a number: "05" becomes SELECT 5 "Código", 'MMBTU' "Descrição" FROM
    // DUAL. edtUnidadeMedidaExit is what pads it back to two digits.
    QStringList linhas;
    for (const auto& [codigo, texto] : kUnidades)
        linhas << QStringLiteral("SELECT %1 \"Código\", '%2' \"Descrição\" FROM DUAL")
                      .arg(QString::fromLatin1(codigo).toInt())
                      .arg(QLatin1String(texto));
    return linhas.join(QStringLiteral(" UNION ALL "));
}

QString DecodeUnidades()
{
    // Builds the pairs '00', 'M3', '01', 'KG' and so on. The DECODE has no default, so a code
    // outside the table gives a null description.
    QStringList pares;
    for (const auto& [codigo, texto] : kUnidades)
        pares << QStringLiteral("'%1', '%2'").arg(QLatin1String(codigo), QLatin1String(texto));
    return QStringLiteral("DECODE(C.CODIGO_UNIDADE_MEDIDA, %1) DESCRICAO_UNIDADE_MEDIDA").arg(pares.join(u", "));
}

// Writes a field only when the value is another: leaving a field unchanged changes nothing.
void Atualiza(db::Field& campo, const QString& valor)
{
    // The comparison is on text, so "5" and "05" differ and the padded code does get written.
    if (campo.AsString() != valor)
        campo.SetAsString(valor);
}

} // namespace

TF_CteDetalheCarga::TF_CteDetalheCarga(const ContextoLinhasCte& contexto, db::DataSource& DS_CteCarga)
    : TF_DetailGrid5(nullptr, QStringLiteral("F_CteDetalheCarga")), contexto_(contexto)
{
    setCaption(QStringLiteral("Detalhe CT-e Carga"));
    FichaCampos ficha = FichaCampos::DoFormulario(*this);
    QWidget* painel = ficha.painel();
    edtUnidadeMedida = CampoDados(painel, QStringLiteral("edtUnidadeMedida"), QStringLiteral("CODIGO_UNIDADE_MEDIDA"), true);
    btnPesquisaUnidadeMedida = BotaoPesquisa(painel, QStringLiteral("btnPesquisaUnidadeMedida"));
    txtUnidadeMedida = DescricaoDados(painel, QStringLiteral("txtUnidadeMedida"), QStringLiteral("DESCRICAO_UNIDADE_MEDIDA"));
    edtQuantidade = CampoDados(painel, QStringLiteral("edtQuantidade"), QStringLiteral("QUANTIDADE"));
    ficha.linha(QStringLiteral("Unidade Medida"), {edtUnidadeMedida, btnPesquisaUnidadeMedida, txtUnidadeMedida});
    ficha.linha(QStringLiteral("Quantidade"), {edtQuantidade});
    LigaControles(*this, DS_CteCarga);

    btnPesquisaUnidadeMedida->OnClick = ui::handler(this, &TF_CteDetalheCarga::btnPesquisaUnidadeMedidaClick);
    edtUnidadeMedida->OnExit = ui::handler(this, &TF_CteDetalheCarga::edtUnidadeMedidaExit);
    edtUnidadeMedida->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        edtUnidadeMedidaKeyDown(sender, key, shift);
    };
    // The list belongs to the editor, so these handlers are chained to its events instead of
    // assigned over them. They capture this dialog, which must therefore live as long as the list
    // can insert or post rows.
    db::Dataset& cargas = *DS_CteCarga.DataSet();
    db::Dataset::Chain(cargas.AfterInsert, [this](db::Dataset& d) { Q_CteCargaAfterInsert(d); });
    db::Dataset::Chain(cargas.BeforePost, [this](db::Dataset& d) { Q_CteCargaBeforePost(d); });
    FirstTabField = edtUnidadeMedida;
}

void TF_CteDetalheCarga::ConfiguraConsulta(db::Dataset& Q_CteCarga, db::UpdateSql& UPD_CteCarga)
{
    // DESCRICAO_UNIDADE_MEDIDA is computed by the query and stays out of the columns to write; the
    // stored text is TIPO_MEDIDA.
    DefineGrupo(Q_CteCarga, UPD_CteCarga,
                EscritaPorChave({QStringLiteral("SELECT C.ID_CTE_CARGA, C.ID_CTE, C.CODIGO_UNIDADE_MEDIDA, "
                                                "C.QUANTIDADE, C.TIPO_MEDIDA,"),
                                 QStringLiteral("       ") + DecodeUnidades(),
                                 QStringLiteral("  FROM ZORVA_FIS.CTE_CARGA C"),
                                 QStringLiteral(" WHERE C.ID_CTE = :ID_CTE"),
                                 QStringLiteral(" ORDER BY C.ID_CTE_CARGA")},
                                QStringLiteral("ZORVA_FIS.CTE_CARGA"), QStringLiteral("ID_CTE_CARGA"),
                                {QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("QUANTIDADE"),
                                 QStringLiteral("TIPO_MEDIDA")}));
}

QString TF_CteDetalheCarga::DescricaoUnidadeMedida(const QString& codigo)
{
    // The match is exact, with no trimming or padding: "05" is found, "5" is not.
    for (const auto& [unidade, texto] : kUnidades)
        if (codigo == QLatin1String(unidade))
            return QString::fromLatin1(texto);
    return {};
}

void TF_CteDetalheCarga::Q_CteCargaAfterInsert(db::Dataset& DataSet)
{
    ChavesNovaLinha(DataSet, *contexto_.cte, QStringLiteral("ID_CTE_CARGA"), QStringLiteral("ZORVA_FIS.sq_cte_carga"));
}

void TF_CteDetalheCarga::Q_CteCargaBeforePost(db::Dataset& DataSet)
{
    // The unit is checked before the quantity, so a row lacking both reports the unit first.
    const QString unidade = DataSet.FieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).AsString();
    if (unidade.trimmed().isEmpty())
        Recusa(QStringLiteral("ATENÇÃO: É necessário informar a unidade de medida!"), ui::mtInformation);
    if (DataSet.FieldByName(QStringLiteral("QUANTIDADE")).AsFloat() <= 0)
        Recusa(QStringLiteral("ATENÇÃO: É necessário informar a quantidade!"), ui::mtInformation);
    // Taken again at each post, so the text follows a changed unit: going from "01" to "02"
    // replaces KG with TON.
    const QString tipo = DescricaoUnidadeMedida(unidade);
    if (!tipo.isEmpty())
        DataSet.FieldByName(QStringLiteral("TIPO_MEDIDA")).SetAsString(tipo);
}

void TF_CteDetalheCarga::btnPesquisaUnidadeMedidaClick(QObject*)
{
    contexto_.console->btnPesquisa(SqlUnidades(), edtUnidadeMedida, true);
}

void TF_CteDetalheCarga::edtUnidadeMedidaExit(QObject*)
{
    // A blank box returns before anything is written; Q_CteCargaBeforePost is what refuses a
    // missing unit.
    db::Field* unidade = edtUnidadeMedida->Field();
    const QString digitada = unidade->AsString().trimmed();
    if (digitada.isEmpty())
        return;
    // The code is padded before the description is looked up, because the table holds only
    // two-digit codes. "5" becomes "05" and shows MMBTU; "7" becomes "07" and shows an empty
    // description.
    Atualiza(*unidade, text::FormatFloat(QStringLiteral("00"), text::StrToInt(digitada)));
    Atualiza(*txtUnidadeMedida->Field(), DescricaoUnidadeMedida(unidade->AsString()));
}

void TF_CteDetalheCarga::edtUnidadeMedidaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    contexto_.console->ApertaF3(Key, btnPesquisaUnidadeMedida);
}

} // namespace zorva
