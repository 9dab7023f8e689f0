/*
 * Composes and installs the SQL of the editor's child groups and does the small chores of their
 * dialogs. EscritaPorChave builds the statements, DefineGrupo puts them on the query and its
 * update object, and ChavesNovaLinha fills the two key columns that the insert writes beside the
 * listed ones. Changes then wait in the query's cache until they are applied, which AplicaJa does
 * at once.
 */
#include "LinhasCte.h"

#include "shell/U_FuncoesBD.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Form.h"

namespace zorva {

DefinicaoGrupo EscritaPorChave(const QStringList& sql, const QString& tabela, const QString& chave,
                               const QStringList& colunas, const QString& pai)
{
    // For table T, key ID and columns A and B this gives "INSERT INTO T (ID, ID_CTE, A, B) VALUES
    // (:ID, :ID_CTE, :A, :B)" and "UPDATE T SET A = :A, B = :B WHERE ID = :OLD_ID". `colunas` must
    // therefore hold at least one column, and neither the key nor the parent, which would appear
    // twice in the insert.
    const QStringList inseridas = QStringList{chave, pai} + colunas;
    QStringList valores;
    for (const QString& coluna : inseridas)
        valores << u':' + coluna;
    QStringList atribuicoes;
    for (const QString& coluna : colunas)
        atribuicoes << coluna + QStringLiteral(" = :") + coluna;
    const QString porChave = QStringLiteral(" WHERE %1 = :OLD_%1").arg(chave);
    return {sql,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(tabela, inseridas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
            QStringLiteral("UPDATE %1 SET %2").arg(tabela, atribuicoes.join(QStringLiteral(", "))) + porChave,
            QStringLiteral("DELETE FROM %1").arg(tabela) + porChave};
}

QString ColunasDe(const QString& apelido, const QStringList& colunas)
{
    QStringList qualificadas;
    for (const QString& coluna : colunas)
        qualificadas << apelido + u'.' + coluna;
    return qualificadas.join(QStringLiteral(", "));
}

void DefineGrupo(db::Dataset& consulta, db::UpdateSql& atualizacao, const DefinicaoGrupo& definicao)
{
    consulta.SetDatabaseName(QStringLiteral("Data_Base"));
    consulta.SQL.SetLines(definicao.sql);
    atualizacao.InsertSQL.SetText(definicao.insere);
    atualizacao.ModifySQL.SetText(definicao.altera);
    atualizacao.DeleteSQL.SetText(definicao.exclui);
    consulta.SetCachedUpdates(true);
    consulta.SetUpdateObject(&atualizacao);
}

void ChavesNovaLinha(db::Dataset& linha, const db::Dataset& cte, const QString& campoChave,
                     const QString& sequencia)
{
    // The id is read from the CT-e at this moment, so the CT-e must have its ID_CTE before a child
    // row is made.
    linha.FieldByName(QStringLiteral("ID_CTE")).SetValue(cte.FieldByName(QStringLiteral("ID_CTE")).Value());
    linha.FieldByName(campoChave).SetAsInteger(ProximoValorSequencia(sequencia));
}

QVariant ContaCorrenteCategoria(const db::Dataset& cte)
{
    // Reads the category from the open row, so a category changed but not yet saved already
    // counts.
    return BuscaValorCampo(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"), QStringLiteral("GERAR_CONTA_CORRENTE_ENTIDADE"),
                           QStringLiteral("ID_CATEGORIA_CTE"), QString(),
                           cte.FieldByName(QStringLiteral("ID_CATEGORIA_CTE")).Value());
}

void AplicaJa(db::Dataset& consulta)
{
    // The order matters: applying sends the cached changes, committing then drops them from the
    // cache. If applying throws, the commit is not reached and the changes stay pending.
    consulta.ApplyUpdates();
    consulta.CommitUpdates();
}

void Recusa(const QString& mensagem, ui::TMsgDlgType tipo)
{
    ui::MessageDlg(mensagem, tipo, ui::mbOK);
    throw ui::Abort();
}

void LigaControles(QWidget& form, db::DataSource& fonte)
{
    // The search goes through nested panels too, but finds only controls that exist already, so
    // call this after the form is fully built. Controls given their own source keep it.
    for (QWidget* controle : form.findChildren<QWidget*>()) {
        auto* dados = dynamic_cast<ui::DataAware*>(controle);
        if (dados && !dados->DataSource())
            dados->setDataSource(&fonte);
    }
}

void CampoEditavel(QWidget* campo, bool editavel, ui::TColor corEditavel)
{
    ui::TControl* controle = ui::controlOf(campo);
    controle->setReadOnly(!editavel);
    controle->setColor(editavel ? corEditavel : ui::clMenu);
}

} // namespace zorva
