// What a file must be to become a CT-e: its access key its own and right, its protocol an
// authorisation of that key in the company's environment, its bytes text of its encoding. Each
// file below is either saved once as an authorised CT-e ("A"), with every write of the save
// failing in turn leaving the database as before, or refused with its reason and nothing written.
//
// Keys, by the public rule (weights 2 to 9 from the right over the first 43 digits, repeated;
// remainder of the sum by 11; the digit is 11 minus the remainder, 0 for a remainder of 0 or 1):
//
//   4217031122233300018157001000001234100001234 (the files' own: UF 42, March 2017, CNPJ
//   11222333000181, model 57, series 001, number 000001234, mode 1, code 00001234):
//     4x4 + 2x3 + 1x2 + 7x9 + 0x8 + 3x7 + 1x6 + 1x5 + 2x4 + 2x3 + 2x2 + 3x9 + 3x8 + 3x7 + 0x6
//     + 0x5 + 0x4 + 1x3 + 8x2 + 1x9 + 5x8 + 7x7 + 0x6 + 0x5 + 1x4 + 0x3 + 0x2 + 0x9 + 0x8 + 0x7
//     + 1x6 + 2x5 + 3x4 + 4x3 + 1x2 + 0x9 + 0x8 + 0x7 + 0x6 + 1x5 + 2x4 + 3x3 + 4x2 = 402;
//     402 = 36 x 11 + 6, digit 11 - 6 = 5: ...12345. The same key ending in 6 has a wrong digit.
//   Number 000001235 instead: the "4" weighted 3 becomes "5", sum 405 = 36 x 11 + 9, digit 2:
//     42170311222333000181570010000012351000012342 (another document's key).
//   Code 00009999 instead: the last four digits weigh 9x5 + 9x4 + 9x3 + 9x2 = 126 instead of
//     1x5 + 2x4 + 3x3 + 4x2 = 30, sum 498 = 45 x 11 + 3, digit 8:
//     42170311222333000181570010000012341000099998.
//   Code 00001235 instead: the last "4" weighted 2 becomes "5", sum 404 = 36 x 11 + 8, digit 3:
//     42170311222333000181570010000012341000012353 (the same document under another code).
#include "FixtureImportacao.h"

