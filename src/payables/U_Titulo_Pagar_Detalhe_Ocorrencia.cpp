#include "U_Titulo_Pagar_Detalhe_Ocorrencia.h"

#include "ConsultasPagar.h"
#include "SateliteTitulo.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe/U_Titulo_Pagar_Detalhe.h"

#include "cte/DialogosCte.h"
#include "cte/LinhasCte.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/U_FuncoesBD.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

using titulo_pagar::Inteiro;
using titulo_pagar::Valor;

using titulo_pagar::campo;

int permissaoTipo(const QVariant& tipo)
{
    return Inteiro(QStringLiteral("SELECT ZORVA_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(:tipo) FROM DUAL"),
                   {{QStringLiteral("tipo"), tipo}});
}

class OcorrenciasTitulo : public OcorrenciaTituloPagar {
public:
    explicit OcorrenciasTitulo(TF_Titulo_Pagar_Detalhe& editor) : dialogo_(new TF_Titulo_Pagar_Detalhe_Ocorrencia(editor)) {}
    ~OcorrenciasTitulo() override { dialogo_->Free(); }
    void Adiciona(db::Dataset&) override { dialogo_->Adiciona(); }
    void Exclui(db::Dataset&) override { dialogo_->Exclui(); }

private:
    TF_Titulo_Pagar_Detalhe_Ocorrencia* dialogo_;
};

} // namespace

void RegistraOcorrenciasTituloPagar()
{
    RegistraSateliteTitulo<OcorrenciaTituloPagar, OcorrenciasTitulo>();
}

TF_Titulo_Pagar_Detalhe_Ocorrencia::TF_Titulo_Pagar_Detalhe_Ocorrencia(TF_Titulo_Pagar_Detalhe& editor)
    : TF_DetailGrid2(&editor, QStringLiteral("F_Titulo_Pagar_Detalhe_Ocorrencia")), editor_(editor)
{
    setCaption(QStringLiteral("Detalhes Ocorrências"));
    db::DataSource* fonte = editor.DS_Ocorrencia;
    FichaCampos campos = FichaCampos::DoFormulario(*this);
    QWidget* painel = campos.painel();
    DBDateEdit1 = ControleDados<ui::TDBDateEdit>(painel, QStringLiteral("DBDateEdit1"), fonte, QStringLiteral("DATA"));
    DBEdit1 = CampoDados(painel, QStringLiteral("DBEdit1"), fonte, QStringLiteral("ID_OCORRENCIA_PAGAR"));
    SpeedButton1 = BotaoPesquisa(painel, QStringLiteral("SpeedButton1"));
    DBText1 = TextoDados(painel, QStringLiteral("DBText1"), fonte, QStringLiteral("DESCRICAO_OCORRENCIA"));
    edtComplemento = new ui::TMaskEdit(painel, QStringLiteral("edtComplemento"));
    DBMemo1 = ControleDados<ui::TDBMemo>(painel, QStringLiteral("DBMemo1"), fonte, QStringLiteral("OBSERVACAO"));
    campos.linha(QStringLiteral("Data"), {DBDateEdit1});
    campos.linha(QStringLiteral("Ocorrência"), {DBEdit1, SpeedButton1, DBText1});
    campos.linha(QStringLiteral("Complemento"), {edtComplemento});
    campos.linha(QStringLiteral("Observação"), {DBMemo1});

    TeclaF3(DBEdit1, SpeedButton1, true);
    SpeedButton1->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Ocorrencia::SpeedButton1Click);
    DBEdit1->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Ocorrencia::DBEdit1Exit);
    edtComplemento->OnChange = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Ocorrencia::edtComplementoChange);
    B_Novo->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Ocorrencia::B_NovoClick);
    OnShow = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Ocorrencia::FormShow);

    db::Dataset& lista = ocorrencias();
    lista.AfterInsert = [this](db::Dataset& ds) { Q_OcorrenciaAfterInsert(ds); };
    lista.BeforePost = [this](db::Dataset& ds) { Q_OcorrenciaBeforePost(ds); };
    lista.AfterPost = [this](db::Dataset& ds) { Q_OcorrenciaAfterPost(ds); };
    lista.BeforeDelete = [this](db::Dataset& ds) { Q_OcorrenciaBeforeDelete(ds); };
    FirstTabField = DBDateEdit1;
    // Room for the kind's description beside its code.
    resize(620, 400);
}

