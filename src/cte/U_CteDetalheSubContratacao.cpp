#include "U_CteDetalheSubContratacao.h"

#include "U_Cte.h"
#include "U_CteApoio.h"

#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"

namespace zorva {

TF_CteDetalheSubContratacao* F_CteDetalheSubContratacao = nullptr;

namespace {

// What an entry writes besides its key and ID_CTE.
const QStringList kColunasGravadas = {
    QStringLiteral("DATA_CRIACAO"), QStringLiteral("USUARIO"), QStringLiteral("ORIGEM"),
    QStringLiteral("ID_ENTIDADE"), QStringLiteral("ID_TIPO_ENTIDADE"), QStringLiteral("DATA"),
    QStringLiteral("SEQUENCIAL_ESPECIE_COMISSAO"), QStringLiteral("DOCUMENTO"), QStringLiteral("VALOR"),
    QStringLiteral("VALOR_BASE"), QStringLiteral("ALIQUOTA"), QStringLiteral("SEQUENCIAL_TITULO_PAGAR"),
    QStringLiteral("ID_ACERTO"), QStringLiteral("DATA_VENCIMENTO_TITULO"),
    QStringLiteral("ID_HISTORICO_COMISSAO_ENTIDADE"), QStringLiteral("ID_RECEBIMENTO_GADO"),
    QStringLiteral("SEQUENCIAL_ROMANEIO"), QStringLiteral("OBSERVACAO"), QStringLiteral("SEQUENCIAL_TIPO_DESPESA"),
    QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("TIPO"), QStringLiteral("SEQUENCIAL_NOTA_SAIDA"),
    QStringLiteral("ID_LINHA_PRODUCAO"),
};

const QString kSqlPesquisaTransportadora = QStringLiteral(
    "SELECT E.CODIGO_ENTIDADE \"Código\", E.NOME \"Razão Social\", E.CPF_CNPJ \"CNPJ\", E.FANTASIA \"Fantasia\"\n"
    "  FROM ZORVA_VEN.V_ENTIDADE E, ZORVA_VEN.TRANSPORTADORA T\n"
    " WHERE T.ID_ENTIDADE = E.ID_ENTIDADE");

const QString kSqlTransportadora = QStringLiteral(
    "SELECT E.ID_ENTIDADE, E.NOME\n"
    "  FROM ZORVA_VEN.ENTIDADE E\n"
    " WHERE E.CODIGO_ENTIDADE = :codigo\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_VEN.TRANSPORTADORA T WHERE T.ID_ENTIDADE = E.ID_ENTIDADE)");

// The carrier's relationship as a carrier; 7 when it has none.
const QString kSqlTipoEntidade = QStringLiteral(
    "SELECT NVL(MAX(R.ID_TIPO_ENTIDADE), 7)\n"
    "  FROM ZORVA_VEN.RELACIONAMENTO_ENTIDADE R, ZORVA_VEN.TIPO_ENTIDADE T\n"
    " WHERE T.ID_TIPO_ENTIDADE = R.ID_TIPO_ENTIDADE\n"
    "   AND R.ID_ENTIDADE = :id_entidade\n"
    "   AND UPPER(T.DESCRICAO) = 'TRANSPORTADORA'");

// The category's commission kind and expense type, only when both exist.
const QString kSqlPadraoCategoria = QStringLiteral(
    "SELECT C.SEQUENCIAL_ESPECIE_COMISSAO, C.SEQUENCIAL_TIPO_DESPESA,\n"
    "       EC.NOME NOME_ESPECIE_COMISSAO, TD.DESCRICAO DESC_TIPO_DESPESA\n"
    "  FROM ZORVA_FIS.CATEGORIA_CTE C, ZORVA_FIN.ESPECIE_COMISSAO EC, ZORVA_FRO.TIPO_DESPESA TD\n"
    " WHERE C.ID_CATEGORIA_CTE = :id_categoria_cte\n"
    "   AND EC.SEQUENCIAL_ESPECIE_COMISSAO = C.SEQUENCIAL_ESPECIE_COMISSAO\n"
    "   AND TD.SEQUENCIAL_TIPO_DESPESA = C.SEQUENCIAL_TIPO_DESPESA");

const QString kEntidadeInativa = QStringLiteral(
    "Atenção! Essa Entidade encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ");

bool categoriaSubContratada(const db::Dataset& cte)
{
    return ContaCorrenteCategoria(cte).toInt() == 1;
}

} // namespace

TF_CteDetalheSubContratacao::TF_CteDetalheSubContratacao(const ContextoLinhasCte& contexto,
                                                         db::DataSource& DS_SubContratacao)
    : TF_DetailGrid5(nullptr, QStringLiteral("F_CteDetalheSubContratacao")), contexto_(contexto)
{
    setCaption(QStringLiteral("Detalhes CT-e Despesas de Sub-Contratação"));
    FichaCampos linhas = FichaCampos::DoFormulario(*this);
    QWidget* painel = linhas.painel();
    const auto campoDados = [&](const char* nome, const char* campo) {
        return CampoDados(painel, QLatin1String(nome), &DS_SubContratacao, QLatin1String(campo));
    };
    dbeData = campoDados("dbeData", "DATA");
    dbeEspecieComissao = campoDados("dbeEspecieComissao", "NOME_ESPECIE_COMISSAO");
    dbeTipoDespesa = campoDados("dbeTipoDespesa", "DESC_TIPO_DESPESA");
    dbeDocumento = campoDados("dbeDocumento", "DOCUMENTO");
    for (QWidget* somenteLeitura : {dbeData, dbeEspecieComissao, dbeTipoDespesa, dbeDocumento})
        CampoEditavel(somenteLeitura, false, ui::clWindow);
    dbeEntidade = campoDados("dbeEntidade", "CODIGO_ENTIDADE");
    btnPesquisaEntidade = BotaoPesquisa(painel, QStringLiteral("btnPesquisaEntidade"));
    dbtNomeEntidade = LarguraDeDescricao(
        TextoDados(painel, QStringLiteral("dbtNomeEntidade"), &DS_SubContratacao, QStringLiteral("NOME_ENTIDADE")));
    dbeValor = campoDados("dbeValor", "VALOR");
    dbmObservacao = ControleDados<ui::TDBMemo>(painel, QStringLiteral("dbmObservacao"), &DS_SubContratacao,
                                               QStringLiteral("OBSERVACAO"));
    linhas.linha(QStringLiteral("Data"), {dbeData});
    linhas.linha(QStringLiteral("Espécie Comissão"), {dbeEspecieComissao});
    linhas.linha(QStringLiteral("Tipo Despesa"), {dbeTipoDespesa});
    linhas.linha(QStringLiteral("Documento"), {dbeDocumento});
    linhas.linha(QStringLiteral("Transportadora"), {dbeEntidade, btnPesquisaEntidade, dbtNomeEntidade});
    linhas.linha(QStringLiteral("Valor"), {dbeValor});
    linhas.linha(QStringLiteral("Observação"), {dbmObservacao});

    btnPesquisaEntidade->OnClick = ui::handler(this, &TF_CteDetalheSubContratacao::btnPesquisaEntidadeClick);
    dbeEntidade->OnExit = ui::handler(this, &TF_CteDetalheSubContratacao::dbeEntidadeExit);
    dbeEntidade->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        dbeEntidadeKeyDown(sender, key, shift);
    };
    db::Dataset& despesas = *DS_SubContratacao.DataSet();
    db::Dataset::Chain(despesas.AfterInsert, [this](db::Dataset& d) { Q_SubContratcaoAfterInsert(d); });
    db::Dataset::Chain(despesas.BeforePost, [this](db::Dataset& d) { Q_SubContratacaoBeforePost(d); });
    FirstTabField = dbeEntidade;
}

