// The road of one CT-e as a clerk walks it, on a copy of the demo database and through the screens
// only: typed in the console's editor, saved, released, sent to the manager and authorised,
// previewed, corrected by a letter, cancelled, and a range of numbers voided. Nothing starts from
// a demo row that already holds a key or a protocol; the stored rows are checked at each step.
#include "../cte/DigitacaoCteNovo.h"
#include "PdfProbe.h"

#include "cce/U_CartaCorrecaoEletronicaCTe.h"
#include "cte/CteScreens.h"
#include "cte/U_Cte.h"
#include "cte/CteDetalhe/U_CteDetalhe.h"
#include "dbside/Database.h"
#include "dbside/demo/DemoDatabase.h"
#include "dbside/routines/StandIns.h"
#include "cte/ServicosCCe.h"
#include "cte/ServicosCteDetalhe.h"
#include "cte/ServicosEDoc.h"
#include "edoc/eDoc/U_eDoc.h"
#include "fakes/FakeManager.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "shell/C_PesquisaGlobal.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorva::cce_test {
namespace {

using test::FormDriver;

// An NF-e key of the sender's CNPJ with its check digit.
QString chaveNFe(const QString& cnpj, int numero)
{
    const QString corpo = QStringLiteral("422501") + cnpj
                          + QStringLiteral("55") + QStringLiteral("001") + QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0'))
                          + QStringLiteral("1") + QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0'));
    int soma = 0;
    for (int i = 0; i < corpo.size(); ++i)
        soma += corpo.at(corpo.size() - 1 - i).digitValue() * (2 + i % 8);
    const int resto = soma % 11;
    return corpo + QString::number(resto < 2 ? 0 : 11 - resto);
}

class CaminhoDoCTe : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // The demo database as scripts/run makes it, its manager settings pointing at the fake.
        qputenv("ZORVA_EDOC_DEMO_PORTA", QByteArray::number(manager.port()));
        qputenv("ZORVA_EDOC_SENHA", "senha-do-caminho");
        base = dbside::createDatabase(pasta.filePath(QStringLiteral("demo.db")), QStringLiteral("Data_Base"));
        qunsetenv("ZORVA_EDOC_DEMO_PORTA");
        qunsetenv("ZORVA_EDOC_SENHA");
        // The session as the host's login leaves it.
        base->setSessionUser(QLatin1String(dbside::kDemoUser));
        base->setSessionValue(QLatin1String(dbside::kSessionCompany), dbside::kDemoCompany);
        manager.setServePdfs(true);
        CriaPesquisasGlobais();
        registerCteScreens();
        registraEDoc();
        registraCartaCorrecaoCTe();
    }
    void TearDown() override
    {
        console.reset();
        ServicoTela<TelaCartaCorrecaoCTe>::Registra({});
        ServicoTela<TelaEDoc>::Registra({});
        ServicoTela<EditorCte>::Registra({});
        LiberaPesquisasGlobais();
    }

    QVariant valor(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params = {})
    {
        return db::Query::scalar(*base, sql, params);
    }
    QVariant coluna(const char* nome)
    {
        return valor(QStringLiteral("SELECT %1 FROM ZORVA_FIS.CTE WHERE ID_CTE = :id").arg(QLatin1String(nome)),
                     {{QStringLiteral("id"), id}});
    }
    QVariant editado(const char* nome) const { return console->MainTable->FieldByName(QLatin1String(nome)).Value(); }

    // Ticks only our CT-e on the console's list.
    void marcaNoConsole()
    {
        console->B_Localiza->Click();
        ui::TcxGrid& grade = *console->cxgCTe;
        bool achou = false;
        for (int i = 0; i < grade.RowCount(); ++i) {
            const bool nosso = grade.Row(i).Value(QStringLiteral("ID_CTE")).toLongLong() == id;
            achou = achou || nosso;
            if (grade.CellChecked(i, 0) != nosso)
                grade.ToggleCheck(i, 0);
        }
        ASSERT_TRUE(achou) << "the console lists the new CT-e";
    }

    // The console's "eDoc" with our CT-e ticked: the manager screen shows it, ticked, and is driven.
    void noGerenciador(const std::function<void(FormDriver&, TF_eDoc&)>& usar)
    {
        marcaNoConsole();
        script.onModal(QStringLiteral("F_eDoc"), [&](FormDriver& f) {
            TF_eDoc& tela = *F_eDoc;
            ui::TcxGrid& grade = *tela.cxGridDBTCTeAvulso;
            ASSERT_EQ(grade.RowCount(), 1);
            EXPECT_EQ(grade.Row(0).Value(QStringLiteral("ID_CTE")).toLongLong(), id);
            if (!grade.CellChecked(0, 0))
                grade.ToggleCheck(0, 0);
            usar(f, tela);
            if (f.isOpen())
                f.close();
        });
        FormDriver(*console).click(QStringLiteral("B_eDoc"));
    }

    QStringList linhasDaCor(TF_eDoc& tela, ui::TColor cor)
    {
        QStringList r;
        for (int i = 0; i < tela.RichProgresso->Lines().size(); ++i)
            if (tela.RichProgresso->LineColor(i) == cor)
                r << tela.RichProgresso->Lines()[i];
        return r;
    }

    // Typed in the editor from the console's "Novo" and saved, then released: the parties, the
    // invoice carried, the cargo and the freight; an observation typed in the memo named.
    void digitaELibera(const QString& nfe, const QString& memo, const QString& observacao)
    {
        script.onModal(QStringLiteral("F_CteDetalhe"), [&](FormDriver& f) {
            auto& e = dynamic_cast<TF_CteDetalhe&>(f.form());
            id = editado("ID_CTE").toLongLong();
            cte_test::digitaCteDeChapecoACuritiba(f, e);
            EXPECT_EQ(editado("REMETENTE_RAZAO_SOCIAL").toString(), QStringLiteral("COOPERATIVA AGROINDUSTRIAL OESTE"));
            EXPECT_EQ(editado("DESTINATARIO_RAZAO_SOCIAL").toString(), QStringLiteral("MERCADO SUL ALIMENTOS LTDA"));
            // The route between the parties' cities comes by itself.
            EXPECT_EQ(editado("ID_ROTA_TRANSPORTADORA").toInt(), 1);
            EXPECT_EQ(editado("DESCRICAO_ROTA").toString(), QStringLiteral("CHAPECO X CURITIBA"));
            e.pcPrincipal->setActivePage(e.tbsObservacao);
            f.type(memo, observacao);

            // The invoice carried (its button saves the new CT-e first), the cargo and the freight.
            cte_test::escolheAba(e.pcPrincipal, e.tbsRementente);
            cte_test::escolheAba(e.pcRementente, e.tbsDocumentos);
            script.onModal(QStringLiteral("F_CteDetalheDocumentoNFe"), [&](FormDriver& d) {
                EXPECT_EQ(coluna("CHAVE_ACESSO").toString().size(), 44) << "the saved CT-e has its key";
                d.type(QStringLiteral("DBEChaveAcesso"), nfe);
                d.click(QStringLiteral("B_Grava"));
            });
            f.click(QStringLiteral("btnInserirNfe"));
            cte_test::incluiCarga(script, f, e);
            cte_test::escolheAba(e.pcPrincipal, e.tbsServicosImpostos);
            script.onModal(QStringLiteral("F_CteDetalheServico"), [](FormDriver& servico) {
                servico.type(QStringLiteral("edtTipoDespesa"), QStringLiteral("9001"));
                servico.type(QStringLiteral("edtValor"), QStringLiteral("1250"));
                servico.click(QStringLiteral("B_Grava"));
            });
            f.click(QStringLiteral("btnInserirServicos"));
            EXPECT_DOUBLE_EQ(editado("VALOR_PRESTACAO_SERVICO_TOTAL").toDouble(), 1250.00);

            // Released.
            f.click(QStringLiteral("b_Fechar"));
            EXPECT_EQ(e.b_Fechar->Caption(), QStringLiteral("Retornar Digitação"));
            f.click(QStringLiteral("B_Sair"));
            EXPECT_FALSE(f.isOpen()) << "a released CT-e is left without a question";
        });
        console->B_Novo->Click();
    }

    QTemporaryDir pasta;
    fakes::FakeManager manager;
    test::ScriptedInteraction script;
    std::unique_ptr<db::Connection> base;
    std::unique_ptr<TF_Cte> console;
    qint64 id = 0;
};

