#include "U_CartaCorrecaoEletronicaCTe.h"

#include "U_CartaCorrecaoEletronicaDetalheCTe.h"
#include "U_CartaCorrecaoEletronicaDetalheCTeItem/U_CartaCorrecaoEletronicaDetalheCTeItem.h"
#include "U_CartaCorrecaoEletronicaImpressao.h"

#include "cte/DialogosCte.h"
#include "cte/ServicosCCe.h"
#include "cte/U_CteApoio.h"
#include "edoc/printing/DocumentoModelo.h"
#include "edoc/manager/DocumentoTX2.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesTela.h"
#include "shell/U_Rotinas.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>

namespace zorva {

QPointer<TF_CartaCorrecaoEletronicaCTe> F_CartaCorrecaoEletronicaCTe;

namespace {

using db::Query;

const QString kSqlCTe = QStringLiteral(
    "SELECT CTE.*, E.CPF_CNPJ CNPJ, E.NOME, V.DATA_SAIDA,\n"
    "       DECODE(CTE.TIPO_SERVICO, 0, 'Normal', 1, 'Subcontratação', 2, 'Redespacho', 3, 'Redespacho Intermediário',\n"
    "              4, 'Vinculado a Multimodal') DESCRICAO_TIPO_SERVICO,\n"
    "       DECODE(CTE.TIPO_CTE, 0, 'Normal', 1, 'Complemento de Valores', 2, 'Anulação de Valores', 3, 'Substitutivo')\n"
    "              DESCRICAO_TIPO_CTE,\n"
    "       SUBSTR(ZORVA_FIS.PKG_CTE.DESCRICAO_SITUACAO(CTE.SITUACAO), 1, 100) SITUACAO_NOTA,\n"
    "       SUBSTR(ZORVA_FIS.PKG_CTE.DESCRICAO_FORMA_EMISSAO(CTE.FORMA_EMISSAO), 1, 100) MODO,\n"
    "       CTE.NUMERO_PROTOCOLO || ' - ' || TO_CHAR(CTE.DATA_AUTORIZACAO, 'dd/mm/yyyy HH24:MI:SS') PROTOCOLO,\n"
    "       CTE.NUMERO_PROTOCOLO_CANCELAMENTO || ' - ' || TO_CHAR(CTE.DATA_CANCELAMENTO, 'dd/mm/yyyy HH24:MI:SS')\n"
    "              PROTOCOLO_CANCELAMENTO,\n"
    "       NVL(CTE.VALOR_PRESTACAO_SERVICO_TOTAL, 0) VALOR_PREST_SERVICO_TOTAL,\n"
    "       DECODE(CTE.TOMADOR_PAPEL, 0, CTE.REMETENTE_ID_ENTIDADE, 1, CTE.EXPEDIDOR_ID_ENTIDADE, 2, CTE.RECEBEDOR_ID_ENTIDADE,\n"
    "              3, CTE.DESTINATARIO_ID_ENTIDADE, 4, CTE.TOMADOR_ID_ENTIDADE) ID_ENTIDADE_EMAIL,\n"
    "       DECODE(CTE.TOMADOR_PAPEL, 0, CTE.REMETENTE_RAZAO_SOCIAL, 1, CTE.EXPEDIDOR_RAZAO_SOCIAL, 2, CTE.RECEBEDOR_RAZAO_SOCIAL,\n"
    "              3, CTE.DESTINATARIO_RAZAO_SOCIAL, 4, CTE.TOMADOR_RAZAO_SOCIAL) TMP_RAZAO_SOCIAL_TOMADOR\n"
    "  FROM ZORVA_FIS.CTE CTE\n"
    "  JOIN ZORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = CTE.EMITENTE_ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = CTE.ID_CTE_VIAGEM\n"
    " WHERE CTE.ID_CTE = :ID_CTE AND CTE.FECHADO = 1 AND CTE.SITUACAO = 'A'");

const QString kSqlParametros = QStringLiteral(
    "SELECT P.*, DECODE((SELECT COUNT(*) FROM ZORVA_VEN.PARAMETROS_USUARIO_CCE_CTE U\n"
    "                     WHERE U.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND U.USUARIO = USER), 0, 0, 1) POSSUI_PERMISSAO_CCE\n"
    "  FROM ZORVA_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");

const QStringList kSqlCartas = {
    "SELECT C.*, T.ID_CTE CODIGO, T.ESPECIE, T.SERIE, T.NUMERO_DOCUMENTO, T.CHAVE_ACESSO, T.DATA_EMISSAO, T.SITUACAO,",
    "       T.CODIGO_EMPRESA,",
    "       TO_CHAR(C.DATA_CRIACAO, 'dd/MM/yyyy') || '  ' || C.USUARIO_CRIACAO CRIACAO,",
    "       TO_CHAR(C.DATA_ULTIMO_EMAIL, 'dd/MM/yyyy') || '  ' || C.USUARIO_ULTIMO_EMAIL EMAIL,",
    "       (SELECT COUNT(*) FROM ZORVA_FIS.CTE_CCE_ITEM I WHERE I.ID_CTE_CCE = C.ID_CTE_CCE) QTDE_CAMPOS_ALTERADOS",
    "  FROM ZORVA_FIS.CTE_CCE C",
    "  JOIN ZORVA_FIS.CTE T ON T.ID_CTE = C.ID_CTE",
    "  JOIN ZORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA",
    " WHERE C.ID_CTE = :ID_CTE",
    " ORDER BY C.SEQUENCIAL_EVENTO, C.ID_CTE_CCE",
};

const QString kSqlBuscaEvento = QStringLiteral(
    "SELECT NVL(MAX(SEQUENCIAL_EVENTO), 0) + 1 EVENTO FROM ZORVA_FIS.CTE_CCE WHERE ID_CTE = :id_cte");

const QString kSqlFechamento = QStringLiteral(
    "SELECT CASE WHEN NVL(P.LIVRO_FISCAL, 0) = 1\n"
    "            THEN ZORVA_FIS.PKG_FECHAMENTO.CONSULTA_FECHAMENTO(C.CODIGO_EMPRESA, C.DATA_EMISSAO, 'CTE', C.ID_CTE, 'I')\n"
    "            WHEN NVL(P.CONTABILIZAR, 0) = 1\n"
    "            THEN ZORVA_FIS.PKG_FECHAMENTO.CONSULTA_FECHAMENTO(C.CODIGO_EMPRESA, C.DATA_EMISSAO, 'CTE', C.ID_CTE, 'C')\n"
    "            ELSE 'N' END FECHAMENTO\n"
    "  FROM ZORVA_FIS.CTE C\n"
    "  JOIN ZORVA_FIS.CATEGORIA_CTE K ON K.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE\n"
    "  JOIN ZORVA_VEN.CATEGORIA_PEDIDO P ON P.SEQUENCIAL_CATEGORIA_PEDIDO = K.SEQUENCIAL_CATEGORIA_PEDIDO\n"
    " WHERE C.ID_CTE = :id_cte");

const QString kSqlManager = QStringLiteral(
    "SELECT N.EDOC_HOST, N.EDOC_PORTA, N.EDOC_GRUPO, N.EDOC_USUARIO, N.EDOC_SENHA, N.EDOC_DELIMITADOR,\n"
    "       ZORVA.SO_NUMERO(E.CGC) CNPJ\n"
    "  FROM ZORVA_NFE.PARAMETROS N JOIN ZORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA\n"
    " WHERE N.CODIGO_EMPRESA = :empresa");

const QString kSqlDadosEmail = QStringLiteral(
    "SELECT EMAIL FROM ZORVA_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = :ID_ENTIDADE AND TIPO_MAIL = 'FA'\n"
    " ORDER BY ID_ENTIDADE_EMAIL");

const QString kSqlUsuarioPreferencias = QStringLiteral(
    "SELECT P.ID_USUARIO_PREFERENCIAS, P.UTILIZA_IMPRESSAO_EDOC, P.IMPRESSORA, P.ID_ENTIDADE\n"
    "  FROM ZORVA.USUARIO_PREFERENCIAS P JOIN ZORVA_RH.FUNCIONARIO F ON F.ID_ENTIDADE = P.ID_ENTIDADE\n"
    " WHERE UPPER(TRIM(F.USERNAME)) = UPPER(TRIM(USER))");

const QString kSqlParametrosNfe = QStringLiteral(
    "SELECT * FROM ZORVA_NFE.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa");

const QString kInsereCarta = QStringLiteral(
    "BEGIN INSERT INTO ZORVA_FIS.CTE_CCE (ID_CTE_CCE, ID_CTE, DATA_CRIACAO, USUARIO_CRIACAO, SEQUENCIAL_EVENTO, CONDICAO_USO)\n"
    "VALUES (:ID_CTE_CCE, :ID_CTE, SYSDATE, USER, 0, :CONDICAO_USO); END;");

const QString kInsereItem = QStringLiteral(
    "BEGIN INSERT INTO ZORVA_FIS.CTE_CCE_ITEM (ID_CTE_CCE_ITEM, ID_CTE_CCE, DATA_CRIACAO, USUARIO_CRIACAO, ID_TAG_CCE_CTE,\n"
    "  VALOR_ALTERADO, NUMERO_ITEM_ALTERADO, ID_ITEM_ALTERADO, VALOR_OLD, ENVIA_TAG_SEFAZ)\n"
    "VALUES (:ID_CTE_CCE_ITEM, :ID_CTE_CCE, SYSDATE, USER, :ID_TAG_CCE_CTE, :VALOR_ALTERADO, :NUMERO_ITEM_ALTERADO,\n"
    "  :ID_ITEM_ALTERADO, SUBSTR(TRIM(:VALOR_OLD), 1, 600), :ENVIA_TAG_SEFAZ); END;");

const QString kGravaAutorizacao = QStringLiteral(
    "BEGIN UPDATE ZORVA_FIS.CTE_CCE SET SEQUENCIAL_EVENTO = :SEQUENCIAL_EVENTO, NUMERO_PROTOCOLO = :NUMERO_PROTOCOLO,\n"
    "  DATA_REGISTRO_EVENTO = SYSDATE, XML = :XML, TX2 = :TX2 WHERE ID_CTE_CCE = :ID_CTE_CCE; END;");

const QString kSqlObsCont = QStringLiteral(
    "SELECT 'PLACA' XCAMPO, V.PLACA_VEICULO XTEXTO, 1 ORDEM, V.ID_CTE_VEICULO CHAVE\n"
    "  FROM ZORVA_FIS.CTE_VEICULO V JOIN ZORVA_FIS.CTE C ON C.ID_CTE = V.ID_CTE\n"
    " WHERE V.ID_CTE = :id_cte AND C.TIPO_CTE IN (0, 3) AND TRIM(C.VERSAO_MODAL) IN ('3.00', '4.00')\n"
    "UNION ALL\n"
    "SELECT 'MOTORISTA', M.NOME, 2, M.ID_CTE_MOTORISTA\n"
    "  FROM ZORVA_FIS.CTE_MOTORISTA M JOIN ZORVA_FIS.CTE C ON C.ID_CTE = M.ID_CTE\n"
    " WHERE M.ID_CTE = :id_cte AND C.TIPO_CTE IN (0, 3) AND TRIM(C.VERSAO_MODAL) IN ('3.00', '4.00')\n"
    " ORDER BY 3, 4");

constexpr int kMaximoPlacas = 4;

const QString kAtencao = QStringLiteral("Atenção");

[[noreturn]] void recusaEntrada(const QString& mensagem)
{
    ui::Interaction::instance().messageBox(mensagem, kAtencao, ui::mbOK, ui::mtWarning);
    throw ui::Abort();
}

QString texto(const db::Dataset& d, const char* campo)
{
    return d.FieldByName(QString::fromLatin1(campo)).AsString();
}

// An error of a step of the transmission that already carries the user's message.
class FalhaTransmissao : public std::runtime_error {
public:
    explicit FalhaTransmissao(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
    QString mensagem() const { return QString::fromUtf8(what()); }
};

QString textoErro(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// The console's seam: the screen for the visit, released when the call returns.
class CartaCorrecaoDoConsole : public TelaCartaCorrecaoCTe {
public:
    void gerenciarCCE(int id_cte, qint16& qtdeCCe) override
    {
        const FormTemporario<TF_CartaCorrecaoEletronicaCTe> tela(new TF_CartaCorrecaoEletronicaCTe);
        tela->gerenciarCCE(id_cte, qtdeCCe);
    }
};

} // namespace

void registraCartaCorrecaoCTe()
{
    ServicoTela<TelaCartaCorrecaoCTe>::Registra([](QWidget*) { return std::make_unique<CartaCorrecaoDoConsole>(); });
    registraItemCartaCorrecao();
}

TF_CartaCorrecaoEletronicaCTe::TF_CartaCorrecaoEletronicaCTe(QWidget* owner)
    : TF_EntryGrid5(owner, QStringLiteral("F_CartaCorrecaoEletronicaCTe"))
{
    setCaption(QStringLiteral("Carta de Correção Eletrônica CTe"));
    IdHTTP1.cliente().setUserAgent("Mozilla/3.0 (compatible; Indy Library)");
    criaConsultas();
    criaTela();
    F_CartaCorrecaoEletronicaCTe = this;
    FormCreate(this);
    F_CartaCorrecaoEletronicaDetalheCTe = new TF_CartaCorrecaoEletronicaDetalheCTe(this);
}

TF_CartaCorrecaoEletronicaCTe::~TF_CartaCorrecaoEletronicaCTe()
{
    delete F_CartaCorrecaoEletronicaDetalheCTe.data();
}

void TF_CartaCorrecaoEletronicaCTe::criaConsultas()
{
    MainTable->SQL.SetLines(kSqlCartas);
    UPD_MainTable->ModifySQL.SetText(QStringLiteral(
        "UPDATE ZORVA_FIS.CTE_CCE SET DATA_ULTIMO_EMAIL = :DATA_ULTIMO_EMAIL, USUARIO_ULTIMO_EMAIL = :USUARIO_ULTIMO_EMAIL\n"
        " WHERE ID_CTE_CCE = :OLD_ID_CTE_CCE"));
    Q_CTe = CriaConsultaTela(this, QStringLiteral("Q_CTe"), kSqlCTe);
    Q_CTe->AddField(QStringLiteral("VALOR_PREST_SERVICO_TOTAL"), db::FieldType::Float)
        .SetDisplayFormat(QStringLiteral(",0.00"));
    DS_CTe = new db::DataSource(this);
    DS_CTe->setObjectName(QStringLiteral("DS_CTe"));
    DS_CTe->SetDataSet(Q_CTe);
    Q_Parametros = CriaConsultaTela(this, QStringLiteral("Q_Parametros"), kSqlParametros);
    Q_DadosEmail = CriaConsultaTela(this, QStringLiteral("Q_DadosEmail"), kSqlDadosEmail);
    Q_UsuarioPreferencias = CriaConsultaTela(this, QStringLiteral("Q_UsuarioPreferencias"), kSqlUsuarioPreferencias);
    q_parametros_nfe = CriaConsultaTela(this, QStringLiteral("q_parametros_nfe"), kSqlParametrosNfe);
}

void TF_CartaCorrecaoEletronicaCTe::criaTela()
{
    B_Exclui->hide();
    B_Localiza->hide();
    for (ui::TMenuItem* item : {Exclui1, Filtro1, Imprime1}) {
        item->setVisible(false);
        item->setEnabled(false);
    }
    resize(820, 600);
    B_Pesquisa_Principal->show();
    B_Pesquisa_Principal->setCaption(QStringLiteral("&Imprime"));
    B_Pesquisa_Principal->setToolTip(QStringLiteral("Imprime Carta Correção"));
    B_Filtro->setCaption(QStringLiteral("Pre&view"));
    B_Filtro->setToolTip(QStringLiteral("Visualiza Carta Correção"));
    B_Print->setCaption(QStringLiteral("&Reenviar Email"));
    B_Print->setToolTip(QStringLiteral("Reenviar Email"));
    B_Novo->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaCTe::B_NovoClick);
    B_Altera->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaCTe::B_AlteraClick);
    B_Pesquisa_Principal->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaCTe::B_Pesquisa_PrincipalClick);
    B_Filtro->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaCTe::B_FiltroClick);
    B_Print->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaCTe::B_PrintClick);
    OnShow = ui::handler(this, &TF_CartaCorrecaoEletronicaCTe::FormShow);

    auto* cabecalho = new ui::TPanel(this, QStringLiteral("pnlCTe"));
    auto* grade = new QGridLayout(cabecalho);
    const struct {
        const char* rotulo;
        const char* campo;
        const char* id;
    } campos[] = {
        {"Código", "ID_CTE", nullptr},
        {"Espécie", "ESPECIE", nullptr},
        {"Série", "SERIE", nullptr},
        {"Número", "NUMERO_DOCUMENTO", nullptr},
        {"Chave de Acesso", "CHAVE_ACESSO", nullptr},
        {"Data Emissão", "DATA_EMISSAO", nullptr},
        {"Data Saída", "DATA_SAIDA", nullptr},
        {"Remetente", "REMETENTE_RAZAO_SOCIAL", "REMETENTE_ID_ENTIDADE"},
        {"Destinatário", "DESTINATARIO_RAZAO_SOCIAL", "DESTINATARIO_ID_ENTIDADE"},
        {"Tomador", "TMP_RAZAO_SOCIAL_TOMADOR", "ID_ENTIDADE_EMAIL"},
        {"Valor Prestação", "VALOR_PREST_SERVICO_TOTAL", nullptr},
    };
    int linha = 0;
    for (const auto& c : campos) {
        grade->addWidget(new ui::TLabel(cabecalho, {}, QString::fromUtf8(c.rotulo)), linha, 0);
        int coluna = 1;
        if (c.id) {
            auto* id = new ui::TDBText(cabecalho, QStringLiteral("txt") + QString::fromLatin1(c.id));
            id->setDataSource(DS_CTe);
            id->setDataField(QString::fromLatin1(c.id));
            grade->addWidget(id, linha, coluna++);
        }
        auto* valor = new ui::TDBText(cabecalho, QStringLiteral("txt") + QString::fromLatin1(c.campo));
        valor->setDataSource(DS_CTe);
        valor->setDataField(QString::fromLatin1(c.campo));
        grade->addWidget(valor, linha, coluna, 1, c.id ? 1 : 2);
        ++linha;
    }
    grade->setColumnStretch(2, 1);
    FormColumn(*this).addWidget(cabecalho);

    DBGridCCe = new ui::TDBGrid(this, QStringLiteral("DBGridCCe"));
    DBGridCCe->setDataSource(DS_MainTable);
    DBGridCCe->setReadOnly(true);
    DBGridCCe->setRowSelect(true);
    // The protocol and the dates are read whole.
    DBGridCCe->setFitColumnsToContent(true);
    DBGridCCe->AddColumn(QStringLiteral("SEQUENCIAL_EVENTO"), QStringLiteral("Id Evento"));
    DBGridCCe->AddColumn(QStringLiteral("NUMERO_PROTOCOLO"), QStringLiteral("Protocolo"));
    DBGridCCe->AddColumn(QStringLiteral("DATA_REGISTRO_EVENTO"), QStringLiteral("Registrado em"));
    DBGridCCe->AddColumn(QStringLiteral("DATA_CRIACAO"), QStringLiteral("Criado em"));
    DBGridCCe->AddColumn(QStringLiteral("EMAIL"), QStringLiteral("Último Email"));
    DBGridCCe->AddColumn(QStringLiteral("QTDE_CAMPOS_ALTERADOS"), QStringLiteral("Qtde Campos Alteração"));
    DBGridCCe->OnCellStyle = [](const ui::GridRow& row, ui::TColumn&, ui::TCellStyle& estilo) {
        if (row.IsCurrent()) {
            estilo.Color = ui::TColor(0x6A240A); // RGB (10, 36, 106)
            estilo.FontColor = ui::clWhite;
        } else
            estilo.FontColor = row.Value(QStringLiteral("EMAIL")).toString().trimmed().isEmpty() ? ui::clRed : ui::clBlack;
    };
    DBGridCCe->OnDblClick = [this](QObject*) {
        if (B_Altera->isEnabled())
            B_Altera->Click();
    };
    FormColumn(*this).addWidget(DBGridCCe, 1);
    Grid = DBGridCCe;
}

