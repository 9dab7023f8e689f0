/*
 * Runs the dialog that copies a CT-e into a new one, optionally replacing its category, service
 * type, purpose and parties. AbreOrigem fixes company and issuer and opens Q_DadosCte, whose open
 * and close events fill or clear the destination boxes; a box can be edited only while its check
 * box is marked. Leaving the category box also settles the series and kind that the new number is
 * drawn from. The copy command forces the pending exit check, tests parties and required fields,
 * then calls the database procedure in one transaction. Refusals throw an abort, so later steps do
 * not run.
 */
#include "U_CteCopiar.h"

#include "ServicosCteCopiar.h"
#include "U_CteApoio.h"

#include "shell/C_PesquisaGlobal5.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"

#include <QGridLayout>
#include <QSignalBlocker>

namespace zorva {

// Points to the form of the CopiaDoConsole created last, and is null again once that object is
// destroyed.
TF_CteCopiar* F_CteCopiar = nullptr;

namespace {

// Operator of the lookup dialog, 1-based.
constexpr int kContendo = 3;
// The combos' entry for no choice.
constexpr int kNenhum = 4;
// The TIPO_CTE value of an annulment, the one purpose for which the declaration date is shown,
// demanded and sent.
constexpr int kAnulacao = 2;

// Company and issuer are tested beside the key, so the id of another company's CT-e yields no row.
// The left joins keep a CT-e that lacks some party; that party's code is then null.
const QString kSqlDadosCte = QStringLiteral(
    "SELECT C.SERIE, C.ID_CTE CHAVE, C.NUMERO_DOCUMENTO, C.ESPECIE, C.DESTINATARIO_ID_ENTIDADE,\n"
    "       C.DESTINATARIO_RAZAO_SOCIAL, C.DATA_EMISSAO,\n"
    "       DECODE(C.TIPO_SERVICO, 0, 'Normal', 1, 'Subcontratação', 2, 'Redespacho',\n"
    "              3, 'Redespacho Intermediário') DESC_TIPO_SERVICO,\n"
    "       DECODE(C.TIPO_CTE, 0, 'CT-e Normal', 1, 'CT-e de Complemento de Valores',\n"
    "              2, 'CT-e de Anulação de Valores', 3, 'CT-e Substituto') DESC_TIPO_CTE,\n"
    "       C.ID_CATEGORIA_CTE, C.TIPO_SERVICO, C.TIPO_CTE, C.CTEANU_DATA_DECLARA_NAO_ICMS,\n"
    "       REM.CODIGO_ENTIDADE ENTIDADE_REMETENTE, DEST.CODIGO_ENTIDADE ENTIDADE_DESTINATARIO,\n"
    "       EXPE.CODIGO_ENTIDADE ENTIDADE_EXPEDIDOR, REC.CODIGO_ENTIDADE ENTIDADE_RECEBEDOR,\n"
    "       TOM.CODIGO_ENTIDADE ENTIDADE_TOMADOR\n"
    "  FROM ZORVA_FIS.CTE C\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE REM ON REM.ID_ENTIDADE = C.REMETENTE_ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE DEST ON DEST.ID_ENTIDADE = C.DESTINATARIO_ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE EXPE ON EXPE.ID_ENTIDADE = C.EXPEDIDOR_ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE REC ON REC.ID_ENTIDADE = C.RECEBEDOR_ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE TOM ON TOM.ID_ENTIDADE = C.TOMADOR_ID_ENTIDADE\n"
    " WHERE C.CODIGO_EMPRESA = :EMPRESA\n"
    "   AND C.EMITENTE_ID_ENTIDADE = :EMITENTE\n"
    "   AND C.ID_CTE = :ID_CTE");

// The codes 0 to 3 equal the TIPO_SERVICO values of the CT-e, so the origin's value can be set
// directly as the combo's key. Code 4 is the entry that kNenhum selects and that the validation
// treats as not chosen. The purpose list below is built the same way on TIPO_CTE.
const QString kSqlTipoServico = QStringLiteral(
    "SELECT 4 CODIGO_SERVICO, 'Todos os Tipos' DESCRICAO_SERVICO FROM DUAL\n"
    "UNION ALL SELECT 0, 'Normal' FROM DUAL\n"
    "UNION ALL SELECT 1, 'Subcontratação' FROM DUAL\n"
    "UNION ALL SELECT 2, 'Redespacho' FROM DUAL\n"
    "UNION ALL SELECT 3, 'Redespacho Intermediário' FROM DUAL");

const QString kSqlFinalidadeEmissao = QStringLiteral(
    "SELECT 4 CODIGO_FINALIDADE, 'Todas Finalidades' DESCRICAO_FINALIDADE FROM DUAL\n"
    "UNION ALL SELECT 0, 'CTe Normal' FROM DUAL\n"
    "UNION ALL SELECT 1, 'CTe de Complemento de Valores' FROM DUAL\n"
    "UNION ALL SELECT 2, 'CTe de Anulação de Valores' FROM DUAL\n"
    "UNION ALL SELECT 3, 'CTe Substituto' FROM DUAL");

const QString kSqlNumeroDocumento = QStringLiteral(
    "SELECT zorva_fis.gerar_numero_cte(:EMITENTE, :SERIE, :ESPECIE) NUMERO_DOCUMENTO FROM DUAL");

// Each replaceable item travels as a pair: the p_ parameter is 1 when its check box is marked, and
// the v_ parameter carries the value. The vehicle has only the mark, and the declaration date only
// a value, null unless the purpose is an annulment.
const QString kSqlCopiar = QStringLiteral(
    "BEGIN\n"
    "  ZORVA_FIS.PKG_CTE.COPIAR_CTE(:p_id_cte_origem, :p_id_cte, :p_numero_documento,\n"
    "                               :p_categoria, :v_categoria, :p_tipo_servico, :v_tipo_servico,\n"
    "                               :p_finalidade, :v_finalidade, :p_remetente, :v_remetente,\n"
    "                               :p_destinatario, :v_destinatario, :p_expedidor, :v_expedidor,\n"
    "                               :p_recebedor, :v_recebedor, :p_tomador, :v_tomador,\n"
    "                               :p_veiculo, :p_data_declaracao);\n"
    "END;");

// The CT-es of the company and issuer (both numbers held by the dialog, never typed text);
// `numero` narrows them to one number when not 0.
QString pesquisaOrigem(qint64 empresa, qint64 emitente, qint64 numero)
{
    // The column order matters: pesquisa returns column 1, here the id, and searches in column 2,
    // here the number. The captions matter too, since callers pass one of them as the order.
    QString sql = QStringLiteral(
        "SELECT C.ID_CTE \"Chave\", C.NUMERO_DOCUMENTO \"Número\", C.SERIE \"Série\",\n"
        "       C.EMITENTE_RAZAO_SOCIAL \"Emintente\"\n"
        "  FROM ZORVA_FIS.CTE C\n"
        " WHERE C.CODIGO_EMPRESA = %1 AND C.EMITENTE_ID_ENTIDADE = %2").arg(empresa).arg(emitente);
    if (numero != 0)
        sql += QStringLiteral(" AND C.NUMERO_DOCUMENTO = %1").arg(numero);
    return sql;
}

const QString kPesquisaCategoria = QStringLiteral(
    "SELECT ID_CATEGORIA_CTE \"Código\", DESCRICAO \"Descrição\" FROM ZORVA_FIS.CATEGORIA_CTE");

// Column 1 is the entity code, not its internal id, because the result goes into a code box;
// idEntidade translates it later.
const QString kPesquisaEntidade = QStringLiteral(
    "SELECT CODIGO_ENTIDADE \"Código\", NOME \"Razão Social\", CPF_CNPJ \"CNPJ\", FANTASIA \"Fantasia\"\n"
    "  FROM ZORVA_VEN.V_ENTIDADE");

TNumEdit* caixaCodigo(QWidget* dono, const QString& nome)
{
    auto* caixa = new TNumEdit(dono, nome);
    caixa->setDecimals(0);
    return caixa;
}

ui::TSpeedButton* botaoPesquisa(QWidget* dono, const QString& nome)
{
    auto* botao = new ui::TSpeedButton(dono, nome, QStringLiteral("..."));
    botao->setToolTip(QStringLiteral("Pesquisa"));
    return botao;
}

// Codes and numbers are whole, so the box's floating value is cut to an integer before it is
// compared with 0 or bound.
qint64 valor(const TNumEdit* caixa)
{
    return qint64(caixa->Value());
}

QVariant campo(const db::Dataset& ds, const char* nome)
{
    return ds.FieldByName(QLatin1String(nome)).Value();
}

// A date box counts as empty up to 30/12/1899, the zero of the stored dates.
bool dataVazia(const QDate& data)
{
    // An invalid date is empty as well. 30/12/1899 counts as empty, while 31/12/1899 is already a
    // date.
    return !data.isValid() || data <= QDate(1899, 12, 30);
}

// The row of labels and data labels that show the origin.
void rotulo(QGridLayout& grade, QWidget* dono, const QString& texto, int linha, int coluna, QWidget* valor)
{
    // The title takes the given column and the value the next one, so pairs at columns 0 and 2
    // fill a grid of four columns.
    grade.addWidget(new ui::TLabel(dono, {}, texto), linha, coluna);
    grade.addWidget(valor, linha, coluna + 1);
}

} // namespace

// The messages of a party come from its check box's caption.
TF_CteCopiar::Parte TF_CteCopiar::descreveParte(ui::TCheckBox* marca, TNumEdit* codigo,
                                                ui::TSpeedButton* pesquisa, ui::TLabel* nome)
{
    // For the caption Remetente the texts become "Remetente inválido ou não cadastrado." and
    // "Informe o Remetente!". They are fixed here, so a caption changed later does not reach them.
    const QString titulo = marca->text();
    return {marca,
            codigo,
            pesquisa,
            nome,
            titulo + QStringLiteral(" inválido ou não cadastrado."),
            QStringLiteral("Atenção! Esse %1 encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ")
                .arg(titulo),
            QStringLiteral("Informe o %1!").arg(titulo)};
}

TF_CteCopiar::TF_CteCopiar(QWidget* owner) : TF_DetailGrid5(owner, QStringLiteral("F_CteCopiar"))
{
    setCaption(QStringLiteral("Cte Copiar"));
    // Nothing here is a record to save and insert again: the new command is gone, and the save
    // command copies.
    B_Novo->hide();
    Novo1->setVisible(false);
    Novo1->setEnabled(false);
    B_Grava->setCaption(QStringLiteral("&Copiar"));
    // The queries come first because the labels and combos below are bound to their data sources,
    // and the events last because they are hung on controls that must already exist.
    criaConsultas();
    criaOrigem();
    criaDestino();
    ligaEventos();
}

// Nothing is opened here. The origin opens through abreDadosCte, the two combo lists at each show,
// and the number query inside the copy; Q_Copiar is executed, not opened.
void TF_CteCopiar::criaConsultas()
{
    Q_DadosCte = CriaConsultaTela(this, QStringLiteral("Q_DadosCte"), kSqlDadosCte);
    DS_DadosCte = new db::DataSource(this);
    DS_DadosCte->setObjectName(QStringLiteral("DS_DadosCte"));
    DS_DadosCte->SetDataSet(Q_DadosCte);
    Q_TipoServico = CriaConsultaTela(this, QStringLiteral("Q_TipoServico"), kSqlTipoServico);
    DS_TipoServico = new db::DataSource(this);
    DS_TipoServico->SetDataSet(Q_TipoServico);
    Q_FinalidadeEmissao = CriaConsultaTela(this, QStringLiteral("Q_FinalidadeEmissao"), kSqlFinalidadeEmissao);
    DS_FinalidadeEmissao = new db::DataSource(this);
    DS_FinalidadeEmissao->SetDataSet(Q_FinalidadeEmissao);
    Q_NumeroDocumento = CriaConsultaTela(this, QStringLiteral("Q_NumeroDocumento"), kSqlNumeroDocumento);
    Q_Copiar = CriaConsultaTela(this, QStringLiteral("Q_Copiar"), kSqlCopiar);
}

void TF_CteCopiar::criaOrigem()
{
    auto* grupo = new ui::TGroupBox(this, QStringLiteral("gbOrigem"), QStringLiteral("Origem"));
    auto* grade = new QGridLayout(grupo);
    txtEmpresa = new ui::TLabel(grupo, QStringLiteral("txtEmpresa"));
    rotulo(*grade, grupo, QStringLiteral("Empresa"), 0, 0, txtEmpresa);
    txtEmitente = new ui::TLabel(grupo, QStringLiteral("txtEmitente"));
    rotulo(*grade, grupo, QStringLiteral("Emitente"), 0, 2, txtEmitente);
    edtCTe = caixaCodigo(grupo, QStringLiteral("edtCTe"));
    rotulo(*grade, grupo, QStringLiteral("Número CTe"), 1, 0, edtCTe);
    btnCTe = botaoPesquisa(grupo, QStringLiteral("btnCTe"));
    // The search button takes column 2 of row 1, which is free because that row has no second pair
    // of title and value.
    grade->addWidget(btnCTe, 1, 2);
    // Builds a label bound to a column of Q_DadosCte, so the origin's data follow the dataset and
    // no code here has to fill them.
    const auto dado = [&](const QString& nome, const QString& campoOrigem, const QString& titulo, int linha, int coluna) {
        auto* texto = new ui::TDBText(grupo, nome);
        texto->setDataSource(DS_DadosCte);
        texto->setDataField(campoOrigem);
        rotulo(*grade, grupo, titulo, linha, coluna, texto);
        return texto;
    };
    txtSerie = dado(QStringLiteral("txtSerie"), QStringLiteral("SERIE"), QStringLiteral("Série"), 2, 0);
    txtDataEmissao =
        dado(QStringLiteral("txtDataEmissao"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("Data Emissão"), 2, 2);
    txtDestinatario = dado(QStringLiteral("txtDestinatario"), QStringLiteral("DESTINATARIO_RAZAO_SOCIAL"),
                           QStringLiteral("Destinatário"), 3, 0);
    txtChave = dado(QStringLiteral("txtChave"), QStringLiteral("CHAVE"), QStringLiteral("Chave"), 3, 2);
    txtTipoServico = dado(QStringLiteral("txtTipoServico"), QStringLiteral("DESC_TIPO_SERVICO"),
                          QStringLiteral("Tipo Serviço"), 4, 0);
    txtFinalidadeEmissao = dado(QStringLiteral("txtFinalidadeEmissao"), QStringLiteral("DESC_TIPO_CTE"),
                                QStringLiteral("Finalidade Emissão"), 4, 2);
    grade->setColumnStretch(3, 1);
    FormColumn(*this).addWidget(grupo);
}

void TF_CteCopiar::criaDestino()
{
    auto* grupo = new ui::TGroupBox(this, QStringLiteral("gbDestino"), QStringLiteral("Destino"));
    auto* grade = new QGridLayout(grupo);
    // Builds one row of check box, code box, search button and description, and hands the controls
    // back through the reference parameters, which are the form's members. The suffix names the
    // controls: Remetente gives chkRemetente, edtRemetente and btnRemetente.
    const auto linhaCodigo = [&](int linha, const QString& sufixo, const QString& titulo, const QString& nomeRotulo,
                                 const QString& textoRotulo, ui::TCheckBox*& marca, TNumEdit*& caixa,
                                 ui::TSpeedButton*& botao, ui::TLabel*& nome) {
        marca = new ui::TCheckBox(grupo, QStringLiteral("chk") + sufixo, titulo);
        caixa = caixaCodigo(grupo, QStringLiteral("edt") + sufixo);
        botao = botaoPesquisa(grupo, QStringLiteral("btn") + sufixo);
        nome = new ui::TLabel(grupo, nomeRotulo, textoRotulo);
        grade->addWidget(marca, linha, 0);
        grade->addWidget(caixa, linha, 1);
        grade->addWidget(botao, linha, 2);
        grade->addWidget(nome, linha, 3);
    };
    const auto combo = [&](int linha, const QString& nome, const QString& titulo, db::DataSource* lista,
                           const QString& chave, const QString& descricao, ui::TCheckBox*& marca) {
        marca = new ui::TCheckBox(grupo, QStringLiteral("chk") + nome, titulo);
        auto* escolha = new ui::TDBLookupComboBox(grupo, QStringLiteral("dbe") + nome);
        escolha->setListSource(lista);
        escolha->setKeyField(chave);
        escolha->setListField(descricao);
        grade->addWidget(marca, linha, 0);
        grade->addWidget(escolha, linha, 1, 1, 3);
        return escolha;
    };
    const QString razaoSocial = QStringLiteral("<Razão Social>");

    linhaCodigo(0, QStringLiteral("Categoria"), QStringLiteral("Categoria"), QStringLiteral("txtCategoria"),
                QStringLiteral("<Categoria>"), chkCategoria, edtCategoria, btnCategoria, txtCategoria);
    dbeTipoServico = combo(1, QStringLiteral("TipoServico"), QStringLiteral("Tipo Serviço"), DS_TipoServico,
                           QStringLiteral("CODIGO_SERVICO"), QStringLiteral("DESCRICAO_SERVICO"), chkTipoServico);
    dbeFinalidadeEmissao = combo(2, QStringLiteral("FinalidadeEmissao"), QStringLiteral("Finalidade Emissão"),
                                 DS_FinalidadeEmissao, QStringLiteral("CODIGO_FINALIDADE"),
                                 QStringLiteral("DESCRICAO_FINALIDADE"), chkFinalidadeEmissao);
    linhaCodigo(3, QStringLiteral("Remetente"), QStringLiteral("Remetente"), QStringLiteral("txtRemetente"), razaoSocial,
                chkRemetente, edtRemetente, btnRemetente, txtRemetente);
    // The description is named txtDestinatarioP because txtDestinatario is already the label with
    // the origin's recipient.
    linhaCodigo(4, QStringLiteral("Destinatario"), QStringLiteral("Destinatário"), QStringLiteral("txtDestinatarioP"),
                razaoSocial, chkDestinatario, edtDestinatario, btnDestinatario, txtDestinatarioP);
    linhaCodigo(5, QStringLiteral("Expedidor"), QStringLiteral("Expedidor"), QStringLiteral("txtExpedidor"), razaoSocial,
                chkExpedidor, edtExpedidor, btnExpedidor, txtExpedidor);
    linhaCodigo(6, QStringLiteral("Recebedor"), QStringLiteral("Recebedor"), QStringLiteral("txtRecebedor"), razaoSocial,
                chkRecebedor, edtRecebedor, btnRecebedor, txtRecebedor);
    linhaCodigo(7, QStringLiteral("Tomador"), QStringLiteral("Tomador"), QStringLiteral("txtTomador"), razaoSocial,
                chkTomador, edtTomador, btnTomador, txtTomador);
    // This order is shared by the indexes Remetente to Tomador, by the column list in
    // Q_DadosCteAfterOpen and by the parameter names in copiarCTe; a change here must be made in
    // all of them. The entries copy the control pointers, so they can be filled only after the
    // rows above are built.
    partes_ = {descreveParte(chkRemetente, edtRemetente, btnRemetente, txtRemetente),
               descreveParte(chkDestinatario, edtDestinatario, btnDestinatario, txtDestinatarioP),
               descreveParte(chkExpedidor, edtExpedidor, btnExpedidor, txtExpedidor),
               descreveParte(chkRecebedor, edtRecebedor, btnRecebedor, txtRecebedor),
               descreveParte(chkTomador, edtTomador, btnTomador, txtTomador)};

    chkVeiculo = new ui::TCheckBox(grupo, QStringLiteral("chkVeiculo"), QStringLiteral("Informar Veículo Manual"));
    grade->addWidget(chkVeiculo, 8, 0, 1, 4);
    lblDataDeclaracao =
        new ui::TLabel(grupo, QStringLiteral("lblDataDeclaracao"), QStringLiteral("Data Emissão Declaração"));
    edtDataDeclaracao = new ui::TcxDateEdit(grupo, QStringLiteral("edtDataDeclaracao"));
    grade->addWidget(lblDataDeclaracao, 9, 0);
    grade->addWidget(edtDataDeclaracao, 9, 1);
    grade->setColumnStretch(3, 1);
    // The date stays hidden until the purpose turns out to be an annulment.
    exibeDataDeclaracao(false);
    FormColumn(*this).addWidget(grupo);
}

void TF_CteCopiar::ligaEventos()
{
    OnShow = ui::handler(this, &TF_CteCopiar::FormShow);
    B_Grava->OnClick = ui::handler(this, &TF_CteCopiar::B_GravaClick);
    Q_DadosCte->AfterOpen = [this](db::Dataset& ds) { Q_DadosCteAfterOpen(ds); };
    Q_DadosCte->AfterClose = [this](db::Dataset& ds) { Q_DadosCteAfterClose(ds); };

    using Tecla = void (TF_CteCopiar::*)(QObject*, int&, Qt::KeyboardModifiers);
    using Evento = void (TF_CteCopiar::*)(QObject*);
    // One row for each code box with its search button, exit, click and key handlers. A new code
    // box needs its row here, or leaving it, its button and F3 do nothing.
    const std::tuple<TNumEdit*, ui::TSpeedButton*, Evento, Evento, Tecla> caixas[] = {
        {edtCTe, btnCTe, &TF_CteCopiar::edtCTeExit, &TF_CteCopiar::btnCTeClick, &TF_CteCopiar::edtCTeKeyDown},
        {edtCategoria, btnCategoria, &TF_CteCopiar::edtCategoriaExit, &TF_CteCopiar::btnCategoriaClick,
         &TF_CteCopiar::edtCategoriaKeyDown},
        {edtRemetente, btnRemetente, &TF_CteCopiar::edtRemetenteExit, &TF_CteCopiar::btnRemetenteClick,
         &TF_CteCopiar::edtRemetenteKeyDown},
        {edtDestinatario, btnDestinatario, &TF_CteCopiar::edtDestinatarioExit, &TF_CteCopiar::btnDestinatarioClick,
         &TF_CteCopiar::edtDestinatarioKeyDown},
        {edtExpedidor, btnExpedidor, &TF_CteCopiar::edtExpedidorExit, &TF_CteCopiar::btnExpedidorClick,
         &TF_CteCopiar::edtExpedidorKeyDown},
        {edtRecebedor, btnRecebedor, &TF_CteCopiar::edtRecebedorExit, &TF_CteCopiar::btnRecebedorClick,
         &TF_CteCopiar::edtRecebedorKeyDown},
        {edtTomador, btnTomador, &TF_CteCopiar::edtTomadorExit, &TF_CteCopiar::btnTomadorClick,
         &TF_CteCopiar::edtTomadorKeyDown},
    };
    for (const auto& [caixa, botao, saida, clique, tecla] : caixas) {
        caixa->OnExit = ui::handler(this, saida);
        botao->OnClick = ui::handler(this, clique);
        // The handler is copied into the capture under its own name because C++17 does not let a
        // lambda capture a structured binding directly.
        caixa->OnKeyDown = [this, tecla = tecla](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
            (this->*tecla)(sender, key, shift);
        };
    }

    chkCategoria->OnClick = ui::handler(this, &TF_CteCopiar::chkCategoriaClick);
    chkTipoServico->OnClick = ui::handler(this, &TF_CteCopiar::chkTipoServicoClick);
    chkFinalidadeEmissao->OnClick = ui::handler(this, &TF_CteCopiar::chkFinalidadeEmissaoClick);
    chkRemetente->OnClick = ui::handler(this, &TF_CteCopiar::chkRemetenteClick);
    chkDestinatario->OnClick = ui::handler(this, &TF_CteCopiar::chkDestinatarioClick);
    chkExpedidor->OnClick = ui::handler(this, &TF_CteCopiar::chkExpedidorClick);
    chkRecebedor->OnClick = ui::handler(this, &TF_CteCopiar::chkRecebedorClick);
    chkTomador->OnClick = ui::handler(this, &TF_CteCopiar::chkTomadorClick);
    // The combo's own change handler runs before it takes the picked key: this one runs after.
    ui::connectGuarded(dbeFinalidadeEmissao, &QComboBox::activated, this,
                       [this] { dbeFinalidadeEmissaoClick(dbeFinalidadeEmissao); });
}

// ---- Opening and show ----

void TF_CteCopiar::AbreOrigem(qint64 idCte, qint64 codigoEmpresa, qint64 codigoEmitente)
{
    empresa_ = codigoEmpresa;
    codigoEmitente_ = codigoEmitente;
    // The caller passes the issuer's code, which the user sees, while the CT-e table refers to the
    // entity's internal id. The id must be known before abreDadosCte, which binds it.
    idEmitente_ = BuscaValorCampo(QStringLiteral("ZORVA_VEN.ENTIDADE"), QStringLiteral("ID_ENTIDADE"),
                                  QStringLiteral("CODIGO_ENTIDADE"), QString(), codigoEmitente)
                      .toLongLong();
    abreDadosCte(idCte);
    // The box takes the document number from the loaded row, since the caller supplied only the
    // id.
    edtCTe->setValue(Q_DadosCte->FieldByName(QStringLiteral("NUMERO_DOCUMENTO")).AsFloat());
}

void TF_CteCopiar::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    const QString empresa = BuscaValorCampo(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                            QStringLiteral("CODIGO_EMPRESA"), QString(), empresa_)
                                .toString();
    const QString emitente = BuscaValorCampo(QStringLiteral("ZORVA_VEN.ENTIDADE"), QStringLiteral("NOME"),
                                             QStringLiteral("CODIGO_ENTIDADE"), QString(), codigoEmitente_)
                                 .toString();
    txtEmpresa->setCaption(QString::number(empresa_) + QStringLiteral(" - ") + empresa);
    txtEmitente->setCaption(QString::number(codigoEmitente_) + QStringLiteral(" - ") + emitente);
    // Closing first makes each show read the combo lists again, and they must be open for the keys
    // set in the combos to find their entries.
    for (db::Dataset* lista : {Q_TipoServico, Q_FinalidadeEmissao}) {
        lista->Close();
        lista->Open();
    }
    marcaOpcoesCopia(false);
}

// Puts all check boxes in one state and then applies it. The show and the end of a successful copy
// both call it with false, so each copy starts with nothing replaced.
void TF_CteCopiar::marcaOpcoesCopia(bool marca)
{
    // With an origin already loaded the user starts at the choices, otherwise at the CT-e number.
    FirstTabField = valor(edtCTe) != 0 ? static_cast<QWidget*>(chkCategoria) : edtCTe;
    focaPrimeiroCampo();
    for (ui::TCheckBox* caixa : {chkCategoria, chkTipoServico, chkFinalidadeEmissao, chkRemetente, chkDestinatario,
                                 chkExpedidor, chkRecebedor, chkTomador, chkVeiculo}) {
        // Without the blocker each change could run its click handler while later boxes still hold
        // their old state; aplicaMarcas runs the handlers once all are set.
        const QSignalBlocker semClique(caixa);
        caixa->setChecked(marca);
    }
    aplicaMarcas();
}

// Runs the click handlers by hand, so locks, colours, descriptions and the declaration date agree
// with the current marks and values. The vehicle box is absent because it controls no other field.
void TF_CteCopiar::aplicaMarcas()
{
    chkCategoriaClick(chkCategoria);
    chkTipoServicoClick(chkTipoServico);
    chkFinalidadeEmissaoClick(chkFinalidadeEmissao);
    chkRemetenteClick(chkRemetente);
    chkDestinatarioClick(chkDestinatario);
    chkExpedidorClick(chkExpedidor);
    chkRecebedorClick(chkRecebedor);
    chkTomadorClick(chkTomador);
}

// ---- The origin ----

void TF_CteCopiar::abreDadosCte(qint64 idCte)
{
    // Closing an open origin runs Q_DadosCteAfterClose, which empties the destination boxes, and
    // the open below fills them again from the new row.
    Q_DadosCte->Close();
    Q_DadosCte->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa_);
    Q_DadosCte->ParamByName(QStringLiteral("EMITENTE")).SetAsInteger(idEmitente_);
    Q_DadosCte->ParamByName(QStringLiteral("ID_CTE")).SetAsInteger(idCte);
    Q_DadosCte->Open();
}

