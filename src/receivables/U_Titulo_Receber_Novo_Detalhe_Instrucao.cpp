/*
 * Edits one collection instruction row and validates its code against the database. A code arrives
 * by typing or through the search button, and both routes end in DBEdit1Exit, which checks the
 * code and the user's permission, then sets the complement and description from the row found.
 * FormShow decides from the states of two datasets, the instruction's and the title's, which
 * controls accept input. Field access goes through MainTable, so one of the inherited entry calls
 * must have set it first.
 */
#include "U_Titulo_Receber_Novo_Detalhe_Instrucao.h"

#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

namespace zorva {

TF_Titulo_Receber_Novo_Detalhe_Instrucao::TF_Titulo_Receber_Novo_Detalhe_Instrucao(QWidget* owner,
                                                                                   db::DataSource& DSQ_Instrucao_Titulo,
                                                                                   db::Dataset& titulo)
    : TF_DetailGrid2(owner, QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Instrucao")), titulo_(titulo)
{
    setCaption(QStringLiteral("Detalhes Instrução"));
    FichaCampos linhas = FichaCampos::DoFormulario(*this);
    QWidget* p = linhas.painel();
    DBDateEdit1 = ControleDados<ui::TDBDateEdit>(p, QStringLiteral("DBDateEdit1"), &DSQ_Instrucao_Titulo, QStringLiteral("DATA"));
    linhas.linha(QStringLiteral("Data"), {DBDateEdit1});
    DBEdit1 = CampoDados(p, QStringLiteral("DBEdit1"), &DSQ_Instrucao_Titulo, QStringLiteral("CODIGO_INSTRUCAO_COBRANCA"));
    b_instrucao = new ui::TSpeedButton(p, QStringLiteral("b_instrucao"), QStringLiteral("..."));
    DBText3 = TextoDados(p, QStringLiteral("DBText3"), &DSQ_Instrucao_Titulo, QStringLiteral("DESCRICAO"));
    linhas.linha(QStringLiteral("Instrução"), {DBEdit1, b_instrucao, DBText3});
    DBEdit2 = CampoDados(p, QStringLiteral("DBEdit2"), &DSQ_Instrucao_Titulo, QStringLiteral("COMPLEMENTO"));
    linhas.linha(QStringLiteral("Complemento"), {DBEdit2});
    DBMemo1 = ControleDados<ui::TDBMemo>(p, QStringLiteral("DBMemo1"), &DSQ_Instrucao_Titulo, QStringLiteral("OBSERVACAO"));
    linhas.linha(QStringLiteral("Observação"), {DBMemo1});
    resize(520, 340);

    // During the base constructor this call saw a TF_DetailGrid2 pointer; it is repeated with the
    // derived type, which declares its own B_NovoClick and FormShow.
    ligaEventos(this);
    DBEdit1->OnExit = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Instrucao::DBEdit1Exit);
    b_instrucao->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Instrucao::b_instrucaoClick);
    // F3 in the code edit stands in for the button and respects its enabled state, which FormShow
    // drops for a saved row.
    DBEdit1->OnKeyDown = [this](QObject*, int& k, Qt::KeyboardModifiers) {
        if (k == Qt::Key_F3 && b_instrucao->isEnabled())
            b_instrucao->Click();
    };
    FirstTabField = DBDateEdit1;
}

// Resolves the field on MainTable at each call, so it follows whichever dataset the editor was
// last opened on.
db::Field& TF_Titulo_Receber_Novo_Detalhe_Instrucao::campo(const char* nome) const
{
    return MainTable->FieldByName(QString::fromLatin1(nome));
}

