// The TX2 text: the generic tag writer over a query row, the lot header, the request text, its URL
// encoding (a table of characters) and the storage of a CT-e's text.
#include "edoc/manager/DocumentoTX2.h"

#include "database/TestDatabase.h"

#include <gtest/gtest.h>

namespace zorva::edoc_test {
namespace {

class TX2 : public testing::Test {
protected:
    QStringList tags(const QString& sql, VazioTX2 vazio = VazioTX2::Escrito)
    {
        db::Dataset q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL.SetText(sql);
        q.Open();
        QStringList linhas;
        gerarTagsTX2(linhas, q, vazio);
        return linhas;
    }

    test::TestDatabase db;
};

// A value that trims to nothing: written empty where a layout wants the tag empty (the NF-e's
// foreign CNPJ), left out where the layout's elements hold at least one character (the CT-e).
TEST_F(TX2, EscritorGenericoPulaNulosEAUltimaColuna)
{
    const QString sql = QStringLiteral(
        "SELECT 'CTe123' \"id_3\", NULL \"forpag_9\", '  ' \"xObs_87\", 'linha 1' || CHR(13) || CHR(10) || '   linha 2' \"xJust_603\","
        " CHR(13) || CHR(10) || ' ' || CHR(13) || CHR(10) \"infAdFisco_267\", '57' \"mod_10\", 999 chave FROM DUAL");
    EXPECT_EQ(tags(sql), (QStringList{QStringLiteral("id_3=CTe123"), QStringLiteral("xObs_87="),
                                      QStringLiteral("xJust_603=linha 1 linha 2"), QStringLiteral("infAdFisco_267="),
                                      QStringLiteral("mod_10=57")}));
    EXPECT_EQ(tags(sql, VazioTX2::Omitido), (QStringList{QStringLiteral("id_3=CTe123"), QStringLiteral("xJust_603=linha 1 linha 2"),
                                                         QStringLiteral("mod_10=57")}));
}

TEST_F(TX2, ConsultaDeUmaColunaNaoEscreve)
{
    EXPECT_TRUE(tags(QStringLiteral("SELECT 'x' \"a_1\" FROM DUAL")).isEmpty());
}

TEST_F(TX2, CabecalhoDoLotePorVersao)
{
    QStringList requisicao;
    const qint64 primeiro = gerarCabecalhoLoteCTe(requisicao, QStringLiteral(" 4.00 "));
    EXPECT_TRUE(requisicao.isEmpty());
    const qint64 segundo = gerarCabecalhoLoteCTe(requisicao, QStringLiteral("3.00"));
    EXPECT_EQ(segundo, primeiro + 1) << "each send draws its own lot";
    EXPECT_EQ(requisicao, (QStringList{QStringLiteral("incluirenviCTe"), QStringLiteral("idLote=") + QString::number(segundo),
                                       QStringLiteral("versao=3.00"), QStringLiteral("salvarenviCTe")}));
}

TEST_F(TX2, RequisicaoComecaPeloFormatoEmLayout400)
{
    QStringList cabecalho;
    gerarCabecalhoLoteCTe(cabecalho, QStringLiteral("4.00"));
    EXPECT_EQ(textoRequisicaoCTe(cabecalho, {{QStringLiteral("incluirCTe"), QStringLiteral("salvarCTe")},
                                            {QStringLiteral("emaildestinatario=")}}),
              QStringLiteral("Formato=tx2\r\nincluirCTe\r\nsalvarCTe\r\nemaildestinatario=\r\n"));
}

TEST_F(TX2, TextoGuardadoNoCTe)
{
    db.insert(QStringLiteral("ZORVA_FIS.CTE"), {{"ID_CTE", 5}});
    TCTe cte;
    cte.id_cte = 5;
    cte.CTe << QStringLiteral("incluirCTe") << QStringLiteral("xObs_87=ação") << QStringLiteral("salvarCTe");
    gravarTX2CTe(cte);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ARQUIVO_TX2 FROM ZORVA_FIS.CTE WHERE ID_CTE = 5")).toString(),
              QStringLiteral("incluirCTe\r\nxObs_87=ação\r\nsalvarCTe\r\n"));
}

TEST_F(TX2, FalhaAoGuardarNaoParaOEnvio)
{
    db.exec(QStringLiteral("DROP TABLE ZORVA_FIS.CTE"));
    TCTe cte;
    cte.id_cte = 5;
    EXPECT_NO_THROW(gravarTX2CTe(cte));
}

struct CasoCodificacao {
    const char* nome;
    QString texto;
    QByteArray codificado;
};
void PrintTo(const CasoCodificacao& c, std::ostream* os) { *os << c.nome; }

class CodificacaoTX2 : public testing::TestWithParam<CasoCodificacao> {};

TEST_P(CodificacaoTX2, TabelaDeCaracteres)
{
    EXPECT_EQ(urlEncodeTX2(GetParam().texto), GetParam().codificado);
}

INSTANTIATE_TEST_SUITE_P(
    Caracteres, CodificacaoTX2,
    testing::Values(CasoCodificacao{"letrasEDigitos", QStringLiteral("AZaz09"), "AZaz09"},
                    CasoCodificacao{"mantidos", QStringLiteral("@!$'()*-._"), "@!$'()*-._"},
                    CasoCodificacao{"branco", QStringLiteral("a b"), "a+b"},
                    CasoCodificacao{"quebraDeLinha", QStringLiteral("a\r\nb"), "a%0D%0Ab"},
                    CasoCodificacao{"reservados", QStringLiteral("=&+%/:;,?#~"), "%3D%26%2B%25%2F%3A%3B%2C%3F%23%7E"},
                    CasoCodificacao{"cedilha", QStringLiteral("ç"), "%C3%A7"},
                    CasoCodificacao{"tilAgudo", QStringLiteral("ãé"), "%C3%A3%C3%A9"},
                    CasoCodificacao{"euro", QStringLiteral("€"), "%E2%82%AC"},
                    CasoCodificacao{"aspas", QStringLiteral("\"<>"), "%22%3C%3E"}),
    [](const testing::TestParamInfo<CasoCodificacao>& info) { return std::string(info.param.nome); });

} // namespace
} // namespace zorva::edoc_test
