/*
 * Runs the dialog and the row rules for those documents of a CT-e that have no access key.
 * ConfiguraConsulta gives the list its statements; the constructor then builds the controls, binds
 * them to that list and hooks the dataset events, which must be done before the list opens for the
 * display formats and masks to be applied. From there the dataset drives the work: an insert sets
 * keys and defaults, a post first runs the sender check, and the document pages are set up again
 * after a post or delete. CEP results reach the row through F_CEP.
 */
#include "U_CteDetalheDocumento.h"

#include "U_Cte.h"
#include "U_CteApoio.h"
#include "shell/U_CEP.h"
#include "platform/ui/Guard.h"

#include <QPointer>

namespace zorva {

TF_CteDetalheDocumento* F_CteDetalheDocumento = nullptr;

namespace {

// What the list writes: every column of the table but the delivery forecast, which belongs to
// the other documents.
const QStringList kColunasEscritas = {
    QStringLiteral("NFE_CHAVE_ACESSO"),     QStringLiteral("NFE_PIN"),
    QStringLiteral("MODELO_DOCUMENTO"),     QStringLiteral("INSCRICAO_ESTADUAL"),
    QStringLiteral("CNPJ"),                 QStringLiteral("SERIE"),
    QStringLiteral("NUMERO"),               QStringLiteral("DATA_EMISSAO"),
    QStringLiteral("CODIGO_NATUREZA_OPERACAO"), QStringLiteral("BASE_CALCULO_ICMS"),
    QStringLiteral("ALIQUOTA_ICMS"),        QStringLiteral("VALOR_ICMS"),
    QStringLiteral("BASE_CALCULO_ICMS_ST"), QStringLiteral("ALIQUOTA_ICMS_ST"),
    QStringLiteral("VALOR_ICMS_ST"),        QStringLiteral("VALOR_TOTAL_PRODUTOS"),
    QStringLiteral("VALOR_TOTAL"),          QStringLiteral("RETIRADA_DIFERENTE"),
    QStringLiteral("RETIRADA_CNPJ"),        QStringLiteral("RETIRADA_RAZAO_SOCIAL"),
    QStringLiteral("RETIRADA_ENDERECO"),    QStringLiteral("RETIRADA_NUMERO"),
    QStringLiteral("RETIRADA_BAIRRO"),      QStringLiteral("RETIRADA_CIDADE"),
    QStringLiteral("RETIRADA_UF"),          QStringLiteral("RETIRADA_CIDADE_COD_IBGE"),
    QStringLiteral("RETIRADA_CEP"),
};

// Clearing the pickup box empties these; the CEP and the city code stay.
const char* const kEnderecoRetirada[] = {"RETIRADA_CNPJ",   "RETIRADA_RAZAO_SOCIAL", "RETIRADA_ENDERECO",
                                         "RETIRADA_NUMERO", "RETIRADA_BAIRRO",       "RETIRADA_CIDADE",
                                         "RETIRADA_UF"};

const char* const kValores[] = {"BASE_CALCULO_ICMS",    "BASE_CALCULO_ICMS_ST", "VALOR_ICMS_ST", "VALOR_ICMS",
                                "VALOR_TOTAL_PRODUTOS", "VALOR_TOTAL"};

const QStringList kEstados = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                              "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

const QString kSqlPesquisaCfop = QStringLiteral(
    "SELECT CODIGO_NATUREZA_OPERACAO \"Código\", NOME \"Descrição\"\n"
    "  FROM ZORVA_MAT.NATUREZA_OPERACAO\n"
    " ORDER BY CODIGO_NATUREZA_OPERACAO");

// exibeDadosFiscais reads these two columns by position, so their order has to stay in step with
// Fields(0) and Fields(1).
const QString kSqlDadosFiscais = QStringLiteral(
    "SELECT VALIDA_DADOS_DOC_FISCAL, OBRIGATORIO_DADOS_DOC_FISCAL FROM ZORVA_VEN.PARAMETROS\n"
    " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");

// A postal-code search or lookup that did not find the CEP.
QString FalhaCep(int resultado)
{
    // -1 means the CEP was not found; any other code that arrives here reads as a communication
    // failure. Callers must sort out 0 (found) first, and the search button also drops -2
    // (cancelled).
    return resultado == -1 ? QStringLiteral("CEP não encontrado!") : QStringLiteral("Falha na Comunicação!");
}

// The rules handed over in the context are optional. Calling an empty std::function throws
// std::bad_function_call, so an unset one is skipped.
void Executa(const std::function<void()>& regra)
{
    if (regra)
        regra();
}

// Moves the focus once the focus change under way has ended: an exit handler cannot redirect
// the change that is running it.
void FocaDepois(ui::TForm& form, QWidget* controle)
{
    // The zero timer fires once control is back in the event loop. The form or the control may be
    // gone by then, so both are held by QPointer, which turns null in that case and drops the
    // focus change.
    ui::Interaction::instance().startTimer(0, [form = QPointer<ui::TForm>(&form), alvo = QPointer<QWidget>(controle)] {
        if (form && alvo)
            ui::guarded([&] { FocaControle(*form, alvo); });
    });
}

} // namespace

// Order matters: criaControles makes the controls with column names only, LigaControles then ties
// them to the data source, and ligaEventos needs both the controls and notas_. The data source
// must already have its dataset, because notas_ is taken from it once. The dataset handlers hold
// this dialog's address, so the dialog has to live as long as the dataset can fire them.
TF_CteDetalheDocumento::TF_CteDetalheDocumento(const ContextoLinhasCte& contexto,
                                               db::DataSource& DS_CteDocumentosNotaFiscal)
    : TF_DetailGrid5(nullptr, QStringLiteral("F_CteDetalheDocumento")), contexto_(contexto),
      notas_(DS_CteDocumentosNotaFiscal.DataSet())
{
    setCaption(QStringLiteral("Detalhes CT-e Documentos"));
    FichaCampos ficha = FichaCampos::DoFormulario(*this);
    criaControles(*ficha.painel());
    LigaControles(*this, DS_CteDocumentosNotaFiscal);
    ligaEventos();
    FirstTabField = edtSerie;
}

// Creation order also sets Qt's default tab order, so moving a line here can change how the
// keyboard walks through the form.
void TF_CteDetalheDocumento::criaControles(QWidget& painel)
{
    const auto campo = [&painel](const char* nome, const char* coluna) {
        return CampoDados(&painel, QLatin1String(nome), QLatin1String(coluna));
    };
    FichaCampos ficha(painel);
    edtSerie = campo("edtSerie", "SERIE");
    edtNumero = campo("edtNumero", "NUMERO");
    edtDataEmissao = ControleDados<ui::TcxDBDateEdit>(&painel, QStringLiteral("edtDataEmissao"), nullptr,
                                                      QStringLiteral("DATA_EMISSAO"));
    edtCfop = campo("edtCfop", "CODIGO_NATUREZA_OPERACAO");
    btnPesquisaCfop = BotaoPesquisa(&painel, QStringLiteral("btnPesquisaCfop"));
    txtNomeCfop = DescricaoDados(&painel, QStringLiteral("txtNomeCfop"), QStringLiteral("NOME_CFOP"));
    edtBaseCalculoIcms = campo("edtBaseCalculoIcms", "BASE_CALCULO_ICMS");
    edtValorIcms = campo("edtValorIcms", "VALOR_ICMS");
    edtBaseCalculoIcmsSt = campo("edtBaseCalculoIcmsSt", "BASE_CALCULO_ICMS_ST");
    edtValorIcmsSt = campo("edtValorIcmsSt", "VALOR_ICMS_ST");
    edtTotalProdutos = campo("edtTotalProdutos", "VALOR_TOTAL_PRODUTOS");
    edtTotalNota = campo("edtTotalNota", "VALOR_TOTAL");
    edtCnpj = campo("edtCnpj", "CNPJ");
    edtInscricaoEstadual = CampoDados(&painel, QStringLiteral("edtInscricaoEstadual"),
                                      QStringLiteral("INSCRICAO_ESTADUAL"), true);
    ficha.linha(QStringLiteral("Série"), {edtSerie});
    ficha.linha(QStringLiteral("Número"), {edtNumero});
    ficha.linha(QStringLiteral("Data Emissão"), {edtDataEmissao});
    ficha.linha(QStringLiteral("CFOP"), {edtCfop, btnPesquisaCfop, txtNomeCfop});
    ficha.linha(QStringLiteral("Base de Cálculo ICMS"), {edtBaseCalculoIcms});
    ficha.linha(QStringLiteral("Valor ICMS"), {edtValorIcms});
    ficha.linha(QStringLiteral("Base de Cálculo ICMS ST"), {edtBaseCalculoIcmsSt});
    ficha.linha(QStringLiteral("Valor ICMS ST"), {edtValorIcmsSt});
    ficha.linha(QStringLiteral("Total Produtos"), {edtTotalProdutos});
    ficha.linha(QStringLiteral("Total Nota"), {edtTotalNota});
    lblCnpj = ficha.linha(QStringLiteral("CNPJ"), {edtCnpj});
    lblInscricaoEstadual = ficha.linha(QStringLiteral("Inscrição Estadual"), {edtInscricaoEstadual});
    ficha.inteira(criaRetirada(painel));
}

// Gives the group box its own FichaCampos, so the rows are laid out inside it, and returns it for
// criaControles to place as one entry. The CEP precedes the street because a found CEP fills the
// address below it.
QWidget* TF_CteDetalheDocumento::criaRetirada(QWidget& painel)
{
    auto* caixa = new ui::TGroupBox(&painel, QStringLiteral("gbRetirada"));
    ckbRetiradaDiferente = MarcaDados(caixa, QStringLiteral("ckbRetiradaDiferente"),
                                      QStringLiteral("Local Retirada Diferente Endereço Remetente"), nullptr,
                                      QStringLiteral("RETIRADA_DIFERENTE"));
    const auto campo = [caixa](const char* nome, const char* coluna) {
        return CampoDados(caixa, QLatin1String(nome), QLatin1String(coluna));
    };
    edtRetiradaCnpj = campo("edtRetiradaCnpj", "RETIRADA_CNPJ");
    edtRetiradaRazaoSocial = campo("edtRetiradaRazaoSocial", "RETIRADA_RAZAO_SOCIAL");
    edtRetiradaCep = campo("edtRetiradaCep", "RETIRADA_CEP");
    btnPesquisaCep = BotaoPesquisa(caixa, QStringLiteral("btnPesquisaCep"));
    edtRetiradaEndereco = campo("edtRetiradaEndereco", "RETIRADA_ENDERECO");
    edtRetiradaNumero = campo("edtRetiradaNumero", "RETIRADA_NUMERO");
    edtRetiradaBairro = campo("edtRetiradaBairro", "RETIRADA_BAIRRO");
    edtRetiradaCidade = campo("edtRetiradaCidade", "RETIRADA_CIDADE");
    cbbRetiradaUf = ControleDados<ui::TDBComboBox>(caixa, QStringLiteral("cbbRetiradaUf"), nullptr,
                                                   QStringLiteral("RETIRADA_UF"));
    cbbRetiradaUf->setItems(kEstados);
    FichaCampos ficha(*caixa);
    ficha.inteira(ckbRetiradaDiferente);
    ficha.linha(QStringLiteral("CNPJ"), {edtRetiradaCnpj});
    ficha.linha(QStringLiteral("Razão Social"), {edtRetiradaRazaoSocial});
    ficha.linha(QStringLiteral("CEP"), {edtRetiradaCep, btnPesquisaCep});
    ficha.linha(QStringLiteral("Endereço"), {edtRetiradaEndereco});
    ficha.linha(QStringLiteral("Número"), {edtRetiradaNumero});
    ficha.linha(QStringLiteral("Bairro"), {edtRetiradaBairro});
    ficha.linha(QStringLiteral("Cidade"), {edtRetiradaCidade});
    ficha.linha(QStringLiteral("UF"), {cbbRetiradaUf});
    return caixa;
}

void TF_CteDetalheDocumento::ligaEventos()
{
    OnShow = ui::handler(this, &TF_CteDetalheDocumento::FormShow);
    ckbRetiradaDiferente->OnClick = ui::handler(this, &TF_CteDetalheDocumento::ckbRetiradaDiferenteClick);
    // Click and exit share one handler. Repeating it is harmless: it works from the box's current
    // state, and clearing empty columns again changes nothing.
    ckbRetiradaDiferente->OnExit = ui::handler(this, &TF_CteDetalheDocumento::ckbRetiradaDiferenteClick);
    btnPesquisaCep->OnClick = ui::handler(this, &TF_CteDetalheDocumento::btnPesquisaCepClick);
    edtRetiradaCep->OnExit = ui::handler(this, &TF_CteDetalheDocumento::edtRetiradaCepExit);
    btnPesquisaCfop->OnClick = ui::handler(this, &TF_CteDetalheDocumento::btnPesquisaCfopClick);
    edtCfop->OnExit = ui::handler(this, &TF_CteDetalheDocumento::edtCfopExit);
    edtCfop->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        edtCfopKeyDown(sender, key, shift);
    };
    const auto depois = [this](db::Dataset& d) { Q_CteDocumentosNotaFiscalAfterChange(d); };
    db::Dataset::Chain(notas_->AfterOpen, [this](db::Dataset& d) { Q_CteDocumentosNotaFiscalAfterOpen(d); });
    db::Dataset::Chain(notas_->AfterInsert, [this](db::Dataset& d) { Q_CteDocumentosNotaFiscalAfterInsert(d); });
    db::Dataset::Chain(notas_->BeforePost, [this](db::Dataset& d) { Q_CteDocumentosNotaFiscalBeforePost(d); });
    db::Dataset::Chain(notas_->AfterPost, depois);
    db::Dataset::Chain(notas_->AfterDelete, depois);
}

