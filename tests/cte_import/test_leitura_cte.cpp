// Reading a processed CT-e: the model's classes, the files through it, and what the cargo, tax,
// modal and document readers take from them.
#include "FixtureImportacao.h"

#include "main/CaseName.h"
#include "cte_import/ValidacaoCTe.h"
#include "platform/db/Field.h"

#include <QStringEncoder>
#include <QThread>
#include <gtest/gtest.h>

namespace zorva::cte_import_test {
namespace {

using cte_import::ErroImportacaoCTe;
using cte_import::TipoClasseNo;

// Pins the size of the class table by kind. A class added to the model or dropped from it must be
// matched here, in the counts and in the total of distinct names.
TEST(ModeloCTe, HasTheNodeClassesAndCollectionsOfTheProcessedCteSchema)
{
    int nos = 0;
    int listas = 0;
    int colecoes = 0;
    QStringList nomes;
    for (const auto& classe : cte_import::TabelaNosCTe()) {
        // Each comparison adds 0 or 1, so one pass counts the three kinds separately.
        nos += classe.tipo == TipoClasseNo::No;
        listas += classe.tipo == TipoClasseNo::Lista;
        colecoes += classe.tipo == TipoClasseNo::Colecao;
        nomes << QString::fromLatin1(classe.classe);
    }
    EXPECT_EQ(nos, 77);
    // Collections are counted within the 20: 3 of them and 17 plain lists.
    EXPECT_EQ(listas + colecoes, 20);
    EXPECT_EQ(colecoes, 3);
    // Removing duplicates shortens the list only if a name occurs twice. With 77 nodes and 20
    // lists and collections, 97 names must remain.
    nomes.removeDuplicates();
    EXPECT_EQ(nomes.size(), 97) << "a class listed twice";
}

// Every typed child and list names a class of the table, and every list class is the view of
// the children of the element its item class stands for.
TEST(ModeloCTe, EveryMemberNamesAClassOfTheTable)
{
    // All names are gathered before any member is looked at, because a member may refer to a class
    // that stands further down the table.
    QStringList classes;
    for (const auto& classe : cte_import::TabelaNosCTe())
        classes << QString::fromLatin1(classe.classe);
    for (const auto& classe : cte_import::TabelaNosCTe())
        for (const QString& membro : QString::fromLatin1(classe.membros).split(u' ', Qt::SkipEmptyParts)) {
            // A member that has a class is written with = or * between its name and the class. For
            // "ide=TXMLIde" the mark is at 3, and mid(4) gives "TXMLIde". A plain member has
            // neither mark, both searches return -1 and it is skipped.
            const qsizetype corte = std::max(membro.indexOf(u'='), membro.indexOf(u'*'));
            if (corte > 0) {
                EXPECT_TRUE(classes.contains(membro.mid(corte + 1))) << classe.classe << ": " << membro.toStdString();
            }
        }
}

// Asking for a member that the class does not have is a mistake in the calling code, so it throws
// std::logic_error, unlike ErroImportacaoCTe, which reports a bad file. A member that the class
// knows but the file lacks is no error and reads as empty.
TEST(ModeloCTe, ReadsTheSameNodeThroughItsClassAndRefusesMembersTheClassLacks)
{
    const auto importacao = vincula(arquivo(QStringLiteral("cte_rodoviario.xml")));
    const cte_import::NoCTe ide = importacao->infCte().no("ide");
    EXPECT_EQ(ide.classe(), QStringLiteral("TXMLIde"));
    EXPECT_EQ(ide.no("toma4").classe(), QStringLiteral("TXMLToma4"));
    EXPECT_EQ(importacao->infCte().no("rem").no("enderReme").classe(), QStringLiteral("TXMLTEndereco"));
    EXPECT_EQ(importacao->infCte().no("emit").no("enderEmit").classe(), QStringLiteral("TXMLTEndeEmi"));
    // "toma3" is a 3.00 group: the model knows "toma03" only.
    EXPECT_THROW(ide.no("toma3"), std::logic_error);
    EXPECT_THROW(ide.texto("Toma4"), std::logic_error);
    EXPECT_THROW(importacao->infCte().no("emit").texto("fone"), std::logic_error) << "the issuer's phone is in its address";
}

// The signature belongs to the XML-DSig namespace, not to that of the CT-e, yet it is reached with
// the same calls. porNome searches by element name without asking the model: it finds "toma3",
// which no() refuses with an exception, but the match is case-sensitive.
TEST(ModeloCTe, FindsElementsOfAnotherNamespaceByNameAndComparesNamesExactly)
{
    const auto importacao = vincula(arquivo(QStringLiteral("cte_assinado.xml")));
    const cte_import::NoCTe assinatura = importacao->raiz().no("CTe").no("Signature");
    ASSERT_TRUE(assinatura.existe());
    EXPECT_EQ(assinatura.no("SignedInfo").no("Reference").atributo("URI"),
              QStringLiteral("#CTe42170311222333000181570010000012341000012345"));
    // The length shows that a long text comes back whole, without being cut.
    EXPECT_EQ(assinatura.no("KeyInfo").no("X509Data").texto("X509Certificate").size(), 8200);
    EXPECT_FALSE(importacao->infCte().no("ide").porNome("TOMA3").existe());
    EXPECT_TRUE(importacao->infCte().no("ide").porNome("toma3").existe());
}

// Covers how absence reads: a list without items has size 0, and a missing group still gives a
// node that can be queried without a null check.
TEST(ModeloCTe, ListsIndexTheirItemsInDocumentOrderAndAMissingGroupReadsEmpty)
{
    const auto importacao = vincula(arquivo(QStringLiteral("cte_rodoviario.xml")));
    const cte_import::NoCTe infDoc = importacao->infCte().no("infCTeNorm").no("infDoc");
    const auto nfes = infDoc.lista("infNFe");
    // An ASSERT, because the lines below index both items and must not run on a shorter list.
    ASSERT_EQ(nfes.size(), 2u);
    EXPECT_EQ(nfes[0].classe(), QStringLiteral("TXMLInfNFe"));
    EXPECT_EQ(nfes[1].texto("dPrev"), QStringLiteral("2017-03-22"));
    EXPECT_TRUE(infDoc.lista("infNF").empty());
    const cte_import::NoCTe ausente = importacao->infCte().no("infCteAnu");
    EXPECT_FALSE(ausente.existe());
    // A null QString and an empty one compare equal, so this does not tell a missing element from
    // one without text. Use existe() where that matters.
    EXPECT_EQ(ausente.texto("chCte"), QString());
    // The path is known even for a group that the file lacks, which lets an error message name the
    // element that was expected.
    EXPECT_EQ(ausente.caminho(), QStringLiteral("cteProc/CTe/infCte/infCteAnu"));
}

// Files through the reader: what is accepted and the version and groups read from each.
struct CasoArquivo {
    const char* nome;
    // Raw bytes instead of a QString, since encoding, byte order mark, truncation and size are
    // part of what is tested.
    QByteArray conteudo;
    const char* versao;      // null: refused
    const char* erro;        // part of the refusal's text
    // This field and the three after it matter only for accepted files. Left at null they would be
    // compared as an empty string, because QString::fromUtf8 turns a null pointer into one.
    const char* toma = nullptr;        // "toma3"/"toma" read by name
    const char* tomaProprio = nullptr; // "toma4"/"toma"
    const char* rntrc = nullptr;
    const char* expedidor = nullptr;   // "exped"/"xNome"
};

// Builds the accepted and the refused files, most of them from one valid base with a single
// change, so that a failure points to that change.
std::vector<CasoArquivo> casosArquivo()
{
    const QString base = QStringLiteral("cte_rodoviario.xml");
    const QString ns = QStringLiteral(" xmlns=\"http://www.portalfiscal.inf.br/cte\"");
    // The declaration is changed to UTF-16 before encoding, so that it agrees with the bytes; the
    // result is little-endian with a byte order mark and must read the same as the UTF-8 base.
    QByteArray utf16 = QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)
                           .encode(QString::fromUtf8(variante(base, QStringLiteral("encoding=\"UTF-8\""),
                                                              QStringLiteral("encoding=\"UTF-16\""))));
    // The version does not decide acceptance: 2.00 is bound and its number returned. The namespace
    // does, and its case counts. The DTD case drops 38 bytes, the length of an XML declaration
    // with version 1.0 and encoding UTF-8, because a second declaration after the DOCTYPE would be
    // malformed and hide the intended reason. The oversized file is one byte above the limit and
    // holds only blanks, yet it is refused for its size and not as invalid XML.
    return {
        {"valido", arquivo(base), "3.00", nullptr, "3", "", "12345678", "ARMAZENS GERAIS DO VALE LTDA"},
        {"sem_expedidor_e_recebedor", arquivo(QStringLiteral("cte_toma4.xml")), "3.00", nullptr, "", "4", "12345678", ""},
        {"sem_grupo_rodoviario", arquivo(QStringLiteral("cte_pessoa_fisica.xml")), "3.00", nullptr, "0", "", "", ""},
        {"complemento", arquivo(QStringLiteral("cte_complemento.xml")), "3.00", nullptr, "0", "", "", ""},
        {"utf16_com_bom", utf16, "3.00", nullptr, "3", "", "12345678", "ARMAZENS GERAIS DO VALE LTDA"},
        {"versao_2_00", variante(base, QStringLiteral("<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"),
                                 QStringLiteral("<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"2.00\">")),
         "2.00", nullptr, "3", "", "12345678", "ARMAZENS GERAIS DO VALE LTDA"},
        {"namespace_em_maiusculas", variante(base, QStringLiteral("<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\""),
                                             QStringLiteral("<cteProc xmlns=\"HTTP://WWW.PORTALFISCAL.INF.BR/CTE\"")),
         nullptr, "\"cteProc\" de HTTP://WWW.PORTALFISCAL.INF.BR/CTE", "", "", "", ""},
        {"raiz_cte", QStringLiteral("<CTe%1><infCte versao=\"3.00\"/></CTe>").arg(ns).toUtf8(), nullptr, "\"CTe\"", "", "", "",
         ""},
        {"sem_namespace", variante(base, QStringLiteral("<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\""),
                                   QStringLiteral("<cteProc")),
         nullptr, "sem namespace", "", "", "", ""},
        {"outro_documento", QByteArray("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"/>"), nullptr,
         "\"nfeProc\"", "", "", "", ""},
        {"arquivo_cortado", arquivo(base).left(1500), nullptr, "não é um XML válido", "", "", "", ""},
        {"vazio", QByteArray(), nullptr, "não é um XML válido", "", "", "", ""},
        {"com_dtd", "<?xml version=\"1.0\"?><!DOCTYPE cteProc [<!ENTITY x \"y\">]>" + arquivo(base).mid(38), nullptr,
         "DOCTYPE", "", "", "", ""},
        {"grande_demais", QByteArray(cte_import::kTamanhoMaximoArquivoCTe + 1, ' '), nullptr, "o maior aceito", "", "", "", ""},
    };
}

class ArquivosCTe : public ::testing::TestWithParam<CasoArquivo> {};

TEST_P(ArquivosCTe, AreBoundOrRefusedWithTheirReason)
{
    const CasoArquivo& caso = GetParam();
    // A null version marks a file that must be refused. Only ErroImportacaoCTe with the expected
    // words will do; another kind of exception leaves the test body and fails the case.
    if (!caso.versao) {
        try {
            vincula(caso.conteudo);
            FAIL() << "accepted";
        } catch (const ErroImportacaoCTe& e) {
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(caso.erro))) << e.mensagem().toStdString();
        }
        return;
    }
    const auto importacao = vincula(caso.conteudo);
    EXPECT_EQ(importacao->raiz().atributo("versao"), QLatin1String(caso.versao));
    // vInfCTeNorm is filled by this call, so it has to come before the checks of toma and RNTRC.
    // The last two values are read straight from the document and do not depend on it.
    cte_import::ImportaModal(*importacao);
    EXPECT_EQ(importacao->vInfCTeNorm.toma, QString::fromUtf8(caso.toma));
    EXPECT_EQ(importacao->vInfCTeNorm.RNTRC, QString::fromUtf8(caso.rntrc));
    EXPECT_EQ(importacao->infCte().no("ide").no("toma4").texto("toma"), QString::fromUtf8(caso.tomaProprio));
    EXPECT_EQ(importacao->infCte().no("exped").texto("xNome"), QString::fromUtf8(caso.expedidor));
}

