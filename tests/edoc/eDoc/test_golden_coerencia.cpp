// The golden TX2 files hold documents the authority would accept, not only texts the layout
// writes: in every golden file of a CT-e, NF-e, NFC-e or MDF-e the access key passes its
// modulus-11 digit and carries the document's own tags (state, month of issue, issuer, model,
// series, number, emission mode, numeric code and check digit), every key it cites passes its
// digit, every CNPJ and CPF has the right check digits, and every total equals the sum of its
// items. The demo data and the fixtures the golden files come from are held to the same rules.
#include "dbside/routines/PkgCte.h"
#include "main/TestLocations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zorva::edoc_test {
namespace {

// One line of a TX2 text: its tag (upper case) and value.
struct Linha {
    QString tag;
    QString valor;
};

QList<Linha> lerTX2(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QList<Linha> linhas;
    for (const QString& linha : QString::fromUtf8(arquivo.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual > 0)
            linhas.append({linha.left(igual).toUpper(), linha.mid(igual + 1)});
        else if (!linha.isEmpty())
            linhas.append({linha.toUpper(), QString()});
    }
    return linhas;
}

QString primeiro(const QList<Linha>& linhas, const char* tag)
{
    for (const Linha& l : linhas)
        if (l.tag == QLatin1String(tag))
            return l.valor;
    return {};
}

int digitoCnpjCpf(const QString& corpo, int pesoInicial, int pesoMaximo)
{
    int soma = 0;
    int peso = pesoInicial;
    for (qsizetype i = corpo.size() - 1; i >= 0; --i) {
        soma += corpo.at(i).digitValue() * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool so(const QString& texto, qsizetype tamanho)
{
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    return texto.size() == tamanho && digitos.match(texto).hasMatch();
}

// Both check digits of a CNPJ (weights 2 to 9 from the right) or of a CPF (weights 2 up to 11).
bool documentoValido(const QString& d)
{
    if (so(d, 14))
        return digitoCnpjCpf(d.left(12), 2, 9) == d.at(12).digitValue() && digitoCnpjCpf(d.left(13), 2, 9) == d.at(13).digitValue();
    if (so(d, 11))
        return digitoCnpjCpf(d.left(9), 2, 11) == d.at(9).digitValue() && digitoCnpjCpf(d.left(10), 2, 11) == d.at(10).digitValue();
    return false;
}

// The issuer's document as a key carries it: a CNPJ, or a CPF after three zeros.
bool emissorDaChaveValido(const QString& chave)
{
    const QString emissor = chave.mid(6, 14);
    return documentoValido(emissor) || (emissor.startsWith(QLatin1String("000")) && documentoValido(emissor.mid(3)));
}

bool chaveValida(const QString& chave)
{
    return so(chave, 44) && dbside::pkg_cte::digitoChaveAcesso(chave.left(43)) == chave.at(43).digitValue();
}

// Where each document kind writes its key and the fields the key is made of.
struct Leiaute {
    const char* prefixo; // of the id tag's value, before the 44 digits
    const char* id;
    const char* uf;
    const char* emissao;
    const char* cnpj;
    const char* cpf;
    const char* modelo;
    const char* serie;
    const char* numero;
    const char* forma;
    const char* codigo;
    const char* digito;
};

const Leiaute kLeiautes[] = {
    {"NFE", "ID_A03", "CUF_B02", "DHEMI_B09", "CNPJ_C02", "CPF_C02A", "MOD_B06", "SERIE_B07", "NNF_B08", "TPEMIS_B22", "CNF_B03", "CDV_B23"},
    {"NFCE", "ID_A03", "CUF_B02", "DHEMI_B09", "CNPJ_C02", "CPF_C02A", "MOD_B06", "SERIE_B07", "NNF_B08", "TPEMIS_B22", "CNF_B03", "CDV_B23"},
    {"CTE", "ID_3", "CUF_5", "DHEMI_13", "CNPJ_95", "CPF_95", "MOD_10", "SERIE_11", "NCT_12", "TPEMIS_15", "CCT_6", "CDV_16"},
    {"MDFE", "ID_3", "CUF_5", "DHEMI_14", "CNPJ_26", "CPF_27", "MOD_8", "SERIE_9", "NMDF_10", "TPEMIS_15", "CMDF_11", "CDV_12"},
};

const Leiaute* leiauteDe(const QList<Linha>& linhas, QString& chave)
{
    for (const Leiaute& l : kLeiautes) {
        const QString id = primeiro(linhas, l.id);
        if (id.toUpper().startsWith(QLatin1String(l.prefixo)) && so(id.mid(int(qstrlen(l.prefixo))), 44)) {
            chave = id.mid(int(qstrlen(l.prefixo)));
            return &l;
        }
    }
    return nullptr;
}

// What the key's fields should hold: the tags of the document, each in its width.
void confereChave(const QList<Linha>& linhas, const Leiaute& l, const QString& chave)
{
    EXPECT_TRUE(chaveValida(chave)) << "check digit of " << chave.toStdString();
    auto campo = [&](const char* tag, int largura) { return primeiro(linhas, tag).rightJustified(largura, QLatin1Char('0')); };
    const QString emissao = primeiro(linhas, l.emissao);
    QString emissor = primeiro(linhas, l.cnpj);
    if (emissor.isEmpty())
        emissor = primeiro(linhas, l.cpf);
    const struct {
        const char* nome;
        QString naChave;
        QString nasTags;
    } partes[] = {
        {"state", chave.mid(0, 2), campo(l.uf, 2)},
        {"year and month of issue", chave.mid(2, 4), emissao.mid(2, 2) + emissao.mid(5, 2)},
        {"issuer", chave.mid(6, 14), emissor.rightJustified(14, QLatin1Char('0'))},
        {"model", chave.mid(20, 2), campo(l.modelo, 2)},
        {"series", chave.mid(22, 3), campo(l.serie, 3)},
        {"number", chave.mid(25, 9), campo(l.numero, 9)},
        {"emission mode", chave.mid(34, 1), campo(l.forma, 1)},
        {"numeric code", chave.mid(35, 8), campo(l.codigo, 8)},
        {"check digit", chave.mid(43, 1), campo(l.digito, 1)},
    };
    for (const auto& p : partes)
        EXPECT_EQ(p.naChave.toStdString(), p.nasTags.toStdString()) << p.nome << " in the key " << chave.toStdString();
}

// Every key the text cites (its own included) and every CNPJ and CPF it carries.
void confereDocumentos(const QList<Linha>& linhas)
{
    static const QRegularExpression tagDeChave(QStringLiteral("^(ID|CH|REF|CHAVE)"));
    static const QRegularExpression tagDeDocumento(QStringLiteral("^(CNPJ|CPF)"));
    for (const Linha& l : linhas) {
        if (l.valor.isEmpty())
            continue;
        if (tagDeChave.match(l.tag).hasMatch() && l.valor.size() >= 44 && so(l.valor.right(44), 44)) {
            const QString chave = l.valor.right(44);
            EXPECT_TRUE(chaveValida(chave)) << "check digit of " << l.tag.toStdString() << "=" << l.valor.toStdString();
            EXPECT_TRUE(emissorDaChaveValido(chave)) << "issuer in " << l.tag.toStdString() << "=" << l.valor.toStdString();
        }
        if (tagDeDocumento.match(l.tag).hasMatch()) {
            EXPECT_TRUE(documentoValido(l.valor)) << l.tag.toStdString() << "=" << l.valor.toStdString();
        }
    }
}

// The lines of each group opened by one of the keywords and closed by the other.
QList<QList<Linha>> grupos(const QList<Linha>& linhas, const char* abre, const char* fecha)
{
    QList<QList<Linha>> r;
    bool dentro = false;
    for (const Linha& l : linhas) {
        if (l.tag == QLatin1String(abre)) {
            r.append(QList<Linha>());
            dentro = true;
        } else if (l.tag == QLatin1String(fecha)) {
            dentro = false;
        } else if (dentro) {
            r.last().append(l);
        }
    }
    return r;
}

// A group of the kind "INCLUIRPARTE=<name>" ... "SALVARPARTE=<name>".
QList<QList<Linha>> partes(const QList<Linha>& linhas, const char* nome)
{
    QList<QList<Linha>> r;
    bool dentro = false;
    for (const Linha& l : linhas) {
        if (l.tag == QLatin1String("INCLUIRPARTE") && l.valor.toUpper() == QLatin1String(nome)) {
            r.append(QList<Linha>());
            dentro = true;
        } else if (l.tag == QLatin1String("SALVARPARTE")) {
            dentro = false;
        } else if (dentro) {
            r.last().append(l);
        }
    }
    return r;
}

double soma(const QList<QList<Linha>>& itens, const char* tag, const char* soQuando = nullptr)
{
    double total = 0;
    for (const QList<Linha>& item : itens)
        if (!soQuando || primeiro(item, soQuando) == QLatin1String("1"))
            for (const Linha& l : item)
                if (l.tag == QLatin1String(tag))
                    total += l.valor.toDouble();
    return total;
}

double numero(const QList<Linha>& linhas, const char* tag)
{
    return primeiro(linhas, tag).toDouble();
}

bool tem(const QList<Linha>& linhas, const char* tag)
{
    return std::any_of(linhas.begin(), linhas.end(), [&](const Linha& l) { return l.tag == QLatin1String(tag); });
}

void confereValor(const char* oQue, double esperado, double obtido)
{
    EXPECT_LT(std::abs(esperado - obtido), 0.005) << oQue << ": " << obtido << " where the items give " << esperado;
}

// The NF-e's and NFC-e's totals group against its items, the invoice total against its parts, the
// invoice against its duplicates and the payments against the invoice total.
void confereTotaisNFe(const QList<Linha>& linhas)
{
    const QList<QList<Linha>> itens = grupos(linhas, "INCLUIRITEM", "SALVARITEM");
    ASSERT_FALSE(itens.isEmpty());
    const struct {
        const char* total;
        const char* item;
        const char* soQuando;
    } somas[] = {
        {"VBC_W03", "VBC_N15", nullptr},           {"VICMS_W04", "VICMS_N17", nullptr},
        {"VICMSDESON_W04A", "VICMSDESON_N28A", nullptr}, {"VFCP_W04H", "VFCP_N17C", nullptr},
        {"VFCPUFDEST_W04C", "VFCPUFDEST_NA13", nullptr}, {"VICMSUFDEST_W04E", "VICMSUFDEST_NA15", nullptr},
        {"VICMSUFREMET_W04G", "VICMSUFREMET_NA17", nullptr}, {"VBCST_W05", "VBCST_N21", nullptr},
        {"VST_W06", "VICMSST_N23", nullptr},        {"VFCPST_W06A", "VFCPST_N23D", nullptr},
        {"VFCPSTRET_W06B", "VFCPSTRET_N27D", nullptr}, {"VPROD_W07", "VPROD_I11", "INDTOT_I17B"},
        {"VFRETE_W08", "VFRETE_I15", nullptr},      {"VSEG_W09", "VSEG_I16", nullptr},
        {"VDESC_W10", "VDESC_I17", nullptr},        {"VII_W11", "VII_P04", nullptr},
        {"VIPI_W12", "VIPI_O14", nullptr},          {"VPIS_W13", "VPIS_Q09", nullptr},
        {"VCOFINS_W14", "VCOFINS_S11", nullptr},    {"VOUTRO_W15", "VOUTRO_I17A", nullptr},
        {"VTOTTRIB_W16A", "VTOTTRIB_M02", nullptr},
    };
    for (const auto& s : somas)
        if (tem(linhas, s.total))
            confereValor(s.total, soma(itens, s.item, s.soQuando), numero(linhas, s.total));

    const double vNF = numero(linhas, "VPROD_W07") - numero(linhas, "VDESC_W10") - numero(linhas, "VICMSDESON_W04A")
                       + numero(linhas, "VST_W06") + numero(linhas, "VFCPST_W06A") + numero(linhas, "VFRETE_W08")
                       + numero(linhas, "VSEG_W09") + numero(linhas, "VOUTRO_W15") + numero(linhas, "VII_W11")
                       + numero(linhas, "VIPI_W12") + numero(linhas, "VIPIDEVOL_W12A");
    confereValor("VNF_W16", vNF, numero(linhas, "VNF_W16"));

    const QList<QList<Linha>> cobranca = grupos(linhas, "INCLUIRCOBRANCA", "SALVARCOBRANCA");
    for (const QList<Linha>& fatura : cobranca)
        if (tem(fatura, "VLIQ_Y06")) {
            confereValor("VLIQ_Y06", numero(fatura, "VORIG_Y04") - numero(fatura, "VDESC_Y05"), numero(fatura, "VLIQ_Y06"));
            if (cobranca.size() > 1)
                confereValor("VLIQ_Y06", soma(cobranca, "VDUP_Y10"), numero(fatura, "VLIQ_Y06"));
        }

    const QList<QList<Linha>> pagamentos = partes(linhas, "YA");
    if (!pagamentos.isEmpty() && primeiro(pagamentos.first(), "TPAG_YA02") != QLatin1String("90"))
        confereValor("VPAG_YA03 less VTROCO_YA09", numero(linhas, "VNF_W16"), soma(pagamentos, "VPAG_YA03") - soma(pagamentos, "VTROCO_YA09"));
}

// The CT-e's service value against its components, its invoice against its duplicates.
void confereTotaisCTe(const QList<Linha>& linhas)
{
    const QList<QList<Linha>> componentes = grupos(linhas, "INCLUIRCOMP", "SALVARCOMP");
    if (!componentes.isEmpty())
        confereValor("VTPREST_228", soma(componentes, "VCOMP_232"), numero(linhas, "VTPREST_228"));
    if (tem(linhas, "VLIQ_640"))
        confereValor("VLIQ_640", numero(linhas, "VORIG_638") - numero(linhas, "VDESC_639"), numero(linhas, "VLIQ_640"));
}

// The MDF-e's counts against the documents it lists, the contract value against its components.
void confereTotaisMDFe(const QList<Linha>& linhas)
{
    const auto conta = [&](const char* tag) {
        return double(std::count_if(linhas.begin(), linhas.end(), [&](const Linha& l) { return l.tag == QLatin1String(tag); }));
    };
    for (const auto& [total, documento] : {std::pair{"QCTE_69", "CHCTE_49"}, {"QNFE_71", "CHNFE_58"}, {"QNF_72", "NNF_63"}})
        if (tem(linhas, total) || conta(documento) > 0)
            confereValor(total, conta(documento), numero(linhas, total));
    for (const QList<Linha>& pagamento : grupos(linhas, "INCLUIRINFPAG", "SALVARINFPAG"))
        if (tem(pagamento, "VCONTRATO_189"))
            confereValor("VCONTRATO_189", soma(grupos(linhas, "INCLUIRCOMP", "SALVARCOMP"), "VCOMP_195"),
                         numero(pagamento, "VCONTRATO_189"));
}

QStringList arquivosGolden()
{
    QStringList r;
    QDirIterator it(zorva::test::location("EDOC_GOLDEN_DIR"), {QStringLiteral("*.tx2")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    r.sort();
    return r;
}

TEST(GoldenCoerente, ChavesDocumentosETotaisComoAAutoridadeConfere)
{
    const QStringList arquivos = arquivosGolden();
    int documentos = 0;
    for (const QString& caminho : arquivos) {
        const QString nome = QDir(zorva::test::location("EDOC_GOLDEN_DIR")).relativeFilePath(caminho);
        SCOPED_TRACE(nome.toStdString());
        const QList<Linha> linhas = lerTX2(caminho);
        ASSERT_FALSE(linhas.isEmpty());
        confereDocumentos(linhas);
        QString chave;
        const Leiaute* leiaute = leiauteDe(linhas, chave);
        if (!leiaute) {
            // Only a CF-e SAT text has no key of its own: the equipment makes it.
            EXPECT_TRUE(tem(linhas, "SIGNAC_B12")) << "no access key";
            continue;
        }
        ++documentos;
        confereChave(linhas, *leiaute, chave);
        const QLatin1String tipo(leiaute->prefixo);
        if (tipo == QLatin1String("CTE"))
            confereTotaisCTe(linhas);
        else if (tipo == QLatin1String("MDFE"))
            confereTotaisMDFe(linhas);
        else
            confereTotaisNFe(linhas);
    }
    EXPECT_GE(documentos, 15) << "golden files of CT-e, NF-e, NFC-e and MDF-e";
}

// The checks above refuse what they should: a wrong digit, a key of another document, a total
// that is not the sum of its items.
TEST(GoldenCoerente, AsConferenciasRecusamOQueAAutoridadeRecusaria)
{
    EXPECT_TRUE(documentoValido(QStringLiteral("11222333000181")));
    EXPECT_FALSE(documentoValido(QStringLiteral("99888777000166")));
    EXPECT_TRUE(documentoValido(QStringLiteral("12345678909")));
    EXPECT_FALSE(documentoValido(QStringLiteral("12345678900")));
    EXPECT_FALSE(documentoValido(QStringLiteral("1234000101")));
    EXPECT_TRUE(chaveValida(QStringLiteral("42250111222333000181570010000001231000001231")));
    EXPECT_FALSE(chaveValida(QStringLiteral("42250111222333000181570010000001231000001234")));

    const QList<Linha> nfe{{"ID_A03", "NFe42250311222333000181550010000050011000070071"},
                           {"CUF_B02", "42"}, {"CNF_B03", "00007007"}, {"MOD_B06", "55"}, {"SERIE_B07", "1"},
                           {"NNF_B08", "5001"}, {"DHEMI_B09", "2025-03-10T10:15:00-03:00"}, {"TPEMIS_B22", "1"},
                           {"CDV_B23", "1"}, {"CNPJ_C02", "11222333000181"}};
    QString chave;
    const Leiaute* l = leiauteDe(nfe, chave);
    ASSERT_TRUE(l);
    confereChave(nfe, *l, chave);
    QList<Linha> outra = nfe;
    outra[2].valor = QStringLiteral("00007008");
    EXPECT_NONFATAL_FAILURE(confereChave(outra, *l, chave), "numeric code");

    const QList<Linha> totais{{"VBC_W03", "1000.00"}, {"VPROD_W07", "1300.00"}, {"VNF_W16", "1300.00"},
                              {"INCLUIRITEM", ""}, {"VPROD_I11", "1000.00"}, {"INDTOT_I17B", "1"}, {"VBC_N15", "1000.00"}, {"SALVARITEM", ""},
                              {"INCLUIRITEM", ""}, {"VPROD_I11", "300.00"}, {"INDTOT_I17B", "1"}, {"VBC_N15", "300.00"}, {"SALVARITEM", ""}};
    EXPECT_NONFATAL_FAILURE(confereTotaisNFe(totais), "VBC_W03");
}

} // namespace
} // namespace zorva::edoc_test
