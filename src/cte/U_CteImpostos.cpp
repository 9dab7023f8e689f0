/*
 * Computes the ICMS, PIS/COFINS and DIFAL values of a CT-e row and decides which tax controls
 * accept typing. The lookups fill plain structs seeded from the row, and the Aplica functions for
 * ICMS and PIS/COFINS write those structs back. The Configura functions read the type of a tax
 * situation, clear what it does not admit, recompute the tax and return control states, which
 * AplicaEstadosCampos then puts on a form. Nothing is remembered between calls: everything passes
 * through the row, so a situation must be in the row before the Configura functions are asked
 * about it.
 */
#include "U_CteImpostos.h"

#include "shell/U_FuncoesBD.h"
#include "shell/U_Rotinas.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Control.h"

#include <QWidget>
#include <cmath>
#include <stdexcept>

namespace zorva {

namespace {

using ui::clInactiveBorder;
using ui::clMenu;
using ui::clWindow;

// Kept as text because the leading zero is part of the code.
const QString kSituacaoSimples = QStringLiteral("090");

// Both kinds of rule read the same four values, from the start state's variant (1) or from the
// rule itself (2); the outer query puts the CT-e's category before every category, then 1 before 2.
const QString kRegrasICMS = QStringLiteral(
    "SELECT R.CFOP, R.CST, R.ALIQUOTA, R.ALIQUOTA_REDUCAO,\n"
    "       ST.DESCRICAO DESCSITUACAOTRIBUTARIAICMS, NAT.NOME DESCNATUREZAOPERACAO\n"
    "  FROM (SELECT O.CODIGO_NATUREZA_OPERACAO CFOP, O.CODIGO_SITUACAO_TRIBUTARIA CST, O.ALIQUOTA,\n"
    "               O.ALIQUOTA_REDUCAO, P.ID_CATEGORIA_CTE, 1 REGRA\n"
    "          FROM ZORVA_FIS.CTE_PARAMETRO_ICMS_ORIGEM O\n"
    "          JOIN ZORVA_FIS.CTE_PARAMETRO_ICMS P ON P.ID_CTE_PARAMETRO_ICMS = O.ID_CTE_PARAMETRO_ICMS\n"
    "         WHERE P.ID_ENTIDADE = :ID_ENTIDADE AND P.UF_DESTINATARIO = :UF_FINAL\n"
    "           AND (P.ID_CATEGORIA_CTE = :ID_CATEGORIA OR P.ID_CATEGORIA_CTE IS NULL)\n"
    "           AND O.UF_ORIGEM = :UF_INICIAL\n"
    "        UNION ALL\n"
    "        SELECT P.CODIGO_NATUREZA_OPERACAO, P.CODIGO_SITUACAO_TRIBUTARIA, P.ALIQUOTA,\n"
    "               P.ALIQUOTA_REDUCAO, P.ID_CATEGORIA_CTE, 2\n"
    "          FROM ZORVA_FIS.CTE_PARAMETRO_ICMS P\n"
    "         WHERE P.ID_ENTIDADE = :ID_ENTIDADE AND P.UF_DESTINATARIO = :UF_FINAL\n"
    "           AND (P.ID_CATEGORIA_CTE = :ID_CATEGORIA OR P.ID_CATEGORIA_CTE IS NULL)) R\n"
    "  LEFT JOIN ZORVA_FIS.SITUACAO_TRIBUTARIA ST ON ST.CODIGO_SITUACAO_TRIBUTARIA = R.CST\n"
    "  LEFT JOIN ZORVA_MAT.NATUREZA_OPERACAO NAT ON NAT.CODIGO_NATUREZA_OPERACAO = R.CFOP\n"
    " ORDER BY CASE WHEN R.ID_CATEGORIA_CTE IS NULL THEN 1 ELSE 0 END, R.REGRA");

bool editando(const db::Dataset& cte)
{
    // Active is tested first, so the state of a closed dataset is not asked for.
    return cte.Active() && db::IsEditState(cte.State());
}

db::Field& campo(const db::Dataset& cte, const char* nome)
{
    return cte.FieldByName(QLatin1String(nome));
}

// Writes a computed amount only when it differs from the field's: rewriting the same amount
// would mark a CT-e that was merely opened as changed.
void defineValor(db::Field& campo, double valor)
{
    // An empty field counts as equal to 0, so a computed 0 leaves it empty. The tolerance absorbs
    // binary noise yet is far below a cent: 10.00 against 10.01 is written, 10.00 against
    // 10.0000000001 is not.
    const bool igual = campo.IsNull() ? valor == 0 : std::fabs(campo.AsFloat() - valor) < 0.000001;
    if (!igual)
        campo.SetAsFloat(valor);
}

void zera(db::Dataset& cte, std::initializer_list<const char*> nomes)
{
    // Going through defineValor keeps empty columns empty and leaves a row whose amounts are
    // already 0 unmarked.
    for (const char* nome : nomes)
        defineValor(campo(cte, nome), 0);
}

// The two type codes of an ICMS situation, both 0 when the situation does not exist.
struct TipoSituacao {
    // Only 1 counts as taxed in ConfiguraCamposICMS; every other value locks rate and reduction.
    int tributacao = 0;
    // 0 means the situation admits no reduction, even when it is taxed.
    int reducao = 0;
};

TipoSituacao tipoSituacaoICMS(db::Connection& conexao, const QString& situacao)
{
    // NVL gives a situation without type codes the same zeros as a missing one, so both end up in
    // the untaxed branch of ConfiguraCamposICMS.
    db::Query q(conexao, QStringLiteral("SELECT NVL(CODIGO_TIPO_TRIBUTACAO, 0), NVL(CODIGO_TIPO_REDUCAO, 0)\n"
                                        "  FROM ZORVA_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = :CST"));
    q.bind(QStringLiteral("CST"), situacao);
    q.exec();
    if (!q.next())
        return {};
    return {q.value(0).toInt(), q.value(1).toInt()};
}

int tipoSituacaoPisCofins(db::Connection& conexao, const QString& situacao)
{
    // A null type converts to 0, which lies outside the 1 to 3 that ConfiguraCamposPisCofins
    // recognises.
    return db::Query::scalar(conexao,
                             QStringLiteral("SELECT CODIGO_TIPO_TRIBUTACAO FROM ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS\n"
                                            " WHERE CODIGO_SITUACAO_PIS_COFINS = :CST"),
                             {{QStringLiteral("CST"), situacao}})
        .toInt();
}

bool simplesNacional(const db::Dataset& cte)
{
    return campo(cte, "ICMS_SIMPLES_NACIONAL").AsInteger() == 1;
}

EstadoCampo editavel(const char* controle)
{
    return {QLatin1String(controle), true, clWindow};
}

// Like editavel, leaves PorHabilitacao at false, so the state is applied through read-only and
// colour and the control itself stays enabled.
EstadoCampo bloqueado(const char* controle, ui::TColor cor = clInactiveBorder)
{
    return {QLatin1String(controle), false, cor};
}

EstadoCampo conforme(const char* controle, bool pode, ui::TColor corBloqueado = clInactiveBorder)
{
    // The colour passed in matters only for the locked case; a typable control gets the window
    // colour.
    return pode ? editavel(controle) : bloqueado(controle, corBloqueado);
}

// Reads by position, so the indexes must follow the outer SELECT of kRegrasICMS: 0 CFOP, 1
// situation, 2 rate, 3 reduction, 4 situation text, 5 CFOP text. A column added or moved there has
// to be matched here.
void aplicaRegraEncontrada(const db::Query& regra, int vSimplesNacional, DadosICMS& dados)
{
    dados.Cfop = regra.value(0).toDouble();
    dados.DescNatureza = regra.value(5).toString();
    // Under Simples Nacional the situation, rate and reduction were already fixed by
    // BuscaDadosICMS and must not be overwritten by the rule's.
    if (vSimplesNacional == 1)
        return;
    dados.CSTICMS = regra.value(1).toString();
    dados.Aliquota = regra.value(2).toDouble();
    dados.Reducao = regra.value(3).toDouble();
    dados.DescSituacao = regra.value(4).toString();
}

} // namespace

void BuscaDadosICMS(db::Connection& conexao, int vSimplesNacional, double vIdEntidade, double vIdCategoria,
                    const QString& vUFInicial, const QString& vUFFinal, DadosICMS& dados)
{
    // Done before the end state is tested, so a Simples Nacional CT-e gets its situation and zero
    // rates even while the end state is still blank.
    if (vSimplesNacional == 1) {
        dados.CSTICMS = kSituacaoSimples;
        dados.DescSituacao = BuscaValorCampo(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"), QStringLiteral("DESCRICAO"),
                                             QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"), {}, kSituacaoSimples)
                                 .toString();
        dados.Aliquota = 0;
        dados.Reducao = 0;
    }
    if (vUFFinal.trimmed().isEmpty())
        return;
    db::Query regras(conexao, kRegrasICMS);
    regras.bind(QStringLiteral("ID_ENTIDADE"), vIdEntidade);
    regras.bind(QStringLiteral("ID_CATEGORIA"), vIdCategoria);
    regras.bind(QStringLiteral("UF_INICIAL"), vUFInicial);
    regras.bind(QStringLiteral("UF_FINAL"), vUFFinal);
    regras.exec();
    // Only the first row is used, which makes the ORDER BY of the statement decide. A plain rule
    // of the CT-e's category sorts as (0, 2) and so beats a start state variant for every
    // category, (1, 1). With no row, dados keeps what it held.
    if (regras.next())
        aplicaRegraEncontrada(regras, vSimplesNacional, dados);
}

void AplicaRegraICMS(db::Dataset& cte, bool vAtualizar)
{
    // vAtualizar lifts only the test for a filled situation; a row that is not being edited is
    // left alone in either case.
    if (!editando(cte) || (!campo(cte, "ICMS_CST").AsString().trimmed().isEmpty() && !vAtualizar))
        return;
    // Filled by position, so the order must match the members of DadosICMS. Starting from the
    // row's own values means that writing all six back below changes nothing the lookup did not
    // set.
    DadosICMS dados{campo(cte, "CFOP").AsFloat(),
                    campo(cte, "ICMS_CST").AsString(),
                    campo(cte, "ICMS_ALIQUOTA").AsFloat(),
                    campo(cte, "ICMS_ALIQUOTA_REDUCAO").AsFloat(),
                    campo(cte, "NOME_CFOP").AsString(),
                    campo(cte, "DESCRICAO_SITUACAO_TRIBUTARIA").AsString()};
    BuscaDadosICMS(cte.GetConnection(), simplesNacional(cte) ? 1 : 0, campo(cte, "EMITENTE_ID_ENTIDADE").AsFloat(),
                   campo(cte, "ID_CATEGORIA_CTE").AsFloat(), campo(cte, "CIDADE_INICIO_PRESTACAO_UF").AsString(),
                   campo(cte, "CIDADE_FINAL_PRESTACAO_UF").AsString(), dados);
    // A null variant empties the column instead of storing 0 as a CFOP.
    campo(cte, "CFOP").SetValue(dados.Cfop == 0 ? QVariant() : QVariant(dados.Cfop));
    campo(cte, "ICMS_CST").SetAsString(dados.CSTICMS);
    campo(cte, "ICMS_ALIQUOTA").SetAsFloat(dados.Aliquota);
    campo(cte, "ICMS_ALIQUOTA_REDUCAO").SetAsFloat(dados.Reducao);
    campo(cte, "NOME_CFOP").SetAsString(dados.DescNatureza);
    campo(cte, "DESCRICAO_SITUACAO_TRIBUTARIA").SetAsString(dados.DescSituacao);
}

void BuscaDadosPISCOFINS(db::Connection& conexao, double vIdEntidade, double vValorPrestacao, DadosPisCofins& dados)
{
    if (!dados.CSTPISCOFINS.trimmed().isEmpty())
        return;
    db::Query transportadora(conexao, QStringLiteral(
        "SELECT SITUACAO_TRIBUTARIA_PIS_COFINS, NVL(ALIQUOTA_PIS, 0), NVL(ALIQUOTA_COFINS, 0)\n"
        "  FROM ZORVA_VEN.TRANSPORTADORA\n"
        " WHERE GERAR_CONHECIMENTO_TRANSPORTE = 1 AND ID_ENTIDADE = :ID_ENTIDADE\n"
        " ORDER BY SEQUENCIAL_TRANSPORTADORA"));
    transportadora.bind(QStringLiteral("ID_ENTIDADE"), vIdEntidade);
    transportadora.exec();
    // Several carrier rows may belong to one entity; the one with the lowest
    // SEQUENCIAL_TRANSPORTADORA is taken. Without any, dados stays as passed and its blank
    // situation tells AplicaPisCofins to write nothing.
    if (!transportadora.next())
        return;
    dados.CSTPISCOFINS = transportadora.value(0).toString();
    dados.AliquotaPis = transportadora.value(1).toDouble();
    dados.AliquotaCofins = transportadora.value(2).toDouble();
    dados.BasePis = dados.BaseCofins = ArredondaCasas(2, vValorPrestacao);
    // A total of 0 or less keeps its rounded amount as base but yields no tax. A total of 1000.00
    // at a PIS rate of 1.65 gives 16.50.
    dados.ValorPis = dados.ValorCofins = 0;
    if (vValorPrestacao > 0) {
        dados.ValorPis = ValorImposto(dados.BasePis, dados.AliquotaPis);
        dados.ValorCofins = ValorImposto(dados.BaseCofins, dados.AliquotaCofins);
    }
}

void AplicaPisCofins(db::Dataset& cte)
{
    if (!editando(cte) || !campo(cte, "SITUACAO_TRIBUTARIA_PIS_COFINS").AsString().trimmed().isEmpty())
        return;
    // The situation starts empty because BuscaDadosPISCOFINS returns at once when it is filled;
    // the guard above has already shown the row's to be blank. The other values follow the member
    // order of DadosPisCofins.
    DadosPisCofins dados{{},
                         campo(cte, "ALIQUOTA_PIS").AsFloat(),
                         campo(cte, "ALIQUOTA_COFINS").AsFloat(),
                         campo(cte, "BASE_CALCULO_PIS").AsFloat(),
                         campo(cte, "BASE_CALCULO_COFINS").AsFloat(),
                         campo(cte, "VALOR_PIS").AsFloat(),
                         campo(cte, "VALOR_COFINS").AsFloat()};
    BuscaDadosPISCOFINS(cte.GetConnection(), campo(cte, "EMITENTE_ID_ENTIDADE").AsFloat(),
                        campo(cte, "VALOR_PRESTACAO_SERVICO_TOTAL").AsFloat(), dados);
    // Blank when no carrier was found or when the carrier has no situation; in both cases the row
    // keeps its rates, bases and values.
    if (dados.CSTPISCOFINS.trimmed().isEmpty())
        return;
    campo(cte, "SITUACAO_TRIBUTARIA_PIS_COFINS").SetAsString(dados.CSTPISCOFINS);
    campo(cte, "ALIQUOTA_PIS").SetAsFloat(dados.AliquotaPis);
    campo(cte, "ALIQUOTA_COFINS").SetAsFloat(dados.AliquotaCofins);
    campo(cte, "BASE_CALCULO_PIS").SetAsFloat(dados.BasePis);
    campo(cte, "BASE_CALCULO_COFINS").SetAsFloat(dados.BaseCofins);
    campo(cte, "VALOR_PIS").SetAsFloat(dados.ValorPis);
    campo(cte, "VALOR_COFINS").SetAsFloat(dados.ValorCofins);
}

// The control states are worked out for a row in any state, while the writes depend on escreve, so
// a CT-e opened only for viewing still gets its fields locked properly. The type is looked up from
// the argument, not from ICMS_CST, so the caller can pass a situation the row does not hold yet.
EstadosCampos ConfiguraCamposICMS(db::Dataset& cte, const QString& situacao)
{
    const bool escreve = editando(cte);
    EstadosCampos estados{conforme("edtImpBaseCalculo", campo(cte, "TIPO_CTE").AsInteger() == 1, clMenu)};
    const TipoSituacao tipo = tipoSituacaoICMS(cte.GetConnection(), situacao);
    // With ORIGEM "I" or a non-zero FECHADO the base-zero box stays disabled whatever the
    // situation.
    const bool baseZeroFixa = campo(cte, "ORIGEM").AsString() == u"I" || campo(cte, "FECHADO").AsInteger() != 0;
    // The last member makes AplicaEstadosCampos enable or disable the box; the colour given here
    // is then not used.
    estados.push_back({QStringLiteral("ckbICMS_BASE_ZERO"), !baseZeroFixa && tipo.tributacao != 1, clWindow, true});
    if (tipo.tributacao == 1) {
        estados.push_back(editavel("edtImpAliquota"));
        estados.push_back(conforme("edtImpAliquotaReducao", tipo.reducao != 0));
        if (escreve && tipo.reducao == 0)
            zera(cte, {"ICMS_ALIQUOTA_REDUCAO"});
        // A taxed situation disables the base-zero box, so a mark left from an earlier situation
        // has to be removed here, as the user no longer can.
        if (escreve)
            defineValor(campo(cte, "ICMS_BASE_ZERO"), 0);
    } else {
        estados.push_back(bloqueado("edtImpAliquota"));
        estados.push_back(bloqueado("edtImpAliquotaReducao"));
        if (escreve)
            zera(cte, {"ICMS_BASE_CALCULO", "ICMS_ALIQUOTA", "ICMS_ALIQUOTA_REDUCAO", "ICMS_VALOR"});
    }
    // The situation stays typable whatever its type, so that a situation without taxation can be
    // left again; only Simples Nacional fixes it.
    estados.push_back(conforme("edtImpSituacaoTributaria", !simplesNacional(cte)));
    // Must come after the clearing above: an untaxed situation then has base and rate 0 and gets a
    // value of 0. A taxed one with base 1000.00 and rate 12 gets 120.00.
    if (escreve)
        defineValor(campo(cte, "ICMS_VALOR"),
                    ValorImposto(campo(cte, "ICMS_BASE_CALCULO").AsFloat(), campo(cte, "ICMS_ALIQUOTA").AsFloat()));
    return estados;
}

EstadosCampos ConfiguraCamposPisCofins(db::Dataset& cte, const QString& situacao)
{
    const bool escreve = editando(cte);
    const int tipo = tipoSituacaoPisCofins(cte.GetConnection(), situacao);
    EstadosCampos estados;
    // For any other type no entry is added, so AplicaEstadosCampos does not touch the situation
    // control.
    if (tipo >= 1 && tipo <= 3)
        estados.push_back(editavel("edtCodigoSituacaoPisCofins"));
    estados.push_back(conforme("edtAliquotaPis", tipo == 1));
    estados.push_back(conforme("edtAliquotaCofins", tipo == 1));
    // Only type 1 carries rates and values. Types 2 and 3 lose those but keep their bases; the
    // remaining types lose the bases too, in the next step.
    if (escreve && tipo != 1)
        zera(cte, {"ALIQUOTA_PIS", "VALOR_PIS", "ALIQUOTA_COFINS", "VALOR_COFINS"});
    if (escreve && tipo != 1 && tipo != 2 && tipo != 3)
        zera(cte, {"BASE_CALCULO_PIS", "BASE_CALCULO_COFINS"});
    if (escreve) {
        // Read after the clearing, so types other than 1 compute 0 here and the cleared values are
        // not brought back.
        const double base = campo(cte, "BASE_CALCULO_PIS").AsFloat();
        defineValor(campo(cte, "VALOR_PIS"), ValorImposto(base, campo(cte, "ALIQUOTA_PIS").AsFloat()));
        defineValor(campo(cte, "VALOR_COFINS"), ValorImposto(base, campo(cte, "ALIQUOTA_COFINS").AsFloat()));
    }
    return estados;
}

EstadosCampos SimplesNacionalAlterado(db::Dataset& cte)
{
    const bool livre = !simplesNacional(cte);
    EstadosCampos estados{conforme("edtImpSituacaoTributaria", livre, clMenu), conforme("edtImpAliquota", livre, clMenu),
                          conforme("edtImpAliquotaReducao", livre, clMenu)};
    // The lookup starts from the row's current values. When the box is unmarked and no rule
    // matches, the row therefore keeps the situation, rate and reduction that Simples Nacional had
    // set.
    AplicaRegraICMS(cte, true);
    return estados;
}

void AplicaEstadosCampos(QObject* tela, const EstadosCampos& estados)
{
    for (const EstadoCampo& estado : estados) {
        auto* widget = qobject_cast<QWidget*>(ui::FindComponent(tela, estado.Controle));
        ui::TControl* controle = widget ? ui::controlOf(widget) : nullptr;
        // Reached when the name is not found, when it is not a widget, and when the widget has no
        // TControl behind it. Controls earlier in the list have already been set by then.
        if (!controle)
            throw std::logic_error("the form has no tax control " + estado.Controle.toStdString());
        if (estado.PorHabilitacao) {
            widget->setEnabled(estado.Editavel);
            continue;
        }
        controle->setReadOnly(!estado.Editavel);
        controle->setColor(estado.Cor);
    }
}

double RedondaValores(double Vr, quint8 Casas)
{
    return ArredondaCasas(Casas, Vr);
}

double BaseSemReducao(double base, double reducao)
{
    // At 100 the division below would be by zero, and above it the quotient would change sign.
    if (reducao <= 0 || reducao >= 100)
        return base;
    // The reduction's cents were rounded: of the amounts around the quotient, the one that
    // reduces to the base.
    const double estimada = RedondaValores(base / (1 - reducao / 100), 2);
    // Each candidate is reduced the way AtualizaICMSReducao does it. Base 8.37 with 20 percent:
    // 8.37 / 0.8 = 10.4625, estimated as 10.46; its reduction is 2.09 and 10.46 - 2.09 = 8.37, so
    // 10.46 is returned. The estimate is tried first and wins over its neighbours.
    for (const double candidata : {estimada, estimada - 0.01, estimada + 0.01}) {
        const double reduzida = candidata - RedondaValores(candidata * reducao / 100, 2);
        // Half a cent of tolerance compares the amounts as cents despite binary fractions.
        if (std::fabs(reduzida - base) < 0.005)
            return RedondaValores(candidata, 2);
    }
    return estimada;
}

void AtualizaICMSReducao(db::Dataset& cte, double reducaoNaBase)
{
    db::Field& base = campo(cte, "ICMS_BASE_CALCULO");
    // reducaoNaBase must be the percentage already taken off the stored base, not the new one.
    // Base 80.00 with 20 given back is 100.00; a new reduction of 30 then leaves 70.00, where
    // reducing the stored base directly would leave 56.00.
    const double integral = BaseSemReducao(base.AsFloat(), reducaoNaBase);
    const double reducao = RedondaValores(integral * campo(cte, "ICMS_ALIQUOTA_REDUCAO").AsFloat() / 100, 2);
    defineValor(base, RedondaValores(integral - reducao, 2));
}

double ValorImposto(double base, double aliquota)
{
    // Rounded once, after the division: 1234.56 at 12 gives 148.1472, stored as 148.15.
    return ArredondaCasas(2, base * aliquota / 100);
}

bool CampoAlterado(const db::Field& campo)
{
    const db::DatasetState estado = campo.DataSet().State();
    // An inserted row has no earlier saved value to compare with, so each of its fields counts as
    // changed, even one nobody typed in.
    return estado == db::DatasetState::Insert
        || (estado == db::DatasetState::Edit && campo.Value() != campo.OldValue());
}

void AtualizaValorPisCofins(db::Dataset& cte, const QString& aliquota, const QString& valor)
{
    const db::Field& taxa = cte.FieldByName(aliquota);
    const double base = campo(cte, "BASE_CALCULO_PIS").AsFloat();
    // CampoAlterado is false outside insert and edit, so this also keeps rows that are only being
    // viewed from being written. An emptied rate leaves the previous value standing.
    if (taxa.IsNull() || !CampoAlterado(taxa) || base <= 0)
        return;
    cte.FieldByName(valor).SetAsFloat(ValorImposto(base, taxa.AsFloat()));
}

bool AtualizaPartilhaDifal(db::Dataset& cte)
{
    // Only ORIGEM "M" is handled; true here means there is nothing to tell the user, not that a
    // share was found.
    if (!editando(cte) || campo(cte, "ORIGEM").AsString() != u"M")
        return true;
    if (campo(cte, "DIFA_ALIQUOTA_UF_DESTINO").AsFloat() <= 0) {
        zera(cte, {"DIFA_PERCENTUAL_PARTILHA", "DIFA_PERCENTUAL_COMBATE_POBRE", "DIFA_ALIQUOTA_REDUCAO_UF_DEST"});
        return true;
    }
    // The subquery picks the newest year not after the database's own: with rows for 2016 and
    // 2018, a current year of 2017 uses 2016. If no year qualifies, its MAX is null and no row
    // comes back.
    db::Query partilha(cte.GetConnection(), QStringLiteral(
        "SELECT NVL(PERC_ALIQUOTA_DESTINO, 0) FROM ZORVA_FIS.ICMS_TRANSITORIO\n"
        " WHERE ANO_BASE = (SELECT MAX(ANO_BASE) FROM ZORVA_FIS.ICMS_TRANSITORIO\n"
        "                    WHERE ANO_BASE <= TO_NUMBER(TO_CHAR(SYSDATE, 'YYYY')))"));
    partilha.exec();
    const bool encontrada = partilha.next();
    // The share is overwritten even when nothing was found, so one from an earlier rate does not
    // linger. A year whose percentage is empty also gives 0 but still returns true.
    campo(cte, "DIFA_PERCENTUAL_PARTILHA").SetAsFloat(encontrada ? partilha.value(0).toDouble() : 0);
    return encontrada;
}

} // namespace zorva
