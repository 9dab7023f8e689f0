/*
 * Builds the review form of a staged CT-e, lets the user correct it and saves it.
 * AbreTempCTeEVerifica takes the staged row's key into vIdTempCTe and opens the row, and FormShow
 * then applies the import's locks and trip codes. While the user works, the exit handlers check
 * what was typed, fill in the description beside it and call AplicaSeAlterado, which writes the
 * row back, lists its inconsistencies again and refreshes the buttons. The save writes the row
 * once more with the computed values and turns it into a CT-e in one transaction. A partial import
 * skips the showing and writes to the trip order instead.
 */
#include "U_CteImportarArquivoXMLDetalhe.h"

#include "GravacaoCTeImportado.h"
#include "ImportacaoParcialCTe.h"
#include "InconsistenciasCTe.h"
#include "U_CteImportarArquivoXMLDetalheInconsistencias.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/C_Global_Form5.h"
#include "shell/U_FuncoesBD.h"
#include "shell/C_PesquisaGlobal5.h"

#include <QFormLayout>
#include <array>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

namespace {

// Title of the boxes in which the full and the partial save report a failure; a CT-e that is
// already registered is reported without it.
const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");

// First half of the select list. t.* brings the staged columns, and the joined descriptions get
// aliases that the exit handlers later overwrite on the form, such as NOME_CFOP. The text ends
// without a comma because SqlPrincipal adds one before the party columns. LPAD makes a staged
// model '1' match the register's '01'.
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
    "       (SELECT m.CODIGO || ' - ' || m.DESCRICAO FROM ZORVA_FIS.MODELO_DOCUMENTO_EFD m\n"
    "         WHERE m.CODIGO IN ('99', '55', '10', '04', '01', '00')\n"
    "           AND m.CODIGO = LPAD(t.REMETENTE_MODELO_DOCUMENTO, 2, '0')) DESC_MODELO_DOCUMENTO\n";

// The joins are outer joins so that a staged row with an unknown or empty code still opens and can
// be corrected on the form. SqlPrincipal looks for the text " WHERE ", with both spaces, to insert
// the party joins, so no earlier part of this string may contain it.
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
    // Put before "_CPF", "_CNPJ", "_UF" and other endings to form staged column names, so a prefix
    // must fit the columns that the expressions below build from it.
    const char* staged;      // the staged columns' prefix
    const char* apelido;     // the register row's alias and the prefix of its columns
    const char* inscricao;   // the staged state registration
    const char* inscricaoF;  // the formatted registration's column
    const char* logradouro;  // the staged street
    // With nullptr the taker's trade name comes out as NULL when this party plays the role.
    const char* fantasia;    // the staged trade name, when the party has one
};

// The position in this table is the TOMADOR_PAPEL value: tomador reads kPartes[3] for the
// addressee. Reordering the rows would show the wrong party as the taker. The street and
// registration columns are spelled out because their names don't follow one pattern: the sender
// has LOGRADOURO, the dispatcher ENDERECO.
const Parte kPartes[] = {
    {"REMETENTE", "REM", "REMETENTE_INSCRICAO_ESTADUAL", "REMETENTE_INSCRICAO_ESTADUAL_F", "REMETENTE_LOGRADOURO", "REMETENTE_NOME_FANTASIA"},
    {"EXPEDIDOR", "EXPED", "EXPEDIDOR_INSCRICAO_ESTADUAL", "EXPEDIDOR_INSCRICAO_ESTADUAL_F", "EXPEDIDOR_ENDERECO", nullptr},
    {"RECEBEDOR", "RECEB", "RECEBEDOR_INSCRICAO_ESTADUAL", "RECEBEDOR_INSCRICAO_ESTADUAL_F", "RECEBEDOR_ENDERECO", nullptr},
    {"DESTINATARIO", "DEST", "DESTINATARIO_INSCRI_ESTADUAL", "DEST_INSCRI_ESTADUAL_FORMAT", "DESTINATARIO_LOGRADOURO", nullptr},
    {"TOMADOR", "TOMA", "TOMADOR_INSCRICAO_ESTADUAL", "TOMAD_INSCRICAO_ESTADUAL_F", "TOMADOR_LOGRADOURO", "TOMADOR_NOME_FANTASIA"},
};

// Gives the SQL for a party's document: the formatted CPF, or the formatted CNPJ when the first is
// NULL. Both %1 marks take the same prefix, so REMETENTE yields t.REMETENTE_CPF and
// t.REMETENTE_CNPJ.
QString documentoParte(const Parte& p)
{
    return QStringLiteral("SUBSTR(TRIM(NVL(ZORVA.FORMATA_CPF(t.%1_CPF), ZORVA.FORMATA_CNPJ(t.%1_CNPJ))), 1, 30)")
        .arg(QLatin1String(p.staged));
}

// Gives the SQL for a party's state registration. Formatting depends on the state and applies to a
// party with a CNPJ; without one the staged text is shown as it is.
QString inscricaoParte(const Parte& p)
{
    return QStringLiteral("SUBSTR(CASE WHEN t.%1_CNPJ IS NULL THEN t.%2\n"
                          "            ELSE ZORVA.FORMATA_RG_INSCRICAO(t.%2, 'J', t.%1_UF) END, 1, 30)")
        .arg(QLatin1String(p.staged), QLatin1String(p.inscricao));
}

// One taker column: the role's party's expression, by TOMADOR_PAPEL.
QString tomador(const std::function<QString(const Parte&)>& expressao, const char* nome)
{
    // Builds one branch per role, for example "WHEN 0 THEN t.REMETENTE_CEP" up to "WHEN 4 THEN
    // t.TOMADOR_CEP". The CASE has no ELSE, so a role that is NULL or outside 0 to 4 gives NULL.
    QStringList ramos;
    for (int papel = 0; papel < 5; ++papel) {
        const QString e = expressao(kPartes[papel]);
        // An expression may return an empty string for a party that lacks the column; NULL takes
        // its place, since "THEN" followed by nothing would not parse.
        ramos << QStringLiteral("WHEN %1 THEN %2").arg(papel).arg(e.isEmpty() ? QStringLiteral("NULL") : e);
    }
    return QStringLiteral("       CASE t.TOMADOR_PAPEL %1 END %2").arg(ramos.join(u' '), QLatin1String(nome));
}

// Assembles the form's main select: the fixed columns, then three groups of columns and one
// register join for each row of kPartes, then the taker columns. Adding a party property means a
// change here and in the page table of criaPartes, which binds these aliases by name.
QString SqlPrincipal()
{
    QStringList colunas;
    QStringList juncoes;
    for (const Parte& p : kPartes) {
        const QString a = QLatin1String(p.apelido);
        // For the sender, alias REM, this gives REM_ID, REM_RAZAO_SOCIAL and REM_FANTASIA from the
        // register, beside the staged names that t.* already brings.
        colunas << QStringLiteral("       %1.ID_ENTIDADE %1_ID, %1.NOME %1_RAZAO_SOCIAL, %1.FANTASIA %1_FANTASIA").arg(a)
                << QStringLiteral("       %1 %2").arg(inscricaoParte(p), QLatin1String(p.inscricaoF));
        colunas << QStringLiteral("       %1 %2_CPF_CNPJ").arg(documentoParte(p), QLatin1String(p.staged));
        // Joined by the register key that was staged for the party; a party that was not matched
        // leaves its register columns NULL without losing the row.
        juncoes << QStringLiteral("  LEFT JOIN ZORVA_VEN.ENTIDADE %1 ON %1.ID_ENTIDADE = t.%2_ID_ENTIDADE")
                       .arg(a, QLatin1String(p.staged));
    }
    // Makes an expression for a column that has the same ending for all five parties. The returned
    // function keeps the pointer, which is sound here because the endings passed are string
    // literals.
    const auto staged = [](const char* coluna) {
        return [coluna](const Parte& p) { return QStringLiteral("t.%1_%2").arg(QLatin1String(p.staged), QLatin1String(coluna)); };
    };
    // These aliases are the ones the "Tomador" page binds, so renaming one here empties or breaks
    // the edit there.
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
    // The joins have to stand before the WHERE clause. The first match is the right one because
    // the join text contains no other " WHERE ".
    const int onde = origem.indexOf(QStringLiteral(" WHERE "));
    origem.insert(onde, juncoes.join(u'\n') + u'\n');
    return QString::fromUtf8(kSqlPrincipalCabecalho) + QStringLiteral(",\n") + colunas.join(QStringLiteral(",\n")) +
           QStringLiteral("\n") + origem;
}

// A fixed list served from DUAL, so the combo works like a table lookup without a table. The combo
// stores CODIGO_PAGAMENTO in the staged FORMA_PAGAMENTO, for example 1 for "A Pagar".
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
// the form.
const char* const kSqlValoresCalculados =
    "UPDATE ZORVA_FIS.TEMP_CTE\n"
    "   SET ICMS_VALOR = :ICMS_VALOR, BASE_CALCULO_COFINS = :BASE_CALCULO_COFINS,\n"
    "       VALOR_PRESTACAO_SERVICO_TOTAL = :VALOR_PRESTACAO_SERVICO_TOTAL,\n"
    "       VALOR_PRESTACAO_SERV_RECEBER = :VALOR_PRESTACAO_SERV_RECEBER\n"
    " WHERE ID_TEMP_CTE = :ID_TEMP_CTE";

// The staged values a change of ICMS situation takes back from the stored row.
const char* const kColunasRecarregadas[] = {"ICMS_BASE_CALCULO",         "ICMS_VALOR",
                                            "BASE_CALCULO_PIS",          "BASE_CALCULO_COFINS",
                                            "VALOR_PIS",                 "VALOR_COFINS",
                                            "DIFA_BASE_CALC_UF_DESTINO", "DIFA_VALOR_ICMS_UF_DESTINO",
                                            "DIFA_VALOR_ICMS_UF_INICIO", "DIFA_VALOR_COMBATE_POBREZA",
                                            "DIFA_PERCENTUAL_PARTILHA",  "DIFA_PERCENTUAL_COMBATE_POBRE",
                                            "DIFA_ALIQUOTA_INTERESTADUAL"};

// Amounts and rates that Q_PrincipalTMP_CTEAfterOpen shows with two decimals. The format concerns
// the display; the field values that are calculated with and written back are left alone.
const char* const kColunasValores[] = {"VALOR_TOTAL_CARGA", "VALOR_PRESTACAO_SERV_RECEBER", "VALOR_PRESTACAO_SERVICO_TOTAL",
                                       "ICMS_ALIQUOTA",     "ICMS_BASE_CALCULO",            "ICMS_ALIQUOTA_REDUCAO",
                                       "ICMS_VALOR",        "ALIQUOTA_PIS",                 "ALIQUOTA_COFINS",
                                       "BASE_CALCULO_PIS",  "CTESUB_VALOR_DOCUMENTO",       "VALOR_PIS",
                                       "VALOR_COFINS"};

