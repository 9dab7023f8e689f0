// Os documentos que acompanham o CT-e: quais dos quatro tipos existem para os CT-es da chave 16,
// a trava dos CT-es não autorizados em emissão normal, e contratos e declarações preenchidos um
// CT-e por vez pela chave 17, cada um no seu arquivo "<nome>-<id>".
#include "FakeDocumentEngine.h"
#include "ModelosFixture.h"

#include "edoc/eDoc/U_eDoc.h"
#include "edoc/printing/U_eDocImpressaoDocumentos.h"
#include "interaction/FormDriver.h"
#include "main/CaseName.h"
#include "platform/office/OfficeDocument.h"
#include "platform/office/SimpleDocument.h"
#include "platform/report/Report.h"
#include "platform/ui/StdCtrls.h"
#include "dbside/demo/DemoCte.h"
#include "shell/U_FuncoesBD.h"

#include <QDir>

namespace zorva::edoc_test {
namespace {

constexpr int kModeloContrato = 13;
constexpr int kModeloDeclaracao = 14;
constexpr qint64 kRemetente = 500;
constexpr qint64 kSubcontratado = 800;

class ImpressaoDocumentos : public ModelosFixture {
protected:
    ImpressaoDocumentos()
    {
        const QString sqlChave17 = QStringLiteral(
            "SELECT NUMERO_DOCUMENTO, ID_CTE FROM ZORVA_FIS.CTE\n"
            " WHERE ID_CTE IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 17)");
        modelo(kModeloContrato, QStringLiteral("Contrato"), QStringLiteral("contrato.docx"),
               QStringLiteral("Contrato do CT-e <<NUMERO_DOCUMENTO>>"));
        consultaModelo(30, kModeloContrato, QStringLiteral("CONTRATO"), sqlChave17);
        modelo(kModeloDeclaracao, QStringLiteral("Declaração"), QStringLiteral("declaracao.odt"),
               QStringLiteral("Declaração do CT-e <<NUMERO_DOCUMENTO>> (<<ID_CTE>>)"));
        consultaModelo(40, kModeloDeclaracao, QStringLiteral("DECLARACAO"), sqlChave17);
        db.insert(QStringLiteral("ZORVA_VEN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}, {"ID_MODELO_DOCUMENTO_CONTRATO", kModeloContrato}});
        db.insert(QStringLiteral("ZORVA_VEN.DOCUMENTOS_TRANSPORTADORA"),
                  {{"CODIGO_EMPRESA", 1}, {"ID_ENTIDADE", kRemetente}, {"ID_MODELO_DOCUMENTO", kModeloDeclaracao}});
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"),
                  {{"ID_ENTIDADE", 80}, {"CODIGO_ENTIDADE", kSubcontratado}, {"CPF_CNPJ", "99.888.777/0001-66"}});
        db.insert(QStringLiteral("ZORVA_VEN.TRANSPORTADORA"), {{"SEQUENCIAL_TRANSPORTADORA", 8}, {"ID_ENTIDADE", 80}});
        tela = std::make_unique<TF_eDocImpressaoDocumentos>();
        F_eDocImpressaoDocumentos = tela.get();
        tela->DiretorioTemp = pasta.path() + QStringLiteral("/");
    }
    ~ImpressaoDocumentos() override
    {
        tela.reset();
        F_eDocImpressaoDocumentos = nullptr;
        if (F_eDoc == gerenciador.get())
            F_eDoc = nullptr;
    }

    void modelo(int id, const QString& descricao, const QString& arquivo, const QString& texto)
    {
        const QByteArray documento = arquivo.endsWith(QLatin1String(".odt")) ? office::simpleOdt({{texto}})
                                                                             : office::simpleDocx({{texto}});
        db.insert(QStringLiteral("ZORVA.MODELO_DOCUMENTO"),
                  {{"ID_MODELO_DOCUMENTO", id}, {"DESCRICAO", descricao}, {"TIPO", "D"}, {"MODELO", documento},
                   {"NOME_ARQUIVO", arquivo}, {"ID_GRUPO_DOCUMENTO_PASTA", 1}});
    }

    // Um CT-e numa viagem subcontratada, com carta frete e abastecimento.
    void cteCompleto(qint64 id, int numero, const QString& situacao = QStringLiteral("A"), int forma = 1)
    {
        cte(id, numero, situacao, forma);
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SUBCONTRATADO_ID_ENTIDADE = :s WHERE ID_CTE = :id"),
                {{"s", kSubcontratado}, {"id", id}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM"), {{"ID_CTE_VIAGEM", id}, {"SUBCONTRATACAO", 1}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO"), {{"ID_CTE_PEDIDO", id}, {"ID_CTE_VIAGEM", id}, {"ID_CTE", id}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_CARTA_FRETE"), {{"SEQUENCIAL_CARTA_FRETE", id}, {"NUMERO_CARTA_FRETE", numero}, {"ID_CTE", id}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_ABASTECIMENTO"), {{"ID_CTE_VIAGEM_ABASTECIMENTO", id}, {"ID_CTE_VIAGEM", id}});
    }