INSTANTIATE_TEST_SUITE_P(Leitura, ArquivosCTe, ::testing::ValuesIn(casosArquivo()), test::CaseName());

// A hostile file nested a hundred thousand levels deep, read on a thread of 256 KiB of stack: the
// reader, the checks of the key and the authorisation (which look at every element for a
// cancellation event), the readers and the staged values walk it without one call per level.
TEST(LeituraCTe, ADeeplyNestedFileIsReadOnASmallStack)
{
    // The nesting adds 100,000 × 3 + 4 + 100,000 × 4 = 700,004 bytes. A stack of 262,144 bytes
    // leaves under 3 bytes per level, so a function that calls itself once per level cannot get
    // through.
    constexpr int kNiveis = 100000;
    const QByteArray profundo =
        QByteArrayLiteral("<a>").repeated(kNiveis) + QByteArrayLiteral("<b/>") + QByteArrayLiteral("</a>").repeated(kNiveis);
    QByteArray conteudo = arquivo(QStringLiteral("cte_rodoviario.xml"));
    // replace() does nothing when the text is not found; without this check the test could pass on
    // a file that has no nesting.
    ASSERT_TRUE(conteudo.contains("</infCte>"));
    conteudo.replace("</infCte>", profundo + "</infCte>");
    QString resultado;
    // The body turns exceptions into text, since one that escaped would end the process. An error
    // message then shows up in the final comparison in place of the key.
    std::unique_ptr<QThread> leitura(QThread::create([&] {
        try {
            auto importacao = vincula(conteudo);
            // The result of the key check is passed on to the authorisation check, so the key is
            // verified first.
            cte_import::VerificaAutorizacao(*importacao, cte_import::VerificaChaveAcesso(*importacao), true);
            cte_import::ImportaCarga(*importacao);
            cte_import::ImportaImpostos(*importacao);
            cte_import::ImportaModal(*importacao);
            cte_import::ImportaDocumentos(*importacao);
            BuscasVazias buscas;
            const auto valores = cte_import::ValoresTempCTe(*importacao, 1, buscas);
            // Looks for the access key among the staged columns, whatever the case of the name. If
            // the column is missing, resultado stays empty and the comparison fails, so a match
            // proves that the run reached its end.
            for (const auto& [coluna, valor] : valores)
                if (coluna.compare(QLatin1String("chave_acesso"), Qt::CaseInsensitive) == 0)
                    resultado = valor.toString();
        } catch (const std::exception& e) {
            resultado = QString::fromUtf8(e.what());
        }
    }));
    // The stack size only takes effect if it is set before start().
    leitura->setStackSize(256 * 1024);
    leitura->start();
    // wait() makes it safe to read resultado here and to destroy the thread object, which must not
    // happen while the thread is running.
    ASSERT_TRUE(leitura->wait());
    EXPECT_EQ(resultado.toStdString(), "42170311222333000181570010000012341000012345");
}

