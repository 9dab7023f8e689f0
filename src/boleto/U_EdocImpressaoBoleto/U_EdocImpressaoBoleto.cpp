/*
 * Produces the boleto PDFs for the titles that a run selects and that are not yet settled.
 * GerarBoleto has AbreTitulos open the titles, then walks the cursor of Q_Impressao_Boleto_Laser;
 * for each title it takes the stored PDF, or has tituloAceito check it and geraBoletoTitulo
 * number, fill, validate, log and notify a new one. The helper methods read the title from that
 * cursor's current row and pass results through members such as Seq_Titulo, NumeroBoletoTitulo and
 * gbBoleto, so they work only after AbreTitulos and for one title at a time. The collected paths
 * are printed together after the loop.
 */
#include "U_EdocImpressaoBoleto.h"

#include "receivables/U_FaixaNossoNumero.h"

#include "boleto/U_Rel_DivergenciaHomologacao.h"
#include "boleto/U_ValidacaoHomologacaoBoleto.h"
#include "cte/U_CteApoio.h"
#include "edoc/eDoc/U_eDoc.h"
#include "shell/CodigosBoleto.h"
#include "shell/C_Global_Form5.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "shell/U_Preview.h"
#include "shell/U_Rotinas.h"

#include "platform/db/DbError.h"
#include "platform/text/Format.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/report/Report.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorva {

TF_eDocImpressaoBoleto* F_eDocImpressaoBoleto = nullptr;

