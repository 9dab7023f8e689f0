// The print, preview, e-mail and XML export buttons of the CT-e page against the fake manager,
// the DACTE conference print of CT-es in typing, the freight letter with its print log and its
// entry note, the undo of a trip's invoicing, the trip page's observations, the trip-monitoring
// button and the retained ICMS-ST check of the loading-list page.
#include "PdfProbe.h"
#include "ServicoFalso.h"
#include "TelaNFeFixture.h"

#include "database/FaultInjector.h"

#include "main/CaseName.h"

#include "edoc/services/ServicosDocumentos.h"
#include "fakes/FakeManager.h"
#include "fakes/FakeManagerCte.h"
#include "platform/db/Field.h"
#include "platform/report/Report.h"
#include "platform/text/Format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace zorva::edoc_test {
namespace {

// Runs an external tool and hands back its standard output read as UTF-8, waiting at most 30
// seconds. The exit code and the error stream are not looked at, so a tool that cannot start gives
// an empty string and the caller notices through its own text comparison.
// PreviewMesclaOsPdfsBaixadosEAbreUmSo builds its own QProcess where the exit code matters.
QString executar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The final "-" makes pdftotext write to standard output, which is what executar collects, and
// "-layout" keeps the columns of the page. The file has to exist at the time of the call, which
// matters for PDFs kept in the screen's folder, since that folder goes when the screen closes.
QString textoPdf(const QString& arquivo)
{
    return executar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
}

class ImpressaoCTe : public TelaEDocFixture {
protected:
    // Only the SITUACAO column is changed: nothing is sent and nothing is put in the fake manager
    // here. A test that needs the server to hold the document, as the DACTE one does, puts it
    // there itself under the same key.
    QList<qint64> autorizados(int quantos)
    {
        const QList<qint64> ids = emDigitacao(quantos);
        for (qint64 id : ids)
            db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'A' WHERE ID_CTE = :id"), {{"id", id}});
        return ids;
    }
    // Filters the manager's recorded requests by the end of their path, in the order they arrived.
    // The slash added before the name keeps an operation from matching a longer one that merely
    // ends in the same letters. The query string is not part of the path, so tests compare it
    // through target.
    QList<fakes::FakeRequest> pedidos(const char* operacao) const
    {
        QList<fakes::FakeRequest> r;
        for (const auto& p : manager.requests())
            if (p.path.endsWith(QByteArray("/") + operacao))
                r << p;
        return r;
    }
    // The CT-e's payer is "another party" (role 4), entity 9901, with one invoicing address.
    void tomadorComEmail(qint64 id)
    {
        // The role and the entity are set together because the address is looked up for the payer.
        // PapelDesconhecidoNaoTemEmailEDizEmVermelho later changes the role alone to 9 and keeps
        // entity 9901 and its address, which shows that the role decides whether an address is
        // found.
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET TOMADOR_PAPEL = 4, TOMADOR_ID_ENTIDADE = 9901, "
                               "TOMADOR_RAZAO_SOCIAL = 'Tomador Teste' WHERE ID_CTE = :id"),
                {{"id", id}});
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE_EMAIL"),
                  {{"ID_ENTIDADE_EMAIL", 99001}, {"ID_ENTIDADE", 9901}, {"TIPO_MAIL", "FA"}, {"EMAIL", "fatura@tomador.com.br"}});
    }
    // Previews the ticked CT-es; the text of the one conference report the preview window shows.
    QString visualizar(const QList<qint64>& ids, std::shared_ptr<report::Report> TF_eDoc::*relatorio, bool contarDeNovo = false)
    {
        // The name is fixed, so a second preview in the same test overwrites the first PDF. That
        // is fine as long as each text is read before the next call, which the return statement
        // below does.
        const QString arquivo = pasta.path() + QStringLiteral("/conferencia.pdf");
        abrir([&](test::FormDriver& f) {
            // The handler is registered before the click because the preview window is modal: the
            // click on btnPreview comes back only after the window has closed. The export
            // therefore has to happen inside the handler, while the report the member pointer
            // selects is still loaded.
            interacao.onModal(QStringLiteral("F_Preview"), [&](test::FormDriver& p) {
                // Exporting draws the pages again, so a sheet counter that has already advanced
                // would carry on from its last value. Setting vContadorDacte to 0 just before the
                // export makes the labels start at 1, as they do in the window.
                if (contarDeNovo)
                    vContadorDacte = 0;
                ((*tela).*relatorio)->exportPdf(arquivo);
                // Without this the modal window would stay open and the click that opened it would
                // never return.
                p.close();
            });
            marcar(ids);
            f.click(QStringLiteral("btnPreview"));
        });
        return textoPdf(arquivo);
    }
    // Belongs to one test and is deleted with the fixture. It receives the exported PDFs and
    // serves as the folder chosen for XML exports, so a test that checks that nothing was written
    // can simply expect it to be empty.
    QTemporaryDir pasta;
};

TEST_F(ImpressaoCTe, ImprimeDoisAutorizadosNaImpressoraPadraoDoManager)
{
    const QList<qint64> ids = autorizados(2);
    ASSERT_EQ(ids.size(), 2);
    entregar(ids);
    abrir([&](test::FormDriver& f) {
        // Expected messages are queued before the click that raises them, because the box is
        // answered while the click is still running. scriptDone at the end then shows that the
        // message really appeared and was not left over.
        interacao.acknowledge(QStringLiteral("Documentos impressos na impressora padrão!"));
        marcar(ids);
        f.click(QStringLiteral("btnImprime"));
        EXPECT_TRUE(tela->btnImprime->isEnabled());
    });
    const auto impressos = pedidos("imprime");
    ASSERT_EQ(impressos.size(), 2);
    // Each ticked CT-e gets its own request, in the order of the selection. The whole target is
    // compared, so parameter order and letter case count: printing sends "Url=2" with the printer,
    // mode and quantity parameters, while the preview sends a lower-case "url=1" and nothing more.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(impressos[i].target, ("/ManagerAPIWeb/cte/imprime?ChaveNota=" + chave(ids[i])
                                        + "&Url=2&Impressora=&ModoImpressao=impressora&quantidade=1")
                                           .toUtf8());
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(ImpressaoCTe, EmDigitacaoNaoImprimeEAvisaComOsNumeros)
{
    const QList<qint64> ids = emDigitacao(2);
    entregar(ids);
    // The refusal is a single message for the whole selection, with the numbers joined by a comma
    // and a space in the order of the ticks, not one box per CT-e. No print request may reach the
    // manager for either of them.
    const QString esperado = QStringLiteral("Os Documentos ") + coluna(ids[0], "NUMERO_DOCUMENTO") + QStringLiteral(", ")
                             + coluna(ids[1], "NUMERO_DOCUMENTO")
                             + QStringLiteral(" não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!");
    abrir([&](test::FormDriver& f) {
        interacao.acknowledge(esperado);
        marcar(ids);
        f.click(QStringLiteral("btnImprime"));
    });
    EXPECT_TRUE(pedidos("imprime").isEmpty());
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(ImpressaoCTe, EmContingenciaFsdaOManagerImprimeAntesDaAutorizacao)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    // State "P" alone would be refused; the emission form 5 is what lets the print through. Both
    // columns are set in one statement so that the screen opens on the combination under test.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'P', FORMA_EMISSAO = 5 WHERE ID_CTE = :id"), {{"id", ids[0]}});
    abrir([&](test::FormDriver& f) {
        interacao.acknowledge(QStringLiteral("Documentos impressos na impressora padrão!"));
        marcar(ids);
        f.click(QStringLiteral("btnImprime"));
    });
    EXPECT_EQ(pedidos("imprime").size(), 1);
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(ImpressaoCTe, PreviewMesclaOsPdfsBaixadosEAbreUmSo)
{
    const QList<qint64> ids = autorizados(2);
    entregar(ids);
    // With this switched on the fake manager serves a PDF for the address it returns.
    // PreviewComPdfQueNaoChegaNaoAbreNadaEDiz leaves it off and gets an HTTP 404 for the same
    // click.
    manager.setServePdfs(true);
    QString mesclado;
    abrir([&](test::FormDriver& f) {
        marcar(ids);
        f.click(QStringLiteral("btnPreview"));
        // Two downloads but one opened file: the merge happens before anything is shown. A failed
        // ASSERT leaves only this lambda, not the test, so the checks after abrir still run, with
        // mesclado empty.
        ASSERT_EQ(interacao.opened().size(), 1);
        mesclado = interacao.opened().front();
        EXPECT_EQ(executar(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), mesclado}).trimmed(), QStringLiteral("2"));
        // The process is run here directly because the answer of "qpdf --check" is its exit code,
        // which executar does not return. Zero means that the merged file is structurally sound,
        // which a page count alone would not show.
        QProcess verificacao;
        verificacao.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), mesclado});
        verificacao.waitForFinished(30000);
        EXPECT_EQ(verificacao.exitCode(), 0);
        // The text is taken while the screen is still open, because the merged file is deleted
        // together with the screen's folder. The position of each key in it gives the page order:
        // the first ticked CT-e must come before the second.
        const QString texto = textoPdf(mesclado);
        EXPECT_LT(texto.indexOf(chave(ids[0])), texto.indexOf(chave(ids[1]))) << "pages in the selection's order";
    });
    EXPECT_TRUE(QFileInfo(mesclado).fileName().startsWith(QStringLiteral("Dactes")));
    // In the screen's own folder, readable by this user only; the folder goes with the screen.
    const QFileInfo pasta(QFileInfo(mesclado).absolutePath());
    EXPECT_NE(QDir(pasta.absoluteFilePath()), QDir::temp());
    EXPECT_FALSE(pasta.exists());
    const auto previews = pedidos("imprime");
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[0].target, ("/ManagerAPIWeb/cte/imprime?ChaveNota=" + chave(ids[0]) + "&url=1").toUtf8());
    // The files go with the screen.
    EXPECT_FALSE(QFile::exists(mesclado));
}