// kColunasEscritas feeds both the SELECT and the columns given to EscritaPorChave, so a column
// added there reaches both. The ids, the delivery forecast and NOME_CFOP are selected outside that
// list. The LEFT JOIN keeps rows whose CFOP is empty or unknown, with a null name.
void TF_CteDetalheDocumento::ConfiguraConsulta(db::Dataset& Q_CteDocumentosNotaFiscal,
                                               db::UpdateSql& UPD_CteDocumentosNotaFiscal)
{
    DefineGrupo(Q_CteDocumentosNotaFiscal, UPD_CteDocumentosNotaFiscal,
                EscritaPorChave({QStringLiteral("SELECT D.ID_CTE_DOCUMENTO, D.ID_CTE, D.DATA_PREVISAO_ENTREGA,"),
                                 QStringLiteral("       ") + ColunasDe(QStringLiteral("D"), kColunasEscritas) + u',',
                                 QStringLiteral("       N.NOME NOME_CFOP"),
                                 QStringLiteral("  FROM ZORVA_FIS.CTE_DOCUMENTO D"),
                                 QStringLiteral("  LEFT JOIN ZORVA_MAT.NATUREZA_OPERACAO N"),
                                 QStringLiteral("    ON N.CODIGO_NATUREZA_OPERACAO = D.CODIGO_NATUREZA_OPERACAO"),
                                 QStringLiteral(" WHERE D.ID_CTE = :ID_CTE"),
                                 QStringLiteral("   AND D.NFE_CHAVE_ACESSO IS NULL"),
                                 QStringLiteral(" ORDER BY D.ID_CTE_DOCUMENTO")},
                                QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"), QStringLiteral("ID_CTE_DOCUMENTO"),
                                kColunasEscritas));
}

