// The text-mode page of dot-matrix forms: what a field puts on the grid never moves the paper or
// switches the printer's mode, whatever the text stored in it.
#include "shell/RDprint.h"

#include "main/CaseName.h"

#include <gtest/gtest.h>

namespace zorva {
namespace {

struct CasoTexto {
    const char* nome;
    QString texto;
    QString linha; // the grid line from column 1
};

const CasoTexto kTextos[] = {
    {"TextoSimples", QStringLiteral("JOSE DA SILVA"), QStringLiteral("JOSE DA SILVA")},
    {"QuebraDeLinha", QStringLiteral("JOSE\r\nDA SILVA"), QStringLiteral("JOSEDA SILVA")},
    {"AvancoDePagina", QStringLiteral("JOSE\fSILVA"), QStringLiteral("JOSESILVA")},
    {"CodigoDeEscape", QStringLiteral("\x1b" "E\x1b@JOSE"), QStringLiteral("E@JOSE")},
    {"TabulacaoEDelete", QStringLiteral("A\tB\x7f" "C"), QStringLiteral("ABC")},
    {"ControleC1", QStringLiteral("A") + QChar(0x85) + QChar(0x9b) + QStringLiteral("B"), QStringLiteral("AB")},
    {"SeparadorDeLinhaUnicode", QStringLiteral("A") + QChar(0x2028) + QStringLiteral("B"), QStringLiteral("AB")},
    {"AcentosTrocados", QStringLiteral("JOÃO"), QStringLiteral("JOAO")},
};

class CampoNoFormulario : public testing::TestWithParam<CasoTexto> {};

TEST_P(CampoNoFormulario, SoCaracteresImprimiveisNaGrade)
{
    const CasoTexto& caso = GetParam();
    TRDprint impressao;
    impressao.TamanhoQteLinhas = 3;
    impressao.TamanhoQteColunas = 20;
    impressao.Abrir();
    impressao.ImpF(2, 1, caso.texto);
    const QStringList linhas = impressao.Linhas();
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[1].trimmed(), caso.linha);
    EXPECT_EQ(linhas[1].size(), 20) << "the grid keeps its width";
    EXPECT_EQ(linhas[0].trimmed(), QString());
    EXPECT_EQ(linhas[2].trimmed(), QString());
}

INSTANTIATE_TEST_SUITE_P(Textos, CampoNoFormulario, testing::ValuesIn(kTextos), test::CaseName());

} // namespace
} // namespace zorva
