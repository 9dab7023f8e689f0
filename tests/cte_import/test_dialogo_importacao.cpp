// The dialog "Importar XML" driven as the user drives it: the file chosen, the import run, the
// review form (a fake until the real one is registered) handed the staged CT-e, and the file's
// own text stored on the CT-e the review saved.
#include "FixtureImportacao.h"

#include "cte/ServicoTela.h"
#include "cte_import/U_CteImportarArquivoXML.h"
#include "database/FaultInjector.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "main/CaseName.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorva::cte_import_test {
namespace {

// The review form's stand-in: records what the import handed it and, when shown, "saves" a
// CT-e row as the real form's save would.
class RevisaoFalsa : public TelaCteImportarArquivoXMLDetalhe {
public:
    // What the fake leaves behind for the tests. It lives in the fixture, because the form itself
    // belongs to whoever called the factory and may be gone by the time a test looks. The defaults
    // stand for "never called", so a test can tell that a path was not taken.
    struct Registro {
        bool mostrada = false;
        bool parcial = false;
        qint64 idTempCte = 0;
        int documentos = 0;
        bool controlaImpostos = false;
        bool habilitaCfop = false;
        bool habilitaObsGerais = false;
        bool habilitaInfAdicionais = false;
        double icmsBase = 0;
        double basePis = 0;
        bool importadoViagem = false;
        double codigoPedidoViagem = 0;
        // Set by the test, not recorded: it decides whether ShowModal saves a CT-e or leaves
        // without saving.
        bool gravaCte = true;
    };
    // Both references point into the fixture, which has to outlive the form.
    explicit RevisaoFalsa(Registro& r, db::Connection& c) : r_(r), c_(c) {}

    // Receives the import after staging and before the form is shown. The documents are counted
    // here and not in the test, because the staged rows are deleted when the import ends and a
    // later count would give 0.
    void AbreTempCTeEVerifica(cte_import::ImportacaoCTe& importacao) override
    {
        r_.idTempCte = importacao.vIdTempCTe;
        r_.documentos = db::Query::scalar(c_, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.TEMP_CTE_DOCUMENTO "
                                                             "WHERE id_temp_cte = :id"),
                                          {{QStringLiteral("id"), importacao.vIdTempCTe}})
                            .toInt();
        // Read at this point, so the dialog has to set the two trip fields before it calls this
        // method. The review flags are read later, in guardaIndicadores.
        r_.importadoViagem = v_importadoViagem;
        r_.codigoPedidoViagem = v_codigoPedidoViagemCTE;
    }
    // Plays the user's session in the review. With gravaCte false it returns 2 and leaves id_cte
    // and v_ProcessoFinalizado untouched, which the dialog must take as "nothing saved"; otherwise
    // it writes a CT-e and returns 1.
    int ShowModal() override
    {
        guardaIndicadores();
        r_.mostrada = true;
        if (!r_.gravaCte)
            return 2;
        db::Query::run(c_, QStringLiteral("INSERT INTO ZORVA_FIS.CTE (id_cte, situacao, numero_documento, serie, data_emissao)"
                                          " VALUES (77, 'A', 1234, 1, :emissao)"),
                       {{QStringLiteral("emissao"), QDateTime(QDate(2017, 3, 15), QTime(10, 20, 30))}});
        // The dialog learns from these two fields that a CT-e was saved and which one. The tests
        // look for the file's text on this row 77.
        id_cte = 77;
        v_ProcessoFinalizado = true;
        return 1;
    }
    // The path for a trip order: called instead of ShowModal, it writes a previous document for
    // the order and no CT-e. The row is tied to v_codigoPedidoViagemCTE, through which the test
    // finds the stored file again.
    void GravaCTeViagemImportacaoParcial() override
    {
        guardaIndicadores();
        r_.parcial = true;
        db::Query::run(c_, QStringLiteral("INSERT INTO ZORVA_FIS.VIAGEM_PEDIDO_DOCANTERIOR (id_viagem_pedido_docanterior,"
                                          " id_cte_viagem_pedido, origem) VALUES (1, :pedido, 'A')"),
                       {{QStringLiteral("pedido"), v_codigoPedidoViagemCTE}});
        v_ImportacaoParcialFinalizada = true;
        v_ProcessoFinalizado = true;
    }

private:
    // Called first on both paths, so it sees the flags as the dialog left them just before handing
    // over control.
    void guardaIndicadores()
    {
        r_.controlaImpostos = V_Controla_Impostos;
        r_.habilitaCfop = V_HabilitaCFOP;
        r_.habilitaObsGerais = V_HabilitaObsGerais;
        r_.habilitaInfAdicionais = V_HabilitaInfAdicionais;
        r_.icmsBase = V_Icms_Base_Calculo;
        r_.basePis = V_Base_Calculo_PIS;
    }
    Registro& r_;
    db::Connection& c_;
};

