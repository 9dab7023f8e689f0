// Number voiding from the manager screen: the CT-e dialog (issuer, company, its request with the
// arquivo field) and the NF-e / NFS-e dialog (the company's CNPJ, the nfe and nfse paths): the
// exact request, the recorded row, the answer table, the checks of the typed range, and a failure
// at each write of the record.
#include "TelaEDocFixture.h"

#include "database/FaultInjector.h"
#include "edoc/dialogs/Inutilizacao.h"
#include <QRegularExpression>
#include "edoc/dialogs/U_Inutilizacao_CTe.h"
#include "edoc/dialogs/U_Inutilizacao_eDoc.h"
#include "main/CaseName.h"
#include "platform/db/Query.h"

namespace zorva::edoc_test {
namespace {

// At 27 characters this reason clears the minimum length check. It holds no accents, so the spaces
// turned into plus signs are the only visible change in the encoded request.
const QString kMotivo = QStringLiteral("Numeracao pulada no sistema");
const QString kConfirma = QStringLiteral("Deseja realmente Inutilizar essa faixa de numeração?");
// Ends in a line break because the detail of the failure is appended straight after it. Some
// failures are expected with this text alone.
const QString kFalha = QStringLiteral("Problemas ao inutilizar faixa de numeração!\n");

// The defaults form a valid range, so a test that passes {} reaches the request without tripping a
// check. The tables below fill the members by position, so their order must stay serie, inicial,
// final_, motivo.
struct Faixa {
    QString serie = QStringLiteral("1");
    QString inicial = QStringLiteral("10");
    QString final_ = QStringLiteral("12");
    QString motivo = kMotivo;
};

class Inutilizacao : public TelaEDocFixture {
protected:
    Inutilizacao()
    {
        tela = std::make_unique<TF_eDoc>();
        // F_eDoc is given only the raw pointer; tela keeps ownership, so F_eDoc is usable only
        // while tela holds this form.
        F_eDoc = tela.get();
        // The year comes from the database clock, not from the test machine. The expected bodies
        // pass it through toInt(), which drops a leading zero: '07' would appear as Ano=7.
        ano = db.scalar(QStringLiteral("SELECT TO_CHAR(SYSDATE, 'YY') FROM DUAL")).toString();
    }

    // Prepares the manager's answer to an inutiliza request of the given kind ("cte", "nfe" or
    // "nfse", the same word that appears in the path). It must be called before the click that
    // sends the request.
    void responder(const QString& tipo, const QString& corpo)
    {
        fakes::FakeAnswer a;
        a.body = corpo.toUtf8();
        manager.inject(tipo, QStringLiteral("inutiliza"), a);
    }

    // Works for both dialogs because they use the same names, DBEdit1 to DBEdit4, for series,
    // first number, last number and reason.
    static void digitar(test::FormDriver& d, const Faixa& f)
    {
        d.type(QStringLiteral("DBEdit1"), f.serie);
        d.type(QStringLiteral("DBEdit2"), f.inicial);
        d.type(QStringLiteral("DBEdit3"), f.final_);
        d.type(QStringLiteral("DBEdit4"), f.motivo);
    }

    // Opens the CT-e dialog, types the range, confirms, and runs `depois` while it is still open.
    void inutilizarCTe(const Faixa& f, const std::function<void()>& mensagens,
                       const std::function<void(test::FormDriver&)>& depois = {})
    {
        // The handler is registered before the dialog opens and drives it from inside. Capturing
        // by reference is sound because the dialog is opened below, before this function returns
        // and its arguments die.
        interacao.onModal(QStringLiteral("F_Inutilizacao_CTe"), [&](test::FormDriver& d) {
            digitar(d, f);
            // The replies are queued before the click that raises the questions. The confirmation
            // goes first, even for ranges that the checks then refuse, so `mensagens` has to queue
            // only what follows it.
            interacao.answer(ui::mrYes, kConfirma);
            mensagens();
            d.click(QStringLiteral("B_Grava"));
            // An empty std::function throws when called, so the default argument has to be tested
            // first.
            if (depois)
                depois(d);
            d.click(QStringLiteral("B_Sair"));
        });
        abrirInutilizacaoCTe(tela.get());
    }

