// The "Documento" tab: its fields, their lookups and exit rules, the bank and account rules, the
// index, value and due-date rules and the origin choice.
#include "U_Titulo_Receber_Novo_Detalhe.h"

#include "receivables/U_Titulo_Receber_Novo.h"

#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "platform/text/Format.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

const QString kSqlEmpresasTitulo = QStringLiteral(
    "SELECT /*PRG #4050*/ CODIGO_EMPRESA \"Código\", RAZAO_SOCIAL \"Empresa\" FROM ZORVA_FIS.EMPRESA\n"
    " WHERE ZORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1");
const QString kSqlEspecies = QStringLiteral(
    "SELECT /*PRG #4050*/ CODIGO_ESPECIE \"Código\", DESCRICAO \"Descrição\" FROM ZORVA_FIN.ESPECIE_TITULO ORDER BY DESCRICAO");
const QString kSqlClientes = QStringLiteral(
    "SELECT /*PRG #4050*/ C.CODIGO_CLIENTE \"Código\", E.NOME \"Razão Social\", E.CPF_CNPJ \"CGC\"\n"
    "  FROM ZORVA_FIN.CLIENTE C JOIN ZORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE");
const QString kSqlAgentes = QStringLiteral(
    "SELECT /*PRG #4050*/ R.CODIGO_REPRESENTANTE \"Código\", E.NOME \"Razão Social\"\n"
    "  FROM ZORVA_FIN.REPRESENTANTE R JOIN ZORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE");
const QString kSqlContas = QStringLiteral(
    "SELECT /*PRG #4050*/ E.CODIGO_EMPENHO \"Código\", E.DESCRICAO \"Descrição\"\n"
    "  FROM ZORVA_GER.EMPENHO E JOIN ZORVA_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO\n"
    " WHERE G.TIPO IN ('R', 'I') AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1\n"
    " ORDER BY E.CODIGO_EMPENHO");
const QString kSqlObjetos = QStringLiteral(
    "SELECT /*PRG #4050*/ CODIGO_OBJETO_CUSTO \"Código\", DESCRICAO \"Descrição\" FROM ZORVA_GER.OBJETO_CUSTO WHERE ATIVO = 1");
const QString kSqlEspeciesCobranca = QStringLiteral(
    "SELECT /*PRG #4050*/ CODIGO_ESPECIE \"Código\", DESCRICAO \"Descrição\" FROM ZORVA_FIN.ESPECIE_COBRANCA");
const QString kSqlBancos = QStringLiteral(
    "SELECT /*PRG #4050*/ CODIGO_BANCO \"Código\", NOME \"Nome\" FROM ZORVA_FIN.BANCO");
const QString kSqlIndices = QStringLiteral(
    "SELECT /*PRG #4050*/ CODIGO_INDICE \"Código\", DESCRICAO \"Descricao\" FROM ZORVA_FIN.INDICE");

// The accounts of a bank, limited to the local company's (or a company of which it is a branch)
// when the installation keeps local companies.
const QString kSqlContasBanco = QStringLiteral(
    "SELECT /*PRG #4050*/ C.SEQUENCIAL_CONTA_CORRENTE \"ID\", C.NUMERO_CONTA \"Conta\", C.NOME \"Nome\",\n"
    "       A.CODIGO_BANCO \"Banco\", A.SEQUENCIAL_AGENCIA \"Agência\"\n"
    "  FROM ZORVA_FIN.CONTA_CORRENTE C JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
    " WHERE A.CODIGO_BANCO = :banco\n"
    "   AND (NVL(:utiliza_local, 0) <> 1 OR C.CODIGO_EMPRESA = :local\n"
    "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :local))");

// The lookups narrowed by the title: the agents of its client, the ledger accounts of its company
// without children, the cost objects of its ledger account. The title's values are parameters;
// the typed word goes to :WordSearch.
const QString kSqlAgentesCliente = QStringLiteral(
    "SELECT /*PRG #4050*/ R.CODIGO_REPRESENTANTE \"Código\", E.NOME \"Razão Social\"\n"
    "  FROM ZORVA_FIN.REPRESENTANTE R JOIN ZORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE\n"
    "  JOIN ZORVA_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
    " WHERE CR.CODIGO_CLIENTE = :cliente AND UPPER(E.NOME) LIKE :WordSearch");
const QString kSqlContasUnificadas = QStringLiteral(
    "SELECT /*PRG #4050*/ E.CODIGO_EMPENHO \"Código\", E.DESCRICAO \"Descrição\"\n"
    "  FROM ZORVA_GER.EMPENHO E JOIN ZORVA_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO\n"
    "  JOIN ZORVA_FIS.CONTA_CONTABIL C ON C.CONTA = E.CODIGO_EMPENHO\n"
    " WHERE G.TIPO IN ('R', 'I') AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1\n"
    "   AND (C.CODIGO_EMPRESA = :empresa\n"
    "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :empresa))\n"
    "   AND ZORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CONTA, C.CODIGO_EMPRESA) = 0\n"
    "   AND UPPER(E.DESCRICAO) LIKE :WordSearch\n"
    " ORDER BY E.CODIGO_EMPENHO");
const QString kSqlObjetosConta = QStringLiteral(
    "SELECT /*PRG #4050*/ OC.CODIGO_OBJETO_CUSTO \"Código\", OC.DESCRICAO \"Descrição\"\n"
    "  FROM ZORVA_GER.OBJETO_CUSTO OC JOIN ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO O\n"
    "    ON O.CODIGO_OBJETO_CUSTO = OC.CODIGO_OBJETO_CUSTO\n"
    " WHERE OC.ATIVO = 1 AND O.CONTA = :conta\n"
    "   AND (O.CODIGO_EMPRESA = :empresa\n"
    "        OR O.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :empresa))\n"
    "   AND UPPER(OC.DESCRICAO) LIKE :WordSearch");

const QString kSqlDescricaoEmpresa = QStringLiteral(
    "SELECT RAZAO_SOCIAL FROM ZORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :codigo AND ZORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1");
const QString kSqlDescricaoEspecie = QStringLiteral("SELECT DESCRICAO FROM ZORVA_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = :codigo");
const QString kSqlDescricaoCliente = QStringLiteral(
    "SELECT E.NOME, E.ATIVA, E.CPF_CNPJ FROM ZORVA_FIN.CLIENTE C JOIN ZORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE\n"
    " WHERE C.CODIGO_CLIENTE = :codigo");
const QString kSqlDescricaoAgente = QStringLiteral(
    "SELECT E.NOME, E.ATIVA FROM ZORVA_FIN.REPRESENTANTE R JOIN ZORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE\n"
    " WHERE R.CODIGO_REPRESENTANTE = :codigo");
const QString kSqlDescricaoConta = QStringLiteral(
    "SELECT E.DESCRICAO, NVL(E.ATIVO, 0) ATIVO, NVL(E.TIPO_EMPENHO_FINANCEIRO, 0) FINANCEIRO FROM ZORVA_GER.EMPENHO E\n"
    " WHERE E.CODIGO_EMPENHO = :codigo");
const QString kSqlDescricaoObjeto = QStringLiteral(
    "SELECT DESCRICAO, NVL(ATIVO, 0) ATIVO FROM ZORVA_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :codigo");
const QString kSqlDescricaoEspecieCobranca = QStringLiteral(
    "SELECT DESCRICAO, TIPO, CODIGO_BANCO, NVL(PERCENTUAL_MORA_DIARIA, 0) MORA, NVL(MULTA, 0) MULTA\n"
    "  FROM ZORVA_FIN.ESPECIE_COBRANCA WHERE CODIGO_ESPECIE = :codigo");
const QString kSqlDescricaoBanco = QStringLiteral("SELECT NOME FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = :codigo");
const QString kSqlDescricaoIndice = QStringLiteral("SELECT DESCRICAO FROM ZORVA_FIN.INDICE WHERE CODIGO_INDICE = :codigo");