namespace {

// The titles of the run, one row each, with everything the boleto, its homologation key and its
// notification need. /*RELACAO*/ becomes the join to the titles' invoices: an outer join in the
// default query, an inner one (titles linked to an invoice) in the alternative query.
const char* const kSqlTitulos = R"(SELECT * FROM (
SELECT t.SEQUENCIAL_TITULO_RECEBER, t.CODIGO_EMPRESA, NVL(t.CODIGO_EMPRESA_LOCAL, t.CODIGO_EMPRESA) EMPRESA_LOCAL,
       t.DATA_EMISSAO, t.DATA_VENCIMENTO, t.DATA_VENCIMENTO_ORIGINAL, t.NUMERO_TITULO_BANCO,
       CASE NVL(b.NUMERO_DOCUMENTO_BOLETO, ' ')
            WHEN 'P' THEN NVL(TO_CHAR(rel.NUMERO_PEDIDO), t.NUMERO_TITULO)
            WHEN 'N' THEN NVL(TO_CHAR(rel.NOTA_SAIDA), t.NUMERO_TITULO)
            ELSE t.NUMERO_TITULO END NUMERO_TITULO,
       CASE WHEN :OPCAO_VALOR = 0 THEN t.VALOR
            WHEN :OPCAO_VALOR = 1 THEN NVL(ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(t.SEQUENCIAL_TITULO_RECEBER,
                                            CASE WHEN NVL(t.CODIGO_INDICE, 1) = 1 THEN SYSDATE ELSE :DATA_BASE END), 0)
            ELSE NVL(ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(t.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE), 0) END VALOR,
       t.MORA_DIARIA, t.DESCONTO, t.DATA_DESCONTO, t.MULTA MULTA_TITULO, t.OBSERVACAO,
       t.SITUACAO_APROVACAO, t.SUPPLIER_CODIGO_AUTORIZACAO, t.CODIGO_ESPECIE_COBRANCA ID_ESPECIE_COBRANCA,
       CASE WHEN t.CODIGO_BANCO = 756 THEN '001' END PARCELA, 0 DESCONTO_ABATIMENTO,
       rel.SEQUENCIAL_NOTA, rel.NOTA_SAIDA, rel.NUMERO_PEDIDO,
       t.CODIGO_CLIENTE || '/' || t.CODIGO_REPRESENTANTE CODIGO_CLIENTE_REPRESENTANTE, t.CODIGO_CLIENTE,
       en.NOME NOME_CLIENTE, en.TIPO_ENTIDADE TIPO_INSCRICAO,
       REPLACE(REPLACE(REPLACE(en.CPF_CNPJ, '.', ''), '/', ''), '-', '') CNPJ_CLIENTE,
       CASE WHEN TRIM(cli.ENDERECO_COBRANCA) IS NOT NULL THEN cli.ENDERECO_COBRANCA
            ELSE TRIM(en.ENDERECO || ' ' || en.NUMERO) END ENDERECO,
       en.BAIRRO, REPLACE(en.CEP, '-', '') CEP, en.CIDADE, en.UF,
       t.CODIGO_BANCO, ccc.CODIGO_BANCO BANCO_CORRESPONDENTE, t.SEQ_CONTA_CORRESPONDENTE,
       cc.SEQUENCIAL_CONTA_CORRENTE SEQ_CONTA_CORRENTE_DEFAULT, cc.NUMERO_CONTA CONTA_CORRENTE_DEFAULT,
       cc.DIGITO DIGITO_CONTA_CORRENTE_DEFAULT, cc.TIPO_CONTA,
       CASE WHEN t.SEQ_CONTA_CORRESPONDENTE IS NOT NULL THEN bc.LOCAL_PAGAMENTO ELSE b.LOCAL_PAGAMENTO END LOCAL_PAGAMENTO,
       cc.NOME_CEDENTE, cc.IMPRIME_ENDERECO_CEDENTE,
       CASE WHEN cc.IMPRIME_ENDERECO_CEDENTE = 1 THEN cc.ENDERECO_CEDENTE ELSE emp.ENDERECO END ENDERECO_CEDENTE,
       TRIM(emp.CEP || ' ' || emp.CIDADE || ' ' || emp.UF) COMPLEMENTO_CEDENTE,
       cc.IDENTIFICACAO_EMPRESA_COBRANCA, cc.CODIGO_EMPRESA_BANCO,
       CASE WHEN NVL(b.TIPO_NUMERACAO_BOLETO, 'B') = 'B' AND b.CODIGO_CEDENTE IS NOT NULL THEN b.CODIGO_CEDENTE
            ELSE cc.CODIGO_CEDENTE END CODIGO_CEDENTE,
       CASE WHEN NVL(b.TIPO_NUMERACAO_BOLETO, 'B') = 'B' AND b.CODIGO_CEDENTE IS NOT NULL THEN b.DIGITO_CEDENTE
            ELSE cc.DIGITO_CEDENTE END DIGITO_CEDENTE,
       cc.CODIGO_CEDENTE_FORMATADO, cc.CODIGO_CEDENTE_DAYCOVAL, cc.DIGITO_CEDENTE_DAYCOVAL, cc.OPERACAO_DAYCOVAL,
       cc.CODIGO_CONVENIO_PAGAMENTO, cc.USO_BANCO_COBRANCA, cc.IMPRIME_DIGITO_VERIFICADOR, NVL(cc.CIP, '000') CIP,
       cc.NOSSO_NUMERO_REGRA_PADRAO,
       NVL(NVL(ccc.BOLETO_RESPONSABILIDADE, cc.BOLETO_RESPONSABILIDADE), 'B') BOLETO_RESPONSABILIDADE,
       e.ACEITE_COBRANCA, cc.LINHA_DIGITAVEL_RECIB_PAGADOR, cc.NOME_BENEFICIARIO, cc.IMPRIME_SACADOR_AVALISTA,
       CASE WHEN t.SEQ_CONTA_CORRESPONDENTE IS NOT NULL THEN ccc.SACADOR_AVALISTA ELSE cc.SACADOR_AVALISTA END SACADOR_AVALISTA,
       NVL(CASE WHEN t.SEQ_CONTA_CORRESPONDENTE IS NOT NULL THEN ccc.SACADOR_AVALISTA_CNPJ ELSE cc.SACADOR_AVALISTA_CNPJ END,
           emp.CGC) SACADOR_AVALISTA_CNPJ,
       cc.UTILIZA_COBREBEMX, NVL(b.TIPO_NUMERACAO_BOLETO, 'B') TIPO_NUMERACAO_BOLETO,
       e.CARTEIRA, e.CARTEIRA_IMPRESSAO, e.ESPECIE_BOLETO, NVL(e.TIPO_COBRANCA_CARTEIRA, 0) TIPO_COBRANCA_CARTEIRA,
       NVL(e.COBRANCA_REGISTRADA, 1) COBRANCA_REGISTRADA, NVL(e.TIPO_IDENTIFICADOR_BOLETO, 4) TIPO_IDENTIFICADOR_BOLETO,
       e.MULTA, e.PERCENTUAL_MORA_DIARIA, e.DIAS_PROTESTO, e.IMPRESSAO_VENCIMENTO_FAT, e.NAO_EMITE_BOLETO_FATURAMENTO,
       b.NUMERO_DOCUMENTO_BOLETO, pv.VALOR_MINIMO_BOLETO, pv.TAXA_ADICIONAL,
       CASE WHEN NVL(b.TIPO_NUMERACAO_BOLETO, 'B') = 'C' THEN cc.NOSSO_NUMERO_INI ELSE b.NOSSO_NUMERO_INI END NOSSO_NUMERO_INI,
       CASE WHEN NVL(b.TIPO_NUMERACAO_BOLETO, 'B') = 'C' THEN cc.NOSSO_NUMERO_FIM ELSE b.NOSSO_NUMERO_FIM END NOSSO_NUMERO_FIM,
       cc.PREFIXO_BOLETO,
       CASE WHEN NVL(b.TIPO_NUMERACAO_BOLETO, 'B') = 'C' THEN cc.QUANTIDADE_RESTA_MSG ELSE b.QUANTIDADE_RESTA_MSG END QUANTIDADE_RESTA_MSG,
       CASE WHEN NVL(b.TIPO_NUMERACAO_BOLETO, 'B') = 'C' THEN cc.FLAG_MENSAGEM ELSE b.FLAG_MENSAGEM END FLAG_MENSAGEM
  FROM ZORVA_FIN.TITULO_RECEBER t
  JOIN ZORVA_FIN.ESPECIE_COBRANCA e ON e.CODIGO_ESPECIE = t.CODIGO_ESPECIE_COBRANCA AND e.TIPO = 'CO'
  LEFT JOIN ZORVA_FIN.BANCO b ON b.CODIGO_BANCO = t.CODIGO_BANCO
  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE cc
         ON cc.SEQUENCIAL_CONTA_CORRENTE = NVL(t.SEQUENCIAL_CONTA_CORRENTE, NVL(t.SEQ_CONTA_CORRENTE_DEFAULT, b.SEQ_CONTA_CORRENTE_DEFAULT))
  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE ccc ON ccc.SEQUENCIAL_CONTA_CORRENTE = t.SEQ_CONTA_CORRESPONDENTE
  LEFT JOIN ZORVA_FIN.BANCO bc ON bc.CODIGO_BANCO = ccc.CODIGO_BANCO
  LEFT JOIN ZORVA_FIN.CLIENTE cli ON cli.CODIGO_CLIENTE = t.CODIGO_CLIENTE
  LEFT JOIN ZORVA_VEN.ENTIDADE en ON en.ID_ENTIDADE = cli.ID_ENTIDADE
  LEFT JOIN ZORVA_FIS.EMPRESA emp ON emp.CODIGO_EMPRESA = NVL(cc.CODIGO_EMPRESA, t.CODIGO_EMPRESA)
  LEFT JOIN ZORVA_VEN.PARAMETROS pv ON pv.CODIGO_EMPRESA = t.CODIGO_EMPRESA
  /*RELACAO*/ (SELECT r.SEQUENCIAL_TITULO_RECEBER, MAX(r.SEQUENCIAL_NOTA) SEQUENCIAL_NOTA, MAX(ns.NOTA_SAIDA) NOTA_SAIDA,
                     MAX(r.NUMERO_PEDIDO) NUMERO_PEDIDO
                FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER r
                LEFT JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.SEQUENCIAL_NOTA = r.SEQUENCIAL_NOTA
               GROUP BY r.SEQUENCIAL_TITULO_RECEBER) rel ON rel.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER
 WHERE t.DATA_LIQUIDACAO IS NULL) t
 WHERE 1 = 1
/*CRITERIO-00(R) AND t.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 10) CRITERIO-00(R)*/
/*CRITERIO-01(R) AND t.SEQUENCIAL_NOTA IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 9) CRITERIO-01(R)*/
)";

