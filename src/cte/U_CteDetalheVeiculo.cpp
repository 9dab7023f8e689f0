#include "U_CteDetalheVeiculo.h"

#include "U_Cte.h"
#include "U_CteApoio.h"

#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"

namespace zorva {

TF_CteDetalheVeiculo* F_CteDetalheVeiculo = nullptr;

namespace {

constexpr int kMaximoVeiculos = 4;

const QString kDescricaoEquipamento =
    QStringLiteral("SUBSTR(ZORVA_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO), 1, 30)");

// The fleet vehicles still in service; the plate shows a blank for its dash.
const QString kSqlPesquisaVeiculo = QStringLiteral(
    "SELECT DISTINCT E.CODIGO_EQUIPAMENTO \"Código\",\n"
    "       %1 \"Descrição\",\n"
    "       REPLACE(E.NUMERO_PLACA, '-', ' ') \"Placa\",\n"
    "       DECODE(E.SITUACAO_BLOQUEIO, 'D', 'Desbloqueado', 'Bloqueado') \"Situação\"\n"
    "  FROM ZORVA_FRO.EQUIPAMENTO E\n"
    "  LEFT JOIN ZORVA_VEN.PARAMETRO_EQUIPAMENTO PE ON PE.CODIGO_EQUIPAMENTO = E.CODIGO_EQUIPAMENTO\n"
    "  LEFT JOIN ZORVA_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = PE.CODIGO_FUNCIONARIO\n"
    " WHERE E.DATA_BAIXA IS NULL").arg(kDescricaoEquipamento);

// The equipment with its owner, its columns named after the fields of the vehicle row they fill.
const QString kSqlEquipamento = QStringLiteral(
    "SELECT E.NUMERO_PLACA PLACA_VEICULO, E.UF, E.RENAVAM, E.TARA_KG, E.CAPACIDADE_KG, E.CAPACIDADE_M3,\n"
    "       E.CONDICAO_EQUIPAMENTO TIPO_PROPRIEDADE_VEICULO, E.CODIGO_PROPRIETARIO,\n"
    "       NVL(P.TIPO_PESSOA, 'J') TIPO_PROPRIETARIO, P.CNPJ_CPF CNPJ_CPF_PROPRIETARIO,\n"
    "       P.INSCRICAO_ESTADUAL INSCRICAO_PROPRIETARIO, E.RNTRC RNTRC_PROPRIETARIO,\n"
    "       P.DESCRICAO RAZAO_SOCIAL_PROPRIETARIO, P.UF UF_PROPRIETARIO,\n"
    "       %1 DESCRICAO_EQUIPAMENTO, E.SITUACAO_BLOQUEIO, E.DATA_BAIXA, E.TIPO_RODADO\n"
    "  FROM ZORVA_FRO.EQUIPAMENTO E\n"
    "  LEFT JOIN ZORVA_FRO.PROPRIETARIO P ON P.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO\n"
    " WHERE E.CODIGO_EQUIPAMENTO = :codigo").arg(kDescricaoEquipamento);

// What the vehicle row takes from the equipment, in this order: a person owner's type clears the
// state registration to "ISENTO", which the owner's own registration then replaces.
const char* const kCamposEquipamento[] = {
    "PLACA_VEICULO", "UF", "RENAVAM", "TARA_KG", "CAPACIDADE_KG", "CAPACIDADE_M3", "TIPO_PROPRIETARIO",
    "DESCRICAO_EQUIPAMENTO", "CNPJ_CPF_PROPRIETARIO", "INSCRICAO_PROPRIETARIO", "RNTRC_PROPRIETARIO",
    "RAZAO_SOCIAL_PROPRIETARIO", "UF_PROPRIETARIO", "TIPO_PROPRIEDADE_VEICULO", "TIPO_RODADO",
};

// An active tractor unit of the fleet with a registered owner: the category rule applies to it.
const QString kSqlCavaloFrota = QStringLiteral(
    "SELECT COUNT(*) FROM ZORVA_FRO.EQUIPAMENTO E, ZORVA_FRO.PROPRIETARIO P\n"
    " WHERE P.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO\n"
    "   AND E.CODIGO_EQUIPAMENTO = :codigo\n"
    "   AND E.ATIVO_INATIVO = 'A'\n"
    "   AND E.TIPO_RODADO = '03'");

struct Exigencia {
    const char* campo;
    bool positivo; // a number above 0, else a text that is not blank
    QString mensagem;
};

const Exigencia kExigencias[] = {
    {"PLACA_VEICULO", false, QStringLiteral("ATENÇÃO: É necessário informar a Placa do Veículo")},
    {"UF", false, QStringLiteral("ATENÇÃO: É necessário informar a UF da Placa do Veículo")},
    {"RENAVAM", false, QStringLiteral("ATENÇÃO: É necessário informar o RENAVAM do Veículo!")},
    {"TARA_KG", true, QStringLiteral("ATENÇÃO: É necessário informar a Tara do Veículo!")},
    {"CAPACIDADE_KG", true, QStringLiteral("ATENÇÃO: É necessário informar a Capacidade em Kg do Veículo!")},
    {"CAPACIDADE_M3", true, QStringLiteral("ATENÇÃO: É necessário informar a Capacidade em M3 do Veículo!")},
};

bool atende(const db::Field& campo, bool positivo)
{
    if (campo.IsNull())
        return false;
    return positivo ? campo.AsFloat() > 0 : !campo.AsString().trimmed().isEmpty();
}

// A radio group of the row: each item's caption and the value it stands for.
ui::TDBRadioGroup* grupoDados(QWidget* pai, const char* nome, const char* campo, db::DataSource& fonte,
                              const QList<std::pair<QString, QString>>& itens)
{
    auto* grupo = new ui::TDBRadioGroup(pai, QLatin1String(nome), QStringLiteral("Tipo"));
    QStringList legendas;
    QStringList valores;
    for (const auto& [legenda, valor] : itens) {
        legendas << legenda;
        valores << valor;
    }
    grupo->setItems(legendas);
    grupo->setValues(valores);
    grupo->setDataSource(&fonte);
    grupo->setDataField(QLatin1String(campo));
    return grupo;
}

QString listaDescricoes(const QStringList& descricoes, const QString& situacao)
{
    return QStringLiteral("Atenção!\r\nVeículo(s):") + descricoes.join(QStringLiteral(", ")) + QStringLiteral("\r\n")
        + situacao;
}

} // namespace

TF_CteDetalheVeiculo::TF_CteDetalheVeiculo(const ContextoLinhasCte& contexto, db::DataSource& DS_CteVeiculo)
    : TF_DetailGrid5(nullptr, QStringLiteral("F_CteDetalheVeiculo")), contexto_(contexto)
{
    setCaption(QStringLiteral("Detalhe CT-e Veículo"));
    criaControles(DS_CteVeiculo);
    ligaEventos(*DS_CteVeiculo.DataSet());
    FirstTabField = dbeVeiculo;
}

void TF_CteDetalheVeiculo::criaControles(db::DataSource& fonte)
{
    FichaCampos linhas = FichaCampos::DoFormulario(*this);
    QWidget* painel = linhas.painel();
    const auto campoDados = [&fonte](QWidget* pai, const char* nome, const char* campo) {
        return CampoDados(pai, QLatin1String(nome), &fonte, QLatin1String(campo));
    };
    dbeVeiculo = campoDados(painel, "dbeVeiculo", "CODIGO_EQUIPAMENTO");
    btnPesquisaVeiculo = BotaoPesquisa(painel, QStringLiteral("btnPesquisaVeiculo"));
    dbtDescricaoVeiculo = LarguraDeDescricao(
        TextoDados(painel, QStringLiteral("dbtDescricaoVeiculo"), &fonte, QStringLiteral("DESCRICAO_EQUIPAMENTO")));
    dbePlaca = campoDados(painel, "dbePlaca", "PLACA_VEICULO");
    dbeUF = campoDados(painel, "dbeUF", "UF");
    dbeRenavam = campoDados(painel, "dbeRenavam", "RENAVAM");
    dbeTara = campoDados(painel, "dbeTara", "TARA_KG");
    dbeCapacidadeKG = campoDados(painel, "dbeCapacidadeKG", "CAPACIDADE_KG");
    dbeCapacidadeM3 = campoDados(painel, "dbeCapacidadeM3", "CAPACIDADE_M3");
    rgTipoPropriedadeVeiculo = grupoDados(painel, "rgTipoPropriedadeVeiculo", "TIPO_PROPRIEDADE_VEICULO", fonte,
                                          {{QStringLiteral("Próprio"), QStringLiteral("P")},
                                           {QStringLiteral("Terceiro"), QStringLiteral("T")}});
    linhas.linha(QStringLiteral("Código"), {dbeVeiculo, btnPesquisaVeiculo, dbtDescricaoVeiculo});
    linhas.linha(QStringLiteral("Placa"), {dbePlaca});
    linhas.linha(QStringLiteral("UF"), {dbeUF});
    linhas.linha(QStringLiteral("RENAVAM"), {dbeRenavam});
    linhas.linha(QStringLiteral("Tara (KG)"), {dbeTara});
    linhas.linha(QStringLiteral("Capacidade (KG)"), {dbeCapacidadeKG});
    linhas.linha(QStringLiteral("Capacidade (M3)"), {dbeCapacidadeM3});
    linhas.inteira(rgTipoPropriedadeVeiculo);

    gbProprietario = new ui::TGroupBox(painel, QStringLiteral("gbProprietario"), QStringLiteral("Proprietário"));
    FichaCampos proprietario(*gbProprietario);
    rgTipoProprietario = grupoDados(gbProprietario, "rgTipoProprietario", "TIPO_PROPRIETARIO", fonte,
                                    {{QStringLiteral("Jurídica"), QStringLiteral("J")},
                                     {QStringLiteral("Física"), QStringLiteral("F")}});
    proprietario.inteira(rgTipoProprietario);
    dbeCnpjCpfProprietario = campoDados(gbProprietario, "dbeCnpjCpfProprietario", "CNPJ_CPF_PROPRIETARIO");
    dbeInscricaoProprietario = campoDados(gbProprietario, "dbeInscricaoProprietario", "INSCRICAO_PROPRIETARIO");
    dbeRntrcProprietario = campoDados(gbProprietario, "dbeRntrcProprietario", "RNTRC_PROPRIETARIO");
    dbeRazaoSocialProprietario = campoDados(gbProprietario, "dbeRazaoSocialProprietario", "RAZAO_SOCIAL_PROPRIETARIO");
    dbeUfProprietario = campoDados(gbProprietario, "dbeUfProprietario", "UF_PROPRIETARIO");
    lblCnpjCpfProprietario = proprietario.linha(QStringLiteral("CNPJ"), {dbeCnpjCpfProprietario});
    lblCnpjCpfProprietario->setObjectName(QStringLiteral("lblCnpjCpfProprietario"));
    proprietario.linha(QStringLiteral("Inscrição Estadual"), {dbeInscricaoProprietario});
    proprietario.linha(QStringLiteral("RNTRC"), {dbeRntrcProprietario});
    lblRazaoSocialProprietario = proprietario.linha(QStringLiteral("Razão Social"), {dbeRazaoSocialProprietario});
    lblRazaoSocialProprietario->setObjectName(QStringLiteral("lblRazaoSocialProprietario"));
    proprietario.linha(QStringLiteral("UF"), {dbeUfProprietario});
    linhas.inteira(gbProprietario);
}

void TF_CteDetalheVeiculo::ligaEventos(db::Dataset& veiculos)
{
    OnShow = ui::handler(this, &TF_CteDetalheVeiculo::FormShow);
    btnPesquisaVeiculo->OnClick = ui::handler(this, &TF_CteDetalheVeiculo::btnPesquisaVeiculoClick);
    dbeVeiculo->OnEnter = ui::handler(this, &TF_CteDetalheVeiculo::dbeVeiculoEnter);
    dbeVeiculo->OnExit = ui::handler(this, &TF_CteDetalheVeiculo::dbeVeiculoExit);
    dbeVeiculo->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        dbeVeiculoKeyDown(sender, key, shift);
    };
    rgTipoPropriedadeVeiculo->OnClick = ui::handler(this, &TF_CteDetalheVeiculo::rgTipoPropriedadeVeiculoChange);
    rgTipoProprietario->OnClick = ui::handler(this, &TF_CteDetalheVeiculo::rgTipoProprietarioChange);
    db::Dataset::Chain(veiculos.BeforeInsert, [this](db::Dataset& d) { Q_CteVeiculoBeforeInsert(d); });
    db::Dataset::Chain(veiculos.AfterInsert, [this](db::Dataset& d) { Q_CteVeiculoAfterInsert(d); });
    db::Dataset::Chain(veiculos.BeforePost, [this](db::Dataset& d) { Q_CteVeiculoBeforePost(d); });
}

