// Payment receipts of the titles selected in the payables list: the selection rule, the refusal of
// an unpaid title, layout B per supplier with today's date and the amount in words, layout A per
// title.
#include "FixturePagar.h"

#include "payables/U_Titulo_Pagar_DataPagamento.h"
#include "shell/U_Preview.h"

#include "platform/ui/Abort.h"

#include <QItemSelectionModel>

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

class Recibos : public FixturePagar {
protected:
    Recibos()
    {
        db.exec(QStringLiteral("UPDATE ZORVA_MAT.FORNECEDOR SET ENDERECO = 'RUA DAS PALMEIRAS', NUMERO = '45',"
                               " CIDADE = 'CAMPINAS', UF = 'SP' WHERE CODIGO_FORNECEDOR = 10"));
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET CIDADE = 'SOROCABA', INSCRICAO_ESTADUAL = '123456'"
                               " WHERE CODIGO_EMPRESA = 1"));
        titulo(1, -5, {{"VALOR", 1345.5}, {"DATA_BAIXA", hoje(-1)}, {"VALOR_PAGO", 1345.5}});
        titulo(2, 10, {{"VALOR", 200.0}, {"NUMERO_TITULO", "NF-2"}});
        db.insert(QStringLiteral("ZORVA_FIN.PAGAMENTO_TITULO"),
                  {{"SEQUENCIAL_PAGAMENTO_TITULO", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"DATA_PAGAMENTO", hoje(-1)},
                   {"VALOR_LIQUIDO", 1345.5}});
    }
    void layout(const char* nome)
    {
        db.exec(QStringLiteral("DELETE ZORVA.CONFIG_ZORVA"));
        db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"IMPRIME_RECIBO_PAGAR", nome}});
    }
    // The list on every title, `atual` the current row and `selecionadas` the selected ones.
    TF_Titulo_Pagar& seleciona(int atual, std::initializer_list<int> selecionadas)
    {
        TF_Titulo_Pagar& tela = listaOculta();
        tela.Q_TituloPagar->SetRecNo(atual + 1);
        auto* selecao = tela.DBGrid1->selectionModel();
        selecao->clearSelection();
        for (int linha : selecionadas)
            selecao->select(tela.DBGrid1->model()->index(linha, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        return tela;
    }
    // The texts of the receipt the preview shows.
    QStringList imprime(TF_Titulo_Pagar& tela)
    {
        QStringList textos;
        script.onModal(QStringLiteral("F_Preview"), [&](FormDriver& f) {
            const report::Document& documento = f.find<TppViewer>(QStringLiteral("ppViewer1")).Document();
            for (int pagina = 0; pagina < documento.pageCount(); ++pagina)
                for (const report::Primitive& p : documento.page(pagina))
                    if (p.kind == report::Primitive::Kind::Text)
                        textos << p.text;
            f.close();
        });
        tela.B_ReciboClick(nullptr);
        EXPECT_TRUE(script.scriptDone());
        return textos;
    }
    static void contem(const QStringList& textos, std::initializer_list<QString> esperados)
    {
        for (const QString& esperado : esperados)
            EXPECT_TRUE(textos.contains(esperado)) << esperado.toStdString() << " not in " << textos.join('|').toStdString();
    }
};

TEST_F(Recibos, TheCurrentRowMustBeAmongTheSelected)
{
    layout("LAYOUT_B");
    TF_Titulo_Pagar& tela = seleciona(1, {0});
    script.acknowledge(QStringLiteral("ATENÇÃO: É necessário selecionar o(s) Título(s) !"));
    EXPECT_THROW(tela.B_ReciboClick(nullptr), ui::Abort);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Recibos, AnUnpaidTitleHasNoReceipt)
{
    layout("LAYOUT_B");
    TF_Titulo_Pagar& tela = seleciona(1, {1});
    script.acknowledge(QStringLiteral("Não existe pagamento para o título NF-2!"));
    EXPECT_THROW(tela.B_ReciboClick(nullptr), ui::Abort);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Recibos, LayoutBPrintsTheSuppliersReceiptDatedToday)
{
    layout("LAYOUT_B");
    // The prompt holds a date from some earlier receipt: layout B does not ask for it.
    seleciona(0, {0}).F_Titulo_Pagar_DataPagamento->data_pagamento->setDate(QDate(2020, 3, 3));
    static const char* const meses[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO",
                                        "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
    const QDate hojeData = QDate::currentDate();
    const QString data = QStringLiteral("SOROCABA, %1 de %2 de %3")
                             .arg(hojeData.day(), 2, 10, QLatin1Char('0'))
                             .arg(QString::fromUtf8(meses[hojeData.month() - 1]))
                             .arg(hojeData.year());
    const QStringList textos = imprime(*lista);
    contem(textos, {QStringLiteral("  Recibo"), QStringLiteral("Valor Recebido"), QStringLiteral("1.345,50"),
                    QStringLiteral("(mil trezentos e quarenta e cinco reais e cinquenta centavos)"),
                    QStringLiteral("DECLARO, para os devidos fins de direito, ter recebido da firma"),
                    QStringLiteral("TRANSPORTES UM"), QStringLiteral("Título(s):"), QStringLiteral("NF-1"),
                    QStringLiteral("RUA DAS PALMEIRAS, 45"), QStringLiteral("FORNECEDOR ALFA"), data,
                    QStringLiteral("Inscr. Est."), QStringLiteral("123456"), QStringLiteral("ª Via")});
    EXPECT_FALSE(textos.contains(QStringLiteral("Vencimento(s):")));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.CLAUSULA_IN"), QStringLiteral("CHAVE = 0 AND NUMERO = 1")), 1);
}

TEST_F(Recibos, LayoutEAddsTheDueDates)
{
    layout("LAYOUT_E");
    contem(imprime(seleciona(0, {0})), {QStringLiteral("Vencimento(s):")});
}

TEST_F(Recibos, AnyOtherLayoutPrintsOneReceiptPerTitle)
{
    layout("OUTRO");
    const QStringList textos = imprime(seleciona(0, {0, 1}));
    EXPECT_EQ(textos.count(QStringLiteral("R E C I B O")), 2);
    contem(textos, {QStringLiteral("Recebemos de TRANSPORTES UM"), QStringLiteral("NF-1"), QStringLiteral("NF-2"),
                    QStringLiteral("(duzentos reais)"), QStringLiteral("A Importância de :"),
                    QStringLiteral("VALOR ....................."), QStringLiteral("200,00")});
}

} // namespace
} // namespace zorva::pagar_test
