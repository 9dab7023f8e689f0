// A tela de impressão de modelos: quem pode rodar um modelo, os controles dos parâmetros, o
// relatório com parâmetros tipados até o PDF, os documentos .docx e .odt preenchidos uma cópia
// por linha mestre, a impressão com a espera na fila, e as entradas ruins que param tudo com uma
// mensagem que nomeia o modelo e o campo.
#include "FakeDocumentEngine.h"
#include "ModelosFixture.h"

#include "edoc/printing/U_ImprimeDocumento.h"
#include "interaction/FormDriver.h"
#include "main/CaseName.h"
#include "platform/db/Query.h"
#include "shell/C_PesquisaGlobal5.h"
#include "platform/office/OfficeDocument.h"
#include "platform/ui/Abort.h"
#include "platform/office/SimpleDocument.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <QDir>
#include <QStandardPaths>

namespace zorva::edoc_test {
namespace {

class ImprimeDocumento : public ModelosFixture {
protected:
    ImprimeDocumento()
    {
        tela = std::make_unique<TF_ImprimeDocumento>();
        F_ImprimeDocumento = tela.get();
        tela->DiretorioTemp = pasta.path() + QStringLiteral("/");
        tela->Show();
    }
    ~ImprimeDocumento() override
    {
        tela.reset();
        F_ImprimeDocumento = nullptr;
    }

    void escolhe(const QString& codigo)
    {
        tela->edtDocumento->clear();
        test::FormDriver f(*tela);
        f.type(QStringLiteral("edtDocumento"), codigo);
        f.pressKey(Qt::Key_Tab);
    }

    template <class T>
    T* controle(const QString& nome) const
    {
        return tela->gbParametros->findChild<T*>(nome);
    }

    QStringList chave(int chave)
    {
        db::Query consulta(db.connection(), QStringLiteral("SELECT CARACTER FROM ZORVA.CLAUSULA_IN WHERE CHAVE = :c ORDER BY CARACTER"));
        consulta.bind(QStringLiteral("c"), chave);
        consulta.exec();
        QStringList linhas;
        while (consulta.next())
            linhas << consulta.value(0).toString();
        return linhas;
    }