// Compares the serialised document before and after reading. The risk is a lookup that creates the
// group it fails to find, which would change the document for whoever reads it next.
TEST(LeituraCTe, ReadingLeavesTheDocumentAsItWas)
{
    const QByteArray conteudo = arquivo(QStringLiteral("cte_toma4.xml"));
    const auto importacao = vincula(conteudo);
    const QString antes = xml::toString(importacao->raiz().xml());
    // The file has no "exped" group, so this call goes two levels into something absent; the last
    // line confirms that it left no empty element behind.
    EXPECT_EQ(importacao->infCte().no("exped").no("enderExped").texto("xLgr"), QString());
    cte_import::ImportaModal(*importacao);
    cte_import::ImportaDocumentos(*importacao);
    EXPECT_EQ(xml::toString(importacao->raiz().xml()), antes);
    EXPECT_FALSE(importacao->infCte().no("exped").existe());
}

// One import object may serve several files, so Reinicia() has to drop what the last one left.
// Otherwise the key of the complemented CT-e would pass into an import that has none.
TEST(LeituraCTe, ComplementedKeyIsReadByNameAndClearedForTheNextImport)
{
    auto importacao = vincula(arquivo(QStringLiteral("cte_complemento.xml")));
    cte_import::ImportaModal(*importacao);
    EXPECT_EQ(importacao->vInfCTeNorm.chCTe, QStringLiteral("42170211222333000181570010000011111000011111"));
    importacao->Reinicia();
    EXPECT_EQ(importacao->vInfCTeNorm.chCTe, QString());
    // After the reset the document model is 55, the same value that the NF-e rows carry in the
    // next test.
    EXPECT_EQ(importacao->vModeloDocumento, 55);
}