// Runs the real dialog with the fake review form behind it. Each form the factory makes writes
// into the same revisao, and importa() drives one complete showing of the dialog. dialogo is
// declared last and so destroyed first, while the database and the script still exist.
class DialogoImportacao : public ::testing::Test {
protected:
    DialogoImportacao()
    {
        registros(db);
        // The factory keeps this fixture's address and hands each form the fixture's record and
        // connection.
        ServicoTela<TelaCteImportarArquivoXMLDetalhe>::Registra(
            [this](QWidget*) { return std::make_unique<RevisaoFalsa>(revisao, db.connection()); });
        dialogo.v_codigo_empresa = 1;
    }
    // The registration is static and its factory points at this fixture, so it has to go before
    // the members do.
    ~DialogoImportacao() override { ServicoTela<TelaCteImportarArquivoXMLDetalhe>::Registra({}); }

    // Shows the dialog, types the path and clicks "Importar", acknowledging the message expected
    // (none when empty); the dialog closes itself after a finished import, otherwise the test
    // closes it.
    void importa(const QString& caminho, const QString& mensagem = {})
    {
        // The handler must be in place before ShowModal, which returns only when the dialog has
        // closed. Capturing by reference is sound for that reason: caminho and mensagem live until
        // then.
        script.onModal(QStringLiteral("F_CteImportarArquivoXML"), [&](test::FormDriver& f) {
            f.find<ui::TEdit>(QStringLiteral("edtArquivoImportado")).setText(caminho);
            // Only an expected message gets an answer, queued before the click because the message
            // comes up during it.
            if (!mensagem.isEmpty())
                script.acknowledge(mensagem);
            f.click(QStringLiteral("B_Importar"));
            if (f.isOpen())
                f.click(QStringLiteral("B_Sair"));
        });
        dialogo.ShowModal();
    }

    // Writes the bytes unchanged under a fixed name, so a second call in the same test overwrites
    // the first file. The QFile closes on return, and the dialog then reads the full content.
    QString arquivoTemporario(const QByteArray& conteudo)
    {
        const QString caminho = pasta.filePath(QStringLiteral("importado.xml"));
        QFile f(caminho);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(conteudo);
        return caminho;
    }

    test::TestDatabase db;
    test::ScriptedInteraction script;
    RevisaoFalsa::Registro revisao;
    // Deletes itself and the file in it when the fixture ends.
    QTemporaryDir pasta;
    TF_CteImportarArquivoXML dialogo;
};

// Follows the path from the open dialog into the edit in three steps: a name without extension
// gets .xml, one ending in .XML stays as chosen, and an empty answer leaves the edit alone.
TEST_F(DialogoImportacao, ChoosesTheFileThroughTheOpenDialog)
{
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Importar XML"));
    // Constructing the dialog also sets the global form pointer.
    EXPECT_EQ(F_CteImportarArquivoXML, &dialogo);
    script.chooseOpenFile(QStringLiteral("/dados/cte_1234"));
    dialogo.B_ArquivoClick(nullptr);
    EXPECT_EQ(dialogo.edtArquivoImportado->text(), QStringLiteral("/dados/cte_1234.xml"));
    EXPECT_EQ(script.prompts().back().filter, QStringLiteral("xml|*.xml"));
    // The extension counts in either case; otherwise this would become cte_1234.XML.xml.
    script.chooseOpenFile(QStringLiteral("/dados/cte_1234.XML"));
    dialogo.B_ArquivoClick(nullptr);
    EXPECT_EQ(dialogo.edtArquivoImportado->text(), QStringLiteral("/dados/cte_1234.XML"));
    // An empty name is how a cancelled open dialog answers.
    script.chooseOpenFile(QString());
    dialogo.B_ArquivoClick(nullptr);
    EXPECT_EQ(dialogo.edtArquivoImportado->text(), QStringLiteral("/dados/cte_1234.XML")) << "cancelled";
}

