/*
 * Maintains the payments of one ID_CTE with their components and instalments, from SQL and row
 * rules to the dialog that edits them. ConfiguraConsultaPagamentoFrete prepares a query owned by
 * the caller, and ExecutaPagamentoFrete runs the dialog on it. The dialog opens two child queries
 * for the current payment, saves that payment before a child is added, and edits children in
 * dialogs of their own. Rules on a single row run in BeforePost; totals across the three tables
 * are checked on closing, against the database. On screen, entering a bank code clears CNPJ_EPEF,
 * and the reverse.
 */
#include "U_PagamentoFreteCTe_Detalhe.h"

#include "LinhasCte.h"
#include "U_CompPagFreteCTe.h"
#include "U_CteApoio.h"
#include "U_InfoPagPrazoCTe.h"

#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "shell/U_Rotinas.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <optional>

namespace zorva {

TF_PagamentoFreteCTe_Detalhe* F_PagamentoFreteCTe_Detalhe = nullptr;

namespace {

// The left joins keep a payment whose bank or responsible party has no matching row; NOME_BANCO or
// FANTASIA is then null. These two and DESC_PAGAMENTO are for display, so the insert and the
// update leave them out. VALOR_TOTAL_FRETE has no NVL, unlike the other amounts: a missing total
// stays null and BeforePost can refuse it.
const QString kSqlPagamentos = QStringLiteral(
    "SELECT P.ID_CTE_PAGAMENTO_FRETE, P.ID_CTE, P.ID_RESPONSAVEL_PAGAMENTO, P.TIPO_PAGAMENTO, P.VALOR_TOTAL_FRETE,\n"
    "       P.CNPJ_EPEF, P.CODIGO_BANCO, P.AGENCIA, P.DIGITO_AGENCIA, P.CHAVE_PIX,\n"
    "       NVL(P.VALOR_CONTRATO, 0) VALOR_CONTRATO, NVL(P.VALOR_ADIANTAMENTO, 0) VALOR_ADIANTAMENTO,\n"
    "       NVL(P.TRANSPORTE_ALTO_DESEMPENHO, 0) TRANSPORTE_ALTO_DESEMPENHO,\n"
    "       NVL(P.PERMITE_ANTECIPAR_ADIANTAMENTO, 0) PERMITE_ANTECIPAR_ADIANTAMENTO,\n"
    "       NVL(P.ANTECIPACAO_PARCELA, '0') ANTECIPACAO_PARCELA,\n"
    "       E.FANTASIA,\n"
    "       DECODE(P.TIPO_PAGAMENTO, 0, 'Pagamento a Vista', 1, 'Pagamento a Prazo') DESC_PAGAMENTO,\n"
    "       B.NOME NOME_BANCO\n"
    "  FROM ZORVA_FIS.CTE_PAGAMENTO_FRETE P\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.ID_RESPONSAVEL_PAGAMENTO\n"
    "  LEFT JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = P.CODIGO_BANCO\n"
    " WHERE P.ID_CTE = :ID_CTE\n"
    " ORDER BY P.ID_CTE_PAGAMENTO_FRETE");

// The key is a parameter because AfterInsert has already drawn it from the sequence. NVL mirrors
// the select, so a null amount or flag is stored as its default.
const QString kInserePagamento = QStringLiteral(
    "INSERT INTO ZORVA_FIS.CTE_PAGAMENTO_FRETE\n"
    "  (ID_CTE_PAGAMENTO_FRETE, ID_CTE, ID_RESPONSAVEL_PAGAMENTO, TIPO_PAGAMENTO, VALOR_TOTAL_FRETE, CNPJ_EPEF,\n"
    "   CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA, CHAVE_PIX, VALOR_CONTRATO, VALOR_ADIANTAMENTO,\n"
    "   TRANSPORTE_ALTO_DESEMPENHO, PERMITE_ANTECIPAR_ADIANTAMENTO, ANTECIPACAO_PARCELA)\n"
    "VALUES\n"
    "  (:ID_CTE_PAGAMENTO_FRETE, :ID_CTE, :ID_RESPONSAVEL_PAGAMENTO, :TIPO_PAGAMENTO, :VALOR_TOTAL_FRETE, :CNPJ_EPEF,\n"
    "   :CODIGO_BANCO, :AGENCIA, :DIGITO_AGENCIA, :CHAVE_PIX, NVL(:VALOR_CONTRATO, 0), NVL(:VALOR_ADIANTAMENTO, 0),\n"
    "   NVL(:TRANSPORTE_ALTO_DESEMPENHO, 0), NVL(:PERMITE_ANTECIPAR_ADIANTAMENTO, 0), NVL(:ANTECIPACAO_PARCELA, '0'))");

// Neither the key nor ID_CTE is in the SET list, so an edited payment keeps its owner and its
// child rows stay attached.
const QString kAlteraPagamento = QStringLiteral(
    "UPDATE ZORVA_FIS.CTE_PAGAMENTO_FRETE\n"
    "   SET ID_RESPONSAVEL_PAGAMENTO = :ID_RESPONSAVEL_PAGAMENTO, TIPO_PAGAMENTO = :TIPO_PAGAMENTO,\n"
    "       VALOR_TOTAL_FRETE = :VALOR_TOTAL_FRETE, CNPJ_EPEF = :CNPJ_EPEF, CODIGO_BANCO = :CODIGO_BANCO,\n"
    "       AGENCIA = :AGENCIA, DIGITO_AGENCIA = :DIGITO_AGENCIA, CHAVE_PIX = :CHAVE_PIX,\n"
    "       VALOR_CONTRATO = NVL(:VALOR_CONTRATO, 0), VALOR_ADIANTAMENTO = NVL(:VALOR_ADIANTAMENTO, 0),\n"
    "       TRANSPORTE_ALTO_DESEMPENHO = NVL(:TRANSPORTE_ALTO_DESEMPENHO, 0),\n"
    "       PERMITE_ANTECIPAR_ADIANTAMENTO = NVL(:PERMITE_ANTECIPAR_ADIANTAMENTO, 0),\n"
    "       ANTECIPACAO_PARCELA = NVL(:ANTECIPACAO_PARCELA, '0')\n"
    " WHERE ID_CTE_PAGAMENTO_FRETE = :OLD_ID_CTE_PAGAMENTO_FRETE");

const QString kExcluiPagamento = QStringLiteral(
    "DELETE FROM ZORVA_FIS.CTE_PAGAMENTO_FRETE WHERE ID_CTE_PAGAMENTO_FRETE = :OLD_ID_CTE_PAGAMENTO_FRETE");

// The inner join lists a component only when its TIPO_COMPONENTE is in the view. The parameter is
// called ID_PAGAMENTO_FRETE, while the instalments use ID_CTE_PAGAMENTO_FRETE; FormShow pairs each
// query with its own name, so a rename here has to be made there too.
const QString kSqlComponentes = QStringLiteral(
    "SELECT C.ID_CTE_COMPONENTES_PAG, C.ID_CTE_PAGAMENTO_FRETE, C.TIPO_COMPONENTE, C.VALOR_COMPONENTE, C.DESCRICAO,\n"
    "       C.VALOR_CONTRATO, C.TRANSP_ALTO_DESEMPENHO, T.CODIGO || ' - ' || T.DESCRICAO DESC_TIPO_COMPONENTE\n"
    "  FROM ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE C\n"
    "  JOIN ZORVA_FIS.V_TIPO_COMPONENTE_FRETE T ON T.CODIGO = C.TIPO_COMPONENTE\n"
    " WHERE C.ID_CTE_PAGAMENTO_FRETE = :ID_PAGAMENTO_FRETE\n"
    " ORDER BY C.ID_CTE_COMPONENTES_PAG");

const QString kInsereComponente = QStringLiteral(
    "INSERT INTO ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE\n"
    "  (ID_CTE_COMPONENTES_PAG, ID_CTE_PAGAMENTO_FRETE, TIPO_COMPONENTE, VALOR_COMPONENTE, DESCRICAO, VALOR_CONTRATO,\n"
    "   TRANSP_ALTO_DESEMPENHO)\n"
    "VALUES\n"
    "  (:ID_CTE_COMPONENTES_PAG, :ID_CTE_PAGAMENTO_FRETE, :TIPO_COMPONENTE, :VALOR_COMPONENTE, :DESCRICAO,\n"
    "   :VALOR_CONTRATO, :TRANSP_ALTO_DESEMPENHO)");

// ID_CTE_PAGAMENTO_FRETE is written only on insert: an edit can't move a component to another
// payment.
const QString kAlteraComponente = QStringLiteral(
    "UPDATE ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE\n"
    "   SET TIPO_COMPONENTE = :TIPO_COMPONENTE, VALOR_COMPONENTE = :VALOR_COMPONENTE, DESCRICAO = :DESCRICAO,\n"
    "       VALOR_CONTRATO = :VALOR_CONTRATO, TRANSP_ALTO_DESEMPENHO = :TRANSP_ALTO_DESEMPENHO\n"
    " WHERE ID_CTE_COMPONENTES_PAG = :OLD_ID_CTE_COMPONENTES_PAG");

const QString kExcluiComponente = QStringLiteral(
    "DELETE FROM ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE WHERE ID_CTE_COMPONENTES_PAG = :OLD_ID_CTE_COMPONENTES_PAG");

// The key breaks ties, so two instalments due on the same day keep the same order each time the
// query is opened.
const QString kSqlParcelas = QStringLiteral(
    "SELECT ID_CTE_PAGAMENTO_PRAZO, ID_CTE_PAGAMENTO_FRETE, DATA_VENCIMENTO, VALOR_CONTRATO\n"
    "  FROM ZORVA_FIS.CTE_PAGAMENTO_PRAZO\n"
    " WHERE ID_CTE_PAGAMENTO_FRETE = :ID_CTE_PAGAMENTO_FRETE\n"
    " ORDER BY DATA_VENCIMENTO, ID_CTE_PAGAMENTO_PRAZO");

const QString kInsereParcela = QStringLiteral(
    "INSERT INTO ZORVA_FIS.CTE_PAGAMENTO_PRAZO (ID_CTE_PAGAMENTO_PRAZO, ID_CTE_PAGAMENTO_FRETE, DATA_VENCIMENTO,\n"
    "  VALOR_CONTRATO)\n"
    "VALUES (:ID_CTE_PAGAMENTO_PRAZO, :ID_CTE_PAGAMENTO_FRETE, :DATA_VENCIMENTO, :VALOR_CONTRATO)");

const QString kAlteraParcela = QStringLiteral(
    "UPDATE ZORVA_FIS.CTE_PAGAMENTO_PRAZO SET DATA_VENCIMENTO = :DATA_VENCIMENTO, VALOR_CONTRATO = :VALOR_CONTRATO\n"
    " WHERE ID_CTE_PAGAMENTO_PRAZO = :OLD_ID_CTE_PAGAMENTO_PRAZO");

const QString kExcluiParcela = QStringLiteral(
    "DELETE FROM ZORVA_FIS.CTE_PAGAMENTO_PRAZO WHERE ID_CTE_PAGAMENTO_PRAZO = :OLD_ID_CTE_PAGAMENTO_PRAZO");

const QString kSqlTiposPagamento = QStringLiteral(
    "SELECT CODIGO, CODIGO || ' - ' || DESCRICAO DESCRICAO FROM ZORVA_FIS.V_TIPO_PAGAMENTO_FRETE ORDER BY CODIGO");

// A fixed list that needs no table. The codes are text because ANTECIPACAO_PARCELA is declared as
// a one-character string field, and '0' is also the default used by AfterInsert and by the NVL
// calls.
const QString kSqlAntecipacaoParcela = QStringLiteral(
    "SELECT '0' CODIGO, 'Não permite antecipar ' DESCRICAO FROM DUAL\n"
    "UNION ALL SELECT '1', 'Permite antecipar as parcelas' FROM DUAL\n"
    "UNION ALL SELECT '2', 'Permite antecipar as parcelas mediante confirmação' FROM DUAL");

const QString kPesquisaEntidade = QStringLiteral(
    "SELECT ID_ENTIDADE \"Código\", NOME \"Nome\", FANTASIA \"Nome Fantasia\" FROM ZORVA_VEN.ENTIDADE "
    "ORDER BY ID_ENTIDADE");
const QString kPesquisaBanco =
    QStringLiteral("SELECT CODIGO_BANCO \"Código\", NOME \"Nome\" FROM ZORVA_FIN.BANCO ORDER BY CODIGO_BANCO");

// SUM over no rows is null, so the outer NVL makes a payment without components total 0, a number
// that can be compared with the contract value.
const QString kSomaComponentes = QStringLiteral(
    "SELECT NVL(SUM(NVL(VALOR_COMPONENTE, 0)), 0) FROM ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE\n"
    " WHERE ID_CTE_PAGAMENTO_FRETE = :ID");
const QString kContaParcelas =
    QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CTE_PAGAMENTO_PRAZO WHERE ID_CTE_PAGAMENTO_FRETE = :ID");
const QString kSomaParcelas = QStringLiteral(
    "SELECT NVL(SUM(NVL(VALOR_CONTRATO, 0)), 0) FROM ZORVA_FIS.CTE_PAGAMENTO_PRAZO WHERE ID_CTE_PAGAMENTO_FRETE = :ID");
// Counts the other instalments of the payment that fall due after the given date. The instalment
// being checked is left out by its key, otherwise its own stored date could block moving it to an
// earlier day.
const QString kVencimentoPosterior = QStringLiteral(
    "SELECT COUNT(*) FROM ZORVA_FIS.CTE_PAGAMENTO_PRAZO\n"
    " WHERE ID_CTE_PAGAMENTO_FRETE = :ID_PAGAMENTO AND ID_CTE_PAGAMENTO_PRAZO <> :ID_PARCELA\n"
    "   AND DATA_VENCIMENTO > :VENCIMENTO");

// Same code as in the DECODE of kSqlPagamentos, where 0 is payment at sight and 1 payment in
// instalments; the two must stay in step.
constexpr int kTipoAPrazo = 1;
// The component type that can't be posted without a DESCRICAO. It is text because the comparison
// uses AsString.
const QString kOutros = QStringLiteral("99");

// Asks the database and not the open datasets, so an edit that is still unsaved in a dataset
// doesn't count in the sums and counts built on it.
QVariant escalar(const QString& sql, const ParametrosConsulta& parametros)
{
    return db::Query::scalar(BaseDados(), sql, parametros);
}

// Money agrees to the cent.
bool confere(double esperado, double obtido)
{
    // Rounding the difference first removes the binary noise left by adding amounts. A difference
    // of one cent still passes: 1000.00 against 999.99 gives 0.01 and agrees, while 1000.00
    // against 999.98 gives 0.02 and doesn't.
    return qAbs(ArredondaCasas(2, esperado - obtido)) <= 0.01;
}

bool ehTipo(const QVariant& tipo, int codigo)
{
    // A null QVariant converts to 0, which is the code of payment at sight. Without the null test,
    // a payment with no type chosen yet would be handled as type 0.
    return !tipo.isNull() && tipo.toInt() == codigo;
}

// The value of `coluna` of the row whose key is `valor`; nothing when there is no such row (a
// row whose column is empty gives an empty value).
std::optional<QVariant> valorPorChave(const QString& tabela, const QString& coluna, const QString& chave,
                                      const QVariant& valor)
{
    // The key column is looked up first because a null answer for `coluna` alone could mean either
    // a missing row or an empty column. The callers need the difference: the first is an error to
    // show, the second just leaves the name empty.
    if (BuscaValorCampo(tabela, chave, chave, QString(), valor).isNull())
        return std::nullopt;
    return BuscaValorCampo(tabela, coluna, chave, QString(), valor);
}

void declaraValor(db::Dataset& consulta, const QString& campo)
{
    // The query may come from a caller that has already declared the field; that field and its
    // format are then left alone.
    if (!consulta.FindField(campo))
        consulta.AddField(campo, db::FieldType::Float).SetDisplayFormat(QStringLiteral(",0.00"));
}

// Row rules of the payment query, kept outside the dialog so that they also hold for a row
// inserted, posted or deleted while no dialog is open. The editor is used just to read values for
// new rows.
class RegrasPagamentoFrete {
public:
    explicit RegrasPagamentoFrete(EditorPagamentoFrete editor) : editor_(std::move(editor)) {}