// Builds one of the two title queries from the same text, so a column added to the template
// reaches both. The rel subquery is grouped by title, which keeps one row per title even when it
// has several invoices: a title linked to invoice sequences 10 and 12 comes out once, carrying 12.
// The inner join drops titles that have no relationship row; the outer join keeps them with null
// invoice and order.
QString sqlTitulos(bool avulsa)
{
    return QString::fromUtf8(kSqlTitulos)
        .replace(QStringLiteral("/*RELACAO*/"), avulsa ? QStringLiteral("JOIN") : QStringLiteral("LEFT JOIN"));
}

db::Dataset* consulta(QObject* dono, const QString& nome, const QString& sql)
{
    return CriaConsultaTela(dono, nome, sql);
}

// The pointer is tested first because the e-document screen may not exist; a missing screen counts
// as not showing.
bool telaEDocMostrando()
{
    return F_eDoc && F_eDoc->isVisible();
}

void erro(const QString& texto)
{
    ui::MessageDlg(texto, ui::mtError, ui::mbOK);
}

// The issuing company: the run's first local company; under invoicing method E companies 1 and 2
// issue through companies 3 and 4.
QVariant empresaCedente(const db::Dataset& titulos, const QString& metodo)
{
    // Reads the current row, so the cursor has to be on the first title. EMPRESA_LOCAL already
    // falls back to the title's own company in the SQL. Under METODO_E company 2 becomes 4, while
    // company 5 stays 5.
    const QVariant empresa = titulos.FieldByName(QStringLiteral("EMPRESA_LOCAL")).Value();
    if (metodo == QLatin1String("METODO_E") && (empresa.toInt() == 1 || empresa.toInt() == 2))
        return empresa.toInt() + 2;
    return empresa;
}

// Shared by both ways a divergence surfaces in geraBoletoTitulo, with and without an exception.
// The message comes first, then the report that details the divergences; the flag on the generator
// is set between them.
void mostraDivergencias(TF_eDocImpressaoBoleto& gerador)
{
    TTemporario<TF_Rel_DivergenciaHomologacao> relatorio(F_Rel_DivergenciaHomologacao, new TF_Rel_DivergenciaHomologacao(&gerador));
    erro(QStringLiteral("Chave inválida! Não é possível gerar o boleto porque a parametrização homologada foi alterada!"));
    gerador.VDivergenciaHomologacao = true;
    relatorio->Pr_ImprimeDivergenciaHomologacao();
}

} // namespace

// The queries have to be created before the SQL texts are read from them further down. The
// configuration values are read once here, so a later change to them reaches only a new instance.
TF_eDocImpressaoBoleto::TF_eDocImpressaoBoleto(QWidget* owner) : TFilter(owner, QStringLiteral("F_eDocImpressaoBoleto"))
{
    setWindowTitle(QStringLiteral("Detalhe Nota Faturada"));
    criaConsultas();
    OnShow = ui::handler(this, &TF_eDocImpressaoBoleto::FormShow);
    B_ImpressaoLaser = AddToolButton(*ToolBar1, QStringLiteral("B_ImpressaoLaser"), QStringLiteral("&Impressão"), QString());
    B_ImpressaoLaser->OnClick = ui::handler(this, &TF_eDocImpressaoBoleto::B_ImpressaoLaserClick);

    logouEnderecos_ = false;
    ID_SERASA_PEFIN_ITEM = 0;
    Imprimir = 1;
    Faturamento = 0;
    // Keeps both texts as created, because AbreTitulos edits the SQL of the live dataset on each
    // run and needs an unedited text to start from.
    sql_boleto_laser = Q_Impressao_Boleto_Laser->SQL.Text();
    sql_boleto_avulso = Q_Impressao_Boleto_Avulsa_Laser->SQL.Text();
    Metodo_Faturamento = ValorConfiguracao(QStringLiteral("calculo_faturamento")).toString();
    Calculo_Mora = ValorConfiguracao(QStringLiteral("calculo_mora")).toString();
    Calculo_Multa = ValorConfiguracao(QStringLiteral("calculo_multa")).toString();
}

TF_eDocImpressaoBoleto::~TF_eDocImpressaoBoleto()
{
    // Clears the global pointer only when it points at this object, so that destroying a second
    // instance does not detach the one in use.
    if (F_eDocImpressaoBoleto == this)
        F_eDocImpressaoBoleto = nullptr;
}