// The stored key names the DACTE's download by its digits only: a key holding "../", "/" or a
// NUL keeps the file inside the screen's own folder, and a download that is no PDF is deleted.
struct CasoChaveDacte {
    const char* nome;
    const char* antes;  // before the CT-e's 44 digits
    const char* depois; // after them
    int tamanhoDepois;  // it may hold a NUL
    bool pdf;           // the download is a PDF
};

class ChaveDoDacte : public ImpressaoCTe, public testing::WithParamInterface<CasoChaveDacte> {};

// The length is given because the text may begin with a NUL, where an ordinary C string would end:
// "\0/../../fora" is the NUL plus eleven characters, hence 12. The last two rows repeat a path and
// a NUL with a download that is not a PDF.
const CasoChaveDacte kChavesDoDacte[] = {
    {"SubindoDePasta", "../../", "", 0, true},
    {"CaminhoAbsoluto", "/tmp/", "", 0, true},
    {"ComNul", "", "\0/../../fora", 12, true},
    {"SubindoDePastaSemPdf", "../../", "", 0, false},
    {"ComNulSemPdf", "", "\0/../../fora", 12, false},
};

TEST_P(ChaveDoDacte, ArquivoSoNaPastaDaTela)
{
    const CasoChaveDacte& c = GetParam();
    const QList<qint64> ids = autorizados(1);
    entregar(ids);
    // The column holds 44 characters: the key's digits give way to the hostile part.
    const QString antes = QString::fromLatin1(c.antes);
    const QString depois = QString::fromLatin1(c.depois, c.tamanhoDepois);
    // The digits are cut so that the stored value still has 44 characters. With "../../" in front,
    // 6 characters go and 38 digits stay; with "/tmp/", 39 stay; with the 12 characters after the
    // key, 32 stay. The file name expected below is made of these remaining digits.
    const QString digitos = chave(ids[0]).left(44 - antes.size() - depois.size());
    const QString hostil = antes + digitos + depois;
    // Where the key taken as a path would lead (a NUL ends a path).
    const QString ingenuo = hostil.section(QChar(0), 0, 0) + QStringLiteral(".pdf");
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET CHAVE_ACESSO = :c WHERE ID_CTE = :id"), {{"c", hostil}, {"id", ids[0]}});
    // A preview takes two requests: the print operation answers with an address, and the screen
    // then downloads from it. The first is replaced by the injected answer and the second by the
    // script for "/pdf/dacte.pdf", so the test controls exactly which bytes arrive.
    fakes::FakeAnswer endereco;
    endereco.body = (manager.baseUrl() + QStringLiteral("/pdf/dacte.pdf")).toUtf8();
    manager.inject(QStringLiteral("cte"), QStringLiteral("imprime"), endereco);
    fakes::FakeAnswer arquivo;
    // The body and the content type change together, so the refused download looks like a web page
    // in both respects. The PDF carries the shortened digits as its text.
    arquivo.body = c.pdf ? fakes::FakeManager::onePagePdf(digitos) : QByteArray("<html>sem pdf</html>");
    arquivo.contentType = c.pdf ? "application/pdf" : "text/html";
    manager.script(QByteArray("/pdf/dacte.pdf"), arquivo);
    QString pasta;
    QStringList naPasta;
    abrir([&](test::FormDriver& f) {
        // The folder's name and its list of files are both taken while the screen is open, since
        // closing it removes the folder and its contents.
        pasta = tela->GetNomeDiretorioTemp();
        marcar(ids);
        f.click(QStringLiteral("btnPreview"));
        naPasta = QDir(pasta).entryList(QDir::Files);
    });
    // QDir::filePath returns an absolute name unchanged, so the "/tmp/" case is looked for in /tmp
    // itself, while the "../../" cases are resolved from the screen's folder.
    EXPECT_FALSE(QFile::exists(QDir(pasta).filePath(ingenuo))) << ingenuo.toStdString();
    // With a PDF, the opened file lies in the screen's folder and the download is there under the
    // key's digits. Without one, nothing is opened and the downloaded file must already be gone
    // while the screen is still open, not only after its closing.
    if (c.pdf) {
        ASSERT_EQ(interacao.opened().size(), 1);
        EXPECT_EQ(QDir(QFileInfo(interacao.opened().front()).absolutePath()), QDir(pasta));
        EXPECT_TRUE(naPasta.contains(digitos + QStringLiteral(".pdf"))) << naPasta.join(u' ').toStdString();
    } else {
        EXPECT_TRUE(interacao.opened().isEmpty());
        EXPECT_FALSE(naPasta.contains(digitos + QStringLiteral(".pdf"))) << "a download that is no PDF is deleted";
    }
}

INSTANTIATE_TEST_SUITE_P(Previews, ChaveDoDacte, testing::ValuesIn(kChavesDoDacte), test::CaseName());

// The DACTE the manager prints for a CT-e it authorised is drawn from the document it was sent:
// issuer, parties, payer, route, values, taxes, the key in groups of four and as a Code 128 bar
// code, the protocol and its date; one A4 portrait page.
struct CasoDacte {
    const char* nome;
    const char* tomador;   // TX2 lines naming the payer
    const char* nomeToma;  // the payer's name as the page shows it
    const char* documento; // and its CNPJ or CPF, formatted
};

class DacteDoManager : public ImpressaoCTe, public testing::WithParamInterface<CasoDacte> {};

// The cases cover the ways the payer is named. "toma_36=0" points to the sender and "toma_36=3" to
// the recipient, who here has a CPF, so the page must take name and document from that party.
// "toma_38=4" brings its own CNPJ and name lines.
const CasoDacte kDactes[] = {
    {"TomadorRemetente", "toma_36=0", "COOPERATIVA AGROINDUSTRIAL OESTE", "CNPJ: 22.334.455/0001-86"},
    {"TomadorDestinatarioComCpf", "toma_36=3", "JOAO DA SILVA", "CPF: 123.456.789-09"},
    {"OutroTomador", "toma_38=4\ncnpj_39=44556677000199\nxNome_42=TOMADOR OUTRO LTDA", "TOMADOR OUTRO LTDA",
     "CNPJ: 44.556.677/0001-99"},
};

TEST_P(DacteDoManager, TextoECodigoDeBarrasDoDocumentoEnviado)
{
    const CasoDacte& c = GetParam();
    const QList<qint64> ids = autorizados(1);
    entregar(ids);
    const QString chaveCte = chave(ids[0]);
    // The groups of four and the bar code below are cut from or compared with this key, so a key
    // of another length would make those checks fail for the wrong reason.
    ASSERT_EQ(chaveCte.size(), 44);
    // The TX2 as the module sends it: the issuer, the parties, the route, the freight and the ICMS.
    const QString tx2 = QStringLiteral("incluirCTe\nnCT_12=4711\nserie_11=1\nmod_10=57\ndhEmi_13=2026-12-19T10:00:00-03:00\n"
                                       "xMunIni_28=CHAPECO\nUFini_29=SC\nxMunFim_31=CURITIBA\nUFFim_32=PR\n")
                        + QLatin1String(c.tomador)
                        + QStringLiteral("\ncnpj_95=11222333000181\nxNome_97=TRANSPORTES ZORVA LTDA\n"
                                         "cnpj_112=22334455000186\nxNome_115=COOPERATIVA AGROINDUSTRIAL OESTE\n"
                                         "cpf_200=12345678909\nxNome_202=JOAO DA SILVA\n"
                                         "vTPrest_228=1250.00\nvRec_229=1180.50\n"
                                         "cst_609=00\nvBC_610=1250.00\npICMS_611=12.00\nvICMS_612=150.00\nsalvarCTe");
    fakes::FakeManagerDocument d;
    d.kind = QStringLiteral("cte");
    d.chave = chaveCte;
    d.protocolo = QStringLiteral("142260000012345");
    d.dtAutorizacao = QStringLiteral("19/12/2026 10:15:00");
    // The protocol and the authorisation date have to be filled in before this call, because the
    // processed XML is built from the TX2 lines together with the document passed here. The result
    // is then stored in that same document and handed to the manager.
    d.xml = fakes::cteProcDoTx2(tx2.split(u'\n'), d);
    manager.put(d);
    manager.setServePdfs(true);
    QString texto;
    QStringList linhas;
    QStringList barras;
    QSizeF pagina;
    int paginas = 0;
    // Everything read from the PDF is copied into locals inside the lambda, because the file does
    // not outlive the screen. The comparisons follow outside.
    abrir([&](test::FormDriver& f) {
        marcar(ids);
        f.click(QStringLiteral("btnPreview"));
        ASSERT_EQ(interacao.opened().size(), 1);
        const QString pdf = interacao.opened().front();
        texto = textoPdf(pdf);
        linhas = report::testing::pdfWords(pdf);
        barras = report::testing::pdfBarcodes(pdf, 1, 200);
        pagina = report::testing::pdfPageSize(pdf);
        paginas = report::testing::pdfPageCount(pdf);
    });
    EXPECT_EQ(paginas, 1);
    // A4 portrait: 210 x 297 mm, 595 x 842 points.
    EXPECT_NEAR(pagina.width(), 595.3, 1.0);
    EXPECT_NEAR(pagina.height(), 841.9, 1.0);
    // The codes found are joined and compared as a whole, so a second bar code on the page,
    // another symbology or a single different digit all fail here.
    EXPECT_EQ(barras.join(u' '), QStringLiteral("CODE-128:") + chaveCte);
    // Only the first twelve digits are compared as printed: a key that starts with 422612345678
    // must read "4226 1234 5678". The check after it removes the spaces and looks for all 44
    // digits in a row.
    const QString grupos = chaveCte.left(4) + u' ' + chaveCte.mid(4, 4) + u' ' + chaveCte.mid(8, 4);
    EXPECT_TRUE(texto.contains(grupos)) << texto.toStdString();
    EXPECT_TRUE(QString(texto).remove(u' ').contains(chaveCte)) << texto.toStdString();
    // These values are the same in the three cases, because the payer lines alone differ. Each is
    // the TX2 value in its printed form: 1250.00 becomes "1.250,00", 12.00 becomes "12,00", and
    // 11222333000181 becomes "11.222.333/0001-81".
    for (const QString& trecho : {QStringLiteral("TRANSPORTES ZORVA LTDA"), QStringLiteral("CNPJ: 11.222.333/0001-81"),
                                  QStringLiteral("CNPJ: 22.334.455/0001-86"), QStringLiteral("CPF: 123.456.789-09"),
                                  QStringLiteral("CHAPECO - SC"), QStringLiteral("CURITIBA - PR"),
                                  QStringLiteral("Valor total do serviço: 1.250,00"), QStringLiteral("Valor a receber: 1.180,50"),
                                  QStringLiteral("Base de cálculo do ICMS: 1.250,00"), QStringLiteral("Alíquota: 12,00"),
                                  QStringLiteral("Valor do ICMS: 150,00"),
                                  QStringLiteral("142260000012345 - 19/12/2026 10:15:00"),
                                  QStringLiteral("Número 4711")})
        EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString() << "\n" << texto.toStdString();
    // The payer's box: its name, then its CNPJ or CPF.
    const qsizetype tomador = linhas.indexOf(QStringLiteral("TOMADOR DO SERVIÇO"));
    // The payer is checked by position because its name and document can also appear on the page
    // as the sender's or the recipient's. The two lines right after the box title must be the name
    // and then the document; the second assertion keeps those indexes inside the list.
    ASSERT_GE(tomador, 0) << linhas.join(u'\n').toStdString();
    ASSERT_LT(tomador + 2, linhas.size());
    EXPECT_EQ(linhas[tomador + 1], QLatin1String(c.nomeToma));
    EXPECT_EQ(linhas[tomador + 2], QLatin1String(c.documento));
}

