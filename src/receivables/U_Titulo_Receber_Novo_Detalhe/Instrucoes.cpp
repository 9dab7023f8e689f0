// "Instruções": the title's collection instructions, added, changed in their observation and
// deleted through the instruction dialog; the title row is read again after each of them,
// because an instruction may change the title in the database.
#include "U_Titulo_Receber_Novo_Detalhe.h"

#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "receivables/U_Titulo_Receber_Novo_Observacao_Instrucao.h"

#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Menus.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

namespace {

// The latest user and date of an instruction's mark of the kind ('V' seen, 'A' approved).
QString marca(const char* tipo, const char* coluna, const char* alias)
{
    const QString filtro = QStringLiteral("A.SEQUENCIAL_INSTRUCAO_RECEBER = I.SEQUENCIAL_INSTRUCAO_RECEBER AND A.TIPO = '%1'")
                               .arg(QLatin1String(tipo));
    return QStringLiteral("       (SELECT %1 FROM ZORVA_FIN.TITULO_PAGAR_APROVACAO A WHERE %2\n"
                          "           AND A.DATA = (SELECT MAX(B.DATA) FROM ZORVA_FIN.TITULO_PAGAR_APROVACAO B\n"
                          "                          WHERE B.SEQUENCIAL_INSTRUCAO_RECEBER = A.SEQUENCIAL_INSTRUCAO_RECEBER\n"
                          "                            AND B.TIPO = A.TIPO)) %3")
        .arg(QLatin1String(coluna), filtro, QLatin1String(alias));
}

QString sqlInstrucao()
{
    return QStringLiteral(
               "SELECT /*PRG #4050*/ I.DATA, I.DATA_CRIACAO, I.CODIGO_INSTRUCAO_COBRANCA, I.USUARIO, I.COMPLEMENTO,\n"
               "       I.SEQUENCIAL_INSTRUCAO_RECEBER, I.SEQUENCIAL_TITULO_RECEBER, I.USUARIO_CRIACAO USERNAME,\n"
               "       I.SITUACAO_APROVACAO, I.ID_BOLETIM_OCORRENCIA_DEV, C.DESCRICAO, C.NECESSITA_APROVACAO,\n"
               "       C.CAMPO_MODIFICACAO, I.NUMERO_REMESSA, I.DATA_REMESSA, I.SEQUENCIAL_RETORNO, I.DATA_RETORNO,\n"
               "       I.OBSERVACAO, SUBSTR(I.OBSERVACAO, 1, 250) OBSERVACAO_MOSTRAR,\n")
        + marca("V", "MAX(A.USUARIO)", "USUARIO_VISTO") + QStringLiteral(",\n")
        + marca("V", "TO_CHAR(MAX(A.DATA), 'DD/MM/YYYY HH24:MI:SS')", "DATA_VISTO") + QStringLiteral(",\n")
        + marca("A", "MAX(A.USUARIO)", "USUARIO_APROVACAO") + QStringLiteral(",\n")
        + marca("A", "TO_CHAR(MAX(A.DATA), 'DD/MM/YYYY HH24:MI:SS')", "DATA_APROVACAO") + QStringLiteral("\n")
        + QStringLiteral("  FROM ZORVA_FIN.INSTRUCAO_TITULO I\n"
                         "  LEFT JOIN ZORVA_FIN.INSTRUCAO_COBRANCA C ON C.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA\n"
                         " WHERE I.SEQUENCIAL_TITULO_RECEBER = :titulo\n"
                         " ORDER BY I.DATA_CRIACAO, I.SEQUENCIAL_INSTRUCAO_RECEBER");
}

// The creating user's name is what the database's insert trigger would store.
const QString kInsereInstrucao = QStringLiteral(
    "INSERT INTO ZORVA_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, CODIGO_INSTRUCAO_COBRANCA,\n"
    "  SEQUENCIAL_TITULO_RECEBER, DATA, USUARIO, COMPLEMENTO, OBSERVACAO, DATA_CRIACAO, USUARIO_CRIACAO)\n"
    "VALUES (:SEQUENCIAL_INSTRUCAO_RECEBER, :CODIGO_INSTRUCAO_COBRANCA, :SEQUENCIAL_TITULO_RECEBER, :DATA, :USUARIO,\n"
    "  :COMPLEMENTO, :OBSERVACAO, :DATA_CRIACAO, :USERNAME)");

const QString kMensagemDevolucao = QStringLiteral(
    "Esta instrução foi gerada através da uma devolução financeira, utilize este programa (Devolução Financeira) para "
    "efetuar a manutenção da instrução.");

[[noreturn]] void recusa(const QString& texto, ui::TMsgDlgType tipo = ui::mtError)
{
    ui::MessageDlg(texto, tipo, ui::mbOK);
    throw ui::Abort();
}

int permissao(const QVariant& instrucao)
{
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT ZORVA_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(:instrucao) FROM DUAL"),
                             {{QStringLiteral("instrucao"), instrucao}})
        .toInt();
}

} // namespace

