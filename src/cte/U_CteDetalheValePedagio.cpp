#include "U_CteDetalheValePedagio.h"

#include "U_Cte.h"
#include "U_CteApoio.h"

namespace zorva {

TF_CteDetalheValePedagio* F_CteDetalheValePedagio = nullptr;

namespace {

const char* const kObrigatorios[] = {"CNPJ_FORNECEDOR", "NUMERO_COMPROVANTE", "CNPJ_PAGAMENTO", "VALOR_VALE_PEDAGIO"};

QString SqlLista(const QString& visao)
{
    return QStringLiteral("SELECT CODIGO, CODIGO || ' - ' || DESCRICAO DESCRICAO FROM %1 ORDER BY CODIGO").arg(visao);
}

} // namespace

TF_CteDetalheValePedagio::TF_CteDetalheValePedagio(const ContextoLinhasCte& contexto, db::DataSource& DS_CteValePedagio)
    : TF_DetailGrid5(nullptr, QStringLiteral("F_CteDetalheValePedagio")), contexto_(contexto)
{
    setCaption(QStringLiteral("Detalhes CT-e Vale Pedagio"));
    Q_TipoValePedagio = CriaConsultaTela(this, QStringLiteral("Q_TipoValePedagio"),
                                         SqlLista(QStringLiteral("ZORVA_FIS.V_TIPO_VALE_PEDAGIO")));
    Q_CombinacaoVeicular = CriaConsultaTela(this, QStringLiteral("Q_CombinacaoVeicular"),
                                            SqlLista(QStringLiteral("ZORVA_FIS.V_COMBINACAO_VEICULAR")));
    FichaCampos ficha = FichaCampos::DoFormulario(*this);
    QWidget* painel = ficha.painel();
    edtCnpjFornecedor = CampoDados(painel, QStringLiteral("edtCnpjFornecedor"), QStringLiteral("CNPJ_FORNECEDOR"), true);
    edtNumeroComprovante = CampoDados(painel, QStringLiteral("edtNumeroComprovante"),
                                      QStringLiteral("NUMERO_COMPROVANTE"), true);
    edtCnpjPagamento = CampoDados(painel, QStringLiteral("edtCnpjPagamento"), QStringLiteral("CNPJ_PAGAMENTO"), true);
    edtValorValePedagio = CampoDados(painel, QStringLiteral("edtValorValePedagio"),
                                     QStringLiteral("VALOR_VALE_PEDAGIO"), true);
    lcbTipo = lista(painel, QStringLiteral("lcbTipo"), QStringLiteral("TIPO"), Q_TipoValePedagio);
    lcbCombinacaoVeicular = lista(painel, QStringLiteral("lcbCombinacaoVeicular"), QStringLiteral("COMBINACAO_VEICULAR"),
                                  Q_CombinacaoVeicular);
    ficha.linha(QStringLiteral("CNPJ Fornecedor"), {edtCnpjFornecedor});
    ficha.linha(QStringLiteral("Número Comprovante"), {edtNumeroComprovante});
    ficha.linha(QStringLiteral("CNPJ Responsável Pagamento"), {edtCnpjPagamento});
    ficha.linha(QStringLiteral("Valor Vale Pedágio"), {edtValorValePedagio});
    ficha.linha(QStringLiteral("Tipo"), {lcbTipo});
    ficha.linha(QStringLiteral("Combinação Veicular"), {lcbCombinacaoVeicular});
    LigaControles(*this, DS_CteValePedagio);

    OnShow = ui::handler(this, &TF_CteDetalheValePedagio::FormShow);
    db::Dataset& vales = *DS_CteValePedagio.DataSet();
    db::Dataset::Chain(vales.AfterOpen, [this](db::Dataset& d) { Q_CteValePedagioAfterOpen(d); });
    db::Dataset::Chain(vales.AfterInsert, [this](db::Dataset& d) { Q_CteValePedagioAfterInsert(d); });
    db::Dataset::Chain(vales.BeforePost, [this](db::Dataset& d) { Q_CteValePedagioBeforePost(d); });
    FirstTabField = edtCnpjFornecedor;
}

ui::TDBLookupComboBox* TF_CteDetalheValePedagio::lista(QWidget* pai, const QString& nome, const QString& campo,
                                                       db::Dataset* consulta)
{
    auto* fonte = new db::DataSource(this);
    fonte->SetDataSet(consulta);
    return ListaDados(pai, nome, nullptr, campo, fonte);
}

void TF_CteDetalheValePedagio::ConfiguraConsulta(db::Dataset& Q_CteValePedagio, db::UpdateSql& UPD_CteValePedagio)
{
    DefineGrupo(Q_CteValePedagio, UPD_CteValePedagio,
                EscritaPorChave({QStringLiteral("SELECT ID_CTE_VALE_PEDAGIO, ID_CTE, CNPJ_FORNECEDOR, NUMERO_COMPROVANTE,"),
                                 QStringLiteral("       CNPJ_PAGAMENTO, VALOR_VALE_PEDAGIO, TIPO, COMBINACAO_VEICULAR"),
                                 QStringLiteral("  FROM ZORVA_FIS.CTE_VALE_PEDAGIO"),
                                 QStringLiteral(" WHERE ID_CTE = :ID_CTE"),
                                 QStringLiteral(" ORDER BY ID_CTE_VALE_PEDAGIO")},
                                QStringLiteral("ZORVA_FIS.CTE_VALE_PEDAGIO"), QStringLiteral("ID_CTE_VALE_PEDAGIO"),
                                {QStringLiteral("CNPJ_FORNECEDOR"), QStringLiteral("NUMERO_COMPROVANTE"),
                                 QStringLiteral("CNPJ_PAGAMENTO"), QStringLiteral("VALOR_VALE_PEDAGIO"),
                                 QStringLiteral("TIPO"), QStringLiteral("COMBINACAO_VEICULAR")}));
}

void TF_CteDetalheValePedagio::Q_CteValePedagioAfterOpen(db::Dataset& DataSet)
{
    for (const char* cnpj : {"CNPJ_FORNECEDOR", "CNPJ_PAGAMENTO"})
        DataSet.FieldByName(QLatin1String(cnpj)).SetEditMask(contexto_.console->MASK_CNPJ);
    DataSet.FieldByName(QStringLiteral("VALOR_VALE_PEDAGIO")).SetDisplayFormat(QStringLiteral("#,0.00"));
}

void TF_CteDetalheValePedagio::Q_CteValePedagioAfterInsert(db::Dataset& DataSet)
{
    ChavesNovaLinha(DataSet, *contexto_.cte, QStringLiteral("ID_CTE_VALE_PEDAGIO"),
                    QStringLiteral("ZORVA_FIS.sq_cte_vale_pedagio"));
}

void TF_CteDetalheValePedagio::Q_CteValePedagioBeforePost(db::Dataset& DataSet)
{
    for (const char* coluna : kObrigatorios)
        if (EmBranco(DataSet.FieldByName(QLatin1String(coluna))))
            Recusa(QStringLiteral("Todos os campos são de preenchimento obrigatório"), ui::mtError);
}

void TF_CteDetalheValePedagio::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    for (db::Dataset* consulta : {Q_TipoValePedagio, Q_CombinacaoVeicular}) {
        consulta->Close();
        consulta->Open();
    }
}

} // namespace zorva