// Adds one labelled, bound edit to a form layout. It returns the edit so that the caller can go on
// with it, mostly to take a display-only edit out of the tab order.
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

// The parameter is called ID_CTE but receives the staged key, as the filter column shows;
// AtualizaBotoesInconsistencia binds it by that name. A unit code outside the six listed gives a
// NULL description, and the grid still shows the code itself.
const char* const kSqlCarga =
    "SELECT c.*, DECODE(c.CODIGO_UNIDADE_MEDIDA, '00', 'M3', '01', 'KG', '02', 'TON', '03', 'UNIDADE', '04', 'LITROS',\n"
    "                  '05', 'MMBTU') DESCRICAO_UNIDADE_MEDIDA\n"
    "  FROM ZORVA_FIS.TEMP_CTE_CARGA c\n"
    " WHERE c.ID_TEMP_CTE = :ID_CTE\n"
    " ORDER BY c.ID_TEMP_CTE_CARGA";

// Documents with an access key are NF-e rows. The number is cut from the key: state (2), year and
// month (4), CNPJ (14), model (2) and series (3) fill 25 digits, so the 9-digit number starts at
// position 26. Its leading zeros are kept.
const char* const kSqlDocumentosNFe = "SELECT d.*, SUBSTR(d.NFE_CHAVE_ACESSO, 26, 9) NUMERO_NOTA_NFE\n"
                                      "  FROM ZORVA_FIS.TEMP_CTE_DOCUMENTO d\n"
                                      " WHERE d.ID_TEMP_CTE = :ID_TEMP_CTE AND d.NFE_CHAVE_ACESSO IS NOT NULL\n"
                                      " ORDER BY d.ID_TEMP_CTE_DOCUMENTO";

// Rows without an access key, with the name of their CFOP. The filter alone does not tell an
// invoice from another kind of document; the sender's document model does, in
// ExibeDocumentosPorModelo.
const char* const kSqlDocumentosNotaFiscal =
    "SELECT d.*, n.NOME NOME_CFOP\n"
    "  FROM ZORVA_FIS.TEMP_CTE_DOCUMENTO d\n"
    "  LEFT JOIN ZORVA_MAT.NATUREZA_OPERACAO n ON n.CODIGO_NATUREZA_OPERACAO = d.CODIGO_NATUREZA_OPERACAO\n"
    " WHERE d.ID_TEMP_CTE = :ID_TEMP_CTE AND d.NFE_CHAVE_ACESSO IS NULL\n"
    " ORDER BY d.ID_TEMP_CTE_DOCUMENTO";

// Reads the same rows as the invoice query, without the CFOP name. The two don't show a document
// twice because ExibeDocumentosPorModelo opens the query of the one page it shows.
const char* const kSqlDocumentosOutros =
    "SELECT d.ID_TEMP_CTE_DOCUMENTO, d.ID_TEMP_CTE, d.NFE_CHAVE_ACESSO, d.NFE_PIN, d.SERIE, d.MODELO_DOCUMENTO,\n"
    "       d.INSCRICAO_ESTADUAL, d.NUMERO, d.DATA_EMISSAO, d.CODIGO_NATUREZA_OPERACAO, d.BASE_CALCULO_ICMS,\n"
    "       d.VALOR_ICMS, d.BASE_CALCULO_ICMS_ST, d.VALOR_ICMS_ST, d.VALOR_TOTAL_PRODUTOS, d.VALOR_TOTAL,\n"
    "       d.DATA_PREVISAO_ENTREGA\n"
    "  FROM ZORVA_FIS.TEMP_CTE_DOCUMENTO d\n"
    " WHERE d.ID_TEMP_CTE = :ID_TEMP_CTE AND d.NFE_CHAVE_ACESSO IS NULL\n"
    " ORDER BY d.ID_TEMP_CTE_DOCUMENTO";

// Gives the named columns a two-decimal display with digit grouping. A column that the query does
// not return is skipped, so the list may name more than one query offers.
void formataValores(db::Dataset& dados, std::initializer_list<const char*> colunas)
{
    for (const char* coluna : colunas)
        if (db::Field* f = dados.FindField(QLatin1String(coluna)))
            f->SetDisplayFormat(QStringLiteral(",0.00"));
}

// The orders a CT-e may be imported for: open or partly carried, with a balance.
const char* const kSqlPedidos =
    "SELECT p.ID_CTE_PEDIDO \"Pedido\", p.DATA_EMISSAO \"Data Emissão\", e.NOME \"Emitente\",\n"
    "       ZORVA_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE(p.ID_CTE_PEDIDO) \"Saldo Pedido\", p.ID_CATEGORIA_CTE \"Categoria\"\n"
    "  FROM ZORVA_FIS.CTE_PEDIDO p\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE e ON e.ID_ENTIDADE = p.ID_REMETENTE\n"
    " WHERE ZORVA_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE(p.ID_CTE_PEDIDO) > 0\n"
    "   AND p.SITUACAO IN ('P', 'A')";

// Trips offered by the search. edtViagemExit requires the same SITUACAO 'P', so a trip picked here
// passes the check there; change the two together.
const char* const kSqlViagens =
    "SELECT v.ID_CTE_VIAGEM \"Código Viagem\", v.ID_EMITENTE \"Código Emitente\", e.NOME \"Emitente\",\n"
    "       v.DATA_EMISSAO \"Data Emissão\", v.DATA_SAIDA \"Data Saída\", v.DATA_ENTREGA \"Data Entrega\"\n"
    "  FROM ZORVA_FIS.CTE_VIAGEM v\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE e ON e.ID_ENTIDADE = v.ID_EMITENTE\n"
    " WHERE v.SITUACAO = 'P'";

// A code edit with its search button and the read-only description beside it.
struct LinhaCodigo {
    ui::TDBEdit* codigo;
    ui::TSpeedButton* pesquisa;
    ui::TDBEdit* descricao;
};

// Builds the row and binds both edits but attaches no handlers; the callers do that. The
// description is read-only and skipped by Tab because it follows from the code: the exit handlers
// fill its field after looking the code up.
LinhaCodigo linhaCodigo(QWidget* dono, QFormLayout& grade, const QString& rotulo, db::DataSource* origem,
                        const QString& nomeCodigo, const QString& colunaCodigo, const QString& nomeBotao,
                        const QString& nomeDescricao, const QString& colunaDescricao)
{
    auto* linha = new QWidget(dono);
    auto* caixa = new QHBoxLayout(linha);
    // Without this the nested row would be indented against the plain edits of the same form
    // layout.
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
    // The stretch factor gives the spare width to the description, while code and button keep
    // their size.
    caixa->addWidget(l.descricao, 1);
    grade.addRow(rotulo, linha);
    return l;
}

// Adds a bound multi-line edit. The height is capped so that the two memos of the tax area don't
// push the rest of the form down.
ui::TDBMemo* memo(QWidget* dono, QFormLayout& grade, const QString& nome, const QString& rotulo, db::DataSource* origem,
                  const QString& coluna)
{
    auto* m = new ui::TDBMemo(dono, nome);
    m->setDataSource(origem);
    m->setDataField(coluna);
    m->setMaximumHeight(60);
    grade.addRow(rotulo, m);
    return m;
}

// Describes how a control should look, keeping two things in step: an editable control has the
// window colour, a locked one the inactive colour. AplicaEstadosCampos finds the control by the
// name given here.
EstadoCampo estado(const char* controle, bool editavel)
{
    return {QLatin1String(controle), editavel, editavel ? ui::clWindow : ui::clInactiveBorder};
}

} // namespace