    void Q_PagamentoFreteAfterInsert(db::Dataset& DataSet) const
    {
        // The key is drawn at insert and not at post, so it is already in the row when components
        // and instalments copy it as their link.
        DataSet.FieldByName(QStringLiteral("ID_CTE_PAGAMENTO_FRETE"))
            .SetValue(ProximoValorSequencia(QStringLiteral("ZORVA_FIS.SQ_CTE_PAGAMENTO_FRETE")));
        DataSet.FieldByName(QStringLiteral("ID_CTE")).SetValue(editor_.Cte(QStringLiteral("ID_CTE")));
        DataSet.FieldByName(QStringLiteral("ID_RESPONSAVEL_PAGAMENTO"))
            .SetValue(editor_.Cte(QStringLiteral("EMITENTE_ID_ENTIDADE")));
        // The zeros match the NVL defaults of the SQL. For VALOR_CONTRATO the 0 is only a starting
        // point: BeforePost wants more than zero, so a new payment can't be posted until the user
        // enters the amount.
        for (const char* coluna : {"VALOR_CONTRATO", "VALOR_ADIANTAMENTO", "TRANSPORTE_ALTO_DESEMPENHO",
                                   "PERMITE_ANTECIPAR_ADIANTAMENTO"})
            DataSet.FieldByName(QLatin1String(coluna)).SetValue(0);
        DataSet.FieldByName(QStringLiteral("ANTECIPACAO_PARCELA")).SetValue(QStringLiteral("0"));
    }