#include "cte_import/GravacaoCTeImportado.h"
#include "database/FaultInjector.h"
#include "main/CaseName.h"
#include "platform/db/Query.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace zorva::cte_import_test {
namespace {

using cte_import::DestinoViagem;

const QString kBase = QStringLiteral("cte_rodoviario.xml");
// The key the base file carries. The saved cases leave it alone, so it is also the chave_acesso
// expected of each of them, and comChave searches for it.
const QString kChave = QStringLiteral("42170311222333000181570010000012341000012345");

// The base file with replacements made (each text must occur).
QString texto(const std::vector<std::pair<QString, QString>>& trocas)
{
    // The replacements run one after the other on the same text, so a later one sees what an
    // earlier one wrote, and each changes every occurrence. Search texts therefore carry
    // neighbouring tags where one place is meant.
    QString t = QString::fromUtf8(arquivo(kBase));
    for (const auto& [de, para] : trocas) {
        if (!t.contains(de))
            throw std::runtime_error("text not in the file: " + de.toStdString());
        t.replace(de, para);
    }
    return t;
}

QByteArray utf8(const std::vector<std::pair<QString, QString>>& trocas)
{
    return texto(trocas).toUtf8();
}

// The key of the file (its "Id", its protocol's key and its "cDV") changed to another.
std::vector<std::pair<QString, QString>> comChave(const QString& chave)
{
    // The digit in cDV follows the last digit of the new key, so with the key ending in 12346 the
    // file says 6 in all three places and only the calculation, which gives 5, contradicts it.
    // Number, date and issuer elsewhere stay the base file's, which is what makes the key of
    // another document disagree with them.
    return {{QStringLiteral("Id=\"CTe") + kChave, QStringLiteral("Id=\"CTe") + chave},
            {QStringLiteral("<chCTe>") + kChave, QStringLiteral("<chCTe>") + chave},
            {QStringLiteral("<cDV>5</cDV>"), QStringLiteral("<cDV>") + chave.right(1) + QStringLiteral("</cDV>")}};
}

// Status and reason change together because the refusal texts quote both. They go in by a single
// arg call, so a percent sign in the reason wouldn't be taken for a placeholder.
std::vector<std::pair<QString, QString>> comProtocolo(const char* cStat, const char* xMotivo)
{
    return {{QStringLiteral("<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>"),
             QStringLiteral("<cStat>%1</cStat><xMotivo>%2</xMotivo>").arg(QLatin1String(cStat), QString::fromUtf8(xMotivo))}};
}

// The addressee's name with accents, on a line of its own.
const std::vector<std::pair<QString, QString>> kNomeAcentuado = {
    {QStringLiteral("<dest>"), QStringLiteral("\n<dest>")},
    {QStringLiteral("ATACADISTA PAULISTA LTDA"), QStringLiteral("ATACADISTA SÃO JOÃO LTDA")}};

// Keeps the order, a before b, which matters if a text of b is to be found in what a wrote.
std::vector<std::pair<QString, QString>> mais(std::vector<std::pair<QString, QString>> a,
                                              const std::vector<std::pair<QString, QString>>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Changes the bytes only: what the XML declaration says is up to the replacements, which is how
// the cases make declaration and bytes agree or contradict each other. A character outside Latin-1
// would be lost here, so the replaced names must stay within it.
QByteArray latin1(const std::vector<std::pair<QString, QString>>& trocas)
{
    return texto(trocas).toLatin1();
}

// Little endian with a byte order mark in front. The encoder's result refers to the temporary
// encoder, and the return turns it into a QByteArray while that encoder still exists; kept in an
// auto variable it would outlive it.
QByteArray utf16(const std::vector<std::pair<QString, QString>>& trocas)
{
    return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom).encode(texto(trocas));
}

// The key goes in twice, in the event and in its answer, so the two can't name different CT-es.
// The text ends with the closing tag of cteProc because comEvento puts it in the place of that
// tag.
const QString kEvento = QStringLiteral(
    "<procEventoCTe versao=\"3.00\"><eventoCTe versao=\"3.00\"><infEvento Id=\"ID1101114217031122233300018157001000001234"
    "100001234501\"><cOrgao>42</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chCTe>%1</chCTe>"
    "<dhEvento>2017-03-16T09:00:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento></infEvento>"
    "</eventoCTe><retEventoCTe versao=\"3.00\"><infEvento><tpAmb>2</tpAmb><cOrgao>42</cOrgao><cStat>%2</cStat>"
    "<xMotivo>%3</xMotivo><chCTe>%1</chCTe><tpEvento>110111</tpEvento></infEvento></retEventoCTe></procEventoCTe>"
    "</cteProc>");

// Adds the event as the last child of cteProc and leaves the protocol at 100, so a refusal has to
// come from the event itself: from the key it names and the status of its answer. Status 135 for
// the file's own key refuses it; 220, or 135 for another key, doesn't.
std::vector<std::pair<QString, QString>> comEvento(const QString& chave, const char* cStat, const char* xMotivo)
{
    return {{QStringLiteral("</cteProc>"), kEvento.arg(chave, QLatin1String(cStat), QString::fromUtf8(xMotivo))}};
}

// One file and what the import must make of it. Whether recusa is null alone picks the branch the
// test takes; destinatario is checked just for files that are saved.
struct CasoAutenticidade {
    const char* nome;
    QByteArray conteudo;
    int ambienteEmpresa;   // IDENTIFICACAO_AMBIENTE_CTE of company 1
    const char* recusa;    // the refusal's text; null: saved
    const char* destinatario = "ATACADISTA PAULISTA LTDA"; // the addressee as saved
};

// gtest calls this while it builds the parameters, so a missing file or a replacement text that
// doesn't occur throws before a test body is entered. The refusal texts are compared whole, so a
// reworded message has to be changed here too.
std::vector<CasoAutenticidade> casos()
{
    // The production case changes the environment in the CT-e and in its protocol, so the two
    // still agree. Each search text takes in a neighbour, the tpCTe tag or the protocol's Id,
    // because the bare tpAmb element occurs in both places.
    const QString producao = QStringLiteral("<tpAmb>1</tpAmb>");
    return {
        {"chave_propria", arquivo(kBase), 2, nullptr},
        {"producao_em_empresa_de_producao",
         utf8({{QStringLiteral("<tpAmb>2</tpAmb><tpCTe>"), producao + QStringLiteral("<tpCTe>")},
               {QStringLiteral("<infProt Id=\"CTe142170000012345\"><tpAmb>2</tpAmb>"),
                QStringLiteral("<infProt Id=\"CTe142170000012345\">") + producao}}),
         1, nullptr},
        {"autorizado_fora_de_prazo", utf8(comProtocolo("150", "Autorizado o uso do CT-e, autorização concedida fora de prazo")),
         2, nullptr},
        {"digito_errado", utf8(comChave(QStringLiteral("42170311222333000181570010000012341000012346"))), 2,
         "A chave de acesso 42170311222333000181570010000012341000012346 (atributo Id de cteProc/CTe/infCte) tem o "
         "dígito verificador 6, mas o dígito calculado dos seus 43 primeiros números é 5."},
        {"chave_de_outro_documento", utf8(comChave(QStringLiteral("42170311222333000181570010000012351000012342"))), 2,
         "A chave de acesso 42170311222333000181570010000012351000012342 (atributo Id de cteProc/CTe/infCte) não é a "
         "deste CT-e: o número na chave é \"000001235\", mas cteProc/CTe/infCte/ide/nCT traz \"1234\"."},
        {"chave_de_outro_emitente",
         utf8({{QStringLiteral("<emit><CNPJ>11222333000181</CNPJ>"), QStringLiteral("<emit><CNPJ>11222333000262</CNPJ>")}}), 2,
         "A chave de acesso 42170311222333000181570010000012341000012345 (atributo Id de cteProc/CTe/infCte) não é a "
         "deste CT-e: o CNPJ do emitente na chave é \"11222333000181\", mas cteProc/CTe/infCte/emit/CNPJ traz "
         "\"11222333000262\"."},
        {"chave_de_outro_mes",
         utf8({{QStringLiteral("<dhEmi>2017-03-15T10:20:30-03:00</dhEmi>"), QStringLiteral("<dhEmi>2017-04-01T10:20:30-03:00</dhEmi>")}}),
         2,
         "A chave de acesso 42170311222333000181570010000012341000012345 (atributo Id de cteProc/CTe/infCte) não é a "
         "deste CT-e: o ano e o mês de emissão na chave é \"1703\", mas cteProc/CTe/infCte/ide/dhEmi traz "
         "\"2017-04-01T10:20:30-03:00\"."},
        {"chave_curta", utf8({{QStringLiteral("Id=\"CTe") + kChave, QStringLiteral("Id=\"CTe") + kChave.left(43)}}), 2,
         "A chave de acesso do CT-e (atributo Id de cteProc/CTe/infCte, \"CTe4217031122233300018157001000001234100001234\") "
         "não é \"CTe\" seguido de 44 dígitos."},
        {"protocolo_de_outro_documento",
         utf8({{QStringLiteral("<chCTe>") + kChave, QStringLiteral("<chCTe>42170311222333000181570010000012341000099998")}}), 2,
         "O protocolo de autorização é de outro CT-e: cteProc/protCTe/infProt/chCTe traz "
         "\"42170311222333000181570010000012341000099998\", mas a chave do CT-e (atributo Id de cteProc/CTe/infCte) é "
         "42170311222333000181570010000012341000012345."},
        {"cancelado", utf8(comProtocolo("101", "Cancelamento de CT-e homologado")), 2,
         "O CT-e está cancelado: o protocolo (cteProc/protCTe/infProt/cStat) traz a situação 101 - Cancelamento de CT-e "
         "homologado. Só um CT-e autorizado (situação 100 ou 150) pode ser importado."},
        {"evento_de_cancelamento", utf8(comEvento(kChave, "135", "Evento registrado e vinculado a CT-e")), 2,
         "O CT-e está cancelado: o arquivo traz o evento de cancelamento (infEvento/tpEvento 110111, situação 135 - "
         "Evento registrado e vinculado a CT-e). Só um CT-e autorizado (situação 100 ou 150) pode ser importado."},
        {"cancelamento_rejeitado", utf8(comEvento(kChave, "220", "Rejeição: Prazo de Cancelamento Superior ao Previsto")), 2,
         nullptr},
        {"cancelamento_de_outro_cte",
         utf8(comEvento(QStringLiteral("42170311222333000181570010000012351000012342"), "135",
                        "Evento registrado e vinculado a CT-e")),
         2, nullptr},
        {"denegado", utf8(comProtocolo("110", "Uso Denegado")), 2,
         "O uso do CT-e foi denegado: o protocolo (cteProc/protCTe/infProt/cStat) traz a situação 110 - Uso Denegado. "
         "Só um CT-e autorizado (situação 100 ou 150) pode ser importado."},
        {"rejeitado", utf8(comProtocolo("539", "Rejeição: Duplicidade de CT-e, com diferença na Chave de Acesso")), 2,
         "O CT-e foi rejeitado: o protocolo (cteProc/protCTe/infProt/cStat) traz a situação 539 - Rejeição: Duplicidade "
         "de CT-e, com diferença na Chave de Acesso. Só um CT-e autorizado (situação 100 ou 150) pode ser importado."},
        {"sem_protocolo",
         utf8({{QStringLiteral("<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>"), QString()}}), 2,
         "O arquivo não traz a situação do protocolo de autorização do CT-e (cteProc/protCTe/infProt/cStat): só um CT-e "
         "autorizado pode ser importado."},
        {"homologacao_em_empresa_de_producao", arquivo(kBase), 1,
         "O CT-e foi emitido em ambiente de homologação (cteProc/CTe/infCte/ide/tpAmb 2), sem valor fiscal, e a empresa não "
         "emite CT-e em homologação."},
        {"latin1_declarado",
         latin1(mais({{QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"ISO-8859-1\"")}}, kNomeAcentuado)), 2,
         nullptr, "ATACADISTA SÃO JOÃO LTDA"},
        {"latin1_sem_declaracao",
         latin1(mais({{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), QString()}}, kNomeAcentuado)), 2,
         "O arquivo não é um XML válido: linha 2: o byte 0xc3 não é válido em UTF-8, a codificação do arquivo"},
        {"latin1_declarado_utf8", latin1(kNomeAcentuado), 2,
         "O arquivo não é um XML válido: linha 2: o byte 0xc3 não é válido em UTF-8, a codificação do arquivo"},
        {"utf16", utf16(mais({{QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\"")}}, kNomeAcentuado)),
         2, nullptr, "ATACADISTA SÃO JOÃO LTDA"},
    };
}

