// The sanitary certificate and transit guide of an outbound note: the dialog's parameters, the
// page of the configured form, the Corbanda form filled at its lines and columns and sent as
// text to the printer's queue or shown in the preview, and what stops the printing.
#include "edoc/printing/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"
#include "fakes/FakeSpooler.h"

#include "PdfProbe.h"
#include "database/TestDatabase.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "main/CaseName.h"
#include "shell/U_Rotinas.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorva::edoc_test {
namespace {

constexpr qint64 kNota = 7001;

class CertificadoSanitario : public testing::Test {
protected:
    CertificadoSanitario()
    {
        db.loadDemoData();
        linhaUnica(QStringLiteral("ZORVA_VEN.PARAMETROS"), QStringLiteral("CODIGO_EMPRESA = 1"), {{"CODIGO_EMPRESA", 1}},
                   QStringLiteral("SERIE_CERTIFICADO = 2, GRAUS_CERTIFICADO = 5, VIAS_CERTIFICADO = 3, INFORMAR_NUMERO_SIF = 1, "
                                  "IMPRIME_DADOS_CERTIFICADO = 0"));
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET SIF = '1234', ESTABELECIMENTO_ORIGEM = 'FRIGORIFICO MODELO', "
                               "CIDADE = 'DOURADOS', UF = 'MS' WHERE CODIGO_EMPRESA = 1"));
        linhaUnica(QStringLiteral("ZORVA.CONFIG_ZORVA"), {}, {{"MOEDA_NACIONAL", 1}},
                   QStringLiteral("IMPRIME_CERTIFICADO_INSPECAO = ' ex_impressao_certificado_sanitario_corbanda ', "
                                  "IMPRIME_GUIA_TRANSITO = 'ex_impressao_guia_transito_corbanda'"));
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", 9901}, {"NOME", "ACOUGUE CENTRAL LTDA"},
                                                        {"ENDERECO", "AV. BRASIL"}, {"NUMERO", "10"},
                                                        {"CIDADE", "CAMPO GRANDE"}, {"UF", "MS"}});
        db.insert(QStringLiteral("ZORVA_FIN.CLIENTE"), {{"CODIGO_CLIENTE", 9901}, {"ID_ENTIDADE", 9901}});
        db.insert(QStringLiteral("ZORVA_VEN.PRODUTO"), {{"SEQUENCIAL_PRODUTO", 9801}, {"CODIGO_PRODUTO", "9801"},
                                                       {"DESCRICAO_CERTIFICADO", "CARNE BOVINA CONGELADA"},
                                                       {"ESPECIE_VOLUME", "CAIXA"}, {"COMESTIVEL", 1}});
        db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", kNota}, {"NOTA_SAIDA", 555}, {"CODIGO_EMPRESA", 1},
                                                          {"SITUACAO", "I"}, {"CODIGO_CLIENTE", 9901}});
        item(1, 9801, 10, 250.5);
        item(2, 9801, 5, 100);
    }

    void linhaUnica(const QString& tabela, const QString& onde, const test::Values& chave, const QString& valores)
    {
        if (db.count(tabela, onde) == 0)
            db.insert(tabela, chave);
        db.exec(QStringLiteral("UPDATE %1 SET %2%3").arg(tabela, valores, onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde));
    }

    void item(int n, QVariant produto, double quantidade, double peso)
    {
        db.insert(QStringLiteral("ZORVA_MAT.ITEM_NOTA_SERVICO"),
                  {{"ID_ITEM_NOTA_SERVICO", kNota * 10 + n}, {"SEQUENCIAL_NOTA", kNota}, {"SEQUENCIAL_PRODUTO", produto},
                   {"DESCRICAO", "ITEM"}, {"UNIDADE", "KG"}, {"QUANTIDADE", quantidade}, {"PESO", peso}});
    }

    // Opens the dialog for the note, fills it as the user would and presses the button.
    void imprimir(const QString& tipo, const QString& botao, const std::function<void(test::FormDriver&)>& depois = {})
    {
        TF_Rel_Nota_Avulsa_Certificado_Inspecao dialogo;
        dialogo.vCodigoEmpresa = 1;
        dialogo.vSequencialNotaSaida = kNota;
        dialogo.vNotaSaida = 555;
        interacao.onModal(QStringLiteral("F_Rel_Nota_Avulsa_Certificado_Inspecao"), [&](test::FormDriver& f) {
            if (!tipo.isEmpty())
                f.choose(QStringLiteral("rgTipoDocumento"), tipo);
            f.type(QStringLiteral("edGrau2"), QStringLiteral("GRAUS"));
            f.type(QStringLiteral("edHoraLacre"), QStringLiteral("1030"));
            f.type(QStringLiteral("edNumeroLacre"), QStringLiteral("L-778"));
            f.type(QStringLiteral("edMeioTransporte"), QStringLiteral("CAMINHAO BAU"));
            if (preencher)
                preencher(f);
            if (!mensagem.isEmpty())
                interacao.acknowledge(mensagem);
            if (antesDoClique)
                antesDoClique();
            f.click(botao);
            if (depois)
                depois(f);
            f.close();
        });
        dialogo.ShowModal();
        pagina = {dialogo.RDprint1->TamanhoQteLinhas, dialogo.RDprint1->TamanhoQteColunas, dialogo.RDprint1->TamanhoQteLPP,
                  dialogo.RDprint1->FonteTamanhoPadrao};
        if (!pdf.isEmpty())
            dialogo.RDprint1->GravaPdf(pdf);
    }

    // The printed page's line (from 1) at the column (from 1).
    QString naPosicao(int linha, int coluna, int tamanho) const
    {
        const QList<QByteArray> linhas = impressoras.jobs.at(0).raw.split('\n');
        return QString::fromLatin1(linhas.value(linha - 1)).remove(QLatin1Char('\r')).mid(coluna - 1, tamanho);
    }

    test::TestDatabase db;
    test::ScriptedInteraction interacao;
    fakes::FakeSpooler impressoras;
    QString mensagem;
    std::function<void()> antesDoClique;
    std::function<void(test::FormDriver&)> preencher;
    QString pdf;
    std::array<int, 4> pagina{};
};

