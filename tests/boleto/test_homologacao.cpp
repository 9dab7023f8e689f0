// The homologation check of an account and species: the key stored while the pair is being
// homologated, the comparison once it is homologated, the divergence report that refuses the
// title, and the values kept apart whatever they hold.
#include "GeradorFixture.h"

#include "boleto/U_ValidacaoHomologacaoBoleto.h"
#include "main/CaseName.h"
#include "shell/U_FuncoesTela.h"
#include "shell/U_Rotinas.h"

#include "platform/report/Report.h"

#include <QFile>
#include <QTemporaryDir>

namespace zorva::boleto_test {
namespace {

// The constructor puts the account and species under homologation with three like titles. Title 11
// normally creates the key, and titles 12 and 13 are then checked against it.
class Homologacao : public GeradorFixture {
protected:
    Homologacao()
    {
        emHomologacao(341);
        titulo(11, 341);
        titulo(12, 341);
        titulo(13, 341);
    }

    // The first boleto of the pair while it is being homologated stores the key.
    void homologa(int titulo = 11)
    {
        // The parameter hides the fixture's titulo() method inside this function.
        naLista({titulo});
        ui.acknowledge(QStringLiteral("ATENÇÃO! Conta Corrente em Homologação!"));
        EXPECT_TRUE(gera());
        // The generator leaves HOMOLOGADO at 0 after storing the key, so the approval is done here
        // by hand. Without it the next run would not compare anything. There is no WHERE because
        // the table holds a single pair in these tests.
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.HOMOLOGACAO_BOLETO SET HOMOLOGADO = 1"));
    }

    QStringList chaveGuardada()
    {
        // The key is stored encoded: "D" decodes it, as "E" encodes one in the layout test below.
        // The fields are separated by a vertical bar.
        return CodificaTextoChave(QStringLiteral("D"),
                                  db.scalar(QStringLiteral("SELECT CHAVE_BOLETO FROM ZORVA_FIN.HOMOLOGACAO_BOLETO")).toString(), QString())
            .split(u'|');
    }

    ~Homologacao() override
    {
        for (const QString& arquivo : ui.opened())
            QFile::remove(arquivo);
    }
};

TEST_F(Homologacao, PrimeiroBoletoGuardaAChaveEOHistorico)
{
    naLista({11});
    ui.acknowledge(QStringLiteral("ATENÇÃO! Conta Corrente em Homologação!"));
    EXPECT_TRUE(gera());

    // The homologation notice must be the first prompt, shown as a warning and not as an error.
    EXPECT_EQ(ui.prompts().front().title, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT HOMOLOGADO || '/' || VERSAO_CHAVE_BOLETO || '/' || USUARIO_CHAVE_BOLETO "
                                       "FROM ZORVA_FIN.HOMOLOGACAO_BOLETO"))
                  .toString(),
              QStringLiteral("0/1/") + UsuarioBanco());
    const QStringList chave = chaveGuardada();
    // An assertion that stops the test, because the next checks read positions 25 and 28. The
    // position of a field is part of the key's layout, so a field added or moved in the key
    // changes these numbers.
    ASSERT_EQ(chave.size(), 58);
    EXPECT_EQ(chave[28], QStringLiteral("2")) << "Multa";
    EXPECT_EQ(chave[25], QStringLiteral("01328")) << "Conta Corrente Default";
    // The history row ties the key to the title that produced it, 11, and to account 841.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TIPO || '/' || SEQUENCIAL_TITULO_RECEBER || '/' || SEQUENCIAL_CONTA_CORRENTE "
                                       "FROM ZORVA_FIN.HISTORICO_HOMOLOGACAO"))
                  .toString(),
              QStringLiteral("B/11/841"));
    EXPECT_EQ(logs(11), 1);
}

TEST_F(Homologacao, ParametrizacaoIgualGeraSemAviso)
{
    homologa();
    // No acknowledgement is queued for this run: once the pair is homologated and nothing has
    // changed, the title passes without a notice.
    naLista({12});
    EXPECT_TRUE(gera());
    EXPECT_EQ(logs(12), 1);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO")), 0);
}

