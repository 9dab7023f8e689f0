#pragma once
// What the row dialogs of the CT-e editor share: what they read of the editor and of the
// console, the setup of a child group's query, the keys of a new child row, and the small chores
// of their forms (binding the fields, refusing a save).
//
// A row dialog is a record editor on one of the editor's child queries. The editor creates it
// once with the group's data source and this context, and calls the record-editor protocol on
// the group's query:
//
//     ContextoLinhasCte contexto{console, console->MainTable, empresa, configuraAbas, validaRemetente};
//     TF_CteDetalheCarga::ConfiguraConsulta(*Q_CteCarga, *UPD_CteCarga);
//     F_CteDetalheCarga = new TF_CteDetalheCarga(contexto, *DS_CteCarga);
//     F_CteDetalheCarga->NovoRegistro(*Q_CteCarga);
#include "DialogosCte.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Interaction.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

namespace zorva {

class TF_Cte;

// What a row dialog reads of the document editor and of the console.
struct ContextoLinhasCte {
    // The console: the services of the code fields (ApertaF3, btnPesquisa, DBEditOnExit) and its
    // CNPJ mask.
    TF_Cte* console = nullptr;
    // The CT-e being edited: the console's list dataset, in edit or insert state.
    db::Dataset* cte = nullptr;
    // The company chosen in the editor.
    std::function<QVariant()> empresa;
    // The editor's choice of the document pages by the sender's document model.
    std::function<void()> configuraAbasDocumentos;
    // The editor's check that a carried document belongs to the CT-e's sender: shows its message
    // and aborts when it does not.
    std::function<void()> validaRemetenteDocumento;
};

// A child group's statements: the select of the CT-e's rows (parameter ID_CTE) and the three
// statements that write its cached changes, each by the row's key.
struct DefinicaoGrupo {
    QStringList sql;
    QString insere;
    QString altera;
    QString exclui;
};
// The select of a group and the statements that write `colunas` of the table's rows: the insert
// also writes the key and the parent's column; update and delete find the row by its original key.
DefinicaoGrupo EscritaPorChave(const QStringList& sql, const QString& tabela, const QString& chave,
                               const QStringList& colunas, const QString& pai = QStringLiteral("ID_CTE"));
// The columns as a select list under a table alias: "D.SERIE, D.NUMERO".
QString ColunasDe(const QString& apelido, const QStringList& colunas);
// The group's query on "Data_Base" under cached updates, written through `atualizacao`.
void DefineGrupo(db::Dataset& consulta, db::UpdateSql& atualizacao, const DefinicaoGrupo& definicao);

// The keys of a new child row: ID_CTE from the CT-e, its own key from the sequence.
void ChavesNovaLinha(db::Dataset& linha, const db::Dataset& cte, const QString& campoChave,
                     const QString& sequencia);

// GERAR_CONTA_CORRENTE_ENTIDADE of the CT-e's category: 1 where its carrier is subcontracted
// (a current account for the carrier), 0 where the company carries itself; null without one.
QVariant ContaCorrenteCategoria(const db::Dataset& cte);

// Writes the posted rows of a list to the database now and takes them as written, so that the
// save that follows finds nothing left to write twice.
void AplicaJa(db::Dataset& consulta);

// Shows the message (OK only) and ends the action with the silent abort.
[[noreturn]] void Recusa(const QString& mensagem, ui::TMsgDlgType tipo);

// Binds every data control of the form that has no source yet to the group's source.
void LigaControles(QWidget& form, db::DataSource& fonte);

// Editable with the given colour, or read-only in the menu colour.
void CampoEditavel(QWidget* campo, bool editavel, ui::TColor corEditavel);

} // namespace zorva
