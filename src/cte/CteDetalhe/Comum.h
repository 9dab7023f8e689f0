// What the sections of the document editor share: the child group a row dialog types, the
// comparisons of CT-e values and the messages of its checks.
#pragma once

#include "U_CteDetalhe.h"

#include "cte/CamposCte.h"
#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"

#include <functional>

namespace zorva {

// One child group typed through a row dialog.
struct GrupoFilhoCte {
    db::Dataset* consulta = nullptr;
    ui::TSpeedButton* botoes[3] = {};   // insert, alter, delete
    TF_DetailGrid5* (*dialogo)() = nullptr; // the row dialog
    bool gravaAntes[3] = {};            // the CT-e is saved first on this operation
    std::function<void()> depois;       // after every operation
};

namespace cte_detalhe {

enum Operacao { opInsere, opAltera, opExclui };

// Remembered values: empty equals empty, numbers compare by value.
bool mesmoValor(const QVariant& a, const QVariant& b);
bool emDigitacao(const db::Field& situacao);
// A value as an SQL literal, for the lookup dialog that takes no parameters.
QString literalSql(const QString& valor);
QVariant escalar(const QString& sql, const ParametrosConsulta& parametros = {});

void aviso(const QString& texto);
[[noreturn]] void avisaEInterrompe(const QString& texto);

// Read-only fields look like that: the menu colour.
void somenteLeitura(ui::TControl* controle);

// The CT-e read by the row rules: a column of the row being edited.
CampoCte leitorCte(TF_CteDetalhe& editor);

} // namespace cte_detalhe

} // namespace zorva