// Shows the lookup with column 1 as the result and a word search for text contained in column 2.
// The result is null when nothing is chosen, which callers test or turn into 0.
QVariant TF_CteCopiar::pesquisa(const QString& sql, const QString& ordem)
{
    return F_PesquisaGlobal5->Open(sql, 1, 2, kContendo, pgWordSearch, ordem);
}

void TF_CteCopiar::btnCTeClick(QObject*)
{
    if (!btnCTe->isEnabled())
        return;
    // Moving the focus first lets the box being left run its exit check before the lookup opens.
    FocaControle(*this, edtCTe);
    const QVariant id = pesquisa(pesquisaOrigem(empresa_, idEmitente_, 0), QStringLiteral("Número"));
    if (id.isNull()) {
        edtCTe->setValue(0);
    } else {
        // The box holds the chosen id for a moment, not a document number, and modoPesquisa tells
        // the exit handler so. If the row with id 5120 and number 77 is chosen, the exit opens
        // 5120 and then writes 77 into the box.
        edtCTe->setValue(id.toDouble());
        modoPesquisa = 1;
    }
    edtCTeExit(edtCTe);
}

// Finds the id behind a typed number. The number alone may match several CT-es, for instance in
// different series, and then the user picks one; dismissing that lookup gives no value.
std::optional<qint64> TF_CteCopiar::idDoNumero(qint64 numero)
{
    const auto ctes = AbreConsultaParametros(
        QStringLiteral("SELECT ID_CTE FROM ZORVA_FIS.CTE WHERE CODIGO_EMPRESA = :empresa "
                       "AND EMITENTE_ID_ENTIDADE = :emitente AND NUMERO_DOCUMENTO = :numero"),
        {{QStringLiteral("empresa"), empresa_}, {QStringLiteral("emitente"), idEmitente_},
         {QStringLiteral("numero"), numero}});
    if (ctes->RecordCount() == 0) {
        // The old origin is closed before the refusal, since recusa throws and the boxes would
        // otherwise go on showing a CT-e that does not match the number.
        Q_DadosCte->Close();
        recusa(QStringLiteral("CTe inválido ou não cadastrado."), ui::mtWarning, edtCTe);
    }
    if (ctes->RecordCount() == 1)
        return ctes->Fields(0).AsInteger();
    const QVariant escolhido = pesquisa(pesquisaOrigem(empresa_, idEmitente_, numero), QStringLiteral("Chave"));
    if (escolhido.isNull())
        return std::nullopt;
    return escolhido.toLongLong();
}