TEST_F(CaminhoDoCTe, DaDigitacaoAoCancelamentoPelasTelas)
{
    console = std::make_unique<TF_Cte>();
    console->Show();
    const qint64 antes = valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CTE")).toLongLong();

    // ---- 1. Typed in the editor and saved; 2. released.
    const QString nfe = chaveNFe(QStringLiteral("22334455000186"), 4711);
    digitaELibera(nfe, QStringLiteral("dbmObservacoesGerais"), QStringLiteral("CARGA PALETIZADA"));
    ASSERT_TRUE(script.scriptDone());
    ASSERT_NE(id, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CTE")).toLongLong(), antes + 1);
    EXPECT_EQ(coluna("SITUACAO").toString(), QStringLiteral("D"));
    EXPECT_EQ(coluna("FECHADO").toInt(), 1);
    EXPECT_EQ(coluna("OBSERVACOES_GERAIS").toString().trimmed(), QStringLiteral("CARGA PALETIZADA"));
    EXPECT_EQ(coluna("REMETENTE_ID_ENTIDADE").toInt(), 200);
    EXPECT_EQ(coluna("DESTINATARIO_ID_ENTIDADE").toInt(), 201);
    EXPECT_DOUBLE_EQ(coluna("VALOR_PRESTACAO_SERVICO_TOTAL").toDouble(), 1250.00);
    EXPECT_EQ(valor(QStringLiteral("SELECT NFE_CHAVE_ACESSO FROM ZORVA_FIS.CTE_DOCUMENTO WHERE ID_CTE = :id"),
                    {{QStringLiteral("id"), id}}).toString(), nfe);
    const QString chave = coluna("CHAVE_ACESSO").toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^42\\d{4}11222333000181570010\\d{8}1\\d{9}$")).match(chave).hasMatch())
        << chave.toStdString();
    EXPECT_TRUE(coluna("NUMERO_PROTOCOLO").isNull());

    // ---- 3. Handed to the manager, sent and authorised.
    noGerenciador([&](FormDriver& f, TF_eDoc& tela) {
        EXPECT_TRUE(tela.btnEnvia->isEnabled());
        f.click(QStringLiteral("btnEnvia"));
        EXPECT_TRUE(linhasDaCor(tela, ui::clRed).isEmpty()) << linhasDaCor(tela, ui::clRed).join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(linhasDaCor(tela, ui::clGreen).isEmpty());
    });
    ASSERT_TRUE(script.scriptDone());
    const auto copia = manager.document(chave);
    ASSERT_TRUE(copia) << "the manager received the CT-e under its key";
    EXPECT_EQ(coluna("SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_EQ(coluna("CHAVE_ACESSO").toString(), chave) << "the key stays once the CT-e left typing";
    EXPECT_EQ(coluna("NUMERO_PROTOCOLO").toString(), copia->protocolo);
    EXPECT_FALSE(coluna("DATA_AUTORIZACAO").isNull());
    EXPECT_EQ(coluna("USUARIO_TRANSMISSAO").toString(), QLatin1String(dbside::kDemoUser));
    // The processed CT-e the manager returned is the document it was sent: issuer, parties,
    // values and taxes in their groups, under the key and the protocol it gave.
    const QString xml = coluna("ARQUIVO_CTE").toString();
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<cteProc")));
    for (const QString& trecho : {QStringLiteral("<infCte versao=\"4.00\" Id=\"CTe") + chave + QStringLiteral("\">"),
                                  QStringLiteral("<emit><CNPJ>11222333000181</CNPJ>"),
                                  QStringLiteral("<rem><CNPJ>22334455000186</CNPJ>"),
                                  QStringLiteral("<dest><CNPJ>33445566000186</CNPJ>"),
                                  QStringLiteral("<xMunIni>CHAPECO</xMunIni>"), QStringLiteral("<xMunFim>CURITIBA</xMunFim>"),
                                  QStringLiteral("<vPrest><vTPrest>1250.00</vTPrest><vRec>1250.00</vRec>"),
                                  QStringLiteral("<infNFe><chave>") + nfe + QStringLiteral("</chave></infNFe>"),
                                  QStringLiteral("<chCTe>") + chave + QStringLiteral("</chCTe>"),
                                  QStringLiteral("<nProt>") + copia->protocolo + QStringLiteral("</nProt>")})
        EXPECT_TRUE(xml.contains(trecho)) << trecho.toStdString() << "\n" << xml.toStdString();
    EXPECT_LT(xml.indexOf(QStringLiteral("<ide>")), xml.indexOf(QStringLiteral("<emit>")));
    EXPECT_LT(xml.indexOf(QStringLiteral("<emit>")), xml.indexOf(QStringLiteral("<rem>")));
    EXPECT_LT(xml.indexOf(QStringLiteral("<dest>")), xml.indexOf(QStringLiteral("<vPrest>")));
    EXPECT_LT(xml.indexOf(QStringLiteral("<vPrest>")), xml.indexOf(QStringLiteral("<infCTeNorm>")));
    EXPECT_TRUE(copia->tx2.contains(QStringLiteral("xObs_87=CARGA PALETIZADA"))) << copia->tx2.toStdString();
    EXPECT_TRUE(copia->tx2.contains(nfe)) << copia->tx2.toStdString();

    // ---- 4. Previewed: the DACTE the manager prints goes to the desktop's opener as a PDF file:
    // the CT-e as it was sent, its key in digits and as a bar code.
    noGerenciador([&](FormDriver& f, TF_eDoc&) {
        f.click(QStringLiteral("btnPreview"));
        ASSERT_EQ(script.opened().size(), 1);
        const QFileInfo pdf(script.opened().front());
        EXPECT_TRUE(pdf.isFile()) << pdf.filePath().toStdString();
        EXPECT_EQ(pdf.suffix(), QStringLiteral("pdf"));
        const QString texto = report::testing::pdfText(pdf.filePath());
        for (const QString& trecho : {QStringLiteral("CNPJ: 11.222.333/0001-81"), QStringLiteral("CNPJ: 22.334.455/0001-86"),
                                      QStringLiteral("CNPJ: 33.445.566/0001-86"), QStringLiteral("CHAPECO - SC"),
                                      QStringLiteral("CURITIBA - PR"), QStringLiteral("Valor total do serviço: 1.250,00"),
                                      copia->protocolo + QStringLiteral(" - ") + copia->dtAutorizacao,
                                      chave.left(4) + u' ' + chave.mid(4, 4) + u' ' + chave.mid(8, 4)})
            EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString() << "\n" << texto.toStdString();
        EXPECT_TRUE(QString(texto).remove(u' ').contains(chave)) << texto.toStdString();
        EXPECT_EQ(report::testing::pdfBarcodes(pdf.filePath(), 1, 200).join(u' '), QStringLiteral("CODE-128:") + chave);
    });
    ASSERT_TRUE(script.scriptDone());
    EXPECT_EQ(coluna("SITUACAO").toString(), QStringLiteral("A"));

    // ---- 5. A correction letter typed in the letters screen and sent.
    ASSERT_TRUE(console->MainTable->Locate(QStringLiteral("ID_CTE"), id));
    script.onModal(QStringLiteral("F_CartaCorrecaoEletronicaCTe"), [&](FormDriver& cartas) {
        EXPECT_EQ(cartas.find<ui::TDBGrid>(QStringLiteral("DBGridCCe")).RowCount(), 0);
        script.onModal(QStringLiteral("F_CartaCorrecaoEletronicaDetalheCTe"), [&](FormDriver& carta) {
            script.onModal(QStringLiteral("F_CartaCorrecaoEletronicaDetalheCTeItem"), [&](FormDriver& item) {
                item.choose(QStringLiteral("cbGrupo"), QStringLiteral("Observação"));
                EXPECT_EQ(item.find<ui::TMemo>(QStringLiteral("edtCampoTextoAtual")).Text().trimmed(),
                          QStringLiteral("CARGA PALETIZADA"));
                item.find<ui::TMemo>(QStringLiteral("edtCampoTextoNovo")).setText(QStringLiteral("CARGA PALETIZADA E LONADA"));
                item.click(QStringLiteral("B_Grava"));
            });
            carta.click(QStringLiteral("B_IncluirAlteracao"));
            script.acknowledge(QStringLiteral("Carta de Correção enviada com sucesso! "));
            carta.click(QStringLiteral("B_Grava"));
            EXPECT_FALSE(carta.isOpen());
        });
        cartas.click(QStringLiteral("B_Novo"));
        EXPECT_EQ(cartas.find<ui::TDBGrid>(QStringLiteral("DBGridCCe")).RowCount(), 1);
        // The letter's print the manager gives: the CT-e's key, the event's sequence and protocol,
        // the correction as it was sent.
        cartas.click(QStringLiteral("B_Filtro"));
        ASSERT_EQ(script.opened().size(), 2);
        const QString pdf = script.opened().last();
        EXPECT_TRUE(pdf.endsWith(QStringLiteral("-CCe.pdf"))) << pdf.toStdString();
        const QString texto = report::testing::pdfText(pdf);
        const fakes::FakeManagerEvent aceito = manager.events().value(0);
        for (const QString& trecho : {QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"), QStringLiteral("CNPJ: 11.222.333/0001-81"),
                                      QStringLiteral("Sequência do evento: 1"), QStringLiteral("CARGA PALETIZADA E LONADA"),
                                      aceito.protocolo + QStringLiteral(" - 135"),
                                      chave.left(4) + u' ' + chave.mid(4, 4) + u' ' + chave.mid(8, 4)})
            EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString() << "\n" << texto.toStdString();
        EXPECT_FALSE(aceito.protocolo.isEmpty());
        EXPECT_TRUE(QString(texto).remove(u' ').contains(chave)) << texto.toStdString();
        EXPECT_EQ(report::testing::pdfBarcodes(pdf, 1, 200).join(u' '), QStringLiteral("CODE-128:") + chave);
        cartas.close();
    });
    FormDriver(*console).click(QStringLiteral("btnCartaCorrecaoCTe"));
    ASSERT_TRUE(script.scriptDone());
    ASSERT_EQ(manager.events().size(), 1);
    const fakes::FakeManagerEvent evento = manager.events().front();
    EXPECT_EQ(evento.chave, chave);
    EXPECT_EQ(valor(QStringLiteral("SELECT NUMERO_PROTOCOLO || '|' || SEQUENCIAL_EVENTO FROM ZORVA_FIS.CTE_CCE WHERE ID_CTE = :id"),
                    {{QStringLiteral("id"), id}}).toString(),
              evento.protocolo + QStringLiteral("|1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT I.VALOR_ALTERADO FROM ZORVA_FIS.CTE_CCE_ITEM I JOIN ZORVA_FIS.CTE_CCE C "
                                   "ON C.ID_CTE_CCE = I.ID_CTE_CCE WHERE C.ID_CTE = :id"),
                    {{QStringLiteral("id"), id}}).toString(),
              QStringLiteral("CARGA PALETIZADA E LONADA"));
    EXPECT_EQ(coluna("OBSERVACOES_GERAIS").toString().trimmed(), QStringLiteral("CARGA PALETIZADA E LONADA"));

    // ---- 6. Cancelled with its justification.
    const QString justificativa = QStringLiteral("Frete contratado em duplicidade");
    noGerenciador([&](FormDriver& f, TF_eDoc& tela) {
        ASSERT_TRUE(tela.btnCancela->isEnabled());
        script.answer(ui::mrYes, QStringLiteral("Deseja realmente Cancelar esta(s) CTe(s)?"));
        script.onModal(QStringLiteral("F_eDocCancelamento"), [&](FormDriver& d) {
            d.type(QStringLiteral("MemoJustificativaCancelamento"), justificativa);
            d.click(QStringLiteral("B_Sair"));
        });
        f.click(QStringLiteral("btnCancela"));
        EXPECT_TRUE(linhasDaCor(tela, ui::clRed).isEmpty()) << linhasDaCor(tela, ui::clRed).join(QLatin1Char('\n')).toStdString();
    });
    ASSERT_TRUE(script.scriptDone());
    const auto cancelado = manager.document(chave);
    EXPECT_EQ(coluna("SITUACAO").toString(), QStringLiteral("C"));
    EXPECT_EQ(coluna("NUMERO_PROTOCOLO_CANCELAMENTO").toString(), cancelado->protocoloCancelamento);
    EXPECT_FALSE(cancelado->protocoloCancelamento.isEmpty());
    EXPECT_EQ(coluna("JUSTIFICATIVA_CANCELAMENTO").toString(), justificativa);
    EXPECT_EQ(coluna("USUARIO_CANCELAMENTO").toString(), QLatin1String(dbside::kDemoUser));
    EXPECT_TRUE(coluna("XML_CANCELAMENTO").toString().contains(QStringLiteral("<procEventoCTe")));
    EXPECT_FALSE(coluna("DATA_CANCELAMENTO").isNull());
    EXPECT_EQ(coluna("NUMERO_PROTOCOLO").toString(), copia->protocolo) << "the authorisation's protocol is kept";

    // ---- 7. The numbers after it voided, from the manager's CT-e page.
    const qint64 numero = coluna("NUMERO_DOCUMENTO").toLongLong();
    noGerenciador([&](FormDriver& f, TF_eDoc&) {
        script.onModal(QStringLiteral("F_Inutilizacao_CTe"), [&](FormDriver& d) {
            d.type(QStringLiteral("DBEdit1"), QStringLiteral("1"));
            d.type(QStringLiteral("DBEdit2"), QString::number(numero + 1));
            d.type(QStringLiteral("DBEdit3"), QString::number(numero + 3));
            d.type(QStringLiteral("DBEdit4"), QStringLiteral("Numeracao pulada no sistema"));
            script.answer(ui::mrYes, QStringLiteral("Deseja realmente Inutilizar essa faixa de numeração?"));
            script.acknowledge(QStringLiteral("Inutilizacao de numero homologado"));
            d.click(QStringLiteral("B_Grava"));
            d.click(QStringLiteral("B_Sair"));
        });
        f.click(QStringLiteral("btnInutiliza"));
    });
    ASSERT_TRUE(script.scriptDone());
    const QString inutilizada = valor(QStringLiteral(
        "SELECT SERIE || '|' || NUMERO_INICIAL || '|' || NUMERO_FINAL || '|' || MOTIVO || '|' || ID_ENTIDADE_EMIT || '|' || "
        "NUMERO_PROTOCOLO FROM ZORVA_FIS.CTE_INUTILIZACAO WHERE NUMERO_INICIAL = :n"), {{QStringLiteral("n"), numero + 1}}).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^1\\|%1\\|%2\\|Numeracao pulada no sistema\\|100\\|\\d{15}$")
                                       .arg(numero + 1).arg(numero + 3))
                    .match(inutilizada).hasMatch())
        << inutilizada.toStdString();
}