INSTANTIATE_TEST_SUITE_P(Previews, DacteDoManager, testing::ValuesIn(kDactes), test::CaseName());

TEST_F(ImpressaoCTe, CadaTelaTemSuaPastaTemporariaPrivadaApagadaAoFechar)
{
    TF_eDoc primeira;
    TF_eDoc segunda;
    // The two screens are created without abrir because only the life of their folders matters.
    // Asking twice on the same screen must give the same name, otherwise files of one preview
    // would be spread over several folders.
    const QString pasta = primeira.GetNomeDiretorioTemp();
    EXPECT_EQ(primeira.GetNomeDiretorioTemp(), pasta) << "one folder while the screen lives";
    EXPECT_NE(segunda.GetNomeDiretorioTemp(), pasta) << "made fresh for each screen";
    EXPECT_NE(QDir(pasta), QDir::temp());
    const QFileInfo info(pasta);
    ASSERT_TRUE(info.isDir());
    EXPECT_FALSE(info.isSymLink());
    // The mask leaves out the owner's bits and keeps those of the group and of others; the result
    // must be empty, so nobody but the owner can read, write or enter the folder.
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                    | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    // The name is appended without a separator, so the folder's name must already end in one. A
    // file is left inside on purpose: closing the screen has to remove a folder that is not empty.
    QFile documento(pasta + QStringLiteral("documento.pdf"));
    ASSERT_TRUE(documento.open(QIODevice::WriteOnly));
    documento.close();
    primeira.Close();
    EXPECT_FALSE(QFileInfo::exists(pasta));
}

TEST_F(ImpressaoCTe, PreviewComPdfQueNaoChegaNaoAbreNadaEDiz)
{
    const QList<qint64> ids = autorizados(1);
    entregar(ids);
    // Nothing is injected and the PDFs are not switched on, so the address the manager gives leads
    // to a 404. The failure goes to the log as its first red line, and no viewer is opened.
    abrir([&](test::FormDriver& f) {
        marcar(ids);
        f.click(QStringLiteral("btnPreview"));
        ASSERT_FALSE(linhas(ui::clRed).isEmpty());
        EXPECT_TRUE(linhas(ui::clRed).front().contains(QStringLiteral("HTTP 404")));
    });
    EXPECT_TRUE(interacao.opened().isEmpty());
}

TEST_F(ImpressaoCTe, EmailPostaOCorpoCodificadoEmUmaLinha)
{
    const QList<qint64> ids = autorizados(1);
    entregar(ids);
    tomadorComEmail(ids[0]);
    QStringList verdes;
    abrir([&](test::FormDriver& f) {
        // The question is answered with Yes before the click. The green lines are copied inside
        // the lambda because the log belongs to the screen, while the request itself stays
        // recorded in the manager.
        interacao.answer(ui::mrYes, QStringLiteral("Deseja reenviar o email da CTe?"));
        marcar(ids);
        f.click(QStringLiteral("btnReenvia"));
        verdes = linhas(ui::clGreen);
    });
    const QString numero = coluna(ids[0], "NUMERO_DOCUMENTO");
    const auto emails = pedidos("email");
    ASSERT_EQ(emails.size(), 1);
    // The expected text is written plainly and passed through urlEncodeTX2 before the comparison,
    // so what is checked is the order of the fields, the CR LF after each of them, including the
    // last one, and the CT-e's number at the end of the subject.
    const QString texto = QStringLiteral("EmailDestinatario=fatura@tomador.com.br\r\nChaveNota=") + chave(ids[0])
                          + QStringLiteral("\r\nAssunto=Envio de Conhecimento Transporte Eletrônico CT-e: ") + numero
                          + QStringLiteral("\r\nTexto=Segue em anexo o XML e o PDF do Conhecimento Transporte Eletrônico\r\nAnexaPDF=1\r\n");
    EXPECT_EQ(emails[0].body, urlEncodeTX2(texto));
    ASSERT_EQ(verdes.size(), 1);
    EXPECT_EQ(verdes[0], QStringLiteral("E-mail enviado! CTe: ") + numero + QStringLiteral(" ! Destinatário :Tomador Teste"));
}

TEST_F(ImpressaoCTe, PapelDesconhecidoNaoTemEmailEDizEmVermelho)
{
    const QList<qint64> ids = autorizados(1);
    entregar(ids);
    tomadorComEmail(ids[0]);
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET TOMADOR_PAPEL = 9 WHERE ID_CTE = :id"), {{"id", ids[0]}});
    abrir([&](test::FormDriver& f) {
        interacao.answer(ui::mrYes, QStringLiteral("Deseja reenviar o email da CTe?"));
        marcar(ids);
        f.click(QStringLiteral("btnReenvia"));
        // The recipient's name is empty in this message because no party was found for role 9.
        // Comparing the whole list means that this is the single red line, and no e-mail request
        // follows it.
        EXPECT_EQ(linhas(ui::clRed), QStringList{QStringLiteral("Não existe email cadastrado para destinatário: , cte :")
                                                 + coluna(ids[0], "NUMERO_DOCUMENTO")});
    });
    EXPECT_TRUE(pedidos("email").isEmpty());
}

TEST_F(ImpressaoCTe, EmailSemOkEhFalhaNoLog)
{
    const QList<qint64> ids = autorizados(1);
    entregar(ids);
    tomadorComEmail(ids[0]);
    // Only the body is set, so the refusal has to be recognised from the text of the answer and
    // not from an HTTP error. That text must reach the user in the last red line, and no green
    // line may claim success.
    fakes::FakeAnswer recusa;
    recusa.body = "Servidor de email indisponivel";
    manager.inject(QStringLiteral("cte"), QStringLiteral("email"), recusa);
    abrir([&](test::FormDriver& f) {
        interacao.answer(ui::mrYes, QStringLiteral("Deseja reenviar o email da CTe?"));
        marcar(ids);
        f.click(QStringLiteral("btnReenvia"));
        EXPECT_TRUE(linhas(ui::clGreen).isEmpty());
        ASSERT_FALSE(linhas(ui::clRed).isEmpty());
        EXPECT_TRUE(linhas(ui::clRed).back().contains(QStringLiteral("Servidor de email indisponivel")));
    });
}

TEST_F(ImpressaoCTe, ExportaOXmlComOsBytesDoServidor)
{
    const QList<qint64> ids = autorizados(1);
    entregar(ids);
    // The accented name is there because its letters take two bytes each in UTF-8. If the export
    // decoded the answer and wrote it in another encoding, or added or dropped a line end, the
    // byte comparison below would fail.
    const QByteArray xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc><xNome>Transportes São João Ltda</xNome></cteProc>")
                               .toUtf8();
    fakes::FakeAnswer resposta;
    resposta.body = xml;
    manager.inject(QStringLiteral("cte"), QStringLiteral("xml"), resposta);
    abrir([&](test::FormDriver& f) {
        // The confirmation and the folder are queued in the order the screen asks for them: first
        // Yes to the export, then the folder. The file is then looked for there under the CT-e's
        // key.
        interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente Exportar o XML?"));
        interacao.chooseFolder(pasta.path());
        marcar(ids);
        f.click(QStringLiteral("btnExporta"));
    });
    QFile arquivo(pasta.path() + QLatin1Char('/') + chave(ids[0]) + QStringLiteral(".xml"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), xml);
    const auto pedido = pedidos("xml");
    ASSERT_EQ(pedido.size(), 1);
    EXPECT_TRUE(pedido[0].target.contains("&chavenota=" + chave(ids[0]).toUtf8()));
}

TEST_F(ImpressaoCTe, ExportacaoComExcecaoNaoGravaEDiz)
{
    const QList<qint64> ids = autorizados(1);
    entregar(ids);
    // The manager reports the exception in its answer, and that text must not end up in a file
    // named after the key. The user gets the short message box, the log keeps the server's own
    // text, and the folder stays empty.
    manager.injectException(QStringLiteral("cte"), QStringLiteral("xml"), QStringLiteral("EspdManException"), QStringLiteral("sem xml"));
    abrir([&](test::FormDriver& f) {
        interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente Exportar o XML?"));
        interacao.chooseFolder(pasta.path());
        interacao.acknowledge(QStringLiteral("Problemas ao exportar XML!"));
        marcar(ids);
        f.click(QStringLiteral("btnExporta"));
        ASSERT_FALSE(linhas(ui::clRed).isEmpty());
        EXPECT_TRUE(tela->RichProgresso->Lines().join(QLatin1Char('\n')).contains(QStringLiteral("sem xml")));
    });
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(coluna(ids[0], "SITUACAO"), QStringLiteral("A"));
}

