/*
 * Compares a staged CT-e with the registers and stores what is missing or different as a list for
 * the user. `VerificaInconsistencias` loads the header, joined to the registers, as one map of
 * column names to values and passes it with the cargo quantities to `ChecaInconsistencias`, which
 * needs no database of its own. The rules are mostly tables of data: one list for the document and
 * one description per party, run by `Verificacao`. Findings are of type "O" (mandatory) or "A"
 * (warning), and their order in the list becomes their stored sequence.
 */
#include "InconsistenciasCTe.h"

#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"

namespace zorva::cte_import {

// `ORDER BY 3` sorts by the decoded text, so descending order puts "Obrigatório" before
// "Advertência"; a column inserted ahead of it would change the sort. Every row repeats the count
// of mandatory findings, which lets a reader of the result get it from whichever row is current.
const char* const kSqlInconsistencias =
    "SELECT TABELA, CAMPO,\n"
    "       DECODE(TIPO_INCONSISTENCIA, 'O', 'Obrigatório', 'A', 'Advertência') TIPO_INCONSISTENCIA,\n"
    "       INCONSISTENCIA,\n"
    "       (SELECT COUNT(*) FROM ZORVA_FIN.INCONSISTENCIA_IMPORTACAO_CTE o\n"
    "         WHERE o.ID_TEMP_CTE = i.ID_TEMP_CTE AND o.TIPO_INCONSISTENCIA = 'O') QTDE_OBRIGATORIA\n"
    "  FROM ZORVA_FIN.INCONSISTENCIA_IMPORTACAO_CTE i\n"
    " WHERE i.ID_TEMP_CTE = :ID_TEMP_CTE\n"
    " ORDER BY 3 DESC, i.SEQUENCIA";

namespace {

// What makes a check report: `Vazio` for null or empty text, `Zero` for null or 0, as failed id
// look-ups leave it, `CepVazio` and `CepNaoCadastrado` for postal codes, which may be limited to
// Brazil.
enum class Condicao { Vazio, Zero, CepVazio, CepNaoCadastrado };

// One rule as data. A new check normally needs just a new entry in a list, provided its column is
// in the row that `LinhaVerificacao` builds.
struct Checagem {
    Condicao condicao;
    // The column that is tested; the next three members are only reported. They can differ: the
    // test on "REMETENTE_CEP" may report the field "CEP" of the postal code table.
    const char* coluna;
    const char* tabela;
    const char* campo;
    const char* texto;
    // CEP checks of the parties apply only to a party in Brazil.
    bool soNoBrasil = false;
};

// Describes how one party's columns are named. The same value is found under two prefixes:
// "REM_CEP" comes from the register and "REMETENTE_CEP" from the file.
struct Parte {
    const char* rotulo;
    const char* prefixoCadastro;
    const char* prefixoXml;
    const char* colunaPais; // the party's country code (Brazil is 1058); null for the issuer
    // When false, differences in the trade name are not reported for this party.
    bool comparaFantasia;
    // The street column of the staged header ends in "LOGRADOURO" for some parties and in
    // "ENDERECO" for others.
    const char* sufixoEndereco;
    // Has to match the third argument `LinhaVerificacao` gives `colunasEntidade` for this party:
    // the service taker's register state is "TOMA_TOM_UF", while the others end in "_UF".
    const char* sufixoUfCadastro;
    std::vector<Checagem> cadastro;
};

// "NOME_CFOP" comes from a left join on the CFOP, so it is empty for a code the register lacks.
// With no CFOP at all both the first and the second check report.
const std::vector<Checagem>& checagensDocumento()
{
    static const std::vector<Checagem> lista = {
        {Condicao::Vazio, "CFOP", "ZORVA_FIS.CTE", "CFOP", "CFOP não informado"},
        {Condicao::Vazio, "NOME_CFOP", "ZORVA_MAT.NATUREZA_OPERACAO", "NOME_CFOP", "CFOP Inválido"},
        {Condicao::Vazio, "ID_CTE_VIAGEM", "ZORVA_FIS.CTE", "ID_CTE_VIAGEM", "Código da Viagem não informado"},
        {Condicao::Vazio, "MODELO_DOCUMENTO_FISCAL", "ZORVA_FIS.CTE", "MODELO_DOCUMENTO_FISCAL",
         "Modelo do documento fiscal não informado"},
        {Condicao::Vazio, "ID_CATEGORIA_CTE", "ZORVA_FIS.CTE", "ID_CATEGORIA_CTE", "Categoria não informada"},
        {Condicao::Vazio, "FORMA_PAGAMENTO", "ZORVA_FIS.CTE", "FORMA_PAGAMENTO", "Forma Pagamento não informada"},
        {Condicao::Vazio, "DATA_SAIDA", "ZORVA_FIS.CTE", "DATA_SAIDA", "Data Saída não informada"},
        {Condicao::Zero, "ID_CIDADE_LOCAL_EMISSAO", "ZORVA_FIN.CIDADE", "ID_CIDADE_LOCAL_EMISSAO",
         "Cidade de envio do CT-e (de onde o documento foi transmitido) não cadastrada"},
        {Condicao::Zero, "ID_CIDADE_INICIO_PRESTACAO", "ZORVA_FIN.CIDADE", "ID_CIDADE_INICIO_PRESTACAO",
         "Cidade de Inicio da Prestação não cadastrada."},
        {Condicao::Zero, "ID_CIDADE_FIM_PRESTACAO", "ZORVA_FIN.CIDADE", "ID_CIDADE_FIM_PRESTACAO",
         "Cidade de Término da Prestação não Cadastrado."},
    };
    return lista;
}

const Parte& emitente()
{
    // With no country column the issuer never counts as being in Brazil, so its CEP checks leave
    // `soNoBrasil` false and apply regardless.
    static const Parte parte = {
        "Emitente", "EMIT_", "EMITENTE_", nullptr, true, "LOGRADOURO", "UF",
        {
            {Condicao::Vazio, "EMITENTE_UF_CODIGO_IBGE", "ZORVA_MAT.ESTADO", "EMITENTE_UF_CODIGO_IBGE",
             "Sigla da UF IBGE do Emitente não localizado"},
            {Condicao::CepVazio, "EMITENTE_CEP", "ZORVA_FIS.CTE", "EMITENTE_CEP", "CEP do Emitente não informado"},
            {Condicao::CepNaoCadastrado, "EMITENTE_CEP", "ZORVA_FIN.CEP", "CEP", "CEP do Emitente não cadastrado"},
            {Condicao::Vazio, "EMITENTE_PAIS", "ZORVA_FIS.PAIS", "EMITENTE_PAIS", "Pais do Emitente não localizado"},
            {Condicao::Zero, "EMITENTE_CIDADE_CODIGO_IBGE", "ZORVA_FIN.CIDADE", "EMITENTE_CIDADE_CODIGO_IBGE",
             "Código do município IBGE não localizado"},
            {Condicao::Zero, "EMITENTE_PAIS_CODIGO_IBGE", "ZORVA_FIS.PAIS", "EMITENTE_PAIS_CODIGO_IBGE",
             "Código do Pais IBGE do Emitente não localizado"},
        }};
    return parte;
}

// Sender, addressee, shipper, receiver and service taker, in the order they are checked.
const std::vector<Parte>& partes()
{
    // The prefix "TOMADOR_" is also what `ChecaInconsistencias` looks for to skip the last entry,
    // so it must not change here alone. The country checks vary by party: some test the name,
    // others the code, and the taker's code must also not be 0.
    static const std::vector<Parte> lista = {
        {"Remetente", "REM_", "REMETENTE_", "REMETENTE_PAIS_CODIGO_IBGE", true, "LOGRADOURO", "UF",
         {
             {Condicao::Zero, "REMETENTE_ID_ENTIDADE", "ZORVA_VEN.ENTIDADE", "REMETENTE_ID_ENTIDADE", "Remetente não cadastrado"},
             {Condicao::CepVazio, "REMETENTE_CEP", "ZORVA_VEN.ENTIDADE", "REMETENTE_CEP", "CEP do Remetente não informado", true},
             {Condicao::CepNaoCadastrado, "REMETENTE_CEP", "ZORVA_FIN.CEP", "CEP", "CEP do Remetente não cadastrado", true},
             {Condicao::Vazio, "REMETENTE_UF", "ZORVA_MAT.ESTADO", "REMETENTE_UF", "Sigla da UF do Remetente não localizado"},
             {Condicao::Vazio, "REMETENTE_PAIS", "ZORVA_FIS.PAIS", "REMETENTE_PAIS", "Pais do Remetente não localizado"},
         }},
        {"Destinatário", "DEST_", "DESTINATARIO_", "DESTINATARIO_PAIS_CODIGO_IBGE", false, "LOGRADOURO", "UF",
         {
             {Condicao::Zero, "DESTINATARIO_ID_ENTIDADE", "ZORVA_VEN.ENTIDADE", "DESTINATARIO_ID_ENTIDADE",
              "Destinatário do CT-e não cadastrado"},
             {Condicao::CepVazio, "DESTINATARIO_CEP", "ZORVA_VEN.ENTIDADE", "DESTINATARIO_CEP",
              "CEP do Destinatário não informado", true},
             {Condicao::CepNaoCadastrado, "DESTINATARIO_CEP", "ZORVA_FIN.CEP", "CEP", "CEP do Destinatário não cadastrado", true},
             {Condicao::Vazio, "DESTINATARIO_UF", "ZORVA_MAT.ESTADO", "DESTINATARIO_UF",
              "Sigla da UF do Destinatário não localizado"},
             {Condicao::Vazio, "DESTINATARIO_PAIS", "ZORVA_FIS.PAIS", "DESTINATARIO_PAIS",
              "Pais do Destinatário não localizado"},
         }},
        {"Expedidor", "EXPED_", "EXPEDIDOR_", "EXPEDIDOR_PAIS_CODIGO_IBGE", false, "ENDERECO", "UF",
         {
             {Condicao::Zero, "EXPEDIDOR_ID_ENTIDADE", "ZORVA_VEN.ENTIDADE", "EXPEDIDOR_ID_ENTIDADE",
              "Expedidor da Carga não cadastrado"},
             {Condicao::CepVazio, "EXPEDIDOR_CEP", "ZORVA_VEN.ENTIDADE", "EXPEDIDOR_CEP", "CEP do Expedidor não informado", true},
             {Condicao::CepNaoCadastrado, "EXPEDIDOR_CEP", "ZORVA_FIN.CEP", "CEP", "CEP do Expedidor não cadastrado", true},
             {Condicao::Vazio, "EXPEDIDOR_UF", "ZORVA_MAT.ESTADO", "EXPEDIDOR_UF", "Sigla da UF do Expedidor não localizado"},
             {Condicao::Vazio, "EXPEDIDOR_PAIS_CODIGO_IBGE", "ZORVA_FIS.PAIS", "EXPEDIDOR_PAIS_CODIGO_IBGE",
              "Código do Pais IBGE do Expedidor não localizado"},
         }},
        {"Recebedor", "RECEB_", "RECEBEDOR_", "RECEBEDOR_PAIS_CODIGO_IBGE", false, "ENDERECO", "UF",
         {
             {Condicao::Zero, "RECEBEDOR_ID_ENTIDADE", "ZORVA_VEN.ENTIDADE", "RECEBEDOR_ID_ENTIDADE",
              "Recebedor da Carga não cadastrado"},
             {Condicao::CepVazio, "RECEBEDOR_CEP", "ZORVA_VEN.ENTIDADE", "RECEBEDOR_CEP", "CEP do Recebedor não informado", true},
             {Condicao::CepNaoCadastrado, "RECEBEDOR_CEP", "ZORVA_FIN.CEP", "CEP", "CEP do Recebedor não cadastrado", true},
             {Condicao::Zero, "RECEBEDOR_CIDADE_CODIGO_IBGE", "ZORVA_FIN.CIDADE", "RECEBEDOR_CIDADE_CODIGO_IBGE",
              "Código do município IBGE do Recebedor não localizado"},
             {Condicao::Vazio, "RECEBEDOR_UF", "ZORVA_MAT.ESTADO", "RECEBEDOR_UF", "Sigla da UF do Recebedor não localizado"},
             {Condicao::Vazio, "RECEBEDOR_PAIS_CODIGO_IBGE", "ZORVA_FIS.PAIS", "RECEBEDOR_PAIS_CODIGO_IBGE",
              "Código do Pais IBGE do Recebedor não localizado"},
         }},
        {"Tomador do Serviço", "TOMA_", "TOMADOR_", "TOMADOR_PAIS_CODIGO_IBGE", true, "LOGRADOURO", "TOM_UF",
         {
             {Condicao::Zero, "TOMADOR_ID_ENTIDADE", "ZORVA_VEN.ENTIDADE", "TOMADOR_ID_ENTIDADE",
              "Tomador do serviço no CT-e não cadastrado"},
             {Condicao::CepVazio, "TOMADOR_CEP", "ZORVA_VEN.ENTIDADE", "TOMADOR_CEP", "CEP do Tomador do Serviço não informado",
              true},
             {Condicao::CepNaoCadastrado, "TOMADOR_CEP", "ZORVA_FIN.CEP", "CEP", "CEP do Tomador do Serviço não cadastrado",
              true},
             {Condicao::Zero, "TOMADOR_CIDADE_CODIGO_IBGE", "ZORVA_FIN.CIDADE", "TOMADOR_CIDADE_CODIGO_IBGE",
              "Código do município IBGE do Tomador do Serviço não localizado"},
             {Condicao::Vazio, "TOMADOR_UF", "ZORVA_MAT.ESTADO", "TOMADOR_UF", "Sigla da UF do Tomador do Serviço não localizado"},
             {Condicao::Zero, "TOMADOR_PAIS_CODIGO_IBGE", "ZORVA_FIS.PAIS", "TOMADOR_PAIS_CODIGO_IBGE",
              "Código do Pais IBGE do Tomador do Serviço não localizado"},
         }},
    };
    return lista;
}

// Runs the rules over one row and gathers the findings in `lista`. It holds the row and the CEP
// look-up by reference, so both must outlive it.
class Verificacao {
public:
    Verificacao(const QVariantMap& linha, const std::function<bool(const QString&)>& cepExiste)
        : linha_(linha), cepExiste_(cepExiste)
    {
    }