// Shared by prepara, which creates the trip, and estagia, which points the staged row at it.
constexpr qint64 kViagem = 700;

// The company's environment and a trip being planned; then the file imported for it.
void prepara(db::Connection& c, int ambienteEmpresa)
{
    // Has to come first: it inserts the PARAMETROS row, with environment 2, that the update below
    // changes. The other way round the update would match no row and a case for a production
    // company would run in homologation.
    registros(c);
    db::Query::run(c, QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET IDENTIFICACAO_AMBIENTE_CTE = :a WHERE CODIGO_EMPRESA = 1"),
                   {{QStringLiteral("a"), ambienteEmpresa}});
    db::Query::run(c, QStringLiteral("INSERT INTO ZORVA_FIS.CTE_VIAGEM (id_cte_viagem, situacao) VALUES (:id, 'P')"),
                   {{QStringLiteral("id"), kViagem}});
}

// Takes the bytes up to the point where the save can start: parse, bind, stage for company 1, then
// set the trip directly in the staged row, as no review form runs here. The id is read after the
// import has staged the row, and it is what GravaCTeImportado takes.
qint64 estagia(db::Connection& c, const QByteArray& conteudo)
{
    auto importacao = vincula(conteudo);
    cte_import::ImportaXMLCTe(*importacao, c, 1);
    db::Query::run(c, QStringLiteral("UPDATE ZORVA_FIS.TEMP_CTE SET id_cte_viagem = :v WHERE id_temp_cte = :id"),
                   {{QStringLiteral("v"), kViagem}, {QStringLiteral("id"), importacao->vIdTempCTe}});
    return importacao->vIdTempCTe;
}

