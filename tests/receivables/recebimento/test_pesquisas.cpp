// The look-ups of the settlement screen and its dialogs, and the title details.
#include "Recebimento.h"
#include "../VisualizacaoTitulo.h"
#include "receivables/U_Recebimento_Titulo/U_Recebimento_Titulo_Banco.h"

#include "shell/C_PesquisaGlobal.h"

#include <QItemSelectionModel>

namespace zorva::test {
namespace {

class Pesquisas : public Recebimento {
protected:
    Pesquisas() { CriaPesquisasGlobais(); }
    ~Pesquisas() override { LiberaPesquisasGlobais(); }
};

TEST_F(Pesquisas, TheTypeLookupOffersTheUsableTypesWithTheirLetterNames)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        script.onModal(QStringLiteral("F_PesquisaGlobal"), [](FormDriver& p) {
            auto& grade = p.find<ui::TDBGrid>(QStringLiteral("DBGrid1"));
            QStringList linhas;
            for (int i = 0; i < grade.RowCount(); ++i)
                linhas << grade.CellText(i, 0) + u'|' + grade.CellText(i, 2);
            // Neither the type without permission nor the letter the screen does not know.
            EXPECT_EQ(linhas, (QStringList{QStringLiteral("CANCELAMENTO|Cancelamento"), QStringLiteral("DEPOSITO|Banco"),
                                           QStringLiteral("DESCONTO EM FOLHA|Desconto Folha"), QStringLiteral("DINHEIRO|A Vista")}));
            p.type(QStringLiteral("Word_Search"), QStringLiteral("DEP"));
            p.click(QStringLiteral("B_Pesquisa"));
            p.click(QStringLiteral("B_OK"));
        });
        f.focus(QStringLiteral("Edit3"));
        f.pressKey(Qt::Key_F3);
        EXPECT_EQ(tela.Edit3->text(), QStringLiteral("2"));
        EXPECT_EQ(tela.Label4->Caption(), QStringLiteral("DEPOSITO"));
        EXPECT_TRUE(tela.DBGrid3->MultiSelect());
    });
}

TEST_F(Pesquisas, AnAccountChosenInTheValuesEditorShowsItsName)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo&) {
        reuneChaves(f, {kOutroCliente});
        tipoBaixa(f, kAVista);
        script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), [&](FormDriver& e) {
            script.onModal(QStringLiteral("F_PesquisaGlobal"), [](FormDriver& p) {
                // The accounts of the local company only.
                EXPECT_EQ(p.find<ui::TDBGrid>(QStringLiteral("DBGrid1")).RowCount(), 4);
                p.type(QStringLiteral("Word_Search"), QStringLiteral("JUROS"));
                p.click(QStringLiteral("B_Pesquisa"));
                p.click(QStringLiteral("B_OK"));
            });
            e.click(QStringLiteral("b_ca2"));
            EXPECT_EQ(e.find<ui::TLabel>(QStringLiteral("Label_CA2")).Caption(), QStringLiteral("JUROS RECEBIDOS"));
            // Another group's account has no name here.
            e.type(QStringLiteral("DBEdit11"), QStringLiteral("9999"));
            e.focus(QStringLiteral("DBMemo1"));
            EXPECT_EQ(e.find<ui::TLabel>(QStringLiteral("Label_CA1")).Caption(), QString());
            script.answer(ui::mrNo, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
            e.click(QStringLiteral("B_Sair"));
        });
        f.click(QStringLiteral("b_baixar"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA")), 0);
}

TEST_F(Pesquisas, DetailsShowTheTitleInItsEditorWithNothingToChange)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        EXPECT_FALSE(tela.b_detalhes->isEnabled());
        reuneChaves(f, {kVencido});
        script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"), [&](FormDriver& d) {
            ConfereSomenteVisualizacao(d, db);
            d.click(QStringLiteral("B_Sair"));
        });
        f.click(QStringLiteral("b_detalhes"));
    });
}

} // namespace
} // namespace zorva::test
