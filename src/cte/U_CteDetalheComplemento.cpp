/*
 * Builds the form for one complement row of a CT-e, together with a second, dependent list holding
 * the components of its value. The complement rows live in the editor's dataset, while the
 * components have their own dataset, reopened for the current complement each time the form is
 * shown. Choosing an expense type first saves a complement still being edited, then starts or
 * edits a component, which goes to the database when it is posted. The Simples Nacional box
 * decides whether the ICMS group can be edited.
 */
#include "U_CteDetalheComplemento.h"

#include "DialogosCte.h"
#include "U_Cte.h"
#include "U_CteApoio.h"
#include "shell/C_PesquisaGlobal5.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"

namespace zorva {

// The constructor does not set this pointer; whoever creates the dialog assigns it.
TF_CteDetalheComplemento* F_CteDetalheComplemento = nullptr;

namespace {

constexpr int kContendo = 3;

// The fields of the complement shown with two decimals; the two rates are among them. Each name
// must also be in the column list of ConfiguraConsulta, since Q_CteComplementoAfterOpen looks them
// up by name.
const char* const kValores[] = {"VALOR", "BASE_CALCULO_ICMS", "ALIQUOTA_ICMS", "ALIQUOTA_REDUCAO_ICMS", "VALOR_ICMS"};

// The inner join supplies the description for the grid, so a component appears only if its expense
// type exists. The description belongs to the other table and is not written back, which is why
// escolheDespesa fills it in by hand.
const QStringList kSqlComponentes = {
    QStringLiteral("SELECT C.ID_CTE_COMPLEMENTO_COMPONENTE, C.ID_CTE_COMPLEMENTO, C.SEQUENCIAL_TIPO_DESPESA, C.VALOR,"),
    QStringLiteral("       T.DESCRICAO DESCRICAO_TIPO_DESPESA"),
    QStringLiteral("  FROM ZORVA_FIS.CTE_COMPLEMENTO_COMPONENTE C"),
    QStringLiteral("  JOIN ZORVA_FRO.TIPO_DESPESA T ON T.SEQUENCIAL_TIPO_DESPESA = C.SEQUENCIAL_TIPO_DESPESA"),
    QStringLiteral(" WHERE C.ID_CTE_COMPLEMENTO = :ID_CTE_COMPLEMENTO"),
    QStringLiteral(" ORDER BY C.ID_CTE_COMPLEMENTO_COMPONENTE"),
};

const QString kSqlTiposDespesa = QStringLiteral(
    "SELECT SEQUENCIAL_TIPO_DESPESA \"Código\", DESCRICAO \"Descrição\"\n"
    "  FROM ZORVA_FRO.TIPO_DESPESA\n"
    " ORDER BY SEQUENCIAL_TIPO_DESPESA");

const QString kSqlSituacoes = QStringLiteral(
    "SELECT CODIGO_SITUACAO_TRIBUTARIA \"Código\", DESCRICAO \"Descrição\"\n"
    "  FROM ZORVA_FIS.SITUACAO_TRIBUTARIA\n"
    " ORDER BY CODIGO_SITUACAO_TRIBUTARIA");

} // namespace

// The complement dataset is taken from the data source once, here, so the source must already have
// its dataset, and a dataset set on it later would not be followed.
TF_CteDetalheComplemento::TF_CteDetalheComplemento(const ContextoLinhasCte& contexto, db::DataSource& DS_CteComplemento)
    : TF_DetailGrid5(nullptr, QStringLiteral("F_CteDetalheComplemento")), contexto_(contexto),
      complementos_(DS_CteComplemento.DataSet())
{
    setCaption(QStringLiteral("Detalhes CT-e Complemento"));
    // The component dataset and its data source come before the controls because criaValores hands
    // the data source to the grid.
    Q_ComplementoComponente = new db::Dataset(this);
    Q_ComplementoComponente->setObjectName(QStringLiteral("Q_ComplementoComponente"));
    UPD_ComplementoComponente = new db::UpdateSql(this);
    // The last argument names ID_CTE_COMPLEMENTO because these rows hang from a complement and not
    // directly from the CT-e.
    DefineGrupo(*Q_ComplementoComponente, *UPD_ComplementoComponente,
                EscritaPorChave(kSqlComponentes, QStringLiteral("ZORVA_FIS.CTE_COMPLEMENTO_COMPONENTE"),
                                QStringLiteral("ID_CTE_COMPLEMENTO_COMPONENTE"),
                                {QStringLiteral("SEQUENCIAL_TIPO_DESPESA"), QStringLiteral("VALOR")},
                                QStringLiteral("ID_CTE_COMPLEMENTO")));
    DS_ComplementoComponente = new db::DataSource(this);
    DS_ComplementoComponente->SetDataSet(Q_ComplementoComponente);

    FichaCampos ficha = FichaCampos::DoFormulario(*this);
    criaControles(*ficha.painel());
    LigaControles(*this, DS_CteComplemento);
    // Must follow criaControles, since it dereferences the buttons and boxes created there.
    ligaEventos(*complementos_);
    FirstTabField = edtChaveAcessoComplemento;
}

void TF_CteDetalheComplemento::criaControles(QWidget& painel)
{
    // The rows are added from top to bottom in the order of these calls. criaValores and criaIcms
    // each return a filled group box, which takes a whole row here.
    FichaCampos ficha(painel);
    edtChaveAcessoComplemento = CampoDados(&painel, QStringLiteral("edtChaveAcessoComplemento"),
                                           QStringLiteral("CHAVE_ACESSO_COMPLEMENTO"));
    ficha.linha(QStringLiteral("Chave Acesso CT-e Complementado"), {edtChaveAcessoComplemento});
    ficha.inteira(criaValores(painel));
    ficha.inteira(criaIcms(painel));
    ckbSimplesNacional = MarcaDados(&painel, QStringLiteral("ckbSimplesNacional"), QStringLiteral("Simples Nacional"),
                                    nullptr, QStringLiteral("SIMPLES_NACIONAL_ICMS"));
    ficha.inteira(ckbSimplesNacional);
}

QWidget* TF_CteDetalheComplemento::criaValores(QWidget& painel)
{
    auto* caixa = new ui::TGroupBox(&painel, QStringLiteral("gbValores"), QStringLiteral("Valores Prestação Serviço"));
    FichaCampos ficha(*caixa);
    edtValor = CampoDados(caixa, QStringLiteral("edtValor"), QStringLiteral("VALOR"));
    ficha.linha(QStringLiteral("Valor Componente Prestacao"), {edtValor});
    // The components sit in a box nested in the values box, with a row layout of their own, so the
    // total value and its parts stay together on the form.
    auto* componentes = new ui::TGroupBox(caixa, QStringLiteral("gbComponentes"), QStringLiteral("Componentes Valor Prestação"));
    FichaCampos lista(*componentes);
    btnInserirComponente = new ui::TSpeedButton(componentes, QStringLiteral("btnInserirComponente"), QStringLiteral("Inclui"));
    btnAlterarComponente = new ui::TSpeedButton(componentes, QStringLiteral("btnAlterarComponente"), QStringLiteral("Altera"));
    btnExcluirComponente = new ui::TSpeedButton(componentes, QStringLiteral("btnExcluirComponente"), QStringLiteral("Exclui"));
    grdComponentes = new ui::TcxGrid(componentes, QStringLiteral("grdComponentes"));
    grdComponentes->setDataSource(DS_ComplementoComponente);
    // Expense and description are read-only because they come from the lookup in escolheDespesa;
    // VALOR is the one column typed in the grid. Its footer shows the sum of the components.
    grdComponentes->AddColumn(QStringLiteral("SEQUENCIAL_TIPO_DESPESA"), QStringLiteral("Despesa")).setReadOnly(true);
    grdComponentes->AddColumn(QStringLiteral("DESCRICAO_TIPO_DESPESA"), QStringLiteral("Descrição")).setReadOnly(true);
    grdComponentes->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor")).setFooter(ui::fkSum, QStringLiteral(",0.00"));
    lista.linha({}, {btnInserirComponente, btnAlterarComponente, btnExcluirComponente});
    lista.inteira(grdComponentes);
    ficha.inteira(componentes);
    return caixa;
}

QWidget* TF_CteDetalheComplemento::criaIcms(QWidget& painel)
{
    // Kept as a member because ckbSimplesNacionalClick switches the whole group at once.
    gbIcms = new ui::TGroupBox(&painel, QStringLiteral("gbIcms"), QStringLiteral("ICMS"));
    FichaCampos ficha(*gbIcms);
    edtCstIcms = CampoDados(gbIcms, QStringLiteral("edtCstIcms"), QStringLiteral("CST_ICMS"));
    btnPesquisaSituacaoTributaria = BotaoPesquisa(gbIcms, QStringLiteral("btnPesquisaSituacaoTributaria"));
    txtSituacaoTributaria = DescricaoDados(gbIcms, QStringLiteral("txtSituacaoTributaria"),
                                           QStringLiteral("DESCRICAO_SITUACAO_TRIBUTARIA"));
    edtBaseCalculo = CampoDados(gbIcms, QStringLiteral("edtBaseCalculo"), QStringLiteral("BASE_CALCULO_ICMS"));
    edtAliquota = CampoDados(gbIcms, QStringLiteral("edtAliquota"), QStringLiteral("ALIQUOTA_ICMS"));
    edtAliquotaReducao = CampoDados(gbIcms, QStringLiteral("edtAliquotaReducao"), QStringLiteral("ALIQUOTA_REDUCAO_ICMS"));
    edtValorImposto = CampoDados(gbIcms, QStringLiteral("edtValorImposto"), QStringLiteral("VALOR_ICMS"));
    ficha.linha(QStringLiteral("Situação Tributária"), {edtCstIcms, btnPesquisaSituacaoTributaria, txtSituacaoTributaria});
    ficha.linha(QStringLiteral("Base de Cálculo"), {edtBaseCalculo});
    ficha.linha(QStringLiteral("Alíquota"), {edtAliquota});
    ficha.linha(QStringLiteral("Alíquota Redução"), {edtAliquotaReducao});
    ficha.linha(QStringLiteral("Valor Imposto"), {edtValorImposto});
    return gbIcms;
}

void TF_CteDetalheComplemento::ligaEventos(db::Dataset& complementos)
{
    OnShow = ui::handler(this, &TF_CteDetalheComplemento::FormShow);
    // Click and exit share one handler. It derives the state from the box instead of toggling it,
    // so running it twice in a row gives the same result.
    ckbSimplesNacional->OnClick = ui::handler(this, &TF_CteDetalheComplemento::ckbSimplesNacionalClick);
    ckbSimplesNacional->OnExit = ui::handler(this, &TF_CteDetalheComplemento::ckbSimplesNacionalClick);
    btnInserirComponente->OnClick = ui::handler(this, &TF_CteDetalheComplemento::btnInserirComponenteClick);
    btnAlterarComponente->OnClick = ui::handler(this, &TF_CteDetalheComplemento::btnAlterarComponenteClick);
    btnExcluirComponente->OnClick = ui::handler(this, &TF_CteDetalheComplemento::btnExcluirComponenteClick);
    btnPesquisaSituacaoTributaria->OnClick =
        ui::handler(this, &TF_CteDetalheComplemento::btnPesquisaSituacaoTributariaClick);
    edtCstIcms->OnExit = ui::handler(this, &TF_CteDetalheComplemento::edtCstIcmsExit);
    edtCstIcms->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        edtCstIcmsKeyDown(sender, key, shift);
    };
    // The complement list belongs to the editor, so its events are chained, keeping whatever
    // handlers it already has.
    db::Dataset::Chain(complementos.AfterOpen, [this](db::Dataset& d) { Q_CteComplementoAfterOpen(d); });
    db::Dataset::Chain(complementos.AfterInsert, [this](db::Dataset& d) { Q_CteComplementoAfterInsert(d); });
    // The component dataset is the dialog's own, so its first handlers are simply assigned. These
    // assignments must stay above the chaining below: assigning AfterPost later would drop the
    // button update chained to it.
    Q_ComplementoComponente->AfterInsert = [this](db::Dataset& d) { Q_ComplementoComponenteAfterInsert(d); };
    Q_ComplementoComponente->AfterPost = [this](db::Dataset& d) { Q_ComplementoComponenteAfterPost(d); };
    // Altera and Exclui depend on the component list, so their state is worked out again after the
    // list is opened, closed, posted to or has a row deleted.
    const auto botoes = [this](db::Dataset& d) { HabilitaAlteraExclui(d, btnAlterarComponente, btnExcluirComponente); };
    for (db::Dataset::DatasetEvent* evento : {&Q_ComplementoComponente->AfterOpen, &Q_ComplementoComponente->AfterClose,
                                              &Q_ComplementoComponente->AfterDelete})
        db::Dataset::Chain(*evento, botoes);
    db::Dataset::Chain(Q_ComplementoComponente->AfterPost, botoes);
}