const QString kSqlContaDoBanco = QStringLiteral(
    "SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA, C.NOME\n"
    "  FROM ZORVA_FIN.BANCO B JOIN ZORVA_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE\n"
    " WHERE B.CODIGO_BANCO = :banco\n"
    "   AND (NVL(:utiliza_local, 0) <> 1 OR C.CODIGO_EMPRESA = :local\n"
    "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :local))");

const QString kSqlContasNumero = QStringLiteral(
    "SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NOME\n"
    "  FROM ZORVA_FIN.CONTA_CORRENTE C JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
    " WHERE A.CODIGO_BANCO = :banco AND C.NUMERO_CONTA = :numero\n"
    "   AND (NVL(:utiliza_local, 0) <> 1 OR C.CODIGO_EMPRESA = :local\n"
    "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :local))\n"
    " ORDER BY C.SEQUENCIAL_CONTA_CORRENTE");

// The account with its agency's bank and the bank's correspondent flag.
const QString kSqlContaValida = QStringLiteral(
    "SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NOME, C.CODIGO_EMPRESA, NVL(C.SEQ_CONTA_CORRESPONDENTE, 0) CORRESPONDENTE,\n"
    "       NVL(B.BANCO_CORRESPONDENTE, 0) BANCO_CORRESPONDENTE\n"
    "  FROM ZORVA_FIN.CONTA_CORRENTE C JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
    "  JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO\n"
    " WHERE C.SEQUENCIAL_CONTA_CORRENTE = :conta AND A.CODIGO_BANCO = :banco");
const QString kSqlConta = QStringLiteral(
    "SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA, C.NOME, A.CODIGO_BANCO, B.NOME NOME_BANCO\n"
    "  FROM ZORVA_FIN.CONTA_CORRENTE C JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
    "  JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO\n"
    " WHERE C.SEQUENCIAL_CONTA_CORRENTE = :conta");

bool vazio(const db::Field& f)
{
    return f.IsNull() || f.AsString().trimmed().isEmpty();
}

} // namespace