class Autenticidade : public ::testing::TestWithParam<CasoAutenticidade> {};

// A refused file needs one database. A saved one goes through an undisturbed save that counts the
// writes and keeps the final state, then through one fresh database per write, where that write
// fails and the save is repeated.
TEST_P(Autenticidade, SavesTheCteOnceAsAuthorisedOrRefusesItWritingNothing)
{
    const CasoAutenticidade& caso = GetParam();
    if (caso.recusa) {
        test::TestDatabase db;
        prepara(db, caso.ambienteEmpresa);
        // Taken before the staging, so the comparison spans the staging as well as the save.
        const auto antes = test::snapshot(db);
        try {
            cte_import::GravaCTeImportado(db, estagia(db, caso.conteudo), DestinoViagem{});
            // Reached when nothing was thrown. FAIL returns from the test, so the comparison below
            // is skipped. The staging sits inside the try as well, so the refusal may come from
            // the parse, the staging or the save; an exception of another type isn't caught here
            // and fails the test.
            FAIL() << "saved";
        } catch (const cte_import::ErroImportacaoCTe& e) {
            EXPECT_EQ(e.mensagem().toStdString(), caso.recusa);
        }
        const QString sobra = test::diff(antes, test::snapshot(db));
        EXPECT_TRUE(sobra.isEmpty()) << sobra.toStdString();
        return;
    }
    // Both are filled by the undisturbed save and outlive its database: the state is what each
    // repeated save must reach, the count is how far the loop runs.
    test::Snapshot semFalha;
    int pontos = 0;
    {
        test::TestDatabase db;
        prepara(db, caso.ambienteEmpresa);
        const qint64 id = estagia(db, caso.conteudo);
        // Created after the staging, here and in the loop, so that write number n is the same
        // write of the save in both.
        test::FaultInjector falhas(db);
        const double idCte = cte_import::GravaCTeImportado(db, id, DestinoViagem{});
        pontos = falhas.writes();
        semFalha = test::snapshot(db);
        db::Query q(db, QStringLiteral("SELECT id_cte, situacao, chave_acesso, destinatario_razao_social FROM ZORVA_FIS.CTE"));
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toDouble(), idCte);
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("A"));
        EXPECT_EQ(q.value(2).toString(), kChave);
        EXPECT_EQ(q.value(3).toString().toStdString(), caso.destinatario);
        EXPECT_FALSE(q.next()) << "one CT-e";
        // prepara inserts no party, so this row comes from the import. Looking it up by name also
        // shows that the accents came through the decoding of the file.
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_VEN.ENTIDADE"), QStringLiteral("nome = :n"),
                           {{QStringLiteral("n"), QString::fromUtf8(caso.destinatario)}}),
                  1);
    }
    // Guards the loop: with a count of 0 it would run no round, and the test would pass without
    // having made a write fail.
    ASSERT_GT(pontos, 8);
    // Writes are numbered from 1, so the last one is included. Each round starts from a new
    // database, prepared and staged in the same way, to be comparable with semFalha.
    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE("write " + std::to_string(ponto));
        test::TestDatabase db;
        prepara(db, caso.ambienteEmpresa);
        const qint64 id = estagia(db, caso.conteudo);
        // Unlike in the refusal branch this is taken after the staging: a failed save must leave
        // the staged row as it was, because the repeat below uses the same id.
        const auto antes = test::snapshot(db);
        test::FaultInjector falhas(db);
        falhas.failAt(ponto);
        EXPECT_ANY_THROW(cte_import::GravaCTeImportado(db, id, DestinoViagem{}));
        const QString sobra = test::diff(antes, test::snapshot(db));
        EXPECT_TRUE(sobra.isEmpty()) << sobra.toStdString();
        // With the fault lifted, the same staged row is saved again on the same database. It must
        // end in the state of a save that never failed, so nothing of the broken attempt may get
        // in the way.
        falhas.clear();
        cte_import::GravaCTeImportado(db, id, DestinoViagem{});
        const QString diferenca = test::diff(semFalha, test::snapshot(db));
        EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
    }
}

