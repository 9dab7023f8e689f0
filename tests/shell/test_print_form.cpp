// The report-screen bases: the guard around view and print, and the exports to a workbook and
// to a PDF file, directly and through the export dialog.
#include "test_listagem_fixture.h"

#include "../platform/office/SpreadsheetReader.h"
#include "interaction/ScriptedInteraction.h"
#include "shell/C_Print_Form.h"
#include "shell/C_Print_Form5.h"
#include "shell/U_RelatorioExportar.h"
#include "platform/report/Report.h"
#include "platform/ui/Abort.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using namespace zorva;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// ---- the guard around view and print ----

// A report screen of the tests: its view handler records each call and runs what the test asks.
template <class Base>
class TF_Tela : public Base {
public:
    TF_Tela() : Base(nullptr, QStringLiteral("F_Tela"))
    {
        Edit1 = new ui::TEdit(this, QStringLiteral("Edit1"));
        FormColumn(*this).addWidget(Edit1);
        this->B_Visualiza->OnClick = ui::handler(this, &TF_Tela::B_VisualizaClick);
        this->B_Imprime->OnClick = ui::handler(this, &TF_Tela::B_ImprimeClick);
        this->FormCreate(this);
    }

    void B_VisualizaClick(QObject* Sender)
    {
        chamadas << QStringLiteral("visualiza:") + Sender->objectName();
        if (durante)
            durante();
    }
    void B_ImprimeClick(QObject* Sender) { chamadas << QStringLiteral("imprime:") + Sender->objectName(); }

    ui::TEdit* Edit1;
    QStringList chamadas;
    std::function<void()> durante;
};

template <class Base>
class GuardaComandos : public ::testing::Test {};

using Geracoes = ::testing::Types<TF_Print_Form5, TF_Print_Form>;
TYPED_TEST_SUITE(GuardaComandos, Geracoes);

TYPED_TEST(GuardaComandos, RunsTheScreensHandlerWithItsSender)
{
    TF_Tela<TypeParam> tela;
    tela.B_Visualiza->Click();
    tela.B_Imprime->Click();
    EXPECT_EQ(tela.chamadas, (QStringList{QStringLiteral("visualiza:B_Visualiza"), QStringLiteral("imprime:B_Imprime")}));
}

TYPED_TEST(GuardaComandos, RefusesAClickWhileTheFirstIsRunning)
{
    TF_Tela<TypeParam> tela;
    bool recusado = false;
    tela.durante = [&] {
        tela.durante = nullptr;
        try {
            tela.B_Imprime->Click();
        } catch (const ui::Abort&) {
            recusado = true;
        }
    };
    tela.B_Visualiza->Click();
    EXPECT_TRUE(recusado);
    EXPECT_EQ(tela.chamadas, QStringList{QStringLiteral("visualiza:B_Visualiza")});

    tela.B_Imprime->Click();
    EXPECT_EQ(tela.chamadas.size(), 2) << "free again once the first returned";
}

TYPED_TEST(GuardaComandos, AFailedHandlerFreesTheGuard)
{
    TF_Tela<TypeParam> tela;
    tela.durante = [] { throw std::runtime_error("falhou"); };
    EXPECT_THROW(tela.B_Visualiza->Click(), std::runtime_error);
    tela.durante = nullptr;
    tela.B_Visualiza->Click();
    EXPECT_EQ(tela.chamadas.size(), 2);
}

TYPED_TEST(GuardaComandos, TheActiveControlsExitCheckRunsFirst)
{
    TF_Tela<TypeParam> tela;
    tela.Show();
    tela.setActiveControl(tela.Edit1);
    tela.Edit1->OnExit = [](QObject*) { throw ui::Abort(); };
    EXPECT_THROW(tela.B_Visualiza->Click(), ui::Abort);
    EXPECT_TRUE(tela.chamadas.isEmpty());

    tela.Edit1->OnExit = nullptr;
    tela.B_Visualiza->Click();
    EXPECT_EQ(tela.chamadas.size(), 1);
    EXPECT_EQ(tela.ActiveControl(), nullptr);
}

