// The import of NF-e keys from a folder of XML files into CT-e 100: what is attached, what the
// summary reports, and the runs that stop early.
#include "test_dialogs_nfe_fixture.h"

#include "cte/U_CteDetalheImportarDoc.h"
#include "cte/U_CteDetalheImportarDocMsg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <utility>

namespace zorva::cte_test {
namespace {

// Writes XML files into a temporary folder, runs the import dialog on it and compares the keys
// stored for CT-e 100 and the texts shown with the expected ones. Apart from the test that picks
// its folder in a file prompt, a test creates its files, states the expected message or summary,
// and then calls importa. Expectations wait in esperas until importa hands them to the script,
// just before the import starts, so they must be stated first. Stored keys are read through a
// separate query, while lista shows whether the import refreshed the editor's list.
const QString kConcluido = QStringLiteral("Processo de Importação de XML concluído com sucesso!");
const QString kDivergencias =
    QStringLiteral("Atenção: Processo de Importação de XML foi concluído com divergências");
const QString kJaImportadas =
    QStringLiteral("As notas Fiscais abaixo já foram importadas anteriormente. Por favor verifique!");
const QString kNaoEncontradas = QStringLiteral("As Notas Fiscais abaixo não foram encontradas. Por favor verifique!");

// An authorised NF-e as the issuer's system files it: the invoice under the processed-invoice
// root, its key in the authorisation protocol.
QByteArray XmlNFe(int numero, const QString& modelo, const QString& chave)
{
    // An empty key leaves out the whole protocol, so the file has a model and a number but no
    // chNFe tag.
    const QString protocolo = chave.isEmpty() ? QString()
                                              : QStringLiteral("<protNFe versao=\"4.00\"><infProt><chNFe>%1</chNFe>"
                                                               "<cStat>100</cStat></infProt></protNFe>")
                                                    .arg(chave);
    // Each single arg call fills the lowest marker left, so the model goes to %1 and the number to
    // %2; the last call fills %3 and %4 together. The number is written plainly in nNF, while the
    // key holds it padded to nine digits.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">\n"
                          "<NFe><infNFe Id=\"NFe%3\" versao=\"4.00\"><ide><cUF>35</cUF><natOp>VENDA</natOp>"
                          "<mod>%1</mod><serie>1</serie><nNF>%2</nNF></ide>"
                          "<det nItem=\"1\"><prod><cProd>1</cProd></prod></det></infNFe></NFe>\n%4</nfeProc>\n")
        .arg(modelo)
        .arg(numero)
        .arg(chave, protocolo)
        .toUtf8();
}

// Gives each test its own empty folder and an open list on CT-e 100, and holds the expectations
// for the next run.
class ImportacaoXml : public NFeDoCte {
protected:
    void SetUp() override
    {
        NFeDoCte::SetUp();
        // The second callback, where the row dialog's tests pass their sender check, stays empty
        // here.
        ConfiguraConsultaDocumentosNFe(lista, atualizacao, {campoCte(), {}});
        lista.ParamByName(QStringLiteral("ID_CTE")).SetValue(100);
        lista.Open();
    }

    // A file of the folder; the sub-folders in its name are created.
    void arquivo(const QString& nome, const QByteArray& conteudo)
    {
        const QString caminho = pasta.filePath(nome);
        // Opening a file for writing does not create its folders, so they are made first.
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        // Opening with WriteOnly empties an existing file, so a test can replace one by using its
        // name again. The file is closed when this method returns, so its content is complete
        // before the import reads it.
        QFile saida(caminho);
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
        saida.write(conteudo);
    }

    // Puts the same number and model in the tags and in the key, so a stored key tells which file
    // it came from.
    void nfe(const QString& nome, int numero, const QString& modelo = QStringLiteral("55"))
    {
        arquivo(nome, XmlNFe(numero, modelo, ChaveNFe(numero, modelo)));
    }

