// The page "Serviços e Impostos" of the editor: the service values, the CFOP, and the ICMS,
// PIS/COFINS and DIFAL blocks. The tax rules (U_CteImpostos) fill the CT-e row and say which
// fields may be typed; the screen computes the ICMS value, the reduced base, the PIS/COFINS values
// and the DIFAL share, and leaves the rest to the database: the handlers that change what it
// computes save the CT-e and read its values back (save and refresh).
#include "Comum.h"

#include "cte/LinhasCte.h"

#include "cte/U_Cte.h"
#include "cte/U_CteImpostos.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>

namespace zorva {

using namespace cte_detalhe;
using campos::numeroOuZero;
using campos::vazio;

namespace {

const QString kPesquisaSituacaoICMS = QStringLiteral(
    "SELECT CODIGO_SITUACAO_TRIBUTARIA \"Código\", DESCRICAO \"Descrição\"\n"
    "  FROM ZORVA_FIS.SITUACAO_TRIBUTARIA\n"
    " ORDER BY CODIGO_SITUACAO_TRIBUTARIA");

// The OPERACAO filter is the same one edtCodigoSituacaoPisCofinsExit passes for a typed code.
// Change both together, or the search list and the typed codes would follow different rules.
const QString kPesquisaSituacaoPisCofins = QStringLiteral(
    "SELECT CODIGO_SITUACAO_PIS_COFINS \"Situação Tributária\", DESCRICAO \"Descrição\"\n"
    "  FROM ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS\n"
    " WHERE OPERACAO = 'S'");

const QString kSemPartilha
    = QStringLiteral("Não estão parametrizadas as alíquotas transitórias de ICMS para operações Interestaduais.");
const QString kDifalNegativo = QStringLiteral(
    "O valores de diferencial de alíquota calculados para os campos Valor ICMS Início e Valor ICMS Término não "
    "podem ser negativos. Por favor verifique as alíquotas informadas para o cálculo.");

// An annulment CT-e may take any CFOP; every other one an outbound CFOP only.
bool cfopDeSaida(const db::Dataset& cte)
{
    // An empty TIPO_CTE counts as zero, so a CT-e without a type yet gets the outbound filter;
    // type 2 is the one value that lifts it.
    return numeroOuZero(cte.FieldByName(QStringLiteral("TIPO_CTE"))) != 2;
}

// The flag columns hold 1 or 0, so the box must be told which value stands for each state. It
// returns the same box, which lets the creation and this setup fit in one expression.
ui::TDBCheckBox* caixaUmZero(ui::TDBCheckBox* caixa)
{
    caixa->setValueChecked(QStringLiteral("1"));
    caixa->setValueUnchecked(QStringLiteral("0"));
    return caixa;
}

} // namespace

// ---- Building the pages ----

void TF_CteDetalhe::criaServicosImpostos()
{
    // Each control goes through campoCte, which also lists it in camposCte_; one built with a
    // plain new would miss the link to the console's source. The order of the linha calls is the
    // order of the rows on the page.
    QWidget* p = tbsPrestacaoServico;
    edtValorPrestacaoServico
        = campoCte<ui::TcxDBCalcEdit>(p, "edtValorPrestacaoServico", "VALOR_PRESTACAO_SERVICO_TOTAL");
    // The total starts closed; configuraValorPrestacao opens it later when the purpose and the
    // FECHADO flag of the CT-e allow typing.
    somenteLeitura(edtValorPrestacaoServico);
    dbeValorServicoReceber = campoCte<ui::TcxDBCalcEdit>(p, "dbeValorServicoReceber", "VALOR_PRESTACAO_SERV_RECEBER");
    edtDataPrestacao = campoCte<ui::TcxDBDateEdit>(p, "edtDataPrestacao", "DATA_PRESTACAO_SERVICO");
    linha(p, QStringLiteral("Valor Total Prestação Serviço"),
          {edtValorPrestacaoServico, new ui::TLabel(p, {}, QStringLiteral("Valor Receber")), dbeValorServicoReceber,
           new ui::TLabel(p, {}, QStringLiteral("Prestação Serviço")), edtDataPrestacao});
    criaCfop();
    criaICMS();
    criaPisCofins();
    criaDifal();
}

// The CFOP stands above the tax pages.
void TF_CteDetalhe::criaCfop()
{
    QWidget* p = tbsImpostosGeral;
    edtImpCfop = campoCte<ui::TDBEdit>(p, "edtImpCfop", "CFOP");
    btnPesquisaCfop = botaoPesquisa(p, "btnPesquisaCfop");
    txtImpNomeCfop = campoCte<ui::TDBText>(p, "txtImpNomeCfop", "NOME_CFOP");
    auto* fila = new QHBoxLayout;
    fila->addWidget(new ui::TLabel(p, {}, QStringLiteral("CFOP")));
    fila->addWidget(edtImpCfop);
    fila->addWidget(btnPesquisaCfop);
    fila->addWidget(txtImpNomeCfop, 1);
    // Inserting at position 0 puts the row above whatever the page already holds, where linha
    // would not give that control over the position. The stretch of 1 on the name lets it take the
    // width the code field and button leave free.
    linhas(p).insertLayout(0, fila);
}

void TF_CteDetalhe::criaICMS()
{
    QWidget* p = tbsICMS;
    edtImpSituacaoTributaria = campoCte<ui::TDBEdit>(p, "edtImpSituacaoTributaria", "ICMS_CST");
    btnPesquisaSituacaoTributaria = botaoPesquisa(p, "btnPesquisaSituacaoTributaria");
    txtImpSituacaoTributaria = campoCte<ui::TDBText>(p, "txtImpSituacaoTributaria", "DESCRICAO_SITUACAO_TRIBUTARIA");
    linha(p, QStringLiteral("Situação Tributária"),
          {edtImpSituacaoTributaria, btnPesquisaSituacaoTributaria, txtImpSituacaoTributaria});
    edtImpBaseCalculo = campoCte<ui::TcxDBCalcEdit>(p, "edtImpBaseCalculo", "ICMS_BASE_CALCULO");
    edtImpAliquota = campoCte<ui::TcxDBCalcEdit>(p, "edtImpAliquota", "ICMS_ALIQUOTA");
    edtImpAliquotaReducao = campoCte<ui::TcxDBCalcEdit>(p, "edtImpAliquotaReducao", "ICMS_ALIQUOTA_REDUCAO");
    edtImpValorImposto = campoCte<ui::TcxDBCalcEdit>(p, "edtImpValorImposto", "ICMS_VALOR");
    // The tax value is a result of base, rate and reduction, so it is shown but not typed.
    somenteLeitura(edtImpValorImposto);
    linha(p, QStringLiteral("Base de Cálculo"),
          {edtImpBaseCalculo, new ui::TLabel(p, {}, QStringLiteral("Alíquota")), edtImpAliquota,
           new ui::TLabel(p, {}, QStringLiteral("Alíquota Redução")), edtImpAliquotaReducao,
           new ui::TLabel(p, {}, QStringLiteral("Valor Imposto")), edtImpValorImposto});
    rdbImpostosSimplesNacional = caixaUmZero(campoCte<ui::TDBCheckBox>(p, "rdbImpostosSimplesNacional",
                                                                      "ICMS_SIMPLES_NACIONAL"));
    rdbImpostosSimplesNacional->setText(QStringLiteral("Regime Simples Nacional"));
    ckbICMS_BASE_ZERO = caixaUmZero(campoCte<ui::TDBCheckBox>(p, "ckbICMS_BASE_ZERO", "ICMS_BASE_ZERO"));
    ckbICMS_BASE_ZERO->setText(QStringLiteral("Base de Cálculo Zero"));
    linha(p, {}, {rdbImpostosSimplesNacional, ckbICMS_BASE_ZERO});
    // The stretch after the last row takes the spare height, which keeps the rows together at the
    // top; rows added later must go before it.
    linhas(p).addStretch();
}

void TF_CteDetalhe::criaPisCofins()
{
    QWidget* p = tbsPisCofins;
    edtCodigoSituacaoPisCofins
        = campoCte<ui::TDBEdit>(p, "edtCodigoSituacaoPisCofins", "SITUACAO_TRIBUTARIA_PIS_COFINS");
    btnPesquisaSituacaoPisCofins = botaoPesquisa(p, "btnPesquisaSituacaoPisCofins");
    txtDescSituacaoPisCofins = campoCte<ui::TDBText>(p, "txtDescSituacaoPisCofins", "DESCSITUACAOPISCOFINS");
    linha(p, QStringLiteral("Situação Tributária"),
          {edtCodigoSituacaoPisCofins, btnPesquisaSituacaoPisCofins, txtDescSituacaoPisCofins});
    edtBasePisCofins = campoCte<ui::TcxDBCalcEdit>(p, "edtBasePisCofins", "BASE_CALCULO_PIS");
    somenteLeitura(edtBasePisCofins);
    linha(p, QStringLiteral("Base de Cálculo"), {edtBasePisCofins});
    edtAliquotaPis = campoCte<ui::TcxDBCalcEdit>(p, "edtAliquotaPis", "ALIQUOTA_PIS");
    edtValorPis = campoCte<ui::TcxDBCalcEdit>(p, "edtValorPis", "VALOR_PIS");
    somenteLeitura(edtValorPis);
    linha(p, QStringLiteral("Alíquota PIS"),
          {edtAliquotaPis, new ui::TLabel(p, {}, QStringLiteral("Valor PIS")), edtValorPis});
    edtAliquotaCofins = campoCte<ui::TcxDBCalcEdit>(p, "edtAliquotaCofins", "ALIQUOTA_COFINS");
    edtValorCofins = campoCte<ui::TcxDBCalcEdit>(p, "edtValorCofins", "VALOR_COFINS");
    somenteLeitura(edtValorCofins);
    linha(p, QStringLiteral("Alíquota COFINS"),
          {edtAliquotaCofins, new ui::TLabel(p, {}, QStringLiteral("Valor COFINS")), edtValorCofins});
    linhas(p).addStretch();
}

void TF_CteDetalhe::criaDifal()
{
    QWidget* d = tbDifal;
    // Builds one DIFAL row with a single field and returns the control, so the caller can keep it
    // in its member. The title is decoded as UTF-8 because it carries accents, while the control
    // and column names are plain ASCII and go through Latin-1.
    const auto difal = [&](const char* nome, const char* campo, const char* titulo, bool leitura) {
        auto* edit = campoCte<ui::TcxDBCalcEdit>(d, nome, campo);
        if (leitura)
            somenteLeitura(edit);
        linha(d, QString::fromUtf8(titulo), {edit});
        return edit;
    };
    edtDifaBaseCalcUFTermino
        = difal("edtDifaBaseCalcUFTermino", "DIFA_BASE_CALC_UF_DESTINO", "Base Calc. UF Término", true);
    edtDifaAliquotaUFDestino
        = difal("edtDifaAliquotaUFDestino", "DIFA_ALIQUOTA_UF_DESTINO", "Alíquota UF Término", false);
    // The interstate rate is built without the helper because it gets no caption row and stays
    // hidden. It is still bound to its column, which aplicaAliquotaICMS fills from the ICMS rate.
    edtDifaAliquotaInterEstadual = campoCte<ui::TcxDBCalcEdit>(d, "edtDifaAliquotaInterEstadual",
                                                               "DIFA_ALIQUOTA_INTERESTADUAL");
    somenteLeitura(edtDifaAliquotaInterEstadual);
    edtDifaAliquotaInterEstadual->setVisible(false);
    edtDifaPercentualPartilha
        = difal("edtDifaPercentualPartilha", "DIFA_PERCENTUAL_PARTILHA", "Percentual Partilha", true);
    edtDifaValorICMSInicio = difal("edtDifaValorICMSInicio", "DIFA_VALOR_ICMS_UF_INICIO", "Valor ICMS Início", true);
    edtDifaValorICMSDestino
        = difal("edtDifaValorICMSDestino", "DIFA_VALOR_ICMS_UF_DESTINO", "Valor ICMS Término", true);
    edtDifaPercentualPobreza = difal("edtDifaPercentualPobreza", "DIFA_PERCENTUAL_COMBATE_POBRE",
                                     "Percentual Combate Pobreza", false);
    edtDifaValorCombatePobreza = difal("edtDifaValorCombatePobreza", "DIFA_VALOR_COMBATE_POBREZA",
                                       "Valor Combate Pobreza", true);
    edtAliquotaReducaoUfDest = difal("edtAliquotaReducaoUfDest", "DIFA_ALIQUOTA_REDUCAO_UF_DEST",
                                     "Alíquota Redução UF Término", false);
    grpFormaDifalConsumidor = campoCte<ui::TDBRadioGroup>(d, "grpFormaDifalConsumidor", "FORMA_CALCULO_DIFAL");
    grpFormaDifalConsumidor->setTitle(QStringLiteral("Forma Cálculo Difal"));
    grpFormaDifalConsumidor->setItems({QStringLiteral("Base Única (Por Fora)"), QStringLiteral("Base Dupla (Por Dentro)")});
    // Values pair with the items above by position: the first choice stores U and the second D.
    // Reordering one list without the other would store the wrong calculation form.
    grpFormaDifalConsumidor->setValues({QStringLiteral("U"), QStringLiteral("D")});
    emUmaLinha(grpFormaDifalConsumidor);
    linha(d, {}, {grpFormaDifalConsumidor});
    linhas(d).addStretch();
}

void TF_CteDetalhe::ligaImpostos()
{
    using T = TF_CteDetalhe;
    pgcServicosImpostos->OnChange = ui::handler(this, &T::pgcServicosImpostosChange);
    edtValorPrestacaoServico->OnExit = ui::handler(this, &T::edtValorPrestacaoServicoExit);
    dbeValorServicoReceber->OnExit = ui::handler(this, &T::dbeValorServicoReceberExit);

    // Adapts a key method of the editor to OnKeyDown. The method pointer is captured by value
    // because the handler outlives this call, and the key is passed on by reference so that the
    // method can change it.
    const auto tecla = [this](ui::TControl* campo, void (T::*acao)(QObject*, int&, Qt::KeyboardModifiers)) {
        campo->OnKeyDown = [this, acao](QObject* s, int& k, Qt::KeyboardModifiers m) { (this->*acao)(s, k, m); };
    };
    btnPesquisaCfop->OnClick = ui::handler(this, &T::btnPesquisaCfopClick);
    edtImpCfop->OnExit = ui::handler(this, &T::edtImpCfopExit);
    tecla(edtImpCfop, &T::edtImpCfopKeyDown);

    btnPesquisaSituacaoTributaria->OnClick = ui::handler(this, &T::btnPesquisaSituacaoTributariaClick);
    edtImpSituacaoTributaria->OnExit = ui::handler(this, &T::edtImpSituacaoTributariaExit);
    tecla(edtImpSituacaoTributaria, &T::edtImpSituacaoTributariaKeyDown);
    edtImpBaseCalculo->OnExit = ui::handler(this, &T::edtImpBaseCalculoExit);
    edtImpAliquota->OnExit = ui::handler(this, &T::edtImpAliquotaExit);
    edtImpAliquotaReducao->OnExit = ui::handler(this, &T::edtImpAliquotaReducaoExit);
    // The boxes report every change of their column, a CT-e shown included: only clicks count.
    for (auto [caixa, acao] : {std::pair{rdbImpostosSimplesNacional, &T::rdbImpostosSimplesNacionalClick},
                               std::pair{ckbICMS_BASE_ZERO, &T::ckbICMS_BASE_ZEROClick}})
        ui::connectGuarded(caixa, &QAbstractButton::clicked, this, [this, caixa = caixa, acao = acao] { (this->*acao)(caixa); });

    btnPesquisaSituacaoPisCofins->OnClick = ui::handler(this, &T::btnPesquisaSituacaoPisCofinsClick);
    edtCodigoSituacaoPisCofins->OnExit = ui::handler(this, &T::edtCodigoSituacaoPisCofinsExit);
    tecla(edtCodigoSituacaoPisCofins, &T::edtCodigoSituacaoPisCofinsKeyDown);
    edtAliquotaPis->OnExit = ui::handler(this, &T::edtAliquotaPisExit);
    edtAliquotaCofins->OnExit = ui::handler(this, &T::edtAliquotaCofinsExit);

    edtDifaAliquotaUFDestino->OnExit = ui::handler(this, &T::edtDifaAliquotaUFDestinoExit);
    // These three rates share one exit handler, which finds out from its Sender which field was
    // left.
    for (ui::TcxDBCalcEdit* taxa : {edtDifaAliquotaInterEstadual, edtDifaPercentualPobreza, edtAliquotaReducaoUfDest})
        taxa->OnExit = ui::handler(this, &T::edtAliquotaReducaoUfDestExit);
    grpFormaDifalConsumidor->OnClick = ui::handler(this, &T::grpFormaDifalConsumidorClick);
}

// ---- Tax rules on the CT-e row ----

void TF_CteDetalhe::SetPisCofins(bool)
{
    // The flag is ignored here: the PIS/COFINS rule has no forced variant, unlike the ICMS rule
    // below, which receives it.
    AplicaPisCofins(Cte());
}

void TF_CteDetalhe::SetICMS(bool AtualizacaoForcada)
{
    AplicaRegraICMS(Cte(), AtualizacaoForcada);
}

void TF_CteDetalhe::configuraCamposPisCofins()
{
    // The rule works from the row and the situation code and returns the states of the fields;
    // applying them to the controls is a separate step, so the rule itself needs no screen.
    AplicaEstadosCampos(this, ConfiguraCamposPisCofins(Cte(), campo("SITUACAO_TRIBUTARIA_PIS_COFINS").AsString()));
}

void TF_CteDetalhe::configuraCamposICMS()
{
    AplicaEstadosCampos(this, ConfiguraCamposICMS(Cte(), campo("ICMS_CST").AsString()));
}

// Recalculates the base for the reduction now in the row, telling the rule which reduction the
// current base already contains. Without that, leaving the field twice could take the reduction
// off a base that was reduced before.
void TF_CteDetalhe::atualizaICMSReducao()
{
    const QVariant lida = campo("ICMS_ALIQUOTA_REDUCAO").OldValue();
    // The remembered reduction wins. Without one, a new row counts as unreduced and a stored row
    // uses the reduction it was read with: if it was read with 20 and the user types 30, the rule
    // gets 20 here and finds 30 in the row.
    const double naBase = reducaoNaBase_.value_or(Cte().State() == db::DatasetState::Insert ? 0 : lida.toDouble());
    AtualizaICMSReducao(Cte(), naBase);
    // The column is read again after the rule ran, so the next call starts from the reduction now
    // in the base; in the example above that is 30, no longer 20.
    reducaoNaBase_ = campo("ICMS_ALIQUOTA_REDUCAO").AsFloat();
}

// The save comes first because the calculated values are read back from what was stored. Outside
// an edit there is nothing to save, so the read is skipped too. A save that throws leaves the
// values on the screen as they were.
void TF_CteDetalhe::gravaEAtualiza()
{
    if (!editando())
        return;
    gravaCteSeEditando();
    AtualizaValoresCalculados();
}

// ---- Services ----

void TF_CteDetalhe::configuraValorPrestacao()
{
    // Typing the total needs both conditions: purpose 1 and a CT-e that is not closed. An empty
    // FECHADO counts as zero, that is, as open.
    const bool livre = finalidadeEscolhida() == 1 && numeroOuZero(campo("FECHADO")) == 0;
    CampoEditavel(edtValorPrestacaoServico, livre, ui::clWindow);
}

void TF_CteDetalhe::formataValores()
{
    // The search covers the calculator fields at every depth of the editor, including those that
    // are not bound yet, hence the test for a field. An empty column format leaves the control's
    // own format in place.
    for (ui::TcxDBCalcEdit* valor : findChildren<ui::TcxDBCalcEdit*>()) {
        if (valor->Field() && !valor->Field()->DisplayFormat().isEmpty())
            valor->setDisplayFormat(valor->Field()->DisplayFormat());
    }
}

void TF_CteDetalhe::pgcServicosImpostosChange(QObject*)
{
    // The total's state is refreshed on every page change, whereas the tax rules below run only on
    // entering the tax page.
    configuraValorPrestacao();
    if (pgcServicosImpostos->ActivePage() != tbsImpostosGeral)
        return;
    // The rules fill the row before the calculated values are refreshed. The ICMS rule is not
    // forced here, since merely opening the page is no request to do so.
    SetPisCofins(false);
    SetICMS(false);
    AtualizaValoresCalculados();
    pgcImpostos->setActivePage(tbsICMS);
}

void TF_CteDetalhe::edtValorPrestacaoServicoExit(QObject*)
{
    // For purpose 1 an emptied total becomes zero on leaving the field, so the column does not
    // stay null; for other purposes an empty value is left as it is.
    if (finalidadeEscolhida() == 1 && vazio(campo("VALOR_PRESTACAO_SERVICO_TOTAL")))
        campo("VALOR_PRESTACAO_SERVICO_TOTAL").SetAsFloat(0);
}

void TF_CteDetalhe::dbeValorServicoReceberExit(QObject*)
{
    if (finalidadeEscolhida() == 1 && vazio(campo("VALOR_PRESTACAO_SERV_RECEBER")))
        campo("VALOR_PRESTACAO_SERV_RECEBER").SetAsFloat(0);
}

// ---- CFOP ----

void TF_CteDetalhe::btnPesquisaCfopClick(QObject*)
{
    // The filter is placed between the FROM and ORDER BY parts, and each part ends in a line break
    // so the pieces join into valid SQL. For type 2 an empty string takes the filter's place and
    // the list shows every CFOP.
    SQL = QStringLiteral("SELECT CODIGO_NATUREZA_OPERACAO \"Código\", NOME \"Descrição\"\n"
                         "  FROM ZORVA_MAT.NATUREZA_OPERACAO\n")
          + (cfopDeSaida(Cte()) ? QStringLiteral(" WHERE OPERACAO = 'S'\n") : QString())
          + QStringLiteral(" ORDER BY CODIGO_NATUREZA_OPERACAO");
    Console().btnPesquisa(SQL, edtImpCfop, true);
}

void TF_CteDetalhe::edtImpCfopExit(QObject*)
{
    // The typed code is looked up under the same condition as the search list, again taken from
    // cfopDeSaida, so both ways of entering a CFOP follow one rule. The condition is evaluated on
    // each exit because the CT-e type may have changed since.
    Console().DBEditOnExit(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"), QStringLiteral("NOME"),
                           QStringLiteral("CODIGO_NATUREZA_OPERACAO"),
                           cfopDeSaida(Cte()) ? QStringLiteral("OPERACAO = 'S'") : QString(), campo("CFOP").Value(),
                           txtImpNomeCfop, QString());
}

void TF_CteDetalhe::edtImpCfopKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    Console().ApertaF3(Key, btnPesquisaCfop);
}

