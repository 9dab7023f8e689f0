/*
 * Lists the routes with their two cities and decides what may be saved, while the typing happens
 * in a detail dialog bound to the same MainTable. Buttons pass MainTable to that dialog; posting a
 * row runs MainTableBeforePost, which turns the typed city codes into the ids that the INSERT and
 * UPDATE store. AfterPost then keeps the saved id in UltimaRotaGravada, which IncluirNovaRota
 * hands back to its caller. The list depends on the ATIVO parameter, which must be set before the
 * query is opened.
 */
#include "U_RotaTransportadora.h"

#include "LinhasCte.h"
#include "U_RotaTransportadoraDetalhe.h"

#include "shell/U_FuncoesBD.h"
#include "platform/ui/Interaction.h"

#include <QVBoxLayout>

namespace zorva {

namespace {

// The outer SELECT makes the computed names, such as CIDADE_ORIGEM, plain columns that a condition
// or ordering can use. Both city joins are inner joins, so a route lacking either city would not
// be listed.
const QStringList kSqlRotas = {
    "SELECT * FROM (",
    "SELECT R.ID_ROTA_TRANSPORTADORA, R.DESCRICAO, R.ID_CIDADE_ORIGEM, R.ID_CIDADE_DESTINO, R.KM, R.ATIVO,",
    "       CO.DESCRICAO || '/' || CO.UF CIDADE_ORIGEM, CD.DESCRICAO || '/' || CD.UF CIDADE_DESTINO,",
    "       CO.CODIGO CODIGO_CIDADE_ORIGEM, CD.CODIGO CODIGO_CIDADE_DESTINO",
    "  FROM ZORVA_FIS.ROTA_TRANSPORTADORA R",
    "  JOIN ZORVA_FIN.CIDADE CO ON CO.ID_CIDADE = R.ID_CIDADE_ORIGEM",
    "  JOIN ZORVA_FIN.CIDADE CD ON CD.ID_CIDADE = R.ID_CIDADE_DESTINO",
    " WHERE R.ATIVO = :ATIVO)",
    "/* Clausula WHERE */",
    "/* Clausula ORDER BY */",
    "ORDER BY ID_ROTA_TRANSPORTADORA",
};

// Writes the route's own columns only. The city codes and names in the list come from the joins
// and are not stored, so the two city ids must be filled in before the post.
const QString kInsereRota = QStringLiteral(
    "INSERT INTO ZORVA_FIS.ROTA_TRANSPORTADORA\n"
    "  (ID_ROTA_TRANSPORTADORA, DESCRICAO, ID_CIDADE_ORIGEM, ID_CIDADE_DESTINO, KM, ATIVO)\n"
    "VALUES (:ID_ROTA_TRANSPORTADORA, :DESCRICAO, :ID_CIDADE_ORIGEM, :ID_CIDADE_DESTINO, :KM, :ATIVO)");
// The row is found by the OLD_ value of the key, and the key itself is not among the columns
// changed.
const QString kAlteraRota = QStringLiteral(
    "UPDATE ZORVA_FIS.ROTA_TRANSPORTADORA\n"
    "   SET DESCRICAO = :DESCRICAO, ID_CIDADE_ORIGEM = :ID_CIDADE_ORIGEM, ID_CIDADE_DESTINO = :ID_CIDADE_DESTINO,\n"
    "       KM = :KM, ATIVO = :ATIVO\n"
    " WHERE ID_ROTA_TRANSPORTADORA = :OLD_ID_ROTA_TRANSPORTADORA");
const QString kExcluiRota = QStringLiteral(
    "DELETE FROM ZORVA_FIS.ROTA_TRANSPORTADORA WHERE ID_ROTA_TRANSPORTADORA = :OLD_ID_ROTA_TRANSPORTADORA");

// Does not return, so a failed check ends the caller there and the checks after it need no else.
[[noreturn]] void recusa(const QString& mensagem)
{
    Recusa(mensagem, ui::mtWarning);
}

// A code of 0 counts as no city, the same as a blank one.
bool semCidade(const db::Field& codigo)
{
    return EmBranco(codigo) || codigo.AsFloat() == 0;
}

// The id of the city of the typed code into the route's id column.
void defineCidade(db::Dataset& rota, const QString& codigo, const QString& id, const QString& naoLocalizada)
{
    const QVariant cidade = BuscaValorCampo(QStringLiteral("ZORVA_FIN.CIDADE"), QStringLiteral("ID_CIDADE"),
                                            QStringLiteral("CODIGO"), QString(), rota.FieldByName(codigo).Value());
    // An unknown code is refused before the id column is touched, so the row keeps the id it had.
    if (cidade.isNull())
        recusa(naoLocalizada);
    rota.FieldByName(id).SetValue(cidade);
}

} // namespace

// Builds the register in dependency order: query and events first, then the radio group and grid,
// and last the detail dialog, whose controls bind to DS_MainTable.
TF_RotaTransportadora::TF_RotaTransportadora(QWidget* owner)
    : TF_EntryGrid5(owner, QStringLiteral("F_RotaTransportadora"))
{
    setCaption(QStringLiteral("Rota Transportadora"));
    MainTable->SQL.SetLines(kSqlRotas);
    UPD_MainTable->InsertSQL.SetText(kInsereRota);
    UPD_MainTable->ModifySQL.SetText(kAlteraRota);
    UPD_MainTable->DeleteSQL.SetText(kExcluiRota);
    MainTable->AddField(QStringLiteral("KM"), db::FieldType::Float).SetDisplayFormat(QStringLiteral(",0"));
    MainTable->AfterInsert = [this](db::Dataset& ds) { MainTableAfterInsert(ds); };
    MainTable->BeforePost = [this](db::Dataset& ds) { MainTableBeforePost(ds); };
    // The id is taken at the moment of the post because the dialog re-opens the list afterwards,
    // and the current row need not be the saved one by then. Edits set it too, not just new
    // routes.
    db::Dataset::Chain(MainTable->AfterPost, [this](db::Dataset& ds) {
        UltimaRotaGravada = ds.FieldByName(QStringLiteral("ID_ROTA_TRANSPORTADORA")).Value();
    });

    B_Filtro->hide();
    Filtro1->setVisible(false);
    B_Novo->OnClick = ui::handler(this, &TF_RotaTransportadora::B_NovoClick);
    B_Altera->OnClick = ui::handler(this, &TF_RotaTransportadora::B_AlteraClick);
    B_Exclui->OnClick = ui::handler(this, &TF_RotaTransportadora::B_ExcluiClick);
    B_Localiza->OnClick = ui::handler(this, &TF_RotaTransportadora::B_LocalizaClick);
    OnShow = ui::handler(this, &TF_RotaTransportadora::FormShow);

    rdgAtivo = new ui::TRadioGroup(this, QStringLiteral("rdgAtivo"));
    rdgAtivo->setItems({QStringLiteral("Ativas"), QStringLiteral("Inativas")});
    rdgAtivo->OnClick = ui::handler(this, &TF_RotaTransportadora::rdgAtivoClick);
    FormColumn(*this).addWidget(rdgAtivo);
    criaGrade();
    // Gives the query a value without waiting for FormShow, since IncluirNovaRota opens the list
    // on a register that is never shown.
    MainTable->ParamByName(QStringLiteral("ATIVO")).SetValue(1);

    F_RotaTransportadoraDetalhe = new TF_RotaTransportadoraDetalhe(*this);
    FormCreate(this);
}

void TF_RotaTransportadora::criaGrade()
{
    cxGridRota = new ui::TcxGrid(this, QStringLiteral("cxGridRota"));
    cxGridRota->setDataSource(DS_MainTable);
    // Rows are not edited in the grid; changes go through the detail dialog.
    cxGridRota->setReadOnly(true);
    cxGridRota->setRowSelect(true);
    cxGridRota->AddColumn(QStringLiteral("ID_ROTA_TRANSPORTADORA"), QStringLiteral("Código"));
    cxGridRota->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
    cxGridRota->AddColumn(QStringLiteral("CIDADE_ORIGEM"), QStringLiteral("Origem"));
    cxGridRota->AddColumn(QStringLiteral("CIDADE_DESTINO"), QStringLiteral("Destino"));
    cxGridRota->AddColumn(QStringLiteral("KM"), QStringLiteral("Distância (Km)"));
    cxGridRota->OnDblClick = ui::handler(this, &TF_RotaTransportadora::cxGridRotaDblClick);
    cxGridRota->OnTitleClick = [this](ui::TColumn& coluna) { CliqueTituloCxGrid(*cxGridRota, coluna); };
    FormColumn(*this).addWidget(cxGridRota, 1);
    cxGridTV = cxGridRota;
}

void TF_RotaTransportadora::FormShow(QObject* Sender)
{
    rdgAtivo->setItemIndex(0);
    TF_EntryGrid5::FormShow(Sender);
}

void TF_RotaTransportadora::rdgAtivoClick(QObject*)
{
    // The first option gives 1 and any other index gives 0. The parameter has to change before the
    // re-open, which is what runs the query with it.
    MainTable->ParamByName(QStringLiteral("ATIVO")).SetValue(rdgAtivo->ItemIndex() == 0 ? 1 : 0);
    Reabre(*MainTable);
}

// Unlike the change and delete buttons, this one does not call the base handler first.
void TF_RotaTransportadora::B_NovoClick(QObject*)
{
    F_RotaTransportadoraDetalhe->NovoRegistro(*MainTable);
}

void TF_RotaTransportadora::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    F_RotaTransportadoraDetalhe->AlteraRegistro(*MainTable);
}

