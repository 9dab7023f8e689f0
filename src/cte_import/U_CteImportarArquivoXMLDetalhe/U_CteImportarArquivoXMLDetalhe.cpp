#include "U_CteImportarArquivoXMLDetalhe.h"

#include "Apoio.h"
#include "cte_import/InconsistenciasCTe.h"
#include "cte_import/U_CteImportarArquivoXMLDetalheInconsistencias.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "shell/C_Global_Form5.h"
#include "shell/C_PesquisaGlobal5.h"
#include "platform/ui/StdCtrls.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorva {

namespace revisao_cte {

ui::TDBEdit* campo(QWidget* dono, QFormLayout& grade, const QString& nome, const QString& rotulo, db::DataSource* origem,
                   const QString& coluna, bool somenteLeitura)
{
    auto* edit = new ui::TDBEdit(dono, nome);
    edit->setDataSource(origem);
    edit->setDataField(coluna);
    edit->setReadOnly(somenteLeitura);
    grade.addRow(rotulo, edit);
    return edit;
}

LinhaCodigo linhaCodigo(QWidget* dono, QFormLayout& grade, const QString& rotulo, db::DataSource* origem,
                        const QString& nomeCodigo, const QString& colunaCodigo, const QString& nomeBotao,
                        const QString& nomeDescricao, const QString& colunaDescricao)
{
    auto* linha = new QWidget(dono);
    auto* caixa = new QHBoxLayout(linha);
    caixa->setContentsMargins(0, 0, 0, 0);
    LinhaCodigo l{new ui::TDBEdit(linha, nomeCodigo), new ui::TSpeedButton(linha, nomeBotao, QStringLiteral("...")),
                  new ui::TDBEdit(linha, nomeDescricao)};
    l.codigo->setDataSource(origem);
    l.codigo->setDataField(colunaCodigo);
    l.descricao->setDataSource(origem);
    l.descricao->setDataField(colunaDescricao);
    l.descricao->setReadOnly(true);
    l.descricao->setTabStop(false);
    caixa->addWidget(l.codigo);
    caixa->addWidget(l.pesquisa);
    caixa->addWidget(l.descricao, 1);
    grade.addRow(rotulo, linha);
    return l;
}

EstadoCampo estado(const char* controle, bool editavel)
{
    return {QLatin1String(controle), editavel, editavel ? ui::clWindow : ui::clInactiveBorder};
}

} // namespace revisao_cte

using namespace revisao_cte;