// ---- ICMS ----

void TF_CteDetalhe::btnPesquisaSituacaoTributariaClick(QObject*)
{
    // The search button is separate from the field and may still be clickable while the rules keep
    // the code closed. Without this test the search could write into a field the user may not type
    // in.
    if (edtImpSituacaoTributaria->ReadOnly())
        return;
    SQL = kPesquisaSituacaoICMS;
    Console().btnPesquisa(SQL, edtImpSituacaoTributaria, true);
}

void TF_CteDetalhe::edtImpSituacaoTributariaExit(QObject*)
{
    Console().DBEditOnExit(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"), QString(), campo("ICMS_CST").Value(),
                           txtImpSituacaoTributaria, QString());
    // The field states follow the code even when it was not changed, but the save below runs only
    // for a changed code, so just tabbing through the field does not store the CT-e.
    configuraCamposICMS();
    if (CampoAlterado(campo("ICMS_CST")))
        gravaEAtualiza();
}

void TF_CteDetalhe::edtImpSituacaoTributariaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    Console().ApertaF3(Key, btnPesquisaSituacaoTributaria);
}

void TF_CteDetalhe::edtImpBaseCalculoExit(QObject*)
{
    if (!CampoAlterado(campo("ICMS_BASE_CALCULO")))
        return;
    // A typed base is the whole base: no reduction taken off it yet.
    reducaoNaBase_ = 0;
    // The remembered reduction must be cleared before this call, because atualizaICMSReducao reads
    // it. With a typed base of 1000 and a reduction of 20, the rule is told 0 is already taken
    // off; a leftover 20 would present the 1000 as reduced.
    aplicaAliquotaICMS();
}