void TF_RotaTransportadora::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid5::B_ExcluiClick(Sender);
    F_RotaTransportadoraDetalhe->ExcluiRegistro(*MainTable, true, 0);
}

void TF_RotaTransportadora::B_LocalizaClick(QObject* Sender)
{
    TF_EntryGrid5::B_LocalizaClick(Sender);
    Reabre(*MainTable);
}

// Goes through the button, so a double click does nothing while changing is disabled and otherwise
// follows the same path as a click.
void TF_RotaTransportadora::cxGridRotaDblClick(QObject*)
{
    if (B_Altera->isEnabled())
        B_Altera->Click();
}

void TF_RotaTransportadora::MainTableAfterInsert(db::Dataset& DataSet)
{
    // The number is drawn when the row is inserted, not when it is saved, so a new route that is
    // abandoned leaves a gap in the sequence.
    DataSet.FieldByName(QStringLiteral("ID_ROTA_TRANSPORTADORA"))
        .SetValue(ProximoValorSequencia(QStringLiteral("ZORVA_FIS.SQ_ROTA_TRANSPORTADORA")));
    DataSet.FieldByName(QStringLiteral("ATIVO")).SetValue(1);
}

// Runs for new and changed routes alike and stops at the first failure: description, origin,
// destination, distance. Each city id is written as soon as its code is resolved, so the origin id
// may already be replaced when the destination is refused.
void TF_RotaTransportadora::MainTableBeforePost(db::Dataset& DataSet)
{
    if (EmBranco(DataSet.FieldByName(QStringLiteral("DESCRICAO"))))
        recusa(QStringLiteral("ATENÇÃO! É necessário preencher a Descrição. Por favor verifique."));
    if (semCidade(DataSet.FieldByName(QStringLiteral("CODIGO_CIDADE_ORIGEM"))))
        recusa(QStringLiteral("ATENÇÃO! É necessário preencher a Cidade Origem. Por favor verifique."));
    defineCidade(DataSet, QStringLiteral("CODIGO_CIDADE_ORIGEM"), QStringLiteral("ID_CIDADE_ORIGEM"),
                 QStringLiteral("ATENÇÃO! Cidade Origem não localizada. Por favor verifique."));
    if (semCidade(DataSet.FieldByName(QStringLiteral("CODIGO_CIDADE_DESTINO"))))
        recusa(QStringLiteral("ATENÇÃO! É necessário preencher a Cidade Destino. Por favor verifique."));
    defineCidade(DataSet, QStringLiteral("CODIGO_CIDADE_DESTINO"), QStringLiteral("ID_CIDADE_DESTINO"),
                 QStringLiteral("ATENÇÃO! Cidade Destino não localizada. Por favor verifique."));
    // Zero and negative distances are refused: 0 and -5 fail, 0.5 passes.
    if (!(DataSet.FieldByName(QStringLiteral("KM")).AsFloat() > 0))
        recusa(QStringLiteral("ATENÇÃO! É necessário preencher a Distância (Km). Por favor verifique."));
}