void TF_CteDetalheComplemento::ConfiguraConsulta(db::Dataset& Q_CteComplemento, db::UpdateSql& UPD_CteComplemento)
{
    // One list serves both the SELECT and the columns to write, so a new field of the table is
    // added in a single place. The two ids are selected separately and are not in it.
    QStringList colunas;
    for (const char* coluna : {"CHAVE_ACESSO_COMPLEMENTO", "VALOR", "CST_ICMS", "BASE_CALCULO_ICMS", "ALIQUOTA_ICMS",
                               "ALIQUOTA_REDUCAO_ICMS", "VALOR_ICMS", "SIMPLES_NACIONAL_ICMS"})
        colunas << QLatin1String(coluna);
    // The left join keeps a complement whose CST_ICMS is empty or unknown in the list, with a null
    // description. An inner join would hide such a row from the editor.
    DefineGrupo(Q_CteComplemento, UPD_CteComplemento,
                EscritaPorChave({QStringLiteral("SELECT C.ID_CTE_COMPLEMENTO, C.ID_CTE, ") + ColunasDe(QStringLiteral("C"), colunas) + u',',
                                 QStringLiteral("       S.DESCRICAO DESCRICAO_SITUACAO_TRIBUTARIA"),
                                 QStringLiteral("  FROM ZORVA_FIS.CTE_COMPLEMENTO C"),
                                 QStringLiteral("  LEFT JOIN ZORVA_FIS.SITUACAO_TRIBUTARIA S"),
                                 QStringLiteral("    ON S.CODIGO_SITUACAO_TRIBUTARIA = C.CST_ICMS"),
                                 QStringLiteral(" WHERE C.ID_CTE = :ID_CTE"),
                                 QStringLiteral(" ORDER BY C.ID_CTE_COMPLEMENTO")},
                                QStringLiteral("ZORVA_FIS.CTE_COMPLEMENTO"), QStringLiteral("ID_CTE_COMPLEMENTO"), colunas));
}

