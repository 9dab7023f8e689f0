#include "U_CteDetalheSeguro.h"

#include "U_Cte.h"
#include "U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Login.h"
#include "shell/U_Rotinas.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"

namespace zorva {

TF_CteDetalheSeguro* F_CteDetalheSeguro = nullptr;

namespace {

constexpr qint64 kEmitente = 4;

const std::pair<qint64, const char*> kResponsaveis[] = {
    {0, "Remetente"}, {1, "Expedidor"}, {2, "Recebedor"}, {3, "Destinatário"}, {4, "Emitente do CT-e"},
    {5, "Tomador de Serviço"},
};

const QStringList kColunasEscritas = {
    QStringLiteral("RESPONSAVEL_SEGURO"), QStringLiteral("NOME_SEGURADORA"),  QStringLiteral("NUMERO_APOLICE"),
    QStringLiteral("NUMERO_AVERBACAO"),   QStringLiteral("VALOR_CARGA"),      QStringLiteral("ORIGEM_AVERBACAO"),
    QStringLiteral("ID_SEGURADORA"),      QStringLiteral("AUTORIZADO"),       QStringLiteral("USUARIO_AUTORIZACAO"),
    QStringLiteral("DATA_AUTORIZACAO"),
};

const QString kSqlResponsaveis = QStringLiteral(
    "SELECT 4 CODIGO, 'Emitente do CT-e' DESCRICAO FROM DUAL\n"
    "UNION ALL\n"
    "SELECT 5 CODIGO, 'Tomador de Serviço' DESCRICAO FROM DUAL");

const QString kSqlPesquisaSeguradora = QStringLiteral(
    "SELECT ID_SEGURADORA \"Código\", NOME \"Nome\" FROM ZORVA_FIS.SEGURADORA");

const QString kSqlContrato = QStringLiteral(
    "SELECT TS.DATA_VALIDADE, TS.VALOR_LIMITE_APOLICE, TS.VALOR_LIMITE_FRACIONADO\n"
    "  FROM ZORVA_VEN.TRANSPORTADORA_SEGURO TS, ZORVA_VEN.TRANSPORTADORA T\n"
    " WHERE T.SEQUENCIAL_TRANSPORTADORA = TS.SEQUENCIAL_TRANSPORTADORA\n"
    "   AND TS.DATA_VALIDADE >= TRUNC(SYSDATE)\n"
    "   AND TS.ID_SEGURADORA = :ID_SEGURADORA\n"
    "   AND T.ID_ENTIDADE = :ID_ENTIDADE");

const QString kSqlPermissao = QStringLiteral(
    "SELECT PERMITE_AUTORIZAR_SEGURO FROM ZORVA_VEN.PARAMETROS_USUARIO_FECHAM_VIA\n"
    " WHERE UPPER(TRIM(USUARIO)) = :USUARIO\n"
    "   AND CODIGO_EMPRESA = :CODIGO_EMPRESA");

bool Autorizado(const db::Dataset& seguro)
{
    return seguro.FieldByName(QStringLiteral("AUTORIZADO")).AsInteger() == 1;
}

} // namespace

TF_CteDetalheSeguro::TF_CteDetalheSeguro(const ContextoLinhasCte& contexto, db::DataSource& DS_CteSeguro)
    : TF_DetailGrid5(nullptr, QStringLiteral("F_CteDetalheSeguro")), contexto_(contexto), seguros_(DS_CteSeguro.DataSet())
{
    setCaption(QStringLiteral("Detalhes CT-e Seguro"));
    Q_ResponsavelSeguro = CriaConsultaTela(this, QStringLiteral("Q_ResponsavelSeguro"), kSqlResponsaveis);
    FichaCampos ficha = FichaCampos::DoFormulario(*this);
    criaControles(*ficha.painel());
    LigaControles(*this, DS_CteSeguro);

    OnShow = ui::handler(this, &TF_CteDetalheSeguro::FormShow);
    lcbResponsavelSeguro->OnCloseUp = ui::handler(this, &TF_CteDetalheSeguro::lcbResponsavelSeguroCloseUp);
    btnSeguradora->OnClick = ui::handler(this, &TF_CteDetalheSeguro::btnSeguradoraClick);
    edtSeguradora->OnExit = ui::handler(this, &TF_CteDetalheSeguro::edtSeguradoraExit);
    edtSeguradora->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        edtSeguradoraKeyDown(sender, key, shift);
    };
    db::Dataset::Chain(seguros_->AfterOpen, [this](db::Dataset& d) { Q_CteSeguroAfterOpen(d); });
    db::Dataset::Chain(seguros_->AfterInsert, [this](db::Dataset& d) { Q_CteSeguroAfterInsert(d); });
    db::Dataset::Chain(seguros_->BeforePost, [this](db::Dataset& d) { Q_CteSeguroBeforePost(d); });
    db::Dataset::Chain(seguros_->AfterPost, [this](db::Dataset& d) { Q_CteSeguroAfterPost(d); });
    FirstTabField = lcbResponsavelSeguro;
}