// The order of construction matters: data sources come before the controls that bind to them,
// handlers are attached once their controls exist, and FormCreate runs last, on a complete form.
// The row itself is opened later, by AbreTempCTeEVerifica or, failing that, by FormShow, because
// its key is not known yet.
TF_CteImportarArquivoXMLDetalhe::TF_CteImportarArquivoXMLDetalhe(QWidget* owner)
    : TF_Single_Form5(owner, QStringLiteral("F_CteImportarArquivoXMLDetalhe"))
{
    setCaption(QStringLiteral("Importação de XML CTe 3.00"));
    B_Grava = AddToolButton(*ToolBar1, QStringLiteral("B_Grava"), QStringLiteral("&Grava"), QStringLiteral("Grava"));
    B_Grava->OnClick = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::B_GravaClick);
    B_Incosistencias = AddToolButton(*ToolBar1, QStringLiteral("B_Incosistencias"), QStringLiteral("&Inconsistências"),
                                      QStringLiteral("Inconsistências"));
    B_Incosistencias->OnClick = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::B_IncosistenciasClick);

    // The select has one parameter, ID_TEMP_CTE, which AbreTempCTe binds before it opens the
    // query.
    Q_PrincipalTMP_CTE = CriaConsultaTela(this, QStringLiteral("Q_PrincipalTMP_CTE"), SqlPrincipal());
    UPD_CTE = new db::UpdateSql(this);
    UPD_CTE->setObjectName(QStringLiteral("UPD_CTE"));
    UPD_CTE->ModifySQL.SetLines(QString::fromUtf8(kSqlAtualizaTempCTe).split(u'\n'));
    // Edits stay on the form until they are written back with a check or the save, so that a
    // failed save keeps them.
    Q_PrincipalTMP_CTE->SetCachedUpdates(true);
    // The select joins many tables, so the write-back goes through an UPDATE of its own on the
    // staged table. Columns that this UPDATE doesn't name, such as the descriptions, can be
    // changed on the form without reaching the database.
    Q_PrincipalTMP_CTE->SetUpdateObject(UPD_CTE);
    DS_PrincipalTMP_CTE = new db::DataSource(this);
    DS_PrincipalTMP_CTE->setObjectName(QStringLiteral("DS_PrincipalTMP_CTE"));
    DS_PrincipalTMP_CTE->SetDataSet(Q_PrincipalTMP_CTE);
    // This source serves two readers: AtualizaBotoesInconsistencia decides from it which buttons
    // work, and the list of inconsistencies shows its rows.
    Q_Inconsistencias = CriaConsultaTela(this, QStringLiteral("Q_Inconsistencias"),
                                         QString::fromUtf8(cte_import::kSqlInconsistencias));
    DS_Inconsistencias = new db::DataSource(this);
    DS_Inconsistencias->setObjectName(QStringLiteral("DS_Inconsistencias"));
    DS_Inconsistencias->SetDataSet(Q_Inconsistencias);
    // Opened by AbreTempCTeEVerifica; its rows are constant, so it needs no refresh after that.
    Q_FormaPagamento = CriaConsultaTela(this, QStringLiteral("Q_FormaPagamento"), QString::fromUtf8(kSqlFormaPagamento));
    DS_FormaPagamento = new db::DataSource(this);
    DS_FormaPagamento->setObjectName(QStringLiteral("DS_FormaPagamento"));
    DS_FormaPagamento->SetDataSet(Q_FormaPagamento);

    auto* painel = new QWidget(this);
    auto* grade = new QFormLayout(painel);
    // The company and the issuer as the register holds it: shown, never typed.
    for (const auto& [nome, rotulo, coluna] :
         {std::tuple{"edtEmpresa", "Empresa", "RAZAO_SOCIAL_EMPRESA"}, {"edtEmitente", "Emitente", "EMIT_ID"},
          {"edtEmitenteRazaoSocial", "Razão Social", "EMITENTE_RAZAO_SOCIAL"},
          {"edtEmitenteFantasia", "Fantasia", "EMITENTE_NOME_FANTASIA"}, {"edtEmitenteCnpj", "CNPJ", "EMIT_CNPJ"},
          {"edtEmitenteInscricao", "Ins. Estadual", "EMIT_INSCRICAO_ESTADUAL"}, {"edtEmitenteCep", "CEP", "EMIT_CEP"},
          {"edtEmitenteEndereco", "Endereço", "EMIT_ENDERECO"}, {"edtEmitenteNumero", "Número", "EMITENTE_NUMERO"},
          {"edtEmitenteBairro", "Bairro", "EMIT_BAIRRO"}, {"edtEmitenteCidade", "Cidade", "EMIT_CIDADE"},
          {"edtEmitenteUf", "UF", "EMIT_UF"}, {"edtEmitentePais", "País", "EMIT_PAIS"}})
        campo(painel, *grade, QLatin1String(nome), QString::fromUtf8(rotulo), DS_PrincipalTMP_CTE, QLatin1String(coluna), true)
            ->setTabStop(false);
    edtChaveAcesso = campo(painel, *grade, QStringLiteral("edtChaveAcesso"), QStringLiteral("Chave de Acesso"),
                           DS_PrincipalTMP_CTE, QStringLiteral("CHAVE_ACESSO"), true);
    edtNumeroDocumento = campo(painel, *grade, QStringLiteral("edtNumeroDocumento"), QStringLiteral("Número"),
                               DS_PrincipalTMP_CTE, QStringLiteral("NUMERO_DOCUMENTO"), true);
    // Builds an edit with a search button for the order and the trip, which have no description
    // column. The edit is the return value and the button comes back through the reference, so the
    // handlers are attached by the lines after each call.
    const auto comBotao = [&](const QString& rotulo, const QString& nome, const QString& coluna, const QString& nomeBotao,
                              ui::TSpeedButton*& botao) {
        auto* linha = new QWidget(painel);
        auto* caixa = new QHBoxLayout(linha);
        caixa->setContentsMargins(0, 0, 0, 0);
        auto* edit = new ui::TDBEdit(linha, nome);
        edit->setDataSource(DS_PrincipalTMP_CTE);
        edit->setDataField(coluna);
        botao = new ui::TSpeedButton(linha, nomeBotao, QStringLiteral("..."));
        caixa->addWidget(edit, 1);
        caixa->addWidget(botao);
        grade->addRow(rotulo, linha);
        return edit;
    };
    edtPedido = comBotao(QStringLiteral("Pedido"), QStringLiteral("edtPedido"), QStringLiteral("ID_CTE_PEDIDO"),
                         QStringLiteral("B_Pedido"), B_Pedido);
    // Typing and searching have separate paths for the order: leaving the edit checks the typed
    // number, while the button writes the chosen one and looks for its trip.
    edtPedido->OnExit = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::edtPedidoExit);
    B_Pedido->OnClick = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::B_PedidoClick);
    edtViagem = comBotao(QStringLiteral("Viagem"), QStringLiteral("edtViagem"), QStringLiteral("ID_CTE_VIAGEM"),
                         QStringLiteral("B_Viagem"), B_Viagem);
    edtViagem->OnExit = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::edtViagemExit);
    B_Viagem->OnClick = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::B_ViagemClick);
    // Turns a pointer to a key handler of this form into the event type that the edits expect. The
    // key passes by reference. It is handed to criaImpostos too, so that both places attach keys
    // the same way.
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
    // The check runs when the edit loses the focus, so an incomplete code doesn't raise a message
    // while it is being typed.
    edtCodigoCategoria->OnExit = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::edtCodigoCategoriaExit);
    edtCodigoCategoria->OnKeyDown = teclas(&TF_CteImportarArquivoXMLDetalhe::edtCodigoCategoriaKeyDown);
    btnPesquisaCategoria->OnClick = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::btnPesquisaCategoriaClick);
    dbeFormaPagamento = new ui::TDBLookupComboBox(painel, QStringLiteral("dbeFormaPagamento"));
    dbeFormaPagamento->setListSource(DS_FormaPagamento);
    dbeFormaPagamento->setKeyField(QStringLiteral("CODIGO_PAGAMENTO"));
    dbeFormaPagamento->setListField(QStringLiteral("DESCRICAO_PAGAMENTO"));
    dbeFormaPagamento->setDataSource(DS_PrincipalTMP_CTE);
    dbeFormaPagamento->setDataField(QStringLiteral("FORMA_PAGAMENTO"));
    dbeFormaPagamento->OnExit = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::dbeFormaPagamentoExit);
    grade->addRow(QStringLiteral("Forma Pagamento"), dbeFormaPagamento);
    edtDataSaida = campo(painel, *grade, QStringLiteral("edtDataSaida"), QStringLiteral("Data Saída"), DS_PrincipalTMP_CTE,
                         QStringLiteral("DATA_SAIDA"), false);
    edtDataSaida->OnExit = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::edtDataSaidaExit);
    FormColumn(*this).addWidget(painel);
    // These three add their blocks to the form's column in the order of the calls, which is the
    // order on the screen. The stretch added after them takes the height left over.
    criaPartes();
    criaDocumentos();
    criaImpostos(teclas);
    FormColumn(*this).addStretch(1);
    resize(760, 640);
    OnShow = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::FormShow);
    B_Sair->OnClick = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::B_SairClick);
    Sair1->OnClick = ui::handler(this, &TF_CteImportarArquivoXMLDetalhe::B_SairClick);
    // Set before the first opening, and run again at later ones, since display formats are put on
    // the fields after the query has opened.
    Q_PrincipalTMP_CTE->AfterOpen = [this](db::Dataset&) { Q_PrincipalTMP_CTEAfterOpen(); };
    FormCreate(this);
}

TF_CteImportarArquivoXMLDetalhe::~TF_CteImportarArquivoXMLDetalhe() = default;

// Builds the five party pages from a table. Labels, name endings and columns are three lists of
// twelve matched by position, so an entry added or moved in one must be added or moved in the
// others.
void TF_CteImportarArquivoXMLDetalhe::criaPartes()
{
    struct Pagina {
        const char* nome;
        const char* titulo;
        const char* prefixo; // of the controls' names
        // In the order of kRotulos: entry 0 is the entity, entry 3 the document, entry 11 the
        // country.
        std::array<const char*, 12> campos;
    };
    static const char* const kRotulos[] = {"Entidade", "Razão Social", "Fantasia", "CNPJ", "Incrição Estadual", "CEP",
                                           "Endereço", "Número",   "Bairro",       "Cidade", "UF",     "País"};
    static const char* const kSufixos[] = {"Entidade", "RazaoSocial", "Fantasia", "CpfCnpj", "Inscricao", "Cep",
                                           "Endereco", "Numero",      "Bairro",   "Cidade",  "Uf",        "Pais"};
    // Name and address come from the file as staged, the trade name of four parties from the
    // register. The taker's page uses the role-dependent columns made by tomador, so it shows, for
    // example, the sender's data when the sender pays.
    static const Pagina kPaginas[] = {
        {"tbsRemetente", "Remetente", "edtRemetente",
         {"REMETENTE_ID_ENTIDADE", "REMETENTE_RAZAO_SOCIAL", "REM_FANTASIA", "REMETENTE_CPF_CNPJ", "REMETENTE_INSCRICAO_ESTADUAL_F",
          "REMETENTE_CEP", "REMETENTE_LOGRADOURO", "REMETENTE_NUMERO", "REMETENTE_BAIRRO", "REMETENTE_CIDADE", "REMETENTE_UF",
          "REMETENTE_PAIS"}},
        {"tbsDestinatario", "Destinatário", "edtDestinatario",
         {"DESTINATARIO_ID_ENTIDADE", "DESTINATARIO_RAZAO_SOCIAL", "DEST_FANTASIA", "DESTINATARIO_CPF_CNPJ",
          "DEST_INSCRI_ESTADUAL_FORMAT", "DESTINATARIO_CEP", "DESTINATARIO_LOGRADOURO", "DESTINATARIO_NUMERO",
          "DESTINATARIO_BAIRRO", "DESTINATARIO_CIDADE", "DESTINATARIO_UF", "DESTINATARIO_PAIS"}},
        {"tbsExpedidor", "Expedidor", "edtExpedidor",
         {"EXPEDIDOR_ID_ENTIDADE", "EXPEDIDOR_RAZAO_SOCIAL", "EXPED_FANTASIA", "EXPEDIDOR_CPF_CNPJ",
          "EXPEDIDOR_INSCRICAO_ESTADUAL_F", "EXPEDIDOR_CEP", "EXPEDIDOR_ENDERECO", "EXPEDIDOR_NUMERO", "EXPEDIDOR_BAIRRO",
          "EXPEDIDOR_CIDADE", "EXPEDIDOR_UF", "EXPEDIDOR_PAIS"}},
        {"tbsRecebedor", "Recebedor", "edtRecebedor",
         {"RECEBEDOR_ID_ENTIDADE", "RECEBEDOR_RAZAO_SOCIAL", "RECEB_FANTASIA", "RECEBEDOR_CPF_CNPJ",
          "RECEBEDOR_INSCRICAO_ESTADUAL_F", "RECEBEDOR_CEP", "RECEBEDOR_ENDERECO", "RECEBEDOR_NUMERO", "RECEBEDOR_BAIRRO",
          "RECEBEDOR_CIDADE", "RECEBEDOR_UF", "RECEBEDOR_PAIS"}},
        {"tbsTomador", "Tomador", "edtTomador",
         {"ID_ENTIDADETOMA", "TOMADORRAZAOSOCIAL", "TOMADORNOMEFANTASIA", "TOMADORCPFCNPJ", "TOMADORINSCRICAOESTADUAL",
          "TOMADORCEP", "TOMADORLOGRADOURO", "TOMADORNUMERO", "TOMADORBAIRRO", "TOMADORCIDADE", "TOMADORUF", "TOMADORPAIS"}},
    };
    PgC_Partes = new ui::TPageControl(this, QStringLiteral("PgC_Partes"));
    for (const Pagina& pagina : kPaginas) {
        auto* aba = new ui::TTabSheet(PgC_Partes, QLatin1String(pagina.nome), QString::fromUtf8(pagina.titulo));
        auto* grade = new QFormLayout(aba);
        // The control name is the page's prefix plus the ending at this position: "edtRemetente"
        // and "Cep" give edtRemetenteCep. The edits are display-only and stay out of the tab
        // order.
        for (size_t i = 0; i < pagina.campos.size(); ++i)
            campo(aba, *grade, QLatin1String(pagina.prefixo) + QLatin1String(kSufixos[i]), QString::fromUtf8(kRotulos[i]),
                  DS_PrincipalTMP_CTE, QLatin1String(pagina.campos[i]), true)
                ->setTabStop(false);
        // The document model is staged for the sender, so that page gets one edit more than the
        // others. It is the same model that later decides which document page is visible.
        if (QLatin1String(pagina.nome) == QLatin1String("tbsRemetente"))
            campo(aba, *grade, QStringLiteral("edtModeloDocumento"), QStringLiteral("Modelo Documento"), DS_PrincipalTMP_CTE,
                  QStringLiteral("DESC_MODELO_DOCUMENTO"), true)
                ->setTabStop(false);
    }
    PgC_Partes->setActivePageIndex(0);
    FormColumn(*this).addWidget(PgC_Partes);
}

