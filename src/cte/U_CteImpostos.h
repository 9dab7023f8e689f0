#pragma once
// The tax rules of a CT-e: the ICMS rule of the issuer for the service's states and category, the
// PIS/COFINS defaults of the issuing carrier, and which tax fields the user may type for a given
// tax situation. Every function works on the CT-e row of the console's list (the editor's
// MainTable) and writes only while that row is in edit or insert state, which is how the editor
// holds it; the rule tables are read on the dataset's own connection.
//
//     AplicaPisCofins(cte);                                   // page "Impostos" shown
//     AplicaRegraICMS(cte, false);
//     AplicaEstadosCampos(editor, ConfiguraCamposICMS(cte, cte.FieldByName("ICMS_CST").AsString()));
#include "platform/ui/Colors.h"

#include <QString>
#include <vector>

class QObject;

namespace zorva::db {
class Connection;
class Dataset;
class Field;
} // namespace zorva::db

namespace zorva {

// The ICMS values a rule gives. Passed in with the CT-e's current values: whatever the lookup
// does not set stays as passed.
struct DadosICMS {
    double Cfop = 0;
    QString CSTICMS;
    double Aliquota = 0;
    double Reducao = 0;
    QString DescNatureza;
    QString DescSituacao;
};

// The ICMS rule of the issuer for the end state. A rule of the CT-e's own category beats one for
// every category, and within each the rule's variant for the start state beats the rule itself.
// Under Simples Nacional the situation is always "090" with no rate or reduction; only the
// CFOP comes from the rule. Without an end state no rule is read.
void BuscaDadosICMS(db::Connection& conexao, int vSimplesNacional, double vIdEntidade, double vIdCategoria,
                    const QString& vUFInicial, const QString& vUFFinal, DadosICMS& dados);

// Fills CFOP, NOME_CFOP, ICMS_CST, DESCRICAO_SITUACAO_TRIBUTARIA, ICMS_ALIQUOTA and
// ICMS_ALIQUOTA_REDUCAO from the rule, the Simples Nacional flag taken from
// ICMS_SIMPLES_NACIONAL. Only once, while the situation is empty, unless vAtualizar forces it
// (the Simples box changed). A CFOP of 0 leaves CFOP empty.
void AplicaRegraICMS(db::Dataset& cte, bool vAtualizar);

// The issuing carrier's PIS/COFINS defaults, with bases on the service total. Nothing changes
// while a situation is already given or when the entity is no CT-e issuing carrier.
struct DadosPisCofins {
    QString CSTPISCOFINS;
    double AliquotaPis = 0;
    double AliquotaCofins = 0;
    double BasePis = 0;
    double BaseCofins = 0;
    double ValorPis = 0;
    double ValorCofins = 0;
};
void BuscaDadosPISCOFINS(db::Connection& conexao, double vIdEntidade, double vValorPrestacao, DadosPisCofins& dados);

// Writes the carrier's defaults into the CT-e's seven PIS/COFINS columns while its situation is
// empty.
void AplicaPisCofins(db::Dataset& cte);

// What one control of the tax page may take: typed (read-only off) or not, and its colour. A
// check box is enabled or disabled instead and keeps its colour.
struct EstadoCampo {
    QString Controle;
    bool Editavel = true;
    ui::TColor Cor = ui::clWindow;
    bool PorHabilitacao = false;
};
using EstadosCampos = std::vector<EstadoCampo>;

// ICMS fields for the given situation: base, situation, rate, reduction and the base-zero box.
// Clears the values the situation does not admit and recomputes ICMS_VALOR (base x rate).
EstadosCampos ConfiguraCamposICMS(db::Dataset& cte, const QString& situacao);

// PIS/COFINS fields for the given situation: the situation field (left alone when the situation
// is unknown) and the two rates. Clears what the situation does not admit and recomputes
// VALOR_PIS and VALOR_COFINS on BASE_CALCULO_PIS, the one base of both taxes.
EstadosCampos ConfiguraCamposPisCofins(db::Dataset& cte, const QString& situacao);

// The Simples Nacional box changed: the situation, rate and reduction fields are locked while it
// is marked, and the ICMS rule is applied again over the current situation.
EstadosCampos SimplesNacionalAlterado(db::Dataset& cte);

// Sets each control of the form by name. A control the form lacks is a fault of the form:
// std::logic_error naming it.
void AplicaEstadosCampos(QObject* tela, const EstadosCampos& estados);

// Rounds to two decimals, halves to the even neighbour: 0.125 gives 0.12, 0.375 gives 0.38.
double RedondaValores(double Vr, quint8 Casas);

// The base before a reduction of `reducao` percent took its cents off `base` (as
// AtualizaICMSReducao takes them): the amount that, reduced, gives `base`. Without a reduction,
// or with one of 100% or more that left nothing to recover, `base` itself.
double BaseSemReducao(double base, double reducao);

// Takes ICMS_ALIQUOTA_REDUCAO off the unreduced base once: the base held carries the reduction
// `reducaoNaBase` already, which is first given back. Leaving the rate or the reduction again
// therefore does not reduce the base again.
void AtualizaICMSReducao(db::Dataset& cte, double reducaoNaBase);

// base x rate / 100 rounded to cents; empty values count as 0.
double ValorImposto(double base, double aliquota);

// A field counts as changed on an inserted row, or on an edited one whose value differs from the
// one last read or saved; in any other state it has not changed.
bool CampoAlterado(const db::Field& campo);

// A PIS or COFINS rate left by the user ("ALIQUOTA_PIS" into "VALOR_PIS", "ALIQUOTA_COFINS" into
// "VALOR_COFINS"): the value follows a changed, non-empty rate on the PIS base, the one base of
// both taxes, while that base is above 0.
void AtualizaValorPisCofins(db::Dataset& cte, const QString& aliquota, const QString& valor);

// The DIFAL destination rate of a typed CT-e was left: without a rate the share, the poverty
// percentage and the destination reduction are cleared; with one the share is the destination's
// part for the latest year up to the database's current year. False when no year is set up (the
// share is then 0 and the user must be told); true otherwise, and when the CT-e is not a typed
// one in edit.
bool AtualizaPartilhaDifal(db::Dataset& cte);

} // namespace zorva
