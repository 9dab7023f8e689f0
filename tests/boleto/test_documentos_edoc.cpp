// The manager screen's documents button on an invoice whose title is on an account printed here
// ("SM"): the registered generator makes the boleto of the invoice's title and prints it; on an
// account of the registration service ("PA") the NF-e page registers the note's titles there.
#include "ArquivoEntregue.h"
#include "GeradorFixture.h"
#include "TelaNFeFixture.h"

#include "fakes/FakeRegistroBoleto.h"
#include "main/CaseName.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cte/ServicoTela.h"
#include "shell/U_Rotinas.h"

#include <QFile>

namespace zorva::boleto_test {
namespace {

constexpr qint64 kVenda = 1001; // NF-e 5001 of client 201, outgoing note 1

// The constructor puts into the tables what the documents button needs for invoice 1001: client
// 201, bank 341, account 601, species 1 and title 81, tied to outgoing note 1. The derived
// fixtures keep these rows and only rewrite columns on them, so changing a key here affects both
// suites.
class DocumentosDaNota : public edoc_test::TelaNFeFixture {
protected:
    DocumentosDaNota()
    {
        registraBoleto();
        db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 1001"));
        // The row may already be there from the base data, so it is inserted only when absent. The
        // UPDATE that follows then has a row to change either way; on a missing row it would
        // change nothing and raise no error.
        if (db.count(QStringLiteral("ZORVA_VEN.PARAMETROS"), QStringLiteral("CODIGO_EMPRESA = 1")) == 0)
            db.insert(QStringLiteral("ZORVA_VEN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}});
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET UTILIZA_NFE = 1 WHERE CODIGO_EMPRESA = 1"));
        if (db.count(QStringLiteral("ZORVA_FIN.CLIENTE"), QStringLiteral("CODIGO_CLIENTE = 201")) == 0)
            db.insert(QStringLiteral("ZORVA_FIN.CLIENTE"), {{"CODIGO_CLIENTE", 201}, {"ID_ENTIDADE", 201}});
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.BANCO SET SEQ_CONTA_CORRENTE_DEFAULT = 601, NOSSO_NUMERO_INI = 1 WHERE CODIGO_BANCO = 341"));
        db.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
                  {{"SEQUENCIAL_CONTA_CORRENTE", 601}, {"CODIGO_BANCO", 341}, {"NUMERO_CONTA", "01328"}, {"DIGITO", "1"},
                   {"CODIGO_AGENCIA", "0293"}, {"CODIGO_CEDENTE", "01328"}, {"TIPO_REMESSA", "SM"}, {"CODIGO_EMPRESA", 1}});
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.ESPECIE_COBRANCA SET CARTEIRA = '109', ESPECIE_BOLETO = 'DM' WHERE CODIGO_ESPECIE = 1"));
        // No HOMOLOGADO value is given, so species 1 and account 601 are still under homologation.
        // That state brings up the warning the first test acknowledges.
        db.insert(QStringLiteral("ZORVA_FIN.HOMOLOGACAO_BOLETO"),
                  {{"ID_HOMOLOGACAO_BOLETO", 1}, {"ID_ESPECIE_COBRANCA", 1}, {"SEQUENCIAL_CONTA_CORRENTE", 601}});
        // Title 81 is inserted without NUMERO_TITULO_BANCO, so a number found there later was
        // given by the run itself.
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
                  {{"SEQUENCIAL_TITULO_RECEBER", 81}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 201}, {"NUMERO_TITULO", "5001/1"},
                   {"VALOR", 672.5}, {"DATA_EMISSAO", QDateTime(QDate(2026, 12, 1), {})}, {"DATA_VENCIMENTO", QDateTime(QDate(2027, 1, 15), {})},
                   {"CODIGO_ESPECIE_COBRANCA", 1}, {"CODIGO_BANCO", 341}, {"SEQUENCIAL_CONTA_CORRENTE", 601}, {"SITUACAO_APROVACAO", "A"}});
        // This row is the path from outgoing note 1 to title 81. Title 82 of the registration test
        // gets no such row, and that alone keeps it out.
        db.insert(QStringLiteral("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"),
                  {{"ID_RELACIONAMENTO_TITULO_REC", 81}, {"SEQUENCIAL_TITULO_RECEBER", 81}, {"SEQUENCIAL_NOTA", 1}});
    }
    ~DocumentosDaNota() override
    {
        // The registration is static state that outlives this object, so an empty one is put back
        // before another test starts.
        ServicoTela<ServicoBoleto>::Registra({});
        // Files printed from the manager's private folder are already gone at this point.
        // QFile::remove then just returns false, so both lists can be walked without checking.
        for (const QString& arquivo : interacao.printed() + interacao.opened())
            QFile::remove(arquivo);
    }