void TF_CteDetalheVeiculo::ConfiguraConsulta(db::Dataset& Q_CteVeiculo, db::UpdateSql& UPD_CteVeiculo)
{
    DefineGrupo(Q_CteVeiculo, UPD_CteVeiculo,
                EscritaPorChave(
                    {QStringLiteral("SELECT V.ID_CTE_VEICULO, V.ID_CTE, V.CODIGO_EQUIPAMENTO, V.PLACA_VEICULO, V.UF,"),
                     QStringLiteral("       V.RENAVAM, V.TARA_KG, V.CAPACIDADE_KG, V.CAPACIDADE_M3,"),
                     QStringLiteral("       V.TIPO_PROPRIEDADE_VEICULO, V.TIPO_PROPRIETARIO, V.CNPJ_CPF_PROPRIETARIO,"),
                     QStringLiteral("       V.RNTRC_PROPRIETARIO, V.RAZAO_SOCIAL_PROPRIETARIO, V.INSCRICAO_PROPRIETARIO,"),
                     QStringLiteral("       V.UF_PROPRIETARIO, V.TIPO_RODADO,"),
                     QStringLiteral("       %1 DESCRICAO_EQUIPAMENTO,").arg(kDescricaoEquipamento),
                     QStringLiteral("       E.SITUACAO_BLOQUEIO, E.DATA_BAIXA"),
                     QStringLiteral("  FROM ZORVA_FIS.CTE_VEICULO V"),
                     QStringLiteral("  LEFT JOIN ZORVA_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = V.CODIGO_EQUIPAMENTO"),
                     QStringLiteral(" WHERE V.ID_CTE = :ID_CTE"),
                     QStringLiteral(" ORDER BY V.ID_CTE_VEICULO")},
                    QStringLiteral("ZORVA_FIS.CTE_VEICULO"), QStringLiteral("ID_CTE_VEICULO"),
                    {QStringLiteral("CODIGO_EQUIPAMENTO"), QStringLiteral("PLACA_VEICULO"), QStringLiteral("UF"),
                     QStringLiteral("RENAVAM"), QStringLiteral("TARA_KG"), QStringLiteral("CAPACIDADE_KG"),
                     QStringLiteral("CAPACIDADE_M3"), QStringLiteral("TIPO_PROPRIEDADE_VEICULO"),
                     QStringLiteral("TIPO_PROPRIETARIO"), QStringLiteral("CNPJ_CPF_PROPRIETARIO"),
                     QStringLiteral("RNTRC_PROPRIETARIO"), QStringLiteral("RAZAO_SOCIAL_PROPRIETARIO"),
                     QStringLiteral("INSCRICAO_PROPRIETARIO"), QStringLiteral("UF_PROPRIETARIO"),
                     QStringLiteral("TIPO_RODADO")}));
}