void TF_CteDetalheSeguro::criaControles(QWidget& painel)
{
    FichaCampos ficha(painel);
    auto* fonte = new db::DataSource(this);
    fonte->SetDataSet(Q_ResponsavelSeguro);
    lcbResponsavelSeguro = ListaDados(&painel, QStringLiteral("lcbResponsavelSeguro"), nullptr,
                                      QStringLiteral("RESPONSAVEL_SEGURO"), fonte);
    edtSeguradora = CampoDados(&painel, QStringLiteral("edtSeguradora"), QStringLiteral("ID_SEGURADORA"), true);
    btnSeguradora = BotaoPesquisa(&painel, QStringLiteral("btnSeguradora"));
    txtNomeSeguradora = DescricaoDados(&painel, QStringLiteral("txtNomeSeguradora"), QStringLiteral("NOME_SEGURADORA"));
    edtNumeroApolice = CampoDados(&painel, QStringLiteral("edtNumeroApolice"), QStringLiteral("NUMERO_APOLICE"), true);
    edtNumeroAverbacao = CampoDados(&painel, QStringLiteral("edtNumeroAverbacao"), QStringLiteral("NUMERO_AVERBACAO"), true);
    ficha.linha(QStringLiteral("Responsável Seguro"), {lcbResponsavelSeguro});
    ficha.linha(QStringLiteral("Seguradora"), {edtSeguradora, btnSeguradora, txtNomeSeguradora});
    ficha.linha(QStringLiteral("Número Apólice"), {edtNumeroApolice});
    ficha.linha(QStringLiteral("Número Averbação"), {edtNumeroAverbacao});
}

void TF_CteDetalheSeguro::ConfiguraConsulta(db::Dataset& Q_CteSeguro, db::UpdateSql& UPD_CteSeguro)
{
    QStringList legendas;
    for (const auto& [codigo, legenda] : kResponsaveis)
        if (codigo == 0 || codigo >= 3)
            legendas << QStringLiteral("%1, '%2'").arg(codigo).arg(QString::fromUtf8(legenda));
    DefineGrupo(Q_CteSeguro, UPD_CteSeguro,
                EscritaPorChave({QStringLiteral("SELECT S.ID_CTE_SEGURO, S.ID_CTE, ") + ColunasDe(QStringLiteral("S"), kColunasEscritas) + u',',
                                 QStringLiteral("       DECODE(S.RESPONSAVEL_SEGURO, %1) DESCRICAO_RESPONSAVEL,")
                                     .arg(legendas.join(u", ")),
                                 QStringLiteral("       DECODE(S.ORIGEM_AVERBACAO, 'M', 'Manual', 'Automático') "
                                                "DESC_ORIGEM_AVERBACAO"),
                                 QStringLiteral("  FROM ZORVA_FIS.CTE_SEGURO S"),
                                 QStringLiteral(" WHERE S.ID_CTE = :ID_CTE"),
                                 QStringLiteral(" ORDER BY S.ID_CTE_SEGURO")},
                                QStringLiteral("ZORVA_FIS.CTE_SEGURO"), QStringLiteral("ID_CTE_SEGURO"), kColunasEscritas));
}

QString TF_CteDetalheSeguro::DescricaoResponsavel(qint64 codigo)
{
    for (const auto& [responsavel, legenda] : kResponsaveis)
        if (responsavel == codigo)
            return QString::fromUtf8(legenda);
    return {};
}

