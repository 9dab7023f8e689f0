// Replays the committed inputs of one fuzz target through its entry function: every file of its
// seed corpus and of its regressions (the crash inputs found so far). Built into every build, so
// the default compiler and the sanitizer build keep these inputs fixed without libFuzzer.
// Compiled once for every target: the program's own name (test_fuzz_<target>) says whose inputs
// it replays.
//
// An input of a fault found but not mended yet waits in open/<target>/: it is listed as a skipped
// test, so the fault stays in sight; once mended, its file moves to regressions/<target>/.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include "main/TestLocations.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The target whose inputs this program replays, from the program's name.
std::string target;

struct Input {
    std::string kind; // "corpus", "regressions" or "open"
    std::string path;
    std::string name; // unique within the target: kind and file name
};

void PrintTo(const Input& input, std::ostream* os)
{
    *os << input.path;
}

std::vector<Input> inputs()
{
    std::vector<Input> found;
    const QString root = zorva::test::location("ZORVA_FUZZ_DIR");
    for (const QString& kind : {QStringLiteral("corpus"), QStringLiteral("regressions"), QStringLiteral("open")}) {
        const QDir dir(root + '/' + kind + '/' + QString::fromStdString(target));
        for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
            QString name = kind + '_' + file;
            name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
            found.push_back({kind.toStdString(), dir.filePath(file).toStdString(), name.toStdString()});
        }
    }
    return found;
}

class FuzzInput : public ::testing::TestWithParam<Input> {};

TEST_P(FuzzInput, PassesTheTarget)
{
    if (GetParam().kind == "open")
        GTEST_SKIP() << "fault still open: " << GetParam().path;
    QFile file(QString::fromStdString(GetParam().path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GetParam().path;
    const QByteArray bytes = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzInput, ::testing::ValuesIn(inputs()),
                         [](const auto& info) { return info.param.name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzInput);

} // namespace

int main(int argc, char** argv)
{
    const std::string program = std::filesystem::path(argv[0]).filename().string();
    const std::string prefix = "test_fuzz_";
    target = program.rfind(prefix, 0) == 0 ? program.substr(prefix.size()) : program;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