    // Decides which payment data may go together. Without CNPJ_EPEF, bank and agency are both
    // required, unless a PIX key is given, when one of the two is enough. With CNPJ_EPEF, the
    // number must be valid, a PIX key is required, and bank and agency may not both be filled. The
    // order of the checks decides which message the user sees first when several rules are broken.
    void Q_PagamentoFreteBeforePost(db::Dataset& DataSet) const
    {
        const auto campo = [&DataSet](const char* nome) -> db::Field& {
            return DataSet.FieldByName(QLatin1String(nome));
        };
        exige(!campo("ID_RESPONSAVEL_PAGAMENTO").IsNull(),
              "É necessário informar o Responsável Pagamento. Por favor, verifique!");
        exige(!campo("TIPO_PAGAMENTO").IsNull(), "É necessário informar o Tipo do Pagamento. Por favor, verifique!");
        exige(!campo("VALOR_TOTAL_FRETE").IsNull(),
              "É necessário informar o Valor Total do Frete. Por favor, verifique!");
        const bool semBanco = EmBranco(campo("CODIGO_BANCO"));
        const bool semAgencia = EmBranco(campo("AGENCIA"));
        const bool semCnpj = EmBranco(campo("CNPJ_EPEF"));
        const bool semPix = EmBranco(campo("CHAVE_PIX"));
        exige(!(semBanco && semAgencia && campo("CNPJ_EPEF").IsNull()),
              "É necessário informar o CNPJ da IPEF. Por favor, verifique!");
        exige(semBanco || semAgencia || semCnpj,
              "Atenção! O Campo \"CNPJ da IPEF\" só deverá ser informado quando os campo \"Banco\" e \"Agencia\" "
              "não forem informados. ");
        // Example: a bank with no agency and no CNPJ_EPEF passes the two checks above. With a PIX
        // key it is accepted; without one it stops here at the agency message.
        if (semPix) {
            exige(!(campo("CODIGO_BANCO").IsNull() && semCnpj),
                  "É obrigatório informar o Código do Banco. Por favor, verifique!");
            exige(!(semAgencia && semCnpj), "É obrigatório informar a Agência. Por favor, verifique!");
        }
        exige(semCnpj || !semPix,
              "Atenção! Quando o campo \"CNPJ da IPEF\" for informado é necessário informar o campo \"Chave PIX\".");
        exige(semCnpj || CNPJValido(campo("CNPJ_EPEF").AsString()), "CNPJ Inválido. Por favor, verifique!");
        exige(!campo("VALOR_CONTRATO").IsNull(), "É necessário informar o Valor Contrato. Por favor, verifique!");
        exige(campo("VALOR_CONTRATO").AsFloat() > 0,
              "É necessário que o Valor Contrato seja Maior que Zero. Por favor, verifique!");
    }

    // The payment's own delete statement touches one table, so its components and instalments are
    // removed first. Being static, it needs no editor and can be assigned to BeforeDelete as a
    // plain function pointer.
    static void Q_PagamentoFreteBeforeDelete(db::Dataset& DataSet)
    {
        ExcluiDetalhesPagamentoFrete(DataSet.FieldByName(QStringLiteral("ID_CTE_PAGAMENTO_FRETE")).Value());
    }

private:
    static void exige(bool atende, const char* mensagem)
    {
        // The messages are narrow literals with accented letters, so they have to be decoded as
        // UTF-8 to show correctly.
        if (!atende)
            Recusa(QString::fromUtf8(mensagem), ui::mtError);
    }

