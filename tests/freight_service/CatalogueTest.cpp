// The committed catalogue of the freight service's contracts holds every figure the service
// publishes, and the check notices when one field, value, type or port is missing.
#include "CatalogueCheck.h"

#include "main/CaseName.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace zorva::freight::test {
namespace {

using nlohmann::json;

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// Matches on namespace and name together, since a name such as Protocolos stands in more than one
// namespace. The reference points into the given catalogue, so an edit through it changes that
// catalogue. A record that is not found throws, which stops the case with the name it looked for
// instead of damaging nothing.
json& record(Catalogue& c, const std::string& ns, const std::string& name)
{
    for (json& r : c.records)
        if (r.at("ns") == ns && r.at("name") == name)
            return r;
    throw std::runtime_error("no record " + ns + " " + name);
}

// Matches on the name alone, whatever the namespace: the first enumeration of that name is the one
// returned.
json& enumeration(Catalogue& c, const std::string& name)
{
    for (json& e : c.enumerations)
        if (e.at("name") == name)
            return e;
    throw std::runtime_error("no enumeration " + name);
}

// An operation name is looked up only inside the named port. A missing port ends in the same
// exception as a missing operation.
json& operation(Catalogue& c, const std::string& port, const std::string& name)
{
    for (json& p : c.ports)
        if (p.at("name") == port)
            for (json& op : p.at("operations"))
                if (op.at("name") == name)
                    return op;
    throw std::runtime_error("no operation " + name);
}

void eraseField(json& r, const std::string& name)
{
    json& fields = r.at("fields");
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (it->at("name") == name) {
            // Erasing invalidates the iterator, so the function must return here and not go on
            // with the loop.
            fields.erase(it);
            return;
        }
    throw std::runtime_error("no field " + name);
}

TEST(FreightCatalogue, CommittedCatalogueHoldsEveryPublishedFigure)
{
    const auto problems = checkCatalogue(Catalogue::load(catalogueFolder()));
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// One case of the damage test: apply makes a single edit to a loaded catalogue, and noticed is the
// text the report must then contain.
struct Damage {
    std::string name;
    std::function<void(Catalogue&)> apply;
    std::string noticed; // a line of the check's report names this
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name for a parameter;
// without it the struct would be shown as raw bytes.
void PrintTo(const Damage& d, std::ostream* os)
{
    *os << d.name;
}

const Damage kDamages[] = {
    {"one field removed",
     [](Catalogue& c) { eraseField(record(c, "Dominio.ObjetosDeValor.Embarcador.Frota", "Veiculo"), "Renavam"); },
     "fields of type string"},
    {"one enumeration value removed",
     [](Catalogue& c) { enumeration(c, "TipoContaBanco").at("values").erase(2); },
     "values of Dominio.ObjetosDeValor.Embarcador.Enumeradores|TipoContaBanco"},
    {"one booking field made optional",
     [](Catalogue& c) {
         record(c, "Dominio.ObjetosDeValor.WebService.Carga", "BookingStatus").at("fields").at(0).at("occurs") = 1;
     },
     "fields of occurrence 0"},
    {"two fields swapped",
     [](Catalogue& c) {
         // A swap leaves all the counts as they were, so only the comparison of field order can
         // report this case.
         json& fields = record(c, "Dominio.ObjetosDeValor.WebService.Carga", "Protocolos").at("fields");
         std::swap(fields.at(0), fields.at(1));
     },
     "fields of Dominio.ObjetosDeValor.WebService.Carga|Protocolos out of order"},
    {"a record claimed by one more port",
     [](Catalogue& c) {
         // Only the record's list of ports grows; the number of records and their fields stay the
         // same.
         record(c, "Dominio.ObjetosDeValor.Embarcador.Documentos", "Protocolos").at("ports").push_back("INFe");
     },
     "ports that declare record Dominio.ObjetosDeValor.Embarcador.Documentos|Protocolos"},
    {"one parameter removed",
     [](Catalogue& c) { operation(c, "IMDFe", "BuscarMDFes").at("params").erase(0); },
     "parameters of IMDFe"},
    {"a parameter left unregistered",
     [](Catalogue& c) { operation(c, "ICTe", "BuscarCTes").at("params").at(0).at("registered") = false; },
     "parameter registrations of ICTe"},
    {"an envelope given the other namespace's suffix",
     [](Catalogue& c) { record(c, "ZOD.WebService", "RetornoOfCTe_S2VakUsz").at("name") = "RetornoOfCTepIzbOyUQ2"; },
     "XML name of ZOD.WebService|RetornoOfCTepIzbOyUQ2"},
};

class FreightCatalogueDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(FreightCatalogueDamage, IsNoticed)
{
    // Loaded afresh for each case, so the damage of one case never reaches the next.
    Catalogue damaged = Catalogue::load(catalogueFolder());
    GetParam().apply(damaged);
    const auto problems = checkCatalogue(damaged);
    const std::string report = joined(problems);
    // A substring search: one edit may upset several totals, and further lines in the report do
    // not fail the case.
    EXPECT_NE(report.find(GetParam().noticed), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, FreightCatalogueDamage, ::testing::ValuesIn(kDamages), zorva::test::CaseName());

// The extraction run again on the contract reference gives the committed files unchanged. The
// reference lives outside the repository; the test runs where ZORVA_FREIGHT_REFERENCE names it.
TEST(FreightCatalogue, ExtractionAgainGivesTheCommittedFiles)
{
    const QString reference = qEnvironmentVariable("ZORVA_FREIGHT_REFERENCE");
    if (reference.isEmpty() || !QFile::exists(reference))
        GTEST_SKIP() << "ZORVA_FREIGHT_REFERENCE does not name the contract reference";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString folder = QString::fromStdString(catalogueFolder());
    QProcess run;
    run.start(QStringLiteral("python3"), {folder + "/extract_catalogue.py", reference, out.path()});
    // -1 waits without a time limit, where the default would give up after 30 seconds. The call
    // also returns false when python3 cannot be started.
    ASSERT_TRUE(run.waitForFinished(-1));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    for (const char* name : {"namespaces.json", "enumerations.json", "records.json", "arrays.json", "ports.json"}) {
        QFile committed(folder + "/" + QLatin1String(name)), fresh(out.path() + "/" + QLatin1String(name));
        // A file that cannot be opened ends the test, while differing contents only mark it failed
        // and let the remaining files be compared. Opened without the text flag, the files are
        // compared byte for byte, line endings included.
        ASSERT_TRUE(committed.open(QIODevice::ReadOnly) && fresh.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(committed.readAll(), fresh.readAll()) << name;
    }
}

} // namespace
} // namespace zorva::freight::test