// The carried documents: one row each, numbered across the three kinds.
TEST(DocumentosCTe, NumbersTheRowsAcrossKindsAndKeepsTheLastModel)
{
    const auto importacao = vincula(arquivo(QStringLiteral("cte_rodoviario.xml")));
    cte_import::ImportaDocumentos(*importacao);
    db::MemDataset& docs = importacao->RxM_Documentos;
    QStringList linhas;
    for (docs.First(); !docs.Eof(); docs.Next()) {
        QStringList campos;
        // A null field is passed on as an invalid QVariant and shows as nothing between the bars,
        // so a column that was not filled is visible in the expected rows.
        for (const char* campo : {"ID_TEMP_CTE_DOCUMENTO", "MODELO_DOCUMENTO", "NFE_CHAVE_ACESSO", "NUMERO",
                                  "DATA_EMISSAO", "DATA_PREVISAO_ENTREGA", "VALOR_TOTAL"})
            campos << texto(docs.FieldByName(QLatin1String(campo)).IsNull() ? QVariant()
                                                                            : docs.FieldByName(QLatin1String(campo)).Value());
        linhas << campos.join(u'|');
    }
    // The NF-e rows carry a key and a delivery date but no number, issue date or total. The third
    // document is of another kind and goes on with 3 instead of starting again at 1. Its 4200.00
    // in the file reads as 4200.
    EXPECT_EQ(linhas.join(u'\n').toStdString(), QStringList({
                          "1|55|42170322334455000186550010000000011000000001|||2017-03-21|",
                          "2|55|42170322334455000186550010000000021000000002|||2017-03-22|",
                          "3|99||778|2017-03-14|2017-03-22|4200",
                      })
                          .join(u'\n')
                          .toStdString());
    // The import keeps the model of the document read last, here 99 from the third row, not that
    // of the first.
    EXPECT_EQ(importacao->vModeloDocumento, 99);
}