void TF_CteCopiar::edtCTeExit(QObject*)
{
    const qint64 numero = valor(edtCTe);
    // An empty number means no origin, and closing the dataset also clears the destination boxes
    // through its close event.
    if (numero == 0) {
        Q_DadosCte->Close();
        return;
    }
    if (modoPesquisa == 1) {
        abreDadosCte(numero);
        edtCTe->setValue(Q_DadosCte->FieldByName(QStringLiteral("NUMERO_DOCUMENTO")).AsFloat());
    } else if (const auto id = idDoNumero(numero)) {
        abreDadosCte(*id);
    }
    // The flag serves a single exit; the next number is again taken as typed by the user.
    modoPesquisa = 0;
}

void TF_CteCopiar::edtCTeKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    pressionaF3(Key, btnCTe);
}

void TF_CteCopiar::Q_DadosCteAfterOpen(db::Dataset& DataSet)
{
    edtCategoria->setValue(DataSet.FieldByName(QStringLiteral("ID_CATEGORIA_CTE")).AsFloat());
    // Setting a key in code does not emit the combo's activated signal, so the declaration date is
    // brought up to date only by aplicaMarcas at the end.
    dbeTipoServico->setKeyValue(campo(DataSet, "TIPO_SERVICO"));
    dbeFinalidadeEmissao->setKeyValue(campo(DataSet, "TIPO_CTE"));
    const char* const entidades[] = {"ENTIDADE_REMETENTE", "ENTIDADE_DESTINATARIO", "ENTIDADE_EXPEDIDOR",
                                     "ENTIDADE_RECEBEDOR", "ENTIDADE_TOMADOR"};
    for (std::size_t i = 0; i < partes_.size(); ++i)
        partes_[i].codigo->setValue(DataSet.FieldByName(QLatin1String(entidades[i])).AsFloat());
    edtDataDeclaracao->setDate(DataSet.FieldByName(QStringLiteral("CTEANU_DATA_DECLARA_NAO_ICMS")).AsDateTime().date());
    // Must come after all values are set: for each unmarked box it runs the exit, which looks up
    // the description of the value now shown.
    aplicaMarcas();
}

