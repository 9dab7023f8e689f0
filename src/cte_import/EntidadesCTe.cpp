// The parties of an imported CT-e: each is looked up in the entity register by the digits of its
// CNPJ or CPF (the register keeps them punctuated) and registered when it is missing; the issuer,
// a carrier, also as a transport company.
#include "ImportacaoCTe.h"
#include "ValidacaoCTe.h"

#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "shell/U_FuncoesBD.h"

namespace zorva::cte_import {

namespace {

// The register's document without its punctuation, as SQL.
const char* const kDigitosCpfCnpj =
    "REPLACE(REPLACE(REPLACE(REPLACE(e.cpf_cnpj, '.', ''), '/', ''), '-', ''), ' ', '')";

// Cuts first and trims afterwards, so leading blanks count against the width: corta("  ABC", 4)
// keeps "  AB" and returns "AB". The result never exceeds largura, which keeps a long XML text
// within the width given for its column.
QString corta(const QString& texto, int largura)
{
    return texto.left(largura).trimmed();
}

// Tells importaParte where one party sits in the XML and which optional fields to read for it. A
// flag left false stores the field empty, even if the XML carries it, except foneNoEndereco, which
// only chooses where the phone is read.
struct GrupoParte {
    const char* grupo;      // path from "infCte"
    const char* endereco;   // the address group below it
    bool fantasia;
    bool email;
    bool foneNoEndereco;
    // Also handed to GravaEntidade as P_Transportadora, where 0 is what adds the transport company
    // row. No other party may use 0.
    int codigo;             // 0 issuer ... 5 payer
};

// Registers one party unless it has no name or its document is already known. An entity that is
// found is left as it stands; the XML does not refresh its address or phone.
void importaParte(ImportacaoCTe& importacao, db::Connection& conexao, const GrupoParte& g)
{
    // Walks down one level per path segment: "ide/toma4" goes from infCte to ide and then to
    // toma4, while "rem" takes a single step.
    NoCTe parte = importacao.infCte();
    for (const QString& nome : QString::fromLatin1(g.grupo).split(u'/'))
        parte = parte.no(nome.toLatin1().constData());
    const NoCTe endereco = parte.no(g.endereco);
    const bool emitente = g.codigo == 0;
    // A party other than the issuer is optional, and a missing xNome is what marks it as absent.
    // The issuer goes on even without a name.
    const QString nome = parte.texto("xNome");
    if (!emitente && nome.isEmpty())
        return;
    const QString cnpj = parte.texto("CNPJ");
    // A party without a CNPJ is taken as a person and read by CPF. The issuer is excluded from
    // this, so it is always registered as type "J" with its CNPJ.
    const bool pessoaFisica = !emitente && cnpj.isEmpty();
    const QString documento = pessoaFisica ? parte.texto("CPF") : cnpj;
    BuscasBanco buscas(conexao);
    if (buscas.BuscaEntidade(documento) != 0)
        return;
    DadosEntidade d;
    d.P_Nome = nome;
    d.P_Fantasia = g.fantasia ? parte.texto("xFant") : QString();
    d.P_Endereco = endereco.texto("xLgr");
    d.P_Bairro = endereco.texto("xBairro");
    d.P_Cidade = endereco.texto("xMun");
    d.P_CEP = endereco.texto("CEP");
    d.P_UF = endereco.texto("UF");
    d.P_E_mail = g.email ? parte.texto("email") : QString();
    d.P_Fone = g.foneNoEndereco ? endereco.texto("fone") : parte.texto("fone");
    d.P_Tipo_entidade = pessoaFisica ? QStringLiteral("F") : QStringLiteral("J");
    d.P_Cpf_cnpj = documento;
    d.P_rg_inscricao = parte.texto("IE");
    d.P_Complemento = endereco.texto("xCpl");
    d.P_numero = endereco.texto("nro");
    // The issuer's country is looked up by name, the others' by the cPais code in their address.
    // The name must be in capitals, because the query compares it with UPPER(descricao).
    d.P_id_pais = emitente ? buscas.Busca_ID_Pais(QStringLiteral("BRASIL"), 1)
                           : buscas.Busca_ID_Pais(endereco.texto("cPais"), 0);
    d.P_Transportadora = g.codigo;
    GravaEntidade(conexao, d);
}

} // namespace

// Returns the lowest id whose document has the same digits, or 0. Zero stands both for a document
// that is not registered and for one with no digits, so callers must not use it as an id.
double BuscasBanco::BuscaEntidade(const QString& cnpjCpf)
{
    const QString digitos = DigitosDocumento(cnpjCpf);
    if (digitos.isEmpty())
        return 0;
    // Both sides are compared without punctuation: a register value of 11.222.333/0001-44 is
    // reduced to 11222333000144 before it meets the bound digits. The %1 takes only the constant
    // SQL expression; the document itself is bound.
    const QVariant id = db::Query::scalar(
        conexao_,
        QStringLiteral("SELECT e.ID_ENTIDADE FROM ZORVA_VEN.ENTIDADE e WHERE %1 = :CPF_CNPJ ORDER BY e.ID_ENTIDADE")
            .arg(QLatin1String(kDigitosCpfCnpj)),
        {{QStringLiteral("CPF_CNPJ"), digitos}});
    return id.isNull() ? 0 : id.toDouble();
}

// Returns 0 when the state is not found. The comparison is exact, so uf has to be written as the
// register has it.
double BuscasBanco::Busca_UF_IBGE(const QString& uf)
{
    const QVariant codigo = db::Query::scalar(
        conexao_, QStringLiteral("SELECT codigo_orgao_sefaz UF_CODIGO_IBGE FROM ZORVA_MAT.ESTADO WHERE uf = :UF"),
        {{QStringLiteral("UF"), uf}});
    return codigo.isNull() ? 0 : codigo.toDouble();
}

// When several cities carry the same IBGE code, the ordering puts the lowest id first. An unknown
// code gives 0.
double BuscasBanco::BuscaCidade(double municipioIbge)
{
    const QVariant id = db::Query::scalar(
        conexao_,
        QStringLiteral("SELECT ID_CIDADE FROM ZORVA_FIN.CIDADE WHERE codigo_municipio_ibge = :codigo_municipio_ibge "
                       "ORDER BY ID_CIDADE"),
        {{QStringLiteral("codigo_municipio_ibge"), municipioIbge}});
    return id.isNull() ? 0 : id.toDouble();
}

// Follows the entity's id_pais to its country. The result is empty when the document has no
// digits, no entity matches, or the entity has no country, since the inner join drops that row.
QString BuscasBanco::BuscaPaisEmitente(const QString& cnpjCpf, const QString& tipo)
{
    const QString digitos = DigitosDocumento(cnpjCpf);
    if (digitos.isEmpty())
        return {};
    db::Query q(conexao_, QStringLiteral("SELECT UPPER(p.descricao) nome_pais, p.codigo_bacen pais_ibge\n"
                                         "  FROM ZORVA_FIS.PAIS p\n"
                                         "  JOIN ZORVA_VEN.ENTIDADE e ON e.id_pais = p.id_pais\n"
                                         " WHERE %1 = :cpf_cnpj\n"
                                         " ORDER BY e.id_entidade")
                              .arg(QLatin1String(kDigitosCpfCnpj)));
    q.bind(QStringLiteral("cpf_cnpj"), digitos);
    q.exec();
    if (!q.next())
        return {};
    // Only "C" selects the country's code; any other tipo gets the name in capitals.
    return tipo == QLatin1String("C") ? q.value(QStringLiteral("PAIS_IBGE")).toString()
                                      : q.value(QStringLiteral("NOME_PAIS")).toString();
}

QString BuscasBanco::UsuarioBanco()
{
    // The zorva:: prefix picks the free function. Without it the name would resolve to this
    // member, which takes no connection.
    return zorva::UsuarioBanco(conexao_);
}

// A nonzero tipo searches by name and zero by codigo_bacen, in which case the text is first turned
// into a number.
double BuscasBanco::Busca_ID_Pais(const QString& pais, double tipo)
{
    const QVariant id =
        tipo != 0 ? db::Query::scalar(conexao_,
                                      QStringLiteral("SELECT id_pais FROM ZORVA_FIS.PAIS WHERE UPPER(descricao) = "
                                                     ":descricao ORDER BY id_pais"),
                                      {{QStringLiteral("descricao"), pais}})
                  : db::Query::scalar(conexao_,
                                      QStringLiteral("SELECT id_pais FROM ZORVA_FIS.PAIS WHERE codigo_bacen = "
                                                     ":codigo_bacen ORDER BY id_pais"),
                                      {{QStringLiteral("codigo_bacen"), NumeroPadrao(pais, 0)}});
    // Unlike the other lookups, a miss gives 1 and not 0, so the entity is still written with a
    // country id.
    return id.isNull() ? 1 : id.toDouble();
}

// Inserts without looking for a duplicate, so the caller must have called BuscaEntidade first. It
// opens no transaction of its own; in an import both inserts belong to the one ImportaXMLCTe
// holds.
double GravaEntidade(db::Connection& conexao, const DadosEntidade& d)
{
    const qint64 id = ProximoValorSequencia(conexao, QStringLiteral("ZORVA_VEN.SQ_ENTIDADE"));
    const QString cep = FormataCep(d.P_CEP);
    // The new id serves as codigo_entidade too. The row goes in approved, active and marked as
    // imported, with today's date without a time.
    db::Query::run(
        conexao,
        QStringLiteral(
            "INSERT INTO ZORVA_VEN.ENTIDADE (id_entidade, codigo_entidade, nome, fantasia, endereco, bairro, cidade, cep,\n"
            "       uf, email, fone, tipo_entidade, cpf_cnpj, rg_inscricao, aprovacao, data_cadastro, usuario,\n"
            "       complemento, gravar_senha_autenticacao_mail, documento_temporario, id_pais, numero,\n"
            "       simples_nacional, inscricao_municipal, nao_contribuinte_icms, importado, parte_relacionada, ativa)\n"
            "VALUES (:id_entidade, :id_entidade, UPPER(:nome), UPPER(:fantasia), UPPER(:endereco), UPPER(:bairro),\n"
            "       UPPER(:cidade), :cep, UPPER(:uf), :email, :fone, :tipo_entidade, :cpf_cnpj, :rg_inscricao, 'S',\n"
            "       TRUNC(SYSDATE), :usuario, :complemento, 0, 0, :id_pais, :numero, 0, NULL, 0, 1, 0, 1)"),
        {{QStringLiteral("id_entidade"), id},
         {QStringLiteral("nome"), corta(d.P_Nome, 100)},
         {QStringLiteral("fantasia"), corta(d.P_Fantasia, 100)},
         {QStringLiteral("endereco"), corta(d.P_Endereco, 200)},
         {QStringLiteral("bairro"), corta(d.P_Bairro, 60)},
         {QStringLiteral("cidade"), corta(d.P_Cidade, 60)},
         {QStringLiteral("cep"), cep},
         {QStringLiteral("uf"), d.P_UF.left(2)},
         {QStringLiteral("email"), corta(d.P_E_mail, 200)},
         {QStringLiteral("fone"), corta(d.P_Fone, 30)},
         {QStringLiteral("tipo_entidade"), d.P_Tipo_entidade},
         {QStringLiteral("cpf_cnpj"), d.P_Cpf_cnpj.left(18)},
         {QStringLiteral("rg_inscricao"), d.P_rg_inscricao.left(20)},
         {QStringLiteral("usuario"), corta(UsuarioBanco(conexao), 70)},
         {QStringLiteral("complemento"), corta(d.P_Complemento, 100)},
         {QStringLiteral("id_pais"), d.P_id_pais},
         {QStringLiteral("numero"), corta(d.P_numero, 20)}});
    // Parties with codes 1 to 5 end here with just the entity row. Only code 0, the issuer, goes
    // on to the transport company.
    if (d.P_Transportadora != 0)
        return double(id);
    // The transport company has its own key and points back through id_entidade. Its name,
    // document and address repeat the entity's values, cut to the same widths.
    const qint64 sequencial = ProximoValorSequencia(conexao, QStringLiteral("ZORVA_VEN.SQ_TRANSPORTADORA"));
    db::Query::run(
        conexao,
        QStringLiteral("INSERT INTO ZORVA_VEN.TRANSPORTADORA (sequencial_transportadora, id_entidade, cgc,\n"
                       "       inscricao_estadual, razao_social, endereco, bairro, cidade, cep, numero, uf, telefone,\n"
                       "       gerar_conhecimento_transporte, placa_veiculo)\n"
                       "VALUES (:sequencial, :id_entidade, :cgc, :inscricao_estadual, UPPER(:razao_social),\n"
                       "       UPPER(:endereco), UPPER(:bairro), UPPER(:cidade), :cep, :numero, UPPER(:uf), :telefone, 1,\n"
                       "       'AAA 0000')"),
        {{QStringLiteral("sequencial"), sequencial},
         {QStringLiteral("id_entidade"), id},
         {QStringLiteral("cgc"), d.P_Cpf_cnpj.left(18)},
         {QStringLiteral("inscricao_estadual"), d.P_rg_inscricao.left(20)},
         {QStringLiteral("razao_social"), corta(d.P_Nome, 100)},
         {QStringLiteral("endereco"), corta(d.P_Endereco, 200)},
         {QStringLiteral("bairro"), corta(d.P_Bairro, 60)},
         {QStringLiteral("cidade"), corta(d.P_Cidade, 60)},
         {QStringLiteral("cep"), cep},
         {QStringLiteral("numero"), corta(d.P_numero, 20)},
         {QStringLiteral("uf"), d.P_UF.left(2)},
         {QStringLiteral("telefone"), corta(d.P_Fone, 30)}});
    return double(id);
}

void ImportaEmitente(ImportacaoCTe& importacao, db::Connection& conexao)
{
    importaParte(importacao, conexao, {"emit", "enderEmit", true, false, true, 0});
}

void ImportaRemetente(ImportacaoCTe& importacao, db::Connection& conexao)
{
    importaParte(importacao, conexao, {"rem", "enderReme", true, true, false, 1});
}

void ImportaExpedidor(ImportacaoCTe& importacao, db::Connection& conexao)
{
    importaParte(importacao, conexao, {"exped", "enderExped", false, false, false, 2});
}

void ImportaRecebedor(ImportacaoCTe& importacao, db::Connection& conexao)
{
    importaParte(importacao, conexao, {"receb", "enderReceb", false, false, false, 3});
}

void ImportaDestinatario(ImportacaoCTe& importacao, db::Connection& conexao)
{
    importaParte(importacao, conexao, {"dest", "enderDest", false, false, false, 4});
}

void ImportaTomador(ImportacaoCTe& importacao, db::Connection& conexao)
{
    importaParte(importacao, conexao, {"ide/toma4", "enderToma", true, true, false, 5});
}

// Checks the file, registers the parties, reads the remaining groups and stages the result. The
// parties and the staged data share one transaction, committed only after the last step.
void ImportaXMLCTe(ImportacaoCTe& importacao, db::Connection& conexao, double empresa)
{
    // A file that is not an authorised CT-e of its own key leaves nothing behind: no party, no
    // staged row.
    VerificaCTeImportavel(importacao, conexao, empresa);
    db::TransactionGuard unidade(conexao);
    importacao.Reinicia();
    // The issuer must come first. If the same company were registered earlier as sender,
    // importaParte would find it here and return before the transport company row is written.
    // Later parties see the rows already inserted on this connection, so a sender who is also the
    // payer is registered once.
    ImportaEmitente(importacao, conexao);
    ImportaRemetente(importacao, conexao);
    ImportaExpedidor(importacao, conexao);
    ImportaRecebedor(importacao, conexao);
    ImportaDestinatario(importacao, conexao);
    ImportaTomador(importacao, conexao);
    ImportaCarga(importacao);
    ImportaImpostos(importacao);
    ImportaModal(importacao);
    ImportaDocumentos(importacao);
    GravaTempCTe(importacao, conexao, empresa);
    unidade.commit();
}

} // namespace zorva::cte_import