struct CasoDocumento {
    const char* nome;
    const char* arquivo;
    // The text to replace and its replacement. Where both are equal, the file is read as it
    // stands.
    const char* de;
    const char* para;
    const char* erro; // null: read
    // Model and total expected in the last row. Both stay null in the cases that must fail, as no
    // row is looked at there.
    const char* modelo;
    const char* valorTotal;
};

class LeituraDocumentos : public ::testing::TestWithParam<CasoDocumento> {};

TEST_P(LeituraDocumentos, ConvertTheirValuesOrNameTheElementThatIsWrong)
{
    const CasoDocumento& caso = GetParam();
    const auto importacao = vincula(variante(QString::fromLatin1(caso.arquivo), QString::fromUtf8(caso.de),
                                             QString::fromUtf8(caso.para)));
    if (caso.erro) {
        // The expected text includes the path of the element, so the test also checks that the
        // message leads to the right place in the file.
        try {
            cte_import::ImportaDocumentos(*importacao);
            FAIL() << "read";
        } catch (const ErroImportacaoCTe& e) {
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(caso.erro))) << e.mensagem().toStdString();
        }
        return;
    }
    cte_import::ImportaDocumentos(*importacao);
    db::MemDataset& docs = importacao->RxM_Documentos;
    // Only the last row is compared, so a new case must use a file whose last document is the one
    // of interest.
    docs.Last();
    EXPECT_EQ(texto(docs.FieldByName(QStringLiteral("MODELO_DOCUMENTO")).Value()), QString::fromLatin1(caso.modelo));
    const db::Field& total = docs.FieldByName(QStringLiteral("VALOR_TOTAL"));
    // A null total becomes an empty string, which keeps "no value" distinct from a total of zero.
    EXPECT_EQ(total.IsNull() ? QString() : texto(total.Value()), QString::fromLatin1(caso.valorTotal));
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, LeituraDocumentos,
    ::testing::Values(
        CasoDocumento{"nota_em_papel", "cte_toma4.xml", "<nDoc>4521</nDoc>", "<nDoc>4521</nDoc>", nullptr, "1", "8000"},
        CasoDocumento{"nota_sem_modelo", "cte_toma4.xml", "<mod>01</mod>", "", nullptr, "4", "8000"},
        CasoDocumento{"outro_sem_valor", "cte_pessoa_fisica.xml", "<nDoc>12</nDoc>", "<nDoc>12</nDoc>", nullptr, "0", ""},
        CasoDocumento{"letra_no_valor", "cte_toma4.xml", "<vNF>8000.00</vNF>", "<vNF>8O00.00</vNF>",
                      "\"8O00.00\" do elemento cteProc/CTe/infCte/infCTeNorm/infDoc/infNF[1]/vNF", nullptr, nullptr},
        CasoDocumento{"valor_ausente", "cte_toma4.xml", "<vBC>8000.00</vBC>", "",
                      "elemento cteProc/CTe/infCte/infCTeNorm/infDoc/infNF[1]/vBC não é um número", nullptr, nullptr},
        CasoDocumento{"data_impossivel", "cte_toma4.xml", "<dEmi>2017-03-13</dEmi>", "<dEmi>2017-02-30</dEmi>",
                      "\"2017-02-30\" do elemento cteProc/CTe/infCte/infCTeNorm/infDoc/infNF[1]/dEmi não é uma data",
                      nullptr, nullptr},
        CasoDocumento{"valor_infinito", "cte_rodoviario.xml", "<vDocFisc>4200.00</vDocFisc>", "<vDocFisc>inf</vDocFisc>",
                      "\"inf\"", nullptr, nullptr}),
    test::CaseName());