void TF_Titulo_Receber_Novo_Detalhe::buildInstrucoes()
{
    Q_Instrucao = CriaConsultaTela(this, QStringLiteral("Q_Instrucao"), sqlInstrucao());
    Q_Instrucao->SetCachedUpdates(true);
    Upd_Instrucao = new db::UpdateSql(this);
    Upd_Instrucao->InsertSQL.SetText(kInsereInstrucao);
    Upd_Instrucao->ModifySQL.SetText(QStringLiteral(
        "UPDATE ZORVA_FIN.INSTRUCAO_TITULO SET OBSERVACAO = :OBSERVACAO\n"
        " WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :OLD_SEQUENCIAL_INSTRUCAO_RECEBER"));
    Upd_Instrucao->DeleteSQL.SetText(QStringLiteral(
        "DELETE FROM ZORVA_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :OLD_SEQUENCIAL_INSTRUCAO_RECEBER"));
    Q_Instrucao->SetUpdateObject(Upd_Instrucao);
    Q_Instrucao->AfterInsert = [this](db::Dataset& d) { Q_InstrucaoAfterInsert(d); };
    Q_Instrucao->BeforePost = [this](db::Dataset& d) { Q_InstrucaoBeforePost(d); };
    Q_Instrucao->BeforeDelete = [this](db::Dataset& d) { Q_InstrucaoBeforeDelete(d); };
    Q_Instrucao->BeforeOpen = [this](db::Dataset& d) {
        d.ParamByName(QStringLiteral("titulo")).SetValue(campo("CHAVE").Value());
    };
    Q_Instrucao->AfterOpen = [this](db::Dataset& d) {
        d.FieldByName(QStringLiteral("DATA")).SetDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
        HabilitaBotoesInstrucao();
    };
    Q_Instrucao->AfterScroll = [this](db::Dataset&) { HabilitaBotoesInstrucao(); };
    DSQ_Instrucao_Titulo = new db::DataSource(this);
    DSQ_Instrucao_Titulo->SetDataSet(Q_Instrucao);

    Q_SolicitaPlugBoleto = CriaConsultaTela(this, QStringLiteral("Q_SolicitaPlugBoleto"),
                                            QStringLiteral("SELECT /*PRG #4050*/ ID_INTEGRACAO_PLUGBOLETO FROM ZORVA_FIN.TITULO_RECEBER\n"
                                                           " WHERE SEQUENCIAL_TITULO_RECEBER = :TITULO"));
    Q_SolicitaPlugBoleto->BeforeOpen = [this](db::Dataset& d) {
        d.ParamByName(QStringLiteral("TITULO")).SetValue(Q_Instrucao->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value());
    };

    grdInstrucao = new ui::TDBGrid(tsInstrucoes, QStringLiteral("grdInstrucao"));
    grdInstrucao->setFitColumnsToContent(true);
    grdInstrucao->setDataSource(DSQ_Instrucao_Titulo);
    grdInstrucao->setReadOnly(true);
    grdInstrucao->setRowSelect(true);
    grdInstrucao->setToolTip(QStringLiteral("Duplo clique para mostrar a observação"));
    const std::pair<const char*, const char*> colunas[] = {
        {"SEQUENCIAL_INSTRUCAO_RECEBER", "Chave"}, {"DATA", "Data"}, {"USERNAME", "Usuário"},
        {"CODIGO_INSTRUCAO_COBRANCA", "Instrução"}, {"DESCRICAO", "Descrição"}, {"COMPLEMENTO", "Complemento"},
        {"OBSERVACAO_MOSTRAR", "Observação"}, {"NUMERO_REMESSA", "Remessa"}, {"SEQUENCIAL_RETORNO", "Retorno"},
        {"DATA_REMESSA", "Data Remessa"}, {"DATA_RETORNO", "Data Retorno"}, {"USUARIO_VISTO", "Usuário Visto"},
        {"DATA_VISTO", "Data Visto"}, {"USUARIO_APROVACAO", "Usuário Aprovação"}, {"DATA_APROVACAO", "Data Aprovação"},
        {"DATA_CRIACAO", "Data Criação"}};
    for (const auto& [campoGrade, titulo] : colunas)
        grdInstrucao->AddColumn(QLatin1String(campoGrade), QString::fromUtf8(titulo));
    grdInstrucao->OnTitleClick = [this](ui::TColumn& c) { ui::guarded([&] { AlternaOrdemGrid(*grdInstrucao, c); }); };

    btAdicionaInstrucao = new ui::TSpeedButton(tsInstrucoes, QStringLiteral("btAdicionaInstrucao"), QStringLiteral("Adiciona"));
    btModificaInstrucao = new ui::TSpeedButton(tsInstrucoes, QStringLiteral("btModificaInstrucao"), QStringLiteral("Modifica"));
    btExcluiInstrucao = new ui::TSpeedButton(tsInstrucoes, QStringLiteral("btExcluiInstrucao"), QStringLiteral("Exclui"));
    PopupInstrucao = new ui::TPopupMenu(this, QStringLiteral("PopupInstrucao"));
    AdicionaInstrucao1 = PopupInstrucao->addItem(QStringLiteral("AdicionaInstrucao1"), QStringLiteral("Adiciona"));
    ExcluiInstrucao1 = PopupInstrucao->addItem(QStringLiteral("ExcluiInstrucao1"), QStringLiteral("Exclui"));
    PopupInstrucao->attachTo(grdInstrucao);

    auto* botoes = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btAdicionaInstrucao, btModificaInstrucao, btExcluiInstrucao})
        botoes->addWidget(w);
    botoes->addStretch(1);
    auto* coluna = new QVBoxLayout(tsInstrucoes);
    coluna->addLayout(botoes);
    coluna->addWidget(grdInstrucao, 1);

    btAdicionaInstrucao->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btAdicionaInstrucaoClick);
    btModificaInstrucao->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btModificaInstrucaoClick);
    btExcluiInstrucao->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::btExcluiInstrucaoClick);
    AdicionaInstrucao1->OnClick = [this](QObject*) {
        if (btAdicionaInstrucao->isEnabled())
            btAdicionaInstrucao->Click();
    };
    ExcluiInstrucao1->OnClick = [this](QObject*) {
        if (btExcluiInstrucao->isEnabled())
            btExcluiInstrucao->Click();
    };
    grdInstrucao->OnDblClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::grdInstrucaoDblClick);

    F_Instrucao = new TF_Titulo_Receber_Novo_Detalhe_Instrucao(this, *DSQ_Instrucao_Titulo, *lista_.Q_Titulo_Receber);
}

