// Construction, opening, the lock rules, saving and the reload of the title editor.
#include "U_Titulo_Receber_Novo_Detalhe.h"

#include "receivables/U_Acompanhamento_Titulo_Receber.h"
#include "receivables/U_GerarParcelasContasReceber.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Devolucao/U_DevolucaoMercadoriaAssistente/U_DevolucaoMercadoriaAssistente.h"

#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "cte/ServicoTela.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "platform/text/Format.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QVBoxLayout>

namespace zorva {

TF_Titulo_Receber_Novo_Detalhe* F_Titulo_Receber_Novo_Detalhe = nullptr;

namespace {

const QString kSqlParametro = QStringLiteral(
    "SELECT /*PRG #4050*/ P.*, NVL(P.CODIGO_ESPECIE_COBRANCA, 0) ESPECIE_COBRANCA_EMPRESA\n"
    "  FROM ZORVA_FIN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :empresa");

bool umaConfiguracao(const char* coluna)
{
    return ValorConfiguracao(QLatin1String(coluna)).toInt() == 1;
}

} // namespace

TF_Titulo_Receber_Novo_Detalhe::TF_Titulo_Receber_Novo_Detalhe(TF_Titulo_Receber_Novo& lista)
    : TF_DetailGrid2(&lista, QStringLiteral("F_Titulo_Receber_Novo_Detalhe")), lista_(lista)
{
    setCaption(QStringLiteral("Detalhes do Título a Receber"));
    F_Titulo_Receber_Novo_Detalhe = this;
    Q_Parametro = CriaConsultaTela(this, QStringLiteral("Q_Parametro"), kSqlParametro);

    PageControl1 = new ui::TPageControl(this, QStringLiteral("PageControl1"));
    const auto aba = [this](const char* nome, const char* legenda) {
        return new ui::TTabSheet(PageControl1, QLatin1String(nome), QString::fromUtf8(legenda));
    };
    tsDocumento = aba("tsDocumento", "Documento");
    tsInstrucoes = aba("tsInstrucoes", "Instruções");
    tsBoleto = aba("tsBoleto", "Boleto");
    tsNegociacao = aba("tsNegociacao", "Negociação");
    tsHistoricoRecebimento = aba("tsHistoricoRecebimento", "Histórico Recebimento");
    tsConversao = aba("tsConversao", "Conversão");
    tsPefin = aba("tsPefin", "Serasa/PEFIN");
    tsLucrosPerdas = aba("tsLucrosPerdas", "Lucros e Perdas");
    tsObservacoes = aba("tsObservacoes", "Observações");
    tsComentarios = aba("tsComentarios", "Comentários");
    tsComissao = aba("tsComissao", "Comissão");
    tsHistCancelamento = aba("tsHistCancelamento", "Hist. Cancelamento Baixa");
    FormColumn(*this).addWidget(PageControl1);

    b_parcela = AddToolButton(*ToolBar1, QStringLiteral("b_parcela"), QStringLiteral("G&erar Parcelas"),
                              QStringLiteral("Gera as parcelas do Título"));
    b_parcela->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::b_parcelaClick);
    B_Sair->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::B_SairClick);
    B_Novo->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::B_NovoClick);
    PageControl1->OnChange = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::PageControl1Change);

    buildDocumento();
    buildInformacoes();
    ligaDocumento();
    buildAprovacao();
    OnShow = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::FormShow);
    OnClose = [this](QObject* sender, ui::TCloseAction& acao) { FormClose(sender, acao); };
    OnActivate = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::FormActivate);
    OnCommit = [this](int operacao) {
        if (operacao == 0)
            GravaObservacoes();
    };
}

TF_Titulo_Receber_Novo_Detalhe::~TF_Titulo_Receber_Novo_Detalhe()
{
    if (F_Acompanhamento)
        std::exchange(F_Acompanhamento, nullptr)->Free();
    if (F_Instrucao)
        std::exchange(F_Instrucao, nullptr)->Free();
    if (F_Titulo_Receber_Novo_Detalhe == this)
        F_Titulo_Receber_Novo_Detalhe = nullptr;
}