void TF_CteDetalheSubContratacao::ConfiguraConsulta(db::Dataset& Q_SubContratacao, db::UpdateSql& UPD_SubContratacao)
{
    QStringList colunas;
    for (const QString& coluna : kColunasGravadas)
        colunas << QStringLiteral("CC.") + coluna;
    DefineGrupo(Q_SubContratacao, UPD_SubContratacao,
                EscritaPorChave(
                    {QStringLiteral("SELECT CC.ID_CONTA_CORRENTE_ENTIDADE, CC.ID_CTE, ") + colunas.join(QStringLiteral(", ")) + u',',
                     QStringLiteral("       E.CODIGO_ENTIDADE, E.NOME NOME_ENTIDADE, EC.NOME NOME_ESPECIE_COMISSAO,"),
                     QStringLiteral("       TD.DESCRICAO DESC_TIPO_DESPESA"),
                     QStringLiteral("  FROM ZORVA_VEN.CONTA_CORRENTE_ENTIDADE CC"),
                     QStringLiteral("  JOIN ZORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = CC.ID_ENTIDADE"),
                     QStringLiteral("  JOIN ZORVA_FIN.ESPECIE_COMISSAO EC"),
                     QStringLiteral("    ON EC.SEQUENCIAL_ESPECIE_COMISSAO = CC.SEQUENCIAL_ESPECIE_COMISSAO"),
                     QStringLiteral("  JOIN ZORVA_FRO.TIPO_DESPESA TD ON TD.SEQUENCIAL_TIPO_DESPESA = CC.SEQUENCIAL_TIPO_DESPESA"),
                     QStringLiteral(" WHERE CC.ID_CTE = :ID_CTE"),
                     QStringLiteral(" ORDER BY CC.ID_CONTA_CORRENTE_ENTIDADE")},
                    QStringLiteral("ZORVA_VEN.CONTA_CORRENTE_ENTIDADE"), QStringLiteral("ID_CONTA_CORRENTE_ENTIDADE"),
                    kColunasGravadas));
}