    EditorPagamentoFrete editor_;
};

} // namespace

// Turns a plain query into the payment query: statements, declared fields and row rules. The query
// and its update object stay the caller's. AfterInsert, BeforePost and BeforeDelete are assigned,
// not chained, so handlers set earlier on the query are replaced.
void ConfiguraConsultaPagamentoFrete(db::Dataset& consulta, db::UpdateSql& atualizacao, EditorPagamentoFrete editor)
{
    DefineGrupo(consulta, atualizacao, {{kSqlPagamentos}, kInserePagamento, kAlteraPagamento, kExcluiPagamento});
    for (const char* valor : {"VALOR_TOTAL_FRETE", "VALOR_CONTRATO", "VALOR_ADIANTAMENTO"})
        declaraValor(consulta, QLatin1String(valor));
    for (const char* chave : {"TRANSPORTE_ALTO_DESEMPENHO", "PERMITE_ANTECIPAR_ADIANTAMENTO"})
        if (!consulta.FindField(QLatin1String(chave)))
            consulta.AddField(QLatin1String(chave), db::FieldType::Integer);
    if (!consulta.FindField(QStringLiteral("ANTECIPACAO_PARCELA")))
        consulta.AddField(QStringLiteral("ANTECIPACAO_PARCELA"), db::FieldType::String, 1);
    // Both lambdas hold the same rules object through the shared pointer, which keeps it alive for
    // as long as the query keeps the handlers, after this function has returned.
    const auto regras = std::make_shared<RegrasPagamentoFrete>(std::move(editor));
    consulta.AfterInsert = [regras](db::Dataset& ds) { regras->Q_PagamentoFreteAfterInsert(ds); };
    consulta.BeforePost = [regras](db::Dataset& ds) { regras->Q_PagamentoFreteBeforePost(ds); };
    consulta.BeforeDelete = &RegrasPagamentoFrete::Q_PagamentoFreteBeforeDelete;
}

// Works by statement on the payment id and needs no open child query. A child query that is open
// at the time keeps showing the deleted rows until it is reopened. A null id matches nothing,
// since a comparison with null is never true in SQL.
void ExcluiDetalhesPagamentoFrete(const QVariant& idPagamento)
{
    const std::vector<std::pair<QString, QVariant>> id{{QStringLiteral("ID"), idPagamento}};
    db::Query::run(BaseDados(),
                   QStringLiteral("DELETE FROM ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE WHERE id_cte_pagamento_frete = :ID"),
                   id);
    db::Query::run(BaseDados(),
                   QStringLiteral("DELETE FROM ZORVA_FIS.CTE_PAGAMENTO_PRAZO WHERE id_cte_pagamento_frete = :ID"), id);
}

// The order of the steps matters. DS_PagamentoFrete and the sources made by criaConsultas must
// exist before the header and the grids bind to them, and ligaEventos comes after the pages
// because it dereferences their buttons and grids. The payment query stays the caller's; the
// dialog just points a data source at it.
TF_PagamentoFreteCTe_Detalhe::TF_PagamentoFreteCTe_Detalhe(QWidget* owner, db::Dataset& Q_PagamentoFrete,
                                                           const QString& MASK_CNPJ)
    : TF_DetailGrid5(owner, QStringLiteral("F_PagamentoFreteCTe_Detalhe")), MASK_CNPJ_(MASK_CNPJ)
{
    setCaption(QStringLiteral("Detalhes Pagamento de Frete"));
    DS_PagamentoFrete = new db::DataSource(this);
    DS_PagamentoFrete->setObjectName(QStringLiteral("DS_PagamentoFrete"));
    DS_PagamentoFrete->SetDataSet(&Q_PagamentoFrete);
    criaConsultas();
    criaCabecalho();
    criaPaginas();
    ligaEventos();
    pgcPagamento->setActivePage(tbsComponentes);
    // This list is constant, so opening it once is enough. The payment types come from the
    // database and are reopened on each FormShow.
    Q_AntecipacaoParcela->Open();
    DBEResponsavel->setFocus();
    FormCreate(this);
}

// Creates the queries without opening them: both child queries need the payment key as parameter,
// which FormShow supplies. Helper objects get the dialog as parent and are destroyed with it.
void TF_PagamentoFreteCTe_Detalhe::criaConsultas()
{
    const auto fonte = [this](db::Dataset* consulta, const QString& nome) {
        auto* ds = new db::DataSource(this);
        ds->setObjectName(nome);
        ds->SetDataSet(consulta);
        return ds;
    };
    const auto atualizacao = [this](const QString& nome) {
        auto* upd = new db::UpdateSql(this);
        upd->setObjectName(nome);
        return upd;
    };
    Q_TipoPagamento = CriaConsultaTela(this, QStringLiteral("Q_TipoPagamento"), kSqlTiposPagamento);
    DS_TipoPagamento = fonte(Q_TipoPagamento, QStringLiteral("DS_TipoPagamento"));
    Q_AntecipacaoParcela = CriaConsultaTela(this, QStringLiteral("Q_AntecipacaoParcela"), kSqlAntecipacaoParcela);
    DS_AntecipacaoParcela = fonte(Q_AntecipacaoParcela, QStringLiteral("DS_AntecipacaoParcela"));

    // Created with empty SQL because DefineGrupo receives the select together with the insert,
    // update and delete that belong to it.
    Q_ComponentesPagFrete = CriaConsultaTela(this, QStringLiteral("Q_ComponentesPagFrete"), QString());
    UPD_ComponentesPagFrete = atualizacao(QStringLiteral("UPD_ComponentesPagFrete"));
    DefineGrupo(*Q_ComponentesPagFrete, *UPD_ComponentesPagFrete,
                {{kSqlComponentes}, kInsereComponente, kAlteraComponente, kExcluiComponente});
    declaraValor(*Q_ComponentesPagFrete, QStringLiteral("VALOR_COMPONENTE"));
    declaraValor(*Q_ComponentesPagFrete, QStringLiteral("VALOR_CONTRATO"));
    DS_ComponentesPagFrete = fonte(Q_ComponentesPagFrete, QStringLiteral("DS_ComponentesPagFrete"));

    Q_InformacoesPagPrazo = CriaConsultaTela(this, QStringLiteral("Q_InformacoesPagPrazo"), QString());
    UPD_InformacoesPagPrazo = atualizacao(QStringLiteral("UPD_InformacoesPagPrazo"));
    DefineGrupo(*Q_InformacoesPagPrazo, *UPD_InformacoesPagPrazo,
                {{kSqlParcelas}, kInsereParcela, kAlteraParcela, kExcluiParcela});
    declaraValor(*Q_InformacoesPagPrazo, QStringLiteral("VALOR_CONTRATO"));
    // No FindField test is needed as in declaraValor: the query was created a few lines above and
    // this field hasn't been declared on it yet.
    Q_InformacoesPagPrazo->AddField(QStringLiteral("DATA_VENCIMENTO"), db::FieldType::DateTime)
        .SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    DS_InformacoesPagPrazo = fonte(Q_InformacoesPagPrazo, QStringLiteral("DS_InformacoesPagPrazo"));
}

// Binds the controls to DS_PagamentoFrete, so they work on the payment's current row and not on a
// copy. The two lookups also take a second source, which supplies the list to choose from.
// DBTResponsavel and DBTBanco show joined columns, which DBEResponsavelExit and DBEBancoExit
// refresh when the code changes.
void TF_PagamentoFreteCTe_Detalhe::criaCabecalho()
{
    FichaCampos campos = FichaCampos::DoFormulario(*this);
    QWidget* painel = campos.painel();
    const auto edit = [this, painel](const char* nome, const char* campo) {
        return CampoDados(painel, QLatin1String(nome), DS_PagamentoFrete, QLatin1String(campo));
    };
    const auto lookup = [this, painel](const char* nome, const char* campo, db::DataSource* lista) {
        return ListaDados(painel, QLatin1String(nome), DS_PagamentoFrete, QLatin1String(campo), lista);
    };
    const auto caixa = [this, painel](const char* nome, const char* campo, const QString& legenda) {
        return MarcaDados(painel, QLatin1String(nome), legenda, DS_PagamentoFrete, QLatin1String(campo));
    };
    DBEResponsavel = edit("DBEResponsavel", "ID_RESPONSAVEL_PAGAMENTO");
    B_Entidade = BotaoPesquisa(painel, QStringLiteral("B_Entidade"));
    DBTResponsavel = TextoDados(painel, QStringLiteral("DBTResponsavel"), DS_PagamentoFrete, QStringLiteral("FANTASIA"));
    DBLK_TipoPagamento = lookup("DBLK_TipoPagamento", "TIPO_PAGAMENTO", DS_TipoPagamento);
    DBEValorTotalFrete = edit("DBEValorTotalFrete", "VALOR_TOTAL_FRETE");
    DBECNPJ = edit("DBECNPJ", "CNPJ_EPEF");
    DBEBanco = edit("DBEBanco", "CODIGO_BANCO");
    B_Banco = BotaoPesquisa(painel, QStringLiteral("B_Banco"));
    DBTBanco = TextoDados(painel, QStringLiteral("DBTBanco"), DS_PagamentoFrete, QStringLiteral("NOME_BANCO"));
    DBEAgencia = edit("DBEAgencia", "AGENCIA");
    DBEDigito = edit("DBEDigito", "DIGITO_AGENCIA");
    DBEChavePix = edit("DBEChavePix", "CHAVE_PIX");
    DBEChavePix->setMaxLength(60);
    DBEValorContrato = edit("DBEValorContrato", "VALOR_CONTRATO");
    DBEVALORADIANTAMENTO = edit("DBEVALORADIANTAMENTO", "VALOR_ADIANTAMENTO");
    chkTransporteAltoDesempenho = caixa("chkTransporteAltoDesempenho", "TRANSPORTE_ALTO_DESEMPENHO",
                                        QStringLiteral("Operação de Transporte de Alto Desempenho"));
    chkPermiteAnteciparAdiantamento = caixa("chkPermiteAnteciparAdiantamento", "PERMITE_ANTECIPAR_ADIANTAMENTO",
                                            QStringLiteral("Permite antecipar o Adiantamento"));
    DBLK_AntecipacaoParcela = lookup("DBLK_AntecipacaoParcela", "ANTECIPACAO_PARCELA", DS_AntecipacaoParcela);

    campos.linha(QStringLiteral("Responsável Pagamento"), {DBEResponsavel, B_Entidade, DBTResponsavel});
    campos.linha(QStringLiteral("Tipo Pagamento"), {DBLK_TipoPagamento});
    campos.linha(QStringLiteral("Valor Total do Frete"), {DBEValorTotalFrete});
    campos.linha(QStringLiteral("Banco"), {DBEBanco, B_Banco, DBTBanco});
    campos.linha(QStringLiteral("Agência"), {DBEAgencia, DBEDigito});
    campos.linha(QStringLiteral("CNPJ da IPEF"), {DBECNPJ});
    campos.linha(QStringLiteral("Chave PIX"), {DBEChavePix});
    campos.linha(QStringLiteral("Valor Contrato"), {DBEValorContrato});
    campos.linha(QStringLiteral("Valor Adiantamento"), {DBEVALORADIANTAMENTO, chkPermiteAnteciparAdiantamento});
    campos.linha(QStringLiteral("Antecipação Parcela"), {DBLK_AntecipacaoParcela});
    campos.inteira(chkTransporteAltoDesempenho);
}

void TF_PagamentoFreteCTe_Detalhe::criaPaginas()
{
    pgcPagamento = new ui::TPageControl(this, QStringLiteral("pgcPagamento"));
    FormColumn(*this).addWidget(pgcPagamento, 1);
    // Builds one tab with a button bar above a grid, and hands the grid and buttons back through
    // `grade` and `saida`. Captions are matched to buttons by position, so `botoes` must name add,
    // modify and delete in that order and hold no more than three names, the size of the caller's
    // array. The grid is read-only because rows are edited in the child dialogs.
    const auto pagina = [this](const QString& nome, const QString& legenda, db::DataSource* fonte,
                               const QString& nomeGrade, std::initializer_list<const char*> botoes,
                               ui::TcxGrid*& grade, ui::TSpeedButton** saida) {
        auto* aba = new ui::TTabSheet(pgcPagamento, nome, legenda);
        auto* coluna = new QVBoxLayout(aba);
        auto* barra = new QHBoxLayout;
        const QStringList legendas = {QStringLiteral("&Adiciona"), QStringLiteral("&Modifica"),
                                      QStringLiteral("&Exclui")};
        int i = 0;
        for (const char* botao : botoes) {
            saida[i] = new ui::TSpeedButton(aba, QLatin1String(botao), legendas[i]);
            barra->addWidget(saida[i++]);
        }
        barra->addStretch();
        grade = new ui::TcxGrid(aba, nomeGrade);
        grade->setDataSource(fonte);
        grade->setReadOnly(true);
        grade->setRowSelect(true);
        coluna->addLayout(barra);
        coluna->addWidget(grade);
        return aba;
    };
    ui::TSpeedButton* componentes[3];
    tbsComponentes = pagina(QStringLiteral("tbsComponentes"), QStringLiteral("Componentes do Pagamento do Frete"),
                            DS_ComponentesPagFrete, QStringLiteral("grdComponentes"),
                            {"B_AddCompPag", "B_ModPagFrete", "B_ExcluiPagFrete"}, grdComponentes, componentes);
    // Copies the three pointers from the local array to the members, which ligaEventos and the
    // enabling code use.
    std::tie(B_AddCompPag, B_ModPagFrete, B_ExcluiPagFrete) = std::tie(componentes[0], componentes[1], componentes[2]);
    grdComponentes->AddColumn(QStringLiteral("DESC_TIPO_COMPONENTE"), QStringLiteral("Tipo Componente"));
    grdComponentes->AddColumn(QStringLiteral("VALOR_COMPONENTE"), QStringLiteral("Valor"));
    ui::TSpeedButton* parcelas[3];
    tbsParcelas = pagina(QStringLiteral("tbsParcelas"), QStringLiteral("Informações do Pagamento a Prazo"),
                         DS_InformacoesPagPrazo, QStringLiteral("grdParcelas"),
                         {"B_AddInfoPrazo", "B_ModPagPrazo", "B_ExcluiPagPrazo"}, grdParcelas, parcelas);
    std::tie(B_AddInfoPrazo, B_ModPagPrazo, B_ExcluiPagPrazo) = std::tie(parcelas[0], parcelas[1], parcelas[2]);
    grdParcelas->AddColumn(QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("Data Vencimento"));
    grdParcelas->AddColumn(QStringLiteral("VALOR_CONTRATO"), QStringLiteral("Valor Parcela"));
}

// Needs all controls and queries in place. The child queries get their handlers here, before
// FormShow first opens them, so the first AfterOpen already sets the buttons.
void TF_PagamentoFreteCTe_Detalhe::ligaEventos()
{
    OnShow = ui::handler(this, &TF_PagamentoFreteCTe_Detalhe::FormShow);
    OnClose = [this](QObject* sender, ui::TCloseAction& action) { FormClose(sender, action); };
    B_AddCompPag->OnClick = ui::handler(this, &TF_PagamentoFreteCTe_Detalhe::B_AddCompPagClick);
    B_ModPagFrete->OnClick = ui::handler(this, &TF_PagamentoFreteCTe_Detalhe::B_ModPagFreteClick);
    B_ExcluiPagFrete->OnClick = ui::handler(this, &TF_PagamentoFreteCTe_Detalhe::B_ExcluiPagFreteClick);
    B_AddInfoPrazo->OnClick = ui::handler(this, &TF_PagamentoFreteCTe_Detalhe::B_AddInfoPrazoClick);
    B_ModPagPrazo->OnClick = ui::handler(this, &TF_PagamentoFreteCTe_Detalhe::B_ModPagPrazoClick);
    B_ExcluiPagPrazo->OnClick = ui::handler(this, &TF_PagamentoFreteCTe_Detalhe::B_ExcluiPagPrazoClick);
    B_Entidade->OnClick = ui::handler(this, &TF_PagamentoFreteCTe_Detalhe::B_EntidadeClick);
    B_Banco->OnClick = ui::handler(this, &TF_PagamentoFreteCTe_Detalhe::B_BancoClick);
    DBEResponsavel->OnExit = ui::handler(this, &TF_PagamentoFreteCTe_Detalhe::DBEResponsavelExit);
    DBEBanco->OnExit = ui::handler(this, &TF_PagamentoFreteCTe_Detalhe::DBEBancoExit);
    DBECNPJ->OnExit = ui::handler(this, &TF_PagamentoFreteCTe_Detalhe::DBECNPJExit);
    DBEDigito->OnExit = ui::handler(this, &TF_PagamentoFreteCTe_Detalhe::DBEDigitoExit);
    // The same handler runs when the list closes and when the control loses focus, so it can run
    // twice for one change. The second run asks nothing again: by then the instalments are gone or
    // the type is back to 1.
    DBLK_TipoPagamento->OnCloseUp = ui::handler(this, &TF_PagamentoFreteCTe_Detalhe::DBLK_TipoPagamentoExit);
    DBLK_TipoPagamento->OnExit = ui::handler(this, &TF_PagamentoFreteCTe_Detalhe::DBLK_TipoPagamentoExit);
    DBEVALORADIANTAMENTO->OnExit = ui::handler(this, &TF_PagamentoFreteCTe_Detalhe::DBEVALORADIANTAMENTOExit);
    // A double click does what the modify button does, and the test keeps it from modifying when
    // that button is disabled, as on an empty list.
    grdComponentes->OnDblClick = [this](QObject*) {
        if (B_ModPagFrete->isEnabled())
            B_ModPagFrete->Click();
    };
    grdParcelas->OnDblClick = [this](QObject*) {
        if (B_ModPagPrazo->isEnabled())
            B_ModPagPrazo->Click();
    };
    // Ties the modify and delete buttons to the state of the list on opening. Deleting rows
    // doesn't fire AfterOpen, which is why excluiParcelas updates its buttons itself.
    Q_ComponentesPagFrete->AfterOpen = [this](db::Dataset& ds) {
        HabilitaAlteraExclui(ds, B_ModPagFrete, B_ExcluiPagFrete);
    };
    Q_InformacoesPagPrazo->AfterOpen = [this](db::Dataset& ds) {
        HabilitaAlteraExclui(ds, B_ModPagPrazo, B_ExcluiPagPrazo);
    };
    Q_ComponentesPagFrete->AfterInsert = [this](db::Dataset& ds) { Q_ComponentesPagFreteAfterInsert(ds); };
    Q_ComponentesPagFrete->BeforePost = [this](db::Dataset& ds) { Q_ComponentesPagFreteBeforePost(ds); };
    Q_InformacoesPagPrazo->AfterInsert = [this](db::Dataset& ds) { Q_InformacoesPagPrazoAfterInsert(ds); };
    Q_InformacoesPagPrazo->BeforePost = [this](db::Dataset& ds) { Q_InformacoesPagPrazoBeforePost(ds); };
}

// Resolves the field anew on each call, in whatever row of the payment query is current; nothing
// is cached between calls.
db::Field& TF_PagamentoFreteCTe_Detalhe::campo(const char* nome) const
{
    return DS_PagamentoFrete->DataSet()->FieldByName(QLatin1String(nome));
}

// Brings the dialog in line with the current payment. The children are opened before the type
// handler runs, because that handler looks at the instalments, and the bank and CNPJ controls are
// settled last.
void TF_PagamentoFreteCTe_Detalhe::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    campo("CNPJ_EPEF").SetEditMask(MASK_CNPJ_);
    Reabre(*Q_TipoPagamento);
    // Refreshes the name of a responsible party already in the row. Sender isn't the edit here, so
    // an unknown code is reported and the edit gets the focus later, without an exception that
    // would interrupt the rest of this method.
    if (!DBEResponsavel->text().trimmed().isEmpty())
        DBEResponsavelExit(Sender);
    const QVariant id = campo("ID_CTE_PAGAMENTO_FRETE").Value();
    for (auto [filhos, parametro] : {std::pair{Q_ComponentesPagFrete, "ID_PAGAMENTO_FRETE"},
                                     std::pair{Q_InformacoesPagPrazo, "ID_CTE_PAGAMENTO_FRETE"}}) {
        // The query is closed before it gets the new key, so that Open runs it again and shows the
        // children of this payment, not those of the previous one.
        filhos->Close();
        filhos->ParamByName(QLatin1String(parametro)).SetValue(id);
        filhos->Open();
    }
    DBLK_TipoPagamentoExit(Sender);
    // Setting the state before calling DBECNPJExit matters: that handler moves the focus to the
    // bank when it sees it go from disabled to enabled. With the state already right it sees no
    // change and the focus stays put.
    habilitaBanco(EmBranco(campo("CNPJ_EPEF")));
    DBECNPJExit(Sender);
    // Comes last because DBECNPJExit may have cleared the bank code, when the row holds both a
    // CNPJ and bank data.
    habilitaIpef(EmBranco(campo("CODIGO_BANCO")));
}

