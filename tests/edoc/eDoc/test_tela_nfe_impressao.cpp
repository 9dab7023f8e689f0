// Printing, preview, e-mail and XML of the invoice pages against the fake manager: the DANFEs of
// authorised NF-es downloaded and merged into one PDF, the conference report of an NF-e not yet
// authorised, printing on the manager's printer, the NF-e e-mail to each invoicing address and
// the XML written as the manager's bytes.
#include "TelaNFeFixture.h"

#include "main/CaseName.h"

#include "platform/report/Items.h"
#include "platform/report/Report.h"
#include "shell/U_Preview.h"

#include <QBuffer>
#include <QDirIterator>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

namespace zorva::edoc_test {
namespace {

constexpr qint64 kVenda = 1001;
constexpr qint64 kExportacao = 1004;

// A one-page PDF with a line of text.
QByteArray pdf(const QString& texto)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter escritor(&buffer);
        QPainter pintor(&escritor);
        pintor.drawText(200, 200, texto);
    }
    return buffer.data();
}

QString qpdf(const QStringList& argumentos, int* saida = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("qpdf"), argumentos);
    p.waitForFinished(30000);
    if (saida)
        *saida = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class ImpressaoNFe : public TelaNFeFixture {
protected:
    // The manager serves the DANFE of this NF-e at the address it answers.
    void danfe(qint64 id)
    {
        const QByteArray corpo = pdf(QStringLiteral("DANFE ") + chaveNota(id));
        manager.handle(("/pdf/" + chaveNota(id) + ".pdf").toUtf8(), [corpo](const fakes::FakeRequest&) {
            fakes::FakeAnswer a;
            a.body = corpo;
            a.contentType = "application/pdf";
            return a;
        });
    }
};

TEST_F(ImpressaoNFe, PreviewJuntaOsDanfesNumPdfSo)
{
    for (qint64 id : {kVenda, kExportacao}) {
        situacao(id, "A");
        noManager(id);
        danfe(id);
    }
    QStringList log;
    QString juntado;
    abrirRomaneio({kVenda, kExportacao}, [&](test::FormDriver&) {
        tela->visualizarNFe();
        log = tela->RichProgresso->Lines();
        ASSERT_EQ(interacao.opened().size(), 1) << log.join(QLatin1Char('|')).toStdString();
        juntado = interacao.opened().first();
        int saida = -1;
        qpdf({QStringLiteral("--check"), juntado}, &saida);
        EXPECT_EQ(saida, 0);
        EXPECT_EQ(qpdf({QStringLiteral("--show-npages"), juntado}), QStringLiteral("2"));
    });
    EXPECT_TRUE(QFileInfo(juntado).fileName().startsWith(QStringLiteral("Danfe")));
    // The downloaded DANFEs and the merged file go with the screen.
    EXPECT_FALSE(QFile::exists(juntado));
    for (qint64 id : {kVenda, kExportacao})
        EXPECT_FALSE(QFile::exists(tela->GetNomeDiretorioTemp() + chaveNota(id) + QStringLiteral(".pdf")));
    EXPECT_TRUE(log.contains(QStringLiteral("Realizando download da NF-e 5001 ...")));
    EXPECT_TRUE(log.contains(QStringLiteral("Donwload realizado com sucesso, abrindo arquivo ...")));
    // The taxed-unit switch went before the downloads.
    EXPECT_EQ(pedidos("/nfe/modo").last().param(QStringLiteral("ImprimirUnidadeTributada")), QStringLiteral("0"));
    EXPECT_TRUE(interacao.scriptDone());
}

// A desktop without a program for PDF files: the user is told which file could not be opened.
TEST_F(ImpressaoNFe, PreviewQueNaoAbreDizOArquivo)
{
    situacao(kVenda, "A");
    noManager(kVenda);
    danfe(kVenda);
    interacao.setShellResult(false);
    abrirRomaneio({kVenda}, [&](test::FormDriver&) {
        interacao.acknowledge(QStringLiteral("Não foi possível abrir o arquivo:\n"));
        tela->visualizarNFe();
        ASSERT_EQ(interacao.opened().size(), 1);
        EXPECT_EQ(interacao.prompts().back().text,
                  QStringLiteral("Não foi possível abrir o arquivo:\n") + QDir::toNativeSeparators(interacao.opened().first()));
        EXPECT_EQ(interacao.prompts().back().type, ui::mtWarning);
    });
    EXPECT_TRUE(interacao.scriptDone());
}

// The second NF-e's PDF does not come as a PDF: the log names that NF-e in red, nothing is
// opened, and the first NF-e's download does not stay behind.
struct CasoPdfRuim {
    const char* nome;
    const char* corpo; // null: the address answers 404
    const char* motivo;
};

