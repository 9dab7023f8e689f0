#pragma once
// What the sections of the correction item editor share: value texts of the items, the public
// checks of plates, RENAVAM, RNTRC, CPF, CNPJ and access keys, and small builders of panels.
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class QHBoxLayout;
class QLayout;
class QWidget;

namespace zorva {
namespace ui {
class TControl;
class TLabel;
class TPanel;
class TSpeedButton;
}

namespace cce_item {

// Item values: numbers in one fixed form (shortest decimal text, decimal comma), dates
// "yyyy-mm-dd" (empty for no date); neither depends on the workstation's settings.
QString textoNumero(double valor);
QString textoData(const QDateTime& data);
// Digits of a text.
QString digitos(const QString& texto);
// A plate as stored and sent: upper case, without dash or blanks.
QString placaLimpa(const QString& placa);

// Public patterns and check digits.
bool placaValida(const QString& placa);   // "ABC1234" or "ABC1D23"
bool renavamValido(const QString& renavam); // 9 or 11 digits, check digit of the 11-digit form
bool rntrcValido(const QString& rntrc);   // 8 digits
bool cpfValido(const QString& cpf);
bool cnpjValido(const QString& cnpj);
bool chaveAcessoValida(const QString& chave); // 44 digits, module-11 check digit

// The column of the CT-e view (a name from the field table) for the CT-e; Null for a name that
// is not a plain column name.
QVariant valorCTe(const QString& coluna, double idCte);

// The first row of a statement as column name -> value; empty when there is no row.
using Linha = QMap<QString, QVariant>;
Linha umaLinha(const QString& sql, const std::vector<std::pair<QString, QVariant>>& parametros);

// F3 in the edit clicks the button while it is enabled.
void ligaF3(ui::TControl* edit, ui::TSpeedButton* botao);
// A panel of titled value labels, added to `lado`; each label is kept in `rotulos` by its name.
ui::TPanel* painelDados(QWidget* dono, QLayout* lado, const QString& nome, QMap<QString, ui::TLabel*>& rotulos,
                        const QList<std::pair<QString, QString>>& campos);
// A row for a current and a new panel inside the composite area.
QHBoxLayout* lados(ui::TPanel* composto);

} // namespace cce_item
} // namespace zorva
