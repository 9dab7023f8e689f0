/*
 * Edits the drivers of a CT-e and decides which of them may be saved. Leaving the code field looks
 * the employee up and copies his CPF and name into the row; the checks before a post then judge
 * the row again, adding licence and insurance as the parameters of the CT-e's company ask. A
 * driver may also be typed without a code, and the lookups are written so that a missing employee
 * reads as null or 0. VerificaMotoristasBloqueados stands apart from the dialog and tests the
 * whole list at once.
 */
#include "U_CteDetalheMotorista.h"

#include "U_Cte.h"
#include "U_CteApoio.h"

#include "shell/U_FuncoesBD.h"
#include "platform/text/Format.h"

namespace zorva {

TF_CteDetalheMotorista* F_CteDetalheMotorista = nullptr;

namespace {

// Employees of the driver function not yet driving the CT-e (its id written in, %1).
const QString kSqlPesquisaMotorista = QStringLiteral(
    "SELECT F.CODIGO_FUNCIONARIO \"Código\", E.CPF_CNPJ \"CPF\", F.NOME \"Nome\",\n"
    "       DECODE(F.SITUACAO_BLOQUEIO, 'D', 'Desbloqueado', 'Bloqueado') \"Situação\"\n"
    "  FROM ZORVA_RH.V_FUNCIONARIO_ATIVO F, ZORVA_VEN.V_ENTIDADE E\n"
    " WHERE E.ID_ENTIDADE = F.ID_ENTIDADE\n"
    "   AND F.CODIGO_FUNCAO = (SELECT CODIGO_FUNCAO_MOTORISTA FROM ZORVA.CONFIG_ZORVA)\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZORVA_FIS.CTE_MOTORISTA M\n"
    "                    WHERE M.ID_CTE = %1 AND M.CODIGO_MOTORISTA = F.CODIGO_FUNCIONARIO)\n"
    " ORDER BY F.CODIGO_FUNCIONARIO");

// The employee of a code, unless he already drives the CT-e.
const QString kSqlFuncionario = QStringLiteral(
    "SELECT E.CPF_CNPJ, F.NOME, F.SITUACAO_BLOQUEIO, E.ID_ENTIDADE\n"
    "  FROM ZORVA_RH.FUNCIONARIO F, ZORVA_VEN.ENTIDADE E\n"
    " WHERE E.ID_ENTIDADE = F.ID_ENTIDADE\n"
    "   AND F.CODIGO_FUNCIONARIO = :codigo\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZORVA_FIS.CTE_MOTORISTA M\n"
    "                    WHERE M.ID_CTE = :id_cte AND M.CODIGO_MOTORISTA = F.CODIGO_FUNCIONARIO)");

// A switch left null counts as off, and a null number of warning days as 0.
const QString kSqlParametrosMotorista = QStringLiteral(
    "SELECT NVL(OBRIGATORIO_MOTORISTA_CTE, 0) OBRIGATORIO_MOTORISTA_CTE,\n"
    "       NVL(VALIDA_SEGURO_MOTORISTA, 0) VALIDA_SEGURO_MOTORISTA,\n"
    "       NVL(DIAS_ALERTA_VECTO_SEGURO, 0) DIAS_ALERTA_VECTO_SEGURO\n"
    "  FROM ZORVA_VEN.PARAMETROS\n"
    " WHERE CODIGO_EMPRESA = :codigo_empresa");

// Q_validamotorista: a licence or insurance without a date counts as ended yesterday.
const QString kSqlValidaMotorista = QStringLiteral(
    "SELECT CASE WHEN NVL(F.DATA_VALIDADE_CNH, TRUNC(SYSDATE) - 1) >= TRUNC(SYSDATE) THEN 1 ELSE 0 END DATA_CHN_VALIDA,\n"
    "       CASE WHEN NVL(F.DATA_VIGENCIA_SEGURO, TRUNC(SYSDATE) - 1) >= TRUNC(SYSDATE) THEN 1 ELSE 0 END\n"
    "         DATA_SEGURO_VALIDA,\n"
    "       F.DATA_VIGENCIA_SEGURO, F.ID_SEGURADORA, F.CODIGO_SEGURO, F.SITUACAO_BLOQUEIO,\n"
    "       S.NOME NOME_SEGURADORA\n"
    "  FROM ZORVA_RH.FUNCIONARIO F\n"
    "  LEFT JOIN ZORVA_FIS.SEGURADORA S ON S.ID_SEGURADORA = F.ID_SEGURADORA\n"
    " WHERE F.CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO");

// Shared by the check on leaving the code field and the one before the post, so both give the same
// message.
const QString kMotoristaInativo = QStringLiteral(
    "Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
const QString kVerifiqueCadastro =
    QStringLiteral(" Por favor, verifique o cadastro Entidade Funcionário ou Terceiros!");

// A column of the first row; null when there is none (a driver typed without a code).
QVariant valor(const db::Dataset& consulta, const char* coluna)
{
    return consulta.IsEmpty() ? QVariant() : consulta.FieldByName(QLatin1String(coluna)).Value();
}

// A missing row or a null becomes 0. That reads as "off" for a parameter but as "not valid" for
// DATA_CHN_VALIDA and DATA_SEGURO_VALIDA, so a company that requires the licence also refuses a
// driver typed without a code.
int inteiro(const db::Dataset& consulta, const char* coluna)
{
    return valor(consulta, coluna).toInt();
}

} // namespace

TF_CteDetalheMotorista::TF_CteDetalheMotorista(const ContextoLinhasCte& contexto, db::DataSource& DS_CteMotorista)
    : TF_DetailGrid5(nullptr, QStringLiteral("F_CteDetalheMotorista")), contexto_(contexto)
{
    setCaption(QStringLiteral("Detalhe CT-e Motorista"));
    FichaCampos linhas = FichaCampos::DoFormulario(*this);
    QWidget* painel = linhas.painel();
    dbeMotorista = CampoDados(painel, QStringLiteral("dbeMotorista"), &DS_CteMotorista, QStringLiteral("CODIGO_MOTORISTA"));
    btnPesquisaMotorista = BotaoPesquisa(painel, QStringLiteral("btnPesquisaMotorista"));
    dbeCPF = CampoDados(painel, QStringLiteral("dbeCPF"), &DS_CteMotorista, QStringLiteral("CPF"));
    dbeNome = CampoDados(painel, QStringLiteral("dbeNome"), &DS_CteMotorista, QStringLiteral("NOME"));
    linhas.linha(QStringLiteral("Código"), {dbeMotorista, btnPesquisaMotorista});
    linhas.linha(QStringLiteral("CPF"), {dbeCPF});
    linhas.linha(QStringLiteral("Nome"), {dbeNome});

    btnPesquisaMotorista->OnClick = ui::handler(this, &TF_CteDetalheMotorista::btnPesquisaMotoristaClick);
    dbeMotorista->OnExit = ui::handler(this, &TF_CteDetalheMotorista::dbeMotoristaExit);
    dbeMotorista->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        dbeMotoristaKeyDown(sender, key, shift);
    };
    // The data source must already have its dataset when the dialog is built. The handlers keep a
    // pointer to the dialog, so it has to exist for as long as rows can be inserted or posted in
    // that dataset.
    db::Dataset& motoristas = *DS_CteMotorista.DataSet();
    db::Dataset::Chain(motoristas.AfterInsert, [this](db::Dataset& d) { Q_CteMotoristaAfterInsert(d); });
    db::Dataset::Chain(motoristas.BeforePost, [this](db::Dataset& d) { Q_CteMotoristaBeforePost(d); });
    FirstTabField = dbeMotorista;
}

void TF_CteDetalheMotorista::ConfiguraConsulta(db::Dataset& Q_CteMotorista, db::UpdateSql& UPD_CteMotorista)
{
    // The left join keeps drivers without a code in the list, with a null SITUACAO_BLOQUEIO. That
    // column is there to be read by VerificaMotoristasBloqueados and is not among the columns
    // named for writing.
    DefineGrupo(Q_CteMotorista, UPD_CteMotorista,
                EscritaPorChave({QStringLiteral("SELECT M.ID_CTE_MOTORISTA, M.ID_CTE, M.CODIGO_MOTORISTA, M.CPF, M.NOME,"),
                                 QStringLiteral("       F.SITUACAO_BLOQUEIO"),
                                 QStringLiteral("  FROM ZORVA_FIS.CTE_MOTORISTA M"),
                                 QStringLiteral("  LEFT JOIN ZORVA_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = M.CODIGO_MOTORISTA"),
                                 QStringLiteral(" WHERE M.ID_CTE = :ID_CTE"),
                                 QStringLiteral(" ORDER BY M.ID_CTE_MOTORISTA")},
                                QStringLiteral("ZORVA_FIS.CTE_MOTORISTA"), QStringLiteral("ID_CTE_MOTORISTA"),
                                {QStringLiteral("CODIGO_MOTORISTA"), QStringLiteral("CPF"), QStringLiteral("NOME")}));
}

// Reaches the row through the code field's data source, so it is the current row of the list the
// dialog is bound to.
db::Field& TF_CteDetalheMotorista::campo(const char* nome) const
{
    return dbeMotorista->DataSource()->DataSet()->FieldByName(QLatin1String(nome));
}

void TF_CteDetalheMotorista::Q_CteMotoristaAfterInsert(db::Dataset& DataSet)
{
    ChavesNovaLinha(DataSet, *contexto_.cte, QStringLiteral("ID_CTE_MOTORISTA"),
                    QStringLiteral("zorva_fis.sq_cte_motorista"));
}

void TF_CteDetalheMotorista::Q_CteMotoristaBeforePost(db::Dataset& DataSet)
{
    if (EmBranco(DataSet.FieldByName(QStringLiteral("CPF"))))
        Recusa(QStringLiteral("ATENÇÃO: É necessário informar o CPF do motorista!"), ui::mtInformation);
    if (EmBranco(DataSet.FieldByName(QStringLiteral("NOME"))))
        Recusa(QStringLiteral("ATENÇÃO: É necessário informar o Nome do motorista!"), ui::mtInformation);
    const auto parametros = AbreConsultaParametros(
        kSqlParametrosMotorista,
        {{QStringLiteral("codigo_empresa"), contexto_.cte->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()}});
    const db::Field& codigo = DataSet.FieldByName(QStringLiteral("CODIGO_MOTORISTA"));
    // A null code matches no employee, so this result is then empty and is read through valor and
    // inteiro, which allow for that.
    const auto validacao =
        AbreConsultaParametros(kSqlValidaMotorista, {{QStringLiteral("CODIGO_FUNCIONARIO"), codigo.Value()}});
    // The block is tested whatever the parameters say. A driver without an employee row gives
    // empty text here, which is not "B", and passes.
    if (valor(*validacao, "SITUACAO_BLOQUEIO").toString() == QLatin1String("B"))
        Recusa(QStringLiteral("Motorista se encontra Bloqueado, Verifique o Cadastro de Histórico Bloqueio!"),
               ui::mtWarning);
    // The licence counts only when the company asks for it. One that ends today is still valid,
    // because the query compares with >= against today's date without the time.
    if (inteiro(*parametros, "OBRIGATORIO_MOTORISTA_CTE") == 1 && inteiro(*validacao, "DATA_CHN_VALIDA") == 0)
        Recusa(QStringLiteral("A validade da CNH está expirada ou não foi preenchida! Por favor, verifique o cadastro "
                              "do motorista!"),
               ui::mtWarning);
    if (inteiro(*parametros, "VALIDA_SEGURO_MOTORISTA") == 1)
        verificaSeguro(*validacao, *parametros);
    // A driver typed by hand has no employee record to test further. With both switches off, his
    // CPF and name are enough for the post.
    if (codigo.IsNull() || codigo.AsInteger() == 0)
        return;
    // A code that is no longer among the active employees has no entity to vouch for it.
    const QVariant entidade = BuscaValorCampo(QStringLiteral("ZORVA_RH.V_FUNCIONARIO_ATIVO"), QStringLiteral("ID_ENTIDADE"),
                                              QStringLiteral("CODIGO_FUNCIONARIO"), QString(), codigo.Value());
    if (entidade.isNull() || EntidadeAtiva(entidade.toLongLong()) == 0)
        Recusa(kMotoristaInativo, ui::mtError);
}

void TF_CteDetalheMotorista::verificaSeguro(const db::Dataset& validacao, const db::Dataset& parametros) const
{
    // Read first because the later messages quote it. It is empty when the insurer's id has no
    // match in SEGURADORA.
    const QString seguradora = valor(validacao, "NOME_SEGURADORA").toString();
    if (valor(validacao, "ID_SEGURADORA").isNull())
        Recusa(QStringLiteral("A Seguradora do Motorista não foi preenchida!") + kVerifiqueCadastro, ui::mtError);
    if (valor(validacao, "CODIGO_SEGURO").isNull())
        Recusa(QStringLiteral("O Código do Seguro (") + seguradora
                   + QStringLiteral(") do Motorista não foi preenchido!") + kVerifiqueCadastro,
               ui::mtError);
    if (inteiro(validacao, "DATA_SEGURO_VALIDA") == 0)
        Recusa(QStringLiteral("A validade do Seguro (") + seguradora + QStringLiteral(") está expirada!")
                   + kVerifiqueCadastro,
               ui::mtError);
    // The date cannot be null here: the query counts a missing one as ended yesterday, and the
    // check above has refused that.
    const QDateTime vigencia = valor(validacao, "DATA_VIGENCIA_SEGURO").toDateTime();
    // Only a warning, after which the post goes on. With insurance ending 5 days after the
    // server's date, a limit of 5 warns and a limit of 4 does not; a limit of 0 warns on the last
    // day alone.
    if (DataHoraServidor().date().daysTo(vigencia.date()) <= inteiro(parametros, "DIAS_ALERTA_VECTO_SEGURO"))
        ui::MessageDlg(QStringLiteral("ATENÇÃO! O Seguro (") + seguradora + QStringLiteral(") do Motorista irá expirar em ")
                           + text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), vigencia) + u'.',
                       ui::mtWarning, ui::mbOK);
}