TEST_F(ImpressaoCTe, ConferenciaDeCTeEmDigitacaoTemAMarcaSemValorFiscal)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    const QString texto = visualizar(ids, &TF_eDoc::DacteConferencia);
    // The mark is looked for in two pieces so that the check does not depend on where the page
    // breaks the phrase.
    EXPECT_TRUE(texto.contains(QStringLiteral("Documento"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor Fiscal")));
    EXPECT_TRUE(texto.contains(coluna(ids[0], "NUMERO_DOCUMENTO")));
    EXPECT_TRUE(texto.contains(coluna(ids[0], "REMETENTE_RAZAO_SOCIAL")));
    EXPECT_TRUE(texto.contains(coluna(ids[0], "DESTINATARIO_RAZAO_SOCIAL")));
    // The values as the DACTE shows them: cargo, service and tax in the "#,0.00" format.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET VALOR_TOTAL_CARGA = 12345.6 WHERE ID_CTE = :id"), {{"id", ids[0]}});
    // The second preview opens the screen anew, so it reads the value just written. In the
    // Brazilian format 12345.6 becomes "12.345,60": two decimals always, with a point between
    // thousands.
    const QString comValores = visualizar(ids, &TF_eDoc::DacteConferencia);
    QStringList valores{QStringLiteral("12.345,60")};
    for (const char* nome : {"VALOR_PRESTACAO_SERVICO_TOTAL", "ICMS_VALOR", "ICMS_BASE_CALCULO"})
        valores << text::FormatFloat(QStringLiteral("#,0.00"), coluna(ids[0], nome).toDouble());
    for (const QString& valor : valores)
        EXPECT_TRUE(comValores.contains(valor)) << valor.toStdString() << "\n" << comValores.toStdString();
    // The conference print is drawn by the program itself. A print request to the manager here
    // would mean that a CT-e still in typing had been treated as an issued one.
    EXPECT_TRUE(pedidos("imprime").isEmpty());
}

// The cargo measures, the insurance, the toll voucher and the tax situation, each CT-e its own.
TEST_F(ImpressaoCTe, ConferenciaTrazCargaSeguroPedagioESituacaoDeCadaCTe)
{
    const QList<qint64> ids = emDigitacao(2);
    ASSERT_EQ(ids.size(), 2);
    entregar(ids);
    // The rows that came with the CT-es are removed first, so the sums, the insurers and the
    // voucher on the page come from the rows inserted below and can be compared with exact
    // numbers.
    for (const char* tabela : {"ZORVA_FIS.CTE_CARGA", "ZORVA_FIS.CTE_SEGURO", "ZORVA_FIS.CTE_VALE_PEDAGIO"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE ID_CTE IN (:a, :b)").arg(QLatin1String(tabela)), {{"a", ids[0]}, {"b", ids[1]}});
    // The weight adds kilograms and tons: 1500.5 plus 2 times 1000 gives 3500.5, printed
    // "3.500,5000". The M3 row gives the cubage 12.25 and the UNIDADE row the 40 volumes, each
    // kept out of the weight. The first row also appears alone, as "1500,5000" without the
    // thousands point.
    const struct {
        int id;
        const char* unidade;
        const char* medida;
        double quantidade;
    } cargas[] = {{99101, "01", "KG", 1500.5}, {99102, "02", "TON", 2}, {99103, "00", "M3", 12.25}, {99104, "03", "UNIDADE", 40}};
    for (const auto& g : cargas)
        db.insert(QStringLiteral("ZORVA_FIS.CTE_CARGA"), {{"ID_CTE_CARGA", g.id}, {"ID_CTE", ids[0]}, {"CODIGO_UNIDADE_MEDIDA", g.unidade},
                                                         {"TIPO_MEDIDA", g.medida}, {"QUANTIDADE", g.quantidade}});
    const char* seguradoras[] = {"SEGURADORA ALFA S.A.", "SEGURADORA BETA S.A."};
    // The two CT-es get different insurers, policies and responsible parties. Code 4 must print as
    // "Emitente do CT-e" and code 0 as "Remetente", so a value carried over from the first CT-e to
    // the second would show.
    for (int i = 0; i < 2; ++i)
        db.insert(QStringLiteral("ZORVA_FIS.CTE_SEGURO"),
                  {{"ID_CTE_SEGURO", 99201 + i}, {"ID_CTE", ids[i]}, {"RESPONSAVEL_SEGURO", i == 0 ? 4 : 0},
                   {"NOME_SEGURADORA", seguradoras[i]}, {"NUMERO_APOLICE", QStringLiteral("APL-%1").arg(i)},
                   {"NUMERO_AVERBACAO", QStringLiteral("AVB-5550%1").arg(i)}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_VALE_PEDAGIO"),
              {{"ID_CTE_VALE_PEDAGIO", 99301}, {"ID_CTE", ids[0]}, {"CNPJ_FORNECEDOR", "11222333000181"},
               {"NUMERO_COMPROVANTE", "VP-7788"}, {"CNPJ_PAGAMENTO", "99888777000100"}, {"VALOR_VALE_PEDAGIO", 123.4}});
    // Only the second CT-e is changed; the first keeps the situation it came with, which the
    // expected texts take to be 000. The page must show each code together with its description.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET ICMS_CST = '040' WHERE ID_CTE = :id"), {{"id", ids[1]}});

    const QString texto = visualizar(ids, &TF_eDoc::DacteConferencia);
    const QStringList esperados{
        // weight (2 t counted in kilograms), cubage, volumes, then the first cargo row's quantity
        "3.500,5000", "12,2500", "40,0000", "1500,5000",
        "Emitente do CT-e", "APL-0", "AVB-55500", "Remetente", "APL-1", "AVB-55501",
        "11222333000181", "VP-7788", "99888777000100", "123,40",
        "000 - TRIBUTADA INTEGRALMENTE", "040 - ISENTA"};
    for (const QString& esperado : esperados)
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // Each CT-e shows its own insurer, not the first CT-e's.
    for (const char* seguradora : seguradoras)
        EXPECT_EQ(texto.count(QString::fromUtf8(seguradora)), 1) << seguradora;
}

TEST_F(ImpressaoCTe, FolhaDaConferenciaContaOsCTesDaVisualizacao)
{
    const QList<qint64> ids = emDigitacao(2);
    entregar(ids);
    // The sheet label as the preview window shows it: the count starts with the preview.
    const QString texto = visualizar(ids, &TF_eDoc::DacteConferencia, true);
    // Two CT-es in one preview give "1/1" and then "1/2": the second number advances by one for
    // each CT-e. Without the reset that visualizar does, the export would go on from the numbers
    // already used by the window.
    EXPECT_TRUE(texto.contains(QStringLiteral("1/1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1/2")));
}

TEST_F(ImpressaoCTe, DocumentoManualVaiParaOConhecimentoDeConferencia)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    // The flag belongs to the CT-e's category, not to the CT-e, so it is set through a subquery.
    // It sends the preview to the ppRCT report instead of DacteConferencia, which is why another
    // member is passed to visualizar below.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CATEGORIA_CTE SET DOCUMENTO_MANUAL = 1 WHERE ID_CATEGORIA_CTE = "
                           "(SELECT ID_CATEGORIA_CTE FROM ZORVA_FIS.CTE WHERE ID_CTE = :id)"),
            {{"id", ids[0]}});
    const QString texto = visualizar(ids, &TF_eDoc::ppRCT);
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_TRUE(texto.contains(QStringLiteral("Conhecimento Transporte"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor Fiscal")));
    EXPECT_TRUE(texto.contains(coluna(ids[0], "NUMERO_DOCUMENTO")));
}

TEST_F(ImpressaoCTe, PastaQueNaoSeGravaFicaNoLogEOCTeComoEstava)
{
    const QList<qint64> ids = autorizados(1);
    entregar(ids);
    fakes::FakeAnswer resposta;
    resposta.body = "<cteProc/>";
    manager.inject(QStringLiteral("cte"), QStringLiteral("xml"), resposta);
    // Neither of the two subfolders is created, so the manager's answer is good and only the
    // opening of the file fails. The message box is the same as for a server exception; the log
    // tells the two apart.
    const QString semPasta = pasta.path() + QStringLiteral("/nao/existe");
    abrir([&](test::FormDriver& f) {
        interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente Exportar o XML?"));
        interacao.chooseFolder(semPasta);
        interacao.acknowledge(QStringLiteral("Problemas ao exportar XML!"));
        marcar(ids);
        f.click(QStringLiteral("btnExporta"));
        EXPECT_TRUE(tela->RichProgresso->Lines().join(QLatin1Char('\n')).contains(QStringLiteral("Não foi possível gravar o arquivo")));
        EXPECT_TRUE(linhas(ui::clGreen).isEmpty());
    });
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_EQ(coluna(ids[0], "SITUACAO"), QStringLiteral("A"));
}

TEST_F(ImpressaoCTe, InutilizaNaPaginaDoCTeAbreOSeuDialogo)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    int abertos = 0;
    // One handler serves both dialogs. It counts and closes, and it has to close, because the
    // dialog is modal and the click or key press would otherwise not come back.
    const auto fechar = [&](test::FormDriver& d) {
        ++abertos;
        d.close();
    };
    abrir([&](test::FormDriver& f) {
        // The handler is registered again before the key press, since each registration stands for
        // one dialog in the script. scriptDone at the end confirms that both were used.
        interacao.onModal(QStringLiteral("F_Inutilizacao_CTe"), fechar);
        f.click(QStringLiteral("btnInutiliza"));
        // Alt+N ("I&nutiliza") does the same.
        interacao.onModal(QStringLiteral("F_Inutilizacao_CTe"), fechar);
        f.pressKey(Qt::Key_N, Qt::AltModifier);
        // The shortcut may be delivered through the event loop after pressKey has returned, so the
        // test keeps processing events for up to two seconds until the second dialog has been
        // counted.
        EXPECT_TRUE(QTest::qWaitFor([&] { return abertos == 2; }, 2000)) << "Alt+N clicks Inutiliza";
    });
    EXPECT_EQ(abertos, 2);
    EXPECT_TRUE(interacao.scriptDone());
}

// ---- Freight letter ----

class CartaFreteCTe : public ImpressaoCTe {
protected:
    qint64 comCarta()
    {
        // Takes the lowest CT-e of company 1 that already has a freight letter in the test data
        // and marks it authorised. Without such a row the scalar is null and the result is 0,
        // which PrimeiraImpressaoTemTresViasERegistraEReimpressaoEhRascunho asserts against before
        // going on.
        const QVariant id = db.scalar(QStringLiteral(
            "SELECT MIN(c.ID_CTE) FROM ZORVA_FIS.CTE c JOIN ZORVA_FIS.CTE_CARTA_FRETE f ON f.ID_CTE = c.ID_CTE "
            "WHERE c.CODIGO_EMPRESA = 1 AND c.CHAVE_ACESSO IS NOT NULL"));
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'A' WHERE ID_CTE = :id"), {{"id", id}});
        return id.toLongLong();
    }
    int registros(qint64 id)
    {
        // The print log points to the letter and not to the CT-e, hence the join. The count covers
        // all letters of the CT-e and all users, so a row written by someone else counts as well.
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CTE_CARTA_FRETE_EMISSAO e JOIN ZORVA_FIS.CTE_CARTA_FRETE f "
                                        "ON f.SEQUENCIAL_CARTA_FRETE = e.ID_CTE_CARTA_FRETE WHERE f.ID_CTE = :id"),
                         {{"id", id}})
            .toInt();
    }
    // The CT-e invoiced from trip 777's order 99002.
    void naViagem(qint64 id)
    {
        // A CT-e is tied to its trip in two places: the order row holds the CT-e's id, and the
        // CT-e holds the trip's. Undoing the invoicing has to clear both, and foraDaViagem is true
        // only when both are empty.
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.CTE_VIAGEM (ID_CTE_VIAGEM) VALUES (777)"));
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_PEDIDO, ID_CTE_VIAGEM, ID_CTE) VALUES (99002, 777, :id)"),
                {{"id", id}});
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET ID_CTE_VIAGEM = 777 WHERE ID_CTE = :id"), {{"id", id}});
    }
    bool foraDaViagem(qint64 id)
    {
        return db.scalar(QStringLiteral("SELECT ID_CTE FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO WHERE ID_CTE_PEDIDO = 99002")).isNull()
               && coluna(id, "ID_CTE_VIAGEM").isEmpty();
    }
    QStringList imprimir(qint64 id, const std::function<void()>& roteiro = {})
    {
        QStringList textos;
        // Each call opens a new screen, so a reprint is decided from what the database holds and
        // not from what an earlier screen remembers. The optional script runs before the ticks, in
        // time to queue the answers that the printing will need.
        abrir([&](test::FormDriver&) {
            if (roteiro)
                roteiro();
            marcar({id});
            // Replacing this function sends the report to a PDF instead of a printer. Each report
            // adds one text to the list, so an empty list means that nothing was printed, and the
            // size tells how many reports were.
            tela->imprimirRelatorioDireto = [&](report::Report& r) {
                const QString arquivo = pasta.path() + QStringLiteral("/carta%1.pdf").arg(textos.size());
                r.exportPdf(arquivo);
                textos << textoPdf(arquivo);
            };
            tela->imprimeCartaFrete(true);
        });
        return textos;
    }
};