    // Tipo 0 sends to the nfe path and 1 to the nfse path. Unlike the hook of the CT-e helper,
    // `antes` runs before anything is typed or saved, so it can set the operation or look at the
    // list as it was on opening.
    void inutilizarEDoc(int tipo, const Faixa& f, const std::function<void()>& mensagens,
                        const std::function<void(test::FormDriver&)>& antes = {})
    {
        interacao.onModal(QStringLiteral("F_Inutilizacao_eDoc"), [&](test::FormDriver& d) {
            if (antes)
                antes(d);
            digitar(d, f);
            interacao.answer(ui::mrYes, kConfirma);
            mensagens();
            d.click(QStringLiteral("B_Grava"));
            d.click(QStringLiteral("B_Sair"));
        });
        abrirInutilizacaoEDoc(tela.get(), tipo);
    }

    // Turns each row into one string with the columns joined by '|', so a whole row can be
    // compared at once. A null column becomes an empty field: a row without protocol reads
    // "1|10|12|...|1||1".
    QStringList linhas(const QString& sql)
    {
        QStringList r;
        zorva::db::Query q(db, sql);
        q.exec();
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.columnCount(); ++i)
                campos << q.value(i).toString();
            r << campos.join(QLatin1Char('|'));
        }
        return r;
    }
    // The column order is part of the expectations: the tests compare whole rows and take the
    // protocol as field 5, counting from zero. A new column belongs at the end, and the expected
    // rows must then change too.
    QStringList linhasCTe()
    {
        return linhas(QStringLiteral("SELECT serie, numero_inicial, numero_final, motivo, codigo_empresa, numero_protocolo, "
                                     "id_entidade_emit, usuario_criacao FROM ZORVA_FIS.CTE_INUTILIZACAO ORDER BY 1"));
    }
    // Keeps the protocol at field 5 as in linhasCTe(), so the same section() call serves both
    // tables. The last field is the operation indicator here, not the issuer and user.
    QStringList linhasEDoc()
    {
        return linhas(QStringLiteral("SELECT serie, numero_inicial, numero_final, motivo, codigo_empresa, numero_protocolo, "
                                     "indicador_operacao FROM ZORVA_MAT.INUTILIZACAO_NFE ORDER BY 1"));
    }
    // Selects by exact path, so a request sent to the wrong document kind shows up as a missing
    // one. The result is a copy taken at the time of the call; call again after another click.
    QList<fakes::FakeRequest> pedidos(const char* caminho) const
    {
        QList<fakes::FakeRequest> r;
        for (const auto& p : manager.requests())
            if (p.path == caminho)
                r << p;
        return r;
    }

    // Two-digit year as text, filled in the constructor.
    QString ano;
};

// The manager's own answer, as the stand-in server gives it: the protocol's digits are stored,
// for CT-e and NF-e ranges alike.
TEST_F(Inutilizacao, ProtocoloDaRespostaDoManagerGravado)
{
    // No answer is prepared in this test, so the protocol is not known beforehand and only its
    // form is checked: exactly 15 digits, with nothing before or after them.
    const QRegularExpression protocolo(QStringLiteral("^\\d{15}$"));
    tela->FEmitente_CTe = 100;
    inutilizarCTe({}, [&] { interacao.acknowledge(QStringLiteral("Inutilizacao de numero homologado")); });
    // Has to be an ASSERT, since first() on an empty list in the next line is not allowed.
    ASSERT_EQ(linhasCTe().size(), 1);
    EXPECT_TRUE(protocolo.match(linhasCTe().first().section(QLatin1Char('|'), 5, 5)).hasMatch()) << linhasCTe().first().toStdString();

    inutilizarEDoc(0, {}, [&] { interacao.acknowledge(QStringLiteral("102 Inutilizacao de numero homologado")); });
    const QStringList edoc = linhasEDoc();
    ASSERT_EQ(edoc.size(), 1);
    for (const QString& linha : edoc)
        EXPECT_TRUE(protocolo.match(linha.section(QLatin1Char('|'), 5, 5)).hasMatch()) << linha.toStdString();
}