void TF_eDocImpressaoBoleto::criaConsultas()
{
    Q_Impressao_Boleto_Laser = consulta(this, QStringLiteral("Q_Impressao_Boleto_Laser"), sqlTitulos(false));
    // AbreTitulos loads this query's text into Q_Impressao_Boleto_Laser, so the code that handles
    // the titles reads one dataset whichever join was chosen.
    Q_Impressao_Boleto_Avulsa_Laser = consulta(this, QStringLiteral("Q_Impressao_Boleto_Avulsa_Laser"), sqlTitulos(true));
    Q_Parametros = consulta(this, QStringLiteral("Q_Parametros"),
                            QStringLiteral("SELECT valor_minimo_boleto, taxa_adicional, desconto_abatimento_boleto\n"
                                           "  FROM ZORVA_VEN.PARAMETROS WHERE codigo_empresa = :codigo_empresa"));
    Q_ParametrosFinanceiro = consulta(this, QStringLiteral("Q_ParametrosFinanceiro"),
                                      QStringLiteral("SELECT IMPRIME_COMPROVANTE_ENTREGA, CAMINHO_IMAGENS_COBREBEMX\n"
                                                     "  FROM ZORVA_FIN.PARAMETROS WHERE codigo_empresa = :codigo_empresa"));
    Q_DadosCedente = consulta(this, QStringLiteral("Q_DadosCedente"),
                              QStringLiteral("SELECT RAZAO_SOCIAL CEDENTE, CGC, ENDERECO, CEP, '' BAIRRO, CIDADE, UF\n"
                                             "  FROM ZORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :codigo_empresa"));
    // Turns up to two account rows into one row with separate columns for the default and the
    // correspondent account. With aggregates and no GROUP BY, one row comes back even when no
    // account matches, with null columns. A null correspondent matches nothing in the IN list and
    // just leaves its columns null. PREFIXO_BOLETO and POSTO_AGENCIA are the highest value over
    // both accounts, not tied to one of them.
    Q_AgenciaBoleto = consulta(
        this, QStringLiteral("Q_AgenciaBoleto"),
        QStringLiteral(
            "SELECT MAX(CASE WHEN SEQUENCIAL_CONTA_CORRENTE = :seq_conta_corrente_default THEN CODIGO_AGENCIA END) CODIGO_AGENCIA_DEFAULT,\n"
            "       MAX(CASE WHEN SEQUENCIAL_CONTA_CORRENTE = :seq_conta_corrente_default THEN DIGITO_AGENCIA END) DIGITO_AGENCIA_DEFAULT,\n"
            "       MAX(CASE WHEN SEQUENCIAL_CONTA_CORRENTE = :seq_conta_corrente_default THEN NUMERO_CONTA END) NUMERO_CONTA_DEFAULT,\n"
            "       MAX(CASE WHEN SEQUENCIAL_CONTA_CORRENTE = :seq_conta_corrente_default THEN DIGITO END) DIGITO_CONTA_DEFAULT,\n"
            "       MAX(CASE WHEN SEQUENCIAL_CONTA_CORRENTE = :seq_conta_correspondente THEN CODIGO_AGENCIA END) CODIGO_AGENCIA_CORRESPONDENTE,\n"
            "       MAX(CASE WHEN SEQUENCIAL_CONTA_CORRENTE = :seq_conta_correspondente THEN DIGITO_AGENCIA END) DIGITO_AGENCIA_CORRESPONDENTE,\n"
            "       MAX(CASE WHEN SEQUENCIAL_CONTA_CORRENTE = :seq_conta_correspondente THEN NUMERO_CONTA END) NUMERO_CONTA_CORRESPONDENTE,\n"
            "       MAX(CASE WHEN SEQUENCIAL_CONTA_CORRENTE = :seq_conta_correspondente THEN DIGITO END) DIGITO_CONTA_CORRESPONDENTE,\n"
            "       MAX(PREFIXO_BOLETO) PREFIXO_BOLETO, MAX(POSTO_AGENCIA) POSTO_AGENCIA\n"
            "  FROM ZORVA_FIN.CONTA_CORRENTE\n"
            " WHERE SEQUENCIAL_CONTA_CORRENTE IN (:seq_conta_corrente_default, :seq_conta_correspondente)"));
    // The account's text replaces the bank's only when the account has UTILIZA_OBSERVACAO_BOLETO
    // set to 1. Without an account row the outer join leaves nulls, so the bank's text is used and
    // the variables flag is 0.
    Q_Observacao_Banco = consulta(
        this, QStringLiteral("Q_Observacao_Banco"),
        QStringLiteral("SELECT CASE WHEN NVL(cc.UTILIZA_OBSERVACAO_BOLETO, 0) = 1 THEN cc.OBSERVACAO_BOLETO ELSE b.OBSERVACAO_BOLETO END OBSERVACAO_BOLETO,\n"
                       "       CASE WHEN NVL(cc.UTILIZA_OBSERVACAO_BOLETO, 0) = 1 THEN NVL(cc.GERAR_OBS_PADRAO_VARIAVEIS, 0) ELSE 0 END GERAR_OBS_PADRAO_VARIAVEIS\n"
                       "  FROM ZORVA_FIN.BANCO b\n"
                       "  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE cc ON cc.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE\n"
                       " WHERE b.CODIGO_BANCO = :BANCO"));
    // The inner join on PARAMETROS makes this query return no row when the title's company does
    // not have ENVIAR_EMAIL_BOLETO set to 1. The text, the notification process and the entity are
    // outer joined, so their columns can be null in a row that does come back.
    qryDadosEmail = consulta(
        this, QStringLiteral("qryDadosEmail"),
        QStringLiteral("SELECT a.ASSUNTO, a.MENSAGEM, pn.REMETENTE_DEFAULT, pn.ID_PROCESSO_NOTIFICACAO,\n"
                       "       cli.ID_ENTIDADE, en.NOME RAZAO_SOCIAL, en.CPF_CNPJ CLIENTE_CNPJ,\n"
                       "       emp.CGC EMPRESA_CNPJ, emp.RAZAO_SOCIAL EMPRESA_RAZAO_SOCIAL, emp.ENDERECO EMPRESA_ENDERECO,\n"
                       "       emp.CEP EMPRESA_CEP, emp.UF EMPRESA_UF, emp.CIDADE EMPRESA_CIDADE,\n"
                       "       (SELECT MAX(ns.NOTA_SAIDA) FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER r\n"
                       "          JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.SEQUENCIAL_NOTA = r.SEQUENCIAL_NOTA\n"
                       "         WHERE r.SEQUENCIAL_TITULO_RECEBER = t.SEQUENCIAL_TITULO_RECEBER) NOTA_SAIDA,\n"
                       "       t.CODIGO_EMPRESA, t.DATA_VENCIMENTO, t.NUMERO_TITULO\n"
                       "  FROM ZORVA_FIN.TITULO_RECEBER t\n"
                       "  JOIN ZORVA_FIN.PARAMETROS p ON p.CODIGO_EMPRESA = t.CODIGO_EMPRESA AND p.ENVIAR_EMAIL_BOLETO = 1\n"
                       "  JOIN ZORVA_FIN.CLIENTE cli ON cli.CODIGO_CLIENTE = t.CODIGO_CLIENTE\n"
                       "  LEFT JOIN ZORVA_VEN.ENTIDADE en ON en.ID_ENTIDADE = cli.ID_ENTIDADE\n"
                       "  LEFT JOIN ZORVA_FIS.EMPRESA emp ON emp.CODIGO_EMPRESA = t.CODIGO_EMPRESA\n"
                       "  LEFT JOIN ZORVA.AUTO_TEXTO a ON a.ID_AUTO_TEXTO = p.ID_AUTO_TEXTO\n"
                       "  LEFT JOIN ZORVA.PROCESSO_NOTIFICACAO pn ON pn.ID_PROCESSO_NOTIFICACAO = a.ID_PROCESSO_NOTIFICACAO\n"
                       " WHERE t.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER"));
    // TRIM(EMAIL) IS NOT NULL also drops addresses made only of blanks, since Oracle treats an
    // empty string as null. The order by id keeps the sequence of addresses the same from call to
    // call.
    qryEntidade = consulta(this, QStringLiteral("qryEntidade"),
                           QStringLiteral("SELECT EMAIL FROM ZORVA_VEN.entidade_email\n"
                                          " WHERE id_entidade = :id_entidade AND TIPO_MAIL = 'FI' AND TRIM(EMAIL) IS NOT NULL\n"
                                          " ORDER BY ID_ENTIDADE_EMAIL"));
    // Newest boleto first, as carregarBoleto reads only the first row. The id settles the order of
    // two boletos created at the same moment.
    qryTituloReceberBoleto = consulta(
        this, QStringLiteral("qryTituloReceberBoleto"),
        QStringLiteral("SELECT BOLETO_IMPRESSO, NOME_ARQUIVO FROM ZORVA_FIN.TITULO_RECEBER_BOLETO\n"
                       " WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER\n"
                       " ORDER BY DATA_CRIACAO DESC, ID_TITULO_RECEBER_BOLETO DESC"));
}