// With code 0 the exits run by aplicaMarcas blank the descriptions of the unmarked boxes, and key
// 4 in the purpose combo hides the declaration date.
void TF_CteCopiar::Q_DadosCteAfterClose(db::Dataset&)
{
    edtCategoria->setValue(0);
    for (const Parte& parte : partes_)
        parte.codigo->setValue(0);
    dbeTipoServico->setKeyValue(kNenhum);
    dbeFinalidadeEmissao->setKeyValue(kNenhum);
    aplicaMarcas();
}

// ---- Overrides ----

void TF_CteCopiar::liberaCaixa(ui::TCheckBox* marca, TNumEdit* caixa, ui::TSpeedButton* botao)
{
    const bool livre = marca->Checked();
    caixa->setReadOnly(!livre);
    caixa->setColor(livre ? ui::clWindow : ui::clBtnFace);
    botao->setEnabled(livre);
}

void TF_CteCopiar::liberaCombo(ui::TCheckBox* marca, ui::TDBLookupComboBox* combo)
{
    const bool livre = marca->Checked();
    combo->setReadOnly(!livre);
    combo->setColor(livre ? ui::clWindow : ui::clBtnFace);
}

void TF_CteCopiar::chkCategoriaClick(QObject*)
{
    liberaCaixa(chkCategoria, edtCategoria, btnCategoria);
    // An unmarked box cannot be left by typing, so its description, and with it the series and
    // kind, are refreshed here. A marked one waits for the user's own exit.
    if (!chkCategoria->Checked())
        edtCategoriaExit(edtCategoria);
}