db::Field& TF_Titulo_Receber_Novo_Detalhe::campo(const char* nome) const
{
    return lista_.Q_Titulo_Receber->FieldByName(QLatin1String(nome));
}

bool TF_Titulo_Receber_Novo_Detalhe::editando() const
{
    return db::IsEditState(lista_.Q_Titulo_Receber->State());
}

void TF_Titulo_Receber_Novo_Detalhe::trava(QWidget* controle, bool editavel)
{
    if (auto* edit = qobject_cast<ui::TDBEdit*>(controle)) {
        edit->setReadOnly(!editavel);
        edit->setColor(editavel ? ui::clWhite : ui::clBtnFace);
    } else {
        controle->setEnabled(editavel);
    }
}

void TF_Titulo_Receber_Novo_Detalhe::travaCodigo(ui::TDBEdit* edit, ui::TSpeedButton* botao, bool editavel)
{
    trava(edit, editavel);
    if (botao)
        botao->setEnabled(editavel);
}

void TF_Titulo_Receber_Novo_Detalhe::LeParametro(const QVariant& empresa)
{
    Q_Parametro->Close();
    Q_Parametro->ParamByName(QStringLiteral("empresa")).SetValue(empresa);
    Q_Parametro->Open();
    empresaParametro_ = empresa;
}

bool TF_Titulo_Receber_Novo_Detalhe::ObjetoCustoObrigatorio() const
{
    return Q_Parametro->Active() && !Q_Parametro->IsEmpty()
        && Q_Parametro->FieldByName(QStringLiteral("OBRIGATORIO_OBJETO_CUSTO")).AsInteger() == 1;
}