    void checa(const Checagem& c, bool noBrasil)
    {
        // A column the map does not have yields an invalid value, which counts as null: it reports
        // under `Vazio` and `Zero` instead of raising an error. A misspelt column name therefore
        // shows up as a finding on every CT-e.
        const QVariant valor = linha_.value(QLatin1String(c.coluna));
        bool vale = false;
        switch (c.condicao) {
        case Condicao::Vazio:
            vale = vazio(valor);
            break;
        case Condicao::Zero:
            vale = numero(valor) == 0;
            break;
        case Condicao::CepVazio:
            // A check limited to Brazil is dropped for a party elsewhere, where a Brazilian postal
            // code cannot be expected.
            vale = vazio(valor) && (!c.soNoBrasil || noBrasil);
            break;
        case Condicao::CepNaoCadastrado:
            vale = !cepExiste_(texto(valor)) && (!c.soNoBrasil || noBrasil);
            break;
        }
        // Each check from the tables is mandatory, type "O"; warnings are added elsewhere, by
        // `diferencas` and by the cargo quantities.
        if (vale)
            lista.push_back({QLatin1String(c.tabela), QLatin1String(c.campo), QStringLiteral("O"), QString::fromUtf8(c.texto)});
    }

    void parte(const Parte& p)
    {
        // The country code is compared as a number, so 1058 matches whether the column arrives as
        // a number or as text. A missing code gives 0 and the party counts as abroad, which
        // switches off its limited CEP checks.
        const bool noBrasil = p.colunaPais && numero(linha_.value(QLatin1String(p.colunaPais))) == 1058;
        for (const Checagem& c : p.cadastro)
            checa(c, noBrasil);
        diferencas(p);
    }