db::Field& TF_CteDetalheDocumento::campo(const char* nome) const
{
    return notas_->FieldByName(QLatin1String(nome));
}

void TF_CteDetalheDocumento::Q_CteDocumentosNotaFiscalAfterOpen(db::Dataset& DataSet)
{
    Executa(contexto_.configuraAbasDocumentos);
    for (const char* valor : kValores)
        DataSet.FieldByName(QLatin1String(valor)).SetDisplayFormat(QStringLiteral(",0.00"));
    DataSet.FieldByName(QStringLiteral("RETIRADA_CNPJ")).SetEditMask(contexto_.console->MASK_CNPJ);
    // The 1 in the mask's second part keeps the hyphen in the text: a filled CEP reads 12345-678,
    // an empty one reads as blanks around a hyphen. edtRetiradaCepExit relies on that when it
    // compares the trimmed text with "-".
    DataSet.FieldByName(QStringLiteral("RETIRADA_CEP")).SetEditMask(QStringLiteral("99999\\-999;1;_"));
}

// The document model is copied from the CT-e at the moment of insertion; this handler does not
// carry a later change there over to the row. The pickup flag starts at 0 and not null, so the box
// opens unmarked.
void TF_CteDetalheDocumento::Q_CteDocumentosNotaFiscalAfterInsert(db::Dataset& DataSet)
{
    ChavesNovaLinha(DataSet, *contexto_.cte, QStringLiteral("ID_CTE_DOCUMENTO"), QStringLiteral("ZORVA_FIS.sq_cte_documento"));
    DataSet.FieldByName(QStringLiteral("MODELO_DOCUMENTO"))
        .SetValue(contexto_.cte->FieldByName(QStringLiteral("REMETENTE_MODELO_DOCUMENTO")).Value());
    DataSet.FieldByName(QStringLiteral("RETIRADA_DIFERENTE")).SetAsInteger(0);
}