void TF_Titulo_Receber_Novo_Detalhe::FormShow(QObject*)
{
    db::Dataset& titulo = *lista_.Q_Titulo_Receber;
    const bool novo = titulo.State() == db::DatasetState::Insert;
    // 1
    PesquisarConta = false;
    mora = 0;
    multa = 0;
    plano_contas_unificado = ValorConfiguracao(QStringLiteral("PLANO_CONTAS_UNIFICADO")).toInt();
    nUtilizaEmpresaLocal = ValorConfiguracao(QStringLiteral("UTILIZA_EMPRESA_LOCAL")).toInt();
    lbConta->setCaption(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    // 2
    LeParametro(campo("CODIGO_EMPRESA").Value());
    const bool semEspecieCobranca = Q_Parametro->IsEmpty()
        || Q_Parametro->FieldByName(QStringLiteral("ESPECIE_COBRANCA_EMPRESA")).AsInteger() == 0;
    lbEmissao->setCaption(semEspecieCobranca ? QStringLiteral("Movimento") : QStringLiteral("Emissão"));
    // 3
    FirstTabField = dbeEmpresaLocal;
    MainTable = lista_.Q_Titulo_Receber;
    TF_DetailGrid2::FormShow(this);
    // 4
    if (!novo && plano_contas_unificado == 1)
        verifica_conta_contabil(campo("CODIGO_EMPENHO").Value());
    // 5
    MostraPainelCorrespondente();
    reabreInformacoes();
    tsObservacoes->setTabVisible(ValorConfiguracao(QStringLiteral("CODIGO_COOPERATIVA")).toInt() > 0);
    // 6
    mostraCliente();
    PageControl1->setActivePage(tsDocumento);
    if (!campo("CODIGO_EMPENHO").IsNull())
        ContaExit(dbeConta);
    BancoEnter(dbeBanco);
    BancoExit(dbeBanco);
    EmpresaExit(dbeEmpresa);
    // 7
    tsLucrosPerdas->setTabVisible(umaConfiguracao("CONTROLA_LUCRO_PERDA"));
    if (editando() && !novo)
        campo("VALOR_ATUALIZADO")
            .SetValue(db::Query::scalar(titulo.GetConnection(),
                                        QStringLiteral("SELECT /*PRG #4050*/ ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(:t) FROM DUAL"),
                                        {{QStringLiteral("t"), campo("CHAVE").Value()}}));
    // 8
    aplicaRegraDesconto();
    AplicaTravas();
    // 9
    regraBancoEspecie();
    // 10
    gerou_parcela = false;
    gerou_abatimento_integral = false;
    if (!novo && !lista_.consulta
        && ((lista_.CALCULO_FATURAMENTO == QLatin1String("METODO_C") && !campo("NUMERO_RECNO_DATAFLEX").IsNull())
            || (!campo("DATA_INTEGRACAO").IsNull() && campo("ORIGEM").AsString() == QLatin1String("F"))))
        trava(dbeNumero, true);
    // 11
    if (campo("ORIGEM").AsString() == QLatin1String("D") && !lista_.consulta)
        travaCodigo(dbeEmitente, btEmitente, ValorConfiguracao(QStringLiteral("UTILIZA_EMITENTE_TITULO")).toInt() != 0);
    // 12
    const bool contaVisivel = umaConfiguracao("CONTA_CORRENTE_TITULO_RECEBER");
    for (QWidget* w : std::initializer_list<QWidget*>{dbeNumeroConta, btNumeroConta, dbtNumeroConta, lbNumeroConta})
        w->setVisible(contaVisivel);
    // 13
    const QVariant nacional = ValorConfiguracao(QStringLiteral("MOEDA_NACIONAL"));
    lbCotacaoDia->setVisible(!campo("CODIGO_INDICE").IsNull() && campo("CODIGO_INDICE").Value() != nacional);
    if (btIndice->isEnabled() && !lista_.consulta)
        travaCodigo(dbeIndice, btIndice, Q_Baixa->IsEmpty());
    // 15
    EmpresaExit(dbeEmpresa);
    if (!novo && editando()
        && db::Query::scalar(titulo.GetConnection(),
                             QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.ADIANTAMENTO_RESARCIMENTO WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                             {{QStringLiteral("t"), campo("CHAVE").Value()}})
                   .toInt()
            > 0)
        travaCodigo(dbeCliente, btCliente, false);
    // 16
    LembraContaCorrente();
    // 17
    for (int i = 0; i < rgOrigem->Items().size(); ++i) {
        const QString letra = rgOrigem->Values().value(i);
        rgOrigem->setItemEnabled(i, novo && campo("ORIGEM").AsString() != QLatin1String("F")
                                        && (letra == QLatin1String("D") || letra == QLatin1String("P")));
    }
    // 18
    aplicaRegraEmpresaLocal();
    focaPrimeiro();
    // 19
    if (!F_Acompanhamento)
        F_Acompanhamento = new TF_Acompanhamento_Titulo_Receber(this, *DS_Comentario);
    // 20
    if (campo("SEQUENCIAL_ROMANEIO").AsFloat() > 0) {
        rgOrigem->setEnabled(false);
        travaCodigo(dbeCliente, btCliente, false);
        travaCodigo(dbeEmpresaLocal, btEmpresaLocal, false);
        travaCodigo(dbeEmpresa, btEmpresa, false);
    }
    // 21
    const bool emissao = lista_.habilitarDataEmissao(titulo);
    dbeDataEmissao->setEnabled(emissao);
    trava(dbeDataEmissao, emissao);
    ConfiguraAprovacao();
    // 22
    if (campo("MANUAL").AsInteger() == 1 && campo("ORIGEM").AsString() == QLatin1String("D")
        && campo("SITUACAO_APROVACAO").AsString() != QLatin1String("P")) {
        HabilitaEdicaoTitulo(false);
    } else if (!visualizacao()) {
        RestringeBoletoFornecedor();
    }
    // The rules above open fields again: a title only shown stays locked whole.
    aplicaVisualizacao();
}

bool TF_Titulo_Receber_Novo_Detalhe::visualizacao() const
{
    return somenteVisualizacao_ || lista_.ConsultaParametrosCobranca;
}

void TF_Titulo_Receber_Novo_Detalhe::aplicaVisualizacao()
{
    if (visualizacao())
        DesabilitaControles();
}

void TF_Titulo_Receber_Novo_Detalhe::DesabilitaControles()
{
    somenteVisualizacao_ = true;
    HabilitaControles(this, false);
    // The menu items are no controls: without them off, Insert and Ctrl+S would still save.
    habilitaGravaENovo(false, false);
    B_Sair->setEnabled(true);
}

// The client's name and CNPJ, also of a client that a caller put on a new title.
void TF_Titulo_Receber_Novo_Detalhe::mostraCliente()
{
    const auto cliente = AbreConsultaParametros(
        QStringLiteral("SELECT /*PRG #4050*/ E.NOME, E.CPF_CNPJ FROM ZORVA_FIN.CLIENTE C JOIN ZORVA_VEN.V_ENTIDADE E\n"
                       "    ON E.ID_ENTIDADE = C.ID_ENTIDADE WHERE C.CODIGO_CLIENTE = :cliente"),
        {{QStringLiteral("cliente"), campo("CODIGO_CLIENTE").Value()}});
    lbCNPJ->setCaption(cliente->IsEmpty() ? QString() : cliente->FieldByName(QStringLiteral("CPF_CNPJ")).AsString());
    if (!cliente->IsEmpty() && editando() && campo("RAZAO_SOCIAL_CLIENTE").IsNull())
        campo("RAZAO_SOCIAL_CLIENTE").SetValue(cliente->FieldByName(QStringLiteral("NOME")).Value());
}

void TF_Titulo_Receber_Novo_Detalhe::focaPrimeiro()
{
    for (QWidget* w : std::initializer_list<QWidget*>{dbeEmpresaLocal, dbeEmpresa, dbeEspecie, dbeNumero, dbeCliente,
                                                      dbeEmitente, dbeAgente, dbeConta, dbeObjetoCusto,
                                                      dbeEspecieCobranca, dbeBanco, dbeNumeroConta, dbeIndice, dbeValor,
                                                      dbeMulta, dbeMoraDiaria}) {
        auto* edit = static_cast<ui::TDBEdit*>(w);
        if (CanFocusOnForm(edit) && !edit->ReadOnly()) {
            FirstTabField = edit;
            focaPrimeiroCampo();
            return;
        }
    }
}

void TF_Titulo_Receber_Novo_Detalhe::AplicaTravas()
{
    db::Dataset& titulo = *lista_.Q_Titulo_Receber;
    const bool replicacao = umaConfiguracao("UTILIZA_REPLICACAO_DADOS");
    if (titulo.State() == db::DatasetState::Insert) {
        HabilitaEdicaoTitulo(true);
        travaCodigo(dbeCliente, btCliente, !lista_.AdiantamentoFornecedorDetalhe);
        return;
    }
    if (lista_.consulta)
        return;
    const QString origem = campo("ORIGEM").AsString();
    if (origem == QLatin1String("F") || origem == QLatin1String("M")) {
        travaCodigo(dbeBanco, btBanco, true);
        for (auto [edit, botao] : {std::pair{dbeAgente, btAgente}, {dbeCliente, btCliente}, {dbeConta, btConta},
                                   {dbeObjetoCusto, btObjetoCusto}, {dbeIndice, btIndice}})
            travaCodigo(edit, botao, false);
        for (ui::TDBEdit* edit : {dbeNumero, dbeDataEmissao, dbeVencimentoOriginal, dbeVencimento, dbeValor})
            trava(edit, false);
        if (replicacao)
            travaCodigo(dbeEmpresa, btEmpresa, false);
        const bool semEspecie = Q_Parametro->IsEmpty()
            || Q_Parametro->FieldByName(QStringLiteral("ESPECIE_COBRANCA_EMPRESA")).AsInteger() == 0;
        if (semEspecie) {
            trava(dbeMoraDiaria, false);
            travaCodigo(dbeEspecieCobranca, btEspecieCobranca, false);
            if (origem == QLatin1String("F") && !campo("DATA_INTEGRACAO").IsNull()
                && !campo("NUMERO_RECNO_DATAFLEX").IsNull()) {
                travaCodigo(dbeCliente, btCliente, true);
                travaCodigo(dbeAgente, btAgente, true);
                travaCodigo(dbeEspecieCobranca, btEspecieCobranca, true);
                trava(dbeMoraDiaria, true);
            }
        }
        return;
    }
    if (origem == QLatin1String("P")) {
        HabilitaEdicaoTitulo(true);
        travaCodigo(dbeCliente, btCliente, false);
        travaCodigo(dbeEmpresa, btEmpresa, !replicacao);
        return;
    }
    const bool direito = db::Query::scalar(titulo.GetConnection(),
                                           QStringLiteral("SELECT /*PRG #4050*/ ALTERAR_TITULO FROM ZORVA_RH.FUNCIONARIO"
                                                          " WHERE USERNAME = TRIM(USER)"))
                             .toString()
        == QLatin1String("1");
    if (direito) {
        HabilitaEdicaoTitulo(true);
        travaCodigo(dbeEmpresa, btEmpresa, !replicacao);
        return;
    }
    travaCodigo(dbeEspecie, btEspecie, true);
    travaCodigo(dbeBanco, btBanco, true);
    for (ui::TDBEdit* edit : {dbeMulta, dbeDesconto, dbeDespesas})
        trava(edit, true);
    for (auto [edit, botao] : {std::pair{dbeAgente, btAgente}, {dbeCliente, btCliente}, {dbeConta, btConta},
                               {dbeObjetoCusto, btObjetoCusto}, {dbeIndice, btIndice},
                               {dbeEspecieCobranca, btEspecieCobranca}})
        travaCodigo(edit, botao, false);
    for (ui::TDBEdit* edit : {dbeNumero, dbeValor, dbeMoraDiaria, dbeDataEmissao, dbeVencimentoOriginal, dbeVencimento})
        trava(edit, false);
    if (replicacao)
        travaCodigo(dbeEmpresa, btEmpresa, false);
}

void TF_Titulo_Receber_Novo_Detalhe::HabilitaEdicaoTitulo(bool habilita)
{
    const bool replicacao = umaConfiguracao("UTILIZA_REPLICACAO_DADOS");
    if (habilita) {
        for (auto [edit, botao] : {std::pair{dbeBanco, btBanco}, {dbeEspecieCobranca, btEspecieCobranca},
                                   {dbeEmpresa, btEmpresa}, {dbeEspecie, btEspecie}, {dbeAgente, btAgente},
                                   {dbeConta, btConta}, {dbeIndice, btIndice}, {dbeObjetoCusto, btObjetoCusto},
                                   {dbeCliente, btCliente}})
            travaCodigo(edit, botao, true);
        for (ui::TDBEdit* edit : {dbeMulta, dbeMoraDiaria, dbeDesconto, dbeDespesas, dbeNumero, dbeValor,
                                  dbeDataEmissao, dbeVencimentoOriginal, dbeVencimento})
            trava(edit, true);
        return;
    }
    for (auto [edit, botao] : {std::pair{dbeAgente, btAgente}, {dbeCliente, btCliente}, {dbeConta, btConta},
                               {dbeIndice, btIndice}, {dbeObjetoCusto, btObjetoCusto}})
        travaCodigo(edit, botao, false);
    for (ui::TDBEdit* edit : {dbeNumero, dbeDataEmissao, dbeVencimentoOriginal, dbeVencimento, dbeValor})
        trava(edit, false);
    travaCodigo(dbeBanco, btBanco, true);
    travaCodigo(dbeEmpresa, btEmpresa, !replicacao);
}

void TF_Titulo_Receber_Novo_Detalhe::regraBancoEspecie()
{
    const bool boleto = campo("ORIGEM").AsString() == QLatin1String("D") && campo("TIPO_COBRANCA").AsString() == QLatin1String("CO")
        && campo("BANCO_CORRESPONDENTE").IsNull();
    if (boleto)
        travaCodigo(dbeBanco, btBanco, false);
    else if (!lista_.consulta && !(dbeBanco->ReadOnly() && lista_.Q_Titulo_Receber->State() != db::DatasetState::Insert))
        travaCodigo(dbeBanco, btBanco, true);
}

void TF_Titulo_Receber_Novo_Detalhe::TravaDataEmissao()
{
    trava(dbeDataEmissao, false);
}

void TF_Titulo_Receber_Novo_Detalhe::TravaEmpresa()
{
    travaCodigo(dbeEmpresa, btEmpresa, false);
}

void TF_Titulo_Receber_Novo_Detalhe::LembraContaCorrente()
{
    old_banco = campo("CODIGO_BANCO").Value();
    old_conta = campo("SEQUENCIAL_CONTA_CORRENTE").Value();
}

void TF_Titulo_Receber_Novo_Detalhe::MostraPainelCorrespondente()
{
    pnCorrespondente->setVisible(!campo("SEQ_CONTA_CORRESPONDENTE").IsNull());
}

void TF_Titulo_Receber_Novo_Detalhe::OrigensAoAlterar(const QString& origem)
{
    if (isVisible() && origem == QLatin1String("F"))
        for (int i = 0; i < rgOrigem->Items().size(); ++i) {
            const QString letra = rgOrigem->Values().value(i);
            if (letra == QLatin1String("D") || letra == QLatin1String("P")
                || (letra == QLatin1String("O") && rgOrigem->Items().size() > 6))
                rgOrigem->setItemEnabled(i, false);
        }
    for (int i = 3; i <= 6 && i < rgOrigem->Items().size(); ++i)
        rgOrigem->setItemEnabled(i, false);
}

void TF_Titulo_Receber_Novo_Detalhe::Grava()
{
    ExecutaOnExit();
    TF_DetailGrid2::Grava();
    Q_Observacao->CommitUpdates();
    aplicaRegraDesconto();
    aplicaRegraEmpresaLocal();
}

void TF_Titulo_Receber_Novo_Detalhe::B_NovoClick(QObject* Sender)
{
    TF_DetailGrid2::B_NovoClick(Sender);
    lbCNPJ->setCaption(QString());
    b_parcela->setEnabled(true);
    mora = 0;
    multa = 0;
    travaCodigo(dbeEmpresa, btEmpresa, true);
    lista_.id_adiantamento_fornecedor = 0;
}

bool TF_Titulo_Receber_Novo_Detalhe::TituloDevolucao() const
{
    for (QObject* dono = lista_.parent(); dono; dono = dono->parent())
        if (auto* assistente = qobject_cast<TF_DevolucaoMercadoriaAssistente*>(dono))
            return assistente->titulo_devolucao;
    return false;
}

void TF_Titulo_Receber_Novo_Detalhe::FormClose(QObject* Sender, ui::TCloseAction& Action)
{
    // A title of a goods return leaves without the unsaved-changes question.
    if (!TituloDevolucao())
        TF_DetailGrid2::FormClose(Sender, Action);
    if (Action == ui::caNone)
        return;
    // A full abatement changed the list's amounts; instalments added titles: the list searches
    // again, after instalments from its first state (all companies, only open titles, the first
    // search field and operator, the number searched).
    if (gerou_abatimento_integral && !gerou_parcela)
        lista_.B_PesquisaClick(nullptr);
    if (gerou_parcela) {
        lista_.EscolheEmpresa(0);
        lista_.cbAbertos->setChecked(true);
        lista_.cbLiquidados->setChecked(false);
        lista_.cbVencidos->setChecked(false);
        lista_.ComboBox1->setCurrentIndex(0);
        lista_.ComboBox1Change(nullptr);
        lista_.Word_Search->setText(numero);
        lista_.B_PesquisaClick(nullptr);
    }
    RestauraLegendasMoedas();
    lista_.id_adiantamento_fornecedor = 0;
}

// A view-only call keeps every control disabled, also when the editor comes up again.
void TF_Titulo_Receber_Novo_Detalhe::FormActivate(QObject* Sender)
{
    TRecordEditor::FormActivate(Sender);
    aplicaVisualizacao();
}

void TF_Titulo_Receber_Novo_Detalhe::B_SairClick(QObject*)
{
    Close();
}

void TF_Titulo_Receber_Novo_Detalhe::b_parcelaClick(QObject*)
{
    if (dbeValor->text().trimmed().isEmpty()) {
        ui::MessageDlg(QStringLiteral("Valor deve ser digitado !"), ui::mtError, ui::mbOK);
        FocaDepois(dbeValor);
        throw ui::Abort();
    }
    if (!F_GerarParcelas)
        F_GerarParcelas = new TF_GerarParcelasContasReceber(this, *lista_.Q_Titulo_Receber, [this] { Grava(); });
    F_GerarParcelas->Label3->setCaption(dbeVencimentoOriginal->text());
    F_GerarParcelas->Label7->setCaption(text::FormatFloat(QStringLiteral("##,###,##0.00"), campo("VALOR").AsFloat()));
    F_GerarParcelas->Edit1->setText(QStringLiteral("1"));
    F_GerarParcelas->RadioGroup1->setItemIndex(1);
    for (QWidget* w : std::initializer_list<QWidget*>{F_GerarParcelas->Label5, F_GerarParcelas->Label8, F_GerarParcelas->Label6,
                                                      F_GerarParcelas->DBText1})
        w->setVisible(false);
    F_GerarParcelas->ShowModal();
    // The list follows the last instalment made. Without one, a title typed and not saved stays
    // on screen as it is; one saved by the generator goes back into edit.
    db::Dataset& titulos = *lista_.Q_Titulo_Receber;
    if (F_GerarParcelas->v_new_sequencial > 0) {
        gerou_parcela = true;
        if (db::IsEditState(titulos.State()))
            titulos.Cancel();
        titulos.Close();
        titulos.ParamByName(QStringLiteral("empresa")).SetValue(0);
        titulos.ParamByName(QStringLiteral("chave")).SetValue(F_GerarParcelas->v_new_sequencial);
        for (const char* situacao : {"aberto", "liquidado", "vencido"})
            titulos.ParamByName(QLatin1String(situacao)).SetValue(QStringLiteral("S"));
        titulos.Open();
    }
    if (titulos.State() == db::DatasetState::Browse && !titulos.IsEmpty() && !lista_.consulta)
        titulos.Edit();
    PageControl1->setActivePage(tsDocumento);
    FocaDepois(dbeVencimentoOriginal);
}

void TF_Titulo_Receber_Novo_Detalhe::RecarregaTituloReceber()
{
    // A refresh of the row as stored, with its names and values: no post, so nothing is checked
    // and nothing written. A row being edited is read again in edit.
    db::Dataset& titulo = *lista_.Q_Titulo_Receber;
    const bool emEdicao = titulo.State() == db::DatasetState::Edit;
    if (emEdicao)
        titulo.Cancel();
    titulo.RefreshRecord(QStringLiteral("CHAVE"));
    if (emEdicao)
        titulo.Edit();
}

bool TF_Titulo_Receber_Novo_Detalhe::BuscarDadosConta(const QVariant& conta)
{
    const auto linha = AbreConsultaParametros(
        QStringLiteral("SELECT /*PRG #4050*/ C.NOME, C.NUMERO_CONTA, A.SEQUENCIAL_AGENCIA, B.NOME NOME_BANCO\n"
                       "  FROM ZORVA_FIN.CONTA_CORRENTE C JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
                       "  JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO\n"
                       " WHERE C.SEQUENCIAL_CONTA_CORRENTE = :conta"),
        {{QStringLiteral("conta"), conta}});
    if (linha->IsEmpty())
        return false;
    campo("NOME_CONTA_CORRENTE").SetValue(linha->FieldByName(QStringLiteral("NOME")).Value());
    return true;
}

} // namespace zorva