void TF_eDocImpressaoBoleto::FormShow(QObject*)
{
    ObservacaoDiasProtesto = 0;
}

void TF_eDocImpressaoBoleto::b_SairClick(QObject*)
{
    Close();
}

// Stored PDFs and newly generated ones go to this same folder, which is why carregarBoleto looks
// for a free name before it writes.
QString TF_eDocImpressaoBoleto::PastaBoletos() const
{
    return pasta_.path();
}

// Translates the screen's request into a GerarBoleto run. Viewing from the visible NFS-e tab runs
// with origin "M", which selects by title; the other cases run with "A", which selects by invoice.
// Operation "I" leaves a stored boleto unnotified, while "N" notifies it. Regeneration is not
// requested, so a stored PDF is reused where there is one.
bool TF_eDocImpressaoBoleto::GerenciarGeracaoBoleto(TOperacaoBoleto Operacao, bool Enviar, bool SomenteLinhaDigitavel)
{
    // The value option passed below is 0, for which the query returns the title's own value, so
    // this date does not change the amount.
    const QDate hoje = ui::Interaction::instance().now().date();
    if (telaEDocMostrando() && F_eDoc->TabSheetNFSe->TabVisible() && Operacao == opVisualizar)
        return GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, hoje, QString(), false, Enviar, SomenteLinhaDigitavel);
    return GerarBoleto(QStringLiteral("A"), Operacao == opVisualizar ? QStringLiteral("I") : QStringLiteral("N"), 0, hoje,
                       QString(), false, Enviar, SomenteLinhaDigitavel);
}

// Loads the run's titles and the company data that goes with them, leaving the cursor on the first
// title. The keys wanted must already be in ZORVA.CLAUSULA_IN, under key 9 for invoices (origin
// "A") or key 10 for titles. If nothing is selected, the company queries stay as they were, so
// callers test the titles for empty before using them.
void TF_eDocImpressaoBoleto::AbreTitulos(const QString& Origem, int OpcaoValor, const QDate& DataBase, bool laser)
{
    // Kept for steps that do not receive the option as a parameter, such as the trial filling in
    // tituloAceito.
    opcaoValor_ = OpcaoValor;
    dataBase_ = DataBase;
    db::Dataset& q = *Q_Impressao_Boleto_Laser;
    q.Close();
    // The laser print takes the invoices' own titles from the NF-e page only.
    const bool avulsa = F_eDoc && (laser ? F_eDoc->TabSheetNFe->TabVisible()
                                         : telaEDocMostrando() && (F_eDoc->TabSheetNFe->TabVisible() || F_eDoc->TabSheetNFSe->TabVisible()));
    // Starts again from the unedited text on each run. The lines below switch criteria and append
    // an ORDER BY to the SQL in place, so a second run on the edited text would carry two ORDER BY
    // clauses.
    q.SQL.SetText(avulsa ? sql_boleto_avulso : sql_boleto_laser);
    // Both criteria are put out of force first, so that the one switched on for this origin is the
    // only one that filters.
    AtivaTrechoSQL(q, {QStringLiteral("CRITERIO-00"), QStringLiteral("CRITERIO-01")}, false);
    if (Origem == QLatin1String("A")) {
        // The filter compares the highest invoice sequence of the title, not each of its invoices.
        // A title linked to sequences 10 and 12 is found when 12 is in the list, but not when only
        // 10 is.
        AtivaTrechoSQL(q, {QStringLiteral("CRITERIO-01")}, true);
        q.SQL.Add(laser ? QStringLiteral(" ORDER BY t.nota_saida ") : QStringLiteral(" ORDER BY t.nota_saida, t.sequencial_titulo_receber "));
    } else {
        AtivaTrechoSQL(q, {QStringLiteral("CRITERIO-00")}, true);
        q.SQL.Add(QStringLiteral(" ORDER BY t.sequencial_titulo_receber "));
    }
    q.ParamByName(QStringLiteral("DATA_BASE")).SetValue(QDateTime(DataBase, QTime(0, 0)));
    // 0 takes the title's own value, 1 the open amount, and other numbers the updated amount at
    // DATA_BASE. For option 1 the base date counts only for titles whose index is not 1; those
    // with index 1 or null are valued at SYSDATE.
    q.ParamByName(QStringLiteral("OPCAO_VALOR")).SetValue(OpcaoValor);
    q.Open();
    q.First();
    if (q.IsEmpty())
        return;
    // The first title's company supplies the parameters for the whole run; they are not reopened
    // as the cursor moves on.
    for (db::Dataset* p : {Q_ParametrosFinanceiro, Q_Parametros}) {
        p->Close();
        p->ParamByName(QStringLiteral("codigo_empresa")).SetValue(q.FieldByName(QStringLiteral("codigo_empresa")).Value());
        p->Open();
    }
    Q_DadosCedente->Close();
    // The issuer may differ from the company bound above: it starts from the local company and can
    // be shifted by the invoicing method.
    Q_DadosCedente->ParamByName(QStringLiteral("codigo_empresa")).SetValue(empresaCedente(q, Metodo_Faturamento));
    Q_DadosCedente->Open();
}

bool TF_eDocImpressaoBoleto::ExisteBoletoTitulo(double SequencialTitulo)
{
    // A null scalar means that no row was found, so the constant 1 is enough to prove existence
    // and the PDF itself is not fetched.
    return !db::Query::scalar(BaseDados(),
                              QStringLiteral("SELECT 1 FROM ZORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = :SEQ_BOLETO"),
                              {{QStringLiteral("SEQ_BOLETO"), qint64(SequencialTitulo)}})
                .isNull();
}