namespace {

const char* const kSqlPrincipalCabecalho =
    "SELECT t.*, cat.DESCRICAO DESC_CATEGORIA_CTE, st.DESCRICAO DESCRICAO_SITUACAO_TRIBUTARIA,\n"
    "       pc.DESCRICAO DESCSITUACAOPISCOFINS, n.NOME NOME_CFOP,\n"
    "       ci.DESCRICAO CIDADE_INICIO_PRESTACAO_DESC, ci.UF CIDADE_INICIO_PRESTACAO_UF,\n"
    "       cf.DESCRICAO CIDADE_FINAL_PRESTACAO_DESC, cf.UF CIDADE_FINAL_PRESTACAO_UF,\n"
    "       (SELECT SUM(c.QUANTIDADE) FROM ZORVA_FIS.TEMP_CTE_CARGA c WHERE c.ID_TEMP_CTE = t.ID_TEMP_CTE) QUANTIDADE,\n"
    "       '(' || t.CODIGO_EMPRESA || ') ' || emp.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,\n"
    "       emit.ID_ENTIDADE EMIT_ID, emit.NOME EMIT_RAZAO_SOCIAL, emit.FANTASIA EMIT_FANTASIA, emit.CEP EMIT_CEP,\n"
    "       emit.ENDERECO EMIT_ENDERECO, emit.NUMERO EMIT_NUMERO, emit.BAIRRO EMIT_BAIRRO, emit.CIDADE EMIT_CIDADE,\n"
    "       emit.UF EMIT_UF, emit.ID_PAIS EMIT_ID_PAIS, pais.DESCRICAO EMIT_PAIS,\n"
    "       SUBSTR(TRIM(DECODE(emit.TIPO_ENTIDADE, 'F', ZORVA.FORMATA_CPF(emit.CPF_CNPJ),\n"
    "                          ZORVA.FORMATA_CNPJ(emit.CPF_CNPJ))), 1, 30) EMIT_CNPJ,\n"
    "       SUBSTR(ZORVA.FORMATA_RG_INSCRICAO(emit.RG_INSCRICAO, emit.TIPO_ENTIDADE, emit.UF), 1, 30) EMIT_INSCRICAO_ESTADUAL,\n"
    "       ZORVA.FORMATA_CNPJ(t.EMITENTE_CNPJ) EMITENTE_CNPJ_F,\n"
    "       SUBSTR(ZORVA_FIS.PKG_CTE.DESCRICAO_FORMA_EMISSAO(t.FORMA_EMISSAO), 1, 30) FORMA_EMISSAO_DESC,\n"
    "       t.TIPO_SERVICO || DECODE(t.TIPO_SERVICO, 0, ' - Normal', 1, ' - Subcontratação', 2, ' - Redespacho',\n"
    "                                3, ' - Redespacho Intermediário', 4, ' - Vinculado a Multimodal') TIPO_SERVICO_DESC,\n"
    "       t.TIPO_CTE || DECODE(t.TIPO_CTE, 0, ' - CT-e Normal', 1, ' - CT-e de Complemento de Valores',\n"
    "                            2, ' - CT-e de Anulação de Valores', 3, ' - CT-e Substituto') TIPO_CTE_DESC,\n"
    "       (SELECT m.CODIGO || ' - ' || m.DESCRICAO FROM ZORVA_FIS.MODELO_DOCUMENTO_EFD m\n"
    "         WHERE m.CODIGO IN ('99', '55', '10', '04', '01', '00')\n"
    "           AND m.CODIGO = LPAD(t.REMETENTE_MODELO_DOCUMENTO, 2, '0')) DESC_MODELO_DOCUMENTO\n";

const char* const kSqlPrincipalOrigem =
    "  FROM ZORVA_FIS.TEMP_CTE t\n"
    "  LEFT JOIN ZORVA_FIS.EMPRESA emp ON emp.CODIGO_EMPRESA = t.CODIGO_EMPRESA\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE emit ON emit.ID_ENTIDADE = t.EMITENTE_ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_FIS.PAIS pais ON pais.ID_PAIS = emit.ID_PAIS\n"
    "  LEFT JOIN ZORVA_FIS.CATEGORIA_CTE cat ON cat.ID_CATEGORIA_CTE = t.ID_CATEGORIA_CTE\n"
    "  LEFT JOIN ZORVA_FIS.SITUACAO_TRIBUTARIA st ON st.CODIGO_SITUACAO_TRIBUTARIA = t.ICMS_CST\n"
    "  LEFT JOIN ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS pc\n"
    "         ON pc.CODIGO_SITUACAO_PIS_COFINS = t.SITUACAO_TRIBUTARIA_PIS_COFINS\n"
    "  LEFT JOIN ZORVA_MAT.NATUREZA_OPERACAO n ON n.CODIGO_NATUREZA_OPERACAO = t.CFOP\n"
    "  LEFT JOIN ZORVA_FIN.CIDADE ci ON ci.ID_CIDADE = NVL(t.ID_CIDADE_INICIO_PRESTACAO, 0)\n"
    "  LEFT JOIN ZORVA_FIN.CIDADE cf ON cf.ID_CIDADE = NVL(t.ID_CIDADE_FIM_PRESTACAO, 0)\n"
    " WHERE t.id_temp_cte = :ID_TEMP_CTE";

// The parties as staged (their documents with punctuation) and as registered, and the taker
// read from the party whose role it plays (TOMADOR_PAPEL 0 sender, 1 dispatcher, 2 receiver,
// 3 addressee, 4 a party of its own).
struct Parte {
    const char* staged;      // the staged columns' prefix
    const char* apelido;     // the register row's alias and the prefix of its columns
    const char* inscricao;   // the staged state registration
    const char* inscricaoF;  // the formatted registration's column
    const char* logradouro;  // the staged street
    const char* fantasia;    // the staged trade name, when the party has one
};

const Parte kPartes[] = {
    {"REMETENTE", "REM", "REMETENTE_INSCRICAO_ESTADUAL", "REMETENTE_INSCRICAO_ESTADUAL_F", "REMETENTE_LOGRADOURO", "REMETENTE_NOME_FANTASIA"},
    {"EXPEDIDOR", "EXPED", "EXPEDIDOR_INSCRICAO_ESTADUAL", "EXPEDIDOR_INSCRICAO_ESTADUAL_F", "EXPEDIDOR_ENDERECO", nullptr},
    {"RECEBEDOR", "RECEB", "RECEBEDOR_INSCRICAO_ESTADUAL", "RECEBEDOR_INSCRICAO_ESTADUAL_F", "RECEBEDOR_ENDERECO", nullptr},
    {"DESTINATARIO", "DEST", "DESTINATARIO_INSCRI_ESTADUAL", "DEST_INSCRI_ESTADUAL_FORMAT", "DESTINATARIO_LOGRADOURO", nullptr},
    {"TOMADOR", "TOMA", "TOMADOR_INSCRICAO_ESTADUAL", "TOMAD_INSCRICAO_ESTADUAL_F", "TOMADOR_LOGRADOURO", "TOMADOR_NOME_FANTASIA"},
};

QString documentoParte(const Parte& p)
{
    return QStringLiteral("SUBSTR(TRIM(NVL(ZORVA.FORMATA_CPF(t.%1_CPF), ZORVA.FORMATA_CNPJ(t.%1_CNPJ))), 1, 30)")
        .arg(QLatin1String(p.staged));
}

QString inscricaoParte(const Parte& p)
{
    return QStringLiteral("SUBSTR(CASE WHEN t.%1_CNPJ IS NULL THEN t.%2\n"
                          "            ELSE ZORVA.FORMATA_RG_INSCRICAO(t.%2, 'J', t.%1_UF) END, 1, 30)")
        .arg(QLatin1String(p.staged), QLatin1String(p.inscricao));
}

// One taker column: the role's party's expression, by TOMADOR_PAPEL.
QString tomador(const std::function<QString(const Parte&)>& expressao, const char* nome)
{
    QStringList ramos;
    for (int papel = 0; papel < 5; ++papel) {
        const QString e = expressao(kPartes[papel]);
        ramos << QStringLiteral("WHEN %1 THEN %2").arg(papel).arg(e.isEmpty() ? QStringLiteral("NULL") : e);
    }
    return QStringLiteral("       CASE t.TOMADOR_PAPEL %1 END %2").arg(ramos.join(u' '), QLatin1String(nome));
}

QString SqlPrincipal()
{
    QStringList colunas;
    QStringList juncoes;
    for (const Parte& p : kPartes) {
        const QString a = QLatin1String(p.apelido);
        colunas << QStringLiteral("       %1.ID_ENTIDADE %1_ID, %1.NOME %1_RAZAO_SOCIAL, %1.FANTASIA %1_FANTASIA").arg(a)
                << QStringLiteral("       %1 %2").arg(inscricaoParte(p), QLatin1String(p.inscricaoF));
        colunas << QStringLiteral("       %1 %2_CPF_CNPJ").arg(documentoParte(p), QLatin1String(p.staged));
        juncoes << QStringLiteral("  LEFT JOIN ZORVA_VEN.ENTIDADE %1 ON %1.ID_ENTIDADE = t.%2_ID_ENTIDADE")
                       .arg(a, QLatin1String(p.staged));
    }
    const auto staged = [](const char* coluna) {
        return [coluna](const Parte& p) { return QStringLiteral("t.%1_%2").arg(QLatin1String(p.staged), QLatin1String(coluna)); };
    };
    colunas << tomador(staged("ID_ENTIDADE"), "ID_ENTIDADETOMA") << tomador(staged("RAZAO_SOCIAL"), "TOMADORRAZAOSOCIAL")
            << tomador([](const Parte& p) { return p.fantasia ? QStringLiteral("t.") + QLatin1String(p.fantasia) : QString(); },
                       "TOMADORNOMEFANTASIA")
            << tomador(documentoParte, "TOMADORCPFCNPJ") << tomador(inscricaoParte, "TOMADORINSCRICAOESTADUAL")
            << tomador(staged("CEP"), "TOMADORCEP")
            << tomador([](const Parte& p) { return QStringLiteral("t.") + QLatin1String(p.logradouro); }, "TOMADORLOGRADOURO")
            << tomador(staged("NUMERO"), "TOMADORNUMERO") << tomador(staged("BAIRRO"), "TOMADORBAIRRO")
            << tomador(staged("CIDADE"), "TOMADORCIDADE") << tomador(staged("UF"), "TOMADORUF")
            << tomador(staged("PAIS"), "TOMADORPAIS");
    QString origem = QString::fromUtf8(kSqlPrincipalOrigem);
    const int onde = origem.indexOf(QStringLiteral(" WHERE "));
    origem.insert(onde, juncoes.join(u'\n') + u'\n');
    return QString::fromUtf8(kSqlPrincipalCabecalho) + QStringLiteral(",\n") + colunas.join(QStringLiteral(",\n")) +
           QStringLiteral("\n") + origem;
}

const char* const kSqlFormaPagamento = "SELECT 0 CODIGO_PAGAMENTO, 'Pago' DESCRICAO_PAGAMENTO FROM DUAL\n"
                                       "UNION ALL SELECT 1, 'A Pagar' FROM DUAL\n"
                                       "UNION ALL SELECT 2, 'Outros' FROM DUAL";

// The columns the form lets the user change, written back over the staged row keyed by its
// original key.
const char* const kSqlAtualizaTempCTe =
    "UPDATE ZORVA_FIS.TEMP_CTE\n"
    "   SET ID_CATEGORIA_CTE = :ID_CATEGORIA_CTE, ID_CTE_VIAGEM_PEDIDO = :ID_CTE_VIAGEM_PEDIDO,\n"
    "       ID_CTE_PEDIDO = :ID_CTE_PEDIDO, ID_CTE_VIAGEM = :ID_CTE_VIAGEM, CFOP = :CFOP, ICMS_CST = :ICMS_CST,\n"
    "       ICMS_BASE_CALCULO = :ICMS_BASE_CALCULO, ICMS_ALIQUOTA = :ICMS_ALIQUOTA,\n"
    "       ICMS_ALIQUOTA_REDUCAO = :ICMS_ALIQUOTA_REDUCAO,\n"
    "       SITUACAO_TRIBUTARIA_PIS_COFINS = :SITUACAO_TRIBUTARIA_PIS_COFINS, BASE_CALCULO_PIS = :BASE_CALCULO_PIS,\n"
    "       ALIQUOTA_PIS = :ALIQUOTA_PIS, VALOR_PIS = :VALOR_PIS, ALIQUOTA_COFINS = :ALIQUOTA_COFINS,\n"
    "       VALOR_COFINS = :VALOR_COFINS, FORMA_PAGAMENTO = :FORMA_PAGAMENTO, DATA_SAIDA = :DATA_SAIDA,\n"
    "       OBSERVACOES_GERAIS = :OBSERVACOES_GERAIS, OBSERVACOES_FISCO = :OBSERVACOES_FISCO\n"
    " WHERE ID_TEMP_CTE = :OLD_ID_TEMP_CTE";

// What the form computes but does not write back while the user works: the save takes it from

const char* const kColunasValores[] = {"VALOR_TOTAL_CARGA", "VALOR_PRESTACAO_SERV_RECEBER", "VALOR_PRESTACAO_SERVICO_TOTAL",
                                       "ICMS_ALIQUOTA",     "ICMS_BASE_CALCULO",            "ICMS_ALIQUOTA_REDUCAO",
                                       "ICMS_VALOR",        "ALIQUOTA_PIS",                 "ALIQUOTA_COFINS",
                                       "BASE_CALCULO_PIS",  "CTESUB_VALOR_DOCUMENTO",       "VALOR_PIS",
                                       "VALOR_COFINS"};

} // namespace