TEST_F(CartaFreteCTe, PrimeiraImpressaoTemTresViasERegistraEReimpressaoEhRascunho)
{
    const qint64 id = comCarta();
    ASSERT_GT(id, 0);
    entregar({id});
    QStringList textos = imprimir(id);
    ASSERT_EQ(textos.size(), 1);
    // One report holds three copies, each with its title. The notice that a copy is not valid for
    // receiving the freight is on one of them only, so its count must be 1.
    EXPECT_EQ(textos[0].count(QStringLiteral("CARTA FRETE")), 3);
    EXPECT_EQ(textos[0].count(QStringLiteral("NÃO VALE PARA RECEBIMENTO DE FRETE")), 1);
    EXPECT_FALSE(textos[0].contains(QStringLiteral("RASCUNHO")));
    EXPECT_EQ(registros(id), 1);

    // A user without the reprint right gets the draft at once, with no log row.
    textos = imprimir(id);
    ASSERT_EQ(textos.size(), 1);
    EXPECT_EQ(textos[0].count(QStringLiteral("RASCUNHO - SEM VALOR")), 3);
    EXPECT_EQ(registros(id), 1);

    // With the right, unchecking the draft box prints for real and logs it.
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.PARAMETROS_USUARIO_2VIA (USUARIO) VALUES (TRIM(USER))"));
    // The reprint question is answered Yes with its box unchecked, which turns the draft into a
    // real print. The text given is only the end of the question, enough to recognise it.
    textos = imprimir(id, [&] { interacao.answerChecked(ui::mrYes, false, QStringLiteral("já impressa.")); });
    ASSERT_EQ(textos.size(), 1);
    EXPECT_FALSE(textos[0].contains(QStringLiteral("RASCUNHO")));
    EXPECT_EQ(registros(id), 2);
}

// The log rows of a first printing are written together: a failure at any of them leaves the
// database as before, prints nothing and says so once; printing again logs every letter.
class FalhaNoRegistroDaCarta : public CartaFreteCTe, public testing::WithParamInterface<int> {};

TEST_P(FalhaNoRegistroDaCarta, NadaFicaENadaImprimeAteANovaTentativa)
{
    // Returns the lowest suitable CT-e above the given id, or 0 when there is none. Called with 0
    // and then with its own result it gives two different CT-es, and since a failed first search
    // also makes the second return 0, the check on duas[1] covers both.
    const auto comCartaApos = [&](qint64 depois) {
        return db.scalar(QStringLiteral("SELECT MIN(c.ID_CTE) FROM ZORVA_FIS.CTE c JOIN ZORVA_FIS.CTE_CARTA_FRETE f ON f.ID_CTE = c.ID_CTE "
                                        "WHERE c.CODIGO_EMPRESA = 1 AND c.CHAVE_ACESSO IS NOT NULL AND c.ID_CTE > :d"),
                         {{"d", depois}})
            .toLongLong();
    };
    const qint64 primeira = comCartaApos(0);
    const QList<qint64> duas{primeira, comCartaApos(primeira)};
    ASSERT_GT(duas[1], 0);
    for (qint64 id : duas)
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'A' WHERE ID_CTE = :id"), {{"id", id}});
    entregar(duas);
    // The snapshot is taken after the states are set and the CT-es handed over, so that any
    // difference found later comes from the printing itself.
    const test::Snapshot antes = test::snapshot(db);
    test::FaultInjector falhas(db);
    int impressoes = 0;
    abrir([&](test::FormDriver&) {
        marcar(duas);
        tela->imprimirRelatorioDireto = [&](report::Report&) { ++impressoes; };
        interacao.acknowledge(QStringLiteral("Não foi possível registrar a impressão da Carta Frete!"));
        // The fault is armed last, just before the print, so that its number counts only the
        // writes of the printing: 1 is the first letter's log row and 2 the second's. With 2, the
        // row already written for the first letter has to be undone too.
        falhas.failAt(GetParam());
        // The method is called directly and not through a button, so an Abort it raises after
        // telling the user would reach the test. It is caught here, and the checks below hold
        // whether or not it was raised.
        try {
            tela->imprimeCartaFrete(true);
        } catch (const ui::Abort&) {
        }
        EXPECT_TRUE(falhas.fired());
        EXPECT_EQ(impressoes, 0);
        EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty()) << test::diff(antes, test::snapshot(db)).toStdString();
        falhas.clear();
        // The same screen, with the same ticks, prints again once the fault is cleared. Both
        // letters go in one report, so impressoes ends at 1 while each CT-e gets its own log row.
        tela->imprimeCartaFrete(true);
    });
    EXPECT_EQ(impressoes, 1);
    EXPECT_EQ(registros(duas[0]), 1);
    EXPECT_EQ(registros(duas[1]), 1);
    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(CadaEscrita, FalhaNoRegistroDaCarta, testing::Values(1, 2), test::CaseName());

// Which CT-es get a freight letter: authorised ones, and those issued in a contingency mode before
// their authorisation; not a normal one still in processing, nor a trip on the carrier's own fleet.
struct Elegibilidade {
    const char* nome;
    const char* situacao;
    int forma;
    int frotaPropria;
    bool imprime;
};

class CartaFretePorSituacao : public CartaFreteCTe, public testing::WithParamInterface<Elegibilidade> {};