bool TF_CteDetalheSeguro::SeguroDoEmitente(const db::Dataset& Q_CteSeguro)
{
    return Q_CteSeguro.FieldByName(QStringLiteral("RESPONSAVEL_SEGURO")).AsInteger() == kEmitente;
}

db::Field& TF_CteDetalheSeguro::campo(const char* nome) const
{
    return seguros_->FieldByName(QLatin1String(nome));
}

void TF_CteDetalheSeguro::Q_CteSeguroAfterOpen(db::Dataset& DataSet)
{
    DataSet.FieldByName(QStringLiteral("VALOR_CARGA")).SetDisplayFormat(QStringLiteral(",0.00"));
}

void TF_CteDetalheSeguro::Q_CteSeguroAfterInsert(db::Dataset& DataSet)
{
    ChavesNovaLinha(DataSet, *contexto_.cte, QStringLiteral("ID_CTE_SEGURO"), QStringLiteral("ZORVA_FIS.sq_cte_seguro"));
    DataSet.FieldByName(QStringLiteral("RESPONSAVEL_SEGURO")).SetAsInteger(0);
    DataSet.FieldByName(QStringLiteral("ORIGEM_AVERBACAO")).SetAsString(QStringLiteral("M"));
    DataSet.FieldByName(QStringLiteral("DESC_ORIGEM_AVERBACAO")).SetAsString(QStringLiteral("Manual"));
}

void TF_CteDetalheSeguro::Q_CteSeguroBeforePost(db::Dataset& DataSet)
{
    const qint64 responsavel = DataSet.FieldByName(QStringLiteral("RESPONSAVEL_SEGURO")).AsInteger();
    const QString legenda = DescricaoResponsavel(responsavel);
    if (!legenda.isEmpty())
        DataSet.FieldByName(QStringLiteral("DESCRICAO_RESPONSAVEL")).SetAsString(legenda);
    if (DataSet.FieldByName(QStringLiteral("ID_SEGURADORA")).AsInteger() == 0)
        Recusa(QStringLiteral("É Necessário Informar a Seguradora!"), ui::mtWarning);
    if (responsavel == kEmitente && !Autorizado(DataSet)) {
        verificaContrato(DataSet);
        return;
    }
    DataSet.FieldByName(QStringLiteral("AUTORIZADO")).SetAsInteger(1);
}

void TF_CteDetalheSeguro::verificaContrato(db::Dataset& seguro)
{
    const auto contratos = AbreConsultaParametros(
        kSqlContrato, {{QStringLiteral("ID_SEGURADORA"), seguro.FieldByName(QStringLiteral("ID_SEGURADORA")).Value()},
                       {QStringLiteral("ID_ENTIDADE"),
                        contexto_.cte->FieldByName(QStringLiteral("EMITENTE_ID_ENTIDADE")).Value()}});
    if (contratos->IsEmpty())
        Recusa(QStringLiteral("Atenção! Não existe nenhum Contrato de Seguro vigente para esta Seguradora! "
                              "Verifique o cadastro de Transportadora!"),
               ui::mtWarning);
    const double limite = contratos->FieldByName(QStringLiteral("VALOR_LIMITE_APOLICE")).AsFloat();
    const double carga = contexto_.cte->FieldByName(QStringLiteral("VALOR_TOTAL_CARGA")).AsFloat();
    const bool coberta = ArredondaCasas(2, limite) >= ArredondaCasas(2, carga);
    seguro.FieldByName(QStringLiteral("AUTORIZADO")).SetAsInteger(coberta ? 1 : 0);
    if (!coberta)
        ui::MessageDlg(QStringLiteral("Atenção! O valor da carga ultrapassou o limite de garantia do seguro ")
                           + text::FormatFloat(QStringLiteral("###,##0.00"), limite)
                           + QStringLiteral("! Para manifestar este CTe o seguro deverá ser autorizado pelo "
                                            "responsável. "),
                       ui::mtWarning, ui::mbOK);
}

void TF_CteDetalheSeguro::Q_CteSeguroAfterPost(db::Dataset& DataSet)
{
    AplicaJa(DataSet);
}