TEST_F(Inutilizacao, CTeDoEmitenteDoConsoleComPedidoExatoEProtocoloGravado)
{
    tela->FEmitente_CTe = 100;
    // The answer is cut at the bars: the first part is the protocol that must reach the table, and
    // the last is the message shown to the user.
    responder(QStringLiteral("cte"), QStringLiteral("141260000000077|102|Inutilizacao de numero homologado"));
    inutilizarCTe({}, [&] { interacao.acknowledge(QStringLiteral("Inutilizacao de numero homologado")); },
                  [&](test::FormDriver& d) {
                      EXPECT_EQ(d.find<ui::TLabel>(QStringLiteral("lblEmitente")).Caption(),
                                QStringLiteral("TRANSPORTADORA DEMONSTRAÇÃO LTDA"));
                      // The dialog is still open here, so this shows that the list picks up the
                      // new row and its protocol without being reopened.
                      auto& lista = d.find<ui::TDBGrid>(QStringLiteral("DBGrid1"));
                      ASSERT_EQ(lista.RowCount(), 1);
                      EXPECT_EQ(lista.Row(0).DisplayText(QStringLiteral("NUMERO_PROTOCOLO")), QStringLiteral("141260000000077"));
                      // The protocol is read whole.
                      EXPECT_GE(lista.columnWidth(lista.ColumnByField(QStringLiteral("NUMERO_PROTOCOLO"))->Index()),
                                QFontMetrics(lista.font()).horizontalAdvance(QStringLiteral("141260000000077")));
                      // The entry is empty again for the next range.
                      EXPECT_TRUE(d.find<ui::TDBEdit>(QStringLiteral("DBEdit1")).text().isEmpty());
                  });

    const auto enviados = pedidos("/ManagerAPIWeb/cte/inutiliza");
    ASSERT_EQ(enviados.size(), 1);
    // The arquivo field carries the same values again, as key=value lines each closed by CRLF.
    // This local hides the fixture's linhas() function for the rest of the test.
    const QString linhas = QStringLiteral("Ano=%1\r\ncnpj=11222333000181\r\nSerie=1\r\nCTIni=10\r\nCTFin=12\r\n"
                                          "Justificativa=Numeracao pulada no sistema\r\n")
                               .arg(ano.toInt());
    // The whole body is compared as bytes, so the order of the fields counts as well as their
    // values. The arquivo text is encoded separately and appended last.
    EXPECT_EQ(enviados[0].body, QStringLiteral("Ano=%1&cnpj=11222333000181&Serie=1&CTIni=10&CTFin=12&"
                                               "Justificativa=Numeracao+pulada+no+sistema&arquivo=")
                                        .arg(ano.toInt())
                                        .toUtf8()
                                    + codificaValor(linhas).toUtf8());
    // Compares the decoded field with the plain lines, so the content is checked apart from the
    // encoding that the body comparison takes from codificaValor.
    EXPECT_EQ(enviados[0].param(QStringLiteral("arquivo")), linhas);
    EXPECT_TRUE(enviados[0].header("Cookie").startsWith("ManagerAPIWeb=cnpj=11222333000181&grupo=DEMO&usuario=demo"));
    EXPECT_EQ(linhasCTe(), QStringList{QStringLiteral("1|10|12|Numeracao pulada no sistema|1|141260000000077|100|DEMO")});
    EXPECT_EQ(TF_Inutilizacao_CTe::UltimoProtocolo, QStringLiteral("141260000000077"));
    EXPECT_TRUE(interacao.scriptDone());
}

// With FEmitente_CTe at 0 the dialog has to find the issuer itself, which gives 100. Choosing
// company 2 afterwards must change the company column only, hence "|2|" and "|100|" in the same
// row.
TEST_F(Inutilizacao, CTeSemEmitenteDoConsoleUsaODaEmpresaEGravaAEmpresaEscolhida)
{
    tela->FEmitente_CTe = 0;
    responder(QStringLiteral("cte"), QStringLiteral("141260000000078|102|Inutilizacao de numero homologado"));
    interacao.onModal(QStringLiteral("F_Inutilizacao_CTe"), [&](test::FormDriver& d) {
        // Read before the company is changed, so it shows the issuer proposed on opening.
        EXPECT_EQ(d.find<TNumEdit>(QStringLiteral("edtEmitente")).Value(), 100);
        d.choose(QStringLiteral("DBLookupComboBox1"), QStringLiteral("( 02) TRANSPORTADORA DEMONSTRAÇÃO LTDA - FILIAL"));
        digitar(d, {});
        interacao.answer(ui::mrYes, kConfirma);
        interacao.acknowledge(QStringLiteral("Inutilizacao de numero homologado"));
        d.click(QStringLiteral("B_Grava"));
        d.click(QStringLiteral("B_Sair"));
    });
    abrirInutilizacaoCTe(tela.get());
    // The issuer typed first stays; the company is the one chosen in the list.
    ASSERT_EQ(linhasCTe().size(), 1);
    EXPECT_TRUE(linhasCTe()[0].startsWith(QStringLiteral("1|10|12|Numeracao pulada no sistema|2|141260000000078|100|")));
}