TF_CteImportarArquivoXMLDetalhe::TF_CteImportarArquivoXMLDetalhe(QWidget* owner)
    : TF_Single_Form5(owner, QStringLiteral("F_CteImportarArquivoXMLDetalhe"))
{
    setCaption(QStringLiteral("Importação de XML CTe 3.00"));
    B_Grava = AddToolButton(*ToolBar1, QStringLiteral("B_Grava"), QStringLiteral("&Grava"), QStringLiteral("Grava"));
    B_Grava->OnClick = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::B_GravaClick);
    B_Incosistencias = AddToolButton(*ToolBar1, QStringLiteral("B_Incosistencias"), QStringLiteral("&Inconsistências"),
                                      QStringLiteral("Inconsistências"));
    B_Incosistencias->OnClick = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::B_IncosistenciasClick);

    Q_PrincipalTMP_CTE = CriaConsultaTela(this, QStringLiteral("Q_PrincipalTMP_CTE"), SqlPrincipal());
    UPD_CTE = new db::UpdateSql(this);
    UPD_CTE->setObjectName(QStringLiteral("UPD_CTE"));
    UPD_CTE->ModifySQL.SetLines(QString::fromUtf8(kSqlAtualizaTempCTe).split(u'\n'));
    // Edits stay on the form until they are written back with a check or the save, so that a
    // failed save keeps them.
    Q_PrincipalTMP_CTE->SetCachedUpdates(true);
    Q_PrincipalTMP_CTE->SetUpdateObject(UPD_CTE);
    DS_PrincipalTMP_CTE = new db::DataSource(this);
    DS_PrincipalTMP_CTE->setObjectName(QStringLiteral("DS_PrincipalTMP_CTE"));
    DS_PrincipalTMP_CTE->SetDataSet(Q_PrincipalTMP_CTE);
    Q_Inconsistencias = CriaConsultaTela(this, QStringLiteral("Q_Inconsistencias"),
                                         QString::fromUtf8(cte_import::kSqlInconsistencias));
    DS_Inconsistencias = new db::DataSource(this);
    DS_Inconsistencias->setObjectName(QStringLiteral("DS_Inconsistencias"));
    DS_Inconsistencias->SetDataSet(Q_Inconsistencias);
    Q_FormaPagamento = CriaConsultaTela(this, QStringLiteral("Q_FormaPagamento"), QString::fromUtf8(kSqlFormaPagamento));
    DS_FormaPagamento = new db::DataSource(this);
    DS_FormaPagamento->setObjectName(QStringLiteral("DS_FormaPagamento"));
    DS_FormaPagamento->SetDataSet(Q_FormaPagamento);

    auto* painel = new QWidget(this);
    auto* grade = new QFormLayout(painel);
    campo(painel, *grade, QStringLiteral("edtEmpresa"), QStringLiteral("Empresa"), DS_PrincipalTMP_CTE,
          QStringLiteral("RAZAO_SOCIAL_EMPRESA"), true)
        ->setTabStop(false);
    const auto teclas = [this](void (TF_CteImportarArquivoXMLDetalhe::*metodo)(QObject*, int&, Qt::KeyboardModifiers)) {
        return [this, metodo](QObject* sender, int& key, Qt::KeyboardModifiers shift) { (this->*metodo)(sender, key, shift); };
    };
    const LinhaCodigo categoria =
        linhaCodigo(painel, *grade, QStringLiteral("Categoria"), DS_PrincipalTMP_CTE, QStringLiteral("edtCodigoCategoria"),
                    QStringLiteral("ID_CATEGORIA_CTE"), QStringLiteral("btnPesquisaCategoria"),
                    QStringLiteral("edtDescCategoria"), QStringLiteral("DESC_CATEGORIA_CTE"));
    edtCodigoCategoria = categoria.codigo;
    btnPesquisaCategoria = categoria.pesquisa;
    edtDescCategoria = categoria.descricao;
    edtCodigoCategoria->OnExit = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::edtCodigoCategoriaExit);
    edtCodigoCategoria->OnKeyDown = teclas(&TF_CteImportarArquivoXMLDetalhe::edtCodigoCategoriaKeyDown);
    btnPesquisaCategoria->OnClick = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::btnPesquisaCategoriaClick);
    // The issuer as the register holds it, shown, never typed: three label and field pairs a row,
    // so that the form fits the screen.
    auto* emitente = new QWidget(painel);
    auto* colunas = new QGridLayout(emitente);
    colunas->setContentsMargins(0, 0, 0, 0);
    int posicao = 0;
    for (const auto& [nome, rotulo, coluna] :
         {std::tuple{"edtEmitente", "Emitente", "EMIT_ID"}, {"edtEmitenteRazaoSocial", "Razão Social", "EMITENTE_RAZAO_SOCIAL"},
          {"edtEmitenteFantasia", "Fantasia", "EMITENTE_NOME_FANTASIA"}, {"edtEmitenteCnpj", "CNPJ", "EMIT_CNPJ"},
          {"edtEmitenteInscricao", "Ins. Estadual", "EMIT_INSCRICAO_ESTADUAL"}, {"edtEmitenteCep", "CEP", "EMIT_CEP"},
          {"edtEmitenteEndereco", "Endereço", "EMIT_ENDERECO"}, {"edtEmitenteNumero", "Número", "EMITENTE_NUMERO"},
          {"edtEmitenteBairro", "Bairro", "EMIT_BAIRRO"}, {"edtEmitenteCidade", "Cidade", "EMIT_CIDADE"},
          {"edtEmitenteUf", "UF", "EMIT_UF"}, {"edtEmitentePais", "País", "EMIT_PAIS"}}) {
        auto* edit = new ui::TDBEdit(emitente, QLatin1String(nome));
        edit->setDataSource(DS_PrincipalTMP_CTE);
        edit->setDataField(QLatin1String(coluna));
        edit->setReadOnly(true);
        edit->setTabStop(false);
        colunas->addWidget(new QLabel(QString::fromUtf8(rotulo), emitente), posicao / 3, 2 * (posicao % 3));
        colunas->addWidget(edit, posicao / 3, 2 * (posicao % 3) + 1);
        ++posicao;
    }
    for (int c : {1, 3, 5})
        colunas->setColumnStretch(c, 1);
    grade->addRow(emitente);
    edtChaveAcesso = campo(painel, *grade, QStringLiteral("edtChaveAcesso"), QStringLiteral("Chave de Acesso"),
                           DS_PrincipalTMP_CTE, QStringLiteral("CHAVE_ACESSO"), true);
    // The freight order and the trip this CT-e belongs to.
    auto* grupoViagem = new ui::TGroupBox(painel, QStringLiteral("grpViagem"), QStringLiteral("Viagem"));
    auto* linhaViagem = new QHBoxLayout(grupoViagem);
    const auto comBotao = [&](const QString& rotulo, const QString& nome, const QString& coluna, const QString& nomeBotao,
                              ui::TSpeedButton*& botao) {
        linhaViagem->addWidget(new QLabel(rotulo, grupoViagem));
        auto* edit = new ui::TDBEdit(grupoViagem, nome);
        edit->setDataSource(DS_PrincipalTMP_CTE);
        edit->setDataField(coluna);
        botao = new ui::TSpeedButton(grupoViagem, nomeBotao, QStringLiteral("..."));
        linhaViagem->addWidget(edit, 1);
        linhaViagem->addWidget(botao);
        return edit;
    };
    edtPedido = comBotao(QStringLiteral("Pedido"), QStringLiteral("edtPedido"), QStringLiteral("ID_CTE_PEDIDO"),
                         QStringLiteral("B_Pedido"), B_Pedido);
    edtPedido->OnExit = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::edtPedidoExit);
    B_Pedido->OnClick = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::B_PedidoClick);
    edtViagem = comBotao(QStringLiteral("Viagem"), QStringLiteral("edtViagem"), QStringLiteral("ID_CTE_VIAGEM"),
                         QStringLiteral("B_Viagem"), B_Viagem);
    edtViagem->OnExit = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::edtViagemExit);
    B_Viagem->OnClick = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::B_ViagemClick);
    grade->addRow(grupoViagem);
    FormColumn(*this).addWidget(painel);

    // The pages: the CT-e's data and cargo, the parties, the taxes and the observations.
    PgC_Principal = new ui::TPageControl(this, QStringLiteral("PgC_Principal"));
    tbsDados = new ui::TTabSheet(PgC_Principal, QStringLiteral("tbsDados"), QStringLiteral("Dados"));
    criaDados();
    criaPartes();
    tbsImpostos = new ui::TTabSheet(PgC_Principal, QStringLiteral("tbsImpostos"), QStringLiteral("Impostos"));
    criaImpostos(teclas);
    tbsObservacao = new ui::TTabSheet(PgC_Principal, QStringLiteral("tbsObservacao"), QStringLiteral("Observação"));
    auto* observacoes = new QVBoxLayout(tbsObservacao);
    const auto grupoMemo = [&](const char* nome, const char* titulo, const char* coluna) {
        auto* grupo = new ui::TGroupBox(tbsObservacao, QString(), QString::fromUtf8(titulo));
        auto* caixa = new QVBoxLayout(grupo);
        auto* m = new ui::TDBMemo(grupo, QLatin1String(nome));
        m->setDataSource(DS_PrincipalTMP_CTE);
        m->setDataField(QLatin1String(coluna));
        m->OnExit = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::EscreveAoSair);
        caixa->addWidget(m);
        observacoes->addWidget(grupo, 1);
        return m;
    };
    mmoObservacoesGerais = grupoMemo("mmoObservacoesGerais", "Observações Gerais", "OBSERVACOES_GERAIS");
    mmoInformacoesAdicionais =
        grupoMemo("mmoInformacoesAdicionais", "Informações Adicionais de Interesse do Fisico", "OBSERVACOES_FISCO");
    PgC_Principal->setActivePage(tbsDados);
    FormColumn(*this).addWidget(PgC_Principal, 1);
    resize(900, 720);
    OnShow = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::FormShow);
    B_Sair->OnClick = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::B_SairClick);
    Sair1->OnClick = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::B_SairClick);
    Q_PrincipalTMP_CTE->AfterOpen = [this](db::Dataset&) { Q_PrincipalTMP_CTEAfterOpen(); };
    FormCreate(this);
}

