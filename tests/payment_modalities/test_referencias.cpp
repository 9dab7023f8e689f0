// Reference codes of tax and bank-specific payments: the GPS list and the Citibank branches as
// the editor builds them, the social-security code checks on leaving its edits, the branch label.
#include "FixtureModalidade.h"
#include "main/CaseName.h"

#include "cte/U_CteApoio.h"
#include "interaction/FormDriver.h"
#include "shell/C_PesquisaGlobal.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

#include <map>

namespace zorva::modalidade_test {
namespace {

TEST(ListasFixas, CodigosGpsPorTipoDeDocumento)
{
    test::TestDatabase db;
    const auto gps = AbreConsultaParametros(ListaCodigosGps(), {});
    std::map<int, QList<int>> porTipo;
    QMap<int, QString> descricoes;
    int tipoAnterior = 0;
    for (gps->First(); !gps->Eof(); gps->Next()) {
        const int tipo = gps->FieldByName(QStringLiteral("Tipo documento")).AsInteger();
        EXPECT_GE(tipo, tipoAnterior) << "ordered by the type";
        tipoAnterior = tipo;
        porTipo[tipo] << gps->FieldByName(QStringLiteral("Código")).AsInteger();
        descricoes[gps->FieldByName(QStringLiteral("Código")).AsInteger()] =
            gps->FieldByName(QStringLiteral("Descrição")).AsString();
    }
    EXPECT_EQ(gps->RecordCount(), 76);
    const std::map<int, QList<int>> esperado = {
        {1, {1201, 3204, 4006, 6440}},
        {2, {6009, 6106, 6203, 6300, 8001, 8109, 8133, 8141, 8150, 8168, 8176, 8206, 8257}},
        {3, {2003, 2011, 2020, 2100, 2119, 2305, 2402, 2437, 2445, 2500, 2607, 2615, 2631, 2640, 2909, 2917, 3000, 4103, 4316,
             5037, 5045, 5053, 5061, 5088, 5096, 5100, 5118, 5126, 5134, 6408}},
        {6, {2208, 2216, 2321, 2429, 2658, 2682, 2704, 2712, 2801, 2810, 3107, 6432}},
        {7, {1007, 1104, 1120, 1147, 1406, 1457, 1503, 1554, 1600, 1651, 1708, 6467}},
        {8, {6459, 9008, 9016}},
        {9, {4200, 4308}},
    };
    for (auto& [tipo, codigos] : porTipo)
        std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(porTipo, esperado);
    EXPECT_EQ(descricoes[2100], QStringLiteral("Empresas em Geral CNPJ"));
    EXPECT_EQ(descricoes[1007], QStringLiteral("Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP"));
    EXPECT_EQ(descricoes[2208], QStringLiteral("Empresas em Geral CEI"));
    EXPECT_EQ(descricoes[6106],
              QStringLiteral("Pagamento de Dívida Ativa Parcelamento - Referência (Preenchimento exclusivo pelo INSS)"));
}

TEST(ListasFixas, FiliaisCitiBank)
{
    test::TestDatabase db;
    const auto filiais = AbreConsultaParametros(ListaFiliaisCitiBank(), {});
    QStringList linhas;
    for (filiais->First(); !filiais->Eof(); filiais->Next())
        linhas << filiais->FieldByName(QStringLiteral("Código")).AsString() + u'=' +
                      filiais->FieldByName(QStringLiteral("Filial")).AsString();
    EXPECT_EQ(linhas, QStringList({"001=SÃO PAULO", "003=RIO DE JANEIRO", "004=CAMPINAS", "006=RECIFE", "007=SALVADOR",
                                   "008=BRASILIA", "009=BELO HORIZONTE", "010=CURITUBA", "011=PORTO ALEGRE",
                                   "016=RIBEIRÃO PRETO", "021=CAMPO GRANDE"}));
}

class Referencias : public Modalidades {
protected:
    void linha(qint64 banco, const char* modalidade, const test::Values& colunas = {})
    {
        db.insert(QStringLiteral("ZORVA_RH.PARAMETRO_PAGAMENTO_INSS"),
                  {{"ID_PARAMETRO_PAGAMENTO_INSS", 70}, {"CODIGO", 2100}, {"DESCRICAO", "Empresas em Geral CNPJ"}});
        insereModalidade(901, test::Com({{"CODIGO_BANCO_MODALIDADE", banco}, {"MODALIDADE_PAGAMENTO", modalidade},
                                         {"VALOR", 10.0}},
                                        colunas));
        abre();
        criaEditor();
        modalidades->Edit();
        tela->MainTable = modalidades.get();
    }
};

struct CasoInss {
    const char* nome;
    bool hsbc;
    QVariant codigo;
    QVariant idAntes;
    QVariant id;
    QString descricao;
    QString mensagem;
};

const CasoInss kInss[] = {
    {"Encontrado", false, 2100, QVariant(), 70, "Empresas em Geral CNPJ", {}},
    {"NaoEncontradoAvisaEEsvazia", false, 9999, 70, QVariant(), {}, "Atenção! \r\nCódigo de Pagamento não localizado!"},
    {"ZeroNaoConfere", false, 0, 70, 70, {}, {}},
    {"HsbcEncontrado", true, 2100, QVariant(), 70, "Empresas em Geral CNPJ", {}},
    {"HsbcNaoEncontradoGuardaAChave", true, 9999, 70, 70, {}, {}},
};

class CodigoInss : public Referencias, public ::testing::WithParamInterface<CasoInss> {};

TEST_P(CodigoInss, SaidaDoCodigo)
{
    const CasoInss& caso = GetParam();
    linha(caso.hsbc ? 399 : 341, "17", {{"ID_PARAMETRO_PAGAMENTO_INSS", caso.idAntes}});
    define("DESCRICAO_PARAMETRO_PAG_INSS", QVariant());
    define("CODIGO_PARAMETRO_PAG_INSS", caso.codigo);
    if (!caso.mensagem.isEmpty())
        script.acknowledge(caso.mensagem);
    if (caso.hsbc)
        tela->DBEdit11Exit(nullptr);
    else
        tela->CodigoPagamentoExit(nullptr);
    EXPECT_EQ(valor("ID_PARAMETRO_PAGAMENTO_INSS"), caso.id);
    EXPECT_EQ(valor("DESCRICAO_PARAMETRO_PAG_INSS").toString(), caso.descricao);
    EXPECT_EQ(valor("CODIGO_PARAMETRO_PAG_INSS"), caso.codigo) << "the code stays";
}

INSTANTIATE_TEST_SUITE_P(Paginas, CodigoInss, ::testing::ValuesIn(kInss), zorva::test::CaseName());

TEST_F(Referencias, CodigoDePagamentoDasPaginasTemPesquisa)
{
    linha(341, "17");
    for (const char* nome : {"dbtCodigoPagamentoItau", "psqCodigoPagamentoItau", "dbtCodigoPagamentoBradesco",
                             "psqCodigoPagamentoBradesco", "dbeFilialCitiBank", "psqFilialCitiBank", "dbeCodReceitaUnb",
                             "dbeTipoDocUnb", "psqTipoDocUnb"})
        EXPECT_NE(ui::FindControl<QWidget>(tela, QLatin1String(nome)), nullptr) << nome;
}

TEST_F(Referencias, FilialCitiBankNoRotulo)
{
    linha(745, "073", {{"CODIGO_FILIAL", "004"}});
    tela->dbeFilialCitiBankExit(nullptr);
    auto* rotulo = ui::FindControl<ui::TLabel>(tela, QStringLiteral("lblFilialCitiBank"));
    EXPECT_EQ(rotulo->Caption(), QStringLiteral("CAMPINAS"));
    define("CODIGO_FILIAL", "002");
    tela->dbeFilialCitiBankExit(nullptr);
    EXPECT_EQ(rotulo->Caption(), QString()) << "a code outside the eleven branches";
}

// The Unibanco GPS page: the GPS code and the identifier type are each picked from the GPS list
// by their own button, the code shown in its edit; a code typed by hand must be one of the list.
TEST_F(Modalidades, UnibancoGpsEscolheCodigoETipoNaLista)
{
    CriaPesquisasGlobais();
    insereModalidade(901, {{"CODIGO_BANCO_MODALIDADE", 409}, {"MODALIDADE_PAGAMENTO", "07"}, {"VALOR", 10.0},
                           {"DESCRICAO_MODALIDADE", "Tributo - GPS (Guia da Previdência Social)"}});
    abre();
    criaEditor();
    const auto escolhe = [this](int codigo) {
        script.onModal(QStringLiteral("F_PesquisaGlobal"), [codigo](test::FormDriver& p) {
            db::Dataset& lista = *p.find<ui::TDBGrid>(QStringLiteral("DBGrid1")).DataSet();
            EXPECT_EQ(lista.RecordCount(), 76);
            EXPECT_TRUE(p.find<QWidget>(QStringLiteral("Panel1")).isHidden()) << "no word search";
            EXPECT_TRUE(lista.Locate(QStringLiteral("Código"), codigo));
            p.click(QStringLiteral("B_OK"));
        });
    };
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& f) {
        EXPECT_FALSE(f.find<QWidget>(QStringLiteral("pnlCodPagGPSUnb")).isHidden());
        EXPECT_TRUE(f.find<QWidget>(QStringLiteral("pnlReceitaTributoUnb")).isHidden());
        escolhe(2100);
        f.click(QStringLiteral("psqCodPagGPSUnb"));
        EXPECT_EQ(valor("CODIGO_RECEITA_TRIBUTO").toString(), QStringLiteral("2100"));
        EXPECT_EQ(f.find<ui::TDBEdit>(QStringLiteral("dbeCodReceitaUnb")).text(), QStringLiteral("2100"));
        escolhe(1007);
        f.click(QStringLiteral("psqTipoDocUnb"));
        EXPECT_EQ(valor("TIPO_DOCUMENTO").toString(), QStringLiteral("7"));
        EXPECT_EQ(valor("CODIGO_RECEITA_TRIBUTO").toString(), QStringLiteral("2100")) << "the type only";

        EXPECT_TRUE(f.focus(QStringLiteral("dbeCodReceitaUnb")));
        f.pressKey(Qt::Key_A, Qt::ControlModifier);
        f.type(QStringLiteral("dbeCodReceitaUnb"), QStringLiteral("2101"));
        script.acknowledge(QStringLiteral("Atenção! \r\nCódigo de Pagamento não localizado!"));
        f.pressKey(Qt::Key_Tab);
        EXPECT_EQ(tela->ActiveControl(), &f.find<QWidget>(QStringLiteral("dbeCodReceitaUnb"))) << "a code outside the list";
        f.pressKey(Qt::Key_A, Qt::ControlModifier);
        f.type(QStringLiteral("dbeCodReceitaUnb"), QStringLiteral("2208"));
        f.pressKey(Qt::Key_Tab);
        EXPECT_NE(tela->ActiveControl(), &f.find<QWidget>(QStringLiteral("dbeCodReceitaUnb")));
        EXPECT_EQ(valor("CODIGO_RECEITA_TRIBUTO").toString(), QStringLiteral("2208"));
        script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
        f.close();
    });
    tela->AlteraRegistro(*modalidades);
    LiberaPesquisasGlobais();
}

} // namespace
} // namespace zorva::modalidade_test