TEST_P(CartaFretePorSituacao, ImprimeSoQuandoPode)
{
    const Elegibilidade& caso = GetParam();
    const qint64 id = comCarta();
    entregar({id});
    // comCarta has just set the state to "A", so the case's state and form are written over it.
    // The CT-e is also tied to trip 778, inserted next, because the own-fleet flag is read from
    // the trip.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = :s, FORMA_EMISSAO = :f, ID_CTE_VIAGEM = 778 WHERE ID_CTE = :id"),
            {{"s", caso.situacao}, {"f", caso.forma}, {"id", id}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM"), {{"ID_CTE_VIAGEM", 778}, {"SUBCONTRATADO_FROTA_PROPRIA", caso.frotaPropria}});
    // Only the normal CT-e still in processing is refused with a message. The own-fleet case
    // expects none: it prints nothing and says nothing, and a box appearing there would find no
    // scripted answer.
    const QStringList textos = imprimir(id, [&] {
        if (QLatin1String(caso.situacao) == QLatin1String("P") && caso.forma == 1)
            interacao.acknowledge(QStringLiteral(" Não esta com situação Autorizada! Por favor Verifique."));
    });
    EXPECT_EQ(textos.size(), caso.imprime ? 1 : 0);
    EXPECT_EQ(registros(id), caso.imprime ? 1 : 0);
    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(CartaFrete, CartaFretePorSituacao,
                         testing::Values(Elegibilidade{"Autorizado", "A", 1, 0, true},
                                         Elegibilidade{"ContingenciaEmProcessamento", "P", 5, 0, true},
                                         Elegibilidade{"NormalEmProcessamento", "P", 1, 0, false},
                                         Elegibilidade{"FrotaPropria", "A", 1, 1, false}),
                         zorva::test::CaseName());

TEST_F(CartaFreteCTe, TransportadoraSemCabecalhoSoOMostraNoContrato)
{
    const qint64 id = comCarta();
    entregar({id});
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET RETIRAR_CABECALHO_CARTA_FRETE = 1 WHERE EMITENTE_ID_ENTIDADE = "
                           "(SELECT EMITENTE_ID_ENTIDADE FROM ZORVA_FIS.CTE WHERE ID_CTE = :id)"),
            {{"id", id}});
    // Exactly one carrier row must have changed: zero would mean that the CT-e's issuer has no
    // parameters, and the test would then be looking at an ordinary letter.
    ASSERT_EQ(db.count(QStringLiteral("ZORVA_VEN.PARAMETROS"), QStringLiteral("RETIRAR_CABECALHO_CARTA_FRETE = 1")), 1);
    const QString emitente = coluna(id, "EMITENTE_RAZAO_SOCIAL");
    QStringList textos = imprimir(id);
    ASSERT_EQ(textos.size(), 1);
    // With the header withdrawn, the issuer's name and both titles disappear from the whole
    // report. What remains is recognised by the notice that
    // PrimeiraImpressaoTemTresViasERegistraEReimpressaoEhRascunho finds on one copy only.
    EXPECT_FALSE(textos[0].contains(emitente));
    EXPECT_FALSE(textos[0].contains(QStringLiteral("ADIANTAMENTO DE FRETE")));
    EXPECT_FALSE(textos[0].contains(QStringLiteral("CARTA FRETE")));
    EXPECT_TRUE(textos[0].contains(QStringLiteral("NÃO VALE PARA RECEBIMENTO DE FRETE")));
}

TEST_F(CartaFreteCTe, ComCiotViraContratoDeTransportes)
{
    const qint64 id = comCarta();
    entregar({id});
    // The CIOT number stands on the order row that points to the CT-e, and its presence alone
    // changes the title. Both the new title and the number must be on all three copies.
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_PEDIDO, ID_CTE_VIAGEM, ID_CTE, REGISTRO_CIOT) "
                           "VALUES (99001, 1, :id, '123456789012')"),
            {{"id", id}});
    const QStringList textos = imprimir(id);
    ASSERT_EQ(textos.size(), 1);
    EXPECT_EQ(textos[0].count(QStringLiteral("CONTRATO DE TRANSPORTES")), 3);
    EXPECT_EQ(textos[0].count(QStringLiteral("REGISTRO NO CIOT: 123456789012")), 3);
}

// Each copy carries the trip's vehicles, the carried documents, the cargo, the payer's data and
// the name of the employee who printed it.
TEST_F(CartaFreteCTe, CadaViaTrazVeiculosDocumentosCargaTomadorEFuncionario)
{
    const qint64 id = comCarta();
    entregar({id});
    const struct {
        int codigo;
        const char* placa;
        const char* marca;
        const char* cidade;
    } veiculos[] = {{9801, "ABC1D23", "SCANIA", "IBIAM"}, {9802, "XYZ9K87", "RANDON", "TANGARÁ"}};
    for (const auto& v : veiculos)
        db.insert(QStringLiteral("ZORVA_FRO.EQUIPAMENTO"),
                  {{"CODIGO_EQUIPAMENTO", v.codigo}, {"NUMERO_PLACA", v.placa}, {"MARCA", v.marca}, {"CIDADE", v.cidade}, {"UF", "SC"}});
    // The vehicles reach the letter through the trip: the CT-e points to trip 779, which names the
    // two equipment codes. Plate, make and city of both must then appear on each copy.
    db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM"), {{"ID_CTE_VIAGEM", 779}, {"CODIGO_VEICULO1", 9801}, {"CODIGO_VEICULO2", 9802}});
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET ID_CTE_VIAGEM = 779, TOMADOR_PAPEL = 4, TOMADOR_RAZAO_SOCIAL = 'TOMADORA TESTE LTDA', "
                           "TOMADOR_CNPJ = '55666777000199', TOMADOR_INSCRICAO_ESTADUAL = '254123456', TOMADOR_LOGRADOURO = 'RUA DAS FLORES', "
                           "TOMADOR_NUMERO = '100', TOMADOR_BAIRRO = 'CENTRO', TOMADOR_CIDADE = 'JOINVILLE', TOMADOR_UF = 'SC' "
                           "WHERE ID_CTE = :id"),
            {{"id", id}});
    for (const char* tabela : {"ZORVA_FIS.CTE_DOCUMENTO", "ZORVA_FIS.CTE_CARGA"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE ID_CTE = :id").arg(QLatin1String(tabela)), {{"id", id}});
    // This document has a key and no number, so the number comes from the key: digits 26 to 34 are
    // 000012345. The next document has only a plain number, and the letter lists both as
    // "000012345, 3001".
    db.insert(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"),
              {{"ID_CTE_DOCUMENTO", 99401}, {"ID_CTE", id}, {"NFE_CHAVE_ACESSO", "42260511222333000181550010000123451000012345"}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"), {{"ID_CTE_DOCUMENTO", 99402}, {"ID_CTE", id}, {"NUMERO", "3001"}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_CARGA"),
              {{"ID_CTE_CARGA", 99501}, {"ID_CTE", id}, {"CODIGO_UNIDADE_MEDIDA", "01"}, {"QUANTIDADE", 1500.5}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_CARGA"),
              {{"ID_CTE_CARGA", 99502}, {"ID_CTE", id}, {"CODIGO_UNIDADE_MEDIDA", "03"}, {"QUANTIDADE", 40}});
    // The employee is found by the database user name. Any existing row of the current user is
    // removed first, so that the name on the letter can only be the one inserted next.
    db.exec(QStringLiteral("DELETE FROM ZORVA_RH.FUNCIONARIO WHERE USERNAME = TRIM(USER)"));
    db.exec(QStringLiteral("INSERT INTO ZORVA_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME) VALUES (9901, 'JOANA EMISSORA', TRIM(USER))"));

    const QStringList textos = imprimir(id);
    ASSERT_EQ(textos.size(), 1);
    const QStringList porVia{"ABC1D23", "SCANIA", "IBIAM", "XYZ9K87", "RANDON", "TANGARÁ",
                             "000012345, 3001",
                             "1.500,5000", "40,0000", text::FormatFloat(QStringLiteral("#,0.00"), coluna(id, "VALOR_TOTAL_CARGA").toDouble()),
                             "TOMADORA TESTE LTDA", "55666777000199", "254123456", "RUA DAS FLORES, 100 - CENTRO - JOINVILLE/SC",
                             "JOANA EMISSORA"};
    // The report has three copies, so each text must be there exactly three times: fewer means
    // that a copy lacks it, more that it was repeated inside one. The payer's address is expected
    // as a single line built from its five columns.
    for (const QString& t : porVia)
        EXPECT_EQ(textos[0].count(t), 3) << t.toStdString() << "\n" << textos[0].toStdString();
}

TEST_F(CartaFreteCTe, DesfazManifestacaoSoltaOCTeDaViagem)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    naViagem(ids[0]);
    abrir([&](test::FormDriver&) {
        // The question and the final message are queued together, before the click, and are
        // consumed in that order. The CT-e is left in typing, the state in which the undo is
        // allowed.
        interacao.answer(ui::mrYes, QStringLiteral("Deseja desfazer o faturamento do(s) CTe(s) selecionado(s)?"));
        interacao.acknowledge(QStringLiteral("Processamento Concluído!"));
        marcar(ids);
        tela->btnDesfazerFaturamentoCTe->click();
    });
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_TRUE(foraDaViagem(ids[0]));
}

// The undo's selection check of the CT-e and trip pages, with the texts the invoice and manifest
// pages share: nothing ticked, or a ticked CT-e out of typing, is refused and nothing is undone.
struct CasoDesfazRecusado {
    const char* nome;
    const char* situacao; // empty: nothing ticked
    QString mensagem;
};

class DesfazRecusado : public CartaFreteCTe, public testing::WithParamInterface<CasoDesfazRecusado> {};

TEST_P(DesfazRecusado, DizPorQueENadaDesfaz)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    naViagem(ids[0]);
    // Looks at the first character, which is the terminator for an empty text. The empty state
    // therefore means that the CT-e keeps its own state and, further down, that nothing is ticked.
    if (*GetParam().situacao)
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = :s WHERE ID_CTE = :id"),
                {{"s", QString::fromLatin1(GetParam().situacao)}, {"id", ids[0]}});
    abrir([&](test::FormDriver&) {
        marcar(*GetParam().situacao ? ids : QList<qint64>{});
        interacao.acknowledge(GetParam().mensagem);
        tela->btnDesfazerFaturamentoCTe->click();
        ASSERT_FALSE(interacao.prompts().empty());
        // The scripted message may be recognised by a part of its text, as other tests here do, so
        // the full text of the last prompt is compared as well.
        EXPECT_EQ(interacao.prompts().back().text, GetParam().mensagem);
    });
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_FALSE(foraDaViagem(ids[0]));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DesfazRecusado,
    testing::Values(CasoDesfazRecusado{"NadaMarcado", "", QStringLiteral("Selecione um CTe para prosseguir!")},
                    CasoDesfazRecusado{"Autorizado", "A",
                                       QStringLiteral("Somente é permitido Desfazer o faturamento de CTe´s em digitaçao!")}),
    test::CaseName());

// The undo of one CT-e is one block: a failure at either of its writes leaves the trip as it was.
class FalhaAoDesfazer : public CartaFreteCTe, public testing::WithParamInterface<int> {};