TF_CteImportarArquivoXMLDetalhe::~TF_CteImportarArquivoXMLDetalhe() = default;

void TF_CteImportarArquivoXMLDetalhe::Q_PrincipalTMP_CTEAfterOpen()
{
    const auto formata = [this](std::initializer_list<const char*> colunas, const QString& formato) {
        for (const char* coluna : colunas)
            if (db::Field* f = Q_PrincipalTMP_CTE->FindField(QLatin1String(coluna)))
                f->SetDisplayFormat(formato);
    };
    for (const char* coluna : kColunasValores)
        formata({coluna}, QStringLiteral(",0.00"));
    formata({"DIFA_ALIQUOTA_REDUCAO_UF_DEST", "DIFA_ALIQUOTA_UF_DESTINO", "DIFA_ALIQUOTA_INTERESTADUAL",
             "DIFA_PERCENTUAL_PARTILHA", "DIFA_PERCENTUAL_COMBATE_POBRE"},
            QStringLiteral("0.00, ;-0.00"));
    formata({"DIFA_BASE_CALC_UF_DESTINO", "DIFA_VALOR_ICMS_UF_INICIO", "DIFA_VALOR_ICMS_UF_DESTINO", "DIFA_VALOR_COMBATE_POBREZA"},
            QStringLiteral("0.00"));
}

