// The first tab of the settlement screen: the criteria that fill the open-title list, their
// messages, and the values that follow the base date.
#include "Recebimento.h"

#include "main/CaseName.h"
#include "platform/ui/ExtCtrls.h"

namespace zorva::test {
namespace {

struct Criterio {
    const char* name;
    int criterio;               // index of "&Critério"
    const char* entrada;        // the control typed into
    QStringList valores;        // typed one after the other, each followed by leaving the control
    QStringList listados;       // keys the list shows afterwards
    const char* mensagem;       // the message of the last value ("" none)
};

void PrintTo(const Criterio& c, std::ostream* os)
{
    *os << c.name;
}

const Criterio kCriterios[] = {
    {"ChaveGathersSeveralTitles", 0, "Edit1", {"101", "103", "102"}, {"101", "102", "103"}, ""},
    {"ChaveOfASettledTitle", 0, "Edit1", {"101", "105"}, {"101"}, "Título receber inexistente nesta empresa ou já liquidado !"},
    {"ChaveOfAnotherLocalCompany", 0, "Edit1", {"104"}, {}, "Título receber inexistente nesta empresa ou já liquidado !"},
    {"ChaveZeroDoesNothing", 0, "Edit1", {"0"}, {}, ""},
    {"TitleNumber", 1, "Edit4", {"A-102", " B-103 "}, {"102", "103"}, ""},
    {"TitleNumberOfASettledTitle", 1, "Edit4", {"A-105"}, {}, "Título receber inexistente nesta empresa ou já liquidado!"},
    {"BarCodeOfAnOpenTitle", 4, "Edit4", {"BB-103"}, {"103"}, ""},
    // Found, but the list reads the open titles only.
    {"BarCodeOfASettledTitle", 4, "Edit4", {"BB-105"}, {}, ""},
    {"BarCodeOfNoTitle", 4, "Edit4", {"XX-1"}, {}, "Título receber inexistente nesta empresa!"},
    {"ClientEveryMonth", 2, "Edit2", {"10"}, {"101", "102"}, ""},
};

QString kCriteriosTexto(int i)
{
    static const QStringList textos = {QStringLiteral("Chave"), QStringLiteral("Número Título"), QStringLiteral("Cliente"),
                                       QStringLiteral("Período"), QStringLiteral("Código Barras"),
                                       QStringLiteral("Representante")};
    return textos[i];
}

class Criterios : public Recebimento, public ::testing::WithParamInterface<Criterio> {};

TEST_P(Criterios, FillTheOpenTitleList)
{
    const Criterio& caso = GetParam();
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        f.choose(QStringLiteral("ComboBox1"), kCriteriosTexto(caso.criterio));
        for (int i = 0; i < caso.valores.size(); ++i) {
            if (i == caso.valores.size() - 1 && *caso.mensagem)
                script.acknowledge(QString::fromUtf8(caso.mensagem));
            f.type(QLatin1String(caso.entrada), caso.valores[i]);
            f.focus(QStringLiteral("DataBase"));
        }
        if (caso.criterio == 2)
            f.click(QStringLiteral("b_executa"));
        QStringList listados = chavesListadas(tela);
        listados.sort();
        EXPECT_EQ(listados, caso.listados);
        EXPECT_EQ(tela.b_detalhes->isEnabled(), !caso.listados.isEmpty());
    });
    if (*caso.mensagem) {
        ASSERT_FALSE(script.prompts().empty());
        EXPECT_EQ(script.prompts().back().type, ui::mtError);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Criterios, ::testing::ValuesIn(kCriterios), CaseName());

TEST_F(Recebimento, ClientWithAMonthListsTheTitlesDueInThatMonthOnly)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        f.choose(QStringLiteral("ComboBox1"), QStringLiteral("Cliente"));
        f.type(QStringLiteral("Edit2"), QStringLiteral("10"));
        f.focus(QStringLiteral("Edit_Mes"));
        EXPECT_EQ(tela.Label2->Caption(), QStringLiteral("MERCADO BOM PRECO"));
        f.find<ui::TEdit>(QStringLiteral("Edit_Mes")).clear();
        f.type(QStringLiteral("Edit_Mes"), QStringLiteral("3"));
        f.focus(QStringLiteral("DataBase"));
        EXPECT_EQ(chavesListadas(tela), QStringList{QStringLiteral("102")});
    });
}

TEST_F(Recebimento, APeriodEndingBeforeItStartsIsRefusedAndLeavesTheListClosed)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        f.choose(QStringLiteral("ComboBox1"), QStringLiteral("Período"));
        tela.DateEdit1->setDate(QDate(2026, 12, 31));
        tela.DateEdit2->setDate(QDate(2026, 1, 1));
        script.acknowledge(QStringLiteral("Data Inicial não pode ser maior que Data Final !"));
        f.click(QStringLiteral("b_executa"));
        EXPECT_FALSE(tela.Q_Titulo_Aberto->Active());
        EXPECT_FALSE(tela.DateEdit1->Date().isValid());
        tela.DateEdit1->setDate(QDate(2026, 11, 1));
        tela.DateEdit2->setDate(QDate(2026, 12, 31));
        f.click(QStringLiteral("b_executa"));
        // The list has no order of its own (a period reads the titles by their due date).
        QStringList chaves = chavesListadas(tela);
        chaves.sort();
        EXPECT_EQ(chaves, (QStringList{QStringLiteral("101"), QStringLiteral("103")}));
    });
}

TEST_F(Recebimento, TheUpdatedValueFollowsTheBaseDate)
{
    naTela([&](FormDriver& f, TF_Recebimento_Titulo& tela) {
        reuneChaves(f, {kVencido, kAberto});
        // 300,00 + 2% fine + 283 days of 0,10.
        EXPECT_EQ(celula(tela, kVencido, QStringLiteral("Valor Atualizado")), QStringLiteral("334,30"));
        EXPECT_EQ(celula(tela, kAberto, QStringLiteral("Valor Atualizado")), QStringLiteral("495,00"));
        f.focus(QStringLiteral("DataBase"));
        tela.DataBase->setDate(QDate(2026, 3, 20));
        f.focus(QStringLiteral("Edit3"));
        EXPECT_EQ(celula(tela, kVencido, QStringLiteral("Valor Atualizado")), QStringLiteral("307,00"));
        EXPECT_EQ(celula(tela, kVencido, QStringLiteral("Valor Aberto")), QStringLiteral("300,00"));
    });
}

} // namespace
} // namespace zorva::test
