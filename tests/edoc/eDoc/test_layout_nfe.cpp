// The NF-e's TX2 layout over the demo invoices: golden files of each kind (plain sale, devolution
// with references, import with declaration, export, fuel, substitution, layout 3.10 under the
// Simples Nacional, the sale in typing a new user sends first), compared byte for byte; the tag
// suffixes checked against the item numbers of the taxpayer manual; the builder's checks and the
// refusals of bad input.
//
// To rewrite the golden files after a deliberate change: ZORVA_UPDATE_GOLDEN=1 test_edoc.
#include "edoc/eDoc/U_eDoc.h"

#include "database/TestDatabase.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/demo/DemoNFe.h"
#include "interaction/ScriptedInteraction.h"
#include "main/CaseName.h"
#include "platform/ui/Abort.h"
#include "main/TestLocations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace zorva::edoc_test {
namespace {

// Holds one database, one scripted interaction and one form, plus helpers that run the builder and
// read its text. It does not derive from testing::Test, so that it can be combined with either
// testing::Test or testing::TestWithParam; deriving here as well would give the parameterised
// fixtures two Test bases. gtest builds a new fixture object for each test, which is why the tests
// change rows and do not put them back.
class BaseNFe {
protected:
    BaseNFe()
    {
        db.loadDemoData();
        db.loadCteDemoData();
        dbside::loadNFeDemoData(db);
        // A fixed clock keeps what the builder takes from the interaction's time equal from run to
        // run. The date lies after 05/04/2021, so the check on payment codes 16 to 19 lets the
        // demo invoices pass; the test of that check moves the clock back itself.
        interacao.setNow(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
    }

    // Only the id is filled in beforehand; the builder reads the rest from the database, leaves
    // its lines in nfe.NFe and stores the finished text on the invoice, which armazenado() reads
    // back. Each call builds again from the current rows, so a test can change a row and call
    // again to see the effect. Errors pass through to the caller.
    QString gerar(int id)
    {
        TNFe nfe;
        nfe.id_nota = id;
        tela.gerarTX2NFe(nfe);
        return textoTX2(nfe.NFe);
    }

    // Gives the message of the refusal, or an empty string when the text was built, so a
    // comparison with an expected message also fails if bad input is accepted. Only
    // std::runtime_error becomes text; another exception type goes on to the test. The message is
    // read as UTF-8 because it carries accents.
    QString falha(int id)
    {
        try {
            gerar(id);
        } catch (const std::runtime_error& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    // The access key the demo stored for an invoice, an entry note or a producer note.
    QString chave(int id)
    {
        return db.scalar(QStringLiteral("SELECT CHAVE_ACESSO FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id"), {{"id", id}}).toString();
    }
    // Entry notes are looked up by their own sequence number, not by an NF-e id: chaveEntrada(1)
    // and chave(1001) read different tables.
    QString chaveEntrada(int sequencial)
    {
        return db.scalar(QStringLiteral("SELECT CHAVE_ACESSO_NFE FROM ZORVA_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :s"),
                         {{"s", sequencial}}).toString();
    }
    QString chaveProdutor(int id)
    {
        return db.scalar(QStringLiteral("SELECT CHAVE_ACESSO FROM ZORVA_NFE.NOTA_FISCAL_PRODUTOR WHERE ID_NOTA_FISCAL_PRODUTOR = :id"),
                         {{"id", id}}).toString();
    }

    // The tests compare this with QString() to show that a refused invoice keeps no text. Qt holds
    // null and empty strings equal, so the comparison does not tell a NULL column from an empty
    // one.
    QString armazenado(int id)
    {
        return db.scalar(QStringLiteral("SELECT ARQUIVO_TX2 FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id"),
                         {{"id", id}}).toString();
    }

    // The text ends with a line break, and skipping empty parts keeps that from adding an empty
    // last element. Positions in the list are therefore consecutive lines of the text, which the
    // tests that slice a part out of it count on. Every call runs the builder again.
    QStringList linhas(int id) { return gerar(id).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }
    // Returns the value of the first line with this tag, so for a tag repeated per item it is the
    // first item's. The '=' belongs to the match: QCOM_I10 finds "QCOM_I10=10.0000", while
    // VUNCOM_I10 would not find "VUNCOM_I10A=...". The tag is compared without regard to case.
    QString valor(const QStringList& l, const QString& tag)
    {
        for (const QString& linha : l)
            if (linha.startsWith(tag + QLatin1Char('='), Qt::CaseInsensitive))
                return linha.mid(tag.size() + 1);
        // A marker instead of an empty string, so that a tag left out can be told from a tag
        // written without a value: "CNPJ_E02=" gives an empty string, no such line gives this
        // text.
        return QStringLiteral("<ausente>");
    }

    // Members are constructed in this order and destroyed in reverse, so the form comes into being
    // after the database and the interaction and is gone before them. Keep it last.
    test::TestDatabase db;
    test::ScriptedInteraction interacao;
    TF_eDoc tela;
};

// One demo invoice and the golden file its text must equal; arquivo is relative to the nfe folder
// of the golden directory.
struct CasoGolden {
    const char* nome;
    int id;
    const char* arquivo;
};

class GoldenNFe : public BaseNFe, public testing::TestWithParam<CasoGolden> {};

// A new case needs its golden file first, written by a run in update mode. The generator passed at
// the instantiation names the cases, and gtest requires those names to be unique within the suite.
const CasoGolden kGoldens[] = {
    {"VendaComCobrancaEIntermediador", 1001, "nfe_venda.tx2"},
    {"DevolucaoComReferencias", 1002, "nfe_devolucao.tx2"},
    {"ImportacaoComDeclaracao", 1003, "nfe_importacao.tx2"},
    {"Exportacao", 1004, "nfe_exportacao.tx2"},
    {"CombustivelConsumidorOutroEstado", 1005, "nfe_combustivel.tx2"},
    {"SubstituicaoTributaria", 1006, "nfe_st.tx2"},
    {"Layout310SimplesNacional", 1007, "nfe_310_simples.tx2"},
    {"VendaEmDigitacao", dbside::kDemoNFeDigitacao, "nfe_digitacao.tx2"},
};

// Builds the text once and uses it for both the file and the stored copy. In update mode the file
// is overwritten and not compared, so such a run passes whatever the text says; the change has to
// be judged by comparing the file with its previous content. The checks after the branch run in
// both modes.
TEST_P(GoldenNFe, TextoIgualAoArquivo)
{
    const QString texto = gerar(GetParam().id);
    const QString caminho = zorva::test::location("EDOC_GOLDEN_DIR") + QStringLiteral("/nfe/") + QLatin1String(GetParam().arquivo);
    QFile arquivo(caminho);
    if (qEnvironmentVariableIsSet("ZORVA_UPDATE_GOLDEN")) {
        // Neither open uses QIODevice::Text, so line ends are not translated on any platform. With
        // translation the CRLF of the text would be altered on Windows and the comparison would no
        // longer be of bytes.
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(texto.toUtf8());
    } else {
        // An ASSERT, because reading from a file that did not open would give an empty array and
        // report a difference in the text instead of the absent file. The path goes into the
        // message for the same reason.
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << caminho.toStdString();
        EXPECT_EQ(texto.toUtf8(), arquivo.readAll());
    }
    EXPECT_EQ(armazenado(GetParam().id), texto) << "the finished text is stored on the NF-e";
    // The frame of a whole document: the opening command first, and the closing command with its
    // line break last. A text cut short is reported even while the golden files are being
    // rewritten.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("INCLUIR\r\n")));
    EXPECT_TRUE(texto.endsWith(QStringLiteral("SALVAR\r\n")));
}

INSTANTIATE_TEST_SUITE_P(Notas, GoldenNFe, testing::ValuesIn(kGoldens), test::CaseName());

// For the tests without parameters. Most start from a demo invoice, change a few rows to reach one
// branch of the builder, and look at single lines where the golden files compare the whole text.
class LayoutNFe : public BaseNFe, public testing::Test {};

// The field of each item number of the NF-e taxpayer manual (layouts 4.00 and 3.10; the
// referenced-document items of layout 2 as well).
const QMultiHash<QString, QString>& itensDoManual()
{
    // A multi-hash because one item number can belong to several fields: B09 is dEmi in one layout
    // and dhEmi in another, and N27a stands for both vBCFCPSTRet and vICMSDeson. The lambda fills
    // it on the first call and later calls reuse it.
    static const QMultiHash<QString, QString> itens = [] {
        QMultiHash<QString, QString> m;
        const char* const pares[] = {
            "A02 versao", "A03 Id", "B02 cUF", "B03 cNF", "B04 natOp", "B05 indPag", "B06 mod", "B07 serie", "B08 nNF",
            "B09 dEmi", "B09 dhEmi", "B10 dSaiEnt", "B10 dhSaiEnt", "B10a hSaiEnt", "B11 tpNF", "B11a idDest", "B12 cMunFG",
            "B13 refNFe", "B15 cUF", "B16 AAMM", "B17 CNPJ", "B18 mod", "B19 serie", "B20 nNF", "B20b cUF", "B20c AAMM",
            "B20d CNPJ", "B20e CPF", "B20f IE", "B20g mod", "B20h serie", "B20ha nNF", "B21 tpImp", "B22 tpEmis", "B23 cDV",
            "B24 tpAmb", "B25 finNFe", "B25a indFinal", "B25b indPres", "B25c indIntermed", "B26 procEmi", "B27 verProc",
            "B28 dhCont", "B29 xJust", "BA02 refNFe", "BA04 cUF", "BA05 AAMM", "BA06 CNPJ", "BA07 mod", "BA08 serie",
            "BA09 nNF", "BA11 cUF", "BA12 AAMM", "BA13 CNPJ", "BA14 CPF", "BA15 IE", "BA16 mod", "BA17 serie", "BA18 nNF",
            "BA19 refCTe", "BA21 mod", "BA22 nECF", "BA23 nCOO", "C02 CNPJ", "C02a CPF", "C03 xNome", "C04 xFant",
            "C06 xLgr", "C07 nro", "C08 xCpl", "C09 xBairro", "C10 cMun", "C11 xMun", "C12 UF", "C13 CEP", "C14 cPais",
            "C15 xPais", "C16 fone", "C17 IE", "C18 IEST", "C21 CRT", "E02 CNPJ", "E03 CPF", "E03a idEstrangeiro",
            "E04 xNome", "E06 xLgr", "E07 nro", "E08 xCpl", "E09 xBairro", "E10 cMun", "E11 xMun", "E12 UF", "E13 CEP",
            "E14 cPais", "E15 xPais", "E16 fone", "E16a indIEDest", "E17 IE", "E18 ISUF", "E19 email", "GA02 CNPJ",
            "GA03 CPF", "H02 nItem", "I02 cProd", "I03 cEAN", "I03a cBarra", "I04 xProd", "I05 NCM", "I05c CEST",
            "I05d indEscala", "I05e CNPJFab", "I05f cBenef", "I06 EXTIPI", "I08 CFOP", "I09 uCom", "I10 qCom",
            "I10a vUnCom", "I11 vProd", "I12 cEANTrib", "I12a cBarraTrib", "I13 uTrib", "I14 qTrib", "I14a vUnTrib",
            "I15 vFrete", "I16 vSeg", "I17 vDesc", "I17a vOutro", "I17b indTot", "I19 nDI", "I20 dDI", "I21 xLocDesemb",
            "I22 UFDesemb", "I23 dDesemb", "I23a tpViaTransp", "I23b vAFRMM", "I23c tpIntermedio", "I23d CNPJ",
            "I23e UFTerceiro", "I24 cExportador", "I26 nAdicao", "I27 nSeqAdic", "I28 cFabricante", "I29 vDescDI",
            "I29a nDraw", "I30 xPed", "I31 nItemPed", "I51 nDraw", "I53 nRE", "I54 chNFe", "I55 qExport", "I60 xPed",
            "I61 nItemPed", "V01 infAdProd", "L102 cProdANP", "L120 UFCons", "LA02 cProdANP", "LA03 descANP",
            "LA06 UFCons", "LB01 nRECOPI", "M02 vTotTrib", "N11 orig", "N12 CST", "N12a CSOSN", "N13 modBC", "N14 pRedBC",
            "N15 vBC", "N16 pICMS", "N16a vICMSOp", "N16b pDif", "N16c vICMSDif", "N17 vICMS", "N17a vBCFCP",
            "N17b pFCP", "N17c vFCP", "N18 modBCST", "N19 pMVAST", "N20 pRedBCST", "N21 vBCST", "N22 pICMSST",
            "N23 vICMSST", "N23a vBCFCPST", "N23b pFCPST", "N23d vFCPST", "N26 vBCSTRet", "N26a pST",
            "N26b vICMSSubstituto", "N27 vICMSSTRet", "N27a vBCFCPSTRet", "N27a vICMSDeson", "N27b pFCPSTRet",
            "N27d vFCPSTRet", "N28 motDesICMS", "N28a vICMSDeson", "N29 pCredSN", "N30 vCredICMSSN", "N31 vBCSTDest",
            "N32 vICMSSTDest", "NA03 vBCUFDest", "NA04 vBCFCPUFDest", "NA05 pFCPUFDest", "NA07 pICMSUFDest",
            "NA09 pICMSInter", "NA11 pICMSInterPart", "NA13 vFCPUFDest", "NA15 vICMSUFDest", "NA17 vICMSUFRemet",
            "O06 cEnq", "O09 CST", "O10 vBC", "O13 pIPI", "O14 vIPI", "P02 vBC", "P03 vDespAdu", "P04 vII", "P05 vIOF",
            "Q06 CST", "Q07 vBC", "Q08 pPIS", "Q09 vPIS", "Q10 qBCProd", "Q11 vAliqProd", "S06 CST", "S07 vBC",
            "S08 pCOFINS", "S09 qBCProd", "S10 vAliqProd", "S11 vCOFINS", "W03 vBC", "W04 vICMS", "W04a vICMSDeson",
            "W04c vFCPUFDest", "W04e vICMSUFDest", "W04g vICMSUFRemet", "W04h vFCP", "W05 vBCST", "W06 vST",
            "W06a vFCPST", "W06b vFCPSTRet", "W07 vProd", "W08 vFrete", "W09 vSeg", "W10 vDesc", "W11 vII", "W12 vIPI",
            "W12a vIPIDevol", "W13 vPIS", "W14 vCOFINS", "W15 vOutro", "W16 vNF", "W16a vTotTrib", "X02 modFrete",
            "X04 CNPJ", "X05 CPF", "X06 xNome", "X07 IE", "X08 xEnder", "X09 xMun", "X10 UF", "X12 vServ", "X13 vBCRet",
            "X14 pICMSRet", "X15 vICMSRet", "X16 CFOP", "X17 cMunFG", "X19 placa", "X20 UF", "X21 RNTC", "X23 placa",
            "X24 UF", "X27 qVol", "X28 esp", "X29 marca", "X31 pesoL", "X32 pesoB", "X34 nLacre", "Y03 nFat",
            "Y04 vOrig", "Y05 vDesc", "Y06 vLiq", "Y08 nDup", "Y09 dVenc", "Y10 vDup", "YA02 tPag", "YA02a xPag",
            "YA03 vPag", "YA04a tpIntegra", "YA05 CNPJ", "YA06 tBand", "YA07 cAut", "YA09 vTroco", "YB02 CNPJ",
            "YB03 idCadIntTran", "Z03 infCpl", "Z05 xCampo", "Z06 xTexto", "ZA02 UFSaidaPais", "ZA02 UFEmbarq",
            "ZA03 xLocExporta", "ZA03 xLocEmbarq", "ZD02 CNPJ", "ZD04 xContato", "ZD05 email", "ZD06 fone",
            "ZD08 idCSRT", "ZD09 hashCSRT"};
        // Each entry is an item number, one space and a field name. Both are put in upper case,
        // since the lookup is case-sensitive and the tag columns are compared in capitals: "B20ha
        // nNF" becomes the key B20HA with the value NNF, which matches a column NNF_B20HA.
        for (const char* par : pares) {
            const QStringList partes = QString::fromLatin1(par).split(QLatin1Char(' '));
            m.insert(partes.at(0).toUpper(), partes.at(1).toUpper());
        }
        return m;
    }();
    return itens;
}

// Tags the layout writes under another item number than the manual gives its field.
const QStringList kForaDoManual{QStringLiteral("CBARRATRIB_I71"), QStringLiteral("IDCADINTTRAN_YB02")};

// Every column of every tag query (the last, the row key, excepted), written or not for the demo
// NF-es, names the manual's field of its item number.
TEST_F(LayoutNFe, SufixosDasTagsSaoItensDoManual)
{
    // Each query goes with the parameters it needs before it can be opened. The ids point at demo
    // invoices of the fitting kind, but the test reads column names and no rows, so a query that
    // finds nothing is checked just as well. A tag query added to the layout has to be entered
    // here to be covered.
    const QList<std::pair<const char*, std::vector<std::pair<const char*, QVariant>>>> consultas{
        {"Q_TagsNFe", {{"id_nota", 1001}, {"existeCST900", 0}, {"NAO_ENVIA_TRANSP", 0}, {"AMBIENTE", "P"}}},
        {"Q_TagsNFeFatura", {{"id_nota", 1001}}},
        {"Q_TagsNFeDuplicatas", {{"id_nota", 1001}}},
        {"Q_TagsNFeExportacao", {{"id_nota", 1004}}},
        {"Q_ObsCont", {{"id_nota", 1001}}},
        {"Q_TagsNFeAutorizaXML", {{"id_nota", 1001}}},
        {"Q_ParteNFe", {{"id_nota", 1001}, {"ENVIOU_B25C", "1"}, {"EMPRESA", 1}, {"MODELO_DOC", "55"}, {"AMBIENTE", "P"}}},
        {"Q_Parte_YB", {{"ENVIOU_B25C", "1"}}},
        {"Q_TagsNFePagamentoCartao", {{"id_nota", 1001}, {"ENVIOU_B25C", "1"}, {"EMPRESA", 1}, {"MODELO_DOC", "55"}, {"AMBIENTE", "P"}}},
        {"Q_TagsNFeRefDevolucao", {{"id_nota", 1002}}},
        {"Q_TagsNFeRefSaidaDocumentos", {{"id_nota", 1001}}},
        {"Q_TagsNFeRefECF", {{"id_nota", 1002}}},
        {"Q_nfRef_Exportacao_indireta", {{"id_nota", 1004}}},
        {"Q_TagsNFeRefComplementoEntrada", {{"id_nota", 1003}}},
        {"Q_TagsNFeRefDevolucaoExportIndireta", {{"id_nota", 1002}}},
        {"Q_TagsNFeRefEntradaDocumentos", {{"id_nota", 1002}}},
        {"Q_TagsNFeRefCupom", {{"id_nota", 1002}}},
        {"Q_TagsNFeRefNotasProdutor", {{"id_nota", 1002}}},
        {"Q_TagsNFeItem", {{"id_nota_fiscal", 1001}, {"EMPRESA", 1}, {"MODELO_DOC", "55"}, {"AMBIENTE", "P"}}},
        {"Q_TagsNFeItemDI", {{"id_item_nota", 4}}},
        {"Q_TagsNFeItemDIAdicoes", {{"id_item_nota", 4}}},
        {"Q_DetExportIndireta", {{"id_item_nota", 5}}},
        {"Q_TagsNFeItemExportacao", {{"id_item_nota", 5}}},
    };
    int colunas = 0;
    for (const auto& [nome, parametros] : consultas) {
        // The form hands out a pointer to the dataset, and this test neither creates nor deletes
        // it. It is closed before the parameters are set, so that Open runs with these values, and
        // closed again after the columns have been read.
        db::Dataset& q = *tela.consultaNFe(QString::fromLatin1(nome));
        q.Close();
        for (const auto& [parametro, valor] : parametros)
            q.ParamByName(QString::fromLatin1(parametro)).SetValue(valor);
        q.Open();
        // Stops one short of the end to leave out the row key. Writing it as i + 1 < count also
        // holds for a dataset without columns, where the loop is not entered.
        for (int i = 0; i + 1 < q.FieldCount(); ++i) {
            const QString tag = q.Fields(i).FieldName();
            // IMPRESSORA carries no item number and has no underscore, so the assertion below
            // would end the test at it.
            if (tag == QLatin1String("IMPRESSORA") || kForaDoManual.contains(tag))
                continue;
            ++colunas;
            // Splits at the last underscore: QCOM_I10 gives the field QCOM and the item I10. The
            // position must be above 0, since -1 means there is no suffix and 0 would leave an
            // empty field name. The assertion ends the whole test, while a wrong pair only records
            // a failure and lets the other columns be checked.
            const qsizetype sublinha = tag.lastIndexOf(QLatin1Char('_'));
            ASSERT_GT(sublinha, 0) << nome << ": " << tag.toStdString();
            const QString campo = tag.left(sublinha);
            const QString item = tag.mid(sublinha + 1);
            EXPECT_TRUE(itensDoManual().contains(item, campo)) << nome << ": " << tag.toStdString();
        }
        q.Close();
    }
    // A lower bound on the columns examined. Without it the test would pass with nothing checked
    // if the queries opened without columns.
    EXPECT_GT(colunas, 250);
}

TEST_F(LayoutNFe, GruposNaOrdemDoLayout)
{
    const QStringList l = linhas(1001);
    // Finds the first line equal to the whole text, so SALVARITEM below is the end of the first
    // item, not of the last. A line that does not occur gives -1, which fails a comparison in
    // which it stands on the right.
    auto posicao = [&](const QString& linha) { return l.indexOf(linha); };
    EXPECT_LT(posicao(QStringLiteral("NNF_B08=5001")), posicao(QStringLiteral("INCLUIRCOBRANCA")));
    EXPECT_LT(posicao(QStringLiteral("INCLUIRCOBRANCA")), posicao(QStringLiteral("INCLUIRPARTE=AUTXML")));
    EXPECT_LT(posicao(QStringLiteral("INCLUIRPARTE=AUTXML")), posicao(QStringLiteral("INCLUIRITEM")));
    EXPECT_LT(posicao(QStringLiteral("SALVARITEM")), posicao(QStringLiteral("INCLUIRPARTE=YA")));
    EXPECT_LT(posicao(QStringLiteral("SALVARPARTE=YA")), posicao(QStringLiteral("INCLUIRPARTE=YB")));
    EXPECT_EQ(l.count(QStringLiteral("INCLUIRCOBRANCA")), 3) << "the invoice and two instalments";
    EXPECT_EQ(l.count(QStringLiteral("INCLUIRITEM")), 2);
    EXPECT_EQ(l.count(QStringLiteral("INCLUIRPARTE=YA")), 1) << "one payment part without card";
}

// Invoice 1002 collects its references from several queries, and the lines below pick out one mark
// of each kind of document. The number of parts is checked as well, because contains() would not
// notice a document written twice or one too many.
TEST_F(LayoutNFe, DevolucaoReferenciaCadaDocumentoPeloSeuTipo)
{
    const QStringList l = linhas(1002);
    EXPECT_EQ(l.count(QStringLiteral("INCLUIRPARTE=Nref")), 9) << "the cancelled NF-e is never referenced";
    EXPECT_EQ(l.count(QStringLiteral("REFNFE_BA02=") + chave(1010)), 1)
        << "an NF-e returned and named on the entry note is referenced once";
    EXPECT_TRUE(l.contains(QStringLiteral("REFNFE_BA02=") + chave(1017)));
    EXPECT_TRUE(l.contains(QStringLiteral("REFNFE_BA02=") + chave(1010)));
    EXPECT_TRUE(l.contains(QStringLiteral("SERIE_BA08=0"))) << "series A1 of a paper note";
    EXPECT_TRUE(l.contains(QStringLiteral("MOD_BA16=04"))) << "a producer note of species NFP";
    EXPECT_TRUE(l.contains(QStringLiteral("CPF_BA14=12345678909")));
    EXPECT_TRUE(l.contains(QStringLiteral("REFCTE_BA19=") + chave(1014)));
    // Looks at the joined text and not at the list, because the point is that the opening and
    // closing lines stand next to each other with nothing between them.
    EXPECT_FALSE(gerar(1002).contains(QStringLiteral("INCLUIRPARTE=Nref\r\nSALVARPARTE=Nref")))
        << "an NFC-e is referenced once, by the coupon query, never by an empty part";
    EXPECT_TRUE(l.contains(QStringLiteral("NECF_BA22=007"))) << "a fiscal coupon of register 7";
    EXPECT_TRUE(l.contains(QStringLiteral("NCOO_BA23=4321")));
    EXPECT_TRUE(l.contains(QStringLiteral("REFNFE_BA02=") + chave(1016))) << "an NFC-e";
    EXPECT_TRUE(l.contains(QStringLiteral("NNF_BA18=15"))) << "a paper producer note";
    EXPECT_TRUE(l.contains(QStringLiteral("REFNFE_BA02=") + chaveProdutor(2)))
        << "an electronic producer note";
    // The tag is still written for a return by value, as a bare 0 and not with the four decimals a
    // normal quantity gets, such as 10.0000 in the sale by the box.
    EXPECT_EQ(valor(l, QStringLiteral("QCOM_I10")), QStringLiteral("0")) << "returned by value";
    EXPECT_EQ(valor(l, QStringLiteral("QTRIB_I14")), QStringLiteral("0"));
    // A return keeps its payment part, with code 90 and an amount of 0.00; the part is not dropped
    // for want of a payment.
    EXPECT_EQ(valor(l, QStringLiteral("TPAG_YA02")), QStringLiteral("90"));
    EXPECT_EQ(valor(l, QStringLiteral("VPAG_YA03")), QStringLiteral("0.00"));
}

// Without references the group is left out altogether, so the name Nref must not occur anywhere in
// the text. The second check takes the opening line and the key as one string, which shows that
// the key directly follows the opening of its part.
TEST_F(LayoutNFe, SemReferenciasNenhumaParteNref)
{
    EXPECT_FALSE(gerar(1006).contains(QStringLiteral("Nref")));
    EXPECT_TRUE(gerar(1001).contains(QStringLiteral("INCLUIRPARTE=Nref\r\nREFNFE_BA02=42250299887766000105550010000009991000009991\r\n")))
        << "the key named on the outgoing note";
}

TEST_F(LayoutNFe, ImportacaoComDuasAdicoes)
{
    const QStringList l = linhas(1003);
    const qsizetype di = l.indexOf(QStringLiteral("INCLUIRPARTE=DI"));
    const qsizetype fimDi = l.indexOf(QStringLiteral("SALVARPARTE=DI"));
    // Ends the test when there is no DI part, since the slice below would otherwise start at -1.
    ASSERT_GE(di, 0);
    // The lines from the opening to the closing of the declaration, both included, hence the + 1.
    // Counting inside this slice shows that the two additions are nested in the declaration and
    // not merely somewhere in the text.
    const QStringList parte = l.mid(di, fimDi - di + 1);
    EXPECT_EQ(parte.count(QStringLiteral("INCLUIRPARTE=ADI")), 2);
    EXPECT_TRUE(parte.contains(QStringLiteral("NSEQADIC_I27=1")));
    EXPECT_TRUE(parte.contains(QStringLiteral("NSEQADIC_I27=2")));
    EXPECT_TRUE(parte.contains(QStringLiteral("VDESCDI_I29=12.50")));
    EXPECT_EQ(parte.count(QStringLiteral("VDESCDI_I29=0.00")), 0) << "a discount of 0 is not written";
    // Written without a value and not left out: valor() gives an empty string here, where an
    // absent tag would give <ausente>. The foreign identification takes over as the party's
    // document.
    EXPECT_EQ(valor(l, QStringLiteral("CNPJ_E02")), QString()) << "a foreign party's CNPJ is written empty";
    EXPECT_EQ(valor(l, QStringLiteral("IDESTRANGEIRO_E03A")), QStringLiteral("US-778899"));
}

// Quantity and price are converted together so that the item's total stays the same: 120 units at
// 12 a box make 10 boxes, and 5 per unit times 12 makes 60 per box, 600 either way. The quantity
// is written with four decimals and the price with ten.
TEST_F(LayoutNFe, VendaPorCaixaNaInstalacaoKrasolt)
{
    db.insert(QStringLiteral("ZORVA_VEN.PRODUTO"),
              {{"SEQUENCIAL_PRODUTO", 1}, {"CODIGO_PRODUTO", "P1"}, {"QUANTIDADE_EMBALAGEM", 12}, {"APURACAO_QUANTIDADE_EXPEDIDA", 1}});
    db.insert(QStringLiteral("ZORVA_VEN.PRODUTO_EAN"),
              {{"ID_PRODUTO_EAN", 1}, {"SEQUENCIAL_PRODUTO", 1}, {"CODIGO_EMPRESA", 1}, {"CODIGO_EAN", "17891234567892"}, {"PADRAO", "14"}});
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.ITEM_NOTA SET QUANTIDADE = 120, VALOR_UNITARIO = 5 WHERE ID_ITEM_NOTA = 1"));
    // A run with the packaging and the box code already in place but another installation name.
    // Only the name changes before the next run, so the difference between the two comes from it
    // alone.
    const QStringList antes = linhas(1001);
    EXPECT_EQ(valor(antes, QStringLiteral("UCOM_I09")), QStringLiteral("UN")) << "only the installation KRASOLT sells by the box";
    db.exec(QStringLiteral("UPDATE ZORVA.PARAMETERS SET NAME = 'KRASOLT'"));
    const QStringList l = linhas(1001);
    EXPECT_EQ(valor(l, QStringLiteral("UCOM_I09")), QStringLiteral("CX"));
    EXPECT_EQ(valor(l, QStringLiteral("QCOM_I10")), QStringLiteral("10.0000"));
    EXPECT_EQ(valor(l, QStringLiteral("VUNCOM_I10A")), QStringLiteral("60.0000000000"));
    EXPECT_EQ(valor(l, QStringLiteral("CEAN_I03")), QStringLiteral("17891234567892")) << "the box code with a valid check digit";
    // The check digit is what decides. For 1789123456789 the weights 3 and 1 in turn give a sum of
    // 138, and 2 brings it to 140, so the code ending in 2 is valid and the one ending in 3 is
    // not. The tag then falls back to the 13-digit code 7891234567895.
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PRODUTO_EAN SET CODIGO_EAN = '17891234567893'"));
    EXPECT_EQ(valor(linhas(1001), QStringLiteral("CEAN_I03")), QStringLiteral("7891234567895")) << "an invalid box code: the EAN";
}

TEST_F(LayoutNFe, ExportacaoIndiretaRepartidaEntreAsNotasDeEntrada)
{
    const QStringList l = linhas(1004);
    QStringList quantidades;
    // 12 is the length of "QEXPORT_I55=", so what remains is the quantity as written.
    for (const QString& linha : l)
        if (linha.startsWith(QLatin1String("QEXPORT_I55=")))
            quantidades << linha.mid(12);
    // Ten units over three entry notes: 10 / 3 rounds to 3.3333, three times that is 9.9999, and
    // the first note takes the remaining 0.0001. The three values add up to 10.0000 again, and the
    // list also fixes their order.
    EXPECT_EQ(quantidades, (QStringList{QStringLiteral("3.3334"), QStringLiteral("3.3333"), QStringLiteral("3.3333")}));
    EXPECT_EQ(l.count(QStringLiteral("INCLUIRPARTE=Nref")), 2) << "the entry NF-es of closed entry notes only";
    EXPECT_TRUE(l.contains(QStringLiteral("REFNFE_BA02=") + chaveEntrada(1)));
    // The comparison is case-sensitive, and the spelling tells two sources apart: nDraw_I51
    // carries the number of the order item, while the container row added below writes NDRAW_I51.
    EXPECT_EQ(l.count(QStringLiteral("nDraw_I51=20259876543")), 3);
    EXPECT_EQ(valor(l, QStringLiteral("NRE_I53")), QStringLiteral("000025123456"));

    // The product fields differ on purpose, 8 in SEQUENCIAL_PRODUTO and 9 in
    // SEQUENCIAL_PRODUTO_FATURAMENTO. The order item is then set to 9, so the container is reached
    // through the second field; a search by 8 would find no order item.
    db.insert(QStringLiteral("ZORVA_VEN.ITEM_SAIDA_PRODUTO"),
              {{"ID_ITEM_SAIDA_PRODUTO", 1}, {"SEQUENCIAL_NOTA", 4}, {"ID_ITEM_NOTA", 5}, {"SEQUENCIAL_PRODUTO", 8},
               {"SEQUENCIAL_PRODUTO_FATURAMENTO", 9}});
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.ITEM_PEDIDO SET SEQUENCIAL_PRODUTO = 9 WHERE SEQUENCIAL_ITEM_PEDIDO = 1"));
    db.insert(QStringLiteral("ZORVA_VEN.CONTAINER_PRODUTO"),
              {{"ID_CONTAINER_PRODUTO", 1}, {"SEQUENCIAL_CONTAINER", 1}, {"SEQUENCIAL_ITEM_PEDIDO", 1}, {"DRAWBACK", "20251112223"},
               {"NUMERO_RE", "250000111"}});
    const QString comContainer = gerar(1004);
    EXPECT_TRUE(comContainer.contains(QStringLiteral("NDRAW_I51=20251112223\r\nNRE_I53=250000111\r\nINCLUIRPARTE=detExport")))
        << "the container of the invoiced product's order item, inside the item block";
    // The rest of the test takes the data away step by step, so the order matters. Without the
    // indirect-export containers no entry notes are left to share the quantity, and the part holds
    // the drawback number alone. Once that is cleared too, no detExport part may be opened, not
    // even an empty one.
    db.exec(QStringLiteral("DELETE ZORVA_VEN.CONTAINER_EXPORT_INDIRETA"));
    const QString texto = gerar(1004);
    EXPECT_TRUE(texto.contains(QStringLiteral("INCLUIRPARTE=detExport\r\nnDraw_I51=20259876543\r\nSALVARPARTE=detExport\r\nSALVARITEM")))
        << "the drawback alone";
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.ITEM_PEDIDO SET NUMERO_DRAWNBACK = NULL"));
    EXPECT_FALSE(gerar(1004).contains(QStringLiteral("detExport")));
}

TEST_F(LayoutNFe, DevolucaoDeMercadoriaExportadaIndiretamente)
{
    // The returning entry note of 1002 brings back the goods of order 4600 (NF-e 1004's order).
    db.insert(QStringLiteral("ZORVA_VEN.BOLETIM_OCORRENCIA_DEV"),
              {{"ID_BOLETIM_OCORRENCIA_DEV", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 20}, {"NUMERO_PEDIDO", 4600}});
    const QStringList l = linhas(1002);
    // All three entry notes are expected here, each exactly once, whereas invoice 1004 itself
    // references only two of them.
    for (int entrada : {1, 2, 3})
        EXPECT_EQ(l.count(QStringLiteral("REFNFE_BA02=") + chaveEntrada(entrada)), 1) << chaveEntrada(entrada).toStdString();
}

// One person with a CNPJ and one with a CPF are added to the same invoice. The expected text
// covers both parts without a gap, which shows that each person gets a part of their own, that it
// holds just the tag fitting the document, and that they come in the order of the rows.
TEST_F(LayoutNFe, AutorizadoPeloDocumentoSemPontuacao)
{
    db.insert(QStringLiteral("ZORVA_NFE.NOTA_FISCAL_AUTORIZA_XML"),
              {{"ID_NOTA_FISCAL_AUTORIZA_XML", 3}, {"ID_NOTA_FISCAL", 1004}, {"ID_ENTIDADE", 200}});
    db.insert(QStringLiteral("ZORVA_NFE.NOTA_FISCAL_AUTORIZA_XML"),
              {{"ID_NOTA_FISCAL_AUTORIZA_XML", 4}, {"ID_NOTA_FISCAL", 1004}, {"ID_ENTIDADE", 203}});
    EXPECT_TRUE(gerar(1004).contains(QStringLiteral("INCLUIRPARTE=AUTXML\r\nCNPJ_GA02=22334455000186\r\nSALVARPARTE=AUTXML\r\n"
                                                    "INCLUIRPARTE=AUTXML\r\nCPF_GA03=12345678909\r\nSALVARPARTE=AUTXML\r\n")));
}

TEST_F(LayoutNFe, DevolucaoDeItemExportadoRepeteOsContaineresDaNotaDevolvida)
{
    // NF-e 1010, which 1002 returns, was an indirect export of order 4600 with 10 units of P3.
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET CATEGORIA = 2 WHERE ID_NOTA_FISCAL = 1010"));
    db.exec(QStringLiteral("UPDATE ZORVA_MAT.NOTA_SAIDA SET NUMERO_PEDIDO = 4600 WHERE SEQUENCIAL_NOTA = 10"));
    db.insert(QStringLiteral("ZORVA_NFE.ITEM_NOTA"),
              {{"ID_ITEM_NOTA", 30}, {"ID_NOTA_FISCAL", 1010}, {"CODIGO_PRODUTO", "P3"}, {"QUANTIDADE", 10}});
    // A second item that 1002 does not return. If the items were not matched by product code, its
    // 7 units would show up as 2.3334, 2.3333 and 2.3333 beside the 10 units of P3.
    db.insert(QStringLiteral("ZORVA_NFE.ITEM_NOTA"),
              {{"ID_ITEM_NOTA", 31}, {"ID_NOTA_FISCAL", 1010}, {"CODIGO_PRODUTO", "P9"}, {"QUANTIDADE", 7}});
    QStringList quantidades;
    for (const QString& linha : linhas(1002))
        if (linha.startsWith(QLatin1String("QEXPORT_I55=")))
            quantidades << linha.mid(12);
    EXPECT_EQ(quantidades, (QStringList{QStringLiteral("3.3334"), QStringLiteral("3.3333"), QStringLiteral("3.3333")}))
        << "the returned item of the same product, shared over the containers' entry NF-es";
}

// The containers are deleted and the order category is switched to export by lot, so the details
// can come only from the service lines of item 5. Two of them point at the same entry note and one
// at an outgoing note, to tell apart what is merged and what is not.
TEST_F(LayoutNFe, NotaManualExportaPelasLinhasDeServico)
{
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.CATEGORIA_PEDIDO SET VENDA_EXPORTACAO_LOTE = 1 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 2"));
    db.exec(QStringLiteral("DELETE ZORVA_VEN.CONTAINER_EXPORT_INDIRETA"));
    db.insert(QStringLiteral("ZORVA_MAT.ITEM_NOTA_SERVICO"), {{"ID_ITEM_NOTA_SERVICO", 1}, {"ID_ITEM_NOTA", 5}});
    db.insert(QStringLiteral("ZORVA_MAT.ITEM_NOTA_EXPORTACAO"),
              {{"ID_ITEM_NOTA_EXPORTACAO", 1}, {"ID_ITEM_NOTA_SERVICO", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 1},
               {"NUMERO_RE", "2500001112223334"}, {"QUANTIDADE_EXPORTADA", 2.5}});
    db.insert(QStringLiteral("ZORVA_MAT.ITEM_NOTA_EXPORTACAO"),
              {{"ID_ITEM_NOTA_EXPORTACAO", 2}, {"ID_ITEM_NOTA_SERVICO", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 1},
               {"NUMERO_RE", "2500001112223335"}, {"QUANTIDADE_EXPORTADA", 1}});
    db.insert(QStringLiteral("ZORVA_MAT.ITEM_NOTA_EXPORTACAO"),
              {{"ID_ITEM_NOTA_EXPORTACAO", 3}, {"ID_ITEM_NOTA_SERVICO", 1}, {"SEQUENCIAL_NOTA_SAIDA", 10},
               {"NUMERO_RE", "2500009998887776"}, {"QUANTIDADE_EXPORTADA", 6.5}});
    const QStringList l = linhas(1004);
    const QString entrada = chaveEntrada(1);
    const QString saida = chave(1010);
    EXPECT_EQ(l.count(QStringLiteral("REFNFE_BA02=") + entrada), 1) << "each entry NF-e referenced once";
    EXPECT_EQ(l.count(QStringLiteral("REFNFE_BA02=") + saida), 1) << "the outgoing NF-e of the export by lot";
    QStringList detalhes;
    // The three lines after the opening are joined into one string per part, so that the
    // registration, the key and the quantity are compared as belonging together and in this order.
    for (qsizetype i = 0; i < l.size(); ++i)
        if (l.at(i) == QLatin1String("INCLUIRPARTE=ExportInd"))
            detalhes << l.mid(i + 1, 3).join(QLatin1Char(' '));
    // NUMERO_RE is cut to its first 12 characters: 2500001112223334 becomes 250000111222. The
    // first two rows end up with the same number and the same key, yet stay separate details with
    // 2.5000 and 1.0000, while the reference to their entry NF-e is written once.
    EXPECT_EQ(detalhes, (QStringList{QStringLiteral("NRE_I53=250000111222 CHNFE_I54=") + entrada + QStringLiteral(" QEXPORT_I55=2.5000"),
                                     QStringLiteral("NRE_I53=250000111222 CHNFE_I54=") + entrada + QStringLiteral(" QEXPORT_I55=1.0000"),
                                     QStringLiteral("NRE_I53=250000999888 CHNFE_I54=") + saida + QStringLiteral(" QEXPORT_I55=6.5000")}));
}

TEST_F(LayoutNFe, VeiculoECarretaSoDentroDoEstado)
{
    const QStringList fora = linhas(1001);
    EXPECT_EQ(valor(fora, QStringLiteral("PLACA_X19")), QStringLiteral("<ausente>")) << "a recipient of another state";
    // Moving the recipient to SC makes the sale one within the state, and the vehicle and trailer
    // tags appear. Nothing else changes between the two runs.
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET UF_DEST = 'SC', MUNICIPIO_DEST = 'JOINVILLE' WHERE ID_NOTA_FISCAL = 1001"));
    const QStringList dentro = linhas(1001);
    EXPECT_EQ(valor(dentro, QStringLiteral("PLACA_X19")), QStringLiteral("MKZ4A10"));
    EXPECT_EQ(valor(dentro, QStringLiteral("UF_X20")), QStringLiteral("SC"));
    EXPECT_EQ(valor(dentro, QStringLiteral("PLACA_X23")), QStringLiteral("MKZ4B21")) << "the trailer's plate without separators";
    EXPECT_EQ(valor(dentro, QStringLiteral("UF_X24")), QStringLiteral("SC"));

    // Sales parameters that keep the vehicle off inter-municipal operations.
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET NAO_ENVIAR_TRANSP_OP_INTERMUN = 1 WHERE CODIGO_EMPRESA = 1"));
    // With the parameter set the state alone no longer suffices: JOINVILLE counts as another
    // municipality and the plate goes away. Changing the recipient's city to CHAPECO keeps the
    // operation within one municipality and brings it back.
    EXPECT_EQ(valor(linhas(1001), QStringLiteral("PLACA_X19")), QStringLiteral("<ausente>"));
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET MUNICIPIO_DEST = 'CHAPECO' WHERE ID_NOTA_FISCAL = 1001"));
    EXPECT_EQ(valor(linhas(1001), QStringLiteral("PLACA_X19")), QStringLiteral("MKZ4A10"));

    // A transhipped loading list travels on its master list's trailer; a list without trailer
    // gives the tag empty.
    db.insert(QStringLiteral("ZORVA_VEN.ROMANEIO"), {{"SEQUENCIAL_ROMANEIO", 2}, {"PLACA_CARRETA2", "abc 1.d-23"}});
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.ROMANEIO SET TRANSBORDO_CARGA = 1, SEQUENCIAL_ROMANEIO_MESTRE = 2 WHERE SEQUENCIAL_ROMANEIO = 1"));
    EXPECT_EQ(valor(linhas(1001), QStringLiteral("PLACA_X23")), QStringLiteral("ABC1D23"));
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.ROMANEIO SET PLACA_CARRETA2 = NULL WHERE SEQUENCIAL_ROMANEIO = 2"));
    EXPECT_EQ(valor(linhas(1001), QStringLiteral("PLACA_X23")), QString());
}

// The details of an invoice with ORIGEM 'F' come from the export rows of the order's items, and
// the material code decides which of them count. Both order items belong to order 4600, but only
// the first shares code 77 with the invoice item, so the row of the second, with 6 units and NF-e
// 1017, must stay out.
TEST_F(LayoutNFe, NotaFaturadaExportaPelosItensDoPedido)
{
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET ORIGEM = 'F' WHERE ID_NOTA_FISCAL = 1004"));
    // The containers stay in the table here; it is the category flag set to 0 that keeps them out.
    // The count of one ExportInd part at the end depends on this.
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.CATEGORIA_PEDIDO SET VENDA_EXPORTACAO_INDIRETA = 0, VENDA_EXPORTACAO_LOTE = 1"
                           " WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 2"));
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.ITEM_NOTA SET CODIGO_MATERIAL = 77 WHERE ID_ITEM_NOTA = 5"));
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.ITEM_PEDIDO SET CODIGO_MATERIAL = 77 WHERE SEQUENCIAL_ITEM_PEDIDO = 1"));
    db.insert(QStringLiteral("ZORVA_VEN.ITEM_PEDIDO"), {{"SEQUENCIAL_ITEM_PEDIDO", 2}, {"NUMERO_PEDIDO", 4600}, {"CODIGO_MATERIAL", 78}});
    db.insert(QStringLiteral("ZORVA_VEN.ITEM_PEDIDO_EXPORTACAO"),
              {{"ID_ITEM_PEDIDO_EXPORTACAO", 1}, {"SEQUENCIAL_ITEM_PEDIDO", 1}, {"SEQUENCIAL_NOTA_SAIDA", 10},
               {"NUMERO_RE", "2500009998887776"}, {"QUANTIDADE_EXPORTADA", 4}});
    db.insert(QStringLiteral("ZORVA_VEN.ITEM_PEDIDO_EXPORTACAO"),
              {{"ID_ITEM_PEDIDO_EXPORTACAO", 2}, {"SEQUENCIAL_ITEM_PEDIDO", 2}, {"SEQUENCIAL_NOTA_SAIDA", 17},
               {"NUMERO_RE", "2500009998887777"}, {"QUANTIDADE_EXPORTADA", 6}});
    const QStringList l = linhas(1004);
    EXPECT_TRUE(l.contains(QStringLiteral("REFNFE_BA02=") + chave(1010)));
    EXPECT_FALSE(l.contains(QStringLiteral("REFNFE_BA02=") + chave(1017)))
        << "an order item of another material";
    // The part is taken by position, so its three lines are compared together; a right key next to
    // another row's quantity would fail.
    const qsizetype detalhe = l.indexOf(QStringLiteral("INCLUIRPARTE=ExportInd"));
    ASSERT_GE(detalhe, 0);
    EXPECT_EQ(l.mid(detalhe + 1, 3), (QStringList{QStringLiteral("NRE_I53=250000999888"),
                                                  QStringLiteral("CHNFE_I54=") + chave(1010),
                                                  QStringLiteral("QEXPORT_I55=4.0000")}));
    EXPECT_EQ(l.count(QStringLiteral("INCLUIRPARTE=ExportInd")), 1) << "no container rows without indirect export";
}

TEST_F(LayoutNFe, NotaDeProdutorDaPropriedadeRuralDaEntrada)
{
    // Without a CNPJ on the property the producer is identified by CPF. The registration is stored
    // with punctuation to show that only its digits are written: 90.777.888-1 becomes 907778881.
    db.exec(QStringLiteral("UPDATE ZORVA_PEC.PROPRIEDADE_RURAL SET INSCRICAO_PRODUTOR = '90.777.888-1', CNPJ_PROPRIEDADE = NULL"));
    // Each figure of the row is reshaped on the way: the date 20/02/2025 becomes 2502, model 6
    // becomes 04 and the series A-2 keeps only its digit, 2.
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA_DOCUMENTOS"),
              {{"ID_NOTA_ENTRADA_DOCUMENTOS", 5}, {"SEQUENCIAL_NOTA_ENTRADA", 20}, {"TIPO", "P"}, {"NP_ID_PROPRIEDADE_RURAL", 1},
               {"NP_DATA_EMISSAO", QDateTime(QDate(2025, 2, 20), QTime(0, 0))}, {"NP_MODELO_DOCUMENTO_FISCAL", 6},
               {"NP_SERIE", "A-2"}, {"NP_NUMERO_NOTA_FISCAL_PRODUTOR", 4455}});
    const QStringList l = linhas(1002);
    const qsizetype parte = l.indexOf(QStringLiteral("NNF_BA18=4455"));
    // The slice below starts seven lines before the number, so the number must be at position 7 or
    // later. Nine lines are taken: the seven before it, the number itself and the closing line,
    // which shows that the part contains nothing else.
    ASSERT_GE(parte, 7);
    EXPECT_EQ(l.mid(parte - 7, 9), (QStringList{QStringLiteral("INCLUIRPARTE=Nref"), QStringLiteral("CUF_BA11=41"), QStringLiteral("AAMM_BA12=2502"),
                                               QStringLiteral("CPF_BA14=12345678909"), QStringLiteral("IE_BA15=907778881"),
                                               QStringLiteral("MOD_BA16=04"), QStringLiteral("SERIE_BA17=2"),
                                               QStringLiteral("NNF_BA18=4455"), QStringLiteral("SALVARPARTE=Nref")}))
        << "the property's state by its postal code, the producer's CPF, model 6 written as 04";
    db.exec(QStringLiteral("UPDATE ZORVA_MAT.NOTA_ENTRADA_DOCUMENTOS SET NP_CHAVE_ACESSO = '41250212345678909000550040000044551000044550'"
                           " WHERE ID_NOTA_ENTRADA_DOCUMENTOS = 5"));
    const QStringList comChave = linhas(1002);
    const qsizetype numero = comChave.indexOf(QStringLiteral("NNF_BA18=4455"));
    ASSERT_GE(numero, 0);
    // The key is added directly after the number, within the same part. It does not replace the
    // figures, and it does not open a second reference.
    EXPECT_EQ(comChave.at(numero + 1), QStringLiteral("REFNFE_BA02=41250212345678909000550040000044551000044550"))
        << "the figures and the key";
}

// Two conditions have to meet: a settlement with a map number for the NF-e, and a species item of
// that same NF-e with the incentive flag. The rows are added one at a time, so each run shows what
// is still lacking. The map number is stored with spaces around it and written trimmed.
TEST_F(LayoutNFe, ObservacaoPrecoceDoAcertoDeGado)
{
    db.insert(QStringLiteral("ZORVA_PEC.ACERTO"),
              {{"ID_ACERTO", 5}, {"CODIGO_EMPRESA", 1}, {"ID_NOTA_FISCAL", 1003}, {"NUMERO_MAPA_PRECOCE", " MS-2025/0042 "}});
    EXPECT_EQ(valor(linhas(1003), QStringLiteral("XCAMPO_Z05")), QStringLiteral("<ausente>"))
        << "no species item of the NF-e qualifies";
    db.insert(QStringLiteral("ZORVA_PEC.ITEM_ESPECIE_NOTA"), {{"ID_ITEM_ESPECIE_NOTA", 1}, {"ID_NOTA_FISCAL", 1002}, {"INCENTIVO_PRECOCE", 1}});
    EXPECT_EQ(valor(linhas(1003), QStringLiteral("XCAMPO_Z05")), QStringLiteral("<ausente>")) << "another NF-e's species item";
    db.insert(QStringLiteral("ZORVA_PEC.ITEM_ESPECIE_NOTA"), {{"ID_ITEM_ESPECIE_NOTA", 2}, {"ID_NOTA_FISCAL", 1003}, {"INCENTIVO_PRECOCE", 1}});
    const QStringList l = linhas(1003);
    EXPECT_EQ(valor(l, QStringLiteral("XCAMPO_Z05")), QStringLiteral("Precoce_MS"));
    EXPECT_EQ(valor(l, QStringLiteral("XTEXTO_Z06")), QStringLiteral("MS-2025/0042"));
    // After trimming nothing is left, and the field name must disappear together with the text,
    // although both conditions of the earlier runs still hold.
    db.exec(QStringLiteral("UPDATE ZORVA_PEC.ACERTO SET NUMERO_MAPA_PRECOCE = '   '"));
    EXPECT_EQ(valor(linhas(1003), QStringLiteral("XCAMPO_Z05")), QStringLiteral("<ausente>")) << "an empty text is dropped";
}

TEST_F(LayoutNFe, ImpressoraDaPreferenciaDoUsuario)
{
    EXPECT_EQ(valor(linhas(1001), QStringLiteral("IMPRESSORA")), QStringLiteral("<ausente>")) << "no preference on the screen";
    // The test does not hand the widgets to the builder: the form as parent and the object names
    // are the only link, so the names must be kept exactly. The form also owns both widgets and
    // deletes them.
    auto* usa = new QCheckBox(&tela);
    usa->setObjectName(QStringLiteral("CheckUtilizaImpressaoEdoc"));
    auto* lista = new QComboBox(&tela);
    lista->setObjectName(QStringLiteral("ComboBoxImpressoras"));
    lista->addItems({QStringLiteral("Impressora Padrão eDoc"), QStringLiteral("EXPEDICAO-01")});
    lista->setCurrentIndex(1);
    EXPECT_EQ(valor(linhas(1001), QStringLiteral("IMPRESSORA")), QStringLiteral("<ausente>")) << "the box unticked";
    usa->setChecked(true);
    EXPECT_EQ(valor(linhas(1001), QStringLiteral("IMPRESSORA")), QStringLiteral("EXPEDICAO-01"));
    // Index 0 is the entry for the default printer. The tag is left out for it, even with the box
    // ticked.
    lista->setCurrentIndex(0);
    EXPECT_EQ(valor(linhas(1001), QStringLiteral("IMPRESSORA")), QStringLiteral("<ausente>")) << "the manager's default printer";
}

TEST_F(LayoutNFe, LocalDeSaidaDoComercioExteriorAntesDoDaNota)
{
    EXPECT_EQ(valor(linhas(1004), QStringLiteral("XLOCEXPORTA_ZA03")), QStringLiteral("PORTO DE ITAJAI"));
    // The row replaces both values of the invoice, state and place, and is not added to them. That
    // is why the last check counts the lines containing _ZA0: a second pair would make it four.
    db.insert(QStringLiteral("ZORVA_NFE.NOTA_FISCAL_COMERCIO_EXTERIOR"),
              {{"ID_NOTA_FISCAL_COMERCIO_EXTERIOR", 1}, {"ID_NOTA_FISCAL", 1004}, {"UF_SAIDA", "PR"},
               {"LOCAL_SAIDA", "PORTO DE PARANAGUA"}});
    const QStringList l = linhas(1004);
    EXPECT_EQ(valor(l, QStringLiteral("UFSAIDAPAIS_ZA02")), QStringLiteral("PR"));
    EXPECT_EQ(valor(l, QStringLiteral("XLOCEXPORTA_ZA03")), QStringLiteral("PORTO DE PARANAGUA"));
    EXPECT_EQ(l.filter(QStringLiteral("_ZA0")).size(), 2) << "the first row only";
}

// The demo environment is homologation, so the text of invoice 1001 carries the notice in place of
// the recipient's name, in its golden file too. With the environment set to 1 the same row gives
// the real name.
TEST_F(LayoutNFe, HomologacaoTrocaONomeDoDestinatario)
{
    EXPECT_EQ(valor(linhas(1001), QStringLiteral("XNOME_E04")),
              QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"));
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET IDENTIFICACAO_AMBIENTE_NFE = 1"));
    EXPECT_EQ(valor(linhas(1001), QStringLiteral("XNOME_E04")), QStringLiteral("MERCADO SUL ALIMENTOS LTDA"));
}

// Two different causes end in the same message: 1006 has lost its key, while 1004 still has one
// but is in status A. In both cases the build stops before a text is stored.
TEST_F(LayoutNFe, ChaveNulaOuNotaOcultaParaAConstrucao)
{
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET CHAVE_ACESSO = NULL WHERE ID_NOTA_FISCAL = 1006"));
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 1004"));
    for (int id : {1006, 1004}) {
        EXPECT_EQ(falha(id), QStringLiteral("Atenção! A Chave de acesso não foi gerada corretamente!"));
        EXPECT_EQ(armazenado(id), QString()) << "no text is stored";
    }
}

// The entry NF-e 1003 complements or adjusts an earlier entry note of the same supplier.
struct CasoComplemento {
    const char* nome;
    const char* versao;
    int finalidade;
    const char* chaveEntrada;
    const char* modelo;
    // The lines of the first Nref part, opening and closing included. An empty list means that no
    // such part may be written.
    QStringList esperado;
};

class ComplementoEntrada : public BaseNFe, public testing::TestWithParam<CasoComplemento> {};

TEST_P(ComplementoEntrada, ReferenciaANotaComplementada)
{
    const auto& c = GetParam();
    // The earlier note, 777 of series 1. The row inserted after it belongs to invoice 1003 and
    // names this number and series as the note it complements; the supplier is 203 in both. The
    // builder has to go from 1003 through that second row to reach this one, so the three values
    // must agree.
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"),
              {{"SEQUENCIAL_NOTA_ENTRADA", 30}, {"NOTA_ENTRADA", 777}, {"SERIE", "1"}, {"CODIGO_FORNECEDOR", 203},
               {"CHAVE_ACESSO_NFE", c.chaveEntrada}, {"ID_NOTA_FISCAL", 1012}, {"MODELO", c.modelo}, {"UF", "PR"},
               {"DATA_EMISSAO", QDateTime(QDate(2025, 2, 3), QTime(0, 0))}});
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"),
              {{"SEQUENCIAL_NOTA_ENTRADA", 31}, {"NOTA_ENTRADA", 778}, {"SERIE", "1"}, {"CODIGO_FORNECEDOR", 203},
               {"ID_NOTA_FISCAL", 1003}, {"NOTA_COMPLEMENTO", 777}, {"SERIE_COMPLEMENTO", "1"}});
    // Layout version and purpose of issue choose the branch along with the key and the model.
    // Model 04 shows it: with purpose 3 it gives a producer-note reference, with purpose 2
    // nothing.
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET VERSAO_XML = :v WHERE CODIGO_EMPRESA = 1"), {{"v", c.versao}});
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET FINALIDADE_EMISSAO = :f WHERE ID_NOTA_FISCAL = 1003"), {{"f", c.finalidade}});
    QStringList partes;
    const QStringList l = linhas(1003);
    // Copies the first Nref part up to its closing line. When there is none, indexOf gives -1, the
    // loop is not entered and the list stays empty, which is what the case without a reference
    // expects.
    for (qsizetype i = l.indexOf(QStringLiteral("INCLUIRPARTE=Nref")); i >= 0 && i < l.size(); ++i) {
        partes << l.at(i);
        if (l.at(i) == QLatin1String("SALVARPARTE=Nref"))
            break;
    }
    EXPECT_EQ(partes, c.esperado);
}

