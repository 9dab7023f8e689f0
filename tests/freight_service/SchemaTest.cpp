// The requests the ports write, checked from outside: against an XML Schema and WSDL of the
// contracts emitted from the catalogue, with xmllint, and read and written back by an independent
// SOAP toolkit of the distribution.
#include "AmostrasFrete.h"
#include "ContractsSupport.h"
#include "main/TestLocations.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorva::frete::test {
namespace {

const QStringList kPorts = {"ICargas", "INFe", "ICTe", "IMDFe"};

// exitCode is -1 when the process crashed; output holds its standard output and error together.
struct Outcome {
    int exitCode;
    QString output;
};

Outcome run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // -1 means no time limit, as one call may check the requests of a whole port.
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(process.readAll())};
}

// The schemas and requests are produced once for the suite and only read by the tests, which
// therefore do not depend on each other's order.
class FreightSchema : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        registerOnce();
        // Created first because schemas() and requests() build their paths from it.
        folder_ = new QTemporaryDir;
        ASSERT_TRUE(folder_->isValid());
        // The emitter takes its arguments by position: catalogue, output folder, then the four
        // namespaces.
        const Outcome emitted = run("python3", {zorva::test::location("ZORVA_FREIGHT_SCHEMA_EMITTER"), zorva::test::location("ZORVA_FREIGHT_CATALOGUE"), schemas(),
                                            NamespacesFrete::baseContratos(), NamespacesFrete::servico(),
                                            NamespacesFrete::arrays(), NamespacesFrete::mensagem()});
        // A failed ASSERT returns from this function, so no requests are written when the schemas
        // could not be emitted.
        ASSERT_EQ(emitted.exitCode, 0) << emitted.output.toStdString();
        // Every operation's request, every parameter set and every record filled three levels deep.
        for (const QString& port : kPorts) {
            QDir().mkpath(requests(port));
            // The last branch takes any other name for IMDFe, so a port added to kPorts needs a
            // branch of its own here.
            const auto operacoes = port == "ICargas" ? ICargas::operacoes()
                                   : port == "INFe"  ? INFe::operacoes()
                                   : port == "ICTe"  ? ICTe::operacoes()
                                                     : IMDFe::operacoes();
            for (const QString& op : operacoes) {
                // The file object lives for one iteration; its destructor flushes and closes the
                // file before an outside program reads it.
                QFile file(requests(port) + "/" + op + ".xml");
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(amostras::requisicao(port, op, 3));
            }
        }
    }
    static void TearDownTestSuite()
    {
        // Deleting the object also removes the folder and everything written in it.
        delete folder_;
        folder_ = nullptr;
    }

    static QString schemas() { return folder_->path() + "/esquemas"; }
    static QString requests(const QString& port) { return folder_->path() + "/requisicoes/" + port; }
    static QStringList requestFiles(const QString& port)
    {
        QStringList files;
        for (const QString& name : QDir(requests(port)).entryList({"*.xml"}, QDir::Files, QDir::Name))
            files << requests(port) + "/" + name;
        return files;
    }

private:
    static QTemporaryDir* folder_;
};

QTemporaryDir* FreightSchema::folder_ = nullptr;

TEST_F(FreightSchema, EveryRequestWithEveryFieldSetValidates)
{
    if (QStandardPaths::findExecutable("xmllint").isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    for (const QString& port : kPorts) {
        SCOPED_TRACE(port.toStdString());
        const QStringList files = requestFiles(port);
        // Without this check, a port with no request files would leave xmllint nothing to
        // validate.
        EXPECT_FALSE(files.isEmpty());
        // One process validates all the requests of a port against that port's schema, and a
        // single invalid file is enough for a nonzero exit code.
        const Outcome lint = run("xmllint", QStringList{"--noout", "--schema", schemas() + "/requisicao_" + port + ".xsd"} << files);
        EXPECT_EQ(lint.exitCode, 0) << lint.output.left(4000).toStdString();
    }
}

TEST_F(FreightSchema, AnIndependentToolkitReadsTheWsdlAndWritesTheRequestsBack)
{
    const QString script = zorva::test::location("ZORVA_FREIGHT_TOOLKIT_CHECK");
    for (const QString& port : kPorts) {
        SCOPED_TRACE(port.toStdString());
        // The toolkit is the distribution's package: run the distribution's interpreter where it is.
        const QString python = QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
        const Outcome check = run(python, QStringList{script, schemas() + "/" + port + ".wsdl", port} << requestFiles(port));
        // Exit code 77 is taken as a request to skip, with the reason in the output. The skip
        // leaves the test, so the remaining ports are not tried.
        if (check.exitCode == 77)
            GTEST_SKIP() << check.output.toStdString();
        EXPECT_EQ(check.exitCode, 0) << check.output.left(4000).toStdString();
    }
}

} // namespace
} // namespace zorva::frete::test