// What the server answers, and what the user sees and the table keeps.
struct CasoResposta {
    const char* nome;
    const char* resposta;
    const char* mensagem; // after kFalha, or the information shown
    bool gravada;
};

// Success needs more than the code 102: the second case has it but is a rejection in lower case,
// and must not be recorded. For failures the user sees the text after the last comma, leading
// space included: "1|217|Rejeicao, numero, Inutilizacao ja existente" gives " Inutilizacao ja
// existente". With no comma, as in "1|206|NF-e ja esta inutilizada", the whole answer is shown.
const CasoResposta kRespostas[] = {
    {"homologada", "141260000000079|102|Inutilizacao de numero homologado", "Inutilizacao de numero homologado", true},
    {"rejeicaoMinuscula", "0|102|rejeicao: numeracao ja inutilizada", "0|102|rejeicao: numeracao ja inutilizada", false},
    {"excecao", "EXCEPTION,EspdManException,Servico indisponivel", "Servico indisponivel", false},
    {"sem102", "1|217|Rejeicao, numero, Inutilizacao ja existente", " Inutilizacao ja existente", false},
    {"sem102SemVirgula", "1|206|NF-e ja esta inutilizada", "1|206|NF-e ja esta inutilizada", false},
};

// Joins the fixture to the table above, so both tests below run once for each answer.
class RespostaInutilizacao : public Inutilizacao, public testing::WithParamInterface<CasoResposta> {};

TEST_P(RespostaInutilizacao, CTe)
{
    const CasoResposta& caso = GetParam();
    tela->FEmitente_CTe = 100;
    responder(QStringLiteral("cte"), QString::fromUtf8(caso.resposta));
    // Taken after the setup and before the dialog opens. The row is written ahead of the request,
    // so an empty difference after a refusal shows that it was removed again, along with any other
    // trace.
    const test::Snapshot antes = test::snapshot(db);
    inutilizarCTe({}, [&] {
        interacao.acknowledge(caso.gravada ? QString::fromUtf8(caso.mensagem) : kFalha + QString::fromUtf8(caso.mensagem));
    });
    EXPECT_EQ(linhasCTe().size(), caso.gravada ? 1 : 0);
    if (!caso.gravada) {
        EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty()) << test::diff(antes, test::snapshot(db)).toStdString();
    }
    EXPECT_TRUE(interacao.scriptDone());
}

// The same answers must lead to the same messages and outcome in the NF-e dialog. No issuer is set
// because this dialog identifies the company by its CNPJ.
TEST_P(RespostaInutilizacao, NFe)
{
    const CasoResposta& caso = GetParam();
    responder(QStringLiteral("nfe"), QString::fromUtf8(caso.resposta));
    inutilizarEDoc(0, {}, [&] {
        interacao.acknowledge(caso.gravada ? QString::fromUtf8(caso.mensagem) : kFalha + QString::fromUtf8(caso.mensagem));
    });
    EXPECT_EQ(linhasEDoc().size(), caso.gravada ? 1 : 0);
    EXPECT_TRUE(interacao.scriptDone());
}

// The last argument generates the name of each case. Googletest accepts only unique names of
// letters and digits (underscores are discouraged), so new entries need a nome of that form.
INSTANTIATE_TEST_SUITE_P(Respostas, RespostaInutilizacao, testing::ValuesIn(kRespostas), test::CaseName());