    // Warns for each field whose registered and staged texts are not identical; case, spaces and
    // punctuation count, so "Rua A" and "RUA A" differ. Two empty values are equal. A party that
    // is not registered has empty register columns from the left join, so each filled staged field
    // is reported as well.
    void diferencas(const Parte& p)
    {
        struct Campo {
            const char* rotulo;
            const char* campo;
            const char* cadastro;
            const char* xml;
        };
        // Built on each call because two entries take their suffix from the party. Where the names
        // differ, the third text is the register's suffix and the fourth the file's: "FANTASIA"
        // against "NOME_FANTASIA".
        const Campo campos[] = {
            {"Nome Razão Social", "NOME", "RAZAO_SOCIAL", "RAZAO_SOCIAL"},
            {"Nome Fantasia", "FANTASIA", "FANTASIA", "NOME_FANTASIA"},
            {"CEP", "CEP", "CEP", "CEP"},
            {"Endereço", "ENDERECO", "ENDERECO", p.sufixoEndereco},
            {"Número", "NUMERO", "NUMERO", "NUMERO"},
            {"Bairro", "BAIRRO", "BAIRRO", "BAIRRO"},
            {"Cidade", "CIDADE", "CIDADE", "CIDADE"},
            {"UF", "UF", p.sufixoUfCadastro, "UF"},
        };
        for (const Campo& c : campos) {
            if (!p.comparaFantasia && QLatin1String(c.campo) == QLatin1String("FANTASIA"))
                continue;
            // For the service taker's state this compares "TOMA_TOM_UF" with "TOMADOR_UF".
            const QString cadastro = texto(linha_.value(QLatin1String(p.prefixoCadastro) + QLatin1String(c.cadastro)));
            const QString xml = texto(linha_.value(QLatin1String(p.prefixoXml) + QLatin1String(c.xml)));
            // The message is put together from both labels, as in "Bairro do Remetente está
            // diferente no cadastro de entidade".
            if (cadastro != xml)
                lista.push_back({QStringLiteral("ZORVA_VEN.ENTIDADE"), QLatin1String(c.campo), QStringLiteral("A"),
                                 QString::fromUtf8(c.rotulo) + QStringLiteral(" do ") + QString::fromUtf8(p.rotulo) +
                                     QStringLiteral(" está diferente no cadastro de entidade")});
        }
    }