// The dialog closes only when components and instalments add up. Otherwise the message is shown,
// the payment goes back to edit state if it had left it, and caNone keeps the dialog open so the
// user can correct the amounts.
void TF_PagamentoFreteCTe_Detalhe::FormClose(QObject* Sender, ui::TCloseAction& Action)
{
    const QString falha = falhaAoFechar();
    if (falha.isEmpty()) {
        TF_DetailGrid5::FormClose(Sender, Action);
        return;
    }
    ui::MessageDlg(falha, ui::mtError, ui::mbOK);
    if (!db::IsEditState(MainTable->State()))
        Altera();
    Action = ui::caNone;
}

// Returns the message of the first broken rule, or an empty string when the payment may close. The
// payment's own amounts come from the current row, while the child totals come from the database.
QString TF_PagamentoFreteCTe_Detalhe::falhaAoFechar() const
{
    const double contrato = campo("VALOR_CONTRATO").AsFloat();
    const QVariant id = campo("ID_CTE_PAGAMENTO_FRETE").Value();
    const QVariant tipo = campo("TIPO_PAGAMENTO").Value();
    if (!ComponentesConferem(contrato, id))
        return QStringLiteral("O Valor Total dos Componentes deve ser igual ao Valor do Contrato. Por favor, verifique!");
    if (!PossuiParcelas(tipo, id))
        return QStringLiteral("Quando o Tipo Pagamento for a Prazo é Necessário ter Pelo Menos uma Parcela. "
                              "Por favor, verifique!");
    if (!ParcelasConferem(campo("VALOR_ADIANTAMENTO").AsFloat(), contrato, tipo, id))
        return QStringLiteral("Quando o Tipo Pagamento for a Prazo é Necessário que a Somatória do Valor Parcelas "
                              "mais o Adiantamento ser igual ao Valor do Contrato. Por favor, verifique!");
    return {};
}