// Even on success this dialog shows only what follows the comma: "Inutilizacao, de numero
// homologado" becomes " de numero homologado", with its leading space.
TEST_F(Inutilizacao, NFeEnviaOCnpjDaEmpresaELeAMensagemAposAVirgula)
{
    responder(QStringLiteral("nfe"), QStringLiteral("141260000000080|102|Inutilizacao, de numero homologado"));
    inutilizarEDoc(0, {QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("Quinze letras..")},
                   [&] { interacao.acknowledge(QStringLiteral(" de numero homologado")); },
                   [&](test::FormDriver& d) { d.choose(QStringLiteral("cmbOperacao"), QStringLiteral("0 - Entrada")); });
    const auto enviados = pedidos("/ManagerAPIWeb/nfe/inutiliza");
    ASSERT_EQ(enviados.size(), 1);
    // This request starts with Grupo, names the range NFIni and NFFin, and has no arquivo field,
    // unlike the CT-e one.
    EXPECT_EQ(enviados[0].body, QStringLiteral("Grupo=DEMO&CNPJ=11222333000181&Ano=%1&Serie=1&NFIni=7&NFFin=7&"
                                               "Justificativa=Quinze+letras..")
                                    .arg(ano.toInt())
                                    .toUtf8());
    // The final 0 comes from choosing "0 - Entrada" before typing. Rows saved without touching
    // that box end in 1.
    EXPECT_EQ(linhasEDoc(), QStringList{QStringLiteral("1|7|7|Quinze letras..|1|141260000000080|0")});
    EXPECT_EQ(TF_Inutilizacao_eDoc::RetornoEDoc, QStringLiteral(" de numero homologado"));
}

TEST_F(Inutilizacao, NFSeVaiAoCaminhoNfseEListaSoASerieDaNFSe)
{
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET SERIE_NFSE = 'S1' WHERE CODIGO_EMPRESA = 1"));
    // Seeds row 901 with series S1 and row 902 with series 1, both for company 1. Only the series
    // tells them apart, so a list of one row proves the filter on SERIE_NFSE.
    for (const auto& [id, serie] : {std::pair{1, "S1"}, {2, "1"}})
        db.insert(QStringLiteral("ZORVA_MAT.INUTILIZACAO_NFE"),
                  {{"ID_INUTILIZACAO_NFE", 900 + id}, {"SERIE", serie}, {"NUMERO_INICIAL", 1}, {"NUMERO_FINAL", 2},
                   {"CODIGO_EMPRESA", 1}, {"NUMERO_PROTOCOLO", "P"}, {"MOTIVO", "antiga"}});
    responder(QStringLiteral("nfse"), QStringLiteral("141260000000081|102|Inutilizacao homologada"));
    inutilizarEDoc(1, {QStringLiteral("S1"), QStringLiteral("3"), QStringLiteral("4"), kMotivo},
                   [&] { interacao.acknowledge(QStringLiteral("Inutilizacao homologada")); },
                   [&](test::FormDriver& d) {
                       // Runs before the new range is saved, so the one row expected is the seeded
                       // S1 row.
                       auto& lista = d.find<ui::TDBGrid>(QStringLiteral("DBGrid1"));
                       ASSERT_EQ(lista.RowCount(), 1);
                       EXPECT_EQ(lista.Row(0).DisplayText(QStringLiteral("SERIE")), QStringLiteral("S1"));
                   });
    EXPECT_EQ(pedidos("/ManagerAPIWeb/nfse/inutiliza").size(), 1);
    EXPECT_TRUE(pedidos("/ManagerAPIWeb/nfe/inutiliza").isEmpty());
}

// The checks of the typed range, for both dialogs: the message, and no request.
struct CasoFaixa {
    const char* nome;
    Faixa faixa;
    const char* mensagem;
};

// Each entry breaks one rule and keeps the other fields valid, so the message can come from that
// rule alone. "Catorze letras" has 14 characters and is refused. The blank-padded reason has 16,
// but only 5 once trimmed, so padding does not count.
const CasoFaixa kFaixas[] = {
    {"semInicial", {QStringLiteral("1"), QString(), QStringLiteral("5"), kMotivo}, "O Campo faixa inicial deve ser preenchido!"},
    {"semFinal", {QStringLiteral("1"), QStringLiteral("5"), QString(), kMotivo}, "O Campo faixa final deve ser preenchido!"},
    {"semSerie", {QString(), QStringLiteral("5"), QStringLiteral("6"), kMotivo}, "O Campo Série deve ser preenchido!"},
    {"inicialMaior", {QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("8"), kMotivo},
     "O campo faixa inicial não pode ser maior que o campo faixa final!"},
    {"motivo14", {QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("Catorze letras")},
     "O Campo motivo deve ser preenchido e ter mais de 15 caracteres!"},
    {"motivoDeBrancos", {QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("    curto       ")},
     "O Campo motivo deve ser preenchido e ter mais de 15 caracteres!"},
};