TYPED_TEST(GuardaComandos, CreatingAgainKeepsTheScreensHandler)
{
    TF_Tela<TypeParam> tela;
    tela.FormCreate(&tela);
    tela.B_Visualiza->Click();
    EXPECT_EQ(tela.chamadas, QStringList{QStringLiteral("visualiza:B_Visualiza")});
}

// ---- exports ----

// xlrd's cell types
constexpr int Vazia = 0, Texto = 1, Numero = 2, Data = 3;

QJsonArray celula(int tipo, const QJsonValue& valor)
{
    return QJsonArray{tipo, valor};
}

// Type and value of every cell of a sheet, without formats.
QJsonArray celulas(const QJsonObject& folha)
{
    QJsonArray linhas;
    for (const QJsonValue& linha : folha[QStringLiteral("rows")].toArray()) {
        QJsonArray valores;
        for (const QJsonValue& c : linha.toArray())
            valores.append(celula(c[0].toInt(), c[1]));
        linhas.append(valores);
    }
    return linhas;
}

class Exportacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!office::testing::readerAvailable())
            GTEST_SKIP() << "/usr/bin/python3 with xlrd is not installed";
        dados.AddField(QStringLiteral("CODIGO"), db::FieldType::Integer).SetDisplayLabel(QStringLiteral("Código"));
        dados.AddField(QStringLiteral("VALOR"), db::FieldType::Float).SetDisplayFormat(QStringLiteral(",0.00"));
        dados.AddField(QStringLiteral("EMISSAO"), db::FieldType::DateTime);
        dados.AddField(QStringLiteral("NOME"), db::FieldType::String, 40);
        dados.CreateDataSet();
    }

    // An empty row, then a full one: a reader sees the empty row only when one follows it.
    void linhas()
    {
        dados.AppendRecord({QVariant(), QVariant(), QVariant(), QVariant()});
        dados.AppendRecord({7, 1234.5, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QStringLiteral("Frete")});
    }

    QString caminho(const QString& nome) const { return pasta.filePath(nome); }

    QTemporaryDir pasta;
    db::MemDataset dados;
    test::ScriptedInteraction ui;
    TF_Print_Form5 tela;
};

TEST_F(Exportacao, QueryBecomesATypedWorkbookAndOpensOnYes)
{
    linhas();
    const QString arquivo = caminho(QStringLiteral("dados.xlsx"));
    ui.answer(ui::mrYes, QStringLiteral("Exportação concluída!"));
    tela.exportar_excel2(dados, arquivo);

    const QJsonArray livro = office::testing::readBack(arquivo);
    ASSERT_EQ(livro.size(), 2);
    EXPECT_EQ(livro[0][QStringLiteral("name")].toString(), QStringLiteral("Relatório"));
    const QJsonArray esperado{
        QJsonArray{celula(Texto, "Código"), celula(Texto, "VALOR"), celula(Texto, "EMISSAO"), celula(Texto, "NOME")},
        QJsonArray{celula(Vazia, ""), celula(Vazia, ""), celula(Vazia, ""), celula(Vazia, "")},
        QJsonArray{celula(Numero, 7), celula(Numero, 1234.5), celula(Data, "2024-03-01T00:00:00"), celula(Texto, "Frete")},
    };
    EXPECT_EQ(celulas(livro[0].toObject()), esperado);
    EXPECT_TRUE(celulas(livro[1].toObject()).isEmpty());
    EXPECT_EQ(ui.prompts().front().title, QStringLiteral(".:: Processo Concluído ::."));
    EXPECT_EQ(ui.opened(), QStringList{arquivo});
}