// Puts the opening and closing lines around the tags, so the table below states just what differs
// between the cases.
QStringList nref(const QStringList& tags)
{
    return QStringList{QStringLiteral("INCLUIRPARTE=Nref")} + tags + QStringList{QStringLiteral("SALVARPARTE=Nref")};
}

// A key is referenced directly under 4.00. The adjusted producer note uses the inserted row's own
// figures: PR gives 41, 03/02/2025 gives 2502, and the number is 777. The model 1 cases show 312
// and 2411, which are not in that row; its link to another NF-e is 1012. Under 3.10 the last case
// has a key as well, and still expects this paper-style reference.
const CasoComplemento kComplementos[] = {
    {"ComChaveDaEntrada", "4.00", 2, "41250255667788000186550010000007771000007770", "55",
     nref({QStringLiteral("REFNFE_BA02=41250255667788000186550010000007771000007770")})},
    {"ComplementoDeNotaModelo1", "4.00", 2, "", "1A",
     nref({QStringLiteral("CUF_BA04=42"), QStringLiteral("AAMM_BA05=2411"), QStringLiteral("CNPJ_BA06=33445566000186"),
           QStringLiteral("MOD_BA07=01"), QStringLiteral("SERIE_BA08=0"), QStringLiteral("NNF_BA09=312")})},
    {"AjusteDeNotaDeProdutor", "4.00", 3, "", "04",
     nref({QStringLiteral("CUF_BA11=41"), QStringLiteral("AAMM_BA12=2502"), QStringLiteral("CPF_BA14=12345678909"),
           QStringLiteral("IE_BA15=ISENTO"), QStringLiteral("MOD_BA16=04"), QStringLiteral("SERIE_BA17=1"),
           QStringLiteral("NNF_BA18=777")})},
    {"ComplementoDeOutroModeloNada", "4.00", 2, "", "04", {}},
    {"Layout310NaoAutorizadaEmPapel", "3.10", 2, "41250255667788000186550010000007771000007770", "55",
     nref({QStringLiteral("CUF_BA04=42"), QStringLiteral("AAMM_BA05=2411"), QStringLiteral("CNPJ_BA06=33445566000186"),
           QStringLiteral("MOD_BA07=01"), QStringLiteral("SERIE_BA08=0"), QStringLiteral("NNF_BA09=312")})},
};
INSTANTIATE_TEST_SUITE_P(Notas, ComplementoEntrada, testing::ValuesIn(kComplementos), test::CaseName());