// A CT-e typed with an observation to the tax office only reaches the manager without an empty
// element: the general observation it was not given is stored empty, and the stored text has no
// tag line with nothing after its "=" (the e-mail line closing the request is not an element of
// the document).
TEST_F(CaminhoDoCTe, SoObservacaoAoFiscoNenhumaTagVazia)
{
    console = std::make_unique<TF_Cte>();
    console->Show();
    digitaELibera(chaveNFe(QStringLiteral("22334455000186"), 4712), QStringLiteral("dbmObservacoesFisco"),
                  QStringLiteral("ICMS DIFERIDO"));
    ASSERT_TRUE(script.scriptDone());
    EXPECT_TRUE(coluna("OBSERVACOES_GERAIS").isNull()) << "[" << coluna("OBSERVACOES_GERAIS").toString().toStdString() << "]";
    EXPECT_EQ(coluna("OBSERVACOES_FISCO").toString(), QStringLiteral("ICMS DIFERIDO"));
    noGerenciador([&](FormDriver& f, TF_eDoc&) { f.click(QStringLiteral("btnEnvia")); });
    ASSERT_TRUE(script.scriptDone());
    EXPECT_EQ(coluna("SITUACAO").toString(), QStringLiteral("A"));
    const QStringList linhas = coluna("ARQUIVO_TX2").toString().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_TRUE(linhas.contains(QStringLiteral("incluirCTe")));
    for (const QString& linha : linhas)
        if (!linha.startsWith(QStringLiteral("emaildestinatario="))) {
            EXPECT_FALSE(linha.endsWith(u'=')) << linha.toStdString();
        }
    EXPECT_FALSE(linhas.join(u'\n').contains(QStringLiteral("xObs_87"))) << "no observation, no element";
    EXPECT_TRUE(linhas.contains(QStringLiteral("infAdFisco_267=ICMS DIFERIDO")));
}
} // namespace
} // namespace zorva::cce_test
