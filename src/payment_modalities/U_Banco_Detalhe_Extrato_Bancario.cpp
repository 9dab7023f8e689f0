#include "U_Banco_Detalhe_Extrato_Bancario.h"

#include "U_Banco.h"
#include "U_Banco_Detalhe.h"

#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

struct Historico {
    const char* edit;
    const char* botao;
    const char* coluna;
    const char* descricao;
    const char* tipo;
    const char* outroTipo;
};

const Historico kHistoricos[] = {
    {"edtHistoricoCredito", "btnHistoricoCredito", "CODIGO_HISTORICO_BANCARIO", "DESC_HIST_CRE", "C",
     "Histórico Bancário não é do tipo 'Crédito'."},
    {"edtHistoricoDebito", "btnHistoricoDebito", "CODIGO_HISTORICO_BANCARIO_DEB", "DESC_HIST_DEB", "D",
     "Histórico Bancário não é do tipo 'Débito'."},
};

const Historico* DoControle(const QObject* controle)
{
    for (const Historico& h : kHistoricos)
        if (controle && (controle->objectName() == QLatin1String(h.edit) || controle->objectName() == QLatin1String(h.botao)))
            return &h;
    return nullptr;
}

} // namespace

TF_Banco_Detalhe_Extrato_Bancario::TF_Banco_Detalhe_Extrato_Bancario(TF_Banco_Detalhe& banco)
    : TF_DetailGrid2(&banco, QStringLiteral("F_Banco_Detalhe_Extrato_Bancario")), banco_(banco)
{
    setCaption(QStringLiteral("Banco Extrato Bancário"));
    db::DataSource* fonte = banco.DS_Extrato;
    FichaCampos ficha = FichaCampos::DoFormulario(*this);
    QWidget* painel = ficha.painel();
    edtDescricao = CampoDados(painel, QStringLiteral("edtDescricao"), fonte, QStringLiteral("HISTORICO_CORRESPONDENTE"));
    edtDescricao->setCharCase(ui::ecUpperCase);
    edtHistoricoCredito = CampoDados(painel, QStringLiteral("edtHistoricoCredito"), fonte,
                                     QStringLiteral("CODIGO_HISTORICO_BANCARIO"));
    btnHistoricoCredito = BotaoPesquisa(painel, QStringLiteral("btnHistoricoCredito"));
    lblHistoricoCredito = TextoDados(painel, QStringLiteral("lblHistoricoCredito"), fonte, QStringLiteral("DESC_HIST_CRE"));
    edtHistoricoDebito = CampoDados(painel, QStringLiteral("edtHistoricoDebito"), fonte,
                                    QStringLiteral("CODIGO_HISTORICO_BANCARIO_DEB"));
    btnHistoricoDebito = BotaoPesquisa(painel, QStringLiteral("btnHistoricoDebito"));
    lblHistoricoDebito = TextoDados(painel, QStringLiteral("lblHistoricoDebito"), fonte, QStringLiteral("DESC_HIST_DEB"));
    ckAtualizaExtrato = MarcaDados(painel, QStringLiteral("ckAtualizaExtrato"), QStringLiteral("Atualiza Extrato"), fonte,
                                   QStringLiteral("ATUALIZA_EXTRATO"));
    rgFormaBusca = ControleDados<ui::TDBRadioGroup>(painel, QStringLiteral("rgFormaBusca"), fonte,
                                                    QStringLiteral("FORMA_BUSCA_HIST_BANCARIO"));
    rgFormaBusca->setTitle(QStringLiteral("Forma Busca"));
    rgFormaBusca->setItems({QStringLiteral("Texto Exato"), QStringLiteral("Texto Iniciado Por")});
    rgFormaBusca->setValues({QStringLiteral("0"), QStringLiteral("1")});
    ficha.linha(QStringLiteral("Descrição"), {edtDescricao});
    ficha.linha(QStringLiteral("Histórico Crédito"), {edtHistoricoCredito, btnHistoricoCredito, lblHistoricoCredito});
    ficha.linha(QStringLiteral("Histórico Débito"), {edtHistoricoDebito, btnHistoricoDebito, lblHistoricoDebito});
    ficha.linha(QString(), {ckAtualizaExtrato});
    ficha.inteira(rgFormaBusca);

    for (ui::TDBEdit* edit : {edtHistoricoCredito, edtHistoricoDebito}) {
        edit->OnExit = ui::handler(this, &TF_Banco_Detalhe_Extrato_Bancario::edtHistoricoExit);
        edit->OnKeyDown = [this, edit](QObject*, int& Key, Qt::KeyboardModifiers) {
            if (Key == Qt::Key_F3)
                btnHistoricoClick(edit);
        };
    }
    for (ui::TSpeedButton* botao : {btnHistoricoCredito, btnHistoricoDebito})
        botao->OnClick = ui::handler(this, &TF_Banco_Detalhe_Extrato_Bancario::btnHistoricoClick);
    banco.Q_Extrato->AfterInsert = [this](db::Dataset& ds) { Q_ExtratoAfterInsert(ds); };
    banco.Q_Extrato->BeforePost = [this](db::Dataset& ds) { Q_ExtratoBeforePost(ds); };

    ligaEventos(this);
    B_Novo->OnClick = ui::handler(this, &TF_Banco_Detalhe_Extrato_Bancario::B_NovoClick);
    OnShow = ui::handler(this, &TF_Banco_Detalhe_Extrato_Bancario::FormShow);
    FirstTabField = edtDescricao;
    FormCreate(this);
}