// Adds the row with Append, where the base version uses Insert. Both NovoRegistro and the
// new-record button reach this override.
void TF_Titulo_Receber_Novo_Detalhe_Instrucao::Novo()
{
    MainTable->Append();
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::B_NovoClick(QObject* Sender)
{
    // The base handler saves through ExecutaOnExit, which runs the exit handler of the focused
    // edit. Moving to the code edit first gets the code checked again before the row is posted,
    // even if the user was in the memo.
    if (DBEdit1->isEnabled() && DBEdit1->isVisible())
        DBEdit1->setFocus();
    TF_DetailGrid2::B_NovoClick(Sender);
}

void TF_Titulo_Receber_Novo_Detalhe_Instrucao::FormShow(QObject* Sender)
{
    FirstTabField = DBDateEdit1;
    TF_DetailGrid2::FormShow(Sender);
    // A saved instruction keeps its instruction: only its observation changes.
    const bool nova = MainTable->State() == db::DatasetState::Insert;
    for (QWidget* w : std::initializer_list<QWidget*>{DBDateEdit1, DBEdit1, DBEdit2, DBText3, b_instrucao})
        w->setEnabled(nova);
    // While the title is being inserted or edited the date is closed to the user; in any other
    // title state it stays as the loop above left it, open for a new row.
    if (titulo_.State() == db::DatasetState::Insert) {
        // The time of day is dropped: 14:37 on 10 May becomes 10 May 00:00.
        campo("DATA").SetValue(QDateTime(DataHoraServidor().date(), QTime(0, 0)));
        DBDateEdit1->setEnabled(false);
    } else if (titulo_.State() == db::DatasetState::Edit) {
        DBDateEdit1->setEnabled(false);
    }
    if (DBEdit1->isEnabled())
        DBEdit1->setFocus();
}

// Looks the typed code up and shapes the complement edit from the result. A refused code throws
// ui::Abort, so a save that came here through ExecutaOnExit stops before Post. Rows not in insert
// state are left alone.
void TF_Titulo_Receber_Novo_Detalhe_Instrucao::DBEdit1Exit(QObject*)
{
    if (MainTable->State() != db::DatasetState::Insert)
        return;
    // An empty code is let through without a query; its complement is cleared.
    if (DBEdit1->text().trimmed().isEmpty()) {
        campo("COMPLEMENTO").Clear();
        return;
    }
    // The permission is selected instead of filtered on, so a forbidden code gets its own message,
    // while an unknown or hidden one finds no row. NVL turns a null complement flag into 0, which
    // takes the last branch below.
    db::Query q(BaseDados(), QStringLiteral(
        "SELECT /*PRG #4050*/ TIPO_COMPLEMENTO, DESCRICAO, NVL(COMPLEMENTO, 0) COMPLEMENTO,\n"
        "       ZORVA_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) PERMISSAO\n"
        "  FROM ZORVA_FIN.INSTRUCAO_COBRANCA\n"
        " WHERE CODIGO_INSTRUCAO_COBRANCA = :codigo AND VISIVEL_TITULO_RECEBER = 1"));
    q.bind(QStringLiteral("codigo"), DBEdit1->text().trimmed());
    q.exec();
    if (!q.next()) {
        ui::MessageDlg(QStringLiteral("A instrução de cobrança informada não é válida."), ui::mtError, ui::mbOK);
        DBEdit1->setFocus();
        throw ui::Abort();
    }
    const QString tipo = q.value(0).toString();
    const QString descricao = q.value(1).toString();
    if (q.value(3).toInt() == 0) {
        ui::MessageDlg(QStringLiteral("Operação não permitida! Usuário: \"") + UsuarioBanco()
                           + QStringLiteral("\", não tem permissão na instrução de cobrança: \"") + descricao
                           + QStringLiteral("\".  Por favor, verifique"),
                       ui::mtInformation, ui::mbOK);
        throw ui::Abort();
    }
    // The edit takes its mask from the field it shows.
    campo("COMPLEMENTO").SetEditMask({});
    // With flag 1, type D gets a date mask, type V a fixed "." that cannot be edited, and other
    // types free text. Any other flag writes the same "." and disables the edit.
    if (q.value(2).toInt() == 1) {
        DBEdit2->setEnabled(true);
        DBEdit2->setColor(ui::clWindow);
        // An earlier lookup may have hit type V, so read-only is lifted before the type is judged
        // again.
        DBEdit2->setReadOnly(false);
        if (tipo == QLatin1String("D"))
            campo("COMPLEMENTO").SetEditMask(QStringLiteral("99/99/0000"));
        else if (tipo == QLatin1String("V")) {
            campo("COMPLEMENTO").SetValue(QStringLiteral("."));
            DBEdit2->setReadOnly(true);
        }
    } else {
        campo("COMPLEMENTO").SetValue(QStringLiteral("."));
        DBEdit2->setEnabled(false);
        DBEdit2->setColor(ui::clMenu);
    }
    DBEdit2->Link().show();
    campo("DESCRICAO").SetValue(descricao);
}

// Offers the visible instructions this user has permission for. A null result leaves the row as it
// was.
void TF_Titulo_Receber_Novo_Detalhe_Instrucao::b_instrucaoClick(QObject*)
{
    F_PesquisaGlobal->Query->Close();
    F_PesquisaGlobal->Query->SQL.SetText(QStringLiteral(
        "SELECT /*PRG #4050*/ DESCRICAO \"Descrição\", CODIGO_INSTRUCAO_COBRANCA \"Código\"\n"
        "  FROM ZORVA_FIN.INSTRUCAO_COBRANCA\n"
        " WHERE UPPER(DESCRICAO) LIKE :WordSearch AND VISIVEL_TITULO_RECEBER = 1\n"
        "   AND ZORVA_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) = 1\n"
        " ORDER BY 1"));
    // The code is the second column of the select above.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant escolhido = F_PesquisaGlobal->Open();
    if (escolhido.isNull())
        return;
    campo("CODIGO_INSTRUCAO_COBRANCA").SetValue(escolhido);
    // Setting the field moves no focus, so the exit check is called by hand. It reads the edit's
    // text, hence the field is set first.
    DBEdit1Exit(DBEdit1);
}

} // namespace zorva
