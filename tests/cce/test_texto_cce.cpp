// The texts of a letter's exchange with the manager: the cleaning of a corrected value, the
// event's TX2 lines, the event time, the answers' fields and the manager's printer list.
#include "cce/TextoCCe.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace zorva::cce_test {
namespace {

struct CasoLimpeza {
    const char* nome;
    QString entrada;
    QString saida;
};

class Limpeza : public testing::TestWithParam<CasoLimpeza> {};

TEST_P(Limpeza, ValorCorrigido)
{
    EXPECT_EQ(removeCaracteresEnter(GetParam().entrada), GetParam().saida);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Limpeza,
    testing::Values(CasoLimpeza{"SoOPrimeiroCedilhaDeCada", QStringLiteral("Açúcar e maçã, AÇO e BRAÇO"),
                                QStringLiteral("Acúcar e maçã, ACO e BRAÇO")},
                    CasoLimpeza{"RetornoViraDoisBrancos", QStringLiteral("linha1\r\nlinha2"), QStringLiteral("linha1  linha2")},
                    CasoLimpeza{"TabulacaoQuebraEApostrofoSaem", QStringLiteral("a\tb\nc'd"), QStringLiteral("abcd")},
                    CasoLimpeza{"SinaisMantidos", QStringLiteral("@`<>!#$%¨&*()_-+={}[]?;:,.|/\"~^´"),
                                QStringLiteral("@`<>!#$%¨&*()_-+={}[]?;:,.|/\"~^´")},
                    CasoLimpeza{"OutrosSimbolosSaem", QStringLiteral("R$ 10 € ° ª \\ §"), QStringLiteral("R$ 10   ª  ")}),
    [](const testing::TestParamInfo<CasoLimpeza>& info) { return std::string(info.param.nome); });

// What is stored and sent: line breaks collapsed to one blank, no blanks at the ends.
struct CasoValorEnviado {
    const char* nome;
    QString entrada;
    QString saida;
};

class ValorEnviado : public testing::TestWithParam<CasoValorEnviado> {};

TEST_P(ValorEnviado, LimpoEAparado)
{
    EXPECT_EQ(limparValorCCe(GetParam().entrada), GetParam().saida);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ValorEnviado,
    testing::Values(CasoValorEnviado{"RetornoEQuebraViramUmBranco", QStringLiteral("linha1\r\nlinha2"), QStringLiteral("linha1 linha2")},
                    CasoValorEnviado{"VariasQuebrasUmBranco", QStringLiteral("a\r\n\r\n\tb"), QStringLiteral("a b")},
                    CasoValorEnviado{"BrancosNasPontasSaem", QStringLiteral("  ABC1D23 \r\n"), QStringLiteral("ABC1D23")},
                    CasoValorEnviado{"SoBrancosFicaVazio", QStringLiteral(" \r\n \t "), QString()},
                    CasoValorEnviado{"NomeDeMotorista", QStringLiteral("João da Silva\n"), QStringLiteral("João da Silva")}),
    [](const testing::TestParamInfo<CasoValorEnviado>& info) { return std::string(info.param.nome); });

EventoCCe evento(QList<ItemEventoCCe> itens)
{
    EventoCCe e;
    e.chave = QStringLiteral("4225");
    e.dhEvento = QStringLiteral("2025-01-20T10:00:00-03:00");
    e.sequencia = 12;
    e.condicaoUso = QStringLiteral("Condicao");
    e.itens = std::move(itens);
    e.observacoes = {{QStringLiteral("PLACA"), QStringLiteral("ABC1D23")}, {QStringLiteral("MOTORISTA"), QStringLiteral("JOÃO")}};
    return e;
}

const ItemEventoCCe kObs{QStringLiteral("compl"), QStringLiteral("xObs"), QStringLiteral("Nova obs"), 1, true};
const ItemEventoCCe kCfop{QStringLiteral("ide"), QStringLiteral("CFOP"), QStringLiteral("6353"), 1, true};
const ItemEventoCCe kInterno{QStringLiteral("compl"), QStringLiteral("xFisco"), QStringLiteral("x"), 1, false};

TEST(EventoTX2, LinhasNaOrdemComItensEnviadosEGruposDeObservacao)
{
    const QStringList linhas = montarEventoCCe(evento({kCfop, kInterno, kObs}));
    EXPECT_EQ(linhas, (QStringList{
                          "formato=tx2", "documento=CCE", "INCLUIR", "chavenota=4225", "DHEVENTO=2025-01-20T10:00:00-03:00",
                          "SEQEVENTO=12", "descEvento_1=Carta de Correcao", "xCondUso_2=Condicao",
                          "INCLUIRINFCORRECAO", "grupoAlterado_3=ide", "campoAlterado_4=CFOP", "valorAlterado_5=6353",
                          "nroItemAlterado_6=1", "SALVARINFCORRECAO",
                          "INCLUIRINFCORRECAO", "grupoAlterado_3=compl", "campoAlterado_4=xObs", "valorAlterado_5=Nova obs",
                          "nroItemAlterado_6=1", "SALVARINFCORRECAO",
                          "INCLUIRINFCORRECAO", "grupoAlterado_3=ObsCont", "campoAlterado_4=xCampo", "valorAlterado_5=PLACA",
                          "nroItemAlterado_6=1", "SALVARINFCORRECAO",
                          "INCLUIRINFCORRECAO", "grupoAlterado_3=ObsCont", "campoAlterado_4=xTexto", "valorAlterado_5=ABC1D23",
                          "nroItemAlterado_6=1", "SALVARINFCORRECAO",
                          "INCLUIRINFCORRECAO", "grupoAlterado_3=ObsCont", "campoAlterado_4=xCampo",
                          "valorAlterado_5=MOTORISTA", "nroItemAlterado_6=2", "SALVARINFCORRECAO",
                          "INCLUIRINFCORRECAO", "grupoAlterado_3=ObsCont", "campoAlterado_4=xTexto", "valorAlterado_5=JOÃO",
                          "nroItemAlterado_6=2", "SALVARINFCORRECAO", "SALVAR"}));
}

TEST(EventoTX2, OUltimoItemEnviadoDecideOsGruposDeObservacao)
{
    EXPECT_FALSE(montarEventoCCe(evento({kObs, kCfop})).contains(QStringLiteral("grupoAlterado_3=ObsCont")));
    EXPECT_TRUE(montarEventoCCe(evento({kCfop, kObs, kInterno})).contains(QStringLiteral("grupoAlterado_3=ObsCont")));
}

TEST(EventoTX2, HoraDoEventoComDeslocamentoNumerico)
{
    const QDateTime brasilia(QDate(2025, 1, 20), QTime(10, 0, 5), QTimeZone(-3 * 3600));
    EXPECT_EQ(dataHoraEvento(brasilia), QStringLiteral("2025-01-20T10:00:05-03:00"));
    const QDateTime india(QDate(2025, 1, 20), QTime(10, 0, 5), QTimeZone(5 * 3600 + 1800));
    EXPECT_EQ(dataHoraEvento(india), QStringLiteral("2025-01-20T10:00:05+05:30"));
}

struct CasoRetorno {
    const char* nome;
    QString retorno;
    bool autorizada;
    QString situacao;
    QString protocolo;
    QString resto;
};

class RetornoTransmissao : public testing::TestWithParam<CasoRetorno> {};

TEST_P(RetornoTransmissao, Campos)
{
    const TransmissaoCCe t = lerTransmissaoCCe(GetParam().retorno, QStringLiteral("|"));
    EXPECT_EQ(t.autorizada, GetParam().autorizada);
    EXPECT_EQ(t.situacao, GetParam().situacao);
    EXPECT_EQ(t.protocolo, GetParam().protocolo);
    EXPECT_EQ(t.resto, GetParam().resto);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RetornoTransmissao,
    testing::Values(CasoRetorno{"Autorizada", "AUTORIZADA|342250000000001|135|Evento registrado", true, "AUTORIZADA",
                                "342250000000001", "Evento registrado"},
                    CasoRetorno{"Rejeitada", "REJEITADA||631|Rejeição: Duplicidade de evento", false, "631", "",
                                "Rejeição: Duplicidade de evento"},
                    CasoRetorno{"Vazia", "", false, "", "", ""},
                    CasoRetorno{"SemTerceiroDelimitador", "AUTORIZADA|123", true, "AUTORIZADA", "", ""}),
    [](const testing::TestParamInfo<CasoRetorno>& info) { return std::string(info.param.nome); });

TEST(Retornos, ConsultaSemQuartoDelimitadorTemSituacaoVazia)
{
    const ConsultaCTeCCe c = lerConsultaCTeCCe(QStringLiteral("1|4225|Autorizado o uso|AUTORIZADA"), QStringLiteral("|"));
    EXPECT_EQ(c.motivo, QStringLiteral("Autorizado o uso"));
    EXPECT_EQ(c.situacao, QString());
    EXPECT_EQ(lerConsultaCTeCCe(QStringLiteral("1|4225|ok|ENVIADA|N|"), QStringLiteral("|")).situacao, QStringLiteral("ENVIADA"));
}

TEST(Retornos, ExcecaoLevaOTextoDepoisDoSegundoDelimitador)
{
    QString erro;
    ASSERT_TRUE(excecaoRetornoCCe(QStringLiteral("EXCEPTION|EspdManException|Chave inválida|x"), QStringLiteral("|"), erro));
    EXPECT_EQ(erro, QStringLiteral("Chave inválida|x"));
    EXPECT_FALSE(excecaoRetornoCCe(QStringLiteral("AUTORIZADA|1|2|3"), QStringLiteral("|"), erro));
}

TEST(Impressoras, PecasVaziasNaoContamNaPosicao)
{
    const QStringList lista = impressorasEDoc(QStringLiteral(" LASER01 ; ;EXPEDICAO;"));
    EXPECT_EQ(lista, (QStringList{"LASER01", "EXPEDICAO"}));
    EXPECT_EQ(posicaoImpressora(lista, QStringLiteral("EXPEDICAO")), 1);
    EXPECT_EQ(posicaoImpressora(lista, QStringLiteral("LASER01")), 0);
    EXPECT_EQ(posicaoImpressora(lista, QStringLiteral("OUTRA")), -1);
}

} // namespace
} // namespace zorva::cce_test