void TF_Titulo_Receber_Novo_Detalhe::buildDocumento()
{
    db::DataSource* fonte = lista_.DS_Titulo_Receber;
    FichaCampos linhas(*tsDocumento);
    QWidget* p = linhas.painel();
    const auto edit = [&](const char* nome, const char* coluna) {
        return CampoDados(p, QLatin1String(nome), fonte, QLatin1String(coluna));
    };
    const auto texto = [&](const char* nome, const char* coluna) {
        return TextoDados(p, QLatin1String(nome), fonte, QLatin1String(coluna));
    };
    const auto botao = [&](const char* nome) { return BotaoPesquisa(p, QLatin1String(nome)); };

    dbeEmpresaLocal = edit("dbeEmpresaLocal", "CODIGO_EMPRESA_LOCAL");
    btEmpresaLocal = botao("btEmpresaLocal");
    dbtEmpresaLocal = texto("dbtEmpresaLocal", "RAZAO_SOCIAL_EMPRESA_ORIGEM");
    linhas.linha(QStringLiteral("Empresa Local"), {dbeEmpresaLocal, btEmpresaLocal, dbtEmpresaLocal});
    dbeEmpresa = edit("dbeEmpresa", "CODIGO_EMPRESA");
    btEmpresa = botao("btEmpresa");
    dbtEmpresa = texto("dbtEmpresa", "RAZAO_SOCIAL_EMPRESA");
    linhas.linha(QStringLiteral("Empresa"), {dbeEmpresa, btEmpresa, dbtEmpresa});
    dbeEspecie = edit("dbeEspecie", "CODIGO_ESPECIE");
    btEspecie = botao("btEspecie");
    dbtEspecie = texto("dbtEspecie", "DESCRICAO_ESPECIE_TITULO");
    linhas.linha(QStringLiteral("Espécie"), {dbeEspecie, btEspecie, dbtEspecie});
    dbeNumero = edit("dbeNumero", "NUMERO_TITULO");
    // The document a title of invoicing came from, shown beside the number for that origin.
    lbDocumentoOrigem = new ui::TLabel(p, QStringLiteral("lbDocumentoOrigem"), QStringLiteral("Documento Origem"));
    dbtDocumentoOrigem = texto("dbtDocumentoOrigem", "NUMERO_DOCUMENTO");
    lbDocumentoOrigem->setVisible(false);
    dbtDocumentoOrigem->setVisible(false);
    linhas.linha(QStringLiteral("Número"), {dbeNumero, lbDocumentoOrigem, dbtDocumentoOrigem});
    dbeCliente = edit("dbeCliente", "CODIGO_CLIENTE");
    btCliente = botao("btCliente");
    dbtCliente = texto("dbtCliente", "RAZAO_SOCIAL_CLIENTE");
    lbCNPJ = new ui::TLabel(p, QStringLiteral("lbCNPJ"));
    linhas.linha(QStringLiteral("Cliente"), {dbeCliente, btCliente, dbtCliente, lbCNPJ});
    dbeEmitente = edit("dbeEmitente", "CODIGO_CLIENTE_EMITENTE");
    btEmitente = botao("btEmitente");
    dbtEmitente = texto("dbtEmitente", "EMITENTE");
    linhas.linha(QStringLiteral("Emitente"), {dbeEmitente, btEmitente, dbtEmitente});
    dbeAgente = edit("dbeAgente", "CODIGO_REPRESENTANTE");
    btAgente = botao("btAgente");
    dbtAgente = texto("dbtAgente", "RAZAO_SOCIAL_REPRESENTANTE");
    linhas.linha(QStringLiteral("Agente"), {dbeAgente, btAgente, dbtAgente});
    dbeConta = edit("dbeConta", "CODIGO_EMPENHO");
    btConta = botao("btConta");
    dbtConta = texto("dbtConta", "DESCRICAO_EMPENHO");
    lbConta = linhas.linha(QStringLiteral("Empenho"), {dbeConta, btConta, dbtConta});
    dbeObjetoCusto = edit("dbeObjetoCusto", "CODIGO_OBJETO_CUSTO");
    btObjetoCusto = botao("btObjetoCusto");
    dbtObjetoCusto = texto("dbtObjetoCusto", "DESCRICAO_OBJETO_CUSTO");
    lbObjetoCusto = linhas.linha(QStringLiteral("Objeto Custo"), {dbeObjetoCusto, btObjetoCusto, dbtObjetoCusto});
    for (QWidget* w : std::initializer_list<QWidget*>{dbeObjetoCusto, btObjetoCusto, dbtObjetoCusto, lbObjetoCusto})
        w->setVisible(false);
    dbeEspecieCobranca = edit("dbeEspecieCobranca", "ID_ESPECIE_COBRANCA");
    btEspecieCobranca = botao("btEspecieCobranca");
    dbtEspecieCobranca = texto("dbtEspecieCobranca", "DESCRICAO_ESPECIE_COBRANCA");
    linhas.linha(QStringLiteral("Espécie Cobrança"), {dbeEspecieCobranca, btEspecieCobranca, dbtEspecieCobranca});
    dbeBanco = edit("dbeBanco", "CODIGO_BANCO");
    btBanco = botao("btBanco");
    dbtBanco = texto("dbtBanco", "NOME_BANCO");
    linhas.linha(QStringLiteral("Banco"), {dbeBanco, btBanco, dbtBanco});
    dbeNumeroConta = edit("dbeNumeroConta", "NUMERO_CONTA");
    btNumeroConta = botao("btNumeroConta");
    dbtNumeroConta = texto("dbtNumeroConta", "NOME_CONTA_CORRENTE");
    lbNumeroConta = linhas.linha(QStringLiteral("Conta Corrente"), {dbeNumeroConta, btNumeroConta, dbtNumeroConta});
    pnCorrespondente = new ui::TPanel(p, QStringLiteral("pnCorrespondente"));
    dbtBancoCorrespondente = TextoDados(pnCorrespondente, QStringLiteral("dbtBancoCorrespondente"), fonte,
                                        QStringLiteral("NOME_BANCO_CORRESPONDENTE"));
    dbtContaCorrespondente = TextoDados(pnCorrespondente, QStringLiteral("dbtContaCorrespondente"), fonte,
                                        QStringLiteral("NOME_CONTA_CORRES"));
    linhas.inteira(pnCorrespondente);
    rgOrigem = new ui::TDBRadioGroup(p, QStringLiteral("rgOrigem"), QStringLiteral("Origem"));
    rgOrigem->setDataSource(fonte);
    rgOrigem->setDataField(QStringLiteral("ORIGEM"));
    linhas.inteira(rgOrigem);
    // Beside the dates: who created and who approved the title, and its invoice.
    dbeDataEmissao = edit("dbeDataEmissao", "DATA_EMISSAO");
    dbtUsuarioCriacao = texto("dbtUsuarioCriacao", "USUARIO_CRIACAO");
    dbtDataCriacao = texto("dbtDataCriacao", "DATA_CRIACAO");
    lbEmissao = linhas.linha(QStringLiteral("Emissão"), {dbeDataEmissao, new ui::TLabel(p, {}, QStringLiteral("Criação")),
                                                         dbtUsuarioCriacao, dbtDataCriacao});
    dbeVencimentoOriginal = edit("dbeVencimentoOriginal", "DATA_VENCIMENTO_ORIGINAL");
    dbtUsuarioAprovacao = texto("dbtUsuarioAprovacao", "USUARIO_APROVA");
    dbtDataAprovacao = texto("dbtDataAprovacao", "DATA_APROVA");
    linhas.linha(QStringLiteral("Vencimento Original"), {dbeVencimentoOriginal, new ui::TLabel(p, {}, QStringLiteral("Aprovação")),
                                                         dbtUsuarioAprovacao, dbtDataAprovacao});
    dbeVencimento = edit("dbeVencimento", "DATA_VENCIMENTO");
    dbtNotaSaida = texto("dbtNotaSaida", "NOTA_SAIDA");
    dbtEspecieNota = texto("dbtEspecieNota", "ESPECIE_NOTA");
    dbtSerieNota = texto("dbtSerieNota", "SERIE_NOTA");
    linhas.linha(QStringLiteral("Vencimento"), {dbeVencimento, new ui::TLabel(p, {}, QStringLiteral("Nota Fiscal")), dbtNotaSaida,
                                                new ui::TLabel(p, {}, QStringLiteral("Espécie")), dbtEspecieNota,
                                                new ui::TLabel(p, {}, QStringLiteral("Série")), dbtSerieNota});
    dbeIndice = edit("dbeIndice", "CODIGO_INDICE");
    btIndice = botao("btIndice");
    dbtIndice = texto("dbtIndice", "DESCRICAO_INDICE");
    lbCotacaoDia = new ui::TLabel(p, QStringLiteral("lbCotacaoDia"));
    linhas.linha(QStringLiteral("Índice"), {dbeIndice, btIndice, dbtIndice, lbCotacaoDia});
    dbeValor = edit("dbeValor", "VALOR");
    linhas.linha(QStringLiteral("Valor"), {dbeValor});
    dbeMulta = edit("dbeMulta", "MULTA");
    dbeMoraDiaria = edit("dbeMoraDiaria", "MORA_DIARIA");
    linhas.linha(QStringLiteral("Multa / Mora Diária"), {dbeMulta, dbeMoraDiaria});
    dbeDesconto = edit("dbeDesconto", "DESCONTO");
    dbeDataDesconto = edit("dbeDataDesconto", "DATA_DESCONTO");
    linhas.linha(QStringLiteral("Desconto / Data"), {dbeDesconto, dbeDataDesconto});
    dbeDespesas = edit("dbeDespesas", "DESPESAS");
    dbeAbatimento = edit("dbeAbatimento", "ABATIMENTO");
    dbeAbatimento->setReadOnly(true);
    linhas.linha(QStringLiteral("Despesas / Abatimento"), {dbeDespesas, dbeAbatimento});
    dbeValorAtualizado = edit("dbeValorAtualizado", "VALOR_ATUALIZADO");
    dbeValorAtualizado->setReadOnly(true);
    linhas.linha(QStringLiteral("Valor Atualizado"), {dbeValorAtualizado});
    dbeNumeroBanco = edit("dbeNumeroBanco", "NUMERO_TITULO_BANCO");
    dbeNumeroBanco->setEnabled(false);
    linhas.linha(QStringLiteral("Nosso Número"), {dbeNumeroBanco});
    dbeValorFechamentoCambio = edit("dbeValorFechamentoCambio", "VALOR_FECHAMENTO_CAMBIO");
    linhas.linha(QStringLiteral("Fechamento Câmbio"), {dbeValorFechamentoCambio});
    dbeObservacao = edit("dbeObservacao", "OBSERVACAO");
    linhas.linha(QStringLiteral("Observação"), {dbeObservacao});
    dbtSituacaoAprovacao = texto("dbtSituacaoAprovacao", "DESCRICAO_SITUACAO_APROVACAO");
    linhas.linha(QStringLiteral("Situação Aprovação"), {dbtSituacaoAprovacao});
    linhas.inteira(buildMoedas(p));

    QStringList legendas{QStringLiteral("Diversos"), QStringLiteral("Previsões"), QStringLiteral("Faturamento"),
                         QStringLiteral("Contrato"), QStringLiteral("Adiantamento")};
    QStringList letras{QStringLiteral("D"), QStringLiteral("P"), QStringLiteral("F"), QStringLiteral("T"), QStringLiteral("A")};
    if (ValorConfiguracao(QStringLiteral("UTILIZA_ACADEMICO")).toInt() == 1) {
        legendas << QStringLiteral("Mensalidades");
        letras << QStringLiteral("M");
    }
    legendas << QStringLiteral("Conversão");
    letras << QStringLiteral("O");
    rgOrigem->setItems(legendas);
    rgOrigem->setValues(letras);
}

