#pragma once
// What the document editor's row dialogs share on screen: how they read the CT-e the editor has
// open, the record-editor commands of a child grid, the dialogs that exist only while one command
// runs, the rows of labelled fields they are laid out in, and the lookups of their code fields.
#include "shell/C_DetailGrid5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBCtrls.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>

class QGridLayout;

namespace zorva {

// A column of the CT-e row the document editor has open (ID_CTE, TIPO_CTE, ...). The editor
// hands its dialogs this reader rather than itself.
using CampoCte = std::function<QVariant(const QString& coluna)>;

// The commands of a child grid: each runs the record-editor protocol on the grid's dataset.
enum class TComandoRegistro { Novo, Altera, Exclui };

// A new record, the current one altered, or the current one deleted after the confirmation
// question.
void ExecutaComando(TF_DetailGrid5& editor, db::Dataset& dados, TComandoRegistro comando);

// Closes the dataset and opens it again.
void Reabre(db::Dataset& dados);

// The alter and delete commands of a child grid: enabled only while its list has rows.
void HabilitaAlteraExclui(const db::Dataset& lista, QWidget* altera, QWidget* exclui);

// A form freed when the scope ends.
struct LiberaForm {
    void operator()(ui::TForm* form) const { form->Free(); }
};
template <class Form>
using FormTemporario = std::unique_ptr<Form, LiberaForm>;

// A dialog that exists only while one command runs: created, referenced by `global`, used for
// the command on `dados`, then `dados` re-opened and the dialog freed (also when the command
// fails, without the re-open).
template <class Dialogo, class... Argumentos>
void ExecutaComDialogo(Dialogo*& global, TComandoRegistro comando, db::Dataset& dados,
                       Argumentos&&... argumentos)
{
    struct Libera {
        Dialogo*& dialogo;
        ~Libera()
        {
            if (dialogo)
                std::exchange(dialogo, nullptr)->Free();
        }
    } libera{global};
    global = new Dialogo(std::forward<Argumentos>(argumentos)...);
    ExecutaComando(*global, dados, comando);
    Reabre(dados);
}

// Lays labelled fields out in rows inside a container: the caption, then the row's controls
// side by side.
class FichaCampos {
public:
    explicit FichaCampos(QWidget& container);
    // A panel below the form's tool bar.
    static FichaCampos DoFormulario(QWidget& form);

    QWidget* painel() const { return container_; }
    // A row; gives its caption.
    ui::TLabel* linha(const QString& rotulo, std::initializer_list<QWidget*> controles);
    // A control across the whole row (a box, a grid).
    void inteira(QWidget* controle);

private:
    QWidget* container_;
    QGridLayout* grade_;
    int linhas_ = 0;
};

// A data-aware control of the kind `Controle` on a field of `fonte`. Without a source, LinhasCte.h's
// LigaControles binds it to the group's source later.
template <class Controle>
Controle* ControleDados(QWidget* pai, const QString& nome, db::DataSource* fonte, const QString& campo)
{
    auto* controle = new Controle(pai, nome);
    controle->setDataSource(fonte);
    controle->setDataField(campo);
    return controle;
}

// A data-aware edit of a field of `fonte`.
ui::TDBEdit* CampoDados(QWidget* pai, const QString& nome, db::DataSource* fonte, const QString& campo);
// A data edit bound later by LinhasCte.h's LigaControles; upper case when asked.
ui::TDBEdit* CampoDados(QWidget* pai, const QString& nome, const QString& campo, bool maiusculas = false);
// A data-aware text beside a code edit.
ui::TDBText* TextoDados(QWidget* pai, const QString& nome, db::DataSource* fonte, const QString& campo);
// The description beside a code field, bound later like CampoDados.
ui::TDBText* DescricaoDados(QWidget* pai, const QString& nome, const QString& campo);
// A description's width: room for a register's name, never more than its row leaves.
ui::TDBText* LarguraDeDescricao(ui::TDBText* descricao);
// A lookup box on a field of `fonte` that offers the rows of `lista`: their CODIGO is written,
// their DESCRICAO shown.
ui::TDBLookupComboBox* ListaDados(QWidget* pai, const QString& nome, db::DataSource* fonte, const QString& campo,
                                  db::DataSource* lista);
// A check box on a field of `fonte` that holds "1" when checked and "0" when not.
ui::TDBCheckBox* MarcaDados(QWidget* pai, const QString& nome, const QString& legenda, db::DataSource* fonte,
                            const QString& campo);
// The small search button beside a code edit.
ui::TSpeedButton* BotaoPesquisa(QWidget* pai, const QString& nome);

// Blank: empty after trimming (null included).
bool EmBranco(const db::Field& campo);

// Writes the field while its record is being edited; in browse state nothing is written.
void DefineSeEditando(db::Field& campo, const QVariant& valor);

// The global lookup (word search, "Contendo" on the second column) over `sql`; the focus back
// to the edit; the first column of a chosen row into its field and, with executaSaida, its exit
// handler run.
void PesquisaParaCampo(const QString& sql, ui::TDBEdit* edit, bool executaSaida);

// The description of a code into the field of `texto`: column `campo` of the row `sql` finds by
// the parameter `chave` when a select is given, else of the row of `tabela` whose `chave` is the
// code (and that meets `criterio`); null when there is no such row, cleared for an empty code.
void DescricaoParaCampo(const QString& tabela, const QString& campo, const QString& chave,
                        const QString& criterio, const QVariant& valor, ui::TDBText* texto, const QString& sql);

// Gives the control the focus once the focus change under way is over: an exit handler cannot
// move the focus while the control being entered is still taking it. Asked by an exit handler,
// the control being left is not exited again by this move (ui::focusLater).
void FocaDepois(QWidget* controle);

} // namespace zorva
