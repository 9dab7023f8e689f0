/*
 * Builds the data-aware controls and labelled rows of the row dialogs and runs the commands and
 * code lookups on their datasets. The edit, text and lookup builders go through ControleDados; the
 * overloads without a source parameter pass null, which leaves the control to be bound later. A
 * code picked in PesquisaParaCampo goes into the edit's field and, when asked, on through the
 * edit's exit handler. Both lookup helpers write through the field of the control they are given,
 * so they do nothing to the data until that control is bound.
 */
#include "DialogosCte.h"

#include "U_CteApoio.h"

#include "shell/C_Global_Form5.h"
#include "shell/C_PesquisaGlobal5.h"
#include "shell/U_FuncoesBD.h"
#include "platform/ui/ExitFocus.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Guard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zorva {

void ExecutaComando(TF_DetailGrid5& editor, db::Dataset& dados, TComandoRegistro comando)
{
    switch (comando) {
    case TComandoRegistro::Novo:
        editor.NovoRegistro(dados);
        break;
    case TComandoRegistro::Altera:
        editor.AlteraRegistro(dados);
        break;
    case TComandoRegistro::Exclui:
        editor.ExcluiRegistro(dados, true, 0);
        break;
    }
}

void Reabre(db::Dataset& dados)
{
    // No position is saved, so a caller cannot count on still being on the same row afterwards.
    dados.Close();
    dados.Open();
}

void HabilitaAlteraExclui(const db::Dataset& lista, QWidget* altera, QWidget* exclui)
{
    // Active() is tested first so that a closed list counts as having no rows and IsEmpty() is
    // asked only of an open one.
    const bool temLinhas = lista.Active() && !lista.IsEmpty();
    altera->setEnabled(temLinhas);
    exclui->setEnabled(temLinhas);
}

ui::TDBEdit* CampoDados(QWidget* pai, const QString& nome, db::DataSource* fonte, const QString& campo)
{
    return ControleDados<ui::TDBEdit>(pai, nome, fonte, campo);
}

ui::TDBText* TextoDados(QWidget* pai, const QString& nome, db::DataSource* fonte, const QString& campo)
{
    return ControleDados<ui::TDBText>(pai, nome, fonte, campo);
}

ui::TDBLookupComboBox* ListaDados(QWidget* pai, const QString& nome, db::DataSource* fonte, const QString& campo,
                                  db::DataSource* lista)
{
    // The two column names are fixed here, so the select behind `lista` has to return its columns
    // as CODIGO and DESCRICAO, whatever the table calls them.
    auto* combo = ControleDados<ui::TDBLookupComboBox>(pai, nome, fonte, campo);
    combo->setListSource(lista);
    combo->setKeyField(QStringLiteral("CODIGO"));
    combo->setListField(QStringLiteral("DESCRICAO"));
    return combo;
}

ui::TDBEdit* CampoDados(QWidget* pai, const QString& nome, const QString& campo, bool maiusculas)
{
    // The null source selects the overload above and marks the edit as unbound: LigaControles
    // skips a control that already has a source.
    ui::TDBEdit* edit = CampoDados(pai, nome, nullptr, campo);
    if (maiusculas)
        edit->setCharCase(ui::ecUpperCase);
    return edit;
}

ui::TDBText* DescricaoDados(QWidget* pai, const QString& nome, const QString& campo)
{
    return LarguraDeDescricao(TextoDados(pai, nome, nullptr, campo));
}

ui::TDBText* LarguraDeDescricao(ui::TDBText* descricao)
{
    // Room for a register's description from the start; a fixed least width also keeps a longer
    // one from raising the row's minimum, which squeezed the captions of the form out of sight.
    descricao->setMinimumWidth(220);
    return descricao;
}

// A container laid out before keeps its rows: the new ones go below them.
FichaCampos::FichaCampos(QWidget& container) : container_(&container)
{
    // An existing grid is reused because a widget can hold only one layout.
    grade_ = qobject_cast<QGridLayout*>(container.layout());
    // QGridLayout reports one row even when it is empty, so count() is asked first: an empty grid
    // starts at row 0, one whose rows 0 to 2 are filled starts at row 3.
    if (grade_)
        linhas_ = grade_->count() ? grade_->rowCount() : 0;
    else
        grade_ = new QGridLayout(&container);
}