    std::unique_ptr<TF_ImprimeDocumento> tela;
};

// ---- quem pode rodar o modelo ----

struct Acesso {
    const char* nome;
    const char* usuarioDoGrupo;
    bool acha;
};

class AcessoAoModelo : public ImprimeDocumento, public testing::WithParamInterface<Acesso> {};

TEST_P(AcessoAoModelo, SoOUsuarioDoGrupoDaPastaRodaOModelo)
{
    db.exec(QStringLiteral("DELETE ZORVA.GRUPO_DOCUMENTO_USUARIO"));
    db.insert(QStringLiteral("ZORVA.GRUPO_DOCUMENTO_USUARIO"), {{"ID_GRUPO_DOCUMENTO", 1}, {"USUARIO", GetParam().usuarioDoGrupo}});
    if (!GetParam().acha)
        ui.acknowledge(QStringLiteral("Atenção! Documento não localizado. Por favor verifique."));
    escolhe(QStringLiteral("1"));
    EXPECT_EQ(tela->lblDocumento->Caption(),
              GetParam().acha ? QStringLiteral("Contrato de Prestação de Serviço de Transporte") : QStringLiteral("<Nenhum>"));
    EXPECT_EQ(controle<ui::TEdit>(QStringLiteral("CONTRATADO")) != nullptr, GetParam().acha);
    EXPECT_TRUE(ui.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Casos, AcessoAoModelo,
                         testing::Values(Acesso{"mesmoUsuario", "DEMO", true},
                                         // Igualdade: o sublinhado não casa com qualquer letra.
                                         Acesso{"sublinhadoNaoCasa", "D_MO", false},
                                         Acesso{"outroUsuario", "OUTRO", false}),
                         zorva::test::CaseName());

// ---- controles dos parâmetros ----

TEST_F(ImprimeDocumento, CadaParametroGanhaOSeuControleMenosOInterno)
{
    db.insert(QStringLiteral("ZORVA.MODELO_DOCUMENTO_PARAMETRO"),
              {{"ID_MODELO_DOCUMENTO_PARAMETRO", 90}, {"ID_MODELO_DOCUMENTO", 1}, {"NOME", "EMPRESA"}, {"TIPO", "Numérico"},
               {"VALOR_DEFAULT", "1"}, {"ORDEM", 4}, {"PARAMETRO_INTERNO", 1}});
    escolhe(QStringLiteral("1"));
    auto* contratado = controle<ui::TEdit>(QStringLiteral("CONTRATADO"));
    auto* valor = controle<ui::TEdit>(QStringLiteral("VALOR"));
    auto* data = controle<ui::TcxDateEdit>(QStringLiteral("DATA_CONTRATO"));
    ASSERT_TRUE(contratado && valor && data);
    EXPECT_EQ(valor->text(), QStringLiteral("0"));
    EXPECT_EQ(valor->Tag, 2);
    EXPECT_EQ(data->Date(), ui::Now().date());
    EXPECT_EQ(controle<ui::TLabel>(QStringLiteral("lblVALOR"))->Caption(), QStringLiteral("Valor do frete"));
    EXPECT_EQ(controle<QWidget>(QStringLiteral("EMPRESA")), nullptr) << "internal parameter";

    // O mesmo código digitado de novo mantém os valores; entrar e sair sem digitar os refaz.
    test::FormDriver f(*tela);
    f.type(QStringLiteral("VALOR"), QStringLiteral("10"));
    tela->edtDocumento->clear();
    f.type(QStringLiteral("edtDocumento"), QStringLiteral("1"));
    f.pressKey(Qt::Key_Tab);
    EXPECT_EQ(controle<ui::TEdit>(QStringLiteral("VALOR"))->text(), QStringLiteral("010"));
    tela->edtDocumentoEnter(tela->edtDocumento);
    tela->edtDocumentoExit(tela->edtDocumento);
    EXPECT_EQ(controle<ui::TEdit>(QStringLiteral("VALOR"))->text(), QStringLiteral("0"));
    EXPECT_TRUE(tela->AntigoDocumento.isEmpty());

    escolhe(QStringLiteral("2"));
    auto* lista = controle<ui::TMemo>(QStringLiteral("NUMEROS"));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->height(), 50);
    EXPECT_EQ(controle<ui::TEdit>(QStringLiteral("CONTRATADO")), nullptr) << "the previous model's controls are gone";
}

TEST_F(ImprimeDocumento, ParametroComPesquisaMostraADescricaoDoCodigoDigitado)
{
    consultaModelo(50, 1, QStringLiteral("EMPRESAS"),
                   QStringLiteral("SELECT CODIGO_EMPRESA \"Código\", RAZAO_SOCIAL FROM ZORVA_FIS.EMPRESA"));
    db.exec(QStringLiteral("UPDATE ZORVA.MODELO_DOCUMENTO_QUERY SET PESQUISA = 1 WHERE ID_MODELO_DOCUMENTO_QUERY = 50"));
    db.insert(QStringLiteral("ZORVA.MODELO_DOCUMENTO_PARAMETRO"),
              {{"ID_MODELO_DOCUMENTO_PARAMETRO", 91}, {"ID_MODELO_DOCUMENTO", 1}, {"NOME", "EMPRESA"}, {"LABEL", "Empresa"},
               {"TIPO", "Caracter"}, {"TAMANHO", 60}, {"ORDEM", 5}, {"PESQUISA_DESCRICAO", 1},
               {"ID_MODELO_DOCUMENTO_QUERY", 50}});
    escolhe(QStringLiteral("1"));
    ASSERT_NE(controle<ui::TSpeedButton>(QStringLiteral("psqEMPRESA")), nullptr);
    test::FormDriver f(*tela);
    f.type(QStringLiteral("EMPRESA"), QStringLiteral("1"));
    f.focus(QStringLiteral("VALOR"));
    EXPECT_EQ(controle<ui::TLabel>(QStringLiteral("lblPsqEMPRESA"))->Caption(), QStringLiteral("TRANSPORTADORA DEMONSTRAÇÃO LTDA"));
    f.type(QStringLiteral("EMPRESA"), QStringLiteral("9"));
    f.focus(QStringLiteral("VALOR"));
    EXPECT_EQ(controle<ui::TLabel>(QStringLiteral("lblPsqEMPRESA"))->Caption(), QString());
}

// As linhas de uma coluna da consulta da pesquisa aberta.
QStringList coluna(db::Dataset& consulta, int indice)
{
    QStringList valores;
    for (consulta.First(); !consulta.Eof(); consulta.Next())
        valores << consulta.Fields(indice).AsString();
    consulta.First();
    return valores;
}

TEST_F(ImprimeDocumento, PesquisaDeModelosListaSoOsDoUsuarioEEscolheUm)
{
    db.insert(QStringLiteral("ZORVA.GRUPO_DOCUMENTO_PASTA"), {{"ID_GRUPO_DOCUMENTO_PASTA", 2}, {"ID_GRUPO_DOCUMENTO", 2}});
    db.insert(QStringLiteral("ZORVA.GRUPO_DOCUMENTO_USUARIO"), {{"ID_GRUPO_DOCUMENTO", 2}, {"USUARIO", "OUTRO"}});
    db.insert(QStringLiteral("ZORVA.MODELO_DOCUMENTO"),
              {{"ID_MODELO_DOCUMENTO", 20}, {"DESCRICAO", "De outro grupo"}, {"TIPO", "D"}, {"ID_GRUPO_DOCUMENTO_PASTA", 2}});
    QStringList codigos;
    ui.onModal(QStringLiteral("F_PesquisaGlobal5"), [&codigos](test::FormDriver& f) {
        codigos = coluna(*F_PesquisaGlobal5->Query, 0);
        f.click(QStringLiteral("B_OK"));
    });
    test::FormDriver(*tela).click(QStringLiteral("btnDocumento"));
    codigos.sort();
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(tela->edtDocumento->text(), QStringLiteral("1"));
    EXPECT_NE(controle<ui::TEdit>(QStringLiteral("CONTRATADO")), nullptr);
}

TEST_F(ImprimeDocumento, PesquisaDaListaUsaOValorDosOutrosParametrosLigadoComoValor)
{
    cte(9001, 501);
    cte(9002, 502);
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET EMITENTE_CIDADE = 'BLUMENAU' WHERE ID_CTE = 9002"));
    consultaModelo(60, 2, QStringLiteral("PESQUISA_CTE"),
                   QStringLiteral("SELECT NUMERO_DOCUMENTO, EMITENTE_CIDADE FROM ZORVA_FIS.CTE WHERE EMITENTE_CIDADE = :CIDADE"));
    db.exec(QStringLiteral("UPDATE ZORVA.MODELO_DOCUMENTO_QUERY SET PESQUISA = 1 WHERE ID_MODELO_DOCUMENTO_QUERY = 60"));
    db.exec(QStringLiteral("UPDATE ZORVA.MODELO_DOCUMENTO_PARAMETRO SET PESQUISA_DESCRICAO = 1, ID_MODELO_DOCUMENTO_QUERY = 60 "
                           "WHERE NOME = 'NUMEROS'"));
    db.insert(QStringLiteral("ZORVA.MODELO_DOCUMENTO_PARAMETRO"),
              {{"ID_MODELO_DOCUMENTO_PARAMETRO", 92}, {"ID_MODELO_DOCUMENTO", 2}, {"NOME", "CIDADE"}, {"LABEL", "Cidade"},
               {"TIPO", "Caracter"}, {"TAMANHO", 100}, {"ORDEM", 2}});
    escolhe(QStringLiteral("2"));
    test::FormDriver f(*tela);
    f.type(QStringLiteral("CIDADE"), QStringLiteral("BLUMENAU' OR '1'='1"));
    QStringList numeros;
    ui.onModal(QStringLiteral("F_PesquisaGlobal5"), [&numeros](test::FormDriver& d) {
        numeros = coluna(*F_PesquisaGlobal5->Query, 0);
        d.close();
    });
    f.click(QStringLiteral("psqNUMEROS"));
    EXPECT_TRUE(numeros.isEmpty()) << "the typed value is bound, never spliced";

    controle<ui::TEdit>(QStringLiteral("CIDADE"))->setText(QStringLiteral("BLUMENAU"));
    controle<ui::TMemo>(QStringLiteral("NUMEROS"))->setText(QStringLiteral("501"));
    ui.onModal(QStringLiteral("F_PesquisaGlobal5"), [&numeros](test::FormDriver& d) {
        numeros = coluna(*F_PesquisaGlobal5->Query, 0);
        d.click(QStringLiteral("B_OK"));
    });
    f.click(QStringLiteral("psqNUMEROS"));
    EXPECT_EQ(numeros, QStringList{QStringLiteral("502")});
    EXPECT_EQ(controle<ui::TMemo>(QStringLiteral("NUMEROS"))->Lines(), (QStringList{QStringLiteral("501"), QStringLiteral("502")}));
    EXPECT_EQ(chave(7730001), QStringList{QStringLiteral("501")}) << "the lists are written before the search opens";
}

// ---- relatório ----

TEST_F(ImprimeDocumento, RelatorioComParametrosTipadosSaiNoPdf)
{
    const QString pdf = arquivo(QStringLiteral("contrato.pdf"));
    escolhe(QStringLiteral("1"));
    test::FormDriver f(*tela);
    f.type(QStringLiteral("CONTRATADO"), QStringLiteral("Transportes Boa Viagem"));
    controle<ui::TEdit>(QStringLiteral("VALOR"))->setText(QStringLiteral("1500,50"));
    controle<ui::TcxDateEdit>(QStringLiteral("DATA_CONTRATO"))->setDate(QDate(2024, 3, 5));
    ui.confirmPrintToFile(pdf);
    f.click(QStringLiteral("B_Imprime"));
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("CONTRATO DE PRESTAÇÃO DE SERVIÇO DE TRANSPORTE"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("TRANSPORTADORA DEMONSTRAÇÃO LTDA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Transportes Boa Viagem")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1500,50")));
    EXPECT_TRUE(texto.contains(QStringLiteral("05/03/2024")));
    EXPECT_EQ(tela->findChild<QObject*>(QStringLiteral("RBqry_CONTRATO")), nullptr) << "released after the run";
}

TEST_F(ImprimeDocumento, SemTelaOsItensDaListaPreenchemOsControlesDeMesmoNome)
{
    const QString pdf = arquivo(QStringLiteral("semtela.pdf"));
    ui.confirmPrintToFile(pdf);
    tela->ImprimeDocumentoSemTela(1,
                                  parametros({{"CONTRATADO", "Frota Sul"},
                                              {"DATA_CONTRATO", double(QDate(1899, 12, 30).daysTo(QDate(2025, 1, 2)))},
                                              {"NAO_EXISTE", "x"}}),
                                  tela->B_Visualiza);
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Frota Sul"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("02/01/2025"))) << texto.toStdString();
}

TEST_F(ImprimeDocumento, RelatorioVisualizadoNaJanelaDeVisualizacao)
{
    escolhe(QStringLiteral("1"));
    test::FormDriver f(*tela);
    f.type(QStringLiteral("CONTRATADO"), QStringLiteral("Frota Norte"));
    QStringList textos;
    guardaVisualizacao(textos);
    f.click(QStringLiteral("B_Visualiza"));
    EXPECT_TRUE(textos.contains(QStringLiteral("Frota Norte"))) << textos.join(QChar(u'|')).toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("TRANSPORTADORA DEMONSTRAÇÃO LTDA")));
    EXPECT_TRUE(ui.scriptDone());
}

// The model row cannot be read when the run starts (deleted after it was chosen, or its table
// unreadable): the run stops with the message and nothing is shown.
struct ModeloIlegivel {
    const char* nome;
    const char* sql;
};

class ModeloQueNaoSeLe : public ImprimeDocumento, public testing::WithParamInterface<ModeloIlegivel> {};

TEST_P(ModeloQueNaoSeLe, ParaComAMensagemENadaMostra)
{
    escolhe(QStringLiteral("2"));
    controle<ui::TMemo>(QStringLiteral("NUMEROS"))->setText(QStringLiteral("501"));
    db.exec(QString::fromUtf8(GetParam().sql));
    ui.answer(ui::mrOk, QStringLiteral("Problemas ao buscar o modelo. Verifique o cadastro de modelos!"));
    test::FormDriver(*tela).click(QStringLiteral("B_Visualiza"));
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(ui.prompts().back().title, QStringLiteral(".:: Advertência ::."));
    EXPECT_TRUE(ui.opened().isEmpty());
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(ui.messages().contains(QStringLiteral("Processo Concluído!")));
}

INSTANTIATE_TEST_SUITE_P(Casos, ModeloQueNaoSeLe,
                         testing::Values(ModeloIlegivel{"apagadoDepoisDeEscolhido",
                                                        "DELETE ZORVA.MODELO_DOCUMENTO WHERE ID_MODELO_DOCUMENTO = 2"},
                                         ModeloIlegivel{"tabelaIlegivel",
                                                        "ALTER TABLE ZORVA.MODELO_DOCUMENTO RENAME TO MODELO_DOCUMENTO_FORA"}),
                         zorva::test::CaseName());

TEST_F(ImprimeDocumento, SemModeloAvisaENadaRoda)
{
    ui.answer(ui::mrOk, QStringLiteral("Informe um modelo antes !!!"));
    test::FormDriver(*tela).click(QStringLiteral("B_Visualiza"));
    EXPECT_EQ(ui.prompts().at(0).title, QStringLiteral(".:: Advertência ::."));
}

// ---- documentos do processador de texto, com o motor de verdade ----

struct Formato {
    const char* nome;
    QByteArray (*monta)(const office::Paragraphs&);
    const char* arquivo;
    const char* numerado;
};

class DocumentoPreenchido : public ImprimeDocumento, public testing::WithParamInterface<Formato> {};

TEST_P(DocumentoPreenchido, UmaCopiaPorLinhaMestreComOsCamposTrocados)
{
    cte(9001, 501);
    cte(9002, 502);
    db.exec(QStringLiteral("UPDATE ZORVA.MODELO_DOCUMENTO SET MODELO = :m, NOME_ARQUIVO = :a WHERE ID_MODELO_DOCUMENTO = 2"),
            {{"m", GetParam().monta({{QStringLiteral("CT-e <<NUMERO_DOCUMENTO>> de <<RAZAO_"), QStringLiteral("SOCIAL>>"),
                                      QStringLiteral(" em <<cidade>>.")}})},
             {"a", QStringLiteral("..\\modelos\\") + QLatin1String(GetParam().arquivo)}});
    escolhe(QStringLiteral("2"));
    test::FormDriver f(*tela);
    controle<ui::TMemo>(QStringLiteral("NUMEROS"))->setText(QStringLiteral("501\n502"));
    ui.acknowledge(QStringLiteral("Processo Concluído!"));
    f.click(QStringLiteral("B_Visualiza"));

    EXPECT_EQ(chave(7730001), (QStringList{QStringLiteral("501"), QStringLiteral("502")}));
    const QStringList esperados{arquivo(QLatin1String(GetParam().numerado)), arquivo(QLatin1String(GetParam().arquivo))};
    EXPECT_EQ(ui.opened(), esperados);
    EXPECT_EQ(office::OfficeDocument::load(esperados[0]).text(),
              QStringLiteral("CT-e 501 de TRANSPORTADORA DEMONSTRAÇÃO LTDA em JOINVILLE."));
    EXPECT_EQ(office::OfficeDocument::load(esperados[1]).text(),
              QStringLiteral("CT-e 502 de TRANSPORTADORA DEMONSTRAÇÃO LTDA em JOINVILLE."));
    EXPECT_TRUE(ui.scriptDone());

    // A second preview keeps the first one's copies for the desktop program; closing the screen
    // deletes them all, as printing deletes the printed ones.
    ui.acknowledge(QStringLiteral("Processo Concluído!"));
    f.click(QStringLiteral("B_Visualiza"));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 2);
    tela->Close();
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty()) << QDir(pasta.path()).entryList(QDir::Files).join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, DocumentoPreenchido,
                         testing::Values(Formato{"docx", &office::simpleDocx, "declaracao.docx", "declaracao.docx0.docx"},
                                         Formato{"odt", &office::simpleOdt, "declaracao.odt", "declaracao.odt0.odt"}),
                         zorva::test::CaseName());