void TF_Titulo_Receber_Novo_Detalhe::ligaDocumento()
{
    struct Ligacao {
        ui::TDBEdit* edit;
        ui::TSpeedButton* botao;
        void (TF_Titulo_Receber_Novo_Detalhe::*saida)(QObject*);
        const QString* sql;
    };
    const Ligacao ligacoes[] = {
        {dbeEmpresaLocal, btEmpresaLocal, &TF_Titulo_Receber_Novo_Detalhe::EmpresaLocalExit, &kSqlEmpresasTitulo},
        {dbeEmpresa, btEmpresa, &TF_Titulo_Receber_Novo_Detalhe::EmpresaExit, &kSqlEmpresasTitulo},
        {dbeEspecie, btEspecie, &TF_Titulo_Receber_Novo_Detalhe::EspecieExit, &kSqlEspecies},
        {dbeCliente, btCliente, &TF_Titulo_Receber_Novo_Detalhe::ClienteExit, &kSqlClientes},
        {dbeEmitente, btEmitente, &TF_Titulo_Receber_Novo_Detalhe::EmitenteExit, &kSqlClientes},
        {dbeAgente, btAgente, &TF_Titulo_Receber_Novo_Detalhe::AgenteExit, &kSqlAgentes},
        {dbeConta, btConta, &TF_Titulo_Receber_Novo_Detalhe::ContaExit, &kSqlContas},
        {dbeObjetoCusto, btObjetoCusto, &TF_Titulo_Receber_Novo_Detalhe::ObjetoCustoExit, &kSqlObjetos},
        {dbeEspecieCobranca, btEspecieCobranca, &TF_Titulo_Receber_Novo_Detalhe::EspecieCobrancaExit,
         &kSqlEspeciesCobranca},
        {dbeBanco, btBanco, &TF_Titulo_Receber_Novo_Detalhe::BancoExit, &kSqlBancos},
        {dbeIndice, btIndice, &TF_Titulo_Receber_Novo_Detalhe::IndiceExit, &kSqlIndices},
    };
    for (const Ligacao& l : ligacoes) {
        l.edit->OnExit = ui::handler(this, l.saida);
        const QString sql = *l.sql;
        ui::TDBEdit* edit = l.edit;
        ui::TSpeedButton* botao = l.botao;
        botao->OnClick = [this, edit, sql](QObject*) { ui::guarded([&] { pesquisa(edit, sql); }); };
        edit->OnKeyDown = [botao](QObject*, int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_F3 && botao->isEnabled())
                botao->Click();
        };
    }
    btAgente->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btAgenteClick);
    btConta->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btContaClick);
    btObjetoCusto->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btObjetoCustoClick);
    dbeBanco->OnEnter = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::BancoEnter);
    dbeNumeroConta->OnExit = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::NumeroContaExit);
    connect(dbeNumeroConta, &QLineEdit::textEdited, this, [this] { NumeroContaChange(); });
    btNumeroConta->OnClick = [this](QObject*) {
        ui::guarded([&] {
            const QVariant conta = pesquisaContaCorrente(1);
            if (conta.isNull())
                return;
            const auto linha = AbreConsultaParametros(kSqlConta, {{QStringLiteral("conta"), conta}});
            if (linha->IsEmpty())
                return;
            campo("SEQUENCIAL_CONTA_CORRENTE").SetValue(conta);
            campo("NUMERO_CONTA").SetValue(linha->FieldByName(QStringLiteral("NUMERO_CONTA")).Value());
            campo("NOME_CONTA_CORRENTE").SetValue(linha->FieldByName(QStringLiteral("NOME")).Value());
            PesquisarConta = false;
        });
    };
    dbeValor->OnExit = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::ValorExit);
    dbeVencimentoOriginal->OnExit = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::VencimentoOriginalExit);
    dbeVencimento->OnExit = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::VencimentoExit);
    dbeDataEmissao->OnExit = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::DataEmissaoExit);
    dbeDesconto->OnExit = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::DescontoExit);
    dbeValorFechamentoCambio->OnExit = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::DescontoExit);
    dbeDesconto->OnEnter = [this](QObject*) { trava(dbeDataDesconto, true); };
    rgOrigem->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::rgOrigemClick);
}

void TF_Titulo_Receber_Novo_Detalhe::pesquisa(ui::TDBEdit* edit, const QString& sql)
{
    if (!editando())
        lista_.Q_Titulo_Receber->Edit();
    PesquisaParaCampo(sql, edit, true);
}

void TF_Titulo_Receber_Novo_Detalhe::pesquisaComParametros(ui::TDBEdit* edit, const QString& sql,
                                                          const std::vector<std::pair<QString, QVariant>>& parametros)
{
    if (!editando())
        lista_.Q_Titulo_Receber->Edit();
    F_PesquisaGlobal->Query->Close();
    F_PesquisaGlobal->Query->SQL.SetText(sql);
    for (const auto& [nome, valor] : parametros)
        F_PesquisaGlobal->Query->ParamByName(nome).SetValue(valor);
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant escolhido = F_PesquisaGlobal->Open();
    FocaControle(*this, edit);
    if (escolhido.isNull())
        return;
    edit->Field()->SetValue(escolhido);
    ui::notify(edit->OnExit, edit);
}

void TF_Titulo_Receber_Novo_Detalhe::btAgenteClick(QObject*)
{
    if (ValorConfiguracao(QStringLiteral("FILTRA_AGENTE_TITULO_RECEBER")).toInt() == 1)
        pesquisaComParametros(dbeAgente, kSqlAgentesCliente, {{QStringLiteral("cliente"), campo("CODIGO_CLIENTE").Value()}});
    else
        pesquisa(dbeAgente, kSqlAgentes);
}

void TF_Titulo_Receber_Novo_Detalhe::btContaClick(QObject*)
{
    if (plano_contas_unificado == 1)
        pesquisaComParametros(dbeConta, kSqlContasUnificadas, {{QStringLiteral("empresa"), campo("CODIGO_EMPRESA").Value()}});
    else
        pesquisa(dbeConta, kSqlContas);
}

void TF_Titulo_Receber_Novo_Detalhe::btObjetoCustoClick(QObject*)
{
    if (plano_contas_unificado != 1) {
        pesquisa(dbeObjetoCusto, kSqlObjetos);
        return;
    }
    verifica_conta_contabil(campo("CODIGO_EMPENHO").Value());
    const int objetos = db::Query::scalar(lista_.Q_Titulo_Receber->GetConnection(),
                                          QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO WHERE CONTA = :conta"),
                                          {{QStringLiteral("conta"), campo("CODIGO_EMPENHO").Value()}})
                            .toInt();
    if (objetos > 1)
        pesquisaComParametros(dbeObjetoCusto, kSqlObjetosConta, {{QStringLiteral("conta"), campo("CODIGO_EMPENHO").Value()},
                                                                 {QStringLiteral("empresa"), campo("CODIGO_EMPRESA").Value()}});
    else
        pesquisa(dbeObjetoCusto, kSqlObjetos);
}

void TF_Titulo_Receber_Novo_Detalhe::recusaCampo(QWidget* edit, const QString& texto, ui::TMsgDlgType tipo)
{
    ui::MessageDlg(texto, tipo, ui::mbOK);
    FocaDepois(edit);
    throw ui::Abort();
}

bool TF_Titulo_Receber_Novo_Detalhe::descreve(ui::TDBEdit* edit, const char* campoDescricao, const QString& sql,
                                              const QString& nome)
{
    db::Field& codigo = *edit->Field();
    if (vazio(codigo) || codigo.AsFloat() <= 0) {
        if (editando())
            campo(campoDescricao).Clear();
        return false;
    }
    const auto linha = AbreConsultaParametros(sql, {{QStringLiteral("codigo"), codigo.Value()}});
    if (linha->IsEmpty()) {
        if (editando())
            campo(campoDescricao).Clear();
        recusaCampo(edit, nome + QStringLiteral(" inválido ou não cadastrado."), ui::mtWarning);
    }
    if (editando())
        campo(campoDescricao).SetValue(linha->Fields(0).Value());
    return true;
}

void TF_Titulo_Receber_Novo_Detalhe::EmpresaLocalExit(QObject*)
{
    if (editando())
        descreve(dbeEmpresaLocal, "RAZAO_SOCIAL_EMPRESA_ORIGEM", kSqlDescricaoEmpresa, QStringLiteral("Empresa Local"));
}

void TF_Titulo_Receber_Novo_Detalhe::EmpresaExit(QObject*)
{
    if (editando())
        descreve(dbeEmpresa, "RAZAO_SOCIAL_EMPRESA", kSqlDescricaoEmpresa, QStringLiteral("Empresa"));
    LeParametro(campo("CODIGO_EMPRESA").Value());
    if (ObjetoCustoObrigatorio())
        for (QWidget* w : std::initializer_list<QWidget*>{dbeObjetoCusto, btObjetoCusto, dbtObjetoCusto, lbObjetoCusto})
            w->setVisible(true);
}

void TF_Titulo_Receber_Novo_Detalhe::EspecieExit(QObject*)
{
    if (!editando())
        return;
    if (vazio(campo("CODIGO_ESPECIE"))) {
        campo("DESCRICAO_ESPECIE_TITULO").Clear();
        return;
    }
    const auto linha = AbreConsultaParametros(kSqlDescricaoEspecie, {{QStringLiteral("codigo"), campo("CODIGO_ESPECIE").Value()}});
    if (linha->IsEmpty()) {
        campo("DESCRICAO_ESPECIE_TITULO").Clear();
        recusaCampo(dbeEspecie, QStringLiteral("Espécie inválida ou não cadastrada."), ui::mtWarning);
    }
    campo("DESCRICAO_ESPECIE_TITULO").SetValue(linha->Fields(0).Value());
}

