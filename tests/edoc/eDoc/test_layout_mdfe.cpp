// The manifest's TX2 layout over the demo manifests: golden files of a trip with several
// documents, drivers, trailers and every optional group and of a short trip with one CT-e,
// compared byte for byte; the tag names of each group against the field names of the MDF-e
// layout 3.00; the technical-note gates, the lot number and the refusals of bad input.
//
// To rewrite the golden files after a deliberate change: ZORVA_UPDATE_GOLDEN=1 test_edoc.
#include "MDFeFixture.h"

#include "main/CaseName.h"
#include "platform/db/Dataset.h"
#include "main/TestLocations.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zorva::edoc_test {
namespace {

// Holds the generator and the text helpers without deriving from a gtest class itself, so each
// fixture below can pair it with testing::Test or with testing::TestWithParam. TestWithParam
// already contains testing::Test, and a second copy inherited through this base would make the
// conversion to testing::Test ambiguous.
class LayoutMDFeBase : public BaseMDFe {
protected:
    // Runs the generator for one manifest and returns its text, leaving the access key in chave as
    // a side effect. The default lot of 7 is a value that the idLote check further down relies on.
    QString gerar(int id, double lote = 7)
    {
        TMDFe mdfe;
        mdfe.id_mdfe = id;
        tela.gerarTX2MDFe(mdfe, lote);
        chave = mdfe.chave_acesso;
        return textoTX2(mdfe.MDFe);
    }
    // Empty lines are dropped, so positions in this list give the relative order of the tags but
    // need not be line numbers of the generated text.
    QStringList linhas(int id) { return gerar(id).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }
    // Finds a tag's value whatever the case of its name. The '=' is part of the match, so PIX_21
    // would not pick up PIX_215. For "QCARGA_75=1250.5001" the tag has 9 characters and the value
    // starts at position 10. With a repeated group, the first occurrence is returned.
    static QString valor(const QStringList& l, const QString& tag)
    {
        for (const QString& linha : l)
            if (linha.startsWith(tag + QLatin1Char('='), Qt::CaseInsensitive))
                return linha.mid(tag.size() + 1);
        // A marker instead of an empty string, so that a tag not written at all differs from one
        // written with nothing after the '='.
        return QStringLiteral("<ausente>");
    }