// A changed rate keeps the remembered reduction, because the base itself was not retyped. Like the
// base, the rate does not trigger a save here, unlike the reduction field.
void TF_CteDetalhe::edtImpAliquotaExit(QObject*)
{
    if (!CampoAlterado(campo("ICMS_ALIQUOTA")))
        return;
    aplicaAliquotaICMS();
}

// The ICMS rate is the DIFAL's interstate rate too; the reduction is applied again where it can
// be typed.
void TF_CteDetalhe::aplicaAliquotaICMS()
{
    // The value is copied as a variant, so an emptied ICMS rate empties the interstate rate too
    // instead of turning it into zero.
    campo("DIFA_ALIQUOTA_INTERESTADUAL").SetValue(campo("ICMS_ALIQUOTA").Value());
    // This tests the state left by the last configuration; the states are set anew only after the
    // recalculation, so the order of the two steps matters.
    if (!edtImpAliquotaReducao->ReadOnly())
        atualizaICMSReducao();
    configuraCamposICMS();
}

void TF_CteDetalhe::edtImpAliquotaReducaoExit(QObject*)
{
    if (!CampoAlterado(campo("ICMS_ALIQUOTA_REDUCAO")))
        return;
    // The base is recalculated before the save, so the row is stored with the base and the
    // reduction that belong together.
    atualizaICMSReducao();
    gravaEAtualiza();
}