// Creates the queries, the general data and the grids, but opens nothing. The cargo query is
// opened by AtualizaBotoesInconsistencia and a document query by ExibeDocumentosPorModelo, when
// the staged key is known.
void TF_CteImportarArquivoXMLDetalhe::criaDocumentos()
{
    const auto consulta = [this](const char* nome, const char* sql) {
        return CriaConsultaTela(this, QLatin1String(nome), QString::fromUtf8(sql));
    };
    // Makes a read-only grid with a data source of its own, so that the grids move through their
    // rows independently. The columns are given as pairs of field and heading.
    const auto grade = [this](QWidget* dono, const char* nome, db::Dataset* dados,
                              std::initializer_list<std::pair<const char*, const char*>> colunas) {
        auto* origem = new db::DataSource(this);
        origem->SetDataSet(dados);
        auto* g = new ui::TcxGrid(dono, QLatin1String(nome));
        g->setReadOnly(true);
        g->setDataSource(origem);
        for (const auto& [campo, titulo] : colunas)
            g->AddColumn(QLatin1String(campo), QString::fromUtf8(titulo), 120);
        // Reuses the layout of the parent when it has one, because Qt refuses a second layout on
        // the same widget; otherwise the new layout installs itself on the parent.
        auto* caixa = dono->layout() ? dono->layout() : new QVBoxLayout(dono);
        caixa->addWidget(g);
        return g;
    };
    Q_Carga_TMP_Cte = consulta("Q_Carga_TMP_Cte", kSqlCarga);
    Q_CteDocumentosNFe = consulta("Q_CteDocumentosNFe", kSqlDocumentosNFe);
    Q_CteDocumentosNotaFiscal = consulta("Q_CteDocumentosNotaFiscal", kSqlDocumentosNotaFiscal);
    Q_CteDocumentosOutros = consulta("Q_CteDocumentosOutros", kSqlDocumentosOutros);
    // Attached to the queries rather than set once, because the fields to format are there after
    // an opening.
    Q_CteDocumentosNotaFiscal->AfterOpen = [](db::Dataset& d) {
        formataValores(d, {"BASE_CALCULO_ICMS", "BASE_CALCULO_ICMS_ST", "VALOR_ICMS_ST", "VALOR_ICMS", "VALOR_TOTAL_PRODUTOS",
                           "VALOR_TOTAL"});
    };
    Q_CteDocumentosOutros->AfterOpen = [](db::Dataset& d) { formataValores(d, {"VALOR_TOTAL"}); };

    // "Geral" and "Carga": what the file settles, shown.
    auto* geral = new QWidget(this);
    // Read-only edits for what the review leaves as the file gave it. NUMERO_DOCUMENTO also
    // appears in edtNumeroDocumento; both edits bind to the same field and so show the same value.
    auto* campos = new QFormLayout(geral);
    for (const auto& [nome, rotulo, coluna] :
         {std::tuple{"edtSerie", "Série", "SERIE"}, {"edtModal", "Modalidade", "MODAL"}, {"edtNumero", "Número", "NUMERO_DOCUMENTO"},
          {"edtTipoServico", "Tipo de Serviço", "TIPO_SERVICO"}, {"edtDataEmissao", "Data Emissão", "DATA_EMISSAO"},
          {"edtTipoCte", "Finalidade Emissão", "TIPO_CTE"}, {"edtFormaEmissao", "Modo Emissão", "FORMA_EMISSAO_DESC"},
          {"edtLocalEmissaoCidade", "Cidade", "LOCAL_EMISSAO_CIDADE"}, {"edtLocalEmissaoUf", "UF", "LOCAL_EMISSAO_UF"},
          {"edtInicioPrestacaoCidade", "Cidade", "INICIO_PRESTACAO_CIDADE"}, {"edtInicioPrestacaoUf", "UF", "INICIO_PRESTACAO_UF"},
          {"edtFimPrestacaoCidade", "Cidade", "FIM_PRESTACAO_CIDADE"}, {"edtFimPrestacaoUf", "UF", "FIM_PRESTACAO_UF"},
          {"edtValorCarga", "Valor Carga", "VALOR_TOTAL_CARGA"}, {"edtProdutoPredominante", "Produto Predominante", "PRODUTO_PREDOMINANTE"}})
        campo(geral, *campos, QLatin1String(nome), QString::fromUtf8(rotulo), DS_PrincipalTMP_CTE, QLatin1String(coluna), true)
            ->setTabStop(false);
    FormColumn(*this).addWidget(geral);
    auto* carga = new QWidget(this);
    grdCarga = grade(carga, "grdCarga", Q_Carga_TMP_Cte,
                     {{"CODIGO_UNIDADE_MEDIDA", "Unidade Medida"}, {"DESCRICAO_UNIDADE_MEDIDA", "Tipo da Unidade"},
                      {"QUANTIDADE", "Quantidade"}});
    FormColumn(*this).addWidget(carga);
    // The three pages exist from the start, and ExibeDocumentosPorModelo hides the two that don't
    // fit the CT-e.
    PgC_Documentos = new ui::TPageControl(this, QStringLiteral("PgC_Documentos"));
    tbsNFe = new ui::TTabSheet(PgC_Documentos, QStringLiteral("tbsNFe"), QStringLiteral("NF-e"));
    tbsNotaFiscal = new ui::TTabSheet(PgC_Documentos, QStringLiteral("tbsNotaFiscal"), QStringLiteral("Nota Fiscal ou Nota Produtor"));
    tbsOutros = new ui::TTabSheet(PgC_Documentos, QStringLiteral("tbsOutros"), QStringLiteral("Declaração, Dutoviário ou Outros"));
    grdNFe = grade(tbsNFe, "grdNFe", Q_CteDocumentosNFe,
                   {{"NFE_CHAVE_ACESSO", "Chave de Acesso"}, {"NUMERO_NOTA_NFE", "Número NF"}, {"NFE_PIN", "PIN"},
                    {"INSCRICAO_ESTADUAL", "Inscrição Estadual"}});
    grdNotaFiscal = grade(tbsNotaFiscal, "grdNotaFiscal", Q_CteDocumentosNotaFiscal,
                          {{"SERIE", "Série"}, {"NUMERO", "Número"}, {"DATA_EMISSAO", "Data Emissão"}, {"VALOR_ICMS", "Valor ICMS"},
                           {"VALOR_ICMS_ST", "Valor ICMS ST"}, {"VALOR_TOTAL", "Valor Nota"}});
    grdOutros = grade(tbsOutros, "grdOutros", Q_CteDocumentosOutros,
                      {{"NUMERO", "Número"}, {"DATA_EMISSAO", "Data Emissão"}, {"DATA_PREVISAO_ENTREGA", "Previsão de Entrega"},
                       {"VALOR_TOTAL", "Valor Total"}});
    FormColumn(*this).addWidget(PgC_Documentos);
}

// Shows the one page that matches the sender's document model and loads its rows. The main row
// must be open, since the model is read from it.
void TF_CteImportarArquivoXMLDetalhe::ExibeDocumentosPorModelo()
{
    const QString modelo = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("REMETENTE_MODELO_DOCUMENTO")).AsString();
    const cte_import::TipoDocumentos tipo = cte_import::TipoDocumentosPorModelo(modelo);
    // Indexed by the value of TipoDocumentos, so the order of these pairs has to follow the order
    // of that enumeration: value 0 picks the NF-e page.
    const std::pair<ui::TTabSheet*, db::Dataset*> paginas[] = {{tbsNFe, Q_CteDocumentosNFe},
                                                               {tbsNotaFiscal, Q_CteDocumentosNotaFiscal},
                                                               {tbsOutros, Q_CteDocumentosOutros}};
    const auto& [pagina, documentos] = paginas[int(tipo)];
    // Hides the two other pages and shows the matching one again, in case an earlier call had
    // hidden it.
    for (const auto& [outra, dados] : paginas)
        outra->setTabVisible(outra == pagina);
    PgC_Documentos->setActivePage(pagina);
    // Closed first so that the new key takes effect; an already open query would go on showing the
    // rows of the key it was opened with.
    documentos->Close();
    documentos->ParamByName(QStringLiteral("ID_TEMP_CTE")).SetValue(vIdTempCTe);
    documentos->Open();
}