    void entrega(const QList<qint64>& ids)
    {
        LimpaClausulaIn(kChaveCtesDocumentos);
        for (qint64 id : ids)
            GravaClausulaIn(kChaveCtesDocumentos, double(id));
    }

    void mostra()
    {
        tela->Show();
    }

    QString marcados() const
    {
        QStringList lista;
        for (ui::TCheckBox* caixa : {tela->chkContrato, tela->chkDeclaracao, tela->chkCartaFrete, tela->chkAbastecimento})
            if (caixa->isEnabled() && caixa->isChecked())
                lista << caixa->objectName().mid(3);
        return lista.join(QChar(u','));
    }

    // A tela do gerenciador, que imprime a carta frete e o abastecimento.
    void comGerenciador()
    {
        gerenciador = std::make_unique<TF_eDoc>();
        F_eDoc = gerenciador.get();
    }

    std::unique_ptr<TF_eDocImpressaoDocumentos> tela;
    std::unique_ptr<TF_eDoc> gerenciador;
};

// ---- os tipos que existem ----

struct Tipos {
    const char* nome;
    const char* ajuste; // SQL sobre o CT-e 9101 completo
    const char* marcados;
};

class TiposDeDocumento : public ImpressaoDocumentos, public testing::WithParamInterface<Tipos> {};

TEST_P(TiposDeDocumento, CadaTipoPresenteHabilitaEMarcaASuaCaixa)
{
    cteCompleto(9101, 701);
    if (*GetParam().ajuste)
        db.exec(QString::fromUtf8(GetParam().ajuste));
    entrega({9101});
    mostra();
    EXPECT_EQ(marcados(), QString::fromUtf8(GetParam().marcados));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TiposDeDocumento,
    testing::Values(
        Tipos{"todos", "", "Contrato,Declaracao,CartaFrete,Abastecimento"},
        Tipos{"viagemPropria", "UPDATE ZORVA_FIS.CTE_VIAGEM SET SUBCONTRATACAO = 0", "Declaracao,CartaFrete,Abastecimento"},
        Tipos{"subcontratadoEmpresaPropria", "UPDATE ZORVA_VEN.ENTIDADE SET CPF_CNPJ = '11.222.333/0001-81'",
              "Declaracao,Abastecimento"},
        Tipos{"substituido", "INSERT INTO ZORVA_FIS.CTE (ID_CTE, ID_CTE_SUBSTITUIDO) VALUES (9999, 9101)",
              "Contrato,CartaFrete,Abastecimento"},
        Tipos{"complementar", "UPDATE ZORVA_FIS.CTE SET TIPO_CTE = 1", "Abastecimento"},
        Tipos{"outroTomador", "UPDATE ZORVA_FIS.CTE SET TOMADOR_PAPEL = 4", "Contrato,CartaFrete,Abastecimento"},
        Tipos{"usuarioForaDoGrupo", "DELETE ZORVA.GRUPO_DOCUMENTO_USUARIO", "CartaFrete,Abastecimento"},
        Tipos{"semViagem", "DELETE ZORVA_FIS.CTE_VIAGEM_PEDIDO", "Declaracao,CartaFrete"}),
    zorva::test::CaseName());

// ---- a trava da autorização ----

struct Autorizacao {
    const char* nome;
    const char* situacao;
    int forma;
    bool bloqueia;
};

class TravaDaAutorizacao : public ImpressaoDocumentos, public testing::WithParamInterface<Autorizacao> {};

TEST_P(TravaDaAutorizacao, SoOCteNaoAutorizadoEmEmissaoNormalParaOClique)
{
    comGerenciador();
    cteCompleto(9101, 701);
    cteCompleto(9102, 702, QString::fromUtf8(GetParam().situacao), GetParam().forma);
    entrega({9101, 9102});
    mostra();
    tela->chkContrato->setChecked(false);
    tela->chkDeclaracao->setChecked(false);
    tela->chkAbastecimento->setChecked(false);
    if (GetParam().bloqueia) {
        ui.answer(ui::mrOk, QStringLiteral("O CT-e 702 Não esta com situação Autorizada! Por favor Verifique."));
    } else {
        // The freight letter follows, for the CT-es ticked on the manager screen: none here, so it
        // warns and ends the run quietly.
        ui.answer(ui::mrOk, QStringLiteral("Nenhum Documento Selecionado para ser Impresso!"));
    }
    test::FormDriver(*tela).click(QStringLiteral("B_Imprime"));
    EXPECT_TRUE(ui.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Casos, TravaDaAutorizacao,
                         testing::Values(Autorizacao{"autorizado", "A", 1, false},
                                         Autorizacao{"processandoNormal", "P", 1, true},
                                         Autorizacao{"digitacaoNormal", "D", 1, true},
                                         Autorizacao{"contingenciaEpec", "P", 4, false},
                                         Autorizacao{"contingenciaFsda", "D", 5, false}),
                         zorva::test::CaseName());

TEST_F(ImpressaoDocumentos, NenhumTipoMarcadoAvisa)
{
    cteCompleto(9101, 701);
    entrega({9101});
    mostra();
    for (ui::TCheckBox* caixa : {tela->chkContrato, tela->chkDeclaracao, tela->chkCartaFrete, tela->chkAbastecimento})
        caixa->setChecked(false);
    ui.answer(ui::mrOk, QStringLiteral("É Necessário Informar um Tipo de Documento!"));
    test::FormDriver(*tela).click(QStringLiteral("B_Visualiza"));
    EXPECT_TRUE(ui.scriptDone());
}

// ---- contratos e declarações ----

TEST_F(ImpressaoDocumentos, CadaContratoEDeclaracaoSaiDoSeuArquivoComOCteDaChave17)
{
    cteCompleto(9101, 701);
    cteCompleto(9102, 702);
    entrega({9101, 9102});
    mostra();
    tela->chkCartaFrete->setChecked(false);
    tela->chkAbastecimento->setChecked(false);
    ui.acknowledge(QStringLiteral("Processo Concluído!"));
    test::FormDriver(*tela).click(QStringLiteral("B_Visualiza"));
    EXPECT_TRUE(ui.scriptDone());
    const QStringList esperados{arquivo(QStringLiteral("contrato-9101.docx")), arquivo(QStringLiteral("declaracao-9101.odt")),
                                arquivo(QStringLiteral("contrato-9102.docx")), arquivo(QStringLiteral("declaracao-9102.odt"))};
    EXPECT_EQ(ui.opened(), esperados);
    EXPECT_EQ(office::OfficeDocument::load(esperados[0]).text(), QStringLiteral("Contrato do CT-e 701"));
    EXPECT_EQ(office::OfficeDocument::load(esperados[3]).text(), QStringLiteral("Declaração do CT-e 702 (9102)"));
    EXPECT_EQ(tela->cont, 4);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 17")).toLongLong(), 9102);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.CLAUSULA_IN"), QStringLiteral("CHAVE = 17")), 1);
    // The shown copies live as long as the screen; its release deletes them, as printing does.
    tela.reset();
    F_eDocImpressaoDocumentos = nullptr;
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty()) << QDir(pasta.path()).entryList(QDir::Files).join(' ').toStdString();
}