void TF_CteDetalhe::rdbImpostosSimplesNacionalClick(QObject*)
{
    // The rule reads the new flag from the row and returns the field states to apply. Nothing is
    // saved here, unlike the zero base box below.
    AplicaEstadosCampos(this, SimplesNacionalAlterado(Cte()));
    // The focus moves to the situation code only while the tax pages can be seen.
    if (pgcImpostos->isVisible())
        focaSePuder(edtImpSituacaoTributaria);
}

void TF_CteDetalhe::ckbICMS_BASE_ZEROClick(QObject*)
{
    // The situation code comes from the control's text here, whereas configuraCamposICMS takes it
    // from the ICMS_CST column. The states are applied before the save, which then runs only if
    // the flag really differs.
    AplicaEstadosCampos(this, ConfiguraCamposICMS(Cte(), edtImpSituacaoTributaria->text()));
    if (CampoAlterado(campo("ICMS_BASE_ZERO")))
        gravaEAtualiza();
}

// ---- PIS/COFINS ----

void TF_CteDetalhe::btnPesquisaSituacaoPisCofinsClick(QObject*)
{
    // The same guard as for the ICMS code: a field closed by the rules must not be filled through
    // its search button.
    if (edtCodigoSituacaoPisCofins->ReadOnly())
        return;
    SQL = kPesquisaSituacaoPisCofins;
    Console().btnPesquisa(SQL, edtCodigoSituacaoPisCofins, true);
}

