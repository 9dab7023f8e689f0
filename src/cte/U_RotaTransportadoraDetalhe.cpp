/*
 * Edits one route of the register through controls bound directly to the register's DS_MainTable,
 * so it holds no copy of the data. The user types or searches a city code; leaving the field looks
 * up the city's name and shows it beside the code. Saving goes through the base dialog and then
 * re-opens the register's list. City ids are not handled here: the register derives them from the
 * codes when the row is posted.
 */
#include "U_RotaTransportadoraDetalhe.h"

#include "U_RotaTransportadora.h"

namespace zorva {

namespace {

const QString kPesquisaCidade = QStringLiteral(
    "SELECT CODIGO \"Código\", DESCRICAO \"Descrição\", UF FROM ZORVA_FIN.CIDADE ORDER BY DESCRICAO");
// The alias DESCRICAO and the parameter CODIGO must match the names descreveCidade passes along
// with this query.
const QString kNomeCidade =
    QStringLiteral("SELECT DESCRICAO || '/' || UF DESCRICAO FROM ZORVA_FIN.CIDADE WHERE CODIGO = :CODIGO");

} // namespace

TF_RotaTransportadoraDetalhe::TF_RotaTransportadoraDetalhe(TF_RotaTransportadora& registro)
    : TF_DetailGrid5(&registro, QStringLiteral("F_RotaTransportadoraDetalhe")), registro_(registro)
{
    setCaption(QStringLiteral("Rota Transportadora Detalhe"));
    B_Grava->OnClick = ui::handler(this, &TF_RotaTransportadoraDetalhe::B_GravaClick);

    FichaCampos campos = FichaCampos::DoFormulario(*this);
    QWidget* painel = campos.painel();
    db::DataSource* fonte = registro.DS_MainTable;
    DBECodigo = CampoDados(painel, QStringLiteral("DBECodigo"), fonte, QStringLiteral("ID_ROTA_TRANSPORTADORA"));
    // The number comes from the register's sequence, so it is shown but not typed, and the Tab key
    // skips it.
    DBECodigo->setReadOnly(true);
    DBECodigo->setTabStop(false);
    DBECodigo->setColor(ui::clBtnFace);
    DBEDescricao = CampoDados(painel, QStringLiteral("DBEDescricao"), fonte, QStringLiteral("DESCRICAO"));
    DBEDescricao->setCharCase(ui::ecUpperCase);
    // cidade also fills in the button and text members passed to it, so both calls must come
    // before the handlers are attached to those buttons below.
    DBECidadeOrigem = cidade(painel, QStringLiteral("Origem"), QStringLiteral("CODIGO_CIDADE_ORIGEM"), btnCidadeOrigem,
                             DBTCidadeOrigem, QStringLiteral("CIDADE_ORIGEM"));
    DBECidadeDestino = cidade(painel, QStringLiteral("Destino"), QStringLiteral("CODIGO_CIDADE_DESTINO"), btnCidadeDestino,
                              DBTCidadeDestino, QStringLiteral("CIDADE_DESTINO"));
    btnCidadeOrigem->OnClick = ui::handler(this, &TF_RotaTransportadoraDetalhe::btnCidadeOrigemClick);
    btnCidadeDestino->OnClick = ui::handler(this, &TF_RotaTransportadoraDetalhe::btnCidadeDestinoClick);
    DBECidadeOrigem->OnExit = ui::handler(this, &TF_RotaTransportadoraDetalhe::DBECidadeOrigemExit);
    DBECidadeDestino->OnExit = ui::handler(this, &TF_RotaTransportadoraDetalhe::DBECidadeDestinoExit);
    DBEKm = CampoDados(painel, QStringLiteral("DBEKm"), fonte, QStringLiteral("KM"));
    chkAtivo = MarcaDados(painel, QStringLiteral("chkAtivo"), QStringLiteral("Ativo"), fonte, QStringLiteral("ATIVO"));

    campos.linha(QStringLiteral("Código"), {DBECodigo});
    campos.linha(QStringLiteral("Cidade Origem"), {DBECidadeOrigem, btnCidadeOrigem, DBTCidadeOrigem});
    campos.linha(QStringLiteral("Cidade Destino"), {DBECidadeDestino, btnCidadeDestino, DBTCidadeDestino});
    campos.linha(QStringLiteral("Descrição"), {DBEDescricao});
    campos.linha(QStringLiteral("Distância"), {DBEKm, new ui::TLabel(painel, {}, QStringLiteral("Km"))});
    campos.inteira(chkAtivo);

    DBECidadeOrigem->setFocus();
    FormCreate(this);
}

// Builds the code field, search button and name text of one city. With nome "Origem" the controls
// are named DBECidadeOrigem, btnCidadeOrigem and DBTCidadeOrigem.
ui::TDBEdit* TF_RotaTransportadoraDetalhe::cidade(QWidget* painel, const QString& nome, const QString& campo,
                                                  ui::TSpeedButton*& botao, ui::TDBText*& texto,
                                                  const QString& campoTexto)
{
    auto* codigo = CampoDados(painel, QStringLiteral("DBECidade") + nome, registro_.DS_MainTable, campo);
    botao = BotaoPesquisa(painel, QStringLiteral("btnCidade") + nome);
    texto = TextoDados(painel, QStringLiteral("DBTCidade") + nome, registro_.DS_MainTable, campoTexto);
    // The lambda copies the button pointer as it stands here, so botao must already be assigned.
    codigo->OnKeyDown = [this, botao](QObject*, int& key, Qt::KeyboardModifiers) { registro_.ApertaF3(key, botao); };
    return codigo;
}

void TF_RotaTransportadoraDetalhe::B_GravaClick(QObject* Sender)
{
    TF_DetailGrid5::B_GravaClick(Sender);
    // Re-reading after the save brings the joined city names up to date and applies the active
    // filter again: a route just made inactive leaves the "Ativas" list.
    Reabre(*registro_.MainTable);
}

void TF_RotaTransportadoraDetalhe::btnCidadeOrigemClick(QObject*)
{
    // The true runs the field's exit handler after a choice, so the city name follows the new code
    // without the user leaving the field.
    registro_.btnPesquisa(kPesquisaCidade, DBECidadeOrigem, true);
}

void TF_RotaTransportadoraDetalhe::btnCidadeDestinoClick(QObject*)
{
    registro_.btnPesquisa(kPesquisaCidade, DBECidadeDestino, true);
}

void TF_RotaTransportadoraDetalhe::DBECidadeOrigemExit(QObject*)
{
    descreveCidade(DBECidadeOrigem, DBTCidadeOrigem);
}

void TF_RotaTransportadoraDetalhe::DBECidadeDestinoExit(QObject*)
{
    descreveCidade(DBECidadeDestino, DBTCidadeDestino);
}

// The table and criterion stay empty because kNomeCidade does the lookup. The name goes into a
// joined column that the register's INSERT and UPDATE leave out, so it serves display only. An
// edit with no field behind it passes a null code.
void TF_RotaTransportadoraDetalhe::descreveCidade(ui::TDBEdit* codigo, ui::TDBText* texto)
{
    registro_.DBEditOnExit(QString(), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO"), QString(),
                           codigo->Field() ? codigo->Field()->Value() : QVariant(), texto, kNomeCidade);
}

} // namespace zorva