TEST_F(Homologacao, MultaAlteradaDaUmaDivergenciaERecusaOTitulo)
{
    homologa();
    // The key was stored with a fine of 2. Changing it only after homologa() is what makes the
    // current values differ from the approved ones.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.ESPECIE_COBRANCA SET MULTA = 2.5"));
    naLista({12, 13});
    QStringList linhas;
    ui.acknowledge(QStringLiteral("Chave inválida! Não é possível gerar o boleto porque a parametrização homologada foi alterada!"));
    // The report is exported while the preview is open, since it is reached through the global
    // F_Preview. The lines are copied out and examined after the run.
    ui.onModal(QStringLiteral("F_Preview"), [&](test::FormDriver& p) {
        QTemporaryDir pasta;
        const QString pdf = pasta.filePath(QStringLiteral("divergencias.pdf"));
        F_Preview->ppViewer1->Report()->exportPdf(pdf);
        // With -layout the columns of a row stay on one text line, which the search for the Multa
        // row depends on; the final "-" sends the text to standard output.
        linhas = rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split(u'\n');
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO")), 1);
        p.close();
    });
    // Title 13 is checked on its own, so the refusal and the preview come a second time.
    ui.acknowledge(QStringLiteral("Chave inválida!"));
    ui.onModal(QStringLiteral("F_Preview"), [](test::FormDriver& p) { p.close(); });
    ui.acknowledge(QStringLiteral("Nenhum Boleto a Ser Impresso!"));

    // The run still returns true when every title was refused; the caller learns of it only
    // through the notices.
    EXPECT_TRUE(gera());

    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(logs(12), 0);
    EXPECT_EQ(logs(13), 0);
    // A refused title must not use up a bank number.
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT NUMERO_TITULO_BANCO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 12")).isNull());
    const QString texto = linhas.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("Divergências Homologação Boleto"))) << texto.toStdString();
    const auto linhaMulta = std::find_if(linhas.begin(), linhas.end(), [](const QString& l) { return l.trimmed().startsWith(QStringLiteral("Multa")); });
    ASSERT_NE(linhaMulta, linhas.end()) << texto.toStdString();
    // simplified() folds the column gaps into single spaces, leaving field, old value and new
    // value.
    EXPECT_EQ(linhaMulta->simplified(), QStringLiteral("Multa 2 2,5"));
    EXPECT_EQ(std::count_if(linhas.begin(), linhas.end(), [](const QString& l) { return l.contains(QStringLiteral("Valor Antigo")); }), 1);
}

TEST_F(Homologacao, ChaveDeLeiauteMenorDaUmaDivergenciaDeQuantidade)
{
    homologa();
    // The approved key is replaced by one with three fields, encoded the same way, while the
    // current key has 58. Fields can no longer be paired by position, so one divergence with the
    // two counts, 3:58, is expected instead of one for each field.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.HOMOLOGACAO_BOLETO SET CHAVE_BOLETO = :chave"),
            {{"chave", CodificaTextoChave(QStringLiteral("E"), QStringLiteral("a|b|c"), QString())}});
    naLista({12});
    ui.acknowledge(QStringLiteral("Houve Alteração na quantidade de registro que compõem a chave de homologação!"));
    ui.acknowledge(QStringLiteral("Chave inválida!"));
    ui.onModal(QStringLiteral("F_Preview"), [&](test::FormDriver& p) {
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT CAMPO_ALTERADO || ':' || VALOR_ANTIGO || ':' || VALOR_NOVO "
                                           "FROM ZORVA_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO"))
                      .toString(),
                  QStringLiteral("ALTERAÇÃO NA QUANTIDADE DE REGISTRO QUE COMPÕEM A CHAVE:3:58"));
        p.close();
    });
    ui.acknowledge(QStringLiteral("Nenhum Boleto a Ser Impresso!"));
    EXPECT_TRUE(gera());
    const auto& prompts = ui.prompts();
    // Searched by its text because the list also holds the earlier homologation warning and the
    // other notices.
    const auto erro = std::find_if(prompts.begin(), prompts.end(), [](const test::Prompt& p) { return p.text.startsWith(QStringLiteral("Houve")); });
    ASSERT_NE(erro, prompts.end());
    EXPECT_EQ(erro->title, QStringLiteral(".:: Erro ::."));
    EXPECT_EQ(logs(12), 0);
}

// homologada is the bank's observation when the key is stored, and atual the one in place when
// title 12 is checked.
struct Observacao {
    const char* nome;
    const char* homologada;
    const char* atual;
    bool diverge;
};