void TF_CteDetalhe::edtCodigoSituacaoPisCofinsExit(QObject*)
{
    Console().DBEditOnExit(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("CODIGO_SITUACAO_PIS_COFINS"), QStringLiteral("OPERACAO = 'S' "),
                           campo("SITUACAO_TRIBUTARIA_PIS_COFINS").Value(), txtDescSituacaoPisCofins, QString());
    // Only the field states are renewed for the new code; this handler neither saves the CT-e nor
    // recalculates the two values.
    configuraCamposPisCofins();
}

void TF_CteDetalhe::edtCodigoSituacaoPisCofinsKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    Console().ApertaF3(Key, btnPesquisaSituacaoPisCofins);
}

void TF_CteDetalhe::edtAliquotaPisExit(QObject*)
{
    // One rule serves both taxes, and the two column names tell it which rate to read and which
    // value to write. They must be given as a pair of the same tax, as the COFINS handler below
    // does.
    AtualizaValorPisCofins(Cte(), QStringLiteral("ALIQUOTA_PIS"), QStringLiteral("VALOR_PIS"));
}

void TF_CteDetalhe::edtAliquotaCofinsExit(QObject*)
{
    AtualizaValorPisCofins(Cte(), QStringLiteral("ALIQUOTA_COFINS"), QStringLiteral("VALOR_COFINS"));
}