// Builds the tax area: ICMS first, then PIS/COFINS, then the two memos. Amounts that follow from a
// base and a rate are read-only from the start. Which of the other edits can be typed in is
// settled later, by FormShow and by the tax situation.
void TF_CteImportarArquivoXMLDetalhe::criaImpostos(const std::function<ui::TKeyEvent(TeclaMembro)>& teclas)
{
    using F = TF_CteImportarArquivoXMLDetalhe;
    auto* impostos = new QWidget(this);
    impostos->setObjectName(QStringLiteral("tbsImpostos"));
    auto* grade = new QFormLayout(impostos);
    // Makes a bound edit that is left editable; the callers lock the computed ones themselves.
    const auto edit = [&](const char* nome, const char* rotulo, const char* coluna) {
        auto* e = new ui::TDBEdit(impostos, QLatin1String(nome));
        e->setDataSource(DS_PrincipalTMP_CTE);
        e->setDataField(QLatin1String(coluna));
        grade->addRow(QString::fromUtf8(rotulo), e);
        return e;
    };
    const LinhaCodigo cfop = linhaCodigo(impostos, *grade, QStringLiteral("CFOP"), DS_PrincipalTMP_CTE, QStringLiteral("edtImpCfop"),
                                         QStringLiteral("CFOP"), QStringLiteral("btnPesquisaCfop"), QStringLiteral("edtNomeCfop"),
                                         QStringLiteral("NOME_CFOP"));
    edtImpCfop = cfop.codigo;
    btnPesquisaCfop = cfop.pesquisa;
    edtNomeCfop = cfop.descricao;
    const LinhaCodigo icms = linhaCodigo(impostos, *grade, QStringLiteral("Situação Tributária"), DS_PrincipalTMP_CTE,
                                         QStringLiteral("edtImpSituacaoTributaria"), QStringLiteral("ICMS_CST"),
                                         QStringLiteral("btnPesquisaSituacaoTributaria"), QStringLiteral("edtDescSituacaoTributaria"),
                                         QStringLiteral("DESCRICAO_SITUACAO_TRIBUTARIA"));
    edtImpSituacaoTributaria = icms.codigo;
    btnPesquisaSituacaoTributaria = icms.pesquisa;
    edtDescSituacaoTributaria = icms.descricao;
    edtImpBaseCalculo = edit("edtImpBaseCalculo", "Base de Cálculo", "ICMS_BASE_CALCULO");
    // The base comes from the staged row and the amount from base and rate, so neither ICMS value
    // is typed.
    edtImpBaseCalculo->setReadOnly(true);
    edtImpAliquota = edit("edtImpAliquota", "Alíquota", "ICMS_ALIQUOTA");
    edtImpValorImposto = edit("edtImpValorImposto", "Valor Imposto", "ICMS_VALOR");
    edtImpValorImposto->setReadOnly(true);
    edtImpAliquotaReducao = edit("edtImpAliquotaReducao", "Redução", "ICMS_ALIQUOTA_REDUCAO");
    const LinhaCodigo pis = linhaCodigo(impostos, *grade, QStringLiteral("Situação Tributária"), DS_PrincipalTMP_CTE,
                                        QStringLiteral("edtCodigoSituacaoPisCofins"), QStringLiteral("SITUACAO_TRIBUTARIA_PIS_COFINS"),
                                        QStringLiteral("btnPesquisaSituacaoPIS"), QStringLiteral("edtDescSituacaoPisCofins"),
                                        QStringLiteral("DESCSITUACAOPISCOFINS"));
    edtCodigoSituacaoPisCofins = pis.codigo;
    btnPesquisaSituacaoPIS = pis.pesquisa;
    edtDescSituacaoPisCofins = pis.descricao;
    // One base serves both taxes. The edit is bound to BASE_CALCULO_PIS, and RecalculaPorAliquota
    // reads that column for COFINS as well.
    edtBasePisCofins = edit("edtBasePisCofins", "Base de Cálculo", "BASE_CALCULO_PIS");
    edtAliquotaPis = edit("edtAliquotaPis", "Alíquota PIS", "ALIQUOTA_PIS");
    edtAliquotaCofins = edit("edtAliquotaCofins", "Alíquota COFINS", "ALIQUOTA_COFINS");
    edtValorPis = edit("edtValorPis", "Valor PIS", "VALOR_PIS");
    edtValorPis->setReadOnly(true);
    edtValorCofins = edit("edtValorCofins", "Valor COFINS", "VALOR_COFINS");
    edtValorCofins->setReadOnly(true);
    mmoObservacoesGerais = memo(impostos, *grade, QStringLiteral("mmoObservacoesGerais"), QStringLiteral("Observações Gerais"),
                                DS_PrincipalTMP_CTE, QStringLiteral("OBSERVACOES_GERAIS"));
    mmoInformacoesAdicionais = memo(impostos, *grade, QStringLiteral("mmoInformacoesAdicionais"),
                                    QStringLiteral("Informações Adicionais de Interesse do Fisico"), DS_PrincipalTMP_CTE,
                                    QStringLiteral("OBSERVACOES_FISCO"));

    // The code edits have handlers of their own because a code has to be looked up before it may
    // be written back. Each of the three also gets F3 and a button for its search.
    edtImpCfop->OnExit = ui::handler(this, &F::edtImpCfopExit);
    edtImpCfop->OnKeyDown = teclas(&F::edtImpCfopKeyDown);
    btnPesquisaCfop->OnClick = ui::handler(this, &F::btnPesquisaCfopClick);
    edtImpSituacaoTributaria->OnExit = ui::handler(this, &F::edtImpSituacaoTributariaExit);
    edtImpSituacaoTributaria->OnKeyDown = teclas(&F::edtImpSituacaoTributariaKeyDown);
    btnPesquisaSituacaoTributaria->OnClick = ui::handler(this, &F::btnPesquisaSituacaoTributariaClick);
    edtCodigoSituacaoPisCofins->OnExit = ui::handler(this, &F::edtCodigoSituacaoPisCofinsExit);
    edtCodigoSituacaoPisCofins->OnKeyDown = teclas(&F::edtCodigoSituacaoPisCofinsKeyDown);
    btnPesquisaSituacaoPIS->OnClick = ui::handler(this, &F::btnPesquisaSituacaoPISClick);
    edtAliquotaPis->OnExit = ui::handler(this, &F::edtAliquotaPisExit);
    edtAliquotaCofins->OnExit = ui::handler(this, &F::edtAliquotaCofinsExit);
    // These controls need no lookup and no recalculation on leaving, so they share the handler
    // that just writes back what changed.
    for (ui::TControl* controle : std::initializer_list<ui::TControl*>{edtImpBaseCalculo, edtImpAliquota, edtImpValorImposto,
                                                                      edtImpAliquotaReducao, edtBasePisCofins, edtValorPis,
                                                                      edtValorCofins, mmoObservacoesGerais, mmoInformacoesAdicionais})
        controle->OnExit = ui::handler(this, &F::EscreveAoSair);
    FormColumn(*this).addWidget(impostos);
}

// Sets how numbers look after each opening of the staged row; values are not touched. Names that
// the query lacks are skipped.
void TF_CteImportarArquivoXMLDetalhe::Q_PrincipalTMP_CTEAfterOpen()
{
    const auto formata = [this](std::initializer_list<const char*> colunas, const QString& formato) {
        for (const char* coluna : colunas)
            if (db::Field* f = Q_PrincipalTMP_CTE->FindField(QLatin1String(coluna)))
                f->SetDisplayFormat(formato);
    };
    // The helper takes a braced list, so the array is passed to it one column at a time.
    for (const char* coluna : kColunasValores)
        formata({coluna}, QStringLiteral(",0.00"));
    // The format has a separate section after the semicolon for negative values, which keeps their
    // minus sign.
    formata({"DIFA_ALIQUOTA_REDUCAO_UF_DEST", "DIFA_ALIQUOTA_UF_DESTINO", "DIFA_ALIQUOTA_INTERESTADUAL",
             "DIFA_PERCENTUAL_PARTILHA", "DIFA_PERCENTUAL_COMBATE_POBRE"},
            QStringLiteral("0.00, ;-0.00"));
    formata({"DIFA_BASE_CALC_UF_DESTINO", "DIFA_VALOR_ICMS_UF_INICIO", "DIFA_VALOR_ICMS_UF_DESTINO", "DIFA_VALOR_COMBATE_POBREZA"},
            QStringLiteral("0.00"));
}

// Prepares the row and the controls each time the form is shown. The order counts: the row must be
// open and in edit mode before SetICMS and the trip codes change its fields, and the
// inconsistencies are loaded before the user can press the save button.
void TF_CteImportarArquivoXMLDetalhe::FormShow(QObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // AbreTempCTeEVerifica normally has opened the row by now. Opening it again here would throw
    // away edits not yet written back.
    if (!Q_PrincipalTMP_CTE->Active())
        AbreTempCTe();
    if (Q_PrincipalTMP_CTE->State() != db::DatasetState::Edit)
        Q_PrincipalTMP_CTE->Edit();
    AtualizaBotoesInconsistencia();
    // Locks or frees a control and colours it to match. The argument says locked, so true makes
    // the control read-only.
    const auto trava = [](ui::TControl* controle, bool travado) {
        controle->setReadOnly(travado);
        controle->setColor(travado ? ui::clInactiveBorder : ui::clWindow);
    };
    trava(edtImpSituacaoTributaria, V_Controla_Impostos);
    btnPesquisaSituacaoTributaria->setEnabled(!V_Controla_Impostos);
    // Read this flag by its use: true locks the CFOP and its search button, false frees them.
    // V_HabilitaObsGerais and V_HabilitaInfAdicionais act the same way on the two memos.
    trava(edtImpCfop, V_HabilitaCFOP);
    btnPesquisaCfop->setEnabled(!V_HabilitaCFOP);
    // The base and the amount stay read-only whatever the flags say.
    edtImpBaseCalculo->setReadOnly(true);
    edtImpValorImposto->setReadOnly(true);
    trava(edtImpAliquota, V_Controla_Impostos);
    trava(edtImpAliquotaReducao, V_Controla_Impostos);
    trava(mmoObservacoesGerais, V_HabilitaObsGerais);
    trava(mmoInformacoesAdicionais, V_HabilitaInfAdicionais);
    // Applied to the open row after the locks are set; the field holds 1 for an issuer under the
    // Simples Nacional, which SetICMS turns into true.
    SetICMS(Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ICMS_SIMPLES_NACIONAL")).AsInteger());
    ExibeDocumentosPorModelo();
    // An import started from a trip or an order already knows where the CT-e belongs, so the codes
    // handed over by the dialog replace the staged ones. They stay on the form until the next
    // write-back or the save. The order and its trip link are set when an order was given.
    if (v_importadoViagem || v_importadoPedido) {
        Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_VIAGEM")).SetValue(v_codigoViagemCTE);
        if (v_importadoPedido) {
            Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_VIAGEM_PEDIDO")).SetValue(v_codigoPedidoViagemCTE);
            Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_PEDIDO")).SetValue(v_codigoPedidoCTE);
        }
        // The user must not move the CT-e to another trip or order than the one the import was
        // started from, so both edits and their buttons are disabled.
        for (ui::TDBEdit* edit : {edtPedido, edtViagem}) {
            edit->setEnabled(false);
            edit->setColor(ui::clBtnFace);
        }
        B_Pedido->setEnabled(false);
        B_Viagem->setEnabled(false);
    }
}

// Leaving without a save is reported through v_ProcessoFinalizado, which the caller reads once the
// form has closed.
void TF_CteImportarArquivoXMLDetalhe::B_SairClick(QObject* Sender)
{
    v_ProcessoFinalizado = false;
    TF_Single_Form5::B_SairClick(Sender);
}

// Applies the ICMS rule to the row on the form. The value 1 means true and any other value false,
// which lets the callers pass the staged indicator as it is read.
void TF_CteImportarArquivoXMLDetalhe::SetICMS(int vAtualizar)
{
    AplicaRegraICMS(*Q_PrincipalTMP_CTE, vAtualizar == 1);
}

// Runs the PIS/COFINS calculation on the row on the form; the result reaches the database with the
// next write-back.
void TF_CteImportarArquivoXMLDetalhe::SetPisCofins()
{
    AplicaPisCofins(*Q_PrincipalTMP_CTE);
}

// Reads a column as it stands in the database, past the edits held on the form. Comparing it with
// the field tells whether the user changed the value since the last write-back. The column name
// becomes part of the statement, so callers pass fixed names; the key is bound.
QVariant TF_CteImportarArquivoXMLDetalhe::ValorGravado(const QString& coluna)
{
    return db::Query::scalar(BaseDados(), QStringLiteral("SELECT %1 FROM ZORVA_FIS.TEMP_CTE WHERE ID_TEMP_CTE = :id").arg(coluna),
                             {{QStringLiteral("id"), vIdTempCTe}});
}

// Common path of the search buttons: pick a row, put its code into the field, then run the edit's
// own exit handler. A chosen code thus gets the same check, description and write-back as a typed
// one.
void TF_CteImportarArquivoXMLDetalhe::Pesquisa(const QString& sql, const QString& coluna, ui::TDBEdit* edit,
                                               void (TF_CteImportarArquivoXMLDetalhe::*saida)(QObject*))
{
    // A null result means that nothing was chosen, and the field keeps its value.
    const QVariant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, kOperadorContendo, pgWordSearch, QString());
    if (escolhido.isNull())
        return;
    if (Q_PrincipalTMP_CTE->State() != db::DatasetState::Edit)
        Q_PrincipalTMP_CTE->Edit();
    Q_PrincipalTMP_CTE->FieldByName(coluna).SetValue(escolhido);
    // The focus goes to the edit, so the edit is entered, not left, and its exit event doesn't
    // fire at this point. That is why the handler is called directly in the next statement.
    FocaControle(*this, edit);
    (this->*saida)(edit);
}