    // One generator serves all the calls in a test, so consultaMDFe can reach its queries after a
    // manifest has been generated.
    TF_eDoc tela;
    QString chave;
};

struct CasoGolden {
    const char* nome;
    int id;
    // Whether the technical notes are put in force before the text is generated.
    bool notas;
    const char* arquivo;
};

class GoldenMDFe : public LayoutMDFeBase, public testing::TestWithParam<CasoGolden> {};

TEST_P(GoldenMDFe, TextoIgualAoArquivo)
{
    // Has to come before gerar: the same manifest gives different tags with and without the notes,
    // as the technical-note test below shows.
    if (GetParam().notas)
        notasEmVigor();
    const QString texto = gerar(GetParam().id);
    const QString caminho = zorva::test::location("EDOC_GOLDEN_DIR") + QStringLiteral("/mdfe/") + QLatin1String(GetParam().arquivo);
    QFile arquivo(caminho);
    // The presence of the variable is what counts, not its value: ZORVA_UPDATE_GOLDEN=0 also
    // rewrites the files. In this mode the text is not compared, so the differences in the golden
    // files must be read by hand.
    if (qEnvironmentVariableIsSet("ZORVA_UPDATE_GOLDEN")) {
        // Opened without QIODevice::Text, here and for reading, so Qt does not translate line
        // endings and the CRLFs are compared as bytes on every platform.
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(texto.toUtf8());
    } else {
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << caminho.toStdString();
        EXPECT_EQ(texto.toUtf8(), arquivo.readAll());
    }
    // These two checks run in rewrite mode as well, since they compare the result with the
    // database and not with the golden file.
    EXPECT_EQ(coluna(GetParam().id, "ARQUIVO_TX2"), texto) << "the finished text is stored on the manifest";
    EXPECT_EQ(chave, coluna(GetParam().id, "CHAVE_ACESSO"));
}

const CasoGolden kGoldens[] = {
    {"ViagemComVariosDocumentosEMotoristas", dbside::kDemoMDFeCompleto, true, "mdfe_completo.tx2"},
    {"ViagemCurtaSemNotasTecnicas", dbside::kDemoMDFeSimples, false, "mdfe_simples.tx2"},
};

INSTANTIATE_TEST_SUITE_P(Manifestos, GoldenMDFe, testing::ValuesIn(kGoldens), test::CaseName());

class LayoutMDFe : public LayoutMDFeBase, public testing::Test {};

// The security code of an invoice issued on security paper (mode 5): state, mode, issuer's CNPJ,
// zeros, the tax flags and the day of issue, closed by its modulus-11 digit; no code in any
// other mode.
struct CasoCodigoSeguranca {
    const char* nome;
    int forma;
    const char* codigo; // empty: NULL
};

class CodigoSeguranca : public LayoutMDFeBase, public testing::TestWithParam<CasoCodigoSeguranca> {};

// Mode 5 is traced as 42, 5, 11222333000181, fourteen zeros, 2 and 2, day 07, digit 4. With
// weights 2 to 9 repeated from the right, the first 35 digits sum to 194; 194 mod 11 is 7, and 11
// - 7 gives the 4.
TEST_P(CodigoSeguranca, DigitoModulo11SoNoModo5)
{
    const CasoCodigoSeguranca& c = GetParam();
    db.insert("ZORVA_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 7701}, {"CODIGO_EMPRESA", 1}, {"FORMA_EMISSAO", c.forma},
                                        {"CHAVE_ACESSO", "42250311222333000181550010000000011000000015"},
                                        {"DATA_EMISSAO", QDateTime(QDate(2025, 3, 7), QTime(15, 20))}});
    const QVariant codigo = db.scalar(QStringLiteral("SELECT ZORVA_NFE.CHAVE_ACESSO_CONTINGENCIA(7701) FROM DUAL"));
    // An empty expected code stands for SQL NULL and is checked with isNull, because toString
    // alone would give the same empty text for a null and for an empty string.
    if (*c.codigo)
        EXPECT_EQ(codigo.toString(), QString::fromLatin1(c.codigo));
    else
        EXPECT_TRUE(codigo.isNull()) << codigo.toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formas, CodigoSeguranca,
                         testing::Values(CasoCodigoSeguranca{"FormularioDeSeguranca", 5, "425112223330001810000000000000022074"},
                                         CasoCodigoSeguranca{"Normal", 1, ""},
                                         CasoCodigoSeguranca{"Epec", 4, ""}),
                         test::CaseName());

