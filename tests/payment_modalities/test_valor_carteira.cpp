// The uncovered part of a title (VALOR_CARTEIRA) as the modality list is opened: shown for a
// title that is only viewed, taken into a title being edited and saved with it.
#include "FixtureModalidade.h"

#include "database/FaultInjector.h"

namespace zorva::modalidade_test {
namespace {

TEST_F(Modalidades, TituloSoConsultadoNaoGravaNada)
{
    insereModalidade(901, {{"VALOR", 600.0}});
    const test::Snapshot antes = test::snapshot(db);
    abre();
    EXPECT_EQ(regras->ValorCarteira(), 400.0);
    EXPECT_EQ(titulo->State(), db::DatasetState::Browse);
    EXPECT_EQ(gravacoesTitulo, 0);
    EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty()) << test::diff(antes, test::snapshot(db)).toStdString();
    EXPECT_TRUE(novaHabilitada);
    EXPECT_FALSE(favorecidoHabilitado) << "the title's favoured party is fixed once it has modalities";
}

TEST_F(Modalidades, TituloEmEdicaoRecebeOValorEGrava)
{
    insereModalidade(901, {{"VALOR", 600.0}});
    abre();
    titulo->Edit();
    modalidades->Close();
    modalidades->Open();
    EXPECT_EQ(titulo->FieldByName(QStringLiteral("VALOR_CARTEIRA")).AsFloat(), 400.0);
    EXPECT_EQ(gravacoesTitulo, 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT VALOR_CARTEIRA FROM ZORVA_FIN.TITULO_PAGAR")).toDouble(), 400.0);
    EXPECT_FALSE(ultimaGravacaoAtualizaModalidade);
    EXPECT_EQ(titulo->State(), db::DatasetState::Edit) << "back in edit after the save";
}

TEST_F(Modalidades, TituloSemModalidadesFicaTodoEmCarteira)
{
    abre();
    titulo->Edit();
    titulo->FieldByName(QStringLiteral("VALOR_CARTEIRA")).SetAsFloat(0);
    modalidades->Close();
    modalidades->Open();
    EXPECT_EQ(titulo->FieldByName(QStringLiteral("VALOR_CARTEIRA")).AsFloat(), 1000.0);
    EXPECT_TRUE(ultimaGravacaoAtualizaModalidade);
    EXPECT_TRUE(favorecidoHabilitado);
}

TEST_F(Modalidades, TituloNovoGuardaOValorParaASuaGravacao)
{
    abre();
    titulo->Insert();
    titulo->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetAsInteger(kTitulo);
    titulo->FieldByName(QStringLiteral("VALOR_LIQUIDO")).SetAsFloat(250.0);
    modalidades->Close();
    modalidades->Open();
    EXPECT_EQ(titulo->FieldByName(QStringLiteral("VALOR_CARTEIRA")).AsFloat(), 250.0);
    EXPECT_EQ(gravacoesTitulo, 0);
}

TEST_F(Modalidades, ModalidadesAlemDoTituloDeixamCarteiraZeradaESemNovaLinha)
{
    insereModalidade(901, {{"VALOR", 1200.0}});
    abre();
    EXPECT_EQ(regras->ValorCarteira(), 0.0);
    EXPECT_FALSE(novaHabilitada);
}

TEST_F(Modalidades, RejeitadasNaoCobremOTitulo)
{
    insereModalidade(901, {{"VALOR", 600.0}});
    db.insert(QStringLiteral("ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO"),
              {{"ID_ITEM_PAGAMENTO_ELETRONICO", 1}, {"ID_TITULO_PAGAR_MODALIDADE", 901}, {"RETORNO", "R"}});
    abre();
    EXPECT_EQ(regras->ValorCarteira(), 1000.0);
}

TEST_F(Modalidades, TituloBaixadoGuardaASuaCarteira)
{
    insereModalidade(901, {{"VALOR", 600.0}});
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET DATA_BAIXA = SYSDATE, VALOR_CARTEIRA = 7"));
    abre();
    titulo->Edit();
    modalidades->Close();
    modalidades->Open();
    EXPECT_EQ(titulo->FieldByName(QStringLiteral("VALOR_CARTEIRA")).AsFloat(), 7.0);
    EXPECT_EQ(gravacoesTitulo, 0);
}

} // namespace
} // namespace zorva::modalidade_test