// For controls whose value needs no check of its own before it is written.
void TF_CteImportarArquivoXMLDetalhe::EscreveAoSair(QObject*)
{
    AplicaSeAlterado();
}

// F3 in a code edit does what its search button does. The other two key handlers of the tax area
// and the one of the category follow the same pattern.
void TF_CteImportarArquivoXMLDetalhe::edtImpCfopKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        btnPesquisaCfop->Click();
}

// A CT-e of type 2 (anulacao in the code) may take a CFOP of either direction, so the list is
// unfiltered. For the other types the list holds the outgoing operations, OPERACAO 'S'.
void TF_CteImportarArquivoXMLDetalhe::btnPesquisaCfopClick(QObject*)
{
    const bool anulacao = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("TIPO_CTE")).AsInteger() == 2;
    Pesquisa(QStringLiteral("SELECT CODIGO_NATUREZA_OPERACAO \"Código\", NOME \"Descrição\"\n"
                            "  FROM ZORVA_MAT.NATUREZA_OPERACAO\n") +
                 (anulacao ? QString() : QStringLiteral(" WHERE OPERACAO = 'S'\n")) + QStringLiteral(" ORDER BY 1"),
             QStringLiteral("CFOP"), edtImpCfop, &TF_CteImportarArquivoXMLDetalhe::edtImpCfopExit);
}

// Checks the CFOP under the same filter as the search, so that list and typing accept the same
// codes. Type 2 accepts a CFOP that is not marked 'S', the other types reject it.
void TF_CteImportarArquivoXMLDetalhe::edtImpCfopExit(QObject*)
{
    const double cfop = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("CFOP")).AsFloat();
    db::Field& nome = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("NOME_CFOP"));
    // Without a CFOP there is nothing to look up; the old name is removed so that it doesn't stand
    // beside an empty code.
    if (cfop == 0) {
        nome.Clear();
        return;
    }
    const bool anulacao = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("TIPO_CTE")).AsInteger() == 2;
    const QVariant encontrado =
        BuscaValorCampo(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"), QStringLiteral("NOME"),
                        QStringLiteral("CODIGO_NATUREZA_OPERACAO"), anulacao ? QString() : QStringLiteral("OPERACAO = 'S'"), cfop);
    // Abort ends the handler silently after the message. The unknown code has not been written
    // back by this handler; it stays in the edit for correction.
    if (encontrado.isNull()) {
        ui::MessageDlg(QStringLiteral("CFOP não Cadastrado ou Não Encontrado!"), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    // The name belongs to a joined table. It is set for display and is not among the columns that
    // UPD_CTE writes.
    nome.SetValue(encontrado);
    AplicaSeAlterado();
}

void TF_CteImportarArquivoXMLDetalhe::edtImpSituacaoTributariaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        btnPesquisaSituacaoTributaria->Click();
}

// Unlike the CFOP search this one has no filter, and the lookup on leaving has none either.
void TF_CteImportarArquivoXMLDetalhe::btnPesquisaSituacaoTributariaClick(QObject*)
{
    Pesquisa(QStringLiteral("SELECT CODIGO_SITUACAO_TRIBUTARIA \"Código\", DESCRICAO \"Descrição\"\n"
                            "  FROM ZORVA_FIS.SITUACAO_TRIBUTARIA\n ORDER BY 1"),
             QStringLiteral("ICMS_CST"), edtImpSituacaoTributaria, &TF_CteImportarArquivoXMLDetalhe::edtImpSituacaoTributariaExit);
}

// Handles three cases: no code or a locked edit, an unknown code, and a valid code. A valid one
// sets the description, adapts the rate edits and, if the code really changed, takes stored values
// back before the write-back.
void TF_CteImportarArquivoXMLDetalhe::edtImpSituacaoTributariaExit(QObject*)
{
    db::Field& situacao = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ICMS_CST"));
    db::Field& descricao = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("DESCRICAO_SITUACAO_TRIBUTARIA"));
    // Has to be worked out before AplicaSeAlterado runs, because after the write-back the stored
    // code equals the one on the form and the change can no longer be seen.
    const bool mudou = situacao.AsString() != ValorGravado(QStringLiteral("ICMS_CST")).toString();
    // If the stored code is '00' and the user empties the edit, mudou is true and rate, reduction
    // and amount are cleared. If the stored code was empty too, the description alone is cleared.
    // A locked edit with an unchanged code leaves everything as it was.
    if (situacao.AsString().trimmed().isEmpty() || edtImpSituacaoTributaria->ReadOnly()) {
        if (mudou) {
            for (const char* coluna : {"ICMS_ALIQUOTA", "ICMS_ALIQUOTA_REDUCAO", "ICMS_VALOR"})
                Q_PrincipalTMP_CTE->FieldByName(QLatin1String(coluna)).Clear();
        } else if (!edtImpSituacaoTributaria->ReadOnly()) {
            descricao.Clear();
        }
        return;
    }
    const QVariant encontrada = BuscaValorCampo(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"), QStringLiteral("DESCRICAO"),
                                                QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"), QString(), situacao.AsString());
    if (encontrada.isNull()) {
        ui::MessageDlg(QStringLiteral("Situação Tributária ICMS não Cadastrado ou Não Encontrado!"), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    descricao.SetValue(encontrada);
    // Done before the reload below, since it may zero columns and recompute the amount from what
    // the form holds.
    ConfiguraCamposICMS(situacao.AsString());
    // When the code is unchanged the reload is skipped, so that just passing through the edit
    // doesn't replace what is on the form.
    if (Q_PrincipalTMP_CTE->State() == db::DatasetState::Edit && mudou)
        RecarregaValoresImpostos();
    AplicaSeAlterado();
}

// Decides from the situation's register row which rates can be typed. Tributacao 1 frees the rate,
// and a reducao other than 0 frees the reduction as well. With any other tributacao both are
// locked, and base, rate, reduction and amount become 0.
void TF_CteImportarArquivoXMLDetalhe::ConfiguraCamposICMS(const QString& situacao)
{
    db::Query tipos(BaseDados(), QStringLiteral("SELECT NVL(CODIGO_TIPO_TRIBUTACAO, 0), NVL(CODIGO_TIPO_REDUCAO, 0)\n"
                                                "  FROM ZORVA_FIS.SITUACAO_TRIBUTARIA\n"
                                                " WHERE CODIGO_SITUACAO_TRIBUTARIA = :codigo"));
    tipos.bind(QStringLiteral("codigo"), situacao);
    tipos.exec();
    // A code without a register row counts as 0 for both types, so it takes the branch that locks
    // and zeroes.
    const bool achou = tipos.next();
    const int tributacao = achou ? tipos.value(0).toInt() : 0;
    const int reducao = achou ? tipos.value(1).toInt() : 0;
    const auto zera = [this](std::initializer_list<const char*> colunas) {
        for (const char* coluna : colunas)
            Q_PrincipalTMP_CTE->FieldByName(QLatin1String(coluna)).SetAsFloat(0);
    };
    EstadosCampos estados;
    if (tributacao == 1) {
        // With tributacao 1 and reducao 0 the rate is editable and the reduction is locked; the
        // reduction is zeroed too, so that no hidden value goes on counting.
        estados = {estado("edtImpAliquota", true), estado("edtImpAliquotaReducao", reducao != 0)};
        if (reducao == 0)
            zera({"ICMS_ALIQUOTA_REDUCAO"});
    } else {
        estados = {estado("edtImpAliquota", false), estado("edtImpAliquotaReducao", false)};
        zera({"ICMS_BASE_CALCULO", "ICMS_ALIQUOTA", "ICMS_ALIQUOTA_REDUCAO", "ICMS_VALOR"});
    }
    // Under the Simples Nacional the situation itself is locked, whatever the taxation type.
    const bool simples = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ICMS_SIMPLES_NACIONAL")).AsInteger() == 1;
    estados.push_back(estado("edtImpSituacaoTributaria", !simples));
    // Applied in one go after the list is complete; the controls are found by the names in the
    // list.
    AplicaEstadosCampos(this, estados);
    // Runs for both branches. After the zeroing branch it works on a base and a rate of 0,
    // otherwise on the values on the form.
    Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ICMS_VALOR"))
        .SetAsFloat(ValorImposto(Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ICMS_BASE_CALCULO")).AsFloat(),
                                 Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ICMS_ALIQUOTA")).AsFloat()));
}

// Puts the stored amounts back on the form after a change of ICMS situation. Rates are not in the
// list, so those set by ConfiguraCamposICMS remain.
void TF_CteImportarArquivoXMLDetalhe::RecarregaValoresImpostos()
{
    QStringList colunas;
    for (const char* coluna : kColunasRecarregadas)
        colunas << QLatin1String(coluna);
    // For type 1 (complemento in the code) the two service totals stay as they are on the form;
    // for the other types they are reloaded too.
    const bool complemento = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("TIPO_CTE")).AsInteger() == 1;
    if (!complemento)
        colunas << QStringLiteral("VALOR_PRESTACAO_SERVICO_TOTAL") << QStringLiteral("VALOR_PRESTACAO_SERV_RECEBER");
    db::Query gravado(BaseDados(), QStringLiteral("SELECT %1 FROM ZORVA_FIS.TEMP_CTE WHERE ID_TEMP_CTE = :id")
                                       .arg(colunas.join(QStringLiteral(", "))));
    gravado.bind(QStringLiteral("id"), vIdTempCTe);
    gravado.exec();
    // If the staged row is gone, the form keeps what it shows.
    if (!gravado.next())
        return;
    for (int i = 0; i < colunas.size(); ++i)
        Q_PrincipalTMP_CTE->FieldByName(colunas[i]).SetAsFloat(gravado.value(i).toDouble());
}

void TF_CteImportarArquivoXMLDetalhe::edtCodigoSituacaoPisCofinsKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        btnPesquisaSituacaoPIS->Click();
}

// Offers the situations for outgoing operations; the exit handler looks codes up under the same
// condition.
void TF_CteImportarArquivoXMLDetalhe::btnPesquisaSituacaoPISClick(QObject*)
{
    Pesquisa(QStringLiteral("SELECT CODIGO_SITUACAO_PIS_COFINS \"Situação Tributária\", DESCRICAO \"Descrição\"\n"
                            "  FROM ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS\n WHERE OPERACAO = 'S'"),
             QStringLiteral("SITUACAO_TRIBUTARIA_PIS_COFINS"), edtCodigoSituacaoPisCofins,
             &TF_CteImportarArquivoXMLDetalhe::edtCodigoSituacaoPisCofinsExit);
}

// Checks the PIS/COFINS situation and then brings base, locks and amounts into line with it. The
// steps after the lookup depend on each other: the base is set first because the calculation at
// the end uses it.
void TF_CteImportarArquivoXMLDetalhe::edtCodigoSituacaoPisCofinsExit(QObject*)
{
    db::Field& situacao = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS_COFINS"));
    db::Field& descricao = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("DESCSITUACAOPISCOFINS"));
    // Text and field are tested separately, so an emptied edit counts as no code even if the field
    // still holds one. In that case the base and the amounts stay as they are.
    if (edtCodigoSituacaoPisCofins->text().trimmed().isEmpty() || situacao.AsFloat() == 0) {
        if (!descricao.AsString().isEmpty())
            descricao.Clear();
        return;
    }
    const QVariant encontrada =
        BuscaValorCampo(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS"), QStringLiteral("DESCRICAO"),
                        QStringLiteral("CODIGO_SITUACAO_PIS_COFINS"), QStringLiteral("OPERACAO = 'S' "), situacao.AsString());
    if (encontrada.isNull()) {
        ui::MessageDlg(QStringLiteral("Situação Tributária PIS/COFINS não Cadastrado ou Não Encontrado!"), ui::mtWarning,
                       ui::mbOK);
        // A description still on the form shows that a valid code stood here before. The base is
        // then zeroed and written, and the description is cleared last, so a second attempt with
        // an unknown code doesn't repeat the write.
        if (!descricao.AsString().isEmpty()) {
            Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("BASE_CALCULO_PIS")).SetAsFloat(0);
            AplicaSeAlterado();
            descricao.Clear();
        }
        throw ui::Abort();
    }
    descricao.SetValue(encontrada);
    // Takes the base that the import had put into V_Base_Calculo_PIS. This brings it back after an
    // unknown code had zeroed it: with 1000 imported, an unknown code gives 0 and the next valid
    // one 1000 again.
    Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("BASE_CALCULO_PIS")).SetAsFloat(V_Base_Calculo_PIS);
    AplicaSeAlterado();
    // These two run after the write-back, so what they change in the row waits on the form for the
    // next write-back or the save.
    ConfiguraCamposPISCOFINS(situacao.AsString());
    SetPisCofins();
}