// The element names of the MDF-e layout 3.00 (road modal) by group, as the tag queries write them
// before their item-number suffix.
const QHash<QString, QStringList>& camposDoLeiaute()
{
    // The keys are the names consultaMDFe finds the queries by. A name repeated in a list, such as
    // CEP or CNPJ, changes nothing, as the test asks just whether a name is present; the item
    // numbers tell repeated fields apart.
    static const QHash<QString, QStringList> campos{
        {QStringLiteral("Q_TagsMDFe"),
         {"versao", "id", "cUF", "tpAmb", "tpEmit", "tpTransp", "mod", "serie", "nMDF", "cMDF", "cDV", "modal", "dhEmi", "tpEmis",
          "procEmi", "verProc", "UFIni", "UFFim", "CNPJ", "IE", "xNome", "xFant", "xLgr", "nro", "xCpl", "xBairro", "cMun", "xMun",
          "CEP", "UF", "fone", "email", "versaoModal", "qCTe", "qCT", "qNFe", "qNF", "vCarga", "cUnid", "qCarga", "infAdFisco",
          "infCpl", "tpCarga", "xProd", "cEAN", "NCM", "CEP", "xContato", "idCSRT", "hashCSRT"}},
        {QStringLiteral("Q_TagsMDFeMunicipioCarregamento"), {"cMunCarrega", "xMunCarrega"}},
        {QStringLiteral("Q_TagsMDFePercurso"), {"UFPer"}},
        {QStringLiteral("Q_TagsMunicipioDescarga"), {"cMunDescarga", "xMunDescarga"}},
        {QStringLiteral("Q_TagsMDFeCTe"), {"chCTe"}},
        {QStringLiteral("Q_TagsMDFeCT"), {"nCT", "serie", "dEmi", "vCarga"}},
        {QStringLiteral("Q_TagsMDFeNFe"), {"chNFe", "SegCodBarra"}},
        {QStringLiteral("Q_TagsMDFeNF"), {"CNPJ", "UF", "nNF", "serie", "dEmi", "vNF", "PIN"}},
        {QStringLiteral("Q_TagsMDFeLacre"), {"nLacre"}},
        {QStringLiteral("Q_TagsMDFeModalRodoviario"),
         {"RNTRC", "cInt", "placa", "tara", "capKG", "capM3", "CPF", "CNPJ", "xNome", "IE", "UF", "tpProp", "tpRod", "tpCar",
          "categCombVeic"}},
        {QStringLiteral("Q_TagsMDFeCiotRodoviario"), {"CIOT", "CNPJ"}},
        {QStringLiteral("Q_TagsMDFeCondutor"), {"xNome", "CPF"}},
        {QStringLiteral("Q_TagsMDFeReboque"),
         {"cInt", "placa", "tara", "capKG", "capM3", "CPF", "CNPJ", "RNTRC", "xNome", "IE", "UF", "tpProp", "tpCar"}},
        {QStringLiteral("Q_TagsMDFeValePedagio"), {"CNPJForn", "CNPJPg", "nCompra", "vValePed", "tpValePed"}},
        {QStringLiteral("Q_TagsMDFeContratante"), {"CPF", "CNPJ", "xNome", "idEstrangeiro", "NroContrato", "vContratoGlobal"}},
        {QStringLiteral("Q_TagsMDFeSeguro"), {"respSeg", "CNPJ", "xSeg", "CNPJ", "nApol"}},
        {QStringLiteral("Q_TagsMDFeAverbacao"), {"nAver"}},
        {QStringLiteral("Q_TagsMDFeInfPag"),
         {"xNome", "CPF", "CNPJ", "idEstrangeiro", "vContrato", "indAltoDesemp", "indPag", "PIX", "codBanco", "codAgencia",
          "CNPJIPEF", "vAdiant", "indAntecipaAdiant", "tpAntecip"}},
        {QStringLiteral("Q_TagsMDFeComp"), {"tpComp", "vComp", "xComp"}},
        {QStringLiteral("Q_TagsMDFeInfPrazo"), {"nParcela", "dVenc", "vParcela"}},
    };
    return campos;
}