    // A number 0 is not empty, nor is a text of blanks; ids that use 0 for "not found" need the
    // `Zero` condition instead.
    static bool vazio(const QVariant& v) { return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()); }
    static double numero(const QVariant& v) { return v.isNull() ? 0 : v.toDouble(); }
    static QString texto(const QVariant& v)
    {
        if (v.isNull())
            return {};
        // Writes numbers without a decimal tail, so a house number held as 120.0 on one side
        // equals the text "120" on the other.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
            return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    }

    std::vector<Inconsistencia> lista;

private:
    const QVariantMap& linha_;
    const std::function<bool(const QString&)>& cepExiste_;
};

// Builds the register columns of one party for the select list: alias "rem" and prefix "REM_" give
// "rem.NOME REM_RAZAO_SOCIAL" and so on up to "rem.UF REM_UF". The aliases keep the six joins
// apart and are the names `diferencas` asks for.
QString colunasEntidade(const char* alias, const char* prefixo, const char* uf)
{
    return QStringLiteral("%1.NOME %2RAZAO_SOCIAL, %1.FANTASIA %2FANTASIA, %1.CEP %2CEP, %1.ENDERECO %2ENDERECO, "
                          "%1.NUMERO %2NUMERO, %1.BAIRRO %2BAIRRO, %1.CIDADE %2CIDADE, %1.UF %2%3")
        .arg(QLatin1String(alias), QLatin1String(prefixo), QLatin1String(uf));
}

} // namespace