// The rule returns the states of the controls without knowing the form, and AplicaEstadosCampos
// applies them here.
void TF_CteImportarArquivoXMLDetalhe::ConfiguraCamposPISCOFINS(const QString& situacao)
{
    AplicaEstadosCampos(this, ConfiguraCamposPisCofins(*Q_PrincipalTMP_CTE, situacao));
}

// Recomputes a PIS or COFINS amount after its rate was left. An emptied rate gives 0. A rate that
// differs from the stored one gives a new amount when the base is positive. An unchanged rate
// leaves the amount alone, which keeps the staged figure instead of a recomputed one.
void TF_CteImportarArquivoXMLDetalhe::RecalculaPorAliquota(const QString& colunaAliquota, const QString& colunaValor)
{
    db::Field& aliquota = Q_PrincipalTMP_CTE->FieldByName(colunaAliquota);
    db::Field& valor = Q_PrincipalTMP_CTE->FieldByName(colunaValor);
    // PIS and COFINS share the one base.
    const double base = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("BASE_CALCULO_PIS")).AsFloat();
    if (aliquota.IsNull())
        valor.SetAsFloat(0);
    else if (aliquota.Value() != ValorGravado(colunaAliquota) && base > 0)
        valor.SetAsFloat(ValorImposto(base, aliquota.AsFloat()));
    // Writing back also stores the new rate, so leaving the edit again without a change finds it
    // equal and doesn't recompute.
    AplicaSeAlterado();
}

void TF_CteImportarArquivoXMLDetalhe::edtAliquotaPisExit(QObject*)
{
    RecalculaPorAliquota(QStringLiteral("ALIQUOTA_PIS"), QStringLiteral("VALOR_PIS"));
}

void TF_CteImportarArquivoXMLDetalhe::edtAliquotaCofinsExit(QObject*)
{
    RecalculaPorAliquota(QStringLiteral("ALIQUOTA_COFINS"), QStringLiteral("VALOR_COFINS"));
}

// Loads the row named by vIdTempCTe, which must be set before. Closing drops edits that were not
// written back. The row is left in edit mode so that controls and handlers can change it at once.
void TF_CteImportarArquivoXMLDetalhe::AbreTempCTe()
{
    Q_PrincipalTMP_CTE->Close();
    Q_PrincipalTMP_CTE->ParamByName(QStringLiteral("ID_TEMP_CTE")).SetValue(vIdTempCTe);
    Q_PrincipalTMP_CTE->Open();
    Q_PrincipalTMP_CTE->Edit();
}

// First call on this form in an import. The key is taken over before anything opens, because the
// main, cargo, inconsistency and document queries are all bound to vIdTempCTe.
void TF_CteImportarArquivoXMLDetalhe::AbreTempCTeEVerifica(cte_import::ImportacaoCTe& importacao)
{
    vIdTempCTe = importacao.vIdTempCTe;
    AbreTempCTe();
    Q_FormaPagamento->Open();
    AtualizaBotoesInconsistencia();
}

// Reloads the inconsistencies and the cargo and sets the two buttons from the result. It runs
// after each write-back, since a correction may have removed the last obstacle to the save or
// created a new one.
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
    // The save is blocked by mandatory inconsistencies, not by others: with three rows and a
    // QTDE_OBRIGATORIA of 0, both buttons work; with 1, the list opens but the save is off. The
    // empty case is tested first so that no field is read from a query without rows.
    B_Grava->setEnabled(vazia || Q_Inconsistencias->FieldByName(QStringLiteral("QTDE_OBRIGATORIA")).AsInteger() == 0);
}

// Closes the edit into the cached row and runs UPD_CTE's UPDATE with its values. It opens no
// transaction and doesn't return to edit mode, so the caller has to provide the first and call
// Edit when the form stays in use.
void TF_CteImportarArquivoXMLDetalhe::EscreveTempCTe()
{
    if (Q_PrincipalTMP_CTE->State() == db::DatasetState::Edit)
        Q_PrincipalTMP_CTE->Post();
    UPD_CTE->Apply(db::UpdateKind::Modify, *Q_PrincipalTMP_CTE);
}

// Writes the four values that UPD_CTE leaves out, straight from the form. It is part of the save,
// where it must run before GravaCTeImportado so that the staged row is complete by then. Until
// that moment the database keeps the staged figures for them.
void TF_CteImportarArquivoXMLDetalhe::EscreveValoresCalculados()
{
    db::Query valores(BaseDados(), QString::fromUtf8(kSqlValoresCalculados));
    for (const char* coluna :
         {"ICMS_VALOR", "BASE_CALCULO_COFINS", "VALOR_PRESTACAO_SERVICO_TOTAL", "VALOR_PRESTACAO_SERV_RECEBER"})
        valores.bind(QLatin1String(coluna), Q_PrincipalTMP_CTE->FieldByName(QLatin1String(coluna)).Value());
    valores.bind(QStringLiteral("ID_TEMP_CTE"), vIdTempCTe);
    valores.exec();
}

// Writes pending changes back and has the row checked again. Most exit handlers end here, so it
// must cost little when nothing changed: an unmodified row returns at once.
void TF_CteImportarArquivoXMLDetalhe::AplicaSeAlterado()
{
    if (!Q_PrincipalTMP_CTE->Modified())
        return;
    db::Connection& c = BaseDados();
    // The write and the new check share one transaction, so the stored row and its list of
    // inconsistencies change together or not at all.
    db::TransactionGuard unidade(c);
    EscreveTempCTe();
    cte_import::VerificaInconsistencias(c, vIdTempCTe);
    unidade.commit();
    // EscreveTempCTe has posted the row, so it must be put back into edit mode before the user or
    // a handler changes another field.
    Q_PrincipalTMP_CTE->Edit();
    AtualizaBotoesInconsistencia();
}

// A trip that was typed must exist and have SITUACAO 'P'. A locked edit is not checked, because
// its trip came from the order through BuscaViagemPedido and is not the user's choice.
void TF_CteImportarArquivoXMLDetalhe::edtViagemExit(QObject*)
{
    const QVariant viagem = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_VIAGEM")).Value();
    if (!viagem.isNull() && !edtViagem->ReadOnly()) {
        const bool encontrada = !db::Query::scalar(BaseDados(),
                                                   QStringLiteral("SELECT v.id_cte_viagem FROM ZORVA_FIS.CTE_VIAGEM v\n"
                                                                  " WHERE v.id_cte_viagem = :id_cte_viagem\n"
                                                                  "   AND v.situacao = 'P'"),
                                                   {{QStringLiteral("id_cte_viagem"), viagem}})
                                     .isNull();
        if (!encontrada) {
            ui::MessageDlg(QStringLiteral("Viagem Não Encontrada, ou Não Cadastrada, Verifique!"), ui::mtWarning, ui::mbOK);
            throw ui::Abort();
        }
    }
    // Also reached with an empty trip, so that removing one is written back too.
    AplicaSeAlterado();
}