// Every column of every tag query but the last is a field of its layout group followed by "_"
// and the item number the manager reads it by; no item number is used twice in a group.
TEST_F(LayoutMDFe, TagsSaoCamposDoLeiaute)
{
    notasEmVigor();
    gerar(dbside::kDemoMDFeCompleto); // makes the queries
    const auto& campos = camposDoLeiaute();
    for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
        db::Dataset& q = *tela.consultaMDFe(it.key());
        // The query may still be open from the generation; closing it first lets Open run it again
        // with the parameters set below.
        q.Close();
        for (const QString& parametro : {QStringLiteral("NT_2021_001"), QStringLiteral("NT_2021_002"), QStringLiteral("NT_2022_001"),
                                         QStringLiteral("ID_MDFE"), QStringLiteral("ID_MDFE_SEGURO"),
                                         QStringLiteral("CODIGO_MUNICIPIO_IBGE"), QStringLiteral("hashCSRT")})
            if (q.GetParams().FindParam(parametro))
                q.ParamByName(parametro).SetValue(1);
        q.Open();
        QSet<QString> numeros;
        for (int i = 0; i < q.FieldCount() - 1; ++i) {
            const QString nome = q.Fields(i).FieldName();
            // The last underscore separates the item number. PLACA_RODO_17 splits into PLACA_RODO
            // and 17, and the part before the first underscore, PLACA, is what must be in the
            // layout. A qualifier such as RODO is therefore allowed between field and number.
            const qsizetype corte = nome.lastIndexOf(QLatin1Char('_'));
            // Without an underscore lastIndexOf gives -1, and one at position 0 would leave no
            // field name. Either case ends the test here, since the cuts below would have no
            // meaning.
            ASSERT_GT(corte, 0) << nome.toStdString();
            bool numero = false;
            nome.mid(corte + 1).toInt(&numero);
            EXPECT_TRUE(numero) << it.key().toStdString() << " " << nome.toStdString();
            const QString campo = nome.left(corte).section(QLatin1Char('_'), 0, 0);
            bool conhecido = false;
            for (const QString& c : it.value())
                conhecido = conhecido || c.compare(campo, Qt::CaseInsensitive) == 0;
            EXPECT_TRUE(conhecido) << it.key().toStdString() << " " << nome.toStdString();
            // The set is new for each query, so two groups may share a number. Numbers are
            // compared as text.
            EXPECT_FALSE(numeros.contains(nome.mid(corte + 1))) << it.key().toStdString() << " " << nome.toStdString();
            numeros.insert(nome.mid(corte + 1));
        }
        q.Close();
    }
}

// Generates the same manifest twice with one generator, so the second run also shows that the
// gates are read again and not kept from the first.
TEST_F(LayoutMDFe, NotasTecnicasForaDeVigorNaoEscrevemSeusCampos)
{
    const QStringList sem = linhas(dbside::kDemoMDFeSimples);
    EXPECT_EQ(valor(sem, QStringLiteral("PIX_215")), QStringLiteral("<ausente>"));
    EXPECT_EQ(valor(sem, QStringLiteral("INDALTODESEMP_214")), QStringLiteral("<ausente>"));
    EXPECT_EQ(valor(sem, QStringLiteral("CODBANCO_191")), QStringLiteral("237"));
    EXPECT_EQ(valor(sem, QStringLiteral("NROCONTRATO_219")), QStringLiteral("<ausente>"));

    // The first list must be complete before this call, as the notes stay in force for the rest of
    // the test.
    notasEmVigor();
    const QStringList com = linhas(dbside::kDemoMDFeSimples);
    EXPECT_EQ(valor(com, QStringLiteral("PIX_215")), QStringLiteral("pix@litoral.com.br"));
    EXPECT_EQ(valor(com, QStringLiteral("INDALTODESEMP_214")), QStringLiteral("1"));
    EXPECT_EQ(valor(com, QStringLiteral("CODBANCO_191")), QStringLiteral("<ausente>")) << "a PIX key replaces the bank";
    EXPECT_EQ(valor(com, QStringLiteral("CNPJIPEF_193")), QStringLiteral("<ausente>"));
    EXPECT_EQ(valor(com, QStringLiteral("NROCONTRATO_219")), QStringLiteral("CT-2025-07"));
    EXPECT_EQ(valor(com, QStringLiteral("VCONTRATOGLOBAL_220")), QStringLiteral("150000.00"));
}

