// Filling word-processor documents: the zip container read back as written, placeholders found
// across runs of formatting in both kinds of document, and files that are not documents refused
// with a message that names them.
#include "TestFiles.h"

#include "main/CaseName.h"
#include "platform/office/DocumentEngine.h"
#include "platform/office/OfficeDocument.h"
#include "platform/office/OfficeError.h"
#include "platform/office/SimpleDocument.h"
#include "platform/office/ZipArchive.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorva::office {
namespace {

using testing::writeFile;

TEST(ZipArchive, MembersComeBackAsWrittenStoredOrDeflated)
{
    const QByteArray big(100000, 'x');
    // The third field asks for the member to be stored without compression; left out, the member
    // is deflated. OpenDocument files need their "mimetype" member first and stored, so both the
    // order and this flag must survive.
    const std::vector<ZipMember> members{{QStringLiteral("mimetype"), "application/x", true},
                                         {QStringLiteral("pasta/conteúdo.xml"), big},
                                         {QStringLiteral("vazio"), QByteArray()}};
    const QByteArray zip = writeZip(members);
    // A hundred thousand equal bytes shrink to almost nothing, so a size near 100000 would mean
    // that deflating was skipped.
    EXPECT_LT(zip.size(), 5000) << "the big member is deflated";
    const std::vector<ZipMember> read = readZip(zip);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].name, QStringLiteral("mimetype"));
    EXPECT_TRUE(read[0].stored);
    EXPECT_EQ(read[1].name, QStringLiteral("pasta/conteúdo.xml"));
    EXPECT_EQ(read[1].data, big);
    EXPECT_TRUE(read[2].data.isEmpty());
}

// Either bytes or make supplies the input: when make is set it is called, otherwise bytes is used.
// says is a part of the expected message, in UTF-8.
struct BadZip {
    const char* name;
    QByteArray bytes;
    const char* says;
    // Large inputs are made when their case runs.
    QByteArray (*make)() = nullptr;
};

// gtest finds this through the argument's namespace. Without it, the parameter would be shown as a
// dump of the object's bytes.
void PrintTo(const BadZip& c, std::ostream* out)
{
    *out << c.name;
}

class ZipRefused : public ::testing::TestWithParam<BadZip> {};

// The first byte of the member's data (after the 30-byte header and the name "a.xml") spoiled.
QByteArray corrupted(bool stored)
{
    QByteArray zip = writeZip({{QStringLiteral("a.xml"), QByteArray(2000, 'a'), stored}});
    // Offset 30 + 5 = 35. XOR with a nonzero value is sure to change the byte. In a stored member
    // 'a' (0x61) becomes ';' (0x3B) and the checksum no longer fits; in a deflated one this byte
    // starts the stream and a bit of its block type is flipped.
    zip[35] = char(zip[35] ^ 0x5A);
    return zip;
}

QByteArray oneMemberTooLarge()
{
    // One byte past the bound is enough. Zeros deflate very well, so the zip itself stays small
    // and the reader has to judge by the inflated size.
    return writeZip({{QStringLiteral("word/document.xml"), QByteArray(kMaxZipMemberSize + 1, '\0')}});
}

// Members each within the member bound whose sum passes the whole's.
QByteArray manyLargeMembers()
{
    std::vector<ZipMember> members;
    // The total is tested before each member is added, so the loop ends with the first sum above
    // the bound. The names m0.bin, m1.bin and so on differ, which keeps the rule on repeated names
    // out of this case.
    for (qint64 total = 0; total <= kMaxZipTotalSize; total += kMaxZipMemberSize)
        members.push_back({QStringLiteral("m%1.bin").arg(members.size()), QByteArray(kMaxZipMemberSize, '\0')});
    return writeZip(members);
}

TEST_P(ZipRefused, WithAMessageNamingTheFile)
{
    try {
        // The file name is passed only for the message; the data comes from memory.
        readZip(GetParam().make ? GetParam().make() : GetParam().bytes, QStringLiteral("contrato.docx"));
        FAIL() << "accepted";
    } catch (const OfficeError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("contrato.docx"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().says))) << e.message().toStdString();
    }
}

// The truncated case keeps the last 30 bytes. They include the 22-byte end record, so the data is
// still recognised as a zip, but the directory and member that the record refers to are cut off.
// Text and empty input have no such record and get the other message.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZipRefused,
    ::testing::Values(BadZip{"text", "isto não é um zip, é texto", "não é um arquivo zip"},
                      BadZip{"empty", QByteArray(), "não é um arquivo zip"},
                      BadZip{"truncated", writeZip({{QStringLiteral("a"), "abc"}}).right(30), "truncado"},
                      BadZip{"badCrc", corrupted(true), "corrompido"},
                      BadZip{"badDeflate", corrupted(false), "corrompido"},
                      // A member inflating past its bound, a whole past its bound from members
                      // within theirs, and one member named twice (read twice for nothing).
                      BadZip{"memberTooLarge", {}, "grande demais", &oneMemberTooLarge},
                      BadZip{"wholeTooLarge", {}, "grande demais", &manyLargeMembers},
                      BadZip{"memberNamedTwice", writeZip({{QStringLiteral("a.xml"), "x"}, {QStringLiteral("a.xml"), "x"}}), "repetido"}),
    zorva::test::CaseName());