db::Field& TF_CteDetalheVeiculo::campo(const char* nome) const
{
    return dbeVeiculo->DataSource()->DataSet()->FieldByName(QLatin1String(nome));
}

void TF_CteDetalheVeiculo::Q_CteVeiculoBeforeInsert(db::Dataset& DataSet)
{
    if (DataSet.RecordCount() >= kMaximoVeiculos)
        Recusa(QStringLiteral("ATENÇÃO: São permitidos apenas até 4 (quatro) veículos cadastrados por CT-e!"),
               ui::mtInformation);
}

void TF_CteDetalheVeiculo::Q_CteVeiculoAfterInsert(db::Dataset& DataSet)
{
    ChavesNovaLinha(DataSet, *contexto_.cte, QStringLiteral("ID_CTE_VEICULO"),
                    QStringLiteral("zorva_fis.sq_cte_veiculo"));
    DataSet.FieldByName(QStringLiteral("TIPO_PROPRIEDADE_VEICULO")).SetAsString(QStringLiteral("P"));
    DataSet.FieldByName(QStringLiteral("TIPO_PROPRIETARIO")).SetAsString(QStringLiteral("J"));
    for (const char* medida : {"TARA_KG", "CAPACIDADE_KG", "CAPACIDADE_M3"})
        DataSet.FieldByName(QLatin1String(medida)).SetAsInteger(0);
}