// Cargo items count from 0, whereas the carried documents count from 1. The reading is also more
// lenient: a quantity that is not a number becomes 0 instead of stopping the import, and the check
// of the staged rows later reports such a zero as a warning.
TEST(CargaCTe, OneRowPerQuantityNumberedFromZero)
{
    // The changed quantity is that of the third item, so the two before it show that the others
    // keep their values.
    const auto importacao = vincula(variante(QStringLiteral("cte_rodoviario.xml"), QStringLiteral("<qCarga>45.5000</qCarga>"),
                                             QStringLiteral("<qCarga>quarenta</qCarga>")));
    cte_import::ImportaCarga(*importacao);
    db::MemDataset& carga = importacao->RxM_InfoCarga;
    QStringList linhas;
    for (carga.First(); !carga.Eof(); carga.Next())
        linhas << QStringList({carga.FieldByName(QStringLiteral("ID_ITEM")).AsString(),
                               carga.FieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).AsString(),
                               texto(carga.FieldByName(QStringLiteral("QUANTIDADE")).Value()),
                               carga.FieldByName(QStringLiteral("TIPO_MEDIDA")).AsString()})
                      .join(u'|');
    EXPECT_EQ(linhas, QStringList({"0|01|32000|PESO BRUTO", "1|03|1500|UNIDADES", "2|00|0|M3"}));
}

