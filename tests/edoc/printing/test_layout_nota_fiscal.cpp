// The layout list and its designer: a layout opened from the list, an item moved and a field
// added in the designer, the change saved when it closes and printed with the next invoice; the
// save failing at its write; a layout file imported (a bad one refused) and exported.
#include "ImpressaoFormularioFixture.h"

#include "database/FaultInjector.h"
#include "edoc/printing/U_LayoutNotaFiscal.h"
#include "edoc/printing/U_LayoutNotaFiscalDetalhe.h"
#include "shell/U_Designer.h"
#include "shell/U_Preview.h"

#include <QFile>
#include <QTemporaryDir>

namespace zorva::edoc_test {
namespace {

using report::testing::pdfText;

class LayoutNotaFiscal : public ImpressaoFormularioFixture {
protected:
    // Opens the list, alters its first layout and drives the designer on it.
    // Without a designer to drive, the message that keeps it closed is expected instead.
    void desenhar(const std::function<void(test::FormDriver&)>& noDesigner, const QString& mensagem = {})
    {
        TF_LayoutNotaFiscal lista;
        F_LayoutNotaFiscal = &lista;
        interacao.onModal(QStringLiteral("F_LayoutNotaFiscal"), [&](test::FormDriver& l) {
            interacao.onModal(QStringLiteral("F_LayoutNotaFiscalDetalhe"), [&](test::FormDriver& e) {
                if (noDesigner)
                    interacao.onModal(QStringLiteral("RB_Designer"), noDesigner);
                else
                    interacao.acknowledge(mensagem);
                e.click(QStringLiteral("B_AbrirArquivo"));
                e.close();
            });
            l.click(QStringLiteral("B_Altera"));
            l.close();
        });
        lista.ShowModal();
        F_LayoutNotaFiscal = nullptr;
    }

    // Types over what the field holds.
    static void substituir(test::FormDriver& d, const QString& campo, const QString& texto)
    {
        d.focus(campo);
        d.pressKey(Qt::Key_A, Qt::ControlModifier);
        d.type(campo, texto);
    }

    // Moves the title 30 mm to the right and adds the nature of the operation under it.
    static void alterarLayout(test::FormDriver& d)
    {
        d.choose(QStringLiteral("cbBanda"), QStringLiteral("Detail"));
        d.choose(QStringLiteral("cbItem"), QStringLiteral("Titulo (Texto)"));
        substituir(d, QStringLiteral("edEsquerda"), QStringLiteral("30"));
        d.focus(QStringLiteral("edTopo"));
        d.click(QStringLiteral("btnCampo"));
        d.type(QStringLiteral("edCampo"), QStringLiteral("NATUREZA_OPERACAO"));
        substituir(d, QStringLiteral("edTopo"), QStringLiteral("20"));
        substituir(d, QStringLiteral("edLargura"), QStringLiteral("120"));
        d.focus(QStringLiteral("edNome"));
    }