TEST_F(CertificadoSanitario, CorbandaImpressoNasPosicoesDoFormulario)
{
    imprimir(QStringLiteral("Certificado Sanitário"), QStringLiteral("B_Imprime"));

    ASSERT_EQ(impressoras.jobs.size(), 1u);
    EXPECT_TRUE(impressoras.jobs[0].raw.endsWith("\r\n\f"));
    EXPECT_EQ(pagina, (std::array<int, 4>{64, 160, 8, 17}));
    const QDate hoje = interacao.now().date();
    const QString remetente = db.scalar(QStringLiteral("SELECT RAZAO_SOCIAL FROM ZORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")).toString();
    const struct {
        int linha, coluna;
        QString texto;
    } esperados[] = {
        {38, 25, QStringLiteral("555")},
        {38, 83, QStringLiteral("2")},
        {38, 135, QStringLiteral("5 GRAUS")},
        {41, 34, QStringLiteral("DOURADOS - MS")},
        {41, 101, remetente},
        {42, 103, QStringLiteral("ACOUGUE CENTRAL LTDA")},
        {43, 41, QStringLiteral("FRIGORIFICO MODELO- S.I.F 1234")},
        {44, 33, QStringLiteral("CAMINHAO BAU")},
        {44, 98, QStringLiteral("CAMPO GRANDE - MS")},
        {45, 48, QStringLiteral("10:30")},
        {46, 30, QStringLiteral("L-778")},
        {47, 99, QStringLiteral("03")},
        {51, 68, CompletaEspacosEsquerda(QStringLiteral("DOURADOS"), 24) + QLatin1Char(',')},
        {51, 114, QStringLiteral("%1").arg(hoje.day(), 2, 10, QLatin1Char('0'))},
        {51, 125, NomeMes(hoje.month())},
        {51, 151, QString::number(hoje.year())},
        {20, 5, QStringLiteral("15,00")},
        {20, 35, QStringLiteral("CARNE BOVINA CONGELADA")},
    };
    // The form's printer gets no accents.
    const auto semAcentos = [](QString t) {
        t = t.normalized(QString::NormalizationForm_D);
        t.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
        return t;
    };
    for (const auto& e : esperados)
        EXPECT_EQ(naPosicao(e.linha, e.coluna, int(e.texto.size())), semAcentos(e.texto)) << "line " << e.linha << " column " << e.coluna;
}