// ---- DIFAL ----

void TF_CteDetalhe::edtDifaAliquotaUFDestinoExit(QObject*)
{
    // The destination rate is worked on only while the row is being edited and ORIGEM is M; for
    // any other origin, leaving the field changes nothing and shows no message.
    if (!editando() || campo("ORIGEM").AsString() != QLatin1String("M"))
        return;
    // Both messages are error boxes titled with the editor's caption.
    const auto erro = [this](const QString& texto) { ui::MessageBox(texto, Caption(), ui::mbOK, ui::mtError); };
    // A missing share is reported but does not stop the handler: the save and the sign check below
    // still run.
    if (!AtualizaPartilhaDifal(Cte()))
        erro(kSemPartilha);
    // The shared exit handler is called with this field as Sender, so it tests this rate's own
    // change and saves if there is one. It must run before the check below, which then sees the
    // values read back after the save.
    edtAliquotaReducaoUfDestExit(edtDifaAliquotaUFDestino);
    // One negative value is enough. With -5 at the start and 30 at the end, both fields turn red
    // and a single message appears; once neither is negative, the next exit turns both black
    // again. Empty values count as zero.
    const bool negativo = numeroOuZero(campo("DIFA_VALOR_ICMS_UF_INICIO")) < 0
                          || numeroOuZero(campo("DIFA_VALOR_ICMS_UF_DESTINO")) < 0;
    for (QWidget* valor : {edtDifaValorICMSDestino, edtDifaValorICMSInicio})
        DefineCorFonte(valor, negativo ? ui::clRed : ui::clBlack);
    if (negativo)
        erro(kDifalNegativo);
}

void TF_CteDetalhe::edtAliquotaReducaoUfDestExit(QObject* Sender)
{
    // The cast gives null for a sender that is not a calculator field, and the tests below run
    // from left to right, so neither a null control nor an unbound one is dereferenced.
    auto* deixado = qobject_cast<ui::TcxDBCalcEdit*>(Sender);
    if (deixado && deixado->Field() && CampoAlterado(*deixado->Field()))
        gravaEAtualiza();
}

// No CampoAlterado test is made here, unlike the rate fields: a choice made during an edit goes
// straight to the save.
void TF_CteDetalhe::grpFormaDifalConsumidorClick(QObject*)
{
    // The group reports the value of every CT-e shown too; only a choice of the user saves.
    if (!grpFormaDifalConsumidor->Link().Showing() && editando())
        gravaEAtualiza();
}

} // namespace zorva