void TF_CteDetalheComplemento::Q_CteComplementoAfterOpen(db::Dataset& DataSet)
{
    // Changes only how the numbers are shown, with digit grouping and two decimals; the stored
    // values keep their precision.
    for (const char* valor : kValores)
        DataSet.FieldByName(QLatin1String(valor)).SetDisplayFormat(QStringLiteral(",0.00"));
}

void TF_CteDetalheComplemento::Q_CteComplementoAfterInsert(db::Dataset& DataSet)
{
    ChavesNovaLinha(DataSet, *contexto_.cte, QStringLiteral("ID_CTE_COMPLEMENTO"),
                    QStringLiteral("ZORVA_FIS.sq_cte_complemento"));
    // A new row starts with a definite 0 instead of null, so Simples Nacional is off until the
    // user ticks it.
    DataSet.FieldByName(QStringLiteral("SIMPLES_NACIONAL_ICMS")).SetAsInteger(0);
}

void TF_CteDetalheComplemento::Q_ComplementoComponenteAfterInsert(db::Dataset& DataSet)
{
    // The number is drawn when the row is started, not when it is saved, so a cancelled component
    // leaves a gap in the sequence.
    DataSet.FieldByName(QStringLiteral("ID_CTE_COMPLEMENTO_COMPONENTE"))
        .SetAsInteger(ProximoValorSequencia(QStringLiteral("ZORVA_FIS.sq_cte_complemento_componente")));
    // The link is copied from the current complement, so that list must stand on the right row
    // when a component is started.
    DataSet.FieldByName(QStringLiteral("ID_CTE_COMPLEMENTO"))
        .SetValue(complementos_->FieldByName(QStringLiteral("ID_CTE_COMPLEMENTO")).Value());
}