// The full path with a saving review: staging, hand-over, save, storing the file, clearing the
// staged rows. The fake shows no message of its own, so the single confirmation comes from the
// dialog.
TEST_F(DialogoImportacao, ImportsTheFileHandsItToTheReviewAndStoresTheFileOnTheSavedCte)
{
    const QByteArray conteudo = arquivo(QStringLiteral("cte_assinado.xml"));
    importa(caminhoArquivo(QStringLiteral("cte_assinado.xml")), kConfirmacaoImportacao);
    EXPECT_EQ(script.messages(), QStringList{kConfirmacaoImportacao});
    EXPECT_EQ(script.prompts().back().type, ui::mtInformation);
    EXPECT_TRUE(revisao.mostrada);
    // Counted by the fake while the rows were still staged.
    EXPECT_EQ(revisao.documentos, 60);
    // This file leaves the general remarks disabled and the additional information enabled;
    // ReviewFlagsFollowTheStagedRow covers a file that enables both.
    EXPECT_TRUE(revisao.habilitaObsGerais == false && revisao.habilitaInfAdicionais);
    EXPECT_DOUBLE_EQ(revisao.icmsBase, 1500.5);
    EXPECT_DOUBLE_EQ(revisao.basePis, 1500.5);
    EXPECT_TRUE(dialogo.v_Finalizado);
    EXPECT_FALSE(dialogo.isVisible()) << "a finished import closes the dialog";
    const QString guardado = db.scalar(QStringLiteral("SELECT arquivo_cte FROM ZORVA_FIS.CTE WHERE id_cte = 77")).toString();
    // A signature covers the exact content, so a file parsed and written out again would not do
    // here, even if it meant the same.
    EXPECT_EQ(guardado.toUtf8(), conteudo) << "the signed file byte for byte";
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.TEMP_CTE")), 0) << "the staged rows end with their import";
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.TEMP_CTE_DOCUMENTO")), 0);
}

// The file's text is stored as the file says it: decoded by its mark or declaration.
struct CasoCodificacao {
    const char* nome;
    QByteArray conteudo;
};

// DialogoImportacao already brings in ::testing::Test. WithParamInterface adds only the parameter,
// where TestWithParam would add a second Test base.
class CodificacaoGuardada : public DialogoImportacao, public ::testing::WithParamInterface<CasoCodificacao> {};

// Imports one text in four encodings and expects the same characters back from the column.
TEST_P(CodificacaoGuardada, IsReadBackAsTheFileText)
{
    importa(arquivoTemporario(GetParam().conteudo), kConfirmacaoImportacao);
    EXPECT_EQ(script.messages(), QStringList{kConfirmacaoImportacao});
    const QString guardado = db.scalar(QStringLiteral("SELECT arquivo_cte FROM ZORVA_FIS.CTE WHERE id_cte = 77")).toString();
    // Starting right at the declaration also shows that a byte order mark is not stored as part of
    // the text.
    EXPECT_TRUE(guardado.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\""))) << guardado.left(60).toStdString();
    EXPECT_TRUE(guardado.contains(QStringLiteral("<xNome>ATACADISTA SÃO JOÃO LTDA</xNome>"))) << guardado.toStdString();
    // The end of the document is there too, so nothing was cut off.
    EXPECT_TRUE(guardado.endsWith(QLatin1String("</protCTe></cteProc>")));
}