struct CasoSerie {
    const char* nome;
    const char* serie;
    bool aceita;
};

// No database is needed: the check takes the type of person and the series as arguments, so the
// fixture does without BaseNFe.
class SerieEmitentePessoaFisica : public testing::TestWithParam<CasoSerie> {};

// The refusal is caught by hand because the whole message is compared, and EXPECT_THROW looks only
// at the type. ADD_FAILURE stands right after the call, so it is reached only when the series was
// wrongly accepted. Every series is then tried with type J, where the range does not apply.
TEST_P(SerieEmitentePessoaFisica, FaixaDe920A969)
{
    const auto& c = GetParam();
    if (c.aceita) {
        EXPECT_NO_THROW(validarSerieEmitentePessoaFisica(QStringLiteral("F"), QLatin1String(c.serie)));
    } else {
        try {
            validarSerieEmitentePessoaFisica(QStringLiteral("F"), QLatin1String(c.serie));
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Atenção! Série ") + QLatin1String(c.serie)
                          + QStringLiteral(" não permitida para emitente Pessoa Física. Para este tipo de emitente utilize série entre 920 e 969"));
        }
    }
    EXPECT_NO_THROW(validarSerieEmitentePessoaFisica(QStringLiteral("J"), QLatin1String(c.serie))) << "companies use any series";
}

