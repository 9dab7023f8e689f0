// The item editor's address groups and parties: the new address prefilled from the CT-e and the
// entity's register, the postal code from the local tables or the postal-code service, the
// fixed item numbers, a replaced dispatcher, and a processed letter that rewrites the CT-e's
// address columns.
#include "FixtureItemCCe.h"

#include "cce/U_CartaCorrecaoEletronicaDetalheCTeItem/U_CartaCorrecaoEletronicaDetalheCTeItem.h"
#include "fakes/FakeCep.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "shell/IQVDCep.h"

namespace zorva::cce_test {
namespace {

using test::FormDriver;

QString texto(FormDriver& f, const char* edit)
{
    return f.find<ui::TEdit>(QString::fromLatin1(edit)).text();
}

// The sender's address moved to another postal code, number and type.
void mudaEndereco(FormDriver& f, const QString& cep)
{
    f.choose(QStringLiteral("cbGrupo"), QStringLiteral("Endereço Remetente"));
    EXPECT_EQ(f.find<ui::TLabel>(QStringLiteral("lblEntidadeEnderecoAtual")).text(), QStringLiteral("200 - CLIENTE PAGADOR SA"));
    EXPECT_EQ(f.find<ui::TRadioGroup>(QStringLiteral("rdgTipoEnderecoNovo")).ItemIndex(), 2);
    EXPECT_EQ(f.find<ui::TLabel>(QStringLiteral("lblPropriedade")).text(), QStringLiteral("FAZENDA BOA VISTA"));
    EXPECT_FALSE(f.find<QWidget>(QStringLiteral("edtEntidadeEnderecoNovo")).isEnabled());
    f.choose(QStringLiteral("rdgTipoEnderecoNovo"), QStringLiteral("Principal"));
    EXPECT_FALSE(f.find<QWidget>(QStringLiteral("pnlPropriedadeRural")).isVisibleTo(&f.form()));
    ItemEditor::digita(f, QStringLiteral("edtCepNovo"), cep, QStringLiteral("edtNumeroNovo"));
    ItemEditor::digita(f, QStringLiteral("edtNumeroNovo"), QStringLiteral(" 200 "), QStringLiteral("edtCepNovo"));
}

TEST_F(ItemEditor, EnderecoComCepNovoDasTabelasLocaisDaOsNumerosFixos)
{
    incluir([](FormDriver& f) {
        mudaEndereco(f, QStringLiteral("80020-310"));
        EXPECT_EQ(texto(f, "edtEnderecoNovo"), QStringLiteral("RUA XV DE NOVEMBRO"));
        EXPECT_EQ(texto(f, "edtCidadeNovo"), QStringLiteral("CURITIBA"));
        EXPECT_EQ(texto(f, "edtUFNovo"), QStringLiteral("PR"));
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(itens(), (QStringList{"LOGRADOURO|RUA DAS FLORES|RUA XV DE NOVEMBRO|1|0|1", "BAIRRO|CENTRO|CENTRO|3|0|1",
                                    "CIDADE_CODIGO_IBGE|4209102|4106902|4|0|1", "CIDADE|JOINVILLE|CURITIBA|5|0|1",
                                    "CEP|89201-000|80020-310|6|0|1", "UF|SC|PR|7|0|1", "NUMERO|10|200|2|0|1",
                                    "TIPO_ENDERECO|2|0|9|0|0"}));

    tela->idEvento = 1;
    ASSERT_TRUE(tela->processarAlteracaoCCE());
    EXPECT_EQ(db.scalar(QStringLiteral(
                            "SELECT REMETENTE_LOGRADOURO || '|' || REMETENTE_NUMERO || '|' || REMETENTE_CIDADE || '|' || "
                            "REMETENTE_CIDADE_CODIGO_IBGE || '|' || REMETENTE_CEP || '|' || REMETENTE_UF || '|' || "
                            "NVL(REMETENTE_ID_PROPRIEDADE_RURAL, 0) || '|' || REMETENTE_TIPO_ENDERECO "
                            "FROM ZORVA_FIS.CTE WHERE ID_CTE = 10"))
                  .toString(),
              QStringLiteral("RUA XV DE NOVEMBRO|200|CURITIBA|4106902|80020-310|PR|900|0"));
}

TEST_F(ItemEditor, OutraPropriedadeRuralDaOItemOitoForaDoEvento)
{
    db.insert(QStringLiteral("ZORVA_PEC.PROPRIEDADE_RURAL"),
              {{"ID_PROPRIEDADE_RURAL", 901}, {"ID_ENTIDADE", 200}, {"NOME", "SITIO SAO JOSE"}});
    db.insert(QStringLiteral("ZORVA_PEC.PROPRIEDADE_RURAL"),
              {{"ID_PROPRIEDADE_RURAL", 902}, {"ID_ENTIDADE", 300}, {"NOME", "DE OUTRA ENTIDADE"}});
    incluir(
        [](FormDriver& f) {
            f.choose(QStringLiteral("cbGrupo"), QStringLiteral("Endereço Remetente"));
            ASSERT_TRUE(f.find<QWidget>(QStringLiteral("pnlPropriedadeRural")).isVisibleTo(&f.form()));
            digita(f, QStringLiteral("edtPropriedade"), QStringLiteral("902"), QStringLiteral("edtNumeroNovo"));
            EXPECT_EQ(f.find<ui::TLabel>(QStringLiteral("lblPropriedade")).text(), QString());
            digita(f, QStringLiteral("edtPropriedade"), QStringLiteral("901"), QStringLiteral("edtNumeroNovo"));
            EXPECT_EQ(f.find<ui::TLabel>(QStringLiteral("lblPropriedade")).text(), QStringLiteral("SITIO SAO JOSE"));
            f.click(QStringLiteral("B_Grava"));
        },
        {QStringLiteral("Propriedade Rural não Localizada!")});
    EXPECT_EQ(itens(), (QStringList{"ID_PROPRIEDADE_RURAL|900|901|8|0|0"}));
}

TEST_F(ItemEditor, EnderecoComOMesmoCepSoComparaNumeroPropriedadeETipo)
{
    incluir([](FormDriver& f) {
        f.choose(QStringLiteral("cbGrupo"), QStringLiteral("Endereço Remetente"));
        digita(f, QStringLiteral("edtNumeroNovo"), QStringLiteral("10"), QStringLiteral("edtCepNovo"));
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_TRUE(itens().isEmpty());
}

TEST_F(ItemEditor, CepInexistenteNasTabelasLocaisEsvaziaOEndereco)
{
    incluir(
        [](FormDriver& f) {
            f.choose(QStringLiteral("cbGrupo"), QStringLiteral("Endereço Remetente"));
            digita(f, QStringLiteral("edtCepNovo"), QStringLiteral("01310-100"), QStringLiteral("edtNumeroNovo"));
            EXPECT_EQ(texto(f, "edtEnderecoNovo"), QString());
            EXPECT_EQ(texto(f, "edtCepNovo"), QString());
            f.click(QStringLiteral("B_Sair"));
        },
        {QStringLiteral("CEP Inválido!!")});
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(ItemEditor, CepPeloServicoDePostagem)
{
    RegistraIQVDCep();
    fakes::FakeCep servico;
    servico.add({"3550308", "01310100", "AVENIDA PAULISTA", "SP", "SAO PAULO", "BELA VISTA"});
    qputenv("ZORVA_CEP_SERVER", servico.baseUrl().toUtf8());
    qputenv("ZORVA_CEP_AUTH_HASH", "hash");
    qputenv("ZORVA_CEP_INFO", "cce");
    db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"UTILIZA_WEBSERVICE_CEP", "1"}});
    db.insert(QStringLiteral("ZORVA_FIN.CIDADE"), {{"ID_CIDADE", 3}, {"CODIGO", 3}, {"DESCRICAO", "SAO PAULO"}, {"UF", "SP"},
                                                  {"CODIGO_MUNICIPIO_IBGE", 3550308}});
    incluir([](FormDriver& f) {
        mudaEndereco(f, QStringLiteral("01310-100"));
        EXPECT_EQ(texto(f, "edtEnderecoNovo"), QStringLiteral("AVENIDA PAULISTA"));
        EXPECT_EQ(texto(f, "edtBairroNovo"), QStringLiteral("BELA VISTA"));
        f.click(QStringLiteral("B_Grava"));
    });
    for (const char* nome : {"ZORVA_CEP_SERVER", "ZORVA_CEP_AUTH_HASH", "ZORVA_CEP_INFO"})
        qunsetenv(nome);
    EXPECT_FALSE(servico.calls().isEmpty());
    const QStringList lista = itens();
    ASSERT_EQ(lista.size(), 8);
    EXPECT_EQ(lista[0], QStringLiteral("LOGRADOURO|RUA DAS FLORES|AVENIDA PAULISTA|1|0|1"));
    EXPECT_EQ(lista[2], QStringLiteral("CIDADE_CODIGO_IBGE|4209102|3550308|4|0|1"));
    EXPECT_EQ(lista[4], QStringLiteral("CEP|89201-000|01310-100|6|0|1"));
}

TEST_F(ItemEditor, ExpedidorSubstituidoPorPessoa)
{
    // The authority takes no empty value: the CNPJ corrects only the CT-e.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.TAG_CCE_CTE SET DATA_FIM_VIGENCIA = TO_DATE('01/01/2020', 'DD/MM/YYYY') "
                           "WHERE ID_TAG_CCE_CTE = 80"));
    incluir([](FormDriver& f) {
        f.choose(QStringLiteral("cbGrupo"), QStringLiteral("Expedidor"));
        ASSERT_TRUE(f.find<QWidget>(QStringLiteral("edtEntidadeEnderecoNovo")).isEnabled());
        digita(f, QStringLiteral("edtEntidadeEnderecoNovo"), QStringLiteral("400"), QStringLiteral("edtNumeroNovo"));
        EXPECT_EQ(f.find<ui::TLabel>(QStringLiteral("lblEntidadeEnderecoNovo")).text(), QStringLiteral("Maria Souza"));
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(itens(), (QStringList{"CNPJ|11.222.333/0001-81||1|0|0", "CPF||529.982.247-25|1|0|1",
                                    "FONE|4733330000|4799990000|1|0|1", "RAZAO_SOCIAL|EXPEDIDORA UM LTDA|MARIA SOUZA|1|0|1",
                                    "ID_ENTIDADE|300|400|1|0|0"}));
    tela->idEvento = 1;
    ASSERT_TRUE(tela->processarAlteracaoCCE()) << F_CartaCorrecaoEletronicaDetalheCTe->logProgresso->Lines().join(u'\n').toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT EXPEDIDOR_ID_ENTIDADE || '|' || NVL(EXPEDIDOR_CNPJ, '-') || '|' || EXPEDIDOR_CPF "
                                       "|| '|' || EXPEDIDOR_RAZAO_SOCIAL FROM ZORVA_FIS.CTE WHERE ID_CTE = 10"))
                  .toString(),
              QStringLiteral("400|-|529.982.247-25|MARIA SOUZA"));
}

TEST_F(ItemEditor, ExpedidorComCpfInvalidoNaoDaItem)
{
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET CPF_CNPJ = '529.982.247-24' WHERE ID_ENTIDADE = 400"));
    incluir(
        [](FormDriver& f) {
            f.choose(QStringLiteral("cbGrupo"), QStringLiteral("Expedidor"));
            digita(f, QStringLiteral("edtEntidadeEnderecoNovo"), QStringLiteral("400"), QStringLiteral("edtNumeroNovo"));
            f.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(f.isOpen());
            f.click(QStringLiteral("B_Sair"));
        },
        {QStringLiteral("ATENÇÃO! O CPF (529.982.247-24) da nova entidade é inválido. Por favor verifique.")});
    EXPECT_TRUE(itens().isEmpty());
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::cce_test