void TF_Banco_Detalhe_Extrato_Bancario::FormShow(QObject* Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    FocaControle(*this, edtDescricao);
}

void TF_Banco_Detalhe_Extrato_Bancario::B_NovoClick(QObject* Sender)
{
    TF_DetailGrid2::B_NovoClick(Sender);
    FocaControle(*this, edtDescricao);
}

void TF_Banco_Detalhe_Extrato_Bancario::btnHistoricoClick(QObject* Sender)
{
    const Historico* h = DoControle(Sender);
    if (!h)
        return;
    auto* edit = h == &kHistoricos[0] ? edtHistoricoCredito : edtHistoricoDebito;
    FocaControle(*this, edit);
    db::Dataset& consulta = *F_PesquisaGlobal->Query;
    consulta.Close();
    consulta.SQL.SetText(QStringLiteral(
        "SELECT H.DESCRICAO \"Descrição\", H.CODIGO_HISTORICO_BANCARIO \"Código\"\n"
        "  FROM ZORVA_FIN.HISTORICO_BANCARIO H, ZORVA_FIN.ESPECIE_MOVIMENTO E\n"
        " WHERE E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO AND E.TIPO = '%1'\n"
        "   AND UPPER(H.DESCRICAO) LIKE :WordSearch")
                             .arg(QLatin1String(h->tipo)));
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant codigo = F_PesquisaGlobal->Open();
    if (codigo.isNull())
        return;
    DefineSeEditando(banco_.Q_Extrato->FieldByName(QLatin1String(h->coluna)), codigo);
    edtHistoricoExit(edit);
}

void TF_Banco_Detalhe_Extrato_Bancario::edtHistoricoExit(QObject* Sender)
{
    const Historico* h = DoControle(Sender);
    db::Dataset& extrato = *banco_.Q_Extrato;
    if (!h || !db::IsEditState(extrato.State()))
        return;
    const QVariant codigo = extrato.FieldByName(QLatin1String(h->coluna)).Value();
    db::Field& descricao = extrato.FieldByName(QLatin1String(h->descricao));
    if (codigo.isNull()) {
        descricao.Clear();
        return;
    }
    auto recusa = [&](const QString& texto) {
        ui::MessageDlg(texto, ui::mtInformation, ui::mbOK);
        FocaDepois(qobject_cast<QWidget*>(Sender));
        throw ui::Abort();
    };
    db::Dataset historico;
    historico.SetDatabaseName(QStringLiteral("Data_Base"));
    historico.SQL.SetText(QStringLiteral(
        "SELECT H.DESCRICAO, E.TIPO\n"
        "  FROM ZORVA_FIN.HISTORICO_BANCARIO H\n"
        "  LEFT JOIN ZORVA_FIN.ESPECIE_MOVIMENTO E ON E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO\n"
        " WHERE H.CODIGO_HISTORICO_BANCARIO = :CODIGO"));
    historico.ParamByName(QStringLiteral("CODIGO")).SetValue(codigo);
    historico.Open();
    if (historico.IsEmpty())
        recusa(QStringLiteral("Histórico Bancário Inexistente."));
    if (historico.FieldByName(QStringLiteral("TIPO")).AsString() != QLatin1String(h->tipo))
        recusa(QString::fromUtf8(h->outroTipo));
    descricao.SetValue(historico.FieldByName(QStringLiteral("DESCRICAO")).Value());
}

void TF_Banco_Detalhe_Extrato_Bancario::Q_ExtratoAfterInsert(db::Dataset& ds)
{
    ds.FieldByName(QStringLiteral("ID_HISTOR_CONCILIACAO_EXTRATO"))
        .SetValue(ProximoValorSequencia(QStringLiteral("ZORVA_FIN.SQ_HISTOR_CONCILIACAO_EXTRATO")));
    ds.FieldByName(QStringLiteral("CODIGO_BANCO")).SetValue(banco_.Lista().Q_Banco->FieldByName(QStringLiteral("CODIGO_BANCO")).Value());
    ds.FieldByName(QStringLiteral("ATUALIZA_EXTRATO")).SetValue(1);
    ds.FieldByName(QStringLiteral("FORMA_BUSCA_HIST_BANCARIO")).SetValue(0);
}

void TF_Banco_Detalhe_Extrato_Bancario::Q_ExtratoBeforePost(db::Dataset& ds)
{
    if (ds.FieldByName(QStringLiteral("HISTORICO_CORRESPONDENTE")).AsString().trimmed().isEmpty()) {
        ui::MessageDlg(QStringLiteral("Campo descrição precisa ser preenchido."), ui::mtInformation, ui::mbOK);
        throw ui::Abort();
    }
}

} // namespace zorva
