/*
 * Gives the CT-e screens their shared database access and small screen chores. A query comes
 * either unopened and handed to a form, or already open in a unique_ptr that the caller owns; both
 * run on the connection named Data_Base. State captions and colours come from a stored procedure,
 * whose colour text is turned into a screen colour by CorPorNome. DescreveFiltro ties these pieces
 * together for a filter box: it runs the given select and either fills the label or warns and
 * aborts the exit.
 */
#include "U_CteApoio.h"

#include "shell/NumEdit.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Form.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/StdCtrls.h"

#include <map>

#include <QAbstractSpinBox>
#include <QLineEdit>

namespace zorva {

// TO_CHAR with '09' gives a sign blank and two digits, so company 1 reads ( 01) and sorting by
// column 2 follows the codes. RAZAO_SOCIAL2 keeps the name without that prefix.
const QString kSqlEmpresas = QStringLiteral(
    "SELECT CODIGO_EMPRESA,\n"
    "       '(' || TO_CHAR(CODIGO_EMPRESA, '09') || ') ' || RAZAO_SOCIAL RAZAO_SOCIAL,\n"
    "       RAZAO_SOCIAL RAZAO_SOCIAL2,\n"
    "       UF\n"
    "  FROM ZORVA_FIS.EMPRESA\n"
    " WHERE ZORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1\n"
    " ORDER BY 2");

// The left join keeps the parameter row, and with it the two switches, when the company has no
// issuer; code and name are then null.
const QString kSqlParametrosEmitente = QStringLiteral(
    "SELECT P.EMITENTE_ID_ENTIDADE, E.CODIGO_ENTIDADE, E.NOME,\n"
    "       P.CTE_VALIDA_CND_REMETENTE_DE, P.CTE_VALIDA_CND_DESTINATARIO_DE\n"
    "  FROM ZORVA_VEN.PARAMETROS P\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.EMITENTE_ID_ENTIDADE\n"
    " WHERE P.CODIGO_EMPRESA = :codigo_empresa");

// Looks the connection up by name on each call and throws when there is none, so callers get a
// reference and need no null test.
db::Connection& BaseDados()
{
    if (db::Connection* conexao = db::Connection::byName(QStringLiteral("Data_Base")))
        return *conexao;
    throw db::DbError(QStringLiteral("A conexão \"Data_Base\" não está aberta."));
}

db::Dataset* CriaConsultaTela(QObject* dono, const QString& nome, const QString& sql)
{
    auto* consulta = new db::Dataset(dono);
    consulta->setObjectName(nome);
    consulta->SetDatabaseName(QStringLiteral("Data_Base"));
    consulta->SQL.SetText(sql);
    return consulta;
}

std::unique_ptr<db::Dataset> AbreConsultaParametros(const QString& sql, const ParametrosConsulta& parametros)
{
    auto consulta = std::make_unique<db::Dataset>();
    consulta->SetDatabaseName(QStringLiteral("Data_Base"));
    consulta->SQL.SetText(sql);
    for (const auto& [nome, valor] : parametros)
        consulta->ParamByName(nome).SetValue(valor);
    consulta->Open();
    return consulta;
}

MascarasDocumento LeMascarasDocumento()
{
    const auto config = AbreConsultaParametros(
        QStringLiteral("select /*PRG#4370*/ mascara_cnpj, mascara_cpf from zorva.config_zorva"), {});
    if (config->IsEmpty())
        return {};
    return {config->FieldByName(QStringLiteral("mascara_cpf")).AsString(),
            config->FieldByName(QStringLiteral("mascara_cnpj")).AsString()};
}

DescricaoSituacao LeDescricaoSituacao(const QString& letra)
{
    db::Query procedimento(BaseDados(), QStringLiteral(
        "BEGIN ZORVA_FIS.PKG_CTE.DESCRICAO_SITUACAO_TELAS(:SITUACAO, :COR_LABEL); END;"));
    procedimento.bind(QStringLiteral("SITUACAO"), letra);
    procedimento.exec();
    // SITUACAO is bound both ways: the letter goes in and the caption comes back through the same
    // parameter, so it must be read after exec.
    return {procedimento.boundValue(QStringLiteral("SITUACAO")).toString(),
            CorPorNome(procedimento.boundValue(QStringLiteral("COR_LABEL")).toString())};
}

// Known names match whatever their case and outer blanks; the rest must be a number. Empty text is
// neither and throws, so a state without a colour fails here.
ui::TColor CorPorNome(const QString& nome)
{
    static const std::map<QString, ui::TColor> cores = {
        {QStringLiteral("clblack"), ui::clBlack},     {QStringLiteral("clmaroon"), ui::clMaroon},
        {QStringLiteral("clgreen"), ui::clGreen},     {QStringLiteral("clolive"), ui::clOlive},
        {QStringLiteral("clnavy"), ui::clNavy},       {QStringLiteral("clpurple"), ui::clPurple},
        {QStringLiteral("clteal"), ui::clTeal},       {QStringLiteral("clgray"), ui::clGray},
        {QStringLiteral("clsilver"), ui::clSilver},   {QStringLiteral("clred"), ui::clRed},
        {QStringLiteral("cllime"), ui::clLime},       {QStringLiteral("clyellow"), ui::clYellow},
        {QStringLiteral("clblue"), ui::clBlue},       {QStringLiteral("clfuchsia"), ui::clFuchsia},
        {QStringLiteral("claqua"), ui::clAqua},       {QStringLiteral("clwhite"), ui::clWhite},
        {QStringLiteral("clwindowtext"), ui::clWindowText}, {QStringLiteral("clgraytext"), ui::clGrayText},
    };
    const QString texto = nome.trimmed();
    const auto cor = cores.find(texto.toLower());
    if (cor != cores.end())
        return cor->second;
    bool numero = false;
    // A leading $ means hexadecimal: $000000FF gives 255, which is pure red because the low byte
    // holds red.
    const qint64 valor = texto.startsWith(u'$') ? texto.mid(1).toLongLong(&numero, 16) : texto.toLongLong(&numero);
    if (!numero)
        throw std::runtime_error(("'" + nome + "' is not a valid integer value").toStdString());
    return ui::TColor(valor);
}

namespace {

// The role a control paints its text with: an edit box its Text, labels and buttons their
// WindowText.
QPalette::ColorRole papelDoTexto(const QWidget* controle)
{
    return qobject_cast<const QLineEdit*>(controle) || qobject_cast<const QAbstractSpinBox*>(controle)
               ? QPalette::Text
               : QPalette::WindowText;
}

} // namespace

// Sets all three text roles, so the caller need not know which one the control paints with, and
// CorFonte reads back the same colour whichever role it picks.
void DefineCorFonte(QWidget* controle, ui::TColor cor)
{
    QPalette paleta = controle->palette();
    paleta.setColor(QPalette::WindowText, ui::toQColor(cor));
    paleta.setColor(QPalette::ButtonText, ui::toQColor(cor));
    paleta.setColor(QPalette::Text, ui::toQColor(cor));
    controle->setPalette(paleta);
}

ui::TColor CorFonte(const QWidget* controle)
{
    return ui::fromQColor(controle->palette().color(papelDoTexto(controle)));
}

void FocaControle(ui::TForm& form, QWidget* controle)
{
    if (ui::CanFocus(controle))
        form.setActiveControl(controle);
}

void DescreveFiltro(const TNumEdit& caixa, ui::TLabel& rotulo, const QString& sql, const ParametrosConsulta& extras,
                    const QString& aviso, const std::function<QString(const db::Dataset& linha)>& descricao)
{
    // The fraction is dropped, so a value below 1 counts as no filter.
    const qint64 numero = qint64(caixa.Value());
    if (numero == 0) {
        rotulo.setCaption(QStringLiteral("<Todos>"));
        return;
    }
    // The select must contain :numero, and extras must not bind that name as well.
    ParametrosConsulta parametros = extras;
    parametros.emplace_back(QStringLiteral("numero"), numero);
    const auto linha = AbreConsultaParametros(sql, parametros);
    if (linha->IsEmpty()) {
        ui::MessageDlg(aviso, ui::mtWarning, ui::mbOK);
        // The label is reset before the throw, since nothing after the abort runs and the old
        // description would remain.
        rotulo.setCaption(QStringLiteral("<Todos>"));
        throw ui::Abort();
    }
    rotulo.setCaption(descricao(*linha));
}

} // namespace zorva