class FaixaRecusada : public Inutilizacao, public testing::WithParamInterface<CasoFaixa> {};

TEST_P(FaixaRecusada, NadaEEnviado)
{
    const CasoFaixa& caso = GetParam();
    // With an issuer set, the CT-e dialog cannot stop at its missing issuer check instead of the
    // range check under test.
    tela->FEmitente_CTe = 100;
    inutilizarCTe(caso.faixa, [&] { interacao.acknowledge(QString::fromUtf8(caso.mensagem)); });
    inutilizarEDoc(0, caso.faixa, [&] { interacao.acknowledge(QString::fromUtf8(caso.mensagem)); });
    EXPECT_TRUE(pedidos("/ManagerAPIWeb/cte/inutiliza").isEmpty());
    EXPECT_TRUE(pedidos("/ManagerAPIWeb/nfe/inutiliza").isEmpty());
    // The messages of both dialogs were queued, so an empty script shows that each one really
    // appeared.
    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Faixas, FaixaRecusada, testing::ValuesIn(kFaixas), test::CaseName());

TEST_F(Inutilizacao, CTeSemEmitenteNaoEnvia)
{
    tela->FEmitente_CTe = 0;
    // The update has no WHERE clause: it clears the flag on every carrier, so none is left for the
    // dialog to fall back on when FEmitente_CTe is 0.
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.TRANSPORTADORA SET GERAR_CONHECIMENTO_TRANSPORTE = 0"));
    inutilizarCTe({}, [&] { interacao.acknowledge(QStringLiteral("O Emitente deve ser preenchido!")); });
    EXPECT_TRUE(pedidos("/ManagerAPIWeb/cte/inutiliza").isEmpty());
}

// The accepting side of the limits in kFaixas: first and last number may be equal (20 to 20), and
// a reason of exactly 15 characters goes through.
TEST_F(Inutilizacao, UmNumeroSoEQuinzeLetrasPassam)
{
    tela->FEmitente_CTe = 100;
    responder(QStringLiteral("cte"), QStringLiteral("141260000000082|102|Inutilizacao homologada"));
    inutilizarCTe({QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("Quinze letras..")},
                  [&] { interacao.acknowledge(QStringLiteral("Inutilizacao homologada")); });
    ASSERT_EQ(pedidos("/ManagerAPIWeb/cte/inutiliza").size(), 1);
    EXPECT_EQ(pedidos("/ManagerAPIWeb/cte/inutiliza")[0].param(QStringLiteral("CTIni")), QStringLiteral("20"));
    EXPECT_EQ(pedidos("/ManagerAPIWeb/cte/inutiliza")[0].param(QStringLiteral("CTFin")), QStringLiteral("20"));
}

TEST_F(Inutilizacao, EmpresaSemParametrosNaoEnvia)
{
    tela->FEmitente_CTe = 100;
    db.exec(QStringLiteral("DELETE FROM ZORVA_NFE.PARAMETROS WHERE CODIGO_EMPRESA = 1"));
    // Two messages are expected in this order: the specific one about the parameters, then the
    // general failure with no detail after it.
    inutilizarCTe({}, [&] {
        interacao.acknowledge(QStringLiteral("Parâmetros não cadastrados para empresa 1! Por Favor verifique!"));
        interacao.acknowledge(kFalha);
    });
    EXPECT_TRUE(pedidos("/ManagerAPIWeb/cte/inutiliza").isEmpty());
    EXPECT_TRUE(linhasCTe().isEmpty());
    EXPECT_TRUE(interacao.scriptDone());
}