// One value on each side of both limits: 920 and 969 themselves are accepted, 919 and 970 are not.
const CasoSerie kSeries[] = {{"Abaixo919", "919", false}, {"Inicio920", "920", true}, {"Fim969", "969", true}, {"Acima970", "970", false}};
INSTANTIATE_TEST_SUITE_P(Series, SerieEmitentePessoaFisica, testing::ValuesIn(kSeries), test::CaseName());

TEST_F(LayoutNFe, SerieQueNaoENumeroParaAConstrucao)
{
    // A series with a letter cannot be put to the range of 920 to 969. It has to raise a
    // std::runtime_error, the type falha() turns into a message, and not a different kind of
    // exception.
    EXPECT_THROW(validarSerieEmitentePessoaFisica(QStringLiteral("F"), QStringLiteral("A1")), std::runtime_error);
}

// The same check reached through the whole build: the type of person comes from the company and
// the series, 1, from the invoice. Nothing may be stored, so the check has to come before the text
// is saved.
TEST_F(LayoutNFe, PessoaFisicaComSerie1Recusada)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET TIPO_PESSOA = 'F' WHERE CODIGO_EMPRESA = 1"));
    EXPECT_TRUE(falha(1001).startsWith(QStringLiteral("Atenção! Série 1 não permitida")));
    EXPECT_EQ(armazenado(1001), QString());
}