// The Pracamelo guide: its totals block (weights and quantities, the typed origin establishment,
// the customer's line, the note's date) under the product lines, on its page.
TEST_F(CertificadoSanitario, GuiaPracameloImpressaNasPosicoesDoFormulario)
{
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET IMPRIME_GUIA_TRANSITO = 'ex_impressao_guia_transito_pracamelo'"));
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET CODIGO_EMPRESA_CERTIFICADO = 'EST 4321' WHERE CODIGO_EMPRESA = 1"));
    db.exec(QStringLiteral("UPDATE ZORVA_MAT.NOTA_SAIDA SET DATA_EMISSAO = :d WHERE SEQUENCIAL_NOTA = :n"),
            {{"d", QDateTime(QDate(2025, 3, 7), QTime(8, 0))}, {"n", kNota}});
    preencher = [](test::FormDriver& f) { f.type(QStringLiteral("edtEstabelecimentoOrigem"), QStringLiteral("ENTREPOSTO NORTE")); };
    imprimir(QStringLiteral("Guia Trânsito"), QStringLiteral("B_Imprime"));

    ASSERT_EQ(impressoras.jobs.size(), 1u);
    EXPECT_EQ(pagina, (std::array<int, 4>{51, 136, 6, 17}));
    const struct {
        int linha, coluna;
        QString texto;
    } esperados[] = {
        {20, 5, QStringLiteral("15,00")},
        {20, 35, QStringLiteral("CARNE BOVINA CONGELADA")},
        {36, 22, QStringLiteral("555")},
        {36, 80, QStringLiteral("2")},
        {38, 22, QStringLiteral("        350,500")},
        {38, 62, QStringLiteral("     15,00")},
        {40, 30, QStringLiteral("DOURADOS - MS")},
        {41, 95, QStringLiteral("ACOUGUE CENTRAL LTDA")},
        {42, 30, QStringLiteral("ENTREPOSTO NORTE")},
        {43, 30, QStringLiteral("ACOUGUE CENTRAL LTDA - EST 4321")},
        {46, 30, QStringLiteral("CAMINHAO BAU")},
        {46, 95, QStringLiteral("CAMPO GRANDE - MS")},
        {47, 30, QStringLiteral("10:30")},
        {47, 70, QStringLiteral("L-778")},
        {47, 120, QStringLiteral("03")},
        {50, 40, CompletaEspacosEsquerda(QStringLiteral("DOURADOS"), 24) + QLatin1Char(',')},
        {50, 70, QStringLiteral("07")},
        {50, 80, QStringLiteral("Marco")},
        {50, 110, QStringLiteral("2025")},
    };
    for (const auto& e : esperados)
        EXPECT_EQ(naPosicao(e.linha, e.coluna, int(e.texto.size())), e.texto) << "line " << e.linha << " column " << e.coluna;
}

TEST_F(CertificadoSanitario, VisualizaNaTelaEEmPdfDoTamanhoDoFormulario)
{
    QTemporaryDir pasta;
    pdf = pasta.filePath(QStringLiteral("certificado.pdf"));
    bool mostrou = false;
    antesDoClique = [&] {
        interacao.onModal(QStringLiteral("F_Preview"), [&](test::FormDriver& p) {
            mostrou = true;
            p.close();
        });
    };
    imprimir(QStringLiteral("Guia Trânsito"), QStringLiteral("B_Visualiza"));
    EXPECT_TRUE(mostrou);
    EXPECT_TRUE(impressoras.jobs.empty());
    // 160 columns at 17 per inch by 64 lines at 8 per inch.
    EXPECT_NEAR(report::testing::pdfPageSize(pdf).width(), 160.0 / 17 * 72, 0.5);
    EXPECT_NEAR(report::testing::pdfPageSize(pdf).height(), 64.0 / 8 * 72, 0.5);
    const QString texto = report::testing::pdfText(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("ACOUGUE CENTRAL LTDA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CARNE BOVINA CONGELADA")));
}

struct CasoRecusa {
    const char* nome;
    const char* tipo;
    const char* configuracao; // UPDATE of the settings, or empty
    const char* nota;         // UPDATE of the note, or empty
    const char* mensagem;
};

class RecusaCertificado : public CertificadoSanitario, public testing::WithParamInterface<CasoRecusa> {};

TEST_P(RecusaCertificado, AvisaENadaImprime)
{
    if (*GetParam().configuracao)
        db.exec(QString::fromUtf8(GetParam().configuracao));
    if (*GetParam().nota)
        db.exec(QString::fromUtf8(GetParam().nota));
    mensagem = QString::fromUtf8(GetParam().mensagem);
    imprimir(QString::fromUtf8(GetParam().tipo), QStringLiteral("B_Imprime"));
    EXPECT_TRUE(impressoras.jobs.empty());
    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RecusaCertificado,
    testing::Values(
        CasoRecusa{"SemTipo", "", "", "", "Informe o tipo de Documento para imprimir!"},
        CasoRecusa{"NotaNaoImpressa", "Certificado Sanitário", "", "UPDATE ZORVA_MAT.NOTA_SAIDA SET SITUACAO = 'D'",
                   "Não há produtos para imprimir!"},
        CasoRecusa{"RotinaDesconhecida", "Certificado Sanitário",
                   "UPDATE ZORVA.CONFIG_ZORVA SET IMPRIME_CERTIFICADO_INSPECAO = 'ex_impressao_certificado_sanitario_outra'", "",
                   "Não foi possível executar a impressão do(s) certificado(s) sanitário!"},
        CasoRecusa{"GuiaSemRotina", "Guia Trânsito", "UPDATE ZORVA.CONFIG_ZORVA SET IMPRIME_GUIA_TRANSITO = NULL", "",
                   "Não foi possível executar a impressão da(s) guia(s) de transito!"}),
    test::CaseName());