    // Runs the import as the editor's button does, with the range (0 to 0: none) and the
    // folder typed, then `depois` before the dialog is left.
    void importa(qint64 inicial, qint64 final, const QString& caminho,
                 const std::function<void(FormDriver&)>& depois = {})
    {
        script.onModal(QStringLiteral("F_CteDetalheImportarDoc"), [&](FormDriver& f) {
            auto& dialogo = static_cast<TF_CteDetalheImportarDoc&>(f.form());
            // The dialog opens with the range switched on, so one click switches it off. Only 0 to
            // 0 does this: 0 to 3 keeps the range on and reaches the check of the first number.
            if (inicial == 0 && final == 0)
                f.click(QStringLiteral("chkNumeroNota"));
            dialogo.edtNumeroInicial->setValue(double(inicial));
            dialogo.edtNumeroFinal->setValue(double(final));
            f.type(QStringLiteral("edtCaminho"), caminho);
            // The queue is emptied as it is taken, so a second run in the same test does not
            // repeat old expectations. They are registered before B_Grava is clicked because the
            // prompts appear during that click.
            for (const auto& espera : std::exchange(esperas, {}))
                espera();
            f.click(QStringLiteral("B_Grava"));
            // Runs while the dialog is still open, the moment to look at its label, its focus and
            // its file list.
            if (depois)
                depois(f);
            f.click(QStringLiteral("B_Sair"));
        });
        ImportarChavesAcessoXML({campoCte(), &lista});
    }

    // The next run ends with the summary dialog: its heading and lines.
    void esperaResumo(const QStringList& linhas)
    {
        // The lines are copied into both lambdas because they run later, during importa, when the
        // caller's temporary list is gone.
        esperas.push_back([this, linhas] {
            script.onModal(QStringLiteral("F_CteDetalheImportarDocMsg"), [linhas](FormDriver& f) {
                auto& resumo = static_cast<TF_CteDetalheImportarDocMsg&>(f.form());
                EXPECT_EQ(resumo.Caption(), QStringLiteral("Divergências na Importação"));
                EXPECT_EQ(resumo.lblMensagem->Caption(), kDivergencias);
                EXPECT_EQ(resumo.mmoMensagem->Lines(), linhas);
                f.click(QStringLiteral("btnOk"));
            });
        });
    }

    // The next run shows this message (any text when empty).
    void esperaMensagem(const QString& texto = {})
    {
        esperas.push_back([this, texto] { script.acknowledge(texto); });
    }