void TF_CteCopiar::chkTipoServicoClick(QObject*)
{
    liberaCombo(chkTipoServico, dbeTipoServico);
}

void TF_CteCopiar::chkFinalidadeEmissaoClick(QObject*)
{
    liberaCombo(chkFinalidadeEmissao, dbeFinalidadeEmissao);
    // The mark also decides whether the declaration date may be edited, so the purpose rule runs
    // again after each change of it.
    dbeFinalidadeEmissaoClick(dbeFinalidadeEmissao);
}

void TF_CteCopiar::dbeFinalidadeEmissaoClick(QObject*)
{
    // The purpose alone decides whether the date is seen, and the mark also decides whether it can
    // be changed. Purpose 2 unmarked shows a locked date, purpose 2 marked an editable one, and
    // purpose 0 none.
    const bool anulacao = dbeFinalidadeEmissao->KeyValue() == kAnulacao;
    exibeDataDeclaracao(anulacao);
    habilitaDataDeclaracao(anulacao && chkFinalidadeEmissao->Checked());
}

void TF_CteCopiar::exibeDataDeclaracao(bool exibe)
{
    lblDataDeclaracao->setVisible(exibe);
    edtDataDeclaracao->setVisible(exibe);
}

void TF_CteCopiar::habilitaDataDeclaracao(bool habilita)
{
    DefineControleEditavel(edtDataDeclaracao, habilita);
}