// Follows the pattern of the CFOP, without a filter: 0 clears the description, an unknown category
// stops with a message, and a known one is described and written back.
void TF_CteImportarArquivoXMLDetalhe::edtCodigoCategoriaExit(QObject*)
{
    const double categoria = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CATEGORIA_CTE")).AsFloat();
    db::Field& descricao = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("DESC_CATEGORIA_CTE"));
    if (categoria == 0) {
        descricao.Clear();
        return;
    }
    const QVariant encontrada = BuscaValorCampo(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"), QStringLiteral("DESCRICAO"),
                                                QStringLiteral("ID_CATEGORIA_CTE"), QString(), categoria);
    if (encontrada.isNull()) {
        ui::MessageDlg(QStringLiteral("Categoria não Cadastrada ou Não Encontrada!"), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    descricao.SetValue(encontrada);
    AplicaSeAlterado();
}

void TF_CteImportarArquivoXMLDetalhe::edtCodigoCategoriaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        btnPesquisaCategoria->Click();
}

// Here the test is on the edit, because this handler can be reached, by button or F3, while the
// edit is locked.
void TF_CteImportarArquivoXMLDetalhe::btnPesquisaCategoriaClick(QObject*)
{
    if (edtCodigoCategoria->ReadOnly())
        return;
    Pesquisa(QStringLiteral("SELECT ID_CATEGORIA_CTE \"Código\", DESCRICAO \"Descrição\"\n  FROM ZORVA_FIS.CATEGORIA_CTE"),
             QStringLiteral("ID_CATEGORIA_CTE"), edtCodigoCategoria, &TF_CteImportarArquivoXMLDetalhe::edtCodigoCategoriaExit);
}

// With no payment form shown there is nothing to store, and the row is left for a later
// write-back.
void TF_CteImportarArquivoXMLDetalhe::dbeFormaPagamentoExit(QObject*)
{
    if (!dbeFormaPagamento->currentText().isEmpty())
        AplicaSeAlterado();
}

// An emptied date doesn't trigger a write-back by itself; it goes along with the next one.
void TF_CteImportarArquivoXMLDetalhe::edtDataSaidaExit(QObject*)
{
    if (!edtDataSaida->text().trimmed().isEmpty())
        AplicaSeAlterado();
}

// Frees or locks the trip edit and its search together. The read-only state has a second use:
// edtViagemExit skips its check when it is set.
void TF_CteImportarArquivoXMLDetalhe::LiberaViagem(bool livre)
{
    edtViagem->setReadOnly(!livre);
    B_Viagem->setEnabled(livre);
}

// Looks up whether the order already belongs to a trip. If so, that trip and its link are taken
// over and the trip is locked. If not, the trip is emptied, the link becomes 0 and the user may
// choose one.
void TF_CteImportarArquivoXMLDetalhe::BuscaViagemPedido(double pedido)
{
    db::Query q(BaseDados(), QStringLiteral("SELECT ID_CTE_VIAGEM, ID_CTE_VIAGEM_PEDIDO FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO\n"
                                            " WHERE ID_CTE_PEDIDO = :pedido"));
    q.bind(QStringLiteral("pedido"), pedido);
    q.exec();
    if (Q_PrincipalTMP_CTE->State() != db::DatasetState::Edit)
        Q_PrincipalTMP_CTE->Edit();
    db::Field& viagem = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_VIAGEM"));
    db::Field& pedidoViagem = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_VIAGEM_PEDIDO"));
    // One row is read, so if the order had several trips the first returned would count.
    const bool achou = q.next();
    if (achou) {
        viagem.SetValue(q.value(0));
        pedidoViagem.SetValue(q.value(1));
    } else {
        viagem.Clear();
        // The link is set to 0 where the trip is cleared: no link is stored as a number here, no
        // trip as NULL.
        pedidoViagem.SetAsFloat(0);
    }
    AplicaSeAlterado();
    // After the write-back, so an error there leaves the trip edit in its former state.
    LiberaViagem(!achou);
}

void TF_CteImportarArquivoXMLDetalhe::B_ViagemClick(QObject*)
{
    Pesquisa(QString::fromUtf8(kSqlViagens), QStringLiteral("ID_CTE_VIAGEM"), edtViagem,
             &TF_CteImportarArquivoXMLDetalhe::edtViagemExit);
}

// Doesn't go through Pesquisa, because the list already holds just the orders that edtPedidoExit
// would accept. The trip lookup at the end also runs after a cancelled search, with the order that
// the field then holds.
void TF_CteImportarArquivoXMLDetalhe::B_PedidoClick(QObject*)
{
    const QVariant escolhido = F_PesquisaGlobal5->Open(QString::fromUtf8(kSqlPedidos), 1, 2, kOperadorContendo, pgWordSearch, QString());
    if (!escolhido.isNull()) {
        if (Q_PrincipalTMP_CTE->State() != db::DatasetState::Edit)
            Q_PrincipalTMP_CTE->Edit();
        Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_PEDIDO")).SetValue(escolhido);
        AplicaSeAlterado();
    }
    BuscaViagemPedido(Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_PEDIDO")).AsFloat());
}

// Keeps order and trip consistent when the order was typed. No order frees the trip, an
// unacceptable order clears it and stops, and an acceptable one is stored and brings its own trip.
void TF_CteImportarArquivoXMLDetalhe::edtPedidoExit(QObject*)
{
    db::Field& pedido = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_PEDIDO"));
    db::Field& viagem = Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ID_CTE_VIAGEM"));
    if (pedido.IsNull() || pedido.AsString().trimmed().isEmpty()) {
        // The trip is cleared when an order has just been removed, that is, when the stored row
        // still has one. If there was no order before, a trip chosen by hand stays.
        if (pedido.Value() != ValorGravado(QStringLiteral("ID_CTE_PEDIDO")) && !viagem.IsNull()) {
            viagem.Clear();
            AplicaSeAlterado();
        }
        LiberaViagem(true);
        return;
    }
    // Wraps the search's own select, so a typed order must meet the same conditions of status and
    // balance as the listed ones. The quotes around "Pedido" are needed because the alias was
    // defined in mixed case.
    const bool aberto = !db::Query::scalar(BaseDados(),
                                           QStringLiteral("SELECT 1 FROM (") + QString::fromUtf8(kSqlPedidos) +
                                               QStringLiteral(") WHERE \"Pedido\" = :pedido"),
                                           {{QStringLiteral("pedido"), pedido.AsFloat()}})
                            .isNull();
    if (!aberto) {
        ui::MessageDlg(QStringLiteral("Pedido Não Localizado, ou não Cadastrado, Verifique!"), ui::mtWarning, ui::mbOK);
        // The trip belonged to the former order, so it goes before the abort. Its removal is
        // written back and the edit is freed.
        if (!edtViagem->text().isEmpty()) {
            viagem.Clear();
            AplicaSeAlterado();
        }
        LiberaViagem(true);
        throw ui::Abort();
    }
    AplicaSeAlterado();
    // Runs after the order is stored, and writes the row a second time when the trip changes.
    BuscaViagemPedido(pedido.AsFloat());
}

// The list works on the same data source as the buttons, so it shows exactly the rows that decided
// their state. It is local and gone after it is closed.
void TF_CteImportarArquivoXMLDetalhe::B_IncosistenciasClick(QObject*)
{
    TF_CteImportarArquivoXMLDetalheInconsistencias lista(DS_Inconsistencias, this);
    lista.ShowModal();
}

// Saves the reviewed CT-e. Pending edits, computed values and the new CT-e go into one
// transaction; a failure leaves none of them stored, and the form stays open with the user's
// input.
void TF_CteImportarArquivoXMLDetalhe::B_GravaClick(QObject*)
{
    // Reset first, so that after a failed attempt the caller doesn't find the key of an earlier
    // one.
    id_cte = 0;
    db::Connection& c = BaseDados();
    const cte_import::DestinoViagem destino{v_importadoPedido, v_codigoPedidoCTE, v_codigoPedidoViagemCTE};
    // Kept apart from id_cte until the commit has succeeded; an exception in between must not
    // leave a key that isn't in the database.
    double novo = 0;
    try {
        db::TransactionGuard unidade(c);
        EscreveTempCTe();
        EscreveValoresCalculados();
        novo = cte_import::GravaCTeImportado(c, vIdTempCTe, destino);
        unidade.commit();
    } catch (const cte_import::CTeJaCadastrado& e) {
        // The row was posted by EscreveTempCTe before the failure, so it goes back to edit mode
        // before the message; Abort then skips the lines that would close the form.
        Q_PrincipalTMP_CTE->Edit();
        ui::MessageDlg(e.mensagem(), ui::mtError, ui::mbOK);
        throw ui::Abort();
    } catch (const std::exception& e) {
        Q_PrincipalTMP_CTE->Edit();
        // Import errors carry their own text for the user; for other exceptions the plain what()
        // text is shown, read as UTF-8.
        const auto* erro = dynamic_cast<const cte_import::ErroImportacaoCTe*>(&e);
        ui::MessageBox(erro ? erro->mensagem() : QString::fromUtf8(e.what()), kAdvertencia, ui::mbOK, ui::mtError);
        throw ui::Abort();
    }
    // Both results are set before Close, because the caller reads them when the form returns.
    v_ProcessoFinalizado = true;
    id_cte = novo;
    Close();
}

// Runs the partial import on the staged row without the form being shown. FormShow has then not
// run, so the ICMS rule is applied here; the row must already have been opened by
// AbreTempCTeEVerifica. id_cte stays 0, since this path returns no CT-e key.
void TF_CteImportarArquivoXMLDetalhe::GravaCTeViagemImportacaoParcial()
{
    v_ImportacaoParcialFinalizada = false;
    id_cte = 0;
    SetICMS(Q_PrincipalTMP_CTE->FieldByName(QStringLiteral("ICMS_SIMPLES_NACIONAL")).AsInteger());
    try {
        cte_import::GravaCTeViagemImportacaoParcial(BaseDados(), vIdTempCTe, v_codigoPedidoViagemCTE);
    } catch (const std::exception& e) {
        const auto* erro = dynamic_cast<const cte_import::ErroImportacaoCTe*>(&e);
        ui::MessageBox(erro ? erro->mensagem() : QString::fromUtf8(e.what()), kAdvertencia, ui::mbOK, ui::mtError);
        // Returns instead of aborting: the caller learns of the failure from
        // v_ImportacaoParcialFinalizada, which is still false.
        return;
    }
    v_ImportacaoParcialFinalizada = true;
    v_ProcessoFinalizado = true;
}

// Makes both dialogs available behind their interfaces, so that code asking for one needs neither
// its class nor its constructor. It has to run before the first request; each request gets a new
// form owned by the returned pointer.
void registraImportacaoCTe()
{
    ServicoTela<TelaCteImportarArquivoXML>::Registra(
        [](QWidget* dono) { return std::make_unique<TF_CteImportarArquivoXML>(dono); });
    ServicoTela<TelaCteImportarArquivoXMLDetalhe>::Registra(
        [](QWidget* dono) { return std::make_unique<TF_CteImportarArquivoXMLDetalhe>(dono); });
}

} // namespace zorva