// The first case has the key's own separator inside a value. The second differs only in its line
// breaks, which must not count as a change. The third changes one word, so a real difference is
// still found.
const Observacao kObservacoes[] = {
    {"barra vertical no texto", "Pagar em dia | sem juros", "Pagar em dia | sem juros", false},
    {"so quebras de linha diferentes", "Linha um.\r\nLinha dois.", "Linha um.Linha dois.", false},
    {"texto alterado", "Pagar em dia | sem juros", "Pagar em dia | com juros", true},
};

class ObservacaoHomologada : public Homologacao, public ::testing::WithParamInterface<Observacao> {};

TEST_P(ObservacaoHomologada, ValoresSeparadosQualquerQueSejaOTexto)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.BANCO SET OBSERVACAO_BOLETO = :obs WHERE CODIGO_BANCO = 341"),
            {{"obs", QString::fromLatin1(GetParam().homologada)}});
    // Must run between the two updates, so that the key holds the first text and the check sees
    // the second.
    homologa();
    // Still 58 fields with a bar in the text: the value does not split into two.
    EXPECT_EQ(chaveGuardada().size(), 58);
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.BANCO SET OBSERVACAO_BOLETO = :obs WHERE CODIGO_BANCO = 341"),
            {{"obs", QString::fromLatin1(GetParam().atual)}});
    naLista({12});
    // The answers are queued only for the changed text; in the other cases the title must pass
    // with no notice.
    if (GetParam().diverge) {
        ui.acknowledge(QStringLiteral("Chave inválida!"));
        ui.onModal(QStringLiteral("F_Preview"), [&](test::FormDriver& p) {
            // Both texts must come back whole in the row, each with its own bar, so the separator
            // handling is checked on the report side too.
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT CAMPO_ALTERADO || ':' || VALOR_ANTIGO || ':' || VALOR_NOVO "
                                               "FROM ZORVA_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO"))
                          .toString(),
                      QStringLiteral("Observação:%1:%2").arg(QLatin1String(GetParam().homologada), QLatin1String(GetParam().atual)));
            p.close();
        });
        ui.acknowledge(QStringLiteral("Nenhum Boleto a Ser Impresso!"));
    }
    EXPECT_TRUE(gera());
    EXPECT_EQ(logs(12), GetParam().diverge ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Textos, ObservacaoHomologada, ::testing::ValuesIn(kObservacoes), test::CaseName());

TEST_F(Homologacao, OutraVersaoDeChaveNaoMontaChave)
{
    // Set before the first boleto, so the run finds version 2 already there. It must neither build
    // a key nor put version 1 back.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.HOMOLOGACAO_BOLETO SET VERSAO_CHAVE_BOLETO = '2'"));
    homologa();
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT CHAVE_BOLETO FROM ZORVA_FIN.HOMOLOGACAO_BOLETO")).isNull());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT VERSAO_CHAVE_BOLETO FROM ZORVA_FIN.HOMOLOGACAO_BOLETO")).toString(), QStringLiteral("2"));
    // Homologated under that version: nothing is compared.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.ESPECIE_COBRANCA SET MULTA = 9"));
    // Under version 1 a changed fine refuses this title, as in the test above; here it is
    // generated.
    naLista({12});
    EXPECT_TRUE(gera());
    EXPECT_EQ(logs(12), 1);
}

TEST_F(Homologacao, DivergenciasDeOutraVerificacaoNaoContamNemSaoApagadas)
{
    homologa();
    // A row left by another check of the same account and species. Title 12 would be refused if
    // divergences were counted by that pair alone instead of by ID_VERIFICACAO.
    db.insert(QStringLiteral("ZORVA_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO"),
              {{"ID_VERIFICACAO", 999999}, {"SEQUENCIAL_CONTA_CORRENTE", 841}, {"ID_ESPECIE_COBRANCA", kEspecie},
               {"CAMPO_ALTERADO", "Multa"}, {"VALOR_ANTIGO", "2"}, {"VALOR_NOVO", "9"}});
    naLista({12});
    EXPECT_TRUE(gera());
    EXPECT_EQ(logs(12), 1);
    // Whatever a check clears must be limited to its own rows, so the other one's row is still
    // there afterwards.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO"), QStringLiteral("ID_VERIFICACAO = 999999")), 1);
}

} // namespace
} // namespace zorva::boleto_test
