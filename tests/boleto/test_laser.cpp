// The laser button: the boletos of the invoices under key 9, one by one, numbered and previewed or
// printed with nothing logged; its reduced filling of the title object (every bank's beneficiary
// code as nine digits, its own lines under methods B and E, nothing read back).
#include "ArquivoEntregue.h"
#include "GeradorFixture.h"

#include "main/CaseName.h"

#include <QFile>
#include <functional>

namespace zorva::boleto_test {
namespace {

// Shared base of the laser tests. A test fills key 9 through tituloDaNota, clicks through clica,
// then reads the result from the database and from the files that ui recorded as opened or
// printed.
class Laser : public GeradorFixture {
protected:
    // Deletes the files the click left on disk. Both lists are joined because a run fills one or
    // the other depending on Imprimir, and cleaning up here also covers a test that stopped at a
    // failed ASSERT.
    ~Laser() override
    {
        for (const QString& arquivo : ui.opened() + ui.printed())
            QFile::remove(arquivo);
    }

    // A title of the bank linked to its own invoice, the invoice listed under key 9.
    void tituloDaNota(int id, int banco, int nota, const Values& extra = {})
    {
        titulo(id, banco, extra);
        // The invoice has two numbers: its internal key, 700 + id, and the number people see,
        // nota. Title 41 with nota 5041 gets key 741 and NOTA_SAIDA 5041, so a mix-up of the two
        // shows in the messages.
        db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", 700 + id}, {"NOTA_SAIDA", nota}});
        db.insert(QStringLiteral("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"),
                  {{"ID_RELACIONAMENTO_TITULO_REC", id}, {"SEQUENCIAL_TITULO_RECEBER", id}, {"SEQUENCIAL_NOTA", 700 + id}});
        // The list under key 9 holds the invoice's internal key (741 for title 41), not the title
        // id or the visible number; the relation row above leads from it to the title.
        GravaClausulaIn(9, double(700 + id));
    }