db::Field& TF_CteDetalheSubContratacao::campo(const char* nome) const
{
    return dbeEntidade->DataSource()->DataSet()->FieldByName(QLatin1String(nome));
}

void TF_CteDetalheSubContratacao::Q_SubContratcaoAfterInsert(db::Dataset& DataSet)
{
    const db::Dataset& cte = *contexto_.cte;
    const auto atribui = [&DataSet](const char* nome, const QVariant& valor) {
        DataSet.FieldByName(QLatin1String(nome)).SetValue(valor);
    };
    ChavesNovaLinha(DataSet, cte, QStringLiteral("ID_CONTA_CORRENTE_ENTIDADE"),
                    QStringLiteral("ZORVA_VEN.SQ_CONTA_CORRENTE_ENTIDADE"));
    atribui("CODIGO_EMPRESA", cte.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    atribui("DATA", cte.FieldByName(QStringLiteral("DATA_EMISSAO")).Value());
    atribui("DOCUMENTO", cte.FieldByName(QStringLiteral("NUMERO_DOCUMENTO")).AsString());
    atribui("VALOR_BASE", 0);
    atribui("ALIQUOTA", 0);
    atribui("TIPO", QStringLiteral("FV"));
    atribui("ORIGEM", QStringLiteral("G"));
    atribui("DATA_CRIACAO", DataHoraServidor());
    atribui("USUARIO", UsuarioBanco());
    const auto padrao = AbreConsultaParametros(
        kSqlPadraoCategoria,
        {{QStringLiteral("id_categoria_cte"), cte.FieldByName(QStringLiteral("ID_CATEGORIA_CTE")).Value()}});
    if (padrao->IsEmpty())
        return;
    for (const char* nome : {"SEQUENCIAL_ESPECIE_COMISSAO", "SEQUENCIAL_TIPO_DESPESA", "NOME_ESPECIE_COMISSAO",
                             "DESC_TIPO_DESPESA"})
        atribui(nome, padrao->FieldByName(QLatin1String(nome)).Value());
}

void TF_CteDetalheSubContratacao::Q_SubContratacaoBeforePost(db::Dataset& DataSet)
{
    const db::Field& entidade = DataSet.FieldByName(QStringLiteral("ID_ENTIDADE"));
    DataSet.FieldByName(QStringLiteral("ID_TIPO_ENTIDADE"))
        .SetValue(db::Query::scalar(BaseDados(), kSqlTipoEntidade, {{QStringLiteral("id_entidade"), entidade.Value()}}));
    if (EntidadeAtiva(entidade.AsInteger()) == 0)
        Recusa(kEntidadeInativa, ui::mtError);
}

void TF_CteDetalheSubContratacao::btnPesquisaEntidadeClick(QObject*)
{
    SQL = kSqlPesquisaTransportadora;
    contexto_.console->btnPesquisa(SQL, dbeEntidade, true);
}

void TF_CteDetalheSubContratacao::dbeEntidadeExit(QObject*)
{
    const db::Field& codigo = campo("CODIGO_ENTIDADE");
    if (codigo.IsNull() || codigo.AsInteger() == 0) {
        limpaEntidade();
        return;
    }
    const auto transportadora = AbreConsultaParametros(kSqlTransportadora, {{QStringLiteral("codigo"), codigo.Value()}});
    if (transportadora->IsEmpty()) {
        ui::MessageDlg(QStringLiteral("ATENÇÃO: Entidade não cadastrada!"), ui::mtInformation, ui::mbOK);
        limpaEntidade();
        FocaControle(*this, dbeEntidade);
        return;
    }
    campo("ID_ENTIDADE").SetValue(transportadora->FieldByName(QStringLiteral("ID_ENTIDADE")).Value());
    campo("NOME_ENTIDADE").SetValue(transportadora->FieldByName(QStringLiteral("NOME")).Value());
    if (EntidadeAtiva(transportadora->FieldByName(QStringLiteral("ID_ENTIDADE")).AsInteger()) == 0)
        Recusa(kEntidadeInativa, ui::mtError);
}

void TF_CteDetalheSubContratacao::limpaEntidade()
{
    for (const char* nome : {"ID_ENTIDADE", "CODIGO_ENTIDADE", "NOME_ENTIDADE"})
        campo(nome).Clear();
}

void TF_CteDetalheSubContratacao::dbeEntidadeKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    contexto_.console->ApertaF3(Key, btnPesquisaEntidade);
}

void validaDespesasSubContratacao(const db::Dataset& cte, const db::Dataset& Q_SubContratacao,
                                  const std::function<void()>& mostraPagina)
{
    if (!categoriaSubContratada(cte) || !Q_SubContratacao.IsEmpty())
        return;
    ui::MessageDlg(QStringLiteral("Atenção! A Categoria é de Sub-Contratação e não foram informadas Despesas com "
                                  "Sub-Contratação! Por favor, verifique."),
                   ui::mtWarning, ui::mbOK);
    if (mostraPagina)
        mostraPagina();
    throw ui::Abort();
}

} // namespace zorva