    // Filled by esperaResumo and esperaMensagem in the order the prompts should come, and emptied
    // by importa.
    std::vector<std::function<void()>> esperas;
    QTemporaryDir pasta;
    db::Dataset lista;
    db::UpdateSql atualizacao;
};

TEST_F(ImportacaoXml, ARangeAttachesTheInvoicesFoundAndListsTheOthers)
{
    nfe(QStringLiteral("nota1.xml"), 1);
    nfe(QStringLiteral("nota2.xml"), 2);
    // Number 9 lies outside the range 1 to 3, so it is neither attached nor reported. Number 3 has
    // no file and is the only one listed.
    nfe(QStringLiteral("nota9.xml"), 9);
    esperaResumo({kNaoEncontradas, QStringLiteral("3;")});
    importa(1, 3, pasta.path(), [](FormDriver& f) {
        const auto& dialogo = static_cast<TF_CteDetalheImportarDoc&>(f.form());
        // The label reports success even though the summary lists a missing number; divergences do
        // not make the run a failed one.
        EXPECT_EQ(dialogo.lblProgresso->Caption(), kConcluido);
        EXPECT_FALSE(dialogo.ListaArquivosXML);
    });
    EXPECT_EQ(chavesDoCte(100), QStringList({ChaveNFe(1), ChaveNFe(2)}));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"), QStringLiteral("MODELO_DOCUMENTO = '55'")), 2);
    // The test does not reopen the list, so the two rows show that the import did.
    EXPECT_EQ(lista.RecordCount(), 2);
}

TEST_F(ImportacaoXml, ARangeWithoutAnyInvoiceListsEveryNumberOfIt)
{
    // Number 2 is in the range, but its model is 65, so it still counts as not found. With nothing
    // found at all, the numbers are listed with eight digits, 00000001, instead of the plain form
    // used when some were found.
    nfe(QStringLiteral("consumidor.xml"), 2, QStringLiteral("65"));
    nfe(QStringLiteral("fora.xml"), 7);
    esperaResumo({QStringLiteral("As notas Fiscais abaixo não foram encontradas. Por favor verifique!"),
                  QStringLiteral("00000001;"), QStringLiteral("00000002;"), QStringLiteral("00000003;")});
    importa(1, 3, pasta.path());
    EXPECT_TRUE(chavesDoCte(100).isEmpty());
}

TEST_F(ImportacaoXml, WithoutARangeEveryInvoiceIsTakenAndOtherModelsAreIgnoredSilently)
{
    nfe(QStringLiteral("a.xml"), 1);
    nfe(QStringLiteral("b.xml"), 5, QStringLiteral("65"));
    nfe(QStringLiteral("c.xml"), 3000);
    esperaMensagem(kConcluido);
    importa(0, 0, pasta.path());
    EXPECT_EQ(chavesDoCte(100), QStringList({ChaveNFe(1), ChaveNFe(3000)}));
    // The closing message is the only one, so the file of model 65 was skipped without a word.
    EXPECT_EQ(script.messages(), QStringList{kConcluido});
}

TEST_F(ImportacaoXml, WithoutARangeAndWithoutAnyInvoiceTheSummarySaysSo)
{
    // There is no range whose missing numbers could be listed, so a folder holding only model 65
    // gives one general sentence.
    nfe(QStringLiteral("consumidor.xml"), 2, QStringLiteral("65"));
    esperaResumo(
        {QStringLiteral("Não foram encontradas Notas Fiscais nos arquivos XML lidos. Por favor verifique!")});
    importa(0, 0, pasta.path());
}

TEST_F(ImportacaoXml, AKeyAlreadyCarriedByALiveNormalCteIsReportedInsteadOfAttached)
{
    struct Caso {
        const char* nome;
        QVariant situacaoOutro; // of the CT-e that already carries key 1
        int tipoCte;            // of CT-e 100
        bool anexada;
    };
    // Two things decide the outcome: the state of the other CT-e and the type of CT-e 100. A null
    // state has to block like "A"; in SQL a comparison with null is not true, so a plain test for
    // "not C" would miss that row.
    const Caso casos[] = {
        {"authorised normal CT-e", "A", 0, false},
        {"CT-e in typing without a state", QVariant(), 0, false},
        {"only on a cancelled CT-e", "C", 0, true},
        {"into a complement CT-e", "A", 1, true},
    };
    nfe(QStringLiteral("nota1.xml"), 1);
    nfe(QStringLiteral("nota2.xml"), 2);
    for (const Caso& caso : casos) {
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_DOCUMENTO"));
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE WHERE ID_CTE = 200"));
        // The update touches every CT-e, so it runs after 200 is deleted and before it is inserted
        // again. That way 200 keeps type 0 in each case and only CT-e 100 changes.
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET TIPO_CTE = :T"), {{"T", caso.tipoCte}});
        // The import takes the CT-e's values from the open row, so it is read again after the
        // update.
        abreCte(100);
        insereCte(200, {{"SITUACAO", caso.situacaoOutro}});
        insereNFe(50, 200, ChaveNFe(1));
        if (caso.anexada)
            esperaMensagem(kConcluido);
        else
            esperaResumo({kJaImportadas, QStringLiteral("1;")});
        // Both numbers have a file, so no case brings up the section of numbers not found. Key 2
        // is attached in each case, which shows that a repeated key does not stop the run.
        importa(1, 2, pasta.path());
        const QStringList esperadas =
            caso.anexada ? QStringList({ChaveNFe(1), ChaveNFe(2)}) : QStringList{ChaveNFe(2)};
        EXPECT_EQ(chavesDoCte(100), esperadas) << caso.nome;
    }
}

TEST_F(ImportacaoXml, BothSectionsOfTheSummaryAreSeparated)
{
    insereCte(200, {{"SITUACAO", "A"}});
    insereNFe(50, 200, ChaveNFe(1));
    nfe(QStringLiteral("nota1.xml"), 1);
    nfe(QStringLiteral("nota3.xml"), 3);
    // Number 1 has a file but is already on CT-e 200, so it appears only in the first section; 2
    // and 4 have no file, and 3 is attached. An empty line and a dashed one stand between the
    // sections.
    esperaResumo({kJaImportadas, QStringLiteral("1;"), QString(), QStringLiteral("---------------------------------------"),
                  kNaoEncontradas, QStringLiteral("2;"), QStringLiteral("4;")});
    importa(1, 4, pasta.path());
    EXPECT_EQ(chavesDoCte(100), QStringList{ChaveNFe(3)});
}

TEST_F(ImportacaoXml, EverySubFolderIsSearchedForXmlFilesOfAnyLetterCase)
{
    nfe(QStringLiteral("2024/marco/nota1.XML"), 1);
    nfe(QStringLiteral("outras/nota2.xml"), 2);
    // The content is a valid invoice, so only the file's extension keeps it out.
    arquivo(QStringLiteral("nota3.txt"), XmlNFe(3, QStringLiteral("55"), ChaveNFe(3)));
    esperaMensagem(kConcluido);
    importa(0, 0, pasta.path());
    EXPECT_EQ(chavesDoCte(100), QStringList({ChaveNFe(1), ChaveNFe(2)}));
}

TEST_F(ImportacaoXml, AnInvoiceWithoutItsKeyIsPassedOver)
{
    arquivo(QStringLiteral("sem_protocolo.xml"), XmlNFe(1, QStringLiteral("55"), QString()));
    nfe(QStringLiteral("nota2.xml"), 2);
    // The file does state number 1 and model 55, but without a key there is nothing to attach, so
    // the number is reported as if no file had been found.
    esperaResumo({kNaoEncontradas, QStringLiteral("1;")});
    importa(1, 2, pasta.path());
    EXPECT_EQ(chavesDoCte(100), QStringList{ChaveNFe(2)});
}

TEST_F(ImportacaoXml, TagsAreFoundBelowTheRootsChildrenWhateverTheirCase)
{
    arquivo(QStringLiteral("maiusculas.xml"), QByteArrayLiteral("<nfeProc><NFe><infNFe><IDE><MOD>55</MOD><NNF>4</NNF>"
                                                                "</IDE></infNFe></NFe><protNFe><infProt><CHNFE>")
                                                  + ChaveNFe(4).toUtf8()
                                                  + QByteArrayLiteral("</CHNFE></infProt></protNFe></nfeProc>"));
    esperaMensagem(kConcluido);
    // A range whose two ends are equal is valid and covers that single number.
    importa(4, 4, pasta.path());
    EXPECT_EQ(chavesDoCte(100), QStringList{ChaveNFe(4)});
}

// A hostile file nested a million levels deep is read like any other: the tags are looked for
// without one call per level (such a walk would need far more than the default 8 MiB stack), so
// the editor's process and its unsaved work survive.
TEST_F(ImportacaoXml, ADeeplyNestedFileIsReadWithoutExhaustingTheStack)
{
    constexpr int kNiveis = 1000000;
    // Model and number stand before the nested part and the key after it, so the reader has to get
    // through all the levels to attach the invoice.
    QByteArray profundo = QByteArrayLiteral("<nfeProc><NFe><infNFe><ide><mod>55</mod><nNF>5</nNF></ide>");
    // At three bytes for each opening tag and four for each closing one, the nested part comes to
    // about 7 MB.
    profundo += QByteArrayLiteral("<a>").repeated(kNiveis) + QByteArrayLiteral("<b/>") + QByteArrayLiteral("</a>").repeated(kNiveis);
    profundo += QByteArrayLiteral("</infNFe></NFe><protNFe><infProt><chNFe>") + ChaveNFe(5).toUtf8()
                + QByteArrayLiteral("</chNFe></infProt></protNFe></nfeProc>");
    arquivo(QStringLiteral("profundo.xml"), profundo);
    esperaMensagem(kConcluido);
    importa(5, 5, pasta.path());
    EXPECT_EQ(chavesDoCte(100), QStringList{ChaveNFe(5)});
}

TEST_F(ImportacaoXml, WrongRangesAndFoldersStopBeforeAnythingIsRead)
{
    // This invoice lies in the range 1 to 3, so a run that went on to read the folder would attach
    // it and fail the last check.
    nfe(QStringLiteral("nota1.xml"), 1);
    QTemporaryDir vazia;
    struct Caso {
        qint64 inicial;
        qint64 final;
        QString caminho;
        QString mensagem;
        ui::TMsgDlgType tipo;
        // Null where the test makes no demand on the focus.
        const char* foco;
    };
    const Caso casos[] = {
        {0, 3, pasta.path(), QStringLiteral("O número inicial deverá ser maior que zero!"), ui::mtWarning,
         "edtNumeroInicial"},
        {5, 3, pasta.path(), QStringLiteral("O número inicial não pode ser maior que o final!"), ui::mtWarning, nullptr},
        {1, 3, pasta.filePath(QStringLiteral("nao_existe")), QStringLiteral("O caminho informado não é válido!"),
         ui::mtWarning, "edtCaminho"},
        {1, 3, QStringLiteral("   "), QStringLiteral("O caminho informado não é válido!"), ui::mtWarning, "edtCaminho"},
        {1, 3, vazia.path(),
         QStringLiteral("ATENÇÃO! Não foram encontrados arquivos XML no diretório \"") + vazia.path()
             + QStringLiteral("\". Por favor verique."),
         ui::mtError, nullptr},
    };
    for (const Caso& caso : casos) {
        esperaMensagem(caso.mensagem);
        importa(caso.inicial, caso.final, caso.caminho, [&](FormDriver& f) {
            // The focus is compared after the message has been answered and before the dialog is
            // left.
            if (caso.foco) {
                EXPECT_EQ(f.form().ActiveControl(), &f.find<QWidget>(QLatin1String(caso.foco))) << caso.foco;
            }
        });
        EXPECT_EQ(tipoDaMensagem(caso.mensagem), caso.tipo);
    }
    EXPECT_TRUE(chavesDoCte(100).isEmpty());
}

TEST_F(ImportacaoXml, AFileThatIsNotXmlEndsTheRunAndKeepsWhatWasAttached)
{
    const QByteArray invalidos[] = {
        QByteArrayLiteral("<nfeProc><NFe>"),
        // a document type is never read, so its entities never reach a value
        QByteArrayLiteral("<!DOCTYPE x [<!ENTITY e \"55\">]><x><y><mod>&e;</mod></y></x>"),
    };
    // The broken file is named b.xml to fall between two good ones: the key of a.xml is already
    // stored when the run ends, and c.xml is not reached.
    nfe(QStringLiteral("a.xml"), 1);
    nfe(QStringLiteral("c.xml"), 3);
    for (const QByteArray& invalido : invalidos) {
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_DOCUMENTO"));
        arquivo(QStringLiteral("b.xml"), invalido);
        // The wording of the error is left open; only its kind is checked below.
        esperaMensagem();
        importa(0, 0, pasta.path(), [&](FormDriver& f) {
            EXPECT_NE(static_cast<TF_CteDetalheImportarDoc&>(f.form()).lblProgresso->Caption(), kConcluido);
        });
        EXPECT_EQ(chavesDoCte(100), QStringList{ChaveNFe(1)}) << invalido.constData();
        // The error has to be the last prompt, so neither a summary nor a success message may
        // follow it.
        EXPECT_EQ(script.prompts().back().kind, test::PromptKind::Message);
        EXPECT_EQ(script.prompts().back().type, ui::mtError);
        // the editor's list is re-opened all the same
        EXPECT_EQ(lista.RecordCount(), 1);
    }
}

TEST_F(ImportacaoXml, AKeyTheDatabaseRefusesEndsTheRunWithoutSummary)
{
    // The trigger makes the database refuse just key 2, whose nine-digit number is 000000002; keys
    // 1 and 3 do not contain that run of digits.
    db.exec(QStringLiteral("CREATE TRIGGER ZORVA_FIS.TG_TESTE_RECUSA BEFORE INSERT ON ZORVA_FIS.CTE_DOCUMENTO "
                           "FOR EACH ROW WHEN NEW.NFE_CHAVE_ACESSO LIKE '%000000002%' "
                           "BEGIN SELECT RAISE(ABORT, 'chave recusada'); END"));
    nfe(QStringLiteral("nota1.xml"), 1);
    nfe(QStringLiteral("nota2.xml"), 2);
    nfe(QStringLiteral("nota3.xml"), 3);
    esperaMensagem(QStringLiteral("Falha ao adicionar a chave de acesso \"") + ChaveNFe(2)
                       + QStringLiteral("\" ao CT-e. Processo Abortado.\r\nErro:"));
    // Numbers 4 and 5 have no file and would normally be listed, but a refused key ends the run
    // before the summary. Key 1 stays stored and key 3 is not tried.
    importa(1, 5, pasta.path());
    EXPECT_TRUE(script.messages().back().contains(QStringLiteral("chave recusada")));
    EXPECT_EQ(chavesDoCte(100), QStringList{ChaveNFe(1)});
}

TEST_F(ImportacaoXml, TheFolderComesFromAChosenFile)
{
    nfe(QStringLiteral("sub/nota1.xml"), 1);
    // Scripted by hand instead of through importa, which would type the folder, while here it has
    // to come from the file prompt.
    script.onModal(QStringLiteral("F_CteDetalheImportarDoc"), [&](FormDriver& f) {
        auto& dialogo = static_cast<TF_CteDetalheImportarDoc&>(f.form());
        EXPECT_TRUE(dialogo.chkNumeroNota->Checked());
        EXPECT_EQ(dialogo.edtNumeroInicial->Color(), ui::clWindow);
        f.click(QStringLiteral("chkNumeroNota"));
        EXPECT_TRUE(dialogo.edtNumeroFinal->ReadOnly());
        EXPECT_EQ(dialogo.edtNumeroFinal->Color(), ui::clBtnFace);

        // The prompt returns a file, and the dialog keeps only the folder that holds it. The
        // choice is queued before the click that asks for it.
        script.chooseOpenFile(pasta.filePath(QStringLiteral("sub/nota1.xml")));
        f.click(QStringLiteral("btnCaminho"));
        EXPECT_EQ(dialogo.edtCaminho->text(), pasta.filePath(QStringLiteral("sub")));
        // cancelled, or a file that is not there: the folder stays
        script.chooseOpenFile(QString());
        f.focus(QStringLiteral("edtCaminho"));
        // F3 in the folder field opens the same file prompt as the button.
        f.pressKey(Qt::Key_F3);
        script.chooseOpenFile(pasta.filePath(QStringLiteral("sumiu.xml")));
        f.click(QStringLiteral("btnCaminho"));
        EXPECT_EQ(dialogo.edtCaminho->text(), pasta.filePath(QStringLiteral("sub")));

        script.acknowledge(kConcluido);
        f.click(QStringLiteral("B_Grava"));
        f.click(QStringLiteral("B_Sair"));
    });
    ImportarChavesAcessoXML({campoCte(), &lista});
    // The index follows the order of the prompts in the script above, so a further prompt ahead of
    // the first file choice would shift it.
    EXPECT_EQ(script.prompts()[1].filter, QStringLiteral("*.xml|*.xml"));
    EXPECT_EQ(chavesDoCte(100), QStringList{ChaveNFe(1)});
}

} // namespace
} // namespace zorva::cte_test