// Builds the cases from one file given a name with accents, since plain ASCII would read the same
// in UTF-8 and Latin-1. The letter Ã is the two bytes C3 83 in UTF-8 and the single byte C3 in
// Latin-1, so a wrong decoding shows up in the stored name.
std::vector<CasoCodificacao> casosCodificacao()
{
    const QString texto = QString::fromUtf8(arquivo(QStringLiteral("cte_rodoviario.xml")))
                              .replace(QStringLiteral("ATACADISTA PAULISTA"), QStringLiteral("ATACADISTA SÃO JOÃO"));
    // Gives a copy of the text whose declaration names another encoding. The copy matters, as
    // replace() changes the string it is called on and texto serves the other cases.
    const auto declarado = [&](const char* codificacao) {
        return QString(texto).replace(QStringLiteral("encoding=\"UTF-8\""),
                                      QStringLiteral("encoding=\"%1\"").arg(QLatin1String(codificacao)));
    };
    // The UTF-16 and Latin-1 cases declare what they are written in. The two UTF-8 cases keep the
    // file's own declaration and differ only in the three bytes of the mark.
    return {
        {"utf8", texto.toUtf8()},
        {"utf8_com_bom", QByteArray("\xEF\xBB\xBF") + texto.toUtf8()},
        {"utf16_com_bom",
         QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom).encode(declarado("UTF-16"))},
        {"iso_8859_1", declarado("ISO-8859-1").toLatin1()},
    };
}

INSTANTIATE_TEST_SUITE_P(Arquivos, CodificacaoGuardada, ::testing::ValuesIn(casosCodificacao()), test::CaseName());

TEST_F(DialogoImportacao, ReviewFlagsFollowTheStagedRow)
{
    // Tax situation 000 and operation 6353 go into the registers before the import, because the
    // flags are recorded as soon as the review is shown.
    db.insert(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"), {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"DESCRICAO", "TRIBUTADA"}});
    db.insert(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"), {{"CODIGO_NATUREZA_OPERACAO", 6353}, {"NOME", "TRANSPORTE"}});
    importa(caminhoArquivo(QStringLiteral("cte_rodoviario.xml")), kConfirmacaoImportacao);
    EXPECT_TRUE(revisao.controlaImpostos);
    EXPECT_TRUE(revisao.habilitaCfop);
    EXPECT_TRUE(revisao.habilitaObsGerais);
    EXPECT_TRUE(revisao.habilitaInfAdicionais);
}

// The review returns without an id, so no message is expected. The dialog stays open until
// importa() clicks B_Sair, and the staged rows are cleared all the same.
TEST_F(DialogoImportacao, LeavingTheReviewWithoutSavingKeepsTheDialogOpenAndStoresNothing)
{
    revisao.gravaCte = false;
    importa(caminhoArquivo(QStringLiteral("cte_rodoviario.xml")));
    EXPECT_TRUE(revisao.mostrada);
    EXPECT_FALSE(dialogo.v_Finalizado);
    EXPECT_TRUE(dialogo.B_Importar->isEnabled());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE")), 0);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.TEMP_CTE")), 0);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.TEMP_CTE_CARGA")), 0);
}

// With v_ImportadoViagem set, the dialog calls GravaCTeViagemImportacaoParcial and never shows the
// review. The fake ties its row to order 31, and the file's text has to end up on that row.
TEST_F(DialogoImportacao, ForATripOrderRunsThePartialImportAndStoresTheFileOnThePreviousDocument)
{
    dialogo.v_FormaEmissaoCTe = 2;
    dialogo.v_ImportadoViagem = true;
    dialogo.v_codigoPedidoViagemCTE = 31;
    importa(caminhoArquivo(QStringLiteral("cte_toma4.xml")));
    EXPECT_FALSE(revisao.mostrada);
    EXPECT_TRUE(revisao.parcial);
    EXPECT_TRUE(revisao.importadoViagem);
    EXPECT_EQ(revisao.codigoPedidoViagem, 31);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT arquivo_cte FROM ZORVA_FIS.VIAGEM_PEDIDO_DOCANTERIOR "
                                       "WHERE id_cte_viagem_pedido = 31"))
                  .toString()
                  .toUtf8(),
              arquivo(QStringLiteral("cte_toma4.xml")));
    // The partial path creates no CT-e at all.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE")), 0);
}