void TF_CteImportarArquivoXMLDetalhe::FormShow(QObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    if (!Q_PrincipalTMP_CTE->Active())
        AbreTempCTe();
    if (Q_PrincipalTMP_CTE->State() != db::DatasetState::Edit)
        Q_PrincipalTMP_CTE->Edit();
    AtualizaBotoesInconsistencia();
    const auto trava = [](ui::TControl* controle, bool travado) {
        controle->setReadOnly(travado);
        controle->setColor(travado ? ui::clInactiveBorder : ui::clWindow);
    };
    trava(edtImpSituacaoTributaria, V_Controla_Impostos);
    btnPesquisaSituacaoTributaria->setEnabled(!V_Controla_Impostos);
    trava(edtImpCfop, V_HabilitaCFOP);
    btnPesquisaCfop->setEnabled(!V_HabilitaCFOP);
    edtImpBaseCalculo->setReadOnly(true);
    edtImpValorImposto->setReadOnly(true);
    trava(edtImpAliquota, V_Controla_Impostos);
    trava(edtImpAliquotaReducao, V_Controla_Impostos);
    trava(mmoObservacoesGerais, V_HabilitaObsGerais);
    trava(mmoInformacoesAdicionais, V_HabilitaInfAdicionais);
    SetICMS(Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ICMS_SIMPLES_NACIONAL")).AsInteger());
    ExibeDocumentosPorModelo();
    if (v_importadoViagem || v_importadoPedido) {
        Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_VIAGEM")).SetValue(v_codigoViagemCTE);
        if (v_importadoPedido) {
            Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_VIAGEM_PEDIDO")).SetValue(v_codigoPedidoViagemCTE);
            Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_PEDIDO")).SetValue(v_codigoPedidoCTE);
        }
        for (ui::TDBEdit* edit : {edtPedido, edtViagem}) {
            edit->setEnabled(false);
            edit->setColor(ui::clBtnFace);
        }
        B_Pedido->setEnabled(false);
        B_Viagem->setEnabled(false);
    }
}

void TF_CteImportarArquivoXMLDetalhe::B_SairClick(QObject* Sender)
{
    v_ProcessoFinalizado = false;
    TF_Single_Form5::B_SairClick(Sender);
}

QVariant TF_CteImportarArquivoXMLDetalhe::ValorGravado(const QString& coluna)
{
    return db::Query::scalar(BaseDados(), QStringLiteral("SELECT %1 FROM ZORVA_FIS.TEMP_CTE WHERE ID_TEMP_CTE = :id").arg(coluna),
                             {{QStringLiteral("id"), vIdTempCTe}});
}

void TF_CteImportarArquivoXMLDetalhe::Pesquisa(const QString& sql, const QString& coluna, ui::TDBEdit* edit,
                                               void (TF_CteImportarArquivoXMLDetalhe::*saida)(QObject*))
{
    const QVariant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, kOperadorContendo, pgWordSearch, QString());
    if (escolhido.isNull())
        return;
    if (Q_PrincipalTMP_CTE->State() != db::DatasetState::Edit)
        Q_PrincipalTMP_CTE->Edit();
    Q_PrincipalTMP_CTE->FieldByName(coluna).SetValue(escolhido);
    FocaControle(*this, edit);
    (this->*saida)(edit);
}