    ChaveCodificacao chave;
};

TEST_F(DocumentosDaNota, BotaoDocumentosGeraEImprimeOBoletoDaNota)
{
    // Each printed file is read inside the callback, while the page is still open. The checks
    // after abrirNFe run when the files no longer exist and can use only these copies.
    std::vector<ArquivoEntregue> impressos;
    abrirNFe(kVenda, [&](test::FormDriver& f) {
        // The answer is queued before the click because the warning comes up while the click is
        // still being handled. The scriptDone check below then shows that it was really asked.
        interacao.acknowledge(QStringLiteral("ATENÇÃO! Conta Corrente em Homologação!"));
        f.click(QStringLiteral("btnDocumentos"));
        for (const QString& arquivo : interacao.printed())
            impressos.push_back(entregue(arquivo));
    });

    EXPECT_TRUE(interacao.scriptDone());
    // A run started from the screen is logged with ORIGEM 'A'; the generator's own test expects
    // 'M' for a run it starts directly.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_BOLETO"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER = 81 AND ORIGEM = 'A'")), 1);
    const QString linha = db.scalar(QStringLiteral("SELECT LINHA_DIGITAVEL_BOLETO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 81")).toString();
    // The stored line carries dots and spaces, as it is printed, so it is reduced to digits before
    // its check digits are verified.
    EXPECT_TRUE(ValidaLinhaDigitavel(SomenteNumeros(linha))) << linha.toStdString();
    ASSERT_EQ(interacao.printed().size(), 1);
    // An assertion that stops the test, since the next checks index impressos[0].
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_EQ(impressos[0].paginas, QStringLiteral("1"));
    EXPECT_TRUE(impressos[0].texto.contains(linha)) << impressos[0].texto.toStdString();
    // The merged boletos stood in the manager screen's private folder, removed when it closed.
    EXPECT_TRUE(impressos[0].pastaPrivada) << impressos[0].caminho.toStdString();
    EXPECT_FALSE(QFileInfo::exists(interacao.printed().first()));
}


// The account's boletos go to the registration service: the NF-e page's note's title is numbered,
// registered with the account's own observation as its message, consulted and printed; nothing
// is generated here.
class DocumentosDaNotaRegistrada : public DocumentosDaNota {
protected:
    DocumentosDaNotaRegistrada()
    {
        // The same insert-if-absent step as in the base fixture: the UPDATE below has no WHERE and
        // needs at least one row to write the service's settings to. The mask only gives the new
        // row a column value.
        if (db.count(QStringLiteral("ZORVA.CONFIG_ZORVA")) == 0)
            db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"MASCARA_CPF", "999.999.999-99"}});
        db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET PLUGBOLETO_URL = :u, PLUGBOLETO_URL_IMPRESSAO = :u, "
                               "PLUGBOLETO_CNPJ_SH = '01001001000113', PLUGBOLETO_TOKEN_SH = '0123456789abcdef0123456789abcdef', "
                               "PLUGBOLETO_CNPJ_CEDENTE = '11222333000181'"),
                {{"u", servico.baseUrl()}});
        // The base constructor has already inserted account 601 as 'SM'; this turns the same row
        // into a registration account and switches on its own observation.
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PA', UTILIZA_OBSERVACAO_BOLETO = 1, "
                               "OBSERVACAO_BOLETO = 'Não receber após 30 dias.' WHERE SEQUENCIAL_CONTA_CORRENTE = 601"));
        // The bank gets a different text on purpose. If the bank's observation were sent in place
        // of the account's, the TituloMensagem01 check would fail.
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.BANCO SET OBSERVACAO_BOLETO = 'Observação do banco.' WHERE CODIGO_BANCO = 341"));
    }

    // Members are initialised before the constructor body runs, so baseUrl() can already be
    // written into the settings there, although the fake is declared below it.
    fakes::FakeRegistroBoleto servico;
};

struct CasoPagina {
    const char* nome;
    bool romaneio; // the loading-list page, else the NF-e page
};