// Order of the findings: document, issuer, the other parties, ICMS, cargo. An empty row is
// accepted and reports the mandatory checks as if every value were missing, apart from those
// limited to Brazil and the taker's.
std::vector<Inconsistencia> ChecaInconsistencias(const QVariantMap& linha, const std::vector<QVariant>& quantidades,
                                                 const std::function<bool(const QString&)>& cepExiste)
{
    Verificacao v(linha, cepExiste);
    for (const Checagem& c : checagensDocumento())
        v.checa(c, false);
    v.parte(emitente());
    // Role 4 means the taker has data of its own in the file. In roles 0 to 3 it is one of the
    // parties already checked, and a second pass would repeat that party's findings.
    const bool tomadorProprio = Verificacao::numero(linha.value(QStringLiteral("TOMADOR_PAPEL"))) == 4;
    for (const Parte& p : partes())
        if (tomadorProprio || QLatin1String(p.prefixoXml) != QLatin1String("TOMADOR_"))
            v.parte(p);
    v.checa({Condicao::Vazio, "ICMS_CST", "ZORVA_FIS.SITUACAO_TRIBUTARIA", "ICMS_CST",
             "Informações relativas ao ICMS não informado"},
            false);
    // The description comes from a left join on the CST, so it is empty for a code the register
    // lacks; when the CST itself is missing, both ICMS findings appear.
    v.checa({Condicao::Vazio, "DESCRICAO_SITUACAO_TRIBUTARIA", "ZORVA_FIS.SITUACAO_TRIBUTARIA",
             "CODIGO_SITUACAO_TRIBUTARIA", "Informações relativas ao ICMS não localizado"},
            false);
    // One warning per cargo row whose quantity is null, zero or negative. It does not block as a
    // mandatory finding, since the copy of the cargo into a trip order leaves such rows out.
    for (const QVariant& quantidade : quantidades)
        if (Verificacao::numero(quantidade) <= 0)
            v.lista.push_back({QStringLiteral("ZORVA_FIS.CTE_CARGA"), QStringLiteral("QUANTIDADE"), QStringLiteral("A"),
                               QStringLiteral("A Quantidade Carga não pode ser menor ou igual a zero. Não Será importada")});
    return v.lista;
}

