#include "U_CteDetalheServico.h"

#include "U_Cte.h"
#include "U_CteApoio.h"

namespace zorva {

TF_CteDetalheServico* F_CteDetalheServico = nullptr;

namespace {

const QString kSqlPesquisaServicos = QStringLiteral(
    "SELECT DISTINCT M.CODIGO_MATERIAL \"Código\", M.NOME \"Descrição\"\n"
    "  FROM ZORVA_MAT.MATERIAL M, ZORVA_FIS.CTE_COMPONENTE_TRANSPORTE C\n"
    " WHERE C.CODIGO_MATERIAL = M.CODIGO_MATERIAL\n"
    " ORDER BY 1");

const QString kSqlNomeServico = QStringLiteral(
    "SELECT M.NOME\n"
    "  FROM ZORVA_MAT.MATERIAL M\n"
    " WHERE M.CODIGO_MATERIAL = :CODIGO_MATERIAL\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_FIS.CTE_COMPONENTE_TRANSPORTE C\n"
    "                WHERE C.CODIGO_MATERIAL = M.CODIGO_MATERIAL)");

const QString kSqlComponente = QStringLiteral(
    "SELECT ID_CTE_COMPONENTE_TRANSPORTE FROM ZORVA_FIS.CTE_COMPONENTE_TRANSPORTE\n"
    " WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL");

} // namespace

TF_CteDetalheServico::TF_CteDetalheServico(const ContextoLinhasCte& contexto, db::DataSource& DS_CteServicoComponente)
    : TF_DetailGrid5(nullptr, QStringLiteral("F_CteDetalheServico")), contexto_(contexto)
{
    setCaption(QStringLiteral("Detalhes CT-e Serviço"));
    FichaCampos ficha = FichaCampos::DoFormulario(*this);
    QWidget* painel = ficha.painel();
    edtTipoDespesa = CampoDados(painel, QStringLiteral("edtTipoDespesa"), QStringLiteral("CODIGO_MATERIAL"));
    btnPesquisaTipoDespesa = BotaoPesquisa(painel, QStringLiteral("btnPesquisaTipoDespesa"));
    txtTipoDespesa = DescricaoDados(painel, QStringLiteral("txtTipoDespesa"), QStringLiteral("DESCRICAO_TIPO_DESPESA"));
    edtValor = CampoDados(painel, QStringLiteral("edtValor"), QStringLiteral("VALOR"));
    ficha.linha(QStringLiteral("Serviço"), {edtTipoDespesa, btnPesquisaTipoDespesa, txtTipoDespesa});
    ficha.linha(QStringLiteral("Valor"), {edtValor});
    LigaControles(*this, DS_CteServicoComponente);

    btnPesquisaTipoDespesa->OnClick = ui::handler(this, &TF_CteDetalheServico::btnPesquisaTipoDespesaClick);
    edtTipoDespesa->OnExit = ui::handler(this, &TF_CteDetalheServico::edtTipoDespesaExit);
    edtTipoDespesa->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        edtTipoDespesaKeyDown(sender, key, shift);
    };
    db::Dataset& servicos = *DS_CteServicoComponente.DataSet();
    db::Dataset::Chain(servicos.AfterInsert, [this](db::Dataset& d) { Q_CteServicoComponenteAfterInsert(d); });
    db::Dataset::Chain(servicos.BeforePost, [this](db::Dataset& d) { Q_CteServicoComponenteBeforePost(d); });
    FirstTabField = edtTipoDespesa;
}

void TF_CteDetalheServico::ConfiguraConsulta(db::Dataset& Q_CteServicoComponente,
                                             db::UpdateSql& UPD_CteServicoComponente)
{
    DefineGrupo(Q_CteServicoComponente, UPD_CteServicoComponente,
                EscritaPorChave({QStringLiteral("SELECT S.ID_CTE_SERVICO, S.ID_CTE, S.ID_COMPONENTE_TRANSPORTE, S.VALOR,"),
                                 QStringLiteral("       C.CODIGO_MATERIAL, M.NOME DESCRICAO_TIPO_DESPESA"),
                                 QStringLiteral("  FROM ZORVA_FIS.CTE_SERVICO_COMPONENTE S"),
                                 QStringLiteral("  JOIN ZORVA_FIS.CTE_COMPONENTE_TRANSPORTE C"),
                                 QStringLiteral("    ON C.ID_CTE_COMPONENTE_TRANSPORTE = S.ID_COMPONENTE_TRANSPORTE"),
                                 QStringLiteral("  JOIN ZORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = C.CODIGO_MATERIAL"),
                                 QStringLiteral(" WHERE S.ID_CTE = :ID_CTE"),
                                 QStringLiteral(" ORDER BY S.ID_CTE_SERVICO")},
                                QStringLiteral("ZORVA_FIS.CTE_SERVICO_COMPONENTE"), QStringLiteral("ID_CTE_SERVICO"),
                                {QStringLiteral("ID_COMPONENTE_TRANSPORTE"), QStringLiteral("VALOR")}));
}

void TF_CteDetalheServico::Q_CteServicoComponenteAfterInsert(db::Dataset& DataSet)
{
    ChavesNovaLinha(DataSet, *contexto_.cte, QStringLiteral("ID_CTE_SERVICO"),
                    QStringLiteral("ZORVA_FIS.sq_cte_servico_componente"));
}

void TF_CteDetalheServico::Q_CteServicoComponenteBeforePost(db::Dataset& DataSet)
{
    const auto componentes = AbreConsultaParametros(
        kSqlComponente, {{QStringLiteral("CODIGO_MATERIAL"), DataSet.FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value()}});
    if (componentes->IsEmpty())
        Recusa(QStringLiteral("Atenção Serviço não cadastrado!"), ui::mtWarning);
    DataSet.FieldByName(QStringLiteral("ID_COMPONENTE_TRANSPORTE")).SetValue(componentes->Fields(0).Value());
}

void TF_CteDetalheServico::btnPesquisaTipoDespesaClick(QObject*)
{
    contexto_.console->btnPesquisa(kSqlPesquisaServicos, edtTipoDespesa, true);
}

void TF_CteDetalheServico::edtTipoDespesaExit(QObject*)
{
    contexto_.console->DBEditOnExit({}, QStringLiteral("NOME"), QStringLiteral("CODIGO_MATERIAL"), {},
                                    edtTipoDespesa->Field()->Value(), txtTipoDespesa, kSqlNomeServico);
}

void TF_CteDetalheServico::edtTipoDespesaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    contexto_.console->ApertaF3(Key, btnPesquisaTipoDespesa);
}

} // namespace zorva