// Writes the title's newest stored PDF to the boleto folder and returns its path. An empty result
// means there is no stored boleto or it could not be written; GerarBoleto treats both alike and
// goes on to generate one.
QString TF_eDocImpressaoBoleto::carregarBoleto(double SequencialTitulo)
{
    db::Dataset& q = *qryTituloReceberBoleto;
    q.Close();
    q.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetValue(qint64(SequencialTitulo));
    // Opened outside the try block, so a database error reaches the caller instead of being taken
    // for a missing boleto.
    q.Open();
    if (q.IsEmpty())
        return {};
    try {
        // The stored name is a name only: no folder of it reaches the file system.
        QString nome = NomeArquivoValido(QFileInfo(q.FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString().trimmed()).fileName());
        // An empty name, or one beginning with a dot, is replaced by one built from the title and
        // the clock. Title 1234 gives Tit1234, then the 14 digits of day, month, year, hour,
        // minute and second, then .pdf.
        if (nome.isEmpty() || nome.startsWith(u'.'))
            nome = QStringLiteral("Tit") + text::FloatToStr(SequencialTitulo)
                   + SomenteNumeros(ui::Interaction::instance().now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))
                   + QStringLiteral(".pdf");
        QString caminho = QDir(PastaBoletos()).filePath(nome);
        // Looks for a free name so that a PDF already in the folder is not overwritten, for
        // example by another title whose stored name is the same. With Tit5.pdf taken it tries
        // Tit5-2.pdf, then Tit5-3.pdf. Only the last extension is split off, so a.b.pdf becomes
        // a.b-2.pdf.
        for (int n = 2; QFileInfo::exists(caminho); ++n)
            caminho = QDir(PastaBoletos()).filePath(QFileInfo(nome).completeBaseName() + QStringLiteral("-%1.").arg(n)
                                                    + QFileInfo(nome).suffix());
        QFile arquivo(caminho);
        if (!pasta_.isValid() || !arquivo.open(QIODevice::WriteOnly))
            return {};
        const QByteArray pdf = q.FieldByName(QStringLiteral("BOLETO_IMPRESSO")).Value().toByteArray();
        // A short write, as on a full disk, counts as a failure, so the path of a truncated PDF is
        // not returned.
        if (arquivo.write(pdf) != pdf.size())
            return {};
        return caminho;
    } catch (const std::exception&) {
        return {};
    }
}

// Binds the accounts of the current title, so the result goes stale as soon as the title cursor
// moves and has to be reopened for the next one.
void TF_eDocImpressaoBoleto::reabreAgencia()
{
    db::Dataset& q = *Q_AgenciaBoleto;
    const db::Dataset& t = *Q_Impressao_Boleto_Laser;
    q.Close();
    q.ParamByName(QStringLiteral("seq_conta_corrente_default")).SetValue(t.FieldByName(QStringLiteral("seq_conta_corrente_default")).Value());
    q.ParamByName(QStringLiteral("seq_conta_correspondente")).SetValue(t.FieldByName(QStringLiteral("seq_conta_correspondente")).Value());
    q.Open();
}

// Decides whether the current title can become a boleto before GeraNossoNumero is called, so that
// a refused title does not use up a number. A refusal shows its reason and returns false, which
// lets the run continue with the next title. AbreTitulos must have run, since both the row and
// opcaoValor_ come from it.
bool TF_eDocImpressaoBoleto::tituloAceito(bool laser)
{
    const db::Dataset& t = *Q_Impressao_Boleto_Laser;
    const QString titulo = t.FieldByName(QStringLiteral("NUMERO_TITULO")).AsString().trimmed();
    // Shows the reason with the title's number and returns false, so that each check can refuse in
    // a single return statement.
    const auto recusa = [&](const QString& motivo) {
        erro(QStringLiteral("Título ") + titulo + QStringLiteral(": ") + motivo);
        return false;
    };
    if (t.FieldByName(QStringLiteral("CODIGO_BANCO")).IsNull())
        return recusa(QStringLiteral("não está relacionado a nenhum banco!"));
    // The query has already tried the title's account, the title's default account and the bank's
    // default account, in that order. Null here means that none of them led to an existing
    // account.
    if (t.FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).IsNull())
        return recusa(QStringLiteral("não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!"));
    const int banco = int(t.FieldByName(QStringLiteral("CODIGO_BANCO")).AsInteger());
    // Banks 107 and 741 are looked up under 237, while the refusal below still names the title's
    // own bank.
    const QString bancoPacote = banco == 107 || banco == 741 ? QStringLiteral("237") : QString::number(banco);
    // The CobreBemX component carries the layouts of its own banks.
    if (t.FieldByName(QStringLiteral("UTILIZA_COBREBEMX")).AsInteger() != 1 && !gb::BancoSuportado(bancoPacote))
        return recusa(QStringLiteral("Banco %1 não suportado pela geração local de boletos.").arg(banco));
    try {
        // The results of these two calls are not used. They run for the ErroCodigoBoleto they
        // raise, which turns an unsuitable value or due date into a refusal before a number is
        // taken.
        ValorCodigoBarras(t.FieldByName(QStringLiteral("VALOR")).AsFloat());
        FatorVencimento(vencimento());
    } catch (const ErroCodigoBoleto& e) {
        return recusa(e.mensagem());
    }
    // A title that already has its number takes none from the range.
    if (t.FieldByName(QStringLiteral("NUMERO_TITULO_BANCO")).AsString().trimmed().isEmpty()) {
        const QVariant fim = t.FieldByName(QStringLiteral("NOSSO_NUMERO_FIM")).Value();
        // Reads the last number used afresh for each title, since titles numbered earlier in the
        // run may have moved it on after the dataset was opened. Type "C" keeps the counter on the
        // account, other types on the bank. Before first use it is the start of the range less
        // one: a range starting at 100 gives 99, so the next number is 100.
        const qint64 atual = qint64(db::Query::scalar(
                                        BaseDados(),
                                        t.FieldByName(QStringLiteral("TIPO_NUMERACAO_BOLETO")).AsString() == QLatin1String("C")
                                            ? QStringLiteral("SELECT NVL(NUMERO_BOLETO, NVL(NOSSO_NUMERO_INI, 1) - 1) FROM ZORVA_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :chave")
                                            : QStringLiteral("SELECT NVL(NUMERO_BOLETO, NVL(NOSSO_NUMERO_INI, 1) - 1) FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = :chave"),
                                        {{QStringLiteral("chave"),
                                          t.FieldByName(QStringLiteral("TIPO_NUMERACAO_BOLETO")).AsString() == QLatin1String("C")
                                              ? t.FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value()
                                              : t.FieldByName(QStringLiteral("CODIGO_BANCO")).Value()}})
                                        .toLongLong());
        // Tests the number that would come next. With a range ending at 199, a last number of 198
        // still passes and 199 is refused. A null end means there is no limit.
        if (!fim.isNull() && atual + 1 > fim.toLongLong())
            return recusa(QStringLiteral("A faixa de nosso-número %1 a %2 acabou! Entre em contato com o banco %3.")
                              .arg(t.FieldByName(QStringLiteral("NOSSO_NUMERO_INI")).AsString(), fim.toString())
                              .arg(banco));
    }
    // What the bank's sub-layout asks of the title and the account (carteira, agreement, codes),
    // checked on a trial filling with the title's number, or 1 before it has one (or holds no number).
    if (t.FieldByName(QStringLiteral("UTILIZA_COBREBEMX")).AsInteger() != 1) {
        // The trial filling works through the shared NumeroBoletoTitulo, so the earlier value is
        // kept and put back both after a successful trial and before a refusal.
        const QString numero = NumeroBoletoTitulo;
        const QString atual = t.FieldByName(QStringLiteral("NUMERO_TITULO_BANCO")).AsString().trimmed();
        // A number with other characters in it cannot be used for the trial: 123-4 differs from
        // its digits 1234, so 1 takes its place.
        NumeroBoletoTitulo = atual.isEmpty() || atual != SomenteNumeros(atual) ? QStringLiteral("1") : atual;
        try {
            if (laser) {
                PreencheTituloLaser();
                // The bar code is computed only for the errors it can raise, so that they show up
                // here as a refusal rather than later while printing.
                gbBoleto.CodigoBarra();
            } else {
                PreencheTitulo(opcaoValor_);
            }
        } catch (const gb::ErroBoleto& e) {
            NumeroBoletoTitulo = numero;
            return recusa(e.mensagem());
        }
        NumeroBoletoTitulo = numero;
    }
    return true;
}

