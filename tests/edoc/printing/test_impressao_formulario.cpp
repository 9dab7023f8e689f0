// Paper invoices: the stored layout of the invoice's category printed on the 18 x 18 cm form of
// the printer, the number confirmation before it, and what stops it (a category without a
// layout, a stored layout that is not one, a printer that does not exist).
#include "ImpressaoFormularioFixture.h"

#include "edoc/printing/U_LayoutNotaFiscal.h"
#include "edoc/printing/U_eDocValidaNumeroNota.h"
#include "database/FaultInjector.h"
#include "main/CaseName.h"

namespace zorva::edoc_test {
namespace {

using report::testing::pdfPageSize;
using report::testing::pdfText;

class ImpressaoFormulario : public ImpressaoFormularioFixture {};

TEST_F(ImpressaoFormulario, ImprimeComOLayoutDaCategoriaNoFormularioCustom)
{
    imprimir({kNota});

    ASSERT_EQ(impressoras.jobs.size(), 1u);
    const fakes::FakePrintJob& job = impressoras.jobs[0];
    EXPECT_EQ(job.printer, QStringLiteral("Epson LX-300"));
    ASSERT_TRUE(job.job.form.has_value());
    EXPECT_EQ(job.job.form->name, QStringLiteral("Custom"));
    const QString texto = pdfText(job.pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("NOTA FISCAL MODELO PAPEL"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("125")));
    EXPECT_TRUE(texto.contains(QStringLiteral("FRIGORIFICO BOA CARNE LTDA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("PRODUTO 2 DA NOTA 125")));
    EXPECT_TRUE(texto.contains(QStringLiteral("MIL QUINIENTOS CON 50/100")));
    // 180 mm = 510.24 pt.
    EXPECT_NEAR(pdfPageSize(job.pdf).width(), 510.24, 0.5);
    EXPECT_NEAR(pdfPageSize(job.pdf).height(), 510.24, 0.5);
    EXPECT_EQ(situacao(kNota), QStringLiteral("A"));
}

TEST_F(ImpressaoFormulario, CadaNotaComOLayoutDaSuaCategoria)
{
    report::Report outro;
    outro.loadTemplate(layout());
    outro.item<report::LabelItem>(QStringLiteral("Titulo")).text = QStringLiteral("BONIFICACAO EM PAPEL");
    db.insert(QStringLiteral("ZORVA_FIS.LAYOUT_NOTA_FISCAL"),
              {{"ID_LAYOUT_NOTA_FISCAL", 72}, {"DESCRICAO", "BONIFICACAO"}, {"LAYOUT", QString::fromUtf8(outro.saveTemplate())}});
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.CATEGORIA_PEDIDO SET ID_LAYOUT_NOTA_FISCAL = 72 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 802"));
    nota(9002, 126, 802);

    imprimir({kNota, 9002});

    ASSERT_EQ(impressoras.jobs.size(), 2u);
    EXPECT_TRUE(pdfText(impressoras.jobs[0].pdf).contains(QStringLiteral("NOTA FISCAL MODELO PAPEL")));
    EXPECT_TRUE(pdfText(impressoras.jobs[1].pdf).contains(QStringLiteral("BONIFICACAO EM PAPEL")));
    EXPECT_TRUE(pdfText(impressoras.jobs[1].pdf).contains(QStringLiteral("PRODUTO 1 DA NOTA 126")));
}

TEST_F(ImpressaoFormulario, CategoriaSemLayoutParaNaquelaNota)
{
    nota(9002, 126, 802);
    mensagemEsperada = QStringLiteral("Layout não cadastrado");
    imprimir({kNota, 9002});

    EXPECT_TRUE(interacao.messages().contains(
        QStringLiteral("Layout não cadastrado na Categoria BONIFICACAO! Por favor, verifique!")));
    ASSERT_EQ(impressoras.jobs.size(), 1u);
    EXPECT_EQ(situacao(kNota), QStringLiteral("A"));
    EXPECT_EQ(situacao(9002), QStringLiteral("D"));
}

struct CasoFalha {
    const char* nome;
    std::function<void(ImpressaoFormularioFixture&, test::TestDatabase&, fakes::FakeSpooler&)> prepara;
    const char* mensagem;
};

class FalhaImpressao : public ImpressaoFormularioFixture, public testing::WithParamInterface<CasoFalha> {};

TEST_P(FalhaImpressao, AvisaENadaImprime)
{
    GetParam().prepara(*this, db, impressoras);
    imprimir({kNota});

    EXPECT_TRUE(impressoras.jobs.empty());
    EXPECT_EQ(situacao(kNota), QStringLiteral("D"));
    bool achou = false;
    for (const QString& m : interacao.messages())
        achou = achou || m.contains(QString::fromUtf8(GetParam().mensagem));
    EXPECT_TRUE(achou) << interacao.messages().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaImpressao,
    testing::Values(
        CasoFalha{"LayoutQueNaoEhLayout",
                  [](ImpressaoFormularioFixture& f, test::TestDatabase& db, fakes::FakeSpooler&) {
                      db.exec(QStringLiteral("UPDATE ZORVA_FIS.LAYOUT_NOTA_FISCAL SET LAYOUT = 'object Report: TppReport'"));
                      f.mensagemEsperada = QStringLiteral("Modelo de relatório inválido");
                  },
                  "Modelo de relatório inválido"},
        CasoFalha{"ImpressoraInexistente",
                  [](ImpressaoFormularioFixture& f, test::TestDatabase&, fakes::FakeSpooler&) {
                      f.tela().vImpressoraGuardada = QStringLiteral("HP DO ESCRITORIO");
                      f.mensagemEsperada = QStringLiteral("não existe");
                  },
                  "A impressora HP DO ESCRITORIO não existe."},
        CasoFalha{"NumeroErrado",
                  [](ImpressaoFormularioFixture& f, test::TestDatabase&, fakes::FakeSpooler&) {
                      // The dialog refuses 124; leaving it with Cancela prints nothing.
                      f.dialogoNumero = [&f](test::FormDriver& d) {
                          f.interacao.acknowledge(QStringLiteral("não corresponde"));
                          d.type(QStringLiteral("Edit1"), QStringLiteral("124"));
                          d.click(QStringLiteral("SpeedButton2"));
                          d.click(QStringLiteral("SpeedButton1"));
                      };
                  },
                  "O Número de Documento informado (124) não corresponde com a Sequencia correta de Numeração das "
                  "Notas (125). Por favor, verifique!"}),
    test::CaseName());

struct CasoNumero {
    const char* nome;
    const char* digitado;
    bool aceito;
    const char* mensagem;
};

class NumeroNota : public testing::TestWithParam<CasoNumero> {
protected:
    test::ScriptedInteraction interacao;
};

TEST_P(NumeroNota, ConfereComASequencia)
{
    TF_eDocValidaNumeroNota dialogo;
    dialogo.v_numero_nota = 125;
    int resultado = ui::mrNone;
    interacao.onModal(QStringLiteral("F_eDocValidaNumeroNota"), [&](test::FormDriver& f) {
        if (*GetParam().mensagem)
            interacao.acknowledge(QString::fromUtf8(GetParam().mensagem));
        f.type(QStringLiteral("Edit1"), QString::fromUtf8(GetParam().digitado));
        f.click(QStringLiteral("SpeedButton2"));
        if (f.isOpen())
            f.click(QStringLiteral("SpeedButton1"));
    });
    resultado = dialogo.ShowModal();
    EXPECT_EQ(resultado == ui::mrOk, GetParam().aceito);
    const QStringList mensagens = interacao.messages();
    if (*GetParam().mensagem)
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(GetParam().mensagem)});
    else
        EXPECT_TRUE(mensagens.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NumeroNota,
    testing::Values(CasoNumero{"ZeroAEsquerda", "0125", true, ""}, CasoNumero{"Igual", "125", true, ""},
                    CasoNumero{"Diferente", "124", false,
                               "O Número de Documento informado (124) não corresponde com a Sequencia correta de "
                               "Numeração das Notas (125). Por favor, verifique!"},
                    CasoNumero{"Vazio", "", false, "É necessário informar o número da Nota!"}),
    test::CaseName());

class FormularioPapel : public testing::Test {
protected:
    test::TestDatabase db;
    test::ScriptedInteraction interacao;
};

TEST_F(FormularioPapel, FormularioDoTrabalhoSubstituiOMesmoNome)
{
    fakes::FakeSpooler impressoras;
    TF_LayoutNotaFiscal lista;
    lista.SetCustomForm(QStringLiteral("Custom"), 18, 18);
    lista.SetCustomForm(QStringLiteral("Custom"), 21, 10);
    ASSERT_TRUE(report::Printer().form.has_value());
    EXPECT_EQ(report::Printer().form->width, 210);
    EXPECT_EQ(report::Printer().form->height, 100);
    lista.SetFormToPrinter(QStringLiteral("A4"));
    EXPECT_NEAR(report::Printer().form->height, 297, 0.5);
    lista.SetFormToPrinter(QStringLiteral("Custom"));
    EXPECT_EQ(report::Printer().form->width, 210);
}

TEST_F(FormularioPapel, SemImpressoraNadaFaz)
{
    fakes::FakeSpooler impressoras(QStringList{});
    TF_LayoutNotaFiscal lista;
    EXPECT_NO_THROW(lista.SetCustomForm(QStringLiteral("Custom"), 18, 18));
    EXPECT_FALSE(report::Printer().form.has_value());
    EXPECT_TRUE(interacao.messages().isEmpty());
}

TEST_F(FormularioPapel, NomeLongoDemaisRecusado)
{
    fakes::FakeSpooler impressoras;
    TF_LayoutNotaFiscal lista;
    const QString nome(32, QLatin1Char('X'));
    interacao.acknowledge(QStringLiteral("passa de 31 caracteres"));
    EXPECT_THROW(lista.SetCustomForm(nome, 18, 18), ui::Abort);
    EXPECT_FALSE(report::Printer().form.has_value());
    EXPECT_EQ(interacao.messages(), QStringList{QStringLiteral("O nome do formulário \"%1\" passa de 31 caracteres!").arg(nome)});
    EXPECT_NO_THROW(lista.SetCustomForm(QString(31, QLatin1Char('X')), 18, 18));
}

} // namespace
} // namespace zorva::edoc_test

namespace zorva::edoc_test {
namespace {

TEST_F(ImpressaoFormulario, FalhaAoMarcarComoImpressaAvisaENaoMarca)
{
    const test::Snapshot antes = test::snapshot(db);
    test::FaultInjector falhas(db);
    falhas.failAt(1);
    try {
        imprimir({kNota});
        ADD_FAILURE() << "the failure did not reach the caller";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            QStringLiteral("Problemas ao setar a situação da Nota para Impressa! \n") + test::FaultInjector::message()))
            << e.what();
    }
    EXPECT_TRUE(falhas.fired());
    EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty());
    falhas.clear();
    imprimir({kNota});
    EXPECT_EQ(situacao(kNota), QStringLiteral("A"));
    EXPECT_EQ(impressoras.jobs.size(), 2u);
}

} // namespace
} // namespace zorva::edoc_test