TEST_P(FalhaAoDesfazer, ViagemFicaComoEstavaEANovaTentativaSolta)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    naViagem(ids[0]);
    // Taken after the trip is set up, so an empty difference after the failure means that the CT-e
    // is still tied to its trip on both sides. With the fault at the second write, this shows that
    // the first one was taken back.
    const test::Snapshot antes = test::snapshot(db);
    test::FaultInjector falhas(db);
    abrir([&](test::FormDriver&) {
        marcar(ids);
        interacao.answer(ui::mrYes, QStringLiteral("Deseja desfazer o faturamento"));
        interacao.acknowledge(test::FaultInjector::message());
        falhas.failAt(GetParam());
        tela->btnDesfazerFaturamentoCTe->click();
        EXPECT_TRUE(falhas.fired());
        EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty()) << test::diff(antes, test::snapshot(db)).toStdString();
        // The buttons must be usable again after the failure, because the second attempt is made
        // on this same screen without ticking again.
        EXPECT_TRUE(tela->btnEnvia->isEnabled());
        falhas.clear();
        interacao.answer(ui::mrYes, QStringLiteral("Deseja desfazer o faturamento"));
        interacao.acknowledge(QStringLiteral("Processamento Concluído!"));
        tela->btnDesfazerFaturamentoCTe->click();
    });
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_TRUE(foraDaViagem(ids[0]));
}

INSTANTIATE_TEST_SUITE_P(CadaEscrita, FalhaAoDesfazer, testing::Values(1, 2), test::CaseName());

TEST_F(CartaFreteCTe, AbastecimentoImprimeAsOrdensAbertasDaViagem)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    naViagem(ids[0]);
    db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", 9950}, {"NOME", "Posto Estrela"}});
    const struct {
        int codigo;
        int completar;
        double litros;
        int cancelado;
    } ordens[] = {{31, 1, 0, 0}, {32, 0, 150, 0}, {33, 0, 80, 1}};
    // Three orders for one trip: 31 asks for a full tank and has no quantity, 32 asks for 150
    // litres, and 33 is cancelled. Two headings are expected, one with the full-tank text in place
    // of litres and one with "150 LITROS".
    for (const auto& o : ordens)
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_ABASTECIMENTO"),
                  {{"ID_CTE_VIAGEM_ABASTECIMENTO", o.codigo}, {"ID_CTE_VIAGEM", 777}, {"CODIGO", o.codigo},
                   {"FORNECEDOR_ID_ENTIDADE", 9950}, {"PLACA", "ABC1D23"}, {"COMBUSTIVEL", "DIESEL S10"},
                   {"QUANTIDADE", o.litros}, {"COMPLETAR_TANQUE", o.completar}, {"CANCELADO", o.cancelado}});
    QString texto;
    abrir([&](test::FormDriver&) {
        marcar(ids);
        tela->imprimirRelatorioDireto = [&](report::Report& r) {
            const QString arquivo = pasta.path() + QStringLiteral("/abastecimento.pdf");
            r.exportPdf(arquivo);
            texto = textoPdf(arquivo);
        };
        tela->previewAbastecimentoViagem(true);
    });
    EXPECT_EQ(texto.count(QStringLiteral("ORDEM DE ABASTECIMENTO")), 2) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("COMPLETAR O TANQUE")));
    EXPECT_TRUE(texto.contains(QStringLiteral("150 LITROS")));
    EXPECT_FALSE(texto.contains(QStringLiteral("80 LITROS"))) << "a cancelled order";
    EXPECT_TRUE(texto.contains(QStringLiteral("Posto Estrela")));
}

TEST_F(CartaFreteCTe, AbastecimentoSemOrdensAvisa)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    bool impresso = false;
    abrir([&](test::FormDriver&) {
        marcar(ids);
        tela->imprimirRelatorioDireto = [&](report::Report&) { impresso = true; };
        // The CT-e has not been put on a trip here, so there are no orders to find. The user is
        // told so, and the print function must not be called with an empty report.
        interacao.acknowledge(QStringLiteral("Não foi Encontrado Dados para a Impressão!"));
        tela->previewAbastecimentoViagem(true);
    });
    EXPECT_FALSE(impresso);
    EXPECT_TRUE(interacao.scriptDone());
}

// The documents button hands the freight letters printed by the companion documents to the
// purchase side: every letter ends with one entry note, from the subcontractor, numbered as the
// letter, whether it was printed now or before.
struct NotaDeEntrada {
    const char* nome;
    bool impressaAntes;
    bool jaTemNota;
};

class NotaEntradaDaCarta : public CartaFreteCTe, public testing::WithParamInterface<NotaDeEntrada> {};

TEST_P(NotaEntradaDaCarta, DocumentosDeixamUmaNotaPorCarta)
{
    const NotaDeEntrada& caso = GetParam();
    const qint64 id = comCarta();
    entregar({id});
    const qint64 carta = db.scalar(QStringLiteral("SELECT MIN(SEQUENCIAL_CARTA_FRETE) FROM ZORVA_FIS.CTE_CARTA_FRETE WHERE ID_CTE = :id"),
                                   {{"id", id}})
                             .toLongLong();
    // The earlier printing is recorded under another user, so the letter counts as printed whoever
    // did it. The row is inserted before the screen opens, and the documents window must still
    // print the letter once.
    if (caso.impressaAntes)
        db.insert(QStringLiteral("ZORVA_FIS.CTE_CARTA_FRETE_EMISSAO"),
                  {{"ID_CTE_CARTA_FRETE_EMISSAO", 99601}, {"ID_CTE_CARTA_FRETE", carta}, {"USUARIO", "OUTRO"}});
    if (caso.jaTemNota)
        db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"), {{"SEQUENCIAL_NOTA_ENTRADA", 99701}, {"SEQUENCIAL_CARTA_FRETE", carta}});
    int impressoes = 0;
    abrir([&](test::FormDriver& f) {
        marcar({id});
        tela->imprimirRelatorioDireto = [&](report::Report&) { ++impressoes; };
        interacao.onModal(QStringLiteral("F_eDocImpressaoDocumentos"), [&](test::FormDriver& d) {
            ASSERT_TRUE(d.find<ui::TCheckBox>(QStringLiteral("chkCartaFrete")).isEnabled());
            // The other documents are switched off so that impressoes counts the freight letter
            // alone. The order matters too: the final message is queued before B_Imprime is
            // clicked, and the window is closed after it.
            for (const char* outro : {"chkContrato", "chkDeclaracao", "chkAbastecimento"})
                d.find<ui::TCheckBox>(QString::fromLatin1(outro)).setChecked(false);
            d.find<ui::TCheckBox>(QStringLiteral("chkCartaFrete")).setChecked(true);
            interacao.acknowledge(QStringLiteral("Processo Concluído!"));
            d.click(QStringLiteral("B_Imprime"));
            d.close();
        });
        f.click(QStringLiteral("btnDocumentos"));
        EXPECT_TRUE(tela->btnDocumentos->isEnabled());
    });
    EXPECT_EQ(impressoes, 1);
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"), QStringLiteral("SEQUENCIAL_CARTA_FRETE = %1").arg(carta)), 1);
    // Skipped when the note was there from the start, because that row was inserted with nothing
    // but its own id and the letter's. For a note the program created, the number must equal the
    // letter's and the supplier must be the CT-e's subcontractor.
    if (!caso.jaTemNota) {
        const QVariant numero = db.scalar(QStringLiteral("SELECT NOTA_ENTRADA FROM ZORVA_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_CARTA_FRETE = :c"),
                                          {{"c", carta}});
        EXPECT_EQ(numero, db.scalar(QStringLiteral("SELECT NUMERO_CARTA_FRETE FROM ZORVA_FIS.CTE_CARTA_FRETE WHERE SEQUENCIAL_CARTA_FRETE = :c"),
                                    {{"c", carta}}));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT CODIGO_FORNECEDOR FROM ZORVA_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_CARTA_FRETE = :c"),
                            {{"c", carta}})
                      .toString(),
                  coluna(id, "SUBCONTRATADO_ID_ENTIDADE"));
    }
}

INSTANTIATE_TEST_SUITE_P(Documentos, NotaEntradaDaCarta,
                         testing::Values(NotaDeEntrada{"PrimeiraImpressao", false, false},
                                         NotaDeEntrada{"ImpressaAntesSemNota", true, false},
                                         NotaDeEntrada{"ImpressaAntesComNota", true, true}),
                         zorva::test::CaseName());

// A failure while the letter's printing is logged, or while its entry note is written: the user is
// told once, and pressing the button again leaves what an undisturbed run would, one log row and
// one entry note.
struct FalhaNosDocumentos {
    const char* nome;
    bool naNota; // else at the print log
};

class FalhaNaNotaDaCarta : public CartaFreteCTe, public testing::WithParamInterface<FalhaNosDocumentos> {};