TEST_F(ImprimeDocumento, SemLibreOfficeAImpressaoDizPorqueENadaSai)
{
    if (!QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()
        || !QStandardPaths::findExecutable(QStringLiteral("libreoffice")).isEmpty())
        GTEST_SKIP() << "LibreOffice is installed here";
    cte(9001, 501);
    ui.confirmPrint(QStringLiteral("Laser"), 1);
    ui.answer(ui::mrOk, QStringLiteral("Não foi possível imprimir o documento: o LibreOffice, que o converte em PDF para a "
                                       "impressora, não está instalado."));
    tela->ImprimeDocumentoSemTela(2, parametros({{"NUMEROS", "501"}}), nullptr);
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
}

// ---- entradas ruins ----

struct EntradaRuim {
    const char* nome;
    int modelo;
    const char* ajuste;       // SQL sobre a base, com :doc ligado ao documento abaixo
    const char* documento;    // texto do .docx do modelo 2, vazio: o da demonstração
    const char* valorParametro;
    const char* mensagem;
};

void PrintTo(const EntradaRuim& c, std::ostream* out)
{
    *out << c.nome;
}

class EntradaRuimParaTudo : public ImprimeDocumento, public testing::WithParamInterface<EntradaRuim> {};

TEST_P(EntradaRuimParaTudo, ComMensagemQueNomeiaOModeloESemNadaPelaMetade)
{
    const EntradaRuim& caso = GetParam();
    cte(9001, 501);
    QByteArray documento = office::simpleDocx({{QString::fromUtf8(caso.documento)}});
    if (QByteArray(caso.documento) == "NAO_ZIP")
        documento = "isto não é um documento";
    if (*caso.ajuste)
        db.exec(QString::fromUtf8(caso.ajuste), {{"doc", documento}});
    ui.answer(ui::mrOk, QString::fromUtf8(caso.mensagem));
    const QString parametro = caso.modelo == 1 ? QStringLiteral("VALOR") : QStringLiteral("NUMEROS");
    EXPECT_THROW(tela->VisualizaDocumentoSemTela(caso.modelo, parametros({{parametro, QString::fromUtf8(caso.valorParametro)}}),
                                                 nullptr),
                 ui::Abort);
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_TRUE(ui.opened().isEmpty());
    EXPECT_FALSE(ui.messages().join(QChar(u'|')).contains(QStringLiteral("Processo Concluído!")));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EntradaRuimParaTudo,
    testing::Values(
        EntradaRuim{"sqlQueFalha", 2, "UPDATE ZORVA.MODELO_DOCUMENTO_QUERY SET COMANDO_SQL = 'SELECT X FROM TABELA_QUE_NAO_EXISTE' "
                                      "WHERE ID_MODELO_DOCUMENTO_QUERY = 2 AND :doc IS NOT NULL",
                    "", "501", "Problemas ao executar a consulta DECLARACAO do modelo 2 - Declaração de Transporte"},
        EntradaRuim{"numeroInvalido", 1, "", "", "doze", "O valor \"doze\" do parâmetro VALOR do modelo 1 - Contrato"},
        EntradaRuim{"naoEZip", 2, "UPDATE ZORVA.MODELO_DOCUMENTO SET MODELO = :doc WHERE ID_MODELO_DOCUMENTO = 2", "NAO_ZIP",
                    "501", "declaracao.docx não é um documento válido"},
        EntradaRuim{"campoSemConsulta", 2, "UPDATE ZORVA.MODELO_DOCUMENTO SET MODELO = :doc WHERE ID_MODELO_DOCUMENTO = 2",
                    "<<RAZAO_SOCIAL>> e <<PLACA>>", "501",
                    "O modelo 2 - Declaração de Transporte tem o campo \"<<PLACA>>\", que nenhuma consulta do modelo retorna."},
        EntradaRuim{"semLinhas", 2, "", "", "999",
                    "O modelo 2 - Declaração de Transporte não encontrou nenhum registro para o documento."}),
    zorva::test::CaseName());