void TF_Titulo_Receber_Novo_Detalhe::ClienteExit(QObject*)
{
    if (!vazio(campo("CODIGO_CLIENTE"))) {
        const auto linha = AbreConsultaParametros(kSqlDescricaoCliente, {{QStringLiteral("codigo"), campo("CODIGO_CLIENTE").Value()}});
        if (linha->IsEmpty()) {
            if (editando())
                campo("RAZAO_SOCIAL_CLIENTE").Clear();
            recusaCampo(dbeCliente, QStringLiteral("Cliente inválido ou não cadastrado."), ui::mtWarning);
        }
        if (editando())
            campo("RAZAO_SOCIAL_CLIENTE").SetValue(linha->FieldByName(QStringLiteral("NOME")).Value());
        if (linha->FieldByName(QStringLiteral("ATIVA")).AsInteger() != 1)
            recusaCampo(dbeCliente,
                        QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "),
                        ui::mtError);
        lbCNPJ->setCaption(linha->FieldByName(QStringLiteral("CPF_CNPJ")).AsString());
        return;
    }
    if (editando())
        campo("RAZAO_SOCIAL_CLIENTE").Clear();
    lbCNPJ->setCaption(QString());
}

void TF_Titulo_Receber_Novo_Detalhe::parteExit(ui::TDBEdit* edit, const char* codigo, const char* nome, const QString& sql,
                                              const QString& invalido, const QString& inativo)
{
    if (!editando() || vazio(campo(codigo))) {
        if (editando())
            campo(nome).Clear();
        return;
    }
    const auto linha = AbreConsultaParametros(sql, {{QStringLiteral("codigo"), campo(codigo).Value()}});
    if (linha->IsEmpty()) {
        campo(nome).Clear();
        recusaCampo(edit, invalido, ui::mtWarning);
    }
    campo(nome).SetValue(linha->FieldByName(QStringLiteral("NOME")).Value());
    if (linha->FieldByName(QStringLiteral("ATIVA")).AsInteger() != 1)
        recusaCampo(edit, inativo, ui::mtError);
}

void TF_Titulo_Receber_Novo_Detalhe::EmitenteExit(QObject*)
{
    parteExit(dbeEmitente, "CODIGO_CLIENTE_EMITENTE", "EMITENTE", kSqlDescricaoCliente,
              QStringLiteral("Emitente inválido ou não cadastrado."),
              QStringLiteral("Atenção! Esse Emitente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "));
}

void TF_Titulo_Receber_Novo_Detalhe::AgenteExit(QObject*)
{
    parteExit(dbeAgente, "CODIGO_REPRESENTANTE", "RAZAO_SOCIAL_REPRESENTANTE", kSqlDescricaoAgente,
              QStringLiteral("Agente inválido ou não cadastrado."),
              QStringLiteral("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "));
}

void TF_Titulo_Receber_Novo_Detalhe::ContaExit(QObject*)
{
    if (!editando() || vazio(campo("CODIGO_EMPENHO")))
        return;
    const auto linha = AbreConsultaParametros(kSqlDescricaoConta, {{QStringLiteral("codigo"), campo("CODIGO_EMPENHO").Value()}});
    if (linha->IsEmpty()) {
        campo("DESCRICAO_EMPENHO").Clear();
        recusaCampo(dbeConta,
                    plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil inválida ou não cadastrada.")
                                                : QStringLiteral("Empenho inválido ou não cadastrado."),
                    ui::mtWarning);
    }
    campo("DESCRICAO_EMPENHO").SetValue(linha->FieldByName(QStringLiteral("DESCRICAO")).Value());
    const bool ativo = linha->FieldByName(QStringLiteral("ATIVO")).AsInteger() == 1;
    const bool financeiro = linha->FieldByName(QStringLiteral("FINANCEIRO")).AsInteger() == 1;
    if (plano_contas_unificado == 1) {
        verifica_conta_contabil(campo("CODIGO_EMPENHO").Value());
        const int filhos = db::Query::scalar(lista_.Q_Titulo_Receber->GetConnection(),
                                             QStringLiteral("SELECT ZORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(:conta, :empresa) FROM DUAL"),
                                             {{QStringLiteral("conta"), campo("CODIGO_EMPENHO").Value()},
                                              {QStringLiteral("empresa"), campo("CODIGO_EMPRESA").Value()}})
                               .toInt();
        if (filhos > 0)
            recusaCampo(dbeConta,
                        QStringLiteral("Não pode haver lançamentos para conta ") + campo("CODIGO_EMPENHO").AsString()
                            + QStringLiteral(" porque ela não é do Ultimo Nível"),
                        ui::mtWarning);
        if (!ativo)
            recusaCampo(dbeConta, QStringLiteral("Conta Contábil Desativada!!"), ui::mtWarning);
        if (!financeiro)
            recusaCampo(dbeConta, QStringLiteral("Conta Contábil não ativada para Financeiro!!"), ui::mtWarning);
        return;
    }
    if (!ativo)
        recusaCampo(dbeConta, QStringLiteral("Empenho Desativado!!"), ui::mtWarning);
    if (!financeiro)
        recusaCampo(dbeConta, QStringLiteral("Empenho não ativado para Financeiro!!"), ui::mtWarning);
}

void TF_Titulo_Receber_Novo_Detalhe::ObjetoCustoExit(QObject*)
{
    if (!editando() || vazio(campo("CODIGO_OBJETO_CUSTO")))
        return;
    const auto linha = AbreConsultaParametros(kSqlDescricaoObjeto, {{QStringLiteral("codigo"), campo("CODIGO_OBJETO_CUSTO").Value()}});
    if (linha->IsEmpty()) {
        campo("DESCRICAO_OBJETO_CUSTO").Clear();
        recusaCampo(dbeObjetoCusto, QStringLiteral("Objeto de Custo inválido ou não cadastrado."), ui::mtWarning);
    }
    campo("DESCRICAO_OBJETO_CUSTO").SetValue(linha->FieldByName(QStringLiteral("DESCRICAO")).Value());
    if (linha->FieldByName(QStringLiteral("ATIVO")).AsInteger() != 1)
        recusaCampo(dbeObjetoCusto, QStringLiteral("Objeto de Custo Desativado!!"), ui::mtWarning);
}