TEST_P(FalhaNaNotaDaCarta, NovaTentativaDeixaUmRegistroEUmaNota)
{
    const qint64 id = comCarta();
    entregar({id});
    const qint64 carta = db.scalar(QStringLiteral("SELECT MIN(SEQUENCIAL_CARTA_FRETE) FROM ZORVA_FIS.CTE_CARTA_FRETE WHERE ID_CTE = :id"),
                                   {{"id", id}})
                             .toLongLong();
    // Counts anew at each call, so the same lambda serves both after the failed run and after the
    // good one.
    const auto notas = [&] {
        return db.count(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"), QStringLiteral("SEQUENCIAL_CARTA_FRETE = %1").arg(carta));
    };
    test::FaultInjector falhas(db);
    int impressoes = 0;
    abrir([&](test::FormDriver& f) {
        marcar({id});
        tela->imprimirRelatorioDireto = [&](report::Report&) { ++impressoes; };
        // One press of the documents button. With falhar true it fails at the point the case
        // names; with false it runs undisturbed. The handler is registered on each call, since
        // each opening of the window uses one.
        const auto documentos = [&](bool falhar) {
            interacao.onModal(QStringLiteral("F_eDocImpressaoDocumentos"), [&](test::FormDriver& d) {
                for (const char* outro : {"chkContrato", "chkDeclaracao", "chkAbastecimento"})
                    d.find<ui::TCheckBox>(QString::fromLatin1(outro)).setChecked(false);
                // For the print log the fault is armed before B_Imprime, so the first write it
                // meets is the log row, and the message about the log replaces the final one.
                if (falhar && !GetParam().naNota) {
                    falhas.failAt(1);
                    interacao.acknowledge(QStringLiteral("Não foi possível registrar a impressão da Carta Frete!"));
                } else {
                    interacao.acknowledge(QStringLiteral("Processo Concluído!"));
                }
                d.click(QStringLiteral("B_Imprime"));
                // For the entry note the fault is armed after B_Imprime has finished and before
                // the window closes. The letter is then printed and logged, and the next write is
                // the note's, which follows the closing of the window.
                if (falhar && GetParam().naNota) {
                    falhas.failAt(1);
                    interacao.acknowledge(test::FaultInjector::message());
                }
                d.close();
            });
            f.click(QStringLiteral("btnDocumentos"));
        };
        documentos(true);
        EXPECT_TRUE(falhas.fired());
        EXPECT_TRUE(tela->btnDocumentos->isEnabled());
        EXPECT_EQ(notas(), 0) << "a letter not printed gets no entry note";
        falhas.clear();
        documentos(false);
    });
    EXPECT_TRUE(interacao.scriptDone());
    // One row in both cases, for different reasons: after a failed log the second run writes the
    // first row, and after a failed note the row of the first run is still there and the repeated
    // print adds none.
    EXPECT_EQ(registros(id), 1);
    EXPECT_EQ(notas(), 1);
    // A failed log holds back the print, so only the second run prints. A failed note comes after
    // the print, so the letter goes to the printer in both runs.
    EXPECT_EQ(impressoes, GetParam().naNota ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Documentos, FalhaNaNotaDaCarta,
                         testing::Values(FalhaNosDocumentos{"NoRegistroDaImpressao", false},
                                         FalhaNosDocumentos{"NaNotaDeEntrada", true}),
                         zorva::test::CaseName());

// The observations button of the trip page: only CT-es in typing (a CT-e without a state is in
// typing), at least one ticked; the editor opens on the first and stores what is typed.
struct ObservacaoDaViagem {
    const char* nome;
    bool marcada;
    const char* situacao; // null: no state
    const char* aviso;    // null: the editor opens
};

class ObservacoesDaViagem : public ImpressaoCTe, public testing::WithParamInterface<ObservacaoDaViagem> {};

TEST_P(ObservacoesDaViagem, SoEmDigitacaoAbreOEditor)
{
    const ObservacaoDaViagem& caso = GetParam();
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    // A null pointer becomes an empty QVariant and is stored as NULL, which differs from an empty
    // text or a "D" and has to be taken as typing all the same.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = :s WHERE ID_CTE = :id"),
            {{"s", caso.situacao ? QVariant(QString::fromLatin1(caso.situacao)) : QVariant()}, {"id", ids[0]}});
    bool abriu = false;
    abrir([&](test::FormDriver&) {
        marcar(caso.marcada ? ids : QList<qint64>{});
        // A refused case expects a message and registers no editor, so an editor opening by
        // mistake would find no handler. An accepted case does the reverse, typing into the memo
        // and saving.
        if (caso.aviso)
            interacao.acknowledge(QString::fromUtf8(caso.aviso));
        else
            interacao.onModal(QStringLiteral("F_eDocObservacao"), [&](test::FormDriver& d) {
                abriu = true;
                d.type(QStringLiteral("DBMemo1"), QStringLiteral("Entregar pela doca 3"));
                d.click(QStringLiteral("B_Grava"));
            });
        tela->btnObservacoesViagem->click();
    });
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_EQ(abriu, caso.aviso == nullptr);
    // The stored text ends in CR LF although none was typed: the memo closes its last line when it
    // is saved. In the refused cases the column must stay empty, as it was in the CT-e.
    EXPECT_EQ(coluna(ids[0], "OBSERVACOES_GERAIS"), caso.aviso ? QString() : QStringLiteral("Entregar pela doca 3\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Viagem, ObservacoesDaViagem,
    testing::Values(ObservacaoDaViagem{"NenhumaMarcada", false, "D", "Selecione um conhecimento para prosseguir!"},
                    ObservacaoDaViagem{"Autorizada", true, "A",
                                       "Somente é permitido alterar observações de conhecimento de transporte em digitaçao!"},
                    ObservacaoDaViagem{"EmDigitacao", true, "D", nullptr},
                    ObservacaoDaViagem{"SemSituacao", true, nullptr, nullptr}),
    zorva::test::CaseName());

// The trip-monitoring button asks first; only Yes sends the ready loading list.
struct MonitoramentoFalso : ServicoLogistica {
    // Static, so that the test can read the list without holding the service object the program
    // calls. It also outlives the test, which is why the fixture's constructor clears it;
    // otherwise the Yes case's entry could still be there for the No case.
    static inline QStringList enviados;
    void EnviarViagemMonitoramento(double romaneio, double, int& status, QString& mensagem) override
    {
        enviados << QString::number(romaneio);
        // Status 1 with a message stands for an accepted trip. The message must appear in the log
        // as the second green line, after the screen's own text.
        status = 1;
        mensagem = QStringLiteral("Viagem recebida");
    }
    void CancelarViagemMonitoramento(const QString&, double, double, QString&, int&) override {}
    QString EnviarRomaneioSafeTrace(double, double) override { return {}; }
};

struct RespostaMonitoramento {
    const char* nome;
    int resposta;
};

class BotaoMonitoramento : public ImpressaoCTe, public testing::WithParamInterface<RespostaMonitoramento> {
protected:
    BotaoMonitoramento() { MonitoramentoFalso::enviados.clear(); }
    ServicoFalso<ServicoLogistica, MonitoramentoFalso> logistica;
};

TEST_P(BotaoMonitoramento, SoOSimEnviaAViagem)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    // The three inserts form the chain the button follows: invoice 7001 is on the outgoing note
    // 6001, the note is on loading list 6001, and the list's carrier 801 uses the monitoring
    // system. The list's "P" and the note's "I" are the states under which it is ready to send.
    db.insert(QStringLiteral("ZORVA_VEN.TRANSPORTADORA"), {{"SEQUENCIAL_TRANSPORTADORA", 801}, {"UTILIZA_SISTEMA_MONITORAMENTO", 1}});
    db.insert(QStringLiteral("ZORVA_VEN.ROMANEIO"), {{"SEQUENCIAL_ROMANEIO", 6001}, {"SEQUENCIAL_TRANSPORTADORA", 801}, {"STATUS_MONITORAMENTO", "P"}});
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", 6001}, {"ID_NOTA_FISCAL", 7001}, {"SEQUENCIAL_ROMANEIO", 6001},
                                                      {"SITUACAO", "I"}});
    QStringList verdes;
    abrir([&](test::FormDriver&) {
        // The button works from the invoices selected under key 1, not from the CT-es handed over,
        // so that selection is emptied and given the one invoice before the click.
        LimpaClausulaIn(1);
        GravaClausulaIn(1, 7001.0);
        interacao.answer(GetParam().resposta, QStringLiteral("Confirma o envio do XML Viagem para Monitoramento?"));
        tela->BtnMonitoramento->click();
        verdes = linhas(ui::clGreen);
    });
    EXPECT_TRUE(interacao.scriptDone());
    if (GetParam().resposta == ui::mrYes) {
        // The service receives the loading list as a double, and the fake writes it as text.
        // QString::number shows six significant digits by default, so 6001 comes out as "6001".
        EXPECT_EQ(MonitoramentoFalso::enviados, QStringList{QStringLiteral("6001")});
        EXPECT_EQ(verdes, (QStringList{"Envio do XML Concluído!", "Viagem recebida"}));
    } else {
        EXPECT_TRUE(MonitoramentoFalso::enviados.isEmpty());
        EXPECT_TRUE(verdes.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Monitoramento, BotaoMonitoramento,
                         testing::Values(RespostaMonitoramento{"Sim", ui::mrYes}, RespostaMonitoramento{"Nao", ui::mrNo}),
                         zorva::test::CaseName());

// The retained ICMS-ST check of the loading-list page reads the control rows of the outgoing note
// of the list's current row.
class ControleIcmsStRetido : public TelaNFeFixture {};

TEST_F(ControleIcmsStRetido, LeAsLinhasDaNotaDaLinhaAtual)
{
    // Outgoing notes already tied to these invoices are removed, so that each invoice has exactly
    // the one inserted below and the rows read can be told apart by its number.
    db.exec(QStringLiteral("DELETE FROM ZORVA_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL IN (1001, 1014)"));
    for (auto [nota, saida] : {std::pair{1001, 51001}, std::pair{1014, 51014}})
        db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", saida}, {"ID_NOTA_FISCAL", nota}});
    // The first note gets one control row and the second gets two. The different counts reveal
    // both a query stuck on the first row and one that reads the rows of all notes.
    for (auto [controle, saida] : {std::pair{99801, 51001}, std::pair{99802, 51014}, std::pair{99803, 51014}})
        db.insert(QStringLiteral("ZORVA_VEN.CONTROLE_ICMSST_RETIDO"), {{"ID_CONTROLE_ICMSST_RETIDO", controle}, {"SEQUENCIAL_NOTA_SAIDA", saida}});
    QMap<QString, QStringList> lidas;
    abrirRomaneio({1001, 1014}, [&](test::FormDriver&) {
        db::Dataset& lista = *tela->Q_Romaneio;
        db::Dataset& controle = *tela->Q_VerificaControle;
        for (lista.First(); !lista.Eof(); lista.Next()) {
            // Closing and opening runs the query again with the value of the list's current row.
            // Without it the dataset would keep the rows read for an earlier note while the list
            // moves on.
            controle.Close();
            controle.Open();
            QStringList ids;
            for (controle.First(); !controle.Eof(); controle.Next())
                ids << controle.FieldByName(QStringLiteral("ID_CONTROLE_ICMSST_RETIDO")).AsString();
            // The map is keyed by the outgoing note and not by the position in the list, so the
            // result does not depend on the order in which the page lists the two invoices.
            lidas.insert(lista.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).AsString(), ids);
        }
    });
    EXPECT_EQ(lidas.value(QStringLiteral("51001")), QStringList{QStringLiteral("99801")});
    EXPECT_EQ(lidas.value(QStringLiteral("51014")), (QStringList{QStringLiteral("99802"), QStringLiteral("99803")}));
}

} // namespace
} // namespace zorva::edoc_test