// The five party check boxes share this. An unmarked party is described again at once through
// saiParte, while a marked one is checked when the user leaves its box.
void TF_CteCopiar::marcaParte(const Parte& parte)
{
    liberaCaixa(parte.marca, parte.codigo, parte.pesquisa);
    if (!parte.marca->Checked())
        saiParte(parte);
}

void TF_CteCopiar::chkRemetenteClick(QObject*)
{
    marcaParte(partes_[Remetente]);
}

void TF_CteCopiar::chkDestinatarioClick(QObject*)
{
    marcaParte(partes_[Destinatario]);
}

void TF_CteCopiar::chkExpedidorClick(QObject*)
{
    marcaParte(partes_[Expedidor]);
}

void TF_CteCopiar::chkRecebedorClick(QObject*)
{
    marcaParte(partes_[Recebedor]);
}

void TF_CteCopiar::chkTomadorClick(QObject*)
{
    marcaParte(partes_[Tomador]);
}

// ---- Category ----

void TF_CteCopiar::btnCategoriaClick(QObject*)
{
    // The box is read-only while its check box is unmarked, so a call that arrives then must not
    // replace the origin's category.
    if (edtCategoria->ReadOnly())
        return;
    FocaControle(*this, edtCategoria);
    // A dismissed lookup gives null, which becomes 0, and the exit below then blanks the
    // description.
    edtCategoria->setValue(pesquisa(kPesquisaCategoria, QString()).toDouble());
    edtCategoriaExit(edtCategoria);
}

// Describes the category and settles the series and kind that copiarCTe passes to the number
// query. A category with manual documents brings its own; otherwise the issuer's transport series
// is used.
void TF_CteCopiar::edtCategoriaExit(QObject*)
{
    const qint64 categoria = valor(edtCategoria);
    if (categoria == 0) {
        txtCategoria->setCaption(QString());
        return;
    }
    const auto registro = BuscaCamposRegistro(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"),
                                              QStringLiteral("DESCRICAO, DOCUMENTO_MANUAL, SERIE, ESPECIE"),
                                              QStringLiteral("ID_CATEGORIA_CTE"), QString(), categoria);
    if (!registro) {
        txtCategoria->setCaption(QString());
        // recusa throws, so the lines below can rely on a category record.
        recusa(QStringLiteral("Categoria inválida ou não cadastrada."), ui::mtWarning, edtCategoria);
    }
    txtCategoria->setCaption(registro->ParamByName(QStringLiteral("DESCRICAO")).AsString());
    // Cleared first, so that nothing of the category chosen before remains when the new one brings
    // no series.
    serie = 0;
    especie.clear();
    if (registro->ParamByName(QStringLiteral("DOCUMENTO_MANUAL")).AsInteger() == 1) {
        serie = registro->ParamByName(QStringLiteral("SERIE")).AsFloat();
        especie = registro->ParamByName(QStringLiteral("ESPECIE")).AsString();
    }
    // A manual category with series 5 ends here and keeps its own kind. One without manual
    // documents, or with series 0, goes on to the carrier's series, where the kind becomes CTe.
    if (serie != 0)
        return;
    const auto transportadora = BuscaCamposRegistro(QStringLiteral("ZORVA_VEN.TRANSPORTADORA"),
                                                    QStringLiteral("SERIE_TRANSPORTE"), QStringLiteral("ID_ENTIDADE"),
                                                    QString(), idEmitente_);
    if (!transportadora)
        return;
    serie = transportadora->ParamByName(QStringLiteral("SERIE_TRANSPORTE")).AsFloat();
    especie = QStringLiteral("CTe");
}

void TF_CteCopiar::edtCategoriaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    pressionaF3(Key, btnCategoria);
}

// ---- Parties ----

void TF_CteCopiar::pesquisaParte(const Parte& parte)
{
    if (parte.codigo->ReadOnly())
        return;
    FocaControle(*this, parte.codigo);
    parte.codigo->setValue(pesquisa(kPesquisaEntidade, QStringLiteral("Razão Social")).toDouble());
    saiParte(parte);
}