// The category is inserted without a reversal movement type, which is what the build refuses. The
// message joins code and description, 7 and COMPRA SEM ESTOQUE, so the user can find the category
// to correct.
TEST_F(LayoutNFe, CategoriaDeEntradaSemEstornoRecusada)
{
    db.insert(QStringLiteral("ZORVA_MAT.CATEGORIA_NOTA_ENTRADA"),
              {{"SEQUENCIAL_CATEGORIA_ENTRADA", 7}, {"DESCRICAO", "COMPRA SEM ESTOQUE"}, {"ATUALIZA_ESTOQUE_ENTRADA", "N"}});
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET ORIGEM = 'ES', CATEGORIA = 7 WHERE ID_NOTA_FISCAL = 1003"));
    EXPECT_EQ(falha(1003), QStringLiteral("Atenção! Operação não permitida! É necessário parametrizar o Tipo de Movimentação de "
                                          "Estorno(Saída) na Categoria da Nota!\nCategoria de Entrada: 7-COMPRA SEM ESTOQUE"));
}

// Bad input: the message names the NF-e and the tag, and nothing is stored.
struct CasoRecusa {
    const char* nome;
    const char* sql;
    const char* mensagem;
};

class RecusaNFe : public BaseNFe, public testing::TestWithParam<CasoRecusa> {};