// A payment without components totals 0 and so fails against a contract value above one cent.
bool TF_PagamentoFreteCTe_Detalhe::ComponentesConferem(double valorContrato, const QVariant& idPagamento) const
{
    return confere(valorContrato, escalar(kSomaComponentes, {{QStringLiteral("ID"), idPagamento}}).toDouble());
}

// Needed beside ParcelasConferem: with a contract of 1000 and an advance of 1000, zero instalments
// would add up, yet a payment of type 1 must have at least one. Other types, and a null type, pass
// without a query.
bool TF_PagamentoFreteCTe_Detalhe::PossuiParcelas(const QVariant& tipoPagamento, const QVariant& idPagamento) const
{
    return !ehTipo(tipoPagamento, kTipoAPrazo)
           || escalar(kContaParcelas, {{QStringLiteral("ID"), idPagamento}}).toLongLong() > 0;
}

// For type 1, instalments plus advance must match the contract. Example: contract 1000, advance
// 200 and two instalments of 400 give 800 + 200 and agree. The advance isn't an instalment row, so
// it has to be added by hand.
bool TF_PagamentoFreteCTe_Detalhe::ParcelasConferem(double adiantamento, double valorContrato,
                                                     const QVariant& tipoPagamento, const QVariant& idPagamento) const
{
    if (!ehTipo(tipoPagamento, kTipoAPrazo))
        return true;
    const double parcelas = escalar(kSomaParcelas, {{QStringLiteral("ID"), idPagamento}}).toDouble();
    return confere(valorContrato, parcelas + adiantamento);
}

// True when no other instalment of the payment is due after `vencimento`. An equal date passes,
// because the query counts strictly later ones. With others due on 10/03 and 10/04, 10/04 is
// accepted and 09/04 refused.
bool TF_PagamentoFreteCTe_Detalhe::VencimentoPosterior(const QDateTime& vencimento, const QVariant& idParcela,
                                                       const QVariant& idPagamento) const
{
    // Without a payment key there are no stored instalments to compare with, so the date is
    // accepted. A null key converts to 0 and ends here too.
    if (idPagamento.toLongLong() <= 0)
        return true;
    return escalar(kVencimentoPosterior, {{QStringLiteral("ID_PAGAMENTO"), idPagamento},
                                          {QStringLiteral("ID_PARCELA"), idParcela},
                                          {QStringLiteral("VENCIMENTO"), vencimento}})
               .toLongLong()
           == 0;
}

// Saves the payment and returns it to edit state, so the user can go on changing it. Outside edit
// state there is nothing to save, and the state is left as it was.
void TF_PagamentoFreteCTe_Detalhe::gravaPagamento()
{
    if (!db::IsEditState(MainTable->State()))
        return;
    Grava();
    Altera();
}

// The payment is saved first because the new component refers to its key, and the totals checked
// on closing are read from the database. Modify and delete skip this step: they act on a component
// whose payment is already stored.
void TF_PagamentoFreteCTe_Detalhe::B_AddCompPagClick(QObject*)
{
    gravaPagamento();
    ExecutaComDialogo(F_CompPagFreteCTe, TComandoRegistro::Novo, *Q_ComponentesPagFrete, this, *this);
}