void TF_CteDetalheMotorista::btnPesquisaMotoristaClick(QObject*)
{
    // btnPesquisa takes the finished text of the query, so the id is written into it instead of
    // bound. It goes in as an integer, so nothing but a number can reach the SQL.
    SQL = kSqlPesquisaMotorista.arg(contexto_.cte->FieldByName(QStringLiteral("ID_CTE")).AsInteger());
    contexto_.console->btnPesquisa(SQL, dbeMotorista, true);
}

void TF_CteDetalheMotorista::dbeMotoristaExit(QObject*)
{
    db::Field& codigo = campo("CODIGO_MOTORISTA");
    db::Dataset& motorista = codigo.DataSet();
    // While a row is edited, only a changed code is looked up: with 12 saved, leaving the field at
    // 12 does nothing and 15 starts the search. The test is needed because kSqlFuncionario leaves
    // out drivers already on the CT-e, so a saved code looked up again would be refused as
    // invalid.
    const bool codigoNovo = motorista.State() == db::DatasetState::Insert
        || (motorista.State() == db::DatasetState::Edit && codigo.OldValue().toLongLong() != codigo.AsInteger());
    // No code, or one of 0 or less, means a driver typed by hand, whose CPF and name must be left
    // alone.
    if (codigo.IsNull() || codigo.AsInteger() <= 0 || !codigoNovo)
        return;
    const auto funcionario = AbreConsultaParametros(
        kSqlFuncionario, {{QStringLiteral("codigo"), codigo.Value()},
                          {QStringLiteral("id_cte"), motorista.FieldByName(QStringLiteral("ID_CTE")).Value()}});
    // An empty result stands for two cases, an unknown code and a driver the CT-e already has;
    // both get the same message.
    if (funcionario->IsEmpty())
        recusaMotorista(QStringLiteral("ATENÇÃO: Código do Motorista inválido!"), ui::mtInformation);
    if (funcionario->FieldByName(QStringLiteral("SITUACAO_BLOQUEIO")).AsString() == QLatin1String("B"))
        recusaMotorista(QStringLiteral("Motorista Informado esta Bloqueado, Verifique o Histórico de Bloqueio Transporte!"),
                        ui::mtWarning);
    campo("CPF").SetValue(funcionario->FieldByName(QStringLiteral("CPF_CNPJ")).Value());
    campo("NOME").SetValue(funcionario->FieldByName(QStringLiteral("NOME")).Value());
    if (EntidadeAtiva(funcionario->FieldByName(QStringLiteral("ID_ENTIDADE")).AsInteger()) == 0)
        Recusa(kMotoristaInativo, ui::mtError);
}