    QByteArray armazenado()
    {
        return db.scalar(QStringLiteral("SELECT LAYOUT FROM ZORVA_FIS.LAYOUT_NOTA_FISCAL WHERE ID_LAYOUT_NOTA_FISCAL = :id"),
                         {{"id", kLayout}})
            .toString()
            .toUtf8();
    }
};

TEST_F(LayoutNotaFiscal, AlteracaoNoDesignerGravadaEImpressa)
{
    desenhar([&](test::FormDriver& d) {
        alterarLayout(d);
        auto& designer = d.find<TppDesigner>(QStringLiteral("RB_Designer"));
        EXPECT_TRUE(designer.Modified());
        // The preview shows the latest invoice of the layout with the new field.
        bool naPrevia = false;
        for (const report::Primitive& p : designer.ppViewer1->Document().page(0))
            naPrevia = naPrevia || p.text == QStringLiteral("5101 VENDA DE PRODUCAO");
        EXPECT_TRUE(naPrevia);
        interacao.answer(ui::mrYes, QStringLiteral("Deseja salvar as alterações?"));
        d.close();
        EXPECT_FALSE(d.isOpen());
    });

    report::Report gravado;
    gravado.loadTemplate(armazenado());
    EXPECT_EQ(gravado.item<report::LabelItem>(QStringLiteral("Titulo")).left, 30);
    EXPECT_EQ(gravado.item<report::FieldItem>(QStringLiteral("Campo5")).field, QStringLiteral("NATUREZA_OPERACAO"));

    imprimir({kNota});
    ASSERT_EQ(impressoras.jobs.size(), 1u);
    EXPECT_TRUE(pdfText(impressoras.jobs[0].pdf).contains(QStringLiteral("5101 VENDA DE PRODUCAO")));
}

// A band the layout did not use gets a height and a text: it prints with the next invoice. A
// height that is not a measure is refused and the band keeps its own.
TEST_F(LayoutNotaFiscal, BandaGanhaAlturaEItemESaiNaImpressao)
{
    desenhar([&](test::FormDriver& d) {
        auto& designer = d.find<TppDesigner>(QStringLiteral("RB_Designer"));
        d.choose(QStringLiteral("cbBanda"), QStringLiteral("Summary"));
        EXPECT_EQ(designer.edAlturaBanda->text(), QStringLiteral("0"));
        interacao.acknowledge(QStringLiteral("Informe uma medida válida em milímetros!"));
        substituir(d, QStringLiteral("edAlturaBanda"), QStringLiteral("doze"));
        d.focus(QStringLiteral("cbBanda"));
        EXPECT_EQ(designer.Report()->summary().height, 0);
        substituir(d, QStringLiteral("edAlturaBanda"), QStringLiteral("12,5"));
        d.focus(QStringLiteral("cbBanda"));
        EXPECT_EQ(designer.Report()->summary().height, 12.5);
        EXPECT_TRUE(designer.Modified());
        d.click(QStringLiteral("btnTexto"));
        substituir(d, QStringLiteral("edTexto"), QStringLiteral("FIM DA NOTA DE PAPEL"));
        substituir(d, QStringLiteral("edLargura"), QStringLiteral("80"));
        d.focus(QStringLiteral("edNome"));
        EXPECT_EQ(designer.edAlturaBanda->text(), QStringLiteral("12,5")) << "a new item keeps the band's height";
        interacao.answer(ui::mrYes, QStringLiteral("Deseja salvar as alterações?"));
        d.close();
    });
    EXPECT_TRUE(interacao.scriptDone());

    report::Report gravado;
    gravado.loadTemplate(armazenado());
    EXPECT_EQ(gravado.summary().height, 12.5);
    EXPECT_EQ(gravado.summary().items().size(), 1u);

    imprimir({kNota});
    ASSERT_EQ(impressoras.jobs.size(), 1u);
    EXPECT_TRUE(pdfText(impressoras.jobs[0].pdf).contains(QStringLiteral("FIM DA NOTA DE PAPEL")));
}

TEST_F(LayoutNotaFiscal, CancelarMantemODesignerENaoGrava)
{
    const QByteArray antes = armazenado();
    desenhar([&](test::FormDriver& d) {
        alterarLayout(d);
        interacao.answer(ui::mrCancel, QStringLiteral("Deseja salvar as alterações?"));
        d.close();
        EXPECT_TRUE(d.isOpen());
        interacao.answer(ui::mrNo, QStringLiteral("Deseja salvar as alterações?"));
        d.close();
        EXPECT_FALSE(d.isOpen());
    });
    EXPECT_EQ(armazenado(), antes);
}

TEST_F(LayoutNotaFiscal, FalhaAoGravarMantemAsAlteracoesNaTela)
{
    const test::Snapshot antes = test::snapshot(db);
    QByteArray naTela;
    desenhar([&](test::FormDriver& d) {
        alterarLayout(d);
        test::FaultInjector falhas(db);
        falhas.failAt(1);
        interacao.answer(ui::mrYes, QStringLiteral("Deseja salvar as alterações?"));
        interacao.acknowledge(test::FaultInjector::message());
        d.close();
        EXPECT_TRUE(falhas.fired());
        EXPECT_TRUE(d.isOpen());
        EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty());
        EXPECT_EQ(interacao.messages().filter(test::FaultInjector::message()).size(), 1);
        auto& designer = d.find<TppDesigner>(QStringLiteral("RB_Designer"));
        EXPECT_TRUE(designer.Modified());
        naTela = designer.Report()->saveTemplate();
        falhas.clear();
        interacao.answer(ui::mrYes, QStringLiteral("Deseja salvar as alterações?"));
        d.close();
        EXPECT_FALSE(d.isOpen());
    });
    EXPECT_EQ(armazenado(), naTela);
}

TEST_F(LayoutNotaFiscal, ArquivoDeLayoutImportadoEExportado)
{
    QTemporaryDir pasta;
    const QString ruim = pasta.filePath(QStringLiteral("ruim.json"));
    QFile f(ruim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"format\": \"outro\"}");
    f.close();
    const QString exportado = pasta.filePath(QStringLiteral("nota.json"));

    desenhar([&](test::FormDriver& d) {
        auto& designer = d.find<TppDesigner>(QStringLiteral("RB_Designer"));
        const QByteArray antes = designer.Report()->saveTemplate();
        interacao.chooseOpenFile(ruim);
        interacao.acknowledge(QStringLiteral("Modelo de relatório inválido"));
        d.click(QStringLiteral("btnAbrirArquivo"));
        EXPECT_EQ(interacao.messages().last(), QStringLiteral("Modelo de relatório inválido: formato desconhecido"));
        EXPECT_EQ(designer.Report()->saveTemplate(), antes);
        EXPECT_FALSE(designer.Modified());

        interacao.chooseSaveFile(exportado);
        d.click(QStringLiteral("btnSalvarArquivo"));
        interacao.chooseOpenFile(exportado);
        d.click(QStringLiteral("btnAbrirArquivo"));
        EXPECT_EQ(designer.Report()->saveTemplate(), antes);
        interacao.answer(ui::mrNo, QStringLiteral("Deseja salvar as alterações?"));
        d.close();
    });
    QFile salvo(exportado);
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    report::Report lido;
    lido.loadTemplate(salvo.readAll());
    EXPECT_EQ(lido.item<report::LabelItem>(QStringLiteral("Titulo")).text, QStringLiteral("NOTA FISCAL MODELO PAPEL"));
}

TEST_F(LayoutNotaFiscal, SemDescricaoNaoAbreODesigner)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.LAYOUT_NOTA_FISCAL SET DESCRICAO = NULL"));
    desenhar({}, QStringLiteral("É necessário preencher o campo Descrição!"));
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_TRUE(interacao.messages().contains(QStringLiteral("É necessário preencher o campo Descrição! Por favor, verifique!")));
}

} // namespace
} // namespace zorva::edoc_test