void TF_PagamentoFreteCTe_Detalhe::B_ModPagFreteClick(QObject*)
{
    ExecutaComDialogo(F_CompPagFreteCTe, TComandoRegistro::Altera, *Q_ComponentesPagFrete, this, *this);
}

void TF_PagamentoFreteCTe_Detalhe::B_ExcluiPagFreteClick(QObject*)
{
    ExecutaComDialogo(F_CompPagFreteCTe, TComandoRegistro::Exclui, *Q_ComponentesPagFrete, this, *this);
}

// Saves the payment first for the same reason as B_AddCompPagClick: the instalment row carries the
// payment's key.
void TF_PagamentoFreteCTe_Detalhe::B_AddInfoPrazoClick(QObject*)
{
    gravaPagamento();
    ExecutaComDialogo(F_InfoPagPrazoCTe, TComandoRegistro::Novo, *Q_InformacoesPagPrazo, this, *this);
}

void TF_PagamentoFreteCTe_Detalhe::B_ModPagPrazoClick(QObject*)
{
    ExecutaComDialogo(F_InfoPagPrazoCTe, TComandoRegistro::Altera, *Q_InformacoesPagPrazo, this, *this);
}

void TF_PagamentoFreteCTe_Detalhe::B_ExcluiPagPrazoClick(QObject*)
{
    ExecutaComDialogo(F_InfoPagPrazoCTe, TComandoRegistro::Exclui, *Q_InformacoesPagPrazo, this, *this);
}

void TF_PagamentoFreteCTe_Detalhe::B_EntidadeClick(QObject*)
{
    PesquisaParaCampo(kPesquisaEntidade, DBEResponsavel, true);
}

void TF_PagamentoFreteCTe_Detalhe::B_BancoClick(QObject*)
{
    PesquisaParaCampo(kPesquisaBanco, DBEBanco, true);
}

// Run as the edit's own exit, the refusal keeps the focus in the edit; run from elsewhere the
// edit takes the focus once it can.
void TF_PagamentoFreteCTe_Detalhe::DBEResponsavelExit(QObject* Sender)
{
    db::Field& responsavel = campo("ID_RESPONSAVEL_PAGAMENTO");
    if (EmBranco(responsavel))
        return;
    if (const auto fantasia = valorPorChave(QStringLiteral("ZORVA_VEN.ENTIDADE"), QStringLiteral("FANTASIA"),
                                            QStringLiteral("ID_ENTIDADE"), responsavel.Value())) {
        DefineSeEditando(campo("FANTASIA"), *fantasia);
        return;
    }
    ui::MessageDlg(QStringLiteral("Entidade não encontrada. Por favor, verifique!"), ui::mtError, ui::mbOK);
    // The code is cleared along with the name, so an unknown party isn't left in the row;
    // BeforePost then refuses the payment until a valid one is entered.
    DefineSeEditando(responsavel, QVariant());
    DefineSeEditando(campo("FANTASIA"), QVariant());
    if (Sender == DBEResponsavel)
        throw ui::Abort();
    FocaDepois(DBEResponsavel);
}

// Looks up the bank name, then lets the bank win over CNPJ_EPEF. An unknown code is cleared and
// Abort is thrown, which skips the CNPJ steps below. A blank code isn't an error: the name becomes
// null and the CNPJ edit is enabled again.
void TF_PagamentoFreteCTe_Detalhe::DBEBancoExit(QObject*)
{
    db::Field& banco = campo("CODIGO_BANCO");
    QVariant nome;
    if (!EmBranco(banco)) {
        const auto achado = valorPorChave(QStringLiteral("ZORVA_FIN.BANCO"), QStringLiteral("NOME"),
                                          QStringLiteral("CODIGO_BANCO"), banco.Value());
        if (!achado) {
            ui::MessageDlg(QStringLiteral("Banco não encontrado. Por favor, verifique!"), ui::mtError, ui::mbOK);
            DefineSeEditando(banco, QVariant());
            DefineSeEditando(campo("NOME_BANCO"), QVariant());
            throw ui::Abort();
        }
        nome = *achado;
    }
    DefineSeEditando(campo("NOME_BANCO"), nome);
    if (!EmBranco(banco) && !EmBranco(campo("CNPJ_EPEF")))
        DefineSeEditando(campo("CNPJ_EPEF"), QVariant());
    habilitaIpef(EmBranco(banco));
}

// The counterpart of DBEBancoExit: a filled CNPJ_EPEF wins, clears the bank data including the
// displayed name, and disables the bank edits. FormShow calls it as well, to apply the same rule
// to a row that has just been loaded.
void TF_PagamentoFreteCTe_Detalhe::DBECNPJExit(QObject*)
{
    const bool semCnpj = EmBranco(campo("CNPJ_EPEF"));
    const bool semConta = EmBranco(campo("CODIGO_BANCO")) && EmBranco(campo("AGENCIA"))
                          && EmBranco(campo("DIGITO_AGENCIA"));
    if (!semCnpj && !semConta)
        for (const char* conta : {"CODIGO_BANCO", "NOME_BANCO", "AGENCIA", "DIGITO_AGENCIA"})
            DefineSeEditando(campo(conta), QVariant());
    // The earlier state is remembered so that the focus moves to the bank just when clearing the
    // CNPJ has made it available. Leaving a CNPJ that was blank all along doesn't pull the focus.
    const bool bancoHabilitado = DBEBanco->isEnabled();
    habilitaBanco(semCnpj);
    if (!bancoHabilitado && DBEBanco->isEnabled())
        FocaDepois(DBEBanco);
}

// A digit counts as bank data, so it clears CNPJ_EPEF as the bank code does. The CNPJ edit comes
// back only when bank, agency and digit are all blank: an agency alone keeps it disabled here.
void TF_PagamentoFreteCTe_Detalhe::DBEDigitoExit(QObject*)
{
    if (!EmBranco(campo("DIGITO_AGENCIA")) && !EmBranco(campo("CNPJ_EPEF")))
        DefineSeEditando(campo("CNPJ_EPEF"), QVariant());
    habilitaIpef(EmBranco(campo("CODIGO_BANCO")) && EmBranco(campo("AGENCIA")) && EmBranco(campo("DIGITO_AGENCIA")));
}

// The instalments page and the advance follow the type the payment ends up with: an answer No
// to the question gives payment in instalments back, with its page.
void TF_PagamentoFreteCTe_Detalhe::DBLK_TipoPagamentoExit(QObject*)
{
    db::Field& tipo = campo("TIPO_PAGAMENTO");
    // Switching to payment at sight changes data only in edit state. When the dialog merely shows
    // a stored payment, nothing is asked or deleted and just the controls below are adjusted.
    if (ehTipo(tipo.Value(), 0) && db::IsEditState(MainTable->State())) {
        if (Q_InformacoesPagPrazo->Active() && !Q_InformacoesPagPrazo->IsEmpty()) {
            const int resposta = ui::MessageDlg(
                QStringLiteral("Deseja realmente Mudar o Tipo Pagamento? Pois Existe Lançamentos de Parcela. "
                               "Se Continuar Será Apagada."),
                ui::mtConfirmation, ui::mbYesNo);
            if (resposta == ui::mrYes)
                excluiParcelas();
            else
                tipo.SetValue(kTipoAPrazo);
        }
        // The type is tested again because the answer No has just set it back to 1, and the
        // advance must then survive. For a payment that stays at sight the advance is zeroed.
        if (ehTipo(tipo.Value(), 0) && campo("VALOR_ADIANTAMENTO").AsFloat() > 0)
            campo("VALOR_ADIANTAMENTO").SetValue(0);
    }
    // Computed after the question, from the final type. A null type counts as not in instalments,
    // so the page is hidden and the advance can't be edited.
    const bool aPrazo = ehTipo(tipo.Value(), kTipoAPrazo);
    tbsParcelas->setTabVisible(aPrazo);
    DefineControleEditavel(DBEVALORADIANTAMENTO, aPrazo);
    // The advance may have been zeroed above, so its checkbox is updated too, without taking the
    // focus, since this also runs from FormShow.
    defineAntecipacaoAdiantamento(false);
}