// The receivables' range check warns when the range is ending or used up; its answer does not
// stop the generation (a used-up range was refused before numbering).
void TF_eDocImpressaoBoleto::avisoFaixa(const QVariant& banco, const QVariant& conta)
{
    VerificaFaixaNossoNumero(banco, conta);
}

// Has the database package number the title in Seq_Titulo, which must be set first. The number is
// then read back from the table, because the titles dataset was opened earlier and still shows the
// value from before.
void TF_eDocImpressaoBoleto::GeraNossoNumero()
{
    db::Query::run(BaseDados(),
                   QStringLiteral("BEGIN zorva_fin.pkg_titulo_receber.geranossonumero(:p_sequencial_titulo_receber); END;"),
                   {{QStringLiteral("p_sequencial_titulo_receber"), qint64(Seq_Titulo)}});
    NumeroBoletoTitulo = BuscaValorCampo(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), QStringLiteral("NUMERO_TITULO_BANCO"),
                                         QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), QString(), qint64(Seq_Titulo))
                             .toString();
}

// Generates the boleto of the current title and returns its path, or an empty string when the
// homologated parameters diverge. The order matters: the number must exist before the filling, the
// filled boleto is what gets validated, and the PDF and its log come before the notification.
// resultado and imprimeNoFim belong to the caller and may be changed here even when an exception
// leaves the method.
QString TF_eDocImpressaoBoleto::geraBoletoTitulo(const QString& Origem, const QString& Justificativa, bool enviar,
                                                 int OpcaoValor, bool& resultado, bool& imprimeNoFim)
{
    db::Dataset& t = *Q_Impressao_Boleto_Laser;
    Seq_Titulo = t.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsFloat();

    // Opened before the number is taken, so that number and log belong to one unit of work. The
    // commit below is reached only after the notification has been handled; the early return and
    // the exceptions leave before it.
    db::TransactionGuard unidade(BaseDados());
    GeraNossoNumero();
    // When the title has a correspondent account with a bank, the range that matters is that
    // bank's, not the one of the title's bank.
    if (!t.FieldByName(QStringLiteral("BANCO_CORRESPONDENTE")).IsNull())
        avisoFaixa(t.FieldByName(QStringLiteral("BANCO_CORRESPONDENTE")).Value(), t.FieldByName(QStringLiteral("SEQ_CONTA_CORRESPONDENTE")).Value());
    else
        avisoFaixa(t.FieldByName(QStringLiteral("CODIGO_BANCO")).Value(), t.FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value());
    DesviaCobreBemX(unidade);

    PreencheTitulo(OpcaoValor);

    // Cleared for each generated title, so that a divergence found in an earlier title of the run
    // is not carried into this one.
    VDivergenciaHomologacao = false;
    try {
        ValidaHomologacaoBoleto(*this);
    } catch (...) {
        // A validation that fails with an exception may already have found divergences. They are
        // reported to the user before the exception goes on, since the check after this block
        // would not be reached.
        if (ExisteDivergenciaHomologacao())
            mostraDivergencias(*this);
        throw;
    }
    // Covers the validation that finds divergences but returns normally. No PDF is made, and the
    // empty path keeps the title out of the print list.
    if (ExisteDivergenciaHomologacao()) {
        mostraDivergencias(*this);
        return {};
    }

    try {
        QStringList instrucoes;
        // Generating the PDF also fills the instruction lines, which the log then stores with the
        // path, so the two calls cannot be swapped.
        const QString caminho = gbBoleto.GerarPDF(PastaBoletos(), instrucoes);
        GravaLogBoleto(caminho, Origem, Seq_Titulo, t.FieldByName(QStringLiteral("VALOR")).AsFloat(), Justificativa,
                       linhaDigitavel_, linhasMensagem_, localPagamento_, instrucoes);
        resultado = true;
        const ResultadoNotificacao notificacao =
            NotificaEnvioBoleto(Origem == QLatin1String("A") ? QString() : caminho, enviar, Seq_Titulo);
        // Raised inside the try block on purpose: the handler below marks the result as failed and
        // the commit is skipped.
        if (notificacao == ResultadoNotificacao::ErroGravacao)
            throw ui::Abort();
        // For origin "A" a failed notification cancels the final print and the success result, yet
        // the commit still follows, so the numbered and logged boleto is kept. For other origins
        // the failure leaves the result as it is.
        if (notificacao == ResultadoNotificacao::Falhou && Origem == QLatin1String("A")) {
            imprimeNoFim = false;
            resultado = false;
        }
        unidade.commit();
        // Comes after the commit, so the boleto is already stored when this notice is given.
        AvisaContaEmHomologacao();
        return caminho;
    } catch (...) {
        // The flag is a reference to the caller's variable, so it is set before the exception
        // travels on.
        resultado = false;
        throw;
    }
}