TEST_F(LayoutMDFe, GruposOpcionaisEArredondamentos)
{
    const QStringList l = linhas(dbside::kDemoMDFeCompleto);
    EXPECT_EQ(valor(l, QStringLiteral("QCARGA_75")), QStringLiteral("1250.5001")) << "the declared weight plus 0.0001";
    EXPECT_EQ(valor(l, QStringLiteral("QCT_70")), QStringLiteral("<ausente>")) << "a zero total is not written";
    // count compares whole lines and is case-sensitive, unlike valor, so the group markers here
    // must be spelled exactly as the generator writes them.
    EXPECT_EQ(l.count(QStringLiteral("incluirveicReboque")), 2) << "vehicles 2 and 4";
    EXPECT_LT(l.indexOf(QStringLiteral("PLACA_RODO_17=DEF4G56")), l.indexOf(QStringLiteral("PLACA_RODO_17=GHI7J89")));
    EXPECT_EQ(l.count(QStringLiteral("INCLUIRINFCONTRATANTE")), 0) << "a CIOT or a toll voucher suppresses the contracting party";
    EXPECT_EQ(l.count(QStringLiteral("incluirinfMunCarrega")), 2) << "Chapecó listed once";
    EXPECT_EQ(l.count(QStringLiteral("INCLUIRNAVER")), 2) << "a blank endorsement is not written";
    EXPECT_EQ(l.count(QStringLiteral("incluirComp")), 2) << "a component type the view does not know is left out";

    // A CIOT without the CNPJ of who registered it is no CIOT: the contracting party comes back
    // once the toll voucher goes too.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.MDFE_CIOT SET CNPJ_RESPONSAVEL_CIOT = NULL"));
    // Either a valid CIOT or a toll voucher is enough to keep the contracting party out, so both
    // have to go before the group can return. These edits stay in place for the generation after
    // them.
    db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.MDFE_VALE_PEDAGIO"));
    const QStringList sem = linhas(dbside::kDemoMDFeCompleto);
    EXPECT_EQ(sem.count(QStringLiteral("INCLUIRINFCIOT")), 0);
    EXPECT_EQ(sem.count(QStringLiteral("INCLUIRINFCONTRATANTE")), 1);

    // A document whose unloading city is unknown falls in no municipality block.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.MDFE_DOCUMENTO SET MUNICIPIO_DESCARREGAMENTO_ID = 999 WHERE ID_MDFE_DOCUMENTO = 4"));
    EXPECT_EQ(linhas(dbside::kDemoMDFeCompleto).count(QStringLiteral("incluirinfNF")), 0);
}

TEST_F(LayoutMDFe, DoisManifestosDoMesmoLoteLevamOMesmoNumero)
{
    // Each call moves the sequence on by one. A caller therefore takes the number once and hands
    // it to every manifest of the lot; asking again for the second manifest would give it another
    // lot.
    const double lote = tela.proximoNumeroLoteMDFe();
    EXPECT_EQ(tela.proximoNumeroLoteMDFe(), lote + 1);
    EXPECT_EQ(valor(linhas(dbside::kDemoMDFeCompleto), QStringLiteral("idLote")), QStringLiteral("7"));
    TMDFe a, b;
    a.id_mdfe = dbside::kDemoMDFeCompleto;
    b.id_mdfe = dbside::kDemoMDFeSimples;
    tela.gerarTX2MDFe(a, lote);
    tela.gerarTX2MDFe(b, lote);
    EXPECT_EQ(valor(a.MDFe, QStringLiteral("idLote")), QString::number(lote));
    EXPECT_EQ(valor(b.MDFe, QStringLiteral("idLote")), QString::number(lote));
}

TEST_F(LayoutMDFe, ChaveEmBrancoRecusaENaoGrava)
{
    // The old text is a sentinel that shows whether the refused run wrote anything. The literal 2
    // has to stay equal to kDemoMDFeSimples, through which the generation and the check below
    // address the row.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.MDFE SET CHAVE_ACESSO = NULL, ARQUIVO_TX2 = 'anterior' WHERE ID_MDFE = 2"));
    TMDFe mdfe;
    mdfe.id_mdfe = dbside::kDemoMDFeSimples;
    try {
        tela.gerarTX2MDFe(mdfe, 1);
        // Reached when nothing was thrown; it records the failure and returns from the test, so
        // the checks after the catch are skipped.
        FAIL() << "a blank key must stop the manifest";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Atenção! A Chave de acesso não foi gerada corretamente!");
    }
    EXPECT_EQ(coluna(dbside::kDemoMDFeSimples, "ARQUIVO_TX2"), QStringLiteral("anterior"));
    EXPECT_FALSE(tela.consultaMDFe(QStringLiteral("Q_TagsMDFe"))->Active()) << "the header query is closed on the way out";
}

} // namespace
} // namespace zorva::edoc_test