void TF_Titulo_Receber_Novo_Detalhe::verifica_conta_contabil(const QVariant& conta)
{
    db::Dataset& titulo = *lista_.Q_Titulo_Receber;
    const auto linha = AbreConsultaParametros(
        QStringLiteral("SELECT NVL(C.POSSUI_CENTRO_CUSTO, 0) POSSUI_CENTRO_CUSTO,\n"
                       "       (SELECT COUNT(*) FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO O\n"
                       "         WHERE O.CONTA = C.CONTA AND O.CODIGO_EMPRESA = C.CODIGO_EMPRESA) POSSUI_OBJETO_CUSTO,\n"
                       "       (SELECT MIN(O.CODIGO_OBJETO_CUSTO) FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO O\n"
                       "         WHERE O.CONTA = C.CONTA AND O.CODIGO_EMPRESA = C.CODIGO_EMPRESA) OBJETO\n"
                       "  FROM ZORVA_FIS.CONTA_CONTABIL C\n"
                       " WHERE C.CONTA = :conta AND (C.CODIGO_EMPRESA = :empresa OR C.CODIGO_EMPRESA IN\n"
                       "       (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :empresa))"),
        {{QStringLiteral("conta"), conta}, {QStringLiteral("empresa"), campo("CODIGO_EMPRESA").Value()}});
    if (!editando())
        titulo.Edit();
    const int centro = linha->IsEmpty() ? 0 : linha->FieldByName(QStringLiteral("POSSUI_CENTRO_CUSTO")).AsInteger();
    const int objetos = linha->IsEmpty() ? 0 : linha->FieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO")).AsInteger();
    if (centro == 1 && objetos == 1) {
        const QVariant objeto = linha->FieldByName(QStringLiteral("OBJETO")).Value();
        campo("CODIGO_OBJETO_CUSTO").SetValue(objeto);
        campo("DESCRICAO_OBJETO_CUSTO")
            .SetValue(BuscaValorCampo(QStringLiteral("ZORVA_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
                                      QStringLiteral("CODIGO_OBJETO_CUSTO"), QString(), objeto));
        travaCodigo(dbeObjetoCusto, btObjetoCusto, false);
    } else if (centro == 1) {
        travaCodigo(dbeObjetoCusto, btObjetoCusto, true);
    } else {
        campo("CODIGO_OBJETO_CUSTO").Clear();
        campo("DESCRICAO_OBJETO_CUSTO").Clear();
        travaCodigo(dbeObjetoCusto, btObjetoCusto, false);
    }
}

void TF_Titulo_Receber_Novo_Detalhe::EspecieCobrancaExit(QObject*)
{
    if (!editando())
        return;
    if (vazio(campo("ID_ESPECIE_COBRANCA"))) {
        campo("DESCRICAO_ESPECIE_COBRANCA").SetValue(QStringLiteral("< Todos >"));
        campo("TIPO_COBRANCA").Clear();
        return;
    }
    const auto linha = AbreConsultaParametros(kSqlDescricaoEspecieCobranca,
                                              {{QStringLiteral("codigo"), campo("ID_ESPECIE_COBRANCA").Value()}});
    if (linha->IsEmpty()) {
        campo("DESCRICAO_ESPECIE_COBRANCA").Clear();
        recusaCampo(dbeEspecieCobranca, QStringLiteral("Espécie de Cobrança inválida ou não cadastrada."), ui::mtWarning);
    }
    campo("DESCRICAO_ESPECIE_COBRANCA").SetValue(linha->FieldByName(QStringLiteral("DESCRICAO")).Value());
    const QString tipo = linha->FieldByName(QStringLiteral("TIPO")).AsString();
    campo("TIPO_COBRANCA").SetValue(tipo);
    if (campo("ORIGEM").AsString() == QLatin1String("D")) {
        LimpaContaCorrente();
        if (tipo != QLatin1String("CO")) {
            travaCodigo(dbeBanco, btBanco, true);
            mora = 0;
            multa = 0;
            trava(dbeMoraDiaria, true);
            trava(dbeMulta, true);
        } else {
            campo("CODIGO_BANCO").SetValue(linha->FieldByName(QStringLiteral("CODIGO_BANCO")).Value());
            BancoExit(dbeBanco);
            BancoEnter(dbeBanco);
            travaCodigo(dbeBanco, btBanco, false);
            mora = linha->FieldByName(QStringLiteral("MORA")).AsFloat();
            multa = linha->FieldByName(QStringLiteral("MULTA")).AsFloat();
        }
    } else {
        travaCodigo(dbeBanco, btBanco, true);
        trava(dbeMoraDiaria, true);
        trava(dbeMulta, true);
    }
    PageControl1Change(PageControl1);
}

void TF_Titulo_Receber_Novo_Detalhe::BancoEnter(QObject*)
{
    OldCodBanco = campo("CODIGO_BANCO").IsNull() ? 0 : campo("CODIGO_BANCO").AsFloat();
}

void TF_Titulo_Receber_Novo_Detalhe::BancoExit(QObject*)
{
    NewCodBanco = campo("CODIGO_BANCO").IsNull() ? 0 : campo("CODIGO_BANCO").AsFloat();
    if (!editando())
        return;
    if (!vazio(campo("CODIGO_BANCO")))
        descreve(dbeBanco, "NOME_BANCO", kSqlDescricaoBanco, QStringLiteral("Banco"));
    else
        campo("NOME_BANCO").Clear();
    if (ValorConfiguracao(QStringLiteral("CONTA_CORRENTE_TITULO_RECEBER")).toInt() != 1 || NewCodBanco == OldCodBanco)
        return;
    const auto conta = AbreConsultaParametros(kSqlContaDoBanco, {{QStringLiteral("banco"), campo("CODIGO_BANCO").Value()},
                                                                 {QStringLiteral("utiliza_local"), nUtilizaEmpresaLocal},
                                                                 {QStringLiteral("local"), campo("CODIGO_EMPRESA_LOCAL").Value()}});
    if (conta->IsEmpty() || vazio(conta->FieldByName(QStringLiteral("NUMERO_CONTA"))))
        return;
    campo("SEQUENCIAL_CONTA_CORRENTE").SetValue(conta->FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).Value());
    campo("NUMERO_CONTA").SetValue(conta->FieldByName(QStringLiteral("NUMERO_CONTA")).Value());
    campo("NOME_CONTA_CORRENTE").SetValue(conta->FieldByName(QStringLiteral("NOME")).Value());
}

void TF_Titulo_Receber_Novo_Detalhe::NumeroContaChange()
{
    if (editando())
        PesquisarConta = true;
}

QVariant TF_Titulo_Receber_Novo_Detalhe::pesquisaContaCorrente(int coluna)
{
    F_PesquisaGlobal->Query->Close();
    F_PesquisaGlobal->Query->SQL.SetText(
        QStringLiteral("SELECT C.NUMERO_CONTA \"Conta\", C.NOME \"Nome\", A.CODIGO_BANCO \"Banco\", A.SEQUENCIAL_AGENCIA \"Agência\",\n"
                       "       C.SEQUENCIAL_CONTA_CORRENTE \"ID\"\n"
                       "  FROM ZORVA_FIN.CONTA_CORRENTE C JOIN ZORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
                       " WHERE A.CODIGO_BANCO = :banco AND UPPER(C.NOME) LIKE :WordSearch\n"
                       "   AND (NVL(:utiliza_local, 0) <> 1 OR C.CODIGO_EMPRESA = :local OR C.CODIGO_EMPRESA IN\n"
                       "        (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :local))"));
    F_PesquisaGlobal->Query->ParamByName(QStringLiteral("banco")).SetValue(campo("CODIGO_BANCO").Value());
    F_PesquisaGlobal->Query->ParamByName(QStringLiteral("utiliza_local")).SetValue(nUtilizaEmpresaLocal);
    F_PesquisaGlobal->Query->ParamByName(QStringLiteral("local")).SetValue(campo("CODIGO_EMPRESA_LOCAL").Value());
    F_PesquisaGlobal->ResultField = 5;
    F_PesquisaGlobal->WordSearch = true;
    Q_UNUSED(coluna);
    return F_PesquisaGlobal->Open();
}

void TF_Titulo_Receber_Novo_Detalhe::LimpaContaCorrente()
{
    for (const char* nome : {"SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA", "NOME_CONTA_CORRENTE"})
        campo(nome).Clear();
}