// Deletes the instalments one by one and applies each deletion before the next, so none is left
// pending in the query when the loop ends. The rows go at once and don't wait for the payment
// itself to be saved.
void TF_PagamentoFreteCTe_Detalhe::excluiParcelas()
{
    db::Dataset& parcelas = *Q_InformacoesPagPrazo;
    while (!parcelas.IsEmpty()) {
        // The list shrinks with each pass, so going back to the first row reaches them all and
        // IsEmpty ends the loop.
        parcelas.First();
        parcelas.Delete();
        parcelas.ApplyUpdates();
        parcelas.CommitUpdates();
    }
    HabilitaAlteraExclui(parcelas, B_ModPagPrazo, B_ExcluiPagPrazo);
}

void TF_PagamentoFreteCTe_Detalhe::DBEVALORADIANTAMENTOExit(QObject*)
{
    defineAntecipacaoAdiantamento(true);
}

// Allows anticipating the advance only while there is one. When the advance drops to 0, the
// checkbox is disabled and also unticked, so the flag doesn't stay set for an advance that no
// longer exists.
void TF_PagamentoFreteCTe_Detalhe::defineAntecipacaoAdiantamento(bool tomaFoco)
{
    const bool estavaHabilitado = chkPermiteAnteciparAdiantamento->isEnabled();
    const bool habilita = campo("VALOR_ADIANTAMENTO").AsFloat() > 0;
    chkPermiteAnteciparAdiantamento->setEnabled(habilita);
    if (!habilita && chkPermiteAnteciparAdiantamento->isChecked()) {
        // The field is cleared through DefineSeEditando, and the box is unticked directly as well,
        // so the screen is right even when the row can't be written.
        DefineSeEditando(campo("PERMITE_ANTECIPAR_ADIANTAMENTO"), 0);
        chkPermiteAnteciparAdiantamento->setChecked(false);
    }
    // The focus moves only on the change from disabled to enabled. Raising the advance from 0 to
    // 500 jumps to the checkbox; changing it from 500 to 800 doesn't.
    if (tomaFoco && habilita && !estavaHabilitado)
        FocaDepois(chkPermiteAnteciparAdiantamento);
}

// Treats bank, agency, digit and search button as one group, so the search can't fill in a bank
// while the edits are disabled. The menu colour marks the edits as unavailable.
void TF_PagamentoFreteCTe_Detalhe::habilitaBanco(bool habilita)
{
    for (ui::TDBEdit* edit : {DBEBanco, DBEAgencia, DBEDigito}) {
        edit->setEnabled(habilita);
        edit->setColor(habilita ? ui::clWindow : ui::clMenu);
    }
    B_Banco->setEnabled(habilita);
}

void TF_PagamentoFreteCTe_Detalhe::habilitaIpef(bool habilita)
{
    DBECNPJ->setEnabled(habilita);
    DBECNPJ->setColor(habilita ? ui::clWindow : ui::clMenu);
}

// Links the new component to the payment that is current in the dialog. Both keys are set here
// since the user has no control for them, and the insert statement expects them in the row.
void TF_PagamentoFreteCTe_Detalhe::Q_ComponentesPagFreteAfterInsert(db::Dataset& DataSet)
{
    DataSet.FieldByName(QStringLiteral("ID_CTE_COMPONENTES_PAG"))
        .SetValue(ProximoValorSequencia(QStringLiteral("ZORVA_FIS.SQ_CTE_COMPONENTES_PAG_FRETE")));
    DataSet.FieldByName(QStringLiteral("ID_CTE_PAGAMENTO_FRETE")).SetValue(campo("ID_CTE_PAGAMENTO_FRETE").Value());
    DataSet.FieldByName(QStringLiteral("TRANSP_ALTO_DESEMPENHO")).SetValue(0);
}

void TF_PagamentoFreteCTe_Detalhe::Q_ComponentesPagFreteBeforePost(db::Dataset& DataSet)
{
    const db::Field& tipo = DataSet.FieldByName(QStringLiteral("TIPO_COMPONENTE"));
    if (tipo.IsNull())
        Recusa(QStringLiteral("É necessário informar o Tipo do Componente. Por favor, verifique!"), ui::mtError);
    if (DataSet.FieldByName(QStringLiteral("VALOR_COMPONENTE")).IsNull())
        Recusa(QStringLiteral("É necessário informar o Valor do Componente. Por favor, verifique!"), ui::mtError);
    // Type 99 says nothing by itself, so its description is required; for other types it may stay
    // null.
    if (tipo.AsString() == kOutros && DataSet.FieldByName(QStringLiteral("DESCRICAO")).IsNull())
        Recusa(QStringLiteral("É necessário informar a Descrição. Por favor, verifique!"), ui::mtError);
}

// Date and value are left null on purpose of the post check: Q_InformacoesPagPrazoBeforePost
// refuses the instalment until both are entered.
void TF_PagamentoFreteCTe_Detalhe::Q_InformacoesPagPrazoAfterInsert(db::Dataset& DataSet)
{
    DataSet.FieldByName(QStringLiteral("ID_CTE_PAGAMENTO_PRAZO"))
        .SetValue(ProximoValorSequencia(QStringLiteral("ZORVA_FIS.SQ_CTE_PAGAMENTO_PRAZO")));
    DataSet.FieldByName(QStringLiteral("ID_CTE_PAGAMENTO_FRETE")).SetValue(campo("ID_CTE_PAGAMENTO_FRETE").Value());
}

void TF_PagamentoFreteCTe_Detalhe::Q_InformacoesPagPrazoBeforePost(db::Dataset& DataSet)
{
    const db::Field& vencimento = DataSet.FieldByName(QStringLiteral("DATA_VENCIMENTO"));
    const db::Field& valor = DataSet.FieldByName(QStringLiteral("VALOR_CONTRATO"));
    if (vencimento.IsNull())
        Recusa(QStringLiteral("É necessário informar a Data de Vencimento. Por favor, verifique!"), ui::mtError);
    if (valor.IsNull())
        Recusa(QStringLiteral("É necessário informar o Valor Parcela. Por favor, verifique!"), ui::mtError);
    // Written as a negation so that a value which compares false with everything, such as NaN, is
    // refused along with zero and negative values.
    if (!(valor.AsFloat() > 0))
        Recusa(QStringLiteral("O Valor Parcela deve ser maior que Zero. Por favor, verifique!"), ui::mtError);
    // The date is compared with the other instalments only when it has changed. Otherwise,
    // correcting just the value of the first of three instalments would be refused, because the
    // other two fall due later.
    if (vencimento.Value() != vencimento.OldValue()
        && !VencimentoPosterior(vencimento.AsDateTime(),
                                DataSet.FieldByName(QStringLiteral("ID_CTE_PAGAMENTO_PRAZO")).Value(),
                                DataSet.FieldByName(QStringLiteral("ID_CTE_PAGAMENTO_FRETE")).Value()))
        Recusa(QStringLiteral("A Data de Vencimento da Parcela precisa ser Maior que o Vencimento Anterior. "
                                     "Por favor, verifique!"), ui::mtError);
}

void ExecutaPagamentoFrete(QWidget* dono, db::Dataset& Q_PagamentoFrete, const QString& MASK_CNPJ,
                           TComandoRegistro comando)
{
    // The payment query appears twice: first as the dataset the command acts on, then, after the
    // owner, as the argument the dialog's constructor takes together with the mask.
    ExecutaComDialogo(F_PagamentoFreteCTe_Detalhe, comando, Q_PagamentoFrete, dono, Q_PagamentoFrete, MASK_CNPJ);
}

} // namespace zorva