// Each case spoils one thing on invoice 1001 with a single statement. The messages speak of 5001,
// since they give the invoice's number and not its id. They are read as UTF-8 for the accents,
// while the SQL is plain ASCII.
TEST_P(RecusaNFe, MensagemClaraENadaGravado)
{
    db.exec(QLatin1String(GetParam().sql));
    EXPECT_EQ(falha(1001), QString::fromUtf8(GetParam().mensagem));
    EXPECT_EQ(armazenado(1001), QString());
}

// The last case stays within the limit in each part and exceeds it in the sum. RPAD fills up to
// the given total length, so the description has 100 characters and the customer's reference 30;
// together with the three that joining them adds, that makes 133.
const CasoRecusa kRecusas[] = {
    {"SemNaturezaDaOperacao", "UPDATE ZORVA_NFE.NOTA_FISCAL SET NATUREZA_OPERACAO = NULL WHERE ID_NOTA_FISCAL = 1001",
     "Atenção! NF-e 5001: a tag NATOP_B04 é obrigatória e não foi informada."},
    {"ItemSemCodigoDoIcms", "UPDATE ZORVA_NFE.ITEM_NOTA SET CST_ICMS = NULL, TAG_ICMS = NULL WHERE ID_ITEM_NOTA = 2",
     "Atenção! NF-e 5001: o item 2 não tem código de tributação do ICMS (tag CST_N12 ou CSOSN_N12a)."},
    {"ItemSemNcm", "UPDATE ZORVA_NFE.ITEM_NOTA SET NCM = NULL WHERE ID_ITEM_NOTA = 1",
     "Atenção! NF-e 5001: a tag NCM_I05 é obrigatória e não foi informada no item 1."},
    {"DescricaoComPedidoLongaDemais",
     "UPDATE ZORVA_NFE.ITEM_NOTA SET DESCRICAO = RPAD('OLEO', 100, 'X'), PEDIDO_CLIENTE_ITEM_PRODUTO = RPAD('REF', 30, '-')"
     " WHERE ID_ITEM_NOTA = 1",
     "Atenção! NF-e 5001: o valor da tag XPROD_I04 tem 133 caracteres; o máximo é 120."},
};
INSTANTIATE_TEST_SUITE_P(Entradas, RecusaNFe, testing::ValuesIn(kRecusas), test::CaseName());