void TF_CteDetalheVeiculo::Q_CteVeiculoBeforePost(db::Dataset& DataSet)
{
    for (const Exigencia& exigencia : kExigencias)
        if (!atende(DataSet.FieldByName(QLatin1String(exigencia.campo)), exigencia.positivo))
            Recusa(exigencia.mensagem, ui::mtInformation);
    verificaCategoria(DataSet);
}

// A fleet tractor unit follows the CT-e's category: a subcontracting category (one that posts to
// the entities' current account) needs a third party's vehicle, a fleet category an own one.
void TF_CteDetalheVeiculo::verificaCategoria(const db::Dataset& veiculo) const
{
    const QVariant codigo = veiculo.FieldByName(QStringLiteral("CODIGO_EQUIPAMENTO")).Value();
    if (codigo.isNull()
        || db::Query::scalar(BaseDados(), kSqlCavaloFrota, {{QStringLiteral("codigo"), codigo}}).toLongLong() == 0)
        return;
    const QVariant contaCorrente = ContaCorrenteCategoria(*contexto_.cte);
    if (contaCorrente.isNull())
        return;
    const bool proprio = veiculo.FieldByName(QStringLiteral("TIPO_PROPRIEDADE_VEICULO")).AsString() == QLatin1String("P");
    QString exigido;
    if (proprio && contaCorrente.toInt() == 1)
        exigido = QStringLiteral("Subcontratação portando o veículo tem que ser do Tipo Terceiro.");
    else if (!proprio && contaCorrente.toInt() == 0)
        exigido = QStringLiteral("Frota portando o veículo tem que ser do Tipo Próprio.");
    else
        return;
    const double idCategoria = contexto_.cte->FieldByName(QStringLiteral("ID_CATEGORIA_CTE")).AsFloat();
    const QString categoria = text::FormatFloat(QStringLiteral("#0"), idCategoria) + QStringLiteral(" - ")
        + contexto_.cte->FieldByName(QStringLiteral("DESC_CATEGORIA_CTE")).AsString();
    Recusa(QStringLiteral("ATENÇÃO. A Categoria informada ") + categoria
               + QStringLiteral(" identifica que a Viagem CTe é de\r") + exigido + QStringLiteral(" Por Favor Verifique!"),
           ui::mtWarning);
}