// Checks a party's code and shows its name. It runs when the box is left, after a lookup and
// whenever the party is unmarked, so origin values pass through it too.
void TF_CteCopiar::saiParte(const Parte& parte)
{
    const qint64 codigo = valor(parte.codigo);
    if (codigo == 0) {
        parte.nome->setCaption(QString());
        return;
    }
    const QVariant nome = BuscaValorCampo(QStringLiteral("ZORVA_VEN.ENTIDADE"), QStringLiteral("NOME"),
                                          QStringLiteral("CODIGO_ENTIDADE"), QString(), codigo);
    // The name is shown before the test, so an unknown code leaves the label blank when recusa
    // throws. A null name is the sign that the code was not found.
    parte.nome->setCaption(nome.toString());
    if (nome.isNull())
        recusa(parte.naoEncontrado, ui::mtWarning, parte.codigo);
    // While the dialog is being set up the inactive parties pass: the copy refuses them.
    if (!isVisible())
        return;
    // EntidadeAtiva is asked by internal id, so the code is translated first; 0 means inactive.
    if (EntidadeAtiva(idEntidade(codigo)) == 0) {
        parte.nome->setCaption(QString());
        recusa(parte.inativo, ui::mtError, parte.codigo);
    }
}

// Repeats the activity test just before the copy for each party with a code, marked or not,
// because saiParte lets inactive ones pass while the dialog is not yet visible. No control gets
// the focus, since the party may sit in a locked box.
void TF_CteCopiar::verificaParteAtiva(const Parte& parte)
{
    const qint64 codigo = valor(parte.codigo);
    if (codigo != 0 && EntidadeAtiva(idEntidade(codigo)) == 0)
        recusa(parte.inativo, ui::mtError, nullptr);
}

// Translates the code that users type into the internal id that the copy procedure takes. Callers
// skip it for code 0, which stands for no party.
qint64 TF_CteCopiar::idEntidade(qint64 codigo)
{
    return text::StrToInt(BuscaValorCampo(QStringLiteral("ZORVA_VEN.ENTIDADE"), QStringLiteral("ID_ENTIDADE"),
                                          QStringLiteral("CODIGO_ENTIDADE"), QString(), codigo)
                              .toString());
}

void TF_CteCopiar::btnRemetenteClick(QObject*)
{
    pesquisaParte(partes_[Remetente]);
}

void TF_CteCopiar::edtRemetenteExit(QObject*)
{
    saiParte(partes_[Remetente]);
}

void TF_CteCopiar::edtRemetenteKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    pressionaF3(Key, btnRemetente);
}

void TF_CteCopiar::btnDestinatarioClick(QObject*)
{
    pesquisaParte(partes_[Destinatario]);
}

void TF_CteCopiar::edtDestinatarioExit(QObject*)
{
    saiParte(partes_[Destinatario]);
}

void TF_CteCopiar::edtDestinatarioKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    pressionaF3(Key, btnDestinatario);
}

void TF_CteCopiar::btnExpedidorClick(QObject*)
{
    pesquisaParte(partes_[Expedidor]);
}

void TF_CteCopiar::edtExpedidorExit(QObject*)
{
    saiParte(partes_[Expedidor]);
}

void TF_CteCopiar::edtExpedidorKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    pressionaF3(Key, btnExpedidor);
}

void TF_CteCopiar::btnRecebedorClick(QObject*)
{
    pesquisaParte(partes_[Recebedor]);
}

void TF_CteCopiar::edtRecebedorExit(QObject*)
{
    saiParte(partes_[Recebedor]);
}

void TF_CteCopiar::edtRecebedorKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    pressionaF3(Key, btnRecebedor);
}

void TF_CteCopiar::btnTomadorClick(QObject*)
{
    pesquisaParte(partes_[Tomador]);
}

void TF_CteCopiar::edtTomadorExit(QObject*)
{
    saiParte(partes_[Tomador]);
}

void TF_CteCopiar::edtTomadorKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    pressionaF3(Key, btnTomador);
}

// F3 goes through the button, so key and mouse share one path; other keys are left alone.
void TF_CteCopiar::pressionaF3(int Key, ui::TSpeedButton* botao)
{
    if (Key == Qt::Key_F3)
        botao->Click();
}

// Does not return: after the message and the optional focus change it throws an abort. Callers
// rely on this and have no return after it, so it must go on throwing.
void TF_CteCopiar::recusa(const QString& mensagem, ui::TMsgDlgType tipo, QWidget* foco)
{
    ui::MessageDlg(mensagem, tipo, ui::mbOK);
    if (foco)
        FocaControle(*this, foco);
    throw ui::Abort();
}

// ---- The copy ----

void TF_CteCopiar::B_GravaClick(QObject*)
{
    // A number or code typed and not yet left is checked and taken before the copy: otherwise
    // the copy would run on the origin and series loaded before it.
    ExitActiveControl();
    for (const Parte& parte : partes_)
        verificaParteAtiva(parte);
    if (!validaCopia())
        return;
    copiarCTe();
}

// Shows only the first broken rule, in the order of the list, and puts the focus on its control.
// The category, service, purpose and party rules apply only when their box is marked, because an
// unmarked item takes nothing from the user.
bool TF_CteCopiar::validaCopia()
{
    struct Regra {
        bool falha;
        QString mensagem;
        QWidget* foco;
    };
    std::vector<Regra> regras{
        {valor(edtCTe) == 0, QStringLiteral("Informe o CTe de Origem!"), edtCTe},
        {chkCategoria->Checked() && valor(edtCategoria) == 0, QStringLiteral("Informe a Categoria!"), edtCategoria},
        {chkTipoServico->Checked() && dbeTipoServico->KeyValue() == kNenhum, QStringLiteral("Informe o Tipo de Serviço!"),
         dbeTipoServico},
        {chkFinalidadeEmissao->Checked() && dbeFinalidadeEmissao->KeyValue() == kNenhum,
         QStringLiteral("Informe a Finalidade de Emissão!"), dbeFinalidadeEmissao},
    };
    for (const Parte& parte : partes_)
        regras.push_back({parte.marca->Checked() && valor(parte.codigo) == 0, parte.informe, parte.codigo});
    // isHidden looks at the field's own hidden state, set by exibeDataDeclaracao, and not at
    // whether its parents are on screen. The date is therefore required exactly while the purpose
    // calls for it.
    regras.push_back({!edtDataDeclaracao->isHidden() && dataVazia(edtDataDeclaracao->Date()),
                      QStringLiteral("Informe a Data Emissão de Declaração ! Corresponde a \"Data Emissão Declaração do "
                                     "Tomador Não Contribuinte  ICMS\""),
                      edtDataDeclaracao});
    for (const Regra& regra : regras) {
        if (!regra.falha)
            continue;
        ui::MessageDlg(regra.mensagem, ui::mtWarning, ui::mbOK);
        FocaControle(*this, regra.foco);
        return false;
    }
    return true;
}

