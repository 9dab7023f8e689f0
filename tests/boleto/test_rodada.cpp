// What a run does with each title by its settings: invoicing runs that print nothing, titles
// not approved, Supplier Pay titles never regenerated, species that invoicing does not e-mail,
// boletos sent only when missing, and the PEFIN item that takes the boleto instead of the log.
#include "GeradorFixture.h"

#include "boleto/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "receivables/ServicoBoletoTitulo.h"

#include <QFile>

namespace zorva::boleto_test {
namespace {

class Rodada : public GeradorFixture {
protected:
    ~Rodada() override
    {
        for (const QString& arquivo : ui.opened() + ui.printed())
            QFile::remove(arquivo);
    }

    bool roda(const std::function<void(TF_eDocImpressaoBoleto&)>& ajusta, const QString& origem = QStringLiteral("M"),
              const QString& operacao = QStringLiteral("I"), bool regerar = false, bool enviar = false)
    {
        TTemporario<TF_eDocImpressaoBoleto> gerador(F_eDocImpressaoBoleto, new TF_eDocImpressaoBoleto());
        gerador->Imprimir = 0;
        ajusta(*F_eDocImpressaoBoleto);
        return F_eDocImpressaoBoleto->GerarBoleto(origem, operacao, 0, QDate(2026, 12, 18), QString(), regerar, enviar, false);
    }
};

TEST_F(Rodada, FaturamentoGeraERegistraSemImprimir)
{
    titulo(11, 341);
    naLista({11});
    EXPECT_TRUE(roda([](TF_eDocImpressaoBoleto& g) { g.Faturamento = 1; }));
    EXPECT_EQ(logs(11), 1);
    EXPECT_TRUE(ui.opened().isEmpty());
    EXPECT_TRUE(ui.printed().isEmpty());
}

TEST_F(Rodada, TituloNaoAprovadoTerminaARodada)
{
    titulo(11, 341);
    titulo(12, 341, {{"SITUACAO_APROVACAO", "P"}});
    naLista({11, 12});
    ui.acknowledge(QStringLiteral("Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de Notas de Saída não autorizada!"));
    EXPECT_THROW(roda([](TF_eDocImpressaoBoleto&) {}), ui::Abort);
    EXPECT_EQ(logs(11), 1) << "titles before it keep what was written";
    EXPECT_EQ(logs(12), 0);
    EXPECT_TRUE(ui.opened().isEmpty());
}

TEST_F(Rodada, TituloSupplierPayNuncaERegerado)
{
    titulo(11, 341, {{"SUPPLIER_CODIGO_AUTORIZACAO", "AUT-1"}});
    boletoGuardado(11, QByteArrayLiteral("%PDF-1.4 do fornecedor"));
    naLista({11});
    EXPECT_TRUE(roda([](TF_eDocImpressaoBoleto& g) { g.Faturamento = 1; }, QStringLiteral("M"), QStringLiteral("I"), true));
    EXPECT_EQ(logs(11), 1);
}

TEST_F(Rodada, EspecieSemBoletoNoFaturamentoGeraMasNaoImprime)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.ESPECIE_COBRANCA SET NAO_EMITE_BOLETO_FATURAMENTO = 1"));
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", 701}, {"NOTA_SAIDA", 5001}});
    titulo(11, 341);
    db.insert(QStringLiteral("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"),
              {{"ID_RELACIONAMENTO_TITULO_REC", 1}, {"SEQUENCIAL_TITULO_RECEBER", 11}, {"SEQUENCIAL_NOTA", 701}});
    LimpaClausulaIn(9);
    GravaClausulaIn(9, 701.0);
    EXPECT_TRUE(roda([](TF_eDocImpressaoBoleto&) {}, QStringLiteral("A"), QStringLiteral("N"), false, true));
    EXPECT_EQ(logs(11), 1);
    EXPECT_TRUE(ui.opened().isEmpty());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.NOTIFICACAO")), 0);
}

TEST_F(Rodada, ApenasSeNaoExistirDeixaOGuardadoForaDaImpressao)
{
    titulo(11, 341);
    titulo(12, 341);
    boletoGuardado(12, QByteArrayLiteral("%PDF-1.4"));
    naLista({11, 12});
    // The last title had its boleto already: nothing is printed at the end.
    EXPECT_TRUE(roda([](TF_eDocImpressaoBoleto& g) { g.setEnviaBoletoApenasSeNaoExistir(1); }));
    EXPECT_EQ(logs(11), 1);
    EXPECT_EQ(logs(12), 1);
    EXPECT_TRUE(ui.opened().isEmpty());
}

TEST_F(Rodada, ItemPefinRecebeOBoletoEmVezDoRegistro)
{
    titulo(11, 341);
    db.insert(QStringLiteral("ZORVA_FIN.SERASA_PEFIN_ITEM"), {{"ID_SERASA_PEFIN_ITEM", 5}, {"SEQUENCIAL_TITULO_RECEBER", 11}});
    naLista({11});
    EXPECT_TRUE(roda([](TF_eDocImpressaoBoleto& g) { g.ID_SERASA_PEFIN_ITEM = 5; }, QStringLiteral("M"), QStringLiteral("N"), true, true));
    EXPECT_EQ(logs(11), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUBSTR(BOLETO_IMPRESSO, 1, 5) || '|' || LOCAL_PAGAMENTO || '|' || LENGTH(LINHA_DIGITAVEL) "
                                       "FROM ZORVA_FIN.SERASA_PEFIN_ITEM"))
                  .toString(),
              QStringLiteral("%PDF-|APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ|54"));
}

// The title editor's PEFIN button reaches the same run through its boleto service.
TEST_F(Rodada, OServicoDoEditorGeraOBoletoDoItemPefin)
{
    titulo(11, 341);
    db.insert(QStringLiteral("ZORVA_FIN.SERASA_PEFIN_ITEM"), {{"ID_SERASA_PEFIN_ITEM", 5}, {"SEQUENCIAL_TITULO_RECEBER", 11}});
    naLista({11});
    registraBoletoTitulo();
    const bool gerou = ServicoTela<ServicoBoletoTitulo>::Cria(nullptr)->GerarBoletoPefin(5, 1, QDate(2026, 12, 18));
    ServicoTela<ServicoBoletoTitulo>::Registra({});
    EXPECT_TRUE(gerou);
    EXPECT_EQ(logs(11), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUBSTR(BOLETO_IMPRESSO, 1, 5) FROM ZORVA_FIN.SERASA_PEFIN_ITEM")).toString(),
              QStringLiteral("%PDF-"));
    EXPECT_TRUE(ui.printed().isEmpty()) << "nothing printed";
}

} // namespace
} // namespace zorva::boleto_test