// What the user is told about a file that cannot be imported, and that nothing of it stays.
struct CasoRecusa {
    const char* nome;
    QByteArray conteudo;   // empty: the edit holds only blanks
    const char* mensagem;  // the text shown, or a part of it
    ui::TMsgDlgType tipo;
};

class RecusasImportacao : public DialogoImportacao, public ::testing::WithParamInterface<CasoRecusa> {};

// Each case runs the dialog once on a bad file and compares the whole database before and after.
// The refusal may come before or during staging; either way the snapshots have to match.
TEST_P(RecusasImportacao, TellTheUserOnceAndLeaveNothing)
{
    const CasoRecusa& caso = GetParam();
    const auto antes = test::snapshot(db);
    // The case without content types three blanks instead of a path, so a check for an empty
    // string alone would not catch it.
    const QString caminho = caso.conteudo.isEmpty() ? QStringLiteral("   ") : arquivoTemporario(caso.conteudo);
    // The temporary path is known only at run time, so the cases write <arquivo> in its place.
    QString esperado = QString::fromUtf8(caso.mensagem);
    esperado.replace(QStringLiteral("<arquivo>"), caminho);
    importa(caminho, esperado);
    // Fatal, because the next line reads the second prompt. The first is the dialog itself.
    ASSERT_EQ(script.prompts().size(), 2u) << "the dialog and one message";
    EXPECT_EQ(script.prompts()[1].type, caso.tipo);
    EXPECT_FALSE(revisao.mostrada);
    EXPECT_TRUE(dialogo.B_Importar->isEnabled());
    const QString diferenca = test::diff(antes, test::snapshot(db));
    EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
}

// Nearly every case spoils one spot of a file that otherwise imports, so the refusal can come only
// from that spot. A missing path and an unsupported version are warnings; the rest are errors.
std::vector<CasoRecusa> casosRecusa()
{
    const QString base = QStringLiteral("cte_rodoviario.xml");
    // The version cases match text running from the root's attribute into <CTe, so only the root's
    // version changes. 15OO.50 is written with two letters O. In the Latin-1 case the declaration
    // still says UTF-8: Ã becomes a lone byte C3 followed by the O of SÃO, which cannot continue a
    // UTF-8 sequence, and the message names 0xc3.
    return {
        {"sem_arquivo", QByteArray(), "É necessário informar um arquivo XML CTe válido! Por favor Verifique!", ui::mtWarning},
        {"versao_2_00",
         variante(base, QStringLiteral("cte\" versao=\"3.00\"><CTe"), QStringLiteral("cte\" versao=\"2.00\"><CTe")),
         "Versão de XML não suportada! Apenas permitida versão 3.00 do layout da Cte!", ui::mtWarning},
        {"sem_versao", variante(base, QStringLiteral("cte\" versao=\"3.00\"><CTe"), QStringLiteral("cte\"><CTe")),
         "Versão de XML não suportada! Apenas permitida versão 3.00 do layout da Cte!", ui::mtWarning},
        {"raiz_cte", QByteArray("<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"/>"),
         "Não foi possível importar o arquivo \"<arquivo>\".\nO elemento raiz \"CTe\"", ui::mtError},
        {"arquivo_cortado", arquivo(base).left(2000), "Não foi possível importar o arquivo \"<arquivo>\".\nO arquivo não é um XML válido",
         ui::mtError},
        {"letra_no_valor", variante(base, QStringLiteral("<vTPrest>1500.50</vTPrest>"), QStringLiteral("<vTPrest>15OO.50</vTPrest>")),
         "O valor \"15OO.50\" do elemento cteProc/CTe/infCte/vPrest/vTPrest não é um número válido.", ui::mtError},
        {"data_impossivel", variante(base, QStringLiteral("<dEmi>2017-03-14</dEmi>"), QStringLiteral("<dEmi>2017-02-30</dEmi>")),
         "cteProc/CTe/infCte/infCTeNorm/infDoc/infOutros[1]/dEmi não é uma data válida.", ui::mtError},
        {"latin1_sem_declaracao",
         QString::fromUtf8(variante(base, QStringLiteral("ATACADISTA PAULISTA"), QStringLiteral("ATACADISTA SÃO JOÃO")))
             .toLatin1(),
         "Não foi possível importar o arquivo \"<arquivo>\".\nO arquivo não é um XML válido: linha 1: o byte 0xc3 não é "
         "válido em UTF-8, a codificação do arquivo",
         ui::mtError},
        // The key's last digit 6 where the weighted sum of the first 43 (402 = 36 x 11 + 6) gives 5.
        {"digito_da_chave_errado",
         variante(base, QStringLiteral("Id=\"CTe42170311222333000181570010000012341000012345"),
                  QStringLiteral("Id=\"CTe42170311222333000181570010000012341000012346")),
         "Não foi possível importar o arquivo \"<arquivo>\".\nA chave de acesso 42170311222333000181570010000012341000012346 "
         "(atributo Id de cteProc/CTe/infCte) tem o dígito verificador 6",
         ui::mtError},
        {"cancelado",
         variante(base, QStringLiteral("<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>"),
                  QStringLiteral("<cStat>101</cStat><xMotivo>Cancelamento de CT-e homologado</xMotivo>")),
         "Não foi possível importar o arquivo \"<arquivo>\".\nO CT-e está cancelado: o protocolo "
         "(cteProc/protCTe/infProt/cStat) traz a situação 101 - Cancelamento de CT-e homologado.",
         ui::mtError},
    };
}

INSTANTIATE_TEST_SUITE_P(Arquivos, RecusasImportacao, ::testing::ValuesIn(casosRecusa()), test::CaseName());

// The dialog has to find out that the review is missing before it writes anything; otherwise
// parties and staged rows would be left in the snapshot.
TEST_F(DialogoImportacao, WithoutTheReviewFormNothingIsStaged)
{
    // Replaces the factory the fixture's constructor registered.
    ServicoTela<TelaCteImportarArquivoXMLDetalhe>::Registra({});
    const auto antes = test::snapshot(db);
    importa(caminhoArquivo(QStringLiteral("cte_rodoviario.xml")),
            QStringLiteral("A tela \"Importação de XML CTe 3.00\" não está disponível nesta versão."));
    EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty());
}