// A database error while the account is looked up is reported, with the typed number kept so
// that the user can correct or retry; only a number that matches no account clears it.
void TF_Titulo_Receber_Novo_Detalhe::NumeroContaExit(QObject*)
{
    if (!PesquisarConta)
        return;
    PesquisarConta = false;
    if (vazio(campo("NUMERO_CONTA"))) {
        campo("SEQUENCIAL_CONTA_CORRENTE").Clear();
        campo("NOME_CONTA_CORRENTE").Clear();
        return;
    }
    const auto contas = AbreConsultaParametros(kSqlContasNumero, {{QStringLiteral("banco"), campo("CODIGO_BANCO").Value()},
                                                                  {QStringLiteral("numero"), campo("NUMERO_CONTA").Value()},
                                                                  {QStringLiteral("utiliza_local"), nUtilizaEmpresaLocal},
                                                                  {QStringLiteral("local"), campo("CODIGO_EMPRESA_LOCAL").Value()}});
    if (contas->RecordCount() < 2) {
        campo("SEQUENCIAL_CONTA_CORRENTE")
            .SetValue(contas->IsEmpty() ? QVariant() : contas->FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).Value());
        campo("NOME_CONTA_CORRENTE").SetValue(contas->IsEmpty() ? QVariant() : contas->FieldByName(QStringLiteral("NOME")).Value());
        return;
    }
    ui::MessageDlg(QStringLiteral("Existem várias contas correntes com o número informado..\r Informe a conta corrente "
                                  "desejada na pesquisa a seguir!"),
                   ui::mtWarning, ui::mbOK);
    const QVariant conta = pesquisaContaCorrente(1);
    if (conta.isNull()) {
        campo("NUMERO_CONTA").Clear();
        campo("NOME_CONTA_CORRENTE").Clear();
        campo("SEQUENCIAL_CONTA_CORRENTE").Clear();
        return;
    }
    const auto linha = AbreConsultaParametros(kSqlConta, {{QStringLiteral("conta"), conta}});
    campo("SEQUENCIAL_CONTA_CORRENTE").SetValue(conta);
    campo("NUMERO_CONTA").SetValue(linha->FieldByName(QStringLiteral("NUMERO_CONTA")).Value());
    campo("NOME_CONTA_CORRENTE").SetValue(linha->FieldByName(QStringLiteral("NOME")).Value());
}

void TF_Titulo_Receber_Novo_Detalhe::ValidaContaCorrente()
{
    const bool liquidado = !campo("DATA_BAIXA").IsNull();
    const bool mudou = campo("CODIGO_BANCO").Value() != old_banco || campo("SEQUENCIAL_CONTA_CORRENTE").Value() != old_conta;
    if (!liquidado && !vazio(campo("NUMERO_CONTA")) && mudou) {
        const auto conta = AbreConsultaParametros(kSqlContaValida, {{QStringLiteral("conta"), campo("SEQUENCIAL_CONTA_CORRENTE").Value()},
                                                                    {QStringLiteral("banco"), campo("CODIGO_BANCO").Value()}});
        const auto recusaConta = [this](const QString& texto) {
            campo("SEQUENCIAL_CONTA_CORRENTE").Clear();
            campo("NOME_CONTA_CORRENTE").Clear();
            PesquisarConta = true;
            recusaCampo(dbeNumeroConta, texto, ui::mtError);
        };
        if (conta->IsEmpty())
            recusaConta(QStringLiteral("Conta corrente inválida ou não pertence ao banco informado!"));
        if (nUtilizaEmpresaLocal == 1
            && conta->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value() != campo("CODIGO_EMPRESA_LOCAL").Value())
            recusaConta(QStringLiteral("A Conta Corrente informada pertence a outra empresa. Por favor verifique!"));
        campo("NOME_CONTA_CORRENTE").SetValue(conta->FieldByName(QStringLiteral("NOME")).Value());
        const double correspondente = conta->FieldByName(QStringLiteral("CORRESPONDENTE")).AsFloat();
        if (conta->FieldByName(QStringLiteral("BANCO_CORRESPONDENTE")).AsInteger() == 1 && correspondente != 0) {
            const auto destino = AbreConsultaParametros(kSqlConta, {{QStringLiteral("conta"), correspondente}});
            campo("SEQ_CONTA_CORRESPONDENTE").SetValue(campo("SEQUENCIAL_CONTA_CORRENTE").Value());
            campo("BANCO_CORRESPONDENTE").SetValue(campo("CODIGO_BANCO").Value());
            campo("NUMERO_CONTA_CORRES").SetValue(campo("NUMERO_CONTA").Value());
            campo("NOME_CONTA_CORRES").SetValue(campo("NOME_CONTA_CORRENTE").Value());
            campo("NOME_BANCO_CORRESPONDENTE").SetValue(campo("NOME_BANCO").Value());
            if (!destino->IsEmpty()) {
                campo("SEQUENCIAL_CONTA_CORRENTE").SetValue(correspondente);
                campo("CODIGO_BANCO").SetValue(destino->FieldByName(QStringLiteral("CODIGO_BANCO")).Value());
                campo("NUMERO_CONTA").SetValue(destino->FieldByName(QStringLiteral("NUMERO_CONTA")).Value());
                campo("NOME_CONTA_CORRENTE").SetValue(destino->FieldByName(QStringLiteral("NOME")).Value());
                campo("NOME_BANCO").SetValue(destino->FieldByName(QStringLiteral("NOME_BANCO")).Value());
            }
        } else {
            for (const char* nome : {"SEQ_CONTA_CORRESPONDENTE", "BANCO_CORRESPONDENTE", "NUMERO_CONTA_CORRES",
                                     "NOME_CONTA_CORRES", "NOME_BANCO_CORRESPONDENTE"})
                campo(nome).Clear();
        }
    } else if (!liquidado && vazio(campo("NUMERO_CONTA"))) {
        // An account taken over from a correspondent bank without its number shown: the key must
        // still name an active account ("S"); an inactive one is refused.
        if (campo("SEQUENCIAL_CONTA_CORRENTE").Value() != old_conta && !vazio(campo("SEQUENCIAL_CONTA_CORRENTE"))
            && !vazio(campo("BANCO_CORRESPONDENTE"))) {
            const QVariant ativa = BuscaValorCampo(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"), QStringLiteral("ATIVA"),
                                                   QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), QString(),
                                                   campo("SEQUENCIAL_CONTA_CORRENTE").Value());
            if (ativa.toString() != QStringLiteral("S")) {
                campo("SEQUENCIAL_CONTA_CORRENTE").Clear();
                recusaCampo(dbeNumeroConta, QStringLiteral("Número da conta inválido! Verifique!"), ui::mtWarning);
            }
        }
        for (const char* nome : {"SEQUENCIAL_CONTA_CORRENTE", "NOME_CONTA_CORRENTE", "SEQ_CONTA_CORRESPONDENTE",
                                 "BANCO_CORRESPONDENTE", "NUMERO_CONTA_CORRES", "NOME_CONTA_CORRES", "NOME_BANCO_CORRESPONDENTE"})
            campo(nome).Clear();
    }
    LembraContaCorrente();
}

double TF_Titulo_Receber_Novo_Detalhe::CotacaoIndice(const QVariant& indice)
{
    return db::Query::scalar(lista_.Q_Titulo_Receber->GetConnection(),
                             QStringLiteral("SELECT ZORVA_FIN.VALOR_INDICE(:indice, TRUNC(SYSDATE)) FROM DUAL"),
                             {{QStringLiteral("indice"), indice}})
        .toDouble();
}

QString TF_Titulo_Receber_Novo_Detalhe::CifraIndice(const QVariant& indice)
{
    return BuscaValorCampo(QStringLiteral("ZORVA_FIN.INDICE"), QStringLiteral("CIFRA"), QStringLiteral("CODIGO_INDICE"),
                           QString(), indice)
        .toString();
}

void TF_Titulo_Receber_Novo_Detalhe::IndiceExit(QObject*)
{
    const QVariant nacional = ValorConfiguracao(QStringLiteral("MOEDA_NACIONAL"));
    if (!editando())
        return;
    descreve(dbeIndice, "DESCRICAO_INDICE", kSqlDescricaoIndice, QStringLiteral("Índice"));
    const bool estrangeiro = !vazio(campo("CODIGO_INDICE")) && campo("CODIGO_INDICE").AsString() != nacional.toString();
    if (estrangeiro)
        campo("COTACAO_DIA")
            .SetValue(text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), ui::Now().date()) + QStringLiteral(" - R$ ")
                      + text::FormatFloat(QStringLiteral("0.00000"), CotacaoIndice(campo("CODIGO_INDICE").Value())));
    lbCotacaoDia->setVisible(estrangeiro);
    lbCotacaoDia->setCaption(campo("COTACAO_DIA").AsString());
}