void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoAfterInsert(db::Dataset& d)
{
    const QDateTime agora = DataHoraServidor();
    d.FieldByName(QStringLiteral("SEQUENCIAL_INSTRUCAO_RECEBER")).SetValue(ProximoValorSequencia(QStringLiteral("zorva_fin.sq_instrucao_titulo")));
    d.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetValue(campo("CHAVE").Value());
    d.FieldByName(QStringLiteral("USUARIO")).SetValue(CodigoUsuarioBanco());
    d.FieldByName(QStringLiteral("USERNAME")).SetValue(UsuarioBanco());
    d.FieldByName(QStringLiteral("DATA")).SetValue(agora);
    d.FieldByName(QStringLiteral("DATA_CRIACAO")).SetValue(agora);
}

void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoBeforePost(db::Dataset& d)
{
    const QVariant codigo = d.FieldByName(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA")).Value();
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty()) {
        ui::MessageDlg(QStringLiteral("É necessário informar uma instrução de cobrança! Por Favor verifique! ."), ui::mtError, ui::mbOK);
        if (F_Instrucao->DBEdit1->isEnabled() && F_Instrucao->DBEdit1->isVisible())
            F_Instrucao->DBEdit1->setFocus();
        throw ui::Abort();
    }
    if (permissao(codigo) == 0)
        recusa(QStringLiteral("Operação não permitida! Usuário: \"") + UsuarioBanco()
                   + QStringLiteral("\", não tem permissão na instrução de cobrança: \"")
                   + d.FieldByName(QStringLiteral("DESCRICAO")).AsString() + QStringLiteral("\".  Por favor, verifique"),
               ui::mtInformation);
    const QVariant campoModificacao = db::Query::scalar(
        BaseDados(), QStringLiteral("SELECT CAMPO_MODIFICACAO FROM ZORVA_FIN.INSTRUCAO_COBRANCA WHERE CODIGO_INSTRUCAO_COBRANCA = :c"),
        {{QStringLiteral("c"), codigo}});
    if (campoModificacao.toString() == QLatin1String("I")) {
        ui::MessageBox(QStringLiteral("ATENÇÃO: Instrução que altera a espécie de cobrança do titulo deverá ser cadastrada a partir "
                                      "do programa específico para inclusão de instruções -> \"Cadastro de Instruções\""),
                       QStringLiteral(".:: Atenção ::."), ui::mbOK, ui::mtWarning);
        throw ui::Abort();
    }
    d.FieldByName(QStringLiteral("OBSERVACAO_MOSTRAR")).SetValue(d.FieldByName(QStringLiteral("OBSERVACAO")).AsString().left(250));
    if (!d.FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV")).IsNull())
        recusa(kMensagemDevolucao);
    QWidget* complemento = F_Instrucao->DBEdit2;
    if (complemento->isEnabled() && complemento->isVisible()
        && d.FieldByName(QStringLiteral("COMPLEMENTO")).AsString().trimmed().isEmpty())
        recusa(QStringLiteral("É necessário preencher o complemento para esta instrução! Por Favor verifique! ."));
}

void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoBeforeDelete(db::Dataset& d)
{
    const QVariant codigo = d.FieldByName(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA")).Value();
    const bool atualiza = db::Query::scalar(BaseDados(),
                                            QStringLiteral("SELECT NVL(ATUALIZA_TITULO, 0) FROM ZORVA_FIN.INSTRUCAO_COBRANCA"
                                                           " WHERE CODIGO_INSTRUCAO_COBRANCA = :c"),
                                            {{QStringLiteral("c"), codigo}})
                              .toInt()
                          == 1;
    if (atualiza) {
        // The newest title-updating instruction must be this one: none created after it.
        const int posteriores = db::Query::scalar(
            BaseDados(),
            QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.INSTRUCAO_TITULO I\n"
                           "  JOIN ZORVA_FIN.INSTRUCAO_COBRANCA C ON C.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA\n"
                           " WHERE I.SEQUENCIAL_TITULO_RECEBER = :titulo AND C.ATUALIZA_TITULO = 1 AND I.DATA_CRIACAO > :criacao"),
            {{QStringLiteral("titulo"), d.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value()},
             {QStringLiteral("criacao"), d.FieldByName(QStringLiteral("DATA_CRIACAO")).Value()}}).toInt();
        if (posteriores > 0)
            recusa(QStringLiteral("Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo devem "
                                  "ser excluídas de acordo com a ordem de criação das mesmas, a última criada deverá ser a primeira "
                                  "a ser excluída."));
    }
    if (!d.FieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV")).IsNull())
        recusa(kMensagemDevolucao);
}

void TF_Titulo_Receber_Novo_Detalhe::HabilitaBotoesInstrucao()
{
    const bool linha = Q_Instrucao->Active() && !Q_Instrucao->IsEmpty();
    const bool exclui = linha && Q_Instrucao->FieldByName(QStringLiteral("SEQUENCIAL_RETORNO")).IsNull()
                        && Q_Instrucao->FieldByName(QStringLiteral("NUMERO_REMESSA")).IsNull() && !lista_.consulta;
    btExcluiInstrucao->setEnabled(exclui);
    ExcluiInstrucao1->setEnabled(exclui);
    bool modifica = linha;
    if (linha && ValorConfiguracao(QStringLiteral("APROVACAO_PAGAMENTO")).toInt() != 0
        && Q_Instrucao->FieldByName(QStringLiteral("NECESSITA_APROVACAO")).AsInteger() == 1
        && Q_Instrucao->FieldByName(QStringLiteral("SITUACAO_APROVACAO")).AsString() == QLatin1String("A"))
        modifica = false;
    btModificaInstrucao->setEnabled(modifica);
}

void TF_Titulo_Receber_Novo_Detalhe::depoisDaInstrucao()
{
    aplicaRegraDesconto();
    aplicaRegraEmpresaLocal();
    db::Dataset& titulo = *lista_.Q_Titulo_Receber;
    if (titulo.State() == db::DatasetState::Browse && !lista_.consulta)
        titulo.Edit();
}

void TF_Titulo_Receber_Novo_Detalhe::btAdicionaInstrucaoClick(QObject*)
{
    db::Dataset& titulo = *lista_.Q_Titulo_Receber;
    if (db::IsEditState(titulo.State()) && registroAlterado() && !TituloDevolucao()) {
        Grava();
        if (titulo.State() == db::DatasetState::Browse)
            titulo.Edit();
    }
    F_Instrucao->OnCommit = [this](int) { RecarregaTituloReceber(); };
    F_Instrucao->NovoRegistro(*Q_Instrucao);
    if (campo("VALOR_ATUALIZADO").AsFloat() == 0)
        gerou_abatimento_integral = true;
    depoisDaInstrucao();
}

void TF_Titulo_Receber_Novo_Detalhe::btModificaInstrucaoClick(QObject*)
{
    if (!Q_Instrucao->Active() || Q_Instrucao->IsEmpty())
        return;
    db::Dataset& titulo = *lista_.Q_Titulo_Receber;
    if (db::IsEditState(titulo.State()) && registroAlterado()) {
        Grava();
        if (titulo.State() == db::DatasetState::Browse)
            titulo.Edit();
    }
    F_Instrucao->OnCommit = [this](int) { RecarregaTituloReceber(); };
    F_Instrucao->AlteraRegistro(*Q_Instrucao);
    depoisDaInstrucao();
}

void TF_Titulo_Receber_Novo_Detalhe::btExcluiInstrucaoClick(QObject*)
{
    if (!Q_Instrucao->Active() || Q_Instrucao->IsEmpty())
        return;
    const QVariant podeExcluir = db::Query::scalar(
        BaseDados(), QStringLiteral("SELECT NVL(PERMITE_EXCLUIR_INSTRUCOES, 0) FROM ZORVA_RH.FUNCIONARIO WHERE USERNAME = USER"));
    if (podeExcluir.toInt() == 0)
        recusa(QStringLiteral("Usuário não possui permissão para excluir a Instrução !"), ui::mtInformation);
    if (permissao(Q_Instrucao->FieldByName(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA")).Value()) == 0)
        recusa(QStringLiteral("Operação não permitida! Usuário: \"") + UsuarioBanco()
                   + QStringLiteral("\", não tem permissão na instrução de cobrança.  Por favor, verifique!"),
               ui::mtInformation);
    F_Instrucao->OnCommit = [this](int) { RecarregaTituloReceber(); };
    F_Instrucao->ExcluiRegistro(*Q_Instrucao);
    depoisDaInstrucao();
}

void TF_Titulo_Receber_Novo_Detalhe::grdInstrucaoDblClick(QObject*)
{
    if (!Q_Instrucao->Active() || Q_Instrucao->IsEmpty())
        return;
    const QString observacao = Q_Instrucao->FieldByName(QStringLiteral("OBSERVACAO")).AsString();
    if (observacao.isEmpty())
        return;
    auto* visor = new TF_Titulo_Receber_Novo_Observacao_Instrucao(this);
    visor->Mostra(observacao);
    visor->ShowModal();
    visor->Release();
}

} // namespace zorva