void TF_CteDetalheVeiculo::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    vCodigoVeiculo = campo("CODIGO_EQUIPAMENTO").AsInteger();
    rgTipoProprietarioChange(rgTipoProprietario);
    rgTipoPropriedadeVeiculoChange(rgTipoPropriedadeVeiculo);
    if (!dbeVeiculo->text().isEmpty())
        dbeVeiculoExit(dbeVeiculo);
}

void TF_CteDetalheVeiculo::btnPesquisaVeiculoClick(QObject*)
{
    SQL = kSqlPesquisaVeiculo;
    contexto_.console->btnPesquisa(SQL, dbeVeiculo, true);
}

void TF_CteDetalheVeiculo::dbeVeiculoEnter(QObject*)
{
    vCodigoVeiculo = campo("CODIGO_EQUIPAMENTO").AsInteger();
}

void TF_CteDetalheVeiculo::dbeVeiculoExit(QObject*)
{
    dbePlaca->setReadOnly(false);
    db::Field& codigo = campo("CODIGO_EQUIPAMENTO");
    if (codigo.IsNull() || codigo.AsInteger() <= 0 || codigo.AsInteger() == vCodigoVeiculo)
        return;
    const auto equipamento = AbreConsultaParametros(kSqlEquipamento, {{QStringLiteral("codigo"), codigo.Value()}});
    if (equipamento->IsEmpty())
        Recusa(QStringLiteral("ATENÇÃO: Veículo não cadastrado!"), ui::mtInformation);
    db::Dataset& veiculo = codigo.DataSet();
    const bool codigoNovo = veiculo.State() == db::DatasetState::Insert
        || (veiculo.State() == db::DatasetState::Edit && codigo.OldValue().toLongLong() != codigo.AsInteger());
    if (codigoNovo && equipamento->FieldByName(QStringLiteral("SITUACAO_BLOQUEIO")).AsString() == QLatin1String("B"))
        recusaVeiculo(QStringLiteral("Veículo Informado esta Bloqueado, Verifique o Histórico de Bloqueio Transporte!"));
    if (codigoNovo && !equipamento->FieldByName(QStringLiteral("DATA_BAIXA")).IsNull())
        recusaVeiculo(QStringLiteral("Veículo Informado esta Baixado!"));
    for (const char* nome : kCamposEquipamento)
        veiculo.FieldByName(QLatin1String(nome)).SetValue(equipamento->FieldByName(QLatin1String(nome)).Value());
    dbePlaca->setReadOnly(true);
}