TEST_F(Exportacao, SpreadsheetOpeningOnlyOnYesAndWarnsWhenNoProgramStarts)
{
    const QString arquivo = caminho(QStringLiteral("dados.xlsx"));
    ui.answer(ui::mrNo, QStringLiteral("Deseja visualizar a planilha?"));
    tela.exportar_excel2(dados, arquivo);
    EXPECT_TRUE(ui.opened().isEmpty());

    ui.setShellResult(false);
    ui.answer(ui::mrYes, QStringLiteral("Deseja visualizar a planilha?"));
    ui.acknowledge(QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice."));
    tela.exportar_excel2(dados, arquivo);
    EXPECT_EQ(ui.prompts().back().title, QStringLiteral(".:: Advertência ::."));
    EXPECT_TRUE(QFile::exists(arquivo)) << "the file stays saved";
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(Exportacao, WorkbookThatCannotBeWrittenEndsInOneMessage)
{
    ui.acknowledge(QStringLiteral("Erro ao Gerar Arquivo!"));
    tela.exportar_excel2(dados, caminho(QStringLiteral("falta/dados.xlsx")));
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(ui.prompts().size(), 1u);
}

TEST_F(Exportacao, TextExportTypesCellsByTheirTextAndWidensColumns)
{
    linhas();
    const QString arquivo = caminho(QStringLiteral("textos.xlsx"));
    ui.acknowledge(QStringLiteral("Relatório exportado com sucesso"));
    tela.exportar_excel(dados, arquivo, 4);

    const QJsonObject folha = office::testing::readBack(arquivo)[0].toObject();
    const QJsonArray esperado{
        QJsonArray{celula(Texto, "Código"), celula(Texto, "VALOR"), celula(Texto, "EMISSAO"), celula(Texto, "NOME")},
        QJsonArray{celula(Vazia, ""), celula(Vazia, ""), celula(Vazia, ""), celula(Vazia, "")},
        QJsonArray{celula(Numero, 7), celula(Numero, 1234.5), celula(Data, "2024-03-01T00:00:00"), celula(Texto, "Frete")},
    };
    EXPECT_EQ(celulas(folha), esperado);
    const QJsonObject larguras = folha[QStringLiteral("widths")].toObject();
    // The file format adds its padding of less than a character.
    EXPECT_NEAR(larguras[QStringLiteral("0")].toDouble(), 11, 0.9) << "\"7\" plus 10";
    EXPECT_NEAR(larguras[QStringLiteral("1")].toDouble(), 16, 0.9) << "\"1234,5\" plus 10";
    EXPECT_NEAR(larguras[QStringLiteral("2")].toDouble(), 20, 0.9) << "\"01/03/2024\" plus 10";
    EXPECT_NEAR(larguras[QStringLiteral("3")].toDouble(), 15, 0.9) << "\"Frete\" plus 10";
}

TEST_F(Exportacao, TextExportTakesTheFirstColumnsAndNoHeadWithoutRows)
{
    const QString vazio = caminho(QStringLiteral("vazio.xlsx"));
    ui.acknowledge(QStringLiteral("Relatório exportado com sucesso"));
    tela.exportar_excel(dados, vazio, 0);
    EXPECT_TRUE(celulas(office::testing::readBack(vazio)[0].toObject()).isEmpty());

    linhas();
    const QString duas = caminho(QStringLiteral("duas.xlsx"));
    ui.acknowledge(QStringLiteral("Relatório exportado com sucesso"));
    tela.exportar_excel(dados, duas, 2);
    const QJsonArray linhasLidas = celulas(office::testing::readBack(duas)[0].toObject());
    EXPECT_EQ(linhasLidas[0].toArray().size(), 2);
}

// A one-page report for the PDF exports.
struct RelatorioSimples {
    RelatorioSimples()
    {
        auto& texto = relatorio.detail().add<report::LabelItem>();
        texto.text = QStringLiteral("Conteúdo exportado");
        texto.setGeometry(0, 0, 80, 5);
        relatorio.detail().height = 5;
    }
    report::Report relatorio;
};

TEST_F(Exportacao, PdfAsksBeforeReplacingAFile)
{
    RelatorioSimples r;
    const QString arquivo = caminho(QStringLiteral("relatorio.pdf"));
    QFile antigo(arquivo);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("antigo");
    antigo.close();

    ui.answer(ui::mrNo, QStringLiteral("O Arquivo informado já existe."));
    tela.exportar_pdf(r.relatorio, arquivo);
    EXPECT_EQ(ui.prompts().size(), 1u) << "nothing else is shown";
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), QByteArray("antigo"));

    ui.answer(ui::mrYes, QStringLiteral("O Arquivo informado já existe."));
    ui.acknowledge(QStringLiteral("Relatório exportado com sucesso"));
    tela.exportar_pdf(r.relatorio, arquivo);
    EXPECT_EQ(test::defeitosPdf(arquivo), QString());
    EXPECT_THAT(test::textoPdf(arquivo, 1).toStdString(), HasSubstr("Conteúdo exportado"));
    EXPECT_TRUE(ui.scriptDone());
}