void TF_CteDetalheComplemento::Q_ComplementoComponenteAfterPost(db::Dataset& DataSet)
{
    AplicaJa(DataSet);
}

void TF_CteDetalheComplemento::FormShow(QObject* Sender)
{
    // After the base class has done its part, the component list is closed, given the id of the
    // current complement and opened again. Without this the grid would keep the components of the
    // complement shown before.
    TF_DetailGrid5::FormShow(Sender);
    Q_ComplementoComponente->Close();
    Q_ComplementoComponente->ParamByName(QStringLiteral("ID_CTE_COMPLEMENTO"))
        .SetValue(complementos_->FieldByName(QStringLiteral("ID_CTE_COMPLEMENTO")).Value());
    Q_ComplementoComponente->Open();
    // No click has happened yet, so the handler is called by hand to make the ICMS group match the
    // row being shown.
    ckbSimplesNacionalClick(ckbSimplesNacional);
}

void TF_CteDetalheComplemento::ckbSimplesNacionalClick(QObject*)
{
    // Only the state and colour of the controls change. Values already in the ICMS fields are
    // neither cleared nor recalculated when the box is ticked.
    const bool simples = ckbSimplesNacional->Checked();
    HabilitaControles(gbIcms, !simples);
    for (ui::TDBEdit* campo : {edtCstIcms, edtBaseCalculo, edtAliquota, edtAliquotaReducao, edtValorImposto})
        campo->setColor(simples ? ui::clMenu : ui::clWhite);
}