void TF_RotaTransportadora::ApertaF3(int Key, ui::TSpeedButton* btnPesquisa)
{
    if (Key == Qt::Key_F3)
        btnPesquisa->Click();
}

void TF_RotaTransportadora::btnPesquisa(const QString& SQL, ui::TDBEdit* DBEdit, bool ExecOnExit)
{
    PesquisaParaCampo(SQL, DBEdit, ExecOnExit);
}

void TF_RotaTransportadora::DBEditOnExit(const QString& tabela, const QString& campo, const QString& chave,
                                         const QString& criterio, const QVariant& valor, ui::TDBText* DBText,
                                         const QString& vSQL)
{
    DescricaoParaCampo(tabela, campo, chave, criterio, valor, DBText, vSQL);
}

// Compares the row count of the active list around the command, so the dialog must have finished
// by the time B_NovoClick returns. With 12 active routes, a saved active one makes 13 and its id
// is returned. If the user cancels, or clears "Ativo" before saving, the count stays at 12 and the
// result is null. The returned value is built before the temporary register is destroyed.
QVariant TF_RotaTransportadora::IncluirNovaRota()
{
    const FormTemporario<TF_RotaTransportadora> registro(new TF_RotaTransportadora);
    db::Dataset& rotas = *registro->MainTable;
    rotas.Open();
    const int antes = rotas.RecordCount();
    registro->B_NovoClick(nullptr);
    return rotas.RecordCount() > antes ? registro->UltimaRotaGravada : QVariant();
}

} // namespace zorva