// The record's writes: the row before the request (a failure there sends nothing and stores
// nothing; the retry goes through), and the protocol after it (the user is told the protocol).
TEST_F(Inutilizacao, FalhaAoGravarALinhaNaoEnviaEARetomadaGrava)
{
    tela->FEmitente_CTe = 100;
    const test::Snapshot antes = test::snapshot(db);
    test::FaultInjector falhas(db);
    responder(QStringLiteral("cte"), QStringLiteral("141260000000083|102|Inutilizacao homologada"));
    interacao.onModal(QStringLiteral("F_Inutilizacao_CTe"), [&](test::FormDriver& d) {
        digitar(d, {});
        // Armed after the typing and just before saving, so that write 1 is the insert of the row,
        // which precedes the request.
        falhas.failAt(1);
        interacao.answer(ui::mrYes, kConfirma);
        interacao.acknowledge(kFalha + test::FaultInjector::message());
        d.click(QStringLiteral("B_Grava"));
        EXPECT_TRUE(falhas.fired());
        // Since nothing was sent, the prepared answer is still unused and serves the retry below,
        // which is why protocol 141260000000083 ends up in the row.
        EXPECT_TRUE(pedidos("/ManagerAPIWeb/cte/inutiliza").isEmpty());
        EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty()) << test::diff(antes, test::snapshot(db)).toStdString();
        // The typed range must survive the failure, because the second click saves it without
        // typing it again.
        EXPECT_EQ(d.find<ui::TDBEdit>(QStringLiteral("DBEdit2")).text(), QStringLiteral("10"));
        // The injected fault has to be lifted before the second attempt.
        falhas.clear();
        interacao.answer(ui::mrYes, kConfirma);
        interacao.acknowledge(QStringLiteral("Inutilizacao homologada"));
        d.click(QStringLiteral("B_Grava"));
        d.click(QStringLiteral("B_Sair"));
    });
    abrirInutilizacaoCTe(tela.get());
    EXPECT_EQ(linhasCTe(), QStringList{QStringLiteral("1|10|12|Numeracao pulada no sistema|1|141260000000083|100|DEMO")});
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(Inutilizacao, FalhaAoGravarOProtocoloMostraOProtocolo)
{
    responder(QStringLiteral("nfe"), QStringLiteral("141260000000084|102|Inutilizacao homologada"));
    test::FaultInjector falhas(db);
    inutilizarEDoc(0, {}, [&] {
        // Write 1 is the row and write 2 the protocol, so the fault strikes after the manager has
        // already confirmed. The protocol then exists only in the answer, and the message must
        // carry it to the user.
        falhas.failAt(2);
        interacao.acknowledge(kFalha + QStringLiteral("A faixa foi inutilizada com o protocolo 141260000000084"));
    });
    EXPECT_TRUE(falhas.fired());
    // The voiding done at the authority stays on record, waiting for its protocol.
    EXPECT_EQ(linhasEDoc(), QStringList{QStringLiteral("1|10|12|Numeracao pulada no sistema|1||1")});
}

// A request whose answer is lost may have voided the range at the authority: its row stays,
// pending (no protocol), and the retry of the same range settles it, whether the server confirms
// it now or refuses it as voided already. A request that never left removes its row.
struct CasoRetomada {
    const char* nome;
    bool cte;
    const char* respostaDaRetomada;
    const char* mensagem;
    const char* protocolo; // of the one row left
};

// A confirmed retry stores the protocol of the second answer. A refusal as already existing brings
// no protocol, so the row stays with that field empty. The last entry spells "já" with the accent
// and the CT-e one without, so both spellings must be recognised.
const CasoRetomada kRetomadas[] = {
    {"CTeConfirmadaNaRetomada", true, "141260000000090|102|Inutilizacao de numero homologado", "Inutilizacao de numero homologado",
     "141260000000090"},
    {"CTeJaExistenteNaRetomada", true, "1|241|Rejeicao, numero, Inutilizacao ja existente", "fica registrada", ""},
    {"NFeConfirmadaNaRetomada", false, "141260000000091|102|Inutilizacao de numero homologado", "Inutilizacao de numero homologado",
     "141260000000091"},
    {"NFeJaExistenteNaRetomada", false, "1|241|Rejeicao, numero, Inutilizacao já existente", "fica registrada", ""},
};

class RetomadaInutilizacao : public Inutilizacao, public testing::WithParamInterface<CasoRetomada> {};