void TF_CteImportarArquivoXMLDetalhe::EscreveAoSair(QObject*)
{
    AplicaSeAlterado();
}

void TF_CteImportarArquivoXMLDetalhe::AbreTempCTe()
{
    Q_PrincipalTMP_CTE->Close();
    Q_PrincipalTMP_CTE->ParamByName(QStringLiteral("ID_TEMP_CTE")).SetValue(vIdTempCTe);
    Q_PrincipalTMP_CTE->Open();
    Q_PrincipalTMP_CTE->Edit();
}

void TF_CteImportarArquivoXMLDetalhe::AbreTempCTeEVerifica(cte_import::ImportacaoCTe& importacao)
{
    vIdTempCTe = importacao.vIdTempCTe;
    AbreTempCTe();
    Q_FormaPagamento->Open();
    AtualizaBotoesInconsistencia();
}

void TF_CteImportarArquivoXMLDetalhe::AtualizaBotoesInconsistencia()
{
    Q_Inconsistencias->Close();
    Q_Inconsistencias->ParamByName(QStringLiteral("ID_TEMP_CTE")).SetValue(vIdTempCTe);
    Q_Inconsistencias->Open();
    Q_Carga_TMP_Cte->Close();
    Q_Carga_TMP_Cte->ParamByName(QStringLiteral("ID_CTE")).SetValue(vIdTempCTe);
    Q_Carga_TMP_Cte->Open();
    const bool vazia = Q_Inconsistencias->IsEmpty();
    B_Incosistencias->setEnabled(!vazia);
    B_Grava->setEnabled(vazia || Q_Inconsistencias->FieldByName(QStringLiteral("QTDE_OBRIGATORIA")).AsInteger() == 0);
}