struct Kind {
    const char* name;
    // Builds a whole document in memory from paragraphs, each given as the list of its runs, so
    // the same tests serve both formats.
    QByteArray (*build)(const Paragraphs&);
    DocumentFormat format;
};

void PrintTo(const Kind& c, std::ostream* out)
{
    *out << c.name;
}

class Filling : public ::testing::TestWithParam<Kind> {};

TEST_P(Filling, PlaceholdersAreFoundAcrossRunsAndReplacedWithoutRegardToCase)
{
    // The second paragraph splits one placeholder over three runs, "<<VA", "LO" and "R>>", as a
    // word processor does when formatting changes inside a word. The third holds '&' and '<',
    // which must pass through the XML unharmed.
    const QByteArray bytes = GetParam().build({
        {QStringLiteral("Contratante: <<NOME>>, CNPJ <<CNPJ>>.")},
        {QStringLiteral("Valor: <<VA"), QStringLiteral("LO"), QStringLiteral("R>> reais; <<nome>> assina.")},
        {QStringLiteral("Sem campo & com <marca>.")},
    });
    OfficeDocument document = OfficeDocument::fromBytes(bytes);
    EXPECT_EQ(document.format(), GetParam().format);
    // Two because "<<nome>>" in the second paragraph counts as well. The new text contains '&',
    // which has to be escaped when the document is written.
    EXPECT_EQ(document.replaceAll(QStringLiteral("<<NOME>>"), QStringLiteral("Transportes Ágil & Cia")), 2);
    EXPECT_EQ(document.replaceAll(QStringLiteral("<<VALOR>>"), QStringLiteral("1.500,00")), 1);
    // A line break in the new text ends up as a space: the text read back has "0001-81 linha".
    EXPECT_EQ(document.replaceAll(QStringLiteral("<<CNPJ>>"), QStringLiteral("11.222.333/0001-81\nlinha")), 1);
    EXPECT_EQ(document.replaceAll(QStringLiteral("<<AUSENTE>>"), QStringLiteral("x")), 0);

    QTemporaryDir dir;
    // The name has no extension, so load() has to tell the format from the content.
    const QString path = dir.filePath(QStringLiteral("saida"));
    document.save(path);
    const OfficeDocument back = OfficeDocument::load(path);
    EXPECT_EQ(back.text(), QStringLiteral("Contratante: Transportes Ágil & Cia, CNPJ 11.222.333/0001-81 linha.\n"
                                          "Valor: 1.500,00 reais; Transportes Ágil & Cia assina.\n"
                                          "Sem campo & com <marca>."));
}

TEST_P(Filling, AReplacementHoldingThePlaceholderDoesNotLoop)
{
    OfficeDocument document = OfficeDocument::fromBytes(GetParam().build({{QStringLiteral("<<A>><<A>>")}}));
    // The search has to go on after the inserted text. Starting again from the beginning would
    // find the new "<<A>>" for ever.
    EXPECT_EQ(document.replaceAll(QStringLiteral("<<A>>"), QStringLiteral("<<A>>!")), 2);
    EXPECT_EQ(document.text(), QStringLiteral("<<A>>!<<A>>!"));
}