// Runs the whole generation and returns true only when the last step went well and no title was
// refused. An empty selection, a first title without bank or account, or an unapproved title ends
// the run with ui::Abort. A title refused later by tituloAceito is merely skipped.
bool TF_eDocImpressaoBoleto::GerarBoleto(const QString& Origem, const QString& Operacao, int OpcaoValor, const QDate& DataBase,
                                         const QString& Justificativa, bool regerar, bool Enviar, bool SomenteLinhaDigitavel)
{
    QStringList boletos;
    bool imprimeNoFim = false;
    bool resultado = true;
    // Kept apart from resultado, because printing at the end overwrites resultado and would hide a
    // refusal.
    bool recusado = false;
    VDivergenciaHomologacao = false;
    semEmail_.clear();

    AbreTitulos(Origem, OpcaoValor, DataBase);
    db::Dataset& t = *Q_Impressao_Boleto_Laser;
    if (t.IsEmpty()) {
        erro(QStringLiteral("Não há boletos a serem impressos!"));
        throw ui::Abort();
    }
    // Looks at the first title only and stops the run if it has no bank or account. Titles further
    // down get the same tests from tituloAceito, and only when they have to be generated. A first
    // title with an authorisation code skips this check.
    if (t.FieldByName(QStringLiteral("SUPPLIER_CODIGO_AUTORIZACAO")).AsString().trimmed().isEmpty()) {
        if (t.FieldByName(QStringLiteral("CODIGO_BANCO")).IsNull()) {
            erro(QStringLiteral("O título referente a nota ") + t.FieldByName(QStringLiteral("nota_saida")).AsString()
                 + QStringLiteral(" não esta relacionado a nenhum banco!"));
            throw ui::Abort();
        }
        if (t.FieldByName(QStringLiteral("Conta_Corrente_Default")).IsNull()) {
            erro(QStringLiteral("Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!"));
            throw ui::Abort();
        }
    }

    for (; !t.Eof(); t.Next()) {
        // A null approval status counts as approved, the same as "A".
        const QString aprovacao = t.FieldByName(QStringLiteral("SITUACAO_APROVACAO")).IsNull()
                                      ? QStringLiteral("A")
                                      : t.FieldByName(QStringLiteral("SITUACAO_APROVACAO")).AsString();
        // Stops at the first unapproved title; boletos committed for the titles before it stay in
        // place. Requests for just the digit line skip this rule.
        if (aprovacao != QLatin1String("A") && !SomenteLinhaDigitavel) {
            erro(QStringLiteral("Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de Notas de Saída não autorizada!"));
            throw ui::Abort();
        }
        const double titulo = t.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsFloat();
        bool enviar = Enviar;
        bool coleta = true;
        // When sending was requested for origin "A" and the collection type does not issue boletos
        // on invoicing, the title still goes through loading or generation, but it is neither sent
        // nor added to the print list.
        if (Origem == QLatin1String("A") && Enviar && t.FieldByName(QStringLiteral("NAO_EMITE_BOLETO_FATURAMENTO")).AsInteger() == 1) {
            enviar = false;
            coleta = false;
        } else if (FEnviaBoletoApenasSeNaoExistir == 1) {
            // Asked before the title is processed, so that a boleto generated further down in this
            // pass does not count as already existing.
            coleta = !ExisteBoletoTitulo(titulo);
            imprimeNoFim = coleta;
        } else {
            imprimeNoFim = true;
        }
        // These texts are filled per title; clearing them keeps the branch data and remarks of the
        // previous title out of the next boleto.
        V_DadosAgenciaBoleto.clear();
        V_PostoAgencia.clear();
        V_ObservacaoBoleto.clear();
        // A title with an authorisation code reuses its stored boleto even when the caller asked
        // for a new one. It is generated only if no stored copy can be loaded.
        if (!t.FieldByName(QStringLiteral("SUPPLIER_CODIGO_AUTORIZACAO")).AsString().trimmed().isEmpty())
            regerar = false;

        QString caminho;
        bool encontrado = false;
        if (!regerar) {
            caminho = carregarBoleto(titulo);
            encontrado = !caminho.isEmpty();
            // Only the stored boleto is notified here. A new one is notified inside
            // geraBoletoTitulo, so a title does not go through both.
            if (encontrado && Operacao == QLatin1String("N")) {
                if (GerarNotificacaoEnvioBoleto(caminho, enviar, titulo)) {
                    resultado = true;
                } else {
                    imprimeNoFim = false;
                    regerar = false;
                    resultado = false;
                }
            } else if (encontrado) {
                resultado = true;
            }
        }
        // Also entered when a stored boleto exists but could not be written to the folder, as
        // carregarBoleto returns an empty path for that too.
        if (regerar || !encontrado) {
            caminho.clear();
            // The check comes first because geraBoletoTitulo starts by taking a number. After a
            // refusal the path stays empty and the loop moves on.
            if (tituloAceito())
                caminho = geraBoletoTitulo(Origem, Justificativa, enviar, OpcaoValor, resultado, imprimeNoFim);
            else
                recusado = true;
        }
        // The path is empty after a refusal or a divergence, so only titles with a PDF file reach
        // the print list.
        if (coleta && !caminho.isEmpty())
            boletos << caminho;
    }
    AvisaTitulosSemEmail();
    // Prints the collected files in one go, and the outcome of the print replaces the result
    // gathered in the loop. Any nonzero Faturamento suppresses this print and leaves the loop's
    // result standing.
    if (imprimeNoFim && Faturamento == 0)
        resultado = ImprimeBoletosGerados(boletos);
    // A refused title was told to the user; the caller must not report the run as complete.
    return resultado && !recusado;
}

} // namespace zorva
