#pragma once
// What the console's units share: its fixed queries, the statements of the stored routines it
// calls, and small screen chores (focus, font colour of a check box, the description label of a
// filter box).
#include "platform/db/Dataset.h"
#include "platform/ui/Colors.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace zorva {

namespace db {
class Connection;
}
namespace ui {
class TForm;
class TLabel;
}
class TNumEdit;

using ParametrosConsulta = std::vector<std::pair<QString, QVariant>>;

// Search operators of the lookup dialog, 1-based.
inline constexpr int kOperadorIniciado = 1;
inline constexpr int kOperadorContendo = 3;

// The companies the user may see, ordered by the shown name "( 01) NAME".
extern const QString kSqlEmpresas;
// The issuer of a company's CT-es (parameter codigo_empresa) and the switches the editor reads.
extern const QString kSqlParametrosEmitente;

// The module's connection "Data_Base".
db::Connection& BaseDados();
// A query of the form on "Data_Base", named, with its SQL; not opened.
db::Dataset* CriaConsultaTela(QObject* dono, const QString& nome, const QString& sql);
// Runs a select on "Data_Base" with its parameters and returns it open.
std::unique_ptr<db::Dataset> AbreConsultaParametros(const QString& sql, const ParametrosConsulta& parametros);

struct MascarasDocumento {
    QString cpf;
    QString cnpj;
};
// The CPF and CNPJ masks of the settings; empty without a settings row.
MascarasDocumento LeMascarasDocumento();

struct DescricaoSituacao {
    QString descricao;
    ui::TColor cor;
};
// Caption and colour of a state letter, from the CT-e package.
DescricaoSituacao LeDescricaoSituacao(const QString& letra);

// A colour as the database names it: "clGreen", a decimal number or "$00BBGGRR". Anything else
// is refused as an invalid value.
ui::TColor CorPorNome(const QString& nome);
void DefineCorFonte(QWidget* controle, ui::TColor cor);
ui::TColor CorFonte(const QWidget* controle);

// Moves the focus to the control when it can take it (the control left runs its exit check).
void FocaControle(ui::TForm& form, QWidget* controle);

// Exit of an optional filter box: 0 shows "<Todos>"; otherwise the first row of `sql` (the box's
// value bound as :numero, plus `extras`) is described in the label, and without a row the
// warning, "<Todos>" and a silent abort that keeps the focus in the box.
void DescreveFiltro(const TNumEdit& caixa, ui::TLabel& rotulo, const QString& sql, const ParametrosConsulta& extras,
                    const QString& aviso, const std::function<QString(const db::Dataset& linha)>& descricao);

} // namespace zorva