db::Dataset& TF_Titulo_Pagar_Detalhe_Ocorrencia::ocorrencias() const
{
    return *editor_.Q_Ocorrencia;
}

db::Dataset& TF_Titulo_Pagar_Detalhe_Ocorrencia::titulo() const
{
    return *F_Titulo_Pagar->Q_TituloPagar;
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::FormShow(QObject* Sender)
{
    FirstTabField = DBDateEdit1;
    TF_DetailGrid2::FormShow(Sender);
    if (db::IsEditState(ocorrencias().State()))
        campo(ocorrencias(), "DATA").SetValue(QDateTime(DataHoraServidor().date(), QTime(0, 0)));
    DBDateEdit1->setEnabled(false);
    edtComplemento->setEditMask(QString());
    edtComplemento->clear();
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::B_NovoClick(QObject* Sender)
{
    if (ui::CanFocus(DBEdit1))
        DBEdit1->setFocus();
    TF_DetailGrid2::B_NovoClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::SpeedButton1Click(QObject*)
{
    F_PesquisaGlobal->Query->SQL.SetText(QStringLiteral(
        "SELECT DESCRICAO \"Descrição\", ID_OCORRENCIA_PAGAR \"Código\" FROM ZORVA_FIN.OCORRENCIA_PAGAR\n"
        " WHERE UPPER(DESCRICAO) LIKE UPPER(:WordSearch)\n"
        "   AND ZORVA_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(ID_OCORRENCIA_PAGAR) = 1\n"
        " ORDER BY DESCRICAO"));
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant escolhido = F_PesquisaGlobal->Open();
    if (escolhido.isNull())
        return;
    campo(ocorrencias(), "ID_OCORRENCIA_PAGAR").SetValue(escolhido);
    DBEdit1Exit(DBEdit1);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::verificaPermissao(const QVariant& tipo, const QString& descricao)
{
    if (permissaoTipo(tipo) != 0)
        return;
    ui::MessageDlg(QStringLiteral("Operação não permitida! Usuário: \"") + UsuarioBanco()
                       + QStringLiteral("\", não tem permissão na oocorrencia a pagar: \"") + descricao
                       + QStringLiteral("\".  Por favor, verifique!"),
                   ui::mtError, ui::mbOK);
    if (ui::CanFocus(DBEdit1))
        FocaDepois(DBEdit1);
    throw ui::Abort();
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::DBEdit1Exit(QObject*)
{
    db::Dataset& ds = ocorrencias();
    if (!db::IsEditState(ds.State()))
        return;
    db::Dataset tipo;
    tipo.SetDatabaseName(QStringLiteral("Data_Base"));
    tipo.SQL.SetText(QStringLiteral(
        "SELECT DESCRICAO, TIPO_COMPLEMENTO, CAMPO_MODIFICACAO, COMPLEMENTO FROM ZORVA_FIN.OCORRENCIA_PAGAR\n"
        " WHERE ID_OCORRENCIA_PAGAR = :tipo"));
    tipo.ParamByName(QStringLiteral("tipo")).SetValue(campo(ds, "ID_OCORRENCIA_PAGAR").Value());
    tipo.Open();
    if (tipo.IsEmpty()) {
        campo(ds, "DESCRICAO_OCORRENCIA").Clear();
        return;
    }
    const QString descricao = campo(tipo, "DESCRICAO").AsString();
    campo(ds, "DESCRICAO_OCORRENCIA").SetValue(descricao);
    verificaPermissao(campo(ds, "ID_OCORRENCIA_PAGAR").Value(), descricao);
    const auto semComplemento = [&](ui::TColor cor) {
        campo(ds, "COMPLEMENTO").SetValue(QStringLiteral("."));
        edtComplemento->setEnabled(false);
        edtComplemento->setColor(cor);
    };
    if (campo(tipo, "COMPLEMENTO").AsInteger() != 1) {
        semComplemento(ui::clMenu);
        return;
    }
    edtComplemento->setEnabled(true);
    edtComplemento->setColor(ui::clWindow);
    const QString tipoComplemento = campo(tipo, "TIPO_COMPLEMENTO").AsString();
    if (tipoComplemento == QLatin1String("D")) {
        edtComplemento->setEditMask(QStringLiteral("!99/99/0000;0;"));
    } else if (tipoComplemento == QLatin1String("C")) {
        edtComplemento->setEditMask(QString());
        const QString modificacao = campo(tipo, "CAMPO_MODIFICACAO").AsString();
        if (modificacao == QLatin1String("U")) {
            edtComplemento->setText(campo(titulo(), "NUMERO_TITULO").AsString());
        } else if (modificacao == QLatin1String("R")) {
            edtComplemento->setText(campo(titulo(), "NUMERO_TITULO_BANCO").AsString());
        } else if (modificacao == QLatin1String("G")) {
            edtComplemento->setText(QStringLiteral("."));
            edtComplemento->setEnabled(false);
            edtComplemento->setColor(ui::clBtnFace);
        }
    } else if (tipoComplemento == QLatin1String("V")) {
        semComplemento(ui::clBtnFace);
    }
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::edtComplementoChange(QObject*)
{
    if (db::IsEditState(ocorrencias().State()))
        campo(ocorrencias(), "COMPLEMENTO").SetValue(edtComplemento->Text());
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::Q_OcorrenciaAfterInsert(db::Dataset& DataSet)
{
    campo(DataSet, "ID_HISTORICO_OCORRENCIA").SetValue(ProximoValorSequencia(QStringLiteral("ZORVA_FIN.SQ_HISTORICO_OCORRENCIA")));
    campo(DataSet, "SEQUENCIAL_TITULO_PAGAR").SetValue(campo(titulo(), "SEQUENCIAL_TITULO_PAGAR").Value());
    campo(DataSet, "USUARIO").SetValue(UsuarioBanco());
    const QDateTime agora = DataHoraServidor();
    campo(DataSet, "DATA").SetValue(QDateTime(agora.date(), QTime(0, 0)));
    campo(DataSet, "DATA_CRIACAO").SetValue(agora);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::Q_OcorrenciaBeforePost(db::Dataset& DataSet)
{
    const QVariant tipo = campo(DataSet, "ID_OCORRENCIA_PAGAR").Value();
    verificaPermissao(tipo, Valor(QStringLiteral("SELECT DESCRICAO FROM ZORVA_FIN.OCORRENCIA_PAGAR WHERE ID_OCORRENCIA_PAGAR = :tipo"),
                                  {{QStringLiteral("tipo"), tipo}})
                                .toString());
    if (campo(DataSet, "COMPLEMENTO").AsString().isEmpty()) {
        ui::MessageDlg(QStringLiteral("Por Favor informe o Complemento!"), ui::mtWarning, ui::mbOK);
        if (ui::CanFocus(DBEdit1))
            FocaDepois(DBEdit1);
        throw ui::Abort();
    }
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::Q_OcorrenciaAfterPost(db::Dataset&)
{
    F_Titulo_Pagar->Log_Zorva = F_Titulo_Pagar->TextoAuditoria(false);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::Q_OcorrenciaBeforeDelete(db::Dataset& DataSet)
{
    if (!campo(DataSet, "SEQUENCIAL_NOTA_ENTRADA").IsNull() && campo(DataSet, "ORIGEM").AsString() == QLatin1String("A")
        && campo(DataSet, "OBSERVACAO").AsString().startsWith(QLatin1String("(CVF)")))
        Recusa(QStringLiteral("Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de "
                              "Vencimento em dias Fixo. Por favor verifique."),
               ui::mtError);
    const QVariant atualiza = Valor(QStringLiteral("SELECT ATUALIZA_TITULO FROM ZORVA_FIN.OCORRENCIA_PAGAR WHERE ID_OCORRENCIA_PAGAR = :tipo"),
                                    {{QStringLiteral("tipo"), campo(DataSet, "ID_OCORRENCIA_PAGAR").Value()}});
    if (atualiza.toInt() != 1)
        return;
    const QVariant ultima = Valor(QStringLiteral(
        "SELECT H.ID_HISTORICO_OCORRENCIA FROM ZORVA_FIN.HISTORICO_OCORRENCIA H\n"
        "  JOIN ZORVA_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR\n"
        " WHERE H.SEQUENCIAL_TITULO_PAGAR = :titulo AND O.ATUALIZA_TITULO = 1\n"
        " ORDER BY H.DATA_CRIACAO DESC, H.ID_HISTORICO_OCORRENCIA DESC"),
                                  {{QStringLiteral("titulo"), campo(DataSet, "SEQUENCIAL_TITULO_PAGAR").Value()}});
    if (ultima.toLongLong() != campo(DataSet, "ID_HISTORICO_OCORRENCIA").AsInteger())
        Recusa(QStringLiteral("Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do "
                              "titulo devem ser excluídas de acordo com a ordem de criação das mesmas, a última criada "
                              "deverá ser a primeira a ser excluída."),
               ui::mtError);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::gravaTitulo(bool tambemInsercao)
{
    db::Dataset& t = titulo();
    const bool salva = (campo(t, "DATA_BAIXA").IsNull() && t.State() == db::DatasetState::Edit)
                       || (tambemInsercao && t.State() == db::DatasetState::Insert);
    if (!salva)
        return;
    if (F_Titulo_Pagar->utiliza_devolucao == 1) {
        editor_.Gravar(t);
        return;
    }
    editor_.Grava();
    t.Edit();
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::Adiciona()
{
    gravaTitulo(true);
    NovoRegistro(ocorrencias());
    editor_.RecarregaTitulo();
    Reabre(ocorrencias());
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::Exclui()
{
    db::Dataset& lista = ocorrencias();
    if (lista.IsEmpty())
        return;
    const QVariant permite = Valor(QStringLiteral(
        "SELECT NVL(permite_excluir_ocorrencia, 0) FROM ZORVA_RH.funcionario WHERE username = TRIM(USER)"));
    if (permite.toInt() == 0)
        Recusa(QStringLiteral("Usuário não possui permissão para excluir a Ocorrência !"), ui::mtInformation);
    if (permissaoTipo(campo(lista, "ID_OCORRENCIA_PAGAR").Value()) == 0)
        Recusa(QStringLiteral("Operação não permitida! Usuário: \"") + UsuarioBanco()
                   + QStringLiteral("\", não tem permissão na Ocorrência à pagar.  Por favor, verifique!"),
               ui::mtError);
    gravaTitulo(false);
    const qint64 logistica = campo(lista, "ID_OCORRENCIA_LOGISTICA").AsInteger();
    if (logistica > 0)
        Recusa(QStringLiteral("Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (")
                   + QString::number(logistica)
                   + QStringLiteral("). Por favor, efetue a exclusão pela tela de Ocorrência de Logística."),
               ui::mtInformation);
    if (F_Titulo_Pagar->utiliza_devolucao == 1)
        lista.Delete();
    else
        ExcluiRegistro(lista);
    editor_.RecarregaTitulo();
}

} // namespace zorva