// Left joins keep the header even when a party, the CFOP or the CST is unknown; an inner join
// would lose the very row whose gaps are to be reported. An id that matches no header gives an
// empty map.
QVariantMap LinhaVerificacao(db::Connection& conexao, qint64 idTempCte)
{
    db::Query q(conexao,
                QStringLiteral("SELECT t.*, n.NOME NOME_CFOP, st.DESCRICAO DESCRICAO_SITUACAO_TRIBUTARIA,\n"
                               "       %1,\n       %2,\n       %3,\n       %4,\n       %5,\n       %6\n"
                               "  FROM ZORVA_FIS.TEMP_CTE t\n"
                               "  LEFT JOIN ZORVA_MAT.NATUREZA_OPERACAO n ON n.CODIGO_NATUREZA_OPERACAO = t.CFOP\n"
                               "  LEFT JOIN ZORVA_FIS.SITUACAO_TRIBUTARIA st ON st.CODIGO_SITUACAO_TRIBUTARIA = t.ICMS_CST\n"
                               "  LEFT JOIN ZORVA_VEN.ENTIDADE emit ON emit.ID_ENTIDADE = t.EMITENTE_ID_ENTIDADE\n"
                               "  LEFT JOIN ZORVA_VEN.ENTIDADE rem ON rem.ID_ENTIDADE = t.REMETENTE_ID_ENTIDADE\n"
                               "  LEFT JOIN ZORVA_VEN.ENTIDADE dest ON dest.ID_ENTIDADE = t.DESTINATARIO_ID_ENTIDADE\n"
                               "  LEFT JOIN ZORVA_VEN.ENTIDADE exped ON exped.ID_ENTIDADE = t.EXPEDIDOR_ID_ENTIDADE\n"
                               "  LEFT JOIN ZORVA_VEN.ENTIDADE receb ON receb.ID_ENTIDADE = t.RECEBEDOR_ID_ENTIDADE\n"
                               "  LEFT JOIN ZORVA_VEN.ENTIDADE toma ON toma.ID_ENTIDADE = t.TOMADOR_ID_ENTIDADE\n"
                               " WHERE t.ID_TEMP_CTE = :ID_TEMP_CTE")
                    .arg(colunasEntidade("emit", "EMIT_", "UF"), colunasEntidade("rem", "REM_", "UF"),
                         colunasEntidade("dest", "DEST_", "UF"), colunasEntidade("exped", "EXPED_", "UF"),
                         colunasEntidade("receb", "RECEB_", "UF"), colunasEntidade("toma", "TOMA_", "TOM_UF")));
    q.bind(QStringLiteral("ID_TEMP_CTE"), idTempCte);
    q.exec();
    QVariantMap linha;
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            linha.insert(q.columnName(i).toUpper(), q.value(i));
    return linha;
}