TEST_P(Filling, ThousandsOfPlaceholdersSplitAcrossRunsAreEachReplacedOnce)
{
    // Each placeholder starts in one run and ends in the next.
    QStringList runs;
    QString expected;
    constexpr int kCount = 5000;
    for (int i = 0; i < kCount; ++i) {
        // For i = 12 the runs are "2<<C" and "AMPO>>", and the expected text gains "2[valor]". The
        // digit in front shows whether text beside a placeholder is kept in its place.
        runs << QStringLiteral("%1<<C").arg(i % 10) << QStringLiteral("AMPO>>");
        expected += QStringLiteral("%1[valor]").arg(i % 10);
    }
    OfficeDocument document = OfficeDocument::fromBytes(GetParam().build({runs}));
    EXPECT_EQ(document.replaceAll(QStringLiteral("<<campo>>"), QStringLiteral("[valor]")), kCount);
    EXPECT_EQ(document.text(), expected);
    // A round trip through bytes shows that the saved document holds the replacements, not just
    // the copy in memory.
    EXPECT_EQ(OfficeDocument::fromBytes(document.toBytes()).text(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Filling,
                         ::testing::Values(Kind{"docx", &simpleDocx, DocumentFormat::Docx},
                                           Kind{"odt", &simpleOdt, DocumentFormat::Odt}),
                         zorva::test::CaseName());

TEST(OfficeDocument, AZipThatIsNoDocumentAndBrokenXmlAreRefused)
{
    // The zip is sound but has no member that would make it a document of either kind, so it is
    // refused despite the .docx name.
    EXPECT_THROW(OfficeDocument::fromBytes(writeZip({{QStringLiteral("x.txt"), "x"}}), QStringLiteral("a.docx")), OfficeError);
    try {
        // The right member is there, but its two elements are never closed. The parser's failure
        // must come out as an OfficeError that names the file.
        OfficeDocument::fromBytes(writeZip({{QStringLiteral("word/document.xml"), "<w:document><w:p>"}}),
                                  QStringLiteral("quebrado.docx"));
        FAIL() << "accepted";
    } catch (const OfficeError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("quebrado.docx"))) << e.message().toStdString();
    }
    EXPECT_THROW(OfficeDocument::load(QStringLiteral("/nao/existe.docx")), OfficeError);
}

TEST(OfficeDocument, NestedParagraphsStandAloneAndDeepNestingIsWalkedWithoutRecursion)
{
    // Deep enough to exhaust the stack if the tree were walked, written or released by recursion.
    const int depth = 200000;
    const QByteArray deep = QByteArray("<w:sdt>").repeated(depth) + QByteArray("</w:sdt>").repeated(depth);
    // The text box puts a paragraph inside a run of another one. Its text must not be joined to
    // the outer paragraph: it follows as a line of its own, giving "A 1" and then "caixa 1". The
    // deep part holds no text and adds nothing to the result.
    const QByteArray xml = "<w:document xmlns:w=\"w\"><w:body><w:p><w:r><w:t>A &lt;&lt;X&gt;&gt;</w:t></w:r>"
                           "<w:r><w:txbx><w:p><w:r><w:t>caixa &lt;&lt;X>></w:t></w:r></w:p></w:txbx></w:r></w:p>"
                           + deep + "</w:body></w:document>";
    OfficeDocument document = OfficeDocument::fromBytes(writeZip({{QStringLiteral("word/document.xml"), xml}}));
    EXPECT_EQ(document.replaceAll(QStringLiteral("<<X>>"), QStringLiteral("1")), 2);
    EXPECT_EQ(document.text(), QStringLiteral("A 1\ncaixa 1"));
    // Writing has to get through the deep nesting too, not only reading and replacing.
    EXPECT_FALSE(document.toBytes().isEmpty());
}

TEST(DocumentEngine, BuiltInEngineOpensReplacesSavesAsAndClosesWithChanges)
{
    QTemporaryDir dir;
    const QString model = dir.filePath(QStringLiteral("modelo.odt"));
    writeFile(model, simpleOdt({{QStringLiteral("Olá <<NO"), QStringLiteral("ME>>")}}));
    // The engine is a single shared instance, so documents left open would outlast this test. Both
    // handles are closed below.
    DocumentEngine& engine = DocumentEngine::instance();
    ASSERT_TRUE(engine.available());
    const int first = engine.open(model);
    EXPECT_EQ(engine.replace(first, QStringLiteral("<<NOME>>"), QStringLiteral("Ana")), 1);
    engine.saveAs(first, dir.filePath(QStringLiteral("copia0.odt")));
    // The model is opened again while the first handle still holds its changed copy. The
    // placeholder is still there, so replace() and saveAs() left the model file alone and the two
    // handles do not share their text.
    const int second = engine.open(model);
    EXPECT_EQ(engine.text(second), QStringLiteral("Olá <<NOME>>"));
    engine.replace(second, QStringLiteral("<<nome>>"), QStringLiteral("Bia"));
    // Closing with true writes the changes back to the file that was opened. The first handle is
    // closed afterwards with false: had it saved, its "Ana" would have overwritten "Bia" in the
    // model.
    engine.close(second, true);
    engine.close(first, false);
    EXPECT_EQ(OfficeDocument::load(dir.filePath(QStringLiteral("copia0.odt"))).text(), QStringLiteral("Olá Ana"));
    EXPECT_EQ(OfficeDocument::load(model).text(), QStringLiteral("Olá Bia"));
    // A handle is dead once closed, and using it raises an error instead of reaching another
    // document.
    EXPECT_THROW(engine.replace(first, QStringLiteral("a"), QStringLiteral("b")), OfficeError);
}

} // namespace
} // namespace zorva::office