void TF_CteDetalheDocumento::Q_CteDocumentosNotaFiscalBeforePost(db::Dataset&)
{
    Executa(contexto_.validaRemetenteDocumento);
}

void TF_CteDetalheDocumento::Q_CteDocumentosNotaFiscalAfterChange(db::Dataset&)
{
    Executa(contexto_.configuraAbasDocumentos);
}

// Each showing may meet another row, so the pickup handler is called directly to lock or open the
// fields for the current one, and the company's parameters are read again. The base class's
// FormShow goes first.
void TF_CteDetalheDocumento::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    ckbRetiradaDiferenteClick(ckbRetiradaDiferente);
    exibeDadosFiscais();
}

void TF_CteDetalheDocumento::exibeDadosFiscais()
{
    const auto parametros = AbreConsultaParametros(kSqlDadosFiscais, {{QStringLiteral("CODIGO_EMPRESA"), contexto_.empresa()}});
    // Both parameters must be 1: with 1 and 0 the fields stay hidden. Hiding touches only the
    // controls, not the values in the row.
    const bool exibe = parametros->Fields(0).AsInteger() == 1 && parametros->Fields(1).AsInteger() == 1;
    for (QWidget* controle : {static_cast<QWidget*>(lblCnpj), static_cast<QWidget*>(edtCnpj),
                              static_cast<QWidget*>(lblInscricaoEstadual), static_cast<QWidget*>(edtInscricaoEstadual)})
        controle->setVisible(exibe);
}

