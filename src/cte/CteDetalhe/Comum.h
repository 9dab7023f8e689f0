// What the sections of the document editor share: the child group a row dialog types, the
// comparisons of CT-e values and the messages of its checks.
#pragma once

#include "U_CteDetalhe.h"

#include "cte/CamposCte.h"
#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"

#include <QVBoxLayout>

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

// A control bound to a column of the CT-e row; it joins the console's source once that is known.
template <class Controle>
Controle* TF_CteDetalhe::campoCte(QWidget* pai, const char* nome, const char* campo)
{
    auto* controle = new Controle(pai, QLatin1String(nome));
    controle->setDataField(QLatin1String(campo));
    camposCte_.push_back(controle);
    return controle;
}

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

// A search button ("...") beside a code field.
ui::TSpeedButton* botaoPesquisa(QWidget* pai, const char* nome);
// The rows of a page or box, top to bottom.
QVBoxLayout& linhas(QWidget* pai);
// One row: a caption, then the controls side by side.
void linha(QWidget* pai, const QString& rotulo, std::initializer_list<QWidget*> controles);

// The items of a radio group side by side, in one row.
void emUmaLinha(ui::TRadioGroup* grupo);

// The CT-e read by the row rules: a column of the row being edited.
CampoCte leitorCte(TF_CteDetalhe& editor);

} // namespace cte_detalhe

} // namespace zorva