TEST_F(LayoutNFe, CodigoDePagamento17AntesDaVigenciaVoltaParaDigitacao)
{
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET FORMA_PGTO_SEFAZ = '17' WHERE ID_NOTA_FISCAL = 1004"));
    // One day before the date in the message, so code 17 is not yet valid.
    interacao.setNow(QDateTime(QDate(2021, 4, 4), QTime(9, 0)));
    TNFe nfe;
    nfe.id_nota = 1004;
    // This refusal is a ui::Abort whose explanation goes to the progress box, so the test calls
    // the builder directly instead of through falha(). Before stopping, the builder sets the
    // invoice back to status D, which lets the user correct the payment code.
    EXPECT_THROW(tela.gerarTX2NFe(nfe), ui::Abort);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SITUACAO FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 1004")).toString(),
              QStringLiteral("D"));
    EXPECT_TRUE(tela.RichProgresso->toPlainText().contains(
        QStringLiteral("Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a partir do dia 05/04/2021"
                       " para o ambiente de P.")));
    EXPECT_EQ(armazenado(1004), QString());
}

// The order of invoice 1001 is changed to a card payment with an integrated acquirer and gets two
// transactions. The one with the higher id must be used, recognisable by the authorisation B2 and
// the brand code 02 of Mastercard.
TEST_F(LayoutNFe, PagamentoComCartaoUsaAUltimaTransacao)
{
    db.insert(QStringLiteral("ZORVA_FIN.ESPECIE_COBRANCA"),
              {{"CODIGO_ESPECIE", 2}, {"DESCRICAO", "CARTÃO"}, {"TIPO", "CT"}, {"TIPO_INTEGRACAO_API", "CREDIDEMO"}});
    db.insert(QStringLiteral("ZORVA_FIN.CREDENCIADORA_CARTAO"),
              {{"TIPO_INTEGRACAO_API", "CREDIDEMO"}, {"NOME", "CREDENCIADORA DEMO"}, {"CNPJ", "01027058000191"}});
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET ESPECIE_COBRANCA = 2 WHERE NUMERO_PEDIDO = 4512"));
    db.insert(QStringLiteral("ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO"),
              {{"ID_HISTORICO_TRANSACAO_CARTAO", 1}, {"NUMERO_PEDIDO", 4512}, {"BANDEIRA", "Visa"}, {"CODIGO_AUTORIZACAO", "A1"}});
    db.insert(QStringLiteral("ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO"),
              {{"ID_HISTORICO_TRANSACAO_CARTAO", 2}, {"NUMERO_PEDIDO", 4512}, {"BANDEIRA", "Mastercard"}, {"CODIGO_AUTORIZACAO", "B2"}});
    const QStringList l = linhas(1001);
    const qsizetype ya = l.indexOf(QStringLiteral("INCLUIRPARTE=YA"));
    ASSERT_GE(ya, 0);
    // Twelve lines are taken, one more than the part has, so that the comparison also shows YB
    // opening directly after YA closes. While an intermediary is in use, CNPJ_YA05 holds the same
    // number as CNPJ_YB02 and not the acquirer's.
    EXPECT_EQ(l.mid(ya, 12), (QStringList{QStringLiteral("INCLUIRPARTE=YA"), QStringLiteral("TPAG_YA02=03"),
                                          QStringLiteral("VPAG_YA03=1345.00"), QStringLiteral("TPINTEGRA_YA04A=1"),
                                          QStringLiteral("CNPJ_YA05=12345678000195"), QStringLiteral("TBAND_YA06=02"),
                                          QStringLiteral("CAUT_YA07=B2"), QStringLiteral("VTROCO_YA09=0.00"),
                                          QStringLiteral("CNPJ_YB02=12345678000195"), QStringLiteral("IDCADINTTRAN_YB02=LOJA-DEMO"),
                                          QStringLiteral("SALVARPARTE=YA"), QStringLiteral("INCLUIRPARTE=YB")}));
    EXPECT_EQ(l.count(QStringLiteral("INCLUIRPARTE=YA")), 1) << "the card query, never the other payment";
    // Without an intermediary the acquirer's own CNPJ takes its place in the payment part, and the
    // YB part goes away.
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET UTILIZA_INTERMEDIADOR = 0 WHERE ID_NOTA_FISCAL = 1001"));
    const QStringList semIntermediador = linhas(1001);
    EXPECT_EQ(valor(semIntermediador, QStringLiteral("CNPJ_YA05")), QStringLiteral("01027058000191")) << "the acquirer's";
    EXPECT_FALSE(semIntermediador.contains(QStringLiteral("INCLUIRPARTE=YB")));
}