namespace zorva::edoc_test {
namespace {

TEST_F(LayoutNotaFiscal, ComprovanteDeRetencaoOferecidoAoDesigner)
{
    db.insert(QStringLiteral("ZORVA_FIN.INDICE"), {{"CODIGO_INDICE", 3}, {"DESCRICAO", "GUARANI"}, {"CIFRA", "G$"}});
    db.insert(QStringLiteral("ZORVA_FIS.PARAMETRO_RETENCAO_IVA"),
              {{"CODIGO_EMPRESA", 1}, {"LAYOUT_RETENCAO", "RETENCAO"}, {"PERCENTUAL_RETENCAO_5", 30}, {"PERCENTUAL_RETENCAO_10", 70}});
    db.insert(QStringLiteral("ZORVA_FIS.COMPROVANTE_RETENCAO_IVA"),
              {{"ID_RELACIONAMENTO_RETENCAO_IVA", 5}, {"CODIGO_EMPRESA", 1}, {"NUMERO_COMPROVANTE", "001-001-0000123"},
               {"RETENCAO_5", 1000}, {"RETENCAO_10", 500.25}, {"CODIGO_INDICE", 3}});
    for (const char* titulo : {"T-2", "T-1"})
        db.insert(QStringLiteral("ZORVA_FIS.COMPROVANTE_RETENCAO_IVA_TIT"),
                  {{"ID_RELACIONAMENTO_RETENCAO_IVA", 5}, {"NUMERO_TITULO", titulo}});

    TF_LayoutNotaFiscal lista;
    db::Dataset& q = *F_LayoutNotaFiscalDetalhe->Q_Imprime_Comprovante_Retencao;
    q.ParamByName(QStringLiteral("ID_RELACIONAMENTO_RETENCAO_IVA")).SetValue(5);
    q.Open();
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_EQ(q.FieldByName(QStringLiteral("TITULOS")).AsString(), QStringLiteral("T-1, T-2"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("TOTAL_RETENCAO")).AsFloat(), 1500.25);
    EXPECT_EQ(q.FieldByName(QStringLiteral("TOTAL_RETENCAO_EXTENSO")).AsString(), QStringLiteral("MIL QUINIENTOS CON 25/100"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("CIFRA")).AsString(), QStringLiteral("G$"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("PERCENTUAL_RETENCAO_10")).AsFloat(), 70);
}

} // namespace
} // namespace zorva::edoc_test