// WithParamInterface is used rather than TestWithParam because the fixture already derives from
// the test base class, and a second copy of that base would make the type ambiguous.
class PaginaRegistrada : public DocumentosDaNotaRegistrada, public ::testing::WithParamInterface<CasoPagina> {
protected:
    // The manager on the page of the case, holding invoice 1001 (loading list 1 of the demo).
    void abrirPagina(const std::function<void(test::FormDriver&)>& usar)
    {
        if (!GetParam().romaneio) {
            abrirNFe(kVenda, usar);
            return;
        }
        // The loading-list page is opened by hand. The fixture's tela owns the form, while the
        // global F_eDoc only points at it.
        tela = std::make_unique<TF_eDoc>();
        F_eDoc = tela.get();
        // The handler has to be in place before gerenciarRomaneio opens the modal form. It runs
        // the test's steps and then closes the form, which lets that call return.
        interacao.onModal(QStringLiteral("F_eDoc"), [&](test::FormDriver& f) {
            usar(f);
            f.close();
        });
        // gerenciarRomaneio takes no argument, so loading list 1 is handed over beforehand under
        // key 14.
        GravaClausulaIn(14, 1);
        tela->gerenciarRomaneio();
    }
};

TEST_P(PaginaRegistrada, RegistraOsTitulosDasNotasNoServico)
{
    // A title of another note stays out.
    db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
              {{"SEQUENCIAL_TITULO_RECEBER", 82}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 201}, {"NUMERO_TITULO", "9999/1"},
               {"VALOR", 10.0}, {"DATA_VENCIMENTO", QDateTime(QDate(2027, 1, 15), {})}, {"CODIGO_ESPECIE_COBRANCA", 1},
               {"CODIGO_BANCO", 341}, {"SEQUENCIAL_CONTA_CORRENTE", 601}, {"SITUACAO_APROVACAO", "A"}});
    abrirPagina([&](test::FormDriver& f) { f.click(QStringLiteral("btnDocumentos")); });

    EXPECT_TRUE(interacao.scriptDone());
    // One request body proves that title 82 was not sent, though it shares client, bank, account
    // and species with title 81. The check stops the test because first() needs a non-empty list.
    ASSERT_EQ(servico.boletos().size(), 1);
    const QJsonObject corpo = QJsonDocument::fromJson(servico.boletos().first().body).array().at(0).toObject();
    const QString nossoNumero =
        db.scalar(QStringLiteral("SELECT NUMERO_TITULO_BANCO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 81")).toString();
    EXPECT_FALSE(nossoNumero.isEmpty()) << "numbered before it is registered";
    EXPECT_EQ(corpo[QStringLiteral("TituloNossoNumero")].toString(), nossoNumero);
    // The service gets the value as text with a decimal comma and two places: 672.5 becomes
    // 672,50.
    EXPECT_EQ(corpo[QStringLiteral("TituloValor")].toString(), QStringLiteral("672,50"));
    // Accents are removed on the way out: "Não receber após" arrives as "Nao receber apos".
    EXPECT_EQ(corpo[QStringLiteral("TituloMensagem01")].toString(), QStringLiteral("Nao receber apos 30 dias."))
        << "the account's own observation";
    EXPECT_FALSE(db.scalar(QStringLiteral("SELECT ID_INTEGRACAO_PLUGBOLETO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 81"))
                     .isNull());
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT ID_INTEGRACAO_PLUGBOLETO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 82"))
                    .isNull());
    EXPECT_EQ(interacao.printed().size(), 1) << "the registered boletos printed as one document";
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_BOLETO"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER = 81")), 1);
    // The prefix tells the two sources apart: a boleto generated here is logged under a name such
    // as Boleto_NF11-1_100.pdf.
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT NOME_ARQUIVO FROM ZORVA_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = 81"))
                    .toString()
                    .startsWith(QStringLiteral("pb_")))
        << "the service's boleto is logged; none is generated here";
    // The local generator fills this column, so NULL shows that it did not run for the title.
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT LINHA_DIGITAVEL_BOLETO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 81"))
                    .isNull());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.CLAUSULA_IN"), QStringLiteral("CHAVE IN (9, 10, 12, 13)")), 0) << "the keys are emptied";
}

// The same test body runs once for each page, so both ways into the button must give the same
// registration.
INSTANTIATE_TEST_SUITE_P(Paginas, PaginaRegistrada,
                         ::testing::Values(CasoPagina{"NFe", false}, CasoPagina{"Romaneio", true}), test::CaseName());

} // namespace
} // namespace zorva::boleto_test