void TF_CteDetalheComplemento::escolheDespesa(bool inserindo)
{
    // The choice comes before any change: a cancelled lookup gives null and leaves both the
    // complement and the components as they were.
    const QVariant despesa = F_PesquisaGlobal5->Open(kSqlTiposDespesa, 1, 2, kContendo, pgWordSearch, {});
    if (despesa.isNull())
        return;
    // A component is written as soon as it is posted, so the complement it points to has to be
    // saved first. A complement that is not being edited needs no saving.
    if (db::IsEditState(complementos_->State()))
        Grava();
    if (inserindo)
        Q_ComplementoComponente->Append();
    else
        Q_ComplementoComponente->Edit();
    // SEQUENCIAL_TIPO_DESPESA is the value that is stored. The description is fetched separately
    // because the join of the query is not run again for a row being edited, and the grid would
    // otherwise show an empty or outdated text.
    Q_ComplementoComponente->FieldByName(QStringLiteral("SEQUENCIAL_TIPO_DESPESA")).SetValue(despesa);
    Q_ComplementoComponente->FieldByName(QStringLiteral("DESCRICAO_TIPO_DESPESA"))
        .SetValue(BuscaValorCampo(QStringLiteral("ZORVA_FRO.TIPO_DESPESA"), QStringLiteral("DESCRICAO"),
                                  QStringLiteral("SEQUENCIAL_TIPO_DESPESA"), {}, despesa));
    // The row is left open for editing on purpose: the user types VALOR in the grid, and the later
    // post triggers the write in Q_ComplementoComponenteAfterPost.
    FocaControle(*this, grdComponentes);
}

void TF_CteDetalheComplemento::btnInserirComponenteClick(QObject*)
{
    escolheDespesa(true);
}

void TF_CteDetalheComplemento::btnAlterarComponenteClick(QObject*)
{
    escolheDespesa(false);
}

void TF_CteDetalheComplemento::btnExcluirComponenteClick(QObject*)
{
    if (ui::MessageDlg(QStringLiteral("Deseja excluir o registro?"), ui::mtConfirmation, ui::mbYes | ui::mbNo)
        != ui::mrYes)
        return;
    Q_ComplementoComponente->Delete();
    // A delete does not pass through AfterPost, so the removal has to be applied here.
    AplicaJa(*Q_ComplementoComponente);
}

void TF_CteDetalheComplemento::btnPesquisaSituacaoTributariaClick(QObject*)
{
    // The lookup would change the field from outside the box, so a read-only box stops it here.
    // The F3 key is routed through the same button.
    if (edtCstIcms->ReadOnly())
        return;
    contexto_.console->btnPesquisa(kSqlSituacoes, edtCstIcms, true);
}

void TF_CteDetalheComplemento::edtCstIcmsExit(QObject*)
{
    // Uses the code in the field to refresh the description beside the box, so a typed situation
    // gets its text without reopening the complement list.
    contexto_.console->DBEditOnExit(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"), {}, edtCstIcms->Field()->Value(),
                                    txtSituacaoTributaria, {});
}

void TF_CteDetalheComplemento::edtCstIcmsKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    contexto_.console->ApertaF3(Key, btnPesquisaSituacaoTributaria);
}

} // namespace zorva
