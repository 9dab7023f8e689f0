/*
 * Prints payment receipts for the titles selected in the payables list, asking for a payment date
 * first when the configured layout is C or D. ImprimeRecibo is the way in: it stores the selected
 * keys in ZORVA.CLAUSULA_IN, opens the company data, reads the layout and hands over to
 * imprimeLayoutA (one receipt per title) or imprimeRecibo (one per party). The receipt queries
 * filter on the stored keys, so these must be written before any of them opens. Q_Recibo or
 * Q_Recibo_layoutA drives the report, and a beforePrint callback fills in the amounts receipt by
 * receipt. The date box, dataInformada_ and v_lista_valor_liquidado reach the SQL as parameters,
 * partly through BeforeOpen events.
 */
#include "U_Titulo_Pagar_DataPagamento.h"

#include "ConsultasPagar.h"
#include "U_Titulo_Pagar.h"

#include "cte/ServicoTela.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Preview.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Report.h"
#include "platform/report/Items.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>

namespace zorva {

namespace {

using titulo_pagar::campo;
using titulo_pagar::Valor;

// Key under which ImprimeRecibo stores the selected titles. The SQL text in kListados repeats it
// as the literal 0, so the two have to change together.
constexpr int kChaveRecibo = 0;
// Shared by the figures formatted in code and by the amount fields of layout A, so both come out
// with the same two decimals.
const QString kFormatoValor = QStringLiteral(",0.00");

// One copy of a two-copy receipt: half an A4 sheet (148,5 mm) less its 5 mm margins above and
// below.
constexpr double kMeiaFolha = 138;
// An amount field holds up to 9.999.999.999.999,99.
constexpr double kLarguraValor = 42;
// A line of the payment and observation lists.
constexpr double kLinhaLista = 4.2;

// The dataset belongs to dono and goes away with it. It is created closed, on the same database
// name that ImprimeRecibo uses to fill ZORVA.CLAUSULA_IN, so the receipt queries read the keys
// stored there.
db::Dataset* consulta(QObject* dono, const QString& nome, const QString& sql)
{
    auto* q = new db::Dataset(dono);
    q->setObjectName(nome);
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL.SetText(sql);
    return q;
}

// "18 de DEZEMBRO de 2026".
QString dataPorExtenso(const QDate& data)
{
    // Indexed by month() - 1, so the date passed in has to be valid. The names are UTF-8 bytes,
    // hence fromUtf8 below: "MARÇO" would not survive a Latin-1 conversion. The day is padded to
    // two digits, so the 5th prints as "05".
    static const char* const meses[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO",
                                        "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
    return QStringLiteral("%1 de %2 de %3")
        .arg(data.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(meses[data.month() - 1]))
        .arg(data.year());
}

QString porExtenso(double valor)
{
    // The wording comes from a database function, so each call costs a round trip; the beforePrint
    // callbacks make one per receipt.
    return Valor(QStringLiteral("SELECT ZORVA.EXTENSO(:valor) FROM DUAL"), {{QStringLiteral("valor"), valor}}).toString();
}

// The party a title is paid to: its client when it has one, otherwise its supplier. Q_Recibo
// returns this value under the name CODIGO_FORNECEDOR, and the other queries compare their party
// parameter with the same expression. A query using it must give TITULO_PAGAR the alias T.
const QString kParte = QStringLiteral("NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR)");
// Limits a query to the titles stored by ImprimeRecibo and to the companies in
// EMPRESAS_PERMITIDAS. Reading the keys from a table keeps the SQL text fixed however many titles
// are selected. It too relies on the alias T.
const QString kListados = QStringLiteral(
    "T.SEQUENCIAL_TITULO_PAGAR IN (SELECT C.NUMERO FROM ZORVA.CLAUSULA_IN C WHERE C.CHAVE = 0)\n"
    "   AND T.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM ZORVA.EMPRESAS_PERMITIDAS P)");

// Occurrences that abate the title by the amount typed as their complement.
const QString kAbatimentos = QStringLiteral(
    "ZORVA_FIN.HISTORICO_OCORRENCIA X\n"
    "  JOIN ZORVA_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = X.ID_OCORRENCIA_PAGAR AND O.COMPLEMENTO = 1\n"
    "   AND O.TIPO_COMPLEMENTO = 'N' AND O.CAMPO_MODIFICACAO = 'A' AND O.ATUALIZA_TITULO = 1");
// The complement is text with a decimal comma: "12,50" becomes "12.50" before the conversion. It
// makes sense just for the numeric complements that kAbatimentos lets through (TIPO_COMPLEMENTO
// 'N').
const QString kComplementoNumerico = QStringLiteral("TO_NUMBER(REPLACE(X.COMPLEMENTO, ',', '.'))");

// The settlement types whose payments a receipt of layouts C and D tells.
const QString kTiposQuePagam = QStringLiteral("TB.PAGAR = 1 AND TB.TIPO IN ('B', 'C', 'D')");

// The receipt's texts: one label per line of the copy.
struct Linha {
    // Left empty for plain captions. The name matters for lblLiquido, which imprimeLayoutA looks
    // up again after building the band.
    QString nome;
    QString texto;
    // Position and width are in millimetres, measured inside the band.
    double esquerda;
    double topo;
    double largura;
    // Last and defaulted, so that the brace lists of ordinary lines can leave it out.
    bool negrito = false;
};

// Returns the item inside the band so that the caller can keep the reference and set its text
// later, in beforePrint. The height is one 5 mm line; callers whose text wraps raise it
// themselves.
report::LabelItem& rotulo(report::Band& banda, const Linha& linha)
{
    auto& item = banda.add<report::LabelItem>(linha.nome);
    item.setGeometry(linha.esquerda, linha.topo, linha.largura, 5);
    item.text = linha.texto;
    item.font.bold = linha.negrito;
    return item;
}

// The item takes the field's name as its own and is tied to the dataset by name, so its value
// follows the current row without any code in beforePrint. The dataset must therefore be bound to
// the report under that same name.
report::FieldItem& campoRelatorio(report::Band& banda, const QString& dados, const QString& nome, double esquerda,
                                  double topo, double largura)
{
    auto& item = banda.add<report::FieldItem>(nome);
    item.setGeometry(esquerda, topo, largura, 5);
    item.dataset = dados;
    item.field = nome;
    return item;
}

void logotipo(report::Band& banda)
{
    // The item joins the band before the picture is loaded, so when loading fails an empty image
    // stays there and the rest of the band is unaffected.
    auto& logo = banda.add<report::ImageItem>(QStringLiteral("imgLogo"));
    logo.setGeometry(0, 0, 30, 12);
    try {
        logo.picture = LogotipoEmpresa();
    } catch (const std::exception&) {
        // A receipt without the logo is still a receipt.
    }
}

} // namespace

// Builds the prompt and prepares the SQL of the receipt queries. Nothing is opened here, because
// the keys, the party and the date are known no earlier than printing.
TF_Titulo_Pagar_DataPagamento::TF_Titulo_Pagar_DataPagamento(QWidget* owner)
    : TFilter(owner, QStringLiteral("F_Titulo_Pagar_DataPagamento"))
{
    setCaption(QStringLiteral("Informe a data"));
    auto* linha = new QWidget(this);
    auto* campos = new QHBoxLayout(linha);
    campos->addWidget(new ui::TLabel(linha, {}, QStringLiteral("Data Pagamento")));
    data_pagamento = new ui::TcxDateEdit(linha, QStringLiteral("data_pagamento"));
    campos->addWidget(data_pagamento);
    FormColumn(*this).addWidget(linha);
    // Puts this form's own check on the OK button; B_OKClick then calls the base handler itself.
    B_OK->OnClick = ui::handler(this, &TF_Titulo_Pagar_DataPagamento::B_OKClick);

    // One row, and so one receipt, per party, company and settled state. A party with three
    // selected titles of one company, two of them with DATA_BAIXA filled, gives two rows: the open
    // title first (BAIXA_LIQUIDADA 0), then the two settled ones with their values summed. The
    // party's and company's texts go through MAX because they are not in the GROUP BY. With
    // so_pagos_na_data at 1, a title without a payment on :data is left out.
    Q_Recibo = consulta(this, QStringLiteral("Q_Recibo"), QStringLiteral(
        "SELECT /*PRG #4043*/ ") + kParte + QStringLiteral(" CODIGO_FORNECEDOR, MAX(F.RAZAO_SOCIAL) RAZAO_SOCIAL_FORNECEDOR,\n"
        "       MAX(F.ENDERECO || ', ' || F.NUMERO) ENDERECO_FORNECEDOR, MAX(F.UF) UF, MAX(F.CIDADE) CIDADE_FORNECEDOR,\n"
        "       MAX(F.CGC) CNPJ, MAX(DECODE(F.TIPO_PESSOA, 'F', ZORVA.FORMATA_CPF(F.CGC), ZORVA.FORMATA_CNPJ(F.CGC))) CGC,\n"
        "       MAX(F.FONE) FONE, T.CODIGO_EMPRESA, MAX(EM.RAZAO_SOCIAL) RAZAO_SOCIAL_EMPRESA, MAX(EM.CIDADE) CIDADE_EMPRESA,\n"
        "       ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_NUMERO_TITULO(") + kParte + QStringLiteral(", :data) NUMERO_TITULO,\n"
        "       ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_EMISSAO(") + kParte + QStringLiteral(", :data) EMISSAO,\n"
        "       ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_DATA_VENCIMENTO(") + kParte + QStringLiteral(", :data) VENCIMENTO,\n"
        "       ZORVA_FIN.PKG_TITULO_PAGAR.CONCATENA_OBS_TITULO_RECIBO(") + kParte + QStringLiteral(", :data) OBSERVACAO,\n"
        "       SUM(T.VALOR) VALOR_TOTAL, SUM(T.VALOR) VALOR_TITULO,\n"
        "       CASE WHEN T.DATA_BAIXA IS NULL THEN 0 ELSE 1 END BAIXA_LIQUIDADA, :lista_valor_liquidado LISTA_VALOR_LIQUIDADO\n"
        "  FROM ZORVA_FIN.TITULO_PAGAR T\n"
        "  LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
        "  LEFT JOIN ZORVA_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
        " WHERE ") + kListados + QStringLiteral("\n"
        "   AND (:so_pagos_na_data = 0 OR EXISTS (SELECT 1 FROM ZORVA_FIN.PAGAMENTO_TITULO PG\n"
        "         WHERE PG.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND TRUNC(PG.DATA_PAGAMENTO) = :data))\n"
        " GROUP BY ") + kParte + QStringLiteral(", T.CODIGO_EMPRESA, CASE WHEN T.DATA_BAIXA IS NULL THEN 0 ELSE 1 END\n"
        " ORDER BY 1, BAIXA_LIQUIDADA"));
    // Sets the parameters at the moment of opening, so callers need just Close and Open, provided
    // dataInformada_ is already right.
    Q_Recibo->BeforeOpen = [this](db::Dataset& ds) { Q_ReciboBeforeOpen(ds); };

    // The quoted aliases keep their capitals and the cedilla, and imprimeRecibo has to ask for
    // them with exactly this spelling.
    Q_Empresa_Report = consulta(this, QStringLiteral("Q_Empresa_Report"), QStringLiteral(
        "SELECT E.RAZAO_SOCIAL, E.UF, E.ENDERECO || ', ' || E.NUMERO \"Filial\", E.CIDADE || '-' || E.CEP \"Endereço\",\n"
        "       E.CIDADE, E.CIDADE || ' - ' || E.UF CIDADE_UF, E.FONE FAX, E.CGC, ZORVA.FORMATA_CNPJ(E.CGC) CGC_FORMATADO,\n"
        "       E.INSCRICAO_ESTADUAL, ZORVA.FORMATA_RG_INSCRICAO(E.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL_FORMATADO\n"
        "  FROM ZORVA_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA"));

    // What the listed titles of a party were paid: settlements, invoice payments and reversals
    // (a reversed payment counts, its reversal takes it back).
    const auto membro = [](const QString& valor, const QString& origem) {
        // Builds one arm of the union below. The source passed in must carry the alias X and a
        // SEQUENCIAL_TITULO_PAGAR column; the arm then joins the title as T, which kListados and
        // kParte need.
        return QStringLiteral("SELECT ") + valor + QStringLiteral(" V FROM ") + origem
               + QStringLiteral(" JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = X.SEQUENCIAL_TITULO_PAGAR\n"
                                "  WHERE ") + kListados + QStringLiteral(" AND ") + kParte + QStringLiteral(" = :codigo_fornecedor");
    };
    // Reversals enter twice, with opposite signs, and cancel out: with 80 in PAGAMENTO_TITULO and
    // 100 in the reversal table the sum is 80 + 100 - 100 = 80. When :lista_valor_liquidado is
    // 'N', numeric abatements count as well: 90 paid plus an abatement of 10 gives 100, and 90
    // otherwise. NVL turns a party without any rows into 0, which ImprimeRecibo tests.
    Q_Pagamento = consulta(this, QStringLiteral("Q_Pagamento"), QStringLiteral(
        "SELECT NVL(SUM(V), 0) VALOR_PAGO, :lista_valor_liquidado LISTA_VALOR_LIQUIDADO FROM (\n")
        + membro(QStringLiteral("X.VALOR_LIQUIDO"), QStringLiteral("ZORVA_FIN.PAGAMENTO_TITULO X")) + QStringLiteral("\nUNION ALL\n")
        + membro(QStringLiteral("X.VALOR_LIQUIDO"), QStringLiteral("ZORVA_FIN.PAGAMENTO_FATURA X")) + QStringLiteral("\nUNION ALL\n")
        + membro(QStringLiteral("X.VALOR_LIQUIDO"), QStringLiteral("ZORVA_FIN.ESTORNO_PAGAMENTO_TITULO X")) + QStringLiteral("\nUNION ALL\n")
        + membro(QStringLiteral("-X.VALOR_LIQUIDO"), QStringLiteral("ZORVA_FIN.ESTORNO_PAGAMENTO_TITULO X")) + QStringLiteral("\nUNION ALL\n")
        + membro(QStringLiteral("DECODE(:lista_valor_liquidado, 'N', ") + kComplementoNumerico + QStringLiteral(", 0)"), kAbatimentos)
        + QStringLiteral("\n) P"));

    Q_Firma = consulta(this, QStringLiteral("Q_Firma"), QStringLiteral(
        "SELECT E.RAZAO_SOCIAL, E.UF, E.ENDERECO || ', ' || E.NUMERO \"Filial\", E.CIDADE || '-' || E.CEP \"Endereço\",\n"
        "       E.CIDADE, E.CIDADE || ' - ' || E.UF CIDADE_UF, E.FONE FAX, E.CGC, E.INSCRICAO_ESTADUAL\n"
        "  FROM ZORVA_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA"));

    // A party's payments of the paying settlement types, on the given date: how many payments
    // each title had in all and on that day, and the day's sum over the party.
    const QString pagamentoDaParte = kListados + QStringLiteral(" AND ") + kParte
                                     + QStringLiteral(" = :CODIGO_FORNECEDOR AND ") + kTiposQuePagam;
    // The nesting matters. The two counts run inside, before the date filter, while SUM OVER ()
    // runs outside, after it. A title paid 30 on the 1st and 20 and 50 on the 5th, printed for the
    // 5th, has QTD_BAIXAS 3, QTD_DIA 2 and TOTAL_VALOR_LIQUIDO 70. The amount joins the
    // description when the title has more than one payment that day, as here, and for every
    // invoice payment (FATURA 1). Invoice payments have no bank movement, so they show the title's
    // number as the document.
    Q_HistoricoPagamento = consulta(this, QStringLiteral("Q_HistoricoPagamento"), QStringLiteral(
        "SELECT /*PRG #4043*/ H.DATA_PAGAMENTO, H.DATA_BAIXA, SUM(H.VALOR_LIQUIDO) OVER () TOTAL_VALOR_LIQUIDO, H.QTD_BAIXAS,\n"
        "       DECODE(H.CODIGO_TIPO_BAIXA, 29, H.DESCRICAO_TIPO || ' do Banco ' || H.CODIGO_BANCO || ' - ' || H.NOME_BANCO,\n"
        "              H.DESCRICAO_TIPO || ' Nº ' || H.DOCUMENTO || ' do Banco ' || H.CODIGO_BANCO || ' - ' || H.NOME_BANCO)\n"
        "       || CASE WHEN H.FATURA = 1 OR H.QTD_DIA > 1\n"
        "               THEN ' no valor de ' || H.CIFRA || TO_CHAR(H.VALOR_LIQUIDO, 'FM99G999G990D00') END DESCRICAO,\n"
        "       'Título No. ' || H.NUMERO || ': ' NUMERO_TITULO, H.OBSERVACAO, H.VALOR_LIQUIDO\n"
        "  FROM (SELECT P.*, COUNT(*) OVER (PARTITION BY P.SEQUENCIAL_TITULO_PAGAR) QTD_BAIXAS,\n"
        "               COUNT(*) OVER (PARTITION BY P.SEQUENCIAL_TITULO_PAGAR, TRUNC(P.DATA_PAGAMENTO)) QTD_DIA\n"
        "          FROM (SELECT X.SEQUENCIAL_TITULO_PAGAR, X.DATA_PAGAMENTO, T.DATA_BAIXA, X.VALOR_LIQUIDO, X.OBSERVACAO,\n"
        "                       X.CODIGO_TIPO_BAIXA, TB.DESCRICAO DESCRICAO_TIPO, M.DOCUMENTO, C.CODIGO_BANCO, B.NOME NOME_BANCO,\n"
        "                       0 FATURA, T.NUMERO_TITULO NUMERO, I.CIFRA, X.SEQUENCIAL_PAGAMENTO_TITULO ORDEM\n"
        "                  FROM ZORVA_FIN.PAGAMENTO_TITULO X\n"
        "                  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = X.SEQUENCIAL_TITULO_PAGAR\n"
        "                  JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = X.CODIGO_TIPO_BAIXA\n"
        "                  LEFT JOIN ZORVA_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO = X.SEQUENCIAL_MOVIMENTO\n"
        "                  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE\n"
        "                  LEFT JOIN ZORVA_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO\n"
        "                  LEFT JOIN ZORVA_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE\n"
        "                 WHERE ") + pagamentoDaParte + QStringLiteral("\n"
        "                UNION ALL\n"
        "                SELECT X.SEQUENCIAL_TITULO_PAGAR, X.DATA_PAGAMENTO, T.DATA_BAIXA, X.VALOR_LIQUIDO, X.OBSERVACAO,\n"
        "                       X.CODIGO_TIPO_BAIXA, TB.DESCRICAO, T.NUMERO_TITULO, 0, NULL, 1, T.NUMERO_TITULO, I.CIFRA,\n"
        "                       X.SEQUENCIAL_PAGAMENTO_FATURA\n"
        "                  FROM ZORVA_FIN.PAGAMENTO_FATURA X\n"
        "                  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = X.SEQUENCIAL_TITULO_PAGAR\n"
        "                  JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = X.CODIGO_TIPO_BAIXA\n"
        "                  LEFT JOIN ZORVA_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE\n"
        "                 WHERE ") + pagamentoDaParte + QStringLiteral(") P) H\n"
        " WHERE TRUNC(H.DATA_PAGAMENTO) = :Data\n"
        " ORDER BY H.DATA_PAGAMENTO, H.SEQUENCIAL_TITULO_PAGAR, H.FATURA, H.ORDEM"));

    // Every payment of the party's listed titles, by date, as the lines of layout F print it.
    const auto forma = [](const QString& colunas, const QString& origem, const QString& juncoes) {
        // Like membro above, but with room for extra joins. They are placed straight after the ON
        // condition of the title join, so juncoes may also start with AND and simply extend that
        // condition, as the abatement arm does.
        return QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM ") + origem
               + QStringLiteral("\n  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = X.SEQUENCIAL_TITULO_PAGAR\n")
               + juncoes + QStringLiteral("\n WHERE ") + kListados + QStringLiteral(" AND ") + kParte
               + QStringLiteral(" = :codigo_fornecedor");
    };
    // Ends on an open "=": the caller appends the column holding the movement's key,
    // X.SEQUENCIAL_MOVIMENTO for a payment or EP.SEQUENCIAL_MOVIMENTO for the reversal's own
    // movement.
    const QString movimento = QStringLiteral(
        "  LEFT JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = X.CODIGO_TIPO_BAIXA\n"
        "  LEFT JOIN ZORVA_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO = ");
    // The column names come from the first arm of the union, so the other arms just have to keep
    // the order description, document, date, value. A reversed payment yields two lines: its
    // amount on the payment date and the same amount negative on DATA_ESTORNO. RPAD brings type
    // and document to a fixed length, cutting longer texts, and the NVL to a blank keeps a missing
    // one from turning the padded text into null.
    Q_FormaPagamento = consulta(this, QStringLiteral("Q_FormaPagamento"), QStringLiteral(
        "SELECT /*PRG #4043*/ 'Tipo: ' || RPAD(NVL(F.DESCRICAO, ' '), 30) TIPO, 'Documento: ' || RPAD(NVL(F.DOCUMENTO, ' '), 35) DOCUMENTO,\n"
        "       'Data: ' || TO_CHAR(F.DATA, 'DD/MM/YYYY') DATA, 'Valor : ' || TO_CHAR(F.VALOR, 'FM99G999G990D00') VALOR\n"
        "  FROM (")
        + forma(QStringLiteral("TB.DESCRICAO, '(' || M.ESPECIE || ') ' || M.DOCUMENTO DOCUMENTO, X.DATA_PAGAMENTO DATA, X.VALOR_LIQUIDO VALOR"),
                QStringLiteral("ZORVA_FIN.PAGAMENTO_TITULO X"), movimento + QStringLiteral("X.SEQUENCIAL_MOVIMENTO"))
        + QStringLiteral("\nUNION ALL\n")
        + forma(QStringLiteral("TB.DESCRICAO, '(' || E.CODIGO_ESPECIE || ') ' || T.NUMERO_TITULO, X.DATA_PAGAMENTO, X.VALOR_LIQUIDO"),
                QStringLiteral("ZORVA_FIN.PAGAMENTO_FATURA X"),
                QStringLiteral("  LEFT JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = X.CODIGO_TIPO_BAIXA\n"
                               "  LEFT JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO"))
        + QStringLiteral("\nUNION ALL\n")
        + forma(QStringLiteral("TB.DESCRICAO, '(' || M.ESPECIE || ') ' || M.DOCUMENTO, X.DATA_PAGAMENTO, X.VALOR_LIQUIDO"),
                QStringLiteral("ZORVA_FIN.ESTORNO_PAGAMENTO_TITULO X"), movimento + QStringLiteral("X.SEQUENCIAL_MOVIMENTO"))
        + QStringLiteral("\nUNION ALL\n")
        + forma(QStringLiteral("TB.DESCRICAO, '(' || M.ESPECIE || ') ' || M.DOCUMENTO, EP.DATA_ESTORNO, -X.VALOR_LIQUIDO"),
                QStringLiteral("ZORVA_FIN.ESTORNO_PAGAMENTO_TITULO X"),
                QStringLiteral("  JOIN ZORVA_FIN.ESTORNO_PAGAMENTO EP ON EP.SEQUENCIAL_ESTORNO = X.SEQUENCIAL_ESTORNO\n")
                    + movimento + QStringLiteral("EP.SEQUENCIAL_MOVIMENTO"))
        + QStringLiteral("\nUNION ALL\n")
        + forma(QStringLiteral("O.DESCRICAO, '(OCOR.)', X.DATA, ") + kComplementoNumerico,
                kAbatimentos, QStringLiteral("  AND :lista_valor_liquidado = 'N'"))
        + QStringLiteral(") F\n ORDER BY F.DATA"));
    Q_FormaPagamento->BeforeOpen = [this](db::Dataset& ds) { Q_FormaPagamentoBeforeOpen(ds); };

    // One row per title, with charges and discounts worked out for the day of printing against the
    // original due date. Ten days late with MULTA 5, MORA_DIARIA 0.50 and no VALOR_JUROS gives
    // ACRESCIMOS 5 + 10 × 0.50 = 10. Four days early with ABATIMENTO 3 and DESCONTO_DIARIO 2 gives
    // DESCONTOS 3 + 4 × 2 = 11. On the due date itself neither the fine nor the per-day parts
    // apply. The net value is not a column; imprimeLayoutA computes it.
    Q_Recibo_layoutA = consulta(this, QStringLiteral("Q_Recibo_layoutA"), QStringLiteral(
        "SELECT /*PRG #4043*/ T.SEQUENCIAL_TITULO_PAGAR, T.VALOR, T.NUMERO_TITULO,\n"
        "       CASE WHEN TRUNC(SYSDATE) > TRUNC(T.DATA_VENCIMENTO_ORIGINAL)\n"
        "            THEN NVL(T.MULTA, 0) + (TRUNC(SYSDATE) - TRUNC(T.DATA_VENCIMENTO_ORIGINAL)) * NVL(T.MORA_DIARIA, 0) ELSE 0 END\n"
        "         + NVL(T.VALOR_JUROS, 0) ACRESCIMOS,\n"
        "       NVL(T.ABATIMENTO, 0) + CASE WHEN TRUNC(T.DATA_VENCIMENTO_ORIGINAL) > TRUNC(SYSDATE)\n"
        "            THEN NVL(T.DESCONTO_DIARIO, 0) * (TRUNC(T.DATA_VENCIMENTO_ORIGINAL) - TRUNC(SYSDATE)) ELSE 0 END DESCONTOS,\n"
        "       F.RAZAO_SOCIAL, F.ENDERECO || ', ' || F.NUMERO ENDERECO, F.CIDADE, F.UF,\n"
        "       DECODE(F.TIPO_PESSOA, 'F', ZORVA.FORMATA_CPF(F.CGC), ZORVA.FORMATA_CNPJ(F.CGC)) CGC, F.FONE, F.CODIGO_BANCO,\n"
        "       CASE WHEN F.CODIGO_AGENCIA IS NOT NULL THEN F.CODIGO_AGENCIA || '-' || F.DIGITO_AGENCIA END CODIGO_AGENCIA,\n"
        "       CASE WHEN F.CONTA_CORRENTE_FORNECEDOR IS NOT NULL\n"
        "            THEN F.CONTA_CORRENTE_FORNECEDOR || '-' || F.DIGITO_CONTA_CORRENTE END CONTA_CORRENTE_FORNECEDOR,\n"
        "       'Recebemos de ' || UPPER(EM.RAZAO_SOCIAL) RECEBEMOS_DE, UPPER(EM.CIDADE) CIDADE_EMPRESA, T.DATA_VENCIMENTO\n"
        "  FROM ZORVA_FIN.TITULO_PAGAR T\n"
        "  LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
        "  LEFT JOIN ZORVA_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
        " WHERE ") + kListados + QStringLiteral("\n ORDER BY T.SEQUENCIAL_TITULO_PAGAR"));
}

void TF_Titulo_Pagar_DataPagamento::B_OKClick(QObject* Sender)
{
    // Throwing here skips the modal result below, so the prompt does not close as confirmed
    // without a valid date. perguntaData and the later queries count on that.
    if (!data_pagamento->Date().isValid()) {
        ui::MessageDlg(QStringLiteral("Informe uma data válida !"), ui::mtError, ui::mbOK);
        data_pagamento->setFocus();
        throw ui::Abort();
    }
    // perguntaData compares the result of ShowModal with this value; any other result counts as a
    // cancelled receipt.
    setModalResult(ui::mrOk);
    TFilter::B_OKClick(Sender);
}

void TF_Titulo_Pagar_DataPagamento::Q_ReciboBeforeOpen(db::Dataset& DataSet)
{
    const QDate data = data_pagamento->Date();
    // The date box counts only after a confirmed prompt, and only between 1970-01-01 and 3650 days
    // from today. Otherwise :data is null, which imprimeRecibo reads as "print today's date".
    const bool valida = dataInformada_ && data.isValid() && data >= QDate(1970, 1, 1)
                        && data <= ui::Now().date().addDays(3650);
    DataSet.ParamByName(QStringLiteral("data")).SetValue(valida ? QVariant(QDateTime(data, QTime(0, 0))) : QVariant());
    DataSet.ParamByName(QStringLiteral("lista_valor_liquidado")).SetValue(v_lista_valor_liquidado);
    // With 0 the query keeps the selected titles whatever their payment dates. With 1 it compares
    // payments with :data; should that be null, no title matches and ImprimeRecibo reports that
    // there is no payment.
    DataSet.ParamByName(QStringLiteral("so_pagos_na_data")).SetValue(dataInformada_ ? 1 : 0);
}

void TF_Titulo_Pagar_DataPagamento::Q_FormaPagamentoBeforeOpen(db::Dataset& DataSet)
{
    // Takes the party from the current row of Q_Recibo, which must be open and standing on the
    // receipt being printed. As this runs during Open, it has the last word over a value set on
    // the parameter beforehand.
    DataSet.ParamByName(QStringLiteral("codigo_fornecedor")).SetValue(campo(*Q_Recibo, "CODIGO_FORNECEDOR").Value());
    DataSet.ParamByName(QStringLiteral("lista_valor_liquidado")).SetValue(v_lista_valor_liquidado);
}

// Proposes the date of the title's latest paying settlement and returns true when the user
// confirms a date. A title without such a payment gets a warning instead of the prompt. False thus
// means either no payment or a cancelled prompt, and ImprimeRecibo stops in both cases.
bool TF_Titulo_Pagar_DataPagamento::perguntaData(const QVariant& titulo)
{
    // Starts with the alias X because it is glued directly behind a table name, once for title
    // payments and once for invoice payments.
    const QString membro = QStringLiteral(
        " X JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = X.CODIGO_TIPO_BAIXA"
        " WHERE X.SEQUENCIAL_TITULO_PAGAR = :titulo AND ") + kTiposQuePagam;
    // MAX over no rows still returns one row, holding null, which arrives here as empty text; that
    // is the "no payment" test below. Payments on 03/05/2026 and 10/05/2026 give "10/05/2026".
    const QString ultima = Valor(QStringLiteral("SELECT TO_CHAR(MAX(D), 'DD/MM/YYYY') FROM (SELECT X.DATA_PAGAMENTO D FROM ZORVA_FIN.PAGAMENTO_TITULO")
                                     + membro + QStringLiteral(" UNION ALL SELECT X.DATA_PAGAMENTO FROM ZORVA_FIN.PAGAMENTO_FATURA")
                                     + membro + QStringLiteral(")"),
                                 {{QStringLiteral("titulo"), titulo}})
                               .toString();
    if (ultima.isEmpty()) {
        ui::MessageDlg(QStringLiteral("Não existe Pagamento nesta data!"), ui::mtWarning, ui::mbOK);
        return false;
    }
    // The format has to mirror the TO_CHAR mask above, or the proposed date would not parse. In Qt
    // the month is the capital MM; lower-case mm means minutes.
    data_pagamento->setDate(QDate::fromString(ultima, QStringLiteral("dd/MM/yyyy")));
    return ShowModal() == ui::mrOk;
}

// Does nothing on an empty list and throws ui::Abort when the selection, the prompt or the payment
// check stops the receipt. The order inside is fixed: store the keys, open the company, choose the
// layout, settle the date, open Q_Recibo, then check the payments.
void TF_Titulo_Pagar_DataPagamento::ImprimeRecibo(TF_Titulo_Pagar& lista)
{
    db::Dataset& titulos = *lista.Q_TituloPagar;
    if (titulos.IsEmpty())
        return;
    const QVariantList chaves = lista.DBGrid1->SelectedKeys(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));
    // The current row must be part of the selection, since the company, the proposed date and the
    // title number in the message are read from that row and not from the selected keys.
    if (chaves.isEmpty() || !chaves.contains(campo(titulos, "SEQUENCIAL_TITULO_PAGAR").Value())) {
        ui::MessageDlg(QStringLiteral("ATENÇÃO: É necessário selecionar o(s) Título(s) !"), ui::mtInformation, ui::mbOK);
        lista.DBGrid1->setFocus();
        throw ui::Abort();
    }
    db::Connection& conexao = *db::Connection::byName(QStringLiteral("Data_Base"));
    // Clears the keys of the previous receipt first; left in place, they would add their titles to
    // this one.
    db::Query::run(conexao, QStringLiteral("DELETE ZORVA.CLAUSULA_IN WHERE CHAVE = :chave"),
                   {{QStringLiteral("chave"), kChaveRecibo}});
    for (const QVariant& chave : chaves)
        db::Query::run(conexao, QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:chave, :numero)"),
                       {{QStringLiteral("chave"), kChaveRecibo}, {QStringLiteral("numero"), chave}});
    Q_Empresa_Report->Close();
    // The company block is taken from the current title and stays the same for the whole print
    // run.
    Q_Empresa_Report->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(campo(titulos, "CODIGO_EMPRESA").Value());
    Q_Empresa_Report->Open();
    Q_Firma->Close();
    Q_Firma->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(campo(titulos, "CODIGO_EMPRESA").Value());
    Q_Firma->Open();