void TF_CteImportarArquivoXMLDetalhe::EscreveTempCTe()
{
    if (Q_PrincipalTMP_CTE->State() == db::DatasetState::Edit)
        Q_PrincipalTMP_CTE->Post();
    UPD_CTE->Apply(db::UpdateKind::Modify, *Q_PrincipalTMP_CTE);
}

void TF_CteImportarArquivoXMLDetalhe::AplicaSeAlterado()
{
    if (!Q_PrincipalTMP_CTE->Modified())
        return;
    db::Connection& c = BaseDados();
    db::TransactionGuard unidade(c);
    EscreveTempCTe();
    cte_import::VerificaInconsistencias(c, vIdTempCTe);
    unidade.commit();
    Q_PrincipalTMP_CTE->Edit();
    AtualizaBotoesInconsistencia();
}

void TF_CteImportarArquivoXMLDetalhe::B_IncosistenciasClick(QObject*)
{
    TF_CteImportarArquivoXMLDetalheInconsistencias lista(DS_Inconsistencias, this);
    lista.ShowModal();
}

void registraImportacaoCTe()
{
    ServicoTela<TelaCteImportarArquivoXML>::Registra(
        [](QWidget* dono) { return std::make_unique<TF_CteImportarArquivoXML>(dono); });
    ServicoTela<TelaCteImportarArquivoXMLDetalhe>::Registra(
        [](QWidget* dono) { return std::make_unique<TF_CteImportarArquivoXMLDetalhe>(dono); });
}

} // namespace zorva