void TF_Titulo_Receber_Novo_Detalhe::ValorExit(QObject*)
{
    if (!editando())
        return;
    VerificaValor();
    db::Dataset& titulo = *lista_.Q_Titulo_Receber;
    const double valor = campo("VALOR").IsNull() ? 0 : campo("VALOR").AsFloat();
    if (titulo.State() == db::DatasetState::Insert) {
        const double cotacao = CotacaoIndice(campo("CODIGO_INDICE").Value());
        if (campo("CODIGO_INDICE").AsInteger() != 1) {
            campo("VALOR_ABERTO").SetValue(valor * cotacao);
            campo("VALOR_TOTAL_CONVERTIDO").SetValue(valor);
        }
        campo("VALOR_CONVERTIDO").SetValue(valor * cotacao);
        campo("VALOR_ATUALIZADO").SetValue(valor * cotacao);
        MostraCotacao();
    }
    if (campo("ORIGEM").AsString() != QLatin1String("D"))
        return;
    const auto metodoC = [](const char* coluna) {
        try {
            return ValorConfiguracao(QLatin1String(coluna)).toString().toUpper() == QLatin1String("METODO_C");
        } catch (const db::DbError&) {
            return false;
        }
    };
    if (mora != 0) {
        campo("MORA_DIARIA").SetValue(metodoC("CALCULO_MORA") ? mora : valor * mora / 100);
        dbeMoraDiaria->setEnabled(false);
    } else {
        dbeMoraDiaria->setEnabled(true);
    }
    if (multa != 0) {
        campo("MULTA").SetValue(metodoC("CALCULO_MULTA") ? valor * multa / 100 : multa);
        dbeMulta->setEnabled(false);
    } else {
        dbeMulta->setEnabled(true);
    }
}

void TF_Titulo_Receber_Novo_Detalhe::VerificaValor()
{
    if (!campo("VALOR").IsNull() && campo("VALOR").AsFloat() <= 0)
        recusaCampo(dbeValor, QStringLiteral("O valor do título deve ser maior que zero!"), ui::mtWarning);
}

void TF_Titulo_Receber_Novo_Detalhe::VerificaVencimento(ui::TDBEdit* edit)
{
    const db::Field& emissao = campo("DATA_EMISSAO");
    const db::Field& vencimento = *edit->Field();
    if (!emissao.IsNull() && !vencimento.IsNull() && vencimento.AsDateTime().date() < emissao.AsDateTime().date())
        recusaCampo(edit, QStringLiteral("O vencimento não pode ser anterior à emissão!"), ui::mtWarning);
}

void TF_Titulo_Receber_Novo_Detalhe::VerificaPeriodo()
{
    if (campo("DATA_EMISSAO").IsNull())
        return;
    const QString fechado = db::Query::scalar(lista_.Q_Titulo_Receber->GetConnection(),
                                              QStringLiteral("SELECT ZORVA_FIS.PKG_FECHAMENTO.CONSULTA_FECHAMENTO(:empresa, :data, "
                                                             "'TITULO_RECEBER', :titulo, 'C') FROM DUAL"),
                                              {{QStringLiteral("empresa"), campo("CODIGO_EMPRESA").Value()},
                                               {QStringLiteral("data"), campo("DATA_EMISSAO").Value()},
                                               {QStringLiteral("titulo"), campo("CHAVE").Value()}})
                                .toString();
    if (fechado == QLatin1String("S"))
        recusaCampo(dbeDataEmissao, QStringLiteral("A data de emissão está em um período contábil fechado!"), ui::mtWarning);
}

void TF_Titulo_Receber_Novo_Detalhe::DataEmissaoExit(QObject*)
{
    if (editando())
        VerificaPeriodo();
}

void TF_Titulo_Receber_Novo_Detalhe::VencimentoExit(QObject*)
{
    if (editando())
        VerificaVencimento(dbeVencimento);
}

void TF_Titulo_Receber_Novo_Detalhe::VencimentoOriginalExit(QObject*)
{
    if (editando())
        VerificaVencimento(dbeVencimentoOriginal);
    if (lista_.Q_Titulo_Receber->State() != db::DatasetState::Insert && !gerou_parcela)
        return;
    campo("DATA_VENCIMENTO").SetValue(campo("DATA_VENCIMENTO_ORIGINAL").Value());
    dbeVencimento->setEnabled(false);
    FocaDepois(dbeIndice);
}

void TF_Titulo_Receber_Novo_Detalhe::DescontoExit(QObject*)
{
    if (editando() && campo("DESCONTO").IsNull())
        campo("DESCONTO").SetValue(0);
    AjustaDataDesconto();
}

void TF_Titulo_Receber_Novo_Detalhe::AjustaDataDesconto()
{
    if (dbeDesconto->isEnabled() && editando() && (campo("DESCONTO").IsNull() || campo("DESCONTO").AsFloat() == 0))
        campo("DATA_DESCONTO").Clear();
    dbeDataDesconto->setReadOnly(true);
    dbeDataDesconto->setColor(ui::clMenu);
}

bool TF_Titulo_Receber_Novo_Detalhe::ExisteInstrucaoCampo(const QString& letra)
{
    return db::Query::scalar(lista_.Q_Titulo_Receber->GetConnection(),
                             QStringLiteral("SELECT /*PRG #4050*/ COUNT(*) FROM ZORVA_FIN.INSTRUCAO_TITULO IT\n"
                                            "  JOIN ZORVA_FIN.INSTRUCAO_COBRANCA IC ON IC.CODIGO_INSTRUCAO_COBRANCA = IT.CODIGO_INSTRUCAO_COBRANCA\n"
                                            " WHERE IT.SEQUENCIAL_TITULO_RECEBER = :titulo AND IC.CAMPO_MODIFICACAO = :letra"),
                             {{QStringLiteral("titulo"), campo("CHAVE").Value()}, {QStringLiteral("letra"), letra}})
               .toInt()
        > 0;
}

void TF_Titulo_Receber_Novo_Detalhe::aplicaRegraDesconto()
{
    const bool livre = !ExisteInstrucaoCampo(QStringLiteral("T"));
    dbeDesconto->setEnabled(livre);
    dbeDataDesconto->setEnabled(livre);
    if (!livre) {
        dbeDesconto->setColor(ui::clMenu);
        dbeDataDesconto->setColor(ui::clMenu);
    }
    AjustaDataDesconto();
}

void TF_Titulo_Receber_Novo_Detalhe::aplicaRegraEmpresaLocal()
{
    const bool livre = !ExisteInstrucaoCampo(QStringLiteral("L"));
    dbeEmpresaLocal->setEnabled(livre);
    btEmpresaLocal->setEnabled(livre);
    if (!livre)
        dbeEmpresaLocal->setColor(ui::clMenu);
}

void TF_Titulo_Receber_Novo_Detalhe::rgOrigemClick(QObject*)
{
    const QString origem = rgOrigem->Value();
    travaCodigo(dbeCliente, btCliente, true);
    travaCodigo(dbeConta, btConta, true);
    travaCodigo(dbeBanco, btBanco, true);
    lbDocumentoOrigem->setVisible(origem == QLatin1String("F"));
    dbtDocumentoOrigem->setVisible(origem == QLatin1String("F"));
    if (origem == QLatin1String("F")) {
        travaCodigo(dbeEmitente, btEmitente, true);
    } else if (origem == QLatin1String("P")) {
        if (editando()) {
            campo("CODIGO_CLIENTE").Clear();
            campo("RAZAO_SOCIAL_CLIENTE").Clear();
        }
        travaCodigo(dbeEmitente, btEmitente, true);
    } else {
        travaCodigo(dbeEmitente, btEmitente, ValorConfiguracao(QStringLiteral("UTILIZA_EMITENTE_TITULO")).toInt() != 0);
    }
    travaCodigo(dbeNumeroConta, btNumeroConta, !dbeBanco->ReadOnly() && dbeBanco->isEnabled());
}

} // namespace zorva