    // The bank number stored for the title, read straight from the table. The tests take an empty
    // string to mean that the title was not numbered.
    QString nossoNumero(int titulo)
    {
        return db.scalar(QStringLiteral("SELECT NUMERO_TITULO_BANCO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                         {{"t", titulo}})
            .toString();
    }

    // The button clicked on a generator created as the callers create it.
    void clica(int imprimir, const std::function<void(TF_eDocImpressaoBoleto&)>& confere = {})
    {
        TTemporario<TF_eDocImpressaoBoleto> gerador(F_eDocImpressaoBoleto, new TF_eDocImpressaoBoleto());
        // Set before the click, because it selects the output: in the cases below 0 previews and 1
        // prints.
        gerador->Imprimir = imprimir;
        gerador->B_ImpressaoLaser->click();
        // Runs after the click but while gerador is still in scope, so the callback can inspect
        // the title object as the click left it.
        if (confere)
            confere(*F_eDocImpressaoBoleto);
    }
};

struct CasoSaida {
    const char* nome;
    int imprimir;
    bool previsto; // opened for a preview, else printed
};

class SaidaLaser : public Laser, public ::testing::WithParamInterface<CasoSaida> {};

TEST_P(SaidaLaser, CadaBoletoNumeradoEVistoOuImpressoSemRegistro)
{
    // Key 9 is emptied before the titles add their invoices; a leftover entry could add a boleto
    // and break the count of two.
    LimpaClausulaIn(9);
    tituloDaNota(41, 341, 5041);
    tituloDaNota(42, 341, 5042);

    clica(GetParam().imprimir);

    // Two titles must give two separate files in the expected list, and the other list must stay
    // empty, so a boleto both previewed and printed fails.
    const QStringList& saida = GetParam().previsto ? ui.opened() : ui.printed();
    EXPECT_EQ(saida.size(), 2);
    EXPECT_TRUE((GetParam().previsto ? ui.printed() : ui.opened()).isEmpty());
    for (const QString& arquivo : saida) {
        QFile pdf(arquivo);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        // A PDF starts with these five bytes, so an empty file or one of another format fails
        // here.
        EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
        EXPECT_TRUE(entregue(arquivo).pastaPrivada) << arquivo.toStdString();
    }
    EXPECT_FALSE(nossoNumero(41).isEmpty());
    EXPECT_FALSE(nossoNumero(42).isEmpty());
    EXPECT_EQ(logs(41) + logs(42), 0) << "the laser print stores no boleto";
    EXPECT_TRUE(linhaDe(41).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Casos, SaidaLaser,
                         ::testing::Values(CasoSaida{"ImprimirZeroMostra", 0, true}, CasoSaida{"ImprimirUmImprime", 1, false}),
                         test::CaseName());

TEST_F(Laser, SemNotasNaListaAvisaENadaNumera)
{
    LimpaClausulaIn(9);
    // Made with titulo alone: the title exists, but no invoice leads to it from key 9, so the
    // click has nothing to print.
    titulo(41, 341);
    // The expected message is scripted before the click that raises it; scriptDone afterwards
    // confirms that it was really shown.
    ui.acknowledge(QStringLiteral("Não há boletos a serem impressos!"));

    clica(0);

    EXPECT_TRUE(ui.scriptDone());
    EXPECT_TRUE(nossoNumero(41).isEmpty());
    EXPECT_TRUE(ui.opened().isEmpty());
}

TEST_F(Laser, PrimeiraNotaSemBancoAvisaPeloNumeroDaNota)
{
    LimpaClausulaIn(9);
    // The null QVariant leaves the title without a bank. The message must quote 5041, the visible
    // number, and not the internal key 741.
    tituloDaNota(41, 341, 5041, {{"CODIGO_BANCO", QVariant()}});
    ui.acknowledge(QStringLiteral("O título referente a nota 5041 não esta relacionado a nenhum banco!"));

    clica(0);

    EXPECT_TRUE(ui.scriptDone());
    EXPECT_TRUE(nossoNumero(41).isEmpty());
}

TEST_F(Laser, ComprovanteDeEntregaDaEmpresaDoTitulo)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.PARAMETROS SET IMPRIME_COMPROVANTE_ENTREGA = 1 WHERE CODIGO_EMPRESA = 1"));
    LimpaClausulaIn(9);
    tituloDaNota(41, 341, 5041);

    clica(0, [](TF_eDocImpressaoBoleto& g) { EXPECT_EQ(g.Titulo().ImprimeComprovanteEntrega, gb::aSim); });
}

using Confere = std::function<void(const TF_eDocImpressaoBoleto&)>;

struct PreenchimentoLaser {
    const char* nome;
    int banco;
    std::vector<const char*> ajustes; // SQL run on the fixture before the title is read
    Confere confere;
};

QStringList instrucoes(const TF_eDocImpressaoBoleto& g)
{
    return g.Titulo().Instrucoes;
}

const PreenchimentoLaser kCasosLaser[] = {
    {"banco 33 com 7 digitos leva 9", 33,
     {"UPDATE ZORVA_FIN.CONTA_CORRENTE SET CODIGO_CEDENTE = '1234567', DIGITO_CEDENTE = '8' WHERE CODIGO_BANCO = 33",
      "UPDATE ZORVA_FIN.ESPECIE_COBRANCA SET CARTEIRA = '101'"},
     [](const TF_eDocImpressaoBoleto& g) {
         // Seven digits are filled with zeros on the left up to nine, 1234567 becoming 001234567,
         // while the check digit stays in its own field.
         EXPECT_EQ(g.Titulo().Cedente.CodigoCedente, QStringLiteral("001234567"));
         EXPECT_EQ(g.Titulo().Cedente.DigitoCodigoCedente, QStringLiteral("8"));
         EXPECT_EQ(g.Titulo().Cedente.CodigoConvenio, QStringLiteral("1234567"));
     }},
    {"banco 224 leva o convenio da conta", 224,
     {"UPDATE ZORVA_FIN.CONTA_CORRENTE SET OPERACAO_DAYCOVAL = '555' WHERE CODIGO_BANCO = 224"},
     [](const TF_eDocImpressaoBoleto& g) {
         // The six-digit code 123456 gets three leading zeros. The 555 put in OPERACAO_DAYCOVAL
         // must not replace the agreement.
         EXPECT_EQ(g.Titulo().Cedente.CodigoCedente, QStringLiteral("000123456"));
         EXPECT_EQ(g.Titulo().Cedente.CodigoConvenio, QStringLiteral("1234567"));
     }},
    {"banco 707 sem o codigo daycoval", 707,
     {"UPDATE ZORVA_FIN.CONTA_CORRENTE SET CODIGO_CEDENTE_DAYCOVAL = '999', OPERACAO_DAYCOVAL = '555' WHERE CODIGO_BANCO = 707"},
     [](const TF_eDocImpressaoBoleto& g) {
         // Neither 999 nor 555 may reach the title: the expected values are the same as for bank
         // 224.
         EXPECT_EQ(g.Titulo().Cedente.CodigoCedente, QStringLiteral("000123456"));
         EXPECT_EQ(g.Titulo().Cedente.CodigoConvenio, QStringLiteral("1234567"));
     }},
    {"banco 604 sem o beneficiario", 604,
     {"UPDATE ZORVA_FIN.CONTA_CORRENTE SET NOME_CEDENTE = 'CEDENTE DA CONTA', NOME_BENEFICIARIO = 'BENEFICIARIO' WHERE CODIGO_BANCO = 604"},
     [](const TF_eDocImpressaoBoleto& g) { EXPECT_EQ(g.Titulo().Cedente.Nome, QStringLiteral("CEDENTE DA CONTA")); }},
    {"banco 104 sem cedente de 7 posicoes", 104,
     {"UPDATE ZORVA_FIN.CONTA_CORRENTE SET CODIGO_CEDENTE = '1234567' WHERE CODIGO_BANCO = 104"},
     [](const TF_eDocImpressaoBoleto& g) { EXPECT_FALSE(g.Titulo().Cedente.Cedente7posicoes); }},
    {"metodo B sem a linha de protesto", 341,
     {"UPDATE ZORVA.CONFIG_ZORVA SET CALCULO_FATURAMENTO = 'METODO_B'", "UPDATE ZORVA_FIN.TITULO_RECEBER SET VALOR = 300.01"},
     [](const TF_eDocImpressaoBoleto& g) {
         // The whole list is compared, so the order and the lines of two spaces count too. The
         // last line shows NF 0; this title is created without an invoice row of its own.
         EXPECT_EQ(instrucoes(g), (QStringList{QStringLiteral("  "), QStringLiteral("C.N.P.J./CEDENTE - 11.222.333/0001-81"), QStringLiteral("  "),
                                              QStringLiteral("  "), QStringLiteral("  "), QStringLiteral("(31/) (NF: 0)")}));
     }},
    {"metodo E protesto antes da ordem de pagamento", 341, {"UPDATE ZORVA.CONFIG_ZORVA SET CALCULO_FATURAMENTO = 'METODO_E'"},
     [](const TF_eDocImpressaoBoleto& g) {
         EXPECT_EQ(g.Titulo().EspecieDocumento, gb::edFatura);
         EXPECT_EQ(instrucoes(g), (QStringList{QStringLiteral("Apos o vencimento cobrar 2%"), QStringLiteral("Sujeito a protesto apos 03 dias do vencimento"),
                                              QStringLiteral("***Ordem de pagamento nao quita o boleto***")}));
     }},
    {"metodo E no banco 1 tambem leva as linhas", 1,
     {"UPDATE ZORVA.CONFIG_ZORVA SET CALCULO_FATURAMENTO = 'METODO_E'", "UPDATE ZORVA_FIN.ESPECIE_COBRANCA SET CARTEIRA = '17'"},
     [](const TF_eDocImpressaoBoleto& g) {
         EXPECT_EQ(instrucoes(g), (QStringList{QStringLiteral("Apos o vencimento cobrar 2%"), QStringLiteral("Sujeito a protesto apos 03 dias do vencimento"),
                                              QStringLiteral("***Ordem de pagamento nao quita o boleto***")}));
     }},
    {"nada lido de volta nem passado a homologacao", 341,
     {"UPDATE ZORVA_FIN.BANCO SET OBSERVACAO_BOLETO = 'Não receber após o vencimento.' WHERE CODIGO_BANCO = 341",
      "UPDATE ZORVA_FIN.CONTA_CORRENTE SET POSTO_AGENCIA = '07' WHERE CODIGO_BANCO = 341"},
     [](const TF_eDocImpressaoBoleto& g) {
         // With no calculation method set, the list is one line of two spaces followed by the
         // bank's note.
         EXPECT_EQ(instrucoes(g), (QStringList{QStringLiteral("  "), QStringLiteral("Não receber após o vencimento.")}));
         EXPECT_EQ(g.Titulo().Cedente.ContaBancaria.PostoAgencia, QStringLiteral("07"));
         // POSTO_AGENCIA reaches the title object above, yet the generator's own fields must stay
         // empty, as must the typeable line and the log texts.
         EXPECT_TRUE(g.V_PostoAgencia.isEmpty());
         EXPECT_TRUE(g.V_DadosAgenciaBoleto.isEmpty());
         EXPECT_TRUE(g.V_ObservacaoBoleto.isEmpty());
         EXPECT_TRUE(g.LinhaDigitavel().isEmpty());
         EXPECT_TRUE(g.LocalPagamentoLog().isEmpty());
         EXPECT_TRUE(g.LinhasMensagem()[0].isEmpty());
     }},
};

class DadosTituloLaser : public Laser, public ::testing::WithParamInterface<PreenchimentoLaser> {};

TEST_P(DadosTituloLaser, PreenchimentoReduzido)
{
    const PreenchimentoLaser& caso = GetParam();
    // The account UPDATEs filter by CODIGO_BANCO and would change nothing without a matching row,
    // so these three banks are set up first.
    if (caso.banco == 224 || caso.banco == 707 || caso.banco == 604)
        banco(caso.banco);
    // Gives the method UPDATEs a row to change; cases that don't touch it run with a null method.
    db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"CALCULO_FATURAMENTO", QVariant()}});
    titulo(11, caso.banco);
    // Runs after the title is inserted, since one adjustment sets VALOR on TITULO_RECEBER, and
    // before AbreTitulos reads the data. The SQL is decoded as UTF-8 because one bank note has
    // accents.
    for (const char* sql : caso.ajustes)
        db.exec(QString::fromUtf8(sql));
    naLista({11});
    TTemporario<TF_eDocImpressaoBoleto> gerador(F_eDocImpressaoBoleto, new TF_eDocImpressaoBoleto());
    gerador->AbreTitulos(QStringLiteral("M"), 0, QDate(2026, 12, 18));
    // The button is not clicked here, so the boleto number is supplied by hand before the filling
    // is called directly.
    gerador->NumeroBoletoTitulo = QStringLiteral("123");
    gerador->PreencheTituloLaser();
    caso.confere(*F_eDocImpressaoBoleto);
}

INSTANTIATE_TEST_SUITE_P(Regras, DadosTituloLaser, ::testing::ValuesIn(kCasosLaser), test::CaseName());

} // namespace
} // namespace zorva::boleto_test
