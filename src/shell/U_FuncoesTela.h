#pragma once
// Free routines the screens share for their controls and for files: switching a container's
// controls between editable and read-only, exporting a grid to a spreadsheet, opening or
// printing a file with the desktop's program for it, merging PDF files, the workstation's name,
// cleaning a text for use as a file name, and the reversible scrambling of the boleto
// homologation keys. None of them touches the database.
#include <QString>
#include <QStringList>

class QWidget;

namespace zorva::ui {
class TCustomDBGrid;
}

namespace zorva {

// Controls.

// Acts only on controls of exactly one of the kinds TEdit, TDBEdit, TMemo, TDBMemo, TcxDateEdit,
// TcxDBDateEdit, TDBLookupComboBox, TDBDateEdit, TcxDBCalcEdit, TDBComboBox and TcxDBMemo (a
// class derived from one of them is left alone). Editable: enabled (but TcxDBMemo), not
// read-only, in the tab order (but TcxDBMemo), white. Read-only: read-only, out of the tab order
// (but the memos, which stay where they were), in the menu colour; it stays enabled.
void ControleEditavel(QWidget* controle, bool editavel);
void DefineControleEditavel(QWidget* controle, bool editavel);
// For each control directly in the container: one holding more than one control is walked
// instead; edit boxes, date editors, lookup and plain data combos and calculators go through
// ControleEditavel; buttons, radio groups and check boxes are enabled exactly when the flag is
// 1; the data-aware radio group of the component pack becomes read-only when it is 0.
void HabilitaEdicaoControles(QWidget* container, int habilita);
// For each control directly in the container: one holding controls is walked first; then TEdit
// and TDBEdit get read-only = not flag, and the other edit boxes, buttons, radio groups, check
// boxes, date editors, lookup combos and grids of the component pack get enabled = flag.
void HabilitaControles(QWidget* container, bool habilita);

// Files and the desktop.

// When the file exists, hands it to the desktop's program for it; true when that program was
// started, false for a missing file or a desktop that cannot open it.
bool AbreArquivo(const QString& arquivo);
bool ImprimeArquivo(const QString& arquivo);
// AbreArquivo, and a warning naming the file when it cannot be opened.
void AbreArquivoOuAvisa(const QString& arquivo);

// The file to export a grid to, from a save dialog; empty when the dialog is cancelled or the
// user does not want an existing file replaced.
QString PerguntaArquivoExcel();
// Asks for a file and writes every row of the grid into it as an .XLSX or .XLS workbook by the
// name's extension (any other one is refused with "Extensão de arquivo não suportada!"). Numbers
// and dates keep their grid display formats.
void ExportaGridExcel(ui::TCustomDBGrid* grid);
// A display format of a number or date field as an Excel format code: ",0.00" gives "#,##0.00",
// "dd/mm/yyyy hh:nn" gives "dd/mm/yyyy hh:mm". Empty stays empty.
QString FormatoExcel(const QString& mascara, bool data);

// The text with each of the characters " * / : < > ? \ | replaced by "-".
QString NomeArquivoValido(const QString& texto);
// The remote-desktop client's name when the session has a usable one, else the computer's
// name (15 characters at most); in upper case.
QString NomeEstacao();

// PDF merge.

// Joins the PDFs, pages in list order, into `pasta` (the user's temporary folder when empty)
// under `arquivoSaida` and returns that path. The merge failures propagate (office::OfficeError).
QString MesclaPDFs(const QStringList& arquivos, const QString& arquivoSaida, const QString& pasta = {});
// The merger is linked into the module: it is always available and there is nothing to
// register. These keep the calls of the screens that check for it and register it.
bool DllDisponivel(const QString& biblioteca);
void RegistraDllsPDF(bool exibeMensagem);
void RegistraDll(const QString& programa, const QString& biblioteca, bool registra, int exibeMensagem);

// Scrambling.

// Name of the setting (an environment variable of the deployment) that holds the fixed part of
// the scrambling key.
inline constexpr char kConfiguracaoChaveTexto[] = "ZORVA_CHAVE_CODIFICACAO";
// Mode "E": a random byte then each character scrambled with the key, as upper-case hexadecimal
// pairs; mode "D": the text "E" was given. The key is the prefix followed by the fixed key text;
// both modes must be given the same. Any other mode gives an empty text. Throws
// std::runtime_error when the key is empty (the setting is missing) and text::ConvertError when
// a text to decode is not hexadecimal.
QString CodificaTextoChave(const QString& modo, const QString& texto, const QString& prefixoChave);

} // namespace zorva