// The row deleted here is what puts the technical note in force. Without it the indicator B25c is
// not written, and the YB part has to go with it: Q_Parte_YB takes a parameter that says whether
// B25c was sent.
TEST_F(LayoutNFe, IntermediadorSaiQuandoANotaNaoVigora)
{
    EXPECT_EQ(valor(linhas(1001), QStringLiteral("INDINTERMED_B25C")), QStringLiteral("1"));
    db.exec(QStringLiteral("DELETE ZORVA_PDV.VIGENCIA_NOTA_TECNICA WHERE CODIGO_TECNICO = '2020.006' AND VERSAO = 1"));
    const QStringList l = linhas(1001);
    EXPECT_EQ(valor(l, QStringLiteral("INDINTERMED_B25C")), QStringLiteral("<ausente>"));
    EXPECT_FALSE(l.contains(QStringLiteral("INCLUIRPARTE=YB")));
}

TEST_F(LayoutNFe, HashCsrtSoComAEnvioLigado)
{
    EXPECT_EQ(valor(linhas(1001), QStringLiteral("HASHCSRT_ZD09")), QStringLiteral("<ausente>"));
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET ENVIA_HASH_RESP_TECNICO = 1, ID_CSRT_RESP_TECNICO = '01'"));
    // The code comes from the environment, not from the database. It is removed again right after
    // the build, because the variable belongs to the process and would otherwise reach the tests
    // that run later.
    qputenv("ZORVA_CSRT_CODIGO", "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
    const QStringList l = linhas(1001);
    qunsetenv("ZORVA_CSRT_CODIGO");
    const QString chave = db.scalar(QStringLiteral("SELECT CHAVE_ACESSO FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 1001")).toString();
    EXPECT_EQ(valor(l, QStringLiteral("IDCSRT_ZD08")), QStringLiteral("01"));
    // The expected value is computed with the form's own function, so this shows that the code and
    // this invoice's key are what goes into the hash. It does not check the calculation itself.
    EXPECT_EQ(valor(l, QStringLiteral("HASHCSRT_ZD09")),
              TF_eDoc::calcularHashCSRT(QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"), chave));
}

struct CasoEmail {
    const char* nome;
    const char* destinatario;
    const char* transportadora;
    QStringList esperado;
};

// The e-mail lines depend only on the two addresses and the invoice number, so no database is set
// up.
class EmailNFe : public testing::TestWithParam<CasoEmail> {};

TEST_P(EmailNFe, Linhas)
{
    const auto& c = GetParam();
    EXPECT_EQ(linhasEmailNFe(QLatin1String(c.destinatario), QLatin1String(c.transportadora), QStringLiteral("5001")), c.esperado);
}

// The lines that follow the addresses whenever there is at least one. The space at the end of the
// second line is part of the expected text. It must stay above kEmails, which copies it during
// static initialisation, and that runs in the order of definition.
const QStringList kFimEmail{QStringLiteral("Assunto=NOTA FISCAL ELETRÔNICA : 5001"),
                            QStringLiteral("Texto=Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica "),
                            QStringLiteral("AnexaPDF=1")};
// A carrier alone moves up to main recipient and is not sent as a hidden copy to nobody. Without
// an address the list is empty: no subject, text or attachment line is written either.
const CasoEmail kEmails[] = {
    {"Ambos", "a@x.com,b@x.com", "t@x.com", QStringList{QStringLiteral("EmailDestinatario=a@x.com,b@x.com"), QStringLiteral("EmailCCo=t@x.com")} + kFimEmail},
    {"SoDestinatario", "a@x.com", "", QStringList{QStringLiteral("EmailDestinatario=a@x.com")} + kFimEmail},
    {"SoTransportadora", "", "t@x.com", QStringList{QStringLiteral("EmailDestinatario=t@x.com")} + kFimEmail},
    {"Nenhum", "", "", {}},
};
INSTANTIATE_TEST_SUITE_P(Enderecos, EmailNFe, testing::ValuesIn(kEmails), test::CaseName());

} // namespace
} // namespace zorva::edoc_test