// The inherited show comes last: it focuses the responsible list, which the lock may have
// disabled.
void TF_CteDetalheSeguro::FormShow(QObject* Sender)
{
    Q_ResponsavelSeguro->Close();
    Q_ResponsavelSeguro->Open();
    responsavel_ = campo("RESPONSAVEL_SEGURO").Value();
    const bool travado = Autorizado(*seguros_) && SeguroDoEmitente(*seguros_);
    for (QWidget* controle : {static_cast<QWidget*>(lcbResponsavelSeguro), static_cast<QWidget*>(edtSeguradora),
                              static_cast<QWidget*>(btnSeguradora), static_cast<QWidget*>(edtNumeroApolice)})
        controle->setEnabled(!travado);
    edtSeguradora->setColor(travado ? ui::clBtnFace : ui::clWhite);
    TF_DetailGrid5::FormShow(Sender);
}

void TF_CteDetalheSeguro::lcbResponsavelSeguroCloseUp(QObject*)
{
    // The list also closes when the window does, after the row was saved or dropped.
    const QVariant escolhido = campo("RESPONSAVEL_SEGURO").Value();
    if (!db::IsEditState(seguros_->State()) || escolhido == responsavel_)
        return;
    responsavel_ = escolhido;
    campo("AUTORIZADO").SetAsInteger(0);
    campo("DATA_AUTORIZACAO").Clear();
    campo("USUARIO_AUTORIZACAO").Clear();
}

void TF_CteDetalheSeguro::btnSeguradoraClick(QObject*)
{
    FocaControle(*this, edtSeguradora);
    contexto_.console->btnPesquisa(kSqlPesquisaSeguradora, edtSeguradora, true);
}

void TF_CteDetalheSeguro::edtSeguradoraExit(QObject*)
{
    db::Field& seguradora = campo("ID_SEGURADORA");
    if (seguradora.AsInteger() == 0)
        return;
    const QVariant nome = BuscaValorCampo(QStringLiteral("ZORVA_FIS.SEGURADORA"), QStringLiteral("NOME"),
                                          QStringLiteral("ID_SEGURADORA"), {}, seguradora.Value());
    if (nome.isNull()) {
        campo("NOME_SEGURADORA").Clear();
        seguradora.Clear();
        Recusa(QStringLiteral("Seguradora não Cadastrada no Sistema!"), ui::mtWarning);
    }
    campo("NOME_SEGURADORA").SetValue(nome);
}

void TF_CteDetalheSeguro::edtSeguradoraKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    contexto_.console->ApertaF3(Key, btnSeguradora);
}

QString TF_CteDetalheSeguro::usuarioAutorizador(QWidget* editor)
{
    QString usuario;
    try {
        F_Login = new TF_Login(editor);
        F_Login->ShowModal();
        if (F_Login->conectou)
            usuario = F_Login->current_user;
    } catch (...) {
        usuario.clear();
    }
    if (F_Login)
        std::exchange(F_Login, nullptr)->Free();
    return usuario;
}

void TF_CteDetalheSeguro::AutorizaSeguro(QWidget* editor)
{
    const QString usuario = usuarioAutorizador(editor);
    if (usuario.isEmpty())
        return;
    const QVariant permite = db::Query::scalar(
        BaseDados(), kSqlPermissao,
        {{QStringLiteral("USUARIO"), usuario.toUpper().trimmed()}, {QStringLiteral("CODIGO_EMPRESA"), contexto_.empresa()}});
    if (permite.toLongLong() != 1) {
        ui::MessageDlg(QStringLiteral("Usuário sem permissão para autorizar o seguro! Verifique!"), ui::mtWarning, ui::mbOK);
        return;
    }
    if (ui::MessageDlg(QStringLiteral("Deseja Autorizar o Seguro?"), ui::mtConfirmation, ui::mbYes | ui::mbNo)
        != ui::mrYes)
        return;
    if (Autorizado(*seguros_)) {
        ui::MessageDlg(QStringLiteral("Atenção! Seguro já autorizado! "), ui::mtWarning, ui::mbOK);
        return;
    }
    if (!db::IsEditState(seguros_->State()))
        seguros_->Edit();
    campo("AUTORIZADO").SetAsInteger(1);
    campo("DATA_AUTORIZACAO").SetAsDateTime(DataHoraServidor());
    campo("USUARIO_AUTORIZACAO").SetAsString(usuario);
    seguros_->Post();
}

} // namespace zorva