TEST_F(ImpressaoDocumentos, ContratoEmLayoutDeRelatorioSaiComOsDetalhesDoMestre)
{
    report::Report layout;
    layout.dataset = QStringLiteral("CONTRATO");
    layout.detail().height = 8;
    auto& numero = layout.detail().add<report::FieldItem>(QStringLiteral("NUMERO"));
    numero.dataset = QStringLiteral("CONTRATO");
    numero.field = QStringLiteral("NUMERO_DOCUMENTO");
    numero.setGeometry(0, 0, 40, 6);
    auto& itens = layout.addSubDetail(QStringLiteral("Itens"), QStringLiteral("ITENS"));
    itens.detail.height = 8;
    auto& cidade = itens.detail.add<report::FieldItem>(QStringLiteral("CIDADE"));
    cidade.dataset = QStringLiteral("ITENS");
    cidade.field = QStringLiteral("EMITENTE_CIDADE");
    cidade.setGeometry(10, 0, 60, 6);
    db.exec(QStringLiteral("UPDATE ZORVA.MODELO_DOCUMENTO SET TIPO = 'R', MODELO = :m WHERE ID_MODELO_DOCUMENTO = :id"),
            {{"m", layout.saveTemplate()}, {"id", kModeloContrato}});
    consultaModelo(31, kModeloContrato, QStringLiteral("ITENS"),
                   QStringLiteral("SELECT EMITENTE_CIDADE FROM ZORVA_FIS.CTE WHERE ID_CTE = :ID_CTE"), 30);
    cteCompleto(9101, 701);
    entrega({9101});
    mostra();
    tela->chkDeclaracao->setChecked(false);
    tela->chkCartaFrete->setChecked(false);
    tela->chkAbastecimento->setChecked(false);
    QStringList textos;
    guardaVisualizacao(textos);
    ui.acknowledge(QStringLiteral("Processo Concluído!"));
    test::FormDriver(*tela).click(QStringLiteral("B_Visualiza"));
    EXPECT_EQ(textos, (QStringList{QStringLiteral("701"), QStringLiteral("JOINVILLE")}));
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(ImpressaoDocumentos, ImpressaoUsaAImpressoraAtualUmaViaEApagaAsCopias)
{
    test::FakeDocumentEngine motor;
    test::FakePrintQueue fila;
    motor.documentText = QStringLiteral("<<NUMERO_DOCUMENTO>> <<ID_CTE>>");
    cteCompleto(9101, 701);
    entrega({9101});
    mostra();
    tela->chkCartaFrete->setChecked(false);
    tela->chkAbastecimento->setChecked(false);
    ui.acknowledge(QStringLiteral("Processo Concluído!"));
    test::FormDriver(*tela).click(QStringLiteral("B_Imprime"));
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(motor.calls.filter(QStringLiteral("print")), (QStringList{QStringLiteral("print 1  x1"), QStringLiteral("print 2  x1")}));
    EXPECT_EQ(motor.textOf(2), QStringLiteral("701 9101"));
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ImpressaoDocumentos, SemProcessadorDeTextoAvisaPorDocumentoEAindaImprimeACartaFrete)
{
    test::FakeDocumentEngine motor;
    motor.isAvailable = false;
    comGerenciador();
    cteCompleto(9101, 701);
    entrega({9101});
    mostra();
    tela->chkAbastecimento->setChecked(false);
    ui.answer(ui::mrOk, QStringLiteral("Não existe nenhum Software necessário"));
    ui.answer(ui::mrOk, QStringLiteral("Não existe nenhum Software necessário"));
    // The freight letter is still attempted (no CT-e is ticked on the manager screen here).
    ui.answer(ui::mrOk, QStringLiteral("Nenhum Documento Selecionado para ser Impresso!"));
    test::FormDriver(*tela).click(QStringLiteral("B_Visualiza"));
    EXPECT_TRUE(ui.scriptDone());
}

} // namespace
} // namespace zorva::edoc_test