void TF_CteDetalheDocumento::ckbRetiradaDiferenteClick(QObject*)
{
    const bool marcada = ckbRetiradaDiferente->Checked();
    // Clearing writes to the dataset, so it is limited to a row in an edit state; on a row that is
    // only browsed, an unmarked box just locks the fields.
    if (!marcada && db::IsEditState(notas_->State()))
        for (const char* coluna : kEnderecoRetirada)
            campo(coluna).Clear();
    for (QWidget* editavel : {edtRetiradaCnpj, edtRetiradaRazaoSocial, edtRetiradaEndereco, edtRetiradaNumero,
                              edtRetiradaBairro, edtRetiradaCep})
        CampoEditavel(editavel, marcada, ui::clWindow);
    // City and state stay locked even while the box is marked. They come from the CEP result
    // together with the city's IBGE code, and typing them by hand could leave that code pointing
    // at another city.
    CampoEditavel(edtRetiradaCidade, false, ui::clWindow);
    CampoEditavel(cbbRetiradaUf, false, ui::clWindow);
    btnPesquisaCep->setEnabled(marcada);
}

// Needs the row in an edit state. The pickup CNPJ, company name and number are left alone, since a
// CEP result does not supply them.
void TF_CteDetalheDocumento::preencheRetirada(const TDadosCEP& dados)
{
    campo("RETIRADA_CEP").SetAsString(dados.CEP);
    campo("RETIRADA_ENDERECO").SetAsString(dados.Endereco);
    campo("RETIRADA_BAIRRO").SetAsString(dados.Bairro);
    campo("RETIRADA_CIDADE").SetAsString(dados.Municipio);
    campo("RETIRADA_UF").SetAsString(dados.UF);
    campo("RETIRADA_CIDADE_COD_IBGE").SetAsString(dados.CodigoMunicipio);
}