class PreviewComPdfRuim : public ImpressaoNFe, public testing::WithParamInterface<CasoPdfRuim> {};

TEST_P(PreviewComPdfRuim, NadaAbertoEANotaDita)
{
    for (qint64 id : {kVenda, kExportacao}) {
        situacao(id, "A");
        noManager(id);
    }
    danfe(kVenda);
    if (const char* corpo = GetParam().corpo)
        manager.handle(("/pdf/" + chaveNota(kExportacao) + ".pdf").toUtf8(), [corpo](const fakes::FakeRequest&) {
            fakes::FakeAnswer a;
            a.body = corpo;
            a.contentType = "application/pdf";
            return a;
        });
    QStringList vermelhas;
    abrirRomaneio({kVenda, kExportacao}, [&](test::FormDriver&) {
        tela->visualizarNFe();
        vermelhas = linhas(ui::clRed);
    });
    EXPECT_TRUE(interacao.opened().isEmpty());
    ASSERT_EQ(vermelhas.size(), 1) << vermelhas.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(vermelhas[0].startsWith(QStringLiteral("NFe ") + nota(kExportacao, "NUMERO_DOCUMENTO") + QStringLiteral(": ")))
        << vermelhas[0].toStdString();
    EXPECT_TRUE(vermelhas[0].contains(QString::fromUtf8(GetParam().motivo))) << vermelhas[0].toStdString();
    for (qint64 id : {kVenda, kExportacao})
        EXPECT_FALSE(QFile::exists(tela->GetNomeDiretorioTemp() + chaveNota(id) + QStringLiteral(".pdf")));
}

INSTANTIATE_TEST_SUITE_P(Respostas, PreviewComPdfRuim,
                         testing::Values(CasoPdfRuim{"Http404", nullptr, "HTTP 404"},
                                         CasoPdfRuim{"PaginaDeErro", "<html>Erro interno</html>", "não é um PDF"},
                                         CasoPdfRuim{"PdfQuebrado", "%PDF-1.4\nnada mais", ".pdf"}),
                         test::CaseName());

TEST_F(ImpressaoNFe, PreviewDeNotaEmDigitacaoMostraAConferencia)
{
    situacao(kVenda, "D");
    QStringList titulos;
    QTemporaryDir pasta;
    const QString arquivo = pasta.path() + QStringLiteral("/conferencia.pdf");
    abrirNFe(kVenda, [&](test::FormDriver&) {
        interacao.onModal(QStringLiteral("F_Preview"), [&](test::FormDriver& p) {
            report::Report& r = *F_Preview->ppViewer1->Report();
            for (const char* nome : {"ppLabelDocumento", "ppLabelPara", "ppLabelConferencia"})
                titulos << r.item<report::LabelItem>(QString::fromLatin1(nome)).text;
            r.exportPdf(arquivo);
            p.close();
        });
        tela->visualizarNFe();
    });
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Documento"), QStringLiteral("para"), QStringLiteral("Conferência")}));
    // The NF-e with its items and duplicates, as printed.
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    texto.waitForFinished(30000);
    const QString impresso = QString::fromUtf8(texto.readAllStandardOutput());
    for (const char* esperado : {"Conferência", "5001", "MERCADO SUL ALIMENTOS LTDA", "ÓLEO DE SOJA REFINADO 900ML", "1.345,00",
                                 "672,50", "31/03/2025"})
        EXPECT_TRUE(impresso.contains(QString::fromUtf8(esperado))) << esperado << "\n" << impresso.toStdString();
    EXPECT_TRUE(pedidos("/nfe/imprime").isEmpty());
    EXPECT_TRUE(interacao.opened().isEmpty());
    EXPECT_TRUE(interacao.scriptDone());
}

// The exit time on the conference is the loading list's, not the moment of the preview.
TEST_F(ImpressaoNFe, ConferenciaMostraOHorarioDeSaidaDoRomaneio)
{
    situacao(kVenda, "D");
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.ROMANEIO SET HORARIO_SAIDA_ROMANEIO = :h WHERE SEQUENCIAL_ROMANEIO = "
                           "(SELECT SEQUENCIAL_ROMANEIO FROM ZORVA_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = :n)"),
            {{"h", QDateTime(QDate(2025, 3, 31), QTime(4, 17, 9))}, {"n", kVenda}});
    QString hora;
    abrirNFe(kVenda, [&](test::FormDriver&) {
        interacao.onModal(QStringLiteral("F_Preview"), [&](test::FormDriver& p) {
            hora = tela->Q_DanfeConferencia->FieldByName(QStringLiteral("HORA_SAIDA")).AsString();
            p.close();
        });
        tela->visualizarNFe();
    });
    EXPECT_EQ(hora, QStringLiteral("04:17:09"));
}