    const QString layout = ValorConfiguracao(QStringLiteral("IMPRIME_RECIBO_PAGAR")).toString();
    // Layouts printed per party. Any other setting, an empty one included, ends in layout A, so a
    // new layout of this kind has to be added here as well as in imprimeRecibo.
    static const QStringList porParte = {QStringLiteral("LAYOUT_B"), QStringLiteral("LAYOUT_C"), QStringLiteral("LAYOUT_D"),
                                         QStringLiteral("LAYOUT_E"), QStringLiteral("LAYOUT_F")};
    if (!porParte.contains(layout)) {
        // Layout A needs no date and makes no check for payments: it prints a receipt for each
        // selected title that the query returns.
        Q_Recibo_layoutA->Close();
        Q_Recibo_layoutA->Open();
        imprimeLayoutA(&lista);
        return;
    }
    // Only the layouts that ask for it print the date the prompt holds; the others print today's.
    dataInformada_ = false;
    if (layout == QLatin1String("LAYOUT_C") || layout == QLatin1String("LAYOUT_D")) {
        // Looks at the payments of the current title, though the date confirmed then applies to
        // every selected one.
        if (!perguntaData(campo(titulos, "SEQUENCIAL_TITULO_PAGAR").Value()))
            throw ui::Abort();
        // Must be set before Q_Recibo opens below, because Q_ReciboBeforeOpen reads it to decide
        // whether the date and the payment filter apply.
        dataInformada_ = true;
    }
    // Opened ahead of Q_Pagamento, whose party parameter comes from the first row of this query.
    Q_Recibo->Close();
    Q_Recibo->Open();
    Q_Pagamento->Close();
    Q_Pagamento->ParamByName(QStringLiteral("codigo_fornecedor")).SetValue(campo(*Q_Recibo, "CODIGO_FORNECEDOR").Value());
    Q_Pagamento->ParamByName(QStringLiteral("lista_valor_liquidado")).SetValue(v_lista_valor_liquidado);
    Q_Pagamento->Open();
    // Tests the first party's net payments. A sum of zero or less, for instance when reversals
    // outweigh what was paid, counts as no payment, and nothing is printed.
    if (Q_Recibo->IsEmpty() || campo(*Q_Pagamento, "VALOR_PAGO").AsFloat() <= 0) {
        ui::MessageDlg(QStringLiteral("Não existe pagamento para o título ") + campo(titulos, "NUMERO_TITULO").AsString()
                           + QStringLiteral("!"),
                       ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    imprimeRecibo(&lista, layout);
}

// Works in two stages. The band is laid out once, with topo as a cursor moving down the page and
// references kept to the labels that change; the beforePrint callback then fills those labels for
// each row of Q_Recibo.
void TF_Titulo_Pagar_DataPagamento::imprimeRecibo(QWidget* dono, const QString& layout)
{
    // Layouts C and D describe the payments of one day; the others describe what the party was
    // paid in total.
    const bool porData = layout == QLatin1String("LAYOUT_C") || layout == QLatin1String("LAYOUT_D");
    const bool layoutC = layout == QLatin1String("LAYOUT_C");
    const bool layoutF = layout == QLatin1String("LAYOUT_F");
    report::Report relatorio;
    relatorio.name = layout == QLatin1String("LAYOUT_B")   ? QStringLiteral("ppReport1")
                     : layoutC                             ? QStringLiteral("ppReport2")
                     : layout == QLatin1String("LAYOUT_D") ? QStringLiteral("ppReport3")
                     : layoutF                             ? QStringLiteral("ppRLayout_F")
                                                           : QStringLiteral("ppReport5");
    relatorio.title = QStringLiteral("Recibo");
    relatorio.dataset = QStringLiteral("Q_Recibo");
    // Layout D lists its payments without a limit, so it gets the sheet to itself; the others
    // print two copies on it.
    relatorio.copiesPerPage = layout == QLatin1String("LAYOUT_D") ? 1 : 2;
    report::bindDataset(relatorio, relatorio.dataset, *Q_Recibo);
    db::Dataset& empresa = *Q_Empresa_Report;
    // Read back from the query's parameter, not from the date box, so that the date rules of
    // Q_ReciboBeforeOpen hold here too.
    const QDate data = Q_Recibo->ParamByName(QStringLiteral("data")).Value().isNull()
                           ? ui::Now().date()
                           : Q_Recibo->ParamByName(QStringLiteral("data")).Value().toDateTime().date();

    report::Band& detalhe = relatorio.detail();
    // Two copies: each half of the sheet holds one whole receipt, down to the supplier's last
    // line.
    if (relatorio.copiesPerPage == 2)
        relatorio.page.margins.top = relatorio.page.margins.bottom = 5;
    detalhe.height = relatorio.copiesPerPage == 2 ? kMeiaFolha : 270;
    logotipo(detalhe);
    if (relatorio.copiesPerPage == 2) {
        // Right-aligned against the label that starts at 174 mm, so the copy number and "ª Via"
        // read as one text, such as "1ª Via".
        auto& via = detalhe.add<report::SystemItem>(QStringLiteral("lblVia"));
        via.setGeometry(166, 0, 8, 5);
        via.align = report::Align::Right;
        via.value = report::SystemValue::CopyNumber;
        rotulo(detalhe, {QStringLiteral("lblVia2"), QStringLiteral("ª Via"), 174, 0, 16});
    }
    rotulo(detalhe, {{}, QStringLiteral("  Recibo"), 35, 0, 40, true});
    rotulo(detalhe, {{}, QStringLiteral("Valor Recebido"), 110, 0, 30, true});
    rotulo(detalhe, {{}, QStringLiteral("R$"), 140, 0, 8});
    auto& valorRecebido = rotulo(detalhe, {QStringLiteral("lblValorRecebido"), {}, 148, 0, kLarguraValor});
    // These texts are read once, while the band is built, so they do not change from receipt to
    // receipt.
    std::vector<std::pair<const char*, QString>> blocoEmpresa;
    if (layoutF)
        blocoEmpresa = {{"Empresa", campo(empresa, "RAZAO_SOCIAL").AsString()},
                        {"Endereço", empresa.FieldByName(QStringLiteral("Filial")).AsString()},
                        {"Inscrição Estadual", campo(empresa, "INSCRICAO_ESTADUAL_FORMATADO").AsString()},
                        {"CNPJ", campo(empresa, "CGC_FORMATADO").AsString()}};
    else
        blocoEmpresa = {{"Empresa", campo(empresa, "RAZAO_SOCIAL").AsString()},
                        {"Filial", empresa.FieldByName(QStringLiteral("Filial")).AsString()},
                        {"Endereço", empresa.FieldByName(QStringLiteral("Endereço")).AsString()},
                        {"Inscr. Est.", campo(empresa, "INSCRICAO_ESTADUAL").AsString()},
                        {"CNPJ", campo(empresa, "CGC").AsString()},
                        {"Fone/Fax", campo(empresa, "FAX").AsString()}};
    // Two copies share a page: the company's name takes a whole line, the rest of the company
    // and the supplier two columns, lines 4,2 mm apart (4,5 on a page of its own).
    const double passo = relatorio.copiesPerPage == 2 ? 4.2 : 4.5;
    // Top of the next line in millimetres. From here on each block advances it by the height it
    // used, so a block added or removed shifts those below it.
    double topo = 14;
    // Entry 0 fills a line, odd entries go left and even ones right. The cursor moves after a full
    // line, after a right-hand entry and after the last entry. Six entries thus take four lines:
    // at a step of 4.2 mm, topo goes from 14 to 30.8. Layout F's four entries take three lines and
    // end at 26.6.
    for (size_t i = 0; i < blocoEmpresa.size(); ++i) {
        const auto& [titulo, valor] = blocoEmpresa[i];
        const bool linhaInteira = i == 0;
        const double esquerda = linhaInteira || i % 2 == 1 ? 0 : 100;
        // Layout F's captions are longer ("Inscrição Estadual").
        const double rotuloLargura = layoutF ? 40 : 32;
        rotulo(detalhe, {{}, QString::fromUtf8(titulo), esquerda, topo, rotuloLargura, true});
        rotulo(detalhe, {{}, valor, esquerda + rotuloLargura, topo, (linhaInteira ? 190 : 99) - rotuloLargura});
        if (linhaInteira || i % 2 == 0 || i + 1 == blocoEmpresa.size())
            topo += passo;
    }
    topo += 2;
    rotulo(detalhe, {{}, layoutF ? QStringLiteral("DECLARO, para os devidos fins de direito, ter recebido da empresa ")
                                 : QStringLiteral("DECLARO, para os devidos fins de direito, ter recebido da firma"),
                     0, topo, 190});
    topo += passo;
    rotulo(detalhe, {{}, campo(empresa, "RAZAO_SOCIAL").AsString(), 0, topo, 190, true});
    topo += passo + 0.5;
    rotulo(detalhe, {{}, QStringLiteral("a importância líquida de R$"), 0, topo, 50});
    // Filled by the callback with the same text as valorRecebido, so the two figures on a receipt
    // agree.
    auto& importancia = rotulo(detalhe, {QStringLiteral("lblImportancia"), {}, 50, topo, kLarguraValor});
    topo += passo;
    // The amount in words of the largest amount takes two lines.
    auto& extenso = rotulo(detalhe, {QStringLiteral("lblExtenso"), {}, 0, topo, 190});
    extenso.wordWrap = true;
    extenso.height = 2 * passo;
    topo += 2 * passo + 0.5;
    // Keeps this wording in layouts E, F and B; for C and D the callback replaces it with total,
    // partial or final payment.
    auto& referente = rotulo(detalhe, {QStringLiteral("lblReferente"), QStringLiteral("referente ao pagamento do(s):"), 0, topo, 80});
    topo += passo;
    // The titles' lines: captions in a column of their own, the values beside them.
    constexpr double colunaTitulos = 36;
    // Captures topo by reference and advances it, so the order of the calls below is the order on
    // paper.
    const auto linhaTitulos = [&](const QString& rotuloLinha, const QString& campoLinha) {
        rotulo(detalhe, {{}, rotuloLinha, 0, topo, colunaTitulos, true});
        campoRelatorio(detalhe, relatorio.dataset, campoLinha, colunaTitulos, topo, 190 - colunaTitulos);
        topo += passo;
    };
    linhaTitulos(QStringLiteral("Título(s):"), QStringLiteral("NUMERO_TITULO"));
    linhaTitulos(layoutF ? QStringLiteral("Data de Emissão:") : QStringLiteral("Emissão(ões):"), QStringLiteral("EMISSAO"));
    if (layout == QLatin1String("LAYOUT_E"))
        linhaTitulos(QStringLiteral("Vencimento(s):"), QStringLiteral("VENCIMENTO"));
    if (layoutF)
        linhaTitulos(QStringLiteral("Observação:"), QStringLiteral("OBSERVACAO"));
    // The payments' lines (layouts C, D and F) and the observations (layout C).
    report::MemoItem* formas = nullptr;
    // These pointers stay null where the layout lacks the memo. The callback uses them under the
    // same layout conditions that create them here, so both places must change together.
    report::MemoItem* titulosObs = nullptr;
    report::MemoItem* observacoes = nullptr;
    if (porData || layoutF) {
        rotulo(detalhe, {{}, layoutF ? QStringLiteral("Através das formas de Pagamento:")
                                     : QStringLiteral("Através das formas de pagamento:"),
                         0, topo, 80, true});
        topo += passo;
        formas = &detalhe.add<report::MemoItem>(QStringLiteral("mmFormasPagamento"));
        // Reserved height in lines: 20 × 4.2 = 84 mm for layout D, 4 × 4.2 = 16.8 mm for C and F,
        // which share the sheet between two copies.
        const double linhas = layout == QLatin1String("LAYOUT_D") ? 20 : 4;
        formas->setGeometry(0, topo, 190, linhas * kLinhaLista);
        formas->font.size = 9;
        // Layout C prints at most four payments; the others list them all.
        formas->stretch = !layoutC;
        // In layouts C and D the memo stays hidden until the callback has filled it from the day's
        // payments.
        formas->visible = !porData;
        topo += linhas * kLinhaLista;
    }
    if (layoutC) {
        rotulo(detalhe, {{}, QStringLiteral("Observações:"), 0, topo, 80, true});
        topo += passo;
        // Two memos side by side act as two columns: the title in the left 40 mm, its observation
        // in the remaining 150. The callback gives them lists of equal length, so entry n on the
        // left belongs to entry n on the right.
        titulosObs = &detalhe.add<report::MemoItem>(QStringLiteral("mmTitulosObservacao"));
        titulosObs->setGeometry(0, topo, 40, 4 * kLinhaLista);
        titulosObs->font.size = 9;
        titulosObs->stretch = false;
        observacoes = &detalhe.add<report::MemoItem>(QStringLiteral("mmObservacoes"));
        observacoes->setGeometry(40, topo, 150, 4 * kLinhaLista);
        observacoes->font.size = 9;
        observacoes->stretch = false;
        topo += 4 * kLinhaLista;
    }
    topo += 1;
    const QString quitacao = QStringLiteral("Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável quitação, "
                                            "nada mais tendo a receber. ");
    // Holds the full discharge by default; in layout F the callback picks the text for each
    // receipt.
    auto& fechamento = rotulo(detalhe, {QStringLiteral("lblFechamento"), quitacao, 0, topo, 190});
    fechamento.wordWrap = true;
    fechamento.height = 2 * passo;
    topo += 2 * passo;
    rotulo(detalhe, {{}, campo(empresa, "CIDADE").AsString() + QStringLiteral(", ") + dataPorExtenso(data), 0, topo, 120});
    topo += passo + 1;
    rotulo(detalhe, {{}, QStringLiteral("Assinatura"), 0, topo, 40});
    topo += passo + 0.5;
    const std::pair<const char*, const char*> blocoFornecedor[] = {
        {"Nome", "RAZAO_SOCIAL_FORNECEDOR"}, {"Cidade", "CIDADE_FORNECEDOR"}, {"Endereço", "ENDERECO_FORNECEDOR"},
        {"CPF/CNPJ:", "CGC"}};
    // Two entries per line, the left one with a wider value (96 mm against 48). The cursor moves
    // after the right-hand entry, so the four entries take two lines.
    for (size_t i = 0; i < std::size(blocoFornecedor); ++i) {
        const auto& [titulo, nome] = blocoFornecedor[i];
        const double esquerda = i % 2 == 0 ? 0 : 120;
        rotulo(detalhe, {{}, QString::fromUtf8(titulo), esquerda, topo, 22, true});
        campoRelatorio(detalhe, relatorio.dataset, QString::fromLatin1(nome), esquerda + 22, topo, i % 2 == 0 ? 96 : 48);
        if (i % 2 == 1)
            topo += passo;
    }
    // Each receipt: what its party was paid, and the amount in words.
    detalhe.beforePrint = [&, this](report::Band&) {
        const QVariant parte = relatorio.value(QStringLiteral("CODIGO_FORNECEDOR"));
        if (porData) {
            // A member that is added to further down, so it starts again at zero for each receipt;
            // otherwise the previous party's amount would be carried over.
            v_valor_titulo = 0;
            Q_HistoricoPagamento->Close();
            Q_HistoricoPagamento->ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(parte);
            // Sent as midnight because the query compares it with TRUNC(DATA_PAGAMENTO).
            Q_HistoricoPagamento->ParamByName(QStringLiteral("Data")).SetValue(QDateTime(data_pagamento->Date(), QTime(0, 0)));
            Q_HistoricoPagamento->Open();
            QStringList descricoes, rotulosObs, textosObs;
            QString frase;
            if (!Q_HistoricoPagamento->IsEmpty()) {
                db::Dataset& h = *Q_HistoricoPagamento;
                h.First();
                // The wording of the "referente" line is decided by the first payment row alone.
                // If its settlement date equals its payment date, a single payment reads "total"
                // and one of several reads "final"; if the dates differ, it reads "parcial" in
                // both cases.
                const qint64 baixas = campo(h, "QTD_BAIXAS").AsInteger();
                const bool parcial = campo(h, "DATA_BAIXA").AsDateTime() != campo(h, "DATA_PAGAMENTO").AsDateTime();
                if (baixas == 1)
                    frase = parcial ? QStringLiteral("referente ao pagamento parcial do(s):")
                                    : QStringLiteral("referente ao pagamento total do(s):");
                else if (baixas > 1)
                    frase = parcial ? QStringLiteral("referente ao pagamento parcial do(s):")
                                    : QStringLiteral("referente ao pagamento final do(s):");
                // The query repeats the day's total on every row, so it is taken once, ahead of
                // the loop. Adding it inside the loop would multiply the amount by the number of
                // payments.
                v_valor_titulo += campo(h, "TOTAL_VALOR_LIQUIDO").AsFloat();
                QString tituloAnterior;
                int comObservacao = 0;
                for (int linha = 0; !h.Eof(); h.Next(), ++linha) {
                    // The loop goes on after layout C's fourth payment, because a later payment
                    // may still supply an observation.
                    if (!layoutC || linha < 4)
                        descricoes << campo(h, "DESCRICAO").AsString();
                    const QString observacao = campo(h, "OBSERVACAO").AsString();
                    // Observations have their own limit of four, separate from that of the
                    // payments. With notes on payments 2 and 6, both are printed, although payment
                    // 6 itself is not listed.
                    if (layoutC && !observacao.isEmpty() && comObservacao < 4) {
                        ++comObservacao;
                        const QString rotuloTitulo = campo(h, "NUMERO_TITULO").AsString();
                        // A title is named once per run of its observations. Notes on titles 10,
                        // 10 and 12 give "Título No. 10: ", an empty entry and "Título No. 12: ";
                        // the empty entry keeps both columns the same length.
                        rotulosObs << (rotuloTitulo == tituloAnterior ? QString() : rotuloTitulo);
                        tituloAnterior = rotuloTitulo;
                        textosObs << observacao;
                    }
                }
            }
            referente.text = frase;
            formas->lines = descricoes;
            formas->visible = true;
            if (layoutC) {
                titulosObs->lines = rotulosObs;
                observacoes->lines = textosObs;
            }
            const QString soma = text::FormatFloat(kFormatoValor, v_valor_titulo);
            valorRecebido.text = soma;
            importancia.text = soma;
            extenso.text = QStringLiteral("(") + porExtenso(v_valor_titulo) + QStringLiteral(")");
            // Layouts C and D are complete at this point: they show the amount of the day, not the
            // overall net payment worked out below.
            return;
        }
        if (layoutF) {
            // The full discharge is printed just for the row of settled titles; a row of open
            // titles gets the plain closing. Both outcomes assign the text, so nothing remains
            // from the receipt before.
            fechamento.text = relatorio.value(QStringLiteral("BAIXA_LIQUIDADA")).toString() != QLatin1String("0")
                                  ? quitacao
                                  : QStringLiteral("Por ser verdade, firmo o presente recibo. ");
            Q_FormaPagamento->Close();
            Q_FormaPagamento->ParamByName(QStringLiteral("codigo_fornecedor")).SetValue(parte);
            Q_FormaPagamento->ParamByName(QStringLiteral("lista_valor_liquidado")).SetValue(v_lista_valor_liquidado);
            Q_FormaPagamento->Open();
            QStringList linhas;
            // Builds one text line per payment from the four columns. The captions ("Tipo: ",
            // "Data: " and so on) are already part of the values the query returns.
            for (Q_FormaPagamento->First(); !Q_FormaPagamento->Eof(); Q_FormaPagamento->Next())
                linhas << campo(*Q_FormaPagamento, "TIPO").AsString() + campo(*Q_FormaPagamento, "DOCUMENTO").AsString()
                              + campo(*Q_FormaPagamento, "DATA").AsString() + QStringLiteral("  ")
                              + campo(*Q_FormaPagamento, "VALOR").AsString();
            formas->lines = linhas;
        }
        Q_Pagamento->Close();
        // Reopened for the party of this receipt. lista_valor_liquidado is not set again here: the
        // query relies on the value ImprimeRecibo gave it.
        Q_Pagamento->ParamByName(QStringLiteral("codigo_fornecedor")).SetValue(parte);
        Q_Pagamento->Open();
        const QString pago = text::FormatFloat(kFormatoValor, campo(*Q_Pagamento, "VALOR_PAGO").AsFloat());
        valorRecebido.text = pago;
        importancia.text = pago;
        extenso.text = QStringLiteral("(") + porExtenso(relatorio.value(QStringLiteral("VALOR_TITULO")).toDouble())
                       + QStringLiteral(")");
    };
    // The callback refers to local variables of this function, so the report has to be rendered
    // before this call returns.
    MostraRelatorio(relatorio, dono);
}

// Prints one receipt per row of Q_Recibo_layoutA, which ImprimeRecibo has already opened. Most
// lines are bound fields; the net value, the amount in words and the date line are set in the
// callback.
void TF_Titulo_Pagar_DataPagamento::imprimeLayoutA(QWidget* dono)
{
    report::Report relatorio;
    relatorio.name = QStringLiteral("ppReport4");
    relatorio.title = QStringLiteral("Recibo");
    relatorio.dataset = QStringLiteral("Q_Recibo_layoutA");
    report::bindDataset(relatorio, relatorio.dataset, *Q_Recibo_layoutA);
    report::Band& detalhe = relatorio.detail();
    logotipo(detalhe);
    rotulo(detalhe, {{}, QStringLiteral("R E C I B O"), 70, 0, 60, true});
    campoRelatorio(detalhe, relatorio.dataset, QStringLiteral("RECEBEMOS_DE"), 0, 16, 190);
    rotulo(detalhe, {{}, QStringLiteral("A Importância de :"), 0, 22, 35});
    // The amount in words of the largest amount takes three lines.
    auto& extenso = rotulo(detalhe, {QStringLiteral("lblExtenso"), {}, 35, 22, 155});
    extenso.wordWrap = true;
    // Room for three lines of 5 mm, which ends at 37 mm, just above the next caption at 38.
    extenso.height = 15;
    rotulo(detalhe, {{}, QStringLiteral("Referente a:"), 0, 38, 35});
    campoRelatorio(detalhe, relatorio.dataset, QStringLiteral("NUMERO_TITULO"), 35, 38, 60);
    const std::pair<const char*, const char*> banco[] = {
        {"BANCO", "CODIGO_BANCO"}, {"AGENCIA", "CODIGO_AGENCIA"}, {"C/ CORRENTE", "CONTA_CORRENTE_FORNECEDOR"}};
    double esquerda = 0;
    // Three columns 40 mm apart, at 0, 40 and 80, with each caption above its value.
    for (const auto& [titulo, nome] : banco) {
        rotulo(detalhe, {{}, QString::fromUtf8(titulo), esquerda, 45, 30, true});
        campoRelatorio(detalhe, relatorio.dataset, QString::fromLatin1(nome), esquerda, 50, 30);
        esquerda += 40;
    }
    const std::pair<const char*, const char*> valores[] = {
        {"VALOR .....................", "VALOR"}, {"ACRÉSCIMOS..........", "ACRESCIMOS"},
        {"DESCONTOS...........", "DESCONTOS"}, {"LÍQUIDO...................", "VALOR_LIQUIDO"}};
    double topo = 59;
    for (const auto& [titulo, nome] : valores) {
        rotulo(detalhe, {{}, QString::fromUtf8(titulo), 0, topo, 40});
        rotulo(detalhe, {{}, QStringLiteral("R$"), 40, topo, 8});
        // VALOR_LIQUIDO is a marker here, not a column of the query, so this line gets a label for
        // the callback to fill instead of a bound field.
        if (QLatin1String(nome) == QLatin1String("VALOR_LIQUIDO")) {
            rotulo(detalhe, {QStringLiteral("lblLiquido"), {}, 48, topo, kLarguraValor});
        } else {
            auto& valor = campoRelatorio(detalhe, relatorio.dataset, QString::fromLatin1(nome), 48, topo, kLarguraValor);
            valor.displayFormat = kFormatoValor;
        }
        topo += 5;
    }
    // After the four value lines topo is 59 + 4 × 5 = 79, which puts the date at 83; the
    // supplier's block then starts at 79 + 16 = 95.
    auto& data = rotulo(detalhe, {QStringLiteral("lblData"), {}, 0, topo + 4, 120});
    topo += 16;
    const std::pair<const char*, const char*> fornecedor[] = {
        {"", "RAZAO_SOCIAL"}, {"", "ENDERECO"}, {"", "CIDADE"}, {"", "UF"}, {"CNPJ/CPF:", "CGC"}, {"FONE:", "FONE"}};
    for (const auto& [titulo, nome] : fornecedor) {
        // Entries with an empty caption print their value alone, still at 20 mm, so the values
        // stay aligned.
        if (*titulo)
            rotulo(detalhe, {{}, QString::fromUtf8(titulo), 0, topo, 20, true});
        campoRelatorio(detalhe, relatorio.dataset, QString::fromLatin1(nome), 20, topo, 170);
        topo += 5;
    }
    // Every line of the receipt inside its band.
    detalhe.height = topo + 2;
    // The label was created inside the loop above, so it is fetched back by name; a change of name
    // has to be made in both places.
    auto& liquido = relatorio.item<report::LabelItem>(QStringLiteral("lblLiquido"));
    detalhe.beforePrint = [&](report::Band&) {
        const double valor = relatorio.value(QStringLiteral("VALOR")).toDouble();
        // Net value: the title's value plus the charges less the discounts. A title of 1,000 with
        // ACRESCIMOS 10 and DESCONTOS 3 prints 1,007 as "LÍQUIDO".
        const double total = valor + relatorio.value(QStringLiteral("ACRESCIMOS")).toDouble()
                             - relatorio.value(QStringLiteral("DESCONTOS")).toDouble();
        liquido.text = text::FormatFloat(kFormatoValor, total);
        extenso.text = QStringLiteral("(") + porExtenso(valor) + QStringLiteral(")");
        // Layout A is dated with the title's due date, after the company's city, and not with the
        // day of printing.
        data.text = relatorio.value(QStringLiteral("CIDADE_EMPRESA")).toString() + QStringLiteral(", ")
                    + dataPorExtenso(relatorio.value(QStringLiteral("DATA_VENCIMENTO")).toDateTime().date());
    };
    MostraRelatorio(relatorio, dono);
}

} // namespace zorva
