// The title editor's actions on a copy of the demo installation as scripts/run makes it: the
// title waiting to be sent for approval, the Itaú title whose substitute can be made, and the
// Bradesco account whose nosso-número range is ending.
#include "receivables/U_FaixaNossoNumero.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/U_MensagemNossoNumero.h"

#include "dbside/Database.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "shell/C_PesquisaGlobal.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorva {
namespace {

TEST(TitulosDemonstracao, TheDemoWaitsForApprovalOffersASubstituteAndWarnsOfTheRangesEnd)
{
    test::ScriptedInteraction script;
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const auto base = dbside::createDatabase(pasta.filePath(QStringLiteral("demo.db")), QStringLiteral("Data_Base"));
    base->setSessionUser(QStringLiteral("DEMO"));
    script.setNow(db::Query::scalar(*base, QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")).toDateTime().addSecs(10 * 3600));
    CriaPesquisasGlobais();
    {
        TF_Titulo_Receber_Novo lista;
        lista.cbLiquidados->setChecked(true);
        lista.cbVencidos->setChecked(true);
        lista.B_Pesquisa->Click();
        ASSERT_TRUE(lista.Q_Titulo_Receber->Locate(QStringLiteral("NUMERO_TITULO"), QStringLiteral("1001-1")));
        script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"), [&](test::FormDriver& t) {
            auto& e = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(t.form());
            EXPECT_TRUE(e.B_EnviarAprovacao->isVisible());
            EXPECT_EQ(e.B_EnviarAprovacao->Caption(), QStringLiteral("Enviar Aprovação"));
            EXPECT_FALSE(e.dbeValor->ReadOnly()) << "a pending title changes";
            t.click(QStringLiteral("B_Sair"));
        });
        ui::guarded([&] { lista.B_Altera->Click(); });

        ASSERT_TRUE(lista.Q_Titulo_Receber->Locate(QStringLiteral("NUMERO_TITULO"), QStringLiteral("9109/1")));
        script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"), [&](test::FormDriver& t) {
            auto& e = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(t.form());
            e.PageControl1->setActivePage(e.tsBoleto);
            ui::notify(e.PageControl1->OnChange, e.PageControl1);
            EXPECT_EQ(e.grdBoleto->RowCount(), 1) << "an earlier run made its boleto";
            script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar"), [&](test::FormDriver& d) {
                EXPECT_EQ(d.form().windowTitle(), QStringLiteral("Título a Receber Detalhe - Boleto Substituto"));
                EXPECT_EQ(d.find<QLineEdit>(QStringLiteral("edtTitulo")).text(), QStringLiteral("9109-2"));
                d.type(QStringLiteral("edtContaContabil"), QStringLiteral("3101"));
                d.focus(QStringLiteral("edtTitulo"));
                script.acknowledge(QStringLiteral("Conversão realizada com sucesso! Gerado a Chave "));
                d.click(QStringLiteral("B_Gravar"));
                d.click(QStringLiteral("B_Sair"));
            });
            t.click(QStringLiteral("btSubstituir"));
            t.click(QStringLiteral("B_Sair"));
        });
        ui::guarded([&] { lista.B_Altera->Click(); });
        EXPECT_TRUE(script.scriptDone());
    }
    QString aviso;
    script.onModal(QStringLiteral("F_MensagemNossoNumero"), [&](test::FormDriver& m) {
        aviso = dynamic_cast<TF_MensagemNossoNumero&>(m.form()).lblMensagem->Caption();
        m.click(QStringLiteral("B_Sair"));
    });
    EXPECT_FALSE(VerificaFaixaNossoNumero(237, 1037));
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("A faixa de nosso-número atual da conta corrente "))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral(" está acabando!!"))) << aviso.toStdString();
    LiberaPesquisasGlobais();
}

} // namespace
} // namespace zorva
