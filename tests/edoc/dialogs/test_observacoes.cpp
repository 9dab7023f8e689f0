// The observations editor over the manager screen: the text typed in its memo written to every
// selected document of the page in view (CT-es, outbound and inbound notes, MDF-es), the
// question for more than one, a failure that rolls every document back and keeps the text on
// screen, the read-only memo of a cancelled note.
#include "TelaEDocFixture.h"

#include "platform/db/Dataset.h"

#include "database/FaultInjector.h"
#include "edoc/dialogs/U_eDocObservacao.h"
#include "main/CaseName.h"
#include "platform/db/TransactionGuard.h"

namespace zorva::edoc_test {
namespace {

const QString kTexto = QStringLiteral("Primeira linha\nSegunda linha\nTerceira");

// Types the lines with Enter between them, as the user does in the memo.
void digitarLinhas(test::FormDriver& d, const QString& texto)
{
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (int i = 0; i < linhas.size(); ++i) {
        if (i > 0)
            d.pressKey(Qt::Key_Return);
        d.type(QStringLiteral("DBMemo1"), linhas[i]);
    }
}
const QString kGravado = QStringLiteral("Primeira linha\r\nSegunda linha\r\nTerceira\r\n");

class Observacoes : public TelaEDocFixture {
protected:
    QString observacaoCTe(qint64 id) { return coluna(id, "OBSERVACOES_GERAIS"); }

    // On the CT-e page, ticks the CT-es, opens the editor on the first and runs `editar` in it.
    void editarCTes(const QList<qint64>& ids, const std::function<void(test::FormDriver&)>& editar)
    {
        entregar(ids);
        abrir([&](test::FormDriver&) {
            marcar(ids);
            tela->abrirObservacoes(QVariant(), ids.first(), QVariant());
            interacao.onModal(QStringLiteral("F_eDocObservacao"), editar);
            tela->exibirObservacoes();
        });
    }

    // The screen not shown, with a page in view and documents under key 1 as its selection
    // leaves them.
    void telaNaPagina(ui::TTabSheet* TF_eDoc::*pagina, const QList<qint64>& ids)
    {
        tela = std::make_unique<TF_eDoc>();
        F_eDoc = tela.get();
        (tela.get()->*pagina)->setTabVisible(true);
        tela->PageControl1->setActivePage(tela.get()->*pagina);
        LimpaClausulaIn(1);
        for (qint64 id : ids)
            GravaClausulaIn(1, double(id));
        // The invoice pages select what their list has ticked: a list of just these notes.
        if (pagina == &TF_eDoc::TabSheetNFe || pagina == &TF_eDoc::TabSheetRomaneio || pagina == &TF_eDoc::TabSheetOrdemCompra) {
            LimpaClausulaIn(99);
            for (qint64 id : ids)
                GravaClausulaIn(99, double(id));
            db::Dataset& lista = *tela->retornarQueryAtiva();
            lista.Close();
            lista.SQL.SetText(QStringLiteral("SELECT 1 SEL, id_nota_fiscal, situacao, codigo_empresa, 'Não' REENTREGA "
                                             "FROM ZORVA_NFE.NOTA_FISCAL WHERE id_nota_fiscal IN "
                                             "(SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 99)"));
            lista.Open();
        }
        // The MDF-e page selects what its list shows ticked: the manifests handed over under key 16.
        if (pagina == &TF_eDoc::TabSheetMDFe) {
            LimpaClausulaIn(16);
            for (qint64 id : ids)
                GravaClausulaIn(16, double(id));
            tela->Q_MDFe->Open();
        }
    }