// A case added to casos() needs nothing more: its recusa decides between the refusal check and the
// round of failing writes.
INSTANTIATE_TEST_SUITE_P(Arquivos, Autenticidade, ::testing::ValuesIn(casos()), test::CaseName());

// The same CT-e a second time, under its own key or under another one (the same issuer, model,
// series and number with another numeric code): the second save is refused naming the CT-e
// registered, and writes nothing.
struct CasoSegundaVez {
    const char* nome;
    QByteArray segundo;
    const char* situacaoPrimeiro; // the first CT-e's state when the second is saved
    // When false, the second save must go through beside the first CT-e.
    bool recusado;
};

class SegundaVez : public ::testing::TestWithParam<CasoSegundaVez> {};

// The first CT-e is saved normally and then put into the state of the case, so the rule is tried
// on a row the import itself wrote.
TEST_P(SegundaVez, IsRefusedWhileTheFirstIsNotCancelled)
{
    const CasoSegundaVez& caso = GetParam();
    test::TestDatabase db;
    prepara(db, 2);
    cte_import::GravaCTeImportado(db, estagia(db, arquivo(kBase)), DestinoViagem{});
    // Needs no condition, since the table holds just the CT-e saved above.
    db::Query::run(db, QStringLiteral("UPDATE ZORVA_FIS.CTE SET situacao = :s"),
                   {{QStringLiteral("s"), QString::fromLatin1(caso.situacaoPrimeiro)}});
    // The second file is staged outside the try and before the snapshot: staging it must succeed
    // even for a duplicate, and the refusal is expected from the save.
    const qint64 id = estagia(db, caso.segundo);
    const auto antes = test::snapshot(db);
    if (!caso.recusado) {
        cte_import::GravaCTeImportado(db, id, DestinoViagem{});
        // The first CT-e is in state C in this case, so the single authorised one is the second.
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE"), QStringLiteral("situacao = 'A'")), 1);
        return;
    }
    // The issuer's id is given out during the first save, so it is read back for the message. It
    // is read while there is one CT-e, before the second save is tried.
    const QString emitente = db.scalar(QStringLiteral("SELECT emitente_id_entidade FROM ZORVA_FIS.CTE")).toString();
    try {
        cte_import::GravaCTeImportado(db, id, DestinoViagem{});
        FAIL() << "saved twice";
    } catch (const cte_import::CTeJaCadastrado& e) {
        // The message names the CT-e already registered, not the one being saved: two of the
        // refused files have the key ending in 12353, yet the text quotes the one ending in 12345.
        // The carriage returns and the space at the end belong to the text compared.
        EXPECT_EQ(e.mensagem().toStdString(),
                  QStringLiteral("Já existe a Chave de Acesso 42170311222333000181570010000012341000012345\r"
                                 "com o Número CTe 1234\rcom a Data de Emissão 15/03/2017\r"
                                 "Cadastrado no sistema para o Emitente %1. Por Favor verifique! ")
                      .arg(emitente)
                      .toStdString());
    }
    const QString sobra = test::diff(antes, test::snapshot(db));
    EXPECT_TRUE(sobra.isEmpty()) << sobra.toStdString();
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE")), 1);
}

