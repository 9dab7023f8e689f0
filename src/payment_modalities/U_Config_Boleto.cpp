#include "U_Config_Boleto.h"

#include "U_Banco_Detalhe.h"
#include "U_TipoCodBar.h"

#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QBoxLayout>

namespace zorva {

namespace {

// A scanned code never rewrites which title or which row it belongs to.
const char* const kSqlColunasModalidade =
    "SELECT COLUMN_NAME \"Nome do Campo\"\n"
    "  FROM ALL_TAB_COLUMNS\n"
    " WHERE OWNER = 'ZORVA_FIN' AND TABLE_NAME = 'TITULO_PAGAR_MODALIDADE'\n"
    "   AND COLUMN_NAME NOT IN ('SEQUENCIAL_TITULO_PAGAR', 'ID_TITULO_PAGAR_MODALIDADE')";

void NomeInvalido()
{
    ui::MessageDlg(QStringLiteral("Nome de Campo Inválido!"), ui::mtError, ui::mbOK);
}

} // namespace

TF_Config_Boleto::TF_Config_Boleto(TF_TipoCodBar& tipo)
    : TF_DetailGrid2(&tipo, QStringLiteral("F_Config_Boleto")), tipo_(tipo)
{
    setCaption(QStringLiteral("Detalhes Pagamento Eletrônico"));
    db::DataSource* fonte = tipo.DS_Config_Boleto;
    FichaCampos ficha = FichaCampos::DoFormulario(*this);
    QWidget* painel = ficha.painel();
    edtOrdem = CampoDados(painel, QStringLiteral("edtOrdem"), fonte, QStringLiteral("ORDEM"));
    edtCampo = CampoDados(painel, QStringLiteral("edtCampo"), fonte, QStringLiteral("NOME_CAMPO"));
    btnCampo = BotaoPesquisa(painel, QStringLiteral("btnCampo"));
    ui::setHint(btnCampo, QStringLiteral("Pesquisa Proprietário"));
    edtDescricao = CampoDados(painel, QStringLiteral("edtDescricao"), fonte, QStringLiteral("DESCRICAO"));
    edtPosicao = CampoDados(painel, QStringLiteral("edtPosicao"), fonte, QStringLiteral("POSICAO"));
    edtTamanho = CampoDados(painel, QStringLiteral("edtTamanho"), fonte, QStringLiteral("TAMANHO"));
    rgTipo = ControleDados<ui::TDBRadioGroup>(painel, QStringLiteral("rgTipo"), fonte, QStringLiteral("TIPO"));
    rgTipo->setTitle(QStringLiteral(" Tipo "));
    rgTipo->setItems({QStringLiteral("Código Barra"), QStringLiteral("Linha Digitável")});
    rgTipo->setValues({QStringLiteral("0"), QStringLiteral("1")});
    ficha.linha(QStringLiteral("Ordem"), {edtOrdem});
    ficha.linha(QStringLiteral("Campo"), {edtCampo, btnCampo});
    ficha.linha(QStringLiteral("Descrição"), {edtDescricao});
    ficha.linha(QStringLiteral("Posição"), {edtPosicao});
    ficha.linha(QStringLiteral("Tamanho"), {edtTamanho});
    ficha.inteira(rgTipo);

    edtCampo->OnExit = ui::handler(this, &TF_Config_Boleto::edtCampoExit);
    edtCampo->OnKeyDown = [this](QObject* s, int& Key, Qt::KeyboardModifiers m) { edtCampoKeyDown(s, Key, m); };
    btnCampo->OnClick = ui::handler(this, &TF_Config_Boleto::btnCampoClick);
    tipo.Q_Config_Boleto->AfterInsert = [this](db::Dataset& ds) { Q_Config_BoletoAfterInsert(ds); };
    tipo.Q_Config_Boleto->BeforePost = [this](db::Dataset& ds) { Q_Config_BoletoBeforePost(ds); };

    ligaEventos(this);
    FirstTabField = edtCampo;
    FormCreate(this);
}

bool TF_Config_Boleto::CampoDaModalidade(const QString& nome)
{
    return db::Query::scalar(BaseDados(), QString::fromUtf8(kSqlColunasModalidade) + QStringLiteral(" AND COLUMN_NAME = :NOME"),
                             {{QStringLiteral("NOME"), nome}})
        .isValid();
}

void TF_Config_Boleto::btnCampoClick(QObject*)
{
    FocaControle(*this, edtCampo);
    db::Dataset& consulta = *F_PesquisaGlobal->Query;
    consulta.Close();
    consulta.SQL.SetText(QString::fromUtf8(kSqlColunasModalidade) + QStringLiteral("\n ORDER BY COLUMN_NAME"));
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = false;
    const QVariant nome = F_PesquisaGlobal->Open();
    if (nome.isNull())
        return;
    DefineSeEditando(tipo_.Q_Config_Boleto->FieldByName(QStringLiteral("NOME_CAMPO")), nome);
}

void TF_Config_Boleto::edtCampoKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        btnCampo->Click();
}

void TF_Config_Boleto::edtCampoExit(QObject*)
{
    db::Dataset& campos = *tipo_.Q_Config_Boleto;
    const QString nome = campos.FieldByName(QStringLiteral("NOME_CAMPO")).AsString();
    if (nome.isEmpty())
        return;
    if (!CampoDaModalidade(nome)) {
        NomeInvalido();
        return;
    }
    db::Field& descricao = campos.FieldByName(QStringLiteral("DESCRICAO"));
    if (campos.State() == db::DatasetState::Insert && descricao.AsString().isEmpty())
        descricao.SetValue(nome);
}

void TF_Config_Boleto::Q_Config_BoletoAfterInsert(db::Dataset& ds)
{
    const QVariant tipo = tipo_.Banco().Q_TipoCodBar->FieldByName(QStringLiteral("ID_TIPO_CODBAR")).Value();
    ds.FieldByName(QStringLiteral("SEQUENCIAL_CONFIG_BOLETO"))
        .SetValue(ProximoValorSequencia(QStringLiteral("ZORVA_FIN.SQ_CONFIG_BOLETO")));
    ds.FieldByName(QStringLiteral("ID_TIPO_CODBAR")).SetValue(tipo);
    ds.FieldByName(QStringLiteral("TIPO")).SetValue(0);
    const QVariant maior = db::Query::scalar(BaseDados(), QStringLiteral(
        "SELECT MAX(ORDEM) FROM ZORVA_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR AND TIPO = :TIPO"),
        {{QStringLiteral("ID_TIPO_CODBAR"), tipo}, {QStringLiteral("TIPO"), 0}});
    ds.FieldByName(QStringLiteral("ORDEM")).SetValue(maior.isNull() ? 1 : maior.toInt() + 1);
}

void TF_Config_Boleto::Q_Config_BoletoBeforePost(db::Dataset& ds)
{
    if (!CampoDaModalidade(ds.FieldByName(QStringLiteral("NOME_CAMPO")).AsString())) {
        NomeInvalido();
        throw ui::Abort();
    }
    ds.FieldByName(QStringLiteral("DESCRICAO_TIPO"))
        .SetValue(ds.FieldByName(QStringLiteral("TIPO")).AsInteger() == 1 ? QStringLiteral("Linha Digitável")
                                                                         : QStringLiteral("Código Barra"));
}

} // namespace zorva