namespace zorva::edoc_test {
namespace {

// A instalação de demonstração inteira: a declaração do tomador sai para um CT-e autorizado.
TEST(ImpressaoDocumentosDemo, ADeclaracaoDoTomadorSaiParaUmCteDaDemonstracao)
{
    test::TestDatabase db;
    test::ScriptedInteraction ui;
    db.loadDemoData();
    db.loadCteDemoData();
    dbside::loadModelosDemoData(db);
    const qint64 id = db.scalar(QStringLiteral("SELECT MIN(ID_CTE) FROM ZORVA_FIS.CTE WHERE SITUACAO = 'A' AND TIPO_CTE = 0"))
                          .toLongLong();
    ASSERT_GT(id, 0);
    QTemporaryDir pasta;
    TF_eDocImpressaoDocumentos tela;
    tela.DiretorioTemp = pasta.path() + QStringLiteral("/");
    LimpaClausulaIn(kChaveCtesDocumentos);
    GravaClausulaIn(kChaveCtesDocumentos, double(id));
    tela.Show();
    ASSERT_TRUE(tela.chkDeclaracao->isEnabled());
    tela.chkCartaFrete->setChecked(false);
    tela.chkAbastecimento->setChecked(false);
    tela.chkContrato->setChecked(false);
    ui.acknowledge(QStringLiteral("Processo Concluído!"));
    test::FormDriver(tela).click(QStringLiteral("B_Visualiza"));
    ASSERT_EQ(ui.opened().size(), 1);
    EXPECT_EQ(ui.opened().at(0), pasta.path() + QStringLiteral("/declaracao_tomador-%1.docx").arg(id));
    const QString texto = office::OfficeDocument::load(ui.opened().at(0)).text();
    EXPECT_TRUE(texto.contains(QStringLiteral("TRANSPORTADORA DEMONSTRAÇÃO LTDA"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("<<")));
}

} // namespace
} // namespace zorva::edoc_test