// The ICMS group: the first variant with a situation code gives the four texts, as written.
struct CasoIcms {
    const char* nome;
    // The XML that takes the place of the ICMS00 group of the base file.
    const char* grupo;
    QStringList esperado; // CST, rate, base, value
};

class ImpostosCTe : public ::testing::TestWithParam<CasoIcms> {};

TEST_P(ImpostosCTe, TakeTheTextsOfTheGroupPresent)
{
    const CasoIcms& caso = GetParam();
    // Must match the text in cte_rodoviario.xml character by character, as it is what the
    // replacement looks for.
    const QString icms00 =
        QStringLiteral("<ICMS00><CST>00</CST><vBC>1500.50</vBC><pICMS>12.00</pICMS><vICMS>180.06</vICMS></ICMS00>");
    const auto importacao =
        vincula(variante(QStringLiteral("cte_rodoviario.xml"), icms00, QString::fromUtf8(caso.grupo)));
    cte_import::ImportaImpostos(*importacao);
    // The rate comes before the base here, while the XML has the base first. Keep the order in
    // step with esperado; a swap would otherwise look like a reading error.
    EXPECT_EQ(QStringList({importacao->vICMS_CST, importacao->vICMS_Aliquota, importacao->vICMS_BaseCalculo,
                           importacao->vICMS_Valor}),
              caso.esperado);
}

// Absence has two forms. A CST 40 in ICMS45 gives "0" for rate, base and value, while ICMS60
// leaves them empty even though its own retained amounts are in the file. ICMSOutraUF fills the
// same four fields from its suffixed elements, and reductions or credits such as pRedBC and vCred
// are not taken. ICMSSN gives nothing despite its CST, and a group without a CST is passed over,
// so its vBC of 10.00 does not appear.
INSTANTIATE_TEST_SUITE_P(
    Grupos, ImpostosCTe,
    ::testing::Values(
        CasoIcms{"icms00", "<ICMS00><CST>00</CST><vBC>1500.50</vBC><pICMS>12.00</pICMS><vICMS>180.06</vICMS></ICMS00>",
                 {"00", "12.00", "1500.50", "180.06"}},
        CasoIcms{"icms20_sem_reducao",
                 "<ICMS20><CST>20</CST><pRedBC>33.33</pRedBC><vBC>1000.40</vBC><pICMS>12.00</pICMS><vICMS>120.05</vICMS></ICMS20>",
                 {"20", "12.00", "1000.40", "120.05"}},
        CasoIcms{"icms45", "<ICMS45><CST>40</CST></ICMS45>", {"40", "0", "0", "0"}},
        CasoIcms{"icms60_so_situacao",
                 "<ICMS60><CST>60</CST><vBCSTRet>100.00</vBCSTRet><vICMSSTRet>12.00</vICMSSTRet><pICMSSTRet>12.00</pICMSSTRet></ICMS60>",
                 {"60", "", "", ""}},
        CasoIcms{"icms90",
                 "<ICMS90><CST>90</CST><pRedBC>10.00</pRedBC><vBC>900.00</vBC><pICMS>7.00</pICMS><vICMS>63.00</vICMS><vCred>1.00</vCred></ICMS90>",
                 {"90", "7.00", "900.00", "63.00"}},
        CasoIcms{"outra_uf",
                 "<ICMSOutraUF><CST>90</CST><vBCOutraUF>700.00</vBCOutraUF><pICMSOutraUF>4.00</pICMSOutraUF><vICMSOutraUF>28.00</vICMSOutraUF></ICMSOutraUF>",
                 {"90", "4.00", "700.00", "28.00"}},
        CasoIcms{"simples_nacional", "<ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN>", {"", "", "", ""}},
        CasoIcms{"grupo_sem_situacao", "<ICMS00><vBC>10.00</vBC></ICMS00>", {"", "", "", ""}}),
    test::CaseName());

} // namespace
} // namespace zorva::cte_import_test