struct CasoPagina {
    const char* nome;
    const char* tipo;
    const char* rotina;
    int comestivel;
    std::array<int, 4> pagina;
};

class PaginaDoFormulario : public CertificadoSanitario, public testing::WithParamInterface<CasoPagina> {};

TEST_P(PaginaDoFormulario, PeloNomeDaRotina)
{
    const bool guia = QString::fromUtf8(GetParam().tipo).startsWith(QStringLiteral("Guia"));
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET %1 = :r")
                .arg(guia ? QStringLiteral("IMPRIME_GUIA_TRANSITO") : QStringLiteral("IMPRIME_CERTIFICADO_INSPECAO")),
            {{"r", GetParam().rotina}});
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PRODUTO SET COMESTIVEL = :c"), {{"c", GetParam().comestivel}});
    mensagem = QStringLiteral("Não foi possível executar");
    imprimir(QString::fromUtf8(GetParam().tipo), QStringLiteral("B_Imprime"));
    EXPECT_EQ(pagina, GetParam().pagina);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PaginaDoFormulario,
    testing::Values(
        CasoPagina{"GuiaPadrao", "Guia Trânsito", "ex_outra", 0, {44, 136, 6, 17}},
        CasoPagina{"GuiaKrasoltComestivel", "Guia Trânsito", "ex_impressao_guia_transito_krasolt", 1, {63, 140, 8, 17}},
        CasoPagina{"GuiaKrasoltNaoComestivel", "Guia Trânsito", "ex_impressao_guia_transito_krasolt", 0, {44, 136, 6, 17}},
        CasoPagina{"GuiaQuembre", "Guia Trânsito", "ex_ImpressaoGuiaTransitoQuembreDezuv", 0, {57, 155, 8, 20}},
        CasoPagina{"CertificadoPadrao", "Certificado Sanitário", "ex_outra", 0, {44, 142, 6, 17}},
        CasoPagina{"CertificadoPelvora", "Certificado Sanitário", "ex_impressao_certificado_sanitario_pelvora", 0,
                   {48, 136, 6, 17}}),
    test::CaseName());

TEST(RemoveChar, QuebrasViramBrancos)
{
    EXPECT_EQ(TF_Rel_Nota_Avulsa_Certificado_Inspecao::RemoveChar(QStringLiteral("A\r\nB")), QStringLiteral("A  B"));
}

struct CasoDiversos {
    const char* nome;
    const char* consignatario;
    const char* destino;
    bool diversos;
};

class Diversos : public CertificadoSanitario, public testing::WithParamInterface<CasoDiversos> {};

TEST_P(Diversos, SoComConsignatarioECidadeDiferentes)
{
    TF_Rel_Nota_Avulsa_Certificado_Inspecao dialogo;
    dialogo.Q_Relatorio->ParamByName(QStringLiteral("NOTA_SAIDA")).SetValue(kNota);
    dialogo.Q_Relatorio->Open();
    dialogo.Consignatario_Ini = QString::fromUtf8(GetParam().consignatario);
    dialogo.Destino_Ini = QString::fromUtf8(GetParam().destino);
    dialogo.VerificaDiversos();
    EXPECT_EQ(dialogo.ImprimeDiversos, GetParam().diversos);
    dialogo.Consignatario_Ini = dialogo.Consignatario_Fim;
    dialogo.VerificaDiversos();
    EXPECT_EQ(dialogo.ImprimeDiversos, GetParam().diversos) << "only the first check counts";
}

INSTANTIATE_TEST_SUITE_P(Casos, Diversos,
                         testing::Values(CasoDiversos{"OutroConsignatarioOutraCidade", "OUTRO CLIENTE", "DOURADOS - MS", true},
                                         CasoDiversos{"OutroConsignatarioMesmaCidade", "OUTRO CLIENTE", "CAMPO GRANDE - MS", false},
                                         CasoDiversos{"MesmoConsignatario", "ACOUGUE CENTRAL LTDA", "DOURADOS - MS", false}),
                         test::CaseName());

} // namespace
} // namespace zorva::edoc_test