void TF_CartaCorrecaoEletronicaCTe::gerenciarCCE(int id_cte, qint16& qtdeCCe)
{
    TempDir = PastaTemporaria(pastaTemporaria_);
    Q_CTe->Close();
    Q_CTe->ParamByName(QStringLiteral("ID_CTE")).SetValue(id_cte);
    Q_CTe->Open();
    if (Q_CTe->IsEmpty() || texto(*Q_CTe, "SITUACAO") != QLatin1String("A"))
        recusaEntrada(QStringLiteral("Somente Poderá Gerar uma Carta de Correção Eletrônica para um CTe Autorizado. Por Favor "
                                     "Verifique."));
    chaveAcesso = texto(*Q_CTe, "CHAVE_ACESSO");

    Q_Parametros->Close();
    Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(Q_CTe->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    Q_Parametros->Open();
    if (Q_Parametros->FieldByName(QStringLiteral("POSSUI_PERMISSAO_CCE")).AsInteger() != 1)
        recusaEntrada(QStringLiteral("O usúario logado não tem permissão para Cadastrar Carta de Correção para CTe. Parâmetros "
                                     "de Transporte, aba \"Permissões\", sub-aba \"CCe\". Por favor Verifique."));
    if (Q_Parametros->FieldByName(QStringLiteral("CTE_CCE_CONDICAO_USO")).IsNull())
        recusaEntrada(QStringLiteral("É necessário cadastrar a Condição de Uso de Carta de Correção Eletrônica para CTe. "
                                     "Parâmetros de Transporte, aba \"CCe\". Por favor Verifique."));

    MainTable->Close();
    MainTable->ParamByName(QStringLiteral("ID_CTE")).SetValue(id_cte);
    MainTable->Open();
    qtdeCCe = qint16(MainTable->RecordCount());
    ShowModal();
    qtdeCCe = qint16(MainTable->RecordCount());
}

bool TF_CartaCorrecaoEletronicaCTe::ConsultaFechamentoFiscalContabil(double p_id_CTe)
{
    return Query::scalar(BaseDados(), kSqlFechamento, {{QStringLiteral("id_cte"), qint64(p_id_CTe)}}).toString()
           == QLatin1String("S");
}

void TF_CartaCorrecaoEletronicaCTe::FormShow(QObject* Sender)
{
    TF_EntryGrid5::FormShow(Sender);
    protocolo.clear();
    B_Print->setEnabled(MainTable->Active() && !MainTable->IsEmpty()
                        && !MainTable->FieldByName(QStringLiteral("ID_CTE_CCE")).IsNull());
    Q_UsuarioPreferencias->Close();
    Q_UsuarioPreferencias->Open();
    q_parametros_nfe->Close();
    q_parametros_nfe->ParamByName(QStringLiteral("codigo_empresa"))
        .SetValue(MainTable->Active() && !MainTable->IsEmpty() ? MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()
                                                               : Q_CTe->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    q_parametros_nfe->Open();
}

void TF_CartaCorrecaoEletronicaCTe::B_NovoClick(QObject*)
{
    const qint64 idCte = Q_CTe->FieldByName(QStringLiteral("ID_CTE")).AsInteger();
    if (ConsultaFechamentoFiscalContabil(double(idCte)))
        recusaEntrada(QStringLiteral("O período esta fechado. Por Favor Verifique."));
    idEvento = Query::scalar(BaseDados(), kSqlBuscaEvento, {{QStringLiteral("id_cte"), idCte}}).toInt();
    F_CartaCorrecaoEletronicaDetalheCTe->gerenciarCCE();
    Reabre(*Q_CTe);
    // The letter just stored shows in the list, also when it was only corrected internally.
    reabreListaEm(F_CartaCorrecaoEletronicaDetalheCTe->idCTeCCe);
}

void TF_CartaCorrecaoEletronicaCTe::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    if (!MainTable->Active() || MainTable->IsEmpty())
        return;
    idEvento = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_EVENTO")).AsInteger();
    F_CartaCorrecaoEletronicaDetalheCTe->idCTeCCe = MainTable->FieldByName(QStringLiteral("ID_CTE_CCE")).AsFloat();
    F_CartaCorrecaoEletronicaDetalheCTe->ShowModal();
}

void TF_CartaCorrecaoEletronicaCTe::reabreListaEm(double idCTeCCe)
{
    Reabre(*MainTable);
    MainTable->Locate(QStringLiteral("ID_CTE_CCE"), qint64(idCTeCCe));
    B_Print->setEnabled(!MainTable->IsEmpty());
    Ativa_Desativa_Botoes();
}

// ---- Processing -------------------------------------------------------------------------------

namespace {

// The existence checks of the processing: an error counts as a missing row, so that the insert is
// attempted and reports its own error.
bool existeLinha(const QString& sql, const std::vector<std::pair<QString, QVariant>>& parametros)
{
    try {
        return !Query::scalar(BaseDados(), sql, parametros).isNull();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool TF_CartaCorrecaoEletronicaCTe::existeCCe(double idCTeCCe)
{
    return existeLinha(QStringLiteral("SELECT 1 FROM ZORVA_FIS.CTE_CCE WHERE ID_CTE_CCE = :id AND ID_CTE = :id_cte"),
                       {{QStringLiteral("id"), qint64(idCTeCCe)},
                        {QStringLiteral("id_cte"), Q_CTe->FieldByName(QStringLiteral("ID_CTE")).Value()}});
}

bool TF_CartaCorrecaoEletronicaCTe::existeItemCCe(const QVariant& idItem, double idCTeCCe)
{
    return existeLinha(QStringLiteral("SELECT 1 FROM ZORVA_FIS.CTE_CCE_ITEM WHERE ID_CTE_CCE_ITEM = :item AND ID_CTE_CCE = :id"),
                       {{QStringLiteral("item"), idItem}, {QStringLiteral("id"), qint64(idCTeCCe)}});
}

bool TF_CartaCorrecaoEletronicaCTe::possuiItemEnviaSefaz(double idCTeCCe)
{
    return existeLinha(QStringLiteral("SELECT 1 FROM ZORVA_FIS.CTE_CCE_ITEM WHERE ID_CTE_CCE = :id AND ENVIA_TAG_SEFAZ = 1"),
                       {{QStringLiteral("id"), qint64(idCTeCCe)}});
}

bool TF_CartaCorrecaoEletronicaCTe::processarAlteracaoCCE()
{
    TF_CartaCorrecaoEletronicaDetalheCTe& editor = *F_CartaCorrecaoEletronicaDetalheCTe;
    const double idCTeCCe = editor.idCTeCCe;
    db::Connection& base = BaseDados();
    bool vErro = false;
    QString vMensagem;
    db::Dataset& itens = *editor.Q_CTeCCeItem;
    // What the authority would refuse is not stored: the letter stays on screen to be corrected.
    {
        QList<ItemEventoCCe> enviados;
        for (itens.First(); !itens.Eof(); itens.Next())
            enviados << ItemEventoCCe{texto(itens, "GRUPO_SEFAZ"), texto(itens, "CAMPO_SEFAZ"), texto(itens, "VALOR_ALTERADO"),
                                      itens.FieldByName(QStringLiteral("NUMERO_ITEM_ALTERADO")).AsInteger(),
                                      itens.FieldByName(QStringLiteral("ENVIA_TAG_SEFAZ")).AsInteger() == 1};
        if (const QString recusa = valorForaDoEsquemaCCe(enviados); !recusa.isEmpty()) {
            exibirLog(QStringLiteral("Problemas ao enviar CCe!\r") + recusa, ui::clRed);
            return false;
        }
    }
    editor.habilitarControles(false);
    struct Reabilita {
        TF_CartaCorrecaoEletronicaDetalheCTe& editor;
        ~Reabilita() { editor.habilitarControles(true); }
    } reabilita{editor};

    auto insercao = std::make_unique<db::TransactionGuard>(base);
    if (!existeCCe(idCTeCCe)) {
        try {
            Query::run(base, kInsereCarta,
                       {{QStringLiteral("ID_CTE_CCE"), qint64(idCTeCCe)},
                        {QStringLiteral("ID_CTE"), Q_CTe->FieldByName(QStringLiteral("ID_CTE")).Value()},
                        {QStringLiteral("CONDICAO_USO"), Q_Parametros->FieldByName(QStringLiteral("CTE_CCE_CONDICAO_USO")).Value()}});
        } catch (const std::exception& e) {
            vMensagem = QStringLiteral("Erro ao Inserir o Evento de Correção.: ") + textoErro(e);
            vErro = true;
        }
    }
    const auto campo = [&itens](const char* nome) { return itens.FieldByName(QString::fromLatin1(nome)).Value(); };
    // A value sent to the authority is stored as it is sent.
    const auto valorAlterado = [&]() -> QVariant {
        if (campo("ENVIA_TAG_SEFAZ").toInt() != 1)
            return campo("VALOR_ALTERADO");
        return limparValorCCe(campo("VALOR_ALTERADO").toString());
    };
    itens.First();
    while (!itens.Eof()) {
        if (!existeItemCCe(campo("ID_CTE_CCE_ITEM"), idCTeCCe)) {
            try {
                Query::run(base, kInsereItem,
                           {{QStringLiteral("ID_CTE_CCE_ITEM"), campo("ID_CTE_CCE_ITEM")},
                            {QStringLiteral("ID_CTE_CCE"), qint64(idCTeCCe)},
                            {QStringLiteral("ID_TAG_CCE_CTE"), campo("ID_TAG_CCE_CTE")},
                            {QStringLiteral("VALOR_ALTERADO"), valorAlterado()},
                            {QStringLiteral("NUMERO_ITEM_ALTERADO"), campo("NUMERO_ITEM_ALTERADO")},
                            {QStringLiteral("ID_ITEM_ALTERADO"), campo("ID_ITEM_ALTERADO")},
                            {QStringLiteral("VALOR_OLD"), campo("VALOR_OLD")},
                            {QStringLiteral("ENVIA_TAG_SEFAZ"), campo("ENVIA_TAG_SEFAZ")}});
            } catch (const std::exception& e) {
                vMensagem = QStringLiteral("Erro ao Inserir o Item do Evento de Correção.: ") + textoErro(e);
                vErro = true;
            }
        }
        itens.Next();
    }

    // The letter and its items are kept apart from the correction: a correction or a transmission
    // that fails leaves the letter pending, to be sent again.
    std::unique_ptr<db::TransactionGuard> trabalho;
    if (!vErro) {
        insercao->commit();
        insercao.reset();
        trabalho = std::make_unique<db::TransactionGuard>(base);
    }
    db::TransactionGuard& aberta = trabalho ? *trabalho : *insercao;
    try {
        Query::run(base, QStringLiteral("BEGIN ZORVA_FIS.PKG_CTE.GERAR_CORRECAO_CTE(:id); END;"),
                   {{QStringLiteral("id"), qint64(idCTeCCe)}});
    } catch (const std::exception& e) {
        vMensagem = QStringLiteral("Erro ao Processar as Correção. Erro: ") + textoErro(e);
        vErro = true;
    }

    if (!vErro) {
        if (possuiItemEnviaSefaz(idCTeCCe)) {
            correcao_ = &aberta;
            enviarCCE(idCTeCCe, vMensagem, vErro);
            correcao_ = nullptr;
        } else {
            vMensagem = QStringLiteral("Corrigido o CTe internamente, campo corrigido não necessita ser enviado para Sefaz");
            exibirLog(vMensagem, ui::clGreen);
        }
    }
    if (vErro) {
        if (!aberta.finished())
            aberta.rollback();
        exibirLog(vMensagem, ui::clRed);
        return false;
    }
    if (!aberta.finished())
        aberta.commit();
    return true;
}

// ---- Transmission -----------------------------------------------------------------------------

void TF_CartaCorrecaoEletronicaCTe::exibirLog(const QString& texto, ui::TColor cor)
{
    try {
        TF_CartaCorrecaoEletronicaDetalheCTe* editor = F_CartaCorrecaoEletronicaDetalheCTe;
        if (!editor)
            return;
        editor->logProgresso->AddLine(texto, cor, cor == ui::clRed);
        if (editor->isVisible() && editor->logProgresso->isEnabled())
            editor->logProgresso->setFocus();
        ui::Interaction::instance().processEvents();
    } catch (...) {
    }
}

ParametrosManager TF_CartaCorrecaoEletronicaCTe::leParametrosManager()
{
    const auto consulta = AbreConsultaParametros(
        kSqlManager, {{QStringLiteral("empresa"), Q_CTe->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()}});
    if (consulta->IsEmpty())
        throw ErroManager(QStringLiteral("Parâmetros do Gerenciador e-Doc não cadastrados para a empresa."));
    ParametrosManager p;
    p.host = texto(*consulta, "EDOC_HOST");
    p.porta = texto(*consulta, "EDOC_PORTA");
    p.grupo = texto(*consulta, "EDOC_GRUPO");
    p.usuario = texto(*consulta, "EDOC_USUARIO");
    p.senha = texto(*consulta, "EDOC_SENHA");
    p.delimitador = texto(*consulta, "EDOC_DELIMITADOR");
    p.cnpj = texto(*consulta, "CNPJ");
    return p;
}

void TF_CartaCorrecaoEletronicaCTe::setarParametrosCookie()
{
    IdHTTP1.configurar(leParametrosManager());
    // An exception answer is read with the company's delimiter also before any transmission.
    if (delimitador.isEmpty())
        delimitador = IdHTTP1.delimitador();
}

void TF_CartaCorrecaoEletronicaCTe::consultarCTeManagerEdoc()
{
    IdHTTP1.configurar(leParametrosManager());
    delimitador = IdHTTP1.delimitador();
    const QString retorno = IdHTTP1.executar(CatalogoManager::consultaCTeCCe(chaveAcesso));
    validaException(retorno);
    validaRetorno(retorno, QStringLiteral("C"));
}

void TF_CartaCorrecaoEletronicaCTe::validaException(const QString& retorno) const
{
    QString erro;
    if (excecaoRetornoCCe(retorno, delimitador, erro))
        throw ErroManager(erro);
}

void TF_CartaCorrecaoEletronicaCTe::validaRetorno(const QString& retorno, const QString& tipo)
{
    if (tipo == QLatin1String("C")) {
        const ConsultaCTeCCe c = lerConsultaCTeCCe(retorno, delimitador);
        motivo = c.motivo;
        situacao = c.situacao;
        exibirLog(motivo);
        return;
    }
    const TransmissaoCCe t = lerTransmissaoCCe(retorno, delimitador);
    situacao = t.situacao;
    if (t.autorizada) {
        protocolo = t.protocolo;
        exibirLog(t.terceiro, ui::clGreen);
        exibirLog(t.resto, ui::clGreen);
    } else
        exibirLog(t.resto, ui::clRed);
}

QString TF_CartaCorrecaoEletronicaCTe::retornaIdEvento()
{
    if (idEvento <= 0)
        idEvento = Query::scalar(BaseDados(), kSqlBuscaEvento,
                                 {{QStringLiteral("id_cte"), Q_CTe->FieldByName(QStringLiteral("ID_CTE")).Value()}})
                       .toInt();
    return QString::number(idEvento);
}

QString TF_CartaCorrecaoEletronicaCTe::retornaData()
{
    const QDateTime agora = Query::scalar(BaseDados(), QStringLiteral("SELECT SYSDATE FROM DUAL")).toDateTime();
    return dataHoraEvento(agora.toLocalTime());
}

// The authority's protocol of the event of this sequence when it already accepted one (a send
// whose answer was lost, or whose recording failed).
QString TF_CartaCorrecaoEletronicaCTe::buscaProtocoloEventoAceito(int sequencia)
{
    const QString retorno = IdHTTP1.executar(CatalogoManager::consultaEventoCCe(chaveAcesso, sequencia));
    validaException(retorno);
    return lerConsultaEventoCCe(retorno, delimitador);
}

void TF_CartaCorrecaoEletronicaCTe::gravaAutorizacao(double idCTeCCe, const QString& tx2)
{
    db::TransactionGuard registro(BaseDados());
    Query::run(BaseDados(), kGravaAutorizacao,
               {{QStringLiteral("SEQUENCIAL_EVENTO"), idEvento},
                {QStringLiteral("NUMERO_PROTOCOLO"), protocolo},
                {QStringLiteral("XML"), QVariant()},
                {QStringLiteral("TX2"), tx2},
                {QStringLiteral("ID_CTE_CCE"), qint64(idCTeCCe)}});
    registro.commit();
    // The authority holds the event now: its record and the correction are kept at once.
    if (correcao_ && !correcao_->finished())
        correcao_->commit();
}

void TF_CartaCorrecaoEletronicaCTe::enviarCCE(double idCTeCCe, QString& vMensagem, bool& vErro)
{
    vErro = false;
    try {
        if (F_CartaCorrecaoEletronicaDetalheCTe)
            F_CartaCorrecaoEletronicaDetalheCTe->limparFormulario();
        exibirLog(QStringLiteral("Configurando transmissão"));
        exibirLog(QStringLiteral("Consultando situação do CTe..."));
        consultarCTeManagerEdoc();
        if (situacao != QLatin1String("AUTORIZADA")) {
            if (situacao == QLatin1String("ENVIADA"))
                vMensagem = QStringLiteral("O CTe está com a situação ENVIADA e não AUTORIZADO! Regularize a situação do CTe. ")
                            + motivo;
            else if (situacao.isEmpty())
                vMensagem = QStringLiteral("CTe não localizado na Sefaz. Por favor verifique! ") + motivo;
            else
                vMensagem = motivo;
            vErro = true;
            return;
        }

        const int sequencia = retornaIdEvento().toInt();
        QString tx2;
        try {
            exibirLog(QStringLiteral("Montando Carta de Correção do CTe..."));
            setarParametrosCookie();
            delimitador = IdHTTP1.delimitador();
            const EventoCCe evento = montaEvento(sequencia);
            const QString foraDoEsquema = valorForaDoEsquemaCCe(evento.itens);
            if (!foraDoEsquema.isEmpty())
                throw ErroManager(foraDoEsquema);
            tx2 = textoTX2(montarEventoCCe(evento));
            // An event of this sequence that the authority already accepted (its answer lost, or
            // its recording failed) is recorded, never sent again.
            const QString aceito = buscaProtocoloEventoAceito(sequencia);
            if (!aceito.isEmpty()) {
                protocolo = aceito;
                if (ultimoEnvio_.carta == qint64(idCTeCCe) && ultimoEnvio_.sequencia == sequencia)
                    tx2 = ultimoEnvio_.tx2;
                exibirLog(QStringLiteral("Evento %1 já registrado na Sefaz. Protocolo: %2").arg(sequencia).arg(aceito), ui::clGreen);
            } else {
                exibirLog(QStringLiteral("Transmitindo Carta de Correção CTe..."));
                ultimoEnvio_ = {qint64(idCTeCCe), sequencia, tx2};
                const QString retorno = IdHTTP1.executar(CatalogoManager::envia(TipoDocumentoManager::CTe, urlEncodeTX2(tx2)));
                validaException(retorno);
                validaRetorno(retorno, QStringLiteral("T"));
                if (situacao != QLatin1String("AUTORIZADA")) {
                    vMensagem.clear();
                    vErro = true;
                    return;
                }
                if (protocolo.trimmed().isEmpty())
                    throw ErroManager(QStringLiteral("Retorno AUTORIZADA sem protocolo."));
            }
        } catch (const FalhaTransmissao&) {
            throw;
        } catch (const std::exception& e) {
            throw FalhaTransmissao(QStringLiteral("Problemas ao enviar CCe!\r") + textoErro(e));
        }

        try {
            gravaAutorizacao(idCTeCCe, tx2);
        } catch (const std::exception& e) {
            throw FalhaTransmissao(textoErro(e));
        }
        reabreListaEm(idCTeCCe);
        try {
            EnviarXMLCCeDestinatario(false);
        } catch (const std::exception& e) {
            exibirLog(QStringLiteral("Falha no envio de Email. Erro: ") + textoErro(e), ui::clRed);
        }
    } catch (const FalhaTransmissao& e) {
        vMensagem = e.mensagem();
        vErro = true;
    } catch (const std::exception& e) {
        vMensagem = QStringLiteral("Ocorreu um erro durante a transmissão da CCe.\r") + textoErro(e);
        vErro = true;
    }
}

EventoCCe TF_CartaCorrecaoEletronicaCTe::montaEvento(int sequencia)
{
    EventoCCe evento;
    evento.chave = chaveAcesso;
    evento.dhEvento = retornaData();
    evento.sequencia = sequencia;
    evento.condicaoUso = Q_Parametros->FieldByName(QStringLiteral("CTE_CCE_CONDICAO_USO")).AsString();
    db::Dataset& itens = *F_CartaCorrecaoEletronicaDetalheCTe->Q_CTeCCeItem;
    for (itens.First(); !itens.Eof(); itens.Next())
        evento.itens << ItemEventoCCe{texto(itens, "GRUPO_SEFAZ"), texto(itens, "CAMPO_SEFAZ"), texto(itens, "VALOR_ALTERADO"),
                                      itens.FieldByName(QStringLiteral("NUMERO_ITEM_ALTERADO")).AsInteger(),
                                      itens.FieldByName(QStringLiteral("ENVIA_TAG_SEFAZ")).AsInteger() == 1};
    if (ultimoItemEnviadoEhObservacao(evento.itens)) {
        const auto obs = AbreConsultaParametros(kSqlObsCont,
                                                {{QStringLiteral("id_cte"), Q_CTe->FieldByName(QStringLiteral("ID_CTE")).Value()}});
        int placas = 0;
        for (obs->First(); !obs->Eof(); obs->Next()) {
            const QString campo = texto(*obs, "XCAMPO");
            if (campo == QLatin1String("PLACA") && ++placas > kMaximoPlacas)
                continue;
            evento.observacoes << ObsContCCe{campo, texto(*obs, "XTEXTO")};
        }
    }
    return evento;
}

// ---- E-mail and printing ----------------------------------------------------------------------

void TF_CartaCorrecaoEletronicaCTe::EnviarXMLCCeDestinatario(bool reenviandoEmail)
{
    const QVariant carta = MainTable->Active() && !MainTable->IsEmpty() ? MainTable->FieldByName(QStringLiteral("ID_CTE_CCE")).Value()
                                                                        : QVariant();
    exibirLog(QStringLiteral("Carregando dados de email do Destinatário..."));
    Q_DadosEmail->Close();
    Q_DadosEmail->ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(Q_CTe->FieldByName(QStringLiteral("ID_ENTIDADE_EMAIL")).Value());
    Q_DadosEmail->Open();
    if (Q_DadosEmail->IsEmpty())
        throw std::runtime_error("Não Existe Emails Cadastrados para o Destinatário.");
    exibirLog(QStringLiteral("Enviando XML para destinatarios..."));
    QString ultimo;
    for (Q_DadosEmail->First(); !Q_DadosEmail->Eof(); Q_DadosEmail->Next()) {
        setarParametrosCookie();
        exibirLog(QStringLiteral("Configurando envio de email..."));
        exibirLog(QStringLiteral("Carregando parâmetros..."));
        CatalogoManager::EmailDocumento email;
        email.destinatario = texto(*Q_DadosEmail, "EMAIL");
        email.chave = texto(*Q_CTe, "CHAVE_ACESSO");
        email.assunto = QStringLiteral("Envio de CTe");
        email.texto = QStringLiteral("Segue em anexo o XML da Carta de Correção Eletrônica");
        email.anexaPDF = QStringLiteral("2");
        exibirLog(QStringLiteral("Enviando email..."));
        validaException(IdHTTP1.executar(CatalogoManager::emailCCe(email)));
        ultimo = email.destinatario;
    }
    if (reenviandoEmail)
        ui::Interaction::instance().messageDlg(
            QStringLiteral("XML da Carta de Correção Eletrônica enviado com sucesso para o Destinatário do CTe!\rEnviada para: ")
                + ultimo,
            ui::mtInformation, ui::mbOK);
    else
        exibirLog(QStringLiteral("    > XML enviado para ") + ultimo);
    if (!carta.isNull()) {
        db::TransactionGuard guard(BaseDados());
        Query::run(BaseDados(), QStringLiteral("UPDATE ZORVA_FIS.CTE_CCE SET DATA_ULTIMO_EMAIL = SYSDATE, USUARIO_ULTIMO_EMAIL = USER "
                                               " WHERE ID_CTE_CCE = :id"),
                   {{QStringLiteral("id"), carta}});
        guard.commit();
        reabreListaEm(carta.toDouble());
    }
}

void TF_CartaCorrecaoEletronicaCTe::B_PrintClick(QObject*)
{
    if (ui::Interaction::instance().messageBox(QStringLiteral("Deseja reenviar XML da Carta de Correção Eletrônica ?"), kAtencao,
                                               ui::mbYesNo, ui::mtConfirmation)
        != ui::mrYes)
        return;
    try {
        EnviarXMLCCeDestinatario(true);
    } catch (const std::exception& e) {
        ui::Interaction::instance().messageDlg(QStringLiteral("Problemas ao reenviar e-mail!\r") + textoErro(e), ui::mtError,
                                               ui::mbOK);
    }
}

QString TF_CartaCorrecaoEletronicaCTe::baixarPDF(const QString& chave)
{
    setarParametrosCookie();
    // A name of its own: the DACTE of the same key is "<key>.pdf".
    const QString arquivo = QDir(TempDir).filePath(NomeArquivoDocumento(chave, QStringLiteral("-CCe.pdf")));
    const QString endereco = IdHTTP1.executar(CatalogoManager::imprimePDFCCe(chave)).trimmed();
    const net::HttpResponse r = IdHTTP1.cliente().download(endereco, arquivo);
    if (!r.isSuccess())
        throw std::runtime_error(QStringLiteral("Não foi possível baixar o PDF da carta de correção (HTTP %1).")
                                     .arg(r.status)
                                     .toStdString());
    if (!QFileInfo::exists(arquivo))
        throw std::runtime_error("Não foi possível baixar o PDF da carta de correção.");
    return arquivo;
}

void TF_CartaCorrecaoEletronicaCTe::B_FiltroClick(QObject*)
{
    AbreArquivoOuAvisa(baixarPDF(chaveAcesso));
}

void TF_CartaCorrecaoEletronicaCTe::B_Pesquisa_PrincipalClick(QObject*)
{
    const FormTemporario<TF_CartaCorrecaoEletronicaImpressao> impressao(new TF_CartaCorrecaoEletronicaImpressao(this));
    impressao->v_cte = 1;
    impressao->ShowModal();
}

} // namespace zorva