// Where the key changes to the one ending in 12353, cCT changes to 00001235 with it, because the
// key contains that code in the eight digits before its check digit; the file thus agrees with
// itself and differs from the first in nothing but code and key. The three files of this kind are
// identical, so the first CT-e's state alone decides: A and P block the second save, C lets it
// through.
INSTANTIATE_TEST_SUITE_P(
    Duplicados, SegundaVez,
    ::testing::Values(
        CasoSegundaVez{"mesma_chave", arquivo(kBase), "A", true},
        CasoSegundaVez{"mesmo_numero_outra_chave",
                       utf8(mais(comChave(QStringLiteral("42170311222333000181570010000012341000012353")),
                                 {{QStringLiteral("<cCT>00001234</cCT>"), QStringLiteral("<cCT>00001235</cCT>")}})),
                       "A", true},
        CasoSegundaVez{"mesmo_numero_primeiro_em_processamento",
                       utf8(mais(comChave(QStringLiteral("42170311222333000181570010000012341000012353")),
                                 {{QStringLiteral("<cCT>00001234</cCT>"), QStringLiteral("<cCT>00001235</cCT>")}})),
                       "P", true},
        CasoSegundaVez{"primeiro_cancelado",
                       utf8(mais(comChave(QStringLiteral("42170311222333000181570010000012341000012353")),
                                 {{QStringLiteral("<cCT>00001234</cCT>"), QStringLiteral("<cCT>00001235</cCT>")}})),
                       "C", false}),
    test::CaseName());

} // namespace
} // namespace zorva::cte_import_test