// Clears CPF and NOME so that the data of an earlier driver cannot stay beside the refused code,
// while the code itself remains for correction. The exception at the end is what stops
// dbeMotoristaExit, which would otherwise go on to read a row that may not exist.
void TF_CteDetalheMotorista::recusaMotorista(const QString& texto, ui::TMsgDlgType tipo)
{
    ui::MessageDlg(texto, tipo, ui::mbOK);
    campo("CPF").Clear();
    campo("NOME").Clear();
    FocaControle(*this, dbeMotorista);
    throw ui::Abort();
}

void TF_CteDetalheMotorista::dbeMotoristaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    contexto_.console->ApertaF3(Key, btnPesquisaMotorista);
}

void VerificaMotoristasBloqueados(db::Dataset& Q_CteMotorista)
{
    // Opened afresh so that a block set since the list was loaded is seen.
    Q_CteMotorista.Close();
    Q_CteMotorista.Open();
    QStringList bloqueados;
    // The whole list is read before refusing, so one message names all the blocked drivers, in the
    // form "12 - A, 15 - B". A driver without a code has a null state and is not counted. The walk
    // leaves the list past its last row.
    for (Q_CteMotorista.First(); !Q_CteMotorista.Eof(); Q_CteMotorista.Next())
        if (Q_CteMotorista.FieldByName(QStringLiteral("SITUACAO_BLOQUEIO")).AsString() == QLatin1String("B"))
            bloqueados << Q_CteMotorista.FieldByName(QStringLiteral("CODIGO_MOTORISTA")).AsString() + QStringLiteral(" - ")
                    + Q_CteMotorista.FieldByName(QStringLiteral("NOME")).AsString();
    if (!bloqueados.isEmpty())
        Recusa(QStringLiteral("Atenção!\r\nMotorista(s):") + bloqueados.join(QStringLiteral(", "))
                   + QStringLiteral("\r\n Estão bloqueado(s), Verifique o Histórico Bloqueio de Transportes"),
               ui::mtWarning);
}

} // namespace zorva