// Draws the new id and number, hands the choices to the procedure and commits, then empties the
// dialog for another copy. It expects validaCopia to have passed, so a marked party has a code
// that can be translated.
void TF_CteCopiar::copiarCTe()
{
    qint64 id = 0;
    qint64 numero = 0;
    // The new CT-e's id and number are taken in the copy's own unit of work: a copy that fails
    // leaves no number of the series behind (each gap is a number to void at the authority).
    try {
        db::TransactionGuard guarda(BaseDados());
        id = ProximoValorSequencia(QStringLiteral("zorva_fis.sq_cte"));
        // The dialog can make several copies in a row; closing the query makes each one ask the
        // database for a new number.
        Q_NumeroDocumento->Close();
        Q_NumeroDocumento->ParamByName(QStringLiteral("EMITENTE")).SetAsInteger(idEmitente_);
        Q_NumeroDocumento->ParamByName(QStringLiteral("SERIE")).SetAsFloat(serie);
        Q_NumeroDocumento->ParamByName(QStringLiteral("ESPECIE")).SetAsString(especie);
        Q_NumeroDocumento->Open();
        numero = Q_NumeroDocumento->FieldByName(QStringLiteral("NUMERO_DOCUMENTO")).AsInteger();

        const auto parametro = [this](const char* nome) -> db::Param& {
            return Q_Copiar->ParamByName(QLatin1String(nome));
        };
        const auto marca = [](const ui::TCheckBox* caixa) { return caixa->Checked() ? 1 : 0; };
        // The origin is taken from the loaded row, because the box holds the document number and
        // not the id.
        parametro("p_id_cte_origem").SetAsInteger(Q_DadosCte->FieldByName(QStringLiteral("CHAVE")).AsInteger());
        parametro("p_id_cte").SetAsInteger(id);
        parametro("p_numero_documento").SetAsInteger(numero);
        parametro("p_categoria").SetAsInteger(marca(chkCategoria));
        parametro("v_categoria").SetAsInteger(valor(edtCategoria));
        parametro("p_tipo_servico").SetAsInteger(marca(chkTipoServico));
        // The combo's value is sent whether marked or not; p_tipo_servico beside it carries the
        // mark. The purpose below is sent the same way.
        parametro("v_tipo_servico").SetValue(dbeTipoServico->KeyValue());
        parametro("p_finalidade").SetAsInteger(marca(chkFinalidadeEmissao));
        parametro("v_finalidade").SetValue(dbeFinalidadeEmissao->KeyValue());
        // The pairs stand in the order of partes_, since the loop below joins them by index.
        const char* const nomes[][2] = {{"p_remetente", "v_remetente"}, {"p_destinatario", "v_destinatario"},
                                        {"p_expedidor", "v_expedidor"}, {"p_recebedor", "v_recebedor"},
                                        {"p_tomador", "v_tomador"}};
        for (std::size_t i = 0; i < partes_.size(); ++i) {
            const Parte& parte = partes_[i];
            parametro(nomes[i][0]).SetAsInteger(marca(parte.marca));
            // A marked sender with code 120 sends 1 and the internal id of entity 120; an unmarked
            // one sends 0 and 0 and needs no lookup.
            parametro(nomes[i][1]).SetAsInteger(parte.marca->Checked() ? idEntidade(valor(parte.codigo)) : 0);
        }
        db::Param& data = parametro("p_data_declaracao");
        if (dbeFinalidadeEmissao->KeyValue() == kAnulacao) {
            data.SetAsDate(edtDataDeclaracao->Date());
        } else {
            // For any other purpose the date goes as null. A null carries no type of its own, so
            // the date type is set explicitly after the clearing.
            data.Clear();
            data.SetDataType(db::FieldType::DateTime);
        }
        parametro("p_veiculo").SetAsInteger(marca(chkVeiculo));
        Q_Copiar->ExecSQL();
        guarda.commit();
    } catch (const std::exception&) {
        // The guard has already been left when the handler runs, so the unit of work is over
        // before the error is shown. The database's text follows the heading, which lets the user
        // see the cause.
        throw std::runtime_error(
            (QStringLiteral("Problemas ao Copiar CTe!\r") + ui::exceptionMessage(std::current_exception())).toStdString());
    }
    // Shown after the guard's block has ended, so no transaction stays open while the message
    // waits for the user.
    ui::MessageDlg(QStringLiteral("CTe Copiado com Sucesso! Foi Criado um novo documento com a Chave:%1, Série:%2, "
                                  "Número Documento:%3.")
                       .arg(id)
                       .arg(serie)
                       .arg(numero),
                   ui::mtInformation, ui::mbOK);
    // Number 0 makes the exit close the origin and clear the boxes. With the box at 0,
    // marcaOpcoesCopia then puts the focus back on the CT-e number.
    edtCTe->setValue(0);
    edtCTeExit(edtCTe);
    marcaOpcoesCopia(false);
}

// ---- The console's seam ----

namespace {

// Adapts the form to the interface through which the console opens the copy. It creates the form
// without an owner and frees it in its destructor, so the form lives exactly as long as this
// object.
class CopiaDoConsole : public TelaCteCopiar {
public:
    CopiaDoConsole() : form_(new TF_CteCopiar()) { F_CteCopiar = form_; }
    ~CopiaDoConsole() override
    {
        // The pointer is cleared only while it still names this form, so destroying an older
        // dialog does not wipe the pointer to a newer one.
        if (F_CteCopiar == form_)
            F_CteCopiar = nullptr;
        form_->Free();
    }
    // Two copies would hold the same form and each would free it.
    CopiaDoConsole(const CopiaDoConsole&) = delete;
    CopiaDoConsole& operator=(const CopiaDoConsole&) = delete;

    void AbreOrigem(qint64 idCte, qint64 codigoEmpresa, qint64 codigoEmitente) override
    {
        form_->AbreOrigem(idCte, codigoEmpresa, codigoEmitente);
    }
    int ShowModal() override { return form_->ShowModal(); }

private:
    TF_CteCopiar* form_;
};

} // namespace

// Hands the console a factory for this dialog and must run before the console asks for one. Each
// request builds a new form, and the parent widget offered is not used.
void RegistraCteCopiar()
{
    ServicoTela<TelaCteCopiar>::Registra([](QWidget*) { return std::make_unique<CopiaDoConsole>(); });
}

} // namespace zorva
