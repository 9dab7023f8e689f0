// The document editor's life: the record-editor protocol the console drives, the show of a CT-e
// and the pages a CT-e's type, purpose and state open or lock.
#include "Comum.h"

#include "cte/U_Cte.h"
#include "cte/U_CteImpostos.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTextEdit>
#include <QScopedValueRollback>

namespace zorva {

using namespace cte_detalhe;
using campos::numeroOuZero;
using campos::vazio;

namespace {

// The company and the entity are matched by the digits of their documents alone, so a mask on one
// side does not matter. EXISTS keeps an entity with several carrier rows from being repeated.
const QString kSqlEmitentePadrao = QStringLiteral(
    "SELECT E.CODIGO_ENTIDADE\n"
    "  FROM ZORVA_VEN.ENTIDADE E, ZORVA_FIS.EMPRESA EMP\n"
    " WHERE EMP.CODIGO_EMPRESA = :empresa\n"
    "   AND ZORVA.SO_NUMERO(E.CPF_CNPJ) = ZORVA.SO_NUMERO(EMP.CGC)\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_VEN.TRANSPORTADORA T WHERE T.ID_ENTIDADE = E.ID_ENTIDADE)");
// A control the user may type in (window colour) or not (the colour given), enabled either way.
void defineEditavel(QWidget* controle, bool editavel, ui::TColor corBloqueado = ui::clMenu)
{
    // The control must have a TControl side, because the result is used without a test.
    ui::TControl* tipo = ui::controlOf(controle);
    controle->setEnabled(true);
    tipo->setReadOnly(!editavel);
    tipo->setColor(editavel ? ui::clWindow : corBloqueado);
}

// Radio buttons selected or cleared one by one, whatever their group.
void marcaOpcao(ui::TRadioButton* opcao, bool marcada)
{
    // Qt does not let the checked button of an exclusive group be cleared directly, so exclusivity
    // is suspended for the change and then restored for the user's clicks.
    opcao->setAutoExclusive(false);
    opcao->setChecked(marcada);
    opcao->setAutoExclusive(true);
}

// The edits whose colour also shows whether they are open; bloqueiaPainel paints these and leaves
// the colour of the others alone.
bool ehEdicao(QWidget* controle)
{
    return qobject_cast<ui::TEdit*>(controle) || qobject_cast<ui::TcxCalcEdit*>(controle)
           || qobject_cast<ui::TcxDateEdit*>(controle);
}

bool ehBotaoOuEscolha(QWidget* controle)
{
    return qobject_cast<QAbstractButton*>(controle) || qobject_cast<ui::TRadioGroup*>(controle)
           || qobject_cast<ui::TDBLookupComboBox*>(controle);
}

} // namespace

// ---- The record-editor protocol ----

void TF_CteDetalhe::ligaConsole(db::Dataset& MTable)
{
    // Climbs the owners of the dataset until one of them is a CT-e console, and falls back on
    // ConsoleCte() when none is. Without a console there is nothing to bind to, which is an error
    // of the caller.
    TF_Cte* console = nullptr;
    for (QObject* dono = MTable.parent(); dono && !console; dono = dono->parent())
        console = qobject_cast<TF_Cte*>(dono);
    if (!console)
        console = ConsoleCte();
    if (!console)
        throw std::logic_error("O detalhe do CT-e edita somente a lista do console de CT-e.");
    // Later calls from the same console stop here, so the sources are bound and the dialogs
    // created only once.
    if (console == console_)
        return;
    // The controls and dialogs are tied to the first console for good; a second one is refused
    // rather than rebound halfway.
    if (console_)
        throw std::logic_error("O detalhe do CT-e já serve a outro console.");
    console_ = console;
    for (ui::DataAware* controle : camposCte_)
        controle->setDataSource(console->DS_MainTable);
    // The notes live in a dataset of their own, so these two memos take another source than the
    // fields of the CT-e row.
    dbmObservacoesGerais->setDataSource(console->DS_Observacoes);
    dbmObservacoesFisco->setDataSource(console->DS_Observacoes);
    lcbEmpresa->setListSource(console->DS_Empresa);
    criaDialogos();
}

void TF_CteDetalhe::AlteraRegistro(db::Dataset& MTable)
{
    // The link comes before the base class takes over, because Console() throws until it is made
    // and the show sequence depends on it. Deleting and consulting follow the same order.
    ligaConsole(MTable);
    TF_DetailGrid5::AlteraRegistro(MTable);
}

void TF_CteDetalhe::ExcluiRegistro(db::Dataset& MTable, bool Pergunta, int Retorno)
{
    ligaConsole(MTable);
    TF_DetailGrid5::ExcluiRegistro(MTable, Pergunta, Retorno);
}

void TF_CteDetalhe::ConsultaRegistro(db::Dataset& MTable)
{
    ligaConsole(MTable);
    TF_DetailGrid5::ConsultaRegistro(MTable);
}

TF_Cte& TF_CteDetalhe::Console() const
{
    if (!console_)
        throw std::logic_error("O detalhe do CT-e ainda não recebeu a lista do console.");
    return *console_;
}

db::Dataset& TF_CteDetalhe::Cte() const
{
    // Until the editor has its own MainTable, the console's list stands in for it, so campo()
    // already works early on.
    return MainTable ? *MainTable : *Console().MainTable;
}

db::Field& TF_CteDetalhe::campo(const char* nome) const
{
    return Cte().FieldByName(QLatin1String(nome));
}

bool TF_CteDetalhe::editando() const
{
    return db::IsEditState(Cte().State());
}

qint64 TF_CteDetalhe::idCte() const
{
    return campo("ID_CTE").AsInteger();
}

int TF_CteDetalhe::finalidadeEscolhida() const
{
    // No choice gives -1, because a null key would convert to 0, which is a valid CT-e type. The
    // value comes from the list on screen, not from the row.
    const QVariant chave = dbeFinalidadeEmissao->KeyValue();
    return chave.isNull() ? -1 : chave.toInt();
}

// Most callers are exit handlers, where the focus can move only once the change under way is over.
bool TF_CteDetalhe::exibindo() const
{
    // During FormShow the window may not be visible yet, so the flag raised there counts as being
    // on screen.
    return emExibicao_ || isVisible();
}

void TF_CteDetalhe::focaSePuder(QWidget* controle)
{
    if (!CanFocusOnForm(controle))
        return;
    // On a visible form the move is put off until the current focus change ends; before the form
    // is visible there is no such change, and the focus is set at once.
    if (isVisible())
        FocaDepois(controle);
    else
        controle->setFocus(Qt::OtherFocusReason);
}

// ---- Lifecycle ----

void TF_CteDetalhe::FormDestroy(QObject*)
{
    // Releases run in the reverse order of registration. Each is taken off the list before it is
    // called, so a release that comes back here cannot run twice.
    while (!liberaDialogos_.empty()) {
        const std::function<void()> libera = std::move(liberaDialogos_.back());
        liberaDialogos_.pop_back();
        libera();
    }
}

void TF_CteDetalhe::resizeEvent(QResizeEvent* event)
{
    TF_DetailGrid5::resizeEvent(event);
    FormResize(this);
}

void TF_CteDetalhe::FormResize(QObject*)
{
    // The general notes take half of the page, the rest being left to what stands below: 400
    // pixels high gives 200.
    grpObservacoesGerais->setFixedHeight(tbsObservacao->height() / 2);
}

void TF_CteDetalhe::confirmaObservacoes(int Operacao)
{
    // Only operation 0 writes the notes; for other codes their dataset stays as it is.
    if (Operacao != 0)
        return;
    // A save that failed after the post left the change pending: the retry writes it.
    db::Dataset& observacoes = *Console().Q_Observacoes;
    if (observacoes.State() == db::DatasetState::Edit)
        observacoes.Post();
    else if (observacoes.UpdatesPending())
        observacoes.ApplyUpdates();
}

// The order matters. The notes and the issuer are loaded first, then groups and lists, then the
// header, and only after it the rules that open or close controls by type, state and origin. The
// final lock must see the result of them all. The steps use Console(), so the editor has to be
// linked before it is shown.
void TF_CteDetalhe::FormShow(QObject* Sender)
{
    // The show sequence runs handlers that act only while the editor is on screen.
    const QScopedValueRollback exibicao(emExibicao_, true);
    TF_DetailGrid5::FormShow(Sender);
    OnCommit = [this](int operacao) { confirmaObservacoes(operacao); };
    TF_Cte& console = Console();

    db::Dataset& observacoes = *console.Q_Observacoes;
    // Closed before the parameter changes, so that opening it reads the notes of this CT-e. It is
    // then put in edit so the memos can be typed in at once; confirmaObservacoes posts that edit
    // on saving.
    observacoes.Close();
    observacoes.ParamByName(QStringLiteral("ID_CTE")).SetValue(campo("ID_CTE").Value());
    observacoes.Open();
    if (!db::IsEditState(observacoes.State()))
        observacoes.Edit();

    // An issuer chosen in the console goes into the CT-e now, so emitentePadraoEmpresa, further
    // down, finds the code filled and does not replace it with the company's own carrier.
    const bool emitenteDoConsole = console.edtEmitente->Value() != 0;
    if (emitenteDoConsole)
        campo("EMITENTE_CODIGO_ENTIDADE").SetValue(qint64(console.edtEmitente->Value()));
    edtEmitente->setReadOnly(emitenteDoConsole);
    btnPesquisaEntidade->setEnabled(!emitenteDoConsole);

    mostraPrimeirasPaginas();
    tabSheetDocAnterior->setTabVisible(numeroOuZero(campo("TIPO_SERVICO")) != 0);
    reabreGrupos();
    reabreListas();
    marcaSubstituicao(Cte());
    configuraCabecalho();
    // Tag 1 tells bloqueiaPainel not to enable a control. It is taken after configuraCabecalho has
    // decided on the search buttons and before configuraPelaFinalidade reaches the panel;
    // otherwise the panel would reopen the searches of a saved CT-e.
    btnPesquisaCategoria->Tag = btnPesquisaCategoria->isEnabled() ? 0 : 1;
    btnPesquisaEntidade->Tag = btnPesquisaEntidade->isEnabled() ? 0 : 1;
    configuraPelaFinalidade();
    configuraSubstituicao();
    configuraDifal();
    lembraCidades();
    // A CT-e that has its access key can no longer have it typed over, but the field stays enabled
    // so the key can be selected and copied.
    if (!vazio(campo("CHAVE_ACESSO"))) {
        dbeChaveAcesso->setReadOnly(true);
        dbeChaveAcesso->setEnabled(true);
    }
    Desabilita_Validacao_CND();
    exibeChaveReferenciada(numeroOuZero(campo("TIPO_CTE")) != 2);
    // CT-es of origin "I" are not released from here, so they get no release button.
    b_Fechar->setVisible(campo("ORIGEM").AsString() != QLatin1String("I"));
    // Last: what the configuration above opened stays closed for a CT-e out of typing.
    travaDados();
}

// Pages, release button, amounts, tax fields and issuer as the CT-e's purpose and data have them.
void TF_CteDetalhe::configuraPelaFinalidade()
{
    // The pages come first because a refused type aborts there, before amounts, taxes or issuer
    // are touched.
    configuraAbasTipoCTe();
    atualizaBotaoLiberar();
    reducaoNaBase_.reset();
    formataValores();
    configuraValorPrestacao();
    configuraCamposPisCofins();
    configuraCamposICMS();
    focaSePuder(edtCodigoCategoria);
    emitentePadraoEmpresa();
    leParametrosEmpresa();
}

void TF_CteDetalhe::mostraPrimeirasPaginas()
{
    // The editor is used again for other CT-es of the same console, so each set of pages goes back
    // to its first one instead of the page last left open.
    const std::pair<ui::TPageControl*, ui::TTabSheet*> primeiras[] = {
        {pcPrincipal, tbsDados}, {pcDados, tbsGeral}, {pcCteNormal, tbsCarga},
        {pcRementente, tbsDadosRementente}, {pcDocumentos, tbsNfe}, {pcDestinatario, tbsDadosDestinatario},
        {pcTransporte, tbsTransporteGeral}, {pcTransporteGeral, tbsVeiculo}};
    for (const auto& [controle, primeira] : primeiras)
        controle->setActivePage(primeira);
}

void TF_CteDetalhe::reabreGrupos()
{
    // The groups share one parameter name, ID_CTE, and a dataset added to this list must have it
    // too. Each is closed before the parameter changes, so no rows of the previous CT-e remain.
    const QVariant id = campo("ID_CTE").Value();
    for (db::Dataset* grupo : {Q_CteCarga, Q_CteComplemento, Q_CteDocumentosNFe, Q_CteDocumentosNotaFiscal,
                               Q_CteDocumentosOutros, Q_CteSeguro, Q_CteServicoComponente, Q_CteValePedagio,
                               Q_CteTituloReceber, Q_SubContratacao, Q_CteVeiculo, Q_CteMotorista,
                               Q_documentoAnterior}) {
        grupo->Close();
        grupo->ParamByName(QStringLiteral("ID_CTE")).SetValue(id);
        grupo->Open();
    }
}

void TF_CteDetalhe::reabreListas()
{
    // The transport modes depend on the origin of the CT-e, so the parameter is set before the
    // common reopening below, in which Q_Modal takes part.
    Q_Modal->Close();
    Q_Modal->ParamByName(QStringLiteral("ORIGEM")).SetValue(campo("ORIGEM").Value());
    for (db::Dataset* lista : {Q_FormaPagamento, Q_Modal, Q_Finalidade, Q_TipoServico, Q_ModeloDocumentoTomador,
                               Q_ModeloDocumento})
        Reabre(*lista);
    MASK_CNPJ = ValorConfiguracao(QStringLiteral("MASCARA_CNPJ")).toString();
    Q_PagamentoFrete->Close();
    Q_PagamentoFrete->ParamByName(QStringLiteral("ID_CTE")).SetValue(campo("ID_CTE").Value());
    Q_PagamentoFrete->Open();
    for (db::Dataset* locais : {Q_LocalEntregaREM, Q_LocalEntregaDEST, Q_LocalEntregaTOM, Q_LocalEntregaREC,
                                Q_LocalEntregaEXP})
        Reabre(*locais);
    Q_DadosViagem->Close();
    Q_DadosViagem->ParamByName(QStringLiteral("id_cte")).SetValue(campo("ID_CTE").Value());
    Q_DadosViagem->Open();
}

// The substitute payer's options as the CT-e's keys have them, with the flags of `bandeiras`.
void TF_CteDetalhe::marcaSubstituicao(const db::Dataset& bandeiras)
{
    // A first choice made from the keys, with the CT-e key before the NF-e key and the flag last.
    // The loop further down then sets the same buttons from their flags, so the flags have the
    // last word.
    if (tbsCteSubstituicao->TabVisible()) {
        if (!vazio(campo("CTESUB_CH_ACESSO_CTE")))
            rdbChaveAcessoCteTomador->setChecked(true);
        else if (!vazio(campo("CTESUB_CH_ACESSO_NFE")))
            rdbChaveAcessoNfeTomador->setChecked(true);
        else if (campo("CTESUB_INF_NFE_CTE_TOMADOR").AsString() == QLatin1String("1"))
            rdbInfNfeCteTomador->setChecked(true);
    }
    // These handlers are called by hand so that what they set up follows the loaded CT-e without
    // waiting for the user to change an option.
    rdgDestinatarioEndTipoPropertiesChange(rdgDestinatarioEndTipo);
    rgRementeTipoEnderecoPropertiesChange(rgRementeTipoEndereco);
    rdgTomadorEndTipoPropertiesChange(rdgTomadorEndTipo);
    rdgPapelTomadorPropertiesChange(rdgPapelTomador);
    rdgRecebedorEndTipoPropertiesChange(rdgRecebedorEndTipo);
    cxDBRadioGroup2PropertiesChange(cxDBRadioGroup2);
    const std::pair<ui::TRadioButton*, const char*> opcoes[] = {
        {rdbTomadorContribuinte, "CTESUB_CONTRIBUINTE"},
        {rdbTomadorNaoContribuinte, "CTESUB_NAO_CONTRIBUINTE"},
        {rdbChaveAcessoCteTomador, "CTESUB_CHV_CTE_EMITIDO_TOMADOR"},
        {rdbChaveAcessoNfeTomador, "CTESUB_CHV_NFE_EMITIDO_TOMADOR"},
        {rdbInfNfeCteTomador, "CTESUB_INF_NFE_CTE_TOMADOR"}};
    // A blank flag reads as 0 and clears its button, so nothing remains ticked from the CT-e shown
    // before.
    for (const auto& [opcao, coluna] : opcoes)
        marcaOpcao(opcao, numeroOuZero(bandeiras.FieldByName(QLatin1String(coluna))) == 1);
    rdbTomadorContribuinteClick(rdbTomadorContribuinte);
}

// A new CT-e opens its header for typing; an existing one keeps issuer, category, emission date,
// service type and purpose as they were saved.
void TF_CteDetalhe::configuraCabecalho()
{
    // Only an inserted row is new; both editing and consulting find the header locked.
    const bool novo = Cte().State() == db::DatasetState::Insert;
    for (QWidget* controle : std::initializer_list<QWidget*>{edtEmitente, edtCodigoCategoria, edtDataEmissao,
                                                             dbeTipoServico, dbeFinalidadeEmissao})
        defineEditavel(controle, novo);
    btnPesquisaEntidade->setEnabled(novo);
    btnPesquisaCategoria->setEnabled(novo);
    if (!novo)
        return;
    defineEditavel(edtDataSaida, true);
    lblChaveAcessoReferenciada->show();
    dbeChaveAcessoReferenciada->show();
}

void TF_CteDetalhe::leParametrosEmpresa()
{
    // The state registration column appears only when both parameters are 1. ObrigaDadosFiscais
    // follows the second alone and is what validaRemetenteDocumento obeys. A company without a
    // parameter row gets neither.
    const auto parametros = AbreConsultaParametros(
        QStringLiteral("SELECT VALIDA_DADOS_DOC_FISCAL, OBRIGATORIO_DADOS_DOC_FISCAL FROM ZORVA_VEN.PARAMETROS "
                       "WHERE CODIGO_EMPRESA = :empresa"),
        {{QStringLiteral("empresa"), lcbEmpresa->KeyValue()}});
    const bool valida = !parametros->IsEmpty() && parametros->Fields(0).AsInteger() == 1;
    const bool obrigatorio = !parametros->IsEmpty() && parametros->Fields(1).AsInteger() == 1;
    grdDocumentosNFe->ColumnByField(QStringLiteral("INSCRICAO_ESTADUAL"))->setVisible(valida && obrigatorio);
    ObrigaDadosFiscais = obrigatorio;
}

// Outside a substitution the purpose, the referenced key and the new command are free; a
// substitute CT-e loads the CT-e it substitutes and keeps them locked.
void TF_CteDetalhe::configuraSubstituicao()
{
    // One condition is enough to lock: the console in the middle of a substitution, or a CT-e that
    // already points to the one it substitutes.
    const bool livre = !Console().emProcessoSubstituicao && numeroOuZero(campo("ID_CTE_SUBSTITUIDO")) == 0;
    if (!livre)
        dados_cte_origem(campo("CHAVE_ACESSO_REFERENCIADO").AsString());
    // configuraCabecalho enables the purpose in every case, so this lock has to come after it.
    dbeFinalidadeEmissao->setEnabled(livre);
    dbeChaveAcessoReferenciada->setEnabled(livre);
    B_Novo->setEnabled(livre);
    Novo1->setEnabled(livre);
}

// The DIFAL rates can be typed only in a CT-e of origin "M"; in the others they stay readable on a
// grey background.
void TF_CteDetalhe::configuraDifal()
{
    const bool manual = campo("ORIGEM").AsString() == QLatin1String("M");
    for (QWidget* taxa : std::initializer_list<QWidget*>{edtDifaAliquotaUFDestino, edtDifaPercentualPobreza,
                                                         edtAliquotaReducaoUfDest}) {
        defineEditavel(taxa, manual, ui::clBtnFace);
        if (manual)
            ui::controlOf(taxa)->setColor(ui::clWhite);
    }
    if (!manual)
        return;
    // Negative amounts stand out in red: -12.50 is red, 0 and above are black. Other origins have
    // already left the method.
    for (const auto& [valor, coluna] : {std::pair{edtDifaValorICMSDestino, "DIFA_VALOR_ICMS_UF_DESTINO"},
                                        std::pair{edtDifaValorICMSInicio, "DIFA_VALOR_ICMS_UF_INICIO"}})
        DefineCorFonte(valor, numeroOuZero(campo(coluna)) < 0 ? ui::clRed : ui::clBlack);
}

void TF_CteDetalhe::lembraCidades()
{
    newInicioPrestacaoServico = numeroOuZero(campo("CIDADE_INICIO_PRESTACAO_CODIGO"));
    newFinalPrestacaoServico = numeroOuZero(campo("CIDADE_FINAL_PRESTACAO_CODIGO"));
    // In an edit, old and new cities start equal, so leaving the issuer does not renumber by
    // itself. Otherwise the old ones start at 0: a city code of 100 then differs from 0 and counts
    // as a change.
    const bool alterando = Cte().State() == db::DatasetState::Edit;
    oldInicioPrestacaoServico = alterando ? newInicioPrestacaoServico : 0;
    oldFinalPrestacaoServico = alterando ? newFinalPrestacaoServico : 0;
}

// ---- Pages ----

void TF_CteDetalhe::atualizaBotaoLiberar()
{
    // A closed CT-e offers the way back to typing, an open one the release. The panel is enabled
    // only when the CT-e is open and its origin is not "I".
    const bool fechado = numeroOuZero(campo("FECHADO")) == 1;
    b_Fechar->setCaption(fechado ? QStringLiteral("Retornar Digitação") : QStringLiteral("Liberar Emissão"));
    bloqueiaPainel(pnlPrincipal, campo("ORIGEM").AsString() != QLatin1String("I") && !fechado);
    // bloqueiaPainel may just have enabled controls that the CT-e's situation forbids, so the lock
    // is applied again after it.
    travaDados();
}

// A new row is always in typing. A saved one must not be closed and must have a blank situation or
// "D": FECHADO 0 with "D" can be typed in, FECHADO 1 with "D" cannot.
bool TF_CteDetalhe::cteEmDigitacao() const
{
    if (Cte().State() == db::DatasetState::Insert)
        return true;
    const QString situacao = campo("SITUACAO").AsString().trimmed();
    return numeroOuZero(campo("FECHADO")) != 1 && (situacao.isEmpty() || situacao == QLatin1String("D"));
}

namespace {

// What the user types in or chooses with: the data controls, the plain edits and memos, the
// lists and the ticks; the grids stay, so that a locked CT-e's rows can still be read.
bool ehControleDeDado(QWidget* controle)
{
    // Tested before everything else, because a grid may be data-aware as well and would then be
    // locked with the fields.
    if (qobject_cast<QAbstractItemView*>(controle))
        return false;
    return dynamic_cast<ui::DataAware*>(controle) || qobject_cast<QLineEdit*>(controle)
           || qobject_cast<QTextEdit*>(controle) || qobject_cast<QPlainTextEdit*>(controle)
           || qobject_cast<QAbstractSpinBox*>(controle) || qobject_cast<QComboBox*>(controle)
           || qobject_cast<QCheckBox*>(controle) || qobject_cast<QRadioButton*>(controle)
           || qobject_cast<ui::TRadioGroup*>(controle) || ehEdicao(controle);
}

} // namespace

// Disables the data controls and remembers exactly those it disabled, so unlocking gives back
// these alone and what other rules had closed stays closed. It can be called repeatedly: controls
// already disabled are skipped and therefore not listed twice.
void TF_CteDetalhe::travaDados()
{
    if (cteEmDigitacao()) {
        // The pointers become null when their widget is destroyed, so a control that has gone in
        // the meantime is passed over.
        for (const QPointer<QWidget>& controle : travados_)
            if (controle)
                controle->setEnabled(true);
        travados_.clear();
        return;
    }
    // The search goes through every level, so controls on hidden pages are locked too.
    for (QWidget* controle : findChildren<QWidget*>()) {
        // A control inside another data control (the edit of a list) goes with it.
        if (!ehControleDeDado(controle) || !controle->isEnabled())
            continue;
        QWidget* pai = controle->parentWidget();
        if (pai && pai != this && ehControleDeDado(pai))
            continue;
        controle->setEnabled(false);
        travados_.emplace_back(controle);
    }
}

// Edits and dates get the state (and, unless read-only, the colour of it); buttons, radio
// buttons, check boxes and lookup lists the state only. Enabling leaves alone every control whose
// Tag is 1.
void TF_CteDetalhe::bloqueiaPainel(QWidget* painel, bool habilita)
{
    // Works down through the containers. A Tag of 1 on a container also spares everything inside
    // it when enabling, as the loop moves on before going deeper; when disabling, the Tag is not
    // looked at.
    for (QWidget* controle : ui::Controls(painel)) {
        ui::TControl* tipo = ui::controlOf(controle);
        if (habilita && tipo && tipo->Tag == 1)
            continue;
        if (ehEdicao(controle)) {
            controle->setEnabled(habilita);
            if (!tipo->ReadOnly())
                tipo->setColor(habilita ? ui::clWhite : ui::clMenu);
        } else if (ehBotaoOuEscolha(controle)) {
            controle->setEnabled(habilita);
        }
        if (!ui::Controls(controle).isEmpty())
            bloqueiaPainel(controle, habilita);
    }
}

// Chooses the pages by CT-e type and by the settings of its category, so it has to run again when
// either changes, as the category exit and the purpose list do.
void TF_CteDetalhe::configuraAbasTipoCTe()
{
    const int tipo = int(numeroOuZero(campo("TIPO_CTE")));
    // Refused before the pages change, so that they stay those of the purpose kept.
    if (tipo == 3 && Console().v_origem != QLatin1String("S")) {
        db::Field& finalidade = campo("TIPO_CTE");
        const bool novo = Cte().State() == db::DatasetState::Insert;
        // A CT-e saved earlier with type 3 opens normally; only choosing that type now, in a new
        // row or by changing a saved one, is refused outside origin "S".
        const bool mudou
            = Cte().State() == db::DatasetState::Edit && !mesmoValor(finalidade.Value(), finalidade.OldValue());
        if (novo || mudou) {
            aviso(QStringLiteral("Atenção! Esta operação é Permitida Somente no Cadastro de Viagem."));
            // The type returns to 0 before the abort, so the refused one does not remain in the
            // row.
            finalidade.SetValue(0);
            throw ui::Abort();
        }
    }
    // Type 3 shows both the normal and the substitution pages, types 1 and 2 only their own. The
    // subcontracting expense page is possible for 0 and 1 and still depends on the category.
    tbsCteNormal->setTabVisible(tipo == 0 || tipo == 3);
    tbsCteSubstituicao->setTabVisible(tipo == 3);
    tbsCteComplementoValores->setTabVisible(tipo == 1);
    tbsCteAnulacaoValores->setTabVisible(tipo == 2);
    if (tipo == 0 || tipo == 1)
        configuraAbaSubContratacao();
    else
        tbsDespesaSubContratacao->setTabVisible(false);
    habilitaParticipantesComplemento();
    // Without a category the answer is expected to be empty, which reads as 0 and hides the
    // billing page.
    const QVariant receber
        = BuscaValorCampo(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"), QStringLiteral("GERAR_CONTAS_RECEBER"),
            QStringLiteral("ID_CATEGORIA_CTE"), QString(), campo("ID_CATEGORIA_CTE").Value());
    TabSheetCobranca->setTabVisible(receber.toInt() == 1);
    exibeChaveReferenciada(tipo != 2);
}

void TF_CteDetalhe::configuraAbaSubContratacao()
{
    const QVariant contaCorrente = BuscaValorCampo(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"),
                                                   QStringLiteral("GERAR_CONTA_CORRENTE_ENTIDADE"),
                                                   QStringLiteral("ID_CATEGORIA_CTE"), QString(),
                                                   campo("ID_CATEGORIA_CTE").Value());
    tbsDespesaSubContratacao->setTabVisible(contaCorrente.toInt() == 1);
}

// A complement CT-e takes its parties from the CT-e it complements: their fields stay locked.
void TF_CteDetalhe::habilitaParticipantesComplemento()
{
    // Follows the purpose chosen on screen: only 1 locks the parties, and no choice (-1) leaves
    // them open. Since it enables the controls in the other cases, travaDados has to run after it
    // for a CT-e out of typing.
    const bool habilita = finalidadeEscolhida() != 1;
    for (QWidget* controle : std::initializer_list<QWidget*>{
             edtRemetenteEntidade, btnPesquisaRemetenteEntidade, rgRementeTipoEndereco, pnlRemetenteLocalPropriedade,
             grpEnderecoRemetente, edtDestinatarioEntidade, btnPesquisaDestinatarioEntidade, rdgDestinatarioEndTipo,
             pnlDestinatarioLocalPropriedade, grpEnderecoDestinatario, edtRecebedorEntidade, btnPesquisaRecebdor,
             rdgRecebedorEndTipo, pnlRecebedorLocalPropriedade, grpEnderecoRecebedor, edtExpedidorEntidade,
             btnPesquisaExpedidor, cxDBRadioGroup2, Panel10, grpEnderecoExpedidor, rdgPapelTomador,
             btnPesquisaTomadorEntidade, btnPesquisaTomadorLocalPropriedade, pnlDadosTomador})
        controle->setEnabled(habilita);
}

void TF_CteDetalhe::exibeChaveReferenciada(bool Exibe)
{
    lblChaveAcessoReferenciada->setVisible(Exibe);
    dbeChaveAcessoReferenciada->setVisible(Exibe);
}

void TF_CteDetalhe::configuraAbasDocumentos()
{
    // Model 55 opens the NF-e page, 4 and 1 the paper invoices, and anything else, a blank model
    // included, the other documents.
    const int modelo = int(numeroOuZero(campo("REMETENTE_MODELO_DOCUMENTO")));
    ui::TTabSheet* mostrada = modelo == 55 ? tbsNfe : (modelo == 4 || modelo == 1) ? tbsNotaFiscal : tbsOutros;
    for (ui::TTabSheet* documentos : {tbsNfe, tbsNotaFiscal, tbsOutros})
        documentos->setTabVisible(documentos == mostrada);
    pcDocumentos->setActivePage(mostrada);
    // One document in one of the lists is enough to fix the model, since changing it would hide
    // the page where that document stands. A list not yet open counts as empty.
    bool temDocumentos = false;
    for (const db::Dataset* lista : {Q_CteDocumentosNotaFiscal, Q_CteDocumentosNFe, Q_CteDocumentosOutros})
        temDocumentos = temDocumentos || (lista->Active() && !lista->IsEmpty());
    lcbModeloDocumento->setReadOnly(temDocumentos);
    lcbModeloDocumento->setEnabled(!temDocumentos);
    lcbModeloDocumento->setColor(temDocumentos ? ui::clMenu : ui::clWindow);
    // The Tag keeps bloqueiaPainel from enabling the list again while documents exist, and goes
    // back to 0 once they are gone.
    lcbModeloDocumento->Tag = temDocumentos ? 1 : 0;
}

// Offers the carrier whose document equals that of the console's company. With no company row the
// parameter is null and matches nothing in the SQL, and the method ends without touching the CT-e.
void TF_CteDetalhe::emitentePadraoEmpresa()
{
    db::Dataset& empresas = *Console().Q_Empresa;
    const QVariant empresa = empresas.Active() && !empresas.IsEmpty()
                                 ? empresas.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()
                                 : QVariant();
    const QVariant codigo = escalar(kSqlEmitentePadrao, {{QStringLiteral("empresa"), empresa}});
    if (codigo.isNull())
        return;
    if (vazio(campo("EMITENTE_CODIGO_ENTIDADE")))
        campo("EMITENTE_CODIGO_ENTIDADE").SetValue(codigo);
    // Old and new category are made equal so the issuer exit below does not take the loaded
    // category for a change and renumber the CT-e.
    if (!vazio(campo("ID_CATEGORIA_CTE"))) {
        old_categoria_transporte = campo("ID_CATEGORIA_CTE").Value();
        new_categoria_transporte = old_categoria_transporte;
    }
    // Runs even if the issuer was already filled, which refreshes its snapshot and, for a CT-e
    // still without a number, may assign one.
    edtEmitenteExit(edtEmitente);
}

void TF_CteDetalhe::Desabilita_Validacao_CND()
{
    db::Dataset& parametros = *Console().Q_Parametros;
    // A setting counts as on only when the parameters are open, have a row and hold the number 1;
    // a blank or a text reads as off.
    const auto ligado = [&](const char* coluna) {
        if (!parametros.Active() || parametros.IsEmpty())
            return false;
        bool numero = false;
        return parametros.FieldByName(QLatin1String(coluna)).Value().toDouble(&numero) == 1 && numero;
    };
    const QString ufEmitente = campo("EMITENTE_UF").AsString();
    // The tick appears only if the setting is on and the party is in the issuer's state: issuer in
    // PR and sender in SP hides it. Without a sender its visibility is left as it was, and the
    // addressee follows the same rule.
    if (!vazio(campo("REM_CODIGO_ENTIDADE")))
        chkDesativarValidacaoCndRemetente->setVisible(ligado("CTE_VALIDA_CND_REMETENTE_DE")
                                                      && ufEmitente == campo("REMETENTE_UF").AsString());
    if (!vazio(campo("DEST_CODIGO_ENTIDADE")))
        chkDesativarValidacaoCndDestinatario->setVisible(ligado("CTE_VALIDA_CND_DESTINATARIO_DE")
                                                         && ufEmitente == campo("DESTINATARIO_UF").AsString());
}

void TF_CteDetalhe::pcPrincipalChange(QObject*)
{
    // Each main page opens on its first inner page. Two do more: the services page sets up the
    // service amount again, and the billing page generates the receivables.
    ui::TTabSheet* escolhida = pcPrincipal->ActivePage();
    if (escolhida == tbsDados)
        pcDados->setActivePage(tbsGeral);
    else if (escolhida == tbsRementente)
        pcRementente->setActivePage(tbsDadosRementente);
    else if (escolhida == tbsDestinatario)
        pcDestinatario->setActivePage(tbsDadosDestinatario);
    else if (escolhida == tbsServicosImpostos) {
        pgcServicosImpostos->setActivePage(tbsPrestacaoServico);
        configuraValorPrestacao();
    }
    else if (escolhida == tbsTransporte)
        pcTransporte->setActivePage(tbsTransporteGeral);
    else if (escolhida == TabSheetCobranca)
        GeraTitulosReceber();
    // Choosing the services page has just moved this control to tbsPrestacaoServico, so the tax
    // pages go back to ICMS only when another main page was chosen.
    if (pgcServicosImpostos->ActivePage() == tbsImpostosGeral)
        pgcImpostos->setActivePage(tbsICMS);
    // The taxes and then the calculated amounts are gone through at every page change, whichever
    // page was picked.
    SetPisCofins(false);
    SetICMS(false);
    AtualizaValoresCalculados();
}

void TF_CteDetalhe::pcDadosChange(QObject*)
{
    if (pcDados->ActivePage() == tbsCteNormal)
        pcCteNormal->setActivePage(tbsCarga);
}

void TF_CteDetalhe::dbeTipoServicoCloseUp(QObject*)
{
    // The same rule as in FormShow: service type 0, or none, has no page for previous documents.
    tabSheetDocAnterior->setTabVisible(numeroOuZero(campo("TIPO_SERVICO")) != 0);
}

void TF_CteDetalhe::dbeFinalidadeEmissaoCloseUp(QObject*)
{
    // A type refused there has already gone back to 0 in the row, and the abort ends this handler.
    configuraAbasTipoCTe();
}

void TF_CteDetalhe::lcbModeloDocumentoCloseUp(QObject*)
{
    configuraAbasDocumentos();
}

} // namespace zorva