    void nota(qint64 id, const char* situacao)
    {
        db.insert(QStringLiteral("ZORVA_NFE.NOTA_FISCAL"),
                  {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", situacao}, {"NUMERO_DOCUMENTO", id}});
    }
};

TEST_F(Observacoes, DuasCTesConfirmadasRecebemOTextoComQuebraAposCadaLinha)
{
    const QList<qint64> ids = emDigitacao(2);
    ASSERT_EQ(ids.size(), 2);
    editarCTes(ids, [&](test::FormDriver& d) {
        EXPECT_EQ(d.form().windowTitle(), QStringLiteral("Observações"));
        EXPECT_FALSE(d.find<ui::TSpeedButton>(QStringLiteral("B_Novo")).isVisible());
        EXPECT_FALSE(d.find<ui::TDBMemo>(QStringLiteral("DBMemo1")).ReadOnly());
        digitarLinhas(d, kTexto);
        interacao.answer(ui::mrYes, QStringLiteral("Atenção! Existe mais de uma CTe selecionada. Esta observação será "
                                                   "aplicada em todas CTe´s selecionadas.\r\nCofirma a operação?"));
        d.click(QStringLiteral("B_Grava"));
        EXPECT_FALSE(d.isOpen());
    });
    EXPECT_EQ(observacaoCTe(ids[0]), kGravado);
    EXPECT_EQ(observacaoCTe(ids[1]), kGravado);
    bool perguntou = false;
    for (const test::Prompt& p : interacao.prompts())
        if (p.text.contains(QStringLiteral("Existe mais de uma CTe"))) {
            perguntou = true;
            EXPECT_EQ(p.title, QStringLiteral("Atenção"));
            EXPECT_EQ(p.type, ui::mtWarning);
            EXPECT_EQ(p.defaultButton, ui::mbNo);
        }
    EXPECT_TRUE(perguntou);
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(Observacoes, NaoNaPerguntaNadaGravaEFecha)
{
    const QList<qint64> ids = emDigitacao(2);
    editarCTes(ids, [&](test::FormDriver& d) {
        digitarLinhas(d, kTexto);
        interacao.answer(ui::mrNo, QStringLiteral("Existe mais de uma CTe"));
        d.click(QStringLiteral("B_Grava"));
        EXPECT_FALSE(d.isOpen());
    });
    EXPECT_TRUE(observacaoCTe(ids[0]).isEmpty());
    EXPECT_TRUE(observacaoCTe(ids[1]).isEmpty());
}

TEST_F(Observacoes, CTeAutorizadaFicaComOTextoEmitido)
{
    const QList<qint64> ids = emDigitacao(2);
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'A', OBSERVACOES_GERAIS = 'emitida' WHERE ID_CTE = :id"),
            {{"id", ids[1]}});
    editarCTes(ids, [&](test::FormDriver& d) {
        d.type(QStringLiteral("DBMemo1"), QStringLiteral("nova"));
        interacao.answer(ui::mrYes, QStringLiteral("Existe mais de uma CTe"));
        d.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(observacaoCTe(ids[0]), QStringLiteral("nova\r\n"));
    EXPECT_EQ(observacaoCTe(ids[1]), QStringLiteral("emitida"));
}

// A failure at either CT-e's write leaves both as they were, tells the user once and keeps the
// dialog open with the text; Grava again stores what an undisturbed save would.
class FalhaNasObservacoes : public Observacoes, public testing::WithParamInterface<int> {};

TEST_P(FalhaNasObservacoes, DesfazAsDuasEGuardaNaNovaTentativa)
{
    const QList<qint64> ids = emDigitacao(2);
    entregar(ids);
    const test::Snapshot antes = test::snapshot(db);
    test::FaultInjector falhas(db);
    abrir([&](test::FormDriver&) {
        marcar(ids);
        tela->abrirObservacoes(QVariant(), ids.first(), QVariant());
        interacao.onModal(QStringLiteral("F_eDocObservacao"), [&](test::FormDriver& d) {
            digitarLinhas(d, kTexto);
            falhas.failAt(GetParam());
            interacao.answer(ui::mrYes, QStringLiteral("Existe mais de uma CTe"));
            interacao.acknowledge(QStringLiteral("Problemas ao gravar Observações!\r\n"));
            d.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(falhas.fired());
            EXPECT_TRUE(d.isOpen());
            EXPECT_EQ(d.find<ui::TDBMemo>(QStringLiteral("DBMemo1")).Text(), kTexto);
            EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty()) << test::diff(antes, test::snapshot(db)).toStdString();
            falhas.clear();
            interacao.answer(ui::mrYes, QStringLiteral("Existe mais de uma CTe"));
            d.click(QStringLiteral("B_Grava"));
            EXPECT_FALSE(d.isOpen());
        });
        tela->exibirObservacoes();
    });
    EXPECT_EQ(observacaoCTe(ids[0]), kGravado);
    EXPECT_EQ(observacaoCTe(ids[1]), kGravado);
    int erros = 0;
    for (const QString& m : interacao.messages())
        erros += m.startsWith(QStringLiteral("Problemas ao gravar Observações!")) ? 1 : 0;
    EXPECT_EQ(erros, 1);
    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(CadaEscrita, FalhaNasObservacoes, testing::Values(1, 2), test::CaseName());

TEST_F(Observacoes, NotaDeSaidaEntradaEMDFePelaPaginaDeCadaUma)
{
    nota(9101, "D");
    nota(9102, "D");
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", 9101}, {"ID_NOTA_FISCAL", 9101}});
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"), {{"SEQUENCIAL_NOTA_ENTRADA", 9102}, {"ID_NOTA_FISCAL", 9102}});
    db.insert(QStringLiteral("ZORVA_FIS.MDFE"),
              {{"ID_MDFE", 9103}, {"CODIGO_EMPRESA", 1}, {"SITUACAO_MDFE", "D"}, {"SITUACAO_FECHAMENTO", "F"}});

    struct Caso {
        ui::TTabSheet* TF_eDoc::*pagina;
        qint64 id;
        bool mdfe;
        const char* consulta;
    };
    const Caso casos[] = {
        {&TF_eDoc::TabSheetRomaneio, 9101, false, "SELECT OBSERVACOES_CORPO FROM ZORVA_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = 9101"},
        {&TF_eDoc::TabSheetOrdemCompra, 9102, false,
         "SELECT OBSERVACOES_ADICIONAIS FROM ZORVA_MAT.NOTA_ENTRADA WHERE ID_NOTA_FISCAL = 9102"},
        {&TF_eDoc::TabSheetMDFe, 9103, true, "SELECT INFORMACAO_COMPLEMENTAR FROM ZORVA_FIS.MDFE WHERE ID_MDFE = 9103"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.consulta);
        telaNaPagina(caso.pagina, {caso.id});
        tela->abrirObservacoes(caso.mdfe ? QVariant() : QVariant(caso.id), QVariant(), caso.mdfe ? QVariant(caso.id) : QVariant());
        interacao.onModal(QStringLiteral("F_eDocObservacao"), [&](test::FormDriver& d) {
            d.type(QStringLiteral("DBMemo1"), QStringLiteral("Entregar pela manha"));
            d.click(QStringLiteral("B_Grava"));
        });
        tela->exibirObservacoes();
        EXPECT_EQ(db.scalar(QString::fromLatin1(caso.consulta)).toString(), QStringLiteral("Entregar pela manha\r\n"));
    }
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(Observacoes, NotaCanceladaDeixaOMemoSomenteLeituraEGravaOTextoComoEsta)
{
    nota(9101, "C");
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"),
              {{"SEQUENCIAL_NOTA", 9101}, {"ID_NOTA_FISCAL", 9101}, {"OBSERVACOES_CORPO", "Texto emitido"}});
    telaNaPagina(&TF_eDoc::TabSheetNFe, {9101});
    tela->abrirObservacoes(9101, QVariant(), QVariant());
    interacao.onModal(QStringLiteral("F_eDocObservacao"), [&](test::FormDriver& d) {
        auto& memo = d.find<ui::TDBMemo>(QStringLiteral("DBMemo1"));
        EXPECT_TRUE(memo.ReadOnly());
        EXPECT_EQ(memo.Text(), QStringLiteral("Texto emitido"));
        EXPECT_EQ(memo.textCursor().position(), memo.Text().size());
        d.click(QStringLiteral("B_Grava"));
    });
    tela->exibirObservacoes();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT OBSERVACOES_CORPO FROM ZORVA_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = 9101")).toString(),
              QStringLiteral("Texto emitido\r\n"));
}

TEST_F(Observacoes, DentroDaTransacaoDoChamadorSoOSavepointEDesfeito)
{
    const QList<qint64> ids = emDigitacao(1);
    entregar(ids);
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET OBSERVACOES_GERAIS = 'antes' WHERE ID_CTE = :id"), {{"id", ids[0]}});
    test::FaultInjector falhas(db);
    abrir([&](test::FormDriver&) {
        marcar(ids);
        db::TransactionGuard chamador(db);
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET NUMERO_PROTOCOLO = 'do chamador' WHERE ID_CTE = :id"), {{"id", ids[0]}});
        tela->abrirObservacoes(QVariant(), ids[0], QVariant());
        interacao.onModal(QStringLiteral("F_eDocObservacao"), [&](test::FormDriver& d) {
            d.type(QStringLiteral("DBMemo1"), QStringLiteral("depois"));
            falhas.failAt(1);
            interacao.acknowledge(QStringLiteral("Problemas ao gravar Observações!"));
            d.click(QStringLiteral("B_Grava"));
            d.click(QStringLiteral("B_Sair"));
        });
        tela->exibirObservacoes();
        chamador.commit();
    });
    EXPECT_EQ(observacaoCTe(ids[0]), QStringLiteral("antes"));
    EXPECT_EQ(coluna(ids[0], "NUMERO_PROTOCOLO"), QStringLiteral("do chamador"));
}

} // namespace
} // namespace zorva::edoc_test