// ---- the export dialog ----

TEST(ExportacaoCaminho, PdfReplacesTheChosenExtension)
{
    const std::pair<QString, QString> casos[] = {
        {"/tmp/saida/lista.xlsx", "/tmp/saida/lista.pdf"},
        {"/tmp/saida/lista", "/tmp/saida/lista.pdf"},
        {"/tmp/saida.v2/lista", "/tmp/saida.v2/lista.pdf"},
        {"/tmp/saida/lista.2024.xlsx", "/tmp/saida/lista.2024.pdf"},
        {"/tmp/saida/lista.pdf", "/tmp/saida/lista.pdf"},
        {"lista.xls", "lista.pdf"},
    };
    for (const auto& [escolhido, esperado] : casos)
        EXPECT_EQ(CaminhoPdf(escolhido), esperado) << escolhido.toStdString();
}

TEST_F(Exportacao, DialogSavesThePdfUnderTheChosenNameWithItsOwnExtension)
{
    RelatorioSimples r;
    const QString escolhido = caminho(QStringLiteral("lista.xlsx"));
    ui.onModal(QStringLiteral("F_RelatorioExportar"), [](test::FormDriver& f) {
        EXPECT_EQ(f.find<ui::TComboBox>(QStringLiteral("cxComboFormaExportar")).Text(), QStringLiteral("Excel"));
        f.click(QStringLiteral("b_arquivo"));
        f.choose(QStringLiteral("cxComboFormaExportar"), QStringLiteral("PDF"));
        f.click(QStringLiteral("B_Localiza"));
        f.click(QStringLiteral("B_Sair"));
    });
    ui.chooseSaveFile(escolhido);
    ui.acknowledge(QStringLiteral("Relatório exportado com sucesso"));
    tela.exportar_relatorio(&dados, &r.relatorio, 0);

    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(ui.prompts()[1].defaultExt, QStringLiteral("xlsx"));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("lista.pdf")});
    EXPECT_EQ(F_RelatorioExportar, nullptr);
    EXPECT_EQ(F_Print_Form5, nullptr);
}

TEST_F(Exportacao, DialogWantsAPathThenSavesTheWorkbook)
{
    linhas();
    const QString arquivo = caminho(QStringLiteral("dados.xlsx"));
    ui.onModal(QStringLiteral("F_RelatorioExportar"), [&](test::FormDriver& f) {
        f.click(QStringLiteral("B_Localiza"));
        EXPECT_EQ(f.form().ActiveControl(), &f.find<QWidget>(QStringLiteral("caminho")));
        f.type(QStringLiteral("caminho"), arquivo);
        f.click(QStringLiteral("B_Localiza"));
        f.click(QStringLiteral("B_Sair"));
    });
    ui.acknowledge(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
    ui.answer(ui::mrNo, QStringLiteral("Exportação concluída!"));
    tela.exportar_relatorio(&dados, nullptr, 0);

    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(office::testing::readBack(arquivo)[0][QStringLiteral("rows")].toArray().size(), 3);
}

} // namespace