// A write failing during the import: the user is told, nothing of the import stays, and the
// dialog imports the same file again.
TEST_F(DialogoImportacao, AFailedWriteLeavesNothingAndTheSameFileImportsAgain)
{
    // Taken before any write, as the state the failed import has to return to.
    const auto antes = test::snapshot(db);
    test::FaultInjector falhas(db);
    // Three writes have gone through when the fourth fails, so there is something to undo.
    falhas.failAt(4);
    // The second import ends at the review without a save, so no confirmation needs an answer and
    // the dialog stays open for B_Sair.
    revisao.gravaCte = false;
    // importa() clicks "Importar" once per showing. Here both imports happen in the same showing,
    // so the test brings its own handler.
    script.onModal(QStringLiteral("F_CteImportarArquivoXML"), [&](test::FormDriver& f) {
        f.find<ui::TEdit>(QStringLiteral("edtArquivoImportado")).setText(caminhoArquivo(QStringLiteral("cte_rodoviario.xml")));
        script.acknowledge(test::FaultInjector::message());
        f.click(QStringLiteral("B_Importar"));
        EXPECT_TRUE(falhas.fired());
        // Compared while the dialog is still open, so the undo cannot depend on closing it.
        const QString diferenca = test::diff(antes, test::snapshot(db));
        EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
        EXPECT_TRUE(dialogo.B_Importar->isEnabled());
        EXPECT_EQ(dialogo.edtArquivoImportado->text(), caminhoArquivo(QStringLiteral("cte_rodoviario.xml")));
        // The injector is switched off before the second click, which uses the path still standing
        // in the edit.
        falhas.clear();
        f.click(QStringLiteral("B_Importar"));
        EXPECT_TRUE(revisao.mostrada);
        f.click(QStringLiteral("B_Sair"));
    });
    dialogo.ShowModal();
}

} // namespace
} // namespace zorva::cte_import_test