void TF_CteDetalheDocumento::recusaCep(int resultado)
{
    ui::MessageDlg(FalhaCep(resultado), ui::mtError, ui::mbOK);
    FocaControle(*this, edtRetiradaCep);
}

void TF_CteDetalheDocumento::btnPesquisaCepClick(QObject*)
{
    if (!btnPesquisaCep->isEnabled())
        return;
    const int resultado = F_CEP->Pesquisa();
    // A cancelled search leaves the row as it was: it is no failure to report.
    if (resultado == -2)
        return;
    // The search can start on a row that is only browsed, and preencheRetirada needs it in an edit
    // state. This comes before the failure test, so a failed search also leaves the row open for
    // editing.
    if (!db::IsEditState(notas_->State()))
        notas_->Edit();
    if (resultado != 0) {
        recusaCep(resultado);
        return;
    }
    preencheRetirada(F_CEP->Dados);
    FocaControle(*this, edtRetiradaNumero);
}

void TF_CteDetalheDocumento::edtRetiradaCepExit(QObject*)
{
    // Just passing through the field must not trigger a lookup: nothing happens on a row that is
    // not being edited, nor when the mask is still empty.
    if (!db::IsEditState(notas_->State()) || edtRetiradaCep->Text().trimmed() == QLatin1String("-"))
        return;
    const int resultado = F_CEP->Consulta(edtRetiradaCep->Text().trimmed());
    // Control must not come back from Recusa here: nothing else keeps the fill below from using
    // the data of a failed lookup.
    if (resultado != 0)
        Recusa(FalhaCep(resultado), ui::mtError);
    preencheRetirada(F_CEP->Dados);
    FocaDepois(*this, edtRetiradaNumero);
}

void TF_CteDetalheDocumento::btnPesquisaCfopClick(QObject*)
{
    contexto_.console->btnPesquisa(kSqlPesquisaCfop, edtCfop, true);
}

// NOME_CFOP is read by the join when the list opens, so it does not follow a code typed since
// then. The console gets the table, the name and key columns and the field's current value, with
// txtNomeCfop as the place for the name.
void TF_CteDetalheDocumento::edtCfopExit(QObject*)
{
    contexto_.console->DBEditOnExit(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"), QStringLiteral("NOME"),
                                    QStringLiteral("CODIGO_NATUREZA_OPERACAO"), {}, edtCfop->Field()->Value(),
                                    txtNomeCfop, {});
}

void TF_CteDetalheDocumento::edtCfopKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    contexto_.console->ApertaF3(Key, btnPesquisaCfop);
}

} // namespace zorva