TEST_F(ImpressaoNFe, PreviewDeCanceladaSemTarjaRecusado)
{
    situacao(kVenda, "C");
    abrirNFe(kVenda, [&](test::FormDriver&) {
        // Cancelled in normal mode: the manager's DANFE is fetched, and the conference is refused.
        db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'C' WHERE ID_NOTA_FISCAL = 1001"));
        interacao.acknowledge(QStringLiteral("ATENÇÃO! Somente é permitido visualizar uma nota que não esteja cancelada!"));
        tela->selecionarNFe();
        LimpaClausulaIn(5);
        GravaClausulaIn(5, double(kVenda));
        EXPECT_THROW(tela->visualizarNFe(), ui::Abort);
    });
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(ImpressaoNFe, ImprimeNaImpressoraDoManager)
{
    situacao(kVenda, "A");
    abrirNFe(kVenda, [&](test::FormDriver&) {
        interacao.acknowledge(QStringLiteral("Documentos impressos na impressora padrão!"));
        tela->imprimirNFe();
    });
    const auto impressao = pedidos("/nfe/imprime");
    ASSERT_EQ(impressao.size(), 1);
    EXPECT_EQ(impressao[0].param(QStringLiteral("ChaveNota")), chaveNota(kVenda));
    EXPECT_EQ(impressao[0].param(QStringLiteral("ModoImpressao")), QStringLiteral("Impressora"));
    EXPECT_EQ(impressao[0].param(QStringLiteral("Impressora")), QString());
    EXPECT_EQ(impressao[0].param(QStringLiteral("quantidade")), QStringLiteral("1"));
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(ImpressaoNFe, NotaEmDigitacaoNaoImpressa)
{
    situacao(kVenda, "D");
    abrirNFe(kVenda, [&](test::FormDriver&) {
        interacao.acknowledge(QStringLiteral("Os Documentos 5001 não serão impressos pois não se encontram Autorizados, Cancelados ou "
                                             "Denegados!"));
        tela->imprimirNFe();
    });
    EXPECT_TRUE(pedidos("/nfe/imprime").isEmpty());
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(ImpressaoNFe, EmailParaCadaEnderecoDeFaturamento)
{
    situacao(kVenda, "A");
    QStringList verde;
    abrirNFe(kVenda, [&](test::FormDriver&) {
        db::Dataset& selecao = *tela->selecionarNFe();
        ASSERT_TRUE(tela->verificaSelecaoReenviarEmail(selecao));
        tela->gerenciaReenvioemails(selecao);
        verde = linhas(ui::clGreen);
    });
    const auto emails = pedidos("/nfe/email");
    ASSERT_EQ(emails.size(), 2);
    QStringList destinos;
    for (const auto& e : emails) {
        destinos << e.param(QStringLiteral("EmailDestinatario"));
        EXPECT_EQ(e.param(QStringLiteral("ChaveNota")), chaveNota(kVenda));
        EXPECT_EQ(e.param(QStringLiteral("Assunto")), QStringLiteral("NOTA FISCAL ELETRÔNICA : 5001"));
        EXPECT_EQ(e.param(QStringLiteral("Texto")), QStringLiteral("Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica"));
        EXPECT_EQ(e.param(QStringLiteral("AnexaPDF")), QStringLiteral("1"));
    }
    EXPECT_EQ(destinos, (QStringList{QStringLiteral("compras@mercadosul.com.br"), QStringLiteral("nfe@mercadosul.com.br")}));
    EXPECT_TRUE(verde.contains(QStringLiteral("OK,E-mail enviado! Nota: 5001 ! Destinatário :MERCADO SUL ALIMENTOS LTDA")));
}

TEST_F(ImpressaoNFe, EmailDeNotaEmDigitacaoRecusado)
{
    situacao(kVenda, "D");
    abrirNFe(kVenda, [&](test::FormDriver&) {
        interacao.acknowledge(QStringLiteral("Para a(s) nota(s) 5001 selecionada(s) não é permitido envio de email! Somente é "
                                             "permitido enviar e-mail de notas fiscais Autorizadas ou Canceladas! "));
        EXPECT_THROW(tela->verificaSelecaoReenviarEmail(*tela->selecionarNFe()), ui::Abort);
    });
    EXPECT_TRUE(pedidos("/nfe/email").isEmpty());
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(ImpressaoNFe, XmlGravadoComOsBytesDoManager)
{
    situacao(kVenda, "A");
    noManager(kVenda);
    fakes::FakeManagerDocument d = *manager.document(chaveNota(kVenda));
    d.xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc><xNome>AÇÚCAR & CIA</xNome></nfeProc>");
    manager.put(d);
    QTemporaryDir pasta;
    abrirNFe(kVenda, [&](test::FormDriver&) {
        ASSERT_TRUE(tela->verificaSelecaoExportaXml(*tela->selecionarNFe()));
        tela->exportarXMLNFe(chaveNota(kVenda), pasta.path(), double(kVenda));
    });
    QFile arquivo(pasta.path() + QLatin1Char('/') + chaveNota(kVenda) + QStringLiteral(".xml"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), d.xml.toUtf8());
}

TEST_F(ImpressaoNFe, XmlComExcecaoNaoGravaNada)
{
    situacao(kVenda, "A");
    manager.injectException(QStringLiteral("nfe"), QStringLiteral("xml"), QStringLiteral("EspdManNFeException"),
                            QStringLiteral("Documento sem XML"));
    QTemporaryDir pasta;
    abrirNFe(kVenda, [&](test::FormDriver&) {
        interacao.acknowledge(QStringLiteral("Problemas ao exportar XML!\nEspdManNFeException"));
        EXPECT_THROW(tela->exportarXMLNFe(chaveNota(kVenda), pasta.path(), double(kVenda)), std::runtime_error);
    });
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
    EXPECT_TRUE(interacao.scriptDone());
}

// A stored key names the exported file by its digits only: a key that would lead out of the
// chosen folder, or is no path at all, is refused or kept inside it, whatever the document.
struct CasoChaveHostil {
    const char* nome;
    const char* documento; // "nfe", "cte", "mdfe"
    const char* chave;   // "<base>" stands for the test's own folder, which holds the chosen one
    const char* arquivo; // the file written in the folder; empty: refused, nothing written
};

const CasoChaveHostil kChavesHostis[] = {
    {"NFeSubindoDePasta", "nfe", "../fora_da_pasta", ""},
    {"NFeCaminhoAbsoluto", "nfe", "<base>/absoluta", ""},
    {"NFeDigitosEntreBarras", "nfe", "50/../12", "5012.xml"},
    {"CTeSubindoDePasta", "cte", "../fora_da_pasta", ""},
    {"CTeCaminhoAbsoluto", "cte", "<base>/absoluta", ""},
    {"CTeComPrefixo", "cte", "CTe35261211222333000181570010000000011000000015", "35261211222333000181570010000000011000000015.xml"},
    {"MDFeSubindoDePasta", "mdfe", "../fora_da_pasta", ""},
    {"MDFeCaminhoAbsoluto", "mdfe", "<base>/absoluta", ""},
};

class ChaveHostil : public ImpressaoNFe, public testing::WithParamInterface<CasoChaveHostil> {};

TEST_P(ChaveHostil, ArquivoSoDentroDaPastaEscolhida)
{
    const CasoChaveHostil& caso = GetParam();
    situacao(kVenda, "A");
    const QString documento = QString::fromLatin1(caso.documento);
    manager.inject(documento, QStringLiteral("xml"), {200, "<xml>conteudo</xml>"});
    QTemporaryDir base;
    const QString pasta = QDir(base.path()).filePath(QStringLiteral("escolhida/interna"));
    QDir().mkpath(pasta);
    // An absolute key names a file outside the chosen folder but inside the test's own, so that
    // the listing below sees it and nothing is left behind in a folder other runs share.
    const QString chave = QString::fromLatin1(caso.chave).replace(QStringLiteral("<base>"), base.path());
    abrirNFe(kVenda, [&](test::FormDriver&) {
        auto exportar = [&] {
            if (documento == QLatin1String("nfe"))
                tela->exportarXMLNFe(chave, pasta, double(kVenda));
            else if (documento == QLatin1String("cte"))
                tela->exportarXmlCTe(chave, pasta);
            else
                tela->exportarXMLMDFe(chave, pasta);
        };
        if (*caso.arquivo) {
            exportar();
        } else {
            interacao.acknowledge(QStringLiteral("Chave de acesso inválida para o nome do arquivo"));
            EXPECT_THROW(exportar(), std::runtime_error);
        }
    });
    QStringList escritos;
    QDirIterator todos(base.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (todos.hasNext())
        escritos << QDir(base.path()).relativeFilePath(todos.next());
    const QStringList esperados = *caso.arquivo ? QStringList{QStringLiteral("escolhida/interna/") + QLatin1String(caso.arquivo)}
                                                : QStringList{};
    EXPECT_EQ(escritos, esperados);
    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Exportacoes, ChaveHostil, testing::ValuesIn(kChavesHostis), test::CaseName());

} // namespace
} // namespace zorva::edoc_test