FichaCampos FichaCampos::DoFormulario(QWidget& form)
{
    auto* painel = new ui::TPanel(&form, QStringLiteral("pnlDados"));
    FormColumn(form).addWidget(painel);
    return FichaCampos(*painel);
}

ui::TLabel* FichaCampos::linha(const QString& rotulo, std::initializer_list<QWidget*> controles)
{
    auto* label = new ui::TLabel(container_, {}, rotulo);
    grade_->addWidget(label, linhas_, 0);
    auto* fila = new QHBoxLayout;
    for (QWidget* controle : controles)
        fila->addWidget(controle);
    // The stretch takes up the spare width, so the controls stay together at the left instead of
    // spreading over the row.
    fila->addStretch();
    // The row number advances only here, after the caption has used it, so that caption and
    // controls share one row.
    grade_->addLayout(fila, linhas_++, 1);
    return label;
}

void FichaCampos::inteira(QWidget* controle)
{
    // Spans one row and both columns, the caption's and the controls', and takes the next free row
    // just as linha() does.
    grade_->addWidget(controle, linhas_++, 0, 1, 2);
}

ui::TDBCheckBox* MarcaDados(QWidget* pai, const QString& nome, const QString& legenda, db::DataSource* fonte,
                            const QString& campo)
{
    auto* marca = new ui::TDBCheckBox(pai, nome, legenda);
    marca->setDataSource(fonte);
    marca->setDataField(campo);
    marca->setValueChecked(QStringLiteral("1"));
    marca->setValueUnchecked(QStringLiteral("0"));
    return marca;
}

ui::TSpeedButton* BotaoPesquisa(QWidget* pai, const QString& nome)
{
    auto* botao = new ui::TSpeedButton(pai, nome, QStringLiteral("..."));
    botao->setFixedWidth(24);
    return botao;
}

bool EmBranco(const db::Field& campo)
{
    return campo.AsString().trimmed().isEmpty();
}

void DefineSeEditando(db::Field& campo, const QVariant& valor)
{
    if (db::IsEditState(campo.DataSet().State()))
        campo.SetValue(valor);
}

void PesquisaParaCampo(const QString& sql, ui::TDBEdit* edit, bool executaSaida)
{
    const QVariant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, kOperadorContendo, pgWordSearch, QString());
    // The focus goes back before the result is looked at, so it also returns to the edit when
    // nothing was chosen.
    if (auto* form = qobject_cast<ui::TForm*>(edit->window()))
        FocaControle(*form, edit);
    // A null result means no row was chosen, and the field keeps its value; an edit not bound to a
    // field has nowhere to write.
    if (escolhido.isNull() || !edit->Field())
        return;
    edit->Field()->SetValue(escolhido);
    // The value was set by code, not typed and left by the user, so the exit handler is called
    // here to let what depends on the code follow it.
    if (executaSaida)
        ui::notify(edit->OnExit, edit);
}

void DescricaoParaCampo(const QString& tabela, const QString& campo, const QString& chave,
                        const QString& criterio, const QVariant& valor, ui::TDBText* texto, const QString& sql)
{
    db::Field* descricao = texto->Field();
    if (!descricao)
        return;
    // The test is on the text, so null and an empty string both clear the description, while a
    // numeric code 0 gives "0" and is still looked up.
    if (valor.toString().isEmpty()) {
        descricao->Clear();
        return;
    }
    // Stays null when the select finds no row, so the write at the end replaces the description of
    // an earlier code instead of leaving it beside the new one.
    QVariant resultado;
    if (sql.isEmpty()) {
        resultado = BuscaValorCampo(tabela, campo, chave, criterio, valor);
    } else {
        // Here `chave` is the name of the select's parameter and `campo` one of its result
        // columns; `tabela` and `criterio` play no part, so any further condition belongs in the
        // select itself.
        const auto consulta = AbreConsultaParametros(sql, {{chave, valor}});
        if (!consulta->IsEmpty())
            resultado = consulta->FieldByName(campo).Value();
    }
    descricao->SetValue(resultado);
}

void FocaDepois(QWidget* controle)
{
    ui::focusLater(controle);
}

} // namespace zorva