bool CEP_Existe(db::Connection& conexao, const QString& P_CEP)
{
    // Compares the text exactly, so the CEP must be written as the register stores it, with or
    // without the hyphen.
    return !db::Query::scalar(conexao, QStringLiteral("SELECT 1 FROM ZORVA_FIN.CEP WHERE CEP = :CEP"),
                              {{QStringLiteral("CEP"), P_CEP}})
                .isNull();
}

// The sequence is one above the highest of this import. An aggregate without grouping returns one
// row even over no rows, so the first finding is inserted with 0 + 1 = 1, and after three findings
// the next gets 4.
void GravaInconsistencia(db::Connection& conexao, qint64 idTempCte, const QString& P_Tabela, const QString& P_campo,
                         const QString& P_Tipo, const QString& P_Inconsistencia)
{
    db::Query::run(conexao,
                   QStringLiteral("INSERT INTO ZORVA_FIN.INCONSISTENCIA_IMPORTACAO_CTE\n"
                                  "       (ID_TEMP_CTE, SEQUENCIA, TABELA, CAMPO, TIPO_INCONSISTENCIA, INCONSISTENCIA)\n"
                                  "SELECT :ID_TEMP_CTE, NVL(MAX(SEQUENCIA), 0) + 1, :TABELA, :CAMPO, :TIPO, :INCONSISTENCIA\n"
                                  "  FROM ZORVA_FIN.INCONSISTENCIA_IMPORTACAO_CTE WHERE ID_TEMP_CTE = :ID_TEMP_CTE"),
                   {{QStringLiteral("ID_TEMP_CTE"), idTempCte},
                    {QStringLiteral("TABELA"), P_Tabela},
                    {QStringLiteral("CAMPO"), P_campo},
                    {QStringLiteral("TIPO"), P_Tipo},
                    {QStringLiteral("INCONSISTENCIA"), P_Inconsistencia.left(250)}});
}

// Can be run again after each correction, since the new list replaces the old one. Reading and
// checking happen before the transaction opens, which keeps it down to the delete and the inserts.
void VerificaInconsistencias(db::Connection& conexao, qint64 idTempCte)
{
    const QVariantMap linha = LinhaVerificacao(conexao, idTempCte);
    std::vector<QVariant> quantidades;
    db::Query carga(conexao, QStringLiteral("SELECT QUANTIDADE FROM ZORVA_FIS.TEMP_CTE_CARGA WHERE ID_TEMP_CTE = :id "
                                            "ORDER BY ID_TEMP_CTE_CARGA"));
    carga.bind(QStringLiteral("id"), idTempCte);
    carga.exec();
    while (carga.next())
        quantidades.push_back(carga.value(0));
    // The look-up is passed as a function so that the rules stay free of the database; it borrows
    // the connection and is used only during this call.
    const auto lista = ChecaInconsistencias(linha, quantidades, [&conexao](const QString& cep) { return CEP_Existe(conexao, cep); });
    db::TransactionGuard unidade(conexao);
    // Deleting first makes the sequence start again at 1. Being in the same transaction as the
    // inserts, a failure midway keeps the previous list instead of leaving a partial one.
    db::Query::run(conexao, QStringLiteral("DELETE FROM ZORVA_FIN.INCONSISTENCIA_IMPORTACAO_CTE WHERE ID_TEMP_CTE = :id"),
                   {{QStringLiteral("id"), idTempCte}});
    for (const Inconsistencia& i : lista)
        GravaInconsistencia(conexao, idTempCte, i.tabela, i.campo, i.tipo, i.texto);
    unidade.commit();
}

} // namespace zorva::cte_import