TEST_P(RetomadaInutilizacao, UmRegistroPorFaixa)
{
    const CasoRetomada& caso = GetParam();
    const QString tipo = caso.cte ? QStringLiteral("cte") : QStringLiteral("nfe");
    tela->FEmitente_CTe = 100;
    fakes::FakeAnswer perdida;
    perdida.body = "141260000000089|102|Inutilizacao de numero homologado";
    // The first answer is cut short, so its protocol ending in 089 must not be stored; the
    // expected rows hold the one from the retry or none. It is injected first because the first
    // click must meet it.
    perdida.truncated = true;
    manager.inject(tipo, QStringLiteral("inutiliza"), perdida);
    responder(tipo, QString::fromUtf8(caso.respostaDaRetomada));
    auto linhasDoTipo = [&] { return caso.cte ? linhasCTe() : linhasEDoc(); };
    const QString dialogo = caso.cte ? QStringLiteral("F_Inutilizacao_CTe") : QStringLiteral("F_Inutilizacao_eDoc");
    // Driven by hand because the helpers save only once, and both attempts must happen in the same
    // open dialog.
    interacao.onModal(dialogo, [&](test::FormDriver& d) {
        digitar(d, {});
        interacao.answer(ui::mrYes, kConfirma);
        interacao.acknowledge(QStringLiteral("A inutilização fica pendente"));
        d.click(QStringLiteral("B_Grava"));
        EXPECT_EQ(linhasDoTipo().size(), 1) << "the voiding may exist at the authority";
        // The range is not typed again, so the dialog must have kept it after the lost answer.
        interacao.answer(ui::mrYes, kConfirma);
        interacao.acknowledge(QString::fromUtf8(caso.mensagem));
        d.click(QStringLiteral("B_Grava"));
        d.click(QStringLiteral("B_Sair"));
    });
    if (caso.cte)
        abrirInutilizacaoCTe(tela.get());
    else
        abrirInutilizacaoEDoc(tela.get(), 0);
    EXPECT_TRUE(interacao.scriptDone());
    const QStringList linhas = linhasDoTipo();
    // Two saves of one range must leave one row: the retry has to take up the pending row instead
    // of inserting another.
    ASSERT_EQ(linhas.size(), 1) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas.first().section(QLatin1Char('|'), 5, 5), QString::fromUtf8(caso.protocolo));
    // The pending row must not keep the retry from being sent, so both attempts count as requests.
    EXPECT_EQ(pedidos(caso.cte ? "/ManagerAPIWeb/cte/inutiliza" : "/ManagerAPIWeb/nfe/inutiliza").size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Retomadas, RetomadaInutilizacao, testing::ValuesIn(kRetomadas), test::CaseName());

TEST_F(Inutilizacao, ServidorForaDoArNaoDeixaRegistro)
{
    // Points the stored port at one where nothing listens, so the connection itself fails and no
    // voiding can have happened. That is the difference from a truncated answer, where the row
    // must stay.
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET EDOC_PORTA = :p"), {{"p", QString::number(fakes::FakeServer::unusedPort())}});
    // Taken after the port is changed, so that update does not count as a difference.
    const test::Snapshot antes = test::snapshot(db);
    inutilizarEDoc(0, {}, [&] { interacao.acknowledge(kFalha); });
    EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty()) << test::diff(antes, test::snapshot(db)).toStdString();
}

// Calls the two parsers directly, with no dialog or database. The blanks around the answer are
// trimmed and the semicolon becomes a space, which leaves two spaces before "ok". The CT-e reading
// keeps the text before the comma, and the other one drops it.
TEST(RetornoInutilizacao, LeiturasDeCadaDialogo)
{
    const QString resposta = QStringLiteral("  123|102|Inutilizacao, homologada; ok ");
    EXPECT_EQ(inutilizacao::lerRetornoCTe(resposta).protocolo, QStringLiteral("123"));
    EXPECT_EQ(inutilizacao::lerRetornoCTe(resposta).mensagem, QStringLiteral("Inutilizacao, homologada  ok"));
    EXPECT_EQ(inutilizacao::lerRetornoEDoc(resposta).mensagem, QStringLiteral(" homologada  ok"));
    // An answer with no separators gives an empty message, not the whole text. Qt treats null and
    // empty strings as equal, so either would pass.
    EXPECT_EQ(inutilizacao::lerRetornoEDoc(QStringLiteral("123")).mensagem, QString());
}

} // namespace
} // namespace zorva::edoc_test