// ---- impressão pelo motor de teste, com a fila ----

class ImpressaoNaFila : public ImprimeDocumento {
protected:
    ImpressaoNaFila()
    {
        motor.documentText = QStringLiteral("<<NUMERO_DOCUMENTO>> <<RAZAO_SOCIAL>> <<CNPJ>> <<DATA_EMISSAO>> <<CIDADE>>");
        cte(9001, 501);
        cte(9002, 502);
    }
    void imprime() { tela->ImprimeDocumentoSemTela(2, parametros({{"NUMEROS", "501\n502"}}), nullptr); }

    test::FakeDocumentEngine motor;
    test::FakePrintQueue fila;
};

TEST_F(ImpressaoNaFila, CadaCopiaEsperaOsSeusTrabalhosSairemDaFila)
{
    fila.polls = 2;
    ui.confirmPrint(QStringLiteral("Laser"), 2);
    ui.acknowledge(QStringLiteral("Processo Concluído!"));
    imprime();
    EXPECT_TRUE(motor.calls.contains(QStringLiteral("print 1 Laser x2")));
    EXPECT_TRUE(motor.calls.contains(QStringLiteral("print 2 Laser x2")));
    EXPECT_EQ(fila.asked.first(), QStringLiteral("Laser:job-1"));
    EXPECT_EQ(ui.slept(), 2 * (500 + 2 * 500));
    EXPECT_EQ(motor.textOf(2), QStringLiteral("502 TRANSPORTADORA DEMONSTRAÇÃO LTDA 11.222.333/0001-81 05/03/2024 JOINVILLE"));
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty()) << "the copies are deleted after printing";
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(ImpressaoNaFila, FilaQueNaoEsvaziaParaComAvisoDepoisDoLimite)
{
    fila.polls = -1;
    ui.confirmPrint(QStringLiteral("Laser"), 1);
    ui.answer(ui::mrOk, QStringLiteral("A impressora Laser não terminou de imprimir a cópia 1 do documento em 120 segundos"));
    imprime();
    EXPECT_TRUE(motor.calls.contains(QStringLiteral("print 1 Laser x1")));
    EXPECT_FALSE(motor.calls.contains(QStringLiteral("print 2 Laser x1")));
    EXPECT_GE(ui.slept(), kEsperaMaximaFila);
    EXPECT_LT(ui.slept(), kEsperaMaximaFila + 2000);
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(ImpressaoNaFila, CopiaQueFalhaParaSemProcessoConcluido)
{
    motor.failPrintOf = QStringLiteral("declaracao.docx0.docx");
    ui.confirmPrint(QStringLiteral("Laser"), 1);
    ui.answer(ui::mrOk, QStringLiteral("falha ao imprimir"));
    imprime();
    EXPECT_FALSE(motor.calls.join(QChar(u'|')).contains(QStringLiteral("print")));
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(ImpressaoNaFila, DialogoCanceladoNaoImprimeNada)
{
    ui.cancelPrint();
    imprime();
    EXPECT_FALSE(motor.calls.join(QChar(u'|')).contains(QStringLiteral("print")));
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(ImpressaoNaFila, SemProcessadorDeTextoAvisa)
{
    motor.isAvailable = false;
    ui.answer(ui::mrOk, QStringLiteral("Não existe nenhum Software necessário para visualizar o documento!\r"
                                       "Verifique a instalação do Microsoft Office ou OpenOffice"));
    imprime();
    EXPECT_TRUE(motor.calls.isEmpty());
    EXPECT_TRUE(ui.scriptDone());
}

} // namespace
} // namespace zorva::edoc_test