void TF_CteDetalheVeiculo::recusaVeiculo(const QString& texto)
{
    ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
    FocaControle(*this, dbeVeiculo);
    vCodigoVeiculo = 0;
    throw ui::Abort();
}

void TF_CteDetalheVeiculo::dbeVeiculoKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    contexto_.console->ApertaF3(Key, btnPesquisaVeiculo);
}

void TF_CteDetalheVeiculo::rgTipoPropriedadeVeiculoChange(QObject*)
{
    // The group also follows the rows the editor's grid scrolls through while the dialog is
    // hidden: only the dialog on screen acts on the row.
    if (!IsModal())
        return;
    const bool terceiro = rgTipoPropriedadeVeiculo->Value() == QLatin1String("T");
    for (QWidget* controle : {static_cast<QWidget*>(rgTipoProprietario), static_cast<QWidget*>(dbeCnpjCpfProprietario),
                              static_cast<QWidget*>(dbeInscricaoProprietario), static_cast<QWidget*>(dbeRntrcProprietario),
                              static_cast<QWidget*>(dbeRazaoSocialProprietario), static_cast<QWidget*>(dbeUfProprietario)}) {
        controle->setEnabled(terceiro);
        ui::controlOf(controle)->setColor(terceiro ? ui::clWindow : ui::clMenu);
    }
    if (!terceiro && !dbeVeiculo->text().isEmpty())
        dbeVeiculoExit(dbeVeiculo);
}

void TF_CteDetalheVeiculo::rgTipoProprietarioChange(QObject*)
{
    if (!IsModal() || !db::IsEditState(campo("TIPO_PROPRIETARIO").DataSet().State()))
        return;
    const QString tipo = rgTipoProprietario->Value();
    const bool fisica = tipo == QLatin1String("F");
    if (!fisica && tipo != QLatin1String("J"))
        return;
    lblCnpjCpfProprietario->setCaption(fisica ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
    lblRazaoSocialProprietario->setCaption(fisica ? QStringLiteral("Nome") : QStringLiteral("Razão Social"));
    if (fisica)
        campo("INSCRICAO_PROPRIETARIO").SetAsString(QStringLiteral("ISENTO"));
    campo("CNPJ_CPF_PROPRIETARIO")
        .SetEditMask(ValorConfiguracao(fisica ? QStringLiteral("mascara_cpf") : QStringLiteral("mascara_cnpj")).toString());
}

void VerificaVeiculosBloqueados(db::Dataset& Q_CteVeiculo)
{
    Q_CteVeiculo.Close();
    Q_CteVeiculo.Open();
    QStringList bloqueados;
    QStringList baixados;
    for (Q_CteVeiculo.First(); !Q_CteVeiculo.Eof(); Q_CteVeiculo.Next()) {
        const QString descricao = Q_CteVeiculo.FieldByName(QStringLiteral("DESCRICAO_EQUIPAMENTO")).AsString();
        if (Q_CteVeiculo.FieldByName(QStringLiteral("SITUACAO_BLOQUEIO")).AsString() == QLatin1String("B"))
            bloqueados << descricao;
        else if (!Q_CteVeiculo.FieldByName(QStringLiteral("DATA_BAIXA")).IsNull())
            baixados << descricao;
    }
    if (!bloqueados.isEmpty())
        Recusa(listaDescricoes(bloqueados,
                               QStringLiteral(" Estão bloqueado(s), Verifique o Histórico Bloqueio de Transportes!")),
               ui::mtWarning);
    if (!baixados.isEmpty())
        Recusa(listaDescricoes(baixados, QStringLiteral(" Estão Baixados(s), Verifique o Cadastro de Bens!")),
               ui::mtWarning);
}

} // namespace zorva
